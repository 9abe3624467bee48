// Phone model: phone.cnfg as the daemon writes it, validation, keys,
// emergency numbers, trunk access codes, uiConfig.cnfg, the language
// request and its answers, and the string table.
#include "AppModel.h"
#include "LanguageString.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "Phone.h"

#include "common/CnfgFiles.h"
#include "common/UiSignal.h"
#include "config/LanguageStrStore.h"
#include "config/PhoneCnfgStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const std::string kPhoneFile = std::string(CNFG_DIR) + PHONE_CNFG_FILE;
const std::string kUiFile = std::string(CNFG_DIR) + UI_CONFIG_CNFG_FILE;

// A record that validation accepts. Server type 5 differs from the model's default of 0, so it
// tells a record that was read from a refused one; time zone 50 is also the default and can't.
PhoneCnfg_t Record()
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.serverType = 5;
    rec.timeZone = 50;
    return rec;
}

// Writes the bytes without going through ValidateWritePhoneCnfg, so that a record with a value out
// of range can reach the disk.
void WriteRaw(phonetest::TempPhoneRoot &root, const PhoneCnfg_t &rec)
{
    root.writeFile(kPhoneFile, std::string(reinterpret_cast<const char *>(&rec), sizeof(rec)));
}

// The record is passed by value, so the caller can go on changing its own copy and write it again.
// A failed ASSERT in the helper ends only the helper, not the test that called it.
class PhoneTest : public ModelTest {
protected:
    // The daemon writes phone.cnfg through its own store.
    void writeByDaemon(PhoneCnfg_t rec) { ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1); }
};

TEST_F(PhoneTest, ValidationRefusesTheWholeRecord)
{
    // Each row changes one field of a good record. Server type 9, language 5, key map 200 and time
    // zone 125 are the highest values that pass; one more is refused. The time zone is unsigned,
    // so -1 becomes 4294967295 and is far above the limit.
    const struct {
        const char *name;
        void (*change)(PhoneCnfg_t &);
        bool accepted;
    } cases[] = {
        {"server type 9", [](PhoneCnfg_t &r) { r.serverType = 9; }, true},
        {"server type 10", [](PhoneCnfg_t &r) { r.serverType = 10; }, false},
        {"server type -1", [](PhoneCnfg_t &r) { r.serverType = -1; }, false},
        {"language 5", [](PhoneCnfg_t &r) { r.language = 5; }, true},
        {"language 6", [](PhoneCnfg_t &r) { r.language = 6; }, false},
        {"language -1", [](PhoneCnfg_t &r) { r.language = -1; }, false},
        {"class of service 201", [](PhoneCnfg_t &r) { r.menuCos[2][49] = 201; }, false},
        {"class of service -1", [](PhoneCnfg_t &r) { r.menuCos[0][0] = -1; }, false},
        {"key map 200", [](PhoneCnfg_t &r) { r.keyMap[85] = 200; }, true},
        {"key map 201", [](PhoneCnfg_t &r) { r.keyMap[85] = 201; }, false},
        {"key map -1", [](PhoneCnfg_t &r) { r.keyMap[3] = -1; }, false},
        {"daylight saving 2", [](PhoneCnfg_t &r) { r.dstEnbleFlg = 2; }, false},
        {"time zone 125", [](PhoneCnfg_t &r) { r.timeZone = 125; }, true},
        {"time zone 126", [](PhoneCnfg_t &r) { r.timeZone = 126; }, false},
        {"time zone -1", [](PhoneCnfg_t &r) { r.timeZone = uint32_t(-1); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PhoneCnfg_t rec = Record();
        c.change(rec);
        EXPECT_EQ(Phone::validatePhoneCnfg(rec), c.accepted);
        WriteRaw(root, rec);
        Phone phone;
        // A refused file leaves the defaults (server type 0).
        EXPECT_EQ(phone.serverType(), c.accepted ? quint8(rec.serverType) : 0);
    }
    root.writeFile(kPhoneFile, "short");
    Phone phone;
    EXPECT_EQ(phone.serverType(), 0);
    EXPECT_EQ(phone.cnfg().timeZone, 50u);
    EXPECT_EQ(phone.keyValueToFeatureId(1), PHONE_NO_FEATURE);
}

TEST_F(PhoneTest, ProgrammableKeys)
{
    PhoneCnfg_t rec = Record();
    rec.keyMap[0] = 11;
    // Key values count from 1 and keyMap from 0, so key value 85 reads keyMap[84] and gives 22.
    // The 33 in keyMap[85] must not come out for key value 86, which gives 200.
    rec.keyMap[84] = 22;
    rec.keyMap[85] = 33;
    rec.keyMap[22] = 44;  // beyond the 22 keys with LEDs
    rec.keyMap[5] = 55;
    rec.keyMap[6] = 55;
    writeByDaemon(rec);
    Phone phone;
    // Hardware keys are shifted down by 47, so 48 gives 1 and 66 gives 19; 47 and 67 lie just
    // outside the range and give 86.
    const struct {
        quint8 in, out;
    } hw[] = {{47, 86}, {48, 1}, {66, 19}, {67, 86}};
    for (const auto &c : hw)
        EXPECT_EQ(phone.hwKeyToKeyValue(c.in), c.out) << int(c.in);
    // 86, the hook's and every fixed key's value, is no feature and no
    // fault; 0 and values above it are.
    const struct {
        quint8 in, out;
        bool warned;
    } feature[] = {{0, 200, true}, {1, 11, false}, {85, 22, false}, {86, 200, false}, {87, 200, true}};
    for (const auto &c : feature) {
        LogCapture log;
        EXPECT_EQ(phone.keyValueToFeatureId(c.in), c.out) << int(c.in);
        int warnings = 0;
        for (const CapturedLine &l : LogCapture::lines())
            warnings += l.text.find("Invalid dssKey in dssKeyFeatureId") != std::string::npos;
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << int(c.in);
    }
    // The reverse lookup returns the index in keyMap, not the key value. 55 is at indexes 5 and 6
    // and the lower one wins; 44 is only at index 22, outside the searched 0 to 21, so the result
    // is 86.
    EXPECT_EQ(phone.getKeyIndexFromFeature(55), 5);
    EXPECT_EQ(phone.getKeyIndexFromFeature(44), 86);
    EXPECT_EQ(phone.getKeyIndexFromFeature(11), 0);
}

TEST_F(PhoneTest, EmergencyNumbersAndTrunkAccessCodes)
{
    PhoneCnfg_t rec = Record();
    for (int i = 0; i < PHONE_EMERGENCY_NUM_MAX; ++i)
        std::strcpy(rec.emergencyNumber[i], i == 0 ? "100" : "108");
    // The last entry stays unset. Ids start at 1, so the entry at index 1 has id 2 and the code
    // 123456.
    for (int i = 0; i < PHONE_TAC_MAX - 1; ++i) {
        rec.trunkAccessCode[i].tacId = quint8(i + 1);
        std::strcpy(rec.trunkAccessCode[i].code, i == 1 ? "123456" : "9");
    }
    writeByDaemon(rec);
    Phone phone;
    // 0 is a full match, 1 the start of an emergency number and 2 no match. 10 can still become
    // 100 or 108, and so can empty input; 10000000000 starts with 100 but is longer, so it gives
    // 2.
    const struct {
        const char *number;
        quint8 result;
    } cases[] = {{"1", 1}, {"10", 1}, {"100", 0}, {"108", 0}, {"2", 2}, {"10000000000", 2}, {"", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(phone.isEmeregencyNumberMatch(QString::fromLatin1(c.number)), c.result) << c.number;

    EXPECT_EQ(phone.getTacAccessCode(2), "123456");
    EXPECT_EQ(phone.getTacAccessCode(0), "");
    EXPECT_EQ(phone.getTacAccessCode(7), "");
    EXPECT_TRUE(phone.isTACCodeMatch(QStringLiteral("123456")));
    EXPECT_FALSE(phone.isTACCodeMatch(QStringLiteral("12345")));
    EXPECT_TRUE(phone.isTACCodeMatch(QString()));  // entry 6 is not configured

    // With one empty emergency entry an empty input is a match.
    rec.emergencyNumber[9][0] = '\0';
    writeByDaemon(rec);
    Phone second;
    // Empty input is also the start of 100 in entry 0, which gave 1 above. The full match in entry
    // 9 still wins, so a partial match must not settle the result early.
    EXPECT_EQ(second.isEmeregencyNumberMatch(QString()), 0);
}

TEST_F(PhoneTest, UiConfigFile)
{
    // The bytes are version, hour format and page. One bad byte resets the whole file: 01 01 05
    // has a good hour format, yet becomes 01 00 01. The strings are built with a length because a
    // zero byte would otherwise end them.
    const struct {
        const char *name;
        bool present;
        std::string bytes;
        std::string after;
    } cases[] = {
        {"missing", false, "", std::string("\x01\x00\x01", 3)},
        {"version only", true, std::string("\x01", 1), std::string("\x01\x00\x01", 3)},
        {"other version", true, std::string("\x02\x01\x02", 3), std::string("\x01\x00\x01", 3)},
        {"hour format 2", true, std::string("\x01\x02\x02", 3), std::string("\x01\x00\x01", 3)},
        {"page 5", true, std::string("\x01\x01\x05", 3), std::string("\x01\x00\x01", 3)},
        {"good", true, std::string("\x01\x01\x04", 3), std::string("\x01\x01\x04", 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        phonetest::TempPhoneRoot fresh;
        if (c.present)
            fresh.writeFile(kUiFile, c.bytes);
        Phone phone;
        EXPECT_EQ(fresh.readFile(kUiFile), c.after);
        EXPECT_TRUE(fresh.toolCalls().empty());
    }

    Phone phone;  // "good" is gone with its root: defaults
    // The signal is not tied to a new hour format: setting the format it already has and the
    // refused page 5 raise none, while writing page 1 again does.
    QSignalSpy hour(&phone, &Phone::sigHourFormatChanged);
    phone.setTimeFormat(false);
    EXPECT_EQ(hour.count(), 0);
    phone.setCurrentHomeScreenPageNumber(5);
    EXPECT_EQ(hour.count(), 0);
    EXPECT_EQ(phone.getCurrentHomeScreenPageNumber(), 1);
    phone.setCurrentHomeScreenPageNumber(1);  // the same page is written again
    EXPECT_EQ(hour.count(), 1);
    phone.setTimeFormat(true);
    ASSERT_EQ(hour.count(), 2);
    EXPECT_TRUE(hour.at(1).at(0).toBool());
    EXPECT_EQ(root.readFile(kUiFile), std::string("\x01\x01\x01", 3));
}

// The language request on a stand-in link, then each answer through the
// application model.
class PhoneLanguageTest : public PhoneTest {
protected:
    // The order matters: the base fixture goes first, and the factory and phone.cnfg have to be in
    // place before AppModel is built and its Phone reads the file.
    void SetUp() override
    {
        PhoneTest::SetUp();
        AppModel::setModelFactory("Phone", [] { return static_cast<BaseConfig *>(new Phone); });
        PhoneCnfg_t rec = Record();
        writeByDaemon(rec);
        model.reset(new AppModel);
        phone = model->model<Phone>();
        ASSERT_NE(phone, nullptr);
        // Connected without a context object, the lambda runs inside the emit, so the flag is set
        // by the time submitSelectedLanguage returns its result. The payload is copied, so sent
        // doesn't depend on the sender's buffer.
        QObject::connect(phone, &BaseConfig::sigSubmitConfigData,
                         [this](IeCnfg_e ie, SubIeCnfg_e subIe, void *data, quint16 size, quint8 *flag) {
                             sent.push_back({int(ie), int(subIe), QByteArray(static_cast<char *>(data), size)});
                             *flag = linkUp ? 1 : 0;
                         });
    }
    // Hands an answer straight to the application model, with no queue and no payload; the sub-IE
    // alone says how the request ended.
    void answer(SubIeCnfg_e subIe) { model->UpdateConfigData(IE_CNFG_PHONE, subIe, nullptr, 0); }

    struct Sent {
        int ie, subIe;
        QByteArray data;
    };
    std::unique_ptr<AppModel> model;
    Phone *phone = nullptr;
    std::vector<Sent> sent;
    bool linkUp = true;
};

TEST_F(PhoneLanguageTest, SubmitSendsTheLanguageAndSuccessSwitches)
{
    // English came with the first read: the language names are native.
    EXPECT_EQ(QCoreApplication::translate("PhoneSetting", "French"), QString::fromUtf8("Français"));
    QSignalSpy enable(phone, &BaseConfig::sigEnableFlagChanged);
    EXPECT_TRUE(phone->submitSelectedLanguage(LANGUAGE_FRENCH));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ie, IE_CNFG_PHONE);
    EXPECT_EQ(sent[0].subIe, SUB_IE_CNFG_SET);
    EXPECT_EQ(sent[0].data.toHex(), "01000000");
    EXPECT_TRUE(phone->submitSelectedLanguage(LANGUAGE_FRENCH));  // the second goes out too
    EXPECT_EQ(sent.size(), 2u);

    // Two requests went out, but this one answer settles both: the next success finds nothing
    // outstanding.
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(phone->currentLanguage(), LANGUAGE_FRENCH);
    EXPECT_EQ(languageStringObj.language(), LANGUAGE_FRENCH);
    EXPECT_EQ(QCoreApplication::translate("QObject", "Jan"), QString::fromUtf8("janv."));
    PhoneCnfg_t onDisk;
    const std::string file = root.readFile(kPhoneFile);
    ASSERT_EQ(file.size(), sizeof(onDisk));
    std::memcpy(&onDisk, file.data(), sizeof(onDisk));
    EXPECT_EQ(onDisk.language, LANGUAGE_FRENCH);
    ASSERT_GE(enable.count(), 1);
    EXPECT_EQ(enable.last().at(0).toInt(), FEATURE_ID_PHONE_SETTINGS);
    EXPECT_FALSE(enable.last().at(1).toBool());

    // A second answer matches nothing.
    enable.clear();
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(enable.count(), 0);
}

TEST_F(PhoneLanguageTest, RejectAndLocalError)
{
    QSignalSpy rejected(phone, &Phone::sigLangChangeRejected);
    QSignalSpy enable(phone, &BaseConfig::sigEnableFlagChanged);
    linkUp = false;
    // With the link down the submit fails and must leave nothing outstanding, or the reject after
    // it would be reported.
    EXPECT_FALSE(phone->submitSelectedLanguage(LANGUAGE_SPANISH));
    answer(SUB_IE_CNFG_REJECT_RESP);  // nothing outstanding
    EXPECT_EQ(rejected.count(), 0);
    linkUp = true;
    ASSERT_TRUE(phone->submitSelectedLanguage(LANGUAGE_SPANISH));
    answer(SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(phone->currentLanguage(), LANGUAGE_ENGLISH);
    EXPECT_EQ(enable.count(), 1);

    ASSERT_TRUE(phone->submitSelectedLanguage(LANGUAGE_SPANISH));
    answer(SUB_IE_CNFG_LOCAL_ERROR_RESP);
    // Still 1 from the reject before: a local error releases the settings without reporting a
    // rejection.
    EXPECT_EQ(rejected.count(), 1);
    ASSERT_EQ(enable.count(), 2);
    EXPECT_EQ(enable.last().at(0).toInt(), FEATURE_ID_PHONE_SETTINGS);
    EXPECT_EQ(phone->currentLanguage(), LANGUAGE_ENGLISH);
}

TEST_F(PhoneLanguageTest, ReReadEmitsEverySignal)
{
    // The spies are attached after the first read in SetUp, so they count only what the re-read
    // emits.
    QSignalSpy cos(phone, &Phone::sigMenuCosChanged);
    QSignalSpy door(phone, &Phone::sigTolvaDoorChanged);
    QSignalSpy mute(phone, &Phone::sigUpdateRingMuteFlag);
    PhoneCnfg_t rec = Record();
    rec.doorCos = 1;
    rec.keyMap[4] = Phone::kRingMuteFeature;
    writeByDaemon(rec);
    answer(SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(cos.count(), 1);
    ASSERT_EQ(door.count(), 1);
    EXPECT_TRUE(door.at(0).at(0).toBool());
    ASSERT_EQ(mute.count(), 1);
    EXPECT_FALSE(mute.at(0).at(0).toBool());
    model->updateObjectData();
    EXPECT_EQ(cos.count(), 2);
}

TEST_F(PhoneTest, StringTable)
{
    // On the heap because of its size: six languages with 2000 texts of 41 bytes come to about
    // 492,000 bytes.
    std::unique_ptr<LanguageStrCnfg_t> table(new LanguageStrCnfg_t);
    std::memset(table.get(), 0, sizeof(*table));
    std::strcpy(table->str[LANGUAGE_GERMAN][1999], "letzter Text");
    // The longest possible text: 40 characters, with the last of the 41 bytes left 0 by the memset
    // above to end it.
    std::memset(table->str[LANGUAGE_ENGLISH][7], 'x', LANGUAGE_STR_LEN - 1);

    LanguageString strings;
    EXPECT_STREQ(strings.getStringByIndex(0), "EN_DEFAULT");
    ASSERT_EQ(WriteLanguageStrCnfg(table.get()), 1);
    strings.setLanguage(LANGUAGE_GERMAN);
    EXPECT_STREQ(strings.getStringByIndex(1999), "letzter Text");
    // 1999 is the last index. 2000 has to give an empty text, as reading on would leave the German
    // texts.
    EXPECT_STREQ(strings.getStringByIndex(2000), "");
    strings.setLanguage(6);
    // A language out of range falls back to English; the German set before is not kept.
    EXPECT_EQ(strings.language(), LANGUAGE_ENGLISH);
    EXPECT_EQ(std::string(strings.getStringByIndex(7)), std::string(40, 'x'));
    strings.setLanguage(-1);
    EXPECT_EQ(strings.language(), LANGUAGE_ENGLISH);

    // A short file leaves every text empty.
    const std::string path = std::string(CNFG_DIR) + LANGUAGE_STR_CNFG_FILE;
    root.writeFile(path, root.readFile(path).substr(0, sizeof(LanguageStrCnfg_t) - 1));
    strings.setLanguage(LANGUAGE_FRENCH);
    EXPECT_STREQ(strings.getStringByIndex(0), "");
    EXPECT_STREQ(strings.getStringByIndex(7), "");
}

}  // namespace
