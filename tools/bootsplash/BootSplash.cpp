// Boot splash and run-mode selection.
#include "BootSplash.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/Keys.h"
#include "devio/DevIo.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"
#include "phonesys/Tool.h"
#include "xml/XmlParser.h"

extern "C" const uint8_t splashFrames[];
extern "C" const uint8_t splashFramesEnd[];

namespace {

const char kFbDevice[] = "/dev/fb0";
const char kKeypadDevice[] = "/dev/keypad/0";
const char kFirmwareCnfg[] = "/kolven/config/Firmware.cnfg";
const char kAccessCodeFile[] = "/kolven/config/prodtest.key";
const char kScriptDir[] = "/kolven/appl/script/";

constexpr uint8_t kWindowStart = 30;   // ticks before the stored mode applies
constexpr uint8_t kWindowPrompt = 100; // ticks after the code's first key
constexpr uint32_t kProductionMode = 3;

// Progress through the production access code.
enum ProdAccess_e { ACCESS_IDLE, ACCESS_PROMPT, ACCESS_ONE, ACCESS_TWO };

struct FbInfo_t {
    int fd;
    struct fb_fix_screeninfo finfo;
    struct fb_var_screeninfo vinfo;
    long pageOffset;
    void *mapped;
    size_t mappedLen;
    uint8_t *fbp;
};

uint32_t firmwareType;
uint8_t selectionInfo[2];   // [0] access-code progress, [1] window length in ticks
int32_t reloadTimerVal;
int32_t cur100mSecCnt, prev100mSecCnt;
FbInfo_t fbInfo = { -1, {}, {}, 0, nullptr, 0, nullptr };
int keypadFd = -1;
bool runModeApplied;
bool productionMode;
// Text of the run-mode file as read at start ("" when missing).
std::string storedCnfgText;
// The production access code: four distinct key codes.
uint32_t accessCode[4] = { '*', '3', '#', '7' };

int SystemClock(struct timeval *tv)
{
    return gettimeofday(tv, nullptr);
}

void SystemSleep(unsigned ms)
{
    struct timespec ts = { (time_t)(ms / 1000), (long)(ms % 1000) * 1000000L };
    while (nanosleep(&ts, &ts) < 0 && errno == EINTR) {
    }
}

SplashClock_t splashClock = SystemClock;
SplashSleep_t splashSleep = SystemSleep;

void PrintLine(const char *line)
{
    printf("%s\n", line);
}

void ShowFrame(unsigned index)
{
    if (!fbInfo.fbp || index >= kSplashFrameCount)
        return;
    // Never past the mapping, whatever mode the display reports.
    size_t n = fbInfo.mappedLen - (size_t)fbInfo.pageOffset;
    memcpy(fbInfo.fbp, SplashFrameData(index), n < kSplashFrameBytes ? n : kSplashFrameBytes);
}

int InitFrameBuffer()
{
    fbInfo.fd = DevOpen(kFbDevice, O_RDWR);
    if (fbInfo.fd < 0) {
        printf("open(/dev/fb0) failed : %s\n", strerror(errno));
        return 0;
    }
    if (DevIoctl(fbInfo.fd, FBIOGET_VSCREENINFO, (unsigned long)&fbInfo.vinfo) < 0 ||
        DevIoctl(fbInfo.fd, FBIOGET_FSCREENINFO, (unsigned long)&fbInfo.finfo) < 0) {
        PrintLine("Can't read screen info");
        DevClose(fbInfo.fd);
        fbInfo.fd = -1;
        return 0;
    }
    printf("Resolution: %dX%d, bits per pixel: %d\n", (int)fbInfo.vinfo.xres, (int)fbInfo.vinfo.yres,
           (int)fbInfo.vinfo.bits_per_pixel);
    fbInfo.pageOffset = (long)(fbInfo.finfo.smem_start & 0xfffUL);
    fbInfo.mappedLen = fbInfo.finfo.smem_len + (size_t)fbInfo.pageOffset;
    fbInfo.mapped = DevMmap(nullptr, fbInfo.mappedLen, PROT_READ | PROT_WRITE, MAP_SHARED, fbInfo.fd, 0);
    if (fbInfo.mapped == MAP_FAILED) {
        printf("mmap: %s\n", strerror(errno));
        fbInfo.mapped = nullptr;
        DevClose(fbInfo.fd);
        fbInfo.fd = -1;
        return 0;
    }
    fbInfo.fbp = static_cast<uint8_t *>(fbInfo.mapped);
    return 1;
}

// The keypad is read without blocking; its notification signal is not
// asked for (no owner set), and ignored should the module raise it.
int InitKeyPad()
{
    signal(SIGIO, SIG_IGN);
    keypadFd = DevOpen(kKeypadDevice, O_RDWR | O_NONBLOCK);
    if (keypadFd < 0) {
        printf("Can't get Key handle (error %d)\n", keypadFd);
        return 0;
    }
    return 1;
}

// One key code: a single character stands for its dial key, anything else
// is a number (decimal, or hexadecimal with 0x).
bool ParseKeyCode(const std::string &word, uint32_t &code)
{
    if (word.size() == 1) {
        code = (uint8_t)word[0];
        return true;
    }
    char *end = nullptr;
    errno = 0;
    unsigned long v = strtoul(word.c_str(), &end, 0);
    if (word.empty() || *end || errno || v > 0xffffffffUL)
        return false;
    code = (uint32_t)v;
    return true;
}

// Four distinct key codes separated by blanks.
bool ParseAccessCode(const std::string &line, uint32_t code[4])
{
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < 4; i++)
        if (!(words >> word) || !ParseKeyCode(word, code[i]))
            return false;
    if (words >> word)
        return false;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            if (code[i] == code[j])
                return false;
    return true;
}

// The access code comes from the first line of its setting file when that
// names four distinct key codes; otherwise the built-in code stays.
void LoadAccessCode()
{
    std::ifstream in(SysPath(kAccessCodeFile));
    std::string line;
    if (!in || !std::getline(in, line))
        return;
    uint32_t code[4];
    if (ParseAccessCode(line, code))
        memcpy(accessCode, code, sizeof accessCode);
    else
        PrintLine("Invalid production access code setting, built-in code used");
}

std::string FirmwareCnfgText(uint32_t type)
{
    char value[64];
    snprintf(value, sizeof value, "<IPPHONE_FIRMWARE>%d</IPPHONE_FIRMWARE>\n", (int)type);
    return std::string("<?xml version='1.0' encoding='ISO-8859-1' ?>\n"
                       "<!--<Bound IP-Phone = 1 >-->\n"
                       "<!--<Normal IP-Phone = 2 >-->\n"
                       "<IPPHONE_FIRMWARE_CONFIG>\n") +
           value + "</IPPHONE_FIRMWARE_CONFIG>\n";
}

bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

// Writes the run mode when the file does not hold it already: a temporary
// file, synced and renamed over the old one, so a failed write keeps it.
void WriteFirmwareXmlCnfgFile()
{
    const std::string text = FirmwareCnfgText(firmwareType);
    if (text == storedCnfgText)
        return;
    const std::string path = SysPath(kFirmwareCnfg);
    const std::string tmp = path + ".new";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        printf("Failed to Open FirmWare Config file. ErrNo = %s\n", strerror(errno));
        return;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    int err = errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        printf("Failed to Write FirmWare Config file. ErrNo = %s\n", strerror(err));
        unlink(tmp.c_str());
        return;
    }
    storedCnfgText = text;
}

int ReadFirmwareXmlCnfgFile()
{
    const std::string path = SysPath(kFirmwareCnfg);
    {
        std::ifstream in(path, std::ios::binary);
        storedCnfgText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, path.c_str())) {
        firmwareType = 1;
        WriteFirmwareXmlCnfgFile();
        return 1;
    }
    if (!EzXml_GetHndlTagName(root)) {
        PrintLine("Not an Xml File");
        EzXml_FreeXmlHndl(root);
        firmwareType = 2;
        WriteFirmwareXmlCnfgFile();
        return 1;
    }
    ezxml_t mode = EzXml_GetNextChildHndlByTag(root, "IPPHONE_FIRMWARE");
    if (!mode) {
        printf("Invalid Xml File, <%s> head not found \n", "IPPHONE_FIRMWARE");
        EzXml_FreeXmlHndl(root);
        return 0;
    }
    firmwareType = (uint32_t)EzXml_GetHndlDataValue(mode);
    EzXml_FreeXmlHndl(root);
    return 1;
}

void RunScript(const char *name)
{
    const std::string path = std::string(kScriptDir) + name;
    const char *const argv[] = { path.c_str(), nullptr };
    SysToolIo_t io = {};
    io.detach = 1;
    if (SysRunTool(argv, &io) < 0)
        printf("Failed to start %s\n", path.c_str());
}

void ApplyFirmwareType(uint32_t type)
{
    productionMode = false;
    if (type < 3) {
        firmwareType = type;
        WriteFirmwareXmlCnfgFile();
    }
    switch (type) {
    case 2:
        ShowFrame(SPLASH_FRAME_STANDARD);
        RunScript("queltk420_webserver.sh");
        splashSleep(1000);
        RunScript("queltk420_open.sh");
        break;
    case 1:
        ShowFrame(SPLASH_FRAME_LOADING);
        RunScript("queltk420_ext.sh");
        break;
    default:
        ShowFrame(SPLASH_FRAME_PRODUCTION);
        RunScript("queltk420_prodction.sh");
        productionMode = true;
        break;
    }
    DevClose(keypadFd);
    keypadFd = -1;
    runModeApplied = true;
}

// One key press, matched against the access code as it arrives. A wrong
// key leaves the progress as it is; only the first key starts over.
void ProcAccessKey(uint32_t code)
{
    if (code == accessCode[0]) {
        selectionInfo[0] = ACCESS_PROMPT;
        selectionInfo[1] = kWindowPrompt;
        reloadTimerVal = 0;
        ShowFrame(SPLASH_FRAME_PROMPT);
    } else if (code == accessCode[1] && selectionInfo[0] == ACCESS_PROMPT) {
        selectionInfo[0] = ACCESS_ONE;
    } else if (code == accessCode[2] && selectionInfo[0] == ACCESS_ONE) {
        selectionInfo[0] = ACCESS_TWO;
    } else if (code == accessCode[3] && selectionInfo[0] == ACCESS_TWO) {
        ApplyFirmwareType(kProductionMode);
    }
}

void SysTimerInit()
{
    struct timeval tv;
    if (splashClock(&tv) != 0) {
        printf("SysTimerInit, gettimeofday sys call failed");
        return;
    }
    cur100mSecCnt = prev100mSecCnt = (int32_t)(tv.tv_usec / 100000);
}

void ProcSysTimer()
{
    struct timeval tv;
    if (splashClock(&tv) != 0) {
        printf("ProcSysTimer, gettimeofday sys call failed");
        return;
    }
    cur100mSecCnt = (int32_t)(tv.tv_usec / 100000);
    if (cur100mSecCnt == prev100mSecCnt)
        return;
    reloadTimerVal++;
    if (reloadTimerVal >= selectionInfo[1])
        ApplyFirmwareType(firmwareType);
    prev100mSecCnt = cur100mSecCnt;
}

// One pass of the selection window: waits at most 10 ms for a key event,
// reads one, then looks at the clock.
void ProcSelectionWindow()
{
    struct pollfd pfd = { keypadFd, POLLIN, 0 };
    int n = DevPoll(&pfd, 1, 10);
    if (n > 0 && (pfd.revents & POLLIN)) {
        KeypadEvent_t ev = { 0, 0 };
        if (DevRead(keypadFd, &ev, sizeof ev) == (ssize_t)sizeof ev && ev.press != 0)
            ProcAccessKey(ev.code);
    } else if (n < 0) {
        SystemSleep(10);
    }
    if (!runModeApplied)
        ProcSysTimer();
}

void OnTermSignal(int)
{
    static const char line[] = "close the bootsplash application\n";
    ssize_t r = write(STDOUT_FILENO, line, sizeof line - 1);
    (void)r;
    // The frame buffer (a device handle) closes with the process; the
    // last frame stays on the screen.
    _exit(0);
}

void LogToStdout(const char *line)
{
    printf("%s\n", line);
}

}  // namespace

const uint8_t *SplashFrameData(unsigned index)
{
    if (index >= kSplashFrameCount || (size_t)(splashFramesEnd - splashFrames) < kSplashFrameCount * kSplashFrameBytes)
        return nullptr;
    return splashFrames + (size_t)index * kSplashFrameBytes;
}

void SetSplashClock(SplashClock_t clock, SplashSleep_t sleepMs)
{
    splashClock = clock ? clock : SystemClock;
    splashSleep = sleepMs ? sleepMs : SystemSleep;
}

int BootSplashMain(void)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    SysSetLogHook(LogToStdout);
    // The start scripts run on their own; nothing waits for them.
    signal(SIGCHLD, SIG_IGN);

    selectionInfo[0] = ACCESS_IDLE;
    selectionInfo[1] = kWindowStart;
    if (!InitFrameBuffer()) {
        PrintLine("Failed to InitFrameBuffer");
        return 0;
    }
    ShowFrame(SPLASH_FRAME_STARTING);
    if (!InitKeyPad()) {
        PrintLine("Failed to InitKeyPad");
        DevClose(fbInfo.fd);
        return 0;
    }
    LoadAccessCode();
    SysTimerInit();
    if (!ReadFirmwareXmlCnfgFile()) {
        ShowFrame(SPLASH_FRAME_ERROR);
        return 0;
    }
    signal(SIGTERM, OnTermSignal);

    while (!runModeApplied)
        ProcSelectionWindow();
    if (productionMode) {
        for (;;)
            pause();
    }
    static const unsigned kLoadingSeconds[] = { 24, 24, 24, 24, 20, 20 };
    for (;;) {
        for (unsigned i = 0; i < sizeof kLoadingSeconds / sizeof kLoadingSeconds[0]; i++) {
            ShowFrame(SPLASH_FRAME_LOADING + i);
            splashSleep(kLoadingSeconds[i] * 1000);
        }
    }
}
