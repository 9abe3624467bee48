/* The UI message header compiles as C as well; its fixed sizes hold. */
#include "common/UiMsg.h"

_Static_assert(UI_MSG_MIN_LEN == UI_MSG_HDR_LEN + UI_IE_HDR_LEN, "one empty IE");
_Static_assert((int)UI_MSG_OFF_FIRST_IE == (int)UI_MSG_HDR_LEN, "IEs follow the header");
_Static_assert(IE_CNFG_DEBUG == 35 && SUB_IE_CNFG_SET == 10, "configuration IEs");
_Static_assert(MSG_TYPE_SIGNAL == 8, "message types");
