// Texts on the top bars in the five translations: every caption of a
// fixed-width bar button, every window title and every list header is drawn
// whole, never elided. Each translation of such a text is tried, whatever
// its context. A sheet of the buttons is saved per language.
#include "Button.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "GuiTestKit.h"

#include <QFile>
#include <QPalette>
#include <QXmlStreamReader>

#include <map>
#include <numeric>
#include <vector>

namespace {

class BarTexts : public GuiTest {};

// Source text -> its translations in every context of a catalogue.
std::multimap<QString, QString> Translations(const QString &lang)
{
    std::multimap<QString, QString> out;
    QFile file(QStringLiteral(TS_DIR "/Lang_%1.ts").arg(lang));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            out.emplace(source, xml.readElementText());
    }
    return out;
}

enum Bar { BarButton, TitleLine, HeaderLine };

// The text as the bar draws it.
QString Drawn(Bar bar, int width, const QString &text, QWidget *host)
{
    switch (bar) {
    case BarButton: {
        Button button(host, 0, 0, width, 46, text, QStringLiteral("#FFFFFF"));
        return button.captionLabel()->getText();
    }
    case TitleLine: {
        TitleBar title(host, QString(), 0, 0, 480, 46, width);
        title.updateText(text);
        return title.titleLine()->getText();
    }
    case HeaderLine: {
        TextLabel header(32, 23, 14, QString(), host, QStringLiteral("#C0C0C0"), uiFontFamily, TEXT_LEFT_CENTER, 0,
                         false, quint16(width), 0, true, 2, false, Qt::ElideRight, Qt::AlignJustify);
        header.SetBold(true);
        header.changeText(text);
        return header.getText();
    }
    }
    return QString();
}

struct Row {
    const char *where;
    Bar bar;
    int width;
    std::vector<QString> sources;
};

std::vector<QString> FeatureNames(std::vector<int> ids)
{
    std::vector<QString> names;
    for (int id : ids)
        if (const QString name = getMenuFeatureText(quint8(id)); !name.isEmpty())
            names.push_back(name);
    return names;
}

std::vector<QString> Titles()
{
    std::vector<QString> titles;
    for (const char *t :
         {"Menu", "Settings", "Maintenance", "Phone Info", "External Number", "Keypad Lock", "Dynamic Lock",
          "Conference", "Forward", "Forward - Day Time", "Forward - Working hours", "Forward - Break hours",
          "Forward - Night/Break Time", "Forward - Non-working hours", "Always", "When busy", "When no-reply",
          "When busy or no-reply", "When not registered", "User Password", "Wi-Fi Settings", "Ringtones and Alerts",
          "Display", "Notifications", "Phone Settings", "Fixed Transfer Number", "Call", "Advanced Settings",
          "Ringtones", "Accessories", "Time Format", "General Orbit", "Page Zones", "Network Parameters", "Pickup",
          "Message Wait", "Server Settings", "Static IP Parameters", "Network Settings", "Speed and Duplex Settings",
          "VLAN Settings", "PPPoE Parameters", "DNS Settings", "MAC Cloning", "DND", "Hotline",
          "Manually Add Network"})
        titles.push_back(QString::fromUtf8(t));
    std::vector<int> features(256);
    std::iota(features.begin(), features.end(), 0);
    for (const QString &name : FeatureNames(features))
        titles.push_back(name);
    return titles;
}

TEST_F(BarTexts, EveryTranslationDrawnWhole)
{
    const Row rows[] = {
        {"bar button", BarButton, 90, {"Save", "OK", "Set", "Join", "Rescan", "Call", "Delete All", "Done", "Start"}},
        {"window title", TitleLine, 250, Titles()},
        // Beside the account code window's list the title is narrower.
        {"account code title", TitleLine, 166, FeatureNames({39})},
        {"list header", HeaderLine, 200, {"Select Account Code", "Select the contact"}},
        {"contacts header", HeaderLine, 103, {"Contacts", "Favorites", "Select the contact"}},
    };
    for (const char *lang : {"fr", "gr", "sp", "pr", "it"}) {
        SCOPED_TRACE(lang);
        const std::multimap<QString, QString> catalogue = Translations(QLatin1String(lang));
        ASSERT_FALSE(catalogue.empty());
        QWidget sheet;
        sheet.resize(90 * 9, 46);
        QPalette dark = sheet.palette();
        dark.setColor(QPalette::Window, QColor(29, 46, 61));
        sheet.setPalette(dark);
        sheet.setAutoFillBackground(true);
        int buttons = 0;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.where);
            for (const QString &source : row.sources) {
                const auto found = catalogue.equal_range(source);
                EXPECT_TRUE(found.first != found.second) << "no translation of " << source.toStdString();
                for (auto it = found.first; it != found.second; ++it) {
                    const QString drawn = Drawn(row.bar, row.width, it->second, &sheet);
                    EXPECT_FALSE(drawn.contains(QChar(0x2026)))
                        << source.toStdString() << " -> " << drawn.toStdString();
                    EXPECT_EQ(QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
                              it->second.simplified());
                }
                if (row.bar == BarButton && found.first != found.second)
                    new Button(&sheet, 90 * buttons++, 0, 90, 46, found.first->second, QStringLiteral("#FFFFFF"));
            }
        }
        GrabToPng(&sheet, QStringLiteral("bar_buttons_%1").arg(QLatin1String(lang)));
    }
}

}  // namespace
