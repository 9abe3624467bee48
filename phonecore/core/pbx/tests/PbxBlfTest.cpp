/*
 * Checks how BLF and presence states map to status values for the GUI, and how number lists become
 * 105 texts for the PBX. Results leave the tested code either as return values or through
 * pbxHooks, so each test compares what the recorder kept in rec.ui or rec.infos. GuiList and
 * BlfList build zero-filled inputs in which a number shorter than its entry is NUL terminated.
 * BuddyFile feeds its list from a file below a temporary root instead.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "PbxHookRecorder.h"
#include "common/CnfgFiles.h"
#include "phonetest/PhoneRoot.h"

namespace {

class PbxBlf : public ::testing::Test {
protected:
    void SetUp() override { InstallRecorder(); }
    phonetest::TempPhoneRoot root;
};

TEST_F(PbxBlf, StatusMaps)
{
    // The third input changes the result in the rows with s 2: for d 0, r values 0, 1 and 2 give
    // 3, 4 and 1.
    struct { uint32_t d, s, r, want; } blf[] = {
        {0, 0, 9, 1}, {0, 1, 0, 2}, {0, 2, 0, 3}, {0, 2, 1, 4}, {0, 2, 2, 1}, {0, 3, 0, 0}, {1, 1, 0, 1},
        {1, 2, 1, 4}, {1, 2, 2, 1}, {1, 3, 0, 0}, {1, 4, 0, 0}, {2, 0, 0, 0},
    };
    for (auto &c : blf)
        EXPECT_EQ(GetBlfStatus(c.d, c.s, c.r), c.want) << c.d << c.s << c.r;
    // Basic 1 with activity 40 falls back to 1, the same as activity 0, while activity 15 gives 0
    // although basic is 1.
    struct { uint32_t basic, activity, want; } pres[] = {
        {0, 0, 0}, {1, 0, 1}, {1, 40, 1}, {1, 2, 2}, {1, 12, 3}, {1, 27, 4}, {1, 15, 0}, {1, 26, 5},
    };
    for (auto &c : pres)
        EXPECT_EQ(GetPresenceStatus(c.basic, c.activity), c.want) << c.basic << " " << c.activity;
}

TEST_F(PbxBlf, ResponseCodes)
{
    const struct { unsigned short sip; uint8_t want; } cases[] = {{200, 0}, {487, 1}, {499, 3}, {486, 2}};
    for (auto &c : cases) {
        rec.ui.clear();
        SendBlfInfoMsgRespToUi(c.sip);
        ASSERT_EQ(rec.ui.size(), 1u);
        EXPECT_EQ(rec.ui[0].ie, 18);
        // The code arrives as four little-endian bytes, so 487 is 1, 0, 0, 0.
        EXPECT_EQ(rec.ui[0].data, (std::vector<uint8_t>{c.want, 0, 0, 0}));
    }
}

std::vector<uint8_t> GuiList(unsigned count, unsigned entry, std::vector<const char *> numbers)
{
    std::vector<uint8_t> r(1 + 99 * 17, 0);
    r[0] = (uint8_t)count;
    // No terminator is copied. With 7-byte entries "1234567" fills bytes 1 to 7 and "22" starts
    // right behind it at 8, so the reader must stop at the entry size.
    for (size_t i = 0; i < numbers.size(); i++)
        memcpy(r.data() + 1 + i * entry, numbers[i], strlen(numbers[i]));
    return r;
}

BlfSubInfo_t BlfList(unsigned count, std::vector<const char *> numbers)
{
    BlfSubInfo_t r;
    memset(&r, 0, sizeof r);
    r.count = (uint8_t)count;
    for (size_t i = 0; i < numbers.size(); i++)
        memcpy(r.number[i], numbers[i], strlen(numbers[i]));
    return r;
}

TEST_F(PbxBlf, ListsToPbx)
{
    BlfSubInfo_t full = BlfList(3, {"201", "", "305"});
    memset(full.number[2], '9', sizeof full.number[2]); /* no terminator: read within the entry */
    const BlfSubInfo_t lists[] = {BlfList(3, {"201", "", "305"}), BlfList(27, {"7"}), full};
    for (const BlfSubInfo_t &l : lists)
        SendAddBlfListInfo(&l);
    SendRemoveBlfListInfo(&lists[1]);
    const BlfSubInfo_t empty = BlfList(1, {""});
    SendRemoveBlfListInfo(&empty);
    SendAddBuddyListInfo(GuiList(2, 7, {"1234567", "22"}).data());
    SendRemoveBuddyListInfo(GuiList(100, 7, {"1"}).data());
    // Seven sends leave four texts. Removals with count 27, with a single empty number and with
    // count 100 record nothing, yet adding with count 27 still sends its one number.
    const std::vector<std::pair<int, std::string>> want = {
        {2, "105\n067<201><305>"}, {2, "105\n067<7>"}, {2, "105\n067<201><99999999999999999>"},
        {1, "105\n060<1234567><22>"}};
    EXPECT_EQ(rec.infos, want);
}

TEST_F(PbxBlf, BuddyFile)
{
    const std::string path = std::string(CNFG_DIR) + BUDDY_LIST_CNFG_FILE;
    // One leading byte and 100 entries of 10 bytes, with the number 2 bytes into its entry: entry
    // 5 has it at 53.
    std::string file(1001, '\0');
    file[0] = 1;
    memcpy(&file[1 + 2], "201", 3);
    memcpy(&file[1 + 10 * 5 + 2], "1234567", 7);
    root.writeFile(path, file);
    SendAllBuddyListInfo();
    // With 2 in the first byte nothing is sent, which is why only one text is expected.
    file[0] = 2;
    root.writeFile(path, file);
    SendAllBuddyListInfo();
    const std::vector<std::pair<int, std::string>> want = {{1, "105\n059<201><1234567>"}};
    EXPECT_EQ(rec.infos, want);
}

} // namespace
