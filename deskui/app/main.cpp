// deskui: the phone's GUI. Start-up in a fixed order, then the polling loop.
#include "AppView.h"
#include "CommMgr.h"
#include "Debug.h"
#include "StartUp.h"
#include "UiConstants.h"
#include "UiStateInfo.h"

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include <cstdio>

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
    AppView view;
    CommMgr commMgr;
    UiStateInfo uiState;
    QObject::connect(&commMgr, &CommMgr::sigUpdateSysInfoData, &uiState, &UiStateInfo::update,
                     Qt::UniqueConnection);

    QWidget *splash = ShowSplash();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    StopBootSplash();
    QApplication::setStartDragDistance(16);

    printf("AppController::registerCommMgr\n");
    fflush(stdout);
    commMgr.registerService();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &commMgr, &CommMgr::msgHandler);
    poll.start(kPollMs);
    const int rc = app.exec();
    delete splash;
    return rc;
}
