// The simulated DSP's media work: what its channels do with the commands
// the host sent (open, codec path, RTP, tones, digits, playback, mute) on
// the board clock, with audio from and to WAV files per speech path.
//
//   simdsp::Media media;
//   media.setAudioDir(dir);
//   media.command(decoded);          // every command the DSP accepted
//   media.network(channel, protocol, bytes);   // RTP/RTCP from the host
//   media.run(nowUs);                // frames up to now
//   for (auto &p : media.takeOutput()) queue(p);   // packets for the host
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phonesys/RxTimes.h"
#include "simdsp/Audio.h"
#include "simdsp/Commands.h"
#include "simdsp/Packet.h"
#include "simdsp/Playout.h"

namespace simdsp {


enum class SpeechPath { None = -1, Handset = 0, Speaker = 1, Headset = 2 };

class Media {
public:
    Media();
    ~Media();
    Media(Media &&);
    Media &operator=(Media &&);

    // Folder of the WAV files; "" keeps audio in memory only.
    void setAudioDir(const std::string &dir);
    // The call-progress device configuration packet (its tone table).
    void setCallProgress(const std::vector<uint8_t> &packet) { cpt_ = packet; }

    void command(const Command &c);
    // A network packet from the host: protocol 1 RTP, 2 RTCP (bytes from the
    // RTP header on), arrived at nowUs (0: at the last run).
    void network(int channel, int protocol, const std::vector<uint8_t> &payload, uint64_t nowUs = 0);
    // Runs the frames that are due at nowUs (board clock).
    void run(uint64_t nowUs);
    // How long the board's own loop did not run before this wake (simboard
    // held or starved): the frames run now are late by it.
    void boardStall(uint64_t us) { boardStallUs_ = us; }
    // Where the daemon noted when each RTP packet reached the host and how
    // long it waited there (the ring under the phone's root by default;
    // nullptr: not known).
    void setReceiveTimes(std::function<const RxTimes *()> f) { rxTimes_ = std::move(f); }
    // Packets made since the last call (events on the host ring, media on
    // the network ring).
    std::vector<Packet> takeOutput();
    // Forgets every channel (device reset).
    void reset();

    // For tests and the control socket.
    struct ChannelView {
        bool open = false, rtp = false, mute = false;
        SpeechPath out = SpeechPath::None, mic = SpeechPath::None;
        uint32_t ssrc = 0;
        uint16_t seq = 0;
        uint32_t timestamp = 0;
        uint32_t sent = 0, received = 0;
        int dtmfMode = 1;
        Playout::Stats playout;
    };
    ChannelView channel(int ch) const;
    // How late the ticks came for their first frame. A late tick runs
    // every frame it missed, up to the catch-up limit; beyond it frames
    // are skipped on every clock.
    struct Timing {
        uint64_t ticks = 0;
        uint64_t late10 = 0, late50 = 0;  // ticks at least 10 / 50 ms late
        uint64_t maxLateUs = 0, sumLateUs = 0;
        uint64_t skippedFrames = 0;
    };
    const Timing &timing() const { return timing_; }
    // The last lines the DSP logged (late ticks, voice not heard and why).
    const std::deque<std::string> &log() const { return log_; }
    static const char *PathName(SpeechPath p);
    std::string sinkPath(SpeechPath p) const;
    std::string micPath(SpeechPath p) const;

private:
    struct Channel;
    struct Paths;
    Channel &chan(int ch);
    void frame();
    void frameChannel(int ch, Channel &c, const std::vector<int16_t> *mic, int16_t *out, int16_t *playOut);
    void sendRtp(int ch, Channel &c, const int16_t *samples);
    void sendEvent(int ch, Channel &c, bool end);
    void sendRtcp(int ch, Channel &c);
    void ibsEvent(int ch, int point, int code, int edge, unsigned ms);
    void playRequest(int ch);
    void startTone(Channel &c, const Command &cmd);
    void startDigits(Channel &c, const Command &cmd);
    void activate(Channel &c, const Command &cmd, bool update);
    void rtpIn(int ch, Channel &c, const std::vector<uint8_t> &p, uint64_t nowUs);
    void rtcpIn(Channel &c, const std::vector<uint8_t> &p, uint64_t nowUs);
    void receptionReport(Channel &c, std::vector<uint8_t> &p);

    void emit(const Packet &p);
    void note(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    // heardNow: samples of this frame the stream filled.
    void trackGap(int ch, Channel &c, uint64_t heardNow);
    void noteGap(int ch, Channel &c);
    void noteSilenceToEnd(int ch, Channel &c);
    void trackBehind(int ch, Channel &c, uint64_t cutBefore);
    Timing timing_;
    uint64_t tickLateUs_ = 0;
    uint64_t boardStallUs_ = 0;
    std::function<const RxTimes *()> rxTimes_ = RxTimesMap;
    std::deque<std::string> log_;
    std::vector<Packet> out_;
    std::string dir_;
    std::vector<uint8_t> cpt_;
    std::map<int, std::unique_ptr<Channel>> channels_;
    std::unique_ptr<Paths> paths_;
    uint64_t nextFrameUs_ = 0;
    uint64_t frames_ = 0;
    uint64_t nowUs_ = 0;
};

}  // namespace simdsp
