/* The call state machine of the phone's one call leg. */
#include <stdio.h>
#include <string.h>

#include "common/UiMsg.h"
#include "config/DeviceCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/UiBridge.h"
#include "pbx/PbxCmd.h"

// Drives a call by taking events from a ring queue and handing each to the handler of the current
// state. PostEvCallFsm queues events only while the phone is in its running state, and one
// ProcCallFsm call consumes at most one of them. The handlers share the event in curEv, the PBX
// command text in cmdText and the call's data in callInfo. Entry actions run in
// ProcCallFsmStateChng, and entering idle frees the call through ProcFreeCall. Those actions read
// releaseReport, xErrorCode and curEv, so a handler must set its fields before it changes the
// state.
CallEvQueue_t callEvQueue;
// Two fields steer most branches. incomingCall is 1 from an accepted offer until the call connects
// or ends, and makes SendSipInviteorAccept answer instead of dial. sipCallId holds the leg's id,
// or NO_SIP_CALL when there is none.
CallInfo_t callInfo;

namespace {

// Sentinels lie outside the usable values: ResetCallContext puts 255 and 20 into callInfo, and
// ProcFreeCall sets the call type to 26.
enum { NO_SIP_CALL = 255, NO_CALL_INDEX = 20, CALL_TYPE_NONE = 26, CALL_TYPE_ROOM_MONITOR = 12 };
// Values of callInfo.releaseReport. The value is sent to the UI when the call is freed, and
// REPORT_REMOTE also lets the released audio path be kept.
enum { REPORT_REMOTE = 0, REPORT_LOCAL = 1, REPORT_NONE = 2 };
enum { FEATURE_ANSWER = 91, FEATURE_REJECT = 95, FEATURE_OOD_99 = 99, FEATURE_OOD_110 = 110,
       FEATURE_HANG_UP = 191 };
// HELD_IDS_MAX bounds the scan of a held-call id list that has no 255 terminator; DROP_CLEAR is
// the number of event bytes wiped when an event is turned away.
enum { HELD_IDS_MAX = 20, DROP_CLEAR = 1024 };

// Indexed by the state value, so the order must follow the state enum; a state added there needs
// its name here and its handler in stateHandler at the same position.
const char *const CallStateStr[CALLFSM_STATE_MAX] = {
    "CALLFSM_STATE_IDLE", "CALLFSM_STATE_RINGING", "CALLFSM_STATE_OG_PROCEEDING",
    "CALLFSM_STATE_IC_PROCEEDING", "CALLFSM_STATE_MATURE", "CALLFSM_STATE_ERROR",
};

// Indexed by event type, in enum order. EventName checks the range first, so an unknown type logs
// as UNKNOWN instead of reading past the table.
const char *const CallEvStr[CALL_EV_MAX] = {
    "CALL_EV_NONE", "CALL_EV_SIP_OFFER", "CALL_EV_SIP_CONNECT", "CALL_EV_SIP_RELEASE", "CALL_EV_SIP_INFO",
    "CALL_EV_ON_HOOK", "CALL_EV_OFF_HOOK", "CALL_EV_KEY", "CALL_EV_ACK_KEY", "CALL_EV_DTMF_KEY",
    "CALL_EV_FEATURE_KEY", "CALL_EV_VOL_INC_KEY", "CALL_EV_VOL_DER_KEY", "CALL_EV_TIMER_EXPIRED",
    "CALL_EV_HELD_CALL_INFO", "CALL_EV_SIP_MODIFY", "CALL_EV_SIP_MODIFY_CANCELLED",
    "CALL_EV_SIP_MODIFY_COMPLETE", "CALL_EV_SIP_MODIFY_RESP_FAIL", "CALL_EV_SIP_MODIFY_MSG_SEND_FAIL",
    "CALL_EV_SIP_INFO_MSG_RESP",
};

/* Names of the SIP library's release reasons. */
const char *const CallReleaseStr[12] = {
    "Local Timeout", "Procedding Tiemout", "Prak Timeout", "Bad SDP Received", "Bye Received",
    "Cancel Received", "Network Error", "Call Rejected", "Signalling Failure", "Call Redirected", "", "",
};

const char *StateName(uint32_t s)
{
    return s < CALLFSM_STATE_MAX ? CallStateStr[s] : "UNKNOWN";
}

const char *EventName(uint32_t t)
{
    return t < CALL_EV_MAX ? CallEvStr[t] : "UNKNOWN";
}

/* The event being handled and the command text built for it. */
CallEv_t curEv;
// Cleared by TakeEvent before each handler runs. PrepareHeldCallInfo appends to whatever text it
// finds, so leftovers of an earlier event would otherwise be sent again.
char cmdText[PBX_TEXT_MAX];

/* ---- shared steps -------------------------------------------------------- */

/* PBX command reception on a body; result of ProcRcvdCmdMsg. */
int BodyStep(char *text, unsigned char offerFlag, unsigned char *verdict, unsigned char *ledFlag)
{
    unsigned char stores = 0;
    // Only result 1 lets the stored message reach the UI and the call logic; other results discard
    // the pending update. verdict and ledFlag are written at most through ProcessCallMsg, when
    // STORE_CALL is set, so callers must preset them (0 and 1 here) to recognise a body that
    // decided nothing.
    int r = ProcRcvdCmdMsg(text, &stores, offerFlag);
    if (r == 1) {
        PrepareAndSendServerMsgToUI(&stores);
        if (stores & STORE_CALL)
            ProcessCallMsg(verdict, ledFlag);
    } else {
        clearCallMsgUpdateInfo();
    }
    return r;
}

char *OfferBody()
{
    // The last byte is overwritten with a terminator, so a body that fills the whole array still
    // ends inside it, at the cost of its final character.
    curEv.data.offer.body[sizeof curEv.data.offer.body - 1] = 0;
    return curEv.data.offer.body;
}

char *MediaBody()
{
    curEv.data.media.body[sizeof curEv.data.media.body - 1] = 0;
    return curEv.data.media.body;
}

char *InfoBody()
{
    curEv.data.info.body[sizeof curEv.data.info.body - 1] = 0;
    return curEv.data.info.body;
}

void InfoStep()
{
    BodyStep(InfoBody(), 0, nullptr, nullptr);
}

void AnswerCommand()
{
    FeatureEv_t fe;
    // Zeroing first means a call index outside the message table, such as one past its end, sends
    // call id 0 and not stack contents.
    memset(&fe, 0, sizeof fe);
    fe.feature = FEATURE_ANSWER;
    if (callInfo.callIndex < MAX_CALL_MSG)
        fe.data[0] = callMsgInfo[callInfo.callIndex].callId;
    PrepareFeatureCmd(&fe, cmdText);
}

void AnswerPath(bool inIdle, unsigned char ledFlag)
{
    // A connected headset takes the answered call, except for a room monitor call answered
    // straight from idle, which goes to the speaker. The same call answered from ringing (inIdle
    // false) does use the headset.
    bool headset = accessoriesCnfg.headsetConnectivity == 1 && !(inIdle && callInfo.callType == CALL_TYPE_ROOM_MONITOR);
    SetPhAudioPath(headset ? PH_AUDIO_HEADSET : PH_AUDIO_SPEAKER);
    // Callers preset ledFlag to 1, so the LED of the chosen device is switched off only when the
    // PBX message set the flag to 0.
    if (ledFlag == 0) {
        if (headset)
            SetHeadSetLed(HEADSET_LED_OFF);
        else
            SetSpeakerLed(SPEAKER_LED_OFF);
    }
}

void HangUp()
{
    // The order matters: the request needs sipCallId, which going idle resets to NO_SIP_CALL, and
    // releaseReport must be set before ProcFreeCall copies it into the UI message and resets it.
    SendSipLibDisconnectRequest(callInfo.sipCallId, 0);
    callInfo.releaseReport = REPORT_LOCAL;
    ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
}

void StopRinging()
{
    StopRingTone(1);
    UpdateRingerLed();
}

void MuteRinging()
{
    // Silences the ringer without answering: the state and incomingCall stay as they are, so the
    // call can still be taken. ringMuted holds until ResetCallContext clears it.
    if (callInfo.incomingCall != 1)
        return;
    callInfo.ringMuted = 1;
    StopRingTone(0);
    UpdateRingerLed();
}

void ReleaseLog()
{
    uint32_t r = curEv.data.release.releaseReason;
    // Only reasons 0 to 9 have names. Reason 4 logs as "Bye Received", while reason 10 has an
    // empty entry and logs as a number.
    if (r < 10 && CallReleaseStr[r][0])
        DebugPrint(DBG_CALL_INFO, "Call relese reason [%s]\n", CallReleaseStr[r]);
    else
        DebugPrint(DBG_CALL_INFO, "Call relese reason [%d]\n", (int)r);
}

bool ReleaseIsTimeout()
{
    // Covers reasons 0 and 1 only. Reason 2, though named a timeout in the table, follows the
    // ordinary error route in SetupRelease.
    return curEv.data.release.releaseReason <= 1;
}

uint8_t KeyOf()
{
    return curEv.data.keyEv.key;
}

void DigitCmd()
{
    // The digit text starts at raw[0] and its column byte sits at CALL_EV_DIGIT_COLUMN_AT. Zeroing
    // the byte just before the column ends the text there, so the column is never read as part of
    // it.
    curEv.data.raw[CALL_EV_DIGIT_COLUMN_AT - 1] = 0;
    PrepareDigitKeyCmd(curEv.data.raw[CALL_EV_DIGIT_COLUMN_AT], (char *)curEv.data.raw, cmdText);
}

const FeatureEv_t &Feature()
{
    return curEv.data.featureEv;
}

uint32_t RejectFlag()
{
    // A reject feature carries a 32-bit flag in data bytes 0 to 3 and the PBX call id in byte 4.
    // While ringing, a nonzero flag refuses the leg itself; zero only tells the PBX.
    return UiMsgGetU32(curEv.data.featureEv.data);
}

uint8_t RejectCallId()
{
    return curEv.data.featureEv.data[4];
}

void SendInfoText()
{
    SendSipLibInfoMsg(SIPLIB_INFO_PLAIN_TEXT, 0, cmdText, nullptr);
}

void FeatureInfo()
{
    PrepareFeatureCmd(&Feature(), cmdText);
    SendInfoText();
}

/* Feature in a connected or answered call: reject, hang-up or INFO. */
void InCallFeature()
{
    uint32_t f = Feature().feature;
    if (f == FEATURE_HANG_UP) {
        HangUp();
        return;
    }
    // Rejecting another call does not end this one: the stored message of that call is updated
    // locally, then the feature still goes to the PBX as INFO. Hang-up returns earlier and sends
    // no INFO.
    if (f == FEATURE_REJECT)
        UpdateCallRejectInfo(RejectCallId());
    FeatureInfo();
}

/* RTP of a connected call: MATURE, or released and ERROR. */
void ConnectMedia(unsigned char waitRemote)
{
    if (StartMediaLibRtp(&curEv.data.media, waitRemote)) {
        ProcCallFsmStateChng(CALLFSM_STATE_MATURE);
        return;
    }
    SendSipLibDisconnectRequest(callInfo.sipCallId, 0);
    // Cleared before entering ERROR, because ErrorTimerExpired takes incomingCall 1 as an offer
    // waiting to ring and would ring for this dead leg. The disconnect comes first since ERROR
    // also drops sipCallId.
    callInfo.incomingCall = 0;
    ProcCallFsmStateChng(CALLFSM_STATE_ERROR);
}

/* Release while a call is set up: a timeout sends the phone to register
 * again; anything else is an error (with the PBX's code when kept). */
void SetupRelease(bool keepErrorCode)
{
    ReleaseLog();
    if (ReleaseIsTimeout()) {
        callInfo.releaseReport = REPORT_LOCAL;
        ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
        ProcPhStateChange(PH_STATE_REGISTERING);
        return;
    }
    // Must precede the change to ERROR, whose entry action turns xErrorCode into the failure code
    // shown by the UI.
    if (keepErrorCode)
        callInfo.xErrorCode = curEv.data.release.errorCode;
    ProcCallFsmStateChng(CALLFSM_STATE_ERROR);
}

void InvalidEvent()
{
    DebugPrint(DBG_CALL_ERR, "Invalid Event [%d]\n", (int)curEv.type);
}

/* An INVITE while the phone's call is set up or up: refused as busy, so
 * its caller hears at once and the leg is freed. */
void RefuseOffer()
{
    DebugPrint(DBG_CALL_ERR, "Incoming call refused in state[%s]: the phone has a call\n",
               StateName(callInfo.callFsmState));
    // Uses the new offer's own connId, not callInfo.sipCallId, so the call in progress keeps its
    // leg and its state.
    SendSipLibOfferRefusal(curEv.data.offer.connId);
}

/* Volume keys and INFO responses, alike in every state. true when taken. */
bool CommonEvent()
{
    switch (curEv.type) {
    case CALL_EV_VOL_INC_KEY:
        IncrementMediaLibVolume();
        updateVolumeMsgToUI();
        return true;
    case CALL_EV_VOL_DER_KEY:
        DecrementMediaLibVolume();
        updateVolumeMsgToUI();
        return true;
    case CALL_EV_SIP_INFO_MSG_RESP:
        if (curEv.data.infoResp.infoType == 1)
            SendPresenceInfoMsgRespToUi(curEv.data.infoResp.statusCode);
        else if (curEv.data.infoResp.infoType == 2)
            SendBlfInfoMsgRespToUi(curEv.data.infoResp.statusCode);
        // Responses of other info types are taken as well, without a UI message, so they never
        // reach a handler's invalid-event log.
        return true;
    default:
        return false;
    }
}

/* Frame of every handler: one event, logged; false when none. */
bool TakeEvent()
{
    // False means either that the queue was empty or that CommonEvent already dealt with the
    // event; in both cases the handler has nothing left to do.
    if (!GetCallEvQ(&callEvQueue, &curEv))
        return false;
    memset(cmdText, 0, sizeof cmdText);
    DebugCallEvent(&curEv);
    return !CommonEvent();
}

/* ---- states ---------------------------------------------------------------- */

void ProcCallIdleState()
{
    if (!TakeEvent())
        return;
    switch (curEv.type) {
    case CALL_EV_ON_HOOK:
        break;
    case CALL_EV_SIP_OFFER: {
        // Stored before the body is examined, because the refusal, the ringing response and the
        // answer below address the leg through callInfo.sipCallId.
        callInfo.sipCallId = curEv.data.offer.connId;
        unsigned char verdict = 0, led = 1;
        if (BodyStep(OfferBody(), 1, &verdict, &led) != 1) {
            SendSipLibDisconnectRequest(callInfo.sipCallId, 487);
            ProcFreeCall(1);
            break;
        }
        callInfo.incomingCall = 1;
        // The body's verdict picks the reaction: 180 rings and waits for the user, 200 answers at
        // once. For 200, incomingCall is already 1, so SendSipInviteorAccept accepts the offer and
        // moves to IC_PROCEEDING instead of dialling.
        if (verdict == 180) {
            SendSipLibRingingResponse(callInfo.sipCallId);
            ProcCallFsmStateChng(CALLFSM_STATE_RINGING);
        } else if (verdict == 200) {
            AnswerPath(true, led);
            AnswerCommand();
            SendSipInviteorAccept(cmdText, nullptr);
            callInfo.answerSent = 1;
        }
        break;
    }
    case CALL_EV_SIP_INFO:
        InfoStep();
        break;
    case CALL_EV_OFF_HOOK:
        // A hook event whose key is 255 is sent as key 99; other values pass through, so key 3
        // stays 3.
        PrepareDssKeyCmd(KeyOf() == 255 ? 99 : KeyOf(), cmdText);
        SendSipInviteorAccept(cmdText, nullptr);
        SendLocalItemToUI(MSG_TYPE_CALL, 2, UI_IE_NO_SUB, nullptr, 0);
        break;
    case CALL_EV_KEY:
        SetAudioPath();
        PrepareDssKeyCmd(KeyOf(), cmdText);
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    case CALL_EV_DTMF_KEY:
        SetAudioPath();
        DigitCmd();
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    case CALL_EV_FEATURE_KEY: {
        uint32_t f = Feature().feature;
        DebugPrint(DBG_CALL_INFO, "callEv.data.featureEv.feature [%d]\n", (int)f);
        // These two features go out as INFO without opening a call, so the phone stays idle and
        // its audio path is not touched. The remaining features start a call with an INVITE.
        if (f == FEATURE_OOD_99 || f == FEATURE_OOD_110) {
            FeatureInfo();
            break;
        }
        // These features name the device in data[0]: 0 handset, 1 headset, 2 speaker. Another
        // value falls back to SetAudioPath, as do the other features.
        if (f == 6 || f == 7 || f == 8) {
            uint8_t device = Feature().data[0];
            DebugPrint(DBG_CALL_INFO, "callEv.data.featureEv.buf[1] [%d]\n", device);
            DebugPrint(DBG_CALL_INFO, "accessoriesCnfg.headsetConnectivity [%d]\n", accessoriesCnfg.headsetConnectivity);
            if (device == 0)
                SetPhAudioPath(PH_AUDIO_HANDSET);
            else if (device == 1)
                SetPhAudioPath(PH_AUDIO_HEADSET);
            else if (device == 2)
                SetPhAudioPath(PH_AUDIO_SPEAKER);
            else
                SetAudioPath();
        } else {
            SetAudioPath();
        }
        PrepareFeatureCmd(&Feature(), cmdText);
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    }
    case CALL_EV_HELD_CALL_INFO:
        // The ids are first written into cmdText, then the same buffer is handed to
        // PrepareSysInfoCmd, so the two calls cannot be swapped.
        PrepareHeldCallInfo(curEv.data.raw, cmdText);
        PrepareSysInfoCmd(CMD_TYPE_HELD_CALL_STATUS_MS, cmdText);
        SendInfoText();
        break;
    default:
        InvalidEvent();
        break;
    }
}

void ProcCallRingingState()
{
    if (!TakeEvent())
        return;
    bool incoming = callInfo.incomingCall == 1;
    switch (curEv.type) {
    case CALL_EV_SIP_OFFER:
    case CALL_EV_ON_HOOK:
        break;
    case CALL_EV_SIP_RELEASE:
        ReleaseLog();
        // The far end has already ended the leg, so no disconnect is sent. REPORT_REMOTE has to be
        // in place before the state change, which uses it to decide whether the audio path is
        // kept.
        callInfo.sipCallId = NO_SIP_CALL;
        callInfo.releaseReport = REPORT_REMOTE;
        callInfo.incomingCall = 0;
        ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
        break;
    case CALL_EV_SIP_INFO: {
        unsigned char verdict = 0, led = 1;
        BodyStep(InfoBody(), 0, &verdict, &led);
        // Most INFO bodies only update stores and the display. A verdict of 200 is the PBX telling
        // the phone to answer, handled like the user lifting the handset but with the path chosen
        // by AnswerPath.
        if (verdict != 200)
            break;
        if (incoming) {
            StopRinging();
            AnswerPath(false, led);
            AnswerCommand();
        }
        SendSipInviteorAccept(cmdText, nullptr);
        callInfo.answerSent = 1;
        break;
    }
    case CALL_EV_OFF_HOOK:
        if (incoming) {
            StopRinging();
            // answerSent is set for an answer by hook, by the answer feature or by PBX order, but
            // not for a line or digit key. IC_PROCEEDING reads it when media connects.
            callInfo.answerSent = 1;
        }
        AnswerCommand();
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    case CALL_EV_KEY:
    case CALL_EV_DTMF_KEY:
        if (incoming) {
            StopRinging();
            SetAudioPath();
        }
        if (curEv.type == CALL_EV_KEY)
            PrepareDssKeyCmd(KeyOf(), cmdText);
        else
            DigitCmd();
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    case CALL_EV_ACK_KEY:
        MuteRinging();
        break;
    case CALL_EV_FEATURE_KEY: {
        uint32_t f = Feature().feature;
        // Built before the branches because INFO, the reject notice and the answer all send this
        // same text.
        PrepareFeatureCmd(&Feature(), cmdText);
        if (f == FEATURE_OOD_99 || f == FEATURE_OOD_110) {
            SendInfoText();
        } else if (f == FEATURE_REJECT) {
            if (RejectFlag() != 0) {
                SendSipLibDisconnectRequest(callInfo.sipCallId, 486);
                // Frees directly instead of through ProcCallFsmStateChng; ResetCallContext inside
                // it sets the state to idle, so no released path is kept.
                ProcFreeCall(1);
            } else {
                SendInfoText();
                UpdateCallRejectInfo(RejectCallId());
            }
        } else {
            if (incoming) {
                callInfo.ringMuted = 1;
                StopRinging();
                if (f == FEATURE_ANSWER)
                    callInfo.answerSent = 1;
            }
            SetAudioPath();
            SendSipInviteorAccept(cmdText, nullptr);
        }
        break;
    }
    default:
        InvalidEvent();
        break;
    }
}

void ProcCallOgProceedingState()
{
    if (!TakeEvent())
        return;
    switch (curEv.type) {
    case CALL_EV_DTMF_KEY:
        break;
    case CALL_EV_SIP_OFFER:
        RefuseOffer();
        break;
    case CALL_EV_SIP_CONNECT:
        // The PBX text is applied before media starts, and its result is not tested: a body that
        // fails to parse does not stop the connection.
        BodyStep(MediaBody(), 0, nullptr, nullptr);
        ConnectMedia(0);
        break;
    case CALL_EV_SIP_RELEASE:
        SetupRelease(true);
        break;
    case CALL_EV_SIP_INFO:
        InfoStep();
        break;
    case CALL_EV_ON_HOOK:
        HangUp();
        break;
    case CALL_EV_FEATURE_KEY:
        if (Feature().feature == FEATURE_HANG_UP)
            HangUp();
        else
            FeatureInfo();
        break;
    default:
        InvalidEvent();
        break;
    }
}

void ProcCallIcProceedingState()
{
    if (!TakeEvent())
        return;
    switch (curEv.type) {
    case CALL_EV_KEY:
        break;
    case CALL_EV_SIP_OFFER:
        RefuseOffer();
        break;
    case CALL_EV_SIP_CONNECT: {
        const SIPLib_CallMediaInfo_t &m = curEv.data.media;
        // An empty body is fine, but one that is present must be processed with result 1;
        // otherwise media is not started and the state stays.
        if (MediaBody()[0] && BodyStep(MediaBody(), 0, nullptr, nullptr) != 1)
            break;
        // waitRemote is 1 only when both conditions hold. Answered with a line key (answerSent 0)
        // and with remoteAddrDiffers 1 it is 1; the same call answered by lifting the handset
        // gives 0.
        ConnectMedia(callInfo.answerSent == 0 && m.remoteAddrDiffers == 1 ? 1 : 0);
        break;
    }
    case CALL_EV_SIP_RELEASE:
        // Cleared before SetupRelease, which may enter ERROR: a leftover 1 there would make the
        // end of the error tone ring for a caller who has gone.
        callInfo.incomingCall = 0;
        SetupRelease(false);
        break;
    case CALL_EV_SIP_INFO:
        InfoStep();
        break;
    case CALL_EV_ON_HOOK:
        HangUp();
        break;
    case CALL_EV_ACK_KEY:
        MuteRinging();
        break;
    case CALL_EV_FEATURE_KEY:
        InCallFeature();
        break;
    default:
        InvalidEvent();
        break;
    }
}

void ReinviteAnswer()
{
    const SIPLib_CallMediaInfo_t &m = curEv.data.media;
    if (MediaBody()[0])
        BodyStep(MediaBody(), 0, nullptr, nullptr);
    SIPLib_ConnMode_e mode = SIPLIB_CONN_SENDRECV;
    if (m.sdpPresent == 1) {
        // Indexed by the offered mode, giving its mirror: value 1 is answered RECVONLY and value 2
        // SENDONLY. The range check below keeps the index inside the table. Without SDP the answer
        // is SENDRECV.
        static const SIPLib_ConnMode_e answer[] = { SIPLIB_CONN_INACTIVE, SIPLIB_CONN_RECVONLY, SIPLIB_CONN_SENDONLY,
                                                    SIPLIB_CONN_SENDRECV };
        if (m.connMode > SIPLIB_CONN_SENDRECV) {
            DebugPrint(DBG_CALL_ERR, "Invalid media Type-%d Received\n", (int)m.connMode);
            return;
        }
        mode = answer[m.connMode];
    }
    SendSipReInviteAcceptResp(callInfo.sipCallId, mode);
}

void ProcCallMatureState()
{
    if (!TakeEvent())
        return;
    switch (curEv.type) {
    case CALL_EV_SIP_MODIFY_CANCELLED:
        break;
    case CALL_EV_SIP_OFFER:
        RefuseOffer();
        break;
    case CALL_EV_SIP_RELEASE:
        ReleaseLog();
        callInfo.releaseReport = REPORT_REMOTE;
        ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
        break;
    case CALL_EV_SIP_INFO:
        InfoStep();
        break;
    case CALL_EV_ON_HOOK:
    case CALL_EV_SIP_MODIFY_RESP_FAIL:
    case CALL_EV_SIP_MODIFY_MSG_SEND_FAIL:
        HangUp();
        break;
    case CALL_EV_KEY:
        // Sending a digit clears digitAckReady, and line keys are ignored until SetCallFsmDigitAck
        // sets it to 1 again. Further digits are not held back.
        if (callInfo.digitAckReady != 1) {
            DebugPrint(DBG_SYS_INFO, "Ignore Key Event waiting for DMTF DIGIT ACK IE\n");
            break;
        }
        PrepareDssKeyCmd(KeyOf(), cmdText);
        SendInfoText();
        break;
    case CALL_EV_ACK_KEY:
        // The flag makes repeated presses harmless: the first stops the tone and forgets the call
        // it belonged to, later ones do nothing until the flag is reset.
        if (callInfo.waitToneMuted != 1) {
            callInfo.waitToneCallIndex = NO_CALL_INDEX;
            callInfo.waitToneMuted = 1;
            StopMediaLibTone();
        }
        break;
    case CALL_EV_DTMF_KEY:
        DigitCmd();
        SendInfoText();
        callInfo.digitAckReady = 0;
        break;
    case CALL_EV_FEATURE_KEY:
        InCallFeature();
        break;
    case CALL_EV_SIP_MODIFY:
        ReinviteAnswer();
        break;
    case CALL_EV_SIP_MODIFY_COMPLETE:
        if (MediaBody()[0])
            BodyStep(MediaBody(), 0, nullptr, nullptr);
        // New media parameters are applied only here, once the modification is complete;
        // ReinviteAnswer just answers the request. If the RTP session can't be updated, the call
        // is hung up.
        if (!UpdateMediaLibRtp(&curEv.data.media))
            HangUp();
        break;
    default:
        InvalidEvent();
        break;
    }
}

/* Leaving ERROR by the user or its timer. */
void EndErrorTone()
{
    StopMediaLibTone();
    SendRequestFailMsgToUI(0);
}

void ErrorTimerExpired()
{
    EndErrorTone();
    // An offer that arrived during the error left incomingCall at 1. With it the phone goes on to
    // RINGING; without it the call is freed.
    if (callInfo.incomingCall == 1) {
        /* The offer kept during the error rings as any other: the refused
         * call's device is idle again, so the hook and the speaker and
         * headset keys answer it, and the caller hears it ring. */
        SetPhAudioPath(PH_AUDIO_NONE);
        SendSipLibRingingResponse(callInfo.sipCallId);
        ProcCallFsmStateChng(CALLFSM_STATE_RINGING);
        StartRingTone(callInfo.ringCadence);
    } else {
        callInfo.releaseReport = REPORT_LOCAL;
        ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
    }
}

void ProcCallErrorState()
{
    if (!TakeEvent())
        return;
    switch (curEv.type) {
    case CALL_EV_ACK_KEY:
    case CALL_EV_DTMF_KEY:
        break;
    case CALL_EV_SIP_OFFER: {
        callInfo.sipCallId = curEv.data.offer.connId;
        unsigned char stores = 0;
        // The error tone is still running, so the offer is stored but neither ringing nor a
        // ringing response starts yet; ErrorTimerExpired does both. A body that fails is refused
        // with 486.
        if (ProcRcvdCmdMsg(OfferBody(), &stores, 0) != 1) {
            SendSipLibDisconnectRequest(callInfo.sipCallId, 486);
            clearCallMsgUpdateInfo();
            break;
        }
        callInfo.incomingCall = 1;
        PrepareAndSendServerMsgToUI(&stores);
        if (stores & STORE_CALL)
            ProcessCallMsg(nullptr, nullptr);
        break;
    }
    case CALL_EV_SIP_INFO:
        InfoStep();
        break;
    case CALL_EV_SIP_RELEASE:
        /* The caller of the kept offer gave up: nothing rings when the
         * error ends. */
        if (callInfo.incomingCall != 1 || curEv.data.release.connId != callInfo.sipCallId) {
            InvalidEvent();
            break;
        }
        ReleaseLog();
        callInfo.incomingCall = 0;
        callInfo.sipCallId = NO_SIP_CALL;
        StopMediaLibRingerLed();
        break;
    case CALL_EV_ON_HOOK:
        // Stopped first, since leaving ERROR by hand with the timer running would let it expire in
        // a later state.
        StopCallTimer();
        ErrorTimerExpired();
        break;
    case CALL_EV_TIMER_EXPIRED:
        ErrorTimerExpired();
        break;
    case CALL_EV_KEY:
        StopCallTimer();
        EndErrorTone();
        PrepareDssKeyCmd(KeyOf(), cmdText);
        // Leaves ERROR in one of two ways: a kept offer is accepted, otherwise sipCallId is
        // NO_SIP_CALL and a new call is placed.
        SendSipInviteorAccept(cmdText, nullptr);
        break;
    case CALL_EV_FEATURE_KEY:
        if (Feature().feature == FEATURE_HANG_UP) {
            StopCallTimer();
            EndErrorTone();
            callInfo.releaseReport = REPORT_LOCAL;
            ProcCallFsmStateChng(CALLFSM_STATE_IDLE);
        }
        break;
    default:
        InvalidEvent();
        break;
    }
}

// Indexed by callFsmState, so the order must match the state enum. ProcCallFsm checks the range
// before the lookup.
void (*const stateHandler[CALLFSM_STATE_MAX])() = {
    ProcCallIdleState, ProcCallRingingState, ProcCallOgProceedingState,
    ProcCallIcProceedingState, ProcCallMatureState, ProcCallErrorState,
};

/* Values of a freed call; the state and the stores are set by the callers. */
void ResetCallContext()
{
    callInfo.sipCallId = NO_SIP_CALL;
    callInfo.callIndex = NO_CALL_INDEX;
    callInfo.ringCadence = 1;
    callInfo.callFsmState = CALLFSM_STATE_IDLE;
    callInfo.ringMuted = 0;
    callInfo.ringing = 0;
    callInfo.ringer = ringerCnfg;
    callInfo.dialToneType = 0;
}

void ResetCallTail()
{
    memset(&callInfo.callMediaInfo, 0, sizeof callInfo.callMediaInfo);
    // Starts at 1 so that the first line key of a new call is not ignored as waiting for a digit
    // acknowledgement.
    callInfo.digitAckReady = 1;
    callInfo.waitToneCallIndex = NO_CALL_INDEX;
    callInfo.xErrorCode = 0;
    callInfo.waitToneMuted = 0;
}

void FreeStores()
{
    StopAutoAnswerTimer();
    FreeCallMsg();
    FreeNotificationMsg();
    FreeDigitMsg();
}

/* The slot after index; a queue not cleared yet counts as full size. */
uint16_t NextIndex(const CallEvQueue_t *q, uint16_t index)
{
    // Guards the modulo against a size of 0 in a zeroed queue. With size 4, index 3 wraps to 0.
    uint16_t size = q->size && q->size <= CALL_EVQ_SIZE ? q->size : CALL_EVQ_SIZE;
    return (uint16_t)((index + 1) % size);
}

}  // namespace

extern "C" {

void ClearCallEvQ(CallEvQueue_t *q)
{
    q->size = CALL_EVQ_SIZE;
    q->writeIndex = 0;
    q->readIndex = 0;
}

int CallEvQHasRoom(const CallEvQueue_t *q)
{
    // One slot always stays free, because equal indexes mean empty. A queue of size 4 therefore
    // holds 3 events.
    return NextIndex(q, q->writeIndex) != q->readIndex;
}

int PutCallEvQ(CallEvQueue_t *q, const CallEv_t *ev)
{
    if (!CallEvQHasRoom(q))
        return 0;
    uint16_t next = NextIndex(q, q->writeIndex);
    // The whole event is copied, so the caller may reuse its own. The slot filled is the one after
    // writeIndex, matching the reader, which also steps before it reads.
    q->ev[next] = *ev;
    q->writeIndex = next;
    return 1;
}

/* A full queue's stretch: its first drop logged, the rest counted until
 * the queue is empty again. */
struct {
    bool on;
    unsigned dropped;
} evQueueFull;

int GetCallEvQ(CallEvQueue_t *q, CallEv_t *out)
{
    if (q->readIndex == q->writeIndex) {
        // The tally is closed only when the phone's own queue is found empty, giving one closing
        // log line per overflow; the count includes the first drop.
        if (q == &callEvQueue && evQueueFull.on) {
            DebugPrint(DBG_CALL_ERR, "Call event queue has room again: %u events dropped\n", evQueueFull.dropped);
            evQueueFull.on = false;
            evQueueFull.dropped = 0;
        }
        return 0;
    }
    uint16_t next = NextIndex(q, q->readIndex);
    *out = q->ev[next];
    q->readIndex = next;
    return 1;
}

int PostEvCallFsm(CallEv_t *ev)
{
    if (!ev)
        return 0;
    if (GetPhoneState() != PH_STATE_RUNNING) {
        // Outside the running state the caller's own event is wiped and its type set to NONE, so
        // callers must not rely on its contents after a 0. An event dropped on a full queue is
        // left intact.
        memset(ev->data.raw, 0, DROP_CLEAR);
        ev->type = CALL_EV_NONE;
        return 0;
    }
    if (PutCallEvQ(&callEvQueue, ev))
        return 1;
    evQueueFull.dropped++;
    if (!evQueueFull.on)
        DebugPrint(DBG_CALL_ERR, "Call event queue full, Event[%s] dropped\n", EventName(ev->type));
    evQueueFull.on = true;
    return 0;
}

void InitCallFsm(void)
{
    ClearCallEvQ(&callEvQueue);
    ResetCallContext();
    StopRingTone(1);
    ResetCallTail();
    FreeStores();
}

void ProcCallFsm(void)
{
    if (callInfo.callFsmState >= CALLFSM_STATE_MAX)
        callInfo.callFsmState = CALLFSM_STATE_IDLE;
    stateHandler[callInfo.callFsmState]();
}

uint32_t GetCallFsmState(void)
{
    return callInfo.callFsmState;
}

void ProcCallFsmStateChng(uint32_t state)
{
    DebugPrint(DBG_CALL_INFO, "Call State Change From[%s] to [%s]\n", StateName(callInfo.callFsmState),
               StateName(state));
    // Saved because the next line overwrites the state, and the idle case needs to know whether it
    // came from ERROR.
    const uint32_t from = callInfo.callFsmState;
    callInfo.callFsmState = state;
    if (state != CALLFSM_STATE_IDLE)
        ForgetReleasedPath();
    switch (state) {
    case CALLFSM_STATE_IDLE:
        /* The far end released, or the error tone ran out: a lifted
         * handset is still the user's to put down. */
        if (callInfo.releaseReport == REPORT_REMOTE ||
            (from == CALLFSM_STATE_ERROR && curEv.type == CALL_EV_TIMER_EXPIRED))
            KeepReleasedPath();
        // Must follow KeepReleasedPath, since freeing the call sets the audio path to
        // PH_AUDIO_NONE.
        ProcFreeCall(1);
        break;
    case CALLFSM_STATE_MATURE:
        callInfo.incomingCall = 0;
        break;
    case CALLFSM_STATE_ERROR:
        SendRequestFailMsgToUI(1);
        StartMediaLibTone(5);
        StartCallTimer(3);
        callInfo.sipCallId = NO_SIP_CALL;
        break;
    default:
        break;
    }
}

void ProcFreeCall(unsigned char notifyUi)
{
    uint8_t d[4] = {};
    UiMsgPutU32(d, callInfo.releaseReport);
    // The UI is told first, while releaseReport and callType still describe the call; both are
    // reset below. With notifyUi other than 1, only a room monitor call is reported, with 8 in
    // place of 9.
    if (notifyUi == 1)
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_CALL_CLEANUP, 9, d, sizeof d);
    else if (callInfo.callType == CALL_TYPE_ROOM_MONITOR)
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_CALL_CLEANUP, 8, d, sizeof d);
    ResetCallContext();
    callInfo.releaseReport = REPORT_NONE;
    callInfo.callType = CALL_TYPE_NONE;
    callInfo.incomingCall = 0;
    SetPhAudioPath(PH_AUDIO_NONE);
    StopRingTone(1);
    FreeMediaLibSession();
    SetKeyToneAudioPath();
    ResetCallTail();
    callInfo.answerSent = 0;
    FreeStores();
}

void DebugCallEvent(const CallEv_t *ev)
{
    DebugPrint(DBG_CALL_INFO, "Get Event[%s] in state[%s]\n", EventName(ev->type), StateName(callInfo.callFsmState));
}

void SendSipInviteorAccept(char *text, char *number)
{
    // An offer in hand is answered, whichever key or feature led here. The auto-answer timer is
    // stopped so that it can't answer the same call again.
    if (callInfo.incomingCall == 1) {
        SendSipLibAcceptResponse(callInfo.sipCallId, text);
        StopAutoAnswerTimer();
        ProcCallFsmStateChng(CALLFSM_STATE_IC_PROCEEDING);
        return;
    }
    int ok;
    if (callInfo.sipCallId == NO_SIP_CALL) {
        callInfo.sipCallId = 0;
        ok = SendSipLibInviteRequest(0, number, text, 0);
    } else {
        ProcCallFsmStateChng(CALLFSM_STATE_ERROR);
        ok = SendSipLibInviteRequest(0, number, text, NO_SIP_CALL);
    }
    ProcCallFsmStateChng(ok == 1 ? CALLFSM_STATE_OG_PROCEEDING : CALLFSM_STATE_ERROR);
}

void SoftDisConnectCall(void)
{
    if (callInfo.callFsmState != CALLFSM_STATE_IDLE) {
        // An incoming call not yet connected is ended with 487, while a connected or outgoing one
        // gets 0. In idle no request is sent, but the call data is still reset.
        bool offer = callInfo.callFsmState != CALLFSM_STATE_MATURE && callInfo.incomingCall == 1;
        SendSipLibDisconnectRequest(callInfo.sipCallId, offer ? 487 : 0);
    }
    ProcFreeCall(0);
}

void DisConnectRoomMointerCall(void)
{
    if (callInfo.callType == CALL_TYPE_ROOM_MONITOR)
        SoftDisConnectCall();
}

void UpdateCallRejectInfo(unsigned char pbxCallId)
{
    // Entries are filled from the front, so the first unused one ends the search. An id that is
    // not found changes nothing.
    for (int i = 0; i < MAX_CALL_MSG && callMsgInfo[i].inUse; i++) {
        if (callMsgInfo[i].callId == pbxCallId) {
            callMsgInfo[i].callState = 0;
            ProcessCallMsg(nullptr, nullptr);
            return;
        }
    }
}

void SendRequestFailMsgToUI(unsigned char useErrorCode)
{
    // Without the flag the code is 2, as sent when the error ends. With it, 9012 becomes 1512 and
    // 9600 becomes 1850; a code of 0 or outside 9000 to 9999 gives 0.
    uint16_t code = 2;
    if (useErrorCode == 1) {
        uint16_t x = callInfo.xErrorCode;
        code = 0;
        if (x != 0) {
            DebugPrint(DBG_CALL_INFO, "callInfo.xErrorCode [%d]\n", x);
            if (x >= 9000 && x <= 9499)
                code = (uint16_t)(x - 7500);
            else if (x >= 9500 && x <= 9999)
                code = (uint16_t)(x - 7750);
        }
    }
    DebugPrint(DBG_CALL_INFO, "dbusMsgInfo.iedata[0] [%d]\n", code);
    uint8_t d[4] = {};
    UiMsgPutU16(d, code);
    SendLocalItemToUI(MSG_TYPE_CALL, 1, UI_IE_NO_SUB, d, sizeof d);
}

void updateVolumeMsgToUI(void)
{
    uint32_t path = 0;
    uint8_t gain = 0;
    if (!GetMediaLibAudioPath(&path, nullptr, &gain))
        return;
    // The new gain is also written to the volume settings of the path in use, so each device keeps
    // its own level. Another path changes no setting, yet the UI is still told.
    if (path == PH_AUDIO_HANDSET)
        volumeCnfg.path[VOLUME_PATH_HANDSET].rxVolume = gain;
    else if (path == PH_AUDIO_SPEAKER)
        volumeCnfg.path[VOLUME_PATH_SPEAKER].rxVolume = gain;
    else if (path == PH_AUDIO_HEADSET)
        volumeCnfg.path[VOLUME_PATH_HEADSET].rxVolume = gain;
    uint8_t d[8];
    UiMsgPutU32(d, gain);
    UiMsgPutU32(d + 4, path);
    SendLocalItemToUI(MSG_TYPE_SIGNAL, 0, UI_IE_NO_SUB, d, sizeof d);
}

void PrepareHeldCallInfo(const unsigned char *ids, char *text)
{
    size_t len = strnlen(text, PBX_TEXT_MAX - 1);
    // Ids are appended as at least two digits up to 255 or the twentieth: 5, 12, 255 gives "0512"
    // and a newline. The room test leaves space for three digits and the terminator, so an id of
    // 100 or more still fits.
    for (int i = 0; i < HELD_IDS_MAX && ids[i] != 255 && len + 3 < PBX_TEXT_MAX; i++)
        len += (size_t)snprintf(text + len, PBX_TEXT_MAX - len, "%.2d", ids[i]);
    if (len + 1 < PBX_TEXT_MAX)
        snprintf(text + len, PBX_TEXT_MAX - len, "\n");
}

uint32_t GetCallFsmCallType(void)
{
    return callInfo.callType;
}

void SetCallFsmCallType(uint32_t type)
{
    callInfo.callType = type;
}

void SetCallFsmDigitAck(uint8_t flag)
{
    callInfo.digitAckReady = flag;
}

void SetCallFsmProgressTone(uint8_t tone)
{
    callInfo.dialToneType = tone;
}

}  // extern "C"
