// The debug log: prefixes and masks, the RAM-disk file and its 1 MiB
// restart, datagrams to a debug server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "FakeLinks.h"
#include "config/DeviceCnfgStore.h"
#include "core/DebugLog.h"
#include "phonetest/PhoneRoot.h"

namespace {

// Gives each test its own temporary root and a newly initialised log. The log settings are global
// and outlive the fixture, so a test must not leave them switched on.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeLinks.Reset();
        InitDebug();
    }
    void TearDown() override
    {
        // An all-zero record switches the log off while root_ still exists, as members are
        // destroyed only after TearDown.
        DebugCnfg_t off = {};
        ProcDebugParaChng(&off);
    }
    std::string LogFile() { return root_.readFile(DEBUG_LOG_FILE); }
    DebugCnfg_t Cnfg(const char *ip, uint16_t port, uint16_t flags)
    {
        // Zeroed first, so the address stays terminated even when strncpy fills all the bytes it
        // is given.
        DebugCnfg_t c = {};
        c.enableFlag = 1;
        strncpy(c.serverIp, ip, sizeof c.serverIp - 1);
        c.serverPort = port;
        c.categoryFlags = flags;
        return c;
    }

    phonetest::TempPhoneRoot root_;
};

// A UDP listener on 127.0.0.1 standing in for the debug server.
class Listener {
public:
    Listener()
    {
        // Port 0 lets the system choose a free port, and getsockname then tells which one it was.
        // Tests can so run side by side without sharing a fixed port.
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, (sockaddr *)&a, sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, (sockaddr *)&a, &len);
        port_ = ntohs(a.sin_port);
        timeval tv = { 2, 0 };
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Listener() { close(fd_); }
    uint16_t port() const { return port_; }
    std::string Recv()
    {
        // Larger than the 1024 bytes of the longest datagram expected, so a longer one would be
        // noticed.
        char buf[2048];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        return n < 0 ? "<none>" : std::string(buf, (size_t)n);
    }

private:
    int fd_;
    uint16_t port_;
};

TEST_F(DebugLogTest, PrefixesByMask)
{
    // 16 and 0x1000 print without a prefix, and 3, which has two bits set, counts as undefined.
    struct Case {
        unsigned mask;
        const char *line;
    } cases[] = {
        { 1, "SYS_ERR: x\n" },   { 2, "HW_ERR: x\n" },     { 4, "NW_ERR: x\n" },
        { 8, "CALL_ERR: x\n" },  { 16, "x\n" },            { 128, "COMM_ERR: x\n" },
        { 256, "SYS_INFO: x\n" }, { 512, "HW_INFO: x\n" },  { 1024, "NW_INFO: x\n" },
        { 2048, "CALL_INFO: x\n" }, { 0x1000, "x\n" },     { 0x8000, "COMM_INFO: x\n" },
        { 3, "UNDEFINED_LOG: x\n" },
    };
    std::string expected;
    for (const auto &c : cases) {
        DebugPrint(c.mask, "x\n");
        expected += c.line;
    }
    EXPECT_EQ(LogFile(), expected);
}

TEST_F(DebugLogTest, CategoryFlagsChooseTheMasks)
{
    // The flags become the high byte and the low byte is always set: 0x1D gives 0x1D00 | 0xFF =
    // 0x1DFF. This keeps error lines on even with no flags.
    struct Case {
        uint16_t flags;
        unsigned masks;
        const char *sip;
    } cases[] = {
        { 0, 0xFF, "SetSipLibDebugPara 0" },
        { 0x1, 0x1FF, "SetSipLibDebugPara 0" },
        { 0x1D, 0x1DFF, "SetSipLibDebugPara 1" },
        { 0xE0, 0xE0FF, "SetSipLibDebugPara 0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        // Empties the call list, so calls[0] below belongs to this row.
        fakeLinks.Reset();
        debugCnfg = Cnfg("0.0.0.0", 0, c.flags);
        EXPECT_EQ(UpdateDebugPara(), 1);
        EXPECT_EQ(GetDebugMasks(), c.masks);
        ASSERT_FALSE(fakeLinks.calls.empty());
        EXPECT_EQ(fakeLinks.calls[0], c.sip);
    }
    // Info lines only with their flag; errors always.
    debugCnfg = Cnfg("0.0.0.0", 0, 0);
    UpdateDebugPara();
    DebugPrint(256, "hidden\n");
    DebugPrint(1, "shown\n");
    EXPECT_EQ(LogFile(), "SYS_ERR: shown\n");
    // Disabled in the record: nothing at all, errors included.
    debugCnfg.enableFlag = 0;
    EXPECT_EQ(UpdateDebugPara(), 0);
    DebugPrint(1, "never\n");
    EXPECT_EQ(LogFile(), "SYS_ERR: shown\n");
}

TEST_F(DebugLogTest, FileStartsAfreshPastOneMebibyte)
{
    std::string line(999, 'a');
    // A line is 1000 bytes with its line end, as mask 16 adds no prefix. With a limit of 1048576
    // bytes that makes 1049 lines, or 1049000 bytes.
    size_t lines = DEBUG_LOG_MAX_SIZE / 1000 + 1; // the line that crosses the limit
    for (size_t i = 0; i < lines; i++)
        DebugPrint(16, "%s\n", line.c_str());
    // The line that crosses the limit is dropped together with the rest.
    EXPECT_EQ(LogFile(), "");
    DebugPrint(16, "next\n");
    EXPECT_EQ(LogFile(), "next\n");
}

TEST_F(DebugLogTest, DatagramsToTheServer)
{
    Listener srv;
    SetDebugInfo("00:11:22:33:44:55");
    DebugCnfg_t c = Cnfg("127.0.0.1", srv.port(), 0x1);
    ProcDebugParaChng(&c); // same enable flag, new server
    DebugPrint(256, "hello %d\n", 1);
    DebugPrint(1, "bad\n");
    // The line passes because bit 1 is enabled, but two bits match no single category. It
    // therefore goes out with the 187 of the error line before it.
    DebugPrint(0x8000 | 1, "undefined keeps the last priority\n");
    // The number after the address counts the datagrams sent. In syslog terms 183 is 22 * 8 + 7,
    // debug, and 187 is 22 * 8 + 3, error.
    EXPECT_EQ(srv.Recv(), "<183> 00:11:22:33:44:55 0 SYS_INFO: hello 1\n");
    EXPECT_EQ(srv.Recv(), "<187> 00:11:22:33:44:55 1 SYS_ERR: bad\n");
    EXPECT_EQ(srv.Recv(), "<187> 00:11:22:33:44:55 2 UNDEFINED_LOG: undefined keeps the last priority\n");
    // Nothing went to the file meanwhile.
    EXPECT_EQ(LogFile(), "");
    // A long line is cut to fill exactly 1024 bytes ending in NUL.
    std::string longText(1100, 'z');
    DebugPrint(1, "%s", longText.c_str());
    std::string d = srv.Recv();
    ASSERT_EQ(d.size(), 1024u);
    EXPECT_EQ(d.back(), '\0');
    EXPECT_EQ(d.substr(0, 30), "<187> 00:11:22:33:44:55 3 SYS_");
    // Flags alone change nothing about the outputs.
    c.categoryFlags = 0;
    // Only the info line disappears. The next datagram carries number 4, so the counter was not
    // restarted and the hidden line did not use up a number.
    ProcDebugParaChng(&c);
    DebugPrint(256, "hidden\n");
    DebugPrint(1, "still to the server\n");
    EXPECT_EQ(srv.Recv(), "<187> 00:11:22:33:44:55 4 SYS_ERR: still to the server\n");
    // Turned off: nothing anywhere.
    c.enableFlag = 0;
    ProcDebugParaChng(&c);
    DebugPrint(1, "gone\n");
    EXPECT_EQ(LogFile(), "");
}

TEST_F(DebugLogTest, NoServerAddressKeepsTheFile)
{
    for (const char *ip : { "0.0.0.0", "000.000.000.000", "" }) {
        SCOPED_TRACE(ip);
        DebugCnfg_t c = Cnfg(ip, 514, 0x1);
        // Switching off first makes the next call a real change from off to on. Otherwise the
        // lines of the previous address would still be in the file.
        c.enableFlag = 0;
        ProcDebugParaChng(&c);
        c.enableFlag = 1;
        ProcDebugParaChng(&c); // turned on: the file starts afresh
        DebugPrint(256, "local\n");
        EXPECT_EQ(LogFile(), "SYS_INFO: local\n");
    }
}

TEST_F(DebugLogTest, ThreeThreadsWriteWholeLines)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++)
        threads.emplace_back([t] {
            // The letter at the end of each line depends on the thread, so a line mixed from two
            // threads can be recognised.
            for (int i = 0; i < 300; i++)
                DebugPrint(16, "thread %d line %d %s\n", t, i, std::string(40, (char)('a' + t)).c_str());
        });
    for (auto &th : threads)
        th.join();
    std::string log = LogFile();
    size_t count = 0, start = 0;
    for (size_t nl; (nl = log.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = log.substr(start, nl - start);
        // "thread " is 7 characters long, so the thread digit is at index 7.
        int t = line[7] - '0';
        EXPECT_EQ(line.substr(line.size() - 40), std::string(40, (char)('a' + t))) << line;
        count++;
    }
    // 3 threads with 300 lines each; lost or merged lines would lower the count.
    EXPECT_EQ(count, 900u);
}

}  // namespace
