/*
 * Checks the texts the phone sends to the PBX for keys, digits, system information and feature
 * requests. Each Prepare function writes into a buffer of PBX_TEXT_MAX characters supplied by the
 * caller, and the whole text is compared. The feature tests describe an event as bytes at offsets,
 * so the table also pins down the layout that PrepareFeatureCmd reads, which depends on the
 * feature and in places on phoneCnfg.serverType.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "PbxHookRecorder.h"

namespace {

struct FeatureCase {
    const char *name;
    int32_t serverType;
    uint32_t feature;
    // 0 gives a 029 header and 1 a 030 header, as in 029091 and 030061. With 2, feature 9 yields
    // no text at all.
    uint8_t subIe;
    // Strings are placed without a terminator, so a number can be made to fill its field
    // completely.
    std::vector<std::pair<size_t, std::string>> data; /* bytes at offsets */
    std::string want;
};

class PbxSend : public ::testing::Test {
protected:
    void SetUp() override { InstallRecorder(); }
};

TEST_F(PbxSend, KeyAndDigits)
{
    char buf[PBX_TEXT_MAX] = "";
    PrepareDssKeyCmd(7, buf);
    EXPECT_STREQ(buf, "103\n03607\n");
    PrepareDigitKeyCmd(255, (char *)"407", buf);
    EXPECT_STREQ(buf, "102\n035407\n");
    // A first argument other than 255 adds an 034 line with that value in two digits.
    PrepareDigitKeyCmd(3, (char *)"407", buf);
    EXPECT_STREQ(buf, "102\n035407\n03403\n");

    // 99 digits is the longest number taken. One more leaves the buffer as it was, so the text
    // with the 1s is still there after the second call.
    std::string ok(99, '1'), tooLong(100, '2');
    PrepareDigitKeyCmd(255, ok.data(), buf);
    EXPECT_EQ(std::string(buf), "102\n035" + ok + "\n");
    PrepareDigitKeyCmd(255, tooLong.data(), buf);
    EXPECT_EQ(std::string(buf), "102\n035" + ok + "\n");
}

TEST_F(PbxSend, SysInfoFramesData)
{
    // The buffer is both input and output: the data is moved behind the header. No line end is
    // added, so data that needs one must bring it along.
    char buf[PBX_TEXT_MAX] = "<201><305>";
    PrepareSysInfoCmd(CMD_TYPE_ADD_BLF_LIST_SM, buf);
    EXPECT_STREQ(buf, "105\n067<201><305>");
    strcpy(buf, "0304\n");
    PrepareSysInfoCmd(CMD_TYPE_HELD_CALL_STATUS_MS, buf);
    EXPECT_STREQ(buf, "105\n0530304\n");
}

TEST_F(PbxSend, FeatureRequests)
{
    // The length is given because these values contain zero bytes, at which a plain C string would
    // end.
    const std::string u32Two("\x02\0\0\0", 4), u32Nine("\x09\0\0\0", 4), u32Four("\x04\0\0\0", 4);
    // For feature 190 the first data byte picks the feature sent, so 0x30 gives 030048, and the
    // fields follow one byte later, hence the offsets written as 1 + 83. A channel byte of 0xff
    // leaves out the 071 line. Server type 9 reads other offsets: the selective port comes from
    // byte 4 in place of byte 0, giving 04809 and not 04804.
    const FeatureCase cases[] = {
        {"answer as facility", 0, 91, 0, {{0, "\x04"}}, "101\n029091\n01204\n"},
        {"conference with no call", 0, 61, 1, {{0, "\xff"}}, "101\n030061\n"},
        {"no header and no body", 0, 9, 2, {}, ""},
        {"reject reads byte 4", 0, 95, 1, {{4, "\x06"}}, "101\n030095\n01206\n"},
        {"contacts without index", 0, 6, 1, {{2, "Ann"}, {21, "201"}}, "101\n030006\n017Ann\n016201\n0250\n"},
        {"contacts with 4-digit index", 9, 6, 1, {{1, "\x01"}, {2, "Ann"}, {21, "201"}, {38, "\x0c"}},
         "101\n030006\n017Ann\n016201\n0520012\n0251\n"},
        {"call log trunk port on server type 9", 9, 7, 1,
         {{2, "Bo"}, {27, "0123"}, {85, u32Two}, {89, u32Four}, {93, u32Nine}, {97, "\x07"}},
         "101\n030007\n017Bo\n0160123\n0252\n02609007\n"},
        {"call log with access code", 0, 8, 1, {{2, "Bo"}, {27, "0123"}, {60, "77"}, {85, u32Two}},
         "101\n030008\n017Bo\n0160123\n0252\n02777\n"},
        {"conference number on low server type", 2, 23, 0, {{0, "\x03"}, {1, "12345"}},
         "101\n029023\n0563\n05712345\n"},
        {"paging", 0, 34, 1, {{0, "\x05"}}, "101\n030034\n05505\n"},
        {"account code", 0, 41, 1, {{0, "Sales"}, {14, "\x2a"}}, "101\n030041\n040Sales\n041042\n"},
        {"BLF key intercom", 0, 190, 1, {{0, "\x30"}, {1, "305"}}, "101\n030048\n016305\n"},
        {"BLF key port with channel", 0, 190, 0, {{0, "\x69"}, {1, "5"}, {1 + 83, "\x02"}, {1 + 84, u32Four}},
         "101\n029105\n04804\n0555\n07102\n"},
        {"BLF key contact with index", 0, 190, 1, {{0, "\x06"}, {1, "201"}, {18, "Ann"}, {93, "\x05"}},
         "101\n030006\n0251\n052005\n016201\n017Ann\n"},
        {"selective pickup with all parts", 0, 11, 1, {{25, "201"}, {91, "305"}, {132, "R9"}},
         "101\n030011\n016201\n014305\n072R9\n"},
        {"selective pickup number only", 0, 11, 1, {{25, "201"}}, "101\n030011\n016201\n"},
        {"one digit", 0, 27, 1, {{0, "\x03"}}, "101\n030027\n0553\n"},
        {"room monitoring number filling its bytes", 0, 28, 1, {{0, std::string(25, '9') + "8"}},
         "101\n030028\n016" + std::string(25, '9') + "\n"},
        {"call supervision", 0, 30, 1, {{0, "204"}}, "101\n030030\n016204\n"},
        {"meet me paging", 0, 35, 1, {{0, "7"}}, "101\n030035\n0167\n"},
        {"intercom", 0, 48, 1, {{0, "305"}}, "101\n030048\n016305\n"},
        {"feature 97", 0, 97, 1, {{0, "12"}}, "101\n030097\n01612\n"},
        {"selective port", 0, 37, 1, {{0, u32Four}, {4, u32Nine}, {8, "1234X"}}, "101\n030037\n04804\n0551234\n"},
        {"selective port on server type 9", 9, 37, 1, {{0, u32Four}, {4, u32Nine}, {8, "12"}},
         "101\n030037\n04809\n05512\n"},
        {"account code number", 0, 40, 1, {{14, "\x2a"}}, "101\n030040\n041042\n"},
        {"feature 50 number", 0, 50, 1, {{0, "12345678901X"}}, "101\n030050\n01612345678901\n"},
        {"party id", 0, 63, 1, {{0, "\x07"}}, "101\n030063\n05107\n"},
        {"feature 108 number", 0, 108, 1, {{0, "12345678"}}, "101\n030108\n0161234567\n"},
        {"PIN dialling", 0, 112, 1, {{0, "1234567"}}, "101\n030112\n05512345\n"},
        {"BLF key two numbers", 0, 190, 1, {{0, "\x67"}, {1, "305"}, {1 + 42, "201"}},
         "101\n030103\n016305\n014201\n"},
        {"BLF key port without channel", 0, 190, 1,
         {{0, "\x68"}, {1, "5"}, {1 + 42, "0999"}, {1 + 83, "\xff"}, {1 + 84, std::string("\x1a\0\0\0", 4)}},
         "101\n030104\n04826\n0555\n0140999\n"},
        {"BLF key port with channel", 0, 190, 1,
         {{0, "\x68"}, {1, "5"}, {1 + 83, "\x03"}, {1 + 84, u32Four}}, "101\n030104\n04804\n0555\n07103\n"},
    };
    for (const FeatureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration is global, so it is set for each case or the previous server type
        // would stay in force.
        phoneCnfg.serverType = c.serverType;
        FeatureEv_t ev;
        // The zeros also terminate the strings copied in below.
        memset(&ev, 0, sizeof ev);
        ev.feature = c.feature;
        ev.subIe = c.subIe;
        for (const auto &d : c.data)
            memcpy(ev.data + d.first, d.second.data(), d.second.size());
        // Emptied each time, so a case that writes nothing is seen as an empty text and not as the
        // text before it.
        char buf[PBX_TEXT_MAX] = "";
        PrepareFeatureCmd(&ev, buf);
        EXPECT_EQ(std::string(buf), c.want);
    }
}

} // namespace
