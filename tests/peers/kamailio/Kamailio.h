// Starts kamailio on 127.0.0.1 with the tests' registrar configuration, on
// a free port, its run folder and control socket inside a test's folder;
// stops it by its pid.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace peers {

// Reserves port among the tests' port pickers (this one and the PBX
// stand-in's): an abstract socket named after the port, held while its
// descriptor is open, so at the latest until the process ends. -1 when
// another process holds it.
inline int ReservePort(uint16_t port) {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    const int n = snprintf(un.sun_path + 1, sizeof un.sun_path - 1, "phone-test-port-%u", port);
    if (bind(fd, (sockaddr *)&un, (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n)) == 0) return fd;
    close(fd);
    return -1;
}

// The first port of the kernel's range for connect() and bind(0).
inline unsigned EphemeralPortLow() {
    unsigned low = 32768;
    if (FILE *f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (fscanf(f, "%u", &low) != 1) low = 32768;
        fclose(f);
    }
    return low;
}

// A port of 127.0.0.1 free for both UDP and TCP a moment ago, and reserved
// against the other pickers until this process ends. It lies below the
// kernel's range of ports for connect() and bind(0), so no other program's
// outgoing connection takes it before its user binds it. A port is reserved
// before it is tried: a try binds it for a moment, and another picker's
// user binding it then would fail.
inline uint16_t FreeUdpTcpPort() {
    const unsigned low = EphemeralPortLow(), first = 20000, count = low > first + 1000 ? low - first : 0;
    static unsigned seed = (unsigned)getpid() * 2654435761u ^ (unsigned)time(nullptr);
    for (int tries = 0; tries < 200; tries++) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Past 100 tries, or with no room below the range, the kernel picks.
        const uint16_t want = count && tries < 100 ? (uint16_t)(first + rand_r(&seed) % count) : 0;
        int held = want ? ReservePort(want) : -1;
        if (want && held < 0) continue;
        sa.sin_port = htons(want);
        int u = socket(AF_INET, SOCK_DGRAM, 0);
        bool ok = bind(u, (sockaddr *)&sa, sizeof sa) == 0;
        socklen_t len = sizeof sa;
        getsockname(u, (sockaddr *)&sa, &len);
        int t = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(t, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ok = ok && bind(t, (sockaddr *)&sa, sizeof sa) == 0;
        close(t);
        close(u);
        if (ok && held < 0) held = ReservePort(ntohs(sa.sin_port));
        if (ok && held >= 0) return ntohs(sa.sin_port);
        if (held >= 0) close(held);
    }
    return 0;
}

// The first of n ports in a row, each free for UDP a moment ago and reserved
// like FreeUdpTcpPort's (sipp's -mp port takes its next ones too: RTCP and
// video).
inline uint16_t FreeUdpPortRun(unsigned n) {
    for (int tries = 0; tries < 50; tries++) {
        const uint16_t first = FreeUdpTcpPort();
        if (!first || first + n > 65536u) return 0;
        std::vector<int> held;
        bool ok = true;
        for (unsigned k = 1; ok && k < n; k++) {
            const int fd = ReservePort((uint16_t)(first + k));
            if (fd < 0) {
                ok = false;
                break;
            }
            held.push_back(fd);
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sa.sin_port = htons((uint16_t)(first + k));
            const int u = socket(AF_INET, SOCK_DGRAM, 0);
            ok = bind(u, (sockaddr *)&sa, sizeof sa) == 0;
            close(u);
        }
        // (the reservations of a run that holds stay until the process ends)
        if (ok) return first;
        for (int fd : held) close(fd);
    }
    return 0;
}

// tshark's options that decode the pickers' ports (and the kernel's, their
// fallback) as SIP over UDP and TCP, for a capture of SIP only: tshark gives
// some of those ports to other protocols (27960 to a game) and would hide
// the SIP sent from or to them.
inline std::string TsharkSipPorts() { return " -d udp.port==20000-65535,sip -d tcp.port==20000-65535,sip "; }

// True when a UDP socket is bound to port on 127.0.0.1 or on every
// address, by the kernel's socket tables: a probe bind would hold the port
// for a moment, and its owner's own bind could fail then.
inline bool UdpBound(uint16_t port) {
    for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream f(table);
        std::string line, slot, local;
        std::getline(f, line);
        while (std::getline(f, line)) {
            std::istringstream ss(line);
            ss >> slot >> local;
            const size_t colon = local.find(':');
            if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port) continue;
            const std::string addr = local.substr(0, colon);
            // Addresses as the kernel holds them, in network order.
            if (addr.find_first_not_of('0') == std::string::npos) return true;
            if (addr.size() == 8 && std::stoul(addr, nullptr, 16) == htonl(INADDR_LOOPBACK)) return true;
        }
    }
    return false;
}

// True once something listens on 127.0.0.1:port (TCP accepts; the UDP port
// is bound). False when the program of pid (if given) exits first, or after
// 60 s: a loaded machine may take seconds to start one.
inline bool WaitListening(uint16_t port, bool tcp, pid_t pid = 0) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    for (int i = 0; i < 6000; i++) {
        bool up;
        if (tcp) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            up = connect(fd, (sockaddr *)&sa, sizeof(sa)) == 0;
            close(fd);
        } else {
            up = UdpBound(port);
        }
        if (up) return true;
        // Exited: left for its owner to reap.
        siginfo_t info{};
        if (pid > 0 && waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return false;
        usleep(10000);
    }
    return false;
}

// Runs a program; its standard output (and error) as text, exit status in *status.
inline std::string RunCapture(const std::vector<std::string> &args, int *status = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// Starts a program in its own process group, output to dir/<name>.out.
inline pid_t Spawn(const std::vector<std::string> &args, const std::string &dir, const std::string &name) {
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int fd = open((dir + "/" + name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Stops a process group started by Spawn: TERM, then KILL after seconds; what
// is left of the group once its first process ended is killed too. A pid
// no longer this process's child (reaped already) is left alone: its
// number may name another's process by now.
inline void Stop(pid_t pid, int seconds = 2) {
    // 1 while it runs, 0 once it ended (not yet reaped: its pid still names
    // the group), -1 when it is no child of this process (any more).
    const auto state = [pid] {
        siginfo_t info{};
        if (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return -1;
        return info.si_pid == pid ? 0 : 1;
    };
    if (pid <= 0 || state() < 0) return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < seconds * 100 && state() > 0; i++) usleep(10000);
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class Kamailio {
public:
    struct Options {
        bool tcp = false;
        unsigned maxExpires = 3600;
        unsigned minExpires = 0;
        std::string password = "secret";
        bool qop = true;
        std::vector<std::string> defines;  // further -A defines
        // TLS (with TCP) on tlsPort() with this server key and certificate (PEM files).
        std::string tlsKey, tlsCert;
        // Picks each port kamailio is to listen on.
        std::function<uint16_t()> freePort = FreeUdpTcpPort;
    };

    // Starts kamailio with its files in runDir (which must exist), on ports
    // free a moment ago. A port taken in between makes it exit at its bind;
    // it starts again on others.
    Kamailio(const std::string &runDir, const Options &o) : dir_(runDir) {
        ctl_ = "unix:" + dir_ + "/kamailio.ctl";
        for (int tries = 0; tries < 5 && !ok_; tries++) {
            if (!Start(o) && (pid_ > 0 || Log().find("Address already in use") == std::string::npos)) break;
        }
    }

    ~Kamailio() { Stop(pid_); }

    Kamailio(const Kamailio &) = delete;
    Kamailio &operator=(const Kamailio &) = delete;

    bool ok() const { return ok_; }
    uint16_t port() const { return port_; }
    uint16_t tlsPort() const { return tlsPort_; }
    // A kamcmd command's output ("ul.dump").
    std::string Rpc(const std::string &cmd) const { return RunCapture({"/usr/sbin/kamcmd", "-s", ctl_, cmd}); }
    std::string Log() const {
        std::ifstream f(dir_ + "/kamailio.out");
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

private:
    // One start; true once the control socket answers. pid_ is -1 when
    // kamailio exited (reaped) before.
    bool Start(const Options &o) {
        const char *src = getenv("PHONE_SOURCE_DIR");
        std::string cfg = std::string(src ? src : ".") + "/tests/peers/kamailio/registrar.cfg";
        port_ = o.freePort();
        std::vector<std::string> args = {"/usr/sbin/kamailio", "-f", cfg, "-DD", "-E", "-m", "32", "-M", "8",
                                         "-P", dir_ + "/kamailio.pid", "-Y", dir_, "-w", dir_,
                                         "-A", "SIP_PORT=" + std::to_string(port_),
                                         "-A", "MAX_EXPIRES=" + std::to_string(o.maxExpires),
                                         "-A", "MIN_EXPIRES=" + std::to_string(o.minExpires),
                                         "-A", "AUTH_PASSWORD=\"" + o.password + "\"",
                                         "-A", "CTL_SOCKET=\"" + ctl_ + "\""};
        if (o.tcp || !o.tlsCert.empty()) args.insert(args.end(), {"-A", "WITH_TCP"});
        if (!o.tlsCert.empty()) {
            tlsPort_ = o.freePort();
            std::ofstream cfg(dir_ + "/tls.cfg");
            cfg << "[server:default]\nmethod = TLSv1.2+\nverify_certificate = no\nrequire_certificate = no\n"
                << "private_key = " << o.tlsKey << "\ncertificate = " << o.tlsCert << "\n"
                << "[client:default]\nverify_certificate = no\nrequire_certificate = no\n";
            args.insert(args.end(), {"-A", "WITH_TLS", "-A", "TLS_PORT=" + std::to_string(tlsPort_), "-A",
                                     "TLS_CFG=\"" + dir_ + "/tls.cfg\""});
        }
        if (!o.qop) args.insert(args.end(), {"-A", "NO_QOP"});
        for (auto &d : o.defines) args.insert(args.end(), {"-A", d});
        pid_ = Spawn(args, dir_, "kamailio");
        // Up once the control socket answers.
        for (int i = 0; i < 300 && pid_ > 0; i++) {
            int st = -1;
            RunCapture({"/usr/sbin/kamcmd", "-s", ctl_, "core.version"}, &st);
            if (st == 0) {
                ok_ = true;
                return true;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            usleep(20000);
        }
        return false;
    }

    std::string dir_, ctl_;
    uint16_t port_ = 0, tlsPort_ = 0;
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace peers
