#include "ColumnLayout.h"

#include <QWidget>

ColumnLayout::ColumnLayout(QWidget *parent, int margin, int spacing) : StackLayout(parent, margin, spacing) {}

ColumnLayout::ColumnLayout(int margin, int spacing) : StackLayout(margin, spacing) {}

ColumnLayout::~ColumnLayout() = default;

Qt::Orientations ColumnLayout::expandingDirections() const
{
    return Qt::Vertical;
}

int ColumnLayout::verticalSpacing() const
{
    return itemSpacing >= 0 ? itemSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int ColumnLayout::gapFor(QLayoutItem *item) const
{
    const int gap = verticalSpacing();
    if (gap != -1)
        return gap;
    QWidget *w = item->widget();
    // Items without a widget (spacers, nested layouts) get no gap.
    return w != nullptr ? w->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Vertical)
                        : 0;
}

void ColumnLayout::advance(const QSize &size, int gap, int &x, int &y) const
{
    (void)x;
    (void)y;
    y += size.height() + gap;
}
