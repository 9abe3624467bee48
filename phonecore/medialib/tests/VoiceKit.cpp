/*
 * Supports voice tests that run the media library against a simulated board and judge the sound by
 * measuring WAV files with sox. Voice's SetUp writes a firmware image, starts the board and brings
 * the library up; after that time moves only through run(), which steps the board and the
 * library's 10 ms task together. A call opens local ports, allocates a session and channel, and
 * connects RTP to a UdpPeer or another program on loopback. Library events collect in one
 * file-wide list that SetUp clears and takeEvents empties. Process runs outside programs and ends
 * them.
 */
#include "VoiceKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "simdsp/Firmware.h"

namespace voicetest {

namespace {

std::vector<MediaEvent_t> events;

// Copies the event, so the list does not depend on the library's record after the callback
// returns.
void OnEvent(MediaEvent_t *e) { events.push_back(*e); }

}  // namespace

// Returns what the command printed. The exit status is dropped, and a failed start gives an empty
// string, so callers see failure only as absent output.
std::string Shell(const std::string &cmd, bool withErrors)
{
    std::string out;
    FILE *p = popen((cmd + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

namespace {

std::string Run(const std::string &cmd) { return Shell(cmd); }

// Builds the start of a sox command with no output file; the caller appends the effect that
// measures, as in "sox 'a.wav' -n trim 1.000 1.500 stat".
std::string Trim(const std::string &wav, double start, double length)
{
    char t[96];
    snprintf(t, sizeof t, " trim %.3f %.3f", start, length);
    return "sox '" + wav + "' -n" + t;
}

}  // namespace

// Returns up to count frequencies, loudest first. sox prints a spectrum for each block of samples,
// and the values of equal frequencies are added over the whole window, so a steady tone outweighs
// a short click.
std::vector<double> Peaks(const std::string &wav, double start, double length, size_t count)
{
    std::istringstream in(Run(Trim(wav, start, length) + " stat -freq"));
    std::map<double, double> sum;
    double f, m;
    std::string line;
    while (std::getline(in, line))
        if (sscanf(line.c_str(), "%lf %lf", &f, &m) == 2 && f > 0)
            sum[f] += m;
    std::vector<std::pair<double, double>> bins(sum.begin(), sum.end());
    std::sort(bins.begin(), bins.end(), [](auto &a, auto &b) { return a.second > b.second; });
    std::vector<double> peaks;
    for (auto &b : bins) {
        if (peaks.size() >= count || b.second <= 0)
            break;
        bool near = false;
        // A strong tone spreads into its neighbouring bins. Anything within 40 Hz of a louder peak
        // belongs to it: after 440, 444 is dropped but 350 is kept.
        for (double p : peaks)
            near = near || std::fabs(p - b.first) < 40;
        if (!near)
            peaks.push_back(b.first);
    }
    return peaks;
}

double Rms(const std::string &wav, double start, double length)
{
    std::string s = Run(Trim(wav, start, length) + " stat");
    size_t at = s.find("RMS     amplitude:");
    // 18 is the length of the label searched for, so atof starts right after the colon. -1 can't
    // be a real level and marks a missing result.
    return at == std::string::npos ? -1 : atof(s.c_str() + at + 18);
}

// A missing or unreadable file gives 0, because atof of an empty string is 0.
double Seconds(const std::string &wav) { return atof(Run("soxi -D '" + wav + "'").c_str()); }

void Synth(const std::string &wav, const std::string &synth)
{
    // -D turns dither off, so the samples hold only the synthesised signal, without added noise.
    Run("sox -D -n -r 8000 -b 16 -c 1 '" + wav + "' " + synth);
}

// Accepts 8 Hz either way, ends included: 432 to 448 for 440.
bool HasPeak(const std::vector<double> &peaks, double f)
{
    for (double p : peaks)
        if (std::fabs(p - f) <= 8)
            return true;
    return false;
}

UdpPeer::UdpPeer(uint16_t port) : port_(port)
{
    // Non-blocking, so receive() can drain what is queued and return instead of waiting.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, (sockaddr *)&a, sizeof a), 0) << "port " << port;
}

UdpPeer::~UdpPeer()
{
    if (fd_ >= 0)
        close(fd_);
}

std::vector<std::vector<uint8_t>> UdpPeer::receive()
{
    std::vector<std::vector<uint8_t>> out;
    uint8_t buf[2048];
    ssize_t n;
    // Ends when the queue is empty and recv returns -1; an empty datagram also ends it. Datagrams
    // over 2048 bytes are cut to that size.
    while ((n = recv(fd_, buf, sizeof buf, 0)) > 0)
        out.emplace_back(buf, buf + n);
    return out;
}

void UdpPeer::send(uint16_t port, const std::vector<uint8_t> &data)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Goes out through the bound socket, so the receiver sees port_ as the source port.
    sendto(fd_, data.data(), data.size(), 0, (sockaddr *)&a, sizeof a);
}

void UdpPeer::writePcap(const std::string &path, const std::vector<std::vector<uint8_t>> &datagrams, uint16_t from) const
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // Written in host byte order, which the magic number tells the reader. On a little-endian host
    // 0x00040002 is laid out as major 2, minor 4.
    uint32_t global[6] = { 0xa1b2c3d4, 0x00040002, 0, 0, 65535, 101 };  // raw IP
    fwrite(global, sizeof global, 1, f);
    uint32_t usec = 0;
    for (const auto &d : datagrams) {
        // Only the payloads were kept, so a 20-byte IP header and an 8-byte UDP header are rebuilt
        // in front of each. A 172-byte RTP packet gives a total of 200.
        std::vector<uint8_t> ip(28, 0);
        size_t total = 28 + d.size();
        ip[0] = 0x45;
        ip[2] = (uint8_t)(total >> 8);
        ip[3] = (uint8_t)total;
        ip[8] = 64;
        ip[9] = 17;
        ip[12] = ip[16] = 127;
        ip[15] = ip[19] = 1;
        // The checksum bytes must still be zero while summing. For a total length of 200 the words
        // add up to 0x183DB, the carry folds in to 0x83DC, and the complement 0x7C23 is stored.
        uint32_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum += (uint32_t)(ip[i] << 8 | ip[i + 1]);
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        ip[10] = (uint8_t)(~sum >> 8);
        ip[11] = (uint8_t)~sum;
        ip[20] = (uint8_t)(from >> 8);
        ip[21] = (uint8_t)from;
        ip[22] = (uint8_t)(port_ >> 8);
        ip[23] = (uint8_t)port_;
        ip[24] = (uint8_t)((8 + d.size()) >> 8);
        // UDP checksum bytes 26 and 27 stay zero, which in IPv4 means none was computed.
        ip[25] = (uint8_t)(8 + d.size());
        ip.insert(ip.end(), d.begin(), d.end());
        // Arrival times aren't recorded, so packets are spaced an even 20 ms apart; the 50th lands
        // at exactly 1 s.
        usec += 20000;
        uint32_t rec[4] = { usec / 1000000, usec % 1000000, (uint32_t)ip.size(), (uint32_t)ip.size() };
        fwrite(rec, sizeof rec, 1, f);
        fwrite(ip.data(), 1, ip.size(), f);
    }
    fclose(f);
}

std::vector<uint8_t> RtpPacket(uint8_t pt, uint16_t seq, uint32_t ts, uint32_t ssrc, const std::vector<uint8_t> &payload,
                               bool marker)
{
    // 0x80 is RTP version 2 with no padding, extension or CSRC. The marker shares a byte with the
    // payload type, so type 8 with the marker is 0x88 and pt must stay below 128. Numbers go out
    // high byte first.
    std::vector<uint8_t> p = { 0x80, (uint8_t)((marker ? 0x80 : 0) | pt), (uint8_t)(seq >> 8), (uint8_t)seq,
                               (uint8_t)(ts >> 24), (uint8_t)(ts >> 16), (uint8_t)(ts >> 8), (uint8_t)ts,
                               (uint8_t)(ssrc >> 24), (uint8_t)(ssrc >> 16), (uint8_t)(ssrc >> 8), (uint8_t)ssrc };
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

void Voice::SetUp()
{
    events.clear();
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    // The image must be in place before Media_DownloadDsp below.
    root.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
    ASSERT_TRUE(board.start());
    MediaHandler_t h{};
    h.mediaEventFn = OnEvent;
    ASSERT_EQ(Media_Init(&h), 1);
    ASSERT_EQ(Media_DownloadDsp(), 1);
    Media_SetCptType((CptType_e)0);
    Media_SetIntefaceIp("127.0.0.1");
    run(20);
}

void Voice::TearDown()
{
    peer.reset();
    board.stop();
}

uint8_t Voice::session(uint32_t path)
{
    Media_SetSpeechPath(path);
    // Starts as invalid, so a failed allocation is not mistaken for session 0.
    uint8_t sid = MEDIA_INVALID_SESSION;
    Media_AllocateSession(&sid);
    EXPECT_EQ(Media_AllocateChannel(sid), 1);
    run(50);
    return sid;
}

uint8_t Voice::callOn(uint32_t path, uint32_t coder, uint32_t dtmf)
{
    Media_SetSpeechPath(path);
    localPort = FreePortPair();
    remotePort = FreePortPair();
    // The peer binds its port before the call connects, so the first packets already have a
    // receiver.
    peer = std::make_unique<UdpPeer>(remotePort);
    return call(localPort, remotePort, coder, dtmf);
}

// Runs one step per 10 ms begun: 25 makes three. realTime takes precedence over paced; with
// neither, the steps run as fast as the machine allows.
void Voice::run(int ms, bool paced, bool realTime)
{
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int t = 0; t < ms; t += 10) {
        board.command("step 10");
        Media_Proc10msTask();
        if (realTime) {
            // Moves an absolute deadline, so time spent in a step is not added to the next wait
            // and long runs don't drift from the clock.
            next.tv_nsec += 10000000L;
            if (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                next.tv_sec++;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        } else if (paced) {
            // A short pause per step lets other processes and sockets keep up without the cost of
            // real time.
            usleep(1000);
        }
    }
}

Process::Process(const std::vector<std::string> &argv, const std::string &out)
{
    // Built before the fork. The pointers refer to the strings in argv, which the child has in its
    // own copy of memory until exec.
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        int null = open("/dev/null", O_RDWR);
        int sink = out.empty() ? null : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(sink, 1);
        dup2(sink, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
}

bool Process::running()
{
    // Also reaps a child that has ended. Setting pid_ to -1 then keeps stop() from signalling a
    // number the system may have given to another process.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
        pid_ = -1;
    return pid_ > 0;
}

void Process::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Allows 200 × 10 ms = 2 s for an orderly exit, in which a program can close its files, before
    // SIGKILL ends it.
    for (int i = 0; i < 200; i++) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

uint8_t Voice::call(uint16_t local, uint16_t remote, uint32_t coder, uint32_t dtmf, MediaRtpInfo_t *out)
{
    // The local pair must be open before Media_ConnectRtp uses it.
    EXPECT_EQ(Media_OpenLocalPort(local, (uint16_t)(local + 1)), 1);
    uint8_t sid = MEDIA_INVALID_SESSION;
    Media_AllocateSession(&sid);
    EXPECT_NE(sid, MEDIA_INVALID_SESSION);
    EXPECT_EQ(Media_AllocateChannel(sid), 1);
    MediaRtpInfo_t info;
    std::memset(&info, 0, sizeof info);
    info.dtmfType = dtmf;
    info.dtmfPayloadNum = 101;
    info.coder = coder;
    // The fixed RTP payload types: 0 for mu-law, 8 for A-law, which any other coder value gets
    // too.
    info.localCoderPayloadNum = coder == MEDIA_CODER_MULAW ? 0 : 8;
    info.remoteCoderPayloadNum = info.localCoderPayloadNum;
    info.connMode = MEDIA_CONN_SEND_RECV;
    info.localRtpPort = local;
    info.localRtcpPort = (uint16_t)(local + 1);
    std::strcpy(info.localRtpIp, "127.0.0.1");
    std::strcpy(info.localRtcpIp, "127.0.0.1");
    info.remoteRtpPort = remote;
    info.remoteRtcpPort = (uint16_t)(remote + 1);
    std::strcpy(info.remoteRtpIp, "127.0.0.1");
    std::strcpy(info.remoteRtcpIp, "127.0.0.1");
    // Hands the caller the request as filled in, before the connect, so it can be changed and used
    // again.
    if (out)
        *out = info;
    EXPECT_EQ(Media_ConnectRtp(sid, &info), 1);
    return sid;
}

std::vector<MediaEvent_t> Voice::takeEvents()
{
    std::vector<MediaEvent_t> e;
    // The swap hands over the whole list and leaves the shared one empty, so each event is
    // returned once.
    e.swap(events);
    return e;
}

}  // namespace voicetest
