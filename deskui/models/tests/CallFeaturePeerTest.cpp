// Call-feature models against the python daemon peer on the real queue:
// the daemon's start (Config IE 0) and the re-read on a stepped clock, an
// update-file, and a success with data, a reject and a local error.
#include "CallFwd.h"
#include "CallFwdScheduled.h"
#include "GeneralCnfg.h"
#include "ModelFixture.h"
#include "PeerHarness.h"

#include "common/CnfgFiles.h"
#include "config/FeatureCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using CallFeaturePeerTest = ModelTest;

TEST_F(CallFeaturePeerTest, AnswersAndFileUpdatesFromTheDaemon)
{
    // The daemon's files: general.cnfg in place, a staged callFwd.cnfg.
    GenCnfg_t gen;
    std::memset(&gen, 0, sizeof(gen));
    std::strcpy(gen.ftpPassword, "Sys#pw7");
    std::strcpy(gen.userPassword, "2580");
    std::strcpy(gen.acbNumber, "204");
    gen.vmsCount = 1;
    ValidateWriteGenCnfg(&gen, 0);
    CallFwdCnfg_t fwdRec;
    DefaultCallFwdCnfg(&fwdRec);
    ASSERT_EQ(WriteCallFwdCnfg(&fwdRec, 0), 1);
    fwdRec.enableFlag = 1;
    std::strcpy(fwdRec.destNumber, "321");
    ASSERT_EQ(WriteCallFwdCnfg(&fwdRec, 1), 1);

    PeerHarness h;
    SteppedClock clock;
    h.model.setScheduler(clock.scheduler());
    CallFwd *fwd = h.get<CallFwd>("CallFwd");
    CallFwdScheduled *sch = h.get<CallFwdScheduled>("CallFwdScheduled");
    GeneralCnfg *general = h.get<GeneralCnfg>("GeneralCnfg");
    ASSERT_TRUE(fwd && sch && general);
    int lcsAnnounced = 0, localErrors = 0;
    QObject::connect(general, &BaseConfig::sigEnableFlagChanged, [&](quint8 f, bool) { lcsAnnounced += f == 31; });
    QObject::connect(sch, &BaseConfig::sigLocalErrorReceived, [&] { localErrors++; });

    h.start({"send 0 0 0", "send 0 11 1", "serve-config 1 20 3 02000000", "serve-config 1 20 4",
             "serve-config 1 20 5"});

    // Update file: the staged copy taken; the re-read waits for the clock.
    ASSERT_TRUE(h.pollUntil([&] { return fwd->callFwdEnableFlag() && clock.waiting() == 1; }));
    EXPECT_EQ(fwd->destinationNumber(), "321");
    EXPECT_EQ(general->acbNumber(), "");
    clock.advance(AppModel::kReReadDelayMs - 1);
    EXPECT_EQ(general->acbNumber(), "");
    clock.advance(1);
    EXPECT_EQ(general->acbNumber(), "204");
    EXPECT_EQ(general->userPassword(), "2580");
    EXPECT_TRUE(fwd->callFwdEnableFlag());

    // Success with the PBX's destination type, reject, local error.
    ASSERT_TRUE(fwd->submitViewData(1, 3, 1, "432", false));
    ASSERT_TRUE(h.pollUntil([&] { return fwd->destinationType() == 2; }));
    EXPECT_EQ(fwd->destinationNumber(), "432");
    ASSERT_TRUE(general->submitViewData(31));
    ASSERT_TRUE(h.pollUntil([&] { return lcsAnnounced == 2; }));  // the load, then the reject
    ASSERT_TRUE(sch->submitViewData(1, 0, 0, 0, "", false));
    ASSERT_TRUE(h.pollUntil([&] { return localErrors == 1; }));
    EXPECT_FALSE(sch->callFwdScheduledEnableFlag(1));

    const QByteArray out = h.finish();
    EXPECT_NE(out.indexOf("\"name\": \"Signal\", \"length\": 9, \"ies\": [{\"ie\": 6, \"sub\": 31"), -1)
        << out.toStdString();
}

}  // namespace
