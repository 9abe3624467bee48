/*
 * Serves the views' reads of four forwarding cases and turns their edits into requests. The
 * getters go through entry(index), which can be null, and then fall back to off, 0 or an empty
 * string. A submit method builds its entry in a local copy and hands it to send together with the
 * case number. generateEnableFlag, which announce also calls, reports the resulting on/off states
 * by signal.
 */
#include "CallFwdNotRegister.h"

#include "DeskModels.h"

#include <cstring>

DESK_MODEL(CallFwdNotRegister);

namespace {

const qint32 kDestDefault = 4;
const int kNameMax = 30;

}  // namespace

CallFwdNotRegister::CallFwdNotRegister()
    : ForwardTableModel(CALL_FWD_NOT_REGISTER_CNFG_FILE, "CallFwdNotRegister", kFeatureId)
{
    registerDbObj(true);
}

void CallFwdNotRegister::setDefaultDb()
{
    CallFwdNotRegisterEntry_t e;
    // Zeroing first leaves the default entry switched off with an empty number; only the
    // destination type then differs from zero.
    std::memset(&e, 0, sizeof(e));
    e.destType = kDestDefault;
    setDefaultEntry(e);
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

QString CallFwdNotRegister::destinationNumberOrName(quint8 index)
{
    if (entry(index) == nullptr)
        return QString();
    // The name lookup goes out as a signal carrying raw char buffers. Emitting it is why this
    // getter, unlike the other getters, is not const.
    return CallFeatureKit::NumberOrName(number(index), CallFeatureKit::LookupType(entry(index)->destType), kNameMax,
                                        [this](NumberType_e t, char *n, char *name) {
                                            emit sigGetNameFromNumber(t, n, name);
                                        });
}

void CallFwdNotRegister::dumpEntry(const CallFwdNotRegisterEntry_t &e) const
{
    qDebug() << "** CallFwdNotRegisterCnfg Start **";
    qDebug() << "enableFlag" << e.enableFlag << "trunkAccCode " << e.trunkAccCode << "destNumber"
             << CnfgKit::Text(e.destNumber);
    qDebug() << "** CallFwdNotRegisterCnfg End **";
}

bool CallFwdNotRegister::submitViewData(quint8 type, quint8 tacId, quint8 destType, QString destNumber)
{
    if (type >= CALL_FWD_NOT_REGISTER_MAX) {
        qWarning() << "Invalid CallFwdNotRegister Type in submit view data" << type;
        return false;
    }
    // Fields not set below go out as they stand in the pending entry.
    CallFwdNotRegisterEntry_t e = mRec.pending.entry;
    e.enableFlag = 1;
    e.trunkAccCode = tacId;
    e.destType = destType;
    if (!CallFeatureKit::SetNumber(e.destNumber, sizeof(e.destNumber), destNumber))
        return false;
    dumpEntry(e);
    return send(type, e);
}

bool CallFwdNotRegister::submitViewData(quint8 type)
{
    if (type >= CALL_FWD_NOT_REGISTER_MAX) {
        qWarning() << "Invalid CallFwdNotRegister type in submitview data" << type;
        return false;
    }
    // type indexes the array here, so the range check has to come first. Only the flag is cleared:
    // destination and code go out as stored.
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

void CallFwdNotRegister::generateEnableFlag()
{
    emit sigEnableFlagChanged(kFeatureId, anyOn());
    emit sigCallFwdNotRegRespReceived(on(0), on(1), on(2), on(3));
}
