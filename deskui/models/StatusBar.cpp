/*
 * Applies partial status records to the one stored user record: the update mask picks the fields,
 * and a field counts as changed only when it differs from what is stored. Name and user id are
 * handled first and share one signal. The working status follows, after a range check and an
 * adjustment to the server type, which is obtained from whoever is connected to sigGetServerType.
 */
#include "StatusBar.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/PhoneCnfg.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(StatusBar);

namespace {

const char *WorkingStatusName(quint32 status)
{
    static const char *const names[USER_WORKING_STATUS_MAX] = {
        "USER_WORKING_STATUS_WORKING_HOURS", "USER_WORKING_STATUS_BREAK_HOURS",
        "USER_WORKING_STATUS_NON_WORKING_HOURS"};
    return status < USER_WORKING_STATUS_MAX ? names[status] : "invalid user working status";
}

// Server types with a day/night time table only.
bool DayNightOnly(quint8 serverType)
{
    return serverType == 3 || serverType == 4;
}

}  // namespace

StatusBar::StatusBar() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void StatusBar::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    std::strcpy(mCnfg.userId, "Default");
    std::strcpy(mCnfg.name, "Default");
    mCnfg.userWorkingStatus = USER_WORKING_STATUS_WORKING_HOURS;
}

QString StatusBar::name() const
{
    return CnfgKit::Text(mCnfg.name);
}

QString StatusBar::userId() const
{
    return CnfgKit::Text(mCnfg.userId);
}

bool StatusBar::iESetHandler(const void *data)
{
    // The copy below reads a whole record, so a shorter message is dropped before any field is
    // touched.
    if (data == nullptr || inboundDataLen() < sizeof(StatusBarCnfg_t)) {
        qWarning() << objectName() << ": status record dropped, length" << inboundDataLen();
        return true;
    }
    StatusBarCnfg_t rx;
    std::memcpy(&rx, data, sizeof(rx));
    bool changed = false;
    if (rx.updateMask & STATUS_BAR_MASK_NAME) {
        const QString received = CnfgKit::Text(rx.name);
        qDebug() << objectName() << ": Name = " << received;
        if (received != name()) {
            changed = CnfgKit::SetText(mCnfg.name, received) || changed;
        }
    }
    if (rx.updateMask & STATUS_BAR_MASK_USER_ID) {
        const QString received = CnfgKit::Text(rx.userId);
        qDebug() << objectName() << ": UserID = " << received;
        if (received != userId()) {
            // SetText stands left of the || so that it runs even when the name has already set
            // changed; the other way round, the new user id would not be stored.
            changed = CnfgKit::SetText(mCnfg.userId, received) || changed;
        }
    }
    if (changed)
        emit sigUserInfoChanged(name(), userId());
    if (rx.updateMask & STATUS_BAR_MASK_WORKING_STATUS) {
        // As an unsigned value a negative status becomes very large, -1 turning into 4294967295,
        // so the single upper bound below refuses it too.
        quint32 status = quint32(rx.userWorkingStatus);
        qDebug() << objectName() << ": UserWorkingStatus(UserWorkigStatus_e) = " << status
                 << WorkingStatusName(status);
        // It indexes the three rows of the phone's class-of-service tables.
        if (status >= USER_WORKING_STATUS_MAX) {
            qWarning() << objectName() << ": working status refused" << status;
            // Name and user id from the same record have been stored and signalled by now and stay
            // in force.
            return true;
        }
        // Stays 0 when no receiver answers, and the status is then kept as reported.
        quint8 serverType = 0;
        emit sigGetServerType(&serverType);
        // Done before the comparison with the stored value: on server type 3, break hours reported
        // during non-working hours count as no change and raise no signal.
        if (DayNightOnly(serverType) && status == USER_WORKING_STATUS_BREAK_HOURS)
            status = USER_WORKING_STATUS_NON_WORKING_HOURS;
        if (int32_t(status) != mCnfg.userWorkingStatus) {
            mCnfg.userWorkingStatus = int32_t(status);
            emit sigWorkingStatusChanged(quint8(status));
            emit sigMenuCosChanged();
        }
    }
    return true;
}
