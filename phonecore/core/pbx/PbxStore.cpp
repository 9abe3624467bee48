/* The three stores that PBX texts fill for the GUI. */
#include <string.h>

#include "core/PbxStore.h"

CallMsgInfo_t callMsgInfo[MAX_CALL_MSG];
DigitMsgInfo_t digitMsgInfo[MAX_DIGIT_MSG];
NotificationMsgInfo_t notifciationMsgInfo[MAX_NOTIFICATION_MSG];

// Clears each slot, whatever its inUse says, so no digits or flags carry over to the next message.
// It takes no lock.
extern "C" void FreeDigitMsg(void)
{
    for (DigitMsgInfo_t &d : digitMsgInfo) {
        d.inUse = 0;
        d.deletePos = 0;
        d.column = 0;
        d.updateFlags = 0;
        d.reserved = 0;
        memset(d.digits, 0, sizeof d.digits);
    }
}

// Also clears slots still in use, so notifications must be consumed before this call.
extern "C" void FreeNotificationMsg(void)
{
    for (NotificationMsgInfo_t &n : notifciationMsgInfo) {
        n.inUse = 0;
        n.msgIndex = 0;
        memset(n.msgText, 0, sizeof n.msgText);
    }
}
