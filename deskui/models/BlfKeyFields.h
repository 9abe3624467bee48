// The BLF key table's shared field helpers: fixed-width texts, key kinds
// and the trunk port names of the dial strings.
#pragma once

#include "BlfSubscription.h"

#include <QByteArray>
#include <QDebug>

#include <cstring>

namespace blfkeys {

const quint8 kQrbServer = 9;
const quint32 kPortBri = 4;
const quint32 kPortT1E1 = 5;
const quint32 kPortEnm = 6;
const quint32 kPortMobile = 25;
const quint32 kPortSip = 26;
const quint32 kQrbPortSip = 15;
const char kNotReady[] = "VOIP Application not ready while sending number for Subscribe";

// A fixed-width text up to its first NUL, never past the field.
template <size_t N>
inline QByteArray Field(const char (&f)[N])
{
    return QByteArray(f, int(strnlen(f, N)));
}

// Stores what fits of text (keeping the terminator) in a zeroed field.
template <size_t N>
inline void Put(char (&f)[N], const QByteArray &text)
{
    std::memset(f, 0, N);
    std::memcpy(f, text.constData(), qMin<size_t>(size_t(text.size()), N - 1));
}

inline bool IsProgrammed(quint32 type)
{
    return type < BLF_TYPE_FREE;
}

inline bool IsExtension(quint32 type)
{
    return type == BLF_TYPE_EXTENSION || type == BLF_TYPE_INTERCOM;
}

inline QByteArray PortTypePrefix(quint8 serverType, quint32 port)
{
    if (serverType == kQrbServer) {
        switch (port) {
        case 0: return "NONE";
        case kQrbPortSip: return "SIP";
        case BlfSubscription::kNoQrbTrunkPort: return {};
        default: break;
        }
    } else {
        switch (port) {
        case 0: return "NONE";
        case 3: return "CO";
        case kPortBri: return "BRI";
        case kPortT1E1: return "T1E1";
        case kPortEnm: return "ENM";
        case kPortMobile: return "MOB";
        case kPortSip: return "SIP";
        case 35: return "LD";
        case BlfSubscription::kNoTrunkPort: return {};
        default: break;
        }
    }
    qDebug() << "Invalid Port";
    return {};
}

}  // namespace blfkeys
