/* Access layer of the XML reader: what every configuration reader calls.
 * Missing elements give safe defaults (an empty text, 0, NULL handle) and
 * are logged, so a reader can fetch field after field without testing each.
 * Results point into the document and live until EzXml_FreeXmlHndl. */
#ifndef XML_XMLPARSER_H
#define XML_XMLPARSER_H

#include "xml/ezxml.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Parses a file (a host path: callers resolve system paths with SysPath()
 * first). 1 when it opened (the root is stored in *root), 0 when it
 * could not be opened or read, or went past the entity expansion budget
 * (*root is set to NULL). */
int EzXml_ParseXmlFile(ezxml_t *root, const char *path);
/* Parses a caller's buffer in place (it must outlive the document). */
int EzXml_ParseXmlStr(ezxml_t *root, char *buf, size_t len);

ezxml_t EzXml_GetNextChildHndlByTag(ezxml_t xml, const char *tag);
const char *EzXml_GetNextChildDataStrByTag(ezxml_t xml, const char *tag);
int EzXml_GetNextChildDataValueByTag(ezxml_t xml, const char *tag);

const char *EzXml_GetHndlTagName(ezxml_t xml);
const char *EzXml_GetHndlDataStr(ezxml_t xml);
int EzXml_GetHndlDataValue(ezxml_t xml);
long long EzXml_GetHndlDataValue64(ezxml_t xml);

/* Next element with the same tag under the same parent. */
ezxml_t EzXml_GetNextSimlilarChildHndl(ezxml_t xml);
/* First element of the next different tag under the same parent. */
ezxml_t EzXml_GetNextSiblingHndl(ezxml_t xml);

const char *EzXml_GetAttributeDataStr(ezxml_t xml, const char *attr);
int EzXml_GetAttributeDataValue(ezxml_t xml, const char *attr);

/* Stores a copy of txt as the element's text. */
ezxml_t EzXml_SetHndlDataStr(ezxml_t xml, const char *txt);

/* Frees the whole document through any of its handles (not NULL). */
void EzXml_FreeXmlHndl(ezxml_t xml);

#ifdef __cplusplus
}
#endif

#endif
