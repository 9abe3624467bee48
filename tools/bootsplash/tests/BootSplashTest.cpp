// The boot splash against simboard: frames in the frame buffer, the run-mode
// file, the start scripts (stand-in tool log) and the keypad. The program
// runs in a child process whose clock this test steps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <thread>

#include "BootSplash.h"
#include "devio/DevIo.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace {

const char kCnfg[] = "/kolven/config/Firmware.cnfg";

// The exact text expected after the program has rewritten the run-mode file. The tests compare it
// byte for byte, so spaces and line breaks count.
std::string Canonical(int mode)
{
    return "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"
           "<!--<Bound IP-Phone = 1 >-->\n"
           "<!--<Normal IP-Phone = 2 >-->\n"
           "<IPPHONE_FIRMWARE_CONFIG>\n"
           "<IPPHONE_FIRMWARE>" +
           std::to_string(mode) +
           "</IPPHONE_FIRMWARE>\n"
           "</IPPHONE_FIRMWARE_CONFIG>\n";
}

// The child's clock: a time this test sets, and a count of the child's
// looks at it (so a step is only taken once the child has seen the last).
struct SharedClock {
    // Microseconds since the epoch. Only the test moves it on; the child just reads it.
    std::atomic<int64_t> us;
    std::atomic<uint64_t> looks;
};
// Lies in memory shared with the child. SetUp maps it before Start forks, so both processes work
// on the same two counters.
SharedClock *shared;

// The time is read first and the look counted afterwards. Step depends on this order to tell
// whether a look can have seen the new time.
int TestClock(struct timeval *tv)
{
    int64_t us = shared->us.load();
    shared->looks++;
    tv->tv_sec = (time_t)(us / 1000000);
    tv->tv_usec = (suseconds_t)(us % 1000000);
    return 0;
}

// Returns once the test has moved the shared clock on by ms; real time plays no part. Each round
// counts as a look, so Step also gets on while the child sleeps. A sleep of 1000 ms ends after ten
// steps of 100 ms.
void TestSleep(unsigned ms)
{
    int64_t until = shared->us.load() + (int64_t)ms * 1000;
    while (shared->us.load() < until) {
        shared->looks++;
        usleep(500);
    }
}

// Polls in real time, apart from the child's stepped clock. The condition is tested before the
// deadline, so one that already holds returns true without a wait.
template <typename Pred>
bool WaitFor(Pred pred, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// Each test gets a temporary phone root and a simulated board, whose frame buffer it maps
// read-only to see what the program draws. Start runs the program in a forked child, Step and Key
// drive it through the shared clock and the board, and Shows, Scripts and Output check the
// outcome.
class BootSplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mapping has to be shared: with a private one the child would get its own copy after
        // the fork, and neither side would see the other's changes.
        void *p = mmap(nullptr, sizeof(SharedClock), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        shared = new (p) SharedClock{ { 1700000000LL * 1000000 }, { 0 } };
        ASSERT_TRUE(board.start({ "--modules", "keypad" }));
        root.writeFile("/kolven/config/BoundSipPhone/.keep", "");
        fbFd = DevOpen("/dev/fb0", O_RDWR);
        ASSERT_GE(fbFd, 0);
        void *m = DevMmap(nullptr, kSplashFrameBytes, PROT_READ, MAP_SHARED, fbFd, 0);
        ASSERT_NE(m, MAP_FAILED);
        fb = static_cast<const uint8_t *>(m);
    }
    void TearDown() override
    {
        // The check on pid is essential, since kill with -1 would signal every process the user
        // may reach. The child is ended and reaped before the mappings go away.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (fb)
            DevMunmap(const_cast<uint8_t *>(fb), kSplashFrameBytes);
        if (fbFd >= 0)
            DevClose(fbFd);
        munmap(shared, sizeof(SharedClock));
    }

    // A fresh board, root folders and clock for the next case of a table.
    void Reset()
    {
        TearDown();
        // TearDown leaves these fields as they were. Without clearing them, a SetUp that stops
        // early would let the next TearDown unmap or close the same things again.
        pid = -1;
        fb = nullptr;
        fbFd = -1;
        board.stop();
        std::filesystem::remove_all(root.path("/kolven"));
        std::filesystem::remove_all(root.path("/.standin"));
        SetUp();
    }
    // Forks the child and returns at once in the parent, so a test first waits for a look at the
    // clock before it steps the time. The child's standard output goes to a file that Output
    // reads.
    void Start()
    {
        std::string out = root.path("/splash.out");
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            // Runs after the fork, so only the child uses the stepped clock.
            SetSplashClock(TestClock, TestSleep);
            // _exit skips the exit handlers and the stdio buffers inherited from the test process.
            // It does not flush the child's output either, so the program has to do that itself
            // before it returns.
            _exit(BootSplashMain());
        }
    }
    // Advances the child's clock in 100 ms steps, each seen by the child.
    bool Step(int ms)
    {
        // Times are rounded up to whole steps: 250 ms would take three steps and move the clock by
        // 300.
        for (int done = 0; done < ms; done += 100) {
            shared->us += 100000;
            uint64_t seen = shared->looks.load();
            // One look may not be enough: the child can have read the old time just before the
            // step and count that look just after seen was taken. The second look starts after the
            // first was counted, so it must have read the new time.
            if (!WaitFor([&] { return shared->looks.load() >= seen + 2; }))
                return false;
        }
        return true;
    }
    // The tick that ends the window: the program may look no more after it.
    void Tick() { shared->us += 100000; }
    // One key tap (press and release): both events read before the next step.
    bool Key(const std::string &key, const char *how = "tap")
    {
        // Taken before the key is sent, so that looks made while the board handles the command
        // count too.
        uint64_t seen = shared->looks.load();
        if (board.command("key " + key + " " + how) != "ok")
            return false;
        // The window ends on the code's last key: the program looks no more.
        return WaitFor([&] { return shared->looks.load() >= seen + 3 || Shows(SPLASH_FRAME_PRODUCTION); });
    }
    // Compares the whole frame byte by byte, so one differing pixel is a mismatch. The index must
    // be below kSplashFrameCount, as SplashFrameData returns null at that value.
    bool Shows(unsigned frame) const { return memcmp(fb, SplashFrameData(frame), kSplashFrameBytes) == 0; }
    bool WaitFrame(unsigned frame) const
    {
        return WaitFor([&] { return Shows(frame); });
    }
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> s;
        for (const auto &line : root.toolCalls())
            if (line.rfind("queltk420_", 0) == 0)
                s.push_back(line);
        return s;
    }
    // Waits until the scripts started so far are these (they run detached).
    ::testing::AssertionResult ScriptsAre(const std::vector<std::string> &want) const
    {
        // Proves that the list matched at one moment, not that nothing follows. An empty list
        // matches at once if no script has been logged yet, so it is checked after the step that
        // could have started one.
        if (WaitFor([&] { return Scripts() == want; }, 3000))
            return ::testing::AssertionSuccess();
        auto r = ::testing::AssertionFailure() << "scripts:";
        for (const auto &s : Scripts())
            r << " " << s;
        return r;
    }
    std::string Output() const { return root.readFile("/splash.out"); }
    // Waits for the child's exit; its status, or -1.
    int Exited()
    {
        int status = 0;
        // Polls without blocking, so a child that hangs gives -1 after five seconds instead of
        // stopping the whole test run.
        if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }))
            return -1;
        // The child is reaped now and its number may be used again, so TearDown must not signal it
        // any more.
        pid = -1;
        // A death by signal is reported as 128 plus its number, for example 143 for SIGTERM, and
        // so differs from a normal exit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // A file replaced by a new one normally has another inode even if the text is the same, which
    // is how the tests tell a rewrite from an untouched file. A missing file gives 0.
    ino_t Inode(const std::string &sysPath) const
    {
        struct stat st;
        return stat(root.path(sysPath).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // Saves the board's current picture for people to look at; nothing is compared with it.
    // PHONE_BINARY_DIR must be set in the environment. The result of mkdir is not checked, as the
    // folder may exist from an earlier picture.
    void DumpPng(const std::string &name)
    {
        std::string dir = std::string(getenv("PHONE_BINARY_DIR")) + "/tools/bootsplash/screens";
        mkdir(dir.c_str(), 0755);
        EXPECT_EQ(board.command("fb " + dir + "/" + name + ".png"), "ok");
    }

    // Members are destroyed in reverse order, so the board goes before the root folder.
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    int fbFd = -1;
    const uint8_t *fb = nullptr;
    pid_t pid = -1;
};

TEST_F(BootSplashTest, FramesHoldTheProgressBarWidths)
{
    // Rows 260-261 from column 22: 0, 86, ... 430 pixels of the bar colour.
    const uint8_t *full = SplashFrameData(8);
    auto px = [](const uint8_t *f, int x, int y) { return f[(y * 480 + x) * 2] | f[(y * 480 + x) * 2 + 1] << 8; };
    // The colour is taken from the frame with the longest bar, so the test need not repeat the
    // RGB565 conversion of the generator.
    const int bar = px(full, 22, 260);
    for (unsigned i = 0; i < 6; i++) {
        const uint8_t *f = SplashFrameData(SPLASH_FRAME_LOADING + i);
        for (int y : { 260, 261 }) {
            int width = 0;
            // The limit of 480 keeps the count inside the row. For the first loading frame not
            // even the first pixel matches, which gives the expected width of 0.
            while (22 + width < 480 && px(f, 22 + width, y) == bar)
                width++;
            EXPECT_EQ(width, (int)i * 86) << "frame " << 3 + i << " row " << y;
        }
    }
    EXPECT_EQ(SplashFrameData(kSplashFrameCount), nullptr);
}

struct RunModeCase {
    const char *name;
    std::optional<std::string> file;  // run-mode file before the start; none: missing
    bool blockWrite;                  // the folder refuses the new file
    // The value 1 marks the case where the program gives up and exits by itself; the others run on
    // until they are killed.
    int frame;                        // frame once the window has passed
    std::vector<std::string> scripts;
    std::optional<std::string> after; // expected file afterwards
    bool rewritten;
    const char *output;               // a line the program prints
};

TEST_F(BootSplashTest, RunModeFile)
{
    const std::string noMode = "<IPPHONE_FIRMWARE_CONFIG>\n<FIRMWARE>1</FIRMWARE>\n</IPPHONE_FIRMWARE_CONFIG>\n";
    const std::string nonNumeric = "<IPPHONE_FIRMWARE_CONFIG><IPPHONE_FIRMWARE>abc</IPPHONE_FIRMWARE></IPPHONE_FIRMWARE_CONFIG>";
    const std::string seven = "<IPPHONE_FIRMWARE_CONFIG><IPPHONE_FIRMWARE>7</IPPHONE_FIRMWARE></IPPHONE_FIRMWARE_CONFIG>";
    const std::string two = "<CONFIG>\n  <IPPHONE_FIRMWARE> 2 </IPPHONE_FIRMWARE>\n</CONFIG>\n";
    // Besides a plain mode, the table pins down how odd files are treated: a missing file counts
    // as mode 1, a value that is no number as mode 0 with the file rewritten, and 7 also starts
    // production but leaves the file alone.
    const RunModeCase cases[] = {
        { "missing", std::nullopt, false, 3, { "queltk420_ext.sh" }, Canonical(1), true, "XmlParserErr: Failed to Parse Xml File" },
        { "empty", "", false, 9, { "queltk420_webserver.sh" }, Canonical(2), true, "Not an Xml File" },
        { "no mode element", noMode, false, 1, {}, noMode, false, "Invalid Xml File, <IPPHONE_FIRMWARE> head not found " },
        { "mode 2", two, false, 9, { "queltk420_webserver.sh" }, Canonical(2), true, "Resolution: 480X272, bits per pixel: 16" },
        { "non-numeric", nonNumeric, false, 10, { "queltk420_prodction.sh" }, Canonical(0), true, "" },
        { "mode 7", seven, false, 10, { "queltk420_prodction.sh" }, seven, false, "" },
        { "unchanged", Canonical(1), false, 3, { "queltk420_ext.sh" }, Canonical(1), false, "" },
        { "unwritable", nonNumeric, true, 10, { "queltk420_prodction.sh" }, nonNumeric, false,
          "Failed to Open FirmWare Config file. ErrNo = Is a directory" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        if (c.file)
            root.writeFile(kCnfg, *c.file);
        // A folder in the place of the new file makes opening it for writing fail, even when the
        // test runs as root and permissions would not stop it.
        if (c.blockWrite)
            mkdir(root.path(std::string(kCnfg) + ".new").c_str(), 0755);
        ino_t before = Inode(kCnfg);
        Start();
        if (c.frame == 1) {
            EXPECT_EQ(Exited(), 0);
            EXPECT_TRUE(Shows(1));
        } else {
            ASSERT_TRUE(WaitFor([&] { return shared->looks.load() > 0; }));
            // After 29 ticks of 100 ms the splash must still stand and no script may have run; the
            // single tick that follows ends the window.
            EXPECT_TRUE(Step(2900));
            EXPECT_TRUE(Shows(SPLASH_FRAME_STARTING)) << "the window lasts 30 ticks";
            EXPECT_TRUE(Scripts().empty());
            Tick();
            EXPECT_TRUE(WaitFrame(c.frame));
            if (c.frame == 9)
                DumpPng("frame9");
        }
        EXPECT_TRUE(ScriptsAre(c.scripts));
        EXPECT_EQ(root.exists(kCnfg) ? std::optional<std::string>(root.readFile(kCnfg)) : std::nullopt, c.after);
        if (c.file) {
            EXPECT_EQ(Inode(kCnfg) != before, c.rewritten);
        }
        EXPECT_NE(Output().find(c.output), std::string::npos) << Output();
        if (c.after) {
            // Needs xmllint on the machine. It checks that the file is well-formed, whether the
            // program wrote it or left it alone.
            EXPECT_EQ(system(("xmllint --noout " + root.path(kCnfg)).c_str()), 0);
        }
        if (c.frame == 9) {
            // The open script a second later, then the animation.
            EXPECT_TRUE(Step(900));
            EXPECT_EQ(Scripts().size(), 1u);
            EXPECT_TRUE(Step(100));
            EXPECT_TRUE(WaitFrame(SPLASH_FRAME_LOADING));
            EXPECT_TRUE(ScriptsAre((std::vector<std::string>{ "queltk420_webserver.sh", "queltk420_open.sh" })));
        }
        EXPECT_FALSE(root.exists(std::string(kCnfg) + ".new") && !c.blockWrite);
    }
}

TEST_F(BootSplashTest, AnimationCyclesAndSigtermEndsIt)
{
    root.writeFile(kCnfg, Canonical(1));
    Start();
    ASSERT_TRUE(WaitFor([&] { return shared->looks.load() > 0; }));
    ASSERT_TRUE(Step(3000));
    ASSERT_TRUE(WaitFrame(3));
    // The six frames last 136 seconds in all, but only on the stepped clock. Each is checked 100
    // ms before its end and again right after it, and the sixth must lead back to frame 3.
    const int seconds[] = { 24, 24, 24, 24, 20, 20 };
    for (unsigned i = 0; i < 6; i++) {
        EXPECT_TRUE(Step(seconds[i] * 1000 - 100));
        EXPECT_TRUE(Shows(3 + i)) << "frame " << 3 + i << " lasts " << seconds[i] << " s";
        EXPECT_TRUE(Step(100));
        EXPECT_TRUE(WaitFrame(i < 5 ? 4 + i : 3));
    }
    kill(pid, SIGTERM);
    // Status 0 shows that the program handles the signal and returns normally; an unhandled
    // SIGTERM would give 143.
    EXPECT_EQ(Exited(), 0);
    EXPECT_NE(Output().find("close the bootsplash application\n"), std::string::npos);
    EXPECT_TRUE(Shows(3)) << "the last frame stays";
    EXPECT_TRUE(ScriptsAre((std::vector<std::string>{ "queltk420_ext.sh" })));
}

TEST_F(BootSplashTest, FirstCodeKeyRestartsTheWindow)
{
    root.writeFile(kCnfg, Canonical(1));
    Start();
    ASSERT_TRUE(WaitFor([&] { return shared->looks.load() > 0; }));
    DumpPng("frame2");
    // Half a second before the normal window of 3 seconds would end.
    ASSERT_TRUE(Step(2500));
    ASSERT_TRUE(Key("*"));
    EXPECT_TRUE(WaitFrame(SPLASH_FRAME_PROMPT));
    DumpPng("frame0");
    ASSERT_TRUE(Step(8000));
    ASSERT_TRUE(Key("*"));
    // The prompt must still stand 17.9 seconds after the first press but 9.9 after the second,
    // which shows that the second press began a new window of 10 seconds.
    ASSERT_TRUE(Step(9900));
    EXPECT_TRUE(Shows(SPLASH_FRAME_PROMPT));
    EXPECT_TRUE(Scripts().empty()) << "10 s from the last first key";
    ASSERT_TRUE(Step(100));
    EXPECT_TRUE(WaitFrame(3));
    EXPECT_TRUE(ScriptsAre((std::vector<std::string>{ "queltk420_ext.sh" })));
}

TEST_F(BootSplashTest, AccessCodeStartsProductionAndKeepsTheFile)
{
    struct Case {
        const char *name;
        const char *setting;                   // prodtest.key, or none
        // An entry such as "5:release" sends just that event; one without a colon is a full tap.
        std::vector<std::string> ignored;      // sent first: must not start production
        std::vector<std::string> code;         // with other keys between
    } cases[] = {
        { "built-in", nullptr, { "*:release", "3:release", "#:release", "7:release" },
          { "*", "5", "3", "9", "3", "#", "1", "7" } },
        { "setting", "0x141 0x142 5 6\n", { "*", "3", "#", "7" }, { "0x141", "0x142", "0x141", "0x142", "5", "6" } },
        { "bad setting", "1 1 2 3\n", {}, { "*", "3", "#", "7" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        root.writeFile(kCnfg, Canonical(2));
        if (c.setting)
            root.writeFile("/kolven/config/prodtest.key", c.setting);
        ino_t before = Inode(kCnfg);
        Start();
        ASSERT_TRUE(WaitFor([&] { return shared->looks.load() > 0; }));
        for (const auto &k : c.ignored) {
            auto colon = k.find(':');
            if (colon == std::string::npos) {
                ASSERT_TRUE(Key(k));
            } else {
                ASSERT_TRUE(Key(k.substr(0, colon), k.c_str() + colon + 1));
            }
        }
        // The keys sent so far must not even have brought up the prompt.
        EXPECT_TRUE(Shows(SPLASH_FRAME_STARTING));
        for (const auto &k : c.code)
            ASSERT_TRUE(Key(k));
        EXPECT_TRUE(WaitFrame(SPLASH_FRAME_PRODUCTION));
        EXPECT_TRUE(ScriptsAre((std::vector<std::string>{ "queltk420_prodction.sh" })));
        EXPECT_EQ(root.readFile(kCnfg), Canonical(2));
        // The same inode as well as the same text: production applies to this start only, and the
        // stored mode stays for the next one.
        EXPECT_EQ(Inode(kCnfg), before);
        kill(pid, SIGTERM);
        EXPECT_EQ(Exited(), 0);
    }
}

// The program itself: a run-mode file it cannot use shows the error frame
// and ends without a script.
TEST_F(BootSplashTest, ProgramShowsTheErrorFrame)
{
    root.writeFile(kCnfg, "<IPPHONE_FIRMWARE_CONFIG/>");
    // Runs the built program through the shell, so main is covered too, with the system's clock.
    // That works because this case ends by itself; pid stays -1 and TearDown has no child to kill.
    std::string cmd = std::string(BOOTSPLASH_PROGRAM) + " > " + root.path("/splash.out");
    EXPECT_EQ(system(cmd.c_str()), 0);
    EXPECT_TRUE(Shows(SPLASH_FRAME_ERROR));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_NE(Output().find("Invalid Xml File, <IPPHONE_FIRMWARE> head not found \n"), std::string::npos);
}

}  // namespace
