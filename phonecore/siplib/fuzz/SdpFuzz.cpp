// Received SDP: a body stored from a received message (as SDP, as a
// multipart body or as PBX text), then negotiated as an offer and checked as
// an answer. The length of the input picks the SRTP mode and DTMF method.
#include <string.h>

#include <string>

#include "../tests/SdpMsgSource.h"
#include "../tests/SdpSteps.h"

namespace {

void Setup(size_t size) {
    static bool once = [] {
        SIPLib_Init();
        strcpy(sipStackCnfg.sysIp, "192.168.1.20");
        sipStackCnfg.dtmfPayloadNo = 101;
        return true;
    }();
    (void)once;
    TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkCodec_t codecs[] = {{SIPLIB_CODEC_PCMA, 8}, {SIPLIB_CODEC_G729, 18}, {SIPLIB_CODEC_ILBC30, 98},
                                   {SIPLIB_CODEC_G723, 4}, {SIPLIB_CODEC_G722, 9}};
    memcpy(t.codecList, codecs, sizeof codecs);
    t.srtpMode = size % 3;
    t.dtmfType = size / 3 % 3;
    t.g729AnnexB = size / 9 % 2;
    InitConnInfo(0);
    sipConnInfo[0].trunkIndex = 0;
    strcpy(sipConnInfo[0].contactAddr, "192.168.1.20");
    sipConnInfo[0].remoteAllowsInfo = 1;
}

}  // namespace

extern "C" const char *__lsan_default_suppressions() { return "leak:osip_content_type_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Setup(size);
    const std::string text(reinterpret_cast<const char *>(data), size);
    static const char *const types[] = {"application/sdp", "multipart/mixed;boundary=b", "text/plain"};
    const std::string type = std::string("Content-Type: ") + types[size / 18 % 3] + "\r\n";
    StkMsg msg = sdptest::MsgSource::Receive(sdptest::MsgSource::Request(type, text));
    if (msg) StoreSdpMsg(0, msg);
    sdptest::NegotiateOffer(0, text);
    if (ConstructSdpOffer(0)) sdptest::CheckAnswer(0, text);
    return 0;
}
