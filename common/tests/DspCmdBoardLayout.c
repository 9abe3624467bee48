/* Compiled for a 32-bit target: the DSP command records keep the board's
 * sizes and offsets there (the header's static asserts). */
#include "common/DspCmd.h"

size_t DspCmdLargest(void)
{
    return AcDrvCmdSize(AC_SETUP_DSP_CMD);
}
