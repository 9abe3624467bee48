// The feature-window host and the menu view over the real main window,
// feature-menu model, call handler, call screen and configuration models;
// one recording window stands in for every feature window, registered
// through the host's seam. Calls reach the call screen as the daemon's own
// packed call records and answers.
#pragma once

#include "MainWindowFixture.h"

#include "AppMenu.h"
#include "AutoRedial.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "CallScreenListModel.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "Contacts.h"
#include "DaemonCalls.h"
#include "DoNotDisturb.h"
#include "DynamicLockScreen.h"
#include "FeatureIcon.h"
#include "FeatureKinds.h"
#include "Flickable.h"
#include "FunctionKeys.h"
#include "GeneralCnfg.h"
#include "GrantFeatures.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "LockScreen.h"
#include "MenuScreen.h"
#include "MenuView.h"
#include "ModelSetup.h"
#include "TitleBar.h"
#include "TrunkRes.h"
#include "UiConstants.h"
#include "WiFiSetting.h"
#include "phonesettings/PhoneSetting.h"

#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

#include <cstring>
#include <functional>

namespace hoststandin {

using standin::Journal;

// Any feature window: each member the host reaches through the base,
// recorded as "<class>.<member>(<args>)".
class RecordingWindow : public FeatureWindowBase {
    Q_OBJECT
public:
    RecordingWindow(QWidget *host, const char *name) : FeatureWindowBase(host), name(QString::fromLatin1(name))
    {
        setObjectName(this->name);
        resize(480, 272);
    }
    QString name;
    int back = 2;
    bool result = true;

    void note(const char *member, const QString &args = QString()) { Journal() << name + "." + member + "(" + args + ")"; }

    void changeVisibility(bool v) override { note("changeVisibility", B(v)); setVisible(v); }
    void changeFocus(bool f) override { note("changeFocus", B(f)); }
    int procBackClicked() override { note("procBackClicked"); return back; }
    void setFieldValueFromQwerty() override { note("setFieldValueFromQwerty"); }
    void slotOnLanguageChanged() override { note("slotOnLanguageChanged"); }
    bool processCallClicked() override { note("processCallClicked"); return result; }
    bool submitViewData() override { note("submitViewData"); return result; }

private:
    static QString B(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
};

}  // namespace hoststandin

namespace menuhosttest {

using hoststandin::RecordingWindow;
using standin::Journal;

const char *const kWindowClasses[W_COUNT] = {
    "CallPickUpScreen", "AlarmAndReminder", "DoNotDisturbScreen", "DynamicLockScreen", "DialInConference",
    "CallFeatureOptions", "AccountCodeScreen", "PinDialing", "HotlineScreen", "FollowMe", "SelectivePortAccess",
    "WalkInClassOfService", "UserPassword", "PhoneSetting", "NetworkSetting", "WiFiSetting", "PhoneStatus", "debug",
    "CallLog", "CallForward", "CallFeature", "BlfExtensionIntercom", "BlfTrunk", "BlfExternalNumber",
    "DepGrpCallFwdScreen", "SAModeScreen", "Contacts", "LockScreen",
};

const quint8 kCandidates[27] = {6,  7,  12, 9,  21, 47, 17,  15,  42,  22,  25,  16,  43,  30,
                                45, 34, 35, 28, 14, 32, 112, 131, 132, 189, 192, 193, 199};

// The Feature frame of an in-call facility (sub-IE 0) or a feature access
// (sub-IE 1) sent without data, as hex.
inline std::string FacilityFrame(int id, int sub = 0)
{
    char ie[5];
    snprintf(ie, sizeof(ie), "%02x%02x", id, sub);
    return std::string("01" "07" "090000" "01") + ie + "0000";
}

class MenuHost : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        InstallDeskModels();
        MainWindow::setScreenFactory("MenuView", [](QWidget *p, const QVariantList &a) -> QWidget * {
            return new MenuView(a.value(0).toBool(), p, a.value(1).toInt(), a.value(2).toInt(), a.value(3).toInt(),
                                a.value(4).toInt());
        });
        MainWindow::setScreenFactory("MenuScreen", [](QWidget *p, const QVariantList &) -> QWidget * {
            return new MenuScreen(p);
        });
        MainWindow::setScreenFactory("CallScreen", [](QWidget *p, const QVariantList &) -> QWidget * {
            return new CallScreen(p);
        });
        registerWindows();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        MenuScreen::clearWindowFactories();
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        connectionStatus = 9;
    }
    void registerWindows(int skip = -1)
    {
        MenuScreen::clearWindowFactories();
        for (int w = 0; w < W_COUNT; ++w) {
            const char *name = kWindowClasses[w];
            if (w != skip)
                MenuScreen::setWindowFactory(HostWindow_e(w), [name](QWidget *h) -> FeatureWindowBase * {
                    return new RecordingWindow(h, name);
                });
        }
    }
    // The phone powered on with a class of service granting these ids and
    // programmable key k carrying keyFeatures[k].
    void start(std::initializer_list<int> granted, std::vector<std::pair<int, int>> keys = {})
    {
        std::string rec(1140, '\0');
        const auto putInt = [&rec](size_t offset, qint32 v) { std::memcpy(&rec[offset], &v, 4); };
        for (int i = 0; i < 150 + 86; ++i)
            putInt(8 + 4 * size_t(i), 200);
        for (const auto &k : keys)
            putInt(8 + 600 + 4 * size_t(k.first - 1), k.second);
        root.writeFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE, rec);
        remakeModels();
        build();
        setUiState(34);
        grant(granted);
        frames();
        Journal().clear();
    }
    void grant(std::initializer_list<int> granted) { GrantFeatures(granted); }
    MenuScreen *menuHost() const { return qobject_cast<MenuScreen *>(window->menuScreenWidget()); }
    MenuView *view() const { return qobject_cast<MenuView *>(window->menuViewWidget()); }
    RecordingWindow *win(int w) const { return qobject_cast<RecordingWindow *>(menuHost()->window(w)); }
    CallScreen *callScreen() const { return qobject_cast<CallScreen *>(window->callScreenWidget()); }
    // Call records from the daemon; its answer to the last call request.
    void daemonSends(const QStringList &records) { SendPbxTexts(ctl, records); }
    void daemonAnswers() { AnswerCallRequest(ctl, callResponseSuccess); }
    // Frames of one message type (Feature 7, DSS key 3) since the last call.
    std::vector<std::string> framesOfType(int type)
    {
        char hex[3];
        snprintf(hex, sizeof(hex), "%02x", type);
        std::vector<std::string> out;
        for (const std::string &f : frames())
            if (f.compare(2, 2, hex) == 0)
                out.push_back(f);
        return out;
    }
    void lockKeypad(bool locked)
    {
        static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->keypadLock = locked ? 1 : 0;
    }
    QStringList toasts() const { return Journal().filter(QRegularExpression("^toast ")); }
    // A call request from the menu: its one frame of that type goes, the
    // call screen comes forward waiting for the daemon and refuses the same
    // request until the daemon answers.
    void expectCallRequest(const std::function<void()> &request, int type, const std::string &frame)
    {
        frames();
        request();
        EXPECT_EQ(framesOfType(type), std::vector<std::string>{frame});
        EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
        EXPECT_TRUE(callScreen()->isVisible());
        EXPECT_TRUE(callScreen()->getIsOGProcessing());
        Journal().clear();
        request();
        EXPECT_EQ(toasts(), QStringList{"toast Can't process this request until the last one is done"});
        EXPECT_TRUE(framesOfType(type).empty());
        daemonAnswers();
        EXPECT_FALSE(callScreen()->getIsOGProcessing());
    }
};

}  // namespace menuhosttest
