/*
 * Carries messages both ways between the phone process and the GUI over one message queue.
 * Inbound, ProcessMsgQueue takes a message, DispatchUiMsg picks a Processor by message type, and
 * WalkMessage checks the frame and hands its information elements (IEs) in turn to that
 * processor's handler, which applies a setting or posts an event to the call or provisioning state
 * machine. Outbound, PrepareAndSendLocalMsgToUI packs items into payloads and SendMsgToUi queues
 * them. Both directions use ipcMsgId and set it to -1 when the queue is gone, which stops reading
 * until the main loop attaches again.
 */
#include "core/UiBridge.h"

#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/msg.h>

#include "common/BlfPresence.h"
#include "common/UiFeature.h"
#include "config/DeviceCnfgStore.h"
#include "config/NwCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"

namespace {

// Other errors, such as EAGAIN from a full queue, keep the id, because the queue itself still
// exists.
void NoteQueueError(int err)
{
    /* The GUI removed its queue: attach again from the main loop. */
    if (err == EIDRM || err == EINVAL)
        ipcMsgId = -1;
}

/* ---- the frame every processor walks -------------------------------- */

struct Ie {
    uint8_t type;
    uint8_t sub;
    uint16_t len;
    // Points into the received message and is valid only during the handler call. It has no
    // particular alignment, so most handlers copy records out with memcpy.
    const uint8_t *data;
    int index; /* IE counter, from 0 */
};

// What differs between the message types: the spellings used in log lines and the handler for one
// IE.
struct Processor {
    const char *name;
    const char *indexName; /* as the index message spells it */
    /* false ends the message */
    bool (*handle)(const Ie &ie);
};

// Checks the frame and calls the handler for each IE until one returns false. IEs handled before
// an error stay in effect; nothing is rolled back.
void WalkMessage(const Processor &p, const uint8_t *msg, size_t avail)
{
    // avail is tested first, so the length field is read only when the header is there. That field
    // is tested just for zero; the bounds below come from the bytes received.
    if (avail < UI_MSG_HDR_LEN || UiMsgGetLen24(msg + UI_MSG_OFF_LEN) == 0) {
        DebugPrint(DBG_COMM_ERR, "Failed to %s because Invalid msglen\n", p.name);
        return;
    }
    uint8_t ieCount = msg[UI_MSG_OFF_IE_COUNT];
    if (ieCount == 0 || ieCount == 255) {
        DebugPrint(DBG_COMM_ERR, "Failed to %s because Invalid ieCount\n", p.name);
        return;
    }
    size_t idx = UI_MSG_OFF_FIRST_IE;
    // The IE header is tested before its length field is read, and then header and data together.
    // With 20 bytes left after the header, a length of 20 passes and 21 ends the message.
    for (int i = 0; i < ieCount; i++) {
        /* Every IE must lie inside the bytes received. */
        if (idx + UI_IE_HDR_LEN > avail ||
            idx + UI_IE_HDR_LEN + UiMsgGetU16(msg + idx + UI_IE_OFF_LEN) > avail) {
            DebugPrint(DBG_COMM_ERR, "Invalid index [%d] of buufer in %s\n", (int)idx, p.indexName);
            return;
        }
        Ie ie;
        ie.type = msg[idx + UI_IE_OFF_IE];
        ie.sub = msg[idx + UI_IE_OFF_SUB];
        ie.len = UiMsgGetU16(msg + idx + UI_IE_OFF_LEN);
        ie.data = msg + idx + UI_IE_OFF_DATA;
        ie.index = i;
        if (!p.handle(ie))
            return;
        // Each IE is followed by one spare byte, the same one PutLocalItem writes. An IE with 12
        // data bytes therefore moves idx by the header plus 13.
        idx += UI_IE_HDR_LEN + ie.len + 1;
        // Tested only when another IE is due, so the last one may end right at the limit.
        if (i + 1 < ieCount && idx > UI_PAYLOAD_MAX) {
            DebugPrint(DBG_COMM_ERR, "Invalid index [%d] of buufer in %s\n", (int)idx, p.indexName);
            return;
        }
    }
}

// True means too short, and the callers then return false, which ends the message. An IE longer
// than needed is accepted and its extra bytes are ignored.
bool ShortIe(const char *proc, const Ie &ie, size_t need)
{
    if (ie.len >= need)
        return false;
    DebugPrint(DBG_COMM_ERR, "Failed to %s because Invalid ieLength [%d] in Iecnt[%d]\n", proc, ie.len, ie.index);
    return true;
}

void PostCallEvent(uint32_t type, const void *data, size_t len)
{
    static CallEv_t ev;
    // The event is static, so it is cleared first; a short payload then leaves zeros behind it and
    // not bytes of the last event.
    memset(&ev, 0, sizeof ev);
    ev.type = type;
    if (len > sizeof ev.data.raw)
        len = sizeof ev.data.raw;
    if (len)
        memcpy(ev.data.raw, data, len);
    PostEvCallFsm(&ev);
}

void PostKeyEvent(uint32_t type, uint8_t keyType, uint8_t keyIndex)
{
    uint8_t d[2] = { keyType, keyIndex };
    PostCallEvent(type, d, sizeof d);
}

// The record holds two bytes for each pair. Pair 1, the headset, uses bytes 2 and 3 and goes to
// media path 2.
void ApplyVolumePair(unsigned pair)
{
    /* Pairs in record order: handset, headset, speaker; media paths 0, 1, 2
     * are handset, speaker, headset. */
    static const uint32_t path[3] = { 0, 2, 1 };
    const uint8_t *v = (const uint8_t *)&volumeCnfg;
    SetMediaLibVolume(path[pair], v[pair * 2], v[pair * 2 + 1]);
}

/* ---- configuration -------------------------------------------------- */

const char kConfig[] = "processConfigMsg";

// Handles the record types this process keeps itself. False, given for a record that is too short,
// ends the whole message; rejected types and types without a case return true, so the IEs after
// them are still handled.
bool LocalCnfg(const Ie &ie)
{
    switch (ie.type) {
    case IE_CNFG_NETWORK: {
        if (ShortIe(kConfig, ie, sizeof(NwCnfg_t)))
            return false;
        NwCnfg_t rec;
        memcpy(&rec, ie.data, sizeof rec);
        WriteNwCnfgFile(&rec);
        LocalNetworkMenuExit(&rec);
        break;
    }
    case IE_CNFG_DEBUG: {
        if (ShortIe(kConfig, ie, sizeof(DebugCnfg_t)))
            return false;
        DebugCnfg_t rec;
        memcpy(&rec, ie.data, sizeof rec);
        ProcDebugParaChng(&rec);
        break;
    }
    case IE_CNFG_WIFI: {
        // One byte precedes the record and is passed on separately, so the IE must be one byte
        // longer than WiFiPortCnfg_t.
        if (ShortIe(kConfig, ie, 1 + sizeof(WiFiPortCnfg_t)))
            return false;
        WiFiPortCnfg_t rec;
        memcpy(&rec, ie.data + 1, sizeof rec);
        ProcWiFiPortParaChng(ie.data[0], &rec);
        break;
    }
    case 37:
    case IE_CNFG_SYSTEM_INFO:
        DebugPrint(DBG_COMM_ERR, "Invalid ieType[%d] in updateLocalCnfgFile\n", ie.type);
        break;
    case IE_CNFG_AUTO_ANSWER:
        if (ShortIe(kConfig, ie, sizeof autoAnswer))
            return false;
        memcpy(&autoAnswer, ie.data, sizeof autoAnswer);
        break;
    case IE_CNFG_DISPLAY:
        if (ShortIe(kConfig, ie, sizeof displayCnfg))
            return false;
        // The global record is replaced first because StartInActvityTimer reads the new time from
        // displayCnfg.
        memcpy(&displayCnfg, ie.data, sizeof displayCnfg);
        SetLcdBrightNess(displayCnfg.backLightLev);
        StartInActvityTimer();
        break;
    case IE_CNFG_ACCESSORIES:
        if (ShortIe(kConfig, ie, sizeof accessoriesCnfg))
            return false;
        memcpy(&accessoriesCnfg, ie.data, sizeof accessoriesCnfg);
        // The headset flag goes to the media library only with the call state machine in state 0
        // and the handset on hook, so a running call keeps its audio setting. The new record
        // itself is stored in either case.
        if (GetCallFsmState() == 0 && IsPhoneHandSetOffHook() == 0)
            SetMediaLibHeadSetFlag(accessoriesCnfg.headsetConnectivity);
        break;
    case IE_CNFG_RINGER:
        if (ShortIe(kConfig, ie, sizeof ringerCnfg))
            return false;
        memcpy(&ringerCnfg, ie.data, sizeof ringerCnfg);
        ProcessRingerPara(&ringerCnfg, 0, 0);
        break;
    case IE_CNFG_VOLUME:
        if (ShortIe(kConfig, ie, sizeof volumeCnfg))
            return false;
        memcpy(&volumeCnfg, ie.data, sizeof volumeCnfg);
        for (unsigned pair = 0; pair < 3; pair++)
            ApplyVolumePair(pair);
        break;
    }
    return true;
}

// Splits configuration IEs three ways. Types from IE_CNFG_NETWORK up are handled here by
// LocalCnfg, a few list types just raise a file request flag, and the rest go to auto
// configuration as an event.
bool HandleConfigIe(const Ie &ie)
{
    if (ie.type > IE_CNFG_MAX) {
        DebugPrint(DBG_COMM_ERR, "Failed to processConfigMsg because Invalid ieType [%d] in Iecnt[%d]\n", ie.type,
                   ie.index);
        return false;
    }
    if (ie.sub > SUB_IE_CNFG_GET_DATA) {
        DebugPrint(DBG_COMM_ERR, "Failed to processConfigMsg because Invalid ieSubtype [%d] in Iecnt[%d]\n", ie.sub,
                   ie.index);
        return false;
    }
    if (ie.type >= IE_CNFG_NETWORK)
        return LocalCnfg(ie);
    if (ie.type == IE_CNFG_ACCOUNT_CODE) {
        SetFileRequestFlag(8);
    } else if (ie.type == IE_CNFG_CALL_PICKUP) {
        SetFileRequestFlag(19);
    } else if (ie.type == IE_CNFG_TRUNK_NAME) {
        SetFileRequestFlag(20);
    } else if (ie.type == IE_CNFG_DIRECTORY_CONTACTS && ie.sub == SUB_IE_CNFG_FILE_GET_REQ) {
        if (ShortIe(kConfig, ie, 1))
            return false;
        SetFileRequestFlag(ie.data[0]);
    } else {
        static AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = 1;
        ev.data[0] = ie.type;
        ev.data[1] = ie.sub;
        // The first two data bytes carry type and subtype, so the payload has two bytes less room
        // than the array and is cut to that.
        size_t n = ie.len < sizeof ev.data - 2 ? ie.len : sizeof ev.data - 2;
        memcpy(ev.data + 2, ie.data, n);
        /* A change provisioning cannot take is answered at once. */
        if (!PostEvAutoCnfg(&ev))
            SendAutoCnfgLocalErrToUI(ie.type, ie.type == IE_CNFG_GENERAL && ie.len > 0 ? ie.data[0] : 0);
    }
    // Reached for file requests and posted changes but not for local records. State 0 is entered
    // again only from state 0, so a run that is under way is not reset.
    if (GetAutoCnfgState() == 0)
        ChangeAutoCnfgState(0);
    return true;
}

/* ---- keys, digits, features ----------------------------------------- */

void RoomMonitorStep()
{
    // The call type is read before the disconnect below, which may change it.
    if (GetCallFsmCallType() == 12)
        SetPhAudioPath(3);
    StopRingTest(0);
    DisConnectRoomMointerCall();
}

// Takes exactly 12 data bytes: the key type at 0, the key index at 4 and the key event at 8. Bytes
// 5 to 7 are not used.
bool HandleDssKeyIe(const Ie &ie)
{
    if (ie.type != 0) {
        DebugPrint(DBG_COMM_ERR, "Failed to processDssKeyMsg because Invalid ieType at cnt[%d]\n", ie.index);
        return false;
    }
    if (ie.len != 12) {
        DebugPrint(DBG_COMM_ERR, "Failed to processDssKeyMsg because Invalid ieLength at cnt[%d]\n", ie.index);
        return false;
    }
    uint32_t keyType = UiMsgGetU32(ie.data);
    uint8_t keyIndex = ie.data[4];
    uint32_t keyEvent = UiMsgGetU32(ie.data + 8);
    // Types 3 to 7 (acknowledge, volume up and down, LED on and off) skip RoomMonitorStep, so they
    // do not end a ring test or a room monitor call; the other types do.
    switch (keyType) {
    case 0:
        RoomMonitorStep();
        // Events other than 0 and 1 dispatch nothing, though RoomMonitorStep has already run.
        if (keyEvent == 1)
            DispatchHookEvent(1, 255, 255);
        else if (keyEvent == 0)
            DispatchHookEvent(0, 255, 255);
        break;
    case 1:
        RoomMonitorStep();
        DispatchHookEvent(2, keyIndex, 1);
        break;
    case 2:
        RoomMonitorStep();
        DispatchHookEvent(3, keyIndex, 2);
        break;
    case 3: PostKeyEvent(CALL_EV_ACK_KEY, (uint8_t)keyType, keyIndex); break;
    case 4: PostKeyEvent(CALL_EV_VOL_INC_KEY, (uint8_t)keyType, keyIndex); break;
    case 5: PostKeyEvent(CALL_EV_VOL_DER_KEY, (uint8_t)keyType, keyIndex); break;
    case 6: SetFeaturetLed(keyIndex, 1); break;
    case 7: SetFeaturetLed(keyIndex, 0); break;
    // A key type without a case of its own still reaches the call state machine, as a general key
    // event with its type and index.
    default:
        RoomMonitorStep();
        PostKeyEvent(CALL_EV_KEY, (uint8_t)keyType, keyIndex);
        break;
    }
    return true;
}

bool HandleDigitIe(const Ie &ie)
{
    if (ie.type != 0) {
        DebugPrint(DBG_COMM_ERR, "Failed to processDigitKeyMsg because Invalid ieType at Iecnt[%d]\n", ie.index);
        return false;
    }
    if (ie.len != sizeof(DigitMsg_t)) {
        DebugPrint(DBG_COMM_ERR, "Failed to processDigitKeyMsg because Invalid ieLength at Iecnt[%d]\n", ie.index);
        return false;
    }
    // Laid out as the call state machine expects: digits from 0 and the column byte at
    // CALL_EV_DIGIT_COLUMN_AT.
    uint8_t d[CALL_EV_DIGIT_COLUMN_AT + 1];
    memset(d, 0, sizeof d);
    /* The digits end at their NUL or at the column byte. */
    const char *digits = (const char *)ie.data + offsetof(DigitMsg_t, digits);
    // The limit is one below the column position, so a NUL always stands between digits and
    // column, even when the sender's digits fill their field without one.
    size_t n = strnlen(digits, CALL_EV_DIGIT_COLUMN_AT - 1);
    memcpy(d, digits, n);
    d[CALL_EV_DIGIT_COLUMN_AT] = ie.data[offsetof(DigitMsg_t, index)];
    PostCallEvent(CALL_EV_DTMF_KEY, d, sizeof d);
    return true;
}

// No length is refused here: short data is padded with zeros and long data is cut to the size of
// fe.data, so the event always has the same size.
bool HandleFeatureIe(const Ie &ie)
{
    if (ie.type >= FEATURE_NONE) {
        DebugPrint(DBG_COMM_ERR, "Failed to processFeatureMsg because Invalid ieType [%d] at Iecnt[%d]\n", ie.type,
                   ie.index);
        return false;
    }
    FeatureEv_t fe;
    memset(&fe, 0, sizeof fe);
    fe.feature = ie.type;
    fe.subIe = ie.sub;
    memcpy(fe.data, ie.data, ie.len < sizeof fe.data ? ie.len : sizeof fe.data);
    PostCallEvent(CALL_EV_FEATURE_KEY, &fe, sizeof fe);
    return true;
}

/* ---- signals -------------------------------------------------------- */

const char kSignal[] = "procssSignalMsg";

void InvalidSignalSub(const Ie &ie)
{
    DebugPrint(DBG_COMM_ERR, "Invalid Sub IE [%d], ieType[%d] in procssSignalMsg\n", ie.sub, ie.type);
}

// Ends the message only for a type out of range or data that is too short. An unknown subtype or a
// type not accepted from the GUI is at most logged, and the next IE is still handled.
bool HandleSignalIe(const Ie &ie)
{
    if (ie.type >= IE_SIGNAL_MAX) {
        DebugPrint(DBG_COMM_ERR, "Failed to procssSignalMsg because Invalid ieType at cnt[%d]\n", ie.index);
        return false;
    }
    switch (ie.type) {
    case IE_SIGNAL_VOLUME:
        // Subtypes 0 to 5 are byte positions in volumeCnfg, and half the subtype is the pair.
        // Subtype 3 changes byte 3 and applies pair 1, the headset.
        if (ie.sub <= 5) {
            if (ShortIe(kSignal, ie, 1))
                return false;
            ((uint8_t *)&volumeCnfg)[ie.sub] = ie.data[0];
            ApplyVolumePair(ie.sub / 2);
        } else if (ie.sub == SUB_IE_SIGNAL_VOLUME_STEP) {
            if (ShortIe(kSignal, ie, 1))
                return false;
            // Moves the volume by one step towards the request and does not set it. With a current
            // value of 4, a request of 6 steps up, while 3 or 4 steps down.
            uint8_t rx = 0;
            if (GetMediaLibAudioPath(nullptr, nullptr, &rx)) {
                if (rx < ie.data[0])
                    IncrementMediaLibVolume();
                else
                    DecrementMediaLibVolume();
            }
        } else {
            InvalidSignalSub(ie);
        }
        break;
    case IE_SIGNAL_AUDIO: {
        if (ie.sub < 6 || ie.sub > 10) {
            InvalidSignalSub(ie);
            break;
        }
        if (ShortIe(kSignal, ie, 1))
            return false;
        // Works on a copy, so trying a tune or volume leaves ringerCnfg unchanged; only a
        // configuration IE replaces the stored record.
        RingerCnfg_t copy = ringerCnfg;
        uint8_t v = ie.data[0];
        switch (ie.sub) {
        case 6: copy.internalCallTune = v; break;
        case 7: copy.ringerVol = v; break;
        case 8: copy.ringerSelection = v; break;
        case 9: copy.alertTune = v; break;
        case 10: copy.notificationVol = v; break;
        }
        // Subtypes 6 to 8 pass 1 as the second argument, 9 and 10 pass 0. The last argument is 1
        // here and 0 when a configuration record is applied.
        ProcessRingerPara(&copy, ie.sub <= 8 ? 1 : 0, 1);
        break;
    }
    case IE_SIGNAL_DISPLAY:
        if (ie.sub != SUB_IE_SIGNAL_BACKLIGHT) {
            InvalidSignalSub(ie);
            break;
        }
        if (ShortIe(kSignal, ie, 1))
            return false;
        displayCnfg.backLightLev = ie.data[0];
        SetLcdBrightNess(ie.data[0]);
        break;
    case IE_SIGNAL_PCAP: {
        // Reads up to four bytes, lowest first, so an IE of one, two or four bytes works alike:
        // 1,0 gives 1 and stops the capture. An empty IE gives 0 and starts it, and values above 1
        // do nothing.
        uint32_t v = 0;
        for (unsigned i = 0; i < ie.len && i < 4; i++)
            v |= (uint32_t)ie.data[i] << (8 * i);
        if (v == 0)
            StartPcap();
        else if (v == 1)
            StopPcap();
        break;
    }
    // These types are refused when they come from the GUI, but the rest of the message is still
    // handled.
    case IE_SIGNAL_DATE_TIME:
    case IE_SIGNAL_USB_EVENT:
    case IE_SIGNAL_ONE_TOUCH_TRANSFER:
    case IE_SIGNAL_PRESENCE_RESP:
    case IE_SIGNAL_PRESENCE_STATUS:
    case IE_SIGNAL_BLF_RESP:
    case IE_SIGNAL_BLF_STATUS:
        DebugPrint(DBG_COMM_ERR, "Invalid ieType[%d] in procssSignalMsg\n", ie.type);
        break;
    case IE_SIGNAL_MODELS_REFRESHED:
        SetPhoneCnfgRefreshed();
        break;
    case IE_SIGNAL_KEY_TONE:
        if (ShortIe(kSignal, ie, 1))
            return false;
        SetMediaDtmfTonePlayFlag(ie.data[0]);
        break;
    case IE_SIGNAL_WIFI:
        // An unknown Wi-Fi subtype is ignored without a log line, unlike in the other groups.
        switch (ie.sub) {
        case SUB_IE_SIGNAL_WIFI_SCAN: ProcWiFiScanReqest(); break;
        case SUB_IE_SIGNAL_WIFI_JOIN: {
            if (ShortIe(kSignal, ie, sizeof(WifiNwCnfg_t)))
                return false;
            WifiNwCnfg_t nw;
            memcpy(&nw, ie.data, sizeof nw);
            ProcWiFiJoinRequest(&nw);
            break;
        }
        case SUB_IE_SIGNAL_WIFI_DISCONNECT: ProcWiFiDisConnectRequest(); break;
        case SUB_IE_SIGNAL_WIFI_CONNECT: ProcWiFiConnectRequest(); break;
        case SUB_IE_SIGNAL_WIFI_CANCEL:
            if (ShortIe(kSignal, ie, 1))
                return false;
            ProcWiFiCancelRequest(ie.data[0]);
            break;
        }
        break;
    case IE_SIGNAL_MENU_ACCESS:
        if (ShortIe(kSignal, ie, 1))
            return false;
        // Only the value 1 makes a request; others are accepted and do nothing.
        if (ie.data[0] == 1)
            ProcMenuAccessRequest();
        break;
    case IE_SIGNAL_ALERT_TONE:
        PlayAlertTone();
        break;
    case IE_SIGNAL_HELD_CALL_SYNC: {
        // The list ends with 255 when it is shorter than the array: 3 ids put 255 at ids[3] and
        // leave zeros behind it. A full list of 20 has no end mark, so a reader must also stop at
        // 20.
        uint8_t ids[20];
        memset(ids, 0, sizeof ids);
        size_t n = ie.len < sizeof ids ? ie.len : sizeof ids;
        memcpy(ids, ie.data, n);
        if (n < sizeof ids)
            ids[n] = 255;
        PostCallEvent(CALL_EV_HELD_CALL_INFO, ids, sizeof ids);
        break;
    }
    case IE_SIGNAL_TYPE_PRESENCE_CNFG:
        if (ie.sub == SUB_IE_SIGNAL_PRESENCE_ADD || ie.sub == SUB_IE_SIGNAL_PRESENCE_REMOVE) {
            // The functions below get a bare pointer without a length, so the IE has to hold a
            // whole BuddyNumberList_t.
            if (ShortIe(kSignal, ie, sizeof(BuddyNumberList_t)))
                return false;
            if (ie.sub == SUB_IE_SIGNAL_PRESENCE_ADD)
                SendAddBuddyListInfo(ie.data);
            else
                SendRemoveBuddyListInfo(ie.data);
        } else if (ie.sub == SUB_IE_SIGNAL_PRESENCE_ALL) {
            SendAllBuddyListInfo();
        } else {
            DebugPrint(DBG_COMM_ERR, "Invalid ieSubtype[%d] in msg IE_SIGNAL_TYPE_PRESENCE_CNFG\n", ie.sub);
        }
        break;
    case IE_SIGNAL_DIAL_TONE:
        if (ShortIe(kSignal, ie, 1))
            return false;
        ProcDialToneSignal(ie.data[0]);
        break;
    case IE_SIGNAL_TYPE_BLF_CNFG:
        if (ie.sub == SUB_IE_SIGNAL_BLF_ADD || ie.sub == SUB_IE_SIGNAL_BLF_REMOVE) {
            if (ShortIe(kSignal, ie, sizeof(BlfSubInfo_t)))
                return false;
            // The list is used in place inside the received message, which is reused once it has
            // been handled. The length test above makes sure a full record is there.
            const BlfSubInfo_t *list = reinterpret_cast<const BlfSubInfo_t *>(ie.data);
            if (ie.sub == SUB_IE_SIGNAL_BLF_ADD)
                SendAddBlfListInfo(list);
            else
                SendRemoveBlfListInfo(list);
        } else {
            DebugPrint(DBG_COMM_ERR, "Invalid ieSubtype[%d] in msg IE_SIGNAL_TYPE_BLF_CNFG\n", ie.sub);
        }
        break;
    case IE_SIGNAL_TYPE_INACTIVE_TIMER:
        if (ie.sub == SUB_IE_SIGNAL_INACTIVITY_RELOAD)
            ReloadInActvityTimer();
        else
            DebugPrint(DBG_COMM_ERR, "Invalid ieSubtype[%d] in msg IE_SIGNAL_TYPE_INACTIVE_TIMER\n", ie.sub);
        break;
    case IE_SIGNAL_TYPE_RING_MUTE:
        if (ShortIe(kSignal, ie, 1))
            return false;
        ringMuteFlag = ie.data[0];
        DebugPrint(DBG_COMM_INFO, "IE_SIGNAL_TYPE_RING_MUTE[%d] in procssSignalMsg\n", ringMuteFlag);
        break;
    }
    return true;
}

// Only the first entry spells its two names differently; both spellings go into log lines.
const Processor configProc = { "processConfigMsg", "processConfigMsgs", HandleConfigIe };
const Processor dssKeyProc = { "processDssKeyMsg", "processDssKeyMsg", HandleDssKeyIe };
const Processor digitProc = { "processDigitKeyMsg", "processDigitKeyMsg", HandleDigitIe };
const Processor featureProc = { "processFeatureMsg", "processFeatureMsg", HandleFeatureIe };
const Processor signalProc = { "procssSignalMsg", "procssSignalMsg", HandleSignalIe };

/* ---- sending -------------------------------------------------------- */

uint16_t LocalItemLen(const LocalMsg_t &item)
{
    // Caps the length at the size of item.data, so a length set too high by a caller cannot make
    // the copy read past the item.
    return item.length > LOCAL_MSG_MAX_DATA ? LOCAL_MSG_MAX_DATA : item.length;
}

/* Writes one message with one IE and its spare byte; returns its size. */
size_t PutLocalItem(uint8_t *out, size_t room, const LocalMsg_t &item)
{
    // One byte of the room is held back for the spare byte written after the IE, which WalkMessage
    // skips on the way in.
    size_t n = UiMsgBuildOneIe(out, room - 1, (uint8_t)item.msgType, item.ie, item.subIe, item.data,
                               LocalItemLen(item));
    out[n] = 0;
    return n + 1;
}

}  // namespace

// Queues one payload with its message count in front and returns 1 on success. It does not wait:
// when the queue is full the message is logged and lost, so callers that care must look at the
// result.
extern "C" int SendMsgToUi(uint8_t count, const void *payload, int length)
{
    if (length < 0 || length > UI_PAYLOAD_MAX)
        return 0;
    UiQueueMsg_t m;
    memset(&m, 0, sizeof m);
    m.mtype = IPC_MSG_FROM_VOIP_TO_UI;
    m.text[0] = count;
    memcpy(m.text + 1, payload, (size_t)length);
    if (msgsnd(ipcMsgId, &m, (size_t)length + 1, IPC_NOWAIT) < 0) {
        // errno is saved first because DebugPrint and strerror may change it before NoteQueueError
        // looks at it.
        int err = errno;
        DebugPrint(DBG_COMM_ERR, "Failed to Send Msgtype IPC_MSG_FROM_VOIP_TO_UI , err = %s\n", strerror(err));
        NoteQueueError(err);
        return 0;
    }
    return 1;
}

// Packs items in order into as few queue messages as this order allows. With 1000 bytes of room
// and three items of 400, the first two go out together and the third alone. The results of the
// sends are not passed on.
extern "C" void PrepareAndSendLocalMsgToUI(LocalMsg_t *items, uint8_t count)
{
    uint8_t buf[UI_PAYLOAD_MAX];
    size_t p = 0;
    uint8_t c = 0;
    for (uint8_t i = 0; i < count; i++) {
        // Frame, data and spare byte; this has to match what PutLocalItem writes, or the room test
        // would be wrong.
        size_t need = UI_MSG_MIN_LEN + LocalItemLen(items[i]) + 1;
        /* Items that no longer fit go in the next queue message. */
        if (p + need > sizeof buf && c > 0) {
            SendMsgToUi(c, buf, (int)p);
            p = 0;
            c = 0;
        }
        p += PutLocalItem(buf + p, sizeof buf - p, items[i]);
        c++;
    }
    if (c > 0)
        SendMsgToUi(c, buf, (int)p);
}

// data may be null, in which case the item keeps its length but carries zeros. Data longer than
// LOCAL_MSG_MAX_DATA is cut.
extern "C" void SendLocalItemToUI(uint32_t msgType, uint8_t ie, uint8_t subIe, const void *data, uint16_t len)
{
    LocalMsg_t item;
    memset(&item, 0, sizeof item);
    item.msgType = msgType;
    item.ie = ie;
    item.subIe = subIe;
    item.length = len > LOCAL_MSG_MAX_DATA ? LOCAL_MSG_MAX_DATA : len;
    if (data && item.length)
        memcpy(item.data, data, item.length);
    PrepareAndSendLocalMsgToUI(&item, 1);
}

// Copies one run of bytes out of the record behind a leading kind byte. kind is the row number in
// the table, so the enum and the rows must keep the same order, and out needs room for 1 plus the
// length of that part. The result is the IE length.
extern "C" uint16_t PackSystemInfoPart(SystemInfoKind_e kind, const SystemInfoCnfg_t *rec, uint8_t *out)
{
    static const struct {
        size_t at;
        uint16_t len;
    } parts[] = {
        { offsetof(SystemInfoCnfg_t, productMacAddr), SYSINFO_NW_INFO_LEN },
        { offsetof(SystemInfoCnfg_t, firmwareVersion), SYSINFO_FIRMWARE_INFO_LEN },
        { offsetof(SystemInfoCnfg_t, sipId), SYSINFO_SIP_INFO_LEN },
        { offsetof(SystemInfoCnfg_t, activeServerAddr), SYSINFO_ACTIVE_ADDR_LEN },
        { offsetof(SystemInfoCnfg_t, activeServerType), SYSINFO_ACTIVE_TYPE_LEN },
    };
    out[0] = (uint8_t)kind;
    memcpy(out + 1, (const uint8_t *)rec + parts[kind].at, parts[kind].len);
    return (uint16_t)(1 + parts[kind].len);
}

// Messages of an unknown type are dropped silently. Digits and features end a ring test and a room
// monitor call once, before the frame is even checked; for DSS keys HandleDssKeyIe decides this
// per key.
extern "C" void DispatchUiMsg(const uint8_t *msg, size_t avail)
{
    if (!msg || avail == 0)
        return;
    switch (msg[UI_MSG_OFF_TYPE]) {
    case MSG_TYPE_CONFIG: WalkMessage(configProc, msg, avail); break;
    case MSG_TYPE_DSS_KEY: WalkMessage(dssKeyProc, msg, avail); break;
    case MSG_TYPE_DIGIT:
        StopRingTest(0);
        DisConnectRoomMointerCall();
        WalkMessage(digitProc, msg, avail);
        break;
    case MSG_TYPE_FEATURE:
        StopRingTest(0);
        DisConnectRoomMointerCall();
        WalkMessage(featureProc, msg, avail);
        break;
    case MSG_TYPE_SIGNAL: WalkMessage(signalProc, msg, avail); break;
    default: break;
    }
}

// Handles at most one valid message per call, so a busy GUI cannot keep the main loop from its
// timers; further messages wait for later passes.
extern "C" void ProcessMsgQueue(void)
{
    if (ipcMsgId < 0)
        return;
    UiQueueMsg_t m;
    memset(&m, 0, sizeof m);
    ssize_t n = msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, MSTR_SEND_MSG, IPC_NOWAIT);
    while (n < 0 && errno == E2BIG) {
        // Too long for any frame: take it off the queue so it cannot hold
        // up the messages behind it, drop it and read the next one.
        n = msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, MSTR_SEND_MSG, IPC_NOWAIT | MSG_NOERROR);
        if (n >= 0)
            DebugPrint(DBG_COMM_ERR, "GUI message longer than %d bytes dropped\n", (int)UI_MSG_MAX_TEXT);
        // The dropped message left its first bytes in m, so it is cleared before the next read.
        // That read sets errno afresh for the loop test.
        memset(&m, 0, sizeof m);
        n = msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, MSTR_SEND_MSG, IPC_NOWAIT);
    }
    if (n < 0) {
        int err = errno;
        // ENOMSG just means an empty queue, the usual case, and is not logged.
        if (err != ENOMSG) {
            DebugPrint(DBG_COMM_ERR, "Failed to Receive Msg, err = %s\n", strerror(err));
            NoteQueueError(err);
        }
        return;
    }
    // An empty text lacks even the count byte, and n - 1 below would have nothing to describe.
    if (n < 1)
        return;
    uint8_t count = m.text[0];
    for (uint8_t i = 0; i < count; i++)
        DispatchUiMsg(m.text + 1, (size_t)n - 1);
}
