// The media library against the real dspdrv module in a simboard process:
// download, set-up, a session with its channel and RTP at the DSP.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "medialib/MediaLib.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

// A free UDP port pair on loopback (even RTP, odd RTCP).
uint16_t FreePortPair()
{
    // Binding to port 0 lets the system pick a free port, which getsockname reads back. The socket
    // is closed so that the caller can bind the port itself. Clearing the lowest bit makes the
    // number even: 40001 becomes 40000, with 40001 left for RTCP.
    for (int tries = 0; tries < 50; tries++) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, (sockaddr *)&a, sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, (sockaddr *)&a, &len);
        close(s);
        uint16_t p = (uint16_t)(ntohs(a.sin_port) & ~1u);
        if (p > 1024 && p < 65000)
            return p;
    }
    // Reached only if none of the fifty tries gave a port between 1024 and 65000.
    return 40000;
}

TEST(MediaOnDspdrv, StartsTheDspAndActivatesRtp)
{
    phonetest::TempPhoneRoot root;
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    // The image has to be in the temporary phone root before Media_DownloadDsp is called.
    root.writeFile("/kolven/vopp/494E003ce4.680.00", std::string(image.begin(), image.end()));
    simhw::SimboardProcess board;
    ASSERT_TRUE(board.start());

    ASSERT_EQ(Media_Init(nullptr), 1);
    ASSERT_EQ(Media_DownloadDsp(), 1);
    Media_SetCptType((CptType_e)0);
    std::string log = board.command("log");
    EXPECT_NE(log.find("AcDrvInfo: programDownload Sucess"), std::string::npos) << log;
    EXPECT_NE(log.find("AcDrvInfo: AC_SETUP_DSP_CMD Sucess "), std::string::npos) << log;
    // The board is a process of its own, driven by text commands. Its clock is stepped before the
    // DSP is asked what it received.
    board.command("step 2");
    EXPECT_EQ(board.command("dsp 0 OpenChannelConfiguration"), "ok OpenChannelConfiguration");

    Media_SetIntefaceIp("127.0.0.1");
    uint16_t local = FreePortPair(), remote = FreePortPair();
    ASSERT_EQ(Media_OpenLocalPort(local, (uint16_t)(local + 1)), 1);
    // Starts as invalid, so an allocation that leaves it untouched is caught below.
    uint8_t sid = MEDIA_INVALID_SESSION;
    Media_AllocateSession(&sid);
    ASSERT_NE(sid, MEDIA_INVALID_SESSION);
    ASSERT_EQ(Media_AllocateChannel(sid), 1);
    MediaRtpInfo_t info;
    std::memset(&info, 0, sizeof info);
    info.dtmfType = MEDIA_DTMF_RFC2833;
    info.dtmfPayloadNum = 101;
    info.coder = MEDIA_CODER_MULAW;
    info.localRtpPort = local;
    info.localRtcpPort = (uint16_t)(local + 1);
    std::strcpy(info.localRtpIp, "127.0.0.1");
    std::strcpy(info.localRtcpIp, "127.0.0.1");
    info.remoteRtpPort = remote;
    info.remoteRtcpPort = (uint16_t)(remote + 1);
    std::strcpy(info.remoteRtpIp, "127.0.0.1");
    std::strcpy(info.remoteRtcpIp, "127.0.0.1");
    ASSERT_EQ(Media_ConnectRtp(sid, &info), 1);
    board.command("step 2");
    EXPECT_EQ(board.command("dsp 0 ActivateRegularRtpChannelConfiguration"),
              "ok ActivateRegularRtpChannelConfiguration");
    log = board.command("log");
    // The kernel's complaint about sleeping in atomic context is searched for in the log, because
    // the simulated kernel runs in the board's process and not in this one.
    EXPECT_EQ(log.find("sleeping function called from invalid context"), std::string::npos);
    board.stop();
}

}  // namespace
