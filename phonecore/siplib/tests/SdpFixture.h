// Test fixture for the SDP code on the toolkit engine: the daemon's trunk,
// a fresh connection, every log line kept, and the offer handler's steps.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SipLibInt.h"
#include "SipLogLines.h"

namespace sdptest {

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
        const TrunkCodec_t codecs[] = {{SIPLIB_CODEC_PCMA, 8}, {SIPLIB_CODEC_PCMU, 0}, {SIPLIB_CODEC_G729, 18},
                                       {SIPLIB_CODEC_G723, 4}, {SIPLIB_CODEC_G722, 9}};
        memcpy(t.codecList, codecs, sizeof codecs);
        t.dtmfType = SIPLIB_DTMF_SIP_INFO;
        t.holdMethod = 1;
        strcpy(trunkInfo[0].finalDestAddr, "192.168.1.1");
        strcpy(sipStackCnfg.sysIp, "192.168.1.20");
        sipStackCnfg.startRtpPort = 40000;
        sipStackCnfg.dtmfPayloadNo = 101;
        ResetConn();
    }

    // A connection reset as for a new call.
    static void ResetConn() {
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

    static void SetCodecs(const std::vector<TrunkCodec_t> &codecs) {
        for (int i = 0; i < SIPLIB_MAX_CODEC; ++i)
            Trunk().codecList[i] = i < static_cast<int>(codecs.size()) ? codecs[i] : TrunkCodec_t{SIPLIB_CODEC_NONE, 0};
    }

    // The steps of the offer handler of an initial INVITE; the answer text
    // lands in localSdp. 0 when a step refused the offer.
    static int NegotiateOffer(const std::string &offer) {
        SipConnInfo_t &c = Conn();
        c.g723LowRate = Trunk().g723LowRate;
        c.g729AnnexB = Trunk().g729AnnexB;
        StkSdp sdp = nullptr, answer = nullptr;
        if (stk_sdp_parse(offer.c_str(), offer.size(), &sdp) != STK_OK) return 0;
        int ok = stk_sdp_new(&answer) == STK_OK && SetSdpLocalPara(0, answer) && IsSdpFieldValid(sdp) == 0 &&
                 ProcSdpMediaNegotiation(0, answer, sdp) && GetSdpRemotePara(0, sdp) && GetSdpRemoteRtcpPara(0, sdp);
        if (ok) {
            CopyRemoteSdpPara(0);
            if (ProcDtmfType(0, sdp, 0)) SetSdpDTMFPayload(0, answer, c.localDtmfPayload);
            ok = stk_sdp_encode(answer, c.localSdp, sizeof c.localSdp, nullptr) == STK_OK;
        }
        stk_sdp_free(sdp);
        if (answer) stk_sdp_free(answer);
        return ok;
    }

    // The peer's answer to this phone's offer.
    static int CheckAnswer(const std::string &answer) {
        snprintf(Conn().remoteSdp, sizeof Conn().remoteSdp, "%s", answer.c_str());
        return ProcSdpAnswer(0);
    }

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
