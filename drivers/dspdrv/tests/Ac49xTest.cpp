// The DSP driver library against the simulated DSP on the in-process
// board, on the stepped virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dspdrv/Ac49x.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"
#include "simdsp/Dsp.h"
#include "simdsp/Firmware.h"
#include "simkernel/Kernel.h"

#include <linux/timer.h>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fw = simdsp::firmware;

// A descriptor is one 32-bit word: these three flags take bits 31 to 29, the length bits 28 to 16,
// and the buffer address the low 16 bits.
constexpr uint32_t kEmpty = 0x80000000u, kWrap = 0x40000000u, kMore = 0x20000000u;

// The address is stored as a count of 16-bit words above word 0x10000. For length 8 at byte offset
// 0x26A88, half the offset is 0x13544, less 0x10000 is 0x3544, so the descriptor is 0x00083544
// before flags. An odd offset loses its lowest bit.
uint32_t Desc(uint32_t len, uint32_t offset, uint32_t flags)
{
    return flags | (len << 16) | ((offset / 2 - 0x10000) & 0xFFFF);
}

// The mask drops the flag bits above the length. Thirteen bits hold up to 8191, so an overlong
// 6101 still fits in a descriptor and has to be caught by the driver's own limit.
uint32_t BdLen(uint32_t d) { return (d >> 16) & 0x1FFF; }

// Gives each test a new board and a freshly initialised driver. A test that exchanges packets
// normally goes through bootAndSetup first, then queues with transmit, passes time with letDspRun
// and looks at what the simulated DSP received.
class Ac49x : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
    }
    void TearDown() override { b_.reset(); }

    // A new board and DSP (only one board may exist at a time).
    void fresh()
    {
        // The old board must go first: make_unique builds the new one before the assignment would
        // destroy the old, so two would exist for a moment.
        b_.reset();
        b_ = std::make_unique<simhw::Board>();
        // The driver keeps ring positions and slot sizes in globals, which outlive a board, so it
        // is initialised again for each new one.
        Ac49xInitDriver(0);
    }

    simdsp::Dsp &dsp() { return b_->hw().dsp(); }
    // Whole milliseconds of virtual time. Because the clock is stepped, tests can ask for exact
    // differences such as 2000.
    uint64_t nowMs() const { return KernelNowUs() / 1000; }

    // Returns 1 for success and 0 for failure, the reverse of the set-up calls, where 0 means
    // success.
    int boot(const Bytes &image)
    {
        return Ac49xUserDef_Boot(0, image.data(), (u32)image.size(), 0);
    }

    // Download, then set-up as the device file does it.
    void bootAndSetup()
    {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(boot(fw::MakeImage()), 1);
        // Set-up itself sends packets and waits for their echoes, so the descriptors have to be
        // ready before it starts.
        Ac49xResetDeviceBufferDescriptors(0);
        Ac49xSetDefaultSetupDeviceAttr(setup_.get());
        ASSERT_EQ(Ac49xSetupDevice(0, setup_.get()), 0);
    }

    // The DSP takes what the host queued on its next millisecond.
    void letDspRun(uint64_t ms = 1)
    {
        // Time moves first and the DSP is serviced after it, so a caller can look at the received
        // packets as soon as this returns.
        b_->stepMs(ms);
        dsp().service();
    }

    // The network flag switches medium, protocol and packet flag together, so a test cannot send a
    // media packet on the host ring by a half-set structure.
    int transmit(Bytes &pkt, bool network = false, u32 *bdIndex = nullptr)
    {
        Ac49xTxPacketParams tx{};
        tx.TransferMedium = network ? 1 : 0;
        tx.Protocol = network ? PROTOCOL__RTP : PROTOCOL__PROPRIETARY;
        tx.NetworkPacketFlag = network ? 1 : 0;
        tx.pOutPacket = pkt.data();
        tx.PacketSize = (u32)pkt.size();
        int r = Ac49xTransmitPacket(&tx);
        // Filled on failure as well, which is how tests see at which slot a refused packet
        // stopped.
        if (bdIndex)
            *bdIndex = tx.BdIndex;
        return r;
    }

    // The buffer is as large as the whole ring area and starts as zeros, and rx is cleared, so
    // what a test finds in them afterwards was put there by the call. rx keeps a pointer into buf,
    // so buf must not be resized while rx is in use.
    int receive(Ac49xRxPacketParams &rx, Bytes &buf, bool network = false)
    {
        buf.assign(network ? AC49X_NET_AREA_SIZE : AC49X_HOST_AREA_SIZE, 0);
        rx = Ac49xRxPacketParams{};
        rx.TransferMedium = network ? 1 : 0;
        rx.pInPacket = buf.data();
        return Ac49xReceivePacket(&rx);
    }

    // At least one packet must have arrived, since back() on an empty container is undefined.
    const simdsp::Packet &lastReceivedByDsp() { return dsp().received().back(); }

    // Declared before the board, so it is built first and destroyed last.
    phonetest::TempPhoneRoot root_;
    std::unique_ptr<simhw::Board> b_;
    std::unique_ptr<Ac49xSetupDeviceAttr> setup_ = std::make_unique<Ac49xSetupDeviceAttr>();
};

// ---- board layer ----

TEST_F(Ac49x, ResetAndPowerRegistersChangeOnlyTheirBits)
{
    // Each row loads a register, runs one call and compares the whole value. Starting from 0 shows
    // which bits are set, starting from ones which are cleared; flag 0 and flag 1 results differ
    // by 0x20, which is bit 5.
    struct Case {
        const char *what;
        unsigned long reg;
        uint32_t before;
        void (*op)();
        uint32_t after;
    } cases[] = {
        { "PRCR set, flag 0", AC49X_REG_PRCR, 0, [] { Ac49xUserDef_SetPrcrRegister(0); }, 0x20151C00u },
        { "PRCR set, flag 1", AC49X_REG_PRCR, 0, [] { Ac49xUserDef_SetPrcrRegister(1); }, 0x20151C20u },
        { "PRCR flag 0 clears bit 5", AC49X_REG_PRCR, 0x20u, [] { Ac49xUserDef_SetPrcrRegister(0); }, 0x20151C00u },
        { "PDCR clear", AC49X_REG_PDCR, 0xFFFFFFFFu, [] { Ac49xUserDef_ClearPdcrRegister(); }, 0xFADDE5DFu },
        { "PCM port bits 15-8", AC49X_REG_PCM_PORT, 0xFFFF00FFu, [] { Ac49xUserDef_InitPcmSerialPort(); },
          0xFFFF55FFu },
        { "PCM port from 0", AC49X_REG_PCM_PORT, 0, [] { Ac49xUserDef_InitPcmSerialPort(); }, 0x5500u },
    };
    for (const Case &c : cases) {
        // Loading the start value in each row keeps the result from depending on what the row
        // before left in the register.
        WriteRegister(c.reg, c.before);
        c.op();
        u32 v = 0;
        ReadRegister(c.reg, &v);
        EXPECT_EQ(v, c.after) << c.what;
    }
}

TEST_F(Ac49x, ExternalMemoryCopyReversesWordsAndRoundsUp)
{
    // The two 0xEE bytes lie past the length of 6 passed below, so finding them in DSP memory
    // would mean that the copy read too far.
    const uint8_t src[8] = { 1, 2, 3, 4, 5, 6, 0xEE, 0xEE };
    Ac49xUserDef_EMIF_MEMCPY(0x100, src, 6);
    // Two words: the tail word carries the two bytes and padding, never
    // bytes beyond the source length.
    EXPECT_EQ(dsp().extBytes(0x100, 8), (Bytes{ 1, 2, 3, 4, 5, 6, 0, 0 }));
    // The source starts with 1, 2, 3, 4, so zeros at the target show that a length of 0 copies
    // none of it.
    Ac49xUserDef_EMIF_MEMCPY(0x200, src, 0);
    EXPECT_EQ(dsp().extBytes(0x200, 4), (Bytes{ 0, 0, 0, 0 }));
}

// ---- host port ----

TEST_F(Ac49x, HostPortKeepsByteStringsInOrderAndValuesBigEndian)
{
    const uint8_t host[4] = { 0x01, 0x02, 0x03, 0x04 };
    Ac49xWriteBlock(0, 0x1000, host, 4);
    EXPECT_EQ(dsp().bytes(0x1000, 4), (Bytes{ 1, 2, 3, 4 }));
    u32 v = 0;
    // Read as a number, the same four bytes must give 0x01020304. On a little-endian host the
    // value calls therefore have to swap bytes, while the block calls must leave them in order.
    Ac49xRead4Bytes(0, 0x1000, &v);
    EXPECT_EQ(v, 0x01020304u);
    u32 w = 0xA1B2C3D4u;
    Ac49xWrite4Bytes(0, 0x1010, &w);
    EXPECT_EQ(dsp().bytes(0x1010, 4), (Bytes{ 0xA1, 0xB2, 0xC3, 0xD4 }));

    // A length of 6 moves two words; a read stores only the 6 bytes asked.
    const uint8_t six[6] = { 9, 8, 7, 6, 5, 4 };
    Ac49xWriteBlock(0, 0x1020, six, 6);
    EXPECT_EQ(dsp().bytes(0x1020, 8), (Bytes{ 9, 8, 7, 6, 5, 4, 0, 0 }));
    dsp().poke(0x1030, { 1, 2, 3, 4, 5, 6, 7, 8 });
    uint8_t back[8];
    // The marker bytes after the sixth must survive. Storing the whole second word would put 7 and
    // 8 there.
    std::memset(back, 0xCC, sizeof back);
    Ac49xReadBlock(0, 0x1030, back, 6);
    EXPECT_EQ(Bytes(back, back + 8), (Bytes{ 1, 2, 3, 4, 5, 6, 0xCC, 0xCC }));
}

TEST_F(Ac49x, MemoryTestReportsTheFirstWordThatReadsBackWrong)
{
    // A result of 0 means that no word in the range read back wrong.
    EXPECT_EQ(Ac49xHpiAccessForXaramTimingTest(0, 0x2000, 0x2100), 0u);
    // Past the window's end nothing is stored.
    EXPECT_EQ(Ac49xHpiAccessForXaramTimingTest(0, 0x3FFF0, 0x40010), 0x40000u);
}

TEST_F(Ac49x, DeviceControlRegisterNeedsTheDspAcknowledgement)
{
    ASSERT_EQ(boot(fw::MakeImage()), 1);
    Ac49xDeviceControlRegisterAttr attr;
    Ac49xSetDefaultDeviceControlRegisterAttr(&attr);
    uint64_t t0 = nowMs();
    EXPECT_EQ(Ac49xDeviceSetControlRegister(0, &attr), 0);
    // An acknowledged write costs 1 ms of virtual time; without an answer, as below, the driver
    // gives up after exactly 100 ms.
    EXPECT_EQ(nowMs() - t0, 1u);
    // The driver keeps the slot sizes it has set: entry 0 is the 56 bytes of a network slot and
    // entry 1 the 44 bytes of a host slot. Transmit later splits packets by them.
    EXPECT_EQ(ac49xDeviceControlRegister[0][0], 56);
    EXPECT_EQ(ac49xDeviceControlRegister[0][1], 44);
    EXPECT_EQ(ac49xDeviceControlRegister[0][2], 0);

    dsp().faults.ignoreControlRegister = true;
    t0 = nowMs();
    EXPECT_EQ(Ac49xDeviceSetControlRegister(0, &attr), DEVICE_CONTROL_REGISTER_ERR);
    EXPECT_EQ(nowMs() - t0, 100u);
}

TEST_F(Ac49x, HostControlReloadAcceptsOnlyItsSuccessResponses)
{
    Bytes image = fw::MakeImage();
    // With response 0 the firmware answers by itself and 3 is reported. 4 is accepted as well,
    // while 5 makes the sequence return 1.
    struct Case {
        int reloadResponse;  // 0: the firmware's own
        int result;
        int reported;
    } cases[] = { { 0, 0, 3 }, { 4, 0, 4 }, { 5, 1, -1 } };
    for (const Case &c : cases) {
        // A reload and its fault setting change the DSP, so each row needs a new board and a new
        // download.
        fresh();
        ASSERT_EQ(boot(image), 1);
        dsp().faults.hcrfResponse[3] = c.reloadResponse;
        // Starting at -1 shows that a refused response is not written back: the row for 5 expects
        // -1 still to be there.
        int resp = -1;
        EXPECT_EQ(Ac49xHcrfDeviceReload(0, image.data(), (u32)image.size(), &resp), c.result) << c.reloadResponse;
        EXPECT_EQ(resp, c.reported) << c.reloadResponse;
    }
    // A halt that is never answered (the DSP crashed) fails the sequence.
    HcrfDeviceCrash(0);
    int resp = 0;
    EXPECT_EQ(Ac49xHcrfDeviceReload(0, image.data(), (u32)image.size(), &resp), 1);
}

TEST_F(Ac49x, HostControlFetchesCpuRegistersAndCompares)
{
    ASSERT_EQ(boot(fw::MakeImage()), 1);
    uint8_t regs[AC49X_HCRF_CPU_REGISTERS_SIZE] = {};
    int resp = 0;
    EXPECT_EQ(HcrfGetCpuRegisters(0, regs, &resp), 0);
    EXPECT_EQ(resp, 7);
    // The array began as zeros, so 191 at this place proves that the transfer reached byte 191.
    EXPECT_EQ(regs[191], 191);
    // Set to 1 beforehand, so the 0 expected below must have been written by the call.
    u32 result = 1;
    EXPECT_EQ(Ac49xHcrfCompareLocalMemory(0, 0, &result, &resp), 0);
    EXPECT_EQ(resp, 5);
    EXPECT_EQ(result, 0u);
}

// ---- download and boot ----

TEST_F(Ac49x, SyntheticImageBoots)
{
    // The argument is the channel count built into the image, which the running DSP reports again
    // below.
    Bytes image = fw::MakeImage(4);
    EXPECT_EQ(boot(image), 1);
    EXPECT_EQ(dsp().state(), simdsp::DspState::Running);
    EXPECT_EQ(dsp().channelCount(), 4);
    // External block through the memory copy, internal ones on the host port.
    EXPECT_EQ(dsp().extBytes(0x400200, 2), (Bytes{ 0x40, 0x41 }));
    EXPECT_EQ(dsp().bytes(fw::kEntryOffset, 4), (Bytes{ 'S', 'D', 'S', 'P' }));
    EXPECT_EQ(dsp().bytes(0x20000, 3), (Bytes{ 0, 3, 6 }));
    u32 pdcr = 0;
    ReadPdcrRegister(&pdcr);
    // After the mask is inverted, only bits the driver has to clear remain. The others may have
    // either value.
    EXPECT_EQ(pdcr & ~0xFADDE5DFu, 0u);
    EXPECT_EQ(dsp().reg(AC49X_REG_DSP_RESET) & 0x80u, 0x80u);
}

TEST_F(Ac49x, ImagesThatCannotBootFailTheDownload)
{
    fw::Header h;
    Bytes entry = fw::EntryRecord(4);
    // The rows fail at two different points. The image without an entry record is well formed, so
    // it is loaded and fails only after the wait for the boot status; the others are found broken
    // before the DSP is touched.
    struct Case {
        const char *what;
        Bytes image;
        uint64_t atLeastMs;  // the boot status wait
    } cases[] = {
        { "no entry record", fw::BuildImage(h, { { 0x4000, Bytes(8, 0), false }, { 0x10000, Bytes(4, 1), true } }),
          1999 },
        { "no last block", fw::BuildImage(h, { { 0x4000, entry, false } }), 0 },
        { "block past the end", [&] {
              Bytes img = fw::BuildImage(h, { { 0x4000, entry, true } });
              // Cutting two bytes off leaves the last block's stated length longer than the data
              // that remains.
              img.resize(img.size() - 2);
              return img;
          }(), 0 },
        { "header only", Bytes(20, '0'), 0 },
    };
    for (const Case &c : cases) {
        fresh();
        uint64_t t0 = nowMs();
        EXPECT_EQ(boot(c.image), 0) << c.what;
        EXPECT_GE(nowMs() - t0, c.atLeastMs) << c.what;
        // A reset register still at 0 means that the image was checked before the DSP was reset.
        // Moving that check later in the download would fail here.
        if (c.atLeastMs == 0) {
            EXPECT_EQ(dsp().reg(AC49X_REG_DSP_RESET), 0u) << c.what << ": DSP left alone";
        }
    }
}

TEST_F(Ac49x, InternalPhaseLastsOnceBegun)
{
    fw::Header h;
    // External, internal (release at word 0x4000), then the external bit
    // again: that block still goes to the host port, not the memory copy.
    Bytes image = fw::BuildImage(h, { { fw::kExternal | 0x100, Bytes{ 1, 2, 3, 4 }, false },
                                      { 0x4000, fw::EntryRecord(2), false },
                                      { fw::kExternal | 0x300, Bytes{ 5, 6, 7, 8 }, false },
                                      { 0x10000, Bytes{ 9, 9 }, true } });
    EXPECT_EQ(boot(image), 1);
    // Block addresses count 16-bit words while these checks count bytes, so 0x100 is found at
    // 0x200 and 0x300 at 0x600. The zeros at the second place show that the late block did not go
    // through the memory copy.
    EXPECT_EQ(dsp().extBytes(0x400200, 4), (Bytes{ 1, 2, 3, 4 }));
    EXPECT_EQ(dsp().extBytes(0x400600, 4), (Bytes{ 0, 0, 0, 0 }));
}

TEST_F(Ac49x, DownloadInformationNamesTheFirmware)
{
    // The version text sits at byte 0 and the name at byte 24. "0680" is shown as "06.80", and the
    // letters A to K are placed between "AC49" and "-S".
    Bytes image(40, '0');
    std::memcpy(image.data(), "0680", 4);
    for (int i = 0; i < 11; i++)
        image[24 + i] = (uint8_t)('A' + i);
    Ac49xDspDownloadInfo info;
    Ac49xGetDspDownloadInfo(&info, image.data(), (u32)image.size());
    EXPECT_STREQ(info.Version, "06.80");
    EXPECT_STREQ(info.Name, "AC49ABCDEFGHIJK-S");
    // Byte 31 is the eighth letter of the name. A zero there ends the name after G, yet the suffix
    // is still added.
    image[31] = 0;
    Ac49xGetDspDownloadInfo(&info, image.data(), (u32)image.size());
    EXPECT_STREQ(info.Name, "AC49ABCDEFG-S");
    // With no image the name is empty, without even the prefix and suffix.
    Ac49xGetDspDownloadInfo(&info, nullptr, 0);
    EXPECT_STREQ(info.Name, "");
    // Fixes the layout of both structures: a new field or added padding changes the size and fails
    // here.
    EXPECT_EQ(sizeof(Ac49xDspDownloadInfo), 51u);
    EXPECT_EQ(sizeof(Ac49xDriverVersionInfo), 375u);
}

// ---- device set-up ----

TEST_F(Ac49x, SetupSucceedsWithEveryEchoAndStartsSync)
{
    bootAndSetup();
    for (const std::string &line : b_->log())
        EXPECT_EQ(line.find("Unhandled"), std::string::npos) << line;
    const auto &cfg = dsp().deviceConfig();
    // The configuration packets are kept by opcode, so each of these must have reached the DSP
    // during set-up.
    for (int op : { 0, 1, 2, 4, 6, 8 })
        EXPECT_EQ(cfg.count(op), 1u) << "opcode " << op;
    EXPECT_EQ(cfg.at(6).size(), 32u);

    // Sign of life on the host ring at least every 30 s.
    Ac49xRxPacketParams rx;
    Bytes buf;
    // Set-up has to take the echoes it waits for off the ring. One left behind would be read here
    // and later be mistaken for the sync status.
    EXPECT_EQ(receive(rx, buf), RX_NO_PACKET);
    letDspRun(30000);
    ASSERT_EQ(receive(rx, buf), 0);
    // Byte 5 holds the opcode in bits 7 to 2 and the packet category in bits 1 and 0.
    EXPECT_EQ(buf[5], (AC49X_STATUS_SYNC << 2) | PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET);
}

TEST_F(Ac49x, SetupReportsTheFailingStep)
{
    // Each row breaks one step, either in the simulated DSP or in the parameters, and set-up must
    // return the number of that step. Rows with 2000 ms are those whose echo never comes, so the
    // driver has to wait its full time.
    struct Case {
        const char *what;
        void (*fault)(simdsp::DspFaults &, Ac49xSetupDeviceAttr &);
        int step;
        uint64_t atLeastMs;
    } cases[] = {
        { "register not acknowledged", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &) {
              f.ignoreControlRegister = true; }, AC49X_SETUP_DEVICE_CONTROL_REGISTER, 100 },
        { "call progress altered", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &) { f.alterEchoOpcode = 0; },
          AC49X_SETUP_CALL_PROGRESS, 0 },
        { "tones rejected", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &) {
              f.rejectOpcode = 1; f.rejectCode = 2; }, AC49X_SETUP_USER_DEFINED_TONES, 0 },
        { "AGC echo missing", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &) { f.dropEchoOpcode = 2; },
          AC49X_SETUP_AGC, 2000 },
        { "extended echo missing", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &) { f.dropEchoOpcode = 4; },
          AC49X_SETUP_EXTENDED, 2000 },
        { "equalizer too many coefficients", [](simdsp::DspFaults &, Ac49xSetupDeviceAttr &a) {
              a.EchoCancelerEqualizer[1].Set[0].Count = 129; }, AC49X_SETUP_ECHO_CANCELER_EQUALIZER, 0 },
        { "open device refused", [](simdsp::DspFaults &, Ac49xSetupDeviceAttr &a) {
              a.OpenDevice.param[0] = 9; }, AC49X_SETUP_OPEN_DEVICE, 0 },
        { "open device too large", [](simdsp::DspFaults &, Ac49xSetupDeviceAttr &a) {
              // 257 is above the 256 channels the driver has entries for, so it refuses the call
              // itself. The 9 in the row before passes that limit and is turned down by the DSP.
              a.OpenDevice.param[0] = 257; }, AC49X_SETUP_OPEN_DEVICE, 0 },
        { "no open device for format 2", [](simdsp::DspFaults &f, Ac49xSetupDeviceAttr &a) {
              // The echo for opcode 6 is dropped, so sending an open device packet would fail the
              // step. Success shows that format 2 sends none.
              a.OpenDeviceFormat = 2; f.dropEchoOpcode = 6; }, AC49X_SETUP_OK, 0 },
    };
    for (const Case &c : cases) {
        fresh();
        ASSERT_EQ(boot(fw::MakeImage()), 1);
        Ac49xResetDeviceBufferDescriptors(0);
        Ac49xSetDefaultSetupDeviceAttr(setup_.get());
        // Runs after the defaults are loaded, since some rows change those parameters and would be
        // overwritten.
        c.fault(dsp().faults, *setup_);
        uint64_t t0 = nowMs();
        EXPECT_EQ(Ac49xSetupDevice(0, setup_.get()), c.step) << c.what;
        EXPECT_GE(nowMs() - t0, c.atLeastMs) << c.what;
    }
}

TEST_F(Ac49x, EchoCheckResults)
{
    ASSERT_EQ(boot(fw::MakeImage()), 1);
    Ac49xResetDeviceBufferDescriptors(0);
    Ac49xDeviceControlRegisterAttr dcr;
    Ac49xSetDefaultDeviceControlRegisterAttr(&dcr);
    ASSERT_EQ(Ac49xDeviceSetControlRegister(0, &dcr), 0);
    Ac49xAgcDeviceConfigurationAttr agc;
    Ac49xSetDefaultAgcDeviceConfigurationAttr(&agc);

    EXPECT_EQ(Ac49xAgcDeviceConfiguration(0, &agc), 0);
    dsp().faults.alterEchoOpcode = 2;
    EXPECT_EQ((uint32_t)Ac49xAgcDeviceConfiguration(0, &agc), 0xFFFE8000u) << "last byte differs";
    // Faults stay active until cleared, so each part of this test resets them before setting its
    // own.
    dsp().faults = {};
    dsp().faults.rejectOpcode = 2;
    dsp().faults.rejectCode = SYS_ERR_OPEN_DEVICE_PARAMETERS;
    EXPECT_EQ(Ac49xAgcDeviceConfiguration(0, &agc), 0x00058000) << "system error code in bits 23-16";
    dsp().faults = {};
    // With its own echo dropped, the packet queued below is the only answer the call can find.
    dsp().faults.dropEchoOpcode = 2;
    // Something else answers first: an echo of another configuration.
    Bytes other(14, 0);
    other[0] = 0xA0;
    other[5] = AC49X_OPCODE_EXTENDED << 2;
    // Queued before the call, so the driver reads it as the first answer. It has a valid first
    // byte but the wrong opcode, which must be told apart from a wrong byte in the right echo.
    dsp().send({ other, false });
    EXPECT_EQ((uint32_t)Ac49xAgcDeviceConfiguration(0, &agc), 0xFFFF8000u) << "other opcode";
    // The foreign packet was used up by the call before, so this one finds the ring empty and runs
    // through the full 2000 ms.
    uint64_t t0 = nowMs();
    EXPECT_EQ(Ac49xAgcDeviceConfiguration(0, &agc), INIT_STATE_ECHO_TIMEOUT_ERR);
    EXPECT_EQ(nowMs() - t0, 2000u);
}

// ---- configuration packets as the DSP receives them ----

TEST_F(Ac49x, ConfigurationPacketsGoldenBytes)
{
    bootAndSetup();
    const auto &cfg = dsp().deviceConfig();
    // Byte 5 is opcode 2 shifted left by two, 0x08. The values after it have their high byte
    // first: 0x05, 0xDC is 1500 and 0x01, 0xF4 is 500.
    EXPECT_EQ(cfg.at(2), (Bytes{ 0xA0, 0, 0, 0, 0, 0x08, 0x14, 0x0F, 0x00, 0x13, 0x05, 0xDC, 0x00, 0x78, 0x00, 0x0F,
                                 0x01, 0xF4, 0, 0, 0, 0, 0, 0 }));
    const Bytes &ext = cfg.at(4);
    ASSERT_EQ(ext.size(), 14u);
    EXPECT_EQ(Bytes(ext.begin() + 4, ext.end()), (Bytes{ 0x00, 0x10, 0x00, 0x00, 0xFF, 0xF7, 0xFF, 0xFF, 0x00, 0x00 }));
    const Bytes &od = cfg.at(6);
    // 24 bytes come before the channel entries and each entry takes 4, so 2 channels give 32 bytes
    // and 256 channels give 1048.
    ASSERT_EQ(od.size(), 32u);
    EXPECT_EQ(od[19], 2);
    EXPECT_EQ(Bytes(od.begin() + 24, od.end()), (Bytes{ 0, 0, 0, 8, 0, 1, 0, 9 }));
    // Call progress signal 2: type 1, 440/480 Hz, cadence 200/400.
    const Bytes &cp = cfg.at(0);
    ASSERT_EQ(cp.size(), 908u);
    EXPECT_EQ(cp[6], 9);
    EXPECT_EQ(cp[7], 44);
    // Signal entries are 28 bytes long and follow 8 leading bytes, so signal 2 starts at byte 64.
    // In its first two values the low 12 bits are the frequencies, 0x1B8 for 440 and 0x1E0 for
    // 480.
    const uint8_t *e = cp.data() + 8 + 28 * 2;
    EXPECT_EQ(Bytes(e, e + 16), (Bytes{ 0x21, 0xB8, 0xA1, 0xE0, 0, 0, 0, 35, 15, 10, 19, 19, 0x00, 200, 0x01, 0x90 }));
}

TEST_F(Ac49x, OpenDeviceWithAllChannels)
{
    bootAndSetup();
    auto attr = std::make_unique<Ac49xOpenDeviceConfigurationAttr>();
    Ac49xSetDefaultOpenDeviceConfiguration_Format0Attr(attr.get());
    attr->param[0] = 256;
    size_t before = dsp().received().size();
    // The firmware offers fewer channels and refuses it.
    EXPECT_EQ((uint32_t)Ac49xOpenDeviceConfiguration(0, attr.get()), 0x00058000u);
    // The packet must have gone out even though the call failed, because its bytes are examined
    // below.
    ASSERT_EQ(dsp().received().size(), before + 1);
    const Bytes &p = lastReceivedByDsp().bytes;
    ASSERT_EQ(p.size(), 1048u);
    // Bytes 18 and 19 carry the channel count below other bits: 256 channels give 0x0900, which is
    // 0x0800 plus 0x0100. With 2 channels the second layout shows 0x0802.
    EXPECT_EQ(Bytes(p.begin() + 6, p.begin() + 24), (Bytes{ 0x10, 0x82, 0x00, 0xD5, 0x00, 0x35, 0x40, 0x80, 0x0A,
                                                            0x0A, 0x00, 0x00, 0x09, 0x00, 0x00, 0x1D, 0x00, 0x00 }));
    EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 32), (Bytes{ 0, 0, 0, 8, 0, 1, 0, 9 }));

    // Counts without entries are refused before anything is sent.
    for (u32 n : { 257u, 258u, 1000u }) {
        attr->param[0] = n;
        EXPECT_EQ(Ac49xOpenDeviceConfiguration(0, attr.get()), -1) << n;
    }
    EXPECT_EQ(dsp().received().size(), before + 1);
}

TEST_F(Ac49x, OpenDeviceSecondLayout)
{
    bootAndSetup();
    auto attr = std::make_unique<Ac49xOpenDeviceConfigurationFormat1Attr>();
    Ac49xSetDefaultOpenDeviceConfiguration_Format1Attr(attr.get());
    EXPECT_EQ(Ac49xOpenDeviceConfiguration_Format1(0, attr.get()), 0);
    const Bytes &p = lastReceivedByDsp().bytes;
    ASSERT_EQ(p.size(), 554u);
    EXPECT_EQ(p[4], 0x10);
    EXPECT_EQ(p[5], AC49X_OPCODE_OPEN_DEVICE << 2);
    EXPECT_EQ(Bytes(p.begin() + 6, p.begin() + 24), (Bytes{ 0x10, 0x82, 0x00, 0xD5, 0x00, 0x35, 0x40, 0x80, 0x0A,
                                                            0x0A, 0x00, 0x00, 0x08, 0x02, 0x00, 0x1D, 0x00, 0x00 }));
    EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 34), (Bytes{ 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0 }));
    EXPECT_EQ(Bytes(p.begin() + 34, p.begin() + 46), (Bytes{ 0, 0, 0, 0, 0, 8, 0, 1, 0, 1, 0, 9 }));
    // The limit of 256 channels holds for this layout too.
    attr->param[0] = 257;
    EXPECT_EQ(Ac49xOpenDeviceConfiguration_Format1(0, attr.get()), -1);
}

TEST_F(Ac49x, OpenDeviceModeFieldSharesBits)
{
    bootAndSetup();
    auto attr = std::make_unique<Ac49xOpenDeviceConfigurationAttr>();
    // Mode 1 sets bit 6 of byte 7, mode 2 sets bit 4 of byte 7 and also bit 6 of byte 6, and mode
    // 3 sets all of them. Field 1 shares that bit of byte 6. Mode 6 leaves byte 7 clear, so a mode
    // above 3 must not be cut to its low two bits, which would make it 2.
    struct Case {
        u32 field1, mode;
        uint8_t byte6Bit6, byte7Bits;  // byte 7 bits 6 and 4
    } cases[] = { { 0, 0, 0, 0x00 }, { 0, 1, 0, 0x40 }, { 0, 2, 0x40, 0x10 }, { 0, 3, 0x40, 0x50 },
                  { 1, 0, 0x40, 0x00 }, { 0, 4, 0, 0x00 }, { 1, 6, 0x40, 0x00 } };
    for (const Case &c : cases) {
        Ac49xSetDefaultOpenDeviceConfiguration_Format0Attr(attr.get());
        attr->param[1] = c.field1;
        attr->param[3] = c.mode;
        // The return value is not looked at; this test is about the bits in the packet that was
        // sent.
        Ac49xOpenDeviceConfiguration(0, attr.get());
        const Bytes &p = lastReceivedByDsp().bytes;
        EXPECT_EQ(p[6] & 0x40, c.byte6Bit6) << c.field1 << "/" << c.mode;
        EXPECT_EQ(p[7] & 0x50, c.byte7Bits) << c.field1 << "/" << c.mode;
    }
}

TEST_F(Ac49x, EqualizerWritesOnlyCountedCoefficients)
{
    bootAndSetup();
    auto attr = std::make_unique<Ac49xEchoCancelerEqualizerConfigurationAttr>();
    Ac49xSetDefaultEchoCancelerEqualizerConfigurationAttr(attr.get());
    attr->param00 = 3;
    attr->Set[1].Count = 3;
    // Five values are stored but Count is 3, so 0x0408 and 0x050A must not reach the packet. The
    // -2 checks that a negative value travels as 0xFF, 0xFE.
    for (int i = 0; i < 5; i++)
        attr->Set[1].Coefficient[i] = (s16)(i == 1 ? -2 : 0x0102 * (i + 1));
    EXPECT_EQ(Ac49xEchoCancelerEqualizerConfiguration(0, attr.get()), 0);
    const Bytes &p = lastReceivedByDsp().bytes;
    ASSERT_EQ(p.size(), 1040u);
    EXPECT_EQ(p[7], 3);
    EXPECT_EQ(p[9], 0);
    // A set is a 2-byte count followed by room for 128 coefficients of 2 bytes, 258 bytes in all.
    // Set 0 has the low byte of its count at 9, so set 1 has it at 9 + 258 = 267. Four such sets
    // after 8 leading bytes make 1040.
    EXPECT_EQ(p[267], 3);
    EXPECT_EQ(Bytes(p.begin() + 268, p.begin() + 276), (Bytes{ 0x01, 0x02, 0xFF, 0xFE, 0x03, 0x06, 0, 0 }));
}

// ---- transport ----

TEST_F(Ac49x, MultiSlotPacketUsesMoreFlagAndWraps)
{
    bootAndSetup();
    // Move both sides to host slot 32 with small commands.
    const uint32_t ring = AC49X_HOST_TX_RING;
    // Each command takes one slot, and the DSP frees it before the next. The limit on the number
    // of rounds ends the loop if the index never reaches 32, and the check after it then fails.
    for (int i = 0; i < AC49X_HOST_RING_SLOTS && ac49xHostBufferDescriptorCurrentIndex[0][0] != 32; i++) {
        Bytes cmd(6, 0);
        cmd[5] = 0x07;
        ASSERT_EQ(transmit(cmd), 0);
        letDspRun();
    }
    ASSERT_EQ(ac49xHostBufferDescriptorCurrentIndex[0][0], 32u);

    Bytes small(6, 0);
    small[5] = 0x07;
    ASSERT_EQ(transmit(small), 0);
    uint32_t d = dsp().word(ring + 4 * 32);
    // Queuing clears the empty bit, which hands the slot to the DSP. A packet that fits in one
    // slot must not carry the more flag.
    EXPECT_EQ(d & (kEmpty | kMore), 0u);
    EXPECT_EQ(BdLen(d), 6u);
    letDspRun();

    Bytes big(100);
    for (size_t i = 0; i < big.size(); i++)
        big[i] = (uint8_t)i;
    big[5] = 3;
    ASSERT_EQ(transmit(big), 0);
    // 100 bytes over 44-byte slots are 44, 44 and 12. The more flag is on each slot but the last,
    // and the ring's own wrap flag on slot 33 must survive the rewrite, or the DSP would run past
    // the ring's end.
    struct Slot {
        uint32_t index, len;
        bool more, wrap;
    } slots[] = { { 33, 44, true, true }, { 0, 44, true, false }, { 1, 12, false, false } };
    for (const Slot &s : slots) {
        uint32_t v = dsp().word(ring + 4 * s.index);
        EXPECT_EQ(v & kEmpty, 0u) << s.index;
        EXPECT_EQ(BdLen(v), s.len) << s.index;
        EXPECT_EQ((v & kMore) != 0, s.more) << s.index;
        EXPECT_EQ((v & kWrap) != 0, s.wrap) << s.index;
    }
    EXPECT_EQ(ac49xHostBufferDescriptorCurrentIndex[0][0], 2u);
    letDspRun();
    EXPECT_EQ(lastReceivedByDsp().bytes, big);
    // The DSP gives a slot back by setting the empty bit again, without which the driver could not
    // use it on the next round.
    EXPECT_EQ(dsp().word(ring + 4 * 33) & kEmpty, kEmpty);
}

TEST_F(Ac49x, FullTransmitRingKeepsItsIndex)
{
    bootAndSetup();
    // The DSP is not given time: its slots stay taken.
    u32 at = 0;
    // 44 bytes fill exactly one slot, so the number of successful sends equals the number of
    // slots.
    Bytes cmd(44, 0);
    int sent = 0;
    while (transmit(cmd, false, &at) == 0)
        sent++;
    EXPECT_EQ(sent, AC49X_HOST_RING_SLOTS);
    u32 index = ac49xHostBufferDescriptorCurrentIndex[0][0];
    EXPECT_EQ(transmit(cmd, false, &at), TX_BUFFER_DESCRIPTOR_FULL_ERR);
    // A refused packet reports the slot it needed and leaves the position alone, so a later
    // attempt starts at the same slot.
    EXPECT_EQ(at, index);
    EXPECT_EQ(ac49xHostBufferDescriptorCurrentIndex[0][0], index);

    // Network ring: 56-byte slots; a 120-byte packet needs three.
    Bytes media(120, 0x55);
    // The network ring has its own descriptors and position, so the full host ring does not hold
    // this packet up. 120 bytes split into 56, 56 and 8, which moves the index from 0 to 3.
    ASSERT_EQ(transmit(media, true), 0);
    EXPECT_EQ(ac49xNetworkBufferDescriptorCurrentIndex[0][0], 3u);
    letDspRun();
    EXPECT_TRUE(lastReceivedByDsp().network);
    EXPECT_EQ(lastReceivedByDsp().bytes.size(), 120u);
    // The packet was filled with 0x55, whose top bit is clear, so this bit must have been set by
    // the driver.
    EXPECT_EQ(lastReceivedByDsp().bytes[2] & 0x80, 0x80) << "network-packet flag";
}

// Rings crafted by hand: the DSP is left in reset and never touches them.
class Ac49xCrafted : public Ac49x {
protected:
    void SetUp() override
    {
        Ac49x::SetUp();
        // No boot or set-up happens here, so the slot sizes that the control register call would
        // store are put in by hand.
        ac49xDeviceControlRegister[0][0] = 56;
        ac49xDeviceControlRegister[0][1] = 44;
    }
    void setRx(uint32_t index, uint32_t d) { dsp().pokeWord(AC49X_HOST_RX_RING + 4 * index, d); }
};

TEST_F(Ac49xCrafted, ReceiveErrorsOnCraftedDescriptors)
{
    const uint32_t area = AC49X_HOST_RX_AREA;
    // Each failing row breaks one rule. For "past the area", 64 bytes starting 60 before the end
    // at 0x26A90 run 4 bytes over; the last row ends exactly on that border and must be accepted.
    struct Case {
        const char *what;
        uint32_t desc;
        uint8_t firstByte;
        uint32_t index;
        int code;
        bool indexMoves;
    } cases[] = {
        { "empty slot", Desc(8, area, kEmpty), 0xA0, 0, RX_NO_PACKET, false },
        { "too long", Desc(6101, area, 0), 0xA0, 0, RX_PACKET_SIZE_ERR, false },
        { "past the area", Desc(64, 0x26A90 - 60, 0), 0xA0, 0, RX_BAD_PACKET_ADDR_ERR, false },
        { "before the area", Desc(8, area - 8, 0), 0xA0, 0, RX_BAD_PACKET_ADDR_ERR, false },
        { "no header marker", Desc(8, area, 0), 0x00, 0, RX_BAD_PACKET_HEADER, false },
        { "index outside the ring", Desc(8, area, 0), 0xA0, 34, RX_BD_INDEX_ERR, false },
        { "good packet", Desc(8, area, 0), 0xA0, 0, 0, true },
        { "good packet at the end of the area", Desc(8, 0x26A90 - 8, kWrap), 0xA0, 33, 0, true },
    };
    for (const Case &c : cases) {
        ac49xHostBufferDescriptorCurrentIndex[0][1] = c.index;
        // The remainder keeps the write inside the ring for index 34, while the driver is still
        // given 34 itself.
        setRx(c.index % AC49X_HOST_RING_SLOTS, c.desc);
        // Reverses Desc: the word base is added back and the sum doubled to get the byte offset of
        // the buffer.
        uint32_t off = ((c.desc & 0xFFFF) + 0x10000) * 2;
        dsp().poke(off, { c.firstByte, 7, 0, 0, 0, 0x2B, 0, 0 });
        Ac49xRxPacketParams rx;
        Bytes buf;
        EXPECT_EQ(receive(rx, buf), c.code) << c.what;
        // The position moves only after a good packet, and goes back to 0 where the wrap flag is
        // set, as for slot 33. After an error it stays.
        uint32_t next = c.code == 0 ? ((c.desc & kWrap) ? 0 : c.index + 1) : c.index;
        EXPECT_EQ(ac49xHostBufferDescriptorCurrentIndex[0][1], next) << c.what;
        if (c.code == RX_NO_PACKET || c.code == RX_BAD_PACKET_HEADER) {
            // rx was cleared to 0 before the call, so -1 must have been written by the driver even
            // though it delivered no packet.
            EXPECT_EQ(rx.Channel, -1) << c.what;
        }
        if (c.code == 0) {
            EXPECT_EQ(rx.Channel, 7) << c.what;
            EXPECT_EQ(rx.PacketSize, 8u) << c.what;
            EXPECT_EQ(rx.PayloadSize, 4u) << c.what;
            // Released: a second release is refused.
            EXPECT_EQ(Ac49xReleaseRxPacket(0, c.index, 0), RX_NO_PACKET) << c.what;
        }
    }
}

TEST_F(Ac49xCrafted, TransmitErrorsOnCraftedDescriptors)
{
    // The transmit area ends where the receive area begins, so a 20-byte packet in a buffer 8
    // bytes before that border would spill 12 bytes into received data.
    struct Case {
        const char *what;
        uint32_t index;
        uint32_t desc;
        int code;
    } cases[] = {
        { "buffer before the area", 0, Desc(0, AC49X_HOST_TX_AREA - 4, kEmpty), TX_BAD_PACKET_ADDR_ERR },
        { "buffer runs past the area", 0, Desc(0, AC49X_HOST_RX_AREA - 8, kEmpty), TX_BAD_PACKET_ADDR_ERR },
        { "slot owned by the DSP", 0, Desc(0, AC49X_HOST_TX_AREA, 0), TX_BUFFER_DESCRIPTOR_FULL_ERR },
        { "index outside the ring", 40, Desc(0, AC49X_HOST_TX_AREA, kEmpty), TX_BD_INDEX_ERR },
        { "good slot", 5, Desc(0, AC49X_HOST_TX_AREA, kEmpty), 0 },
    };
    for (const Case &c : cases) {
        ac49xHostBufferDescriptorCurrentIndex[0][0] = c.index;
        dsp().pokeWord(AC49X_HOST_TX_RING + 4 * (c.index % AC49X_HOST_RING_SLOTS), c.desc);
        Bytes cmd(20, 0);
        // 99 is not an index used in any row, so a call that leaves it unwritten is noticed.
        u32 at = 99;
        EXPECT_EQ(transmit(cmd, false, &at), c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(at, c.index) << c.what;
            EXPECT_EQ(ac49xHostBufferDescriptorCurrentIndex[0][0], c.index) << c.what;
        }
    }
    // Slot size 0 (no set-up yet): the scan goes round the ring and gives up.
    ac49xDeviceControlRegister[0][1] = 0;
    ac49xHostBufferDescriptorCurrentIndex[0][0] = 0;
    // All slots are free, so the error below cannot come from a slot in use. The wrap flag on the
    // last slot, 33, is what leads the scan back to the start.
    for (uint32_t i = 0; i < AC49X_HOST_RING_SLOTS; i++)
        dsp().pokeWord(AC49X_HOST_TX_RING + 4 * i, Desc(0, AC49X_HOST_TX_AREA, kEmpty | (i == 33 ? kWrap : 0)));
    Bytes cmd(6, 0);
    EXPECT_EQ(transmit(cmd), TX_BUFFER_DESCRIPTOR_FULL_ERR);
}

// Global because the observer is a plain function with no pointer to the test. It has to be
// cleared before use.
std::vector<std::pair<int, Bytes>> recorded;
// Copies the bytes during the call, so the record does not depend on the driver's buffer
// afterwards.
int Observe(int device, const u8 *packet, int length, int direction)
{
    (void)device;
    recorded.push_back({ direction, Bytes(packet, packet + length) });
    return 0;
}

TEST_F(Ac49xCrafted, RecordingOffersPacketsBothWays)
{
    recorded.clear();
    // The wrap flag on slot 0 makes this a ring of one slot.
    dsp().pokeWord(AC49X_HOST_TX_RING, Desc(0, AC49X_HOST_TX_AREA, kEmpty | kWrap));
    Bytes cmd(6, 0);
    ASSERT_EQ(transmit(cmd), 0);
    EXPECT_TRUE(recorded.empty()) << "no observer";

    Ac49xInitializePacketRecording(Observe);
    // The first send gave slot 0 away and the halted DSP never returns it, so both the position
    // and the descriptor are set up again.
    ac49xHostBufferDescriptorCurrentIndex[0][0] = 0;
    dsp().pokeWord(AC49X_HOST_TX_RING, Desc(0, AC49X_HOST_TX_AREA, kEmpty | kWrap));
    ASSERT_EQ(transmit(cmd), 0);
    setRx(0, Desc(8, AC49X_HOST_RX_AREA, 0));
    dsp().poke(AC49X_HOST_RX_AREA, { 0xA0, 0, 0, 0, 0, 0x2B, 0, 1 });
    Ac49xRxPacketParams rx;
    Bytes buf;
    ASSERT_EQ(receive(rx, buf), 0);
    ASSERT_EQ(recorded.size(), 2u);
    // Direction 0 is a packet sent by the host and 1 is a received one.
    EXPECT_EQ(recorded[0].first, 0);
    EXPECT_EQ(recorded[0].second.size(), 6u);
    EXPECT_EQ(recorded[1].first, 1);
    EXPECT_EQ(recorded[1].second, (Bytes{ 0xA0, 0, 0, 0, 0, 0x2B, 0, 1 }));
    Ac49xInitDriver(0);  // recording off again
}

// A 10 ms timer that sends a runtime command through both sections, as
// the key-tone path does: it must run, and get through, during set-up's
// long waits.
struct TimerSender {
    timer_list timer;
    int fired = 0, sent = 0;
};

// The timer passes only an unsigned long, so that value carries the address of the sender, which
// must stay alive while the timer is armed.
void TimerSend(unsigned long data)
{
    auto *t = reinterpret_cast<TimerSender *>(data);
    t->fired++;
    // Packet is a buffer shared with the driver's other commands, so filling and sending it must
    // happen inside one section; otherwise another sender could overwrite it before it is queued.
    Ac49xUserDef_CriticalSection_EnterCommand();
    std::memset(Packet, 0, 8);
    Packet[5] = 53 << 2 | 3;  // tone level
    Ac49xTxPacketParams tx{};
    tx.Protocol = PROTOCOL__PROPRIETARY;
    tx.pOutPacket = Packet;
    tx.PacketSize = 8;
    if (Ac49xTransmitPacket(&tx) == 0)
        t->sent++;
    Ac49xUserDef_CriticalSection_LeaveCommand();
    // A kernel timer fires once, so it arms itself again here, two jiffies or 10 ms ahead.
    mod_timer(&t->timer, jiffies + 2);
}

TEST_F(Ac49x, TimerGetsThroughBothSectionsDuringSetupWaits)
{
    ASSERT_EQ(boot(fw::MakeImage()), 1);
    Ac49xResetDeviceBufferDescriptors(0);
    Ac49xSetDefaultSetupDeviceAttr(setup_.get());
    // Without this echo the step waits its full 2000 ms, which gives the timer time for at least
    // 2000 / 10 = 200 runs. That is the bound checked below.
    dsp().faults.dropEchoOpcode = AC49X_OPCODE_OPEN_DEVICE;
    TimerSender t;
    setup_timer(&t.timer, TimerSend, reinterpret_cast<unsigned long>(&t));
    mod_timer(&t.timer, jiffies + 2);
    EXPECT_EQ(Ac49xSetupDevice(0, setup_.get()), AC49X_SETUP_OPEN_DEVICE);
    // Must run before t goes out of scope, since the timer holds its address and arms itself again
    // on each run.
    del_timer_sync(&t.timer);
    EXPECT_GE(t.fired, 200);
    // Equal counts show that no send was refused, so the waits in set-up do not keep the DSP from
    // emptying the ring.
    EXPECT_EQ(t.sent, t.fired);
    // Lets the DSP take commands that are still queued, so that the count below can be exact.
    letDspRun();
    size_t fromTimer = 0;
    // The received packets include those of set-up, so the timer's own are picked by size and by
    // byte 5, which is 53 * 4 + 3 = 215. Each match adds 1.
    for (const auto &p : dsp().received())
        fromTimer += p.bytes.size() == 8 && p.bytes[5] == (53 << 2 | 3);
    EXPECT_EQ(fromTimer, (size_t)t.sent);
}

}  // namespace
