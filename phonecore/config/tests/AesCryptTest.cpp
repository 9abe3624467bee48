/*
 * Checks password-based file encryption and decryption against a separate Python implementation,
 * in both directions, and pins the behaviour on bad input. Tests put plain or damaged bytes into a
 * temporary phone root, call mAesEncrypt or mAesDecrypt on real paths below it, then judge the
 * return code, the output file and the log. Log lines arrive through one file-wide list, emptied
 * before each test and wherever a line must come from the latest call. The offsets follow the
 * layout of the files we write: 163 bytes of header and extensions, 96 more up to offset 259,
 * 16-byte data blocks, one modulo byte and a 32-byte HMAC.
 */
#include "config/AesCrypt.h"

#include "OracleRun.h"
#include "phonesys/SysLog.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

// File-wide because the hook is a plain function pointer, with no argument through which it could
// reach the fixture.
std::vector<std::string> logLines;
void LogHook(const char *line)
{
    logLines.push_back(line);
}

std::string Hex(const std::string &s)
{
    static const char digits[] = "0123456789abcdef";
    std::string h;
    // The unsigned char matters: a negative char would give a negative index into digits. 0xE4
    // becomes "e4".
    for (unsigned char c : s) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// Input of n bytes that differs from block to block.
std::string Payload(size_t n)
{
    std::string s;
    // i * 7 alone starts again every 256 bytes, so block 16 would equal block 0. With i / 16
    // added, byte 256 is (1792 + 16) & 0xFF = 16 instead of 0.
    for (size_t i = 0; i < n; i++)
        s += static_cast<char>((i * 7 + i / 16) & 0xFF);
    return s;
}

class AesCrypt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list outlives the fixture, so lines of the test before could otherwise satisfy
        // Logged.
        logLines.clear();
        SysSetLogHook(LogHook);
    }
    void TearDown() override { SysSetLogHook(nullptr); }

    std::string P(const char *name) const { return root.path(std::string("/tmp/") + name); }
    void Put(const char *name, const std::string &bytes) const { root.writeFile(std::string("/tmp/") + name, bytes); }
    std::string Get(const char *name) const { return root.readFile(std::string("/tmp/") + name); }
    bool Has(const char *name) const { return root.exists(std::string("/tmp/") + name); }
    // Compares whole lines, so a message that differs only in a number does not count.
    bool Logged(const std::string &line) const
    {
        for (const auto &l : logLines)
            if (l == line)
                return true;
        return false;
    }
    // The independent reference implementation of the format.
    int Ref(const std::vector<std::string> &args) const
    {
        std::vector<std::string> argv = {"/usr/bin/python3", AES_REF_SCRIPT};
        argv.insert(argv.end(), args.begin(), args.end());
        return oracle::Run(argv).status;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own root and can reuse
    // names such as "in".
    phonetest::TempPhoneRoot root;
};

TEST_F(AesCrypt, OurFilesDecryptWithTheReference)
{
    // blocks is the size rounded up to whole blocks; modulo is the number of bytes used in the
    // last one, with 0 for a full block. 1000 = 62 * 16 + 8 gives 63 blocks and modulo 8, while 16
    // gives one block and 0. Empty input has no block at all.
    struct Case {
        size_t size;
        size_t blocks;
        int modulo;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {15, 1, 15}, {16, 1, 0}, {17, 2, 1}, {32, 2, 0}, {33, 3, 1}, {1000, 63, 8}};
    for (const auto &c : cases) {
        std::string plain = Payload(c.size);
        Put("in", plain);
        ASSERT_EQ(0, mAesEncrypt(P("in").c_str(), P("out.aes").c_str(), "provisioning pw")) << c.size;
        std::string file = Get("out.aes");
        // 17 bytes of input take 2 blocks and give 292 + 32 = 324 bytes. This is an ASSERT because
        // the next check indexes into the file.
        ASSERT_EQ(292 + 16 * c.blocks, file.size()) << c.size;
        EXPECT_EQ(c.modulo, file[259 + 16 * c.blocks]) << c.size;
        // A mistake made alike in our encryption and decryption would pass the round trip below
        // but not this step. The password goes over in hex, so spaces and 8-bit characters survive
        // the command line.
        EXPECT_EQ(0, Ref({"decrypt", P("out.aes"), P("ref.out"), Hex("provisioning pw")})) << c.size;
        EXPECT_EQ(plain, Get("ref.out")) << c.size;
        ASSERT_EQ(0, mAesDecrypt(P("out.aes").c_str(), P("back").c_str(), "provisioning pw")) << c.size;
        EXPECT_EQ(plain, Get("back")) << c.size;
    }
    EXPECT_TRUE(Logged("Starting Encryption"));
    EXPECT_TRUE(Logged("Encryption Complete"));
    EXPECT_TRUE(Logged("Decryption Complete"));
}

TEST_F(AesCrypt, HeaderAndExtensionsAreWrittenExactly)
{
    Put("in", "x");
    ASSERT_EQ(0, mAesEncrypt(P("in").c_str(), P("a").c_str(), "pw"));
    std::string head = Get("a").substr(0, 163);
    // The lengths are given by hand because the literals contain zero bytes. 0x0018 = 24 covers
    // "CREATED_BY" with its zero (11) and the 13 characters after it; 0x0080 announces the 128
    // zero bytes, and a zero length ends the list. In all 7 + 11 + 13 + 2 + 128 + 2 = 163.
    std::string expect = std::string("AES\x02\x00\x00\x18", 7) + std::string("CREATED_BY\0", 11) + "aescrypt 3.05" +
                         std::string("\x00\x80", 2) + std::string(128, '\0') + std::string(2, '\0');
    EXPECT_EQ(Hex(expect), Hex(head));
    // fresh keys each time
    ASSERT_EQ(0, mAesEncrypt(P("in").c_str(), P("b").c_str(), "pw"));
    EXPECT_NE(Get("a"), Get("b"));
    EXPECT_EQ(Get("a").size(), Get("b").size());
}

TEST_F(AesCrypt, ReferenceFilesOfEveryVersionDecrypt)
{
    struct Case {
        const char *version;
        size_t size;
        const char *extensions;
    } cases[] = {
        {"0", 0, nullptr},  {"0", 16, nullptr}, {"0", 17, nullptr}, {"1", 0, nullptr}, {"1", 31, nullptr},
        {"1", 48, nullptr}, {"2", 5, nullptr},  {"2", 16, ""},      {"2", 40, "414243,,"},
        {"2", 3, "00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff"},
    };
    // password bytes as given: 8-bit characters, no conversion
    const std::string pw = "p\xE4ss w\xF6rd";
    for (const auto &c : cases) {
        std::string plain = Payload(c.size);
        Put("in", plain);
        std::vector<std::string> args = {"encrypt", c.version, P("in"), P("ref.aes"), Hex(pw)};
        // A null entry leaves the argument out, while "" passes an empty one; the table has both.
        if (c.extensions)
            args.push_back(c.extensions);
        ASSERT_EQ(0, Ref(args)) << c.version << "/" << c.size;
        ASSERT_EQ(0, mAesDecrypt(P("ref.aes").c_str(), P("out").c_str(), pw.c_str())) << c.version << "/" << c.size;
        EXPECT_EQ(plain, Get("out")) << c.version << "/" << c.size;
    }
}

TEST_F(AesCrypt, FailuresLeaveNoOutputFile)
{
    Put("in", Payload(40));
    ASSERT_EQ(0, mAesEncrypt(P("in").c_str(), P("good.aes").c_str(), "right"));
    const std::string good = Get("good.aes");
    // 40 bytes take 3 blocks, so the data fills offsets 259 to 306. The cut and flip positions
    // below rest on this size.
    ASSERT_EQ(292u + 48u, good.size());
    Put("v0", "");
    ASSERT_EQ(0, Ref({"encrypt", "0", P("in"), P("v0.aes"), Hex("right")}));
    const std::string v0 = Get("v0.aes");

    auto flip = [](std::string s, size_t at) {
        s[at] = static_cast<char>(s[at] ^ 0x01);
        return s;
    };
    // The two "no data" cases differ by one byte. With 32 bytes after offset 259 there is no room
    // for both the modulo byte and the HMAC; with 33 the trailer is complete, but modulo 5 speaks
    // of a last block that does not exist.
    struct Case {
        const char *what;
        std::string file;
        const char *password;
        const char *message;  // nullptr: any corrupt-input or HMAC message
    } cases[] = {
        {"wrong password", good, "wrong", "Error: Message has been altered or password is incorrect"},
        {"flipped data bit", flip(good, 259 + 20), "right", "Error: Message has been altered and should not be trusted"},
        {"flipped last data bit", flip(good, 259 + 47), "right", "Error: Message has been altered and should not be trusted"},
        {"flipped hmac bit", flip(good, good.size() - 1), "right", "Error: Message has been altered and should not be trusted"},
        {"flipped key block", flip(good, 200), "right", "Error: Message has been altered or password is incorrect"},
        {"version 0 wrong password", v0, "wrong", "Error: Message has been altered or password is incorrect"},
        {"short header", good.substr(0, 4), "right", "Error: Input file is too short."},
        {"empty file", "", "right", "Error: Input file is too short."},
        {"cut in extensions", good.substr(0, 100), "right", "Error: Input file is too short."},
        {"cut in key block", good.substr(0, 200), "right", "Error: Input file is too short."},
        {"cut in data", good.substr(0, 259 + 20), "right", nullptr},
        {"cut in trailer", good.substr(0, good.size() - 5), "right", nullptr},
        {"cut one block", good.substr(0, good.size() - 16), "right", nullptr},
        {"no data, no modulo", good.substr(0, 259) + std::string(32, '\0'), "right", "Error: Input file is corrupt (1:32)."},
        {"no data, modulo set", good.substr(0, 259) + std::string(1, '\x05') + std::string(32, '\0'), "right",
         "Error: Input file is corrupt (2)."},
        {"not an AES file", "PK\x03\x04 some zip", "right",
         "Error: Bad file header (not aescrypt file or is corrupted? [50, 4b, 3])"},
        {"version 3", "AES\x03" + good.substr(4), "right", "Error: Unsupported AES file version: 3"},
    };
    for (const auto &c : cases) {
        // Several cases expect the same message, so each one must start with an empty list.
        logLines.clear();
        Put("bad.aes", c.file);
        EXPECT_EQ(-1, mAesDecrypt(P("bad.aes").c_str(), P("plain").c_str(), c.password)) << c.what;
        EXPECT_FALSE(Has("plain")) << c.what;
        EXPECT_TRUE(Logged("Decryption Failed")) << c.what;
        if (c.message) {
            EXPECT_TRUE(Logged(c.message)) << c.what << ": " << ::testing::PrintToString(logLines);
        } else {
            bool any = false;
            // rfind at position 0 can match only at the start, which makes this a prefix test that
            // leaves the number in brackets open.
            for (const auto &l : logLines)
                any |= l.rfind("Error: Input file is corrupt (", 0) == 0 ||
                       l == "Error: Message has been altered and should not be trusted";
            EXPECT_TRUE(any) << c.what << ": " << ::testing::PrintToString(logLines);
        }
    }
}

TEST_F(AesCrypt, PasswordLengthLimit)
{
    Put("in", "secret config");
    // 1024 characters is the longest password accepted and 1025 the first length refused.
    std::string pw1024(1024, 'k'), pw1025(1025, 'k');
    pw1024[1000] = 'x';
    ASSERT_EQ(0, mAesEncrypt(P("in").c_str(), P("long.aes").c_str(), pw1024.c_str()));
    EXPECT_EQ(0, Ref({"decrypt", P("long.aes"), P("ref.out"), Hex(pw1024)}));
    EXPECT_EQ("secret config", Get("ref.out"));

    EXPECT_EQ(-1, mAesEncrypt(P("in").c_str(), P("too.aes").c_str(), pw1025.c_str()));
    EXPECT_FALSE(Has("too.aes"));
    EXPECT_TRUE(Logged("Error parsing password"));
    // Without this the line logged by the refused encryption would satisfy the check for
    // decryption.
    logLines.clear();
    EXPECT_EQ(-1, mAesDecrypt(P("long.aes").c_str(), P("too.out").c_str(), pw1025.c_str()));
    EXPECT_FALSE(Has("too.out"));
    EXPECT_TRUE(Logged("Error parsing password"));
}

TEST_F(AesCrypt, MissingFilesAndFolders)
{
    // An input that cannot be opened must not leave an empty output file behind.
    EXPECT_EQ(-1, mAesEncrypt(P("none").c_str(), P("out.aes").c_str(), "pw"));
    EXPECT_FALSE(Has("out.aes"));
    EXPECT_EQ(-1, mAesDecrypt(P("none").c_str(), P("out").c_str(), "pw"));
    EXPECT_FALSE(Has("out"));
    Put("in", "x");
    EXPECT_EQ(-1, mAesEncrypt(P("in").c_str(), P("no/such/dir/out.aes").c_str(), "pw"));
    EXPECT_EQ(-1, mAesDecrypt(P("in").c_str(), "", "pw"));
}

TEST_F(AesCrypt, WriteFailureIsReportedAndCleanedUp)
{
    // a file size limit makes the writes fail part-way (buffered or not)
    Put("in", Payload(5000));
    // 5000 bytes encrypt to 292 + 16 * 313 = 5300, so every limit is too small: 0 stops the first
    // byte, 100 falls inside the extensions and 4096 inside the data.
    for (long limit : {0L, 100L, 4096L}) {
        // The limit holds for a whole process, so it is set in a child and the test process can go
        // on writing files.
        pid_t pid = fork();
        if (pid == 0) {
            // By default this signal kills the process; ignored, it lets the write fail with an
            // error that mAesEncrypt can report.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_FSIZE, &rl);
            int rc = mAesEncrypt(P("in").c_str(), P("out.aes").c_str(), "pw");
            // _exit skips exit handlers and static destructors, which belong to the parent. The
            // exit status is the only result handed back.
            _exit(rc == -1 && !Has("out.aes") ? 0 : 1);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << limit;
    }
}

TEST_F(AesCrypt, CleanupLeavesStdioNamesAlone)
{
    Put("f", "x");
    // The first three calls must simply return; only the real path is removed.
    cleanup("-");
    cleanup("");
    cleanup(nullptr);
    cleanup(P("f").c_str());
    EXPECT_FALSE(Has("f"));
}

}  // namespace
