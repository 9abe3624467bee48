// Exact bytes of the driver records each operation writes.
#include <stdlib.h>
#include <string.h>

#include <functional>

#include "MediaTestKit.h"

using namespace mediatest;

namespace {

// One table row. run() applies setup, empties the recorder, calls action and compares what was
// written since with expected, in order and byte for byte. An empty expected list therefore
// asserts that the action writes nothing.
struct RecordCase {
    const char *name;
    std::function<void(MediaTest *)> setup; // state before; its records are not checked
    std::function<void()> action;
    std::vector<Bytes> expected;
};

class RecordTest : public MediaTest {
protected:
    void run(const RecordCase &c)
    {
        // All rows fail at the same EXPECT_EQ, so the trace is what tells which row broke.
        SCOPED_TRACE(c.name);
        startLib();
        // A nullptr in the table becomes an empty std::function, which tests false here; calling
        // it would throw.
        if (c.setup)
            c.setup(this);
        // Drops the records of startLib() and setup, so expected has to list only those of the
        // action.
        dsp.clear();
        c.action();
        std::vector<Bytes> got;
        for (const auto &w : dsp.writes)
            got.push_back(w.rec);
        // EXPECT rather than ASSERT, because a failed ASSERT would return at once and skip the
        // reset below, leaving this row's state to the next one.
        EXPECT_EQ(got, c.expected);
        // GoogleTest calls SetUp and TearDown once around the whole test body. Calling the pair
        // here, in this order, gives each row a fresh fixture and leaves the last one set up for
        // the framework's own TearDown.
        TearDown();
        SetUp();
    }
};

// Each int is cut to its low byte, so numbers and character literals can be mixed in one record.
Bytes Rec(std::initializer_list<int> v)
{
    Bytes b;
    for (int x : v)
        b.push_back((uint8_t)x);
    return b;
}

// The path is set before the channel is allocated, so the channel opens with a path already known.
// Each call takes a new session and channel: a second call in the same setup opens channel 1.
void OpenSession0(MediaTest *t, uint32_t path)
{
    Media_SetSpeechPath(path);
    uint8_t sid;
    Media_AllocateSession(&sid);
    Media_AllocateChannel(sid);
    (void)t;
}

} // namespace

TEST_F(RecordTest, ShortRecordsOfEachOperation)
{
    // Multi-byte fields are expected low byte first: tone argument 0x01020304 appears as 4, 3, 2,
    // 1 and path 2 as 2, 0, 0, 0. In the records that name a channel, it is the second byte.
    const RecordCase cases[] = {
        {"key-tone flag", nullptr, [] { Media_SetTonePlayFlag(0); }, {Rec({19, 0})}},
        {"headset flag while idle", nullptr, [] { Media_SetHeadsetFlag(1); }, {Rec({18, 1, 1})}},
        {"headset flag during a call", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_SetHeadsetFlag(0); }, {Rec({18, 0, 0})}},
        {"key-tone channel", nullptr, [] { Media_SetKeyToneSpeechPath(2); },
         {Rec({22, 0, 0, 0, 2, 0, 0, 0})}},
        {"key-tone channel refused during a call", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { EXPECT_EQ(Media_SetKeyToneSpeechPath(2), 0); }, {}},
        {"channel allocation opens it and sends the path", [](MediaTest *) { Media_SetSpeechPath(1); },
         [] {
             uint8_t sid;
             Media_AllocateSession(&sid);
             Media_AllocateChannel(sid);
         },
         {Rec({2, 0}), Rec({4, 0, 0, 0, 1, 0, 0, 0})}},
        {"channel allocation without a path", nullptr,
         [] {
             // The same calls as in the row above, but with no path set beforehand, so only the
             // open record {2, 0} is due and no code 4 record follows it.
             uint8_t sid;
             Media_AllocateSession(&sid);
             Media_AllocateChannel(sid);
         },
         {Rec({2, 0})}},
        {"speech path to every open channel", [](MediaTest *t) {
             // Two calls open channels 0 and 1, so the single path change in the action must give
             // two code 4 records, with 0 and then 1 as second byte.
             OpenSession0(t, 1);
             OpenSession0(t, 1);
         },
         [] { Media_SetSpeechPath(0); },
         {Rec({4, 0, 0, 0, 0, 0, 0, 0}), Rec({4, 1, 0, 0, 0, 0, 0, 0})}},
        {"speech path none sends nothing", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_SetSpeechPath(3); }, {}},
        {"free channel closes it", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_FreeChannel(0); }, {Rec({3, 0})}},
        {"mute", [](MediaTest *t) { OpenSession0(t, 1); }, [] { Media_SetMuteMode(0); },
         {Rec({21, 0, 1, 0, 63, 0})}},
        {"unmute", [](MediaTest *t) { OpenSession0(t, 1); }, [] { Media_CancelMuteMode(0); },
         {Rec({21, 0, 0, 0, 63, 0})}},
        {"volume on the current path, channel in PCM", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_SetVolume(1, 2, 6); }, {Rec({17, 0, 2})}},
        {"volume on another path", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_SetVolume(0, 2, 6); }, {}},
        {"busy tone on an open channel", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_PlayTone(0, MEDIA_TONE_BUSY, 0, 0, 0); },
         {Rec({9, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}), Rec({17, 0, 6})}},
        {"tone argument and stuttered type", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_PlayTone(0, MEDIA_TONE_STUTTERED, 0, 0, 0x01020304); },
         {Rec({9, 0, 0, 0, 4, 3, 2, 1, 11, 0, 0, 0}), Rec({17, 0, 6})}},
        {"stop tone on an open channel", [](MediaTest *t) { OpenSession0(t, 1); },
         [] { Media_StopTone(0); },
         {Rec({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Rec({14, 0})}},
        {"debug record", nullptr,
         [] {
             MediaDebugInfo_t d;
             memset(&d, 0, sizeof(d));
             d.errorFlag = 1;
             d.infoFlag = 0;
             d.cnfgFlag = 1;
             d.pktRecFlag = 1;
             strcpy(d.pktRecIp, "10.0.0.9");
             d.pktRecPort = 5000;
             Media_SetDebugLevel(&d);
         },
         {Rec({15, 1, 0, 1, '1', '0', '.', '0', '.', '0', '.', '9', 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x13})}},
    };
    for (const auto &c : cases)
        run(c);
}

namespace {

// What the RTP record of a fresh connect must hold, field by field.
Bytes ExpectedRtp(uint8_t code, uint8_t chnl, uint32_t ssrc, uint16_t seq, uint32_t ts, const MediaRtpInfo_t &r,
                  uint8_t silence, uint8_t txGain, uint8_t rxGain, uint8_t conference)
{
    // Starting from 120 zero bytes means that every offset not set below, gaps between fields
    // included, must be zero in the real record, and that its length must be exactly 120.
    Bytes b(120, 0);
    auto put32 = [&](size_t o, uint32_t v) {
        for (int i = 0; i < 4; i++)
            b[o + i] = (uint8_t)(v >> (8 * i));
    };
    b[0] = code;
    b[1] = chnl;
    put32(4, ssrc);
    b[8] = (uint8_t)seq;
    b[9] = (uint8_t)(seq >> 8);
    put32(12, ts);
    b[16] = r.remoteCoderPayloadNum;
    b[17] = r.localCoderPayloadNum;
    // One requested coder fills both 32-bit coder fields, whereas the two payload numbers at 16
    // and 17 are set separately.
    put32(20, r.coder);
    put32(24, r.coder);
    // Passed in by the caller instead of taken from r.silenceSuppFlag, since the two can differ:
    // an A-law request with the flag at 1 still expects 0.
    b[28] = silence;
    put32(32, r.dtmfType);
    b[36] = r.dtmfPayloadNum;
    b[37] = r.dtmfPayloadNum;
    b[38] = txGain;
    b[39] = rxGain;
    b[41] = conference;
    return b;
}

// SSRC, sequence and timestamp of an RTP record.
struct RtpIds {
    uint32_t ssrc, ts;
    uint16_t seq;
};

// Reads the same offsets that ExpectedRtp() fills. The identifiers can't be known in advance, so
// tests take them from a captured record and feed them back into the expected one. The record must
// hold at least 16 bytes, as the indexing is unchecked.
RtpIds IdsOf(const Bytes &rec)
{
    auto get32 = [&](size_t o) {
        // Each byte is widened to uint32_t before the shift; otherwise it would promote to int,
        // and a top byte of 0x80 or more would be shifted into the sign bit.
        return (uint32_t)rec[o] | (uint32_t)rec[o + 1] << 8 | (uint32_t)rec[o + 2] << 16 | (uint32_t)rec[o + 3] << 24;
    };
    return {get32(4), get32(12), (uint16_t)(rec[8] | rec[9] << 8)};
}

} // namespace

TEST_F(RecordTest, ConnectWritesRtpRecordThenMute)
{
    struct {
        const char *name;
        uint32_t coder;
        uint8_t silenceFlag;
        uint8_t expectSilence;
    } cases[] = {
        {"G.711 keeps silence suppression off", MEDIA_CODER_ALAW, 1, 0},
        {"G.729 with the flag", MEDIA_CODER_G729, 1, 1},
        {"G.729 without the flag", MEDIA_CODER_G729, 0, 0},
        {"G.722", MEDIA_CODER_G722_64K, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startLib();
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        // Set before any channel exists, so the levels must be kept until the connect: 5 and 2 are
        // expected as gain bytes 40 and 28.
        Media_SetVolume(MEDIA_SPEECH_HANDSET, 5, 2);
        uint8_t sid = sessionWithChannel();
        MediaRtpInfo_t r = openedRequest(freePortPair());
        r.coder = c.coder;
        r.silenceSuppFlag = c.silenceFlag;
        // Two different payload numbers, so a record with the remote and local ones swapped fails
        // the comparison.
        r.remoteCoderPayloadNum = 18;
        r.localCoderPayloadNum = 96;
        dsp.clear();
        ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
        // ASSERT guards the indexing of writes[0] and writes[1] below.
        ASSERT_EQ(dsp.writes.size(), 2u);
        RtpIds v = IdsOf(dsp.writes[0].rec);
        EXPECT_EQ(dsp.writes[0].rec, ExpectedRtp(5, 0, v.ssrc, v.seq, v.ts, r, c.expectSilence, 40, 28, 0));
        // No mute was requested, so the record after the RTP one is the same as in the "unmute"
        // row, with third byte 0.
        EXPECT_EQ(dsp.writes[1].rec, Rec({21, 0, 0, 0, 63, 0}));
        TearDown();
        SetUp();
    }
}

// Each start of the library (a phone's first call) draws its own RTP
// identifiers, and the C library's shared generator is left alone.
TEST_F(RecordTest, RtpIdentifiersAreFreshAndLeaveTheCGeneratorAlone)
{
    srand(7);
    // The first value after seeding with 7, kept as the reference for the check after each
    // connect.
    int next = rand();
    std::vector<uint32_t> ssrcs;
    for (int run = 0; run < 2; run++) {
        startLib();
        uint8_t sid = sessionWithChannel();
        MediaRtpInfo_t r = openedRequest(freePortPair());
        dsp.clear();
        // Reseeding right before the connect narrows the check to that call: if it drew even one
        // value, the next rand() would no longer be the first of the sequence. It also means
        // identifiers taken from rand() would repeat in both runs.
        srand(7);
        ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
        EXPECT_EQ(rand(), next) << "nothing drew from rand()";
        ASSERT_FALSE(dsp.ofCode(5).empty());
        ssrcs.push_back(IdsOf(dsp.ofCode(5)[0].rec).ssrc);
        TearDown();
        SetUp();
    }
    EXPECT_NE(ssrcs[0], ssrcs[1]);
}

TEST_F(RecordTest, NetworkStateRecordsAndDisconnect)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_SPEAKER);
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    r.coder = MEDIA_CODER_G729;
    r.silenceSuppFlag = 1;
    dsp.clear();
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    ASSERT_FALSE(dsp.ofCode(5).empty());
    RtpIds v = IdsOf(dsp.ofCode(5)[0].rec);

    // A volume change in network mode: command 6 with new codes, no silence suppression.
    dsp.clear();
    Media_SetVolume(MEDIA_SPEECH_SPEAKER, 7, 0);
    ASSERT_EQ(dsp.writes.size(), 1u);
    // The identifiers of the connect record are reused, so the update must repeat SSRC, sequence
    // and timestamp unchanged. Levels 7 and 0 give gain bytes 44 and 24.
    EXPECT_EQ(dsp.writes[0].rec, ExpectedRtp(6, 0, v.ssrc, v.seq, v.ts, r, 0, 44, 24, 0));

    dsp.clear();
    MediaDtmfInfo_t d = {'5', 0x01020304, 0x0A0B};
    EXPECT_EQ(Media_SendDtmf(sid, &d), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({11}));
    // The 32-bit value 0x01020304 and the 16-bit 0x0A0B both go out low byte first, and the unused
    // bytes around them must be zero.
    EXPECT_EQ(dsp.writes[0].rec, Rec({11, 0, '5', 0, 4, 3, 2, 1, 0x0B, 0x0A, 0, 0}));

    dsp.clear();
    EXPECT_EQ(Media_DisconnectRtp(sid), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({7}));
    EXPECT_EQ(dsp.writes[0].rec, Rec({7, 0}));

    dsp.clear();
    EXPECT_EQ(Media_SendDtmf(sid, &d), 0) << "DTMF needs a channel in network mode";
    EXPECT_TRUE(dsp.writes.empty());
}

TEST_F(RecordTest, ConferenceRecords)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    uint8_t a = sessionWithChannel();
    uint8_t b = sessionWithChannel();
    uint16_t pa = freePortPair();
    MediaRtpInfo_t ra = openedRequest(pa);
    ASSERT_EQ(Media_ConnectRtp(a, &ra), 1);
    uint16_t pb = freePortPair();
    MediaRtpInfo_t rb = openedRequest(pb);
    ASSERT_EQ(Media_ConnectRtp(b, &rb), 1);

    dsp.clear();
    ASSERT_EQ(Media_StartConference(a, b), 1);
    // ASSERT, because writes[2] is indexed below. The conference byte is checked in the code 6
    // record and the switch-on in the code 20 record at the end.
    ASSERT_EQ(dsp.codes(), std::vector<uint8_t>({6, 21, 20}));
    EXPECT_EQ(dsp.writes[0].rec[41], 1) << "conference byte";
    EXPECT_EQ(dsp.writes[2].rec, Rec({20, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));

    // Stop: command 20 off, then each channel closed, reopened (the path
    // goes to both open channels) and started again.
    dsp.clear();
    ASSERT_EQ(Media_StopConference(a), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({20, 3, 2, 4, 4, 5, 21, 3, 2, 4, 4, 5, 21}));
    EXPECT_EQ(dsp.writes[0].rec, Rec({20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Index 5 is the first channel's restart: 20, 3, 2, 4, 4 come before it, then code 5. Its
    // conference byte must be back to 0.
    EXPECT_EQ(dsp.writes[5].rec[41], 0);
}

TEST_F(RecordTest, DownloadSendsTheImageWhole)
{
    startLib();
    std::string image(5000, '\0');
    // The low byte of i * 7 runs through all 256 values, zero included, before repeating, so a
    // copy that treated the image as text and stopped at a zero byte would be caught.
    for (size_t i = 0; i < image.size(); i++)
        image[i] = (char)(i * 7);
    root.writeFile("/kolven/vopp/494E003ce4.680.00", image);
    ASSERT_EQ(Media_DownloadDsp(), 1);
    ASSERT_EQ(dsp.writes.size(), 1u);
    const Written &w = dsp.writes[0];
    EXPECT_EQ(w.rec.size(), sizeof(AcDownloadImageCmd_t));
    EXPECT_EQ(w.rec[0], 0);
    // The size is read through offsetof, so the check follows the struct's layout. The image
    // itself is compared separately, as the payload of the same single write.
    EXPECT_EQ(Le32(w.rec, offsetof(AcDownloadImageCmd_t, size)), 5000u);
    EXPECT_EQ(std::string(w.payload.begin(), w.payload.end()), image);

    // From here the recorder refuses this command, so the same download that just succeeded must
    // return 0 and log the failure.
    dsp.failCodes = {AC_DOWNLOAD_DSP_IMAGE_CMD};
    EXPECT_EQ(Media_DownloadDsp(), 0);
    EXPECT_TRUE(logged("failed to Download Image in ProgVoPPDevices in AcDownloadDspFn\n"));
}

TEST_F(RecordTest, DownloadWithoutImageOrDevice)
{
    startLib();
    EXPECT_EQ(Media_DownloadDsp(), 0);
    EXPECT_TRUE(logged("MEDIA_ERR: can't get file status in AcDownloadDspFn\n"));
    EXPECT_TRUE(dsp.writes.empty());

    // Without the device every sender fails and nothing is written.
    dsp.openFails = true;
    startLib();
    // The image now exists, so this download can't fail for want of a file as the first one did;
    // the missing device is what is left to stop it.
    root.writeFile("/kolven/vopp/494E003ce4.680.00", "image");
    EXPECT_EQ(Media_DownloadDsp(), 0);
    uint8_t sid;
    Media_AllocateSession(&sid);
    Media_AllocateChannel(sid);
    Media_SetTonePlayFlag(1);
    Media_Proc10msTask();
    EXPECT_TRUE(dsp.writes.empty());
    // The 10 ms task must not read from the device either, which an empty write list alone would
    // not show.
    EXPECT_EQ(dsp.hostReads, 0);
}

TEST_F(RecordTest, RefusedWritesAreLoggedAndReported)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    uint8_t sid = sessionWithChannel();
    // Set only after the session and channel are open, so that just the two operations under test
    // are refused.
    dsp.failCodes = {AC_MUTE_CNG_CMD, AC_UPDATE_KEYTONE_FLAG};
    EXPECT_EQ(Media_SetMuteMode(sid), 0);
    EXPECT_TRUE(logged("MEDIA_ERR: AC_MUTE_CNG_CMD failed in AcSendMuteCngCmdFn\n"));
    // The return value isn't checked here; the log line is the evidence that the refusal was
    // noticed.
    Media_SetTonePlayFlag(1);
    EXPECT_TRUE(logged("MEDIA_ERR: AC_UPDATE_KEYTONE_FLAG failed in AcUpdateToneFlagFn\n"));
}
