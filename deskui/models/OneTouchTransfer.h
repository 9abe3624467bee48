// One-touch transfer number (IE 44, GUI only): the fixed number a call is
// transferred to with one tap, kept in oneTouchTransfer.cnfg.
#pragma once

#include "BaseConfig.h"

#include "common/UiSignal.h"

class OneTouchTransfer : public BaseConfig {
    Q_OBJECT
public:
    // Longest number.
    static const int kNumberMax = 6;

    OneTouchTransfer();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_ONE_TOUCH_TRANSFER; }
    quint32 getDbSize() override { return sizeof(mNumber); }
    void *getDbPtr() override { return mNumber; }

    Q_INVOKABLE QString getOneTouchTramsferNum() const;
    // Stores and saves number (1 to 6 characters).
    Q_INVOKABLE bool submitViewData(QString number);

signals:
    void sigSubmitCallData(Feature_e feature, SubIeFeature_e subIe, void *data, quint16 size, quint8 *sent);

private:
    quint8 mVersion = 1;
    char mNumber[kNumberMax + 1] = {0};
};
