/* Feature change request file: one configuration change of the GUI written
 * as configUpdate.xml (and configUpdate.aes for the password-bearing ones)
 * for the provisioning client to post. Each builder is a row of element
 * descriptions read from a byte-wise copy of the IE data. */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "common/ContactCnfg.h"
#include "common/FeatureCnfg.h"
#include "common/IeCnfg.h"
#include "common/ListCnfg.h"
#include "config/AutoCnfg.h"
#include "config/PhoneCnfgStore.h"
#include "core/DebugLog.h"
#include "phonesys/Path.h"

namespace {

// PutText writes bytes above 127 unchanged, so the encoding named here decides how the receiver
// reads accented letters in names.
const char kXmlDecl[] = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n";
const int32_t kQrbServerType = 9;   /* trunk reservation uses the QRB port type */
const uint8_t kSubIeAny = 255;
const size_t kReqDataMax = 128;     /* largest IE data of a request: 76 bytes */

enum FieldKind_e : uint8_t {
    FLD_END,
    FLD_UINT,    /* little-endian unsigned, width 1, 2 or 4 bytes */
    FLD_TEXT,    /* up to the first NUL or the end of its width */
    FLD_TAC,     /* byte; 0 is written as an empty element */
    FLD_EMPTY,   /* element without a value */
    FLD_LINE,    /* the fixed line in tag */
    FLD_OPEN,    /* grouping element's opening tag on its own line */
    FLD_CLOSE,
    FLD_NAME,    /* byte indexing names[]; no element for a value without a name */
    FLD_GROUP,   /* the fields of sub, read from off */
};

// The enable byte is the one at the row's enableOff. The two conditions differ for values above 1:
// with 2, a WHEN_NOT_OFF field is written and a WHEN_ON field is left out.
enum FieldCond_e : uint8_t {
    WHEN_ALWAYS,
    WHEN_ON,      /* enable byte is 1 */
    WHEN_NOT_OFF, /* enable byte is not 0 */
};

// One step of WriteFields. off counts from the start of the record handed to it, which for the
// fields of a group is the group's own start. Members that a kind does not use stay 0 or null.
struct ReqField_t {
    uint8_t kind;
    uint8_t cond;
    uint16_t off;
    uint16_t width;           /* bytes of a value; entries of names */
    const char *tag;
    const char *const *names;
    const ReqField_t *sub;
};

// The helpers fill in the members their kind does not use and cut offset and width to 16 bits, far
// above the 128 bytes a request may hold.
constexpr ReqField_t FldUint(const char *tag, size_t off, size_t width, uint8_t cond = WHEN_ALWAYS)
{
    return { FLD_UINT, cond, (uint16_t)off, (uint16_t)width, tag, nullptr, nullptr };
}
constexpr ReqField_t FldText(const char *tag, size_t off, size_t width, uint8_t cond = WHEN_ALWAYS)
{
    return { FLD_TEXT, cond, (uint16_t)off, (uint16_t)width, tag, nullptr, nullptr };
}
constexpr ReqField_t FldTac(size_t off, uint8_t cond = WHEN_ALWAYS)
{
    return { FLD_TAC, cond, (uint16_t)off, 1, "TRUNK_ACC_CODE", nullptr, nullptr };
}
constexpr ReqField_t FldTag(uint8_t kind, const char *tag)
{
    return { kind, WHEN_ALWAYS, 0, 0, tag, nullptr, nullptr };
}
// The number of names is taken from the array and stored as the width, so WriteFields can check
// the byte against it and a longer array needs no other change.
template <size_t N>
constexpr ReqField_t FldName(const char *tag, size_t off, const char *const (&names)[N])
{
    return { FLD_NAME, WHEN_ALWAYS, (uint16_t)off, (uint16_t)N, tag, names, nullptr };
}
// The condition covers the whole group, so the fields inside need none of their own. The offset
// moves the base, which lets one list serve records that hold the same structure at different
// places.
constexpr ReqField_t FldGroup(const ReqField_t *sub, size_t off, uint8_t cond)
{
    return { FLD_GROUP, cond, (uint16_t)off, 0, nullptr, nullptr, sub };
}
// Each list must end with this, since WriteFields has no count and runs until it meets it.
constexpr ReqField_t kEnd = { FLD_END, WHEN_ALWAYS, 0, 0, nullptr, nullptr, nullptr };

constexpr ReqField_t U8(const char *tag, size_t off, uint8_t cond = WHEN_ALWAYS) { return FldUint(tag, off, 1, cond); }
constexpr ReqField_t U16(const char *tag, size_t off) { return FldUint(tag, off, 2); }
constexpr ReqField_t U32(const char *tag, size_t off, uint8_t cond = WHEN_ALWAYS) { return FldUint(tag, off, 4, cond); }

// Builds the value byte by byte, so neither the alignment of the data nor the byte order of the
// CPU matters: E8 07 gives 0x07E8, or 2024. The width must not exceed 4.
uint32_t GetLe(const uint8_t *p, size_t width)
{
    uint32_t v = 0;
    for (size_t i = 0; i < width; i++)
        v |= (uint32_t)p[i] << (8 * i);
    return v;
}

void PutUint(FILE *fp, const char *tag, uint32_t v)
{
    fprintf(fp, "<%s>%u</%s>\n", tag, v, tag);
}

/* Text values are escaped so that a user's text cannot end or add elements;
 * an XML reader gives back the same text. */
void PutText(FILE *fp, const char *tag, const uint8_t *text, size_t width)
{
    // The search stays within the width, so a text that fills its field needs no NUL: seven digits
    // in a 7-byte field are all written. A field that starts with NUL gives an empty element.
    const void *nul = memchr(text, 0, width);
    size_t len = nul ? (size_t)((const uint8_t *)nul - text) : width;
    fprintf(fp, "<%s>", tag);
    for (size_t i = 0; i < len; i++) {
        switch (text[i]) {
        case '&': fputs("&amp;", fp); break;
        case '<': fputs("&lt;", fp); break;
        case '>': fputs("&gt;", fp); break;
        case '\'': fputs("&apos;", fp); break;
        case '"': fputs("&quot;", fp); break;
        default: fputc(text[i], fp); break;
        }
    }
    fprintf(fp, "</%s>\n", tag);
}

void PutEmpty(FILE *fp, const char *tag)
{
    fprintf(fp, "<%s></%s>\n", tag, tag);
}

// Elements appear in the order of the list, which need not be the order of the bytes. The enable
// byte is passed in and not read here, because it can lie outside the part of the record that a
// group covers.
void WriteFields(FILE *fp, const uint8_t *rec, const ReqField_t *f, uint8_t enable)
{
    for (; f->kind != FLD_END; f++) {
        if ((f->cond == WHEN_ON && enable != 1) || (f->cond == WHEN_NOT_OFF && enable == 0))
            continue;
        const uint8_t *p = rec + f->off;
        switch (f->kind) {
        case FLD_UINT: PutUint(fp, f->tag, GetLe(p, f->width)); break;
        case FLD_TEXT: PutText(fp, f->tag, p, f->width); break;
        case FLD_TAC:
            // A code of 9 is written as 9, while 0 gives the element with nothing in it.
            if (*p)
                PutUint(fp, f->tag, *p);
            else
                PutEmpty(fp, f->tag);
            break;
        case FLD_EMPTY: PutEmpty(fp, f->tag); break;
        case FLD_LINE: fprintf(fp, "%s\n", f->tag); break;
        case FLD_OPEN: fprintf(fp, "<%s>\n", f->tag); break;
        case FLD_CLOSE: fprintf(fp, "</%s>\n", f->tag); break;
        case FLD_NAME:
            // The range is tested before the table is read; a null entry marks a value inside the
            // range that has no name.
            if (*p < f->width && f->names[*p])
                fprintf(fp, "<%s>%s</%s>\n", f->tag, f->names[*p], f->tag);
            break;
        // p becomes the base of the inner list. The enable byte goes along unchanged, so
        // conditions inside a group still refer to the row's own byte.
        case FLD_GROUP: WriteFields(fp, p, f->sub, enable); break;
        }
    }
}

struct ReqBuilder_t;
// Writes what stands between the root tags, after a METHOD of the row. A 0 gives up the request;
// the function must leave fp open then, as WriteRequest closes it.
typedef int (*ReqWriteFn)(FILE *fp, const uint8_t *rec, uint32_t subIe, const ReqBuilder_t *row);

// Both are handled after the file is closed. No row sets both: the echo prints the plain text,
// which for an encrypted request would show its passwords.
enum { REQ_ENCRYPT = 1, REQ_ECHO = 2 };

/* One request form. Rows of one key are tried in order: a row of the
 * request's sub-IE, else a row for any sub-IE; a sub-IE without a row is
 * logged with refused. */
struct ReqBuilder_t {
    uint8_t key;          /* IE, child IE of IE 30, or SA feature of IE 28 */
    uint8_t subIe;        /* kSubIeAny: every sub-IE */
    int8_t method;        /* METHOD element first; -1 none */
    uint8_t flags;
    // Bytes copied from the caller's data, so the caller must supply at least this many. Fields
    // beyond it read as zero.
    uint16_t size;        /* IE data bytes */
    int16_t enableOff;    /* enable byte of the conditional fields; -1 none */
    const char *name;     /* in "Encrypt Failed in " */
    const char *root;
    // May be null when the key has a row for any sub-IE, since the lookup then always finds a row.
    // Otherwise it must be a format with one integer.
    const char *refused;
    const ReqField_t *fields;
    ReqWriteFn write;     /* instead of fields */
};

/* ---- element lists ---- */

const ReqField_t kAlarm[] = {
    FldTag(FLD_OPEN, "TIME"), U8("HOUR", 0), U8("MINUTE", 1), FldTag(FLD_CLOSE, "TIME"),
    U32("TYPE", 4), U32("CATEGORY", 8), kEnd,
};

// Day, month and a 2-byte year fill bytes 0 to 3, hour and minute 4 and 5. Bytes 6 and 7 are
// skipped, and the 4-byte category at 8 ends the 12 bytes of the row.
const ReqField_t kReminder[] = {
    FldTag(FLD_OPEN, "DATE"), U8("DAY", 0), U8("MONTH", 1), U16("YEAR", 2), FldTag(FLD_CLOSE, "DATE"),
    FldTag(FLD_OPEN, "TIME"), U8("HOUR", 4), U8("MINUTE", 5), FldTag(FLD_CLOSE, "TIME"),
    U32("CATEGORY", 8), kEnd,
};

#define GC(f) offsetof(GlobalContactCnfg_t, f)
#define CONTACT_OLD(base)                                                                          \
    FldText("OLD_NAME", (base) + GC(name), sizeof(GlobalContactCnfg_t::name)),                    \
        FldText("OLD_NUMBER", (base) + GC(number), sizeof(GlobalContactCnfg_t::number)),          \
        U16("INDEX_NUMBER", (base) + GC(index))
// The base lets the same elements be read from the first or the second contact of the data.
#define CONTACT_NEW(base)                                                                          \
    FldText("NEW_NAME", (base) + GC(name), sizeof(GlobalContactCnfg_t::name)),                    \
        FldText("NEW_NUMBER", (base) + GC(number), sizeof(GlobalContactCnfg_t::number))

// Add, edit and delete all write the same five elements; the ones that do not apply are left
// empty. An add has neither an old contact nor an index.
const ReqField_t kContactAdd[] = {
    FldTag(FLD_EMPTY, "OLD_NAME"), FldTag(FLD_EMPTY, "OLD_NUMBER"), FldTag(FLD_EMPTY, "INDEX_NUMBER"),
    CONTACT_NEW(0), kEnd,
};
// Two contacts stand back to back, the old one first: the row's 76 bytes are twice the 38 of an
// add or a delete. The index comes from the old one.
const ReqField_t kContactEdit[] = { CONTACT_OLD(0), CONTACT_NEW(sizeof(GlobalContactCnfg_t)), kEnd };
const ReqField_t kContactDelete[] = {
    CONTACT_OLD(0), FldTag(FLD_EMPTY, "NEW_NAME"), FldTag(FLD_EMPTY, "NEW_NUMBER"), kEnd,
};
#undef CONTACT_OLD
#undef CONTACT_NEW
#undef GC

#define CF(f) offsetof(CallFwdCnfg_t, f)
/* Forwarding target of a CallFwdCnfg_t, written when it is enabled. */
const ReqField_t kCallFwdTarget[] = {
    U32("TYPE", CF(type)), U32("DESTINATION_TYPE", CF(destType)), FldTac(CF(trunkAccCode)),
    FldText("DEST_NUM", CF(destNumber), FEATURE_DEST_NUM_LEN), U8("DUAL_RING", CF(dualRingEnableFlag)), kEnd,
};
// With forwarding off the request holds just STATUS; the target in the data is then not written.
const ReqField_t kCallFwd[] = {
    U8("STATUS", CF(enableFlag)), FldGroup(kCallFwdTarget, 0, WHEN_ON), kEnd,
};
// Indexed by the schedule byte: 0 gives WH, 1 BH and 2 NH. A larger value writes no SCH_TYPE, and
// the value for all schedules is taken care of in WriteCallFwdSchedule before this list is used.
const char *const kScheduleNames[] = { "WH", "BH", "NH" };
#define SR(f) (offsetof(CallFwdScheduledReq_t, entry) + offsetof(CallFwdCnfg_t, f))
/* The schedule, then one CallFwdCnfg_t. */
const ReqField_t kCallFwdSchedule[] = {
    U8("STATUS", SR(enableFlag)), FldName("SCH_TYPE", offsetof(CallFwdScheduledReq_t, scheduleIndex), kScheduleNames),
    FldGroup(kCallFwdTarget, offsetof(CallFwdScheduledReq_t, entry), WHEN_ON), kEnd,
};
#undef CF

// The message index goes out only when the feature is switched on, the type in both cases.
const ReqField_t kDnd[] = {
    U8("STATUS", offsetof(DndStatusReq_t, enableFlag)),
    U8("MESSAGE_INDEX", offsetof(DndStatusReq_t, selectedMsgIndex), WHEN_ON),
    U8("DND_TYPE", offsetof(DndStatusReq_t, dndFor)), kEnd,
};

#define HL(f) offsetof(HotlineCnfg_t, f)
const ReqField_t kHotline[] = {
    U8("STATUS", HL(enableFlag)), U32("TYPE", HL(type), WHEN_ON), FldTac(HL(tacId), WHEN_ON),
    FldText("DEST_NUM", HL(destNumber), FEATURE_DEST_NUM_LEN, WHEN_ON), U8("TIMER", HL(timer), WHEN_ON), kEnd,
};
#undef HL

#define NR(f) (offsetof(CallFwdNotRegisterReq_t, entry) + offsetof(CallFwdNotRegisterEntry_t, f))
// The null at index 4 keeps ALL at index 5; WriteCallFwdNotRegister refuses a 4 before this table
// is used.
const char *const kNotRegCaseNames[] = { "ALWAYS", "WH", "BH", "NH", nullptr, "ALL" };
/* Byte 0 the case, then one CallFwdNotRegisterEntry_t; STATUS is written
 * before the case is checked. */
const ReqField_t kNotRegStatus[] = { U8("STATUS", NR(enableFlag)), kEnd };
// SCH_TYPE is written with the feature on or off, so that a switch-off still names its case. The
// target follows only when it is on.
const ReqField_t kNotRegTarget[] = {
    FldName("SCH_TYPE", offsetof(CallFwdNotRegisterReq_t, caseIndex), kNotRegCaseNames), U32("DESTINATION_TYPE", NR(destType), WHEN_ON),
    FldTac(NR(trunkAccCode), WHEN_ON), FldText("DEST_NUM", NR(destNumber), FEATURE_DEST_NUM_LEN, WHEN_ON), kEnd,
};

const ReqField_t kLanguage[] = { U32("SELECTED_LANG", 0), kEnd };
const ReqField_t kNone[] = { kEnd };
const ReqField_t kMessageIndex[] = { U8("MESSAGE_INDEX", 0), kEnd };
// The name comes first in the data, bytes 0 to 12, and the number follows in 13 to 29, which makes
// the 30 of the row. The request has them the other way round.
const ReqField_t kAutoRedial[] = { FldText("NUMBER", 13, 17), FldText("NAME", 0, 13), kEnd };
const ReqField_t kMwi[] = {
    U8("STATUS", offsetof(MessageWaitSetCnfg_t, setFlag)),
    FldText("NUMBER", offsetof(MessageWaitSetCnfg_t, stationNumber), sizeof(MessageWaitSetCnfg_t::stationNumber)),
    kEnd,
};
const ReqField_t kDoor[] = { FldTag(FLD_LINE, "<STATUS>1</STATUS>"), kEnd };
const ReqField_t kDeptNumber[] = { FldText("NUMBER", 0, 7), kEnd };
// Number in bytes 0 to 6, status in 7, type in 8 to 11, destination type in 12 to 15 and
// destination in 16 to 22. The enable byte of the row is the status at 7, so a 0 there leaves out
// the last three elements.
const ReqField_t kDeptCallFwd[] = {
    FldText("NUMBER", 0, 7), U8("FWD_STATUS", 7), U32("TYPE", 8, WHEN_NOT_OFF),
    U32("DESTINATION_TYPE", 12, WHEN_NOT_OFF), FldText("DEST_NUM", 16, 7, WHEN_NOT_OFF), kEnd,
};
const ReqField_t kDynLock[] = {
    U32("LEVEL", offsetof(DynamicLockReq_t, selectedLockLevel)), U8("TIMER", offsetof(DynamicLockReq_t, lockTimer)),
    FldText("USER_PASSWD", offsetof(DynamicLockReq_t, userPassword), DYN_LOCK_PSWD_LEN), kEnd,
};
const ReqField_t kConference[] = {
    U8("NUMBER", offsetof(ConferenceDialInReq_t, conferenceNumber)),
    FldText("PASSWORD", offsetof(ConferenceDialInReq_t, conferencePassword), CONF_PSWD_LEN), kEnd,
};

/* IE 30 operations: offsets in the data after the child byte. */
#define CH(type, f) (offsetof(type, f) - 1)
// The structures start with the child byte, but the data handed to these rows begins behind it,
// hence the 1 taken off: a member at offset 1 is read from byte 0. The row sizes are one less for
// the same reason.
#define CH_TEXT(tag, type, f, cond) FldText(tag, CH(type, f), sizeof(type::f), cond)
const ReqField_t kAcb[] = {
    CH_TEXT("NUMBER", GenAcbReq_t, acbNumber, WHEN_ALWAYS), CH_TEXT("NAME", GenAcbReq_t, acbName, WHEN_ALWAYS), kEnd,
};
const ReqField_t kFollowMe[] = {
    CH_TEXT("NUMBER", GenFollowMeReq_t, stationNumber, WHEN_ALWAYS),
    CH_TEXT("PASSWD", GenFollowMeReq_t, stationPassword, WHEN_ALWAYS), kEnd,
};
const ReqField_t kKeyPadLock[] = {
    U8("STATUS", CH(GenKeypadLockReq_t, status)),
    CH_TEXT("USER_PASSWD", GenKeypadLockReq_t, userPassword, WHEN_ALWAYS), kEnd,
};
const ReqField_t kStatus[] = { U8("STATUS", CH(GenStatusReq_t, status)), kEnd };
const ReqField_t kUserPassword[] = {
    CH_TEXT("OLD", GenUserPasswordReq_t, oldPassword, WHEN_ALWAYS),
    CH_TEXT("NEW", GenUserPasswordReq_t, newPassword, WHEN_ALWAYS), kEnd,
};
// With status 0 neither number nor password is written. The row's enableOff points at this same
// status byte.
const ReqField_t kWalkIn[] = {
    U8("STATUS", CH(GenWalkInReq_t, status)), CH_TEXT("NUMBER", GenWalkInReq_t, stationNumber, WHEN_ON),
    CH_TEXT("PASSWD", GenWalkInReq_t, stationPassword, WHEN_ON), kEnd,
};

const ReqField_t kSaPassword[] = { FldText("SA_PSWD", 0, 13), kEnd };
// Query and change share the layout of 20 bytes, the password in the first 16 and the mode in the
// last 4. A query does not write the mode.
const ReqField_t kSaDayNightGet[] = {
    FldTag(FLD_LINE, "<CMD_ID>DY_NG_MD</CMD_ID>"), FldText("SA_PSWD", 0, 16), kEnd,
};
const ReqField_t kSaDayNightSet[] = {
    FldTag(FLD_LINE, "<CMD_ID>DY_NG_MD</CMD_ID>"), FldText("SA_PSWD", 0, 16), U32("DY_NG", 16), kEnd,
};

/* ---- builders with a rule of their own ---- */

uint8_t EnableOf(const uint8_t *rec, const ReqBuilder_t *row)
{
    // A row without an enable byte counts as off, so a list with conditional fields needs an
    // enableOff in its row, or those fields are left out.
    return row->enableOff >= 0 ? rec[row->enableOff] : 0;
}

/* Schedule 4 stands for every schedule and carries no entry. */
int WriteCallFwdSchedule(FILE *fp, const uint8_t *rec, uint32_t, const ReqBuilder_t *row)
{
    // Tested before the list is used, because for this value the entry must not be read: the
    // request is a fixed STATUS 0 for all schedules.
    if (rec[offsetof(CallFwdScheduledReq_t, scheduleIndex)] == CALL_FWD_SCHEDULE_ALL) {
        fputs("<STATUS>0</STATUS>\n<SCH_TYPE>ALL</SCH_TYPE>\n", fp);
        return 1;
    }
    WriteFields(fp, rec, row->fields, EnableOf(rec, row));
    return 1;
}

/* The port type depends on the server type; a sub-IE other than delete only
 * loses the METHOD element. */
int WriteTrunkReservation(FILE *fp, const uint8_t *rec, uint32_t subIe, const ReqBuilder_t *)
{
    if (subIe == SUB_IE_CNFG_DELETE)
        PutUint(fp, "METHOD", 0);
    else
        DebugPrint(DBG_SYS_ERR, "Invalid Method %d in prepareTrunkReservationCnfgfileFn", (int)subIe);
    // The record holds a port type for each kind of server, and the phone's configured server type
    // picks the one to send; 9 takes qrbPortType, others portType.
    size_t typeOff = phoneCnfg.serverType == kQrbServerType ? offsetof(TrunkResEntry_t, qrbPortType)
                                                            : offsetof(TrunkResEntry_t, portType);
    PutUint(fp, "TYPE", GetLe(rec + typeOff, 4));
    PutText(fp, "PORT_NUMBER", rec + offsetof(TrunkResEntry_t, portNumber), TRUNK_RES_PORT_NUM_LEN);
    return 1;
}

int WriteCallFwdNotRegister(FILE *fp, const uint8_t *rec, uint32_t, const ReqBuilder_t *row)
{
    // Split in two lists because STATUS goes out before the case is judged. A refused case returns
    // 0, and WriteRequest then drops the request.
    uint8_t enable = EnableOf(rec, row);
    WriteFields(fp, rec, kNotRegStatus, enable);
    uint8_t caseIndex = rec[offsetof(CallFwdNotRegisterReq_t, caseIndex)];
    if (caseIndex == 4 || caseIndex > CALL_FWD_NOT_REGISTER_ALL) {
        DebugPrint(DBG_SYS_ERR, "Invalid  type in prepareCallFwdNotRegisterCnfgfileFn \n");
        return 0;
    }
    WriteFields(fp, rec, kNotRegTarget, enable);
    return 1;
}

/* ---- rows ---- */

#define ALARM_REFUSED "Invalid ieSubType %d in prepareAlarmCnfgfileFn \n"
#define CONTACT_REFUSED "Invalid ieSubType %d in prepareGlobalContactCnfgfile \n"
#define REMINDER_REFUSED "Invalid ieSubType %d in prepareReminderCnfgfile \n"
#define CONF_REFUSED "Invalid ieSubType %d in prepareConferenceCnfgfileFn \n"
#define DEPT_REFUSED "Invalid SUB_IE[%d] recieved in Dept Grp Call Forward\n"

// Size and enableOff must match the offsets in the row's list. CALL_FWD and HOTLINE give the
// enable byte as a plain 0, so they count on enableFlag being the first member. Rows of one key
// must agree on REQ_ENCRYPT, as IsAutoCnfgPostEncrypted looks at the first of them.
const ReqBuilder_t kIeRows[] = {
    { IE_CNFG_ALARM, SUB_IE_CNFG_ADD, 1, 0, 12, -1, "prepareAlarmCnfgfileFn", "ALARM", ALARM_REFUSED, kAlarm, nullptr },
    { IE_CNFG_ALARM, SUB_IE_CNFG_DELETE, 0, 0, 12, -1, "prepareAlarmCnfgfileFn", "ALARM", ALARM_REFUSED, kAlarm, nullptr },
    { IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_ADD, 1, 0, 38, -1, "prepareGlobalContactCnfgfileFn", "GLOBAL_CONTACT",
      CONTACT_REFUSED, kContactAdd, nullptr },
    { IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_EDIT, 2, 0, 76, -1, "prepareGlobalContactCnfgfileFn", "GLOBAL_CONTACT",
      CONTACT_REFUSED, kContactEdit, nullptr },
    { IE_CNFG_DIRECTORY_CONTACTS, SUB_IE_CNFG_DELETE, 0, 0, 38, -1, "prepareGlobalContactCnfgfileFn",
      "GLOBAL_CONTACT", CONTACT_REFUSED, kContactDelete, nullptr },
    { IE_CNFG_REMINDER, SUB_IE_CNFG_ADD, 1, 0, 12, -1, "prepareReminderCnfgfileFn", "REMINDER", REMINDER_REFUSED,
      kReminder, nullptr },
    { IE_CNFG_REMINDER, SUB_IE_CNFG_DELETE, 0, 0, 12, -1, "prepareReminderCnfgfileFn", "REMINDER", REMINDER_REFUSED,
      kReminder, nullptr },
    { IE_CNFG_PHONE, kSubIeAny, -1, 0, 4, -1, "prepareLanguageCnfgfileFn", "LANGUAGE", nullptr, kLanguage, nullptr },
    { IE_CNFG_CALL_FWD, kSubIeAny, -1, 0, sizeof(CallFwdCnfg_t), 0, "prepareCallFwdCnfgfileFn", "CALL_FWD", nullptr,
      kCallFwd, nullptr },
    { IE_CNFG_CALL_FWD_SCHEDULED, kSubIeAny, -1, 0, sizeof(CallFwdScheduledReq_t), SR(enableFlag), "prepareCallFwdSchCnfgfileFn",
      "CALL_FWD_SCHEDULE", nullptr, kCallFwdSchedule, WriteCallFwdSchedule },
    { IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_SET, 1, 0, 0, -1, "prepareAllFeatureCnfgfileFn", "CANCEL_ALL_FEATURE",
      "Invalid ieSubType %d in prepareAllFeatureCnfgfileFn \n", kNone, nullptr },
    { IE_CNFG_DND, kSubIeAny, -1, 0, sizeof(DndStatusReq_t), offsetof(DndStatusReq_t, enableFlag), "prepareDndCnfgfileFn", "DND", nullptr, kDnd, nullptr },
    { IE_CNFG_HOTLINE, kSubIeAny, -1, 0, sizeof(HotlineCnfg_t), 0, "prepareHotlineCnfgfileFn", "HOTLINE", nullptr,
      kHotline, nullptr },
    { IE_CNFG_PRESENCE, kSubIeAny, -1, 0, 1, -1, "preparePresenceCnfgfileFn", "PRESENCE", nullptr, kMessageIndex,
      nullptr },
    { IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_DELETE, 0, 0, 30, -1, "prepareAutoRedialCnfgfileFn", "AUTO_REDIAL",
      "Invalid ieSubType %d in prepareAutoRedialCnfgfileFn \n", kAutoRedial, nullptr },
    { IE_CNFG_TRUNK_RES, kSubIeAny, -1, 0, sizeof(TrunkResEntry_t), -1, "prepareTrunkReservationCnfgfileFn",
      "TRUNK_RES", nullptr, kNone, WriteTrunkReservation },
    { IE_CNFG_MESSAGE_WAIT, kSubIeAny, -1, 0, sizeof(MessageWaitSetCnfg_t), -1, "prepareMWICnfgfileFn", "MWI", nullptr, kMwi, nullptr },
    { IE_CNFG_DOOR_CONTROLLER, kSubIeAny, -1, 0, 0, -1, "prepareTolvaDoorCnfgfile", "TOLVA_DOOR", nullptr, kDoor,
      nullptr },
    { IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_GET_DATA, -1, REQ_ECHO, 7, -1, "prepareDeptGrpCallFrwdCnfgfile",
      "DEPT_NUMBER", DEPT_REFUSED, kDeptNumber, nullptr },
    { IE_CNFG_DEPT_GROUP_CALL_FWD, SUB_IE_CNFG_SET, -1, REQ_ECHO, 24, 7, "prepareDeptGrpCallFrwdCnfgfile",
      "DEPT_CALL_FWD", DEPT_REFUSED, kDeptCallFwd, nullptr },
    { IE_CNFG_DYNAMIC_LOCK, kSubIeAny, -1, REQ_ENCRYPT, sizeof(DynamicLockReq_t), -1, "prepareDynLockCnfgfileFn", "DYN_LOCK", nullptr,
      kDynLock, nullptr },
    { IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_ADD, 1, REQ_ENCRYPT, sizeof(ConferenceDialInReq_t), -1, "prepareConferenceCnfgfileFn", "CONFERENCE",
      CONF_REFUSED, kConference, nullptr },
    { IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_DELETE, 0, REQ_ENCRYPT, sizeof(ConferenceDialInReq_t), -1, "prepareConferenceCnfgfileFn", "CONFERENCE",
      CONF_REFUSED, kConference, nullptr },
    { IE_CNFG_CALL_FWD_NOT_REGISTER, kSubIeAny, -1, 0, sizeof(CallFwdNotRegisterReq_t), NR(enableFlag),
      "prepareCallFwdNotRegisterCnfgfileFn", "CALL_FORWARD_NOT_REGISTERED", nullptr, kNone, WriteCallFwdNotRegister },
};
#undef NR
#undef SR

/* IE 30: keyed by the child IE, data after the child byte. */
const ReqBuilder_t kChildRows[] = {
    { CHILD_IE_CNFG_ACB, SUB_IE_CNFG_DELETE, 0, 0, sizeof(GenAcbReq_t) - 1, -1, "prepareAcbCnfgfileFn", "ACB",
      "Invalid ieSubType %d in prepareAcbCnfgfileFn \n", kAcb, nullptr },
    { CHILD_IE_CNFG_FOLLOW_ME, kSubIeAny, -1, REQ_ENCRYPT, sizeof(GenFollowMeReq_t) - 1, -1, "prepareFollowMeCnfgfileFn", "FOLLOW_ME", nullptr,
      kFollowMe, nullptr },
    { CHILD_IE_CNFG_KEYPAD_LOCK, kSubIeAny, -1, REQ_ENCRYPT, sizeof(GenKeypadLockReq_t) - 1, -1, "prepareKeyPadLockCnfgfileFn", "KEYPAD_LOCK",
      nullptr, kKeyPadLock, nullptr },
    { CHILD_IE_CNFG_LCS, kSubIeAny, -1, 0, sizeof(GenStatusReq_t) - 1, -1, "prepareLCSCnfgfileFn", "LCS", nullptr, kStatus, nullptr },
    { CHILD_IE_CNFG_CLIR, kSubIeAny, -1, 0, sizeof(GenStatusReq_t) - 1, -1, "prepareCLIRCnfgfileFn", "CLIR", nullptr, kStatus, nullptr },
    { CHILD_IE_CNFG_USER_PASSWORD, kSubIeAny, -1, REQ_ENCRYPT, sizeof(GenUserPasswordReq_t) - 1, -1, "prepareUserPasswordCnfgfileFn",
      "CHANGE_PASSWD", nullptr, kUserPassword, nullptr },
    { CHILD_IE_CNFG_WALKIN, kSubIeAny, -1, REQ_ENCRYPT, sizeof(GenWalkInReq_t) - 1, CH(GenWalkInReq_t, status), "prepareWalkInCosCnfgfileFn", "WALK_IN", nullptr,
      kWalkIn, nullptr },
};

#undef CH_TEXT
#undef CH

/* IE 28: keyed by the SA feature, data after the feature byte. */
#define SA_REFUSED "Invalid SUB_IE recieved from GUI application - [%d]\n"
// The password feature takes any sub-IE, while the day/night feature has one root element for a
// query and another for a change. All rows are encrypted, which IsAutoCnfgPostEncrypted takes for
// granted.
const ReqBuilder_t kSaRows[] = {
    { FEATURE_SA_MODE_PASSWORD, kSubIeAny, -1, REQ_ENCRYPT, 13, -1, "prepareSaPwdCnfgfile()", "SA_MODE", nullptr,
      kSaPassword, nullptr },
    { FEATURE_SA_MODE_SET_DAY_NIGHT_MODE, SUB_IE_CNFG_GET_DATA, -1, REQ_ENCRYPT, 20, -1,
      "prepareSaDayNightModeCnfgfile()", "SA_COMMAND_STS", SA_REFUSED, kSaDayNightGet, nullptr },
    { FEATURE_SA_MODE_SET_DAY_NIGHT_MODE, SUB_IE_CNFG_SET, -1, REQ_ENCRYPT, 20, -1,
      "prepareSaDayNightModeCnfgfile()", "SA_COMMAND", SA_REFUSED, kSaDayNightSet, nullptr },
};

// Gives two answers: the row to use, and through anyOfKey the first row of the key whatever its
// sub-IE. This lets callers tell an unknown key, where both are null, from a known key with a
// sub-IE it does not accept.
template <size_t N>
const ReqBuilder_t *FindRow(const ReqBuilder_t (&rows)[N], uint32_t key, uint32_t subIe, const ReqBuilder_t **anyOfKey)
{
    const ReqBuilder_t *found = nullptr;
    *anyOfKey = nullptr;
    for (const ReqBuilder_t &r : rows) {
        if (r.key != key)
            continue;
        if (!*anyOfKey)
            *anyOfKey = &r;
        // A row of the exact sub-IE replaces one for any sub-IE found earlier, and the latter does
        // not replace a row already found, so the exact row wins in either order.
        if (r.subIe == subIe || (r.subIe == kSubIeAny && !found))
            found = &r;
    }
    return found;
}

/* Prints the request to the daemon's standard output, then an empty line. */
void EchoRequestFile()
{
    // Reads the file back by its path, so it has to run after the request was written out and
    // closed. If the file cannot be opened, just the empty line is printed.
    FILE *in = fopen(SysPath(AUTO_CNFG_POST_XML_FILE).c_str(), "r");
    if (in) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0)
            fwrite(buf, 1, n, stdout);
        fclose(in);
    }
    fputs("\n", stdout);
    fflush(stdout);
}

int WriteRequest(FILE *fp, const ReqBuilder_t *row, const uint8_t *data, uint32_t subIe)
{
    // The copy starts as zeros and holds at most 128 bytes, so a list may read past the row's size
    // within the copy and finds zeros. Rows of size 0 copy nothing.
    uint8_t rec[kReqDataMax] = {};
    memcpy(rec, data, row->size < sizeof rec ? row->size : sizeof rec);
    fputs(kXmlDecl, fp);
    fprintf(fp, "<%s>\n", row->root);
    // Goes in front of all other elements. Rows with -1 write none here, though
    // WriteTrunkReservation may add its own.
    if (row->method >= 0)
        PutUint(fp, "METHOD", (uint32_t)row->method);
    if (row->write) {
        if (!row->write(fp, rec, subIe, row)) {
            closeCnfgFile(fp);
            return 0;
        }
    } else {
        WriteFields(fp, rec, row->fields, EnableOf(rec, row));
    }
    fprintf(fp, "</%s>\n", row->root);
    // The close comes before echo and encryption, because both work on the file by name and need
    // it complete. Its result also tells whether one of the writes above failed.
    if (!closeCnfgFile(fp)) {
        /* A cut or empty request is never posted. */
        DebugPrint(DBG_SYS_ERR, "Failed to write the request file in %s\n", row->name);
        unlink(SysPath(AUTO_CNFG_POST_XML_FILE).c_str());
        return 0;
    }
    if (row->flags & REQ_ECHO)
        EchoRequestFile();
    if (!(row->flags & REQ_ENCRYPT))
        return 1;
    // The result is kept until the plain file is removed, so that the removal happens whether or
    // not the encryption worked.
    int encrypted = AesEncryptSendFile(AUTO_CNFG_POST_XML_FILE, AUTO_CNFG_POST_AES_FILE, GetSystemPassword());
    /* The plain copy holds the passwords in the clear: only the encrypted one stays. */
    unlink(SysPath(AUTO_CNFG_POST_XML_FILE).c_str());
    if (!encrypted) {
        DebugPrint(DBG_SYS_ERR, "Encrypt Failed in %s\n", row->name);
        return 0;
    }
    return 1;
}

/* Opens the request file and writes the row of key and sub-IE; a key
 * without rows writes nothing. */
template <size_t N>
int BuildRequest(const ReqBuilder_t (&rows)[N], uint32_t key, uint32_t subIe, const uint8_t *data)
{
    // Takes a request from the lookup to the finished file. data must point behind the IE, sub-IE
    // and child bytes, at the first byte the row's offsets count from.
    const ReqBuilder_t *anyOfKey;
    const ReqBuilder_t *row = FindRow(rows, key, subIe, &anyOfKey);
    if (!anyOfKey)
        return 0;
    /* A configUpdate.aes of an earlier request never stands for this one. */
    unlink(SysPath(AUTO_CNFG_POST_AES_FILE).c_str());
    // Opening empties the request file, so nothing of an earlier request stays in it. This happens
    // before the sub-IE is judged.
    FILE *fp = openCnfgFile(AUTO_CNFG_POST_XML_FILE);
    if (!fp) {
        DebugPrint(DBG_SYS_ERR, "Failed to open the request file in %s\n", anyOfKey->name);
        return 0;
    }
    if (!row) {
        // No row for any sub-IE exists here, so refused must be set in the first row of the key.
        DebugPrint(DBG_SYS_ERR, anyOfKey->refused, (int)subIe);
        closeCnfgFile(fp);
        return 0;
    }
    return WriteRequest(fp, row, data, subIe);
}

}  // namespace

// Path is resolved through SysPath, and the old content is dropped. The caller owns the stream and
// gives it back through closeCnfgFile; null means the failure was logged.
FILE *openCnfgFile(const char *path)
{
    FILE *fp = fopen(SysPath(path).c_str(), "w");
    if (!fp)
        DebugPrint(DBG_SYS_ERR, "Failed to Open '%s' for write, ErrNo = %s\n", path, strerror(errno));
    return fp;
}

int closeCnfgFile(FILE *fp)
{
    if (!fp)
        return 0;
    // The prints into the file are not checked one by one; ferror reports here whether one of them
    // failed. The flush then moves the buffered rest out, so that a full disk shows up before the
    // file is used.
    int ok = !ferror(fp) && fflush(fp) == 0;
    int err = errno;
    // fflush hands the data to the system, fsync to the storage; the order matters, since fsync
    // does not see what is still in the stream's buffer.
    if (ok && fsync(fileno(fp)) != 0) {
        ok = 0;
        err = errno;
    }
    // The stream is closed even after an earlier failure. errno is kept from the first step that
    // failed, as later calls may overwrite it.
    if (fclose(fp) != 0 && ok) {
        ok = 0;
        err = errno;
    }
    if (!ok)
        DebugPrint(DBG_SYS_ERR, "Failed to write the request file, ErrNo = %s\n", strerror(err));
    return ok;
}

int PrepareSaModeXmlFile(uint8_t saFeature, uint32_t subIe, const uint8_t *data)
{
    DebugPrint(DBG_SYS_INFO, "In PrepareSaModeXmlFile() [SA Command = %d] [SUB_IE = %d]\n", saFeature, (int)subIe);
    const ReqBuilder_t *anyOfKey;
    // Looked up here just for the log line: BuildRequest returns 0 without a word for an unknown
    // key. It then does its own lookup for the row.
    FindRow(kSaRows, saFeature, subIe, &anyOfKey);
    if (!anyOfKey) {
        DebugPrint(DBG_SYS_ERR, "Invalid SA Command recieved from UI Application - %d \n", saFeature);
        return 0;
    }
    return BuildRequest(kSaRows, saFeature, subIe, data);
}

// Byte 0 is the IE and byte 1 the sub-IE. For IE 28 and IE 30 byte 2 is the feature or child IE
// and the data starts at 3, for the others at 2. No length is passed, so the caller must supply as
// many bytes as the row's size.
int PrepareXmlFile(const uint8_t *data)
{
    if (!data)
        return 0;
    uint8_t ie = data[0];
    uint8_t subIe = data[1];
    DebugPrint(DBG_SYS_INFO, "In PrepareXmlFile() [IE = %d] and [SubIE = %d]\n", ie, subIe);
    if (ie == IE_CNFG_SA_MODE) {
        // Kept in a global beyond this call, and set before the feature is checked, so it holds
        // the last one asked for even if that was refused.
        saModeFeatureId = data[2];
        return PrepareSaModeXmlFile(data[2], subIe, data + 3);
    }
    if (ie == IE_CNFG_GENERAL) {
        // Set before the range check, so it also changes for a child IE that is then refused.
        postChildIeCnfg = data[2];
        if (data[2] >= 10)
            return 0;
        return BuildRequest(kChildRows, data[2], subIe, data + 3);
    }
    return BuildRequest(kIeRows, ie, subIe, data + 2);
}

int IsAutoCnfgPostEncrypted(uint32_t ie, uint32_t childIe)
{
    // Tells from the tables which of the two files a request produces, without building it. The
    // sub-IE is not needed because the rows of one key have the same REQ_ENCRYPT flag; a key
    // without rows gives 0.
    const ReqBuilder_t *anyOfKey = nullptr;
    if (ie == IE_CNFG_SA_MODE)
        return 1; /* every SA-mode request */
    if (ie == IE_CNFG_GENERAL)
        FindRow(kChildRows, childIe, kSubIeAny, &anyOfKey);
    else
        FindRow(kIeRows, ie, kSubIeAny, &anyOfKey);
    return anyOfKey && (anyOfKey->flags & REQ_ENCRYPT) ? 1 : 0;
}
