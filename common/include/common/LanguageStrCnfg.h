/* Language string table (languageString.cnfg). */
#ifndef COMMON_LANGUAGESTRCNFG_H
#define COMMON_LANGUAGESTRCNFG_H

#include "common/CnfgLayout.h"
#include "common/PhoneCnfg.h"

#define LANGUAGE_STR_MAX 2000
#define LANGUAGE_STR_LEN 41

typedef struct {
    uint8_t version;
    uint8_t revision;
    /* Offset 2 plus 6 * 2000 * 41 = 492000 text bytes gives 492002; str[1][0] starts at 2 + 82000,
       so changing a dimension moves later languages. */
    char str[LANGUAGE_MAX][LANGUAGE_STR_MAX][LANGUAGE_STR_LEN];  /* [Language_e][text number] */
} LanguageStrCnfg_t;
CNFG_SIZE(LanguageStrCnfg_t, 492002);
CNFG_OFFSET(LanguageStrCnfg_t, str, 2);

#endif
