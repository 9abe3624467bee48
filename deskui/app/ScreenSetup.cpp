/*
 * Fills the registries from which the program's screens are made: the controller's objects and the
 * main window's screens by name, the menu host's feature windows by W_ id. No screen is built at
 * this point; each registered function builds one when it is called with the parent or host.
 * InstallScreens also runs the pop-up and feature-window steps, so a single call covers them all,
 * and it has to come before the first lookup of an entry.
 */
#include "ScreenSetup.h"

#include "AccountCodeScreen.h"
#include "AlarmAndReminder.h"
#include "AppController.h"
#include "AppMenu.h"
#include "BlfExtensionIntercom.h"
#include "BlfExternalNumber.h"
#include "BlfTrunk.h"
#include "CallFeature.h"
#include "CallFeatureOptions.h"
#include "CallForward.h"
#include "CallLog.h"
#include "CallPickUpScreen.h"
#include "DepGrpCallFwdScreen.h"
#include "CallScreen.h"
#include "Contacts.h"
#include "DebugSettings.h"
#include "DialInConference.h"
#include "DoNotDisturbScreen.h"
#include "DynamicLockScreen.h"
#include "HomeScreen.h"
#include "HotlineScreen.h"
#include "KeypadLockScreen.h"
#include "LockScreen.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "MenuView.h"
#include "PinDialing.h"
#include "PhoneStatus.h"
#include "phonesettings/PhoneSetting.h"
#include "network/NetworkSetting.h"
#include "PopupSetup.h"
#include "SAModeScreen.h"
#include "SelectivePortAccess.h"
#include "Startup.h"
#include "StationPasswordWindow.h"
#include "UserPassword.h"
#include "WiFiSetting.h"

void InstallScreens()
{
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    // The pop-ups go into the same main window registry as the screens below, so the names used in
    // both places have to stay distinct.
    InstallPopups();
    // The argument list has no name because this screen takes only its parent; whatever a caller
    // puts in the list is ignored.
    MainWindow::setScreenFactory("Startup", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new Startup(parent);
    });
    MainWindow::setScreenFactory("CallScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new CallScreen(parent);
    });
    MainWindow::setScreenFactory("MenuView", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        // MenuView takes its flag before the parent, so argument 0 goes in front and arguments 1
        // to 4 follow the parent: the list {true, 1, 2, 3, 4} becomes MenuView(true, parent, 1, 2,
        // 3, 4).
        return new MenuView(a.value(0).toBool(), parent, a.value(1).toInt(), a.value(2).toInt(), a.value(3).toInt(),
                            a.value(4).toInt());
    });
    MainWindow::setScreenFactory("MenuScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new MenuScreen(parent);
    });
    InstallFeatureWindows();
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        // With an empty list the variant is invalid and toBool gives false, so HomeScreen is then
        // built with false.
        return new HomeScreen(parent, a.value(0).toBool());
    });
    MainWindow::setScreenFactory("KeypadLockScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new KeypadLockScreen(parent);
    });
}

void InstallFeatureWindows()
{
    using Made = FeatureWindowBase *;
    // The return type is spelled out as the base pointer; without it each lambda would return its
    // own window class. A window added here must derive from FeatureWindowBase, and its full
    // declaration must be included, or the pointer does not convert.
    MenuScreen::setWindowFactory(W_LOCK_SCREEN, [](QWidget *h) -> Made { return new LockScreen(h, false); });
    // The numbers come in another order than for AlarmAndReminder and debug, which take 0, 0 first
    // and 480, 272 after. All are plain integers, so a mix-up would still compile.
    MenuScreen::setWindowFactory(W_CALL_FEATURE, [](QWidget *h) -> Made { return new CallFeature(h, 480, 272, 0, 0); });
    MenuScreen::setWindowFactory(W_ACCOUNT_CODE, [](QWidget *h) -> Made { return new AccountCodeScreen(h); });
    MenuScreen::setWindowFactory(W_PIN_DIALING, [](QWidget *h) -> Made { return new PinDialing(h); });
    MenuScreen::setWindowFactory(W_SELECTIVE_PORT, [](QWidget *h) -> Made {
        return new SelectivePortAccess(h, false);
    });
    MenuScreen::setWindowFactory(W_CALL_PICKUP, [](QWidget *h) -> Made { return new CallPickUpScreen(h, false); });
    MenuScreen::setWindowFactory(W_ALARM, [](QWidget *h) -> Made {
        return new AlarmAndReminder(h, 0, 0, 480, 272, false);
    });
    MenuScreen::setWindowFactory(W_DYNAMIC_LOCK, [](QWidget *h) -> Made { return new DynamicLockScreen(h, false); });
    MenuScreen::setWindowFactory(W_DIAL_IN_CONFERENCE, [](QWidget *h) -> Made {
        return new DialInConference(h, false);
    });
    MenuScreen::setWindowFactory(W_CALL_FEATURE_OPTIONS, [](QWidget *h) -> Made {
        return new CallFeatureOptions(h, false);
    });
    MenuScreen::setWindowFactory(W_DND, [](QWidget *h) -> Made { return new DoNotDisturbScreen(h); });
    MenuScreen::setWindowFactory(W_CALL_FORWARD, [](QWidget *h) -> Made { return new CallForward(h); });
    MenuScreen::setWindowFactory(W_DEP_CALL_FWD, [](QWidget *h) -> Made { return new DepGrpCallFwdScreen(h); });
    MenuScreen::setWindowFactory(W_SA_MODE, [](QWidget *h) -> Made { return new SAModeScreen(h); });
    MenuScreen::setWindowFactory(W_BLF_EXTENSION, [](QWidget *h) -> Made {
        return new BlfExtensionIntercom(h, false);
    });
    MenuScreen::setWindowFactory(W_BLF_EXTERNAL, [](QWidget *h) -> Made { return new BlfExternalNumber(h, false); });
    MenuScreen::setWindowFactory(W_BLF_TRUNK, [](QWidget *h) -> Made { return new BlfTrunk(h, false); });
    MenuScreen::setWindowFactory(W_HOTLINE, [](QWidget *h) -> Made { return new HotlineScreen(h); });
    // FollowMe and WalkInClassOfService have no header of their own name in the include list;
    // their declarations come in through one of the others.
    MenuScreen::setWindowFactory(W_FOLLOW_ME, [](QWidget *h) -> Made { return new FollowMe(h); });
    MenuScreen::setWindowFactory(W_WALK_IN, [](QWidget *h) -> Made { return new WalkInClassOfService(h); });
    MenuScreen::setWindowFactory(W_USER_PASSWORD, [](QWidget *h) -> Made { return new UserPassword(h); });
    // PhoneStatus takes the host last, after its two numbers, unlike the other windows here.
    MenuScreen::setWindowFactory(W_PHONE_STATUS, [](QWidget *h) -> Made { return new PhoneStatus(0, 46, h); });
    MenuScreen::setWindowFactory(W_CALL_LOG, [](QWidget *h) -> Made { return new CallLog(h, false); });
    MenuScreen::setWindowFactory(W_CONTACTS, [](QWidget *h) -> Made { return new Contacts(h); });
    MenuScreen::setWindowFactory(W_WIFI_SETTING, [](QWidget *h) -> Made { return new WiFiSetting(h, false); });
    MenuScreen::setWindowFactory(W_PHONE_SETTING, [](QWidget *h) -> Made { return new PhoneSetting(h, false); });
    MenuScreen::setWindowFactory(W_DEBUG, [](QWidget *h) -> Made { return new debug(h, 0, 0, 480, 272, false); });
    MenuScreen::setWindowFactory(W_NETWORK_SETTING, [](QWidget *h) -> Made { return new NetworkSetting(h); });
}
