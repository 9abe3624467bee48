// deskui: the phone's GUI. Start-up in a fixed order, then the polling loop.
#include "AppController.h"
#include "AppModel.h"
#include "AppView.h"
#include "BoardInput.h"
#include "CallSetup.h"
#include "Debug.h"
#include "KeypadReader.h"
#include "MainWindow.h"
#include "ModelSetup.h"
#include "PopupSetup.h"
#include "ScreenSetup.h"
#include "ScreenshotHook.h"
#include "ScreenshotSignal.h"
#include "StartUp.h"
#include "TouchReader.h"
#include "UiConstants.h"

#include <QApplication>
#include <QWidget>
#include <QTimer>

namespace {

// The GUI queue's read: one pass every 10 ms tick.
const int kPollMs = 10;

}  // namespace

int main(int argc, char *argv[])
{
    // Before anything else: a screenshot asked for during start-up must not
    // end the program.
    ScreenshotSignal::catchEarly();
    Debug debug;
    PrepareCoreDumps();
    SetCorePattern();
    qInstallMessageHandler(Debug::qDebugHandler);

    QApplication app(argc, argv);
    UiRegisterFonts();
    InstallDeskModels();
    AppModel model;
    AppView view;
    InstallCallHandlers();
    InstallScreens();
    AppController controller(&view, &model);

    QWidget *splash = ShowSplash();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    StopBootSplash();
    MainWindow *window = new MainWindow(&model);
    window->show();
    // The panel's one window takes the keys: without it active, no widget
    // has focus and the on-screen keyboards drop every key.
    window->activateWindow();
    ConnectToast(&controller);
    QApplication::setStartDragDistance(16);
    ScreenshotHook::install(window);

    controller.registerCommMgr();

    // Keys and touches wake the GUI through the device connection; the
    // daemon's queue is read every 10 ms.
    KeypadReader keypad;
    TouchReader touch([window] { return window->windowHandle(); });
    BoardInput input({&keypad, &touch});
    input.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &controller, [&controller] { controller.msgHandler(); });
    poll.start(kPollMs);
    const int rc = app.exec();
    delete window;
    delete splash;
    return rc;
}
