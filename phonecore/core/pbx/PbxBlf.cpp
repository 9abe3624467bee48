/* BLF and presence: PBX records to the GUI, the GUI's lists to the PBX. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "common/BlfPresence.h"
#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"
#include "pbx/PbxCmd.h"
#include "phonesys/Path.h"

namespace {

enum { DBG_ERR = 1, DBG_COMM_ERR = 128, DBG_INFO = 256 };
enum { INFO_KIND_PRESENCE = 1, INFO_KIND_BLF = 2 };
// A remove record may hold one entry fewer than an add record. SendGuiList refuses a larger count
// as a whole rather than sending part of the list.
enum { BLF_ADD_MAX = BLF_KEY_MAX, BLF_REMOVE_MAX = BLF_KEY_MAX - 1 };

void SendUi(uint8_t ie, uint8_t subIe, const void *data, uint16_t len)
{
    if (pbxHooks.sendToUi)
        pbxHooks.sendToUi(MSG_TYPE_SIGNAL, ie, subIe, data, len);
}

/* Copies what fits (leaving the terminator) into a zeroed field. */
template <size_t N>
void CopyText(char (&dst)[N], const char *src)
{
    memcpy(dst, src, strnlen(src, N - 1));
}

// Adds one "<number>" to the end of text, so 101 and then 102 give "<101><102>". An empty number
// adds nothing, which lets callers pass unused list entries. text must already be a terminated
// string shorter than PBX_TEXT_MAX, because its length is subtracted from that limit below.
void AppendTagged(const char *number, char *text, const char *fn)
{
    if (!number || !text) {
        PbxLog(DBG_COMM_ERR, "Invalid pointer in %s\n", fn);
        return;
    }
    if (!number[0])
        return;
    size_t used = strlen(text);
    // The result stays at or below PBX_TEXT_MAX - 1 characters, so the size computed for the next
    // append is at least 1. An entry that does not fit is cut at that limit.
    snprintf(text + used, PBX_TEXT_MAX - used, "<%s>", number);
}

/* Frames the list as a system-information command and sends it by INFO. */
void SendList(CommandType_e code, uint8_t kind, char *text, const char *what, const char *fn)
{
    // The text is empty when each entry of the list was empty; no INFO is sent then.
    if (!text[0]) {
        PbxLog(DBG_ERR, "No Data Send to server in %s\n", fn);
        return;
    }
    PrepareSysInfoCmd(code, text);
    PbxLog(DBG_INFO, "%s: %s \n", what, text);
    if (pbxHooks.sendSipInfo)
        pbxHooks.sendSipInfo(kind, text);
}

/* Entries of a GUI list record: count byte, then fixed-size number texts. */
void SendGuiList(const uint8_t *count, const char *numbers, unsigned entry, unsigned maxCount, CommandType_e code,
                 uint8_t kind, const char *what, const char *fn, const char *countFmt)
{
    // The limit also bounds the reads from numbers below. A null count is logged as 0 and handled
    // like an empty list.
    if (!count || *count < 1 || *count > maxCount) {
        PbxLog(DBG_INFO, countFmt, count ? *count : 0, fn);
        return;
    }
    char text[PBX_TEXT_MAX + 16] = "";
    char number[BLF_SUB_NUMBER_LEN + 1];
    for (unsigned i = 0; i < *count; i++) {
        // An entry may fill its whole field without a terminator, so it is copied and terminated
        // before use. The buffer is sized for BLF numbers; entry must not exceed
        // BLF_SUB_NUMBER_LEN.
        memcpy(number, numbers + i * entry, entry);
        number[entry] = '\0';
        AppendTagged(number, text, fn);
    }
    SendList(code, kind, text, what, fn);
}

void SendBlfList(const BlfSubInfo_t *rec, unsigned maxCount, CommandType_e code, const char *what, const char *fn)
{
    // A null record is passed on as a null count, so SendGuiList does the refusing and logging for
    // both list kinds.
    SendGuiList(rec ? &rec->count : nullptr, rec ? rec->number[0] : nullptr, BLF_SUB_NUMBER_LEN, maxCount, code,
                INFO_KIND_BLF, what, fn, "Invalid BlfListCnt[%d] received in %s\n");
}

void SendBuddyList(const uint8_t *rec, CommandType_e code, const char *what, const char *fn)
{
    const BuddyNumberList_t *list = reinterpret_cast<const BuddyNumberList_t *>(rec);
    SendGuiList(list ? &list->count : nullptr, list ? list->number[0] : nullptr, BUDDY_NUMBER_LEN, BUDDY_LIST_MAX,
                code, INFO_KIND_PRESENCE, what, fn, "Invalid BuddyListCnt[%d] received in %s\n");
}

} // namespace

// Maps direction, state and rendering to the status number sent to the GUI; unknown directions and
// states give 0. Rendering matters only in state 2: direction 0 with rendering 0 gives 3, with 1
// gives 4, and with anything else 1. Direction 1 gives 4 for both rendering 0 and 1.
uint32_t GetBlfStatus(uint32_t d, uint32_t s, uint32_t r)
{
    if (d == 0) {
        switch (s) {
        case 0: return 1;
        case 1: return 2;
        case 2: return r == 0 ? 3 : r == 1 ? 4 : 1;
        default: return 0;
        }
    }
    if (d == 1) {
        switch (s) {
        case 0:
        case 1: return 1;
        case 2: return r <= 1 ? 4 : 1;
        default: return 0;
        }
    }
    return 0;
}

// The result must stay within 0-5, because UpdatePresenceStatusToUi uses it as an index into its
// six names. A basic status other than 1 gives 0 whatever the activity; basic status 1 with
// activity 28 or more gives 1.
uint32_t GetPresenceStatus(uint32_t basic, uint32_t a)
{
    if (basic != 1)
        return 0;
    if (a >= 28)
        return 1;
    /* activity 0-27 -> status */
    static const uint8_t byActivity[28] = {1, 5, 2, 5, 5, 5, 0, 4, 1, 5, 5, 4, 3, 5, 4, 0,
                                           2, 4, 5, 4, 5, 4, 2, 5, 1, 4, 5, 4};
    return byActivity[a];
}

void UpdateBlfStatusToUi(BlfMasterStatus_t *s)
{
    if (!s)
        return;
    uint32_t status = GetBlfStatus(s->direction, s->state, s->rendering);
    PbxLog(DBG_INFO, "BLF_STATUS: number-%s, calledpartyNumber-%s, status-%d\n", s->localNumber, s->remoteNumber,
           (int)status);
    BlfStatusInfo_t info;
    // CopyText writes no terminator, so the texts end correctly only because the record is zeroed
    // first. Zeroing also keeps stray stack bytes out of the record, which is sent whole.
    memset(&info, 0, sizeof info);
    CopyText(info.number, s->localNumber);
    CopyText(info.calledpartyNumber, s->remoteNumber);
    UiMsgPutU32(reinterpret_cast<uint8_t *>(&info.status), status);
    SendUi(IE_SIGNAL_BLF_STATUS, 255, &info, sizeof info);
}

void UpdatePresenceStatusToUi(PresenceMasterStatus_t *p)
{
    static const char *const names[6] = {"Absent", "Present", "Away", "On The Phone", "Do Not Disturb", "Busy"};
    if (!p)
        return;
    uint32_t status = GetPresenceStatus(p->basicStatus, p->activity);
    // The person's note wins over the tuple note, and the fixed status name is used only when both
    // are empty. The GUI therefore gets a non-empty text in each case.
    const char *msg = p->personNote[0] ? p->personNote : p->tupleNote[0] ? p->tupleNote : names[status];
    PbxLog(DBG_INFO, "PRESENCE_STATUS: number-%s, presenceStatus-%d, presenceMsg-%s\n", p->number, (int)status,
           msg);
    PresenceStatusInfo_t info;
    memset(&info, 0, sizeof info);
    CopyText(info.number, p->number);
    UiMsgPutU32(reinterpret_cast<uint8_t *>(&info.status), status);
    CopyText(info.presenceMsg, msg);
    SendUi(IE_SIGNAL_PRESENCE_STATUS, 255, &info, sizeof info);
}

void SendBlfOpenMsgToUi(void)
{
    PbxLog(DBG_INFO, "BLF_REMOVE_ALL_BUDDY_LIST signal send to UI\n");
    // Open and close share the same IE and carry no data; the GUI can tell them apart only by the
    // sub-IE, 27 here and 28 for close.
    SendUi(IE_SIGNAL_TYPE_BLF_CNFG, 27, nullptr, 0);
}

void SendBlfCloseMsgToUi(void)
{
    PbxLog(DBG_INFO, "BLF_REMOVE_ALL_BUDDY_LIST signal send to UI\n");
    SendUi(IE_SIGNAL_TYPE_BLF_CNFG, 28, nullptr, 0);
}

void SendBlfInfoMsgRespToUi(unsigned short sipCode)
{
    // The GUI gets a small result number, not the SIP code: 200 gives 0, 487 gives 1, 499 gives 3,
    // and any other code, such as 404, gives 2.
    uint32_t code = sipCode == 200 ? 0 : sipCode == 487 ? 1 : sipCode == 499 ? 3 : 2;
    PbxLog(DBG_INFO, "BLF_RESPONSE signal send to UI, responseCode-%d\n", (int)code);
    uint8_t data[4];
    UiMsgPutU32(data, code);
    SendUi(IE_SIGNAL_BLF_RESP, 255, data, sizeof data);
}

void SendPresenceCloseMsgToUi(void)
{
    PbxLog(DBG_INFO, "PRESENCE_REMOVE_ALL_BUDDY_LIST signal send to UI\n");
    SendUi(IE_SIGNAL_TYPE_PRESENCE_CNFG, 24, nullptr, 0);
}

void SendPresenceInfoMsgRespToUi(unsigned short sipCode)
{
    PbxLog(DBG_INFO, "PRESENCE_RESPONSE signal send to UI, responseCode-%d\n", sipCode);
    // Unlike the BLF response, the SIP code itself is sent, low byte first: 487 (0x1E7) becomes E7
    // 01.
    uint8_t data[2] = {(uint8_t)(sipCode & 0xff), (uint8_t)(sipCode >> 8)};
    SendUi(IE_SIGNAL_PRESENCE_RESP, 255, data, sizeof data);
}

void PrepareBlfListInfo(const char *number, char *text)
{
    AppendTagged(number, text, "PrepareBlfListInfo");
}

void PrepareBuddyListInfo(const char *number, char *text)
{
    AppendTagged(number, text, "PrepareBuddyListInfoFn");
}

void SendAddBlfListInfo(const BlfSubInfo_t *rec)
{
    SendBlfList(rec, BLF_ADD_MAX, CMD_TYPE_ADD_BLF_LIST_SM, "CMD_TYPE_ADD_BLF_LIST_SM", "SendAddBlfListInfo");
}

void SendRemoveBlfListInfo(const BlfSubInfo_t *rec)
{
    SendBlfList(rec, BLF_REMOVE_MAX, CMD_TYPE_REMOVE_BLF_LIST_SM, "CMD_TYPE_REMOVE_BLF_LIST_SM",
                "SendRemoveBlfListInfo");
}

void SendAddBuddyListInfo(const uint8_t *rec)
{
    SendBuddyList(rec, CMD_TYPE_ADD_BUDDY_LIST_SM, "CMD_TYPE_ADD_BUDDY_LIST_SM", "SendAddBuddyListInfo");
}

void SendRemoveBuddyListInfo(const uint8_t *rec)
{
    SendBuddyList(rec, CMD_TYPE_REMOVE_BUDDY_LIST_SM, "CMD_TYPE_REMOVE_BUDDY_LIST_SM", "SendRemoveBuddyListInfo");
}

// Sends the stored buddy numbers to the PBX as one list. The file must hold the version byte
// followed by all BUDDY_LIST_CNFG_MAX records; a shorter file or another version is logged and
// nothing is sent.
void SendAllBuddyListInfo(void)
{
    char path[512];
    snprintf(path, sizeof path, "%s%s", SysPath(CNFG_DIR).c_str(), BUDDY_LIST_CNFG_FILE);
    FILE *f = fopen(path, "rb");
    if (!f) {
        PbxLog(DBG_ERR, "File %s not exist", path);
        return;
    }
    unsigned char version;
    // Static, so the whole table does not sit on the stack; the function must not be entered again
    // while it runs.
    static uint8_t raw[BUDDY_LIST_CNFG_MAX * sizeof(BuddyListCnfg_t)];
    bool ok = false;
    // The checks form one chain so that the first failure skips the later reads, and each outcome
    // passes the single fclose below.
    if (fread(&version, 1, 1, f) != 1)
        PbxLog(DBG_ERR, "Failed to Read Version of %s, ErrNo = %s\n", path, strerror(errno));
    else if (version != BUDDY_LIST_CNFG_VERSION)
        PbxLog(DBG_ERR, "Filer Version of %s, version %d ErrNo = %s\n", path, version, strerror(errno));
    else if (fseek(f, 1, SEEK_SET) != 0)
        PbxLog(DBG_ERR, "Failed to set offset for %s, ErrNo = %s\n", path, strerror(errno));
    else if (fread(raw, 1, sizeof raw, f) != sizeof raw)
        PbxLog(DBG_ERR, "Failed to read from %s file\n", path);
    else
        ok = true;
    fclose(f);
    if (!ok)
        return;
    char text[PBX_TEXT_MAX + 16] = "";
    for (unsigned i = 0; i < BUDDY_LIST_CNFG_MAX; i++) {
        // One byte longer than the stored field, which may have no terminator of its own. Records
        // with an empty number are dropped by AppendTagged.
        char number[sizeof(((BuddyListCnfg_t *)0)->number) + 1];
        memcpy(number, raw + i * sizeof(BuddyListCnfg_t) + offsetof(BuddyListCnfg_t, number), sizeof number - 1);
        number[sizeof number - 1] = '\0';
        PrepareBuddyListInfo(number, text);
    }
    SendList(CMD_TYPE_BUDDY_LIST_SM, INFO_KIND_PRESENCE, text, "CMD_TYPE_BUDDY_LIST_SM", "SendAllBuddyListInfo");
}
