// The user's call forwarding without schedule (IE 11, callFwd.cnfg): case,
// destination (voicemail or a number through a trunk access code) and dual
// ring.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "GuiTypes.h"

#include "common/FeatureCnfg.h"

#include <QString>

// The getters read the current record, so a submitted change does not show in them until the
// success answer has been handled.
class CallFwd : public BaseConfig {
    Q_OBJECT
public:
    // Passed with each sigEnableFlagChanged this model emits, so that receivers can tell whose
    // flag changed.
    static const quint8 kFeatureId = 12;

    CallFwd();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_FWD; }
    quint32 getDbSize() override { return sizeof(CallFwdCnfg_t); }
    // Exposes one record, the current one, to match getDbSize; the pending one stays internal.
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE bool callFwdEnableFlag() const { return mRec.current.enableFlag != 0; }
    // The stored case 1 reads as 0 here, the numbering submitViewData takes back.
    Q_INVOKABLE quint8 callFwdType() const { return quint8(mRec.current.type - 1); }
    Q_INVOKABLE quint8 destinationType() const { return quint8(mRec.current.destType); }
    Q_INVOKABLE QString destinationNumber() const;
    Q_INVOKABLE QString destinationNumberOrName();
    Q_INVOKABLE quint8 tacId() const { return mRec.current.trunkAccCode; }
    Q_INVOKABLE bool dualRing() const { return mRec.current.dualRingEnableFlag != 0; }
    Q_INVOKABLE bool submitViewData(quint8 type, quint8 destType, quint8 tacId, QString destNumber,
                                    bool dualRingEnableFlag);
    // Without arguments this is the request to disable forwarding, and it returns false when
    // forwarding is already off.
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE bool submitDualRingViewData();

    const CallFwdCnfg_t &current() const { return mRec.current; }
    const CallFwdCnfg_t &pending() const { return mRec.pending; }

public slots:
    void cancelCallFwd();
    void generateEnableFlagChange();

signals:
    // enable is the state in force, not the outcome of the request: a rejected disable reports
    // true.
    void sigCallFwdRespReceived(bool enable);
    // The receiver writes the name to pName, a 256-byte buffer on the caller's stack, so the
    // connection must be direct.
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    bool send(const CallFwdCnfg_t &candidate);
    void logTx(const CallFwdCnfg_t &rec) const;
    void dump(const CallFwdCnfg_t &rec) const;

    // Holds the current and pending records together with their file name.
    FeatureRecord<CallFwdCnfg_t> mRec{CALL_FWD_CNFG_FILE, "CallFwd"};
};
