/* What the PBX command texts do in the daemon. */
#include "config/AutoCnfg.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/UiBridge.h"
#include "pbx/PbxCmd.h"
#include "siplib/LogKinds.h"

namespace {

/* A server's flood of texts the phone refuses makes one error line a
 * second of each kind. */
siplib::LogKinds errorKinds;
enum { PBX_ERR = 1, PBX_COMM_ERR = 128 };  /* the PBX code's error masks */

// Copies the text because Show is given a buffer and its size; beyond 1399 characters it is cut.
// Only the two error masks pass through errorKinds, and a line it turns down is dropped. Other
// masks are always handed to DebugPrint.
void PbxLogLine(uint32_t mask, const char *text)
{
    char line[1400];
    snprintf(line, sizeof line, "%s", text);
    if ((mask == PBX_ERR || mask == PBX_COMM_ERR) && !errorKinds.Show(line, sizeof line))
        return;
    DebugPrint(mask, "%s", line);
}

void StartTone(uint8_t tone)
{
    StartMediaLibTone(tone);
}

// Any nonzero value mutes. The result is dropped, so a refusal shows only in the log.
void SetMuteMode(uint8_t on)
{
    if (on)
        SetMediaMuteMode();
    else
        CancelMediaMuteMode();
}

// Fills in trunk 0 and no destination, which the hook's caller cannot choose.
void SendSipInfo(uint8_t kind, const char *text)
{
    SendSipLibInfoMsg(kind, 0, text, nullptr);
}

}  // namespace

// Fills the table through which the PBX code reaches the daemon. It must run before a PBX text is
// handled.
extern "C" void InitPbxHooks(void)
{
    pbxHooks.log = PbxLogLine;
    pbxHooks.sendToUi = SendLocalItemToUI;
    pbxHooks.getCallFsmState = GetCallFsmState;
    pbxHooks.setCallFsmProgressTone = SetCallFsmProgressTone;
    pbxHooks.setCallFsmCallType = SetCallFsmCallType;
    pbxHooks.startTone = StartTone;
    pbxHooks.stopTone = StopMediaLibTone;
    pbxHooks.setMuteMode = SetMuteMode;
    pbxHooks.setLedCadence = SetLedCadense;
    pbxHooks.procRecnfg = ProcRecnfgMsgType;
    pbxHooks.setFileRequestFlag = SetFileRequestFlag;
    pbxHooks.getAutoCnfgState = GetAutoCnfgState;
    pbxHooks.changeAutoCnfgState = ChangeAutoCnfgState;
    pbxHooks.procAnswerMode = ProcAnswerModeCmd;
    pbxHooks.updateRingerLed = UpdateRingerLed;
    pbxHooks.updateWaitingTone = UpdateWaitingTone;
    pbxHooks.sendSipInfo = SendSipInfo;
}
