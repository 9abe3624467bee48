/*
 * Takes raw scan messages apart entry by entry and feeds them through merge(), which keeps mRows
 * sorted by falling signal strength. Entries with a blank name never reach it. value() reads the
 * same vector for views, so changes to it are paired with model notifications.
 */
#include "ScanNwList.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_OBJECT(ScanNwList);

ScanNwList::ScanNwList(QObject *parent)
    : ListModelBase({"ssId", "authMode", "signalStrength", "isCurrentSSID"}, parent)
{
    setObjectName(QStringLiteral("ScanNwList"));
}

QVariant ScanNwList::value(int row, int column) const
{
    const WiFiScanResultInfo_t &r = mRows.at(row);
    switch (column) {
    case 0: return CnfgKit::Text(r.ssId);
    case 1: return int(r.authMode & 0xff);
    case 2: return int(r.signalStrength);
    case 3: return int(r.isCurrentSSID);
    default: return {};
    }
}

void ScanNwList::IEUpdateScanNwList(const void *pData, quint16 dataLen)
{
    const int count = (dataLen / sizeof(WiFiScanResultInfo_t)) % 256;
    const char *bytes = static_cast<const char *>(pData);
    for (int i = 0; i < count; ++i) {
        WiFiScanResultInfo_t entry;
        std::memcpy(&entry, bytes + size_t(i) * sizeof(entry), sizeof(entry));
        const QString name = CnfgKit::Text(entry.ssId);
        qDebug() << objectName() << "Scan data at" << i << name << entry.authMode << entry.isCurrentSSID
                 << entry.signalStrength;
        if (name.isEmpty()) {
            qDebug() << "ScanNwList: blank SSID received on index :" << i;
            continue;
        }
        merge(entry);
    }
}

// A stored row of the same name and security is replaced only by a stronger entry: against a
// stored 40, a 60 removes the old row and goes in anew, while a 30 or another 40 is dropped.
void ScanNwList::merge(const WiFiScanResultInfo_t &entry)
{
    const QString name = CnfgKit::Text(entry.ssId);
    bool duplicate = false;
    for (int row = 0; row < mRows.size(); ++row) {
        const WiFiScanResultInfo_t &r = mRows.at(row);
        if (r.authMode != entry.authMode || CnfgKit::Text(r.ssId) != name)
            continue;
        if (r.signalStrength < entry.signalStrength) {
            removeWith(row, [&] { mRows.remove(row); });
            duplicate = false;
            // Leaving the loop here is required: r refers to the row just removed, and the indexes
            // behind it have shifted.
            break;
        }
        duplicate = true;
    }
    if (duplicate)
        return;
    // Passing rows of equal strength keeps arrival order: in 70, 50, 50, 30 a new 50 goes in at
    // index 3.
    int at = 0;
    while (at < mRows.size() && mRows.at(at).signalStrength >= entry.signalStrength)
        ++at;
    insertWith(at, [&] { mRows.insert(at, entry); });
}

void ScanNwList::clearList()
{
    // An empty list would otherwise announce the invalid row range 0 to -1.
    if (mRows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, mRows.size() - 1);
    mRows.clear();
    endRemoveRows();
}

void ScanNwList::removeCurrentSSIdIndication()
{
    for (int row = 0; row < mRows.size(); ++row) {
        if (mRows.at(row).isCurrentSSID != 1)
            continue;
        mRows[row].isCurrentSSID = 0;
        const QModelIndex at = index(row, 0);
        emit dataChanged(at, at);
        return;
    }
}
