// Voice path figures on a real-time simboard: the period jitter of the
// media library's 10 ms task (paced as phonecore's main loop paces it) and
// the CPU that phonecore's task and simboard use with no, one and two
// calls. The far ends echo every datagram back, so each call carries RTP
// both ways. Usage: voice_bench [seconds per phase]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "medialib/MediaLib.h"
#include "simboard/Process.h"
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

void Call(FarEnds &far)
{
    uint16_t local = 0, remote = 0;
    int l = Bound(local);
    close(l);
    far.fds.push_back(Bound(remote));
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
}

// Runs the task for `secs`, paced to 10 ms boundaries; prints the period
// jitter and CPU.
void Phase(const char *name, double secs, pid_t board, std::atomic<unsigned> &echoed)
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
    printf("%-8s task period jitter p50 %.3f ms p99 %.3f ms; CPU phonecore task %.2f%% simboard %.2f%% total "
           "%.2f%%; %.0f packets/s echoed\n",
           name, pct(0.50), pct(0.99), task, sim, task + sim, (echoed - echoed0) / wall);
    fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    double secs = argc > 1 ? atof(argv[1]) : 5;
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
        Call(far);
        far.start();
        Phase("1 call", secs, board.pid(), far.echoed);
        far.stop = true;
        far.t.join();
        far.stop = false;
        Call(far);
        far.start();
        Phase("2 calls", secs, board.pid(), far.echoed);
        rc = 0;
    } else {
        fprintf(stderr, "voice_bench: DSP did not start\n");
    }
    board.stop();
    system((std::string("rm -rf ") + dir).c_str());
    return rc;
}
