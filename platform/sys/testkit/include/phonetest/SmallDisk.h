// Tests on a full disk. The test runs itself again in a mount namespace
// of its own (phonetest/Namespaces.h: a user's in a nested user
// namespace), so the host's mounts are never touched. Inside, small tmpfs
// file systems are mounted over folders of the phone's root and filled up.
//
//   if (!phonetest::InMountNamespace()) {
//       phonetest::RunTestInMountNamespace();   // skips where refused
//       return;
//   }
//   phonetest::SmallDisk disk(root.path(CNFG_DIR));
//   disk.Fill(); ... disk.Free(); ...
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "phonetest/Namespaces.h"

namespace phonetest {

inline const char *MountNamespaceMark() { return "PHONE_TEST_MOUNT_NS"; }

inline bool InMountNamespace() { return getenv(MountNamespaceMark()) != nullptr; }

// Runs the current test again in a new mount namespace and expects it to
// pass there; skips the test where the host refuses the namespace (the
// line says which), fails it where a set-up of ours failed.
inline void RunTestInMountNamespace()
{
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = "--gtest_filter=" + std::string(t->test_suite_name()) + "." + t->name();
    char out[] = "/tmp/mountns-XXXXXX";
    const int fd = mkstemp(out);
    ASSERT_GE(fd, 0) << strerror(errno);
    // The child's answer when it has no namespace: what was refused, or
    // what of ours failed, on its first line.
    enum { kRefused = 120, kFailed = 121 };
    const pid_t child = fork();
    if (child == 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
        const NamespaceResult r = EnterNamespaces(CLONE_NEWNS);
        if (r.kind != NamespaceResult::Entered) {
            fprintf(stderr, "%s\n", r.why.c_str());
            _exit(r.kind == NamespaceResult::Refused ? kRefused : kFailed);
        }
        setenv(MountNamespaceMark(), "1", 1);
        execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), (char *)nullptr);
        fprintf(stderr, "cannot run the test again: %s\n", strerror(errno));
        _exit(kFailed);
    }
    close(fd);
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    unlink(out);
    const std::string log = text.str();
    ASSERT_GT(child, 0) << strerror(errno);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kRefused)
        GTEST_SKIP() << log;
    ASSERT_NE(code, kFailed) << "the test's mount namespace could not be set up: " << log;
    ASSERT_NE(log.find("[ RUN      ] " + filter.substr(filter.find('=') + 1)), std::string::npos)
        << "the test did not run in its mount namespace: " << log;
    if (log.find("[  SKIPPED ] " + filter.substr(filter.find('=') + 1)) != std::string::npos)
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
