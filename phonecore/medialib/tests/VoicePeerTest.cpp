// The voice path against real peers: sipp's RTP echo.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <sstream>

#include "LoopCapture.h"
#include "VoiceKit.h"

namespace voicetest {
namespace {

// Captured, on a loopback of its own.
class VoicePeer : public peers::OnOwnLoopback<Voice> {};

// A sine in the microphone goes to sipp's RTP echo and comes back to the
// earpiece; the capture on lo shows a clean stream.
TEST_F(VoicePeer, RoundTripThroughSippEcho)
{
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    Synth(audio("handset-mic.wav"), "synth 1 sin 700 vol 0.3");
    uint16_t local = FreePortPair(), echo = FreePortPair(), sip = FreePortPair();
    Process sipp({ "sipp", "-sn", "uas", "-i", "127.0.0.1", "-p", std::to_string(sip), "-mi", "127.0.0.1", "-mp",
                   std::to_string(echo), "-rtp_echo", "-nostdin", "-trace_err", "-error_file", root.root() + "/sipp.err" });
    peers::LoopCapture cap(root.root(), "udp port " + std::to_string(local), "echo.pcap");
    const std::string &pcap = cap.file();
    call(local, echo, MEDIA_CODER_ALAW, MEDIA_DTMF_RFC2833);
    const std::string wav = audio("earpiece.wav");
    double start = Seconds(wav);
    // tcpdump held for a part of the stream, as a busy host may hold it:
    // the kernel keeps what came meanwhile for it (about 120 packets both
    // ways).
    run(700, true);
    const bool held = cap.pid() > 0 && kill(cap.pid(), SIGSTOP) == 0;
    run(600, true);
    if (held)
        kill(cap.pid(), SIGCONT);
    run(700, true);
    cap.Stop();
    sipp.stop();
    std::vector<double> peaks = Peaks(wav, start + 1.0, 0.9, 1);
    EXPECT_TRUE(HasPeak(peaks, 700)) << ::testing::PrintToString(peaks);
    EXPECT_GT(Rms(wav, start + 1.0, 0.9), 0.05);

    if (!cap.ok()) return cap.Require();
    std::string d = "-d udp.port==" + std::to_string(local) + ",rtp ";
    std::string streams = Shell("tshark -r " + pcap + " " + d + "-q -z rtp,streams", false);
    EXPECT_NE(streams.find("127.0.0.1"), std::string::npos) << streams;
    // (tcpdump's last lines count what the kernel dropped of the capture.)
    const std::string said = Shell("tail -3 " + pcap + ".tcpdump.out", false);
    EXPECT_EQ(streams.find(" X"), std::string::npos) << streams << said;
    EXPECT_NE(said.find("\n0 packets dropped by kernel"), std::string::npos) << said;
    EXPECT_EQ(Shell("tshark -r " + pcap + " " + d + "-Y _ws.malformed", false), "") << "no malformed packet";
    std::istringstream sent(Shell("tshark -r " + pcap + " " + d + "-Y 'rtp && udp.srcport==" + std::to_string(local) +
                                  "' -T fields -e rtp.seq -e rtp.timestamp -e rtp.ssrc", false));
    std::set<std::string> ssrcs;
    long seq = -1, ts = -1, n = 0, s, t;
    std::string ssrc;
    while (sent >> s >> t >> ssrc) {
        if (seq >= 0) {
            EXPECT_EQ(s, (seq + 1) & 0xFFFF) << "packet " << n;
            EXPECT_EQ(t, (ts + 160) & 0xFFFFFFFFL) << "packet " << n;
        }
        seq = s;
        ts = t;
        ssrcs.insert(ssrc);
        n++;
    }
    // A loaded host may drop timer ticks; seq and timestamp above show the stream has no gaps.
    EXPECT_GT(n, 25) << "a stream, not a few packets";
    EXPECT_EQ(ssrcs.size(), 1u);
}

}  // namespace
}  // namespace voicetest
