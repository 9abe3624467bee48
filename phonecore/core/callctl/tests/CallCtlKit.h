// Test kit of the call control: recording stand-ins of the SIP and media
// libraries' APIs, and a fixture that starts the call machine in Running
// with the GUI's queue read back.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "AcTestKit.h"
#include "core/CoreLinks.h"

namespace callctltest {

struct Libs {
    std::vector<std::string> calls; // "SIPLib_SendRinging 0", "Media_PlayTone 0 8 3 0", ...
    std::deque<SIPLib_CallMsg_t> sipMsgs;
    SipTrunkStatus_t trunk = {};
    std::string finalDest = "10.0.0.9";
    uint32_t stackStatus = SIP_STACK_CONSTRUCTED;
    int connectRtpOk = 1;
    int updateRtpOk = 1;
    uint32_t speechPath = MEDIA_SPEECH_DISABLE;
    uint8_t rxLevel = 4;
    std::vector<MediaRtpInfo_t> rtp; // requests of Media_ConnectRtp / Media_UpdateRtp
    std::vector<SIPLib_OgCallPara_t> invites;
    std::vector<SIPLib_InfoMsg_t> infos;
    void Reset() { *this = Libs(); }
    // Calls starting with prefix, in order.
    std::vector<std::string> With(const std::string &prefix) const;
    bool Has(const std::string &call) const;
};
extern Libs libs;
// Records a library call in libs.calls.
void Note(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

class CallCtlTest : public ::testing::Test {
public:
    void SetUp() override;
    // Runs the machine until its queue is empty.
    void Run();
    // Posts an event and runs the machine.
    void Post(const CallEv_t &ev);
    void Offer(const std::string &pbxText);
    void Key(uint32_t type, uint8_t key = 255, uint8_t keyType = 0);
    void Feature(uint32_t feature, std::vector<uint8_t> data = {});
    void Digits(const std::string &digits, uint8_t column = 255);
    void Connect(uint8_t remoteAddrDiffers = 0, const std::string &body = "");
    void Release(uint32_t reason, uint16_t errorCode = 0);
    // Steps the timer table by seconds.
    void Seconds(int s);
    // GUI items sent since the last call.
    std::vector<actest::UiItem> Ui();
    // The first item of this type and IE among items (fails when none).
    static const actest::UiItem *Find(const std::vector<actest::UiItem> &items, uint8_t type, uint8_t ie);
    uint32_t State() const { return GetCallFsmState(); }

protected:
    actest::UiQueue ui_;
};

// Answer-mode-0 alerting call 3 in a PBX text, with the answer mode given.
std::string AlertingCall(int answerMode, int callId = 3, int priority = -1);

}  // namespace callctltest
