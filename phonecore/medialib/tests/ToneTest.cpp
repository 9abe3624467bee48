// Call-progress tone sets, ring tunes, tone timers and the ringer-LED cadence.
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "MediaTestKit.h"

using namespace mediatest;

namespace {

// Fixture for the tone tests. makeWav puts a real A-law file where the library looks for its
// tunes, and playTune plays one and returns the file-play command the DSP got, so a test can
// compare file bytes with payload bytes.
class ToneTest : public MediaTest {
protected:
    // Runs sox without a shell; returns the file bytes it made.
    std::string makeWav(const std::string &sysPath, double seconds, const char *freq)
    {
        std::string host = root.path(sysPath);
        std::string dir = host.substr(0, host.rfind('/'));
        // Made before the fork, so the child has nothing to do but exec. to_string writes six
        // decimals: 0.5 becomes "0.500000".
        std::string secs = std::to_string(seconds);
        pid_t pid = fork();
        if (pid == 0) {
            execlp("mkdir", "mkdir", "-p", dir.c_str(), (char *)nullptr);
            // Reached only when exec fails. _exit rather than exit, so the child doesn't flush
            // stdio buffers or run exit handlers inherited from the test process.
            _exit(127);
        }
        int st = 0;
        // The directory must exist before sox opens its output. This status is overwritten by the
        // second wait, so a failed mkdir shows up only as a failed sox.
        waitpid(pid, &st, 0);
        pid = fork();
        if (pid == 0) {
            // A-law at 8000 Hz mono is one byte per sample, so the audio size is seconds × 8000:
            // 0.5 s gives 4000 bytes after the header. The size limits tested below rely on this.
            execlp("sox", "sox", "-q", "-n", "-r", "8000", "-c", "1", "-e", "a-law", host.c_str(), "synth",
                   secs.c_str(), "sine", freq, (char *)nullptr);
            _exit(127);
        }
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "sox";
        return root.readFile(sysPath);
    }

    // Plays a tune and returns the audio record it loaded.
    Written playTune(uint8_t tune, uint8_t once)
    {
        uint8_t sid = sessionWithChannel();
        // Cleared after the session is set up, so the code list checked below holds only what the
        // play itself sent.
        dsp.clear();
        EXPECT_EQ(Media_PlayTone(sid, MEDIA_TONE_RINGING, tune, once, 0), 1);
        auto data = dsp.ofCode(AC_FILE_PLAY_DATA_CMD);
        EXPECT_EQ(data.size(), 1u);
        EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({14, 12, 13}));
        // The size check above is an EXPECT and does not leave the function (an ASSERT can't be
        // used where a value is returned), so an empty list must not be indexed.
        return data.empty() ? Written() : data[0];
    }

    // Payload bytes expected when a tune falls back to the built-in ring.
    size_t builtInLen() const { return 48402; }
};

// Expected values for one entry of one tone set. With mod 1, f2 is a modulation frequency (425 Hz
// by 25 Hz); with mod 0 it is a second tone (350 + 440 Hz), or 0 for none. cadence lists the
// leading steps; the rest of the eight must be zero.
struct ToneRow {
    uint32_t set;
    unsigned entry;
    uint16_t f1;
    uint8_t mod;
    uint16_t f2;
    std::vector<uint16_t> cadence;
};

} // namespace

TEST_F(ToneTest, SetupRecordOfToneSets)
{
    const ToneRow rows[] = {
        {0, 0, 440, 0, 0, {999}},
        {0, 2, 350, 0, 440, {40, 20, 40, 200}},
        {3, 3, 425, 0, 0, {30, 20}},
        {4, 0, 425, 1, 25, {9999}},
        {4, 9, 425, 0, 0, {9999}},
        {8, 3, 425, 1, 50, {100, 400}},
        {11, 0, 425, 0, 0, {20, 30, 70, 80}},
        {17, 7, 425, 0, 0, {40, 10, 25, 10, 15, 500}},
        {18, 7, 400, 1, 25, {50, 200, 5, 45, 5, 345}},
        {20, 9, 350, 0, 440, {10, 290, 25, 325}},
        {27, 7, 950, 0, 0, {333, 100}},
        {33, 4, 450, 0, 0, {20, 20, 60, 20}},
        {38, 7, 1400, 0, 0, {17, 17, 17, 350}},
        {39, 9, 350, 0, 440, {50, 50, 100, 500}},
    };
    startLib();
    // Each set differs from the one before, and set 0 follows a fresh start, so each call must
    // send exactly one record.
    for (uint32_t set = 0; set < MEDIA_NUM_CPT_TYPES; set++) {
        SCOPED_TRACE(set);
        dsp.clear();
        Media_SetCptType(set);
        ASSERT_EQ(dsp.writes.size(), 1u);
        const Bytes &b = dsp.writes[0].rec;
        // A 48-byte header and twelve 28-byte entries would be 384 bytes. The record ends four
        // bytes sooner, so entry 11, starting at 356, has no word at its offset 24. That is why
        // the check of that word below stops at entry 10.
        ASSERT_EQ(b.size(), 380u);
        EXPECT_EQ(b[0], 1);
        EXPECT_EQ(Le16(b, 2), 50);
        EXPECT_EQ(b[4], 1);
        EXPECT_EQ(Le16(b, 6), 50);
        EXPECT_EQ(Le32(b, 8), 0u);
        EXPECT_EQ(std::string((const char *)&b[13]), "KolvnMediaLib");
        EXPECT_EQ(Le16(b, 38), 5000);
        EXPECT_EQ(b[40], 12);
        for (unsigned e = 0; e < 12; e++) {
            size_t o = 48 + 28 * e;
            EXPECT_EQ(b[o + 22], (e == 7 || e == 9) ? 1 : 0) << "entry " << e;
            if (e < 11) {
                EXPECT_EQ(Le32(b, o + 24), (e == 0 || e == 7) ? 0u : 1u) << "entry " << e;
            }
        }
        // The two fixed entries: ALERT 425 Hz 30/600, STUTTERED 425 Hz 50/500.
        EXPECT_EQ(Le16(b, 48 + 280), 425);
        EXPECT_EQ(Le16(b, 48 + 280 + 6), 30);
        EXPECT_EQ(Le16(b, 48 + 280 + 8), 600);
        // 308 is 28 × 11, the last entry; 280 above is 28 × 10, the one before it.
        EXPECT_EQ(Le16(b, 48 + 308), 425);
        EXPECT_EQ(Le16(b, 48 + 308 + 6), 50);
        EXPECT_EQ(Le16(b, 48 + 308 + 8), 500);
        EXPECT_EQ(Le16(b, 48 + 308 + 10), 0);
        // Entries 10 and 11 are the same in each set and are checked above; these looser bounds
        // cover the ten that vary.
        for (unsigned e = 0; e < 10; e++) {
            size_t o = 48 + 28 * e;
            EXPECT_GE(Le16(b, o), 350) << "entry " << e;
            EXPECT_NE(Le16(b, o + 6), 0) << "entry " << e << " has an on-time";
            if (b[o + 2] == 1) {
                EXPECT_LE(Le16(b, o + 4), 50) << "modulation frequency, entry " << e;
            }
        }
        for (const auto &r : rows) {
            // Sets without a row get only the general checks above.
            if (r.set != set)
                continue;
            size_t o = 48 + 28 * r.entry;
            EXPECT_EQ(Le16(b, o), r.f1) << "entry " << r.entry;
            EXPECT_EQ(b[o + 2], r.mod) << "entry " << r.entry;
            EXPECT_EQ(Le16(b, o + 4), r.f2) << "entry " << r.entry;
            // The eight steps fill offsets 6 to 21, just before the flag at 22. For {30, 20},
            // steps 0 and 1 are 30 and 20, and steps 2 to 7 must be 0.
            for (unsigned k = 0; k < 8; k++)
                EXPECT_EQ(Le16(b, o + 6 + 2 * k), k < r.cadence.size() ? r.cadence[k] : 0)
                    << "entry " << r.entry << " step " << k;
        }
    }
}

TEST_F(ToneTest, ToneSetIsSentOnlyWhenItChanges)
{
    startLib();
    Media_SetCptType(3);
    Media_SetCptType(3);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({1}));
    Media_SetCptType(4);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({1, 1}));
    Media_SetCptType(40);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({1, 1})) << "no set 40";

    // A fresh start always sends, whatever the set.
    startLib();
    // Set 0 is the telling case: a remembered set that merely started at zero would make this look
    // unchanged and send nothing.
    Media_SetCptType(0);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({1}));
}

TEST_F(ToneTest, TuneFilesAndBuiltInRing)
{
    startLib();
    std::string ring = makeWav("/kolven/Ringtones/RingTune1.wav", 1.0, "440");
    // Must stop the test here, because substr(60) throws on a string shorter than 60 bytes. The
    // library is expected to skip those first 60 bytes and play the rest.
    ASSERT_GT(ring.size(), 60u);
    Written w = playTune(0, 0);
    EXPECT_EQ(std::string(w.payload.begin(), w.payload.end()), ring.substr(60));
    EXPECT_EQ(Le32(w.rec, offsetof(AcFileDataCmd_t, size)), ring.size() - 60);
    EXPECT_EQ(Le32(w.rec, offsetof(AcFileDataCmd_t, playMode)), 0u);
    // Run by hand to give the next case a fresh fixture within one test. The pairs must stay
    // balanced, as the framework runs its own TearDown after the last SetUp.
    TearDown();
    SetUp();

    startLib();
    std::string alert = makeWav("/kolven/Ringtones/AlertTune3.wav", 0.5, "880");
    w = playTune(13, 1);
    EXPECT_EQ(std::string(w.payload.begin(), w.payload.end()), alert.substr(60));
    EXPECT_EQ(Le32(w.rec, offsetof(AcFileDataCmd_t, playMode)), 1u);
    TearDown();
    SetUp();

    // Each row must end in the built-in ring, with its own log line. The lengths pick one limit
    // each: 11.25 s is 90000 audio bytes, reaching the file limit, while 8.5 s is 68000, under
    // that limit but over 65535.
    struct {
        const char *name;
        uint8_t tune;
        double seconds; // 0: no file
        const char *log;
    } fallbacks[] = {
        {"tune 10 has no file", 10, 0, "Invalid ringToneType 10 \n"},
        {"tune 21 has no file", 21, 0, "Invalid ringToneType 21 \n"},
        {"missing file", 4, 0, "Fail to Open Start File in Channel_PlayToneFn\n"},
        {"file of 90000 bytes or more", 1, 11.25, "Invalid File Size voiceFileSize = "},
        {"audio beyond a 16-bit count", 2, 8.5, "Invalid Tune Data Size "},
    };
    for (const auto &f : fallbacks) {
        SCOPED_TRACE(f.name);
        startLib();
        if (f.seconds > 0) {
            // Tunes count from 0 and file names from 1, so tune 1 reads RingTune2.wav.
            std::string path = "/kolven/Ringtones/RingTune" + std::to_string(f.tune + 1) + ".wav";
            std::string bytes = makeWav(path, f.seconds, "440");
            // Confirms that sox made a file on the intended side of the limit, so a changed header
            // size can't quietly move the case.
            if (f.tune == 1)
                EXPECT_GE(bytes.size(), 90000u);
            else
                EXPECT_GT(bytes.size() - 60, 65535u);
        }
        w = playTune(f.tune, 0);
        EXPECT_EQ(w.payload.size(), builtInLen());
        EXPECT_EQ(Le32(w.rec, offsetof(AcFileDataCmd_t, size)), builtInLen());
        EXPECT_TRUE(logged(f.log));
        TearDown();
        SetUp();
    }
}

TEST_F(ToneTest, ToneRecordsAndGainKind)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_SPEAKER);
    uint8_t sid = sessionWithChannel();
    dsp.clear();
    EXPECT_EQ(Media_PlayTone(sid, MEDIA_TONE_BUSY, 0, 0, 0), 1);
    // The second code tells the gain kind: 17 for analog, 6 for digital.
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({9, 17}));

    // In network mode a call-waiting tone keeps the gains digital.
    Media_StopTone(sid);
    MediaRtpInfo_t r = openedRequest(freePortPair());
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    dsp.clear();
    EXPECT_EQ(Media_PlayTone(sid, MEDIA_TONE_CCWT, 0, 0, 0), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({9, 6}));
    dsp.clear();
    EXPECT_EQ(Media_StopTone(sid), 1);
    // Stopping over a live call sends the digital gain again between codes 10 and 14; with no
    // call, as in the timer test below, there is no 6.
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({10, 6, 14}));
    // Any other tone over the call switches to analog gain.
    dsp.clear();
    EXPECT_EQ(Media_PlayTone(sid, MEDIA_TONE_RING_BACK, 0, 0, 0), 1);
    EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({9, 17}));

    // Session 3 was never allocated here, so the play is refused with 0 and logged.
    EXPECT_EQ(Media_PlayTone(3, MEDIA_TONE_BUSY, 0, 0, 0), 0);
    EXPECT_TRUE(logged("sessionId[3]- Incative Session Given in Session_PlayToneFn\n"));
    // A session without a channel: stopping must fail with 0 rather than reach the DSP.
    uint8_t bare;
    Media_AllocateSession(&bare);
    EXPECT_EQ(Media_StopTone(bare), 0);
    EXPECT_TRUE(logged("channel is not allocated in Session_StopToneFn\n"));
}

TEST_F(ToneTest, AlertAndErrorTonesStopThemselves)
{
    // Ticks are 10 ms, so the alert lasts 1 s and the error tone 1.1 s. Zero means no stop within
    // the 300 ticks watched.
    struct {
        uint32_t tone;
        int ticks;
    } rows[] = {{MEDIA_TONE_ALERT, 100}, {MEDIA_TONE_ERROR, 110}, {MEDIA_TONE_BUSY, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tone);
        startLib();
        uint8_t sid = sessionWithChannel();
        ASSERT_EQ(Media_PlayTone(sid, row.tone, 0, 0, 0), 1);
        dsp.clear();
        int stoppedAt = 0;
        for (int t = 1; t <= 300 && !stoppedAt; t++) {
            Media_Proc10msTask();
            if (!dsp.ofCode(AC_STOP_TONE_CMD).empty())
                stoppedAt = t;
        }
        EXPECT_EQ(stoppedAt, row.ticks);
        if (stoppedAt) {
            EXPECT_EQ(dsp.codes(), std::vector<uint8_t>({10, 14}));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ToneTest, StopBeforeTimerEndsClearsIt)
{
    startLib();
    uint8_t sid = sessionWithChannel();
    Media_PlayTone(sid, MEDIA_TONE_ALERT, 0, 0, 0);
    // Half of the alert's 100 ticks. A timer left running would end 50 ticks into the dial tone,
    // well inside the 200 ticks watched below.
    for (int t = 0; t < 50; t++)
        Media_Proc10msTask();
    Media_StopTone(sid);
    Media_PlayTone(sid, MEDIA_TONE_DIAL_TONE1, 0, 0, 0);
    dsp.clear();
    for (int t = 0; t < 200; t++)
        Media_Proc10msTask();
    EXPECT_TRUE(dsp.writes.empty()) << "the dial tone plays on";
}

TEST_F(ToneTest, RingerLedCadence)
{
    startLib();
    std::vector<std::pair<int, uint32_t>> changes;
    Media_StartRingerLed();
    // One cycle is 101 + 51 = 152 ticks, so the LED comes on at 1, 153 and 305. Ending at 320
    // leaves it in the on phase, which the stop below needs.
    for (int t = 1; t <= 320; t++) {
        size_t before = leds.size();
        Media_Proc10msTask();
        if (leds.size() != before)
            changes.push_back({t, leds.back()});
    }
    // On for 101 ticks, off for 51.
    std::vector<std::pair<int, uint32_t>> want = {{1, 1}, {102, 0}, {153, 1}, {254, 0}, {305, 1}};
    EXPECT_EQ(changes, want);

    // Stop in the on phase: LED off; a restart begins with an off step.
    leds.clear();
    Media_StopRingerLed();
    // The off write comes from the stop itself, before another tick has run.
    EXPECT_EQ(leds, std::vector<uint32_t>({0}));
    EXPECT_TRUE(logged("Stop Ringer Led \n"));
    for (int t = 0; t < 200; t++)
        Media_Proc10msTask();
    EXPECT_EQ(leds.size(), 1u) << "no cadence after a stop";
    Media_StartRingerLed();
    Media_Proc10msTask();
    // The first 0 is from the stop, the second from the first tick after the restart; the very
    // first start above began with a 1 instead.
    EXPECT_EQ(leds, std::vector<uint32_t>({0, 0}));
}

TEST_F(ToneTest, MusicOnHoldSupervision)
{
    startLib();
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    // In seconds: 2 s is 200 ticks of 10 ms, the tick expected below. The test sends no RTP to the
    // open port, so nothing interrupts the count.
    Media_SetMohNoRtpTimer(2);
    uint8_t sid = sessionWithChannel();
    MediaRtpInfo_t r = openedRequest(freePortPair());
    r.connMode = MEDIA_CONN_RECV_ONLY;
    ASSERT_EQ(Media_ConnectRtp(sid, &r), 1);
    int firedAt = 0;
    // The limit of 500 lets a missing event fail the check rather than hang the test.
    for (int t = 1; t <= 500 && !firedAt; t++) {
        Media_Proc10msTask();
        if (!events.empty())
            firedAt = t;
    }
    EXPECT_EQ(firedAt, 200);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, (uint32_t)MEDIA_MOH_TONE_PLAY_EVENT);
    EXPECT_EQ(events[0].sessionId, sid);
    for (int t = 0; t < 500; t++)
        Media_Proc10msTask();
    EXPECT_EQ(events.size(), 1u) << "once until the count is loaded again";
}
