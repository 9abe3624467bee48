// The dark overlay over the home screen while the keypad is locked: time,
// date and the voicemail and missed-call counters in the lower right
// corner, a busy box while a keypad-lock request runs. A tap or a long
// press asks the feature-window host for the Keypad Lock feature.
#pragma once

#include "KeypadLockScreenBase.h"

#include <QTimer>
#include <QWidget>

class Image;
class Rectangle;
class TextLabel;

class KeypadLockScreen : public KeypadLockScreenBase {
    Q_OBJECT
public:
    explicit KeypadLockScreen(QWidget *parent);
    ~KeypadLockScreen() override;

    // Parts, for tests and screenshots.
    QWidget *dateTimeBlock() const { return block; }
    TextLabel *timeText() const { return timeLabel; }
    TextLabel *dateText() const { return dateLabel; }
    QWidget *voicemailIndicator() const { return vmsIndicator; }
    TextLabel *voicemailCount() const { return vmsCount; }
    QWidget *missedCallIndicator() const { return missedIndicator; }
    TextLabel *missedCallCount() const { return missedCount; }
    Rectangle *busyBox() const { return processingBox; }
    Rectangle *busyLayer() const { return processingLayer; }

signals:
    void sigClicked();

public slots:
    void changeVisible(bool visible) override;
    void onClicked();
    void onPressAndHold();
    void onSigVmsCountChanged(quint8 feature, quint8 count, bool isTonePlay);
    void onSigMissedCallCountChanged(quint8 feature, quint8 count);
    void slotEnableFlagChanged();
    void setProcessingVisibilty();
    void slotDateAndTimeChanged(QString timeText, QString dateText);
    void slotLanguageChanged() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int voicemailTotal() const;
    int missedCalls() const;
    void fitIndicator(QWidget *indicator, Image *icon, TextLabel *count);
    QPoint firstPlace() const;
    QPoint secondPlace() const;
    void openKeypadLock();

    QTimer holdTimer;
    bool pressed = false;
    bool lockFlag = true;
    int w = 480;
    int h = 272;
    Rectangle *backdrop = nullptr;
    QWidget *block = nullptr;
    TextLabel *timeLabel = nullptr;
    TextLabel *dateLabel = nullptr;
    QWidget *vmsIndicator = nullptr;
    Image *vmsIcon = nullptr;
    TextLabel *vmsCount = nullptr;
    QWidget *missedIndicator = nullptr;
    Image *missedIcon = nullptr;
    TextLabel *missedCount = nullptr;
    Rectangle *processingLayer = nullptr;
    Rectangle *processingBox = nullptr;
    TextLabel *processingText = nullptr;
    QList<QMetaObject::Connection> connections;
};
