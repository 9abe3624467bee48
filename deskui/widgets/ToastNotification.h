// Message box near the bottom of the panel: one message at a time, shown
// for 2000 ms after the latest one, then hidden and emptied. Its bottom
// edge stays at y 270; a second line raises its top.
#pragma once

#include "Rectangle.h"

#include <QFont>
#include <QString>
#include <QTimer>

class TextLabel;

// A message as one paragraph that wraps by words onto lines of the given
// width: line breaks and other control characters become blanks, and a
// word as wide as a line is cut into pieces narrower than it.
QString NoticeParagraph(const QString &text, const QFont &font, int lineWidth);

class ToastNotification : public Rectangle {
    Q_OBJECT
public:
    ToastNotification(QWidget *parent, int x, int y, int width, int height, int borderWidth, QString fillColor,
                      QString borderColor, int radius, QString text);
    ~ToastNotification() override;

    // The most recently built box; cleared when that box goes.
    static ToastNotification *toastNoti;

    TextLabel *label() const { return textLabel; }
    QTimer *hideTimer() { return &timer; }

public slots:
    void addNotification(QString text);
    void removeNotifiaction();
    // The daemon's notification messages; the program connects it to the
    // controller's sigToastNotificationReceive.
    void slotToastNotificationReceive(QString text);

private:
    TextLabel *textLabel = nullptr;
    QTimer timer{this};
};
