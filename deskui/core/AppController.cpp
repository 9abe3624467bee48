#include "AppController.h"

#include "KeyDelivery.h"

#include "Clock.h"

#include "common/UiMsg.h"

#include <QDebug>
#include <QHash>
#include <QQmlContext>

#include <cstdio>
#include <cstring>

AppController *AppController::sInstance = nullptr;

namespace {

const Qt::ConnectionType kUnique = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);

QHash<QByteArray, AppController::ObjectFactory> &Factories()
{
    static QHash<QByteArray, AppController::ObjectFactory> factories;
    return factories;
}

std::function<QString(quint16)> &ServerStrings()
{
    static std::function<QString(quint16)> lookup;
    return lookup;
}

QObject *Create(const char *name)
{
    const auto it = Factories().constFind(name);
    return (it != Factories().constEnd() && *it) ? (*it)() : nullptr;
}

// One signal-to-slot (or signal-to-signal) connection between objects of
// other parts; skipped when either end is missing.
struct Wire {
    const char *sender;
    const char *signal;
    const char *receiver;
    const char *member;
    bool relay;
};

// Names of the objects a wire can name besides the models.
const char kController[] = "AppController";
const char kMenu[] = "AppMenu";
const char kCall[] = "CallHandler";
const char kDigit[] = "DigitMsgHandler";
const char kLink[] = "CommMgr";

const Wire kWires[] = {
    // Name questions and class-of-service changes.
    {"CallCost", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {kCall, "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"MessageWait", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"CallFwd", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"CallFwdScheduled", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"CallFwdNotRegister", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"DepGrpCallFwd", "sigGetNameFromNumber(NumberType_e,char*,char*)", kController, "getNameFromContact(NumberType_e,char*,char*)", false},
    {"StatusBar", "sigMenuCosChanged()", kController, "menuCosChanged()", false},
    {"Phone", "sigMenuCosChanged()", kController, "menuCosChanged()", false},
    // Call and digit handlers.
    {kCall, "sigSubmitCallData(Feature_e,SubIeFeature_e,void*,quint16,quint8*)", kController, "submitCallData(Feature_e,SubIeFeature_e,void*,quint16,quint8*)", false},
    {kDigit, "sigSubmitDigitData(IeDigit_e,void*,quint16,quint8*)", kController, "submitDigitData(IeDigit_e,void*,quint16,quint8*)", false},
    {kCall, "sigSubmitDssKeyData(IeDssKey_e,void*,quint16,quint8*)", kController, "submitDssKeyData(IeDssKey_e,void*,quint16,quint8*)", false},
    {kCall, "sigSendCallLogData(CallLogType_e,CallLogCnfg_t)", kController, "sendCallLogData(CallLogType_e,CallLogCnfg_t)", false},
    // Models and the feature-menu model.
    {"GeneralCnfg", "sigVmsCountChanged(quint8,quint8,bool)", kController, "badgeCountChange(quint8,quint8,bool)", false},
    {"MissedCallLog", "sigMissedCallCountChanged(quint8,quint8)", kMenu, "setUpCount(quint8,quint8)", false},
    {"Phone", "sigLanguageChanged()", kController, "updateLanguage()", true},
    {kController, "sigAppMenuReady()", "MissedCallLog", "generateUpCountChange()", false},
    {kController, "sigAppMenuReady()", "GeneralCnfg", "generateEnableFlagChange()", false},
    {kController, "sigAppMenuReady()", "CallFwd", "generateEnableFlagChange()", false},
    {kController, "sigAppMenuReady()", "CallFwdScheduled", "generateEnableFlagChange()", false},
    {kController, "sigAppMenuReady()", "Alarm", "generateEnableFlagChange()", false},
    {kController, "sigAppMenuReady()", "Reminder", "generateEnableFlagChange()", false},
    {kController, "sigAppMenuReady()", "CallFwdNotRegister", "generateEnableFlag()", false},
    {kController, "sigAppMenuReady()", "DoNotDisturb", "generateEnableFlag()", false},
    {kController, "sigAppMenuReady()", "Hotline", "generateEnableFlag()", false},
    {kMenu, "sigLedIndicationChanged(Feature_e,bool)", kController, "submitLedData(Feature_e,bool)", false},
    {kMenu, "sigAlarmCosEnable()", "Alarm", "generateEnableFlagChange()", false},
    {kMenu, "sigCallForwardCosEnable()", "CallFwd", "generateEnableFlagChange()", false},
    {kMenu, "sigCallForwardScheduleCosEnable()", "CallFwdScheduled", "generateEnableFlagChange()", false},
    {kMenu, "sigCallForwardNotRegisterCosEnable()", "CallFwdNotRegister", "generateEnableFlag()", false},
    {kMenu, "sigLiveCallScreenCosEnable()", "GeneralCnfg", "getEnableLcsFlagChange()", false},
    {kMenu, "sigKeypadLockCosEnable()", "GeneralCnfg", "generateKeypadLockEnableflag()", false},
    {kMenu, "sigWalkInCosEnable()", "GeneralCnfg", "generateWalkInFlag()", false},
    {kMenu, "sigMsgWaitCosEnable()", "GeneralCnfg", "getEnableMsgWaitFlagChange()", false},
    {kMenu, "sigHotlineCosEnable()", "Hotline", "generateEnableFlag()", false},
    {kMenu, "sigReminderCosEnable()", "Reminder", "generateEnableFlagChange()", false},
    {kMenu, "sigDoNotDistrubEnable()", "DoNotDisturb", "getDndFlag()", false},
    {kMenu, "sigMissedCallCount()", "MissedCallLog", "generateUpCountChange()", false},
    {kMenu, "sigVoicemailCount()", "GeneralCnfg", "generateUpCountChange()", false},
    {"GeneralCnfg", "sigAcbChanged(bool,QString,QString)", "AutoRedial", "setAcbFlag(bool,QString,QString)", false},
    {"TrunkRes", "sigTrunkResData(TrunkResCnfg_t*,bool)", "AutoRedial", "trunkReservationLoad(TrunkResCnfg_t*,bool)", false},
    {"Contact", "sigSynFlagUpdate(bool)", "AutoRedial", "setContactSyncFlag(bool)", false},
    {"AccountCode", "sigAccountSyncFlag(bool)", "AutoRedial", "setAccountSyncFlag(bool)", false},
    {"Phone", "sigTolvaDoorChanged(bool)", kMenu, "updateTolvaDoorFeature(bool)", false},
    {"BlfSubscription", "sigGlobalContactSync(NumberType_e,quint32,char*,char*)", "Contact", "getNameNumberByIndex(NumberType_e,quint32,char*,char*)", false},
    {kCall, "sigGlobalContactSync(NumberType_e,quint32,char*,char*)", "Contact", "getNameNumberByIndex(NumberType_e,quint32,char*,char*)", false},
    {"Contact", "sigUpdateGlobalContact(GlobalContactCnfg_t)", "BlfSubscription", "updateBLFGlobalContact(GlobalContactCnfg_t)", false},
    {"Contact", "sigSyncContactCompleted()", "DepGrpCallFwd", "syncDepartmentGrpList()", false},
    {"Phone", "sigUpdateRingMuteFlag(bool)", "LocalConfig", "ringMuteFeatureUpdate(bool)", false},
    {"LocalConfig", "sigLedIndicationUpdate(Feature_e,bool)", kController, "submitLedData(Feature_e,bool)", false},
    {"TrunkName", "sigSynTrunkNameFlag(bool)", "AutoRedial", "setTrunkNameSyncFlag(bool)", false},
    {"Contact", "sigUpdatePresenceDialedCallLog(QString,quint8,QString)", "DialedCallLog", "updatePresenceDialedCallLog(QString,quint8,QString)", false},
    {"Contact", "sigUpdatePresenceMisseddCallLog(QString,quint8,char*)", "MissedCallLog", "updatePresenceMissedCallLog(QString,quint8,char*)", false},
    {"Contact", "sigUpdatePresenceReceivedCallLog(QString,quint8,QString)", "ReceivedCallLog", "updatePresenceReceivedCallLog(QString,quint8,QString)", false},
    {kController, "sigSystemIdel()", "Contact", "sendAllPresenceData()", false},
    {"Contact", "sigGetTrunkName(quint8,quint8,char*)", "TrunkName", "getTrukNameByNumber(quint8,quint8,char*)", false},
    {"TrunkName", "sigTrunkNameSync()", "BlfSubscription", "updateBlfOnSyncTrunkName()", false},
    {"BlfSubscription", "sigUpdateBlfInfo(BlfStatusInfo_t,quint8,quint8)", "Contact", "updateBlfInfo(BlfStatusInfo_t,quint8,quint8)", false},
    {"Contact", "sigSyncContactCompleted()", "BlfSubscription", "updateBlfOnSyncContact()", false},
    {kController, "sigSystemIdel()", "BlfSubscription", "sendBlfSubscriptionPowerOn()", false},
    {"Contact", "sigGetBlfStatus(char*,BlfStatusInfo_t*)", "BlfSubscription", "getBlfInfo(char*,BlfStatusInfo_t*)", false},
    {"Contact", "sigGetKeyIndex(char*,quint8*)", "BlfSubscription", "getKeyIndex(char*,quint8*)", false},
    {"Contact", "sigGetBlfType(char*,quint8*)", "BlfSubscription", "getBlfTypeByNumber(char*,quint8*)", false},
    {"Contact", "sigGetTrunkString(quint8,char*)", "BlfSubscription", "getTrunkString(quint8,char*)", false},
    {"Contact", "sigGetTrunkPortAndPortNumber(quint8,quint8*,quint8*)", "BlfSubscription", "getTrunkPortAndPortNumber(quint8,quint8*,quint8*)", false},
    {"Contact", "sigReomveGlobalContact(quint16)", "BlfSubscription", "removeGlobalContact(quint16)", false},
    // The daemon link to the handlers.
    {kLink, "sigUpdateCallView()", kCall, "updateCallView()", false},
    {kLink, "sigVoipApplAttached()", kDigit, "resumeSending()", false},
    {kCall, "sigSubmitSignalData(IeSignal_e,subIeSignal_e,void*,quint16,quint8*)", kController, "submitSignalData(IeSignal_e,subIeSignal_e,void*,quint16,quint8*)", false},
};

const int kPhoneRecordLen = 1140;
const int kCosListOffset = 8;
const int kCosListLen = 200;
const int kDirFlagOffsets[3] = {1128, 1131, 1134};
const quint8 kWorkingStatusMax = 2;

}  // namespace

QString AppController::serverString(quint16 index)
{
    return ServerStrings() ? ServerStrings()(index) : QString();
}

void AppController::setObjectFactory(const char *className, ObjectFactory factory)
{
    Factories().insert(className, std::move(factory));
}

void AppController::clearFactories()
{
    Factories().clear();
    ServerStrings() = nullptr;
}

void AppController::setServerStringLookup(std::function<QString(quint16)> lookup)
{
    ServerStrings() = std::move(lookup);
}

AppController::AppController(AppView *view, AppModel *model, QObject *parent)
    : QObject(parent), mModel(model), mView(view)
{
    setObjectName(QStringLiteral("AppController"));

    mAppMenu = Create(kMenu);
    mCommMgr = new CommMgr();
    mUiState = new UiStateInfo();
    connect(mUiState, &UiStateInfo::sigStateChanged, this, &AppController::processUiStateChanged);

    mCallHandler = Create(kCall);
    mDigitHandler = Create(kDigit);
    mMenu = dynamic_cast<MenuLink *>(mAppMenu);
    mCall = dynamic_cast<CallLink *>(mCallHandler);
    mDigits = dynamic_cast<DigitLink *>(mDigitHandler);
    // A handler that does not take the controller's calls is listed.
    if (mAppMenu != nullptr && mMenu == nullptr)
        mUnresolved.noteMember(kMenu, "MenuLink");
    if (mCallHandler != nullptr && mCall == nullptr)
        mUnresolved.noteMember(kCall, "CallLink");
    if (mDigitHandler != nullptr && mDigits == nullptr)
        mUnresolved.noteMember(kDigit, "DigitLink");

    // Views.
    for (BaseConfig *m : AppModel::dbList) {
        setViewContextProperty(m->objectName(), m);
        mConnections << connect(m, &BaseConfig::sigUpdateView, this, &AppController::setViewContextProperty, kUnique);
    }
    publish(QStringLiteral("GeneralCnfgDb"), model->object("GeneralCnfg"));
    publish(QStringLiteral("DebugCnfgDb"), model->object("DebugCnfg"));
    publish(QStringLiteral("AppMenuDb"), mAppMenu);
    publish(QStringLiteral("UiStateInfoDb"), mUiState);
    publish(QStringLiteral("MissedCallLogDb"), model->object("MissedCallLog"));
    publish(QStringLiteral("ReceivedCallLogDb"), model->object("ReceivedCallLog"));
    publish(QStringLiteral("DialedCallLogDb"), model->object("DialedCallLog"));
    publish(QStringLiteral("ScanNwListDb"), model->object("ScanNwList"));
    publish(QStringLiteral("CallHandlerDb"), mCallHandler);
    publish(QStringLiteral("DigitMsgHandlerDb"), mDigitHandler);
    if (mCall != nullptr) {
        publish(QStringLiteral("PendingCallModelDb"), mCall->pendingCallModelObject());
        publish(QStringLiteral("ConferenceCallModelDb"), mCall->conferenceCallModelObject());
    }
    publish(QStringLiteral("TimeDb"), &mTime);

    // Daemon link.
    mConnections << connect(mCommMgr, &CommMgr::sigUpdateSysInfoData, this, &AppController::updateSysInfoData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateSignalData, this, &AppController::updateSignalData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateConfigData, this, &AppController::updateConfigData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateNotificationData, this,
                            &AppController::updateNotificationData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateCallData, this, &AppController::updateCallData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateDigitData, this, &AppController::updateDigitData, kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateDigitAckData, this, &AppController::updateDigitAckData,
                            kUnique)
                 << connect(mCommMgr, &CommMgr::sigUpdateDssKeyData, this, &AppController::updateDssKeyData, kUnique);

    // Outbound senders.
    for (BaseConfig *m : AppModel::dbList) {
        mConnections << connect(m, &BaseConfig::sigSubmitSignalData, this, &AppController::submitSignalData, kUnique)
                     << connect(m, &BaseConfig::sigSubmitConfigData, this, &AppController::submitConfigData, kUnique);
    }
    mConnections << connect(model, &AppModel::sigSubmitSignalData, this, &AppController::submitSignalData, kUnique);

    // Models to the feature-menu model and to one another.
    if (MenuLink *menu = mMenu) {
        for (BaseConfig *m : AppModel::dbList) {
            mConnections << connect(m, &BaseConfig::sigLocalErrorReceived, mAppMenu,
                                    [menu] { menu->localErrorReceived(); })
                         << connect(m, &BaseConfig::sigEnableFlagChanged, mAppMenu,
                                    [menu](quint8 featureId, bool on) { menu->setSetEnableFlag(featureId, on); });
        }
    }
    wireModels();
    for (const QString &end : mUnresolved.entries())
        qWarning().noquote() << "AppController: unresolved" << end;

    emit sigAppMenuReady();
    sInstance = this;
}

AppController::~AppController()
{
    if (sInstance == this)
        sInstance = nullptr;
    for (const QMetaObject::Connection &c : mConnections)
        disconnect(c);
    delete mAppMenu;
    delete mUiState;
    delete mCallHandler;
    delete mDigitHandler;
    delete mCommMgr;
}

AppController *AppController::getInstant()
{
    if (sInstance == nullptr)
        qDebug() << "Appcontroller :: Pointer Value is NULL";
    return sInstance;
}

QObject *AppController::resolve(const char *name)
{
    if (std::strcmp(name, kController) == 0)
        return this;
    if (std::strcmp(name, kMenu) == 0)
        return mAppMenu;
    if (std::strcmp(name, kCall) == 0)
        return mCallHandler;
    if (std::strcmp(name, kDigit) == 0)
        return mDigitHandler;
    if (std::strcmp(name, kLink) == 0)
        return mCommMgr;
    return mModel->object(name);
}

QMetaObject::Connection AppController::wire(const char *senderName, const char *signal, const char *receiverName,
                                            const char *member, bool relay)
{
    return mUnresolved.wire(senderName, resolve(senderName), signal, receiverName, resolve(receiverName), member,
                            relay);
}

void AppController::wireModels()
{
    for (const Wire &w : kWires) {
        const QMetaObject::Connection c = wire(w.sender, w.signal, w.receiver, w.member, w.relay);
        if (c)
            mConnections << c;
    }
}

void AppController::publish(const QString &name, QObject *obj)
{
    if (mView != nullptr && obj != nullptr)
        mView->rootContext()->setContextProperty(name, obj);
}

void AppController::setViewContextProperty(QString name, BaseConfig *opObj)
{
    if (opObj == nullptr)
        return;
    if (!opObj->isListModel()) {
        publish(name, opObj);
    } else if (opObj->isFilterModel()) {
        publish(name, opObj);
        publish(QStringLiteral("filtered") + name, opObj->getListModel());
        if (opObj->isFavModel())
            publish(QStringLiteral("filteredFav") + name, opObj->getFavModel());
    } else {
        publish(name, opObj->getListModel());
    }
}

void AppController::registerCommMgr()
{
    printf("AppController::registerCommMgr\n");
    fflush(stdout);
    mCommMgr->registerService();
}

void AppController::msgHandler()
{
    mCommMgr->msgHandler();
}

void AppController::processUiStateChanged(quint8 state)
{
    if (state == UiStateInfo::StateSystemIdle)
        emit sigSystemIdel();
}

void AppController::badgeCountChange(quint8 featureId, quint8 badgeCount, bool isTonePlay)
{
    if (mMenu != nullptr)
        mMenu->setUpCount(featureId, badgeCount);
    if (isTonePlay && mUiState->state() == UiStateInfo::StateSystemIdle && mModel->links() != nullptr)
        mModel->links()->alertTune();
}

void AppController::getNameFromContact(NumberType_e numbertype, char *pNumber, char *pName)
{
    if (pNumber == nullptr || pNumber[0] == '\0' || mModel->links() == nullptr)
        return;
    mModel->links()->nameByNumber(numbertype, pNumber, pName);
}

void AppController::menuCosChanged()
{
    BaseConfig *phone = qobject_cast<BaseConfig *>(mModel->object("Phone"));
    ModelLinks *links = mModel->links();
    if (links == nullptr || phone == nullptr || phone->getDbPtr() == nullptr || phone->getDbSize() < quint32(kPhoneRecordLen))
        return;
    QByteArray record(static_cast<const char *>(phone->getDbPtr()), kPhoneRecordLen);
    const quint8 status = links->workingStatus();
    if (status > kWorkingStatusMax)
        return;
    if (mMenu != nullptr)
        mMenu->featureCOSChanged(reinterpret_cast<Feature_e *>(record.data() + kCosListOffset + kCosListLen * status));
    bool flags[3];
    for (int i = 0; i < 3; ++i)
        flags[i] = record.at(kDirFlagOffsets[i] + status) != 0;
    links->contactDirFlags(flags[0], flags[1], flags[2]);
}

void AppController::processScreenChanged()
{
    qDebug() << "send signal to master for menu access";
    quint8 one = 1;
    submitSignalData(IE_SIGNAL_TYPE_MENU_ACCESS, SUB_IE_SIGNAL_TYPE_NONE, &one, 1, nullptr);
}

void AppController::sendKey(int key, const QString &text)
{
    DeliverKey(QEvent::KeyPress, key, text);
}

void AppController::sendCharKey(QString text)
{
    sendKey(text.isEmpty() ? 0 : text.at(0).unicode(), text);
}

void AppController::sendBackSpaceKey() { sendKey(Qt::Key_Backspace, QString()); }
void AppController::sendEnterKey() { sendKey(Qt::Key_Enter, QString()); }
void AppController::sendSpaceKey() { sendKey(Qt::Key_Space, QStringLiteral(" ")); }
