/*
 * Simulates a signal processor that a host reaches through register reads and writes, with its
 * memory, boot, packet rings and host commands. No thread runs here: each register access calls
 * service(), which compares the clock with the last time seen and, if time has moved on, lets
 * step() do the pending work. Packets the host places in the transmit rings are collected by
 * drainTx() and routed by dispatch() to configuration or media handling. Replies go through send()
 * into per-ring queues, and fillRx() copies them into shared memory as descriptors come free. The
 * descriptor's empty bit is what passes a slot between the two sides.
 */
#include "simdsp/Dsp.h"

#include <algorithm>
#include <cstring>

#include "simdsp/Firmware.h"
#include "phonesys/Path.h"
#include "simkernel/Kernel.h"

namespace simdsp {

namespace {

// Descriptor word (byte 0 most significant).
constexpr uint32_t kEmpty = 0x80000000u, kWrap = 0x40000000u, kMore = 0x20000000u;
// Length takes 13 bits, 16 to 28, just below the three flags, so a descriptor can describe at most
// 8191 bytes.
constexpr uint32_t kLenShift = 16, kLenMask = 0x1FFFu, kAddrMask = 0xFFFFu;
constexpr uint32_t kControlRequest = 0x00008000u;  // byte 2 bit 7
constexpr uint32_t kHcrfPresent = 0x00004000u;     // byte 2 bit 6
constexpr uint32_t kPrcrDsp = 1u << 5;
constexpr uint32_t kResetCore = 1u << 7;
constexpr size_t kReceivedLimit = 4096;
constexpr uint32_t kOversizeLen = 6101;  // a length the host refuses

// Indexes into rings_, in the order the constructor sets them up.
enum { kHostTx, kHostRx, kNetTx, kNetRx };

// The address field counts 16-bit words from word 0x10000, so field 0x0010 is byte offset (0x10 +
// 0x10000) * 2 = 0x20020. BufferWord() is the inverse and loses the low bit of an odd offset.
uint32_t BufferOffset(uint32_t d) { return ((d & kAddrMask) + 0x10000u) * 2u; }
uint32_t BufferWord(uint32_t offset) { return (offset / 2u - 0x10000u) & kAddrMask; }
uint32_t Round4(uint32_t n) { return (n + 3u) & ~3u; }

uint64_t DefaultClock() { return KernelNowUs(); }

bool InRange(unsigned long p, unsigned long base, unsigned long size) { return p >= base && p < base + size; }

// The DSP and codec register blocks and the PDCR, whose values regs_ keeps.
bool PlainRegister(unsigned long p)
{
    return InRange(p, regs::kDspBlock, regs::kDspBlockSize) || InRange(p, regs::kCodecBlock, regs::kCodecBlockSize) ||
           p == regs::kPdcr;
}

// Size must be at least 6, as byte 5 is always written. Opcode 10, for example, gives 10 << 2 | 3
// = 0x2B there.
std::vector<uint8_t> StatusPacket(size_t size, uint8_t opcode, uint8_t channel)
{
    std::vector<uint8_t> p(size, 0);
    p[0] = 0xA0;
    p[1] = channel;
    p[5] = (uint8_t)(opcode << 2 | 3);  // command or status category
    return p;
}

}  // namespace

Dsp::Dsp()
    : clock_(DefaultClock), syncPeriodUs_(firmware::kSyncPeriodUs), mem_(map::kInternalSize, 0)
{
    auto setRing = [this](int i, uint32_t ring, uint32_t area, uint32_t size, uint32_t slots, bool net) {
        Ring &r = rings_[i];
        r.ring = ring;
        r.area = area;
        r.areaSize = size;
        r.slots = slots;
        r.network = net;
    };
    setRing(kHostTx, map::kHostTxRing, map::kHostTxArea, map::kHostAreaSize, map::kHostSlots, false);
    setRing(kHostRx, map::kHostRxRing, map::kHostRxArea, map::kHostAreaSize, map::kHostSlots, false);
    setRing(kNetTx, map::kNetTxRing, map::kNetTxArea, map::kNetAreaSize, map::kNetSlots, true);
    setRing(kNetRx, map::kNetRxRing, map::kNetRxArea, map::kNetAreaSize, map::kNetSlots, true);
    lastUs_ = clock_();
    // Audio files live in the stand-in folder of a PHONE_ROOT only.
    if (SysRoot()[0] && SysMakeDirs("/.standin/audio"))
        media_.setAudioDir(SysPath("/.standin/audio"));
}

// An empty clock restores the default. Time is rebased at once, so the difference between the two
// clocks is not taken as elapsed time.
void Dsp::setClock(Clock clock)
{
    clock_ = clock ? clock : DefaultClock;
    lastUs_ = clock_();
}

std::vector<uint8_t> Dsp::bytes(uint32_t offset, size_t n) const
{
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; i++)
        out[i] = byte(offset + (uint32_t)i);
    return out;
}

// Offsets wrap at the end of internal memory, so a write cannot leave mem_.
void Dsp::poke(uint32_t offset, const std::vector<uint8_t> &data)
{
    for (size_t i = 0; i < data.size(); i++)
        mem_[(offset + i) % map::kInternalSize] = data[i];
}

// Memory is big-endian whatever the machine running this, and pokeWord() writes in the same order.
uint32_t Dsp::word(uint32_t offset) const
{
    return (uint32_t)byte(offset) << 24 | (uint32_t)byte(offset + 1) << 16 | (uint32_t)byte(offset + 2) << 8 |
           byte(offset + 3);
}

void Dsp::pokeWord(uint32_t offset, uint32_t v)
{
    poke(offset, { (uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v });
}

// External memory is sparse: ext_ holds 32-bit words keyed by aligned offset, and words never
// written read as 0. Offset 5 finds key 4 and shifts by 8 * (3 - 1) = 16, the second most
// significant byte.
std::vector<uint8_t> Dsp::extBytes(uint32_t offset, size_t n) const
{
    std::vector<uint8_t> out(n, 0);
    for (size_t i = 0; i < n; i++) {
        uint32_t a = offset + (uint32_t)i;
        auto it = ext_.find(a & ~3u);
        if (it != ext_.end())
            out[i] = (uint8_t)(it->second >> (8 * (3 - (a & 3u))));
    }
    return out;
}

uint32_t Dsp::reg(unsigned long addr) const
{
    auto it = regs_.find(Phys(addr));
    return it == regs_.end() ? 0 : it->second;
}

// Returns false for an address not simulated here. Time is advanced first, so the host sees the
// effects of everything due by now.
bool Dsp::regRead(unsigned long addr, uint32_t &value)
{
    unsigned long p = Phys(addr);
    service();
    if (InRange(p, regs::kHpiWindow, map::kInternalSize)) {
        value = word((uint32_t)(p - regs::kHpiWindow) & ~3u);
        return true;
    }
    if (InRange(p, regs::kEmifWindow, regs::kEmifSize)) {
        auto it = ext_.find((uint32_t)(p - regs::kEmifWindow) & ~3u);
        value = it == ext_.end() ? 0 : it->second;
        return true;
    }
    // Bit 0 is the lock flag and is worked out from time, not from what was written: it reads 0
    // until 1000 us after the last write to this register.
    if (p == regs::kPll) {
        uint32_t v = reg(p) & ~1u;
        value = v | (lastUs_ >= pllLockAtUs_ ? 1u : 0u);
        return true;
    }
    if (PlainRegister(p)) {
        value = reg(p);
        return true;
    }
    return false;
}

// Work already due is done before the write takes effect. A true result means the write was fully
// handled here.
bool Dsp::regWrite(unsigned long addr, uint32_t value)
{
    unsigned long p = Phys(addr);
    service();
    if (InRange(p, regs::kHpiWindow, map::kInternalSize)) {
        pokeWord((uint32_t)(p - regs::kHpiWindow) & ~3u, value);
        return true;
    }
    if (InRange(p, regs::kEmifWindow, regs::kEmifSize)) {
        ext_[(uint32_t)(p - regs::kEmifWindow) & ~3u] = value;
        return true;
    }
    if (p == regs::kPrcr) {
        // The SoC's register: kept here too, the DSP follows its reset bit.
        regs_[p] = value;
        // Boot needs both reset bits, and only this write starts it, so kResetCore must already be
        // set in kDspReset. Repeating the write while the core boots or runs changes nothing, and
        // a crashed core must go through Reset first.
        bool run = (value & kPrcrDsp) != 0;
        if (!run)
            state_ = DspState::Reset;
        else if ((reg(regs::kDspReset) & kResetCore) &&
                 (state_ == DspState::Reset || state_ == DspState::BootFailed)) {
            state_ = DspState::Booting;
            bootAtUs_ = lastUs_ + firmware::kBootTimeUs;
        }
        // False although the value was stored, because the register is not the DSP's own.
        return false;
    }
    if (!PlainRegister(p))
        return false;
    regs_[p] = value;
    if (p == regs::kDspReset && !(value & kResetCore))
        state_ = DspState::Reset;
    if (p == regs::kDspInterrupt && (value & 1u))
        interrupts_++;
    if (p == regs::kPll)
        pllLockAtUs_ = lastUs_ + 1000;
    return true;
}

// Runs at most one step per clock reading. lastUs_ is updated before step(), so code called from
// there can use it as the current time.
void Dsp::service()
{
    uint64_t now = clock_();
    if (now < lastUs_)
        lastUs_ = now;  // the clock was reset with the kernel
    if (now <= lastUs_)
        return;
    lastUs_ = now;
    step(now);
}

void Dsp::step(uint64_t now)
{
    // A boot that completes here carries on into the running work of the same step.
    if (state_ == DspState::Booting && now >= bootAtUs_)
        startFirmware();
    // Must come before the Running test: a halted core still has to see the command that resumes
    // it.
    if (state_ == DspState::Running || state_ == DspState::Halted)
        hostControl(now);
    if (state_ != DspState::Running)
        return;
    // A requested new ring layout has to be in place before the descriptors are read.
    controlRegister();
    drainTx(rings_[kHostTx]);
    drainTx(rings_[kNetTx]);
    if (!faults.noMedia)
        media_.run(now);
    for (const Packet &p : media_.takeOutput())
        send(p);
    // Zero means the sync packets are off. With a due time of 1000, a period of 100 and now at
    // 1250, missed is 250 / 100 + 1 = 3 and the next is due at 1300, so the original phase is
    // kept. A long gap yields at most three packets, and syncSent_ counts only those generated.
    if (nextSyncUs_ && now >= nextSyncUs_) {
        uint64_t missed = (now - nextSyncUs_) / syncPeriodUs_ + 1;
        for (uint64_t i = 0; i < std::min<uint64_t>(missed, 3); i++) {
            auto p = StatusPacket(firmware::kSyncSize, 10, 0);
            uint32_t n = ++syncSent_;
            p[8] = (uint8_t)(n >> 24);
            p[9] = (uint8_t)(n >> 16);
            p[10] = (uint8_t)(n >> 8);
            p[11] = (uint8_t)n;
            send({ p, false });
        }
        nextSyncUs_ += missed * syncPeriodUs_;
    }
    // Before fillRx(), so a report queued now can be delivered in this step.
    reportOverrun();
    fillRx(rings_[kHostRx]);
    fillRx(rings_[kNetRx]);
}

// Reports dropped packets to the host as two 16-bit counts, host ring first, then network. While
// the queue is still full the counts stay and a later step tries again.
void Dsp::reportOverrun()
{
    Ring &r = rings_[kHostRx];
    if (!overrunPending_ || r.outbox.size() >= firmware::kOutboxLimit)
        return;
    auto p = StatusPacket(firmware::kSystemErrorSize, 0, 0);
    p[11] = 4;
    p[12] = (uint8_t)(overruns_[0] >> 8);
    p[13] = (uint8_t)overruns_[0];
    p[14] = (uint8_t)(overruns_[1] >> 8);
    p[15] = (uint8_t)overruns_[1];
    r.outbox.push_back(p);
    overruns_[0] = overruns_[1] = 0;
    overrunPending_ = false;
}

// Also loads channels_ from the image header, the bound that deviceConfiguration() checks against.
// A count of zero makes the image invalid.
bool Dsp::firmwareValid()
{
    auto e = bytes(firmware::kEntryOffset, firmware::kEntrySize);
    if (std::memcmp(e.data(), firmware::kEntryMagic, 4) != 0)
        return false;
    channels_ = (uint16_t)(e[4] << 8 | e[5]);
    return channels_ != 0;
}

void Dsp::startFirmware()
{
    if (!firmwareValid()) {
        state_ = DspState::BootFailed;
        return;
    }
    state_ = DspState::Running;
    // Sync packets stay off until a configuration with opcode 6 is accepted.
    nextSyncUs_ = 0;
    media_.reset();
    layoutRings(0, 0);
    // Written last, once the rings are laid out, with the code in the upper half of the word.
    pokeWord(map::kBootStatus, (uint32_t)firmware::kBootStarted << 16);
}

void Dsp::layoutTx(Ring &r, uint32_t slotSize)
{
    // Size 0 shares the area evenly among all slots; otherwise the size is rounded up to 4, so 30
    // gives a stride of 32. If the area holds fewer such buffers than there are slots, only those
    // that fit are used and the remaining descriptors are zeroed.
    uint32_t stride = slotSize ? Round4(slotSize) : (r.areaSize / r.slots) & ~3u;
    r.inUse = std::max<uint32_t>(1, std::min(r.slots, r.areaSize / stride));
    for (uint32_t i = 0; i < r.slots; i++) {
        uint32_t d = 0;
        if (i < r.inUse)
            d = kEmpty | BufferWord(r.area + i * stride) | (i == r.inUse - 1 ? kWrap : 0);
        setDesc(r, i, d);
    }
    r.index = 0;
    r.partial.clear();
}

// No addresses are set, since fillRx() chooses one per packet. Packets still queued are discarded.
void Dsp::layoutRx(Ring &r)
{
    r.inUse = r.slots;
    for (uint32_t i = 0; i < r.slots; i++)
        setDesc(r, i, kEmpty | (i == r.slots - 1 ? kWrap : 0));
    r.index = 0;
    r.cursor = r.area;
    r.outbox.clear();
}

// Restarts all four rings, dropping half-collected and undelivered packets. Zero for a size
// selects the even split.
void Dsp::layoutRings(uint8_t netSlot, uint8_t hostSlot)
{
    layoutTx(rings_[kHostTx], hostSlot);
    layoutRx(rings_[kHostRx]);
    layoutTx(rings_[kNetTx], netSlot);
    layoutRx(rings_[kNetRx]);
}

// Byte 0 holds the network slot size and byte 1 the host one: 0x40208000 asks for 64 and 32 bytes.
// Clearing the request bit comes last and tells the host that the new layout is ready. Sync
// packets stop until configured again.
void Dsp::controlRegister()
{
    uint32_t v = word(map::kControlRegister);
    if (!(v & kControlRequest) || faults.ignoreControlRegister)
        return;
    layoutRings((uint8_t)(v >> 24), (uint8_t)(v >> 16));
    nextSyncUs_ = 0;
    pokeWord(map::kControlRegister, v & ~kControlRequest);
}

// Visits each slot in use at most once per call. Pieces flagged kMore gather in r.partial, which
// survives between calls, so a packet may be completed in a later step.
void Dsp::drainTx(Ring &r)
{
    for (uint32_t n = 0; n < r.inUse; n++) {
        if (r.index >= r.inUse)
            r.index = 0;
        uint32_t d = desc(r, r.index);
        if (d & kEmpty)
            return;
        uint32_t len = (d >> kLenShift) & kLenMask, off = BufferOffset(d);
        // The whole piece must lie inside this ring's own area; otherwise nothing is copied and
        // the pieces collected so far are dropped.
        bool ok = off >= r.area && off + len <= r.area + r.areaSize;
        if (ok)
            for (uint32_t i = 0; i < len; i++)
                r.partial.push_back(byte(off + i));
        // Hands the slot back with its address and wrap flag kept, and length and kMore cleared.
        setDesc(r, r.index, (d & (kWrap | kAddrMask)) | kEmpty);
        r.index = (d & kWrap) ? 0 : r.index + 1;
        if (!ok) {
            r.partial.clear();
            systemError(0);
        } else if (!(d & kMore)) {
            std::vector<uint8_t> pkt;
            pkt.swap(r.partial);
            dispatch(std::move(pkt), r.network);
        }
    }
}

// Checks the new buffer against every one the host still holds. Ranges are half-open and rounded
// to 4, so a buffer starting exactly where another ends does not collide.
bool Dsp::rxSpaceFree(const Ring &r, uint32_t off, uint32_t len) const
{
    for (uint32_t i = 0; i < r.slots; i++) {
        uint32_t d = desc(r, i);
        if (d & kEmpty)
            continue;
        uint32_t o = BufferOffset(d), l = Round4((d >> kLenShift) & kLenMask);
        if (off < o + l && o < off + Round4(len))
            return false;
    }
    return true;
}

// Delivers in queue order and stops at the first packet that lacks a free descriptor or free
// space; it stays queued for the next step.
void Dsp::fillRx(Ring &r)
{
    while (!r.outbox.empty()) {
        const auto &pkt = r.outbox.front();
        uint32_t len = (uint32_t)pkt.size();
        uint32_t d = desc(r, r.index);
        if (!(d & kEmpty))
            return;  // the host has not taken the slot yet
        // Packets are never split across the end of the area. With 1024 bytes and the cursor at
        // 1000, a 30-byte packet needs 32, would end at 1032 and so starts again at the beginning.
        uint32_t off = r.cursor;
        if (off + Round4(len) > r.area + r.areaSize)
            off = r.area;
        if (!rxSpaceFree(r, off, len))
            return;
        // Payload first, descriptor afterwards, because the cleared empty bit in the descriptor
        // tells the host the data is there.
        poke(off, pkt);
        uint32_t word = (d & kWrap) | (len << kLenShift) | BufferWord(off);
        // A reference, so the reset below disarms the fault after one packet. The cursor still
        // advances by the true length.
        RxFault &fault = r.network ? faults.netRx : faults.hostRx;
        switch (fault) {
        case RxFault::BadHeader: mem_[off] = 0; break;
        case RxFault::Oversize: word = (d & kWrap) | (kOversizeLen << kLenShift) | BufferWord(off); break;
        case RxFault::OutsideArea: word = (d & kWrap) | (len << kLenShift) | BufferWord(r.area + r.areaSize); break;
        case RxFault::None: break;
        }
        fault = RxFault::None;
        setDesc(r, r.index, word);
        r.index = (d & kWrap) ? 0 : r.index + 1;
        r.cursor = off + Round4(len);
        r.outbox.pop_front();
    }
}

// Only queues; fillRx() delivers. Also refused are packets larger than the ring's area, which
// would run past its end, and those over 8191 bytes, which do not fit the length field. Drops are
// counted per ring, stopping at 65535.
void Dsp::send(const Packet &p)
{
    Ring &r = rings_[p.network ? kNetRx : kHostRx];
    if (r.outbox.size() >= firmware::kOutboxLimit || p.bytes.size() > r.areaSize ||
        p.bytes.size() > kLenMask) {
        uint16_t &n = overruns_[p.network ? 1 : 0];
        if (n < 0xFFFF)
            n++;
        overrunPending_ = true;
        return;
    }
    r.outbox.push_back(p.bytes);
}

// Goes through send(), so an error report can itself be dropped and counted when the queue is
// full.
void Dsp::systemError(uint8_t code, uint8_t channel)
{
    auto p = StatusPacket(firmware::kSystemErrorSize, 0, channel);
    p[11] = code;
    send({ p, false });
}

// Keeps a log of received packets, dropping the oldest beyond the limit, and logs malformed ones
// too.
void Dsp::dispatch(std::vector<uint8_t> pkt, bool network)
{
    if (received_.size() >= kReceivedLimit)
        received_.erase(received_.begin());
    received_.push_back({ pkt, network });
    // The top three bits of byte 0 must be 101, which admits 0xA0 to 0xBF. The length test also
    // covers the read of byte 3 below.
    if (pkt.size() < 4 || (pkt[0] & 0xE0u) != 0xA0u) {
        systemError(0);
        return;
    }
    bool proprietary = (pkt[3] & 0x3Fu) == 0;
    if (!network && proprietary && pkt.size() >= 6 && (pkt[5] & 3u) == 0)
        deviceConfiguration(pkt);
    else
        command(pkt, network);
}

void Dsp::command(const std::vector<uint8_t> &pkt, bool network)
{
    Command c;
    // An empty string means the packet was decoded; otherwise it is the reason, kept for
    // inspection while the host receives only error code 0.
    std::string why = DecodeCommand(pkt, network, c);
    if (!why.empty()) {
        refused_++;
        lastRefusal_ = why;
        systemError(0);
        return;
    }
    // A packet that decodes without a command name is media data: from the network its payload
    // after the 4-byte header is passed on, from the host it is ignored.
    if (c.name.empty()) {
        if (network && pkt.size() > 4)
            media_.network(c.channel, c.protocol, std::vector<uint8_t>(pkt.begin() + 4, pkt.end()), lastUs_);
        return;
    }
    media_.command(c);
    // Only the latest command of each name is kept per channel. The copy has to precede the move
    // below.
    commands_[c.channel][c.name] = c;
    lastCommand_ = std::move(c);
}

const std::map<std::string, Command> &Dsp::commands(int channel) const
{
    static const std::map<std::string, Command> none;
    auto it = commands_.find(channel);
    return it == commands_.end() ? none : it->second;
}

// Null if the channel never received that command. A later one with the same name overwrites the
// entry the pointer refers to.
const Command *Dsp::command(int channel, const std::string &name) const
{
    const auto &all = commands(channel);
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

// An accepted configuration is acknowledged by sending the same packet back, a bad one by a system
// error. Each opcode has an exact total length.
void Dsp::deviceConfiguration(const std::vector<uint8_t> &pkt)
{
    int opcode = pkt[5] >> 2;
    if (faults.dropEchoOpcode == opcode)
        return;
    if (faults.rejectOpcode == opcode) {
        systemError((uint8_t)faults.rejectCode);
        return;
    }
    size_t expected = 0;
    switch (opcode) {
    case 0: expected = 908; break;
    case 1: expected = 332; break;
    case 2: expected = 24; break;
    case 4: expected = 14; break;
    case 8: expected = 1040; break;
    case 6: {
        if (pkt.size() < 24) {
            systemError(5);
            return;
        }
        // A 9-bit entry count: bytes 18 and 19 holding 1 and 4 give 260. Each entry adds 4 bytes,
        // so two entries make 24 + 8 = 32 bytes, or 554 when the high half of byte 4 is 1. The
        // count may not exceed the channels the firmware announced.
        uint32_t n = (uint32_t)(pkt[18] & 1u) << 8 | pkt[19];
        expected = ((pkt[4] >> 4) == 1 ? 546 : 24) + 4 * n;
        if (n == 0 || n > channels_ || pkt.size() != expected) {
            systemError(5);
            return;
        }
        // Accepting this configuration starts the sync packets, the first one a full period from
        // now.
        nextSyncUs_ = lastUs_ + syncPeriodUs_;
        break;
    }
    default:
        systemError(0);
        return;
    }
    if (pkt.size() != expected) {
        systemError(0);
        return;
    }
    config_[opcode] = pkt;
    if (opcode == 0)
        media_.setCallProgress(pkt);
    // A copy, so the altered-echo fault changes what the host sees but not the stored
    // configuration.
    auto echo = pkt;
    if (faults.alterEchoOpcode == opcode)
        echo.back() ^= 0xFF;
    send({ echo, false });
}

// Handles one command word from the host while running or halted. The result goes to the status
// word last, after any data, so the host can wait on it.
void Dsp::hostControl(uint64_t now)
{
    uint32_t cmd = word(map::kHcrfCommand);
    if (!(cmd & kHcrfPresent))
        return;
    int code = (int)(cmd & 0xFu);
    // Cleared before the command is carried out, so it is not run twice, even when it ends in a
    // crash or is unknown and gets no response.
    pokeWord(map::kHcrfCommand, 0);
    int resp = 0;
    switch (code) {
    case 1:
        // Halting works only if the interrupt entry in memory still holds the firmware's expected
        // 8 bytes; otherwise the core crashes without a response.
        if (bytes(map::kInterruptEntry, 8) !=
            std::vector<uint8_t>(firmware::kInterruptEntry, firmware::kInterruptEntry + 8)) {
            state_ = DspState::Crashed;
            return;
        }
        state_ = DspState::Halted;
        resp = 1;
        break;
    case 2:
        state_ = DspState::Running;
        resp = 2;
        break;
    case 3:
        // Reboots from the image in memory, so the header is checked again. The response is
        // written now, before the boot time has passed.
        if (firmwareValid()) {
            state_ = DspState::Booting;
            bootAtUs_ = now + firmware::kBootTimeUs;
            resp = 3;
        } else {
            resp = firmware::kReloadFailed;
        }
        break;
    case 4:
        resp = firmware::kCompareEqual;
        break;
    case 5:
    case 6: {
        // Fills the data area with a counting pattern, 0 to 191 or 0 to 167, that the host can
        // compare.
        uint32_t n = code == 5 ? 192 : 168;
        std::vector<uint8_t> data(n);
        for (uint32_t i = 0; i < n; i++)
            data[i] = (uint8_t)i;
        poke(map::kHcrfData, data);
        resp = code == 5 ? 7 : 8;
        break;
    }
    case 8:
        state_ = DspState::Crashed;
        return;
    default:
        return;
    }
    // A nonzero entry replaces the normal response, while the command's effects remain.
    if (faults.hcrfResponse[code])
        resp = faults.hcrfResponse[code];
    pokeWord(map::kHcrfStatus, (uint32_t)resp & 0x7FFFu);
}

}  // namespace simdsp
