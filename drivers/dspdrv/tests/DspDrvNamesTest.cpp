// The driver's coder map, DSP vocabulary and DTMF conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/DspCmd.h"

extern "C" {
// Without the extern keyword this is a definition, even inside the extern "C" block. The object
// therefore exists here, zeroed, under its plain C name.
AcDebugCmd_t acDebug;  // the device file's debug record, read by recording
// These prototypes are written by hand. C names carry no parameter types, so the linker would not
// notice one that differs from its function.
uint32_t GetAC49xCoder(uint32_t coderIndex);
const char *GetVoPPProtocolName(uint16_t code);
const char *GetVoPPSysErrorName(uint16_t code);
const char *GetVoPPPacketizerEventName(uint16_t code);
const char *GetVoPPVoiceGain(uint16_t code);
const char *GetVoPPEchoCancelerLength(uint16_t code);
uint8_t GetDtmfChar(uint16_t code);
uint8_t GetDtmfInt(uint8_t c);
}

namespace {

TEST(DspDrvNames, CoderMapAndTables)
{
    // The position is the coder index. Several indexes may share a value: 1, 9 and 10 give 4.
    const uint32_t coders[] = { 3, 4, 27, 26, 25, 56, 28, 52, 51, 4, 4 };
    for (uint32_t i = 0; i < 11; i++)
        EXPECT_EQ(GetAC49xCoder(i), coders[i]) << i;
    // The gain in dB is the code less 32: 1 gives -31, 32 gives 0 and 63 gives +31. Codes 0 and 64
    // lie just outside.
    EXPECT_STREQ(GetVoPPVoiceGain(32), "VOICE_GAIN__0_DB");
    EXPECT_STREQ(GetVoPPVoiceGain(1), "VOICE_GAIN__minus31_DB");
    EXPECT_STREQ(GetVoPPVoiceGain(63), "VOICE_GAIN__plus31_DB");
    EXPECT_STREQ(GetVoPPVoiceGain(0), "UNDEFINED");
    EXPECT_STREQ(GetVoPPVoiceGain(64), "UNDEFINED");
    EXPECT_STREQ(GetVoPPEchoCancelerLength(7), "ECHO_CANCELER_LENGTH__64_MSEC");
    EXPECT_STREQ(GetVoPPEchoCancelerLength(16), "UNDEFINED");
    // An empty name is a valid answer and differs from UNDEFINED.
    EXPECT_STREQ(GetVoPPSysErrorName(6), "");
    EXPECT_STREQ(GetVoPPSysErrorName(19), "UNDEFINED");
    // A gap inside the table, as the higher code 23 has a name.
    EXPECT_STREQ(GetVoPPProtocolName(14), "UNDEFINED");
    EXPECT_STREQ(GetVoPPProtocolName(23), "PROTOCOL__ERROR");
    EXPECT_STREQ(GetVoPPPacketizerEventName(40), "MODEM_RELAY_SSE");
    EXPECT_STREQ(GetVoPPPacketizerEventName(41), "UNDEFINED");
}

TEST(DspDrvNames, DtmfConversions)
{
    EXPECT_EQ(GetDtmfChar(10), '*');
    EXPECT_EQ(GetDtmfChar(11), '#');
    EXPECT_EQ(GetDtmfChar(15), 'D');
    EXPECT_EQ(GetDtmfChar(16), 0xFF);
    EXPECT_EQ(GetDtmfInt('#'), 11);
    // 'F' keeps its own character code, while 'E' is refused with 0xFF.
    EXPECT_EQ(GetDtmfInt('F'), 0x46);
    EXPECT_EQ(GetDtmfInt('E'), 0xFF);
}

}  // namespace
