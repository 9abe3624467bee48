/* Start-up chain of the stored configuration files. */
#ifndef CONFIG_CNFGSTARTUP_H
#define CONFIG_CNFGSTARTUP_H

/* Runs the loaders and checkers in order, stopping at the first that
 * fails: language strings, alarms, phone, global contacts, station
 * contacts, account codes, SIP, call features, reminders, auto-redial,
 * page zones, message wait. When it stopped early, the stored provisioning
 * server MAC becomes "0" so that the next provisioning run fetches every
 * file. Returns 1 when every file was whole. */
int ReadStoredCnfgChain(void);

/* Stores the provisioning server MAC text (serverMacAddr.cnfg, 18 bytes). */
int SetServerMacAddrCnfg(const char *text);

#endif
