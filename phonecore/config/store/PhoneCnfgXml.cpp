// Provisioning parsers of the phone, SIP and general records.
#include <cstdio>
#include <cstring>

#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "config/PhoneCnfgStore.h"

// Tags of the working statuses, in record order.
static const char *const statusTags[USER_WORKING_STATUS_MAX] = {"WH", "BH", "NH"};

// WH, BH, NH children into the three working-status bytes.
static void ParseStatusFlags(ezxml_t root, const char *tag, uint8_t *flags)
{
    ezxml_t el = EzXml_GetNextChildHndlByTag(root, tag);
    // A missing element leaves the three bytes as the caller set them, and so does a missing child
    // for its own byte.
    if (el == nullptr)
        return;
    // The position in statusTags is the array index, so a BH child sets flags[1].
    for (int s = 0; s < USER_WORKING_STATUS_MAX; s++)
        if (CnfgXmlHas(el, statusTags[s]))
            flags[s] = static_cast<uint8_t>(CnfgXmlValue(el, statusTags[s]));
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: %s WH[%d] BH[%d] NH[%d]\n", tag, flags[0], flags[1], flags[2]);
}

// ID children with id (low byte) below max into entries[id]; stops after max
// stored, an error only when more follow.
static void ParseIdValues(ezxml_t parent, int32_t *entries, int max, const char *invalidLine, const char *countLine)
{
    // Counts stored elements, not distinct ids. A repeated id overwrites the earlier value and
    // still uses up one of the max places.
    int stored = 0;
    CNFG_XML_FOR_EACH(el, parent, "ID") {
        int id;
        if (!CnfgXmlId(el, &id))
            continue;
        // The range check applies to the masked value: id 258 is 0x102, so it becomes index 2 and
        // is stored there if max is above 2. The log line for a rejected id shows the unmasked
        // number.
        int idx = id & 0xff;
        if (idx >= max) {
            CnfgLog(CNFG_LOG_INFO, invalidLine, id);
            continue;
        }
        entries[idx] = EzXml_GetHndlDataValue(el);
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: ID[%d] = [%d]\n", idx, entries[idx]);
        // Looking for a following sibling before leaving the loop separates a list that is exactly
        // full from one that is too long.
        if (++stored == max) {
            /* Only entries beyond a full list are an error. */
            if (EzXml_GetNextSimlilarChildHndl(el) != nullptr)
                CnfgLog(CNFG_LOG_ERR, countLine, stored);
            break;
        }
    }
}

// Fills rec in place and returns 1 on success. Run PreparePhoneCnfg first, because absent keys,
// menu entries and groups keep what rec already holds. A file that cannot be opened leaves rec
// untouched, while a rejected server type returns 0 after the earlier fields were written. Most
// range checks wait for ValidateWritePhoneCnfg.
int XmlParse_PhoneCnfg(const char *path, PhoneCnfg_t *rec)
{
    ezxml_t root = CnfgXmlOpen(path, "IP_PHONE_CNFG", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    rec->language = CnfgXmlValue(root, "LANGUAGE");
    rec->cptType = CnfgXmlValue(root, "CPTG_TYPE");
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: language[%d] cptType[%d]\n", rec->language, rec->cptType);

    ezxml_t keyMap = EzXml_GetNextChildHndlByTag(root, "KEYMAP");
    // PHONE_KEY_MAP_PROVISIONED bounds the ids, so table entries from that index on keep their
    // prepared value.
    ParseIdValues(keyMap, rec->keyMap, PHONE_KEY_MAP_PROVISIONED,
                  "CnfgXml:Info: Get the Invalid id for KeyMap in Phone Cnfg Xml file [%d]\n",
                  "CnfgXml:Err: Phone Cnfg Xml file with invalid count for Key Map [%d]\n");

    ParseStatusFlags(root, "GLOBAL_DIR_STATUS", rec->globalDirProgEnableFlag);
    ParseStatusFlags(root, "GLOBAL_DIR_PART_1", rec->globalDirPart1);
    ParseStatusFlags(root, "GLOBAL_DIR_PART_2", rec->globalDirPart2);
    ParseStatusFlags(root, "GLOBAL_DIR_PART_3", rec->globalDirPart3);

    ezxml_t tacs = EzXml_GetNextChildHndlByTag(root, "TRUNK_ACCESS_CODES");
    // Tags count from 1 and slots from 0: TAC_3 goes to trunkAccessCode[2] with tacId 3. A missing
    // tag leaves its slot untouched instead of moving later codes forward.
    for (int n = 1; tacs != nullptr && n <= PHONE_TAC_MAX; n++) {
        // Room for "TAC_", up to three digits and the terminator.
        char tag[8];
        snprintf(tag, sizeof tag, "TAC_%d", n);
        if (!CnfgXmlHas(tacs, tag))
            continue;
        TrunkAccessCode_t &t = rec->trunkAccessCode[n - 1];
        t.tacId = static_cast<uint8_t>(n);
        CnfgXmlText(tacs, tag, t.code, sizeof t.code, 6);
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: TAC[%d] = [%s]\n", n, t.code);
    }

    ezxml_t cos = EzXml_GetNextChildHndlByTag(root, "COS");
    for (int s = 0; cos != nullptr && s < USER_WORKING_STATUS_MAX; s++) {
        if (!CnfgXmlHas(cos, statusTags[s]))
            continue;
        // Each working status has its own row of menu entries, so ids under NH go to menuCos[2].
        // Ids that are not listed keep the row's earlier values.
        ParseIdValues(ezxml_child(cos, statusTags[s]), rec->menuCos[s], PHONE_MENU_COS_MAX,
                      "CnfgXml:Info: Get the Invalid id for Cos in Phone Cnfg Xml file [%d]\n",
                      "CnfgXml:Err: Phone Cnfg Xml file with invalid count for Cos [%d]\n");
    }

    ezxml_t emergency = EzXml_GetNextChildHndlByTag(root, "EMERGENCY_NUMBER");
    int stored = 0;
    CNFG_XML_FOR_EACH(el, emergency, "ID") {
        int id;
        // The id decides whether an element is accepted, not where it goes.
        if (!CnfgXmlId(el, &id) || id < 0 || id >= PHONE_EMERGENCY_NUM_MAX)
            continue;
        // Numbers are stored in document order, so an accepted id of 2 that comes first lands in
        // slot 0. Skipped ids thus leave no gap, which matters because ValidateEmergencyNumbers
        // and LogPhoneCnfg stop at the first empty slot.
        CnfgCopyText(rec->emergencyNumber[stored], PHONE_EMERGENCY_NUM_LEN, PHONE_EMERGENCY_NUM_LEN - 1,
                     EzXml_GetHndlDataStr(el));
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: EmergencyNumber[%d] = [%s]\n", stored, rec->emergencyNumber[stored]);
        if (++stored == PHONE_EMERGENCY_NUM_MAX) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Phone Cnfg Xml file with invalid emergencyNumber at [%d]\n", stored);
            break;
        }
    }

    ezxml_t tz = EzXml_GetNextChildHndlByTag(root, "TZ_INFO");
    // Without TZ_INFO a prepared record keeps timeZone 0, which ValidatePhoneCnfg then refuses.
    if (tz != nullptr) {
        rec->timeZone = static_cast<uint32_t>(CnfgXmlValue(tz, "TIME_ZONE"));
        rec->dstEnbleFlg = static_cast<uint8_t>(CnfgXmlValue(tz, "DST_EN"));
        CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: timeZone[%u] dst[%d]\n", rec->timeZone, rec->dstEnbleFlg);
    }

    rec->serverType = CnfgXmlValue(root, "SERVER_TYPE");
    if (rec->serverType >= 10) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid serverType %d Received \n", rec->serverType);
        // The tree is released on this early exit as well as at the end; any return added after
        // the open needs the same call.
        EzXml_FreeXmlHndl(root);
        return 0;
    }
    rec->doorCos = static_cast<uint8_t>(CnfgXmlValue(root, "TOLVA_DOOR_COS"));
    CnfgLog(CNFG_LOG_INFO, "\t TEST_CnfgXml:: serverType[%d] doorCos[%d]\n", rec->serverType, rec->doorCos);
    EzXml_FreeXmlHndl(root);
    return 1;
}

// Copies the XML values into rec without range checks, which ValidateWriteSipCnfg makes before
// storing. The listenPort field is not read from the file and keeps the caller's value. Returns 0
// with rec untouched when the file cannot be opened.
int XmlParse_SipCnfg(const char *path, SipCnfg_t *rec)
{
    ezxml_t root = CnfgXmlOpen(path, "SIP_CNFG", __func__, CNFG_XML_LOG_HEAD);
    if (root == nullptr)
        return 0;
    CnfgXmlText(root, "NAME", rec->name, sizeof rec->name, sizeof rec->name - 1);
    CnfgXmlText(root, "SIP_ID", rec->userId, sizeof rec->userId, sizeof rec->userId - 1);
    CnfgXmlText(root, "AUTH_ID", rec->authId, sizeof rec->authId, sizeof rec->authId - 1);
    // The password is kept as plain text here. It has its own length limit, since
    // ValidateWriteSipCnfg later needs the encoded form to fit SIP_AUTH_PSWD_LEN.
    CnfgXmlText(root, "AUTH_PSWD", rec->authPswd, sizeof rec->authPswd, SIP_AUTH_PSWD_MAX);
    rec->transport = CnfgXmlValue(root, "TRANSPORT");
    rec->srtpEnableFlag = static_cast<uint8_t>(CnfgXmlValue(root, "SRTP_ENABLE"));
    rec->InviteTimer = static_cast<uint8_t>(CnfgXmlValue(root, "INVITE_TMR"));
    rec->ProvisionalTimer = static_cast<uint8_t>(CnfgXmlValue(root, "PROV_TMR"));
    rec->GeneralRequestTimer = static_cast<uint8_t>(CnfgXmlValue(root, "GEN_REQ_TMR"));
    CnfgXmlText(root, "REG_SER_ADDR", rec->regServerAddr, sizeof rec->regServerAddr, 40);
    rec->regServerPort = static_cast<uint16_t>(CnfgXmlValue(root, "REG_SER_PORT"));
    rec->tos = static_cast<uint8_t>(CnfgXmlValue(root, "SIP_TOS"));
    rec->keepAliveEnableFlag = static_cast<uint8_t>(CnfgXmlValue(root, "KEEP_ALIVE_EN"));
    rec->keepAliveTimer = static_cast<uint16_t>(CnfgXmlValue(root, "KEEP_ALIVE_TMR"));
    ezxml_t rtp = ezxml_child(root, "RTP");
    // Without an RTP element both values stay as the caller set them, and the later check still
    // demands a port from 1024 to 65534.
    if (rtp != nullptr) {
        rec->rtp.port = static_cast<uint16_t>(CnfgXmlValue(rtp, "RTP_PORT"));
        rec->rtp.tos = static_cast<uint8_t>(CnfgXmlValue(rtp, "RTP_TOS"));
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}

// The lambda does the field work for the GEN_PARA section of the file. It captures the pointer, so
// its writes go directly to the caller's record. PresetGenCnfgPasswords should have filled the two
// passwords beforehand.
int XmlParse_GenCnfg(const char *path, GenCnfg_t *rec)
{
    return CnfgXmlParseSection(path, "FEATURE_CNFG", "GEN_PARA", 1, [rec](ezxml_t gen) {
        // An absent password keeps the value the caller put in (the stored one).
        if (CnfgXmlHas(gen, "SYS_FTP_PSWD"))
            CnfgXmlText(gen, "SYS_FTP_PSWD", rec->ftpPassword, sizeof rec->ftpPassword, GEN_FTP_PSWD_MAX);
        if (CnfgXmlHas(gen, "SYS_USER_PSWD"))
            CnfgXmlText(gen, "SYS_USER_PSWD", rec->userPassword, sizeof rec->userPassword, GEN_USER_PSWD_MAX);
        // From here on values are assigned without a presence test, so unlike the passwords they
        // do not keep what the caller had.
        rec->alarmType = static_cast<uint8_t>(CnfgXmlValue(gen, "ALARM_TYPE"));
        ezxml_t mwi = EzXml_GetNextChildHndlByTag(gen, "MWI");
        // A missing MWI element means a count of 0, and VMS is treated the same way.
        rec->msgWaitCount = mwi ? static_cast<uint8_t>(CnfgXmlValue(mwi, "COUNT")) : 0;
        ezxml_t vms = EzXml_GetNextChildHndlByTag(gen, "VMS");
        rec->vmsCount = vms ? static_cast<uint8_t>(CnfgXmlValue(vms, "COUNT")) : 0;
        rec->walkinStatus = static_cast<uint8_t>(CnfgXmlValue(gen, "WALKIN_STATUS"));
        rec->clirStatus = static_cast<uint8_t>(CnfgXmlValue(gen, "CLIR_STATUS"));
        rec->lcsStatus = static_cast<uint8_t>(CnfgXmlValue(gen, "LCS_STATUS"));
        ezxml_t acb = EzXml_GetNextChildHndlByTag(gen, "ACB_STATUS");
        if (acb != nullptr) {
            CnfgXmlText(acb, "NUMBER", rec->acbNumber, sizeof rec->acbNumber, 6);
            CnfgXmlText(acb, "NAME", rec->acbName, sizeof rec->acbName, 18);
        } else {
            // Both texts are emptied when the element is absent, so a reused record does not carry
            // over an old number or name.
            rec->acbNumber[0] = '\0';
            rec->acbName[0] = '\0';
        }
        rec->keypadLock = static_cast<uint8_t>(CnfgXmlValue(gen, "KEYPAD_LOCK"));
        return 1;
    });
}
