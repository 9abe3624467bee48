#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AcTestKit.h"
#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"
#include "phonetest/PhoneRoot.h"

namespace {

// 160 blocks of 131072 bytes make 20971520 bytes; the count matches the 160 given to flash_erase.
const long kPartSize = 160L * 131072L;

// Output of a host command run by the test itself; fails the test on error.
std::string Host(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd;
        return out;
    }
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    // Only an EXPECT, so the caller still gets the output and the test goes on after recording the
    // failure.
    EXPECT_EQ(rc, 0) << cmd;
    return out;
}

// SysRunTool gets no length, so the argument list must end with a null pointer.
int Tool(std::initializer_list<const char *> args)
{
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    return SysRunTool(argv.data(), nullptr);
}

// The members are public because the case lambdas reach them through a Firmware reference, which
// protected access from the derived test class would not allow.
class Firmware : public ::testing::Test {
public:
    phonetest::TempPhoneRoot root;
    actest::UiQueue ui;
    std::string src; // package source folder

    // Also called by hand between cases, so it has to build everything from an empty root.
    void SetUp() override
    {
        SetAutoCnfgFirmwareSettleMs(0);
        src = root.path("/pkgsrc");
        mkdir(src.c_str(), 0755);
        mkdir(root.path("/mnt").c_str(), 0755);
        root.writeFile("/dev/mtd5", "");
        // Gives the partition file its full size without writing 20 MiB of data.
        ASSERT_EQ(truncate(root.path("/dev/mtd5").c_str(), kPartSize), 0);
        // The running application: partition 5 mounted at /mnt.
        ASSERT_EQ(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/mnt" }), 0);
        // Written after the mount, so the file lives on the partition and not in the folder
        // beneath. Whether it is still there tells if the flash was erased.
        root.writeFile("/mnt/old.bin", "old application");
        // Stored so that a test can see whether the installation removed the record.
        ASSERT_EQ(WriteServerMacAddrCnfg("00:0b:82:01:02:03"), 1);
        // Drops the mount made above from the log, so that toolCalls lists only what the
        // installation ran.
        unlink(root.path("/.standin/tools.log").c_str());
    }

    void AddFile(const std::string &name, const std::string &body)
    {
        std::ofstream(src + "/" + name) << body;
    }

    // Packs the source folder members (tar options may rename them) into
    // curl_output and sets the announced checksum to its MD5.
    void Pack(const std::string &tarArgs)
    {
        // tar does not create missing folders, so the output file is first written through the
        // root helper.
        root.writeFile(AUTO_CNFG_OUTPUT_FILE, "");
        const std::string out = root.path(AUTO_CNFG_OUTPUT_FILE);
        // The P option keeps a leading slash or ../ in member names, which tar would otherwise
        // strip; the path cases depend on it.
        Host("cd '" + src + "' && /bin/tar -czPf '" + out + "' " + tarArgs + " 2>/dev/null");
        // md5sum prints 32 hex digits followed by the file name; only the digits are kept.
        SetChecksum(Host("md5sum '" + out + "'").substr(0, 32));
    }

    void SetChecksum(const std::string &sum)
    {
        // Clearing first means a shorter sum leaves no digit of the previous one behind and stays
        // terminated.
        memset(autoCnfgUpdateInfo.checksum, 0, sizeof autoCnfgUpdateInfo.checksum);
        strncpy(autoCnfgUpdateInfo.checksum, sum.c_str(), sizeof autoCnfgUpdateInfo.checksum - 1);
    }

    // Status codes sent to the GUI, each as its own provisioning-status item.
    std::vector<uint32_t> Statuses()
    {
        // Take empties the queue, so a second call returns only codes sent since the first.
        std::vector<uint32_t> codes;
        for (const actest::UiCall &call : ui.Take()) {
            EXPECT_EQ(call.size(), 1u);
            for (const actest::UiItem &item : call) {
                EXPECT_EQ(item.msgType, MSG_TYPE_SYSINFO);
                EXPECT_EQ(item.ie, IE_SYSINFO_AUTO_CNFG);
                EXPECT_EQ(item.subIe, 255);
                EXPECT_EQ(item.data.size(), 4u);
                codes.push_back(actest::U32(item.data));
            }
        }
        return codes;
    }

    std::vector<std::string> ToolNames()
    {
        std::vector<std::string> names;
        for (const std::string &line : root.toolCalls())
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }

    bool ServerMacStored()
    {
        char path[CNFG_PATH_LEN];
        CnfgBuildPath(path, SERVER_MAC_CNFG_FILE, 0);
        return root.exists(path);
    }
};

TEST_F(Firmware, GoodPackageReplacesTheApplicationAndRunsItsScript)
{
    // The script records its PATH and HOME so the test can check the environment it was started
    // with.
    AddFile("firmupgrade.sh", "echo \"$PATH $HOME\" > ran.txt\nexit 0\n");
    AddFile("app.bin", "new application");
    // The script is packed with a leading ./ and must still be found as the top-level installation
    // script.
    Pack("./firmupgrade.sh app.bin");

    EXPECT_EQ(InstallAutoCnfgFirmware(), 1);

    EXPECT_EQ(Statuses(), std::vector<uint32_t>{ 40 });
    // The order matters: both listings come before the old application is given up, and the
    // unmount comes before the erase, which fails on a mounted partition. The package is listed
    // under its download name but unpacked as upgrade.tar.gz, so it is renamed in between.
    EXPECT_EQ(root.toolCalls(), (std::vector<std::string>{
                                    "tar -tzf /kolven/ramdisk/auto_config/curl_output",
                                    "tar -tzvf /kolven/ramdisk/auto_config/curl_output",
                                    "umount /mnt",
                                    "flash_erase /dev/mtd5 0 160",
                                    "mount -t jffs2 /dev/mtdblock5 /mnt",
                                    "tar -xzf /kolven/ramdisk/auto_config/upgrade.tar.gz -C /mnt",
                                    "firmupgrade.sh",
                                }));
    EXPECT_EQ(root.readFile("/mnt/app.bin"), "new application");
    EXPECT_FALSE(root.exists("/mnt/old.bin"));
    // The script ran in /mnt, confined to the stand-in tools.
    EXPECT_EQ(root.readFile("/mnt/ran.txt"), std::string(SysToolDir()) + " " + root.root() + "\n");
    struct stat st;
    // The output stream created the script without execute permission, so 0755 shows that the
    // installer set the mode before running it.
    ASSERT_EQ(stat(root.path("/mnt/firmupgrade.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_FALSE(root.exists(AUTO_CNFG_OUTPUT_FILE));
    EXPECT_TRUE(root.exists(AUTO_CNFG_UPGRADE_FILE));
    EXPECT_FALSE(ServerMacStored());
}

// Every refusal happens before the partition is touched.
TEST_F(Firmware, BadPackageIsRefusedBeforeTheFlashIsErased)
{
    // The listing count shows how far the check got: 0 when the checksum is refused, 1 when the
    // first listing fails, 2 when the archive is readable but its contents are refused.
    struct Case {
        const char *what;
        std::function<void(Firmware &)> make;
        size_t listings; // tar listings run (after the checksum passed)
    } cases[] = {
        { "checksum of 31 characters",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              f.Pack("firmupgrade.sh");
              // The first 31 digits are correct, so a comparison of only the given length would
              // wrongly accept them.
              f.SetChecksum(std::string(autoCnfgUpdateInfo.checksum).substr(0, 31));
          },
          0 },
        { "checksum in upper case",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              f.Pack("firmupgrade.sh");
              std::string sum = autoCnfgUpdateInfo.checksum;
              for (char &c : sum)
                  c = (char)toupper((unsigned char)c);
              // The digest is the same apart from the case of its letters; the comparison is
              // case-sensitive.
              f.SetChecksum(sum);
          },
          0 },
        { "package is no archive",
          [](Firmware &f) {
              f.root.writeFile(AUTO_CNFG_OUTPUT_FILE, "not a tar file");
              // The checksum is right for this file, so the refusal has to come from the tar
              // listing.
              f.SetChecksum(Host("md5sum '" + f.root.path(AUTO_CNFG_OUTPUT_FILE) + "'").substr(0, 32));
          },
          1 },
        { "no installation script",
          [](Firmware &f) {
              f.AddFile("app.bin", "x");
              f.Pack("app.bin");
          },
          2 },
        { "script only in a sub-folder",
          [](Firmware &f) {
              mkdir((f.src + "/sub").c_str(), 0755);
              f.AddFile("sub/firmupgrade.sh", "exit 0\n");
              f.Pack("sub");
          },
          2 },
        { "member climbing out with ..",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              f.AddFile("x", "x");
              // The pattern matches only the whole name x, so the script keeps its name while x is
              // stored as ../x.
              f.Pack("--transform 's,^x$,../x,' firmupgrade.sh x");
          },
          2 },
        { "member with an absolute path",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              f.AddFile("x", "x");
              f.Pack("--transform 's,^x$,/etc/x,' firmupgrade.sh x");
          },
          2 },
        { "symbolic link member",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              ASSERT_EQ(symlink("/etc", (f.src + "/etc").c_str()), 0);
              f.Pack("firmupgrade.sh etc");
          },
          2 },
        { "hard link member",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              ASSERT_EQ(link((f.src + "/firmupgrade.sh").c_str(), (f.src + "/copy").c_str()), 0);
              // tar stores the second name of the same file as a hard link, so the script has to
              // be packed ahead of copy.
              f.Pack("firmupgrade.sh copy");
          },
          2 },
        { "fifo member",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              ASSERT_EQ(mkfifo((f.src + "/pipe").c_str(), 0644), 0);
              f.Pack("firmupgrade.sh pipe");
          },
          2 },
        { "unpacked size above the partition",
          [](Firmware &f) {
              f.AddFile("firmupgrade.sh", "exit 0\n");
              f.AddFile("big.bin", "");
              // One byte above the partition size. The file is all zeros and packs very small, so
              // only the listed unpacked size gives it away.
              ASSERT_EQ(truncate((f.src + "/big.bin").c_str(), kPartSize + 1), 0);
              f.Pack("firmupgrade.sh big.bin");
          },
          2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source folder keeps files and links of the previous case out of this package.
        // SetUp need not run again, because a refused package leaves the partition mounted and
        // intact.
        Host("rm -rf '" + src + "' && mkdir '" + src + "'");
        unlink(root.path("/.standin/tools.log").c_str());
        c.make(*this);

        EXPECT_EQ(InstallAutoCnfgFirmware(), 0);

        // Code 42 comes alone: 40 is sent only once the package has been accepted.
        EXPECT_EQ(Statuses(), std::vector<uint32_t>{ 42 });
        EXPECT_EQ(ToolNames(), std::vector<std::string>(c.listings, "tar"));
        EXPECT_EQ(root.readFile("/mnt/old.bin"), "old application");
        EXPECT_TRUE(root.exists(AUTO_CNFG_OUTPUT_FILE));
        EXPECT_TRUE(ServerMacStored());
    }
}

TEST_F(Firmware, FailingStepEndsTheInstallation)
{
    struct Case {
        const char *what;
        std::function<void(Firmware &)> breakIt;
        // The record of the server MAC is gone only in the script case, so it is removed after a
        // successful unpacking and whether or not the script then succeeds.
        std::vector<std::string> tools; // after the two listings
        bool macRemoved;
    } cases[] = {
        { "partition missing: erase fails",
          [](Firmware &f) { unlink(f.root.path("/dev/mtd5").c_str()); },
          { "umount", "flash_erase" }, false },
        { "unpacking fails",
          [](Firmware &f) {
              // Lists fine, but a/b cannot be made below the file a.
              f.AddFile("a", "file");
              f.AddFile("b", "file");
              f.Pack("firmupgrade.sh a --transform 's,^b$,a/b,' b");
          },
          { "umount", "flash_erase", "mount", "tar" }, false },
        { "script exits with 3",
          [](Firmware &f) {
              // Replaces the good script packed by the loop, and Pack announces the checksum of
              // the new package.
              f.AddFile("firmupgrade.sh", "exit 3\n");
              f.Pack("firmupgrade.sh");
          },
          { "umount", "flash_erase", "mount", "tar", "firmupgrade.sh" }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The shell's * skips names starting with a dot, so .standin, which holds the tool log,
        // has to be named separately.
        Host("rm -rf '" + root.root() + "'/* '" + root.root() + "'/.standin && mkdir '" + src + "'");
        // The framework runs SetUp once per test, not per case, and the previous case has erased
        // the partition.
        SetUp();
        AddFile("firmupgrade.sh", "exit 0\n");
        Pack("firmupgrade.sh");
        c.breakIt(*this);

        EXPECT_EQ(InstallAutoCnfgFirmware(), 0);

        // 40 reports the accepted package and 42 the failure after it, in that order.
        EXPECT_EQ(Statuses(), (std::vector<uint32_t>{ 40, 42 }));
        std::vector<std::string> tools{ "tar", "tar" };
        tools.insert(tools.end(), c.tools.begin(), c.tools.end());
        EXPECT_EQ(ToolNames(), tools);
        EXPECT_EQ(ServerMacStored(), !c.macRemoved);
    }
}

class FlashStandIns : public ::testing::Test {
protected:
    phonetest::TempPhoneRoot root;

    void SetUp() override
    {
        root.writeFile("/dev/mtd5", "");
        ASSERT_EQ(truncate(root.path("/dev/mtd5").c_str(), kPartSize), 0);
        // Placed in the folder before any mount, so that a test can see it hidden and then
        // uncovered again.
        root.writeFile("/mnt/covered.txt", "under the mount");
    }
};

TEST_F(FlashStandIns, MountHidesTheFolderAndEraseEmptiesOnlyAnUnmountedFileSystem)
{
    EXPECT_EQ(Tool({ "umount", "/mnt" }), 0) << "not mounted is no failure";
    EXPECT_NE(Tool({ "mount", "-t", "ext4", "/dev/mtdblock5", "/mnt" }), 0);
    EXPECT_NE(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock4", "/mnt" }), 0) << "no partition file";
    EXPECT_NE(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/missing" }), 0);

    ASSERT_EQ(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/mnt" }), 0);
    EXPECT_FALSE(root.exists("/mnt/covered.txt"));
    root.writeFile("/mnt/app.bin", "app");
    EXPECT_NE(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/mnt" }), 0) << "already mounted";
    // This refusal is what makes the installer's unmount necessary, and lets the firmware tests
    // catch a missing one.
    EXPECT_NE(Tool({ "flash_erase", "/dev/mtd5", "0", "160" }), 0) << "erase while mounted";

    ASSERT_EQ(Tool({ "umount", "/mnt" }), 0);
    EXPECT_EQ(root.readFile("/mnt/covered.txt"), "under the mount");
    ASSERT_EQ(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/mnt" }), 0);
    EXPECT_EQ(root.readFile("/mnt/app.bin"), "app") << "the file system outlives the mount";

    ASSERT_EQ(Tool({ "umount", "/mnt" }), 0);
    // The same unmount and mount as above, now with an erase between them: this time app.bin must
    // be gone.
    ASSERT_EQ(Tool({ "flash_erase", "/dev/mtd5", "0", "160" }), 0);
    ASSERT_EQ(Tool({ "mount", "-t", "jffs2", "/dev/mtdblock5", "/mnt" }), 0);
    EXPECT_FALSE(root.exists("/mnt/app.bin"));
}

TEST_F(FlashStandIns, TarUnpacksNothingOutsideTheTargetFolder)
{
    const std::string src = root.path("/src");
    mkdir(src.c_str(), 0755);
    std::ofstream(src + "/x") << "x";
    root.writeFile("/pkg.tgz", "");
    Host("cd '" + src + "' && /bin/tar -czPf '" + root.path("/pkg.tgz") +
         "' --transform 's,^x$,../x,' x 2>/dev/null");
    mkdir(root.path("/out").c_str(), 0755);
    // Unpacking into a sub-folder means an escaping ../x would land in /out/x, still inside the
    // temporary root where the test can look for it.
    mkdir(root.path("/out/sub").c_str(), 0755);

    EXPECT_NE(Tool({ "tar", "-xzf", "/pkg.tgz", "-C", "/out/sub" }), 0);
    EXPECT_FALSE(root.exists("/out/x"));
    // Here the target folder itself climbs out: /out/../.. lies one level above the root.
    EXPECT_NE(Tool({ "tar", "-xzf", "/pkg.tgz", "-C", "/out/../.." }), 0);
    EXPECT_NE(Tool({ "tar", "-czf", "/pkg.tgz", "/out" }), 0) << "creating is not supported";
}

}  // namespace
