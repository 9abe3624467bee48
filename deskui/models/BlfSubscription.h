// The 27 programmable soft keys of the home screen (IE 25): what each key
// is programmed to, its subscription at the PBX through the daemon (Signal
// IE 17), the last BLF status of each key and the GUI-owned blflist.xml.
#pragma once

#include "BaseConfig.h"
#include "GuiTypes.h"

#include "common/BlfPresence.h"
#include "common/ContactCnfg.h"

#include <QString>

// One key record; position in the table = key index.
struct BlfCnfg_t {
    quint8 keyIndex;        // 255 = free
    quint32 blfType;        // BlfType_e
    char number[17];        // number, trunk port number or directory number
    quint32 trunkPort;      // server types other than 9; 38 = none
    quint32 qrbTrunkPort;   // server type 9; 25 = none
    quint8 channelNumber;   // 255 = none
    quint32 contactIndex;   // global directory index, 0 = none
    char name[13];          // external-number key's caption
};

class BlfSubscription : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kVersion = 1;
    static const quint32 kNoTrunkPort = 38;
    static const quint32 kNoQrbTrunkPort = 25;
    static const quint8 kNoChannel = 255;

    BlfSubscription();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_BLF; }
    quint32 getDbSize() override { return sizeof(BlfCnfg_t); }
    void *getDbPtr() override { return mKeys; }

    // Programming and checks for the key programming windows.
    Q_INVOKABLE bool isBlfSubscriptionForExtension(quint8 keyIndex, quint8 blfType, QString number);
    Q_INVOKABLE bool isBlfSubscriptionForTrunk(quint8 keyIndex, QString number, quint8 portType,
                                               QString channelNumber);
    Q_INVOKABLE bool submitGlobalContactSoftKey(quint8 keyIndex, QString index, QString name, QString number);
    Q_INVOKABLE bool submitExternalContactSoftKey(quint8 keyIndex, QString name, QString number);
    Q_INVOKABLE bool removeBlfSubscription(quint8 keyIndex);
    Q_INVOKABLE bool isCnfgNumber(quint8 blfType, QString number);
    Q_INVOKABLE bool isCnfgTrunk(QString number, quint8 trunkPort, QString channelNumber);

    // Key getters for the home screen.
    Q_INVOKABLE QString getNumber(quint8 keyIndex);
    Q_INVOKABLE QString getName(quint8 keyIndex);
    Q_INVOKABLE QString getPortNumber(quint8 keyIndex);
    Q_INVOKABLE quint32 getContactIndex(quint8 keyIndex);
    Q_INVOKABLE quint8 getChannelNumber(quint8 keyIndex);
    Q_INVOKABLE quint8 getBlfType(quint8 keyIndex);
    Q_INVOKABLE quint8 getPortTypeByNumber(quint8 keyIndex);
    Q_INVOKABLE QString getCalledPartyNumber(QString number);

    // blflist.xml and the older blflist.cnfg.
    bool migrateBlfListCnfg(BlfCnfg_t *keys);
    bool xmlParserBLFListCnfg(BlfCnfg_t *keys);
    void validatePreviousData(BlfCnfg_t *keys);
    bool prepareXmlBLFListCnfg(const BlfCnfg_t *keys);

    const BlfCnfg_t &key(int position) const { return mKeys[position]; }
    const BlfStatusInfo_t &status(int position) const { return mStatus[position]; }

public slots:
    void updateBlfStatus(BlfStatusInfo_t blfStatuInfo, BlfType_e blfType, bool isUpdate);
    void receiveResponseCode(BlfResponseCode_e response);
    void sendBlfSubscriptionPowerOn();
    void sendBlfSubscriptionForOpenEvent();
    void makeAllIdlleState();
    void updateBlfOnSyncTrunkName();
    void updateBlfOnSyncContact();
    void updateBLFGlobalContact(GlobalContactCnfg_t globalContactCnfg);
    void removeGlobalContact(quint16 contactIndex);
    void getBlfInfo(char *number, BlfStatusInfo_t *blfStatusInfo);
    void getKeyIndex(char *numberPtr, quint8 *keyIndex);
    void getBlfTypeByNumber(char *number, quint8 *blfType);
    void getTrunkString(quint8 keyIndex, char *number);
    void getTrunkPortAndPortNumber(quint8 keyIndex, quint8 *portNumber, quint8 *trunkPort);

signals:
    void sigUpdateBlfInfo(BlfStatusInfo_t blfStatuInfo, quint8 keyIndex, quint8 blfType);
    void sigUpdateSoftKeyHomescreen(quint8 keyIndex, QString name, quint8 blfType);
    void sigEnableAllsoftDssKey();
    void sigReceiveResponseCode(quint8 reponseCode);
    void sigGlobalContactSync(NumberType_e numbertype, quint32 index, char *pNumber, char *pName);
    void sigGetServerType(quint8 *serverType);

private:
    struct Subscribed {
        quint8 keyIndex;
        char number[BLF_SUB_NUMBER_LEN];
    };

    quint8 serverType();
    quint32 portOf(const BlfCnfg_t &k, quint8 serverType) const;
    QByteArray powerOnDialString(const BlfCnfg_t &k, quint8 serverType);
    QByteArray makeTrunkDialString(const QByteArray &number, quint32 portType, const QByteArray &channel);
    int fillSubscription(BlfSubInfo_t *list);
    bool sendList(subIeSignal_e subIe, const char *number);
    bool save();
    void setStatus(int position, const char *number, quint32 status);
    void statusUpdate(const char *number, quint32 status, quint32 blfType);
    int findKeyIndexForStatus(const QByteArray &number, quint32 blfType) const;
    // Position of the first key whose record, subscribed number and status
    // the test accepts; -1 when none.
    template <class Test>
    int findPosition(Test test) const
    {
        for (int p = 0; p < BLF_KEY_MAX; ++p)
            if (test(p))
                return p;
        return -1;
    }
    int findKey(quint8 keyIndex) const;
    // Position of the status held for this number; -1 when none.
    int findStatus(const QByteArray &number) const;
    // Key keyIndex freed and programmed: kind, number, the number it is
    // subscribed under and its first status (the caller saves).
    void programKey(quint8 keyIndex, quint32 blfType, const QByteArray &number, const QByteArray &subscribed,
                    quint32 status);
    QString caption(const BlfCnfg_t &k) const;
    void toExternal(BlfCnfg_t &k);
    void syncGlobalContactKeys();
    static void freeRecord(BlfCnfg_t &k);

    BlfStatusInfo_t mStatus[BLF_KEY_MAX];
    quint8 mVersion = kVersion;
    BlfCnfg_t mKeys[BLF_KEY_MAX];
    Subscribed mSubscribed[BLF_KEY_MAX];
};
