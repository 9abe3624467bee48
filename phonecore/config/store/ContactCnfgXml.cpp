// Provisioning parsers of the station and global directories.
#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/ContactCnfgStore.h"
#include "config/PhoneCnfgStore.h"

static void LogEntry(int index, const char *name, const char *number)
{
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: Index[%d]_____\n", index);
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: Name: %s\n", name);
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: Number: %s\n", number);
}

// Type 19 is accepted only when serverType is 9 and type 11 only when it is not; type 1 passes in
// both cases.
static int StationPortTypeRead(int serverType, int type)
{
    if (serverType == 9)
        return type == 1 || type == 19 || type == 20;
    switch (type) {
    case 1: case 2: case 11: case 28: case 29: case 33: case 34: case 36:
        return 1;
    default:
        return 0;
    }
}

// Rows fill from table[0] in document order across all accepted groups. The id is only
// range-checked and does not pick the row: ids 7 and 3 land in rows 0 and 1. Rows past the last
// entry keep what the caller put there. A document without entries still returns 1.
int XmlParse_ParseStationContactCnfg(const char *path, StationContactCnfg_t *table)
{
    ezxml_t root = CnfgXmlOpen(path, "STATION_CONTACT_CNFG", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    int serverType = phoneCnfg.serverType;
    int count = 0;
    // The inner break leaves one group's loop only; full carries the stop to the outer loop, which
    // would otherwise go on writing past the table.
    int full = 0;
    CNFG_XML_FOR_EACH(group, root, "PORT_TYPE") {
        if (full)
            break;
        if (EzXml_GetAttributeDataStr(group, "type") == nullptr)
            continue;
        int type = EzXml_GetAttributeDataValue(group, "type");
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: portType [%d]_____\n", type);
        if (!StationPortTypeRead(serverType, type))
            continue;
        // A group without an ID child becomes a null parent, for which the walk has no steps.
        CNFG_XML_FOR_EACH(el, CnfgXmlHas(group, "ID") ? group : nullptr, "ID") {
            int id;
            if (!CnfgXmlId(el, &id))
                continue;
            if (id < 0 || id > STATION_CONTACT_CNFG_MAX - 1) {
                CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Get the Invalid id in Station Contact Xml file [%d]\n", id);
                continue;
            }
            StationContactCnfg_t &e = table[count];
            CnfgXmlText(el, "NAME", e.name, sizeof e.name, 18);
            CnfgXmlText(el, "NUMBER", e.number, sizeof e.number, 6);
            // The type goes into the field that belongs to this server type; the other one is not
            // assigned here.
            if (serverType == 9)
                e.qrbPortType = static_cast<uint32_t>(type);
            else
                e.portType = static_cast<uint32_t>(type);
            LogEntry(count, e.name, e.number);
            if (++count == STATION_CONTACT_CNFG_MAX) {
                CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Station Contact Xml file with invalid count [%d]\n", count);
                full = 1;
                break;
            }
        }
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}

// Fills one part of the global directory in document order.
static void ParseGlobalPart(ezxml_t part, GlobalContactCnfg_t *table, int idLimit, int capacity)
{
    // Both the next free row and the number of accepted entries, so skipped ids leave no gap.
    int count = 0;
    CNFG_XML_FOR_EACH(el, CnfgXmlHas(part, "ID") ? part : nullptr, "ID") {
        int id;
        if (!CnfgXmlId(el, &id))
            continue;
        if (id < 0 || id >= idLimit) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Get the Invalid id in Global Contact Xml file [%d]\n", id);
            continue;
        }
        GlobalContactCnfg_t &e = table[count];
        CnfgXmlText(el, "NAME", e.name, sizeof e.name, 18);
        CnfgXmlText(el, "NUMBER", e.number, sizeof e.number, 16);
        e.index = CnfgXmlHas(el, "INDEX_NUMBER") ? static_cast<uint16_t>(CnfgXmlValue(el, "INDEX_NUMBER")) : 0;
        LogEntry(count, e.name, e.number);
        // Stops at whichever limit is lower. With idLimit 100 and capacity 50, ids up to 99 are
        // accepted but only the first 50 entries are stored. The test follows the store, so
        // capacity must be at least 1.
        if (++count == idLimit || count == capacity) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Global Contact Xml file with invalid count [%d]\n", count);
            break;
        }
    }
}

// A part may be absent from the file or switched off with a null table, and the result is still 1;
// 0 means that the document could not be opened.
int XmlParse_ParseGlobalContactCnfg(const char *path, GlobalContactCnfg_t *part1, int part1Max,
                                    GlobalContactCnfg_t *part2, GlobalContactCnfg_t *part3,
                                    unsigned char *part2Present, unsigned char *part3Present)
{
    ezxml_t root = CnfgXmlOpen(path, "GLOBAL_CONTACT_CNFG", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    // Only part1 comes with its own capacity; part2 and part3 must have room for their full
    // constant number of rows.
    const struct {
        const char *tag;
        GlobalContactCnfg_t *table;
        int idLimit;
        int capacity;
        unsigned char *present;
    } parts[] = {
        {"PART_1", part1, GLOBAL_CONTACT1_CNFG_MAX, part1Max, nullptr},
        {"PART_2", part2, GLOBAL_CONTACT2_CNFG_MAX, GLOBAL_CONTACT2_CNFG_MAX, part2Present},
        {"PART_3", part3, GLOBAL_CONTACT3_CNFG_MAX, GLOBAL_CONTACT3_CNFG_MAX, part3Present},
    };
    for (const auto &p : parts) {
        ezxml_t part = p.table != nullptr ? ezxml_child(root, p.tag) : nullptr;
        if (part == nullptr)
            continue;
        // Set even for a part with no entries and never cleared, so the caller must zero the flags
        // beforehand to tell present from absent.
        if (p.present != nullptr)
            *p.present = 1;
        ParseGlobalPart(part, p.table, p.idLimit, p.capacity);
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}
