/*
 * Filters, formats and delivers debug lines, either as UDP datagrams to a configured server or,
 * while no socket is open, to a local log file and stdout. DebugPrint checks the enable flag and
 * the category mask, builds the line on the caller's stack and passes it to WriteLocked under
 * dbgLock. InitDebug starts with local logging, UpdateDebugPara applies what debugCnfg holds, and
 * ProcDebugParaChng moves from one set of settings to the next. The file helpers expect the caller
 * to hold dbgLock, while the socket helpers take it themselves and must be called without it.
 */
#include "core/DebugLog.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/DeviceCnfgStore.h"
#include "core/CoreLinks.h"
#include "phonesys/Path.h"

namespace {

struct DebugState {
    unsigned int masks = 0;
    FILE *file = nullptr;
    // -1 means no server: WriteLocked then uses the file and stdout.
    int sock = -1;
    struct sockaddr_in server {};
    // Counts datagrams that went out whole; a failed send leaves it alone, so the next line reuses
    // the number.
    unsigned int seq = 0;
    int lastPriority = 0;
    // 17 characters and a terminator, exactly a MAC written as aa:bb:cc:dd:ee:ff.
    char debugInfo[18] = {};
};

DebugState dbg;
/* The main, provisioning and Wi-Fi threads all write lines. */
pthread_mutex_t dbgLock = PTHREAD_MUTEX_INITIALIZER;

const char *MaskPrefix(unsigned int mask)
{
    // Matches whole values, not bits: a mask that combines two categories falls to the default
    // prefix even though DebugPrint lets it through.
    switch (mask) {
    case DBG_SYS_ERR: return "SYS_ERR: ";
    case DBG_HW_ERR: return "HW_ERR: ";
    case DBG_NW_ERR: return "NW_ERR: ";
    case DBG_CALL_ERR: return "CALL_ERR: ";
    case 16: case 32: case 64: case DBG_SIP: case DBG_MEDIA: case DBG_DSP: return "";
    case DBG_COMM_ERR: return "COMM_ERR: ";
    case DBG_SYS_INFO: return "SYS_INFO: ";
    case DBG_HW_INFO: return "HW_INFO: ";
    case DBG_NW_INFO: return "NW_INFO: ";
    case DBG_CALL_INFO: return "CALL_INFO: ";
    case DBG_COMM_INFO: return "COMM_INFO: ";
    default: return "UNDEFINED_LOG: ";
    }
}

/* Syslog priority of a mask; 0 leaves the last one. */
int MaskPriority(unsigned int mask)
{
    // The mask & (mask - 1) test accepts single bits only: 64 & 63 is 0 and gives 187, while 96 &
    // 95 is 64 and goes on to the switch. A syslog priority is facility * 8 + severity, so 187 is
    // 23 * 8 + 3, an error, and 183 is 22 * 8 + 7, a debug message.
    if (mask >= 1 && mask <= 128 && (mask & (mask - 1)) == 0)
        return 187;
    switch (mask) {
    case DBG_SYS_INFO: return 183;
    case DBG_HW_INFO: return 159;
    case DBG_NW_INFO: return 167;
    case DBG_CALL_INFO: return 151;
    case DBG_SIP: return 143;
    case DBG_MEDIA: return 175;
    default: return 0;
    }
}

/* (Re)opens the log file for appending. */
void OpenLogFile()
{
    // The caller holds dbgLock, since a writer on another thread may be using this FILE.
    if (dbg.file) {
        fclose(dbg.file);
        dbg.file = nullptr;
    }
    SysMakeDirs("/kolven/ramdisk");
    dbg.file = fopen(SysPath(DEBUG_LOG_FILE).c_str(), "a");
    if (!dbg.file)
        perror("failed to create file Debug Log file\n");
}

void RestartLogFile()
{
    if (dbg.file) {
        fclose(dbg.file);
        dbg.file = nullptr;
    }
    std::string path = SysPath(DEBUG_LOG_FILE);
    // Without the unlink, append mode would carry on in the old file, and one that had reached the
    // size limit would be restarted again after each line.
    unlink(path.c_str());
    dbg.file = fopen(path.c_str(), "a");
    if (!dbg.file) {
        printf("Failed to Reopen Local Debug file %s\n", path.c_str());
        perror("Err MSg:");
    }
}

bool ServerNamed(const DebugCnfg_t &c)
{
    // serverIp is a fixed-width field that may fill all its bytes, so it is copied into a buffer
    // one byte longer to be sure of a terminator before strcmp.
    char ip[DEBUG_SERVER_IP_LEN + 1] = {};
    memcpy(ip, c.serverIp, DEBUG_SERVER_IP_LEN);
    return ip[0] && strcmp(ip, "000.000.000.000") && strcmp(ip, "0.0.0.0");
}

void OpenServerSocket()
{
    if (debugCnfg.enableFlag != 1 || !ServerNamed(debugCnfg))
        return;
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        printf("Debug: Failed to open socket");
        return;
    }
    // A failure here is only reported, because sendto in WriteLocked also passes MSG_DONTWAIT and
    // does not depend on the descriptor's own flag.
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0)
        printf("Debug: Failed to get socket Flags");
    else if (fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
        printf("Debug: Failed to set socket Flags");
    char ip[DEBUG_SERVER_IP_LEN + 1] = {};
    memcpy(ip, debugCnfg.serverIp, DEBUG_SERVER_IP_LEN);
    memset(&dbg.server, 0, sizeof dbg.server);
    dbg.server.sin_family = AF_INET;
    dbg.server.sin_addr.s_addr = inet_addr(ip);
    dbg.server.sin_port = htons(debugCnfg.serverPort);
    // The descriptor is published last, so the change from file to datagrams comes once the
    // address is filled in.
    pthread_mutex_lock(&dbgLock);
    dbg.sock = s;
    pthread_mutex_unlock(&dbgLock);
}

void CloseServerSocket()
{
    pthread_mutex_lock(&dbgLock);
    if (dbg.sock >= 0 && close(dbg.sock) < 0)
        printf("Debug: Fail to close socket ");
    // Cleared even when close fails, so that writers fall back to the local file rather than use a
    // dead descriptor.
    dbg.sock = -1;
    pthread_mutex_unlock(&dbgLock);
}

// Rebuilds the mask from nothing on each call, so a category whose flag is gone is switched off,
// and passes the matching settings to the SIP and media libraries. It reads the server address
// from debugCnfg, which must therefore be up to date before the call.
void ApplyCategoryFlags(uint16_t flags)
{
    unsigned int m = 0;
    if (flags & DBG_FLAG_SYSTEM)
        m |= DBG_SYS_INFO;
    if (flags & DBG_FLAG_NETWORK)
        m |= DBG_NW_INFO;
    if (flags & DBG_FLAG_CALL)
        m |= DBG_CALL_INFO;
    if (flags & DBG_FLAG_DBUS)
        m |= DBG_COMM_INFO;
    if (flags & DBG_FLAG_SIP) {
        m |= DBG_SIP;
        SetSipLibDebugPara(1);
    } else {
        SetSipLibDebugPara(0);
    }
    if (flags & DBG_FLAG_MEDIA)
        m |= DBG_MEDIA;
    if (flags & DBG_FLAG_VOPP)
        m |= DBG_DSP;
    if (flags & (DBG_FLAG_MEDIA | DBG_FLAG_VOPP))
        SetMediaLibDebugPara(debugCnfg.serverIp, debugCnfg.serverPort, (flags & DBG_FLAG_VOPP) ? 1 : 0, 1);
    else
        SetMediaLibDebugPara(nullptr, 0, 0, 0);
    // The low eight bits stay set whatever the flags say: with flags 0 the mask is 0xFF, so the
    // error categories there are still logged.
    dbg.masks = m | 0xFF;
}

// Runs with dbgLock held. Problems are reported with perror or printf, because DebugPrint would
// try to take the same lock again on this thread.
void WriteLocked(unsigned int mask, const char *line)
{
    if (dbg.sock < 0) {
        if (dbg.file) {
            if (fputs(line, dbg.file) < 0 || fflush(dbg.file) != 0) {
                perror("fail to append debug\n");
                RestartLogFile();
            }
            struct stat st;
            // RestartLogFile above may have left no file, hence the second null check. The size is
            // tested after the write, so the file can pass the limit by one line before it is
            // replaced.
            if (dbg.file && fstat(fileno(dbg.file), &st) == 0 && st.st_size >= DEBUG_LOG_MAX_SIZE)
                RestartLogFile();
        }
        printf("%s", line);
        fflush(stdout);
        return;
    }
    int prio = MaskPriority(mask);
    // A mask without a priority of its own goes out with that of the line before it, or 0 if there
    // was none since InitDebug.
    if (prio)
        dbg.lastPriority = prio;
    char dgram[DEBUG_LINE_LEN];
    memset(dgram, 0, sizeof dgram);
    int head = snprintf(dgram, sizeof dgram, "<%d> %s %u ", dbg.lastPriority, dbg.debugInfo, dbg.seq);
    // The header takes at most 35 characters: 6 for "<187> ", 17 for debugInfo, 10 for the number
    // and 2 blanks. DEBUG_LINE_LEN must stay above that, since room is unsigned and would wrap to
    // a huge value.
    size_t room = sizeof dgram - 1 - (size_t)head;
    size_t len = strlen(line);
    size_t sendLen;
    if (len > room) {
        memcpy(dgram + head, line, room);
        // A line that is cut sends the whole buffer, whose last byte is still the zero from
        // memset; a line that fits is sent without a terminator.
        sendLen = sizeof dgram;
    } else {
        memcpy(dgram + head, line, len);
        sendLen = (size_t)head + len;
    }
    ssize_t n = sendto(dbg.sock, dgram, sendLen, MSG_DONTWAIT, (const struct sockaddr *)&dbg.server, sizeof dbg.server);
    if (n < 0 || (size_t)n < sendLen) {
        perror("DEBUGErr: Failed to send DEBUG data using  senttoFn\n");
        return;
    }
    dbg.seq++;
}

}  // namespace

extern "C" int DebugPrint(unsigned int mask, const char *fmt, ...)
{
    // One shared bit is enough to pass. The return value tells whether the line was let through,
    // not whether it was delivered.
    if (debugCnfg.enableFlag == 0 || (mask & dbg.masks) == 0)
        return 0;
    char line[DEBUG_LINE_LEN];
    const char *prefix = MaskPrefix(mask);
    size_t plen = strlen(prefix);
    // Copied without its terminator; vsnprintf writes on from there, ends the string and cuts text
    // that does not fit.
    memcpy(line, prefix, plen);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line + plen, sizeof line - plen, fmt, ap);
    va_end(ap);
    pthread_mutex_lock(&dbgLock);
    WriteLocked(mask, line);
    pthread_mutex_unlock(&dbgLock);
    return 1;
}

// Drops the lock before CloseServerSocket, which takes it again. Zeroing debugCnfg also turns
// logging off until the log file is open and enableFlag is set at the end.
extern "C" void InitDebug(void)
{
    pthread_mutex_lock(&dbgLock);
    memset(dbg.debugInfo, 0, sizeof dbg.debugInfo);
    dbg.seq = 0;
    dbg.lastPriority = 0;
    pthread_mutex_unlock(&dbgLock);
    CloseServerSocket();
    memset(&debugCnfg, 0, sizeof debugCnfg);
    pthread_mutex_lock(&dbgLock);
    OpenLogFile();
    pthread_mutex_unlock(&dbgLock);
    debugCnfg.enableFlag = 1;
    SetSipLibDebugPara(1);
    SetMediaLibDebugPara(debugCnfg.serverIp, debugCnfg.serverPort, 0, 1);
    dbg.masks = 0xFFFF;
}

// Expects debugCnfg to be filled in already. With logging disabled it returns 0 and leaves outputs
// and masks as they are.
extern "C" int UpdateDebugPara(void)
{
    if (debugCnfg.enableFlag == 0)
        return 0;
    OpenServerSocket();
    pthread_mutex_lock(&dbgLock);
    OpenLogFile();
    pthread_mutex_unlock(&dbgLock);
    ApplyCategoryFlags(debugCnfg.categoryFlags);
    return 1;
}

namespace {

/* New server settings: a fresh socket and a fresh log file. */
void ReopenOutputs(const DebugCnfg_t &next)
{
    // The socket goes first, then the settings, as OpenServerSocket reads the new address and
    // enable flag from debugCnfg.
    CloseServerSocket();
    debugCnfg = next;
    OpenServerSocket();
    pthread_mutex_lock(&dbgLock);
    RestartLogFile();
    pthread_mutex_unlock(&dbgLock);
}

}  // namespace

extern "C" void ProcDebugParaChng(const DebugCnfg_t *newCnfg)
{
    if (!newCnfg)
        return;
    DebugCnfg_t next = *newCnfg;
    // With the enable flag unchanged, the outputs are reopened only for a new address or port: a
    // port going from 514 to 1514 restarts socket and log, a changed category alone only rebuilds
    // the mask. If both sets are disabled the mask is rebuilt too, but enableFlag still holds back
    // DebugPrint.
    if (next.enableFlag == debugCnfg.enableFlag) {
        bool moved = memcmp(next.serverIp, debugCnfg.serverIp, DEBUG_SERVER_IP_LEN) != 0 ||
                     next.serverPort != debugCnfg.serverPort;
        if (moved)
            ReopenOutputs(next);
        debugCnfg = next;
        ApplyCategoryFlags(debugCnfg.categoryFlags);
    } else if (next.enableFlag == 0) {
        CloseServerSocket();
        debugCnfg = next;
        dbg.masks = 0;
    } else {
        ReopenOutputs(next);
        ApplyCategoryFlags(debugCnfg.categoryFlags);
    }
}

extern "C" void app_log_msg(const char *text)
{
    // Passed as an argument, so a percent sign in the text is not taken for a format.
    DebugPrint(DBG_SYS_INFO, "%s", text);
}

extern "C" void AesDebugPrint(int level, const char *fmt, ...)
{
    (void)level;
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
}

extern "C" void SetDebugInfo(const char *macText)
{
    pthread_mutex_lock(&dbgLock);
    memset(dbg.debugInfo, 0, sizeof dbg.debugInfo);
    if (macText)
        strncpy(dbg.debugInfo, macText, sizeof dbg.debugInfo - 1);
    pthread_mutex_unlock(&dbgLock);
}

extern "C" unsigned int GetDebugMasks(void)
{
    return dbg.masks;
}

extern "C" void DebugSysLogHook(const char *line)
{
    // The length test keeps an empty line from reading the byte before the string; it is logged as
    // a bare newline. The line must not be null.
    size_t n = strlen(line);
    if (n && line[n - 1] == '\n')
        DebugPrint(DBG_SYS_INFO, "%s", line);
    else
        DebugPrint(DBG_SYS_INFO, "%s\n", line);
}
