/*
 * Places items one after another down a column or along a row, each at its own size hint. The
 * layout owns the items in itemList until takeAt() hands one out. When the geometry is set,
 * doLayout() walks the list and asks gapFor() for the space after each item: the explicit spacing
 * first, then the parent's, then the style's.
 */
#include "StackLayout.h"

#include <QWidget>

StackLayout::StackLayout(Qt::Orientation direction, QWidget *parent, int margin, int spacing)
    : QLayout(parent), itemSpacing(spacing), direction(direction)
{
    setContentsMargins(margin, margin, margin, margin);
}

StackLayout::StackLayout(Qt::Orientation direction, int margin, int spacing)
    : itemSpacing(spacing), direction(direction)
{
    setContentsMargins(margin, margin, margin, margin);
}

StackLayout::~StackLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void StackLayout::addItem(QLayoutItem *item)
{
    itemList.append(item);
}

int StackLayout::count() const
{
    return int(itemList.size());
}

QLayoutItem *StackLayout::itemAt(int index) const
{
    return index >= 0 && index < itemList.size() ? itemList.at(index) : nullptr;
}

QLayoutItem *StackLayout::takeAt(int index)
{
    return index >= 0 && index < itemList.size() ? itemList.takeAt(index) : nullptr;
}

QSize StackLayout::minimumSize() const
{
    // Takes the largest width and the largest height, not a sum: items of 40x20 and 30x50 with
    // margin 5 give 40x50 plus 10 each way, so 50x60.
    QSize size(-1, -1);
    for (QLayoutItem *item : itemList)
        size = size.expandedTo(item->minimumSize());
    // QLayout's uniform margin is -1 when the four margins differ.
    const QMargins m = contentsMargins();
    const int uniform = (m.left() == m.top() && m.top() == m.right() && m.right() == m.bottom()) ? m.left() : -1;
    return size + QSize(2 * uniform, 2 * uniform);
}

QSize StackLayout::sizeHint() const
{
    return minimumSize();
}

void StackLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect);
}

Qt::Orientations StackLayout::expandingDirections() const
{
    return direction;
}

int StackLayout::gapFor(QLayoutItem *item) const
{
    // A spacing of 0 is an explicit gap; a negative one defers to the parent or style.
    const int gap = itemSpacing >= 0 ? itemSpacing
                                     : smartSpacing(direction == Qt::Vertical ? QStyle::PM_LayoutVerticalSpacing
                                                                              : QStyle::PM_LayoutHorizontalSpacing);
    if (gap != -1)
        return gap;
    QWidget *w = item->widget();
    // Items without a widget (spacers, nested layouts) get no gap.
    return w != nullptr ? w->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, direction)
                        : 0;
}

int StackLayout::smartSpacing(QStyle::PixelMetric pm) const
{
    QObject *p = parent();
    // Without a parent there is nothing to ask; -1 sends gapFor() on to the item's own style.
    if (p == nullptr)
        return -1;
    if (p->isWidgetType()) {
        QWidget *pw = static_cast<QWidget *>(p);
        return pw->style()->pixelMetric(pm, nullptr, pw);
    }
    return static_cast<QLayout *>(p)->spacing();
}

void StackLayout::doLayout(const QRect &rect) const
{
    const QMargins m = contentsMargins();
    int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    // With top margin 5, gap 10 and a first item 20 high, a column puts its items at y 5 and 35.
    // The rectangle's width and height are not used, so items are not stretched.
    for (QLayoutItem *item : itemList) {
        const int gap = gapFor(item);
        const QSize size = item->sizeHint();
        item->setGeometry(QRect(x, y, size.width(), size.height()));
        if (direction == Qt::Vertical)
            y += size.height() + gap;
        else
            x += size.width() + gap;
    }
}
