// Test rig for the board modules: the kernel layer and the simulated
// hardware in this process, on a stepped clock, in a fresh PHONE_ROOT.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"

namespace drvtest {

// An address no process maps: a bad user pointer.
inline const void *BadPointer() { return reinterpret_cast<const void *>(uintptr_t{16}); }

class ModuleTest : public ::testing::Test {
protected:
    phonetest::TempPhoneRoot root;
    simhw::Board b;

    // Loads a module and fails the test when it does not load.
    void Load(const std::string &name, const std::string &params = "")
    {
        ASSERT_EQ(b.load(name, params), 0) << name;
    }

    // Opens /dev/<name> after making the nodes from the registered majors.
    int OpenDev(const std::string &name)
    {
        b.makeNodes();
        int h = b.open("/dev/" + name, O_RDONLY);
        EXPECT_GE(h, 0) << name;
        return h;
    }

    size_t LogCount(const std::string &line) const
    {
        std::vector<std::string> lines = b.log();
        return (size_t)std::count(lines.begin(), lines.end(), line);
    }

    // Log lines that start with a prefix.
    std::vector<std::string> LogStarting(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const std::string &l : b.log())
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
        return out;
    }

    uint32_t PinMuxField(unsigned long addr, unsigned shift, uint32_t mask)
    {
        return (b.hw().pinMux(addr) >> shift) & mask;
    }
};

// The load line's build stamp: "Mmm dd yyyy at hh:mm:ss".
inline std::string BuildStamp() { return std::string(__DATE__) + " at " + __TIME__; }

}  // namespace drvtest
