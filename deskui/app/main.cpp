// deskui: the phone's GUI. Start-up in a fixed order, then the polling loop.
#include "AppController.h"
#include "AppModel.h"
#include "AppView.h"
#include "CallSetup.h"
#include "Debug.h"
#include "ModelSetup.h"
#include "PopupSetup.h"
#include "StartUp.h"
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
    AppController controller(&view, &model);

    QWidget *splash = ShowSplash();
    CreateStartUpToast(splash, &controller);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    StopBootSplash();
    QApplication::setStartDragDistance(16);

    controller.registerCommMgr();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &controller, &AppController::msgHandler);
    poll.start(kPollMs);
    const int rc = app.exec();
    delete splash;
    return rc;
}
