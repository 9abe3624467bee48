// Test kit of the voice path: the media library on the real driver in a
// simboard process whose simulated DSP writes and reads WAV files, a
// stepped board clock with the library's 10 ms task run on every tick, and
// sox to measure what came out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MediaTestKit.h"
#include "medialib/MediaLib.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace voicetest {

// Frequencies that stand out in a stretch of a WAV file (sox's spectrum),
// strongest first, at most `count`, each at least 40 Hz from the others.
std::vector<double> Peaks(const std::string &wav, double start, double length, size_t count = 2);
// RMS amplitude (0-1) of a stretch, from sox's statistics.
double Rms(const std::string &wav, double start, double length);
// Length of a WAV file in seconds (sox).
double Seconds(const std::string &wav);
// A sox-made WAV (8 kHz, 16-bit, mono) from sox's synth arguments.
void Synth(const std::string &wav, const std::string &synth);
// True when some peak lies within 8 Hz of f.
bool HasPeak(const std::vector<double> &peaks, double f);
using mediatest::FreePortPair;

// A UDP socket on 127.0.0.1 standing for the far end.
class UdpPeer {
public:
    explicit UdpPeer(uint16_t port);
    ~UdpPeer();
    // Datagrams waiting, oldest first.
    std::vector<std::vector<uint8_t>> receive();
    void send(uint16_t port, const std::vector<uint8_t> &data);
    // Writes datagrams as a capture file tshark reads (UDP from `from` to
    // this peer's port).
    void writePcap(const std::string &path, const std::vector<std::vector<uint8_t>> &datagrams, uint16_t from) const;

private:
    int fd_ = -1;
    uint16_t port_;
};

// RTP packet: version 2, the payload after a 12-byte header.
std::vector<uint8_t> RtpPacket(uint8_t pt, uint16_t seq, uint32_t ts, uint32_t ssrc, const std::vector<uint8_t> &payload,
                               bool marker = false);
// Runs a command, returns its output (stderr too when asked).
std::string Shell(const std::string &cmd, bool withErrors = true);

// A program run in the background, stopped (SIGTERM, then SIGKILL) when
// asked or destroyed.
class Process {
public:
    // Output to `out` when given, else discarded.
    explicit Process(const std::vector<std::string> &argv, const std::string &out = std::string());
    ~Process() { stop(); }
    void stop();
    bool running();

private:
    int pid_ = -1;
};

class Voice : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Board time passes in 10 ms ticks, the library's task runs after each.
    // With `paced`, each tick also leaves a real peer a moment to answer;
    // with `realTime` the board clock keeps pace with the wall clock.
    void run(int ms, bool paced = false, bool realTime = false);
    std::string audio(const std::string &name) const { return root.root() + "/.standin/audio/" + name; }
    // A session with a channel on a speech path (after 50 ms).
    uint8_t session(uint32_t path);
    // A call on a path to `peer`, a socket at the remote port pair.
    uint8_t callOn(uint32_t path, uint32_t coder, uint32_t dtmf);
    // A session with a channel and RTP to the remote port pair on loopback.
    uint8_t call(uint16_t local, uint16_t remote, uint32_t coder, uint32_t dtmf, MediaRtpInfo_t *out = nullptr);
    std::vector<MediaEvent_t> takeEvents();

    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    std::unique_ptr<UdpPeer> peer;
    uint16_t localPort = 0, remotePort = 0;
};

}  // namespace voicetest
