/* phonecore: the phone daemon. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "core/DebugLog.h"
#include "core/KernelInfo.h"
#include "core/PhoneMain.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

namespace {

volatile sig_atomic_t stopFlag;
volatile int stopLoop;

void OnStop(int)
{
    stopFlag = 1;
    stopLoop = 1;
}

// The daemon's pid for the scripts that signal it (DHCP events).
void WritePidFile()
{
    SysMakeDirs("/var/run");
    FILE *f = fopen(SysPath("/var/run/phonecore.pid").c_str(), "w");
    if (!f)
        return;
    fprintf(f, "%ld\n", (long)getpid());
    fclose(f);
}

void Usage()
{
    fprintf(stderr, "usage: phonecore [--attach-interval-ms N] [--attach-reboot-at N]\n");
    exit(2);
}

}  // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--attach-interval-ms") && i + 1 < argc)
            uiQueueAttachIntervalMs = (unsigned)strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--attach-reboot-at") && i + 1 < argc)
            uiQueueAttachRebootAt = (unsigned)strtoul(argv[++i], nullptr, 10);
        else
            Usage();
    }
    signal(SIGPIPE, SIG_IGN);
    WritePidFile();

    PrepareProcess();
    InitDebug();
    SysSetLogHook(DebugSysLogHook);
    DebugPrint(DBG_SYS_INFO, "Application Release Date: %s Time: %s \n", __DATE__, __TIME__);
    KernelUpgrade();
    AttachUiMsgQueue();
    /* From here SIGTERM/SIGINT end the loop (the run supervisor stops the
     * phone); before, they end the process at once. */
    signal(SIGTERM, OnStop);
    signal(SIGINT, OnStop);
    if (!PhoneInit()) {
        while (!stopFlag) {
            DebugPrint(DBG_SYS_ERR, "Phone Init Failed\n");
            sleep(5);
        }
        return 0;
    }
    RunMainLoop(&stopLoop);
    DebugPrint(DBG_SYS_INFO, "phonecore stopped\n");
    return 0;
}
