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
    InstallPopups();
    MainWindow::setScreenFactory("Startup", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new Startup(parent);
    });
    MainWindow::setScreenFactory("CallScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new CallScreen(parent);
    });
    MainWindow::setScreenFactory("MenuView", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new MenuView(a.value(0).toBool(), parent, a.value(1).toInt(), a.value(2).toInt(), a.value(3).toInt(),
                            a.value(4).toInt());
    });
    MainWindow::setScreenFactory("MenuScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new MenuScreen(parent);
    });
    // Feature windows register with the host's seam once they are built.
    MenuScreen::setWindowFactory("LockScreen", [](QWidget *host) -> QWidget * { return new LockScreen(host, false); });
    MenuScreen::setWindowFactory("CallFeature", [](QWidget *host) -> QWidget * {
        return new CallFeature(host, 480, 272, 0, 0);
    });
    MenuScreen::setWindowFactory("AccountCodeScreen", [](QWidget *host) -> QWidget * {
        return new AccountCodeScreen(host);
    });
    MenuScreen::setWindowFactory("PinDialing", [](QWidget *host) -> QWidget * { return new PinDialing(host); });
    MenuScreen::setWindowFactory("SelectivePortAccess", [](QWidget *host) -> QWidget * {
        return new SelectivePortAccess(host, false);
    });
    MenuScreen::setWindowFactory("CallPickUpScreen",
                                 [](QWidget *host) -> QWidget * { return new CallPickUpScreen(host, false); });
    MenuScreen::setWindowFactory("AlarmAndReminder", [](QWidget *host) -> QWidget * {
        return new AlarmAndReminder(host, 0, 0, 480, 272, false);
    });
    MenuScreen::setWindowFactory("DynamicLockScreen",
                                 [](QWidget *host) -> QWidget * { return new DynamicLockScreen(host, false); });
    MenuScreen::setWindowFactory("DialInConference",
                                 [](QWidget *host) -> QWidget * { return new DialInConference(host, false); });
    MenuScreen::setWindowFactory("CallFeatureOptions",
                                 [](QWidget *host) -> QWidget * { return new CallFeatureOptions(host, false); });
    MenuScreen::setWindowFactory("DoNotDisturbScreen",
                                 [](QWidget *host) -> QWidget * { return new DoNotDisturbScreen(host); });
    MenuScreen::setWindowFactory("CallForward", [](QWidget *host) -> QWidget * { return new CallForward(host); });
    MenuScreen::setWindowFactory("DepGrpCallFwdScreen",
                                 [](QWidget *host) -> QWidget * { return new DepGrpCallFwdScreen(host); });
    MenuScreen::setWindowFactory("SAModeScreen", [](QWidget *host) -> QWidget * { return new SAModeScreen(host); });
    MenuScreen::setWindowFactory("BlfExtensionIntercom",
                                 [](QWidget *host) -> QWidget * { return new BlfExtensionIntercom(host, false); });
    MenuScreen::setWindowFactory("BlfExternalNumber",
                                 [](QWidget *host) -> QWidget * { return new BlfExternalNumber(host, false); });
    MenuScreen::setWindowFactory("BlfTrunk", [](QWidget *host) -> QWidget * { return new BlfTrunk(host, false); });
    MenuScreen::setWindowFactory("HotlineScreen", [](QWidget *host) -> QWidget * { return new HotlineScreen(host); });
    MenuScreen::setWindowFactory("FollowMe", [](QWidget *host) -> QWidget * { return new FollowMe(host); });
    MenuScreen::setWindowFactory("WalkInClassOfService", [](QWidget *host) -> QWidget * {
        return new WalkInClassOfService(host);
    });
    MenuScreen::setWindowFactory("UserPassword", [](QWidget *host) -> QWidget * { return new UserPassword(host); });
    MenuScreen::setWindowFactory("PhoneStatus", [](QWidget *host) -> QWidget * { return new PhoneStatus(0, 46, host); });
    MenuScreen::setWindowFactory("CallLog", [](QWidget *host) -> QWidget * { return new CallLog(host, false); });
    MenuScreen::setWindowFactory("Contacts", [](QWidget *host) -> QWidget * { return new Contacts(host); });
    MenuScreen::setWindowFactory("WiFiSetting", [](QWidget *host) -> QWidget * { return new WiFiSetting(host, false); });
    MenuScreen::setWindowFactory("PhoneSetting",
                                 [](QWidget *host) -> QWidget * { return new PhoneSetting(host, false); });
    MenuScreen::setWindowFactory("debug",
                                 [](QWidget *host) -> QWidget * { return new debug(host, 0, 0, 480, 272, false); });
    MenuScreen::setWindowFactory("NetworkSetting", [](QWidget *host) -> QWidget * { return new NetworkSetting(host); });
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new HomeScreen(parent, a.value(0).toBool());
    });
    MainWindow::setScreenFactory("KeypadLockScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new KeypadLockScreen(parent);
    });
}
