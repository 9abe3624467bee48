// Provisioning parsers of the call-feature records.
#include <cstring>

#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#define FEATURE_ROOT "FEATURE_CNFG"

// Values above 2 become 0, so 3 gives 0 and 2 stays 2; negative ones pass unchanged.
static int32_t DestType(int value)
{
    return value > 2 ? 0 : value;
}

// Slot of a schedule entry by its SCH_TYPE text; any other text: the id.
static int ScheduleSlot(ezxml_t el, const char *const *names, int count, int id)
{
    const char *type = EzXml_GetNextChildDataStrByTag(el, "SCH_TYPE");
    // names is indexed by slot: with WH, BH, NH the text BH gives 1 whatever the id says. The
    // caller has already checked that id is below count, so the fallback is a valid slot too.
    for (int i = 0; i < count; i++)
        if (strcmp(type, names[i]) == 0)
            return i;
    return id;
}

int XmlParse_CallFwdCnfg(const char *path, CallFwdCnfg_t *rec)
{
    // A file without CALL_FWD gives 1 and leaves rec alone. When the section is there, each field
    // is overwritten, and a missing tag stores 0 or empty text instead of keeping the old value.
    return CnfgXmlParseSection(path, FEATURE_ROOT, "CALL_FWD", 1, [rec](ezxml_t sec) {
        rec->enableFlag = static_cast<uint8_t>(CnfgXmlValue(sec, "STATUS"));
        rec->type = CnfgXmlValue(sec, "TYPE");
        rec->trunkAccCode = static_cast<uint8_t>(CnfgXmlValue(sec, "TRUNK_ACC_CODE"));
        rec->destType = DestType(CnfgXmlValue(sec, "DESTINATION_TYPE"));
        CnfgXmlText(sec, "DEST_NUM", rec->destNumber, sizeof rec->destNumber, 16);
        rec->dualRingEnableFlag = static_cast<uint8_t>(CnfgXmlValue(sec, "DUAL_RING"));
        return 1;
    });
}

// Section of ID entries whose slot is chosen by SCH_TYPE (names[i] gives
// slot i; any other text the id). fill(element, slot, tac) stores one
// entry; TAC is the TRUNK_ACC_CODE directly under the section. A missing
// section leaves the record; a section without ID fails.
template <typename Fill>
static int ParseScheduleSection(const char *path, const char *section, const char *const *names, int count, Fill fill)
{
    return CnfgXmlParseSection(path, FEATURE_ROOT, section, 1, [&](ezxml_t sec) {
        // Read once from the section and handed to each entry; 0 when the tag is missing.
        uint8_t tac = CnfgXmlHas(sec, "TRUNK_ACC_CODE") ? static_cast<uint8_t>(CnfgXmlValue(sec, "TRUNK_ACC_CODE")) : 0;
        if (!CnfgXmlHas(sec, "ID"))
            return 0;
        // Counts accepted elements, not different slots. Two entries with the same SCH_TYPE both
        // count, and the later one overwrites the earlier.
        int accepted = 0;
        CNFG_XML_FOR_EACH(el, sec, "ID") {
            int id;
            // The id must be in range even when SCH_TYPE will choose the slot: with three slots,
            // an entry with id 3 is dropped although it says WH.
            if (!CnfgXmlId(el, &id) || id < 0 || id >= count)
                continue;
            fill(el, ScheduleSlot(el, names, count, id), tac);
            if (++accepted == count)
                break;
        }
        return 1;
    });
}

int XmlParse_CallFwdScheduledCnfg(const char *path, CallFwdScheduledCnfg_t *rec)
{
    // The order fixes the slot numbers in the stored record, and the list needs
    // CALL_FWD_SCHEDULE_MAX names, since ScheduleSlot may read that many.
    static const char *const names[] = {"WH", "BH", "NH"};
    return ParseScheduleSection(path, "CALL_FWD_SCHEDULE", names, CALL_FWD_SCHEDULE_MAX,
                                [rec](ezxml_t el, int slot, uint8_t tac) {
                                    CallFwdCnfg_t &e = rec->entry[slot];
                                    e.enableFlag = static_cast<uint8_t>(CnfgXmlValue(el, "STATUS"));
                                    e.type = CnfgXmlValue(el, "TYPE");
                                    e.trunkAccCode = tac;
                                    e.destType = DestType(CnfgXmlValue(el, "DESTINATION_TYPE"));
                                    CnfgXmlText(el, "DEST_NUM", e.destNumber, sizeof e.destNumber, 16);
                                    e.dualRingEnableFlag = static_cast<uint8_t>(CnfgXmlValue(el, "DUAL_RING"));
                                });
}

int XmlParse_CallFwdNotRegisterCnfg(const char *path, CallFwdNotRegisterCnfg_t *rec)
{
    // ALWAYS takes slot 0 here and moves the others up by one: BH is slot 2, but slot 1 in the
    // scheduled record.
    static const char *const names[] = {"ALWAYS", "WH", "BH", "NH"};
    return ParseScheduleSection(path, "CALL_FORWARD_NOT_REGISTERED", names, CALL_FWD_NOT_REGISTER_MAX,
                                [rec](ezxml_t el, int slot, uint8_t tac) {
                                    CallFwdNotRegisterEntry_t &e = rec->entry[slot];
                                    e.enableFlag = static_cast<uint8_t>(CnfgXmlValue(el, "STATUS"));
                                    e.trunkAccCode = tac;
                                    e.destType = DestType(CnfgXmlValue(el, "DESTINATION_TYPE"));
                                    CnfgXmlText(el, "DEST_NUM", e.destNumber, sizeof e.destNumber, 16);
                                });
}

// MSG_ID texts into 17-byte slots chosen by id 0-9; stops after limit.
static void ParseMessages(ezxml_t sec, char (*msgs)[FEATURE_MSG_LEN], int limit, const char *countLine)
{
    // A repeated id overwrites its slot but still counts towards limit. Slots that the file does
    // not mention keep their old text.
    int accepted = 0;
    CNFG_XML_FOR_EACH(el, sec, "MSG_ID") {
        int id;
        if (!CnfgXmlId(el, &id) || id < 0 || id >= FEATURE_MSG_MAX)
            continue;
        CnfgCopyText(msgs[id], FEATURE_MSG_LEN, FEATURE_MSG_LEN - 1, EzXml_GetHndlDataStr(el));
        if (++accepted == limit) {
            CnfgLog(CNFG_LOG_ERR, countLine, accepted);
            break;
        }
    }
}

int XmlParse_DndCnfg(const char *path, DndCnfg_t *rec)
{
    return CnfgXmlParseSection(path, FEATURE_ROOT, "DND", 1, [rec](ezxml_t sec) {
        rec->enableFlag = static_cast<uint8_t>(CnfgXmlValue(sec, "STATUS"));
        rec->selectedMsgIndex = static_cast<uint8_t>(CnfgXmlValue(sec, "MSG_INDEX"));
        // DND_TYPE feeds two fields: its value goes to dndFor, while dndType records only that the
        // tag is there. A DND_TYPE of 2 gives 2 and 1; no tag gives 0 and 0.
        rec->dndFor = static_cast<uint8_t>(CnfgXmlValue(sec, "DND_TYPE"));
        rec->dndType = CnfgXmlHas(sec, "DND_TYPE") ? 1 : 0;
        // Returning 0 here does not undo the fields set above, so a failed parse can still have
        // changed rec.
        if (!CnfgXmlHas(sec, "MSG_ID"))
            return 0;
        // Ids 0 to 9 allow ten different messages, so reaching 11 takes a repeated id.
        ParseMessages(sec, rec->dndMsg, 11, "CnfgXml:Err: DND Xml file with MSG_ID [%d]\n");
        return 1;
    });
}

int XmlParse_PresenceCnfg(const char *path, PresenceCnfg_t *rec)
{
    // A missing PRESENCE section gives 0, whereas the DND and forwarding parsers return 1 for
    // theirs.
    return CnfgXmlParseSection(path, FEATURE_ROOT, "PRESENCE", 0, [rec](ezxml_t sec) {
        rec->selectedIndex = static_cast<uint8_t>(CnfgXmlValue(sec, "MSG_INDEX"));
        if (!CnfgXmlHas(sec, "MSG_ID"))
            return 0;
        ParseMessages(sec, rec->presenceStr, FEATURE_MSG_MAX, "CnfgXml:Err: PRESENCE Xml file with MSG_ID [%d]\n");
        return 1;
    });
}

int XmlParse_DynamicLockCnfg(const char *path, DynamicLockCnfg_t *rec)
{
    return CnfgXmlParseSection(path, FEATURE_ROOT, "DYN_LOCK", 1, [rec](ezxml_t sec) {
        rec->selectedLockLevel = CnfgXmlValue(sec, "LEVEL");
        rec->lockTimer = static_cast<uint8_t>(CnfgXmlValue(sec, "TIMER"));
        // Without the toll table or its ID entries the result is 0, with level and timer already
        // stored.
        ezxml_t toll = EzXml_GetNextChildHndlByTag(sec, "TOLL_CON");
        if (toll == nullptr || !CnfgXmlHas(toll, "ID"))
            return 0;
        int accepted = 0;
        CNFG_XML_FOR_EACH(el, toll, "ID") {
            int id;
            if (!CnfgXmlId(el, &id) || id < 0 || id > 3)
                continue;
            // Id 0 carries three levels in child tags and fills lockLevel[0] to [2]. Ids 1 to 3
            // carry one level as their own text and fill [3] to [5], so id 2 lands in [4].
            if (id == 0) {
                rec->lockLevel[0] = CnfgXmlValue(el, "WH");
                rec->lockLevel[1] = CnfgXmlValue(el, "BH");
                rec->lockLevel[2] = CnfgXmlValue(el, "NH");
            } else {
                rec->lockLevel[2 + id] = EzXml_GetHndlDataValue(el);
            }
            if (++accepted == 4) {
                CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: DYN_LOCK Xml file with LOCK_LEVEL [%d]\n", accepted);
                break;
            }
        }
        return 1;
    });
}

int XmlParse_HotlineCnfg(const char *path, HotlineCnfg_t *rec)
{
    // Opened directly because CnfgXmlParseSection logs nothing, while here a wrong root and a
    // missing section are reported. The root must therefore be freed by hand, whether or not the
    // section is found.
    ezxml_t root = CnfgXmlOpen(path, FEATURE_ROOT, __func__, CNFG_XML_LOG_PARENT);
    if (root == nullptr)
        return 0;
    int result = 0;
    ezxml_t sec = EzXml_GetNextChildHndlByTag(root, "HOTLINE");
    if (sec == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Failed to get the HOTLINE child at parent [%d]\n", 0);
    } else {
        rec->enableFlag = static_cast<uint8_t>(CnfgXmlValue(sec, "STATUS"));
        rec->type = CnfgXmlValue(sec, "TYPE");
        rec->tacId = static_cast<uint8_t>(CnfgXmlValue(sec, "TRUNK_ACC_CODE"));
        CnfgXmlText(sec, "DEST_NUM", rec->destNumber, sizeof rec->destNumber, 16);
        rec->timer = static_cast<uint8_t>(CnfgXmlValue(sec, "TIMER"));
        result = 1;
    }
    EzXml_FreeXmlHndl(root);
    return result;
}

int XmlParse_TrunkResCnfg(const char *path, TrunkResCnfg_t *rec)
{
    return CnfgXmlParseSection(path, FEATURE_ROOT, "TRUNK_RES_STATUS", 0, [rec](ezxml_t sec) {
        // DefaultTrunkResCnfg makes the same choice of field; the two must agree, or free markers
        // and parsed types end up in different fields.
        int qrb = phoneCnfg.serverType == 9;
        int count = 0;
        CNFG_XML_FOR_EACH(el, CnfgXmlHas(sec, "ID") ? sec : nullptr, "ID") {
            int id;
            if (!CnfgXmlId(el, &id) || id < 0 || id >= TRUNK_RES_MAX)
                continue;
            // Rows fill in document order and the id is only range-checked: with ids 5 and 2, row
            // 0 gets the entry with id 5. Rows not reached are left alone, so free markers set
            // beforehand by DefaultTrunkResCnfg stay there.
            TrunkResEntry_t &e = rec->entry[count];
            uint32_t type = static_cast<uint32_t>(CnfgXmlValue(el, "TYPE"));
            if (qrb)
                e.qrbPortType = type;
            else
                e.portType = type;
            CnfgXmlText(el, "PORT_NUMBER", e.portNumber, sizeof e.portNumber, 6);
            if (++count == TRUNK_RES_MAX) {
                CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Trunk Reservation Cnfg Xml file with invalid count [%d]\n", count);
                break;
            }
        }
        return 1;
    });
}

int XmlParse_ParseCallPickUpCnfg(const char *path, CallPickUpCnfg_t *rec)
{
    // Passing the tag again as headName makes the log line name the expected root instead of the
    // one found.
    ezxml_t root = CnfgXmlOpen(path, "GROUP_CALL_PICKUP", __func__, CNFG_XML_LOG_HEAD, "GROUP_CALL_PICKUP");
    if (root == nullptr)
        return 0;
    int count = 0;
    CNFG_XML_FOR_EACH(el, CnfgXmlHas(root, "ID") ? root : nullptr, "ID") {
        int id;
        if (!CnfgXmlId(el, &id))
            continue;
        if (id < 0 || id >= CALL_PICKUP_MAX) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Get the Invalid id in Group Call PickUp Xml file [%d]\n", id);
            continue;
        }
        // Entries are packed by count, so ids 4 and 1 fill rows 0 and 1, and rows after the last
        // entry are not touched.
        CallPickUpEntry_t &e = rec->entry[count];
        // The limits of 24, 40 and 12 characters match those in ValidateWriteCallPickUpCnfg, so
        // text copied here passes its length check; change both together.
        CnfgXmlText(el, "CALLED_PARTY_NAME", e.calledPartyName, sizeof e.calledPartyName, 24);
        CnfgXmlText(el, "CALLED_PARTY_NUMBER", e.calledPartyNumber, sizeof e.calledPartyNumber, 40);
        CnfgXmlText(el, "CALLING_PARTY_NAME", e.callingPartyName, sizeof e.callingPartyName, 24);
        CnfgXmlText(el, "CALLING_PARTY_NUMBER", e.callingPartyNumber, sizeof e.callingPartyNumber, 40);
        CnfgXmlText(el, "REFERENCE_ID", e.referenceId, sizeof e.referenceId, 12);
        if (++count == CALL_PICKUP_MAX) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Group Call PickUp Xml file with invalid count [%d]\n", count);
            break;
        }
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}
