// SIP library frame: initialisation, the periodic tasks, the toolkit poll
// and the library's log function.
#include <stdarg.h>
#include <string.h>

#include "SipLibInt.h"
#include "siplib/LogKinds.h"

namespace {

// Offers the application the library's C entry points and formats its log lines. SIPLib_Init comes
// first, as it resets the settings that the other calls make. After that the application calls the
// 100 ms task at a steady rate, polls the toolkit through SIPLib_ProcFreeRunningTask and fetches
// call events with SIPLib_PollCallMsg. The call functions check their arguments here and hand the
// work to the call module. Log lines share one buffer and go to the application's handler, or to
// standard output if there is none.
SipDebugLevel_t sipDebugLevel;
SipDebugHandler_t debugHandler;
// The debug handler receives a pointer to this buffer, so the text is good only until the next
// line is printed. A handler that logs through the library overwrites the line it was given.
char debugLine[SIP_DEBUG_LINE_SIZE];
uint8_t tickCounter;

// Lines a flood of requests makes: one a second of each kind.
siplib::LogKinds floodKinds;

// Pairs the prefix of a log type with the switch that turns it on. Keeping an offset instead of a
// value lets Print read the current setting, and it requires each switch to be a single byte.
struct LogType {
    const char *prefix;
    size_t level;  // offset of the switch in SipDebugLevel_t
};

// Entry n belongs to log type n + 1, so the order must follow the type numbers. Several types
// share a switch: every error type hangs on error.
const LogType kLogTypes[] = {
    {"SIP_INFO: ", offsetof(SipDebugLevel_t, stack)},
    {"STACK_INFO: ", offsetof(SipDebugLevel_t, stack)},
    {"SIP_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"STACK_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"TRUNK_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"TRUNK_INFO: ", offsetof(SipDebugLevel_t, reg)},
    {"CALL_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"CALL_INFO: ", offsetof(SipDebugLevel_t, call)},
    {"SUBS_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"SUBS_INFO: ", offsetof(SipDebugLevel_t, eve)},
    {"PUB_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"PUB_INFO: ", offsetof(SipDebugLevel_t, eve)},
    {"IM_ERR: ", offsetof(SipDebugLevel_t, error)},
    {"IM_INFO: ", offsetof(SipDebugLevel_t, eve)},
    {"UNDEFINED_LOG: ", offsetof(SipDebugLevel_t, error)},
    {"UNDEFINED_LOG: ", offsetof(SipDebugLevel_t, eve)},
};

void SipDebugInit(void) {
    memset(&sipDebugLevel, 0, sizeof sipDebugLevel);
    floodKinds.Clear();
    debugHandler.printFn = nullptr;
    // Errors are the one kind of line that is on after initialisation.
    sipDebugLevel.error = 1;
}

// A line with no handler goes to standard output, as the library's own
// console output does.
void WriteStdout(const char *line) {
    fputs(line, stdout);
    // Flushed so that the line shows at once even when standard output is buffered.
    fflush(stdout);
}

void RefusedConnId(uint8_t connId, const char *op) {
    SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- invalid in %s\n", connId, op);
}

}  // namespace

namespace {

void Print(int type, bool limited, const char *fmt, va_list ap) {
    // The table has 16 entries for types 1 to 16; other values print nothing.
    if (type < 1 || type > 16) return;
    const LogType &t = kLogTypes[type - 1];
    const uint8_t *levels = reinterpret_cast<const uint8_t *>(&sipDebugLevel);
    // Only the value 1 turns a switch on. The test comes before the formatting, so a disabled line
    // costs little.
    if (levels[t.level] != 1) return;
    memset(debugLine, 0, sizeof debugLine);
    // The message goes right behind the prefix: "SIP_ERR: " takes 9 characters, so the text starts
    // at offset 9 and has 9 bytes less room.
    size_t n = strlen(t.prefix);
    memcpy(debugLine, t.prefix, n);
    // vsnprintf cuts an over-long line at the buffer's end.
    vsnprintf(debugLine + n, sizeof debugLine - n, fmt, ap);
    // Needs the finished text, as the kind of a line is judged from it. A line held back reaches
    // neither the handler nor standard output.
    if (limited && !floodKinds.Show(debugLine, sizeof debugLine)) return;
    if (debugHandler.printFn)
        debugHandler.printFn(debugLine);
    else
        WriteStdout(debugLine);
}

}  // namespace

void SipDebugPrint(int type, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    Print(type, false, fmt, ap);
    va_end(ap);
}

// For lines a remote side can cause in great numbers; SipDebugPrint has no such limit.
void SipFloodPrint(int type, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    Print(type, true, fmt, ap);
    va_end(ap);
}

extern "C" {

// The stack parameters come before InitCallInfo, which copies the local IP and UDP port from them.
// A debug callback, debug levels or keep-alive settings made before this call are lost.
void SIPLib_Init(void) {
    InitSipStackPara();
    InitTrunkPara();
    InitCallInfo();
    InitOutOfDialogInfo();
    SipDebugInit();
    InitKeepAlive();
    tickCounter = 0;
}

void SIPLIb_SetDebugCallback(const SipDebugHandler_t *handler) {
    // A null pointer keeps the current callback; a structure with a null printFn goes back to
    // standard output.
    if (handler) debugHandler.printFn = handler->printFn;
}

// The confirmation lines go straight to standard output, whatever the new levels and the debug
// handler are.
void SIPLib_SetDebugLevel(const SipDebugLevel_t *level) {
    if (!level) return;
    sipDebugLevel = *level;
    char line[128];
    snprintf(line, sizeof line, "SIP_LIB:- Debug: error: %d, Stack: %d, Call: %d, CallAdd: %d\n",
             level->error, level->stack, level->call, level->callAdd);
    WriteStdout(line);
    snprintf(line, sizeof line, "SIP_LIB:- Debug: Reg: %d, RegAdd: %d, Eve: %d, EveAdd: %d\n",
             level->reg, level->regAdd, level->eve, level->eveAdd);
    WriteStdout(line);
}

// Expects a call every 100 ms, since the keep-alive periods and the one-second tasks are measured
// in calls.
void SIPLib_Proc100msTask(void) {
    ProcKeepAlive100msTimerTask();
    ProcStackReleaseResource100msTask();
    ProcTrunk100MsSecTask();
    // The tenth call runs the one-second tasks and starts the count again.
    if (++tickCounter >= 10) {
        tickCounter = 0;
        ProcStackOneSecTask();
        ProcCallOneSecTask();
        SipCallEvQueueTick();
    }
}

// Returns 1 after a good poll, 0 when the poll failed and 2 when there is no running stack to
// poll.
int SIPLib_ProcFreeRunningTask(void) {
    // The toolkit also runs while calls and registrations are released
    // before a teardown: their outcome arrives through this poll.
    if ((stackStatus != SIP_STACK_CONSTRUCTED && stackStatus != SIP_STACK_DESTRUCTING) ||
        !sipStackHandle.hStack)
        return 2;
    if (stk_stack_poll(sipStackHandle.hStack, 0) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "RvSipStackSelectUntil failed so need to reboot application\n");
        return 0;
    }
    return 1;
}

void SIPLib_SetStunHandler(const SipStunHandler_t *handler) {
    // Both callbacks are required. An incomplete handler is refused and the earlier one stays in
    // place.
    if (!handler || !handler->startQuery || !handler->stopQuery) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Invalid STUN handler\n");
        return;
    }
    stunHandler = *handler;
}

// Null removes the handler. OpenConnMediaPort then reports success without opening anything, and
// InitConnInfo closes nothing.
void SIPLib_SetMediaPortHandler(const SipMediaPortHandler_t *handler) {
    if (handler)
        mediaPortHandler = *handler;
    else
        memset(&mediaPortHandler, 0, sizeof mediaPortHandler);
}

int SIPLib_PollCallMsg(SIPLib_CallMsg_t *msg) {
    if (!msg) return 0;
    return SipGetCallEvQ(&sipCallEvQueue, msg);
}

// Gives the status both through the pointer and as the result; a null pointer yields 0.
uint32_t SIPLib_GetStackMsg(uint32_t *status) {
    if (!status) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Invalid Stack status Pointer\n");
        return 0;
    }
    *status = stackStatus;
    return stackStatus;
}

int SIPLib_IsResourceReleaseComplete(void) { return IsResourceReleaseComplete(); }

void SIPLib_SetTCPNATKeepAlive(uint8_t enable, uint8_t period) {
    SetTcpNatKeepAlive(enable, period);
    SipDebugPrint(SIP_LOG_STACK_INFO, "TCP Nat Keep Alive:enableFlag: %d, timer- %d\n", enable, period);
}

void SIPLib_SetUDPNATKeepAlive(uint8_t enable, uint8_t period, uint32_t msgType) {
    SetUdpNatKeepAlive(enable, period, msgType);
    SipDebugPrint(SIP_LOG_STACK_INFO, "UDP Nat Keep Alive:enableFlag: %d, timer- %d, msgType-%d\n", enable,
                  period, static_cast<int>(msgType));
}

void SIPLib_ProcStunResponse(const SipStunResponse_t *response) {
    if (response) ProcStunResponse(response);
}

void SIPLib_SendRinging(uint8_t connId) {
    // Only connection 0 is accepted from the application, here and in the functions below that
    // make the same test.
    if (connId != 0) return RefusedConnId(connId, "SIPLib_SendRinging");
    SendRingingResp(connId);
}

void SIPLib_AcceptCall(uint8_t connId, const char *body) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_AcceptCall");
    SendCallAcceptResp(connId, body);
    // The toolkit queues the 200 OK: it leaves now, not a loop pass later
    // (one waiting for a PRACK leaves with it).
    if (!sipConnInfo[connId].acceptPending) SIPLib_ProcFreeRunningTask();
}

void SIPLib_ReleaseCall(uint8_t connId, uint16_t cause) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_ReleaseCall");
    // Disconnecting comes first because the reset clears the call leg handle it may need.
    DisconnectCall(connId, cause);
    InitConnInfo(connId);
}

void SIPLib_RefuseOffer(uint8_t connId) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_RefuseOffer");
    // A zero result means that the connection now holds another call, which is left alone.
    if (!RefuseOffer(connId, "Incoming call refused in OFFERING: the application refused it\n"))
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- no offer to refuse: the connection holds another call\n", connId);
}

void SIPLib_SendCallDivertResp(uint8_t connId, const char *number) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_SendCallDivertResp");
    SendCallDivertResp(connId, number);
}

void SIPLib_SendEarlyMediaResp(uint8_t connId) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_SendEarlyMediaResp");
    SendEarlyMediaResp(connId);
}

void SIPLib_SendDtmfInfo(uint8_t connId, char digit) {
    if (connId != 0) return RefusedConnId(connId, "SIPLib_SendDtmfInfo");
    SendDtmfInfo(connId, digit);
}

// Does not test connId itself; the value is passed on as given.
void SIPLib_MakeOgCall(uint8_t connId, const SIPLib_OgCallPara_t *para) {
    if (para) SipMakeOgCall(connId, para);
}

int SIPLib_SendInfoMsg(const SIPLib_InfoMsg_t *msg) {
    if (!msg) return 0;
    SendInfoMsg(msg);
    // Tells that the message was handed on, not that it was sent or answered.
    return 1;
}

}  // extern "C"
