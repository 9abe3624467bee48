// The BLF records between the daemon's PBX code and the GUI's key table:
// a PBX notify text becomes the status a key takes, the key table's
// subscribe list becomes the PBX add-list command; and one round trip with
// the python daemon peer on the real queue.
#include "BlfSubscription.h"
#include "Contact.h"
#include "ModelFixture.h"
#include "PbxHookRecorder.h"
#include "PeerHarness.h"

#include "common/UiMsg.h"
#include "pbx/PbxCmd.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class BlfPeerTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
};

// The data of the one Signal IE of a GUI frame (hex).
std::vector<uint8_t> IeData(const std::string &frameHex)
{
    const QByteArray f = QByteArray::fromHex(QByteArray::fromStdString(frameHex));
    const int at = 1 + UI_MSG_OFF_FIRST_IE;
    const int len = quint8(f[at + UI_IE_OFF_LEN]) | quint8(f[at + UI_IE_OFF_LEN + 1]) << 8;
    const QByteArray d = f.mid(at + UI_IE_OFF_DATA, len);
    return std::vector<uint8_t>(d.begin(), d.end());
}

TEST_F(BlfPeerTest, DaemonTextsAndTheKeyTableAgree)
{
    BlfSubscription *blf = model->model<BlfSubscription>();
    ASSERT_NE(blf, nullptr);
    ctl->registerCommMgr();
    ASSERT_TRUE(blf->isBlfSubscriptionForExtension(0, 0, "201"));
    ASSERT_TRUE(blf->isBlfSubscriptionForTrunk(1, "5", 4, "2"));
    received();
    blf->sendBlfSubscriptionPowerOn();
    const std::vector<std::string> frames = received();
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<uint8_t> list = IeData(frames[0]);
    ASSERT_EQ(list.size(), sizeof(BlfSubInfo_t));

    InstallRecorder();
    SendAddBlfListInfo(reinterpret_cast<const BlfSubInfo_t *>(list.data()));
    ASSERT_EQ(rec.infos.size(), 1u);
    EXPECT_EQ(rec.infos[0].second, "105\n067<201><BRI5CH02>");

    // Ringing at 201 (incoming, early), then the trunk connected.
    unsigned char filled = 0;
    std::string text = "105\n069<201><305><Bob><0><1><0><BRI5CH02><777><><1><2><0>\n";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    ProcRcvdCmdMsg(buf.data(), &filled, 0);
    ASSERT_EQ(rec.ui.size(), 2u);
    QSignalSpy infos(blf, &BlfSubscription::sigUpdateBlfInfo);
    for (const UiSent &u : rec.ui) {
        EXPECT_EQ(u.ie, IE_SIGNAL_TYPE_BLF_STATUS);
        ctl->updateSignalData(u.ie, u.subIe, u.data.data(), quint16(u.data.size()));
    }
    ASSERT_EQ(infos.count(), 2);
    EXPECT_EQ(infos.at(0).at(1).toInt(), 0);
    EXPECT_EQ(infos.at(1).at(1).toInt(), 1);
    EXPECT_EQ(infos.at(1).at(2).toInt(), BLF_TYPE_TRUNK);
    EXPECT_EQ(blf->status(0).status, GetBlfStatus(0, 1, 0));
    EXPECT_EQ(blf->getCalledPartyNumber("201"), "305");
    EXPECT_EQ(blf->status(1).status, GetBlfStatus(1, 2, 0));
}

// A PBX presence notify for two buddies, through the daemon's parser, its IE
// 15 records and the GUI's dispatch, lands in the buddies' presence table;
// a number that is not a buddy is left out.
TEST_F(BlfPeerTest, PresenceNotifyReachesTheBuddyTable)
{
    Contact *contact = model->model<Contact>();
    ASSERT_NE(contact, nullptr);
    ctl->registerCommMgr();
    ASSERT_TRUE(contact->addBudyList(4, "204"));
    ASSERT_TRUE(contact->addBudyList(9, "123456"));
    InstallRecorder();
    unsigned char filled = 0;
    std::string text = "105\n062<204><1><><3><In a meeting><123456><1><Lunch><28><><999><1><><1><>\n";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    ProcRcvdCmdMsg(buf.data(), &filled, 0);
    ASSERT_EQ(rec.ui.size(), 3u);
    for (const UiSent &u : rec.ui) {
        EXPECT_EQ(u.ie, IE_SIGNAL_PRESENCE_STATUS);
        EXPECT_EQ(u.data.size(), sizeof(PresenceStatusInfo_t));
        ctl->updateSignalData(u.ie, u.subIe, u.data.data(), quint16(u.data.size()));
    }
    const PresenceStatusInfo_t meeting = contact->getPresenceInfo("204");
    EXPECT_EQ(meeting.status, GetPresenceStatus(1, 3));
    EXPECT_STREQ(meeting.presenceMsg, "In a meeting");
    const PresenceStatusInfo_t lunch = contact->getPresenceInfo("123456");
    EXPECT_EQ(lunch.status, GetPresenceStatus(1, 28));
    EXPECT_STREQ(lunch.presenceMsg, "Lunch");
    EXPECT_EQ(contact->getPresenceInfo("999").number[0], '\0');
}

using BlfQueuePeerTest = ModelTest;

TEST_F(BlfQueuePeerTest, SubscribeAndStatusOverTheQueue)
{
    PeerHarness h;
    BlfSubscription *blf = h.get<BlfSubscription>("BlfSubscription");
    ASSERT_NE(blf, nullptr);
    BlfStatusInfo_t status;
    std::memset(&status, 0, sizeof status);
    std::strcpy(status.number, "201");
    std::strcpy(status.calledpartyNumber, "305");
    status.status = 2;
    const std::string hex = QByteArray(reinterpret_cast<const char *>(&status), sizeof status).toHex().toStdString();
    h.start({"recv 10", QString::fromStdString("send 8 19 255 " + hex)});
    QSignalSpy infos(blf, &BlfSubscription::sigUpdateBlfInfo);
    ASSERT_TRUE(blf->isBlfSubscriptionForExtension(0, 0, "201"));
    infos.clear();
    ASSERT_TRUE(h.pollUntil([&] { return infos.count() > 0; }));
    EXPECT_EQ(infos.at(0).at(1).toInt(), 0);
    EXPECT_EQ(blf->status(0).status, 2u);
    EXPECT_EQ(blf->getCalledPartyNumber("201"), "305");
    const QByteArray out = h.finish();
    BlfSubInfo_t list;
    std::memset(&list, 0, sizeof list);
    list.count = 1;
    std::strcpy(list.number[0], "201");
    const QByteArray want = QByteArray(reinterpret_cast<const char *>(&list), sizeof list).toHex();
    EXPECT_TRUE(out.contains("\"ie\": 17, \"sub\": 25, \"len\": 460, \"data\": \"" + want + "\"")) << out.toStdString();
}

}  // namespace
