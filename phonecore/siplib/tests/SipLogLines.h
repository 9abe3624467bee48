// The library's log lines, kept for the tests that read them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "siplib/SipLib.h"

namespace siplibtest {

inline std::vector<std::string> &Lines() {
    static std::vector<std::string> lines;
    return lines;
}

inline int KeepLine(const char *line) {
    Lines().emplace_back(line);
    return 0;
}

// Lines that contain text.
inline size_t LinesWith(const std::string &text) {
    size_t n = 0;
    for (const auto &l : Lines()) n += l.find(text) != std::string::npos;
    return n;
}

// Every log line kept from now on, every category switched on.
inline void KeepAllLines() {
    SipDebugHandler_t h = {KeepLine};
    SIPLIb_SetDebugCallback(&h);
    SipDebugLevel_t all = {1, 1, 1, 1, 1, 1, 1, 1};
    ::testing::internal::CaptureStdout();  // the level echo
    SIPLib_SetDebugLevel(&all);
    ::testing::internal::GetCapturedStdout();
    Lines().clear();
}

}  // namespace siplibtest
