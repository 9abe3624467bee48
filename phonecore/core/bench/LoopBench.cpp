// Figures of the daemon's main loop over a real-time simboard: CPU used by
// an idle loop and how evenly the timer table steps. Run by
// bench/phonecore_loop.sh; prints figures, asserts nothing.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace {

std::vector<double> stepAt;
volatile int stopLoop;
double seconds = 10;
double startAt;

double Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int OnStep(uint32_t)
{
    stepAt.push_back(Now());
    if (Now() - startAt >= seconds)
        stopLoop = 1;
    return 0;
}

double CpuSeconds()
{
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        seconds = atof(argv[1]);
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    if (!board.start({})) {
        fprintf(stderr, "simboard did not start\n");
        return 1;
    }
    freopen("/dev/null", "w", stdout);
    InitDebug();
    // Without the DSP driver the media library does not start and start-up
    // stops after the timer table is up: the loop is measured all the same.
    if (!PhoneInit())
        fprintf(stderr, "PhoneInit failed; measuring the loop as it is\n");
    uint32_t idx;
    StartTimer(TimerConf_t{ 1, 0, TIMER_PERIODIC, OnStep }, &idx);
    double cpu0 = CpuSeconds();
    startAt = Now();
    RunMainLoop(&stopLoop);
    double wall = Now() - startAt, cpu = CpuSeconds() - cpu0;
    std::vector<double> gaps;
    for (size_t i = 1; i < stepAt.size(); i++)
        gaps.push_back((stepAt[i] - stepAt[i - 1]) * 1000);
    double mean = 0, worst = 0;
    for (double g : gaps) {
        mean += g;
        worst = std::max(worst, std::fabs(g - 100));
    }
    mean = gaps.empty() ? 0 : mean / gaps.size();
    // What the host charges for 100 bare wake-ups a second, for comparison.
    double sleep0 = CpuSeconds();
    for (int i = 0; i < 100; i++) {
        timespec ts = { 0, 10000000 };
        nanosleep(&ts, nullptr);
    }
    double sleepCost = CpuSeconds() - sleep0;
    fprintf(stderr, "phonecore main loop over %.1f s: %.2f%% of a core\n", wall, 100 * cpu / wall);
    fprintf(stderr, "bare 10 ms sleep loop on this host: %.2f%% of a core\n", 100 * sleepCost);
    fprintf(stderr, "timer steps: %zu (expected %.0f), mean %.2f ms, worst deviation %.2f ms from 100 ms\n",
            stepAt.size(), wall * 10, mean, worst);
    board.stop();
    return 0;
}
