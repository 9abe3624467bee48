/*
 * Fuzz target that feeds each input to the PBX text receiver as one received message. If the call
 * store was filled, ProcessCallMsg runs on it; otherwise the pending call update marks are
 * cleared. The digit and notification stores are emptied after each run so that entries do not
 * pile up across inputs.
 */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "pbx/PbxCmd.h"

static void Quiet(uint32_t, const char *) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = false;
    if (!once) {
        pbxHooks.log = Quiet;
        FreeCallMsg();
        once = true;
    }
    if (size > 1100)
        size = 1100;
    // A writable, terminated copy, as the receiver takes a non-const string; the extra byte holds
    // the NUL at the 1100-byte cap.
    static char text[1101];
    memcpy(text, data, size);
    text[size] = '\0';
    unsigned char mask = 0;
    if (ProcRcvdCmdMsg(text, &mask, 0) && (mask & STORE_CALL)) {
        unsigned char verdict = 0, led = 0;
        ProcessCallMsg(&verdict, &led);
    } else {
        clearCallMsgUpdateInfo();
    }
    FreeDigitMsg();
    FreeNotificationMsg();
    return 0;
}
