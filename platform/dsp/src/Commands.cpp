// Reading of the host's commands by the simulated DSP.
#include "simdsp/Commands.h"

#include <functional>
#include <sstream>

namespace simdsp {

namespace {

using Bytes = std::vector<uint8_t>;

// Field places, as "position name" items separated by ';'. Positions:
// "9" a byte, "10-11" whole bytes most significant first, "6.7" one bit,
// "6.5-3" bits of one byte, "12.3-13.0" from one bit to another. A name
// may end in ":n" (the value's bits from n up). A byte range named
// "x[i]*" carries the elements x[i], x[i+1], ... one per byte; "@b" after
// it limits them to the count in byte b (at most 64), the rest being 0.
// "b- name[i]*" and "b- data" run to the end of the packet.
const char *const kCC =
    "6.7 param00; 6.6 param01; 6.5-3 param02; 6.2-0 param03; 8.7-6 param04; 8.5-3 param05; 8.2-0 param06; "
    "9.7-6 param16; 9.2-0 param17; 10.7-6 param18; 10.5-0 param19; 11.7-6 param20; 11.5-0 param21; "
    "12.7 param22; 12.6-4 param23; 12.3-0 param24; 13.7 param09; 13.6 param10; 13.5-3 param07; "
    "13.2 param08; 13.1 param11; 13.0 param12; 14.7 param25; 14.4 param26; 14.2 param27; 14.1 param28; "
    "14.0 param29; 15.7 param30; 15.6 param31; 15.5 param32; 15.4 param33; 15.3 param34; 15.2 param35; "
    "15.1 param36; 15.0 param37; 16.7 param15; 16.6 param13; 16.4-0 param14; 17.7 param40; "
    "17.3-0 param41; 18.7 param39; 18.6 param38; 18.3-0 param76; 19.5-0 param42; 20.7 param43; "
    "20.6 param44; 20.5 param47; 20.3-0 param45; 21 param46; 22.7 param49; 23.3-0 param48; "
    "24.7-6 param51; 24.5-4 param52; 24.3-2 param53; 24.1-0 param54; 25.7-6 param55; 25.5-4 param56; "
    "25.3-2 param57; 25.1-0 param58; 26.7-6 param60; 26.5-4 param50; 26.3-1 param59; 27.5-2 param61; "
    "27.1 param62; 27.0 param63; 28.7-3 param71; 29.7 param73; 29.6 param72; 29.5-0 param74; "
    "30.7 param75; 30.6 param81; 30.5 param82; 31.7 param85; 31.6 param84; 31.2-0 param83; 32.7 param70; "
    "32.6-5 param69:9; 32.0-33.0 param68; 34.7 param64; 34.6 param65; 34.5 param66; 34.3-1 param67; "
    "34.0-35.0 param69; 36.7 param77; 36.6 param78; 36.5 param79; 36.4 param80; 36.3 param86; "
    "37.2-0 param87; 38.3-0 param88; 39.7-4 param90; 39.3-0 param89; 40.7 param92; 40.6 param91; "
    "40.0 param93; 41.2 param96; 41.1 param95; 41.0 param94; ";

// Values may cross a byte border: 10.2-11.0 is 11 bits, the low three of byte 10 above all of byte
// 11. Byte 32 has no item, so Decoder::run refuses a packet that sets a bit in it.
const char *const kADV =
    "6 param02; 7 param03; 8.7 param04; 8.5-0 param32; 9 param05; 10.7-6 param47; 10.2-11.0 param06; "
    "12.7 param19; 12.6 param20; 12.5 param21; 12.4 param31; 12.2-13.0 param07; 14.7-6 param08; "
    "14.5-0 param30; 15.7 param23; 15.6 param24; 15.5 param25; 15.4 param28; 15.3 param29; 15.2 param26; "
    "15.1 param27; 16.7 param18; 16.6 param17; 16.5 param16; 16.0 param10; 17.6-4 param11; "
    "17.3-2 param12; 17.1-0 param13; 18.7 param15; 18.6 param33; 18.5-4 param09; 19 param14; "
    "20.5-0 param34; 21.5-0 param35; 22.7-6 param22; 22.5 param48; 22.3 param50; 22.2-1 param49; "
    "22.0 param36; 23 param37; 24.7 param38; 24.6 param41; 24.2-25.0 param39; 26.2-27.0 param40; "
    "28 param42; 29 param43; 30 param44; 31 param45; 33 param46; 34.7 param51; 34.2 param55; "
    "34.1 param56; 34.0 param57; 35.1-0 param52; 36 param53; 37.2-0 param54; ";

// Shared by the activate and update commands of regular and mediated channels. Byte 33 is a field
// of its own and also the count for bytes 72 to 135: with a count of 2 only bytes 72 and 73 are
// read, and a bit set in byte 74 makes the packet fail. The elements of param32 are not adjacent,
// so they are listed singly.
const char *const kRTP =
    "6.7-6 param00; 6.5 param01; 6.4 param19; 6.3 param57; 6.2 param28; 6.1-0 param27; 7.6-5 param04; "
    "7.2-0 param03; 8.7 param06; 8.6-0 param08; 9.7 param05; 9.6-0 param07; 10-11 param11; "
    "12.6-0 param09; 13.6-0 param10; 14-17 param12; 18-21 param13; 22.7 param17; 22.6-0 param18; "
    "23 param30; 24.6-0 param21; 25.7-4 param23; 25.3-0 param24; 26 param25; 27 param26; 28-29 param14; "
    "30 param16; 31 param15; 32.6-0 param32[0]; 33 param31; 34-35 param29; 36.6-0 param32[1]; "
    "37.6-0 param32[2]; 38.6-0 param32[3]; 39.6-0 param33; 40.7 param34; 40.6-0 param35; 41.7 param80; "
    "41.6 param79; 41.5 param81; 41.2-0 param02; 42.6-43.0 param35b; 44.7-6 param20; 44.5 param36; "
    "44.4 param43; 44.3 param44; 44.2 param46; 44.1 param47; 44.0 param63; 45.7 param64; 45.6-0 param45; "
    "46.2 param39; 46.1 param38; 46.0 param37; 47.2 param42; 47.1 param41; 47.0 param40; 48-49 param48; "
    "50.7 param52; 50.5-3 param56; 50.2-1 param55; 50.0 param54; 51.7 param62; 51.6 param61; "
    "51.5 param114; 51.4 param78; 51.3-2 param49; 51.1-0 param50; 52-53 param53; 54.7-4 param84; "
    "54.3 param115; 54.2-0 param83; 55.6-0 param22; 56-59 param58; 60.7 param67; 60.6 param82; "
    "60.2 param76; 60.1 param66; 60.0 param65; 61.7 param75; 61.6 param74; 61.5 param73; 61.4 param72; "
    "61.3 param71; 61.2 param70; 61.1 param69; 61.0 param68; 62.6-0 param106; 63 param77; 64-65 param85; "
    "66.7-4 param105; 66.3-0 param104; 67.7 param109; 67.6 param108; 67.5 param107; 67.3-2 param103; "
    "67.1-0 param102; 68.4-0 param111; 69.7-5 param112; 69.4-0 param110; 71.7-4 param51; 71.3-0 param113; "
    "72-135 param86[0]*@33; ";

// Bits 6 to 2 of byte 8 have no item and must be 0.
const char *const kXR =
    "6.7-6 param00; 6.5-4 param01; 6.3-2 param02; 6.1-0 param08; 7 param07; 8.7 param10; 8.1-0 param09; "
    "9 param03; 10-11 param04; 12-13 param05; 14-15 param06; ";

// Bits 5 and 4 of byte 6 are left out on purpose of the check in Decoder::run: a packet that sets
// one is refused, not read with the bit ignored.
const char *const kCODEC =
    "6.7 param26; 6.6 param27; 6.3 param00; 6.2 param01; 6.1-0 param02; 7.5 param03; 7.4 param04; "
    "7.3 param05; 7.2 param06; 7.1 param07; 7.0 param08; 8.6 param09; 8.5 param10; 8.4 param11; "
    "8.3 param12; 8.2 param13; 8.1 param14; 8.0 param15; 9.5-3 param16; 9.2-0 param17; 10.6-1 param29; "
    "10.0 param28; 11.5 param18; 11.4 param19; 11.3 param20; 11.2 param21; 11.1 param23; 11.0 param22; "
    "12.4-0 param24; 13.4-0 param25; ";

// Order in the text does not matter to the decoder, as each item carries its own place; the
// numbering of the names does not follow the packet here.
const char *const kAEC =
    "6.7-4 param00; 7.3-0 param17; 8.6 param18; 8.5 param14; 8.4 param15; 8.3 param16; 8.2 param01; "
    "8.1 param02; 8.0 param03; 9.7 param04; 9.6 param05; 9.5-4 param06; 9.3 param07; 10.6-4 param08; "
    "10.3-2 param09; 10.1-0 param10; 11.5-0 param11; 12.5-0 param12; 13.3-0 param13; ";

// Eleven 16-bit values fill bytes 6 to 27; byte 28 and the upper seven bits of byte 29 must be 0.
const char *const kNAES =
    "6-7 param00; 8-9 param01; 10-11 param02; 12-13 param03; 14-15 param04; 16-17 param05; 18-19 param06; "
    "20-21 param07; 22-23 param08; 24-25 param09; 26-27 param10; 29.0 param11; ";

// Byte 8 has no item, so it must be 0, as must the top bits of the bytes around it.
const char *const kG729EV =
    "6.5 param01; 6.4-0 param00; 7.4-0 param02; 9.4-0 param03; ";

// Same places as kUEM, but a separate text, so that one command's layout can change without the
// other's.
const char *const kG7111 =
    "6.1-0 param00; 7.2-0 param01; ";

// Bytes 8 and 9 form one 16-bit value, the higher byte first.
const char *const kRTA =
    "6.7 param00; 7.5-4 param01; 7.1-0 param02; 8-9 param03; ";

// Only bits 6 and 0 of byte 6 are fields; the bits between them must be 0.
const char *const kSPEEX =
    "6.6 param01; 6.0 param00; 7.3-0 param02; ";

const char *const kUEM =
    "6.1-0 param00; 7.2-0 param01; ";

// param03 comes in two pieces, its low byte first: byte 9 of 0x34 and byte 10 of 0x12 give 0x1234.
// The top five bits of byte 16 are also read by the layout's builder, which takes them as the
// number of entries that follow from byte 20.
const char *const kAMR =
    "6.7 param00; 6.6 param01; 6.5 param02; 6.4-3 param06; 6.2 param08; 7.7 param09; 7.2-0 param07; "
    "9 param03; 10.4-0 param03:8; 11.7 param04; 11.4-0 param05; 16.7-3 param10[0]; 16.0-17.0 param10[1]; "
    "18-19 param11; ";

// param09 is stored low byte first, so it needs two items; "34-35" would read it the other way
// round. Bytes 34 and 35 of 0x34 and 0x12 give 0x1234. Bytes 27 to 32 have no item and must be 0.
const char *const kUP =
    "6.7 param00; 6.6-5 param01; 6.4 param02; 6.3 param03; 6.2 param04; 6.1-0 param05; 7.7-6 param12; "
    "8.4-0 param10; 9.4-0 param11; 10.7 param13; 10.5-0 param14; 11.7 param15; 11.5-0 param16; "
    "12.7 param17; 12.5-0 param18; 13.7 param19; 13.5-0 param20; 14.7 param21; 14.5-0 param22; "
    "15.7 param23; 15.5-0 param24; 16.7 param25; 16.5-0 param26; 17.7 param27; 17.5-0 param28; "
    "18.7 param29; 18.5-0 param30; 19.7 param31; 19.5-0 param32; 20.7 param33; 20.5-0 param34; "
    "21.7 param35; 21.5-0 param36; 22.7 param37; 22.5-0 param38; 23.7 param39; 23.5-0 param40; "
    "24.7 param41; 24.5-0 param42; 25.7 param43; 25.5-0 param44; 26.7 param45; 26.5-0 param46; "
    "33.2 param08; 33.1 param07; 33.0 param06; 34 param09; 35 param09:8; ";

// The elements of param01 are spread over two bytes and those of param04 are 15 bits wide, so each
// has an item of its own instead of a starred range.
const char *const kRFC3558 =
    "6.6-4 param01[0]; 6.3-1 param01[1]; 6.0 param02; 7.7 param03; 7.6-5 param00; 8.7-4 param01[2]; "
    "8.3-0 param01[3]; 10.6-11.0 param04[0]; 12.6-13.0 param04[1]; 14.0 param05; 15 param06; ";

// param04b is a name of its own, not a third element of param04: it is 16 bits wide where the
// elements have 7.
const char *const kTHREE =
    "6 param00; 7.7 param03; 7.2-0 param02; 8.6-0 param04[0]; 9.6-0 param04[1]; 10-11 param04b; "
    "12-13 param05; 14-17 param06; 18-21 param07; 22.0 param18; 23.7 param17; 23.6 param16; 23.5 param14; "
    "23.4 param13; 23.3 param12; 23.2 param10; 23.1 param09; 23.0 param08; 24 param01; 25.6 param23; "
    "25.5 param22; 25.4 param21; 25.3 param20; 25.2 param19; 25.1 param15; 25.0 param11; ";

// Sixteen single flags run down from bit 7 of byte 8 to bit 0 of byte 9, after a 3-bit value in
// byte 7. Byte 6 must be 0.
const char *const kFOUR =
    "7.2-0 param00; 8.7 param01; 8.6 param02; 8.5 param03; 8.4 param04; 8.3 param05; 8.2 param06; "
    "8.1 param07; 8.0 param08; 9.7 param09; 9.6 param10; 9.5 param11; 9.4 param12; 9.3 param13; "
    "9.2 param14; 9.1 param15; 9.0 param16; ";

// Used both to add and to remove a leg, so a change here affects both commands.
const char *const kLEG =
    "6.7-6 param00; 6.2-0 param01; 7.2-0 param02; ";

// The four commands that use this are 18 bytes long, so bytes 14 to 17, which no item names, must
// be 0.
const char *const kATM =
    "7.5 param02; 7.4-3 param01; 7.2-0 param00; 8.6-5 param04; 8.4-0 param05; 9.7-6 param06; "
    "9.4-0 param07; 10 param09; 11 param08; 12-13 param03; ";

// Shared by the regular and the mediated command.
const char *const kT38 =
    "6.6-4 param01; 6.2 param02; 6.1 param03; 6.0 param04; 7 param05; 8.5-4 param00; 8.3-0 param06; "
    "9.7 param07; 9.6-4 param08; 9.3-0 param09; 10.3-0 param11; 11.7-5 param12; 11.4-0 param10; "
    "12-13 param13; ";

// The items end in byte 12 though the packet has 18 bytes: the rest of byte 12 and bytes 13 to 17
// must be 0.
const char *const kDR =
    "6 param00; 7 param01; 8 param02; 9 param03; 10 param04; 11 param05; 12.7 param07; 12.6 param06; ";

// Bytes 12 and 16 have no item and must be 0; the flags around them are numbered upwards from bit
// 0 of their bytes.
const char *const kADR =
    "6.7-4 param00; 7.7-6 param06; 7.5-4 param05; 7.3 param03; 7.2 param04; 7.1 param02; 7.0 param01; "
    "8.4-0 param07; 9.4-0 param08; 10.4-0 param09; 11.4-0 param10; 13.5 param16; 13.4 param15; "
    "13.3 param14; 13.2 param13; 13.1 param12; 13.0 param11; 14.7 param24; 14.6 param23; 14.5 param22; "
    "14.4 param21; 14.3 param20; 14.2 param19; 14.1 param18; 14.0 param17; 15.7 param32; 15.6 param31; "
    "15.5 param30; 15.4 param29; 15.3 param28; 15.2 param27; 15.1 param26; 15.0 param25; 17.5 param38; "
    "17.4 param37; 17.3 param36; 17.2 param35; 17.1 param34; 17.0 param33; ";

// The values of the low two bits of packet byte 5 that Layouts() has entries for; other categories
// end as an unknown command.
constexpr int kChannel = 1, kCommand = 3;

// Lengths.
using LengthRule = std::function<long(const Bytes &)>;
// The length counts the whole packet, from its first header byte. Fixed(6) therefore means a
// command with nothing after the header.
LengthRule Fixed(long n)
{
    return [n](const Bytes &) { return n; };
}
// The entry count of the string commands, 0 to 63. A packet too short to hold it counts as 0 here
// and is then refused by its length.
int Count6(const Bytes &p) { return p.size() > 7 ? p[7] & 0x3F : 0; }
// Most significant byte first. A value lies between 0 and 65535, so -1 can stand for a packet that
// ends before it.
long Be16(const Bytes &p, size_t at) { return p.size() > at + 1 ? (p[at] << 8 | p[at + 1]) : -1; }

// Joins the texts of entries 0 to count - 1; a count of 0 gives an empty text, which adds no
// fields.
std::string Items(int count, const std::function<std::string(int)> &item)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += item(i);
    return s;
}

// At(20, ".7-3", "param13") gives "20.7-3 param13; ". Empty bits mean the whole byte, and the
// closing separator lets the pieces be joined as they are.
std::string At(int byte, const std::string &bits, const std::string &name)
{
    return std::to_string(byte) + bits + " " + name + "; ";
}

// Pads to two digits, as the fixed texts do: 7 gives param07, 12 gives param12, 103 gives
// param103. Command::field looks names up by exact text, so the padding must agree.
std::string Param(int n)
{
    return (n < 10 ? "param0" : "param") + std::to_string(n);
}

// One command's row. DecodeCommand compares the four numbers, then the length, and builds the
// field text only for a packet whose length fits.
struct Layout {
    const char *name;
    int category, opcode, format, scheme;  // scheme: byte 7 bits 2-0 (-1 any)
    LengthRule length;
    std::function<std::string(const Bytes &)> fields;
};

// Wraps a fixed text so that it can stand in the same place as one built from the packet.
std::function<std::string(const Bytes &)> Text(std::string s)
{
    return [s](const Bytes &) { return s; };
}

// The part both SRTP formats have in common, up to byte 35. Each format adds its own places for
// param21 from byte 40 on.
const char *const kSrtpCommon =
    "6.7 param00; 7.2-0 scheme; 8.7 param01; 8.6 param02; 8.5 param03; 8.4 param04; 8.3 param05; 9.7 param06; "
    "9.5-0 param07[0]; 10 param07[1]; 11 param07[2]; 12.7-4 param08; 12.3-0 param09; 13 param10[0]; "
    "14 param10[1]; 15 param10[2]; 16.7-4 param11; 16.3-0 param12; 17 param13[0]; 18 param13[1]; "
    "19 param13[2]; 20 param13[3]; 22-23 param14; 24-27 param15; 28-31 param16; 8.0 param17; 32-35 param18; "
    "8.1 param19; 8.2 param20; ";

// Built once, at the first call, and then shared; the reference stays valid for the life of the
// program. The order matters only where two rows could match the same packet, as the first one is
// taken.
const std::vector<Layout> &Layouts()
{
    static const std::vector<Layout> layouts = [] {
        std::vector<Layout> v;
        auto add = [&v](const char *name, int category, int opcode, LengthRule length, std::string fields,
                        int format = 0, int scheme = -1) {
            v.push_back({ name, category, opcode, format, scheme, std::move(length), Text(std::move(fields)) });
        };
        // For commands whose fields depend on the packet, such as a count of entries. Its rows
        // accept any scheme.
        auto addBuilt = [&v](const char *name, int category, int opcode, LengthRule length,
                             std::function<std::string(const Bytes &)> fields, int format = 0) {
            v.push_back({ name, category, opcode, format, -1, std::move(length), std::move(fields) });
        };
        // ---- channel configuration (category 1) ----
        add("UpdateChannelConfiguration", kChannel, 0, Fixed(42), kCC);
        add("AdvancedChannelConfiguration", kChannel, 1, Fixed(38), kADV);
        add("CloseChannelConfiguration", kChannel, 2, Fixed(6), "");
        add("ActivateRegularRtpChannelConfiguration", kChannel, 3, Fixed(140), kRTP);
        add("UpdateRegularRtpChannelConfiguration", kChannel, 4, Fixed(140), kRTP);
        // Byte 8 is both param03 and the number of elements read from byte 9 on, at most 64.
        // Elements beyond the count must be 0, and so must bytes 73 to 77.
        const char *close = "6.7 param00; 6.6 param01; 6.5 param02; 8 param03; 9-72 param04[0]*@8; ";
        add("CloseRegularRtpChannelConfiguration", kChannel, 5, Fixed(78), close);
        add("ActivateRegularAtmChannelConfiguration", kChannel, 6, Fixed(18), kATM);
        add("UpdateRegularAtmChannelConfiguration", kChannel, 7, Fixed(18), kATM);
        add("CloseRegularAtmChannelConfiguration", kChannel, 8, Fixed(6), "");
        add("MediatedChannelConfiguration", kChannel, 11, Fixed(42), kCC);
        add("T38ChannelConfiguration", kChannel, 12, Fixed(14), kT38);
        add("ActivateFaxRelayCommand", kChannel, 13, Fixed(8), "6.7 param00; ");
        add("DeactivateFaxRelayCommand", kChannel, 14, Fixed(6), "");
        add("OpenChannelConfiguration", kChannel, 15, Fixed(42), kCC);
        add("ActivateMediatedRtpChannelConfiguration", kChannel, 16, Fixed(140), kRTP);
        add("UpdateMediatedRtpChannelConfiguration", kChannel, 17, Fixed(140), kRTP);
        add("CloseMediatedRtpChannelConfiguration", kChannel, 18, Fixed(78), close);
        add("RegularChannel3GppUserPlaneInitializationConfiguration", kChannel, 20, Fixed(40), kUP);
        addBuilt("Rfc3267AmrInitializationConfiguration", kChannel, 21, Fixed(52), [](const Bytes &p) {
            // The count in byte 16 is capped at 8 because the entries take 4 bytes each from byte
            // 20, and 20 + 4 * 8 is the whole packet of 52. Entries past the count are not
            // described, so they have to be 0.
            int n = p.size() > 16 ? p[16] >> 3 : 0;
            return kAMR + Items(std::min(n, 8), [](int i) {
                       return At(20 + 4 * i, ".7-3", Param(13 + 4 * i)) + At(20 + 4 * i, ".2-0", Param(12 + 4 * i)) +
                              At(21 + 4 * i, "", Param(14 + 4 * i)) + At(22 + 4 * i, ".7-4", Param(15 + 4 * i));
                   });
        });
        add("ActivateOrDeactivate3WayConferenceConfiguration", kChannel, 22, Fixed(26), kTHREE);
        // The elements of param21 are numbered through the gap: bytes 40 to 69 give 0 to 29, the
        // three bits in byte 71 give 30, and bytes 72 to 81 give 31 to 40. Byte 70 must be 0.
        std::string srtp0 = std::string(kSrtpCommon) + "40-69 param21[0]*; 71.2-0 param21[30]; 72-81 param21[31]*; ";
        // Here packet order and element order differ: bytes 76 to 81 hold elements 51 to 56, while
        // 82 to 91 hold 42 to 50. The index after each name has to stay with its byte range.
        std::string srtp1 = std::string(kSrtpCommon) +
                            "40-75 param21[0]*; 76-81 param21[51]*; 82-85 param21[42]*; 87.2-0 param21[46]; "
                            "88-91 param21[47]*; ";
        // param16 starts late in the packet: elements 0 to 15 are in bytes 228 to 243, 16 to 205
        // in bytes 38 to 227, and 206 to 225 in bytes 244 to 263. The first five elements of
        // param09 are scattered too, so they are named one by one.
        std::string packetCable =
            "6.7 param00; 7.2-0 scheme; 8.6 param01; 8.7 param02; 8.4 param03; 8.5 param04; 8.3 param05; "
            "8.2-1 param06; 12.7-4 param07; 16.7-4 param08; 11 param09[0]; 15 param09[1]; 10 param09[2]; "
            "14 param09[3]; 13 param09[4]; 17-33 param09[5]*; 34-37 param15; 228-243 param16[0]*; "
            "38-227 param16[16]*; 244-263 param16[206]*; 264-267 param73; ";
        // One opcode carries up to three layouts, told apart by the format and by the scheme in
        // byte 7.
        struct {
            const char *srtp, *srtp1, *cable;
            int opcode;
        } protections[] = {
            { "RegularChannelSrtpProtectionConfiguration", "RegularChannelSrtpProtectionConfiguration_Format1",
              "RegularChannelPacketCableProtectionConfiguration", 23 },
            { "MediatedChannelSrtpProtectionConfiguration", "MediatedChannelSrtpProtectionConfiguration_Format1",
              "MediatedChannelPacketCableProtectionConfiguration", 29 },
            { "UpdateRegularChannelSrtpProtectionConfiguration",
              "UpdateRegularChannelSrtpProtectionConfiguration_Format1", nullptr, 52 },
            { "UpdateMediatedChannelSrtpProtectionConfiguration",
              "UpdateMediatedChannelSrtpProtectionConfiguration_Format1", nullptr, 53 },
        };
        for (auto &pr : protections) {
            add(pr.srtp, kChannel, pr.opcode, Fixed(268), srtp0, 0, 2);
            add(pr.srtp1, kChannel, pr.opcode, Fixed(268), srtp1, 1, 2);
            // The two update commands have no such layout, so with scheme 1 they end as unknown
            // commands.
            if (pr.cable)
                add(pr.cable, kChannel, pr.opcode, Fixed(268), packetCable, 0, 1);
        }
        add("CodecConfiguration", kChannel, 24, Fixed(14), kCODEC);
        add("MediatedChannel3GppUserPlaneInitializationConfiguration", kChannel, 25, Fixed(40), kUP);
        add("ActivateMediatedAtmChannelConfiguration", kChannel, 26, Fixed(18), kATM);
        add("UpdateMediatedAtmChannelConfiguration", kChannel, 27, Fixed(18), kATM);
        add("CloseMediatedAtmChannelConfiguration", kChannel, 28, Fixed(6), "");
        add("AcousticEchoCancelerConfiguration", kChannel, 30, Fixed(14), kAEC);
        add("Rfc3558InitializationConfiguration", kChannel, 31, Fixed(16), kRFC3558);
        add("G729EvInitializationConfiguration", kChannel, 32, Fixed(10), kG729EV);
        // Eight groups of four bytes fill bytes 14 to 45, the end of the packet. Group k puts
        // three elements under one name and a single bit under the next: group 1 has param08 in
        // bytes 18 to 20 and param09 in bit 0 of byte 21.
        std::string iub = "6.7 param00; 6.6 param01; 6.5 param02; 6.4 param03; 8-9 param04; 10.4-0 param05; " +
                          Items(8, [](int k) {
                              std::string v = Param(6 + 2 * k);
                              return At(14 + 4 * k, ".4-0", v + "[0]") + At(15 + 4 * k, ".4-0", v + "[1]") +
                                     At(16 + 4 * k, ".4-0", v + "[2]") + At(17 + 4 * k, ".0", Param(7 + 2 * k));
                          });
        add("Activate3GppIubChannelConfiguration", kChannel, 33, Fixed(46), iub);
        add("Update3GppIubChannelConfiguration", kChannel, 34, Fixed(46), iub);
        add("Close3GppIubChannel", kChannel, 35, Fixed(6), "");
        add("RegularChannelRtcpXrConfiguration", kChannel, 36, Fixed(16), kXR);
        add("MediatedChannelRtcpXrConfiguration", kChannel, 37, Fixed(16), kXR);
        add("Open4WayConferenceConfiguration", kChannel, 38, Fixed(10), kFOUR);
        add("Update4WayConferenceConfiguration", kChannel, 39, Fixed(10), kFOUR);
        // Only a 3-bit value in byte 7 is read; byte 6 must be 0.
        add("Close4WayConferenceConfiguration", kChannel, 40, Fixed(8), "7.2-0 param00; ");
        add("Add4WayConferenceLegConfiguration", kChannel, 41, Fixed(8), kLEG);
        add("Remove4WayConferenceLegConfiguration", kChannel, 42, Fixed(8), kLEG);
        add("UemClipInitializationConfiguration", kChannel, 43, Fixed(8), kUEM);
        add("ActivateDataRelayConfiguration", kChannel, 44, Fixed(18), kDR);
        add("UpdateDataRelayConfiguration", kChannel, 45, Fixed(18), kDR);
        add("DeactivateDataRelayConfiguration", kChannel, 46, Fixed(8), "6 param00; ");
        add("AdvancedDataRelayConfiguration", kChannel, 47, Fixed(18), kADR);
        add("G7111InitializationConfiguration", kChannel, 50, Fixed(8), kG7111);
        add("MicrosoftRtaInitializationConfiguration", kChannel, 51, Fixed(10), kRTA);
        add("NetworkAcousticEchoSuppressorConfiguration", kChannel, 54, Fixed(30), kNAES);
        add("MediatedT38ChannelConfiguration", kChannel, 55, Fixed(14), kT38);
        add("SpeexInitializationConfiguration", kChannel, 56, Fixed(8), kSPEEX);

        // ---- runtime commands (category 3) ----
        add("SendIbsString", kCommand, 0, Fixed(80),
            "6.7-5 param00; 7.5-0 param01; 8-11 param02; 12-15 param03; 16-19 param04; " +
                Items(30, [](int k) {
                    // Thirty entries of two bytes reach from byte 20 to the end at 80. They are
                    // all described whatever the packet says of their number, so unused ones may
                    // hold anything in their named bits. Each takes three names: entry 1 is
                    // param08 to param10.
                    return At(20 + 2 * k, ".0", Param(5 + 3 * k)) + At(21 + 2 * k, ".7-4", Param(6 + 3 * k)) +
                           At(21 + 2 * k, ".3-0", Param(7 + 3 * k));
                }));
        add("SendIbsStop", kCommand, 1, Fixed(6), "");
        // The length follows the count in byte 7: three entries make 12 + 4 * 3 = 24 bytes.
        addBuilt("SendCasString", kCommand, 2, [](const Bytes &p) { return 12L + 4 * Count6(p); },
                 [](const Bytes &p) {
                     return "6.7 param00; 6.6 param01; 7.5-0 param02; 8-11 param03; " +
                            Items(Count6(p), [](int k) {
                                std::string s;
                                // Six flags from bit 7 down to bit 2 of the entry's first byte;
                                // bits 1 and 0 must be 0. With the 24-bit value from the other
                                // three bytes, an entry uses seven names.
                                for (int b = 0; b < 6; b++)
                                    s += At(12 + 4 * k, "." + std::to_string(7 - b), Param(4 + 7 * k + b));
                                return s + std::to_string(13 + 4 * k) + "-" + std::to_string(15 + 4 * k) + " " +
                                       Param(10 + 7 * k) + "; ";
                            });
                 });
        add("SendCas", kCommand, 3, Fixed(12),
            "7.3 param00; 7.2 param01; 7.1 param02; 7.0 param03; 7.5 param04; 7.4 param05; 6.7 param06; ");
        // Bytes 12 and 13 give the number of data bytes behind them: 0x0005 makes a packet of 19.
        // A packet that ends before them gives -1, which DecodeCommand reports as a wrong length.
        LengthRule framer = [](const Bytes &p) { return Be16(p, 12) < 0 ? -1 : 14 + Be16(p, 12); };
        // The data runs to the end of the packet, which the length rule has already tied to the
        // count in bytes 12 and 13.
        const char *framerFields = "11 param00; 12-13 param01; 14- data; ";
        add("SendHdlcFramerMessage", kCommand, 4, framer, framerFields);
        add("SendFskCallerIdMessage", kCommand, 5,
            [](const Bytes &p) {
                // Bytes 14 and 15 are read below, so a shorter packet has no valid length.
                if (p.size() < 16)
                    return -1L;
                // The length in byte 15 leaves out bytes 14 and 15 themselves, hence the 2. One
                // more byte is expected when byte 14 is 0x40 or 0x41 and the length is 16: that
                // packet has 14 + 19 = 33 bytes, while a length of 10 gives 26.
                long copied = p[15] + 2 + ((p[14] == 0x40 || p[14] == 0x41) && p[15] == 16 ? 1 : 0);
                return 14 + copied;
            },
            "10.3-0 param00; 11.1 param01; 11.4 param02; 11.5 param03; 11.6 param04; 14- data; ");
        add("SendCallerIdStop", kCommand, 6, Fixed(6), "");
        add("Ss7Mtp1Command", kCommand, 7, framer, framerFields);
        add("GetRegularRtcpParameters", kCommand, 8, Fixed(6), "");
        add("GetMediatedRtcpParameters", kCommand, 9, Fixed(6), "");
        // Bytes 12 to 15 are part of the length but have no item, so they must be 0.
        add("SetRegularRtcpParameters", kCommand, 10, Fixed(16), "7 param00; 8-11 param01; ");
        add("SetMediatedRtcpParameters", kCommand, 11, Fixed(16), "7 param00; 8-11 param01; ");
        add("RegularChannelGet3GppStatistics", kCommand, 12, Fixed(6), "");
        // Unlike SetRfc3267AmrRateControl, which joins the bits in bytes 6 and 7 under param02,
        // these commands give them two names.
        const char *userPlaneRate = "6.7 param00; 6.6 param01; 6.4-0 param02; 7.7-3 param03; ";
        add("RegularChannelSet3GppUserPlaneRateControl", kCommand, 13, Fixed(12), userPlaneRate);
        add("SetRfc3267AmrRateControl", kCommand, 14, Fixed(12),
            "6.7 param00; 6.6 param01; 6.4-0 param02; 7.7-3 param02:8; 7.2-0 param03; ");
        addBuilt("SendExtendedIbsString_Format0", kCommand, 15,
                 [](const Bytes &p) {
                     // One to six entries of 6 bytes each: two make 34 bytes. A count of 0 or
                     // above 6 is refused through the length.
                     int n = Count6(p);
                     return n >= 1 && n <= 6 ? 22L + 6 * n : -1L;
                 },
                 [](const Bytes &p) {
                     return "6.7-5 param00; 6.4 param01; 7.5-0 param02; 8-11 param03; 12.3-13.0 param04[0]; "
                            "14.3-15.0 param04[1]; 16.3-17.0 param05[0]; 18.3-19.0 param05[1]; 21.5-0 param06; " +
                            Items(Count6(p), [](int i) {
                                // An entry's last value, 32 bits wide, is named before the 4-bit
                                // one ahead of it in the packet: entry 0 has param10 in byte 23
                                // and param09 in bytes 24 to 27.
                                return At(22 + 6 * i, ".5-0", Param(7 + 4 * i)) +
                                       At(23 + 6 * i, ".7-4", Param(8 + 4 * i)) +
                                       At(23 + 6 * i, ".3-0", Param(10 + 4 * i)) +
                                       At(24 + 6 * i, "-" + std::to_string(27 + 6 * i), Param(9 + 4 * i));
                            });
                 });
        addBuilt("SendExtendedIbsString_Format1", kCommand, 15,
                 [](const Bytes &p) {
                     // Shares opcode 15 with the format above and is told from it by the top half
                     // of byte 4. Up to 40 entries of one byte each follow, and none at all is
                     // allowed.
                     int n = Count6(p);
                     return n <= 40 ? 34L + n : -1L;
                 },
                 [](const Bytes &p) {
                     return "6.7-5 param01; 6.4 param00; 6.0 marker; 7.5-0 param02; 8-11 param03; "
                            "12.3-13.0 param04[0]; 14.3-15.0 param04[1]; 16.3-17.0 param05[0]; 18.3-19.0 param05[1]; "
                            "20.5-0 param07; 21.5-0 param06; 22.3-25.0 param08; 26.3-29.0 param09; "
                            "30.3-33.0 param10; " +
                            Items(Count6(p), [](int i) {
                                // Each byte holds two values, the lower half taking the lower
                                // name: byte 34 has param11 in bits 3 to 0 and param12 in bits 7
                                // to 4.
                                return At(34 + i, ".7-4", Param(12 + 2 * i)) + At(34 + i, ".3-0", Param(11 + 2 * i));
                            });
                 },
                 1);
        add("StartTrunkTestingMeasurement", kCommand, 16, Fixed(12),
            "6.0 param04; 7.7-6 param03; 7.5 param02; 7.4 param01; 7.3-0 param00; 8.6-5 param08; 8.4-0 param07; "
            "9.7-4 param06; 9.3-0 param05; 10.2-11.0 param09; ");
        // param05 has 24 bits, its top byte apart from the rest: 0x01 in byte 8 and 0x0203 in
        // bytes 10 and 11 give 0x010203.
        add("StartBerTest", kCommand, 17, Fixed(18),
            "6.7 param03; 6.2-0 param02; 7.7-5 param01; 7.1-0 param00; 8 param05:16; 9.4-0 param04; "
            "10-11 param05; 12.7 param09; 12.6 param08; 12.5-3 param07; 12.1-13.0 param06; 14.6-17.0 param10; ");
        add("UtopiaStatusRequest", kCommand, 18, Fixed(8), "6.7 param00; 6.6 param01; ");
        add("MediatedChannelGet3GppStatistics", kCommand, 19, Fixed(6), "");
        add("MediatedChannelSet3GppUserPlaneRateControl", kCommand, 20, Fixed(12), userPlaneRate);
        // Single-bit items for one byte, with names counted up from first. down starts at bit 7,
        // otherwise at bit 0: bits(8, 0, 8, true) runs from "8.7 param00" to "8.0 param07". A
        // count above 8 would leave the byte.
        auto bits = [](int byte, int first, int count, bool down) {
            return Items(count, [=](int j) {
                return At(byte, "." + std::to_string(down ? 7 - j : j), Param(first + j));
            });
        };
        add("TandemFreeOperationCommand", kCommand, 21, Fixed(38),
            "6.3-0 param00; 6.6 param02; 7 param01; 8.7 param03; 8.0 param12; 8.1 param13; 8.2 param14; " +
                bits(9, 4, 8, false) + "10.3-0 param15; 11 param16; " + bits(12, 17, 8, false) + "13.0 param25; " +
                bits(14, 26, 8, false) + "15.0 param34; 17.2-0 param35; " + Items(5, [&bits](int g) {
                    // Five groups of four bytes from byte 18 to the end at 38, with eleven names
                    // each: group 0 is param36 to param46, and group 4 ends at param90.
                    return At(18 + 4 * g, ".3-0", Param(36 + 11 * g)) + At(19 + 4 * g, "", Param(37 + 11 * g)) +
                           bits(20 + 4 * g, 38 + 11 * g, 8, false) + At(21 + 4 * g, ".0", Param(46 + 11 * g));
                }));
        add("ResetSerialPort", kCommand, 22, Fixed(6), "");
        add("GetRegularChannelMediaProtectionInfo", kCommand, 23, Fixed(8), "7.3-0 param00; ");
        add("GetMediatedChannelMediaProtectionInfo", kCommand, 24, Fixed(8), "7.3-0 param00; ");
        add("SetRfc3558RateMode", kCommand, 25, Fixed(10),
            "6.6-4 param00; 6.3-1 param00:8; 6.0 param01; 8.7-4 param02; 8.3-0 param02:8; ");
        add("TimeSlotManipulationCommand", kCommand, 26, Fixed(12),
            "7.2-0 param00; 8.7-6 param01; 9 param02; 10.7-6 param03; 11 param04; ");
        add("ModuleStatusRequest", kCommand, 27, Fixed(8), "7 param00; ");
        // The count in bytes 8 and 9 is in words of four bytes: 3 gives 18 + 12 = 30. With 0 the
        // packet ends at byte 18, and the open range there simply has no elements.
        LengthRule app = [](const Bytes &p) { return Be16(p, 8) < 0 ? -1 : 18 + 4 * Be16(p, 8); };
        const char *appFields = "6.7 param00; 6.4-0 param01; 8-9 param03; 14-17 param02[0]*; 18- param04[0]*; ";
        add("SendRegularRtcpAppCommand", kCommand, 28, app, appFields);
        add("SendMediatedRtcpAppCommand", kCommand, 29, app, appFields);
        add("DuaFramerCommand", kCommand, 30, framer, framerFields);
        // One flag per bit over four bytes, counted from the top: param00 is bit 7 of byte 8 and
        // param31 is bit 0 of byte 11.
        add("EventsControlCommand", kCommand, 31, Fixed(12),
            bits(8, 0, 8, true) + bits(9, 8, 8, true) + bits(10, 16, 8, true) + bits(11, 24, 8, true));
        add("NtpTimeStampCommand", kCommand, 32, Fixed(14), "6-9 param00; 10-13 param01; ");
        add("VideoAudioSyncCommand", kCommand, 33, Fixed(22), "6-21 data; ");
        add("SetG729EvRateControl", kCommand, 34, Fixed(8), "6.7 param00; 6.6 param01; 6.4-0 param02; 7.4-0 param03; ");
        add("Get3GppIubStatus", kCommand, 35, Fixed(6), "");
        add("AmdCommand", kCommand, 36, Fixed(30),
            "7.1-0 param00; 9.2-0 param01; 9.6-5 param11; 9.4-3 param12; 9.7 param14; 10-11 param02; "
            "12-13 param03; 14-15 param04; 16.6-17.0 param05; 18.6-19.0 param06; 20.6-21.0 param07; "
            "22.6-23.0 param08; 24.6-25.0 param09; 26-27 param10; 28-29 param13; ");
        add("GetRegularChannelRtcpXrMarkovModelStatisticsCommand", kCommand, 37, Fixed(6), "");
        add("GetMediatedChannelRtcpXrMarkovModelStatisticsCommand", kCommand, 38, Fixed(6), "");
        add("GetRegularChannelRtcpXrVoiceQualityStatisticsCommand", kCommand, 39, Fixed(6), "");
        add("GetMediatedChannelRtcpXrVoiceQualityStatisticsCommand", kCommand, 40, Fixed(6), "");
        add("GetLastCasDetectionCommand", kCommand, 41, Fixed(6), "");
        add("Get4WayConferenceStatusCommand", kCommand, 42, Fixed(6), "");
        add("Get4WayConferenceDetailsCommand", kCommand, 43, Fixed(8), "7.2-0 param00; ");
        // Two lengths add to the fixed 10 bytes: 5 bits in byte 6 and 11 bits across bytes 8 and
        // 9, so at most 10 + 31 + 2047 = 2088 bytes. Both parts arrive together as data.
        add("ProtectionTestCommand", kCommand, 48,
            [](const Bytes &p) { return p.size() < 10 ? -1L : 10L + (p[6] & 0x1F) + ((p[8] & 7) << 8 | p[9]); },
            "6.4-0 param00; 7.2-0 param01; 8.2-9.0 param02; 10- data; ");
        add("GetRandomNumberCommand", kCommand, 49, Fixed(6), "");
        add("SwitchToModemCommand", kCommand, 50, Fixed(18),
            "6.1 param00; 7 param01; 8-9 param02; 10-13 param03; 14-17 param04; ");
        add("ModemRelayEndedCommand", kCommand, 51, Fixed(18), "7.1-0 param00; 8-9 param01; 10-13 param02; 14-17 param03; ");
        // Takes whatever length the packet has, from 8 bytes on. A shorter one gets 8 as its
        // answer, which cannot match and so is refused.
        add("ModemRelaySseCommand", kCommand, 52, [](const Bytes &p) { return p.size() < 8 ? 8L : (long)p.size(); },
            "6.7-6 param00; 8- data; ");
        add("UpdateIbsGenerationLevelCommand", kCommand, 53, Fixed(8), "7.5-0 param00; ");
        add("ProprietaryRecordCommand", kCommand, 54, Fixed(8), "6.2-0 param00; 7 param01; ");
        add("MuteCngCommand", kCommand, 55, Fixed(16),
            "6 param00; 7.0 param01; 8-9 param02; 10-11 param03; 12-13 param04; 14-15 param05; ");
        return v;
    }();
    return layouts;
}

// Reads `width` bits from bit `start` (0 = byte 0 bit 7) on.
uint64_t Bits(const Bytes &p, int start, int width)
{
    // Bits are taken in packet order, the first becoming the highest of the result. Nothing is
    // checked here: the caller must have had the range accepted by cover() first.
    uint64_t v = 0;
    for (int i = 0; i < width; i++) {
        int bit = start + i;
        v = v << 1 | ((p[(size_t)bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return v;
}

// Reads one packet against a field text. item() stores a value and marks the bits it came from,
// and run() then looks for set bits that no item claimed. It only refers to the packet and the
// command, so both must outlive it.
struct Decoder {
    const Bytes &p;
    size_t from;  // first byte the fields describe
    // One flag per bit of the packet, in the same numbering as Bits(): byte 6 bit 7 is number 48.
    std::vector<bool> covered;
    Command &out;

    Decoder(const Bytes &packet, size_t first, Command &c) : p(packet), from(first), covered(packet.size() * 8), out(c) {}

    bool cover(int start, int width)
    {
        // Refuses a range that touches the header before the first described byte or runs past the
        // end, and then marks nothing. Ranges may overlap, which lets a count byte be a field too.
        if (start < (int)from * 8 || start + width > (int)p.size() * 8)
            return false;
        for (int i = 0; i < width; i++)
            covered[(size_t)(start + i)] = true;
        return true;
    }

    // One "position name" item; false when it does not fit the packet.
    bool item(const std::string &pos, std::string name)
    {
        // The shift is cut off the name first, so that all pieces of a value are stored under the
        // same one.
        int shift = 0;
        size_t colon = name.find(':');
        if (colon != std::string::npos) {
            shift = std::stoi(name.substr(colon + 1));
            name.resize(colon);
        }
        int b0 = 0, t0 = 7, b1 = 0, t1 = 0;
        bool open = false;
        size_t dash = pos.find('-');
        std::string first = pos.substr(0, dash), second = dash == std::string::npos ? "" : pos.substr(dash + 1);
        // wholeBit fills in for a missing bit number: 7 where a range begins and 0 where it ends,
        // so that plain byte numbers cover whole bytes.
        auto parse = [](const std::string &s, int &byte, int &bit, int wholeBit) {
            size_t dot = s.find('.');
            byte = std::stoi(s.substr(0, dot));
            bit = dot == std::string::npos ? wholeBit : std::stoi(s.substr(dot + 1));
        };
        parse(first, b0, t0, 7);
        if (dash == std::string::npos) {
            b1 = b0;
            t1 = first.find('.') == std::string::npos ? 0 : t0;
        } else if (second.empty()) {
            // An open range ends at the packet's last byte. When it begins right behind that byte
            // it is empty, which the branches below handle before they count.
            open = true;
            b1 = (int)p.size() - 1;
        } else if (second.find('.') == std::string::npos && first.find('.') != std::string::npos) {
            b1 = b0;  // "6.5-3": bits of one byte
            t1 = std::stoi(second);
        } else {
            parse(second, b1, t1, 0);
        }
        // Bit numbers from the packet's start, both ends included: "12.3-13.0" runs from 100 to
        // 111, 12 bits.
        int start = b0 * 8 + (7 - t0), end = b1 * 8 + (7 - t1);
        if (name == "data") {
            // Starting exactly at the end is allowed and means no data; starting beyond it is not.
            if (open && b0 > (int)p.size())
                return false;
            if (!open && !cover(start, end - start + 1))
                return false;
            if (open && b0 < (int)p.size())
                cover(start, ((int)p.size() - b0) * 8);
            for (int b = b0; b <= b1 && b < (int)p.size(); b++)
                out.data.push_back(p[(size_t)b]);
            return true;
        }
        if (name.size() > 1 && (name.back() == '*' || name.find("*@") != std::string::npos)) {
            // Byte elements x[i], x[i+1] ...
            size_t star = name.find('*');
            int count = b1 - b0 + 1;
            if (name.size() > star + 1) {
                int lengthByte = std::stoi(name.substr(star + 2));
                // A count above 64 is an error and fails the whole packet, it is not cut down to
                // 64.
                if ((size_t)lengthByte >= p.size() || p[(size_t)lengthByte] > 64)
                    return false;
                // The smaller of range and count wins. Bytes in the range but past the count stay
                // unmarked, which is how run() finds any that are not 0.
                count = std::min(count, (int)p[(size_t)lengthByte]);
            }
            std::string base = name.substr(0, name.find('['));
            int index = std::stoi(name.substr(name.find('[') + 1));
            // Nothing to read is valid here, as in an application packet without words.
            if (open && b0 >= (int)p.size())
                return true;
            for (int i = 0; i < count; i++) {
                if (!cover((b0 + i) * 8, 8))
                    return false;
                CommandField &f = out.fields[base + "[" + std::to_string(index + i) + "]"];
                f.value = p[(size_t)(b0 + i)];
                f.mask = 0xFF;
            }
            return true;
        }
        int width = end - start + 1;
        // Single values are limited to 32 bits; longer content has to be an element range or data.
        if (width < 1 || width > 32 || !cover(start, width))
            return false;
        CommandField &f = out.fields[name];
        // Joined with "or", since a value may come from several items. The mask gathers the bits
        // the packet can carry: param03 of kAMR ends with 0xFF and 0x1F00, together 0x1FFF.
        f.value |= Bits(p, start, width) << shift;
        f.mask |= ((1ULL << width) - 1) << shift;
        return true;
    }

    std::string run(const std::string &fields)
    {
        // Stops at the first item that does not fit; the fields read before it remain in the
        // command. The blank text behind the last separator is skipped.
        std::istringstream in(fields);
        std::string entry;
        while (std::getline(in, entry, ';')) {
            std::istringstream words(entry);
            std::string pos, name;
            if (!(words >> pos >> name))
                continue;
            if (!item(pos, name))
                return "field " + name + " outside the packet";
        }
        // A set bit that no item names means the packet does not have the layout assumed, so it is
        // refused with its place. The header bytes before the first described one are checked by
        // DecodeCommand instead.
        for (size_t bit = from * 8; bit < covered.size(); bit++)
            if (!covered[bit] && ((p[bit / 8] >> (7 - bit % 8)) & 1u))
                return "reserved bit set: byte " + std::to_string(bit / 8) + " bit " + std::to_string(7 - bit % 8);
        return "";
    }
};

std::string DecodeAs(const Bytes &p, size_t from, const std::string &name, const std::string &fields, Command &out)
{
    // Set before the fields are read, so a command that fails still carries its name.
    out.name = name;
    return Decoder(p, from, out).run(fields);
}

std::string Playback(const Bytes &p, Command &out)
{
    // All four playback controls have the same size, whatever they use of it; the unused bytes
    // must be 0.
    if (p.size() != 16)
        return "length " + std::to_string(p.size());
    // These packets have no category and opcode: the low three bits of byte 4 choose, and the
    // fields are read from byte 4 on. That is why the same bits appear again as the command field.
    switch (p[4] & 7u) {
    case 0:
        return DecodeAs(p, 4, "PlaybackTdmStart", "4.7 flag; 4.2-0 command; 5 value; ", out);
    case 1:
        return DecodeAs(p, 4, "PlaybackNetworkStart", "4.7 flag; 4.2-0 command; 5 value; ", out);
    case 2:
        // The duration is a 24-bit value in bytes 9 to 11. Bit 7 of byte 4, the flag of the two
        // start commands, must be 0 here.
        return DecodeAs(p, 4, "PlaybackPlaySilence", "4.2-0 command; 9-11 duration; ", out);
    case 3:
        return DecodeAs(p, 4, "PlaybackEnd", "4.2-0 command; ", out);
    default:
        return "unknown playback command";
    }
}

}  // namespace

uint64_t Command::field(const std::string &name) const
{
    // A name the command does not have reads as 0, just like a field that holds 0; look in fields
    // to tell them apart.
    auto it = fields.find(name);
    return it == fields.end() ? 0 : it->second.value;
}

std::string DecodeCommand(const Bytes &p, bool network, Command &out)
{
    // An empty result means accepted, any other text says why not. The command is cleared first,
    // so nothing of an earlier packet remains, but after a failure it may be partly filled.
    out = Command();
    // The top three bits of byte 0 must be 101; the length test protects the reads of bytes 1 to
    // 3.
    if (p.size() < 4 || (p[0] & 0xE0u) != 0xA0u)
        return "bad header";
    out.channel = p[1];
    out.protocol = p[3] & 0x3F;
    if ((p[0] & 0x1Fu) || (p[3] & 0xC0u))
        return "reserved header bit set";
    // Accepted with channel and protocol alone: no name and no fields are set. It comes before the
    // test of byte 2, so that byte may be set on media.
    if (out.protocol == 1 || out.protocol == 2 || out.protocol == 6 || out.protocol == 7)
        return "";  // media
    if (p[2])
        return "network-packet flag on a command";
    switch (out.protocol) {
    case 11:
        return Playback(p, out);
    case 12:
        return DecodeAs(p, 4, "PlaybackPlayVoice", "4- data; ", out);
    case 17:
        if (p.size() != 6)
            return "length " + std::to_string(p.size());
        return DecodeAs(p, 4, "RecordCommand", "4.2-0 param00; 4.3 param02; 5 param01; ", out);
    case 0:
        break;
    default:
        // A protocol not known here passes undecoded on the network ring, with an empty name, but
        // is an error on the host ring.
        return network ? "" : "protocol " + std::to_string(out.protocol) + " on the host ring";
    }
    if (p.size() < 6)
        return "length " + std::to_string(p.size());
    // Byte 5 holds the opcode above the category: 0x3D is opcode 15 in category 1,
    // OpenChannelConfiguration.
    out.format = p[4] >> 4;
    out.category = p[5] & 3;
    out.opcode = p[5] >> 2;
    if (p[4] & 0x0Fu)
        return "reserved header bit set";
    for (const Layout &l : Layouts()) {
        if (l.category != out.category || l.opcode != out.opcode || l.format != out.format)
            continue;
        // A packet too short to hold byte 7 matches none of the scheme's rows, so it is reported
        // as an unknown command and not by its length.
        if (l.scheme >= 0 && (p.size() < 8 || (p[7] & 7) != l.scheme))
            continue;
        // The length must match exactly, not just suffice. A rule gives a negative number when the
        // packet is too short to tell or its count is out of range.
        long expected = l.length(p);
        if (expected < 0 || (size_t)expected != p.size())
            return std::string(l.name) + ": length " + std::to_string(p.size());
        std::string why = DecodeAs(p, 6, l.name, l.fields(p), out);
        // Once a row has matched, its verdict is final: no later row is tried when the fields do
        // not fit.
        return why.empty() ? why : std::string(l.name) + ": " + why;
    }
    return "unknown command: category " + std::to_string(out.category) + " opcode " + std::to_string(out.opcode) +
           " format " + std::to_string(out.format);
}

}  // namespace simdsp
