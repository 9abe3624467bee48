#include "AppModel.h"

#include "CnfgKit.h"
#include "DebugCnfg.h"

#include "common/UiMsg.h"

#include <QDebug>
#include <QMetaMethod>
#include <QTimer>

#include <cstring>

QHash<quint8, BaseConfig *> AppModel::dbList;

const AppModel::ModelSlot AppModel::creationOrder[AppModel::kModelCount] = {
    {"AutoRedial", IE_CNFG_AUTO_REDIAL},
    {"Presence", IE_CNFG_PRESENCE},
    {"StatusBar", IE_CNFG_STATUS_BAR},
    {"TrunkRes", IE_CNFG_TRUNK_RESERVATION},
    {"Accessories", IE_CNFG_ACCESSORIES},
    {"AccountCode", IE_CNFG_ACCOUNT_CODE},
    {"Alarm", IE_CNFG_ALARM},
    {"CallAnswerType", IE_CNFG_CALL_ANSWER_TYPE},
    {"CallCost", IE_CNFG_CALL_COST},
    {"CallFwd", IE_CNFG_CALL_FORWARD},
    {"CallFwdScheduled", IE_CNFG_CALL_FORWARD_SCHEDULED},
    {"CallFwdNotRegister", IE_CNFG_CALL_FORWARD_NOT_REGISTERED},
    {"CancelAllFeatures", IE_CNFG_CANCEL_ALL_FEATURES},
    {"ConferenceDialIn", IE_CNFG_CONFERENCE_DIAL_IN},
    {"Contact", IE_CNFG_CONTACT},
    {"DebugCnfg", IE_CNFG_DEBUG},
    {"DisplayControl", IE_CNFG_DISPLAY},
    {"DoNotDisturb", IE_CNFG_DND},
    {"DynamicLock", IE_CNFG_DYNAMIC_LOCK},
    {"GeneralCnfg", IE_CNFG_GENERAL},
    {"Hotline", IE_CNFG_HOTLINE},
    {"NetworkSettings", IE_CNFG_NETWORK},
    {"Phone", IE_CNFG_PHONE},
    {"Reminder", IE_CNFG_REMINDER},
    {"RingerControl", IE_CNFG_RINGER},
    {"SystemInfo", IE_CNFG_SYSTEM_INFO},
    {"VolumeControl", IE_CNFG_VOLUME},
    {"WiFiSettings", IE_CNFG_WIFI},
    {"OneTouchTransfer", IE_CNFG_ONE_TOUCH_TRANSFER},
    {"PageZone", IE_CNFG_PAGE_ZONE},
    {"CallPickUp", IE_CNFG_CALL_PICKUP},
    {"MessageWait", IE_CNFG_MESSAGE_WAIT},
    {"TrunkName", IE_CNFG_TRUNK_NAME},
    {"BlfSubscription", IE_CNFG_BLF},
    {"TolvaDoor", IE_CNFG_TOLVA_DOOR},
    {"DepGrpCallFwd", IE_CNFG_DEP_GRP_CALL_FORWARD},
    {"SAMode", IE_CNFG_SA_MODE},
    {"LocalConfig", IE_CNFG_LOCAL_CONFIG},
};

const char *const AppModel::objectOrder[AppModel::kObjectCount] = {
    "MissedCallLog", "DialedCallLog", "ReceivedCallLog", "ScanNwList",
};

namespace {

const quint8 kSubIeLimit = 12;
QHash<QByteArray, AppModel::ModelFactory> &ModelFactories()
{
    static QHash<QByteArray, AppModel::ModelFactory> factories;
    return factories;
}

ModelLinks::Factory &LinksFactory()
{
    static ModelLinks::Factory factory;
    return factory;
}

QHash<QByteArray, AppModel::ObjectFactory> &ObjectFactories()
{
    static QHash<QByteArray, AppModel::ObjectFactory> factories;
    return factories;
}

void InstallBuiltInFactories()
{
    ModelFactories().insert("DebugCnfg", [] { return static_cast<BaseConfig *>(new DebugCnfg()); });
}

// Installs the built-in factories once, before any caller adds its own.
bool EnsureBuiltIns()
{
    static const bool done = (InstallBuiltInFactories(), true);
    return done;
}

// The object a class's factory makes; null without a factory.
template <class Factory>
auto Make(const QHash<QByteArray, Factory> &factories, const char *className) -> decltype(Factory()())
{
    const auto it = factories.constFind(className);
    return (it != factories.constEnd() && *it) ? (*it)() : nullptr;
}

void LogStart(BaseConfig *model)
{
    qDebug() << " dbObject :" << model->objectName() << "------------------------------ Start\n";
}

void LogEnd(BaseConfig *model)
{
    qDebug() << " dbObject :" << model->objectName() << "------------------------------ End\n";
}

}  // namespace

void AppModel::setModelFactory(const char *className, ModelFactory factory)
{
    EnsureBuiltIns();
    ModelFactories().insert(className, std::move(factory));
}

void AppModel::setObjectFactory(const char *className, ObjectFactory factory)
{
    ObjectFactories().insert(className, std::move(factory));
}

void AppModel::clearFactories()
{
    EnsureBuiltIns();
    ModelFactories().clear();
    ObjectFactories().clear();
    InstallBuiltInFactories();
}

void AppModel::setLinksFactory(ModelLinks::Factory factory)
{
    LinksFactory() = std::move(factory);
}

AppModel::AppModel(QObject *parent) : QObject(parent)
{
    EnsureBuiltIns();
    setObjectName(QStringLiteral("AppModel"));
    mScheduler = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };
    for (const ModelSlot &slot : creationOrder) {
        BaseConfig *model = Make(ModelFactories(), slot.className);
        if (model == nullptr)
            continue;
        mCreated.append(model);
        mObjects.insert(slot.className, model);
        registerModel(model);
    }
    for (const char *name : objectOrder) {
        QObject *obj = Make(ObjectFactories(), name);
        if (obj == nullptr)
            continue;
        mCreated.append(obj);
        mObjects.insert(name, obj);
    }
    if (LinksFactory())
        mLinks = LinksFactory()(this);
    if (mLinks)
        mLinks->connectServerTypeQuestions(this);
}

AppModel::~AppModel()
{
    // The registry must not outlive the models it points at.
    dbList.clear();
    for (int i = mCreated.size() - 1; i >= 0; --i)
        delete mCreated[i];
}

void AppModel::registerModel(BaseConfig *model)
{
    dbList.insert(static_cast<quint8>(model->getIeCnfg()), model);
}

BaseConfig *AppModel::getInstant(IeCnfg_e ie)
{
    BaseConfig *model = dbList.value(static_cast<quint8>(ie), nullptr);
    if (model != nullptr)
        qDebug() << "AppModel :: Instant of IE " << model->objectName();
    else
        qDebug() << "AppModel :: Instant of IE ";
    return model;
}

QObject *AppModel::object(const char *className) const
{
    return mObjects.value(className, nullptr);
}

void AppModel::getServerType(quint8 *ServerType)
{
    quint8 type = 0;
    if (ServerType != nullptr && mLinks && mLinks->serverType(&type))
        *ServerType = type;
}

void AppModel::runWriteDb(BaseConfig *model, SubIeCnfg_e subIe, const void *data, quint16 dataLen)
{
    LogStart(model);
    if (data == nullptr) {
        model->setInboundDataLen(0);
        model->writeDb(subIe, nullptr, true);
    } else {
        // Aligned copy, zero-filled past dataLen, never shorter than the
        // model's record or one queue message.
        const quint32 size = qMax<quint32>(qMax<quint32>(dataLen, model->getDbSize()), UI_MSG_MAX_TEXT);
        QByteArray copy(static_cast<int>(size), '\0');
        std::memcpy(copy.data(), data, dataLen);
        model->setInboundDataLen(dataLen);
        model->writeDb(subIe, copy.constData(), true);
    }
    model->setInboundDataLen(0);
    LogEnd(model);
}

void AppModel::updateObjectData()
{
    // The phone model first: the models that ask for the server type load
    // after it; then the creation order.
    QList<BaseConfig *> order;
    if (BaseConfig *phone = dbList.value(IE_CNFG_PHONE, nullptr))
        order << phone;
    for (QObject *obj : mCreated) {
        BaseConfig *model = qobject_cast<BaseConfig *>(obj);
        if (model != nullptr && !order.contains(model) && dbList.value(quint8(model->getIeCnfg())) == model)
            order << model;
    }
    for (BaseConfig *model : order)
        runWriteDb(model, SUB_IE_CNFG_READ_FILE, nullptr, 0);
    quint8 flag = 0;
    emit sigSubmitSignalData(IE_SIGNAL_TYPE_MODELS_REFRESHED, SUB_IE_SIGNAL_TYPE_GENERAL, nullptr, 0, &flag);
}

void AppModel::UpdateConfigData(quint8 ie, quint8 subIe, const void *data, quint16 dataLen)
{
    if (ie == IE_CNFG_ALL_FILES) {
        // The daemon (re)started: no request waits for an answer any more.
        OutstandingRequest::endAll();
        mScheduler(kReReadDelayMs, [this] { updateObjectData(); });
        return;
    }
    if (subIe >= kSubIeLimit) {
        qWarning() << "invalid subie is received" << int(subIe);
        return;
    }
    BaseConfig *model = dbList.value(ie, nullptr);
    if (model == nullptr)
        return;
    runWriteDb(model, static_cast<SubIeCnfg_e>(subIe), data, data == nullptr ? 0 : dataLen);
}
