// Common part of the column and row layouts: the item list, the gap, the
// size rule and the placement walk.
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

class StackLayout : public QLayout {
public:
    StackLayout(QWidget *parent, int margin, int spacing);
    StackLayout(int margin, int spacing);
    ~StackLayout() override;

    void addItem(QLayoutItem *item) override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

protected:
    // Gap before the next item, resolved for this item.
    virtual int gapFor(QLayoutItem *item) const = 0;
    // Moves the cursor past an item of the given size.
    virtual void advance(const QSize &size, int gap, int &x, int &y) const = 0;
    int smartSpacing(QStyle::PixelMetric pm) const;
    void doLayout(const QRect &rect) const;

    QList<QLayoutItem *> itemList;
    int itemSpacing;
};
