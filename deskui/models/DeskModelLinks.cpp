// The models' links: what the application model and the controller call on
// deskui's models, found by their classes. A model the program did not
// create (or one of another class under its class's name) is skipped and
// listed with the controller's unresolved ends.
#include "DeskModels.h"

#include "AccountCode.h"
#include "Alarm.h"
#include "AppController.h"
#include "AppMenu.h"
#include "AppModel.h"
#include "AutoRedial.h"
#include "BlfSubscription.h"
#include "CallCost.h"
#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "CallLogs.h"
#include "Contact.h"
#include "DepGrpCallFwd.h"
#include "DisplayControl.h"
#include "DoNotDisturb.h"
#include "GeneralCnfg.h"
#include "Hotline.h"
#include "LocalConfig.h"
#include "MessageWait.h"
#include "ModelWires.h"
#include "Phone.h"
#include "Reminder.h"
#include "RingerControl.h"
#include "ScanNwList.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TrunkName.h"
#include "TrunkRes.h"
#include "VolumeControl.h"
#include "WiFiSettings.h"

namespace {

// Holds the model pointers that the calls below are passed on to. They are looked up once, in the
// constructor, and are not owned; the calls test them for null only, so the models must stay alive
// as long as this object is used. A call whose model is absent does nothing, or returns false or 0
// where it has a result.
class DeskModelLinks : public ModelLinks {
public:
    explicit DeskModelLinks(AppModel *model) : mModel(model)
    {
        // The helper lives only for this constructor, but it notes the ends it cannot reach in
        // mEnds, which keeps them until connectWires() has a list to pass them to.
        ModelWires w(model, mEnds);
        mPhone = w.end<Phone>();
        mStatusBar = w.end<StatusBar>();
        mRinger = w.end<RingerControl>();
        mContact = w.end<Contact>();
        mWiFi = w.end<WiFiSettings>();
        mScanList = w.end<ScanNwList>();
        mSystemInfo = w.end<SystemInfo>();
        mVolume = w.end<VolumeControl>();
        mBlf = w.end<BlfSubscription>();
        mDisplay = w.end<DisplayControl>();
        mMissed = w.end<MissedCallLog>();
        mReceived = w.end<ReceivedCallLog>();
        mDialed = w.end<DialedCallLog>();
    }

    // Lets the listed models ask for the server type by signal. The answer comes back through the
    // pointer the signal carries, and an asker such as DepGrpCallFwd::readCnfg() uses it straight
    // after the emit, so the slot must run before the emit returns. A model added here needs a
    // signal named sigGetServerType that fits AppModel::getServerType.
    void connectServerTypeQuestions(AppModel *model) override
    {
        // In the order the questions were always wired.
        Ask<TrunkName>(model);
        Ask<StatusBar>(model);
        Ask<Contact>(model);
        Ask<AutoRedial>(model);
        Ask<BlfSubscription>(model);
        Ask<DepGrpCallFwd>(model);
        Ask<DialedCallLog>(model);
        Ask<MissedCallLog>(model);
        Ask<ReceivedCallLog>(model);
        Ask<TrunkRes>(model);
    }
    // Returns false and leaves *type as it was when there is no Phone, so the caller must check
    // the result or set a value beforehand.
    bool serverType(quint8 *type) override
    {
        if (mPhone == nullptr)
            return false;
        *type = mPhone->serverType();
        return true;
    }
    // Same contract as serverType(): *index is written only when true is returned.
    bool keyIndexOfFeature(quint8 feature, quint8 *index) override
    {
        if (mPhone == nullptr)
            return false;
        *index = mPhone->getKeyIndexFromFeature(feature);
        return true;
    }
    // Without a StatusBar the answer is 0, which the caller cannot tell apart from a real status
    // of 0.
    quint8 workingStatus() override { return mStatusBar != nullptr ? mStatusBar->userWorkingStatus() : 0; }

    void alertTune() override
    {
        if (mRinger != nullptr)
            mRinger->procAlertTune();
    }
    // Without a Contact model the name buffer is left untouched, so a caller should empty it
    // first, as DepGrpCallFwd::getDepGrpNameNumber() does with its own buffer.
    void nameByNumber(NumberType_e type, char *number, char *name) override
    {
        if (mContact != nullptr)
            mContact->getNameByNumber(type, number, name);
    }
    void contactDirFlags(bool part1, bool part2, bool part3) override
    {
        if (mContact != nullptr)
            mContact->updateContactDirFlag(part1, part2, part3);
    }
    void presenceDisableAll() override
    {
        if (mContact != nullptr)
            mContact->disableAllPresenceData();
    }
    void presenceResponse(quint16 code) override
    {
        if (mContact != nullptr)
            mContact->getPresenceResponse(code);
    }
    void presenceStatus(const PresenceStatusInfo_t &status) override
    {
        if (mContact != nullptr)
            mContact->updatePresenceData(status);
    }
    // An entry goes to one log at most. If the type matches but that log is absent, the remaining
    // tests fail on the type, so a missed call without mMissed is dropped and never lands in
    // another log.
    void addCallLogEntry(CallLogType_e type, const CallLogCnfg_t &entry) override
    {
        if (type == CALL_LOG_TYPE_MISSED && mMissed != nullptr)
            mMissed->addEntry(entry);
        else if (type == CALL_LOG_TYPE_RECEIVED && mReceived != nullptr)
            mReceived->addEntry(entry);
        else if (type == CALL_LOG_TYPE_DIALLED && mDialed != nullptr)
            mDialed->addEntry(entry);
    }
    void wifiAnswered() override
    {
        if (mWiFi != nullptr)
            mWiFi->processResponseReceived();
    }
    void wifiCurrentName(const QString &ssid) override
    {
        if (mWiFi != nullptr)
            mWiFi->setCurrentSSID(ssid);
    }
    void wifiTimedOut() override
    {
        if (mWiFi != nullptr)
            mWiFi->processTimeOut();
    }
    void scanList(const void *data, quint16 dataLen) override
    {
        if (mScanList != nullptr)
            mScanList->IEUpdateScanNwList(data, dataLen);
    }
    void signalStrength(const void *data) override
    {
        if (mSystemInfo != nullptr)
            mSystemInfo->setSignalStrength(data);
    }
    void volumeChanged(VolumeStatus_t *status) override
    {
        if (mVolume != nullptr)
            mVolume->notifyVolumeChange(status);
    }
    void blfResponse(BlfResponseCode_e code) override
    {
        if (mBlf != nullptr)
            mBlf->receiveResponseCode(code);
    }
    // The third argument is fixed to false for every status passed on this way.
    void blfStatus(const BlfStatusInfo_t &status, BlfType_e type) override
    {
        if (mBlf != nullptr)
            mBlf->updateBlfStatus(status, type, false);
    }
    void blfAllIdle() override
    {
        if (mBlf != nullptr)
            mBlf->makeAllIdlleState();
    }
    void blfOpenEvent() override
    {
        if (mBlf != nullptr)
            mBlf->sendBlfSubscriptionForOpenEvent();
    }
    void inactivityExpired() override
    {
        if (mDisplay != nullptr)
            mDisplay->inActiveTimerExpire();
    }

    Connections connectWires(AppController *controller, UnresolvedList &unresolved) override;

private:
    // Resolved by class at compile time, so a class without the signal fails to build. A model
    // that was not created is passed over without being noted in mEnds. The unique connection type
    // makes a repeated call harmless: the same pair is not connected twice, and a question is
    // answered once.
    template <class M>
    static void Ask(AppModel *model)
    {
        if (M *asker = model->model<M>())
            QObject::connect(asker, &M::sigGetServerType, model, &AppModel::getServerType, Qt::UniqueConnection);
    }

    // Kept because connectWires() runs later and looks up its own, larger set of models.
    AppModel *mModel;
    // The ends the constructor could not reach, handed to the controller.
    UnresolvedList mEnds;
    Phone *mPhone = nullptr;
    StatusBar *mStatusBar = nullptr;
    RingerControl *mRinger = nullptr;
    Contact *mContact = nullptr;
    WiFiSettings *mWiFi = nullptr;
    ScanNwList *mScanList = nullptr;
    SystemInfo *mSystemInfo = nullptr;
    VolumeControl *mVolume = nullptr;
    BlfSubscription *mBlf = nullptr;
    DisplayControl *mDisplay = nullptr;
    MissedCallLog *mMissed = nullptr;
    ReceivedCallLog *mReceived = nullptr;
    DialedCallLog *mDialed = nullptr;
};

// Wires the models to each other, to the controller and to the feature menu, and returns the
// connections so that the caller holds them as one set. The ends missed by the constructor are
// passed on first, then those missed here are added to the same list. Qt runs the slots of one
// signal in the order they were connected, so moving lines that share a signal changes the order
// in which the models react.
Connections DeskModelLinks::connectWires(AppController *ctl, UnresolvedList &unresolved)
{
    for (const QString &end : mEnds.entries())
        unresolved.note(end);
    ModelWires w(mModel, unresolved);
    auto *callCost = w.end<CallCost>();
    auto *messageWait = w.end<MessageWait>();
    auto *callFwd = w.end<CallFwd>();
    auto *callFwdScheduled = w.end<CallFwdScheduled>();
    auto *callFwdNotRegister = w.end<CallFwdNotRegister>();
    auto *depGrp = w.end<DepGrpCallFwd>();
    auto *statusBar = w.end<StatusBar>();
    auto *phone = w.end<Phone>();
    auto *general = w.end<GeneralCnfg>();
    auto *missed = w.end<MissedCallLog>();
    auto *received = w.end<ReceivedCallLog>();
    auto *dialed = w.end<DialedCallLog>();
    auto *alarm = w.end<Alarm>();
    auto *reminder = w.end<Reminder>();
    auto *dnd = w.end<DoNotDisturb>();
    auto *hotline = w.end<Hotline>();
    auto *autoRedial = w.end<AutoRedial>();
    auto *trunkRes = w.end<TrunkRes>();
    auto *contact = w.end<Contact>();
    auto *accountCode = w.end<AccountCode>();
    auto *blf = w.end<BlfSubscription>();
    auto *localConfig = w.end<LocalConfig>();
    auto *trunkName = w.end<TrunkName>();
    // The menu comes from the controller, not from the application model, so it is given by name
    // and pointer. The pointer is read once, here; a menu set on the controller later would not be
    // wired.
    auto *menu = w.end<AppMenu>("AppMenu", ctl->appMenu());

    // Name questions and class-of-service changes.
    w.link(callCost, &CallCost::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(messageWait, &MessageWait::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(callFwd, &CallFwd::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(callFwdScheduled, &CallFwdScheduled::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(callFwdNotRegister, &CallFwdNotRegister::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(depGrp, &DepGrpCallFwd::sigGetNameFromNumber, ctl, &AppController::getNameFromContact);
    w.link(statusBar, &StatusBar::sigMenuCosChanged, ctl, &AppController::menuCosChanged);
    w.link(phone, &Phone::sigMenuCosChanged, ctl, &AppController::menuCosChanged);

    // Badges, language and the feature-menu model's start.
    w.link(general, &GeneralCnfg::sigVmsCountChanged, ctl, &AppController::badgeCountChange);
    // The count travels from the log to the menu here; sigMissedCallCount further down runs the
    // other way, from the menu to the log.
    w.link(missed, &MissedCallLog::sigMissedCallCountChanged, menu, &AppMenu::setUpCount);
    w.link(phone, &Phone::sigLanguageChanged, ctl, &AppController::updateLanguage);
    // From here on, sigAppMenuReady makes each feature model report its state once the menu is
    // there. A state sent earlier could have found no menu to show it, so a new feature with an
    // enable flag needs a line in this group too.
    w.link(ctl, &AppController::sigAppMenuReady, missed, &MissedCallLog::generateUpCountChange);
    // The lambda makes the call with an empty argument list, which a member pointer can do only if
    // the function has no parameters. It copies the pointer without testing it, and relies on the
    // link being skipped when general is null.
    w.link(ctl, &AppController::sigAppMenuReady, general, [general] { general->generateEnableFlagChange(); });
    w.link(ctl, &AppController::sigAppMenuReady, callFwd, &CallFwd::generateEnableFlagChange);
    w.link(ctl, &AppController::sigAppMenuReady, callFwdScheduled, &CallFwdScheduled::generateEnableFlagChange);
    w.link(ctl, &AppController::sigAppMenuReady, alarm, &Alarm::generateEnableFlagChange);
    w.link(ctl, &AppController::sigAppMenuReady, reminder, &Reminder::generateEnableFlagChange);
    w.link(ctl, &AppController::sigAppMenuReady, callFwdNotRegister, &CallFwdNotRegister::generateEnableFlag);
    w.link(ctl, &AppController::sigAppMenuReady, dnd, &DoNotDisturb::generateEnableFlag);
    w.link(ctl, &AppController::sigAppMenuReady, hotline, &Hotline::generateEnableFlag);

    // The feature-menu model's class-of-service enables and counts.
    w.link(menu, &AppMenu::sigAlarmCosEnable, alarm, &Alarm::generateEnableFlagChange);
    w.link(menu, &AppMenu::sigCallForwardCosEnable, callFwd, &CallFwd::generateEnableFlagChange);
    w.link(menu, &AppMenu::sigCallForwardScheduleCosEnable, callFwdScheduled, &CallFwdScheduled::generateEnableFlagChange);
    w.link(menu, &AppMenu::sigCallForwardNotRegisterCosEnable, callFwdNotRegister, &CallFwdNotRegister::generateEnableFlag);
    w.link(menu, &AppMenu::sigLiveCallScreenCosEnable, general, &GeneralCnfg::getEnableLcsFlagChange);
    w.link(menu, &AppMenu::sigKeypadLockCosEnable, general, &GeneralCnfg::generateKeypadLockEnableflag);
    w.link(menu, &AppMenu::sigWalkInCosEnable, general, &GeneralCnfg::generateWalkInFlag);
    w.link(menu, &AppMenu::sigMsgWaitCosEnable, general, &GeneralCnfg::getEnableMsgWaitFlagChange);
    w.link(menu, &AppMenu::sigHotlineCosEnable, hotline, &Hotline::generateEnableFlag);
    w.link(menu, &AppMenu::sigReminderCosEnable, reminder, &Reminder::generateEnableFlagChange);
    w.link(menu, &AppMenu::sigDoNotDistrubEnable, dnd, &DoNotDisturb::getDndFlag);
    w.link(menu, &AppMenu::sigMissedCallCount, missed, &MissedCallLog::generateUpCountChange);
    w.link(menu, &AppMenu::sigVoicemailCount, general, &GeneralCnfg::generateUpCountChange);

    // Auto redial's inputs.
    w.link(general, &GeneralCnfg::sigAcbChanged, autoRedial, &AutoRedial::setAcbFlag);
    w.link(trunkRes, &TrunkRes::sigTrunkResData, autoRedial, &AutoRedial::trunkReservationLoad);
    w.link(contact, &Contact::sigSynFlagUpdate, autoRedial, &AutoRedial::setContactSyncFlag);
    w.link(accountCode, &AccountCode::sigAccountSyncFlag, autoRedial, &AutoRedial::setAccountSyncFlag);
    w.link(phone, &Phone::sigTolvaDoorChanged, menu, &AppMenu::updateTolvaDoorFeature);

    // The directory, the BLF keys, the call logs and the trunk names.
    w.link(blf, &BlfSubscription::sigGlobalContactSync, contact, &Contact::getNameNumberByIndex);
    // This connection does not go through w.link, so both ends are tested by hand: the lambda uses
    // contact, and the call link is dereferenced below.
    if (contact != nullptr && ctl->callLink() != nullptr) {
        CallLink::Requests toDirectory;
        // Gives the call link the same lookup that the BLF model reaches by signal in the line
        // above. Number and name are output buffers supplied by the asker.
        toDirectory.globalContact = [contact](NumberType_e type, quint32 index, char *number, char *name) {
            contact->getNameNumberByIndex(type, index, number, name);
        };
        // Added by hand so that the returned set also covers the connections the call link made
        // itself.
        w.made << ctl->callLink()->connectRequests(contact, toDirectory);
    }
    w.link(contact, &Contact::sigUpdateGlobalContact, blf, &BlfSubscription::updateBLFGlobalContact);
    // A completed contact sync rebuilds the department group list through rebuild(false). The BLF
    // model is wired to the same signal further down, so it reacts after the list has been
    // rebuilt.
    w.link(contact, &Contact::sigSyncContactCompleted, depGrp, &DepGrpCallFwd::syncDepartmentGrpList);
    w.link(phone, &Phone::sigUpdateRingMuteFlag, localConfig, &LocalConfig::ringMuteFeatureUpdate);
    w.link(localConfig, &LocalConfig::sigLedIndicationUpdate, ctl, &AppController::submitLedData);
    w.link(trunkName, &TrunkName::sigSynTrunkNameFlag, autoRedial, &AutoRedial::setTrunkNameSyncFlag);
    // Each presence signal belongs to one call log; the three logs are separate models and share
    // no slot.
    w.link(contact, &Contact::sigUpdatePresenceDialedCallLog, dialed, &DialedCallLog::updatePresenceDialedCallLog);
    w.link(contact, &Contact::sigUpdatePresenceMisseddCallLog, missed, &MissedCallLog::updatePresenceMissedCallLog);
    w.link(contact, &Contact::sigUpdatePresenceReceivedCallLog, received,
           &ReceivedCallLog::updatePresenceReceivedCallLog);
    // Connected before the BLF subscription below, which hangs on the same signal, so presence
    // data is sent first and the subscription follows.
    w.link(ctl, &AppController::sigSystemIdel, contact, &Contact::sendAllPresenceData);
    w.link(contact, &Contact::sigGetTrunkName, trunkName, &TrunkName::getTrukNameByNumber);
    w.link(trunkName, &TrunkName::sigTrunkNameSync, blf, &BlfSubscription::updateBlfOnSyncTrunkName);
    w.link(blf, &BlfSubscription::sigUpdateBlfInfo, contact, &Contact::updateBlfInfo);
    w.link(contact, &Contact::sigSyncContactCompleted, blf, &BlfSubscription::updateBlfOnSyncContact);
    w.link(ctl, &AppController::sigSystemIdel, blf, &BlfSubscription::sendBlfSubscriptionPowerOn);
    // From here to sigGetTrunkPortAndPortNumber, Contact puts questions to the BLF model by
    // signal, so neither class needs a pointer to the other.
    w.link(contact, &Contact::sigGetBlfStatus, blf, &BlfSubscription::getBlfInfo);
    w.link(contact, &Contact::sigGetKeyIndex, blf, &BlfSubscription::getKeyIndex);
    w.link(contact, &Contact::sigGetBlfType, blf, &BlfSubscription::getBlfTypeByNumber);
    w.link(contact, &Contact::sigGetTrunkString, blf, &BlfSubscription::getTrunkString);
    w.link(contact, &Contact::sigGetTrunkPortAndPortNumber, blf, &BlfSubscription::getTrunkPortAndPortNumber);
    w.link(contact, &Contact::sigReomveGlobalContact, blf, &BlfSubscription::removeGlobalContact);
    // The helper ends with this function, so its connection list is handed out here.
    return w.made;
}

}  // namespace

// The constructor looks its models up at once, so the application model must have created its
// models and the objects that follow them, such as the call logs, before this is called. Anything
// created later stays null in the links.
std::unique_ptr<ModelLinks> MakeDeskModelLinks(AppModel *model)
{
    return std::make_unique<DeskModelLinks>(model);
}
