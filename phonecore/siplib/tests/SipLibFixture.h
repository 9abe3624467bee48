// Test fixture: a fresh library and toolkit fake, every log line kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SipLibInt.h"
#include "SipLogLines.h"
#include "phonetest/PhoneRoot.h"
#include "siptk/Fake.h"

namespace siplibtest {

// Gives each test a reset toolkit fake and a freshly initialised library, with KeepAllLines last
// because SIPLib_Init restores the default log output.
class SipLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        stkfake::Reset();
        SIPLib_Init();
        KeepAllLines();
    }

    // Lines that contain text.
    static size_t Logged(const std::string &text) { return LinesWith(text); }

    static void Tick(int n) {
        for (int i = 0; i < n; ++i) SIPLib_Proc100msTask();
    }

    static void SetNetwork() {
        SIPLib_SetSysIP("192.168.1.20", "255.255.255.0");
        SIPLib_SetDnsIP("192.168.1.1", "8.8.8.8");
    }

    static void Construct() {
        SetNetwork();
        SIPLib_PowerOnConstructStack();
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without a constructed stack.
        ASSERT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
    }

    phonetest::TempPhoneRoot root;
};

}  // namespace siplibtest
