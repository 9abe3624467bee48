// Hotline, dynamic lock, do-not-disturb and presence against the python
// daemon peer on the real queue: the daemon's start (Config IE 0) and the
// re-read on a stepped clock, update files, then a success, a reject and a
// local error for each.
#include "DoNotDisturb.h"
#include "DynamicLock.h"
#include "Hotline.h"
#include "ModelFixture.h"
#include "PeerHarness.h"
#include "Presence.h"

#include "common/CnfgFiles.h"
#include "config/FeatureCnfgStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using CallFeature2PeerTest = ModelTest;

// Files are laid down before the harness exists, because the models load them when the daemon's
// messages arrive. The test then moves through load, success, reject and local error on one set of
// models, so each phase starts from the state the last one left.
TEST_F(CallFeature2PeerTest, ReadUpdateAndAnswersFromTheDaemon)
{
    // In place: hotline set, presence 2. Staged: lock level 1, DND on.
    HotlineCnfg_t hot;
    DefaultHotlineCnfg(&hot);
    hot.enableFlag = 1;
    std::strcpy(hot.destNumber, "201");
    ASSERT_EQ(WriteHotlineCnfg(&hot, 0), 1);
    PresenceCnfg_t pres;
    std::memset(&pres, 0, sizeof(pres));
    pres.selectedIndex = 2;
    for (int i = 0; i < 4; ++i)
        std::strcpy(pres.presenceStr[i], ("Status " + std::to_string(i)).c_str());
    ASSERT_EQ(WritePresenceCnfg(&pres, 0), 1);
    DynamicLockCnfg_t lockRec;
    std::memset(&lockRec, 0, sizeof(lockRec));
    lockRec.selectedLockLevel = 1;
    std::strcpy(lockRec.userPassword, "8642");
    ASSERT_EQ(WriteDynamicLockCnfg(&lockRec, 0), 1);
    // The copy in place has timer 0 and the staged one 15, so reading 15 later shows that the
    // staged copy was taken.
    lockRec.lockTimer = 15;
    ASSERT_EQ(WriteDynamicLockCnfg(&lockRec, 1), 1);
    DndCnfg_t dndRec;
    std::memset(&dndRec, 0, sizeof(dndRec));
    std::strcpy(dndRec.dndMsg[0], "Busy");
    dndRec.enableFlag = 1;
    ASSERT_EQ(WriteDndCnfg(&dndRec, 1), 1);

    PeerHarness h;
    SteppedClock clock;
    // Set before the peer starts, so that the delayed re-read lands on the stepped clock and not
    // on a real timer.
    h.model.setScheduler(clock.scheduler());
    Hotline *hotline = h.get<Hotline>("Hotline");
    DynamicLock *lock = h.get<DynamicLock>("DynamicLock");
    DoNotDisturb *dnd = h.get<DoNotDisturb>("DoNotDisturb");
    Presence *presence = h.get<Presence>("Presence");
    ASSERT_TRUE(hotline && lock && dnd && presence);
    int answers = 0;
    // Presence reports an answer through its status signal instead, so the two connections
    // together count one per model.
    for (BaseConfig *m : std::vector<BaseConfig *>{hotline, lock, dnd})
        QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [&](quint8, bool) { answers++; });
    QObject::connect(presence, &Presence::sigPresenceStatusChanged, [&](quint8) { answers++; });

    // After Config IE 0 come two staged-file notices. Each serve-config step then answers four
    // requests, one per model, with success, reject and local error in that order, which the
    // submits below must follow.
    h.start({"send 0 0 0", "send 0 31 1", "send 0 14 1", "serve-config 4 20 3", "serve-config 4 20 4",
             "serve-config 4 20 5"});

    // Update files first; the re-read waits for the clock.
    ASSERT_TRUE(h.pollUntil([&] { return dnd->doNotDisturbEnableFlag() && clock.waiting() == 1; }));
    EXPECT_EQ(lock->lockTimer(), 15);
    EXPECT_EQ(dnd->doNotDisturbMsg(0), "Busy");
    // The file in place already says on, but the start message merely schedules its reading.
    EXPECT_FALSE(hotline->hotlineEnableFlag());
    clock.advance(AppModel::kReReadDelayMs);
    EXPECT_TRUE(hotline->hotlineEnableFlag());
    EXPECT_EQ(hotline->destNumber(), "201");
    EXPECT_EQ(presence->currentPresenceIcon(), 2);
    EXPECT_STREQ(lock->current().userPassword, "8642");

    // Success for each.
    answers = 0;
    ASSERT_TRUE(hotline->submitViewData());
    ASSERT_TRUE(lock->submitViewData(3, 20, "8642"));
    ASSERT_TRUE(dnd->submitViewData());
    ASSERT_TRUE(presence->submitViewData(3));
    ASSERT_TRUE(h.pollUntil([&] { return answers == 4; }));
    EXPECT_FALSE(hotline->hotlineEnableFlag());
    EXPECT_EQ(lock->selectedLockIndex(), 3);
    EXPECT_FALSE(dnd->doNotDisturbEnableFlag());
    EXPECT_EQ(presence->currentPresenceIcon(), 3);

    // Reject, then local error: nothing changes.
    for (int round = 0; round < 2; ++round) {
        answers = 0;
        ASSERT_TRUE(hotline->submitViewData(0, 1, "300", 5));
        ASSERT_TRUE(lock->submitViewData(0, 0, "8642"));
        ASSERT_TRUE(dnd->submitViewData(1, 2));
        ASSERT_TRUE(presence->submitViewData(0));
        // Waiting for all four answers first makes the unchanged values below mean something;
        // checked earlier, they would pass before any reply came in.
        ASSERT_TRUE(h.pollUntil([&] { return answers == 4; }));
        EXPECT_FALSE(hotline->hotlineEnableFlag());
        EXPECT_EQ(lock->selectedLockIndex(), 3);
        EXPECT_FALSE(dnd->doNotDisturbEnableFlag());
        EXPECT_EQ(presence->currentPresenceIcon(), 3);
    }
    h.finish();
}

}  // namespace
