/* Master response (FileList.xml), the server list file serverList.cnfg and
 * the ordered list of provisioning servers tried one after the other. */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "../store/CnfgXml.h"
#include "config/AutoCnfg.h"
#include "config/CnfgLog.h"
#include "config/CnfgStartup.h"
#include "config/CnfgStore.h"
#include "config/NwCnfgStore.h"
#include "core/CoreLinks.h"

namespace {

// Upper bound on ID elements read from one master response. The count covers unused and rejected
// numbers too, and the 27th element is still handled before the loop in ParseFileIds stops.
const int kMaxFileIds = 27;

/* File numbers a master response may announce. */
bool IsListedFile(int file)
{
    // Two inclusive ranges plus one single number. A file constant added outside them is rejected
    // by ParseFileIds until it is added here as well.
    return (file >= CNFG_FILE_PHONE && file <= CNFG_FILE_FEATURE) ||
           (file >= CNFG_FILE_TRUNK_NAME && file <= CNFG_FILE_GLOBAL_CONTACT3) || file == CNFG_FILE_SERVER_LIST;
}

/* "PhoneCnfg.xml" -> "PhoneCnfg" for the log line of an announced file. */
void LogListedFile(int file)
{
    const char *name = GetAutoCnfgFileName(static_cast<uint32_t>(file));
    // strcspn yields the length up to the first dot, or the full length when there is none. The
    // cast is needed because the "%.*s" precision must be an int.
    int len = static_cast<int>(strcspn(name, "."));
    CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: %.*s File Present in File List \n", len, name);
}

// Sets address and port only. The type of the entry stays as the caller left it, and
// AppendListEntries later passes that value on.
void FillServer(AutoCnfgServer_t *s, ezxml_t el, const char *addrTag, const char *portTag)
{
    CnfgXmlText(el, addrTag, s->addr, sizeof s->addr, AUTO_CNFG_SERVER_ADDR_MAX);
    s->port = static_cast<uint32_t>(CnfgXmlValue(el, portTag));
}

/* The ID children of a SERVER_LIST element: entry id (0-9) of the private
 * and of the public servers; at most ten entries. */
void ParseServerIds(ezxml_t parent, AutoCnfgServerList_t *list)
{
    int count = 0;
    CNFG_XML_FOR_EACH(el, CnfgXmlHas(parent, "ID") ? parent : nullptr, "ID") {
        int id;
        // Elements without an id or with one out of range are skipped before the count is raised,
        // so they use up none of the ten places.
        if (!CnfgXmlId(el, &id)) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: File List Cnfg Xml file ID without id skipped\n");
            continue;
        }
        // The id comes from the XML and is used directly as an array index below, so this check
        // must stay ahead of both FillServer calls.
        if (id < 0 || id >= AUTO_CNFG_LIST_SERVERS) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: File List Cnfg Xml file with invalid id [%d]\n", id);
            continue;
        }
        // One id selects the same slot in both arrays, which is why FindPrimaryInList can compare
        // the private and public server of an index as a pair. A repeated id writes to the same
        // slot again and still counts.
        FillServer(&list->privateServer[id], el, "PRIVATE_ADDRESS", "PRIVATE_PORT");
        FillServer(&list->publicServer[id], el, "PUBLIC_ADDRESS", "PUBLIC_PORT");
        if (++count == AUTO_CNFG_LIST_SERVERS) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: File List Cnfg Xml file with invalid count [%d]\n", count);
            break;
        }
    }
}

/* APPL, CHKSUM and SERVER_MAC of a master response; 0 when APPL is empty. */
int ParseApplication(ezxml_t root, AutoCnfgUpdateInfo_t *info)
{
    // A missing APPL is a normal answer without an application update, whereas an APPL with no
    // text makes the whole parse fail. applUpdate is set only once a file name is there.
    if (CnfgXmlHas(root, "APPL")) {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Application Update: YES\n");
        CnfgXmlText(root, "APPL", info->applFileName, sizeof info->applFileName, sizeof info->applFileName - 1);
        if (info->applFileName[0] == '\0') {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: applFileName not received \n");
            return 0;
        }
        info->applUpdate = 1;
    } else {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Application Update: NO\n");
    }

    if (CnfgXmlHas(root, "CHKSUM")) {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Application Checksum: Available\n");
        CnfgXmlText(root, "CHKSUM", info->checksum, sizeof info->checksum, sizeof info->checksum - 1);
    } else {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Application Checksum: Not Available\n");
    }

    if (CnfgXmlHas(root, "SERVER_MAC")) {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Server Mac Address Present: YES\n");
        // Read into a local buffer first, so that an empty tag leaves info->serverMac as it was
        // and the old value can still be compared. It has the size of serverMac because the whole
        // array is copied over.
        char mac[sizeof info->serverMac];
        CnfgXmlText(root, "SERVER_MAC", mac, sizeof mac, sizeof mac - 1);
        if (mac[0] == '\0') {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Server Mac Address TAG Present But Data Invalid\n");
        } else if (strcmp(mac, info->serverMac) != 0) {
            /* The stored MAC is renewed only when the run completes. */
            memcpy(info->serverMac, mac, sizeof mac);
            SetServerMacAddrCnfg("0");
        }
    } else {
        CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Server Mac Address Present: NO\n");
    }
    return 1;
}

/* The ID elements of a master response; returns how many were present. */
int ParseFileIds(ezxml_t root, AutoCnfgUpdateInfo_t *info)
{
    // Counts every ID element read, whether its number is listed or not. XmlParse_AutoCnfgMstrResp
    // looks at SERVER_LIST only when this result is above zero.
    int count = 0;
    CNFG_XML_FOR_EACH(el, CnfgXmlHas(root, "ID") ? root : nullptr, "ID") {
        int file = EzXml_GetHndlDataValue(el);
        // A listed number raises its flag in info. CNFG_FILE_UNUSED is passed over silently, and
        // other numbers are logged without ending the parse.
        if (IsListedFile(file)) {
            *GetAutoCnfgFileFlag(info, static_cast<uint32_t>(file)) = 1;
            LogListedFile(file);
        } else if (file != CNFG_FILE_UNUSED) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Invalid fileReq[%d] in File List \n", file);
        }
        if (++count == kMaxFileIds) {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: invalid fileCnt [%d] in XmlParse_AutoCnfgMstrRespFn\n", count);
            break;
        }
    }
    return count;
}

// The buffer size is not passed on, so path must have room for CNFG_PATH_LEN characters, as both
// callers provide.
void ServerListPath(char *path, unsigned char stagingFlag)
{
    CnfgBuildPath(path, SERVER_LIST_CNFG_FILE, stagingFlag);
}

// An empty slot never matches, not even against an empty address with port 0. The comparison is
// case-sensitive, unlike the one in IsAutoCnfgKnownServer.
bool SameServer(const AutoCnfgServer_t &s, const char *addr, uint32_t port)
{
    return s.addr[0] != '\0' && strcmp(s.addr, addr) == 0 && s.port == port;
}

/* Appends a server to the ordered list; empty addresses and entries past
 * the list's end are dropped. */
void AppendPrefered(const char *addr, uint32_t port, uint8_t type)
{
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    if (addr[0] == '\0' || fb.preferedServerCnt >= AUTO_CNFG_PREFERED_MAX)
        return;
    // The count is raised as the slot is taken, so it is always the index of the next free entry.
    // Duplicates are not filtered here; callers avoid them where it matters to them.
    AutoCnfgServer_t &s = fb.preferedServer[fb.preferedServerCnt++];
    memset(&s, 0, sizeof s);
    CnfgCopyText(s.addr, sizeof s.addr, AUTO_CNFG_SERVER_ADDR_MAX, addr);
    s.port = port;
    s.type = type;
}

// Appends the entries in index order, leaving out the one at skip. A skip of -1 matches no index
// and therefore appends the full array; empty slots are dropped by AppendPrefered.
void AppendListEntries(const AutoCnfgServer_t *entries, int skip)
{
    for (int i = 0; i < AUTO_CNFG_LIST_SERVERS; i++) {
        if (i != skip)
            AppendPrefered(entries[i].addr, entries[i].port, entries[i].type);
    }
}

/* Where the primary server stands in the server list file: the private
 * entry of an index is compared first, the public one only when the
 * private address differs. */
const AutoCnfgServer_t *FindPrimaryInList(const AutoCnfgServerList_t &file, int *index)
{
    // Returns the start of the matching array, not the matching entry, and puts the position in
    // index. The pointer refers into file and is valid only as long as that object lives. index is
    // untouched when nothing matches.
    const AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    for (int i = 0; i < AUTO_CNFG_LIST_SERVERS; i++) {
        const AutoCnfgServer_t &priv = file.privateServer[i];
        if (priv.addr[0] != '\0' && strcmp(priv.addr, fb.primaryAddr) == 0) {
            if (priv.port == fb.primaryPort) {
                *index = i;
                return file.privateServer;
            }
            // Same private address but another port: the public entry of this index is not tried.
            // With primary port 443 and private port 80 at index 2, the search goes straight on to
            // index 3.
            continue;
        }
        if (SameServer(file.publicServer[i], fb.primaryAddr, fb.primaryPort)) {
            *index = i;
            return file.publicServer;
        }
    }
    return nullptr;
}

void AppendNetworkServers(void)
{
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    fb.nwHttpServerCnt = 0;
    uint8_t count = 0;
    // The count stays 0 when the query fails, so the loop below does not run.
    if (NW_GetHttpAddressCount(&count))
        fb.nwHttpServerCnt = count;
    CnfgLog(CNFG_LOG_INFO, "autoCnfgFallBackServerInfo.nwHttpServerCnt [%d]\n", fb.nwHttpServerCnt);
    for (int i = 0; i < fb.nwHttpServerCnt; i++) {
        NwHttpServer_t e;
        memset(&e, 0, sizeof e);
        // An entry that cannot be fetched is passed over, while nwHttpServerCnt keeps the number
        // reported. It can therefore exceed the number of network servers in the list.
        if (NW_GetHttpAddress(&e, static_cast<uint8_t>(i)) != 1)
            continue;
        // Forces a terminator, since AppendPrefered and the copy behind it treat the address as a
        // C string.
        e.addr[sizeof e.addr - 1] = '\0';
        AppendPrefered(e.addr, e.port, AUTO_CNFG_SERVER_FROM_NETWORK);
    }
}

void AppendConfiguredServer(void)
{
    // A primary server that is itself the configured one is not put in the list as its own
    // fallback.
    if (autoCnfgFallBackServerInfo.primaryType == AUTO_CNFG_SERVER_CONFIGURED)
        return;
    char addr[NW_HTTP_ADDR_LEN];
    uint32_t port;
    // The secondary server is taken from the Wi-Fi settings or from the general network settings,
    // never from both. An empty address is dropped by AppendPrefered.
    if (wifiPortCnfg.wifiEnableFlag) {
        CnfgCopyText(addr, sizeof addr, sizeof addr - 1, wifiPortCnfg.httpSecServerAddr);
        port = wifiPortCnfg.httpSecServerPort;
    } else {
        CnfgCopyText(addr, sizeof addr, sizeof addr - 1, nwCnfg.httpSecServerAddr);
        port = nwCnfg.httpSecServerPort;
    }
    AppendPrefered(addr, port, AUTO_CNFG_SERVER_CONFIGURED);
}

void LogPreferedList(void)
{
    const AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: Auto Config Server Prepare List usedServerIndex [%d]\n", fb.usedServerIndex);
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: autoCnfgFallBackServerInfo.preferedServerCnt [%d]\n", fb.preferedServerCnt);
    for (int i = 0; i < fb.preferedServerCnt; i++) {
        const AutoCnfgServer_t &s = fb.preferedServer[i];
        CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: Index[%d] - [%s:%d] Type: %d\n", i, s.addr, static_cast<int>(s.port),
                s.type);
    }
    CnfgLog(CNFG_LOG_INFO, "ACFsmInfo: End List\n");
}

// Tells failures to reach a server from other results. Only the codes listed here make
// SelectNextAutoCnfgServer move on; any other code leaves the current server in use.
bool IsConnectionFailure(int code)
{
    switch (code) {
    case 5:  /* proxy not resolved */
    case 6:  /* host not resolved */
    case 7:  /* no connection */
    case 28: /* time-out */
    case 52: /* empty reply */
        return true;
    default:
        return false;
    }
}

}  // namespace

// Fills info and list in place and returns 1 on success. File flags are only ever set here, never
// cleared, so the caller decides their starting state. After a 0 caused by an empty APPL, list is
// untouched. The XML tree is freed on each path once it has been opened.
int XmlParse_AutoCnfgMstrResp(const char *path, AutoCnfgUpdateInfo_t *info, AutoCnfgServerList_t *list)
{
    ezxml_t root = CnfgXmlOpen(path, "FILELIST", __func__, CNFG_XML_LOG_HEAD, "FILELIST");
    if (root == nullptr)
        return 0;
    CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: XmlHead <%s> HeadHndl[%u]\n", EzXml_GetHndlTagName(root),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(root)));
    if (!ParseApplication(root, info)) {
        EzXml_FreeXmlHndl(root);
        return 0;
    }
    if (ParseFileIds(root, info) > 0) {
        if (CnfgXmlHas(root, "SERVER_LIST")) {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Server List TAG Present: YES\n");
            ParseServerIds(ezxml_child(root, "SERVER_LIST"), list);
        } else {
            CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Server List TAG Present: NO\n");
        }
    }
    EzXml_FreeXmlHndl(root);
    return 1;
}

// Here SERVER_LIST is the root element, so the root itself is the parent of the IDs, while a
// master response holds it as a child. The result is 1 as soon as an ID element exists, even if
// ParseServerIds skips it.
int XmlParse_ServerListCnfg(const char *path, AutoCnfgServerList_t *list)
{
    ezxml_t root = CnfgXmlOpen(path, "SERVER_LIST", __func__, CNFG_XML_LOG_HEAD, "SERVER_LIST");
    if (root == nullptr)
        return 0;
    int ok = CnfgXmlHas(root, "ID");
    if (ok)
        ParseServerIds(root, list);
    EzXml_FreeXmlHndl(root);
    return ok;
}

// The structure is handed over whole with its size, and ReadServerListCnfg reads it back the same
// way. Changing AutoCnfgServerList_t therefore changes what is stored.
int WriteServerListCnfg(AutoCnfgServerList_t *list, unsigned char stagingFlag)
{
    char path[CNFG_PATH_LEN];
    ServerListPath(path, stagingFlag);
    return CnfgWriteImage(path, CNFG_NO_VERSION, list, sizeof *list);
}

int ReadServerListCnfg(AutoCnfgServerList_t *list)
{
    char path[CNFG_PATH_LEN];
    ServerListPath(path, 0);
    // Read into a local image so that list keeps its content when the read fails.
    // PreparePreferedAutoCnfgServerList relies on this: its zeroed list stays empty without a
    // readable file.
    AutoCnfgServerList_t image;
    if (!CnfgReadImage(path, CNFG_NO_VERSION, &image, sizeof image, CNFG_VER_MSG_FILER)) {
        CnfgLog(CNFG_LOG_ERR, "Server List Cnfg File Read Failed!\n");
        return 0;
    }
    *list = image;
    return 1;
}

// Replaces only the last used server: the stored list is read, changed and written back, so the
// other entries survive. If it cannot be read, nothing is written and 0 is returned.
int UpdateServerListCnfg(char *address, unsigned long *port)
{
    if (address == nullptr || port == nullptr)
        return 0;
    AutoCnfgServerList_t list;
    if (!ReadServerListCnfg(&list))
        return 0;
    AutoCnfgServer_t &last = list.lastUsedServer;
    // Cleared first so that no tail of a longer earlier address is written to the file with the
    // new one.
    memset(last.addr, 0, sizeof last.addr);
    CnfgCopyText(last.addr, sizeof last.addr, sizeof last.addr - 1, address);
    last.port = static_cast<uint32_t>(*port);
    return WriteServerListCnfg(&list, 0);
}

// Has to run before PreparePreferedAutoCnfgServerList, which uses the primary address, port and
// type to decide what goes into the list. A null port is stored as 0.
void SetAutoCnfgPrimaryServer(char *address, unsigned long *port, unsigned char type)
{
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    memset(fb.primaryAddr, 0, sizeof fb.primaryAddr);
    CnfgCopyText(fb.primaryAddr, sizeof fb.primaryAddr, sizeof fb.primaryAddr - 1, address);
    fb.primaryPort = port != nullptr ? static_cast<uint32_t>(*port) : 0;
    fb.primaryType = type;
    CnfgLog(CNFG_LOG_INFO, "autoCnfgFallBackServerInfo.primaryAddr [%s]\n", fb.primaryAddr);
    CnfgLog(CNFG_LOG_INFO, "autoCnfgFallBackServerInfo.primaryAddr [%d]\n", static_cast<int>(fb.primaryPort));
}

// Rebuilds the fallback list in a fixed order: server list file, network servers, configured
// server. Once the list is full, later sources are dropped, so the order is also the priority.
void PreparePreferedAutoCnfgServerList(void)
{
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    AutoCnfgServerList_t file;
    memset(&file, 0, sizeof file);
    const int haveFile = ReadServerListCnfg(&file);

    memset(fb.preferedServer, 0, sizeof fb.preferedServer);
    fb.preferedServerCnt = 0;
    int hit = -1;
    const AutoCnfgServer_t *hitList = haveFile ? FindPrimaryInList(file, &hit) : nullptr;
    if (hitList != nullptr) {
        // The primary is known from the file, so the rest of its own array follows and the other
        // array is left out. A hit at private index 2 appends private entries 0, 1 and 3 to 9 and
        // no public ones.
        AppendListEntries(hitList, hit);
    } else {
        // Without a hit the private servers come first, then the public ones. If the file could
        // not be read, both arrays are zero and add nothing.
        AppendListEntries(file.privateServer, -1);
        AppendListEntries(file.publicServer, -1);
    }
    AppendNetworkServers();
    AppendConfiguredServer();

    // Starts at the primary unless the last used server from the file is also in the new list, in
    // which case work resumes there. An empty last address ends the loop at once.
    fb.usedServerIndex = AUTO_CNFG_PRIMARY_INDEX;
    const AutoCnfgServer_t &last = file.lastUsedServer;
    for (int i = 0; i < fb.preferedServerCnt && last.addr[0] != '\0'; i++) {
        if (SameServer(fb.preferedServer[i], last.addr, last.port)) {
            fb.usedServerIndex = static_cast<uint8_t>(i);
            break;
        }
    }
    LogPreferedList();
}

// Returns 1 when the caller has a server to try next and 0 when the result was no connection
// failure, in which case the index is kept.
int SelectNextAutoCnfgServer(int resultCode)
{
    if (!IsConnectionFailure(resultCode))
        return 0;
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    // A list filled to the limit is not walked and the primary is chosen again.
    // AutoCnfgServerCount applies the same test and must be kept in step.
    if (fb.preferedServerCnt >= AUTO_CNFG_PREFERED_MAX) {
        fb.usedServerIndex = AUTO_CNFG_PRIMARY_INDEX;
        return 1;
    }
    // Walks in a circle through the primary. With three entries the order is primary, 0, 1, 2,
    // primary; with an empty list it stays at the primary.
    int next = fb.usedServerIndex >= AUTO_CNFG_PRIMARY_INDEX ? 0 : fb.usedServerIndex + 1;
    fb.usedServerIndex = static_cast<uint8_t>(next >= fb.preferedServerCnt ? AUTO_CNFG_PRIMARY_INDEX : next);
    return 1;
}

int AutoCnfgServerCount(void)
{
    const AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    /* A full list is not walked: the primary alone is used. */
    return fb.preferedServerCnt >= AUTO_CNFG_PREFERED_MAX ? 1 : fb.preferedServerCnt + 1;
}

// Advances to the next server, publishes it in autoCnfg and saves it as the last used one for the
// next list preparation. The result reflects the save alone: autoCnfg is already changed when 0 is
// returned.
int UpdateAutoCnfgServerAddr(void)
{
    AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    int next = fb.usedServerIndex + 1;
    // Past the last entry the index returns to the primary: with three entries, index 2 gives 3,
    // which is not below the count.
    fb.usedServerIndex = static_cast<uint8_t>(next >= fb.preferedServerCnt ? AUTO_CNFG_PRIMARY_INDEX : next);

    const AutoCnfgServer_t *s = GetAutoCnfgServerEntry(fb.usedServerIndex);
    char addr[sizeof s->addr];
    CnfgCopyText(addr, sizeof addr, sizeof addr - 1, s->addr);
    int len = snprintf(autoCnfg.server, sizeof autoCnfg.server, "%s:%d", addr, static_cast<int>(s->port));
    // snprintf returns the length the full text needs, so a value equal to the buffer size already
    // means a cut. The shortened text stays in autoCnfg.server and the update goes on.
    if (len < 0 || static_cast<size_t>(len) >= sizeof autoCnfg.server)
        CnfgLog(CNFG_LOG_ERR, "ACFsmErr: server text [%s:%d] cut to [%s]\n", addr, static_cast<int>(s->port),
                autoCnfg.server);
    autoCnfg.serverType = s->type;
    CnfgCopyText(autoCnfg.serverAddr, sizeof autoCnfg.serverAddr, sizeof autoCnfg.serverAddr - 1, addr);
    // A copy of the wider type is needed because UpdateServerListCnfg takes a pointer to unsigned
    // long, while the entry holds a uint32_t.
    unsigned long port = s->port;
    return UpdateServerListCnfg(addr, &port);
}

// Returns 1 if host and port belong to the primary or to an entry of the prepared list. Case is
// ignored because host names do not depend on it. The empty host is refused first, as it would
// otherwise equal an unset address.
int IsAutoCnfgKnownServer(const char *host, uint32_t port)
{
    if (host == nullptr || host[0] == '\0')
        return 0;
    const AutoCnfgFallBackServerInfo_t &fb = autoCnfgFallBackServerInfo;
    if (strcasecmp(host, fb.primaryAddr) == 0 && port == fb.primaryPort)
        return 1;
    // The second bound keeps the index inside the array even if the count were larger than its
    // limit.
    for (int i = 0; i < fb.preferedServerCnt && i < AUTO_CNFG_PREFERED_MAX; i++) {
        const AutoCnfgServer_t &s = fb.preferedServer[i];
        if (strcasecmp(host, s.addr) == 0 && port == s.port)
            return 1;
    }
    return 0;
}
