// The simulated voice DSP as the host processor sees it: its host-port
// window, external-memory window and board registers. It boots from the
// firmware the host downloads, keeps the shared descriptor rings, echoes
// device configuration packets, reports system errors and sends a sync
// status every few seconds.
//
// It runs on the board's virtual clock: each register access first lets
// the DSP catch up with the time that passed since the last one, so the
// host sees the DSP's work only after time moved (a 1 ms wait does).
//
//   simdsp::Dsp dsp;                      // held in reset
//   uint32_t v;
//   dsp.regRead(0xA4027F28, v);           // boot status word
//
// Addresses are board addresses (cached or uncached views).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "simdsp/Commands.h"
#include "simdsp/Media.h"
#include "simdsp/Packet.h"

namespace simdsp {

// DSP memory map and timing, as the firmware fixes them.
namespace map {
constexpr uint32_t kInternalSize = 0x40000;  // host-port window
constexpr uint32_t kHostTxArea = 0x25E90, kHostRxArea = 0x26490, kHostAreaSize = 1536;
constexpr uint32_t kHostTxRing = 0x26A90, kHostRxRing = 0x26B18, kHostSlots = 34;
constexpr uint32_t kNetTxArea = 0x26BA0, kNetRxArea = 0x274A0, kNetAreaSize = 2304;
constexpr uint32_t kNetTxRing = 0x27DA0, kNetRxRing = 0x27E60, kNetSlots = 48;
constexpr uint32_t kControlRegister = 0x27F20;
constexpr uint32_t kBootStatus = 0x27F28;
constexpr uint32_t kHcrfCommand = 0x709C, kHcrfStatus = 0x70A0, kHcrfData = 0x70A4;
constexpr uint32_t kInterruptEntry = 0x3F10;
}  // namespace map

// Board addresses the DSP answers (physical; both views map here).
namespace regs {
constexpr unsigned long kHpiWindow = 0x04000000UL;
constexpr unsigned long kEmifWindow = 0x1B800000UL, kEmifSize = 0x01000000UL;
constexpr unsigned long kDspReset = 0x05080000UL;      // bit 7 core out of reset
constexpr unsigned long kDspInterrupt = 0x05080008UL;
constexpr unsigned long kPll = 0x05080104UL;           // bit 0 lock
constexpr unsigned long kDspBlock = 0x05080000UL, kDspBlockSize = 0x1000UL;
constexpr unsigned long kCodecBlock = 0x05000000UL, kCodecBlockSize = 0x1000UL;
constexpr unsigned long kPdcr = 0x08610A00UL;
constexpr unsigned long kPrcr = 0x08611600UL;          // watched, owned by the SoC
}  // namespace regs


enum class DspState { Reset, Booting, Running, Halted, Crashed, BootFailed };

// How the next packet put into a receive ring is spoilt.
enum class RxFault {
    None,
    BadHeader,    // its first byte cleared
    Oversize,     // its descriptor announces 6101 bytes
    OutsideArea,  // its descriptor points past the ring's receive area
};

// Test knobs: faults the firmware can be made to show.
struct DspFaults {
    int dropEchoOpcode = -1;     // device configuration opcode never echoed
    int alterEchoOpcode = -1;    // echoed with its last byte changed
    int rejectOpcode = -1;       // answered with a system error instead
    int rejectCode = 0;          //   ... carrying this code
    bool ignoreControlRegister = false;  // never acknowledges the register
    int hcrfResponse[16] = {};   // non-zero: answer host command n with this
    bool noMedia = false;        // channels make no sound, packets or requests
    RxFault hostRx = RxFault::None;  // next host-ring packet (then None again)
    RxFault netRx = RxFault::None;   // next network-ring packet
};

class Dsp {
public:
    Dsp();
    using Clock = uint64_t (*)();
    // Microsecond clock (default: the kernel layer's virtual clock).
    void setClock(Clock clock);

    // Board bus: true when the address belongs to the DSP. A write to the
    // SoC's peripheral reset register is watched and left to the board.
    bool regRead(unsigned long addr, uint32_t &value);
    bool regWrite(unsigned long addr, uint32_t value);

    // Lets the DSP catch up with the clock now (accesses do it too).
    void service();

    DspState state() const { return state_; }
    // Internal memory, bytes in DSP order.
    uint8_t byte(uint32_t offset) const { return mem_[offset % map::kInternalSize]; }
    std::vector<uint8_t> bytes(uint32_t offset, size_t n) const;
    void poke(uint32_t offset, const std::vector<uint8_t> &data);
    uint32_t word(uint32_t offset) const;  // big-endian
    void pokeWord(uint32_t offset, uint32_t value);
    // External memory written so far, by byte offset.
    std::vector<uint8_t> extBytes(uint32_t offset, size_t n) const;
    uint32_t reg(unsigned long addr) const;
    unsigned interrupts() const { return interrupts_; }

    // Every packet taken from the host's transmit rings, oldest first.
    const std::vector<Packet> &received() const { return received_; }
    // Device configuration packets applied, by opcode (last one wins).
    const std::map<int, std::vector<uint8_t>> &deviceConfig() const { return config_; }
    // Commands read from the host, per channel the last one of each kind
    // (by name); malformed ones are answered with a system error instead.
    const std::map<std::string, Command> &commands(int channel) const;
    const Command *command(int channel, const std::string &name) const;
    const Command &lastCommand() const { return lastCommand_; }
    unsigned refusedCommands() const { return refused_; }
    const std::string &lastRefusal() const { return lastRefusal_; }
    // Queues a packet for the host (host ring or network ring).
    void send(const Packet &p);
    // Sync packets sent, and the channels of the running firmware.
    unsigned syncSent() const { return syncSent_; }
    uint16_t channelCount() const { return channels_; }
    // Sync period of the running firmware.
    void setSyncPeriodUs(uint64_t us) { syncPeriodUs_ = us; }

    // The channels' media work (audio files, RTP, tones, digits).
    Media &media() { return media_; }
    const Media &media() const { return media_; }

    DspFaults faults;

private:
    struct Ring {
        uint32_t ring = 0, area = 0, areaSize = 0, slots = 0;
        bool network = false;
        uint32_t index = 0;        // next slot the DSP looks at
        uint32_t inUse = 0;        // slots before the wrap flag
        uint32_t cursor = 0;       // receive: next free buffer byte
        std::vector<uint8_t> partial;  // transmit: packet being gathered
        std::deque<std::vector<uint8_t>> outbox;  // receive: waiting packets
    };

    static unsigned long Phys(unsigned long addr) { return addr & 0x1FFFFFFFUL; }
    void step(uint64_t now);
    void startFirmware();
    void layoutRings(uint8_t netSlot, uint8_t hostSlot);
    void layoutTx(Ring &r, uint32_t slotSize);
    void layoutRx(Ring &r);
    uint32_t desc(const Ring &r, uint32_t i) const { return word(r.ring + 4 * i); }
    void setDesc(const Ring &r, uint32_t i, uint32_t v) { pokeWord(r.ring + 4 * i, v); }
    void drainTx(Ring &r);
    void fillRx(Ring &r);
    bool rxSpaceFree(const Ring &r, uint32_t off, uint32_t len) const;
    // Receive slots the host has not taken yet.
    void dispatch(std::vector<uint8_t> pkt, bool network);
    void deviceConfiguration(const std::vector<uint8_t> &pkt);
    void systemError(uint8_t code, uint8_t channel = 0);
    void hostControl(uint64_t now);
    void controlRegister();
    bool firmwareValid();

    Clock clock_;
    uint64_t lastUs_ = 0;
    DspState state_ = DspState::Reset;
    uint64_t bootAtUs_ = 0;
    uint64_t nextSyncUs_ = 0;
    uint64_t syncPeriodUs_;
    uint64_t pllLockAtUs_ = 0;
    std::vector<uint8_t> mem_;
    std::map<uint32_t, uint32_t> ext_;      // word offset -> bus word
    std::map<unsigned long, uint32_t> regs_;
    Ring rings_[4];                          // host tx, host rx, net tx, net rx
    std::vector<Packet> received_;
    std::map<int, std::vector<uint8_t>> config_;
    std::map<int, std::map<std::string, Command>> commands_;
    Command lastCommand_;
    unsigned refused_ = 0;
    std::string lastRefusal_;
    void command(const std::vector<uint8_t> &pkt, bool network);
    unsigned syncSent_ = 0;
    unsigned interrupts_ = 0;
    uint16_t channels_ = 0;
    uint16_t overruns_[2] = {};  // host, network receive: packets dropped
    bool overrunPending_ = false;
    void reportOverrun();
    Media media_;
};

}  // namespace simdsp
