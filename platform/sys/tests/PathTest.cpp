/*
 * Checks how system paths become host paths under PHONE_ROOT, through SysPath, which gives a
 * string, and SysPathResolve, which fills a caller's buffer and returns 1 or 0. Each test first
 * builds a TempPhoneRoot and only then changes the variable, since the constructor sets it and the
 * destructor puts the earlier value back.
 */
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(SysPath, MapsAbsolutePathsUnderPhoneRoot)
{
    phonetest::TempPhoneRoot root;
    // With a root of /tmp/r, "/socket_kolven" must give "/tmp/r/socket_kolven". Relative and empty
    // input stays as it is, and the empty one still resolves with 1, so an empty result alone does
    // not mean failure.
    struct Case { std::string in, out; } cases[] = {
        {"/kolven/config/BoundSipPhone/sip.cnfg", root.root() + "/kolven/config/BoundSipPhone/sip.cnfg"},
        {"/socket_kolven", root.root() + "/socket_kolven"},
        {"relative/file", "relative/file"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SysPath(c.in), c.out) << c.in;
        char buf[512];
        ASSERT_EQ(SysPathResolve(c.in.c_str(), buf, sizeof buf), 1) << c.in;
        EXPECT_EQ(std::string(buf), c.out) << c.in;
    }
}

TEST(SysPath, TrailingSlashOfRootIsNotDoubled)
{
    phonetest::TempPhoneRoot root;
    setenv("PHONE_ROOT", (root.root() + "//").c_str(), 1);
    EXPECT_EQ(SysPath("/kolven/appl"), root.root() + "/kolven/appl");
    char buf[512];
    ASSERT_EQ(SysPathResolve("/kolven/appl", buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), root.root() + "/kolven/appl");
}

TEST(SysPath, WithoutRootThePathStands)
{
    phonetest::TempPhoneRoot root;
    unsetenv("PHONE_ROOT");
    // Copied before unsetenv, as the pointer from getenv need not outlive it; afterwards was only
    // tells set from unset.
    const char *was = getenv("PHONE_ROOT_REQUIRED");
    const std::string required = was ? was : "";
    unsetenv("PHONE_ROOT_REQUIRED");
    EXPECT_EQ(SysPath("/kolven/appl"), "/kolven/appl");
    char buf[64];
    EXPECT_EQ(SysPathResolve("/kolven/appl", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "/kolven/appl");
    if (was)
        setenv("PHONE_ROOT_REQUIRED", required.c_str(), 1);
}

// A test that forgot its phone root would write the host's own /kolven:
// it stops at the first system path, which the message names.
TEST(SysPathDeathTest, WithRootRequiredAPathWithoutRootAborts)
{
    phonetest::TempPhoneRoot root;
    setenv("PHONE_ROOT_REQUIRED", "1", 1);
    const std::string path = "/kolven/config/BoundSipPhone/buddyList.cnfg";
    const std::string named = "phonesys: " + path + " reached with no PHONE_ROOT set";
    char buf[256];
    for (const char *unset : { "unset", "empty" }) {
        SCOPED_TRACE(unset);
        if (std::string(unset) == "unset")
            unsetenv("PHONE_ROOT");
        else
            setenv("PHONE_ROOT", "", 1);
        // EXPECT_DEATH runs the call in a child process, so the loop goes on after the abort; the
        // text is matched as a pattern against the child's stderr.
        EXPECT_DEATH(SysPath(path), named);
        EXPECT_DEATH(SysPathResolve(path.c_str(), buf, sizeof buf), named);
        EXPECT_DEATH(SysPath("/socket_kolven"), "phonesys: /socket_kolven reached");
        // Relative paths and the host's own files (a fixture, a temporary
        // file) are not the phone's folders.
        EXPECT_EQ(SysPath("relative/file"), "relative/file");
        EXPECT_EQ(SysPath("/tmp/fixture.xml"), "/tmp/fixture.xml");
        // Shares its first letters with /kolven but is another folder, so the match must end at a
        // whole path component.
        EXPECT_EQ(SysPath("/kolvenx/file"), "/kolvenx/file");
    }
    setenv("PHONE_ROOT", root.root().c_str(), 1);
    EXPECT_EQ(SysPath(path), root.root() + path);
}

TEST(SysPath, ShortBufferIsRefusedAndLeftEmpty)
{
    phonetest::TempPhoneRoot root;
    // Filled beforehand, so that the empty string below proves the refusal cleared it.
    char buf[8] = "junk";
    EXPECT_EQ(SysPathResolve("/kolven/config/BoundSipPhone/sip.cnfg", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(SysPathResolve(nullptr, buf, sizeof buf), 0);
}

TEST(SysPath, MakeDirsCreatesUnderRootOnly)
{
    phonetest::TempPhoneRoot root;
    ASSERT_EQ(SysMakeDirs("/kolven/ramdisk/auto_config"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(root.path("/kolven/ramdisk/auto_config")));
    EXPECT_EQ(SysMakeDirs("/kolven/ramdisk/auto_config"), 1);  // again: no error
}
