// Runs the device fuzz target over pseudo-random inputs (no fuzzer build
// needed): the driver must neither crash nor sleep in the wrong context.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simkernel/Kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

TEST(DspDrvFuzzReplay, RandomRecordsAndReads)
{
    std::mt19937 rng(30);
    for (int i = 0; i < 300; i++) {
        std::vector<uint8_t> in(rng() % 400);
        for (auto &b : in)
            b = (uint8_t)rng();
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    EXPECT_EQ(KernelContextViolations(), 0u);
    EXPECT_EQ(KernelModuleLoaded("dspdrv"), 1);
    size_t driverLines = 0;
    for (size_t i = 0; i < KernelLogCount(); i++)
        driverLines += std::string(KernelLogLine(i, nullptr)).compare(0, 5, "AcDrv") == 0;
    EXPECT_GT(driverLines, 100u) << "the records reached the driver";
}
