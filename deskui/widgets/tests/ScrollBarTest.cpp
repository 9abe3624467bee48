/*
 * Checks two scroll indicators that follow a QScrollBar: the length of the thumb, its place for a
 * given value, and what changes when another source or other values are set. A test builds the
 * indicator on a parent of known height and then moves the source, so the thumb has to follow by
 * signal. The indicator belongs to that parent and is deleted with it.
 */
#include "ContactScrollBar.h"
#include "Rectangle.h"
#include "ScrollBar.h"

#include "GuiTestKit.h"

#include <QScrollBar>

namespace {

class ScrollBarTest : public GuiTest {
protected:
    QWidget *Parent(int height)
    {
        auto *p = new QWidget(screen);
        p->setGeometry(0, 0, 300, height);
        return p;
    }
};

TEST_F(ScrollBarTest, ThumbLengthAndPosition)
{
    // heightSize is ratio times height, and the thumb is 20 longer unless it is short: 0.5 * 200 =
    // 100 gives 120, but 10 gives 20. The travel is 200 - 120 = 80, so value 150 of 300 lands at
    // 40.
    const struct {
        const char *what;
        int parentHeight;
        float ratio;
        float range;
        int value;
        int heightSize;
        int thumb;
        int y;
    } cases[] = {
        {"ratio 0.5 on 200: 100 + 20", 200, 0.5f, 300, 150, 100, 120, 40},
        {"value at range: bottom", 200, 0.5f, 300, 300, 100, 120, 80},
        {"79.73 rounds to 80, not below travel", 200, 0.5f, 300, 299, 100, 120, 80},
        {"beyond range stays at the bottom", 200, 0.5f, 300, 1000, 100, 120, 80},
        {"short thumb is 20", 200, 0.05f, 300, 0, 10, 20, 0},
        {"computed 21 gives 41", 210, 0.1f, 300, 0, 21, 41, 0},
        {"range 0: the thumb stays at the top", 200, 0.5f, 0, 150, 100, 120, 0},
    };
    for (const auto &c : cases) {
        QWidget *parent = Parent(c.parentHeight);
        QScrollBar source(Qt::Vertical);
        // A QScrollBar clamps its value to its own range, 0 to 99 by default, so without this the
        // larger values would not arrive.
        source.setRange(0, 1000);
        ScrollBar &bar = *new ScrollBar(parent, &source, c.range, c.ratio);
        EXPECT_EQ(bar.geometry(), QRect(285, 0, 15, c.parentHeight)) << c.what;
        EXPECT_EQ(bar.heightSize(), c.heightSize) << c.what;
        EXPECT_EQ(bar.getThumb()->geometry(), QRect(11, 0, 2, c.thumb)) << c.what;
        source.setValue(c.value);
        EXPECT_EQ(bar.getThumb()->y(), c.y) << c.what;
        delete parent;
    }
}

TEST_F(ScrollBarTest, RebindingRecomputesWithRatioBeforeRange)
{
    QWidget *parent = Parent(200);
    QScrollBar first(Qt::Vertical), second(Qt::Vertical);
    second.setRange(0, 1000);
    second.setValue(100);
    ScrollBar &bar = *new ScrollBar(parent, &first, 300, 0.5f);
    parent->resize(300, 100);
    // Ratio comes before range here, the reverse of the constructor. The new parent height is
    // picked up as well: 0.8 * 100 + 20 = 100 fills the bar, so value 100 cannot move the thumb.
    bar.setScrollBar(&second, 0.8f, 200);
    EXPECT_EQ(bar.height(), 100);
    EXPECT_EQ(bar.getThumbLength(), 100);
    EXPECT_EQ(bar.getThumb()->y(), 0) << "travel is 0";
    bar.setThumbWidth(4);
    EXPECT_EQ(bar.getThumb()->size(), QSize(4, 100));
    delete parent;
}

TEST_F(ScrollBarTest, ContactIndicator)
{
    // A fixed thumb is 138 long whatever the ratio, and a tiny ratio still leaves 20.
    const struct {
        const char *what;
        float ratio;
        bool fixed;
        int thumb;
    } cases[] = {
        {"0.45 on 226: 112.5 truncated", 203.4f / 452.0f, false, 112},
        {"ratio 1 fills the strip", 1.0f, false, 226},
        {"fixed thumb first time", 0.45f, true, 138},
        {"small ratio: 20", 0.01f, false, 20},
    };
    for (const auto &c : cases) {
        QWidget *parent = Parent(226);
        QScrollBar source(Qt::Vertical);
        ContactScrollBar &bar = *new ContactScrollBar(parent, &source, 300, c.ratio, c.fixed);
        EXPECT_EQ(bar.geometry(), QRect(258, 0, 40, 226)) << c.what;
        EXPECT_EQ(bar.getThumb()->geometry(), QRect(35, 0, 3, c.thumb)) << c.what;
        delete parent;
    }

    QWidget *parent = Parent(226);
    QScrollBar source(Qt::Vertical);
    source.setRange(0, 1000);
    ContactScrollBar &bar = *new ContactScrollBar(parent, &source, 300, 0.45f, true);
    bar.changeValues(&source, 300, 0.45f, false);
    EXPECT_EQ(bar.getThumbLength(), 112) << "the fixed length holds once";
    source.setValue(299);
    // The travel is 226 - 112 = 114, and 299 / 300 of it is 113.62. This indicator cuts the
    // fraction off, where ScrollBar rounds.
    EXPECT_EQ(bar.getThumb()->y(), 113) << "113.62 truncated";
    delete parent;
}

}  // namespace
