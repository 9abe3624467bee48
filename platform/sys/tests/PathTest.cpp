#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(SysPath, MapsAbsolutePathsUnderPhoneRoot)
{
    phonetest::TempPhoneRoot root;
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
    EXPECT_EQ(SysPath("/kolven/appl"), "/kolven/appl");
}

TEST(SysPath, ShortBufferIsRefusedAndLeftEmpty)
{
    phonetest::TempPhoneRoot root;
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
