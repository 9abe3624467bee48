// Parses any bytes, reads the tree through the access layer, serialises it
// and parses the serialised text again.

#include "phonesys/SysLog.h"
#include "xml/XmlParser.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

static void NoLog(const char *) {}

static void Walk(ezxml_t xml, int depth)
{
    for (; xml && depth < 200; xml = xml->ordered) {
        EzXml_GetHndlDataValue(xml);
        EzXml_GetAttributeDataStr(xml, "a");
        ezxml_child(xml, "a");
        Walk(xml->child, depth + 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SysSetLogHook(NoLog);
    // A small expansion budget keeps entity bombs quick to refuse.
    static const ezxml_budget_t budget = { 1u << 16, 1u << 18, 64 };
    ezxml_set_budget(&budget);
    std::vector<char> buf(data, data + size);
    ezxml_t root = ezxml_parse_str(buf.data(), buf.size());
    if (!root)
        return 0;
    Walk(root, 0);
    EzXml_GetNextChildDataStrByTag(root, "a");
    ezxml_pi(root, "a");
    char *xml = ezxml_toxml(root);
    ezxml_t again = ezxml_parse_str(xml, strlen(xml));
    char *xml2 = ezxml_toxml(again);
    free(xml2);
    ezxml_free(again);
    free(xml);
    EzXml_FreeXmlHndl(root->child ? root->child : root);
    return 0;
}
