// Network library test fixture: a fresh PHONE_ROOT with the stand-in tools,
// NwLibCnfg.xml written by the configuration store from a wired record, and
// the callback's states recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NwLibInt.h"
#include "phonetest/PhoneRoot.h"

namespace nwtest {

extern std::vector<uint32_t> states;

// A wired record: DHCP, static address 127.0.0.5/255.0.0.0 via 127.0.0.1,
// HTTP port 80, no VLANs, no cloned MAC.
NwCnfg_t BaseCnfg();

class NwLibTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes NwLibCnfg.xml from the record.
    void WriteCnfg(NwCnfg_t rec);
    // Tool calls since the last call of this function.
    std::vector<std::string> NewCalls();
    // Handles lease signals until a state is reported (bounded wait for a
    // stand-in tool running in the background); false when none came.
    bool PumpUntilState(size_t count = 1);
    // Sends a lease signal to this process and handles it.
    void Signal(int sig);

    phonetest::TempPhoneRoot root;
    size_t seenCalls = 0;
};

}  // namespace nwtest
