// A call with baresip (its srtp module, a sine source, received audio
// dumped to WAV), with sipp carrying the SDP between the test and baresip:
// the phone's key goes in sipp's INVITE, baresip's comes from its answer,
// and media starts with them through the call control's StartMediaLibRtp.
// Both ways the recorded WAV has the other side's frequency.
#include <gtest/gtest.h>

#include <glob.h>
#include <openssl/evp.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "VoiceKit.h"
#include "core/CallCtl.h"
#include "siplib/SipLib.h"

#ifndef PHONE_SOURCE_DIR
#error PHONE_SOURCE_DIR
#endif

namespace voicetest {
namespace {

// A file that can't be opened gives an empty string. The polling loops below depend on this, since
// they start reading before the other program has written its log.
std::string ReadText(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before a process
// that reads it is started.
void WriteText(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::string Base64(const uint8_t *p, size_t n)
{
    // Four characters for each three bytes begun, plus one for the zero byte EVP_EncodeBlock adds:
    // 30 bytes need 40 + 1. The resize then drops that zero.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    out.resize((size_t)EVP_EncodeBlock((unsigned char *)&out[0], p, (int)n));
    return out;
}

bool Unbase64(const std::string &s, uint8_t *out, size_t n)
{
    std::vector<uint8_t> buf(s.size());
    // Returns -1 on bad input, which the signed comparison below turns into false. Padding is
    // counted as decoded bytes, so the length can be more than n; 40 characters without padding
    // give exactly 30.
    int len = EVP_DecodeBlock(buf.data(), (const unsigned char *)s.data(), (int)s.size());
    if (len < (int)n)
        return false;
    memcpy(out, buf.data(), n);
    return true;
}

// The parameter chooses the media: true for SRTP, false for plain RTP.
class BaresipCall : public Voice, public ::testing::WithParamInterface<bool> {};

TEST_P(BaresipCall, EachSideHearsTheOther)
{
    const bool srtp = GetParam();
    ASSERT_EQ(InitMediaLib(), 1);
    InitMediaLibTone((CptType_e)0);
    Media_SetIntefaceIp("127.0.0.1");
    Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
    run(50);
    // The phone speaks 1000 Hz and baresip 440 Hz, so neither side can pass by hearing itself.
    Synth(audio("handset-mic.wav"), "synth 1 sin 1000 vol 0.3");

    std::string dir = root.root() + "/baresip";
    uint16_t sip = FreePortPair(), local = FreePortPair();
    ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
    // baresip takes its SIP port on UDP and TCP and the next one for TLS;
    // a port another program took meanwhile ends it at once: again on
    // another port.
    uint16_t bs = 0;
    std::unique_ptr<Process> baresip;
    for (int attempt = 0; attempt < 5 && !baresip; attempt++) {
        bs = FreePortPair();
        // ausine is the 440 Hz source, and sndfile writes its dumps into the test's own directory,
        // where the glob at the end looks for them.
        WriteText(dir + "/config", "poll_method\t\tpoll\nsip_listen\t\t127.0.0.1:" + std::to_string(bs) +
                                       "\naudio_source\t\tausine,440\naudio_player\t\taubridge,nil\n"
                                       "ausrc_srate\t\t48000\nauplay_srate\t\t48000\nausrc_channels\t\t2\n"
                                       "auplay_channels\t\t2\nsnd_path\t\t" + dir +
                                       "\nmodule_path\t\t/usr/lib/baresip/modules\nmodule\t\t\tg711.so\n"
                                       "module\t\t\tsrtp.so\nmodule\t\t\tausine.so\nmodule\t\t\taubridge.so\n"
                                       "module\t\t\tsndfile.so\nmodule_app\t\taccount.so\n");
        // answermode=auto lets the call be answered with nobody at baresip, and srtp-mand makes it
        // insist on encryption in the SRTP case.
        WriteText(dir + "/accounts", "<sip:phone@127.0.0.1:" + std::to_string(bs) + ">;regint=0;answermode=auto" +
                                         (srtp ? ";mediaenc=srtp-mand" : "") + "\n");
        baresip = std::make_unique<Process>(std::vector<std::string>{ "baresip", "-f", dir }, dir + "/baresip.out");
        bool ready = false;
        // Waits up to 200 × 50 ms = 10 s, but gives up at once if baresip has exited, as it does
        // on a taken port.
        for (int i = 0; i < 200 && !ready && baresip->running(); i++) {
            usleep(50000);
            ready = ReadText(dir + "/baresip.out").find("baresip is ready.") != std::string::npos;
        }
        // An empty pointer sends the outer loop round with a new port, and after the fifth try
        // makes the assertion below fail.
        if (!ready)
            baresip.reset();
    }
    ASSERT_TRUE(baresip) << ReadText(dir + "/baresip.out");

    uint8_t key[MEDIA_SRTP_KEY_LEN];
    for (size_t i = 0; i < sizeof key; i++)
        key[i] = (uint8_t)(i * 11 + 5);
    std::string scenario = ReadText(std::string(PHONE_SOURCE_DIR) + "/tests/peers/sipp/uac_voice_call.xml");
    auto fill = [&](const std::string &what, const std::string &with) {
        // The first argument is a regular expression and the second a format string where $ is
        // special. The values used here have no $, and Base64 has none either.
        scenario = std::regex_replace(scenario, std::regex(what), with);
    };
    fill("@PORT@", std::to_string(local));
    fill("@RTCP@", std::to_string(local + 1));
    fill("@PROTO@", srtp ? "RTP/SAVP" : "RTP/AVP");
    fill("@HOLD@", "6000");
    // The pattern takes in the newline before the placeholder, so a plain call loses the whole
    // line instead of leaving a blank one inside the SDP.
    fill("\n@CRYPTO@", srtp ? "\n      a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + Base64(key, sizeof key) : "");
    WriteText(dir + "/uac.xml", scenario);
    std::string log = dir + "/sipp.log";
    Process sipp({ "sipp", "-sf", dir + "/uac.xml", "-i", "127.0.0.1", "-p", std::to_string(sip), "-m", "1",
                   "-nostdin", "-trace_msg", "-message_file", log, "-s", "phone", "127.0.0.1:" + std::to_string(bs) });

    // baresip's answer, from sipp's message log.
    std::smatch m;
    std::string text;
    // [\s\S] is used because a dot does not match line ends; the lazy repeat stops at the first
    // audio line after the 200.
    const std::regex answer("SIP/2.0 200 [\\s\\S]*?m=audio (\\d+) (RTP/S?AVP)");
    // m holds iterators into text, so text must not change after a match. The condition is tested
    // before the body reads the log again, which keeps the match valid for the port and position
    // used below.
    for (int i = 0; i < 300 && !std::regex_search(text, m, answer); i++) {
        usleep(50000);
        text = ReadText(log);
    }
    ASSERT_FALSE(m.empty()) << text << ReadText(dir + "/baresip.out");
    uint16_t remote = (uint16_t)std::stoi(m[1]);
    SIPLib_CallMediaInfo_t info;
    // Zeroes leave srtpActive off and the keys empty for the plain call.
    memset(&info, 0, sizeof info);
    info.dtmfType = SIPLIB_DTMF_RFC2833;
    info.dtmfPayloadType = 101;
    info.vocoder = SIPLIB_CODEC_PCMA;
    info.connMode = MEDIA_CONN_SEND_RECV;
    info.localRtpPort = local;
    info.localRtcpPort = local + 1u;
    strcpy(info.localRtpAddr, "127.0.0.1");
    strcpy(info.localRtcpAddr, "127.0.0.1");
    // 8 is the fixed RTP payload type for PCMA at 8000 Hz.
    info.localPayloadType = 8;
    info.remotePayloadType = 8;
    info.remoteRtpPort = remote;
    info.remoteRtcpPort = remote + 1u;
    strcpy(info.remoteRtpAddr, "127.0.0.1");
    strcpy(info.remoteRtcpAddr, "127.0.0.1");
    if (srtp) {
        std::smatch c;
        // Searches from the 200 onwards: the log also holds the INVITE with the phone's own crypto
        // line, which would otherwise be found first and taken as baresip's key.
        std::string after = text.substr((size_t)m.position(0));
        ASSERT_TRUE(std::regex_search(after, c, std::regex("a=crypto:\\d+ (AES_CM_128_HMAC_SHA1_(80|32)) inline:([A-Za-z0-9+/=]{40})")))
            << after;
        info.srtpActive = 1;
        // Must be the key sent in the INVITE, since baresip decrypts the phone's audio with it.
        memcpy(info.localMasterKey, key, sizeof key);
        ASSERT_TRUE(Unbase64(c[3], info.remoteMasterKey, sizeof info.remoteMasterKey));
        info.srtpCipher = info.srtcpCipher = SIPLIB_SRTP_CIPHER_AES_CM;
        info.srtpAuth = info.srtcpAuth = c[2] == "80" ? SIPLIB_SRTP_AUTH_HMAC_SHA1_80 : SIPLIB_SRTP_AUTH_HMAC_SHA1_32;
    }
    ASSERT_EQ(StartMediaLibRtp(&info, 0), 1);
    const std::string wav = audio("earpiece.wav");
    // The recording may already hold audio from before the call. Its length now marks where the
    // call begins in the file.
    double start = Seconds(wav);
    // Real time is needed because baresip sends and plays by the wall clock. Of these 3 s, the
    // peaks are taken from 1.0 to 2.5 s, clear of the start and the end.
    run(3000, true, true);
    std::vector<double> peaks = Peaks(wav, start + 1.0, 1.5, 1);
    EXPECT_TRUE(HasPeak(peaks, 440)) << "phone hears baresip " << ::testing::PrintToString(peaks);
    sipp.stop();
    // Must come before the glob and sox below, so the dump is complete when it is read.
    baresip->stop();  // closes its dumps
    glob_t g;
    ASSERT_EQ(glob((dir + "/dump-*dec*.wav").c_str(), 0, nullptr, &g), 0) << "baresip's received audio";
    std::string dump = g.gl_pathv[0];
    globfree(&g);

    std::string mono = dir + "/heard.wav";
    Shell("sox '" + dump + "' -r 8000 -c 1 -b 16 " + mono);
    double len = Seconds(mono);
    // Looks at one second that ends half a second before the end: for a 3 s dump, from 1.5 to 2.5
    // s. max keeps the start from going negative on a short dump.
    std::vector<double> theirs = Peaks(mono, std::max(0.0, len - 1.5), 1.0, 1);
    EXPECT_TRUE(HasPeak(theirs, 1000)) << "baresip hears the phone " << ::testing::PrintToString(theirs);
    FreeMediaLibSession();
}

INSTANTIATE_TEST_SUITE_P(Media, BaresipCall, ::testing::Values(true, false),
                         [](const auto &i) { return std::string(i.param ? "Srtp" : "Plain"); });

}  // namespace
}  // namespace voicetest
