// The feature tiles of the menus and the home screen: in every language the
// caption of every feature stands below the picture at 13 px, in at most two
// lines, whole (a long word broken, never cut short or set smaller), and
// what the label draws, descenders included, lies inside the tile. Sheets of
// the English, French and German tiles are saved. In the translations, which
// are ours, a line ends only between words.
#include "FeatureIcon.h"
#include "TextLabel.h"
#include "TextLookup.h"

#include "GuiTestKit.h"
#include "LabelInk.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTranslator>
#include <QWidget>

namespace {

class FeatureCaptions : public GuiTest {};

TEST_F(FeatureCaptions, EveryLanguageBelowThePictureWholeAndInside)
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
            const TextLabel *caption = icon->captionLabel();
            const QRect picture = icon->featurePicture()->geometry();
            EXPECT_GT(caption->geometry().top(), picture.bottom()) << "caption over the picture";
            EXPECT_TRUE(icon->rect().contains(picture));
            EXPECT_TRUE(icon->rect().contains(caption->geometry()))
                << caption->geometry().top() << "+" << caption->height();
            EXPECT_EQ(LabelInkOutside(caption).below, 0) << "caption cut at the bottom";
            EXPECT_EQ(caption->getFont().pixelSize(), 13);
            const QString drawn = caption->getText();
            EXPECT_LE(drawn.count(QLatin1Char('\n')), 1) << drawn.toStdString();
            EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
            const int lineEnd = drawn.indexOf(QLatin1Char('\n'));
            if (lineEnd >= 0 && QLatin1String(lang) != QLatin1String("en")) {
                EXPECT_EQ(drawn.at(lineEnd - 1), QLatin1Char(' ')) << "a word broken: " << drawn.toStdString();
            }
            EXPECT_EQ(QString(drawn).remove(QLatin1Char('\n')).simplified(), text.simplified());
        }
        EXPECT_GT(shown, 60);
        sheet.resize(920, 82 * ((shown + 9) / 10));
        const QLatin1String code(lang);
        if (code == QLatin1String("en") || code == QLatin1String("fr") || code == QLatin1String("gr"))
            GrabToPng(&sheet, QStringLiteral("feature_captions_%1").arg(code));
        QCoreApplication::removeTranslator(&catalogue);
    }
}

}  // namespace
