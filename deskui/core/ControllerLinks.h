// What the application model and the controller call on the call handler,
// the digit handler, the feature-menu model and the models, whose
// libraries this one does not link: the handlers implement their part, the
// model library gives the models' part (ModelLinks) through a factory.
#pragma once

#include "GuiTypes.h"

#include "common/BlfPresence.h"
#include "common/DeviceCnfg.h"
#include "common/UiSignal.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class AppController;
class AppModel;
class UnresolvedList;

// Connections a link made; the controller drops them when it goes.
using Connections = QList<QMetaObject::Connection>;

// Connects sender's signal, direct, to a call that lives as long as
// context; nothing when the call is empty.
template <class Sender, class Signal, class Call>
void ConnectCall(Connections &made, Sender *sender, Signal signal, QObject *context, const Call &call)
{
    if (call)
        made << QObject::connect(sender, signal, context, call, Qt::DirectConnection);
}

// Reason a call ended, as the daemon's clean-up gives it.
enum DataSysDisConnectType_e : int;

class CallLink {
public:
    // Where the handler's requests go; an empty entry stays unconnected.
    struct Requests {
        std::function<void(Feature_e, SubIeFeature_e, void *, quint16, quint8 *)> callData;
        std::function<void(IeDssKey_e, void *, quint16, quint8 *)> dssKeyData;
        std::function<void(IeSignal_e, subIeSignal_e, void *, quint16, quint8 *)> signalData;
        std::function<void(CallLogType_e, const CallLogCnfg_t &)> callLog;
        std::function<void(NumberType_e, char *, char *)> nameOfNumber;
        std::function<void(NumberType_e, quint32, char *, char *)> globalContact;
    };
    virtual ~CallLink() = default;
    virtual Connections connectRequests(QObject *context, const Requests &to) = 0;
    // The daemon sent a call message: the views catch up.
    virtual void updateCallView() = 0;
    virtual void IECallHandler(unsigned char ie, unsigned char subIe, const void *data, quint16 dataLen) = 0;
    virtual void setHookStatus(unsigned char status) = 0;
    virtual void procRemoveAllCallData() = 0;
    virtual void procByeEvent(DataSysDisConnectType_e type) = 0;
    virtual void removeHeldCallInfo(const void *data) = 0;
    virtual void oneTouchTransferResponseReceived(bool received) = 0;
    // The call lists the screens show.
    virtual QObject *pendingCallModelObject() const = 0;
    virtual QObject *conferenceCallModelObject() const = 0;
};

class DigitLink {
public:
    using DigitRequest = std::function<void(IeDigit_e, void *, quint16, quint8 *)>;
    virtual ~DigitLink() = default;
    virtual Connections connectRequests(QObject *context, const DigitRequest &to) = 0;
    virtual void update(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen) = 0;
    // The daemon link is up again: held digits go out.
    virtual void resumeSending() = 0;
};

class MenuLink {
public:
    using LedRequest = std::function<void(Feature_e, bool)>;
    virtual ~MenuLink() = default;
    // The menu's LED changes.
    virtual Connections connectRequests(QObject *context, const LedRequest &to) = 0;
    virtual void featureCOSChanged(Feature_e *pData) = 0;
    virtual void setSetEnableFlag(quint8 featureId, bool setFlag) = 0;
    // A model's request failed locally.
    virtual void localErrorReceived() = 0;
    virtual void setUpCount(quint8 featureId, quint8 count) = 0;
    virtual void updateAllLedIndication() = 0;
};

// The models' part. A model the program did not create is skipped: its
// calls do nothing and its answers are the defaults named here.
class ModelLinks {
public:
    // Made by the application model once its models exist.
    using Factory = std::function<std::unique_ptr<ModelLinks>(AppModel *model)>;
    virtual ~ModelLinks() = default;

    // Wires the models' server-type questions to answer(), whatever asks.
    virtual void connectServerTypeQuestions(AppModel *model) = 0;
    // Wires the models to one another and to the controller, the
    // feature-menu model and the call handler, in this order where several
    // calls follow one signal; an end it cannot reach is noted.
    virtual Connections connectWires(AppController *controller, UnresolvedList &unresolved) = 0;
    // The phone model's server type; false without the model.
    virtual bool serverType(quint8 *type) = 0;
    // The DSS key carrying a feature; false without the phone model.
    virtual bool keyIndexOfFeature(quint8 feature, quint8 *index) = 0;
    // The user's working status; 0 without the status-bar model.
    virtual quint8 workingStatus() = 0;

    virtual void alertTune() = 0;
    virtual void nameByNumber(NumberType_e type, char *number, char *name) = 0;
    virtual void contactDirFlags(bool part1, bool part2, bool part3) = 0;
    virtual void presenceDisableAll() = 0;
    virtual void presenceResponse(quint16 code) = 0;
    virtual void presenceStatus(const PresenceStatusInfo_t &status) = 0;
    virtual void addCallLogEntry(CallLogType_e type, const CallLogCnfg_t &entry) = 0;
    virtual void wifiAnswered() = 0;
    virtual void wifiCurrentName(const QString &ssid) = 0;
    virtual void wifiTimedOut() = 0;
    virtual void scanList(const void *data, quint16 dataLen) = 0;
    virtual void signalStrength(const void *data) = 0;
    virtual void volumeChanged(VolumeStatus_t *status) = 0;
    virtual void blfResponse(BlfResponseCode_e code) = 0;
    virtual void blfStatus(const BlfStatusInfo_t &status, BlfType_e type) = 0;
    virtual void blfAllIdle() = 0;
    virtual void blfOpenEvent() = 0;
    virtual void inactivityExpired() = 0;
};
