/* Received provisioning files: each file state's parser and writer, the
 * records pre-set before parsing, and the decryption of the encrypted
 * files into appFile. */
#include "AutoCnfgFiles.h"

#include <unistd.h>

#include <cstring>
#include <memory>

#include "config/AutoCnfg.h"
#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "core/DebugLog.h"
#include "phonesys/Path.h"

namespace {

// Takes a downloaded file from curl_output to the stored records. The caller's state selects a
// record type with its parser, writer and optional preset, and shared templates run these in a
// fixed order: zero, preset, parse, write. Encrypted files first pass through appFile, which
// exists only while they are being parsed and written. The contact directory, the server list and
// the feature file have their own routines, because they fill several records or need other writer
// arguments.
const char *const kOutput = AUTO_CNFG_OUTPUT_FILE;
const char *const kAppFile = AUTO_CNFG_APP_FILE;

void RemoveAppFile()
{
    // The result is ignored on purpose: the file is often absent, and that is the wanted outcome.
    unlink(SysPath(kAppFile).c_str());
}

/* curl_output decrypted into appFile with the system password. */
int DecryptRcvdFile(const char *what)
{
    // Clears a leftover from an earlier run first, so that a failed decryption cannot leave old
    // contents to be parsed as new.
    RemoveAppFile();
    if (AesDecryptRcvdFile(kOutput, kAppFile, GetSystemPassword()))
        return 1;
    // A decryption that stops midway may have written part of the plain text, so that is removed
    // as well.
    RemoveAppFile();
    DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to Decrypt %s\n", what);
    return 0;
}

/* A table of count records: zeroed, pre-set, parsed from path and written. */
template <typename T>
int ParseWrite(const char *path, size_t count, void (*preset)(T *), int (*parse)(const char *, T *),
               int (*write)(T *, unsigned char), uint8_t staging)
{
    // The trailing () zeroes the records, and the unique_ptr frees them on each return path. The
    // table is on the heap because count can be large.
    std::unique_ptr<T[]> table(new T[count]());
    // Must come before the parser, so that values from the file replace the preset ones and not
    // the other way round.
    if (preset)
        preset(table.get());
    // The parser is not told count, so count has to be the table size that this parser expects.
    // Nothing is written when it fails, and the stored records stay as they were.
    if (!parse(path, table.get())) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to parse %s\n", path);
        return 0;
    }
    if (!write(table.get(), staging)) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to write the records of %s\n", path);
        return 0;
    }
    return 1;
}

// The single record case, run as a table of one so that both kinds share the same order and error
// handling.
template <typename T>
int ParseWriteOne(const char *path, void (*preset)(T *), int (*parse)(const char *, T *),
                  int (*write)(T *, unsigned char), uint8_t staging)
{
    return ParseWrite<T>(path, 1, preset, parse, write, staging);
}

/* An encrypted file: decrypted into appFile for use(), then the plain
 * copy, which holds passwords, is removed. */
template <typename Use>
AcFileResult_e WithDecrypted(const char *what, Use use)
{
    // On this path use() is not called and appFile is already gone, so there is nothing to clean
    // up.
    if (!DecryptRcvdFile(what))
        return AC_FILE_DECRYPT_FAILED;
    // The result is held back until appFile is removed, so the plain copy goes after a failed
    // parse or write too. A use() must therefore not keep the path for later.
    AcFileResult_e r = use();
    RemoveAppFile();
    return r;
}

/* An encrypted file of one record, parsed from appFile. */
template <typename T>
AcFileResult_e ParseWriteEncrypted(const char *what, void (*preset)(T *), int (*parse)(const char *, T *),
                                   int (*write)(T *, unsigned char), uint8_t staging)
{
    // The lambda borrows the arguments by reference, which holds because WithDecrypted calls it
    // before returning.
    return WithDecrypted(what, [&] {
        return ParseWriteOne<T>(kAppFile, preset, parse, write, staging) ? AC_FILE_DONE : AC_FILE_FAILED;
    });
}

/* Writers without a staging flag. */
int WriteLanguage(LanguageStrCnfg_t *t, unsigned char) { return WriteLanguageStrCnfg(t); }
// These wrappers give the writers the two-argument form that ParseWrite calls; the staging value
// ends here, so such files are written the same way for 0 and 1.
int WritePhone(PhoneCnfg_t *r, unsigned char) { return ValidateWritePhoneCnfg(r); }
int WriteSip(SipCnfg_t *r, unsigned char) { return ValidateWriteSipCnfg(r); }
int WriteCallPickUp(CallPickUpCnfg_t *r, unsigned char) { return ValidateWriteCallPickUpCnfg(r); }

/* Directory parts: the global contact writer takes five part slots. */
enum { GC_PART1, GC_PART1_2, GC_PART1_3, GC_PART2, GC_PART3, GC_SLOTS };

// Passes the slots in enum order, so the enum and this argument list must change together. A null
// slot marks a part that this call does not supply.
int WriteGlobalSlots(GlobalContactCnfg_t *slot[GC_SLOTS], uint8_t staging)
{
    return WriteGlobalContactCnfg(slot[GC_PART1], slot[GC_PART1_2], slot[GC_PART1_3], slot[GC_PART2], slot[GC_PART3],
                                  staging);
}

/* Which of the directory parts 2 and 3 a global contact file writes. */
enum GcParts {
    GC_PARTS_NONE,    /* the file has only its first part */
    GC_PARTS_PRESENT, /* each part the file has, after part 1 alone */
    GC_PARTS_ALWAYS,  /* both with part 1, empty when the file lacks them */
};

/* A global contact file: part 1 of part1Max entries into slot firstSlot,
 * parts 2 and 3 as parts says. */
int ProcGlobalContact(size_t part1Max, int firstSlot, GcParts parts, uint8_t staging)
{
    // The three parts are allocated and zeroed whatever the mode, so in GC_PARTS_ALWAYS a part
    // missing from the file is still a valid empty table.
    std::unique_ptr<GlobalContactCnfg_t[]> part1(new GlobalContactCnfg_t[part1Max]());
    std::unique_ptr<GlobalContactCnfg_t[]> part2(new GlobalContactCnfg_t[GLOBAL_CONTACT2_CNFG_MAX]());
    std::unique_ptr<GlobalContactCnfg_t[]> part3(new GlobalContactCnfg_t[GLOBAL_CONTACT3_CNFG_MAX]());
    // Without parts the parser gets null tables for parts 2 and 3 and can fill only part 1.
    const int withParts = parts != GC_PARTS_NONE;
    unsigned char has2 = 0, has3 = 0;
    if (!XmlParse_ParseGlobalContactCnfg(kOutput, part1.get(), (int)part1Max, withParts ? part2.get() : nullptr,
                                         withParts ? part3.get() : nullptr, &has2, &has3)) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to parse %s\n", kOutput);
        return 0;
    }
    // Starts with no part selected; only the slots set below reach the writer.
    GlobalContactCnfg_t *slot[GC_SLOTS] = {};
    slot[firstSlot] = part1.get();
    // One call hands over three tables. For the third contact file the slots are { -, -, part1,
    // part2, part3 }, and has2 and has3 play no role.
    if (parts == GC_PARTS_ALWAYS) {
        slot[GC_PART2] = part2.get();
        slot[GC_PART3] = part3.get();
        return WriteGlobalSlots(slot, staging);
    }
    // Part 1 goes out alone first, and a failure here keeps parts 2 and 3 from being written.
    if (!WriteGlobalSlots(slot, staging))
        return 0;
    if (!has2 && !has3)
        return 1;
    // Part 1 has been written, so its slot is cleared to keep the second call to the extra parts.
    // With has2 = 1 and has3 = 0 that call gets { -, -, -, part2, - }.
    slot[firstSlot] = nullptr;
    slot[GC_PART2] = has2 ? part2.get() : nullptr;
    slot[GC_PART3] = has3 ? part3.get() : nullptr;
    return WriteGlobalSlots(slot, staging);
}

int ProcServerList()
{
    AutoCnfgServerList_t list;
    // The list is a local record, so it is zeroed by hand; the templates get this from their
    // allocation.
    memset(&list, 0, sizeof list);
    if (!XmlParse_ServerListCnfg(kOutput, &list)) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Server List Parse Failed !\n");
        return 0;
    }
    // The writer gets a fixed 0, so the staging value of the caller has no effect on the server
    // list.
    return WriteServerListCnfg(&list, 0);
}

}  // namespace

// Maps a state to the record type, the table size and the functions for its file. Plain files are
// read straight from curl_output and end in ok, while encrypted ones return directly. To add a
// file, choose the template by record count and encryption, and pass nullptr as the preset when
// zeroed records are the right start.
AcFileResult_e ProcAutoCnfgRcvdFile(uint32_t state, uint8_t staging)
{
    // Stays 0 for a state without a case, so an unexpected state is reported as a failure.
    int ok = 0;
    switch (state) {
    case AUTO_CNFG_LANG_FILE_WAIT:
        ok = ParseWriteOne<LanguageStrCnfg_t>(kOutput, nullptr, XmlParse_ParseLanguageCnfg, WriteLanguage, staging);
        break;
    case AUTO_CNFG_STATION_CONTACT_FILE_WAIT:
        ok = ParseWrite<StationContactCnfg_t>(kOutput, STATION_CONTACT_CNFG_MAX, nullptr,
                                              XmlParse_ParseStationContactCnfg, WriteStationContactCnfg, staging);
        break;
    case AUTO_CNFG_GLOBAL_CONTACT_FILE_WAIT:
        // The first contact file may carry parts 2 and 3 as well, and only those it has are
        // written.
        ok = ProcGlobalContact(GLOBAL_CONTACT1_CNFG_MAX, GC_PART1, GC_PARTS_PRESENT, staging);
        break;
    case AUTO_CNFG_GLOBAL_CONTACT2_FILE_WAIT:
        // The second contact file fills its own slot and leaves the other four null.
        ok = ProcGlobalContact(GLOBAL_CONTACT1_2_CNFG_MAX, GC_PART1_2, GC_PARTS_NONE, staging);
        break;
    case AUTO_CNFG_GLOBAL_CONTACT3_FILE_WAIT:
        // The third contact file hands over parts 2 and 3 even when it lacks them, as empty
        // tables.
        ok = ProcGlobalContact(GLOBAL_CONTACT1_3_CNFG_MAX, GC_PART1_3, GC_PARTS_ALWAYS, staging);
        break;
    case AUTO_CNFG_ALARM_FILE_WAIT:
        // Alarms and reminders are pre-set as whole tables: the preset function gets the first
        // record and has to cover the full count itself.
        ok = ParseWrite<AlarmCnfg_t>(kOutput, ALARM_CNFG_MAX, PrepareAlarmCnfg, XmlParse_ParseAlarmCnfg,
                                     ValidateWriteAlarmCnfg, staging);
        break;
    case AUTO_CNFG_REMINDER_FILE_WAIT:
        ok = ParseWrite<ReminderCnfg_t>(kOutput, REMINDER_CNFG_MAX, PrepareReminderCnfg, XmlParse_ParseReminderCnfg,
                                        ValidateWriteReminderCnfg, staging);
        break;
    case AUTO_CNFG_AUTO_REDIAL_FILE_WAIT:
        ok = ParseWrite<AutoRedialCnfg_t>(kOutput, AUTO_REDIAL_CNFG_MAX, nullptr, XmlParse_ParseAutoRedialCnfg,
                                          WriteAutoRedialCnfg, staging);
        break;
    case AUTO_CNFG_ACT_CODE_FILE_WAIT:
        ok = ParseWrite<AccountCodeCnfg_t>(kOutput, ACCOUNT_CODE_CNFG_MAX, nullptr, XmlParse_ParseActCodeCnfg,
                                           ValidateWriteActCodeCnfg, staging);
        break;
    case AUTO_CNFG_TRUNK_NAME_CNFG_FILE_WAIT:
        ok = ParseWrite<TrunkNameCnfg_t>(kOutput, TRUNK_NAME_CNFG_MAX, nullptr, XmlParse_TrunkNameCnfg,
                                         ValidateWriteTrunkNameCnfg, staging);
        break;
    case AUTO_CNFG_PAGE_ZONE_CNFG_FILE_WAIT:
        ok = ParseWrite<PageZoneCnfg_t>(kOutput, PAGE_ZONE_CNFG_MAX, nullptr, XmlParse_PageZoneCnfg,
                                        ValidateWritePageZoneCnfg, staging);
        break;
    case AUTO_CNFG_MESSAGE_WAIT_CNFG_FILE_WAIT:
        ok = ParseWrite<MessageWaitCnfg_t>(kOutput, MESSAGE_WAIT_CNFG_MAX, nullptr, XmlParse_MessageWaitCnfg,
                                           ValidateWriteMessageWaitCnfg, staging);
        break;
    case AUTO_CNFG_SIP_CNFG_FILE_WAIT:
        // Returned directly, because ok can only tell done from failed and would lose
        // AC_FILE_DECRYPT_FAILED.
        return ParseWriteEncrypted<SipCnfg_t>("SipCnfg File", nullptr, XmlParse_SipCnfg, WriteSip, staging);
    case AUTO_CNFG_PHONE_CNFG_FILE_WAIT:
        ok = ParseWriteOne<PhoneCnfg_t>(kOutput, PreparePhoneCnfg, XmlParse_PhoneCnfg, WritePhone, staging);
        break;
    case AUTO_CNFG_GENERAL_CNFG_FILE_WAIT:
        // The password fields are pre-set before parsing, as the feature file does for its own
        // general record.
        return ParseWriteEncrypted<GenCnfg_t>("GeneralCnfg File", PresetGenCnfgPasswords, XmlParse_GenCnfg,
                                              ValidateWriteGenCnfg, staging);
    case AUTO_CNFG_CALL_FWD_CNFG_FILE_WAIT:
        ok = ParseWriteOne<CallFwdCnfg_t>(kOutput, DefaultCallFwdCnfg, XmlParse_CallFwdCnfg, WriteCallFwdCnfg,
                                          staging);
        break;
    case AUTO_CNFG_CALL_FWD_SCHEDULED_CNFG_FILE_WAIT:
        ok = ParseWriteOne<CallFwdScheduledCnfg_t>(kOutput, DefaultCallFwdScheduledCnfg,
                                                   XmlParse_CallFwdScheduledCnfg, WriteCallFwdScheduledCnfg, staging);
        break;
    case AUTO_CNFG_DND_CNFG_FILE_WAIT:
        ok = ParseWriteOne<DndCnfg_t>(kOutput, nullptr, XmlParse_DndCnfg, WriteDndCnfg, staging);
        break;
    case AUTO_CNFG_DYN_LOCK_CNFG_FILE_WAIT:
        ok = ParseWriteOne<DynamicLockCnfg_t>(kOutput, nullptr, XmlParse_DynamicLockCnfg, WriteDynamicLockCnfg,
                                              staging);
        break;
    case AUTO_CNFG_HOTLINE_CNFG_FILE_WAIT:
        ok = ParseWriteOne<HotlineCnfg_t>(kOutput, DefaultHotlineCnfg, XmlParse_HotlineCnfg, WriteHotlineCnfg,
                                          staging);
        break;
    case AUTO_CNFG_PRESENCE_CNFG_FILE_WAIT:
        ok = ParseWriteOne<PresenceCnfg_t>(kOutput, nullptr, XmlParse_PresenceCnfg, WritePresenceCnfg, staging);
        break;
    case AUTO_CNFG_TRUNK_RES_CNFG_FILE_WAIT:
        ok = ParseWriteOne<TrunkResCnfg_t>(kOutput, DefaultTrunkResCnfg, XmlParse_TrunkResCnfg, WriteTrunkResCnfg,
                                           staging);
        break;
    case AUTO_CNFG_CALL_FWD_NOT_REGISTER_CNFG_FILE_WAIT:
        ok = ParseWriteOne<CallFwdNotRegisterCnfg_t>(kOutput, DefaultCallFwdNotRegisterCnfg,
                                                     XmlParse_CallFwdNotRegisterCnfg, WriteCallFwdNotRegisterCnfg,
                                                     staging);
        break;
    case AUTO_CNFG_CALL_PICKUP_CNFG_FILE_WAIT:
        ok = ParseWriteOne<CallPickUpCnfg_t>(kOutput, nullptr, XmlParse_ParseCallPickUpCnfg, WriteCallPickUp,
                                             staging);
        break;
    case AUTO_CNFG_SERVER_LIST_WAIT:
        ok = ProcServerList();
        break;
    default:
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: No file for state %u\n", state);
        break;
    }
    // Writers and parsers count as successful with any nonzero value, which is reduced here to the
    // two results of a plain file.
    return ok ? AC_FILE_DONE : AC_FILE_FAILED;
}

namespace {

// Gathers the records of the feature file in one block, so that they can all be parsed before the
// first one is written.
struct FeatureRecords {
    GenCnfg_t gen;
    CallFwdCnfg_t callFwd;
    CallFwdScheduledCnfg_t callFwdScheduled;
    CallFwdNotRegisterCnfg_t callFwdNotRegister;
    DndCnfg_t dnd;
    DynamicLockCnfg_t dynLock;
    HotlineCnfg_t hotline;
    PresenceCnfg_t presence;
    TrunkResCnfg_t trunkRes;
};

/* One record of the feature file: its parser and writer on the record at
 * its place in FeatureRecords. */
struct FeaturePart {
    const char *name;
    int (*parse)(const char *path, FeatureRecords *r);
    int (*write)(FeatureRecords *r, unsigned char staging);
};

// Builds a row from two lambdas that bind the parser and writer to one field. They capture
// nothing, which is what lets them convert to the plain function pointers in FeaturePart.
#define FEATURE_PART(name, field, parser, writer)                                                     \
    {                                                                                                 \
        name, [](const char *p, FeatureRecords *r) { return parser(p, &r->field); },                 \
            [](FeatureRecords *r, unsigned char s) { return writer(&r->field, s); }                  \
    }

// The row order is both the parse order and the write order. A new record needs a field in
// FeatureRecords, a row here and, if zero is not its right start, a line in PresetFeatureRecords.
const FeaturePart kFeatureParts[] = {
    FEATURE_PART("General", gen, XmlParse_GenCnfg, ValidateWriteGenCnfg),
    FEATURE_PART("Call Fwd", callFwd, XmlParse_CallFwdCnfg, WriteCallFwdCnfg),
    FEATURE_PART("Call Fwd Scheduled", callFwdScheduled, XmlParse_CallFwdScheduledCnfg, WriteCallFwdScheduledCnfg),
    FEATURE_PART("Call Fwd NotRegister", callFwdNotRegister, XmlParse_CallFwdNotRegisterCnfg,
                 WriteCallFwdNotRegisterCnfg),
    FEATURE_PART("DND", dnd, XmlParse_DndCnfg, WriteDndCnfg),
    FEATURE_PART("Dynamic Lock", dynLock, XmlParse_DynamicLockCnfg, WriteDynamicLockCnfg),
    FEATURE_PART("Hotline", hotline, XmlParse_HotlineCnfg, WriteHotlineCnfg),
    FEATURE_PART("Presence", presence, XmlParse_PresenceCnfg, WritePresenceCnfg),
    FEATURE_PART("TrunkRes", trunkRes, XmlParse_TrunkResCnfg, WriteTrunkResCnfg),
};
#undef FEATURE_PART

// Uses the same presets as the separate files, so a record starts out alike on either route. DND,
// dynamic lock and presence have none and start from zero.
void PresetFeatureRecords(FeatureRecords *r)
{
    // Has to come first, since it would wipe the presets that follow.
    memset(r, 0, sizeof *r);
    PresetGenCnfgPasswords(&r->gen);
    DefaultCallFwdCnfg(&r->callFwd);
    DefaultCallFwdScheduledCnfg(&r->callFwdScheduled);
    DefaultCallFwdNotRegisterCnfg(&r->callFwdNotRegister);
    DefaultHotlineCnfg(&r->hotline);
    DefaultTrunkResCnfg(&r->trunkRes);
}

AcFileResult_e ParseWriteFeatureParts(uint8_t staging)
{
    std::unique_ptr<FeatureRecords> rec(new FeatureRecords());
    PresetFeatureRecords(rec.get());
    // The parsers each read appFile again and pick out their own record. A failure in any of them
    // returns before a single record is written.
    for (const FeaturePart &p : kFeatureParts) {
        if (!p.parse(kAppFile, rec.get())) {
            DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to parse %s Cnfg of the Feature File\n", p.name);
            return AC_FILE_FAILED;
        }
    }
    // Writing stops at the first failure without undoing earlier rows: if DND, the fifth, fails,
    // the four before it are already written and the four after it are not.
    for (const FeaturePart &p : kFeatureParts) {
        if (!p.write(rec.get(), staging)) {
            DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to write %s Cnfg of the Feature File\n", p.name);
            return AC_FILE_FAILED;
        }
    }
    return AC_FILE_DONE;
}

}  // namespace

AcFileResult_e ProcAutoCnfgFeatureFile(uint8_t staging)
{
    // A parse or write failure also passes through WithDecrypted, so appFile is removed before the
    // result reaches the caller.
    return WithDecrypted("FeatureCnfg File", [staging] { return ParseWriteFeatureParts(staging); });
}
