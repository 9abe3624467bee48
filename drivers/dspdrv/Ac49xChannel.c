/* Channel configuration, RTP and RTCP, and media protection commands. */
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xPack.h"

/* F names its record only as REC, which the preprocessor looks up where F is used, not here. Each
   table must therefore redefine REC first, or its rows would describe the previous record. The
   arguments are member, byte, top bit and width. Bit 7 is the high bit and a wide field runs on
   into the next bytes, so 16 bits from bit 7 of byte 10 fill bytes 10 and 11. */
#define F(f, b, t, w) AC49X_ROW(REC, f, b, t, w)
/* FB serves a member split over two places and adds the number of low bits that are stored
   elsewhere. For param69 = 1000 the upper part is 1000 >> 9 = 1 and the nine low bits hold 488. */
#define FB(f, b, t, w, s) AC49X_ROW_BITS(REC, f, b, t, w, s)

/* The sizes count the header too, since no row starts before byte 6. The last row here writes byte
   41, so a row added beyond it needs a larger size. */
#define CHANNEL_CONFIGURATION_SIZE 42
#define ADVANCED_CONFIGURATION_SIZE 38
#define CLOSE_SIZE 6
/* The text of param86 starts at byte 72, which leaves 140 - 72 = 68 bytes for it. */
#define RTP_SIZE 140
/* The text starts at byte 9 here, so 78 - 9 = 69 bytes remain for it. */
#define RTP_CLOSE_SIZE 78
#define RTCP_XR_SIZE 16
#define RTCP_PARAMETERS_SIZE 16
/* The data words follow the four bytes of param02, which take bytes 14 to 17. */
#define RTCP_APP_BASE 18
/* param03 counts words of four bytes, so the size of the data array is divided by 4 before the two
   are compared. */
#define RTCP_APP_MAX_WORDS (AC49X_RTCP_APP_DATA_SIZE / 4)
/* The largest protection layout sets this size: param73 of the PacketCable rows ends at byte 267.
   The SRTP rows stop at bytes 81 and 91 but go out in a packet of the same length. */
#define PROTECTION_SIZE 268
#define PROTECTION_INFO_SIZE 8
/* The fixed part ends with param02 in bytes 8 and 9, so the test data begins at byte 10. */
#define PROTECTION_TEST_BASE 10
#define PROTECTION_TEST_COPY_LIMIT 1591
/* The scheme number goes into byte 7 of a protection packet. It is needed because the PacketCable
   and SRTP commands share opcodes 23 and 29. */
#define SCHEME_PACKET_CABLE 1
#define SCHEME_SRTP 2
/* An opcode has a meaning only together with its category. Opcode 37 configures RTCP XR on a
   mediated channel in the channel category, but asks for the regular channel's Markov model
   statistics in the command category. */
#define CATEGORY_CHANNEL PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET
#define CATEGORY_COMMAND PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET

Ac49xSetupChannelAttr setupChannelAttr;

/* ---- channel configuration ---- */

#undef REC
#define REC Ac49xChannelConfigurationAttr
/* Rows follow the packet's byte order, not the numbering of the members, so look up a member by
   name. param69 has two rows, two bits at byte 32 and nine at byte 34, and both must change
   together. param68 shares byte 32: its nine bits are bit 0 there and all of byte 33. */
static const Ac49xFieldRow channelConfigurationRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 6, 6, 1),
    F(param02, 6, 5, 3),
    F(param03, 6, 2, 3),
    F(param04, 8, 7, 2),
    F(param05, 8, 5, 3),
    F(param06, 8, 2, 3),
    F(param16, 9, 7, 2),
    F(param17, 9, 2, 3),
    F(param18, 10, 7, 2),
    F(param19, 10, 5, 6),
    F(param20, 11, 7, 2),
    F(param21, 11, 5, 6),
    F(param22, 12, 7, 1),
    F(param23, 12, 6, 3),
    F(param24, 12, 3, 4),
    F(param09, 13, 7, 1),
    F(param10, 13, 6, 1),
    F(param07, 13, 5, 3),
    F(param08, 13, 2, 1),
    F(param11, 13, 1, 1),
    F(param12, 13, 0, 1),
    F(param25, 14, 7, 1),
    F(param26, 14, 4, 1),
    F(param27, 14, 2, 1),
    F(param28, 14, 1, 1),
    F(param29, 14, 0, 1),
    F(param30, 15, 7, 1),
    F(param31, 15, 6, 1),
    F(param32, 15, 5, 1),
    F(param33, 15, 4, 1),
    F(param34, 15, 3, 1),
    F(param35, 15, 2, 1),
    F(param36, 15, 1, 1),
    F(param37, 15, 0, 1),
    F(param15, 16, 7, 1),
    F(param13, 16, 6, 1),
    F(param14, 16, 4, 5),
    F(param40, 17, 7, 1),
    F(param41, 17, 3, 4),
    F(param39, 18, 7, 1),
    F(param38, 18, 6, 1),
    F(param76, 18, 3, 4),
    F(param42, 19, 5, 6),
    F(param43, 20, 7, 1),
    F(param44, 20, 6, 1),
    F(param47, 20, 5, 1),
    F(param45, 20, 3, 4),
    F(param46, 21, 7, 8),
    F(param49, 22, 7, 1),
    F(param48, 23, 3, 4),
    F(param51, 24, 7, 2),
    F(param52, 24, 5, 2),
    F(param53, 24, 3, 2),
    F(param54, 24, 1, 2),
    F(param55, 25, 7, 2),
    F(param56, 25, 5, 2),
    F(param57, 25, 3, 2),
    F(param58, 25, 1, 2),
    F(param60, 26, 7, 2),
    F(param50, 26, 5, 2),
    F(param59, 26, 3, 3),
    F(param61, 27, 5, 4),
    F(param62, 27, 1, 1),
    F(param63, 27, 0, 1),
    F(param71, 28, 7, 5),
    F(param73, 29, 7, 1),
    F(param72, 29, 6, 1),
    F(param74, 29, 5, 6),
    F(param75, 30, 7, 1),
    F(param81, 30, 6, 1),
    F(param82, 30, 5, 1),
    F(param85, 31, 7, 1),
    F(param84, 31, 6, 1),
    F(param83, 31, 2, 3),
    F(param70, 32, 7, 1),
    FB(param69, 32, 6, 2, 9),
    F(param68, 32, 0, 9),
    F(param64, 34, 7, 1),
    F(param65, 34, 6, 1),
    F(param66, 34, 5, 1),
    F(param67, 34, 3, 3),
    F(param69, 34, 0, 9),
    F(param77, 36, 7, 1),
    F(param78, 36, 6, 1),
    F(param79, 36, 5, 1),
    F(param80, 36, 4, 1),
    F(param86, 36, 3, 1),
    F(param87, 37, 2, 3),
    F(param88, 38, 3, 4),
    F(param90, 39, 7, 4),
    F(param89, 39, 3, 4),
    F(param92, 40, 7, 1),
    F(param91, 40, 6, 1),
    F(param93, 40, 0, 1),
    F(param96, 41, 2, 1),
    F(param95, 41, 1, 1),
    F(param94, 41, 0, 1),
};
#undef REC
#define REC Ac49xAdvancedChannelConfigurationAttr
/* Several 11-bit members start at bit 2 of one byte and fill the next: param07 = 35 leaves the low
   bits of byte 12 at 0 and puts 35 in byte 13. The closing row draws on both param33 and param22
   for bit 6 of byte 18, while param22 also has two bits of its own at byte 22, so a change to
   param22 reaches both places. */
static const Ac49xFieldRow advancedChannelConfigurationRows[] = {
    F(param02, 6, 7, 8),
    F(param03, 7, 7, 8),
    F(param04, 8, 7, 1),
    F(param32, 8, 5, 6),
    F(param05, 9, 7, 8),
    F(param47, 10, 7, 2),
    F(param06, 10, 2, 11),
    F(param19, 12, 7, 1),
    F(param20, 12, 6, 1),
    F(param21, 12, 5, 1),
    F(param31, 12, 4, 1),
    F(param07, 12, 2, 11),
    F(param08, 14, 7, 2),
    F(param30, 14, 5, 6),
    F(param23, 15, 7, 1),
    F(param24, 15, 6, 1),
    F(param25, 15, 5, 1),
    F(param28, 15, 4, 1),
    F(param29, 15, 3, 1),
    F(param26, 15, 2, 1),
    F(param27, 15, 1, 1),
    F(param18, 16, 7, 1),
    F(param17, 16, 6, 1),
    F(param16, 16, 5, 1),
    F(param10, 16, 0, 1),
    F(param11, 17, 6, 3),
    F(param12, 17, 3, 2),
    F(param13, 17, 1, 2),
    F(param15, 18, 7, 1),
    F(param09, 18, 5, 2),
    F(param14, 19, 7, 8),
    F(param34, 20, 5, 6),
    F(param35, 21, 5, 6),
    F(param22, 22, 7, 2),
    F(param48, 22, 5, 1),
    F(param50, 22, 3, 1),
    F(param49, 22, 2, 2),
    F(param36, 22, 0, 1),
    F(param37, 23, 7, 8),
    F(param38, 24, 7, 1),
    F(param41, 24, 6, 1),
    F(param39, 24, 2, 11),
    F(param40, 26, 2, 11),
    F(param42, 28, 7, 8),
    F(param43, 29, 7, 8),
    F(param44, 30, 7, 8),
    F(param45, 31, 7, 8),
    F(param46, 33, 7, 8),
    F(param51, 34, 7, 1),
    F(param55, 34, 2, 1),
    F(param56, 34, 1, 1),
    F(param57, 34, 0, 1),
    F(param52, 35, 1, 2),
    F(param53, 36, 7, 8),
    F(param54, 37, 2, 3),
    AC49X_ROW_FLAG_OR(REC, param33, param22, 18, 6),
};

/* Opening, updating and the mediated set-up share one record and one layout, and only the opcode
   tells them apart. The result is whatever Ac49xSendCommand returns. */
static int OpenOrUpdateChannelConfiguration(int opcode, int device, int channel,
                                            const Ac49xChannelConfigurationAttr *attr)
{
    u8 packet[CHANNEL_CONFIGURATION_SIZE];
    /* The header comes first, because the rows are then laid into the packet that this call
       prepares. */
    Ac49xStartCommand(packet, sizeof packet, 0, opcode, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(channelConfigurationRows));
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

int Ac49xOpenChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr)
{
    return OpenOrUpdateChannelConfiguration(15, device, channel, attr);
}

/* An update carries the same 42 bytes as an open. The caller must fill the whole record, not just
   the members that change, because the others are sent as well. */
int Ac49xUpdateChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr)
{
    return OpenOrUpdateChannelConfiguration(0, device, channel, attr);
}

/* The record is the one used for regular channels. Its matching defaults come from
   Ac49xSetDefaultChannelConfigurationAttr with mediated set to 1. */
int Ac49xMediatedChannelConfiguration(int device, int channel, const Ac49xChannelConfigurationAttr *attr)
{
    return OpenOrUpdateChannelConfiguration(11, device, channel, attr);
}

/* This uses its own record and layout, so a record prepared for Ac49xOpenChannelConfiguration
   cannot be passed here. */
int Ac49xAdvancedChannelConfiguration(int device, int channel, const Ac49xAdvancedChannelConfigurationAttr *attr)
{
    u8 packet[ADVANCED_CONFIGURATION_SIZE];
    Ac49xStartCommand(packet, sizeof packet, 0, 1, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(advancedChannelConfigurationRows));
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

/* Closing needs nothing but the category and opcode 2, so there is no record and no row table. */
int Ac49xCloseChannelConfiguration(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_CHANNEL, 2);
}

/* The two default sets differ in size, and the caller picks one by the mediated flag. Only 0 and 1
   select a set; with another value the record stays all zero. */
void Ac49xSetDefaultChannelConfigurationAttr(Ac49xChannelConfigurationAttr *a, int mediated)
{
    /* Clearing first gives each member not named below the value 0, including members that have no
       line of their own. */
    memset(a, 0, sizeof *a);
    if (mediated == 0) {
        /* The values have to fit the widths in channelConfigurationRows. param18 = 2 and param19 =
           32, for instance, share byte 10 as two and six bits and give 0xA0. */
        a->param04 = 1; a->param05 = 2; a->param06 = 2; a->param16 = 2; a->param18 = 2; a->param19 = 32;
        a->param20 = 1; a->param21 = 32; a->param24 = 7; a->param07 = 2; a->param08 = 1; a->param28 = 1;
        a->param14 = 9; a->param41 = 5; a->param42 = 7; a->param46 = 255; a->param48 = 9; a->param59 = 3;
        a->param62 = 1; a->param71 = 3; a->param74 = 19; a->param83 = 3; a->param69 = 150; a->param68 = 35;
        a->param66 = 1; a->param67 = 3; a->param86 = 1; a->param87 = 1; a->param88 = 4; a->param90 = 1;
        a->param89 = 4; a->param95 = 1;
    } else if (mediated == 1) {
        /* Of the members set here only param24 differs from the regular set, with 10 in place of
           7. param90 = 1 and param89 = 4 share byte 39 and give 0x14. */
        a->param06 = 2; a->param24 = 10; a->param69 = 150; a->param68 = 35; a->param86 = 1; a->param87 = 1;
        a->param88 = 4; a->param90 = 1; a->param89 = 4;
    }
}

/* The record is cleared first, so members not listed here start at 0. param02 to param05 sit in
   separate bytes from 6 to 9, where param04 stays 0. */
void Ac49xSetDefaultAdvancedChannelConfigurationAttr(Ac49xAdvancedChannelConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 8;
    a->param02 = 10; a->param03 = 100; a->param05 = 35; a->param07 = 35; a->param23 = 1; a->param24 = 1;
    a->param25 = 1; a->param29 = 1; a->param26 = 1; a->param11 = 2; a->param15 = 1; a->param14 = 80;
    a->param37 = 60; a->param38 = 1; a->param39 = 10; a->param42 = 3; a->param43 = 20; a->param44 = 4;
    a->param45 = 3; a->param52 = 2; a->param53 = 16; a->param54 = 2;
}

/* ---- RTP and RTCP ---- */

#undef REC
#define REC Ac49xRtpChannelConfigurationAttr
/* The four elements of param32 are not adjacent: they go to bytes 32, 36, 37 and 38. param31 is
   the length of the text in param86; it is stored at byte 33 and also governs the last row, so the
   two must be set together. Multi-byte values have the high byte first: the default param14 = 5000
   is 0x1388 and gives 0x13 in byte 28 and 0x88 in byte 29. */
static const Ac49xFieldRow rtpChannelRows[] = {
    F(param00, 6, 7, 2),
    F(param01, 6, 5, 1),
    F(param19, 6, 4, 1),
    F(param57, 6, 3, 1),
    F(param28, 6, 2, 1),
    F(param27, 6, 1, 2),
    F(param04, 7, 6, 2),
    F(param03, 7, 2, 3),
    F(param06, 8, 7, 1),
    F(param08, 8, 6, 7),
    F(param05, 9, 7, 1),
    F(param07, 9, 6, 7),
    F(param11, 10, 7, 16),
    F(param09, 12, 6, 7),
    F(param10, 13, 6, 7),
    F(param12, 14, 7, 32),
    F(param13, 18, 7, 32),
    F(param17, 22, 7, 1),
    F(param18, 22, 6, 7),
    F(param30, 23, 7, 8),
    F(param21, 24, 6, 7),
    F(param23, 25, 7, 4),
    F(param24, 25, 3, 4),
    F(param25, 26, 7, 8),
    F(param26, 27, 7, 8),
    F(param14, 28, 7, 16),
    F(param16, 30, 7, 8),
    F(param15, 31, 7, 8),
    F(param32[0], 32, 6, 7),
    AC49X_ROW_TEXT_LENGTH(REC, param31, 33),
    F(param29, 34, 7, 16),
    F(param32[1], 36, 6, 7),
    F(param32[2], 37, 6, 7),
    F(param32[3], 38, 6, 7),
    F(param33, 39, 6, 7),
    F(param34, 40, 7, 1),
    F(param35, 40, 6, 7),
    F(param80, 41, 7, 1),
    F(param79, 41, 6, 1),
    F(param81, 41, 5, 1),
    F(param02, 41, 2, 3),
    F(param35b, 42, 6, 15),
    F(param20, 44, 7, 2),
    F(param36, 44, 5, 1),
    F(param43, 44, 4, 1),
    F(param44, 44, 3, 1),
    F(param46, 44, 2, 1),
    F(param47, 44, 1, 1),
    F(param63, 44, 0, 1),
    F(param64, 45, 7, 1),
    F(param45, 45, 6, 7),
    F(param39, 46, 2, 1),
    F(param38, 46, 1, 1),
    F(param37, 46, 0, 1),
    F(param42, 47, 2, 1),
    F(param41, 47, 1, 1),
    F(param40, 47, 0, 1),
    F(param48, 48, 7, 16),
    F(param52, 50, 7, 1),
    F(param56, 50, 5, 3),
    F(param55, 50, 2, 2),
    F(param54, 50, 0, 1),
    F(param62, 51, 7, 1),
    F(param61, 51, 6, 1),
    F(param114, 51, 5, 1),
    F(param78, 51, 4, 1),
    F(param49, 51, 3, 2),
    F(param50, 51, 1, 2),
    F(param53, 52, 7, 16),
    F(param84, 54, 7, 4),
    F(param115, 54, 3, 1),
    F(param83, 54, 2, 3),
    F(param22, 55, 6, 7),
    F(param58, 56, 7, 32),
    F(param67, 60, 7, 1),
    F(param82, 60, 6, 1),
    F(param76, 60, 2, 1),
    F(param66, 60, 1, 1),
    F(param65, 60, 0, 1),
    F(param75, 61, 7, 1),
    F(param74, 61, 6, 1),
    F(param73, 61, 5, 1),
    F(param72, 61, 4, 1),
    F(param71, 61, 3, 1),
    F(param70, 61, 2, 1),
    F(param69, 61, 1, 1),
    F(param68, 61, 0, 1),
    F(param106, 62, 6, 7),
    F(param77, 63, 7, 8),
    F(param85, 64, 7, 16),
    F(param105, 66, 7, 4),
    F(param104, 66, 3, 4),
    F(param109, 67, 7, 1),
    F(param108, 67, 6, 1),
    F(param107, 67, 5, 1),
    F(param103, 67, 3, 2),
    F(param102, 67, 1, 2),
    F(param111, 68, 4, 5),
    F(param112, 69, 7, 3),
    F(param110, 69, 4, 5),
    F(param51, 71, 7, 4),
    F(param113, 71, 3, 4),
    AC49X_ROW_TEXT(REC, param86, param31, 72),
};

/* REC changes inside the braces, which works because the preprocessor handles directives wherever
   they stand and F looks REC up only at its use. As in the RTP table, a length member, here
   param03, governs the text that follows it. */
static const Ac49xFieldRow rtpCloseRows[] = {
#undef REC
#define REC Ac49xCloseRtpChannelConfigurationAttr
    F(param00, 6, 7, 1),
    F(param01, 6, 6, 1),
    F(param02, 6, 5, 1),
    AC49X_ROW_TEXT_LENGTH(REC, param03, 8),
    AC49X_ROW_TEXT(REC, param04, param03, 9),
};

#undef REC
#define REC Ac49xRtcpXrConfigurationAttr
/* The three 16-bit members at the end have the high byte first: the default param05 = 400 is
   0x0190, so byte 12 holds 0x01 and byte 13 holds 0x90. */
static const Ac49xFieldRow rtcpXrRows[] = {
    F(param00, 6, 7, 2),
    F(param01, 6, 5, 2),
    F(param02, 6, 3, 2),
    F(param08, 6, 1, 2),
    F(param07, 7, 7, 8),
    F(param10, 8, 7, 1),
    F(param09, 8, 1, 2),
    F(param03, 9, 7, 8),
    F(param04, 10, 7, 16),
    F(param05, 12, 7, 16),
    F(param06, 14, 7, 16),
};

#undef REC
#define REC Ac49xRtcpParametersAttr
/* The rows end at byte 11, while RTCP_PARAMETERS_SIZE makes the packet 16 bytes long. No member
   reaches the last four bytes. */
static const Ac49xFieldRow rtcpParameterRows[] = {
    F(param00, 7, 7, 8),
    F(param01, 8, 7, 32),
};

#undef REC
#define REC Ac49xRtcpAppAttr
/* These rows cover only the fixed part. The data words have no row because their number varies;
   SendRtcpAppCommand copies them behind param02. */
static const Ac49xFieldRow rtcpAppRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 6, 4, 5),
    F(param03, 8, 7, 16),
    AC49X_ROW_BYTES(REC, param02, 14, 4),
};

/* Regular and mediated channels use the same record and layout for both activating and updating,
   so only the opcode differs: 3 and 4 for regular, 16 and 17 for mediated. */
static int ActivateOrUpdateRtpChannelConfiguration(int opcode, int device, int channel,
                                                   const Ac49xRtpChannelConfigurationAttr *attr)
{
    u8 packet[RTP_SIZE];
    Ac49xStartCommand(packet, sizeof packet, 0, opcode, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(rtpChannelRows));
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

/* The packet keeps its full 78 bytes even when param03 announces a short text or none. */
static int CloseRtpChannelConfiguration(int opcode, int device, int channel,
                                        const Ac49xCloseRtpChannelConfigurationAttr *attr)
{
    u8 packet[RTP_CLOSE_SIZE];
    Ac49xStartCommand(packet, sizeof packet, 0, opcode, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(rtpCloseRows));
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

/* Both callers send this in the channel category. The statistics requests further down use the
   command category, so the two groups may reuse a number. */
static int RtcpXrConfiguration(int opcode, int device, int channel, const Ac49xRtcpXrConfigurationAttr *attr)
{
    u8 packet[RTCP_XR_SIZE];
    Ac49xStartCommand(packet, sizeof packet, 0, opcode, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(rtcpXrRows));
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

/* A request has no payload and no place for an answer: the return value only tells how the sending
   went. */
static int GetRtcpParameters(int opcode, int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, opcode);
}

/* This goes through the shared packet helper instead of a packet on the stack. The size is passed
   separately because it is larger than the rows need. */
static int SetRtcpParameters(int opcode, int device, int channel, const Ac49xRtcpParametersAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, opcode, RTCP_PARAMETERS_SIZE, attr, AC49X_ROWS(rtcpParameterRows));
}

/* The record holds 16 data words: a larger count is refused. */
static int SendRtcpAppCommand(int opcode, int device, int channel, const Ac49xRtcpAppAttr *attr)
{
    /* The length follows the word count: 3 words give 18 + 12 = 30 bytes, and the full 16 words
       give 18 + 64 = 82. */
    int words = attr->param03, length = RTCP_APP_BASE + 4 * words;
    u8 *p;
    /* The check comes before the shared packet is started, so a refused call with 17 words or more
       returns -1 and sends nothing. */
    if (words > RTCP_APP_MAX_WORDS)
        return -1;
    /* Ac49xSendShared gets a length but no pointer, so it sends the packet begun here. Nothing
       else may start a shared packet between these two calls. */
    p = Ac49xStartShared(length, 0, opcode, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(rtcpAppRows));
    /* The words are copied byte for byte, without the reordering that a row gives a number, so the
       caller must store them in the order wanted in the packet. */
    memcpy(p + RTCP_APP_BASE, attr->param04, (size_t)(4 * words));
    return Ac49xSendShared(device, channel, length);
}

static int GetRtcpXrMarkovModelStatisticsCommand(int opcode, int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, opcode);
}

static int GetRtcpXrVoiceQualityStatisticsCommand(int opcode, int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_COMMAND, opcode);
}

/* Opcode 3 activates and opcode 4 updates. Both send the complete record, so an update needs every
   member set, not just the changed ones. */
int Ac49xActivateRegularRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateRtpChannelConfiguration(3, device, channel, attr);
}

int Ac49xUpdateRegularRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateRtpChannelConfiguration(4, device, channel, attr);
}

/* The mediated pair uses opcodes 16 and 17, which do not follow the regular numbers 3 and 4, so no
   fixed offset can be used to derive one from the other. */
int Ac49xActivateMediatedRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateRtpChannelConfiguration(16, device, channel, attr);
}

int Ac49xUpdateMediatedRtpChannelConfiguration(int device, int channel, const Ac49xRtpChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateRtpChannelConfiguration(17, device, channel, attr);
}

/* Closing takes a record, unlike Ac49xCloseChannelConfiguration, because the packet carries three
   flags and a text. A cleared record gives no flags and a text length of 0. */
int Ac49xCloseRegularRtpChannelConfiguration(int device, int channel,
                                             const Ac49xCloseRtpChannelConfigurationAttr *attr)
{
    return CloseRtpChannelConfiguration(5, device, channel, attr);
}

int Ac49xCloseMediatedRtpChannelConfiguration(int device, int channel,
                                              const Ac49xCloseRtpChannelConfigurationAttr *attr)
{
    return CloseRtpChannelConfiguration(18, device, channel, attr);
}

/* The configuration has opcode 36 for a regular channel and 37 for a mediated one, both in the
   channel category. */
int Ac49xRegularChannelRtcpXrConfiguration(int device, int channel, const Ac49xRtcpXrConfigurationAttr *attr)
{
    return RtcpXrConfiguration(36, device, channel, attr);
}

int Ac49xMediatedChannelRtcpXrConfiguration(int device, int channel, const Ac49xRtcpXrConfigurationAttr *attr)
{
    return RtcpXrConfiguration(37, device, channel, attr);
}

/* Reading uses opcodes 8 and 9, while the matching set functions use 10 and 11. */
int Ac49xGetRegularRtcpParameters(int device, int channel) { return GetRtcpParameters(8, device, channel); }
int Ac49xGetMediatedRtcpParameters(int device, int channel) { return GetRtcpParameters(9, device, channel); }

int Ac49xSetRegularRtcpParameters(int device, int channel, const Ac49xRtcpParametersAttr *attr)
{
    return SetRtcpParameters(10, device, channel, attr);
}

int Ac49xSetMediatedRtcpParameters(int device, int channel, const Ac49xRtcpParametersAttr *attr)
{
    return SetRtcpParameters(11, device, channel, attr);
}

/* Opcodes 28 and 29 are sent in the command category, so 29 does not clash with the mediated
   protection command of the same number in the channel category. */
int Ac49xSendRegularRtcpAppCommand(int device, int channel, const Ac49xRtcpAppAttr *attr)
{
    return SendRtcpAppCommand(28, device, channel, attr);
}

int Ac49xSendMediatedRtcpAppCommand(int device, int channel, const Ac49xRtcpAppAttr *attr)
{
    return SendRtcpAppCommand(29, device, channel, attr);
}

/* The statistics requests number regular before mediated: 37 and 38 for the Markov model, then 39
   and 40 for voice quality. */
int Ac49xGetRegularChannelRtcpXrMarkovModelStatisticsCommand(int device, int channel)
{
    return GetRtcpXrMarkovModelStatisticsCommand(37, device, channel);
}

int Ac49xGetMediatedChannelRtcpXrMarkovModelStatisticsCommand(int device, int channel)
{
    return GetRtcpXrMarkovModelStatisticsCommand(38, device, channel);
}

int Ac49xGetRegularChannelRtcpXrVoiceQualityStatisticsCommand(int device, int channel)
{
    return GetRtcpXrVoiceQualityStatisticsCommand(39, device, channel);
}

int Ac49xGetMediatedChannelRtcpXrVoiceQualityStatisticsCommand(int device, int channel)
{
    return GetRtcpXrVoiceQualityStatisticsCommand(40, device, channel);
}

/* param31 stays 0 after the clearing, so the default packet has no text. Pairs that share a byte
   are easy to misread in a dump: param17 = 1 and param18 = 13 give 0x8D in byte 22, and param105 =
   3 and param104 = 6 give 0x36 in byte 66. */
void Ac49xSetDefaultRtpChannelConfigurationAttr(Ac49xRtpChannelConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param08 = 8; a->param07 = 8; a->param09 = 100; a->param10 = 101; a->param17 = 1; a->param18 = 13;
    a->param30 = 3; a->param21 = 105; a->param25 = 160; a->param26 = 160; a->param14 = 5000; a->param16 = 3;
    a->param15 = 3; a->param32[0] = 96; a->param29 = 500; a->param32[1] = 96; a->param32[2] = 104;
    a->param32[3] = 106; a->param33 = 106; a->param35 = 120; a->param35b = 500; a->param46 = 1;
    a->param56 = 3; a->param22 = 105; a->param106 = 121; a->param77 = 5; a->param105 = 3; a->param104 = 6;
}

/* All zero is a valid starting point here: the flags are off and the text length is 0, so a caller
   sets only what it needs. */
void Ac49xSetDefaultCloseRtpChannelConfigurationAttr(Ac49xCloseRtpChannelConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
}

/* The members not named stay 0, which leaves the whole of byte 6 and byte 8 at 0. */
void Ac49xSetDefaultRtcpXrConfigurationAttr(Ac49xRtcpXrConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param07 = 16; a->param03 = 205; a->param04 = 200; a->param05 = 400; a->param06 = 65;
}

/* ---- media protection ---- */

/* Fields the two SRTP formats place alike. */
#define SRTP_COMMON_ROWS                                                                                  \
    F(param00, 6, 7, 1), F(param01, 8, 7, 1), F(param02, 8, 6, 1), F(param03, 8, 5, 1), F(param04, 8, 4, 1), \
        F(param05, 8, 3, 1), F(param20, 8, 2, 1), F(param19, 8, 1, 1), F(param17, 8, 0, 1),                \
        F(param06, 9, 7, 1), F(param07[0], 9, 5, 6), F(param07[1], 10, 7, 8), F(param07[2], 11, 7, 8),       \
        F(param08, 12, 7, 4), F(param09, 12, 3, 4), F(param10[0], 13, 7, 8), F(param10[1], 14, 7, 8),         \
        F(param10[2], 15, 7, 8), F(param11, 16, 7, 4), F(param12, 16, 3, 4), F(param13[0], 17, 7, 8),          \
        F(param13[1], 18, 7, 8), F(param13[2], 19, 7, 8), F(param13[3], 20, 7, 8), F(param14, 22, 7, 16),       \
        F(param15, 24, 7, 32), F(param16, 28, 7, 32), F(param18, 32, 7, 32)

#undef REC
#define REC Ac49xSrtpProtectionConfigurationAttr
/* The byte array param21 is spread over three rows: elements 0 to 29 go to bytes 40 to 69, element
   30 gives only three bits to byte 71, and elements 31 to 40 go to bytes 72 to 81. The common rows
   come from a macro that uses F, so they refer to the record named by REC just above. */
static const Ac49xFieldRow srtpRows[] = {
    SRTP_COMMON_ROWS,
    AC49X_ROW_BYTES(REC, param21[0], 40, 30),
    F(param21[30], 71, 2, 3),
    AC49X_ROW_BYTES(REC, param21[31], 72, 10),
};

#undef REC
#define REC Ac49xSrtpProtectionConfiguration_Format1Attr
/* This layout matches srtpRows up to byte 35 and places param21 differently after that. The order
   in the record is not the order in the packet: elements 51 to 56 fill bytes 76 to 81, ahead of
   elements 42 to 45 at bytes 82 to 85, so the rows cannot be merged into one copy. */
static const Ac49xFieldRow srtpFormat1Rows[] = {
    SRTP_COMMON_ROWS,
    AC49X_ROW_BYTES(REC, param21[0], 40, 36),
    AC49X_ROW_BYTES(REC, param21[51], 76, 6),
    AC49X_ROW_BYTES(REC, param21[42], 82, 4),
    F(param21[46], 87, 2, 3),
    AC49X_ROW_BYTES(REC, param21[47], 88, 4),
};

#undef REC
#define REC Ac49xPacketCableProtectionConfigurationAttr
/* Two arrays are rearranged here. param16 goes out as elements 16 to 205 at byte 38, then 0 to 15
   at byte 228, then 206 to 225 at byte 244. The first elements of param09 are scattered over bytes
   10 to 15, and elements 5 to 21 follow in bytes 17 to 33. Bits in byte 8 also swap param01 with
   param02 and param03 with param04, compared with the SRTP layout. */
static const Ac49xFieldRow packetCableRows[] = {
    F(param00, 6, 7, 1),
    F(param02, 8, 7, 1),
    F(param01, 8, 6, 1),
    F(param04, 8, 5, 1),
    F(param03, 8, 4, 1),
    F(param05, 8, 3, 1),
    F(param06, 8, 2, 2),
    F(param09[2], 10, 7, 8),
    F(param09[0], 11, 7, 8),
    F(param07, 12, 7, 4),
    F(param09[4], 13, 7, 8),
    F(param09[3], 14, 7, 8),
    F(param09[1], 15, 7, 8),
    F(param08, 16, 7, 4),
    AC49X_ROW_BYTES(REC, param09[5], 17, 17),
    F(param15, 34, 7, 32),
    AC49X_ROW_BYTES(REC, param16[16], 38, 190),
    AC49X_ROW_BYTES(REC, param16[0], 228, 16),
    AC49X_ROW_BYTES(REC, param16[206], 244, 20),
    F(param73, 264, 7, 32),
};

#undef REC
#define REC Ac49xMediaProtectionInfoAttr
/* The single member fills the low half of byte 7, the last byte of the packet. */
static const Ac49xFieldRow protectionInfoRows[] = {
    F(param00, 7, 3, 4),
};

#undef REC
#define REC Ac49xProtectionTestAttr
/* The widths matter beyond this table: Ac49xProtectionTestCommand applies the same five and eleven
   bits as masks when it works out the length. Changing a width here means changing its mask there. */
static const Ac49xFieldRow protectionTestRows[] = {
    F(param00, 6, 4, 5),
    F(param01, 7, 2, 3),
    F(param02, 8, 2, 11),
};

/* attr is untyped so that three record types can share this code, and nothing checks that it
   belongs to the rows. The typed functions below keep the two matched, so a new layout should get
   one of its own. */
static int SendProtection(int opcode, int format, int scheme, int device, int channel, const void *attr,
                          const Ac49xFieldRow *rows, size_t count)
{
    u8 packet[PROTECTION_SIZE];
    Ac49xStartCommand(packet, sizeof packet, format, opcode, CATEGORY_CHANNEL);
    /* No row in the protection tables touches byte 7, so the scheme survives the packing that
       follows. */
    packet[7] = (u8)scheme;
    Ac49xPackRows(packet, attr, rows, count);
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

static int SrtpProtectionConfiguration(int opcode, int device, int channel,
                                       const Ac49xSrtpProtectionConfigurationAttr *attr)
{
    return SendProtection(opcode, 0, SCHEME_SRTP, device, channel, attr, AC49X_ROWS(srtpRows));
}

/* The opcodes are those of format 0. The format number 1 in the header and the other row table are
   what separate the two layouts. */
static int SrtpProtectionConfiguration_Format1(int opcode, int device, int channel,
                                               const Ac49xSrtpProtectionConfiguration_Format1Attr *attr)
{
    return SendProtection(opcode, 1, SCHEME_SRTP, device, channel, attr, AC49X_ROWS(srtpFormat1Rows));
}

/* This passes format 0 like the first SRTP variant, so the scheme byte alone tells the receiver
   which of the two layouts follows. */
static int PacketCableProtectionConfiguration(int opcode, int device, int channel,
                                              const Ac49xPacketCableProtectionConfigurationAttr *attr)
{
    return SendProtection(opcode, 0, SCHEME_PACKET_CABLE, device, channel, attr, AC49X_ROWS(packetCableRows));
}

/* Although this is a request, it takes a record: param00 is an input that goes out in the packet,
   and nothing is written back through attr. */
static int GetChannelMediaProtectionInfo(int opcode, int device, int channel, const Ac49xMediaProtectionInfoAttr *attr)
{
    return Ac49xSendSharedRows(device, channel, opcode, PROTECTION_INFO_SIZE, attr, AC49X_ROWS(protectionInfoRows));
}

/* Setting up protection uses opcode 23 for a regular channel and 29 for a mediated one. The
   PacketCable commands use the same pair. */
int Ac49xRegularChannelSrtpProtectionConfiguration(int device, int channel,
                                                   const Ac49xSrtpProtectionConfigurationAttr *attr)
{
    return SrtpProtectionConfiguration(23, device, channel, attr);
}

int Ac49xMediatedChannelSrtpProtectionConfiguration(int device, int channel,
                                                    const Ac49xSrtpProtectionConfigurationAttr *attr)
{
    return SrtpProtectionConfiguration(29, device, channel, attr);
}

/* Updates have opcodes 52 and 53 but the same full layout, so the record must again be complete. */
int Ac49xUpdateRegularChannelSrtpProtectionConfiguration(int device, int channel,
                                                         const Ac49xSrtpProtectionConfigurationAttr *attr)
{
    return SrtpProtectionConfiguration(52, device, channel, attr);
}

int Ac49xUpdateMediatedChannelSrtpProtectionConfiguration(int device, int channel,
                                                          const Ac49xSrtpProtectionConfigurationAttr *attr)
{
    return SrtpProtectionConfiguration(53, device, channel, attr);
}

int Ac49xRegularChannelSrtpProtectionConfiguration_Format1(int device, int channel,
                                                           const Ac49xSrtpProtectionConfiguration_Format1Attr *attr)
{
    return SrtpProtectionConfiguration_Format1(23, device, channel, attr);
}

int Ac49xMediatedChannelSrtpProtectionConfiguration_Format1(int device, int channel,
                                                            const Ac49xSrtpProtectionConfiguration_Format1Attr *attr)
{
    return SrtpProtectionConfiguration_Format1(29, device, channel, attr);
}

int Ac49xUpdateRegularChannelSrtpProtectionConfiguration_Format1(
    int device, int channel, const Ac49xSrtpProtectionConfiguration_Format1Attr *attr)
{
    return SrtpProtectionConfiguration_Format1(52, device, channel, attr);
}

int Ac49xUpdateMediatedChannelSrtpProtectionConfiguration_Format1(
    int device, int channel, const Ac49xSrtpProtectionConfiguration_Format1Attr *attr)
{
    return SrtpProtectionConfiguration_Format1(53, device, channel, attr);
}

int Ac49xRegularChannelPacketCableProtectionConfiguration(int device, int channel,
                                                          const Ac49xPacketCableProtectionConfigurationAttr *attr)
{
    return PacketCableProtectionConfiguration(23, device, channel, attr);
}

int Ac49xMediatedChannelPacketCableProtectionConfiguration(int device, int channel,
                                                           const Ac49xPacketCableProtectionConfigurationAttr *attr)
{
    return PacketCableProtectionConfiguration(29, device, channel, attr);
}

/* attr must hold param00 before the call, as it is packed into the request. Opcode 24 is the
   mediated counterpart. */
int Ac49xGetRegularChannelMediaProtectionInfo(int device, int channel, const Ac49xMediaProtectionInfoAttr *attr)
{
    return GetChannelMediaProtectionInfo(23, device, channel, attr);
}

int Ac49xGetMediatedChannelMediaProtectionInfo(int device, int channel, const Ac49xMediaProtectionInfoAttr *attr)
{
    return GetChannelMediaProtectionInfo(24, device, channel, attr);
}

/* The length comes from the lengths as the packet carries them. */
int Ac49xProtectionTestCommand(int device, int channel, const Ac49xProtectionTestAttr *attr)
{
    /* Masking makes the sum agree with the bits that are sent. With param00 = 20 and param02 = 160
       the data is 180 bytes and the packet 190; with param00 = 33 only 1 would count, as five bits
       hold no more than 31. */
    int data = (int)((u32)attr->param00 & 0x1Fu) + (int)((u32)attr->param02 & 0x7FFu);
    int length = PROTECTION_TEST_BASE + data;
    u8 *p = Ac49xStartShared(length, 0, 48, CATEGORY_COMMAND);
    Ac49xPackRows(p, attr, AC49X_ROWS(protectionTestRows));
    /* param03 holds both parts back to back, so one copy of the summed length moves them. The
       longest copy is 1590 bytes. */
    if (data < PROTECTION_TEST_COPY_LIMIT)
        memcpy(p + PROTECTION_TEST_BASE, attr->param03, (size_t)data);
    return Ac49xSendShared(device, channel, length);
}

/* Both SRTP records start with the same fields. */
#define SET_SRTP_DEFAULTS(a, direction)                                         \
    do {                                                                        \
        memset((a), 0, sizeof *(a));                                            \
        (a)->param00 = (direction);                                             \
        (a)->param01 = (a)->param02 = (a)->param03 = (a)->param04 = (a)->param05 = 1; \
        (a)->param07[1] = 20;                                                   \
        (a)->param07[2] = 16;                                                   \
        (a)->param10[0] = 10;                                                   \
        (a)->param10[1] = 20;                                                   \
        (a)->param10[2] = 16;                                                   \
        (a)->param13[0] = 10;                                                   \
        (a)->param13[1] = 16;                                                   \
        (a)->param13[2] = 14;                                                   \
        (a)->param13[3] = 14;                                                   \
    } while (0)

/* direction ends up as the single bit 7 of byte 6. The five flags set to 1 fill bits 7 to 3 of
   byte 8 and give 0xF8. param21 is left at zero, so the caller has to fill it after this call. */
void Ac49xSetDefaultSrtpProtectionConfigurationAttr(Ac49xSrtpProtectionConfigurationAttr *a, int direction)
{
    SET_SRTP_DEFAULTS(a, direction);
}

/* The macro works on either record because it uses member names only and takes the size from the
   pointer's own type. The clearing therefore covers the whole of this record too. */
void Ac49xSetDefaultSrtpProtectionConfiguration_Format1Attr(Ac49xSrtpProtectionConfiguration_Format1Attr *a,
                                                            int direction)
{
    SET_SRTP_DEFAULTS(a, direction);
}

void Ac49xSetDefaultPacketCableProtectionConfigurationAttr(Ac49xPacketCableProtectionConfigurationAttr *a)
{
    /* The order is that of param09, not of the packet. packetCableRows sends elements 2 and 0 as
       174 and 16 in bytes 10 and 11, elements 4, 3 and 1 as 4, 20 and 16 in bytes 13 to 15, and
       element 5 as 12 in byte 17. */
    static const u8 keys[6] = { 16, 16, 174, 20, 4, 12 };
    memset(a, 0, sizeof *a);
    a->param01 = a->param02 = a->param03 = a->param04 = a->param05 = 1;
    a->param07 = 3;
    memcpy(a->param09, keys, sizeof keys);
}

/* Each row table above is listed once, and the null entry ends the list so that it can be walked
   without a count. A new table belongs before that entry. */
const Ac49xLayout ac49xChannelLayouts[] = {
    AC49X_LAYOUT(channelConfigurationRows),
    AC49X_LAYOUT(advancedChannelConfigurationRows),
    AC49X_LAYOUT(rtpChannelRows),
    AC49X_LAYOUT(rtpCloseRows),
    AC49X_LAYOUT(rtcpXrRows),
    AC49X_LAYOUT(rtcpParameterRows),
    AC49X_LAYOUT(rtcpAppRows),
    AC49X_LAYOUT(srtpRows),
    AC49X_LAYOUT(srtpFormat1Rows),
    AC49X_LAYOUT(packetCableRows),
    AC49X_LAYOUT(protectionInfoRows),
    AC49X_LAYOUT(protectionTestRows),
    { NULL, NULL, 0, NULL },
};
