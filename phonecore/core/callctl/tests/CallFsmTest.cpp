// The call machine through whole calls: offers, answers, outgoing calls,
// releases and errors, on the stepped timer table and recording SIP and
// media libraries, with the PBX text reception and the GUI queue real.
#include <cstring>

#include "CallCtlKit.h"
#include "common/UiMsg.h"
#include "config/DeviceCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/Led.h"
#include "core/PbxStore.h"

using namespace callctltest;

namespace {

// The PBX text of the answer command for call 3.
const char kAnswer3[] = "101\n029091\n01203\n";

// The lambdas in the row tables take the fixture as a CallFsmTest reference because they capture
// nothing; they can call the kit's helpers since those are public in CallCtlTest.
class CallFsmTest : public CallCtlTest {};

// ---- incoming calls -------------------------------------------------------

TEST_F(CallFsmTest, OfferRingsThenHandsetAnswersConnectsAndFarEndHangsUp)
{
    // The default text is for call 3, which is why the accept body further down must equal
    // kAnswer3.
    Offer(AlertingCall(0));
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING);
    EXPECT_TRUE(libs.Has("SIPLib_SendRinging 0"));
    EXPECT_TRUE(libs.Has("Media_StartRingerLed"));
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 8 3 0")) << "internal tune on the speaker";
    EXPECT_TRUE(libs.Has("Media_SetSpeechPath 1"));
    // Has searches all that was recorded since the last clear, so emptying the list here ties the
    // checks below to the answer and not to the ringing.
    libs.calls.clear();

    // The hook event is only queued by the dispatch; the machine acts on it in Run, so the state
    // must not be read before that.
    DispatchHookEvent(PH_HOOK_OFF, 255, 255);
    Run();
    EXPECT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
    EXPECT_TRUE(libs.Has(std::string("SIPLib_AcceptCall 0 ") + kAnswer3));
    EXPECT_TRUE(libs.Has("Media_StopRingerLed"));
    EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_HANDSET);
    EXPECT_EQ(callInfo.answerSent, 1);

    // The far end's address is flagged as different, yet the media does not wait, because this
    // call was answered with the feature 91 text. The same Connect(1) after a key answer gives
    // "wait 1", see AnsweredByKeyWaitsForFarEndMediaWhenItsAddressDiffers.
    Connect(1);
    EXPECT_EQ(State(), CALLFSM_STATE_MATURE);
    EXPECT_TRUE(libs.Has("Media_ConnectRtp 0 wait 0")) << "answered with 91: no wait for far-end media";
    // Reads the GUI queue and drops the result, so that the items fetched after the release belong
    // to the release alone.
    Ui();

    Release(4);
    EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
    // Find returns a pointer to one of the items passed in, so the vector has to be kept in a
    // local for as long as that pointer is used.
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *cleanup = Find(ui, MSG_TYPE_SYSINFO, IE_SYSINFO_CALL_CLEANUP);
    ASSERT_NE(cleanup, nullptr);
    EXPECT_EQ(cleanup->subIe, 9);
    // The cleanup item carries who or what ended the call: 0 here, against 1 when an error runs
    // out in ErrorEndsAfterThreeSecondsWithCodeTwo.
    EXPECT_EQ(actest::U32(cleanup->data), 0u) << "far end released";
    EXPECT_TRUE(libs.Has("Media_FreeSession 0"));
    EXPECT_EQ(callMsgInfo[0].inUse, 0);
}

// One way of answering a ringing call and the text it must put into the accept. The action is a
// plain function pointer, so a row's lambda can't capture and gets the fixture as its argument.
struct AnswerRow {
    const char *name;
    void (*answer)(CallFsmTest &);
    const char *acceptBody; // "" = the key's or digits' own text
};

// The accept carries what the user did, not one fixed text: key 7 gives "03607", digit 5 gives
// "0355", and feature 91 with call id 3 gives the same answer command as lifting the handset. All
// three answer on the speaker.
TEST_F(CallFsmTest, RingingCallIsAnsweredByEachUserAction)
{
    const AnswerRow rows[] = {
        { "key", [](CallFsmTest &t) { t.Key(CALL_EV_KEY, 7); }, "103\n03607\n" },
        { "digits", [](CallFsmTest &t) { t.Digits("5"); }, "102\n0355\n" },
        { "feature 91", [](CallFsmTest &t) { t.Feature(91, { 3 }); }, kAnswer3 },
    };
    for (const AnswerRow &r : rows) {
        SCOPED_TRACE(r.name);
        // The framework calls SetUp once per test, so a table test calls it again for each row;
        // otherwise a row would start in the state and with the recordings of the row before.
        SetUp();
        Offer(AlertingCall(0));
        ASSERT_EQ(State(), CALLFSM_STATE_RINGING);
        r.answer(*this);
        EXPECT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
        EXPECT_TRUE(libs.Has(std::string("SIPLib_AcceptCall 0 ") + r.acceptBody)) << libs.With("SIPLib_Accept")[0];
        EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_SPEAKER);
        // The call is still being set up when the row ends, and the call data is global, so it is
        // ended here and not left to the next row or test.
        SoftDisConnectCall();
    }
}

TEST_F(CallFsmTest, AutoAnswerAfterItsTimerUnlessAnsweredFirst)
{
    autoAnswer.autoAnswerEnableFlag = 1;
    autoAnswer.autoAnswerTimer = 5;
    Offer(AlertingCall(0));
    // With the timer at 5, four seconds must leave the call ringing and the fifth must answer it;
    // stepping 4 and then 1 checks both sides of the limit.
    Seconds(4);
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING);
    Seconds(1);
    EXPECT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
    EXPECT_TRUE(libs.Has(std::string("SIPLib_AcceptCall 0 ") + kAnswer3));

    SetUp();
    Offer(AlertingCall(0));
    ProcMenuAccessRequest();
    Seconds(6);
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING) << "opening the menu stops the automatic answer";
}

// Modes 1 to 3 go from idle straight to IC_PROCEEDING: no 180 is sent, the answer command is the
// one a lifted handset gives, and the speaker is used. Since that command is the feature 91 text,
// the media does not wait for the far end either.
TEST_F(CallFsmTest, AnswerModesAnswerAtOnceInIdle)
{
    const struct { int mode; bool ledOff; } rows[] = { { 1, true }, { 2, false }, { 3, true } };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        SetUp();
        Offer(AlertingCall(r.mode));
        EXPECT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
        EXPECT_FALSE(libs.Has("SIPLib_SendRinging 0"));
        EXPECT_TRUE(libs.Has(std::string("SIPLib_AcceptCall 0 ") + kAnswer3));
        EXPECT_EQ(callInfo.answerSent, 1);
        EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_SPEAKER);
        Connect(1);
        EXPECT_TRUE(libs.Has("Media_ConnectRtp 0 wait 0"));
        SoftDisConnectCall();
    }
}

// Differs from the handset answer in the first test only in the accept text: a key press sends its
// own key text and not the feature 91 command, and then a differing far-end address makes the
// media wait.
TEST_F(CallFsmTest, AnsweredByKeyWaitsForFarEndMediaWhenItsAddressDiffers)
{
    Offer(AlertingCall(0));
    Key(CALL_EV_KEY, 7);
    Connect(1);
    EXPECT_TRUE(libs.Has("Media_ConnectRtp 0 wait 1"));
}

// Feature 95 carries the flag in byte 0 and the call id in byte 4. With flag 1 and call 3 the
// INVITE itself is refused with 486, busy here. With flag 0 and call 4 the connection must
// survive, because call 3 is still ringing on it.
TEST_F(CallFsmTest, RejectWithFlagRefusesTheInviteWithoutItOnlyDropsThatCall)
{
    Offer(AlertingCall(0));
    Feature(95, { 1, 0, 0, 0, 3, 0, 0, 0 });
    EXPECT_TRUE(libs.Has("SIPLib_ReleaseCall 0 486"));
    EXPECT_EQ(State(), CALLFSM_STATE_IDLE);

    SetUp();
    Offer(AlertingCall(0, 3));
    static CallEv_t info;
    memset(&info, 0, sizeof info);
    info.type = CALL_EV_SIP_INFO;
    // A second alerting call reaches a ringing phone in the body of an INFO and not as a new
    // INVITE; it takes the next entry of the call store, index 1.
    snprintf(info.data.info.body, sizeof info.data.info.body, "%s", AlertingCall(0, 4).c_str());
    Post(info);
    ASSERT_EQ(callMsgInfo[1].inUse, 1);
    Feature(95, { 0, 0, 0, 0, 4, 0, 0, 0 });
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING);
    EXPECT_FALSE(libs.Has("SIPLib_ReleaseCall 0 486"));
    // The refusal of call 4 goes out as one INFO on the ringing connection, in place of a SIP
    // release that would have ended call 3 as well.
    ASSERT_EQ(libs.infos.size(), 1u);
    EXPECT_EQ(callMsgInfo[0].callId, 3);
    EXPECT_EQ(callMsgInfo[1].inUse, 0) << "call 4 left the store";
}

// Muting and answering are separate: the ACK key stops the tune and sets ringMuted, while the LED
// goes on showing the waiting call until it is answered.
TEST_F(CallFsmTest, AckKeyStopsTheTuneButNotTheRingerLed)
{
    Offer(AlertingCall(0));
    libs.calls.clear();
    Key(CALL_EV_ACK_KEY);
    EXPECT_TRUE(libs.Has("Media_StopTone 0"));
    EXPECT_FALSE(libs.Has("Media_StopRingerLed"));
    EXPECT_EQ(callInfo.ringMuted, 1);
    Key(CALL_EV_OFF_HOOK);
    EXPECT_TRUE(libs.Has("Media_StopRingerLed"));
}

// ---- outgoing calls --------------------------------------------------------

TEST_F(CallFsmTest, OutgoingCallsSendTheUserActionAsTheInviteBody)
{
    // An empty body means the text is not compared, so the feature rows check the device and the
    // INVITE only. The other texts follow the action: key 12 gives "03612", and digits 42 in
    // column 3 give "03542" and then "03403". Digits without a column, as in the answer test, have
    // no second line.
    const struct {
        const char *name;
        void (*start)(CallFsmTest &);
        const char *body;
        uint32_t path;
    } rows[] = {
        { "hook", [](CallFsmTest &) { DispatchHookEvent(PH_HOOK_OFF, 255, 255); }, "103\n03699\n", PH_AUDIO_HANDSET },
        { "key", [](CallFsmTest &t) { t.Key(CALL_EV_KEY, 12); }, "103\n03612\n", PH_AUDIO_SPEAKER },
        { "digits", [](CallFsmTest &t) { t.Digits("42", 3); }, "102\n03542\n03403\n", PH_AUDIO_SPEAKER },
        { "feature 6 on the handset", [](CallFsmTest &t) { t.Feature(6, { 0 }); }, "", PH_AUDIO_HANDSET },
        { "feature 7 on the headset", [](CallFsmTest &t) { t.Feature(7, { 1 }); }, "", PH_AUDIO_HEADSET },
        { "feature 8 on the speaker", [](CallFsmTest &t) { t.Feature(8, { 2 }); }, "", PH_AUDIO_SPEAKER },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        r.start(*this);
        // Needed by the hook row, whose event is still queued. The other rows have already run the
        // machine through their helper, and Run then finds an empty queue.
        Run();
        EXPECT_EQ(State(), CALLFSM_STATE_OG_PROCEEDING);
        ASSERT_EQ(libs.invites.size(), 1u);
        if (r.body[0]) {
            EXPECT_STREQ(libs.invites[0].body, r.body);
        }
        EXPECT_EQ(GetPhAudioPath(), r.path);
        EXPECT_EQ(libs.invites[0].connMode, 3u);
        EXPECT_EQ(libs.invites[0].transport, 4u);
        SoftDisConnectCall();
        // Ending the call does not put the handset down, so the hook row would otherwise leave it
        // lifted for the rows and tests that follow.
        SetPhoneHandSetOnHook();
    }
}

TEST_F(CallFsmTest, HookOffTellsTheGuiAndPutsTheUserIdInTheRequest)
{
    // The user id must be in the configuration before the hook event runs, as the INVITE is built
    // from it during that run.
    snprintf(sipCnfg.userId, sizeof sipCnfg.userId, "2001");
    DispatchHookEvent(PH_HOOK_OFF, 255, 255);
    Run();
    ASSERT_EQ(libs.invites.size(), 1u);
    EXPECT_STREQ(libs.invites[0].calledUser, "2001");
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *call = Find(ui, MSG_TYPE_CALL, 2);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->data.empty());
}

// Features 99 and 110 pressed without a call go to the PBX in a single INFO, unlike features 6 to
// 8, which start a call with an INVITE.
TEST_F(CallFsmTest, OutOfCallFeaturesGoAsInfoAndLeaveTheMachineIdle)
{
    for (uint32_t f : { 99u, 110u }) {
        SCOPED_TRACE(f);
        SetUp();
        Feature(f);
        EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
        EXPECT_TRUE(libs.invites.empty());
        ASSERT_EQ(libs.infos.size(), 1u);
        EXPECT_EQ(libs.infos[0].infoType, 0u);
    }
}

// The release reason picks the way out of a call being set up. Reasons 0 and 1 go to idle without
// a message and ask for phone state 12, a state in which the queue takes no events. Reason 4 goes
// to the error state and tells the GUI a code: 9003 gives 1503 and 9600 gives 1850, which is no
// fixed offset, and 8000 or no error gives 0.
TEST_F(CallFsmTest, ReleaseWhileSettingUp)
{
    const struct {
        uint32_t reason;
        uint16_t xError;
        uint32_t state;
        int failCode; // -1: no request-fail message
        bool reRegister;
    } rows[] = {
        { 0, 0, CALLFSM_STATE_IDLE, -1, true },   { 1, 0, CALLFSM_STATE_IDLE, -1, true },
        { 4, 9003, CALLFSM_STATE_ERROR, 1503, false }, { 4, 9600, CALLFSM_STATE_ERROR, 1850, false },
        { 4, 8000, CALLFSM_STATE_ERROR, 0, false },    { 4, 0, CALLFSM_STATE_ERROR, 0, false },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.reason << " " << r.xError);
        SetUp();
        Key(CALL_EV_KEY, 12);
        Ui();
        Release(r.reason, r.xError);
        EXPECT_EQ(State(), r.state);
        std::vector<actest::UiItem> ui = Ui();
        // Code 0 still means that a message is sent, so the test is for not negative and not for
        // nonzero.
        if (r.failCode >= 0) {
            const actest::UiItem *fail = Find(ui, MSG_TYPE_CALL, 1);
            ASSERT_NE(fail, nullptr);
            EXPECT_EQ(UiMsgGetU16(fail->data.data()), r.failCode);
            EXPECT_TRUE(libs.Has("Media_PlayTone 0 4 0 0")) << "error tone";
        }
        // Compares both ways: the error rows also prove that a refused call does not ask for the
        // state change.
        EXPECT_EQ(libs.Has("ProcPhStateChange 12"), r.reRegister);
        SoftDisConnectCall();
    }
}

TEST_F(CallFsmTest, ErrorEndsAfterThreeSecondsWithCodeTwo)
{
    Key(CALL_EV_KEY, 12);
    Release(4);
    // The refusal has already sent a request-fail message, with code 0 when there is no error
    // number. It has to be read away here, or Find would return it below in place of the code 2
    // sent when the error ends.
    Ui();
    Seconds(2);
    EXPECT_EQ(State(), CALLFSM_STATE_ERROR);
    Seconds(1);
    EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *fail = Find(ui, MSG_TYPE_CALL, 1);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(UiMsgGetU16(fail->data.data()), 2);
    const actest::UiItem *cleanup = Find(ui, MSG_TYPE_SYSINFO, IE_SYSINFO_CALL_CLEANUP);
    ASSERT_NE(cleanup, nullptr);
    EXPECT_EQ(actest::U32(cleanup->data), 1u);
}

// An INVITE that arrives during the error tone is kept without a 180 and without a tune. Both
// follow only when the three seconds of the error are over.
TEST_F(CallFsmTest, OfferDuringErrorRingsWhenErrorEnds)
{
    Key(CALL_EV_KEY, 12);
    Release(4);
    libs.calls.clear();
    Offer(AlertingCall(0));
    EXPECT_EQ(State(), CALLFSM_STATE_ERROR);
    EXPECT_FALSE(libs.Has("SIPLib_SendRinging 0"));
    // The prefix stops after the tone number, so a ring tune with any further arguments would be
    // found, while the error tone, "0 4", is not.
    EXPECT_TRUE(libs.With("Media_PlayTone 0 8").empty()) << "no ring tune over the error tone";
    Seconds(3);
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING);
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 8 3 0"));
}

// The call kept during a refused call's error rings when the error ends
// and is answered as any ringing call: 180 first, then the hook, the
// speaker key or the headset key answers it on its device. A refused call
// on the handset ends its error when the handset is put down.
TEST_F(CallFsmTest, OfferKeptDuringErrorIsAnsweredByTheHookOrEitherKey)
{
    const struct {
        const char *name;
        bool onHandset;  // the refused call was made by lifting the handset
        uint8_t answer;  // the user's press once it rings
        uint32_t path;   // the device that answers
    } rows[] = {
        { "refused on the speaker; hook up", false, PH_HOOK_OFF, PH_AUDIO_HANDSET },
        { "refused on the speaker; speaker key", false, PH_HOOK_SPEAKER_KEY, PH_AUDIO_SPEAKER },
        { "refused on the speaker; headset key", false, PH_HOOK_HEADSET_KEY, PH_AUDIO_HEADSET },
        { "refused on the handset, put down; hook up", true, PH_HOOK_OFF, PH_AUDIO_HANDSET },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // The two ways of making the refused call differ in the device they take: lifting the
        // handset takes the handset, dialled digits take the speaker.
        if (r.onHandset)
            DispatchHookEvent(PH_HOOK_OFF, 255, 255);
        else
            Digits("5");
        Run();
        Release(4);
        ASSERT_EQ(State(), CALLFSM_STATE_ERROR);
        Offer(AlertingCall(0));
        ASSERT_EQ(State(), CALLFSM_STATE_ERROR);
        EXPECT_FALSE(libs.Has("SIPLib_SendRinging 0")) << "the error first";
        // The handset goes down while the error still stands. The later lift in this row is then a
        // new off-hook, which can answer the kept call.
        if (r.onHandset)
            DispatchHookEvent(PH_HOOK_ON, 255, 255);
        Seconds(3);
        ASSERT_EQ(State(), CALLFSM_STATE_RINGING);
        // Counts instead of using Has, because the call must start ringing once, also in the row
        // where the handset is put down before the three seconds pass.
        EXPECT_EQ(libs.With("SIPLib_SendRinging 0").size(), 1u);
        EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_NONE) << "the refused call's device is idle";

        DispatchHookEvent(r.answer, 255, 255);
        Run();
        EXPECT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
        EXPECT_TRUE(libs.Has(std::string("SIPLib_AcceptCall 0 ") + kAnswer3)) << "answered with the kept call's id";
        EXPECT_EQ(GetPhAudioPath(), r.path);
        Connect(1);
        EXPECT_EQ(State(), CALLFSM_STATE_MATURE);
        SoftDisConnectCall();
    }
}

// The caller of the call kept during the error gives up before it ends:
// the phone never rings for it and is idle when the error ends.
TEST_F(CallFsmTest, OfferKeptDuringErrorAndCancelledThereNeverRings)
{
    Digits("5");
    Release(4);
    Offer(AlertingCall(0));
    ASSERT_EQ(State(), CALLFSM_STATE_ERROR);
    libs.calls.clear();
    // Reason 5 here concerns the kept call and not the refused one, so the state stays ERROR and
    // its timer is left to run out.
    Release(5);
    EXPECT_EQ(State(), CALLFSM_STATE_ERROR) << "the error tone runs on";
    EXPECT_TRUE(libs.Has("Media_StopRingerLed"));
    Seconds(3);
    EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
    EXPECT_FALSE(libs.Has("SIPLib_SendRinging 0"));
    EXPECT_TRUE(libs.With("Media_PlayTone 0 8").empty()) << "no ring tune";
    // Lifting the handset shows whether the kept call is really forgotten: a leftover would be
    // accepted here, while a clean store leads to an outgoing call.
    DispatchHookEvent(PH_HOOK_OFF, 255, 255);
    Run();
    EXPECT_TRUE(libs.With("SIPLib_AcceptCall").empty());
    EXPECT_EQ(State(), CALLFSM_STATE_OG_PROCEEDING) << "the hook starts a new call";
}

// An INVITE in each state of the machine: IDLE rings it, RINGING leaves it
// (the SIP library refuses a second call on the ringing connection), ERROR
// keeps it to ring after the error; in every other state the phone has a
// call of its own and the INVITE is refused as busy at once, the phone's
// call going on untouched.
TEST_F(CallFsmTest, OfferInEachStateIsRungKeptOrRefusedAsBusy)
{
    // Each row brings the phone into one state by real events and names whether an INVITE must be
    // refused there. The ringing row is not a refusal by the machine: it does nothing with the
    // second INVITE.
    const struct {
        const char *name;
        void (*reach)(CallFsmTest &);
        uint32_t state;
        bool refused;
    } rows[] = {
        { "idle", [](CallFsmTest &) {}, CALLFSM_STATE_IDLE, false },
        { "ringing", [](CallFsmTest &t) { t.Offer(AlertingCall(0)); }, CALLFSM_STATE_RINGING, false },
        { "own call set up", [](CallFsmTest &t) { t.Key(CALL_EV_KEY, 12); }, CALLFSM_STATE_OG_PROCEEDING, true },
        { "answered call set up",
          [](CallFsmTest &t) {
              t.Offer(AlertingCall(0));
              t.Key(CALL_EV_OFF_HOOK);
          },
          CALLFSM_STATE_IC_PROCEEDING, true },
        { "connected",
          [](CallFsmTest &t) {
              t.Key(CALL_EV_KEY, 12);
              t.Connect();
          },
          CALLFSM_STATE_MATURE, true },
        { "error",
          [](CallFsmTest &t) {
              t.Key(CALL_EV_KEY, 12);
              t.Release(4);
          },
          CALLFSM_STATE_ERROR, false },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        r.reach(*this);
        ASSERT_EQ(State(), r.state);
        // A copy by value, since callInfo is the machine's own global and would change along with
        // anything the second INVITE did to it.
        const CallInfo_t before = callInfo;
        libs.calls.clear();
        // Call id 4 sets this INVITE apart from call 3, which the ringing and the answered row
        // already have.
        Offer(AlertingCall(0, 4));
        EXPECT_EQ(libs.Has("SIPLib_RefuseOffer 0"), r.refused);
        if (r.refused) {
            EXPECT_EQ(State(), r.state) << "the phone's own call goes on";
            EXPECT_EQ(callInfo.sipCallId, before.sipCallId);
            EXPECT_EQ(callInfo.incomingCall, before.incomingCall);
            // Compares the whole list, so a tone, a media change or a release touching the running
            // call would fail the row. This needs the clear above, after the state was reached.
            EXPECT_EQ(libs.calls, std::vector<std::string>{ "SIPLib_RefuseOffer 0" }) << "nothing else";
        } else {
            EXPECT_TRUE(libs.With("SIPLib_ReleaseCall").empty());
        }
        SoftDisConnectCall();
    }
}

TEST_F(CallFsmTest, CommandTextLongerThanTheInviteBodyFailsTheCall)
{
    // The text is 308 characters long: 4 for the first line, 3 for "036", 300 digits and the line
    // end. It is passed straight to the sending function, which must fail the call as a whole,
    // because a shortened text would be a different command to the PBX.
    std::string text = "103\n036" + std::string(300, '1') + "\n";
    SendSipInviteorAccept(&text[0], nullptr);
    EXPECT_TRUE(libs.invites.empty()) << "never cut";
    EXPECT_EQ(State(), CALLFSM_STATE_ERROR);
}

// The call on a device ends without its user: the far end hangs up, or
// refuses the phone's call and the error tone runs out. The speaker and
// headset are idle again (path none, LEDs off) and the next press of either
// key starts a new call; a lifted handset is still the user's: putting it
// down is the on-hook of the ended call, after which lifting it calls again.
// After the user's own end of a call the key starts a new one too.
TEST_F(CallFsmTest, NextPressAfterTheCallEndedDoesWhatTheLedsShow)
{
    // How the first call ends: hung up by the far end after it was connected, refused by the far
    // end while being set up, or ended by the user with feature 191.
    enum End { FarEnd, Refused, User };
    const struct {
        const char *name;
        uint8_t take; // the device the call was on
        End end;
        uint8_t next;  // the user's next press
        uint32_t path; // the device of the new call it starts; none: no call
    } rows[] = {
        { "handset, far end; hook down", PH_HOOK_OFF, FarEnd, PH_HOOK_ON, PH_AUDIO_NONE },
        { "handset, refused; hook down", PH_HOOK_OFF, Refused, PH_HOOK_ON, PH_AUDIO_NONE },
        { "handset, far end; speaker key", PH_HOOK_OFF, FarEnd, PH_HOOK_SPEAKER_KEY, PH_AUDIO_SPEAKER },
        { "speaker, far end; speaker key", PH_HOOK_SPEAKER_KEY, FarEnd, PH_HOOK_SPEAKER_KEY, PH_AUDIO_SPEAKER },
        { "speaker, refused; speaker key", PH_HOOK_SPEAKER_KEY, Refused, PH_HOOK_SPEAKER_KEY, PH_AUDIO_SPEAKER },
        { "speaker, far end; headset key", PH_HOOK_SPEAKER_KEY, FarEnd, PH_HOOK_HEADSET_KEY, PH_AUDIO_HEADSET },
        { "headset, far end; headset key", PH_HOOK_HEADSET_KEY, FarEnd, PH_HOOK_HEADSET_KEY, PH_AUDIO_HEADSET },
        { "headset, refused; headset key", PH_HOOK_HEADSET_KEY, Refused, PH_HOOK_HEADSET_KEY, PH_AUDIO_HEADSET },
        { "speaker, ended by the user; speaker key", PH_HOOK_SPEAKER_KEY, User, PH_HOOK_SPEAKER_KEY,
          PH_AUDIO_SPEAKER },
    };
    // The speaker key on key 13 and the headset key on key 6 light LEDs 20
    // and 5.
    // Put back however the test ends: later tests read the map.
    struct KeyMapBack {
        // Takes the map's own array type, length included, so that sizeof covers the whole map in
        // both copies.
        decltype(phoneCnfg.keyMap) saved;
        KeyMapBack() { memcpy(saved, phoneCnfg.keyMap, sizeof saved); }
        ~KeyMapBack() { memcpy(phoneCnfg.keyMap, saved, sizeof saved); }
    } keyMapBack;
    // Set once, after the old map is saved. The LED checks in each row rely on SetUp leaving the
    // map as it is.
    phoneCnfg.keyMap[13] = FEATURE_SPEAKER;
    phoneCnfg.keyMap[6] = FEATURE_HEADSET;
    // Only a steady LED counts as lit; one with another cadence does not.
    const auto lit = [](int led) { return ledInfo[led].cadence == LED_CADENCE_STEADY; };
    static CallEv_t ev;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        if (r.end == Refused) {
            // With no call waiting, the press starts an outgoing call, which is then refused. In
            // the other branch the same press comes after an offer and so answers it.
            DispatchHookEvent(r.take, 255, 255);
            Run();
            Release(4);
            ASSERT_EQ(State(), CALLFSM_STATE_ERROR);
            Seconds(3);
        } else {
            Offer(AlertingCall(0));
            DispatchHookEvent(r.take, 255, 255);
            Run();
            Connect(1);
            ASSERT_EQ(State(), CALLFSM_STATE_MATURE);
            if (r.end == FarEnd)
                Release(4);
            else
                Feature(191);
        }
        ASSERT_EQ(State(), CALLFSM_STATE_IDLE);
        EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_NONE);
        EXPECT_FALSE(lit(20) || lit(5)) << "both keys idle";
        // The end of a call resets the audio path but not the hook: a handset that was lifted
        // still counts as lifted, whoever ended the call.
        EXPECT_EQ(IsPhoneHandSetOffHook(), r.take == PH_HOOK_OFF);
        libs.calls.clear();
        // Empties the queue so that the event read after the next press is the one that press has
        // posted.
        ClearCallEvQ(&callEvQueue);
        // Clearing libs.calls leaves libs.invites alone. A refused call has already put one INVITE
        // there and an answered call none, so new calls are counted from this number.
        const size_t invites = libs.invites.size();

        DispatchHookEvent(r.next, 255, 255);
        // The event is taken off the queue to see which type the press became, then posted again
        // so that the machine handles it as usual.
        ASSERT_TRUE(GetCallEvQ(&callEvQueue, &ev));
        Post(ev);
        EXPECT_EQ(GetPhAudioPath(), r.path);
        EXPECT_EQ(lit(20), r.path == PH_AUDIO_SPEAKER);
        EXPECT_EQ(lit(5), r.path == PH_AUDIO_HEADSET);
        if (r.path != PH_AUDIO_NONE) {
            EXPECT_EQ(ev.type, (uint32_t)CALL_EV_OFF_HOOK);
            EXPECT_EQ(libs.invites.size(), invites + 1) << "a new call";
            EXPECT_EQ(State(), CALLFSM_STATE_OG_PROCEEDING);
            continue;
        }
        EXPECT_EQ(ev.type, (uint32_t)CALL_EV_ON_HOOK);
        EXPECT_FALSE(IsPhoneHandSetOffHook());
        // Putting down the handset of a call that has already ended must not switch the speech
        // path again; only the key tones go back to the speaker.
        EXPECT_TRUE(libs.With("Media_SetSpeechPath").empty());
        EXPECT_TRUE(libs.Has("Media_SetKeyToneSpeechPath 1")) << "idle key tones on the speaker";
        EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
        EXPECT_EQ(libs.invites.size(), invites) << "no new call";
        // Lifting the handset again is a new call.
        DispatchHookEvent(PH_HOOK_OFF, 255, 255);
        Run();
        EXPECT_EQ(GetPhAudioPath(), (uint32_t)PH_AUDIO_HANDSET);
        EXPECT_EQ(libs.invites.size(), invites + 1) << "a new call";
        EXPECT_EQ(State(), CALLFSM_STATE_OG_PROCEEDING);
    }
    // The rows leave their new call standing and rely on the next SetUp to start afresh, so only
    // the last row's call has to be ended here.
    SoftDisConnectCall();
}

// ---- connected calls --------------------------------------------------------

class MatureTest : public CallFsmTest {
protected:
    // Brings each test to a connected outgoing call made with key 12, which puts it on the
    // speaker. The recordings of the setup are cleared so that tests count from zero, but the
    // INVITE and the GUI items stay.
    void SetUp() override
    {
        CallFsmTest::SetUp();
        Key(CALL_EV_KEY, 12);
        Connect();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // call that was never connected.
        ASSERT_EQ(State(), CALLFSM_STATE_MATURE);
        libs.calls.clear();
        libs.infos.clear();
    }
};

// Digits sent in a call clear digitAckReady, and until the acknowledgement a key press is thrown
// away, not held back. The count shows it: one INFO before the acknowledgement, and two after key
// 4 is pressed again, where a held key would have made it three.
TEST_F(MatureTest, KeyBeforeTheDigitAckIsDroppedAfterItGoesAsInfo)
{
    Digits("1");
    ASSERT_EQ(libs.infos.size(), 1u);
    EXPECT_EQ(callInfo.digitAckReady, 0);
    Key(CALL_EV_KEY, 4);
    EXPECT_EQ(libs.infos.size(), 1u);
    SetCallFsmDigitAck(1);
    Key(CALL_EV_KEY, 4);
    ASSERT_EQ(libs.infos.size(), 2u);
    EXPECT_STREQ(libs.infos[1].body, "103\n03604\n");
}

TEST_F(MatureTest, ReinviteIsAnsweredWithTheMirroredMode)
{
    // The answer mirrors the offered direction: 1 is answered with 2 and 2 with 1, while 0 and 3
    // are answered with themselves. Without SDP the answer is 3 whatever the mode field holds, and
    // the unknown mode 7 gets no answer but leaves the call connected.
    const struct { uint8_t sdp; uint32_t offered; int answer; } rows[] = {
        { 1, 0, 0 }, { 1, 1, 2 }, { 1, 2, 1 }, { 1, 3, 3 }, { 0, 1, 3 }, { 1, 7, -1 },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.sdp) << " " << r.offered);
        libs.calls.clear();
        static CallEv_t ev;
        // The event is static and keeps its contents from row to row, so it is zeroed before each
        // use.
        memset(&ev, 0, sizeof ev);
        ev.type = CALL_EV_SIP_MODIFY;
        ev.data.media.sdpPresent = r.sdp;
        ev.data.media.connMode = r.offered;
        Post(ev);
        std::vector<std::string> acc = libs.With("SIPLib_ReinviteAccept");
        if (r.answer < 0) {
            EXPECT_TRUE(acc.empty());
        } else {
            ASSERT_EQ(acc.size(), 1u);
            EXPECT_EQ(acc[0], "SIPLib_ReinviteAccept 0 " + std::to_string(r.answer));
        }
        EXPECT_EQ(State(), CALLFSM_STATE_MATURE);
    }
}

TEST_F(MatureTest, FailedRtpUpdateAfterOwnReinviteHangsUp)
{
    // Makes the recording media library report failure for the update that the completed re-INVITE
    // asks for. The call is then released with code 0, not with the 486 of a rejected offer, and
    // the phone is idle at once.
    libs.updateRtpOk = 0;
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_SIP_MODIFY_COMPLETE;
    ev.data.media.connMode = 3;
    Post(ev);
    EXPECT_TRUE(libs.Has("SIPLib_ReleaseCall 0 0"));
    EXPECT_EQ(State(), CALLFSM_STATE_IDLE);
}

TEST_F(MatureTest, VolumeKeyStoresTheGainAndTellsTheGui)
{
    Ui();
    // The level comes back from the media library after the gain step, so the value stored and
    // shown must be this 6 and not a count kept by the machine. It is stored for the speaker, the
    // device this call is on.
    libs.rxLevel = 6;
    Key(CALL_EV_VOL_INC_KEY);
    EXPECT_TRUE(libs.Has("Media_IncrementGain"));
    EXPECT_EQ(volumeCnfg.path[VOLUME_PATH_SPEAKER].rxVolume, 6);
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *vol = Find(ui, MSG_TYPE_SIGNAL, 0);
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(actest::U32(vol->data, 0), 6u);
    EXPECT_EQ(actest::U32(vol->data, 4), 1u);
}

// ---- the queue and its gate ----------------------------------------------

TEST_F(CallFsmTest, EventsOutsideRunningAreDroppedAndClearedInTheCallersBuffer)
{
    actest::links.phoneState = 12;
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_SIP_OFFER;
    // A nonzero byte, so that the check below can tell wiped data from data that was zero all
    // along.
    ev.data.raw[0] = 9;
    EXPECT_EQ(PostEvCallFsm(&ev), 0);
    EXPECT_EQ(ev.type, (uint32_t)CALL_EV_NONE);
    EXPECT_EQ(ev.data.raw[0], 0);
    EXPECT_EQ(callEvQueue.writeIndex, callEvQueue.readIndex);
}

TEST_F(CallFsmTest, SixteenthWaitingEventIsRefused)
{
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_ACK_KEY;
    // Posts with PostEvCallFsm and not with the kit's Post, which would run the machine and empty
    // the queue each time. Fifteen events bring writeIndex to 15, and the refused one must leave
    // it there.
    for (int i = 0; i < 15; i++)
        ASSERT_EQ(PostEvCallFsm(&ev), 1) << i;
    EXPECT_EQ(CallEvQHasRoom(&callEvQueue), 0);
    EXPECT_EQ(PostEvCallFsm(&ev), 0);
    EXPECT_EQ(callEvQueue.writeIndex, 15);
}

// Id 3 is written as "03" and 12 as it is; 255 ends the list, so the 7 behind it must not appear.
// The function works on its arguments alone here, so no fixture is needed.
TEST(CallFsmText, HeldCallListAsTwoDigitsEach)
{
    char text[1024] = "";
    const unsigned char ids[] = { 3, 12, 255, 7 };
    PrepareHeldCallInfo(ids, text);
    EXPECT_STREQ(text, "0312\n");
}

}  // namespace
