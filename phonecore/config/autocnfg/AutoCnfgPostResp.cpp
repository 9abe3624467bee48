/* The PBX's reply to a posted feature change: its verdict goes to the GUI as
 * a configuration response, with the PBX's notification in front of it when
 * the reply carries one. Nothing is sent unless the whole reply was read. */
#include <cstdio>
#include <cstring>

#include "../store/CnfgXml.h"
#include "common/CnfgLayout.h"
#include "common/IeCnfg.h"
#include "common/PbxFeatureCnfg.h"
#include "common/UiMsg.h"
#include "config/AutoCnfg.h"
#include "config/CnfgLog.h"
#include "config/CnfgStore.h"
#include "core/UiBridge.h"
#include "phonesys/Path.h"

namespace {

// STATUS values of a reply. 255 stands for a STATUS that was not found: it is outside the values
// BuildPostResp and XmlParse_SaModePostResp accept, so such a reply ends in an error return and
// not in a message to the GUI.
enum { RESPONSE_REJECTED = 0, RESPONSE_ACCEPTED = 1, RESPONSE_ACCEPTED_INDEX = 2, RESPONSE_NONE = 255 };

#define POST_RESP_MSG_STRING_MAX 40

/* Data of the notification item. */
typedef struct {
    // The record is copied byte for byte into the item's data: 2 bytes of index, 41 of text with
    // its NUL and 1 spare make the 44 checked below. A change of POST_RESP_MSG_STRING_MAX
    // therefore changes what the GUI receives.
    uint16_t msgIndex;
    char msgString[POST_RESP_MSG_STRING_MAX + 1];
    uint8_t spare;
} PostRespNotification_t;
CNFG_SIZE(PostRespNotification_t, 44);
CNFG_OFFSET(PostRespNotification_t, msgString, 2);

struct FeatureTag {
    uint32_t id;
    const char *tag;
};

/* Feature element of the reply, by the request's IE. */
const FeatureTag featureTags[] = {
    { IE_CNFG_ALARM, "ALARM" },
    { IE_CNFG_DIRECTORY_CONTACTS, "GLOBAL_CONTACT" },
    { IE_CNFG_REMINDER, "REMINDER" },
    { IE_CNFG_PHONE, "LANGUAGE" },
    { IE_CNFG_CALL_FWD, "CALL_FWD" },
    { IE_CNFG_CALL_FWD_SCHEDULED, "CALL_FWD_SCHEDULE" },
    { IE_CNFG_CANCEL_ALL_FEATURES, "CANCEL_ALL_FEATURE" },
    { IE_CNFG_DND, "DND" },
    { IE_CNFG_HOTLINE, "HOTLINE" },
    { IE_CNFG_PRESENCE, "PRESENCE" },
    { IE_CNFG_AUTO_REDIAL, "AUTO_REDIAL" },
    { IE_CNFG_TRUNK_RES, "TRUNK_RES" },
    { IE_CNFG_MESSAGE_WAIT, "MWI" },
    { IE_CNFG_DOOR_CONTROLLER, "TOLVA_DOOR" },
    { IE_CNFG_DYNAMIC_LOCK, "DYN_LOCK" },
    { IE_CNFG_CONF_DIAL_IN, "CONFERENCE" },
    { IE_CNFG_CALL_FWD_NOT_REGISTER, "CALL_FORWARD_NOT_REGISTERED" },
};

/* Feature element of an IE 30 reply, by the request's child IE. */
const FeatureTag generalTags[] = {
    { CHILD_IE_CNFG_ACB, "ACB" },
    { CHILD_IE_CNFG_FOLLOW_ME, "FOLLOW_ME" },
    { CHILD_IE_CNFG_KEYPAD_LOCK, "KEYPAD_LOCK" },
    { CHILD_IE_CNFG_LCS, "LCS" },
    { CHILD_IE_CNFG_CLIR, "CLIR" },
    { CHILD_IE_CNFG_USER_PASSWORD, "CHANGE_PASSWD" },
    { CHILD_IE_CNFG_WALKIN, "WALK_IN" },
};

// Takes the array by reference so that its length comes from the type and the tables need no end
// marker. An id without a row gives null, which ReadFeatureReply turns into a logged refusal.
template <size_t N>
const char *FindFeatureTag(const FeatureTag (&table)[N], uint32_t id)
{
    for (const FeatureTag &row : table)
        if (row.id == id)
            return row.tag;
    return nullptr;
}

/* The forwarding IEs: their reply carries the destination type. */
int IsCallFwdIe(uint32_t ie)
{
    // ReadFeatureReply fills destType and BuildPostResp sends it on this same test, which keeps
    // the two in step. The department group IE is left out because its query reply carries a whole
    // record instead.
    return ie == IE_CNFG_CALL_FWD || ie == IE_CNFG_CALL_FWD_SCHEDULED || ie == IE_CNFG_CALL_FWD_NOT_REGISTER;
}

// An element without a name counts as no match, so strcmp is not handed a null name.
int IsTag(ezxml_t el, const char *tag)
{
    const char *name = EzXml_GetHndlTagName(el);
    return name != nullptr && strcmp(name, tag) == 0;
}

/* Parses the reply and checks its RESPONSE root; null (and logged) when it
 * is no reply. */
ezxml_t OpenReply(const char *path, const char *prefix, const char *func)
{
    // On success the caller owns the document and must free it. The refusals after a successful
    // parse all fall through to the one free at the end. A RESPONSE root without children is
    // refused as well.
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, SysPath(path).c_str()) || root == nullptr)
        return nullptr;
    const char *name = EzXml_GetHndlTagName(root);
    if (name == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "%s:Err: Not an Xml File \n", prefix);
    } else if (strcmp(name, "RESPONSE") != 0) {
        CnfgLog(CNFG_LOG_ERR, "%s:Err: Invalid Xml head %s in %s()\n", prefix, name, func);
    } else if (root->child == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "%s:Err: Not an Xml File \n", prefix);
    } else {
        return root;
    }
    EzXml_FreeXmlHndl(root);
    return nullptr;
}

/* A reply being read: its document, its notification and the items for the
 * GUI, the notification (when there is one) in front of the response. */
struct ReplyMsg {
    ezxml_t root;
    PostRespNotification_t notif;
    int notifPresent;
    LocalMsg_t items[2];
    // The items are sent as one run from items[0], so the response takes slot 1 behind a
    // notification and slot 0 without one. Call this after ReadNotification has set notifPresent.
    LocalMsg_t *Resp() { return &items[notifPresent ? 1 : 0]; }
};

/* Reads the optional NOTIFICATION into the first item (type 1, IE 0,
 * sub-IE 255). 0 when it is malformed. */
int ReadNotification(ReplyMsg *msg, const char *prefix, const char *func)
{
    PostRespNotification_t *notif = &msg->notif;
    LocalMsg_t *item = &msg->items[0];
    // Cleared before the element is looked up, because the entry points log msgIndex and msgString
    // even when the reply has no NOTIFICATION.
    memset(notif, 0, sizeof *notif);
    msg->notifPresent = 0;
    ezxml_t el = ezxml_child(msg->root, "NOTIFICATION");
    if (el == nullptr)
        return 1;
    // Just the first child is read: a MSG_INDEX leaves the text empty, a MSG_STRING leaves the
    // index 0.
    ezxml_t first = el->child;
    if (first == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "%s:Err: Invalid Notification in %s()\n", prefix, func);
        return 0;
    }
    if (IsTag(first, "MSG_INDEX")) {
        notif->msgIndex = (uint16_t)EzXml_GetHndlDataValue(first);
    } else if (IsTag(first, "MSG_STRING")) {
        CnfgCopyText(notif->msgString, sizeof notif->msgString, POST_RESP_MSG_STRING_MAX,
                     EzXml_GetHndlDataStr(first));
    } else {
        CnfgLog(CNFG_LOG_ERR, "%s:Err: Invalid subchild: %s in Notification %s()\n", prefix, first->name, func);
        return 0;
    }
    memset(item, 0, sizeof *item);
    item->msgType = MSG_TYPE_NOTIFICATION;
    item->ie = 0;
    item->subIe = SUB_IE_CNFG_NONE;
    item->length = sizeof *notif;
    memcpy(item->data, notif, sizeof *notif);
    // Set once the item is complete. From here Resp() gives the second item and SendReply counts
    // two.
    msg->notifPresent = 1;
    return 1;
}

/* Opens the reply and reads its notification; 0, with the document freed,
 * when either fails. */
int BeginReply(ReplyMsg *msg, const char *path, const char *prefix, const char *func)
{
    // After a 1 the document belongs to the caller, which reads the feature element from it and
    // then frees it.
    msg->root = OpenReply(path, prefix, func);
    if (msg->root == nullptr)
        return 0;
    if (!ReadNotification(msg, prefix, func)) {
        EzXml_FreeXmlHndl(msg->root);
        return 0;
    }
    return 1;
}

/* Type, IE and sub-IE of the configuration response, without data. */
void StartResp(LocalMsg_t *resp, uint32_t ie, int responseId)
{
    // Clears the whole item, so it must run before SetRespData; without data the length stays 0.
    // Every id but RESPONSE_REJECTED gives the success sub-IE, so callers check the id first: an
    // unchecked 255 would reach the GUI as a success.
    memset(resp, 0, sizeof *resp);
    resp->msgType = MSG_TYPE_CONFIG;
    resp->ie = (uint8_t)ie;
    resp->subIe = responseId == RESPONSE_REJECTED ? SUB_IE_CNFG_REJECT_RESP : SUB_IE_CNFG_SUCCESS_RESP;
}

void SetRespData(LocalMsg_t *resp, const void *data, uint16_t length)
{
    // The length must fit resp->data. The callers pass the sizes of fixed values and records, not
    // lengths taken from the reply.
    memcpy(resp->data, data, length);
    resp->length = length;
}

/* What the feature element of a reply said. */
struct FeatureReply {
    // Which members count depends on the IE: destType for the forwarding IEs, index for a contact
    // accepted with an index, dept for a department group query.
    int responseId;
    uint32_t destType;
    uint16_t index;
    DepGrpCallFwdCnfg_t dept;
};

/* The optional department group settings of a DEPT_NUMBER reply. */
void ReadDeptGrpCallFwd(ezxml_t feat, uint32_t ie, DepGrpCallFwdCnfg_t *dept)
{
    // Missing elements are logged one by one but do not fail the reply; the GUI then gets the
    // defaults set here.
    static const char *const tags[] = { "NUMBER", "FWD_STATUS", "TYPE", "DESTINATION_TYPE", "DEST_NUM" };
    memset(dept, 0, sizeof *dept);
    dept->callFwdType = 1;
    for (const char *tag : tags)
        if (!CnfgXmlHas(feat, tag))
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Unable to extract %s in ieCnfg[%d]\n", tag, (int)ie);
    // Each value is read only if its element is there, so the defaults survive: a reply without
    // TYPE keeps callFwdType 1, one without FWD_STATUS keeps enableFlag 0.
    if (CnfgXmlHas(feat, "NUMBER"))
        CnfgXmlText(feat, "NUMBER", dept->depGrpNumber, sizeof dept->depGrpNumber, DEP_GRP_NUMBER_MAX);
    if (CnfgXmlHas(feat, "FWD_STATUS"))
        dept->enableFlag = (uint8_t)CnfgXmlValue(feat, "FWD_STATUS");
    if (CnfgXmlHas(feat, "TYPE"))
        dept->callFwdType = (uint32_t)CnfgXmlValue(feat, "TYPE");
    if (CnfgXmlHas(feat, "DESTINATION_TYPE"))
        dept->destType = (uint32_t)CnfgXmlValue(feat, "DESTINATION_TYPE");
    if (CnfgXmlHas(feat, "DEST_NUM"))
        CnfgXmlText(feat, "DEST_NUM", dept->destNumber, sizeof dept->destNumber, DEP_GRP_NUMBER_MAX);
}

/* Step 4 of the reply: the feature element of the request's IE. */
int ReadFeatureReply(ezxml_t root, uint32_t ie, uint32_t subIe, uint32_t childIe, FeatureReply *out)
{
    // First the request's IE, sub-IE or child IE picks the element name, then the element is found
    // under the root and its STATUS read, then the extra values of some IEs. The id is stored as
    // it came; BuildPostResp judges its range.
    const char *tag = nullptr;
    int anyStatus = 0; /* STATUS may stand anywhere */
    if (ie == IE_CNFG_GENERAL) {
        tag = FindFeatureTag(generalTags, childIe);
        if (tag == nullptr) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid in ieCnfg[%d] childIeCnfg[%d] \n", (int)ie, (int)childIe);
            return 0;
        }
    } else if (ie == IE_CNFG_DEPT_GROUP_CALL_FWD) {
        // The query and the change of this IE are answered with different elements, so here the
        // sub-IE picks the name. The query alone allows STATUS in any position.
        if (subIe == SUB_IE_CNFG_SET) {
            tag = "DEPT_CALL_FWD";
        } else if (subIe == SUB_IE_CNFG_GET_DATA) {
            tag = "DEPT_NUMBER";
            anyStatus = 1;
        } else {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid SUB_IE [%d]: recieved in IE [%d]\n", (int)subIe, (int)ie);
            return 0;
        }
    } else {
        tag = FindFeatureTag(featureTags, ie);
        if (tag == nullptr) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid ieCnfg[%d] \n", (int)ie);
            return 0;
        }
    }

    /* Where the log lines say the fault is. */
    const int withChild = (ie == IE_CNFG_MESSAGE_WAIT || ie == IE_CNFG_GENERAL);
    // The longest text fits: 22 fixed characters plus two numbers of up to 11 each make 44, and
    // the NUL makes 45 of the 48.
    char where[48];
    if (withChild)
        snprintf(where, sizeof where, "ieCnfg[%d] childIeCnfg[%d]", (int)ie, (int)childIe);
    else
        snprintf(where, sizeof where, "ieCnfg[%d]", (int)ie);
    ezxml_t feat = ezxml_child(root, tag);
    if (feat == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid Xml head %s in %s\n", tag, where);
        return 0;
    }
    // An element without children is refused here because the code below uses feat->child without
    // testing it.
    if (feat->child == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid Feature Response in %s\n", where);
        return 0;
    }

    if (anyStatus) {
        ezxml_t status = ezxml_child(feat, "STATUS");
        if (status != nullptr) {
            out->responseId = EzXml_GetHndlDataValue(status);
        } else {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Unable to extract responseId in ieCnfg[%d]\n", (int)ie);
            // The record is still read after this, but 255 makes BuildPostResp refuse the reply.
            out->responseId = RESPONSE_NONE;
        }
        ReadDeptGrpCallFwd(feat, ie, &out->dept);
        return 1;
    }

    // Outside the department group query, STATUS must be the first child; one further down is
    // refused.
    if (!IsTag(feat->child, "STATUS")) {
        if (withChild)
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid subchild: in %s\n", where);
        else
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid subchild: %s in %s\n", feat->child->name, where);
        return 0;
    }
    out->responseId = EzXml_GetHndlDataValue(feat->child);

    // A contact reply with STATUS 2 must bring the index along. Without INDEX_NUMBER the whole
    // reply fails, while with STATUS 0 or 1 the element is not looked for.
    if (ie == IE_CNFG_DIRECTORY_CONTACTS && out->responseId == RESPONSE_ACCEPTED_INDEX) {
        ezxml_t index = ezxml_child(feat, "INDEX_NUMBER");
        if (index == nullptr) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid INDEX_NUMBER in ieCnfg[%d]\n", (int)ie);
            return 0;
        }
        out->index = (uint16_t)EzXml_GetHndlDataValue(index);
    }
    if (IsCallFwdIe(ie)) {
        // The destination type is optional: without it destType stays at the 0 set by the caller
        // and is sent as that.
        ezxml_t dest = ezxml_child(feat, "DESTINATION_TYPE");
        if (dest != nullptr) {
            out->destType = (uint32_t)EzXml_GetHndlDataValue(dest);
            if (ie == IE_CNFG_CALL_FWD)
                CnfgLog(CNFG_LOG_INFO, "IE_CNFG_CALL_FORWARD callFwdDestType [%d]\n", (int)out->destType);
        }
    }
    return 1;
}

/* Step 6: the configuration response of a reply read in full. */
int BuildPostResp(LocalMsg_t *resp, const FeatureReply &reply, uint32_t ie, uint32_t subIe, uint32_t childIe)
{
    // This must come before StartResp, which would turn an unknown id such as 7 into a success.
    if (reply.responseId != RESPONSE_REJECTED && reply.responseId != RESPONSE_ACCEPTED &&
        reply.responseId != RESPONSE_ACCEPTED_INDEX) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid response id recieved from server - %d\n", reply.responseId);
        return 0;
    }
    StartResp(resp, ie, reply.responseId);
    // The IE decides the data before the id does. A forwarding reply carries 4 bytes of
    // destination type even when rejected, an IE 30 reply its child IE, and the 2-byte index goes
    // out for STATUS 2 on the IEs not named above. The rest go without data.
    if (IsCallFwdIe(ie)) {
        SetRespData(resp, &reply.destType, sizeof reply.destType);
    } else if (ie == IE_CNFG_GENERAL) {
        SetRespData(resp, &childIe, sizeof childIe);
    } else if (ie == IE_CNFG_DEPT_GROUP_CALL_FWD && subIe == SUB_IE_CNFG_GET_DATA) {
        SetRespData(resp, &reply.dept, sizeof reply.dept);
    } else if (reply.responseId == RESPONSE_ACCEPTED_INDEX) {
        SetRespData(resp, &reply.index, sizeof reply.index);
    }
    return 1;
}

/* Sends the response, behind the notification when there is one. */
void SendReply(ReplyMsg *msg)
{
    PrepareAndSendLocalMsgToUI(msg->items, msg->notifPresent ? 2 : 1);
}

/* The SA-mode feature element: its tag and the names its log lines use. */
struct SaModeReply {
    const char *tag;
    const char *feature;   /* "Unable to parse response of" line */
    const char *context;   /* feature and sub-IE */
    int anyStatus;
};

// Turns feature and sub-IE into the element to look for. The password feature ignores the sub-IE;
// the day/night feature needs it, as a change and a query are answered with different elements. A
// 0 has already been logged here.
int FindSaModeReply(uint32_t saFeature, uint32_t subIe, SaModeReply *out)
{
    if (saFeature == FEATURE_SA_MODE_PASSWORD) {
        *out = { "SA_MODE", "FEATURE_SA_MODE_PASSWORD", "FEATURE_SA_MODE_PASSWORD", 0 };
        return 1;
    }
    if (saFeature != FEATURE_SA_MODE_SET_DAY_NIGHT_MODE) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: Invalid SA command-[%d] recived in Function XmlParse_SaModePostResp()\n",
                (int)saFeature);
        return 0;
    }
    if (subIe == SUB_IE_CNFG_SET) {
        *out = { "SA_COMMAND", "FEATURE_SA_MODE_SET_DAY_NIGHT_MODE",
                 "FEATURE_SA_MODE_SET_DAY_NIGHT_MODE [SUB_IE_CNFG_SET]", 0 };
        return 1;
    }
    if (subIe == SUB_IE_CNFG_GET_DATA) {
        *out = { "SA_COMMAND_STS", "FEATURE_SA_MODE_SET_DAY_NIGHT_MODE",
                 "FEATURE_SA_MODE_SET_DAY_NIGHT_MODE [SUB_IE_CNFG_GET_DATA]", 1 };
        return 1;
    }
    CnfgLog(CNFG_LOG_ERR,
            "SaModeCnfgXml:Err: Invalid SUB_IE-[%d] recieved in response of FEATURE_SA_MODE_SET_DAY_NIGHT_MODE \n",
            (int)subIe);
    return 0;
}

/* Step 4 of an SA-mode reply; *hasMode tells whether *mode holds the
 * day/night mode of an accepted query. */
int ReadSaModeStatus(ezxml_t root, uint32_t saFeature, const SaModeReply &form, int *responseId, int *hasMode,
                     uint32_t *mode)
{
    *hasMode = 0;
    ezxml_t feat = ezxml_child(root, form.tag);
    if (feat == nullptr) {
        if (saFeature == FEATURE_SA_MODE_PASSWORD)
            CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: Invalid Xml head parsed for %s\n", form.context);
        else
            CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: <%s> tag not found in %s\n", form.tag, form.context);
        return 0;
    }
    if (feat->child == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: NO child found in <%s> for %s\n", form.tag, form.context);
        return 0;
    }
    // A query's STATUS is found by name, while the other two forms must have it as their first
    // child.
    ezxml_t status = form.anyStatus ? ezxml_child(feat, "STATUS") : feat->child;
    if (!IsTag(status, "STATUS")) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: <STATUS> tag not found in %s\n", form.context);
        return 0;
    }
    *responseId = EzXml_GetHndlDataValue(status);
    // Password and change replies end with their STATUS, and so does a rejected query. The rest of
    // the function concerns the mode of a query that was not rejected.
    if (!form.anyStatus || *responseId == RESPONSE_REJECTED)
        return 1;

    ezxml_t cmd = ezxml_child(feat, "CMD_ID");
    if (cmd == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: <CMD_ID> tag not found in %s\n", form.context);
        return 0;
    }
    // The same command name that the day/night requests write in their CMD_ID; a reply for another
    // command is refused.
    if (strcmp(EzXml_GetHndlDataStr(cmd), "DY_NG_MD") != 0) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: Invalid Command %s recieved in <CMD_ID> of %s\n",
                EzXml_GetHndlDataStr(cmd), form.context);
        return 0;
    }
    ezxml_t dayNight = ezxml_child(feat, "DY_NG");
    if (dayNight == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: <DY_NG> tag not found in %s\n", form.context);
        return 0;
    }
    // Modes run from 1 to 4, and a value outside them is taken as 1: 3 stays 3, while 0 and 7
    // become 1.
    uint8_t value = (uint8_t)EzXml_GetHndlDataValue(dayNight);
    *mode = (value >= 1 && value <= 4) ? value : 1;
    *hasMode = 1;
    return 1;
}

}  // namespace

// Path, IE, sub-IE and child IE must be those of the posted request, since they decide which
// element is expected. Returns 1 once the messages have been handed to the GUI, and 0 when the
// reply was refused at some step.
extern "C" int XmlParse_PostResp(const char *path, uint32_t ie, uint32_t subIe, uint32_t childIe)
{
    static const char func[] = "XmlParse_PostResp";
    if (path == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: %s() Xml filename null\n", func);
        return 0;
    }
    ReplyMsg msg;
    if (!BeginReply(&msg, path, "CnfgXml", func))
        return 0;
    FeatureReply reply;
    // ReadFeatureReply fills just the members its IE needs, and BuildPostResp sends destType even
    // when the reply had none, so the record has to start at zero.
    memset(&reply, 0, sizeof reply);
    int ok = ReadFeatureReply(msg.root, ie, subIe, childIe, &reply);
    if (ok)
        CnfgLog(CNFG_LOG_INFO,
                "CnfgXml:Info: XmlParse_PostResp: ieCnfg[%d], notificationId[%d], notificationString[%s] "
                "responseId[%d]\n",
                (int)ie, msg.notif.msgIndex, msg.notif.msgString, reply.responseId);
    // Freed on success and failure alike. The response is built afterwards from reply alone, which
    // holds copies and no pointers into the document.
    EzXml_FreeXmlHndl(msg.root);
    if (!ok || !BuildPostResp(msg.Resp(), reply, ie, subIe, childIe))
        return 0;
    SendReply(&msg);
    return 1;
}

// Works like XmlParse_PostResp, but feature and sub-IE choose the form of the reply, and the data
// is either the day/night mode or nothing.
extern "C" int XmlParse_SaModePostResp(const char *path, uint32_t saFeature, uint32_t subIe)
{
    static const char func[] = "XmlParse_SaModePostResp";
    if (path == nullptr) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: fileName null in function %s()\n", func);
        return 0;
    }
    ReplyMsg msg;
    if (!BeginReply(&msg, path, "SaModeCnfgXml", func))
        return 0;
    SaModeReply form = {};
    int responseId = RESPONSE_NONE;
    int hasMode = 0;
    uint32_t mode = 0;
    int ok = FindSaModeReply(saFeature, subIe, &form);
    // FindSaModeReply logs its own refusals and leaves form.feature null, so this extra line is
    // written only when a known form could not be read.
    if (ok && !ReadSaModeStatus(msg.root, saFeature, form, &responseId, &hasMode, &mode)) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: Unable to parse response of %s\n", form.feature);
        ok = 0;
    }
    if (ok)
        CnfgLog(CNFG_LOG_INFO,
                "SaModeCnfgXml:Info: %s: saFeature[%d], notificationId[%d], notificationString[%s] "
                "responseId[%d]\n",
                func, (int)saFeature, msg.notif.msgIndex, msg.notif.msgString, responseId);
    EzXml_FreeXmlHndl(msg.root);
    if (!ok)
        return 0;
    // Unlike XmlParse_PostResp, STATUS 2 is refused here: no SA-mode reply carries an index.
    if (responseId != RESPONSE_REJECTED && responseId != RESPONSE_ACCEPTED) {
        CnfgLog(CNFG_LOG_ERR, "SaModeCnfgXml:Err: Invalid response id recieved from server - %d\n", responseId);
        return 0;
    }

    LocalMsg_t *resp = msg.Resp();
    StartResp(resp, IE_CNFG_SA_MODE, responseId);
    // Only a query that was not rejected has a mode. The other replies go out with length 0 and
    // tell the verdict by their sub-IE.
    if (hasMode) {
        SaDayNightResp_t data;
        memset(&data, 0, sizeof data);
        data.dayNightMode = mode;
        SetRespData(resp, &data, sizeof data);
    }
    SendReply(&msg);
    return 1;
}
