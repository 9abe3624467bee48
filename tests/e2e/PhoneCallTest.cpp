// The whole phone as ./run starts it (simboard, the local PBX stand-in,
// deskui offscreen, phonecore) in calls with real peers through kamailio:
// baresip calls it and each side hears the other's sine; the phone goes
// off-hook and a sipp PBX scenario takes its call. The loopback capture of
// the phone's address is checked by tshark.
#include <gtest/gtest.h>
#include <glob.h>
#include <pcap/pcap.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pbx/Pbx.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

const int kRingerLed = 22;  // lit while its line is low

std::string Src(const std::string &rel) { return std::string(getenv("PHONE_SOURCE_DIR")) + "/" + rel; }

bool Has(const std::string &text, const std::string &what) { return text.find(what) != std::string::npos; }

// Bounded wait in real time: the programs run on their own clocks.
template <typename F> bool WaitFor(F done, int seconds = 30)
{
    for (int i = 0; i < seconds * 50; i++) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double Seconds(const std::string &wav) { return atof(peers::RunCapture({ "/usr/bin/soxi", "-D", wav }).c_str()); }

// The strongest frequency of a stretch of a WAV (first channel).
double Dominant(const std::string &wav, double start, double length)
{
    std::istringstream in(peers::RunCapture({ "/usr/bin/sox", wav, "-n", "remix", "1", "trim", std::to_string(start),
                                              std::to_string(length), "stat", "-freq" }));
    double best = 0, bestMag = 0, f, m;
    std::string line;
    while (std::getline(in, line))
        if (sscanf(line.c_str(), "%lf %lf", &f, &m) == 2 && f > 0 && m > bestMag) {
            best = f;
            bestMag = m;
        }
    return best;
}

void Sine(const std::string &wav, int hz, int seconds)
{
    peers::RunCapture({ "/usr/bin/sox", "-D", "-n", "-r", "8000", "-b", "16", "-c", "1", wav, "synth",
                        std::to_string(seconds), "sin", std::to_string(hz), "vol", "0.3" });
}

class PhoneCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Debug settings as the GUI writes them: local log, every category
        // (the GUI keeps its own log too).
        std::string rec(23, '\0');
        rec[0] = 2;
        rec[1] = 1;
        rec[19] = 2;
        rec[20] = 2;
        rec[21] = (char)0xff;
        rec[22] = 0x01;
        root_.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
        std::vector<uint8_t> image = simdsp::firmware::MakeImage();
        root_.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
        root_.writeFile("/.standin/audio/.keep", "");
        for (const char *path : { "handset", "speaker", "headset" })
            Sine(root_.path(std::string("/.standin/audio/") + path + "-mic.wav"), 1000, 10);
        ASSERT_TRUE(board_.start({}));

        peers::Pbx::Options o;
        o.ip = ip_;
        pbx_ = std::make_unique<peers::Pbx>(root_.root(), o);
        ASSERT_TRUE(pbx_->ok());
        if (CaptureAllowed())
            capture_ = peers::Spawn({ "/usr/bin/tcpdump", "-i", "lo", "-U", "-s", "0", "-w", root_.root() + "/lo.pcap",
                                      "host", ip_ },
                                    root_.root(), "tcpdump");
        deskui_ = peers::Spawn({ DESKUI_PROGRAM }, root_.root(), "deskui");
        // phonecore reads the device settings deskui writes at its start.
        ASSERT_TRUE(WaitFor([&] {
            return !root_.readFile("/kolven/config/BoundSipPhone/accessories.cnfg").empty() &&
                   !root_.readFile("/kolven/config/BoundSipPhone/volume.cnfg").empty();
        })) << root_.readFile("/deskui.out");
        phonecore_ = peers::Spawn({ PHONECORE_PROGRAM }, root_.root(), "phonecore");
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "PhState changed Registering to Running"); }, 60)) << Log();
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "home state first entered"); }, 60)) << GuiLog();
    }

    void TearDown() override
    {
        peers::Stop(phonecore_);
        peers::Stop(deskui_);
        pbx_.reset();
        board_.stop();
        if (capture_ > 0) {
            Pause(300);
            peers::Stop(capture_);
            // No malformed packet anywhere on the phone's address.
            std::string bad = peers::RunCapture({ "/usr/bin/tshark", "-n", "-r", root_.root() + "/lo.pcap", "-d",
                                                  "udp.port==" + std::to_string(pbx_port_) + ",sip", "-Y",
                                                  "_ws.malformed" });
            EXPECT_EQ(bad.find("Malformed"), std::string::npos) << bad;
        }
        std::string cmd = "/usr/bin/python3 " + Src("tests/peers/uiqueue_peer.py") + " --role daemon --wait 0 remove";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "queue already gone\n");
    }

    static bool CaptureAllowed()
    {
        char err[PCAP_ERRBUF_SIZE];
        pcap_t *p = pcap_open_live("lo", 100, 0, 10, err);
        if (!p) {
            fprintf(stderr, "no capture on lo here (%s): the capture is not checked\n", err);
            return false;
        }
        pcap_close(p);
        return true;
    }

    // A loopback address of this process alone: the phone's SIP port
    // (5060) is then free whatever else runs beside it.
    static std::string OwnAddress()
    {
        unsigned pid = (unsigned)getpid();
        return "127." + std::to_string((pid >> 16) & 0xff) + "." + std::to_string((pid >> 8) & 0xff) + "." +
               std::to_string((pid & 0xff) | 1);
    }

    std::string Log() const { return root_.readFile("/kolven/ramdisk/debugLogFile"); }
    std::string GuiLog() const { return root_.readFile("/kolven/ramdisk/UIDebugLog"); }
    std::string Board(const std::string &cmd) { return board_.command(cmd); }
    bool RingerLit() { return !Has(Board("leds") + " ", " " + std::to_string(kRingerLed) + " "); }
    // The ringer LED blinks while ringing: lit once within a second.
    bool RingerBlinks()
    {
        return WaitFor([&] { return RingerLit(); }, 2);
    }
    std::string Audio(const std::string &name) const { return root_.path("/.standin/audio/" + name); }
    std::string SipUri() const { return "sip:201@127.0.0.1:" + std::to_string(pbx_->sipPort()); }

    phonetest::TempPhoneRoot root_;
    simhw::SimboardProcess board_;
    std::unique_ptr<peers::Pbx> pbx_;
    const std::string ip_ = OwnAddress();
    pid_t deskui_ = -1, phonecore_ = -1, capture_ = -1;
    int pbx_port_ = 0;
};

// baresip as user 202 (the configuration ./run writes), dialling the phone.
class Baresip {
public:
    Baresip(const std::string &dir, const peers::Pbx &pbx, const std::string &password, const std::string &dial)
        : dir_(dir)
    {
        peers::RunCapture({ "/bin/mkdir", "-p", dir });
        Sine(dir + "/tone440.wav", 440, 60);
        std::ofstream(dir + "/config") << "poll_method\t\tpoll\nsip_listen\t\t127.0.0.1:0\n"
                                       << "audio_source\t\taufile," << dir << "/tone440.wav\n"
                                       << "audio_player\t\taubridge,nil\naudio_alert\t\taubridge,nil\n"
                                       << "snd_path\t\t" << dir << "\nmodule_path\t\t/usr/lib/baresip/modules\n"
                                       << "module\t\t\tg711.so\nmodule\t\t\taufile.so\nmodule\t\t\taubridge.so\n"
                                       << "module\t\t\tsndfile.so\nmodule_app\t\taccount.so\nmodule_app\t\tmenu.so\n";
        std::ofstream(dir + "/accounts") << "\"Softphone 202\" <sip:202@127.0.0.1:" << pbx.sipPort()
                                         << ";transport=udp>;auth_pass=" << password << ";regint=600\n";
        chmod((dir + "/accounts").c_str(), 0600);
        pid_ = peers::Spawn({ "/usr/bin/baresip", "-f", dir, "-e", "/dial " + dial }, dir, "baresip");
    }
    ~Baresip() { stop(); }
    void stop()
    {
        peers::Stop(pid_);
        pid_ = -1;
    }
    std::string out() const { return peers::Pbx::Read(dir_ + "/baresip.out"); }
    // What it heard (closed once the call has ended).
    std::string heard() const
    {
        glob_t g;
        std::string path;
        if (glob((dir_ + "/dump-*-dec.wav").c_str(), 0, nullptr, &g) == 0)
            path = g.gl_pathv[0];
        globfree(&g);
        return path;
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
};

TEST_F(PhoneCallTest, BaresipCallsThePhoneHandsetAnswersBothHearEachOtherAndHookDownHangsUp)
{
    pbx_port_ = pbx_->sipPort();
    std::string password = peers::Pbx::Read(root_.root() + "/pbx/peer.pw");
    password.erase(password.find_last_not_of("\n") + 1);
    EXPECT_FALSE(RingerLit());
    Baresip peer(root_.root() + "/baresip", *pbx_, password, SipUri());

    // kamailio put the PBX's call text beside baresip's SDP: the phone rings.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log() << peer.out();
    EXPECT_TRUE(Has(Log(), "015Softphone 202\n")) << Log();
    EXPECT_TRUE(RingerBlinks());
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 1"); })) << GuiLog();

    // The handset answers through the hook path; both sides talk.
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "Call established"); })) << peer.out();
    EXPECT_FALSE(RingerLit());
    const std::string earpiece = Audio("earpiece.wav");
    double before = Seconds(earpiece);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10));
    double len = Seconds(earpiece);
    EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), 440, 10) << "the phone hears baresip";

    // Hook down: BYE at baresip, the call gone from the GUI.
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer.out(), "terminated"); })) << peer.out();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: 1"); })) << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); }));
    peer.stop();
    std::string heard = peer.heard();
    ASSERT_FALSE(heard.empty()) << "baresip's recording";
    double theirs = Seconds(heard);
    EXPECT_NEAR(Dominant(heard, std::max(0.0, theirs - 2.0), 1.5), 1000, 10) << "baresip hears the phone";
    EXPECT_FALSE(RingerLit());
}

TEST_F(PhoneCallTest, OffHookCallsThePbxScenarioWhichAnswersAndTheHookDownSendsBye)
{
    pbx_port_ = pbx_->sipPort();
    uint16_t port = peers::FreeUdpTcpPort(), media = peers::FreeUdpTcpPort();
    std::string dir = root_.root();
    pid_t sipp = peers::Spawn({ "/usr/bin/sipp", "-sf", Src("tests/peers/sipp/pbx_takes_offhook_call.xml"), "-i",
                                "127.0.0.1", "-p", std::to_string(port), "-mp", std::to_string(media), "-rtp_echo",
                                "-m", "1", "-nostdin", "-trace_msg", "-message_file", dir + "/sipp.msg",
                                "-trace_err", "-error_file", dir + "/sipp.err" },
                              dir, "sipp");
    pbx_->Rpc({ "pv.shvSet", "pbx_uas", "str", "sip:127.0.0.1:" + std::to_string(port) });

    // Off-hook on idle: the INVITE with the key text reaches the PBX, which
    // answers; the phone hears its own microphone echoed by the PBX.
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 42"); })) << Log();
    const std::string earpiece = Audio("earpiece.wav");
    double before = Seconds(earpiece);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10));
    double len = Seconds(earpiece);
    EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), 1000, 10) << "the PBX's echo of the phone";

    EXPECT_EQ(Board("hook down"), "ok");
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(sipp, &status, WNOHANG) == sipp; }, 15)) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers::Pbx::Read(dir + "/sipp.err") << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: 42"); })) << GuiLog();
}

TEST_F(PhoneCallTest, PbxCallerRelaysDigitsByInfoAndHangsUp)
{
    pbx_port_ = pbx_->sipPort();
    uint16_t port = peers::FreeUdpTcpPort(), media = peers::FreeUdpTcpPort();
    std::string dir = root_.root();
    pid_t sipp = peers::Spawn({ "/usr/bin/sipp", "-sf", Src("tests/peers/sipp/pbx_call_in_dtmf_bye.xml"), "-i",
                                "127.0.0.1", "-p", std::to_string(port), "-mp", std::to_string(media), "-rtp_echo",
                                "-s", "201", "127.0.0.1:" + std::to_string(pbx_->sipPort()), "-m", "1", "-nostdin",
                                "-trace_msg", "-message_file", dir + "/sipp.msg", "-trace_err", "-error_file",
                                dir + "/sipp.err" },
                              dir, "sipp");

    // kamailio gives the call its text; the handset answers.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(Has(Log(), "014300\n015Caller 300\n")) << Log();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();

    // Each INFO answered 200 (sipp checks), the PBX's BYE ends the call.
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(sipp, &status, WNOHANG) == sipp; }, 20)) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers::Pbx::Read(dir + "/sipp.err")
                                                               << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    std::string log = Log();
    size_t digits = 0;
    for (size_t at = log.find("Posted to Application SIPLIB_CALLMSG_DTMF"); at != std::string::npos;
         at = log.find("Posted to Application SIPLIB_CALLMSG_DTMF", at + 1))
        digits++;
    EXPECT_EQ(digits, 2u) << log;
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: "); })) << GuiLog();
    EXPECT_EQ(Board("hook down"), "ok");
}

// The GUI's screenshot (SIGUSR1), kept under the build's screenshots as name.
bool Screenshot(pid_t gui, const phonetest::TempPhoneRoot &root, const std::string &name)
{
    unlink(root.path("/screenshots/deskui.png").c_str());
    kill(gui, SIGUSR1);
    if (!WaitFor([&] { return !root.readFile("/screenshots/deskui.png").empty(); }, 10))
        return false;
    std::string dir = std::string(getenv("PHONE_BINARY_DIR")) + "/screenshots";
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/" + name + ".png") << root.readFile("/screenshots/deskui.png");
    return true;
}

// A finger on the panel as on the board: the home screen's first icon
// (Contacts) asks for its feature; the Menu icon opens the main menu.
TEST_F(PhoneCallTest, TapsOnTheHomeScreensIconsOpenTheirFeatures)
{
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_home_before_tap"));
    ASSERT_EQ(Board("tap 47 248"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "slotMenuBarIconClickEvent >> id : 6  seqNum : 0"); }, 10))
        << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 6 "); }, 10)) << GuiLog();
    ASSERT_EQ(Board("tap 424 248"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    EXPECT_TRUE(Has(GuiLog(), "current screen state changed: 2 Prev: 1"));
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_menu_after_tap"));
}

TEST_F(PhoneCallTest, CallerCancelsWhileThePhoneRings)
{
    pbx_port_ = pbx_->sipPort();
    uint16_t port = peers::FreeUdpTcpPort(), media = peers::FreeUdpTcpPort();
    std::string dir = root_.root();
    pid_t sipp = peers::Spawn({ "/usr/bin/sipp", "-sf", Src("tests/peers/sipp/pbx_caller_cancels.xml"), "-i",
                                "127.0.0.1", "-p", std::to_string(port), "-mp", std::to_string(media), "-s", "201",
                                "127.0.0.1:" + std::to_string(pbx_->sipPort()), "-m", "1", "-nostdin", "-trace_msg",
                                "-message_file", dir + "/sipp.msg" },
                              dir, "sipp");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(RingerBlinks());
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(sipp, &status, WNOHANG) == sipp; }, 20)) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers::Pbx::Read(dir + "/sipp.msg");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: "); })) << GuiLog();
    // The ringer LED stays dark (it blinked while ringing).
    Pause(300);
    int lit = 0;
    for (int i = 0; i < 10; i++, Pause(100))
        lit += RingerLit();
    EXPECT_EQ(lit, 0);
}

}  // namespace
