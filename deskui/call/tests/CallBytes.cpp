/*
 * Builds the byte strings tests feed in as packed IEs: multi-byte numbers go low byte first and
 * texts fill fixed-width fields, independent of the host's own layout.
 */
#include "CallBytes.h"

#include "common/UiFeature.h"

QByteArray HexBytes(const char *hex)
{
    QByteArray digits;
    for (const char *p = hex; *p; ++p)
        if (*p != ' ' && *p != ',')
            digits.append(*p);
    return QByteArray::fromHex(digits);
}

// A text of width bytes or more is cut and then has no terminating NUL.
QByteArray FieldText(const std::string &text, int width)
{
    QByteArray b(text.data(), int(text.size()));
    b.resize(width, '\0');
    return b;
}

// 0x12345678 becomes 78 56 34 12.
QByteArray Le32(uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray Le16(uint16_t v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
    return b;
}

QByteArray IeHeader(uint32_t mask, uint32_t mask2, uint8_t callId)
{
    return Le32(mask) + Le32(mask2) + QByteArray(1, char(callId));
}

// One inbound digit IE's data in the daemon's packing.
QByteArray DigitIeData(quint8 flags, int del, int index, const char *text)
{
    QByteArray b;
    b += char(flags);
    b += char(0);
    // An absent field takes no bytes, so later ones move up: with only the index flagged it sits
    // at offset 2, with the delete count as well at offset 4.
    if (flags & DIGIT_PRESENT_DELETE) {
        b += char(del & 0xFF);
        b += char(del >> 8);
    }
    if (flags & DIGIT_PRESENT_INDEX)
        b += char(index);
    if (flags & DIGIT_PRESENT_ACK)
        b += char(1);
    if (flags & DIGIT_PRESENT_DIGITS) {
        // The text always fills its whole field, whatever its length; a longer one is cut.
        QByteArray t(text);
        t.resize(DIGIT_TEXT_FIELD, '\0');
        b += t;
    }
    return b;
}
