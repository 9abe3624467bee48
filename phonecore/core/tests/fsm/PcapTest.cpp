// Packet capture on loopback (the phone's interface on a PC), one of the
// test's own: a recorded SIP request read back by tcpdump, the byte limit,
// and the starts that must fail cleanly. Skips where the host lacks a
// capture (peers::CaptureLack).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "FsmFakes.h"
#include "LoopCapture.h"
#include "core/Pcap.h"
#include "phonesys/Path.h"

namespace {

// Builds on FsmTest with a private network namespace and a UDP socket aimed at loopback, so that
// the tests create the traffic they capture.
class PcapTest : public FsmTest {
protected:
    void SetUp() override
    {
        // Must precede the socket: a socket belongs to the network namespace in which it was
        // created.
        phonetest::OwnNamespaces(CLONE_NEWNET);
        // A skip or fatal failure inside a helper only leaves that helper, so SetUp has to look
        // for it and return itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        FsmTest::SetUp();
        const std::string lack = peers::CaptureLack();
        if (!lack.empty())
            GTEST_SKIP() << lack;
        sock_ = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(sock_, 0);
        to_.sin_family = AF_INET;
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to_.sin_port = htons(9);  // discard: nothing listens, the datagram is still on lo
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, in which case the socket may never have been
        // opened and is still -1.
        if (sock_ >= 0)
            close(sock_);
        FsmTest::TearDown();
    }
    void SendUdp(const std::string &payload)
    {
        sendto(sock_, payload.data(), payload.size(), 0, (const sockaddr *)&to_, sizeof to_);
    }
    // Main-loop passes of the capture, 1 ms apart (the kernel delivers).
    void RunPasses(int n)
    {
        for (int i = 0; i < n; i++) {
            ProcPcapRunmodeTask();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string TcpdumpText(const std::string &file)
    {
        std::string out;
        // The -A option prints payloads as text, which the searches rely on. Standard error is
        // merged in, so a complaint of tcpdump appears in the failure message.
        FILE *p = popen(("tcpdump -nn -A -r '" + file + "' 2>&1").c_str(), "r");
        if (!p)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
        return out;
    }

    int sock_ = -1;
    sockaddr_in to_ = {};
};

}  // namespace

// Runs first: the wrapper has never been initialised in this process.
TEST_F(PcapTest, AStartBeforeInitRecordsNothing)
{
    EXPECT_EQ(mpcap_start("", 1, PCAP_MAX_BYTES), -1);
    StartPcap();
    EXPECT_EQ(IsPcapRunning(), 0);
    Step(5);
    const UiItem *stopped = nullptr;
    // Kept in a variable because FindItem returns a pointer into it; with a temporary, the checks
    // below would read freed memory.
    auto sent = Sent();
    stopped = FindItem(sent, MSG_TYPE_SIGNAL, IE_SIGNAL_PCAP);
    ASSERT_NE(stopped, nullptr) << "the watch reports the capture as stopped";
    EXPECT_EQ(U32(stopped->data), 1u);
    EXPECT_EQ(pcapRunFlag, 0);
}

TEST_F(PcapTest, RecordsTheLoopbackTrafficIntoThePcapFile)
{
    // The folder must exist before the start, because a dump file that cannot be opened makes the
    // start fail.
    SysMakeDirs("/kolven/ramdisk");
    ASSERT_EQ(InitPcap(PCAP_TRACE_FILE, "esw"), 0);
    StartPcap();
    ASSERT_EQ(IsPcapRunning(), 1);
    const std::string request =
        "REGISTER sip:127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:5060\r\nCSeq: 1 REGISTER\r\n\r\n";
    SendUdp(request);
    RunPasses(50);
    // A second start while it runs changes nothing.
    uint32_t packets = mpcap_packet_count();
    // Only a lower bound, as the count may include more than the one request. The same holds after
    // the second start, where a lower count would mean the capture had begun afresh.
    EXPECT_GE(packets, 1u);
    StartPcap();
    EXPECT_EQ(IsPcapRunning(), 1);
    EXPECT_GE(mpcap_packet_count(), packets);
    StopPcap();
    EXPECT_EQ(IsPcapRunning(), 0);
    EXPECT_EQ(pcapRunFlag, 0);
    // Read only after StopPcap, when the capture has finished with the file.
    std::string text = TcpdumpText(root.path(PCAP_TRACE_FILE));
    EXPECT_NE(text.find("REGISTER sip:127.0.0.1 SIP/2.0"), std::string::npos) << text;
}

TEST_F(PcapTest, StopsItselfAfterTheByteLimitAndTellsTheGuiWithin500ms)
{
    SysMakeDirs("/kolven/ramdisk");
    ASSERT_EQ(InitPcap(PCAP_TRACE_FILE, "esw"), 0);
    StartPcap();
    ASSERT_EQ(IsPcapRunning(), 1);
    // 30000 bytes fit in one UDP datagram, whose payload limit over IPv4 is 65507, and reach the
    // byte limit in fewer rounds than small packets would.
    const std::string chunk(30000, 'x');
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The time limit keeps the test from hanging if the capture never stops; the assertion after
    // the loop tells the two endings apart.
    while (IsPcapRunning() && std::chrono::steady_clock::now() < deadline) {
        SendUdp(chunk);
        RunPasses(2);
    }
    ASSERT_EQ(IsPcapRunning(), 0);
    EXPECT_GE(mpcap_byte_count(), (uint32_t)PCAP_MAX_BYTES);
    // Up to 350000 bytes beyond the limit are accepted, about eleven of these datagrams, since one
    // pass may take several packets at once.
    EXPECT_LT(mpcap_byte_count(), (uint32_t)PCAP_MAX_BYTES + 5 * 70000) << "stopped in the pass that reached it";
    // Stopping itself sends nothing. The GUI learns of it from the timed watch, which reports
    // within the five 100 ms steps that follow.
    EXPECT_EQ(FindItem(Sent(), MSG_TYPE_SIGNAL, IE_SIGNAL_PCAP), nullptr);
    Step(5);
    auto sent = Sent();
    const UiItem *stopped = FindItem(sent, MSG_TYPE_SIGNAL, IE_SIGNAL_PCAP);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(U32(stopped->data), 1u);
    EXPECT_EQ(pcapRunFlag, 0);
    // Closed: the file reads whole.
    EXPECT_NE(TcpdumpText(root.path(PCAP_TRACE_FILE)).find("UDP, length 30000"), std::string::npos);
}

TEST_F(PcapTest, AnUnopenableDumpFileFailsTheStart)
{
    // InitPcap accepts a path whose folder is missing; the file is first opened by the start,
    // which is where the failure shows.
    ASSERT_EQ(InitPcap("/kolven/no/such/folder/trace.pcap", "esw"), 0);
    EXPECT_EQ(mpcap_start("", 1, PCAP_MAX_BYTES), -1);
    EXPECT_EQ(IsPcapRunning(), 0);
    SendUdp("nothing to record");
    // A pass without a running capture must count nothing, even with a datagram just sent.
    mpcap_task_runmode();
    EXPECT_EQ(mpcap_packet_count(), 0u);
    EXPECT_FALSE(root.exists("/kolven/no/such/folder/trace.pcap"));
}
