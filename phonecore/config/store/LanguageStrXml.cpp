// Provisioning parser of the language string table.
#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/LanguageStrStore.h"

// Text number of an ID element; two id ranges map onto the upper texts.
static unsigned LanguageTextNumber(unsigned id)
{
    // Ids outside both ranges stay as they are, while 9000, for example, becomes text 1500.
    if (id >= 9000 && id <= 9499)
        return id - 7500;
    if (id >= 9500 && id <= 9999)
        return id - 7750;
    return id;
}

// Version and revision are set before the check for ID elements, so they change even when 0 is
// returned for a file without any.
int XmlParse_ParseLanguageCnfg(const char *path, LanguageStrCnfg_t *table)
{
    ezxml_t root = CnfgXmlOpen(path, "IP_PHONE_LANG_STR", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    table->version = static_cast<uint8_t>(CnfgXmlValue(root, "MSTR_VER"));
    table->revision = static_cast<uint8_t>(CnfgXmlValue(root, "MSTR_REV"));
    CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Mstr Ver %02d Rev %02d \n", table->version, table->revision);
    if (!CnfgXmlHas(root, "ID")) {
        EzXml_FreeXmlHndl(root);
        return 0;
    }
    static const char *const langTags[LANGUAGE_MAX] = {"L0", "L1", "L2", "L3", "L4", "L5"};
    int stored = 0;
    CNFG_XML_FOR_EACH(el, root, "ID") {
        int id;
        if (!CnfgXmlId(el, &id))
            continue;
        // A negative id turns into a very large unsigned number here, so the single upper check
        // below rejects it too.
        unsigned s = LanguageTextNumber(static_cast<unsigned>(id));
        if (s >= LANGUAGE_STR_MAX) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Language String Cnfg Xml file with invalid id [%d]\n", id);
            continue;
        }
        for (int l = 0; l < LANGUAGE_MAX; l++) {
            // A language missing from the element gets an empty text, so a stored element replaces
            // its text in all languages.
            const char *text = CnfgXmlHas(el, langTags[l]) ? EzXml_GetNextChildDataStrByTag(el, langTags[l]) : "";
            CnfgCopyText(table->str[l][s], LANGUAGE_STR_LEN, LANGUAGE_STR_LEN - 1, text);
        }
        // Counts stored elements, not distinct texts: a repeated id overwrites its text and still
        // counts towards the limit.
        if (++stored == LANGUAGE_STR_MAX) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Language String Cnfg Xml file with invalid count [%d]\n", stored);
            break;
        }
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}
