// Figures of the daemon's main loop over a real-time simboard, once the
// phone has started up: CPU used by an idle loop, beside a bare loop
// sleeping to 10 ms boundaries in a thread of its own over the same window,
// and how evenly the timer table steps.
// Run by bench/phonecore_loop.sh; prints figures, asserts nothing; a
// start-up that fails ends it with no figures.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/PhoneFsm.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

std::vector<double> stepAt;
volatile int stopLoop;
double seconds = 10;
double startAt;

// Start-up is not idle: the network bring-up runs its tools inside the
// passes, and a pass that blocks takes one driver tick however long it
// lasts. The figures start once the phone state has stayed the same for
// settleSeconds (at most maxWarmUpSeconds after PhoneInit).
const double settleSeconds = 2;
const double maxWarmUpSeconds = 60;
bool warmingUp = true;
uint32_t lastState = PH_STATE_MAX;
double stateSince;

double Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int OnStep(uint32_t)
{
    double now = Now();
    if (warmingUp) {
        if (GetPhoneState() != lastState) {
            lastState = GetPhoneState();
            stateSince = now;
        }
        if (now - stateSince >= settleSeconds || now - startAt >= maxWarmUpSeconds)
            stopLoop = 1;
        return 0;
    }
    stepAt.push_back(now);
    if (now - startAt >= seconds)
        stopLoop = 1;
    return 0;
}

double ThreadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The bare loop: wakes at every 10 ms boundary until stopped; its CPU.
std::atomic<bool> bareStop;
std::atomic<double> bareCpu;
void BareLoop()
{
    double cpu0 = ThreadCpuSeconds();
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    while (!bareStop) {
        t.tv_nsec = (t.tv_nsec / 10000000 + 1) * 10000000;
        if (t.tv_nsec >= 1000000000) {
            t.tv_sec++;
            t.tv_nsec -= 1000000000;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
    }
    bareCpu = ThreadCpuSeconds() - cpu0;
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
    // The DSP's firmware image, which the media start-up downloads.
    SysMakeDirs("/kolven/vopp");
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    std::ofstream(SysPath("/kolven/vopp/494E003ce4.680.00"), std::ios::binary)
        .write((const char *)image.data(), (std::streamsize)image.size());
    freopen("/dev/null", "w", stdout);
    InitDebug();
    if (!PhoneInit()) {
        fprintf(stderr, "phonecore_loop: start-up failed (see %s); no figures\n", SysPath("/kolven/ramdisk").c_str());
        board.stop();
        return 1;
    }
    uint32_t idx;
    StartTimer(TimerConf_t{ 1, 0, TIMER_PERIODIC, OnStep }, &idx);
    startAt = stateSince = Now();
    RunMainLoop(&stopLoop);
    double warmUp = Now() - startAt;
    warmingUp = false;
    stopLoop = 0;
    std::thread bare(BareLoop);
    double cpu0 = CpuSeconds();
    startAt = Now();
    RunMainLoop(&stopLoop);
    bareStop = true;
    bare.join();
    double wall = Now() - startAt, cpu = CpuSeconds() - cpu0 - bareCpu;
    std::vector<double> gaps;
    for (size_t i = 1; i < stepAt.size(); i++)
        gaps.push_back((stepAt[i] - stepAt[i - 1]) * 1000);
    double mean = 0, worst = 0;
    for (double g : gaps) {
        mean += g;
        worst = std::max(worst, std::fabs(g - 100));
    }
    mean = gaps.empty() ? 0 : mean / gaps.size();
    fprintf(stderr, "start-up: phone state %s after %.1f s%s\n", GetPhStateName(GetPhoneState()), warmUp,
            warmUp >= maxWarmUpSeconds ? " (still changing)" : "");
    fprintf(stderr, "phonecore main loop over %.1f s: %.2f%% of a core\n", wall, 100 * cpu / wall);
    fprintf(stderr, "bare 10 ms loop in the same window: %.2f%% of a core (phonecore %.1fx)\n", 100 * bareCpu / wall,
            bareCpu > 0 ? cpu / bareCpu : 0.0);
    fprintf(stderr, "timer steps: %zu (expected %.0f), mean %.2f ms, worst deviation %.2f ms from 100 ms\n",
            stepAt.size(), wall * 10, mean, worst);
    board.stop();
    return 0;
}
