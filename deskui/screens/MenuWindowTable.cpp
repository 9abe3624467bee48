// The windows the host creates and the signals it wires from them.
#include "MenuScreenParts.h"

#include "AccountCodeScreen.h"
#include "AlarmAndReminder.h"
#include "CallFeature.h"
#include "CallForward.h"
#include "CallLog.h"
#include "Contacts.h"
#include "DepGrpCallFwdScreen.h"
#include "DoNotDisturbScreen.h"
#include "DynamicLockScreen.h"
#include "HotlineScreen.h"
#include "LockScreen.h"
#include "SAModeScreen.h"
#include "SelectivePortAccess.h"
#include "WiFiSetting.h"
#include "blf/BlfTrunk.h"
#include "network/NetworkSetting.h"
#include "phonesettings/PhoneSetting.h"

// Defined at global scope, outside menuhost, and null from program start. Nothing below assigns
// them, so code that reaches a window through one of these must allow for null until it has been
// set.
AlarmAndReminder *gAlarm = nullptr;
CallFeature *gCallFeature = nullptr;
SAModeScreen *gSaMode = nullptr;

namespace menuhost {

namespace {

// One instantiation per window class gives the table below a plain function pointer, so a row can
// carry its class check without the table's type knowing the class. W needs Q_OBJECT, because
// qobject_cast goes by the meta-object.
template <class W>
bool IsA(const QObject *window)
{
    // A subclass of W passes too, and a null window gives false rather than a crash.
    return qobject_cast<const W *>(window) != nullptr;
}

}  // namespace

// Rows carry no window id, so a window is known only by its position: CallPickUpScreen is 0,
// AlarmAndReminder 1, DoNotDisturbScreen 2. A row added, removed or moved here has to be matched
// in HostWindow_e. W_COUNT catches only part of a mismatch: one row too many does not compile, but
// one too few compiles and leaves a zeroed last entry. A null third field means the row has no
// class check; the rows that have one need the class's header included above.
const WindowSpec kWindows[W_COUNT] = {
    {"CallPickUpScreen", false, nullptr},
    {"AlarmAndReminder", true, &IsA<AlarmAndReminder>},
    {"DoNotDisturbScreen", true, &IsA<DoNotDisturbScreen>},
    {"DynamicLockScreen", false, &IsA<DynamicLockScreen>},
    {"DialInConference", false, nullptr},
    {"CallFeatureOptions", false, nullptr},
    {"AccountCodeScreen", true, &IsA<AccountCodeScreen>},
    {"PinDialing", true, nullptr},
    {"HotlineScreen", true, &IsA<HotlineScreen>},
    {"FollowMe", true, nullptr},
    {"SelectivePortAccess", false, &IsA<SelectivePortAccess>},
    {"WalkInClassOfService", true, nullptr},
    {"UserPassword", true, nullptr},
    {"PhoneSetting", false, &IsA<PhoneSetting>},
    {"NetworkSetting", true, &IsA<NetworkSetting>},
    {"WiFiSetting", false, &IsA<WiFiSetting>},
    {"PhoneStatus", true, nullptr},
    {"debug", false, nullptr},
    {"CallLog", false, &IsA<CallLog>},
    {"CallForward", true, &IsA<CallForward>},
    {"CallFeature", true, &IsA<CallFeature>},
    {"BlfExtensionIntercom", false, nullptr},
    {"BlfTrunk", false, &IsA<BlfTrunk>},
    {"BlfExternalNumber", false, nullptr},
    {"DepGrpCallFwdScreen", true, &IsA<DepGrpCallFwdScreen>},
    {"SAModeScreen", true, &IsA<SAModeScreen>},
    {"Contacts", true, &IsA<Contacts>},
    {"LockScreen", false, &IsA<LockScreen>},
};

}  // namespace menuhost

namespace {

// The action signals every window declares through its base, and the host
// slots they reach.
struct WindowWire {
    // Unlike kWindows, each row names its window, so the order of these rows is free.
    HostWindow_e window;
    // The pointer is to a member of the base class and takes no arguments. A signal that a window
    // class adds itself, or one that carries a value, does not fit here and is connected by hand
    // in wireWindows.
    void (FeatureWindowBase::*signal)();
    void (MenuScreen::*slot)();
};

// One row per pair of window and signal. The same signal leads to a different slot depending on
// the window: sigOkClicked reaches slotDndOkClicked from W_DND and slotDynamicLockOkClicked from
// W_DYNAMIC_LOCK. Repeating a row would connect the pair twice and run the slot twice for each
// click.
const WindowWire kWires[] = {
    {W_CALL_PICKUP, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotCallPickUpCallClicked},
    {W_CALL_PICKUP, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotCallPickUpRedirectToContact},
    {W_DND, &FeatureWindowBase::sigOkClicked, &MenuScreen::slotDndOkClicked},
    {W_DYNAMIC_LOCK, &FeatureWindowBase::sigOkClicked, &MenuScreen::slotDynamicLockOkClicked},
    {W_DIAL_IN_CONFERENCE, &FeatureWindowBase::sigOkClicked, &MenuScreen::slotDialInConferenceOkClicked},
    {W_DIAL_IN_CONFERENCE, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotDialInConferenceCallClicked},
    {W_CALL_FEATURE_OPTIONS, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotCallFeatureOptionsCallClicked},
    {W_ACCOUNT_CODE, &FeatureWindowBase::sigBackClicked, &MenuScreen::slotAccoundCodeBackClicked},
    {W_ACCOUNT_CODE, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotAccoundCodeCallClicked},
    {W_PIN_DIALING, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotPinDialingCallClicked},
    {W_HOTLINE, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotHotlineSaveClicked},
    {W_HOTLINE, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotHotlineRedirectToContact},
    {W_FOLLOW_ME, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotFollowMeSaveClicked},
    {W_FOLLOW_ME, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotFollowMeRedirectToContact},
    {W_SELECTIVE_PORT, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotCallClicked},
    {W_WALK_IN, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotWalkInCosSaveButtonClicked},
    {W_WALK_IN, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotWalkInCosRedirectToContact},
    {W_USER_PASSWORD, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotUserPasswordSaveClicked},
    {W_PHONE_SETTING, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotPhoneSettingRedirectToContact},
    {W_NETWORK_SETTING, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotNwSettingSaveClicked},
    {W_DEBUG, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotOnSaveClickedForDebug},
    {W_CALL_FORWARD, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotCallFwdSaveClicked},
    {W_CALL_FORWARD, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotCallFwdRedirectTocontact},
    {W_CALL_FEATURE, &FeatureWindowBase::sigCallClicked, &MenuScreen::slotCallFeatureCallClicked},
    {W_CALL_FEATURE, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotCallFeatureRedirectToContact},
    {W_BLF_EXTENSION, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotBlfExtensionSaveClicked},
    {W_BLF_EXTENSION, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotBlfExtensionRedirectToContact},
    {W_BLF_TRUNK, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotBlfTrunkSaveClicked},
    {W_BLF_EXTERNAL, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotBlfExternalNumSaveButtonClicked},
    {W_DEP_CALL_FWD, &FeatureWindowBase::sigRedirectToContact, &MenuScreen::slotDepCallFwdRedirectToContact},
    {W_DEP_CALL_FWD, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotDepCallFwdSaveClicked},
    {W_DEP_CALL_FWD, &FeatureWindowBase::sigBackClicked, &MenuScreen::slotDepCallFwdBackClicked},
    {W_SA_MODE, &FeatureWindowBase::sigSaveClicked, &MenuScreen::slotSaModeSaveClicked},
    {W_CONTACTS, &FeatureWindowBase::sigBackClicked, &MenuScreen::slotContactBackClicked},
    {W_LOCK_SCREEN, &FeatureWindowBase::sigOkClicked, &MenuScreen::slotKeyPadLockOkClicked},
};

}  // namespace

// Gives the window as its own class. The result can be null, which is why wireWindows tests the
// same lookup before using it.
Contacts *MenuScreen::contactsWindow() const
{
    return own<Contacts>(W_CONTACTS);
}

// Run this once, after the windows exist. A window not found is skipped without a message and is
// not tried again, and a second run would double the connections, since nothing here checks for
// earlier ones. Each handle is kept in connections so the links can be dropped later.
void MenuScreen::wireWindows()
{
    // For the W_DND row, window(W_DND) finds the window and its sigOkClicked is tied to
    // slotDndOkClicked on this host. The base pointer is enough, as the signals in the table
    // belong to FeatureWindowBase.
    for (const WindowWire &wire : kWires)
        if (FeatureWindowBase *w = window(wire.window))
            connections << connect(w, wire.signal, this, wire.slot);
    // Signals of the windows' own classes.
    if (PhoneSetting *settings = own<PhoneSetting>(W_PHONE_SETTING))
        connections << connect(settings, &PhoneSetting::sigLanguageChanged, this,
                               &MenuScreen::slotPhoneSettingLanguageChanged);
    // FeatureWindowBase has a sigCallClicked without arguments, so qOverload<int> names the
    // version that carries an int. The table could not hold it.
    if (CallLog *log = own<CallLog>(W_CALL_LOG))
        connections << connect(log, qOverload<int>(&CallLog::sigCallClicked), this, &MenuScreen::slotCallLogCallClicked);
    // The window's sigBackClicked is already connected through kWires; only signals of the
    // Contacts class belong in this block.
    if (Contacts *contacts = own<Contacts>(W_CONTACTS)) {
        connections << connect(contacts, qOverload<int>(&Contacts::sigCallClicked), this, &MenuScreen::slotContactCallClicked);
        connections << connect(contacts, &Contacts::sigAddClicked, this, &MenuScreen::slotContactAddClicked);
        connections << connect(contacts, &Contacts::sigEditClicked, this, &MenuScreen::slotContactEditClicked);
        connections << connect(contacts, &Contacts::sigDeleteClicked, this, &MenuScreen::slotContactDeleteClicked);
        connections << connect(contacts, &Contacts::sigOpenConfirmationDialog, this,
                               &MenuScreen::slotContactOpenDialog);
        connections << connect(contacts, &Contacts::sigBackToParentFeature, this,
                               &MenuScreen::slotContactBackToParentFeature);
    }
}
