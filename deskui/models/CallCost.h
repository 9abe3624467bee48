// Charges of the last ten charged calls (IE 10): the daemon pushes each as
// a set IE, the model adds the directory name, keeps the newest ten first
// in its own file callCost.cnfg (version byte, then the entries) and shows
// them through CallCostList. Nothing is sent back.
#pragma once

#include "BaseConfig.h"
#include "GuiTypes.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

class CallCostList : public RowListModel<CallCostCnfg_t> {
    Q_OBJECT
public:
    CallCostList();

    // True when a receiver of sigSubmitViewData set submitFlag.
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE int count() const { return items().size(); }

    quint8 submitFlag = 0;

signals:
    void sigSubmitViewData();
    void sigSuccessResponce();
    void sigRejectResponce();
};

class CallCost : public BaseConfig {
    Q_OBJECT
public:
    // Longest name kept with an entry.
    static const int kNameMax = 12;

    CallCost();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_COST; }
    quint32 getDbSize() override { return sizeof(CallCostCnfg_t); }
    void *getDbPtr() override { return &mEntries[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }
    bool iESetHandler(const void *data) override;

    CallCostList &list() { return mList; }
    const CallCostCnfg_t &entry(int i) const { return mEntries[i]; }

signals:
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);
    void sigSuccessResponce();
    void sigRejectResponce();

private:
    void fillList();

    quint8 mVersion = 0;
    CallCostCnfg_t mEntries[CALL_COST_CNFG_MAX];
    CallCostList mList;
};
