// The command builders against the simulated DSP on the in-process board:
// the bytes each builder sends, read where the DSP took them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Ac49xBoardFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tokens are split on white space, so a literal broken over two source lines needs a space at the
// join. Without it "23" and "26" would read as 0x2326, and the cast to a byte would keep 0x26 and
// lose the other. A token that does not start with a hex digit makes std::stoul throw.
Bytes Hex(const std::string &text)
{
    Bytes out;
    std::istringstream in(text);
    std::string b;
    while (in >> b)
        out.push_back((uint8_t)std::stoul(b, nullptr, 16));
    return out;
}

// A start past the end gives an empty result and n is cut to what is left, so a short packet makes
// the comparison fail and is not read out of bounds. The default n, npos, is the largest size_t
// and therefore means "to the end".
Bytes Tail(const Bytes &p, size_t from, size_t n = std::string::npos)
{
    if (from >= p.size())
        return {};
    n = std::min(n, p.size() - from);
    return Bytes(p.begin() + (long)from, p.begin() + (long)(from + n));
}

// True as well when from is at or past the end, so an empty packet passes. A test that cares about
// the length has to check it separately.
bool ZeroFrom(const Bytes &p, size_t from)
{
    for (size_t i = from; i < p.size(); i++)
        if (p[i])
            return false;
    return true;
}

class Ac49xCommands : public Ac49xBoardFixture {
protected:
    // Runs a builder; the one packet the DSP took (and read) from it, or
    // none.
    Bytes sent(const std::function<int()> &build, int expect = 0)
    {
        // The DSP's log grows over the whole test, so the new packet is found by comparing sizes
        // before and after. The refusal counter is compared in the same way.
        size_t before = dsp().received().size();
        unsigned refused = dsp().refusedCommands();
        int r = build();
        // A wrong status does not stop the helper. Some builders report a nonzero status and still
        // send, as the caller identification cases do, so the packet is looked for whatever was
        // returned.
        EXPECT_EQ(r, expect);
        // The builder has only queued its packet at this point. The DSP takes it when the clock is
        // stepped and service() runs, so reading the log before this would find nothing new.
        letDspRun();
        EXPECT_EQ(dsp().refusedCommands(), refused) << dsp().lastRefusal();
        // An empty result stands for "nothing reached the DSP"; the refusal tests check for it
        // with empty(). Tests that index into the result assert its size first.
        if (dsp().received().size() == before)
            return {};
        // One builder call must give one packet. Two would leave the first unseen, because just
        // the last one is returned.
        EXPECT_EQ(dsp().received().size(), before + 1);
        return dsp().received().back().bytes;
    }

};

// ---- channel configuration ----

TEST_F(Ac49xCommands, ChannelConfigurationDefaults)
{
    Ac49xChannelConfigurationAttr cc;
    Ac49xSetDefaultChannelConfigurationAttr(&cc, 0);
    // 36 bytes, which with the six header bytes make the 42 checked below. The three builders
    // share this payload and differ in byte 5 alone.
    const Bytes payload = Hex("00 00 52 80 A0 60 07 14 02 00 09 05 00 07 00 FF 00 09 00 00 06 02 18 13 00 03 00 23 "
                              "26 96 08 01 04 14 00 02");
    struct {
        int (*fn)(int, int, const Ac49xChannelConfigurationAttr *);
        uint8_t byte5;
    } kinds[] = { { Ac49xOpenChannelConfiguration, 0x3D },
                  { Ac49xUpdateChannelConfiguration, 0x01 },
                  { Ac49xMediatedChannelConfiguration, 0x2D } };
    for (auto &k : kinds) {
        Bytes p = sent([&] { return k.fn(0, 3, &cc); });
        ASSERT_EQ(p.size(), 42u);
        // Byte 1 carries the channel, here 3. The values of byte 5 have the form n * 4 + 1: 0x3D
        // is 15 * 4 + 1, 0x2D is 11 * 4 + 1 and 0x01 is 0 * 4 + 1.
        EXPECT_EQ(Tail(p, 0, 6), (Bytes{ 0xA0, 3, 0, 0, 0, k.byte5 }));
        EXPECT_EQ(Tail(p, 6), payload);
    }

    // Only flags 0 and 1 have defaults.
    Ac49xChannelConfigurationAttr other;
    // The fill makes untouched bytes visible: a setter that merely returned on flag 2 would leave
    // 0x5A behind, while the check wants the record cleared.
    std::memset(&other, 0x5A, sizeof other);
    Ac49xSetDefaultChannelConfigurationAttr(&other, 2);
    EXPECT_TRUE(ZeroFrom(Bytes((uint8_t *)&other, (uint8_t *)&other + sizeof other), 0));
    Ac49xSetDefaultChannelConfigurationAttr(&other, 1);
    EXPECT_EQ(other.param24, 10);
    EXPECT_EQ(other.param19, 0);

    // The setup record: each part by its own defaults, both kinds and
    // directions; the close records are left alone.
    auto setup = std::make_unique<Ac49xSetupChannelAttr>();
    // Filled again so that fields the setter writes can be told from those it skips. A caller
    // cannot rely on this setter to initialise the close records, which still hold 0x5A5A5A5A at
    // the end.
    std::memset(setup.get(), 0x5A, sizeof *setup);
    Ac49xSetDefaultSetupChannelAttr(setup.get());
    // param19 is 0 under flag 1, as checked above, so 32 here shows that the regular record is not
    // filled with the flag 1 defaults.
    EXPECT_EQ(setup->ChannelConfiguration.param19, 32);
    EXPECT_EQ(setup->MediatedChannelConfiguration.param24, 10);
    EXPECT_EQ(setup->SrtpProtectionConfiguration[1][1].param00, 1);
    EXPECT_EQ(setup->SrtpProtectionConfiguration_Format1[0][1].param00, 1);
    // The two elements of this array get different values, 7 and 16, so neither can stand in for
    // the other.
    EXPECT_EQ(setup->ThreeGppUserPlaneInitializationConfiguration[0].param10, 7);
    EXPECT_EQ(setup->ThreeGppUserPlaneInitializationConfiguration[1].param10, 16);
    EXPECT_EQ(setup->ThreeGppUserPlaneInitializationConfiguration[1].param13, 0);
    EXPECT_EQ(setup->Reserved0, 0);
    EXPECT_EQ(setup->Reserved1, 5);
    EXPECT_EQ(setup->CloseRtpChannelConfiguration[1].param00, 0x5A5A5A5A);
}

TEST_F(Ac49xCommands, ChannelConfigurationCutsSplitFieldToItsWidth)
{
    Ac49xChannelConfigurationAttr cc;
    // With the rest of the record zero, a bit set after the header can come from param69 alone.
    std::memset(&cc, 0, sizeof cc);
    // 2047 is eleven one bits. They land as two bits in byte 32 (0x60), one in byte 34 (0x01) and
    // eight in byte 35 (0xFF).
    cc.param69 = 2047;
    Bytes ones = sent([&] { return Ac49xOpenChannelConfiguration(0, 0, &cc); });
    ASSERT_EQ(ones.size(), 42u);
    EXPECT_EQ(ones[32], 0x60);
    EXPECT_EQ(ones[34], 0x01);
    EXPECT_EQ(ones[35], 0xFF);
    // 2048 has just bit 11 set, one above the field. It must vanish and not spill into a
    // neighbouring field, which leaves the whole payload zero.
    cc.param69 = 2048;
    Bytes cut = sent([&] { return Ac49xOpenChannelConfiguration(0, 0, &cc); });
    EXPECT_TRUE(ZeroFrom(cut, 6));
}

TEST_F(Ac49xCommands, AdvancedChannelConfiguration)
{
    Ac49xAdvancedChannelConfigurationAttr adv;
    Ac49xSetDefaultAdvancedChannelConfigurationAttr(&adv);
    EXPECT_EQ(adv.param00, 8);
    Bytes p = sent([&] { return Ac49xAdvancedChannelConfiguration(0, 1, &adv); });
    ASSERT_EQ(p.size(), 38u);
    EXPECT_EQ(p[5], 0x05);
    EXPECT_EQ(Tail(p, 6), Hex("0A 64 00 23 00 00 00 23 00 EC 00 20 80 50 00 00 00 3C 80 0A 00 00 03 14 04 03 00 00 "
                              "00 02 10 02"));

    // Byte 18 bit 6: set by param22 before param33 is looked at.
    struct {
        int p22, p33;
        bool set;
    } cases[] = { { 1, 0, true }, { 0, 1, true }, { 0, 0, false }, { 2, 0, true }, { 0, 2, false } };
    // The value 2 separates the two tests: in param22 it sets the bit, so a nonzero value is
    // enough there, while in param33 it does not. The default byte 18 is 0x80, hence the mask 0x40
    // to look at bit 6 alone.
    for (auto &c : cases) {
        adv.param22 = c.p22;
        adv.param33 = c.p33;
        Bytes q = sent([&] { return Ac49xAdvancedChannelConfiguration(0, 1, &adv); });
        ASSERT_EQ(q.size(), 38u);
        EXPECT_EQ((q[18] & 0x40) != 0, c.set) << c.p22 << " " << c.p33;
    }
}

TEST_F(Ac49xCommands, CloseChannelIsHeaderOnly)
{
    Bytes p = sent([] { return Ac49xCloseChannelConfiguration(0, 5); });
    EXPECT_EQ(p, (Bytes{ 0xA0, 5, 0, 0, 0, 0x09 }));
}

// ---- RTP and RTCP ----

TEST_F(Ac49xCommands, RtpActivateUpdateAndClose)
{
    Ac49xRtpChannelConfigurationAttr rtp;
    Ac49xSetDefaultRtpChannelConfigurationAttr(&rtp);
    // 59 bytes, so they cover packet bytes 6 to 64. Bytes 65 and 66 are checked next and the rest,
    // up to byte 139, is zero while no text is set.
    const Bytes head = Hex("00 00 08 08 00 00 64 65 00 00 00 00 00 00 00 00 8D 03 69 00 A0 A0 13 88 03 03 60 00 01 "
                           "F4 60 68 6A 6A 78 00 01 F4 04 00 00 00 00 00 18 00 00 00 00 69 00 00 00 00 00 00 79 05 00");
    struct {
        int (*fn)(int, int, const Ac49xRtpChannelConfigurationAttr *);
        uint8_t byte5;
    } kinds[] = { { Ac49xActivateRegularRtpChannelConfiguration, 0x0D },
                  { Ac49xUpdateRegularRtpChannelConfiguration, 0x11 },
                  { Ac49xActivateMediatedRtpChannelConfiguration, 0x41 },
                  { Ac49xUpdateMediatedRtpChannelConfiguration, 0x45 } };
    for (auto &k : kinds) {
        Bytes p = sent([&] { return k.fn(0, 2, &rtp); });
        ASSERT_EQ(p.size(), 140u);
        EXPECT_EQ(p[5], k.byte5);
        EXPECT_EQ(Tail(p, 6, head.size()), head);
        // param105 and param104 default to 3 and 6.
        EXPECT_EQ(Tail(p, 65, 2), (Bytes{ 0x00, 0x36 }));
        EXPECT_TRUE(ZeroFrom(p, 67));
    }

    // A text length of 200 sends 64 bytes of text.
    rtp.param31 = 200;
    for (int i = 0; i < AC49X_TEXT_SIZE; i++)
        rtp.param86[i] = (char)('a' + i % 26);
    Bytes p = sent([&] { return Ac49xActivateRegularRtpChannelConfiguration(0, 2, &rtp); });
    ASSERT_EQ(p.size(), 140u);
    EXPECT_EQ(p[33], 64);
    EXPECT_EQ(Tail(p, 72, 64), Bytes(rtp.param86, rtp.param86 + 64));
    rtp.param31 = 3;
    p = sent([&] { return Ac49xActivateRegularRtpChannelConfiguration(0, 2, &rtp); });
    // The record still has 'd' as its fourth character, so the zero shows that the copy stops at
    // the length of 3 and that the longer text sent before has not stayed in the packet.
    EXPECT_EQ(Tail(p, 72, 4), (Bytes{ 'a', 'b', 'c', 0 }));

    Ac49xCloseRtpChannelConfigurationAttr close;
    Ac49xSetDefaultCloseRtpChannelConfigurationAttr(&close);
    p = sent([&] { return Ac49xCloseRegularRtpChannelConfiguration(0, 2, &close); });
    ASSERT_EQ(p.size(), 78u);
    EXPECT_EQ(p[5], 0x15);
    EXPECT_TRUE(ZeroFrom(p, 6));
    // 3 has two bits set but byte 6 comes out as 0x80, so the field is one bit wide and the upper
    // bit is dropped.
    close.param00 = 3;
    // As in the activate packet, 200 is cut to 64, in the length at byte 8 and in the text at
    // bytes 9 to 72.
    close.param03 = 200;
    std::memset(close.param04, 'x', sizeof close.param04);
    p = sent([&] { return Ac49xCloseMediatedRtpChannelConfiguration(0, 2, &close); });
    ASSERT_EQ(p.size(), 78u);
    EXPECT_EQ(p[5], 18 * 4 + 1);
    EXPECT_EQ(p[6], 0x80);
    EXPECT_EQ(p[8], 64);
    EXPECT_EQ(Tail(p, 9, 64), Bytes(64, 'x'));
    EXPECT_TRUE(ZeroFrom(p, 73));
}

TEST_F(Ac49xCommands, RtcpCommands)
{
    Ac49xRtcpXrConfigurationAttr xr;
    Ac49xSetDefaultRtcpXrConfigurationAttr(&xr);
    Bytes p = sent([&] { return Ac49xRegularChannelRtcpXrConfiguration(0, 1, &xr); });
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[5], 36 * 4 + 1);
    EXPECT_EQ(Tail(p, 6), Hex("00 10 00 CD 00 C8 01 90 00 41"));

    // 0x1FF does not fit its byte and goes out as 0xFF, with no carry into byte 6. The second
    // value follows with its high byte first, in bytes 8 to 11.
    Ac49xRtcpParametersAttr par{ 0x1FF, 0x12345678 };
    p = sent([&] { return Ac49xSetMediatedRtcpParameters(0, 1, &par); });
    EXPECT_EQ(Tail(p, 4), Hex("00 2F 00 FF 12 34 56 78 00 00 00 00"));
    EXPECT_EQ(sent([] { return Ac49xGetRegularChannelRtcpXrVoiceQualityStatisticsCommand(0, 1); }),
              Hex("A0 01 00 00 00 9F"));

    Ac49xRtcpAppAttr app;
    std::memset(&app, 0, sizeof app);
    // The two values share byte 6: 1 in the top bit and 0x1F in the low five bits give 0x9F.
    app.param00 = 1;
    app.param01 = 0x1F;
    std::memcpy(app.param02, "NAME", 4);
    for (int i = 0; i < AC49X_RTCP_APP_DATA_SIZE; i++)
        app.param04[i] = (uint8_t)i;
    // param03 is still 0 here, so the packet ends after the four name bytes at 14 to 17 and none
    // of the data is sent.
    p = sent([&] { return Ac49xSendRegularRtcpAppCommand(0, 1, &app); });
    ASSERT_EQ(p.size(), 18u);
    EXPECT_EQ(Tail(p, 4), Hex("00 73 9F 00 00 00 00 00 00 00 4E 41 4D 45"));
    // param03 counts words of four bytes: 16 words are 64 bytes, which start at byte 18 and make
    // 18 + 64 = 82.
    app.param03 = 16;
    p = sent([&] { return Ac49xSendMediatedRtcpAppCommand(0, 1, &app); });
    ASSERT_EQ(p.size(), 82u);
    EXPECT_EQ(Tail(p, 8, 2), (Bytes{ 0, 16 }));
    EXPECT_EQ(Tail(p, 18), Bytes(app.param04, app.param04 + 64));
    // More words than the record holds: refused, nothing sent.
    app.param03 = 17;
    EXPECT_TRUE(sent([&] { return Ac49xSendRegularRtcpAppCommand(0, 1, &app); }, -1).empty());
}

// ---- media protection ----

TEST_F(Ac49xCommands, SrtpAndPacketCableProtection)
{
    Ac49xSrtpProtectionConfigurationAttr srtp;
    Ac49xSetDefaultSrtpProtectionConfigurationAttr(&srtp, 0);
    const Bytes payload = Hex("00 02 F8 00 14 10 00 0A 14 10 00 0A 10 0E 0E");
    Bytes p = sent([&] { return Ac49xRegularChannelSrtpProtectionConfiguration(0, 2, &srtp); });
    ASSERT_EQ(p.size(), 268u);
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[5], 0x5D);
    EXPECT_EQ(Tail(p, 6, payload.size()), payload);
    EXPECT_TRUE(ZeroFrom(p, 6 + payload.size()));
    // Within these 15 bytes, flag 1 differs from flag 0 in the top bit of byte 6 alone.
    Ac49xSetDefaultSrtpProtectionConfigurationAttr(&srtp, 1);
    p = sent([&] { return Ac49xRegularChannelSrtpProtectionConfiguration(0, 2, &srtp); });
    EXPECT_EQ(p[6], 0x80);
    EXPECT_EQ(Tail(p, 7, payload.size() - 1), Tail(payload, 1));
    p = sent([&] { return Ac49xUpdateRegularChannelSrtpProtectionConfiguration(0, 2, &srtp); });
    EXPECT_EQ(p[5], 0xD1);

    // Key material: bytes 0-29 to 40-69, three bits of byte 30, 31-40 to 72-81.
    for (int i = 0; i < AC49X_SRTP_KEY_AREA_SIZE; i++)
        srtp.param21[i] = (uint8_t)(0xC0 + i);
    p = sent([&] { return Ac49xRegularChannelSrtpProtectionConfiguration(0, 2, &srtp); });
    EXPECT_EQ(Tail(p, 40, 30), Bytes(srtp.param21, srtp.param21 + 30));
    EXPECT_EQ(p[70], 0);
    // Source byte 30 is 0xDE, and its low three bits are 6.
    EXPECT_EQ(p[71], (0xC0 + 30) & 7);
    EXPECT_EQ(Tail(p, 72, 10), Bytes(srtp.param21 + 31, srtp.param21 + 41));
    EXPECT_TRUE(ZeroFrom(p, 82));

    Ac49xSrtpProtectionConfiguration_Format1Attr f1;
    Ac49xSetDefaultSrtpProtectionConfiguration_Format1Attr(&f1, 0);
    p = sent([&] { return Ac49xRegularChannelSrtpProtectionConfiguration_Format1(0, 2, &f1); });
    ASSERT_EQ(p.size(), 268u);
    // Byte 4 sets this form apart, 0x10 against 0 for the plain one. The default payload is the
    // same.
    EXPECT_EQ(p[4], 0x10);
    EXPECT_EQ(Tail(p, 6, payload.size()), payload);

    Ac49xPacketCableProtectionConfigurationAttr pc;
    Ac49xSetDefaultPacketCableProtectionConfigurationAttr(&pc);
    p = sent([&] { return Ac49xRegularChannelPacketCableProtectionConfiguration(0, 2, &pc); });
    ASSERT_EQ(p.size(), 268u);
    EXPECT_EQ(p[5], 0x5D);
    // Packet length and byte 5 are the same as for SRTP, so byte 7 is what differs: 1 here, 2 in
    // the SRTP payload.
    EXPECT_EQ(p[7], 1);
    EXPECT_EQ(Tail(p, 8, 9), Hex("F8 00 AE 10 30 04 14 10 00"));
}

TEST_F(Ac49xCommands, ProtectionTestLengthFollowsTheCutLengths)
{
    auto test = std::make_unique<Ac49xProtectionTestAttr>();
    std::memset(test.get(), 0, sizeof *test);
    std::memset(test->param03, 0x77, sizeof test->param03);
    // param00 and param02 are both data lengths, and the packet is ten bytes plus their sum: 10 +
    // 3 + 5 = 18.
    test->param00 = 3;
    test->param02 = 5;
    test->param01 = 2;
    Bytes p = sent([&] { return Ac49xProtectionTestCommand(0, 1, test.get()); });
    EXPECT_EQ(Tail(p, 4), Hex("00 C3 03 02 00 05 77 77 77 77 77 77 77 77"));
    // Lengths above their widths count as cut: 32 + 2048 + 3 is 3.
    test->param00 = 32;
    test->param02 = 2048 + 3;
    // 32 is cut to five bits and becomes 0, and 2051 is cut to eleven bits and becomes 3. The
    // packet is then 10 + 0 + 3 = 13 bytes, so its size must be worked out from the cut values and
    // not from those in the record.
    p = sent([&] { return Ac49xProtectionTestCommand(0, 1, test.get()); });
    EXPECT_EQ(p.size(), 13u);

    // 1591 bytes of data: too large for the host ring, and not copied.
    test->param00 = 31;
    test->param02 = 1560;
    // Called directly and not through sent(), since there is no packet for the DSP to take. The
    // data is 0x77 throughout, so the zeros in Packet afterwards show that the copy was skipped.
    EXPECT_EQ(Ac49xProtectionTestCommand(0, 1, test.get()), TX_BUFFER_DESCRIPTOR_FULL_ERR);
    EXPECT_TRUE(ZeroFrom(Bytes(Packet + 10, Packet + 1601), 0));
}

// ---- coders, voice enhancement and conferences ----

TEST_F(Ac49xCommands, CoderConfigurationDefaults)
{
    Ac49xCodecConfigurationAttr codec;
    Ac49xSetDefaultCodecConfigurationAttr(&codec);
    Bytes p = sent([&] { return Ac49xCodecConfiguration(0, 0, &codec); });
    ASSERT_EQ(p.size(), 14u);
    EXPECT_EQ(p[5], 24 * 4 + 1);
    EXPECT_EQ(Tail(p, 6), Hex("0C 20 00 0F 40 00 08 00"));

    Ac49xAcousticEchoCancelerConfigurationAttr aec;
    Ac49xSetDefaultAcousticEchoCancelerConfigurationAttr(&aec);
    p = sent([&] { return Ac49xAcousticEchoCancelerConfiguration(0, 0, &aec); });
    EXPECT_EQ(Tail(p, 4), Hex("00 79 00 00 7F D0 05 31 00 0D"));

    Ac49xG7111InitializationConfigurationAttr g7111;
    Ac49xSetDefaultG7111InitializationConfigurationAttr(&g7111);
    p = sent([&] { return Ac49xG7111InitializationConfiguration(0, 0, &g7111); });
    EXPECT_EQ(Tail(p, 4), Hex("00 C9 01 04"));

    // An AMR entry count above the record's eight writes eight entries.
    Ac49xRfc3267AmrInitializationConfigurationAttr amr;
    Ac49xSetDefaultRfc3267AmrInitializationConfigurationAttr(&amr);
    for (int i = 0; i < 4 * AC49X_AMR_ENTRIES; i++)
        amr.param12[i] = 0xFF;
    // The count itself is sent as given: byte 16 holds 31 << 3. Just the loop over the entries is
    // held to eight, so the packet keeps its 52 bytes and its last byte stays zero.
    amr.param10[0] = 31;
    p = sent([&] { return Ac49xRfc3267AmrInitializationConfiguration(0, 0, &amr); });
    ASSERT_EQ(p.size(), 52u);
    EXPECT_EQ(Tail(p, 9, 3), (Bytes{ 0x00, 0x07, 0x07 }));
    EXPECT_EQ(p[16], 31 << 3);
    EXPECT_EQ(Tail(p, 48, 4), (Bytes{ 0xFF, 0xFF, 0xF0, 0x00 }));

    Ac49xNetworkAcousticEchoSuppressorConfigurationAttr naes;
    Ac49xSetDefaultNetworkAcousticEchoSuppressorConfigurationAttr(&naes);
    p = sent([&] { return Ac49xNetworkAcousticEchoSuppressorConfiguration(0, 0, &naes); });
    ASSERT_EQ(p.size(), 30u);
    EXPECT_EQ(Tail(p, 6), Hex("00 00 00 00 00 00 00 14 00 20 00 20 00 00 00 C8 00 00 01 90 00 17 00 01"));
}

TEST_F(Ac49xCommands, Conferences)
{
    Ac49x3WayConferenceConfigurationAttr three;
    Ac49xSetDefault3WayConferenceConfigurationAttr(&three);
    Bytes p = sent([&] { return Ac49xActivateOrDeactivate3WayConferenceConfiguration(0, 0, &three); });
    ASSERT_EQ(p.size(), 26u);
    EXPECT_EQ(p[5], 0x59);
    EXPECT_EQ(p[23], 0xEE);
    // Byte 23 holds the one nonzero default. Clearing it in the local copy lets a single check
    // cover the rest of the payload.
    p[23] = 0;
    EXPECT_TRUE(ZeroFrom(p, 6));
    three.param00 = 1;
    three.param02 = 1;
    three.param03 = 1;
    p = sent([&] { return Ac49xActivateOrDeactivate3WayConferenceConfiguration(0, 0, &three); });
    EXPECT_EQ(Tail(p, 6, 2), (Bytes{ 0x01, 0x81 }));

    Ac49x4WayConferenceConfigurationAttr four;
    Ac49xSetDefault4WayConferenceConfigurationAttr(&four);
    p = sent([&] { return Ac49xOpen4WayConferenceConfiguration(0, &four); });
    EXPECT_EQ(p, Hex("A0 00 00 00 00 99 00 00 7B DE"));
    four.param00 = 5;
    // The close command takes the same record as the open command but sends a shorter packet of 8
    // bytes, with param00 at its end. Neither takes a channel, and byte 1 is 0.
    EXPECT_EQ(sent([&] { return Ac49xClose4WayConferenceConfiguration(0, &four); }), Hex("A0 00 00 00 00 A1 00 05"));

    Ac49x4WayConferenceLegConfigurationAttr leg{ 1, 2, 3 };
    p = sent([&] { return Ac49xAdd4WayConferenceLegConfiguration(0, 4, &leg); });
    // The first two values share byte 6 as 0x42 and the third fills byte 7.
    EXPECT_EQ(p, Hex("A0 04 00 00 00 A5 42 03"));
}

TEST_F(Ac49xCommands, OtherChannelKindsDefaults)
{
    Ac49xAtmChannelConfigurationAttr atm;
    Ac49xSetDefaultAtmChannelConfigurationAttr(&atm);
    Bytes p = sent([&] { return Ac49xActivateRegularAtmChannelConfiguration(0, 1, &atm); });
    ASSERT_EQ(p.size(), 18u);
    EXPECT_EQ(p[5], 0x19);
    EXPECT_EQ(Tail(p, 6), Hex("00 00 00 40 10 10 00 0F 00 00 00 00"));

    Ac49x3GppIubChannelConfigurationAttr iub;
    Ac49xSetDefault3GppIubChannelConfigurationAttr(&iub);
    p = sent([&] { return Ac49xActivate3GppIubChannelConfiguration(0, 1, &iub); });
    ASSERT_EQ(p.size(), 46u);
    EXPECT_EQ(Tail(p, 6, 5), Hex("C0 00 01 F4 07"));
    // Eight values four bytes apart, from p[14] = 2 to p[42] = 9.
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(p[14 + 4 * k], k + 2);
    EXPECT_EQ(p[45], 1);

    Ac49xDataRelayConfigurationAttr relay;
    Ac49xSetDefaultDataRelayConfigurationAttr(&relay);
    p = sent([&] { return Ac49xActivateDataRelayConfiguration(0, 1, &relay); });
    EXPECT_EQ(Tail(p, 6), Hex("84 8C 8C 08 73 73 00 00 00 00 00 00"));
}

// ---- runtime commands ----

TEST_F(Ac49xCommands, InBandSignals)
{
    EXPECT_EQ(sent([] { return Ac49xSendIbsStop(0, 2); }), Hex("A0 02 00 00 00 07"));

    Ac49xIbsStringAttr ibs;
    std::memset(&ibs, 0, sizeof ibs);
    ibs.param00 = 2;
    ibs.param01 = 1;
    ibs.param02 = 0x1234;
    ibs.param03 = ibs.param04 = 100;
    // Two entries share a byte, the earlier one in the upper half: 7 and 1 become 0x71 in byte 21.
    ibs.param05[1] = 7;
    ibs.param05[2] = 1;
    Bytes p = sent([&] { return Ac49xSendIbsString(0, 2, &ibs); });
    ASSERT_EQ(p.size(), 80u);
    EXPECT_EQ(Tail(p, 4, 18), Hex("00 03 40 01 00 00 12 34 00 00 00 64 00 00 00 64 00 71"));
    EXPECT_TRUE(ZeroFrom(p, 22));

    Ac49xExtendedIbsStringAttr ext;
    std::memset(&ext, 0, sizeof ext);
    // Every other bit is set, so a value wider than its field would show in its neighbour. The
    // entry starts with 0x15 and not 0x55, which means that its top two bits stay clear.
    for (int i = 0; i < 24; i++)
        ext.param07[i] = 0x55555555;
    ext.param02 = 1;
    ext.param04[0] = 0x123;
    p = sent([&] { return Ac49xSendExtendedIbsString(0, 2, &ext); });
    ASSERT_EQ(p.size(), 28u);
    EXPECT_EQ(Tail(p, 4, 10), Hex("00 3F 00 01 00 00 00 00 01 23"));
    EXPECT_EQ(Tail(p, 22), Hex("15 55 55 55 55 55"));
    // Each entry takes six bytes after the first 22: 22 + 6 = 28 for one entry, 22 + 36 = 58 for
    // six.
    ext.param02 = 6;
    EXPECT_EQ(sent([&] { return Ac49xSendExtendedIbsString_Format0(0, 2, &ext); }).size(), 58u);
}

TEST_F(Ac49xCommands, CasAndPlayback)
{
    auto cas = std::make_unique<Ac49xCasStringAttr>();
    std::memset(cas.get(), 0, sizeof *cas);
    cas->param00 = cas->param01 = 1;
    cas->param02 = 2;
    cas->param03 = 258;
    // Seven values an entry. The first six are single bits packed from the top of a byte, so 1 0 1
    // 0 1 0 gives 0xA8 and 0 1 0 1 0 1 gives 0x54. The seventh goes out as 16 bits with the high
    // byte first, 4660 as 12 34 and 300 as 01 2C. An entry is thus four bytes, and 12 + 2 * 4 =
    // 20.
    const s32 entries[14] = { 1, 0, 1, 0, 1, 0, 4660, 0, 1, 0, 1, 0, 1, 300 };
    std::memcpy(cas->param04, entries, sizeof entries);
    Bytes p = sent([&] { return Ac49xSendCasString(0, 1, cas.get()); });
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(Tail(p, 6), Hex("C0 02 00 00 01 02 A8 00 12 34 54 00 01 2C"));

    p = sent([] { return Ac49xPlaybackEnd(0, 1); });
    ASSERT_EQ(p.size(), 16u);
    // sent() returns just the bytes, so the packet's kind is read from the log, where it is still
    // the last entry.
    EXPECT_TRUE(dsp().received().back().network);
    EXPECT_EQ(p[3], PROTOCOL__PLAYBACK_COMMAND);
    EXPECT_EQ(p[4], 0x03);
    p = sent([] { return Ac49xPlaybackTdmStart(0, 1, 0x1AB, 3); });
    // 0x1AB is cut to its low eight bits, 0xAB.
    EXPECT_EQ(Tail(p, 4, 2), (Bytes{ 0x80, 0xAB }));
    p = sent([] { return Ac49xPlaybackPlaySilence(0, 1, 0x7123456); });
    // The 7 lies above the low 24 bits of the duration argument and is dropped, leaving 00 12 34
    // 56.
    EXPECT_EQ(Tail(p, 4), Hex("02 00 00 00 00 12 34 56 00 00 00 00"));

    Bytes voice(160, 0x55);
    Packet[2] = 0x7F;  // left by an earlier user of the buffer
    // Byte 2 must come out as 0, so the builder has to write its whole four-byte header and cannot
    // rely on a cleared buffer. The samples follow directly: 4 + 160 = 164.
    p = sent([&] { return Ac49xPlaybackPlayVoice(0, 1, voice.data(), (int)voice.size()); });
    ASSERT_EQ(p.size(), 164u);
    EXPECT_EQ(Tail(p, 0, 4), (Bytes{ 0xA0, 1, 0, PROTOCOL__PLAYBACK_VOICE }));
    EXPECT_EQ(Tail(p, 4), voice);
}

TEST_F(Ac49xCommands, MuteCng)
{
    Ac49xMuteCngAttr mute{ 1, 1, 63, 0, 0, 0 };
    Bytes p = sent([&] { return Ac49xMuteCngCommand(0, 1, &mute); });
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[5], 0xDF);
    EXPECT_EQ(Tail(p, 6), Hex("01 01 00 3F 00 00 00 00 00 00"));
    // Negative values go out as 16-bit two's complement: -16770 is 0xBE7E and -258 is 0xFEFE. The
    // first value keeps its low byte, 0x34.
    Ac49xMuteCngAttr device{ 0x1234, 1, -16770, -258, 0, 2580 };
    p = sent([&] { return Ac49xMuteCngCommand(0, 1, &device); });
    EXPECT_EQ(Tail(p, 6), Hex("34 01 BE 7E FE FE 00 00 0A 14"));
}

TEST_F(Ac49xCommands, FramerLengthLimits)
{
    auto msg = std::make_unique<Ac49xFramerMessageAttr>();
    std::memset(msg.get(), 0xAB, sizeof *msg);
    msg->param00 = 0x12;
    struct {
        int (*fn)(int, int, const Ac49xFramerMessageAttr *, u8 *, int);
        int limit;
    } framers[] = { { Ac49xSendHdlcFramerMessage, 3198 }, { Ac49xSs7Mtp1Command, 3198 }, { Ac49xDuaFramerCommand, 64 } };
    for (auto &f : framers) {
        // The limit is inclusive: one byte more is refused with -1 before anything is queued,
        // while the limit itself is built.
        msg->param01 = (u16)(f.limit + 1);
        EXPECT_TRUE(sent([&] { return f.fn(0, 1, msg.get(), nullptr, 0); }, -1).empty()) << f.limit;
        msg->param01 = (u16)f.limit;
        // 14 bytes come before the data. The ring holds 34 * 44 = 1496 bytes, so 3198 + 14 = 3212
        // cannot go out but 64 + 14 = 78 can.
        if (f.limit + 14 > 1496) {
            // Larger than the host ring carries: built whole, refused by the transport.
            EXPECT_EQ(f.fn(0, 1, msg.get(), nullptr, 0), TX_BUFFER_DESCRIPTOR_FULL_ERR);
            EXPECT_EQ(Tail(Bytes(Packet, Packet + AC49X_COMMAND_PACKET_SIZE), 11, 3), (Bytes{ 0x12, 0x0C, 0x7E }));
            // The data reaches the last byte of the buffer, so the builder's limit leaves no room
            // for a longer message.
            EXPECT_EQ(Packet[AC49X_COMMAND_PACKET_SIZE - 1], 0xAB);
        } else {
            Bytes p = sent([&] { return f.fn(0, 1, msg.get(), nullptr, 0); });
            ASSERT_EQ(p.size(), 78u);
            EXPECT_EQ(Tail(p, 4, 10), Hex("00 7B 00 00 00 00 00 12 00 40"));
        }
    }
}

// ---- caller identification ----

TEST_F(Ac49xCommands, DtmfCallerIdentification)
{
    Ac49xCallerIdAttr attr{};
    // attr is shared between calls, and its fields not set here stay zero. The status is passed on
    // to sent(), which still returns the packet when it is nonzero.
    auto send = [&](int variant, const std::string &text, int strict, int status) {
        Ac49xCallerIdMessage msg{};
        attr.param00 = variant;
        attr.param02 = strict;
        msg.Type = 0;
        msg.Length = (u8)text.size();
        std::memcpy(msg.Message, text.data(), text.size());
        return sent([&] { return Ac49xSendCallerIdMessage(0, 1, &attr, &msg); }, status);
    };
    Bytes p = send(8, "A123C", 0, 0);
    ASSERT_EQ(p.size(), 39u);
    EXPECT_EQ(Tail(p, 4, 4), Hex("10 3F 01 05"));
    EXPECT_EQ(p[20], 0x0C);
    EXPECT_EQ(Tail(p, 22, 8), Hex("00 00 00 46 00 00 00 46"));
    // A byte for each digit, with its code in the upper half and 1 in the lower: '1' becomes 0x11,
    // 'A' becomes 0xC1 and 'C' becomes 0xE1.
    EXPECT_EQ(Tail(p, 34), Hex("C1 11 21 31 E1"));

    struct {
        int variant;
        const char *text;
        int strict, status, digits;
    } cases[] = {
        { 8, "A12", 0, 7, 3 },  { 8, "1A2C", 0, 6, 4 }, { 8, "A1C2", 0, 1, 3 }, { 8, "A1C", 1, 9, 3 },
        { 9, "D1#", 0, 0, 3 },  { 9, "D12#", 0, 8, 4 }, { 9, "C12#", 0, 0, 4 }, { 9, "B1#", 0, 6, 0 },
        { 9, "D1*2#", 0, 1, 3 }, { 10, "1*2", 0, 4, 3 }, { 12, "1*2", 0, 4, 3 }, { 11, "A1234C", 0, 0, 6 },
        { 11, "A3C", 0, 4, 3 },  { 11, "AB3C", 0, 0, 4 }, { 11, "A1C2", 0, 1, 2 }, { 8, "", 0, 1, 0 },
        { 8, "A1x2C", 0, 10, 4 }, { 3, "123", 0, 0, 0 },
        { 10, "1234567890123456789012345678901", 0, 2, 29 },
        { 8, "A234567890123456789012345678901", 1, 9, 29 },
    };
    // A nonzero status does not hold the packet back; it tells what was wrong with the text while
    // the digits taken so far still go out. "A1x2C" gives 10 with four digits, one fewer than its
    // characters, and both texts of 31 characters end at 29 digits. The same text can differ by
    // variant: "A1C2" sends three digits under 8 and two under 11.
    for (auto &c : cases) {
        p = send(c.variant, c.text, c.strict, c.status);
        ASSERT_EQ(p.size(), 34u + c.digits) << c.text;
        EXPECT_EQ(p[7], c.digits) << c.text;
    }
    p = send(10, "1*2", 0, 4);
    // The two times are 0x32, or 50, for this variant, against 0x46, or 70, for variant 8 above.
    EXPECT_EQ(Tail(p, 22, 8), Hex("00 00 00 32 00 00 00 32"));
    // An unknown variant is different from a faulty text: status 5 comes with no packet at all.
    EXPECT_TRUE(send(13, "A1C", 0, 5).empty());
}

TEST_F(Ac49xCommands, FskCallerIdentification)
{
    Ac49xCallerIdAttr attr{ 5, 1, 1, 0, 1 };
    Ac49xCallerIdMessage msg{};
    msg.Type = 0x80;
    msg.Length = 3;
    msg.Message[0] = 1;
    msg.Message[1] = 2;
    msg.Message[2] = 3;
    Bytes p = sent([&] { return Ac49xSendCallerIdMessage(0, 1, &attr, &msg); });
    ASSERT_EQ(p.size(), 19u);
    EXPECT_EQ(Tail(p, 4), Hex("00 17 00 00 00 00 05 52 00 00 80 03 01 02 03"));
    msg.Type = 0x40;
    msg.Length = 16;
    // Under type 0x40 one byte beyond Length is sent: 16 + 16 + 1 = 33, with Message[16] last.
    // Under type 0x80 above, the packet was 16 + 3 = 19, with no extra byte.
    msg.Message[16] = 0xEE;
    p = sent([&] { return Ac49xSendCallerIdMessage(0, 1, &attr, &msg); });
    ASSERT_EQ(p.size(), 33u);
    EXPECT_EQ(p.back(), 0xEE);
}

// ---- refusals before anything is sent ----

TEST_F(Ac49xCommands, BuffersLeftByEarlierCommandsNeverGoOut)
{
    // An extended string outside its counts is refused.
    Ac49xExtendedIbsStringAttr ext{};
    // The accepted range is 1 to 6, and 6 is sent in the InBandSignals test. The negative count
    // must be caught too, and not be taken for a small number.
    for (int n : { 0, 7, -1 }) {
        ext.param02 = n;
        EXPECT_TRUE(sent([&] { return Ac49xSendExtendedIbsString(0, 1, &ext); }, -1).empty()) << n;
    }
    auto f1 = std::make_unique<Ac49xExtendedIbsString_Format1Attr>();
    std::memset(f1.get(), 0, sizeof *f1);
    f1->param02 = 41;
    EXPECT_TRUE(sent([&] { return Ac49xSendExtendedIbsString_Format1(0, 1, f1.get()); }, -1).empty());
    f1->param02 = 40;
    // The fill is longer than the 74-byte packet, so a byte that the builder forgot to write would
    // go out as 0xEE and fail the zero check.
    std::memset(Packet, 0xEE, 100);
    Bytes p = sent([&] { return Ac49xSendExtendedIbsString_Format1(0, 1, f1.get()); });
    ASSERT_EQ(p.size(), 74u);
    EXPECT_EQ(Tail(p, 4, 4), (Bytes{ 0x10, 0x3F, 0, 40 }));
    EXPECT_TRUE(ZeroFrom(p, 8));

    auto cas = std::make_unique<Ac49xCasStringAttr>();
    std::memset(cas.get(), 0, sizeof *cas);
    cas->param02 = AC49X_CAS_STRING_ENTRIES + 1;
    EXPECT_TRUE(sent([&] { return Ac49xSendCasString(0, 1, cas.get()); }, -1).empty());

    auto sse = std::make_unique<Ac49xModemRelaySseAttr>();
    std::memset(sse.get(), 0, sizeof *sse);
    sse->param01 = AC49X_SSE_DATA_SIZE + 1;
    EXPECT_TRUE(sent([&] { return Ac49xModemRelaySseCommand(0, 1, sse.get()); }, -1).empty());
    sse->param01 = 4;
    EXPECT_EQ(sent([&] { return Ac49xModemRelaySseCommand(0, 1, sse.get()); }).size(), 12u);

    Bytes voice(4000, 1);
    // With the four header bytes this is one byte more than the buffer holds. The source has 4000
    // bytes.
    EXPECT_TRUE(sent([&] { return Ac49xPlaybackPlayVoice(0, 1, voice.data(), AC49X_COMMAND_PACKET_SIZE - 3); }, -1)
                    .empty());
}

TEST_F(Ac49xCommands, FullHostRingSendsNothing)
{
    // A packet that takes every slot of the host ring, not yet taken.
    Bytes filler(34 * 44, 0);
    Ac49xTxPacketParams tx{};
    tx.pOutPacket = filler.data();
    tx.PacketSize = (u32)filler.size();
    ASSERT_EQ(Ac49xTransmitPacket(&tx), 0);
    // Taken while the filler is still waiting in the ring, so the filler itself accounts for the
    // one packet expected at the end.
    size_t before = dsp().received().size();

    Ac49xChannelConfigurationAttr cc;
    Ac49xSetDefaultChannelConfigurationAttr(&cc, 0);
    Ac49xCodecConfigurationAttr codec;
    Ac49xSetDefaultCodecConfigurationAttr(&codec);
    Ac49xAtmChannelConfigurationAttr atm;
    Ac49xSetDefaultAtmChannelConfigurationAttr(&atm);
    Ac49xMuteCngAttr mute{};
    std::function<int()> builders[] = {
        [&] { return Ac49xOpenChannelConfiguration(0, 1, &cc); },          // own storage
        [&] { return Ac49xCodecConfiguration(0, 1, &codec); },             // own storage, small
        [&] { return Ac49xActivateRegularAtmChannelConfiguration(0, 1, &atm); },  // own, under the section
        [] { return Ac49xCloseChannelConfiguration(0, 1); },               // shared buffer
        [&] { return Ac49xMuteCngCommand(0, 1, &mute); },                  // shared buffer, category 3
    };
    for (auto &b : builders)
        EXPECT_EQ(b(), TX_BUFFER_DESCRIPTOR_FULL_ERR);
    // The status alone does not prove that nothing was queued. Running the DSP now would bring out
    // a packet that a builder had left in the ring, and the count would exceed before + 1.
    letDspRun();
    EXPECT_EQ(dsp().received().size(), before + 1);
}

}  // namespace
