// PhoneInit and the main loop in one process: what start-up tells the GUI,
// the reboot countdown and the driver-tick task.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/msg.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeLinks.h"
#include "common/BoardIoctl.h"
#include "config/NwCnfgStore.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "devio/DevIo.h"
#include "phonesys/SysLog.h"
#include "phonetest/PhoneRoot.h"

namespace {

// Devices that open and accept everything; the tick device ticks on
// every poll.
struct Devices {
    // Counts the pattern ioctls that reach the LED descriptor. The fixture replaces the whole
    // struct in SetUp, so a count never carries over from one test to the next.
    int ledWrites = 0;
} dev;

// The lambdas capture nothing, so what they observe has to go through the file-level dev. The
// three devices get different descriptors, and that is how the ioctl handler tells an LED write
// from a call on the tick or audio device.
DevBackend_t QuietBackend()
{
    DevBackend_t b = {};
    b.open = [](void *, const char *path, int) -> int {
        if (!strcmp(path, "/dev/tickdev"))
            return 3;
        if (!strcmp(path, "/dev/leddev"))
            return 4;
        if (!strcmp(path, "/dev/dacdev"))
            return 5;
        // Any other path fails the way a missing device node does, with errno set as open(2) would
        // set it.
        errno = ENOENT;
        return -1;
    };
    b.ioctl = [](void *, int fd, unsigned long cmd, unsigned long) -> int {
        // Only a set-pattern call on descriptor 4 is counted; other calls succeed without leaving
        // a trace.
        if (fd == 4 && cmd == LEDDEV_IOCTL_SET_PATTERN)
            dev.ledWrites++;
        return 0;
    };
    b.poll = [](void *, struct pollfd *fds, nfds_t, int) -> int {
        // Just the first pollfd entry is filled in, and the return value 1 says that one
        // descriptor is ready.
        fds[0].revents = TICKDEV_POLL_TICK;
        return 1;
    };
    b.close = [](void *, int) -> int { return 0; };
    return b;
}

// Debug settings as the GUI writes them: enabled, every category, no server.
void SeedDebugCnfg(const phonetest::TempPhoneRoot &root)
{
    // The record is 23 bytes long; bytes 2 to 20 stay zero apart from none being set below, which
    // leaves the server part empty.
    std::string rec(23, '\0');
    rec[0] = 2;
    rec[1] = 1;
    rec[21] = (char)0xff;
    rec[22] = 0x01;
    root.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
}

// Members are built in the order declared, so root_ exists before q_, and both exist before SetUp
// runs InitDebug.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeLinks.Reset();
        dev = Devices();
        backend_ = QuietBackend();
        // The device layer is handed the address of a fixture member. TearDown has to detach it
        // before the fixture is destroyed, or the pointer would outlive backend_.
        DevSetBackend(&backend_);
        // These flags are process globals, so a failure or a pending reboot from an earlier test
        // would otherwise still be set here.
        sysFailFlag = 0;
        rebootFlag = 0;
        InitDebug();
    }
    void TearDown() override { DevSetBackend(nullptr); }
    std::vector<std::string> LogLines()
    {
        std::vector<std::string> out;
        std::string log = root_.readFile(DEBUG_LOG_FILE);
        for (size_t s = 0, nl; (nl = log.find('\n', s)) != std::string::npos; s = nl + 1)
            out.push_back(log.substr(s, nl - s));
        return out;
    }
    bool Logged(const std::string &line)
    {
        for (const auto &l : LogLines())
            if (l == line)
                return true;
        return false;
    }

    phonetest::TempPhoneRoot root_;
    TestUiQueue q_;
    DevBackend_t backend_;
};

TEST_F(StartupTest, TellsTheGuiVersionAndNetworkThenEntersTheFirstState)
{
    // The MAC has to be in place before PhoneInit, because the address block is sent during
    // start-up.
    fakeLinks.productMac = "00:1a:2b:3c:4d:5e";
    ASSERT_EQ(PhoneInit(), 1);
    auto sent = q_.TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    // Version block; the kernel date is unreadable here: 1 January 1970.
    EXPECT_EQ(ToHex(sent[0]), "01" "0010000001" "260a0700" "01010a0101b207" "00");
    // Network, Wi-Fi and address block in one queue message.
    const std::vector<uint8_t> &p = sent[1];
    ASSERT_EQ(p[0], 3);
    // Each of the three messages costs 10 bytes besides its data: 5 for type, length and IE count,
    // 4 for the IE header and 1 spare byte at the end. The leading 1 is the message count.
    ASSERT_EQ(p.size(), 1 + (10 + sizeof(NwCnfg_t)) + (10 + sizeof(WiFiPortCnfg_t)) + (10 + 225u));
    // Byte 6 is the IE number of the first message: 1 count byte plus the 5-byte message header.
    // Its data starts 4 bytes later, at 10.
    EXPECT_EQ(p[6], 34);
    EXPECT_EQ(memcmp(&p[10], &nwCnfg, sizeof(NwCnfg_t)), 0);
    // Offset of the third message, found by skipping the count byte and the two blocks before it.
    // From there the IE number is at +5, the little-endian data length at +7 and the data at +9.
    size_t addr = 1 + (10 + sizeof(NwCnfg_t)) + (10 + sizeof(WiFiPortCnfg_t));
    EXPECT_EQ(p[addr + 5], 38);
    EXPECT_EQ(p[addr + 7] | p[addr + 8] << 8, 225);
    // Kind 0 (network), the product MAC text twice, the rest zero.
    const std::string mac = "00:1a:2b:3c:4d:5e";
    std::vector<uint8_t> want(225, 0);
    // The text takes 17 bytes from offset 1, and the second copy starts at 19, so byte 18 stays
    // zero and ends the first one.
    memcpy(&want[1], mac.data(), 17);
    memcpy(&want[19], mac.data(), 17);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + addr + 9, p.begin() + addr + 9 + 225), want);
    // Wired phone: network configuration state; the date timer runs.
    EXPECT_EQ(fakeLinks.calls.back(), "ProcPhStateChange 8");
    // The date timer is the first one started and so sits in slot 0. At ten steps a second, 600
    // steps make one minute.
    EXPECT_EQ(sysTimer[0].count, 600u);
    EXPECT_EQ(sysTimer[0].mode, (uint32_t)TIMER_PERIODIC);
}

TEST_F(StartupTest, FailuresStopStartUpAsTheyShould)
{
    struct Case {
        const char *name;
        int mediaOk, nwOk;
        // Expected log lines. Other lines may stand between them, but their order must hold.
        std::vector<std::string> lines; // in order
        std::string frames;
    };
    const Case cases[] = {
        { "media library fails on another kernel", 0, 1,
          { "SYS_ERR: Failed to Init Media Library", "SYS_ERR: Kernel Miss Match for upgrade",
            "SYS_ERR: Failed to Init Kernel" },
          "" },
        { "network library fails", 1, 0, { "SYS_ERR: Failed to Init Network library" },
          "01" "020d000001" "05ff0400" "03000000" "00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root, so the log read below holds lines from this case alone. The
        // settings record must be written before InitDebug runs, since that is when debugging is
        // set up.
        phonetest::TempPhoneRoot root;
        SeedDebugCnfg(root);
        InitDebug();
        fakeLinks.Reset();
        fakeLinks.mediaInitOk = c.mediaOk;
        fakeLinks.nwInitOk = c.nwOk;
        sysFailFlag = 0;
        EXPECT_EQ(PhoneInit(), 0);
        std::string log = root.readFile(DEBUG_LOG_FILE);
        size_t at = 0;
        for (const auto &l : c.lines) {
            // The search resumes at the previous match, which is what enforces the order. When a
            // line is missing, the position stays put, so the remaining lines are still checked.
            size_t f = log.find(l + "\n", at);
            EXPECT_NE(f, std::string::npos) << l;
            at = f == std::string::npos ? at : f;
        }
        std::string frames;
        // Frames are joined without a separator; an empty string therefore means that start-up
        // sent the GUI nothing.
        for (const auto &f : q_.TakeSent())
            frames += ToHex(f);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(StartupTest, RebootRunsThreePassesAfterTheWarning)
{
    ASSERT_EQ(PhoneInit(), 1);
    // Empties the queue of the start-up messages, so that later reads see only what the loop
    // passes send.
    q_.TakeSent();
    ProcMainLoopPass();
    EXPECT_TRUE(q_.TakeSent().empty());
    rebootFlag = 1;
    ProcMainLoopPass();
    // The length field is 9: 5 bytes of message header and 4 of IE header, with no data. The spare
    // byte is not counted.
    EXPECT_EQ(ToHex(q_.TakeSent().at(0)), "01" "0209000001" "07ff0000" "00");
    ProcMainLoopPass();
    ProcMainLoopPass();
    // The warning pass and two more have run without a reboot; the third pass after the warning
    // runs the tool. The tool call is recorded by the root, so the test process carries on.
    EXPECT_TRUE(root_.toolCalls().empty());
    ProcMainLoopPass();
    EXPECT_EQ(root_.toolCalls(), std::vector<std::string>{ "reboot" });
    // Still up on the next pass: warned again, and the count starts over.
    ProcMainLoopPass();
    EXPECT_EQ(q_.TakeSent().size(), 1u);
    rebootFlag = 0;
}

TEST_F(StartupTest, LedCadenceRunsOnEveryFourthDriverTick)
{
    ASSERT_EQ(PhoneInit(), 1);
    // Start-up may write patterns of its own, so the test compares against the count taken here.
    // Eight passes give eight ticks, and 8 / 4 = 2 writes.
    int before = dev.ledWrites;
    for (int i = 0; i < 8; i++)
        ProcMainLoopPass(); // one tick per pass
    EXPECT_EQ(dev.ledWrites - before, 2);
}

TEST_F(StartupTest, GuiMessagesAreReadEachPassAndTheQueueIsFoundAgain)
{
    ASSERT_EQ(PhoneInit(), 1);
    fakeLinks.calls.clear();
    // One message of type 8 with a single IE, number 10, and no data.
    q_.SendFromGui(Hex("01" "0809000001" "0a000000"));
    ProcMainLoopPass();
    EXPECT_EQ(fakeLinks.calls, std::vector<std::string>{ "PlayAlertTone" });
    // The GUI restarts: its queue goes away and a new one appears.
    msgctl(q_.id(), IPC_RMID, nullptr);
    ProcMainLoopPass();
    EXPECT_EQ(ipcMsgId, -1);
    // ftok needs a path that exists, and writing a file below the directory creates it.
    root_.writeFile("/kolven/appl/.keep", "");
    // The key must be made from the same path and project number as the daemon uses, otherwise the
    // daemon would never find the new queue.
    key_t key = ftok(root_.path("/kolven/appl").c_str(), 3641);
    int fresh = msgget(key, IPC_CREAT | 0600);
    ASSERT_GE(fresh, 0);
    // The bound is one full retry interval. Wherever the pass counter stands at this point, one
    // attempt must fall within 200 passes.
    for (int i = 0; i < 200 && ipcMsgId == -1; i++)
        ProcMainLoopPass(); // one attempt every 200 passes (2 s)
    EXPECT_EQ(ipcMsgId, fresh);
    // System V queues outlive the process, and q_ does not own this one, so it is removed by hand.
    msgctl(fresh, IPC_RMID, nullptr);
}

TEST_F(StartupTest, DateTimeLineAndPlatformLinesGoToTheDebugLog)
{
    EXPECT_EQ(LogDateTime(0), 1);
    SysSetLogHook(DebugSysLogHook);
    SysLog("from the platform");
    // The hook is global to the process and is taken out before the log is checked.
    SysSetLogHook(nullptr);
    std::string log = root_.readFile(DEBUG_LOG_FILE);
    // MatchesRegex must match the whole text, so an extra line in the log fails the test. The time
    // comes from the running clock, so its shape is checked and not its value.
    EXPECT_THAT(log, testing::MatchesRegex("SYS_INFO: VOIP-APP DATE-TIME [0-3][0-9]/[01][0-9]/[0-9]{4}-"
                                           "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\n"
                                           "SYS_INFO: from the platform\n"));
}

}  // namespace
