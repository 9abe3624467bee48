// Playout (jitter) buffer of a channel's received voice: decoded packets
// are placed by RTP timestamp and played out at a fixed depth, a missing
// stretch is concealed from the audio before it, and a packet that comes
// after its place was played is dropped. A stream is placed so that its
// first packet is heard a whole depth after it arrived (the channel's first
// stream: after it reached the phone), on a frame's start
// (sooner when a packet after it comes sooner on its pace, before the first
// is heard): a later packet up to the depth later than the first one's pace
// is heard.
// What waits beyond the depth for a while (a late burst, a stall) is worked
// off: a missing or quiet frame is skipped whole, else one stretch about a
// frame long is cut every few frames where the voice after it matches it.
// A stream whose first packets the phone held though they reached it on
// their pace (kept until the call connected) is played whole from its
// first: what they left waiting is worked off in its pauses alone.
//
//   simdsp::Playout jb(480, 80);              // depth, frame in samples
//   jb.put(ssrc, ts, samples, 160, ahead);     // each packet as it arrives
//   jb.take(frame, 80);                        // every frame
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simdsp {

// How a packet came, by the kernel's receive times where known: on its pace
// against the stream's first (it came no sooner than its place by that one),
// held in the host before it came to the playout, and for how long
// (samples).
struct PlayoutWire {
    bool onPace = false;
    bool held = false;
    uint32_t waited = 0;
};

class Playout {
public:
    Playout(int depthSamples, int frameSamples);
    // Frames over which the least wait is watched.
    static constexpr uint32_t kWindowFrames = 20;

    using Wire = PlayoutWire;
    // ahead: samples from the packet's arrival to the start of the next
    // frame taken (negative when that frame is overdue).
    void put(uint32_t ssrc, uint32_t ts, const int16_t *samples, size_t n, int32_t ahead = 0, Wire wire = Wire());
    // overdue: samples after its time the frame is taken (a late tick runs
    // the frames it missed): the wait watched is less by them.
    void take(int16_t *out, size_t n, uint32_t overdue = 0);
    void reset();

    struct Stats {
        uint64_t played = 0;     // samples from packets
        uint64_t concealed = 0;  // samples made up for missing ones
        uint64_t late = 0;       // samples dropped: their place was played
        uint64_t duplicate = 0;  // samples dropped: their place was filled
        uint64_t restarts = 0;   // streams started (first, new source, jump)
        uint64_t cut = 0;        // samples worked off while behind
        uint64_t sooner = 0;     // samples a start was brought sooner by
    };
    const Stats &stats() const { return stats_; }
    // Samples waiting from the play position on.
    size_t waiting() const { return waiting_; }
    // Why the stream last started over, and the samples its packet then
    // waited from the start of the next frame taken.
    const char *restartReason() const { return why_; }
    uint32_t lead() const { return lead_; }
    // Behind: the least wait over the last window of frames was beyond the
    // depth; what is still to be worked off, and the excess then found.
    bool behind() const { return toCut_ > 0; }
    // The wait its start's held packets left is worked off in pauses alone.
    bool keepsVoice() const { return keepVoice_; }
    uint32_t behindBy() const { return behindBy_; }
    // Samples from the play position to the end of the newest one placed.
    uint32_t backlog() const { return started_ && (int32_t)(endTs_ - playTs_) > 0 ? endTs_ - playTs_ : 0; }
    // Samples from the play position to a packet's place in the stream
    // playing: below 0 when its place was played already; 0 for another.
    int64_t placeOf(uint32_t ssrc, uint32_t ts) const
    {
        return started_ && ssrc == ssrc_ ? (int64_t)(int32_t)(ts - playTs_) : 0;
    }

private:
    void restart(uint32_t ssrc, uint32_t ts, int32_t ahead, const char *why);
    void placeSooner(uint32_t ts, int32_t ahead);
    void watchBacklog(size_t n, uint32_t overdue);
    void workOff();
    bool present(uint32_t from, uint32_t n) const;
    void skip(uint32_t n);

    int depth_;
    int frame_;
    std::vector<int16_t> data_;
    std::vector<uint8_t> have_;
    uint32_t mask_;
    bool started_ = false;
    uint32_t ssrc_ = 0;
    uint32_t playTs_ = 0;  // timestamp of the next sample played
    size_t waiting_ = 0;
    // The last samples played from packets, repeated while concealing.
    std::vector<int16_t> history_;
    uint64_t heard_ = 0;
    uint32_t missing_ = 0;  // samples concealed in a row
    Stats stats_;
    const char *why_ = "";
    uint32_t lead_ = 0;
    uint32_t endTs_ = 0;        // end of the newest sample placed
    uint32_t low_ = UINT32_MAX; // least backlog in this window
    int64_t lowWait_ = INT64_MAX; // least wait of a packet that came in it
    uint32_t seen_ = 0;         // samples taken in this window
    uint32_t windowFrom_ = 0;   // the play position at its start
    uint32_t toCut_ = 0, behindBy_ = 0;
    uint32_t sinceCut_ = 0;     // frames since the last voiced cut
    // Not yet heard since it started; the earliest timestamp placed then.
    bool leading_ = false;
    uint32_t firstTs_ = 0;
    // Its first packets held in the host while they came on their pace
    // (only at the channel's first start: a stall later is caught up).
    bool opening_ = false, keepVoice_ = false;
    // The end of the voice the phone held before the channel's first stream
    // began (its timestamp): kept until it has played.
    uint32_t heldEnd_ = 0;
};

}  // namespace simdsp
