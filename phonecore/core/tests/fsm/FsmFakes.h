// Recording stand-ins of the modules around the phone state machine (SIP
// glue, call state machine, media glue, network library, Wi-Fi port,
// provisioning) beside those of FakeLinks: each call is one text line in
// fakeLinks.calls; results come from fsmFakes and fakeLinks. Plus a fixture: a fresh PHONE_ROOT, the GUI's queue, a
// cleared timer table and a machine in a given state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeLinks.h"
#include "UiTestQueue.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"
#include "config/NwCnfgStore.h"
#include "config/AutoCnfg.h"
#include "core/CoreLinks.h"
#include "phonetest/PhoneRoot.h"

struct FsmFakes {
    int stackOk = 1;
    int trunkActive = 0;
    uint8_t connectionBreak = 0;
    int autoCnfgReq = 0;
    int link = 1;
    WanPortInfo_t wan = {};
    std::vector<AutoCnfg_t> startRequests;
    void Reset();
};
extern FsmFakes fsmFakes;

// The calls recorded since the last Take.
std::vector<std::string> TakeCalls();
uint32_t U32(const std::vector<uint8_t> &data, size_t off = 0);
// Items of all calls, flattened, as "type/ie/sub" texts.
std::vector<std::string> ItemKeys(const std::vector<UiCall> &calls);
// The first item with this type and IE, or nullptr.
const UiItem *FindItem(const std::vector<UiCall> &calls, uint8_t type, uint8_t ie);

class FsmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets the machine's state without entry actions.
    void Put(uint32_t state);
    // Runs n passes of the machine.
    void Pass(int n = 1);
    // Steps the timer table n times 100 ms.
    void Step(int n);
    // Writes the wired record (the NwCnfg entry reads it back).
    void WriteWired(const NwCnfg_t &rec);
    std::vector<UiCall> Sent() { return ui.TakeCalls(); }

    phonetest::TempPhoneRoot root;
    TestUiQueue ui;
};
