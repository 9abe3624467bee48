// simboard: the board simulator. Loads the board's modules on the kernel
// layer, simulates the hardware and serves device calls and the control
// socket under PHONE_ROOT.
//
//   simboard [--stepped] [--ready-fd n] [--modules a,b,...] [--no-modules]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Server.h"
#include "BoardGlue.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"
#include "simkernel/Kernel.h"

namespace {

// Null before the log is opened, if opening fails and after it closes; KernelLine drops its lines
// then.
FILE *kernelLog;
// Set in the signal handler and watched by Server::run, hence the type: a handler may write it at
// any moment.
volatile sig_atomic_t stopRequested;

void KernelLine(int level, const char *line)
{
    if (kernelLog) {
        fprintf(kernelLog, "<%d>%s\n", level, line);
        // Flushed line by line, so a crash does not take the last messages with it.
        fflush(kernelLog);
    }
}

void OnSignal(int) { stopRequested = 1; }

}  // namespace

namespace simhw {

// A partition's place in the table is its mtd number. boot has 8 blocks of 0x20000 bytes, so its
// line reads mtd0: 00100000 00020000 "boot". Files that already have the right size are left
// untouched, so flash contents last from one run to the next.
void MakeFlash()
{
    struct Part {
        const char *name;
        unsigned blocks;
        bool erased;
    };
    // 128 KiB erase blocks; the environment partition starts erased.
    static const Part parts[] = {
        { "boot", 8, false }, { "kernel", 32, false }, { "rootfs", 256, false },
        { "env", 4, true },   { "config", 64, false }, { "appl", 160, false },
    };
    const unsigned kBlock = 128 * 1024;
    SysMakeDirs("/dev");
    std::ostringstream table;
    table << "dev:    size   erasesize  name\n";
    for (unsigned i = 0; i < sizeof parts / sizeof parts[0]; i++) {
        std::string sys = "/dev/mtd" + std::to_string(i);
        std::string path = SysPath(sys);
        off_t size = (off_t)parts[i].blocks * kBlock;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A partition that cannot be opened is missing from the table; the others keep their
        // numbers.
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_size != size) {
            // Growing the file fills it with zeros, whereas erased flash reads as 0xff, so an
            // erased partition is written over in full, from offset 0.
            if (ftruncate(fd, size) == 0 && parts[i].erased) {
                std::string ff(kBlock, '\xff');
                for (unsigned b = 0; b < parts[i].blocks; b++)
                    if (write(fd, ff.data(), ff.size()) != (ssize_t)ff.size())
                        break;
            }
        }
        close(fd);
        char line[96];
        snprintf(line, sizeof line, "mtd%u: %08lx %08x \"%s\"\n", i, (unsigned long)size, kBlock, parts[i].name);
        table << line;
    }
    BoardProcText("mtd", table.str().c_str());
}

// Takes the compiler's __DATE__ and __TIME__ formats and reads them as UTC. The text ends with a
// newline, as a /proc file does.
std::string KernelVersionText(const char *date, const char *clock)
{
    char mon[4] = {};
    int day = 0, year = 0, h = 0, m = 0, sec = 0;
    sscanf(date, "%3s %d %d", mon, &day, &year);
    sscanf(clock, "%d:%d:%d", &h, &m, &sec);
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char *at = strstr(months, mon);
    struct tm t = {};
    t.tm_year = year - 1900;
    // Each name takes three letters, so "Mar" is found at offset 6 and gives month 2, counted from
    // 0. An unknown name falls back to January.
    t.tm_mon = at ? (int)(at - months) / 3 : 0;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = sec;
    // The trip through timegm and back works out the weekday, which the input lacks and %a needs.
    time_t when = timegm(&t);
    gmtime_r(&when, &t);
    // As the board's kernel build writes it: date's format, one-digit days
    // padded with a blank.
    char text[64];
    strftime(text, sizeof text, "#1 %a %b %e %H:%M:%S UTC %Y\n", &t);
    return text;
}

void MakeKernelVersion()
{
    BoardProcText("sys/kernel/version", KernelVersionText(__DATE__, __TIME__).c_str());
}

}  // namespace simhw

// Exits with 2 for bad arguments, 1 when the sockets cannot be set up and 0 after an ordered stop.
// The log hook is set before the board exists, so lines from loading modules are caught too.
int main(int argc, char **argv)
{
    bool stepped = false, modules = true;
    int readyFd = -1;
    std::string only;
    // An option that lacks its value matches no branch and ends in the usage text, as an unknown
    // one does.
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--stepped"))
            stepped = true;
        else if (!strcmp(argv[i], "--no-modules"))
            modules = false;
        else if (!strcmp(argv[i], "--ready-fd") && i + 1 < argc)
            readyFd = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--modules") && i + 1 < argc)
            only = argv[++i];
        else {
            fprintf(stderr, "usage: simboard [--stepped] [--ready-fd n] [--modules a,b,...] [--no-modules]\n");
            return 2;
        }
    }
    // Writing to a client that has gone then fails with EPIPE instead of ending the simulator.
    signal(SIGPIPE, SIG_IGN);
    // A crash leaves its core where the host's core pattern puts it, as
    // far as the host's hard limit lets.
    struct rlimit core = {};
    if (getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur != core.rlim_max) {
        core.rlim_cur = core.rlim_max;
        setrlimit(RLIMIT_CORE, &core);
    }

    SysMakeDirs("/tmp/simboard");
    kernelLog = fopen(SysPath("/tmp/simboard/kernel.log").c_str(), "a");
    KernelSetLogHook(KernelLine);

    // The board goes (its modules unload and log) before the log closes.
    {
        simhw::Board board;
        simhw::MakeFlash();
        simhw::MakeKernelVersion();
        if (modules) {
            if (only.empty()) {
                board.boot();
            } else {
                // Modules load in the order given and empty names are skipped, so "a,,b" loads a
                // and then b. The nodes are made once, after the last one.
                std::istringstream list(only);
                for (std::string m; std::getline(list, m, ',');)
                    if (!m.empty())
                        board.load(m);
                board.makeNodes();
            }
        }
        // Declared after the board it refers to, so it is destroyed before it.
        simhw::Server server(board, stepped);
        if (!server.listen())
            return 1;
        FILE *pid = fopen(SysPath("/tmp/simboard/simboard.pid").c_str(), "w");
        if (pid) {
            fprintf(pid, "%d\n", (int)getpid());
            fclose(pid);
        }
        SysLog("simboard: ready (%s clock)", stepped ? "stepped" : "real-time");
        if (readyFd >= 0) {
            // Tells the starter that the sockets accept connections.
            if (write(readyFd, "r", 1) != 1)
                SysLog("simboard: cannot signal readiness");
            // Closing also gives the starter an end of file after the one byte.
            close(readyFd);
        }
        // No SA_RESTART flag, so a blocking wait can return with EINTR and the server gets to look
        // at stopRequested.
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        server.run(&stopRequested);
        unlink(SysPath("/tmp/simboard/simboard.pid").c_str());
    }
    // The hook goes first, so no kernel line can reach a closed file.
    KernelSetLogHook(nullptr);
    if (kernelLog)
        fclose(kernelLog);
    kernelLog = nullptr;
    return 0;
}
