/* Phone, SIP and general records. */
#ifndef CONFIG_PHONECNFGSTORE_H
#define CONFIG_PHONECNFGSTORE_H

#include "common/PhoneCnfg.h"

extern PhoneCnfg_t phoneCnfg;
extern SipCnfg_t sipCnfg;

int ValidateWritePhoneCnfg(PhoneCnfg_t *rec);
int ReadPhoneCnfg(void);
/* The caller passes a record with every menuCos and keyMap entry 200 and
 * everything else zero (PreparePhoneCnfg). */
void PreparePhoneCnfg(PhoneCnfg_t *rec);
int XmlParse_PhoneCnfg(const char *path, PhoneCnfg_t *rec);

int ValidateWriteSipCnfg(SipCnfg_t *rec);
int ReadSipCnfg(void);
int XmlParse_SipCnfg(const char *path, SipCnfg_t *rec);

/* Writes general.cnfg (staging directory when staging is 1). When a
 * password changed, the file is written first and then the system account
 * password is set through the tool seam; 0 when either step failed. */
int ValidateWriteGenCnfg(GenCnfg_t *rec, unsigned char staging);
/* A password element that the file lacks leaves the value the caller put
 * in; PresetGenCnfgPasswords puts in the stored passwords. */
int XmlParse_GenCnfg(const char *path, GenCnfg_t *rec);
void PresetGenCnfgPasswords(GenCnfg_t *rec);

/* The remembered (last stored) system and user passwords, primed by
 * ReadFeatureCnfg. */
void ClearGenCnfgPasswords(void);
void RememberGenCnfgPasswords(const char *ftpPassword, const char *userPassword);

#endif
