/*
 * Checks the picture resources against the table that describes them, then probes a fixed list of
 * feature ids by file name. The table drives the first test, so a new entry is covered without an
 * edit here, while the id list in the second has to be extended by hand.
 */
#include "PictureTable.h"
#include "WidgetPictures.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QImage>
#include <QSet>

namespace {

TEST(PictureSet, EveryPictureIsInTheResourcesAtItsSize)
{
    GuiApp();
    WidgetPicturesInit();
    QSet<QString> seen;
    for (const PictureSpec &s : PictureTable()) {
        EXPECT_FALSE(seen.contains(s.name)) << "listed twice: " << qPrintable(s.name);
        seen.insert(s.name);
        const QImage img(imagePathPrefix + s.name);
        // ASSERT leaves the test at once: an image that did not load has no size or pixels worth
        // comparing.
        ASSERT_FALSE(img.isNull()) << qPrintable(s.name);
        EXPECT_EQ(img.size(), QSize(s.width, s.height)) << qPrintable(s.name);
        if (s.kind != PIC_EMPTY) {
            // Not blank: some pixel is not fully transparent.
            bool painted = false;
            // Both loop conditions include `painted`, so the scan stops at the first pixel with
            // alpha above 0.
            for (int y = 0; y < img.height() && painted == false; ++y)
                for (int x = 0; x < img.width() && painted == false; ++x)
                    painted = qAlpha(img.pixel(x, y)) != 0;
            EXPECT_TRUE(painted) << "blank: " << qPrintable(s.name);
        }
    }
}

TEST(PictureSet, FeaturePicturesForTheIdsTheIconsShow)
{
    GuiApp();
    const int ids[] = {4,   6,   7,   9,   17,  19,  21,  22,  25,  28,  37,  39,  42,  48,  51,  53,  55,
                       59,  61,  62,  65,  67,  69,  72,  86,  90,  92,  95,  96,  98,  100, 103, 109, 111,
                       112, 131, 132, 189, 191, 199, 200, 251, 253, 254, 255};
    for (int id : ids)
        EXPECT_FALSE(QImage(imagePathPrefix + QStringLiteral("Feature_Id_%1.png").arg(id)).isNull()) << id;
    EXPECT_TRUE(QImage(imagePathPrefix + "Feature_Id_5.png").isNull()) << "no picture for an id without one";
}

}  // namespace
