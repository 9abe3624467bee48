// Trunk reservations (IE 18, trunkRes.cnfg): up to ten PBX ports reserved
// for this extension, packed from entry 0; which of an entry's two port
// type fields counts depends on the server type. One reservation at a time
// is cancelled through the daemon; the list follows the record.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "ListModelBase.h"

#include "common/FeatureCnfg.h"

class TrunkResList : public RowListModel<TrunkResEntry_t> {
    Q_OBJECT
    Q_PROPERTY(bool trunkResEnableFlag READ trunkResEnableFlag WRITE setTrunkResEnableFlag NOTIFY
                   sigTrunkResEnableFlagChanged)
public:
    TrunkResList();

    bool trunkResEnableFlag() const { return mEnableFlag; }
    void setTrunkResEnableFlag(bool flag);
    // True when the cancellation of entry listIndex was handed to the
    // daemon link.
    Q_INVOKABLE bool listClicked(quint8 listIndex);
    // The occupied entries of rec from entry 0, under the server type asked
    // now.
    void fill(const TrunkResCnfg_t &rec);
    quint8 serverType() const { return mServerType; }

    quint8 submitFlag = 0;

public slots:
    void cancelTrunkRes();

signals:
    void sigListClicked(quint8 listIndex);
    void sigCancelTrunkRes();
    void sigTrunkResEnableFlagChanged();
    void sigGetServerType(quint8 *serverType);

private:
    bool mEnableFlag = false;
    quint8 mServerType = 0;
};

class TrunkRes : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 60;

    TrunkRes();

    // Free under server type serverType.
    static bool isFree(const TrunkResEntry_t &e, quint8 serverType);
    static void makeFree(TrunkResEntry_t &e);

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_TRUNK_RES; }
    quint32 getDbSize() override { return sizeof(TrunkResCnfg_t); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    bool getTrunkFlag();
    void printDbValues();
    TrunkResList &list() { return mList; }
    const TrunkResCnfg_t &current() const { return mRec.current; }

public slots:
    void procListClicked(quint8 listIndex);
    void cancelTrunkRes();
    quint8 getServerType(quint8 *serverType);

signals:
    void sigTrunkResData(TrunkResCnfg_t *mpTrunkResCnfg, bool flag);
    void sigGetServerType(quint8 *serverType);

private:
    void load(bool fromConfigDir);
    void publish();

    FeatureRecord<TrunkResCnfg_t, TrunkResEntry_t> mRec;
    quint8 mServerType = 0;
    TrunkResList mList;
};
