// One call-log entry as the call handler hands it to the call logs:
// 104 bytes, little-endian, every byte not named here 0.
#pragma once

#include "GuiTypes.h"

#include <QtGlobal>

#include <cstddef>

// The fixed int base keeps this type's size independent of its values. It is passed beside the
// entry in sigSendCallLogData and is not stored in the entry itself.
enum CallLogType_e : int {
    CALL_LOG_TYPE_MISSED = 0,
    CALL_LOG_TYPE_RECEIVED = 1,
    CALL_LOG_TYPE_DIALLED = 2,
};

// The reserved members name the bytes that would otherwise be padding, so clearing them by name is
// possible. reserved3 also holds a position: portRange ends at 98, and without those two bytes
// numberIndex would move from 100 to 98.
struct CallLogCnfg_t {
    quint8 reserved0;
    char name[25];
    char number[25];
    quint8 reserved1;
    quint8 day;
    quint8 month;  // 0 January
    quint16 year;
    quint8 hour;
    quint8 minute;
    quint8 second;
    char tacCode[7];
    char cugCode[17];
    quint8 reserved2;
    quint32 numberType;
    quint32 trunkPort;
    quint32 qrbTrunkPort;
    quint16 portRange;
    quint8 reserved3[2];
    quint16 numberIndex;
    quint8 cliRestricted;  // 1: identity presentation restricted
    quint8 reserved4;
};
// These checks stop the build if a member is added, resized or moved, since the layout is fixed
// byte by byte.
static_assert(sizeof(CallLogCnfg_t) == 104, "CallLogCnfg_t size");
static_assert(offsetof(CallLogCnfg_t, number) == 26, "number offset");
static_assert(offsetof(CallLogCnfg_t, day) == 52, "day offset");
static_assert(offsetof(CallLogCnfg_t, year) == 54, "year offset");
static_assert(offsetof(CallLogCnfg_t, tacCode) == 59, "tacCode offset");
static_assert(offsetof(CallLogCnfg_t, cugCode) == 66, "cugCode offset");
static_assert(offsetof(CallLogCnfg_t, numberType) == 84, "numberType offset");
static_assert(offsetof(CallLogCnfg_t, portRange) == 96, "portRange offset");
static_assert(offsetof(CallLogCnfg_t, numberIndex) == 100, "numberIndex offset");
static_assert(offsetof(CallLogCnfg_t, cliRestricted) == 102, "cliRestricted offset");
