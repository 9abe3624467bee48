// The whole phone as ./run starts it (simboard, the local PBX stand-in,
// deskui offscreen, phonecore) for the tests that drive it with real peers:
// helpers to wait on its logs, sipp PBX scenarios and the GUI's screenshots.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopCapture.h"
#include "kamailio/PbxTexts.h"
#include "pbx/Pbx.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace e2e {

const int kRingerLed = 22;  // lit while its line is low

inline std::string Src(const std::string &rel) { return std::string(getenv("PHONE_SOURCE_DIR")) + "/" + rel; }

inline bool Has(const std::string &text, const std::string &what) { return text.find(what) != std::string::npos; }

// Bounded wait in real time: the programs run on their own clocks.
template <typename F> inline bool WaitFor(F done, int seconds = 30)
{
    for (int i = 0; i < seconds * 50; i++) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

inline size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

inline std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// The GUI's lines about ends it could not reach (an object it did not
// create, or one of another class than it needs), once each; empty when
// there are none.
inline std::string UnresolvedEnds(const std::string &guiOutput)
{
    std::string found;
    for (const std::string &line : Lines(guiOutput)) {
        const size_t at = line.find("unresolved ");
        if (at == std::string::npos || (!Has(line, "AppController: unresolved") && !Has(line, "MainWindow: unresolved") &&
                                        !Has(line, "MenuScreen: unresolved")))
            continue;
        const std::string end = line.substr(at) + "\n";
        if (!Has(found, end))
            found += end;
    }
    return found;
}

// A password the PBX stand-in keeps in root's pbx/<name>.pw, without its
// line end.
inline std::string PbxPassword(const std::string &root, const std::string &name)
{
    std::string password = peers::Pbx::Read(root + "/pbx/" + name + ".pw");
    password.erase(password.find_last_not_of("\n") + 1);
    return password;
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline void Sine(const std::string &wav, int hz, int seconds)
{
    peers::RunCapture({ "/usr/bin/sox", "-D", "-n", "-r", "8000", "-b", "16", "-c", "1", wav, "synth",
                        std::to_string(seconds), "sin", std::to_string(hz), "vol", "0.3" });
}

// What a phone's root holds before its programs start: the debug settings
// as the GUI writes them (local log, every category; the GUI keeps its own
// log too), the DSP's firmware, a sine of hz as its microphones.
inline void PreparePhoneRoot(const phonetest::TempPhoneRoot &root, int hz = 1000)
{
    std::string rec(23, '\0');
    rec[0] = 2;
    rec[1] = 1;
    rec[19] = 2;
    rec[20] = 2;
    rec[21] = (char)0xff;
    rec[22] = 0x01;
    root.writeFile("/kolven/config/BoundSipPhone/debug.cnfg", rec);
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    root.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
    root.writeFile("/.standin/audio/.keep", "");
    for (const char *path : { "handset", "speaker", "headset" })
        Sine(root.path(std::string("/.standin/audio/") + path + "-mic.wav"), hz, 10);
}

class PhoneCallTest : public ::testing::Test {
protected:
    // What the root holds before the programs start.
    virtual void PrepareRoot() { PreparePhoneRoot(root_); }
    // How the PBX stand-in starts.
    virtual void PbxOptions(peers::Pbx::Options &) {}

    void SetUp() override
    {
        // On a loopback of its own, captured; where the host refuses the
        // namespace or lacks the capture, on the host's loopback uncaptured.
        captureLack_ = peers::CaptureWhereGiven();
        ASSERT_FALSE(HasFailure());
        PrepareRoot();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(board_.start({}));

        peers::Pbx::Options o;
        o.ip = ip_;
        PbxOptions(o);
        pbx_ = std::make_unique<peers::Pbx>(root_.root(), o);
        ASSERT_TRUE(pbx_->ok());
        pbx_port_ = pbx_->sipPort();
        if (captureLack_.empty()) {
            loop_ = std::make_unique<peers::LoopCapture>(root_.root(), "host " + ip_, "lo.pcap");
            ASSERT_TRUE(loop_->ok()) << loop_->lack() << loop_->error();
            capture_ = loop_->pid();
        }
        ASSERT_EQ(CaptureMissing(), "");
        deskui_ = peers::Spawn({ DESKUI_PROGRAM }, root_.root(), "deskui");
        // phonecore reads the device settings deskui writes at its start.
        ASSERT_TRUE(WaitFor([&] {
            return !root_.readFile("/kolven/config/BoundSipPhone/accessories.cnfg").empty() &&
                   !root_.readFile("/kolven/config/BoundSipPhone/volume.cnfg").empty();
        })) << root_.readFile("/deskui.out");
        phonecore_ = peers::Spawn({ PHONECORE_PROGRAM }, root_.root(), "phonecore");
        ASSERT_TRUE(WaitFor([&] { return Has(Log(), "PhState changed Registering to Running"); }, 60)) << Startup();
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "home state first entered"); }, 60)) << GuiLog();
    }

    void TearDown() override
    {
        // (also where the set-up's start of the capture was not reached)
        if (phonecore_ > 0) {
            EXPECT_EQ(CaptureMissing(), "");
        }
        // The peers a test started, also when it failed before it ended them.
        for (auto it = started_.rbegin(); it != started_.rend(); ++it)
            peers::Stop(*it);
        peers::Stop(phonecore_);
        peers::Stop(deskui_);
        // Every by-name end the GUI met resolved.
        EXPECT_EQ(UnresolvedEnds(root_.readFile("/deskui.out") + GuiLog()), "");
        // A settings post is never sent without its request.
        if (pbx_) {
            std::istringstream in(pbx_->Requests());
            for (std::string line; std::getline(in, line);)
                EXPECT_FALSE(Has(line, "\"page\": \"XmlPostReq.html\"") && Has(line, "\"authorized\": true") &&
                             Has(line, "\"length\": 0}"))
                    << "empty settings post: " << line;
        }
        pbx_.reset();
        board_.stop();
        if (capture_ > 0) {
            loop_->Stop();
            // No malformed packet anywhere on the phone's address.
            std::string bad = peers::RunCapture({ "/usr/bin/tshark", "-n", "-r", root_.root() + "/lo.pcap", "-d",
                                                  "udp.port==" + std::to_string(pbx_port_) + ",sip", "-Y",
                                                  "_ws.malformed" });
            EXPECT_EQ(bad.find("Malformed"), std::string::npos) << bad;
        }
        std::string cmd = "/usr/bin/python3 " + Src("tests/peers/uiqueue_peer.py") + " --role daemon --wait 0 remove";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "queue already gone\n");
        // Nothing started for this phone outlives the test (the stand-in
        // daemons phonecore started end with it): what is left is named and
        // killed.
        if (!WaitFor([&] { return Survivors().empty(); }, 10)) {
            std::string left;
            for (const auto &[pid, command] : Survivors()) {
                left += std::to_string(pid) + " " + command + "\n";
                kill(pid, SIGKILL);
            }
            ADD_FAILURE() << "still running for " << root_.root() << ":\n" << left;
        }
        if (HasFailure())
            KeepRoot();
    }

    // Programs running with this phone's root (but this test), by pid:
    // their command lines.
    std::map<pid_t, std::string> Survivors() const
    {
        const std::string mark = "PHONE_ROOT=" + root_.root();
        std::map<pid_t, std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename();
            if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid()))
                continue;
            std::ifstream env(entry.path() / "environ");
            std::string var;
            bool ours = false;
            while (!ours && std::getline(env, var, '\0'))
                ours = var == mark;
            if (!ours)
                continue;
            std::ifstream cmd(entry.path() / "cmdline");
            std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
            std::replace(line.begin(), line.end(), '\0', ' ');
            found[atoi(pid.c_str())] = line;
        }
        return found;
    }

    // A copy of a failed test's phone root (its programs' logs and files)
    // kept under the build's failed/ folder; its path printed.
    void KeepRoot() const
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string &root = root_.root();
        // A parameterised test's names hold '/': one folder all the same.
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '.');
        const std::string dir = std::string(getenv("PHONE_BINARY_DIR")) + "/failed",
                          kept = dir + "/" + name + "." + root.substr(root.rfind('/') + 1);
        mkdir(dir.c_str(), 0755);
        int status = -1;
        const std::string out = peers::RunCapture({ "/bin/cp", "-a", root, kept }, &status);
        fprintf(stderr, "the failed test's phone root is kept in %s%s\n", kept.c_str(),
                status == 0 ? "" : (" (in part: " + out + ")").c_str());
    }

    // A peer started in the phone's root (output in name.out), stopped at
    // the test's end whatever became of it.
    pid_t Start(const std::vector<std::string> &args, const std::string &name)
    {
        const pid_t pid = peers::Spawn(args, root_.root(), name);
        started_.push_back(pid);
        return pid;
    }

    // Where a sipp PBX scenario stands: a caller dialling the phone's user
    // at kamailio, the PBX taking the phone's INVITEs, or the one taking its
    // PBX texts (INFO to its own user).
    enum Side { Caller, Callee, Texts };
    // The scenario on a free port with an echoing media port, the
    // stand-in's texts by name for its [NAME]s; its messages in name.msg,
    // its errors in name.err; beforeStart runs once kamailio knows it as the
    // PBX, just before it starts.
    pid_t Sipp(const std::string &scenario, Side side, const std::vector<std::string> &more = {},
               const std::string &name = "sipp", const std::function<void()> &beforeStart = {})
    {
        uint16_t port = peers::FreeUdpTcpPort(), media = peers::FreeUdpPortRun(4);
        const std::string dir = root_.root();
        std::vector<std::string> args = { "/usr/bin/sipp", "-sf", Src("tests/peers/sipp/" + scenario), "-i",
                                          "127.0.0.1", "-p", std::to_string(port), "-mp", std::to_string(media),
                                          "-rtp_echo", "-m", "1", "-nostdin", "-trace_msg", "-message_file",
                                          dir + "/" + name + ".msg", "-trace_err", "-error_file",
                                          dir + "/" + name + ".err" };
        const std::vector<std::string> texts = peers::PbxSippKeys();
        args.insert(args.end(), texts.begin(), texts.end());
        args.insert(args.end(), more.begin(), more.end());
        if (side == Caller)
            args.insert(args.end(), { "-s", "201" });
        // It plays the PBX: kamailio lets its INVITEs' texts through.
        pbx_->Rpc({ "htable.sets", "pbx", "s:speaker::127.0.0.1:" + std::to_string(port), "s:1" });
        // The caller and the texts' answers go to kamailio.
        if (side != Callee)
            args.push_back("127.0.0.1:" + std::to_string(pbx_->sipPort()));
        if (beforeStart)
            beforeStart();
        pid_t pid = Start(args, name);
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

    // The daemon's log as it printed it: the log file itself starts again
    // when it grows full or its settings change, and a wait could miss a
    // line that went with the old file.
    std::string Log() const { return root_.readFile("/phonecore.out"); }
    // Why the phone did not come up: whether phonecore still runs, and
    // the end of its log.
    std::string Startup() const
    {
        std::string state = "phonecore runs";
        // Not reaped: the tear-down stops it by its pid.
        siginfo_t info{};
        if (waitid(P_PID, (id_t)phonecore_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == phonecore_)
            state = info.si_code == CLD_EXITED ? "phonecore exited with " + std::to_string(info.si_status)
                                               : "phonecore killed by signal " + std::to_string(info.si_status);
        std::string log = Log();
        if (log.size() > 12000)
            log = "...\n" + log.substr(log.size() - 12000);
        return state + "\n" + log + "\n--- tools:\n" + root_.readFile("/.standin/tools.log");
    }
    std::string GuiLog() const { return root_.readFile("/kolven/ramdisk/UIDebugLog"); }
    std::string Board(const std::string &cmd) { return board_.command(cmd); }
    // The main menu's next page, by a finger swiped to the left.
    void NextMenuPage()
    {
        Pause(500);
        for (const char *at : { "400 120", "300 120", "200 120", "100 120", "60 120" }) {
            EXPECT_EQ(Board(std::string("touch ") + at), "ok");
            Pause(40);
        }
        EXPECT_EQ(Board("release"), "ok");
        Pause(1000);
    }
    // Keys on the phone's keypad, one at a time as a finger types.
    void Keys(const std::string &keys)
    {
        for (char c : keys) {
            EXPECT_EQ(Board(std::string("key ") + c), "ok");
            Pause(150);
        }
    }
    // The home screen's Contacts icon opens the directory window.
    void OpenContacts()
    {
        ASSERT_EQ(Board("tap 47 248"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 6 "); }, 10)) << GuiLog();
        Pause(500);
    }
    // The directory window's Add pane (the name focused) filled with a name
    // typed by multi-tap keys and a number.
    void FillNewContact(const std::string &nameKeys, const std::string &number)
    {
        ASSERT_EQ(Board("tap 390 23"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "changeAddEditWindowItemVisibility : true"); }, 10));
        Keys(nameKeys);
        ASSERT_EQ(Board("tap 300 121"), "ok");
        Pause(500);
        Keys(number);
    }
    // A tap that counts once a new GUI log line says so; tapped again
    // when a loaded GUI missed it.
    bool TapFor(int x, int y, const std::string &line)
    {
        const size_t seen = Count(GuiLog(), line);
        for (int i = 0; i < 4; i++) {
            Board("tap " + std::to_string(x) + " " + std::to_string(y));
            if (WaitFor([&] { return Count(GuiLog(), line) > seen; }, 8))
                return true;
        }
        return false;
    }
    // The alarm window opened from the menu's Alarm & Reminder tile.
    void OpenAlarms()
    {
        ASSERT_EQ(Board("tap 424 248"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
        ASSERT_TRUE(TapFor(144, 186, "AlarmAndReminder::changeVisibility true")) << GuiLog();
    }
    // An alarm added with the time its pane shows, and saved.
    void AddAlarm()
    {
        ASSERT_TRUE(TapFor(450, 23, "AlarmAndReminder::slotAddButtonOnSigClicked")) << GuiLog();
        ASSERT_EQ(Board("tap 435 23"), "ok");
    }
    bool RingerLit() { return !Has(Board("leds") + " ", " " + std::to_string(kRingerLed) + " "); }
    // The ringer LED blinks while ringing: lit once within a second.
    bool RingerBlinks()
    {
        return WaitFor([&] { return RingerLit(); }, 2);
    }
    // The ringer LED goes dark and stays so for a second, longer than a
    // blink's dark half, within seconds. The board shows it some time after
    // the phone stopped it: the phone writes its LEDs on a tick of their
    // own, and the board takes the writes in turn (on a busy machine, up to
    // some seconds behind); a blink the board still plays meanwhile is no
    // stretch of a second.
    bool RingerGoesDark(int seconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int dark = 0;
        while (dark < 10) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            dark = RingerLit() ? 0 : dark + 1;
            Pause(100);
        }
        return true;
    }
    std::string Audio(const std::string &name) const { return root_.path("/.standin/audio/" + name); }

    // Where the host gives a capture (no lack of it was found), the one of
    // ours that is missing: not started, or ended since; empty where it
    // runs, or where the host lacks it.
    std::string CaptureMissing() const
    {
        if (!captureLack_.empty())
            return "";
        if (!loop_ || capture_ <= 0)
            return "the phone's loopback is not captured though the host gives a capture: ours did not start";
        if (kill(capture_, 0) != 0)
            return "the phone's loopback capture (tcpdump " + std::to_string(capture_) + ") ended: " +
                   std::string(strerror(errno));
        return "";
    }
    // What the host refused or lacks that the phone's loopback is not
    // captured, for a case's skip line; without such a lack the case fails
    // (a capture of ours that is missing), and the line says so.
    std::string UncapturedWhy()
    {
        if (captureLack_.empty())
            ADD_FAILURE() << "no lack of the host's found, yet the phone's loopback is not captured";
        return captureLack_.empty() ? "no lack of the host's (a capture of ours missing)" : captureLack_;
    }
    std::string SipUri() const { return "sip:201@127.0.0.1:" + std::to_string(pbx_->sipPort()); }

    phonetest::TempPhoneRoot root_;
    simhw::SimboardProcess board_;
    std::unique_ptr<peers::Pbx> pbx_;
    const std::string ip_ = peers::OwnLoopbackAddress();
    // The capture on lo, its tcpdump's pid (-1 without one) and, without
    // one, what the host refused or lacks.
    std::unique_ptr<peers::LoopCapture> loop_;
    pid_t deskui_ = -1, phonecore_ = -1, capture_ = -1;
    std::string captureLack_;
    std::vector<pid_t> started_;
    int pbx_port_ = 0;
};

// A kept screenshot's file.
inline std::string ShotFile(const std::string &name)
{
    return std::string(getenv("PHONE_BINARY_DIR")) + "/screenshots/" + name + ".png";
}

// The GUI's screenshot (SIGUSR1), kept under the build's screenshots as
// name; false unless it is a PNG of the panel's 480 x 272.
inline bool Screenshot(pid_t gui, const phonetest::TempPhoneRoot &root, const std::string &name,
                       std::string *png = nullptr)
{
    unlink(root.path("/screenshots/deskui.png").c_str());
    kill(gui, SIGUSR1);
    std::string shot;
    if (!WaitFor([&] { return (shot = root.readFile("/screenshots/deskui.png")).size() > 24; }, 10))
        return false;
    mkdir((std::string(getenv("PHONE_BINARY_DIR")) + "/screenshots").c_str(), 0755);
    std::ofstream(ShotFile(name)) << shot;
    if (png)
        *png = shot;
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(shot[at])) << 24 | uint32_t(uint8_t(shot[at + 1])) << 16 |
               uint32_t(uint8_t(shot[at + 2])) << 8 | uint32_t(uint8_t(shot[at + 3]));
    };
    return shot.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && shot.compare(12, 4, "IHDR") == 0 && be32(16) == 480 &&
           be32(20) == 272;
}

// What the pixel tool (png_pixel.py) prints for args, without its line
// end; a failure of the test, and "", when it fails or prints nothing.
inline std::string PixelTool(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = { "/usr/bin/python3", Src("tests/peers/png_pixel.py") };
    argv.insert(argv.end(), args.begin(), args.end());
    int status = -1;
    std::string out = peers::RunCapture(argv, &status);
    if (status != 0 || out.size() < 2 || out.back() != '\n') {
        std::string call;
        for (const std::string &a : args)
            call += " " + a;
        ADD_FAILURE() << "png_pixel.py" << call << " failed (status " << status << "):\n" << out;
        return std::string();
    }
    out.pop_back();
    return out;
}

// The R G B of a pixel of the GUI's screenshot kept as name ("" without one).
inline std::string ShotPixel(pid_t gui, const phonetest::TempPhoneRoot &root, const std::string &name, int x, int y)
{
    if (!Screenshot(gui, root, name))
        return std::string();
    return PixelTool({ ShotFile(name), std::to_string(x), std::to_string(y) });
}

// How many pixels of a region differ between two PNGs (or, with dy, from
// the region dy lower in the second); a failure of the test, and -1, when
// the pixel tool gives no count.
inline long Differing(const std::string &a, const std::string &b, int x, int y, int w, int h, int dy = 0)
{
    const std::string out = PixelTool({ "--differ", a, b, std::to_string(x), std::to_string(y), std::to_string(w),
                                        std::to_string(h), std::to_string(dy) });
    if (out.empty())
        return -1;
    char *end = nullptr;
    const long n = strtol(out.c_str(), &end, 10);
    if (*end != '\0') {
        ADD_FAILURE() << "png_pixel.py --differ " << a << " " << b << " gave no count: " << out;
        return -1;
    }
    return n;
}

// A region of a screenshot: x, y, width, height.
struct Region {
    int x, y, w, h;
};

// The GUI's screenshot kept as name, the digests of its regions (equal
// regions, equal digests); none without a screenshot or a digest.
inline std::vector<std::string> ShotRegions(pid_t gui, const phonetest::TempPhoneRoot &root, const std::string &name,
                                            const std::vector<Region> &regions)
{
    if (!Screenshot(gui, root, name))
        return {};
    std::vector<std::string> out;
    for (const Region &r : regions) {
        const std::string digest = PixelTool({ ShotFile(name), std::to_string(r.x), std::to_string(r.y),
                                               std::to_string(r.w), std::to_string(r.h) });
        if (digest.empty())
            return {};
        out.push_back(digest);
    }
    return out;
}

}  // namespace e2e
