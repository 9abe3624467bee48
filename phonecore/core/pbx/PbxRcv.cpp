/* Receiver of PBX command texts and upkeep of the call store. */
#include <string.h>

#include "common/IeCnfg.h"
#include "common/ListCnfg.h"
#include "common/StatusCnfg.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"
#include "config/PhoneCnfgStore.h"
#include "pbx/PbxCmd.h"

namespace {

// Entry i names command code i + 1, so the order must follow the numeric codes:
// CMD_TYPE_CALL_ID_MS, code 12, stands at index 11. PbxCmdName does the shift and checks the
// range.
const char *const cmdNames[78] = {
    "CMD_TYPE_LED_MS",
    "CMD_TYPE_RING_CAD_MS",
    "CMD_TYPE_CPTG_MS",
    "CMD_TYPE_ANSWER_MODE_MS",
    "CMD_TYPE_EDIT_MODE_MS",
    "CMD_TYPE_SPEECH_TIMER_MS",
    "CMD_TYPE_MESSAGE_INDEX_MS",
    "CMD_TYPE_MESSAGE_STR_MS",
    "CMD_TYPE_PLACE_HOLDER_TXT_MS",
    "CMD_TYPE_PLACE_HOLDER_TXT_STR_MS",
    "CMD_TYPE_SCROLLING_MS",
    "CMD_TYPE_CALL_ID_MS",
    "CMD_TYPE_CALL_STATE_MS",
    "CMD_TYPE_CALLING_PARTY_NUM_MS",
    "CMD_TYPE_CALLING_PARTY_NAME_MS",
    "CMD_TYPE_CALLED_PARTY_NUM_BOTH",
    "CMD_TYPE_CALLED_PARTY_NAME_BOTH",
    "CMD_TYPE_CONN_PARTY_NUM_MS",
    "CMD_TYPE_CONN_PARTY_NAME_MS",
    "CMD_TYPE_REDIRECT_PARTY_NUM_MS",
    "CMD_TYPE_REDIRECT_PARTY_NAME_MS",
    "CMD_TYPE_REDIRECT_REASON_MS",
    "CMD_TYPE_CALL_TYPE_MS",
    "CMD_TYPE_PRIORITY_MS",
    "CMD_TYPE_NUMBER_TYPE_BOTH",
    "CMD_TYPE_TRUNK_ID_BOTH",
    "CMD_TYPE_TAC_CODE_BOTH",
    "CMD_TYPE_CUG_CODE_BOTH",
    "CMD_TYPE_FEATURE_BOTH",
    "CMD_TYPE_FEATURE_ACCESS_SM",
    "CMD_TYPE_PROG_MSG_INDEX_MS",
    "CMD_TYPE_PROG_MSG_STR_MS",
    "CMD_TYPE_DIGIT_ACK_MS",
    "CMD_TYPE_COLUMN_SM",
    "CMD_TYPE_DIGIT_SM",
    "CMD_TYPE_KEY_SM",
    "CMD_TYPE_DELETE_DIGIT_MS",
    "CMD_TYPE_FILE_NAME_MS",
    "CMD_TYPE_FACILITY_INFO_MS",
    "CMD_TYPE_ACCOUNT_CODE_NAME_SM",
    "CMD_TYPE_ACCOUNT_CODE_NUM_SM",
    "CMD_TYPE_DATE_TIME_MS",
    "CMD_TYPE_RECONFIG_MS",
    "CMD_TYPE_ADD_PARTY_MS",
    "CMD_TYPE_REMOVE_PARTY_MS",
    "CMD_TYPE_USER_WORKING_STATUS_MS",
    "CMD_TYPE_UPDATE_DIGIT_MS",
    "CMD_TYPE_PORT_SM",
    "CMD_TYPE_DSS_CONNECT_MS",
    "CMD_TYPE_CALL_COST_MS",
    "CMD_TYPE_PARTY_ID_SM",
    "CMD_TYPE_NUMBER_INDEX_BOTH",
    "CMD_TYPE_HELD_CALL_STATUS_MS",
    "CMD_TYPE_REMOVE_HELD_CALL_MS",
    "CMD_TYPE_NUMBER_SM",
    "CMD_TYPE_CONFERENCE_NUMBER_SM",
    "CMD_TYPE_CONFERENCE_PASSWORD_SM",
    "CMD_TYPE_CLI_PRESENTION_MS",
    "CMD_TYPE_BUDDY_LIST_SM",
    "CMD_TYPE_ADD_BUDDY_LIST_SM",
    "CMD_TYPE_REMOVE_BUDDY_LIST_SM",
    "CMD_TYPE_PRESENCE_NOTIFY_MS",
    "CMD_TYPE_PRESENCE_CLOSE_MS",
    "CMD_TYPE_BUSY_STATE_INFO_MS",
    "CMD_TYPE_CALL_MODE_BOTH",
    "CMD_TYPE_BLF_LIST_SM",
    "CMD_TYPE_ADD_BLF_LIST_SM",
    "CMD_TYPE_REMOVE_BLF_LIST_SM",
    "CMD_TYPE_BLF_NOTIFY_MS",
    "CMD_TYPE_BLF_CLOSE_MS",
    "CMD_TYPE_CHANNEL_NUM_SM",
    "CMD_TYPE_REFERENCE_ID_SM",
    "CMD_TYPE_HANDOVER_REQUEST_ACK_MS",
    "CMD_TYPE_HANDOVER_CALL_STATUS_MS",
    "CMD_TYPE_HANDOVER_CELLULAR_NUM_SM",
    "CMD_TYPE_PRESENCE_OPEN_MS",
    "CMD_TYPE_BLF_OPEN_MS",
    "CMD_TYPE_ONE_TOUCH_TRANSFER_REQUEST_ACK_MS",
};

// Indexed by message type minus 100.
const char *const msgTypeNames[9] = {
    "MS_MSG_TYPE_CALL", "MS_MSG_TYPE_FEATURE", "MS_MSG_TYPE_DIGIT", "MS_MSG_TYPE_DSS_KEY", "MS_MSG_TYPE_ACK",
    "MS_MSG_TYPE_SYSTEM_INFO", "MS_MSG_TYPE_NOTIFICATION", "MS_MSG_TYPE_LED_INDICATION",
    "MS_MSG_TYPE_CONFIG_UPDATE",
};

enum { DBG_ERR = 1, DBG_INFO = 256 };
// Marks that no call header has been seen in this text; it must stay outside the valid indexes of
// callMsgInfo.
enum { NO_CALL = 0xff };
enum { CALL_FSM_ERROR = 5, LF = '\n' };

/* Commands taken under each message type. */
bool TakenUnder(uint32_t msgType, uint32_t code)
{
    // The sets hold plain command codes, which are positions in cmdNames plus one. Code 12, the
    // call ID, is left out of the call set because Header reads it together with the call header.
    // A code added to a set also needs its own case in the handler: the defaults of DigitCmd and
    // SysInfoCmd would otherwise treat it as a different command.
    static const uint8_t call[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                   23, 24, 25, 26, 27, 28, 29, 31, 32, 39, 44, 45, 52, 58, 64};
    static const uint8_t digit[] = {33, 37, 47};
    static const uint8_t sysInfo[] = {14, 16, 18, 20, 42, 43, 46, 50, 54, 62, 63, 69, 70, 76, 77, 78};
    static const uint8_t notif[] = {7, 8};
    static const uint8_t led[] = {1};
    static const uint8_t file[] = {38};
    const uint8_t *set = nullptr;
    size_t n = 0;
    switch (msgType) {
    case MS_MSG_TYPE_CALL: set = call; n = sizeof call; break;
    case MS_MSG_TYPE_DIGIT: set = digit; n = sizeof digit; break;
    case MS_MSG_TYPE_SYSTEM_INFO: set = sysInfo; n = sizeof sysInfo; break;
    case MS_MSG_TYPE_NOTIFICATION: set = notif; n = sizeof notif; break;
    case MS_MSG_TYPE_LED_INDICATION: set = led; n = sizeof led; break;
    case MS_MSG_TYPE_CONFIG_UPDATE: set = file; n = sizeof file; break;
    // Types without a set accept no command, so Command skips whatever follows such a header.
    default: return false;
    }
    for (size_t i = 0; i < n; i++)
        if (set[i] == code)
            return true;
    return false;
}

// Only separates two log messages in Command: a code that no message type accepts, and a known
// code that came under the wrong type.
bool TakenAtAll(uint32_t code)
{
    static const uint32_t types[] = {MS_MSG_TYPE_CALL, MS_MSG_TYPE_DIGIT, MS_MSG_TYPE_SYSTEM_INFO,
                                     MS_MSG_TYPE_NOTIFICATION, MS_MSG_TYPE_LED_INDICATION,
                                     MS_MSG_TYPE_CONFIG_UPDATE};
    for (uint32_t t : types)
        if (TakenUnder(t, code))
            return true;
    return false;
}

void SendUi(uint32_t msgType, uint8_t ie, uint8_t subIe, const void *data, uint16_t len)
{
    if (pbxHooks.sendToUi)
        pbxHooks.sendToUi(msgType, ie, subIe, data, len);
}

// Cuts src to size - 1 characters and terminates it. Bytes after the terminator keep their old
// content, so callers that need a clean field clear it first.
void StoreText(char *dst, size_t size, const char *src)
{
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Stores an index as two binary bytes, low byte first, in a field that can also hold a text: 300
// (0x12C) becomes 2C 01. The bytes do not show which form is present; readers must go by the
// presence bit that CallCmd sets.
void StoreIndex(char *dst, uint16_t index)
{
    memset(dst, 0, CALL_TEXT_LEN);
    dst[0] = (char)(index & 0xff);
    dst[1] = (char)(index >> 8);
}

/* Call-cost entry, kept between texts until both halves arrived. */
CallCostCnfg_t callCost;

void ReportCallCostToUi(void)
{
    // Number and cost arrive as separate commands, in either order and possibly in different
    // texts. Whichever comes second triggers the send, and the entry is then cleared so that the
    // next pair does not mix with this one.
    if (callCost.number[0] && callCost.cost[0]) {
        SendUi(MSG_TYPE_CONFIG, IE_CNFG_CALL_COST, 10, &callCost, sizeof callCost);
        memset(&callCost, 0, sizeof callCost);
    }
}

/* Tagged field reader: finds "<" then ">" from pos; stores at most max
 * characters; moves pos by the stored length plus 2. */
bool ReadTaggedField(const char *text, size_t len, size_t *pos, char *out, size_t max)
{
    // Emptied before any check, so a failed read leaves an empty string and not the previous
    // value. out needs room for max + 1 characters.
    out[0] = '\0';
    if (*pos >= len)
        return false;
    const char *open = (const char *)memchr(text + *pos, '<', len - *pos);
    if (!open)
        return false;
    const char *close = (const char *)memchr(open + 1, '>', text + len - (open + 1));
    if (!close)
        return false;
    // With "<101><1>" and pos 0 the first call yields "101" and moves pos to 5; the second yields
    // "1" and moves it to 8. An empty "<>" is a successful read of an empty field.
    size_t n = (size_t)(close - open - 1);
    if (n > max)
        n = max;
    memcpy(out, open + 1, n);
    out[n] = '\0';
    *pos += n + 2;
    return true;
}

// An empty string gives 0. Characters are not checked for being digits, so an odd character simply
// becomes some other number, left to the caller's mapping to sort out.
uint32_t DigitsValue(const char *s)
{
    uint32_t v = 0;
    for (; *s; s++)
        v = v * 10 + (uint32_t)(uint8_t)(*s - '0');
    return v;
}

// State of one command text while it is parsed. Header selects the message type and the record to
// fill, then Command sends each following command to the handler for that type. Handlers return 1
// to go on, with pos expected on the line's LF, and 0 to abandon the rest of the text. Either way,
// what was stored before stays stored.
struct Parser {
    const char *t;
    size_t len;
    // Never passes len; the helpers subtract it from len as unsigned values and rely on that.
    size_t pos = 0;
    uint32_t msgType = MS_MSG_TYPE_NONE;
    // Set by a call header and kept when another header follows, so party numbers in a later
    // system-information message of the same text still reach this call.
    uint8_t call = NO_CALL;
    uint8_t digit = 0;
    uint8_t notif = 0;
    uint32_t cmd = CMD_TYPE_MAX;
    // True while connected-party numbers and names belong to the member most recently added, not
    // to the call itself.
    bool addCtx = false;
    unsigned addCnt = 0;
    unsigned remCnt = 0;
    // Holds the argument of the latest Text call; the next one overwrites it.
    char text[PBX_TEXT_MAX + 1];

    const char *CmdName() const { return PbxCmdName(cmd); }
    const char *TypeName() const { return PbxMsgTypeName(msgType); }

    /* n characters as a decimal number; false when the text ends first. */
    bool Num(unsigned n, uint32_t *v)
    {
        // On a short text pos jumps to the end, so nothing can be read from a half-consumed
        // argument.
        if (len - pos < n) {
            PbxLog(DBG_ERR, "Invalid Length in Cmd\n");
            pos = len;
            return false;
        }
        uint32_t r = 0;
        // Leading zeros are normal: "012" gives 12. Characters are not tested for being digits; an
        // LF, for instance, counts as 218, so a field cut short as "5" plus LF reads as 268.
        // Handlers depend on their own range checks to catch this.
        for (unsigned i = 0; i < n; i++)
            r = r * 10 + (uint32_t)(uint8_t)(t[pos + i] - '0');
        pos += n;
        *v = r;
        return true;
    }

    /* Characters up to the LF into text; pos stays on the LF. */
    bool Text()
    {
        const char *lf = (const char *)memchr(t + pos, LF, len - pos);
        // The argument must end in an LF and be shorter than PBX_TEXT_MAX, which leaves room for
        // the terminator in text. On failure text is emptied so that no older argument is used by
        // mistake.
        if (!lf || (size_t)(lf - (t + pos)) >= PBX_TEXT_MAX) {
            PbxLog(DBG_ERR, "Invalid Length in Cmd\n");
            text[0] = '\0';
            pos = len;
            return false;
        }
        size_t n = (size_t)(lf - (t + pos));
        memcpy(text, t + pos, n);
        text[n] = '\0';
        pos += n;
        return true;
    }

    // Steps over an argument that is not wanted, leaving pos on the LF as a handler would. Without
    // an LF pos goes to the end, and the separator check in ProcRcvdCmdMsg then ends the text.
    void Skip()
    {
        const char *lf = (const char *)memchr(t + pos, LF, len - pos);
        if (!lf) {
            PbxLog(DBG_ERR, "Invalid Length in Cmd\n");
            pos = len;
        } else {
            pos = (size_t)(lf - t);
        }
    }

    // Returns 0 so that a handler can log and abandon the text in one statement. Handlers that
    // want to go on after a bad value ignore the result.
    int Invalid(uint32_t v)
    {
        PbxLog(DBG_ERR, "Invalid data [%d] rcved in Cmd type [%s]\n", (int)v, CmdName());
        return 0;
    }

    int Header(uint32_t v, unsigned char *mask);
    int Command();
    int CallCmd(CallMsgInfo_t &e);
    int DigitCmd(DigitMsgInfo_t &d);
    int NotifCmd(NotificationMsgInfo_t &n);
    int SysInfoCmd();
    int LedCmd();
    int FileCmd();
    int FacilityBar(CallMsgInfo_t &e);
    int DateTime();
    int HeldCalls();
    void Presence();
    void Blf();
};

// Sets the message type and claims the record that the following commands fill. System
// information, LED and file messages need no record and just return 1. mask may be null; otherwise
// bits are added to it and never cleared, so the caller must start it at a known value.
int Parser::Header(uint32_t v, unsigned char *mask)
{
    if (v <= 108) {
        PbxLog(DBG_INFO, "Msg Type [%s] rcved frm Server\n", PbxMsgTypeName(v));
    }
    msgType = v;
    switch (v) {
    case MS_MSG_TYPE_CALL: {
        uint32_t code = 0, id = 0;
        // A call header takes in the next command too, which must be the call ID. In "100", LF,
        // "01207", LF, the LF after 100 is skipped here, 012 is the call ID code and 07 the ID;
        // pos ends on the second LF, where the main loop expects it.
        if (pos < len)
            pos++; /* the header's LF */
        if (!Num(3, &code) || code != CMD_TYPE_CALL_ID_MS || !Num(2, &id)) {
            PbxLog(DBG_ERR, "Failed to Get Call Id from Msg Type rcved [%s]\n", TypeName());
            return 0;
        }
        uint8_t idx = NO_CALL;
        // Calls in use sit at the front without gaps, so the first free slot proves that the ID is
        // not stored yet and can be taken for it. The slot's other fields are not touched here;
        // they hold the defaults left by ResetCallMsgInfo when the slot was freed.
        for (uint8_t i = 0; i < MAX_CALL_MSG; i++) {
            if (!callMsgInfo[i].inUse) {
                callMsgInfo[i].inUse = 1;
                callMsgInfo[i].callId = (uint8_t)id;
                idx = i;
                break;
            }
            if (callMsgInfo[i].callId == id) {
                idx = i;
                break;
            }
        }
        // All slots belong to other calls. The rest of the text is dropped, since its commands
        // would have no record to go to.
        if (idx == NO_CALL) {
            PbxLog(DBG_ERR, "Failed to get Free Call Index for Call Id [%d]\n", (int)id);
            return 0;
        }
        // The presence bits tell which fields this message brought, so they start anew with each
        // call header. Values from earlier messages remain in the record but are no longer marked
        // as updated.
        callMsgInfo[idx].presenceB = 0;
        callMsgInfo[idx].presenceA = CALL_A_NAMED;
        call = idx;
        // Members of a new message are written from the start of the lists again.
        addCnt = remCnt = 0;
        addCtx = false;
        PbxLog(DBG_INFO, "Assign Call Index [%d] to Call Id [%d] frm Msg Type rcved [%s]\n", idx, (int)id,
               TypeName());
        if (mask)
            *mask |= STORE_CALL;
        return 1;
    }
    case MS_MSG_TYPE_DIGIT:
        // Each digit header takes a fresh slot, even within one text. The parser does not clear
        // inUse here, so whoever consumes the record has to, or later headers run out of slots.
        // Notifications work the same way.
        for (uint8_t i = 0; i < MAX_DIGIT_MSG; i++) {
            if (!digitMsgInfo[i].inUse) {
                digitMsgInfo[i].inUse = 1;
                digit = i;
                PbxLog(DBG_INFO, "Assign digitMsg Index [%d]\n", i);
                if (mask)
                    *mask |= STORE_DIGIT;
                return 1;
            }
        }
        PbxLog(DBG_ERR, "Failed to get Free digit Msg Index [%s]\n", TypeName());
        return 0;
    case MS_MSG_TYPE_NOTIFICATION:
        for (uint8_t i = 0; i < MAX_NOTIFICATION_MSG; i++) {
            if (!notifciationMsgInfo[i].inUse) {
                notifciationMsgInfo[i].inUse = 1;
                notif = i;
                PbxLog(DBG_INFO, "Assign Notificion Index [%d]\n", i);
                if (mask)
                    *mask |= STORE_NOTIFICATION;
                return 1;
            }
        }
        PbxLog(DBG_ERR, "Failed to get Free Notificion Msg Index [%s]\n", TypeName());
        return 0;
    case MS_MSG_TYPE_NONE:
        PbxLog(DBG_ERR, "Invalid Msg Type rcved [%d] frm Server\n", (int)v);
        return 1;
    default:
        return 1;
    }
}

// Reads three-digit feature IDs up to the LF and keeps the list closed with FEATURE_NONE_ID unless
// it is full. "080081" stores 80, 81 and the end mark, and calls setMuteMode with 0 and then 1
// along the way.
int Parser::FacilityBar(CallMsgInfo_t &e)
{
    unsigned i = 0;
    while (pos < len && t[pos] != LF) {
        if (i == MAX_FACILITY) {
            PbxLog(DBG_ERR, "Invalid data length[%d] rcved in Cmd type %s\n", MAX_FACILITY, CmdName());
            // pos is left short of the LF, so the IDs stored so far are kept but the separator
            // check ends the text after this command.
            break;
        }
        uint32_t id;
        // The end mark is written before the read, so the list is properly closed even if the ID
        // turns out to be cut short.
        e.facility[i] = FEATURE_NONE_ID;
        if (!Num(3, &id))
            return 0;
        e.facility[i++] = id;
        if (id == 80 && pbxHooks.setMuteMode)
            pbxHooks.setMuteMode(0);
        else if (id == 81 && pbxHooks.setMuteMode)
            pbxHooks.setMuteMode(1);
    }
    if (i < MAX_FACILITY)
        e.facility[i] = FEATURE_NONE_ID;
    e.presenceA |= CALL_A_FACILITY_BAR;
    return 1;
}

/* Party number and name commands. */
struct PartyField {
    uint8_t code;
    // CallCmd writes up to CALL_PARTY_LEN bytes at this offset, so a field listed in the table
    // must be a char array of at least that length.
    size_t off;
    uint32_t bit;
};
const PartyField partyFields[] = {
    {CMD_TYPE_CALLING_PARTY_NUM_MS, offsetof(CallMsgInfo_t, callingNumber), CALL_A_CALLING_NUM},
    {CMD_TYPE_CALLING_PARTY_NAME_MS, offsetof(CallMsgInfo_t, callingName), CALL_A_CALLING_NAME},
    {CMD_TYPE_CALLED_PARTY_NUM_BOTH, offsetof(CallMsgInfo_t, calledNumber), CALL_A_CALLED_NUM},
    {CMD_TYPE_CALLED_PARTY_NAME_BOTH, offsetof(CallMsgInfo_t, calledName), CALL_A_CALLED_NAME},
    {CMD_TYPE_CONN_PARTY_NUM_MS, offsetof(CallMsgInfo_t, connectedNumber), CALL_A_CONNECTED_NUM},
    {CMD_TYPE_CONN_PARTY_NAME_MS, offsetof(CallMsgInfo_t, connectedName), CALL_A_CONNECTED_NAME},
    {CMD_TYPE_REDIRECT_PARTY_NUM_MS, offsetof(CallMsgInfo_t, redirectNumber), CALL_A_REDIRECT_NUM},
    {CMD_TYPE_REDIRECT_PARTY_NAME_MS, offsetof(CallMsgInfo_t, redirectName), CALL_A_REDIRECT_NAME},
};

/* Fields that hold a text index or the text itself. */
struct IndexTextField {
    uint8_t indexCode;
    uint8_t textCode;
    size_t off;
    uint32_t indexBit;
    uint32_t textBit;
};
// Each pair of commands shares one field of CALL_TEXT_LEN bytes. The two bits must differ, since
// they alone tell a reader whether the field holds a binary index or a text.
const IndexTextField indexTextFields[] = {
    {CMD_TYPE_MESSAGE_INDEX_MS, CMD_TYPE_MESSAGE_STR_MS, offsetof(CallMsgInfo_t, message), CALL_A_MESSAGE_INDEX,
     CALL_A_MESSAGE_TEXT},
    {CMD_TYPE_PROG_MSG_INDEX_MS, CMD_TYPE_PROG_MSG_STR_MS, offsetof(CallMsgInfo_t, progressText),
     CALL_A_PROGRESS_INDEX, CALL_A_PROGRESS_TEXT},
    {CMD_TYPE_PLACE_HOLDER_TXT_MS, CMD_TYPE_PLACE_HOLDER_TXT_STR_MS, offsetof(CallMsgInfo_t, placeHolder),
     CALL_A_PLACEHOLDER_INDEX, CALL_A_PLACEHOLDER_TEXT},
};

// Stores one command in the call record and sets its presence bit. The two tables are searched
// first; what they do not list goes to the switch. Most out-of-range values return through Invalid
// and so end the whole text, not just this command. SysInfoCmd also calls this for three party
// numbers.
int Parser::CallCmd(CallMsgInfo_t &e)
{
    uint32_t v = 0, w = 0;
    for (const PartyField &f : partyFields) {
        if (f.code != cmd)
            continue;
        if (!Text())
            return 0;
        PbxLog(DBG_INFO, "Cmd data [%s] rcved in Cmd Type [%s]\n", text, CmdName());
        // After an add-party command, connected-party data describes the newest member. With 044
        // and ID 03 followed by 018 and a number, the number goes to addMember[0] and
        // connectedNumber stays unchanged.
        if (addCtx && addCnt > 0 && (cmd == CMD_TYPE_CONN_PARTY_NUM_MS || cmd == CMD_TYPE_CONN_PARTY_NAME_MS)) {
            CallMember_t &m = e.addMember[addCnt - 1];
            if (cmd == CMD_TYPE_CONN_PARTY_NUM_MS)
                StoreText(m.number, sizeof m.number, text);
            else
                StoreText(m.name, sizeof m.name, text);
            e.presenceA |= CALL_A_MEMBERS_ADD;
        } else {
            StoreText((char *)&e + f.off, CALL_PARTY_LEN, text);
            e.presenceA |= f.bit;
        }
        return 1;
    }
    for (const IndexTextField &f : indexTextFields) {
        char *dst = (char *)&e + f.off;
        if (f.indexCode == cmd) {
            if (!Num(3, &v)) return 0;
            StoreIndex(dst, (uint16_t)v);
            e.presenceA |= f.indexBit;
            return 1;
        }
        if (f.textCode == cmd) {
            if (!Text()) return 0;
            // The field may still hold an index or a longer text from before; StoreText alone
            // would leave those bytes behind the terminator.
            memset(dst, 0, CALL_TEXT_LEN);
            StoreText(dst, CALL_TEXT_LEN, text);
            e.presenceA |= f.textBit;
            return 1;
        }
    }
    switch (cmd) {
    case CMD_TYPE_RING_CAD_MS:
        if (!Num(2, &v)) return 0;
        if (v > 16) return Invalid(v);
        // Unlike most fields, the cadence gets no presence bit; readers see the value but not
        // whether this message brought it.
        e.ringCadence = v;
        return 1;
    case CMD_TYPE_CPTG_MS:
        if (!Num(1, &v)) return 0;
        if (v > 10) return Invalid(v);
        // The tone is acted on at once through the hooks and is not kept in the call record.
        if (pbxHooks.setCallFsmProgressTone)
            pbxHooks.setCallFsmProgressTone((uint8_t)v);
        // Values 0 and 6 both mean no tone, so they stop a running one. The others, up to 10, are
        // passed on as the tone to start.
        if (v == 0 || v == 6) {
            if (pbxHooks.stopTone)
                pbxHooks.stopTone();
        } else if (pbxHooks.startTone) {
            pbxHooks.startTone((uint8_t)v);
        }
        return 1;
    case CMD_TYPE_ANSWER_MODE_MS:
        if (!Num(1, &v)) return 0;
        if (v > 3) return Invalid(v);
        e.answerMode = v;
        e.presenceA |= CALL_A_ANSWER_MODE;
        // The mode is already stored and marked at this point. When the call state machine is in
        // its error state, only the commands after it are given up; mode 0 does not trigger this.
        if (v != 0 && pbxHooks.getCallFsmState && pbxHooks.getCallFsmState() == CALL_FSM_ERROR)
            return 0;
        return 1;
    case CMD_TYPE_EDIT_MODE_MS:
        if (!Num(1, &v)) return 0;
        if (v > 7) return Invalid(v);
        e.editMode = v;
        e.presenceA |= CALL_A_EDIT_MODE;
        return 1;
    case CMD_TYPE_SPEECH_TIMER_MS:
        if (!Num(1, &v) || !Num(5, &w)) return 0;
        // Five digits can reach 99999, more than the 16-bit timer holds. An excessive value
        // switches the timer off instead of storing a wrapped number, and the text ends.
        if (w > 65532) {
            PbxLog(DBG_ERR, "Invalid Cmd data %d\n", (int)w);
            e.speechTimerEnable = 0;
            e.speechTimer = 0;
            return 0;
        }
        e.speechTimerEnable = (uint8_t)v;
        e.speechTimer = (uint16_t)w;
        e.presenceA |= CALL_A_SPEECH_TIMER;
        PbxLog(DBG_INFO, "Cmd data Enbl-%d Tmr-%d\n", (int)v, (int)w);
        return 1;
    case CMD_TYPE_SCROLLING_MS:
        if (!Num(1, &v)) return 0;
        e.scrolling = (uint8_t)v;
        e.presenceA |= CALL_A_SCROLLING;
        return 1;
    case CMD_TYPE_CALL_STATE_MS:
        if (!Num(2, &v)) return 0;
        // Accepted states are 0-22. ResetCallMsgInfo uses 23 for a call without a known state, so
        // raising this limit means moving that default as well.
        if (v > 22) return Invalid(v);
        e.callState = v;
        e.presenceA |= CALL_A_STATE;
        // States 21 and 22 start tone 10 immediately, without waiting for ProcessCallMsg.
        if ((v == 21 || v == 22) && pbxHooks.startTone)
            pbxHooks.startTone(10);
        return 1;
    case CMD_TYPE_REDIRECT_REASON_MS:
        if (!Num(1, &v)) return 0;
        e.redirectReason = v;
        e.presenceA |= CALL_A_REDIRECT_REASON;
        return 1;
    case CMD_TYPE_CALL_TYPE_MS:
        if (!Num(2, &v)) return 0;
        // Types 0-25 are accepted; 26 is the value ResetCallMsgInfo uses for not set.
        if (v >= 26) return Invalid(v);
        e.callType = v;
        e.presenceA |= CALL_A_TYPE;
        return 1;
    case CMD_TYPE_PRIORITY_MS:
        if (!Num(2, &v)) return 0;
        e.priority = (uint8_t)v;
        e.presenceA |= CALL_A_PRIORITY;
        return 1;
    case CMD_TYPE_NUMBER_TYPE_BOTH:
        if (!Num(1, &v)) return 0;
        if (v > 3) return Invalid(v);
        e.numberType = v;
        e.presenceA |= CALL_A_NUMBER_TYPE;
        return 1;
    case CMD_TYPE_TRUNK_ID_BOTH:
        if (!Num(2, &v) || !Num(3, &w)) return 0;
        PbxLog(DBG_INFO, "Cmd data Port [%d] & portRange [%d] rcved in Cmd Type %s\n", (int)v, (int)w, CmdName());
        // The port has a separate field for server type 9. ResetCallMsgInfo makes the same choice,
        // so both places must change together.
        if (phoneCnfg.serverType == 9)
            e.trunkPortType9 = v;
        else
            e.trunkPort = v;
        e.trunkPortRange = (uint16_t)w;
        e.presenceA |= CALL_A_TRUNK;
        return 1;
    case CMD_TYPE_TAC_CODE_BOTH:
        if (!Text()) return 0;
        StoreText(e.trunkAccessCode, sizeof e.trunkAccessCode, text);
        e.presenceA |= CALL_A_TRUNK_ACCESS;
        return 1;
    case CMD_TYPE_CUG_CODE_BOTH:
        if (!Text()) return 0;
        StoreText(e.cugCode, sizeof e.cugCode, text);
        e.presenceA |= CALL_A_CUG;
        return 1;
    case CMD_TYPE_FEATURE_BOTH:
        return FacilityBar(e);
    case CMD_TYPE_FACILITY_INFO_MS:
        if (!Num(1, &v)) return 0;
        if (v > 3) {
            Invalid(v);
            // An unknown kind does not end the text here. Its status digit is still read, so pos
            // reaches the LF and the next command can be parsed.
            return Num(1, &w) ? 1 : 0;
        }
        if (!Num(1, &w)) return 0;
        e.facilityKind = v;
        e.facilityStatus = (uint8_t)w;
        e.presenceA |= CALL_A_FACILITY_INFO;
        PbxLog(DBG_INFO, "Cmd FeatureInfo -%d, status - %d \n", (int)v, (int)w);
        return 1;
    case CMD_TYPE_ADD_PARTY_MS:
        if (!Num(2, &v)) return 0;
        // The ID has been read already, so a member beyond the limit is only logged and the text
        // goes on.
        if (addCnt >= MAX_MEMBERS) {
            PbxLog(DBG_ERR, "Cmd type %s reach max limit [%d], Msg Type[%s]\n", CmdName(), MAX_MEMBERS, TypeName());
            return 1;
        }
        e.addMember[addCnt].id = (uint8_t)v;
        // Keeps an end mark behind the newest member, so a list shorter than the previous one is
        // not followed by old IDs. A full list has no end mark, and readers must also stop at
        // MAX_MEMBERS.
        if (addCnt + 1 < MAX_MEMBERS)
            e.addMember[addCnt + 1].id = MEMBER_NONE;
        addCnt++;
        addCtx = true;
        e.presenceA |= CALL_A_MEMBERS_ADD;
        PbxLog(DBG_INFO, "addMultiPartyConfId [%d]\n", (int)v);
        return 1;
    case CMD_TYPE_REMOVE_PARTY_MS:
        if (!Num(2, &v)) return 0;
        if (remCnt >= MAX_MEMBERS) {
            PbxLog(DBG_ERR, "Cmd type %s reach max limit [%d], Msg Type[%s]\n", CmdName(), MAX_MEMBERS, TypeName());
            return 1;
        }
        e.removeMember[remCnt] = (uint8_t)v;
        if (remCnt + 1 < MAX_MEMBERS)
            e.removeMember[remCnt + 1] = MEMBER_NONE;
        remCnt++;
        e.presenceA |= CALL_A_MEMBERS_REMOVE;
        PbxLog(DBG_INFO, "removeMultiPartyConfId [%d]\n", (int)v);
        return 1;
    case CMD_TYPE_NUMBER_INDEX_BOTH:
        // The width depends on a setting: index 12 comes as "0012" with four-digit indexes and as
        // "012" otherwise. A wrong width would leave pos off the LF and end the text.
        if (!Num(PbxFourDigitIndex() ? 4 : 3, &v)) return 0;
        e.numberIndex = (uint16_t)v;
        e.presenceB |= CALL_B_NUMBER_INDEX;
        return 1;
    case CMD_TYPE_CLI_PRESENTION_MS:
        if (!Num(1, &v)) return 0;
        e.clip = v;
        e.presenceB |= CALL_B_CLIP;
        return 1;
    case CMD_TYPE_BUSY_STATE_INFO_MS:
        // One digit is followed directly by the text: "2Line busy" gives state 2 and the text
        // "Line busy".
        if (!Num(1, &v) || !Text()) return 0;
        e.busyState = v;
        StoreText(e.busyText, sizeof e.busyText, text);
        e.presenceB |= CALL_B_BUSY;
        return 1;
    default:
        Skip();
        return 1;
    }
}

// Fills the slot claimed by the last digit header. The update flags add up, so one message may
// carry several of these commands and the reader still sees each of them.
int Parser::DigitCmd(DigitMsgInfo_t &d)
{
    uint32_t v = 0;
    switch (cmd) {
    case CMD_TYPE_DIGIT_ACK_MS:
        PbxLog(DBG_INFO, "Digit ACK rcved [%d]\n", 1);
        d.acknowledged = 1;
        d.updateFlags |= DIGIT_UPD_ACK;
        return 1;
    case CMD_TYPE_DELETE_DIGIT_MS:
        if (!Num(2, &v)) return 0;
        d.deletePos = (uint16_t)v;
        d.updateFlags |= DIGIT_UPD_DELETE;
        return 1;
    default: /* CMD_TYPE_UPDATE_DIGIT_MS */
        // Three column digits are followed by the digits themselves: "005123" gives column 5 and
        // "123".
        if (!Num(3, &v) || !Text()) return 0;
        d.column = (uint8_t)v;
        StoreText(d.digits, sizeof d.digits, text);
        d.updateFlags |= DIGIT_UPD_COLUMN | DIGIT_UPD_DIGITS;
        return 1;
    }
}

int Parser::NotifCmd(NotificationMsgInfo_t &n)
{
    uint32_t v = 0;
    // Index and text go to separate fields and no flag records which one came, unlike in the call
    // record.
    if (cmd == CMD_TYPE_MESSAGE_INDEX_MS) {
        if (!Num(3, &v)) return 0;
        n.msgIndex = (uint16_t)v;
        return 1;
    }
    if (!Text()) return 0;
    StoreText(n.msgText, sizeof n.msgText, text);
    return 1;
}

// Reads second, minute, hour, day and month as two digits each and the year as four, and sends
// them to the GUI as one record. Nothing is sent unless each part passes its check.
int Parser::DateTime()
{
    // The limits are exclusive: seconds run 0-59, days up to 31, and months 0-11, so a month value
    // of 12 is refused.
    static const struct { uint32_t limit; const char *log; } parts[] = {
        {60, "Invalid DATE_TIME_CMD_MS sec %d\n"},  {60, "Invalid DATE_TIME_CMD_MS min %d\n"},
        {24, "Invalid DATE_TIME_CMD_MS hour %d\n"}, {32, "Invalid DATE_TIME_CMD_MS date %d\n"},
        {12, "Invalid DATE_TIME_CMD_MS month %d\n"},
    };
    uint32_t v[6];
    for (int i = 0; i < 5; i++) {
        if (!Num(2, &v[i])) return 0;
        if (v[i] >= parts[i].limit) {
            PbxLog(DBG_ERR, parts[i].log, (int)v[i]);
            return 1; /* the digits left make the LF check fail */
        }
    }
    if (!Num(4, &v[5])) return 0;
    PbxLog(DBG_INFO, "Test: sec-%d, min-%d, hour-%d, date-%d, month-%d, year-%d \n", (int)v[0], (int)v[1],
           (int)v[2], (int)v[3], (int)v[4], (int)v[5]);
    // The record has seconds, minutes and hours in its first three bytes and 32-bit day, month and
    // year at offsets 8, 12 and 16. The bytes in between stay zero.
    uint8_t data[20] = {0};
    data[0] = (uint8_t)v[0];
    data[1] = (uint8_t)v[1];
    data[2] = (uint8_t)v[2];
    UiMsgPutU32(data + 8, v[3]);
    UiMsgPutU32(data + 12, v[4]);
    UiMsgPutU32(data + 16, v[5]);
    SendUi(MSG_TYPE_SIGNAL, IE_SIGNAL_DATE_TIME, 255, data, sizeof data);
    return 1;
}

int Parser::HeldCalls()
{
    uint8_t data[MAX_CALL_MSG];
    // Unused places carry 0xff. "0307" is sent as 3, 7 and then 0xff, and an empty list as 0xff
    // throughout.
    memset(data, 0xff, sizeof data);
    unsigned n = 0;
    // IDs beyond MAX_CALL_MSG are left unread. The record is still sent, but the separator check
    // then finds no LF and ends the text.
    while (pos < len && t[pos] != LF && n < MAX_CALL_MSG) {
        uint32_t id;
        if (!Num(2, &id)) return 0;
        data[n++] = (uint8_t)id;
    }
    SendUi(MSG_TYPE_SIGNAL, IE_SIGNAL_HELD_CALL_SYNC, 255, data, sizeof data);
    return 1;
}

// Takes the text apart into groups of five tagged fields: number, basic status, tuple note,
// activity, person note. Each complete group goes to the GUI at once, so a bad group stops the
// loop but does not take back the earlier ones. In "<101><1><><2><>" both notes are empty, which
// is allowed; number and basic status must not be.
void Parser::Presence()
{
    size_t tl = strlen(text), p = 0;
    // field must be at least as large as rec.number, since the read below is limited by the size
    // of rec.number and not by this array.
    char field[8], status[2], activity[3];
    while (p < tl) {
        PresenceMasterStatus_t rec;
        memset(&rec, 0, sizeof rec);
        const char *why = nullptr;
        // The comma operators store the field just read before the next one is read. The order of
        // the branches is therefore the order of the fields in the text and cannot be changed
        // freely.
        if (!ReadTaggedField(text, tl, &p, field, sizeof rec.number - 1) || !field[0])
            why = "Msg Contain Invalid data for presence Number\n";
        else if (StoreText(rec.number, sizeof rec.number, field),
                 !ReadTaggedField(text, tl, &p, status, 1) || !status[0])
            why = "Msg Contain Invalid data for tuple basic status\n";
        else if (rec.basicStatus = DigitsValue(status),
                 !ReadTaggedField(text, tl, &p, rec.tupleNote, 101))
            why = "Msg Contain Invalid data for tuple note\n";
        else if (!ReadTaggedField(text, tl, &p, activity, 2))
            why = "Msg Contain Invalid data for RPID activity\n";
        else if (rec.activity = DigitsValue(activity), !ReadTaggedField(text, tl, &p, rec.personNote, 101))
            why = "Msg Contain Invalid data for person note\n";
        if (why) {
            PbxLog(DBG_INFO, "%s", why);
            PbxLog(DBG_ERR, "Msg Type[%s]: Invalid Data Received in Cmd type %s\n", TypeName(), CmdName());
            return;
        }
        UpdatePresenceStatusToUi(&rec);
    }
}

// Takes the text apart into groups of six tagged fields: local number, remote number, remote name,
// direction, state, rendering. Only the local number must be non-empty. "<101><102><><0><2><1>"
// gives direction 0, state 2 and rendering 1, for which GetBlfStatus returns 4.
void Parser::Blf()
{
    size_t tl = strlen(text), p = 0;
    char d[2], s[2], r[2];
    while (p < tl) {
        BlfMasterStatus_t rec;
        memset(&rec, 0, sizeof rec);
        const char *why = nullptr;
        if (!ReadTaggedField(text, tl, &p, rec.localNumber, sizeof rec.localNumber - 1) || !rec.localNumber[0]) {
            why = "Msg Contain Invalid data for blf local tag Number\n";
        } else {
            if (!ReadTaggedField(text, tl, &p, rec.remoteNumber, sizeof rec.remoteNumber - 1))
                PbxLog(DBG_INFO, "Msg Contain Invalid data for remote tag number\n");
            if (!ReadTaggedField(text, tl, &p, rec.remoteName, sizeof rec.remoteName - 1))
                PbxLog(DBG_INFO, "Msg Contain Invalid data for remote tag name\n");
            if (!ReadTaggedField(text, tl, &p, d, 1))
                why = "Msg Contain Invalid data for Blf Call direction\n";
            else if (!ReadTaggedField(text, tl, &p, s, 1))
                why = "Msg Contain Invalid data for Blf Call state\n";
            else if (!ReadTaggedField(text, tl, &p, r, 1))
                why = "Msg Contain Invalid data for Blf Sip rendering\n";
        }
        if (why) {
            PbxLog(DBG_INFO, "%s", why);
            PbxLog(DBG_ERR, "Msg Type[%s]: Invalid Data Received in Cmd type %s\n", TypeName(), CmdName());
            return;
        }
        rec.direction = DigitsValue(d);
        rec.state = DigitsValue(s);
        // An empty rendering becomes 2, not 0, because 0 is a real value in GetBlfStatus. With
        // direction 0 and state 2 it yields status 1, where 0 would yield 3. An empty direction or
        // state does count as 0.
        rec.rendering = r[0] ? DigitsValue(r) : 2;
        UpdateBlfStatusToUi(&rec);
    }
}

// These commands mostly act at once, through the GUI or a hook, instead of filling a record. Bad
// values for reconfiguration and working status are logged but return 1, so the commands after
// them still run.
int Parser::SysInfoCmd()
{
    uint32_t v = 0;
    switch (cmd) {
    case CMD_TYPE_CALLING_PARTY_NUM_MS:
    case CMD_TYPE_CONN_PARTY_NUM_MS:
    case CMD_TYPE_REDIRECT_PARTY_NUM_MS:
        // The call is the one chosen by an earlier call header in the same text. Without one there
        // is no record to write to, so the argument is skipped.
        if (call == NO_CALL) {
            PbxLog(DBG_ERR, "Cmd type %s rcved with no call selected, Msg Type[%s]\n", CmdName(), TypeName());
            Skip();
            return 1;
        }
        return CallCmd(callMsgInfo[call]);
    case CMD_TYPE_CALLED_PARTY_NUM_BOTH:
        if (!Text()) return 0;
        // callCost outlives the parser, so the number waits here until a cost arrives, even in a
        // later text.
        StoreText(callCost.number, sizeof callCost.number, text);
        ReportCallCostToUi();
        return 1;
    case CMD_TYPE_CALL_COST_MS:
        if (!Text()) return 0;
        memset(callCost.name, 0, sizeof callCost.name);
        memset(callCost.cost, 0, sizeof callCost.cost);
        StoreText(callCost.cost, sizeof callCost.cost, text);
        ReportCallCostToUi();
        return 1;
    case CMD_TYPE_DATE_TIME_MS:
        return DateTime();
    case CMD_TYPE_RECONFIG_MS:
        if (!Num(1, &v)) return 0;
        if (v > 4)
            Invalid(v);
        else if (pbxHooks.procRecnfg)
            pbxHooks.procRecnfg((uint8_t)v);
        return 1;
    case CMD_TYPE_USER_WORKING_STATUS_MS: {
        if (!Num(1, &v)) return 0;
        if (v > 2) {
            Invalid(v);
            return 1;
        }
        StatusBarCnfg_t status;
        memset(&status, 0, sizeof status);
        status.userWorkingStatus = (int32_t)v;
        // The rest of the record is zero; the mask restricts the change to the working status.
        status.updateMask = STATUS_BAR_MASK_WORKING_STATUS;
        SendUi(MSG_TYPE_CONFIG, IE_CNFG_STATUS_BAR, SUB_IE_CNFG_SET, &status, sizeof status);
        return 1;
    }
    case CMD_TYPE_REMOVE_HELD_CALL_MS:
        return HeldCalls();
    case CMD_TYPE_PRESENCE_NOTIFY_MS:
        if (!Text()) return 0;
        Presence();
        return 1;
    case CMD_TYPE_BLF_NOTIFY_MS:
        if (!Text()) return 0;
        Blf();
        return 1;
    case CMD_TYPE_PRESENCE_CLOSE_MS:
        SendPresenceCloseMsgToUi();
        return 1;
    case CMD_TYPE_BLF_CLOSE_MS:
        SendBlfCloseMsgToUi();
        return 1;
    case CMD_TYPE_PRESENCE_OPEN_MS:
        // The buddy list is read from its file and sent straight to the PBX, while a BLF open only
        // signals the GUI.
        SendAllBuddyListInfo();
        return 1;
    case CMD_TYPE_BLF_OPEN_MS:
        SendBlfOpenMsgToUi();
        return 1;
    default: { /* CMD_TYPE_ONE_TOUCH_TRANSFER_REQUEST_ACK_MS */
        if (!Num(1, &v)) return 0;
        uint8_t b = (uint8_t)v;
        SendUi(MSG_TYPE_SIGNAL, IE_SIGNAL_ONE_TOUCH_TRANSFER, 255, &b, 1);
        return 1;
    }
    }
}

// The argument is two digits for the key, one for the cadence and one for the type. "0521" means
// key 5, cadence 2, type 1. Keys count from 1 here but from 0 in keyMap and in the hook, so the
// hook is called with 4, 2, 1.
int Parser::LedCmd()
{
    // Keys whose configured feature is in this list do not follow the PBX: the command is accepted
    // and ignored.
    static const uint8_t ownLed[] = {3, 4, 7, 12, 13, 15, 16, 17, 19, 21, 31, 32, 42, 43, 46, 47, 96, 134};
    uint32_t k, cad, type;
    if (!Num(2, &k) || !Num(1, &cad) || !Num(1, &type)) return 0;
    PbxLog(DBG_INFO, "%s Num-%d Cad-%d Type-0x%x\n", CmdName(), (int)k, (int)cad, (unsigned)type);
    if (k < 1 || k > PHONE_KEY_MAP_MAX) {
        PbxLog(DBG_ERR, "Invalid data [%d] rcved in Cmd type [%s]\n", (int)k, CmdName());
        return 1;
    }
    int32_t feature = phoneCnfg.keyMap[k - 1];
    for (uint8_t f : ownLed)
        if (feature == f)
            return 1;
    if (pbxHooks.setLedCadence)
        pbxHooks.setLedCadence((uint8_t)(k - 1), (uint8_t)cad, (uint8_t)type);
    return 1;
}

// Reads two-digit file numbers up to the LF. Some are passed to the GUI as a config message, the
// others become a request flag: "0508" sends 5 to the contacts and 8 to the account codes.
int Parser::FileCmd()
{
    unsigned n = 0;
    while (pos < len && t[pos] != LF) {
        if (n == 27) {
            PbxLog(DBG_ERR, "Invalid data length[%d] rcved in Cmd type %s\n", 27, CmdName());
            // Ends the text after this command, since pos is not on the LF; the files already read
            // have been handled.
            break;
        }
        uint32_t f;
        if (!Num(2, &f)) return 0;
        n++;
        PbxLog(DBG_INFO, "CMD_TYPE_FILE_NAME_MS File Name-%d\n", (int)f);
        uint8_t data[4];
        UiMsgPutU32(data, f);
        if (f == 5 || f == 6 || f == 23 || f == 24)
            SendUi(MSG_TYPE_CONFIG, IE_CNFG_DIRECTORY_CONTACTS, 2, data, 4);
        else if (f == 8)
            SendUi(MSG_TYPE_CONFIG, IE_CNFG_ACCOUNT_CODE, 2, data, 4);
        else if (f == 20)
            SendUi(MSG_TYPE_CONFIG, IE_CNFG_TRUNK_NAME, 2, data, 4);
        else if (pbxHooks.setFileRequestFlag)
            pbxHooks.setFileRequestFlag(f);
    }
    // Done once after the whole list, so the file requests above are in place before the state is
    // set.
    if (pbxHooks.getAutoCnfgState && pbxHooks.getAutoCnfgState() == 0 && pbxHooks.changeAutoCnfgState)
        pbxHooks.changeAutoCnfgState(0);
    return 1;
}

// Runs with pos just behind the three-digit code. Codes that are unknown or do not fit the message
// type are logged, skipped up to the LF and reported as success, so they do not stop the commands
// after them.
int Parser::Command()
{
    if (cmd >= 1 && cmd < CMD_TYPE_MAX)
        PbxLog(DBG_INFO, "Cmd Type rcved [%s] frm Server\n", CmdName());
    // Any other command ends the run of data for the added member; connected-party data after it
    // describes the call again.
    if (cmd != CMD_TYPE_CONN_PARTY_NUM_MS && cmd != CMD_TYPE_CONN_PARTY_NAME_MS && cmd != CMD_TYPE_ADD_PARTY_MS)
        addCtx = false;
    if (cmd == 0 || cmd >= CMD_TYPE_MAX || !TakenAtAll(cmd)) {
        PbxLog(DBG_ERR, "Cmd Type[%d] rcved  frm Server is not supported\n", (int)cmd);
        Skip();
        return 1;
    }
    if (!TakenUnder(msgType, cmd)) {
        PbxLog(DBG_ERR, "Cmd type %s not supported by Msg Type[%s]\n", CmdName(), TypeName());
        Skip();
        return 1;
    }
    switch (msgType) {
    // call is a valid index here: a call header that finds no slot returns 0, and the text ends
    // before any command runs.
    case MS_MSG_TYPE_CALL: return CallCmd(callMsgInfo[call]);
    case MS_MSG_TYPE_DIGIT: return DigitCmd(digitMsgInfo[digit]);
    case MS_MSG_TYPE_NOTIFICATION: return NotifCmd(notifciationMsgInfo[notif]);
    case MS_MSG_TYPE_SYSTEM_INFO: return SysInfoCmd();
    case MS_MSG_TYPE_LED_INDICATION: return LedCmd();
    default: return FileCmd();
    }
}

// Marks each place in both member lists as unused. The texts are cleared too, so a member added
// later without a name does not show an old one.
void ResetMembers(CallMsgInfo_t &e)
{
    for (CallMember_t &m : e.addMember) {
        m.id = MEMBER_NONE;
        memset(m.name, 0, sizeof m.name);
        memset(m.number, 0, sizeof m.number);
    }
    memset(e.removeMember, MEMBER_NONE, sizeof e.removeMember);
}

} // namespace

const char *PbxCmdName(unsigned code)
{
    // An unknown code gives an empty string, not null, so the result can go straight into a %s.
    return (code >= 1 && code <= 78) ? cmdNames[code - 1] : "";
}

const char *PbxMsgTypeName(unsigned type)
{
    return (type >= 100 && type <= 108) ? msgTypeNames[type - 100] : "";
}

// Parses lines of a three-digit code, its argument and an LF. Returns 1 when the whole text was
// taken and 0 at the first failure; commands before the failure have already taken effect. The
// last line needs its LF as well, or the result is 0 although the command was carried out.
int ProcRcvdCmdMsg(char *text, unsigned char *storesFilled, unsigned char)
{
    if (!text)
        return 0;
    static Parser p; /* large; one text at a time on the main loop */
    p = Parser();
    p.t = text;
    PbxLog(DBG_INFO, "Received message from Server [%.1100s]\n", text);
    // Looks one character past the limit, which is enough to tell a text that is too long from one
    // that just fits.
    p.len = strnlen(text, PBX_TEXT_MAX + 1);
    if (p.len > PBX_TEXT_MAX) {
        PbxLog(DBG_ERR, "Received Message Length more then buffer length\n");
        return 0;
    }
    if (p.len == 0) {
        PbxLog(DBG_ERR, "Received Message Length is zero\n");
        return 0;
    }
    for (;;) {
        if (p.pos >= p.len)
            return 1;
        uint32_t v;
        if (!p.Num(3, &v))
            return 0;
        int ok;
        // Codes 100-109 switch the message type and the rest are commands under the current type.
        // A command before the first header finds no set in TakenUnder and is skipped.
        if (v >= 100 && v <= 109) {
            ok = p.Header(v, storesFilled);
        } else {
            p.cmd = v;
            ok = p.Command();
        }
        if (!ok)
            return 0;
        // This is the one check that a handler read exactly its argument. Some handlers rely on it
        // and return 1 after stopping early, knowing that leftover characters end the text here.
        if (p.pos >= p.len || p.t[p.pos] != '\n') {
            PbxLog(DBG_ERR, "Invalid Data Length rcved or Separtor '\n' not presenet for Cmd type %s, Msg Type [%s]\n",
                   p.CmdName(), p.TypeName());
            return 0;
        }
        p.pos++;
    }
}

void ProcRegRespCmdMsg(char *text)
{
    ProcRcvdCmdMsg(text, nullptr, 0);
}

// Puts a call record back to its defaults. inUse is kept, so the caller decides whether the slot
// is freed; it must clear the flag itself.
void ResetCallMsgInfo(unsigned char index)
{
    if (index >= MAX_CALL_MSG)
        return;
    CallMsgInfo_t &e = callMsgInfo[index];
    uint8_t inUse = e.inUse;
    uint32_t port = e.trunkPort, port9 = e.trunkPortType9;
    memset(&e, 0, sizeof e);
    e.inUse = inUse;
    e.callId = 255;
    // The defaults 23 for the state, 26 for the type and 4 for the number type lie just above what
    // CallCmd accepts, so they cannot be mistaken for values the PBX sent.
    e.callState = 23;
    e.callType = 26;
    e.facilityKind = 3;
    for (uint32_t &f : e.facility)
        f = FEATURE_NONE_ID;
    e.editMode = 1;
    e.ringCadence = 1;
    e.redirectReason = 2;
    e.numberType = 4;
    e.trunkPort = port;
    e.trunkPortType9 = port9;
    // Only the port field of the current server type gets its default; the other keeps the value
    // saved above.
    if (phoneCnfg.serverType == 9)
        e.trunkPortType9 = 25;
    else
        e.trunkPort = 38;
    ResetMembers(e);
    e.clip = 2;
}

void FreeCallMsg(void)
{
    for (uint8_t i = 0; i < MAX_CALL_MSG; i++) {
        // Cleared by hand, because the reset keeps the flag as it finds it.
        callMsgInfo[i].inUse = 0;
        ResetCallMsgInfo(i);
    }
}

void clearCallMsgUpdateInfo(void)
{
    for (CallMsgInfo_t &e : callMsgInfo) {
        // Slots in use are packed at the front, so the first free one ends the list.
        if (!e.inUse)
            break;
        e.presenceA = 0;
        e.presenceB = 0;
        ResetMembers(e);
    }
}

// Runs over the stored calls once: drops ended ones, picks the call to be answered and passes it
// to procAnswerMode. Then the ringer and waiting tone are refreshed and the update marks are
// cleared. verdict and ledFlag are only handed through to the hook.
void ProcessCallMsg(unsigned char *verdict, unsigned char *ledFlag)
{
    uint8_t best = MAX_CALL_MSG;
    for (uint8_t i = 0; i < MAX_CALL_MSG && callMsgInfo[i].inUse; i++) {
        if (callMsgInfo[i].callType == 12 && pbxHooks.setCallFsmCallType)
            pbxHooks.setCallFsmCallType(12);
        // State 0 is an ended call. The later calls move down one place to close the gap, as
        // Header and the loops over this array depend on that. With an ended call in slot 0, a
        // live one in slot 1 and slot 2 free, the live call moves to 0 and the free record to 1.
        if (callMsgInfo[i].callState == 0) {
            ResetCallMsgInfo(i);
            uint8_t j = i;
            while (j + 1 < MAX_CALL_MSG && callMsgInfo[j].inUse) {
                callMsgInfo[j] = callMsgInfo[j + 1];
                if (!callMsgInfo[j + 1].inUse)
                    break;
                j++;
            }
            // When the array was in use up to its end, the last slot still holds the call that was
            // moved down, or the ended call itself. It must be freed, or one call would appear
            // twice.
            if (j + 1 == MAX_CALL_MSG && callMsgInfo[j].inUse) {
                callMsgInfo[j].inUse = 0;
                ResetCallMsgInfo(j);
            }
            // No call moved up into this place, so the ended one was the last.
            if (!callMsgInfo[i].inUse)
                break;
        }
        CallMsgInfo_t &e = callMsgInfo[i];
        if (e.callState == 3) {
            // A call in state 3 with an answer mode is handled at once and ends the search,
            // whatever its priority and even if another candidate was found before.
            if (e.answerMode != 0) {
                if (pbxHooks.procAnswerMode)
                    pbxHooks.procAnswerMode(i, verdict, ledFlag);
                best = MAX_CALL_MSG;
                goto done;
            }
            // Only a greater priority replaces the candidate, so the lower slot wins a tie:
            // priorities 2, 5, 5 choose index 1.
            if (best == MAX_CALL_MSG || e.priority > callMsgInfo[best].priority)
                best = i;
        }
    }
    if (best != MAX_CALL_MSG && pbxHooks.procAnswerMode)
        pbxHooks.procAnswerMode(best, verdict, ledFlag);
done:
    if (pbxHooks.updateRingerLed)
        pbxHooks.updateRingerLed();
    if (pbxHooks.updateWaitingTone)
        pbxHooks.updateWaitingTone();
    // Must come last: the hooks above can still look at the presence bits and member lists, which
    // are gone after this.
    clearCallMsgUpdateInfo();
}
