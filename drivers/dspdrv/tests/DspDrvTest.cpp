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

    ASSERT_EQ(Write(SetupRecord()), 0);
    EXPECT_TRUE(b.logHas("AcDrvInfo: AC_SETUP_DSP_CMD Sucess "));
    const simdsp::Command *open = Cmd(0, "OpenChannelConfiguration");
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

TEST_F(DspDrvTest, BrokenAndEmptyImagesAreRefused)
{
    std::vector<uint8_t> none;
    AcDownloadImageCmd_t rec{};
    rec.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
    rec.image = none.data();
    rec.size = 0;
    EXPECT_EQ(Write(rec), -1);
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
    ASSERT_NE(Cmd(1, "OpenChannelConfiguration"), nullptr);

    AcMuteCngCmd_t mute = Chnl<AcMuteCngCmd_t>(AC_MUTE_CNG_CMD, 1);
    mute.mute = 1;
    mute.cngLevel = 0x12;
    EXPECT_EQ(Write(mute), 0);
    const simdsp::Command *m = Cmd(1, "MuteCngCommand");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->field("param05"), 2580u);

    b.close(fd);
    fd = -1;
    EXPECT_NE(Cmd(0, "CloseChannelConfiguration"), nullptr);
    EXPECT_NE(Cmd(1, "CloseChannelConfiguration"), nullptr);
    EXPECT_TRUE(b.logHas("AcDrvInfo: Device Soft reset successfully "));
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();
    EXPECT_EQ(KernelContextViolations(), 0u);
}

}  // namespace
