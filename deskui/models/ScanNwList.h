// The networks of the daemon's last Wi-Fi scans (Signal IE 8 sub-IE 13,
// 44-byte entries): one row per name and security, strongest first, rows
// of equal strength in arrival order. Results add up until clearList().
#pragma once

#include "ListModelBase.h"

#include "common/NwCnfg.h"

#include <QVector>

class ScanNwList : public ListModelBase {
    Q_OBJECT
public:
    explicit ScanNwList(QObject *parent = nullptr);

    const QVector<WiFiScanResultInfo_t> &networks() const { return mRows; }

public slots:
    // Merges one scan-result message; a partial last entry is ignored.
    void IEUpdateScanNwList(const void *pData, quint16 dataLen);
    void clearList();
    void removeCurrentSSIdIndication();

protected:
    int rows() const override { return mRows.size(); }
    QVariant value(int row, int column) const override;

private:
    void merge(const WiFiScanResultInfo_t &entry);

    QVector<WiFiScanResultInfo_t> mRows;
};
