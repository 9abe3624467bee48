// The models' links: what the application model and the controller call on
// deskui's models, through their classes. A model the program did not
// create (or one of another class under the same name) is skipped.
#include "DeskModels.h"

#include "AppModel.h"
#include "AutoRedial.h"
#include "BlfSubscription.h"
#include "CallLogs.h"
#include "Contact.h"
#include "DepGrpCallFwd.h"
#include "DisplayControl.h"
#include "Phone.h"
#include "RingerControl.h"
#include "ScanNwList.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TrunkName.h"
#include "TrunkRes.h"
#include "VolumeControl.h"
#include "WiFiSettings.h"

namespace {

class DeskModelLinks : public ModelLinks {
public:
    explicit DeskModelLinks(AppModel *model)
        : mPhone(Model<Phone>(model, "Phone")),
          mStatusBar(Model<StatusBar>(model, "StatusBar")),
          mRinger(Model<RingerControl>(model, "RingerControl")),
          mContact(Model<Contact>(model, "Contact")),
          mWiFi(Model<WiFiSettings>(model, "WiFiSettings")),
          mScanList(Model<ScanNwList>(model, "ScanNwList")),
          mSystemInfo(Model<SystemInfo>(model, "SystemInfo")),
          mVolume(Model<VolumeControl>(model, "VolumeControl")),
          mBlf(Model<BlfSubscription>(model, "BlfSubscription")),
          mDisplay(Model<DisplayControl>(model, "DisplayControl")),
          mMissed(Model<MissedCallLog>(model, "MissedCallLog")),
          mReceived(Model<ReceivedCallLog>(model, "ReceivedCallLog")),
          mDialed(Model<DialedCallLog>(model, "DialedCallLog"))
    {
    }

    void connectServerTypeQuestions(AppModel *model) override
    {
        // In the order the questions were always wired.
        Ask<TrunkName>(model, "TrunkName");
        Ask<StatusBar>(model, "StatusBar");
        Ask<Contact>(model, "Contact");
        Ask<AutoRedial>(model, "AutoRedial");
        Ask<BlfSubscription>(model, "BlfSubscription");
        Ask<DepGrpCallFwd>(model, "DepGrpCallFwd");
        Ask<DialedCallLog>(model, "DialedCallLog");
        Ask<MissedCallLog>(model, "MissedCallLog");
        Ask<ReceivedCallLog>(model, "ReceivedCallLog");
        Ask<TrunkRes>(model, "TrunkRes");
    }
    bool serverType(quint8 *type) override
    {
        if (mPhone == nullptr)
            return false;
        *type = mPhone->serverType();
        return true;
    }
    bool keyIndexOfFeature(quint8 feature, quint8 *index) override
    {
        if (mPhone == nullptr)
            return false;
        *index = mPhone->getKeyIndexFromFeature(feature);
        return true;
    }
    quint8 workingStatus() override { return mStatusBar != nullptr ? mStatusBar->userWorkingStatus() : 0; }

    void alertTune() override
    {
        if (mRinger != nullptr)
            mRinger->procAlertTune();
    }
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

private:
    template <class M>
    static M *Model(AppModel *model, const char *name)
    {
        return qobject_cast<M *>(model->object(name));
    }
    template <class M>
    static void Ask(AppModel *model, const char *name)
    {
        if (M *asker = Model<M>(model, name))
            QObject::connect(asker, &M::sigGetServerType, model, &AppModel::getServerType, Qt::UniqueConnection);
    }

    Phone *mPhone;
    StatusBar *mStatusBar;
    RingerControl *mRinger;
    Contact *mContact;
    WiFiSettings *mWiFi;
    ScanNwList *mScanList;
    SystemInfo *mSystemInfo;
    VolumeControl *mVolume;
    BlfSubscription *mBlf;
    DisplayControl *mDisplay;
    MissedCallLog *mMissed;
    ReceivedCallLog *mReceived;
    DialedCallLog *mDialed;
};

}  // namespace

std::unique_ptr<ModelLinks> MakeDeskModelLinks(AppModel *model)
{
    return std::make_unique<DeskModelLinks>(model);
}

namespace {

// Whatever links the models gets their links, before any model is built.
[[maybe_unused]] const bool kLinksInstalled = (AppModel::setLinksFactory(MakeDeskModelLinks), true);

}  // namespace
