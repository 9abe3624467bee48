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
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
const char kDigitAck[] = "102\n033\n";  // the PBX's acknowledgement of digits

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

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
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
        pbx_port_ = pbx_->sipPort();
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

    // Where a sipp PBX scenario stands: a caller dialling the phone's user
    // at kamailio, the PBX taking the phone's INVITEs, or the one taking its
    // PBX texts (INFO to its own user).
    enum Side { Caller, Callee, Texts };
    // The scenario on a free port with an echoing media port; its messages
    // in name.msg, its errors in name.err.
    pid_t Sipp(const std::string &scenario, Side side, const std::vector<std::string> &more = {},
               const std::string &name = "sipp")
    {
        uint16_t port = peers::FreeUdpTcpPort(), media = peers::FreeUdpTcpPort();
        const std::string dir = root_.root();
        std::vector<std::string> args = { "/usr/bin/sipp", "-sf", Src("tests/peers/sipp/" + scenario), "-i",
                                          "127.0.0.1", "-p", std::to_string(port), "-mp", std::to_string(media),
                                          "-rtp_echo", "-m", "1", "-nostdin", "-trace_msg", "-message_file",
                                          dir + "/" + name + ".msg", "-trace_err", "-error_file",
                                          dir + "/" + name + ".err" };
        args.insert(args.end(), more.begin(), more.end());
        if (side == Caller)
            args.insert(args.end(), { "-s", "201" });
        // The caller and the texts' answers go to kamailio.
        if (side != Callee)
            args.push_back("127.0.0.1:" + std::to_string(pbx_->sipPort()));
        pid_t pid = peers::Spawn(args, dir, name);
        if (side != Caller)
            pbx_->Rpc({ "pv.shvSet", side == Callee ? "pbx_uas" : "pbx_info", "str",
                        "sip:127.0.0.1:" + std::to_string(port) });
        return pid;
    }
    // The PBX's side of the phone's next count texts: each answered with
    // the reply text.
    pid_t PbxTexts(int count, const std::string &reply)
    {
        return Sipp("pbx_answers_texts.xml", Texts, { "-m", std::to_string(count), "-key", "reply", reply }, "texts");
    }
    std::string SippLog(const std::string &name = "sipp") const
    {
        return peers::Pbx::Read(root_.root() + "/" + name + ".msg") +
               peers::Pbx::Read(root_.root() + "/" + name + ".err");
    }
    // sipp ended; true when it passed its scenario.
    bool SippPassed(pid_t sipp, int seconds = 20)
    {
        int status = -1;
        if (!WaitFor([&] { return waitpid(sipp, &status, WNOHANG) == sipp; }, seconds))
            return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Fields of the capture's packets matching a display filter, one line
    // each (empty without a capture).
    std::string Captured(const std::string &filter, const std::vector<std::string> &fields)
    {
        if (capture_ <= 0)
            return std::string();
        std::vector<std::string> args = { "/usr/bin/tshark", "-n", "-r", root_.root() + "/lo.pcap", "-o",
                                          "rtp.heuristic_rtp:TRUE", "-d",
                                          "udp.port==" + std::to_string(pbx_->sipPort()) + ",sip", "-Y", filter,
                                          "-T", "fields", "-E", "separator=|" };
        for (const std::string &f : fields)
            args.insert(args.end(), { "-e", f });
        std::string out;
        for (const std::string &line : Lines(peers::RunCapture(args)))
            if (line.rfind("Running as user", 0) != 0)
                out += line + "\n";
        return out;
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
                                       << "module\t\t\tsndfile.so\nmodule_app\t\taccount.so\nmodule_app\t\tmenu.so\n"
                                       << "module_app\t\tctrl_tcp.so\nctrl_tcp_listen\t\t127.0.0.1:" << ctrl_ << "\n";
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
    // A menu command ("hold", "resume") by its control port: a netstring
    // of JSON; true once baresip answered it.
    bool command(const std::string &cmd)
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(ctrl_);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{ 10, 0 };
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        bool ok = connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        const std::string json = "{\"command\":\"" + cmd + "\",\"params\":\"\",\"token\":\"e2e\"}";
        const std::string msg = std::to_string(json.size()) + ":" + json + ",";
        ok = ok && write(fd, msg.data(), msg.size()) == ssize_t(msg.size());
        char reply[512];
        ok = ok && read(fd, reply, sizeof reply) > 0;
        close(fd);
        return ok;
    }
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
    uint16_t ctrl_ = peers::FreeUdpTcpPort();
    pid_t pid_ = -1;
};

size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// The GUI's screenshot (SIGUSR1), kept under the build's screenshots as
// name; false unless it is a PNG of the panel's 480 x 272.
bool Screenshot(pid_t gui, const phonetest::TempPhoneRoot &root, const std::string &name, std::string *png = nullptr)
{
    unlink(root.path("/screenshots/deskui.png").c_str());
    kill(gui, SIGUSR1);
    std::string shot;
    if (!WaitFor([&] { return (shot = root.readFile("/screenshots/deskui.png")).size() > 24; }, 10))
        return false;
    std::string dir = std::string(getenv("PHONE_BINARY_DIR")) + "/screenshots";
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/" + name + ".png") << shot;
    if (png)
        *png = shot;
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(shot[at])) << 24 | uint32_t(uint8_t(shot[at + 1])) << 16 |
               uint32_t(uint8_t(shot[at + 2])) << 8 | uint32_t(uint8_t(shot[at + 3]));
    };
    return shot.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && shot.compare(12, 4, "IHDR") == 0 && be32(16) == 480 &&
           be32(20) == 272;
}

TEST_F(PhoneCallTest, BaresipCallsThePhoneHandsetAnswersBothHearEachOtherAndHookDownHangsUp)
{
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
    std::string home, call;
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_call_connected", &call));

    // baresip holds (send-only): the phone answers receive-only, goes on
    // hearing it and sends no RTP; resumed, both directions come back.
    const std::string reinvite = "Posted to Application SIPLIB_CALLMSG_REINVITE_RECEIVED";
    ASSERT_TRUE(peer.command("hold"));
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), reinvite) == 1; })) << Log() << peer.out();
    before = Seconds(earpiece);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 2.0; }, 10)) << "held, the phone still receives";
    ASSERT_TRUE(peer.command("resume"));
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), reinvite) == 2; })) << Log() << peer.out();
    before = Seconds(earpiece);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10));
    len = Seconds(earpiece);
    EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), 440, 10) << "the phone hears baresip after the resume";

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
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_call_ended", &home));
    EXPECT_NE(home, call) << "the call screen was shown";

    // On the wire: the offers baresip sent and the phone's answers, in order.
    if (capture_ <= 0)
        return;
    const std::string toPhone = "ip.dst == " + ip_ + " && sip.Method == \"INVITE\"";
    const std::string answers = "ip.src == " + ip_ + " && sip.Status-Code == 200 && sip.CSeq.method == \"INVITE\"";
    std::vector<std::string> offers = Lines(Captured(toPhone, { "frame.time_epoch", "sdp.media_attr" }));
    std::vector<std::string> oks = Lines(Captured(answers, { "frame.time_epoch", "sdp.media_attr" }));
    ASSERT_EQ(offers.size(), 3u) << Captured(toPhone, { "frame.time_epoch", "sdp.media_attr" });
    ASSERT_EQ(oks.size(), 3u);
    EXPECT_TRUE(Has(offers[1], "sendonly")) << offers[1];
    EXPECT_TRUE(Has(oks[1], "recvonly")) << oks[1];
    for (const std::string &line : { offers[2], oks[2] })
        EXPECT_FALSE(Has(line, "sendonly") || Has(line, "recvonly") || Has(line, "inactive")) << line;
    // No RTP from the phone between its receive-only answer and the resume.
    const std::string held = std::to_string(atof(oks[1].c_str()) + 0.1);
    const std::string resumed = offers[2].substr(0, offers[2].find('|'));
    const std::string rtp = "rtp && ip.src == " + ip_ + " && frame.time_epoch > " + held;
    EXPECT_EQ(Captured(rtp + " && frame.time_epoch < " + resumed, { "frame.number" }), "");
    EXPECT_GT(Lines(Captured(rtp + " && frame.time_epoch > " + resumed, { "frame.number" })).size(), 50u)
        << "RTP again after the resume";
}

TEST_F(PhoneCallTest, OffHookCallsThePbxScenarioWhichAnswersAndTheHookDownSendsBye)
{
    pid_t sipp = Sipp("pbx_takes_offhook_call.xml", Callee);
    pid_t texts = PbxTexts(2, kDigitAck);

    // Off-hook on idle: the INVITE with the key text reaches the PBX, which
    // answers; the phone hears its own microphone echoed by the PBX.
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << SippLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 42"); })) << Log();
    const std::string earpiece = Audio("earpiece.wav");
    double before = Seconds(earpiece);
    ASSERT_TRUE(WaitFor([&] { return Seconds(earpiece) > before + 3.0; }, 10));
    double len = Seconds(earpiece);
    EXPECT_NEAR(Dominant(earpiece, len - 2.0, 1.5), 1000, 10) << "the PBX's echo of the phone";

    // Edit mode 0: each keypad digit leaves at once as a digit text by
    // INFO (no column), answered 200 by the PBX.
    for (const char *key : { "5", "#" })
        EXPECT_EQ(Board(std::string("key ") + key), "ok");
    EXPECT_TRUE(SippPassed(texts)) << SippLog("texts") << Log();
    EXPECT_EQ(Count(SippLog("texts"), "\n102\n0355\n"), 1u) << SippLog("texts");
    EXPECT_EQ(Count(SippLog("texts"), "\n102\n035#\n"), 1u);
    EXPECT_EQ(Count(Log(), "SendDtmfInfoFn"), 0u) << "no DTMF-relay INFO";

    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp, 15)) << SippLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: 42"); })) << GuiLog();
}

// Digits on the home screen: the first opens the dial box and leaves in
// the INVITE; the PBX's answer acknowledges it; those typed meanwhile leave
// in one INFO with their column.
TEST_F(PhoneCallTest, HomeScreenDigitsDialThroughThePbx)
{
    pid_t sipp = Sipp("pbx_takes_dialled_call.xml", Callee);
    pid_t texts = PbxTexts(1, kDigitAck);
    EXPECT_EQ(Board("key 2"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(SippLog(), "INVITE sip:"); })) << GuiLog() << Log();
    EXPECT_EQ(Board("key 0"), "ok");
    EXPECT_EQ(Board("key 1"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << SippLog();
    EXPECT_TRUE(SippPassed(texts)) << SippLog("texts") << Log();
    EXPECT_EQ(Count(SippLog("texts"), "\n102\n03501\n03401\n"), 1u) << SippLog("texts");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 51"); })) << GuiLog();
    EXPECT_EQ(Count(GuiLog(), "send digits to master:"), 2u) << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_dialled_201"));

    // Release on the facility bar ends the call.
    EXPECT_EQ(Board("tap 240 246"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog() << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: 51"); })) << GuiLog();
}

// Two calls from the PBX: the held one shows in the strip; Transfer offers
// it, and choosing it asks for the transfer (101); a tap on it asks the PBX
// to take it back (feature 92 for call 62).
// Disabled: on a loaded host the tap on the transfer list can land before
// the list takes taps, and no 101 leaves; it needs a readiness signal from
// the GUI instead of screenshot changes. Run it with
// --gtest_also_run_disabled_tests.
TEST_F(PhoneCallTest, DISABLED_HeldCallShowsInTheStripAndIsOfferedForTransfer)
{
    // The PBX answers each request with the active call's state.
    pid_t texts = PbxTexts(2, "100\n01261\n01304\n");
    pid_t sipp = Sipp("pbx_two_calls.xml", Caller, { "-key", "lf", "\n" });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 62"); })) << GuiLog() << SippLog();
    EXPECT_TRUE(Has(GuiLog(), "Insert into CallHandler: 61"));
    std::string strip, list;
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_two_calls", &strip));

    // Transfer offers the held call; choosing it asks for the transfer.
    // The screen changes twice: the button pressed, the list open.
    auto changed = [&](const std::string from) {
        return WaitFor([&] { return Screenshot(deskui_, root_, "e2e_transfer_offers_held_call", &list) &&
                                    list != strip && list != from; },
                       10);
    };
    ASSERT_EQ(Board("tap 239 192"), "ok");
    ASSERT_TRUE(changed(strip));
    EXPECT_TRUE(changed(list));
    ASSERT_EQ(Board("tap 240 182"), "ok");
    // The PBX's answer ends the request; a tap on the held tile asks for it.
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Receive CallMsg from Master 61 4 0"); })) << GuiLog() << Log();
    ASSERT_EQ(Board("tap 90 27"), "ok");
    EXPECT_TRUE(SippPassed(texts)) << SippLog("texts") << GuiLog();
    const std::string sent = SippLog("texts");
    EXPECT_EQ(Count(sent, "\n101\n029101\n01262\n"), 1u) << sent;
    EXPECT_EQ(Count(sent, "\n101\n029092\n01262\n"), 1u) << sent;

    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
}

// The PBX refuses the off-hook call with busy and its own error code: the
// GUI is told the code (9001 from the PBX is 1501 on the screen).
TEST_F(PhoneCallTest, PbxRefusesTheOffHookCallWithItsErrorCode)
{
    pid_t sipp = Sipp("pbx_refuses_offhook_call.xml", Callee, { "-key", "xerror", "9001" });
    EXPECT_EQ(Board("hook up"), "ok");
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_ERROR]"); })) << Log();
    EXPECT_TRUE(Has(Log(), "callInfo.xErrorCode [9001]")) << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "errorInfo =  1501"); })) << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_pbx_refused"));
    EXPECT_EQ(Board("hook down"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
}

// A call text in answer mode 1: the phone answers at once on the speaker,
// without ringing; the PBX echoes its speech and hangs up.
TEST_F(PhoneCallTest, PbxCallInAnswerModeIsAnsweredAtOnce)
{
    pid_t sipp = Sipp("pbx_call_in_answer_mode.xml", Caller, { "-key", "lf", "\n" });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log() << SippLog();
    EXPECT_FALSE(Has(Log(), "to [CALLFSM_STATE_RINGING]"));
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 77"); })) << GuiLog();
    const std::string speaker = Audio("speaker.wav");
    double before = Seconds(speaker);
    ASSERT_TRUE(WaitFor([&] { return Seconds(speaker) > before + 2.5; }, 10)) << "the speaker plays";
    double len = Seconds(speaker);
    EXPECT_NEAR(Dominant(speaker, len - 1.5, 1.0), 1000, 10) << "the PBX's echo of the speaker's microphone";
    EXPECT_FALSE(RingerLit());
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: 77"); })) << GuiLog();
}

TEST_F(PhoneCallTest, PbxCallerRelaysDigitsByInfoAndHangsUp)
{
    pid_t sipp = Sipp("pbx_call_in_dtmf_bye.xml", Caller);

    // kamailio gives the call its text; the handset answers.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
    EXPECT_TRUE(Has(Log(), "014300\n015Caller 300\n")) << Log();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();

    // Each INFO answered 200 (sipp checks), the PBX's BYE ends the call.
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_EQ(Count(Log(), "Posted to Application SIPLIB_CALLMSG_DTMF"), 2u) << Log();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "Remove call Id: "); })) << GuiLog();
    EXPECT_EQ(Board("hook down"), "ok");
}

// A finger on the panel as on the board: the home screen's first icon
// opens Contacts, its Back returns home; the Menu icon opens the main menu.
TEST_F(PhoneCallTest, TapsOnTheHomeScreensIconsOpenTheirFeatures)
{
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_home_before_tap"));
    ASSERT_EQ(Board("tap 47 248"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "slotMenuBarIconClickEvent >> id : 6  seqNum : 0"); }, 10))
        << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 6 "); }, 10)) << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "current screen state changed: 3 Prev: 1"); }, 10)) << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_contacts_after_tap"));
    ASSERT_EQ(Board("tap 15 23"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "closeWindow isForcefully false  openedFeature  6"); }, 10))
        << GuiLog();
    ASSERT_EQ(Board("tap 424 248"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    EXPECT_TRUE(Has(GuiLog(), "current screen state changed: 2 Prev: 1"));
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_menu_after_tap"));
}

// Forward "Always" to a number saved on the window: phonecore posts it to
// the provisioning server, whose reply accepts it; the row is marked.
TEST_F(PhoneCallTest, ForwardAlwaysIsPostedAndTheAcceptedRowIsMarked)
{
    pbx_->SetPostReply("<RESPONSE><CALL_FWD><STATUS>1</STATUS><DESTINATION_TYPE>3</DESTINATION_TYPE>"
                       "</CALL_FWD></RESPONSE>");
    const auto setMark = [&](const std::string &name) {
        if (!Screenshot(deskui_, root_, name))
            return std::string();
        return peers::RunCapture({ "/usr/bin/python3", Src("tests/peers/png_pixel.py"),
                                   std::string(getenv("PHONE_BINARY_DIR")) + "/screenshots/" + name + ".png", "458",
                                   "68" });
    };
    ASSERT_EQ(Board("tap 424 248"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    ASSERT_EQ(Board("tap 241 100"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 12 "); }, 10)) << GuiLog();
    const std::string before = setMark("e2e_forward_rows");
    // "Always": the stored destination is a number (voicemail switch off,
    // the number field focused); the number on the keypad, Save.
    ASSERT_EQ(Board("tap 300 68"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "CallForward::callFwdChangeVisibility >> true"); }, 10));
    Pause(500);
    for (const char *key : { "4", "7", "1", "1" }) {
        EXPECT_EQ(Board(std::string("key ") + key), "ok");
        Pause(150);
    }
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_forward_detail"));
    ASSERT_EQ(Board("tap 435 23"), "ok");
    ASSERT_TRUE(WaitFor([&] {
        const std::string r = pbx_->Requests();
        return Has(r, "\"page\": \"XmlPostReq.html\"") && Has(r, "\"authorized\": true");
    })) << pbx_->Requests() << GuiLog();
    EXPECT_TRUE(Has(GuiLog(), "destNumber \"4711\"")) << GuiLog();
    // The accepted answer marks the row (its set mark at the right end).
    const auto green = [](const std::string &rgb) {
        int r = 0, g = 0, b = 0;
        return sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b) == 3 && g > r + 60 && g > b + 30;
    };
    EXPECT_FALSE(green(before)) << before;
    std::string after;
    for (int i = 0; i < 20 && !green(after = setMark("e2e_forward_always_set")); i++)
        Pause(250);
    EXPECT_TRUE(green(after)) << "the set mark of the row: " << after << "\n" << GuiLog();
}

TEST_F(PhoneCallTest, CallerCancelsWhileThePhoneRings)
{
    pid_t sipp = Sipp("pbx_caller_cancels.xml", Caller);
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
    EXPECT_TRUE(RingerBlinks());
    EXPECT_TRUE(SippPassed(sipp)) << SippLog();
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
