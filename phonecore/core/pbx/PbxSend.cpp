/* Builders of the phone's PBX command texts. They only format. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "common/FeatureCnfg.h"
#include "common/UiFeature.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"
#include "config/PhoneCnfgStore.h"
#include "pbx/PbxCmd.h"

namespace {

// Mask values handed to PbxLog along with each line.
enum { DBG_ERR = 1, DBG_INFO = 256 };
enum { DIGITS_MAX = 100 };

// Append cursor over a caller's buffer, which must hold PBX_TEXT_MAX bytes and is not owned here.
// used is the offset where the next line goes and stays at or below 1023, so the room passed to
// vsnprintf is at least one byte.
struct Text {
    char *buf;
    size_t used;
    void Add(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list ap;
        va_start(ap, fmt);
        int n = vsnprintf(buf + used, PBX_TEXT_MAX - used, fmt, ap);
        va_end(ap);
        // vsnprintf returns the length it wanted, not what fitted, so the sum is clamped. With
        // used at 1020, a 10-byte line keeps 3 characters and used becomes 1023; later lines then
        // add nothing. A negative result leaves used as it was.
        if (n > 0)
            used = used + (size_t)n < PBX_TEXT_MAX ? used + (size_t)n : PBX_TEXT_MAX - 1;
    }
    /* Text field of at most n bytes, NUL-terminated or filling them. */
    void Field(const char *code, const uint8_t *p, size_t n)
    {
        // The precision stops the read at n bytes, so a field that fills its width needs no NUL.
        // An empty field still yields a line holding just the code.
        Add("%s%.*s\n", code, (int)strnlen((const char *)p, n), (const char *)p);
    }
};

// The precision is a minimum width, not a limit: index 12 gives 0520012 with four digits and
// 052012 with three, while a larger index is written in full.
void NumberIndex(Text &t, uint32_t index)
{
    t.Add(PbxFourDigitIndex() ? "052%.4d\n" : "052%.3d\n", (int)index);
}

// Payloads are read as bytes at struct offsets rather than through a cast pointer, because a
// record may begin one byte into the data. Changing one of these structs therefore changes what is
// read here.
#define AT(type, field) offsetof(type, field)
#define WIDTH(type, field) sizeof(((type *)0)->field)

// Writes the lines behind the header for a BLF key. k points at the BlfCallInfo_t record and kind
// is the byte in front of it, which PrepareFeatureCmd has already sent as the feature number.
void BlfKeyBody(Text &t, const uint8_t *k, uint8_t kind)
{
    const uint8_t *number = k + AT(BlfCallInfo_t, number), *number2 = k + AT(BlfCallInfo_t, callingNumber);
    const size_t numberLen = WIDTH(BlfCallInfo_t, number), number2Len = WIDTH(BlfCallInfo_t, callingNumber);
    switch (kind) {
    case 6: {
        uint32_t index = UiMsgGetU32(k + AT(BlfCallInfo_t, contactIndex));
        // Index 0 means no contact index: 0250 is sent and the 052 line is left out. Otherwise
        // 0251 comes first and the index follows it.
        if (index == 0) {
            t.Add("0250\n");
        } else {
            t.Add("0251\n");
            NumberIndex(t, index);
        }
        t.Field("016", number, numberLen);
        if (k[AT(BlfCallInfo_t, name)])
            t.Field("017", k + AT(BlfCallInfo_t, name), WIDTH(BlfCallInfo_t, name));
        return;
    }
    case 48:
        t.Field("016", number, numberLen);
        return;
    case 103:
        t.Field("016", number, numberLen);
        t.Field("014", number2, number2Len);
        return;
    case 104:
    case 105: {
        bool type9 = phoneCnfg.serverType == 9;
        // Server type 9 keeps its trunk port in a separate field, and the channel test below
        // compares against that same value.
        uint32_t port = UiMsgGetU32(k + (type9 ? AT(BlfCallInfo_t, qrbTrunkPort) : AT(BlfCallInfo_t, trunkPort)));
        uint8_t channel = k[AT(BlfCallInfo_t, channelNumber)];
        t.Add("048%.2d\n", (int)port);
        t.Field("055", number, numberLen);
        // Only kind 104 sends the second number, and only if it is not empty; 105 shares the rest
        // of the branch.
        if (kind == 104 && number2[0])
            t.Field("014", number2, number2Len);
        PbxLog(DBG_INFO, "blfCallInfo.channelNumber [%d]\n", channel);
        // Channel 255 means none for port 15 on server type 9 and for port 26 on the others. Ports
        // 4 and 5 on the others send the channel whatever its value. Type 9 with port 15 and
        // channel 3 adds 07103.
        bool withChannel = type9 ? (port == 15 && channel != 255)
                                 : (port == 4 || port == 5 || (port == 26 && channel != 255));
        if (withChannel)
            t.Add("071%.2d\n", channel);
        return;
    }
    default:
        return;
    }
}

// Appends the value lines that belong to a feature, reading d in the layout that feature uses. The
// caller must supply data of that layout, as no length is passed. A feature without a case adds
// nothing, so its text is the header alone.
void FeatureBody(Text &t, uint32_t feature, const uint8_t *d)
{
    bool type9 = phoneCnfg.serverType == 9;
    switch (feature) {
    case 6:
        t.Field("017", d + AT(ContactCallMsg_t, name), WIDTH(ContactCallMsg_t, name));
        t.Field("016", d + AT(ContactCallMsg_t, number), WIDTH(ContactCallMsg_t, number));
        // The contact type, not the index, decides here whether an index line is sent, and that
        // line goes before 0251.
        if (d[AT(ContactCallMsg_t, contactType)] == 0) {
            t.Add("0250\n");
        } else {
            NumberIndex(t, UiMsgGetU16(d + AT(ContactCallMsg_t, index)));
            t.Add("0251\n");
        }
        return;
    case 7:
    case 8: {
        const uint8_t *r = d + 1; /* behind the key event */
        t.Field("017", r + AT(CallLogRedialMsg_t, name), WIDTH(CallLogRedialMsg_t, name));
        t.Field("016", r + AT(CallLogRedialMsg_t, number), WIDTH(CallLogRedialMsg_t, number));
        uint32_t type = UiMsgGetU32(r + AT(CallLogRedialMsg_t, numberType));
        t.Add("025%.1d\n", (int)type);
        // The number type picks the one line that follows: 3 the CUG code, 2 the TAC code or
        // trunk, 1 the number index. Other types end after the 025 line.
        if (type == 3) {
            t.Field("028", r + AT(CallLogRedialMsg_t, cugCode), WIDTH(CallLogRedialMsg_t, cugCode));
        } else if (type == 2) {
            // A TAC code, when present, replaces the trunk line. Without one, port and range are
            // joined with no separator, so port 4 and range 12 give 02604012.
            if (r[AT(CallLogRedialMsg_t, tacCode)])
                t.Field("027", r + AT(CallLogRedialMsg_t, tacCode), WIDTH(CallLogRedialMsg_t, tacCode));
            else
                t.Add("026%.2d%.3d\n",
                      (int)UiMsgGetU32(r + (type9 ? AT(CallLogRedialMsg_t, qrbTrunkPort) : AT(CallLogRedialMsg_t, trunkPort))),
                      (int)UiMsgGetU16(r + AT(CallLogRedialMsg_t, portRange)));
        } else if (type == 1) {
            NumberIndex(t, UiMsgGetU16(r + AT(CallLogRedialMsg_t, numberIndex)));
        }
        return;
    }
    case 11:
        t.Field("016", d + AT(CallPickUpEntry_t, calledPartyNumber), WIDTH(CallPickUpEntry_t, calledPartyNumber));
        if (d[AT(CallPickUpEntry_t, callingPartyNumber)])
            t.Field("014", d + AT(CallPickUpEntry_t, callingPartyNumber), WIDTH(CallPickUpEntry_t, callingPartyNumber));
        if (d[AT(CallPickUpEntry_t, referenceId)])
            t.Field("072", d + AT(CallPickUpEntry_t, referenceId), WIDTH(CallPickUpEntry_t, referenceId));
        return;
    case 23:
        // Server types below 5 take the conference number with at least one digit, the others with
        // at least two: 3 becomes 0563 or 05603.
        t.Add(phoneCnfg.serverType < 5 ? "056%.1d\n" : "056%.2d\n", d[0]);
        t.Field("057", d + AT(ConferenceJoinMsg_t, password), WIDTH(ConferenceJoinMsg_t, password));
        return;
    // The same code is sent with different widths: value 3 is 0553 for feature 27 and 05503 for
    // feature 34.
    case 27: t.Add("055%.1d\n", d[0]); return;
    case 34: t.Add("055%.2d\n", d[0]); return;
    case 28: case 30: case 35: case 48: case 97: t.Field("016", d, FEATURE_NUMBER_LEN); return;
    case 37:
        t.Add("048%.2d\n", (int)UiMsgGetU32(d + (type9 ? AT(SelectedPortMsg_t, qrbPortType) : AT(SelectedPortMsg_t, portType))));
        t.Field("055", d + AT(SelectedPortMsg_t, portNumber), WIDTH(SelectedPortMsg_t, portNumber));
        return;
    case 40: t.Add("041%.3d\n", UiMsgGetU16(d + AT(AccountCodeMsg_t, index))); return;
    case 41:
        t.Field("040", d + AT(AccountCodeMsg_t, code), WIDTH(AccountCodeMsg_t, code));
        t.Add("041%.3d\n", UiMsgGetU16(d + AT(AccountCodeMsg_t, index)));
        return;
    case 50: t.Field("016", d, FEATURE_EMERGENCY_LEN); return;
    case 61: case 83:
        // 255 stands for no call id, and the line is then left out altogether.
        if (d[0] != 255)
            t.Add("012%.2d\n", d[0]);
        return;
    case 63: t.Add("051%.2d\n", d[0]); return;
    case 66: case 67: case 91: case 92: case 93: case 99: case 101: t.Add("012%.2d\n", d[0]); return;
    case 95: t.Add("012%.2d\n", d[AT(RejectFacilityMsg_t, callId)]); return;
    case 108: t.Field("016", d, FEATURE_ONE_TOUCH_LEN); return;
    case 112: t.Field("055", d, FEATURE_PIN_LEN); return;
    // The first data byte is the key's kind and the record starts right behind it.
    case FEATURE_ID_BLF_KEY: BlfKeyBody(t, d + 1, d[0]); return;
    default: return;
    }
}

} // namespace

// The values are listed one by one because type 6 lies among them but uses three digits. phoneCnfg
// is read on each call, so a changed server type applies from the next text on.
int PbxFourDigitIndex(void)
{
    int32_t s = phoneCnfg.serverType;
    return s == 5 || s == 7 || s == 8 || s == 9;
}

void PrepareDssKeyCmd(unsigned char key, char *buf)
{
    if (!buf) {
        PbxLog(DBG_ERR, "pCmdBuffer- Null in key pressed cmnd\n");
        return;
    }
    snprintf(buf, PBX_TEXT_MAX, "%.3d\n%.3d%.2d\n", MS_MSG_TYPE_DSS_KEY, CMD_TYPE_KEY_SM, key);
    PbxLog(DBG_INFO, "pCmdBuffer - %s in PrepareDssKeyCmd\n", buf);
}

void PrepareDigitKeyCmd(unsigned char column, char *digits, char *buf)
{
    if (!buf) {
        PbxLog(DBG_INFO, "pCmdBuffer- Null in PrepareDigitKeyCmd\n");
        return;
    }
    if (!digits) {
        PbxLog(DBG_INFO, "pStrBuffer- Null in PrepareDigitKeyCmd\n");
        return;
    }
    // The bounded scan reads at most 100 bytes even if the terminator is absent; 99 digits pass
    // and 100 are refused.
    if (strnlen(digits, DIGITS_MAX) >= DIGITS_MAX) {
        PbxLog(DBG_ERR, "pStrBuffer- len invalid in PrepareDigitKeyCmd\n");
        return;
    }
    // Column 255 means no column, so the 034 line is omitted.
    if (column == 255)
        snprintf(buf, PBX_TEXT_MAX, "%.3d\n%.3d%s\n", MS_MSG_TYPE_DIGIT, CMD_TYPE_DIGIT_SM, digits);
    else
        snprintf(buf, PBX_TEXT_MAX, "%.3d\n%.3d%s\n%.3d%.2d\n", MS_MSG_TYPE_DIGIT, CMD_TYPE_DIGIT_SM, digits,
                 CMD_TYPE_COLUMN_SM, column);
    PbxLog(DBG_INFO, "pCmdBuffer - %s in PrepareDigitKeyCmd\n", buf);
}

void PrepareSysInfoCmd(CommandType_e code, char *buf)
{
    if (!buf) {
        PbxLog(DBG_ERR, "pCmdBuffer- Null in key pressed cmnd\n");
        return;
    }
    char head[16];
    int n = snprintf(head, sizeof head, "%.3d\n%.3d", MS_MSG_TYPE_SYSTEM_INFO, (int)code);
    // Caps the old text so that header, text and NUL fit: with a 7-byte header at most 1016 bytes
    // are kept and the NUL lands at 1023 or before.
    size_t len = strnlen(buf, PBX_TEXT_MAX - 1 - (size_t)n);
    // The old text must move up before the header overwrites its start, and memmove is needed as
    // the two ranges overlap.
    memmove(buf + n, buf, len);
    memcpy(buf, head, (size_t)n);
    buf[n + len] = '\0';
    PbxLog(DBG_INFO, "pCmdBuffer - %s in PrepareSysInfoCmd\n", buf);
}

void PrepareFeatureCmd(const FeatureEv_t *req, char *buf)
{
    if (!buf) {
        PbxLog(DBG_ERR, "pCmdBuffer- Null in PrepareFeatureCmd\n");
        return;
    }
    if (!req)
        return;
    Text t{buf, 0};
    // For a BLF key the number sent is the kind in the first data byte, not the key's own feature
    // id.
    uint32_t id = req->feature == FEATURE_ID_BLF_KEY ? req->data[0] : req->feature;
    if (req->subIe == 1)
        t.Add("%.3d\n%.3d%.3d\n", MS_MSG_TYPE_FEATURE, CMD_TYPE_FEATURE_ACCESS_SM, (int)id);
    else if (req->subIe == 0)
        t.Add("%.3d\n%.3d%.3d\n", MS_MSG_TYPE_FEATURE, CMD_TYPE_FEATURE_BOTH, (int)id);
    else
        t.used = strnlen(buf, PBX_TEXT_MAX - 1);
    // The original feature is passed rather than id, so that a BLF key still reaches its own
    // record layout.
    FeatureBody(t, req->feature, req->data);
    PbxLog(DBG_INFO, "pCmdBuffer - %s in PrepareFeatureCmd\n", buf);
}
