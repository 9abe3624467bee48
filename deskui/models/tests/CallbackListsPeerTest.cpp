// Account codes, trunk reservations and auto-redial entries against the
// python daemon peer on the real queue: the daemon's start and the re-read,
// update files, and a success, a reject and a local error.
#include "AccountCode.h"
#include "AutoRedial.h"
#include "ModelFixture.h"
#include "PeerHarness.h"
#include "TrunkRes.h"

#include "common/CnfgFiles.h"
#include "config/FeatureCnfgStore.h"
#include "config/ListCnfgStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using CallbackListsPeerTest = ModelTest;

TEST_F(CallbackListsPeerTest, ReadUpdateAndAnswersFromTheDaemon)
{
    // In place: two reservations and two auto-redial entries. Staged: an
    // account-code table.
    TrunkResCnfg_t trunks;
    for (TrunkResEntry_t &e : trunks.entry)
        e = {TRUNK_RES_FREE_PORT, TRUNK_RES_FREE_QRB_PORT, {0}, 0};
    trunks.entry[0] = {3, 0, {'1', '0', '1'}, 0};
    trunks.entry[1] = {4, 0, {'1', '0', '2'}, 0};
    ASSERT_EQ(WriteTrunkResCnfg(&trunks, 0), 1);
    std::vector<AutoRedialCnfg_t> redials(AUTO_REDIAL_CNFG_MAX);
    std::memset(redials.data(), 0, redials.size() * sizeof(AutoRedialCnfg_t));
    std::strcpy(redials[0].number, "301");
    std::strcpy(redials[1].number, "302");
    ASSERT_EQ(WriteAutoRedialCnfg(redials.data(), 0), 1);
    std::vector<AccountCodeCnfg_t> codes(ACCOUNT_CODE_CNFG_MAX);
    std::memset(codes.data(), 0, codes.size() * sizeof(AccountCodeCnfg_t));
    std::strcpy(codes[3].name, "Sales");
    codes[3].number = 42;
    ASSERT_EQ(ValidateWriteActCodeCnfg(codes.data(), 1), 1);

    PeerHarness h;
    SteppedClock clock;
    h.model.setScheduler(clock.scheduler());
    AccountCode *account = h.get<AccountCode>("AccountCode");
    TrunkRes *trunk = h.get<TrunkRes>("TrunkRes");
    AutoRedial *redial = h.get<AutoRedial>("AutoRedial");
    ASSERT_TRUE(account && trunk && redial);
    int answers = 0;
    for (BaseConfig *m : std::vector<BaseConfig *>{trunk, redial})
        QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [&](quint8, bool) { answers++; });

    // Start, a newer account-code table announced; the file get request is
    // answered with the staged table; then success, reject and local error
    // for the cancellations.
    h.start({"send 0 0 0", "send 0 1 2", "serve-config 1 20 1", "serve-config 2 20 3", "serve-config 2 20 4",
             "serve-config 2 20 5"});
    ASSERT_TRUE(h.pollUntil([&] { return account->readRequestFileFlag() && clock.waiting() == 1; }));
    clock.advance(AppModel::kReReadDelayMs);
    ASSERT_EQ(trunk->list().rowCount(), 2);
    ASSERT_EQ(redial->list().rowCount(), 2 + 2 + 1);  // entries, trunks, the account sync

    ASSERT_TRUE(account->submitFileGetRequest());
    ASSERT_TRUE(h.pollUntil([&] { return !account->readRequestFileFlag(); }));
    EXPECT_EQ(account->accountCodeCount(), 1);
    EXPECT_EQ(redial->list().rowCount(), 4);

    answers = 0;
    ASSERT_TRUE(trunk->list().listClicked(1));
    ASSERT_TRUE(redial->list().listClicked(0));
    ASSERT_TRUE(h.pollUntil([&] { return answers == 2; }));
    EXPECT_EQ(trunk->list().rowCount(), 1);
    EXPECT_EQ(redial->list().rowCount(), 2);

    for (int round = 0; round < 2; ++round) {
        answers = 0;
        ASSERT_TRUE(trunk->list().listClicked(0));
        ASSERT_TRUE(redial->list().listClicked(0));
        ASSERT_TRUE(h.pollUntil([&] { return answers == 2; }));
        EXPECT_EQ(trunk->list().rowCount(), 1);
        EXPECT_EQ(redial->list().rowCount(), 2);
    }
    h.finish();
}

}  // namespace
