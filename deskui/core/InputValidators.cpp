/*
 * Checks typed network settings, numbers and names, handing back only a yes or no. Address and
 * mask checks split the text at the dots, test the form of each part with IsDigitPart and take its
 * number from PartValue. The subnet check also compares the mask with a list built once, then
 * tests the address against the mask's host bits.
 */
#include "InputValidators.h"

#include <QStringList>

#include <cstring>

namespace {

// Decimal value of an address part; text that is not a number gives 0.
int PartValue(const QString &part)
{
    // toInt also takes signs and surrounding spaces, so "+5" gives 5; IsDigitPart is what rejects
    // such text.
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok ? value : 0;
}

// One to three ASCII digits: anything else in an address or mask part
// would be staged as typed.
bool IsDigitPart(const QString &part)
{
    if (part.isEmpty() || part.size() > 3)
        return false;
    for (QChar c : part) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

bool IsHexChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// The contiguous masks of prefix length 30 down to 1.
const QStringList &AcceptedMasks()
{
    static const QStringList masks = [] {
        QStringList list;
        // Stopping at 1 keeps the shift below 32, the width of the type, where it would be
        // undefined. Prefix 30 shifts by 2 and gives 255.255.255.252.
        for (int prefix = 30; prefix >= 1; --prefix) {
            const quint32 bits = 0xFFFFFFFFu << (32 - prefix);
            list << QStringLiteral("%1.%2.%3.%4")
                        .arg(bits >> 24)
                        .arg((bits >> 16) & 0xFF)
                        .arg((bits >> 8) & 0xFF)
                        .arg(bits & 0xFF);
        }
        return list;
    }();
    return masks;
}

}  // namespace

bool isValidIpAddress(QString text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    // Rejects a first part of 0, and also one that is empty or not a number, since PartValue gives
    // 0 for those.
    if (PartValue(parts[0]) == 0)
        return false;
    bool all255 = true;
    for (const QString &part : parts)
        all255 = all255 && PartValue(part) == 255;
    if (all255)
        return false;
    for (const QString &part : parts) {
        if (!IsDigitPart(part) || PartValue(part) > 255)
            return false;
    }
    return true;
}

bool isValidSubnetAddr(QString address, QString mask)
{
    QStringList maskParts = mask.split(QLatin1Char('.'));
    if (maskParts.size() != 4)
        return false;
    for (QString &part : maskParts) {
        if (!IsDigitPart(part))
            return false;
        if (PartValue(part) == 0)
            part = QStringLiteral("0");
    }
    const QString normalised = maskParts.join(QLatin1Char('.'));
    if (AcceptedMasks().contains(normalised) == false)
        return false;

    // Callers checked the address; a short one still must not be read past.
    const QStringList addrParts = address.split(QLatin1Char('.'));
    if (addrParts.size() != 4)
        return false;
    int a[4], m[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = PartValue(addrParts[i]);
        m[i] = PartValue(maskParts[i]);
    }
    // k is the first mask part that is not 255. The mask is contiguous, so the parts after k are
    // all host bits.
    int k = 0;
    while (k < 4 && m[k] == 255)
        ++k;
    if (k == 4)
        return true;  // not reached: every accepted mask has host bits
    const int host = 255 - m[k];
    bool restZero = true, rest255 = true;
    for (int i = k + 1; i < 4; ++i) {
        restZero = restZero && a[i] == 0;
        rest255 = rest255 && a[i] == 255;
    }
    if ((a[k] & host) == 0 && restZero)
        return false;
    if ((a[k] & host) == host && rest255)
        return false;
    return true;
}

bool isValidMacAddr(QString text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 6)
        return false;
    for (const char *pattern : {"FF", "DD", "ff", "dd"}) {
        bool match = true;
        // Only the first four parts are compared, so FF:FF:FF:FF:00:01 is refused whatever its
        // last two parts are.
        for (int i = 0; i < 4; ++i)
            match = match && parts[i] == QLatin1String(pattern);
        if (match)
            return false;
    }
    for (const QString &part : parts) {
        if (part.size() != 2 || IsHexChar(part[0]) == false || IsHexChar(part[1]) == false)
            return false;
    }
    return true;
}

bool isPureNumber(QString text)
{
    // Empty text skips the loop and passes; a caller that needs at least one digit must test for
    // it.
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

bool isValidName(QString text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

bool isContainOnlyHex(QString text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (IsHexChar(c) == false)
            return false;
    }
    return true;
}

namespace Utils {

bool inLenDigitStarHash(unsigned min, unsigned max, char *text)
{
    if (text == nullptr)
        return false;
    const size_t len = strlen(text);
    if (len < min || len > max)
        return false;
    for (size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if ((c < '0' || c > '9') && c != '*' && c != '#')
            return false;
    }
    return true;
}

}  // namespace Utils
