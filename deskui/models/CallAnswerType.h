// Auto-answer with its delay and the two waiting-beep switches (IE 39).
// The GUI owns autoAnswer.cnfg (version byte, then the record), reads it
// at construction and writes it on each change; the daemon reads it at its
// start and takes later changes from the IE, which it does not answer.
#pragma once

#include "BaseConfig.h"

#include "common/DeviceCnfg.h"

class CallAnswerType : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool autoAnswerEnableFlag READ autoAnswerEnableFlag NOTIFY sigAutoAnswerEnableFlagChanged)
public:
    CallAnswerType();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CALL_ANSWER_TYPE; }
    quint32 getDbSize() override { return sizeof(AutoAnswerCnfg_t); }
    void *getDbPtr() override { return &mRec; }

    bool autoAnswerEnableFlag() const { return mRec.autoAnswerEnableFlag != 0; }
    Q_INVOKABLE quint8 autoAnswerTimer() const { return mRec.autoAnswerTimer; }
    Q_INVOKABLE bool icwtFlag() const { return mRec.icwtFlag != 0; }
    Q_INVOKABLE bool ccwtFlag() const { return mRec.ccwtFlag != 0; }
    // Applies, saves and sends; true when the daemon link took the IE (the
    // file keeps the new values either way), false for invalid values.
    Q_INVOKABLE bool submitViewData(bool enable, quint8 timer, bool internalBeeps, bool externalBeeps);

    const AutoAnswerCnfg_t &current() const { return mRec; }
    static bool validate(const AutoAnswerCnfg_t &rec);

public slots:
    void cancelAutoAnswer();

signals:
    void sigAutoAnswerEnableFlagChanged();

private:
    bool saveAndSend(const AutoAnswerCnfg_t &rec);
    void dump() const;

    quint8 mVersion = 0;
    AutoAnswerCnfg_t mRec{};
};
