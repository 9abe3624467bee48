// The general feature record (IE 30, general.cnfg): keypad lock and the
// user password, walk-in, CLIR, live call screening, the automatic call
// back entry, the repeat-alarm flag and the voice-mail and message-wait
// counts. Each request is a short operation led by its ChildIeCnfg_e code;
// a success applies only that operation. The user password is stored
// encoded in the file; the system password field is kept as read.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"

#include "common/FeatureCnfg.h"
#include "common/PhoneCnfg.h"

#include <QString>

class GeneralCnfg : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool acbEnableFlag READ acbEnableFlag NOTIFY sigAcbEnableFlagChanged)
    Q_PROPERTY(QString userPassword READ userPassword NOTIFY sigUserPasswordChanged)
    Q_PROPERTY(bool keypadLockEnableflag READ keypadLockEnableflag NOTIFY sigKeypadLockEnableflagChanged)
    Q_PROPERTY(bool walkInEnableFlag READ walkInEnableFlag NOTIFY sigWalkInEnableFlagChanged)
public:
    // Setting of the default user password (first line of the file);
    // without it the phone's default applies.
    static const char kDefaultUserPasswordFile[];

    // The last operation sent and the values it asked for.
    struct Pending {
        quint32 childIe;
        char oldPassword[GEN_REQ_PSWD_LEN];
        char newPassword[GEN_REQ_PSWD_LEN];
        quint8 lcsFlag;
        quint8 clirFlag;
        quint8 keypadLockFlag;
        quint8 walkInFlag;
    };

    GeneralCnfg();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_GENERAL; }
    quint32 getDbSize() override { return sizeof(GenCnfg_t); }
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    bool acbEnableFlag() const { return mAcbEnableFlag; }
    QString userPassword() const;
    bool keypadLockEnableflag() const { return mRec.current.keypadLock != 0; }
    bool walkInEnableFlag() const { return mRec.current.walkinStatus != 0; }

    Q_INVOKABLE QString acbNumber() const;
    Q_INVOKABLE QString acbName() const;
    // The default user password the lock and feature screens refuse.
    Q_INVOKABLE QString defaultUserPassword() const;
    Q_INVOKABLE quint8 msgWaitCount() const { return mRec.current.msgWaitCount; }
    Q_INVOKABLE quint8 vmsCount() const { return mRec.current.vmsCount; }
    Q_INVOKABLE bool submitFollowMeData(QString stationNumber, QString stationPassword);
    Q_INVOKABLE bool submitWalkInData(QString stationNumber, QString stationPassword);
    Q_INVOKABLE bool submitUserPasswordData(QString oldPassword, QString newPassword);
    Q_INVOKABLE bool submitKeypadLockData(QString enteredUserPassword);
    Q_INVOKABLE bool submitAcbData();
    Q_INVOKABLE bool submitViewData(quint8 featureId);

    const GenCnfg_t &current() const { return mRec.current; }
    const Pending &pending() const { return mRec.pending; }
    // Sum of the counts at the last full announcement (whole program).
    static int lastMsgTotal() { return sLastMsgTotal; }
    static void resetLastMsgTotal() { sLastMsgTotal = 0; }

public slots:
    void generateEnableFlagChange(bool allFlag = true);
    void cancelWalkIn();
    void cancelAcb();
    void generateUpCountChange();
    void getEnableLcsFlagChange();
    void getEnableMsgWaitFlagChange();
    void generateWalkInFlag();
    void generateKeypadLockEnableflag();

signals:
    void sigRepeatAlarmEnableFlagChanged(bool repeatAlarmEnableFlag);
    void sigAcbEnableFlagChanged();
    void sigUserPasswordChanged();
    void sigKeypadLockEnableflagChanged();
    void sigWalkInEnableFlagChanged();
    void sigVmsCountChanged(quint8 feature, quint8 count, bool isTonePlay);
    void sigAcbChanged(bool acbEnable, QString acbName, QString acbNumber);
    void sigRetrieveMsgCountChanged(quint8 vmsCount, quint8 msgWaitCount);

private:
    bool send(SubIeCnfg_e subIe, const void *payload, quint16 size, const std::function<void(Pending &)> &fill);
    void announce();
    void dump() const;

    FeatureRecord<GenCnfg_t, Pending> mRec{GEN_CNFG_FILE, "GeneralCnfg"};
    bool mAcbEnableFlag = false;
    static int sLastMsgTotal;
};
