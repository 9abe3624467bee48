// The upper panel of the call screen: the active call's picture, name,
// number, redirecting party, status or speech time, indicators, the
// conference picture and the dial box; plus the displays the call screen
// raises itself (dial entry, outgoing call, processing, request errors).
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// Declares the panel widget as a set of child widget pointers plus the call state, speech time and
// display flags kept beside them. Its short accessors hand those members straight to the
// surrounding screens, while state changes go through named setters and slots. One timer member
// lies behind the speech time, which is kept both as numbers and as ready text. The widget
// pointers need only forward declarations, whereas the timer is held by value and so needs its
// full type here.
class CallEditBox;
class Image;
class QMouseEvent;
class TextLabel;

class ActiveCallBox : public QWidget {
    Q_OBJECT
public:
    ActiveCallBox(QWidget *parent, int x, int y, int width, int height, bool visible);
    ~ActiveCallBox() override;

    // Forwards to setVisible() and nothing more, so the call state, the speech time and the timer
    // keep their values across hiding and showing.
    void changeVisibility(bool visible) { setVisible(visible); }
    int getActiveCallState() const { return currentCallState; }
    void changeActiveCallState(int state);
    void updateView(int previousActiveCallId);
    void speechTimerEnable(bool enable);
    void isOneTouchTransferIconVisible();
    bool getIsOneTouchVisible() const { return isOneTouchVisible; }
    CallEditBox *callEditBox() const { return editBox; }
    int getCallEditMode() const;
    void setCallEditMode(int mode);
    void setDefaultData();

    // Local displays.
    void setEditBox(QString digits);
    void setNameNumber(QString name, QString number);
    void displayLocalProceeding();
    void displayErrorMsg();
    void setIsDisplayLocalError(bool value);
    bool getIsDisplayLocalError() const { return isDisplayLocalError; }

    // What the panel shows, for the screens around it and tests.
    quint16 getSpeechTime() const { return speechTime; }
    // Returns the stored string and formats nothing on the call, so it is as recent as the last
    // write to speechTimeText, whatever speechTime holds by then.
    QString getSpeechTimeText() const { return speechTimeText; }
    // Points at a member of this panel. Callers must not delete it or keep it beyond the panel's
    // life.
    QTimer *getSpeechTimer() { return &speechTimer; }
    // The accessors from here on return the bare member pointers without a check. They start as
    // null, and the panel's own layout and that of its callers share the same objects.
    Image *person() const { return personIcon; }
    Image *conferencePicture() const { return conferenceIcon; }
    Image *record() const { return recordIcon; }
    Image *chaining() const { return chainingIcon; }
    TextLabel *name() const { return nameLabel; }
    TextLabel *number() const { return numberLabel; }
    TextLabel *status() const { return statusLabel; }
    TextLabel *progress() const { return progressLabel; }
    TextLabel *callType() const { return callTypeLabel; }
    TextLabel *redirect() const { return redirectLabel; }
    TextLabel *message() const { return messageLabel; }
    QWidget *nameArea() const { return nameBlock; }
    QWidget *statusArea() const { return statusBlock; }
    QWidget *info() const { return infoArea; }
    QWidget *messageBox() const { return messageArea; }
    QWidget *conference() const { return conferenceArea; }

signals:
    void sigActiveCallStateChanged();

public slots:
    void speechTimerTimeout();
    void slotConferenceIconClicked();
    void slotConferenceIconPressed();
    void slotConferenceIconReleased();
    void slotActiveCallStateChanged();
    void slotLanguageChanged();

protected:
    // QWidget's own handler ignores a press so that it travels on to the parent. This override
    // takes its place, so passing a press on becomes its decision.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setInfoVisible(bool visible);
    void setNameText(const QString &text);
    void setNameLineVisible(bool visible);
    void setNumberText(const QString &text);
    void setStatusText(const QString &text);
    void setCallTypeShown(bool shown);
    void setChainingVisible(bool visible);
    void setRecordVisible(bool visible);
    void placeChaining();
    void showCallEditBox(bool show);
    void resetEditBox();
    void formatSpeechTime();
    void setPersonPicture(const QString &file);
    bool showSpecialCallType(int callType);
    void showNormalCall(quint8 index, int previousActiveCallId);

    Image *personIcon = nullptr;
    QWidget *nameBlock = nullptr;
    QWidget *statusBlock = nullptr;
    QWidget *indicatorArea = nullptr;
    Image *chainingIcon = nullptr;
    Image *recordIcon = nullptr;
    Image *conferenceIcon = nullptr;
    QWidget *messageArea = nullptr;
    QWidget *infoArea = nullptr;
    QWidget *conferenceArea = nullptr;
    TextLabel *messageLabel = nullptr;
    TextLabel *statusLabel = nullptr;
    TextLabel *nameLabel = nullptr;
    TextLabel *numberLabel = nullptr;
    TextLabel *callTypeLabel = nullptr;
    TextLabel *progressLabel = nullptr;
    TextLabel *redirectLabel = nullptr;
    TextLabel *conferenceLabel = nullptr;
    CallEditBox *editBox = nullptr;
    // Held by value and also parented to the panel. Members are destroyed before the QWidget base
    // deletes its children, and the timer leaves the child list at that point, so it is not
    // deleted twice.
    QTimer speechTimer{this};
    // getActiveCallState() returns 23 until another state is stored here.
    int currentCallState = 23;
    quint16 speechTime = 0;
    quint16 speechHours = 0;
    quint16 speechMinutes = 0;
    quint16 speechSeconds = 0;
    bool isDisplayLocalError = false;
    QString speechTimeText;
    bool isCallTypeShown = false;
    bool isOneTouchVisible = false;
};
