// phonecore as a process over simboard, with the python GUI peer on the
// real message queue: queue attach, stale messages, start-up order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

std::string Src(const std::string &rel)
{
    return std::string(getenv("PHONE_SOURCE_DIR")) + "/" + rel;
}

// Runs the GUI peer with these commands; its JSON lines.
std::vector<std::string> Peer(const std::vector<std::string> &args)
{
    std::string cmd = "/usr/bin/python3 " + Src("tests/peers/uiqueue_peer.py");
    for (const auto &a : args)
        cmd += " '" + a + "'";
    std::vector<std::string> out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char line[8192];
    while (fgets(line, sizeof line, p))
        out.emplace_back(line);
    pclose(p);
    return out;
}

class Daemon {
public:
    // The daemon's standard output goes to stdoutPath (none: discarded).
    explicit Daemon(const std::vector<std::string> &args, const std::string &stdoutPath = "/dev/null")
    {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char *> argv;
            std::string prog = PHONECORE_PROGRAM;
            argv.push_back(prog.data());
            std::vector<std::string> copy = args;
            for (auto &a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            freopen(stdoutPath.c_str(), "w", stdout);
            execv(prog.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Daemon()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st;
            waitpid(pid_, &st, 0);
        }
    }

private:
    pid_t pid_;
};

class StartupProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Debug settings as the GUI writes them: local log, every category.
        std::string rec(23, '\0');
        rec[0] = 2;   // version
        rec[1] = 1;   // enabled
        rec[21] = (char)0xff;
        rec[22] = 0x01;
        root_.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
        // The DSP image the media start-up downloads.
        std::vector<uint8_t> image = simdsp::firmware::MakeImage();
        root_.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
        ASSERT_TRUE(board_.start());
    }
    void TearDown() override { Peer({ "--role", "gui", "--wait", "0", "remove" }); }
    std::string Log() { return root_.readFile("/kolven/ramdisk/debugLogFile"); }
    // Waits (bounded) for a line in the daemon's log.
    bool WaitLog(const std::string &text)
    {
        for (int i = 0; i < 1000; i++) {
            if (Log().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    phonetest::TempPhoneRoot root_;
    simhw::SimboardProcess board_;
};

TEST_F(StartupProcessTest, RetriesTheQueueRebootsAfterTheLastAttemptThenAttaches)
{
    Daemon d({ "--attach-interval-ms", "20", "--attach-reboot-at", "3" });
    ASSERT_TRUE(WaitLog("Failed to load UI application rebooting System"));
    EXPECT_TRUE(WaitLog("waitCount: 3"));
    std::string log = Log();
    for (int n = 0; n < 3; n++)
        EXPECT_NE(log.find("SYS_ERR: Failed Get Message Queue,error = No such file or directory waitCount: " +
                           std::to_string(n) + "\n"),
                  std::string::npos);
    std::vector<std::string> calls = root_.toolCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "reboot");
    EXPECT_TRUE(root_.exists("/.standin/reboot-requested"));
    // The GUI comes up at last: the daemon attaches and starts.
    Peer({ "--role", "gui", "--create" });
    EXPECT_TRUE(WaitLog("Successfully Get Message Queue Id"));
}

TEST_F(StartupProcessTest, DiscardsStaleGuiMessagesAndStartsInOrder)
{
    // Queued before the daemon came: one frame each way.
    Peer({ "--role", "gui", "--create", "send 8 10 0" });
    Peer({ "--role", "daemon", "send 2 9 255" });
    Daemon d({ "--attach-interval-ms", "20" }, root_.path("/daemon.out"));
    ASSERT_TRUE(WaitLog("PhState changed NoState to NwCnfg"));
    // The GUI's frame is gone; the one for the GUI is still there.
    std::vector<std::string> daemonSide = Peer({ "--role", "daemon", "drain" });
    ASSERT_EQ(daemonSide.size(), 2u);
    EXPECT_NE(daemonSide[1].find("timeout"), std::string::npos);
    std::vector<std::string> guiSide = Peer({ "--role", "gui", "drain" });
    // The frame queued for the GUI, then start-up's version block (the
    // simulated kernel's date, not the 1/1/1970 of an unreadable one), the
    // network items and the phone state machine's first steps.
    ASSERT_GE(guiSide.size(), 5u);
    EXPECT_NE(guiSide[1].find("\"ie\": 9"), std::string::npos);
    EXPECT_NE(guiSide[2].find("\"ie\": 38, \"sub\": 10, \"len\": 7, \"data\": \"01"), std::string::npos);
    EXPECT_EQ(guiSide[2].find("0101b207\""), std::string::npos);
    EXPECT_NE(guiSide[3].find("\"count\": 3"), std::string::npos);
    // Start-up order in the log: the media library opens the DSP, downloads
    // its image and takes the debug settings, the network library starts,
    // and start-up ends entering the first phone state.
    const char *order[] = {
        "SYS_INFO: Application Release Date: ",
        "SYS_INFO: Successfully Get Message Queue Id = ",
        "SYS_ERR: Failed INACTIVITY_TIMER_SET_IOCTL IOCTL\n",
        "SYS_INFO: MEDIA_LIB:- Debug: error: 1, info: 1, Cnfg: 1, pktRecFlag: 1\n",
        "SYS_INFO: PhState changed NoState to NwCnfg",
    };
    std::string log = Log();
    size_t at = 0;
    for (const char *line : order) {
        size_t f = log.find(line, at);
        ASSERT_NE(f, std::string::npos) << line;
        at = f;
    }
    for (const char *never : { "Failed to Init Media Library", "AC_DEBUG_CMD failed", "Failed to Init Network library",
                               "Phone Init Failed", "Kernel Version Read File Fail" })
        EXPECT_EQ(log.find(never), std::string::npos) << never;
    // The switch is set up; the daemon left its pid for the DHCP script.
    std::vector<std::string> calls = root_.toolCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "configormelswitch setunkinfo 7 7 3 0"), calls.end());
    EXPECT_FALSE(root_.readFile("/var/run/phonecore.pid").empty());
    // The SIP library was initialised and took the debug settings, which it
    // echoes on standard output.
    std::string out = root_.readFile("/daemon.out");
    EXPECT_NE(out.find("SIP_LIB:- Debug: error: 1, Stack: 1, Call: 1, CallAdd: 1\n"), std::string::npos) << out;
}

}  // namespace
