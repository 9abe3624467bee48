/*
 * Handles the raw bytes behind the call-forward records: it reads the destination type out of an
 * answer, copies destination numbers into fixed fields, and converts password fields between their
 * plain and encoded forms in place.
 */
#include "CallFeatureKit.h"

#include "config/PswdCodec.h"

#include <QDebug>

#include <vector>

namespace CallFeatureKit {

qint32 AnsweredDestType(const void *data, quint16 len, qint32 keep)
{
    if (data == nullptr || len < 4) {
        qWarning() << "Success answer without a destination type, length" << len;
        return keep;
    }
    const quint8 *b = static_cast<const quint8 *>(data);
    // The bytes 04 00 00 00 give 4 on any host byte order.
    return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

bool SetNumber(char *field, size_t width, const QString &number)
{
    const QByteArray bytes = number.toLatin1();
    // One byte is kept for the NUL: a field of width 32 takes 31 characters and refuses 32.
    if (size_t(bytes.size()) + 1 > width) {
        qWarning() << "Destination number of" << bytes.size() << "characters refused";
        return false;
    }
    std::memcpy(field, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

namespace {

const int8_t kCodecSize = 25;

}  // namespace

void DecodePassword(char *field, size_t width, const char *fileName)
{
    // Bytes read from a file may lack a terminator, so one is forced before the codec reads the
    // field; width must be at least 1.
    field[width - 1] = '\0';
    if (DecodeStr(field, field, kCodecSize) != 0)
        qWarning() << fileName << ": password not decoded";
}

void EncodePassword(char *field, size_t width, const char *fileName)
{
    std::vector<char> encoded(width, '\0');
    if (EncodeStr(field, encoded.data(), kCodecSize) != 0)
        qWarning() << fileName << ": password not encoded";
    // The full width is copied back, zeros included, so that no plain text remains behind the
    // encoded one.
    std::memcpy(field, encoded.data(), width);
}

}  // namespace CallFeatureKit
