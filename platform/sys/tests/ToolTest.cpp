#include "phonesys/Tool.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A stand-in folder of the test's own, with small scripted tools.
class ToolSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = root.path("/standin-tools");
        std::filesystem::create_directories(dir);
        write("echoargs", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\n");
        write("upper", "#!/bin/sh\ntr a-z A-Z\n");
        write("fail3", "#!/bin/sh\nexit 3\n");
        // With exec, sleep takes over the script's own process, so ending that one process leaves
        // no sleeper behind.
        write("hang", "#!/bin/sh\nexec sleep 30\n");
        // $$ is the pid of the script's shell, so this looks at the descriptors the script itself
        // was started with.
        write("hasfd", "#!/bin/sh\nif [ -e /proc/$$/fd/$1 ]; then echo open; else echo closed; fi\n");
        write("chatty", "#!/bin/sh\nhead -c 100000 /dev/zero | tr '\\0' x\n");
        oldDir = getenv("PHONE_TOOLS_DIR") ? getenv("PHONE_TOOLS_DIR") : "";
        setenv("PHONE_TOOLS_DIR", dir.c_str(), 1);
    }
    void TearDown() override { setenv("PHONE_TOOLS_DIR", oldDir.c_str(), 1); }
    void write(const std::string &name, const std::string &body)
    {
        // The temporary stream closes at the end of this statement; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream(dir + "/" + name) << body;
        std::filesystem::permissions(dir + "/" + name, std::filesystem::perms::owner_all);
    }

    phonetest::TempPhoneRoot root;
    std::string dir, oldDir;
};

TEST_F(ToolSeam, ArgumentsReachTheToolUnchanged)
{
    char out[256];
    SysToolIo_t io{};
    io.outBuf = out;
    io.outSize = sizeof out;
    // The brackets show where each argument begins and ends, so a split "a b" or a lost empty
    // argument would be seen; a shell in between would also expand $(reboot).
    const char *argv[] = {"echoargs", "a b", "it's", "$(reboot)", "; rm -rf /", "", nullptr};
    ASSERT_EQ(SysRunTool(argv, &io), 0);
    EXPECT_STREQ(out, "[a b][it's][$(reboot)][; rm -rf /][]");
    EXPECT_EQ(io.outLen, strlen(out));
}

TEST_F(ToolSeam, BoardPathNamesTheStandIn)
{
    char out[64];
    SysToolIo_t io{};
    io.outBuf = out;
    io.outSize = sizeof out;
    const char *argv[] = {"/usr/sbin/echoargs", "x", nullptr};
    EXPECT_EQ(SysRunTool(argv, &io), 0);
    EXPECT_STREQ(out, "[x]");
}

// A descriptor the daemon holds (no close-on-exec) is closed in the tool;
// its standard output stays open.
TEST_F(ToolSeam, ToolInheritsOnlyItsStandardStreams)
{
    int fd = open(root.path("/held").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 3);
    std::string held = std::to_string(fd);
    // Descriptor 1 is the counter-check: it shows that the script can answer "open" as well.
    for (auto [arg, want] : {std::pair<const char *, const char *>{held.c_str(), "closed\n"}, {"1", "open\n"}}) {
        char out[16];
        SysToolIo_t io{};
        io.outBuf = out;
        io.outSize = sizeof out;
        const char *argv[] = {"hasfd", arg, nullptr};
        ASSERT_EQ(SysRunTool(argv, &io), 0);
        EXPECT_STREQ(out, want) << "descriptor " << arg;
    }
    close(fd);
}

TEST_F(ToolSeam, StandardInputAndOutput)
{
    char out[64];
    SysToolIo_t io{};
    io.stdinData = "secret pass\n";
    io.stdinLen = strlen(io.stdinData);
    io.outBuf = out;
    io.outSize = sizeof out;
    // tr ends only at the end of its input, so the call returns in time only if the runner closes
    // its end of the pipe after the data.
    const char *argv[] = {"upper", nullptr};
    ASSERT_EQ(SysRunTool(argv, &io), 0);
    EXPECT_STREQ(out, "SECRET PASS\n");
}

TEST_F(ToolSeam, LongOutputIsCutToTheBufferWithoutBlocking)
{
    char out[16];
    SysToolIo_t io{};
    io.outBuf = out;
    io.outSize = sizeof out;
    const char *argv[] = {"chatty", nullptr};
    // The 100000 bytes exceed a Linux pipe's usual 64 KiB, so the surplus must be read and
    // dropped: otherwise tr would block, or die of SIGPIPE and spoil the status 0.
    EXPECT_EQ(SysRunTool(argv, &io), 0);
    // 16 bytes of buffer hold 15 characters and the terminating null, which outLen does not count.
    EXPECT_EQ(io.outLen, 15u);
    EXPECT_EQ(std::string(out), std::string(15, 'x'));
}

TEST_F(ToolSeam, ExitStatusFailuresAndTimeout)
{
    const char *fail[] = {"fail3", nullptr};
    // A tool's own exit status comes back as it is, while -1 below stands for a tool that was not
    // found, not named or ran out of time.
    EXPECT_EQ(SysRunTool(fail, nullptr), 3);
    // Host tools are never taken from PATH, and names cannot climb out.
    const char *host[] = {"ls", nullptr};
    EXPECT_EQ(SysRunTool(host, nullptr), -1);
    const char *climb[] = {"..", nullptr};
    EXPECT_EQ(SysRunTool(climb, nullptr), -1);
    const char *none[] = {nullptr};
    EXPECT_EQ(SysRunTool(none, nullptr), -1);
    SysToolIo_t io{};
    io.timeoutMs = 200;
    const char *hang[] = {"hang", nullptr};
    EXPECT_EQ(SysRunTool(hang, &io), -1);
}

// A detached tool (and the helper it started) is stopped by its pid; it
// learns the starter's pid from its environment.
TEST_F(ToolSeam, DetachedToolStopsByItsPid)
{
    std::string mark = root.path("/daemon-pid");
    // The child's pid is written last, so once that file has content the first one is complete;
    // wait keeps the script alive beside its helper.
    write("daemonish", "#!/bin/sh\necho \"$PHONE_DAEMON_PID\" > \"$1\"\nsleep 30 &\necho $! > \"$1.child\"\nwait\n");
    // A wrong value on purpose: the tool must see this process's pid instead, which shows that the
    // runner replaces an inherited one.
    setenv("PHONE_DAEMON_PID", "1", 1);
    SysToolIo_t io{};
    io.detach = 1;
    const char *argv[] = {"daemonish", mark.c_str(), nullptr};
    ASSERT_EQ(SysRunTool(argv, &io), 0);
    unsetenv("PHONE_DAEMON_PID");
    ASSERT_GT(io.pid, 0);
    std::string child;
    // A detached call returns while the script is still starting, so its file is polled for up to
    // 500 x 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && child.empty(); i++) {
        usleep(10000);
        std::ifstream(mark + ".child") >> child;
    }
    ASSERT_FALSE(child.empty());
    std::string daemonPid;
    std::ifstream(mark) >> daemonPid;
    EXPECT_EQ(daemonPid, std::to_string(getpid()));
    EXPECT_EQ(SysStopTool(io.pid, 1000), 1);
    // Signal 0 only asks whether the pid exists, and a zombie still counts, so this also shows
    // that the stopped tool was reaped.
    EXPECT_NE(kill(io.pid, 0), 0);
    // The helper went with it (at most a moment later, reaped by init).
    pid_t helper = std::stoi(child);
    for (int i = 0; i < 200 && kill(helper, 0) == 0; i++)
        usleep(10000);
    EXPECT_NE(kill(helper, 0), 0);
    EXPECT_EQ(SysStopTool(io.pid, 0), 0);
}

TEST(StandInTools, RebootAndKillallOnlyRecord)
{
    phonetest::TempPhoneRoot root;
    const char *reboot[] = {"/sbin/reboot", nullptr};
    const char *killall[] = {"killall", "bootsplash", nullptr};
    EXPECT_EQ(SysRunTool(reboot, nullptr), 0);
    EXPECT_EQ(SysRunTool(killall, nullptr), 0);
    // The calls are listed in order and by bare tool name: /sbin/reboot is recorded as "reboot".
    EXPECT_EQ(root.toolCalls(), (std::vector<std::string>{"reboot", "killall bootsplash"}));
    EXPECT_TRUE(root.exists("/.standin/reboot-requested"));
    EXPECT_EQ(root.readFile("/.standin/killall-requested"), "bootsplash\n");
}

TEST(StandInTools, RefuseWithoutPhoneRoot)
{
    phonetest::TempPhoneRoot root;
    unsetenv("PHONE_ROOT");
    const char *reboot[] = {"reboot", nullptr};
    // The result is 1, not the -1 that a tool which cannot be found gives.
    EXPECT_EQ(SysRunTool(reboot, nullptr), 1);
}

}  // namespace
