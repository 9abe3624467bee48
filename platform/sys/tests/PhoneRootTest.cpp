// Roots of tests that run side by side: the GUI queue key of each is its own.
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Roots and their locks in a folder of this test's own.
class PrivateTmp {
public:
    PrivateTmp()
    {
        std::string tmpl = (fs::temp_directory_path() / "roottest.XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        if (const char *old = getenv("TMPDIR"))
            old_ = std::make_unique<std::string>(old);
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    ~PrivateTmp()
    {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string &dir() const { return dir_; }

private:
    std::string dir_;
    std::unique_ptr<std::string> old_;
};

// A soft limit of open files raised for the test's time (a user's is 1024 on
// Debian; a live root holds its lock open); false where the hard one is lower.
class OpenFiles {
public:
    explicit OpenFiles(rlim_t wanted)
    {
        getrlimit(RLIMIT_NOFILE, &was_);
        rlimit raised = was_;
        if (raised.rlim_cur < wanted && raised.rlim_max >= wanted)
            raised.rlim_cur = wanted;
        ok_ = raised.rlim_cur >= wanted && setrlimit(RLIMIT_NOFILE, &raised) == 0;
    }
    ~OpenFiles() { setrlimit(RLIMIT_NOFILE, &was_); }
    bool ok() const { return ok_; }
    rlim_t hard() const { return was_.rlim_max; }

private:
    rlimit was_ {};
    bool ok_ = false;
};

key_t QueueKey(const phonetest::TempPhoneRoot &root) { return ftok(root.path("/kolven/appl").c_str(), 3641); }

}  // namespace

// Roots whose queue folders are given one key, on any file system: each
// root's first folder gets key 1, each later folder a key of its own. A
// root whose key a live root holds moves to another folder; the key of a
// root that is gone is free again.
TEST(TempPhoneRoot, LiveRootsNeverShareAGuiQueueKey)
{
    PrivateTmp tmp;
    std::map<std::pair<std::string, ino_t>, key_t> keys;
    std::set<std::string> keyed;
    key_t next = 2;
    const auto keyOf = [&](const std::string &folder) -> key_t {
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0)
            return -1;
        auto [at, fresh] = keys.emplace(std::make_pair(folder, st.st_ino), 0);
        if (fresh)
            at->second = keyed.insert(folder).second ? 1 : next++;
        return at->second;
    };
    const auto key = [&](const phonetest::TempPhoneRoot &root) { return keyOf(root.path("/kolven/appl")); };
    {
        auto first = std::make_unique<phonetest::TempPhoneRoot>(keyOf);
        EXPECT_EQ(key(*first), 1);
        phonetest::TempPhoneRoot second(keyOf);
        EXPECT_GT(key(second), 1) << second.root() << " shares its key with " << first->root();
        // The folder it left is gone.
        EXPECT_EQ(std::distance(fs::directory_iterator(second.path("/kolven")), fs::directory_iterator()), 1);
        first.reset();
        phonetest::TempPhoneRoot third(keyOf);
        EXPECT_EQ(key(third), 1);
    }
    EXPECT_TRUE(fs::is_empty(tmp.dir()));
}

// Thousands of live roots on their real keys: on a disk, 16 bits of inode
// make shared keys all but certain (on a tmpfs inodes come in order and
// may never meet), yet no two hold one; once they are gone, so are their
// locks.
TEST(TempPhoneRoot, ThousandsOfLiveRootsOnTheirRealKeys)
{
    const int count = 3000;
    OpenFiles files(count + 100);
    if (!files.ok())
        GTEST_SKIP() << "needs " << count + 100 << " open files; the hard limit here is " << files.hard();
    PrivateTmp tmp;
    {
        std::vector<std::unique_ptr<phonetest::TempPhoneRoot>> roots;
        std::map<key_t, std::string> owner;
        for (int i = 0; i < count; i++) {
            roots.push_back(std::make_unique<phonetest::TempPhoneRoot>());
            const key_t key = QueueKey(*roots.back());
            ASSERT_NE(key, -1);
            auto [at, fresh] = owner.emplace(key, roots.back()->root());
            ASSERT_TRUE(fresh) << roots.back()->root() << " shares its key with " << at->second;
            // Only the queue folder is made.
            EXPECT_TRUE(fs::is_empty(roots.back()->path("/kolven/appl")));
            EXPECT_EQ(std::distance(fs::directory_iterator(roots.back()->path("/kolven")), fs::directory_iterator()),
                      1);
        }
    }
    EXPECT_TRUE(fs::is_empty(tmp.dir()));
}

// The test scripts that start a GUI in a folder of their own take the same
// locks: on a folder whose key a root holds, they move to another. Both
// leave their lock files as any user may test them, 0644 whatever the umask.
TEST(TempPhoneRoot, ScriptsTakeTheSameKeyLocks)
{
    PrivateTmp tmp;
    const mode_t umaskWas = umask(077);
    phonetest::TempPhoneRoot root;
    umask(umaskWas);
    const key_t held = QueueKey(root);
    for (const auto &entry : fs::directory_iterator(tmp.dir()))
        if (entry.path().filename().string().rfind("phoneroot.key-", 0) == 0) {
            EXPECT_EQ(entry.status().permissions(), fs::perms(0644)) << entry.path();
        }
    const std::string script = "umask 077; /usr/bin/python3 -S -B '" + std::string(getenv("PHONE_SOURCE_DIR")) +
                               "/scripts/runphone/with_queue_key.py' \"$PHONE_ROOT\" sh -c '[ \"$(stat -c %a "
                               "\"$PHONE_QUEUE_KEY_LOCK\")\" = 644 ] && rm \"$PHONE_QUEUE_KEY_LOCK\"'";
    ASSERT_EQ(system(("/bin/sh -c '" + std::regex_replace(script, std::regex("'"), "'\\''") + "'").c_str()), 0);
    const key_t moved = QueueKey(root);
    ASSERT_NE(moved, -1);
    EXPECT_NE(moved, held);
    // The folder it left is gone, the lock it took let go.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path("/kolven")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir()), fs::directory_iterator()), 2);
}
