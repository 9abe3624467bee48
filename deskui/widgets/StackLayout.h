// Common part of the column and row layouts: the item list, the gap, the
// size rule and the placement walk along one direction.
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

class StackLayout : public QLayout {
public:
    StackLayout(Qt::Orientation direction, QWidget *parent, int margin, int spacing);
    StackLayout(Qt::Orientation direction, int margin, int spacing);
    ~StackLayout() override;

    void addItem(QLayoutItem *item) override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    Qt::Orientations expandingDirections() const override;

protected:
    // Gap before the next item, resolved for this item.
    int gapFor(QLayoutItem *item) const;
    int smartSpacing(QStyle::PixelMetric pm) const;
    void doLayout(const QRect &rect) const;

    QList<QLayoutItem *> itemList;
    int itemSpacing;
    Qt::Orientation direction;
};
