// Feature change replies: the first byte picks the request, the rest is the
// reply the PBX sent.
#include <sys/ipc.h>
#include <sys/msg.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "core/PhoneMain.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

namespace {

// Feeds a reply to the parser of one feature change request, chosen from a fixed table by the
// first input byte. LLVMFuzzerInitialize first sets up a private phone root and message queue;
// each run then stages the remaining bytes as the downloaded answer, calls the parser and empties
// the queue. Cleanup removes both at exit.
struct Request {
    uint32_t ie; // 28: the SA-mode parser with feature a
    uint32_t a;  // sub-IE, or SA feature
    uint32_t b;  // child IE, or sub-IE
};

// The position in the table is part of the input format: reordering entries changes what saved
// inputs test.
const Request requests[] = {
    { 2, 10, 0 },  { 3, 7, 0 },   { 7, 10, 0 },  { 9, 10, 0 },  { 11, 10, 0 }, { 12, 10, 0 },
    { 13, 10, 0 }, { 14, 10, 0 }, { 15, 10, 0 }, { 16, 10, 0 }, { 17, 10, 0 }, { 18, 10, 0 },
    { 23, 10, 0 }, { 26, 10, 0 }, { 27, 10, 0 }, { 27, 11, 0 }, { 27, 9, 0 },  { 30, 10, 2 },
    { 30, 10, 3 }, { 30, 10, 4 }, { 30, 10, 5 }, { 30, 10, 6 }, { 30, 10, 8 }, { 30, 10, 9 },
    { 30, 10, 7 }, { 31, 10, 0 }, { 32, 10, 0 }, { 33, 10, 0 }, { 10, 10, 0 }, { 28, 0, 10 },
    { 28, 32, 10 }, { 28, 32, 11 }, { 28, 32, 9 }, { 28, 5, 10 },
};

std::string rootDir;

void Cleanup()
{
    if (ipcMsgId >= 0)
        msgctl(ipcMsgId, IPC_RMID, nullptr);
    // With an error code remove_all reports failure without a filesystem exception, which must not
    // escape an exit handler.
    std::error_code ec;
    std::filesystem::remove_all(rootDir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char dir[] = "/tmp/postrespfuzzXXXXXX";
    if (mkdtemp(dir) == nullptr)
        abort();
    rootDir = dir;
    // Must come before SysMakeDirs, so that the folder is made under the private root.
    setenv("PHONE_ROOT", dir, 1);
    SysMakeDirs(AUTO_CNFG_DIR);
    ipcMsgId = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    atexit(Cleanup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SysSetLogHook([](const char *) {});
    if (size == 0)
        return 0;
    // With 34 entries, a first byte of 35 picks index 1, { 3, 7, 0 }.
    const Request &r = requests[data[0] % (sizeof requests / sizeof requests[0])];
    FILE *fp = fopen(SysPath(AUTO_CNFG_OUTPUT_FILE).c_str(), "wb");
    if (fp == nullptr)
        return 0;
    fwrite(data + 1, 1, size - 1, fp);
    fclose(fp);
    if (r.ie == 28)
        XmlParse_SaModePostResp(AUTO_CNFG_OUTPUT_FILE, r.a, r.b);
    else
        XmlParse_PostResp(AUTO_CNFG_OUTPUT_FILE, r.ie, r.a, r.b);
    struct {
        long mtype;
        uint8_t text[UI_MSG_MAX_TEXT + 4];
    } m;
    // Drains what the parser posted, so messages do not pile up over many runs and fill the queue.
    while (msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, 0, IPC_NOWAIT) > 0) {
    }
    return 0;
}
