// Message waiting (IE 23, messagewait.cnfg): the stations whose
// message-waiting indication the user set through the PBX; set and cancel
// go to the daemon one at a time and change the table on its success.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "GuiTypes.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

// One list row: the station and its directory name.
struct MessageWaitInfo_t {
    quint8 flag;
    char number[7];
    char name[19];
};

class MessageWaitList : public RowListModel<MessageWaitInfo_t> {
    Q_OBJECT
    Q_PROPERTY(quint8 listCount READ listCount NOTIFY sigListCountChanged)
public:
    MessageWaitList();

    quint8 listCount() const { return quint8(items().size()); }
    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitSetMessageWait(QString stationNumber);
    Q_INVOKABLE bool submitCancelMessageWait(quint16 index);

    // Row of entry with name: first (flag != 1) or last.
    void insertRow(const MessageWaitCnfg_t &entry, const char *name, unsigned char flag);
    // Removes the first row of entry's number.
    void deleteRow(const MessageWaitCnfg_t &entry);
    void deleteAllRow();

    quint8 submitFlag = 0;

signals:
    void sigSubmitSetMessageWait(QString stationNumber);
    void sigSubmitCancelMessageWait(char *stationNumber);
    void sigListCountChanged();
};

class MessageWait : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kFeatureId = 45;
    // Longest station number.
    static const int kNumberMax = 6;

    MessageWait();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_MESSAGE_WAIT; }
    quint32 getDbSize() override { return sizeof(MessageWaitCnfg_t); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    MessageWaitList &list() { return mList; }
    const MessageWaitCnfg_t &entry(int i) const { return mRec.current.entry[i]; }

public slots:
    void procSubmitSetMessageWait(QString stationNumber);
    void procSubmitCancelMessageWait(char *stationNumber);

signals:
    void sigGetNameFromNumber(NumberType_e numbertype, char *pNumber, char *pName);

private:
    struct Table {
        MessageWaitCnfg_t entry[MESSAGE_WAIT_CNFG_MAX];
    };

    int usedCount() const;
    bool send(quint8 setFlag, const MessageWaitCnfg_t &entry);
    void lookUpName(const MessageWaitCnfg_t &entry, char (&name)[19]);
    void fillList();
    void dump() const;
    void announce() { emit sigEnableFlagChanged(kFeatureId, mList.rowCount() > 0); }

    bool mSetting = true;
    bool mTableRead = false;
    FeatureRecord<Table, MessageWaitCnfg_t> mRec;
    MessageWaitSetCnfg_t mPayload{};
    MessageWaitList mList;
};
