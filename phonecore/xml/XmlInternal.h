// Helpers shared by the parser and the tree operations.
#pragma once

#include "xml/ezxml.h"

// Decoding modes: element text, attribute value (CDATA), attribute value
// of another declared type (spaces collapsed), entity value, CDATA section.
enum XmlDecodeMode_e {
    XML_DEC_TEXT = '&',
    XML_DEC_ATTR = ' ',
    XML_DEC_ATTR_NORM = '*',
    XML_DEC_ENTITY = '%',
    XML_DEC_CDATA = 'c',
};

// Shared empty attribute list.
extern char *XML_NIL[];

struct XmlParseCtx;
// Decodes s in place when the result fits, else into a new allocation.
// ctx (may be NULL: no budget, linear lookup) counts the expansion and
// indexes the entity list ent.
char *XmlDecode(char *s, char **ent, char mode, XmlParseCtx *ctx);
size_t XmlUtf8(unsigned long c, char *out);
void XmlFreeAttr(char **attr);
ezxml_t XmlAddChild(ezxml_t parent, char *name, size_t off, XmlParseCtx *ctx);
void *XmlAllocMem(size_t n);
void *XmlReallocMem(void *p, size_t n);
