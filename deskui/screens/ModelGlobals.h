// The models the screens reach, each as its own class: g + the model's
// class + Db (the scan list as gScaNwListDb). Set by the main window from
// the application model it is built with; null for a model the program
// did not create.
#pragma once

class AppModel;
class Accessories;
class AccountCode;
class Alarm;
class AutoRedial;
class BlfSubscription;
class CallAnswerType;
class CallFwd;
class CallFwdNotRegister;
class CallFwdScheduled;
class CallPickUp;
class ConferenceDialIn;
class Contact;
class DebugCnfg;
class DepGrpCallFwd;
class DialedCallLog;
class DisplayControl;
class DoNotDisturb;
class DynamicLock;
class GeneralCnfg;
class Hotline;
class LocalConfig;
class MessageWait;
class MissedCallLog;
class NetworkSettings;
class OneTouchTransfer;
class PageZone;
class Phone;
class Presence;
class ReceivedCallLog;
class Reminder;
class RingerControl;
class SAMode;
class ScanNwList;
class StatusBar;
class SystemInfo;
class TolvaDoor;
class TrunkName;
class TrunkRes;
class VolumeControl;
class WiFiSettings;

extern AccountCode *gAccountCodeDb;
extern Alarm *gAlarmDb;
extern Contact *gContactDb;
extern Reminder *gReminderDb;
extern Phone *gPhoneDb;
extern CallFwd *gCallFwdDb;
extern CallFwdScheduled *gCallFwdScheduledDb;
extern DoNotDisturb *gDoNotDisturbDb;
extern Hotline *gHotlineDb;
extern Presence *gPresenceDb;
extern AutoRedial *gAutoRedialDb;
extern TrunkRes *gTrunkResDb;
extern StatusBar *gStatusBarDb;
extern PageZone *gPageZoneDb;
extern CallPickUp *gCallPickUpDb;
extern MessageWait *gMessageWaitDb;
extern TrunkName *gTrunkNameDb;
extern BlfSubscription *gBlfSubscriptionDb;
extern TolvaDoor *gTolvaDoorDb;
extern DepGrpCallFwd *gDepGrpCallFwdDb;
extern SAMode *gSAModeDb;
extern LocalConfig *gLocalConfigDb;
extern GeneralCnfg *gGeneralCnfgDb;
extern DynamicLock *gDynamicLockDb;
extern ConferenceDialIn *gConferenceDialInDb;
extern CallFwdNotRegister *gCallFwdNotRegisterDb;
extern NetworkSettings *gNetworkSettingsDb;
extern DebugCnfg *gDebugCnfgDb;
extern WiFiSettings *gWiFiSettingsDb;
extern SystemInfo *gSystemInfoDb;
extern CallAnswerType *gCallAnswerTypeDb;
extern DisplayControl *gDisplayControlDb;
extern Accessories *gAccessoriesDb;
extern RingerControl *gRingerControlDb;
extern VolumeControl *gVolumeControlDb;
extern OneTouchTransfer *gOneTouchTransferDb;
extern MissedCallLog *gMissedCallLogDb;
extern DialedCallLog *gDialedCallLogDb;
extern ReceivedCallLog *gReceivedCallLogDb;
extern ScanNwList *gScaNwListDb;

// Finds every model above in model by its class (all null without one).
void LoadModelGlobals(const AppModel *model);
