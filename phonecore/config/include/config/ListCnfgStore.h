/* List records: alarms, reminders, auto-redial, account codes, message
 * wait, page zones, trunk names. Writers take the whole table and the
 * staging flag (1 = staging directory). */
#ifndef CONFIG_LISTCNFGSTORE_H
#define CONFIG_LISTCNFGSTORE_H

#include "common/ListCnfg.h"

int ValidateWriteAlarmCnfg(AlarmCnfg_t *table, unsigned char staging);
int ValidateWriteReminderCnfg(ReminderCnfg_t *table, unsigned char staging);
int WriteAutoRedialCnfg(AutoRedialCnfg_t *table, unsigned char staging);
int ValidateWriteActCodeCnfg(AccountCodeCnfg_t *table, unsigned char staging);
int ValidateWriteMessageWaitCnfg(MessageWaitCnfg_t *table, unsigned char staging);
int ValidateWritePageZoneCnfg(PageZoneCnfg_t *table, unsigned char staging);
int ValidateWriteTrunkNameCnfg(TrunkNameCnfg_t *table, unsigned char staging);

/* Start-up checks: 1 when the stored table can be read whole. */
int ReadAlarmCnfg(void);
int ReadReminderCnfg(void);
int ReadAutoRedialCnfg(void);
int ReadActCodeCnfg(void);
int ReadMessageWaitCnfg(void);
int ReadPageZoneCnfg(void);

/* Provisioning parsers: fill a table the caller prepared (zeroed; alarms
 * and reminders with the unused mark 3 set, see the Prepare functions). */
void PrepareAlarmCnfg(AlarmCnfg_t *table);
void PrepareReminderCnfg(ReminderCnfg_t *table);
int XmlParse_ParseAlarmCnfg(const char *path, AlarmCnfg_t *table);
int XmlParse_ParseReminderCnfg(const char *path, ReminderCnfg_t *table);
int XmlParse_ParseAutoRedialCnfg(const char *path, AutoRedialCnfg_t *table);
int XmlParse_ParseActCodeCnfg(const char *path, AccountCodeCnfg_t *table);
int XmlParse_MessageWaitCnfg(const char *path, MessageWaitCnfg_t *table);
int XmlParse_PageZoneCnfg(const char *path, PageZoneCnfg_t *table);
int XmlParse_TrunkNameCnfg(const char *path, TrunkNameCnfg_t *table);

#endif
