// The whole phone with the local PBX stand-in as its PBX and baresip as
// the stand-in's user 202: start baresip, wait on the call states the GUI
// took and on the phone's return to idle.
#pragma once

#include "Baresip.h"
#include "PhoneFixture.h"

namespace e2e {

class StandInCallTest : public PhoneCallTest {
protected:
    // baresip, dialling dial when not empty (else registered first).
    std::unique_ptr<Baresip> StartBaresip(const std::string &dial = "")
    {
        auto peer = std::make_unique<Baresip>(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), dial);
        if (dial.empty())
            EXPECT_TRUE(WaitFor([&] { return Has(peer->out(), "200 OK"); })) << peer->out();
        return peer;
    }
    // The GUI took the PBX's state for the call ("<id> <state>").
    bool CallState(const std::string &idAndState, size_t times = 1)
    {
        return WaitFor([&] { return Count(GuiLog(), "Receive CallMsg from Master " + idAndState + " ") >= times; },
                       20);
    }
    // The daemon and the GUI are back to no call (times calls ended).
    bool BackHome(size_t times = 1)
    {
        return WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") >= times; }) &&
               WaitFor([&] { return Count(GuiLog(), "Remove call Id:") >= times; });
    }
};

}  // namespace e2e
