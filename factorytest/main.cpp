// factorytest: the production-line test station. The QML screens lead the
// operator; the controller does the hardware work and writes the report.
#include "AppController.h"
#include "KeyDelivery.h"
#include "KeypadReader.h"
#include "QmlApplicationViewer.h"
#include "UiConstants.h"
#include "ScreenshotSignal.h"
#include "TouchReader.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>

namespace {

const int kPollMs = 10;

}  // namespace

int main(int argc, char *argv[])
{
    // Before anything else: a screenshot asked for during start-up must not
    // end the program.
    ScreenshotSignal::catchEarly();
    // No GL under Xvfb or offscreen: the software scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication *app = new QGuiApplication(argc, argv);
    UiRegisterFonts();
    QmlApplicationViewer *viewer = new QmlApplicationViewer();
    AppController *controller = new AppController();
    controller->setViewObject(viewer);
    QGuiApplication::styleHints()->setStartDragDistance(16);
    viewer->setFlags(viewer->flags() | Qt::FramelessWindowHint);
    viewer->rootContext()->setContextProperty(QStringLiteral("controller"), controller);
    viewer->setOrientation(QmlApplicationViewer::ScreenOrientationAuto);
    viewer->setSource(QUrl(QStringLiteral("qrc:///qml/TK420_Production/main.qml")));
    viewer->showExpanded();
    ScreenshotSignal::install(viewer, QStringLiteral("factorytest"), [viewer] { return viewer->grabWindow(); });

    // The phone's keys reach the view, which hands them to the focused item.
    SetKeyTargetResolver([viewer]() -> QObject * { return viewer; });
    KeypadReader keypad;
    keypad.open();
    // The touch panel covers the view.
    TouchReader touch([viewer]() -> QWindow * { return viewer; });
    touch.open();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&keypad, &touch] {
        keypad.poll();
        touch.poll();
    });
    poll.start(kPollMs);

    const int rc = app->exec();
    delete controller;
    delete viewer;
    delete app;
    return rc;
}
