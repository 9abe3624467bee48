/*
 * Checks FileHandler against real files under a temporary phone root: opening by mode, reads and
 * writes at given offsets, file length and the messages logged on failure. Tests that check file
 * contents after writing let the handler go out of scope first, so the bytes are read back once it
 * is destroyed. LogCapture is set up before the calls whose messages are compared.
 */
#include "FileHandler.h"

#include "LogCapture.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char kFile[] = "/kolven/config/BoundSipPhone/debug.cnfg";

class FileHandlerTest : public ::testing::Test {
protected:
    phonetest::TempPhoneRoot root;
};

TEST_F(FileHandlerTest, OpeningByMode)
{
    const struct {
        const char *name;
        bool exists;
        bool readWrite;
        bool opened;
        bool existsAfter;
        std::vector<std::string> logs;
    } cases[] = {
        {"read-write creates a missing file", false, true, true, true,
         {"Failed to open file in read write mode:  /kolven/config/BoundSipPhone/debug.cnfg"}},
        {"read-write opens an existing file", true, true, true, true, {}},
        {"read-only never creates", false, false, false, false,
         {"Failed to open file in read mode:  /kolven/config/BoundSipPhone/debug.cnfg"}},
        {"read-only opens an existing file", true, false, true, true, {}},
    };
    for (const auto &c : cases) {
        phonetest::TempPhoneRoot fresh;
        // Creates the config folder, so a missing file is the only reason an open can fail here.
        fresh.writeFile("/kolven/config/BoundSipPhone/.keep", "");
        if (c.exists)
            fresh.writeFile(kFile, "\x02payload");
        // Starts as the opposite of the expected result, so the check fails if the constructor
        // leaves the flag unset.
        bool opened = !c.opened;
        LogCapture cap;
        {
            FileHandler f(kFile, c.readWrite, &opened);
        }
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(fresh.exists(kFile), c.existsAfter) << c.name;
        EXPECT_EQ(cap.texts(), c.logs) << c.name;
        if (c.exists) {
            EXPECT_EQ(fresh.readFile(kFile), "\x02payload") << c.name << ": never truncated";
        }
    }
}

TEST_F(FileHandlerTest, FailedOpenIsHarmless)
{
    LogCapture cap;
    FileHandler f(kFile, true, nullptr);  // the folder does not exist
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(f.Read(buf, 4, 0), 0);
    // A failed read must leave the caller's buffer as it was.
    EXPECT_EQ(std::string(buf, 4), "xxxx");
    EXPECT_EQ(f.Write("abcd", 4, 0), 0);
    EXPECT_EQ(cap.texts().back(),
              "File Handeler Err:Failed to Open Config file %s /kolven/config/BoundSipPhone/debug.cnfg");
}

TEST_F(FileHandlerTest, ReadsAndWritesAtAbsoluteOffsets)
{
    root.writeFile(kFile, "0123456789");
    {
        // False rules out creating the file, not writing to it: both writes below must succeed
        // through this handler.
        FileHandler f(kFile, false);
        // The file holds 10 bytes, so 4 bytes asked at offset 8 give 2, and offsets 10 and 50 give
        // 0 rather than an error.
        const struct {
            unsigned len;
            long offset;
            int got;
            const char *bytes;
        } reads[] = {
            {4, 0, 4, "0123"}, {4, 8, 2, "89"}, {4, 10, 0, ""}, {4, 50, 0, ""}, {3, 2, 3, "234"},
        };
        for (const auto &r : reads) {
            char buf[8] = {};
            EXPECT_EQ(f.Read(buf, r.len, r.offset), r.got) << r.offset;
            EXPECT_EQ(std::string(buf, size_t(r.got > 0 ? r.got : 0)), r.bytes) << r.offset;
        }
        EXPECT_EQ(f.Write("AB", 2, 1), 2);
        EXPECT_EQ(f.Write("Z", 1, 14), 1);  // past the end: the gap reads as zeros
        char back[2] = {};
        EXPECT_EQ(f.Read(back, 2, 1), 2);
        EXPECT_EQ(std::string(back, 2), "AB");
    }
    // The length is passed because the text holds zero bytes: 10 old bytes, 4 zeros at offsets 10
    // to 13 and Z at 14 make 15.
    EXPECT_EQ(root.readFile(kFile), std::string("0AB3456789\0\0\0\0Z", 15));
    EXPECT_EQ(FileHandler::GetFileLength(kFile), 15);
}

TEST_F(FileHandlerTest, DataIsInTheFileOnceTheHandlerIsGone)
{
    root.writeFile("/kolven/config/BoundSipPhone/.keep", "");
    {
        FileHandler f(kFile, true);
        const char record[] = "\x02record";
        // 7 is the control byte plus six letters; the literal's closing zero is not written.
        EXPECT_EQ(f.Write(record, 7, 0), 7);
    }
    EXPECT_EQ(root.readFile(kFile), "\x02record");
}

TEST_F(FileHandlerTest, LengthOfAMissingFile)
{
    LogCapture cap;
    EXPECT_EQ(FileHandler::GetFileLength("/kolven/none"), -1);
    EXPECT_EQ(cap.texts(), std::vector<std::string>{"File Handler:GetFileLength() Fail:"});
}

}  // namespace
