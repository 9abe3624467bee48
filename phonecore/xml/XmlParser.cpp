// Access layer of the XML reader.

#include "xml/XmlParser.h"

#include "phonesys/SysLog.h"

#include <stdlib.h>
#include <string.h>

// Wraps the ezxml tree for callers that want plain values. The two parse calls give 1 or 0 and
// leave the tree in *root; the lookups turn a missing child or NULL handle into a log line, an
// empty string, 0 or NULL. The by-tag readers go through EzXml_GetNextChildHndlByTag(), so one
// miss logs two lines. Returned strings belong to the tree and end with EzXml_FreeXmlHndl().
static const char *XmlTag(ezxml_t xml)
{
    return xml && xml->name ? xml->name : "(null)";
}

// A document past the expansion budget is not read at all: what was
// parsed before the limit may stand for a different file.
static int XmlOverBudget(ezxml_t *root)
{
    if (!*root || !strstr(ezxml_error(*root), XML_ERR_BUDGET))
        return 0;
    SysLog("XmlParserErr: %s", ezxml_error(*root));
    ezxml_free(*root);
    *root = NULL;
    return 1;
}

int EzXml_ParseXmlFile(ezxml_t *root, const char *path)
{
    *root = path ? ezxml_parse_file(path) : NULL;
    // Other parse errors still give 1: the parser returns its root with the message recorded and
    // whatever was read before it.
    if (!*root || XmlOverBudget(root)) {
        SysLog("XmlParserErr: Failed to Parse Xml File '%s'", path ? path : "(null)");
        return 0;
    }
    return 1;
}

int EzXml_ParseXmlStr(ezxml_t *root, char *buf, size_t len)
{
    *root = buf ? ezxml_parse_str(buf, len) : NULL;
    // The tree points into buf, which the parser overwrites while reading, so buf must outlive the
    // tree; ezxml_free() leaves it to the caller.
    if (!*root || XmlOverBudget(root)) {
        SysLog("XmlParserErr: Failed to Parse Xml String ");
        return 0;
    }
    return 1;
}

ezxml_t EzXml_GetNextChildHndlByTag(ezxml_t xml, const char *tag)
{
    ezxml_t child = ezxml_child(xml, tag);
    if (!child)
        SysLog("XmlParserErr: Failed to get child-tag <%s> under <%s>", tag ? tag : "(null)", XmlTag(xml));
    return child;
}

const char *EzXml_GetNextChildDataStrByTag(ezxml_t xml, const char *tag)
{
    ezxml_t child = EzXml_GetNextChildHndlByTag(xml, tag);
    if (!child) {
        SysLog("XmlParserErr: Failed to get Data Str under <%s>", tag ? tag : "(null)");
        return "";
    }
    return child->txt;
}

int EzXml_GetNextChildDataValueByTag(ezxml_t xml, const char *tag)
{
    ezxml_t child = EzXml_GetNextChildHndlByTag(xml, tag);
    if (!child) {
        SysLog("XmlParserErr: Failed to get Data Value under <%s>", tag ? tag : "(null)");
        return 0;
    }
    // Only leading digits count: "12ab" gives 12, and "ab" gives 0, the same as a missing child.
    return atoi(child->txt);
}

const char *EzXml_GetHndlTagName(ezxml_t xml)
{
    return xml ? xml->name : NULL;
}

const char *EzXml_GetHndlDataStr(ezxml_t xml)
{
    return xml ? xml->txt : "";
}

int EzXml_GetHndlDataValue(ezxml_t xml)
{
    return xml ? atoi(xml->txt) : 0;
}

long long EzXml_GetHndlDataValue64(ezxml_t xml)
{
    return xml ? atoll(xml->txt) : 0;
}

ezxml_t EzXml_GetNextSimlilarChildHndl(ezxml_t xml)
{
    ezxml_t next = xml ? xml->next : NULL;
    if (!next)
        SysLog("XmlParserErr: %s() Failed to get next similar child-tag <%s>", "EzXml_GetNextSimlilarChildHndl",
               XmlTag(xml));
    return next;
}

ezxml_t EzXml_GetNextSiblingHndl(ezxml_t xml)
{
    ezxml_t sibling = xml ? xml->sibling : NULL;
    if (!sibling)
        SysLog("XmlParserErr: Failed to get sibling after <%s>", XmlTag(xml));
    return sibling;
}

const char *EzXml_GetAttributeDataStr(ezxml_t xml, const char *attr)
{
    return ezxml_attr(xml, attr);
}

int EzXml_GetAttributeDataValue(ezxml_t xml, const char *attr)
{
    const char *v = ezxml_attr(xml, attr);
    return v ? atoi(v) : 0;
}

ezxml_t EzXml_SetHndlDataStr(ezxml_t xml, const char *txt)
{
    if (!xml || !txt)
        return xml;
    char *copy = strdup(txt);
    if (!copy)
        return xml;
    ezxml_set_txt(xml, copy);
    // The flag makes ezxml_free() release the copy together with the element.
    return ezxml_set_flag(xml, EZXML_TXTM);
}

void EzXml_FreeXmlHndl(ezxml_t xml)
{
    if (!xml)
        return;
    // Climbs to the root first, because ezxml_free() releases the entity lists and buffers only
    // for an element without a parent.
    while (xml->parent)
        xml = xml->parent;
    ezxml_free(xml);
}
