/*
 * Opens provisioning XML files and reads values out of their elements for the parsers. CnfgXmlOpen
 * hands over a root only after its tag matches, and the caller must then free it with
 * EzXml_FreeXmlHndl. The other helpers only look into that tree; CnfgXmlText copies what it finds,
 * so the caller's fields outlive the tree.
 */
#include "CnfgXml.h"

#include <cstring>

#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

ezxml_t CnfgXmlOpen(const char *path, const char *rootTag, const char *func, CnfgXmlLog_e log, const char *headName)
{
    if (path == nullptr) {
        if (log == CNFG_XML_LOG_HEAD)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: %s() Xml filename null\n", func);
        return nullptr;
    }
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, SysPath(path).c_str()) || root == nullptr)
        return nullptr;
    const char *name = EzXml_GetHndlTagName(root);
    if (name == nullptr) {
        if (log == CNFG_XML_LOG_HEAD)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Not an Xml File \n");
        else if (log == CNFG_XML_LOG_PARENT)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Failed to get the parent tag name [%d]\n", 0);
        EzXml_FreeXmlHndl(root);
        return nullptr;
    }
    // The log line comes before the free because name may point into the tree.
    if (strcmp(name, rootTag) != 0) {
        if (log == CNFG_XML_LOG_HEAD)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid Xml File, <%s> head not found \n", headName ? headName : name);
        else if (log == CNFG_XML_LOG_PARENT)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid parent tag name [%s]\n", name);
        EzXml_FreeXmlHndl(root);
        return nullptr;
    }
    return root;
}

void CnfgXmlText(ezxml_t parent, const char *tag, char *field, size_t fieldSize, size_t maxChars)
{
    CnfgCopyText(field, fieldSize, maxChars, EzXml_GetNextChildDataStrByTag(parent, tag));
}

int CnfgXmlValue(ezxml_t parent, const char *tag)
{
    return EzXml_GetNextChildDataValueByTag(parent, tag);
}

int CnfgXmlId(ezxml_t el, int *id)
{
    // Testing for the attribute first tells a missing id from an id of 0; *id is not written when
    // the result is 0.
    if (EzXml_GetAttributeDataStr(el, "id") == nullptr)
        return 0;
    *id = EzXml_GetAttributeDataValue(el, "id");
    return 1;
}

int CnfgXmlHas(ezxml_t parent, const char *tag)
{
    return parent != nullptr && ezxml_child(parent, tag) != nullptr;
}
