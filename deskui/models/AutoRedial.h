// Auto-redial entries (IE 17, autoRedial.cnfg): up to twenty names and
// numbers the PBX redials, packed from entry 0, cancelled one at a time
// through the daemon. The model also builds the home screen's call-back
// and sync list: the automatic call back, the auto-redial entries, the
// reserved trunks and the pending synchronisations.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "ListModelBase.h"

#include "common/FeatureCnfg.h"
#include "common/ListCnfg.h"

// One row of the call-back and sync list.
struct CallbackAndSyncData_t {
    char name[20];
    char number[20];
    qint32 type;  // CallbackRow_e
    qint8 index;  // entry index for types 1 and 2, else -1
};

enum CallbackRow_e {
    CALLBACK_ROW_ACB = 0,
    CALLBACK_ROW_AUTO_REDIAL = 1,
    CALLBACK_ROW_TRUNK_RES = 2,
    CALLBACK_ROW_CONTACT_SYNC = 3,
    CALLBACK_ROW_ACCOUNT_SYNC = 4,
    CALLBACK_ROW_TRUNK_NAME_SYNC = 5,
};

class AutoRedialList : public RowListModel<CallbackAndSyncData_t> {
    Q_OBJECT
    Q_PROPERTY(bool autoRedialEnableFlag READ autoRedialEnableFlag WRITE setAutoRedialEnableFlag NOTIFY
                   sigAutoRedialEnableFlagChanged)
public:
    // 1 call back + 20 auto-redial entries + 10 trunks + 3 synchronisations.
    static constexpr int kMaxRows = 34;

    AutoRedialList();

    bool autoRedialEnableFlag() const { return mEnableFlag; }
    void setAutoRedialEnableFlag(bool flag);
    // True when the cancellation of entry listIndex was handed to the
    // daemon link.
    Q_INVOKABLE bool listClicked(quint8 listIndex);
    // True when a row stands for an auto-redial entry.
    Q_INVOKABLE bool getAutoRedialFlag() const;

    quint8 submitFlag = 0;

public slots:
    void cancelAutoRedial();
    void setbadgeCount(quint8 count);

signals:
    void sigListClicked(quint8 listIndex);
    void sigCancelAutoRedial();
    void sigAutoRedialEnableFlagChanged();
    void sigTotalCount(quint8 count);

private:
    bool mEnableFlag = false;
};

class AutoRedial : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 54;
    // Longest text of the call-back row.
    static const int kAcbTextMax = 18;

    AutoRedial();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_AUTO_REDIAL; }
    quint32 getDbSize() override { return sizeof(AutoRedialCnfg_t); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    void printDbValues();
    AutoRedialList &list() { return mList; }
    const AutoRedialCnfg_t &entry(int i) const { return mRec.current.entry[i]; }

public slots:
    void procListClicked(quint8 listIndex);
    void cancelAutoRedial();
    void trunkReservationLoad(TrunkResCnfg_t *mpTrunkResCnfg, bool flag);
    void setAcbFlag(bool flag, QString tmpacbName, QString tmpacbNumber);
    void setContactSyncFlag(bool flag);
    void setAccountSyncFlag(bool flag);
    void setTrunkNameSyncFlag(bool flag);
    void setAutoRedilaFlag(bool flag);
    // Name of port type trunkPort under the current server type into
    // tmpPtr (18 bytes at least); unknown types leave it alone.
    void getPogetrtString(quint32 trunkPort, char *tmpPtr);

signals:
    void sigGetServerType(quint8 *serverType);

private:
    struct Table {
        AutoRedialCnfg_t entry[AUTO_REDIAL_CNFG_MAX];
    };

    static bool occupied(const AutoRedialCnfg_t &e) { return e.name[0] != '\0' || e.number[0] != '\0'; }
    int occupiedCount() const;
    void load(bool fromConfigDir);
    void fillCallbackAndSyncList();

    FeatureRecord<Table, AutoRedialCnfg_t> mRec;
    TrunkResCnfg_t mTrunkResCnfg{};
    char mAcbText[kAcbTextMax + 1] = {0};
    bool mAcbFlag = false;
    bool mAutoRedialFlag = false;
    bool mTrunkResFlag = false;
    bool mContactSyncFlag = false;
    bool mAccountSyncFlag = false;
    bool mTrunkNameSyncFlag = false;
    AutoRedialList mList;
};
