// Call pick-up (IE 22): the calls ringing in the user's pick-up group,
// fetched on request; the daemon stages callpickup.cnfg and answers with
// an update, and the list shows the calls in use.
#pragma once

#include "BaseConfig.h"
#include "ListModelBase.h"

#include "common/FeatureCnfg.h"

class CallPickUpList : public RowListModel<CallPickUpEntry_t> {
    Q_OBJECT
public:
    CallPickUpList();

    Q_INVOKABLE int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return RowListModel<CallPickUpEntry_t>::rowCount(parent);
    }
    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitFileGetRequest();

signals:
    void sigSumbitFileGetRequest(bool *sent);
    void sigRejectResponse();
    void sigUpdateResponse();
    void sigSuccessResponse();
};

class CallPickUp : public BaseConfig {
    Q_OBJECT
public:
    CallPickUp();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_PICKUP; }
    quint32 getDbSize() override { return sizeof(CallPickUpEntry_t); }
    void *getDbPtr() override { return &mTable.entry[0]; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    bool iEUpdateFileHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    CallPickUpList &list() { return mList; }

public slots:
    void submitFileGetRequest(bool *sent);

signals:
    void sigUpdateResponce(bool enable);
    void sigRejectResponce();

private:
    CallPickUpCnfg_t mTable;
    CallPickUpList mList;
};
