// Row painter of the Wi-Fi scan list: the network's name (blue for the one
// the phone is joined to), its security and a signal picture of 1-4 bars.
#pragma once

#include <QAbstractItemDelegate>

class ScanNwDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ScanNwDelegate(QObject *parent = nullptr) : QAbstractItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Bars (1-4) of a signal strength 0-255.
    static int signalLevel(int strength);
};
