// A board with the simulated DSP booted and set up as the device file does
// it, on the stepped virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dspdrv/Ac49x.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"
#include "simdsp/Dsp.h"
#include "simdsp/Firmware.h"

class Ac49xBoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        b_ = std::make_unique<simhw::Board>();
        Ac49xInitDriver(0);
        std::vector<uint8_t> image = simdsp::firmware::MakeImage();
        ASSERT_EQ(Ac49xUserDef_Boot(0, image.data(), (u32)image.size(), 0), 1);
        Ac49xResetDeviceBufferDescriptors(0);
        auto setup = std::make_unique<Ac49xSetupDeviceAttr>();
        Ac49xSetDefaultSetupDeviceAttr(setup.get());
        ASSERT_EQ(Ac49xSetupDevice(0, setup.get()), 0);
    }
    void TearDown() override { b_.reset(); }

    simdsp::Dsp &dsp() { return b_->hw().dsp(); }
    // The DSP takes what the host queued on its next millisecond.
    void letDspRun()
    {
        b_->stepMs(1);
        dsp().service();
    }

    phonetest::TempPhoneRoot root_;
    std::unique_ptr<simhw::Board> b_;
};
