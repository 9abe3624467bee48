// Device records: the GUI's files as the daemon loads them, and the
// defaults for missing, short and wrongly versioned files.
#include <cstring>

#include "CnfgTestUtil.h"
#include "config/DeviceCnfgStore.h"

using namespace cfgtest;

namespace {
// Base names shared by the golden images and the files on the phone. The list has to match the
// readers called in ReadDeviceFiles, or a record would be read without its file having been set
// up.
const char *const kDeviceFiles[] = {"debug", "ringer", "display", "volume", "accessories", "autoAnswer"};

// Each reader fills its own global record, so the tests judge the outcome by those globals and the
// log, not by a return value.
void ReadDeviceFiles()
{
    ReadDebugCnfg();
    ReadRingerCnfg();
    ReadDisplayCnfg();
    ReadVolumeCnfg();
    ReadAccessoryCnfg();
    ReadAutoAnswerCnfg();
}
}  // namespace

// The golden images go into the temporary root first and are then read through the normal readers,
// which ties the expected values to the byte layout of the files.
TEST(DeviceCnfg, LoadsTheGuiFiles)
{
    phonetest::TempPhoneRoot root;
    for (const char *name : kDeviceFiles)
        root.writeFile(std::string(kCnfgDir) + name + ".cnfg", Golden(name));
    ReadDeviceFiles();

    EXPECT_EQ(debugCnfg.enableFlag, 1);
    EXPECT_STREQ(debugCnfg.serverIp, "192.168.1.50");
    EXPECT_EQ(debugCnfg.serverPort, 514);
    EXPECT_EQ(debugCnfg.categoryFlags, 0x1FF);

    EXPECT_EQ(ringerCnfg.internalCallTune, 3u);
    EXPECT_EQ(ringerCnfg.cbNotificationCallTune, 8u);
    EXPECT_EQ(ringerCnfg.alertTune, 2u);
    EXPECT_EQ(ringerCnfg.ringerSelection, 1u);
    EXPECT_EQ(ringerCnfg.ringerVol, 2);
    EXPECT_EQ(ringerCnfg.notificationVol, 3);
    EXPECT_EQ(ringerCnfg.ringerMode, 1u);
    EXPECT_EQ(ringerCnfg.ringerDelayTimer, 20);
    EXPECT_EQ(ringerCnfg.acknowledgeTimer, 5);
    EXPECT_EQ(ringerCnfg.playKeyToneFlag, 1);

    EXPECT_EQ(displayCnfg.backLightLev, 4);
    EXPECT_EQ(displayCnfg.backLightOffTimer, 300);
    EXPECT_EQ(displayCnfg.inactivityTimer, 15);

    // The three paths are checked with different values, 1, 4 and 6, so mixing up the paths or the
    // two levels would show.
    EXPECT_EQ(volumeCnfg.path[VOLUME_PATH_HANDSET].txLevel, 1);
    EXPECT_EQ(volumeCnfg.path[VOLUME_PATH_HEADSET].rxVolume, 4);
    EXPECT_EQ(volumeCnfg.path[VOLUME_PATH_SPEAKER].rxVolume, 6);
    EXPECT_EQ(accessoriesCnfg.headsetConnectivity, 1);
    EXPECT_EQ(autoAnswer.autoAnswerEnableFlag, 1);
    EXPECT_EQ(autoAnswer.autoAnswerTimer, 3);
    EXPECT_EQ(autoAnswer.icwtFlag, 0);
    EXPECT_EQ(autoAnswer.ccwtFlag, 1);
}

namespace {
// Ways to make a file unusable. Each one must lead to the same defaults, and only WRONG_VERSION
// keeps the full length.
enum Damage { MISSING, VERSION_ONLY, ONE_SHORT, WRONG_VERSION };

// MISSING writes nothing and relies on the root being new. The other cases start from the golden
// image, whose first byte is the version: VERSION_ONLY keeps just that byte, and ONE_SHORT drops
// the last byte of the record.
void Damaged(const phonetest::TempPhoneRoot &root, const char *name, Damage d)
{
    std::string path = std::string(kCnfgDir) + name + ".cnfg";
    std::string image = Golden(name);
    switch (d) {
    case MISSING: break;
    case VERSION_ONLY: root.writeFile(path, image.substr(0, 1)); break;
    case ONE_SHORT: root.writeFile(path, image.substr(0, image.size() - 1)); break;
    // Picks a version that is sure to differ from the image's own: 2 becomes 1, and anything else
    // becomes 2.
    case WRONG_VERSION: image[0] = static_cast<char>(image[0] == 2 ? 1 : 2); root.writeFile(path, image); break;
    }
}
}  // namespace

TEST(DeviceCnfg, UnusableFilesGiveTheDefaults)
{
    for (Damage d : {MISSING, VERSION_ONLY, ONE_SHORT, WRONG_VERSION}) {
        SCOPED_TRACE(d);
        // A new root for each kind of damage, so no file from the pass before can be loaded by
        // mistake.
        phonetest::TempPhoneRoot root;
        for (const char *name : kDeviceFiles)
            Damaged(root, name, d);
        // The records are filled with values that differ from the defaults, so a reader that
        // leaves its record alone is caught. 0x55 exposes bytes that should become 0, while zeroed
        // display and volume records expose the defaults 3 and 5.
        memset(&debugCnfg, 0x55, sizeof debugCnfg);
        memset(&ringerCnfg, 0x55, sizeof ringerCnfg);
        memset(&displayCnfg, 0, sizeof displayCnfg);
        memset(&volumeCnfg, 0, sizeof volumeCnfg);
        // Starts at 1 because the default is 0.
        accessoriesCnfg.headsetConnectivity = 1;
        memset(&autoAnswer, 0x55, sizeof autoAnswer);
        LogCapture log;
        ReadDeviceFiles();

        DebugCnfg_t zeroDebug{};
        EXPECT_EQ(memcmp(&debugCnfg, &zeroDebug, sizeof zeroDebug), 0);
        // The expected record starts zeroed and gets only the nonzero defaults. Comparing the
        // whole memory also proves that the fields not named here, such as internalCallTune, are
        // reset to 0.
        RingerCnfg_t ringer{};
        ringer.externalCallTune = 1;
        ringer.priorityCallTune = 2;
        ringer.alarmCallTune = 3;
        ringer.emergencyCallTune = 4;
        ringer.cbNotificationCallTune = 5;
        ringer.notificationPlayFlag = 1;
        ringer.ringerVol = 4;
        ringer.notificationVol = 4;
        ringer.ringerDelayTimer = 10;
        EXPECT_EQ(memcmp(&ringerCnfg, &ringer, sizeof ringer), 0);
        EXPECT_EQ(displayCnfg.backLightLev, 3);
        EXPECT_EQ(displayCnfg.backLightOffTimer, 0);
        EXPECT_EQ(displayCnfg.inactivityTimer, 0);
        for (const auto &p : volumeCnfg.path) {
            EXPECT_EQ(p.txLevel, 5);
            EXPECT_EQ(p.rxVolume, 5);
        }
        EXPECT_EQ(accessoriesCnfg.headsetConnectivity, 0);
        EXPECT_EQ(autoAnswer.autoAnswerEnableFlag, 0);
        EXPECT_EQ(autoAnswer.autoAnswerTimer, 1);
        EXPECT_EQ(autoAnswer.icwtFlag, 1);
        EXPECT_EQ(autoAnswer.ccwtFlag, 1);
        // The failure message is expected for each kind of damage, a missing file included.
        EXPECT_TRUE(log.Has("Debug Parameter Cnfg File Read Failed!"));
        EXPECT_TRUE(log.Has("Auto Answer Parameter Cnfg File Read Failed!"));
        // The version messages are looked for only when a full-length file has the wrong version.
        // The debug and ringer readers word them differently, and each text is matched as it
        // stands.
        if (d == WRONG_VERSION) {
            EXPECT_TRUE(log.Has("File /kolven/config/BoundSipPhone/debug.cnfg, version 1"));
            EXPECT_TRUE(log.Has("Filer Version of /kolven/config/BoundSipPhone/ringer.cnfg, version 1"));
        }
    }
}
