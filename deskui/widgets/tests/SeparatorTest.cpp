/*
 * Builds a one-pixel horizontal and a one-pixel vertical separator and checks that the inner line
 * covers the whole widget, both as constructed and after resetGeometry, by geometry and by a
 * rendered pixel.
 */
#include "Rectangle.h"
#include "Separator.h"

#include "GuiTestKit.h"

namespace {

class SeparatorTest : public GuiTest {};

TEST_F(SeparatorTest, LineAlwaysFillsTheSeparator)
{
    const struct {
        int w, h;
        Qt::Orientation o;
    } cases[] = {{480, 1, Qt::Horizontal}, {1, 40, Qt::Vertical}};
    for (const auto &c : cases) {
        Separator s(0, 60, c.w, c.h, screen, c.o);
        EXPECT_EQ(s.line()->geometry(), QRect(0, 0, c.w, c.h));
        EXPECT_EQ(s.line()->getFillColor(), "#435a6d");
        const QImage shot = s.grab().toImage();
        // The bottom-right pixel is the one a line short in either direction would miss.
        EXPECT_EQ(shot.pixelColor(c.w - 1, c.h - 1).name(), "#435a6d");
        s.resetGeometry(5, 6, 200, 2);
        EXPECT_EQ(s.geometry(), QRect(5, 6, 200, 2));
        EXPECT_EQ(s.line()->geometry(), QRect(0, 0, 200, 2));
    }
}

}  // namespace
