// The hotline (IE 15, hotline.cnfg): an extension, a trunk access code
// alone or an external number through one, dialled after the timer.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"

#include "common/FeatureCnfg.h"

#include <QString>

// Holds the hotline record behind the BaseConfig handlers and offers it to the screens. The
// getters read the current record, so values passed to a submit show up after the success handler
// has adopted them, not when the submit returns. The two submitViewData overloads differ in
// purpose: the one with arguments enables the hotline, the one without disables it.
class Hotline : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool hotlineEnableFlag READ hotlineEnableFlag NOTIFY sigHotlineEnableFlagChanged)
public:
    static const quint8 kFeatureId = 16;
    // Highest type the enabling submit accepts; lower bound is 0 because the argument is unsigned.
    static const quint8 kMaxType = 2;

    Hotline();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_HOTLINE; }
    quint32 getDbSize() override { return sizeof(HotlineCnfg_t); }
    // Must stay the same record type that getDbSize measures.
    void *getDbPtr() override { return &mRec.current; }
    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    bool hotlineEnableFlag() const { return mRec.current.enableFlag != 0; }
    Q_INVOKABLE quint8 hotlineType() const { return quint8(mRec.current.type); }
    Q_INVOKABLE quint8 tacId() const { return mRec.current.tacId; }
    Q_INVOKABLE QString destNumber() const { return CnfgKit::Text(mRec.current.destNumber); }
    Q_INVOKABLE quint8 hotlineTimer() const { return mRec.current.timer; }
    Q_INVOKABLE bool submitViewData(quint8 hotlineType, quint8 tacId, QString destNumber, quint8 hotlineTimer);
    Q_INVOKABLE bool submitViewData();

    const HotlineCnfg_t &current() const { return mRec.current; }
    const HotlineCnfg_t &pending() const { return mRec.pending; }

public slots:
    void generateEnableFlag();
    void cancelHotline();

signals:
    void sigHotlineEnableFlagChanged();

private:
    bool send(const HotlineCnfg_t &candidate);
    void announce();
    void dump(const HotlineCnfg_t &rec) const;

    // Owns both the current and the pending record.
    FeatureRecord<HotlineCnfg_t> mRec{HOTLINE_CNFG_FILE, "Hotline"};
};
