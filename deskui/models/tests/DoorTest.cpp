// The door-open request on the real queue and the answers that end the
// feature's processing state.
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "FeatureRequests.h"
#include "ModelFixture.h"
#include "TolvaDoor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The door feature is reached through the model and its requests are read back from the queue, so
// the desk models are registered for the controller fixture.
class DoorTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
};

TEST_F(DoorTest, OpenRequestAndAnswers)
{
    TolvaDoor *door = model->model<TolvaDoor>();
    ASSERT_NE(door, nullptr);
    for (const QString &u : ctl->unresolved())
        EXPECT_FALSE(u.startsWith("TolvaDoor")) << u.toStdString();
    QSignalSpy flags(door, &BaseConfig::sigEnableFlagChanged);

    // Asked before registerCommMgr, the request returns false and leaves nothing on the queue that
    // could go out later.
    EXPECT_FALSE(door->submitViewData());  // link down
    EXPECT_TRUE(received().empty());
    ctl->registerCommMgr();
    // Counts the matching rows: without it, a request table with no "TolvaDoor open" row would
    // pass with nothing compared.
    int checked = 0;
    for (const FeatureRequest &r : ReadFeatureRequests(FEATURE_REQUESTS)) {
        if (r.call != "TolvaDoor open")
            continue;
        EXPECT_TRUE(door->submitViewData());
        EXPECT_EQ(received(), std::vector<std::string>{ConfigFrameHex(r.ie, r.subIe, r.hex)});
        ++checked;
    }
    EXPECT_EQ(checked, 1);

    const struct {
        SubIeCnfg_e sub;
        int flags;
    } answers[] = {
        {SUB_IE_CNFG_SUCCESS_RESP, 1},
        {SUB_IE_CNFG_REJECT_RESP, 1},
        {SUB_IE_CNFG_SET, 0},
    };
    // One request went out, yet the success and the reject each switch flag 189 off, so the signal
    // does not depend on a request still waiting. A SET raises no signal.
    for (const auto &a : answers) {
        SCOPED_TRACE(int(a.sub));
        flags.clear();
        model->UpdateConfigData(IE_CNFG_TOLVA_DOOR, a.sub, nullptr, 0);
        ASSERT_EQ(flags.count(), a.flags);
        if (a.flags) {
            EXPECT_EQ(flags.at(0).at(0).toInt(), 189);
            EXPECT_FALSE(flags.at(0).at(1).toBool());
        }
    }
}

}  // namespace
