/*
 * Runs external tools as child processes, without a shell. SysRunTool resolves the name, prepares
 * pipes and environment, and forks; it then either feeds and drains the tool until it ends or,
 * when detached, returns with the pid in io. A detached tool is the caller's to end and reap,
 * which SysStopTool does. PHONE_TOOLS_DIR, when set, redirects each tool name to that folder.
 */
#define _GNU_SOURCE
#include "phonesys/Tool.h"
#include "phonesys/SysLog.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef PHONE_TOOLS_DIR_DEFAULT
#define PHONE_TOOLS_DIR_DEFAULT ""
#endif

const char *SysToolDir(void)
{
    const char *dir = getenv("PHONE_TOOLS_DIR");
    return (dir && dir[0]) ? dir : PHONE_TOOLS_DIR_DEFAULT;
}

static const char *ToolBaseName(const char *name)
{
    const char *slash = strrchr(name, '/');
    return slash ? slash + 1 : name;
}

/* The executable for a tool name: the stand-in of that name on a PC,
 * the board path itself on the board. */
static int ResolveTool(const char *name, char *out, size_t outSize)
{
    /* With a tools folder only the last part of the name counts: "/sbin/ifconfig" under "/t"
       becomes "/t/ifconfig". An empty last part, "." or ".." would name a folder and is refused,
       as is a path that would be cut short. */
    const char *dir = SysToolDir();
    const char *base = ToolBaseName(name);
    if (!base[0] || strcmp(base, ".") == 0 || strcmp(base, "..") == 0)
        return 0;
    int n;
    if (dir[0])
        n = snprintf(out, outSize, "%s/%s", dir, base);
    else
        n = snprintf(out, outSize, "%s", name);
    if (n < 0 || (size_t)n >= outSize)
        return 0;
    return access(out, X_OK) == 0;
}

/* Monotonic time, so that setting the wall clock neither shortens nor stretches a deadline. */
static long NowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

extern char **environ;

/* The tool's environment: ours plus PHONE_DAEMON_PID, built before the fork
 * (the child of a threaded process must not allocate). NULL on failure. */
static char **ToolEnv(char *pidVar, size_t pidVarSize)
{
    size_t n = 0, keep = 0;
    size_t nameLen = strlen(SYS_DAEMON_PID_ENV);
    while (environ && environ[n])
        n++;
    /* Two more than the variables we have: one for the daemon's pid and one for the closing NULL.
       The array borrows its strings, so pidVar must live as long as it is used. */
    char **env = malloc((n + 2) * sizeof *env);
    if (!env)
        return NULL;
    for (size_t i = 0; i < n; i++) {
        /* An inherited value is dropped so that ours is the only one. The test for '=' keeps
           variables whose longer names merely start the same way. */
        if (strncmp(environ[i], SYS_DAEMON_PID_ENV, nameLen) == 0 && environ[i][nameLen] == '=')
            continue;
        env[keep++] = environ[i];
    }
    snprintf(pidVar, pidVarSize, "%s=%ld", SYS_DAEMON_PID_ENV, (long)getpid());
    env[keep++] = pidVar;
    env[keep] = NULL;
    return env;
}

/* Asks with SIGTERM, looks every 5 ms for up to waitMs, then sends SIGKILL and waits for the end.
   Returns 1 once the tool is reaped, and 0 for a pid that is not positive or cannot be waited for.
   A negative waitMs counts as 0. */
int SysStopTool(pid_t pid, int waitMs)
{
    if (pid <= 0)
        return 0;
    /* The tool leads its own session (detach): its helpers go with it. */
    if (kill(-pid, SIGTERM) < 0)
        kill(pid, SIGTERM);
    long deadline = NowMs() + (waitMs > 0 ? waitMs : 0);
    for (;;) {
        pid_t w = waitpid(pid, NULL, WNOHANG);
        if (w == pid)
            return 1;
        if (w < 0 && errno != EINTR)
            return 0;
        if (NowMs() >= deadline)
            break;
        struct timespec ts = {0, 5 * 1000000L};
        nanosleep(&ts, NULL);
    }
    if (kill(-pid, SIGKILL) < 0)
        kill(pid, SIGKILL);
    while (waitpid(pid, NULL, 0) < 0) {
        if (errno != EINTR)
            return 0;
    }
    return 1;
}

/* Returns the tool's exit code, 128 plus the signal number if a signal ended it, or -1 when it
   could not be run, waited for or finished in time. For a detached tool 0 means only that the fork
   worked. */
int SysRunTool(const char *const argv[], SysToolIo_t *io)
{
    char exe[4096];
    if (!argv || !argv[0]) {
        SysLog("tool: no tool named");
        return -1;
    }
    if (!ResolveTool(argv[0], exe, sizeof(exe))) {
        SysLog("tool: %s is not available", argv[0]);
        return -1;
    }

    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
    int wantIn = io && io->stdinData && !io->detach;
    int wantOut = io && io->outBuf && io->outSize > 0 && !io->detach;
    if (io) {
        io->outLen = 0;
        if (io->outBuf && io->outSize > 0)
            io->outBuf[0] = '\0';
    }
    /* The input pipe may already be open when the output pipe fails, so it is closed here. */
    if ((wantIn && pipe2(inPipe, O_CLOEXEC) != 0) || (wantOut && pipe2(outPipe, O_CLOEXEC) != 0)) {
        SysLog("tool: pipe failed for %s: %s", argv[0], strerror(errno));
        if (inPipe[0] >= 0) { close(inPipe[0]); close(inPipe[1]); }
        return -1;
    }

    char pidVar[48];
    char **env = ToolEnv(pidVar, sizeof pidVar);
    if (!env) {
        SysLog("tool: no memory for %s", argv[0]);
        if (inPipe[0] >= 0) { close(inPipe[0]); close(inPipe[1]); }
        if (outPipe[0] >= 0) { close(outPipe[0]); close(outPipe[1]); }
        return -1;
    }
    pid_t pid = fork();
    /* The child keeps its own copy of the array for execve, so the parent can free this one at
       once. */
    if (pid != 0)
        free(env);
    if (pid < 0) {
        SysLog("tool: fork failed for %s: %s", argv[0], strerror(errno));
        if (inPipe[0] >= 0) { close(inPipe[0]); close(inPipe[1]); }
        if (outPipe[0] >= 0) { close(outPipe[0]); close(outPipe[1]); }
        return -1;
    }
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        /* dup2 leaves close-on-exec off on the new descriptor, so the standard stream survives
           execve although the pipes were opened with O_CLOEXEC. */
        dup2(wantIn ? inPipe[0] : devnull, STDIN_FILENO);
        if (wantOut)
            dup2(outPipe[1], STDOUT_FILENO);
        else if (io && io->detach)
            dup2(devnull, STDOUT_FILENO);
        /* The new session makes the tool's pid a process group id as well, which the kill(-pid) in
           SysStopTool relies on. */
        if (io && io->detach)
            setsid();
        /* The tool gets its standard streams only: no socket or file of the
         * daemon (a server connection, a transfer file) lives on in it. */
        closefrom(STDERR_FILENO + 1);
        execve(exe, (char *const *)argv, env);
        /* _exit leaves out the exit handlers and buffered output copied from the parent. The
           parent reports 127 as a tool that could not be started. */
        _exit(127);
    }

    if (io && io->detach) {
        io->pid = pid;
        return 0;
    }

    /* The parent must drop its copies of the child's ends: with the write end of the output pipe
       still open here, read would never see the end of the output. */
    if (wantIn) close(inPipe[0]);
    if (wantOut) close(outPipe[1]);

    /* Feed standard input and drain standard output together so neither
     * side can block the other. */
    size_t inDone = 0;
    int inFd = wantIn ? inPipe[1] : -1;
    int outFd = wantOut ? outPipe[0] : -1;
    /* Closing at once gives the tool an end of file on empty input. */
    if (wantIn && io->stdinLen == 0) { close(inFd); inFd = -1; }
    long deadline = (io && io->timeoutMs > 0) ? NowMs() + io->timeoutMs : 0;
    int timedOut = 0;
    /* Writing to a tool that has closed its input then fails with EPIPE instead of ending this
       process. */
    signal(SIGPIPE, SIG_IGN);
    while (inFd >= 0 || outFd >= 0) {
        struct pollfd fds[2];
        int n = 0;
        if (inFd >= 0) { fds[n].fd = inFd; fds[n].events = POLLOUT; n++; }
        if (outFd >= 0) { fds[n].fd = outFd; fds[n].events = POLLIN; n++; }
        int wait = -1;
        if (deadline) {
            long left = deadline - NowMs();
            if (left <= 0) { timedOut = 1; break; }
            wait = (int)left;
        }
        int r = poll(fds, n, wait);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; i++) {
            /* Any event counts, including a hang-up, after which read drains what is left and then
               returns 0. */
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                ssize_t w = write(inFd, io->stdinData + inDone, io->stdinLen - inDone);
                if (w > 0) inDone += (size_t)w;
                if (w < 0 || inDone >= io->stdinLen) { close(inFd); inFd = -1; }
            } else if (fds[i].fd == outFd) {
                char chunk[1024];
                ssize_t rd = read(outFd, chunk, sizeof(chunk));
                if (rd <= 0) { close(outFd); outFd = -1; continue; }
                /* One byte is kept for the terminator. With outSize 8 and outLen 5 the room is 2,
                   so a chunk of 10 adds 2 bytes; the rest is read and dropped, which keeps the
                   tool from blocking on a full pipe. */
                size_t room = io->outSize - 1 - io->outLen;
                size_t take = (size_t)rd < room ? (size_t)rd : room;
                memcpy(io->outBuf + io->outLen, chunk, take);
                io->outLen += take;
                io->outBuf[io->outLen] = '\0';
            }
        }
    }
    if (inFd >= 0) close(inFd);
    if (outFd >= 0) close(outFd);

    int status = 0;
    for (;;) {
        /* Closed pipes do not mean the tool has ended, so the same deadline holds here. If the
           loop above ran out of time, a tool still running is killed on the first pass. */
        pid_t w = waitpid(pid, &status, deadline ? WNOHANG : 0);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) { status = -1; break; }
        if (deadline && NowMs() >= deadline) {
            timedOut = 1;
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        if (deadline) {
            struct timespec ts = {0, 5 * 1000000L};
            nanosleep(&ts, NULL);
        }
    }
    if (timedOut) {
        /* (reaped above: its pid may name another's process by now) */
        SysLog("tool: %s timed out", argv[0]);
        return -1;
    }
    if (status == -1)
        return -1;
    if (WIFEXITED(status)) {
        int code = WEXITSTATUS(status);
        if (code == 127)
            SysLog("tool: %s could not be started", argv[0]);
        return code;
    }
    /* A tool ended by SIGKILL, signal 9, gives 137. */
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
