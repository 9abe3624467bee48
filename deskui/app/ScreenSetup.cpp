#include "ScreenSetup.h"

#include "AppController.h"
#include "AppMenu.h"
#include "CallScreen.h"
#include "HomeScreen.h"
#include "KeypadLockScreen.h"
#include "LockScreen.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "MenuView.h"
#include "PopupSetup.h"

void InstallScreens()
{
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    InstallPopups();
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
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new HomeScreen(parent, a.value(0).toBool());
    });
    MainWindow::setScreenFactory("KeypadLockScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new KeypadLockScreen(parent);
    });
}
