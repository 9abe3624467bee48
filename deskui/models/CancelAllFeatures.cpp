/*
 * Sends the cancel request through mRequest and turns the answer into signals; an answer with
 * nothing outstanding emits nothing, and a local error takes the reject path.
 */
#include "CancelAllFeatures.h"

#include "DeskModels.h"

#include <QDebug>

DESK_MODEL(CancelAllFeatures);

CancelAllFeatures::CancelAllFeatures() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

bool CancelAllFeatures::submitCancelAllFeatures()
{
    qDebug() << "INFO: CancleAllFeatures slot has been called";
    return mRequest.submit([this] {
        CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(objectName(), "EnableFlag = ", false);
        return submitDbObj(SUB_IE_CNFG_SET, nullptr, 0);
    });
}

bool CancelAllFeatures::iESuccessRespHandler(const void *)
{
    if (!mRequest.answer())
        return true;
    emit sigEnableFlagChanged(kFeatureId, false);
    emit sigSuccessResponseRecv();
    return true;
}

// A reject also emits sigEnableFlagChanged with false but leaves out sigSuccessResponseRecv, which
// keeps the two outcomes apart. Returns true even for an ignored answer.
bool CancelAllFeatures::iERejectRespHandler(const void *)
{
    if (mRequest.answer())
        emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool CancelAllFeatures::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
