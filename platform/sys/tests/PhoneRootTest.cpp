// Roots of tests that run side by side: the GUI queue key of each is its own.
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <sys/ipc.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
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

key_t QueueKey(const phonetest::TempPhoneRoot &root) { return ftok(root.path("/kolven/appl").c_str(), 3641); }

}  // namespace

// Thousands of live roots: 16 bits of inode make shared keys all but
// certain, yet no two hold one; once they are gone, so are their locks.
TEST(TempPhoneRoot, LiveRootsNeverShareAGuiQueueKey)
{
    PrivateTmp tmp;
    {
        std::vector<std::unique_ptr<phonetest::TempPhoneRoot>> roots;
        std::map<key_t, std::string> owner;
        for (int i = 0; i < 3000; i++) {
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
// locks: on a folder whose key a root holds, they move to another.
TEST(TempPhoneRoot, ScriptsTakeTheSameKeyLocks)
{
    PrivateTmp tmp;
    phonetest::TempPhoneRoot root;
    const key_t held = QueueKey(root);
    const std::string script = ". '" + std::string(getenv("PHONE_SOURCE_DIR")) +
                               "/tests/peers/queue_key.sh' && hold_queue_key \"$PHONE_ROOT\" && release_queue_key";
    ASSERT_EQ(system(("/bin/sh -c '" + std::regex_replace(script, std::regex("'"), "'\\''") + "'").c_str()), 0);
    const key_t moved = QueueKey(root);
    ASSERT_NE(moved, -1);
    EXPECT_NE(moved, held);
    // The folder it left is gone, the lock it took let go.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path("/kolven")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir()), fs::directory_iterator()), 2);
}
