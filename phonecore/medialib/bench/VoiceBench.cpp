// Voice path figures on a real-time simboard: the period jitter of the
// media library's 10 ms task (paced as phonecore's main loop paces it) and
// the CPU that phonecore's task and simboard use with no, one and two
// calls. The far ends echo every datagram back, so each call carries RTP
// both ways. Then a call whose far end talks (a tone, 20 ms packets on the
// wall clock) on an idle and on a loaded host: how long the earpiece stays
// silent after the far end's first packet, and the silences over 10 ms in
// the earpiece after that.
// Usage: voice_bench [seconds per phase] [seconds of the talking call]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "medialib/MediaLib.h"
#include "simboard/Process.h"
#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"

namespace {

double Now(clockid_t c)
{
    timespec t;
    clock_gettime(c, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// CPU seconds a process used so far (user + system).
double ProcessCpu(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t at = s.rfind(')');
    if (at == std::string::npos)
        return 0;
    std::vector<std::string> v;
    std::string w;
    for (char c : s.substr(at + 2)) {
        if (c == ' ') {
            v.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (v.size() < 13)
        return 0;
    return (atof(v[11].c_str()) + atof(v[12].c_str())) / (double)sysconf(_SC_CLK_TCK);
}

int Bound(uint16_t &port)
{
    for (;;) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, (sockaddr *)&a, sizeof a);
        socklen_t l = sizeof a;
        getsockname(s, (sockaddr *)&a, &l);
        uint16_t p = ntohs(a.sin_port);
        if (p % 2 == 0 && p < 65000) {
            port = p;
            return s;
        }
        close(s);
    }
}

struct FarEnds {
    std::vector<int> fds;
    std::atomic<bool> stop{ false };
    std::atomic<unsigned> echoed{ 0 };
    std::thread t;
    void start()
    {
        t = std::thread([this] {
            uint8_t buf[2048];
            while (!stop) {
                std::vector<pollfd> p;
                for (int fd : fds)
                    p.push_back({ fd, POLLIN, 0 });
                if (poll(p.data(), p.size(), 50) <= 0)
                    continue;
                for (auto &e : p) {
                    if (!(e.revents & POLLIN))
                        continue;
                    sockaddr_in from{};
                    socklen_t l = sizeof from;
                    ssize_t n = recvfrom(e.fd, buf, sizeof buf, 0, (sockaddr *)&from, &l);
                    if (n > 0 && sendto(e.fd, buf, (size_t)n, 0, (sockaddr *)&from, l) == n)
                        echoed++;
                }
            }
        });
    }
    ~FarEnds()
    {
        stop = true;
        if (t.joinable())
            t.join();
    }
};

// The earpiece file's sample that plays now: its length, plus the time
// since the DSP last wrote it.
long EarpieceNow(const std::string &earpiece)
{
    struct stat st;
    if (stat(earpiece.c_str(), &st) != 0 || st.st_size <= 44)
        return 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    double since = (now.tv_sec - st.st_mtim.tv_sec) + (now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
    return (long)(st.st_size - 44) / 2 + (long)(std::max(0.0, std::min(since, 0.1)) * 8000);
}

// A far end that talks: a 700 Hz tone in A-law packets of 20 ms sent on
// the wall clock; what the phone sends is read and dropped. At its first
// packet it notes how many samples the earpiece file held.
struct Talker {
    int fd = -1;
    uint16_t localPort = 0;
    std::string earpiece;
    std::atomic<bool> stop{ false };
    std::atomic<long> firstAt{ -1 };
    std::thread t;
    void start()
    {
        t = std::thread([this] {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(localPort);
            uint16_t seq = 1;
            uint32_t ts = 0;
            double phase = 0;
            timespec next;
            clock_gettime(CLOCK_MONOTONIC, &next);
            uint8_t buf[2048];
            while (!stop) {
                uint8_t p[12 + 160] = { 0x80, 8 };
                p[2] = (uint8_t)(seq >> 8);
                p[3] = (uint8_t)seq;
                for (int i = 0; i < 4; i++)
                    p[4 + i] = (uint8_t)(ts >> (24 - 8 * i));
                p[8] = 0x7a;
                p[11] = 0x1c;
                for (int i = 0; i < 160; i++) {
                    p[12 + i] = simdsp::AlawEncode((int16_t)(10000 * std::sin(phase)));
                    phase += 2 * M_PI * 700 / 8000;
                }
                if (firstAt < 0)
                    firstAt = EarpieceNow(earpiece);
                sendto(fd, p, sizeof p, 0, (sockaddr *)&to, sizeof to);
                seq++;
                ts += 160;
                while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
                }
                next.tv_nsec += 20000000L;
                if (next.tv_nsec >= 1000000000L) {
                    next.tv_nsec -= 1000000000L;
                    next.tv_sec++;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            }
        });
    }
    ~Talker()
    {
        stop = true;
        if (t.joinable())
            t.join();
        if (fd >= 0)
            close(fd);
    }
};

uint8_t Call(int &farFd, uint16_t *localOut = nullptr)
{
    uint16_t local = 0, remote = 0;
    int l = Bound(local);
    close(l);
    farFd = Bound(remote);
    if (localOut)
        *localOut = local;
    Media_OpenLocalPort(local, (uint16_t)(local + 1));
    uint8_t sid = MEDIA_INVALID_SESSION;
    Media_AllocateSession(&sid);
    Media_AllocateChannel(sid);
    MediaRtpInfo_t r;
    memset(&r, 0, sizeof r);
    r.coder = MEDIA_CODER_ALAW;
    r.localCoderPayloadNum = r.remoteCoderPayloadNum = 8;
    r.dtmfType = MEDIA_DTMF_RFC2833;
    r.dtmfPayloadNum = 101;
    r.connMode = MEDIA_CONN_SEND_RECV;
    r.localRtpPort = local;
    r.localRtcpPort = (uint16_t)(local + 1);
    r.remoteRtpPort = remote;
    r.remoteRtcpPort = (uint16_t)(remote + 1);
    strcpy(r.localRtpIp, "127.0.0.1");
    strcpy(r.localRtcpIp, "127.0.0.1");
    strcpy(r.remoteRtpIp, "127.0.0.1");
    strcpy(r.remoteRtcpIp, "127.0.0.1");
    if (!Media_ConnectRtp(sid, &r))
        fprintf(stderr, "voice_bench: call not connected\n");
    return sid;
}

void HangUp(uint8_t sid)
{
    Media_DisconnectRtp(sid);
    Media_FreeChannel(sid);
    Media_FreeSession(sid);
}

// Busy processes, one per CPU, until stopped.
struct Load {
    std::vector<pid_t> pids;
    void start()
    {
        long n = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < n; i++) {
            pid_t p = fork();
            if (p == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile unsigned long x = 0;
                for (;;)
                    x = x + 1;
            }
            if (p > 0)
                pids.push_back(p);
        }
    }
    ~Load()
    {
        for (pid_t p : pids) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
    }
};

// Runs the task for `secs`, paced to 10 ms boundaries; prints the period
// jitter and CPU.
void Phase(const char *name, double secs, pid_t board, const std::atomic<unsigned> &echoed)
{
    unsigned echoed0 = echoed;
    std::vector<double> periods;
    double cpu0 = Now(CLOCK_THREAD_CPUTIME_ID), board0 = ProcessCpu(board), wall0 = Now(CLOCK_MONOTONIC);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    double last = 0;
    while (Now(CLOCK_MONOTONIC) - wall0 < secs) {
        double t = Now(CLOCK_MONOTONIC);
        if (last > 0)
            periods.push_back((t - last) * 1000);
        last = t;
        Media_Proc10msTask();
        next.tv_nsec += 10000000L;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec++;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    double wall = Now(CLOCK_MONOTONIC) - wall0;
    double task = (Now(CLOCK_THREAD_CPUTIME_ID) - cpu0) / wall * 100;
    double sim = (ProcessCpu(board) - board0) / wall * 100;
    std::vector<double> dev;
    for (double p : periods)
        dev.push_back(std::abs(p - 10.0));
    std::sort(dev.begin(), dev.end());
    auto pct = [&](double q) { return dev.empty() ? 0 : dev[std::min(dev.size() - 1, (size_t)(q * dev.size()))]; };
    printf("%-12s task period jitter p50 %.3f ms p99 %.3f ms max %.1f ms; CPU phonecore task %.2f%% simboard %.2f%% total "
           "%.2f%%; %.0f packets/s echoed\n",
           name, pct(0.50), pct(0.99), dev.empty() ? 0 : dev.back(), task, sim, task + sim, (echoed - echoed0) / wall);
    fflush(stdout);
}

// The earpiece from sample `from` on (the far end's first packet) to `to`:
// the silence before the far end is heard, then the silences over 10 ms.
void Silences(const char *name, const std::string &earpiece, long from, long to)
{
    std::vector<int16_t> s;
    if (from < 0 || !simdsp::ReadWav(earpiece, s)) {
        printf("%-12s no earpiece audio\n", name);
        return;
    }
    to = std::min<long>(to, (long)s.size());
    const int quiet = 100;
    long heard = from;
    while (heard < to && std::abs(s[heard]) < quiet)
        heard++;
    unsigned gaps = 0;
    long longest = 0;
    for (long i = heard; i < to;) {
        long run = 0;
        while (i + run < to && std::abs(s[i + run]) < quiet)
            run++;
        if (run > 80)
            gaps++;
        longest = std::max(longest, run);
        i += run ? run : 1;
    }
    printf("%-12s start: earpiece silent %.1f ms after the far end's first packet (playout depth %d ms); "
           "then %u silences over 10 ms in %.1f s, longest %.1f ms\n",
           name, (heard - from) / 8.0, simdsp::firmware::kPlayoutDepthMs, gaps, (to - heard) / 8000.0, longest / 8.0);
    fflush(stdout);
}

// A call whose far end talks for `secs`, on a host loaded or not.
void TalkingCall(const char *name, double secs, pid_t board, const std::string &earpiece, bool loaded)
{
    Talker talker;
    talker.earpiece = earpiece;
    uint8_t sid = Call(talker.fd, &talker.localPort);
    Load load;
    if (loaded)
        load.start();
    talker.start();
    std::atomic<unsigned> none{ 0 };
    Phase(name, secs, board, none);
    talker.stop = true;
    talker.t.join();
    struct stat st;
    long end = stat(earpiece.c_str(), &st) == 0 ? (long)(st.st_size - 44) / 2 : 0;
    HangUp(sid);
    Silences(name, earpiece, talker.firstAt, end - 800);  // the last 100 ms may miss the last packets
}

}  // namespace

int main(int argc, char **argv)
{
    double secs = argc > 1 ? atof(argv[1]) : 5;
    double talk = argc > 2 ? atof(argv[2]) : 30;
    char dir[] = "/tmp/voice_bench.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    setenv("PHONE_ROOT", dir, 1);
    std::string vopp = std::string(dir) + "/kolven/vopp";
    system(("mkdir -p " + vopp).c_str());
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    std::ofstream(vopp + "/494E003ce4.680.00", std::ios::binary).write((const char *)image.data(), image.size());
    simhw::SimboardProcess board;
    if (!board.start({})) {
        fprintf(stderr, "voice_bench: simboard did not start\n");
        return 1;
    }
    int rc = 1;
    if (Media_Init(nullptr) && Media_DownloadDsp()) {
        Media_SetCptType(0);
        Media_SetIntefaceIp("127.0.0.1");
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        usleep(600000);
        FarEnds far;
        Phase("idle", secs, board.pid(), far.echoed);
        far.fds.push_back(-1);
        uint8_t first = Call(far.fds.back());
        far.start();
        Phase("1 call", secs, board.pid(), far.echoed);
        far.stop = true;
        far.t.join();
        far.stop = false;
        far.fds.push_back(-1);
        uint8_t second = Call(far.fds.back());
        far.start();
        Phase("2 calls", secs, board.pid(), far.echoed);
        far.stop = true;
        far.t.join();
        HangUp(first);
        HangUp(second);
        const std::string earpiece = std::string(dir) + "/.standin/audio/earpiece.wav";
        TalkingCall("talk idle", talk, board.pid(), earpiece, false);
        TalkingCall("talk loaded", talk, board.pid(), earpiece, true);
        rc = 0;
    } else {
        fprintf(stderr, "voice_bench: DSP did not start\n");
    }
    board.stop();
    system((std::string("rm -rf ") + dir).c_str());
    return rc;
}
