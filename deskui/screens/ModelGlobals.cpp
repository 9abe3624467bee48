#include "ModelGlobals.h"

#include "AppModel.h"
#include "Accessories.h"
#include "AccountCode.h"
#include "Alarm.h"
#include "AutoRedial.h"
#include "BlfSubscription.h"
#include "CallAnswerType.h"
#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "CallPickUp.h"
#include "ConferenceDialIn.h"
#include "Contact.h"
#include "DebugCnfg.h"
#include "DepGrpCallFwd.h"
#include "DisplayControl.h"
#include "DoNotDisturb.h"
#include "DynamicLock.h"
#include "GeneralCnfg.h"
#include "Hotline.h"
#include "LocalConfig.h"
#include "MessageWait.h"
#include "NetworkSettings.h"
#include "OneTouchTransfer.h"
#include "PageZone.h"
#include "Phone.h"
#include "Presence.h"
#include "Reminder.h"
#include "RingerControl.h"
#include "SAMode.h"
#include "ScanNwList.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TolvaDoor.h"
#include "TrunkName.h"
#include "TrunkRes.h"
#include "VolumeControl.h"
#include "WiFiSettings.h"
#include "CallLogs.h"

AccountCode *gAccountCodeDb = nullptr;
Alarm *gAlarmDb = nullptr;
Contact *gContactDb = nullptr;
Reminder *gReminderDb = nullptr;
Phone *gPhoneDb = nullptr;
CallFwd *gCallFwdDb = nullptr;
CallFwdScheduled *gCallFwdScheduledDb = nullptr;
DoNotDisturb *gDoNotDisturbDb = nullptr;
Hotline *gHotlineDb = nullptr;
Presence *gPresenceDb = nullptr;
AutoRedial *gAutoRedialDb = nullptr;
TrunkRes *gTrunkResDb = nullptr;
StatusBar *gStatusBarDb = nullptr;
PageZone *gPageZoneDb = nullptr;
CallPickUp *gCallPickUpDb = nullptr;
MessageWait *gMessageWaitDb = nullptr;
TrunkName *gTrunkNameDb = nullptr;
BlfSubscription *gBlfSubscriptionDb = nullptr;
TolvaDoor *gTolvaDoorDb = nullptr;
DepGrpCallFwd *gDepGrpCallFwdDb = nullptr;
SAMode *gSAModeDb = nullptr;
LocalConfig *gLocalConfigDb = nullptr;
GeneralCnfg *gGeneralCnfgDb = nullptr;
DynamicLock *gDynamicLockDb = nullptr;
ConferenceDialIn *gConferenceDialInDb = nullptr;
CallFwdNotRegister *gCallFwdNotRegisterDb = nullptr;
NetworkSettings *gNetworkSettingsDb = nullptr;
DebugCnfg *gDebugCnfgDb = nullptr;
WiFiSettings *gWiFiSettingsDb = nullptr;
SystemInfo *gSystemInfoDb = nullptr;
CallAnswerType *gCallAnswerTypeDb = nullptr;
DisplayControl *gDisplayControlDb = nullptr;
Accessories *gAccessoriesDb = nullptr;
RingerControl *gRingerControlDb = nullptr;
VolumeControl *gVolumeControlDb = nullptr;
OneTouchTransfer *gOneTouchTransferDb = nullptr;
MissedCallLog *gMissedCallLogDb = nullptr;
DialedCallLog *gDialedCallLogDb = nullptr;
ReceivedCallLog *gReceivedCallLogDb = nullptr;
ScanNwList *gScaNwListDb = nullptr;

namespace {

template <class M>
void Load(M *&global, const AppModel *model)
{
    global = model != nullptr ? model->model<M>() : nullptr;
}

}  // namespace

void LoadModelGlobals(const AppModel *model)
{
    Load(gAccountCodeDb, model);
    Load(gAlarmDb, model);
    Load(gContactDb, model);
    Load(gReminderDb, model);
    Load(gPhoneDb, model);
    Load(gCallFwdDb, model);
    Load(gCallFwdScheduledDb, model);
    Load(gDoNotDisturbDb, model);
    Load(gHotlineDb, model);
    Load(gPresenceDb, model);
    Load(gAutoRedialDb, model);
    Load(gTrunkResDb, model);
    Load(gStatusBarDb, model);
    Load(gPageZoneDb, model);
    Load(gCallPickUpDb, model);
    Load(gMessageWaitDb, model);
    Load(gTrunkNameDb, model);
    Load(gBlfSubscriptionDb, model);
    Load(gTolvaDoorDb, model);
    Load(gDepGrpCallFwdDb, model);
    Load(gSAModeDb, model);
    Load(gLocalConfigDb, model);
    Load(gGeneralCnfgDb, model);
    Load(gDynamicLockDb, model);
    Load(gConferenceDialInDb, model);
    Load(gCallFwdNotRegisterDb, model);
    Load(gNetworkSettingsDb, model);
    Load(gDebugCnfgDb, model);
    Load(gWiFiSettingsDb, model);
    Load(gSystemInfoDb, model);
    Load(gCallAnswerTypeDb, model);
    Load(gDisplayControlDb, model);
    Load(gAccessoriesDb, model);
    Load(gRingerControlDb, model);
    Load(gVolumeControlDb, model);
    Load(gOneTouchTransferDb, model);
    Load(gMissedCallLogDb, model);
    Load(gDialedCallLogDb, model);
    Load(gReceivedCallLogDb, model);
    Load(gScaNwListDb, model);
}
