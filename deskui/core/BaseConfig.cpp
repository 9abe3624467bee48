/*
 * Routes configuration traffic between one model and its surroundings. Inbound IEs enter through
 * iEHandler, which picks one virtual handler by sub-IE; the handlers here log and refuse until a
 * model overrides them. Outbound records leave as signals that carry pointers, and the receiver
 * writes its answer back through one of them. The name given at registration identifies the model
 * in view updates and logs.
 */
#include "BaseConfig.h"

#include "CnfgKit.h"

#include <QDebug>
#include <QMetaObject>

BaseConfig::BaseConfig(QObject *parent) : QObject(parent) {}

BaseConfig::~BaseConfig() = default;

void BaseConfig::registerDbObj(bool setDefaults)
{
    // className() follows the object's dynamic type at this moment, so the call belongs in the
    // final class's constructor: made from an intermediate base it would name that base. A class
    // Foo becomes "FooDb".
    setObjectName(QString::fromLatin1(metaObject()->className()) + QStringLiteral("Db"));
    if (setDefaults)
        setDefaultDb();
}

void BaseConfig::unRegisterDbObj()
{
    qDebug() << "db:" << objectName() << "obj removed";
    setObjectName(QStringLiteral("UnRegistered"));
}

void BaseConfig::sendToastNotification(const QString &msg)
{
    emit sigSendToastNotification(msg);
}

bool BaseConfig::iEHandler(SubIeCnfg_e iElem, const void *data)
{
    switch (iElem) {
    case SUB_IE_CNFG_READ_FILE:
        iEReadFileHandler();
        return true;
    case SUB_IE_CNFG_UPDATE_FILE:
        return iEUpdateFileHandler(data);
    case SUB_IE_CNFG_REQUEST_FILE:
        return iERequestFileHandler(data);
    case SUB_IE_CNFG_SUCCESS_RESP:
        return iESuccessRespHandler(data);
    case SUB_IE_CNFG_REJECT_RESP:
        return iERejectRespHandler(data);
    case SUB_IE_CNFG_LOCAL_ERROR_RESP:
        // Goes out before the handler runs, so listeners hear of the error even where the model
        // has no handler of its own.
        emit sigLocalErrorReceived();
        return iELocalErrorRespHandler(data);
    case SUB_IE_CNFG_SET:
        return iESetHandler(data);
    default:
        qWarning() << "invalid subIe received from master" << int(iElem);
        return true;
    }
}

void BaseConfig::updateView(BaseConfig *obj)
{
    emit sigUpdateView(objectName(), obj);
}

bool BaseConfig::submitDbObj(SubIeCnfg_e subIe, void *data, quint16 size)
{
    // The receiver must write flag before emit returns, which takes a direct connection: a queued
    // one would keep a pointer into a finished stack frame. With no receiver flag stays 0 and the
    // result is false.
    quint8 flag = 0;
    emit sigSubmitConfigData(getIeCnfg(), subIe, data, size, &flag);
    return flag != 0;
}

bool BaseConfig::submitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size)
{
    quint8 flag = 0;
    emit sigSubmitSignalData(ie, subIe, data, size, &flag);
    return flag != 0;
}

bool BaseConfig::writeDb(SubIeCnfg_e subIe, const void *data, bool viewUpdate)
{
    Q_UNUSED(viewUpdate);
    iEHandler(subIe, data);
    return false;
}

bool BaseConfig::storeSetting(const char *fileName, quint8 version, const void *rec, size_t size)
{
    if (CnfgKit::WriteGuiFile(fileName, version, rec, size))
        return true;
    qWarning() << "Setting not stored, kept the previous one:" << fileName;
    emit sigLocalErrorReceived();
    return false;
}

bool BaseConfig::notHandled(const char *handler)
{
    qDebug() << (QByteArray(handler) + "() not handled in").constData() << objectName();
    return false;
}

bool BaseConfig::iESetHandler(const void *) { return notHandled("iESetHandler"); }
bool BaseConfig::iEUpdateFileHandler(const void *) { return notHandled("iEUpdateFileHandler"); }
// Drops the false, so iEHandler reports true for a read even when the model does not override
// this.
void BaseConfig::iEReadFileHandler() { notHandled("iEReadFileHandler"); }
bool BaseConfig::iERequestFileHandler(const void *) { return notHandled("iERequestFileHandler"); }
bool BaseConfig::iESuccessRespHandler(const void *) { return notHandled("iESuccessRespHandler"); }
bool BaseConfig::iERejectRespHandler(const void *) { return notHandled("iERejectRespHandler"); }
bool BaseConfig::iELocalErrorRespHandler(const void *) { return notHandled("iELocalErrorRespHandler"); }
