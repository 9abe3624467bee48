// Department group call forward (IE 27, feature 131): the forwarding of
// one department group, queried and changed through the daemon one
// request at a time, and the list of department groups in the station
// directory with its name search.
#pragma once

#include "BaseConfig.h"
#include "FavContact.h"
#include "GuiTypes.h"
#include "ListModelBase.h"

#include "common/PbxFeatureCnfg.h"

// One department group of the station directory.
struct DepGrpList_t {
    char name[19];
    char number[7];
};

class DepGrpList : public RowListModel<DepGrpList_t> {
    Q_OBJECT
public:
    DepGrpList();

    void insertDepGrpContact(const DepGrpList_t &row) { append(row); }
    void clearList();
};

class DepGrpCallFwd : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(QString searchPredicate READ searchPredicate WRITE setSearchPredicate NOTIFY sigSearchPredicateChanged)
public:
    static const quint8 kFeatureId = 131;

    DepGrpCallFwd();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_DEP_GRP_CALL_FORWARD; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    QObject *getListModel() override { return mFilter; }

    void iEReadFileHandler() override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    // Each true when the request was handed to the daemon link.
    Q_INVOKABLE bool submitViewData(QString depGrpNumber);
    Q_INVOKABLE bool submitViewData(quint8 callFwdType, quint8 destType, QString destNumber);
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE bool getEnableFlag() const { return mCnfg.enableFlag != 0; }
    Q_INVOKABLE QString getDepGrpNumber() const;
    Q_INVOKABLE quint8 getCallFwdType() const { return quint8(mCnfg.callFwdType); }
    Q_INVOKABLE quint8 getDestinationType() const { return quint8(mCnfg.destType); }
    Q_INVOKABLE QString getDestinationNumber() const;
    Q_INVOKABLE QString getDepGrpNameNumber();
    Q_INVOKABLE quint8 depGrpListCount() const { return quint8(mList.rowCount()); }

    QString searchPredicate() const { return mSearchPredicate; }
    DepGrpList &list() { return mList; }
    SortFilterModel *filterModel() const { return mFilter; }

public slots:
    void setSearchPredicate(QString nSearchPredicate);
    void syncDepartmentGrpList();

signals:
    void sigStopPorocessing(quint8 cnfgResponse);
    void sigSearchPredicateChanged(QString nSearchPredicate);
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);
    void sigNoSearchResult();
    void sigSearchResult();
    void sigLocalErrorReceived();
    void sigGetServerType(quint8 *serverType);

private:
    bool send(SubIeCnfg_e subIe, void *payload, quint16 size);
    // The outstanding request, ended; SUB_IE_CNFG_NONE when none.
    SubIeCnfg_e endRequest();
    void readCnfg(bool fromConfigDir);
    void rebuild(bool fromConfigDir);
    void dump(const DepGrpCallFwdCnfg_t &c) const;

    DepGrpCallFwdCnfg_t mCnfg{};
    DepGrpCallFwdCnfg_t mPayload{};
    SubIeCnfg_e mLastRequest = SUB_IE_CNFG_NONE;
    DepGrpList mList;
    SortFilterModel *mFilter;
    QString mSearchPredicate;
};
