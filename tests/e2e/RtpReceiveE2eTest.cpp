// The RTP a call hears, in a phone with the debug settings ./run gives it
// (the media debug flags off): a far end sending from another port of its
// SDP's address, a stranger on that address beside it, eight strangers
// before the answer, a flood of the far end before the ACK; and the lines in
// phonecore's log that say what was dropped.
#include <dirent.h>
#include <signal.h>
#include <string.h>

#include <srtp2/srtp.h>

#include <time.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>

#include "phonesys/RxTimes.h"

#include "Baresip.h"
#include "PhoneFixture.h"
#include "RtpStranger.h"
#include "StallProbe.h"
#include "ToneBlocks.h"

#include "simdsp/Audio.h"

namespace {

using namespace e2e;

using tonetest::BlockDb;
using tonetest::kBlock;
using tonetest::kQuietDb;

constexpr double kFarHz = 440, kMovedHz = 600;
const uint32_t kFarSsrc = kStrangerSsrc ^ (uint32_t)kFarHz;

// The debug settings ./run writes (scripts/runphone/programs.py), read from
// there: "" when they are not found.
std::string RunDebugRecord()
{
    std::ifstream in(Src("scripts/runphone/programs.py"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "bytes([2, 1] + [0] * 17 + [2, 2, ";
    const size_t at = text.find(key);
    unsigned low = 0, high = 0;
    if (at == std::string::npos || sscanf(text.c_str() + at + key.size(), "%i, %i]", &low, &high) != 2)
        return "";
    std::string rec(23, '\0');
    rec[0] = 2;
    rec[1] = 1;
    rec[19] = 2;
    rec[20] = 2;
    rec[21] = (char)low;
    rec[22] = (char)high;
    return rec;
}

class RtpReceiveTest : public PhoneCallTest {
protected:
    void PrepareRoot() override
    {
        PreparePhoneRoot(root_);
        const std::string rec = RunDebugRecord();
        ASSERT_EQ(rec.size(), 23u) << "./run's debug settings not found in scripts/runphone/programs.py";
        ASSERT_EQ((uint8_t)rec[21] & 0x40, 0) << "./run turns the media debug flags on";
        root_.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
    }

    // Eight busy loops beside the call when on (a busy host).
    std::vector<pid_t> BusyLoops(bool on)
    {
        std::vector<pid_t> busy;
        for (int i = 0; on && i < 8; i++)
            busy.push_back(Start({ "/bin/sh", "-c", "while :; do :; done" }, "busy" + std::to_string(i)));
        return busy;
    }

    static void StopAll(const std::vector<pid_t> &pids)
    {
        for (pid_t pid : pids)
            peers::Stop(pid);
    }

    // A call in through kamailio whose SDP names farIp:sdpPort (nobody sends
    // from there unless the test does), its ACK ackMs after the 200; the
    // phone rings. The phone's RTP port in rtpPort.
    pid_t CallIn(const std::string &farIp, uint16_t sdpPort, int ackMs, uint16_t *rtpPort)
    {
        pid_t sipp = Sipp("pbx_call_in_media_at.xml", Caller,
                          { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort), "-d",
                            std::to_string(ackMs) });
        EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        *rtpPort = PhoneRtpPort(Log());
        EXPECT_NE(*rtpPort, 0) << "the log tells no RTP port";
        ringingAt_ = Log().size();
        return sipp;
    }

    // A call in whose SDP names farIp:oldPort, a re-INVITE 2 s after
    // the answer naming farIp:newPort; the phone rings. Its RTP port in
    // rtpPort.
    pid_t CallInMoved(const std::string &farIp, uint16_t oldPort, uint16_t newPort, uint16_t *rtpPort)
    {
        pid_t sipp = Sipp("pbx_call_in_moves_media.xml", Caller,
                          { "-key", "old_ip", farIp, "-key", "old_port", std::to_string(oldPort), "-key", "new_ip", farIp,
                            "-key", "new_port", std::to_string(newPort) });
        EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        ringingAt_ = Log().size();
        *rtpPort = PhoneRtpPort(Log());
        EXPECT_NE(*rtpPort, 0) << "the log tells no RTP port";
        return sipp;
    }

    // The line of the first packet dropped after a re-INVITE named
    // farIp:newPort.
    static std::string MovedLine(const std::string &farIp, uint16_t newPort)
    {
        return " dropped: the far end is " + farIp + ":" + std::to_string(newPort) + " (";
    }

    // The call connected, then the earpiece read for `seconds` more; the
    // earpiece's length at the connect.
    double Connected(double seconds)
    {
        const std::string earpiece = Audio("earpiece.wav");
        EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
        const double at = Seconds(earpiece);
        EXPECT_TRUE(WaitFor([&] { return Seconds(earpiece) > at + seconds; })) << earpiece;
        return at;
    }

    // Blocks of the earpiece from `from` seconds on (to `to`, 0: its end)
    // loud and holding a tone of hz.
    size_t ToneBlocks(double hz, double from = 0, double to = 0)
    {
        std::vector<int16_t> all;
        EXPECT_TRUE(simdsp::ReadWav(Audio("earpiece.wav"), all));
        const size_t end = to > 0 ? std::min(all.size(), (size_t)(to * simdsp::kSampleRate)) : all.size();
        size_t n = 0;
        for (size_t b = (size_t)(from * simdsp::kSampleRate) / kBlock * kBlock; b + kBlock <= end; b += kBlock) {
            const double share = ToneShareDb(&all[b], kBlock, hz);
            // (a stranger's block holds its tone above the far end's: the
            // first block of the far end's tone after a silence spreads
            // some of it to other frequencies)
            n += BlockDb(&all[b], kBlock) >= kQuietDb && share > -20 &&
                 (hz != kStrangerHz ||
                  share > std::max(ToneShareDb(&all[b], kBlock, kFarHz), ToneShareDb(&all[b], kBlock, kMovedHz)));
        }
        return n;
    }

    // The DSP's playout figures of the channel playing to the earpiece.
    std::string Playout()
    {
        for (int ch = 0; ch < 4; ch++)
            if (Has(Board("dsp " + std::to_string(ch) + " path"), "ok open out handset"))
                return Board("dsp " + std::to_string(ch) + " playout");
        return "no channel plays to the earpiece";
    }

    // The media debug flags are off as ./run sets them: no media info line
    // since the call rang but those of a port taken for the far end; and no
    // media error line (./run shows each on its console).
    void MediaFlagsOff()
    {
        const std::string log = Log();
        EXPECT_TRUE(Has(log, "MEDIA_LIB:- Debug: error: 0, info: 0")) << log;
        const std::string call = log.substr(std::min(ringingAt_, log.size()));
        EXPECT_EQ(Count(call, "MEDIA_INFO:"), Count(call, "MEDIA_INFO: sessionId[0]- RTP of the far end ")) << log;
        std::string errors;
        for (size_t at = call.find("MEDIA_ERR: "); at != std::string::npos; at = call.find("MEDIA_ERR: ", at + 1)) {
            const size_t from = call.rfind('\n', at) + 1;
            errors += call.substr(from, call.find('\n', at) - from) + "\n";
        }
        EXPECT_EQ(errors, "") << "media error lines since the call rang";
    }

    // The earpiece's length once it has grown `seconds` past `from`.
    double EarpieceAfter(double from, double seconds)
    {
        const std::string earpiece = Audio("earpiece.wav");
        EXPECT_TRUE(WaitFor([&] { return Seconds(earpiece) > from + seconds; }, 30)) << earpiece;
        return Seconds(earpiece);
    }

    // Packets the daemon noted for the DSP as dropped by its sender check,
    // from a port.
    size_t NotedDropped(uint16_t port)
    {
        std::ifstream in(root_.root() + RX_TIMES_PATH, std::ios::binary);
        RxTimes ring{};
        in.read(reinterpret_cast<char *>(&ring), sizeof ring);
        if (!in || ring.magic != RX_TIMES_MAGIC)
            return 0;
        size_t n = 0;
        for (const RxTime &t : ring.slot)
            n += t.receivedNs != 0 && t.droppedPort == port;
        return n;
    }

    size_t ringingAt_ = 0;
};

// The far end's stream as the daemon noted it for the DSP, by sequence
// number: each packet's last slot in the ring.
struct NotedPacket {
    int64_t receivedNs = 0;
    uint32_t waitUs = 0;
    uint16_t droppedPort = 0;  // 0: handed on to the DSP
};

std::map<uint16_t, NotedPacket> NotedOf(const std::string &root, uint32_t ssrc)
{
    std::map<uint16_t, NotedPacket> out;
    std::ifstream in(root + RX_TIMES_PATH, std::ios::binary);
    auto ring = std::make_unique<RxTimes>();
    in.read(reinterpret_cast<char *>(ring.get()), sizeof *ring);
    if (!in || ring->magic != RX_TIMES_MAGIC)
        return out;
    const uint64_t from = ring->next > RX_TIMES_SLOTS ? ring->next - RX_TIMES_SLOTS : 0;
    for (uint64_t i = from; i < ring->next; i++) {
        const RxTime &t = ring->slot[i % RX_TIMES_SLOTS];
        if (t.receivedNs != 0 && t.ssrc == ssrc)
            out[t.seq] = { t.receivedNs, t.waitUs, t.droppedPort };
    }
    return out;
}

int64_t RealtimeNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// None of the far end's packets dropped by the sender check from half a
// second before its first move on, and the first packet of each move handed
// on to the DSP within 100 ms of when it could be read: its receive, the end
// of a stall of the daemon, or the hand-on of the far end's packet before it
// (a late burst's are handed on one a pass).
void EveryMoveHeard(const std::map<uint16_t, NotedPacket> &noted, const std::vector<uint16_t> &moves, int64_t stallEndNs = 0)
{
    ASSERT_FALSE(noted.empty()) << "the daemon noted none of the far end's packets";
    ASSERT_FALSE(moves.empty()) << "the far end never moved";
    std::string dropped;
    for (const auto &[seq, n] : noted)
        if (n.droppedPort != 0 && seq + 25 >= moves.front())
            dropped += " " + std::to_string(seq) + "@" + std::to_string(n.droppedPort);
    EXPECT_EQ(dropped, "") << "the far end's packets the sender check dropped";
    for (uint16_t seq : moves) {
        const auto it = noted.find(seq);
        ASSERT_NE(it, noted.end()) << "the move's first packet " << seq << " not noted";
        EXPECT_EQ(it->second.droppedPort, 0) << "the move's first packet " << seq << " dropped";
        const int64_t handedOn = it->second.receivedNs + (int64_t)it->second.waitUs * 1000;
        int64_t readable = std::max(it->second.receivedNs, stallEndNs);
        const auto before = noted.find((uint16_t)(seq - 1));
        if (before != noted.end() && before->second.droppedPort == 0)
            readable = std::max(readable, before->second.receivedNs + (int64_t)before->second.waitUs * 1000);
        EXPECT_LE(handedOn - readable, 100 * 1000000LL)
            << "the move's first packet " << seq << " handed on " << (handedOn - readable) / 1000000 << " ms after it could be read";
    }
}

// A far end whose SDP's port sends nothing and whose RTP comes from another
// port of its address is heard after a short probation, the take in the log
// once. A stranger on that address sending from before the answer is never
// heard (nor is the far end then: neither port is taken, the log says so).
class AnotherPortTest : public RtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnotherPortTest, FarEndFromAnotherPortOfItsAddress)
{
    const bool strangerBeside = GetParam();
    const std::string farIp = "127.0.0.23";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), farPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    std::unique_ptr<Stranger> stranger;
    if (strangerBeside) {
        stranger = std::make_unique<Stranger>(farIp, ip_, phonePort);
        ASSERT_TRUE(stranger->bound());
    }
    EXPECT_EQ(Board("hook up"), "ok");
    Stranger far(farIp, ip_, phonePort, 1, 0, farPort, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    const double at = Connected(3);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    far.stop();
    if (stranger)
        stranger->stop();

    const std::string log = Log();
    if (!strangerBeside) {
        EXPECT_EQ(Count(log, "MEDIA_INFO: sessionId[0]- RTP of the far end " + farIp + " taken from port " +
                                 std::to_string(farPort) + ": its SDP's port " + std::to_string(sdpPort) +
                                 " sent nothing"),
                  1u)
            << log;
        const size_t heard = ToneBlocks(kFarHz, at + 1, at + 3);
        EXPECT_GT(heard * 2, 100u) << heard << " of the 100 blocks from 1 s after the connect hold the far end";
    } else {
        EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with the stranger's tone";
        EXPECT_EQ(Count(log, "taken from port"), 0u) << log;
        EXPECT_TRUE(Has(log, "MEDIA_WARN: sessionId[0]- RTP from ports ")) << log;
        EXPECT_TRUE(Has(log, "neither is taken")) << log;
    }
    EXPECT_TRUE(Has(log, "dropped: the far end is " + farIp + ":" + std::to_string(sdpPort) + " (")) << log;
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, AnotherPortTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "StrangerOnItsAddress" : "Alone"); });

// Eight strangers (four on the far end's address, four on others) send from
// the ringing on; the far end sends from the answer, its ACK 600 ms later.
// Its early packets are what the DSP hears first, each once, the log says
// how many were played and how many of the others' dropped, and no sound of
// a stranger is heard.
TEST_F(RtpReceiveTest, EightStrangersBeforeTheAnswerChangeNothingHeard)
{
    const std::string farIp = "127.0.0.24";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 600, &phonePort);
    ASSERT_NE(phonePort, 0);
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < 8; i++) {
        strangers.push_back(std::make_unique<Stranger>(i < 4 ? farIp : "127.0.0.3" + std::to_string(i), ip_, phonePort));
        ASSERT_TRUE(strangers.back()->bound());
    }
    EXPECT_EQ(Board("hook up"), "ok");
    Stranger far(farIp, ip_, phonePort, 1, 0, sdpPort, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    Connected(2);
    const std::string dspLog = Board("dsp log"), playout = Playout();
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    far.stop();
    strangers.clear();

    const size_t at = dspLog.find("starts the stream (source ");
    ASSERT_NE(at, std::string::npos) << dspLog;
    EXPECT_EQ(strtoul(dspLog.c_str() + at + 26, nullptr, 16), kFarSsrc) << "the DSP's first packet is not the far end's\n"
                                                                        << dspLog;
    EXPECT_TRUE(Has(playout, " duplicate 0 ")) << playout;
    const std::string log = Log();
    const std::string key = "- early RTP: ";
    const size_t line = log.find(key);
    ASSERT_NE(line, std::string::npos) << log;
    unsigned played = 0, dropped = 0;
    char far_[64] = "";
    ASSERT_EQ(sscanf(log.c_str() + line + key.size(),
                     "%u of the far end %63s played, %*u older of it dropped, %u of other sources dropped", &played, far_,
                     &dropped),
              3)
        << log.substr(line, 200);
    EXPECT_EQ(std::string(far_), farIp + ":" + std::to_string(sdpPort));
    EXPECT_GE(played, 1u) << "none of the far end's early packets played";
    EXPECT_LE(played, 60u) << "more than 1.2 s of early packets played";
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with a stranger's tone";
    MediaFlagsOff();
}

// The far end floods 5,000 packets while the phone's daemon is held between
// its 200 and the ACK, so the flood and the ACK wait in its sockets together:
// at the connect at most its newest 1.2 s play, and the DSP tells the
// packets the phone dropped before them. Quiet and beside eight busy loops.
class FloodTest : public RtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloodTest, AFloodBeforeTheAckPlaysAtMostTheKeep)
{
    const std::string farIp = "127.0.0.25";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 1500, &phonePort);
    ASSERT_NE(phonePort, 0);
    const std::vector<pid_t> busy = BusyLoops(GetParam());
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "SIP/2.0 200 OK"); })) << SippLog();
    ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
    Stranger flood(farIp, ip_, phonePort, 5000, 5000, sdpPort, kFarHz);
    const bool sent = flood.bound() && WaitFor([&] { return flood.done(); }) &&
                      WaitFor([&] { return Has(SippLog(), "ACK sip:"); });
    kill(phonecore_, SIGCONT);
    ASSERT_TRUE(sent) << "flood bound " << flood.bound() << "\n" << SippLog();
    Connected(2);
    const std::string playout = Playout(), dspLog = Board("dsp log");
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    StopAll(busy);
    // The DSP played at most 1.2 s (samples); the earpiece holds them and
    // the DSP's concealment after them, the block grid splitting them over
    // one block more at most.
    unsigned played = 0, concealed = 0;
    ASSERT_EQ(sscanf(playout.c_str(), "ok played %u concealed %u", &played, &concealed), 2) << playout;
    EXPECT_LE(played, 60u * kBlock) << playout;
    EXPECT_TRUE(Has(dspLog, "the phone dropped its packets before it (60 noted), from port " + std::to_string(sdpPort) +
                                " (60)"))
        << dspLog;
    const size_t heard = ToneBlocks(kFarHz);
    EXPECT_LE(heard, (played + concealed) / kBlock + 1) << "blocks of the flood heard after the connect; " << playout;
    const std::string log = Log();
    // The line tells what the daemon handed on; the DSP may have worked
    // some of that burst off since (its cut), never played more.
    const std::string early = "MEDIA_WARN: sessionId[0]- early RTP: ";
    const size_t at = log.find(early);
    ASSERT_NE(at, std::string::npos) << log;
    const unsigned handed = (unsigned)strtoul(log.c_str() + at + early.size(), nullptr, 10);
    EXPECT_TRUE(Has(log.substr(at), " of the far end " + farIp + ":" + std::to_string(sdpPort) + " played, ")) << log;
    EXPECT_LE(handed, 60u) << log;
    EXPECT_GE(handed, played / kBlock) << playout << "\n" << log;
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, FloodTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "BesideBusyLoops" : "Quiet"); });

// The far end's RTP moves mid-call to another port of its address (a NAT
// that rebinds, a softphone that reopens its send socket), its stream going
// on, the port it sent from silent from then on: it is heard again at once,
// with the move's line; from its SDP's port, or from a port taken before.
class FarEndMovesTest : public RtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FarEndMovesTest, TheFarEndIsHeardAgainAfterItsRtpMoves)
{
    const bool fromTaken = GetParam();
    const std::string farIp = "127.0.0.27";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), firstPort = fromTaken ? peers::FreeUdpTcpPort() : sdpPort,
                   movedPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { firstPort, movedPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    const double at = Connected(2);
    const double moved = Seconds(Audio("earpiece.wav"));
    far.moveTo(1, kMovedHz);
    EarpieceAfter(moved, 2.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();

    const std::string log = Log();
    const std::string line = "MEDIA_INFO: sessionId[0]- RTP of the far end " + farIp + " taken from port " +
                             std::to_string(movedPort) + ": its stream (source 0x";
    EXPECT_EQ(Count(log, line), 1u) << log;
    const size_t lineAt = log.find(line);
    EXPECT_TRUE(lineAt != std::string::npos &&
                Has(log.substr(lineAt, log.find('\n', lineAt) - lineAt), "; port " + std::to_string(firstPort) + " sent last "))
        << log;
    EveryMoveHeard(NotedOf(root_.root(), kFarSsrc), far.movedAt());
    EXPECT_EQ(Count(log, "(the far end moved)"), 1u) << log;
    EXPECT_GT(ToneBlocks(kFarHz, at + 1, moved) * 2, (size_t)((moved - at - 1) * 50)) << "the far end before it moved";
    // How soon it was heard again: the first block with its new tone.
    double again = 0;
    for (double t = moved; t < moved + 2.5 && again == 0; t += 0.02)
        if (ToneBlocks(kMovedHz, t, t + 0.02) > 0)
            again = t - moved;
    std::cout << "[ figure ] heard again " << (again > 0 ? std::to_string((int)(again * 1000)) + " ms" : "never")
              << " after the move" << std::endl;
    const size_t heard = ToneBlocks(kMovedHz, moved + 0.5, moved + 2.4);
    EXPECT_GT(heard * 2, 95u) << heard << " of the 95 blocks from 0.5 s after the move hold the moved far end";
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, FarEndMovesTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "FromAPortTaken" : "FromItsSdpPort"); });

// A re-INVITE moves the far end to another port of its address that stays
// silent for a second: neither a stranger the call dropped before (its
// drops noted for the DSP with its port) nor the old port sending on is
// heard, ever, nor the port the far end was taken at before the move (its
// SDP's port silent) sending its stream on; the new port is heard once it
// sends.
enum class Before { StrangerDroppedBefore, OldPortSendsOn, TakenPortSendsOn };

class ReInviteMoveTest : public RtpReceiveTest, public ::testing::WithParamInterface<Before> {};

TEST_P(ReInviteMoveTest, NeitherAStrangerNorTheOldPortIsHeard)
{
    const bool oldSendsOn = GetParam() != Before::StrangerDroppedBefore, taken = GetParam() == Before::TakenPortSendsOn;
    const std::string farIp = "127.0.0.28";
    const uint16_t oldPort = peers::FreeUdpTcpPort(), newPort = peers::FreeUdpTcpPort(),
                   strangerPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallInMoved(farIp, oldPort, newPort, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    const uint16_t sentFrom = taken ? peers::FreeUdpTcpPort() : oldPort;
    auto old = std::make_unique<Stranger>(farIp, ip_, phonePort, 1, 0, sentFrom, kFarHz);
    std::unique_ptr<Stranger> stranger;
    if (!oldSendsOn)
        stranger = std::make_unique<Stranger>(farIp, ip_, phonePort, 1, 0, strangerPort);
    ASSERT_TRUE(old->bound() && (!stranger || stranger->bound())) << "the senders' own ports are taken";
    const std::string earpiece = Audio("earpiece.wav");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    const double from = Seconds(earpiece);
    // The move: the first packet dropped after it (the old port's or the
    // stranger's, whichever came first), told naming the new far end.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), MovedLine(farIp, newPort)); })) << Log() << SippLog();
    const double moved = Seconds(earpiece);
    if (!oldSendsOn)
        old->stop();
    // The new port silent for a second, then the far end sends from it.
    const double sends = EarpieceAfter(moved, 1.2);
    Stranger after(farIp, ip_, phonePort, 1, 0, newPort, kMovedHz);
    ASSERT_TRUE(after.bound()) << "the far end's new port is taken";
    EarpieceAfter(sends, 1.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    after.stop();
    old->stop();
    if (stranger)
        stranger->stop();

    // What came before the move plays after it, the earpiece written a
    // moment late: up to kLag.
    constexpr double kLag = 0.5;
    SCOPED_TRACE("old port " + std::to_string(oldPort) + ", new port " + std::to_string(newPort) + ", stranger's port " +
                 std::to_string(strangerPort));
    EXPECT_GT(ToneBlocks(kFarHz, from, moved - kLag), 25u) << "the far end before the move";
    // Until the new port sends (after it a glitch of its tone may read as
    // another's).
    if (oldSendsOn) {
        EXPECT_EQ(ToneBlocks(kFarHz, moved + kLag, sends), 0u) << "blocks with the old port's tone after the move";
    }
    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks with the stranger's tone";
    const size_t heard = ToneBlocks(kMovedHz, sends + 0.5, sends + 1.5);
    EXPECT_GT(heard * 2, 50u) << heard << " of the 50 blocks from 0.5 s after the new port sends hold it";
    const std::string log = Log();
    EXPECT_EQ(Count(log, "taken from port"), taken ? 1u : 0u) << log;
    if (taken) {
        EXPECT_EQ(Count(log, "taken from port " + std::to_string(sentFrom) + ": its SDP's port " + std::to_string(oldPort) +
                                 " sent nothing"),
                  1u)
            << log;
    }
    if (stranger) {
        EXPECT_GT(NotedDropped(strangerPort), 0u) << "the stranger's drops not noted for the DSP";
    }
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, ReInviteMoveTest,
                         ::testing::Values(Before::StrangerDroppedBefore, Before::OldPortSendsOn, Before::TakenPortSendsOn),
                         [](const auto &i) {
                             return std::string(i.param == Before::StrangerDroppedBefore ? "StrangerDroppedBefore"
                                                : i.param == Before::OldPortSendsOn  ? "OldPortSendsOn"
                                                                                     : "TakenPortSendsOn");
                         });

// A stranger on the far end's address sends only before the call connects
// (from the phone's 200 for 500 ms, its ACK 1.5 s after the 200); the far
// end sends from another port than its SDP's (asymmetric RTP) from when the
// stranger stopped: it is heard, the stranger never.
TEST_F(RtpReceiveTest, AStrangerThatStoppedBeforeTheAnswerSilencesNoFarEnd)
{
    const std::string farIp = "127.0.0.29";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), farPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 1500, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    Stranger early(farIp, ip_, phonePort, 1, 25);
    ASSERT_TRUE(early.bound());
    ASSERT_TRUE(WaitFor([&] { return early.done(); }));
    Stranger far(farIp, ip_, phonePort, 1, 0, farPort, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    const double at = Connected(3);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    far.stop();

    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with the stranger's tone";
    // It sent only into the early keep: its drops there noted for the DSP.
    EXPECT_GT(NotedDropped(early.port()), 0u) << "the early keep's drops of the stranger not noted for the DSP";
    const size_t heard = ToneBlocks(kFarHz, at + 1.5, at + 3);
    EXPECT_GT(heard * 2, 75u) << heard << " of the 75 blocks from 1.5 s after the connect hold the far end";
    EXPECT_EQ(Count(Log(), "taken from port " + std::to_string(farPort) + ": its SDP's port"), 1u) << Log();
    MediaFlagsOff();
}

// The phone's own call: eight strangers (four on the far end's address) send
// while it rings, and the far end's first packets come before its 200 (100
// ms before sipp sends it). The far end's first packet is the first the DSP
// hears, and no stranger's sound is.
TEST_F(RtpReceiveTest, EightStrangersBeforeTheFarEndsAnswerKeepItsFirstPacket)
{
    const std::string farIp = "127.0.0.26", gate = root_.root() + "/far-end-gate";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    const uint16_t phonePort = PhoneRtpPort(Log());
    ASSERT_NE(phonePort, 0) << "the log tells no RTP port";
    Stranger far(farIp, ip_, phonePort, 1, 0, sdpPort, kFarHz, gate);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    pid_t sipp = Sipp("pbx_call_out_media_at.xml", Callee,
                      { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort), "-key", "gate", gate, "-d",
                        "1000" });
    ringingAt_ = Log().size();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "SIP/2.0 180 Ringing"); })) << SippLog() << Log();
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < 8; i++) {
        strangers.push_back(std::make_unique<Stranger>(i < 4 ? farIp : "127.0.0.4" + std::to_string(i), ip_, phonePort));
        ASSERT_TRUE(strangers.back()->bound());
    }
    Connected(2);
    const std::string dspLog = Board("dsp log");
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    far.stop();
    strangers.clear();

    const std::string key = "RTP packet ";
    const size_t at = dspLog.find(" starts the stream (source ");
    ASSERT_NE(at, std::string::npos) << dspLog;
    const size_t seqAt = dspLog.rfind(key, at);
    ASSERT_NE(seqAt, std::string::npos) << dspLog;
    EXPECT_EQ(strtoul(dspLog.c_str() + at + 27, nullptr, 16), kFarSsrc) << "the DSP's first packet is not the far end's\n"
                                                                       << dspLog;
    EXPECT_EQ(strtoul(dspLog.c_str() + seqAt + key.size(), nullptr, 10), 0u)
        << "the far end's first packet is not the first heard\n" << dspLog;
    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with a stranger's tone";
    const std::string log = Log();
    const size_t early = log.find("- early RTP: ");
    ASSERT_NE(early, std::string::npos) << "no early packet: the far end's came after its 200\n" << log;
    std::cout << "[ figure ] " << log.substr(early + 2, log.find('\n', early) - early - 2) << std::endl;
    MediaFlagsOff();
}


// The far end moves to another port of its address inside a 200 ms late
// burst (the burst's later half from the new port), or while phonecore is
// stopped for 150 ms (the old port's last packets and the new port's first
// wait together): its stream goes on, so it is heard again at once, the
// move's line once.
class MoveInABunchTest : public RtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MoveInABunchTest, TheFarEndIsHeardAgainAtOnce)
{
    const bool stall = GetParam();
    const std::string farIp = "127.0.0.31";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), movedPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { sdpPort, movedPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    Connected(2);
    const double moved = Seconds(Audio("earpiece.wav"));
    int64_t stallEnd = 0;
    if (stall) {
        ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
        Pause(100);
        far.moveTo(1, kMovedHz);
        Pause(50);
        stallEnd = RealtimeNs();
        ASSERT_EQ(kill(phonecore_, SIGCONT), 0);
    } else {
        far.burst(200, 1, kMovedHz);
    }
    EarpieceAfter(moved, 2.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const std::vector<uint16_t> moves = far.movedAt();
    ASSERT_EQ(moves.size(), 1u);

    EveryMoveHeard(NotedOf(root_.root(), kFarSsrc), moves, stallEnd);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "MEDIA_INFO: sessionId[0]- RTP of the far end " + farIp + " taken from port " +
                             std::to_string(movedPort) + ": its stream (source 0x"),
              1u)
        << log;
    EXPECT_EQ(Count(log, "(the far end moved)"), 1u) << log;
    const size_t heard = ToneBlocks(kMovedHz, moved + 0.5, moved + 2.4);
    EXPECT_GT(heard * 2, 95u) << heard << " of the 95 blocks from 0.5 s after the move hold the moved far end";
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, MoveInABunchTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "InAStallOfPhonecore" : "InALateBurst"); });

// A NAT that alternates the far end's RTP between two ports of its address
// every 2 s: every move is heard within 100 ms, none of its packets dropped.
TEST_F(RtpReceiveTest, ANatAlternatingTwoPortsIsHeardThroughEveryMove)
{
    constexpr int kMoves = 12;
    const std::string farIp = "127.0.0.32";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), otherPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { sdpPort, otherPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    const double at = Connected(1);
    double t = Seconds(Audio("earpiece.wav"));
    for (int i = 0; i < kMoves; i++) {
        far.moveTo((size_t)(1 - i % 2), kFarHz);
        t = EarpieceAfter(t, 2);
    }
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const std::vector<uint16_t> moves = far.movedAt();
    ASSERT_EQ(moves.size(), (size_t)kMoves);

    EveryMoveHeard(NotedOf(root_.root(), kFarSsrc), moves);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "(the far end moved)"), (size_t)kMoves) << log;
    const size_t heard = ToneBlocks(kFarHz, at + 1, t - 0.5), of = (size_t)((t - 1.5 - at) * 50);
    EXPECT_GT(heard * 10, of * 9) << heard << " of the " << of << " blocks of the call hold the far end";
    MediaFlagsOff();
}

// A stranger on the far end's address (another port, its own stream) that
// starts while the far end is silent: the far end's hold (sendonly, or
// inactive) by re-INVITEs naming the same address and port, or its pause of
// 0.6 or 2 s; the stranger sends on after the far end sends again. It is
// never heard, its drops noted for the DSP; the far end is heard after.
struct SilenceCase {
    const char *name;
    const char *mode;  // the hold's, or nullptr: a pause of pauseMs
    int pauseMs;
};

class StrangerInASilenceTest : public RtpReceiveTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(StrangerInASilenceTest, IsNeverHeard)
{
    const SilenceCase &c = GetParam();
    const std::string farIp = "127.0.0.33";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = 0;
    if (c.mode) {
        sipp = Sipp("pbx_call_in_holds_media.xml", Caller,
                    { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort), "-key", "mode", c.mode });
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        phonePort = PhoneRtpPort(Log());
        ringingAt_ = Log().size();
    } else {
        sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    }
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { sdpPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    Connected(1);
    std::unique_ptr<Stranger> stranger;
    if (c.mode) {
        // Silent from its hold until a second after the resume.
        ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "CSeq: 2 ACK"); })) << SippLog();
        far.pause(60000);
        stranger = std::make_unique<Stranger>(farIp, ip_, phonePort);
        ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "CSeq: 3 ACK"); })) << SippLog();
        Pause(1000);
        far.pause(0);
    } else {
        far.pause(c.pauseMs);
        Pause(100);
        stranger = std::make_unique<Stranger>(farIp, ip_, phonePort);
        Pause(c.pauseMs - 100);
    }
    ASSERT_TRUE(stranger->bound());
    const double back = Seconds(Audio("earpiece.wav"));
    EarpieceAfter(back, 2);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const uint16_t strangerPort = stranger->port();
    stranger->stop();

    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with the stranger's tone";
    EXPECT_GT(NotedDropped(strangerPort), 0u) << "the stranger's drops not noted for the DSP";
    const size_t heard = ToneBlocks(kFarHz, back + 0.5, back + 2);
    EXPECT_GT(heard * 2, 75u) << heard << " of the 75 blocks from 0.5 s after the far end sent again hold it";
    EXPECT_EQ(Count(Log(), "taken from port"), 0u) << Log();
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, StrangerInASilenceTest,
                         ::testing::Values(SilenceCase{ "SendonlyHold", "sendonly", 0 },
                                           SilenceCase{ "InactiveHold", "inactive", 0 },
                                           SilenceCase{ "PauseOf600Ms", nullptr, 600 },
                                           SilenceCase{ "PauseOf2S", nullptr, 2000 }),
                         [](const auto &i) { return std::string(i.param.name); });

// Eight or sixteen strangers on the far end's address (each its own
// stream) send from the connect on; the far end moves, by a re-INVITE to
// another port of its address silent for a second, or by its RTP moving to
// another port (a NAT): no stranger is ever heard, the far end is heard
// after its move.
struct CrowdCase {
    const char *name;
    int strangers;
    bool reInvite;
};

class CrowdedMoveTest : public RtpReceiveTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdedMoveTest, OnlyTheFarEndIsHeard)
{
    const CrowdCase &c = GetParam();
    const std::string farIp = "127.0.0.34";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), newPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = 0;
    if (c.reInvite) {
        sipp = Sipp("pbx_call_in_moves_media.xml", Caller,
                    { "-key", "old_ip", farIp, "-key", "old_port", std::to_string(sdpPort), "-key", "new_ip", farIp,
                      "-key", "new_port", std::to_string(newPort) });
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        phonePort = PhoneRtpPort(Log());
        ringingAt_ = Log().size();
    } else {
        sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    }
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { sdpPort, newPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    Connected(0.5);
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < c.strangers; i++) {
        strangers.push_back(std::make_unique<Stranger>(farIp, ip_, phonePort, 1, 0, 0, kStrangerHz + 1 + i));
        ASSERT_TRUE(strangers.back()->bound());
    }
    if (c.reInvite) {
        // The re-INVITE 2 s after the ACK; the new port silent a second.
        ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "CSeq: 2 ACK"); })) << SippLog();
        far.pause(1000);
        Pause(1000);
    } else {
        Pause(1500);
    }
    far.moveTo(1, kMovedHz);
    const double moved = Seconds(Audio("earpiece.wav"));
    EarpieceAfter(moved, 2.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    std::vector<uint16_t> strangerPorts;
    for (auto &s : strangers) {
        strangerPorts.push_back(s->port());
        s->stop();
    }

    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with a stranger's tone";
    const size_t heard = ToneBlocks(kMovedHz, moved + 0.5, moved + 2.4);
    EXPECT_GT(heard * 2, 95u) << heard << " of the 95 blocks from 0.5 s after the move hold the far end";
    if (!c.reInvite)
        EveryMoveHeard(NotedOf(root_.root(), kFarSsrc), far.movedAt());
    size_t noted = 0;
    for (uint16_t port : strangerPorts)
        noted += NotedDropped(port) > 0;
    EXPECT_EQ(noted, strangerPorts.size()) << "strangers whose drops were noted for the DSP";
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, CrowdedMoveTest,
                         ::testing::Values(CrowdCase{ "EightAndAReInvite", 8, true },
                                           CrowdCase{ "SixteenAndAReInvite", 16, true },
                                           CrowdCase{ "EightAndAPortMove", 8, false },
                                           CrowdCase{ "SixteenAndAPortMove", 16, false }),
                         [](const auto &i) { return std::string(i.param.name); });

// The far end starts its stream anew (another source) on its SDP's port,
// a stranger on another port of its address sending throughout: the new
// stream is heard, its line once, the stranger never.
TEST_F(RtpReceiveTest, ANewStreamOnTheSdpPortIsHeard)
{
    const std::string farIp = "127.0.0.35";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    auto first = std::make_unique<FarStream>(farIp, ip_, phonePort, std::vector<uint16_t>{ sdpPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(first->bound()) << "the far end's port is taken";
    Connected(1);
    Stranger stranger(farIp, ip_, phonePort);
    ASSERT_TRUE(stranger.bound());
    Pause(1000);
    first.reset();
    const uint32_t renewed = 0x7e57ab1e;
    FarStream again(farIp, ip_, phonePort, { sdpPort }, renewed, kMovedHz);
    ASSERT_TRUE(again.bound()) << "the far end's port is taken";
    const double anew = Seconds(Audio("earpiece.wav"));
    EarpieceAfter(anew, 2.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const uint16_t strangerPort = stranger.port();
    stranger.stop();

    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with the stranger's tone";
    const size_t heard = ToneBlocks(kMovedHz, anew + 0.5, anew + 2.4);
    EXPECT_GT(heard * 2, 95u) << heard << " of the 95 blocks from 0.5 s after the new stream hold it";
    char line[160];
    snprintf(line, sizeof line, "MEDIA_INFO: sessionId[0]- RTP of the far end %s:%u: a new stream (source 0x%08x, before 0x%08x)",
             farIp.c_str(), sdpPort, renewed, kFarSsrc);
    EXPECT_EQ(Count(Log(), line), 1u) << Log();
    EXPECT_GT(NotedDropped(strangerPort), 0u) << "the stranger's drops not noted for the DSP";
    MediaFlagsOff();
}


// Packets of the far end's source from a port of their own on its address,
// numbered on from `from`, paced as a far end is: a stranger copying the far
// end's stream.
void SendCopies(const std::string &ip, const std::string &phoneIp, uint16_t phonePort, uint32_t ssrc, uint16_t from,
                int count)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(phonePort);
    inet_pton(AF_INET, phoneIp.c_str(), &to.sin_addr);
    auto due = std::chrono::steady_clock::now();
    for (int k = 0; k < count; k++) {
        const uint16_t seq = (uint16_t)(from + k);
        const uint32_t ts = seq * 160u;
        uint8_t p[12 + 160] = { 0x80, 0, (uint8_t)(seq >> 8), (uint8_t)seq, (uint8_t)(ts >> 24), (uint8_t)(ts >> 16),
                                (uint8_t)(ts >> 8), (uint8_t)ts, (uint8_t)(ssrc >> 24), (uint8_t)(ssrc >> 16),
                                (uint8_t)(ssrc >> 8), (uint8_t)ssrc };
        for (int i = 0; i < 160; i++)
            p[12 + i] = simdsp::UlawEncode((int16_t)std::lround(12000 * std::sin(2 * M_PI * kStrangerHz * (ts + i) / 8000.0)));
        sendto(fd, p, sizeof p, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        due += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(due);
    }
    close(fd);
}

// The far end's stream wherever the call takes it: from another port of its
// address from the start (asymmetric), from the port it moved to behind a
// NAT, or so after a hold's re-INVITEs naming the same port. A new source
// there is the far end starting anew, heard with its line; twenty packets of
// a copy of its source from another port, 500 or 3,000 ahead, leave it heard
// throughout; its numbers run on as across a 65 s outage (3,250) or by 5,000
// while it is silent a second, then from a new port: it is taken again after
// two in sequence, and the DSP tells the outage with the packets lost.
enum class Change { NewSource, Copy500, Copy3000, Outage, Jump5000 };

struct StreamCase {
    const char *name;
    bool asymmetric, natMove, hold;
    Change change;
};

class FarEndStreamTest : public RtpReceiveTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(FarEndStreamTest, IsHeardWhereverTheCallTookIt)
{
    const StreamCase &c = GetParam();
    const std::string farIp = "127.0.0.37";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), firstPort = c.asymmetric ? peers::FreeUdpTcpPort() : sdpPort,
                   movedPort = peers::FreeUdpTcpPort(), laterPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = 0;
    if (c.hold) {
        sipp = Sipp("pbx_call_in_holds_media.xml", Caller,
                    { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort), "-key", "mode", "sendonly" });
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
        phonePort = PhoneRtpPort(Log());
        ringingAt_ = Log().size();
    } else {
        sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    }
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { firstPort, movedPort, laterPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    Connected(1.5);
    if (c.natMove) {
        far.moveTo(1, kFarHz);
        Pause(1000);
    }
    if (c.hold) {
        ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "CSeq: 3 ACK"); })) << SippLog();
        Pause(500);
    }
    const uint16_t takenPort = c.natMove ? movedPort : firstPort;
    const uint32_t renewed = 0x7e57ab1f;
    const double changed = Seconds(Audio("earpiece.wav"));
    if (c.change == Change::NewSource)
        far.moveTo(c.natMove ? 1 : 0, kMovedHz, renewed);
    else if (c.change == Change::Copy500 || c.change == Change::Copy3000)
        SendCopies(farIp, ip_, phonePort, kFarSsrc, (uint16_t)(far.seq() + (c.change == Change::Copy500 ? 500 : 2990)), 20);
    else {
        far.pause(1000);
        far.jump(c.change == Change::Outage ? 3250 : 5000, 2, kMovedHz);
    }
    EarpieceAfter(changed, 3.2);
    const std::string dspLog = Board("dsp log");
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();

    const std::string log = Log();
    SCOPED_TRACE("the SDP's port " + std::to_string(sdpPort) + ", taken at " + std::to_string(takenPort));
    if (c.change == Change::NewSource) {
        char line[160];
        snprintf(line, sizeof line, "RTP of the far end %s:%u: a new stream (source 0x%08x, before 0x%08x)", farIp.c_str(),
                 takenPort, renewed, kFarSsrc);
        EXPECT_EQ(Count(log, line), 1u) << log;
        const size_t heard = ToneBlocks(kMovedHz, changed + 0.5, changed + 3);
        EXPECT_GT(heard * 10, 125u * 8) << heard << " of the 125 blocks from 0.5 s after the new stream hold it";
    } else if (c.change == Change::Outage || c.change == Change::Jump5000) {
        char line[160];
        snprintf(line, sizeof line, "taken from port %u: its stream (source 0x%08x) starts over, two in sequence beyond "
                 "its window", laterPort, kFarSsrc);
        EXPECT_EQ(Count(log, line), 1u) << log;
        const size_t heard = ToneBlocks(kMovedHz, changed + 1.6, changed + 3);
        EXPECT_GT(heard * 10, 70u * 8) << heard << " of the 70 blocks from 0.6 s after the outage hold the far end";
        // Its numbers as they reached the DSP (the far end's last before the
        // silence may be its pause's).
        const std::string told = std::string("an outage of the far end's stream: its numbers came back ") +
                                 (c.change == Change::Outage ? "325" : "500");
        EXPECT_TRUE(Has(dspLog, told)) << dspLog;
    } else {
        // The copy never heard in its place; the far end throughout.
        const size_t heard = ToneBlocks(kFarHz, changed + 0.6, changed + 3);
        EXPECT_GT(heard * 10, 120u * 8) << heard << " of the 120 blocks from 0.6 s after the copy began hold the far end";
    }
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(
    E2e, FarEndStreamTest,
    ::testing::Values(StreamCase{ "ANewSourceAsymmetric", true, false, false, Change::NewSource },
                      StreamCase{ "ANewSourceAfterANatMove", false, true, false, Change::NewSource },
                      StreamCase{ "ANewSourceAsymmetricAfterAHoldsReInvites", true, false, true, Change::NewSource },
                      StreamCase{ "ACopy500AheadAsymmetric", true, false, false, Change::Copy500 },
                      StreamCase{ "ACopy3000AheadAfterANatMove", false, true, false, Change::Copy3000 },
                      StreamCase{ "AnOutageOf65SThenANewPort", false, false, false, Change::Outage },
                      StreamCase{ "AJumpOf5000ThenANewPort", true, false, false, Change::Jump5000 }),
    [](const auto &i) { return std::string(i.param.name); });

// A silence that lasts to the call's end is named as the call ends: a far
// end never heard (all it sends comes from another address than its SDP's,
// each packet dropped by the sender check, the drops named with their port),
// and one heard that then went silent for the rest of the call.
class SilenceToTheEndTest : public RtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SilenceToTheEndTest, IsNamedAsTheCallEnds)
{
    const bool neverHeard = GetParam();
    const std::string farIp = "127.0.0.38";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    std::unique_ptr<Stranger> elsewhere;
    std::unique_ptr<FarStream> far;
    if (neverHeard)
        elsewhere = std::make_unique<Stranger>("127.0.0.39", ip_, phonePort, 1, 0, 0, kFarHz);
    else
        far = std::make_unique<FarStream>(farIp, ip_, phonePort, std::vector<uint16_t>{ sdpPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(neverHeard ? elsewhere->bound() : far->bound());
    const double at = Connected(1);
    if (far)
        far->pause(60000);
    EarpieceAfter(at, 3.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const std::string told = neverHeard ? " ms without voice to the call's end (none heard in the call): 0 packets of "
                                          "the far end came to the DSP meanwhile; "
                                        : " ms without voice to the call's end: 0 packets of the far end came to the "
                                          "DSP meanwhile; 0 dropped";
    EXPECT_TRUE(WaitFor([&] { return Has(Board("dsp log"), told); })) << Board("dsp log");
    if (neverHeard) {
        const std::string dspLog = Board("dsp log");
        EXPECT_TRUE(Has(dspLog, "dropped by the daemon's sender check, from port " + std::to_string(elsewhere->port()) +
                                    " ("))
            << dspLog;
    }
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, SilenceToTheEndTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "NeverHeard" : "HeardThenSilent"); });

// The far end sends from the phone's 200 on, its ACK ackMs later (at 1000
// ms after the 200 sent again at T1), beside busy loops or beside strangers
// sending as it does from before the answer (from other ports of its address
// and from another address).
struct EarlyCase {
    const char *name;
    int ackMs;
    bool busy;
    int strangers;
};

class EarlyPacketsTest : public RtpReceiveTest, public ::testing::WithParamInterface<EarlyCase> {
protected:
    // How far the far end's first packets fell behind their 20 ms pace on
    // the wire (the capture's times), at most, in ms; 0 without a capture.
    // A host too busy to run the far end on its pace sends them late: their
    // catch-up is then the DSP's due, not the early keep's fault.
    // (its own port's: strangers send from its address too)
    double FarLateOnTheWire(const std::string &farIp, uint16_t farPort, uint16_t phonePort, size_t packets)
    {
        const std::vector<std::string> times =
            Lines(Captured("ip.src==" + farIp + " && udp.srcport==" + std::to_string(farPort) +
                               " && udp.dstport==" + std::to_string(phonePort),
                           { "frame.time_epoch" }));
        double earliest = 0, latest = 0;
        for (size_t i = 0; i < times.size() && i < packets; i++) {
            const double onPace = atof(times[i].c_str()) * 1000 - 20.0 * i;
            earliest = i == 0 ? onPace : std::min(earliest, onPace);
            latest = i == 0 ? onPace : std::max(latest, onPace);
        }
        return latest - earliest;
    }
};

// The far end sends its first packets on their pace from the phone's 200 on,
// its ACK 160 ms after it: the early keep holds them until the connect, and
// the DSP plays them whole from the first: the far end's first packet starts
// the stream, nothing is cut, no "runs behind" line, every block of its tone
// heard. Quiet and beside eight busy loops.
TEST_P(EarlyPacketsTest, PlayWholeFromTheFirst)
{
    const EarlyCase &c = GetParam();
    const std::string farIp = "127.0.0.40";
    const uint16_t sdpPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, c.ackMs, &phonePort);
    ASSERT_NE(phonePort, 0);
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < c.strangers; i++) {
        strangers.push_back(std::make_unique<Stranger>(i % 2 ? "127.0.0.49" : farIp, ip_, phonePort));
        ASSERT_TRUE(strangers.back()->bound());
    }
    const std::vector<pid_t> busy = BusyLoops(c.busy);
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "SIP/2.0 200 OK"); })) << SippLog();
    StallProbe probe({ phonecore_, board_.pid() });
    FarStream far(farIp, ip_, phonePort, { sdpPort }, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's port is taken";
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    const uint16_t early = far.seq();
    const double at = Connected(2);
    const double held = probe.Stop(), waited = probe.Waited(), stood = probe.Stood();
    const std::string dspLog = Board("dsp log"), playout = Playout();
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    StopAll(busy);

    for (auto &st : strangers)
        st->stop();
    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks with a stranger's tone";
    if (early < c.ackMs / 20 * 3 / 4) {
        // (the far end started late: the host ran the test's own sender
        // too late for the packets before the connect this row is about)
        fprintf(stderr, "a host too busy to send the far end's packets before the connect: %u of %d sent\n",
                (unsigned)early, c.ackMs / 20);
        MediaFlagsOff();
        return;
    }
    EXPECT_TRUE(Has(dspLog, "RTP packet 0 starts the stream (source ")) << dspLog;
    // (the early ones and the half second after the connect)
    const double late = FarLateOnTheWire(farIp, sdpPort, phonePort, early + 25u);
    fprintf(stderr, "the far end's %u packets before the connect and its first after it left up to %.1f ms behind"
                    " their pace; the host held a sleeper up to %.1f ms, a thread of phonecore's or simboard's up to"
                    " %.1f ms, and one of them did not run for up to %.1f ms\n", (unsigned)early, late, held, waited, stood);
    if (late > 30 || held > 30 || waited > 30 || stood > 30) {
        // (the far end's packets late on the wire, or the phone held up by
        // the host: a catch-up is due)
        fprintf(stderr, "a host too busy to keep the call on its pace: a catch-up is due\n");
        MediaFlagsOff();
        return;
    }
    EXPECT_FALSE(Has(dspLog, "the playout runs")) << dspLog;
    const size_t cutAt = playout.find(" cut ");
    ASSERT_NE(cutAt, std::string::npos) << playout;
    EXPECT_EQ(strtoul(playout.c_str() + cutAt + 5, nullptr, 10), 0u) << playout << "\n" << dspLog;
    // From its first block heard on: every block holds its tone.
    std::vector<int16_t> all;
    ASSERT_TRUE(simdsp::ReadWav(Audio("earpiece.wav"), all));
    size_t first = 0;
    while (first < all.size() && all[first] == 0)
        first++;
    const double from = (double)(first / kBlock + 1) * kBlock / simdsp::kSampleRate;
    const size_t blocks = (size_t)((at + 1.5 - from) * simdsp::kSampleRate) / kBlock;
    EXPECT_GE(ToneBlocks(kFarHz, from, at + 1.5), blocks) << "blocks of its tone from " << from << " s\n" << dspLog;
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, EarlyPacketsTest,
                         ::testing::Values(EarlyCase{ "Quiet", 160, false, 0 },
                                           EarlyCase{ "BesideEightBusyLoops", 160, true, 0 },
                                           EarlyCase{ "TwentyFiveBeforeTheAck", 500, false, 0 },
                                           EarlyCase{ "FiftyBeforeTheAck", 1000, false, 0 },
                                           EarlyCase{ "FiftyBeforeTheAckBesideEightBusyLoops", 1000, true, 0 },
                                           EarlyCase{ "EightBesideEightStrangers", 160, false, 8 },
                                           // (more senders than the keep has places for)
                                           EarlyCase{ "EightBesideSixteenStrangers", 160, false, 16 }),
                         [](const auto &i) { return std::string(i.param.name); });

// Two copies of the far end's source every 20 ms, back to back, 4,000 ahead
// of it, from another port of its address while it sends: at its SDP's port,
// at the port it moved to, at the port it was taken at (asymmetric); for
// half a second, to the call's end, or followed by a stream of the copy's
// own source. No block of the copy's tone is heard, none of the far end's
// packets is dropped, and it is heard throughout.
struct CopyCase {
    const char *name;
    int where;  // 0: its SDP's port, 1: moved, 2: asymmetric
    int how;    // 0: half a second, 1: to the call's end, 2: its own source after
};

class StreamCopyTest : public RtpReceiveTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    std::string dspLog_;
};

TEST_P(StreamCopyTest, NoFrameOfTheCopyIsHeard)
{
    const CopyCase &c = GetParam();
    constexpr uint32_t kCopyOwn = 0x0c0b1e55;
    const std::string farIp = "127.0.0.42";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), otherPort = peers::FreeUdpTcpPort(),
                   copyPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallIn(farIp, sdpPort, 0, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort,
                  c.where == 2 ? std::vector<uint16_t>{ otherPort } : std::vector<uint16_t>{ sdpPort, otherPort },
                  kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    Connected(1);
    if (c.where == 1) {
        far.moveTo(1, kFarHz);
        Pause(500);
    }
    const double from = Seconds(Audio("earpiece.wav"));
    const uint16_t farFrom = far.seq();
    StreamCopy copy(farIp, ip_, phonePort, copyPort, kFarSsrc, (uint16_t)(farFrom + 4000), kStrangerHz);
    ASSERT_TRUE(copy.bound()) << "the copy's port is taken";
    if (c.how != 1) {
        Pause(500);
        if (c.how == 0)
            copy.stop();
        else
            copy.ownSource(kCopyOwn);
    }
    const double to = EarpieceAfter(from, 2.5);
    dspLog_ = Board("dsp log");
    EXPECT_EQ(Board("hook down"), "ok");
    copy.stop();
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();

    SCOPED_TRACE("the SDP's port " + std::to_string(sdpPort) + ", the far end's other " + std::to_string(otherPort) +
                 ", the copy's " + std::to_string(copyPort));
    EXPECT_EQ(ToneBlocks(kStrangerHz, from), 0u) << "blocks with the copy's tone since it began\n" << dspLog_;
    // None of the copy's packets reached the DSP.
    std::string handed;
    for (uint32_t ssrc : { kFarSsrc, kCopyOwn })
        for (const auto &[seq, n] : NotedOf(root_.root(), ssrc))
            if (n.droppedPort == 0 && (ssrc == kCopyOwn || (uint16_t)(seq - farFrom - 4000) < 2000))
                handed += " " + std::to_string(seq);
    EXPECT_EQ(handed, "") << "the copy's packets handed on to the DSP";
    const size_t heard = ToneBlocks(kFarHz, from, to - 0.3), of = (size_t)((to - 0.3 - from) * 50);
    EXPECT_GT(heard * 10, of * 9) << heard << " of the " << of << " blocks since the copy began hold the far end";
    std::string dropped;
    for (const auto &[seq, n] : NotedOf(root_.root(), kFarSsrc))
        if (n.droppedPort != 0 && n.droppedPort != copyPort && (uint16_t)(seq - farFrom) < 2000)
            dropped += " " + std::to_string(seq) + "@" + std::to_string(n.droppedPort);
    EXPECT_EQ(dropped, "") << "the far end's packets the sender check dropped";
    EXPECT_GT(NotedDropped(copyPort), 0u) << "the copy's drops not noted for the DSP";
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, StreamCopyTest,
                         ::testing::Values(CopyCase{ "AtItsSdpPortForHalfASecond", 0, 0 },
                                           CopyCase{ "AtItsSdpPortToTheEnd", 0, 1 },
                                           CopyCase{ "AtItsSdpPortThenItsOwnSource", 0, 2 },
                                           CopyCase{ "MovedForHalfASecond", 1, 0 },
                                           CopyCase{ "MovedToTheEnd", 1, 1 },
                                           CopyCase{ "MovedThenItsOwnSource", 1, 2 },
                                           CopyCase{ "AsymmetricForHalfASecond", 2, 0 },
                                           CopyCase{ "AsymmetricToTheEnd", 2, 1 },
                                           CopyCase{ "AsymmetricThenItsOwnSource", 2, 2 }),
                         [](const auto &i) { return std::string(i.param.name); });

// A re-INVITE 2 s after the answer names a new port of the far end's
// address; the far end, asymmetric, sends a new source from another port of
// that address (its old port stops): it is heard after the probation, the
// take told once.
TEST_F(RtpReceiveTest, AReInvitesAsymmetricNewStreamIsHeard)
{
    const std::string farIp = "127.0.0.43";
    const uint16_t oldPort = peers::FreeUdpTcpPort(), newPort = peers::FreeUdpTcpPort(),
                   sentFrom = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallInMoved(farIp, oldPort, newPort, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    auto old = std::make_unique<Stranger>(farIp, ip_, phonePort, 1, 0, oldPort, kFarHz);
    ASSERT_TRUE(old->bound()) << "the old port is taken";
    const std::string earpiece = Audio("earpiece.wav");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), MovedLine(farIp, newPort)); })) << Log() << SippLog();
    old->stop();
    const double moved = Seconds(earpiece);
    Stranger after(farIp, ip_, phonePort, 1, 0, sentFrom, kMovedHz);
    ASSERT_TRUE(after.bound()) << "the far end's sending port is taken";
    EarpieceAfter(moved, 2);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    after.stop();

    const size_t heard = ToneBlocks(kMovedHz, moved + 0.5, moved + 2);
    EXPECT_GT(heard * 2, 75u) << heard << " of the 75 blocks from 0.5 s after it sends hold the far end's new stream";
    const std::string log = Log();
    EXPECT_EQ(Count(log, "taken from port " + std::to_string(sentFrom) + ": its SDP's port " + std::to_string(newPort) +
                             " sent nothing"),
              1u)
        << log;
    MediaFlagsOff();
}

// The far end taken at five other ports of its address in turn (a NAT that
// rebinds every 250 ms), then a re-INVITE names a new port: the call's first
// SDP's port sending the far end's stream on is never heard; the new port is
// heard once it sends.
TEST_F(RtpReceiveTest, AfterFiveMovesTheFirstSdpPortIsNeverHeard)
{
    constexpr double kNewHz = 800;
    const std::string farIp = "127.0.0.44";
    std::vector<uint16_t> ports;
    for (int i = 0; i < 6; i++)
        ports.push_back(peers::FreeUdpTcpPort());
    const uint16_t newPort = peers::FreeUdpTcpPort();
    uint16_t phonePort = 0;
    pid_t sipp = CallInMoved(farIp, ports[0], newPort, &phonePort);
    ASSERT_NE(phonePort, 0);
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, ports, kFarSsrc, kFarHz);
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    const std::string earpiece = Audio("earpiece.wav");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    for (size_t i = 1; i < ports.size(); i++) {
        far.moveTo(i, kFarHz);
        Pause(250);
    }
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), MovedLine(farIp, newPort)); })) << Log() << SippLog();
    const size_t movesBefore = Count(Log(), "(the far end moved)");
    far.moveTo(0, kMovedHz);
    const uint16_t backSeq = (uint16_t)(far.seq() + 1);
    const double back = Seconds(earpiece);
    const double sends = EarpieceAfter(back, 1.5);
    Stranger after(farIp, ip_, phonePort, 1, 0, newPort, kNewHz);
    ASSERT_TRUE(after.bound()) << "the far end's new port is taken";
    EarpieceAfter(sends, 1.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    after.stop();

    EXPECT_EQ(movesBefore, 5u) << "the far end's moves before the re-INVITE";
    // (the earpiece is written a moment late: what came before plays after
    // `back`, its concealment's fade too)
    EXPECT_EQ(ToneBlocks(kMovedHz, back + 0.5, sends), 0u) << "blocks with the first SDP port's tone while it sends alone";
    size_t handed = 0;
    for (const auto &[seq, n] : NotedOf(root_.root(), kFarSsrc))
        handed += n.droppedPort == 0 && (uint16_t)(seq - backSeq) < 1000;
    EXPECT_EQ(handed, 0u) << "the first SDP port's packets handed on to the DSP";
    EXPECT_GT(NotedDropped(ports[0]), 0u) << "the first SDP port's drops not noted for the DSP";
    const size_t heard = ToneBlocks(kNewHz, sends + 0.5, sends + 1.5);
    EXPECT_GT(heard * 2, 50u) << heard << " of the 50 blocks from 0.5 s after the new port sends hold it";
    MediaFlagsOff();
}

// The phone's calls take SRTP only (its SIP record as the stand-in serves
// it); the caller offers the far end's sending key.
class SrtpReceiveTest : public RtpReceiveTest {
protected:
    void SetUp() override
    {
        setenv("PBX_SRTP", "1", 1);
        RtpReceiveTest::SetUp();
        unsetenv("PBX_SRTP");
    }
};

// The far end's master key and salt, and as its SDP names it.
const uint8_t kFarKey[30] = { 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30 };
const char *const kFarKeyInline = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0e";

// The far end's side of SRTP: what it sends, protected with its key.
class FarSrtp {
public:
    FarSrtp()
    {
        srtp_init();
        srtp_policy_t p;
        memset(&p, 0, sizeof p);
        srtp_crypto_policy_set_rtp_default(&p.rtp);
        srtp_crypto_policy_set_rtcp_default(&p.rtcp);
        p.ssrc.type = ssrc_any_outbound;
        p.key = const_cast<uint8_t *>(kFarKey);
        ok_ = srtp_create(&ctx_, &p) == srtp_err_status_ok;
    }
    ~FarSrtp()
    {
        if (ok_)
            srtp_dealloc(ctx_);
    }
    bool ok() const { return ok_; }
    FarStream::Protect protect()
    {
        return [this](std::vector<uint8_t> &pkt) {
            int len = (int)pkt.size();
            pkt.resize(pkt.size() + SRTP_MAX_TRAILER_LEN);
            if (srtp_protect(ctx_, pkt.data(), &len) == srtp_err_status_ok)
                pkt.resize((size_t)len);
        };
    }

private:
    srtp_t ctx_ = nullptr;
    bool ok_ = false;
};

// With SRTP a packet that authenticates with the call's key is the far
// end's from any port of its SDP's address: the far end moving to another
// port, with its stream going on or with a new one, is heard at once, the
// move's line saying so; a stranger on the address (its packets not
// authenticated) is never heard, and leaves no error line.
class SrtpMoveTest : public SrtpReceiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SrtpMoveTest, TheFarEndIsWhatAuthenticates)
{
    const bool newStream = GetParam();
    const std::string farIp = "127.0.0.36";
    const uint16_t sdpPort = peers::FreeUdpTcpPort(), movedPort = peers::FreeUdpTcpPort();
    FarSrtp srtp;
    ASSERT_TRUE(srtp.ok());
    pid_t sipp = Sipp("pbx_call_in_srtp_media_at.xml", Caller,
                      { "-key", "sdp_ip", farIp, "-key", "sdp_port", std::to_string(sdpPort), "-key", "key", kFarKeyInline,
                        "-d", "0" });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog() << Log();
    const uint16_t phonePort = PhoneRtpPort(Log());
    ASSERT_NE(phonePort, 0) << "the log tells no RTP port";
    ringingAt_ = Log().size();
    EXPECT_EQ(Board("hook up"), "ok");
    FarStream far(farIp, ip_, phonePort, { sdpPort, movedPort }, kFarSsrc, kFarHz, srtp.protect());
    ASSERT_TRUE(far.bound()) << "the far end's ports are taken";
    Connected(1);
    ASSERT_TRUE(Has(SippLog(), "a=crypto:")) << "the phone's answer has no SRTP\n" << SippLog();
    Stranger stranger(farIp, ip_, phonePort);
    ASSERT_TRUE(stranger.bound());
    Pause(1000);
    far.moveTo(1, kMovedHz, newStream ? 0x7e57ab1e : 0);
    const double moved = Seconds(Audio("earpiece.wav"));
    EarpieceAfter(moved, 2.5);
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    const uint16_t strangerPort = stranger.port();
    stranger.stop();

    EXPECT_EQ(ToneBlocks(kStrangerHz), 0u) << "blocks of the earpiece with the stranger's tone";
    const size_t heard = ToneBlocks(kMovedHz, moved + 0.5, moved + 2.4);
    EXPECT_GT(heard * 2, 95u) << heard << " of the 95 blocks from 0.5 s after the move hold the far end";
    const std::string log = Log();
    EXPECT_EQ(Count(log, "MEDIA_INFO: sessionId[0]- RTP of the far end " + farIp + " taken from port " +
                             std::to_string(movedPort) + ": its packets authenticate with the call's key; port " +
                             std::to_string(sdpPort) + " sent last "),
              1u)
        << log;
    EXPECT_GT(NotedDropped(strangerPort), 0u) << "the stranger's drops not noted for the DSP";
    MediaFlagsOff();
}

INSTANTIATE_TEST_SUITE_P(E2e, SrtpMoveTest, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "WithANewStream" : "ItsStreamGoingOn"); });

}  // namespace
