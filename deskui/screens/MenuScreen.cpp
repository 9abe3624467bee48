#include "MenuScreen.h"

#include "AppMenu.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureKinds.h"
#include "FunctionKeys.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuView.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QHash>

QWidget *gAlarm = nullptr;
QWidget *gCallFeature = nullptr;
QWidget *gSaMode = nullptr;

namespace {

const int kNone = 200;
const int kNotHandleLocally = 2;

struct WindowSpec {
    const char *className;
    bool hideAtOnce;
    QWidget **global;
};

const WindowSpec kWindows[W_COUNT] = {
    {"CallPickUpScreen", false, nullptr},
    {"AlarmAndReminder", true, &gAlarm},
    {"DoNotDisturbScreen", true, nullptr},
    {"DynamicLockScreen", false, nullptr},
    {"DialInConference", false, nullptr},
    {"CallFeatureOptions", false, nullptr},
    {"AccountCodeScreen", true, nullptr},
    {"PinDialing", true, nullptr},
    {"HotlineScreen", true, nullptr},
    {"FollowMe", true, nullptr},
    {"SelectivePortAccess", false, nullptr},
    {"WalkInClassOfService", true, nullptr},
    {"UserPassword", true, nullptr},
    {"PhoneSetting", false, nullptr},
    {"NetworkSetting", true, nullptr},
    {"WiFiSetting", false, nullptr},
    {"PhoneStatus", true, nullptr},
    {"debug", false, nullptr},
    {"CallLog", false, nullptr},
    {"CallForward", true, nullptr},
    {"CallFeature", true, &gCallFeature},
    {"BlfExtensionIntercom", false, nullptr},
    {"BlfTrunk", false, nullptr},
    {"BlfExternalNumber", false, nullptr},
    {"DepGrpCallFwdScreen", true, nullptr},
    {"SAModeScreen", true, &gSaMode},
    {"Contacts", true, nullptr},
    {"LockScreen", false, nullptr},
};

// Window signals and the host slots they reach.
struct WindowWire {
    HostWindow_e window;
    const char *signal;
    const char *slot;
};

const WindowWire kWires[] = {
    {W_CALL_PICKUP, "sigCallClicked()", "slotCallPickUpCallClicked()"},
    {W_CALL_PICKUP, "sigRedirectToContact()", "slotCallPickUpRedirectToContact()"},
    {W_DND, "sigOkClicked()", "slotDndOkClicked()"},
    {W_DYNAMIC_LOCK, "sigOkClicked()", "slotDynamicLockOkClicked()"},
    {W_DIAL_IN_CONFERENCE, "sigOkClicked()", "slotDialInConferenceOkClicked()"},
    {W_DIAL_IN_CONFERENCE, "sigCallClicked()", "slotDialInConferenceCallClicked()"},
    {W_CALL_FEATURE_OPTIONS, "sigCallClicked()", "slotCallFeatureOptionsCallClicked()"},
    {W_ACCOUNT_CODE, "sigBackClicked()", "slotAccoundCodeBackClicked()"},
    {W_ACCOUNT_CODE, "sigCallClicked()", "slotAccoundCodeCallClicked()"},
    {W_PIN_DIALING, "sigCallClicked()", "slotPinDialingCallClicked()"},
    {W_HOTLINE, "sigSaveClicked()", "slotHotlineSaveClicked()"},
    {W_HOTLINE, "sigRedirectToContact()", "slotHotlineRedirectToContact()"},
    {W_FOLLOW_ME, "sigSaveClicked()", "slotFollowMeSaveClicked()"},
    {W_FOLLOW_ME, "sigRedirectToContact()", "slotFollowMeRedirectToContact()"},
    {W_SELECTIVE_PORT, "sigCallClicked()", "slotCallClicked()"},
    {W_WALK_IN, "sigSaveClicked()", "slotWalkInCosSaveButtonClicked()"},
    {W_WALK_IN, "sigRedirectToContact()", "slotWalkInCosRedirectToContact()"},
    {W_USER_PASSWORD, "sigSaveClicked()", "slotUserPasswordSaveClicked()"},
    {W_PHONE_SETTING, "sigLanguageChanged()", "slotPhoneSettingLanguageChanged()"},
    {W_PHONE_SETTING, "sigRedirectToContact()", "slotPhoneSettingRedirectToContact()"},
    {W_NETWORK_SETTING, "sigSaveClicked()", "slotNwSettingSaveClicked()"},
    {W_DEBUG, "sigSaveClicked()", "slotOnSaveClickedForDebug()"},
    {W_CALL_LOG, "sigCallClicked(int)", "slotCallLogCallClicked(int)"},
    {W_CALL_FORWARD, "sigSaveClicked()", "slotCallFwdSaveClicked()"},
    {W_CALL_FORWARD, "sigRedirectToContact()", "slotCallFwdRedirectTocontact()"},
    {W_CALL_FEATURE, "sigCallClicked()", "slotCallFeatureCallClicked()"},
    {W_CALL_FEATURE, "sigRedirectToContact()", "slotCallFeatureRedirectToContact()"},
    {W_BLF_EXTENSION, "sigSaveClicked()", "slotBlfExtensionSaveClicked()"},
    {W_BLF_EXTENSION, "sigRedirectToContact()", "slotBlfExtensionRedirectToContact()"},
    {W_BLF_TRUNK, "sigSaveClicked()", "slotBlfTrunkSaveClicked()"},
    {W_BLF_EXTERNAL, "sigSaveClicked()", "slotBlfExternalNumSaveButtonClicked()"},
    {W_DEP_CALL_FWD, "sigRedirectToContact()", "slotDepCallFwdRedirectToContact()"},
    {W_DEP_CALL_FWD, "sigSaveClicked()", "slotDepCallFwdSaveClicked()"},
    {W_DEP_CALL_FWD, "sigBackClicked()", "slotDepCallFwdBackClicked()"},
    {W_SA_MODE, "sigSaveClicked()", "slotSaModeSaveClicked()"},
    {W_CONTACTS, "sigBackClicked()", "slotContactBackClicked()"},
    {W_CONTACTS, "sigCallClicked(int)", "slotContactCallClicked(int)"},
    {W_CONTACTS, "sigAddClicked()", "slotContactAddClicked()"},
    {W_CONTACTS, "sigEditClicked()", "slotContactEditClicked()"},
    {W_CONTACTS, "sigDeleteClicked()", "slotContactDeleteClicked()"},
    {W_CONTACTS, "sigOpenConfirmationDialog()", "slotContactOpenDialog()"},
    {W_CONTACTS, "sigBackToParentFeature()", "slotContactBackToParentFeature()"},
    {W_LOCK_SCREEN, "sigOkClicked()", "slotKeyPadLockOkClicked()"},
};

// Where a keyboard's Done goes, by feature id.
struct Route {
    int featureId;
    HostWindow_e window;
    const char *member;
};

const Route kQwertyRoutes[] = {
    {6, W_CONTACTS, "setFieldValueFromQwerty()"},
    {7, W_CALL_LOG, "setFieldValueFromQwerty()"},
    {9, W_CALL_PICKUP, "setFieldValueFromQwerty()"},
    {45, W_CALL_PICKUP, "setFieldValueFromQwerty()"},
    {12, W_CALL_FORWARD, "setFieldValueFromQwerty()"},
    {14, W_FOLLOW_ME, "setFieldValueFromQwerty()"},
    {16, W_HOTLINE, "setFieldValueFromQwerty()"},
    {22, W_DIAL_IN_CONFERENCE, "setFieldValueFromQwerty()"},
    {28, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {30, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {34, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {35, W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {32, W_WALK_IN, "setFieldValueFromQwerty()"},
    {33, W_USER_PASSWORD, "setFieldValueFromQwerty()"},
    {37, W_SELECTIVE_PORT, "setFieldValueFromQwerty()"},
    {39, W_ACCOUNT_CODE, "setFieldValueFromQwerty()"},
    {42, W_LOCK_SCREEN, "setFieldValueFromQwerty()"},
    {48, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {103, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {249, W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {104, W_BLF_TRUNK, "setFieldValueFromQwerty()"},
    {112, W_PIN_DIALING, "setFieldValueFromQwerty()"},
    {131, W_DEP_CALL_FWD, "setFieldValueFromQwerty()"},
    {132, W_SA_MODE, "setFieldValueFromQwerty()"},
    {194, W_PHONE_SETTING, "setFieldValueFromQwerty()"},
    {195, W_NETWORK_SETTING, "setFieldValueFromQwerty()"},
    {196, W_WIFI_SETTING, "setQwertyFieldValue()"},
    {197, W_DEBUG, "setFieldValueFromQwerty()"},
    {250, W_BLF_EXTERNAL, "setFieldValueFromQwerty()"},
};

// The window whose focus follows the call screen, by open feature.
const Route kFocusRoutes[] = {
    {6, W_CONTACTS, nullptr},          {7, W_CALL_LOG, nullptr},         {8, W_CALL_LOG, nullptr},
    {9, W_CALL_PICKUP, nullptr},       {45, W_CALL_PICKUP, nullptr},     {11, W_CALL_FEATURE, nullptr},
    {28, W_CALL_FEATURE, nullptr},     {30, W_CALL_FEATURE, nullptr},    {34, W_CALL_FEATURE, nullptr},
    {35, W_CALL_FEATURE, nullptr},     {12, W_CALL_FORWARD, nullptr},    {14, W_FOLLOW_ME, nullptr},
    {16, W_HOTLINE, nullptr},          {22, W_DIAL_IN_CONFERENCE, nullptr}, {25, W_CALL_FEATURE_OPTIONS, nullptr},
    {71, W_CALL_FEATURE_OPTIONS, nullptr}, {32, W_WALK_IN, nullptr},     {33, W_USER_PASSWORD, nullptr},
    {37, W_SELECTIVE_PORT, nullptr},   {39, W_ACCOUNT_CODE, nullptr},    {40, W_ACCOUNT_CODE, nullptr},
    {41, W_ACCOUNT_CODE, nullptr},     {42, W_LOCK_SCREEN, nullptr},     {48, W_BLF_EXTENSION, nullptr},
    {103, W_BLF_EXTENSION, nullptr},   {249, W_BLF_EXTENSION, nullptr},  {104, W_BLF_TRUNK, nullptr},
    {112, W_PIN_DIALING, nullptr},     {131, W_DEP_CALL_FWD, nullptr},   {132, W_SA_MODE, nullptr},
    {194, W_PHONE_SETTING, nullptr},   {195, W_NETWORK_SETTING, nullptr}, {196, W_WIFI_SETTING, nullptr},
    {197, W_DEBUG, nullptr},           {250, W_BLF_EXTERNAL, nullptr},
};

// Language slots, in the order they are re-applied.
const Route kLanguageRoutes[] = {
    {0, W_CALL_PICKUP, "slotLanguageChanged()"},
    {0, W_ALARM, "slotOnLanguageChanged()"},
    {0, W_DYNAMIC_LOCK, "slotOnLanguageChanged()"},
    {0, W_DND, "slotOnLanguageChanged()"},
    {0, W_DIAL_IN_CONFERENCE, "slotLanguageChanged()"},
    {0, W_ACCOUNT_CODE, "slotOnLanguageChanged()"},
    {0, W_PIN_DIALING, "slotOnLanguageChanged()"},
    {0, W_HOTLINE, "slotOnLanguageChanged()"},
    {0, W_FOLLOW_ME, "slotOnLanguageChanged()"},
    {0, W_SELECTIVE_PORT, "slotOnLanguageChanged()"},
    {0, W_WALK_IN, "slotOnLanguageChanged()"},
    {0, W_USER_PASSWORD, "slotOnLanguageChanged()"},
    {0, W_NETWORK_SETTING, "slotLanguageChanged()"},
    {0, W_WIFI_SETTING, "slotLanguageChanged()"},
    {0, W_DEBUG, "slotOnLanguageChnaged()"},
    {0, W_CALL_LOG, "slotLanguageChanged()"},
    {0, W_CALL_FORWARD, "slotOnLanguageChanged()"},
    {0, W_CONTACTS, "slotLanguageChanged()"},
    {0, W_LOCK_SCREEN, "slotOnLanguageChanged()"},
    {0, W_BLF_EXTENSION, "slotLanguageChanged()"},
    {0, W_BLF_TRUNK, "slotLanguageChanged()"},
    {0, W_BLF_EXTERNAL, "slotLanguageChanged()"},
    {0, W_DEP_CALL_FWD, "slotOnLanguageChanged()"},
    {0, W_SA_MODE, "slotOnLanguageChanged()"},
    {0, W_PHONE_SETTING, "languageChanged()"},
};

// Hiding order of changeVisibility(false).
const HostWindow_e kHideOrder[] = {
    W_ALARM, W_DND, W_DYNAMIC_LOCK, W_DIAL_IN_CONFERENCE, W_CALL_FEATURE_OPTIONS, W_ACCOUNT_CODE, W_PIN_DIALING,
    W_HOTLINE, W_CALL_FEATURE, W_FOLLOW_ME, W_CALL_PICKUP, W_SELECTIVE_PORT, W_WALK_IN, W_USER_PASSWORD,
    W_PHONE_SETTING, W_NETWORK_SETTING, W_WIFI_SETTING, W_PHONE_STATUS, W_DEBUG, W_CONTACTS, W_LOCK_SCREEN,
    W_CALL_LOG, W_CALL_FORWARD, W_BLF_EXTENSION, W_BLF_TRUNK, W_BLF_EXTERNAL, W_DEP_CALL_FWD, W_SA_MODE,
};

// Features whose open drop-down list a programmable key closes.
const int kClosableListFeatures[] = {6,  7,  8,  9,  11, 12, 14,  15,  16,  17,  21,  22,  25,  28,
                                     30, 32, 33, 34, 35, 37, 39,  40,  41,  42,  45,  47,  48,  71,
                                     103, 104, 112, 131, 132, 194, 195, 196, 197, 199, 249, 250};

QHash<QByteArray, MenuScreen::WindowFactory> &WindowFactories()
{
    static QHash<QByteArray, MenuScreen::WindowFactory> factories;
    return factories;
}

const char *Bool(bool value)
{
    return value ? "true" : "false";
}

bool OneOf(int id, std::initializer_list<int> ids)
{
    for (int v : ids)
        if (v == id)
            return true;
    return false;
}

QObject *Model(BaseConfig *model)
{
    return reinterpret_cast<QObject *>(model);
}

// The window that shows a feature id; -1 for none.
int FeatureWindowOf(int id)
{
    switch (id) {
    case 6: return W_CONTACTS;
    case 7: case 8: return W_CALL_LOG;
    case 9: case 45: return W_CALL_PICKUP;
    case 11: case 28: case 30: case 34: case 35: return W_CALL_FEATURE;
    case 12: return W_CALL_FORWARD;
    case 14: return W_FOLLOW_ME;
    case 15: case 42: return W_LOCK_SCREEN;
    case 16: return W_HOTLINE;
    case 17: case 19: return W_ALARM;
    case 21: return W_DND;
    case 22: return W_DIAL_IN_CONFERENCE;
    case 25: case 71: return W_CALL_FEATURE_OPTIONS;
    case 32: return W_WALK_IN;
    case 33: return W_USER_PASSWORD;
    case 37: return W_SELECTIVE_PORT;
    case 39: case 40: case 41: return W_ACCOUNT_CODE;
    case 48: case 103: case 249: return W_BLF_EXTENSION;
    case 104: return W_BLF_TRUNK;
    case 112: return W_PIN_DIALING;
    case 131: return W_DEP_CALL_FWD;
    case 132: return W_SA_MODE;
    case 194: return W_PHONE_SETTING;
    case 195: return W_NETWORK_SETTING;
    case 196: return W_WIFI_SETTING;
    case 197: return W_DEBUG;
    case 199: return W_PHONE_STATUS;
    case 250: return W_BLF_EXTERNAL;
    default: return -1;
    }
}

}  // namespace

const WindowMember kWindowMembers[] = {
    {W_CALL_PICKUP, "changeVisibility(bool)"}, {W_CALL_PICKUP, "changeFocus(bool)"},
    {W_CALL_PICKUP, "setFieldValueFromQwerty()"}, {W_CALL_PICKUP, "slotLanguageChanged()"},
    {W_CALL_PICKUP, "processCallClicked()"},
    {W_ALARM, "changeVisibility(bool)"}, {W_ALARM, "procBackClicked()"}, {W_ALARM, "slotOnLanguageChanged()"},
    {W_ALARM, "setCurrentTab(int)"},
    {W_DND, "changeVisibility(bool)"}, {W_DND, "procBackClicked()"}, {W_DND, "getSubWindow()"},
    {W_DND, "setDndForIndex(int)"}, {W_DND, "setDndMessageIndex(int)"}, {W_DND, "slotOnLanguageChanged()"},
    {W_DND, "submitViewData()"},
    {W_DYNAMIC_LOCK, "changeVisibility(bool)"}, {W_DYNAMIC_LOCK, "changeFocus(bool)"},
    {W_DYNAMIC_LOCK, "procBackClicked()"}, {W_DYNAMIC_LOCK, "setFieldValueFromQwerty()"},
    {W_DYNAMIC_LOCK, "slotOnLanguageChanged()"}, {W_DYNAMIC_LOCK, "setKeypadPassword(QString)"},
    {W_DYNAMIC_LOCK, "setLockLevelIndex(int)"}, {W_DYNAMIC_LOCK, "submitViewData()"},
    {W_DIAL_IN_CONFERENCE, "changeVisibility(bool)"}, {W_DIAL_IN_CONFERENCE, "changeFocus(bool)"},
    {W_DIAL_IN_CONFERENCE, "procBackClicked()"}, {W_DIAL_IN_CONFERENCE, "processCallClicked()"},
    {W_DIAL_IN_CONFERENCE, "setFieldValueFromQwerty()"}, {W_DIAL_IN_CONFERENCE, "slotLanguageChanged()"},
    {W_DIAL_IN_CONFERENCE, "submitViewData()"},
    {W_CALL_FEATURE_OPTIONS, "changeVisibility(bool)"}, {W_CALL_FEATURE_OPTIONS, "changeFocus(bool)"},
    {W_CALL_FEATURE_OPTIONS, "processCallClicked()"},
    {W_ACCOUNT_CODE, "changeVisibility(bool)"}, {W_ACCOUNT_CODE, "changeFocus(bool)"},
    {W_ACCOUNT_CODE, "procBackClicked()"}, {W_ACCOUNT_CODE, "setFieldValueFromQwerty()"},
    {W_ACCOUNT_CODE, "slotOnLanguageChanged()"}, {W_ACCOUNT_CODE, "processCallClicked()"},
    {W_ACCOUNT_CODE, "closeAccountCodeName()"},
    {W_PIN_DIALING, "changeVisibility(bool)"}, {W_PIN_DIALING, "changeFocus(bool)"},
    {W_PIN_DIALING, "setFieldValueFromQwerty()"}, {W_PIN_DIALING, "slotOnLanguageChanged()"},
    {W_PIN_DIALING, "processCallClicked()"},
    {W_HOTLINE, "changeVisibility(bool)"}, {W_HOTLINE, "changeFocus(bool)"}, {W_HOTLINE, "procBackClicked()"},
    {W_HOTLINE, "setFieldValueFromQwerty()"}, {W_HOTLINE, "slotOnLanguageChanged()"},
    {W_HOTLINE, "setSelectedIndex(int)"}, {W_HOTLINE, "submitViewData()"},
    {W_FOLLOW_ME, "changeVisibility(bool)"}, {W_FOLLOW_ME, "changeFocus(bool)"},
    {W_FOLLOW_ME, "setFieldValueFromQwerty()"}, {W_FOLLOW_ME, "slotOnLanguageChanged()"},
    {W_FOLLOW_ME, "submitViewData()"},
    {W_SELECTIVE_PORT, "changeVisibility(bool)"}, {W_SELECTIVE_PORT, "changeFocus(bool)"},
    {W_SELECTIVE_PORT, "procBackClicked()"}, {W_SELECTIVE_PORT, "setFieldValueFromQwerty()"},
    {W_SELECTIVE_PORT, "slotOnLanguageChanged()"}, {W_SELECTIVE_PORT, "setSelectedIndex(int)"},
    {W_SELECTIVE_PORT, "processCallClicked()"},
    {W_WALK_IN, "changeVisibility(bool)"}, {W_WALK_IN, "changeFocus(bool)"}, {W_WALK_IN, "procBackClicked()"},
    {W_WALK_IN, "setFieldValueFromQwerty()"}, {W_WALK_IN, "slotOnLanguageChanged()"},
    {W_WALK_IN, "submitViewData()"},
    {W_USER_PASSWORD, "changeVisibility(bool)"}, {W_USER_PASSWORD, "changeFocus(bool)"},
    {W_USER_PASSWORD, "setFieldValueFromQwerty()"}, {W_USER_PASSWORD, "slotOnLanguageChanged()"},
    {W_USER_PASSWORD, "submitViewData()"},
    {W_PHONE_SETTING, "changeVisibility(bool)"}, {W_PHONE_SETTING, "changeFocus(bool)"},
    {W_PHONE_SETTING, "procBackClicked()"}, {W_PHONE_SETTING, "setFieldValueFromQwerty()"},
    {W_PHONE_SETTING, "languageChanged()"}, {W_PHONE_SETTING, "ringerValue(int)"},
    {W_PHONE_SETTING, "setLanguageValue(int)"}, {W_PHONE_SETTING, "submitLanguage()"},
    {W_PHONE_SETTING, ".subwindow"},
    {W_NETWORK_SETTING, "changeVisibility(bool)"}, {W_NETWORK_SETTING, "changeFocus(bool)"},
    {W_NETWORK_SETTING, "procBackClicked()"}, {W_NETWORK_SETTING, "getSubWindow()"},
    {W_NETWORK_SETTING, "changeConnectType(int)"}, {W_NETWORK_SETTING, "setDnsType(int)"},
    {W_NETWORK_SETTING, "setSpeedAndDuplexType(int)"}, {W_NETWORK_SETTING, "setFieldValueFromQwerty()"},
    {W_NETWORK_SETTING, "slotLanguageChanged()"}, {W_NETWORK_SETTING, "submitViewData()"},
    {W_WIFI_SETTING, "changeVisibility(bool)"}, {W_WIFI_SETTING, "changeFocus(bool)"},
    {W_WIFI_SETTING, "procBackClicked()"}, {W_WIFI_SETTING, "setQwertyFieldValue()"},
    {W_WIFI_SETTING, "setComboListIndex(int)"}, {W_WIFI_SETTING, "slotLanguageChanged()"},
    {W_WIFI_SETTING, "accessScanView()"}, {W_WIFI_SETTING, "closeDialog()"},
    {W_WIFI_SETTING, "sendReqCancel()"}, {W_WIFI_SETTING, "getWifiConnectivityFlag()"},
    {W_WIFI_SETTING, ".wifiDialogType"},
    {W_PHONE_STATUS, "changeVisiblity(bool)"}, {W_PHONE_STATUS, "procBackClicked()"},
    {W_DEBUG, "changeVisibility(bool)"}, {W_DEBUG, "changeFocus(bool)"}, {W_DEBUG, "procBackClicked()"},
    {W_DEBUG, "setFieldValueFromQwerty()"}, {W_DEBUG, "slotOnLanguageChnaged()"},
    {W_DEBUG, "submitViewData()"},
    {W_CALL_LOG, "changeVisibility(bool)"}, {W_CALL_LOG, "changeFocus(bool)"}, {W_CALL_LOG, "procBackClicked()"},
    {W_CALL_LOG, "setFieldValueFromQwerty()"}, {W_CALL_LOG, "slotLanguageChanged()"},
    {W_CALL_LOG, "setCallLogOptionIndex(int)"}, {W_CALL_LOG, "deleteAllEntry()"},
    {W_CALL_LOG, "processCallClicked(int)"}, {W_CALL_LOG, "setIsRedialAccess(bool)"},
    {W_CALL_FORWARD, "changeVisibility(bool)"}, {W_CALL_FORWARD, "changeFocus(bool)"},
    {W_CALL_FORWARD, "procBackClicked()"}, {W_CALL_FORWARD, "setSelectedIndex(int)"},
    {W_CALL_FORWARD, "setFieldValueFromQwerty()"}, {W_CALL_FORWARD, "slotOnLanguageChanged()"},
    {W_CALL_FORWARD, "submitViewData()"},
    {W_CALL_FEATURE, "changeVisibility(bool)"}, {W_CALL_FEATURE, "changeFocus(bool)"},
    {W_CALL_FEATURE, "procBackClicked()"}, {W_CALL_FEATURE, "setFieldValueFromQwerty()"},
    {W_CALL_FEATURE, "processCallClicked()"},
    {W_BLF_EXTENSION, "changeVisibility(bool)"}, {W_BLF_EXTENSION, "changeFocus(bool)"},
    {W_BLF_EXTENSION, "procBackClicked()"}, {W_BLF_EXTENSION, "setFieldValueFromQwerty()"},
    {W_BLF_EXTENSION, "slotLanguageChanged()"}, {W_BLF_EXTENSION, "submitViewData()"},
    {W_BLF_TRUNK, "changeVisibility(bool)"}, {W_BLF_TRUNK, "changeFocus(bool)"}, {W_BLF_TRUNK, "procBackClicked()"},
    {W_BLF_TRUNK, "setFieldValueFromQwerty()"}, {W_BLF_TRUNK, "slotLanguageChanged()"},
    {W_BLF_TRUNK, "setSelectedIndex(int)"}, {W_BLF_TRUNK, "setCallAppeIndex(int)"},
    {W_BLF_TRUNK, "submitViewData()"}, {W_BLF_TRUNK, ".subwindow"},
    {W_BLF_EXTERNAL, "changeVisibility(bool)"}, {W_BLF_EXTERNAL, "changeFocus(bool)"},
    {W_BLF_EXTERNAL, "setFieldValueFromQwerty()"}, {W_BLF_EXTERNAL, "slotLanguageChanged()"},
    {W_BLF_EXTERNAL, "submitViewData()"},
    {W_DEP_CALL_FWD, "changeVisibility(bool)"}, {W_DEP_CALL_FWD, "changeFocus(bool)"},
    {W_DEP_CALL_FWD, "procBackClicked()"}, {W_DEP_CALL_FWD, "getSubwindow()"},
    {W_DEP_CALL_FWD, "setFieldValueFromQwerty()"}, {W_DEP_CALL_FWD, "slotOnLanguageChanged()"},
    {W_DEP_CALL_FWD, "submitViewData()"},
    {W_SA_MODE, "changeVisibility(bool)"}, {W_SA_MODE, "changeFocus(bool)"}, {W_SA_MODE, "procBackClicked()"},
    {W_SA_MODE, "setOptionSelected(int)"}, {W_SA_MODE, "setFieldValueFromQwerty()"},
    {W_SA_MODE, "slotOnLanguageChanged()"}, {W_SA_MODE, "submitViewData()"},
    {W_CONTACTS, "changeVisibility(bool)"}, {W_CONTACTS, "changeFocus(bool)"}, {W_CONTACTS, "procBackClicked()"},
    {W_CONTACTS, "setFieldValueFromQwerty()"}, {W_CONTACTS, "slotLanguageChanged()"},
    {W_CONTACTS, "setOptionButtonSelectIndex(int)"}, {W_CONTACTS, "emitSigDeleteClicked()"},
    {W_CONTACTS, "contactCountChanged()"}, {W_CONTACTS, "callClicked(int)"}, {W_CONTACTS, "addClicked()"},
    {W_CONTACTS, "editClicked()"}, {W_CONTACTS, "deleteClicked()"}, {W_CONTACTS, "setContactListIndex(int)"},
    {W_LOCK_SCREEN, "changeVisibility(bool)"}, {W_LOCK_SCREEN, "changeFocus(bool)"},
    {W_LOCK_SCREEN, "setFieldValueFromQwerty()"}, {W_LOCK_SCREEN, "slotOnLanguageChanged()"},
    {W_LOCK_SCREEN, "setIsKeyPadLockScreen(bool)"}, {W_LOCK_SCREEN, "getIsKeyPadLockScreen()"},
    {W_LOCK_SCREEN, "getKeypadPassword()"}, {W_LOCK_SCREEN, "submitViewData()"},
};
const int kWindowMemberCount = int(sizeof(kWindowMembers) / sizeof(kWindowMembers[0]));

const char *HostWindowClass(int window)
{
    return (window >= 0 && window < W_COUNT) ? kWindows[window].className : "";
}

void MenuScreen::setWindowFactory(const char *className, WindowFactory factory)
{
    WindowFactories().insert(className, std::move(factory));
}

void MenuScreen::clearWindowFactories()
{
    WindowFactories().clear();
}

// --- Construction ---

MenuScreen::MenuScreen(QWidget *parent) : QWidget(parent)
{
    gMenuScreen = this;
    setObjectName(QStringLiteral("MenuScreen"));
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    qDebug() << "MenuScreen Constructor Start";
    openedFeature = blockingFeature = processingFeature = kNone;
    dssSoftKeyIndex = -1;
    focusedFieldIndex = 0;
    voiceMailOptionOpen = false;

    background = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT, 0,
                            true, true, true, false);
    voiceMailOptionModel = new ComboBoxListModel(nullptr);
    fillVoiceMailOptions();

    for (int w = 0; w < W_COUNT; ++w) {
        const WindowSpec &spec = kWindows[w];
        const auto it = WindowFactories().constFind(spec.className);
        QWidget *made = (it != WindowFactories().constEnd() && *it) ? (*it)(this) : nullptr;
        windows[w] = made;
        if (made == nullptr) {
            unresolvedEnds.noteMissing(spec.className);
            continue;
        }
        if (spec.hideAtOnce)
            made->setVisible(false);
        if (spec.global != nullptr)
            *spec.global = made;
        for (const WindowWire &wire : kWires) {
            if (wire.window != w)
                continue;
            const QMetaObject::Connection c =
                unresolvedEnds.wire(spec.className, made, wire.signal, "MenuScreen", this, wire.slot, false);
            if (c)
                connections << c;
        }
    }
    for (int w = 0; w < W_COUNT; ++w)
        if (windows[w] != nullptr)
            windows[w]->setVisible(false);
    for (int i = 0; i < kWindowMemberCount; ++i) {
        const WindowMember &m = kWindowMembers[i];
        QWidget *win = windows[m.window];
        if (win == nullptr)
            continue;
        if (m.member[0] == '.')
            unresolvedEnds.checkProperty(kWindows[m.window].className, win, m.member + 1);
        else
            unresolvedEnds.checkMethod(kWindows[m.window].className, win, m.member);
    }

    connections << connect(this, &MenuScreen::sigClosingQwerty, this, &MenuScreen::slotClosingQwerty);
    connections << connect(this, &MenuScreen::sigYesConfirmed, this, &MenuScreen::slotYesConfirmed);
    connections << connect(this, &MenuScreen::sigNoConfirmed, this, &MenuScreen::slotNoConfirmed);
    if (gAppMenuDb != nullptr) {
        connections << connect(gAppMenuDb, &AppMenu::sigLocalErrorReceived, this,
                               &MenuScreen::slotSigLocalErrorReceived);
        connections << connect(gAppMenuDb, &AppMenu::sigStopProcessing, this, &MenuScreen::slotSigStopProcessing);
        connections << connect(gAppMenuDb, &AppMenu::sigMaintenanceFeatureChanged, this,
                               &MenuScreen::slotSigMaintenanceFeatureChanged);
    }
    KeyboardHost().closingQwerty = [](int featureId) {
        if (MenuScreen *host = qobject_cast<MenuScreen *>(gMenuScreen))
            host->slotClosingQwerty(featureId);
    };
    FunctionKeys().accessDssKeyFeature = [](int keyValue) { accessDssKeyFeature((unsigned char)keyValue); };
    for (const QString &end : unresolvedEnds.entries())
        qWarning().noquote() << "MenuScreen: unresolved" << end;

    setVisible(false);
    qDebug() << "MenuScreen Constructor End";
}

MenuScreen::~MenuScreen()
{
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    KeyboardHost().closingQwerty = nullptr;
    FunctionKeys().accessDssKeyFeature = nullptr;
    delete background;
    for (QWidget *&w : windows) {
        delete w;
        w = nullptr;
    }
    delete voiceMailOptionModel;
    gAlarm = gCallFeature = gSaMode = nullptr;
    if (gMenuScreen == this)
        gMenuScreen = nullptr;
}

// --- Helpers ---

void MenuScreen::trace(const QString &line) const
{
    if (gPrintFuncDebug)
        qDebug().noquote() << line;
}

QVariant MenuScreen::call(int w, const char *signature, const QVariantList &args) const
{
    return CallByName(window(w), signature, args);
}

void MenuScreen::showAndFocus(int w)
{
    QWidget *win = window(w);
    if (win == nullptr)
        return;
    if (!win->isVisible())
        CallByName(win, "changeVisibility(bool)", {true});
    CallByName(win, "changeFocus(bool)", {true});
}

void MenuScreen::showAndSetFocus(int w)
{
    QWidget *win = window(w);
    if (win == nullptr)
        return;
    if (!win->isVisible())
        CallByName(win, w == W_PHONE_STATUS ? "changeVisiblity(bool)" : "changeVisibility(bool)", {true});
    win->setFocus(Qt::OtherFocusReason);
}

bool MenuScreen::ask(int w, bool isForcefully)
{
    if (isForcefully || window(w) == nullptr)
        return true;
    return call(w, "procBackClicked()").toInt() == kNotHandleLocally;
}

bool MenuScreen::hide(int w)
{
    call(w, w == W_PHONE_STATUS ? "changeVisiblity(bool)" : "changeVisibility(bool)", {false});
    return true;
}

bool MenuScreen::visible(int w) const
{
    return window(w) != nullptr && window(w)->isVisible();
}

int MenuScreen::screenState() const
{
    return gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : ScreenStartUp;
}

void MenuScreen::goToScreenState(int state)
{
    if (gMainWindow == nullptr)
        return;
    gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
    gMainWindow->setCurrentScreenState(state);
}

void MenuScreen::callScreenBehind()
{
    CallByName(gCallScreen, "setZvalue(int)", {0});
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(1);
}

void MenuScreen::callScreenFront()
{
    CallByName(gCallScreen, "setZvalue(int)", {1});
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}

bool MenuScreen::keypadLocked() const
{
    return gGeneralCnfgDb != nullptr && Model(gGeneralCnfgDb)->property("keypadLockEnableflag").toBool();
}

bool MenuScreen::cosEnabled(int featureId) const
{
    return gAppMenuDb != nullptr && featureId >= 0 && featureId <= 255 && gAppMenuDb->getCosEnableFlag(quint8(featureId));
}

bool MenuScreen::setEnabled(int featureId) const
{
    return gAppMenuDb != nullptr && featureId >= 0 && featureId <= 255 && gAppMenuDb->getsetEnableFlag(quint8(featureId));
}

bool MenuScreen::ogProcessing() const
{
    return CallByName(gCallScreen, "getIsOGProcessing()").toBool();
}

int MenuScreen::activeCallState() const
{
    bool called = false;
    const int state = CallByName(gCallScreen, "getActiveCallState()", {}, &called).toInt();
    return called ? state : 23;
}

void MenuScreen::toast(const QString &text) const
{
    CallByName(gToastNotification, "addNotification(QString)", {text});
}

// --- Opening ---

void MenuScreen::openWindow(int featureId)
{
    qDebug() << " openWindow for featureId" << featureId << " openedFeature " << openedFeature;
    if (OneOf(featureId, {29, 31, 36, 44})) {
        toast(uiMsgNotAllowed);
        return;
    }
    if ((featureId == 40 || featureId == 41) && processingFeature == 39)
        return;
    if (featureId == processingFeature) {
        if (fidOfRedirectedContact != kNone) {
            fidOfRedirectedContact = kNone;
            typeFilterInContact = 2;
        }
        return;
    }
    if (featureId == 52 || featureId == 54) {
        const bool available =
            featureId == 52
                ? gGeneralCnfgDb != nullptr && Model(gGeneralCnfgDb)->property("acbEnableFlag").toBool()
                : CallByName(Model(gAutoRedialDb), "getAutoRedialFlag()").toBool();
        if (!available)
            return;
        if (screenState() == ScreenCall)
            callScreenBehind();
        goToScreenState(ScreenHome);
        CallByName(gHomeScreen, "openCallBackAndSyncList()");
        return;
    }
    if (featureId == 60) {
        if (!CallByName(Model(gTrunkResDb), "trunkResEnableFlag()").toBool()) {
            toast(uiMsgNotAllowed);
            return;
        }
        // A reserved trunk is shown where 52 and 54 show theirs.
        if (screenState() == ScreenCall)
            callScreenBehind();
        goToScreenState(ScreenHome);
        CallByName(gHomeScreen, "openCallBackAndSyncList()");
        return;
    }
    if (featureId == 38) {
        if (screenState() == ScreenCall)
            callScreenBehind();
        goToScreenState(ScreenHome);
        CallByName(gHomeScreen, "openPresenceList()");
        return;
    }
    if (screenState() == ScreenCall && fidOfRedirectedContact != kNone) {
        fidOfRedirectedContact = kNone;
        closeFeature(true);
    }
    if (featureId == openedFeature) {
        openInState3(featureId);
        return;
    }
    if (openedFeature != kNone) {
        if (screenState() == ScreenCall)
            closeFeature(true);
        else
            closeWindow(true);
    }
    if (OneOf(featureId, {48, 103, 104, 249, 250, 71})) {
        openInState3(featureId);
        return;
    }
    if (gMenuView != nullptr && CallByName(gMenuView, "openGroupView(int)", {featureId}).toBool()) {
        if (gMainWindow != nullptr) {
            gMainWindow->setPreviousScreenState(ScreenHome);
            gMainWindow->setCurrentScreenState(ScreenMenuView);
        }
        return;
    }
    if (keypadLocked() && !OneOf(featureId, {42, 195, 196, 197, 198, 199})) {
        toast(tr("Keypad is locked"));
        return;
    }
    if (featureId == 39 && !keypadLocked()) {
        openInState3(featureId);
        return;
    }
    if (processToogleFeature(featureId))
        return;
    if (!cosEnabled(featureId)) {
        toast(uiMsgNotAllowed);
        return;
    }
    if (featureId == 112) {
        openInState3(featureId);
        return;
    }
    if (FeatureKind(featureId) == 1) {
        processMenuCallFeature(featureId);
        return;
    }
    if (fidOfRedirectedContact == kNone)
        focusedFieldIndex = 0;
    if (featureId == 47) {
        openFeature(47);
        return;
    }
    openInState3(featureId);
}

void MenuScreen::openInState3(int featureId)
{
    // An id without a window never leaves the user on an empty layer.
    const int w = FeatureWindowOf(featureId);
    if (w < 0 || window(w) == nullptr) {
        DebugMsg(QStringLiteral("openWindowFn -FeatureId has no window %1").arg(featureId));
        return;
    }
    goToScreenState(ScreenFeatureWindow);
    openFeature(featureId);
}

bool MenuScreen::processToogleFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::processToogleFeature %1").arg(featureId));
    bool sent = false;
    switch (featureId) {
    case 16:
        if (fidOfRedirectedContact == 16 || !setEnabled(16))
            return false;
        sent = CallByName(Model(gHotlineDb), "submitViewData()").toBool();
        break;
    case 21:
        if (!setEnabled(21))
            return false;
        sent = CallByName(Model(gDoNotDisturbDb), "submitViewData()").toBool();
        break;
    case 43:
        if (!cosEnabled(43) && !setEnabled(43)) {
            toast(uiMsgNotAllowed);
            return true;
        }
        sent = CallByName(Model(gGeneralCnfgDb), "submitViewData(quint8)", {43}).toBool();
        break;
    case 32:
        if (fidOfRedirectedContact == 32 || !setEnabled(32))
            return false;
        sent = CallByName(Model(gGeneralCnfgDb), "submitViewData(quint8)", {32}).toBool();
        break;
    case 189:
        sent = CallByName(Model(gTolvaDoorDb), "submitViewData()").toBool();
        break;
    case 198: {
        QObject *debugModel = Model(gDebugCnfgDb);
        const bool running = debugModel != nullptr && debugModel->property("pcapEnableFlag").toBool();
        const bool wifiOn = CallByName(window(W_WIFI_SETTING), "getWifiConnectivityFlag()").toBool();
        if (!running && wifiOn && connectionStatus != 7) {
            toast(tr("Can't start PCAP"));
            return true;
        }
        if (!CallByName(debugModel, "submitPcapData()").toBool()) {
            toast(uiMsgCantServe);
            return true;
        }
        toast(debugModel->property("pcapEnableFlag").toBool() ? tr("PCAP Started") : tr("PCAP stopped"));
        return true;
    }
    default:
        return false;
    }
    if (sent)
        changeProcessingFeature(featureId);
    else
        toast(uiMsgCantServe);
    return true;
}

void MenuScreen::processMenuCallFeature(int featureId)
{
    if (!OneOf(featureId, {11, 28, 30, 34, 35, 37})) {
        WarningMsg(QStringLiteral("processMenuCallFeatureFn FeatureId is not a call:%1").arg(featureId));
        return;
    }
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    focusedFieldIndex = 0;
    openInState3(featureId);
}

void MenuScreen::openFeature(int featureId)
{
    qDebug() << " In openFeature featureId is " << featureId << " Prevoios Open Feature " << openedFeature;
    openedFeature = featureId;
    if (gCallScreen != nullptr && gCallScreen->isVisible()) {
        if (gMainWindow != nullptr)
            gMainWindow->setViewZChanged(1);
        CallByName(gCallScreen, "setZvalue(int)", {0});
    }
    switch (featureId) {
    case 15:
        call(W_LOCK_SCREEN, "setIsKeyPadLockScreen(bool)", {false});
        if (visible(W_DYNAMIC_LOCK))
            call(W_DYNAMIC_LOCK, "changeFocus(bool)", {true});
        else
            showAndFocus(W_LOCK_SCREEN);
        return;
    case 17:
        showAndSetFocus(W_ALARM);
        return;
    case 21:
        showAndSetFocus(W_DND);
        return;
    case 199:
        showAndSetFocus(W_PHONE_STATUS);
        return;
    case 42:
        call(W_LOCK_SCREEN, "setIsKeyPadLockScreen(bool)", {true});
        showAndFocus(W_LOCK_SCREEN);
        return;
    case 47:
        if (gGeneralCnfgDb != nullptr && CallByName(Model(gGeneralCnfgDb), "msgWaitCount()").toInt() != 0
            && screenState() == ScreenCall) {
            callScreenBehind();
            goToScreenState(ScreenHome);
        }
        openVoiceMailFeature();
        return;
    default:
        break;
    }
    const int w = FeatureWindowOf(featureId);
    if (w < 0) {
        DebugMsg(QStringLiteral("openFeatureFn -FeatureId not handle %1").arg(featureId));
        return;
    }
    showAndFocus(w);
}

// --- Closing ---

bool MenuScreen::closeFeature(bool isForcefully)
{
    qDebug() << "  MenuScreen::closeFeature isForcefully" << Bool(isForcefully) << " openedFeature "
             << openedFeature;
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list != nullptr && list->isVisible()) {
        if (list->m_isPreviewPlaying) {
            list->m_isPreviewPlaying = false;
            return false;
        }
        list->visibleChanged(false);
    }
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(3);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(3);

    const int id = openedFeature;
    switch (id) {
    case 6:
    case 7:
    case 8: {
        const int w = id == 6 ? W_CONTACTS : W_CALL_LOG;
        if (!ask(w, isForcefully))
            return false;
        if (gConfirmationDialog != nullptr)
            gConfirmationDialog->setVisible(false);
        return hide(w);
    }
    case 9:
    case 45:
        return hide(W_CALL_PICKUP);
    case 11:
    case 28:
    case 30:
    case 35:
        return hide(W_CALL_FEATURE);
    case 15:
        if (isForcefully) {
            hide(W_LOCK_SCREEN);
            return hide(W_DYNAMIC_LOCK);
        }
        if (visible(W_DYNAMIC_LOCK))
            return ask(W_DYNAMIC_LOCK, false) && hide(W_DYNAMIC_LOCK);
        return hide(W_LOCK_SCREEN);
    case 14:
        return hide(W_FOLLOW_ME);
    case 33:
        return hide(W_USER_PASSWORD);
    case 42:
        return hide(W_LOCK_SCREEN);
    case 25:
    case 71:
        hide(W_CALL_FEATURE);
        return hide(W_CALL_FEATURE_OPTIONS);
    case 38:
        openedFeature = kNone;
        return false;
    case 39:
    case 40:
    case 41:
        call(W_ACCOUNT_CODE, "procBackClicked()");
        hide(W_ACCOUNT_CODE);
        if (!isForcefully && activeCallState() == 21 && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(191);
        return true;
    case 47:
        if (list != nullptr)
            list->visibleChanged(false);
        openedFeature = kNone;
        voiceMailOptionOpen = false;
        return true;
    case 48:
    case 103:
    case 249:
        if (window(W_BLF_EXTENSION) != nullptr
            && call(W_BLF_EXTENSION, "procBackClicked()").toInt() != kNotHandleLocally)
            return false;
        return hide(W_BLF_EXTENSION);
    case 112:
        hide(W_PIN_DIALING);
        if (!isForcefully && activeCallState() == 22 && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(191);
        return true;
    case 250:
        dssSoftKeyIndex = -1;
        return hide(W_BLF_EXTERNAL);
    default:
        break;
    }
    const int w = FeatureWindowOf(id);
    if (w < 0) {
        DebugMsg(QStringLiteral("clsoeFeatureFn -FeatureId not handle %1").arg(id));
        return false;
    }
    return ask(w, isForcefully) && hide(w);
}

void MenuScreen::closeWindow(bool isForcefully)
{
    qDebug() << "  closeWindow isForcefully" << Bool(isForcefully) << " openedFeature " << openedFeature;
    if (isForcefully)
        changeProcessingFeature(kNone);
    if (!closeFeature(isForcefully))
        return;
    if (gMainWindow != nullptr) {
        MainWindow *mw = gMainWindow;
        if (openedFeature == 39) {
            if (mw->getCurrentScreenState() == ScreenFeatureWindow) {
                if (mw->getPreviousScreenState() == ScreenCall) {
                    mw->setPreviousScreenState(ScreenHome);
                    mw->setCurrentScreenState(ScreenCall);
                    if (gCallScreen != nullptr)
                        gCallScreen->setFocus(Qt::OtherFocusReason);
                    callScreenFront();
                } else {
                    mw->setCurrentScreenState(mw->getPreviousScreenState());
                }
            }
        } else if (openedFeature == 112) {
            if (mw->getCurrentScreenState() == ScreenCall) {
                mw->setPreviousScreenState(ScreenHome);
                if (gCallScreen != nullptr)
                    gCallScreen->setFocus(Qt::OtherFocusReason);
                callScreenFront();
            } else if (mw->getPreviousScreenState() == ScreenCall || activeCallState() == 22) {
                mw->setCurrentScreenState(ScreenHome);
            } else {
                mw->setCurrentScreenState(mw->getPreviousScreenState());
            }
        } else {
            mw->setCurrentScreenState(mw->getPreviousScreenState());
            if (mw->getCurrentScreenState() == ScreenCall) {
                mw->setPreviousScreenState(ScreenHome);
                callScreenFront();
            }
        }
    }
    CallByName(gMenuView, "currentViewChanged()");
    openedFeature = kNone;
    ChangeBlockingFeature(kNone);
}

void MenuScreen::changeVisibility(bool show)
{
    trace(QStringLiteral("MenuScreen::changeVisibility %1 %2").arg(Bool(show), Bool(isVisible())));
    if (show == isVisible())
        return;
    if (!show)
        for (HostWindow_e w : kHideOrder)
            hide(w);
    setVisible(show);
    emit sigVisibililtyChanged(show);
}

// --- Processing and blocking ---

void MenuScreen::changeProcessingFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::changeProcessingFeature << feature :%1 processingFeature :%2")
              .arg(featureId)
              .arg(processingFeature));
    processingFeature = featureId;
    if (featureId == kNone)
        CallByName(gHomeScreen, "processBackLight()");
    emit sigProcessingFeatureChanged(featureId);
}

void MenuScreen::ChangeBlockingFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::ChangeBlockingFeature : feature %1").arg(featureId));
    if (featureId == blockingFeature)
        return;
    blockingFeature = featureId;
    emit sigBlockingFeatureChanged();
}

void MenuScreen::slotSigStopProcessing(quint8 featureId)
{
    trace(QStringLiteral("  MenuScreen::slotSigStopProcessing"));
    if (featureId == processingFeature) {
        changeProcessingFeature(kNone);
        ChangeBlockingFeature(kNone);
    }
    if (featureId == 6 && visible(W_CONTACTS))
        call(W_CONTACTS, "contactCountChanged()");
}

void MenuScreen::slotSigLocalErrorReceived()
{
    trace(QStringLiteral(" MenuScreen::slotSigLocalErrorReceived"));
    toast(tr("Sorry! Can't serve your request right now"));
    changeProcessingFeature(kNone);
    ChangeBlockingFeature(kNone);
}

// --- Voicemail key ---

void MenuScreen::fillVoiceMailOptions()
{
    voiceMailOptionModel->clearModel();
    voiceMailOptionModel->addModelData(tr("Voicemail"), QString());
    voiceMailOptionModel->addModelData(tr("Retrieve Message Wait"), QString());
    voiceMailOptionModel->refresh();
}

void MenuScreen::openVoiceMailFeature()
{
    trace(QStringLiteral(" MenuScreen::openVoiceMailFeature"));
    const int waiting = CallByName(Model(gGeneralCnfgDb), "msgWaitCount()").toInt();
    if (waiting != 0) {
        if (voiceMailOptionOpen)
            return;
        CallByName(gHomeScreen, "setIsOptionListBlf(bool)", {false});
        ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
        if (list == nullptr)
            return;
        list->m_titleLabel->changeText(tr("Select option"));
        list->SetModel(voiceMailOptionModel);
        list->setSelectedOptionIndex(-1);
        fillVoiceMailOptions();
        list->m_isDoubleClickMode = false;
        voiceMailOptionOpen = true;
        list->visibleChanged(true);
        return;
    }
    if (cosEnabled(47))
        sendCallFeature(47);
    else
        toast(uiMsgNotAllowed);
    openedFeature = kNone;
}

void MenuScreen::selectOptionVoiceMail(int index)
{
    trace(QStringLiteral(" MenuScreen::selectOptionVoiceMail : selectedOptionIndex%1").arg(index));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
    } else if (index == 1) {
        if (CallByName(Model(gGeneralCnfgDb), "msgWaitCount()").toInt() != 0)
            sendCallFeature(46);
        else
            toast(tr("No new messages"));
    } else if (cosEnabled(47)) {
        sendCallFeature(47);
    } else {
        toast(uiMsgNotAllowed);
    }
    openedFeature = kNone;
}

void MenuScreen::sendCallFeature(int featureId)
{
    trace(QStringLiteral(" MenuScreen::sendCallFeature : fetureId %1").arg(featureId));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    if (gCallHandlerDb != nullptr && gCallHandlerDb->sendCallFeature(quint8(featureId)))
        CallByName(gCallScreen, "makeCallFeature(int)", {featureId});
    else
        toast(uiMsgCantServe);
}

// --- Routing of pop-up results ---

void MenuScreen::slotClosingQwerty(int featureId)
{
    trace(QStringLiteral(" MenuScreen::slotClosingQwerty :featureId -- %1").arg(featureId));
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(3);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(3);
    if (gAlphaNumQwertyComp != nullptr)
        gAlphaNumQwertyComp->setPwdMode(false);
    if (featureId == 25) {
        call(W_CALL_FEATURE, "setFieldValueFromQwerty()");
        return;
    }
    openFeature(featureId);
    if (featureId == 15) {
        call(visible(W_LOCK_SCREEN) ? W_LOCK_SCREEN : W_DYNAMIC_LOCK, "setFieldValueFromQwerty()");
        return;
    }
    for (const Route &r : kQwertyRoutes) {
        if (r.featureId == featureId) {
            call(r.window, r.member);
            return;
        }
    }
}

void MenuScreen::setSlectedOptionIndex(int index)
{
    trace(QStringLiteral("MenuScreen::setSlectedOptionIndex %1").arg(index));
    switch (openedFeature) {
    case 6: call(W_CONTACTS, "setOptionButtonSelectIndex(int)", {index}); break;
    case 7:
        call(W_CALL_LOG, "setCallLogOptionIndex(int)", {-1});
        call(W_CALL_LOG, "setCallLogOptionIndex(int)", {index});
        break;
    case 12: call(W_CALL_FORWARD, "setSelectedIndex(int)", {index}); break;
    case 15: call(W_DYNAMIC_LOCK, "setLockLevelIndex(int)", {index}); break;
    case 16: call(W_HOTLINE, "setSelectedIndex(int)", {index}); break;
    case 21: {
        const int sub = call(W_DND, "getSubWindow()").toInt();
        if (sub == 0)
            call(W_DND, "setDndForIndex(int)", {index});
        else if (sub == 1)
            call(W_DND, "setDndMessageIndex(int)", {index});
        break;
    }
    case 37: call(W_SELECTIVE_PORT, "setSelectedIndex(int)", {index}); break;
    case 47: selectOptionVoiceMail(index); break;
    case 104: {
        const int list = window(W_BLF_TRUNK) != nullptr ? window(W_BLF_TRUNK)->property("subwindow").toInt() : -1;
        if (list == 1)
            call(W_BLF_TRUNK, "setSelectedIndex(int)", {index});
        else if (list == 2)
            call(W_BLF_TRUNK, "setCallAppeIndex(int)", {index});
        break;
    }
    case 132: call(W_SA_MODE, "setOptionSelected(int)", {index}); break;
    case 194: {
        const int sub =
            window(W_PHONE_SETTING) != nullptr ? window(W_PHONE_SETTING)->property("subwindow").toInt() : -1;
        if (sub == 0) {
            call(W_PHONE_SETTING, "ringerValue(int)", {index});
        } else if (sub == 5) {
            call(W_PHONE_SETTING, "setLanguageValue(int)", {index});
            return;
        }
        break;
    }
    case 195: {
        const int sub = call(W_NETWORK_SETTING, "getSubWindow()").toInt();
        if (sub == 0)
            call(W_NETWORK_SETTING, "changeConnectType(int)", {index});
        else if (sub == 3)
            call(W_NETWORK_SETTING, "setDnsType(int)", {index});
        else if (sub == 7)
            call(W_NETWORK_SETTING, "setSpeedAndDuplexType(int)", {index});
        break;
    }
    case 196: call(W_WIFI_SETTING, "setComboListIndex(int)", {index}); break;
    default: break;
    }
    closeFeature(false);
}

void MenuScreen::slotYesConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << openedFeature%1").arg(openedFeature));
    switch (openedFeature) {
    case 6: call(W_CONTACTS, "emitSigDeleteClicked()"); break;
    case 7:
    case 8: call(W_CALL_LOG, "deleteAllEntry()"); break;
    case 196:
        if (window(W_WIFI_SETTING) != nullptr && window(W_WIFI_SETTING)->property("wifiDialogType").toInt() == 2)
            call(W_WIFI_SETTING, "accessScanView()");
        call(W_WIFI_SETTING, "closeDialog()");
        break;
    default: break;
    }
}

void MenuScreen::slotNoConfirmed()
{
    trace(QStringLiteral(" MenuScreen::slotYesConfirmed << slotNoConfirmed%1").arg(openedFeature));
    if (openedFeature != 196)
        return;
    if (window(W_WIFI_SETTING) != nullptr && window(W_WIFI_SETTING)->property("wifiDialogType").toInt() == 0)
        call(W_WIFI_SETTING, "sendReqCancel()");
    call(W_WIFI_SETTING, "closeDialog()");
}

void MenuScreen::slotContactOpenDialog()
{
    trace(QStringLiteral(" MenuScreen::slotContactOpenDialog"));
    if (gConfirmationDialog == nullptr)
        return;
    gConfirmationDialog->setProperty("showYes", true);
    gConfirmationDialog->setProperty("showNo", true);
    gConfirmationDialog->setVisible(true);
    CallByName(gConfirmationDialog, "changeMessage(QString)", {tr("Are you sure you want to delete the contact?")});
}

void MenuScreen::slotCallScreenVisibilityChanged(bool visibleNow)
{
    trace(QStringLiteral(" MenuScreen::slotCallScreenVisibilityChanged %1 openedFeature :%2")
              .arg(Bool(visibleNow))
              .arg(openedFeature));
    if (gPureNumQwertyComp != nullptr && gPureNumQwertyComp->isVisible())
        gPureNumQwertyComp->changeFocus(!visibleNow);
    if (gAlphaNumQwertyComp != nullptr && gAlphaNumQwertyComp->isVisible())
        gAlphaNumQwertyComp->changeFocus(!visibleNow);
    if (openedFeature == 15) {
        call(visible(W_DYNAMIC_LOCK) ? W_DYNAMIC_LOCK : W_LOCK_SCREEN, "changeFocus(bool)", {!visibleNow});
        return;
    }
    for (const Route &r : kFocusRoutes) {
        if (r.featureId == openedFeature) {
            call(r.window, "changeFocus(bool)", {!visibleNow});
            return;
        }
    }
    DebugMsg(QStringLiteral("No need to change Focus of features"));
}

void MenuScreen::slotLanguageChanged()
{
    trace(QStringLiteral(" MenuScreen::slotLanguageChanged"));
    fillVoiceMailOptions();
    for (const Route &r : kLanguageRoutes)
        call(r.window, r.member);
}

void MenuScreen::slotSigMaintenanceFeatureChanged(quint8 feature, bool, bool, quint8)
{
    trace(QStringLiteral(" MenuScreen::slotSigMaintenanceFeatureChanged"));
    if (feature != 198 || gMainWindow == nullptr || !gMainWindow->getPowerOnCompleted())
        return;
    const bool running = gDebugCnfgDb != nullptr && Model(gDebugCnfgDb)->property("pcapEnableFlag").toBool();
    toast(running ? tr("PCAP Started") : tr("PCAP stopped"));
}

void MenuScreen::slotCallClicked()
{
    trace(QStringLiteral(" MenuScreen::slotCallClicked"));
    if (keypadLocked()) {
        toast(uiMsgKeypadLocked);
    } else if (ogProcessing()) {
        toast(uiMsgRequestPending);
    } else if (call(W_SELECTIVE_PORT, "processCallClicked()").toBool()) {
        closeFeature(true);
    } else {
        toast(uiMsgCantServe);
    }
}

// --- Programmable keys ---

void MenuScreen::accessDssKeyFeature(unsigned char keyIndex)
{
    MenuScreen *host = qobject_cast<MenuScreen *>(gMenuScreen);
    if (gPrintFuncDebug)
        qDebug() << " MenuScreen::accessDssKeyFeature : keyIndex " << keyIndex << "openedFeature :"
                 << (host != nullptr ? host->openedFeature : kNone);
    if (host != nullptr)
        host->processDssKeyFeature(keyIndex);
}

void MenuScreen::processDssKeyFeature(unsigned char keyIndex)
{
    bool mapped = false;
    int featureId = CallByName(Model(gPhoneDb), "keyValueToFeatureId(quint8)", {keyIndex}, &mapped).toInt();
    if (!mapped)
        featureId = kNone;
    trace(QStringLiteral(" MenuScreen::processDssKeyFeature : keyIndex%1 processDssKeyFeature featureId %2")
              .arg(keyIndex)
              .arg(featureId));
    if (featureId == kNone)
        return;
    if (featureId == 3 || featureId == 4) {
        if (activeCallState() == 8)
            CallByName(gCallScreen, "defaultActiveCallState()");
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->procFixedKey(featureId == 3 ? 2 : 1, keyIndex, 0))
            toast(uiMsgCantServe);
        return;
    }
    const int state = screenState();
    if ((state != ScreenHome && state != ScreenCall) || CallByName(gHomeScreen, "getIsPresenceListOpened()").toBool()
        || CallByName(gHomeScreen, "getIsSyncOptionListOpend()").toBool() || voiceMailOptionOpen)
        return;
    switch (featureId) {
    case 1:
        toast(uiMsgNotAllowed);
        break;
    case 2:
        if (gCallHandlerDb != nullptr && gCallHandlerDb->procFixedKey(8, keyIndex, 0))
            CallByName(gCallScreen, "makeCallFeature(int)", {2});
        else
            toast(uiMsgCantServe);
        break;
    case 5:
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->procFixedKey(3, keyIndex, 0))
            toast(uiMsgCantServe);
        break;
    case 8:
        call(W_CALL_LOG, "setIsRedialAccess(bool)", {true});
        openWindow(7);
        call(W_CALL_LOG, "setIsRedialAccess(bool)", {false});
        break;
    case 9:
    case 10:
    case 11:
        openWindow(9);
        featureId = 9;
        break;
    case 13:
    case 96:
        openWindow(12);
        featureId = 12;
        break;
    case 17:
    case 19:
        call(W_ALARM, "setCurrentTab(int)", {featureId == 17 ? 0 : 1});
        openWindow(17);
        break;
    case 39:
    case 40:
    case 41:
        if (gCallHandlerDb != nullptr && gCallHandlerDb->isFacilityPresent(39)) {
            openWindow(39);
            featureId = 39;
        } else {
            toast(uiMsgNotAllowed);
        }
        break;
    case 46:
    case 47:
        openWindow(47);
        featureId = 47;
        break;
    case 61:
    case 83:
        if (gCallHandlerDb != nullptr && gCallHandlerDb->isFacilityPresent(quint8(featureId))) {
            if (state == ScreenHome) {
                CallByName(gCallScreen, "setZvalue(int)", {1});
                if (gMainWindow != nullptr)
                    gMainWindow->setViewZChanged(0);
            }
            goToScreenState(ScreenCall);
            CallByName(gCallScreen, "updateCallListModel(int)", {featureId});
        } else if (gCallHandlerDb != nullptr) {
            gCallHandlerDb->sendFacility(quint8(featureId));
        }
        break;
    case 71:
        if (gCallHandlerDb != nullptr && (gCallHandlerDb->isFacilityPresent(72) || gCallHandlerDb->isFacilityPresent(73)))
            openWindow(71);
        else
            toast(uiMsgNotAllowed);
        break;
    case 108:
        if (CallByName(gCallScreen, "sendOneTouchRequest()").toBool() && gCallHandlerDb != nullptr)
            gCallHandlerDb->sendoneTouchTransferRequest(
                CallByName(Model(gOneTouchTransferDb), "getOneTouchTramsferNum()").toString());
        else
            toast(uiMsgNotAllowed);
        break;
    case 132:
        if (cosEnabled(132))
            openWindow(132);
        else
            toast(tr("SA Mode not allowed"));
        break;
    case 134:
        if (keypadLocked()) {
            toast(tr("Keypad is locked"));
            return;
        }
        if (!CallByName(Model(gLocalConfigDb), "submitRingMuteFlag()").toBool())
            toast(uiMsgCantServe);
        break;
    default:
        // Ids past the kind table are programmable-key presses.
        if (FeatureKind(featureId) == 0)
            processDssCallFeature(keyIndex);
        else
            openWindow(featureId);
        break;
    }
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list == nullptr || !list->isVisible() || featureId == 47)
        return;
    for (int id : kClosableListFeatures) {
        if (id == openedFeature) {
            if (gMainWindow != nullptr)
                gMainWindow->slotClosePopUpList();
            return;
        }
    }
    DebugMsg(QStringLiteral("ComboBox Not Handle%1").arg(openedFeature));
}

void MenuScreen::processDssCallFeature(unsigned char keyIndex)
{
    trace(QStringLiteral(" MenuScreen::processDssCallFeature :  keyIndex :%1").arg(keyIndex));
    if (ogProcessing()) {
        toast(uiMsgRequestPending);
        return;
    }
    if (gCallHandlerDb != nullptr && gCallHandlerDb->procDssKey(keyIndex))
        CallByName(gCallScreen, "makeCallFeature(int)", {kNone});
    else
        toast(uiMsgCantServe);
}

void MenuScreen::openBlfFeature(int selectedOptionIndex)
{
    trace(QStringLiteral(" MenuScreen::openBlfFeature :  selectedOptionIndex %1").arg(selectedOptionIndex));
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->visibleChanged(false);
    static const int withIntercom[] = {103, 48, 104, 249, 250};
    static const int withoutIntercom[] = {103, 104, 249, 250, 250};
    if (selectedOptionIndex < 0 || selectedOptionIndex > 4)
        return;
    openWindow(cosEnabled(48) ? withIntercom[selectedOptionIndex] : withoutIntercom[selectedOptionIndex]);
}

// --- Action slots ---

bool MenuScreen::cosGate(int featureId)
{
    if (cosEnabled(featureId))
        return true;
    toast(uiMsgNotAllowed);
    closeWindow(true);
    return false;
}

bool MenuScreen::lockGate()
{
    if (!keypadLocked())
        return true;
    toast(uiMsgKeypadLocked);
    return false;
}

bool MenuScreen::pendingGate()
{
    if (processingFeature == kNone)
        return true;
    toast(uiMsgRequestPending);
    return false;
}

bool MenuScreen::callGate()
{
    if (!ogProcessing())
        return true;
    toast(uiMsgRequestPending);
    return false;
}

bool MenuScreen::windowResult(int w, const char *signature)
{
    return call(w, signature).toBool();
}

bool MenuScreen::submitted(int w, const char *signature, const QVariantList &args)
{
    if (call(w, signature, args).toBool())
        return true;
    toast(uiMsgCantServe);
    return false;
}

void MenuScreen::slotCallPickUpCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallPickUpCallClicked"));
    call(W_CALL_PICKUP, "processCallClicked()");
    closeFeature(true);
}

void MenuScreen::slotCallFeatureCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureCallClicked"));
    if (cosGate(openedFeature) && lockGate() && callGate() && submitted(W_CALL_FEATURE, "processCallClicked()"))
        closeFeature(true);
}

void MenuScreen::slotContactCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotContactCallClicked(int) : keyEvent%1").arg(keyEvent));
    if (cosGate(6) && lockGate() && callGate() && submitted(W_CONTACTS, "callClicked(int)", {keyEvent}))
        closeFeature(true);
}

void MenuScreen::slotDialInConferenceCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotDialInConferenceCallClicked"));
    if (cosGate(22) && lockGate() && callGate() && submitted(W_DIAL_IN_CONFERENCE, "processCallClicked()"))
        closeFeature(true);
}

void MenuScreen::slotCallLogCallClicked(int keyEvent)
{
    trace(QStringLiteral("MenuScreen::slotCallLogCallClicked(int) : keyEvent%1").arg(keyEvent));
    if (cosGate(7) && lockGate() && callGate() && submitted(W_CALL_LOG, "processCallClicked(int)", {keyEvent}))
        closeFeature(true);
}

void MenuScreen::slotCallFeatureOptionsCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFeatureOptionsCallClicked"));
    if (openedFeature == 25 && !cosGate(25))
        return;
    if (lockGate() && callGate())
        call(W_CALL_FEATURE_OPTIONS, "processCallClicked()");
}

void MenuScreen::slotPinDialingCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotPinDialingCallClicked"));
    call(W_PIN_DIALING, "processCallClicked()");
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeCallClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeCallClicked"));
    call(W_ACCOUNT_CODE, "processCallClicked()");
    closeWindow(true);
}

// Save with gates C, K, P: processing feature and closeWindow(false).
#define SAVE_SLOT(slotName, feature, w)                                                                         \
    void MenuScreen::slotName()                                                                                 \
    {                                                                                                           \
        trace(QStringLiteral("MenuScreen::" #slotName));                                                        \
        if (!cosGate(feature) || !lockGate() || !pendingGate() || !submitted(w, "submitViewData()"))            \
            return;                                                                                             \
        changeProcessingFeature(feature);                                                                       \
        closeWindow(false);                                                                                     \
    }

SAVE_SLOT(slotHotlineSaveClicked, 16, W_HOTLINE)
SAVE_SLOT(slotFollowMeSaveClicked, 14, W_FOLLOW_ME)
SAVE_SLOT(slotWalkInCosSaveButtonClicked, 32, W_WALK_IN)
SAVE_SLOT(slotUserPasswordSaveClicked, 33, W_USER_PASSWORD)
SAVE_SLOT(slotDynamicLockOkClicked, 15, W_DYNAMIC_LOCK)
SAVE_SLOT(slotDialInConferenceOkClicked, 22, W_DIAL_IN_CONFERENCE)
#undef SAVE_SLOT

void MenuScreen::slotDndOkClicked()
{
    trace(QStringLiteral("MenuScreen::slotDndOkClicked"));
    if (!cosGate(21) || !lockGate() || !pendingGate() || !submitted(W_DND, "submitViewData()"))
        return;
    changeProcessingFeature(21);
    closeWindow(true);
}

void MenuScreen::slotCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotCallFwdSaveClicked"));
    if (cosGate(12) && lockGate() && pendingGate())
        submitted(W_CALL_FORWARD, "submitViewData()");
}

void MenuScreen::slotSaModeSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotSaModeSaveClicked"));
    if (cosGate(132) && lockGate() && pendingGate())
        submitted(W_SA_MODE, "submitViewData()");
}

void MenuScreen::slotDepCallFwdSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotDepCallFwdSaveClicked"));
    if (!cosGate(131) || !lockGate() || !pendingGate() || !submitted(W_DEP_CALL_FWD, "submitViewData()"))
        return;
    const int sub = call(W_DEP_CALL_FWD, "getSubwindow()").toInt();
    if (sub == 0) {
        ChangeBlockingFeature(131);
    } else if (sub == 2 || sub == 3) {
        closeWindow(true);
        changeProcessingFeature(131);
    }
}

void MenuScreen::slotContactAddClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactAddClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "addClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    call(W_CONTACTS, "setContactListIndex(int)", {-1});
    closeWindow(false);
    call(W_CONTACTS, "contactCountChanged()");
}

void MenuScreen::slotContactEditClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactEditClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "editClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
    call(W_CONTACTS, "setContactListIndex(int)", {-1});
    closeWindow(false);
}

void MenuScreen::slotContactDeleteClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactDeleteClicked"));
    if (!cosGate(6) || !lockGate() || !pendingGate() || !submitted(W_CONTACTS, "deleteClicked()"))
        return;
    changeProcessingFeature(6);
    ChangeBlockingFeature(6);
}

void MenuScreen::slotKeyPadLockOkClicked()
{
    trace(QStringLiteral("MenuScreen::slotKeyPadLockOkClicked"));
    if (!call(W_LOCK_SCREEN, "getIsKeyPadLockScreen()").toBool()) {
        // The password step of Dynamic Lock; the password goes straight on.
        call(W_DYNAMIC_LOCK, "setKeypadPassword(QString)", {call(W_LOCK_SCREEN, "getKeypadPassword()")});
        call(W_LOCK_SCREEN, "changeVisibility(bool)", {false});
        call(W_LOCK_SCREEN, "changeFocus(bool)", {false});
        call(W_DYNAMIC_LOCK, "changeVisibility(bool)", {true});
        call(W_DYNAMIC_LOCK, "changeFocus(bool)", {true});
        return;
    }
    if (!cosGate(42) || !pendingGate() || !submitted(W_LOCK_SCREEN, "submitViewData()"))
        return;
    changeProcessingFeature(42);
    closeWindow(false);
}

void MenuScreen::slotPhoneSettingLanguageChanged()
{
    trace(QStringLiteral("MenuScreen::slotPhoneSettingLanguageChanged"));
    if (!lockGate() || !pendingGate() || !submitted(W_PHONE_SETTING, "submitLanguage()"))
        return;
    changeProcessingFeature(194);
    ChangeBlockingFeature(194);
    closeWindow(false);
}

void MenuScreen::slotBlfExternalNumSaveButtonClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExternalNumSaveButtonClicked"));
    if (!lockGate() || !pendingGate() || !submitted(W_BLF_EXTERNAL, "submitViewData()"))
        return;
    CallByName(gHomeScreen, "enableDisableDssSoftKey(int,bool)", {dssSoftKeyIndex, true});
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfExtensionSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfExtensionSaveClicked"));
    if (!lockGate() || !submitted(W_BLF_EXTENSION, "submitViewData()"))
        return;
    CallByName(gHomeScreen, "enableDisableDssSoftKey(int,bool)", {dssSoftKeyIndex, openedFeature != 103});
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotBlfTrunkSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotBlfTrunkSaveClicked"));
    if (!lockGate() || !windowResult(W_BLF_TRUNK, "submitViewData()"))
        return;
    CallByName(gHomeScreen, "enableDisableDssSoftKey(int,bool)", {dssSoftKeyIndex, false});
    dssSoftKeyIndex = -1;
    closeWindow(false);
}

void MenuScreen::slotNwSettingSaveClicked()
{
    trace(QStringLiteral("MenuScreen::slotNwSettingSaveClicked"));
    submitted(W_NETWORK_SETTING, "submitViewData()");
    closeWindow(false);
}

void MenuScreen::slotOnSaveClickedForDebug()
{
    trace(QStringLiteral("MenuScreen::slotOnSaveClickedForDebug"));
    submitted(W_DEBUG, "submitViewData()");
    closeWindow(true);
}

void MenuScreen::slotAccoundCodeBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotAccoundCodeBackClicked"));
    call(W_ACCOUNT_CODE, "closeAccountCodeName()");
}

void MenuScreen::slotDepCallFwdBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotDepCallFwdBackClicked"));
    closeWindow(false);
}

void MenuScreen::slotContactBackClicked()
{
    trace(QStringLiteral("MenuScreen::slotContactBackClicked"));
    switch (screenState()) {
    case ScreenMenuView:
        if (gMainWindow != nullptr && gMainWindow->getUiState() < 34) {
            goToScreenState(ScreenStartUp);
            CallByName(gMenuView, "setShortcutEditMode(bool)", {false});
        } else if (!CallByName(gMenuView, "closeGroupView()").toBool()) {
            goToScreenState(ScreenHome);
        }
        break;
    case ScreenFeatureWindow:
        closeWindow(false);
        break;
    default:
        DebugMsg(QStringLiteral("menuscreen.qml: Non Menu state view try to call CloseWindow()"));
        break;
    }
}

// The window has set the hand-over variables; Contacts opens in pick mode.
#define REDIRECT_SLOT(slotName)                                                                                 \
    void MenuScreen::slotName()                                                                                 \
    {                                                                                                           \
        trace(QStringLiteral("MenuScreen::" #slotName));                                                        \
        openWindow(6);                                                                                          \
    }

REDIRECT_SLOT(slotCallPickUpRedirectToContact)
REDIRECT_SLOT(slotCallFeatureRedirectToContact)
REDIRECT_SLOT(slotHotlineRedirectToContact)
REDIRECT_SLOT(slotFollowMeRedirectToContact)
REDIRECT_SLOT(slotWalkInCosRedirectToContact)
REDIRECT_SLOT(slotPhoneSettingRedirectToContact)
REDIRECT_SLOT(slotCallFwdRedirectTocontact)
REDIRECT_SLOT(slotBlfExtensionRedirectToContact)
REDIRECT_SLOT(slotDepCallFwdRedirectToContact)
#undef REDIRECT_SLOT

void MenuScreen::slotContactBackToParentFeature()
{
    trace(QStringLiteral("MenuScreen::slotContactBackToParentFeature"));
    openWindow(fidOfRedirectedContact);
}
