// The simulated DSP on its own, driven through its bus as a host would,
// on a clock the test steps.
#include <gtest/gtest.h>

#include <vector>

#include "phonetest/PhoneRoot.h"
#include "simdsp/Dsp.h"
#include "simdsp/Firmware.h"
#include "ToneBlocks.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fw = simdsp::firmware;
namespace map = simdsp::map;

// Every Dsp in these tests reads its time from here through Clock, so time stands still until a
// test moves it. SetUp puts it back to 1000 us so that no test inherits another's time.
uint64_t nowUs;
uint64_t Clock() { return nowUs; }

// Base on the bus of the memory the rings live in: a ring offset added to it gives the address of
// a descriptor.
constexpr unsigned long kWindow = 0xA4000000UL;
// The top three bits of a ring descriptor: the slot holds nothing to take, it is the ring's last
// slot, and its packet goes on in the next slot.
constexpr uint32_t kEmpty = 0x80000000u, kWrap = 0x40000000u, kMore = 0x20000000u;

// The low half of a descriptor gives the buffer's place in 2-byte units counted from 0x20000:
// 0x0010 gives (0x10 + 0x10000) * 2 = 0x20020.
uint32_t Offset(uint32_t d) { return ((d & 0xFFFF) + 0x10000) * 2; }
// The length is the 13 bits just under the three flags, so it reaches 8191 at most.
uint32_t Len(uint32_t d) { return (d >> 16) & 0x1FFF; }

class SimDsp : public ::testing::Test {
protected:
    void SetUp() override
    {
        nowUs = 1000;
        dsp.setClock(Clock);
    }

    // However large the step, the DSP is serviced once, after the clock has moved. Whatever must
    // happen in between needs steps of its own.
    void step(uint64_t ms)
    {
        nowUs += ms * 1000;
        dsp.service();
    }
    void write(unsigned long addr, uint32_t v) { dsp.regWrite(addr, v); }
    uint32_t read(unsigned long addr)
    {
        uint32_t v = 0;
        EXPECT_TRUE(dsp.regRead(addr, v));
        return v;
    }

    // Loads the entry record and releases the core as a download does.
    void boot(uint16_t channels = 4)
    {
        // The entry record has to be in memory before the core is released; without one the boot
        // ends in BootFailed.
        dsp.poke(fw::kEntryOffset, fw::EntryRecord(channels));
        write(0xA5080000, 0x80);
        // regWrite answers false for this register, as it is the board's, yet the DSP takes note
        // of the value. That is why the result is not checked here.
        dsp.regWrite(0xA8611600, 0x20);
        step(fw::kBootTimeUs / 1000);
        // A fatal assertion leaves only this helper. A test that must stop as well wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(dsp.state(), simdsp::DspState::Running);
    }

    // Sets the buffer sizes of the two transmit rings: net in bits 31-24, host in bits 23-16, and
    // bit 15 as the request, which the DSP clears once it has acted. (56, 44) writes 0x382C8000.
    void controlRegister(uint8_t net, uint8_t host)
    {
        write(kWindow + map::kControlRegister, (uint32_t)net << 24 | (uint32_t)host << 16 | 0x8000);
        step(1);
        ASSERT_EQ(read(kWindow + map::kControlRegister) & 0x8000u, 0u);
    }

    // Puts one packet in the host transmit ring slot `i` (one chunk).
    void hostSend(uint32_t ring, uint32_t i, const Bytes &pkt, bool more = false)
    {
        // The slot's own descriptor says where its buffer is, so controlRegister must have laid
        // out the rings first. The chunk must fit the slot's buffer (44 bytes in the host ring
        // after controlRegister(56, 44)), or it runs into the next one.
        uint32_t d = read(kWindow + ring + 4 * i);
        dsp.poke(Offset(d), pkt);
        // Keeps the wrap flag and the buffer's place, sets the new length and leaves kEmpty clear,
        // which hands the slot to the DSP. The bytes are poked before that, so the slot is never
        // handed over without them.
        uint32_t nd = (d & (kWrap | 0xFFFF)) | (uint32_t)pkt.size() << 16 | (more ? kMore : 0);
        write(kWindow + ring + 4 * i, nd);
    }

    // Takes the packet in host receive slot i, releasing it.
    Bytes hostTake(uint32_t i)
    {
        uint32_t d = read(kWindow + map::kHostRxRing + 4 * i);
        // An empty result means that no packet was waiting, and the slot is left as it was.
        if (d & kEmpty)
            return {};
        // Copied out before the slot is released, since the DSP may put another packet in that
        // memory afterwards.
        Bytes p = dsp.bytes(Offset(d), Len(d));
        write(kWindow + map::kHostRxRing + 4 * i, d | kEmpty);
        return p;
    }

    Bytes agc()
    {
        Bytes p(24, 0);
        p[0] = 0xA0;
        // Byte 5 carries the opcode above a two-bit category: opcode 2 in category 0 gives 0x08.
        p[5] = 2 << 2;
        return p;
    }

    // The length must agree with the count: 24 bytes and 4 more for each channel, the count in
    // bytes 18-19, high byte first. Two channels make 32 bytes.
    Bytes openDevice(uint16_t n)
    {
        Bytes p(24 + 4 * n, 0);
        p[0] = 0xA0;
        p[5] = 6 << 2;
        p[18] = (uint8_t)(n >> 8);
        p[19] = (uint8_t)n;
        return p;
    }

    // Declared before dsp, so it is constructed first and removed only after the DSP is gone.
    phonetest::TempPhoneRoot root;
    simdsp::Dsp dsp;
};

TEST_F(SimDsp, WindowsStoreBusWordsBigEndian)
{
    write(kWindow + 0x100, 0x01020304);
    EXPECT_EQ(dsp.bytes(0x100, 4), (Bytes{ 1, 2, 3, 4 }));
    // The cached view reaches the same memory.
    EXPECT_EQ(read(0x84000100), 0x01020304u);
    write(0xBB800010, 0xA0B0C0D0);
    EXPECT_EQ(dsp.extBytes(0x10, 4), (Bytes{ 0xA0, 0xB0, 0xC0, 0xD0 }));
    uint32_t v;
    EXPECT_FALSE(dsp.regRead(0xA8611640, v)) << "not a DSP address";
    EXPECT_FALSE(dsp.regWrite(0xA8611600, 0)) << "reset register stays the board's";
}

TEST_F(SimDsp, CoreStartsOnlyWhenBothResetsAreReleased)
{
    struct Case {
        const char *what;
        uint32_t dspReset, prcr;
        bool entry;
        simdsp::DspState state;
        uint8_t bootStatus;
    } cases[] = {
        { "both released", 0x80, 0x20, true, simdsp::DspState::Running, 1 },
        { "core held", 0x00, 0x20, true, simdsp::DspState::Reset, 0 },
        { "peripheral held", 0x80, 0x00, true, simdsp::DspState::Reset, 0 },
        { "no firmware", 0x80, 0x20, false, simdsp::DspState::BootFailed, 0 },
    };
    for (const Case &c : cases) {
        // A fresh DSP for each case, as neither a boot nor a failed one may carry over. The clock
        // just runs on.
        simdsp::Dsp d;
        d.setClock(Clock);
        if (c.entry)
            d.poke(fw::kEntryOffset, fw::EntryRecord(2));
        d.regWrite(0xA5080000, c.dspReset);
        d.regWrite(0xA8611600, c.prcr);
        // One millisecond short of the boot time, then the last one: the boot status must stay 0
        // until the whole time has passed.
        nowUs += fw::kBootTimeUs - 1000;
        d.service();
        EXPECT_EQ(d.byte(map::kBootStatus + 1), 0) << c.what << ": not yet";
        nowUs += 1000;
        d.service();
        EXPECT_EQ(d.state(), c.state) << c.what;
        EXPECT_EQ(d.byte(map::kBootStatus + 1), c.bootStatus) << c.what;
    }
}

// The driver's set-up waits half a second after the firmware starts, its
// kernel clock moving on without the DSP serviced: with no channel open
// nothing waited on the frames, so the tick after is not late, after each
// boot. With a channel open, the same wait is a late tick, logged.
TEST_F(SimDsp, NoTickIsLateWhileNoChannelIsOpen)
{
    // Searches the whole log, so in the second round a late line from the first boot would still
    // be found.
    auto late = [this] {
        std::string lines;
        for (const std::string &l : dsp.media().log())
            if (l.find(" ms late") != std::string::npos)
                lines += l + "\n";
        return lines;
    };
    for (int boots = 1; boots <= 2; boots++) {
        SCOPED_TRACE("boot " + std::to_string(boots));
        // Puts the running core back in reset, so that boot() releases it anew.
        if (boots > 1)
            dsp.regWrite(0xA8611600, 0);
        ASSERT_NO_FATAL_FAILURE(boot());
        step(10);
        // Only the clock moves here. The next step(10) is then the first service in 510 ms.
        nowUs += 500000;
        step(10);
        EXPECT_EQ(late(), "");
        EXPECT_EQ(dsp.media().timing().maxLateUs, 0u);
    }
    dsp.media().command(tonetest::Cmd("OpenChannelConfiguration", { { "param06", 1 } }));
    step(10);
    nowUs += 500000;
    step(10);
    // Of the 510 ms since the last service, 10 ms are the ordinary frame, which leaves 500 ms
    // late.
    EXPECT_NE(late().find("tick 500 ms late"), std::string::npos) << late();
}

TEST_F(SimDsp, ControlRegisterLaysOutTransmitSlots)
{
    boot();
    controlRegister(56, 44);
    struct Case {
        // wrapAt is the index of the last slot that fits. For the host ring 1536 / 44 leaves 34
        // whole slots, so index 33, whose buffer ends at 33 * 44 + 44 = 1496.
        uint32_t ring, area, slots, stride, wrapAt;
    } cases[] = {
        { map::kHostTxRing, map::kHostTxArea, map::kHostSlots, 44, 33 },
        { map::kNetTxRing, map::kNetTxArea, map::kNetSlots, 56, 40 },  // 2304 / 56 = 41 slots fit
    };
    for (const Case &c : cases) {
        for (uint32_t i = 0; i <= c.wrapAt; i++) {
            uint32_t d = dsp.word(c.ring + 4 * i);
            EXPECT_EQ(d & kEmpty, kEmpty) << i;
            EXPECT_EQ(Offset(d), c.area + i * c.stride) << i;
            EXPECT_EQ((d & kWrap) != 0, i == c.wrapAt) << i;
            EXPECT_LE(Offset(d) + c.stride, c.area + (c.ring == map::kHostTxRing ? 1536u : 2304u));
        }
    }
}

TEST_F(SimDsp, GathersChunksAndEchoesConfiguration)
{
    boot();
    controlRegister(56, 44);
    Bytes pkt = agc();
    // Marks the last byte, so the comparison below also proves that the second chunk was joined on
    // to its end.
    pkt[23] = 0x5A;
    // Split over two slots by hand: the DSP waits for the last chunk.
    hostSend(map::kHostTxRing, 0, Bytes(pkt.begin(), pkt.begin() + 16), true);
    step(1);
    EXPECT_TRUE(dsp.received().empty());
    hostSend(map::kHostTxRing, 1, Bytes(pkt.begin() + 16, pkt.end()));
    step(1);
    ASSERT_EQ(dsp.received().size(), 1u);
    EXPECT_EQ(dsp.received()[0].bytes, pkt);
    EXPECT_EQ(hostTake(0), pkt);
}

TEST_F(SimDsp, RefusesBadPacketsWithSystemErrors)
{
    // Two channels are offered, so openDevice(2) is the most that can be accepted and
    // openDevice(3) is one too many.
    boot(2);
    controlRegister(56, 44);
    Bytes noMarker = agc();
    noMarker[0] = 0x20;
    Bytes shortAgc = agc();
    shortAgc.resize(20);
    Bytes unknown = agc();
    unknown[5] = 3 << 2;
    Bytes lengthMismatch = openDevice(2);
    // The count still says two channels, which need 32 bytes.
    lengthMismatch.resize(28);
    struct Case {
        const char *what;
        Bytes pkt;
        uint8_t code;  // 0xFF: echoed
    } cases[] = {
        { "no header marker", noMarker, 0 }, { "wrong length", shortAgc, 0 },      { "unknown opcode", unknown, 0 },
        { "no channels", openDevice(0), 5 }, { "more channels than offered", openDevice(3), 5 },
        { "length disagrees", lengthMismatch, 5 },                                 { "accepted", openDevice(2), 0xFF },
    };
    // Both indices move on with each packet, as each gets exactly one answer, be it an echo or an
    // error.
    uint32_t tx = 0, rx = 0;
    for (const Case &c : cases) {
        hostSend(map::kHostTxRing, tx++, c.pkt);
        step(1);
        Bytes answer = hostTake(rx++);
        if (c.code == 0xFF) {
            EXPECT_EQ(answer, c.pkt) << c.what;
            continue;
        }
        ASSERT_EQ(answer.size(), fw::kSystemErrorSize) << c.what;
        EXPECT_EQ(answer[5], 0x03) << c.what;
        EXPECT_EQ(answer[11], c.code) << c.what;
    }
}

TEST_F(SimDsp, SyncRunsFromOpenDeviceUntilTheRingsRestart)
{
    boot();
    controlRegister(56, 44);
    step(60000);
    EXPECT_EQ(dsp.syncSent(), 0u) << "no sync before the device is open";
    hostSend(map::kHostTxRing, 0, openDevice(2));
    step(1);
    // Takes the echo of the open request out of slot 0, so the first sync is in slot 1.
    EXPECT_FALSE(hostTake(0).empty());
    step(fw::kSyncPeriodUs / 1000);
    EXPECT_EQ(dsp.syncSent(), 1u);
    Bytes sync = hostTake(1);
    ASSERT_EQ(sync.size(), fw::kSyncSize);
    EXPECT_EQ(sync[5], (10 << 2) | 3);
    step(fw::kSyncPeriodUs / 1000);
    EXPECT_EQ(dsp.syncSent(), 2u);
    // Setting up the rings again ends the sync: three more periods add none to the two already
    // sent.
    controlRegister(56, 44);
    step(3 * fw::kSyncPeriodUs / 1000);
    EXPECT_EQ(dsp.syncSent(), 2u);
}

TEST_F(SimDsp, ReceiveBuffersNeverOverlapUntakenPackets)
{
    boot();
    controlRegister(56, 44);
    // Five 400-byte packets: three fit in the 1536-byte area; the rest wait
    // until the host takes the first ones.
    for (int i = 0; i < 5; i++) {
        // Byte 1 keeps the packet's number, by which the checks below tell whose bytes a slot
        // holds.
        Bytes p(400, (uint8_t)i);
        p[0] = 0xA0;
        dsp.send({ p, false });
    }
    step(1);
    // Ring offset 12 is slot 3, at four bytes a descriptor. Three packets fill 1200 bytes, and a
    // fourth would end at 1600.
    EXPECT_EQ(dsp.word(map::kHostRxRing + 12) & kEmpty, kEmpty);
    for (uint32_t i = 0; i < 3; i++) {
        uint32_t d = dsp.word(map::kHostRxRing + 4 * i);
        EXPECT_EQ(d & kEmpty, 0u);
        EXPECT_GE(Offset(d), map::kHostRxArea);
        EXPECT_LE(Offset(d) + Len(d), map::kHostRxArea + map::kHostAreaSize);
    }
    // Frees the first 400 bytes. Only then is there room for packet 3, as the 336 bytes left at
    // the end are too few.
    EXPECT_EQ(hostTake(0)[1], 0);
    step(1);
    EXPECT_EQ(dsp.word(map::kHostRxRing + 12) & kEmpty, 0u);
    for (uint32_t i = 1; i < 4; i++)
        EXPECT_EQ(hostTake(i)[1], i) << "slot " << i << " kept its packet";
}

}  // namespace

namespace {

TEST_F(SimDsp, DroppedPacketsAreReportedAsOverrun)
{
    boot();
    controlRegister(56, 44);
    // All are sent with no service in between, so the DSP's outbox has to hold them and drops what
    // goes beyond its limit.
    const int sent = 100;
    for (int i = 0; i < sent; i++) {
        Bytes p(8, (uint8_t)i);
        p[0] = 0xA0;
        dsp.send({ p, false });
    }
    step(1);
    // The host drains the ring; the report follows what was kept.
    int kept = 0, dropped = -1;
    // Ends at the overrun report, or after 200 turns if none comes. The slot index goes round the
    // ring as the DSP's does.
    for (uint32_t slot = 0, n = 0; n < 200 && dropped < 0; n++, slot = (slot + 1) % map::kHostSlots) {
        Bytes p = hostTake(slot);
        // An empty slot may only mean that the DSP waits for room, so it gets one service to fill
        // it before the test fails.
        if (p.empty()) {
            step(1);
            p = hostTake(slot);
        }
        ASSERT_FALSE(p.empty());
        // Code 4 is the overrun report, with the number of dropped packets in bytes 12-13, high
        // byte first.
        if (p.size() == fw::kSystemErrorSize && p[11] == 4)
            dropped = p[12] << 8 | p[13];
        else
            kept++;
    }
    EXPECT_EQ(kept, (int)fw::kOutboxLimit);
    EXPECT_EQ(dropped, sent - (int)fw::kOutboxLimit);
}

}  // namespace

namespace {

// Builds a zeroed command with its header. Byte 5 holds the opcode above the two category bits, so
// 55 in category 3 gives 0xDF, and an opcode above 63 would not fit. The format is the high half
// of byte 4.
Bytes Command(size_t size, uint8_t channel, int category, int opcode, int format = 0)
{
    Bytes p(size, 0);
    p[0] = 0xA0;
    p[1] = channel;
    p[4] = (uint8_t)(format << 4);
    p[5] = (uint8_t)(opcode << 2 | category);
    return p;
}

TEST_F(SimDsp, ReadsCommandsPerChannelAndRefusesMalformedOnes)
{
    boot();
    controlRegister(56, 44);
    // Mute on channel 2: its fields are kept for the channel.
    Bytes mute = Command(16, 2, 3, 55);
    mute[6] = 0x12;
    mute[7] = 1;
    // Bytes 14-15 make one field, high byte first: 0x0A14 is the 2580 expected below.
    mute[14] = 0x0A;
    mute[15] = 0x14;
    Bytes openBits = Command(42, 2, 1, 15);
    openBits[10] = 32;   // receive gain
    openBits[32] = 0x60; // param69 bits 10-9
    openBits[35] = 0x2C; // param69 bits 7-0
    Bytes reserved = Command(16, 3, 3, 55);
    reserved[7] = 0x02;  // byte 7 bits 7-1 are reserved
    Bytes shortMute = Command(15, 3, 3, 55);
    Bytes unknownOpcode = Command(6, 3, 3, 44);
    // Same length, category and opcode as the accepted openBits, so the format is the reason left
    // for refusing it.
    Bytes wrongFormat = Command(42, 3, 1, 15, 1);
    Bytes extended = Command(28, 3, 3, 15);
    extended[7] = 2;     // two tones need 34 bytes
    Bytes flagged = Command(6, 3, 3, 1);
    flagged[2] = 0x80;   // network-packet flag on a command
    struct Case {
        const char *what;
        Bytes pkt;
        bool accepted;
    } cases[] = {
        { "mute", mute, true },
        { "open channel", openBits, true },
        { "reserved bit", reserved, false },
        { "short", shortMute, false },
        { "unknown opcode", unknownOpcode, false },
        { "format the opcode has not", wrongFormat, false },
        { "length against the count", extended, false },
        { "network flag", flagged, false },
    };
    // An accepted command gets no answer, so rx moves on only with a refusal, while tx moves on
    // with each packet.
    uint32_t tx = 0, rx = 0;
    for (const Case &c : cases) {
        unsigned refused = dsp.refusedCommands();
        hostSend(map::kHostTxRing, tx++, c.pkt);
        step(1);
        if (c.accepted) {
            EXPECT_EQ(dsp.refusedCommands(), refused) << c.what << ": " << dsp.lastRefusal();
            EXPECT_TRUE(hostTake(rx).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(dsp.refusedCommands(), refused + 1) << c.what;
        Bytes answer = hostTake(rx++);
        ASSERT_EQ(answer.size(), fw::kSystemErrorSize) << c.what;
        EXPECT_EQ(answer[5], 0x03) << c.what;
        EXPECT_EQ(answer[11], 0) << c.what;
    }
    const simdsp::Command *m = dsp.command(2, "MuteCngCommand");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->field("param00"), 0x12u);
    EXPECT_EQ(m->field("param01"), 1u);
    EXPECT_EQ(m->field("param05"), 2580u);
    const simdsp::Command *o = dsp.command(2, "OpenChannelConfiguration");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->field("param19"), 32u);
    // 0x60 in byte 32 lands in bits 10-9 as 0x600, and byte 35 adds 0x2C.
    EXPECT_EQ(o->field("param69"), 0x62Cu);
    // Nothing refused was kept.
    EXPECT_TRUE(dsp.commands(3).empty());
}

TEST_F(SimDsp, ReadsPlaybackOnTheNetworkRing)
{
    boot();
    controlRegister(56, 44);
    Bytes end(16, 0);
    end[0] = 0xA0;
    end[1] = 1;
    // On this ring byte 3 tells the packets apart: 11 is read as PlaybackEnd and 12 as
    // PlaybackPlayVoice.
    end[3] = 11;
    end[4] = 3;
    // A 4-byte header and 16 bytes of sound; only the latter are expected in the command's data.
    Bytes voice(20, 0x55);
    voice[0] = 0xA0;
    voice[1] = 1;
    voice[2] = 0;
    voice[3] = 12;
    Bytes badEnd = end;
    badEnd[7] = 1;
    // All three wait in the ring for the one service below, which must read past the good ones and
    // still refuse the last.
    hostSend(map::kNetTxRing, 0, end);
    hostSend(map::kNetTxRing, 1, voice);
    hostSend(map::kNetTxRing, 2, badEnd);
    step(1);
    ASSERT_NE(dsp.command(1, "PlaybackEnd"), nullptr);
    const simdsp::Command *v = dsp.command(1, "PlaybackPlayVoice");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, Bytes(16, 0x55));
    EXPECT_EQ(dsp.refusedCommands(), 1u);
}

}  // namespace
