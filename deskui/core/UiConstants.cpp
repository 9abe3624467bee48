#include "UiConstants.h"

#include <QFont>
#include <QFontDatabase>
#include <QtGlobal>

QString ssId;
QString passContactToFeature;
bool isContactViewOpen = false;
quint8 gPrintFuncDebug = 0;
quint8 fidOfRedirectedContact = 200;
quint8 typeFilterInContact = 2;
quint8 connectionStatus = 9;

namespace {

// Writes the line as the debug stream prints one string: in double quotes,
// followed by one blank.
void ViewLog(const char *prefix, const QString &text)
{
    const QString line = QLatin1Char('"') + QLatin1String(prefix) + text + QLatin1String("\" ");
    qDebug("%s", qUtf8Printable(line));
}

}  // namespace

void CriticalMsg(QString text)
{
    ViewLog("[VIEW_CRITICAL] ", text);
}

void DebugMsg(QString text)
{
    ViewLog("[VIEW_DEBUG] ", text);
}

void WarningMsg(QString text)
{
    ViewLog("[VIEW_WARNING] ", text);
}

#ifndef UI_FONT_FILE
#define UI_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
#endif

bool UiRegisterFonts()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(UI_FONT_FILE));
    QString family = QStringLiteral("DejaVu Sans Condensed");
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.contains(family) == false && families.isEmpty() == false)
            family = families.first();
    }
    // The screens spell the family without blanks, and some misspell it.
    QFont::insertSubstitution(uiFontFamily, family);
    QFont::insertSubstitution(QStringLiteral("DejaVuSansCondesed"), family);
    if (id < 0)
        qWarning("font file %s could not be loaded", UI_FONT_FILE);
    return id >= 0;
}
