// Power-on to trunk Active: builds the SIP stack, stages the trunk the way
// the daemon does and polls until the registrar accepted it. Prints one
// time per run in milliseconds, then the median and the worst.
// Usage: siplib_register_bench <registrar port> <runs> [user] [password]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "siplib/SipLib.h"

namespace {

// Drops the library's log lines, so that printing them does not count in the measured time.
int Quiet(const char *) { return 0; }

// The address is zeroed, so it asks for port 0: bind lets the kernel choose an unused port and
// getsockname reads back which one it took.
uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr *)&sa, sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(fd, (sockaddr *)&sa, &len);
    close(fd);
    return ntohs(sa.sin_port);
}

// The monotonic clock is not moved when the system time is set, so the difference of two readings
// is a true duration. 12 s and 345600000 ns give 12345.6.
double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <registrar port> <runs> [user] [password]\n", argv[0]);
        return 2;
    }
    uint16_t port = static_cast<uint16_t>(atoi(argv[1]));
    int runs = atoi(argv[2]);
    const char *user = argc > 3 ? argv[3] : "100";
    const char *password = argc > 4 ? argv[4] : "secret";
    std::vector<double> times;
    for (int r = 0; r < runs; r++) {
        // Taken before SIPLib_Init, so building the stack and staging the trunk are part of the
        // measured time.
        double start = NowMs();
        SIPLib_Init();
        SipDebugHandler_t h = {Quiet};
        SIPLIb_SetDebugCallback(&h);
        SIPLib_SetSysIP("127.0.0.1", "255.0.0.0");
        SIPLib_SetListenPort(FreePort(), FreePort());
        SIPLib_PowerOnConstructStack();
        SIPLib_SetTrunkRegistrar(0, user, "127.0.0.1", port);
        SIPLib_SetTrunkTimer(0, 3600, 10);
        SIPLib_SetTrunkP2PFlag(0, 0);
        SIPLib_SetTrunkAuth(0, user, password);
        SIPLib_SetTrunkTransport(0, 0);
        SIPLib_SetOtherHeader(0, "X-Phone-MAC", "00-11-22-33-44-55");
        SIPLib_SetTrunkEnableFlag(0, 1);
        SIPLib_ProcTrunkParaChange(0);
        bool active = false;
        // Up to 5000 passes with a sleep of at least 1 ms after each failed one, so a run gives up
        // after 5 s or more. The pass that finds the trunk active does not sleep.
        for (int i = 0; i < 5000 && !active; i++) {
            SIPLib_ProcFreeRunningTask();
            active = SIPLib_IsTrunkActive(0, nullptr) == 1;
            if (!active) usleep(1000);
        }
        double ms = NowMs() - start;
        if (!active) {
            fprintf(stderr, "run %d: not registered after %.0f ms\n", r + 1, ms);
            return 1;
        }
        times.push_back(ms);
        printf("run %2d: %.2f ms\n", r + 1, ms);
        // The time is already stored, so the teardown is not measured. The 200 passes keep the
        // library running for at least 200 ms after the disable, before the trunk is terminated
        // and the next run starts.
        SIPLib_SetTrunkEnableFlag(0, 0);
        SIPLib_ProcTrunkParaChange(0);
        for (int i = 0; i < 200; i++) {
            SIPLib_ProcFreeRunningTask();
            usleep(1000);
        }
        SIPLib_ProcTerminateSipTrunk(0);
    }
    std::sort(times.begin(), times.end());
    // The times are in ascending order here, so the last is the worst. With 4 runs index 2 is
    // taken, the upper of the two middle values.
    printf("phonecore SIP library, power-on to trunk Active: median %.2f ms, worst %.2f ms (%d runs)\n",
           times[times.size() / 2], times.back(), runs);
    return 0;
}
