/* Provisioning HTTP worker: runs one libcurl transfer per request raised in
 * autoCnfgDaemonPara, and the main loop's side of that handshake (request
 * URL, POST body, raising a request and collecting its result). */
#include <curl/curl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/AutoCnfg.h"
#include "config/CnfgLog.h"
#include "core/DebugLog.h"
#include "core/WorkerWake.h"
#include "phonesys/Path.h"

namespace {

// Runs provisioning HTTP transfers on a single worker thread and hands each result back to the
// main loop through flags and request numbers in autoCnfgDaemonPara. RaiseAutoCnfgRequestMax
// stores a request under requestLock, numbers it and wakes the worker, which copies it, runs
// Curl_ExecuteMax into the staged output file and publishes code, number and doneFlag.
// PollAutoCnfgResult first acknowledges by clearing startFlag and reports the code on a later
// call, once the worker has dropped doneFlag in turn. After AbortAutoCnfgRequest,
// InitAutoCnfgThrdPara has to run before the worker takes a request again.
const char kInvalidUrl[] = "Invalid-Http-Page/Invalid";
const char kCaFile[] = CNFG_DIR "provisioning_ca.pem";
const char kThrdName[] = "AutoCnfgThrd";
const int kConnTimeoutDefault = 60;
const int kLowSpeedTimeDefault = 50;

// Atomic because the worker reads both limits while another thread may store new ones. They are
// read when a transfer is set up, so a change does not touch one already running.
std::atomic<int> connTimeout{ kConnTimeoutDefault };
std::atomic<int> lowSpeedTime{ kLowSpeedTimeDefault };

// Guards workerId and workerRunning, so that two callers at once cannot start two workers.
pthread_mutex_t createLock = PTHREAD_MUTEX_INITIALIZER;
pthread_t workerId;
bool workerRunning;

/* Main loop: the request whose result has been acknowledged (0 after a
 * reset), and the last older result that was dropped. */
uint32_t ackedSeq;
// doneFlag can stay 1 over several polls, so remembering the number keeps the log to one line per
// dropped result.
uint32_t droppedSeq;

/* The worker's copy of one request. */
struct Request {
    // One byte more than the longest URL, for the terminator TakeRequest adds. The same holds for
    // body.
    char url[AUTO_CNFG_URL_LEN + 1];
    char body[AUTO_CNFG_POST_MAX + 1];
    uint16_t length;
    uint32_t method;
    // Compared with reqSeq after the transfer to tell whether the result is still wanted.
    uint32_t seq;
    uint64_t maxBytes;
};

/* Where a transfer's answer goes: the staged file, up to its limit. */
struct Sink {
    FILE *out;
    uint64_t max;
    // Bytes that really reached the stream, as counted by fwrite.
    uint64_t written;
    // Tells a stop at the limit from a failed write, since libcurl reports CURLE_WRITE_ERROR for
    // both.
    bool over;
};

/* Stops the transfer (a short count) once the answer passes its limit,
 * for servers that announce no length or send more than announced. */
size_t WriteLimited(char *data, size_t size, size_t count, void *userp)
{
    Sink *s = static_cast<Sink *>(userp);
    size_t len = size * count;
    // The limit itself is allowed: with max 100 and 90 written, a block of 10 passes, while a
    // block of 11 is refused whole and nothing of it is written.
    if (s->written + len > s->max) {
        s->over = true;
        return 0;
    }
    size_t n = fwrite(data, 1, len, s->out);
    s->written += n;
    return n;
}

/* The worker sleeps until the main loop raises, acknowledges, resets or
 * aborts a request. */
WorkerWake wake;

/* The request fields of autoCnfgDaemonPara (URL, body, length, method,
 * request number): the main loop writes them, the worker copies them. */
pthread_mutex_t requestLock = PTHREAD_MUTEX_INITIALIZER;

/* Writes one verbose line block of libcurl into curl.log like libcurl's own
 * trace does, with the credentials of an Authorization header masked. */
void WriteTrace(FILE *fp, const char *prefix, const char *data, size_t size, bool mask)
{
    fputs(prefix, fp);
    // The block carries no terminator, so size alone bounds the search. A last line without a
    // newline takes all the bytes that remain.
    while (size) {
        const char *nl = static_cast<const char *>(memchr(data, '\n', size));
        size_t len = nl ? (size_t)(nl - data) + 1 : size;
        static const char *const kAuthHeaders[] = { "Authorization:", "Proxy-Authorization:" };
        const char *hdr = nullptr;
        for (const char *h : kAuthHeaders)
            if (mask && len >= strlen(h) && strncasecmp(data, h, strlen(h)) == 0)
                hdr = h;
        if (!hdr) {
            fwrite(data, 1, len, fp);
        } else {
            /* Keep the scheme word, drop the credentials. */
            size_t p = strlen(hdr);
            // For "Authorization: Basic YWJj" with CR LF (27 bytes), p goes from 14 to 15, the
            // scheme word ends at 20 and eol is 25. Bytes 0 to 19 are written, then the mask, then
            // the line end.
            while (p < len && data[p] == ' ')
                p++;
            size_t scheme = p;
            while (p < len && data[p] != ' ' && data[p] != '\r' && data[p] != '\n')
                p++;
            size_t eol = len;
            while (eol > p && (data[eol - 1] == '\n' || data[eol - 1] == '\r'))
                eol--;
            fwrite(data, 1, p, fp);
            // A header with an empty value has no scheme word and gets no mask.
            if (p > scheme)
                fprintf(fp, " %s", CNFG_SECRET_MASK);
            fwrite(data + eol, 1, len - eol, fp);
        }
        data += len;
        size -= len;
    }
}

// libcurl's debug callback, with curl.log as userp. Only sent headers are masked, as that is where
// the request's Authorization lines appear. libcurl requires 0 as the return value.
int CurlTrace(CURL *, curl_infotype type, char *data, size_t size, void *userp)
{
    FILE *fp = static_cast<FILE *>(userp);
    switch (type) {
    case CURLINFO_TEXT: WriteTrace(fp, "* ", data, size, false); break;
    case CURLINFO_HEADER_IN: WriteTrace(fp, "< ", data, size, false); break;
    case CURLINFO_HEADER_OUT: WriteTrace(fp, "> ", data, size, true); break;
    default: break; /* bodies are not traced */
    }
    return 0;
}

/* The server connection, kept from the tools the main loop starts while a
 * transfer runs. */
curl_socket_t OpenSocket(void *, curlsocktype, struct curl_sockaddr *a)
{
    // Setting the flag in socket() leaves no gap in which another thread could fork and exec with
    // the descriptor still inheritable. A failure returns -1, which is CURL_SOCKET_BAD, and
    // libcurl gives up on that address.
    return socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
}

/* Applies options in order; the first libcurl error ends the list. */
#define CURL_SET(h, opt, val)                          \
    do {                                               \
        CURLcode rc_ = curl_easy_setopt(h, opt, val);  \
        if (rc_ != CURLE_OK)                           \
            return rc_;                                \
    } while (0)

// Sets what does not depend on the request. libcurl keeps only the pointer to the Sink, so it must
// outlive curl_easy_perform.
CURLcode SetTransferOptions(CURL *h, Sink *out)
{
    if (GetAutoCnfgTcpConnTimeout() > 0)
        CURL_SET(h, CURLOPT_CONNECTTIMEOUT, (long)GetAutoCnfgTcpConnTimeout());
    // Limit and time work together: with the defaults, a transfer slower than 1 byte per second
    // for 50 seconds ends with code 28.
    CURL_SET(h, CURLOPT_LOW_SPEED_LIMIT, (long)GetAutoCnfgTcpLowSpeedLimit());
    CURL_SET(h, CURLOPT_LOW_SPEED_TIME, (long)GetAutoCnfgTcpLowSpeedTime());
    CURL_SET(h, CURLOPT_WRITEFUNCTION, WriteLimited);
    CURL_SET(h, CURLOPT_WRITEDATA, out);
    /* An announced length past the limit fails before any byte is staged. */
    CURL_SET(h, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)out->max);
    // A status of 400 or above becomes error 22, so a server's error page is not taken for the
    // requested file.
    CURL_SET(h, CURLOPT_FAILONERROR, 1L);
    // Without verbose mode libcurl does not call CurlTrace and curl.log stays without a trace.
    CURL_SET(h, CURLOPT_VERBOSE, 1L);
    /* A worker thread: no signals for time-outs. */
    CURL_SET(h, CURLOPT_NOSIGNAL, 1L);
    CURL_SET(h, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    // Any other scheme, such as file:, fails with code 1. Redirects have a list of their own, so
    // both must be set.
    CURL_SET(h, CURLOPT_PROTOCOLS_STR, "http,https");
    CURL_SET(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    return CURLE_OK;
}

// Sets what belongs to one request. libcurl copies the URL, the credentials and the CA path, but
// not the POST body, so body must stay unchanged until the transfer ends. The log stream must stay
// open until the handle is cleaned up.
CURLcode SetRequestOptions(CURL *h, FILE *log, const char *url, const char *body, unsigned short bodyLength,
                           uint32_t method)
{
    CURL_SET(h, CURLOPT_STDERR, log);
    CURL_SET(h, CURLOPT_DEBUGFUNCTION, CurlTrace);
    CURL_SET(h, CURLOPT_DEBUGDATA, log);
    CURL_SET(h, CURLOPT_URL, url);
    CURL_SET(h, CURLOPT_USERNAME, GetAutoCnfgUserName());
    CURL_SET(h, CURLOPT_PASSWORD, GetAutoCnfgPassword());
    // With CURLAUTH_ANY libcurl first learns from the server which schemes it accepts and then
    // picks one, which can cost an extra round trip.
    CURL_SET(h, CURLOPT_HTTPAUTH, (long)CURLAUTH_ANY);
    if (strncasecmp(url, "https:", 6) == 0) {
        std::string ca = SysPath(kCaFile);
        // When the file cannot be read, libcurl's default CA setting stays in force.
        if (access(ca.c_str(), R_OK) == 0)
            CURL_SET(h, CURLOPT_CAINFO, ca.c_str());
    }
    if (method == HTTP_METHOD_POST) {
        // Setting the fields also turns the request into a POST; any other method value leaves
        // libcurl's default, GET.
        CURL_SET(h, CURLOPT_POSTFIELDS, body);
        // With an explicit size, a body holding zero bytes goes out whole and a length of 0 posts
        // an empty body. Otherwise libcurl would use strlen.
        CURL_SET(h, CURLOPT_POSTFIELDSIZE, (long)bodyLength);
    }
    return CURLE_OK;
}

#undef CURL_SET

/* Takes the raised request; 0 when it was withdrawn meanwhile. */
int TakeRequest(Request *r)
{
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    // The copy is made under the lock, so a request raised during the transfer cannot change the
    // URL or body in use.
    pthread_mutex_lock(&requestLock);
    r->seq = AutoCnfgSeqGet(&p->reqSeq);
    memcpy(r->url, p->url, AUTO_CNFG_URL_LEN);
    r->url[AUTO_CNFG_URL_LEN] = 0;
    r->length = p->bodyLength > AUTO_CNFG_POST_MAX ? AUTO_CNFG_POST_MAX : p->bodyLength;
    memcpy(r->body, p->postBody, r->length);
    r->body[r->length] = 0;
    r->method = p->method;
    // 0 asks for the default limit. Passed on as it is, 0 would refuse every byte in WriteLimited.
    r->maxBytes = p->maxBytes ? p->maxBytes : AUTO_CNFG_MAX_FILE_BYTES;
    // Read under the same lock as the copy: a reset that came after the caller's check shows up
    // here as 0.
    int raised = AutoCnfgFlagGet(&p->startFlag) == 1;
    pthread_mutex_unlock(&requestLock);
    return raised;
}

void *AutoCnfgThrd(void *)
{
    pthread_setname_np(pthread_self(), "autocnfg");
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    Request req;
    for (;;) {
        // While abortFlag is 1 even a raised request stays untouched, until InitAutoCnfgThrdPara
        // clears the flag.
        if (AutoCnfgFlagGet(&p->startFlag) != 1 || AutoCnfgFlagGet(&p->abortFlag) == 1) {
            wake.Wait();
            continue;
        }
        if (!TakeRequest(&req))
            continue;
        AutoCnfgFlagSet(&p->doneFlag, 0);
        DebugPrint(DBG_SYS_INFO, "ACThrdInfo: @---- %s() Task Start ----@\n", kThrdName);
        // The mask fits the code to the uint8_t in which the main loop receives it.
        int code = Curl_ExecuteMax(req.url, req.body, req.length, req.method, req.maxBytes) & 0xFF;
        DebugPrint(DBG_SYS_INFO, "ACThrdInfo: %s() Curl Exited with %d, %s \n", kThrdName, code,
                   GetAutoCnfgCurlErrName(code));
        /* Aborted, or reset and raised again meanwhile: the result belongs
         * to no one. */
        if (AutoCnfgFlagGet(&p->abortFlag) == 1 || AutoCnfgSeqGet(&p->reqSeq) != req.seq) {
            DebugPrint(DBG_SYS_INFO, "ACThrdInfo: @---- %s() Task Aborted ----@\n", kThrdName);
            continue;
        }
        // Code and number are stored before doneFlag, because PollAutoCnfgResult looks at doneFlag
        // first and only then relies on the other two.
        AutoCnfgFlagSet(&p->resultCode, (uint8_t)code);
        AutoCnfgSeqSet(&p->doneSeq, req.seq);
        AutoCnfgFlagSet(&p->doneFlag, 1);
        // Holds the result until the main loop clears startFlag. Going straight back to the top
        // would find startFlag still 1 and run the same request again.
        do
            wake.Wait();
        while (AutoCnfgFlagGet(&p->startFlag) == 1 && AutoCnfgFlagGet(&p->abortFlag) == 0 &&
               AutoCnfgSeqGet(&p->reqSeq) == req.seq);
        DebugPrint(DBG_SYS_INFO, "ACThrdInfo: @---- %s() Task Complete ----@\n", kThrdName);
        // Answers the acknowledgement: PollAutoCnfgResult hands out the code only when startFlag
        // and doneFlag are both 0.
        AutoCnfgFlagSet(&p->doneFlag, 0);
    }
    return nullptr;
}

}  // namespace

// Starts the worker on the first successful call and returns its id, or 0 when the thread cannot
// be created, in which case a later call tries again. The worker loop has no exit, so
// workerRunning is not cleared.
unsigned long CreateAutoCnfgThrd(void)
{
    pthread_mutex_lock(&createLock);
    if (!workerRunning) {
        int rc = pthread_create(&workerId, nullptr, AutoCnfgThrd, nullptr);
        // pthread_create returns its error instead of setting errno, hence strerror(rc).
        if (rc != 0) {
            pthread_mutex_unlock(&createLock);
            DebugPrint(DBG_SYS_ERR, "Thread: %s\n", strerror(rc));
            DebugPrint(DBG_SYS_ERR, "ACThrdErr: AutoConfig pthread_create() Failed\n");
            return 0;
        }
        workerRunning = true;
        DebugPrint(DBG_SYS_INFO, "ACThrdInfo: AutoConfig Thread[%u] Created\n", (unsigned)workerId);
    }
    /* A second call (a restarted provisioning client) keeps the one worker
     * but still makes sure of the staging folder. */
    unsigned long id = (unsigned long)workerId;
    pthread_mutex_unlock(&createLock);
    SysMakeDirs(AUTO_CNFG_DIR);
    return id;
}

// Withdraws any request and clears an abort. reqSeq is deliberately not reset: the next request
// gets a new number, by which the worker recognises a transfer still running for the old one.
uint8_t InitAutoCnfgThrdPara(void)
{
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    pthread_mutex_lock(&requestLock);
    AutoCnfgFlagSet(&p->startFlag, 0);
    snprintf(p->url, sizeof p->url, "%s", kInvalidUrl);
    memset(p->postBody, 0, sizeof p->postBody);
    p->bodyLength = 0;
    pthread_mutex_unlock(&requestLock);
    AutoCnfgFlagSet(&p->doneFlag, 0);
    AutoCnfgFlagSet(&p->resultCode, AUTO_CNFG_RESULT_RESET);
    AutoCnfgFlagSet(&p->abortFlag, 0);
    // Both flags are 0 now and reqSeq may not be. Without this, PollAutoCnfgResult could report
    // AUTO_CNFG_RESULT_RESET as the result of the last request.
    ackedSeq = 0;
    wake.Raise(); /* a worker waiting for its result to be taken goes back to waiting for a request */
    return AUTO_CNFG_RESULT_RESET;
}

int Curl_Execute(char *url, char *body, unsigned short bodyLength, uint32_t method)
{
    return Curl_ExecuteMax(url, body, bodyLength, method, AUTO_CNFG_MAX_FILE_BYTES);
}

// Runs one transfer in the calling thread and blocks until it ends. Returns the CURLcode, or an
// AUTO_CNFG_RESULT_ value for a local failure or an answer over maxBytes. The old staged file is
// truncated before the transfer starts, so it is lost even if the transfer fails.
int Curl_ExecuteMax(char *url, char *body, unsigned short bodyLength, uint32_t method, uint64_t maxBytes)
{
    CURLcode rc = curl_global_init(CURL_GLOBAL_ALL);
    if (rc != CURLE_OK) {
        DebugPrint(DBG_SYS_ERR, "CurlErr: curl_global_init() failed, err %d\n", (int)rc);
        return AUTO_CNFG_RESULT_LOCAL_FAIL;
    }
    CURL *h = curl_easy_init();
    if (!h) {
        DebugPrint(DBG_SYS_ERR, "CurlErr: curl_easy_init() failed, err %d\n", 0);
        curl_global_cleanup();
        return AUTO_CNFG_RESULT_LOCAL_FAIL;
    }
    // The "e" in the mode opens the file close-on-exec, for the same reason as in OpenSocket.
    FILE *out = fopen(SysPath(AUTO_CNFG_OUTPUT_FILE).c_str(), "wbe");
    if (!out) {
        DebugPrint(DBG_SYS_ERR, "CurlErr: Couldn't open the curl output file '%s'\n", AUTO_CNFG_OUTPUT_FILE);
        curl_easy_cleanup(h);
        curl_global_cleanup();
        return AUTO_CNFG_RESULT_LOCAL_FAIL;
    }
    FILE *log = nullptr;
    int result;
    Sink sink = { out, maxBytes, 0, false };
    rc = SetTransferOptions(h, &sink);
    if (rc == CURLE_OK) {
        log = fopen(SysPath(AUTO_CNFG_LOG_FILE).c_str(), "we");
        if (!log) {
            DebugPrint(DBG_SYS_ERR, "CurlErr: Couldn't open the stderr dump file '%s'\n", AUTO_CNFG_LOG_FILE);
            curl_easy_cleanup(h);
            curl_global_cleanup();
            fclose(out);
            return AUTO_CNFG_RESULT_LOCAL_FAIL;
        }
        DebugPrint(DBG_SYS_INFO, "CurlInfo: curl_url: %s\n", url);
        rc = SetRequestOptions(h, log, url, body, bodyLength, method);
    }
    if (rc == CURLE_OK) {
        DebugPrint(DBG_SYS_INFO, "CurlInfo: About to Perform Curl...\n");
        rc = curl_easy_perform(h);
    }
    result = (int)rc;
    // Cleanup comes before the log is closed, as libcurl can still write trace lines while it
    // closes the connection.
    curl_easy_cleanup(h);
    curl_global_cleanup();
    /* An answer whose last bytes never reached the file is no success. */
    bool stored = fflush(out) == 0;
    // Saved at once, since the calls that follow may change errno.
    int err = errno;
    if (fclose(out) != 0 && stored) {
        stored = false;
        err = errno;
    }
    // Only a success is turned into a write error; a transfer that already failed, say with 28,
    // keeps its own code.
    if (!stored && result == CURLE_OK) {
        DebugPrint(DBG_SYS_ERR, "CurlErr: answer to %s not stored whole: %s\n", url, strerror(err));
        result = CURLE_WRITE_ERROR;
    }
    if (log)
        fclose(log);
    // The limit shows in two ways: libcurl refuses an announced length, or WriteLimited stops the
    // data. A full disk also gives CURLE_WRITE_ERROR, but with over false, and stays 23. Only an
    // answer over the limit has its partial file removed.
    if (rc == CURLE_FILESIZE_EXCEEDED || (rc == CURLE_WRITE_ERROR && sink.over)) {
        DebugPrint(DBG_SYS_ERR, "CurlErr: answer to %s exceeds %llu bytes\n", url, (unsigned long long)maxBytes);
        unlink(SysPath(AUTO_CNFG_OUTPUT_FILE).c_str());
        result = AUTO_CNFG_RESULT_TOO_LARGE;
    }
    DebugPrint(DBG_SYS_INFO, "CurlInfo: [%d] Curl Exited\n", result);
    return result;
}

// Returns 1 with the whole file in buffer, or 0 with *length at 0. The buffer must hold
// AUTO_CNFG_POST_MAX bytes and gets no terminator. Only the value 1 for encrypted selects the AES
// file.
int ReadPostFileData(char *buffer, unsigned short *length, unsigned char encrypted)
{
    const char *path = encrypted == 1 ? AUTO_CNFG_POST_AES_FILE : AUTO_CNFG_POST_XML_FILE;
    *length = 0;
    FILE *fp = fopen(SysPath(path).c_str(), "rb");
    if (!fp) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to Open %s, error[%d] = %s\n", path, errno, strerror(errno));
        return 0;
    }
    struct stat st;
    if (fstat(fileno(fp), &st) != 0) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: Failed to Get file size %s, error[%d] = %s\n", path, errno,
                   strerror(errno));
        fclose(fp);
        return 0;
    }
    /* Never a cut body: the server would take the first part for the whole. */
    if (st.st_size > AUTO_CNFG_POST_MAX) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: %s has %lld bytes, more than %d cannot be posted\n", path,
                   (long long)st.st_size, AUTO_CNFG_POST_MAX);
        fclose(fp);
        return 0;
    }
    if (st.st_size <= 0) {
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: %s is empty, nothing to post\n", path);
        fclose(fp);
        return 0;
    }
    size_t size = (size_t)st.st_size;
    if (fread(buffer, 1, size, fp) != size) {
        // A short read without a stream error means the file shrank after fstat; errno says
        // nothing then, so EIO is logged.
        int err = ferror(fp) ? errno : EIO;
        DebugPrint(DBG_SYS_ERR, "ACFsmErr: fread() failed reading data frm %s, error[%d] =%s\n", path, err,
                   strerror(err));
        fclose(fp);
        return 0;
    }
    fclose(fp);
    *length = (unsigned short)size;
    return 1;
}

// Names for the log; the numbers are CURLcode values. 22 is what CURLOPT_FAILONERROR gives for
// every status from 400 up, 5xx included.
const char *GetAutoCnfgCurlErrName(int code)
{
    switch (code) {
    case 0: return "Success";
    case 1: return "Unsupported Protocol";
    case 2: return "Failed to Init Curl";
    case 3: return "URL Malformatted";
    case 4: return "URL User part Malformatted";
    case 5: return "Failed to Resolve Proxy";
    case 6: return "Failed to Resolve Host";
    case 7: return "Connection Failed";
    case 18: return "Partial File Rcvd";
    case 22: return "Http 4xx Err";
    case 23: return "File Write Error";
    case 28: return "Operation Timed-Out";
    case 52: return "Server Did Not Replied";
    case 68: return "TFTP File not found";
    case AUTO_CNFG_RESULT_TOO_LARGE: return "File Too Large";
    default: return "Unknown Error";
    }
}

// A system path without the phone root; opening it takes SysPath, as in Curl_ExecuteMax.
const char *GetAutoCnfgOutputFilePath(void)
{
    return AUTO_CNFG_OUTPUT_FILE;
}

const char *GetAutoCnfgLogFilePath(void)
{
    return AUTO_CNFG_LOG_FILE;
}

const char *GetAutoCnfgAppFilePath(void)
{
    return AUTO_CNFG_APP_FILE;
}

int GetAutoCnfgTcpConnTimeout(void)
{
    return connTimeout.load();
}

// In bytes per second: at 1, only a transfer that has practically stalled is cut off.
int GetAutoCnfgTcpLowSpeedLimit(void)
{
    return 1;
}

int GetAutoCnfgTcpLowSpeedTime(void)
{
    return lowSpeedTime.load();
}

const char *GetAutoCnfgUserName(void)
{
    return "SE";
}

const char *GetAutoCnfgPassword(void)
{
    return GetSystemPassword();
}

// Values of 0 or less select the default: (0, 20) gives 60 seconds to connect and 20 seconds of
// low speed.
void SetAutoCnfgTransferLimits(int connectTimeoutSec, int lowSpeedTimeSec)
{
    connTimeout = connectTimeoutSec > 0 ? connectTimeoutSec : kConnTimeoutDefault;
    lowSpeedTime = lowSpeedTimeSec > 0 ? lowSpeedTimeSec : kLowSpeedTimeDefault;
}

// url must have room for AUTO_CNFG_URL_LEN bytes. The fields of autoCnfg are printed with their
// size as precision, so one filled to its last byte needs no terminator; page and fileName do need
// one.
int BuildAutoCnfgUrl(char *url, const char *page, const char *fileName)
{
    const AutoCnfg_t *a = &autoCnfg;
    int n = snprintf(url, AUTO_CNFG_URL_LEN,
                     "http://%.*s/%s?mac=%.*s&sysVer=%.*s&langVer=%.*s&type=%.*s&serMac=%.*s&fileName=%s",
                     (int)sizeof a->server, a->server, page, (int)sizeof a->mac, a->mac, (int)sizeof a->sysVer,
                     a->sysVer, (int)sizeof a->langVer, a->langVer, (int)sizeof a->type, a->type,
                     (int)sizeof a->serMac, a->serMac, fileName);
    // snprintf returns the length the full URL needs, so n equal to AUTO_CNFG_URL_LEN already
    // means a lost character. A cut URL is replaced by an empty one.
    if (n < 0 || n >= AUTO_CNFG_URL_LEN) {
        DebugPrint(DBG_SYS_ERR, "ACThrdErr: request URL for %s too long\n", fileName);
        url[0] = 0;
        return 0;
    }
    return 1;
}

void RaiseAutoCnfgRequest(const char *url, uint32_t method, const char *body, uint16_t bodyLength)
{
    RaiseAutoCnfgRequestMax(url, method, body, bodyLength, AUTO_CNFG_MAX_FILE_BYTES);
}

// Replaces whatever request is pending. If the worker is still busy with an older one, the new
// number makes it discard that result and take this request next.
void RaiseAutoCnfgRequestMax(const char *url, uint32_t method, const char *body, uint16_t bodyLength,
                             uint64_t maxBytes)
{
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    pthread_mutex_lock(&requestLock);
    p->maxBytes = maxBytes;
    snprintf(p->url, sizeof p->url, "%s", url);
    if (bodyLength > AUTO_CNFG_POST_MAX)
        bodyLength = AUTO_CNFG_POST_MAX;
    if (body && bodyLength)
        memcpy(p->postBody, body, bodyLength);
    else
        bodyLength = 0;
    p->postBody[bodyLength] = 0;
    p->bodyLength = bodyLength;
    p->method = method;
    // After 4294967295 the sum wraps to 0 and becomes 1. With 0, PollAutoCnfgResult would never
    // report the result.
    uint32_t seq = AutoCnfgSeqGet(&p->reqSeq) + 1;
    if (seq == 0)
        seq = 1; /* 0 stands for no request */
    AutoCnfgSeqSet(&p->reqSeq, seq);
    AutoCnfgFlagSet(&p->startFlag, 1);
    pthread_mutex_unlock(&requestLock);
    wake.Raise();
}

// Does not interrupt a running transfer: the worker sees the flag once libcurl returns, and then
// publishes nothing.
void AbortAutoCnfgRequest(void)
{
    AutoCnfgFlagSet(&autoCnfgDaemonPara.abortFlag, 1);
    wake.Raise(); /* a worker waiting for its result to be taken lets it go */
}

// Returns 1 and the code when a result is ready, else 0. For request 7, the poll that finds
// doneFlag 1 and doneSeq 7 clears startFlag and returns 0; after the worker drops doneFlag, the
// next poll returns 1. Further polls repeat that until a new request or a reset.
int PollAutoCnfgResult(uint8_t *resultCode)
{
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    uint32_t req = AutoCnfgSeqGet(&p->reqSeq);
    uint8_t start = AutoCnfgFlagGet(&p->startFlag);
    uint8_t done = AutoCnfgFlagGet(&p->doneFlag);
    if (start == 1 && done == 1) {
        uint32_t doneSeq = AutoCnfgSeqGet(&p->doneSeq);
        if (doneSeq == req) {
            AutoCnfgFlagSet(&p->startFlag, 0); /* acknowledge */
            ackedSeq = req;
            wake.Raise();
        } else if (doneSeq != droppedSeq) {
            /* An aborted request ended after the next one was raised. */
            droppedSeq = doneSeq;
            DebugPrint(DBG_SYS_INFO, "ACThrdInfo: result of request %u dropped, request %u pending\n", doneSeq,
                       req);
        }
        return 0;
    }
    // Both flags are 0 after a reset too; the match with ackedSeq shows that this very request was
    // completed and acknowledged.
    if (start == 0 && done == 0 && req != 0 && ackedSeq == req) {
        *resultCode = AutoCnfgFlagGet(&p->resultCode);
        return 1;
    }
    return 0;
}
