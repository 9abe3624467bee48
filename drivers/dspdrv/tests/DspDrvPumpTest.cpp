// The packet pump and the 10 ms timer: network packets both ways, file
// playback on the DSP's requests, host events and the watchdogs.
#include "DspDrvFixture.h"

#include <dlfcn.h>

#include "simkernel/Kernel.h"

namespace {

// A packet the DSP sends: header (channel, protocol) and payload.
std::vector<uint8_t> DspPacket(uint8_t chnl, uint8_t protocol, size_t payload, uint8_t fill = 0x55)
{
    // The fill covers the header too, but the four header bytes are then overwritten, so it
    // remains visible in the payload alone.
    std::vector<uint8_t> p(4 + payload, fill);
    p[0] = 0xA0;
    p[1] = chnl;
    p[2] = 0;
    p[3] = protocol;
    return p;
}

// An in-band signal event: detection point, digit code, edge, duration.
std::vector<uint8_t> IbsEvent(uint8_t chnl, int point, int code, int edge, uint16_t duration)
{
    // The duration is stored high byte first. Point and code sit in the upper halves of their
    // bytes: code 5 with edge 1 gives 0x51 in byte 13, and code 0 with edge 13 gives 0x0D. A code
    // above 15 would lose its top bits in the cast.
    std::vector<uint8_t> p(16, 0);
    p[0] = 0xA0;
    p[1] = chnl;
    p[5] = (uint8_t)(2 << 2 | 3);
    p[10] = (uint8_t)(duration >> 8);
    p[11] = (uint8_t)duration;
    p[12] = (uint8_t)(point << 4);
    p[13] = (uint8_t)(code << 4 | edge);
    return p;
}

class PumpTest : public DspDrvTest {
protected:
    void SetUp() override
    {
        DspDrvTest::SetUp();
        // The tests play the DSP's part of the packet flow themselves.
        dsp().faults.noMedia = true;
        Start();
    }
    // A no-wait network read into buf.
    ssize_t ReadNetwork(AcNetworkPktReq_t &req, std::vector<uint8_t> &buf)
    {
        // Zeroed before each read, so a test can see which bytes the driver wrote. At 2400 bytes
        // it also has room for the 1700-byte packet that must not be copied. The request is
        // rebuilt too, because the driver puts channel, length and kind into it.
        buf.assign(2400, 0);
        req = AcNetworkPktReq_t{};
        req.req = AC_READ_NETWORK_PKT;
        req.buf = buf.data();
        req.noWait = 1;
        return Read(req);
    }
    void FromDsp(const std::vector<uint8_t> &bytes, bool network)
    {
        // The second member picks the ring, network or host. The DSP runs before this returns, so
        // the packet is there for the next read.
        dsp().send({ bytes, network });
        LetDspRun();
    }
    // Host event reads until one is delivered (or the ring is drained).
    bool NextEvent(AcHostEventReq_t &ev)
    {
        // A read can use up a packet and still return 0, as a spoilt one does, so a single 0 does
        // not mean that the ring is empty. The break comes after the tenth read without an event,
        // well before the loop's own limit.
        for (int i = 0; i < 64; i++) {
            ev = AcHostEventReq_t{};
            ev.req = AC_READ_HOST_EVENT;
            if (Read(ev) == 1)
                return true;
            if (i > 8)
                break;
        }
        return false;
    }
    void Drain()
    {
        AcHostEventReq_t ev;
        while (NextEvent(ev)) {
        }
    }
};

TEST_F(PumpTest, NetworkWritesUpToTheBufferAndNoLonger)
{
    // One byte longer than the limit, so even the length that must be refused describes memory
    // that exists.
    std::vector<uint8_t> payload(AC_MAX_NETWORK_PKT_LEN + 1, 0x42);
    AcNetworkPktCmd_t w{};
    w.cmd = AC_WRITE_NETWORK_PKT_CMD;
    w.chnl = 1;
    w.packet = payload.data();
    w.length = AC_MAX_NETWORK_PKT_LEN;
    w.kind = AC_PKT_KIND_RTCP;
    // The host ring takes 1496 bytes at most; 1496-byte payload reaches the DSP.
    w.length = 1400;
    ASSERT_EQ(Write(w), 0);
    LetDspRun();
    const simdsp::Packet &got = dsp().received().back();
    EXPECT_TRUE(got.network);
    // 1400 bytes of payload plus the four-byte header.
    EXPECT_EQ(got.bytes.size(), 1404u);
    EXPECT_EQ(got.bytes[1], 1);
    // The protocol is in the low six bits, so the upper two are masked off.
    EXPECT_EQ(got.bytes[3] & 0x3F, 2);  // RTCP
    w.length = AC_MAX_NETWORK_PKT_LEN;
    EXPECT_EQ(Write(w), 0);
    w.length = AC_MAX_NETWORK_PKT_LEN + 1;
    EXPECT_EQ(Write(w), -1);
}

TEST_F(PumpTest, ReadsRtcpPayloadsAndDropsOversizePackets)
{
    AcNetworkPktReq_t req;
    std::vector<uint8_t> buf;
    EXPECT_EQ(ReadNetwork(req, buf), 0) << "an empty ring answers at once";

    FromDsp(DspPacket(1, 2, 76, 0x77), true);
    ASSERT_EQ(ReadNetwork(req, buf), 1);
    EXPECT_EQ(req.chnl, 1);
    EXPECT_EQ(req.length, 76);
    EXPECT_EQ(req.kind, (uint32_t)AC_PKT_KIND_RTCP);
    // The header is stripped: payload bytes land at indexes 0 to 75, and byte 76 keeps the zero it
    // was given before the read.
    EXPECT_EQ(buf[0], 0x77);
    EXPECT_EQ(buf[75], 0x77);
    EXPECT_EQ(buf[76], 0) << "nothing past the payload";

    FromDsp(DspPacket(0, 1, 1700, 0x66), true);
    EXPECT_EQ(ReadNetwork(req, buf), 0);
    EXPECT_EQ(buf[0], 0) << "an oversize packet is not copied";
    EXPECT_FALSE(b.log().empty());
    EXPECT_NE(b.log().back().find("dropped (1 dropped)"), std::string::npos) << b.log().back();

    // A normal packet after the dropped one shows that the ring goes on.
    FromDsp(DspPacket(0, 1, 160, 0x11), true);
    ASSERT_EQ(ReadNetwork(req, buf), 1);
    EXPECT_EQ(req.kind, (uint32_t)AC_PKT_KIND_RTP);
    EXPECT_EQ(req.length, 160);
}

TEST_F(PumpTest, AWaitingReadReturnsAfterTheNextTick)
{
    std::vector<uint8_t> buf(2400);
    AcNetworkPktReq_t req{};
    req.req = AC_READ_NETWORK_PKT;
    req.buf = buf.data();
    // The in-process board cannot block its caller, so a read that would wait comes back with this
    // code and is simply issued again. One 10 ms tick later it returns 0, as there is still no
    // packet.
    EXPECT_EQ(Read(req), -KERNEL_ERESTARTSYS) << "waits";
    EXPECT_EQ(Read(req), -KERNEL_ERESTARTSYS) << "still no tick";
    b.stepMs(10);
    EXPECT_EQ(Read(req), 0) << "the tick ends the wait";
}

TEST_F(PumpTest, PlaybackIsServedInChunksAndAPlayOnceEndIsAnEvent)
{
    // Each byte is its own offset modulo 256, so the first byte of a chunk tells where in the tune
    // it was taken from.
    std::vector<uint8_t> tune(600);
    for (size_t i = 0; i < tune.size(); i++)
        tune[i] = (uint8_t)i;
    AcFileDataCmd_t data{};
    data.cmd = AC_FILE_PLAY_DATA_CMD;
    data.data = tune.data();
    data.size = (uint32_t)tune.size();
    data.playMode = 1;
    ASSERT_EQ(Write(data), 0);
    ASSERT_EQ(Write(Chnl<AcChnlCmd_t>(AC_START_FILE_PLAY_CMD, 0)), 0);
    ASSERT_NE(Cmd(0, "PlaybackTdmStart"), nullptr);

    // Plays the DSP asking for more sound. The amount is in units of 8 bytes, high byte first, so
    // 20 asks for 160 bytes. The network read makes the driver handle the request and returns 0,
    // because the request is not passed on to the application; the voice command is looked up
    // after that.
    auto request = [&](unsigned units) {
        std::vector<uint8_t> p = DspPacket(0, 11, 8, 0);
        p[8] = (uint8_t)(units >> 8);
        p[9] = (uint8_t)units;
        FromDsp(p, true);
        AcNetworkPktReq_t req;
        std::vector<uint8_t> buf;
        EXPECT_EQ(ReadNetwork(req, buf), 0);
        return Cmd(0, "PlaybackPlayVoice");
    };
    const simdsp::Command *voice = request(20);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->data.size(), 160u);
    EXPECT_EQ(voice->data[0], 0);
    voice = request(60);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(dsp().refusedCommands(), 0u) << dsp().lastRefusal();

    // 60 units would be 480 bytes, but a chunk stops at 400. It starts at offset 160, where the
    // first one ended, and leaves the position at 560.
    EXPECT_EQ(voice->data.size(), 400u);
    EXPECT_EQ(voice->data[0], 160);
    // 560 + 160 > 600: play-once ends.
    Drain();
    // Only 40 bytes are left for a request of 160. They are not played as a short chunk: playback
    // ends and the host gets an event. Older events were drained just before, so the next one must
    // be this.
    request(20);
    EXPECT_NE(Cmd(0, "PlaybackEnd"), nullptr);
    AcHostEventReq_t ev;
    ASSERT_TRUE(NextEvent(ev));
    EXPECT_EQ(ev.type, (uint32_t)AC_HOST_EVENT_FILE_PLAY_END);
}

TEST_F(PumpTest, ALoopTuneShorterThanAChunkRepeatsWithinIt)
{
    std::vector<uint8_t> tune = { 1, 2, 3, 4, 5, 6, 7 };
    AcFileDataCmd_t data{};
    data.cmd = AC_FILE_PLAY_DATA_CMD;
    data.data = tune.data();
    data.size = 7;
    // Mode 0 loops, where mode 1 in the test before plays once.
    data.playMode = 0;
    ASSERT_EQ(Write(data), 0);
    ASSERT_EQ(Write(Chnl<AcChnlCmd_t>(AC_START_FILE_PLAY_CMD, 0)), 0);
    std::vector<uint8_t> p = DspPacket(0, 11, 8, 0);
    p[9] = 2;  // 16 bytes
    FromDsp(p, true);
    AcNetworkPktReq_t req;
    std::vector<uint8_t> buf;
    ReadNetwork(req, buf);
    const simdsp::Command *voice = Cmd(0, "PlaybackPlayVoice");
    ASSERT_NE(voice, nullptr);
    // 16 bytes out of a tune of 7: two whole passes and the first two bytes of a third, all in one
    // command.
    std::vector<uint8_t> want = { 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2 };
    EXPECT_EQ(voice->data, want);
}

// One row of the digit table: the packets are sent in order on the host ring, and at most one
// event is looked for afterwards.
struct EventCase {
    const char *name;
    std::vector<std::vector<uint8_t>> packets;
    uint32_t dtmfMode;  // of the RTP record that sets the channel up
    int type;           // -1: no event
    uint8_t data;
};

class HostEventTest : public PumpTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(HostEventTest, DigitsBecomeEvents)
{
    const EventCase &c = GetParam();
    AcRtpCmd_t rtp = Rtp(0);
    rtp.dtmfMode = c.dtmfMode;
    ASSERT_EQ(Write(rtp), 0);
    // Clears events left from set-up, so that what is read below comes from the row's own packets.
    // This matters most for rows that expect none.
    Drain();
    for (const auto &p : c.packets)
        dsp().send({ p, false });
    LetDspRun();
    AcHostEventReq_t ev;
    bool got = NextEvent(ev);
    if (c.type < 0) {
        EXPECT_FALSE(got) << "type " << ev.type << " data " << (int)ev.data;
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(ev.type, (uint32_t)c.type);
    EXPECT_EQ(ev.data, c.data);
    EXPECT_EQ(ev.chnl, 0);
}

// Edge 1 starts a digit and edge 0 ends it. A network digit (point 1) counts once its end names
// the same code and lasts long enough: 12 passes, 9 does not, and an end for 6 does not close a 5.
// Flash needs no end. A local digit (point 0) is reported in mode 2 but not in mode 0. The data is
// the character, so code 11 becomes '#' and 10 becomes '*'.
INSTANTIATE_TEST_SUITE_P(
    Pump, HostEventTest,
    ::testing::Values(
        EventCase{ "NetworkDigitLongEnough", { IbsEvent(0, 1, 5, 1, 0), IbsEvent(0, 1, 5, 0, 12) }, 1, 2, '5' },
        EventCase{ "NetworkDigitTooShort", { IbsEvent(0, 1, 5, 1, 0), IbsEvent(0, 1, 5, 0, 9) }, 1, -1, 0 },
        EventCase{ "NetworkDigitOtherEnd", { IbsEvent(0, 1, 5, 1, 0), IbsEvent(0, 1, 6, 0, 12) }, 1, -1, 0 },
        EventCase{ "Flash", { IbsEvent(0, 1, 0, 13, 0) }, 1, 2, 'F' },
        EventCase{ "LocalDigitOutOfBand", { IbsEvent(0, 0, 11, 1, 0) }, 2, 1, '#' },
        EventCase{ "LocalDigitInBand", { IbsEvent(0, 0, 11, 1, 0) }, 0, -1, 0 },
        EventCase{ "DecoderOutput", { IbsEvent(0, 2, 10, 1, 0) }, 1, 2, '*' },
        EventCase{ "ChannelOutOfRange", { IbsEvent(30, 1, 0, 13, 0) }, 1, -1, 0 }),
    [](const ::testing::TestParamInfo<EventCase> &i) { return std::string(i.param.name); });

TEST_F(PumpTest, OverrunCountsAreLogged)
{
    // The two values on either side of the limit: both give the SysOverrun line, but only 50 gives
    // the OverRunCount line as well.
    for (uint16_t net : { 49, 50 }) {
        b.clearLog();
        std::vector<uint8_t> p(18, 0);
        p[0] = 0xA0;
        p[5] = 3;
        p[11] = 4;
        p[13] = 1;
        // Byte 13 comes back as HostRecv and this one as NetRecv in the line expected below.
        p[15] = (uint8_t)net;
        FromDsp(p, false);
        Drain();
        EXPECT_EQ(LogCount("AcDrvErr: chnlId[0]- SysOverrun: HostRecv: 1, NetRecv: " + std::to_string(net) +
                           ", NetTx: 0 "),
                  1u);
        EXPECT_EQ(LogCount("AcDrvErr: OverRun Error OverRunCount[" + std::to_string(net) + "] "), net >= 50 ? 1u : 0u);
    }
}

TEST_F(PumpTest, ASilentDspIsResetAfterThirtySeconds)
{
    // One hour in microseconds, so no sync arrives during the test. The suffix keeps the product
    // in 64 bits; it would not fit a 32-bit int.
    dsp().setSyncPeriodUs(3600ULL * 1000 * 1000);
    // Takes out what the DSP had already sent, and the log is cleared next, so the checks below
    // see the effects of the silence alone.
    Drain();
    b.clearLog();
    b.stepMs(31000);
    EXPECT_EQ(LogStarting("AcDrvErr: critical error syncFail applPollCount: ").size(), 1u);
    EXPECT_TRUE(b.logHas("AcDrvInfo: Device Soft reset successfully "));
    AcHostEventReq_t ev{};
    ev.req = AC_READ_HOST_EVENT;
    // Read directly and not through NextEvent(), as the failure must be delivered by the very
    // first read and the second must find nothing.
    ASSERT_EQ(Read(ev), 1);
    EXPECT_EQ(ev.type, (uint32_t)AC_HOST_EVENT_DSP_FAIL);
    EXPECT_EQ(Read(ev), 0) << "one event";
    // Stopped until set up again.
    ASSERT_EQ(Write(SetupRecord()), 0);
    EXPECT_EQ(KernelContextViolations(), 0u);
}

TEST_F(PumpTest, AReadingApplicationKeepsTheDspRunningWithSync)
{
    // 40 s in all, longer than the 30 s after which a silent DSP is reset. The drain in each
    // second plays the application that keeps reading.
    for (int s = 0; s < 40; s++) {
        b.stepMs(1000);
        Drain();
    }
    EXPECT_FALSE(b.logHas("AcDrvErr: critical error syncFail applPollCount: 0"));
    AcNetworkPktReq_t req;
    std::vector<uint8_t> buf;
    FromDsp(DspPacket(0, 1, 20), true);
    EXPECT_EQ(ReadNetwork(req, buf), 1) << "still running";
}

// The loaded driver's ring indexes, [device][0 transmit, 1 receive]. Looked
// up through the module's own handle: a global lookup would keep the module
// mapped after it is unloaded.
uint32_t (*RxIndexes(bool network))[2]
{
    const char *name = network ? "ac49xNetworkBufferDescriptorCurrentIndex" : "ac49xHostBufferDescriptorCurrentIndex";
    std::string path = std::string(KernelModuleDir()) + "/dspdrv.ko";
    // RTLD_NOLOAD yields a handle only if the module is already mapped, and null otherwise, so
    // this cannot load a second copy by accident.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return nullptr;
    void *sym = dlsym(module, name);
    // Gives back just the reference taken above. The address stays valid as long as the board
    // keeps the module loaded, so it must not be used after an unload.
    dlclose(module);
    return static_cast<uint32_t(*)[2]>(sym);
}

// One kind of damage on one ring, with the text the driver logs for it.
struct RxErrorCase {
    const char *name;
    simdsp::RxFault fault;
    bool network;
    const char *error;  // what the receive reports
};

class RxErrorTest : public PumpTest, public ::testing::WithParamInterface<RxErrorCase> {
protected:
    // A no-wait read of the ring: 1 when something was delivered.
    ssize_t ReadRing(bool network)
    {
        if (network) {
            AcNetworkPktReq_t req;
            std::vector<uint8_t> buf;
            return ReadNetwork(req, buf);
        }
        AcHostEventReq_t ev{};
        ev.req = AC_READ_HOST_EVENT;
        return Read(ev);
    }
};

TEST_P(RxErrorTest, ASpoiltPacketIsLoggedItsSlotReleasedAndTheRingGoesOn)
{
    const RxErrorCase &c = GetParam();
    // The ring must be empty before the index is read, so that the slot noted below is the one the
    // spoilt packet goes into.
    Drain();
    uint32_t(*index)[2] = RxIndexes(c.network);
    ASSERT_NE(index, nullptr);
    const uint32_t slot = index[0][1];
    const uint32_t ring = c.network ? simdsp::map::kNetRxRing : simdsp::map::kHostRxRing;
    b.clearLog();

    (c.network ? dsp().faults.netRx : dsp().faults.hostRx) = c.fault;
    // An RTP packet or a digit event from the decoder, spoilt on its way
    // into the ring.
    auto packet = [&c] { return c.network ? DspPacket(0, 1, 160) : IbsEvent(0, 2, 5, 1, 12); };
    FromDsp(packet(), c.network);
    // The top bit of a slot's first word tells who holds it: clear once the DSP has filled it, set
    // when it has been given back. Descriptors lie 4 apart, so slot 3 is at ring + 12.
    ASSERT_EQ(dsp().word(ring + 4 * slot) & 0x80000000u, 0u) << "the DSP filled the slot";
    EXPECT_EQ(ReadRing(c.network), 0);
    EXPECT_TRUE(b.logHas(std::string("AcDrvErr: voppId[0]- Failed to read packets from VoPP due to ") + c.error))
        << c.error;
    EXPECT_EQ(LogCount("AcDrvErr: critical VoPP Rx Packet release called due to error"), 1u);
    EXPECT_NE(dsp().word(ring + 4 * slot) & 0x80000000u, 0u) << "slot released to the DSP";
    // The network ring has 48 slots and the host ring 34, so after slot 47 or 33 the index returns
    // to 0.
    EXPECT_EQ(index[0][1], (slot + 1) % (c.network ? 48 : 34)) << "the receive index moves past the slot";

    // What the DSP puts into the following slots arrives, around the ring
    // several times.
    int delivered = 0;
    // 200 packets go round the 48 slots more than four times and the 34 slots more than five. A
    // slot that was not given back would be met again and cost a delivery. The release count
    // staying at 1 shows that the fault spoilt a single packet.
    for (int n = 0; n < 200; n++) {
        FromDsp(packet(), c.network);
        delivered += ReadRing(c.network) == 1;
    }
    EXPECT_EQ(delivered, 200);
    EXPECT_EQ(LogCount("AcDrvErr: critical VoPP Rx Packet release called due to error"), 1u);
    EXPECT_EQ(KernelContextViolations(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pump, RxErrorTest,
    ::testing::Values(RxErrorCase{ "HostBadHeader", simdsp::RxFault::BadHeader, false, "RX_BAD_PACKET_HEADER critical " },
                      RxErrorCase{ "HostOversize", simdsp::RxFault::Oversize, false, "RX_PACKET_SIZE_ERR critical" },
                      RxErrorCase{ "HostOutsideArea", simdsp::RxFault::OutsideArea, false,
                                   "RX_BAD_PACKET_ADDR_ERR critical " },
                      RxErrorCase{ "NetworkBadHeader", simdsp::RxFault::BadHeader, true,
                                   "RX_BAD_PACKET_HEADER critical " },
                      RxErrorCase{ "NetworkOutsideArea", simdsp::RxFault::OutsideArea, true,
                                   "RX_BAD_PACKET_ADDR_ERR critical " }),
    [](const ::testing::TestParamInfo<RxErrorCase> &i) { return std::string(i.param.name); });

TEST_F(PumpTest, AReceiveIndexOutsideTheRingStartsOverAtTheFirstSlot)
{
    for (bool network : { false, true }) {
        SCOPED_TRACE(network ? "network ring" : "host ring");
        Drain();
        uint32_t(*index)[2] = RxIndexes(network);
        ASSERT_NE(index, nullptr);
        b.clearLog();
        // One past the last slot: valid indexes run to 47 on the network ring and to 33 on the
        // host ring. The value is written straight into the loaded driver's variable.
        index[0][1] = network ? 48 : 34;
        AcNetworkPktReq_t req;
        std::vector<uint8_t> buf;
        AcHostEventReq_t ev{};
        ev.req = AC_READ_HOST_EVENT;
        EXPECT_EQ(network ? ReadNetwork(req, buf) : Read(ev), 0);
        EXPECT_TRUE(b.logHas("AcDrvErr: voppId[0]- Failed to read packets from VoPP due to RX_BD_INDEX_ERR critical "));
        // The read that finds the bad index delivers nothing, but it puts the index back to 0, so
        // the next read starts from a valid slot.
        EXPECT_EQ(index[0][1], 0u);
    }
}

}  // namespace
