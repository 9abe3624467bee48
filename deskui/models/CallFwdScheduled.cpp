#include "CallFwdScheduled.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"

#include <cstring>

DESK_MODEL(CallFwdScheduled);

namespace {

const qint32 kMaxType = 4;
const qint32 kDestNumber = 3;
const qint32 kDestDefault = 4;
const int kNameMax = 30;

}  // namespace

CallFwdScheduled::CallFwdScheduled() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void CallFwdScheduled::setDefaultDb()
{
    CallFwdCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    e.type = 1;
    e.destType = kDestDefault;
    mRec.pending.entry = e;
    for (CallFwdCnfg_t &slot : mRec.current.entry)
        slot = e;
}

const CallFwdCnfg_t *CallFwdScheduled::entry(quint8 index) const
{
    return index < CALL_FWD_SCHEDULE_MAX ? &mRec.current.entry[index] : nullptr;
}

bool CallFwdScheduled::callFwdScheduledEnableFlag(quint8 index) const
{
    return entry(index) != nullptr && entry(index)->enableFlag != 0;
}

quint8 CallFwdScheduled::callFwdType(quint8 index) const
{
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

QString CallFwdScheduled::destinationNumber(quint8 index) const
{
    return entry(index) != nullptr ? CnfgKit::Text(entry(index)->destNumber) : QString();
}

QString CallFwdScheduled::destinationNumberOrName(quint8 index)
{
    if (entry(index) == nullptr)
        return QString();
    return CallFeatureKit::NumberOrName(destinationNumber(index), CallFeatureKit::LookupType(entry(index)->destType),
                                        kNameMax, [this](NumberType_e t, char *number, char *name) {
                                            emit sigGetNameFromNumber(t, number, name);
                                        });
}

void CallFwdScheduled::dump(const CallFwdCnfg_t &e) const
{
    qDebug() << "** CallFwdScheduledCnfg Start **";
    qDebug() << "enableFlag" << e.enableFlag << "type " << e.type << "tacId " << e.trunkAccCode << "destNumber"
             << CnfgKit::Text(e.destNumber) << "dualRingEnableFlag" << e.dualRingEnableFlag;
    qDebug() << "** CallFwdScheduledCnfg End **";
}

void CallFwdScheduled::dumpTable() const
{
    for (const CallFwdCnfg_t &e : mRec.current.entry)
        dump(e);
}

bool CallFwdScheduled::checkIndex(quint8 index) const
{
    if (index < CALL_FWD_SCHEDULE_MAX)
        return true;
    qWarning() << "Invalid CallFwdScheduled scheduleType in submitview data" << index;
    return false;
}

bool CallFwdScheduled::send(quint8 index, const CallFwdCnfg_t &e)
{
    return mRec.submit([&] {
        mRec.pending.scheduleIndex = index;
        mRec.pending.entry = e;
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

bool CallFwdScheduled::submitViewData(quint8 scheduledType, quint8 type, quint8 destType, quint8 tacId,
                                      QString destNumber, bool dualRingEnableFlag)
{
    CallFwdCnfg_t e = mRec.pending.entry;
    e.enableFlag = 1;
    e.trunkAccCode = tacId;
    e.type = qint32(type) + 1;
    e.destType = destType;
    e.dualRingEnableFlag = dualRingEnableFlag ? 1 : 0;
    bool valid = CallFeatureKit::SetNumber(e.destNumber, sizeof(e.destNumber), destNumber);
    if (valid && e.type > kMaxType) {
        qWarning() << "Invalid CallFwdScheduled Type " << e.type;
        valid = false;
    }
    if (valid && scheduledType >= CALL_FWD_SCHEDULE_MAX) {
        qWarning() << "Invalid CallFwdScheduled scheduleType in submitview data" << scheduledType;
        valid = false;
    }
    dump(e);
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
    e.dualRingEnableFlag = e.dualRingEnableFlag == 1 ? 0 : 1;
    if (e.destType != 0)
        e.destType = kDestNumber;
    return send(scheduledType, e);
}

bool CallFwdScheduled::submitCancelAll()
{
    return mRec.submit([&] {
        mRec.pending.scheduleIndex = CALL_FWD_SCHEDULE_ALL;
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending.scheduleIndex, 1);
    });
}

void CallFwdScheduled::cancelAll()
{
    for (CallFwdCnfg_t &e : mRec.current.entry)
        e.enableFlag = 0;
    emit sigEnableFlagChanged(kFeatureId, false);
    mRec.write();
}

void CallFwdScheduled::generateEnableFlagChange()
{
    const CallFwdCnfg_t *t = mRec.current.entry;
    emit sigEnableFlagChanged(kFeatureId, t[0].enableFlag != 0 || t[1].enableFlag != 0 || t[2].enableFlag != 0);
    emit sigCallFwdScheduledRespReceived(t[0].enableFlag != 0, t[1].enableFlag != 0, t[2].enableFlag != 0);
}

void CallFwdScheduled::iEReadFileHandler()
{
    mRec.load(true);
    dumpTable();
    generateEnableFlagChange();
}

bool CallFwdScheduled::iEUpdateFileHandler(const void *)
{
    mRec.adoptStaged();
    dumpTable();
    generateEnableFlagChange();
    return true;
}

bool CallFwdScheduled::iESuccessRespHandler(const void *data)
{
    if (!mRec.answer())
        return true;
    if (mRec.pending.scheduleIndex == CALL_FWD_SCHEDULE_ALL) {
        for (CallFwdCnfg_t &e : mRec.current.entry)
            e.enableFlag = 0;
    } else if (mRec.pending.scheduleIndex < CALL_FWD_SCHEDULE_MAX) {
        CallFwdCnfg_t e = mRec.pending.entry;
        e.destType = CallFeatureKit::AnsweredDestType(data, inboundDataLen(), e.destType);
        mRec.pending.entry = e;
        mRec.current.entry[mRec.pending.scheduleIndex] = e;
    }
    mRec.write();
    generateEnableFlagChange();
    return true;
}

bool CallFwdScheduled::iERejectRespHandler(const void *)
{
    if (mRec.answer())
        generateEnableFlagChange();
    return true;
}

bool CallFwdScheduled::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
