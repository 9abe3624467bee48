// A stranger sending RTP to the phone's port beside a call, and how much
// of its tone a stretch of audio holds.
#pragma once

#include <arpa/inet.h>
#include <string.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "PhoneFixture.h"
#include "simdsp/Audio.h"

namespace e2e {

// The phone's RTP port of its one call, as its log tells it at the start
// (0: not told).
inline uint16_t PhoneRtpPort(const std::string &log)
{
    const std::string key = "startRtpPort-";
    const size_t at = log.find(key);
    return at == std::string::npos ? 0 : (uint16_t)atoi(log.c_str() + at + key.size());
}
// A UDP socket bound to ip:port (0: any); *bound whether the bind took.
inline int BoundUdp(const std::string &ip, uint16_t port, bool *bound)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    *bound = bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    return fd;
}

inline sockaddr_in UdpAddr(const std::string &ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    return a;
}

// An RTP packet of a loud tone of hz (PCMU, 20 ms).
inline void TonePacket(uint8_t (&p)[12 + 160], uint16_t seq, uint32_t ts, uint32_t ssrc, double hz)
{
    memset(p, 0, sizeof p);
    p[0] = 0x80;
    p[2] = (uint8_t)(seq >> 8), p[3] = (uint8_t)seq;
    p[4] = (uint8_t)(ts >> 24), p[5] = (uint8_t)(ts >> 16), p[6] = (uint8_t)(ts >> 8), p[7] = (uint8_t)ts;
    p[8] = (uint8_t)(ssrc >> 24), p[9] = (uint8_t)(ssrc >> 16), p[10] = (uint8_t)(ssrc >> 8), p[11] = (uint8_t)ssrc;
    for (int i = 0; i < 160; i++)
        p[12 + i] = simdsp::UlawEncode((int16_t)std::lround(12000 * std::sin(2 * M_PI * hz * (ts + i) / 8000.0)));
}

constexpr double kStrangerHz = 1000;
constexpr uint32_t kStrangerSsrc = 0x5a5a5a5a;
// The capture's filter of the far end's RTP to the phone (the phone's address
// follows), a stranger's left out.
inline const std::string kFarEndRtp = "rtp && !icmp && rtp.ssrc != 0x5a5a5a5a && ip.dst == ";

// A stranger beside the call: RTP from ip (port fromPort, 0: any) to the
// phone's RTP port phonePort, a loud tone of hz under its own source, `burst`
// packets every 20 ms until it has sent `count` (0: until it is stopped).
// With a gate (a FIFO's path, made here) it starts once a writer opens it.
class Stranger {
public:
    Stranger(const std::string &ip, const std::string &phoneIp, uint16_t phonePort, size_t burst = 1, size_t count = 0,
             uint16_t fromPort = 0, double hz = kStrangerHz, const std::string &gate = "")
        : burst_(burst), count_(count), hz_(hz), ssrc_(hz == kStrangerHz ? kStrangerSsrc : kStrangerSsrc ^ (uint32_t)hz),
          gate_(gate)
    {
        if (!gate_.empty())
            mkfifo(gate_.c_str(), 0600);
        fd_ = BoundUdp(ip, fromPort, &bound_);
        to_ = UdpAddr(phoneIp, phonePort);
        thread_ = std::thread([this] { run(); });
    }
    ~Stranger() { stop(); }
    void stop()
    {
        stop_ = true;
        // Opens the gate for a sender still waiting at it (or about to).
        while (!gate_.empty() && !opened_) {
            const int w = open(gate_.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0)
                close(w);
            std::this_thread::yield();
        }
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    bool bound() const { return bound_; }
    // The port it sends from.
    uint16_t port() const
    {
        sockaddr_in a{};
        socklen_t l = sizeof a;
        return fd_ >= 0 && getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &l) == 0 ? ntohs(a.sin_port) : 0;
    }
    size_t sent() const { return sent_; }
    bool done() const { return done_; }
    uint32_t ssrc() const { return ssrc_; }

private:
    void run()
    {
        if (!gate_.empty()) {
            const int r = open(gate_.c_str(), O_RDONLY);
            opened_ = true;
            if (r >= 0)
                close(r);
        }
        // Paced by its clock, as a far end is: a late wake-up sends what is
        // due at once instead of slowing the stream.
        auto due = std::chrono::steady_clock::now();
        for (uint32_t seq = 0; !stop_ && (count_ == 0 || seq < count_); seq++) {
            uint8_t p[12 + 160];
            TonePacket(p, (uint16_t)seq, seq * 160, ssrc_, hz_);
            if (sendto(fd_, p, sizeof p, 0, reinterpret_cast<const sockaddr *>(&to_), sizeof to_) > 0)
                sent_++;
            if ((seq + 1) % burst_ == 0) {
                due += std::chrono::milliseconds(20);
                std::this_thread::sleep_until(due);
            }
        }
        done_ = true;
    }
    const size_t burst_, count_;
    const double hz_;
    const uint32_t ssrc_;
    const std::string gate_;
    std::atomic<bool> opened_{ false };
    std::atomic<bool> done_{ false };
    int fd_ = -1;
    bool bound_ = false;
    sockaddr_in to_{};
    std::atomic<bool> stop_{ false };
    std::atomic<size_t> sent_{ 0 };
    std::thread thread_;
};

// The far end's stream: RTP of a tone under one source, its sequence
// numbers and timestamps running on, paced by its clock, from one of its
// ports of farIp. A move sends its next packets from another port (a NAT
// that rebinds); a burst keeps its packets back for a while and sends them
// at once (late on the way), a move inside it sending the burst's later
// half from the new port; a pause sends nothing for a while, its numbers
// going on after. Each move's first packet is kept (its sequence number).
class FarStream {
public:
    // What makes a packet protected (SRTP), in sending order; none: plain RTP.
    using Protect = std::function<void(std::vector<uint8_t> &)>;
    FarStream(const std::string &ip, const std::string &phoneIp, uint16_t phonePort, std::vector<uint16_t> ports,
              uint32_t ssrc, double hz, Protect protect = {})
        : ssrc_(ssrc), hz_(hz), protect_(std::move(protect))
    {
        bound_ = true;
        for (uint16_t port : ports) {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
            bound_ = bound_ && bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            fds_.push_back(fd);
        }
        to_.sin_family = AF_INET;
        to_.sin_port = htons(phonePort);
        inet_pton(AF_INET, phoneIp.c_str(), &to_.sin_addr);
        thread_ = std::thread([this] { run(); });
    }
    ~FarStream()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int fd : fds_)
            close(fd);
    }
    bool bound() const { return bound_; }
    // From the next packet on it sends from ports[to] with a tone of hz
    // (and with ssrc, when not 0: a new stream).
    void moveTo(size_t to, double hz, uint32_t ssrc = 0)
    {
        std::lock_guard<std::mutex> l(m_);
        moves_.push_back({ seq_ + 1, to, hz, ssrc });
    }
    // Its packets of the next ms kept back and sent at once then; with
    // moveTo >= 0 the later half of them from ports[moveTo], tone hz.
    void burst(int ms, int moveTo = -1, double hz = 0)
    {
        std::lock_guard<std::mutex> l(m_);
        holdUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        if (moveTo >= 0)
            moves_.push_back({ seq_ + 1 + (uint32_t)ms / 40, (size_t)moveTo, hz });
    }
    // Nothing sent for ms; its numbers go on after.
    void pause(int ms)
    {
        std::lock_guard<std::mutex> l(m_);
        pauseUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    // From the next packet on its numbers and timestamps run `numbers`
    // further (an outage it counted through) and it sends from ports[to]
    // with a tone of hz.
    void jump(uint32_t numbers, size_t to, double hz)
    {
        std::lock_guard<std::mutex> l(m_);
        jump_ = { numbers, to, hz };
    }
    // The sequence number of its last packet.
    uint16_t seq() const
    {
        std::lock_guard<std::mutex> l(m_);
        return (uint16_t)seq_;
    }
    // The sequence numbers of each move's first packet, sent so far.
    std::vector<uint16_t> movedAt() const
    {
        std::lock_guard<std::mutex> l(m_);
        std::vector<uint16_t> out;
        for (const Move &mv : moves_)
            if (mv.seq <= seq_)
                out.push_back((uint16_t)mv.seq);
        return out;
    }

private:
    struct Move {
        uint32_t seq;  // its first packet
        size_t to;
        double hz;
        uint32_t ssrc = 0;
    };
    void run()
    {
        auto due = std::chrono::steady_clock::now();
        std::vector<std::vector<uint8_t>> held;
        std::vector<size_t> heldFrom;
        uint32_t ts = 0;
        for (uint32_t seq = 0; !stop_; seq++, ts += 160) {
            due += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(due);
            std::unique_lock<std::mutex> l(m_);
            const auto now = std::chrono::steady_clock::now();
            if (now < pauseUntil_) {
                seq--;
                continue;
            }
            if (jump_.seq) {
                seq += jump_.seq;
                ts += jump_.seq * 160;
                moves_.push_back({ seq, jump_.to, jump_.hz });
                jump_ = {};
            }
            seq_ = seq;
            for (const Move &mv : moves_)
                if (mv.seq == seq) {
                    from_ = mv.to;
                    hz_ = mv.hz;
                    if (mv.ssrc)
                        ssrc_ = mv.ssrc;
                }
            std::vector<uint8_t> p(12 + 160);
            p[0] = 0x80;
            p[2] = (uint8_t)(seq >> 8), p[3] = (uint8_t)seq;
            p[4] = (uint8_t)(ts >> 24), p[5] = (uint8_t)(ts >> 16), p[6] = (uint8_t)(ts >> 8), p[7] = (uint8_t)ts;
            p[8] = (uint8_t)(ssrc_ >> 24), p[9] = (uint8_t)(ssrc_ >> 16), p[10] = (uint8_t)(ssrc_ >> 8), p[11] = (uint8_t)ssrc_;
            for (int i = 0; i < 160; i++)
                p[12 + i] = simdsp::UlawEncode((int16_t)std::lround(12000 * std::sin(2 * M_PI * hz_ * (ts + i) / 8000.0)));
            if (protect_)
                protect_(p);
            held.push_back(p);
            heldFrom.push_back(from_);
            const bool hold = now < holdUntil_;
            l.unlock();
            if (hold)
                continue;
            for (size_t i = 0; i < held.size(); i++)
                sendto(fds_[heldFrom[i]], held[i].data(), held[i].size(), 0, reinterpret_cast<const sockaddr *>(&to_),
                       sizeof to_);
            held.clear();
            heldFrom.clear();
        }
    }
    uint32_t ssrc_;
    double hz_;
    const Protect protect_;
    std::vector<int> fds_;
    bool bound_ = false;
    sockaddr_in to_{};
    mutable std::mutex m_;
    std::vector<Move> moves_;
    Move jump_{ 0, 0, 0 };  // seq: the numbers of a jump to come, 0: none
    uint32_t seq_ = 0;
    size_t from_ = 0;
    std::chrono::steady_clock::time_point holdUntil_{}, pauseUntil_{};
    std::atomic<bool> stop_{ false };
    std::thread thread_;
};

// A copy of the far end's stream from another port of its address: its
// source, numbers from `seq` on (ahead of the far end's), two packets back
// to back every 20 ms, a tone of hz; from ownSource() on under a source of
// its own.
class StreamCopy {
public:
    StreamCopy(const std::string &ip, const std::string &phoneIp, uint16_t phonePort, uint16_t fromPort, uint32_t ssrc,
               uint16_t seq, double hz)
        : ssrc_(ssrc), seq_(seq), hz_(hz)
    {
        fd_ = BoundUdp(ip, fromPort, &bound_);
        to_ = UdpAddr(phoneIp, phonePort);
        thread_ = std::thread([this] { run(); });
    }
    ~StreamCopy() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    bool bound() const { return bound_; }
    void ownSource(uint32_t ssrc) { own_ = ssrc; }

private:
    void run()
    {
        auto due = std::chrono::steady_clock::now();
        for (uint32_t ts = (uint32_t)seq_ * 160; !stop_;) {
            const uint32_t ssrc = own_ ? own_.load() : ssrc_;
            for (int k = 0; k < 2; k++, seq_++, ts += 160) {
                uint8_t p[12 + 160];
                TonePacket(p, seq_, ts, ssrc, hz_);
                sendto(fd_, p, sizeof p, 0, reinterpret_cast<const sockaddr *>(&to_), sizeof to_);
            }
            due += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(due);
        }
    }
    const uint32_t ssrc_;
    uint16_t seq_;
    const double hz_;
    std::atomic<uint32_t> own_{ 0 };
    int fd_ = -1;
    bool bound_ = false;
    sockaddr_in to_{};
    std::atomic<bool> stop_{ false };
    std::thread thread_;
};

// Level of a frequency in a block against the block's whole level, in dB
// (Goertzel).
double ToneShareDb(const int16_t *s, size_t n, double hz)
{
    const double w = 2 * M_PI * hz / simdsp::kSampleRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0, all = 0;
    for (size_t i = 0; i < n; i++) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
        all += (double)s[i] * s[i];
    }
    const double power = (s1 * s1 + s2 * s2 - c * s1 * s2) * 2 / (double)n;
    return all <= 0 ? -200 : 10 * std::log10(std::max(power, 1e-9) / all);
}

}  // namespace e2e
