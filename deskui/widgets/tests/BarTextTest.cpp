// Texts on the top bars in the five translations: every window title, every
// caption of a top-bar button and every list header is drawn whole, never
// elided nor broken, at the width of its place. The texts and the widths
// come from the program's sources, so a new or reworded text is checked as
// soon as the code uses it:
// - a title is a translated text handed to the title bar or to a helper
//   that passes its title parameter on to it, made by a function of the
//   same file called in that call, or put in a variable named title that
//   the file hands over; it is drawn at the title bar's width, or at the
//   narrowest width a window gives the title bar; every feature's name is
//   a title too;
// - a button text is a translated caption of a Button the code makes, or
//   one it puts on that button later, at that button's width;
// - a header is a bold label the code makes, with every text it gets.
// Each translation of such a text is tried, whatever its context. A sheet
// of the button captions is saved per language.
#include "Button.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "CatalogueTexts.h"
#include "GuiTestKit.h"

#include <QDirIterator>
#include <QFile>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class BarTexts : public GuiTest {};

// --- Reading the sources ---

// The code of a file with its comments blanked out; string literals kept.
QString Code(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString code = QString::fromUtf8(file.readAll());
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < code.size() && code.at(i) != c; ++i)
                if (code.at(i) == QLatin1Char('\\'))
                    ++i;
        } else if (code.mid(i, 2) == QLatin1String("//")) {
            for (; i < code.size() && code.at(i) != QLatin1Char('\n'); ++i)
                code[i] = QLatin1Char(' ');
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            const int end = code.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? code.size() : end + 2;
            for (; i < stop; ++i)
                if (code.at(i) != QLatin1Char('\n'))
                    code[i] = QLatin1Char(' ');
            --i;
        }
    }
    return code;
}

// Index just past the bracket that closes the one at open, string
// literals skipped; -1 when it never closes.
int Closing(const QString &code, int open)
{
    const QChar opening = code.at(open);
    const QChar closing = opening == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char('}');
    int depth = 0;
    for (int i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < code.size() && code.at(i) != c; ++i)
                if (code.at(i) == QLatin1Char('\\'))
                    ++i;
        } else if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// The arguments of a call whose bracket opens at open, split at the
// top-level commas.
QStringList Arguments(const QString &code, int open)
{
    const int end = Closing(code, open);
    QStringList args;
    if (end < 0)
        return args;
    int depth = 0;
    QString arg;
    for (int i = open + 1; i < end - 1; ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            const int start = i;
            for (++i; i < end && code.at(i) != c; ++i)
                if (code.at(i) == QLatin1Char('\\'))
                    ++i;
            arg += code.mid(start, i - start + 1);
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            args << arg.trimmed();
            arg.clear();
        } else {
            arg += c;
        }
    }
    args << arg.trimmed();
    return args;
}

// The translated texts written in a piece of code: tr("..."),
// translate("context", "..."), QT_TRANSLATE_NOOP("context", "...").
QStringList TranslatedTexts(const QString &code)
{
    static const QRegularExpression literal(
        QStringLiteral(R"re(\b(?:tr|QT_TR_NOOP|translate\s*\(\s*"[^"]*"\s*,|QT_TRANSLATE_NOOP\s*\(\s*"[^"]*"\s*,)\s*\(?\s*"((?:[^"\\]|\\.)*)")re"));
    QStringList texts;
    for (auto it = literal.globalMatch(code); it.hasNext();)
        texts << it.next().captured(1).replace(QLatin1String("\\\""), QLatin1String("\""));
    return texts;
}

// An integer argument: a number, or a name the same file sets to one;
// 0 when it is neither.
int Number(const QString &arg, const QString &code)
{
    bool ok = false;
    const int n = arg.toInt(&ok);
    if (ok)
        return n;
    const QRegularExpression named(QStringLiteral(R"(\b%1\s*=\s*(\d+)\s*;)").arg(QRegularExpression::escape(arg)));
    const QRegularExpressionMatch m = named.match(code);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct SourceFile {
    QString path;
    QString code;
};

std::vector<SourceFile> ProgramSources()
{
    std::vector<SourceFile> files;
    QDirIterator it(QStringLiteral(SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    static const QRegularExpression notProgram(QStringLiteral("/(tests|fuzz|tools)/"));
    while (it.hasNext()) {
        const QString path = it.next();
        if (!notProgram.match(path).hasMatch())
            files.push_back({path, Code(path)});
    }
    return files;
}

// Each call of name( in the code: where its bracket opens.
std::vector<int> Calls(const QString &code, const QString &name)
{
    std::vector<int> opens;
    const QRegularExpression call(QStringLiteral(R"(\b%1\s*\()").arg(QRegularExpression::escape(name)));
    for (auto it = call.globalMatch(code); it.hasNext();)
        opens.push_back(int(it.next().capturedEnd()) - 1);
    return opens;
}

enum Bar { BarButton, TitleLine, HeaderLine };

struct Place {
    Bar bar;
    int width;
    int lines = 1;
    int pixelSize = 14;
    bool operator<(const Place &o) const
    {
        return std::tie(bar, width, lines, pixelSize) < std::tie(o.bar, o.width, o.lines, o.pixelSize);
    }
};

// English text -> the places the code draws it on the bars.
using BarTextMap = std::map<QString, std::set<Place>>;

// The translated texts of a piece of a file, with those of the file's
// functions it calls (a title made by a helper).
QStringList TextsWithHelpers(const QString &piece, const QString &code)
{
    static const QRegularExpression called(QStringLiteral(R"(\b(\w+)\s*\()"));
    QStringList texts = TranslatedTexts(piece);
    for (auto it = called.globalMatch(piece); it.hasNext();) {
        const QRegularExpression definition(
            QStringLiteral(R"(\b%1\s*\([^;{}()]*\)\s*(?:const\s*)?\{)").arg(it.next().captured(1)));
        for (auto def = definition.globalMatch(code); def.hasNext();) {
            const int open = int(def.next().capturedEnd()) - 1;
            texts << TranslatedTexts(code.mid(open, Closing(code, open) - open));
        }
    }
    return texts;
}

void FindTitles(const std::vector<SourceFile> &files, BarTextMap *out)
{
    // Functions with a text parameter named title; those of the title bar
    // set it, and so does each that passes its title on to a setter.
    static const QRegularExpression takesTitle(
        QStringLiteral(R"(\b(\w+)\s*\([^;{}()]*\bQString\s*&?\s*title\b[^;{}()]*\)\s*(?:const\s*)?\{)"));
    static const QRegularExpression bareTitle(QStringLiteral(R"(\btitle\b)"));
    static const QRegularExpression titleAssigned(QStringLiteral(R"((?<![.>\w])title\s*=(?!=)([^;]*);)"));
    static const QRegularExpression narrowed(QStringLiteral(R"(\bupdateTextWidth\s*\(\s*(\d+)\s*\))"));
    struct Function {
        QString name;
        QString body;
    };
    std::vector<Function> passers;
    std::set<QString> setters;
    int barWidth = 0;
    for (const SourceFile &f : files) {
        for (auto it = takesTitle.globalMatch(f.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int open = int(m.capturedEnd()) - 1;
            if (f.path.endsWith(QLatin1String("/TitleBar.cpp")))
                setters.insert(m.captured(1));
            else
                passers.push_back({m.captured(1), f.code.mid(open, Closing(f.code, open) - open)});
        }
        for (int open : Calls(f.code, QStringLiteral("new TitleBar"))) {
            const QStringList args = Arguments(f.code, open);
            if (args.size() == 7 && (barWidth == 0 || Number(args[6], f.code) < barWidth))
                barWidth = Number(args[6], f.code);
        }
    }
    ASSERT_GT(barWidth, 0) << "no title bar made";
    ASSERT_FALSE(setters.empty()) << "no title bar";
    for (bool grown = true; grown;) {
        grown = false;
        for (const Function &fn : passers)
            for (const QString &setter : std::set<QString>(setters))
                for (int open : Calls(fn.body, setter))
                    if (!setters.count(fn.name) &&
                        bareTitle.match(fn.body.mid(open, Closing(fn.body, open) - open)).hasMatch())
                        grown = setters.insert(fn.name).second || grown;
    }
    for (const SourceFile &f : files) {
        int width = barWidth;
        for (auto it = narrowed.globalMatch(f.code); it.hasNext();)
            width = std::min(width, it.next().captured(1).toInt());
        QStringList texts;
        bool fromVariable = false;
        for (const QString &setter : setters)
            for (int open : Calls(f.code, setter)) {
                const QString args = f.code.mid(open, Closing(f.code, open) - open);
                texts << TextsWithHelpers(args, f.code);
                fromVariable = fromVariable || bareTitle.match(args).hasMatch();
            }
        // A title put together in a variable first.
        for (auto it = titleAssigned.globalMatch(f.code); fromVariable && it.hasNext();)
            texts << TextsWithHelpers(it.next().captured(1), f.code);
        for (const QString &text : texts)
            (*out)[text].insert({TitleLine, width});
    }
    for (int id = 0; id < 256; ++id)
        if (const QString name = getMenuFeatureText(quint8(id)); !name.isEmpty())
            (*out)[name].insert({TitleLine, barWidth});
    // Beside the account code windows' list the title is narrower.
    for (int id : {39, 40, 41})
        if (const QString name = getMenuFeatureText(quint8(id)); !name.isEmpty())
            (*out)[name].insert({TitleLine, 166});
}

// Buttons and bold labels made as "name = new Class(...)": their texts at
// their own width.
void FindMadeTexts(const std::vector<SourceFile> &files, BarTextMap *out)
{
    static const QRegularExpression made(QStringLiteral(R"(\b(\w+)\s*=\s*new\s+(Button|TextLabel)\s*\()"));
    for (const SourceFile &f : files) {
        for (auto it = made.globalMatch(f.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(1);
            const QStringList args = Arguments(f.code, int(m.capturedEnd()) - 1);
            Place place;
            QString first;
            QString later;
            if (m.captured(2) == QLatin1String("Button")) {
                if (args.size() < 6)
                    continue;
                place = {BarButton, Number(args[3], f.code)};
                first = args[5];
                later = QStringLiteral("changeButtonText");
            } else {
                const QRegularExpression bold(QStringLiteral(R"(\b%1->SetBold\(\s*true\s*\))").arg(name));
                if (args.size() < 14 || !bold.match(f.code).hasMatch())
                    continue;
                place = {HeaderLine, Number(args[10], f.code), Number(args[13], f.code), Number(args[2], f.code)};
                first = args[3];
                later = QStringLiteral("changeText");
            }
            QStringList texts = TranslatedTexts(first);
            for (int open : Calls(f.code, name + QStringLiteral("->") + later))
                texts << TranslatedTexts(f.code.mid(open, Closing(f.code, open) - open));
            if (!texts.isEmpty()) {
                ASSERT_GT(place.width, 0) << f.path.toStdString() << ": width of " << name.toStdString();
            }
            for (const QString &text : texts)
                (*out)[text].insert(place);
        }
    }
}

// The text as the bar draws it.
QString Drawn(const Place &place, const QString &text, QWidget *host)
{
    switch (place.bar) {
    case BarButton: {
        Button button(host, 0, 0, place.width, 46, text, QStringLiteral("#FFFFFF"));
        return button.captionLabel()->getText();
    }
    case TitleLine: {
        TitleBar title(host, QString(), 0, 0, 480, 46, place.width);
        title.updateText(text);
        return title.titleLine()->getText();
    }
    case HeaderLine: {
        TextLabel header(32, 23, place.pixelSize, QString(), host, QStringLiteral("#C0C0C0"), uiFontFamily,
                         TEXT_LEFT_CENTER, 0, false, quint16(place.width), 0, true, place.lines, false,
                         Qt::ElideRight, Qt::AlignJustify);
        header.SetBold(true);
        header.changeText(text);
        return header.getText();
    }
    }
    return QString();
}

const char *Name(Bar bar)
{
    switch (bar) {
    case BarButton: return "bar button";
    case TitleLine: return "window title";
    case HeaderLine: return "list header";
    }
    return "";
}

TEST_F(BarTexts, EveryTranslationDrawnWhole)
{
    const std::vector<SourceFile> files = ProgramSources();
    ASSERT_FALSE(files.empty());
    BarTextMap texts;
    FindTitles(files, &texts);
    FindMadeTexts(files, &texts);
    // The reading finds the texts each way the code sets them: a title
    // straight, through a helper, from a title function or a variable, in
    // a window that narrows it; a button made or relabelled; a header.
    const std::pair<const char *, Place> found[] = {
        {"Add Contact", {TitleLine, 250}},
        {"Schedule Conference", {TitleLine, 250}},
        {"Time Format", {TitleLine, 250}},
        {"When busy or no-reply", {TitleLine, 250}},
        {"Settings", {TitleLine, 250}},
        {"Assign account code", {TitleLine, 166}},
        {"Rescan", {BarButton, 90}},
        {"Delete All", {BarButton, 90}},
        {"Select the contact", {HeaderLine, 103, 2}},
    };
    for (const auto &[text, place] : found)
        EXPECT_EQ(texts[QString::fromUtf8(text)].count(place), 1u) << text << " as " << Name(place.bar);
    for (const char *lang : {"fr", "gr", "sp", "pr", "it"}) {
        SCOPED_TRACE(lang);
        const std::multimap<QString, QString> catalogue = CatalogueTexts(QLatin1String(lang));
        ASSERT_FALSE(catalogue.empty());
        QWidget sheet;
        sheet.resize(90 * 10, 46 * 2);
        QPalette dark = sheet.palette();
        dark.setColor(QPalette::Window, QColor(29, 46, 61));
        sheet.setPalette(dark);
        sheet.setAutoFillBackground(true);
        int buttons = 0;
        for (const auto &[source, places] : texts) {
            SCOPED_TRACE(source.toStdString());
            const auto found = catalogue.equal_range(source);
            EXPECT_TRUE(found.first != found.second) << "no translation";
            for (const Place &place : places) {
                SCOPED_TRACE(testing::Message() << Name(place.bar) << " at " << place.width << " px");
                for (auto it = found.first; it != found.second; ++it) {
                    const QString drawn = Drawn(place, it->second, &sheet);
                    EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
                    EXPECT_EQ(QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
                              it->second.simplified());
                }
                if (place.bar == BarButton && found.first != found.second && buttons < 20) {
                    new Button(&sheet, 90 * (buttons % 10), 46 * (buttons / 10), place.width, 46,
                               found.first->second, QStringLiteral("#FFFFFF"));
                    ++buttons;
                }
            }
        }
        GrabToPng(&sheet, QStringLiteral("bar_buttons_%1").arg(QLatin1String(lang)));
    }
}

}  // namespace
