/* Tool seam: the only way the programs start a platform tool (reboot,
 * killall, udhcpc, flash_erase, openssl, ...). The tool runs from an
 * argument vector, without a shell. On a PC the tool is looked up in the
 * stand-in folder (PHONE_TOOLS_DIR) and never on the host's PATH. */
#ifndef PHONESYS_TOOL_H
#define PHONESYS_TOOL_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SysToolIo {
    const char *stdinData;  /* bytes written to the tool's standard input, or NULL */
    size_t stdinLen;
    char *outBuf;           /* standard output captured here (NUL-terminated), or NULL */
    size_t outSize;
    size_t outLen;          /* bytes captured (set by the seam) */
    int timeoutMs;          /* 0: wait as long as the tool runs */
    int detach;             /* 1: start in the background, do not wait */
    pid_t pid;              /* detach: the started tool's pid (set by the seam) */
} SysToolIo_t;

/* Runs argv[0] (a tool name or a board path such as "/sbin/reboot"; only its
 * last component names the tool) with argv[1..] as its arguments; argv ends
 * with NULL. Returns the tool's exit status (0-255), 128+signal when it was
 * killed, or -1 when it could not be started or timed out. With detach the
 * result is 0 once the tool started. */
int SysRunTool(const char *const argv[], SysToolIo_t *io);

/* Stops a tool started with detach: SIGTERM to its process group, SIGKILL
 * after waitMs, then reaps it. Returns 1 once reaped, 0 when pid is not a
 * child of this process. */
int SysStopTool(pid_t pid, int waitMs);

/* Every tool finds the pid of the process that started it in
 * PHONE_DAEMON_PID: the only process a tool or script may signal. */
#define SYS_DAEMON_PID_ENV "PHONE_DAEMON_PID"

/* Folder the stand-in tools are taken from (PHONE_TOOLS_DIR, or the one
 * built in). "" on the board, where tools are the system's own. */
const char *SysToolDir(void);

#ifdef __cplusplus
}
#endif

#endif
