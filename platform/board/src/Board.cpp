/*
 * Joins the simulated hardware and the simulated kernel into one board that tests and the
 * simulator can drive. The constructor resets the kernel, gives it callbacks that lead back to the
 * board's Hardware object, and registers the I2C bus and the frame buffer; boot() then loads the
 * driver modules and creates their device nodes. File, log and clock calls go straight to the
 * kernel, while key calls change the hardware first and then raise the interrupt. The kernel and
 * the callback table are shared by the whole process, so only one Board can be in use at a time.
 */
#include "simboard/Board.h"

#include <cerrno>

#include "BoardGlue.h"
#include "simkernel/Kernel.h"

namespace simhw {

namespace {

int HwGpioCtrl(void *ctx, unsigned pin, int mode, int direction)
{
    return static_cast<Hardware *>(ctx)->gpioCtrl(pin, mode, direction);
}
int HwGpioOut(void *ctx, unsigned pin, int level) { return static_cast<Hardware *>(ctx)->gpioOut(pin, level); }
int HwGpioIn(void *ctx, unsigned pin) { return static_cast<Hardware *>(ctx)->gpioIn(pin); }
int HwRegRead(void *ctx, unsigned long addr, uint32_t *value)
{
    return static_cast<Hardware *>(ctx)->regRead(addr, *value) ? 1 : 0;
}
int HwRegWrite(void *ctx, unsigned long addr, uint32_t value)
{
    return static_cast<Hardware *>(ctx)->regWrite(addr, value) ? 1 : 0;
}
// The two message structs order their fields differently, so each message is converted rather than
// cast. The buffer pointers are passed through, which lets read data land directly in the caller's
// buffers.
int HwI2c(void *ctx, BoardI2cMsg_t *msgs, int num)
{
    std::vector<Hardware::Msg> m((size_t)num);
    for (int i = 0; i < num; i++)
        m[(size_t)i] = { msgs[i].addr, (msgs[i].flags & 1) != 0, msgs[i].buf, msgs[i].len };
    return static_cast<Hardware *>(ctx)->i2cTransfer(m.data(), num);
}

// Kept at file scope so that the address given to KernelSetHw stays valid after the constructor
// returns.
KernelHw_t hwOps;

}  // namespace

const std::vector<std::string> &BoardModules()
{
    static const std::vector<std::string> order = { "keypad", "touchdev", "hookdev", "tickdev", "leddev", "dacdev", "dspdrv" };
    return order;
}

Board::Board()
{
    // The reset comes first because it would also take away the I2C adapter and frame-buffer
    // device registered below.
    KernelReset();
    hwOps = { HwGpioCtrl, HwGpioOut, HwGpioIn, HwRegRead, HwRegWrite, &hw_ };
    KernelSetHw(&hwOps);
    BoardI2cAdd(HwI2c, &hw_);
    BoardFbAdd(hw_.fb(), kFbWidth, kFbHeight);
    KernelMknod("/dev/fb0", 29, 0);
}

Board::~Board()
{
    // The kernel is detached while hw_ still exists; members are destroyed only after this body,
    // and a later callback would reach a dead object.
    KernelReset();
    KernelSetHw(nullptr);
}

int Board::load(const std::string &name, const std::string &params)
{
    return KernelLoadModule(name.c_str(), params.empty() ? nullptr : params.c_str());
}

int Board::unload(const std::string &name) { return KernelUnloadModule(name.c_str()); }

bool Board::loaded(const std::string &name) const { return KernelModuleLoaded(name.c_str()) != 0; }

// A failing module does not stop the others. With results 0, -19, 0, -5 the call returns -19, and
// nodes are still made for the drivers that registered.
int Board::boot()
{
    int first = 0;
    for (const auto &m : BoardModules()) {
        int rc = load(m);
        if (rc != 0 && first == 0)
            first = rc;
    }
    makeNodes();
    return first;
}

// Majors are looked up by driver name because a driver may get its number at load time, as keypad
// does. A driver without a positive major gets no node.
void Board::makeNodes()
{
    for (const char *name : { "leddev", "dacdev", "tickdev" }) {
        int major = KernelChrdevMajor(name);
        if (major > 0)
            KernelMknod((std::string("/dev/") + name).c_str(), (unsigned)major, 0);
    }
    int major = KernelChrdevMajor("kvAcDrv");
    if (major > 0)
        KernelMknod("/dev/kvAcDrv", (unsigned)major, 0);
    major = KernelChrdevMajor("keypad");
    if (major > 0)
        KernelMknod("/dev/keypad/0", (unsigned)major, 0);
}

void *Board::findSymbol(const std::string &name) const { return KernelFindSymbol(name.c_str()); }

// False while a finger is down (bit 0 of touch register 2), an injected touch fault is pending, or
// a driver's activity flag is set. A flag whose symbol is not found, as when its module is not
// loaded, counts as idle.
bool Board::pollersIdle() const
{
    const TouchController &t = hw_.touch();
    if ((t.regs[2] & 1) || t.failReads || t.failWrites || t.failAllReads)
        return false;
    for (const char *flag : { "keyDetect", "penDetect", "hookswDetect" }) {
        const auto *f = symbol<unsigned char>(flag);
        if (f && *f)
            return false;
    }
    return true;
}

std::vector<std::string> Board::log() const
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < KernelLogCount(); i++)
        lines.emplace_back(KernelLogLine(i, nullptr));
    return lines;
}

std::vector<int> Board::logLevels() const
{
    std::vector<int> levels;
    for (size_t i = 0; i < KernelLogCount(); i++) {
        int level = 0;
        KernelLogLine(i, &level);
        levels.push_back(level);
    }
    return levels;
}

// Compares whole lines; a part of a line does not match.
bool Board::logHas(const std::string &line) const
{
    for (size_t i = 0; i < KernelLogCount(); i++)
        if (line == KernelLogLine(i, nullptr))
            return true;
    return false;
}

void Board::clearLog() { KernelLogClear(); }

void Board::stepMs(uint64_t ms) { KernelAdvanceUs(ms * 1000); }
void Board::stepJiffies(unsigned long n) { KernelAdvanceJiffies(n); }
// One jiffy is 5000 microseconds, so 100 ms of simulated time gives 20.
unsigned long Board::jiffies() const { return (unsigned long)(KernelNowUs() / 5000); }

int Board::open(const std::string &path, int flags) { return KernelOpen(path.c_str(), flags); }
ssize_t Board::read(int h, void *buf, size_t len) { return KernelRead(h, buf, len); }
ssize_t Board::write(int h, const void *buf, size_t len) { return KernelWrite(h, buf, len); }
int Board::ioctl(int h, unsigned int cmd, unsigned long arg) { return KernelIoctl(h, cmd, arg); }
int Board::poll(int h, short events) { return KernelPoll(h, events, nullptr); }
int Board::close(int h) { return KernelClose(h); }

std::string Board::readAll(const std::string &path)
{
    int h = open(path, O_RDONLY);
    if (h < 0)
        return std::string();
    std::string text;
    char buf[512];
    // The limit ends the loop on a device that never reports end of file: at most 1000 reads of
    // 512 bytes. A failed open and an empty file both give an empty string.
    for (int guard = 0; guard < 1000; guard++) {
        ssize_t n = read(h, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, (size_t)n);
    }
    close(h);
    return text;
}

ssize_t Board::writeText(const std::string &path, const std::string &text)
{
    int h = open(path, O_WRONLY);
    if (h < 0)
        return h;
    ssize_t n = write(h, text.data(), text.size());
    close(h);
    return n;
}

std::vector<InputEvent> Board::readInput(int h)
{
    std::vector<InputEvent> out;
    InputEvent buf[16];
    for (;;) {
        ssize_t n = read(h, buf, sizeof buf);
        if (n <= 0)
            break;
        // n is in bytes, so it is divided down to whole events before being used as a pointer
        // offset.
        out.insert(out.end(), buf, buf + n / (ssize_t)sizeof(InputEvent));
    }
    return out;
}

void Board::pressKey(uint32_t code)
{
    // The key must be in the FIFO before the interrupt is raised, since the handler drains the
    // FIFO and would otherwise find nothing.
    hw_.pushKey(code, true);
    KernelRaiseIrq(kKeyIrq);
}

void Board::setI2cFunctionality(uint32_t funcs) { BoardI2cSetFunctionality(funcs); }

uint32_t Board::defaultI2cFunctionality() { return BoardI2cDefaultFunctionality(); }

void Board::releaseKey(uint32_t code)
{
    hw_.pushKey(code, false);
    KernelRaiseIrq(kKeyIrq);
}

}  // namespace simhw
