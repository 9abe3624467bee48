/*
 * Keeps three call logs as list models, each backed by a fixed table of slots and a file. A log is
 * loaded once, at construction; a new call passes through insertEntry, which checks it, merges an
 * earlier copy, finds its place by time and updates rows and table together. The addEntry methods
 * then write the file and emit the signals, so insertEntry itself does neither. Code that touches
 * one of mRows and mTable must keep the other in step, because an index found in one is used in
 * the other. The missed log also keeps counts per row and a running total, both capped at 99.
 */
#include "CallLogs.h"

#include "CnfgKit.h"
#include "Clock.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QDebug>
#include <QFile>

#include <cstring>

DESK_OBJECT(MissedCallLog);
DESK_OBJECT(DialedCallLog);
DESK_OBJECT(ReceivedCallLog);

namespace {

const char kReceivedFile[] = RECEIVED_CALL_LOG_CNFG_FILE;
const char kDialedFile[] = DIALED_CALL_LOG_CNFG_FILE;
const char kMissedFile[] = MISSED_CALL_LOG_CNFG_FILE;
const quint8 kCallLogFeature = 7;
const quint32 kServerTypeQrb = 9;

// Zero is a valid number type, so an empty slot needs kNoNumberType set explicitly; the
// constructor and the dump recognise unused slots by it.
void ClearSlot(CallLogSlot_t &slot)
{
    std::memset(&slot, 0, sizeof(slot));
    slot.entry.numberType = CallLogBase::kNoNumberType;
}

// A stored slot that can be shown: a number type below 4 and a table date
// (months 1-12) that exists.
bool SlotValid(const CallLogCnfg_t &e)
{
    return e.numberType < CallLogBase::kNoNumberType && e.month >= 1 && e.month <= 12 && e.day >= 1 &&
           e.day <= 31 && e.year >= 1900 && e.year <= 9999 && e.hour < 24 && e.minute < 60 && e.second < 60;
}

// Guarantees an end for text from a file or a caller. A text that fills the whole field loses its
// last character.
template <size_t N>
void Terminate(char (&field)[N])
{
    field[N - 1] = '\0';
}

// Pads to at least two digits and never shortens: 7 gives "07", 2024 gives "2024".
QString Text2(quint32 v)
{
    return QString::asprintf("%.2d", int(v));
}

}  // namespace

CallLogBase::CallLogBase(const char *fileName, const char *dumpPrefix, bool counts)
    : mFile(fileName), mDumpPrefix(dumpPrefix), mCounts(counts)
{
    // The slots must be emptied before the read: when the file's version does not match, this
    // empty table is what gets written and shown.
    for (CallLogSlot_t &slot : mTable)
        ClearSlot(slot);
    readCallLogFile();
    // Used slots are contiguous from 0, so the first empty one ends the log.
    for (int i = 0; i < kSlots && mTable[i].entry.numberType != kNoNumberType; ++i)
        mRows.append(makeRow(mTable[i], true));
}

int CallLogBase::AdoptImage(const QByteArray &image, int slotSize, CallLogSlot_t *table, bool counts)
{
    int taken = 0;
    // A slot cut off at the end of the image is not taken: with 108-byte slots, 250 bytes give 2
    // slots and the last 34 bytes are ignored.
    for (; taken < kSlots && (taken + 1) * slotSize <= image.size(); ++taken) {
        CallLogSlot_t slot;
        ClearSlot(slot);
        // With the shorter slots of the logs without counts, the copy ends before missedCallCount,
        // which stays 0 from ClearSlot.
        std::memcpy(&slot, image.constData() + taken * slotSize, size_t(slotSize));
        if (!SlotValid(slot.entry))
            break;
        Terminate(slot.entry.name);
        Terminate(slot.entry.number);
        Terminate(slot.entry.tacCode);
        Terminate(slot.entry.cugCode);
        if (counts && slot.missedCallCount > kCountMax)
            slot.missedCallCount = kCountMax;
        table[taken] = slot;
    }
    // Clears the rest of the caller's table, so nothing from its earlier contents follows the
    // adopted slots.
    for (int i = taken; i < kSlots; ++i)
        ClearSlot(table[i]);
    return taken;
}

void CallLogBase::readCallLogFile()
{
    QFile file(QString::fromStdString(SysPath(CnfgKit::FilePath(mFile))));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The first byte is the version and the table follows it. A file that can't be opened or is
    // empty counts as version 0.
    const quint8 version = bytes.isEmpty() ? 0 : quint8(bytes.at(0));
    if (version == mVersion) {
        const int tableSize = kSlots * slotSize();
        // A short file still yields the whole slots it holds; the size check afterwards only
        // decides between a warning and the dump.
        AdoptImage(bytes.mid(1, tableSize), slotSize(), mTable, mCounts);
        if (bytes.size() - 1 < tableSize)
            qWarning("Failed to Read Data = %s \n", mFile);
        else
            printCallLog();
        return;
    }
    if (mCounts)
        qWarning("Failed to match Version of %s file %d \n", mFile, int(version));
    // On a version mismatch the stored calls are not converted: the file is replaced by the
    // current, still empty table under this version.
    if (!CnfgWriteImage(CnfgKit::FilePath(mFile).c_str(), mVersion, tableImage().constData(),
                        size_t(tableImage().size())))
        qWarning("Failed to Write Data = %s \n", mFile);
}

QByteArray CallLogBase::tableImage() const
{
    QByteArray image;
    // Takes only slotSize() bytes of each slot, so a log without counts stores the bare record.
    // This relies on entry being the first member of CallLogSlot_t.
    for (const CallLogSlot_t &slot : mTable)
        image.append(reinterpret_cast<const char *>(&slot), slotSize());
    return image;
}

void CallLogBase::updateCallLogFile()
{
    const QByteArray image = tableImage();
    if (CnfgWriteImage(CnfgKit::FilePath(mFile).c_str(), mVersion, image.constData(), size_t(image.size())))
        qDebug("Successfuly Updated file = %s\n", mFile);
    else
        qWarning("Failed Updated file = %s \n", mFile);
}

void CallLogBase::printCallLog() const
{
    if (mDumpPrefix == nullptr)
        return;
    for (int i = 0; i < kSlots; ++i) {
        const CallLogCnfg_t &e = mTable[i].entry;
        if (e.numberType >= kNoNumberType)
            continue;
        qDebug().noquote() << QString::asprintf("%s%d]:", mDumpPrefix, i)
                           << CnfgKit::Text(e.name) << CnfgKit::Text(e.number) << e.numberType << e.minute << e.hour
                           << e.second << e.day << e.month << e.year;
    }
}

CallLogRow CallLogBase::makeRow(const CallLogSlot_t &slot, bool monthFromTable) const
{
    const CallLogCnfg_t &e = slot.entry;
    CallLogRow row;
    row.name = CnfgKit::Text(e.name);
    row.number = CnfgKit::Text(e.number);
    row.numberType = int(e.numberType);
    row.cliPresentFlag = e.cliRestricted != 0;
    row.missedCallCount = mCounts ? slot.missedCallCount : 0;
    DateTimeInfo_t t{};
    t.second = e.second;
    t.minute = e.minute;
    t.hour = e.hour;
    t.day = e.day;
    // The time conversion works with months from 0, the table with months from 1: December is 12
    // in the table and 11 here.
    t.month = monthFromTable ? quint32(e.month) - 1 : e.month;
    t.year = e.year;
    t.weekDay = 0;
    mTime.GetCallLogTime(&t);
    row.day = t.day;
    row.month = quint8(t.month);
    row.year = t.year;
    row.hour = t.hour;
    row.minute = t.minute;
    // Packs the converted time with the year in the highest bits and the second in the lowest, so
    // comparing two keys as numbers compares the times.
    row.sortKey = (quint64(t.year) << 40) | (quint64(t.month + 1) << 32) | (quint64(t.day) << 24) |
                  (quint64(t.hour) << 16) | (quint64(t.minute) << 8) | quint64(t.second);
    return row;
}

// Refused and Dropped both leave the log as it was. On Inserted, rows and table are updated, but
// saving and announcing the change are left to the caller.
CallLogBase::Insert CallLogBase::insertEntry(const CallLogCnfg_t &entry)
{
    CallLogSlot_t slot;
    ClearSlot(slot);
    slot.entry = entry;
    // Callers give months 0-11, so the month is moved to the table's 1-12 before SlotValid tests
    // it.
    slot.entry.month = quint8(entry.month + 1);
    Terminate(slot.entry.name);
    Terminate(slot.entry.number);
    Terminate(slot.entry.tacCode);
    Terminate(slot.entry.cugCode);
    if (!SlotValid(slot.entry) || entry.month > 11) {
        qDebug() << "Call log entry refused, date out of range" << mFile;
        return Refused;
    }
    CallLogRow row = makeRow(slot, true);

    quint16 count = 1;
    for (int i = 0; i < mRows.size(); ++i) {
        const CallLogCnfg_t &e = mTable[i].entry;
        // The same call means equal name, number and number type; the time plays no part.
        if (std::strncmp(e.name, slot.entry.name, sizeof(e.name)) == 0 &&
            std::strncmp(e.number, slot.entry.number, sizeof(e.number)) == 0 && e.numberType == entry.numberType) {
            if (mCounts) {
                qDebug() << " Remove the Data name " << row.name << " number " << row.number;
                const quint16 c = mTable[i].missedCallCount;
                // The new row carries on the old count: 3 becomes 4, and 99 stays 99.
                count = c < kCountMax ? quint16(c + 1) : kCountMax;
            }
            // Passing false skips the file write and the signal, since the caller does both once
            // after the insertion. The loop must stop here because the rows and slots behind i
            // have moved up.
            deleteEntry(quint8(i), false);
            break;
        }
    }
    int at = 0;
    // Rows run from newest to oldest. Only strictly newer ones are passed, so a call with the same
    // time as an existing row goes ahead of it.
    while (at < mRows.size() && mRows.at(at).sortKey > row.sortKey)
        ++at;
    // Reached only with 20 rows that are all newer. A merge above leaves at most 19 rows, so a
    // merged call always finds a place.
    if (at >= kSlots) {
        qDebug() << "Call older than every entry of a full log, not kept" << mFile;
        return Dropped;
    }
    if (mCounts) {
        row.missedCallCount = count;
        slot.missedCallCount = count;
    }
    // The oldest row goes before the new one enters, so the views never see more than 20 rows. The
    // matching slot falls off the end in the shift below.
    if (mRows.size() >= kSlots) {
        beginRemoveRows(QModelIndex(), kSlots - 1, kSlots - 1);
        mRows.removeLast();
        endRemoveRows();
    }
    if (mCounts)
        qDebug() << " Insert the call log entry " << at;
    beginInsertRows(QModelIndex(), at, at);
    mRows.insert(at, row);
    endInsertRows();
    // Runs from the end so that each slot is copied before it is overwritten.
    for (int i = kSlots - 1; i > at; --i)
        mTable[i] = mTable[i - 1];
    mTable[at] = slot;
    return Inserted;
}

void CallLogBase::deleteEntry(quint8 index, bool updateFileFlag)
{
    if (index >= mRows.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    mRows.removeAt(index);
    endRemoveRows();
    for (int i = index; i < kSlots - 1; ++i)
        mTable[i] = mTable[i + 1];
    // After the shift the last two slots are equal; clearing the last one keeps a full log from
    // ending in a duplicate.
    ClearSlot(mTable[kSlots - 1]);
    printCallLog();
    if (updateFileFlag) {
        updateCallLogFile();
        emit sigListCountChanged();
    }
}

void CallLogBase::deleteAllEntry()
{
    // With no rows the range below would be 0 to -1, which beginRemoveRows does not accept.
    if (mRows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(mRows.size()) - 1);
    mRows.clear();
    endRemoveRows();
    for (CallLogSlot_t &slot : mTable)
        ClearSlot(slot);
    updateCallLogFile();
    emit sigListCountChanged();
}

// Recomputes the displayed times from the table, so a changed local time setting shows when the
// view opens. Only the time fields are copied, because a fresh row would reset the presence status
// and note.
void CallLogBase::procViewOpen()
{
    for (int i = 0; i < mRows.size(); ++i) {
        const CallLogRow fresh = makeRow(mTable[i], true);
        CallLogRow &row = mRows[i];
        row.day = fresh.day;
        row.month = fresh.month;
        row.year = fresh.year;
        row.hour = fresh.hour;
        row.minute = fresh.minute;
    }
    for (int i = 0; i < mRows.size(); ++i)
        emit dataChanged(index(i), index(i));
}

void CallLogBase::updatePresence(const QString &number, quint8 status, const QString &note)
{
    const QByteArray key = number.toLatin1();
    for (int i = 0; i < kSlots; ++i) {
        const CallLogCnfg_t &e = mTable[i].entry;
        // Only entries of number type 0 can match, which also rules out empty slots. A key that
        // would not fit the field with its terminator can't equal a stored number.
        if (e.numberType != 0 || key.size() >= int(sizeof(e.number)) ||
            std::strncmp(e.number, key.constData(), sizeof(e.number)) != 0)
            continue;
        if (i >= mRows.size())
            return;
        CallLogRow copy = mRows.at(i);
        copy.presenceStatus = status;
        copy.tupleNote = note.left(100);
        replaceLogEntry(i, copy);
        return;
    }
}

void CallLogBase::replaceLogEntry(int index, const CallLogRow &row)
{
    if (index < 0 || index >= mRows.size()) {
        qDebug() << "CallLog: Wrong Index While replacing  " << index;
        return;
    }
    mRows[index] = row;
    // The parameter hides the model's index(), hence this->.
    emit dataChanged(this->index(index), this->index(index));
}

// Clears row and slot alike, so the views and the next saved image agree; writing the file is up
// to the caller.
void CallLogBase::clearCounts()
{
    for (int i = 0; i < mRows.size(); ++i) {
        mRows[i].missedCallCount = 0;
        mTable[i].missedCallCount = 0;
    }
}

int CallLogBase::total() const
{
    int sum = 0;
    for (const CallLogRow &r : mRows)
        sum += r.missedCallCount;
    return sum < kCountMax ? sum : kCountMax;
}

quint8 CallLogBase::getTrunkPort(quint8 index)
{
    quint8 type = 0;
    // The receiver writes through a pointer to a local, so it must run before emit returns. With
    // no receiver the type stays 0 and trunkPort is used.
    emit sigGetServerType(&type);
    if (index >= kSlots)
        return 0;
    const CallLogCnfg_t &e = mTable[index].entry;
    return quint8((type == kServerTypeQrb ? e.qrbTrunkPort : e.trunkPort) & 0xFF);
}

quint16 CallLogBase::getTrunkPortRange(quint8 index)
{
    return index < kSlots ? mTable[index].entry.portRange : 0;
}

quint16 CallLogBase::getNumberIndex(quint8 index)
{
    return index < kSlots ? mTable[index].entry.numberIndex : 0;
}

QString CallLogBase::getCode(quint8 index)
{
    if (index >= kSlots)
        return QString();
    const CallLogCnfg_t &e = mTable[index].entry;
    if (e.numberType == 2)
        return CnfgKit::Text(e.tacCode);
    if (e.numberType == 3)
        return CnfgKit::Text(e.cugCode);
    return QString();
}

int CallLogBase::rowCount(const QModelIndex &) const
{
    return int(mRows.size());
}

QHash<int, QByteArray> CallLogBase::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // The order is a contract with data(): position i here is case i + 1 there. A new role needs
    // an entry in both and a higher loop bound.
    const char *const roles[] = {"name",       "number",         "day",             "month",
                                 "year",       "hour",           "minute",          "numberType",
                                 "cliPresentFlag", "missedCallCount", "presenceStatus", "tupleNote"};
    for (int i = 0; i < 12; ++i)
        names.insert(Qt::UserRole + 1 + i, roles[i]);
    return names;
}

QVariant CallLogBase::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= mRows.size())
        return QVariant();
    const CallLogRow &r = mRows.at(index.row());
    switch (role - Qt::UserRole) {
    case 1: return r.name;
    case 2: return r.number;
    case 3: return Text2(r.day);
    case 4: return Text2(r.month + 1u);
    case 5: return Text2(r.year);
    case 6: return Text2(r.hour);
    case 7: return Text2(r.minute);
    case 8: return r.numberType;
    case 9: return r.cliPresentFlag;
    case 10: return int(r.missedCallCount);
    case 11: return int(r.presenceStatus);
    case 12: return r.tupleNote;
    default: return QVariant();
    }
}

ReceivedCallLog::ReceivedCallLog(QObject *) : CallLogBase(kReceivedFile, "Received Call[", false) {}

ReceivedCallLog::~ReceivedCallLog()
{
    mRows.clear();
    qDebug() << "Receivedcall destructor called" << mRows.isEmpty();
}

void ReceivedCallLog::addEntry(CallLogCnfg_t entry)
{
    // kNoNumberType marks an empty slot, so a call stored with it would cut the log short at the
    // next load.
    if (entry.numberType >= kNoNumberType) {
        qDebug() << "Invalid Number type received in ReceivedCallLog::addEntry(CallLogCnfg_t *pCallLogCnfg) so return";
        return;
    }
    if (insertEntry(entry) != Inserted)
        return;
    qDebug() << "after adding entry in Received calllog, count is:" << mRows.size();
    updateCallLogFile();
    emit sigListCountChanged();
}

void ReceivedCallLog::updatePresenceReceivedCallLog(QString number, quint8 status, QString presenceMsg)
{
    updatePresence(number, status, presenceMsg);
}

void ReceivedCallLog::refresh()
{
    // No data changes here; the reset makes attached views read every row again.
    beginResetModel();
    endResetModel();
}

DialedCallLog::DialedCallLog(QObject *) : CallLogBase(kDialedFile, "Dialed Call[", false) {}

DialedCallLog::~DialedCallLog()
{
    mRows.clear();
    qDebug() << "Dialedcall destructor called" << mRows.isEmpty();
}

void DialedCallLog::addEntry(CallLogCnfg_t entry)
{
    if (entry.numberType >= kNoNumberType) {
        qDebug() << "Invalid Number type received in DialedCallLog::addEntry(CallLogCnfg_t *pCallLogCnfg) so return";
        return;
    }
    if (insertEntry(entry) != Inserted)
        return;
    updateCallLogFile();
    emit sigListCountChanged();
}

void DialedCallLog::updatePresenceDialedCallLog(QString number, quint8 status, QString presenceMsg)
{
    updatePresence(number, status, presenceMsg);
}

MissedCallLog::MissedCallLog(QObject *) : CallLogBase(kMissedFile, nullptr, true)
{
    // The total is not stored itself but rebuilt from the row counts, so counts of 60 and 50 start
    // it at 99.
    mTotal = total();
    qDebug() << " After read from file in call log " << mRows.size();
}

MissedCallLog::~MissedCallLog()
{
    mRows.clear();
}

void MissedCallLog::addEntry(CallLogCnfg_t entry)
{
    if (entry.numberType >= kNoNumberType) {
        qDebug() << "Invalid Number type received in MissedCallLog::addEntry";
        return;
    }
    const Insert result = insertEntry(entry);
    if (result == Refused)
        return;
    // A call too old for the list still counts as missed, so this comes before the Dropped check.
    // At 99 the number no longer changes and no signal is sent.
    if (mTotal < kCountMax) {
        ++mTotal;
        emit sigMissedCallCountChanged(kCallLogFeature, quint8(mTotal));
    }
    if (result == Dropped)
        return;
    updateCallLogFile();
    emit sigListCountChanged();
}

void MissedCallLog::procViewClose()
{
    // With nothing to reset, closing the view costs neither a signal nor a file write.
    if (mTotal == 0)
        return;
    clearCounts();
    mTotal = 0;
    emit sigMissedCallCountChanged(kCallLogFeature, 0);
    updateCallLogFile();
}

void MissedCallLog::generateUpCountChange()
{
    emit sigMissedCallCountChanged(kCallLogFeature, quint8(mTotal));
}

void MissedCallLog::updatePresenceMissedCallLog(QString number, quint8 status, char *presenceMsg)
{
    qDebug() << " updatePresenceMissedCallLog number " << number << " status " << status << " presenceMsg "
             << (presenceMsg != nullptr ? presenceMsg : "");
    // The message may be null and is then passed on as an empty note.
    updatePresence(number, status, presenceMsg != nullptr ? QString::fromLatin1(presenceMsg) : QString());
}
