// The directory model and the call logs on the application model with the
// python daemon peer on the real queue: the daemon's start-up notice
// reloads the directory 3 s later on the stepped clock, and each logged
// call reaches its own file.
#include "CallLogs.h"
#include "Contact.h"
#include "ModelFixture.h"
#include "PeerHarness.h"

#include "common/CnfgFiles.h"
#include "config/ContactCnfgStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ContactPeerTest = ModelTest;

TEST_F(ContactPeerTest, StartUpReadAndLoggedCalls)
{
    std::vector<StationContactCnfg_t> st(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
    std::strcpy(st[0].name, "Ann");
    std::strcpy(st[0].number, "201");
    std::strcpy(st[4].name, "Eve");
    std::strcpy(st[4].number, "205");
    ASSERT_EQ(WriteStationContactCnfg(st.data(), 0), 1);
    std::vector<GlobalContactCnfg_t> g1(GLOBAL_CONTACT1_CNFG_MAX, GlobalContactCnfg_t{});
    ASSERT_EQ(WriteGlobalContactCnfg(g1.data(), nullptr, nullptr, nullptr, nullptr, 0), 1);

    PeerHarness h;
    SteppedClock clock;
    h.model.setScheduler(clock.scheduler());
    Contact *contact = h.get<Contact>("Contact");
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->list().rowCount(), 0);
    // Every wire of the logs and the directory is made.
    for (const QString &u : h.ctl.unresolved())
        for (const char *name : {"MissedCallLog", "ReceivedCallLog", "DialedCallLog", "Contact "})
            EXPECT_FALSE(u.startsWith(name)) << u.toStdString();

    h.start({"send 0 0 0", "serve-config 1 20 3 2c01", "send 0 3 2 05000000", "recv 20", "send 0 3 1 05000000"});
    ASSERT_TRUE(h.pollUntil([&] { return clock.waiting() > 0; }));
    clock.advance(2999);
    EXPECT_EQ(contact->list().rowCount(), 0);
    clock.advance(1);
    EXPECT_EQ(contact->list().rowCount(), 2);
    EXPECT_EQ(contact->list().data(contact->list().index(0), 36).toInt(), 5);

    // An add answered with the index the PBX gave it.
    ASSERT_TRUE(contact->submitAddEntry("Nina", "7001"));
    ASSERT_TRUE(h.pollUntil([&] { return contact->isGlobalCotactIndexPresent(300); }));

    // A newer station file: marked, fetched on request, staged by the
    // daemon's writer, adopted.
    ASSERT_TRUE(h.pollUntil([&] { return contact->readSyncEnableFlag(); }));
    std::strcpy(st[0].name, "Newbie");
    ASSERT_EQ(WriteStationContactCnfg(st.data(), 1), 1);
    ASSERT_TRUE(contact->submitFileGetRequest());
    ASSERT_TRUE(h.pollUntil([&] { return !contact->readSyncEnableFlag(); }));
    char name[19] = {};
    char number[] = "201";
    contact->getNameByNumber(NumberType_e(0), number, name);
    EXPECT_STREQ(name, "Newbie");
    const QByteArray out = h.finish();
    EXPECT_TRUE(out.contains("\"data\": \"05000000\"")) << out.toStdString();
    GlobalContactCnfg_t sent{};
    std::strcpy(sent.name, "Nina");
    std::strcpy(sent.number, "7001");
    EXPECT_TRUE(out.contains(QByteArray(reinterpret_cast<const char *>(&sent), sizeof(sent)).toHex()))
        << out.toStdString();

    const char *files[] = {"missedcallLog.cnfg", "receivedCallLog.cnfg", "dialedCallLog.cnfg"};
    for (int type = 0; type < 3; ++type) {
        CallLogCnfg_t e;
        std::memset(&e, 0, sizeof(e));
        std::snprintf(e.number, sizeof(e.number), "30%d", type);
        e.year = 2026;
        e.day = 3;
        e.hour = 9;
        h.ctl.sendCallLogData(CallLogType_e(type), e);
        for (int f = 0; f < 3; ++f) {
            const std::string bytes = root.readFile(std::string(CNFG_DIR) + files[f]);
            ASSERT_GT(bytes.size(), 30u);
            EXPECT_EQ(bytes.substr(27, 3) == std::string("30") + char('0' + f), f <= type) << type << files[f];
        }
    }
}

}  // namespace
