/*
 * Checks text fitting and anchor placement first as plain functions, then through labels on the
 * test screen. The function tests use fixed letter sizes, so their expected strings and boxes can
 * be worked out by hand. The label tests run with the interface font and therefore check
 * relations, such as a smaller width or the point where a corner lands, and the signals sent.
 */
#include "TextLabel.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

namespace {

// Every letter 10 px, the space 5 px, a line 17 px; eliding cuts letters
// and appends "~".
class GridMeasure : public TextMeasure {
public:
    // A line break counts as zero and lines are added up, so "aaa\nbbb" measures 60, not 30.
    int width(const QString &text) const override
    {
        int w = 0;
        for (const QChar c : text)
            w += c == QLatin1Char(' ') ? 5 : (c == QLatin1Char('\n') ? 0 : 10);
        return w;
    }
    int height() const override { return 17; }
    // The elide mode is ignored; letters are cut from the end.
    QString elided(const QString &text, Qt::TextElideMode, int maxWidth) const override
    {
        if (width(text) <= maxWidth)
            return text;
        QString t = text;
        // Room for the 10 px "~" is kept while cutting: twelve letters at a limit of 100 shrink to
        // nine, 90 + 10 = 100. Below a limit of 10 the text runs empty and "~" alone is returned.
        while (t.isEmpty() == false && width(t) + 10 > maxWidth)
            t.chop(1);
        return t + QLatin1Char('~');
    }
};

struct FitCase {
    const char *what;
    QString text;
    int maxWidth;
    bool fit;
    int lines;
    QString expected;
    int w;
    int h;
};

TEST(TextFitting, WrapsElidesAndMeasures)
{
    const GridMeasure m;
    // In the first row "aaa bbb ccc" would be 3 * 30 + 2 * 5 = 100 px, and the third word already
    // moves down, whereas a single line of exactly 100 px stays unchanged. The expected width is
    // that of the whole text, here 135, capped at the limit when fitting applies; two wrapped
    // lines are 2 * 17 = 34 high.
    const FitCase cases[] = {
        {"worked example: third word opens line two", "aaa bbb ccc ddd", 100, true, 2, "aaa bbb \nccc ddd", 100, 34},
        {"word of 25 letters breaks before the 10th and 20th letter", QString(25, QLatin1Char('x')), 100, true, 2,
         QString(9, 'x') + "\n" + QString(10, 'x') + "\n" + QString(6, 'x'), 100, 34},
        {"two spaces keep the empty word", "ab  cd", 100, true, 2, "ab  cd", 50, 17},
        {"words beyond the last line join it and it is elided", "aaa bbb ccc ddd eee fff ggg", 100, true, 2,
         "aaa bbb \nccc ddd ee~", 100, 34},
        {"one line, exactly W wide: unchanged", "aaaaaaaaaa", 100, true, 1, "aaaaaaaaaa", 100, 17},
        {"one line, wider than W: elided, W wide", "aaaaaaaaaaaa", 100, true, 1, "aaaaaaaaa~", 100, 17},
        {"no width limit: unchanged, one line high", "aaa\nbbb", 0, true, 2, "aaa\nbbb", 60, 17},
        {"fit off: unchanged", "aaaaaaaaaaaa", 100, false, 1, "aaaaaaaaaaaa", 120, 17},
        {"zero lines: unchanged", "aaaaaaaaaaaa", 100, true, 0, "aaaaaaaaaaaa", 120, 17},
    };
    for (const FitCase &c : cases) {
        const FittedText f = FitLabelText(c.text, m, c.maxWidth, c.fit, c.lines, Qt::ElideRight);
        EXPECT_EQ(f.text, c.expected) << c.what;
        EXPECT_EQ(f.width, c.w) << c.what;
        EXPECT_EQ(f.height, c.h) << c.what;
    }
}

struct AnchorCase {
    int kind;
    int x, y, w, h;
    QPoint topLeft;
};

TEST(TextAnchor, NinePointsAroundTheTextBox)
{
    // Kinds 0 to 2 put the left edge on x, 3 to 5 the middle and 6 to 8 the right edge; within
    // each three, y is the top, middle and bottom. Halves round down: for 101 x 17 they are 50 and
    // 8, so kind 1 gives 60 - 8 = 52. Negative results are not clamped.
    const AnchorCase cases[] = {
        {0, 50, 60, 101, 17, {50, 60}},  {1, 50, 60, 101, 17, {50, 52}},  {2, 50, 60, 101, 17, {50, 43}},
        {3, 50, 60, 101, 17, {0, 60}},   {4, 240, 136, 100, 17, {190, 128}}, {5, 50, 60, 101, 17, {0, 43}},
        {6, 50, 60, 101, 17, {-51, 60}}, {7, 50, 60, 101, 17, {-51, 52}}, {8, 470, 40, 100, 17, {370, 23}},
    };
    for (const AnchorCase &c : cases) {
        QPoint got;
        ASSERT_TRUE(TextAnchorTopLeft(c.kind, c.x, c.y, c.w, c.h, &got)) << c.kind;
        EXPECT_EQ(got, c.topLeft) << "kind " << c.kind;
    }
    // An unknown kind must fail without writing to the output point.
    QPoint untouched(7, 7);
    EXPECT_FALSE(TextAnchorTopLeft(9, 1, 1, 1, 1, &untouched));
    EXPECT_EQ(untouched, QPoint(7, 7));
}

class TextLabelTest : public GuiTest {
protected:
    // The screen is the parent of the label. The 3 is the index that the tap test finds in the
    // signals, and a maxWidth of 0 means no limit.
    TextLabel *Make(const QString &text, TextLabelAlignment_e anchor, int maxWidth = 0, int lines = 1)
    {
        return new TextLabel(240, 136, 14, text, screen, "#FFFFFF", uiFontFamily, anchor, 0, false,
                             quint16(maxWidth), 3, true, lines, false, Qt::ElideRight, Qt::AlignJustify);
    }
};

TEST_F(TextLabelTest, PlacesItsTextBoxOnTheAnchor)
{
    const struct {
        TextLabelAlignment_e kind;
        QPoint corner; // which corner of the geometry lies on (240, 136)
    } cases[] = {
        {TEXT_TOP_LEFT, {0, 0}}, {TEXT_BOTTOM_RIGHT, {1, 1}}, {TEXT_TOP_RIGHT, {1, 0}}, {TEXT_BOTTOM_LEFT, {0, 1}},
    };
    for (const auto &c : cases) {
        TextLabel *l = Make("Call Logs", c.kind);
        const QRect g = l->geometry();
        // QRect::right() and bottom() name the last pixel inside the rectangle, so one is added to
        // get the outer edge that lies on the anchor.
        const QPoint onAnchor(c.corner.x() ? g.right() + 1 : g.left(), c.corner.y() ? g.bottom() + 1 : g.top());
        EXPECT_EQ(onAnchor, QPoint(240, 136)) << "kind " << c.kind;
        EXPECT_EQ(l->getTextRect(), QRect(0, 0, g.width(), g.height()));
        delete l;
    }
}

TEST_F(TextLabelTest, ElidesToTheWidthAndReportsTheLaidOutText)
{
    TextLabel *l = Make("Selective Port Access for the whole building", TEXT_CENTER, 100);
    EXPECT_EQ(l->width(), 100);
    EXPECT_TRUE(l->getText().endsWith(QChar(0x2026))) << qPrintable(l->getText());

    // The recorder is attached after construction, so the list holds just what changeText sends.
    SignalRecorder changes(l);
    l->changeText("Short");
    EXPECT_EQ(l->getText(), "Short");
    EXPECT_LT(l->width(), 100);
    EXPECT_EQ(changes.entries(), QStringList({"sigTextChanged(Short)"}));
}

TEST_F(TextLabelTest, SetFontSizeRefitsTheWrappedText)
{
    TextLabel *l = Make("Extension with Intercom and more words", TEXT_TOP_LEFT, 150, 2);
    ASSERT_TRUE(l->getText().contains('\n'));
    const int h14 = l->height();
    l->setFontSize(9);
    EXPECT_LT(l->height(), h14);
    EXPECT_EQ(l->getFont().pixelSize(), 9);
    EXPECT_TRUE(l->getText().contains('\n')) << "the earlier line break stays in the text";
}

TEST_F(TextLabelTest, TapOnTheTextReportsTheIndexAndReachesTheParent)
{
    TextLabel *l = Make("Contacts", TEXT_CENTER);
    rec.watch(l);
    finger().tap({240, 136});
    finger().doubleTap({240, 136});
    // The recorder also holds mouse events of the parent, so the label's signals are picked out by
    // their prefix.
    QStringList own;
    for (const QString &e : rec.entries())
        if (e.startsWith("sig"))
            own << e;
    // The first click comes from the single tap. The double tap adds a click, the double click and
    // one more click for its second release.
    EXPECT_EQ(own, QStringList({"sigTextClick(3)", "sigTextClick(3)", "sigTextDoubleClicked(3)", "sigTextClick(3)"}));
    EXPECT_TRUE(rec.entries().contains("parent.release@240,136"));
    EXPECT_TRUE(rec.entries().contains("parent.press@240,136"));
}

}  // namespace
