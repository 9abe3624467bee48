// The DSP driver device in process: download, set-up and the command codes
// against the simulated DSP.
#include "DspDrvFixture.h"

#include "simkernel/Kernel.h"

namespace {

TEST_F(DspDrvTest, DownloadSetupOpensChannelZeroInPcmWithTheSpeakerCodec)
{
    ASSERT_EQ(Download(simdsp::firmware::MakeImage()), 0);
    EXPECT_TRUE(b.logHas("AcDrvInfo: programDownload Sucess"));
    EXPECT_TRUE(b.logHas("AcDrvInfo: ProgramDownloadStatus 1 NumOfChannels 4 "));
    // A second download leaves the DSP alone.
    b.clearLog();
    EXPECT_EQ(Download(simdsp::firmware::MakeImage()), 0);
    EXPECT_TRUE(b.logHas("AcDrvInfo: PrgSuccessFlag True "));

    // The image is already running here, so the set-up follows two downloads of which only the
    // first loaded anything.
    ASSERT_EQ(Write(SetupRecord()), 0);
    EXPECT_TRUE(b.logHas("AcDrvInfo: AC_SETUP_DSP_CMD Sucess "));
    const simdsp::Command *open = Cmd(0, "OpenChannelConfiguration");
    // Stops the test on null, since the fields of the commands are read through such pointers
    // further down.
    ASSERT_NE(open, nullptr);
    const simdsp::Command *adv = Cmd(0, "AdvancedChannelConfiguration");
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->field("param22"), 1u);  // aec
    const simdsp::Command *codec = Cmd(0, "CodecConfiguration");
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->field("param02"), 3u);   // speaker path
    EXPECT_EQ(codec->field("param25"), 24u);
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();
    EXPECT_EQ(KernelContextViolations(), 0u);
}

TEST_F(DspDrvTest, ASetUpWhoseEchoNeverComesFails)
{
    ASSERT_EQ(Download(simdsp::firmware::MakeImage()), 0);
    // Set after the download has succeeded, so the failure below can only come from the set-up.
    dsp().faults.dropEchoOpcode = 6;  // open device
    EXPECT_EQ(Write(SetupRecord()), -1);
    // Matches the start of the line only, which leaves the ret value open.
    EXPECT_EQ(LogStarting("AcDrvErr: AC_SETUP_DSP_CMD Failed ret = ").size(), 1u);
    // Not running: channel commands are refused by the channel layer.
    EXPECT_EQ(Write(Chnl<AcChnlCmd_t>(AC_OPEN_CHANNEL_CMD, 1)), -1);
    EXPECT_TRUE(b.logHas("AcDrvErr: voppChnl[1]- Invalid runFlag in OpenVoPPDefaultPcmChnlFn"));
}

TEST_F(DspDrvTest, BrokenAndEmptyImagesAreRefused)
{
    std::vector<uint8_t> none;
    AcDownloadImageCmd_t rec{};
    rec.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
    rec.image = none.data();
    rec.size = 0;
    EXPECT_EQ(Write(rec), -1);
    // This refusal is made on the size alone. The 64-byte image below passes that check and fails
    // in the download itself, which the different log line shows.
    EXPECT_TRUE(b.logHas("AcDrvErr: Invalid Programe Size in AC_DOWNLOAD_DSP_IMAGE_CMD"));
    std::vector<uint8_t> broken(64, 0x5A);
    EXPECT_EQ(Download(broken), -1);
    EXPECT_TRUE(b.logHas("AcDrvErr: programDownload Failed"));
    // Nothing loaded: a set-up finds no DSP and says so.
    EXPECT_EQ(Write(SetupRecord()), -1);
}

TEST_F(DspDrvTest, RtpStartUpdateAndCloseWithTwoChannels)
{
    Start();
    AcRtpCmd_t r0 = Rtp(0, 2);
    ASSERT_EQ(Write(r0), 0);
    const simdsp::Command *act = Cmd(0, "ActivateRegularRtpChannelConfiguration");
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->field("param15"), 27u);
    EXPECT_EQ(act->field("param23"), 2u);
    EXPECT_EQ(act->field("param14"), 5000u);
    AcRtpCmd_t r1 = Rtp(1, 5);
    ASSERT_EQ(Write(r1), 0);
    act = Cmd(1, "ActivateRegularRtpChannelConfiguration");
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->field("param15"), 56u);
    EXPECT_EQ(act->field("param23"), 0u);
    // The test writes no open command for channel 1; starting RTP on it is enough.
    ASSERT_NE(Cmd(1, "OpenChannelConfiguration"), nullptr);

    AcMuteCngCmd_t mute = Chnl<AcMuteCngCmd_t>(AC_MUTE_CNG_CMD, 1);
    mute.mute = 1;
    mute.cngLevel = 0x12;
    EXPECT_EQ(Write(mute), 0);
    const simdsp::Command *m = Cmd(1, "MuteCngCommand");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->field("param05"), 2580u);

    // No close record is written for either channel: closing the device makes the driver close
    // both at the DSP and then reset it.
    b.close(fd);
    // The descriptor is no longer valid after the close.
    fd = -1;
    EXPECT_NE(Cmd(0, "CloseChannelConfiguration"), nullptr);
    EXPECT_NE(Cmd(1, "CloseChannelConfiguration"), nullptr);
    EXPECT_TRUE(b.logHas("AcDrvInfo: Device Soft reset successfully "));
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();
    EXPECT_EQ(KernelContextViolations(), 0u);
}

}  // namespace

namespace {

TEST_F(DspDrvTest, ProcRowsTuneTheEchoCanceller)
{
    Start();
    b.clearLog();
    // A row is four decimal digits, two for the command and two for the value: 1400 is command 14,
    // value 0. The result of 5 counts the newline too.
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "1400\n"), 5);
    EXPECT_TRUE(b.logHas("AcDrvInfo: dsp_proc_write_env: 1400, cmd: 14, value: 0 "));
    EXPECT_TRUE(b.logHas("AcDrvInfo: aec 0 "));
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "1401\n"), 5);
    EXPECT_TRUE(b.logHas("AcDrvInfo: aec 1 "));
    b.clearLog();
    // The write is still accepted in full and split into 14 and 2, but the echo canceller setting
    // takes only 0 or 1, so no aec line follows and the value stays 1.
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "1402\n"), 5);
    EXPECT_TRUE(b.logHas("AcDrvInfo: dsp_proc_write_env: 1402, cmd: 14, value: 2 "));
    EXPECT_EQ(LogStarting("AcDrvInfo: aec").size(), 0u) << "out of range";
    // The leading zero does not make the row octal: 0512 is command 5, value 12.
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "0512\n"), 5);
    EXPECT_TRUE(b.logHas("AcDrvInfo: dsp_proc_write_env: 0512, cmd: 5, value: 12 "));
    // Short or not digits: nothing.
    b.clearLog();
    // Ignored rows also return their full length, so the writer gets no error; only the missing
    // log lines show that nothing happened.
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "14\n"), 3);
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "14a0\n"), 5);
    EXPECT_EQ(LogStarting("AcDrvInfo:").size(), 0u);
    // Eight bytes are offered and five taken: the text after the newline is cut off, but the row
    // before it still counts.
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "1400\nxyz"), 5);
    EXPECT_TRUE(b.logHas("Truncating environment variable value."));
    // The new aec value reaches the next default channel.
    ASSERT_EQ(Write(Chnl<AcChnlCmd_t>(AC_OPEN_CHANNEL_CMD, 1)), 0);
    const simdsp::Command *adv = Cmd(1, "AdvancedChannelConfiguration");
    ASSERT_NE(adv, nullptr);
    // The last complete row before the truncated one was 1401, so a 0 here shows that the
    // truncated 1400 took effect.
    EXPECT_EQ(adv->field("param22"), 0u);
    // 4101: the speech path's channel gets the echo canceller again.
    AcSpeechPathCmd_t path = Chnl<AcSpeechPathCmd_t>(AC_SET_SPEECH_PATH_CMD, 0);
    path.speechPath = 2;
    ASSERT_EQ(Write(path), 0);
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "2003\n"), 5);
    EXPECT_EQ(b.writeText("/proc/dsp/writedsp", "4100\n"), 5);
    EXPECT_TRUE(b.logHas("AEC Config Command Applied "));
    const simdsp::Command *aec = Cmd(0, "AcousticEchoCancelerConfiguration");
    ASSERT_NE(aec, nullptr);
    // The 3 comes from row 2003, command 20 with value 3. Setting the speech path sends this same
    // configuration command, so finding it is not enough; the value tells that the rows reached
    // the DSP.
    EXPECT_EQ(aec->field("param00"), 3u);
}

TEST_F(DspDrvTest, KeyPressesPlayOnOpenChannelsUnlessABusyToneBlocks)
{
    Start();
    // Points at the driver module's own variable, which lets the test read the waiting digit and
    // also plant one without a key press.
    unsigned char *keyTone = b.symbol<unsigned char>("keyTone");
    ASSERT_NE(keyTone, nullptr);
    ASSERT_EQ(Write(Rtp(1)), 0);
    b.pressKey('5');
    b.releaseKey('5');
    // The press only stores the digit. The tone is played when the clock is stepped, after which
    // 0xFF marks that no digit waits.
    EXPECT_EQ(*keyTone, 5);
    b.stepMs(10);
    EXPECT_EQ(*keyTone, 0xFF);
    const simdsp::Command *d0 = Cmd(0, "SendIbsString");
    const simdsp::Command *d1 = Cmd(1, "SendIbsString");
    ASSERT_NE(d0, nullptr);
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(d0->field("param00"), 0u);  // direction 0 in PCM
    EXPECT_EQ(d1->field("param00"), 3u);  // direction 2, RFC 2833 mode
    unsigned before = (unsigned)dsp().received().size();

    AcToneCmd_t busy = Chnl<AcToneCmd_t>(AC_PLAY_TONE_CMD, 0);
    busy.toneType = 3;
    ASSERT_EQ(Write(busy), 0);
    ASSERT_NE(Cmd(0, "SendExtendedIbsString_Format0"), nullptr);
    // Counted after the busy tone has reached the DSP, so only a key tone could raise the number.
    before = (unsigned)dsp().received().size();
    *keyTone = 7;
    b.stepMs(10);
    LetDspRun();
    EXPECT_EQ(*keyTone, 0xFF) << "cleared even when blocked";
    // The count covers the whole DSP, not one channel: a busy tone on channel 0 keeps the key tone
    // off channel 1 as well, though that channel is open.
    EXPECT_EQ(dsp().received().size(), before) << "no key tone over the busy tone";
    EXPECT_EQ(KernelContextViolations(), 0u);
}

struct CodeCase;
// googletest finds PrintTo through the namespace of the type, and it has to be declared before the
// test templates use CodeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CodeCase &c, std::ostream *os);
// One row of the command table. The record is kept as raw bytes because the commands are structs
// of different types and lengths. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct CodeCase {
    const char *name;
    std::vector<uint8_t> record;
    ssize_t result;
    const char *command;  // expected at the DSP on channel 0, or null
};

// Copies the struct as it lies in memory, padding included, so the length written is sizeof the
// record: 6 bytes for an AcToneCmd_t. Use it only with trivially copyable types; a pointer field
// is copied as an address, not followed.
template <class T> std::vector<uint8_t> Bytes(const T &rec)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&rec);
    return std::vector<uint8_t>(p, p + sizeof rec);
}

void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.name; }

class CommandCodeTest : public DspDrvTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CommandCodeTest, ReachesTheDsp)
{
    Start();
    const CodeCase &c = GetParam();
    // Lets commands left over from the start arrive first, otherwise they would be counted as the
    // effect of the record.
    LetDspRun();
    size_t before = dsp().received().size();
    EXPECT_EQ(b.write(fd, c.record.data(), c.record.size()), c.result);
    LetDspRun();
    if (c.command) {
        const simdsp::Command *got = dsp().command(0, c.command);
        ASSERT_NE(got, nullptr) << c.command;
        // The expected command must also be the last one received, so a command sent after it
        // fails the case.
        EXPECT_EQ(dsp().lastCommand().name, c.command);
    } else {
        // A null command means that nothing at all may reach the DSP, on any channel, whether the
        // write succeeds or is refused.
        EXPECT_EQ(dsp().received().size(), before);
    }
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();
}

// Fields not set here stay zero, so the record addresses channel 0, where the table looks for the
// result.
AcToneCmd_t Tone(uint8_t cmd, uint8_t type)
{
    AcToneCmd_t t{};
    t.cmd = cmd;
    t.toneType = type;
    t.toneArg = 7;
    return t;
}

AcDtmfCmd_t Dtmf()
{
    AcDtmfCmd_t d{};
    d.cmd = AC_SEND_DTMF_CMD;
    d.digit = 3;
    d.direction = 1;
    d.digitParam = 100;
    return d;
}

// Each case gets a fresh fixture, so the rows do not depend on their order. Result 0 with a null
// command is a record accepted without DSP traffic, such as opening channel 0 when it is already
// open; -1 is a refusal. The braces fill the structs by position, with {} for fields left zero, so
// a changed field order in a record must be followed here. The byte vectors for codes 16 and 23
// repeat the code eight times, which puts it in the first byte, where the driver reads it.
INSTANTIATE_TEST_SUITE_P(
    Codes, CommandCodeTest,
    ::testing::Values(
        CodeCase{ "OpenOpenChannel", Bytes(AcChnlCmd_t{ AC_OPEN_CHANNEL_CMD, 0 }), 0, nullptr },
        CodeCase{ "Close", Bytes(AcChnlCmd_t{ AC_CLOSE_CHANNEL_CMD, 0 }), 0, "CloseChannelConfiguration" },
        CodeCase{ "SpeechPath", Bytes(AcSpeechPathCmd_t{ AC_SET_SPEECH_PATH_CMD, 0, {}, 2 }), 0,
                  "AcousticEchoCancelerConfiguration" },
        CodeCase{ "ActiveRtp", Bytes(DspDrvTest::Rtp(0)), 0, "ActivateRegularRtpChannelConfiguration" },
        CodeCase{ "CloseRtpInPcm", Bytes(AcChnlCmd_t{ AC_CLOSE_RTP_CHANNEL_CMD, 0 }), 0, "SendIbsStop" },
        CodeCase{ "PlayTone", Bytes(Tone(AC_PLAY_TONE_CMD, 1)), 0, "SendExtendedIbsString_Format0" },
        CodeCase{ "StopTone", Bytes(Tone(AC_STOP_TONE_CMD, 1)), 0, "SendIbsStop" },
        CodeCase{ "Dtmf", Bytes(Dtmf()), 0, "SendIbsString" },
        CodeCase{ "StopFilePlay", Bytes(AcChnlCmd_t{ AC_STOP_FILE_PLAY_CMD, 0 }), 0, "PlaybackEnd" },
        CodeCase{ "StartFilePlayWithoutData", Bytes(AcChnlCmd_t{ AC_START_FILE_PLAY_CMD, 0 }), -1, nullptr },
        CodeCase{ "Code16", std::vector<uint8_t>(8, 16), -1, nullptr },
        CodeCase{ "Code23", std::vector<uint8_t>(8, 23), -1, nullptr },
        CodeCase{ "AnalogGain", Bytes(AcAnalogGainCmd_t{ AC_UPDATE_ANALOG_GAIN_CMD, 0, 9 }), 0, "CodecConfiguration" },
        CodeCase{ "HeadsetIdle", Bytes(AcHeadsetCmd_t{ AC_UPDATE_HEADSET_FLAG, 1, 1 }), 0, "CodecConfiguration" },
        CodeCase{ "KeyToneFlag", Bytes(AcKeyToneCmd_t{ AC_UPDATE_KEYTONE_FLAG, 0 }), 0, nullptr },
        CodeCase{ "ConferenceWithoutRtp", Bytes(AcConferenceCmd_t{ AC_3_WAY_CONFERENCE_CMD, 0, {}, 1, 1, {} }), 0,
                  nullptr },
        CodeCase{ "ConferencePartnerOutOfRange",
                  Bytes(AcConferenceCmd_t{ AC_3_WAY_CONFERENCE_CMD, 0, {}, 1, 200, {} }), -1, nullptr },
        CodeCase{ "MuteInPcm", Bytes(AcMuteCngCmd_t{ AC_MUTE_CNG_CMD, 0, 1, 0, 5 }), 0, nullptr },
        CodeCase{ "KeyToneChannel", Bytes(AcKeyToneChannelCmd_t{ AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY, {}, 0 }), 0,
                  "CodecConfiguration" },
        CodeCase{ "ChannelOutOfRange", Bytes(AcChnlCmd_t{ AC_CLOSE_CHANNEL_CMD, 24 }), -1, nullptr }),
    [](const ::testing::TestParamInfo<CodeCase> &i) { return std::string(i.param.name); });

TEST_F(DspDrvTest, RtpOnAnActiveChannelOnlyRedoesTheCodecAndUpdatesSwitchSrtpOff)
{
    Start();
    AcRtpCmd_t r = Rtp(0, 0, 1);
    ASSERT_EQ(Write(r), 0);
    const simdsp::Command *srtp = Cmd(0, "RegularChannelSrtpProtectionConfiguration");
    ASSERT_NE(srtp, nullptr);
    // Taken after the first start, so the difference below is the effect of the repeated record
    // alone.
    size_t before = dsp().received().size();
    ASSERT_EQ(Write(r), 0);
    LetDspRun();
    EXPECT_EQ(dsp().received().size(), before + 1) << "the codec set-up only";
    EXPECT_EQ(dsp().lastCommand().name, "CodecConfiguration");
    // An update without SRTP first switches the DSP's protection off.
    r.cmd = AC_UPDATE_RTP_CMD;
    // The rest of the record is kept, so the update differs from the start only in its code and in
    // this flag.
    r.dspSrtp = 0;
    ASSERT_EQ(Write(r), 0);
    LetDspRun();
    EXPECT_NE(Cmd(0, "UpdateRegularRtpChannelConfiguration"), nullptr);
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();
}

TEST_F(DspDrvTest, TuneDataSizes)
{
    Start();
    // One byte more than the limit, so even the largest size tried is backed by readable memory
    // and is refused for its size, not for a failed copy.
    std::vector<uint8_t> tune(AC_MAX_FILE_PLAY_SIZE + 1, 1);
    AcFileDataCmd_t data{};
    data.cmd = AC_FILE_PLAY_DATA_CMD;
    data.data = tune.data();
    // 65536 is the first size that no longer fits sixteen bits: its low half is 0 again. The 65535
    // just below it is accepted further down.
    for (uint32_t size : { 0u, 65536u, (uint32_t)AC_MAX_FILE_PLAY_SIZE + 1 }) {
        data.size = size;
        EXPECT_EQ(Write(data), -1) << size;
        EXPECT_TRUE(b.logHas("AcDrvErr: Invalid fileSize " + std::to_string(size) + " in AC_FILE_PLAY_DATA_CMD"));
    }
    data.size = 65535;
    EXPECT_EQ(Write(data), 0);
    // Address 16 lies in the unmapped first page. The size is still the valid 65535, so the record
    // passes the size check and fails in the user copy.
    data.data = reinterpret_cast<const void *>(uintptr_t{ 16 });
    EXPECT_EQ(Write(data), -1);
    EXPECT_TRUE(b.logHas("AcDrvErr: copy_from_user failed for Tone Data in AC_FILE_PLAY_DATA_CMD"));
}

}  // namespace
