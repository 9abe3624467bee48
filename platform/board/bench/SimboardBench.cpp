// Figures of the board simulator: virtual-clock ticks per second in
// real-time mode, and device polls per second through devio (most answered
// from the status page; the ones that crossed the socket counted apart),
// and what simboard costs while its client is idle: wake-ups per second and
// run time per wake-up (the scheduler's, all threads).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "devio/DevIo.h"
#include "devio/DevWire.h"
#include "simboard/Process.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Run time (ns) and times scheduled of all of a process's threads.
void RunTime(pid_t pid, unsigned long long &ns, unsigned long long &runs)
{
    ns = runs = 0;
    std::error_code ec;
    for (const auto &t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        unsigned long long a = 0, b = 0, c = 0;
        FILE *f = fopen((t.path() / "schedstat").c_str(), "r");
        if (f && fscanf(f, "%llu %llu %llu", &a, &b, &c) == 3) {
            ns += a;
            runs += c;
        }
        if (f)
            fclose(f);
    }
}

unsigned long Jiffies(simhw::SimboardProcess &b)
{
    std::string a = b.command("jiffies");
    return a.rfind("ok ", 0) == 0 ? strtoul(a.c_str() + 3, nullptr, 10) : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    double window = argc > 1 ? atof(argv[1]) : 2.0;
    char tmpl[] = "/tmp/simboard-bench.XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    setenv("PHONE_ROOT", tmpl, 1);
    int rc = 0;
    {
        simhw::SimboardProcess board;
        if (!board.start({})) {
            fprintf(stderr, "simboard did not start\n");
            return 1;
        }
        unsigned long j0 = Jiffies(board);
        auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(window));
        unsigned long j1 = Jiffies(board);
        printf("ticks per second (real-time mode, target 200): %.1f\n", (double)(j1 - j0) / Seconds(t0));

        int fd = DevOpen("/dev/tickdev", O_RDONLY);
        const char *what = "poll /dev/tickdev";
        if (fd < 0) {
            fd = DevOpen("/dev/keypad/0", O_RDONLY | O_NONBLOCK);
            what = "poll /dev/keypad/0";
        }
        if (fd < 0) {
            fprintf(stderr, "no device to call\n");
            rc = 1;
        } else {
            unsigned long calls = 0, ticks = 0, wire0 = DevWireCalls();
            auto t1 = std::chrono::steady_clock::now();
            while (Seconds(t1) < window) {
                struct pollfd p = { fd, POLLIN | POLLPRI | POLLOUT, 0 };
                if (DevPoll(&p, 1, 0) > 0 && (p.revents & POLLIN))
                    ticks++;
                calls++;
            }
            double s = Seconds(t1);
            printf("device polls per second (%s): %.0f, of them crossing the socket: %.0f\n", what,
                   (double)calls / s, (double)(DevWireCalls() - wire0) / s);
            printf("ticks seen by the polling loop per second: %.1f\n", (double)ticks / s);

            // Idle: the client keeps its watch and polls no more.
            unsigned long long ns0, runs0, ns1, runs1;
            RunTime(board.pid(), ns0, runs0);
            auto t2 = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(window));
            RunTime(board.pid(), ns1, runs1);
            s = Seconds(t2);
            unsigned long long runs = runs1 - runs0;
            printf("idle simboard: wake-ups per second %.1f, run time per wake-up %.1f us, CPU %.3f%%\n",
                   (double)runs / s, runs ? (double)(ns1 - ns0) / 1e3 / (double)runs : 0.0,
                   (double)(ns1 - ns0) / 1e7 / s);
            DevClose(fd);
        }
        board.stop();
    }
    std::filesystem::remove_all(tmpl);
    return rc;
}
