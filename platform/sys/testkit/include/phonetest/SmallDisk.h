// Tests on a full disk. The test runs itself again under "unshare -m": a
// mount namespace of its own, so the host's mounts are never touched.
// Inside, small tmpfs file systems are mounted over folders of the phone's
// root and filled up.
//
//   if (!phonetest::InMountNamespace()) {
//       phonetest::RunTestInMountNamespace();   // skips where refused
//       return;
//   }
//   phonetest::SmallDisk disk(root.path(CNFG_DIR));
//   disk.Fill(); ... disk.Free(); ...
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace phonetest {

inline const char *MountNamespaceMark() { return "PHONE_TEST_MOUNT_NS"; }

inline bool InMountNamespace() { return getenv(MountNamespaceMark()) != nullptr; }

// Runs the current test again in a new mount namespace and expects it to
// pass there; skips the test where the host refuses the namespace.
inline void RunTestInMountNamespace()
{
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(t->test_suite_name()) + "." + t->name();
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    char out[] = "/tmp/mountns-XXXXXX";
    int fd = mkstemp(out);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string cmd = std::string(MountNamespaceMark()) + "=1 unshare -m --propagation private '" + exe +
                            "' --gtest_filter='" + filter + "' > " + out + " 2>&1";
    int status = system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    unlink(out);
    const std::string log = text.str();
    if (log.find("[ RUN      ] " + filter) == std::string::npos) {
        // (a skip only where the host refuses the namespace itself)
        if (system("unshare -m true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "the host refuses a mount namespace here (unshare -m; it needs root): " << log;
        FAIL() << "the test did not run in its mount namespace: " << log;
    }
    if (log.find("[  SKIPPED ] " + filter) != std::string::npos)
        GTEST_SKIP() << "skipped inside the mount namespace:\n" << log;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
}

// A tmpfs of the given size over dir (created), for the life of the object.
class SmallDisk {
public:
    SmallDisk(const std::string &dir, size_t bytes = 1 << 20) : dir_(dir)
    {
        std::string cmd = "mkdir -p '" + dir + "'";
        if (system(cmd.c_str()) != 0)
            return;
        const std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) == 0;
        if (!mounted_)
            error_ = strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return mounted_; }
    const std::string &Error() const { return error_; }
    // Takes every free block: later writes fail with ENOSPC.
    bool Fill()
    {
        FILE *f = fopen((dir_ + "/.filler").c_str(), "w");
        if (!f)
            return false;
        static const char chunk[4096] = {};
        while (fwrite(chunk, 1, sizeof chunk, f) == sizeof chunk && fflush(f) == 0) {
        }
        // The last partial block too.
        while (fwrite(chunk, 1, 1, f) == 1 && fflush(f) == 0) {
        }
        fclose(f);
        return true;
    }
    void Free() { unlink((dir_ + "/.filler").c_str()); }

private:
    std::string dir_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace phonetest
