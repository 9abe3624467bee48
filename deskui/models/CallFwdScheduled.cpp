/*
 * Keeps one forwarding entry per schedule, answers the views from it and sends their changes as
 * requests. Reads go through entry(index) and give off, 0 or an empty string when it is null. The
 * submit methods either build on the pending entry (a full edit) or copy the current entry and
 * change a few fields (switching off, toggling dual ring), then pass the copy to send. The views
 * count forwarding types from 0 and the entries from 1, so the two directions must shift by the
 * same one.
 */
#include "CallFwdScheduled.h"

#include "DeskModels.h"

#include <cstring>

DESK_MODEL(CallFwdScheduled);

namespace {

const qint32 kMaxType = 4;
const qint32 kDestNumber = 3;
const qint32 kDestDefault = 4;
const int kNameMax = 30;

}  // namespace

CallFwdScheduled::CallFwdScheduled() : ForwardTableModel(CALL_FWD_SCHEDULED_CNFG_FILE, "CallFwdScheduled", kFeatureId)
{
    registerDbObj(true);
}

void CallFwdScheduled::setDefaultDb()
{
    CallFwdCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    // The lowest stored type is 1; a 0 left by the memset would come out of callFwdType as 255.
    e.type = 1;
    e.destType = kDestDefault;
    setDefaultEntry(e);
}

bool CallFwdScheduled::callFwdScheduledEnableFlag(quint8 index) const
{
    return entry(index) != nullptr && entry(index)->enableFlag != 0;
}

quint8 CallFwdScheduled::callFwdType(quint8 index) const
{
    // Stored types 1-4 become 0-3 for the views. A null entry also gives 0, the same value as
    // stored type 1.
    return entry(index) != nullptr ? quint8(entry(index)->type - 1) : 0;
}

quint8 CallFwdScheduled::destinationType(quint8 index) const
{
    return entry(index) != nullptr ? quint8(entry(index)->destType) : 0;
}

quint8 CallFwdScheduled::tacId(quint8 index) const
{
    return entry(index) != nullptr ? entry(index)->trunkAccCode : 0;
}

bool CallFwdScheduled::dualRing(quint8 index) const
{
    return entry(index) != nullptr && entry(index)->dualRingEnableFlag != 0;
}

QString CallFwdScheduled::destinationNumberOrName(quint8 index)
{
    if (entry(index) == nullptr)
        return QString();
    return CallFeatureKit::NumberOrName(number(index), CallFeatureKit::LookupType(entry(index)->destType), kNameMax,
                                        [this](NumberType_e t, char *n, char *name) {
                                            emit sigGetNameFromNumber(t, n, name);
                                        });
}

void CallFwdScheduled::dumpEntry(const CallFwdCnfg_t &e) const
{
    qDebug() << "** CallFwdScheduledCnfg Start **";
    qDebug() << "enableFlag" << e.enableFlag << "type " << e.type << "tacId " << e.trunkAccCode << "destNumber"
             << CnfgKit::Text(e.destNumber) << "dualRingEnableFlag" << e.dualRingEnableFlag;
    qDebug() << "** CallFwdScheduledCnfg End **";
}

bool CallFwdScheduled::checkIndex(quint8 index) const
{
    if (index < CALL_FWD_SCHEDULE_MAX)
        return true;
    qWarning() << "Invalid CallFwdScheduled scheduleType in submitview data" << index;
    return false;
}

bool CallFwdScheduled::submitViewData(quint8 scheduledType, quint8 type, quint8 destType, quint8 tacId,
                                      QString destNumber, bool dualRingEnableFlag)
{
    CallFwdCnfg_t e = mRec.pending.entry;
    e.enableFlag = 1;
    e.trunkAccCode = tacId;
    // The shift is done in 32 bits, so a type of 255 becomes 256 and fails the check below instead
    // of wrapping to 0. The highest type accepted from a view is 3, stored as 4.
    e.type = qint32(type) + 1;
    e.destType = destType;
    e.dualRingEnableFlag = dualRingEnableFlag ? 1 : 0;
    bool valid = CallFeatureKit::SetNumber(e.destNumber, sizeof(e.destNumber), destNumber);
    // Each check runs only while the data is still valid, so the first failure alone is logged
    // with its cause.
    if (valid && e.type > kMaxType) {
        qWarning() << "Invalid CallFwdScheduled Type " << e.type;
        valid = false;
    }
    if (valid && scheduledType >= CALL_FWD_SCHEDULE_MAX) {
        qWarning() << "Invalid CallFwdScheduled scheduleType in submitview data" << scheduledType;
        valid = false;
    }
    // Dumped before the verdict, so refused data shows up in the log too.
    dumpEntry(e);
    if (!valid) {
        qWarning() << "Invalid CallFwdScheduled data received from QML";
        return false;
    }
    return send(scheduledType, e);
}

bool CallFwdScheduled::submitViewData(quint8 scheduledType)
{
    if (!checkIndex(scheduledType))
        return false;
    // Switching off starts from the stored entry, so its number, code and type go along unchanged;
    // only the flag and the destination type are set.
    CallFwdCnfg_t e = mRec.current.entry[scheduledType];
    e.enableFlag = 0;
    e.destType = kDestNumber;
    return send(scheduledType, e);
}

bool CallFwdScheduled::submitDualRingViewData(quint8 scheduledType)
{
    if (!checkIndex(scheduledType))
        return false;
    CallFwdCnfg_t e = mRec.current.entry[scheduledType];
    // A toggle of the stored state: 1 becomes 0, and every other value becomes 1.
    e.dualRingEnableFlag = e.dualRingEnableFlag == 1 ? 0 : 1;
    // A destination type of 0 is kept as it is; any other is sent as kDestNumber.
    if (e.destType != 0)
        e.destType = kDestNumber;
    return send(scheduledType, e);
}

bool CallFwdScheduled::submitCancelAll()
{
    // The index byte alone; the pending entry stays.
    return send(CALL_FWD_SCHEDULE_ALL, mRec.pending.entry, 1);
}

void CallFwdScheduled::generateEnableFlagChange()
{
    emit sigEnableFlagChanged(kFeatureId, anyOn());
    emit sigCallFwdScheduledRespReceived(on(0), on(1), on(2));
}
