// Painter of the drop-down list's 50 px option rows: separator line, the
// pressed colours, the chosen-option mark and the option text.
#pragma once

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>

class ComboBoxListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ComboBoxListDelegate(QObject *parent = nullptr);
    ~ComboBoxListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Written by the list.
    bool pressed = false;
    QPersistentModelIndex pressedIndex;
    int selectedRow = -1;
};
