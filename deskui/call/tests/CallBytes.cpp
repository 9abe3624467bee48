#include "CallBytes.h"

QByteArray HexBytes(const char *hex)
{
    QByteArray digits;
    for (const char *p = hex; *p; ++p)
        if (*p != ' ' && *p != ',')
            digits.append(*p);
    return QByteArray::fromHex(digits);
}

QByteArray FieldText(const std::string &text, int width)
{
    QByteArray b(text.data(), int(text.size()));
    b.resize(width, '\0');
    return b;
}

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
