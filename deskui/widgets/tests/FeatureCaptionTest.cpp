// The feature tiles of the menus and the home screen: in every language the
// caption of every feature stands below the picture, inside the tile, whole
// (not cut short). Sheets of the French and German tiles are saved.
#include "FeatureIcon.h"
#include "TextLabel.h"
#include "TextLookup.h"

#include "GuiTestKit.h"

#include <QColor>
#include <QCoreApplication>
#include <QPalette>
#include <QTranslator>
#include <QWidget>

namespace {

class FeatureCaptions : public GuiTest {};

TEST_F(FeatureCaptions, EveryLanguageBelowThePictureAndWhole)
{
    for (const char *lang : {"en", "fr", "gr", "sp", "pr", "it"}) {
        SCOPED_TRACE(lang);
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(CATALOGUE_DIR "/Lang_%1.qm").arg(QLatin1String(lang))));
        QCoreApplication::installTranslator(&catalogue);
        QWidget sheet;
        sheet.resize(920, 82 * 10);
        QPalette dark = sheet.palette();
        dark.setColor(QPalette::Window, QColor(32, 48, 64));
        sheet.setPalette(dark);
        sheet.setAutoFillBackground(true);
        int shown = 0;
        for (int id = 0; id < 256; ++id) {
            const QString text = getMenuFeatureText(quint8(id));
            if (text.isEmpty())
                continue;
            SCOPED_TRACE(text.toStdString());
            auto *icon = new FeatureIcon(&sheet, id, 0);
            icon->move(92 * (shown % 10), 82 * (shown / 10));
            ++shown;
            const QRect picture = icon->featurePicture()->geometry();
            const QRect caption = icon->captionLabel()->geometry();
            EXPECT_GT(caption.top(), picture.bottom()) << "caption over the picture";
            EXPECT_TRUE(icon->rect().contains(picture));
            EXPECT_TRUE(icon->rect().contains(caption)) << caption.top() << "+" << caption.height();
            const QString drawn = icon->captionLabel()->getText();
            EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
            EXPECT_EQ(drawn.simplified(), text.simplified());
        }
        EXPECT_GT(shown, 60);
        sheet.resize(920, 82 * ((shown + 9) / 10));
        if (QLatin1String(lang) == QLatin1String("fr") || QLatin1String(lang) == QLatin1String("gr"))
            GrabToPng(&sheet, QStringLiteral("feature_captions_%1").arg(QLatin1String(lang)));
        QCoreApplication::removeTranslator(&catalogue);
    }
}

}  // namespace
