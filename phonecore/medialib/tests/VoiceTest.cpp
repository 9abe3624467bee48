// The voice path on the simulated DSP: what the library asks for is heard
// in the speech path's WAV file and sent as RTP, measured with sox.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "VoiceKit.h"

namespace voicetest {
namespace {

// Starts a tone, digit or stream through the library, steps board time with run(), then measures
// the speech path's WAV file or the datagrams a loopback peer received. The simulated DSP appends
// to a growing WAV, so a test notes its length in seconds before acting and measures windows
// counted from there. On the RTP side peer->receive() both collects and discards: a call right
// before the action drops older packets. PayloadWav turns collected packets back into sound for
// the same sox measurements, while tshark decodes event, sequence and report fields.
TEST_F(Voice, KeyPressIsHeardAsItsDtmfPairOnTheSpeaker)
{
    // After set-up channel 0 is open toward the speaker; key tones are on.
    double before = Seconds(audio("speaker.wav"));
    // Key 5 sits in the 770 Hz row and the 1336 Hz column, the pair looked for below.
    ASSERT_EQ(board.command("key 5"), "ok");
    run(400);
    double at = before;
    std::vector<double> peaks = Peaks(audio("speaker.wav"), at, 0.3);
    EXPECT_TRUE(HasPeak(peaks, 770) && HasPeak(peaks, 1336)) << ::testing::PrintToString(peaks);
    // The window covers 350 to 390 ms of the 400 ms just run, so the tone must have ended by 350
    // ms.
    EXPECT_LT(Rms(audio("speaker.wav"), at + 0.35, 0.04), 0.001) << "the tone stops";
}

// One row of the cadence table. For a steady tone the on time still matters, since it sizes the
// measuring windows.
struct ToneCase {
    const char *name;
    uint32_t tone;
    double f1, f2;
    double on, off;  // seconds; off 0 = steady
};

// Call-progress set 2: dial 350+440 steady, ring-back 440+480 2 s / 4 s,
// busy 480+620 0.5 s / 0.5 s.
class VoiceTone : public Voice, public ::testing::WithParamInterface<ToneCase> {};

// Measures one full period plus the next on phase, so that both the pause and the repetition are
// seen.
TEST_P(VoiceTone, HasTheFrequenciesAndCadenceOfItsRow)
{
    const ToneCase &t = GetParam();
    Media_SetCptType((CptType_e)2);
    uint8_t sid = session(MEDIA_SPEECH_HANDSET);
    const std::string wav = audio("earpiece.wav");
    // Setting up the session has already let board time pass, so the tone begins at this offset
    // and not at zero.
    double start = Seconds(wav);
    ASSERT_EQ(Media_PlayTone(sid, t.tone, 0, 0, 0), 1);
    double period = t.off > 0 ? t.on + t.off : 3;
    run((int)((period + t.on + 0.3) * 1000));
    // The spectrum window must stay inside the first on phase: busy gets 0.4 s from 0.05 s, the
    // longer tones 0.9 s.
    std::vector<double> peaks = Peaks(wav, start + 0.05, std::min(t.on, 1.0) - 0.1);
    EXPECT_TRUE(HasPeak(peaks, t.f1) && HasPeak(peaks, t.f2)) << t.name << ::testing::PrintToString(peaks);
    // Keeps each window clear of the on/off edges. For busy the three windows are 0.06-0.44 s,
    // 0.56-0.94 s and 1.06-1.44 s.
    const double margin = 0.06;
    EXPECT_GT(Rms(wav, start + margin, t.on - 2 * margin), 0.05) << t.name;
    if (t.off > 0) {
        EXPECT_LT(Rms(wav, start + t.on + margin, t.off - 2 * margin), 0.001) << t.name << " pauses";
        EXPECT_GT(Rms(wav, start + period + margin, t.on - 2 * margin), 0.05) << t.name << " comes again";
    } else {
        EXPECT_GT(Rms(wav, start + 1, 2), 0.05) << t.name << " stays on";
    }
    ASSERT_EQ(Media_StopTone(sid), 1);
    // Only the last 50 ms are measured, which leaves the tone the first 50 ms to die away.
    run(100);
    double end = Seconds(wav);
    EXPECT_LT(Rms(wav, end - 0.05, 0.05), 0.001) << t.name << " stops";
}

INSTANTIATE_TEST_SUITE_P(Set2, VoiceTone,
                         ::testing::Values(ToneCase{ "dial", MEDIA_TONE_DIAL_TONE1, 350, 440, 3, 0 },
                                           ToneCase{ "ringback", MEDIA_TONE_RING_BACK, 440, 480, 2, 4 },
                                           ToneCase{ "busy", MEDIA_TONE_BUSY, 480, 620, 0.5, 0.5 }),
                         [](const auto &i) { return std::string(i.param.name); });

// Digits the phone sends as RFC 2833 events, decoded by tshark, and heard
// locally at the same time (generator local + RFC 2833).
TEST_F(Voice, DigitsGoOutAsRfc2833EventsAndAreHeard)
{
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_ALAW, MEDIA_DTMF_RFC2833);
    run(100);
    // Drops the audio packets sent so far, so that the capture starts with the digit.
    peer->receive();
    const std::string wav = audio("earpiece.wav");
    double start = Seconds(wav);
    MediaDtmfInfo_t d{ 9, 2, 100 };
    ASSERT_EQ(Media_SendDtmf(sid, &d), 1);
    run(400);
    auto got = peer->receive();
    ASSERT_FALSE(got.empty());
    std::string pcap = root.root() + "/dtmf.pcap";
    peer->writePcap(pcap, got, localPort);
    // Payload type 101 is dynamic, so tshark has to be told that it carries telephone events, and
    // that this port carries RTP. The two fields come out separated by a tab.
    std::string out = Shell("tshark -r " + pcap + " -d udp.port==" + std::to_string(remotePort) +
                            ",rtp -o rtpevent.event_payload_type_value:101 -Y rtpevent -T fields -e rtpevent.event_id "
                            "-e rtpevent.end_of_event");
    // Event 9 must appear both in progress (end bit 0) and finished (end bit 1).
    EXPECT_NE(out.find("9\t0"), std::string::npos) << out;
    EXPECT_NE(out.find("9\t1"), std::string::npos) << out;
    // Matches "Error" as well as "error"; Shell includes stderr here, so a complaint from tshark
    // fails the test too.
    EXPECT_EQ(out.find("rror"), std::string::npos) << out;
    std::vector<double> peaks = Peaks(wav, start + 0.02, 0.08);
    EXPECT_TRUE(HasPeak(peaks, 852) && HasPeak(peaks, 1477)) << ::testing::PrintToString(peaks);
}

// Payload bytes of the RTP packets of one payload type, as a WAV (sox).
std::string PayloadWav(const std::string &dir, const std::vector<std::vector<uint8_t>> &packets, uint8_t pt,
                       const char *encoding)
{
    // Each call overwrites the same two files, so a result has to be measured before the next call
    // with the same directory.
    std::string raw = dir + "/payload.raw", wav = dir + "/payload.wav";
    FILE *f = fopen(raw.c_str(), "wb");
    // The mask strips the marker bit from the payload type. Payloads are joined in arrival order
    // after a fixed 12-byte header, and packets of other types, such as events, are left out.
    for (const auto &p : packets)
        if (p.size() > 12 && (p[1] & 0x7F) == pt)
            fwrite(p.data() + 12, 1, p.size() - 12, f);
    fclose(f);
    Shell("sox -t raw -r 8000 -c 1 -e " + std::string(encoding) + " -b 8 " + raw + " -b 16 " + wav);
    return wav;
}

// In-band mode has no event packets to decode, so the digit is looked for in the sound of the
// mu-law payloads, type 0.
TEST_F(Voice, InbandDigitsTravelInTheRtpAudio)
{
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_MULAW, MEDIA_DTMF_INBAND);
    run(100);
    peer->receive();
    // Code 10 is the star key: 941 Hz row, 1209 Hz column.
    MediaDtmfInfo_t d{ 10, 1, 100 };
    ASSERT_EQ(Media_SendDtmf(sid, &d), 1);
    run(300);
    std::string wav = PayloadWav(root.root(), peer->receive(), 0, "mu-law");
    std::vector<double> peaks = Peaks(wav, 0.02, 0.08);
    EXPECT_TRUE(HasPeak(peaks, 941) && HasPeak(peaks, 1209)) << ::testing::PrintToString(peaks);
}

// A sox-made digit in the microphone is a local digit in out-of-band mode.
TEST_F(Voice, MicrophoneDigitsAreLocalDigitsOutOfBand)
{
    // The two sines of digit 1 are mixed to one channel for 0.2 s and followed by 0.8 s of
    // silence, which gives the digit a clear end.
    Synth(audio("handset-mic.wav"), "synth 0.2 sin 697 sin 1209 remix - vol 0.4 pad 0 0.8");
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_MULAW, MEDIA_DTMF_INFO);
    run(1200);
    bool tdm = false;
    for (const MediaEvent_t &e : takeEvents())
        tdm = tdm || (e.event == MEDIA_TDM_DTMF_EVENT && e.sessionId == sid && e.data == '1');
    EXPECT_TRUE(tdm) << "digit 1 from the microphone";
}

// A peer's RFC 2833 events become network digit events.
TEST_F(Voice, PeerEventsBecomeNetworkDigits)
{
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_ALAW, MEDIA_DTMF_RFC2833);
    run(60);
    // Six packets describe one event: they share timestamp 8000 while the sequence number rises
    // from 100 to 105. Durations grow 160, 320, 480, then the end packet comes three times with
    // 480. Byte 0x8a is the end bit plus volume 10.
    for (int i = 0; i < 6; i++) {
        bool end = i >= 3;
        uint16_t dur = (uint16_t)(160 * (end ? 3 : i + 1));
        peer->send(localPort, RtpPacket(101, (uint16_t)(100 + i), 8000, 0x1234, { 11, (uint8_t)(end ? 0x8a : 0x0a),
                                                                              (uint8_t)(dur >> 8), (uint8_t)dur },
                                   i == 0));
        run(20);
    }
    run(40);
    // Counted instead of flagged, because a repeated end packet taken for a new digit would show
    // up as 2 or more.
    int digits = 0;
    for (const MediaEvent_t &e : takeEvents())
        if (e.event == MEDIA_NW_DTMF_EVENT && e.sessionId == sid && e.data == '#')
            digits++;
    EXPECT_EQ(digits, 1) << "one digit for the event and its repeated end";
}

TEST_F(Voice, BuiltInRingPlaysItsTwoFrequencies)
{
    uint8_t sid = session(MEDIA_SPEECH_SPEAKER);
    const std::string wav = audio("speaker.wav");
    double start = Seconds(wav);
    ASSERT_EQ(Media_PlayTone(sid, MEDIA_TONE_RINGING, 0, 0, 0), 1);
    run(1000);
    std::vector<double> peaks = Peaks(wav, start + 0.1, 0.8);
    EXPECT_TRUE(HasPeak(peaks, 425) && HasPeak(peaks, 480)) << ::testing::PrintToString(peaks);
    EXPECT_GT(Rms(wav, start + 0.1, 0.8), 0.02);
}

// Checks the same microphone sine before, during and after mute, so silence in the middle can only
// count once sound was proven.
TEST_F(Voice, MuteSilencesTheOutgoingAudio)
{
    Synth(audio("handset-mic.wav"), "synth 1 sin 1000 vol 0.3");
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_ALAW, MEDIA_DTMF_RFC2833);
    run(500);
    std::string before = PayloadWav(root.root(), peer->receive(), 8, "a-law");
    EXPECT_TRUE(HasPeak(Peaks(before, 0.1, 0.3, 1), 1000));
    EXPECT_GT(Rms(before, 0.1, 0.3), 0.1);
    ASSERT_EQ(Media_SetMuteMode(sid), 1);
    // Lets the change take effect, then throws away packets that may still hold audio from before
    // it.
    run(100);
    peer->receive();
    run(400);
    std::string muted = PayloadWav(root.root(), peer->receive(), 8, "a-law");
    EXPECT_GT(Seconds(muted), 0.3) << "packets still flow";
    // A-law has no zero code; its smallest step decodes to about 8 of 32768, or 0.00024, so
    // silence is a small limit and not an exact 0.
    EXPECT_LT(Rms(muted, 0, 0.3), 0.001);
    ASSERT_EQ(Media_CancelMuteMode(sid), 1);
    run(100);
    peer->receive();
    run(300);
    EXPECT_GT(Rms(PayloadWav(root.root(), peer->receive(), 8, "a-law"), 0.05, 0.2), 0.1);
}

// While held the phone sends no RTP; afterwards its numbers go on from the
// last one sent, so a receiver counts no loss. Its sender reports carry a
// report block of the far end's stream.
TEST_F(Voice, HoldLeavesNoHoleInTheSequenceAndReportsCarryAReceptionBlock)
{
    Synth(audio("handset-mic.wav"), "synth 1 sin 700 vol 0.3");
    uint8_t sid = callOn(MEDIA_SPEECH_HANDSET, MEDIA_CODER_ALAW, MEDIA_DTMF_RFC2833);
    // RTCP uses the port after the RTP port, so the reports need a socket of their own.
    UdpPeer rtcp((uint16_t)(remotePort + 1));
    std::vector<std::vector<uint8_t>> sent, reports;
    // The first 2 s use 100 numbers, up to 65499. After the hold 36 more reach 65535, and the next
    // packet carries 0.
    uint16_t seq = 65400;  // wraps during the call
    uint32_t ts = 1000;
    const uint32_t ssrc = 0x5eed;
    // Plays the far end in 20 ms steps and collects what the phone sends. The timestamp advances
    // by 160 even while the far end is quiet, but the sequence number moves only with a packet, so
    // the pause is no loss in this direction either.
    auto talk = [&](int ms, bool farEndTalks) {
        for (int t = 0; t < ms; t += 20) {
            if (farEndTalks)
                peer->send(localPort, RtpPacket(8, seq++, ts, ssrc, std::vector<uint8_t>(160, 0xD5)));
            ts += 160;
            run(20);
            for (auto &p : peer->receive())
                sent.push_back(p);
            for (auto &p : rtcp.receive())
                reports.push_back(p);
        }
    };
    // The far end's sender report: NTP 0x11223344.55667788.
    std::vector<uint8_t> sr = { 0x80, 200, 0, 6, 0, 0, 0x5e, 0xed, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                0x77, 0x88, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 160 };
    // Sent ahead of the audio with the same SSRC, so the phone has a sender report to refer back
    // to in its own report blocks.
    rtcp.send((uint16_t)(localPort + 1), sr);
    talk(2000, true);
    ASSERT_EQ(Media_UpdateConnModeRtp(sid, MEDIA_CONN_INACTIVE), 1);
    talk(5000, false);
    ASSERT_EQ(Media_UpdateConnModeRtp(sid, MEDIA_CONN_SEND_RECV), 1);
    talk(7000, true);

    std::string pcap = root.root() + "/held.pcap";
    peer->writePcap(pcap, sent, localPort);
    std::string d = "-d udp.port==" + std::to_string(remotePort) + ",rtp ";
    std::string streams = Shell("tshark -r " + pcap + " " + d + "-q -z rtp,streams", false);
    EXPECT_NE(streams.find(" 0 (0.0%)"), std::string::npos) << streams;
    std::istringstream seqs(Shell("tshark -r " + pcap + " " + d + "-Y rtp -T fields -e rtp.seq", false));
    long prev = -1, n = 0, s;
    while (seqs >> s) {
        if (prev >= 0) {
            // The mask lets 0 follow 65535.
            EXPECT_EQ(s, (prev + 1) & 0xFFFF) << "packet " << n;
        }
        prev = s;
        n++;
    }
    // The 7 s after the hold give about 350 packets at 20 ms each, so a larger count needs the 2 s
    // before it as well.
    EXPECT_GT(n, 350) << "before and after the hold";

    std::string rpcap = root.root() + "/reports.pcap";
    rtcp.writePcap(rpcap, reports, (uint16_t)(localPort + 1));
    std::string fields = Shell("tshark -r " + rpcap + " -d udp.port==" + std::to_string(remotePort + 1) +
                                   ",rtcp -Y 'rtcp.pt==200' -T fields -E separator=, -e rtcp.rc -e rtcp.ssrc.fraction "
                                   "-e rtcp.ssrc.cum_nr -e rtcp.ssrc.ext_high -e rtcp.ssrc.lsr -e rtcp.ssrc.dlsr "
                                   "-e rtcp.ssrc.identifier",
                               false);
    std::istringstream lines(fields);
    std::string line;
    int blocks = 0;
    while (std::getline(lines, line)) {
        // Splits at commas and keeps empty cells in between, so the positions match the order of
        // the -e options.
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, ',');)
            f.push_back(c);
        // The identifiers last: the block's, then the SDES chunk's.
        ASSERT_GE(f.size(), 2u) << line;
        // A report without a reception block has a count of 0 and none of the fields checked
        // below.
        if (f[0] != "1")
            continue;
        blocks++;
        ASSERT_GE(f.size(), 7u) << line;
        EXPECT_EQ(f[1], "0") << "fraction lost: " << line;
        EXPECT_EQ(f[2], "0") << "cumulative loss: " << line;
        // The upper 16 bits count wraps. With 450 packets sent, the last number is 313, which
        // extends to 65536 + 313 = 65849.
        EXPECT_GT(std::stoul(f[3], nullptr, 0), 65536u) << "highest sequence, one cycle: " << line;
        // LSR is the middle 32 bits of the NTP time: 0x11223344.55667788 gives 0x33445566.
        EXPECT_EQ(std::stoul(f[4], nullptr, 0), 0x33445566u) << "LSR: " << line;
        EXPECT_GT(std::stoul(f[5], nullptr, 0), 0u) << "DLSR: " << line;
        EXPECT_EQ(std::stoul(f[6], nullptr, 0), ssrc) << line;
    }
    // Without this the loop could pass by finding no block to check.
    EXPECT_GE(blocks, 1) << "a sender report with a reception report block\n" << fields;
}

}  // namespace
}  // namespace voicetest
