// An answered call through the call machine and the real media library,
// down to the records the DSP driver device receives.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "CallCtlKit.h"
#include "MediaTestKit.h"

using namespace callctltest;
using mediatest::Bytes;

namespace {

class CallMediaTest : public CallCtlTest {
protected:
    void SetUp() override
    {
        root.writeFile("/kolven/vopp/494E003ce4.680.00", "dsp image");
        root.writeFile("/kolven/Ringtones/RingTune4.wav", std::string(60, 'h') + tune);
        dsp.install();
        ASSERT_EQ(InitMediaLib(), 1);
        Media_SetIntefaceIp("127.0.0.1");
        ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({AC_DOWNLOAD_DSP_IMAGE_CMD}));
        EXPECT_EQ(std::string(dsp.writes[0].payload.begin(), dsp.writes[0].payload.end()), "dsp image");
        InitMediaLibTone((CptType_e)0);
        CallCtlTest::SetUp();
        dsp.clear();
    }
    void TearDown() override
    {
        ProcFreeCall(0);
        mediatest::FakeDsp::uninstall();
    }
    // The far end's answer with the local ports the SIP library picked.
    void ConnectOn(uint16_t port)
    {
        static CallEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = CALL_EV_SIP_CONNECT;
        SIPLib_CallMediaInfo_t &m = ev.data.media;
        m.vocoder = SIPLIB_CODEC_G722;
        m.connMode = SIPLIB_CONN_SENDRECV;
        m.sdpPresent = 1;
        m.remoteAddrDiffers = 1;
        m.dtmfType = 1;
        m.dtmfPayloadType = 101;
        m.localPayloadType = m.remotePayloadType = 9;
        m.localRtpPort = port;
        m.localRtcpPort = port + 1;
        snprintf(m.localRtpAddr, sizeof m.localRtpAddr, "127.0.0.1");
        snprintf(m.localRtcpAddr, sizeof m.localRtcpAddr, "127.0.0.1");
        m.remoteRtpPort = 40000;
        m.remoteRtcpPort = 40001;
        snprintf(m.remoteRtpAddr, sizeof m.remoteRtpAddr, "127.0.0.1");
        snprintf(m.remoteRtcpAddr, sizeof m.remoteRtcpAddr, "127.0.0.1");
        Post(ev);
    }
    // The record of a write, as its type.
    template <class T> static T As(const mediatest::Written &w)
    {
        T rec;
        EXPECT_EQ(w.rec.size(), sizeof rec);
        memcpy(&rec, w.rec.data(), std::min(sizeof rec, w.rec.size()));
        return rec;
    }
    template <class T> static void ExpectRecord(const mediatest::Written &w, const T &want)
    {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&want);
        EXPECT_EQ(w.rec, Bytes(p, p + sizeof want)) << "record of code " << int(w.code());
    }

    const std::string tune = std::string(1000, '\x55');
    phonetest::TempPhoneRoot root;
    mediatest::FakeDsp dsp;
};

TEST_F(CallMediaTest, AnsweredCallReachesTheDspAsTheseRecords)
{
    // Ringing: channel 0 on the speaker at the ringer's gain, the tune's
    // audio (its header left out) played in a loop.
    Offer(AlertingCall(0));
    ASSERT_EQ(State(), CALLFSM_STATE_RINGING);
    ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({ 2, 4, 17, 14, 12, 13 }));
    ExpectRecord(dsp.writes[0], AcChnlCmd_t{ AC_OPEN_CHANNEL_CMD, 0 });
    ExpectRecord(dsp.writes[1], AcSpeechPathCmd_t{ AC_SET_SPEECH_PATH_CMD, 0, {}, MEDIA_SPEECH_SPEAKER });
    ExpectRecord(dsp.writes[2], AcAnalogGainCmd_t{ AC_UPDATE_ANALOG_GAIN_CMD, 0, 2 }); // ringer volume 6
    ExpectRecord(dsp.writes[3], AcChnlCmd_t{ AC_STOP_FILE_PLAY_CMD, 0 });
    AcFileDataCmd_t file = As<AcFileDataCmd_t>(dsp.writes[4]);
    EXPECT_EQ(file.chnl, 0);
    EXPECT_EQ(file.size, tune.size());
    EXPECT_EQ(file.playMode, 0u) << "repeats";
    EXPECT_EQ(dsp.writes[4].payload, Bytes(tune.begin(), tune.end()));
    ExpectRecord(dsp.writes[5], AcChnlCmd_t{ AC_START_FILE_PLAY_CMD, 0 });
    dsp.clear();

    // Off hook: the handset at its level 0 gain, ring and tones stopped.
    DispatchHookEvent(PH_HOOK_OFF, 255, 255);
    Run();
    ASSERT_EQ(State(), CALLFSM_STATE_IC_PROCEEDING);
    ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({ 4, 17, 10, 14 }));
    ExpectRecord(dsp.writes[0], AcSpeechPathCmd_t{ AC_SET_SPEECH_PATH_CMD, 0, {}, MEDIA_SPEECH_HANDSET });
    ExpectRecord(dsp.writes[1], AcAnalogGainCmd_t{ AC_UPDATE_ANALOG_GAIN_CMD, 0, 11 });
    EXPECT_EQ(As<AcToneCmd_t>(dsp.writes[2]).chnl, 0);
    ExpectRecord(dsp.writes[3], AcChnlCmd_t{ AC_STOP_FILE_PLAY_CMD, 0 });
    dsp.clear();

    // Connected: RTP with the far end's coder and payloads at the handset's
    // level 0 gains, mute with comfort noise cleared.
    uint16_t port = mediatest::FreePortPair();
    ASSERT_NE(port, 0);
    ConnectOn(port);
    ASSERT_EQ(State(), CALLFSM_STATE_MATURE);
    ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({ 5, 21 }));
    AcRtpCmd_t rtp = As<AcRtpCmd_t>(dsp.writes[0]);
    AcRtpCmd_t want{};
    want.cmd = AC_ACTIVE_RTP_CMD;
    want.ssrc = rtp.ssrc;
    want.seqNum = rtp.seqNum;
    want.timeStamp = rtp.timeStamp;
    want.remotePayload = want.localPayload = 9;
    want.coder = want.coder2 = MEDIA_CODER_G722_64K;
    want.dtmfMode = MEDIA_DTMF_RFC2833;
    want.dtmfPayload = want.dtmfPayload2 = 101;
    want.txGain = 29;
    want.rxGain = 24;
    ExpectRecord(dsp.writes[0], want);
    ExpectRecord(dsp.writes[1], AcMuteCngCmd_t{ AC_MUTE_CNG_CMD, 0, 0, 0, 63 });
    dsp.clear();

    // Far end hangs up: the gains go out again as RTP updates around the
    // tone stop, the ring is stopped, the channel closed and key tones go
    // back to the handset; the RTP ports are free again.
    Release(4);
    ASSERT_EQ(State(), CALLFSM_STATE_IDLE);
    ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({ 6, 10, 6, 14, 3, 22 }));
    want.cmd = AC_UPDATE_RTP_CMD;
    ExpectRecord(dsp.writes[0], want);
    ExpectRecord(dsp.writes[2], want);
    ExpectRecord(dsp.writes[3], AcChnlCmd_t{ AC_STOP_FILE_PLAY_CMD, 0 });
    ExpectRecord(dsp.writes[4], AcChnlCmd_t{ AC_CLOSE_CHANNEL_CMD, 0 });
    ExpectRecord(dsp.writes[5], AcKeyToneChannelCmd_t{ AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY, {}, MEDIA_SPEECH_HANDSET });
    for (uint16_t p : { port, uint16_t(port + 1) }) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = mediatest::LoopbackAddr(p);
        EXPECT_EQ(bind(s, (sockaddr *)&a, sizeof a), 0) << "port " << p << " still held";
        close(s);
    }
}

}  // namespace
