/* Provisioning state machine: the full run through the file chain, the
 * provisioned operation (single downloads and posted configuration
 * changes served from Idle), the event ring and the messages to the GUI.
 * Runs on the main loop; the transfers run on the HTTP worker. */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "AutoCnfgFiles.h"
#include "common/IeCnfg.h"
#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "config/CnfgStartup.h"
#include "config/CnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "phonesys/Path.h"

namespace {

#define FSM_INFO(...) DebugPrint(DBG_SYS_INFO, __VA_ARGS__)
#define FSM_ERR(...) DebugPrint(DBG_SYS_ERR, __VA_ARGS__)

const char kGetPage[] = "XmlGetReq.html";
const char kPostPage[] = "XmlPostReq.html";
// Used when a failure does not move the run to another server; FailFullRun passes the growing
// round wait to GoRetryWait instead when every server has failed.
const uint32_t kRetryWaitTicks = 300; /* 30 s in 100 ms steps */
const uint32_t kRetryWaitSec = 30;
const uint8_t kResultHttp4xx = 22;
// Has to lie outside the status codes. 0 is a real status, which EnterIdle, EnterPost and
// EnterFirmwareUpgrade return, so "no message" needs a value of its own.
const int kNoStatus = -1; /* entry returned early: no status message */
/* Largest transfer log searched for a redirection: an authenticated
 * transfer logs two exchanges, well over a kilobyte. */
const off_t kRedirectLogMax = 64 * 1024;

/* How a state behaves. */
enum StateKind {
    KIND_OTHER,  /* Idle, Retry Wait, Failed, POST, Firmware Upgrade */
    KIND_CHAIN,  /* file of the full run: skipped when not announced */
    KIND_SINGLE, /* single download, provisioned operation only */
};

// One row of kStates. The entry actions and handlers share code for all file states and take what
// differs between them from here, so a new file state needs a complete row rather than new
// functions.
struct StateDef {
    const char *name;    /* transition log */
    const char *reqName; /* request log, NULL: none */
    uint32_t file;       /* CnfgFileName_e, CNFG_FILE_NONE: none */
    // KIND_SINGLE makes EnterFileState and HandleFile pass over the state while the phone is not
    // provisioned; KIND_CHAIN makes them look at the file's request flag instead.
    uint8_t kind;
    // Goes to the GUI through the return value of the entry action, and ChangeAutoCnfgState sends
    // it only while the phone is not provisioned.
    uint8_t reqCode;     /* status of the request */
    // Read by EnterFailed through autoCnfgPrevState, so it belongs to the state that failed and
    // not to Failed itself. With 0 a provisioned phone sends no status number.
    uint8_t failCode;    /* status of Failed after this state */
    // Followed by ContinueChain alone. It does not use the feature file's entry, because that file
    // completes the run, and HandleFirmware names the language state itself.
    uint32_t next;       /* successor in the full-run chain */
};

// Indexed directly by state number, so the rows must stay in the order of the state values. By row
// number the file chain runs 4, 5, 6, 30, 31, 7, 8, 9, 10, 28, 29, 27, 11, 12, 13; row 32 comes
// between 27 and 11 when a trunk name file has been written.
const StateDef kStates[AUTO_CNFG_STATE_MAX + 1] = {
    /* 0 */ { "AutoCnfg Idle", nullptr, CNFG_FILE_NONE, KIND_OTHER, 0, 0, 0 },
    /* 1 */ { "AutoCnfg Retry Wait", nullptr, CNFG_FILE_NONE, KIND_OTHER, 0, 0, 0 },
    /* 2 */ { "AutoCnfg Mstr Resp Wait", nullptr, CNFG_FILE_NONE, KIND_OTHER, 3, 16, 0 },
    /* 3 */ { "AutoCnfg Firmware Wait", nullptr, CNFG_FILE_NONE, KIND_OTHER, 4, 17, AUTO_CNFG_LANG_FILE_WAIT },
    /* 4 */ { "AutoCnfg Lang File Wait", "Language File", CNFG_FILE_LANGUAGE, KIND_CHAIN, 6, 19,
              AUTO_CNFG_STATION_CONTACT_FILE_WAIT },
    /* 5 */ { "AutoCnfg Station Contact File Wait", "Station Contact File", CNFG_FILE_STATION_CONTACT, KIND_CHAIN, 10,
              23, AUTO_CNFG_GLOBAL_CONTACT_FILE_WAIT },
    /* 6 */ { "AutoCnfg Global Contact File Wait", "Global Contact File", CNFG_FILE_GLOBAL_CONTACT, KIND_CHAIN, 11,
              24, AUTO_CNFG_GLOBAL_CONTACT2_FILE_WAIT },
    /* 7 */ { "AutoCnfg Alarm File Wait", "Alarm File", CNFG_FILE_ALARM, KIND_CHAIN, 7, 20,
              AUTO_CNFG_REMINDER_FILE_WAIT },
    /* 8 */ { "AutoCnfg Reminder File Wait", "Reminder File", CNFG_FILE_REMINDER, KIND_CHAIN, 8, 21,
              AUTO_CNFG_AUTO_REDIAL_FILE_WAIT },
    /* 9 */ { "AutoCnfg Auto Redial File Wait", "Auto Redial File", CNFG_FILE_AUTO_REDIAL, KIND_CHAIN, 12, 25,
              AUTO_CNFG_ACT_CODE_FILE_WAIT },
    /* 10 */ { "AutoCnfg ActCode File Wait", "Account Code File", CNFG_FILE_ACCOUNT_CODE, KIND_CHAIN, 13, 26,
               AUTO_CNFG_PAGE_ZONE_CNFG_FILE_WAIT },
    /* 11 */ { "AutoCnfg SipCnfg File Wait", "Sip File", CNFG_FILE_SIP, KIND_CHAIN, 9, 22,
               AUTO_CNFG_PHONE_CNFG_FILE_WAIT },
    /* 12 */ { "AutoCnfg PhoneCnfg File Wait", "PhoneCnfg File", CNFG_FILE_PHONE, KIND_CHAIN, 5, 18,
               AUTO_CNFG_FEATURE_CNFG_FILE_WAIT },
    /* 13 */ { "AutoCnfg FeatureCnfg File Wait", "Feature File", CNFG_FILE_FEATURE, KIND_CHAIN, 14, 27,
               AUTO_CNFG_IDLE },
    /* 14 */ { "AutoCnfg Failed", nullptr, CNFG_FILE_NONE, KIND_OTHER, 0, 0, 0 },
    /* 15 */ { "AutoCnfg MenueCnfg File Wait", nullptr, CNFG_FILE_NONE, KIND_OTHER, 0, 0, 0 },
    /* 16 */ { "AutoCnfg Firmware Upgrade State", nullptr, CNFG_FILE_NONE, KIND_OTHER, 0, 0, 0 },
    /* 17 */ { "AutoCnfg GeneralCnfg File Wait", "General File", CNFG_FILE_GENERAL, KIND_SINGLE, 0, 0, 0 },
    /* 18 */ { "AutoCnfg CallFwdCnfg File Wait", "Call Fwd File", CNFG_FILE_CALL_FWD, KIND_SINGLE, 0, 0, 0 },
    /* 19 */ { "AutoCnfg CallFwdScheduledCnfg File Wait", "Call Fwd Scheduled File", CNFG_FILE_CALL_FWD_SCHEDULED,
               KIND_SINGLE, 0, 0, 0 },
    /* 20 */ { "AutoCnfg DndCnfg File Wait", "DND File", CNFG_FILE_DND, KIND_SINGLE, 0, 0, 0 },
    /* 21 */ { "AutoCnfg DynLockCnfg File Wait", "DYNAMIC LOCK File", CNFG_FILE_DYNAMIC_LOCK, KIND_SINGLE, 0, 0, 0 },
    /* 22 */ { "AutoCnfg HotlineCnfg File Wait", "Hotline File", CNFG_FILE_HOTLINE, KIND_SINGLE, 0, 0, 0 },
    /* 23 */ { "AutoCnfg PresenceCnfg File Wait", "Presence File", CNFG_FILE_PRESENCE, KIND_SINGLE, 0, 0, 0 },
    /* 24 */ { "AutoCnfg TrunkResCnfg File Wait", "TrunkResCnfg File", CNFG_FILE_TRUNK_RES, KIND_SINGLE, 0, 0, 0 },
    /* 25 */ { "AutoCnfg CallFwdNotRegisterCnfg File Wait", "Call Forward NotRegister File",
               CNFG_FILE_CALL_FWD_NOT_REGISTER, KIND_SINGLE, 0, 0, 0 },
    /* 26 */ { "AutoCnfg CallPickUpCnfg File Wait", "CallPickUpCnfg", CNFG_FILE_CALL_PICKUP, KIND_SINGLE, 0, 0, 0 },
    /* 27 */ { "AutoCnfg TrunkNameCnfg File Wait", "TrunkNameCnfg File", CNFG_FILE_TRUNK_NAME, KIND_CHAIN, 32, 0,
               AUTO_CNFG_SIP_CNFG_FILE_WAIT },
    /* 28 */ { "AutoCnfg PageZoneCnfg File Wait", "PageZoneCnfg File", CNFG_FILE_PAGE_ZONE, KIND_CHAIN, 29, 0,
               AUTO_CNFG_MESSAGE_WAIT_CNFG_FILE_WAIT },
    /* 29 */ { "AutoCnfg MessageWaitCnfg File Wait", "MessageWaitCnfg File", CNFG_FILE_MESSAGE_WAIT, KIND_CHAIN, 31, 0,
               AUTO_CNFG_TRUNK_NAME_CNFG_FILE_WAIT },
    /* 30 */ { "AutoCnfg Global Contact File 2 Wait", "Global Contact File 2", CNFG_FILE_GLOBAL_CONTACT2, KIND_CHAIN,
               33, 35, AUTO_CNFG_GLOBAL_CONTACT3_FILE_WAIT },
    /* 31 */ { "AutoCnfg Global Contact File 3 Wait", "Global Contact File 3", CNFG_FILE_GLOBAL_CONTACT3, KIND_CHAIN,
               34, 36, AUTO_CNFG_ALARM_FILE_WAIT },
    /* 32 */ { "AutoCnfg Server List Wait", "Server List File", CNFG_FILE_SERVER_LIST, KIND_CHAIN, 37, 0,
               AUTO_CNFG_SIP_CNFG_FILE_WAIT },
};

/* The GUI's configuration IE answering a file (0: none) and the u32 that
 * goes with it (contacts: which directory). */
struct FileAnswer {
    // With 0 here SendFileAnswerToUI stays silent, and FinishFeatureFile uses the same 0 to leave
    // the feature file out of its list.
    uint8_t ie;
    uint8_t withData;
    uint32_t data;
};

// Indexed by file number, so each entry must stay at its file's position. Global contact files 2
// and 3 answer with the number of the first global contact file: to the GUI all three are one
// directory.
const FileAnswer kFileAnswers[CNFG_FILE_SERVER_LIST + 1] = {
    /* 0 phone */ { 0, 0, 0 },
    /* 1 language */ { 0, 0, 0 },
    /* 2 alarms */ { IE_CNFG_ALARM, 0, 0 },
    /* 3 reminders */ { IE_CNFG_REMINDER, 0, 0 },
    /* 4 SIP */ { 0, 0, 0 },
    /* 5 station contacts */ { IE_CNFG_DIRECTORY_CONTACTS, 1, CNFG_FILE_STATION_CONTACT },
    /* 6 global contacts */ { IE_CNFG_DIRECTORY_CONTACTS, 1, CNFG_FILE_GLOBAL_CONTACT },
    /* 7 auto-redial */ { IE_CNFG_AUTO_REDIAL, 0, 0 },
    /* 8 account codes */ { IE_CNFG_ACCOUNT_CODE, 0, 0 },
    /* 9 feature */ { 0, 0, 0 },
    /* 10 general */ { IE_CNFG_GENERAL, 0, 0 },
    /* 11 call forward */ { IE_CNFG_CALL_FWD, 0, 0 },
    /* 12 scheduled call forward */ { IE_CNFG_CALL_FWD_SCHEDULED, 0, 0 },
    /* 13 DND */ { IE_CNFG_DND, 0, 0 },
    /* 14 dynamic lock */ { IE_CNFG_DYNAMIC_LOCK, 0, 0 },
    /* 15 hotline */ { IE_CNFG_HOTLINE, 0, 0 },
    /* 16 presence */ { IE_CNFG_PRESENCE, 0, 0 },
    /* 17 trunk reservation */ { IE_CNFG_TRUNK_RES, 0, 0 },
    /* 18 call forward not registered */ { IE_CNFG_CALL_FWD_NOT_REGISTER, 0, 0 },
    /* 19 call pick-up */ { IE_CNFG_CALL_PICKUP, 0, 0 },
    /* 20 trunk names */ { IE_CNFG_TRUNK_NAME, 0, 0 },
    /* 21 page zones */ { IE_CNFG_PAGE_ZONE, 0, 0 },
    /* 22 message wait */ { IE_CNFG_MESSAGE_WAIT, 0, 0 },
    /* 23 global contacts 2 */ { IE_CNFG_DIRECTORY_CONTACTS, 1, CNFG_FILE_GLOBAL_CONTACT },
    /* 24 global contacts 3 */ { IE_CNFG_DIRECTORY_CONTACTS, 1, CNFG_FILE_GLOBAL_CONTACT },
    /* 25 */ { 0, 0, 0 },
    /* 26 server list */ { 0, 0, 0 },
};

/* The feature file and the files it holds: their flags are cleared on
 * completion, and after a provisioned feature file the GUI is told to take
 * over the members' IEs in this order. */
const uint32_t kFeatureFiles[] = {
    CNFG_FILE_FEATURE, CNFG_FILE_GENERAL, CNFG_FILE_CALL_FWD, CNFG_FILE_CALL_FWD_SCHEDULED,
    CNFG_FILE_DND, CNFG_FILE_DYNAMIC_LOCK, CNFG_FILE_HOTLINE, CNFG_FILE_PRESENCE,
    CNFG_FILE_TRUNK_RES, CNFG_FILE_CALL_FWD_NOT_REGISTER,
};

/* Order in which GetNextRequestedCnfgFile serves the request flags. */
const uint32_t kScanOrder[] = {
    CNFG_FILE_PHONE, CNFG_FILE_ALARM, CNFG_FILE_REMINDER, CNFG_FILE_SIP, CNFG_FILE_STATION_CONTACT,
    CNFG_FILE_GLOBAL_CONTACT, CNFG_FILE_AUTO_REDIAL, CNFG_FILE_ACCOUNT_CODE, CNFG_FILE_FEATURE,
    CNFG_FILE_GENERAL, CNFG_FILE_CALL_FWD, CNFG_FILE_CALL_FWD_NOT_REGISTER, CNFG_FILE_CALL_FWD_SCHEDULED,
    CNFG_FILE_DND, CNFG_FILE_DYNAMIC_LOCK, CNFG_FILE_HOTLINE, CNFG_FILE_PRESENCE, CNFG_FILE_TRUNK_RES,
    CNFG_FILE_PAGE_ZONE, CNFG_FILE_CALL_PICKUP, CNFG_FILE_MESSAGE_WAIT, CNFG_FILE_TRUNK_NAME,
    CNFG_FILE_GLOBAL_CONTACT2, CNFG_FILE_GLOBAL_CONTACT3, CNFG_FILE_SERVER_LIST,
};

/* Result code of the transfer that sent the machine to Retry Wait. */
uint8_t retryResultCode;
/* Retry Wait's length this time. */
uint32_t retryWaitTicks = kRetryWaitTicks;
/* Connection failures since a server last answered or the run started;
 * after one on every configured server the next round waits, a few
 * seconds at first, doubling up to a minute; an answer starts it over. */
const uint32_t kRoundWaitFirstTicks = 40; /* 4 s */
// Caps the doubling: successive rounds without a success wait 40, 80, 160, 320 and then 600 ticks,
// since 640 would exceed the limit.
const uint32_t kRoundWaitMaxTicks = 600;  /* 60 s */
int roundFailures;
uint32_t roundWaitTicks = kRoundWaitFirstTicks;
/* Retry Wait is a round's wait: its end restarts on the next server. */
uint8_t roundWaiting;
/* A request that could not be raised: its handler takes this result. */
uint8_t localFailPending;

// Language files and the unused number in the middle of the range cannot be asked for singly.
// SetFileRequestFlag and HandleIdle both check here, so a request is tested when it is flagged and
// again when it is served.
int IsRequestable(uint32_t file)
{
    return file <= CNFG_FILE_SERVER_LIST && file != CNFG_FILE_LANGUAGE && file != CNFG_FILE_UNUSED;
}

// Callers read or write through the result without a null check, so pass only files that have a
// flag, not CNFG_FILE_NONE.
uint8_t *FileFlag(uint32_t file)
{
    return GetAutoCnfgFileFlag(&autoCnfgUpdateInfo, file);
}

// Inverse of the file column of kStates. Rows of KIND_OTHER are passed over because they all carry
// CNFG_FILE_NONE, which would otherwise match the first of them. A file without a state gives
// Idle, a harmless target for HandleIdle.
uint32_t StateOfFile(uint32_t file)
{
    for (uint32_t s = 0; s <= AUTO_CNFG_STATE_MAX; s++) {
        if (kStates[s].file == file && kStates[s].kind != KIND_OTHER)
            return s;
    }
    return AUTO_CNFG_IDLE;
}

/* ---- messages to the GUI --------------------------------------------- */

/* The configuration answer of a file: sub-IE 1 (update) or 5 (local error). */
void SendFileAnswerToUI(uint32_t file, uint8_t subIe)
{
    // The range test comes first because it protects the table index. Files without a
    // configuration IE, such as SIP or phone, are dropped here, so callers need not tell them
    // apart.
    if (file > CNFG_FILE_SERVER_LIST || kFileAnswers[file].ie == 0)
        return;
    const FileAnswer &a = kFileAnswers[file];
    uint8_t data[4];
    UiMsgPutU32(data, a.data);
    // The number is always packed but goes out only for contacts; for other files the length of 0
    // makes the item one without data.
    SendLocalItemToUI(MSG_TYPE_CONFIG, a.ie, subIe, data, a.withData ? sizeof data : 0);
}

/* ---- requests -------------------------------------------------------- */

void RaiseRequest(const char *page, const char *fileName, uint32_t method, const char *body, uint16_t length,
                  uint64_t maxBytes = AUTO_CNFG_MAX_FILE_BYTES)
{
    // The worker's parameters are reset before each request, ahead of the URL check, so that
    // nothing of the previous transfer is carried into this one.
    InitAutoCnfgThrdPara();
    char url[AUTO_CNFG_URL_LEN];
    if (!BuildAutoCnfgUrl(url, page, fileName)) {
        FSM_ERR("ACFsmErr: Request URL for %s too long\n", fileName);
        // No request reaches the worker in this case, so polling it would give no result for this
        // one. The flag makes the next TakeResult report a local failure, and the state's handler
        // then takes its normal failure path.
        localFailPending = 1;
        return;
    }
    localFailPending = 0;
    RaiseAutoCnfgRequestMax(url, method, body, length, maxBytes);
}

void SendGetRequest(const char *fileName)
{
    RaiseRequest(kGetPage, fileName, HTTP_METHOD_GET, nullptr, 0);
}

/* 1 once the raised request's result is final. */
int TakeResult(uint8_t *code)
{
    // Consumed on reading, so a local failure is reported once and the retried request is then
    // polled from the worker as usual.
    if (localFailPending) {
        localFailPending = 0;
        *code = AUTO_CNFG_RESULT_LOCAL_FAIL;
        return 1;
    }
    if (!PollAutoCnfgResult(code))
        return 0;
    // A successful transfer ends the count of failed servers and puts the round wait back to 4 s.
    // Other result codes leave both as they are.
    if (*code == 0) {
        roundFailures = 0;
        roundWaitTicks = kRoundWaitFirstTicks;
    }
    return 1;
}

/* ---- servers ----------------------------------------------------------- */

/* The current server from entry usedServerIndex (the primary at 50). */
void TakeCurrentServer(int withAddr)
{
    const AutoCnfgServer_t *s = GetAutoCnfgServerEntry(autoCnfgFallBackServerInfo.usedServerIndex);
    // Room for the colon, up to ten digits of an unsigned port and the terminating zero after the
    // longest address.
    char text[sizeof s->addr + 12];
    snprintf(text, sizeof text, "%.*s:%u", (int)sizeof s->addr - 1, s->addr, (unsigned)s->port);
    CnfgCopyText(autoCnfg.server, sizeof autoCnfg.server, sizeof autoCnfg.server - 1, text);
    autoCnfg.serverType = s->type;
    // StartAutoCnfg asks for the bare address as well; RestartAutoCnfg does not, so serverAddr
    // keeps the server the run was started with while server follows each switch.
    if (withAddr)
        CnfgCopyText(autoCnfg.serverAddr, sizeof autoCnfg.serverAddr, sizeof autoCnfg.serverAddr - 1, s->addr);
}

/* The current server stored as the last used one. */
void StoreLastUsedServer()
{
    const AutoCnfgServer_t *s = GetAutoCnfgServerEntry(autoCnfgFallBackServerInfo.usedServerIndex);
    char addr[sizeof s->addr];
    CnfgCopyText(addr, sizeof addr, sizeof addr - 1, s->addr);
    // UpdateServerListCnfg takes the port by pointer to unsigned long, so the entry's port goes
    // through a local of that type.
    unsigned long port = s->port;
    UpdateServerListCnfg(addr, &port);
}

/* Redirection search in the transfer log: 1 with the text after "://" of
 * the first "Location:" line, cut at the first '/', '?', blank or line
 * end (host and optional port). */
int GetRedirectServerAddress(char *out, size_t outSize)
{
    FILE *fp = fopen(SysPath(AUTO_CNFG_LOG_FILE).c_str(), "r");
    if (!fp) {
        FSM_ERR("ACFsmErr: GetRedirectServerAddress: Fail to Open File for Statistics \n");
        return 0;
    }
    struct stat st;
    if (fstat(fileno(fp), &st) != 0) {
        FSM_ERR("ACFsmErr: GetRedirectServerAddress: fstat function failed \n");
        fclose(fp);
        return 0;
    }
    if (st.st_size >= kRedirectLogMax) {
        FSM_ERR("ACFsmErr: GetRedirectServerAddress: fileSize: %d failed \n", (int)st.st_size);
        fclose(fp);
        return 0;
    }
    char line[255];
    int found = 0;
    // fgets takes at most 254 characters at a time, so a longer line counts as several. After 100
    // pieces without a match the search gives up, which bounds the time spent on the main loop.
    for (int misses = 0; fgets(line, sizeof line, fp);) {
        const char *loc = strstr(line, "Location:");
        const char *scheme = loc ? strstr(loc, "://") : nullptr;
        if (scheme) {
            const char *host = scheme + 3;
            // With "host:8080/path?x=1" after the scheme, the span stops at the slash and gives
            // "host:8080". A port stays in the text for IsRedirectAllowed to split off.
            size_t n = strcspn(host, "/? \t\r\n");
            if (n >= outSize)
                n = outSize - 1;
            memcpy(out, host, n);
            out[n] = 0;
            found = 1;
            break;
        }
        if (++misses >= 100) {
            FSM_ERR("ACFsmErr: GetRedirectServerAddress: errCnt reach Max\n");
            break;
        }
    }
    fclose(fp);
    return found;
}

/* A redirection target is followed only when it fits the server text and
 * is one of the configured provisioning servers. */
int IsRedirectAllowed(const char *text)
{
    // Checked before the copy below, so that an overlong target is refused as a whole and a
    // shortened name cannot match a configured server by chance.
    if (strlen(text) > AUTO_CNFG_SERVER_ADDR_MAX || text[0] == 0)
        return 0;
    char host[AUTO_CNFG_SERVER_ADDR_MAX + 1];
    CnfgCopyText(host, sizeof host, sizeof host - 1, text);
    // Port assumed when the target names none: "host" is looked up with 80, "host:8080" with 8080.
    uint32_t port = 80;
    char *colon = strrchr(host, ':');
    if (colon) {
        char *end = nullptr;
        unsigned long p = strtoul(colon + 1, &end, 10);
        // The port must be all there is after the colon and lie in 1 to 65535, so "host:",
        // "host:80x", "host:0" and "host:70000" are all refused.
        if (colon[1] == 0 || *end != 0 || p == 0 || p > 65535)
            return 0;
        port = (uint32_t)p;
        *colon = 0;
    }
    return IsAutoCnfgKnownServer(host, port);
}

/* ---- transitions ------------------------------------------------------- */

void GoRetryWait(uint8_t code, uint32_t ticks = kRetryWaitTicks)
{
    // Code and length are stored before the transition because EnterRetryWait, which reads both,
    // runs inside ChangeAutoCnfgState.
    retryResultCode = code;
    retryWaitTicks = ticks;
    ChangeAutoCnfgState(AUTO_CNFG_RETRY_WAIT);
}

/* Full-run policy: the next server for a connection failure (once every
 * server has failed, after the round's wait), else the same request again
 * after 30 s. */
void FailFullRun(uint8_t code)
{
    // A non-zero return means another server has been selected through usedServerIndex. The run
    // then starts over on it from the master response, since the files already fetched came from
    // the previous one.
    if (SelectNextAutoCnfgServer(code)) {
        // With three servers the first two failures restart at once and the third falls through to
        // the wait. With one server every such failure waits.
        if (++roundFailures < AutoCnfgServerCount()) {
            RestartAutoCnfg();
            return;
        }
        roundFailures = 0;
        FSM_INFO("ACFsmInfo: Every server failed, next round after %u sec\n", (unsigned)(roundWaitTicks / 10));
        // This round's length is taken before the doubling, which already sets the length for the
        // next round.
        uint32_t ticks = roundWaitTicks;
        roundWaitTicks = roundWaitTicks * 2 > kRoundWaitMaxTicks ? kRoundWaitMaxTicks : roundWaitTicks * 2;
        GoRetryWait(code, ticks);
        // Tells the timer callback to restart the run on the newly selected server; without it the
        // callback would repeat the failed request from the state before Retry Wait.
        roundWaiting = 1;
        return;
    }
    FSM_INFO("ACFsmInfo: GET Req for UpdateInfo Failed, Retrying after %d sec\n", (int)kRetryWaitSec);
    // The failed state becomes autoCnfgPrevState in this transition, and the timer callback
    // returns there, which raises the same request again.
    GoRetryWait(code);
}

/* The configuration change being posted is answered with a local error. */
void RefusePost()
{
    // The answer comes before the transition: entering Idle may queue further work, and the error
    // refers to the globals of the change that has just been refused.
    SendAutoCnfgLocalErrToUI(postIeCnfg, postChildIeCnfg);
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
}

/* Provisioned policy: an HTTP 4xx answer is the file's local error; any
 * other failure hands over to the phone state machine. */
void FailProvisioned(uint32_t file, uint8_t code)
{
    if (code == kResultHttp4xx) {
        SendFileAnswerToUI(file, SUB_IE_CNFG_LOCAL_ERROR_RESP);
        ChangeAutoCnfgState(AUTO_CNFG_IDLE);
        return;
    }
    HandleAutoCnfgErrResp();
}

/* The files a provisioned phone handles as in a full run: a failed
 * transfer takes the full-run policy, a bad file enters Failed. */
int IsCoreFile(uint32_t state)
{
    return state == AUTO_CNFG_LANG_FILE_WAIT || state == AUTO_CNFG_SIP_CNFG_FILE_WAIT ||
           state == AUTO_CNFG_PHONE_CNFG_FILE_WAIT || state == AUTO_CNFG_FEATURE_CNFG_FILE_WAIT;
}

/* A file state's transfer failure. */
void FailTransfer(uint32_t state, uint8_t code)
{
    // A core file takes the full-run policy on a provisioned phone too. If that selects another
    // server, RestartAutoCnfg clears provisioned and the phone goes through the whole chain again.
    if (IsCoreFile(state) || (kStates[state].kind == KIND_CHAIN && !autoCnfg.provisioned))
        FailFullRun(code);
    else
        FailProvisioned(kStates[state].file, code);
}

void CompleteAutoCnfg()
{
    // Set ahead of the transition: ChangeAutoCnfgState looks at it after the entry action to
    // decide about a status message, and PostEvAutoCnfg and HandleIdle then serve what is still
    // requested.
    autoCnfg.provisioned = 1;
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
    FSM_INFO("ACFsmInfo: AutoConfig Completed Successfully\n");
}

/* ---- entry actions ---------------------------------------------------- */

int EnterIdle()
{
    // Request flags are turned into events here, one for each entry into Idle. A finished download
    // returns to Idle and so brings up the next flagged file, until none is left.
    uint32_t file = GetNextRequestedCnfgFile();
    if (file <= CNFG_FILE_SERVER_LIST) {
        static AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_FILE_REQ;
        UiMsgPutU32(ev.data, file);
        // The flag is cleared only once the event is in the ring. If the phone is not running or
        // the ring is full, the request stays flagged for the next entry into Idle.
        if (PostEvAutoCnfg(&ev))
            *FileFlag(file) = 0;
    }
    return 0;
}

int EnterRetryWait()
{
    uint32_t code = 43;
    // ChangeAutoCnfgState has already recorded the state that failed, so a 4xx answer to the
    // firmware request can be told from one to any other file: 45 against 44. Other failures show
    // 43.
    if (retryResultCode == kResultHttp4xx)
        code = autoCnfgPrevState == AUTO_CNFG_FIRMWARE_WAIT ? 45 : 44;
    SendAutoCnfgStatusToUI(code);
    TimerConf_t conf;
    conf.count = retryWaitTicks;
    conf.arg = 0;
    conf.mode = TIMER_ONE_SHOT;
    conf.callBack = AutoCnfgRetryWaitTmrCallBack;
    if (!StartTimer(conf, &autoCnfgRetryWaitTmrId)) {
        autoCnfgRetryWaitTmrId = TIMER_INDEX_NONE;
        FSM_ERR("ACFsmErr: Failed to start AutoCnfgRetryWaitTmr\n");
    }
    // The status was sent above, directly, so it reaches the GUI on a provisioned phone as well;
    // returning it would send it twice during a full run.
    return kNoStatus;
}

int EnterMstrResp()
{
    FSM_INFO("ACFsmInfo: Sending GET Req for UpdateInfo frm Mstr\n");
    SendGetRequest("FileList.xml");
    return kStates[AUTO_CNFG_MSTR_RESP_WAIT].reqCode;
}

int EnterFirmware()
{
    // No image announced, so no request is raised. HandleFirmware makes the same test and moves on
    // to the language file instead of waiting for a result.
    if (autoCnfgUpdateInfo.applUpdate != 1)
        return kNoStatus;
    FSM_INFO("ACFsmInfo: Sending Application GET Req \n");
    char name[sizeof autoCnfgUpdateInfo.applFileName];
    CnfgCopyText(name, sizeof name, sizeof name - 1, autoCnfgUpdateInfo.applFileName);
    // The image has a size limit of its own, because the default of RaiseRequest is meant for
    // configuration files.
    RaiseRequest(kGetPage, name, HTTP_METHOD_GET, nullptr, 0, AUTO_CNFG_MAX_IMAGE_BYTES);
    return kStates[AUTO_CNFG_FIRMWARE_WAIT].reqCode;
}

int EnterFileState(uint32_t state)
{
    const StateDef &s = kStates[state];
    // A provisioned phone skips this test: it enters a file state because the file was asked for,
    // and EnterIdle has usually cleared the flag by then. HandleFile repeats the same conditions,
    // and the two must stay alike.
    if (!autoCnfg.provisioned) {
        /* A skipped file of the run, or a single download outside
         * provisioned operation: the handler moves on. */
        if (s.kind == KIND_SINGLE || !*FileFlag(s.file))
            return kNoStatus;
    }
    FSM_INFO("ACFsmInfo: Sending %s GET Req\n", s.reqName);
    SendGetRequest(GetAutoCnfgFileName(s.file));
    return s.reqCode;
}

int EnterFailed()
{
    // ChangeAutoCnfgState has set autoCnfgPrevState to the state that failed, and its row gives
    // the status and the file to report.
    const StateDef &failed = kStates[autoCnfgPrevState];
    // During a full run the machine stays in Failed, as HandleFailed does nothing then.
    // StartAutoCnfg accepts only Idle, so AbortAutoCnfg has to come first.
    if (!autoCnfg.provisioned)
        return failed.failCode;
    /* Provisioned: the failure is reported and the handler returns to Idle. */
    if (failed.failCode)
        SendAutoCnfgStatusToUI(failed.failCode);
    if (failed.file != CNFG_FILE_NONE)
        SendFileAnswerToUI(failed.file, SUB_IE_CNFG_LOCAL_ERROR_RESP);
    return kNoStatus;
}

int EnterPost()
{
    FSM_INFO("ACFsmInfo: Sending Menu File SET Req\n");
    // One decision serves both the body and the file name below, so the extension the server sees
    // matches what was posted.
    uint8_t encrypted = (uint8_t)IsAutoCnfgPostEncrypted(postIeCnfg, postChildIeCnfg);
    // Static, so the body outlives this call while the transfer is still under way.
    static char body[AUTO_CNFG_POST_MAX + 1];
    unsigned short length = 0;
    if (!ReadPostFileData(body, &length, encrypted)) {
        /* Nothing whole to post: the change is refused at once. */
        FSM_ERR("ACFsmErr: No Post Data for IE %u\n", postIeCnfg);
        // This is a transition inside an entry action: the state is already Idle when control
        // returns to the outer ChangeAutoCnfgState, which touches the state no further. kNoStatus
        // keeps it from adding a message for the abandoned state.
        RefusePost();
        return kNoStatus;
    }
    RaiseRequest(kPostPage, encrypted ? "configUpdate.aes" : "configUpdate.xml", HTTP_METHOD_POST, body, length);
    return 0;
}

int EnterFirmwareUpgrade()
{
    FSM_INFO("ACFsmInfo: Frimware Upgraded: Rebooting System\n");
    // Only the flag is set here. ProcAutoCnfgFsm has no handler for this state, so the machine
    // rests in it until the reboot.
    rebootFlag = 1;
    return 0;
}

int RunEntry(uint32_t state)
{
    switch (state) {
    case AUTO_CNFG_IDLE:
        return EnterIdle();
    case AUTO_CNFG_RETRY_WAIT:
        return EnterRetryWait();
    case AUTO_CNFG_MSTR_RESP_WAIT:
        return EnterMstrResp();
    case AUTO_CNFG_FIRMWARE_WAIT:
        return EnterFirmware();
    case AUTO_CNFG_FAILED:
        return EnterFailed();
    case AUTO_CNFG_MENU_CNFG_FILE_WAIT:
        return EnterPost();
    case AUTO_CNFG_FIRMWARE_UPGRADE:
        return EnterFirmwareUpgrade();
    default:
        // Each KIND_OTHER state has its own case above, so what arrives here has a file in its row
        // and EnterFileState can use its flag and name.
        return EnterFileState(state);
    }
}

/* ---- handlers ------------------------------------------------------------ */

void HandleIdle()
{
    // Events stay in the ring until the phone is provisioned; they are not read and dropped.
    if (!autoCnfg.provisioned)
        return;
    static AutoCnfgEv_t ev;
    if (!GetAutoCnfgEvQ(&ev))
        return;
    if (ev.type == AUTO_CNFG_EV_CNFG_CHANGE) {
        // In a change event the first byte is the IE and the second the sub-IE. HandlePost needs
        // both later to match the response to the change, so they are kept in globals across the
        // transfer.
        postIeCnfg = ev.data[0];
        postSubIeCnfg = ev.data[1];
        if (PrepareXmlFile(ev.data)) {
            ChangeAutoCnfgState(AUTO_CNFG_MENU_CNFG_FILE_WAIT);
            return;
        }
        FSM_ERR("ACFsmErr: Failed to prepare xml for AutoConfig Trans Data\n");
        RefusePost();
        return;
    } else if (ev.type == AUTO_CNFG_EV_FILE_REQ) {
        // In a file request the same data bytes hold one 32-bit file number, as packed by
        // EnterIdle.
        uint32_t file = UiMsgGetU32(ev.data);
        if (IsRequestable(file)) {
            ChangeAutoCnfgState(StateOfFile(file));
            return;
        }
    }
    // Reached for an unknown event or a file that cannot be requested. Entering Idle again runs
    // EnterIdle, so the next flagged file still gets its turn.
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
}

void HandleFailed()
{
    if (autoCnfg.provisioned)
        ChangeAutoCnfgState(AUTO_CNFG_IDLE);
}

void HandleMstrResp()
{
    uint8_t code;
    if (!TakeResult(&code))
        return;
    if (code != 0) {
        FailFullRun(code);
        return;
    }
    FSM_INFO("ACFsmInfo: Parsing Received Response...\n");
    char redirect[255];
    // Looked for before parsing, since a redirected transfer can also end with result 0 and its
    // output is then not the file list.
    if (GetRedirectServerAddress(redirect, sizeof redirect)) {
        FSM_INFO("ACFsmInfo: AutoCnfg ReStart Request... on 302 [%s]\n", redirect);
        // A target of "0" names no server, so the same request is repeated after the normal 30 s
        // wait.
        if (strcmp(redirect, "0") == 0) {
            GoRetryWait(code);
            return;
        }
        if (!IsRedirectAllowed(redirect)) {
            FSM_ERR("ACFsmErr: Redirection to [%s] is not a provisioning server\n", redirect);
            GoRetryWait(code);
            return;
        }
        // Only the text of the current server changes. usedServerIndex keeps the configured entry,
        // so a later RestartAutoCnfg goes back to that entry and not to the redirection target.
        CnfgCopyText(autoCnfg.server, sizeof autoCnfg.server, sizeof autoCnfg.server - 1, redirect);
        InitAutoCnfgThrdPara();
        ClearAutoCnfgUpdateInfo();
        ChangeAutoCnfgState(AUTO_CNFG_MSTR_RESP_WAIT);
        return;
    }
    // The parser must start from an empty record, or announcements of an earlier file list would
    // survive wherever the new one says nothing.
    ClearAutoCnfgUpdateInfo();
    static AutoCnfgServerList_t list;
    // The list is static and would otherwise still hold the servers of the previous response.
    memset(&list, 0, sizeof list);
    if (!XmlParse_AutoCnfgMstrResp(AUTO_CNFG_OUTPUT_FILE, &autoCnfgUpdateInfo, &list)) {
        FSM_ERR("ACFsmErr: Mstr Response Parse Failed !\n");
        ChangeAutoCnfgState(AUTO_CNFG_FAILED);
        return;
    }
    WriteServerListCnfg(&list, 0);
    StoreLastUsedServer();
    PreparePreferedAutoCnfgServerList();
    // The firmware comes before all files. An installed image leads to the reboot state, so the
    // file chain is not started on the old firmware.
    ChangeAutoCnfgState(autoCnfgUpdateInfo.applUpdate == 1 ? AUTO_CNFG_FIRMWARE_WAIT : AUTO_CNFG_LANG_FILE_WAIT);
}

void HandleFirmware()
{
    // Mirrors EnterFirmware, which raised no request in this case; waiting for a result here would
    // hold up the run.
    if (autoCnfgUpdateInfo.applUpdate != 1) {
        ChangeAutoCnfgState(AUTO_CNFG_LANG_FILE_WAIT);
        return;
    }
    uint8_t code;
    if (!TakeResult(&code))
        return;
    if (code != 0) {
        FailFullRun(code);
        return;
    }
    ChangeAutoCnfgState(InstallAutoCnfgFirmware() ? AUTO_CNFG_FIRMWARE_UPGRADE : AUTO_CNFG_FAILED);
}

/* Where a full run goes after state: the chain, a written trunk name file
 * bringing in the server list, the feature file completing the run. */
void ContinueChain(uint32_t state, int written)
{
    // Tested before the table because the end of the chain is more than a transition. It holds for
    // a skipped feature file too, so a run without one still completes.
    if (state == AUTO_CNFG_FEATURE_CNFG_FILE_WAIT) {
        CompleteAutoCnfg();
        return;
    }
    // The server list is fetched only after a trunk name file was really written. A skipped one
    // goes straight to the SIP file, which is also where the server list state leads.
    if (state == AUTO_CNFG_TRUNK_NAME_CNFG_FILE_WAIT && written) {
        ChangeAutoCnfgState(AUTO_CNFG_SERVER_LIST_WAIT);
        return;
    }
    ChangeAutoCnfgState(kStates[state].next);
}

void FinishFeatureFile()
{
    // Must be tested before provisioned is set below. During a full run it is still 0 and the GUI
    // gets no update items; after a later download of the feature file it gets them in one
    // message.
    if (autoCnfg.provisioned) {
        LocalMsg_t items[sizeof kFeatureFiles / sizeof kFeatureFiles[0]];
        memset(items, 0, sizeof items);
        uint8_t count = 0;
        for (uint32_t f : kFeatureFiles) {
            // Leaves nine items in an array of ten, so count and not the array size is what is
            // sent.
            if (kFileAnswers[f].ie == 0)
                continue; /* the feature file itself */
            items[count].msgType = MSG_TYPE_CONFIG;
            items[count].ie = kFileAnswers[f].ie;
            items[count].subIe = SUB_IE_CNFG_UPDATE_FILE;
            count++;
        }
        PrepareAndSendLocalMsgToUI(items, count);
    }
    StoreLastUsedServer();
    autoCnfg.provisioned = 1;
    // The members came with the feature file, so their own requests are settled. This has to
    // precede CompleteAutoCnfg, whose entry into Idle would otherwise queue a separate download
    // for each member still flagged.
    for (uint32_t f : kFeatureFiles)
        *FileFlag(f) = 0;
    // "0" is what ClearAutoCnfgUpdateInfo puts in, so it means the server announced no MAC. The
    // stored one is then read back, and serMac below gets a value from one source or the other.
    if (strcmp(autoCnfgUpdateInfo.serverMac, "0") != 0)
        SetServerMacAddrCnfg(autoCnfgUpdateInfo.serverMac);
    else
        ReadServerMacAddrCnfg(autoCnfgUpdateInfo.serverMac);
    CnfgCopyText(autoCnfg.serMac, sizeof autoCnfg.serMac, sizeof autoCnfg.serMac - 1, autoCnfgUpdateInfo.serverMac);
    CompleteAutoCnfg();
}

void HandleFileDone(uint32_t state)
{
    const StateDef &s = kStates[state];
    *FileFlag(s.file) = 0;
    // The file just written changes the stored servers, so the preferred list is rebuilt before
    // the next request or fallback uses it.
    if (state == AUTO_CNFG_SERVER_LIST_WAIT)
        PreparePreferedAutoCnfgServerList();
    // A provisioned phone asked for this one file and returns to Idle; during a full run the chain
    // goes on and the GUI gets no answer for the single file.
    if (autoCnfg.provisioned) {
        SendFileAnswerToUI(s.file, SUB_IE_CNFG_UPDATE_FILE);
        ChangeAutoCnfgState(AUTO_CNFG_IDLE);
        return;
    }
    ContinueChain(state, 1);
}

void HandleFileFailed(uint32_t state, AcFileResult_e r)
{
    const StateDef &s = kStates[state];
    // A file that cannot be decrypted enters Failed whatever its kind. On a provisioned phone
    // EnterFailed then sends the state's status and the local error, and HandleFailed goes back to
    // Idle on the next pass.
    if (!autoCnfg.provisioned || IsCoreFile(state) || r == AC_FILE_DECRYPT_FAILED) {
        ChangeAutoCnfgState(AUTO_CNFG_FAILED);
        return;
    }
    SendFileAnswerToUI(s.file, SUB_IE_CNFG_LOCAL_ERROR_RESP);
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
}

void HandleFile(uint32_t state)
{
    const StateDef &s = kStates[state];
    // These are the cases in which EnterFileState raised no request. They must be left before
    // TakeResult, which would wait for a result that does not come or take one that belongs to
    // another request.
    if (!autoCnfg.provisioned) {
        if (s.kind == KIND_SINGLE) {
            ChangeAutoCnfgState(AUTO_CNFG_IDLE);
            return;
        }
        if (!*FileFlag(s.file)) {
            ContinueChain(state, 0);
            return;
        }
    }
    uint8_t code;
    if (!TakeResult(&code))
        return;
    if (code != 0) {
        FailTransfer(state, code);
        return;
    }
    AcFileResult_e r;
    // The feature file holds several other files and has its own processing and completion; the
    // remaining files share one path.
    if (state == AUTO_CNFG_FEATURE_CNFG_FILE_WAIT)
        r = ProcAutoCnfgFeatureFile(autoCnfg.provisioned);
    else
        r = ProcAutoCnfgRcvdFile(state, autoCnfg.provisioned);
    if (r != AC_FILE_DONE) {
        FSM_ERR("ACFsmErr: %s Update Failed\n", s.reqName);
        HandleFileFailed(state, r);
        return;
    }
    if (state == AUTO_CNFG_FEATURE_CNFG_FILE_WAIT)
        FinishFeatureFile();
    else
        HandleFileDone(state);
}

void HandlePost()
{
    uint8_t code;
    if (!TakeResult(&code))
        return;
    if (code == 0) {
        FSM_INFO("ACFsmInfo: Updating Received Post Response File \n");
        // The response is checked against the change remembered by HandleIdle. For IE_CNFG_SA_MODE
        // the feature number identifies it in place of the child IE.
        int ok = postIeCnfg == IE_CNFG_SA_MODE
                     ? XmlParse_SaModePostResp(AUTO_CNFG_OUTPUT_FILE, saModeFeatureId, postSubIeCnfg)
                     : XmlParse_PostResp(AUTO_CNFG_OUTPUT_FILE, postIeCnfg, postSubIeCnfg, postChildIeCnfg);
        if (ok)
            ChangeAutoCnfgState(AUTO_CNFG_IDLE);
        else
            RefusePost();
        return;
    }
    // A 4xx answer means the server turned this change down, so the GUI gets the error and the
    // machine stays usable. Other failures go the way FailProvisioned takes for files.
    if (code == kResultHttp4xx)
        RefusePost();
    else
        HandleAutoCnfgErrResp();
}

void StopRetryWaitTimer()
{
    // Cleared together with the timer, so that a later 30 s retry is not taken for the end of a
    // round.
    roundWaiting = 0;
    if (autoCnfgRetryWaitTmrId != TIMER_INDEX_NONE) {
        StopTimer(autoCnfgRetryWaitTmrId);
        autoCnfgRetryWaitTmrId = TIMER_INDEX_NONE;
    }
}

/* ---- event ring ---------------------------------------------------------- */

uint16_t RingNext(uint16_t index)
{
    // The capacity is checked before the division below, since a remainder by 0 is undefined and a
    // larger value would lead outside the event array.
    if (autoCnfgEvQueue.capacity == 0 || autoCnfgEvQueue.capacity > AUTO_CNFG_EV_QUEUE_SIZE)
        ClearAutoCnfgEvQ();
    return (uint16_t)((index + 1) % autoCnfgEvQueue.capacity);
}

}  // namespace

/* ---- interface ------------------------------------------------------------ */

unsigned long InitAutoCnfg(void)
{
    memset(&autoCnfg, 0, sizeof autoCnfg);
    memset(&autoCnfgFallBackServerInfo, 0, sizeof autoCnfgFallBackServerInfo);
    // Set after the memset, as index 0 would stand for an entry of the fallback list and not for
    // the primary server.
    autoCnfgFallBackServerInfo.usedServerIndex = AUTO_CNFG_PRIMARY_INDEX;
    autoCnfgState = AUTO_CNFG_IDLE;
    autoCnfgPrevState = AUTO_CNFG_IDLE;
    InitAutoCnfgThrdPara();
    ClearAutoCnfgEvQ();
    return CreateAutoCnfgThrd();
}

int StartAutoCnfg(AutoCnfg_t *req)
{
    FSM_INFO("ACFsmInfo: AutoCnfg Start Request... \n");
    // A run can begin only from Idle. A caller that wants to start over from a wait or from Failed
    // has to call AbortAutoCnfg first.
    if (autoCnfgState != AUTO_CNFG_IDLE) {
        FSM_ERR("ACFsmErr: Cannot start AutoCnfg, Not Idle\n");
        return 0;
    }
    // The server is not among the required fields: TakeCurrentServer fills it in from the
    // configured entry.
    if (!req || !req->type[0] || !req->sysVer[0] || !req->mac[0] || !req->langVer[0] || !req->serMac[0]) {
        FSM_ERR("ACFsmErr: Cannot start AutoCnfg, Invalid Parameters\n");
        return 0;
    }
    // Callers may pass the global record itself, and memcpy must not be given overlapping areas.
    if (req != &autoCnfg)
        memcpy(&autoCnfg, req, sizeof autoCnfg);
    char pswd[sizeof autoCnfg.sysPassword + sizeof autoCnfg.mac];
    // The password is built from the prefix and the MAC address, so whatever the request carried
    // in that field is replaced. It needs the MAC copied above.
    snprintf(pswd, sizeof pswd, "%s%.*s", GetAutoCnfgPasswordPrefix(), (int)sizeof autoCnfg.mac - 1, autoCnfg.mac);
    memset(autoCnfg.sysPassword, 0, sizeof autoCnfg.sysPassword);
    CnfgCopyText(autoCnfg.sysPassword, sizeof autoCnfg.sysPassword, sizeof autoCnfg.sysPassword - 1, pswd);
    memset(pswd, 0, sizeof pswd);
    autoCnfg.provisioned = 0;
    roundFailures = 0;
    TakeCurrentServer(1);
    InitAutoCnfgThrdPara();
    ClearAutoCnfgUpdateInfo();
    SendAutoCnfgServerInfoToUI();
    // Comes last because the entry action raises the request at once, and by then the server text,
    // the empty update record and the cleared parameters must be in place.
    ChangeAutoCnfgState(AUTO_CNFG_MSTR_RESP_WAIT);
    return 1;
}

void AbortAutoCnfg(void)
{
    FSM_INFO("ACFsmInfo: AutoCnfg Abort Request...\n");
    AbortAutoCnfgRequest();
    // A local failure still pending would otherwise be taken as the first result of the next run.
    localFailPending = 0;
    roundFailures = 0;
    StopRetryWaitTimer(); /* the aborted run's retry must not fire later */
    // The state is set directly and not through ChangeAutoCnfgState, so no entry action runs:
    // nothing is queued from the flags and no status goes to the GUI.
    autoCnfgState = AUTO_CNFG_IDLE;
    autoCnfgPrevState = AUTO_CNFG_IDLE;
}

uint32_t GetAutoCnfgState(void)
{
    return autoCnfgState;
}

// All transitions except those of InitAutoCnfg and AbortAutoCnfg pass through here. The entry
// action runs before this returns and may itself change state, so callers should return afterwards
// and not rely on the state they asked for. An invalid number leaves the machine where it is.
void ChangeAutoCnfgState(uint32_t state)
{
    if (state > AUTO_CNFG_STATE_MAX) {
        FSM_ERR("ACFsmErr: Invalid AutoConfig State %d\n", (int)state);
        return;
    }
    const char *from = autoCnfgState <= AUTO_CNFG_STATE_MAX ? kStates[autoCnfgState].name : "Invalid";
    FSM_INFO("ACFsmInfo: [%s -> %s] \n", from, kStates[state].name);
    // Both variables are set before the entry action, since EnterRetryWait and EnterFailed look at
    // the previous state.
    autoCnfgPrevState = autoCnfgState;
    autoCnfgState = state;
    int status = RunEntry(state);
    // provisioned is read after the entry action, so a change made during it already counts.
    if (status != kNoStatus && !autoCnfg.provisioned)
        SendAutoCnfgStatusToUI((uint32_t)status);
}

void ProcAutoCnfgFsm(void)
{
    // Handlers change autoCnfgState, so this pass works on a copy. One handler runs for each call,
    // and while its transfer is unfinished it returns at once, which keeps the main loop free.
    uint32_t state = autoCnfgState;
    switch (state) {
    case AUTO_CNFG_IDLE:
        HandleIdle();
        break;
    // Neither state polls anything: Retry Wait is ended by the timer callback, and Firmware
    // Upgrade waits for the reboot.
    case AUTO_CNFG_RETRY_WAIT:
    case AUTO_CNFG_FIRMWARE_UPGRADE:
        break;
    case AUTO_CNFG_FAILED:
        HandleFailed();
        break;
    case AUTO_CNFG_MSTR_RESP_WAIT:
        HandleMstrResp();
        break;
    case AUTO_CNFG_FIRMWARE_WAIT:
        HandleFirmware();
        break;
    case AUTO_CNFG_MENU_CNFG_FILE_WAIT:
        HandlePost();
        break;
    default:
        if (state > AUTO_CNFG_STATE_MAX)
            FSM_ERR("ACFsmErr: Invalid AutoConfig State %d\n", (int)state);
        else
            HandleFile(state);
        break;
    }
}

int PostEvAutoCnfg(AutoCnfgEv_t *ev)
{
    // Events are accepted only while the phone is running. A refused event is also wiped in the
    // caller's buffer, so its contents must not be used after a return of 0.
    if (GetPhoneState() != PH_STATE_RUNNING) {
        memset(ev, 0, sizeof *ev);
        return 0;
    }
    return PutAutoCnfgEvQ(ev);
}

// Only marks the file. The flag is looked at when Idle is entered, so a request made during
// another transfer waits for that one to finish.
void SetFileRequestFlag(uint32_t file)
{
    if (!IsRequestable(file)) {
        FSM_ERR("ACFsmErr: Invali FileName %d in SetFileRequestFlagFn\n", (int)file);
        return;
    }
    *FileFlag(file) = 1;
}

void ClearAutoCnfgEvQ(void)
{
    autoCnfgEvQueue.capacity = AUTO_CNFG_EV_QUEUE_SIZE;
    // Equal indices mean an empty ring; the old entries stay in the array but can no longer be
    // reached.
    autoCnfgEvQueue.writeIndex = 0;
    autoCnfgEvQueue.readIndex = 0;
}

int PutAutoCnfgEvQ(const AutoCnfgEv_t *ev)
{
    // writeIndex is the slot last written, so the event goes into the one after it. After a clear
    // both indices are 0 and the first event lands in slot 1, where GetAutoCnfgEvQ, which also
    // steps before it reads, finds it.
    uint16_t next = RingNext(autoCnfgEvQueue.writeIndex);
    // The ring counts as full one slot early, because a write index that caught up with the read
    // index would look like an empty ring. It holds one event less than its capacity.
    if (next == autoCnfgEvQueue.readIndex)
        return 0;
    autoCnfgEvQueue.writeIndex = next;
    memcpy(&autoCnfgEvQueue.ev[next], ev, sizeof *ev);
    return 1;
}

int GetAutoCnfgEvQ(AutoCnfgEv_t *ev)
{
    if (autoCnfgEvQueue.readIndex == autoCnfgEvQueue.writeIndex)
        return 0;
    autoCnfgEvQueue.readIndex = RingNext(autoCnfgEvQueue.readIndex);
    memcpy(ev, &autoCnfgEvQueue.ev[autoCnfgEvQueue.readIndex], sizeof *ev);
    return 1;
}

void ClearAutoCnfgUpdateInfo(void)
{
    memset(&autoCnfgUpdateInfo, 0, sizeof autoCnfgUpdateInfo);
    // An empty string would pass FinishFeatureFile's comparison as an announced MAC, so the "none"
    // value has to be restored after the memset.
    strcpy(autoCnfgUpdateInfo.serverMac, "0");
    // The wait belonged to the run whose data has just been dropped; its end would otherwise
    // change the state in the middle of the new one.
    StopRetryWaitTimer();
}

void SendAutoCnfgServerInfoToUI(void)
{
    // The copy below takes the length of the target field, so both server texts must have the same
    // size.
    static_assert(sizeof autoCnfg.server == SYSINFO_ACTIVE_ADDR_LEN, "server text is the active server part");
    SystemInfoCnfg_t info;
    memset(&info, 0, sizeof info);
    memcpy(info.activeServerAddr, autoCnfg.server, sizeof info.activeServerAddr);
    info.activeServerType = autoCnfg.serverType;
    LocalMsg_t items[2];
    memset(items, 0, sizeof items);
    PackSystemInfoPart(ACTIVE_SERVER_ADDRESS, &info, items[0].data);
    PackSystemInfoPart(ACTIVE_SERVER_TYPE, &info, items[1].data);
    for (LocalMsg_t &m : items) {
        m.msgType = MSG_TYPE_CONFIG;
        m.ie = IE_CNFG_SYSTEM_INFO;
        m.subIe = SUB_IE_CNFG_SET;
        /* Both parts go as long as the server text; the type's is zero-filled. */
        m.length = 1 + SYSINFO_ACTIVE_ADDR_LEN;
    }
    PrepareAndSendLocalMsgToUI(items, 2);
}

// Unlike StartAutoCnfg this works from any state, keeps the phone's identity and password, and
// leaves roundFailures alone, which FailFullRun needs in order to count failures across restarts.
void RestartAutoCnfg(void)
{
    autoCnfg.provisioned = 0;
    TakeCurrentServer(0);
    FSM_INFO("ACFsmInfo: AutoCnfg ReStart Request... on [%s]\n", autoCnfg.server);
    InitAutoCnfgThrdPara();
    ClearAutoCnfgUpdateInfo();
    SendAutoCnfgServerInfoToUI();
    ChangeAutoCnfgState(AUTO_CNFG_MSTR_RESP_WAIT);
}

// The order of kScanOrder decides which request goes first, not the file number: SIP is served
// before station contacts, for example. The flag is left set, and the caller clears it once the
// request is safely queued.
uint32_t GetNextRequestedCnfgFile(void)
{
    for (uint32_t file : kScanOrder) {
        if (*FileFlag(file))
            return file;
    }
    return CNFG_FILE_NONE;
}

int AutoCnfgRetryWaitTmrCallBack(uint32_t)
{
    // The one-shot timer has run out, so its index is given up first. RestartAutoCnfg reaches
    // StopRetryWaitTimer, which would otherwise stop an index that is no longer ours.
    autoCnfgRetryWaitTmrId = TIMER_INDEX_NONE;
    if (roundWaiting) {
        roundWaiting = 0;
        RestartAutoCnfg();
    } else {
        // The previous state is the one whose request failed; entering it again raises that
        // request once more.
        ChangeAutoCnfgState(autoCnfgPrevState);
    }
    return 1;
}

void SendAutoCnfgLocalErrToUI(uint32_t ie, uint32_t childIe)
{
    uint8_t data[4];
    UiMsgPutU32(data, childIe);
    // Only the general IE needs the child IE to say which setting was refused. For the others the
    // item goes out without data.
    SendLocalItemToUI(MSG_TYPE_CONFIG, (uint8_t)ie, SUB_IE_CNFG_LOCAL_ERROR_RESP, data,
                      ie == IE_CNFG_GENERAL ? sizeof data : 0);
}
