// Phone-wide settings the PBX provisions (phone.cnfg): language, server
// type, class of service per working status, programmable-key map, trunk
// access codes, emergency numbers, time zone. Drives the GUI's language
// and keeps the clock format and home page in uiConfig.cnfg.
#pragma once

#include "BaseConfig.h"
#include "CnfgKit.h"

#include "common/PhoneCnfg.h"

#include <QString>
#include <QTranslator>

#include <memory>

class Phone : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kUiConfigVersion = 1;
    static const quint8 kNoKey = 86;
    static const quint8 kMaxServerType = 9;
    static const quint8 kMaxTimeZone = 125;
    static const quint8 kMaxPage = 4;
    static const quint8 kRingMuteFeature = 134;
    static const quint8 kPresenceFeature = 38;

    // The local block of uiConfig.cnfg after its version byte.
    struct UiConfig_t {
        quint8 hourFormat;  // 1: 24-hour clock
        quint8 pageNo;      // home-screen page 0-4
    };

    Phone();
    ~Phone() override;

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_PHONE; }
    quint32 getDbSize() override { return sizeof(PhoneCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    bool iEUpdateFileHandler(const void *data) override;
    void iEReadFileHandler() override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    Q_INVOKABLE quint8 serverType() const { return quint8(mCnfg.serverType); }
    Q_INVOKABLE quint8 currentLanguage() const { return quint8(mCnfg.language); }
    Q_INVOKABLE quint8 hwKeyToKeyValue(quint8 dssKey) const;
    Q_INVOKABLE quint8 keyValueToFeatureId(quint8 dssKeyIndex) const;
    Q_INVOKABLE quint8 isEmeregencyNumberMatch(QString number) const;
    Q_INVOKABLE bool isPresenceEnabledMenuCos(quint8 workingStatus) const;
    Q_INVOKABLE bool currGlobalDirFlag(quint8 workingStatus) const;
    Q_INVOKABLE bool submitSelectedLanguage(quint8 index);
    Q_INVOKABLE QString getTacAccessCode(quint8 tacId) const;
    Q_INVOKABLE bool isTACCodeMatch(QString tacCode) const;
    Q_INVOKABLE quint8 getCurrentHomeScreenPageNumber() const { return mUi.pageNo; }
    Q_INVOKABLE void setCurrentHomeScreenPageNumber(quint8 pageNo);
    // First key index 0-21 carrying the feature; 86 when none does.
    Q_INVOKABLE quint8 getKeyIndexFromFeature(unsigned char feature) const;

    // Accepts a record as read from phone.cnfg (limits compared unsigned).
    static bool validatePhoneCnfg(const PhoneCnfg_t &cnfg);
    const PhoneCnfg_t &cnfg() const { return mCnfg; }
    quint32 pendingLanguage() const { return mPendingLanguage; }

public slots:
    bool getTimeFormat() const { return mUi.hourFormat != 0; }
    void setTimeFormat(bool hourFormat);
    void languageChanged(int lang = LANGUAGE_ENGLISH);

signals:
    void sigLanguageChanged();
    void sigMenuCosChanged();
    void sigCurrGlobalDirFlagChanged();
    void sigLangChangeRejected();
    void sigTacCodeChanged();
    void sigHourFormatChanged(bool hourFormat);
    void sigTolvaDoorChanged(bool isEnable);
    void sigUpdateRingMuteFlag(bool isClearRingMute);

private:
    bool loadPhoneCnfg();
    void savePhoneCnfg();
    bool loadUiConfig();
    bool saveUiConfig(const UiConfig_t &ui);
    void updateRingMuteKey();
    void applyTimeZone();
    void dump() const;

    PhoneCnfg_t mCnfg;
    quint32 mPendingLanguage = 0;
    std::unique_ptr<QTranslator> mTranslator;
    UiConfig_t mUi = {0, 1};
    OutstandingRequest mLanguageRequest{"Language"};
};
