// What the DSP tests and the whole-phone voice test share: the level of a
// block of samples, and a DSP command record built from its fields.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "simdsp/Media.h"

namespace tonetest {

constexpr int kBlock = 160;  // 20 ms
constexpr double kQuietDb = -30;

// Level of n samples in dBFS.
inline double BlockDb(const int16_t *s, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; i++)
        sum += (double)s[i] * s[i];
    return 10 * std::log10(sum / (double)n / (32768.0 * 32768.0) + 1e-12);
}

// A command to channel 0 with the given fields set whole.
inline simdsp::Command Cmd(const std::string &name, std::map<std::string, uint64_t> fields)
{
    simdsp::Command c;
    c.name = name;
    c.channel = 0;
    for (auto &f : fields)
        c.fields[f.first] = { f.second, ~0ULL };
    return c;
}

}  // namespace tonetest
