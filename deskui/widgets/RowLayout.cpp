#include "RowLayout.h"

#include <QWidget>

RowLayout::RowLayout(QWidget *parent, int margin, int spacing) : StackLayout(parent, margin, spacing) {}

RowLayout::RowLayout(int margin, int spacing) : StackLayout(margin, spacing) {}

RowLayout::~RowLayout() = default;

Qt::Orientations RowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int RowLayout::horizontalSpacing() const
{
    return itemSpacing >= 0 ? itemSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int RowLayout::gapFor(QLayoutItem *item) const
{
    const int gap = horizontalSpacing();
    if (gap != -1)
        return gap;
    QWidget *w = item->widget();
    // Items without a widget (spacers, nested layouts) get no gap.
    return w != nullptr ? w->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Horizontal)
                        : 0;
}

void RowLayout::advance(const QSize &size, int gap, int &x, int &y) const
{
    (void)x;
    (void)y;
    x += size.width() + gap;
}
