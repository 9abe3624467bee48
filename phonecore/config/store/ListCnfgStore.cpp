/*
 * Checks list tables such as alarms, reminders and page zones before they are written to their
 * config files, and prepares empty ones. Where a table has rules, the write call goes through them
 * first and returns 0 at the first bad entry, so nothing reaches the file; otherwise it returns
 * the result of the file write. The read calls pass no buffer: they report whether the stored file
 * passes the check for its version and size. The staging argument is handed on to the file layer
 * unchanged.
 */
#include "config/ListCnfgStore.h"

#include <cstring>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"

int ValidateWriteAlarmCnfg(AlarmCnfg_t *table, unsigned char staging)
{
    for (int i = 0; i < ALARM_CNFG_MAX; i++) {
        const AlarmCnfg_t &e = table[i];
        // The type range holds for unused entries too; the other fields matter only in used ones.
        if (e.type >= 4)
            return 0;
        if (e.type != LIST_ENTRY_UNUSED && (e.category >= 3 || e.hour >= 128 || e.minute >= 128))
            return 0;
    }
    return CnfgWriteFile(ALARM_CNFG_FILE, staging, CNFG_NO_VERSION, table, sizeof(AlarmCnfg_t) * ALARM_CNFG_MAX);
}

int ValidateWriteReminderCnfg(ReminderCnfg_t *table, unsigned char staging)
{
    for (int i = 0; i < REMINDER_CNFG_MAX; i++) {
        const ReminderCnfg_t &e = table[i];
        if (e.category >= 4)
            return 0;
        // Here category itself carries the unused mark, so an unused reminder may hold anything in
        // its date and time.
        if (e.category != LIST_ENTRY_UNUSED &&
            (e.day >= 128 || e.month >= 128 || e.hour >= 128 || e.minute >= 128 || e.year >= 10000))
            return 0;
    }
    return CnfgWriteFile(REMINDER_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(ReminderCnfg_t) * REMINDER_CNFG_MAX);
}

int WriteAutoRedialCnfg(AutoRedialCnfg_t *table, unsigned char staging)
{
    return CnfgWriteFile(AUTO_REDIAL_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(AutoRedialCnfg_t) * AUTO_REDIAL_CNFG_MAX);
}

int ValidateWriteActCodeCnfg(AccountCodeCnfg_t *table, unsigned char staging)
{
    // Entry 0 alone decides whether the table is written.
    const AccountCodeCnfg_t &e = table[0];
    // strnlen stops at the end of the field, so a name without a terminator is not read past it.
    size_t len = strnlen(e.name, sizeof e.name);
    if (len >= 13)
        return 0;
    // A name of 1 to 12 characters needs a number from 1 to 999; with an empty name the number is
    // not looked at.
    if (len > 0 && (e.number < 1 || e.number > 999))
        return 0;
    return CnfgWriteFile(ACCOUNT_CODE_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(AccountCodeCnfg_t) * ACCOUNT_CODE_CNFG_MAX);
}

int ValidateWriteMessageWaitCnfg(MessageWaitCnfg_t *table, unsigned char staging)
{
    for (int i = 0; i < MESSAGE_WAIT_CNFG_MAX; i++) {
        // A number that fills its field without a terminator is refused, as a later string read
        // would run past it.
        if (memchr(table[i].number, '\0', sizeof table[i].number) == nullptr) {
            CnfgLog(CNFG_LOG_ERR, "Failed to validate Message Wait Cnfg Parameters\n");
            return 0;
        }
    }
    return CnfgWriteFile(MESSAGE_WAIT_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(MessageWaitCnfg_t) * MESSAGE_WAIT_CNFG_MAX);
}

int ValidateWritePageZoneCnfg(PageZoneCnfg_t *table, unsigned char staging)
{
    for (int i = 0; i < PAGE_ZONE_CNFG_MAX; i++) {
        size_t len = strnlen(table[i].name, sizeof table[i].name);
        // With an empty name the number is not checked; a named zone needs 1 to 99, so a single
        // named zone with number 0 refuses the whole table.
        if (len >= 17 || (len > 0 && (table[i].number < 1 || table[i].number > 99))) {
            CnfgLog(CNFG_LOG_ERR, "Failed to validate PageZone Cnfg Parameters\n");
            return 0;
        }
    }
    return CnfgWriteFile(PAGE_ZONE_CNFG_FILE, staging, PAGE_ZONE_CNFG_VERSION, table,
                         sizeof(PageZoneCnfg_t) * PAGE_ZONE_CNFG_MAX);
}

int ValidateWriteTrunkNameCnfg(TrunkNameCnfg_t *table, unsigned char staging)
{
    for (int i = 0; i < TRUNK_NAME_CNFG_MAX; i++) {
        size_t len = strnlen(table[i].name, sizeof table[i].name);
        // Up to 18 characters are accepted, the same limit XmlParse_TrunkNameCnfg passes when it
        // copies the name.
        if (len > 0 && (len >= 19 || table[i].number < 1 || table[i].number > 9999)) {
            CnfgLog(CNFG_LOG_ERR, "Failed to validate TrunkName Cnfg Parameters\n");
            return 0;
        }
    }
    return CnfgWriteFile(TRUNK_NAME_CNFG_FILE, staging, CNFG_NO_VERSION, table,
                         sizeof(TrunkNameCnfg_t) * TRUNK_NAME_CNFG_MAX);
}

int ReadAlarmCnfg(void)
{
    return CnfgCheckFile(ALARM_CNFG_FILE, CNFG_NO_VERSION, sizeof(AlarmCnfg_t) * ALARM_CNFG_MAX,
                         "Alarm Parameter Cnfg File Read Failed!\n");
}

int ReadReminderCnfg(void)
{
    return CnfgCheckFile(REMINDER_CNFG_FILE, CNFG_NO_VERSION, sizeof(ReminderCnfg_t) * REMINDER_CNFG_MAX,
                         "Reminder Parameter Cnfg File Read Failed!\n");
}

int ReadAutoRedialCnfg(void)
{
    return CnfgCheckFile(AUTO_REDIAL_CNFG_FILE, CNFG_NO_VERSION, sizeof(AutoRedialCnfg_t) * AUTO_REDIAL_CNFG_MAX,
                         "Auto Redial Parameter Cnfg File Read Failed!\n");
}

int ReadActCodeCnfg(void)
{
    // Only the first entry is looked at.
    return CnfgCheckFile(ACCOUNT_CODE_CNFG_FILE, CNFG_NO_VERSION, sizeof(AccountCodeCnfg_t),
                         "Account code Parameter Cnfg File Read Failed!\n");
}

int ReadMessageWaitCnfg(void)
{
    return CnfgCheckFile(MESSAGE_WAIT_CNFG_FILE, CNFG_NO_VERSION,
                         sizeof(MessageWaitCnfg_t) * MESSAGE_WAIT_CNFG_MAX,
                         "Message Wait Cnfg Parameter Cnfg File Read Failed!\n");
}

int ReadPageZoneCnfg(void)
{
    // Must use the version that ValidateWritePageZoneCnfg writes, or the check would compare
    // against a different one.
    return CnfgCheckFile(PAGE_ZONE_CNFG_FILE, PAGE_ZONE_CNFG_VERSION, sizeof(PageZoneCnfg_t) * PAGE_ZONE_CNFG_MAX,
                         "Page Zone Cnfg Parameter Cnfg File Read Failed!\n");
}

void PrepareAlarmCnfg(AlarmCnfg_t *table)
{
    // Clears first, because the unused marks set below would be lost otherwise.
    memset(table, 0, sizeof(AlarmCnfg_t) * ALARM_CNFG_MAX);
    for (int i = 0; i < ALARM_CNFG_MAX; i++) {
        table[i].type = LIST_ENTRY_UNUSED;
        table[i].category = LIST_ENTRY_UNUSED;
    }
}

void PrepareReminderCnfg(ReminderCnfg_t *table)
{
    memset(table, 0, sizeof(ReminderCnfg_t) * REMINDER_CNFG_MAX);
    for (int i = 0; i < REMINDER_CNFG_MAX; i++)
        table[i].category = LIST_ENTRY_UNUSED;
}
