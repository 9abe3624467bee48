// The GUI's files on a full disk: a small tmpfs over the configuration
// folder in a mount namespace of the test's own. A ringer save that cannot
// be stored is a local error and changes nothing; a contact the PBX
// accepted leaves the previous part-1 file whole and a log line. With room
// again the same saves go through.
#include "Contact.h"
#include "DeskModels.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "RingerControl.h"

#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"
#include "phonetest/SmallDisk.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class DiskFullTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
};

TEST_F(DiskFullTest, RingerAndContactSavesOnAFullDisk)
{
    if (!phonetest::InMountNamespace()) {
        phonetest::RunTestInMountNamespace();
        return;
    }
    phonetest::SmallDisk config(root.path(CNFG_DIR));
    ASSERT_TRUE(config.Mounted()) << config.Error();
    const std::string part1 = std::string(CNFG_DIR) + GLOBAL_CONTACT1_CNFG_FILE;
    GlobalContactCnfg_t first{};
    std::strcpy(first.name, "Ann");
    std::strcpy(first.number, "5000");
    first.index = 100;
    std::string table(sizeof(first) * GLOBAL_CONTACT1_CNFG_MAX, '\0');
    std::memcpy(&table[0], &first, sizeof(first));
    root.writeFile(part1, table);

    RingerControl *ringer = model->model<RingerControl>();
    Contact *contact = model->model<Contact>();
    ASSERT_TRUE(ringer && contact);
    ctl->registerCommMgr();
    ASSERT_TRUE(ctl->commMgr()->isVoipApplReady());
    ASSERT_TRUE(ringer->submitRingerData(1, 4, 1, 0, 10, 0, false));
    received();
    const std::string ringerFile = std::string(CNFG_DIR) + RINGER_CNFG_FILE;
    const std::string ringerBefore = root.readFile(ringerFile);
    ASSERT_FALSE(ringerBefore.empty());
    QSignalSpy localError(ringer, &BaseConfig::sigLocalErrorReceived);
    const auto addContact = [&] {
        std::strcpy(contact->requestEntry().name, "Newcomer");
        std::strcpy(contact->requestEntry().number, "777");
        contact->storeAddedGlobalContact(150);
    };

    ASSERT_TRUE(config.Fill());
    LogCapture log;
    EXPECT_FALSE(ringer->submitRingerData(1, 8, 1, 0, 10, 0, false));
    EXPECT_EQ(localError.count(), 1);
    EXPECT_TRUE(received().empty()) << "nothing applied";
    EXPECT_EQ(int(ringer->ringerVol()), 4);
    EXPECT_EQ(root.readFile(ringerFile), ringerBefore);
    addContact();
    EXPECT_EQ(root.readFile(part1), table);
    EXPECT_TRUE(Logged(log, "Contact accepted by the PBX but not stored: globalContact1.cnfg keeps its previous "
                            "entries"));

    config.Free();
    EXPECT_TRUE(ringer->submitRingerData(1, 8, 1, 0, 10, 0, false));
    EXPECT_EQ(localError.count(), 1);
    EXPECT_EQ(received().size(), 1u);
    EXPECT_EQ(int(ringer->ringerVol()), 8);
    EXPECT_NE(root.readFile(ringerFile), ringerBefore);
    addContact();
    const std::string stored = root.readFile(part1);
    ASSERT_EQ(stored.size(), table.size());
    GlobalContactCnfg_t added;
    std::memcpy(&added, stored.data() + sizeof(added), sizeof(added));
    EXPECT_STREQ(added.name, "Newcomer");
    EXPECT_EQ(added.index, 150);
}

}  // namespace
