// Every label of the windows in each language (a case of its own), read as
// drawn at its own width and font: a text of the catalogue is never cut
// short nor broken inside a word. The windows are deskui's own, built as
// deskui builds them; every feature is opened from the menu host in turn and
// every label of the main window, shown or not (a window's other pages
// included), is read after each open. A label showing data (a name, a
// number) is not a catalogue text and is left alone.
#include "FeatureWindowFixture.h"

#include "CatalogueTexts.h"
#include "Phone.h"
#include "TextLabel.h"

#include <set>
#include <utility>

namespace {

const char *const kCodes[] = {"en", "fr", "gr", "sp", "pr", "it"};

// The language's number in the phone's settings.
class WindowTexts : public FeatureWindowTest, public ::testing::WithParamInterface<int> {};

// What is wrong with a drawn text whose words come from a catalogue text:
// elided or a word broken over two lines; empty when it is drawn whole or
// is no catalogue text.
QString Fault(const QString &drawn, const std::set<QString> &texts)
{
    const QChar ellipsis(0x2026);
    const int cut = drawn.indexOf(ellipsis);
    bool broken = false;
    for (int i = drawn.indexOf(QLatin1Char('\n')); i > 0; i = drawn.indexOf(QLatin1Char('\n'), i + 1))
        broken = broken || drawn.at(i - 1) != QLatin1Char(' ');
    if (cut < 0 && !broken)
        return QString();
    QString shown = drawn.left(cut < 0 ? drawn.size() : cut);
    shown.replace(QStringLiteral(" \n"), QStringLiteral(" ")).remove(QLatin1Char('\n'));
    if (shown.trimmed().isEmpty() || texts.count(QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' '))))
        return QString();
    for (auto it = texts.lower_bound(shown); it != texts.end() && it->startsWith(shown); ++it)
        if (cut >= 0 || *it == shown)
            return QStringLiteral("%1 drawn as %2").arg(*it, drawn);
    return QString();
}

// The widgets of the program's own classes above the label, nearest first.
std::string Owners(const QWidget *label)
{
    std::string owners;
    for (const QWidget *w = label->parentWidget(); w != nullptr; w = w->parentWidget()) {
        const QByteArray name = w->metaObject()->className();
        if (!(name.size() > 1 && name[0] == 'Q' && QChar(name[1]).isUpper()))
            owners += (owners.empty() ? "" : " in ") + name.toStdString();
    }
    return owners;
}

// The English texts and the places they are drawn in are given (two
// English switch captions are cut by design); the translations must fit.
TEST_P(WindowTexts, NoCatalogueTextCutOrBroken)
{
    const int language = GetParam();
    std::set<QString> texts;
    for (const auto &[source, translation] : CatalogueTexts(QLatin1String(kCodes[language])))
        texts.insert(translation);
    ASSERT_FALSE(texts.empty());
    start({});
    gPhoneDb->languageChanged(language);
    std::set<std::pair<const TextLabel *, QString>> read;
    const auto readLabels = [&](const QString &where) {
        for (const TextLabel *label : window->findChildren<TextLabel *>()) {
            if (!read.emplace(label, label->getText()).second)
                continue;
            const QString fault = Fault(label->getText(), texts);
            EXPECT_TRUE(fault.isEmpty()) << where.toStdString() << ": " << fault.toStdString() << " in "
                                         << Owners(label) << ", " << label->width() << " px wide";
        }
    };
    readLabels(QStringLiteral("home"));
    for (int group : {0, 192, 193, 252}) {
        host()->openWindow(group);
        readLabels(QStringLiteral("menu %1").arg(group));
    }
    for (int id = 0; id < 256; ++id) {
        grant({id});
        lockKeypad(false);
        host()->openWindow(id);
        readLabels(QStringLiteral("feature %1").arg(id));
        if (id == 194)  // phone settings
            GrabToPng(window, QStringLiteral("window_texts_%1").arg(QLatin1String(kCodes[language])));
        host()->closeFeature(true);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, WindowTexts, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int> &info) { return kCodes[info.param]; });

}  // namespace
