// Small configuration models and typed stand-ins of other parts' objects
// (the call handler and the feature-menu model implement their links) for
// the application model and controller tests. Each records what reached
// it; the test links reach the models through their classes.
#pragma once

#include "AppModel.h"
#include "BaseConfig.h"
#include "ControllerLinks.h"
#include "GuiTypes.h"
#include "ModelFixture.h"

#include "common/DeviceCnfg.h"

#include <QObject>
#include <QString>
#include <QStringListModel>

#include <cstring>
#include <string>
#include <vector>

// Records of other parts, as far as the tests fill them.
enum DataSysDisConnectType_e : int { DISCONNECT_TYPE_NONE = 0 };
enum CallLogType_e : int { CALL_LOG_MISSED = 0, CALL_LOG_RECEIVED = 1, CALL_LOG_DIALED = 2 };
struct CallLogCnfg_t {
    quint8 bytes[104];
};

// Installs the factories of the given test classes and the test links (the
// debug settings model stays built in).
void UseTestModels(const std::vector<const char *> &classes);

// A model that keeps every default handler.
class VolumeControl : public BaseConfig {
    Q_OBJECT
public:
    VolumeControl() { registerDbObj(true); }
    void setDefaultDb() override { std::memset(record, 7, sizeof(record)); }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_VOLUME; }
    quint32 getDbSize() override { return sizeof(record); }
    void *getDbPtr() override { return record; }
    quint8 record[6] = {0};
    void notifyVolumeChange(VolumeStatus_t *status);
};

// A model that serves every sub-IE and records the data it saw.
class Hotline : public BaseConfig {
    Q_OBJECT
public:
    explicit Hotline(bool defaults = true)
    {
        std::memset(record, 1, sizeof(record));
        registerDbObj(defaults);
    }
    void setDefaultDb() override { std::memset(record, 0, sizeof(record)); }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_HOTLINE; }
    quint32 getDbSize() override { return sizeof(record); }
    void *getDbPtr() override { return record; }
    bool iESetHandler(const void *data) override;
    bool iEUpdateFileHandler(const void *) override { TestCall("Hotline update"); return true; }
    void iEReadFileHandler() override { TestCall("Hotline read"); }
    bool iERequestFileHandler(const void *) override { TestCall("Hotline request"); return true; }
    bool iESuccessRespHandler(const void *) override { TestCall("Hotline success"); return true; }
    bool iERejectRespHandler(const void *) override { TestCall("Hotline reject"); return false; }
    bool iELocalErrorRespHandler(const void *) override { TestCall("Hotline local error"); return true; }
    quint8 record[28];
};

// The phone model: server type, key map, class-of-service record.
class Phone : public BaseConfig {
    Q_OBJECT
public:
    Phone() { registerDbObj(true); }
    void setDefaultDb() override { std::memset(record, 0, sizeof(record)); }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_PHONE; }
    quint32 getDbSize() override { return sizeof(record); }
    void *getDbPtr() override { return record; }
    quint8 serverType() const { return record[0]; }
    quint8 getKeyIndexFromFeature(unsigned char feature);
    quint8 record[1140];
signals:
    void sigMenuCosChanged();
    void sigLanguageChanged();
};

// A list model with a filter (published itself and as "filtered" + name).
class AccountCode : public BaseConfig {
    Q_OBJECT
public:
    AccountCode() { registerDbObj(false); list.setObjectName("AccountCodeList"); }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_ACCOUNT_CODE; }
    quint32 getDbSize() override { return 16; }
    void *getDbPtr() override { return nullptr; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    QObject *getListModel() override { return &list; }
    QStringListModel list;
};

// A list model without a filter (published as its list model).
class Alarm : public BaseConfig {
    Q_OBJECT
public:
    Alarm() { registerDbObj(false); list.setObjectName("AlarmList"); }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_ALARM; }
    quint32 getDbSize() override { return 12; }
    void *getDbPtr() override { return nullptr; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &list; }
    QStringListModel list;
public slots:
    void generateEnableFlagChange() { TestCall("Alarm generateEnableFlagChange"); }
};

// The directory: list, filter and favourites; answers name questions.
class Contact : public BaseConfig {
    Q_OBJECT
public:
    Contact() { registerDbObj(false); list.setObjectName("ContactList"); fav.setObjectName("FavContact"); }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CONTACT; }
    quint32 getDbSize() override { return 20; }
    void *getDbPtr() override { return nullptr; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    bool isFavModel() override { return true; }
    QObject *getListModel() override { return &list; }
    QObject *getFavModel() override { return &fav; }
    QStringListModel list;
    QStringListModel fav;
    void getNameByNumber(NumberType_e type, char *number, char *name);
    void updateContactDirFlag(bool a, bool b, bool c);
    void disableAllPresenceData() { TestCall("Contact disableAllPresenceData"); }
    void getPresenceResponse(unsigned short code) { TestCall("Contact getPresenceResponse " + std::to_string(code)); }
public slots:
    void sendAllPresenceData() { TestCall("Contact sendAllPresenceData"); }
signals:
    void sigGetServerType(quint8 *type);
};

// Plays the alert tune on request.
class RingerControl : public BaseConfig {
    Q_OBJECT
public:
    RingerControl() { registerDbObj(true); }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_RINGER; }
    quint32 getDbSize() override { return 48; }
    void *getDbPtr() override { return nullptr; }
    void procAlertTune() { TestCall("RingerControl procAlertTune"); }
};

// Keeps every default handler; comes last in the creation order.
class LocalConfig : public BaseConfig {
    Q_OBJECT
public:
    LocalConfig() { registerDbObj(true); }
    ~LocalConfig() override { unRegisterDbObj(); }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_LOCAL_CONFIG; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }
};

// Looks the registry up while it is being built.
class TolvaDoor : public BaseConfig {
    Q_OBJECT
public:
    TolvaDoor();
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_TOLVA_DOOR; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }
};

// The call handler and the feature-menu model, as far as the controller
// reaches them.
class CallHandler : public QObject, public CallLink {
    Q_OBJECT
public:
    CallHandler() { setObjectName("CallHandler"); }
    void IECallHandler(unsigned char ie, unsigned char subIe, const void *data, quint16 dataLen) override;
    void setHookStatus(unsigned char status) override
    {
        TestCall("CallHandler setHookStatus " + std::to_string(status));
    }
    void procRemoveAllCallData() override { TestCall("CallHandler procRemoveAllCallData"); }
    void procByeEvent(DataSysDisConnectType_e type) override;
    void removeHeldCallInfo(const void *data) override;
    void oneTouchTransferResponseReceived(bool ok) override
    {
        TestCall(std::string("CallHandler oneTouch ") + (ok ? "1" : "0"));
    }
    QObject *pendingCallModelObject() const override { return nullptr; }
    QObject *conferenceCallModelObject() const override { return nullptr; }
    Connections connectRequests(QObject *context, const Requests &to) override;
    void updateCallView() override { TestCall("CallHandler updateCallView"); }
signals:
    void sigSubmitCallData(Feature_e featureId, SubIeFeature_e subIe, void *data, quint16 size, quint8 *flag);
    void sigGetNameFromNumber(NumberType_e type, char *number, char *name);
    void sigSendCallLogData(CallLogType_e type, CallLogCnfg_t entry);
};

// A call log as far as the controller reaches it.
class MissedCallLog : public QObject {
    Q_OBJECT
public:
    void addEntry(CallLogCnfg_t entry) { TestCall("MissedCallLog addEntry " + std::to_string(entry.bytes[103])); }
};

class AppMenu : public QObject, public MenuLink {
    Q_OBJECT
public:
    AppMenu() { setObjectName("AppMenu"); }
    void setUpCount(unsigned char feature, unsigned char count) override
    {
        TestCall("AppMenu setUpCount " + std::to_string(feature) + " " + std::to_string(count));
    }
    void updateAllLedIndication() override { TestCall("AppMenu updateAllLedIndication"); }
    void featureCOSChanged(Feature_e *list) override;
    void localErrorReceived() override { emit sigLocalErrorReceived(); }
    Connections connectRequests(QObject *context, const LedRequest &to) override;
public slots:
    void setSetEnableFlag(quint8 feature, bool on) override
    {
        TestCall("AppMenu setSetEnableFlag " + std::to_string(feature) + " " + (on ? "1" : "0"));
    }
signals:
    void sigLocalErrorReceived();
    void sigLedIndicationChanged(Feature_e feature, bool on);
};
