// Runs the fuzz target linked beside it over pseudo-random inputs in the
// normal build (no fuzzer needed).
#include <gtest/gtest.h>

#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

TEST(FuzzReplay, RandomInputs)
{
    std::mt19937 rng(31);
    for (int i = 0; i < 2000; i++) {
        std::vector<uint8_t> in(rng() % 300);
        for (auto &b : in)
            b = (uint8_t)rng();
        // Now and then a plausible RTP header.
        if (in.size() > 13 && i % 3 == 0) {
            in[1] = 0x80;
            in[2] = (uint8_t)(i % 4 ? 8 : 101);
        }
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    SUCCEED();
}
