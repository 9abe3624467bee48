// Trunk names (IE 24, trunknamelist.cnfg): the PBX's names of its trunks,
// grouped by trunk kind; listed for trunk key programming and looked up by
// number and port type. A newer file is fetched only when the user asks
// (the sync flag shows it on the home screen).
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

// One presented row and one slot of the look-up table.
struct TrunkNameList_t {
    char name[20];
    quint16 number;
    quint32 trunkPort;     // server types other than 9
    quint32 qrbTrunkPort;  // server type 9
};

class TrunkNameList : public RowListModel<TrunkNameList_t> {
    Q_OBJECT
public:
    TrunkNameList();

    Q_INVOKABLE int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return RowListModel<TrunkNameList_t>::rowCount(parent);
    }
    Q_INVOKABLE void submitTrunkNameFileGetRequest() { emit sigTrunNameFileUpdate(); }
    // False: nothing takes the view's data.
    Q_INVOKABLE bool submitViewData();
    // Takes the server type its owner loaded with.
    void updateServerType() { emit sigGetServerType(&mServerType); }

signals:
    void sigSubmitViewData();
    void sigTrunNameFileUpdate();
    void sigGetServerType(quint8 *serverType);

private:
    bool mSubmitResult = false;
    quint8 mServerType = 0;
};

class TrunkName : public BaseConfig {
    Q_OBJECT
public:
    TrunkName();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_TRUNK_NAME; }
    quint32 getDbSize() override { return sizeof(mRec.current); }
    void *getDbPtr() override { return &mRec.current; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iERequestFileHandler(const void *data) override;

    bool syncFlag() const { return mSyncFlag; }
    TrunkNameList &list() { return mList; }

public slots:
    // Name of trunk number with portType into namePtr (20 bytes at least);
    // left alone without a match.
    void getTrukNameByNumber(quint8 number, quint8 portType, char *namePtr);
    void submitFileGetRequest();
    void getServerType(quint8 *serverType);

signals:
    void sigSynTrunkNameFlag(bool flag);
    void sigTrunkNameSync();
    void sigGetServerType(quint8 *serverType);

private:
    struct Table {
        TrunkNameCnfg_t entry[TRUNK_NAME_CNFG_MAX];
    };

    void setSyncFlag(bool flag);
    bool loadTrunkNames(bool fromConfigDir);
    void fillTable();

    FeatureRecord<Table> mRec;
    TrunkNameList mList;
    bool mSyncFlag = false;
    bool mFileRequestFlag = false;
    TrunkNameList_t mTrunkNameTable[TRUNK_NAME_CNFG_MAX];
    quint8 mServerType = 0;
};
