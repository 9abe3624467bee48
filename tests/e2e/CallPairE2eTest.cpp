// The RTP pair of a call the phone places: opened with its INVITE, flooded
// by a stranger before the answer without a sound of it heard, and closed
// when a call fails before its ACK (cancelled, busy, no such user). The far
// end a call hears: moved at once by a re-INVITE, and never the phone's own
// pair.
#include <dirent.h>
#include <sys/types.h>

#include <fstream>
#include <sstream>

#include "Baresip.h"
#include "PhoneFixture.h"
#include "RtpStranger.h"
#include "ToneBlocks.h"

namespace {

using namespace e2e;

using tonetest::BlockDb;
using tonetest::kBlock;
using tonetest::kQuietDb;

// Bytes the UDP socket bound to ip:port holds unread, by the kernel's table:
// a sender that never reads keeps what came to it.
size_t UdpUnread(const std::string &ip, uint16_t port)
{
    char local[32];
    snprintf(local, sizeof local, "%08X:%04X", (unsigned)inet_addr(ip.c_str()), port);
    std::ifstream f("/proc/net/udp");
    std::string line, slot, addr, remote, state, queues;
    std::getline(f, line);
    while (std::getline(f, line)) {
        std::istringstream in(line);
        in >> slot >> addr >> remote >> state >> queues;
        if (addr == local && queues.find(':') != std::string::npos)
            return std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return 0;
}

class CallPairTest : public PhoneCallTest {
protected:
    // phonecore's open descriptors.
    size_t Descriptors() const
    {
        size_t n = 0;
        if (DIR *d = opendir(("/proc/" + std::to_string(phonecore_) + "/fd").c_str())) {
            while (readdir(d))
                n++;
            closedir(d);
        }
        return n;
    }
    // Whether the phone's RTP port is bound (by phonecore: the test binds it
    // a moment itself to see).
    bool PairBound() const
    {
        EXPECT_NE(PhoneRtpPort(Log()), 0) << "the log tells no RTP port";
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(PhoneRtpPort(Log()));
        inet_pton(AF_INET, ip_.c_str(), &a.sin_addr);
        const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0;
        close(fd);
        return bound;
    }
    // phonecore's CPU time so far, in seconds.
    double CpuSeconds() const
    {
        std::string stat;
        std::ifstream in("/proc/" + std::to_string(phonecore_) + "/stat");
        std::getline(in, stat);
        const size_t close = stat.rfind(')');
        std::istringstream rest(close == std::string::npos ? "" : stat.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; i++) {
            if (i == 14)
                utime = strtoull(field.c_str(), nullptr, 10);
            if (i == 15)
                stime = strtoull(field.c_str(), nullptr, 10);
        }
        return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
    }
};

// 5,000 packets in a second from a stranger to the pair the phone's INVITE
// named, before baresip answers: the call's sound is baresip's from its
// start, none of the stranger's.
TEST_F(CallPairTest, AFloodBeforeTheAnswerIsNeverHeard)
{
    Baresip peer(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), "");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "200 OK"); })) << peer.out();
    Keys("202");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Incoming call"); })) << peer.out();
    ASSERT_TRUE(PairBound()) << "the pair is open as the INVITE goes out";
    const double cpuBefore = CpuSeconds();
    Stranger flood("127.0.0.9", ip_, PhoneRtpPort(Log()), 100, 5000);
    ASSERT_TRUE(WaitFor([&] { return flood.done(); }, 10));
    const double cpuFlood = CpuSeconds() - cpuBefore;
    const std::string speaker = Audio("speaker.wav");
    const double from = Seconds(speaker);
    ASSERT_TRUE(peer.accept()) << peer.out();
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Seconds(speaker) > from + 4; }, 20)) << speaker;
    const std::string dspLog = Board("dsp log");
    ASSERT_TRUE(peer.hangUp()) << peer.out();
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();

    std::vector<int16_t> all;
    ASSERT_TRUE(simdsp::ReadWav(speaker, all));
    size_t loud = 0, heardStranger = 0;
    for (size_t b = (size_t)(from * simdsp::kSampleRate); b + kBlock <= all.size(); b += kBlock) {
        if (BlockDb(&all[b], kBlock) < kQuietDb)
            continue;
        loud++;
        if (ToneShareDb(&all[b], kBlock, kStrangerHz) > -20)
            heardStranger++;
    }
    printf("flood: %zu packets sent, phonecore's CPU meanwhile %.2f s\n", flood.sent(), cpuFlood);
    EXPECT_EQ(flood.sent(), 5000u);
    EXPECT_GT(loud, 100u) << "baresip's tone heard";
    EXPECT_EQ(heardStranger, 0u) << "blocks of the speaker with the stranger's tone\n" << dspLog;
    EXPECT_FALSE(Has(dspLog, "a new source")) << dspLog;
    EXPECT_TRUE(Has(Log(), " of other sources dropped")) << "the phone says it dropped the flood";
}

// A call that fails before its ACK closes its pair as it ends: phonecore
// holds as many descriptors as before it, and the port is free.
TEST_F(CallPairTest, ACallFailingBeforeItsAckClosesItsPair)
{
    enum class End { Cancel, Busy, NoSuchUser };
    const struct {
        const char *name;
        End end;
    } rows[] = { { "the phone cancels", End::Cancel }, { "baresip is busy (486)", End::Busy },
                 { "no such user (404)", End::NoSuchUser } };
    Baresip peer(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), "");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "200 OK"); })) << peer.out();
    // Idle, with the key tones' channel open.
    Pause(1000);
    const size_t before = Descriptors();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), rung = Count(peer.out(), "Incoming call");
        // 9 begins no user's number.
        Keys(row.end == End::NoSuchUser ? "9" : "202");
        if (row.end != End::NoSuchUser) {
            ASSERT_TRUE(WaitFor([&] { return Count(peer.out(), "Incoming call") > rung; })) << peer.out();
            EXPECT_TRUE(PairBound()) << "the pair is open while the call rings";
            if (row.end == End::Cancel) {
                EXPECT_EQ(Board("hook up"), "ok");
                Pause(300);
                EXPECT_EQ(Board("hook down"), "ok");
            } else {
                ASSERT_TRUE(peer.command("hangup")) << peer.out();
            }
        }
        ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << Log();
        EXPECT_TRUE(WaitFor([&] { return !PairBound(); }, 10)) << "the pair outlived its call";
        EXPECT_TRUE(WaitFor([&] { return Descriptors() <= before; }, 10))
            << "phonecore holds " << Descriptors() << " descriptors, " << before << " before the call";
        // The error tone of a refused call runs out before the next.
        Pause(4000);
    }
}

// The far end moves by a re-INVITE (another address and port) while its old
// address keeps sending: from the move on the earpiece holds the new
// sender's tone at once, and none of the old's. The move is placed in the
// earpiece by events (the log's lines, the earpiece's samples then), not by
// a lag allowed for reading it.
TEST_F(CallPairTest, AReInviteMovesTheFarEndAtOnce)
{
    constexpr double kOldHz = 1000, kNewHz = 600;
    const std::string oldIp = "127.0.0.21", newIp = "127.0.0.22";
    const uint16_t oldPort = peers::FreeUdpTcpPort(), newPort = peers::FreeUdpTcpPort();
    pid_t sipp = Sipp("pbx_call_in_moves_media.xml", Caller,
                      { "-key", "old_ip", oldIp, "-key", "old_port", std::to_string(oldPort), "-key", "new_ip", newIp,
                        "-key", "new_port", std::to_string(newPort) });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
    const uint16_t phonePort = PhoneRtpPort(Log());
    ASSERT_NE(phonePort, 0) << "the log tells no RTP port";
    // Both send all along; the new one is a stranger until the move.
    Stranger before(oldIp, ip_, phonePort, 1, 0, oldPort, kOldHz), after(newIp, ip_, phonePort, 1, 0, newPort, kNewHz);
    ASSERT_TRUE(before.bound() && after.bound()) << "the senders' own ports are taken";
    const std::string earpiece = Audio("earpiece.wav");
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    const double from = Seconds(earpiece);
    // The move between two events, each the earpiece's samples then: the
    // last look at the log before the re-INVITE reached it (nothing of the
    // new sender may be heard before), and the first look after the phone
    // sent to the new far end (its next packet is heard a depth later).
    long unmoved = WavSamples(earpiece);
    ASSERT_TRUE(WaitFor([&] {
        const long now = WavSamples(earpiece);
        if (Has(Log(), "SIPLIB_CALLMSG_REINVITE_RECEIVED"))
            return true;
        unmoved = now;
        return false;
    })) << Log() << SippLog();
    ASSERT_TRUE(WaitFor([&] { return UdpUnread(newIp, newPort) > 0; })) << "the phone sent nothing to the new far end";
    const long moved = WavSamples(earpiece);
    ASSERT_GT(unmoved, 0) << earpiece;
    ASSERT_TRUE(WaitFor([&] { return WavSamples(earpiece) > moved + (long)(1.5 * simdsp::kSampleRate); }, 20))
        << earpiece;
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    before.stop();
    after.stop();

    std::vector<int16_t> all;
    ASSERT_TRUE(simdsp::ReadWav(earpiece, all));
    const auto blockAt = [](long sample) { return (size_t)sample / kBlock * kBlock; };
    const auto holds = [&](size_t b, double hz) {
        return BlockDb(&all[b], kBlock) >= kQuietDb && ToneShareDb(&all[b], kBlock, hz) > -20;
    };
    size_t oldBefore = 0, newBefore = 0;
    for (size_t b = blockAt((long)(from * simdsp::kSampleRate)); b + kBlock <= (size_t)unmoved; b += kBlock) {
        oldBefore += holds(b, kOldHz);
        newBefore += holds(b, kNewHz);
    }
    EXPECT_GT(oldBefore, 25u) << "the old address heard before the move";
    EXPECT_EQ(newBefore, 0u) << "blocks with the new sender's tone before the move";
    // From the move: the new sender's next packet a depth later at most,
    // then it is what the earpiece holds and none of the old.
    const size_t settle = blockAt(moved + (long)((simdsp::firmware::kPlayoutDepthMs + 2 * 20) * simdsp::kSampleRate / 1000)),
                 end = std::min(all.size(), blockAt(moved + (long)(1.5 * simdsp::kSampleRate)));
    ASSERT_LT(settle, end);
    size_t firstNew = blockAt(unmoved);
    while (firstNew + kBlock <= end && !holds(firstNew, kNewHz))
        firstNew += kBlock;
    EXPECT_LE(firstNew, settle) << "the new sender first heard " << ((long)firstNew - moved) * 1000 / simdsp::kSampleRate
                                << " ms after the phone took it";
    // A busy machine's late packets leave blocks concealed, not the old's.
    size_t blocks = 0, oldAfter = 0, newAfter = 0;
    for (size_t b = settle; b + kBlock <= end; b += kBlock, blocks++) {
        oldAfter += holds(b, kOldHz);
        newAfter += holds(b, kNewHz);
    }
    EXPECT_EQ(oldAfter, 0u) << "blocks with the old address's tone after the move";
    EXPECT_GT(newAfter * 2, blocks) << newAfter << " of " << blocks
                                         << " blocks after the move hold the new sender's tone";
}

// An INVITE whose SDP names the phone's own RTP address and port (the pair
// its first call takes) is refused 488, the log saying why; no call is set
// up and the pair is not left open.
TEST_F(CallPairTest, AnOfferOfThePhonesOwnPairIsRefused)
{
    const uint16_t phonePort = PhoneRtpPort(Log());
    ASSERT_NE(phonePort, 0) << "the log tells no RTP port";
    pid_t sipp = Sipp("pbx_call_in_own_media.xml", Caller,
                      { "-key", "sdp_ip", ip_, "-key", "sdp_port", std::to_string(phonePort) });
    EXPECT_TRUE(SippPassed(sipp)) << "no 488\n" << SippLog();
    EXPECT_TRUE(Has(Log(), "The received sdp names the phone's own RTP address " + ip_ + ":" + std::to_string(phonePort)))
        << Log();
    EXPECT_FALSE(Has(Log(), "to [CALLFSM_STATE_RINGING]")) << Log();
    EXPECT_FALSE(Has(GuiLog(), "Insert into CallHandler:")) << GuiLog();
    EXPECT_FALSE(PairBound()) << "the refused call's pair is open";
}

}  // namespace
