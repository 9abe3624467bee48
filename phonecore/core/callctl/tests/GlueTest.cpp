// SIP glue, media glue, ringing and the audio path against the recording
// SIP and media libraries.
#include <cstring>

#include "CallCtlKit.h"
#include "common/CnfgFileName.h"
#include "common/IeCnfg.h"
#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "config/DeviceCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/Led.h"
#include "core/PbxStore.h"
#include "pbx/PbxCmd.h"

using namespace callctltest;

namespace {

// Drives the call-control code through its own entry points and checks what comes out on three
// sides: the text lines the recording libraries add to libs.calls, the events in callEvQueue, and
// the GUI messages collected by Ui(). The SIP tests put a library message into libs.sipMsgs and
// let ProcSipLibTask turn it into a call event. The media and ringing tests change the audio path
// or offer a call and then read the log. Later tests start from a connected call and feed it PBX
// texts. Log lines are matched word for word, and many tests clear the log first so that only the
// step under test can satisfy a check.
class SipGlueTest : public CallCtlTest {
protected:
    // The message is zeroed on each call, so without a fill function it belongs to connection 0
    // and has empty media fields. Since fill is a plain function pointer, the lambdas passed to it
    // cannot capture anything.
    void Queue(uint32_t type, void (*fill)(SIPLib_CallMsg_t &) = nullptr)
    {
        static SIPLib_CallMsg_t msg;
        memset(&msg, 0, sizeof msg);
        msg.type = type;
        if (fill)
            fill(msg);
        libs.sipMsgs.push_back(msg);
    }
    // The event ProcSipLibTask queued, or NONE.
    uint32_t Polled(CallEv_t *out)
    {
        // One poll is followed by one read of the queue, so a message that the glue drops shows up
        // as CALL_EV_NONE instead of blocking or failing the test.
        ProcSipLibTask();
        return GetCallEvQ(&callEvQueue, out) ? out->type : (uint32_t)CALL_EV_NONE;
    }
};

TEST_F(SipGlueTest, MessagesBecomeCallEvents)
{
    // ACCEPT and MEDIA_CONNECT both become CALL_EV_SIP_CONNECT. The last four rows, among them the
    // bare number 25, must be consumed without queueing an event.
    const struct { uint32_t msg; uint32_t ev; } rows[] = {
        { SIPLIB_CALLMSG_INVITE, CALL_EV_SIP_OFFER },
        { SIPLIB_CALLMSG_ACCEPT, CALL_EV_SIP_CONNECT },
        { SIPLIB_CALLMSG_MEDIA_CONNECT, CALL_EV_SIP_CONNECT },
        { SIPLIB_CALLMSG_REINVITE_RECEIVED, CALL_EV_SIP_MODIFY },
        { SIPLIB_CALLMSG_REINVITE_ACCEPTED, CALL_EV_SIP_MODIFY_COMPLETE },
        { SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG, CALL_EV_SIP_INFO },
        { SIPLIB_CALLMSG_REINVITE_CANCELLED, CALL_EV_SIP_MODIFY_CANCELLED },
        { SIPLIB_CALLMSG_REINVITE_RESPONSE_FAIL, CALL_EV_SIP_MODIFY_RESP_FAIL },
        { SIPLIB_CALLMSG_REINVITE_MSG_SEND_FAIL, CALL_EV_SIP_MODIFY_MSG_SEND_FAIL },
        { SIPLIB_CALLMSG_RELEASE, CALL_EV_SIP_RELEASE },
        { SIPLIB_CALLMSG_INFO_RESP, CALL_EV_SIP_INFO_MSG_RESP },
        { SIPLIB_CALLMSG_RINGING, CALL_EV_NONE },
        { SIPLIB_CALLMSG_DTMF, CALL_EV_NONE },
        { SIPLIB_CALLMSG_RELEASE_COMPLETE, CALL_EV_NONE },
        { 25, CALL_EV_NONE },
    };
    static CallEv_t ev;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.msg);
        Queue(r.msg);
        EXPECT_EQ(Polled(&ev), r.ev);
    }
}

TEST_F(SipGlueTest, ReleaseOnAnotherConnectionIsIgnoredAndMissingMediaAddressGoesToTheServer)
{
    static CallEv_t ev;
    // Connection 5 is not the one in use. The table test sends the same message with connection 0,
    // and there it does become a release event.
    Queue(SIPLIB_CALLMSG_RELEASE, [](SIPLib_CallMsg_t &m) { m.payload.release.connId = 5; });
    EXPECT_EQ(Polled(&ev), (uint32_t)CALL_EV_NONE);
    // An all-zero media address from the far end is replaced by the server's address, while the
    // usable address in the next message must pass through unchanged.
    Queue(SIPLIB_CALLMSG_ACCEPT, [](SIPLib_CallMsg_t &m) { strcpy(m.payload.media.remoteRtpAddr, "0.0.0.0"); });
    ASSERT_EQ(Polled(&ev), (uint32_t)CALL_EV_SIP_CONNECT);
    EXPECT_STREQ(ev.data.media.remoteRtpAddr, "10.0.0.9");
    Queue(SIPLIB_CALLMSG_ACCEPT, [](SIPLib_CallMsg_t &m) { strcpy(m.payload.media.remoteRtpAddr, "127.0.0.5"); });
    ASSERT_EQ(Polled(&ev), (uint32_t)CALL_EV_SIP_CONNECT);
    EXPECT_STREQ(ev.data.media.remoteRtpAddr, "127.0.0.5");
}

TEST_F(SipGlueTest, FullCallQueueLeavesTheSipMessageWaiting)
{
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_ACK_KEY;
    // The ring has CALL_EVQ_SIZE (16) slots but is full after 15 events, so one slot always stays
    // unused.
    for (int i = 0; i < 15; i++)
        PostEvCallFsm(&ev);
    Queue(SIPLIB_CALLMSG_INVITE);
    ProcSipLibTask();
    EXPECT_EQ(libs.sipMsgs.size(), 1u) << "not polled while the ring is full";
    // Running the call machine takes events out of the ring. Only then does the next poll find
    // room and fetch the INVITE that was left in the library.
    ProcCallFsm();
    ProcSipLibTask();
    EXPECT_TRUE(libs.sipMsgs.empty());
}

// Outside Running the call machine takes no event: an INVITE is refused
// at once rather than left offered; any other message is only dropped.
TEST_F(SipGlueTest, InviteOutsideRunningIsRefusedAsBusy)
{
    // With this phone state PostEvCallFsm drops events and returns 0, so the glue has to deal with
    // the INVITE itself.
    actest::links.phoneState = 12;
    static CallEv_t ev;
    // The release goes first so that the empty refusal log proves a dropped message alone does not
    // cause a refusal.
    Queue(SIPLIB_CALLMSG_RELEASE);
    EXPECT_EQ(Polled(&ev), (uint32_t)CALL_EV_NONE);
    EXPECT_TRUE(libs.With("SIPLib_RefuseOffer").empty());
    Queue(SIPLIB_CALLMSG_INVITE);
    EXPECT_EQ(Polled(&ev), (uint32_t)CALL_EV_NONE);
    EXPECT_EQ(libs.With("SIPLib_RefuseOffer"), std::vector<std::string>{ "SIPLib_RefuseOffer 0" });
}

TEST_F(SipGlueTest, LongInfoTextIsLongAsTheSipLibraryTakesIt)
{
    std::string body(4000, 'x');
    EXPECT_EQ(SendSipLibInfoMsg(0, 0, body.c_str(), nullptr), 1);
    ASSERT_EQ(libs.infos.size(), 1u);
    EXPECT_EQ(strlen(libs.infos[0].body), 4000u);
    // A body as long as the whole buffer leaves no place for the closing NUL, so it is one
    // character too long. It must be rejected with 0 and not sent cut off, which is why the count
    // of sent messages stays at 1.
    std::string tooLong(sizeof libs.infos[0].body, 'x');
    EXPECT_EQ(SendSipLibInfoMsg(0, 0, tooLong.c_str(), nullptr), 0);
    EXPECT_EQ(libs.infos.size(), 1u);
}

TEST_F(SipGlueTest, RegistrationStagesTheTrunkWithTheMacHeader)
{
    SipCnfg_t saved = sipCnfg;
    snprintf(sipCnfg.userId, sizeof sipCnfg.userId, "2001");
    // This setting makes the registrar address come from autoCnfg.serverAddr, while the port is
    // still taken from sipCnfg. The expected trunk line therefore mixes the two sources.
    snprintf(sipCnfg.regServerAddr, sizeof sipCnfg.regServerAddr, "AUTO_DETECT");
    sipCnfg.regServerPort = 5070;
    snprintf(autoCnfg.serverAddr, sizeof autoCnfg.serverAddr, "127.0.0.3");
    actest::links.productMac = "00:1a:2b:3c:4d:5e";
    SendSipLibRegisterRequest();
    EXPECT_TRUE(libs.Has("SIPLib_SetTrunkRegistrar 0 2001 127.0.0.3 5070"));
    // The colons of the product MAC are turned into dashes for the header value.
    EXPECT_TRUE(libs.Has("SIPLib_SetOtherHeader 0 X-Phone-MAC 00-1a-2b-3c-4d-5e"));
    EXPECT_TRUE(libs.Has("SIPLib_SetTrunkEnableFlag 0 1"));
    // The setters before it only stage the trunk's values, so the call that makes the library
    // process the change has to be the last one in the log.
    EXPECT_EQ(libs.calls.back(), "SIPLib_ProcTrunkParaChange 0");
    // The GUI gets the registration block.
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *reg = Find(ui, MSG_TYPE_CONFIG, IE_CNFG_SYSTEM_INFO);
    ASSERT_NE(reg, nullptr);
    // The block is 1 byte, then the 25-byte SIP id at 1, the 41-byte server address at 26, the
    // port at 67 and the registration time at 69: 1 + 25 + 41 + 2 + 2 = 71. The text sizes are
    // those of SipRegInfo_t, so changing them moves the later offsets.
    ASSERT_EQ(reg->data.size(), 71u);
    EXPECT_EQ(reg->data[0], 2);
    EXPECT_STREQ((const char *)&reg->data[1], "2001");
    EXPECT_STREQ((const char *)&reg->data[26], "127.0.0.3");
    EXPECT_EQ(UiMsgGetU16(&reg->data[67]), 5070);
    // 65535 means that no registration time has been reported yet.
    EXPECT_EQ(UiMsgGetU16(&reg->data[69]), 65535);
    // A new expiry is reported once a second.
    libs.trunk.grantedExpiry = 3600;
    // Ten calls of the 100 ms callback make up the one second after which the granted expiry is
    // looked at.
    for (int i = 0; i < 10; i++)
        SipLib100msTimerCallback(0);
    ui = Ui();
    reg = Find(ui, MSG_TYPE_CONFIG, IE_CNFG_SYSTEM_INFO);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(UiMsgGetU16(&reg->data[69]), 3600);
    sipCnfg = saved;
}

TEST_F(SipGlueTest, RegistrationWatch)
{
    // The rows depend on their order, because the status last sent to the GUI carries over from
    // one to the next. The third row is silent only because the second has already sent 1, and the
    // sixth sends 0 because that differs from it.
    const struct {
        uint32_t status, reason;
        uint16_t failCount;
        int gui;     // status sent to the GUI, -1 none
        int unreg;   // result
    } rows[] = {
        { 1, 0, 0, 0, 0 },    // registering
        { 2, 11, 1, 1, 0 },   // failed, goes on
        { 2, 11, 4, -1, 0 },  // same status: no new message
        { 2, 11, 5, -1, 1 },  // fifth failure
        { 2, 7, 1, -1, 1 },   // authentication: at once
        { 2, 17, 1, 0, 0 },   // no TLS
        { 2, 9, 1, 2, 1 },    // no answer
        { 2, 16, 1, -1, 1 },  // other failure, same status
        { 3, 18, 0, -1, 0 },  // registered: status 3 never sent
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.status << " " << r.reason << " " << r.failCount);
        libs.calls.clear();
        libs.trunk.status = r.status;
        libs.trunk.reason = r.reason;
        libs.trunk.failCount = r.failCount;
        EXPECT_EQ(ChkSipLibAutoConfigReq(), r.unreg);
        // Compares both ways: the trunk is disabled exactly when the result is 1. This needs the
        // log cleared for each row, or an earlier disable would count again.
        EXPECT_EQ(libs.Has("SIPLib_SetTrunkEnableFlag 0 0"), r.unreg == 1);
        std::vector<actest::UiItem> ui = Ui();
        if (r.gui < 0) {
            EXPECT_TRUE(ui.empty());
        } else {
            const actest::UiItem *st = Find(ui, MSG_TYPE_SYSINFO, IE_SYSINFO_AUTO_REG);
            ASSERT_NE(st, nullptr);
            EXPECT_EQ(actest::U32(st->data), (uint32_t)r.gui);
        }
    }
}

TEST_F(SipGlueTest, StackConstructionCodecsAndTls)
{
    SipCnfg_t saved = sipCnfg;
    sipCnfg.transport = SIP_TRANSPORT_TLS;
    EXPECT_EQ(ConstuctSipLibStack(), 1);
    EXPECT_TRUE(libs.Has("SIPLib_SetTlsPara 1 5061"));
    std::vector<std::string> codecs = libs.With("SIPLib_SetTrunkCodecList");
    // Comparing the whole list fixes both the five entries and their order. The second number is
    // the position, 0 to 4, so a codec that is added, dropped or moved changes the expected lines.
    const std::vector<std::string> want = {
        "SIPLib_SetTrunkCodecList 0 0 0 8", "SIPLib_SetTrunkCodecList 0 1 1 0", "SIPLib_SetTrunkCodecList 0 2 2 18",
        "SIPLib_SetTrunkCodecList 0 3 3 4", "SIPLib_SetTrunkCodecList 0 4 7 9",
    };
    EXPECT_EQ(codecs, want);
    SetSipLibTrunkPara();
    EXPECT_TRUE(libs.Has("SIPLib_SetTrunkTransport 0 3"));
    // While the stack is still being constructed, a second request must return 0.
    libs.stackStatus = SIP_STACK_CONSTRUCTING;
    EXPECT_EQ(ConstuctSipLibStack(), 0);
    sipCnfg = saved;
}

TEST_F(SipGlueTest, RegisterResponseDateCommandReachesTheGui)
{
    InitSipLib();
    ASSERT_TRUE(libs.Has("SIPLib_SetDateCmdCallback"));
    char text[] = "105\n04230151226112026\n";
    // The text is handed over directly, since the recording library is only checked for having
    // been given a callback. The date command must end as a signal item for the GUI.
    ProcRegRespCmdMsg(text);
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *date = Find(ui, MSG_TYPE_SIGNAL, 4);
    ASSERT_NE(date, nullptr);
}

// ---- media glue ------------------------------------------------------------

TEST(MediaGlue, RtpRequestFromTheSipMediaInformation)
{
    // For vocoder 3 the low-rate flag chooses between coder 3 and coder 4. Vocoder 7 becomes coder
    // 5, and vocoder 5 falls back to coder 0.
    const struct { uint32_t vocoder, variant, coder; } rows[] = {
        { 0, 0, 0 }, { 1, 0, 1 }, { 2, 0, 2 }, { 3, 0, 3 }, { 3, 1, 4 }, { 7, 0, 5 }, { 5, 0, 0 },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.vocoder);
        SIPLib_CallMediaInfo_t m = {};
        m.vocoder = r.vocoder;
        m.g723LowRate = r.variant;
        MediaRtpInfo_t q;
        BuildMediaRtpRequest(&m, 0, &q);
        EXPECT_EQ(q.coder, r.coder);
    }
    SIPLib_CallMediaInfo_t m = {};
    // These four values lie outside what the builder accepts, and each must come out as 0 instead
    // of being passed on to the media library.
    m.dtmfType = 9;
    m.connMode = 4;
    m.srtpCipher = 2;
    m.srtpAuth = 3;
    m.localRtpPort = 0x12345678;
    m.srtpLifetimeLow = 1;
    m.srtpLifetimeHigh = 2;
    m.remoteMasterKey[0] = 0xAA;
    m.localMasterKey[29] = 0xBB;
    MediaRtpInfo_t q;
    BuildMediaRtpRequest(&m, 1, &q);
    EXPECT_EQ(q.dtmfType, 0u);
    EXPECT_EQ(q.connMode, 0u);
    EXPECT_EQ(q.rtpCipherType, 0u);
    EXPECT_EQ(q.rtpAuthType, 0u);
    // Only the low 16 bits of the port survive, so 0x12345678 becomes 0x5678.
    EXPECT_EQ(q.localRtpPort, 0x5678);
    // The two halves are joined as high * 2^32 + low, here 2 and 1.
    EXPECT_EQ(q.rtpLifeTime, 0x200000001ull);
    // The remote key decrypts what is received and the local key encrypts what is sent. Index 29
    // shows that at least 30 key bytes are copied.
    EXPECT_EQ(q.rxKey[0], 0xAA);
    EXPECT_EQ(q.txKey[29], 0xBB);
    EXPECT_EQ(q.waitForRemoteMedia, 1);
}

// Adds nothing to its base. It gives the media tests a suite name of their own and serves as the
// base for the connected-call tests.
class MediaGlueTest : public CallCtlTest {};

TEST_F(MediaGlueTest, DialToneMarksAndTheToneNumbers)
{
    SetPhAudioPath(PH_AUDIO_SPEAKER); // a session with a channel
    libs.calls.clear();
    // The second start finds the mark of dial tone 1 set and plays nothing. Stopping clears the
    // mark, so the third start reaches the library and the count becomes 2.
    StartMediaLibTone(1);
    StartMediaLibTone(1);
    EXPECT_EQ(libs.With("Media_PlayTone").size(), 1u);
    StopMediaLibTone();
    StartMediaLibTone(1);
    EXPECT_EQ(libs.With("Media_PlayTone").size(), 2u);
    libs.calls.clear();
    StartMediaLibTone(10);
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 0 0 0"));
    EXPECT_EQ(dialTone1Playing, 1) << "tone 10 leaves the marks";
    // Tones 2, 3, 5 and 8 go out one lower, for example 8 as 7, but 9 stays 9. Playing these other
    // tones also clears the dial tone mark that tone 10 left set.
    const struct { uint32_t tone, number; } rows[] = { { 2, 1 }, { 3, 2 }, { 5, 4 }, { 8, 7 }, { 9, 9 } };
    for (const auto &r : rows) {
        libs.calls.clear();
        StartMediaLibTone(r.tone);
        EXPECT_TRUE(libs.Has("Media_PlayTone 0 " + std::to_string(r.number) + " 0 0")) << r.tone;
    }
    EXPECT_EQ(dialTone1Playing, 0);
}

TEST_F(MediaGlueTest, InactiveUpdateFreesTheChannelAndTheNextAttachesOne)
{
    SetPhAudioPath(PH_AUDIO_SPEAKER);
    SIPLib_CallMediaInfo_t m = {};
    m.connMode = 0;
    libs.calls.clear();
    EXPECT_EQ(UpdateMediaLibRtp(&m), 1);
    // The index matters: the channel has to be freed first, and in the second half allocated
    // first, before anything else is asked of the library.
    EXPECT_EQ(libs.calls[0], "Media_FreeChannel 0");
    m.connMode = 3;
    libs.calls.clear();
    EXPECT_EQ(UpdateMediaLibRtp(&m), 1);
    EXPECT_EQ(libs.calls[0], "Media_AllocateChannel 0");
}

TEST_F(MediaGlueTest, VolumeKeyWithoutSpeechPathSendsNothing)
{
    Key(CALL_EV_VOL_DER_KEY);
    // The gain step still goes to the library, but with no speech path set there is no level to
    // read back, and so nothing to tell the GUI.
    EXPECT_TRUE(libs.Has("Media_DecrementGain"));
    EXPECT_TRUE(Ui().empty());
}

// ---- ringing and the audio path ------------------------------------------

TEST_F(MediaGlueTest, RingTuneFollowsTheCadence)
{
    RingerCnfg_t &r = ringerCnfg;
    r.internalCallTune = 1;
    r.externalCallTune = 2;
    r.cbNotificationCallTune = 3;
    r.alarmCallTune = 4;
    r.emergencyCallTune = 5;
    r.priorityCallTune = 6;
    // RingTuneOfCadence reads the working copy, so settings written to ringerCnfg alone would have
    // no effect here.
    callInfo.ringer = r;
    // Every setting has a different tune number, so the result shows which one was used. Cadence 2
    // takes the external tune, 3, 4 and 8 the notification tune, 5 and 7 the alarm tune, 6 and 15
    // the emergency tune, 11 and 13 the priority tune, and the others the internal tune.
    const uint32_t tuneOf[17] = { 1, 1, 2, 3, 3, 4, 5, 4, 3, 1, 1, 6, 1, 6, 1, 5, 1 };
    for (uint32_t c = 0; c < 17; c++)
        EXPECT_EQ(RingTuneOfCadence(c), tuneOf[c]) << c;
}

TEST_F(MediaGlueTest, MutedDelayedAndAcknowledgedRinging)
{
    ringMuteFlag = 1;
    Offer(AlertingCall(0));
    EXPECT_TRUE(libs.With("Media_PlayTone").empty()) << "muted";
    SoftDisConnectCall();

    // Runs the fixture's setup again to get a fresh call, an empty log and a cleared mute flag
    // within the same test.
    SetUp();
    ringMuteFlag = 1;
    Offer(AlertingCall(0) + "00205\n");
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 8 5 0")) << "an alarm call rings anyway";
    SoftDisConnectCall();

    SetUp();
    ringerCnfg.ringerMode = 1;
    ringerCnfg.ringerDelayTimer = 10;
    ringerCnfg.acknowledgeTimer = 20;
    callInfo.ringer = ringerCnfg; // the working copy takes the record when a call ends
    Offer(AlertingCall(0));
    // Nine seconds stop one short of the ten-second delay, so the next single second must start
    // the tune.
    Seconds(9);
    EXPECT_TRUE(libs.With("Media_PlayTone").empty());
    Seconds(1);
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 8 3 0")) << "rings after the delay";
    libs.calls.clear();
    Seconds(20);
    EXPECT_TRUE(libs.Has("Media_StopTone 0")) << "acknowledge timer ends the tune";
    // Only the sound ends: the LED keeps going and the call stays in the ringing state, so it can
    // still be answered.
    EXPECT_FALSE(libs.Has("Media_StopRingerLed"));
    EXPECT_EQ(State(), CALLFSM_STATE_RINGING);
}

// Begins each test with a mature call that takes the first call-store entry, so calls announced
// later get entries from 1 on. The log is emptied at the end of the setup, and a failed state
// check there keeps the test body from running.
class ConnectedTest : public MediaGlueTest {
protected:
    void SetUp() override
    {
        MediaGlueTest::SetUp();
        Key(CALL_EV_KEY, 12);
        Connect(0, "100\n01201\n01304\n");
        ASSERT_EQ(State(), CALLFSM_STATE_MATURE);
        libs.calls.clear();
    }
    // Delivers a PBX text as a SIP INFO event straight to the call machine, without passing
    // through ProcSipLibTask. The text is cut to the size of the event's body.
    void Info(const std::string &text)
    {
        static CallEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = CALL_EV_SIP_INFO;
        snprintf(ev.data.info.body, sizeof ev.data.info.body, "%s", text.c_str());
        Post(ev);
    }
};

TEST_F(ConnectedTest, EqualPriorityKeepsTheLowerIndexForTheWaitingTone)
{
    autoAnswer.icwtFlag = 1;
    // Calls 5 and 6 both have priority 3, so entry 1 keeps the tone. Call 7 has priority 4 and
    // moves it to entry 3. The comparison must therefore be strictly greater.
    Info(AlertingCall(0, 5, 3));
    EXPECT_EQ(callInfo.waitToneCallIndex, 1) << "call 5 is entry 1, after the connected call";
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 9 0 0")) << "internal waiting tone";
    EXPECT_TRUE(libs.Has("Media_StartRingerLed"));
    Info(AlertingCall(0, 6, 3));
    ASSERT_EQ(callMsgInfo[2].callId, 6);
    EXPECT_EQ(callInfo.waitToneCallIndex, 1) << "a later call of the same priority does not take over";
    Info(AlertingCall(0, 7, 4));
    EXPECT_EQ(callInfo.waitToneCallIndex, 3) << "a higher priority does";
    libs.calls.clear();
    Key(CALL_EV_ACK_KEY);
    EXPECT_TRUE(libs.Has("Media_StopTone 0"));
    // 20 is the index that means no call.
    EXPECT_EQ(callInfo.waitToneCallIndex, 20);
}

TEST_F(ConnectedTest, PbxProgressToneAndDialToneSignal)
{
    // Progress tone 3 goes out as library tone 2, the same shift by one as in the tone table test.
    Info("100\n01201\n0033\n");
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 2 0 0")) << "ring-back";
    libs.calls.clear();
    Info("100\n01201\n0031\n");
    EXPECT_EQ(callInfo.dialToneType, 1u);
    EXPECT_TRUE(libs.Has("Media_PlayTone 0 0 0 0"));
    libs.calls.clear();
    ProcDialToneSignal(1);
    EXPECT_TRUE(libs.With("Media_PlayTone").empty()) << "dial tone 1 plays already";
    ProcDialToneSignal(0);
    EXPECT_TRUE(libs.Has("Media_StopTone 0"));
}

TEST_F(ConnectedTest, PbxMuteAndLedCommandsReachTheMediaAndTheLeds)
{
    // The last digit of the line switches muting, 1 on and 0 off.
    Info("100\n01201\n029081\n");
    EXPECT_TRUE(libs.Has("Media_SetMuteMode 0"));
    Info("100\n01201\n029080\n");
    EXPECT_TRUE(libs.Has("Media_CancelMuteMode 0"));
    LedInfo_t before[MAX_LEDS];
    memcpy(before, ledInfo, sizeof before);
    Info("107\n0010521\n");
    EXPECT_NE(memcmp(before, ledInfo, sizeof before), 0) << "the key's LED took the cadence";
}

TEST_F(ConnectedTest, PbxFileRequestsAndReconfigurationReachTheirModules)
{
    // Both flags and the event queue are emptied first, so that what is found afterwards comes
    // from this one request.
    uint8_t *reminder = GetAutoCnfgFileFlag(&autoCnfgUpdateInfo, CNFG_FILE_REMINDER);
    uint8_t *schedule = GetAutoCnfgFileFlag(&autoCnfgUpdateInfo, CNFG_FILE_CALL_FWD_SCHEDULED);
    *reminder = *schedule = 0;
    ClearAutoCnfgEvQ();
    Info("108\n0380312\n");
    // Provisioning, idle, asks for the first file at once; the second waits.
    AutoCnfgEv_t ev;
    ASSERT_EQ(GetAutoCnfgEvQ(&ev), 1);
    EXPECT_EQ(ev.type, (uint32_t)AUTO_CNFG_EV_FILE_REQ);
    EXPECT_EQ(UiMsgGetU32(ev.data), (uint32_t)CNFG_FILE_REMINDER);
    EXPECT_EQ(*reminder, 0);
    EXPECT_EQ(*schedule, 1);
    // Collecting the GUI messages also removes them, so the search below cannot hit an older one.
    Ui();
    // File numbers are two digits after 038. Here that is 08, which reaches the GUI as the value
    // 8, while the earlier text named two files in one line.
    Info("108\n03808\n");
    std::vector<actest::UiItem> ui = Ui();
    const actest::UiItem *codes = Find(ui, MSG_TYPE_CONFIG, IE_CNFG_ACCOUNT_CODE);
    ASSERT_NE(codes, nullptr) << "account codes are the GUI's file";
    EXPECT_EQ(actest::U32(codes->data), 8u);

    Info("105\n0432\n");
    EXPECT_TRUE(libs.Has("ProcRecnfgMsgType 2"));
    libs.calls.clear();
    Info("105\n0435\n");
    EXPECT_TRUE(libs.With("ProcRecnfgMsgType").empty()) << "no reconfiguration 5";
    EXPECT_EQ(State(), CALLFSM_STATE_MATURE) << "the call goes on";
}

TEST_F(MediaGlueTest, AudioPathTableEveryCell)
{
    struct Row {
        uint32_t from;
        int hook;      // hook state before: 0 off, 1 on
        uint8_t event; // PhHookState_e
        uint32_t to;
        int hookAfter;
        uint32_t posted; // CALL_EV_NONE: nothing
    };
    // Two rules cover the events: leaving path 3 (none) posts off-hook, and arriving at 3 from
    // another path posts on-hook. Changes between the other paths post nothing. Pressing the
    // speaker key on the speaker path goes to the handset if it is lifted, otherwise to none,
    // which is why the hook state is part of the row.
    const Row rows[] = {
        { 3, 1, 0, 0, 0, CALL_EV_OFF_HOOK }, { 3, 1, 1, 3, 1, CALL_EV_NONE },
        { 3, 1, 2, 1, 1, CALL_EV_OFF_HOOK }, { 3, 1, 3, 2, 1, CALL_EV_OFF_HOOK },
        { 0, 0, 0, 0, 0, CALL_EV_NONE },     { 0, 0, 1, 3, 1, CALL_EV_ON_HOOK },
        { 0, 0, 2, 1, 0, CALL_EV_NONE },     { 0, 0, 3, 2, 0, CALL_EV_NONE },
        { 1, 1, 0, 0, 0, CALL_EV_NONE },     { 1, 0, 1, 1, 1, CALL_EV_NONE },
        { 1, 0, 2, 0, 0, CALL_EV_NONE },     { 1, 1, 2, 3, 1, CALL_EV_ON_HOOK },
        { 1, 1, 3, 2, 1, CALL_EV_NONE },     { 2, 1, 0, 0, 0, CALL_EV_NONE },
        { 2, 0, 1, 2, 1, CALL_EV_NONE },     { 2, 1, 2, 1, 1, CALL_EV_NONE },
        { 2, 0, 3, 0, 0, CALL_EV_NONE },     { 2, 1, 3, 3, 1, CALL_EV_ON_HOOK },
    };
    static CallEv_t ev;
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << " hook " << r.hook << " event " << int(r.event));
        ClearCallEvQ(&callEvQueue);
        SetPhAudioPath(r.from);
        if (r.hook == 0) {
            // Lift the handset without leaving the path: only from the handset path.
            SetPhAudioPath(PH_AUDIO_HANDSET);
            DispatchHookEvent(PH_HOOK_OFF, 255, 0);
            SetPhAudioPath(r.from);
        } else {
            SetPhoneHandSetOnHook();
        }
        // Lifting the handset during preparation can queue an event of its own, which would
        // otherwise be taken for the result of the event under test.
        ClearCallEvQ(&callEvQueue);
        DispatchHookEvent(r.event, 9, 1);
        EXPECT_EQ(GetPhAudioPath(), r.to);
        EXPECT_EQ(IsPhoneHandSetOffHook(), r.hookAfter == 0);
        if (r.posted == CALL_EV_NONE) {
            EXPECT_FALSE(GetCallEvQ(&callEvQueue, &ev));
        } else {
            ASSERT_TRUE(GetCallEvQ(&callEvQueue, &ev));
            EXPECT_EQ(ev.type, r.posted);
            // The key and key type given to DispatchHookEvent must arrive unchanged in the posted
            // event.
            EXPECT_EQ(ev.data.keyEv.key, 9);
            EXPECT_EQ(ev.data.keyEv.keyType, 1);
        }
    }
}

TEST_F(MediaGlueTest, SamePathTwiceChangesNothing)
{
    SetPhAudioPath(PH_AUDIO_SPEAKER);
    // The first call has set the path and its log lines are gone, so even a single library call
    // caused by the repeat would be seen.
    libs.calls.clear();
    SetPhAudioPath(PH_AUDIO_SPEAKER);
    EXPECT_TRUE(libs.calls.empty());
}

TEST_F(MediaGlueTest, RingerSettingsDuringACallKeepTheVolumeOutOfTheMedia)
{
    Offer(AlertingCall(0));
    libs.calls.clear();
    // Works on a copy, so a change of volume in callInfo.ringer can only come from
    // ProcessRingerPara. The working copy takes the new volume during the call, but the library's
    // volume stays untouched.
    RingerCnfg_t r = ringerCnfg;
    r.ringerVol = 2;
    ProcessRingerPara(&r, 0, 0);
    EXPECT_EQ(callInfo.ringer.ringerVol, 2);
    EXPECT_TRUE(libs.With("Media_SetVolume").empty());
}

}  // namespace
