/* Coder and voice-enhancement, conference, and ATM, 3GPP IuB, T.38 and
 * data relay commands: all channel configuration packets. */
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xPack.h"

/* Arguments are the record field, the packet byte, the highest bit used in that byte, and the
   width in bits running downwards from there. F(param02, 6, 1, 2) thus fills bits 1 and 0 of byte
   6, and a field of 16 bits starting at bit 7 fills its byte and the one after it. REC is looked
   up where F is used, so it has to name the matching record type before a table starts. */
#define F(f, b, t, w) AC49X_ROW(REC, f, b, t, w)
/* The extra last argument is the number of low bits of the field to skip, so a value can be split
   over rows that do not follow the normal bit order. Two rows on one field, the first with F and
   the second with a shift of 8, put the low byte first in the packet. */
#define FB(f, b, t, w, s) AC49X_ROW_BITS(REC, f, b, t, w, s)
/* Needed just on the paths that name a category themselves: the AMR packet, the bare commands and
   the shared fax relay packet. Ac49xSendOwnRows takes no category argument. */
#define CATEGORY_CHANNEL PACKET_CATEGORY__CHANNEL_CONFIGURATION_PACKET
/* Entries start at byte 20 and take 4 bytes apiece, so eight of them end at 20 + 8 * 4 = 52.
   Raising the entry limit means raising this too. */
#define AMR_SIZE 52

/* ---- coders and voice enhancement ---- */

#undef REC
#define REC Ac49xCodecConfigurationAttr
/* Rows are ordered by packet position, not by field number, which is why param26 and param27 come
   first and param22 follows param23. The last row lies in byte 13, which sets the length of 14
   passed by Ac49xCodecConfiguration; a row placed further on needs a longer packet. */
static const Ac49xFieldRow codecRows[] = {
    F(param26, 6, 7, 1),
    F(param27, 6, 6, 1),
    F(param00, 6, 3, 1),
    F(param01, 6, 2, 1),
    F(param02, 6, 1, 2),
    F(param03, 7, 5, 1),
    F(param04, 7, 4, 1),
    F(param05, 7, 3, 1),
    F(param06, 7, 2, 1),
    F(param07, 7, 1, 1),
    F(param08, 7, 0, 1),
    F(param09, 8, 6, 1),
    F(param10, 8, 5, 1),
    F(param11, 8, 4, 1),
    F(param12, 8, 3, 1),
    F(param13, 8, 2, 1),
    F(param14, 8, 1, 1),
    F(param15, 8, 0, 1),
    F(param16, 9, 5, 3),
    F(param17, 9, 2, 3),
    F(param29, 10, 6, 6),
    F(param28, 10, 0, 1),
    F(param18, 11, 5, 1),
    F(param19, 11, 4, 1),
    F(param20, 11, 3, 1),
    F(param21, 11, 2, 1),
    F(param23, 11, 1, 1),
    F(param22, 11, 0, 1),
    F(param24, 12, 4, 5),
    F(param25, 13, 4, 5),
};
#undef REC
#define REC Ac49xAcousticEchoCancelerConfigurationAttr
/* The field numbers do not follow the packet order here: param17 sits in byte 7 and param14 to
   param16 in byte 8, ahead of param01. Check byte and bit when adding a row, not the number. */
static const Ac49xFieldRow aecRows[] = {
    F(param00, 6, 7, 4),
    F(param17, 7, 3, 4),
    F(param18, 8, 6, 1),
    F(param14, 8, 5, 1),
    F(param15, 8, 4, 1),
    F(param16, 8, 3, 1),
    F(param01, 8, 2, 1),
    F(param02, 8, 1, 1),
    F(param03, 8, 0, 1),
    F(param04, 9, 7, 1),
    F(param05, 9, 6, 1),
    F(param06, 9, 5, 2),
    F(param07, 9, 3, 1),
    F(param08, 10, 6, 3),
    F(param09, 10, 3, 2),
    F(param10, 10, 1, 2),
    F(param11, 11, 5, 6),
    F(param12, 12, 5, 6),
    F(param13, 13, 3, 4),
};
#undef REC
#define REC Ac49xNetworkAcousticEchoSuppressorConfigurationAttr
/* Eleven 16-bit values lie back to back in bytes 6 to 27. Byte 28 has no row, and param11 is a
   single flag in bit 0 of byte 29, so the packet is 30 bytes long. */
static const Ac49xFieldRow naesRows[] = {
    F(param00, 6, 7, 16),
    F(param01, 8, 7, 16),
    F(param02, 10, 7, 16),
    F(param03, 12, 7, 16),
    F(param04, 14, 7, 16),
    F(param05, 16, 7, 16),
    F(param06, 18, 7, 16),
    F(param07, 20, 7, 16),
    F(param08, 22, 7, 16),
    F(param09, 24, 7, 16),
    F(param10, 26, 7, 16),
    F(param11, 29, 0, 1),
};
#undef REC
#define REC Ac49xRfc3558InitializationConfigurationAttr
/* The four elements of param01 are not alike: the first two are 3 bits wide in byte 6 and so hold
   0 to 7, the last two are 4 bits wide in byte 8 and hold 0 to 15. The elements of param04 have 15
   bits, starting at bit 6, so 32767 is the largest that fits and bit 7 of bytes 10 and 12 has no
   row. */
static const Ac49xFieldRow rfc3558Rows[] = {
    F(param01[0], 6, 6, 3),
    F(param01[1], 6, 3, 3),
    F(param02, 6, 0, 1),
    F(param03, 7, 7, 1),
    F(param00, 7, 6, 2),
    F(param01[2], 8, 7, 4),
    F(param01[3], 8, 3, 4),
    F(param04[0], 10, 6, 15),
    F(param04[1], 12, 6, 15),
    F(param05, 14, 0, 1),
    F(param06, 15, 7, 8),
};
#undef REC
#define REC Ac49xG729EvInitializationConfigurationAttr
/* param01 is the flag just above the five bits of param00 in byte 6. Byte 8 has no row, so param03
   lands in byte 9 and the packet is 10 bytes long. */
static const Ac49xFieldRow g729EvRows[] = {
    F(param01, 6, 5, 1),
    F(param00, 6, 4, 5),
    F(param02, 7, 4, 5),
    F(param03, 9, 4, 5),
};
#undef REC
#define REC Ac49xG7111InitializationConfigurationAttr
static const Ac49xFieldRow g7111Rows[] = {
    F(param00, 6, 1, 2),
    F(param01, 7, 2, 3),
};
#undef REC
#define REC Ac49xMicrosoftRtaInitializationConfigurationAttr
/* The two 2-bit fields of byte 7 are not adjacent: param01 uses bits 5 and 4, param02 bits 1 and
   0. A value above 3 does not fit in either. */
static const Ac49xFieldRow rtaRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 7, 5, 2),
    F(param02, 7, 1, 2),
    F(param03, 8, 7, 16),
};
#undef REC
#define REC Ac49xSpeexInitializationConfigurationAttr
static const Ac49xFieldRow speexRows[] = {
    F(param01, 6, 6, 1),
    F(param00, 6, 0, 1),
    F(param02, 7, 3, 4),
};
#undef REC
#define REC Ac49xUemClipInitializationConfigurationAttr
/* Same positions and widths as g7111Rows, but bound to another record type through REC, so the two
   tables cannot be swapped even though the packets look alike. */
static const Ac49xFieldRow uemClipRows[] = {
    F(param00, 6, 1, 2),
    F(param01, 7, 2, 3),
};
#undef REC
#define REC Ac49xRfc3267AmrInitializationConfigurationAttr
/* param03 is a 13-bit value sent low part first: bits 0 to 7 go to byte 9 and bits 8 to 12 to the
   low five bits of byte 10. param10[1] is 9 bits wide and starts at bit 0 of byte 16, so its top
   bit shares that byte with param10[0] and the other eight fill byte 17. */
static const Ac49xFieldRow amrRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 6, 6, 1),
    F(param02, 6, 5, 1),
    F(param06, 6, 4, 2),
    F(param08, 6, 2, 1),
    F(param09, 7, 7, 1),
    F(param07, 7, 2, 3),
    F(param03, 9, 7, 8),
    FB(param03, 10, 4, 5, 8),
    F(param04, 11, 7, 1),
    F(param05, 11, 4, 5),
    F(param10[0], 16, 7, 5),
    F(param10[1], 16, 0, 9),
    F(param11, 18, 7, 16),
};

/* These rows describe entry 0, and amrEntries moves them along for the later ones. Within byte 20,
   param12[0] has the low three bits and param12[1] the high five. The fourth byte of an entry has
   no row. */
static const Ac49xFieldRow amrEntryRows[] = {
    F(param12[0], 20, 2, 3),
    F(param12[1], 20, 7, 5),
    F(param12[2], 21, 7, 8),
    F(param12[3], 22, 7, 4),
};

/* The two strides are 4 bytes in the packet and four s32 elements in the record. Entry 2 is
   therefore read from param12[8] to param12[11] and written from byte 28. Both must change
   together with the shape of an entry. */
static const Ac49xEntryRows amrEntries = { AC49X_ROWS(amrEntryRows), 4, 4 * sizeof(s32) };

#undef REC
#define REC Ac49x3GppUserPlaneInitializationConfigurationAttr
/* From byte 10 to byte 26 the rows form seventeen pairs, one byte apiece, with an odd-numbered
   flag in bit 7 and the following even-numbered value in bits 5 to 0, so such a value can be 0 to
   63. param09 is split in two: its low byte goes to byte 34 and its next byte to byte 35. The
   senders pass a length of 40, beyond the last row. */
static const Ac49xFieldRow userPlaneRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 6, 6, 2),
    F(param02, 6, 4, 1),
    F(param03, 6, 3, 1),
    F(param04, 6, 2, 1),
    F(param05, 6, 1, 2),
    F(param12, 7, 7, 2),
    F(param10, 8, 4, 5),
    F(param11, 9, 4, 5),
    F(param13, 10, 7, 1),
    F(param14, 10, 5, 6),
    F(param15, 11, 7, 1),
    F(param16, 11, 5, 6),
    F(param17, 12, 7, 1),
    F(param18, 12, 5, 6),
    F(param19, 13, 7, 1),
    F(param20, 13, 5, 6),
    F(param21, 14, 7, 1),
    F(param22, 14, 5, 6),
    F(param23, 15, 7, 1),
    F(param24, 15, 5, 6),
    F(param25, 16, 7, 1),
    F(param26, 16, 5, 6),
    F(param27, 17, 7, 1),
    F(param28, 17, 5, 6),
    F(param29, 18, 7, 1),
    F(param30, 18, 5, 6),
    F(param31, 19, 7, 1),
    F(param32, 19, 5, 6),
    F(param33, 20, 7, 1),
    F(param34, 20, 5, 6),
    F(param35, 21, 7, 1),
    F(param36, 21, 5, 6),
    F(param37, 22, 7, 1),
    F(param38, 22, 5, 6),
    F(param39, 23, 7, 1),
    F(param40, 23, 5, 6),
    F(param41, 24, 7, 1),
    F(param42, 24, 5, 6),
    F(param43, 25, 7, 1),
    F(param44, 25, 5, 6),
    F(param45, 26, 7, 1),
    F(param46, 26, 5, 6),
    F(param08, 33, 2, 1),
    F(param07, 33, 1, 1),
    F(param06, 33, 0, 1),
    F(param09, 34, 7, 8),
    FB(param09, 35, 7, 8, 8),
};

/* Builds and sends in one call from the row table: opcode 24, packet length 14, then the record
   and its rows. AC49X_ROWS supplies both the table and its row count, which is why it stands for
   two arguments. The result of the send is returned unchanged, as in the similar functions below. */
int Ac49xCodecConfiguration(int device, int channel, const Ac49xCodecConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 24, 14, attr, AC49X_ROWS(codecRows));
}

int Ac49xAcousticEchoCancelerConfiguration(int device, int channel,
                                           const Ac49xAcousticEchoCancelerConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 30, 14, attr, AC49X_ROWS(aecRows));
}

int Ac49xNetworkAcousticEchoSuppressorConfiguration(int device, int channel,
                                                    const Ac49xNetworkAcousticEchoSuppressorConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 54, 30, attr, AC49X_ROWS(naesRows));
}

int Ac49xRfc3558InitializationConfiguration(int device, int channel,
                                            const Ac49xRfc3558InitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 31, 16, attr, AC49X_ROWS(rfc3558Rows));
}

int Ac49xG729EvInitializationConfiguration(int device, int channel,
                                           const Ac49xG729EvInitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 32, 10, attr, AC49X_ROWS(g729EvRows));
}

int Ac49xG7111InitializationConfiguration(int device, int channel,
                                          const Ac49xG7111InitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 50, 8, attr, AC49X_ROWS(g7111Rows));
}

int Ac49xMicrosoftRtaInitializationConfiguration(int device, int channel,
                                                 const Ac49xMicrosoftRtaInitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 51, 10, attr, AC49X_ROWS(rtaRows));
}

int Ac49xSpeexInitializationConfiguration(int device, int channel,
                                          const Ac49xSpeexInitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 56, 8, attr, AC49X_ROWS(speexRows));
}

int Ac49xUemClipInitializationConfiguration(int device, int channel,
                                            const Ac49xUemClipInitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 43, 8, attr, AC49X_ROWS(uemClipRows));
}

/* Entries from the count on stay 0; the record holds eight, so a larger
 * count writes eight. */
int Ac49xRfc3267AmrInitializationConfiguration(int device, int channel,
                                               const Ac49xRfc3267AmrInitializationConfigurationAttr *attr)
{
    u8 packet[AMR_SIZE];
    /* param10[0] is the entry count and has 5 bits in the packet, so the mask keeps n equal to
       what its row can hold and also rules out a negative count. A value of 0 packs no entries, 3
       packs three, and 31 is cut to the eight that fit in both the record and the packet. */
    int n = attr->param10[0] & 0x1F;
    /* The header goes in before the rows, and the buffer is sized for eight entries whatever n is,
       so the packet length does not change with the count. */
    Ac49xStartCommand(packet, sizeof packet, 0, 21, CATEGORY_CHANNEL);
    Ac49xPackRows(packet, attr, AC49X_ROWS(amrRows));
    /* The bound on n guards both sides: a ninth entry would be read from beyond the eight the
       record holds and written from byte 52, past the end of packet. */
    Ac49xPackEntries(packet, attr, &amrEntries, n < AC49X_AMR_ENTRIES ? n : AC49X_AMR_ENTRIES);
    return Ac49xSendCommand(device, channel, packet, sizeof packet);
}

/* The regular and mediated commands differ in their opcode alone, 20 or 25; record, rows and
   length are shared. The values that suit each kind come from the mediated argument of the default
   routine, so a record prepared for one kind is not adjusted here for the other. */
static int Channel3GppUserPlaneInitializationConfiguration(int opcode, int device, int channel,
                                                           const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, opcode, 40, attr, AC49X_ROWS(userPlaneRows));
}

int Ac49xRegularChannel3GppUserPlaneInitializationConfiguration(
    int device, int channel, const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr)
{
    return Channel3GppUserPlaneInitializationConfiguration(20, device, channel, attr);
}

int Ac49xMediatedChannel3GppUserPlaneInitializationConfiguration(
    int device, int channel, const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr)
{
    return Channel3GppUserPlaneInitializationConfiguration(25, device, channel, attr);
}

/* Sends the same packet as the regular channel variant, opcode 20 included. */
int Ac49x3GppUserPlaneInitializationConfiguration(int device, int channel,
                                                  const Ac49x3GppUserPlaneInitializationConfigurationAttr *attr)
{
    return Channel3GppUserPlaneInitializationConfiguration(20, device, channel, attr);
}

/* Clears the record first, so fields not named here start at 0. Packed with codecRows, param16 = 1
   and param17 = 7 share byte 9 as 1 << 3 | 7 = 0x0F, and param29 = 32 becomes 0x40 in byte 10
   because its lowest bit is bit 1. */
void Ac49xSetDefaultCodecConfigurationAttr(Ac49xCodecConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 1; a->param01 = 1; a->param03 = 1; a->param16 = 1; a->param17 = 7; a->param29 = 32;
    a->param24 = 8;
}

/* With aecRows these values turn on the seven low bits of byte 8, giving 0x7F, and make byte 9
   0xD0: param04 and param05 in bits 7 and 6, and param06 = 1 in bits 5 and 4. param11 = 49 fits
   its 6 bits, whose limit is 63. */
void Ac49xSetDefaultAcousticEchoCancelerConfigurationAttr(Ac49xAcousticEchoCancelerConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param18 = 1; a->param14 = 1; a->param15 = 1; a->param16 = 1; a->param01 = 1; a->param02 = 1;
    a->param03 = 1; a->param04 = 1; a->param05 = 1; a->param06 = 1; a->param09 = 1; a->param10 = 1;
    a->param11 = 49; a->param13 = 13;
}

/* The larger values rely on the 16-bit rows: param09 = 400 is 0x0190 and needs both bytes 24 and
   25. */
void Ac49xSetDefaultNetworkAcousticEchoSuppressorConfigurationAttr(
    Ac49xNetworkAcousticEchoSuppressorConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param03 = 20; a->param04 = 32; a->param05 = 32; a->param07 = 200; a->param09 = 400; a->param10 = 23;
    a->param11 = 1;
}

/* In the packet param01[2] = 4 and param01[3] = 1 join to make byte 8 0x41, while param00 = 1
   appears as 0x20 in byte 7, since its two bits are 6 and 5. */
void Ac49xSetDefaultRfc3558InitializationConfigurationAttr(Ac49xRfc3558InitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param02 = 1; a->param00 = 1; a->param01[2] = 4; a->param01[3] = 1; a->param04[0] = 12;
    a->param04[1] = 32; a->param06 = 1;
}

void Ac49xSetDefaultG729EvInitializationConfigurationAttr(Ac49xG729EvInitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param03 = 11;
}

void Ac49xSetDefaultG7111InitializationConfigurationAttr(Ac49xG7111InitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 1; a->param01 = 4;
}

void Ac49xSetDefaultMicrosoftRtaInitializationConfigurationAttr(Ac49xMicrosoftRtaInitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 1; a->param02 = 1;
}

void Ac49xSetDefaultSpeexInitializationConfigurationAttr(Ac49xSpeexInitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param02 = 3;
}

void Ac49xSetDefaultUemClipInitializationConfigurationAttr(Ac49xUemClipInitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 1; a->param01 = 4;
}

/* 1792 is 7 << 8, so the split rows of param03 send 0 in byte 9 and 7 in byte 10. param10[0] is
   left at 0, which means that no entries are packed until the caller sets a count and fills
   param12. */
void Ac49xSetDefaultRfc3267AmrInitializationConfigurationAttr(Ac49xRfc3267AmrInitializationConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 1; a->param03 = 1792; a->param05 = 7; a->param10[1] = 100;
}

/* A nonzero mediated selects the second set of defaults. The regular set is written first and then
   partly overwritten, so the order of the two steps matters. */
void Ac49xSetDefault3GppUserPlaneInitializationConfigurationAttr(Ac49x3GppUserPlaneInitializationConfigurationAttr *a,
                                                                 int mediated)
{
    memset(a, 0, sizeof *a);
    a->param02 = 1; a->param10 = 7; a->param11 = 7; a->param13 = 1; a->param15 = 1; a->param16 = 1;
    a->param17 = 1; a->param18 = 2; a->param19 = 1; a->param20 = 3; a->param21 = 1; a->param22 = 4;
    a->param23 = 1; a->param24 = 5; a->param25 = 1; a->param26 = 6; a->param27 = 1; a->param28 = 7;
    a->param30 = 8; a->param32 = 9; a->param34 = 10; a->param36 = 11; a->param43 = 1; a->param44 = 15;
    /* 6425 is 0x1919, so the split rows of param09 put 25 in both byte 34 and byte 35. */
    a->param45 = 1; a->param46 = 16; a->param07 = 1; a->param06 = 1; a->param09 = 6425;
    /* Clears the flags of the first eight pairs but leaves the values beside them, so param28
       stays 7 with its flag param27 at 0. The flags param43 and param45 are not touched and remain
       1 for both kinds. */
    if (mediated) {
        a->param10 = a->param11 = 16;
        a->param13 = a->param15 = a->param17 = a->param19 = 0;
        a->param21 = a->param23 = a->param25 = a->param27 = 0;
    }
}

/* ---- conferences ---- */

#undef REC
#define REC Ac49x3WayConferenceConfigurationAttr
/* Most bytes here follow the packet order rather than the numbering: param01 is near the end in
   byte 24, and the flags of bytes 23 and 25 interleave, with param11 and param15 in the later
   byte. param06 and param07 are full 32-bit fields in bytes 14 to 17 and 18 to 21. */
static const Ac49xFieldRow threeWayRows[] = {
    F(param00, 6, 7, 8),
    F(param03, 7, 7, 1),
    F(param02, 7, 2, 3),
    F(param04[0], 8, 6, 7),
    F(param04[1], 9, 6, 7),
    F(param04b, 10, 7, 16),
    F(param05, 12, 7, 16),
    F(param06, 14, 7, 32),
    F(param07, 18, 7, 32),
    F(param18, 22, 0, 1),
    F(param17, 23, 7, 1),
    F(param16, 23, 6, 1),
    F(param14, 23, 5, 1),
    F(param13, 23, 4, 1),
    F(param12, 23, 3, 1),
    F(param10, 23, 2, 1),
    F(param09, 23, 1, 1),
    F(param08, 23, 0, 1),
    F(param01, 24, 7, 8),
    F(param23, 25, 6, 1),
    F(param22, 25, 5, 1),
    F(param21, 25, 4, 1),
    F(param20, 25, 3, 1),
    F(param19, 25, 2, 1),
    F(param15, 25, 1, 1),
    F(param11, 25, 0, 1),
};
#undef REC
#define REC Ac49x4WayConferenceConfigurationAttr
/* param00 has three bits in byte 7, so it ranges from 0 to 7. The sixteen flags after it run in
   order from bit 7 of byte 8 down to bit 0 of byte 9. Byte 6 has no row. */
static const Ac49xFieldRow fourWayRows[] = {
    F(param00, 7, 2, 3),
    F(param01, 8, 7, 1),
    F(param02, 8, 6, 1),
    F(param03, 8, 5, 1),
    F(param04, 8, 4, 1),
    F(param05, 8, 3, 1),
    F(param06, 8, 2, 1),
    F(param07, 8, 1, 1),
    F(param08, 8, 0, 1),
    F(param09, 9, 7, 1),
    F(param10, 9, 6, 1),
    F(param11, 9, 5, 1),
    F(param12, 9, 4, 1),
    F(param13, 9, 3, 1),
    F(param14, 9, 2, 1),
    F(param15, 9, 1, 1),
    F(param16, 9, 0, 1),
};

#undef REC
#define REC Ac49x4WayConferenceConfigurationAttr
/* Uses the same record type as fourWayRows but packs param00 alone, at the same position, so the
   flags in the record have no effect on a close. */
static const Ac49xFieldRow fourWayCloseRows[] = {
    F(param00, 7, 2, 3),
};

#undef REC
#define REC Ac49x4WayConferenceLegConfigurationAttr
/* Shared by the add and remove commands, which therefore send the same three fields and differ in
   opcode. param01 and param02 hold 0 to 7, param00 holds 0 to 3. */
static const Ac49xFieldRow legRows[] = {
    F(param00, 6, 7, 2),
    F(param01, 6, 2, 3),
    F(param02, 7, 2, 3),
};

int Ac49xActivateOrDeactivate3WayConferenceConfiguration(int device, int channel,
                                                         const Ac49x3WayConferenceConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 22, 26, attr, AC49X_ROWS(threeWayRows));
}

/* Conference commands go out on channel 0, so there is no channel argument; what tells one request
   from another is in the record, starting with param00. Open passes opcode 38 and update 39 with
   identical contents, so an update sends the full set of flags again and not just the changed
   ones. */
static int OpenOrUpdate4WayConferenceConfiguration(int opcode, int device,
                                                   const Ac49x4WayConferenceConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, 0, opcode, 10, attr, AC49X_ROWS(fourWayRows));
}

int Ac49xOpen4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr)
{
    return OpenOrUpdate4WayConferenceConfiguration(38, device, attr);
}

int Ac49xUpdate4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr)
{
    return OpenOrUpdate4WayConferenceConfiguration(39, device, attr);
}

/* The same record that opened the conference can be passed, since fourWayCloseRows reads just
   param00. The packet is 8 bytes instead of 10 because the two flag bytes are left out. */
int Ac49xClose4WayConferenceConfiguration(int device, const Ac49x4WayConferenceConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, 0, 40, 8, attr, AC49X_ROWS(fourWayCloseRows));
}

int Ac49xAdd4WayConferenceLegConfiguration(int device, int channel,
                                           const Ac49x4WayConferenceLegConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 41, 8, attr, AC49X_ROWS(legRows));
}

int Ac49xRemove4WayConferenceLegConfiguration(int device, int channel,
                                              const Ac49x4WayConferenceLegConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 42, 8, attr, AC49X_ROWS(legRows));
}

/* With threeWayRows the six flags make byte 23 0xEE; param13 in bit 4 and param08 in bit 0 stay
   clear. */
void Ac49xSetDefault3WayConferenceConfigurationAttr(Ac49x3WayConferenceConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param17 = 1; a->param16 = 1; a->param14 = 1; a->param12 = 1; a->param10 = 1; a->param09 = 1;
}

/* Packed with fourWayRows this gives 0x7B in byte 8 and 0xDE in byte 9. param00 is left at 0, so a
   caller that wants another value sets it after this call, not before, because the memset would
   wipe it. */
void Ac49xSetDefault4WayConferenceConfigurationAttr(Ac49x4WayConferenceConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param02 = 1; a->param03 = 1; a->param04 = 1; a->param05 = 1; a->param07 = 1; a->param08 = 1;
    a->param09 = 1; a->param10 = 1; a->param12 = 1; a->param13 = 1; a->param14 = 1; a->param15 = 1;
}

/* There is no memset of the outer record here: Conference is cleared and filled by its own routine
   and Reserved is set by hand. A member added to this record needs its own line. */
void Ac49xSetDefaultSetup4WayConferenceAttr(Ac49xSetup4WayConferenceAttr *a)
{
    Ac49xSetDefault4WayConferenceConfigurationAttr(&a->Conference);
    a->Reserved = 0;
}

void Ac49xSetDefault4WayConferenceLegConfigurationAttr(Ac49x4WayConferenceLegConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
}

void Ac49xSetDefaultSetup4WayConferenceLegAttr(Ac49xSetup4WayConferenceLegAttr *a)
{
    memset(a, 0, sizeof *a);
}

/* ---- ATM, 3GPP IuB, T.38 and data relay ---- */

#undef REC
#define REC Ac49xAtmChannelConfigurationAttr
/* Rows end in byte 13, while the activate and update commands send 18 bytes, so the last four
   bytes are not taken from the record. param09 precedes param08 in the packet: byte 10 against
   byte 11. */
static const Ac49xFieldRow atmRows[] = {
    F(param02, 7, 5, 1),
    F(param01, 7, 4, 2),
    F(param00, 7, 2, 3),
    F(param04, 8, 6, 2),
    F(param05, 8, 4, 5),
    F(param06, 9, 7, 2),
    F(param07, 9, 4, 5),
    F(param09, 10, 7, 8),
    F(param08, 11, 7, 8),
    F(param03, 12, 7, 16),
};

#undef REC
#define REC Ac49x3GppIubChannelConfigurationAttr
/* Expands to the four rows of one 4-byte entry: three 5-bit values in its first three bytes and a
   flag in bit 0 of the fourth. For k = 2 that is bytes 22, 23, 24 and 25. It goes through F, so
   REC has to name the IuB record where it is used. */
#define IUB_ENTRY(v, flag, k) \
    F(v[0], 14 + 4 * (k), 4, 5), F(v[1], 15 + 4 * (k), 4, 5), F(v[2], 16 + 4 * (k), 4, 5), F(flag, 17 + 4 * (k), 0, 1)
/* Eight entries start at byte 14, and the one with k = 7 takes bytes 42 to 45, which gives the
   packet length of 46. The record keeps the entries as separate numbered fields and not as one
   array, so they are listed one by one instead of using an entry stride as the AMR table does. */
static const Ac49xFieldRow iubRows[] = {
    F(param00, 6, 7, 1),
    F(param01, 6, 6, 1),
    F(param02, 6, 5, 1),
    F(param03, 6, 4, 1),
    F(param04, 8, 7, 16),
    F(param05, 10, 4, 5),
    IUB_ENTRY(param06, param07, 0),
    IUB_ENTRY(param08, param09, 1),
    IUB_ENTRY(param10, param11, 2),
    IUB_ENTRY(param12, param13, 3),
    IUB_ENTRY(param14, param15, 4),
    IUB_ENTRY(param16, param17, 5),
    IUB_ENTRY(param18, param19, 6),
    IUB_ENTRY(param20, param21, 7),
};

#undef REC
#define REC Ac49xT38ConfigurationAttr
/* param00 is not at the front but in bits 5 and 4 of byte 8. Byte 11 is shared by param12 in the
   top three bits and param10 in the lower five, so they hold at most 7 and 31. */
static const Ac49xFieldRow t38Rows[] = {
    F(param01, 6, 6, 3),
    F(param02, 6, 2, 1),
    F(param03, 6, 1, 1),
    F(param04, 6, 0, 1),
    F(param05, 7, 7, 8),
    F(param00, 8, 5, 2),
    F(param06, 8, 3, 4),
    F(param07, 9, 7, 1),
    F(param08, 9, 6, 3),
    F(param09, 9, 3, 4),
    F(param11, 10, 3, 4),
    F(param12, 11, 7, 3),
    F(param10, 11, 4, 5),
    F(param13, 12, 7, 16),
};

#undef REC
#define REC Ac49xFaxRelayAttr
static const Ac49xFieldRow faxRelayRows[] = {
    F(param00, 6, 7, 1),
};

#undef REC
#define REC Ac49xDataRelayConfigurationAttr
/* The first six fields are whole bytes and hold 0 to 255. In byte 12 param07 is above param06, the
   reverse of their numbering. */
static const Ac49xFieldRow dataRelayRows[] = {
    F(param00, 6, 7, 8),
    F(param01, 7, 7, 8),
    F(param02, 8, 7, 8),
    F(param03, 9, 7, 8),
    F(param04, 10, 7, 8),
    F(param05, 11, 7, 8),
    F(param07, 12, 7, 1),
    F(param06, 12, 6, 1),
};

#undef REC
#define REC Ac49xDeactivateDataRelayAttr
static const Ac49xFieldRow deactivateDataRelayRows[] = {
    F(param00, 6, 7, 8),
};

#undef REC
#define REC Ac49xAdvancedDataRelayConfigurationAttr
/* Within the flag bytes 13, 14, 15 and 17 the numbers rise from bit 0 upwards, so the rows, listed
   from the top bit, count down. Bytes 12 and 16 have no row. */
static const Ac49xFieldRow advancedDataRelayRows[] = {
    F(param00, 6, 7, 4),
    F(param06, 7, 7, 2),
    F(param05, 7, 5, 2),
    F(param03, 7, 3, 1),
    F(param04, 7, 2, 1),
    F(param02, 7, 1, 1),
    F(param01, 7, 0, 1),
    F(param07, 8, 4, 5),
    F(param08, 9, 4, 5),
    F(param09, 10, 4, 5),
    F(param10, 11, 4, 5),
    F(param16, 13, 5, 1),
    F(param15, 13, 4, 1),
    F(param14, 13, 3, 1),
    F(param13, 13, 2, 1),
    F(param12, 13, 1, 1),
    F(param11, 13, 0, 1),
    F(param24, 14, 7, 1),
    F(param23, 14, 6, 1),
    F(param22, 14, 5, 1),
    F(param21, 14, 4, 1),
    F(param20, 14, 3, 1),
    F(param19, 14, 2, 1),
    F(param18, 14, 1, 1),
    F(param17, 14, 0, 1),
    F(param32, 15, 7, 1),
    F(param31, 15, 6, 1),
    F(param30, 15, 5, 1),
    F(param29, 15, 4, 1),
    F(param28, 15, 3, 1),
    F(param27, 15, 2, 1),
    F(param26, 15, 1, 1),
    F(param25, 15, 0, 1),
    F(param38, 17, 5, 1),
    F(param37, 17, 4, 1),
    F(param36, 17, 3, 1),
    F(param35, 17, 2, 1),
    F(param34, 17, 1, 1),
    F(param33, 17, 0, 1),
};

/* Own storage, built and sent under the command section. */
static int SendOwnRowsLocked(int device, int channel, int opcode, int length, const void *attr,
                             const Ac49xFieldRow *rows, size_t count)
{
    int r;
    Ac49xUserDef_CriticalSection_EnterCommand();
    r = Ac49xSendOwnRows(device, channel, opcode, length, attr, rows, count);
    Ac49xUserDef_CriticalSection_LeaveCommand();
    return r;
}

static int ActivateOrUpdateAtmChannelConfiguration(int opcode, int device, int channel,
                                                   const Ac49xAtmChannelConfigurationAttr *attr)
{
    return SendOwnRowsLocked(device, channel, opcode, 18, attr, AC49X_ROWS(atmRows));
}

/* Also used for the mediated close, since the opcode is an argument: 8 closes a regular channel,
   28 a mediated one. The command has no record, so no rows are packed. */
static int CloseRegularAtmChannelConfiguration(int opcode, int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_CHANNEL, opcode);
}

int Ac49xActivateRegularAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateAtmChannelConfiguration(6, device, channel, attr);
}

int Ac49xUpdateRegularAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateAtmChannelConfiguration(7, device, channel, attr);
}

int Ac49xCloseRegularAtmChannelConfiguration(int device, int channel)
{
    return CloseRegularAtmChannelConfiguration(8, device, channel);
}

int Ac49xActivateMediatedAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateAtmChannelConfiguration(26, device, channel, attr);
}

int Ac49xUpdateMediatedAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return ActivateOrUpdateAtmChannelConfiguration(27, device, channel, attr);
}

int Ac49xCloseMediatedAtmChannelConfiguration(int device, int channel)
{
    return CloseRegularAtmChannelConfiguration(28, device, channel);
}

/* This and the two functions below forward to the regular variants, so they use opcodes 6, 7 and
   8. Mediated channels must be driven through their own three functions. */
int Ac49xActivateAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return Ac49xActivateRegularAtmChannelConfiguration(device, channel, attr);
}

int Ac49xUpdateAtmChannelConfiguration(int device, int channel, const Ac49xAtmChannelConfigurationAttr *attr)
{
    return Ac49xUpdateRegularAtmChannelConfiguration(device, channel, attr);
}

int Ac49xCloseAtmChannelConfiguration(int device, int channel)
{
    return Ac49xCloseRegularAtmChannelConfiguration(device, channel);
}

/* Activate and update send the same 46 bytes apart from the opcode, 33 or 34, so an update has to
   be given a complete record, with the entries that should stay the same filled in too. */
static int ActivateOrUpdate3GppIubChannelConfiguration(int opcode, int device, int channel,
                                                       const Ac49x3GppIubChannelConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, opcode, 46, attr, AC49X_ROWS(iubRows));
}

int Ac49xActivate3GppIubChannelConfiguration(int device, int channel, const Ac49x3GppIubChannelConfigurationAttr *attr)
{
    return ActivateOrUpdate3GppIubChannelConfiguration(33, device, channel, attr);
}

int Ac49xUpdate3GppIubChannelConfiguration(int device, int channel, const Ac49x3GppIubChannelConfigurationAttr *attr)
{
    return ActivateOrUpdate3GppIubChannelConfiguration(34, device, channel, attr);
}

/* Sends a header and nothing more: with a row count of 0 there is no field to fetch, which is why
   both the record and the table can be NULL. */
int Ac49xClose3GppIubChannel(int device, int channel)
{
    return Ac49xSendOwnRows(device, channel, 35, AC49X_COMMAND_HEADER_SIZE, NULL, NULL, 0);
}

/* Opcode 12 is the regular form and 55 the mediated one, with the same rows and length for both. */
static int T38ChannelConfiguration(int opcode, int device, int channel, const Ac49xT38ConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, opcode, 14, attr, AC49X_ROWS(t38Rows));
}

int Ac49xT38ChannelConfiguration(int device, int channel, const Ac49xT38ConfigurationAttr *attr)
{
    return T38ChannelConfiguration(12, device, channel, attr);
}

int Ac49xMediatedT38ChannelConfiguration(int device, int channel, const Ac49xT38ConfigurationAttr *attr)
{
    return T38ChannelConfiguration(55, device, channel, attr);
}

/* Built in the shared packet storage instead of a buffer of its own. Start, pack and send must
   stay in this order, since the send takes no pointer and works on what the first two calls
   prepared. The length 8 is given to both the start and the send and has to be the same in both. */
int Ac49xActivateFaxRelayCommand(int device, int channel, const Ac49xFaxRelayAttr *attr)
{
    u8 *p = Ac49xStartShared(8, 0, 13, CATEGORY_CHANNEL);
    Ac49xPackRows(p, attr, AC49X_ROWS(faxRelayRows));
    return Ac49xSendShared(device, channel, 8);
}

int Ac49xDeactivateFaxRelayCommand(int device, int channel)
{
    return Ac49xSendBareCommand(device, channel, CATEGORY_CHANNEL, 14);
}

/* An alias with the same record type and opcode 13 as the fax relay command; the matching
   deactivate below likewise ends in opcode 14. */
int Ac49xActivateT38Command(int device, int channel, const Ac49xFaxRelayAttr *attr)
{
    return Ac49xActivateFaxRelayCommand(device, channel, attr);
}

int Ac49xDeactivateT38Command(int device, int channel)
{
    return Ac49xDeactivateFaxRelayCommand(device, channel);
}

static int ActivateOrUpdateDataRelayConfiguration(int opcode, int device, int channel,
                                                  const Ac49xDataRelayConfigurationAttr *attr)
{
    return SendOwnRowsLocked(device, channel, opcode, 18, attr, AC49X_ROWS(dataRelayRows));
}

int Ac49xActivateDataRelayConfiguration(int device, int channel, const Ac49xDataRelayConfigurationAttr *attr)
{
    return ActivateOrUpdateDataRelayConfiguration(44, device, channel, attr);
}

int Ac49xUpdateDataRelayConfiguration(int device, int channel, const Ac49xDataRelayConfigurationAttr *attr)
{
    return ActivateOrUpdateDataRelayConfiguration(45, device, channel, attr);
}

/* Takes its own one-field record, not the one used to activate, and goes straight to
   Ac49xSendOwnRows instead of through SendOwnRowsLocked. */
int Ac49xDeactivateDataRelayConfiguration(int device, int channel, const Ac49xDeactivateDataRelayAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 46, 8, attr, AC49X_ROWS(deactivateDataRelayRows));
}

int Ac49xAdvancedDataRelayConfiguration(int device, int channel, const Ac49xAdvancedDataRelayConfigurationAttr *attr)
{
    return Ac49xSendOwnRows(device, channel, 47, 18, attr, AC49X_ROWS(advancedDataRelayRows));
}

/* Packed with atmRows, param06 = 1 shows up as 0x40 in byte 9 because it occupies bits 7 and 6,
   and param03 = 15 as 0x00, 0x0F in bytes 12 and 13. */
void Ac49xSetDefaultAtmChannelConfigurationAttr(Ac49xAtmChannelConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param06 = 1; a->param09 = 16; a->param08 = 16; a->param03 = 15;
}

/* The first value of the eight entries counts up from 2 to 9, while the other two values of an
   entry stay 0. Just the last entry has its flag set, param21, which is bit 0 of byte 45. param04
   = 500 is 0x01F4 in bytes 8 and 9. */
void Ac49xSetDefault3GppIubChannelConfigurationAttr(Ac49x3GppIubChannelConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = a->param01 = 1;
    a->param04 = 500;
    a->param05 = 7;
    a->param06[0] = 2;
    a->param08[0] = 3;
    a->param10[0] = 4;
    a->param12[0] = 5;
    a->param14[0] = 6;
    a->param16[0] = 7;
    a->param18[0] = 8;
    a->param20[0] = 9;
    a->param21 = 1;
}

/* 3000 needs the 16-bit row of param13 and is sent as 0x0B, 0xB8 in bytes 12 and 13. */
void Ac49xSetDefaultT38ConfigurationAttr(Ac49xT38ConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param13 = 3000;
}

void Ac49xSetDefaultDataRelayConfigurationAttr(Ac49xDataRelayConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 132; a->param01 = 140; a->param02 = 140; a->param03 = 8; a->param04 = 115; a->param05 = 115;
}

/* The small fields of byte 7 combine to 0x97: param06 = 2 gives 0x80, param05 = 1 gives 0x10, and
   param04, param02 and param01 give 0x07. The six flags param11 to param16 make byte 13 0x3F. */
void Ac49xSetDefaultAdvancedDataRelayConfigurationAttr(Ac49xAdvancedDataRelayConfigurationAttr *a)
{
    memset(a, 0, sizeof *a);
    a->param00 = 5; a->param06 = 2; a->param05 = 1; a->param04 = 1; a->param02 = 1; a->param01 = 1;
    a->param07 = 12; a->param09 = 12; a->param16 = 1; a->param15 = 1; a->param14 = 1; a->param13 = 1;
    a->param12 = 1; a->param11 = 1;
}

/* ---- the setup record ---- */

void Ac49xSetDefaultSetupChannelAttr(Ac49xSetupChannelAttr *a)
{
    int k, d;
    Ac49xSetDefaultChannelConfigurationAttr(&a->ChannelConfiguration, 0);
    Ac49xSetDefaultAdvancedChannelConfigurationAttr(&a->AdvancedChannelConfiguration);
    Ac49xSetDefaultChannelConfigurationAttr(&a->MediatedChannelConfiguration, 1);
    /* Index 0 of these arrays is the regular channel and index 1 the mediated one, in line with
       the 0 and 1 given to the two channel configuration calls above. */
    for (k = 0; k < AC49X_CHANNEL_KINDS; k++) {
        Ac49xSetDefaultAtmChannelConfigurationAttr(&a->AtmChannelConfiguration[k]);
        Ac49xSetDefaultRtpChannelConfigurationAttr(&a->RtpChannelConfiguration[k]);
        Ac49xSetDefaultT38ConfigurationAttr(&a->T38Configuration[k]);
        /* k doubles as the mediated argument: k = 0 leaves param10 and param11 at 7, and k = 1
           makes them 16 and clears the first eight pair flags. */
        Ac49xSetDefault3GppUserPlaneInitializationConfigurationAttr(&a->ThreeGppUserPlaneInitializationConfiguration[k],
                                                                    k);
        Ac49xSetDefaultRtcpXrConfigurationAttr(&a->RtcpXrConfiguration[k]);
        /* The direction index is handed to the two SRTP routines as well, since their defaults
           take it as an argument, whereas the PacketCable routine is called the same way for both
           indexes of the loop. */
        for (d = 0; d < AC49X_DIRECTIONS; d++) {
            Ac49xSetDefaultPacketCableProtectionConfigurationAttr(&a->PacketCableProtectionConfiguration[k][d]);
            Ac49xSetDefaultSrtpProtectionConfigurationAttr(&a->SrtpProtectionConfiguration[k][d], d);
            Ac49xSetDefaultSrtpProtectionConfiguration_Format1Attr(&a->SrtpProtectionConfiguration_Format1[k][d], d);
        }
    }
    Ac49xSetDefault3WayConferenceConfigurationAttr(&a->ThreeWayConferenceConfiguration);
    Ac49xSetDefaultRfc3267AmrInitializationConfigurationAttr(&a->Rfc3267AmrInitializationConfiguration);
    Ac49xSetDefaultCodecConfigurationAttr(&a->CodecConfiguration);
    Ac49xSetDefaultAcousticEchoCancelerConfigurationAttr(&a->AcousticEchoCancelerConfiguration);
    Ac49xSetDefaultRfc3558InitializationConfigurationAttr(&a->Rfc3558InitializationConfiguration);
    Ac49xSetDefaultG729EvInitializationConfigurationAttr(&a->G729EvInitializationConfiguration);
    Ac49xSetDefault3GppIubChannelConfigurationAttr(&a->ThreeGppIubChannelConfiguration);
    a->Reserved0 = 0;
    Ac49xSetDefaultUemClipInitializationConfigurationAttr(&a->UemClipInitializationConfiguration);
    Ac49xSetDefaultG7111InitializationConfigurationAttr(&a->G7111InitializationConfiguration);
    Ac49xSetDefaultMicrosoftRtaInitializationConfigurationAttr(&a->MicrosoftRtaInitializationConfiguration);
    Ac49xSetDefaultDataRelayConfigurationAttr(&a->DataRelayConfiguration);
    Ac49xSetDefaultAdvancedDataRelayConfigurationAttr(&a->AdvancedDataRelayConfiguration);
    /* Unlike Reserved0 this member starts at 5, so it must not be folded into a general clearing
       of the record. */
    a->Reserved1 = 5;
    Ac49xSetDefaultNetworkAcousticEchoSuppressorConfigurationAttr(&a->NetworkAcousticEchoSuppressorConfiguration);
    Ac49xSetDefaultSpeexInitializationConfigurationAttr(&a->SpeexInitializationConfiguration);
}

/* Collects the row tables above so that code elsewhere can reach them although the tables
   themselves are static. amrEntryRows is listed with amrEntries because its rows describe one
   entry and need the strides to place the rest. The final entry of NULLs marks the end, so new
   tables go before it. */
const Ac49xLayout ac49xVoiceLayouts[] = {
    AC49X_LAYOUT(codecRows),
    AC49X_LAYOUT(aecRows),
    AC49X_LAYOUT(naesRows),
    AC49X_LAYOUT(rfc3558Rows),
    AC49X_LAYOUT(g729EvRows),
    AC49X_LAYOUT(g7111Rows),
    AC49X_LAYOUT(rtaRows),
    AC49X_LAYOUT(speexRows),
    AC49X_LAYOUT(uemClipRows),
    AC49X_LAYOUT(amrRows),
    AC49X_LAYOUT_ENTRIES(amrEntryRows, amrEntries),
    AC49X_LAYOUT(userPlaneRows),
    AC49X_LAYOUT(threeWayRows),
    AC49X_LAYOUT(fourWayRows),
    AC49X_LAYOUT(fourWayCloseRows),
    AC49X_LAYOUT(legRows),
    AC49X_LAYOUT(atmRows),
    AC49X_LAYOUT(iubRows),
    AC49X_LAYOUT(t38Rows),
    AC49X_LAYOUT(faxRelayRows),
    AC49X_LAYOUT(dataRelayRows),
    AC49X_LAYOUT(deactivateDataRelayRows),
    AC49X_LAYOUT(advancedDataRelayRows),
    { NULL, NULL, 0, NULL },
};
