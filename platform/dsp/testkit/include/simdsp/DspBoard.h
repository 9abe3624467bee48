// The in-process board with the simulated DSP on its register bus: DSP
// addresses reach the DSP, everything else the board's hardware.
//
//   simdsp::DspBoard b;          // fresh kernel, board and DSP
//   b.dsp().faults.dropEchoOpcode = 2;
//   b.board().stepMs(5);
#pragma once

#include "simboard/Board.h"
#include "simdsp/Dsp.h"
#include "simkernel/Kernel.h"

namespace simdsp {

class DspBoard {
public:
    DspBoard();
    ~DspBoard();
    DspBoard(const DspBoard &) = delete;
    DspBoard &operator=(const DspBoard &) = delete;

    simhw::Board &board() { return board_; }
    Dsp &dsp() { return dsp_; }

private:
    simhw::Board board_;
    Dsp dsp_;
    KernelHw_t ops_;
};

}  // namespace simdsp
