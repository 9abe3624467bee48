// The call list view: a tap is reported 500 ms after its press, with the
// row tapped.
#include "CallListView.h"
#include "CallScreenListModel.h"
#include "ScrollBar.h"

#include "GuiTestKit.h"

#include <QListView>
#include <QStyledItemDelegate>

namespace {

// Rows of 50 px, as the view's scroll range assumes.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Both arguments are ignored. The eight rows of SetUp() come to 400 px against a list 200 px
    // high, so there is something to scroll and Layout can expect the indicator.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(480, 50); }
};

class CallListViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        model = new CallScreenListModel(screen);
        for (int i = 0; i < 8; ++i)
            model->addModelDataAtIndex(i + 1, QStringLiteral("Call %1").arg(i + 1), 8, i);
    }
    CallListView *make(bool confirm)
    {
        // The delegate is parented to the screen, not to the view, so deleting a view between
        // cases leaves the delegate for the screen to free.
        return new CallListView(screen, 0, 72, model, new RowDelegate(screen), confirm);
    }
    QPoint rowPoint(CallListView *v, int row)
    {
        QListView *l = v->listView();
        // Goes from viewport to screen coordinates, which the finger uses. Row 2 covers y 100 to
        // 149 of the viewport, centre 124; with the view at y 72 that is 196 on the screen.
        return l->viewport()->mapTo(screen, l->visualRect(model->index(row, 0)).center());
    }

    CallScreenListModel *model = nullptr;
};

TEST_F(CallListViewTest, Layout)
{
    CallListView *v = make(false);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->pos(), QPoint(0, 72));
    EXPECT_EQ(v->listView()->geometry(), QRect(0, 0, 480, 200));
    EXPECT_TRUE(v->scrollIndicator()->isVisible());
}

TEST_F(CallListViewTest, ClicksComeLateWithTheTappedRow)
{
    const struct {
        const char *what;
        QList<int> taps;  // rows tapped; -1: pressed on row 1, released on row 3
        QStringList expected;
    } cases[] = {
        {"a tap", {2}, {"sigListClicked(2)"}},
        {"a tap on the top row", {0}, {"sigListClicked(0)"}},
        {"dragged off its row", {-1}, {}},
        {"two quick taps: one report", {2, 2}, {"sigListClicked(2)"}},
        {"two quick taps on two rows: the second", {1, 3}, {"sigListClicked(3)"}},
    };
    for (const auto &c : cases) {
        CallListView *v = make(false);
        SignalRecorder r(v);
        for (int row : c.taps) {
            if (row >= 0) {
                finger().tap(rowPoint(v, row));
            } else {
                finger().press(rowPoint(v, 1));
                finger().move(rowPoint(v, 3));
                finger().release(rowPoint(v, 3));
            }
            // Checked after each touch, so the second of two quick taps must not bring the report
            // forward either.
            EXPECT_TRUE(r.entries().isEmpty()) << c.what << ": nothing before 500 ms";
        }
        // The timer is expected to run in every case, the drag included: leaving the row drops the
        // report, not the timer.
        const bool ran = FireTimer(v, "clickDelayTimer");
        EXPECT_TRUE(ran) << c.what;
        EXPECT_EQ(r.entries(), c.expected) << c.what;
        // A second firing must find the timer stopped, so two quick taps stay one report.
        EXPECT_FALSE(FireTimer(v, "clickDelayTimer")) << c.what;
        delete v;
    }
}

TEST_F(CallListViewTest, ConfirmWantsTheCurrentRow)
{
    CallListView *v = make(true);
    SignalRecorder r(v);
    finger().tap(rowPoint(v, 2));
    EXPECT_FALSE(FireTimer(v, "clickDelayTimer")) << "a new row only becomes current";
    finger().tap(rowPoint(v, 2));
    // Row 2 is current by now, so this tap does start the timer.
    EXPECT_TRUE(FireTimer(v, "clickDelayTimer"));
    EXPECT_EQ(r.entries(), QStringList({"sigListClicked(2)"}));
}

}  // namespace
