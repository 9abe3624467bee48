// The phone from power-on to Running as processes: phonecore over simboard,
// the GUI peer on the real message queue, the stand-in lease naming the local
// PBX's provisioning web server (digest), kamailio as registrar. A PBX
// reconfiguration command provisions it again while the GUI has the phone
// capture its traffic.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopCapture.h"
#include "pbx/Pbx.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

std::string Src(const std::string &rel)
{
    return std::string(getenv("PHONE_SOURCE_DIR")) + "/" + rel;
}

size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// The GUI's status items in a GUI peer's output: system information and the
// reload request, one "type ie sub data" line each.
std::string StatusSequence(const std::string &peerOut)
{
    static const std::regex msg("\\{\"type\": ([0-9]+), \"name\": \"[A-Za-z]+\", \"length\": [0-9]+, \"ies\": \\[([^\\]]*)\\]");
    static const std::regex ie("\"ie\": ([0-9]+), \"sub\": ([0-9]+), \"len\": [0-9]+, \"data\": \"([0-9a-f]*)\"");
    std::string seq;
    for (std::sregex_iterator m(peerOut.begin(), peerOut.end(), msg), end; m != end; ++m) {
        int type = std::stoi((*m)[1]);
        std::string ies = (*m)[2];
        for (std::sregex_iterator i(ies.begin(), ies.end(), ie); i != end; ++i) {
            int id = std::stoi((*i)[1]), sub = std::stoi((*i)[2]);
            bool status = type == 2 && id != 1;
            bool reload = type == 0 && id == 0 && sub == 0;
            if (status || reload)
                seq += std::to_string(type) + " " + std::to_string(id) + " " + std::to_string(sub) +
                       ((*i)[3].length() ? " " + (*i)[3].str() : "") + "\n";
        }
    }
    return seq;
}

// A fixture file without its comments ('#' to the end of the line) and
// trailing blanks.
std::string Fixture(const std::string &name)
{
    std::istringstream in(peers::Pbx::Read(Src("phonecore/core/tests/fixtures/" + name)));
    std::string out, line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty())
            out += line + "\n";
    }
    return out;
}

class PhoneE2eTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On a loopback of its own, where the phone's capture takes only
        // this test's traffic; where the host refuses one, on the host's.
        captureLack_ = peers::CaptureWhereGiven();
        ASSERT_FALSE(HasFailure());
        // Debug settings as the GUI writes them: local log, every category.
        std::string rec(23, '\0');
        rec[0] = 2;
        rec[1] = 1;
        rec[21] = (char)0xff;
        rec[22] = 0x01;
        root_.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
        std::vector<uint8_t> image = simdsp::firmware::MakeImage();
        root_.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
        ASSERT_TRUE(board_.start({}));
    }

    void TearDown() override
    {
        peers::Stop(daemon_);
        peers::Stop(gui_);
        pbx_.reset();
        std::string cmd = "/usr/bin/python3 " + Src("tests/peers/uiqueue_peer.py") + " --role gui --wait 0 remove";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "queue already gone\n");
    }

    // The local PBX, the GUI peer (it answers reload requests), then the
    // daemon, which must reach Running. Registrations last 2 s: the phone
    // refreshes every second, so a PBX command in a 200 OK reaches it soon.
    void StartToRunning(bool tls = false)
    {
        peers::Pbx::Options o;
        o.ip = ip_;
        o.maxExpires = 2;
        o.tls = tls;
        pbx_ = std::make_unique<peers::Pbx>(root_.root(), o);
        ASSERT_TRUE(pbx_->ok());
        gui_ = peers::Spawn({ "/usr/bin/python3", Src("tests/peers/uiqueue_peer.py"), "--role", "gui", "--create",
                              "serve-gui 600" },
                            root_.root(), "gui");
        ASSERT_TRUE(WaitFor([&] { return GuiOut().find("\"attached\"") != std::string::npos; }));
        daemon_ = peers::Spawn({ PHONECORE_PROGRAM, "--attach-interval-ms", "20" }, root_.root(), "phonecore");
        ASSERT_TRUE(WaitRunning(1)) << Log();
    }

    // One message from a second GUI sender on the same queue.
    void GuiSend(const std::string &command) const
    {
        peers::RunCapture({ "/usr/bin/python3", Src("tests/peers/uiqueue_peer.py"), "--role", "gui", command });
    }

    // Without a capture: what the host refused or lacks for it.
    std::string captureLack_;

    std::string Log() const { return root_.readFile("/kolven/ramdisk/debugLogFile"); }
    std::string GuiOut() const { return root_.readFile("/gui.out"); }

    // Bounded wait (real time: the daemon and its peers run on their own).
    template <typename F> static bool WaitFor(F done, int seconds = 60)
    {
        for (int i = 0; i < seconds * 50; i++) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool WaitRunning(size_t times)
    {
        return WaitFor([&] { return Count(Log(), "PhState changed Registering to Running") >= times; });
    }

    phonetest::TempPhoneRoot root_;
    simhw::SimboardProcess board_;
    std::unique_ptr<peers::Pbx> pbx_;
    const std::string ip_ = peers::OwnLoopbackAddress();
    pid_t gui_ = -1, daemon_ = -1;
};

const std::vector<std::string> kChain = {
    "FileList.xml",       "LanguageStr.xml",     "StationContactCnfg.xml", "GlobalContactCnfg.xml",
    "AlarmCnfg.xml",      "ReminderCnfg.xml",    "AccountCodeCnfg.xml",    "PageZoneNames.xml",
    "MsgWaitSetCnfg.xml", "TrunkNames.xml",      "SipCnfg.aes",            "PhoneCnfg.xml",
    "FeatureCnfg.aes",
};

TEST_F(PhoneE2eTest, ProvisionsRegistersAndProvisionsAgainOnReconfiguration)
{
    ASSERT_NO_FATAL_FAILURE(StartToRunning());
    const peers::Pbx &pbx = *pbx_;

    // The files of a full run, each with the digest credentials of the
    // prefix setting and the lease's MAC.
    EXPECT_EQ(pbx.AuthorizedRequests(), kChain);
    std::string ul = pbx.Rpc({ "ul.dump" });
    EXPECT_NE(ul.find("AoR: 201"), std::string::npos) << ul;
    EXPECT_NE(ul.find("Address: sip:201@" + ip_ + ":5060"), std::string::npos) << ul;
    std::string log = Log();
    for (const char *line : { "PhState changed NwCnfg to NwDiscocovery", "PhState changed NwDiscocovery to IpConflict",
                              "PhState changed IpConflict to AutoCnfg", "ACFsmInfo: AutoConfig Completed Successfully",
                              "PhState changed AutoCnfg to UpdateCnfgCompWait",
                              "PhState changed UpdateCnfgCompWait to Registering" })
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("PhState changed IpConflict to Error"), std::string::npos);

    // The GUI starts a capture; reconfiguration 0 comes in the next 200 OK:
    // unregistered, provisioned again, registered again.
    const bool capture = captureLack_.empty();
    if (capture) {
        GuiSend("send 8 3 0 00000000");
        ASSERT_TRUE(WaitFor([&] { return Log().find("PcapInfo: Pcap Started") != std::string::npos; }));
    }
    pbx.SetRegisterReplyBody("105\n0430\n");
    ASSERT_TRUE(WaitRunning(2)) << Log();
    if (capture) {
        GuiSend("send 8 3 0 01000000");
        ASSERT_TRUE(WaitFor([&] { return Log().find("PcapInfo: Pcap Stopped") != std::string::npos; }));
        std::string text = peers::RunCapture({ "/usr/bin/tcpdump", "-nn", "-A", "-r", root_.path("/kolven/ramdisk/trace.pcap") });
        // The capture takes all of the loopback, which the tests running
        // beside this one share: their traffic can fill it to its limit
        // before the exchange; then only a whole capture file is checked.
        const bool full = Log().find("PcapInfo: Pcap Stopped. Max Bytes.") != std::string::npos;
        if (full) {
            EXPECT_NE(text.find("IP 127."), std::string::npos) << text.substr(0, 4000);
        }
        for (const char *what : { "REGISTER sip:127.0.0.1", "Expires: 0", "SIP/2.0 401 Unauthorized", "SIP/2.0 200 OK",
                                  "105\n0430" })
            EXPECT_TRUE(full || text.find(what) != std::string::npos) << what << "\n" << text.substr(0, 4000);
    }
    EXPECT_NE(Log().find("PhState changed Running to AutoCnfg"), std::string::npos);
    std::vector<std::string> twice = kChain;
    twice.insert(twice.end(), kChain.begin(), kChain.end());
    EXPECT_EQ(pbx.AuthorizedRequests(), twice);
    ul = pbx.Rpc({ "ul.dump" });
    EXPECT_NE(ul.find("AoR: 201"), std::string::npos) << ul;

    // What the GUI was told, in order.
    peers::Stop(gui_);
    gui_ = -1;
    EXPECT_EQ(StatusSequence(GuiOut()), Fixture("e2e_status.txt"));
}

// The SIP record names TLS: the phone makes its certificate, trusts the
// PBX's CA placed among its CAs, verifies kamailio and registers over TLS.
TEST_F(PhoneE2eTest, RegistersOverVerifiedTls)
{
    ASSERT_NO_FATAL_FAILURE(StartToRunning(true));
    std::string ul = pbx_->Rpc({ "ul.dump" });
    EXPECT_NE(ul.find("Address: sip:201@" + ip_ + ":5061;transport=tls"), std::string::npos) << ul;
    std::string log = Log();
    EXPECT_NE(log.find("TLS Init Successfully"), std::string::npos);
    EXPECT_EQ(log.find("TLS: neg fail"), std::string::npos);
    EXPECT_NE(root_.readFile("/kolven/ssl/certs/DefaultServerCert_Dorvan.pem").find("BEGIN CERTIFICATE"), std::string::npos);
}

TEST_F(PhoneE2eTest, AFailedTransferWhenProvisionedAbortsOnceAndProvisionsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartToRunning());
    const peers::Pbx &pbx = *pbx_;
    size_t aborts = Count(Log(), "AutoCnfg Abort Request");

    // The PBX asks for one file (auto redial, 7); the server closes the
    // connection without an answer (an HTTP error status would be the
    // file's local error instead).
    pbx.SetRules("{\"AutoRedialCnfg.xml\": {\"close\": true}}");
    pbx.SetRegisterReplyBody("108\n03807\n");
    ASSERT_TRUE(WaitRunning(2)) << Log();
    std::string log = Log();
    EXPECT_EQ(Count(log, "PhState changed Running to AutoCnfg"), 1u);
    EXPECT_EQ(Count(log, "AutoCnfg Abort Request"), aborts + 1);
    std::vector<std::string> want = kChain;
    want.push_back("AutoRedialCnfg.xml");
    want.insert(want.end(), kChain.begin(), kChain.end());
    std::vector<std::string> got = pbx.AuthorizedRequests();
    EXPECT_EQ(got, want);
}

}  // namespace
