/*
 * Serialises a firmware image: a 36-byte text header, then blocks, each with an 8-byte big-endian
 * header before its data. MakeImage fills three blocks with fixed patterns, the program one
 * opening with EntryRecord's bytes, and BuildImage lays them out.
 */
#include "simdsp/Firmware.h"

#include <cstring>

namespace simdsp {
namespace firmware {

namespace {

// Shorter text leaves the rest of the field as it was, zero in BuildImage; img must already reach
// at + width.
void PutText(std::vector<uint8_t> &img, size_t at, size_t width, const std::string &text)
{
    for (size_t i = 0; i < width && i < text.size(); i++)
        img[at + i] = (uint8_t)text[i];
}

}  // namespace

std::vector<uint8_t> BuildImage(const Header &h, const std::vector<Block> &blocks)
{
    std::vector<uint8_t> img(36, 0);
    PutText(img, 0, 4, h.version);
    PutText(img, 4, 2, h.revision);
    PutText(img, 6, 2, h.patch);
    PutText(img, 8, 2, h.patchNumber);
    PutText(img, 10, 6, h.reserved);
    PutText(img, 16, 2, h.month);
    PutText(img, 18, 2, h.day);
    PutText(img, 20, 4, h.year);
    PutText(img, 24, 11, h.name);
    for (const Block &b : blocks) {
        // The top bit marks the last block: 0x10000 goes out as 80 01 00 00.
        uint32_t a = (b.wordAddress & 0x7FFFFFFFu) | (b.last ? 0x80000000u : 0);
        // Lengths count 16-bit words, so an odd final byte is dropped: 5 bytes give 2 words.
        uint32_t words = (uint32_t)(b.data.size() / 2);
        const uint8_t hdr[8] = { (uint8_t)(a >> 24), (uint8_t)(a >> 16), (uint8_t)(a >> 8), (uint8_t)a,
                                 (uint8_t)(words >> 8), (uint8_t)words, 0, 0 };
        img.insert(img.end(), hdr, hdr + 8);
        img.insert(img.end(), b.data.begin(), b.data.begin() + words * 2);
    }
    return img;
}

std::vector<uint8_t> EntryRecord(uint16_t channels)
{
    std::vector<uint8_t> e(kEntryMagic, kEntryMagic + 4);
    e.push_back((uint8_t)(channels >> 8));
    e.push_back((uint8_t)channels);
    e.push_back(0);
    e.push_back(0);
    return e;
}

std::vector<uint8_t> MakeImage(uint16_t channels)
{
    Header h;
    h.name[2] = (char)('0' + channels % 10);
    std::vector<uint8_t> ext(64), program = EntryRecord(channels), data(96);
    for (size_t i = 0; i < ext.size(); i++)
        ext[i] = (uint8_t)(0x40 + i);
    // Follows the 8-byte entry record, making 32 bytes, or 16 words.
    for (uint8_t i = 0; i < 24; i++)
        program.push_back((uint8_t)(0x80 + i));
    // Wraps past 255: byte 86 is 258, stored as 2.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = (uint8_t)(i * 3);
    return BuildImage(h, { { kExternal | 0x100, ext, false }, { 0x4000, program, false }, { 0x10000, data, true } });
}

}  // namespace firmware
}  // namespace simdsp
