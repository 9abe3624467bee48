/*
 * Keeps the display settings, backlight level, backlight off timer and inactivity timer, in mCnfg,
 * stores them in a file and sends them to the daemon. A submit checks the values, shows the level,
 * stores the record and only then updates mCnfg and sends it. So mCnfg holds what was loaded or
 * last stored, and a failed store or a cancel can go back to it.
 */
#include "DisplayControl.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(DisplayControl);

namespace {

const quint8 kMaxLevel = 4;
const quint16 kMaxOffTimer = 999;

}  // namespace

DisplayControl::DisplayControl() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // Values are taken from the file as they stand; only submits check them.
    CnfgKit::LoadGuiFile(DISPLAY_CNFG_FILE, kVersion, &mCnfg, sizeof(mCnfg));
    dump();
}

DisplayControl::~DisplayControl()
{
    unRegisterDbObj();
}

void DisplayControl::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    mCnfg.backLightLev = 3;
    mCnfg.backLightOffTimer = 0;
    mCnfg.inactivityTimer = 3;
}

void DisplayControl::dump() const
{
    qDebug() << "** DisplayCnfg Start **";
    qDebug() << "BacklightLev" << mCnfg.backLightLev;
    qDebug() << "BacklightOffTimer" << mCnfg.backLightOffTimer;
    qDebug() << "inActiveTimer" << mCnfg.inactivityTimer;
    qDebug() << "** DisplayCnfg End **";
}

bool DisplayControl::sendRecord()
{
    // submitDbObj() takes a writable pointer, so it is given a copy and mCnfg stays as stored.
    DisplayCnfg_t copy = mCnfg;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}

// Accepts levels 0 to 4 and off timers 0 to 999; a level of 5 is refused before anything is sent
// or stored.
bool DisplayControl::submitViewData(quint8 backLightLev, quint16 backLightOffTimer, quint16 inActiveTimer)
{
    bool valid = true;
    if (backLightLev > kMaxLevel) {
        qWarning() << "Invalid BacklightLev " << backLightLev;
        valid = false;
    } else if (backLightOffTimer > kMaxOffTimer) {
        qWarning() << "Invalid BacklightOffTimer " << backLightOffTimer;
        valid = false;
    }
    if (!valid) {
        qWarning() << "Data validation Failed on submit of DisplayQml";
        return false;
    }
    // The level is signalled before the store. With 3 in mCnfg and 4 submitted, a failed store
    // sends 4 and then 3 again.
    backLightLevelChanged(backLightLev);
    DisplayCnfg_t candidate = mCnfg;
    candidate.backLightLev = backLightLev;
    candidate.reserved = 0;
    candidate.backLightOffTimer = backLightOffTimer;
    candidate.inactivityTimer = inActiveTimer;
    if (!storeSetting(DISPLAY_CNFG_FILE, kVersion, &candidate, sizeof(candidate))) {
        backLightLevelChanged(mCnfg.backLightLev);
        return false;
    }
    mCnfg = candidate;
    dump();
    CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
    CnfgKit::LogTx(objectName(), "backlightLev=", mCnfg.backLightLev);
    CnfgKit::LogTx(objectName(), "backlightOffTimer=", mCnfg.backLightOffTimer);
    CnfgKit::LogTx(objectName(), "inActiveTimer=", mCnfg.inactivityTimer);
    // A false result here means the send failed; the new values are already in the file and in
    // mCnfg.
    return sendRecord();
}

void DisplayControl::backLightLevelChanged(quint8 value)
{
    CnfgKit::LogTx(objectName(), "Ie(IeSignal_e) = ", int(IE_SIGNAL_TYPE_BACKLIGHT));
    CnfgKit::LogTx(objectName(), "subIe(SubIeSignal_e) = ", int(SUB_IE_SIGNAL_TYPE_BACKLIGHT_LEVEL));
    CnfgKit::LogTx(objectName(), "LCDBackLight = ", value);
    submitSignalData(IE_SIGNAL_TYPE_BACKLIGHT, SUB_IE_SIGNAL_TYPE_BACKLIGHT_LEVEL, &value, 1);
}

// Sends the stored record again. A level tried out through backLightLevelChanged() never reaches
// mCnfg, so it is not part of it.
bool DisplayControl::cancelButtonClicked()
{
    return sendRecord();
}

bool DisplayControl::reloadInactiveTimer()
{
    return submitSignalData(IE_SIGNAL_TYPE_INACTIVE_TIMER, SUB_IE_SIGNAL_TYPE_INACTIVE_TIMER_RELOAD, nullptr, 0);
}

void DisplayControl::inActiveTimerExpire()
{
    emit sigInactiveTimerExpire();
}
