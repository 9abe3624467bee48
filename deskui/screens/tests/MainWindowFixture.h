// Fixture of the main-window tests: stand-ins with the exact signatures of
// the screens, pop-ups and models the window reaches by name, the real
// controller, call handler and feature-menu model, and the window.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "BaseConfig.h"
#include "LineEdit.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "SliderNotification.h"

#include "phonetest/PhoneRoot.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

namespace standin {

// What the stand-ins saw, in order.
QStringList &Journal();

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent) : QWidget(parent) { resize(480, 272); }
    bool locked = false;
    bool optionListBlf = false;
    QString emergency;
public slots:
    void sendBacklightON() { Journal() << "wake"; }
    void processBackLight() {}
    void processDigitkeyTonePlayFlag() {}
    bool getIsKeypadLocked() { return locked; }
    void changeVisibility(bool visible) { setVisible(visible); }
    QString getEmergencyNumber() { return emergency; }
    void setEmergencyNumber(QString number);
    void closePopOverList() { Journal() << "closePopOverList"; }
    bool getIsOptionListBlf() { return optionListBlf; }
    void setIsOptionListBlf(bool flag) { optionListBlf = flag; }
    int getDssSoftKeyindex() { return 4; }
    void slotOnLanguageChanged() {}
    void connectOnAllObjectsCompletion() {}
    void disconnectOnAllObjectsDeletion() {}
signals:
    void sigFeatureClicked(int featureId);
    void sigVisibilityChanged(bool visible);
    void sigIsKeypadLockedChanged(bool locked);
};

class Startup : public QWidget {
    Q_OBJECT
public:
    explicit Startup(QWidget *parent) : QWidget(parent) { resize(480, 272); }
public slots:
    void changeVisibility(bool visible);
signals:
    void sigVisibilityChanged(bool visible);
    void sigSettingClicked();
};

class MenuView : public QWidget {
    Q_OBJECT
public:
    explicit MenuView(QWidget *parent) : QWidget(parent) {}
    bool groupOpen = false;
public slots:
    void changeVisibility(bool visible);
    void closeMenuViewForceFully() { Journal() << "closeMenuViewForceFully"; }
    bool closeGroupView();
    void setShortcutEditMode(bool mode) { Journal() << QStringLiteral("shortcutEditMode %1").arg(mode); }
    void setCurrentView(int) {}
    void setPreviousView(int) {}
    void slotOnLanguageChanged() {}
    void connectOnAllObjectsCompletion() {}
    void disconnectOnAllObjectsDeletion() {}
signals:
    void sigVisibilityChanged(bool visible);
};

class MenuScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int openedFeature MEMBER openedFeature)
    Q_PROPERTY(int blockingFeature MEMBER blockingFeature)
    Q_PROPERTY(int dssSoftKeyIndex MEMBER dssSoftKeyIndex)
    Q_PROPERTY(bool voiceMailOptionOpen MEMBER voiceMailOptionOpen)
public:
    explicit MenuScreen(QWidget *parent) : QWidget(parent) {}
    int openedFeature = 200;
    int blockingFeature = 200;
    int dssSoftKeyIndex = -1;
    bool voiceMailOptionOpen = false;
    int processingFeature = 200;
public slots:
    void changeVisibility(bool visible);
    void openWindow(int featureId) { Journal() << QStringLiteral("openWindow %1").arg(featureId); }
    bool closeFeature(bool forced);
    void closeWindow(bool forced) { Journal() << QStringLiteral("closeWindow %1").arg(forced); }
    int getProcessingFeature() { return processingFeature; }
    void changeProcessingFeature(int feature) { processingFeature = feature; }
    void ChangeBlockingFeature(int feature);
    void openVoiceMailFeature() { Journal() << "openVoiceMailFeature"; }
    void selectOptionVoiceMail(int) {}
    void setSlectedOptionIndex(int) {}
    void openBlfFeature(int) {}
    void processDssKeyFeature(unsigned char keyIndex);
    void slotYesConfirmed() {}
    void slotNoConfirmed() {}
    void slotLanguageChanged() {}
    void slotCallScreenVisibilityChanged(bool) {}
signals:
    void sigProcessingFeatureChanged(int feature);
    void sigVisibililtyChanged(bool visible);
    void sigBlockingFeatureChanged();
};

class CallScreen : public QWidget {
    Q_OBJECT
public:
    explicit CallScreen(QWidget *parent) : QWidget(parent) {}
    int callCount = 0;
    int activeState = 23;
    bool ogProcessing = false;
public slots:
    int getCallCount() const { return callCount; }
    bool getIsLocalEvent() const { return false; }
    int getActiveCallState() const { return activeState; }
    bool getIsOGProcessing() const { return ogProcessing; }
    void setIsOGProcessing(bool flag) { ogProcessing = flag; }
    void changeVisibility(bool visible);
    void processDigit(QString digit) { Journal() << "processDigit " + digit; }
    void slotNoConfirmed() {}
    void slotLanguageChanged() {}
    void setZvalue(int) {}
    void connectCallScreenSignalSlot() {}
    void disConnectCallScreenSignalSlot() {}
signals:
    void sigCallCountChanged();
    void sigLocalEventChanged();
    void sigVisibleChanged(bool visible);
};

class ToastNotification : public QWidget {
    Q_OBJECT
public:
    explicit ToastNotification(QWidget *parent) : QWidget(parent) {}
public slots:
    void addNotification(QString text) { Journal() << "toast " + text; }
};

class KeypadLockScreen : public QWidget {
    Q_OBJECT
public:
    explicit KeypadLockScreen(QWidget *parent) : QWidget(parent) { resize(480, 272); }
public slots:
    void changeVisible(bool visible) { setVisible(visible); }
    void slotLanguageChanged() {}
};

// Models the window reaches by name.
class TestModel : public BaseConfig {
    Q_OBJECT
public:
    explicit TestModel(IeCnfg_e ie) : ie(ie) {}
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return ie; }
    quint32 getDbSize() override { return sizeof(record); }
    void *getDbPtr() override { return record; }

private:
    IeCnfg_e ie;
    quint8 record[4] = {};
};

class VolumeControl : public TestModel {
    Q_OBJECT
public:
    VolumeControl() : TestModel(IE_CNFG_VOLUME) { registerDbObj(true); }
public slots:
    void ringerVolChanged(quint8 volume) { Journal() << QStringLiteral("ringerVol %1").arg(volume); }
signals:
    void sigVolumeNotification(quint8 speechPath, quint8 value);
};

class RingerControl : public TestModel {
    Q_OBJECT
public:
    RingerControl() : TestModel(IE_CNFG_RINGER) { registerDbObj(true); }
    quint8 stored = 5;
public slots:
    quint8 ringerVol() { return stored; }
};

class DisplayControl : public TestModel {
    Q_OBJECT
public:
    DisplayControl() : TestModel(IE_CNFG_DISPLAY) { registerDbObj(true); }
public slots:
    bool reloadInactiveTimer() { Journal() << "reloadInactiveTimer"; return true; }
signals:
    void sigInactiveTimerExpire();
};

class LocalConfig : public TestModel {
    Q_OBJECT
public:
    LocalConfig() : TestModel(IE_CNFG_LOCAL_CONFIG) { registerDbObj(true); }
public slots:
    void ringMuteFlagOnIdle() { Journal() << "ringMuteFlagOnIdle"; }
};

class SAMode : public TestModel {
    Q_OBJECT
public:
    SAMode() : TestModel(IE_CNFG_SA_MODE) { registerDbObj(true); }
public slots:
    void resetSAPassword() { Journal() << "resetSAPassword"; }
};

// An edit box as the toolkit's boxes are: the line edit leaves keys to its
// owner, which types them.
class TypingBox : public QWidget {
    Q_OBJECT
public:
    explicit TypingBox(QWidget *parent);
    LineEdit *edit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Sets the program's pop-up factories and every factory above (screens,
// the toast and models).
void InstallStandIns();

}  // namespace standin

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The window over the controller; the UI state is taken as it is.
    void build();
    // The application model and the controller again (after the test put
    // files in place or changed the factories).
    void remakeModels();
    void setUiState(quint8 state);
    // Frames the GUI put on the queue since the last call, as hex.
    std::vector<std::string> frames();
    // One key press (and release) sent to the window.
    void press(int key, const QString &text);
    void release(int key, const QString &text);

    standin::HomeScreen *home() const;
    standin::MenuScreen *host() const;
    standin::MenuView *menu() const;
    standin::CallScreen *calls() const;
    SliderNotification *volume() const;
    QObject *modelObject(const char *name) const { return model->object(name); }

    phonetest::TempPhoneRoot root;
    AppModel *model = nullptr;
    AppController *ctl = nullptr;
    MainWindow *window = nullptr;
};

// The DSS-key frame the call handler sends for a fixed key, as hex.
std::string FixedKeyFrame(int keyType, int keyIndex, int keyEvent);
