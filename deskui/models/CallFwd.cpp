/*
 * Runs call forwarding as a request and answer exchange over two records: the current one is in
 * force, the pending one holds what was last asked for. The submit methods edit a copy, and send
 * moves it to pending and passes it to the daemon. A success answer makes the pending record
 * current and writes the file, while a reject or local error sets pending back to current. Both
 * outcomes end by announcing the state in force.
 */
#include "CallFwd.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"

#include <cstring>

DESK_MODEL(CallFwd);

namespace {

const qint32 kMaxType = 5;
const qint32 kDestNumber = 3;
const qint32 kDestDefault = 4;
const int kNameMax = 30;

}  // namespace

CallFwd::CallFwd() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void CallFwd::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    // Cases are stored counting from 1, so the zeroed record needs an explicit first case;
    // callFwdType would otherwise wrap to 255.
    mRec.current.type = 1;
    mRec.current.destType = kDestDefault;
    mRec.pending = mRec.current;
}

void CallFwd::dump(const CallFwdCnfg_t &r) const
{
    qDebug() << "** CallFwdCnfg Start **";
    qDebug() << "type" << r.type << "trunkAccCode" << r.trunkAccCode << "destNumber" << CnfgKit::Text(r.destNumber)
             << "dualRingEnableFlag" << r.dualRingEnableFlag;
    qDebug() << "** CallFwdCnfg End **";
}

void CallFwd::logTx(const CallFwdCnfg_t &r) const
{
    const QString n = objectName();
    CnfgKit::LogTx(n, "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
    CnfgKit::LogTx(n, "EnableFlag = ", r.enableFlag);
    CnfgKit::LogTx(n, "CallForwardType(CallFwdType_e) = ", r.type);
    CnfgKit::LogTx(n, "tacId = ", r.trunkAccCode);
    CnfgKit::LogTx(n, "DestinationNumber = ", CnfgKit::Text(r.destNumber));
    CnfgKit::LogTx(n, "DualRingEnableFlag = ", r.dualRingEnableFlag);
}

bool CallFwd::send(const CallFwdCnfg_t &candidate)
{
    // The candidate enters pending only when submit runs this lambda, so a request it does not run
    // leaves the pending record as it was.
    return mRec.submit([&] {
        mRec.pending = candidate;
        logTx(mRec.pending);
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

QString CallFwd::destinationNumber() const
{
    return CnfgKit::Text(mRec.current.destNumber);
}

QString CallFwd::destinationNumberOrName()
{
    // The lambda turns the look-up into a signal, and the name must be filled in before that emit
    // returns. Names are cut to 30 characters.
    return CallFeatureKit::NumberOrName(destinationNumber(), CallFeatureKit::LookupType(mRec.current.destType),
                                        kNameMax, [this](NumberType_e t, char *number, char *name) {
                                            emit sigGetNameFromNumber(t, number, name);
                                        });
}

bool CallFwd::submitViewData(quint8 type, quint8 destType, quint8 tacId, QString destNumber, bool dualRingEnableFlag)
{
    CallFwdCnfg_t c = mRec.pending;
    c.trunkAccCode = tacId;
    c.enableFlag = 1;
    // The view counts cases from 0 and the record from 1: 4 becomes 5 and is accepted, 5 becomes 6
    // and is refused below.
    c.type = qint32(type) + 1;
    c.destType = destType;
    c.dualRingEnableFlag = dualRingEnableFlag ? 1 : 0;
    bool valid = CallFeatureKit::SetNumber(c.destNumber, sizeof(c.destNumber), destNumber);
    if (valid && c.type > kMaxType) {
        qWarning() << "Invalid CallFwdType" << c.type;
        valid = false;
    }
    if (!valid) {
        qWarning() << "Invalid CallFwd data received from QML";
        return false;
    }
    dump(c);
    return send(c);
}

// Asks the daemon to turn forwarding off, keeping case, number and dual ring. The current record
// stays enabled until the success answer arrives.
bool CallFwd::submitViewData()
{
    if (mRec.current.enableFlag == 0) {
        qWarning() << "callFwd disable request received when flag already false";
        return false;
    }
    CallFwdCnfg_t c = mRec.current;
    c.destType = kDestNumber;
    c.enableFlag = 0;
    return send(c);
}

bool CallFwd::submitDualRingViewData()
{
    if (mRec.current.enableFlag == 0) {
        qWarning() << "callFwd dualRing View request received when callFwd disable";
        return false;
    }
    CallFwdCnfg_t c = mRec.current;
    // Toggles the flag in force: 1 becomes 0, any other value becomes 1.
    c.dualRingEnableFlag = c.dualRingEnableFlag == 1 ? 0 : 1;
    // Destination type 0 is sent unchanged; any other, such as 4, goes out as 3.
    if (c.destType != 0)
        c.destType = kDestNumber;
    return send(c);
}

// Switches forwarding off locally: the file is written and the change announced, but no IE is sent
// and the pending record is not touched.
void CallFwd::cancelCallFwd()
{
    if (mRec.current.enableFlag == 0) {
        qWarning() << "callFwd disable request received when flag already false";
        return;
    }
    mRec.current.enableFlag = 0;
    mRec.write();
    emit sigEnableFlagChanged(kFeatureId, false);
}

void CallFwd::generateEnableFlagChange()
{
    const bool enable = mRec.current.enableFlag != 0;
    emit sigEnableFlagChanged(kFeatureId, enable);
    emit sigCallFwdRespReceived(enable);
}

void CallFwd::iEReadFileHandler()
{
    mRec.load(true);
    dump(mRec.current);
    // Only the flag change is announced here, because reading the file answers no request.
    emit sigEnableFlagChanged(kFeatureId, mRec.current.enableFlag != 0);
}

bool CallFwd::iEUpdateFileHandler(const void *)
{
    // The new record comes from mRec, so the data argument is not used.
    mRec.adoptStaged();
    dump(mRec.current);
    generateEnableFlagChange();
    return true;
}

bool CallFwd::iESuccessRespHandler(const void *data)
{
    // An answer that mRec does not accept is consumed without changing either record.
    if (!mRec.answer())
        return true;
    // The type must be set before pending is copied, so that memory and file get the daemon's
    // value: asked with 3 and answered with 4, the record keeps 4. An answer too short to hold a
    // type keeps the requested one.
    mRec.pending.destType = CallFeatureKit::AnsweredDestType(data, inboundDataLen(), mRec.pending.destType);
    mRec.current = mRec.pending;
    mRec.write();
    generateEnableFlagChange();
    return true;
}

bool CallFwd::iERejectRespHandler(const void *)
{
    if (!mRec.answer())
        return true;
    // Drops the refused values, so the next submitViewData from a view starts from the record in
    // force. The announcement that follows lets views return to the real state.
    mRec.pending = mRec.current;
    generateEnableFlagChange();
    return true;
}

bool CallFwd::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
