/*
 * Holds the dynamic lock record and sends level, timer and password together in one request.
 * submitViewData checks the values and parks them in pending; the success answer copies them into
 * current and writes the file, while a reject or local error only repeats the on or off state. The
 * codec set in the constructor lets the rest of the code work with the plain password.
 */
#include "DynamicLock.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <cstring>

DESK_MODEL(DynamicLock);

namespace {

void DecodePassword(DynamicLockCnfg_t &rec)
{
    CallFeatureKit::DecodePassword(rec.userPassword, sizeof(rec.userPassword), DYNAMIC_LOCK_CNFG_FILE);
}

void EncodePassword(DynamicLockCnfg_t &rec)
{
    CallFeatureKit::EncodePassword(rec.userPassword, sizeof(rec.userPassword), DYNAMIC_LOCK_CNFG_FILE);
}

}  // namespace

DynamicLock::DynamicLock() : BaseConfig(nullptr)
{
    // Set before the object is registered, so the codec is in place for the first load or write.
    mRec.setCodec(DecodePassword, EncodePassword);
    registerDbObj(true);
}

void DynamicLock::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    std::memset(&mRec.pending, 0, sizeof(mRec.pending));
}

quint8 DynamicLock::lockLevel(quint8 index) const
{
    // A bad index is answered with the level of slot 0, so the result alone does not show the
    // miss.
    if (index >= DYN_LOCK_LEVEL_MAX) {
        qWarning() << "Invalid Index Received in DynamicLockLevel" << index;
        index = 0;
    }
    return quint8(mRec.current.lockLevel[index]);
}

void DynamicLock::dump(qint32 level, quint8 timer) const
{
    qDebug() << "** Dynamic Lock Start **";
    qDebug() << "selectedLockLevel" << level;
    qDebug() << "lockTimer" << timer;
}

bool DynamicLock::submitViewData(quint8 selectedLockLevel, quint8 lockTimer, QString userPassword)
{
    // Both limits are inclusive: level 4 and timer 99 pass, level 5 or timer 100 is refused before
    // a request is built and leaves pending untouched.
    if (selectedLockLevel > kMaxLevel) {
        qWarning() << "Invalid selectedLockLevel in DynamicLockCnfg" << selectedLockLevel;
        dump(selectedLockLevel, lockTimer);
        return false;
    }
    if (lockTimer > kMaxTimer) {
        qWarning() << "Invalid lockTimer in DynamicLockCnfg" << lockTimer;
        dump(selectedLockLevel, lockTimer);
        return false;
    }
    DynamicLockReq_t req;
    // Zeroed first so that padding and any byte not set below go out as zeros.
    std::memset(&req, 0, sizeof(req));
    req.selectedLockLevel = selectedLockLevel;
    req.lockTimer = lockTimer;
    // Fourteen characters pass and fifteen fail; SetText can still refuse a shorter text. The log
    // gets the length and not the password, and the request log below leaves it out too.
    if (userPassword.size() > kMaxPassword || !CnfgKit::SetText(req.userPassword, userPassword)) {
        qWarning() << "Invalid userPassword in DynamicLockCnfg, length" << userPassword.size();
        return false;
    }
    return mRec.submit([&] {
        mRec.pending = req;
        const QString n = objectName();
        CnfgKit::LogTx(n, "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(n, "LockTimer = ", req.lockTimer);
        CnfgKit::LogTx(n, "SelecetedLockLevel = ", req.selectedLockLevel);
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

void DynamicLock::announce()
{
    // Level 0 counts as off, any other level as on.
    emit sigEnableFlagChanged(kFeatureId, mRec.current.selectedLockLevel != 0);
}

void DynamicLock::iEReadFileHandler()
{
    // The result is not needed: after a failed read the state announced is that of the record
    // already in memory.
    mRec.load(true);
    announce();
    dump(mRec.current.selectedLockLevel, mRec.current.lockTimer);
}

bool DynamicLock::iEUpdateFileHandler(const void *)
{
    mRec.adoptStaged();
    announce();
    dump(mRec.current.selectedLockLevel, mRec.current.lockTimer);
    return true;
}

bool DynamicLock::iESuccessRespHandler(const void *)
{
    if (!mRec.answer())
        return true;
    DynamicLockCnfg_t &c = mRec.current;
    c.selectedLockLevel = mRec.pending.selectedLockLevel;
    c.lockTimer = mRec.pending.lockTimer;
    // The size is that of the record's field, so the field in the request must be at least as
    // wide.
    std::memcpy(c.userPassword, mRec.pending.userPassword, sizeof(c.userPassword));
    // write encodes a copy of the record, so current keeps the plain password.
    mRec.write();
    announce();
    return true;
}

bool DynamicLock::iERejectRespHandler(const void *)
{
    // The refused values stay in pending, but what is announced comes from current.
    if (mRec.answer())
        announce();
    return true;
}

bool DynamicLock::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
