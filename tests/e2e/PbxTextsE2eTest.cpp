// What the local PBX stand-in's texts make of a call on the phone's screen:
// a connected call's timer runs, its buttons replace Answer, digits typed
// on it reach the stand-in and are acknowledged, a request it cannot carry
// out is refused with its text; its call records stay true after a call
// ended by BYE and after two_calls.sh.
#include "StandInCall.h"

namespace {

using namespace e2e;

// Regions of the call screen.
// The status line under the name, where the speech time runs.
const Region kStatusLine = { 0, 120, 480, 44 };
// The row of fixed facilities (Hold, Transfer, Conference) above the bar.
const Region kFixedRow = { 0, 166, 480, 52 };
// The first button of the bottom bar: Answer while ringing.
const Region kFirstButton = { 0, 221, 96, 51 };
// The first fixed facility of a connected call: Hold.
const int kHoldX = 136, kHoldY = 192;
// The red handset of the bottom bar.
const int kHangUpX = 240, kHangUpY = 246;

const peers::LazyPbxText kRefusal{ { "NOTE_TEXT", "REFUSAL" } };

class PbxTexts : public StandInCallTest {
protected:
    // Whether a shot taken within about 10 s shows the region other than
    // the digest given: what the GUI draws comes after the texts it follows.
    bool LaterShotDiffers(const std::string &name, const Region &region, const std::string &digest)
    {
        for (int i = 0; i < 40; i++) {
            const auto later = Shot(name, { region });
            if (later.size() == 1 && later[0] != digest)
                return true;
            Pause(250);
        }
        return false;
    }
    // The stand-in's record of the user's current call ("" when none).
    std::string CallRecord(const std::string &user)
    {
        std::string found;
        for (const std::string &line : Lines(pbx_->Rpc({ "htable.dump", "pbx" })))
            if (Has(line, user + "::"))
                found += line + "\n";
        return found;
    }
    // The phone dials baresip (its first digit starts the call), the
    // count-th call baresip answers: call id connected.
    void DialBaresip(const std::string &id, Baresip &peer, size_t count)
    {
        Keys("2");
        ASSERT_TRUE(WaitFor([&] { return Count(peer.out(), "Incoming call") >= count; }))
            << peer.out() << pbx_->KamailioLog();
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(CallState(id, "STATE_CONNECTED")) << GuiLog() << pbx_->KamailioLog();
    }
    // Calls baresip ended: by the far end's BYE ("terminated"), or at once
    // when its media met the phone's closed port first.
    static size_t Ended(const Baresip &peer) { return Count(peer.out(), "terminated") + Count(peer.out(), "session closed"); }
    // Release on the call screen ends the call at baresip too.
    void ReleaseEndsItAtBaresip(Baresip &peer)
    {
        const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), removed = Count(GuiLog(), "Remove call Id:"),
                     ended = Ended(peer);
        EXPECT_EQ(Board("tap " + std::to_string(kHangUpX) + " " + std::to_string(kHangUpY)), "ok");
        EXPECT_TRUE(WaitFor([&] { return Ended(peer) > ended; }))
            << peer.out() << pbx_->KamailioLog() << Log();
        EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; })) << Log();
        EXPECT_TRUE(WaitFor([&] { return Count(GuiLog(), "Remove call Id:") > removed; })) << GuiLog();
        EXPECT_EQ(Board("hook down"), "ok");
    }
};

// baresip calls and the phone answers: the connected call's buttons
// replace Answer, its timer runs, a digit typed reaches the stand-in and is
// acknowledged, Hold is refused with the stand-in's text, Mute is answered
// with Unmute, Release ends it.
TEST_F(PbxTexts, AnsweredCallShowsItsButtonsAndTimerTakesDigitsAndRefusesHold)
{
    auto peer = StartBaresip(SipUri());
    ASSERT_TRUE(CallState("1", "STATE_RINGING")) << GuiLog() << Log() << peer->out();
    const auto ringing = Shot("e2e_texts_ringing", { kFixedRow, kFirstButton });
    ASSERT_EQ(ringing.size(), 2u);
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED")) << GuiLog() << pbx_->KamailioLog();
    // The connected text: digits at once, the timer on, the call's buttons.
    const std::string connectedText = peers::PbxText({ "LF", "EDIT_MODE", "EDIT_EACH_DIGIT", "LF", "SPEECH_TIMER",
                                                        "TIMER_RUNNING", "=00000", "LF" }) +
                                      ConnectedButtons();
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), connectedText); })) << Log();

    const auto connected = Shot("e2e_texts_connected", { kFixedRow, kFirstButton, kStatusLine });
    ASSERT_EQ(connected.size(), 3u);
    EXPECT_NE(connected[0], ringing[0]) << "Hold, Transfer and Conference above the bar";
    EXPECT_NE(connected[1], ringing[1]) << "the first button is no longer Answer";
    // The timer: a later screenshot's status line differs.
    EXPECT_TRUE(LaterShotDiffers("e2e_texts_timer", kStatusLine, connected[2])) << "the speech time stands still";

    // A digit typed on the connected call: a digit text, acknowledged.
    const std::string ack = "[" + DigitAck() + "]";
    const size_t acks = Count(Log(), ack);
    Keys("5");
    EXPECT_TRUE(WaitFor([&] { return Has(pbx_->KamailioLog(), "pbx: 201 typed '5': acknowledged"); }))
        << pbx_->KamailioLog();
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), ack) > acks; })) << Log();

    // Hold needs a PBX that holds the media: refused, its text (without the
    // note's tag) shown as a toast.
    const std::string toast = "ToastNotification::addNotification " + std::string(kRefusal).substr(3) + "\n";
    const size_t toasts = Count(GuiLog(), toast);
    EXPECT_EQ(Board("tap " + std::to_string(kHoldX) + " " + std::to_string(kHoldY)), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), kRefusal); })) << Log() << pbx_->KamailioLog();
    EXPECT_TRUE(WaitFor([&] { return Count(GuiLog(), toast) > toasts; }, 10)) << "the refusal's toast\n" << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_texts_refused"));
    EXPECT_TRUE(CallState("1", "STATE_CONNECTED", 2)) << "the call stays connected\n" << GuiLog();

    // Mute: the phone mutes on the PBX's answer, whose bar offers Unmute.
    EXPECT_EQ(Board("tap 144 246"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), peers::PbxText({ "LF" }) + ConnectedButtons("FAC_UNMUTE")); }))
        << Log() << GuiLog();

    ReleaseEndsItAtBaresip(*peer);
}

// baresip ends the first call by BYE: the stand-in forgets it; the phone's
// Release of the next call still ends that call at baresip.
TEST_F(PbxTexts, ReleaseIsActedOnAfterACallEndedByBye)
{
    auto peer = StartBaresip();
    DialBaresip("1", *peer, 1);
    EXPECT_TRUE(Has(CallRecord("201"), "201::ci")) << pbx_->Rpc({ "htable.dump", "pbx" });
    ASSERT_TRUE(peer->hangUp());
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return CallRecord("201").empty(); }, 10)) << pbx_->Rpc({ "htable.dump", "pbx" });

    DialBaresip("2", *peer, 2);
    ReleaseEndsItAtBaresip(*peer);
    EXPECT_TRUE(WaitFor([&] { return CallRecord("201").empty(); }, 10)) << pbx_->Rpc({ "htable.dump", "pbx" });
}

// two_calls.sh: Hold on the two-call screen is refused with the PBX's
// text; once it ended, the stand-in takes the phone's texts again, so a
// call from baresip has its Release acted on.
TEST_F(PbxTexts, AfterTwoCallsTheStandInActsOnTheReleaseOfACallFromBaresip)
{
    pid_t two = TwoCalls();
    ASSERT_TRUE(CallState("61 3")) << GuiLog() << root_.readFile("/two_calls.out");
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("61 4")) << GuiLog();
    ASSERT_TRUE(CallState("62 8")) << GuiLog();
    EXPECT_EQ(Board("tap " + std::to_string(kHoldX) + " " + std::to_string(kHoldY)), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), kRefusal); })) << Log() << root_.readFile("/pbx/texts.msg");

    EXPECT_EQ(Board("hook down"), "ok");
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(two, &status, WNOHANG) == two; }, 40))
        << root_.readFile("/two_calls.out");
    EXPECT_TRUE(Has(root_.readFile("/two_calls.out"), "two_calls: ended")) << root_.readFile("/two_calls.out");
    EXPECT_FALSE(Has(pbx_->Rpc({ "pv.shvGet", "pbx_info" }), "sip:")) << pbx_->Rpc({ "pv.shvGet", "pbx_info" });
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();

    auto peer = StartBaresip();
    DialBaresip("1", *peer, 1);
    // Its digit text reaches the stand-in again, which acknowledges it.
    Keys("5");
    EXPECT_TRUE(WaitFor([&] { return Has(pbx_->KamailioLog(), "pbx: 201 typed '5': acknowledged"); }))
        << pbx_->KamailioLog();
    ReleaseEndsItAtBaresip(*peer);
}

// The text the phone shows for the stand-in's error code (named in
// pbx_texts.cfg): its provisioned language string, English.
std::string ErrorText(const std::string &code)
{
    return peers::PbxText({ code + "_TEXT" });
}

// A call started with no number (hook, speaker key, headset key on the
// home screen) or with one no registered user has: the stand-in refuses it
// with its error code, whose provisioned text the call screen shows; its
// log has no ERROR line.
TEST_F(PbxTexts, CallsWithNoNumberOrAnUnknownOneAreRefusedWithThePbxsText)
{
    // The provisioned language strings hold the texts (English, the first
    // language: text number = code - 7500).
    const std::string table = root_.readFile("/kolven/config/BoundSipPhone/languageString.cnfg");
    for (const char *code : { "ERR_NO_NUMBER", "ERR_NO_USER" }) {
        const size_t at = 2 + size_t(std::stoi(peers::PbxText({ code })) - 7500) * 41;
        ASSERT_GT(table.size(), at + 41) << code;
        EXPECT_EQ(std::string(table.c_str() + at), ErrorText(code)) << code;
    }

    // The message line in the middle of the call area, as it shows each
    // text (known shots, looked at).
    const Region message = { 0, 88, 480, 40 };
    struct Start {
        const char *how, *end, *code, *logged;
    };
    const Start starts[] = {
        { "hook up", "hook down", "ERR_NO_NUMBER", "pbx: 201 called with no number: refused" },
        { "key 0x113", "key 0x113", "ERR_NO_NUMBER", "pbx: 201 called with no number: refused" },
        { "key 0x112", "key 0x112", "ERR_NO_NUMBER", "pbx: 201 called with no number: refused" },
        // 9 begins no user's number.
        { "key 9", "", "ERR_NO_USER", "pbx: 201 dialled '9': no such user" },
    };
    size_t ended = 0;
    for (const Start &s : starts) {
        SCOPED_TRACE(s.how);
        const std::string code = peers::PbxText({ s.code });
        const std::string errorInfo = "errorInfo =  " + std::to_string(std::stoi(code) - 7500);
        const size_t refused = Count(pbx_->KamailioLog(), s.logged), errors = Count(GuiLog(), errorInfo);
        EXPECT_EQ(Board(s.how), "ok");
        EXPECT_TRUE(WaitFor([&] { return Count(pbx_->KamailioLog(), s.logged) > refused; })) << pbx_->KamailioLog();
        EXPECT_TRUE(WaitFor([&] { return Has(Log(), "callInfo.xErrorCode [" + code + "]"); })) << Log();
        EXPECT_TRUE(WaitFor([&] { return Count(GuiLog(), errorInfo) > errors; })) << GuiLog();
        // Drawn after the log line: a later shot may be needed.
        const std::string shot = std::string("e2e_texts_refused_") + s.code,
                          known = Src("tests/e2e/shots/refused_") + s.code + ".png";
        long differing = -1;
        for (int i = 0; i < 20; i++) {
            ASSERT_TRUE(Screenshot(deskui_, root_, shot));
            differing = Differing(ShotFile(shot), known, message.x, message.y, message.w, message.h);
            if (differing <= 0)
                break;
            Pause(250);
        }
        EXPECT_EQ(differing, 0) << "the message line of " << ShotFile(shot) << " is not that of " << known
                                << ", which shows \"" << ErrorText(s.code) << "\" (a new text needs a new shot)";
        if (*s.end) {
            EXPECT_EQ(Board(s.end), "ok");
        }
        EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > ended; })) << Log();
        ended = Count(Log(), "to [CALLFSM_STATE_IDLE]");
    }
    EXPECT_FALSE(Has(pbx_->KamailioLog(), "ERROR")) << pbx_->KamailioLog();
}

// A call the phone makes: the answer brings its connected text (no empty
// PBX text); DSS17, Account Code, opens on it since its buttons offer it,
// and the code typed there reaches the stand-in, which answers with the
// connected call again.
TEST_F(PbxTexts, ACallThePhoneMakesIsConnectedByTheAnswerAndTakesAnAccountCode)
{
    auto peer = StartBaresip();
    DialBaresip("1", *peer, 1);
    // The answer itself carried the connected text, and the
    // acknowledgement of the first digit with it.
    const std::string connect = "Get Event[CALL_EV_SIP_CONNECT] in state[CALLFSM_STATE_OG_PROCEEDING]\n"
                                "SYS_INFO: Received message from Server [" +
                                peers::PbxText({ "MSG_CALL", "LF", "CALL_ID", "=01", "LF", "CALL_STATE", "STATE_CONNECTED" });
    EXPECT_TRUE(Has(Log(), connect)) << Log();
    EXPECT_TRUE(Has(Log(), DigitAck() + "]")) << Log();
    EXPECT_FALSE(Has(Log(), "Received Message Length is zero")) << Log();

    EXPECT_EQ(Board("key 0x111"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 39 "); }, 10)) << GuiLog();
    Keys("12");
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_texts_account_code"));
    // OK, in the title bar.
    EXPECT_EQ(Board("tap 435 23"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(pbx_->KamailioLog(), "pbx: 201 chose account code 012"); }))
        << pbx_->KamailioLog() << GuiLog();
    EXPECT_TRUE(CallState("1", "STATE_CONNECTED", 2)) << "the call goes on\n" << GuiLog();

    ReleaseEndsItAtBaresip(*peer);
}

}  // namespace
