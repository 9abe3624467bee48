// Test fixture for the SDP code on the toolkit engine: the daemon's trunk,
// a fresh connection and every log line kept.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SipLibInt.h"
#include "SdpSteps.h"
#include "SipLogLines.h"

namespace sdptest {

// Gives the SDP tests a known phone and small helpers to build and read SDP text. SetUp
// initialises the library, starts keeping log lines, fills trunk 0 and the stack settings, and
// resets connection 0 last. Tests change the trunk through Trunk, negotiate, then read results
// from Conn or from the lines of localSdp. Sdp ends each line with CRLF, and SplitLines undoes
// that, dropping text after the last CRLF.
inline std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> out;
    size_t pos = 0, eol;
    while ((eol = text.find("\r\n", pos)) != std::string::npos) {
        out.push_back(text.substr(pos, eol - pos));
        pos = eol + 2;
    }
    return out;
}

// SDP text from lines joined with CRLF.
inline std::string Sdp(const std::vector<std::string> &lines) {
    std::string t;
    for (const auto &l : lines) t += l + "\r\n";
    return t;
}

class SdpTest : public ::testing::Test {
protected:
    void SetUp() override {
        SIPLib_Init();
        siplibtest::KeepAllLines();
        // What the daemon installs.
        TrunkCnfg_t &t = trunkCnfg[0];
        // The order is the phone's preference, and many expectations rest on it: an offer of
        // payloads 0 and 8 gives PCMA because it stands first here.
        const TrunkCodec_t codecs[] = {{SIPLIB_CODEC_PCMA, 8}, {SIPLIB_CODEC_PCMU, 0}, {SIPLIB_CODEC_G729, 18},
                                       {SIPLIB_CODEC_G723, 4}, {SIPLIB_CODEC_G722, 9}};
        memcpy(t.codecList, codecs, sizeof codecs);
        t.dtmfType = SIPLIB_DTMF_SIP_INFO;
        t.holdMethod = 1;
        strcpy(trunkInfo[0].finalDestAddr, "192.168.1.1");
        strcpy(sipStackCnfg.sysIp, "192.168.1.20");
        // RTCP takes the next port, so the tests expect 40000 and 40001 for connection 0.
        sipStackCnfg.startRtpPort = 40000;
        sipStackCnfg.dtmfPayloadNo = 101;
        ResetConn();
    }

    // A connection reset as for a new call.
    static void ResetConn() {
        // Resets the connection before the fixed values go in. The session id and version are
        // constants so that a whole SDP can be compared as text, as in "o=- 1234 7". Trunk
        // settings are left as they are.
        InitConnInfo(0);
        SipConnInfo_t &c = Conn();
        c.trunkIndex = 0;
        strcpy(c.contactAddr, "192.168.1.20");
        c.sdpSessionId = 1234;
        c.sdpVersion = 7;
    }

    static SipConnInfo_t &Conn() { return sipConnInfo[0]; }
    static TrunkCnfg_t &Trunk() { return trunkCnfg[0]; }

    static size_t Logged(const std::string &text) { return siplibtest::LinesWith(text); }

    // Fills the remaining slots with SIPLIB_CODEC_NONE, since otherwise the daemon's codecs would
    // stay behind a shorter list and could still match.
    static void SetCodecs(const std::vector<TrunkCodec_t> &codecs) {
        for (int i = 0; i < SIPLIB_MAX_CODEC; ++i)
            Trunk().codecList[i] = i < static_cast<int>(codecs.size()) ? codecs[i] : TrunkCodec_t{SIPLIB_CODEC_NONE, 0};
    }

    static int NegotiateOffer(const std::string &offer) { return sdptest::NegotiateOffer(0, offer); }
    static int CheckAnswer(const std::string &answer) { return sdptest::CheckAnswer(0, answer); }

    static std::vector<std::string> LocalLines() { return SplitLines(Conn().localSdp); }

    // Lines of localSdp that start with prefix.
    static std::vector<std::string> LocalLinesWith(const std::string &prefix) {
        std::vector<std::string> out;
        for (const auto &l : LocalLines())
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace sdptest
