// A connected call between the whole phone and baresip carrying a steady
// tone both ways, read in 20 ms blocks: the phone's earpiece, read from
// before the answer, and the phone's RTP decoded from the loopback capture
// lose no block. The call is whole from its first packet: the DSP hears
// baresip's first packet first, and the earpiece's first sound is baresip's
// first loud packet, sample for sample (no ring ahead of it). A block the
// earpiece lost is forgiven only for a cause outside the phone in its own
// time: baresip's packets late or lost on the wire (the capture in its
// direction: a gap beyond the playout depth, numbers missing), baresip's
// own packets holding silence, or a host too busy to run the phone (its
// threads waiting on the run queue for most of a stretch, from their
// schedstat); each stretch not heard is placed in wall time by the
// earpiece's sample clock and is forgiven only where such causes cover the
// whole of it. A stall of the phone's own (its daemon or its board held) is
// never forgiven, and the DSP log names it, as the kernel's receive times
// say.
// The call lasts VOICE_CALL_SECONDS (20 s unless the benchmark asks for
// longer); the figures go to stdout as one "voice:" line.
#include "Baresip.h"
#include "PhoneFixture.h"
#include "RtpStranger.h"
#include "Stretches.h"

#include "simdsp/Audio.h"
#include "simdsp/Firmware.h"
#include "ToneBlocks.h"

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using namespace e2e;

using tonetest::BlockDb;
using tonetest::kBlock;
using tonetest::kQuietDb;
constexpr double kDepthS = simdsp::firmware::kPlayoutDepthMs / 1000.0;
// A packet's length, s.
constexpr double kPacketS = 0.02;
// How far a stretch's ends may lie from its cause's: a block's length and
// the earpiece clock's error (a frame, the wait for a sample of it).
constexpr double kSlackS = 0.06;

// Runs of quiet 20 ms blocks from the call's first loud block on: each
// run's first block and its length, in blocks. The earpiece is read from
// before the answer: a sound ahead of the call (the ring's last frame)
// followed by silence counts as a hole.
std::vector<std::pair<size_t, size_t>> Dropouts(const std::vector<int16_t> &s)
{
    std::vector<bool> loud;
    for (size_t b = 0; (b + 1) * kBlock <= s.size(); b++)
        loud.push_back(BlockDb(&s[b * kBlock], kBlock) >= kQuietDb);
    const size_t start = (size_t)(std::find(loud.begin(), loud.end(), true) - loud.begin());
    std::vector<std::pair<size_t, size_t>> runs;
    size_t run = 0;
    for (size_t b = start; b < loud.size(); b++) {
        if (!loud[b]) {
            run++;
        } else if (run) {
            runs.push_back({ b - run, run });
            run = 0;
        }
    }
    if (run)
        runs.push_back({ loud.size() - run, run });
    return runs;
}

// The first sample of a sound: louder than G.711's silence codes.
size_t FirstSound(const std::vector<int16_t> &s, size_t from = 0)
{
    size_t i = from;
    while (i < s.size() && std::abs(s[i]) <= 100)
        i++;
    return i;
}

// Samples of an RTP payload as tshark prints it ("d5:d4:..." or "d5d4..."),
// G.711.
std::vector<int16_t> Payload(const std::string &hex, int pt)
{
    std::string digits;
    for (char c : hex)
        if (isxdigit((unsigned char)c))
            digits += c;
    std::vector<int16_t> pcm;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        uint8_t b = (uint8_t)strtoul(digits.substr(i, 2).c_str(), nullptr, 16);
        pcm.push_back(pt == 0 ? simdsp::UlawDecode(b) : simdsp::AlawDecode(b));
    }
    return pcm;
}

std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '|');)
        f.push_back(x);
    return f;
}

double Now()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return (double)tv.tv_sec + tv.tv_usec / 1e6;
}

// What a thread has run and waited on the run queue so far, ns
// (schedstat's first two fields; a wait is counted once it has run), and
// whether it is runnable now.
struct ThreadTimes {
    uint64_t ran = 0, waited = 0;
    bool runnable = false;
};

// Each thread of a program's, by tid.
std::map<std::string, ThreadTimes> Schedstat(pid_t pid)
{
    std::map<std::string, ThreadTimes> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return threads;
    while (const dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream in(dir + "/" + e->d_name + "/schedstat"), stat(dir + "/" + e->d_name + "/stat");
        ThreadTimes t;
        if (!(in >> t.ran >> t.waited))
            continue;
        // The state follows the name's closing parenthesis.
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t paren = line.rfind(')');
        t.runnable = paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'R';
        threads[e->d_name] = t;
    }
    closedir(d);
    return threads;
}

// Sampled every 50 ms while it lives: the stretches (s) in which a thread
// of the phone's programs waited on the run queue for most of it (a host
// too busy to run the phone); those in which one of them was held (it
// neither ran nor waited to run, nor was runnable: stopped, or blocked in
// the kernel, while packets came every 20 ms and the board ticks every
// 10); and the earpiece's sample clock: the wall time its samples were
// due, from the samples written by each moment (the moment the board was
// least behind tells it).
class Watch {
public:
    Watch(std::vector<pid_t> pids, std::string earpiece)
        : pids_(std::move(pids)), earpiece_(std::move(earpiece)), thread_([this] { run(); })
    {
    }
    ~Watch() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Each stretch's start and end, wall time.
    std::vector<Span> starved() const
    {
        std::lock_guard<std::mutex> l(mutex_);
        return starved_;
    }
    std::vector<Span> held() const
    {
        std::lock_guard<std::mutex> l(mutex_);
        return held_;
    }
    // The wall time the earpiece's sample number `sample` was due; whether
    // the clock was read at all.
    bool earpieceClock() const { return zero_ < 1e18; }
    double due(size_t sample) const { return zero_ + (double)sample / simdsp::kSampleRate; }

private:
    void run()
    {
        double last = Now();
        std::vector<std::map<std::string, ThreadTimes>> before;
        for (pid_t pid : pids_)
            before.push_back(Schedstat(pid));
        // (A sample after the stop too: a thread's wait shows once it has
        // run, maybe after the call's last stretch.)
        for (bool stopping = false; !stopping;) {
            stopping = stop_;
            Pause(50);
            const long samples = WavSamples(earpiece_);
            const double now = Now();
            if (samples > 0)
                zero_ = std::min(zero_, now - (double)samples / simdsp::kSampleRate);
            bool starved = false, held = false;
            double longestWait = 0;
            for (size_t p = 0; p < pids_.size(); p++) {
                const auto threads = Schedstat(pids_[p]);
                uint64_t ran = 0, waited = 0;
                bool runnable = false;
                for (const auto &[tid, t] : threads) {
                    runnable |= t.runnable;
                    const auto it = before[p].find(tid);
                    if (it == before[p].end() || t.ran < it->second.ran || t.waited < it->second.waited)
                        continue;
                    ran += t.ran - it->second.ran;
                    waited = std::max(waited, t.waited - it->second.waited);
                }
                // (A wait of a playout's depth starves it whatever the
                // stretch the watch itself was late to sample.)
                starved |= waited / 1e9 * 2 >= now - last || waited / 1e9 >= kDepthS;
                longestWait = std::max(longestWait, waited / 1e9);
                // (A thread waiting to run all along shows neither yet.)
                held |= !threads.empty() && ran == 0 && waited == 0 && !runnable;
                before[p] = threads;
            }
            {
                std::lock_guard<std::mutex> l(mutex_);
                // (A wait shows once the thread ran: it may have begun
                // before the last sample.)
                if (starved)
                    starved_.push_back({ std::min(last, now - longestWait), now });
                if (held)
                    held_.push_back({ last, now });
            }
            last = now;
        }
    }
    std::vector<pid_t> pids_;
    std::string earpiece_;
    std::atomic<bool> stop_{ false };
    mutable std::mutex mutex_;
    std::vector<Span> starved_, held_;
    double zero_ = 1e300;
    std::thread thread_;
};

// A program's state letter (/proc/PID/stat: R, S, T...).
char StateOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

// Whether a stopped program was stopped in its wait for events (epoll), by
// the system call it is in (/proc/PID/syscall: its number, or -1 out of
// one).
bool StoppedInItsWait(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long nr = -1;
    if (!(in >> nr))
        return false;
#ifdef SYS_epoll_wait
    if (nr == SYS_epoll_wait)
        return true;
#endif
    return nr == SYS_epoll_pwait || nr == SYS_epoll_pwait2;
}

// Stops a program in its round, out of its wait for events, where a stall
// is the hardest to see (stopped in its wait, it only wakes late): stopped
// in its wait, it goes on and is stopped again a moment later; after a
// second of tries it stays stopped wherever it is.
void StopInItsRound(pid_t pid)
{
    unsigned seed = (unsigned)pid;
    for (const double until = Now() + 1;;) {
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        for (const double by = Now() + 1; StateOf(pid) != 'T' && Now() < by;)
            ;
        if (!StoppedInItsWait(pid) || Now() >= until)
            return;
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        // (Into its round: its waits last up to a 10 ms jiffy.)
        std::this_thread::sleep_for(std::chrono::microseconds(rand_r(&seed) % 10000));
    }
}

// Who is held for a moment in the call: nobody, the phone's daemon, its
// board (simboard), or the far end (baresip).
enum class Hold { None, Daemon, Board, FarEnd };
// What comes ahead of the hold: nothing, the far end held, or the host too
// busy to run the daemon.
enum class First { Nothing, FarEnd, Crowd };

// How long the daemon is crowded, s.
constexpr double kCrowdS = 1.5;

// The host too busy to run a program for `seconds`: its threads kept on one
// CPU, run only when it has nothing else to run (SCHED_IDLE), beside a
// loop of ours that takes that CPU 30 ms of every 50: they wait to run
// but are never held up longer than a playout's depth. Then as they were.
void Crowd(pid_t pid, double seconds)
{
    cpu_set_t allowed, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = CPU_SETSIZE - 1;
    while (cpu > 0 && !CPU_ISSET(cpu, &allowed))
        cpu--;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    struct Kept {
        pid_t tid;
        cpu_set_t cpus;
        int policy;
        sched_param param;
    };
    std::vector<Kept> kept;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    ASSERT_TRUE(d) << dir;
    while (const dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        Kept k{};
        k.tid = (pid_t)atoi(e->d_name);
        if (sched_getaffinity(k.tid, sizeof k.cpus, &k.cpus) != 0 || (k.policy = sched_getscheduler(k.tid)) < 0 ||
            sched_getparam(k.tid, &k.param) != 0)
            continue;
        const sched_param idle{};
        EXPECT_EQ(sched_setaffinity(k.tid, sizeof one, &one), 0) << strerror(errno);
        EXPECT_EQ(sched_setscheduler(k.tid, SCHED_IDLE, &idle), 0) << strerror(errno);
        kept.push_back(k);
    }
    closedir(d);
    EXPECT_FALSE(kept.empty()) << "no thread of " << pid;
    const pid_t loop = fork();
    if (loop == 0) {
        sched_setaffinity(0, sizeof one, &one);
        for (const double until = Now() + seconds; Now() < until;) {
            for (const double busy = Now() + 0.03; Now() < busy;)
                ;
            usleep(20000);
        }
        _exit(0);
    }
    ASSERT_GT(loop, 0);
    waitpid(loop, nullptr, 0);
    for (const Kept &k : kept) {
        EXPECT_EQ(sched_setscheduler(k.tid, k.policy, &k.param), 0) << strerror(errno);
        EXPECT_EQ(sched_setaffinity(k.tid, sizeof k.cpus, &k.cpus), 0) << strerror(errno);
    }
}

// What the host lacks to crowd a program and give it back its class after,
// found by trying in a child; empty when it has it. (A user whose
// RLIMIT_NICE is 0 may leave the normal class but not come back to it.)
std::string CrowdLack()
{
    const pid_t child = fork();
    if (child == 0) {
        const sched_param none{};
        if (sched_setscheduler(0, SCHED_IDLE, &none) != 0)
            _exit(100 + errno);
        _exit(sched_setscheduler(0, SCHED_OTHER, &none) == 0 ? 0 : errno);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::string("the try of the scheduling classes could not run: ") + strerror(errno);
    const int code = WEXITSTATUS(status);
    if (code == 0)
        return "";
    rlimit nice{};
    getrlimit(RLIMIT_NICE, &nice);
    return std::string("the host lets this process ") + (code > 100 ? "not leave its scheduling class (" : "leave its scheduling class but not come back to it (") +
           strerror(code > 100 ? code - 100 : code) + ", RLIMIT_NICE " + std::to_string(nice.rlim_cur) +
           "): a daemon crowded could not be given back its class";
}

// What a call's earpiece did not hear, stretch by stretch, each forgiven or
// not by a cause outside the phone in its own time; the DSP log; baresip's
// longest gap on the wire (s) and the wall time the hold began (0: none).
struct VoiceResult {
    std::vector<Unheard> stretches;
    // The stretches the phone's threads starved, and those a program of
    // the phone was held.
    std::vector<Span> starved, held;
    std::string dspLog;
    double farEndLongestGap = 0, heldAt = 0, watchedFrom = 0;
    // Near the hold (from 200 ms before it to 400 ms after its end): baresip's
    // longest gap on the wire (s); the same near the far end's hold ahead
    // of it, and when that began (0: none).
    double farEndGapNearHold = 0, firstAt = 0, farEndGapNearFirst = 0;
    // The DSP log's lines from the hold on.
    std::vector<std::string> dspSinceHold;
    bool captured = false;
    // The stretches not forgiven, told one a line.
    std::string unforgiven() const
    {
        std::string told;
        for (const Unheard &u : stretches)
            if (!u.forgiven)
                told += "  " + std::to_string(u.blocks * 20) + " ms, " + std::to_string(u.at.from - watchedFrom) +
                        " s into the call" + (heldAt > 0 ? " (the hold " + std::to_string(heldAt - watchedFrom) + " s)" : "") +
                        "\n";
        return told;
    }
    // Whether a stretch is of the hold's time: from its start to its end
    // and a depth after.
    bool ofTheHold(const Span &s, double at) const { return s.to > at && s.from < at + 0.2 + kDepthS + kSlackS; }
    bool ofTheHold(const Span &s) const { return ofTheHold(s, heldAt); }
    std::vector<Unheard> ofTheHold(double at) const
    {
        std::vector<Unheard> of;
        for (const Unheard &u : stretches)
            if (ofTheHold(u.at, at))
                of.push_back(u);
        return of;
    }
    std::vector<Unheard> ofTheHold() const { return ofTheHold(heldAt); }
    // The DSP's note of the longest stretch without voice that ended after
    // the hold began: the hold's own, whatever shorter stalls of the host's
    // it noted before.
    std::string holdNote() const
    {
        std::string note;
        unsigned long longest = 0;
        for (const std::string &line : dspSinceHold)
            for (const char *what : { " ms without voice", " ms of received voice not heard" }) {
                const size_t end = line.find(what);
                size_t from = end;
                while (from != std::string::npos && from > 0 && isdigit((unsigned char)line[from - 1]))
                    from--;
                if (end == std::string::npos || from == end)
                    continue;
                const unsigned long ms = strtoul(line.c_str() + from, nullptr, 10);
                if (note.empty() || ms > longest) {
                    note = line;
                    longest = ms;
                }
            }
        return note;
    }
};

// The lines of a DSP log ("dsp log": "ok" and its lines, " | " between).
std::vector<std::string> DspLines(const std::string &log)
{
    std::vector<std::string> lines;
    const std::string body = log.rfind("ok", 0) == 0 ? log.substr(2) : log;
    for (size_t at = 0; at < body.size();) {
        size_t end = body.find(" | ", at);
        if (end == std::string::npos)
            end = body.size();
        const size_t from = body[at] == ' ' ? at + 1 : at;
        if (end > from)
            lines.push_back(body.substr(from, end - from));
        at = end + 3;
    }
    return lines;
}

// The lines of a DSP log `after` written since it was `before` (it keeps its
// last lines only: the longest end of before that starts after).
std::vector<std::string> DspSince(const std::string &before, const std::string &after)
{
    const std::vector<std::string> b = DspLines(before), a = DspLines(after);
    for (size_t k = std::min(a.size(), b.size()); k > 0; k--)
        if (std::equal(a.begin(), a.begin() + (long)k, b.end() - (long)k))
            return std::vector<std::string>(a.begin() + (long)k, a.end());
    return a;
}

// baresip's address (Baresip.h).
constexpr const char *kFarEndIp = "127.0.0.1";

class VoiceCallTest : public PhoneCallTest {
protected:
    // baresip calls the phone, which answers; the call carries a steady tone
    // both ways for seconds. With a stranger (its address), a stranger sends
    // beside it from before the answer to the end. With a hold, the one
    // named is stopped for 200 ms two seconds into the call; with a cause
    // first, that comes two seconds into the call (baresip stopped for 200
    // ms, or the daemon crowded for kCrowdS), and the hold three seconds
    // after.
    void ToneCall(VoiceResult &v, double seconds, const char *stranger = nullptr, Hold hold = Hold::None,
                  First first = First::Nothing);
};

TEST_F(VoiceCallTest, ToneCallLosesNoBlockEitherWay)
{
    const char *env = getenv("VOICE_CALL_SECONDS");
    VoiceResult v;
    ToneCall(v, env && atof(env) > 0 ? atof(env) : 20);
    if (v.captured) {
        EXPECT_EQ(v.unforgiven(), "") << "stretches of the earpiece lost with no cause of their own time\n" << v.dspLog;
    }
}

// A moment's stall: of the far end, forgiven and named on the way (or
// nothing sent); of the phone's daemon or board, never forgiven and named
// as the phone's own or the board's. Each row judges the hold's stretch
// alone (a busy host may stall the board elsewhere in the call): the
// kernel's times show a gap of baresip's packets while baresip was held,
// and none covering the stretch the phone lost while it was.
// A row with a cause outside the phone first, three seconds ahead of the
// hold: the far end held, or the host too busy to run the daemon. Its
// stretch is forgiven by its own causes (baresip's gap and its packets late
// on the wire after it; the daemon's threads waiting to run), and those
// forgive nothing of the phone's own stall later in the call.
struct HoldCase {
    const char *name;
    Hold hold;
    const char *named;  // in the DSP log
    First first = First::Nothing;
};

class HeldCallTest : public VoiceCallTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldCallTest, NamesTheCauseAndForgivesOnlyTheFarEnd)
{
    const HoldCase &c = GetParam();
    VoiceResult v;
    if (c.first == First::Crowd) {
        if (const std::string lack = CrowdLack(); !lack.empty())
            GTEST_SKIP() << lack;
    }
    ToneCall(v, c.first == First::Nothing ? 6 : 9, nullptr, c.hold, c.first);
    if (!v.captured || HasFatalFailure())
        return;  // skipped by ToneCall (no capture here) or failed
    if (c.first == First::FarEnd) {
        EXPECT_GE(v.farEndGapNearFirst, 0.15) << "baresip's packets on the wire while it was held first";
        for (const Unheard &u : v.ofTheHold(v.firstAt))
            EXPECT_TRUE(u.forgiven) << u.blocks * 20 << " ms lost at the far end's hold, not forgiven\n" << v.dspLog;
    }
    if (c.first == First::Crowd) {
        // The watch saw the daemon's threads wait to run meanwhile.
        ASSERT_TRUE(std::any_of(v.starved.begin(), v.starved.end(), [&](const Span &s) {
            return s.to > v.firstAt && s.from < v.firstAt + kCrowdS;
        })) << "the crowded daemon was never seen waiting to run";
        for (const Unheard &u : v.stretches) {
            if (u.at.to > v.firstAt && u.at.from < v.firstAt + kCrowdS) {
                EXPECT_TRUE(u.forgiven) << u.blocks * 20 << " ms lost while the host was too busy, not forgiven\n"
                                        << v.dspLog;
            }
        }
    }
    const std::string note = v.holdNote();
    const std::vector<Unheard> held = v.ofTheHold();
    if (c.hold == Hold::FarEnd) {
        // (A busy host may hold the phone in the same stretch: then the
        // DSP may name its stall, while its threads waited to run.)
        const bool starved = std::any_of(v.starved.begin(), v.starved.end(), [&](const Span &s) { return v.ofTheHold(s); });
        if (!starved) {
            // baresip held sends on with its timestamps short of the time
            // held: the far end's pause.
            EXPECT_TRUE(Has(note, c.named) || Has(note, "nothing came from the far end"))
                << "the hold's note: " << note << "\n" << v.dspLog;
            EXPECT_FALSE(Has(note, "own stall")) << note;
        }
        EXPECT_GE(v.farEndGapNearHold, 0.15) << "baresip's packets on the wire while it was held";
        for (const Unheard &u : held)
            EXPECT_TRUE(u.forgiven) << u.blocks * 20 << " ms lost at the hold, not forgiven\n" << v.dspLog;
    } else {
        // The watch saw it held (neither running nor waiting to run).
        ASSERT_TRUE(std::any_of(v.held.begin(), v.held.end(), [&](const Span &s) { return v.ofTheHold(s); }))
            << "the program was never seen held";
        // A board that caught up every frame with the packets that waited
        // for it lost nothing: nothing to judge.
        if (c.hold == Hold::Board && held.empty())
            return;
        // (A board held holds the daemon's hand-on to it too: the packets
        // wait in the host; the board's stall is named first, wherever in
        // its round it was held.)
        EXPECT_TRUE(Has(note, c.named)) << "the hold's note: " << note << "\n" << v.dspLog;
        ASSERT_FALSE(held.empty()) << "the stall lost no voice\n" << v.unforgiven();
        EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const Unheard &u) { return !u.forgiven; }))
            << "a stall of the phone's own forgiven\n" << v.dspLog;
        // The wait the DSP log names: the packets held in the host while the
        // daemon or the board did not run.
        const std::string key = c.hold == Hold::Daemon ? "waited up to " : "simboard did not run for ";
        const size_t at = note.find(key);
        ASSERT_NE(at, std::string::npos) << note;
        EXPECT_GE(atol(note.c_str() + at + key.size()), 150) << note;
    }
}

INSTANTIATE_TEST_SUITE_P(
    E2e, HeldCallTest,
    ::testing::Values(HoldCase{ "FarEnd", Hold::FarEnd, " not heard" },
                      HoldCase{ "Daemon", Hold::Daemon, "the phone's own stall, a late receive: the far end's packets waited" },
                      HoldCase{ "Board", Hold::Board, "the board's own stall: simboard did not run for" },
                      HoldCase{ "DaemonAfterTheFarEnd", Hold::Daemon,
                                "the phone's own stall, a late receive: the far end's packets waited", First::FarEnd },
                      HoldCase{ "DaemonAfterABusyHost", Hold::Daemon,
                                "the phone's own stall, a late receive: the far end's packets waited", First::Crowd }),
    [](const auto &i) { return std::string(i.param.name); });

// The hold's note among the DSP's lines since it began: its own stretch,
// the longest, also where a shorter stall of the host's came first (a busy
// host's 60 ms stall of the board before the row's 200 ms one).
TEST(HoldNoteTest, IsTheHoldsOwnWhateverTheHostStalledFirst)
{
    const std::string host = "channel 0 (handset): 80 ms without voice: the board's own stall: simboard did not run "
                             "for 60 ms (3 packets came meanwhile, the first 40 ms after its place; 0 lost; restarts 0)";
    const std::string own = "channel 0 (handset): 220 ms without voice: the board's own stall: simboard did not run "
                            "for 200 ms (10 packets came meanwhile, the first 180 ms after its place; 0 lost; restarts 0)";
    const std::string burst = "channel 0 (handset): 60 ms of received voice not heard: a late burst: the far end's "
                              "packets came together";
    const std::string behind = "channel 0: the playout runs 81 ms behind: for 200 ms at least 141 ms of voice waited";
    // (the DSP's lines since the hold began, the hold's note)
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        { { host, behind, own }, own },
        { { own, burst, host }, own },
        { { burst, own }, own },
        { { behind, burst }, burst },
        { { behind }, "" },
    };
    for (const auto &[lines, note] : cases) {
        VoiceResult v;
        v.dspSinceHold = lines;
        EXPECT_EQ(v.holdNote(), note) << lines.front();
    }
}

// Whoever else sends to the phone's RTP port is not heard, and the call's
// sound goes on unbroken: from another address (from before the answer),
// and from the far end's address (baresip's) with another port, once the
// far end's first packet came (before it, another port of that address is
// the far end's after a probation: a far end that sends from another port
// than its SDP's).
class StrangerCallTest : public VoiceCallTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(StrangerCallTest, IsNeverHeard)
{
    VoiceResult v;
    ToneCall(v, 8, GetParam());
    if (v.captured) {
        EXPECT_EQ(v.unforgiven(), "") << "stretches of the earpiece lost with no cause of their own time\n" << v.dspLog;
    }
}

INSTANTIATE_TEST_SUITE_P(E2e, StrangerCallTest, ::testing::Values("127.0.0.9", kFarEndIp),
                         [](const auto &i) { return std::string(i.param[8] == '9' ? "AnotherAddress" : "FarEndsAddress"); });

void VoiceCallTest::ToneCall(VoiceResult &v, double seconds, const char *strangerIp, Hold hold, First first)
{
    // baresip's tone outlasts the call, its set-up and the reading after.
    Baresip peer(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), SipUri(),
                 (int)std::ceil(seconds) + 60);
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log() << peer.out();
    const uint16_t rtpPort = PhoneRtpPort(Log());
    std::unique_ptr<Stranger> stranger;
    // (one at the far end's address held at a gate until the DSP heard the
    // far end's first packet: a busy host may start baresip's stream more
    // than the probation after the connect)
    const bool atFarEnd = strangerIp && !strcmp(strangerIp, kFarEndIp);
    const std::string gate = root_.root() + "/stranger-gate";
    double strangerFrom = Now();
    if (strangerIp)
        stranger = std::make_unique<Stranger>(strangerIp, ip_, rtpPort, 1, 0, 0, kStrangerHz, atFarEnd ? gate : "");
    // The earpiece from before the answer on, for the call's length.
    const std::string earpiece = Audio("earpiece.wav");
    const double from = Seconds(earpiece);
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(Has(Log(), "LocalInfo: Rtp Ip:Port[" + ip_ + ":" + std::to_string(rtpPort) + "]")) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Call established"); })) << peer.out();
    // The packet the DSP heard first, from its log while the start is in it.
    std::string startLog;
    ASSERT_TRUE(WaitFor([&] { return Has(startLog = Board("dsp log"), "starts the stream"); })) << startLog;
    const size_t at = startLog.find("RTP packet ");
    const long heardFirst = at == std::string::npos ? -1 : atol(startLog.c_str() + at + 11);
    if (atFarEnd) {
        strangerFrom = Now();
        const int opened = open(gate.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(opened, 0) << gate << ": " << strerror(errno);
        close(opened);
    }
    v.watchedFrom = Now();
    Watch watch({ phonecore_, board_.pid() }, earpiece);
    std::string beforeHold;
    if (hold != Hold::None) {
        const pid_t held = hold == Hold::Daemon ? phonecore_ : hold == Hold::Board ? board_.pid() : peer.pid();
        ASSERT_GT(held, 0);
        Pause(2000);
        if (first == First::FarEnd) {
            ASSERT_EQ(kill(peer.pid(), SIGSTOP), 0);
            v.firstAt = Now();
            Pause(200);
            ASSERT_EQ(kill(peer.pid(), SIGCONT), 0);
            Pause(3000);
        }
        if (first == First::Crowd) {
            v.firstAt = Now();
            Crowd(phonecore_, kCrowdS);
            Pause(3000);
            // A host busier than the crowd may leave the playout behind for
            // longer: the hold comes once it caught up, so that its stall
            // is not worked off in the voice that waited.
            WaitFor([&] {
                const std::string log = Board("dsp log");
                const size_t behind = log.rfind("the playout runs");
                return behind == std::string::npos || log.find("the playout caught up", behind) != std::string::npos;
            }, 10);
        }
        beforeHold = Board("dsp log");
        if (hold == Hold::Board)
            StopInItsRound(held);
        else
            ASSERT_EQ(kill(held, SIGSTOP), 0);
        v.heldAt = Now();
        Pause(200);
        ASSERT_EQ(kill(held, SIGCONT), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > from + seconds; }, (int)seconds + 30)) << earpiece;
    const double to = Seconds(earpiece);
    watch.stop();
    // The figures of the call's own channel, the one playing to the
    // earpiece, while the call still holds.
    std::string playout, told;
    for (int ch = 0; ch < 4 && playout.empty(); ch++) {
        const std::string path = Board("dsp " + std::to_string(ch) + " path");
        told += " [" + std::to_string(ch) + "] " + path;
        if (Has(path, "ok open out handset"))
            playout = Board("dsp " + std::to_string(ch) + " playout");
    }
    const std::string timing = Board("dsp timing"), dspLog = Board("dsp log");
    ASSERT_FALSE(Has(peer.out(), "terminated")) << "the call ended inside its own window\n" << peer.out();
    ASSERT_FALSE(playout.empty()) << "no channel plays to the earpiece:" << told;
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "terminated"); })) << peer.out();

    std::vector<int16_t> all;
    ASSERT_TRUE(simdsp::ReadWav(earpiece, all));
    const size_t begin = (size_t)(from * simdsp::kSampleRate), end = std::min(all.size(), (size_t)(to * simdsp::kSampleRate));
    ASSERT_LT(begin, end);
    const std::vector<std::pair<size_t, size_t>> runs =
        Dropouts(std::vector<int16_t>(all.begin() + (long)begin, all.begin() + (long)end));
    ASSERT_TRUE(watch.earpieceClock()) << "the earpiece's header was never read: " << earpiece;
    // The stretches the DSP played no voice of the far end's: concealed (the
    // earpiece may sound through a short one) or silent, each with its cause
    // as the DSP names it; a quiet run in one the DSP names the phone's own
    // is the phone's own.
    std::vector<Named> named;
    for (const Named &n : NamedStretches(DspLines(dspLog), "earpiece.wav", simdsp::kSampleRate))
        if (n.from >= begin && n.from < end)
            named.push_back(n);
    size_t quiet = 0, longest = 0, own = 0;
    for (const auto &[first, blocks] : runs) {
        quiet += blocks;
        longest = std::max(longest, blocks);
        const size_t at = begin + first * kBlock, to = at + blocks * kBlock;
        const bool ofOwn = std::any_of(named.begin(), named.end(), [&](const Named &n) {
            return n.own && n.from < to + kBlock && at < n.from + n.samples + kBlock;
        });
        v.stretches.push_back({ { watch.due(at), watch.due(to) }, blocks, ofOwn });
    }
    for (const Named &n : named) {
        own += n.own;
        v.stretches.push_back(
            { { watch.due(n.from), watch.due(n.from + n.samples) }, (n.samples + kBlock - 1) / kBlock, n.own });
    }

    // On the wire: the phone's packets in turn, none silent; baresip's
    // gaps beyond the depth, its packets late beyond it, its numbers
    // missing and its silent packets,
    // each a cause of the earpiece's silence from its time to a depth and a
    // packet after (the playout starting over); the stretches the phone's
    // threads starved, the same.
    size_t phonePackets = 0, silent = 0, holes = 0, gaps = 0, late = 0, peerSilent = 0, peerMissing = 0;
    double longestGap = 0;
    std::vector<Span> wire, busy;
    const auto cause = [&](double from, double to) { wire.push_back({ from, to + kDepthS + kPacketS }); };
    // (Beside a program of the phone held, the host's load forgives
    // nothing: the stall is the phone's own.)
    const std::vector<Span> starved = v.starved = watch.starved(), held = v.held = watch.held();
    for (const Span &s : starved)
        if (std::none_of(held.begin(), held.end(), [&](const Span &h) {
                return h.from < s.to + kDepthS + kPacketS + kSlackS && s.from < h.to + kDepthS + kPacketS + kSlackS;
            }))
            busy.push_back({ s.from, s.to + kDepthS + kPacketS });
    if (capture_ > 0) {
        Pause(300);
        const std::vector<std::string> fields = { "frame.time_epoch", "rtp.seq", "rtp.p_type", "rtp.payload" };
        long last = -1;
        for (const std::string &line : Lines(Captured("rtp && !icmp && ip.src == " + ip_, fields))) {
            std::vector<std::string> f = Split(line);
            if (f.size() < 4)
                continue;
            phonePackets++;
            long seq = atol(f[1].c_str());
            if (last >= 0 && seq != ((last + 1) & 0xFFFF))
                holes++;
            last = seq;
            std::vector<int16_t> pcm = Payload(f[3], atoi(f[2].c_str()));
            if (pcm.empty() || BlockDb(pcm.data(), pcm.size()) < kQuietDb)
                silent++;
        }
        // What baresip sent, against what the earpiece played: its first
        // packet is the first the DSP heard, and the earpiece's first sound
        // is its first loud packet, sample for sample.
        long sentFirst = -1;
        std::vector<int16_t> firstLoud;
        for (const std::string &line :
             Lines(Captured(kFarEndRtp + ip_, { "frame.time_epoch", "rtp.seq", "rtp.p_type", "rtp.payload" }))) {
            std::vector<std::string> f = Split(line);
            std::vector<int16_t> pcm = f.size() < 4 ? std::vector<int16_t>() : Payload(f[3], atoi(f[2].c_str()));
            if (f.size() > 1 && sentFirst < 0)
                sentFirst = atol(f[1].c_str());
            if (pcm.empty() || BlockDb(pcm.data(), pcm.size()) < kQuietDb) {
                peerSilent++;
                // A slow baresip sends silence where its tone file was not
                // read in time: the earpiece plays it as it came.
                if (!f.empty())
                    cause(atof(f[0].c_str()), atof(f[0].c_str()));
            } else if (firstLoud.empty()) {
                firstLoud = pcm;
            }
        }
        EXPECT_EQ(heardFirst, sentFirst) << "the DSP's first packet is not baresip's first\n" << startLog;
        const size_t ear = FirstSound(all, begin), own = FirstSound(firstLoud);
        ASSERT_LT(own, firstLoud.size()) << "baresip sent no loud packet";
        const size_t n = firstLoud.size() - own;
        ASSERT_LE(ear + n, all.size()) << "the earpiece holds no sound";
        EXPECT_EQ(std::vector<int16_t>(all.begin() + (long)ear, all.begin() + (long)(ear + n)),
                  std::vector<int16_t>(firstLoud.begin() + (long)own, firstLoud.end()))
            << "the earpiece's first sound at " << (ear - begin) * 1000 / simdsp::kSampleRate
            << " ms is not baresip's first loud packet";
        double prev = 0;
        long prevSeq = -1;
        // Each packet's arrival less its place in the stream (its
        // timestamp), the earliest of the last two seconds' the playout's
        // reference at best: one later than that by more than the depth
        // less its own length came late on the wire.
        std::deque<std::pair<double, double>> recent;
        uint32_t ts0 = 0;
        for (const std::string &line :
             Lines(Captured(kFarEndRtp + ip_, { "frame.time_epoch", "rtp.seq", "rtp.timestamp" }))) {
            const std::vector<std::string> f = Split(line);
            if (f.size() < 3)
                continue;
            const double t = atof(f[0].c_str());
            const long seq = atol(f[1].c_str());
            const uint32_t ts = (uint32_t)strtoul(f[2].c_str(), nullptr, 10);
            if (prev == 0)
                ts0 = ts;
            const double rel = t - (double)(int32_t)(ts - ts0) / simdsp::kSampleRate;
            while (!recent.empty() && recent.front().first < t - 2)
                recent.pop_front();
            double earliest = rel;
            for (const auto &r : recent)
                earliest = std::min(earliest, r.second);
            recent.push_back({ t, rel });
            if (rel - earliest > kDepthS - kPacketS) {
                late++;
                cause(t - (rel - earliest), t);
            }
            if (prev > 0 && t - prev > kDepthS) {
                gaps++;
                cause(prev, t);
            }
            if (prev > 0)
                longestGap = std::max(longestGap, t - prev);
            if (prev > 0 && v.heldAt > 0 && t > v.heldAt - 0.2 && t < v.heldAt + 0.6)
                v.farEndGapNearHold = std::max(v.farEndGapNearHold, t - prev);
            if (prev > 0 && first == First::FarEnd && t > v.firstAt - 0.2 && t < v.firstAt + 0.6)
                v.farEndGapNearFirst = std::max(v.farEndGapNearFirst, t - prev);
            const long missing = prevSeq < 0 ? 0 : ((seq - prevSeq - 1) & 0xFFFF);
            if (missing > 0 && missing < 1000) {
                peerMissing += (size_t)missing;
                cause(prev, t);
            }
            prev = t;
            prevSeq = seq;
        }
    }
    Judge(v.stretches, wire, busy, kSlackS);
    size_t forgiven = 0, unforgiven = 0;
    for (const Unheard &u : v.stretches) {
        forgiven += u.forgiven ? u.blocks : 0;
        unforgiven += !u.forgiven;
    }
    v.dspLog = dspLog;
    if (v.heldAt > 0)
        v.dspSinceHold = DspSince(beforeHold, dspLog);
    v.farEndLongestGap = longestGap;
    v.captured = capture_ > 0;
    printf("voice: %.1f s connected, earpiece dropouts %zu (longest %zu ms, %.1f per minute, %zu blocks, %zu "
           "forgiven, %zu stretches with no cause of their own time); stretches the DSP played no voice of the far end's %zu (the phone's own %zu); phone's packets %zu, silent %zu, holes %zu; baresip's packets silent %zu, missing %zu; "
           "baresip's RTP gaps over %d ms %zu (longest gap %.0f ms), late on the wire %zu; stretches the phone's threads starved %zu; dsp "
           "%s; playout %s; stretches a program of the phone was held %zu; stretches not heard by the DSP log's cause: the board's stall %zu; own stall, a late tick "
           "%zu; own stall, a late receive %zu; lost or late on the way %zu; nothing sent by the far end %zu\n",
           (end - begin) / (double)simdsp::kSampleRate, runs.size(), longest * 20,
           runs.size() * 60.0 / ((end - begin) / (double)simdsp::kSampleRate), quiet, forgiven, unforgiven, named.size(), own, phonePackets, silent,
           holes, peerSilent, peerMissing, simdsp::firmware::kPlayoutDepthMs, gaps, longestGap * 1000, late, starved.size(),
           timing.c_str(), playout.c_str(), held.size(), Count(dspLog, "the board's own stall"), Count(dspLog, "a late tick:"),
           Count(dspLog, "a late receive:"), Count(dspLog, "of received voice not heard"),
           Count(dspLog, "nothing came from the far end"));
    fflush(stdout);
    // Without a capture a packet late on the way cannot be told from the
    // phone's own fault: the blocks lost are not judged (said at the end);
    // with one the caller judges them.
    if (stranger) {
        stranger->stop();
        // (paced by its clock: what was due in the time it sent)
        EXPECT_GT(stranger->sent(), (size_t)((Now() - strangerFrom) * 40)) << "the stranger's packets";
        // Not one block of the call holds the stranger's tone.
        size_t heardStranger = 0;
        for (size_t b = begin; b + kBlock <= end; b += kBlock)
            if (BlockDb(&all[b], kBlock) >= kQuietDb && ToneShareDb(&all[b], kBlock, kStrangerHz) > -20)
                heardStranger++;
        EXPECT_EQ(heardStranger, 0u) << "blocks of the earpiece with the stranger's tone";
        EXPECT_TRUE(Has(Log(), "dropped: the far end is")) << "the phone says it dropped the stranger's packets";
        EXPECT_FALSE(Has(dspLog, "a new source")) << "the playout started over for another source\n" << dspLog;
    }
    if (capture_ > 0) {
        EXPECT_GT(phonePackets, (size_t)(seconds * 40)) << "the phone's RTP on the wire";
        // A phone held may lose what it sends meanwhile.
        if (hold == Hold::None || hold == Hold::FarEnd) {
            EXPECT_EQ(silent, 0u) << "packets of the phone that hold silence";
            EXPECT_EQ(holes, 0u) << "packets of the phone missing";
        }
    } else {
        GTEST_SKIP() << UncapturedWhy() << ": the earpiece's " << quiet
                     << " lost blocks cannot be told from packets late on the way, not judged";
    }
}

}  // namespace
