// Test fixture: a fresh library and toolkit fake, every log line kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SipLibInt.h"
#include "phonetest/PhoneRoot.h"
#include "siptk/Fake.h"

namespace siplibtest {

inline std::vector<std::string> &Lines() {
    static std::vector<std::string> lines;
    return lines;
}

inline int KeepLine(const char *line) {
    Lines().emplace_back(line);
    return 0;
}

class SipLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        stkfake::Reset();
        SIPLib_Init();
        Lines().clear();
        SipDebugHandler_t h = {KeepLine};
        SIPLIb_SetDebugCallback(&h);
        SipDebugLevel_t all = {1, 1, 1, 1, 1, 1, 1, 1};
        ::testing::internal::CaptureStdout();  // the level echo
        SIPLib_SetDebugLevel(&all);
        ::testing::internal::GetCapturedStdout();
    }

    // Lines that contain text.
    static size_t Logged(const std::string &text) {
        size_t n = 0;
        for (const auto &l : Lines()) n += l.find(text) != std::string::npos;
        return n;
    }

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
        ASSERT_EQ(static_cast<uint32_t>(SIP_STACK_CONSTRUCTED), stackStatus);
    }

    phonetest::TempPhoneRoot root;
};

}  // namespace siplibtest
