/*
 * Checks the stored password coding against the openssl command line as the oracle. Each test
 * encodes or decodes with EncodeStr or DecodeStr and compares the result with OracleEncode or
 * OracleDecode for the same text and phrase. The fixture gives each test a temporary phone root,
 * where a key file can be written, and resets the phrase set in code afterwards.
 */
#include "config/PswdCodec.h"

#include "OracleRun.h"
#include "phonesys/SysLog.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char defaultPhrase[] = "8Rk#2wQ!71Hd";

// The command line the stored form must match, run without a shell.
std::string OracleEncode(const std::string &text, const std::string &phrase = defaultPhrase)
{
    // Without a salt the output depends on the text and phrase alone, so two runs can be compared
    // byte for byte. The line feed is encrypted too and counts towards the length.
    auto r = oracle::Run({"/usr/bin/openssl", "aes-128-cbc", "-a", "-nosalt", "-md", "md5", "-pass", "pass:" + phrase},
                         text + "\n");
    EXPECT_EQ(0, r.status);
    // openssl breaks base64 after 64 characters; only the first line is the stored form.
    return r.out.substr(0, r.out.find('\n'));
}

std::string OracleDecode(const std::string &b64)
{
    auto r = oracle::Run(
        {"/usr/bin/openssl", "aes-128-cbc", "-a", "-d", "-nosalt", "-md", "md5", "-pass", std::string("pass:") + defaultPhrase},
        b64 + "\n");
    // A good decode has at least the line feed, so "" can only mean failure.
    return r.status == 0 ? r.out : "";
}

class PswdCodec : public ::testing::Test {
protected:
    void TearDown() override { PswdCodecSetPassPhrase(nullptr); }
    phonetest::TempPhoneRoot root;
};

TEST_F(PswdCodec, EncodesLikeTheToolAndDecodesBack)
{
    // Text plus line feed is padded to the next multiple of 16 bytes, with at least one byte of
    // padding. 14 characters make 15 bytes, one block, 24 in base64; 15 characters make 16 bytes,
    // two blocks, 44 in base64.
    struct Case {
        std::string text;
        size_t encodedLen;
    } cases[] = {
        {"", 24},
        {"1234", 24},
        {"it's a 'quoted' pass", 44},
        {"two  spaces and \"dq\"", 44},
        {"$(reboot);`x`|&\\n", 44},
        {"14 characters!", 24},
        {"fifteen chars!!", 44},
        {"24 character sip passwd", 44},
        {"abcdefghijklmnopqrstuvwxyz0123", 44},
        {"\xC3\xA9t\xC3\xA9", 24},
    };
    for (const auto &c : cases) {
        char out[48];
        ASSERT_EQ(0, EncodeStr(c.text.c_str(), out, sizeof(out))) << c.text;
        EXPECT_EQ(OracleEncode(c.text), out) << c.text;
        EXPECT_EQ(c.encodedLen, strlen(out)) << c.text;
        EXPECT_EQ(c.text + "\n", OracleDecode(out)) << c.text;

        char back[48];
        ASSERT_EQ(0, DecodeStr(out, back, sizeof(back))) << c.text;
        EXPECT_EQ(c.text, back);
    }
}

TEST_F(PswdCodec, InPlaceCodingAndFieldSizes)
{
    // 25-byte fields keep 24 characters: up to 14 characters survive
    struct Case {
        const char *text;
        int8_t size;
        bool roundTrips;
    } cases[] = {
        {"user", 25, true},
        {"14 characters!", 25, true},
        {"fifteen chars!!", 25, false},
        {"24 character sip passwd", 48, true},
        {"abcdefghijklmnopqrstuvwxyz0123", 48, true},
    };
    for (const auto &c : cases) {
        char field[48] = {};
        strcpy(field, c.text);
        ASSERT_EQ(0, EncodeStr(field, field, c.size)) << c.text;
        EXPECT_EQ(OracleEncode(c.text).substr(0, c.size - 1), field) << c.text;
        int rc = DecodeStr(field, field, c.size);
        if (c.roundTrips) {
            EXPECT_EQ(0, rc) << c.text;
            EXPECT_STREQ(c.text, field);
        } else {
            // The 44 characters were cut to 24, which hold 18 bytes: no whole number of blocks, so
            // decoding fails and the cut text stays.
            EXPECT_EQ(-1, rc) << c.text;
            EXPECT_EQ(OracleEncode(c.text).substr(0, c.size - 1), field) << c.text;
        }
    }
}

TEST_F(PswdCodec, LongOutputIsCutToTheFirstLineAndTheSize)
{
    // 60 characters and the line feed pad to 64 bytes, 88 in base64, of which the first line has
    // 64.
    std::string text(60, 'p');
    std::string expect = OracleEncode(text);
    ASSERT_EQ(64u, expect.size());
    char out[100];
    ASSERT_EQ(0, EncodeStr(text.c_str(), out, 100));
    EXPECT_EQ(expect, out);
    // A cut result still returns 0: size 10 leaves 9 characters and the terminator.
    ASSERT_EQ(0, EncodeStr(text.c_str(), out, 10));
    EXPECT_EQ(expect.substr(0, 9), out);
}

TEST_F(PswdCodec, BadInputToDecodeLeavesTheBufferAlone)
{
    std::string valid = OracleEncode("secret");
    std::string flipped = valid;
    // The choice of letter guarantees a real change. The length stays valid, so the refusal comes
    // from the decrypted block, not from the base64.
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    for (std::string bad : {std::string("plain"), std::string("not base64 !!"), std::string("AAAA"),
                            valid.substr(0, 20), flipped, std::string("")}) {
        EXPECT_EQ("", OracleDecode(bad)) << bad;
        char field[48];
        snprintf(field, sizeof(field), "%s", bad.c_str());
        EXPECT_EQ(-1, DecodeStr(field, field, sizeof(field))) << bad;
        EXPECT_EQ(bad, field) << "in place keeps the text";
        char out[48] = "untouched";
        EXPECT_EQ(-1, DecodeStr(bad.c_str(), out, sizeof(out))) << bad;
        EXPECT_STREQ("untouched", out);
    }
}

TEST_F(PswdCodec, PassPhraseIsASetting)
{
    char out[48];
    ASSERT_EQ(0, EncodeStr("pw", out, sizeof(out)));
    EXPECT_EQ(OracleEncode("pw"), out);

    // The file is picked up by the next call and goes before the default phrase; its line feed is
    // not part of the phrase.
    root.writeFile(PSWD_CODEC_KEY_FILE, "other phrase\n");
    ASSERT_EQ(0, EncodeStr("pw", out, sizeof(out)));
    EXPECT_EQ(OracleEncode("pw", "other phrase"), out);

    // The key file is still there, so this shows that the phrase set in code wins over it.
    PswdCodecSetPassPhrase("set in code");
    ASSERT_EQ(0, EncodeStr("pw", out, sizeof(out)));
    EXPECT_EQ(OracleEncode("pw", "set in code"), out);
    char back[48];
    ASSERT_EQ(0, DecodeStr(out, back, sizeof(back)));
    EXPECT_STREQ("pw", back);
}

TEST_F(PswdCodec, ZeroSizeIsRefused)
{
    char out[4] = "abc";
    EXPECT_EQ(-1, EncodeStr("x", out, 0));
    EXPECT_EQ(-1, DecodeStr("x", out, -5));
    EXPECT_STREQ("abc", out);
    // Size 1 has room for the terminator alone: the buffer becomes "" and the call fails, while
    // sizes of 0 or less leave it untouched.
    EXPECT_EQ(-1, EncodeStr("x", out, 1));
    EXPECT_STREQ("", out);
}

}  // namespace
