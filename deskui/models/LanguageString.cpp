/*
 * Serves texts from a heap-held table indexed by language and text number. The constructor fills
 * it with placeholders, and setLanguage replaces the whole table from the daemon's file. Lookups
 * copy one entry into a shared buffer.
 */
#include "LanguageString.h"

#include "CnfgKit.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

LanguageString languageStringObj;

namespace {

const char *const kPlaceholders[LANGUAGE_MAX] = {
    "EN_DEFAULT", "FR_DEFAULT", "GE_DEFAULT", "SP_DEFAULT", "PO_DEFAULT", "IT_DEFAULT",
};

}  // namespace

LanguageString::LanguageString() : mTable(new LanguageStrCnfg_t)
{
    std::memset(mTable.get(), 0, sizeof(LanguageStrCnfg_t));
    // Until the first setLanguage with a valid language, a lookup yields a visible marker, such as
    // EN_DEFAULT for English.
    for (int l = 0; l < LANGUAGE_MAX; ++l)
        for (int i = 0; i < LANGUAGE_STR_MAX; ++i)
            std::strcpy(mTable->str[l][i], kPlaceholders[l]);
}

LanguageString::~LanguageString() = default;

void LanguageString::setLanguage(int language)
{
    if (language < 0 || language >= LANGUAGE_MAX) {
        qWarning() << "Invalid language in setCurrentLanguage" << language;
        mLanguage = LANGUAGE_ENGLISH;
        return;
    }
    qDebug() << "Test: current language set. passed index = " << language;
    mLanguage = language;
    // Cleared before reading, so the previous texts are gone even if the read fails.
    std::memset(mTable.get(), 0, sizeof(LanguageStrCnfg_t));
    if (!CnfgKit::ReadDaemonImage(LANGUAGE_STR_CNFG_FILE, false, mTable.get(), sizeof(LanguageStrCnfg_t)))
        qWarning() << "Failed to read data from file" << LANGUAGE_STR_CNFG_FILE;
}

const char *LanguageString::getStringByIndex(quint16 index) const
{
    if (index >= LANGUAGE_STR_MAX) {
        qWarning() << "Invalid String Index received" << index;
        return "";
    }
    // Copying one byte less than the field bounds an unterminated entry. The next lookup with a
    // valid index overwrites this buffer.
    std::memcpy(mText, mTable->str[mLanguage][index], LANGUAGE_STR_LEN - 1);
    mText[LANGUAGE_STR_LEN - 1] = '\0';
    return mText;
}

QString LanguageString::text(quint16 index) const
{
    return QString::fromLatin1(getStringByIndex(index));
}
