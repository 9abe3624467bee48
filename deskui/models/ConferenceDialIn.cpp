/*
 * Packs a conference number and password into a zeroed request and sends it as an add or a delete,
 * depending on setFlag. Success, reject and local error all end in answered(), which emits the
 * enable flag as false when a request was outstanding, so that signal marks the end of the request
 * and not its outcome.
 */
#include "ConferenceDialIn.h"

#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(ConferenceDialIn);

ConferenceDialIn::ConferenceDialIn() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

bool ConferenceDialIn::submitViewData(bool setFlag, quint8 conferenceNumber, QString conferencePassword)
{
    ConferenceDialInReq_t req;
    std::memset(&req, 0, sizeof(req));
    req.conferenceNumber = conferenceNumber;
    // A password that does not fit is refused before mRequest is touched, so nothing is sent; its
    // length is logged, not its text.
    if (!CnfgKit::SetText(req.conferencePassword, conferencePassword)) {
        qWarning() << "Invalid conference password, length" << conferencePassword.size();
        return false;
    }
    qDebug() << "** ConferenceDialInCnfg Start **";
    qDebug() << "Conference number" << req.conferenceNumber;
    qDebug() << "** ConferenceDialInCnfg End **";
    return mRequest.submit([&] {
        const QString n = objectName();
        qDebug().noquote() << n << (setFlag ? "TX: ADD request" : "TX: DELETE request");
        CnfgKit::LogTx(n, "ConferenceNumber = ", req.conferenceNumber);
        return submitDbObj(setFlag ? SUB_IE_CNFG_ADD : SUB_IE_CNFG_DELETE, &req, sizeof(req));
    });
}

bool ConferenceDialIn::answered()
{
    if (mRequest.answer())
        emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool ConferenceDialIn::iESuccessRespHandler(const void *)
{
    return answered();
}

bool ConferenceDialIn::iERejectRespHandler(const void *)
{
    return answered();
}

bool ConferenceDialIn::iELocalErrorRespHandler(const void *)
{
    return answered();
}
