// The models the screens reach, each as its own class: g + the model's
// class + Db (the scan list as gScaNwListDb). Set by the main window from
// the application model it is built with; null for a model the program
// did not create, and then listed among the window's unresolved ends.
#pragma once

class AppModel;
class UnresolvedList;

// Every model global: X(class, global).
#define DESK_MODEL_GLOBALS(X) \
    X(AccountCode, gAccountCodeDb) \
    X(Alarm, gAlarmDb) \
    X(Contact, gContactDb) \
    X(Reminder, gReminderDb) \
    X(Phone, gPhoneDb) \
    X(CallFwd, gCallFwdDb) \
    X(CallFwdScheduled, gCallFwdScheduledDb) \
    X(DoNotDisturb, gDoNotDisturbDb) \
    X(Hotline, gHotlineDb) \
    X(Presence, gPresenceDb) \
    X(AutoRedial, gAutoRedialDb) \
    X(TrunkRes, gTrunkResDb) \
    X(StatusBar, gStatusBarDb) \
    X(PageZone, gPageZoneDb) \
    X(CallPickUp, gCallPickUpDb) \
    X(MessageWait, gMessageWaitDb) \
    X(TrunkName, gTrunkNameDb) \
    X(BlfSubscription, gBlfSubscriptionDb) \
    X(TolvaDoor, gTolvaDoorDb) \
    X(DepGrpCallFwd, gDepGrpCallFwdDb) \
    X(SAMode, gSAModeDb) \
    X(LocalConfig, gLocalConfigDb) \
    X(GeneralCnfg, gGeneralCnfgDb) \
    X(DynamicLock, gDynamicLockDb) \
    X(ConferenceDialIn, gConferenceDialInDb) \
    X(CallFwdNotRegister, gCallFwdNotRegisterDb) \
    X(NetworkSettings, gNetworkSettingsDb) \
    X(DebugCnfg, gDebugCnfgDb) \
    X(WiFiSettings, gWiFiSettingsDb) \
    X(SystemInfo, gSystemInfoDb) \
    X(CallAnswerType, gCallAnswerTypeDb) \
    X(DisplayControl, gDisplayControlDb) \
    X(Accessories, gAccessoriesDb) \
    X(RingerControl, gRingerControlDb) \
    X(VolumeControl, gVolumeControlDb) \
    X(OneTouchTransfer, gOneTouchTransferDb) \
    X(MissedCallLog, gMissedCallLogDb) \
    X(DialedCallLog, gDialedCallLogDb) \
    X(ReceivedCallLog, gReceivedCallLogDb) \
    X(ScanNwList, gScaNwListDb)

#define DESK_MODEL_DECLARE(M, global) \
    class M;                          \
    extern M *global;
DESK_MODEL_GLOBALS(DESK_MODEL_DECLARE)
#undef DESK_MODEL_DECLARE

// Finds every model above in model by its class (all null without one);
// each one left null is noted in unresolved.
void LoadModelGlobals(const AppModel *model, UnresolvedList &unresolved);
