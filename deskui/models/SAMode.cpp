/*
 * Runs the SA password check and the day/night requests, remembering which request is waiting for
 * an answer. send() records the command in mSaModeFeature and the kind of request in
 * mPendingSubIe, and the response handlers use the two to decide what an answer means.
 * endRequest() clears the command, so one answer ends one request and a stray one is logged and
 * ignored. A password moves from mPendingPassword to mSaPassword only after a success.
 */
#include "SAMode.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(SAMode);

SAMode::SAMode() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void SAMode::setDefaultDb()
{
    std::memset(mSaPassword, 0, sizeof(mSaPassword));
    std::memset(mPendingPassword, 0, sizeof(mPendingPassword));
    // Also drops a request still waiting: its answer would then find none and be ignored.
    mSaModeFeature = kNoRequest;
    mPendingSubIe = SUB_IE_CNFG_NONE;
    mDayNightMode = 1;
}

// The request is outstanding only once the link took it.
bool SAMode::send(quint32 feature, SubIeCnfg_e subIe, void *payload, quint16 size)
{
    // Recorded before the submit, so an answer handled during that call would already find its
    // request.
    mSaModeFeature = feature;
    mPendingSubIe = subIe;
    CnfgKit::LogTx(objectName(), "SA Command = ", feature);
    if (submitDbObj(subIe, payload, size))
        return true;
    mSaModeFeature = kNoRequest;
    return false;
}

bool SAMode::submitViewData(QString saPassword)
{
    std::memset(mPendingPassword, 0, sizeof(mPendingPassword));
    const QByteArray pw = saPassword.toLatin1();
    if (pw.size() < SA_PASSWORD_MIN || pw.size() > SA_PASSWORD_MAX) {
        qWarning() << " Invalid SA Password Lenght " << pw.size() << " in submitViewData ";
        return false;
    }
    // The buffer was zeroed above, so a password shorter than the field is padded with zeros.
    std::memcpy(mPendingPassword, pw.constData(), size_t(pw.size()));
    SaPasswordReq_t req;
    std::memset(&req, 0, sizeof(req));
    req.saCommand = SA_CMD_PASSWORD;
    std::memcpy(req.password, mPendingPassword, sizeof(req.password));
    return send(SA_CMD_PASSWORD, SUB_IE_CNFG_SET, &req, sizeof(req));
}

bool SAMode::dayNight(quint8 command, SubIeCnfg_e subIe, const QString &password, quint32 mode)
{
    const QByteArray pw = password.toLatin1();
    // Checked on the converted bytes, since that is the length copied into the block.
    if (pw.size() > SA_PASSWORD_MAX) {
        qWarning() << " Invalid SA Password Lenght " << pw.size();
        return false;
    }
    SaDayNightReq_t req;
    std::memset(&req, 0, sizeof(req));
    req.saCommand = command;
    std::memcpy(req.block, pw.constData(), size_t(pw.size()));
    // The mode sits at a fixed offset, so its place does not depend on the password's length.
    // Copying bytes avoids any need for alignment.
    std::memcpy(req.block + SA_DAY_NIGHT_MODE_OFFSET, &mode, sizeof(mode));
    return send(command, subIe, &req, sizeof(req));
}

bool SAMode::submitViewData(QString saPassword, quint8 saModeFeatureId)
{
    // A query sends SA_DAY_NIGHT_QUERY in the mode field and is told from a change by its sub-IE,
    // which the success handler checks.
    return dayNight(saModeFeatureId, SUB_IE_CNFG_GET_DATA, saPassword, SA_DAY_NIGHT_QUERY);
}

bool SAMode::submitDayNightMode(QString saPassword, quint8 dayNightMode)
{
    return dayNight(SA_CMD_DAY_NIGHT_MODE, SUB_IE_CNFG_SET, saPassword, dayNightMode);
}

void SAMode::resetSAPassword()
{
    std::memset(mSaPassword, 0, sizeof(mSaPassword));
}

QString SAMode::getSAPassword() const
{
    return CnfgKit::Text(mSaPassword);
}

quint32 SAMode::endRequest(const char *handler)
{
    // Saved before clearing, because callers still need to know which command was answered.
    const quint32 feature = mSaModeFeature;
    mSaModeFeature = kNoRequest;
    if (feature == kNoRequest)
        qWarning() << " Invalid saModeFeature in" << handler;
    return feature;
}

bool SAMode::iESuccessRespHandler(const void *data)
{
    const SubIeCnfg_e subIe = mPendingSubIe;
    // Only a day/night query needs data in its answer. This test has to come before endRequest():
    // the local error handler calls it too, and would ignore a request that was already ended.
    if (mSaModeFeature == SA_CMD_DAY_NIGHT_MODE && subIe == SUB_IE_CNFG_GET_DATA &&
        (data == nullptr || inboundDataLen() < sizeof(SaDayNightResp_t))) {
        qWarning() << "SA day/night answer of" << inboundDataLen() << "bytes: taken as a local error";
        return iELocalErrorRespHandler(data);
    }
    const quint32 feature = endRequest("iESuccessRespHandler");
    if (feature == kNoRequest)
        return true;
    emit sigStopProcessing();
    if (feature == SA_CMD_PASSWORD) {
        std::memcpy(mSaPassword, mPendingPassword, sizeof(mSaPassword));
        emit sigOpenSAModeList();
    } else if (feature == SA_CMD_DAY_NIGHT_MODE && subIe == SUB_IE_CNFG_GET_DATA) {
        SaDayNightResp_t resp;
        std::memcpy(&resp, data, sizeof(resp));
        // The fallback for a mode outside 1 to 4: an answer of 7 is logged, leaves 1 here and
        // still opens the menu.
        mDayNightMode = 1;
        if (resp.dayNightMode >= 1 && resp.dayNightMode <= 4)
            mDayNightMode = resp.dayNightMode;
        else
            qWarning() << " Invalid dayNightMode Recieved  " << resp.dayNightMode;
        emit sigOpenSAModeMenufeature(SA_CMD_DAY_NIGHT_MODE);
    } else if (feature == SA_CMD_DAY_NIGHT_MODE && subIe == SUB_IE_CNFG_SET) {
        emit sigCloseSAModeFeature();
    }
    return true;
}

bool SAMode::iERejectRespHandler(const void *)
{
    const quint32 feature = endRequest("iERejectRespHandler");
    if (feature == kNoRequest)
        return true;
    emit sigStopProcessing();
    // A refused password clears the one accepted earlier; a refused day/night request keeps it.
    if (feature == SA_CMD_PASSWORD) {
        resetSAPassword();
        emit sigResetPassowrd();
    }
    return true;
}

bool SAMode::iELocalErrorRespHandler(const void *)
{
    // Without a waiting request neither signal is sent, so a stray error does not disturb the GUI.
    if (endRequest("iELocalErrorRespHandler") == kNoRequest)
        return true;
    emit sigStopProcessing();
    emit sigLocalErrorReceived();
    return true;
}
