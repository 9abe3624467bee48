#include "CallFwdNotRegister.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"

#include <cstring>

DESK_MODEL(CallFwdNotRegister);

namespace {

const qint32 kDestDefault = 4;
const int kNameMax = 30;

}  // namespace

CallFwdNotRegister::CallFwdNotRegister() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void CallFwdNotRegister::setDefaultDb()
{
    CallFwdNotRegisterEntry_t e;
    std::memset(&e, 0, sizeof(e));
    e.destType = kDestDefault;
    mRec.pending.entry = e;
    for (CallFwdNotRegisterEntry_t &slot : mRec.current.entry)
        slot = e;
}

const CallFwdNotRegisterEntry_t *CallFwdNotRegister::entry(quint8 index) const
{
    return index < CALL_FWD_NOT_REGISTER_MAX ? &mRec.current.entry[index] : nullptr;
}

bool CallFwdNotRegister::callFwdNotRegisterSetFlag(quint8 index) const
{
    return entry(index) != nullptr && entry(index)->enableFlag != 0;
}

quint8 CallFwdNotRegister::destinationType(quint8 index) const
{
    return entry(index) != nullptr ? quint8(entry(index)->destType) : 0;
}

quint8 CallFwdNotRegister::tacId(quint8 index) const
{
    return entry(index) != nullptr ? entry(index)->trunkAccCode : 0;
}

QString CallFwdNotRegister::destinationNumber(quint8 index) const
{
    return entry(index) != nullptr ? CnfgKit::Text(entry(index)->destNumber) : QString();
}

QString CallFwdNotRegister::destinationNumberOrName(quint8 index)
{
    if (entry(index) == nullptr)
        return QString();
    return CallFeatureKit::NumberOrName(destinationNumber(index), CallFeatureKit::LookupType(entry(index)->destType),
                                        kNameMax, [this](NumberType_e t, char *number, char *name) {
                                            emit sigGetNameFromNumber(t, number, name);
                                        });
}

void CallFwdNotRegister::dump(const CallFwdNotRegisterEntry_t &e) const
{
    qDebug() << "** CallFwdNotRegisterCnfg Start **";
    qDebug() << "enableFlag" << e.enableFlag << "trunkAccCode " << e.trunkAccCode << "destNumber"
             << CnfgKit::Text(e.destNumber);
    qDebug() << "** CallFwdNotRegisterCnfg End **";
}

void CallFwdNotRegister::dumpTable() const
{
    for (const CallFwdNotRegisterEntry_t &e : mRec.current.entry)
        dump(e);
}

bool CallFwdNotRegister::send(quint8 index, const CallFwdNotRegisterEntry_t &e)
{
    return mRec.submit([&] {
        mRec.pending.caseIndex = index;
        mRec.pending.entry = e;
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

bool CallFwdNotRegister::submitViewData(quint8 type, quint8 tacId, quint8 destType, QString destNumber)
{
    if (type >= CALL_FWD_NOT_REGISTER_MAX) {
        qWarning() << "Invalid CallFwdNotRegister Type in submit view data" << type;
        return false;
    }
    CallFwdNotRegisterEntry_t e = mRec.pending.entry;
    e.enableFlag = 1;
    e.trunkAccCode = tacId;
    e.destType = destType;
    if (!CallFeatureKit::SetNumber(e.destNumber, sizeof(e.destNumber), destNumber))
        return false;
    dump(e);
    return send(type, e);
}

bool CallFwdNotRegister::submitViewData(quint8 type)
{
    if (type >= CALL_FWD_NOT_REGISTER_MAX) {
        qWarning() << "Invalid CallFwdNotRegister type in submitview data" << type;
        return false;
    }
    CallFwdNotRegisterEntry_t e = mRec.current.entry[type];
    e.enableFlag = 0;
    return send(type, e);
}

bool CallFwdNotRegister::submitCancelAll()
{
    CallFwdNotRegisterEntry_t zero;
    std::memset(&zero, 0, sizeof(zero));
    return send(CALL_FWD_NOT_REGISTER_ALL, zero);
}

void CallFwdNotRegister::cancelAll()
{
    for (CallFwdNotRegisterEntry_t &e : mRec.current.entry)
        e.enableFlag = 0;
    emit sigEnableFlagChanged(kFeatureId, false);
    mRec.write();
}

void CallFwdNotRegister::generateEnableFlag()
{
    const CallFwdNotRegisterEntry_t *t = mRec.current.entry;
    emit sigEnableFlagChanged(kFeatureId, t[0].enableFlag != 0 || t[1].enableFlag != 0 || t[2].enableFlag != 0 ||
                                              t[3].enableFlag != 0);
    emit sigCallFwdNotRegRespReceived(t[0].enableFlag != 0, t[1].enableFlag != 0, t[2].enableFlag != 0,
                                      t[3].enableFlag != 0);
}

void CallFwdNotRegister::iEReadFileHandler()
{
    mRec.load(true);
    dumpTable();
    generateEnableFlag();
}

bool CallFwdNotRegister::iEUpdateFileHandler(const void *)
{
    mRec.adoptStaged();
    dumpTable();
    generateEnableFlag();
    return true;
}

bool CallFwdNotRegister::iESuccessRespHandler(const void *data)
{
    if (!mRec.answer())
        return true;
    if (mRec.pending.caseIndex == CALL_FWD_NOT_REGISTER_ALL) {
        for (CallFwdNotRegisterEntry_t &e : mRec.current.entry)
            e.enableFlag = 0;
    } else if (mRec.pending.caseIndex < CALL_FWD_NOT_REGISTER_MAX) {
        CallFwdNotRegisterEntry_t e = mRec.pending.entry;
        e.destType = CallFeatureKit::AnsweredDestType(data, inboundDataLen(), e.destType);
        mRec.pending.entry = e;
        mRec.current.entry[mRec.pending.caseIndex] = e;
    }
    mRec.write();
    generateEnableFlag();
    return true;
}

bool CallFwdNotRegister::iERejectRespHandler(const void *)
{
    if (mRec.answer())
        generateEnableFlag();
    return true;
}

bool CallFwdNotRegister::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
