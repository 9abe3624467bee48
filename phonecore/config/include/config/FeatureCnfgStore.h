/* Call-feature records. Writers take the record and the staging flag
 * (1 = staging directory). */
#ifndef CONFIG_FEATURECNFGSTORE_H
#define CONFIG_FEATURECNFGSTORE_H

#include "common/FeatureCnfg.h"

int WriteCallFwdCnfg(CallFwdCnfg_t *rec, unsigned char staging);
int WriteCallFwdScheduledCnfg(CallFwdScheduledCnfg_t *rec, unsigned char staging);
int WriteCallFwdNotRegisterCnfg(CallFwdNotRegisterCnfg_t *rec, unsigned char staging);
int WriteDndCnfg(DndCnfg_t *rec, unsigned char staging);
/* Stores the user password encoded; 0 when its encoded form does not fit. */
int WriteDynamicLockCnfg(DynamicLockCnfg_t *rec, unsigned char staging);
int WriteHotlineCnfg(HotlineCnfg_t *rec, unsigned char staging);
int WritePresenceCnfg(PresenceCnfg_t *rec, unsigned char staging);
int WriteTrunkResCnfg(TrunkResCnfg_t *rec, unsigned char staging);
/* Always writes the staging copy. */
int ValidateWriteCallPickUpCnfg(CallPickUpCnfg_t *rec);

/* Start-up: primes the remembered passwords from general.cnfg and checks
 * that the feature files are whole. */
int ReadFeatureCnfg(void);

/* Defaults the parsers expect the record to hold before parsing. */
void DefaultCallFwdCnfg(CallFwdCnfg_t *rec);
void DefaultCallFwdScheduledCnfg(CallFwdScheduledCnfg_t *rec);
void DefaultCallFwdNotRegisterCnfg(CallFwdNotRegisterCnfg_t *rec);
void DefaultHotlineCnfg(HotlineCnfg_t *rec);
/* Free marks by the phone record's server type. */
void DefaultTrunkResCnfg(TrunkResCnfg_t *rec);

int XmlParse_CallFwdCnfg(const char *path, CallFwdCnfg_t *rec);
int XmlParse_CallFwdScheduledCnfg(const char *path, CallFwdScheduledCnfg_t *rec);
int XmlParse_CallFwdNotRegisterCnfg(const char *path, CallFwdNotRegisterCnfg_t *rec);
int XmlParse_DndCnfg(const char *path, DndCnfg_t *rec);
int XmlParse_DynamicLockCnfg(const char *path, DynamicLockCnfg_t *rec);
int XmlParse_HotlineCnfg(const char *path, HotlineCnfg_t *rec);
int XmlParse_PresenceCnfg(const char *path, PresenceCnfg_t *rec);
int XmlParse_TrunkResCnfg(const char *path, TrunkResCnfg_t *rec);
int XmlParse_ParseCallPickUpCnfg(const char *path, CallPickUpCnfg_t *rec);

#endif
