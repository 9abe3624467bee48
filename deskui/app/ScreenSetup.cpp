#include "ScreenSetup.h"

#include "AppController.h"
#include "AppMenu.h"
#include "CallScreen.h"
#include "HomeScreen.h"
#include "MainWindow.h"
#include "PopupSetup.h"

void InstallScreens()
{
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    InstallPopups();
    MainWindow::setScreenFactory("CallScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new CallScreen(parent);
    });
    // Each screen and pop-up registers here with the window's creation
    // seam once it is built.
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new HomeScreen(parent, a.value(0).toBool());
    });
}
