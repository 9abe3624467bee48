// What the main window and the other screens reach on the in-call surface.
// The call screen implements it; tests put a fake of it in its place.
#pragma once

#include <QString>
#include <QWidget>

class CallScreenBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual int getCallCount() const = 0;
    virtual bool getIsOGProcessing() const = 0;
    virtual bool getIsLocalEvent() const = 0;
    virtual int getActiveCallState() const = 0;
    virtual void defaultActiveCallState() = 0;
    virtual void setIsOGProcessing(bool processing) = 0;
    virtual void makeCall(QString name, QString number) = 0;
    // Starts a feature call; 0 when it was not started.
    virtual int makeCallFeature(int featureId) = 0;
    virtual void processDigit(QString digit) = 0;
    virtual void setZvalue(int z) = 0;
    virtual void changeVisibility(bool visible) = 0;
    virtual void updateCallListModel(int facility) = 0;
    virtual bool sendOneTouchRequest() = 0;
    virtual void connectCallScreenSignalSlot() = 0;
    virtual void disConnectCallScreenSignalSlot() = 0;
    virtual void slotLanguageChanged() = 0;
    virtual void slotNoConfirmed() = 0;

signals:
    void sigVisibleChanged(bool visible);
    void sigLocalEventChanged();
    void sigCallCountChanged();
};
