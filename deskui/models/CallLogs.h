// The three call logs (missed, received, dialled): the last 20 calls of a
// kind, newest first, each kept in a GUI-only file of a version byte and a
// table of 20 slots. Slot k and row k always describe the same call; the
// table holds UTC with months 1-12, the rows local time.
#pragma once

#include "../call/CallLogEntry.h"

#include "common/CnfgFiles.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <cstdint>

// One slot of a table; the missed log stores the count after the record.
struct CallLogSlot_t {
    CallLogCnfg_t entry;
    quint16 missedCallCount;
    quint8 reserved[2];
};
static_assert(sizeof(CallLogSlot_t) == 108, "CallLogSlot_t size");

// One row as the views read it.
struct CallLogRow {
    QString name;
    QString number;
    quint8 day = 0;
    quint8 month = 0;  // 0 January
    quint16 year = 0;
    quint8 hour = 0;
    quint8 minute = 0;
    int numberType = 4;
    quint64 sortKey = 0;
    bool cliPresentFlag = false;
    quint16 missedCallCount = 0;
    quint8 presenceStatus = 255;
    QString tupleNote;
};

class CallLogBase : public QAbstractListModel {
    Q_OBJECT
public:
    static const int kSlots = 20;
    static const quint8 kVersion = CALL_LOG_CNFG_VERSION;
    static const quint32 kNoNumberType = 4;
    static const quint16 kCountMax = 99;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The table as it goes into the file (version byte excluded).
    QByteArray tableImage() const;
    const CallLogRow &row(int i) const { return mRows.at(i); }
    const char *fileName() const { return mFile; }

    // Adopts a file image: whole slots in a valid range only, the first
    // empty or invalid slot ends the log. Returns the slots taken.
    static int AdoptImage(const QByteArray &image, int slotSize, CallLogSlot_t *table, bool counts);

    Q_INVOKABLE quint8 getTrunkPort(quint8 index);
    Q_INVOKABLE quint16 getTrunkPortRange(quint8 index);
    Q_INVOKABLE quint16 getNumberIndex(quint8 index);
    Q_INVOKABLE QString getCode(quint8 index);

public slots:
    void deleteEntry(quint8 index, bool updateFileFlag);
    void deleteEntry(quint8 index) { deleteEntry(index, true); }
    void deleteAllEntry();
    void procViewOpen();

signals:
    void sigGetServerType(quint8 *serverType);
    void sigListCountChanged();

protected:
    // counts: the missed log's 108-byte slots and per-row counts.
    CallLogBase(const char *fileName, const char *dumpPrefix, bool counts);

    // Steps shared by the logs' addEntry: the row and slot of a new call,
    // an older copy of the same call merged away (its count carried on in
    // the missed log).
    enum Insert { Refused, Dropped, Inserted };
    Insert insertEntry(const CallLogCnfg_t &entry);
    void updatePresence(const QString &number, quint8 status, const QString &note);
    void updateCallLogFile();
    void clearCounts();
    int total() const;

    const char *mFile;
    const char *mDumpPrefix;  // null: no dump
    bool mCounts;
    quint8 mVersion = kVersion;
    CallLogSlot_t mTable[kSlots];
    QList<CallLogRow> mRows;

private:
    void readCallLogFile();
    void printCallLog() const;
    int slotSize() const { return mCounts ? int(sizeof(CallLogSlot_t)) : int(sizeof(CallLogCnfg_t)); }
    CallLogRow makeRow(const CallLogSlot_t &slot, bool monthFromTable) const;
    void replaceLogEntry(int index, const CallLogRow &row);
};

class ReceivedCallLog : public CallLogBase {
    Q_OBJECT
public:
    explicit ReceivedCallLog(QObject *parent = nullptr);
    ~ReceivedCallLog() override;
    Q_INVOKABLE void addEntry(CallLogCnfg_t entry);

public slots:
    void updatePresenceReceivedCallLog(QString number, quint8 status, QString presenceMsg);
    void refresh();
};

class DialedCallLog : public CallLogBase {
    Q_OBJECT
public:
    explicit DialedCallLog(QObject *parent = nullptr);
    ~DialedCallLog() override;
    Q_INVOKABLE void addEntry(CallLogCnfg_t entry);

public slots:
    void updatePresenceDialedCallLog(QString number, quint8 status, QString presenceMsg);
};

class MissedCallLog : public CallLogBase {
    Q_OBJECT
public:
    explicit MissedCallLog(QObject *parent = nullptr);
    ~MissedCallLog() override;
    Q_INVOKABLE void addEntry(CallLogCnfg_t entry);
    int missedCallCount() const { return mTotal; }

signals:
    void sigMissedCallCountChanged(quint8 feature, quint8 count);

public slots:
    void procViewClose();
    void generateUpCountChange();
    void updatePresenceMissedCallLog(QString number, quint8 status, char *presenceMsg);

private:
    int mTotal = 0;
};
