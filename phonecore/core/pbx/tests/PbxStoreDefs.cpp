/* The stores live in the daemon's GUI packer; tests and the fuzzer own them here. */
#include "core/PbxStore.h"

CallMsgInfo_t callMsgInfo[MAX_CALL_MSG];
DigitMsgInfo_t digitMsgInfo[MAX_DIGIT_MSG];
NotificationMsgInfo_t notifciationMsgInfo[MAX_NOTIFICATION_MSG];

#include <string.h>

void FreeDigitMsg(void)
{
    memset(digitMsgInfo, 0, sizeof digitMsgInfo);
}

void FreeNotificationMsg(void)
{
    memset(notifciationMsgInfo, 0, sizeof notifciationMsgInfo);
}
