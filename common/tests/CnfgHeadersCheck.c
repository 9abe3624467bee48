/* Compiles every configuration record header as C: the layout checks
 * hold for both languages. */
#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"
#include "common/DeviceCnfg.h"
#include "common/FeatureCnfg.h"
#include "common/IeCnfg.h"
#include "common/LanguageStrCnfg.h"
#include "common/ListCnfg.h"
#include "common/NwCnfg.h"
#include "common/PhoneCnfg.h"
#include "common/StatusCnfg.h"

int CnfgHeadersCheckC(void) { return (int)sizeof(NwCnfg_t); }
