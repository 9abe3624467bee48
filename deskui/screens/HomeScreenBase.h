// What the main window, the other screens and the keypad-lock overlay reach
// on the idle screen. The home screen implements it; tests put a fake of
// it in the home screen's place.
#pragma once

#include <QString>
#include <QWidget>

class HomeScreenBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void connectOnAllObjectsCompletion() = 0;
    virtual void disconnectOnAllObjectsDeletion() = 0;

    // Pages and visibility.
    virtual void setHomeScreenPage(int page) = 0;
    virtual void changeVisibility(bool flag) = 0;
    virtual void removeDragIcon() = 0;

    // Soft DSS keys.
    virtual bool getIsOptionListBlf() const = 0;
    virtual void setIsOptionListBlf(bool flag) = 0;
    virtual int getDssSoftKeyindex() const = 0;
    virtual void enableDisableDssSoftKey(int index, bool flag) = 0;

    // Idle behaviour.
    virtual QString getEmergencyNumber() const = 0;
    virtual void setEmergencyNumber(QString number) = 0;
    virtual bool getIsKeypadLocked() const = 0;
    virtual void setIntervalTime(int val) = 0;
    virtual void processDigitkeyTonePlayFlag() = 0;
    virtual void sendBacklightON() = 0;
    virtual void processBackLight() = 0;
    virtual void slotonModifyDateTime() = 0;
    virtual void slotOnLanguageChanged() = 0;

    // Option lists.
    virtual bool getIsSyncOptionListOpend() const = 0;
    virtual bool getIsPresenceListOpened() const = 0;
    virtual void closePopOverList() = 0;
    virtual void openPresenceList() = 0;
    virtual void openCallBackAndSyncList() = 0;

signals:
    void sigFeatureClicked(int groupId);
    void sigTimeChanged(QString timeText, QString dateText);
    void sigVisibilityChanged(bool flag);
    void sigIsKeypadLockedChanged(bool flag);
};
