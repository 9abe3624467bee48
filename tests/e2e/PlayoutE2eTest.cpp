// The whole phone's playout against a far end of our own, called in
// through kamailio (its SDP names the far end's address and port): a late
// burst on the wire and a 150 ms stall of the daemon leave the delay from
// mouth to ear where it was; the far end sending from another port for 2 s,
// a pause whose timestamps stand still and three late bursts in a row are
// told in the DSP log by their true causes. The far end sends silence with a loud marker every 500 ms;
// each marker's delay is read from where it sounds in the earpiece (the
// board's sample clock) and, for the figures, from the earpiece's length
// polled every 5 ms against the moment the marker was sent. With
// PLAYOUT_FIGURES set the figures go to stdout as one "mouth-to-ear:" line.
#include <fcntl.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <fstream>
#include <mutex>

#include "Baresip.h"
#include "PhoneFixture.h"
#include "RtpStranger.h"
#include "StallProbe.h"

#include "phonesys/RxTimes.h"
#include "simdsp/Audio.h"

namespace {

using namespace e2e;

constexpr int kPacket = 160;        // 20 ms of PCMU
constexpr int kMarkerEvery = 25;    // packets: a marker every 500 ms
constexpr int kMarkerLevel = 16000;  // a marker's sine peak; the rest silence
constexpr int kMarkerHeard = 12000;  // a sample this loud is a marker's
constexpr long kBound = 40 * 8;      // samples: the delay back within 40 ms

double WallNow()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

// A far end sending PCMU every 20 ms on an even pace from farIp:port to the
// phone's RTP port, numbered on through whatever the test asks: a late burst
// (the next packets held, then sent at once), another source port, a pause
// (nothing sent, its timestamps standing still).
class FarEnd {
public:
    FarEnd(const std::string &farIp, uint16_t port, uint16_t otherPort, const std::string &phoneIp, uint16_t phonePort)
    {
        for (int i = 0; i < 2; i++) {
            fd_[i] = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(i ? otherPort : port);
            inet_pton(AF_INET, farIp.c_str(), &a.sin_addr);
            bound_ = bound_ && bind(fd_[i], reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        }
        to_.sin_family = AF_INET;
        to_.sin_port = htons(phonePort);
        inet_pton(AF_INET, phoneIp.c_str(), &to_.sin_addr);
        thread_ = std::thread([this] { run(); });
    }
    ~FarEnd()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int fd : fd_)
            close(fd);
    }
    bool bound() const { return bound_; }
    // The next `packets` are held, then sent together.
    void hold(int packets) { held_ = packets; }
    void otherPort(bool on) { other_ = on; }
    // The next `packets` are not sent; the timestamps stand still meanwhile.
    void pause(int packets) { paused_ = packets; }
    // The wall time each marker was sent, by its timestamp.
    std::vector<std::pair<uint32_t, double>> markers() const
    {
        std::lock_guard<std::mutex> l(mutex_);
        return markers_;
    }

private:
    void run()
    {
        const double start = WallNow();
        uint16_t seq = 0;
        uint32_t ts = 0;
        std::deque<std::vector<uint8_t>> queue;
        for (long k = 0; !stop_; k++) {
            const double due = start + k * 0.02;
            const double wait = due - WallNow();
            if (wait > 0) {
                timespec t{ (time_t)wait, (long)((wait - (time_t)wait) * 1e9) };
                nanosleep(&t, nullptr);
            }
            if (paused_ > 0) {
                paused_--;
                continue;
            }
            queue.push_back(packet(seq, ts));
            const bool marker = seq % kMarkerEvery == 0;
            seq++;
            ts += kPacket;
            if (held_ > 0) {
                held_--;
                continue;
            }
            for (const auto &p : queue)
                sendto(fd_[other_ ? 1 : 0], p.data(), p.size(), 0, reinterpret_cast<const sockaddr *>(&to_), sizeof to_);
            if (marker) {
                std::lock_guard<std::mutex> l(mutex_);
                markers_.push_back({ ts - kPacket, WallNow() });
            }
            queue.clear();
        }
    }
    std::vector<uint8_t> packet(uint16_t seq, uint32_t ts) const
    {
        std::vector<uint8_t> p = { 0x80, 0, (uint8_t)(seq >> 8), (uint8_t)seq, (uint8_t)(ts >> 24), (uint8_t)(ts >> 16),
                                   (uint8_t)(ts >> 8), (uint8_t)ts, 0x0f, 0xa7, 0x05, 0x11 };
        for (int i = 0; i < kPacket; i++)
            p.push_back(simdsp::UlawEncode(
                seq % kMarkerEvery ? 0 : (int16_t)std::lround(kMarkerLevel * std::sin(2 * M_PI * 1000 * i / 8000.0))));
        return p;
    }
    int fd_[2] = { -1, -1 };
    bool bound_ = true;
    sockaddr_in to_{};
    std::atomic<int> held_{ 0 }, paused_{ 0 };
    std::atomic<bool> other_{ false }, stop_{ false };
    mutable std::mutex mutex_;
    std::vector<std::pair<uint32_t, double>> markers_;
    std::thread thread_;
};

// The earpiece's length in samples (its WAV header's data size), read every
// 5 ms with the wall time.
class EarpieceClock {
public:
    explicit EarpieceClock(const std::string &wav) : wav_(wav), thread_([this] { run(); }) {}
    ~EarpieceClock()
    {
        stop_ = true;
        thread_.join();
    }
    // The wall time the earpiece first held `samples` (0: never seen).
    double when(uint64_t samples) const
    {
        std::lock_guard<std::mutex> l(mutex_);
        for (const auto &[at, n] : seen_)
            if (n > samples)
                return at;
        return 0;
    }
    // The samples it held at wall time t.
    uint64_t samplesAt(double t) const
    {
        std::lock_guard<std::mutex> l(mutex_);
        uint64_t n = 0;
        for (const auto &[at, held] : seen_)
            if (at <= t)
                n = held;
        return n;
    }

private:
    void run()
    {
        while (!stop_) {
            uint8_t h[44];
            const int fd = open(wav_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && pread(fd, h, sizeof h, 0) == (ssize_t)sizeof h) {
                const uint64_t n = (h[40] | h[41] << 8 | h[42] << 16 | (uint64_t)h[43] << 24) / 2;
                std::lock_guard<std::mutex> l(mutex_);
                if (seen_.empty() || seen_.back().second != n)
                    seen_.push_back({ WallNow(), n });
            }
            if (fd >= 0)
                close(fd);
            Pause(5);
        }
    }
    const std::string wav_;
    std::atomic<bool> stop_{ false };
    mutable std::mutex mutex_;
    std::vector<std::pair<double, uint64_t>> seen_;
    std::thread thread_;
};

// A marker as heard: its timestamp, the wall time it was sent, its place in
// the earpiece (samples) and the wall time the earpiece reached it.
struct Heard {
    uint32_t ts;
    double sent;
    long delaySamples;  // its place in the earpiece less its timestamp
    double reached;
    long delay() const { return delaySamples; }
    double mouthToEarMs() const { return reached > 0 ? (reached - sent) * 1000 : 0; }
};

class PlayoutE2eTest : public PhoneCallTest {
protected:
    // A call in through kamailio whose SDP names farIp:sdpPort; the phone
    // answers, the far end sends from the answer on. With otherNamed the
    // first SDP names the other port, a re-INVITE 2 s after the ACK the
    // SDP's port.
    void Answered(const std::string &farIp, bool otherNamed = false)
    {
        sdpPort_ = peers::FreeUdpTcpPort();
        otherPort_ = peers::FreeUdpTcpPort();
        if (otherNamed)
            sipp_ = Sipp("pbx_call_in_moves_media.xml", Caller,
                         { "-key", "old_ip", farIp, "-key", "old_port", std::to_string(otherPort_), "-key", "new_ip",
                           farIp, "-key", "new_port", std::to_string(sdpPort_) });
        else
            sipp_ = Sipp("pbx_call_in_media_at.xml", Caller,
                         { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort_), "-d", "0" });
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        const uint16_t phonePort = PhoneRtpPort(Log());
        ASSERT_NE(phonePort, 0) << "the log tells no RTP port";
        clock_ = std::make_unique<EarpieceClock>(Audio("earpiece.wav"));
        ASSERT_EQ(Board("hook up"), "ok");
        far_ = std::make_unique<FarEnd>(farIp, sdpPort_, otherPort_, ip_, phonePort);
        ASSERT_TRUE(far_->bound()) << "the far end's ports are taken";
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    }
    // The call runs on for ms of the board's clock (the earpiece's length).
    void For(int ms)
    {
        const std::string earpiece = Audio("earpiece.wav");
        const double until = Seconds(earpiece) + ms / 1000.0;
        EXPECT_TRUE(WaitFor([&] { return Seconds(earpiece) >= until; })) << earpiece;
    }
    // Hangs up; the DSP's log as the call ended.
    std::string HungUp()
    {
        const std::string dspLog = Board("dsp log");
        EXPECT_EQ(Board("hook down"), "ok");
        EXPECT_TRUE(SippPassed(sipp_)) << SippLog();
        markers_ = far_->markers();
        far_.reset();
        return dspLog;
    }
    // Every marker sent, as the earpiece holds it.
    std::vector<Heard> MarkersHeard()
    {
        std::vector<int16_t> s;
        EXPECT_TRUE(simdsp::ReadWav(Audio("earpiece.wav"), s));
        std::vector<long> onsets;
        for (size_t i = 0; i < s.size(); i++)
            if (std::abs(s[i]) > kMarkerHeard) {
                onsets.push_back((long)i);
                i += kMarkerEvery * kPacket / 2;
            }
        // Each marker is the first onset after the earpiece's end when it was
        // sent (markers are 500 ms apart, the delay far less).
        std::vector<Heard> heard;
        for (const auto &[ts, sent] : markers_) {
            const long from = (long)clock_->samplesAt(sent);
            const auto it = std::upper_bound(onsets.begin(), onsets.end(), from);
            if (from > 0 && it != onsets.end())
                heard.push_back({ ts, sent, *it - (long)ts, clock_->when((uint64_t)*it) });
        }
        return heard;
    }

    // Whether the daemon noted a packet its sender check dropped.
    bool DropsNoted()
    {
        std::ifstream in(root_.path(RX_TIMES_PATH), std::ios::binary);
        auto ring = std::make_unique<RxTimes>();
        if (!in.read(reinterpret_cast<char *>(ring.get()), sizeof *ring))
            return false;
        return std::any_of(std::begin(ring->slot), std::end(ring->slot),
                           [](const RxTime &t) { return t.receivedNs > 0 && t.droppedPort; });
    }

    uint16_t sdpPort_ = 0, otherPort_ = 0;
    pid_t sipp_ = 0;
    std::unique_ptr<EarpieceClock> clock_;
    std::unique_ptr<FarEnd> far_;
    std::vector<std::pair<uint32_t, double>> markers_;
};

// The stretches not heard a DSP log tells: each one's length (ms) and what
// its line says after it.
std::vector<std::pair<long, std::string>> Stretches(const std::string &dspLog)
{
    std::vector<std::pair<long, std::string>> found;
    for (const char *kind : { " ms without voice: ", " ms of received voice not heard: " })
        for (size_t at = dspLog.find(kind); at != std::string::npos; at = dspLog.find(kind, at + 1)) {
            const size_t from = dspLog.rfind(": ", at);
            const size_t end = std::min(dspLog.find(" | ", at), dspLog.size());
            found.push_back({ atol(dspLog.c_str() + from + 2), dspLog.substr(at + 2, end - at - 2) });
        }
    return found;
}

// The counts a DSP log gives of packets lost on the way.
std::vector<long> LostOnTheWay(const std::string &dspLog)
{
    std::vector<long> lost;
    for (const char *kind : { " packets lost on the way", " lost on the way" })
        for (size_t at = dspLog.find(kind); at != std::string::npos; at = dspLog.find(kind, at + 1)) {
            size_t from = at;
            while (from > 0 && isdigit((unsigned char)dspLog[from - 1]))
                from--;
            if (from < at)
                lost.push_back(atol(dspLog.c_str() + from));
        }
    return lost;
}

// The median of the markers' delays (samples) and of their mouth-to-ear
// (ms) sent in [from, to) wall time.
struct Phase {
    long delay = 0;
    double ms = 0;
    size_t markers = 0;
};

Phase Median(const std::vector<Heard> &heard, double from, double to)
{
    std::vector<long> d;
    std::vector<double> ms;
    for (const Heard &h : heard)
        if (h.sent >= from && h.sent < to) {
            d.push_back(h.delay());
            ms.push_back(h.mouthToEarMs());
        }
    Phase p;
    p.markers = d.size();
    if (d.empty())
        return p;
    std::sort(d.begin(), d.end());
    std::sort(ms.begin(), ms.end());
    p.delay = d[d.size() / 2];
    p.ms = ms[ms.size() / 2];
    return p;
}

// A late burst on the wire (200 ms of packets held, then sent at once),
// then a 150 ms stall of the daemon (SIGSTOP, SIGCONT by its pid): from
// 2.5 s after each the markers' delay (their median) is back to at most
// 40 ms above its value in the 2 s before (below it is no added delay),
// and the DSP log says the playout ran behind and caught up.
TEST_F(PlayoutE2eTest, ALateBurstAndAStallLeaveNoLastingDelay)
{
    ASSERT_NO_FATAL_FAILURE(Answered("127.0.0.26"));
    For(3000);
    const double burstAt = WallNow();
    far_->hold(10);
    For(5000);
    const double stallAt = WallNow();
    ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
    Pause(150);
    kill(phonecore_, SIGCONT);
    For(5000);
    const double endAt = WallNow();
    const std::string dspLog = HungUp();

    const std::vector<Heard> heard = MarkersHeard();
    ASSERT_FALSE(HasFailure()) << dspLog;
    const Phase before = Median(heard, burstAt - 2, burstAt), afterBurst = Median(heard, burstAt + 2.5, stallAt),
                afterStall = Median(heard, stallAt + 2.5, endAt);
    std::string each = "markers (s after the burst: delay in the earpiece, mouth-to-ear, ms):";
    for (const Heard &h : heard)
        each += " " + std::to_string(h.sent - burstAt).substr(0, 5) + ": " + std::to_string(h.delay() / 8) + ", " +
                std::to_string((int)h.mouthToEarMs()) + ";";
    ASSERT_GE(before.markers, 3u);
    ASSERT_GE(afterBurst.markers, 3u);
    ASSERT_GE(afterStall.markers, 3u);
    EXPECT_LE(afterBurst.delay - before.delay, kBound)
        << "after the burst " << afterBurst.delay / 8 << " ms against " << before.delay / 8 << " ms before\n"
        << each << "\n"
        << dspLog;
    EXPECT_LE(afterStall.delay - before.delay, kBound)
        << "after the stall " << afterStall.delay / 8 << " ms against " << before.delay / 8 << " ms before\n"
        << each << "\n"
        << dspLog;
    EXPECT_GE(Count(dspLog, "the playout runs "), 2u) << dspLog;
    EXPECT_GE(Count(dspLog, "the playout caught up: "), 2u) << dspLog;
    if (getenv("PLAYOUT_FIGURES")) {
        double worst = 0;
        for (const Heard &h : heard)
            if (h.sent >= burstAt + 2.5)
                worst = std::max(worst, h.mouthToEarMs() - before.ms);
        printf("mouth-to-ear: before %.0f ms (%zu markers); 2.5-5 s after the burst %.0f ms (%zu); 2.5-5 s after the "
               "stall %.0f ms (%zu); most above before from 2.5 s on %.0f ms; in the earpiece's samples: before %ld "
               "ms, after the burst %ld ms, after the stall %ld ms\n",
               before.ms, before.markers, afterBurst.ms, afterBurst.markers, afterStall.ms, afterStall.markers, worst,
               before.delay / 8, afterBurst.delay / 8, afterStall.delay / 8);
    }
}

// The far end sends for 2 s from the port an earlier SDP named (a
// re-INVITE moved it), its numbers going on: the stretch not heard is the
// phone's own drop (its sender check, the port named), no packet told lost
// on the way; the daemon notes each drop beside the receive times.
TEST_F(PlayoutE2eTest, TheFarEndOnAnotherPortIsThePhonesDrop)
{
    ASSERT_NO_FATAL_FAILURE(Answered("127.0.0.27", true));
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "CSeq: 2 ACK"); })) << SippLog();
    For(2000);
    far_->otherPort(true);
    For(2000);
    far_->otherPort(false);
    For(2000);
    const std::string dspLog = HungUp();
    ASSERT_TRUE(DropsNoted()) << "the daemon noted no drop of its sender check beside the receive times\n" << dspLog;
    EXPECT_TRUE(Has(dspLog, "the phone dropped the far end's packets: ")) << dspLog;
    EXPECT_TRUE(Has(dspLog, "from port " + std::to_string(otherPort_) + " (")) << dspLog;
    for (long n : LostOnTheWay(dspLog))
        EXPECT_EQ(n, 0) << dspLog;
}

// The far end pauses 3 s (a hold) and sends on with its numbers going on
// and its timestamps where they stood: its stretch told as its pause, its
// timestamps then running about 3 s short, not voice late (a busy host may
// add stretches of its own).
TEST_F(PlayoutE2eTest, AHoldWhoseTimestampsStandStillIsThePause)
{
    ASSERT_NO_FATAL_FAILURE(Answered("127.0.0.28"));
    For(2000);
    far_->pause(150);
    For(5000);
    const std::string dspLog = HungUp();
    std::vector<std::string> held;
    for (const auto &[ms, what] : Stretches(dspLog))
        if (ms >= 2500)
            held.push_back(what);
    ASSERT_EQ(held.size(), 1u) << dspLog;
    const std::string pause = "without voice: nothing came from the far end (a hold, or its packets paused): its "
                              "timestamps then ran ";
    ASSERT_TRUE(Has(held[0], pause)) << dspLog;
    const long shortMs = atol(held[0].c_str() + held[0].find(pause) + pause.size());
    EXPECT_GE(shortMs, 2800) << dspLog;
    EXPECT_LE(shortMs, 3300) << dspLog;
}

// Three late bursts in a row on the wire (200 ms of packets held, then sent
// at once, 2 s apart): each stretch is told as a late burst, late on the
// way, about as late as the burst was held, none as the far end's pause; and
// the call's start, where nothing was late, runs no catch-up, nor was the
// boot's set-up wait told as a late tick.
TEST_F(PlayoutE2eTest, ThreeLateBurstsInARowAreEachLateOnTheWay)
{
    StallProbe probe({ phonecore_, board_.pid() });
    ASSERT_NO_FATAL_FAILURE(Answered("127.0.0.29"));
    For(2000);
    const std::string atStart = Board("dsp log");
    const double held = probe.Stop(), waited = probe.Waited();
    for (int i = 0; i < 3; i++) {
        far_->hold(10);
        For(2000);
    }
    const std::string dspLog = HungUp();
    // (A busy host may hold the far end's first packets: then its stretch
    // is told, and the catch-up is its own. One that held the phone up at
    // the start by more than the catch-up's slack of 10 ms may leave one
    // too: it is named.)
    if (Stretches(atStart).empty()) {
        if (held > 10 || waited > 10)
            fprintf(stderr, "a host too busy to keep the call's start on its pace (it held a sleeper up to %.1f ms, a"
                            " thread of phonecore's or simboard's up to %.1f ms): a catch-up there is due\n",
                    held, waited);
        else
            EXPECT_FALSE(Has(atStart, "the playout runs ")) << atStart;
    }
    for (size_t at = atStart.find("tick "); at != std::string::npos; at = atStart.find("tick ", at + 1))
        EXPECT_LT(atol(atStart.c_str() + at + 5), 400) << atStart;
    const std::string burst = "a late burst, late on the way: the far end's packets came together after a gap, up to ";
    std::vector<long> late;
    // (a stall of the board's or the phone's own just before a burst may
    // play out what the burst would have left unheard: that stretch is
    // told as the stall)
    size_t own = 0;
    for (const auto &[ms, what] : Stretches(dspLog)) {
        EXPECT_FALSE(Has(what, "nothing came from the far end")) << dspLog;
        if (Has(what, burst) && atol(what.c_str() + what.find(burst) + burst.size()) >= 150)
            late.push_back(atol(what.c_str() + what.find(burst) + burst.size()));
        else if (Has(what, "own stall"))
            own++;
    }
    ASSERT_LE(late.size(), 3u) << dspLog;
    ASSERT_GE(late.size() + own, 3u) << dspLog;
    for (long ms : late)
        EXPECT_LE(ms, 300) << dspLog;
}

}  // namespace
