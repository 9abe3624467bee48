#include "simdsp/Media.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "phonesys/SysLog.h"
#include "simdsp/Dsp.h"
#include "simdsp/Firmware.h"

namespace simdsp {

namespace fw = firmware;

namespace {

constexpr int kPaths = 3;
constexpr uint32_t kForever = 0xFFFFFFFFu;
constexpr int kProtoRtp = 1, kProtoRtcp = 2, kProtoPlayback = 11;
constexpr uint64_t kLateTickNoteUs = 50000;  // a tick this late is logged
constexpr size_t kLogLines = 200;

unsigned long long Ms(uint64_t us) { return (unsigned long long)(us / 1000); }
unsigned long long SampleMs(uint64_t samples) { return (unsigned long long)(samples * 1000 / kSampleRate); }

struct Tone {
    double f1 = 0, f2 = 0, a1 = 0, a2 = 0;
    double depth = 0;  // amplitude modulation of f1 by f2 when not 0
};

struct Step {
    Tone tone;
    uint32_t samples = 0;
    bool on = false;
    int digit = -1;
};

void Be16(std::vector<uint8_t> &p, uint16_t v)
{
    p.push_back((uint8_t)(v >> 8));
    p.push_back((uint8_t)v);
}

void Be32(std::vector<uint8_t> &p, uint32_t v)
{
    Be16(p, (uint16_t)(v >> 16));
    Be16(p, (uint16_t)v);
}

std::vector<uint8_t> Header(int ch, int protocol)
{
    return { 0xA0, (uint8_t)ch, 0, (uint8_t)protocol };
}

double Amplitude(unsigned level) { return fw::kFullLevelAmplitude * std::pow(10.0, -(double)level / 20.0); }

int16_t Clip(int32_t v) { return (int16_t)std::max(-32768, std::min(32767, v)); }

SpeechPath PathOf(const Command &c, const char *handset, const char *speaker, const char *headset)
{
    if (c.field(speaker))
        return SpeechPath::Speaker;
    if (c.field(headset))
        return SpeechPath::Headset;
    if (c.field(handset))
        return SpeechPath::Handset;
    return SpeechPath::None;
}

// A packet of the far end as it came: its number and timestamp, when it
// came (microseconds, on the clock of whoever noted it) and how long it
// waited in the host before its hand-on, where that is known.
struct Arrival {
    bool known = false;
    uint16_t seq = 0;
    uint32_t ts = 0;
    int64_t atUs = 0;
    uint32_t waitUs = 0;
};

}  // namespace

// A running in-band signal: a list of steps, played once or in a loop.
struct Signal {
    bool active = false;
    bool local = false, inband = false, rfc2833 = false;
    std::vector<Step> steps;
    size_t index = 0;
    uint32_t pos = 0;
    bool loop = false;
    uint64_t remaining = UINT64_MAX;
    Oscillator o1, o2, mod;

    void start(int generator)
    {
        active = !steps.empty();
        index = 0;
        pos = 0;
        local = generator == fw::kGenLocal || generator == fw::kGenLocalRfc2833 || generator == fw::kGenLocalInband;
        inband = generator == fw::kGenInband || generator == fw::kGenLocalInband;
        rfc2833 = generator == fw::kGenRfc2833 || generator == fw::kGenLocalRfc2833;
    }
    const Step *current() const { return active && index < steps.size() ? &steps[index] : nullptr; }
    int16_t next()
    {
        const Step *s = current();
        if (!s)
            return 0;
        double v = 0;
        if (s->on) {
            o1.freq = s->tone.f1;
            o1.amp = s->tone.a1;
            o2.freq = s->tone.f2;
            o2.amp = s->tone.a2;
            if (s->tone.depth > 0) {
                mod.freq = s->tone.f2;
                mod.amp = s->tone.depth;
                v = o1.next() * (1.0 + mod.next());
            } else {
                v = o1.next() + (s->tone.f2 > 0 ? o2.next() : 0);
            }
        }
        if (remaining != UINT64_MAX && --remaining == 0)
            active = false;
        if (s->samples != kForever && ++pos >= s->samples) {
            pos = 0;
            if (++index >= steps.size()) {
                index = 0;
                if (!loop)
                    active = false;
            }
        }
        return Clip((int32_t)std::lround(v));
    }
};

struct Media::Channel {
    bool open = false;
    SpeechPath out = SpeechPath::None, mic = SpeechPath::None;
    int dtmfMode = 1;  // 0 in-band, 1 RFC 2833, 2 out of band
    bool mute = false;
    // RTP
    bool rtp = false;
    uint8_t txPt = 8, rxPt = 8, txEventPt = 0, rxEventPt = 0;
    int txCoder = fw::kCoderAlaw, rxCoder = fw::kCoderAlaw;
    uint32_t ssrc = 0, ts = 0;
    uint16_t seq = 0;
    std::vector<int16_t> pending;  // samples of the packet being filled
    uint32_t sent = 0, octets = 0, received = 0;
    uint64_t nextRtcpFrame = 0;
    std::string cname;
    Playout playout{ fw::kPlayoutDepthMs * kSampleRate / 1000, fw::kFrameSamples };
    // Voice not heard in a row since the stream was first heard (samples),
    // how late the ticks came meanwhile and how long the board's loop did
    // not run, how far after its place a packet came at most, and as it
    // began: the packets the far end numbered and those that came, samples
    // dropped late, the last packet that came (its source, number,
    // timestamp, when it came to the DSP and the samples it held); and the
    // far end's packets that came to the DSP while it lasted.
    struct Gap {
        bool heard = false;  // the stream was heard
        uint64_t samples = 0, lateUs = 0, boardStallUs = 0, lateBySamples = 0;
        uint64_t numbered = 0, came = 0, late = 0;
        // Where it began in the channel's sink (the sample), if it has one.
        std::string sink;
        uint64_t sinkAt = 0;
        uint32_t ssrc = 0;
        uint16_t seq = 0;
        Arrival before;
        uint32_t pace = 0;
        std::vector<Arrival> since;
        // Once voice came again: the packets lost and samples dropped late
        // in it, the packets that came, the last one's number and the
        // playout's counters then; it is judged once the packets after it
        // come on their pace again (a window of frames at most).
        bool ended = false;
        uint64_t lost = 0, lateSamples = 0, cameCount = 0, judgeAt = 0;
        // The numbers the far end's stream jumped by meanwhile (a long
        // outage it counted through; back, negative), its jumps and those
        // across a pause, counted from the reception's figures as it began
        // (receptionAt: that reception; a later one counts from its start);
        // and where the daemon's notes stood as it began.
        int64_t jumpedBefore = 0, jumped = 0;
        uint32_t jumpsBefore = 0, jumps = 0, pausedBefore = 0, pausedJumps = 0, receptionAt = 0;
        uint64_t notesAt = 0;
        // The source a new stream of the far end took the place of just
        // before it began (0: none).
        uint32_t renewedFrom = 0;
        uint16_t endSeq = 0;
        Playout::Stats stats;
    } gap, ended;
    // The playout runs behind (logged): since the frame, its samples cut
    // and streams started before it.
    bool behind = false;
    uint64_t behindFrame = 0, cutBefore = 0, restartsBefore = 0;
    // Samples the playout brought its starts sooner by, as logged.
    uint64_t soonerNoted = 0;
    // RTP packets that came while the channel's RTP was not set up.
    uint32_t beforeSetUp = 0;
    // Receptions begun (a new source, the RTP closed).
    uint32_t receptions = 0;
    // When its RTP was set up: the frame, and where the daemon's notes stood.
    uint64_t rtpFrame = 0, rtpNotesAt = 0;
    // The first packet of the stream playing: its kernel receive time (us,
    // 0: not known), whether it waited in the host, source and timestamp.
    int64_t firstKernelUs = 0;
    bool firstHeld = false;  // it waited in the host
    uint32_t firstSsrc = 0, firstTs = 0;
    // The far end's last new source: the frame it came, the one before it.
    uint64_t renewedFrame = 0;
    uint32_t renewedFrom = 0;
    // The stream received, for the report block of the sender reports.
    struct Reception {
        bool seen = false, sinceReport = false;
        uint32_t ssrc = 0;
        uint16_t maxSeq = 0;
        uint32_t cycles = 0, baseSeq = 0;
        uint32_t count = 0, expectedPrior = 0, countPrior = 0;
        int64_t jumped = 0;  // numbers skipped by the jumps counted over (back: negative)
        uint32_t jumps = 0;
        // Jumps across a pause (the timestamps ran on by more than two
        // packets); the last jump: its frame, its numbers, whether paused.
        uint32_t pausedJumps = 0;
        uint64_t jumpFrame = 0;
        int64_t lastJumpBy = 0;
        bool lastJumpPaused = false;
        uint32_t jitter16 = 0;  // interarrival jitter x16, timestamp units
        bool haveTransit = false;
        int32_t transit = 0;
        // The voice packet numbered maxSeq: when it came and its samples.
        Arrival last;
        uint32_t lastSamples = 0;
    } rx;
    // The last sender report of the far end: its NTP middle bits, when.
    uint32_t lsrSsrc = 0, lsr = 0;
    uint64_t lsrAtUs = 0;
    // RFC 2833 out
    bool eventOn = false;
    int eventDigit = -1;
    uint32_t eventTs = 0, eventDuration = 0;
    // RFC 2833 in
    bool rxEventOn = false, rxEventSeen = false;
    uint32_t rxEventTs = 0;
    int rxEventCode = 0;
    // generation, playback, detection
    Signal signal;
    bool playing = false, playToNetwork = false, playPending = false;
    // A playback sounds on the device it started on (or the first one the
    // channel got): a ring stopped just after the path moved is not heard
    // on the new device.
    SpeechPath playOut = SpeechPath::None;
    uint64_t playAskedFrame = 0;
    std::deque<uint8_t> play;
    DtmfDetector localDetect, networkDetect;
};

struct Media::Paths {
    std::vector<std::unique_ptr<WavLoop>> mic;
    std::vector<std::unique_ptr<WavWriter>> out;
    // Frames each sink is still written after its channels went quiet.
    uint64_t tail[kPaths] = {};
};

Media::Media() = default;
Media::~Media() = default;
Media::Media(Media &&) = default;
Media &Media::operator=(Media &&) = default;

const char *Media::PathName(SpeechPath p)
{
    switch (p) {
    case SpeechPath::Handset: return "handset";
    case SpeechPath::Speaker: return "speaker";
    case SpeechPath::Headset: return "headset";
    default: return "none";
    }
}

std::string Media::sinkPath(SpeechPath p) const
{
    static const char *const names[kPaths] = { "earpiece.wav", "speaker.wav", "headset.wav" };
    if (dir_.empty() || p == SpeechPath::None)
        return "";
    return dir_ + "/" + names[(int)p];
}

std::string Media::micPath(SpeechPath p) const
{
    if (dir_.empty() || p == SpeechPath::None)
        return "";
    return dir_ + "/" + PathName(p) + "-mic.wav";
}

void Media::setAudioDir(const std::string &dir)
{
    dir_ = dir;
    paths_.reset();
    if (dir_.empty())
        return;
    paths_ = std::make_unique<Paths>();
    for (int p = 0; p < kPaths; p++) {
        paths_->mic.push_back(std::make_unique<WavLoop>(micPath((SpeechPath)p)));
        paths_->out.push_back(nullptr);
    }
}

void Media::emit(const Packet &p) { out_.push_back(p); }

void Media::note(const char *fmt, ...)
{
    char line[640];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    SysLog("simdsp: %s", line);
    if (log_.size() >= kLogLines)
        log_.pop_front();
    log_.push_back(line);
}

namespace {

constexpr size_t kStretchPackets = 512;  // packets of a stretch kept at most
// Less than two frames late is on time, for a stall, a burst and a pause.
constexpr uint64_t kLateUs = 2 * firmware::kFrameUs;
// A silence to the call's end shorter than this is its hang-up.
constexpr unsigned long long kSilenceToEndMs = 1000;

// What the daemon noted of the packets of one source numbered from..to (the
// last heard before a stretch, then those since): those handed on to the
// DSP with their kernel receive times, and those its sender check dropped,
// counted by the port they came from (the first few ports).
struct Noted {
    Arrival before;               // the one numbered from, if noted
    std::vector<Arrival> since;   // in their numbers' order
    uint64_t dropped = 0;
    std::vector<std::pair<uint16_t, uint64_t>> ports;
    void drop(uint16_t port)
    {
        dropped++;
        auto it = std::find_if(ports.begin(), ports.end(), [&](const auto &p) { return p.first == port; });
        if (it != ports.end())
            it->second++;
        else if (ports.size() < 4)
            ports.push_back({ port, 1 });
    }
    std::string portList() const
    {
        std::string s;
        for (const auto &[port, n] : ports)
            s += (s.empty() ? "" : ", ") + std::to_string(port) + " (" + std::to_string(n) + ")";
        return s;
    }
};

// Packets in their numbers' order on from `from`, each once (as it first
// came).
std::vector<Arrival> InOrder(std::vector<Arrival> v, uint16_t from)
{
    std::sort(v.begin(), v.end(), [from](const Arrival &a, const Arrival &b) {
        const uint16_t x = (uint16_t)(a.seq - from), y = (uint16_t)(b.seq - from);
        return x != y ? x < y : a.atUs < b.atUs;
    });
    v.erase(std::unique(v.begin(), v.end(), [](const Arrival &a, const Arrival &b) { return a.seq == b.seq; }), v.end());
    return v;
}

Noted NotedOf(const RxTimes *ring, uint32_t ssrc, uint16_t from, uint16_t to)
{
    Noted n;
    if (!ring)
        return n;
    const uint16_t span = (uint16_t)(to - from);
    for (uint32_t i = 0; i < RX_TIMES_SLOTS; i++) {
        const RxTime &t = ring->slot[i];
        const int64_t at = __atomic_load_n(&t.receivedNs, __ATOMIC_ACQUIRE);
        if (at <= 0 || t.ssrc != ssrc || (uint16_t)(t.seq - from) > span)
            continue;
        if (t.droppedPort) {
            if (t.seq != from)
                n.drop(t.droppedPort);
            continue;
        }
        Arrival a{ true, t.seq, t.timestamp, at / 1000, t.waitUs };
        // A packet noted twice counts as it first came.
        if (t.seq == from) {
            if (!n.before.known || a.atUs < n.before.atUs)
                n.before = a;
        } else if (n.since.size() < kStretchPackets) {
            n.since.push_back(a);
        }
    }
    n.since = InOrder(std::move(n.since), from);
    return n;
}

// "N" and where a stretch of channel N lies in what it played (its sink and
// sample), if it has one.
std::string Where(int ch, const std::string &sink, uint64_t sinkAt)
{
    return sink.empty() ? std::to_string(ch)
                        : std::to_string(ch) + " (" + sink + " from sample " + std::to_string(sinkAt) + ")";
}

// Where the daemon's notes stand: the slots written so far.
uint64_t NotesAt(const RxTimes *ring)
{
    return ring ? __atomic_load_n(&ring->next, __ATOMIC_ACQUIRE) : 0;
}

// A channel's packets the daemon's sender check dropped since its notes
// stood at `from` (those the ring still holds), whatever their source.
Noted DroppedSince(const RxTimes *ring, int ch, uint64_t from)
{
    Noted n;
    const uint64_t next = NotesAt(ring);
    for (uint64_t i = std::max<uint64_t>(from, next > RX_TIMES_SLOTS ? next - RX_TIMES_SLOTS : 0); i < next; i++) {
        const RxTime &t = ring->slot[i % RX_TIMES_SLOTS];
        if (t.droppedPort && t.channel == ch && __atomic_load_n(&t.receivedNs, __ATOMIC_ACQUIRE) > 0)
            n.drop(t.droppedPort);
    }
    return n;
}

// The packets of a source numbered up to kStretchPackets before `seq` that
// the daemon noted as dropped on a channel (its early keep full, older than
// it keeps, a sender check): those before a stream's first packet heard.
Noted DroppedBefore(const RxTimes *ring, int ch, uint32_t ssrc, uint16_t seq)
{
    Noted n;
    if (!ring)
        return n;
    const uint64_t next = NotesAt(ring);
    for (uint64_t i = next > RX_TIMES_SLOTS ? next - RX_TIMES_SLOTS : 0; i < next; i++) {
        const RxTime &t = ring->slot[i % RX_TIMES_SLOTS];
        const uint16_t before = (uint16_t)(seq - t.seq);
        if (t.droppedPort && t.channel == ch && t.ssrc == ssrc && before > 0 && before <= kStretchPackets &&
            __atomic_load_n(&t.receivedNs, __ATOMIC_ACQUIRE) > 0)
            n.drop(t.droppedPort);
    }
    return n;
}

// How the far end's packets of a stretch came, against the last one before
// it: each one's lateness is how long after its place it came, its place
// the time its timestamp runs on from that one's arrival (without that one,
// against the least late of them). A late burst: the timestamps run on at
// the far end's pace and the packets came together after the gap, each less
// late than the one before, the lateness falling by half at least. A pause:
// the timestamps jumped (ran on with the time, or went back), or stood still
// and the packets came on their pace after it, each about as late as the
// first.
struct HowTheyCame {
    size_t packets = 0;                    // of the stretch and after it
    uint64_t lateUs = 0, leastLateUs = 0;  // the most and the least late of them
    uint64_t waitedUs = 0;                 // the stretch's in the host at most
    bool continuous = true;                // the first ran on at the pace
    bool together = false;
    bool burst() const { return packets && continuous && together && lateUs >= kLateUs; }
    bool paused() const
    {
        return packets && (!continuous || (packets >= 2 && !together && leastLateUs >= kLateUs));
    }
};

HowTheyCame Judge(const Arrival &before, const std::vector<Arrival> &since, uint32_t pace, uint16_t end)
{
    HowTheyCame h;
    h.packets = since.size();
    if (since.empty())
        return h;
    const Arrival &ref = before.known ? before : since.front();
    std::vector<int64_t> late;
    for (const Arrival &a : since) {
        late.push_back(a.atUs - ref.atUs - (int64_t)(int32_t)(a.ts - ref.ts) * 1000000 / kSampleRate);
        if ((int16_t)(uint16_t)(end - a.seq) >= 0)
            h.waitedUs = std::max<uint64_t>(h.waitedUs, a.waitUs);
    }
    const int64_t least = *std::min_element(late.begin(), late.end());
    if (!before.known)
        for (int64_t &l : late)
            l -= least;
    h.lateUs = (uint64_t)std::max<int64_t>(0, *std::max_element(late.begin(), late.end()));
    h.leastLateUs = (uint64_t)std::max<int64_t>(0, *std::min_element(late.begin(), late.end()));
    // The first after the gap against the one before: its timestamp ran on
    // by its numbers at the far end's pace (the pace not known: taken so).
    const Arrival &first = since.front();
    if (before.known && pace)
        h.continuous = (uint32_t)(first.ts - before.ts) == (uint32_t)((uint16_t)(first.seq - before.seq) * pace);
    // The most the lateness fell from a packet to one after it.
    int64_t peak = INT64_MIN, fell = 0, fellFrom = 0;
    for (int64_t l : late) {
        peak = std::max(peak, l);
        if (peak - l > fell) {
            fell = peak - l;
            fellFrom = peak;
        }
    }
    h.together = fell * 2 >= fellFrom && fell >= (int64_t)kLateUs;
    return h;
}

// The daemon's note of a source's packet it handed on lately (the first
// noting of it), null when not noted.
const RxTime *NoteOf(const RxTimes *ring, uint32_t ssrc, uint16_t seq)
{
    constexpr uint64_t kRecent = 256;  // the slots written last
    if (!ring)
        return nullptr;
    const uint64_t next = __atomic_load_n(&ring->next, __ATOMIC_ACQUIRE);
    const RxTime *first = nullptr;
    int64_t firstAt = 0;
    for (uint64_t i = 1; i <= std::min<uint64_t>(next, kRecent); i++) {
        const RxTime &t = ring->slot[(next - i) % RX_TIMES_SLOTS];
        const int64_t at = __atomic_load_n(&t.receivedNs, __ATOMIC_ACQUIRE);
        if (at > 0 && !t.droppedPort && t.ssrc == ssrc && t.seq == seq && (!first || at < firstAt)) {
            first = &t;
            firstAt = at;
        }
    }
    return first;
}

// Its kernel receive time (us), 0 when not noted.
int64_t KernelAt(const RxTimes *ring, uint32_t ssrc, uint16_t seq)
{
    const RxTime *t = NoteOf(ring, ssrc, seq);
    return t ? __atomic_load_n(&t->receivedNs, __ATOMIC_ACQUIRE) / 1000 : 0;
}

}  // namespace

// Logs a stretch of voice not heard once voice comes again, and why: a
// stall of the board (its loop did not run), the phone's own stall (a late
// tick; the far end's packets waiting in the host after the kernel received
// them), the far end's packets dropped by the daemon's sender check (from
// a port the call does not take), nothing sent by the far end (a hold, a
// pause: its timestamps then jumped, or stood still and its packets came on
// their pace), a late burst (its packets together after the gap, each less
// late), or packets lost or late on the way. Where a packet waited, which
// the daemon dropped and how all of the stretch's packets came is told by
// the kernel's receive times the daemon noted beside its hand-on (without
// them, by when they came to the DSP).
void Media::trackGap(int ch, Channel &c, uint64_t heardNow)
{
    const Playout::Stats &s = c.playout.stats();
    const Channel::Reception &r = c.rx;
    const uint64_t numbered = (uint64_t)r.cycles + r.maxSeq - r.baseSeq + 1;
    Channel::Gap &g = c.gap;
    if (c.ended.ended && frames_ >= c.ended.judgeAt)
        noteGap(ch, c);
    if (heardNow < (uint64_t)fw::kFrameSamples) {
        if (!g.heard && !heardNow)
            return;  // the stream has not begun
        g.heard = true;
        if (!g.samples) {
            if (c.ended.ended)
                noteGap(ch, c);
            g.numbered = numbered;
            g.came = r.count;
            g.late = s.late;
            g.ssrc = r.ssrc;
            g.seq = r.maxSeq;
            g.before = r.last.seq == r.maxSeq ? r.last : Arrival();
            g.pace = r.lastSamples;
            g.since.clear();
            g.jumpedBefore = r.jumped;
            g.jumpsBefore = r.jumps;
            g.pausedBefore = r.pausedJumps;
            g.receptionAt = c.receptions;
            // A jump a depth before it began is the stretch's own (its
            // packet came before the voice of the stretch was due).
            if (r.jumps && frames_ - r.jumpFrame <= fw::kPlayoutDepthMs * 1000 / fw::kFrameUs + 1) {
                g.jumpedBefore -= r.lastJumpBy;
                g.jumpsBefore--;
                g.pausedBefore -= r.lastJumpPaused;
            }
            // The playout starts a new stream a depth after its first packet.
            const bool renewed = c.renewedFrom && frames_ - c.renewedFrame <= fw::kPlayoutDepthMs * 1000 / fw::kFrameUs + 1;
            g.renewedFrom = renewed ? c.renewedFrom : 0;
            g.notesAt = NotesAt(rxTimes_ ? rxTimes_() : nullptr);
            if (paths_ && c.out != SpeechPath::None) {
                const WavWriter *w = paths_->out[(int)c.out].get();
                g.sink = sinkPath(c.out);
                g.sink = g.sink.substr(g.sink.rfind('/') + 1);
                g.sinkAt = (w ? w->samples() : 0) + heardNow;
            }
        }
        g.samples += fw::kFrameSamples - heardNow;
        g.lateUs = std::max(g.lateUs, tickLateUs_);
        g.boardStallUs = std::max(g.boardStallUs, boardStallUs_);
        return;
    }
    g.heard = true;
    if (!g.samples)
        return;
    // Packets counted since the gap began; a jump of the numbers starts
    // the count over, then nothing is known lost.
    g.lost = numbered >= g.numbered && r.count >= g.came && numbered - g.numbered > r.count - g.came
                 ? (numbered - g.numbered) - (r.count - g.came)
                 : 0;
    g.lateSamples = s.late - g.late;
    g.cameCount = r.count >= g.came ? r.count - g.came : 0;
    // (a new source starts the count over)
    const bool sameReception = c.receptions == g.receptionAt;
    g.jumped = r.jumped - (sameReception ? g.jumpedBefore : 0);
    g.jumps = r.jumps - (sameReception ? g.jumpsBefore : 0);
    g.pausedJumps = r.pausedJumps - (sameReception ? g.pausedBefore : 0);
    g.endSeq = r.maxSeq;
    g.stats = s;
    g.ended = true;
    g.judgeAt = frames_ + Playout::kWindowFrames;
    c.ended = std::move(g);
    g = Channel::Gap();
    g.heard = true;
}

// The cause of a stretch that ended, once the packets after it came too.
void Media::noteGap(int ch, Channel &c)
{
    const Channel::Gap &g = c.ended;
    const Channel::Reception &r = c.rx;
    const Playout::Stats &s = g.stats;
    const uint64_t lost = g.lost, late = g.lateSamples;
    const unsigned long long gapMs = SampleMs(g.samples);
    // Packets that came while it lasted; the first of them after its place
    // by lateBy: sent on time, held before the DSP.
    const unsigned long long came = g.cameCount, lateBy = SampleMs(g.lateBySamples);
    // A stall is the cause when it lasted half the stretch at least (and
    // two frames) and the far end's packets came after their place.
    auto stall = [&](uint64_t us) { return g.lateBySamples && us >= kLateUs && Ms(us) * 2 >= gapMs; };
    // The far end's packets of the stretch and those after it as the kernel
    // received them (the daemon's notes), else as they came to the DSP.
    const bool same = g.ssrc == r.ssrc;
    const Noted n = rxTimes_ && same ? NotedOf(rxTimes_(), r.ssrc, g.seq, r.maxSeq) : Noted();
    const bool kernel = !n.since.empty();
    const HowTheyCame how = !same   ? HowTheyCame()
                            : kernel ? Judge(n.before, n.since, g.pace, g.endSeq)
                                     : Judge(g.before, InOrder(g.since, g.seq), g.pace, g.endSeq);
    const uint64_t dropped = lost ? n.dropped : 0;
    const bool paused = !lost && !late && how.paused();
    const bool lateSome = (lost || late || g.lateBySamples) && !paused;
    const std::string where = Where(ch, g.sink, g.sinkAt);
    const char *chan = where.c_str();
    if (stall(g.boardStallUs))
        note("channel %s: %llu ms without voice: the board's own stall: simboard did not run for %llu ms (%llu "
             "packets came meanwhile, the first %llu ms after its place; %llu lost; restarts %llu)",
             chan, gapMs, Ms(g.boardStallUs), came, lateBy, (unsigned long long)lost, (unsigned long long)s.restarts);
    else if (stall(g.lateUs))
        note("channel %s: %llu ms without voice: the phone's own stall, a late tick: the DSP's ticks came up to %llu "
             "ms late (%llu packets came meanwhile, the first %llu ms after its place; %llu lost; restarts %llu)",
             chan, gapMs, Ms(g.lateUs), came, lateBy, (unsigned long long)lost, (unsigned long long)s.restarts);
    else if (kernel && stall(how.waitedUs) && how.waitedUs >= how.lateUs)
        note("channel %s: %llu ms without voice: the phone's own stall, a late receive: the far end's packets waited "
             "up to %llu ms in the host after the kernel received them, and reached it at most %llu ms after their "
             "place (kernel receive times; %llu came at its end, the first %llu ms after its place at the DSP; %llu "
             "lost; ticks up to %llu ms late; restarts %llu)",
             chan, gapMs, Ms(how.waitedUs), Ms(how.lateUs), came, lateBy, (unsigned long long)lost, Ms(g.lateUs),
             (unsigned long long)s.restarts);
    else if (dropped && dropped * 2 >= lost)
        note("channel %s: %llu ms without voice: the phone dropped the far end's packets: %llu of them dropped by the "
             "daemon's sender check, from port %s, not the one the call takes; %llu lost on the way (kernel receive "
             "times; restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)dropped, n.portList().c_str(),
             (unsigned long long)(lost - std::min<uint64_t>(lost, dropped)), (unsigned long long)s.restarts,
             Ms(g.lateUs));
    else if (!same || g.renewedFrom)
        note("channel %s: %llu ms without voice: the far end started a new stream (source %08x, before %08x) "
             "(restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, r.ssrc, same ? g.renewedFrom : g.ssrc, (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (g.jumps && !g.pausedJumps)
        note("channel %s: %llu ms without voice: the far end's numbers jumped %llu %s with no pause: its timestamps "
             "ran on at its pace (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)std::llabs(g.jumped), g.jumped > 0 ? "on" : "back",
             (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (g.jumps && g.jumped > 0)
        note("channel %s: %llu ms without voice: an outage of the far end's stream: its numbers came back %llu on, "
             "%llu of its packets lost by them (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)g.jumped, (unsigned long long)(g.jumped - 1),
             (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (g.jumps)
        note("channel %s: %llu ms without voice: an outage of the far end's stream: its numbers came back %llu "
             "behind where they stood, none known lost (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)std::llabs(g.jumped), (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (!lateSome)
        note("channel %s: %llu ms without voice: nothing came from the far end (a hold, or its packets paused)%s, "
             "none lost, none late (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs,
             paused && how.leastLateUs >= kLateUs
                 ? (": its timestamps then ran " + std::to_string(Ms(how.leastLateUs)) +
                    " ms short of the time it paused")
                       .c_str()
                 : "",
             (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (how.burst() && kernel)
        note("channel %s: %llu ms of received voice not heard: a late burst, late on the way: the far end's packets "
             "came together after a gap, up to %llu ms after their place, each less late (kernel receive times: %llu "
             "came meanwhile, waiting in the host at most %llu ms); %llu lost on the way; %llu ms of voice dropped "
             "late (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, Ms(how.lateUs), came, Ms(how.waitedUs), (unsigned long long)lost, SampleMs(late),
             (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (how.burst())
        note("channel %s: %llu ms of received voice not heard: a late burst: the far end's packets came together "
             "after a gap, up to %llu ms after their place, each less late (no kernel receive times: where they were "
             "held is not known; %llu came meanwhile); %llu lost; %llu ms of voice dropped late (restarts %llu; ticks "
             "up to %llu ms late)",
             chan, gapMs, Ms(how.lateUs), came, (unsigned long long)lost, SampleMs(late),
             (unsigned long long)s.restarts, Ms(g.lateUs));
    else if (kernel)
        note("channel %s: %llu ms of received voice not heard: %llu packets lost on the way, %s: they reached the "
             "host up to %llu ms after their place and waited in it at most %llu ms (kernel receive times); %llu came "
             "meanwhile, the first %llu ms after its place at the DSP, %llu ms of voice dropped late (so far samples "
             "played %llu, concealed %llu, late %llu; restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)lost, lateBy || late ? "the rest late on the way" : "none late",
             Ms(how.lateUs), Ms(how.waitedUs), came, lateBy, SampleMs(late), (unsigned long long)s.played,
             (unsigned long long)s.concealed, (unsigned long long)s.late, (unsigned long long)s.restarts,
             Ms(g.lateUs));
    else
        note("channel %s: %llu ms of received voice not heard: %llu packets lost, %s (no kernel receive times: "
             "where they were held is not known): %llu came meanwhile, the first %llu ms after its place, %llu ms of "
             "voice dropped late (restarts %llu; ticks up to %llu ms late)",
             chan, gapMs, (unsigned long long)lost, lateBy || late ? "the rest late" : "none late", came, lateBy,
             SampleMs(late), (unsigned long long)s.restarts, Ms(g.lateUs));
    c.ended = Channel::Gap();
}

// As a channel's RTP ends: a stretch that ended, told now; a silence that
// lasts to the end (of the far end's stream, or of the whole call when it
// was never heard) told when it lasted a while, with what came to the DSP
// meanwhile and what the daemon's sender check dropped.
void Media::noteSilenceToEnd(int ch, Channel &c)
{
    if (c.ended.ended)
        noteGap(ch, c);
    const Channel::Gap &g = c.gap;
    if (g.heard && !g.samples)
        return;
    const uint64_t samples = g.heard ? g.samples : (frames_ - c.rtpFrame) * fw::kFrameSamples;
    if (SampleMs(samples) < kSilenceToEndMs)
        return;
    const Noted n = rxTimes_ && rxTimes_() ? DroppedSince(rxTimes_(), ch, g.heard ? g.notesAt : c.rtpNotesAt) : Noted();
    const uint64_t came = g.heard && c.rx.count >= g.came ? c.rx.count - g.came : c.rx.count;
    note("channel %s: %llu ms without voice to the call's end%s: %llu packets of the far end came to the DSP "
         "meanwhile; %llu dropped by the daemon's sender check%s%s",
         Where(ch, g.sink, g.sinkAt).c_str(), SampleMs(samples), g.heard ? "" : " (none heard in the call)", (unsigned long long)came,
         (unsigned long long)n.dropped, n.dropped ? ", from port " : "", n.portList().c_str());
}

// Logs when the playout ran behind its depth (what waited beyond it for a
// window of frames: a late burst, a stall) and when it caught up.
void Media::trackBehind(int ch, Channel &c, uint64_t cutBefore)
{
    const Playout &p = c.playout;
    if (!c.behind && p.behind() && !p.keepsVoice()) {
        c.behind = true;
        c.behindFrame = frames_;
        c.cutBefore = cutBefore;
        c.restartsBefore = p.stats().restarts;
        note("channel %d: the playout runs %llu ms behind: for %llu ms at least %llu ms of voice waited, against its "
             "depth of %d ms (a late burst, or a hold-up); working it off",
             ch, SampleMs(p.behindBy()), Ms(Playout::kWindowFrames * fw::kFrameUs),
             SampleMs(p.behindBy()) + fw::kPlayoutDepthMs, fw::kPlayoutDepthMs);
    } else if (c.behind && !p.behind()) {
        c.behind = false;
        note("channel %d: the playout caught up: %llu ms worked off in %llu ms%s", ch,
             SampleMs(p.stats().cut - c.cutBefore), Ms((frames_ + 1 - c.behindFrame) * fw::kFrameUs),
             p.stats().restarts != c.restartsBefore ? " (the stream started over)" : "");
    }
}

std::vector<Packet> Media::takeOutput()
{
    std::vector<Packet> out;
    out.swap(out_);
    return out;
}

void Media::reset()
{
    channels_.clear();
    nextFrameUs_ = 0;
}

Media::Channel &Media::chan(int ch)
{
    auto &c = channels_[ch];
    if (!c)
        c = std::make_unique<Channel>();
    return *c;
}

Media::ChannelView Media::channel(int ch) const
{
    ChannelView v;
    auto it = channels_.find(ch);
    if (it == channels_.end())
        return v;
    const Channel &c = *it->second;
    v.open = c.open;
    v.rtp = c.rtp;
    v.mute = c.mute;
    v.out = c.out;
    v.mic = c.mic;
    v.ssrc = c.ssrc;
    v.seq = c.seq;
    v.timestamp = c.ts;
    v.sent = c.sent;
    v.received = c.received;
    v.dtmfMode = c.dtmfMode;
    v.playout = c.playout.stats();
    return v;
}

// A new source of ours starts what the channel sends. What it receives is
// the far end's stream: it plays on (the playout starts over by itself on
// a new far-end source; closing the RTP ends it).
void Media::activate(Channel &c, const Command &cmd, bool update)
{
    uint32_t ssrc = (uint32_t)cmd.field("param12");
    if (!c.rtp) {
        c.rtpFrame = frames_;
        c.rtpNotesAt = NotesAt(rxTimes_ ? rxTimes_() : nullptr);
    }
    if (!update || !c.rtp || ssrc != c.ssrc) {
        c.ssrc = ssrc;
        c.seq = (uint16_t)cmd.field("param11");
        c.ts = (uint32_t)cmd.field("param13");
        c.pending.clear();
        c.sent = c.octets = 0;
        c.nextRtcpFrame = frames_ + fw::kRtcpPeriodUs / fw::kFrameUs;
        c.eventOn = false;
    }
    c.rtp = true;
    c.txPt = (uint8_t)cmd.field("param07");
    c.rxPt = (uint8_t)cmd.field("param08");
    c.txCoder = (int)cmd.field("param15");
    c.rxCoder = (int)cmd.field("param16");
    c.txEventPt = (uint8_t)cmd.field("param32[0]");
    c.rxEventPt = (uint8_t)cmd.field("param32[1]");
    size_t n = std::min<size_t>(cmd.field("param31") & 0xFF, 64);
    c.cname.clear();
    for (size_t i = 0; i < n; i++) {
        char ch = (char)cmd.field("param86[" + std::to_string(i) + "]");
        if (!ch)
            break;
        c.cname += ch;
    }
    if (c.cname.empty())
        c.cname = "simdsp";
}

void Media::startTone(Channel &c, const Command &cmd)
{
    c.signal = Signal();
    int row = (int)cmd.field("param08");
    size_t e = 8 + 28 * (size_t)row;
    if (row < 0 || row >= 32 || cpt_.size() < e + 28)
        return;
    const uint8_t *s = &cpt_[e];
    Tone t;
    t.f1 = (s[0] & 0xF) << 8 | s[1];
    t.f2 = (s[2] & 0xF) << 8 | s[3];
    t.a1 = Amplitude(s[11] & 0x3F);
    t.a2 = Amplitude(s[10] & 0x3F);
    unsigned depth = s[12] >> 2;
    if (depth) {
        t.depth = depth / 100.0;
        t.a2 = 0;
    }
    for (int n = 0; n < 4; n++) {
        uint32_t on = (uint32_t)(s[12 + 4 * n] & 3) << 8 | s[13 + 4 * n];
        uint32_t off = (uint32_t)(s[14 + 4 * n] & 3) << 8 | s[15 + 4 * n];
        if (!on)
            break;
        if (!off) {
            c.signal.steps.push_back({ t, kForever, true, -1 });
            break;
        }
        c.signal.steps.push_back({ t, on * 80, true, -1 });
        c.signal.steps.push_back({ Tone(), off * 80, false, -1 });
    }
    if (c.signal.steps.empty())
        c.signal.steps.push_back({ t, kForever, true, -1 });
    c.signal.loop = true;
    uint64_t ms = cmd.field("param09");
    if (ms)
        c.signal.remaining = ms * (fw::kFrameSamples / 10);
    c.signal.start((int)cmd.field("param00"));
}

void Media::startDigits(Channel &c, const Command &cmd)
{
    c.signal = Signal();
    int count = (int)std::min<uint64_t>(cmd.field("param01"), 30);
    uint32_t on = (uint32_t)cmd.field("param03") * 8, off = (uint32_t)cmd.field("param04") * 8;
    for (int k = 0; k < count; k++) {
        char name[16];
        snprintf(name, sizeof name, "param%02d", 6 + 3 * k);
        int code = (int)cmd.field(name);
        Tone t;
        if (!DtmfPair(code, t.f1, t.f2))
            continue;
        t.a1 = t.a2 = fw::kDtmfAmplitude;
        if (on)
            c.signal.steps.push_back({ t, on, true, code });
        if (off)
            c.signal.steps.push_back({ Tone(), off, false, -1 });
    }
    c.signal.start((int)cmd.field("param00"));
}

void Media::command(const Command &cmd)
{
    const std::string &n = cmd.name;
    if (n == "OpenChannelConfiguration" || n == "UpdateChannelConfiguration") {
        Channel &c = chan(cmd.channel);
        c.open = true;
        uint64_t relay = cmd.field("param06");
        c.dtmfMode = relay == 2 ? 0 : relay == 1 ? 1 : 2;
    } else if (n == "CloseChannelConfiguration") {
        auto it = channels_.find(cmd.channel);
        if (it != channels_.end() && it->second->rtp)
            noteSilenceToEnd(cmd.channel, *it->second);
        channels_.erase(cmd.channel);
    } else if (n == "CodecConfiguration") {
        Channel &c = chan(cmd.channel);
        c.out = PathOf(cmd, "param19", "param20", "param18");
        c.mic = PathOf(cmd, "param14", "param13", "param15");
        if (c.playing && c.playOut == SpeechPath::None)
            c.playOut = c.out;
    } else if (n == "ActivateRegularRtpChannelConfiguration" || n == "UpdateRegularRtpChannelConfiguration") {
        activate(chan(cmd.channel), cmd, n[0] == 'U');
    } else if (n == "CloseRegularRtpChannelConfiguration") {
        Channel &c = chan(cmd.channel);
        if (c.rtp)
            noteSilenceToEnd(cmd.channel, c);
        c.ended = Channel::Gap();
        c.rtp = false;
        c.playout.reset();
        c.behind = false;
        c.gap = Channel::Gap();
        c.rx = Channel::Reception();
        c.receptions++;
        c.lsr = 0;
        c.rxEventSeen = c.rxEventOn = false;
    } else if (n == "SendIbsString") {
        startDigits(chan(cmd.channel), cmd);
    } else if (n == "SendExtendedIbsString_Format0") {
        startTone(chan(cmd.channel), cmd);
    } else if (n == "SendIbsStop") {
        chan(cmd.channel).signal = Signal();
    } else if (n == "MuteCngCommand") {
        chan(cmd.channel).mute = cmd.field("param01") != 0;
    } else if (n == "PlaybackTdmStart" || n == "PlaybackNetworkStart") {
        Channel &c = chan(cmd.channel);
        c.playing = true;
        c.playToNetwork = n == "PlaybackNetworkStart";
        c.playOut = c.out;
        c.playPending = false;
        c.play.clear();
    } else if (n == "PlaybackPlayVoice") {
        Channel &c = chan(cmd.channel);
        c.playPending = false;
        if (c.playing)
            c.play.insert(c.play.end(), cmd.data.begin(), cmd.data.end());
    } else if (n == "PlaybackPlaySilence") {
        Channel &c = chan(cmd.channel);
        uint64_t ms = std::min<uint64_t>(cmd.field("duration"), 60000);
        if (c.playing)
            c.play.insert(c.play.end(), (size_t)ms * 8, AlawEncode(0));
    } else if (n == "PlaybackEnd") {
        Channel &c = chan(cmd.channel);
        c.playing = false;
        c.play.clear();
    }
}

void Media::network(int ch, int protocol, const std::vector<uint8_t> &payload, uint64_t nowUs)
{
    auto it = channels_.find(ch);
    if (it == channels_.end())
        return;
    if (!it->second->rtp) {
        it->second->beforeSetUp += protocol == kProtoRtp;
        return;
    }
    if (!nowUs)
        nowUs = nowUs_;
    if (protocol == kProtoRtp)
        rtpIn(ch, *it->second, payload, nowUs);
    else if (protocol == kProtoRtcp)
        rtcpIn(*it->second, payload, nowUs);
}

namespace {

uint32_t Get32(const uint8_t *p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

}  // namespace

void Media::rtcpIn(Channel &c, const std::vector<uint8_t> &p, uint64_t nowUs)
{
    for (size_t at = 0; at + 8 <= p.size();) {
        if ((p[at] >> 6) != 2)
            return;
        size_t len = 4 * ((size_t)(p[at + 2] << 8 | p[at + 3]) + 1);
        if (at + len > p.size())
            return;
        if (p[at + 1] == 200 && len >= 28) {
            c.lsrSsrc = Get32(&p[at + 4]);
            c.lsr = Get32(&p[at + 10]);
            c.lsrAtUs = nowUs;
        }
        at += len;
    }
}

void Media::rtpIn(int ch, Channel &c, const std::vector<uint8_t> &p, uint64_t nowUs)
{
    if (p.size() < 12 || (p[0] >> 6) != 2)
        return;
    size_t at = 12 + 4 * (size_t)(p[0] & 0xF);
    size_t end = p.size();
    if (p[0] & 0x10) {
        if (end < at + 4)
            return;
        at += 4 + 4 * (size_t)(p[at + 2] << 8 | p[at + 3]);
    }
    if ((p[0] & 0x20) && end > 0) {
        size_t pad = p[end - 1];
        if (pad > end)
            return;
        end -= pad;
    }
    if (at > end)
        return;
    c.received++;
    int pt = p[1] & 0x7F;
    uint16_t seq = (uint16_t)(p[2] << 8 | p[3]);
    uint32_t ts = Get32(&p[4]), ssrc = Get32(&p[8]);
    Channel::Reception &r = c.rx;
    if (!r.seen || ssrc != r.ssrc) {
        if (r.seen) {
            c.renewedFrame = frames_;
            c.renewedFrom = r.ssrc;
        }
        r = Channel::Reception();
        c.receptions++;
        r.seen = true;
        r.ssrc = ssrc;
        r.baseSeq = r.maxSeq = seq;
    } else {
        uint16_t ahead = (uint16_t)(seq - r.maxSeq);
        if (ahead > 0 && ahead < 3000) {
            if (seq < r.maxSeq)
                r.cycles += 65536;
            r.maxSeq = seq;
        } else if (ahead >= 3000 && ahead <= 65536 - 100) {
            // The sequence jumped (back, when more than half the numbers
            // ahead): count from here.
            const int64_t by = ahead < 32768 ? (int64_t)ahead : (int64_t)ahead - 65536;
            const bool paused = !r.last.known || !r.lastSamples || (uint32_t)(ts - r.last.ts) > 2 * r.lastSamples;
            r.baseSeq = r.maxSeq = seq;
            r.cycles = r.count = r.expectedPrior = r.countPrior = 0;
            r.jumped += by;
            r.jumps++;
            r.pausedJumps += paused;
            r.jumpFrame = frames_;
            r.lastJumpBy = by;
            r.lastJumpPaused = paused;
        }
    }
    r.count++;
    r.sinceReport = true;
    if (c.dtmfMode == 1 && c.rxEventPt && pt == c.rxEventPt) {
        if (end - at < 4)
            return;
        int code = p[at];
        bool last = (p[at + 1] & 0x80) != 0;
        unsigned duration = (unsigned)(p[at + 2] << 8 | p[at + 3]);
        if (code > 15)
            return;
        bool fresh = !c.rxEventSeen || ts != c.rxEventTs;
        if (fresh) {
            if (c.rxEventOn)
                ibsEvent(ch, 1, c.rxEventCode, 0, 0);
            c.rxEventSeen = true;
            c.rxEventTs = ts;
            c.rxEventCode = code;
            c.rxEventOn = true;
            ibsEvent(ch, 1, code, 1, 0);
        }
        if (last && c.rxEventOn) {
            c.rxEventOn = false;
            ibsEvent(ch, 1, code, 0, duration * 1000 / kSampleRate);
        }
        return;
    }
    // Interarrival jitter of the voice packets, in timestamp units.
    int32_t transit = (int32_t)((uint32_t)(nowUs * kSampleRate / 1000000) - ts);
    if (r.haveTransit) {
        int32_t d = (int32_t)((uint32_t)transit - (uint32_t)r.transit);
        uint32_t ad = (uint32_t)(d < 0 ? -(int64_t)d : d);
        r.jitter16 += ad - ((r.jitter16 + 8) >> 4);
    }
    r.transit = transit;
    r.haveTransit = true;
    // The stream's last packet and those of a stretch not heard, as they
    // came to the DSP.
    const Arrival came{ true, seq, ts, (int64_t)nowUs, 0 };
    if (seq == r.maxSeq) {
        r.last = came;
        r.lastSamples = (uint32_t)(end - at);
    }
    for (Channel::Gap *g : { &c.gap, &c.ended })
        if ((g->samples || g->ended) && g->ssrc == ssrc && g->since.size() < kStretchPackets)
            g->since.push_back(came);
    // After a stretch, once a packet came no sooner on its pace than the one
    // before it (a late burst's packets come each sooner) it is judged: as
    // the kernel received the two where the daemon noted them (a busy host
    // hands a burst on unevenly), else as they came to the DSP.
    const std::vector<Arrival> &after = c.ended.since;
    if (c.ended.ended && after.size() >= 2 && after.back().seq == seq) {
        const Arrival &a = after[after.size() - 2];
        const RxTimes *ring = rxTimes_ ? rxTimes_() : nullptr;
        const int64_t kernelBefore = KernelAt(ring, ssrc, a.seq), kernelNow = KernelAt(ring, ssrc, seq);
        const bool kernel = kernelBefore && kernelNow;
        const int64_t sooner = (kernel ? kernelBefore - kernelNow : a.atUs - (int64_t)nowUs) +
                               (int64_t)(int32_t)(ts - a.ts) * 1000000 / kSampleRate;
        if (sooner < (int64_t)fw::kFrameUs / 2)
            c.ended.judgeAt = std::min(c.ended.judgeAt, frames_);
    }
    int coder = pt == 0 ? fw::kCoderUlaw : pt == 8 ? fw::kCoderAlaw : c.rxCoder;
    std::vector<int16_t> pcm;
    pcm.reserve(end - at);
    for (size_t i = at; i < end; i++) {
        if (coder == fw::kCoderUlaw)
            pcm.push_back(UlawDecode(p[i]));
        else if (coder == fw::kCoderAlaw)
            pcm.push_back(AlawDecode(p[i]));
        else
            pcm.push_back(0);
    }
    // Samples from its arrival to the start of the next frame played.
    int64_t ahead = nextFrameUs_ ? ((int64_t)nextFrameUs_ - (int64_t)nowUs) * kSampleRate / 1000000 : 0;
    uint64_t late = c.playout.stats().late, restarts = c.playout.stats().restarts;
    // How it came by the kernel's receive times: against the stream's first
    // packet's, and how long it waited in the host.
    const RxTime *noted = NoteOf(rxTimes_ ? rxTimes_() : nullptr, ssrc, seq);
    const int64_t kernelUs = noted ? __atomic_load_n(&noted->receivedNs, __ATOMIC_ACQUIRE) / 1000 : 0;
    Playout::Wire wire;
    wire.held = noted && noted->waitUs >= kLateUs;
    wire.waited = noted ? (uint32_t)((uint64_t)noted->waitUs * kSampleRate / 1000000) : 0;
    // On its pace: the first did not wait in the host, and this one came no
    // sooner on its pace than the first by the kernel's times.
    wire.onPace = kernelUs && c.firstKernelUs && !c.firstHeld && ssrc == c.firstSsrc &&
                  kernelUs - c.firstKernelUs - (int64_t)(int32_t)(ts - c.firstTs) * 1000000 / kSampleRate >
                      -(int64_t)fw::kFrameUs / 2;
    // A packet of a stretch not heard that came after its place.
    const int64_t place = c.playout.placeOf(ssrc, ts);
    if (c.gap.samples && place < 0)
        c.gap.lateBySamples = std::max<uint64_t>(c.gap.lateBySamples, (uint64_t)-place);
    c.playout.put(ssrc, ts, pcm.data(), pcm.size(), (int32_t)std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, ahead)),
                  wire);
    if (c.playout.stats().restarts > restarts) {
        c.firstKernelUs = kernelUs;
        c.firstHeld = wire.held;
        c.firstSsrc = ssrc;
        c.firstTs = ts;
    }
    if (c.playout.stats().late > late)
        note("channel %d: RTP packet %u came after its place was played: %llu ms of it dropped (tick %llu ms late)", ch,
             seq, SampleMs(c.playout.stats().late - late), Ms(tickLateUs_));
    if (c.playout.stats().restarts > restarts && restarts == 0) {
        const Noted dropped = DroppedBefore(rxTimes_ ? rxTimes_() : nullptr, ch, ssrc, seq);
        note("channel %d: RTP packet %u starts the stream (source %08x): heard %llu ms after it came%s%s (tick %llu ms "
             "late)",
             ch, seq, ssrc, SampleMs((uint64_t)std::max<int64_t>(0, c.playout.lead() + ahead)),
             c.beforeSetUp ? (", " + std::to_string(c.beforeSetUp) + " before it came while the channel's RTP was not set up (not heard)").c_str() : "",
             dropped.dropped ? (", the phone dropped its packets before it (" + std::to_string(dropped.dropped) +
                                " noted), from port " + dropped.portList()).c_str() : "",
             Ms(tickLateUs_));
        c.beforeSetUp = 0;
    } else if (c.playout.stats().restarts > restarts) {
        note("channel %d: RTP packet %u starts the playout over a depth later: %s (tick %llu ms late)", ch, seq,
             c.playout.restartReason(), Ms(tickLateUs_));
    }
}

void Media::ibsEvent(int ch, int point, int code, int edge, unsigned ms)
{
    std::vector<uint8_t> p(fw::kIbsEventSize, 0);
    p[0] = 0xA0;
    p[1] = (uint8_t)ch;
    p[5] = 2 << 2 | 3;
    ms = std::min(ms, 0xFFFFu);
    p[10] = (uint8_t)(ms >> 8);
    p[11] = (uint8_t)ms;
    p[12] = (uint8_t)(point << 4);
    p[13] = (uint8_t)(code << 4 | edge);
    emit({ p, false });
}

void Media::playRequest(int ch)
{
    std::vector<uint8_t> p = Header(ch, kProtoPlayback);
    p.resize(fw::kPlayRequestSize, 0);
    p[8] = (uint8_t)(fw::kPlayRequestUnits >> 8);
    p[9] = (uint8_t)fw::kPlayRequestUnits;
    emit({ p, true });
}

void Media::sendRtp(int ch, Channel &c, const int16_t *s)
{
    std::vector<uint8_t> p = Header(ch, kProtoRtp);
    p.push_back(0x80);
    p.push_back(c.txPt & 0x7F);
    Be16(p, c.seq++);
    Be32(p, c.ts);
    Be32(p, c.ssrc);
    for (int i = 0; i < fw::kPacketSamples; i++)
        p.push_back(c.txCoder == fw::kCoderUlaw ? UlawEncode(s[i]) : AlawEncode(s[i]));
    c.sent++;
    c.octets += fw::kPacketSamples;
    emit({ p, true });
}

void Media::sendEvent(int ch, Channel &c, bool end)
{
    for (int n = 0; n < (end ? 3 : 1); n++) {
        std::vector<uint8_t> p = Header(ch, kProtoRtp);
        p.push_back(0x80);
        bool marker = !end && c.eventDuration == fw::kPacketSamples;
        p.push_back((uint8_t)((marker ? 0x80 : 0) | (c.txEventPt & 0x7F)));
        Be16(p, c.seq++);
        Be32(p, c.eventTs);
        Be32(p, c.ssrc);
        p.push_back((uint8_t)c.eventDigit);
        p.push_back((uint8_t)((end ? 0x80 : 0) | 10));
        Be16(p, (uint16_t)std::min<uint32_t>(c.eventDuration, 0xFFFF));
        c.sent++;
        c.octets += 4;
        emit({ p, true });
    }
}

// A report block of the stream received since the last report.
void Media::receptionReport(Channel &c, std::vector<uint8_t> &p)
{
    Channel::Reception &r = c.rx;
    r.sinceReport = false;
    uint32_t extMax = r.cycles + r.maxSeq;
    uint32_t expected = extMax - r.baseSeq + 1;
    int64_t lost = std::max<int64_t>(-0x800000, std::min<int64_t>(0x7FFFFF, (int64_t)expected - r.count));
    uint32_t expectedInterval = expected - r.expectedPrior, countInterval = r.count - r.countPrior;
    r.expectedPrior = expected;
    r.countPrior = r.count;
    int64_t lostInterval = (int64_t)expectedInterval - countInterval;
    uint8_t fraction = expectedInterval == 0 || lostInterval <= 0 ? 0 : (uint8_t)((lostInterval << 8) / expectedInterval);
    uint32_t lsr = c.lsrSsrc == r.ssrc ? c.lsr : 0;
    uint64_t since = nextFrameUs_ > c.lsrAtUs ? nextFrameUs_ - c.lsrAtUs : 0;
    Be32(p, r.ssrc);
    p.push_back(fraction);
    p.push_back((uint8_t)(lost >> 16));
    Be16(p, (uint16_t)lost);
    Be32(p, extMax);
    Be32(p, r.jitter16 >> 4);
    Be32(p, lsr);
    Be32(p, lsr ? (uint32_t)(since * 65536 / 1000000) : 0);
}

void Media::sendRtcp(int ch, Channel &c)
{
    std::vector<uint8_t> p = Header(ch, kProtoRtcp);
    uint64_t us = frames_ * fw::kFrameUs;
    bool block = c.rx.sinceReport;
    p.push_back((uint8_t)(0x80 | (block ? 1 : 0)));
    p.push_back(200);
    Be16(p, block ? 12 : 6);
    Be32(p, c.ssrc);
    Be32(p, (uint32_t)(us / 1000000 + 2208988800ULL));
    Be32(p, (uint32_t)(((us % 1000000) << 32) / 1000000));
    Be32(p, c.ts);
    Be32(p, c.sent);
    Be32(p, c.octets);
    if (block)
        receptionReport(c, p);
    std::string name = c.cname.substr(0, 255);
    size_t chunk = (4 + 2 + name.size() + 1 + 3) / 4 * 4;  // SSRC, CNAME item, end, padding
    p.push_back(0x81);
    p.push_back(202);
    Be16(p, (uint16_t)(chunk / 4));
    Be32(p, c.ssrc);
    p.push_back(1);
    p.push_back((uint8_t)name.size());
    p.insert(p.end(), name.begin(), name.end());
    p.resize(p.size() + chunk - (4 + 2 + name.size()), 0);
    emit({ p, true });
}

void Media::frameChannel(int ch, Channel &c, const std::vector<int16_t> *mic, int16_t *out, int16_t *playOut)
{
    constexpr int N = fw::kFrameSamples;
    int16_t fromNet[N] = {}, tx[N] = {}, micIn[N] = {};
    if (mic)
        std::copy(mic->begin(), mic->end(), micIn);
    if (c.rtp) {
        const uint64_t playedBefore = c.playout.stats().played;
        const uint64_t cutBefore = c.playout.stats().cut;
        // This frame's lateness (a late tick runs the frames it missed).
        const uint64_t overdueUs = nowUs_ > nextFrameUs_ ? nowUs_ - nextFrameUs_ : 0;
        c.playout.take(fromNet, N, (uint32_t)std::min<uint64_t>(UINT32_MAX, overdueUs * kSampleRate / 1000000));
        trackGap(ch, c, c.playout.stats().played - playedBefore);
        if (c.playout.stats().sooner != c.soonerNoted && c.playout.stats().played > playedBefore) {
            note("channel %d: the stream starts %llu ms sooner than a depth after its first packet came: packets after "
                 "it came sooner on their pace (its first ones came late)",
                 ch, SampleMs(c.playout.stats().sooner - c.soonerNoted));
            c.soonerNoted = c.playout.stats().sooner;
        }
        trackBehind(ch, c, cutBefore);
    }
    const Step *step = c.signal.current();
    bool digitOn = step && step->on && step->digit >= 0;
    int digit = digitOn ? step->digit : -1;
    int16_t gen[N];
    for (int i = 0; i < N; i++)
        gen[i] = c.signal.next();
    int16_t played[N] = {};
    if (c.playing) {
        for (int i = 0; i < N && !c.play.empty(); i++) {
            played[i] = AlawDecode(c.play.front());
            c.play.pop_front();
        }
        if (c.play.size() < 4 * N && (!c.playPending || frames_ - c.playAskedFrame >= 10)) {
            c.playPending = true;
            c.playAskedFrame = frames_;
            playRequest(ch);
        }
    }
    for (int i = 0; i < N; i++) {
        int32_t o = fromNet[i];
        if (step && c.signal.local)
            o += gen[i];
        if (c.playing && !c.playToNetwork)
            playOut[i] = Clip(playOut[i] + played[i]);
        out[i] = Clip(out[i] + o);
        int32_t t = c.mute ? 0 : micIn[i];
        if (step && c.signal.inband)
            t = gen[i];
        if (c.playing && c.playToNetwork)
            t += played[i];
        tx[i] = Clip(t);
    }
    c.localDetect.feed(micIn, N);
    for (const auto &e : c.localDetect.takeEdges())
        ibsEvent(ch, 0, e.code, e.start ? 1 : 0, e.ms);
    if (c.rtp && c.dtmfMode == 0) {
        c.networkDetect.feed(fromNet, N);
        for (const auto &e : c.networkDetect.takeEdges())
            ibsEvent(ch, 2, e.code, e.start ? 1 : 0, e.ms);
    }
    if (!c.rtp)
        return;
    c.pending.insert(c.pending.end(), tx, tx + N);
    if ((int)c.pending.size() >= fw::kPacketSamples) {
        bool relay = c.signal.rfc2833 && c.txEventPt;
        if (relay && digit >= 0 && (!c.eventOn || c.eventDigit == digit)) {
            if (!c.eventOn) {
                c.eventOn = true;
                c.eventDigit = digit;
                c.eventTs = c.ts;
                c.eventDuration = 0;
            }
            c.eventDuration += fw::kPacketSamples;
            sendEvent(ch, c, false);
        } else if (c.eventOn) {
            sendEvent(ch, c, true);
            c.eventOn = false;
        } else {
            sendRtp(ch, c, c.pending.data());
        }
        c.pending.clear();
        c.ts += fw::kPacketSamples;
    }
    if (frames_ >= c.nextRtcpFrame) {
        c.nextRtcpFrame = frames_ + fw::kRtcpPeriodUs / fw::kFrameUs;
        sendRtcp(ch, c);
    }
}

void Media::frame()
{
    constexpr int N = fw::kFrameSamples;
    std::vector<int16_t> mic[kPaths];
    int16_t out[kPaths + 1][N] = {};
    bool sounding[kPaths] = {};
    for (auto &kv : channels_) {
        Channel &c = *kv.second;
        if (!c.open)
            continue;
        const std::vector<int16_t> *m = nullptr;
        if (c.mic != SpeechPath::None) {
            int p = (int)c.mic;
            if (mic[p].empty()) {
                mic[p].assign(N, 0);
                if (paths_)
                    paths_->mic[p]->read(mic[p].data(), N);
            }
            m = &mic[p];
        }
        int o = c.out == SpeechPath::None ? kPaths : (int)c.out;
        int po = c.playOut == SpeechPath::None ? kPaths : (int)c.playOut;
        if (o < kPaths && (c.rtp || c.signal.current() || (c.playing && c.playToNetwork)))
            sounding[o] = true;
        if (po < kPaths && c.playing && !c.playToNetwork)
            sounding[po] = true;
        frameChannel(kv.first, c, m, out[o], out[po]);
    }
    if (!paths_)
        return;
    // A sink is written while a call, a tone or a playback sounds on it and
    // a little after; an idle channel writes nothing.
    for (int p = 0; p < kPaths; p++) {
        if (sounding[p])
            paths_->tail[p] = fw::kSinkTailFrames;
        else if (paths_->tail[p] == 0)
            continue;
        else
            paths_->tail[p]--;
        if (!paths_->out[p])
            paths_->out[p] = std::make_unique<WavWriter>(sinkPath((SpeechPath)p));
        paths_->out[p]->write(out[p], N);
    }
}

void Media::run(uint64_t nowUs)
{
    nowUs_ = nowUs;
    if (nextFrameUs_ == 0)
        nextFrameUs_ = nowUs + fw::kFrameUs;
    if (nowUs < nextFrameUs_)
        return;
    // A late tick runs every frame it missed: the microphone, the network
    // and the earpiece keep their sample clocks.
    uint64_t late = nowUs - nextFrameUs_;
    uint64_t due = late / fw::kFrameUs + 1;
    // With no channel open and no sink still written nothing waits on the
    // frames: a late tick (a boot's set-up wait, the board idle) passes
    // them unplayed, not late.
    const bool idle =
        std::none_of(channels_.begin(), channels_.end(), [](const auto &kv) { return kv.second->open; }) &&
        (!paths_ || std::all_of(std::begin(paths_->tail), std::end(paths_->tail), [](uint64_t t) { return t == 0; }));
    if (idle) {
        tickLateUs_ = 0;
        timing_.ticks++;
        frames_ += due;
        nextFrameUs_ += due * fw::kFrameUs;
        return;
    }
    tickLateUs_ = late;
    timing_.ticks++;
    timing_.sumLateUs += late;
    timing_.maxLateUs = std::max(timing_.maxLateUs, late);
    timing_.late10 += late >= 10000;
    timing_.late50 += late >= 50000;
    if (late >= kLateTickNoteUs)
        note("tick %llu ms late: %llu frames caught up", Ms(late),
             (unsigned long long)std::min<uint64_t>(due, fw::kMaxCatchUpFrames));
    if (due > fw::kMaxCatchUpFrames) {
        uint64_t skipped = due - fw::kMaxCatchUpFrames;
        note("tick %llu ms late: %llu ms of microphone, network and earpiece audio skipped (beyond the %llu ms a "
             "tick catches up)",
             Ms(late), Ms(skipped * fw::kFrameUs), Ms(fw::kMaxCatchUpFrames * fw::kFrameUs));
        timing_.skippedFrames += skipped;
        nextFrameUs_ += skipped * fw::kFrameUs;
        due = fw::kMaxCatchUpFrames;
    }
    for (uint64_t i = 0; i < due; i++) {
        frame();
        frames_++;
        nextFrameUs_ += fw::kFrameUs;
    }
}

}  // namespace simdsp
