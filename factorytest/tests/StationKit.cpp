/*
 * Builds the surroundings a station test runs in and turns what the board and controller print
 * into values a test can compare. SetUp fills the phone root and starts the board before the
 * controller is created, and TearDown undoes this with the controller first. Between them, run()
 * moves board time and the media task forward together, while a message handler gathers debug
 * lines in one list shared by the whole process.
 */
#include "StationKit.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QTimerEvent>

#include <sstream>

#include "simdsp/Firmware.h"

namespace stationtest {

namespace {

QStringList logLines;
const int kRingerLine = 22;

void Capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    logLines << msg;
}

}  // namespace

void App()
{
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static;
    // the application is created once and reused by later tests.
    static int argc = 1;
    static char name[] = "factorytest_tests";
    static char *argv[] = { name, nullptr };
    if (!QGuiApplication::instance()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        new QGuiApplication(argc, argv);
    }
}

void Fire(QTimer *timer)
{
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    QTimerEvent e(timer->timerId());
    QCoreApplication::sendEvent(timer, &e);
}

void Station::SetUp()
{
    App();
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    root.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
    root.writeFile("/kolven/config/.keep", "");
    ASSERT_TRUE(board.start());
    logLines.clear();
    qInstallMessageHandler(Capture);
    if (startController_)
        startController();
}

void Station::startController()
{
    controller = std::make_unique<AppController>();
}

void Station::TearDown()
{
    controller.reset();
    qInstallMessageHandler(nullptr);
    board.stop();
}

QStringList Station::takeLog()
{
    QStringList l = logLines;
    logLines.clear();
    return l;
}

QStringList Station::Echoes(const QStringList &log)
{
    QStringList out;
    for (QString line : log) {
        // Lines logged as a quoted string lose their first and last character, so "echo 1 > x" in
        // quotes yields 1 > x.
        if (line.startsWith(QLatin1Char('"')))
            line = line.mid(1, line.size() - 2);
        if (line.startsWith(QLatin1String("echo ")))
            out << line.mid(5);
    }
    return out;
}

std::set<int> Station::litLeds()
{
    std::istringstream in(board.command("leds"));
    std::string word;
    while (in >> word && word != "active") {
    }
    std::set<int> lit;
    int n;
    while (in >> n)
        lit.insert(n);
    // The ringer's line is driven the other way round: active is dark.
    if (!lit.erase(kRingerLine))
        lit.insert(kRingerLine);
    return lit;
}

void Station::run(int ms)
{
    // Time moves in whole ticks, so run(25) steps the board three times, 30 ms.
    for (int t = 0; t < ms; t += 10) {
        board.command("step 10");
        controller->procMediaTask();
    }
}

}  // namespace stationtest
