// The buddy list as the daemon's PBX command code sees it: the 701-byte
// number lists the model sends and the buddyList.cnfg it writes, read by
// the daemon's own buddy-list senders.
#include "Contact.h"
#include "ModelFixture.h"
#include "PbxHookRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BuddyDaemonTest = ModelTest;

TEST_F(BuddyDaemonTest, NumberListsAndFileReachThePbxCommands)
{
    InstallRecorder();
    Contact contact;
    // The daemon's handling of Signal IE 13, as its GUI bridge calls it.
    QObject::connect(&contact, &BaseConfig::sigSubmitSignalData,
                     [](IeSignal_e ie, subIeSignal_e sub, void *data, quint16 size, quint8 *sent) {
                         ASSERT_EQ(int(ie), 13);
                         if (sub == 21 || sub == 22) {
                             ASSERT_EQ(size, 701);
                         }
                         if (sub == 21)
                             SendAddBuddyListInfo(static_cast<const uint8_t *>(data));
                         else if (sub == 22)
                             SendRemoveBuddyListInfo(static_cast<const uint8_t *>(data));
                         else if (sub == 23)
                             SendAllBuddyListInfo();
                         *sent = 1;
                     });
    ASSERT_TRUE(contact.addBudyList(4, "204"));
    ASSERT_TRUE(contact.addBudyList(9, "123456"));
    ASSERT_TRUE(contact.addBudyList(7, "207"));
    ASSERT_TRUE(contact.removeBudyList(9, "123456"));
    contact.sendAllPresenceData();
    std::vector<std::string> tails;
    for (const auto &info : rec.infos)
        tails.push_back(info.second.substr(info.second.find('<')));
    EXPECT_EQ(tails, (std::vector<std::string>{"<204>", "<123456>", "<207>", "<123456>", "<204><207>"}));
}

}  // namespace
