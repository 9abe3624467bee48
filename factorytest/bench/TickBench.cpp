// Media tick of the test station while the controller works: the gaps
// between 10 ms ticks during the LED switch-off, the LED glow and a ping,
// with simboard on its real-time clock. Prints mean and worst gap per
// phase. Run by bench/factorytest_tick.sh.
#include "AppController.h"

#include "phonesys/Path.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Time of each media tick in nanoseconds since clock_ started; cleared at the start of a phase.
std::vector<qint64> ticks;
QElapsedTimer clock_;

void Report(const char *phase)
{
    // A gap needs two ticks; this also keeps the division below from dividing by zero.
    if (ticks.size() < 2) {
        printf("%-14s no ticks\n", phase);
        return;
    }
    double sum = 0, worst = 0;
    for (size_t i = 1; i < ticks.size(); i++) {
        // Nanoseconds to milliseconds. N ticks give N - 1 gaps, and N - 1 is the number printed as
        // ticks.
        double gap = (ticks[i] - ticks[i - 1]) / 1e6;
        sum += gap;
        worst = gap > worst ? gap : worst;
    }
    printf("%-14s %5zu ticks  mean gap %6.2f ms  worst gap %6.2f ms\n", phase, ticks.size() - 1,
           sum / double(ticks.size() - 1), worst);
}

void Spin(int ms)
{
    // Waits while events keep running; a plain sleep would stop the very ticks being measured.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    SysMakeDirs("/kolven/vopp/");
    // The DSP image must lie in place before the controller starts, because it is loaded at
    // start-up.
    std::ofstream(SysPath("/kolven/vopp/494E003ce4.680.00"), std::ios::binary)
        .write(reinterpret_cast<const char *>(image.data()), (std::streamsize)image.size());
    simhw::SimboardProcess board;
    if (!board.start({})) {
        fprintf(stderr, "simboard did not start\n");
        return 1;
    }
    AppController controller;
    clock_.start();
    QObject::connect(controller.mediaTimer(), &QTimer::timeout, [] { ticks.push_back(clock_.nsecsElapsed()); });

    // A warm-up second; its ticks are dropped so that start-up does not count as idle.
    Spin(1000);
    ticks.clear();
    Spin(1000);
    Report("idle");

    ticks.clear();
    // 20 rounds of 50 ms: about one second with a switch-off in every round.
    for (int i = 0; i < 20; i++) {
        controller.turnOffAllLED();
        Spin(50);
    }
    Report("turnOffAllLED");

    ticks.clear();
    controller.startLEDGlow();
    Spin(5000);
    controller.stopLEDGlow();
    Report("glow");

    ticks.clear();
    bool done = false;
    QObject::connect(&controller, &AppController::sigPingMessageChanged, [&done] { done = true; });
    controller.performPing(QStringLiteral("192.168.1.16"), QStringLiteral("192.168.1.1"), QStringLiteral("192.168.1.1"),
                           QStringLiteral("255.255.255.0"));
    // Ends only with the ping's result signal, which the event loop in Spin lets through.
    while (!done)
        Spin(10);
    // Collects ticks a little past the result, so that a gap around it is counted too.
    Spin(200);
    Report("ping");
    board.stop();
    return 0;
}
