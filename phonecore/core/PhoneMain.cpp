/*
 * Brings the phone process up and then runs it as a single loop with a pass every 10 ms. PhoneInit
 * loads the stored records, starts the libraries, sends the first items to the GUI and picks the
 * first phone state; since it sends, the GUI's message queue has to be attached before it. The
 * loop then runs timers, state machines and the queue reader in a fixed order. ipcMsgId ties this
 * together: -1 means no queue, and the loop retries the attach until one is found.
 */
#include "core/PhoneMain.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "config/CnfgStartup.h"
#include "config/DeviceCnfgStore.h"
#include "config/NwCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/KernelInfo.h"
#include "core/Led.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// -1 while no GUI queue is attached. The send and receive code sets it back to -1 when the queue
// has gone, which starts the retries in ProcMainLoopPass.
int ipcMsgId = -1;
// Raised by ProcSysTimer on a device tick and cleared by ProcMainLoopPass later in the same pass.
uint8_t proc5msTaskFlag;
uint8_t rebootFlag;
// Set when the tick device does not open or the media library fails. PhoneInit does not stop at
// once but decides near its end, by the kernel build date, whether to go on.
uint8_t sysFailFlag;
unsigned int uiQueueAttachIntervalMs = 2000;
// Number of attach tries before a reboot: 301 tries, each followed by 2000 ms of sleep, make about
// ten minutes.
unsigned int uiQueueAttachRebootAt = 301;

namespace {

uint16_t attachCount;
uint8_t driverTickCount;
// 0 means the countdown has not started; see ProcRebootCountDown.
uint8_t rebootCountDown;
uint32_t dateTimeTimer = TIMER_INDEX_NONE;
unsigned int reattachPasses;

void SleepMs(unsigned int ms)
{
    struct timespec ts = { (time_t)(ms / 1000), (long)(ms % 1000) * 1000000L };
    // nanosleep writes the time left back into ts, so after a signal the loop sleeps just the
    // remainder and not the full time again.
    while (nanosleep(&ts, &ts) < 0 && errno == EINTR) {
    }
}

/* Drops what the GUI queued for the daemon before it attached; the GUI's
 * own messages (type 2) stay. */
void DiscardStaleMsgs()
{
    struct msqid_ds st;
    if (msgctl(ipcMsgId, IPC_STAT, &st) < 0)
        return;
    // The count taken beforehand bounds the loop, so a sender that keeps adding messages cannot
    // hold it here. It includes the GUI's own messages too, so the loop normally ends earlier, on
    // ENOMSG.
    for (msgqnum_t i = 0; i < st.msg_qnum; i++) {
        UiQueueMsg_t m;
        memset(&m, 0, sizeof m);
        if (msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, MSTR_SEND_MSG, IPC_NOWAIT) < 0) {
            if (errno != ENOMSG)
                DebugPrint(DBG_SYS_ERR, "Failed to Receive MSTR_SEND_MSG, err = %s\n", strerror(errno));
            break;
        }
    }
}

key_t UiQueueKey()
{
    // ftok needs an existing path, so the directory is made first.
    SysMakeDirs(UI_MSG_QUEUE_DIR);
    return ftok(SysPath(UI_MSG_QUEUE_DIR).c_str(), UI_MSG_QUEUE_PROJ_ID);
}

/* One msgget; logs as the attach loop does. */
int AttachOnce(key_t key)
{
    // Without IPC_CREAT this finds an existing queue and does not make one, so it fails until the
    // queue has been created.
    ipcMsgId = msgget(key, 0);
    if (ipcMsgId < 0) {
        ipcMsgId = -1;
        DebugPrint(DBG_SYS_ERR, "Failed Get Message Queue,error = %s waitCount: %d\n", strerror(errno), attachCount);
        return 0;
    }
    DebugPrint(DBG_SYS_INFO, "Successfully Get Message Queue Id = %d\n", ipcMsgId);
    DiscardStaleMsgs();
    return 1;
}

void SendVersionBlock(uint8_t day, uint8_t month, uint16_t year)
{
    SystemInfoCnfg_t info;
    memset(&info, 0, sizeof info);
    info.firmwareVersion = PHONE_FIRMWARE_VERSION;
    info.firmwareRevision = PHONE_FIRMWARE_REVISION;
    info.kernelDay = day;
    info.kernelMonth = month;
    info.kernelYear = year;
    uint8_t part[1 + SYSINFO_FIRMWARE_INFO_LEN];
    SendLocalItemToUI(MSG_TYPE_CONFIG, IE_CNFG_SYSTEM_INFO, SUB_IE_CNFG_SET, part,
                      PackSystemInfoPart(FIRMWARE_INFO, &info, part));
}

/* A configuration "set" item carrying len bytes of rec. */
void SetCnfgItem(LocalMsg_t &item, uint8_t ie, const void *rec, uint16_t len)
{
    item.msgType = MSG_TYPE_CONFIG;
    item.ie = ie;
    item.subIe = SUB_IE_CNFG_SET;
    item.length = len;
    memcpy(item.data, rec, len);
}

void SendNetworkItems()
{
    // The array is static and shared by all calls, so it is cleared each time to keep old bytes
    // out of the items.
    static LocalMsg_t items[3];
    memset(items, 0, sizeof items);
    SetCnfgItem(items[0], IE_CNFG_NETWORK, &nwCnfg, sizeof(NwCnfg_t));
    SetCnfgItem(items[1], IE_CNFG_WIFI, &wifiPortCnfg, sizeof(WiFiPortCnfg_t));
    /* Network part of the system information: the product MAC as both MACs. */
    SystemInfoCnfg_t info;
    memset(&info, 0, sizeof info);
    NW_GetProductMacAddress(info.productMacAddr);
    // The last byte is forced to NUL before the copy, so both MAC fields end up terminated.
    info.productMacAddr[SYSINFO_MAC_LEN - 1] = 0;
    memcpy(info.macAddr, info.productMacAddr, SYSINFO_MAC_LEN);
    uint8_t part[1 + SYSINFO_NW_INFO_LEN];
    SetCnfgItem(items[2], IE_CNFG_SYSTEM_INFO, part, PackSystemInfoPart(NW_INFO, &info, part));
    PrepareAndSendLocalMsgToUI(items, 3);
}

// With Wi-Fi enabled the wired interface gives up its address and discovery stops before a Wi-Fi
// state is entered. The dongle is tested first, then the stored network name; an empty name leads
// to the "not configured" state, and otherwise the stored network is set as pending before
// connecting starts.
void ChooseFirstPhoneState()
{
    if (wifiPortCnfg.wifiEnableFlag) {
        const char *const ifdown[] = { "ifconfig", PHONE_NW_INTERFACE, "0.0.0.0", nullptr };
        RunPhoneTool(ifdown);
        NW_StopDiscovery();
        StartWiFiStatusTimer();
        if (!IsWiFiDongleConnected()) {
            ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
        } else if (wifiPortCnfg.wifiNw.ssId[0] == 0) {
            ProcPhStateChange(PH_STATE_WIFI_NOT_CNFG);
        } else {
            SetWiFiPendingNw(&wifiPortCnfg.wifiNw);
            ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
        }
    } else {
        ProcPhStateChange(PH_STATE_NW_CNFG);
    }
}

}  // namespace

extern "C" int RunPhoneTool(const char *const argv[])
{
    return SysRunTool(argv, nullptr);
}

extern "C" void PrepareProcess(void)
{
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
    printf("PR_SET_DUMPABLE returned% d\n", prctl(PR_SET_DUMPABLE, 1, 0, 0, 0));
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
    struct rlimit rl = {};
    int rc = getrlimit(RLIMIT_CORE, &rl);
    printf("RLIMIT_CORE returned% d (% d,% d)\n", rc, (int)rl.rlim_cur, (int)rl.rlim_max);
    if (SysRoot()[0]) {
        /* Over a PHONE_ROOT on a PC: the core limit raised as far as the
         * host's hard limit lets any user (a crash leaves its core where
         * the host's core pattern puts it); the pattern, user and priority
         * are left as they are. */
        rl.rlim_cur = rl.rlim_max;
        printf("RLIMIT_CORE returned% d\n", setrlimit(RLIMIT_CORE, &rl));
        rc = getrlimit(RLIMIT_CORE, &rl);
        printf("RLIMIT_CORE returned% d (% d,% d)\n", rc, (int)rl.rlim_cur, (int)rl.rlim_max);
        printf("Running over %s: core pattern, uid and priority unchanged\n", SysRoot());
        fflush(stdout);
        return;
    }
    rl.rlim_cur = rl.rlim_max = 2147483647;
    printf("RLIMIT_CORE returned% d\n", setrlimit(RLIMIT_CORE, &rl));
    rc = getrlimit(RLIMIT_CORE, &rl);
    printf("RLIMIT_CORE returned% d (% d,% d)\n", rc, (int)rl.rlim_cur, (int)rl.rlim_max);
    const char *const pattern[] = { "tee", "-a", "/proc/sys/kernel/core_pattern", nullptr };
    // tee copies its standard input into the kernel's core pattern file, so the path is given as
    // input text. The length leaves out the string's NUL, which would otherwise be written as
    // well.
    SysToolIo_t io = {};
    static const char corePath[] = "/kolven/ramdisk/core_voip\n";
    io.stdinData = corePath;
    io.stdinLen = sizeof corePath - 1;
    SysRunTool(pattern, &io);
    if (setuid(0) < 0)
        printf("Failed to set application uid,errno[%d] \n", errno);
    if (setpriority(PRIO_PROCESS, (id_t)getpid(), -5) < 0)
        printf("Failed To set appplication priority,errno[%d] \n", errno);
    fflush(stdout);
}

// Blocks until the queue is attached, and sleeps one interval even after the try that succeeds.
// From the 301st failed try on, each further failure runs the reboot tool; the loop itself goes on
// until the reboot takes effect.
extern "C" void AttachUiMsgQueue(void)
{
    key_t key = UiQueueKey();
    if (key == (key_t)-1) {
        perror("ftok");
        exit(-1);
    }
    do {
        AttachOnce(key);
        SleepMs(uiQueueAttachIntervalMs);
        attachCount++;
        if (attachCount >= uiQueueAttachRebootAt && ipcMsgId == -1) {
            DebugPrint(DBG_SYS_ERR, "Failed to load UI application rebooting System\n");
            const char *const reboot[] = { "reboot", nullptr };
            RunPhoneTool(reboot);
        }
    } while (ipcMsgId == -1);
}

// One try without sleeping, for use inside the main loop, where a wait would stall the timers and
// state machines.
extern "C" int TryAttachUiMsgQueue(void)
{
    key_t key = UiQueueKey();
    if (key == (key_t)-1)
        return 0;
    return AttachOnce(key);
}

// Has the signature of a timer callback; PhoneInit starts it as a periodic timer. The text is 10
// date characters, a dash and 8 clock characters, so it fits the buffers.
extern "C" int LogDateTime(uint32_t arg)
{
    (void)arg;
    time_t now = time(nullptr);
    if (now == (time_t)-1) {
        DebugPrint(DBG_SYS_ERR, "Failed to read time for LogDateTime\n");
        return 0;
    }
    struct tm tmv;
    if (!localtime_r(&now, &tmv)) {
        DebugPrint(DBG_SYS_ERR, "Failed to get localtime for LogDateTime\n");
        return 0;
    }
    char date[20], clock[12], text[40];
    strftime(date, sizeof date, "%d/%m/%Y", &tmv);
    strftime(clock, sizeof clock, "%H:%M:%S", &tmv);
    snprintf(text, sizeof text, "%s-%s", date, clock);
    DebugPrint(DBG_SYS_INFO, "VOIP-APP DATE-TIME %s\n", text);
    return 1;
}

// Returns 0 when the phone cannot go on. The stored records are read before the parts that use
// them: InitTimer passes displayCnfg.inactivityTimer to the tick device, the media library gets
// the headset flag from accessoriesCnfg, and the first state depends on wifiPortCnfg.
extern "C" int PhoneInit(void)
{
    if (signal(SIGCONT, UsbDeviceEventHandler) == SIG_ERR)
        DebugPrint(DBG_SYS_ERR, "Failed to registerd Signal SIGCONT USB Device event\n");
    if (signal(SIGIO, IpConflictEventHandler) == SIG_ERR)
        printf("Failed to register Signal SIGIO IP conflict event\n");
    InitPhoneInfo();

    ReadNwCnfgFile();
    ReadWiFiPortCnfg();
    ReadDisplayCnfg();
    ReadVolumeCnfg();
    ReadRingerCnfg();
    ReadAccessoryCnfg();
    ReadAutoAnswerCnfg();
    ReadDebugCnfg();
    ReadStoredCnfgChain();

    InitLcdBrightNess();
    if (!InitTimer())
        return 0;
    if (!InitMediaLib()) {
        DebugPrint(DBG_SYS_ERR, "Failed to Init Media Library\n");
        sysFailFlag = 1;
    }
    InitWiFiPort();
    InitLed();
    SetAllLedOff();
    InitSipLib();
    InitPbxHooks();
    InitCallFsm();
    InitAutoCnfg();
    SetMediaLibHeadSetFlag(accessoriesCnfg.headsetConnectivity);
    UpdateDebugPara();

    // A network failure is reported to the GUI before giving up, so the user interface learns of
    // it although the phone does not start.
    if (!NW_Init(NwStateChangeCallBack, PHONE_HOST_NAME)) {
        DebugPrint(DBG_SYS_ERR, "Failed to Init Network library\n");
        const uint8_t nwSysFailure[4] = { 3, 0, 0, 0 };
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_SYS_FAILED, UI_IE_NO_SUB, nwSysFailure, 4);
        return 0;
    }
    NW_SetInterfaceName(PHONE_NW_INTERFACE);

    // The count is in steps of the timer table. With the clock fallback a step is a tenth of a
    // second, so 600 steps log the time once a minute.
    TimerConf_t conf = { 600, 0, TIMER_PERIODIC, LogDateTime };
    if (!StartTimer(conf, &dateTimeTimer))
        DebugPrint(DBG_SYS_ERR, "Failed to start the date and time timer\n");

    uint8_t day = 1, month = 1;
    uint16_t year = 1970;
    // The defaults are set again after a failure, so a date that was only partly filled in is not
    // used.
    if (!GetKernelBuildDate(&day, &month, &year)) {
        day = 1;
        month = 1;
        year = 1970;
    }
    // After a failed tick device or media library, startup goes on only with one particular kernel
    // build, and then without sending the version block.
    if (sysFailFlag) {
        if (day == 12 && month == 6 && year == 2014) {
            DebugPrint(DBG_SYS_ERR, "Kernel Match for upgrade\n");
        } else {
            DebugPrint(DBG_SYS_ERR, "Kernel Miss Match for upgrade\n");
            DebugPrint(DBG_SYS_ERR, "Failed to Init Kernel\n");
            return 0;
        }
    } else {
        SendVersionBlock(day, month, year);
    }
    // The network records are sent before the first state change, so they precede whatever that
    // change sends.
    SendNetworkItems();
    ChooseFirstPhoneState();
    return 1;
}

extern "C" void Proc5msTask(void)
{
    ProcMediaLibTask();
    // The LED work runs on every fourth call: calls 4, 8, 12 and so on.
    if (++driverTickCount >= 4) {
        driverTickCount = 0;
        ProcLedCandense();
    }
}

// Counts in main loop passes. The first pass with rebootFlag set tells the GUI and loads 3; the
// next three count 2, 1, 0, and the reboot runs at 0. That gives the notice about 30 ms to reach
// the GUI.
extern "C" void ProcRebootCountDown(void)
{
    if (!rebootFlag)
        return;
    if (rebootCountDown == 0) {
        rebootCountDown = 3;
        SendLocalItemToUI(MSG_TYPE_SYSINFO, IE_SYSINFO_REBOOT, UI_IE_NO_SUB, nullptr, 0);
        return;
    }
    if (--rebootCountDown == 0) {
        const char *const reboot[] = { "reboot", nullptr };
        RunPhoneTool(reboot);
    }
}

// The order matters. ProcSysTimer comes first because it raises proc5msTaskFlag, which is used
// further down, and the queue is read last, so a queue attached again in this pass is read at
// once.
extern "C" void ProcMainLoopPass(void)
{
    ProcSysTimer();
    NW_ProcLeaseEvents();
    ProcSipLibTask();
    ProcPhFsm();
    ProcCallFsm();
    ProcAutoCnfgFsm();
    if (proc5msTaskFlag == 1) {
        proc5msTaskFlag = 0;
        Proc5msTask();
    }
    ProcRebootCountDown();
    ProcPcapRunmodeTask();
    if (ipcMsgId == -1) {
        /* The GUI's queue went away: try again every 2 s. */
        if (++reattachPasses >= 200) {
            reattachPasses = 0;
            TryAttachUiMsgQueue();
        }
    }
    ProcessMsgQueue();
}

// A null stop runs the loop for good. Otherwise *stop is tested before each pass, so a pass that
// has begun is always finished.
extern "C" void RunMainLoop(volatile int *stop)
{
    /* A pass every 10 ms: sleep to the next 10 ms boundary. */
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stop || !*stop) {
        ProcMainLoopPass();
        // The deadline moves on by a fixed 10 ms instead of being taken from the current time, so
        // the length of a pass does not add up to drift: a pass of 3 ms is followed by about 7 ms
        // of sleep.
        next.tv_nsec += 10000000L;
        // Carries into the seconds, since tv_nsec must stay below one second: 995000000 + 10000000
        // becomes 5000000 in the next second.
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec++;
        }
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // A shorter delay is caught up by passes without sleep, because their deadlines are
        // already past. Whole seconds are compared, so the reset comes somewhere between one and
        // two seconds behind.
        if (now.tv_sec > next.tv_sec + 1)
            next = now; /* far behind (stopped in a debugger): start again */
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
