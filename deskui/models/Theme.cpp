/*
 * Reads the theme from its file at construction, where the callback accepts only values up to
 * kMaxTheme, and writes it back on each accepted change.
 */
#include "Theme.h"

#include "CnfgKit.h"

#include "common/CnfgFiles.h"

#include <QDebug>

namespace {

const quint32 kMaxTheme = 1;

bool SaveTheme(quint32 theme)
{
    return CnfgKit::WriteGuiFile(THEME_CNFG_FILE, THEME_CNFG_VERSION, &theme, sizeof(theme));
}

}  // namespace

Theme::Theme() : QObject(nullptr)
{
    setObjectName(QStringLiteral("Theme"));
    CnfgKit::LoadGuiFile(THEME_CNFG_FILE, THEME_CNFG_VERSION, &mTheme, sizeof(mTheme), [](const void *rec) {
        const quint32 value = *static_cast<const quint32 *>(rec);
        if (value > kMaxTheme)
            qWarning() << "Invalid theme from file" << value;
        return value <= kMaxTheme;
    });
}

void Theme::setTheme(quint8 newTheme)
{
    // Setting the current theme again ends here, without a file write or a signal.
    if (newTheme == mTheme) {
        qWarning() << objectName() << "Theme" << mTheme << " is already set.";
        return;
    }
    if (newTheme > kMaxTheme) {
        qWarning() << objectName() << " invalid theme = " << newTheme;
        return;
    }
    // Stored before the signal, so that slots calling getTheme() get the new value.
    mTheme = newTheme;
    SaveTheme(mTheme);
    emit themeChanged();
}
