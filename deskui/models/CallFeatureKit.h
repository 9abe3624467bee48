// Helpers the call-forward models share: destination texts, the
// destination type an answer carries, the directory name of a number.
#pragma once

#include "GuiTypes.h"

#include <QString>

#include <cstddef>

namespace CallFeatureKit {

// The destination type from a success answer: only an IE of 4 or more
// bytes carries one (little-endian, any alignment); else keep.
qint32 AnsweredDestType(const void *data, quint16 len, qint32 keep);

// Number type of a name look-up: 0 for destination type 1, else 1.
inline NumberType_e LookupType(qint32 destType) { return NumberType_e(destType == 1 ? 0 : 1); }

// Sets a destination number: at most width - 1 Latin-1 characters, else
// refused (false, field unchanged). The bytes behind the NUL stay.
bool SetNumber(char *field, size_t width, const QString &number);

// Password fields held encoded in their file (the codec's size 25):
// decoded in place after a read, encoded in place before a write. A
// failure is logged with the file's name and leaves the field as the
// codec does.
void DecodePassword(char *field, size_t width, const char *fileName);
void EncodePassword(char *field, size_t width, const char *fileName);

// The name the directory gives a number (asked through lookup, which
// fills a buffer sized for the longest name), cut to maxChars; the number
// itself when the directory has none.
template <class Lookup>
QString NumberOrName(const QString &number, NumberType_e type, size_t maxChars, Lookup lookup);

}  // namespace CallFeatureKit

#include <QByteArray>

#include <cstring>

template <class Lookup>
QString CallFeatureKit::NumberOrName(const QString &number, NumberType_e type, size_t maxChars, Lookup lookup)
{
    // Room for any directory name; the result is cut to the field.
    char name[256] = {0};
    QByteArray digits = number.toLatin1();
    lookup(type, digits.data(), name);
    name[sizeof(name) - 1] = '\0';
    if (name[0] == '\0')
        return number;
    return QString::fromLatin1(name, int(strnlen(name, maxChars)));
}
