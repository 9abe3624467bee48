// Sessions, channels, gains and the RTP decisions.
#include <string.h>

#include "MediaTestKit.h"

using namespace mediatest;

// Drives the Media_ API from session allocation to RTP teardown and checks three traces of each
// call: its return value, the command records the fake DSP collected, and the log lines. A test
// starts the library, takes a session and a channel, opens a port pair, connects, then clears dsp
// and looks only at the commands the next call wrote. The order matters: connecting is refused
// until session, channel and opened pair all exist, and gain commands depend on whether the
// channel is in PCM mode, in network mode or playing a tone. Media_Proc10msTask stands for one
// tick, in which DSP packets and host events are read.
class SessionTest : public MediaTest {};

TEST_F(SessionTest, SessionsAndChannelsAreHandedOutInOrder)
{
    // Four sessions share two DSP channels, so session ids and channels run out separately. The
    // fifth allocation still writes its output, MEDIA_INVALID_SESSION, and the third channel
    // request fails although session 2 itself is valid.
    startLib();
    uint8_t ids[5];
    for (auto &id : ids)
        Media_AllocateSession(&id);
    EXPECT_EQ(std::vector<uint8_t>(ids, ids + 5), std::vector<uint8_t>({0, 1, 2, 3, MEDIA_INVALID_SESSION}));

    EXPECT_EQ(Media_AllocateChannel(0), 1);
    EXPECT_EQ(Media_AllocateChannel(1), 1);
    EXPECT_EQ(Media_AllocateChannel(2), 0) << "both DSP channels are taken";
    EXPECT_TRUE(logged("Failed to Allocate ChnlId to sessionId-2 in AllocateChannelFn\n"));
    EXPECT_EQ(Media_FreeChannel(2), 0) << "session 2 kept no channel";
    EXPECT_TRUE(logged("Invalid ChnlId for sessionId-2 in FreeChannelFn\n"));

    // Channel 0 freed: the next allocation takes it again.
    EXPECT_EQ(Media_FreeChannel(0), 1);
    // Clearing here leaves only the commands of the next allocation. Code 2 opens a channel and
    // byte 1 of its record is the channel number, so 0 shows that the channel session 0 gave back
    // is reused.
    dsp.clear();
    EXPECT_EQ(Media_AllocateChannel(2), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({2}));
    EXPECT_EQ(dsp.writes[0].rec[1], 0);

    // A freed session is handed out again first.
    Media_FreeSession(1);
    uint8_t again;
    Media_AllocateSession(&again);
    EXPECT_EQ(again, 1);
    // The first call ends session 3, which the loop above allocated. The second finds it inactive
    // and only logs, so freeing twice does no more than leave a line.
    Media_FreeSession(3);
    Media_FreeSession(3);
    EXPECT_TRUE(logged("sessionId[3]- Incative Session Given in FreeSessionFn\n"));
}

TEST_F(SessionTest, GainCodesFollowTheLevelTables)
{
    // Codes expected for each level. Transmit starts at 29 and is 30 + 2 * level from level 1 on,
    // receive is 24 + 2 * level, and the analog code falls as the level rises. Levels above 7 get
    // the codes of level 4, so 8 and 255 both expect 38, 32 and 6.
    struct {
        uint8_t level;
        uint8_t tx, rx, analog;
    } rows[] = {
        {0, 29, 24, 11}, {1, 32, 26, 10}, {2, 34, 28, 9}, {3, 36, 30, 8}, {4, 38, 32, 6},
        {5, 40, 34, 4},  {6, 42, 36, 2},  {7, 44, 38, 0}, {8, 38, 32, 6}, {255, 38, 32, 6},
    };
    startLib();
    // The volume calls below name this same path. RTP is connected next because command 6 carries
    // the gains only in network mode.
    Media_SetSpeechPath(MEDIA_SPEECH_HEADSET);
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.level);
        // Network mode: digital codes in command 6.
        dsp.clear();
        Media_SetVolume(MEDIA_SPEECH_HEADSET, row.level, row.level);
        ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({6}));
        EXPECT_EQ(dsp.writes[0].rec[38], row.tx);
        EXPECT_EQ(dsp.writes[0].rec[39], row.rx);
        // Under a tone: the analog code of the receive level.
        Media_PlayTone(sid, MEDIA_TONE_BUSY, 0, 0, 0);
        dsp.clear();
        // The transmit level is held at 0 so that the analog code can come only from the receive
        // level: row 5 expects 4, while transmit level 0 would give 11.
        Media_SetVolume(MEDIA_SPEECH_HEADSET, 0, row.level);
        ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({17}));
        EXPECT_EQ(dsp.writes[0].rec[2], row.analog);
        // Ending the tone returns the channel to network gains. Without it the next row would see
        // command 17 where it expects command 6.
        Media_StopTone(sid);
    }
}

TEST_F(SessionTest, IncrementAndDecrementGain)
{
    // Steps of the receive level, which stop at 7 and at 0. A start of 200 going up gives 7, while
    // 255 going up gives 0, as 255 + 1 does in eight bits. A start of 9 going down gives 0, not 8.
    struct {
        uint8_t start;
        bool up;
        uint8_t end;
    } rows[] = {
        {0, true, 1}, {5, true, 6}, {6, true, 7}, {7, true, 7}, {200, true, 7}, {255, true, 0},
        {7, false, 6}, {2, false, 1}, {1, false, 0}, {0, false, 0}, {9, false, 0},
    };
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    uint8_t sid = sessionWithChannel();
    (void)sid;
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << (int)row.start << (row.up ? " up" : " down"));
        // Sets the starting receive level, with transmit fixed at 3 to show that stepping leaves
        // it alone. The clear that follows removes the command this call writes, so only the
        // step's own command is counted.
        Media_SetVolume(MEDIA_SPEECH_HANDSET, 3, row.start);
        dsp.clear();
        row.up ? Media_IncrementGain() : Media_DecrementGain();
        uint32_t path;
        uint8_t tx, rx;
        ASSERT_EQ(Media_GetVolume(&path, &tx, &rx), 1);
        EXPECT_EQ(path, 0u);
        EXPECT_EQ(tx, 3);
        EXPECT_EQ(rx, row.end);
        ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({17})) << "PCM channel: analog gain";
        // The list is the analog column of the level table, indexed by the resulting level: a step
        // from 5 to 6 expects code 2.
        EXPECT_EQ(dsp.writes[0].rec[2], row.end <= 7 ? std::vector<uint8_t>({11, 10, 9, 8, 6, 4, 2, 0})[row.end] : 6);
    }
}

TEST_F(SessionTest, VolumeSettingsAndGetters)
{
    startLib();
    // 99 is a marker: a getter that fails must leave the caller's variable untouched, and it must
    // accept null for the outputs not wanted.
    uint32_t path = 99;
    EXPECT_EQ(Media_GetVolume(&path, nullptr, nullptr), 0) << "no path chosen yet";
    EXPECT_EQ(path, 99u);

    // A path beyond the per-path tables stores nothing and corrupts nothing.
    Media_SetSpeechPath(MEDIA_SPEECH_SPEAKER);
    Media_SetVolume(MEDIA_SPEECH_SPEAKER, 6, 5);
    // Stored while the speaker path is the chosen one. Levels are kept for each path, so the
    // speaker still reads 6 and 5 below, and 1 and 2 appear only after the switch to the handset.
    Media_SetVolume(MEDIA_SPEECH_HANDSET, 1, 2);
    Media_SetVolume(9, 0, 3);
    EXPECT_TRUE(logged("Invalid speech path 9 in Media_SetVolumeFn\n"));
    uint8_t tx = 0, rx = 0;
    ASSERT_EQ(Media_GetVolume(nullptr, &tx, &rx), 1);
    EXPECT_EQ(tx, 6);
    EXPECT_EQ(rx, 5);
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    ASSERT_EQ(Media_GetVolume(nullptr, &tx, &rx), 1);
    EXPECT_EQ(tx, 1);
    EXPECT_EQ(rx, 2);

    // The ring volume given with that path still sets the analog gain.
    Media_SetSpeechPath(MEDIA_SPEECH_SPEAKER);
    uint8_t sid = sessionWithChannel();
    dsp.clear();
    Media_SetVolume(7, 0, 7);
    // The tone makes the library send the analog gain. Receive level 7 maps to code 0, and the
    // last such command is checked because earlier ones may carry the level set before.
    Media_PlayTone(sid, MEDIA_TONE_BUSY, 0, 0, 0);
    EXPECT_EQ(dsp.ofCode(AC_UPDATE_ANALOG_GAIN_CMD).back().rec[2], 0);

    Media_SetRtpQos(64);
    EXPECT_TRUE(logged("MEDIA_ERR: Invalid RtpQos 64 in Media_SetRtpQosFn\n"));
    // The timer setters return the previous value, so a second call with 0 both reads back the 5
    // and switches the setting back for later tests.
    EXPECT_EQ(Media_SetNoRtpTimer(5), 0);
    EXPECT_EQ(Media_SetNoRtpTimer(0), 5);
    EXPECT_EQ(Media_SetMohNoRtpTimer(7), 0);
    EXPECT_EQ(Media_SetMohNoRtpTimer(0), 7);
}

TEST_F(SessionTest, ConnectNeedsSessionChannelAndOpenedPair)
{
    startLib();
    uint16_t port = freePortPair();
    MediaRtpInfo_t r = openedRequest(port);
    uint8_t sid;
    Media_AllocateSession(&sid);
    // The refusals are met one at a time, each with its own log line: inactive session, then no
    // channel, then a port pair that was not opened. The same request finally connects, so the
    // refused attempts did not use it up.
    EXPECT_EQ(Media_ConnectRtp(1, &r), 0);
    EXPECT_TRUE(logged("sessionId[1]- Incative Session Given in Session_ConnectRtpFn\n"));
    EXPECT_EQ(Media_ConnectRtp(sid, &r), 0);
    EXPECT_TRUE(logged("sessionId[0]- channel is not allocated in Session_ConnectRtp\n"));
    ASSERT_EQ(Media_AllocateChannel(sid), 1);
    MediaRtpInfo_t other = r;
    other.localRtpPort = port + 2;
    other.localRtcpPort = port + 3;
    EXPECT_EQ(Media_ConnectRtp(sid, &other), 0);
    EXPECT_TRUE(logged("MediaPortInfo not Found in Session_ConnectRtpFn"));
    EXPECT_EQ(Media_ConnectRtp(sid, &r), 1);
    // The pair now belongs to the session.
    EXPECT_EQ(Media_CloseLocalPort(port, port + 1), 0);
}

TEST_F(SessionTest, FailedConnectGivesBackItsChannel)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    // Makes the fake DSP reject the activation. Code 5 is that rejected command and code 3 the
    // close that undoes the channel opening, so nothing stays held on the DSP.
    dsp.failCodes = {AC_ACTIVE_RTP_CMD};
    dsp.clear();
    EXPECT_EQ(Media_ConnectRtp(sid, &r), 0);
    EXPECT_TRUE(logged("AC_ACTIVATE_RTP_CMD failed in AcConnectRtpFn\n"));
    EXPECT_TRUE(logged("sessionId[0]- Failed to connect RTP in Session_ConnectRtpFn\n"));
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({5, 3})) << "the opened channel is closed again";

    // Both channels are free for the next call.
    dsp.failCodes.clear();
    uint8_t a, b;
    Media_AllocateSession(&a);
    Media_AllocateSession(&b);
    // Id 0 comes back, so the failed connect released the session as well as the channel. Two
    // successful channel allocations then prove that neither of the two channels leaked.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(Media_AllocateChannel(a), 1);
    EXPECT_EQ(Media_AllocateChannel(b), 1);
}

TEST_F(SessionTest, UpdateDecisions)
{
    // Each case edits a copy of a connected request and names the commands the update may send.
    // Codes 6 and 21 are a refresh in place that keeps the SSRC. A new local port instead closes
    // the channel (3), opens it (2) and activates RTP again (5), which draws a new SSRC. An
    // inactive mode succeeds without any command.
    struct {
        const char *name;
        void (*change)(MediaRtpInfo_t &r, uint16_t freePort);
        int result;
        std::vector<uint8_t> codes;
        bool newSsrc;
    } cases[] = {
        {"remote address only: refresh", [](MediaRtpInfo_t &r, uint16_t) { strcpy(r.remoteRtpIp, "127.0.0.2"); },
         1, {6, 21}, false},
        {"coder change: refresh", [](MediaRtpInfo_t &r, uint16_t) { r.coder = MEDIA_CODER_MULAW; }, 1, {6, 21}, false},
        {"inactive: nothing to the DSP", [](MediaRtpInfo_t &r, uint16_t) { r.connMode = MEDIA_CONN_INACTIVE; }, 1,
         {}, false},
        {"send only: refresh", [](MediaRtpInfo_t &r, uint16_t) { r.connMode = MEDIA_CONN_SEND_ONLY; }, 1, {6, 21},
         false},
        {"receive only, same endpoint: refresh",
         [](MediaRtpInfo_t &r, uint16_t) { r.connMode = MEDIA_CONN_RECV_ONLY; }, 1, {6, 21}, false},
        {"local port change: rebuild",
         [](MediaRtpInfo_t &r, uint16_t p) {
             r.localRtpPort = p;
             r.localRtcpPort = p + 1;
         },
         1, {3, 2, 4, 5, 21}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startLib();
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        uint8_t sid = sessionWithChannel();
        MediaRtpInfo_t r = openedRequest(freePortPair());
        ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
        // Bytes 4 to 7 of the activation record hold the SSRC in little-endian order. It is saved
        // before the update so the two can be compared.
        uint32_t ssrc = Le32(dsp.ofCode(AC_ACTIVE_RTP_CMD).back().rec, 4);
        MediaRtpInfo_t u = r;
        c.change(u, freePortPair());
        dsp.clear();
        EXPECT_EQ(Media_UpdateRtp(sid, &u), c.result);
        EXPECT_EQ(dsp.codes(), c.codes);
        if (!dsp.writes.empty() && (dsp.writes[0].code() == 6 || c.newSsrc)) {
            // The refresh and activation records keep SSRC and coder at the same offsets, so one
            // check serves both. The inactive case writes nothing and is skipped by the condition
            // above.
            auto rtp = dsp.writes[0].code() == 6 ? dsp.writes[0] : dsp.ofCode(AC_ACTIVE_RTP_CMD).back();
            EXPECT_EQ(Le32(rtp.rec, 4) != ssrc, c.newSsrc);
            EXPECT_EQ(Le32(rtp.rec, 20), u.coder);
        }
        // Cases need a fresh library and fake DSP, so the fixture is cycled by hand. The last
        // SetUp is matched by the TearDown that GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(SessionTest, UpdateAndModeChangeRefusals)
{
    startLib();
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    // A session with a channel but no earlier connect has nothing to update, and session 2 was
    // never allocated. Both return 0, and the connect further down still works.
    EXPECT_EQ(Media_UpdateRtp(sid, &r), 0) << "never connected";
    EXPECT_EQ(Media_UpdateConnModeRtp(sid, MEDIA_CONN_RECV_ONLY), 0);
    EXPECT_EQ(Media_UpdateRtp(2, &r), 0);
    EXPECT_TRUE(logged("sessionId[2]- Incative Session Given in Session_UpdateRtpFn\n"));
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);

    // The steps build on each other: each starts from the mode the previous one left. Going from
    // inactive to send only sends nothing here, whereas UpdateDecisions expects a refresh when
    // send only follows send and receive.
    struct {
        uint32_t mode;
        std::vector<uint8_t> codes;
    } steps[] = {
        {MEDIA_CONN_SEND_RECV, {}},      // unchanged
        {MEDIA_CONN_INACTIVE, {}},       // DSP not told
        {MEDIA_CONN_SEND_ONLY, {}},
        {MEDIA_CONN_RECV_ONLY, {6, 21}}, // refresh
        {MEDIA_CONN_SEND_RECV, {6, 21}},
    };
    for (const auto &s : steps) {
        dsp.clear();
        EXPECT_EQ(Media_UpdateConnModeRtp(sid, s.mode), 1);
        EXPECT_EQ(dsp.codes(), s.codes) << "mode " << s.mode;
    }
}

TEST_F(SessionTest, DisconnectReturnsChannelToPcm)
{
    startLib();
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    EXPECT_EQ(Media_DisconnectRtp(sid), 1);
    dsp.clear();
    // A second disconnect is refused without touching the DSP, though the session still exists. Id
    // 4 lies past the last session, 3, and is logged as invalid rather than inactive.
    EXPECT_EQ(Media_DisconnectRtp(sid), 0) << "channel no longer in network mode";
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_TRUE(logged("sessionId[0]-Incative Session Given in Session_DisconnectRtpFn\n"));
    EXPECT_EQ(Media_DisconnectRtp(4), 0);
    EXPECT_TRUE(logged("sessionId[4]- Invalid SessionId Given in Session_DisconnectRtpFn\n"));

    // Mute while in PCM mode takes effect at the next activation.
    EXPECT_EQ(Media_SetMuteMode(sid), 1);
    dsp.clear();
    // The disconnected session still remembers its connection, so a mode change alone activates
    // RTP again: code 5, not the refresh code 6. The mute record that follows carries the 1 set
    // while in PCM mode.
    ASSERT_EQ(Media_UpdateConnModeRtp(sid, MEDIA_CONN_RECV_ONLY), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({5, 21}));
    EXPECT_EQ(dsp.ofCode(AC_MUTE_CNG_CMD).back().rec[2], 1);
}

TEST_F(SessionTest, SpeechTestLoopsChannelZero)
{
    startLib();
    // The speech test opens and activates a channel by itself, without a session allocated by the
    // caller.
    Media_TestSpeechStart(MEDIA_SPEECH_SPEAKER);
    std::vector<uint8_t> codes = dsp.codes();
    EXPECT_EQ(codes, std::vector<uint8_t>({2, 4, 5, 21}));
    auto rtp = dsp.ofCode(AC_ACTIVE_RTP_CMD).at(0).rec;
    EXPECT_EQ(rtp[16], 8);
    EXPECT_EQ(rtp[17], 8);
    EXPECT_EQ(Le32(rtp, 20), (uint32_t)MEDIA_CODER_ALAW);
    EXPECT_EQ(Le32(rtp, 32), (uint32_t)MEDIA_DTMF_INFO);
    EXPECT_EQ(rtp[36], 101);

    // The DSP's packets go straight back into the DSP.
    dsp.nwPackets.push_back({0, AC_PKT_KIND_RTP, Bytes({0x80, 8, 0, 1})});
    dsp.clear();
    Media_Proc10msTask();
    auto back = dsp.ofCode(AC_WRITE_NETWORK_PKT_CMD);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].payload, Bytes({0x80, 8, 0, 1}));

    dsp.clear();
    Media_TestSpeechStop();
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({7, 3}));
    uint32_t path;
    EXPECT_EQ(Media_GetVolume(&path, nullptr, nullptr), 0) << "speech path back to none";
    uint8_t sid;
    // Session 0 and channel 0 must both be available again. Had the stop kept channel 0, the open
    // command would name channel 1.
    Media_AllocateSession(&sid);
    EXPECT_EQ(sid, 0);
    EXPECT_EQ(Media_AllocateChannel(sid), 1);
    EXPECT_EQ(dsp.ofCode(AC_OPEN_CHANNEL_CMD).back().rec[1], 0) << "channel 0 idle again";
}

TEST_F(SessionTest, HostEventsAreLimitedPerTickAndNoneLost)
{
    startLib();
    uint8_t sid = sessionWithChannel();
    (void)sid;
    // 300 events exceed the 250 read in one tick, so the first tick posts 250 and the second the
    // other 50. The digit cycles with the index, which shows that order is kept across the tick
    // border: event 250 must carry '0'.
    for (int i = 0; i < 300; i++) {
        AcHostEventReq_t ev;
        memset(&ev, 0, sizeof(ev));
        ev.req = AC_READ_HOST_EVENT;
        ev.type = AC_HOST_EVENT_NW_DTMF;
        ev.data = (uint8_t)('0' + i % 10);
        dsp.hostEvents.push_back(ev);
    }
    Media_Proc10msTask();
    EXPECT_EQ(events.size(), 250u);
    EXPECT_TRUE(logged("MEDIA_ERR: hostPacketReceiveCount 250 in AcReadHostDataFn \n"));
    EXPECT_TRUE(logged("maxHostPacketReceiveCount 250 in AcReadHostDataFn\n"));
    Media_Proc10msTask();
    ASSERT_EQ(events.size(), 300u);
    for (size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(events[i].event, (uint32_t)MEDIA_NW_DTMF_EVENT);
        EXPECT_EQ(events[i].sessionId, 0);
        EXPECT_EQ(events[i].data, '0' + i % 10) << i;
    }
}

TEST_F(SessionTest, HostEventKinds)
{
    // Only channel 0 belongs to a session. A DSP failure is posted with id 4, outside the range 0
    // to 3. An event on channel 1 is still posted, with MEDIA_NO_SESSION, and type 9 posts
    // nothing.
    struct {
        uint32_t type;
        uint8_t chnl;
        int posted;
        uint32_t event;
        uint8_t session;
    } rows[] = {
        {AC_HOST_EVENT_DSP_FAIL, 0, 1, MEDIA_DSP_FAIL_EVENT, 4},
        {AC_HOST_EVENT_TDM_DTMF, 0, 1, MEDIA_TDM_DTMF_EVENT, 0},
        {AC_HOST_EVENT_NW_DTMF, 1, 1, MEDIA_NW_DTMF_EVENT, MEDIA_NO_SESSION},
        {AC_HOST_EVENT_FILE_PLAY_END, 0, 1, MEDIA_FILE_PLAY_END_EVENT, 0},
        {9, 0, 0, 0, 0},
    };
    startLib();
    sessionWithChannel();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        events.clear();
        AcHostEventReq_t ev;
        memset(&ev, 0, sizeof(ev));
        ev.type = row.type;
        ev.chnl = row.chnl;
        ev.data = '#';
        dsp.hostEvents.push_back(ev);
        Media_Proc10msTask();
        ASSERT_EQ((int)events.size(), row.posted);
        if (row.posted) {
            EXPECT_EQ(events[0].event, row.event);
            EXPECT_EQ(events[0].sessionId, row.session);
        }
    }
    EXPECT_TRUE(logged("ChnlId[1]: Failed to get sessionId in GetSessionIdFn\n"));
    EXPECT_TRUE(logged("MEDIA_INFO: Media Event Posted: MEDIA_DSP_FAIL_EVENT\n"));
}

TEST_F(SessionTest, LogFilter)
{
    startLib(false);
    uint8_t sid;
    Media_AllocateSession(&sid);
    Media_FreeSession(3);
    EXPECT_TRUE(logs.empty()) << "debug flags are off after Media_Init";

    MediaDebugInfo_t d;
    memset(&d, 0, sizeof(d));
    // Only the error flag is set, after the memset cleared the rest. The successful allocation
    // therefore adds no line, while freeing session 3, which was never allocated, adds exactly one
    // with the error prefix.
    d.errorFlag = 1;
    Media_SetDebugLevel(&d);
    Media_AllocateSession(&sid);
    Media_FreeSession(3);
    ASSERT_EQ(logs.size(), 1u) << "errors only";
    EXPECT_EQ(logs[0], "MEDIA_ERR: sessionId[3]- Incative Session Given in FreeSessionFn\n");
}
