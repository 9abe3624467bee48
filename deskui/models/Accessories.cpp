/*
 * Keeps the headset flag in step between its file, memory and the daemon. The constructor
 * registers the object and then loads the record, refusing any value above 1. A submit goes to the
 * file first, to memory second and to the daemon last.
 */
#include "Accessories.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

DESK_MODEL(Accessories);

Accessories::Accessories() : BaseConfig(nullptr)
{
    registerDbObj(true);
    CnfgKit::LoadGuiFile(ACCESSORIES_CNFG_FILE, kVersion, &mCnfg, sizeof(mCnfg), [](const void *rec) {
        const quint8 value = static_cast<const AccessoriesCnfg_t *>(rec)->headsetConnectivity;
        if (value > 1)
            qWarning() << "Invalid headsetConnectivity from file" << value;
        return value <= 1;
    });
    dump();
}

Accessories::~Accessories()
{
    unRegisterDbObj();
}

void Accessories::dump() const
{
    qDebug() << "** AccessoriesCnfg Start **";
    qDebug() << "headsetConnectivity" << mCnfg.headsetConnectivity;
    qDebug() << "** AccessoriesCnfg End **";
}

bool Accessories::submitViewData(bool headsetConnectivity)
{
    // The change is made on a copy, so a failed store leaves mCnfg as it was and nothing is sent.
    AccessoriesCnfg_t candidate = mCnfg;
    candidate.headsetConnectivity = headsetConnectivity ? 1 : 0;
    if (!storeSetting(ACCESSORIES_CNFG_FILE, kVersion, &candidate, sizeof(candidate)))
        return false;
    mCnfg = candidate;
    dump();
    CnfgKit::LogTx(objectName(), "headSetConnectivity = ", mCnfg.headsetConnectivity);
    AccessoriesCnfg_t copy = mCnfg;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}
