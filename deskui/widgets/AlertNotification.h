// Red banner at the top of the panel for a rejected entry: one message at
// a time, shown for 2000 ms after the latest one. Its top edge stays where
// it was built; a second line makes it taller at the bottom. Independent
// of the toast: both may show at once.
#pragma once

#include "Rectangle.h"

#include <QString>
#include <QTimer>

class TextLabel;

class AlertNotification : public Rectangle {
    Q_OBJECT
public:
    AlertNotification(QWidget *parent, int x, int y, int width, int height, QString fillColor, int radius,
                      QString message);
    ~AlertNotification() override;

    QString lastMessage() const { return message; }
    TextLabel *label() const { return textLabel; }
    QTimer *hideTimer() { return &timer; }

public slots:
    void alertMessage(QString text);
    void removeNotification();

private:
    QString message;
    TextLabel *textLabel = nullptr;
    QTimer timer{this};
};
