/*
 * Gives the column and row layouts boxes of fixed size hints and compares the places and sizes
 * that come out. The layouts are used on their own, where the test deletes them, and as the layout
 * of a parent widget, which then owns them and supplies the style spacing.
 */
#include "ColumnLayout.h"
#include "RowLayout.h"

#include "GuiTestKit.h"

#include <QWidgetItem>

#include <functional>

namespace {

// A widget of a fixed size hint.
class Box : public QWidget {
public:
    Box(int w, int h, QWidget *parent) : QWidget(parent), hint(w, h) {}
    QSize sizeHint() const override { return hint; }
    // Both hints are equal, so the layout's minimum size and size hint can be compared with each
    // other.
    QSize minimumSizeHint() const override { return hint; }

private:
    QSize hint;
};

class LayoutTest : public GuiTest {};

TEST_F(LayoutTest, PlacesItemsAtTheirSizeHintsAGapApart)
{
    // With margins 10 and 2 and a gap of 4, the second box lands at y 2 + 20 + 4 = 26 in a column
    // and at x 10 + 200 + 4 = 214 in a row.
    const struct {
        const char *what;
        std::function<StackLayout *()> make;
        QRect first;
        QRect second;
    } cases[] = {
        {"column", [] { return new ColumnLayout(0, 4); }, {10, 2, 200, 20}, {10, 26, 200, 30}},
        {"row", [] { return new RowLayout(0, 4); }, {10, 2, 200, 20}, {214, 2, 200, 30}},
    };
    for (const auto &c : cases) {
        QWidget row(screen);
        Box a(200, 20, &row), b(200, 30, &row);
        StackLayout *l = c.make();
        l->setContentsMargins(10, 2, -1, -1);
        l->addWidget(&a);
        l->addWidget(&b);
        l->setGeometry(QRect(0, 0, 480, 50));
        EXPECT_EQ(a.geometry(), c.first) << c.what;
        EXPECT_EQ(b.geometry(), c.second) << c.what;
        // The result is the largest width and height, 200 by 30, less 2 each way. It is not a sum
        // along the stacking direction, so both layouts give the same size.
        EXPECT_EQ(l->minimumSize(), QSize(198, 28)) << c.what << ": margins differ, so 2 less";
        EXPECT_EQ(l->sizeHint(), l->minimumSize());
        delete l;
    }
}

TEST_F(LayoutTest, EmptyLayoutAndIndexBounds)
{
    ColumnLayout l(0, 4);
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.itemAt(0), nullptr);
    EXPECT_EQ(l.minimumSize(), QSize(-1, -1));
    Box a(10, 10, screen);
    l.addWidget(&a);
    EXPECT_EQ(l.itemAt(-1), nullptr);
    EXPECT_EQ(l.itemAt(1), nullptr);
    EXPECT_EQ(l.takeAt(1), nullptr);
    EXPECT_EQ(l.count(), 1);
    EXPECT_EQ(l.expandingDirections(), Qt::Vertical);
    EXPECT_EQ(RowLayout(0, 0).expandingDirections(), Qt::Horizontal);
    // takeAt() hands the item over to the caller, hence the delete below. The box itself stays
    // with the screen.
    QLayoutItem *item = l.takeAt(0);
    EXPECT_EQ(item->widget(), &a);
    EXPECT_EQ(l.count(), 0);
    delete item;
}

TEST_F(LayoutTest, NegativeSpacingTakesTheParentsStyleMetric)
{
    QWidget row(screen);
    Box a(50, 20, &row), b(50, 20, &row);
    ColumnLayout *l = new ColumnLayout(&row, 0, -1);
    l->addWidget(&a);
    l->addWidget(&b);
    l->setGeometry(QRect(0, 0, 480, 100));
    // Follows the lookup expected of the layout: the parent's style metric first, and if that is
    // -1, meaning the style has no uniform spacing, the spacing between two controls.
    int gap = row.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &row);
    if (gap == -1)
        gap = a.style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Vertical);
    EXPECT_EQ(b.y(), 20 + gap);
}

}  // namespace
