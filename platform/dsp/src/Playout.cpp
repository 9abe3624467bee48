#include "simdsp/Playout.h"

#include <algorithm>
#include <cstring>

namespace simdsp {

namespace {

constexpr uint32_t kCapacity = 4096;      // samples placed ahead at most
constexpr int64_t kJump = 8000;           // a timestamp this far off starts over
constexpr uint32_t kPeriod = 80;          // concealment repeats this many samples
constexpr uint32_t kConcealMax = 400;     // ... fading out over this many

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
}

// A stream (re)starts: its first packet is heard at the start of the first
// frame a whole depth after it arrived.
void Playout::restart(uint32_t ssrc, uint32_t ts, int32_t ahead, const char *why)
{
    why_ = why;
    std::fill(have_.begin(), have_.end(), 0);
    waiting_ = 0;
    started_ = true;
    ssrc_ = ssrc;
    int64_t lead = std::max<int64_t>(0, (int64_t)depth_ - ahead);
    lead = (lead + frame_ - 1) / frame_ * frame_;
    lead_ = (uint32_t)lead;
    playTs_ = ts - lead_;
    stats_.restarts++;
}

void Playout::put(uint32_t ssrc, uint32_t ts, const int16_t *samples, size_t n, int32_t ahead)
{
    n = std::min<size_t>(n, kCapacity / 2);
    if (n == 0)
        return;
    if (!started_ || ssrc != ssrc_) {
        restart(ssrc, ts, ahead, started_ ? "a new source" : "its first packet");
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
    int64_t off = (int32_t)(ts - playTs_);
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
    }
}

void Playout::take(int16_t *out, size_t n)
{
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
