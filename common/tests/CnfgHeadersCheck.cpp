// Compiles every configuration record header as C++.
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

// Compiling is the check here; the function only returns one record's size, as its C twin does
// with another record.
int CnfgHeadersCheckCxx() { return static_cast<int>(sizeof(PhoneCnfg_t)); }
