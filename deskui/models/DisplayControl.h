// Back-light level, back-light off time and inactivity time (display.cnfg,
// IE 40); level previews, the inactivity timer's reload and its expiry.
#pragma once

#include "BaseConfig.h"

#include "common/CnfgFiles.h"
#include "common/DeviceCnfg.h"

// The getters read straight from mCnfg, the same block that getDbPtr exposes through the
// BaseConfig interface. Bytes written through that pointer therefore show in the next getter call,
// and nothing is cached here that would have to be brought up to date.
class DisplayControl : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kVersion = DISPLAY_CNFG_VERSION;

    DisplayControl();
    ~DisplayControl() override;

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_DISPLAY; }
    // Size and pointer must describe the same object. A field added to DisplayCnfg_t is covered by
    // the sizeof, a separate member of this class would not be.
    quint32 getDbSize() override { return sizeof(DisplayCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    Q_INVOKABLE quint8 backLightLev() const { return mCnfg.backLightLev; }
    Q_INVOKABLE quint16 backLightOffTimer() const { return mCnfg.backLightOffTimer; }
    Q_INVOKABLE quint16 getInactiveTimer() const { return mCnfg.inactivityTimer; }
    Q_INVOKABLE bool submitViewData(quint8 backLightLev, quint16 backLightOffTimer, quint16 inActiveTimer);
    Q_INVOKABLE void backLightLevelChanged(quint8 value);
    Q_INVOKABLE bool cancelButtonClicked();
    Q_INVOKABLE bool reloadInactiveTimer();

public slots:
    void inActiveTimerExpire();

signals:
    void sigInactiveTimerExpire();

private:
    bool sendRecord();
    void dump() const;

    DisplayCnfg_t mCnfg;
};
