// Hub of the GUI: creates the daemon link, the UI state record and the
// handlers, publishes every model to the views, wires the models, and
// frames the GUI's requests and routes the daemon's messages.
//
// The feature-menu model, the call handler and the digit handler come from
// factories set before construction and are called through their links
// (ControllerLinks.h); the models through the application model's links.
// Whatever is not there is skipped and listed in unresolved(); the models'
// wires are made by their links.
#pragma once

#include "AppModel.h"
#include "AppView.h"
#include "BaseConfig.h"
#include "UnresolvedList.h"
#include "CommMgr.h"
#include "ControllerLinks.h"
#include "GuiTypes.h"
#include "UiStateInfo.h"

#include "common/UiSignal.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AppController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString emptyString READ emptyString CONSTANT)
public:
    using ObjectFactory = std::function<QObject *()>;
    // Factories of the objects the controller creates ("AppMenu",
    // "CallHandler", "DigitMsgHandler"); set before construction.
    static void setObjectFactory(const char *className, ObjectFactory factory);
    static void clearFactories();
    // Server-provided text of a string index in the current language.
    static void setServerStringLookup(std::function<QString(quint16)> lookup);

    AppController(AppView *view, AppModel *model, QObject *parent = nullptr);
    ~AppController() override;

    static AppController *getInstant();

    QString emptyString() const { return QString(); }
    CommMgr *commMgr() const { return mCommMgr; }
    UiStateInfo *uiStateInfo() const { return mUiState; }
    QObject *appMenu() const { return mAppMenu; }
    QObject *callHandler() const { return mCallHandler; }
    // The call handler through the controller's calls; null when it is
    // absent or of another kind.
    CallLink *callLink() const { return mCall; }
    QObject *digitMsgHandler() const { return mDigitHandler; }
    // The ends the controller could not wire at start-up (an object not
    // created or of another class), one entry each.
    const QStringList &unresolved() const { return mUnresolved.entries(); }

signals:
    void updateLanguage();
    void sigAppMenuReady();
    void sigToastNotificationReceive(QString message);
    void sigSystemIdel();

public slots:
    void setViewContextProperty(QString name, BaseConfig *opObj);
    void registerCommMgr();
    void msgHandler();
    void processUiStateChanged(quint8 state);
    void badgeCountChange(quint8 featureId, quint8 badgeCount, bool isTonePlay);
    void getNameFromContact(NumberType_e numbertype, char *pNumber, char *pName);
    void menuCosChanged();
    void processScreenChanged();
    void sendCharKey(QString text);
    void sendBackSpaceKey();
    void sendEnterKey();
    void sendSpaceKey();

    // Requests to the daemon. The flag byte gets 1 when the daemon link
    // took the message and 0 when it was refused.
    void submitConfigData(IeCnfg_e ie, SubIeCnfg_e subIe, void *pIeData, quint16 size, quint8 *voipApplFlag);
    void submitDssKeyData(IeDssKey_e ie, void *data, quint16 size, quint8 *voipApplFlag);
    void submitDigitData(IeDigit_e ie, void *data, quint16 size, quint8 *voipApplFlag);
    void submitCallData(Feature_e featureId, SubIeFeature_e subIe, void *pIeData, quint16 size,
                        quint8 *voipApplFlag);
    void submitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *pIeData, quint16 size, quint8 *voipApplFlag);
    void submitLedData(Feature_e featureId, bool ledStatus);
    void sendCallLogData(CallLogType_e calllogtype, const CallLogCnfg_t &callLogData);

    // Messages from the daemon, one call per IE; every read stays within
    // dataLen.
    void updateConfigData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateNotificationData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateSysInfoData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateDssKeyData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateDigitData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateDigitAckData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateCallData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void updateSignalData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);

private:
    // Sends one message with one IE when the link is ready; the result
    // goes to the flag byte when there is one.
    bool sendOneIe(quint8 type, quint8 ie, quint8 subIe, const void *data, quint16 size, quint8 *flag,
                   const char *refusal, bool checkReady);
    static QString serverString(quint16 index);
    void publish(const QString &name, QObject *obj);
    // The handlers' requests to the controller, the daemon link to the
    // handlers, then the models' wires; an end not reached is noted.
    void wireHandlers();
    void sendKey(int key, const QString &text);

    AppModel *mModel;
    AppView *mView;
    QObject *mAppMenu = nullptr;
    UiStateInfo *mUiState = nullptr;
    CommMgr *mCommMgr = nullptr;
    QObject *mDigitHandler = nullptr;
    QObject *mCallHandler = nullptr;
    // The same objects through what the controller calls on them (null
    // when the object is absent).
    MenuLink *mMenu = nullptr;
    CallLink *mCall = nullptr;
    DigitLink *mDigits = nullptr;
    QList<QMetaObject::Connection> mConnections;
    UnresolvedList mUnresolved;

    static AppController *sInstance;
};
