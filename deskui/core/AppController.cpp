/*
 * Joins the daemon link, the models, the menu and the call and digit handlers, and exposes them to
 * QML. The constructor creates the handlers through registered factories, so factories must be set
 * before a controller is built. Each handler is then reached through a link interface, and one
 * that lacks it is listed as unresolved and left unwired. Incoming data flows from CommMgr signals
 * to the update slots; outgoing requests come back through callbacks or model signals to the
 * submit methods. The connections are kept in a list so that the destructor can cut them before it
 * deletes anything.
 */
#include "AppController.h"

#include "KeyDelivery.h"

#include "Clock.h"

#include "common/UiMsg.h"

#include <QDebug>
#include <QHash>
#include <QQmlContext>

#include <cstdio>
#include <cstring>

// The controller built last, or null once that one is destroyed.
AppController *AppController::sInstance = nullptr;

namespace {

// Direct delivery runs the slot before the emit returns, so pointers passed in a signal are still
// valid there. Qt can detect duplicates only for member-function slots, which is why the lambda
// connections below do without this type.
const Qt::ConnectionType kUnique = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);

// A function-local static is built on first use, so registering from another file's static
// initialiser works too.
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

// Gives null both for an unknown name and for an empty factory; the constructor lists either as
// missing.
QObject *Create(const char *name)
{
    const auto it = Factories().constFind(name);
    return (it != Factories().constEnd() && *it) ? (*it)() : nullptr;
}

// Names of the objects the controller creates.
const char kMenu[] = "AppMenu";
const char kCall[] = "CallHandler";
const char kDigit[] = "DigitMsgHandler";

// Shortest Phone record that menuCosChanged() accepts. The highest offset it reads is 1134 + 2 =
// 1136.
const int kPhoneRecordLen = 1140;
const int kCosListOffset = 8;
const int kCosListLen = 200;
// Each of the three flags has one byte per working status, hence the step of 3.
const int kDirFlagOffsets[3] = {1128, 1131, 1134};
const quint8 kWorkingStatusMax = 2;

}  // namespace

// Without a lookup the result is an empty string.
QString AppController::serverString(quint16 index)
{
    return ServerStrings() ? ServerStrings()(index) : QString();
}

// A later call for the same name replaces the factory, but controllers already built keep their
// objects.
void AppController::setObjectFactory(const char *className, ObjectFactory factory)
{
    Factories().insert(className, std::move(factory));
}

// The string lookup goes as well, so a test that clears the factories has to set it again.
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
    // A failed cast leaves the link null while the object stays alive and is still published.
    // Every later use of a link therefore tests it for null.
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
    // Handlers that were not created at all are noted separately from those with the wrong
    // interface.
    for (const auto &made : {std::make_pair(kMenu, mAppMenu), std::make_pair(kCall, mCallHandler),
                             std::make_pair(kDigit, mDigitHandler)})
        if (made.second == nullptr)
            mUnresolved.noteMissing(made.first);

    // Views.
    for (BaseConfig *m : AppModel::dbList) {
        // Published once now and again on each sigUpdateView, so that QML gets the current model
        // objects.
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
        // The menu object is the context of these lambdas, so Qt drops the connections when it is
        // destroyed and the captured pointer is not used afterwards.
        for (BaseConfig *m : AppModel::dbList) {
            mConnections << connect(m, &BaseConfig::sigLocalErrorReceived, mAppMenu,
                                    [menu] { menu->localErrorReceived(); })
                         << connect(m, &BaseConfig::sigEnableFlagChanged, mAppMenu,
                                    [menu](quint8 featureId, bool on) { menu->setSetEnableFlag(featureId, on); });
        }
    }
    // Needs all the objects created above and may add entries of its own to the unresolved list,
    // so the warnings are printed after it.
    wireHandlers();
    for (const QString &end : mUnresolved.entries())
        qWarning().noquote() << "AppController: unresolved" << end;

    emit sigAppMenuReady();
    // Set last: until here getInstant() returns the previous controller or null, also for slots
    // run by the signal above.
    sInstance = this;
}

AppController::~AppController()
{
    // Another controller may have taken the place since. Destroying the newest one leaves null and
    // does not bring an older one back.
    if (sInstance == this)
        sInstance = nullptr;
    // Comes before the deletes, so that a signal from an object being destroyed cannot reach a
    // lambda that holds a deleted handler.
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

// Handlers receive callbacks instead of a controller pointer and so do not depend on this class.
// The callbacks capture this, so the connections returned by connectRequests() must end with the
// controller.
void AppController::wireHandlers()
{
    if (mCall != nullptr) {
        CallLink::Requests requests;
        // The name comes back through the caller's own buffer.
        requests.nameOfNumber = [this](NumberType_e type, char *number, char *name) {
            getNameFromContact(type, number, name);
        };
        requests.callData = [this](Feature_e feature, SubIeFeature_e subIe, void *data, quint16 size, quint8 *flag) {
            submitCallData(feature, subIe, data, size, flag);
        };
        requests.dssKeyData = [this](IeDssKey_e ie, void *data, quint16 size, quint8 *flag) {
            submitDssKeyData(ie, data, size, flag);
        };
        requests.callLog = [this](CallLogType_e type, const CallLogCnfg_t &entry) { sendCallLogData(type, entry); };
        requests.signalData = [this](IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size, quint8 *flag) {
            submitSignalData(ie, subIe, data, size, flag);
        };
        mConnections << mCall->connectRequests(this, requests);
        CallLink *call = mCall;
        mConnections << connect(mCommMgr, &CommMgr::sigUpdateCallView, mCallHandler, [call] { call->updateCallView(); });
    }
    if (DigitLink *digits = mDigits) {
        mConnections << digits->connectRequests(this, [this](IeDigit_e ie, void *data, quint16 size, quint8 *flag) {
            submitDigitData(ie, data, size, flag);
        });
        // Digits typed while the link was down stay in the handler's buffer; this sends the unsent
        // rest when the daemon attaches.
        mConnections << connect(mCommMgr, &CommMgr::sigVoipApplAttached, mDigitHandler,
                                [digits] { digits->resumeSending(); });
    }
    if (mMenu != nullptr)
        mConnections << mMenu->connectRequests(this, [this](Feature_e feature, bool on) { submitLedData(feature, on); });
    // The model's links wire themselves and share the same unresolved list.
    if (mModel->links() != nullptr)
        mConnections << mModel->links()->connectWires(this, mUnresolved);
}

// With a null view, as in the tests, publishing does nothing. A null object is skipped too, so its
// name stays undefined in QML.
void AppController::publish(const QString &name, QObject *obj)
{
    if (mView != nullptr && obj != nullptr)
        mView->rootContext()->setContextProperty(name, obj);
}

// A plain object is published as itself and a list model only through its inner list. A filter
// model needs both: for a name X it gives X and filteredX, plus filteredFavX if it has favourites.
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

// Kept apart from the constructor, so a controller can be built and wired without opening the
// daemon link.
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

// The menu gets the count in any state, but the tune plays only while the system is idle.
void AppController::badgeCountChange(quint8 featureId, quint8 badgeCount, bool isTonePlay)
{
    if (mMenu != nullptr)
        mMenu->setUpCount(featureId, badgeCount);
    if (isTonePlay && mUiState->state() == UiStateInfo::StateSystemIdle && mModel->links() != nullptr)
        mModel->links()->alertTune();
}

// On an early return pName is left untouched, so the caller must set it to a usable value first.
void AppController::getNameFromContact(NumberType_e numbertype, char *pNumber, char *pName)
{
    if (pNumber == nullptr || pNumber[0] == '\0' || mModel->links() == nullptr)
        return;
    mModel->links()->nameByNumber(numbertype, pNumber, pName);
}

// Picks the part of the Phone record that belongs to the current working status and hands it to
// the menu and the contact directory. For status 1 the feature list starts at 8 + 200 = 208 and
// the flags are the bytes 1129, 1132 and 1135. A missing or short record changes nothing.
void AppController::menuCosChanged()
{
    BaseConfig *phone = qobject_cast<BaseConfig *>(mModel->object("Phone"));
    ModelLinks *links = mModel->links();
    if (links == nullptr || phone == nullptr || phone->getDbPtr() == nullptr || phone->getDbSize() < quint32(kPhoneRecordLen))
        return;
    // Works on a copy because the menu takes a writable pointer. The copy ends with this method,
    // so the menu must not keep that pointer.
    QByteArray record(static_cast<const char *>(phone->getDbPtr()), kPhoneRecordLen);
    const quint8 status = links->workingStatus();
    // Status 3 would start at 608, behind the three lists, and would read the next flag's bytes.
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
    // The key code is the first UTF-16 unit as it stands, so "a" gives 97 and not Qt::Key_A, which
    // is 65. The empty check is needed because at(0) is invalid on an empty string.
    sendKey(text.isEmpty() ? 0 : text.at(0).unicode(), text);
}

void AppController::sendBackSpaceKey() { sendKey(Qt::Key_Backspace, QString()); }
// Qt::Key_Enter is the keypad key; a receiver that handles only Qt::Key_Return does not see it.
void AppController::sendEnterKey() { sendKey(Qt::Key_Enter, QString()); }
// Unlike the two keys above, space carries text, which input fields need in order to insert it.
void AppController::sendSpaceKey() { sendKey(Qt::Key_Space, QStringLiteral(" ")); }
