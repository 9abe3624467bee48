// deskui: the phone's GUI. Start-up in a fixed order, then the polling loop.
#include "AppController.h"
#include "AppModel.h"
#include "AppView.h"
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

// One pass of the board's loop sleeps one 10 ms tick.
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

    KeypadReader keypad;
    keypad.open();
    TouchReader touch([window] { return window->windowHandle(); });
    touch.open();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &controller, [&controller, &keypad, &touch] {
        keypad.poll();
        touch.poll();
        controller.msgHandler();
    });
    poll.start(kPollMs);
    const int rc = app.exec();
    delete window;
    delete splash;
    return rc;
}
