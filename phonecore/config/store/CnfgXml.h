// Helpers the provisioning parsers share on top of the XML reader.
#pragma once

#include <cstddef>

#include "xml/XmlParser.h"

// How a parser reports a bad file.
enum CnfgXmlLog_e {
    CNFG_XML_LOG_NONE,    // silent
    CNFG_XML_LOG_HEAD,    // "Not an Xml File" / "Invalid Xml File, <found root> head not found"
    CNFG_XML_LOG_PARENT,  // "Failed to get the parent tag name" / "Invalid parent tag name"
};

// Parses path (a system path) and checks the root tag; returns the root or null (the
// document is then already freed). headName: the name put in the
// "head not found" line (null: the root's own name).
ezxml_t CnfgXmlOpen(const char *path, const char *rootTag, const char *func, CnfgXmlLog_e log,
                    const char *headName = nullptr);

// Copies the text of child tag (empty when missing) into a field, at most
// maxChars characters, NUL-terminated.
void CnfgXmlText(ezxml_t parent, const char *tag, char *field, size_t fieldSize, size_t maxChars);
// The decimal value of child tag, 0 when missing.
int CnfgXmlValue(ezxml_t parent, const char *tag);
// 1 and the id attribute's value, or 0 when the element has no id.
int CnfgXmlId(ezxml_t el, int *id);
// Whether parent has a child tag.
int CnfgXmlHas(ezxml_t parent, const char *tag);
// Opens path (root rootTag, nothing logged) and hands the child section
// to parse, whose result is returned; a file without the section gives
// missing, one that cannot be opened 0.
template <typename Parse>
int CnfgXmlParseSection(const char *path, const char *rootTag, const char *section, int missing, Parse parse)
{
    ezxml_t root = CnfgXmlOpen(path, rootTag, __func__, CNFG_XML_LOG_NONE);
    if (root == nullptr)
        return 0;
    ezxml_t sec = EzXml_GetNextChildHndlByTag(root, section);
    int result = sec != nullptr ? parse(sec) : missing;
    EzXml_FreeXmlHndl(root);
    return result;
}
// Document-order walk over the elements of one tag (none for a null parent).
#define CNFG_XML_FOR_EACH(el, parent, tag) \
    for (ezxml_t el = (parent) != nullptr ? EzXml_GetNextChildHndlByTag(parent, tag) : nullptr; el != nullptr; \
         el = EzXml_GetNextSimlilarChildHndl(el))
