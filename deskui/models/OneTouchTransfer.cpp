#include "OneTouchTransfer.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(OneTouchTransfer);

namespace {

// A stored number is not blank and ends within its field.
bool Valid(const void *rec)
{
    const char *number = static_cast<const char *>(rec);
    return number[0] != '\0' && strnlen(number, OneTouchTransfer::kNumberMax + 1) <= OneTouchTransfer::kNumberMax;
}

}  // namespace

// A missing, short, other-version or blank file is replaced by version 1
// and an empty number.
OneTouchTransfer::OneTouchTransfer() : BaseConfig(nullptr)
{
    registerDbObj(true);
    CnfgKit::LoadGuiFile(ONE_TOUCH_TRANSFER_CNFG_FILE, mVersion, mNumber, sizeof(mNumber), Valid);
}

void OneTouchTransfer::setDefaultDb()
{
    mVersion = ONE_TOUCH_TRANSFER_CNFG_VERSION;
    std::memset(mNumber, 0, sizeof(mNumber));
}

QString OneTouchTransfer::getOneTouchTramsferNum() const
{
    return CnfgKit::Text(mNumber);
}

bool OneTouchTransfer::submitViewData(QString number)
{
    if (number.isEmpty()) {
        qWarning() << "Invalid number from qml";
        return false;
    }
    char stored[sizeof(mNumber)];
    if (!CnfgKit::SetText(stored, number))
        return false;
    std::memcpy(mNumber, stored, sizeof(mNumber));
    if (!CnfgKit::WriteGuiFile(ONE_TOUCH_TRANSFER_CNFG_FILE, mVersion, mNumber, sizeof(mNumber)))
        return false;
    qDebug().noquote() << objectName() << "Num Writen in File : number = " << number;
    return true;
}
