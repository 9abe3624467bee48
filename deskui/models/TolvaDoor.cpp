/*
 * Sends a set request without payload. Success and reject answers are treated alike: both emit
 * sigEnableFlagChanged with false for the feature and report the answer as handled.
 */
#include "TolvaDoor.h"

#include "CnfgKit.h"
#include "DeskModels.h"

DESK_MODEL(TolvaDoor);

TolvaDoor::TolvaDoor() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

bool TolvaDoor::submitViewData()
{
    CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
    return submitDbObj(SUB_IE_CNFG_SET, nullptr, 0);
}

bool TolvaDoor::iESuccessRespHandler(const void *)
{
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool TolvaDoor::iERejectRespHandler(const void *)
{
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}
