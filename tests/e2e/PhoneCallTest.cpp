// The whole phone as ./run starts it (simboard, the local PBX stand-in,
// deskui offscreen, phonecore) in calls with real peers through kamailio:
// baresip calls it and each side hears the other's sine; the phone goes
// off-hook and a sipp PBX scenario takes its call. The loopback capture of
// the phone's address is checked by tshark.
#include "PhoneFixture.h"
#include "Baresip.h"

#include "devio/DevIo.h"

#include <fcntl.h>

#include <cctype>
#include <cmath>
#include <set>

namespace {

using namespace e2e;

const char kDigitAck[] = "102\n033\n";  // the PBX's acknowledgement of digits

// The version line of the board's kernel, read as phonecore reads it.
std::string KernelVersion()
{
    char text[80] = {};
    int fd = DevOpen("/proc/sys/kernel/version", O_RDONLY);
    if (fd >= 0) {
        if (DevRead(fd, text, sizeof text - 1) < 0)
            text[0] = 0;
        DevClose(fd);
    }
    return text;
}

// Captured lines "CSeq|time|rest", one per transaction: a packet that
// repeats an earlier one's CSeq and rest is its retransmission (a peer that
// was slow to answer or acknowledge it); "time|rest" of the first.
std::vector<std::string> PerTransaction(const std::string &captured)
{
    std::vector<std::string> first;
    std::set<std::string> seen;
    for (const std::string &line : Lines(captured)) {
        const size_t cseq = line.find('|'), time = line.find('|', cseq + 1);
        if (seen.insert(line.substr(0, cseq) + line.substr(time)).second)
            first.push_back(line.substr(cseq + 1));
    }
    return first;
}

TEST_F(PhoneCallTest, BaresipCallsThePhoneHandsetAnswersBothHearEachOtherAndHookDownHangsUp)
{
    EXPECT_FALSE(RingerLit());
    Baresip peer(root_.root() + "/baresip", *pbx_, PbxPassword(root_.root(), "peer"), SipUri());

    // kamailio put the PBX's call text beside baresip's SDP: the phone rings.
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << Log() << peer.out();
    EXPECT_TRUE(Has(Log(), "015Softphone 202\n")) << Log();
    EXPECT_TRUE(RingerBlinks());
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 1"); })) << GuiLog();

    // The handset answers through the hook path while baresip is stopped:
    // the phone sends its 200 again until baresip, going on, acknowledges
    // it; both sides talk.
    const std::string answers = "ip.src == " + ip_ + " && sip.Status-Code == 200 && sip.CSeq.method == \"INVITE\"";
    // The packets of captured lines (tshark's own notes left out).
    const auto packets = [](const std::string &captured) {
        size_t n = 0;
        for (const std::string &line : Lines(captured))
            n += !line.empty() && isdigit(static_cast<unsigned char>(line[0]));
        return n;
    };
    {
        // baresip goes on however this block ends.
        struct Stopped {
            pid_t pid;
            ~Stopped()
            {
                if (pid > 0)
                    kill(pid, SIGCONT);
            }
        } stopped{ capture_ > 0 ? peer.pid() : -1 };
        if (stopped.pid > 0) {
            ASSERT_EQ(kill(stopped.pid, SIGSTOP), 0);
        }
        EXPECT_EQ(Board("hook up"), "ok");
        if (stopped.pid > 0) {
            ASSERT_TRUE(WaitFor([&] { return packets(Captured(answers, { "frame.number" })) >= 3; }))
                << Captured(answers, { "frame.number" });
        }
    }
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
    // The hook is no programmable key: the call screen looked it up quietly.
    EXPECT_FALSE(Has(GuiLog(), "Invalid dssKey in dssKeyFeatureId")) << GuiLog();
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
    const std::vector<std::string> fields = { "sip.CSeq.seq", "frame.time_epoch", "sdp.media_attr", "sip.to.tag" };
    std::vector<std::string> offers = PerTransaction(Captured(toPhone, fields));
    const std::string sent = Captured(answers, fields);
    std::vector<std::string> oks = PerTransaction(sent);
    ASSERT_EQ(offers.size(), 3u) << Captured(toPhone, fields);
    ASSERT_EQ(oks.size(), 3u) << sent;
    EXPECT_GT(packets(sent), oks.size()) << "the first answer was sent again\n" << sent;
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
    // Its numbers rise by one per packet sent, across the hold (baresip
    // shares the address: the phone's port is in its answer).
    const std::string port = Lines(Captured(answers, { "sdp.media.port" }))[0];
    std::vector<std::string> seqs = Lines(Captured("rtp && udp.srcport == " + port, { "rtp.seq" }));
    ASSERT_GT(seqs.size(), 100u);
    for (size_t i = 1; i < seqs.size(); i++)
        ASSERT_EQ(atol(seqs[i].c_str()), (atol(seqs[i - 1].c_str()) + 1) & 0xFFFF) << "packet " << i;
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
TEST_F(PhoneCallTest, HeldCallShowsInTheStripAndIsOfferedForTransfer)
{
    // The PBX answers each request with the active call's state.
    pid_t texts = PbxTexts(2, "100\n01261\n01304\n");
    pid_t sipp = Sipp("pbx_two_calls.xml", Caller, { "-key", "lf", "\n" });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_RINGING]"); })) << SippLog();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Insert into CallHandler: 62"); })) << GuiLog() << SippLog();
    EXPECT_TRUE(Has(GuiLog(), "Insert into CallHandler: 61"));
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_two_calls"));

    // Transfer offers the held call (below "New number"); choosing it asks
    // for the transfer. The tap waits until the list takes touches.
    ASSERT_EQ(Board("tap 239 192"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "call list shown with 2 rows"); }, 20)) << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_transfer_offers_held_call"));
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
    // The kernel build date the board serves reached the GUI at start-up.
    const std::string version = KernelVersion();
    char month[4] = {};
    int day = 0, year = 0;
    ASSERT_EQ(sscanf(version.c_str(), "#1 %*s %3s %d %*s UTC %d", month, &day, &year), 3) << version;
    const int m = int(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(month)) / 3 + 1;
    EXPECT_TRUE(Has(GuiLog(), "Kernel date: " + std::to_string(day) + "/" + std::to_string(m) + "/" +
                                  std::to_string(year)))
        << version << GuiLog();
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
// the provisioning server, which accepts it as the PBX does by default;
// the row is marked and the GUI keeps the setting.
TEST_F(PhoneCallTest, ForwardAlwaysIsPostedAndTheAcceptedRowIsMarked)
{
    const auto setMark = [&](const std::string &name) { return ShotPixel(deskui_, root_, name, 458, 68); };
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
    EXPECT_TRUE(Has(root_.readFile("/kolven/config/BoundSipPhone/callFwd.cnfg"), "4711")) << GuiLog();
}

// A contact added on the directory window: phonecore posts it to the
// provisioning server, whose reply accepts it under its own index; the
// contact is listed and a tap on its row calls it with that index.
TEST_F(PhoneCallTest, ContactAddedOnTheWindowIsPostedAndTheAcceptedOneIsListed)
{
    pbx_->SetPostReply("<RESPONSE><GLOBAL_CONTACT><STATUS>2</STATUS><INDEX_NUMBER>300</INDEX_NUMBER>"
                       "</GLOBAL_CONTACT></RESPONSE>");
    const std::string directory = "/kolven/config/BoundSipPhone/globalContact1.cnfg";
    // Add opens the pane with the name focused; its letters by multi-tap.
    OpenContacts();
    FillNewContact("568", "4712");
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_contact_add"));
    EXPECT_FALSE(Has(root_.readFile(directory), "JMT"));
    ASSERT_EQ(Board("tap 435 23"), "ok");
    ASSERT_TRUE(WaitFor([&] { return !pbx_->Posted("GLOBAL_CONTACT").empty(); })) << pbx_->Requests() << GuiLog();
    const std::string posted = pbx_->Posted("GLOBAL_CONTACT").front();
    EXPECT_TRUE(Has(posted, "<NEW_NAME>JMT</NEW_NAME>") && Has(posted, "<NEW_NUMBER>4712</NEW_NUMBER>")) << posted;
    // Accepted: the GUI stores it and lists it second (Desk 201, JMT, ...).
    ASSERT_TRUE(WaitFor([&] { return Has(root_.readFile(directory), "JMT"); }, 20)) << Log() << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_contact_added"));
    ASSERT_EQ(Board("tap 200 96"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), ":call from contact:  JMT 4712 300 "); }, 10)) << GuiLog();
}

// A hotline to an extension saved on its window: phonecore posts it, the
// server's accepting reply sets the hotline (its menu icon marked); the next
// touch of the icon switches it off through the server again.
TEST_F(PhoneCallTest, HotlineSavedOnTheWindowIsPostedAndTheNextOpeningSwitchesItOff)
{
    pbx_->SetPostReply("<RESPONSE><HOTLINE><STATUS>1</STATUS></HOTLINE></RESPONSE>");
    const auto marked = [&](bool on) {
        return Count(GuiLog(), std::string("feature : 16  setEnable : ") + (on ? "true" : "false"));
    };
    ASSERT_EQ(Board("tap 424 248"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    NextMenuPage();
    ASSERT_EQ(Board("tap 144 100"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 16 "); }, 10)) << GuiLog();
    EXPECT_EQ(marked(true), 0u);
    // "Hotline on" Extension, its number on the keypad, Save.
    ASSERT_EQ(Board("tap 300 71"), "ok");
    Pause(500);
    ASSERT_EQ(Board("tap 240 107"), "ok");
    Pause(500);
    ASSERT_EQ(Board("tap 330 121"), "ok");
    Pause(500);
    Keys("201");
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_hotline_extension"));
    ASSERT_EQ(Board("tap 435 23"), "ok");
    ASSERT_TRUE(WaitFor([&] { return marked(true) == 1; })) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_hotline_marked"));
    std::vector<std::string> posted = pbx_->Posted("HOTLINE");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(Has(posted[0], "<STATUS>1</STATUS>") && Has(posted[0], "<TYPE>0</TYPE>") &&
                Has(posted[0], "<DEST_NUM>201</DEST_NUM>"))
        << posted[0];
    // Set: the icon's next touch posts the switch-off, no window opens.
    const size_t off = marked(false);
    ASSERT_EQ(Board("tap 144 100"), "ok");
    ASSERT_TRUE(WaitFor([&] { return marked(false) > off; })) << pbx_->Requests() << GuiLog();
    posted = pbx_->Posted("HOTLINE");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_TRUE(Has(posted[1], "<STATUS>0</STATUS>")) << posted[1];
    EXPECT_EQ(Count(GuiLog(), "HotlineScreen::changeVisibility >> flag :true"), 1u) << GuiLog();
}

// An alarm added on its window (the time the pane shows, once only): phonecore
// posts it, and the row appears only with the server's accepting reply.
TEST_F(PhoneCallTest, AlarmAddedOnTheWindowIsPostedAndShownAfterTheReply)
{
    pbx_->SetPostReply("<RESPONSE><ALARM><STATUS>1</STATUS></ALARM></RESPONSE>");
    // The delete icon of the first row.
    const auto deleteIcon = [&](const std::string &name) {
        int r = 0, g = 0, b = 0;
        const std::string rgb = ShotPixel(deskui_, root_, name, 441, 71);
        return sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b) == 3 && r > 180 && g > 180 && b > 180;
    };
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    EXPECT_FALSE(deleteIcon("e2e_alarm_empty"));
    ASSERT_NO_FATAL_FAILURE(AddAlarm());
    ASSERT_TRUE(WaitFor([&] { return !pbx_->Posted("ALARM").empty(); })) << pbx_->Requests() << GuiLog();
    const std::string posted = pbx_->Posted("ALARM").front();
    std::smatch hour, minute;
    ASSERT_TRUE(std::regex_search(posted, hour, std::regex("<HOUR>([0-9]+)</HOUR>")) &&
                std::regex_search(posted, minute, std::regex("<MINUTE>([0-9]+)</MINUTE>")) &&
                Has(posted, "<METHOD>1</METHOD>") && Has(posted, "<TYPE>1</TYPE>"))
        << posted << "\n" << pbx_->Requests();
    // Accepted: stored and listed with the posted time.
    const std::string row = "Alarm data with entry [ 0 ] time " + hour.str(1) + " : " + minute.str(1) + " Type 1";
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), row); })) << row << "\n" << Log() << GuiLog();
    bool shown = false;
    for (int i = 0; i < 20 && !(shown = deleteIcon("e2e_alarm_added")); i++)
        Pause(250);
    EXPECT_TRUE(shown) << "the first row's delete icon\n" << GuiLog();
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
    EXPECT_TRUE(RingerGoesDark());
}

// French chosen on Phone Settings' Language list: phonecore posts it, the
// server's default acceptance answers, the GUI switches to French with no
// failure toast and keeps it in phone.cnfg.
TEST_F(PhoneCallTest, LanguageChosenOnTheScreenIsPostedAcceptedAndStored)
{
    // The record's first field, little-endian.
    const auto stored = [&] {
        const std::string rec = root_.readFile("/kolven/config/BoundSipPhone/phone.cnfg");
        return rec.size() < 4 ? -1
                              : int(uint8_t(rec[0]) | uint8_t(rec[1]) << 8 | uint8_t(rec[2]) << 16 |
                                    uint8_t(rec[3]) << 24);
    };
    EXPECT_EQ(stored(), 0);
    ASSERT_EQ(Board("tap 424 248"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    // Settings is on the main menu's third page, Phone Settings its second icon.
    NextMenuPage();
    NextMenuPage();
    ASSERT_EQ(Board("tap 337 100"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "slotMainIconClickEvent >> id : 192"); }, 10)) << GuiLog();
    Pause(500);
    ASSERT_EQ(Board("tap 146 112"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 194 "); }, 10)) << GuiLog();
    // The Language row is below the first screen: the rows dragged up.
    Pause(500);
    for (int y = 260; y >= 50; y -= 15) {
        EXPECT_EQ(Board("touch 240 " + std::to_string(y)), "ok");
        Pause(40);
    }
    EXPECT_EQ(Board("release"), "ok");
    Pause(800);
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_language_rows"));
    ASSERT_EQ(Board("tap 240 196"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "slotComboBoxListVisibility-->visible  true"); }, 10)) << GuiLog();
    Pause(500);
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_language_list"));
    const size_t from = GuiLog().size();
    // The GUI's log from here on (all of it if it started again).
    const auto since = [&] {
        const std::string log = GuiLog();
        return log.size() < from ? log : log.substr(from);
    };
    // French, the list's second row: choosing it submits it.
    ASSERT_EQ(Board("tap 240 132"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(since(), "submitSelectedLanguage. selected language index: 1"); }, 10))
        << since();
    ASSERT_TRUE(WaitFor([&] { return !pbx_->Posted("LANGUAGE").empty(); })) << pbx_->Requests() << Log();
    const std::string posted = pbx_->Posted("LANGUAGE").front();
    EXPECT_TRUE(Has(posted, "<SELECTED_LANG>1</SELECTED_LANG>")) << posted;
    const std::string loaded = "Phone:succesfully Language Loaded  \":/Languages_TK430/Lang_fr.qm\"";
    ASSERT_TRUE(WaitFor([&] { return Has(since(), loaded); })) << since() << Log();
    const std::string gui = since();
    EXPECT_TRUE(Has(gui, "Language submit successfully")) << gui;
    EXPECT_TRUE(Has(gui, "Successfuly Updated file phone.cnfg")) << gui;
    for (const char *failure : { "ToastNotification::addNotification", "iERejectRespHandler for Language",
                                 "iELocalErrorRespHandler for Language", "Lang Change Rejected" })
        EXPECT_FALSE(Has(gui, failure)) << gui;
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_language_french"));
}

}  // namespace
