// Recording stand-ins of the daemon's other modules, for the core's tests:
// every call is logged as one text line; results come from fakeLinks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "UiTestQueue.h"

struct FakeLinks {
    std::vector<std::string> calls;
    uint32_t phoneState = 13;
    uint32_t autoCnfgState = 0;
    int autoCnfgPostOk = 1;
    uint32_t callFsmState = 0;
    uint32_t callType = 0;
    int audioPathActive = 0;
    uint8_t mediaVolume = 0;
    int mediaInitOk = 1;
    int nwInitOk = 1;
    std::string productMac;
    void Reset() { *this = FakeLinks(); }
};

extern FakeLinks fakeLinks;

// Records one call as a text line.
template <class... A> void Note(const char *fmt, A... a)
{
    char line[300];
    snprintf(line, sizeof line, fmt, a...);
    fakeLinks.calls.push_back(line);
}


std::vector<uint8_t> Hex(const std::string &hex);
std::string ToHex(const std::vector<uint8_t> &bytes);
