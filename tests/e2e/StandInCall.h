// The whole phone with the local PBX stand-in as its PBX and baresip as
// the stand-in's user 202: start baresip, wait on the call states the GUI
// took and on the phone's return to idle.
#pragma once

#include "Baresip.h"
#include "PhoneFixture.h"
#include "kamailio/PbxTexts.h"

namespace e2e {

// The buttons of a connected call as the stand-in sends them (with Mute,
// or Unmute while muted), and its acknowledgement of digits typed.
inline std::string ConnectedButtons(const char *mute = "FAC_MUTE")
{
    return peers::PbxText({ "FACILITIES", "FAC_HOLD", "FAC_TRANSFER", "FAC_CONFERENCE", mute, "FAC_ACCOUNT_CODE", "LF" });
}
inline std::string DigitAck() { return peers::PbxText({ "MSG_DIGIT", "LF", "DIGIT_ACK", "LF" }); }

class StandInCallTest : public PhoneCallTest {
protected:
    // A failed test prints what finds the cause: baresip's output and the
    // commands it was sent, two_calls.sh's output and its sipps' errors,
    // kamailio's log.
    void TearDown() override
    {
        if (HasFailure()) {
            for (const char *pattern : { "/baresip/*.{out,log}", "/two_calls.out", "/pbx/two_calls*.{log,err}",
                                         "/pbx/kamailio.log" }) {
                glob_t g;
                if (glob(root_.path(pattern).c_str(), GLOB_BRACE, nullptr, &g) == 0)
                    for (size_t i = 0; i < g.gl_pathc; i++)
                        fprintf(stderr, "--- %s\n%s\n", g.gl_pathv[i], peers::Pbx::Read(g.gl_pathv[i]).c_str());
                globfree(&g);
            }
        }
        PhoneCallTest::TearDown();
    }
    // The site's provisioning password, in hexadecimal.
    std::string ProvKey()
    {
        std::string hex;
        for (unsigned char c : PbxPassword(root_.root(), "prov")) {
            char two[3];
            snprintf(two, sizeof two, "%02x", c);
            hex += two;
        }
        return hex;
    }
    // The site's feature file as the PBX keeps it (decrypted).
    std::string PbxFeatures()
    {
        const std::string plain = root_.root() + "/features.xml";
        peers::RunCapture({ "/usr/bin/python3", Src("phonecore/config/tests/aescrypt_ref.py"), "decrypt",
                            root_.root() + "/pbx/www/FeatureCnfg.aes", plain, ProvKey() });
        return peers::Pbx::Read(plain);
    }
    // Replaces it (encrypted as the PBX keeps it, put in place whole).
    void SetPbxFeatures(const std::string &xml)
    {
        const std::string plain = root_.root() + "/features.xml";
        const std::string file = root_.root() + "/pbx/www/FeatureCnfg.aes";
        root_.writeFile("/features.xml", xml);
        peers::RunCapture({ "/usr/bin/python3", Src("phonecore/config/tests/aescrypt_ref.py"), "encrypt", "2", plain,
                            file + ".new", ProvKey() });
        std::rename((file + ".new").c_str(), file.c_str());
    }
    // two_calls.sh on the phone (output in two_calls.out).
    pid_t TwoCalls() { return Start({ "/bin/bash", Src("tests/peers/pbx/two_calls.sh"), root_.root() }, "two_calls"); }
    // baresip, dialling dial when not empty (else registered first); it
    // hangs up once its tone of toneSeconds has played.
    std::unique_ptr<Baresip> StartBaresip(const std::string &dial = "", int toneSeconds = Baresip::kToneSeconds)
    {
        auto peer = std::make_unique<Baresip>(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), dial,
                                              toneSeconds);
        if (dial.empty()) {
            EXPECT_TRUE(WaitFor([&] { return Has(peer->out(), "200 OK"); })) << peer->out();
        }
        return peer;
    }
    // The GUI took the PBX's state for the call ("<id> <state>").
    bool CallState(const std::string &idAndState, size_t times = 1)
    {
        return WaitFor([&] { return Count(GuiLog(), "Receive CallMsg from Master " + idAndState + " ") >= times; },
                       20);
    }
    // The same for a state the stand-in sent, by its name (STATE_...).
    bool CallState(const std::string &id, const char *state, size_t times = 1)
    {
        return CallState(id + " " + std::to_string(std::stoi(peers::PbxText({ state }))), times);
    }
    // The daemon and the GUI are back to no call (times calls ended).
    bool BackHome(size_t times = 1)
    {
        return WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") >= times; }) &&
               WaitFor([&] { return Count(GuiLog(), "Remove call Id:") >= times; });
    }
    // A screenshot kept as name, the digests of its regions.
    std::vector<std::string> Shot(const std::string &name, const std::vector<Region> &regions)
    {
        return ShotRegions(deskui_, root_, name, regions);
    }
};

}  // namespace e2e
