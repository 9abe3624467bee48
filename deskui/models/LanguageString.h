// The PBX's texts by number in six languages, a copy of
// languageString.cnfg; one global object, languageStringObj.
#pragma once

#include "common/LanguageStrCnfg.h"

#include <QObject>
#include <QString>

#include <memory>

class LanguageString : public QObject {
    Q_OBJECT
public:
    LanguageString();
    ~LanguageString() override;

    // Selects the language and reloads the whole table; an invalid
    // language (negative included) selects English and keeps the table.
    void setLanguage(int language);
    // Text of index in the current language, read within its field;
    // valid until the next setLanguage.
    const char *getStringByIndex(quint16 index) const;
    QString text(quint16 index) const;
    int language() const { return mLanguage; }

private:
    int mLanguage = LANGUAGE_ENGLISH;
    std::unique_ptr<LanguageStrCnfg_t> mTable;
    // One entry's text, always terminated within the field.
    mutable char mText[LANGUAGE_STR_LEN];
};

extern LanguageString languageStringObj;
