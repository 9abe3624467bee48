/*
 * Checks the exact lines written by the view log functions, the positions and spellings of the
 * shared constants, and the font lookup. The log tests read what a living LogCapture has
 * collected. The two tests that need Qt's GUI each build their own QGuiApplication as a local,
 * since just one may exist at a time, and it is gone before the next test starts.
 */
#include "UiConstants.h"

#include "LogCapture.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All three functions log at debug level, so the severity shows in the prefix alone. The quotes
// and the trailing space are part of the expected text, as QDebug writes them for a QString.
TEST(ViewLog, EachFunctionWritesOneQuotedDebugLineWithItsPrefix)
{
    struct Case {
        void (*fn)(QString);
        const char *expected;
    } cases[] = {
        {WarningMsg, "\"[VIEW_WARNING] abc\" "},
        {DebugMsg, "\"[VIEW_DEBUG] abc\" "},
        {CriticalMsg, "\"[VIEW_CRITICAL] abc\" "},
    };
    for (const Case &c : cases) {
        // A new capture for each case, since exactly one line is expected every time.
        LogCapture cap;
        c.fn(QStringLiteral("abc"));
        ASSERT_EQ(LogCapture::lines().size(), 1u) << c.expected;
        EXPECT_EQ(LogCapture::lines()[0].type, QtDebugMsg) << c.expected;
        EXPECT_EQ(LogCapture::lines()[0].text, c.expected);
    }
}

TEST(ViewLog, NonAsciiTextSurvives)
{
    LogCapture cap;
    // The percent sign would be misread if the text were used as a format string, and the umlaut
    // takes two bytes in UTF-8; both must come out unchanged.
    DebugMsg(QString::fromUtf8("K\xc3\xb6ln 100%"));
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_EQ(LogCapture::lines()[0].text, "\"[VIEW_DEBUG] K\xc3\xb6ln 100%\" ");
}

TEST(UiConstants, PaletteAndListsHoldTheirPositions)
{
    // Positions count from 1. The last two cases, 0 and 75, lie just outside and give an empty
    // text. Letter case counts: 46 is "Black" but 58 is "black".
    struct Case {
        int position;
        const char *colour;
    } cases[] = {
        {1, "white"}, {4, "#d35a00"}, {7, "#FFFFFF"}, {11, "grey"}, {46, "Black"},
        {49, "#000000"}, {52, "#d9772f"}, {55, "#1ba1e2"}, {57, "#FFFFFF"}, {58, "black"},
        {61, "#4d5d6a"}, {63, "#929292"}, {67, "#1D2E3D"}, {72, "#445b71"}, {74, "grey"},
        {0, ""}, {75, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(uiPaletteColor(c.position).toStdString(), c.colour) << c.position;
    EXPECT_EQ(uiColorList, (QStringList{"black", "#232323", "#464646", "#4d5d6a", "#989898", "#929292"}));
    EXPECT_EQ(imagePathPrefix, ":/qml_TK430/images/");
    EXPECT_EQ(uiFontFamily, "DejaVuSansCondensed");
    // Joining the labels checks their order as well: 0 comes after 9.
    QString keys;
    for (const QString &k : digitKeyLabels)
        keys += k;
    EXPECT_EQ(keys, "1234567890");
}

// A translator that translates everything.
class ShoutTranslator : public QTranslator {
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QString::fromLatin1(source).toUpper();
    }
    bool isEmpty() const override { return false; }
};

TEST(UiConstants, CommonMessagesKeepTheSourceTextUnderATranslation)
{
    // Must be set before the application object is built, because the platform plugin is chosen in
    // its constructor. With this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv, so both have to outlive it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ShoutTranslator tr;
    QCoreApplication::installTranslator(&tr);
    EXPECT_EQ(uiMsgNotAllowed, "Not Allowed");
    // The control for the line above: the same words do change through tr(), so the translator is
    // active and the constant really ignores it.
    EXPECT_EQ(QObject::tr("Not Allowed"), "NOT ALLOWED");
    QCoreApplication::removeTranslator(&tr);
}

TEST(UiConstants, FontSpellingsResolveToTheCondensedFont)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_TRUE(UiRegisterFonts());
    // The second spelling lacks an "n" and must still find the same font.
    for (const char *spelling : {"DejaVuSansCondensed", "DejaVuSansCondesed"}) {
        QFont font(QString::fromLatin1(spelling));
        font.setPixelSize(14);
        QFontInfo info(font);
        EXPECT_TRUE(info.family().startsWith("DejaVu Sans")) << spelling << " " << info.family().toStdString();
        EXPECT_EQ(info.style(), QFont::StyleNormal) << spelling;
        // Condensed glyphs are narrower than the regular face's.
        QFont regular(QStringLiteral("DejaVu Sans"));
        regular.setPixelSize(14);
        // The family check would accept the regular face too, so the widths decide. Both fonts
        // have the same pixel size, which makes them comparable.
        EXPECT_LT(QFontMetrics(font).horizontalAdvance("MMMMMMMMMM"),
                  QFontMetrics(regular).horizontalAdvance("MMMMMMMMMM")) << spelling;
    }
}

}  // namespace
