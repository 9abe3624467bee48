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
#include <QBasicTimer>
#include <QTimerEvent>
#include <QWidget>

namespace {

// The GUI queue's read: one pass every 10 ms tick.
const int kPollMs = 10;

// Runs the passes from a bare timer event: an idle pass then costs no
// signal emission (a QTimer's timeout), only the event and the read.
class QueuePass : public QObject {
public:
    explicit QueuePass(AppController *controller)
        : controller(controller)
    {
        timer.start(kPollMs, Qt::PreciseTimer, this);
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == timer.timerId())
            controller->msgHandler();
        else
            QObject::timerEvent(event);
    }

private:
    AppController *controller;
    QBasicTimer timer;
};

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
    QueuePass poll(&controller);
    const int rc = app.exec();
    delete window;
    delete splash;
    return rc;
}
