// Fixture of the main-window tests: typed fakes of the screens (deriving
// from the screens' bases), the real pop-ups, the real volume, ringer,
// display, local and SA-mode models fed through their files, the real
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

class HomeScreen : public HomeScreenBase {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent) : HomeScreenBase(parent) { resize(480, 272); }
    bool locked = false;
    bool optionListBlf = false;
    QString emergency;
public slots:
    void connectOnAllObjectsCompletion() override {}
    void disconnectOnAllObjectsDeletion() override {}
    void setHomeScreenPage(int) override {}
    void changeVisibility(bool visible) override { setVisible(visible); }
    void removeDragIcon() override {}
    bool getIsOptionListBlf() const override { return optionListBlf; }
    void setIsOptionListBlf(bool flag) override { optionListBlf = flag; }
    int getDssSoftKeyindex() const override { return 4; }
    void enableDisableDssSoftKey(int, bool) override {}
    QString getEmergencyNumber() const override { return emergency; }
    void setEmergencyNumber(QString number) override;
    bool getIsKeypadLocked() const override { return locked; }
    void setIntervalTime(int) override {}
    void processDigitkeyTonePlayFlag() override {}
    void sendBacklightON() override { Journal() << "wake"; }
    void processBackLight() override {}
    void slotonModifyDateTime() override {}
    void slotOnLanguageChanged() override {}
    bool getIsSyncOptionListOpend() const override { return false; }
    bool getIsPresenceListOpened() const override { return false; }
    void closePopOverList() override { Journal() << "closePopOverList"; }
    void openPresenceList() override {}
    void openCallBackAndSyncList() override {}
};

class Startup : public StartupBase {
    Q_OBJECT
public:
    explicit Startup(QWidget *parent) : StartupBase(parent) { resize(480, 272); }
public slots:
    void changeVisibility(bool visible) override;
};

class MenuView : public MenuViewBase {
    Q_OBJECT
public:
    explicit MenuView(QWidget *parent) : MenuViewBase(parent) {}
    bool groupOpen = false;
public slots:
    void setCurrentView(int) override {}
    void setPreviousView(int) override {}
    void currentViewChanged() override {}
    bool openGroupView(int) override { return false; }
    bool closeGroupView() override;
    void closeMenuViewForceFully() override { Journal() << "closeMenuViewForceFully"; }
    void changeVisibility(bool visible) override;
    void setPageOnCall() override {}
    void setShortcutEditMode(bool mode) override { Journal() << QStringLiteral("shortcutEditMode %1").arg(mode); }
    void connectOnAllObjectsCompletion() override {}
    void disconnectOnAllObjectsDeletion() override {}
    void slotOnLanguageChanged() override {}
};

class MenuScreen : public MenuScreenBase {
    Q_OBJECT
public:
    explicit MenuScreen(QWidget *parent) : MenuScreenBase(parent) {}
public slots:
    void openWindow(int featureId) override { Journal() << QStringLiteral("openWindow %1").arg(featureId); }
    void openFeature(int) override {}
    bool closeFeature(bool forced) override;
    void closeWindow(bool forced) override { Journal() << QStringLiteral("closeWindow %1").arg(forced); }
    void closeForCall() override { Journal() << "closeForCall"; }
    void changeVisibility(bool visible) override;
    void openVoiceMailFeature() override { Journal() << "openVoiceMailFeature"; }
    void selectOptionVoiceMail(int) override {}
    void setSlectedOptionIndex(int) override {}
    void processDssKeyFeature(unsigned char keyIndex) override;
    void openBlfFeature(int) override {}
    Contacts *contactsWindow() const override { return nullptr; }
    void changeProcessingFeature(int feature) override { processingFeature = feature; }
    void ChangeBlockingFeature(int feature) override;
    void slotYesConfirmed() override {}
    void slotNoConfirmed() override {}
    void slotCallScreenVisibilityChanged(bool) override {}
    void slotLanguageChanged() override {}
};

class CallScreen : public CallScreenBase {
    Q_OBJECT
public:
    explicit CallScreen(QWidget *parent) : CallScreenBase(parent) {}
    int callCount = 0;
    int activeState = 23;
    bool ogProcessing = false;
public slots:
    int getCallCount() const override { return callCount; }
    bool getIsOGProcessing() const override { return ogProcessing; }
    bool getIsLocalEvent() const override { return false; }
    int getActiveCallState() const override { return activeState; }
    void defaultActiveCallState() override {}
    void setIsOGProcessing(bool flag) override { ogProcessing = flag; }
    void makeCall(QString, QString) override {}
    int makeCallFeature(int) override { return 0; }
    void processDigit(QString digit) override { Journal() << "processDigit " + digit; }
    void setZvalue(int) override {}
    void changeVisibility(bool visible) override;
    void updateCallListModel(int) override {}
    bool sendOneTouchRequest() override { return false; }
    void connectCallScreenSignalSlot() override {}
    void disConnectCallScreenSignalSlot() override {}
    void slotLanguageChanged() override {}
    void slotNoConfirmed() override {}
};

class KeypadLockScreen : public KeypadLockScreenBase {
    Q_OBJECT
public:
    explicit KeypadLockScreen(QWidget *parent) : KeypadLockScreenBase(parent) { resize(480, 272); }
public slots:
    void changeVisible(bool visible) override { setVisible(visible); }
    void slotLanguageChanged() override {}
};

// A model stand-in of the screen tests' fixtures.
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

// Sets the program's pop-up factories (the toast's text also goes to the
// journal as "toast <text>"), the fakes' factories and the real models'.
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
    // The ring-mute LED the local settings send, as "ringMute led <0|1>".
    void journalRingMuteLed();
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

// A message of one IE as the GUI puts it on the queue, as hex (data in hex).
std::string OneIeFrame(int type, int ie, int subIe, const std::string &data);
// The DSS-key frame the call handler sends for a fixed key, as hex.
std::string FixedKeyFrame(int keyType, int keyIndex, int keyEvent);
