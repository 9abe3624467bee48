/*
 * Turns the daemon's system-information elements into the one-byte state the GUI follows. update()
 * starts from the current state and replaces it by element, sub-element or the 32-bit value in the
 * data, so rejected input leaves it as it was. The result goes through setState(), which stores it
 * and signals the listeners. getInstant() hands out the object built last, or null once that one
 * is gone.
 */
#include "UiStateInfo.h"

#include "common/UiMsg.h"

#include <QDebug>

#include <cstring>

UiStateInfo *UiStateInfo::sInstance = nullptr;

namespace {

const quint16 kMacTextLen = 18;

// The 32-bit value at the start of the data; false when it is not there.
bool ReadValue(const void *data, quint16 dataLen, qint32 *value)
{
    // Checked before the read, so a short payload is not overrun. The caller's value then stays at
    // 0, which is what the warnings print.
    if (data == nullptr || dataLen < 4)
        return false;
    *value = static_cast<qint32>(UiMsgGetU32(static_cast<const std::uint8_t *>(data)));
    return true;
}

// Provisioning state to UI state; 0 when the value has none.
quint8 AutoCnfgToState(qint32 v)
{
    if (v == 3)
        return 20;
    if (v == 4)
        return 24;
    // The gaps count as unknown: 15 gives 16 and 18 gives 18, but 16 and 17 give 0.
    if ((v >= 5 && v <= 15) || (v >= 29 && v <= 36))
        return 16;
    if (v >= 18 && v <= 28)
        return 18;
    switch (v) {
    case 40: return 17;
    case 42: return 19;
    case 43: return 21;
    case 44: return 22;
    case 45: return 23;
    default: return 0;
    }
}

}  // namespace

UiStateInfo::UiStateInfo(QObject *parent) : QObject(parent)
{
    sInstance = this;
}

UiStateInfo::~UiStateInfo()
{
    // A later object may have taken the pointer over and must stay reachable when this one goes.
    if (sInstance == this)
        sInstance = nullptr;
}

UiStateInfo *UiStateInfo::getInstant()
{
    if (sInstance == nullptr)
        qDebug() << "UiStateInfo :: Pointer value is Null";
    return sInstance;
}

void UiStateInfo::setState(quint8 newState)
{
    // A repeat is silent except in 20, which reports a server address change, and in 9, which
    // signals as if entered anew.
    if (newState == mState) {
        if (mState == 20) {
            emit sigServerIPChange();
        } else if (mState == 9) {
            emit stateChanged();
            emit sigStateChanged(mState);
        }
        return;
    }
    // Stored before the signals, so a slot that calls state() gets the new value.
    mState = newState;
    emit stateChanged();
    emit sigStateChanged(mState);
}

void UiStateInfo::update(quint8 ie, quint8 subIe, const void *data, quint16 dataLen)
{
    quint8 result = mState;
    qint32 value = 0;
    const bool hasValue = ReadValue(data, dataLen, &value);
    switch (ie) {
    case IE_SYSINFO_NETWORK:
        // Values 0 to 5 land on states 2 to 7: value 4 gives 6.
        if (hasValue && value >= 0 && value <= 5)
            result = static_cast<quint8>(2 + value);
        else
            qWarning() << "Invalid sysInfoNw received in update" << value;
        break;
    case IE_SYSINFO_WIFI:
        if (subIe <= 7)
            result = static_cast<quint8>(8 + subIe);
        else
            qWarning() << "Invalid subie of WiFi received in update" << int(subIe);
        break;
    case IE_SYSINFO_AUTO_CNFG: {
        qDebug() << "Received autoCnfgState " << value;
        const quint8 mapped = hasValue ? AutoCnfgToState(value) : 0;
        if (mapped != 0)
            result = mapped;
        else
            qWarning() << "Invalid autoCnfgState received in update" << value;
        break;
    }
    case IE_SYSINFO_AUTO_REG:
        if (hasValue && value == 1) {
            result = 26;
        } else if (hasValue && value == 2) {
            result = 27;
        } else {
            // A missing or unknown value ends in 25 just as 0 does, but is logged.
            if (!hasValue || value != 0)
                qWarning() << "Invalid autoRegState received in update" << value;
            result = 25;
        }
        break;
    case IE_SYSINFO_LINK_DOWN:
        result = 28;
        break;
    case IE_SYSINFO_SYS_FAILED:
        if (hasValue && value >= 2 && value <= 4)
            result = static_cast<quint8>(27 + value);
        else
            qWarning() << "Invalid sysFailedState received in update" << value;
        break;
    case IE_SYSINFO_CALL_CLEANUP:
        result = StateSystemIdle;
        break;
    case IE_SYSINFO_REBOOT:
        result = 32;
        break;
    case IE_SYSINFO_IP_CONFLICT: {
        // The text ends at its NUL, at the 18th byte or at the data's end,
        // whichever comes first.
        char mac[kMacTextLen + 1] = {};
        // At most 18 of the 19 bytes are filled, so a closing NUL remains.
        const quint16 take = (data == nullptr) ? 0 : (dataLen < kMacTextLen ? dataLen : kMacTextLen);
        if (take > 0)
            memcpy(mac, data, take);
        const QString text = QString::fromLatin1(mac, static_cast<int>(strnlen(mac, kMacTextLen)));
        qDebug() << " Conflict Ip Is " << text;
        // Sent before the state change, so listeners have the address when 33 is signalled.
        emit sigIPConflictMacAdd(text);
        result = 33;
        break;
    }
    default:
        qWarning() << "Invalid IeSysInfo_e received in update" << int(ie);
        break;
    }
    setState(result);
}

void UiStateInfo::test()
{
}
