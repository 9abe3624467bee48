/*
 * Keeps two copies of the hotline record: mRec.current, the values in force, and mRec.pending, the
 * last ones asked for. A submit builds a candidate, makes it pending and sends it. Success copies
 * pending to current, writes the file and announces the change, while a reject or local error
 * leaves current alone and repeats its enable flag. A file read or a staged update also ends in an
 * announcement.
 */
#include "Hotline.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"

#include <cstring>

DESK_MODEL(Hotline);

Hotline::Hotline() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void Hotline::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    mRec.current.tacId = 1;
    mRec.current.timer = 3;
    // The four-argument submitViewData builds on pending, so pending must start from the same
    // defaults.
    mRec.pending = mRec.current;
}

void Hotline::dump(const HotlineCnfg_t &r) const
{
    qDebug() << "** HotlineCnfg Start **";
    qDebug() << "type" << r.type << "trunkAccCode Id:" << r.tacId << "destNumber" << CnfgKit::Text(r.destNumber)
             << "timer" << r.timer;
    qDebug() << "** HotlineCnfg end **";
}

bool Hotline::send(const HotlineCnfg_t &candidate)
{
    return mRec.submit([&] {
        // The member is sent rather than the caller's candidate, so a later success commits
        // exactly what went out.
        mRec.pending = candidate;
        const HotlineCnfg_t &p = mRec.pending;
        const QString n = objectName();
        CnfgKit::LogTx(n, "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(n, "EnableFlag = ", p.enableFlag);
        CnfgKit::LogTx(n, "Type(HotlineType_e) = ", p.type);
        CnfgKit::LogTx(n, "DestinationNumber = ", CnfgKit::Text(p.destNumber));
        CnfgKit::LogTx(n, "Timer = ", p.timer);
        CnfgKit::LogTx(n, "TrunkAccessCode ID = ", p.tacId);
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

bool Hotline::submitViewData(quint8 hotlineType, quint8 tacId, QString destNumber, quint8 hotlineTimer)
{
    HotlineCnfg_t c = mRec.pending;
    c.tacId = tacId;
    c.enableFlag = 1;
    c.type = hotlineType;
    c.timer = hotlineTimer;
    // Types 0 to 2 pass; a 3 is refused here, before pending is touched or anything is sent.
    if (hotlineType > kMaxType) {
        qWarning() << "Invalid hotline type" << hotlineType;
        return false;
    }
    if (!CallFeatureKit::SetNumber(c.destNumber, sizeof(c.destNumber), destNumber))
        return false;
    dump(c);
    return send(c);
}

bool Hotline::submitViewData()
{
    if (mRec.current.enableFlag == 0)
        qWarning() << "hotline disable request received when flag already false";
    // Starting from current keeps the accepted type, number and timer; the request differs in the
    // enable flag alone. The warning above does not stop it.
    HotlineCnfg_t c = mRec.current;
    c.enableFlag = 0;
    return send(c);
}

void Hotline::cancelHotline()
{
    if (mRec.current.enableFlag == 0)
        qWarning() << "hotline disable request received when flag already false";
    // Takes effect at once, without asking the daemon or waiting for an answer.
    mRec.current.enableFlag = 0;
    mRec.write();
    emit sigHotlineEnableFlagChanged();
    emit sigEnableFlagChanged(kFeatureId, false);
}

void Hotline::generateEnableFlag()
{
    emit sigEnableFlagChanged(kFeatureId, mRec.current.enableFlag != 0);
}

void Hotline::announce()
{
    emit sigHotlineEnableFlagChanged();
    generateEnableFlag();
}

void Hotline::iEReadFileHandler()
{
    mRec.load(true);
    dump(mRec.current);
    announce();
}

bool Hotline::iEUpdateFileHandler(const void *)
{
    mRec.adoptStaged();
    dump(mRec.current);
    announce();
    return true;
}

bool Hotline::iESuccessRespHandler(const void *)
{
    // When answer() returns false, the response is consumed but pending is not committed.
    if (!mRec.answer())
        return true;
    mRec.current = mRec.pending;
    mRec.write();
    announce();
    return true;
}

bool Hotline::iERejectRespHandler(const void *)
{
    if (mRec.answer())
        generateEnableFlag();
    return true;
}

bool Hotline::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
