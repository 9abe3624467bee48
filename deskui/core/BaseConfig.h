// Base of every configuration model: its name for views and logs, the
// identity operations the registry and the controller call, the dispatcher
// of inbound configuration IEs and the two submit operations.
//
// Rules for every model (destruction included):
// - The constructor creates the model with no parent and calls
//   registerDbObj(true) (or false where it sets its record itself).
// - The model holds its record and, where it edits it, a pending copy.
// - A list model it publishes is a member object; filter models are
//   allocated with the model as parent and go with its children.
// - The destructor calls unRegisterDbObj() first where the model's rule
//   says so, then its members go in reverse declaration order. The
//   registry entry stays.
#pragma once

#include "common/IeCnfg.h"
#include "common/UiSignal.h"

#include <QObject>
#include <QString>

class BaseConfig : public QObject {
    Q_OBJECT
public:
    explicit BaseConfig(QObject *parent = nullptr);
    ~BaseConfig() override;

    // Identity of the model.
    virtual void setDefaultDb() = 0;
    virtual IeCnfg_e getIeCnfg() = 0;
    virtual quint32 getDbSize() = 0;
    virtual void *getDbPtr() = 0;
    // How the controller publishes the model to the views.
    virtual bool isListModel() { return false; }
    virtual bool isFilterModel() { return false; }
    virtual QObject *getListModel() { return nullptr; }
    virtual QObject *getFavModel() { return nullptr; }
    virtual bool isFavModel() { return false; }

    // Names the object after its most derived class + "Db"; then applies
    // the defaults when asked.
    void registerDbObj(bool setDefaults);
    // Logs the removal and renames the object "UnRegistered".
    void unRegisterDbObj();
    // Asks for a toast; nothing is connected to it.
    void sendToastNotification(const QString &msg);

    // Data length of the inbound IE being handled; a handler that reads
    // more than its record size stays within it.
    quint16 inboundDataLen() const { return mInboundDataLen; }
    void setInboundDataLen(quint16 len) { mInboundDataLen = len; }

public slots:
    // Runs the handler of an inbound sub-IE; true for sub-IEs without one.
    bool iEHandler(SubIeCnfg_e iElem, const void *data);
    void updateView(BaseConfig *obj);
    // Send one Config or Signal IE; true once the daemon link took it.
    bool submitDbObj(SubIeCnfg_e subIe, void *data, quint16 size);
    bool submitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size);
    bool writeDb(SubIeCnfg_e subIe, const void *data = nullptr, bool viewUpdate = true);

    // Inbound sub-IE handlers; the defaults log and refuse.
    virtual bool iESetHandler(const void *data);
    virtual bool iEUpdateFileHandler(const void *data);
    virtual void iEReadFileHandler();
    virtual bool iERequestFileHandler(const void *data);
    virtual bool iESuccessRespHandler(const void *data);
    virtual bool iERejectRespHandler(const void *data);
    virtual bool iELocalErrorRespHandler(const void *data);

signals:
    void sigSubmitConfigData(IeCnfg_e ie, SubIeCnfg_e subIe, void *data, quint16 size, quint8 *voipApplFlag);
    void sigSubmitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size, quint8 *voipApplFlag);
    void sigUpdateView(QString name, BaseConfig *obj);
    void sigSendToastNotification(QString msg);
    void sigEnableFlagChanged(quint8 featureId, bool enabled);
    void sigLocalErrorReceived();

private:
    quint16 mInboundDataLen = 0;
    bool notHandled(const char *handler);

protected:
    // Writes a setting the GUI applies itself. When it cannot be stored
    // (full disk) the local error is signalled and false comes back: the
    // caller keeps its previous record and neither applies nor sends the new
    // one.
    bool storeSetting(const char *fileName, quint8 version, const void *rec, size_t size);
};
