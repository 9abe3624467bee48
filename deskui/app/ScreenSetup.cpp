#include "ScreenSetup.h"

#include "AppController.h"
#include "AppMenu.h"
#include "MainWindow.h"
#include "PopupSetup.h"

void InstallScreens()
{
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    InstallPopups();
    // Each screen and pop-up registers here with the window's creation
    // seam once it is built: MainWindow::setScreenFactory("HomeScreen", ...).
}
