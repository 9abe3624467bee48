/* Language string table. */
#ifndef CONFIG_LANGUAGESTRSTORE_H
#define CONFIG_LANGUAGESTRSTORE_H

#include "common/LanguageStrCnfg.h"

extern LanguageStrCnfg_t languageStrCnfg;

int ReadLanguageStrCnfg(void);
int WriteLanguageStrCnfg(LanguageStrCnfg_t *table);
/* Fills a zeroed table from LanguageStr.xml. */
int XmlParse_ParseLanguageCnfg(const char *path, LanguageStrCnfg_t *table);

#endif
