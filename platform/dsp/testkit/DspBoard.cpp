/*
 * Puts a simulated DSP in front of the board's hardware for the kernel's hardware calls. Register
 * accesses are offered to the DSP first and reach the board only when the DSP does not claim the
 * address; GPIO calls go straight to the board.
 */
#include "simdsp/DspBoard.h"

namespace simdsp {

namespace {

simhw::Hardware &Hw(void *ctx) { return static_cast<DspBoard *>(ctx)->board().hw(); }

int GpioCtrl(void *ctx, unsigned pin, int mode, int direction) { return Hw(ctx).gpioCtrl(pin, mode, direction); }
int GpioOut(void *ctx, unsigned pin, int level) { return Hw(ctx).gpioOut(pin, level); }
int GpioIn(void *ctx, unsigned pin) { return Hw(ctx).gpioIn(pin); }

int RegRead(void *ctx, unsigned long addr, uint32_t *value)
{
    if (static_cast<DspBoard *>(ctx)->dsp().regRead(addr, *value))
        return 1;
    return Hw(ctx).regRead(addr, *value) ? 1 : 0;
}

int RegWrite(void *ctx, unsigned long addr, uint32_t value)
{
    if (static_cast<DspBoard *>(ctx)->dsp().regWrite(addr, value))
        return 1;
    return Hw(ctx).regWrite(addr, value) ? 1 : 0;
}

}  // namespace

DspBoard::DspBoard()
{
    ops_ = { GpioCtrl, GpioOut, GpioIn, RegRead, RegWrite, this };
    KernelSetHw(&ops_);
}

// The table's context is this object, so it is unhooked before the members go.
DspBoard::~DspBoard() { KernelSetHw(nullptr); }

}  // namespace simdsp
