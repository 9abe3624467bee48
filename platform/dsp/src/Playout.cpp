#include "simdsp/Playout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace simdsp {

namespace {

constexpr uint32_t kCapacity = 16384;     // samples placed ahead at most: 2 s (what a call held before its ACK)
constexpr int64_t kJump = 8000;           // a timestamp this far off starts over
constexpr uint32_t kPeriod = 80;          // concealment repeats this many samples
constexpr uint32_t kConcealMax = 400;     // ... fading out over this many
// Catching up: the least backlog over a window beyond the depth by more
// than the slack is worked off; a cut of voice is one
// stretch of kCutMin..kCutMax samples, placed where the kMatch samples
// after it best match those at its start, crossfaded over kFade, at most
// one every kCutEvery frames; a frame below kQuiet everywhere is a pause.
constexpr uint32_t kSlack = 80;
constexpr uint32_t kCutMin = 40, kCutMax = 120, kMatch = 40, kFade = 16, kCutEvery = 4;
constexpr int kQuiet = 64;

}  // namespace

Playout::Playout(int depthSamples, int frameSamples)
    : depth_(std::max(0, depthSamples)), frame_(std::max(1, frameSamples)), data_(kCapacity), have_(kCapacity), mask_(kCapacity - 1), history_(kPeriod)
{
}

void Playout::reset()
{
    started_ = false;
    std::fill(have_.begin(), have_.end(), 0);
    waiting_ = 0;
    heard_ = 0;
    missing_ = 0;
    low_ = UINT32_MAX;
    lowWait_ = INT64_MAX;
    seen_ = toCut_ = 0;
    leading_ = false;
    keepVoice_ = false;
}

// A stream (re)starts: its first packet is heard at the start of the first
// frame a whole depth after it arrived.
void Playout::restart(uint32_t ssrc, uint32_t ts, int32_t ahead, const char *why)
{
    why_ = why;
    std::fill(have_.begin(), have_.end(), 0);
    waiting_ = 0;
    opening_ = !started_;
    started_ = true;
    ssrc_ = ssrc;
    int64_t lead = std::max<int64_t>(0, (int64_t)depth_ - ahead);
    lead = (lead + frame_ - 1) / frame_ * frame_;
    lead_ = (uint32_t)lead;
    playTs_ = ts - lead_;
    endTs_ = playTs_;
    low_ = UINT32_MAX;
    lowWait_ = INT64_MAX;
    seen_ = toCut_ = 0;
    leading_ = true;
    firstTs_ = ts;
    keepVoice_ = false;
    heldEnd_ = ts;
    stats_.restarts++;
}

// Before a stream is first heard, a packet that would wait a frame or more
// beyond the depth after it came (its first ones came late: held on the way
// or in the host) brings the start sooner by whole frames, never past the
// earliest sample placed: nothing of it is cut, and nothing waits beyond the
// depth for its start.
void Playout::placeSooner(uint32_t ts, int32_t ahead)
{
    const int64_t wait = (int64_t)ahead + (int32_t)(ts - playTs_);
    const int64_t beyond = wait - depth_, left = (int32_t)(firstTs_ - playTs_);
    const int64_t sooner = std::min(beyond, left) / frame_ * frame_;
    if (sooner <= 0)
        return;
    playTs_ += (uint32_t)sooner;
    lead_ -= std::min(lead_, (uint32_t)sooner);
    stats_.sooner += (uint64_t)sooner;
}

void Playout::put(uint32_t ssrc, uint32_t ts, const int16_t *samples, size_t n, int32_t ahead, Wire wire)
{
    n = std::min<size_t>(n, kCapacity / 2);
    if (n == 0)
        return;
    // The channel's first stream is placed from when its packets reached
    // the phone: what the phone held them is no wait of the playout's.
    const int32_t fromWire = (int32_t)std::min<int64_t>(INT32_MAX, (int64_t)ahead + wire.waited);
    if (!started_ || ssrc != ssrc_) {
        restart(ssrc, ts, started_ ? ahead : fromWire, started_ ? "a new source" : "its first packet");
    } else {
        int64_t off = (int32_t)(ts - playTs_);
        bool jumped = off < -kJump || off + (int64_t)n > (int64_t)kCapacity;
        // Wholly late with nothing else waiting: the stream fell behind.
        bool behind = off + (int64_t)n <= 0 && waiting_ == 0;
        if (jumped)
            restart(ssrc, ts, ahead, "its timestamp jumped");
        else if (behind)
            restart(ssrc, ts, ahead, "it came after its place was played");
    }
    if (leading_) {
        if ((int32_t)(ts - firstTs_) < 0)
            firstTs_ = ts;
        // Sooner only where the first came late: never for a packet that
        // reached the phone on its pace.
        if (!wire.onPace)
            placeSooner(ts, opening_ ? fromWire : ahead);
        keepVoice_ = keepVoice_ || (opening_ && wire.held);
    }
    // The held start may reach the DSP over several frames.
    if (keepVoice_ && wire.held && (int32_t)(ts + (uint32_t)n - heldEnd_) > 0)
        heldEnd_ = ts + (uint32_t)n;
    int64_t off = (int32_t)(ts - playTs_);
    // How long it waits from its arrival to its first sample played.
    lowWait_ = std::min<int64_t>(lowWait_, std::max<int64_t>(0, off + ahead));
    for (size_t i = 0; i < n; i++) {
        int64_t o = off + (int64_t)i;
        if (o < 0) {
            stats_.late++;
            continue;
        }
        uint32_t at = (playTs_ + (uint32_t)o) & mask_;
        if (have_[at]) {
            stats_.duplicate++;
            continue;
        }
        data_[at] = samples[i];
        have_[at] = 1;
        waiting_++;
        if ((int32_t)(playTs_ + (uint32_t)o + 1 - endTs_) > 0)
            endTs_ = playTs_ + (uint32_t)o + 1;
    }
}

bool Playout::present(uint32_t from, uint32_t n) const
{
    for (uint32_t i = 0; i < n; i++)
        if (!have_[(from + i) & mask_])
            return false;
    return true;
}

// Drops the next n samples unplayed.
void Playout::skip(uint32_t n)
{
    for (uint32_t i = 0; i < n; i++) {
        uint32_t at = playTs_ & mask_;
        if (have_[at]) {
            have_[at] = 0;
            waiting_--;
        }
        playTs_++;
    }
    stats_.cut += n;
    toCut_ -= std::min(toCut_, n);
    if (!toCut_)
        keepVoice_ = false;
}

// Once a window: behind when the least backlog in it was beyond the depth,
// and so was the least wait of the packets that came in it (a frame taken
// late counts a packet that came after its time as waiting, a packet's
// wait from its arrival does not).
void Playout::watchBacklog(size_t n, uint32_t overdue)
{
    if (!seen_)
        windowFrom_ = playTs_;
    low_ = std::min(low_, backlog() - std::min(backlog(), overdue));
    seen_ += (uint32_t)n;
    if (seen_ < kWindowFrames * (uint32_t)frame_)
        return;
    const uint32_t low = (uint32_t)std::min<int64_t>(low_, lowWait_);
    if (!toCut_ && low > (uint32_t)depth_ + kSlack) {
        toCut_ = behindBy_ = low - (uint32_t)depth_;
        sinceCut_ = kCutEvery;
    } else if (!toCut_ && low_ <= (uint32_t)depth_ + kSlack && (int32_t)(windowFrom_ - heldEnd_) >= 0) {
        // A whole window after its held start played (not one the held
        // packets were still coming in), nothing waited beyond the depth.
        keepVoice_ = false;
    }
    low_ = UINT32_MAX;
    lowWait_ = INT64_MAX;
    seen_ = 0;
}

void Playout::workOff()
{
    sinceCut_++;
    // A missing stretch, then a quiet frame: nothing heard is lost.
    uint32_t hole = 0;
    while (hole < toCut_ && hole < backlog() && !have_[(playTs_ + hole) & mask_])
        hole++;
    if (hole)
        skip(hole);
    const uint32_t f = (uint32_t)frame_;
    if (toCut_ && present(playTs_, f)) {
        bool quiet = true;
        for (uint32_t i = 0; i < f && quiet; i++)
            quiet = std::abs(data_[(playTs_ + i) & mask_]) < kQuiet;
        if (quiet) {
            skip(std::min(f, toCut_));
            return;
        }
    }
    if (!toCut_ || keepVoice_ || sinceCut_ < kCutEvery || !present(playTs_, kCutMax + kMatch))
        return;
    // The cut's length whose following samples best match those at its start.
    auto x = [this](uint32_t i) { return (double)data_[(playTs_ + i) & mask_]; };
    uint32_t best = kCutMin;
    double bestScore = -2;
    const uint32_t longest = std::max(kCutMin, std::min(kCutMax, toCut_ + kCutMin / 2));
    for (uint32_t len = kCutMin; len <= longest; len++) {
        double ab = 0, aa = 0, bb = 0;
        for (uint32_t i = 0; i < kMatch; i++) {
            ab += x(i) * x(len + i);
            aa += x(i) * x(i);
            bb += x(len + i) * x(len + i);
        }
        const double score = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = len;
        }
    }
    // What follows the cut fades in from what it replaces.
    for (uint32_t i = 0; i < kFade; i++) {
        const double w = (double)i / kFade;
        data_[(playTs_ + best + i) & mask_] = (int16_t)std::lround(x(i) * (1 - w) + x(best + i) * w);
    }
    skip(best);
    sinceCut_ = 0;
}

void Playout::take(int16_t *out, size_t n, uint32_t overdue)
{
    if (started_) {
        watchBacklog(n, overdue);
        if (toCut_)
            workOff();
    }
    for (size_t i = 0; i < n; i++) {
        if (!started_) {
            out[i] = 0;
            continue;
        }
        uint32_t at = playTs_ & mask_;
        if (have_[at]) {
            out[i] = data_[at];
            have_[at] = 0;
            waiting_--;
            history_[heard_ % kPeriod] = out[i];
            heard_++;
            leading_ = false;
            missing_ = 0;
            stats_.played++;
        } else if (heard_ >= kPeriod && missing_ < kConcealMax) {
            int32_t v = history_[(heard_ + missing_) % kPeriod];
            out[i] = (int16_t)(v * (int32_t)(kConcealMax - missing_) / (int32_t)kConcealMax);
            missing_++;
            stats_.concealed++;
        } else {
            out[i] = 0;
        }
        playTs_++;
    }
}

}  // namespace simdsp
