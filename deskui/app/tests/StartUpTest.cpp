/*
 * Checks two start-up steps from outside: the commands run for the core pattern and the boot
 * splash, and the splash widget as laid out and painted. The first test reads its results back
 * from a temporary phone root, the second searches the widget tree and then the grabbed pixels.
 */
#include "StartUp.h"

#include "Image.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(StartUp, CorePatternAndBootSplashGoThroughTheStandIns)
{
    phonetest::TempPhoneRoot root;
    SetCorePattern();
    StopBootSplash();
    // Comparing whole vectors fixes the order too, and an extra command fails the test.
    EXPECT_EQ(root.toolCalls(),
              (std::vector<std::string>{"tee -a /proc/sys/kernel/core_pattern", "killall bootsplash"}));
    EXPECT_EQ(root.readFile("/proc/sys/kernel/core_pattern"), "/kolven/ramdisk/core\n");
}

TEST(StartUp, SplashIsPaintedWithItsTextAboveTheLowerEdge)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "deskui";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(UiRegisterFonts());
    QWidget *splash = ShowSplash();
    QCoreApplication::processEvents();

    TextLabel *text = nullptr;
    for (TextLabel *l : splash->findChildren<TextLabel *>())
        if (l->getText() == "Starting DORVAN TK420...")
            text = l;
    ASSERT_NE(text, nullptr);
    const QRect g = text->geometry();
    EXPECT_EQ(g.left(), 22);
    // Halving an odd height rounds down, hence the one pixel of slack: in a splash 272 high the
    // centre may be 246 to 248.
    EXPECT_LE(std::abs((g.top() + g.height() / 2) - (splash->height() - 25)), 1);
    EXPECT_EQ(text->getFont().pixelSize(), 13);
    // The logo's top centre lies 50 px below the top, in the middle.
    Image *logo = nullptr;
    for (Image *i : splash->findChildren<Image *>())
        if (i->getImageSource().endsWith("Kolven_Logo.png"))
            logo = i;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->y(), 50);
    EXPECT_LE(std::abs(logo->x() + logo->width() / 2 - splash->width() / 2), 1);

    const QImage shot = splash->grab().toImage();
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/splash.png"));

    // Some white text pixels inside the label's box.
    int white = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <=.
    for (int y = g.top(); y <= g.bottom(); ++y)
        for (int x = g.left(); x <= g.right(); ++x)
            white += (qGray(shot.pixel(x, y)) > 200);
    EXPECT_GT(white, 20);
    // Widgets must go before the QApplication, which is destroyed at the end of this scope.
    delete splash;
}

}  // namespace
