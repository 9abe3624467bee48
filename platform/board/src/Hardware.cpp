/*
 * Models the board's electrical state, so that drivers see pins, registers and an I2C device while
 * tests look at the results. Pin changes made by drivers go through gpioCtrl and gpioOut, which
 * refresh the LED latches; the USB, DAC and back-light queries are worked out from pin levels when
 * asked. Register accesses are offered to the DSP first, then to the pin-mux block and the key
 * FIFO. I2C transfers work on the touch controller's register array, with injected faults applied
 * on the way. The frame buffer is shared memory that writePng turns into an image without a
 * compression library.
 */
#include "simboard/Hardware.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace simhw {

// If the memory file cannot be created, sized or mapped, fb_ stays null and the rest of the object
// still works; reset() and writePng() check for it.
Hardware::Hardware()
{
    fbFd_ = memfd_create("simboard-fb", MFD_CLOEXEC);
    if (fbFd_ >= 0 && ftruncate(fbFd_, (off_t)fbBytes()) == 0) {
        void *p = mmap(nullptr, fbBytes(), PROT_READ | PROT_WRITE, MAP_SHARED, fbFd_, 0);
        if (p != MAP_FAILED)
            fb_ = static_cast<uint16_t *>(p);
    }
    reset();
}

Hardware::~Hardware()
{
    if (fb_)
        munmap(fb_, fbBytes());
    if (fbFd_ >= 0)
        close(fbFd_);
}

// The frame buffer is cleared in place and neither unmapped nor reopened, so pointers and
// descriptors already handed out stay usable.
void Hardware::reset()
{
    for (auto &g : gpio_)
        g = Gpio();
    memset(pinMux_, 0, sizeof pinMux_);
    memset(led_, 0, sizeof led_);
    memset(ledLatches_, 0, sizeof ledLatches_);
    touch_ = TouchController();
    dsp_ = simdsp::Dsp();
    keys_.clear();
    if (fb_)
        memset(fb_, 0, fbBytes());
}

int Hardware::gpioCtrl(unsigned pin, int mode, int direction)
{
    if (pin >= pins::kCount)
        return -1;
    gpio_[pin].mode = mode;
    gpio_[pin].direction = direction ? 1 : 0;
    // A mode or direction change can alter a pin's level just as a write can, so the latches are
    // refreshed here too.
    latchLeds();
    return 0;
}

int Hardware::gpioOut(unsigned pin, int level)
{
    if (pin >= pins::kCount)
        return -1;
    gpio_[pin].out = level ? 1 : 0;
    gpio_[pin].writes++;
    latchLeds();
    return 0;
}

// A pin shows its own output only in GPIO mode with output direction; otherwise the outside level
// counts. A pin number out of range gives -1.
int Hardware::level(unsigned pin) const
{
    if (pin >= pins::kCount)
        return -1;
    const Gpio &g = gpio_[pin];
    return g.mode == 1 && g.direction == 0 ? g.out : g.in;
}

int Hardware::gpioIn(unsigned pin) const { return level(pin); }

void Hardware::driveInput(unsigned pin, int level)
{
    if (pin < pins::kCount)
        gpio_[pin].in = level ? 1 : 0;
}

void Hardware::latchLeds()
{
    for (int row = 0; row < 4; row++) {
        if (level(pins::kLedEnable0 + row) != 1)
            continue;
        uint8_t v = 0;
        for (int b = 0; b < 8; b++)
            if (level(pins::kLedData0 + b) == 0)
                v |= (uint8_t)(1 << b);
        led_[row] = v;
        ledLatches_[row]++;
    }
}

// Power is on at level 0. The direction test is needed because a pin after reset is an input that
// also reads 0.
bool Hardware::usbPower() const { return level(pins::kUsbPower) == 0 && gpio_[pins::kUsbPower].direction == 0; }

// GPIO 1 is the lowest bit: pins 1 and 3 high with pin 2 low give 5.
int Hardware::dacCode() const
{
    return level(pins::kDacBit0) | level(pins::kDacBit1) << 1 | level(pins::kDacBit2) << 2;
}

bool Hardware::backlightOn() const { return level(pins::kBacklightEnable) == 1; }

// Drops the top three address bits, so 0x88611600 and 0xA8611600 reach the same register.
static unsigned long Physical(unsigned long addr) { return addr & 0x1fffffffUL; }

int Hardware::pinMuxIndex(unsigned long addr) const
{
    // The subtraction is unsigned: an address below the base wraps to a huge offset and fails the
    // same range check as one above the block. Offset 0x10 gives index 4.
    unsigned long off = Physical(addr) - Physical(kPinMuxBase);
    return off < sizeof pinMux_ ? (int)(off / 4) : -1;
}

bool Hardware::regRead(unsigned long addr, uint32_t &value)
{
    if (dsp_.regRead(addr, value))
        return true;
    int mux = pinMuxIndex(addr);
    if (mux >= 0) {
        value = pinMux_[mux];
        return true;
    }
    if (Physical(addr) == Physical(kKeyFifoReg)) {
        // Reading consumes the entry. An empty FIFO reads 0, whose clear bit 31 tells the driver
        // to stop.
        value = keys_.empty() ? 0 : keys_.front();
        if (!keys_.empty())
            keys_.pop_front();
        return true;
    }
    return false;
}

bool Hardware::regWrite(unsigned long addr, uint32_t value)
{
    if (dsp_.regWrite(addr, value))
        return true;
    int mux = pinMuxIndex(addr);
    if (mux >= 0) {
        pinMux_[mux] = value;
        return true;
    }
    return Physical(addr) == Physical(kKeyFifoReg);  // writes are ignored
}

uint32_t Hardware::pinMux(unsigned long addr) const
{
    int mux = pinMuxIndex(addr);
    return mux >= 0 ? pinMux_[mux] : 0;
}

void Hardware::setPinMux(unsigned long addr, uint32_t value)
{
    int mux = pinMuxIndex(addr);
    if (mux >= 0)
        pinMux_[mux] = value;
}

bool Hardware::touchPresent() const
{
    // Held in reset while its reset line is driven low.
    return !touch_.absent && level(pins::kTouchReset) != 0;
}

void Hardware::touchAt(int x, int y)
{
    // Register 2 holds the touch count, and each coordinate is split into a high nibble and a low
    // byte. x = 300 is stored as 0x01, 0x2C; bits above the twelfth are lost.
    touch_.regs[2] = 1;
    touch_.regs[3] = (uint8_t)((x >> 8) & 0x0f);
    touch_.regs[4] = (uint8_t)(x & 0xff);
    touch_.regs[5] = (uint8_t)((y >> 8) & 0x0f);
    touch_.regs[6] = (uint8_t)(y & 0xff);
}

void Hardware::touchLift() { touch_.regs[2] = 0; }

// The register pointer lives on between messages and calls. Writing the single byte 2 and then
// reading 5 bytes returns registers 2 to 6 and leaves the pointer at 7. A failure ends the
// transfer with an error, but the effects of earlier messages stay.
int Hardware::i2cTransfer(Msg *msgs, int num)
{
    for (int i = 0; i < num; i++) {
        Msg &m = msgs[i];
        if (m.addr != kTouchAddr || !touchPresent())
            return -ENXIO;
        TouchController &t = touch_;
        if (m.read) {
            t.reads++;
            // Skipped reads are used up before the failing ones: failSkipReads 2 with failReads 1
            // lets two reads pass and fails the third. failAllReads ignores the skip count.
            if (!t.failAllReads && t.failReads > 0 && t.failSkipReads > 0) {
                t.failSkipReads--;
            } else if (t.failAllReads || t.failReads > 0) {
                if (t.failReads > 0)
                    t.failReads--;
                return -EIO;
            }
            for (uint16_t k = 0; k < m.len; k++)
                m.buf[k] = t.regs[(t.pointer + k) % sizeof t.regs];
            t.pointer = (uint8_t)((t.pointer + m.len) % sizeof t.regs);
        } else {
            // An empty write only shows that the device answers. It must leave before buf[0] is
            // used below, and it touches neither the counters nor the faults.
            if (m.len == 0)
                continue;  // address probe
            t.writes++;
            if (t.failWrites > 0 && t.failSkipWrites > 0) {
                t.failSkipWrites--;
            } else if (t.failWrites > 0) {
                t.failWrites--;
                return -EIO;
            }
            t.pointer = (uint8_t)(m.buf[0] % sizeof t.regs);
            for (uint16_t k = 1; k < m.len; k++) {
                t.regs[t.pointer] = m.buf[k];
                t.pointer = (uint8_t)((t.pointer + 1) % sizeof t.regs);
            }
        }
    }
    return num;
}

// Only queues the entry; the caller raises the interrupt, as Board::pressKey does.
void Hardware::pushKey(uint32_t code, bool press)
{
    keys_.push_back(0x80000000u | (press ? 0x10000u : 0u) | (code & 0xffffu));
}

namespace {

uint32_t Crc32(const uint8_t *p, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        // Bitwise CRC-32, low bit first. The term in brackets is all ones when the low bit is set
        // and zero otherwise, which applies the polynomial without a branch.
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t> &v, uint32_t x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back((uint8_t)(x >> s));
}

void Chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    // The length covers the data alone, while the checksum covers the type and the data.
    Put32(out, (uint32_t)data.size());
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(body.data(), body.size()));
}

}  // namespace

bool Hardware::writePng(const std::string &path) const
{
    if (!fb_)
        return false;
    // Filter byte 0 and RGB888 per row.
    std::vector<uint8_t> raw;
    // Each row takes 1 + 480 * 3 = 1441 bytes, 391952 for the picture.
    raw.reserve((size_t)kFbHeight * (1 + kFbWidth * 3));
    for (int y = 0; y < kFbHeight; y++) {
        raw.push_back(0);
        for (int x = 0; x < kFbWidth; x++) {
            uint16_t p = fb_[y * kFbWidth + x];
            uint8_t r = (uint8_t)((p >> 11) & 0x1f), g = (uint8_t)((p >> 5) & 0x3f), b = (uint8_t)(p & 0x1f);
            // Repeating the top bits in the low ones stretches the range fully: 31 becomes 255 and
            // 16 becomes 132, where a plain shift would stop at 248.
            raw.push_back((uint8_t)(r << 3 | r >> 2));
            raw.push_back((uint8_t)(g << 2 | g >> 4));
            raw.push_back((uint8_t)(b << 3 | b >> 2));
        }
    }
    // zlib stream of stored blocks.
    std::vector<uint8_t> z = { 0x78, 0x01 };
    // Adler-32 over the uncompressed bytes, which the zlib stream carries at its end.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t off = 0; off < raw.size();) {
        // A stored block holds at most 65535 bytes because its length field has 16 bits, so the
        // picture needs six blocks. Only the last has the final flag set, and the length is
        // followed by its complement, both low byte first.
        size_t n = std::min<size_t>(65535, raw.size() - off);
        z.push_back(off + n == raw.size() ? 1 : 0);
        z.push_back((uint8_t)(n & 0xff));
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)(~n & 0xff));
        z.push_back((uint8_t)((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + (long)off, raw.begin() + (long)(off + n));
        off += n;
    }
    Put32(z, b << 16 | a);
    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<uint8_t> ihdr;
    Put32(ihdr, kFbWidth);
    Put32(ihdr, kFbHeight);
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), { 8, 2, 0, 0, 0 });
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose is called first so that the file is closed even after a short write, and an error
    // while flushing also gives false.
    return fclose(f) == 0 && ok;
}

}  // namespace simhw
