// Provisioning parsers of the list records.
#include <cstring>

#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/ListCnfgStore.h"

namespace {
// Calls fill(element, slot) for each ID child of parent whose id is below
// limit. byId: the id is the slot; else slots follow in document order.
// Stops once limit elements were stored.
template <typename Fill>
void ParseIdList(ezxml_t parent, int limit, bool byId, const char *invalidLine, const char *countLine, Fill fill)
{
    // Counts stored elements and, without byId, gives the next slot. It stays below limit while
    // the loop runs, so the slot is always within the table.
    int count = 0;
    CNFG_XML_FOR_EACH(el, CnfgXmlHas(parent, "ID") ? parent : nullptr, "ID") {
        int id;
        if (!CnfgXmlId(el, &id))
            continue;
        // The id must be in range even when it is not used as the slot. With limit 3 and ids 2, 7,
        // 0, the 7 is skipped; byId fills slots 2 and 0, document order fills 0 and 1.
        if (id < 0 || id >= limit) {
            CnfgLog(CNFG_LOG_INFO, invalidLine, id);
            continue;
        }
        int slot = byId ? id : count;
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: Index[%d]_____\n", slot);
        fill(el, slot);
        // Reaching the limit ends the parse and logs countLine, also when no further element
        // follows. With byId a repeated id overwrites its slot and counts again, so some slots can
        // stay unfilled.
        if (++count == limit) {
            CnfgLog(CNFG_LOG_ERR, countLine, count);
            break;
        }
    }
}

// HOUR and MINUTE of a TIME child, when there is one.
void ParseTime(ezxml_t el, uint8_t *hour, uint8_t *minute)
{
    // Without a TIME child both values stay as the caller had them.
    ezxml_t time = ezxml_child(el, "TIME");
    if (time == nullptr)
        return;
    *hour = static_cast<uint8_t>(CnfgXmlValue(time, "HOUR"));
    *minute = static_cast<uint8_t>(CnfgXmlValue(time, "MINUTE"));
}

// A list file: root tag rootTag, ID children parsed as ParseIdList does.
template <typename Fill>
int ParseIdFile(const char *path, const char *rootTag, const char *func, int limit, bool byId,
                const char *invalidLine, const char *countLine, Fill fill)
{
    // func is the name of the public parser, passed in because __func__ here would give
    // ParseIdFile.
    ezxml_t root = CnfgXmlOpen(path, rootTag, func, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    ParseIdList(root, limit, byId, invalidLine, countLine, fill);
    // The elements handed to fill belong to this tree, so it is freed only after the list is done.
    // The result is 1 even when no element was stored.
    EzXml_FreeXmlHndl(root);
    return 1;
}
}  // namespace

int XmlParse_ParseAlarmCnfg(const char *path, AlarmCnfg_t *table)
{
    // The id picks the alarm, so alarms can come in any order. Those the file leaves out keep what
    // the table held, so the unused marks of PrepareAlarmCnfg survive if they were set beforehand.
    return ParseIdFile(path, "ALARM_CNFG", __func__, ALARM_CNFG_MAX, true,
                       "CnfgXml:Info: Get the Invalid id in Alarm Xml file [%d]\n",
                       "CnfgXml:Err: Alarm Xml file with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           AlarmCnfg_t &e = table[slot];
                           ParseTime(el, &e.hour, &e.minute);
                           e.type = CnfgXmlValue(el, "TYPE");
                           e.category = CnfgXmlValue(el, "CATEGORY");
                       });
}

int XmlParse_ParseReminderCnfg(const char *path, ReminderCnfg_t *table)
{
    return ParseIdFile(path, "REMINDER_CNFG", __func__, REMINDER_CNFG_MAX, true,
                       "CnfgXml:Info: Get the Invalid id in Reminder Xml file [%d]\n",
                       "CnfgXml:Err: Reminder Xml file with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           ReminderCnfg_t &e = table[slot];
                           ezxml_t date = ezxml_child(el, "DATE");
                           // A missing DATE leaves day, month and year untouched, while the
                           // category is read in any case.
                           if (date != nullptr) {
                               e.day = static_cast<uint8_t>(CnfgXmlValue(date, "DAY"));
                               e.month = static_cast<uint8_t>(CnfgXmlValue(date, "MONTH"));
                               e.year = static_cast<uint16_t>(CnfgXmlValue(date, "YEAR"));
                           }
                           ParseTime(el, &e.hour, &e.minute);
                           e.category = CnfgXmlValue(el, "CATEGORY");
                       });
}

int XmlParse_ParseAutoRedialCnfg(const char *path, AutoRedialCnfg_t *table)
{
    // Entries are packed from slot 0 in document order; the id only has to be in range.
    return ParseIdFile(path, "AUTO_REDIAL_STATUS", __func__, AUTO_REDIAL_CNFG_MAX, false,
                       "CnfgXml:Info: Get the Invalid id in Auto Redial Xml file [%d]\n",
                       "CnfgXml:Err: Auto Redial Xml file with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           AutoRedialCnfg_t &e = table[slot];
                           CnfgXmlText(el, "NAME", e.name, sizeof e.name, 12);
                           CnfgXmlText(el, "NUMBER", e.number, sizeof e.number, 16);
                       });
}

int XmlParse_ParseActCodeCnfg(const char *path, AccountCodeCnfg_t *table)
{
    return ParseIdFile(path, "ACCOUNT_CODE_CNFG", __func__, ACCOUNT_CODE_CNFG_MAX, false,
                       "CnfgXml:Info: Get the Invalid id in Account Code Xml file [%d]\n",
                       "CnfgXml:Err: Account Code Xml file with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           AccountCodeCnfg_t &e = table[slot];
                           // 12 characters is the longest name ValidateWriteActCodeCnfg accepts.
                           CnfgXmlText(el, "NAME", e.name, sizeof e.name, 12);
                           e.number = static_cast<uint16_t>(CnfgXmlValue(el, "NUMBER"));
                       });
}

int XmlParse_MessageWaitCnfg(const char *path, MessageWaitCnfg_t *table)
{
    return ParseIdFile(path, "MESSAGE_WAIT_STATUS", __func__, MESSAGE_WAIT_CNFG_MAX, false,
                       "CnfgXml:Info: Get the Invalid id in Message Wait Xml file [%d]\n",
                       "CnfgXml:Err: Message Wait Xml with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           CnfgXmlText(el, "NUMBER", table[slot].number, sizeof table[slot].number, 6);
                       });
}

int XmlParse_PageZoneCnfg(const char *path, PageZoneCnfg_t *table)
{
    return ParseIdFile(path, "PAGE_ZONE_NAME", __func__, PAGE_ZONE_CNFG_MAX, false,
                       "CnfgXml:Info: Get the Invalid id in Page Zone Name Xml file [%d]\n",
                       "CnfgXml:Err: Page Zone Xml file with invalid count [%d]\n", [&](ezxml_t el, int slot) {
                           PageZoneCnfg_t &e = table[slot];
                           // The limit of 16 characters is in step with ValidateWritePageZoneCnfg,
                           // which refuses 17.
                           CnfgXmlText(el, "NAME", e.name, sizeof e.name, 16);
                           e.number = static_cast<uint8_t>(CnfgXmlValue(el, "NUMBER"));
                       });
}

namespace {
// A run of consecutive entries in the trunk name table; typeName only appears in a log line.
struct TrunkGroup {
    int first;
    int entries;
    const char *typeName;
};
// Each group starts where the one before ends: 0 + 128 = 128, 128 + 32 = 160, up to 472 + 32 =
// 504. The table must hold that many entries, and a group may not exceed the 128 of the work
// buffer in XmlParse_TrunkNameCnfg.
const TrunkGroup trunkGroups[TRUNK_GROUP_MAX] = {
    {0, 128, "CO_PORT_ID"},     {128, 32, "BRI_PORT_ID"},   {160, 24, "T1E1_PORT_ID"},
    {184, 128, "ENM_PORT_ID"},  {312, 128, "MOBILE_PORT_ID"}, {440, 32, "SIP_TRUNK_PORT_ID"},
    {472, 32, "LD_PORT_ID"},
};
}  // namespace

int XmlParse_TrunkNameCnfg(const char *path, TrunkNameCnfg_t *table)
{
    ezxml_t root = CnfgXmlOpen(path, "TRUNK_NAME", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    // PORT_TYPE elements fill the groups by position.
    int g = 0;
    CNFG_XML_FOR_EACH(portType, root, "PORT_TYPE") {
        if (g == TRUNK_GROUP_MAX)
            break;
        // The position moves on before the ID check, so a port type without IDs still uses up its
        // group and the next one is not shifted. That group keeps its old names.
        const TrunkGroup &grp = trunkGroups[g++];
        if (!CnfgXmlHas(portType, "ID")) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: ID Tag Not found for Trunk Name Xml File\n");
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Failed to parse Trunk Name Xml file for %s\n", grp.typeName);
            continue;
        }
        TrunkNameCnfg_t work[128];
        // Starts empty so that entries the file does not fill are cleared in the table as well.
        memset(work, 0, sizeof work);
        ParseIdList(portType, grp.entries, false,
                    "CnfgXml:Info: Get the Invalid id in Trunk Name Xml file [%d] \n",
                    "CnfgXml:Err: Trunk Name Xml file with invalid count [%d] \n", [&](ezxml_t el, int slot) {
                        CnfgXmlText(el, "NAME", work[slot].name, sizeof work[slot].name, 18);
                        work[slot].number = static_cast<uint16_t>(CnfgXmlValue(el, "NUMBER"));
                    });
        // Replaces the whole group; for the second PORT_TYPE that is entries 128 to 159.
        memcpy(&table[grp.first], work, sizeof(TrunkNameCnfg_t) * grp.entries);
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}
