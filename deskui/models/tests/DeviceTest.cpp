// Device models: what each operation puts on the real queue, the GUI files
// they keep (corrupted files end in the defaults; phonecore's start-up
// readers take what they write) and the theme.
#include "Accessories.h"
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "DisplayControl.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "NetworkSettings.h"
#include "RingerControl.h"
#include "Theme.h"
#include "VolumeControl.h"

#include "common/CnfgFiles.h"
#include "phonetest/FileSizeLimit.h"
#include "config/DeviceCnfgStore.h"

#include <QByteArray>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Used for comparisons, so that a mismatch in binary files prints as readable digits.
std::string Hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// The result carries its own length, so zero bytes in the middle of a record are kept and do not
// end the string.
std::string Unhex(const char *hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// One queued frame holding one message with one IE (type 0 Config, 8 Signal).
std::string Frame(int type, int ie, int sub, const std::string &dataHex)
{
    const int len = int(dataHex.size() / 2);
    char head[32];
    // The first length counts everything after the first byte: nine more header bytes and the
    // data. Config(43, "080500050005") has six data bytes, so 15 is written as 0f00, and the frame
    // is 01 00 0f00 00 01 2b 0a 0600 followed by the data. Both lengths are 16-bit with the low
    // byte first.
    std::snprintf(head, sizeof(head), "01%02x%02x%02x%02x01%02x%02x%02x%02x", type, (9 + len) & 0xff,
                  (9 + len) >> 8, 0, ie, sub, len & 0xff, len >> 8);
    return head + dataHex;
}

// Each config record expected here uses sub number 10, so the element number alone tells the
// records apart.
std::string Config(int ie, const std::string &dataHex) { return Frame(0, ie, 10, dataHex); }
std::string Signal(int ie, int sub, const std::string &dataHex) { return Frame(8, ie, sub, dataHex); }

// Runs the real device models on the application model and its queue. A test fetches the models by
// name, calls them, and compares what received() returns with frames built by the helpers above.
// Until registerCommMgr() is called the link is down and the models' sends are refused.
class DeviceQueueTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
    template <class M>
    M *get(const char *name)
    {
        // qobject_cast gives null for a missing object and for one of another type. The check
        // records a failure without stopping, so the caller must still assert the pointer before
        // using it.
        M *m = qobject_cast<M *>(model->object(name));
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
};

TEST_F(DeviceQueueTest, OutboundIesOnTheQueue)
{
    VolumeControl *volume = get<VolumeControl>("VolumeControl");
    RingerControl *ringer = get<RingerControl>("RingerControl");
    DisplayControl *display = get<DisplayControl>("DisplayControl");
    Accessories *accessories = get<Accessories>("Accessories");
    NetworkSettings *network = get<NetworkSettings>("NetworkSettings");
    ASSERT_TRUE(volume && ringer && display && accessories && network);

    // One call with its expected return value and the exact frames it queues, in order. An empty
    // list means that nothing at all may be sent, which matters as much for accepted calls as for
    // refused ones.
    struct Row {
        const char *call;
        std::function<bool()> run;
        bool result;
        std::vector<std::string> frames;
    };
    // Alert tune 1 from the refused submit below: the record keeps it.
    const std::string ringerRecord = "00000000" "01000000" "02000000" "03000000" "04000000" "05000000"
                                     "01000000" "01000000" "00000000";
    // Link down first: every model's send is refused and nothing queued.
    const Row down[] = {
        {"volume submit, link down", [&] { return volume->submitViewData(2, 2, 2); }, false, {}},
        {"ringer submit, link down", [&] { return ringer->submitNotificationData(1, true); }, false, {}},
        {"display submit, link down", [&] { return display->submitViewData(3, 0, 3); }, false, {}},
        {"accessories submit, link down", [&] { return accessories->submitViewData(false); }, false, {}},
        {"network save, link down", [&] { return network->submitViewData(1); }, false, {}},
    };
    // These refused submits still change the models' records. The alert tune 1 set here turns up
    // in the first ringer frame after the link is up.
    for (const Row &r : down) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(r.run(), r.result);
        EXPECT_EQ(received(), r.frames);
    }
    // From here on the link is up, so a false result in the rows below comes from the values and
    // no longer from the connection.
    ctl->registerCommMgr();
    ASSERT_TRUE(ctl->commMgr()->isVoipApplReady());

    // The rows build on each other and cannot be reordered: each ringer frame carries the complete
    // record, including what earlier rows set. Volumes are entered from 1 and sent one lower, so 9
    // 1 1 becomes 08 00 00 between the fixed 05 bytes, and 0 and 10 are refused. In the ringer
    // record, volumes 8 and 1 become 0700 and the delay of 99 becomes 63. Wider numbers go low
    // byte first.
    const Row rows[] = {
        {"volume 9 1 1", [&] { return volume->submitViewData(9, 1, 1); }, true, {Config(43, "080500050005")}},
        {"volume 10 1 1", [&] { return volume->submitViewData(10, 1, 1); }, false, {}},
        {"volume 0 1 1", [&] { return volume->submitViewData(0, 1, 1); }, false, {}},
        {"volumeChanged 7 2", [&] { return volume->volumeChanged(7, 2); }, true, {Signal(0, 5, "02")}},
        {"volume cancel", [&] { volume->cancelButtonClicked(); return true; }, true, {Config(43, "080500050005")}},
        {"volume ringer step", [&] { volume->ringerVolChanged(6); return true; }, true, {Signal(0, 7, "06")}},
        {"ringer submit", [&] { return ringer->submitRingerData(1, 8, 1, 2, 99, 5, false); }, true,
         {Config(42, ringerRecord.substr(0, 48) + "01000000" "01000000" "01000000" "0700" "0000" "02000000"
                                                   "63050000")}},
        {"ringer volume 9", [&] { return ringer->submitRingerData(1, 9, 1, 2, 99, 5, false); }, false, {}},
        {"ringer delay 100", [&] { return ringer->submitRingerData(1, 8, 1, 2, 100, 5, false); }, false, {}},
        {"ringer tunes, emergency 11", [&] { return ringer->submitRingTuneData(1, 1, 1, 1, 11, 1); }, false, {}},
        {"ringer tunes", [&] { return ringer->submitRingTuneData(10, 9, 8, 7, 6, 5); }, true,
         {Config(42, "0a000000" "09000000" "08000000" "07000000" "06000000" "05000000" "01000000" "01000000"
                     "01000000" "0700" "0000" "02000000" "63050000")}},
        {"ringer alert 5", [&] { return ringer->submitNotificationData(5, true); }, false, {}},
        {"ringer notification off", [&] { return ringer->submitNotificationData(3, false); }, true,
         {Config(42, "0a000000" "09000000" "08000000" "07000000" "06000000" "05000000" "03000000" "00000000"
                     "01000000" "0700" "0000" "02000000" "63050000")}},
        {"alert tune, notifications off", [&] { ringer->procAlertTune(); return true; }, true, {}},
        {"ringer notification on", [&] { return ringer->submitNotificationData(3, true); }, true,
         {Config(42, "0a000000" "09000000" "08000000" "07000000" "06000000" "05000000" "03000000" "01000000"
                     "01000000" "0700" "0000" "02000000" "63050000")}},
        {"alert tune, notifications on", [&] { ringer->procAlertTune(); return true; }, true,
         {Signal(10, 31, "03000000")}},
        {"ring tune preview 7", [&] { ringer->ringerTuneChanged(7); return true; }, true, {Signal(1, 6, "07000000")}},
        {"ringer volume preview 5", [&] { ringer->ringerVolChanged(5); return true; }, true, {Signal(1, 7, "04")}},
        {"alert tune preview 2", [&] { ringer->notificationTuneChanged(2); return true; }, true,
         {Signal(1, 9, "02000000")}},
        {"notification volume preview 8", [&] { ringer->notificationVolChanged(8); return true; }, true,
         {Signal(1, 10, "07")}},
        {"ringer cancel", [&] { ringer->cancelButtonClicked(); return true; }, true,
         {Config(42, "0a000000" "09000000" "08000000" "07000000" "06000000" "05000000" "03000000" "01000000"
                     "01000000" "0700" "0000" "02000000" "63050000")}},
        {"dial tone on", [&] { ringer->sendDialTone(true); return true; }, true, {Signal(16, 31, "01")}},
        {"dial tone off", [&] { ringer->sendDialTone(false); return true; }, true, {Signal(16, 31, "00")}},
        {"key tones off: true, false", [&] {
             // The last ringer submit left key tones off, so switching the tone on is sent as 0,
             // the same as switching it off.
             ringer->digitKeyToneFlagChanged(true);
             ringer->digitKeyToneFlagChanged(false);
             return true;
         }, true, {Signal(7, 12, "00000000"), Signal(7, 12, "00000000")}},
        {"key tones allowed", [&] { return ringer->submitRingerData(1, 8, 1, 2, 99, 5, true); }, true,
         {Config(42, "0a000000" "09000000" "08000000" "07000000" "06000000" "05000000" "03000000" "01000000"
                     "01000000" "0700" "0000" "02000000" "63050100")}},
        {"key tones on: true, true, false", [&] {
             // Key tones are allowed by now, so on is sent as 1. The second true repeats the
             // current state and queues nothing, which leaves two frames for three calls.
             ringer->digitKeyToneFlagChanged(true);
             ringer->digitKeyToneFlagChanged(true);
             ringer->digitKeyToneFlagChanged(false);
             return true;
         }, true, {Signal(7, 12, "01000000"), Signal(7, 12, "00000000")}},
        {"display 4 999 3", [&] { return display->submitViewData(4, 999, 3); }, true,
         {Signal(2, 11, "04"), Config(40, "0400e7030300")}},
        {"display 5 10 3", [&] { return display->submitViewData(5, 10, 3); }, false, {}},
        {"display 3 1000 3", [&] { return display->submitViewData(3, 1000, 3); }, false, {}},
        {"display 3 10 0", [&] { return display->submitViewData(3, 10, 0); }, true,
         {Signal(2, 11, "03"), Config(40, "03000a000000")}},
        {"display preview 9", [&] { display->backLightLevelChanged(9); return true; }, true, {Signal(2, 11, "09")}},
        {"display cancel", [&] { return display->cancelButtonClicked(); }, true, {Config(40, "03000a000000")}},
        {"inactivity reload", [&] { return display->reloadInactiveTimer(); }, true, {Signal(20, 29, "")}},
        {"headset on", [&] { return accessories->submitViewData(true); }, true, {Config(41, "01")}},
        {"headset off", [&] { return accessories->submitViewData(false); }, true, {Config(41, "00")}},
        {"network server address of 41 characters",
         [&] { return network->submitHttpServerSettings(QString(41, QLatin1Char('a')), 8080, "b", 81); }, false, {}},
    };
    // Frames are collected after every call, so each row sees only its own. In the display rows
    // 999 is 0x03e7 and appears as e703, and a limit of 1000 is already refused.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(r.run(), r.result);
        EXPECT_EQ(received(), r.frames);
    }
    // The refused group staged nothing; 40 characters fit.
    EXPECT_EQ(network->httpServerPort(), 80u);
    // Only the first address was too long, by one character, but the other address and both ports
    // of that call were dropped with it.
    EXPECT_EQ(network->httpSecServerAddr(), "");
    EXPECT_TRUE(network->submitHttpServerSettings(QString(40, QLatin1Char('a')), 8080, "b", 81));
    EXPECT_EQ(network->httpServerAddr(), QString(40, QLatin1Char('a')));
}

// A save whose file cannot be written (full disk) changes nothing: the
// file keeps its previous bytes, the model its record, nothing reaches the
// daemon and the local error is signalled. With room again it goes through.
TEST_F(DeviceQueueTest, SavesThatCannotBeStoredAreLocalErrors)
{
    VolumeControl *volume = get<VolumeControl>("VolumeControl");
    RingerControl *ringer = get<RingerControl>("RingerControl");
    DisplayControl *display = get<DisplayControl>("DisplayControl");
    Accessories *accessories = get<Accessories>("Accessories");
    ASSERT_TRUE(volume && ringer && display && accessories);
    // With the link up, a failed save in this test can only come from the file that could not be
    // written.
    ctl->registerCommMgr();
    ASSERT_TRUE(ctl->commMgr()->isVoipApplReady());
    // One save that is tried twice with the same arguments, first on a full disk and then with
    // room. The new value must differ from the model's starting value, or the checks for a change
    // after the second try would fail.
    struct Row {
        const char *call;
        BaseConfig *model;
        const char *file;
        std::function<bool()> save;
        std::function<int()> value;                // what the model reports afterwards
        // Usually empty, as the record is sent only after it has been stored. The display shows
        // its new level at once, so its refused save sends level 4 and then level 3 again to
        // restore the backlight.
        std::vector<std::string> whenFull;         // frames of the refused save
        std::vector<std::string> whenStored;
    };
    const Row rows[] = {
        {"ringer volume 8", ringer, RINGER_CNFG_FILE, [&] { return ringer->submitRingerData(1, 8, 1, 2, 99, 5, false); },
         [&] { return int(ringer->ringerVol()); }, {},
         {Config(42, "00000000" "01000000" "02000000" "03000000" "04000000" "05000000" "00000000" "01000000"
                     "01000000" "0700" "0000" "02000000" "63050000")}},
        {"volume 9 1 1", volume, VOLUME_CNFG_FILE, [&] { return volume->submitViewData(9, 1, 1); },
         [&] { return int(volume->volumeValue(0)); }, {}, {Config(43, "080500050005")}},
        {"display 4 999 3", display, DISPLAY_CNFG_FILE, [&] { return display->submitViewData(4, 999, 3); },
         [&] { return int(display->backLightLev()); }, {Signal(2, 11, "04"), Signal(2, 11, "03")},
         {Signal(2, 11, "04"), Config(40, "0400e7030300")}},
        {"headset on", accessories, ACCESSORIES_CNFG_FILE, [&] { return accessories->submitViewData(true); },
         [&] { return int(accessories->headsetConnectivity()); }, {}, {Config(41, "01")}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.call);
        const std::string path = std::string(CNFG_DIR) + r.file;
        // The models have already written their default files when they were made, so there are
        // previous bytes to compare with.
        const std::string before = root.readFile(path);
        ASSERT_FALSE(before.empty());
        const int valueBefore = r.value();
        QSignalSpy localError(r.model, &BaseConfig::sigLocalErrorReceived);
        {
            // The limit covers the first save alone and is gone before the file is read back and
            // the save is repeated.
            phonetest::FileSizeLimit full(0);
            EXPECT_FALSE(r.save());
        }
        EXPECT_EQ(localError.count(), 1);
        EXPECT_EQ(root.readFile(path), before);
        EXPECT_EQ(r.value(), valueBefore);
        EXPECT_EQ(received(), r.whenFull);

        EXPECT_TRUE(r.save());
        // The count is still 1 from the first try, so the save that succeeded must not signal an
        // error.
        EXPECT_EQ(localError.count(), 1);
        EXPECT_NE(root.readFile(path), before);
        // Together with the file check above, this shows that the model's record and its file
        // change in the same save, never one without the other.
        EXPECT_NE(r.value(), valueBefore);
        EXPECT_EQ(received(), r.whenStored);
    }
}

// Each GUI file, as found at start-up; every case ends in the defaults.
TEST_F(ModelTest, CorruptedFilesAreReplacedByTheDefaults)
{
    const std::string ringerDefault = Unhex("02" "00000000" "01000000" "02000000" "03000000" "04000000" "05000000"
                                            "00000000" "01000000" "00000000" "03030000" "00000000" "0a000000");
    // A valid file of 49 bytes: the version byte and 48 bytes of record. The cases below each
    // spoil one thing in it, so a refusal can have only that cause.
    const std::string ringerGood = ringerDefault;
    // Byte offsets (after the version byte) and the first refused value.
    struct Field {
        const char *name;
        // Used as a position in the whole file. The version byte is at 0, so the first tune is at
        // 1 and the next one at 5.
        size_t offset;
        // The smallest number that must be refused. Volumes are stored one lower than they are
        // shown, so the valid range is 0 to 7, and 8 stands for a shown volume of 9.
        unsigned value;
        int width;
    };
    const Field ringerFields[] = {
        {"internal tune 11", 1, 11, 4},   {"external tune 11", 5, 11, 4},  {"priority tune 11", 9, 11, 4},
        {"alarm tune 11", 13, 11, 4},     {"emergency tune 11", 17, 11, 4}, {"call back tune 11", 21, 11, 4},
        {"alert tune 5", 25, 5, 4},       {"selection 3", 33, 3, 4},       {"ringer volume 8", 37, 8, 1},
        {"notification volume 8", 38, 8, 1}, {"mode 4", 41, 4, 4},         {"delay 100", 45, 100, 1},
        {"acknowledge 100", 46, 100, 1},  {"negative tune", 1, 0xffffffffu, 4},
    };
    struct Case {
        std::string name;
        const char *file;
        bool present;
        std::string bytes;
        std::string defaults;
        // Makes a model and destroys it again. The constructor reads the file and repairs it, so
        // no other call is needed.
        std::function<void()> build;
    };
    const std::string volumeDefault = Unhex("01040504050405");
    const std::string displayDefault = Unhex("02030000000300");
    const std::function<void()> volume = [] { VolumeControl m; };
    const std::function<void()> ringer = [] { RingerControl m; };
    const std::function<void()> display = [] { DisplayControl m; };
    const std::function<void()> accessories = [] { Accessories m; };
    std::vector<Case> cases = {
        {"volume missing", VOLUME_CNFG_FILE, false, "", volumeDefault, volume},
        {"volume version 2", VOLUME_CNFG_FILE, true, Unhex("02040504050405"), volumeDefault, volume},
        {"volume short", VOLUME_CNFG_FILE, true, Unhex("010405040504"), volumeDefault, volume},
        {"ringer missing", RINGER_CNFG_FILE, false, "", ringerDefault, ringer},
        {"ringer version 1", RINGER_CNFG_FILE, true, "\x01" + ringerGood.substr(1), ringerDefault, ringer},
        {"ringer short", RINGER_CNFG_FILE, true, ringerGood.substr(0, 48), ringerDefault, ringer},
        {"display missing", DISPLAY_CNFG_FILE, false, "", displayDefault, display},
        {"display version 1", DISPLAY_CNFG_FILE, true, Unhex("01030000000300"), displayDefault, display},
        {"display short", DISPLAY_CNFG_FILE, true, Unhex("020300000003"), displayDefault, display},
        {"accessories missing", ACCESSORIES_CNFG_FILE, false, "", Unhex("0100"), accessories},
        {"accessories version 2", ACCESSORIES_CNFG_FILE, true, Unhex("0201"), Unhex("0100"), accessories},
        {"accessories short", ACCESSORIES_CNFG_FILE, true, Unhex("01"), Unhex("0100"), accessories},
        {"accessories 2", ACCESSORIES_CNFG_FILE, true, Unhex("0102"), Unhex("0100"), accessories},
    };
    // Each of the six levels is set to 9 on its own, one above the highest valid level, so a range
    // check that skipped any of them would show. The 1 added to i steps over the version byte.
    for (int i = 0; i < 6; ++i) {
        std::string bytes = volumeDefault;
        bytes[size_t(1 + i)] = 9;
        cases.push_back({"volume byte " + std::to_string(i) + " is 9", VOLUME_CNFG_FILE, true, bytes, volumeDefault,
                         volume});
    }
    // The value is written with its low byte first over the width of the field, so 11 in a tune
    // becomes 0b 00 00 00. For the negative tune all four bytes become ff.
    for (const Field &f : ringerFields) {
        std::string bytes = ringerGood;
        for (int b = 0; b < f.width; ++b)
            bytes[f.offset + size_t(b)] = char((f.value >> (8 * b)) & 0xff);
        cases.push_back({std::string("ringer ") + f.name, RINGER_CNFG_FILE, true, bytes, ringerDefault, ringer});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets an empty root that lives until the file has been compared, so no file
        // from an earlier case can be read by mistake.
        phonetest::TempPhoneRoot fresh;
        const std::string path = std::string(CNFG_DIR) + c.file;
        if (c.present)
            fresh.writeFile(path, c.bytes);
        c.build();
        EXPECT_EQ(Hex(fresh.readFile(path)), Hex(c.defaults));
    }

    // Good files are taken; the display's values are not range-checked.
    root.writeFile(std::string(CNFG_DIR) + DISPLAY_CNFG_FILE, Unhex("0207" "00" "e803" "0000"));
    root.writeFile(std::string(CNFG_DIR) + ACCESSORIES_CNFG_FILE, Unhex("0101"));
    // Levels 8 and 0 are the two ends of the stored range, and this file must be accepted as it
    // is.
    root.writeFile(std::string(CNFG_DIR) + VOLUME_CNFG_FILE, Unhex("01080008000800"));
    DisplayControl display7;
    EXPECT_EQ(display7.backLightLev(), 7);
    // e803 is 1000 with the low byte first. submitViewData refuses this value, as it does a level
    // above 4, but a file may hold both.
    EXPECT_EQ(display7.backLightOffTimer(), 1000);
    EXPECT_EQ(display7.getInactiveTimer(), 0);
    EXPECT_TRUE(Accessories().headsetConnectivity());
    VolumeControl loud;
    // A stored level is reported one higher, so 8 reads as 9 and a stored 0 would read as 1. The 0
    // returned for the arguments 1 and 6 is therefore not a level from the file.
    EXPECT_EQ(loud.volumeValue(0), 9);
    EXPECT_EQ(loud.volumeValue(1), 0);
    EXPECT_EQ(loud.volumeValue(6), 0);
    // Starts from the default record: the stored volumes 03 are reported as 4, and the delay byte
    // 0a as 10.
    RingerControl defaults;
    EXPECT_EQ(defaults.ringerVol(), 4);
    EXPECT_EQ(defaults.notificationVol(), 4);
    EXPECT_EQ(defaults.ringerDelayTimer(), 10);
    EXPECT_TRUE(defaults.notificationPlayFlag());
    EXPECT_FALSE(defaults.getPlayKeyTone());
}

// phonecore's start-up readers take every file the models write.
TEST_F(ModelTest, DaemonReadsTheFilesTheModelsWrite)
{
    VolumeControl volume;
    RingerControl ringer;
    DisplayControl display;
    Accessories accessories;
    // Link down: the records and files keep the new values.
    EXPECT_FALSE(volume.submitViewData(3, 6, 8));
    // Each submit returns false because nothing could be sent, not because the values were
    // refused. They are stored all the same.
    EXPECT_FALSE(ringer.submitRingerData(1, 2, 3, 1, 20, 30, true));
    EXPECT_FALSE(ringer.submitRingTuneData(9, 8, 7, 6, 5, 4));
    EXPECT_FALSE(display.submitViewData(2, 120, 15));
    EXPECT_FALSE(accessories.submitViewData(true));
    // Level 6 on path 2, the headset, as the daemon would report it. It arrives after the submit
    // and replaces the headset level set there.
    VolumeStatus_t report = {6, {0, 0, 0}, 2};
    volume.notifyVolumeChange(&report);

    // The daemon's records are filled with a pattern that none of the models has written, so a
    // reader that left a field untouched would fail the comparisons.
    std::memset(&volumeCnfg, 0xee, sizeof(volumeCnfg));
    std::memset(&ringerCnfg, 0xee, sizeof(ringerCnfg));
    std::memset(&displayCnfg, 0xee, sizeof(displayCnfg));
    // Cleared, because the value expected from the file is 1.
    accessoriesCnfg.headsetConnectivity = 0;
    ReadVolumeCnfg();
    ReadRingerCnfg();
    ReadDisplayCnfg();
    ReadAccessoryCnfg();
    EXPECT_EQ(std::memcmp(&volumeCnfg, &volume.cnfg(), sizeof(volumeCnfg)), 0);
    EXPECT_EQ(volumeCnfg.path[VOLUME_PATH_HEADSET].rxVolume, 6);
    // The whole record is compared, so every field must lie at the same place for the writer and
    // the reader.
    EXPECT_EQ(std::memcmp(&ringerCnfg, &ringer.cnfg(), sizeof(ringerCnfg)), 0);
    EXPECT_EQ(ringerCnfg.internalCallTune, 9u);
    // This flag comes from the first ringer submit and the tune above from the second, so changing
    // one group of settings keeps the other.
    EXPECT_EQ(ringerCnfg.playKeyToneFlag, 1);
    EXPECT_EQ(displayCnfg.backLightLev, 2);
    EXPECT_EQ(displayCnfg.backLightOffTimer, 120);
    EXPECT_EQ(displayCnfg.inactivityTimer, 15);
    EXPECT_EQ(accessoriesCnfg.headsetConnectivity, 1);
}

TEST_F(ModelTest, ThemeFileAndChanges)
{
    const std::string file = std::string(CNFG_DIR) + THEME_CNFG_FILE;
    // The file is a version byte and the theme as four bytes, low byte first. Theme 5 and -1 lie
    // outside the known range, version 2 is not accepted, and the last file has only three bytes.
    const struct {
        const char *name;
        const char *bytes;
    } refused[] = {
        {"theme 5", "0105000000"}, {"theme -1", "01ffffffff"}, {"version 2", "0201000000"}, {"short", "010100"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        phonetest::TempPhoneRoot fresh;
        fresh.writeFile(file, Unhex(c.bytes));
        Theme theme;
        EXPECT_EQ(theme.getTheme(), 0);
        // A refused file is replaced on disk at once, so the next start finds a valid one.
        EXPECT_EQ(Hex(fresh.readFile(file)), "0100000000");
    }
    Theme theme;
    EXPECT_EQ(Hex(root.readFile(file)), "0100000000");
    EXPECT_EQ(theme.objectName(), "Theme");
    // Connected after construction, so the count covers the calls to setTheme and not the loading
    // of the file.
    QSignalSpy changed(&theme, &Theme::themeChanged);
    theme.setTheme(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Hex(root.readFile(file)), "0101000000");
    {
        LogCapture log;
        // Setting the theme that is already active emits no signal, but it does leave a log line.
        // The capture begins after the first change, so that line must come from this call.
        theme.setTheme(1);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(log.texts().empty());
    }
    // Theme 2 is refused: there is no signal, and the current theme stays 1.
    theme.setTheme(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(theme.property("currentTheme").toInt(), 1);
    EXPECT_EQ(Theme().getTheme(), 1);  // read back from the file
}

}  // namespace
