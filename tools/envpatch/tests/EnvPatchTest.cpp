// envpatch over simboard's flash partitions, in a network namespace of the
// test's own where esw0 (one end of a veth pair) has a chosen MAC address.
// The program runs in a child process that enters the namespace; its pause
// before the reboot is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "EnvPatch.h"
#include "phonesys/Tool.h"
#include "phonetest/Namespaces.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

namespace {

const char kImage[] = "/mnt/upgrade/tk420_env_final.bin";
// The patched copy that nandwrite reads. It must be gone after each run, whether the flash worked
// or not.
const char kPatched[] = "/mnt/upgrade/tk420_env_final.bin.new";
const char kLog[] = "/kolven/config/ProductionTestReport/envpatchLog.txt";
const char kMarker[] = "/kolven/config/ProductionTestReport/envpatch.txt";
const char kMac[] = "0a:1b:2c:3d:4e:5f";
// Size of an erase block as the tests count it: 4 blocks are 524288 bytes, exactly kEnvImageMax,
// and fill mtd3; mtd5 has 160 blocks.
const size_t kBlock = 131072;

// The same seed gives the same bytes again, so a case can build its image and the expected result
// separately. Different seeds keep the old partition content distinct from every image.
std::string Bytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char &c : s)
        c = (char)('a' + gen() % 26);  // never the placeholder's digits and colons
    return s;
}

// Overwrites in place, so the length stays the same as long as the text ends within s. An offset
// past the end of s would throw.
std::string With(std::string s, size_t at, const std::string &text)
{
    s.replace(at, text.size(), text);
    return s;
}

// Full path of the first executable ip found, or an empty string, on which SetUp skips the test.
std::string Ip()
{
    for (const char *p : { "/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip" })
        if (access(p, X_OK) == 0)
            return p;
    return "";
}

void NoPause(unsigned) {}

class EnvPatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ip = Ip();
        if (ip.empty())
            GTEST_SKIP() << "needs ip (iproute2)";
        // (each run makes one more of its own)
        phonetest::OwnNamespaces(CLONE_NEWNET);
        // A skip or fatal failure inside a helper only leaves the helper, so SetUp has to look for
        // it here before it starts the board.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(board.start({ "--no-modules" }));
        // Makes the report folder exist, where the program puts its log and its marker.
        root.writeFile("/kolven/config/ProductionTestReport/.keep", "");
        // An old environment in mtd3, so that any erase or write shows.
        root.writeFile("/dev/mtd3", Bytes(4 * kBlock, 7));
        oldEnv = root.readFile("/dev/mtd3");
    }

    // Runs the program with esw0 of kMac (none with withEsw0 false); its
    // exit status.
    int Run(bool withEsw0 = true)
    {
        // Each run works in a forked child, so the new namespace, the redirected output and the
        // replaced pause never reach the test process.
        std::string out = root.path("/envpatch.out");
        pid_t pid = fork();
        if (pid == 0) {
            // The statuses 90 and 91 mean that the setup failed; they differ from the program's
            // own 0 and 1, so neither can pass for an expected result.
            if (unshare(CLONE_NEWNET) != 0)
                _exit(90);
            // The namespace is new for each run, so esw0 can be created again without a name
            // clash, and without this step there is no esw0 at all.
            if (withEsw0) {
                std::string cmd = ip + " link add esw0 type veth peer name esw0p && " + ip +
                                  " link set esw0 address " + kMac;
                if (system(cmd.c_str()) != 0)
                    _exit(91);
            }
            // Truncated, so the file holds the messages of this run alone.
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            SetEnvPatchSleep(NoPause);
            // _exit skips the exit handlers and the stdio buffers copied from the parent. The
            // program must therefore have flushed its own messages before it returns.
            _exit(EnvPatchMain());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which no test expects, so a crash fails the test.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The file stays until it is removed, so a test that has already seen a reboot must delete it
    // before the next run.
    bool Rebooted() const { return root.exists("/.standin/reboot-requested"); }
    // The logged flash and umount commands with their arguments, in call order. rfind with
    // position 0 matches only at the start of a line; other tools are left out.
    std::vector<std::string> FlashCalls() const
    {
        std::vector<std::string> calls;
        for (const auto &c : root.toolCalls())
            if (c.rfind("flash_erase", 0) == 0 || c.rfind("nandwrite", 0) == 0 || c.rfind("umount", 0) == 0)
                calls.push_back(c);
        return calls;
    }

    // Declared before board, so it is built first and destroyed after it.
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    std::string ip;
    std::string oldEnv;
};

TEST_F(EnvPatchTest, PatchesFlashesAndReboots)
{
    const std::string block = Bytes(kEnvImageMax, 1);
    const std::string longer = Bytes(kEnvImageMax + 4000, 2);
    // "twice" shows that the second placeholder, at 5000, survives. "after a 0" puts "000:79" at
    // 99: a search that fails on the third character must try again from 100, not skip ahead.
    // "short image" has 3000 bytes, so the remaining 521288 bytes of mtd3 must read 0xff.
    struct Case {
        const char *name;
        std::string image;
        std::string patched;   // the image afterwards
        // The logged index is that of the placeholder's last byte, not the offset EnvPatchBuffer
        // returns: 100 + 17 - 1 = 116, and 16 for an offset of 0.
        int index;             // index in the log line
    } cases[] = {
        { "offset 100", With(block, 100, kEnvPlaceholder), With(block, 100, kMac), 116 },
        { "twice", With(With(block, 100, kEnvPlaceholder), 5000, kEnvPlaceholder),
          With(With(block, 100, kMac), 5000, kEnvPlaceholder), 116 },
        { "after a 0", With(block, 99, std::string("0") + kEnvPlaceholder),
          With(block, 99, std::string("0") + kMac), 116 },
        { "short image", With(Bytes(3000, 3), 0, kEnvPlaceholder), With(Bytes(3000, 3), 0, kMac), 16 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        root.writeFile(kImage, c.image);
        // Without this reset, mtd3 would still hold the previous case's image, and a run that
        // wrote nothing might go unnoticed.
        root.writeFile("/dev/mtd3", oldEnv);
        std::filesystem::remove(root.path("/.standin/reboot-requested"));
        // FlashCalls reads the whole tool log, so calls from the previous case would break the
        // exact comparison below.
        std::filesystem::remove(root.path("/.standin/tools.log"));
        std::filesystem::remove(root.path(kMarker));

        EXPECT_EQ(Run(), 0) << root.readFile("/envpatch.out");
        EXPECT_EQ(root.readFile(kImage), c.patched);
        const std::string log = root.readFile(kLog);
        EXPECT_NE(log.find("Info: productMacAddr: 0a:1b:2c:3d:4e:5f \n"), std::string::npos) << log;
        EXPECT_NE(log.find("Info: ModifyEnvFile readSize: " + std::to_string(c.image.size()) + " \n"), std::string::npos);
        EXPECT_NE(log.find("Info: Found 00:79:cd:43:34:01 in ModifyEnvFile at index " + std::to_string(c.index) + "\n"),
                  std::string::npos);
        EXPECT_NE(log.find("Info: Going to reboot system after updating mtd3 partition\n"), std::string::npos);
        // The output file covers one run only, so equality also shows that the log starts afresh
        // with each run.
        EXPECT_EQ(root.readFile("/envpatch.out"), log) << "every message on standard output too";
        // mtd3 holds the image, erased bytes after a short one.
        EXPECT_EQ(root.readFile("/dev/mtd3"), c.patched + std::string(4 * kBlock - c.patched.size(), '\xff'));
        EXPECT_EQ(root.readFile("/dev/mtd5"), std::string(160 * kBlock, '\xff'));
        // The order matters as well as the calls: the environment is written before the
        // application partition is erased, and /mnt is unmounted only after nandwrite has read the
        // patched copy below it.
        EXPECT_EQ(FlashCalls(), (std::vector<std::string>{ "flash_erase /dev/mtd3 0 4",
                                                            "nandwrite -p /dev/mtd3 /mnt/upgrade/tk420_env_final.bin.new",
                                                            "umount /mnt", "flash_erase /dev/mtd5 0 160" }));
        EXPECT_TRUE(root.exists(kMarker));
        EXPECT_TRUE(Rebooted());
        EXPECT_FALSE(root.exists(kPatched));
    }

    // A second run finds the placeholder gone and stops there.
    const std::string mtd3 = root.readFile("/dev/mtd3");
    // Both traces of the last successful case must go, or the checks for their absence would fail.
    std::filesystem::remove(root.path("/.standin/reboot-requested"));
    std::filesystem::remove(root.path(kMarker));
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(root.readFile(kLog).find("Error: Failed to verify Mac \n"), std::string::npos);
    EXPECT_EQ(root.readFile("/dev/mtd3"), mtd3);
    EXPECT_FALSE(root.exists(kMarker));
    EXPECT_FALSE(Rebooted());
}

TEST_F(EnvPatchTest, RefusalsFlashNothing)
{
    const std::string good = With(Bytes(kEnvImageMax, 4), 100, kEnvPlaceholder);
    // 528288 bytes, 4000 more than mtd3 holds. The second placeholder starts at 524298, beyond the
    // part that is searched.
    const std::string longer = With(With(Bytes(kEnvImageMax + 4000, 5), 100, kEnvPlaceholder), kEnvImageMax + 10,
                                    kEnvPlaceholder);
    const std::string noPlaceholder = Bytes(kEnvImageMax, 6);
    // A sibling of the phone's root, not a folder in it, so the test has to delete it itself.
    const std::string outside = root.root() + "-outside";
    struct Case {
        const char *name;
        // Run after /mnt has been emptied, so a case starts with no image unless it writes one.
        std::function<void()> prepare;
        bool esw0;
        std::string imageAfter;  // "" when the image is missing
        const char *error;
        bool mtd3Erased;         // a flash step failed after the erase
    } cases[] = {
        { "no placeholder", [&] { root.writeFile(kImage, noPlaceholder); }, true, noPlaceholder,
          "Error: Failed to verify Mac \n", false },
        { "no esw0", [&] { root.writeFile(kImage, good); }, false, good,
          "Error: Failed to read MacAddr form interface = esw0 \n", false },
        { "no image", [] {}, true, "", "Error: ModifyEnvFile /mnt/upgrade/tk420_env_final.bin file does not exist\n",
          false },
        // Only the first 512 KiB are searched and patched; the whole image
        // cannot fit the partition, so nothing is erased.
        { "longer than 512 KiB", [&] { root.writeFile(kImage, longer); }, true, longer,
          "Error: LoadEnvFile /mnt/upgrade/tk420_env_final.bin.new does not fit /dev/mtd3", false },
        { "failing nandwrite",
          [&] {
              // Written while the folder is still a real one inside the root; the rename below
              // then takes the image along.
              root.writeFile(kImage, good);
              // The image's folder is a link out of the phone's root.
              std::filesystem::create_directories(outside);
              std::filesystem::rename(root.path("/mnt/upgrade"), outside + "/upgrade");
              std::filesystem::create_directory_symlink(outside + "/upgrade", root.path("/mnt/upgrade"));
          },
          true, good, "Error: LoadEnvFile \"nandwrite -p /dev/mtd3 /mnt/upgrade/tk420_env_final.bin.new\" failed with status 1",
          true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root.path("/mnt"));
        // Needed besides the line above, because remove_all deletes a symbolic link itself and not
        // the folder it points to.
        std::filesystem::remove_all(outside);
        root.writeFile("/dev/mtd3", oldEnv);
        c.prepare();
        EXPECT_EQ(Run(c.esw0), 1);
        const std::string log = root.readFile(kLog);
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
        if (!c.imageAfter.empty()) {
            EXPECT_EQ(root.readFile(kImage), c.imageAfter);
        }
        // Checks both directions: mtd3 must be untouched in the refused cases and must have
        // changed where nandwrite failed after the erase.
        EXPECT_EQ(root.readFile("/dev/mtd3") == oldEnv, !c.mtd3Erased);
        // Nothing is cleared between the cases, as no run in this test may leave a marker or ask
        // for a reboot.
        EXPECT_FALSE(root.exists(kMarker));
        EXPECT_FALSE(Rebooted());
        EXPECT_EQ(log.find("Info: LoadEnvFile Successfully"), std::string::npos);
        EXPECT_FALSE(root.exists(kPatched));
    }
    std::filesystem::remove_all(outside);
}

// nandwrite fails after the erase: the image keeps its placeholder, the
// failure is reported without marker or reboot, and a rerun flashes.
TEST_F(EnvPatchTest, FailedFlashKeepsTheImageForARerun)
{
    const std::string image = With(Bytes(kEnvImageMax, 9), 300, kEnvPlaceholder);
    root.writeFile(kImage, image);
    root.writeFile("/.standin/nandwrite-fails", "");
    EXPECT_EQ(Run(), 1);
    const std::string log = root.readFile(kLog);
    EXPECT_NE(log.find("Error: LoadEnvFile \"nandwrite -p /dev/mtd3 " + std::string(kPatched) +
                       "\" failed with status 1"),
              std::string::npos)
        << log;
    // The patch went into the copy only. Had the image itself lost its placeholder, the rerun
    // would stop with "Failed to verify Mac".
    EXPECT_EQ(root.readFile(kImage), image);
    EXPECT_FALSE(root.exists(kPatched));
    EXPECT_NE(root.readFile("/dev/mtd3"), oldEnv) << "erased and half written";
    EXPECT_FALSE(root.exists(kMarker));
    EXPECT_FALSE(Rebooted());

    std::filesystem::remove(root.path("/.standin/nandwrite-fails"));
    // Nothing but the failure switch was reset: the rerun has to cope with the half-written mtd3,
    // which it erases first.
    EXPECT_EQ(Run(), 0) << root.readFile("/envpatch.out");
    // No 0xff padding is expected, since the image is exactly as long as the partition.
    EXPECT_EQ(root.readFile("/dev/mtd3"), With(image, 300, kMac));
    EXPECT_EQ(root.readFile(kImage), With(image, 300, kMac));
    EXPECT_TRUE(root.exists(kMarker));
    EXPECT_TRUE(Rebooted());
}

// The stand-in nandwrite keeps to the phone's root.
TEST_F(EnvPatchTest, NandwriteStandInRefusesPathsOutsideTheRoot)
{
    root.writeFile("/img/env.bin", "environment");
    std::filesystem::create_directories(root.path("/links"));
    // One link leads out of the root and the other stays inside, so the cases show that the link's
    // target decides, not the link.
    std::filesystem::create_symlink("/etc/hostname", root.path("/links/out.bin"));
    std::filesystem::create_symlink(root.path("/img/env.bin"), root.path("/links/in.bin"));
    // The path with ".." climbs above the root and is refused, and so is the relative path,
    // although the same file is accepted with a leading slash.
    struct Case {
        const char *path;
        int status;
    } cases[] = {
        { "/img/env.bin", 0 },
        { "/links/in.bin", 0 },
        { "/img/../../etc/hostname", 1 },
        { "/links/out.bin", 1 },
        { "img/env.bin", 1 },
    };
    for (const auto &c : cases) {
        // Otherwise the text from an accepted case would still be there when a refused one is
        // checked.
        root.writeFile("/dev/mtd3", oldEnv);
        // Calls the tool directly, without EnvPatchMain. The list has to end with a null pointer.
        const char *const argv[] = { "nandwrite", "-p", "/dev/mtd3", c.path, nullptr };
        EXPECT_EQ(SysRunTool(argv, nullptr), c.status) << c.path;
        // Compares just the 11 characters of "environment", as the rest of the page is padding. A
        // refused path must also leave that text out of mtd3.
        EXPECT_EQ(root.readFile("/dev/mtd3").compare(0, 11, "environment") == 0, c.status == 0) << c.path;
    }
}

// The program itself, in a namespace without esw0: the MAC read fails.
TEST_F(EnvPatchTest, ProgramStopsWithoutEsw0)
{
    // The image is a good one, so the missing interface is the only reason to stop.
    root.writeFile(kImage, With(Bytes(kEnvImageMax, 8), 0, kEnvPlaceholder));
    // The pause is not replaced in the real program, but this run ends long before the reboot it
    // precedes.
    std::string cmd = std::string("unshare -n ") + ENVPATCH_PROGRAM + " > " + root.path("/envpatch.out");
    int status = system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string out = root.readFile("/envpatch.out");
    // The start message has to be the very first output; the date after it varies and is not
    // compared.
    EXPECT_EQ(out.rfind("Info: envpatch Started Date: ", 0), 0u) << out;
    EXPECT_NE(out.find("Error: Failed to read MacAddr form interface = esw0 \n"), std::string::npos);
    EXPECT_EQ(root.readFile(kLog), out);
    EXPECT_TRUE(FlashCalls().empty());
}

}  // namespace
