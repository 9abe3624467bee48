// The simulated hardware of the board: GPIO bank, pin-mux registers, the
// LED latches and USB power switch, back-light DAC lines, hook switch,
// touch controller on I2C, key FIFO, frame buffer and the voice DSP.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "simdsp/Dsp.h"

namespace simhw {

// Board wiring the simulation knows about.
namespace pins {
constexpr unsigned kDacBit0 = 1, kDacBit1 = 2, kDacBit2 = 3;
constexpr unsigned kTouchReset = 28, kBacklightEnable = 29, kTouchIrq = 31, kHook = 32;
constexpr unsigned kLedEnable0 = 33;  // 33..36
constexpr unsigned kLedData0 = 37;    // 37..44
constexpr unsigned kUsbPower = 47;
constexpr unsigned kCount = 64;
}  // namespace pins

constexpr unsigned long kPinMuxBase = 0xA8611600UL;  // 64 registers
constexpr unsigned long kKeyFifoReg = 0xA8610E00UL;  // bit 31 valid, bit 16 press, bits 0-15 code
constexpr unsigned kKeyIrq = 24;
constexpr uint16_t kTouchAddr = 0x38;
constexpr int kFbWidth = 480, kFbHeight = 272;

struct Gpio {
    int mode = 0;        // 1: GPIO function
    int direction = 1;   // 0 output, 1 input
    int out = 0;         // level driven when an output
    int in = 0;          // level from outside when an input
    unsigned writes = 0;
};

// I2C touch controller: one-byte registers, a register pointer set by the
// first byte of a write, reads auto-increment from it.
struct TouchController {
    uint8_t regs[16] = {};
    uint8_t pointer = 0;
    // Fault injection.
    bool absent = false;        // never acknowledges
    int failReads = 0;          // the next n reads fail
    int failWrites = 0;         // the next n writes fail
    int failSkipReads = 0;      // reads that pass before failReads applies
    int failSkipWrites = 0;     // writes that pass before failWrites applies
    bool failAllReads = false;
    unsigned reads = 0, writes = 0;
};

class Hardware {
public:
    Hardware();
    ~Hardware();
    Hardware(const Hardware &) = delete;
    Hardware &operator=(const Hardware &) = delete;
    void reset();

    // GPIO, as the platform layer drives them.
    int gpioCtrl(unsigned pin, int mode, int direction);
    int gpioOut(unsigned pin, int level);
    int gpioIn(unsigned pin) const;
    // Outside world.
    void driveInput(unsigned pin, int level);
    const Gpio &gpio(unsigned pin) const { return gpio_[pin < pins::kCount ? pin : 0]; }
    int level(unsigned pin) const;

    // Registers; false for an address the board lacks.
    bool regRead(unsigned long addr, uint32_t &value);
    bool regWrite(unsigned long addr, uint32_t value);
    uint32_t pinMux(unsigned long addr) const;
    void setPinMux(unsigned long addr, uint32_t value);

    // LED latch array: register r holds bit b set while data line b was low
    // when its enable line was high. Line n is bit n%8 of register n/8.
    uint8_t ledRegister(int row) const { return led_[row & 3]; }
    bool ledActive(int line) const { return (led_[(line / 8) & 3] >> (line % 8)) & 1; }
    unsigned ledLatches(int row) const { return ledLatches_[row & 3]; }
    bool usbPower() const;
    // DAC code on GPIO 1-3 and the back-light enable line.
    int dacCode() const;
    bool backlightOn() const;

    // Hook switch: level 1 = handset lifted.
    void setHook(bool offHook) { driveInput(pins::kHook, offHook ? 1 : 0); }

    // Touch controller.
    TouchController &touch() { return touch_; }
    const TouchController &touch() const { return touch_; }
    bool touchPresent() const;
    void touchAt(int x, int y);
    void touchLift();
    // Transfer on the bus: messages as the adapter receives them. Returns the
    // number of messages done or a negative errno.
    struct Msg {
        uint16_t addr;
        bool read;
        uint8_t *buf;
        uint16_t len;
    };
    int i2cTransfer(Msg *msgs, int num);

    // Key FIFO (read by the keypad module on its interrupt).
    void pushKey(uint32_t code, bool press);
    bool keyPending() const { return !keys_.empty(); }

    // The voice DSP on the register bus (its windows and registers answer
    // before the board's own).
    simdsp::Dsp &dsp() { return dsp_; }

    // Frame buffer: 480x272 RGB565 in shared memory.
    int fbFd() const { return fbFd_; }
    uint16_t *fb() const { return fb_; }
    size_t fbBytes() const { return (size_t)kFbWidth * kFbHeight * 2; }
    bool writePng(const std::string &path) const;

private:
    void latchLeds();
    // Index of the pin-multiplexing register at addr, -1 for none.
    int pinMuxIndex(unsigned long addr) const;

    Gpio gpio_[pins::kCount];
    uint32_t pinMux_[64] = {};
    uint8_t led_[4] = {};
    unsigned ledLatches_[4] = {};
    TouchController touch_;
    simdsp::Dsp dsp_;
    std::deque<uint32_t> keys_;
    int fbFd_ = -1;
    uint16_t *fb_ = nullptr;
};

}  // namespace simhw
