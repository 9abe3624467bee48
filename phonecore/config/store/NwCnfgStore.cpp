/*
 * Keeps the wired and Wi-Fi network settings as XML files and turns them into records and back. A
 * writer collects the whole document in an XmlLines object and hands it to the file store in one
 * call; the matching parser opens the file, reads it section by section and frees the tree.
 * ReadNwCnfgFile and ReadWiFiPortCnfg fill the globals nwCnfg and wifiPortCnfg, falling back to
 * defaults that are also written out unless an unreadable file is in place. The two Update calls
 * write one shared file from either record. Tag names must agree between a writer and its parser.
 */
#include "config/NwCnfgStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "CnfgXml.h"
#include "config/CnfgLog.h"
#include "config/CnfgPswd.h"
#include "config/CnfgStore.h"
#include "config/PswdCodec.h"
#include "phonesys/Path.h"

// Filled by ReadNwCnfgFile; WriteNwCnfgFile writes the record it is given and does not update this
// one.
NwCnfg_t nwCnfg;
WiFiPortCnfg_t wifiPortCnfg;

// The readers compare with the character ';' directly, so a change here has to be made in
// ReadText, ReadPppoePassword and ReadWiFiKey too.
#define EMPTY_MARKER ";"
#define PPPOE_CODEC_SIZE 48
/* From this version on WiFiPort.xml holds the key encoded. */
#define WIFI_PORT_XML_VERSION 2

namespace {
// Builds an XML file one element per line.
class XmlLines {
public:
    XmlLines() { text_ = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"; }
    // Takes finished markup and adds it as it is; only Text escapes.
    void Tag(const char *tag) { text_ += tag, text_ += '\n'; }
    void Num(const char *tag, long value)
    {
        Open(tag);
        text_ += std::to_string(value);
        Close(tag);
    }
    // Escaped text; an empty text is written as the empty marker.
    void Text(const char *tag, const char *value, size_t fieldSize)
    {
        Open(tag);
        // Bounded by the field size, so a field without a terminator is still read only to its
        // end.
        size_t len = strnlen(value, fieldSize);
        if (len == 0)
            text_ += EMPTY_MARKER;
        for (size_t i = 0; i < len; i++) {
            // Replaces the five characters XML has predefined entities for, so that a name such as
            // A&B does not break the document.
            switch (value[i]) {
            case '&': text_ += "&amp;"; break;
            case '<': text_ += "&lt;"; break;
            case '>': text_ += "&gt;"; break;
            case '"': text_ += "&quot;"; break;
            case '\'': text_ += "&apos;"; break;
            default: text_ += value[i];
            }
        }
        Close(tag);
    }
    void ConnectionMode(uint32_t type)
    {
        // Any other type, not only NW_CONN_DHCP, is written as DHCP.
        Tag(type == NW_CONN_STATIC ? "<ConnectionMode>STATIC</ConnectionMode>"
            : type == NW_CONN_PPPOE ? "<ConnectionMode>PPP</ConnectionMode>"
                                    : "<ConnectionMode>DHCP</ConnectionMode>");
    }
    void DnsMode(uint32_t type)
    {
        // ReadDnsMode turns these back into 1 and 0, so a type of 2 comes back as 1.
        Tag(type != 0 ? "<DnsMode>STATIC</DnsMode>" : "<DnsMode>AUTOMATIC</DnsMode>");
    }
    int Write(const char *file) const
    {
        return CnfgWriteFile(file, 0, CNFG_NO_VERSION, text_.data(), text_.size());
    }
    // A file that holds a secret: readable by the owner only.
    int WriteSecret(const char *file) const
    {
        char path[CNFG_PATH_LEN];
        CnfgBuildPath(path, file, 0);
        return CnfgWriteSecretImage(path, CNFG_NO_VERSION, text_.data(), text_.size());
    }

private:
    void Open(const char *tag) { text_ += '<', text_ += tag, text_ += '>'; }
    void Close(const char *tag) { text_ += "</", text_ += tag, text_ += ">\n"; }
    std::string text_;
};

// Text of a child; a value starting with the empty marker reads as empty.
void ReadText(ezxml_t parent, const char *tag, char *field, size_t fieldSize)
{
    const char *value = EzXml_GetNextChildDataStrByTag(parent, tag);
    // One byte less than the field is passed as the text limit, leaving room for the terminator.
    CnfgCopyText(field, fieldSize, fieldSize - 1, value[0] == ';' ? "" : value);
}

uint32_t ReadDnsMode(ezxml_t dns)
{
    // Only the exact word AUTOMATIC gives 0; other text, an empty one included, counts as static.
    return strcmp(EzXml_GetNextChildDataStrByTag(dns, "DnsMode"), "AUTOMATIC") == 0 ? 0 : 1;
}

// StaticConfig section into three fields; 0 when it is missing.
int ReadStaticSection(ezxml_t root, char *ip, char *mask, char *gw)
{
    ezxml_t st = EzXml_GetNextChildHndlByTag(root, "StaticConfig");
    if (st == nullptr)
        return 0;
    // The three targets are written with a size of NW_IP_LEN, so callers must pass arrays of at
    // least that size.
    ReadText(st, "StaticIp", ip, NW_IP_LEN);
    ReadText(st, "SubNetMask", mask, NW_IP_LEN);
    ReadText(st, "GateWayIp", gw, NW_IP_LEN);
    return 1;
}

// DnsConfig section; returns the section or null.
ezxml_t ReadDnsSection(ezxml_t root, uint32_t *type, char *primary, char *secondary)
{
    ezxml_t dns = EzXml_GetNextChildHndlByTag(root, "DnsConfig");
    if (dns == nullptr)
        return nullptr;
    *type = ReadDnsMode(dns);
    ReadText(dns, "PrimaryIp", primary, NW_IP_LEN);
    ReadText(dns, "SecondaryIp", secondary, NW_IP_LEN);
    return dns;
}

// ConnectionMode text: the numbers for STATIC, PPP and anything else.
uint32_t ReadConnectionMode(ezxml_t root, uint32_t staticNum, uint32_t pppNum, uint32_t otherNum)
{
    const char *mode = EzXml_GetNextChildDataStrByTag(root, "ConnectionMode");
    // The numbers come from the caller because NwCnfg_t and NwLibCnfg_t use separate sets of
    // connection constants. The comparison is exact, so "static" in lower case gives otherNum.
    return strcmp(mode, "STATIC") == 0 ? staticNum : strcmp(mode, "PPP") == 0 ? pppNum : otherNum;
}

// The PPPoE password of a file: the encoded form decoded, or (older
// files) the plain text. A password longer than the field is refused
// (left empty) rather than cut.
void ReadPppoePassword(ezxml_t pppoe, int plain, char *field, size_t fieldSize)
{
    const char *value = EzXml_GetNextChildDataStrByTag(pppoe, "UserPswd");
    // Emptied first, so each early return below leaves an empty password.
    field[0] = '\0';
    if (value[0] == ';' || value[0] == '\0')
        return;
    char work[PPPOE_CODEC_SIZE];
    CnfgCopyText(work, sizeof work, PPPOE_CODEC_SIZE, value);
    // Decodes in place; with plain set the text is already the password.
    if (!plain)
        CnfgDecodePswd(work, PPPOE_CODEC_SIZE);
    // The terminator needs a byte as well: a field of 32 bytes would take 31 characters and refuse
    // 32.
    if (strlen(work) >= fieldSize) {
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: PPPoE password %s does not fit, ignored\n", CNFG_SECRET_MASK);
        memset(work, 0, sizeof work);
        return;
    }
    memcpy(field, work, strlen(work) + 1);
    memset(work, 0, sizeof work);
}

void WritePppoePassword(XmlLines &x, const char *plain)
{
    // Stays empty for an empty password, and Text then writes the empty marker.
    char encoded[PPPOE_CODEC_SIZE] = "";
    if (plain[0] != '\0')
        CnfgEncodePswd(plain, encoded, PPPOE_CODEC_SIZE);
    x.Text("UserPswd", encoded, sizeof encoded);
}

// The Wi-Fi key is kept as the PPPoE password is: encoded with the
// password codec. One codec line holds 46 characters, a key up to 64: it is
// encoded in pieces of 32, separated by blanks.
const size_t kWiFiKeyPiece = 32;
// ReadWiFiKey passes this size as int8_t, so it must not go above 127.
const int kWiFiKeyCodecSize = 80;

void WriteWiFiKey(XmlLines &x, const char *plain, size_t fieldSize)
{
    std::string encoded;
    const size_t len = strnlen(plain, fieldSize);
    // A key of 40 characters gives pieces of 32 and 8, one of 64 gives two of 32, and an empty key
    // none.
    for (size_t at = 0; at < len; at += kWiFiKeyPiece) {
        // The extra byte stays zero and ends the piece after the memcpy.
        char piece[kWiFiKeyPiece + 1] = "";
        char out[kWiFiKeyCodecSize] = "";
        memcpy(piece, plain + at, std::min(kWiFiKeyPiece, len - at));
        const int ok = CnfgEncodePswd(piece, out, sizeof out);
        memset(piece, 0, sizeof piece);
        // One failed piece drops the pieces before it as well: part of a key would be useless, and
        // the empty text is written as the marker instead.
        if (!ok || out[0] == '\0') {
            CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Wi-Fi key %s could not be encoded, not stored\n", CNFG_SECRET_MASK);
            encoded.clear();
            break;
        }
        // ReadWiFiKey splits at these blanks and joins the pieces in the order written here.
        encoded += (encoded.empty() ? "" : " ") + std::string(out);
    }
    x.Text("password", encoded.c_str(), encoded.size() + 1);
}

// The key of a file: the encoded pieces decoded, or (older files) the plain
// text. A key that cannot be decoded or does not fit is left empty.
void ReadWiFiKey(ezxml_t wifi, int plain, char *field, size_t fieldSize)
{
    if (plain) {
        ReadText(wifi, "password", field, fieldSize);
        return;
    }
    const char *value = EzXml_GetNextChildDataStrByTag(wifi, "password");
    std::string key;
    bool ok = true;
    // Ends at the terminator or at the empty marker, so an empty key passes with ok still true and
    // is not logged as unreadable.
    for (const char *p = value; ok && *p != '\0' && *p != ';';) {
        const size_t n = strcspn(p, " ");
        char work[kWiFiKeyCodecSize] = "";
        // A piece must leave room for the terminator in work, so 79 characters is the longest
        // taken. n is 0 only when the text starts with a blank, since later blanks are skipped at
        // the end of the loop.
        if (n == 0 || n >= sizeof work) {
            ok = false;
            break;
        }
        memcpy(work, p, n);
        char piece[kWiFiKeyCodecSize] = "";
        // DecodeStr signals success with 0; a piece that decodes to nothing also counts as a
        // failure.
        ok = DecodeStr(work, piece, static_cast<int8_t>(sizeof piece)) == 0 && piece[0] != '\0';
        key += piece;
        memset(piece, 0, sizeof piece);
        p += n;
        p += strspn(p, " ");
    }
    field[0] = '\0';
    // Checked on the joined key, so it is taken whole or not at all.
    if (ok && key.size() < fieldSize)
        memcpy(field, key.c_str(), key.size() + 1);
    else
        CnfgLog(CNFG_LOG_ERR, "CnfgXml:Err: Wi-Fi key %s not readable, ignored\n", CNFG_SECRET_MASK);
    std::fill(key.begin(), key.end(), '\0');
}

ezxml_t OpenNetworkFile(const char *path, const char *rootTag)
{
    return CnfgXmlOpen(path, rootTag, "XmlParse_NetworkCnfg", CNFG_XML_LOG_NONE);
}

void StaticLines(XmlLines &x, const char *ip, const char *mask, const char *gw)
{
    x.Tag("<StaticConfig>");
    x.Text("StaticIp", ip, NW_IP_LEN);
    x.Text("SubNetMask", mask, NW_IP_LEN);
    x.Text("GateWayIp", gw, NW_IP_LEN);
    x.Tag("</StaticConfig>");
}

void PppoeLines(XmlLines &x, const NwCnfg_t *rec)
{
    x.Tag("<PppoeConfig>");
    x.Text("UserName", rec->pppoeUserId, sizeof rec->pppoeUserId);
    // Goes through the codec, unlike the user and service names around it.
    WritePppoePassword(x, rec->pppoePassword);
    x.Text("ServiceName", rec->pppoeServiceName, sizeof rec->pppoeServiceName);
    x.Tag("</PppoeConfig>");
}

// The two files name the phone's VLAN priority differently.
void VlanLines(XmlLines &x, const NwCnfg_t *rec, const char *phoneCosTag)
{
    x.Tag("<VlanCosConfig>");
    x.Num("PhVlanEnableFlag", rec->phoneVlanEnableFlag);
    x.Num("PhVlanId", rec->phoneVlanId);
    // PhVlanCos in the file of WriteNwCnfgFile, PhVlanRtpCos in that of the Update calls; each
    // parser looks for its own name.
    x.Num(phoneCosTag, rec->phoneVlanCos);
    x.Num("PCVlanEnableFlag", rec->pcVlanEnableFlag);
    x.Num("PCVlanId", rec->pcVlanId);
    x.Num("PCVlanCos", rec->pcVlanCos);
    x.Tag("</VlanCosConfig>");
}

void DnsLines(XmlLines &x, uint32_t type, const char *primary, const char *secondary)
{
    x.Tag("<DnsConfig>");
    x.DnsMode(type);
    x.Text("PrimaryIp", primary, NW_IP_LEN);
    x.Text("SecondaryIp", secondary, NW_IP_LEN);
    x.Tag("</DnsConfig>");
}

void HttpLines(XmlLines &x, uint32_t port, const char *addr, const uint32_t *secPort, const char *secAddr)
{
    x.Tag("<HttpConfig>");
    x.Num("Port", port);
    x.Text("Address", addr, NW_HTTP_ADDR_LEN);
    // Without a secondary port both secondary elements are left out, and secAddr may be null.
    if (secPort != nullptr) {
        x.Num("SecPort", *secPort);
        x.Text("SecAddress", secAddr, NW_HTTP_ADDR_LEN);
    }
    x.Tag("</HttpConfig>");
}

// Whether a file exists but the XML reader cannot read it: it may be
// good, so it is kept as it is rather than replaced by the defaults.
bool ExistsUnreadable(const char *path)
{
    std::string host = SysPath(path);
    struct stat st;
    // A failing stat counts as no file.
    if (stat(host.c_str(), &st) != 0)
        return false;
    ezxml_t doc = nullptr;
    // The file parses, so it was turned down for its content, such as a missing section; false
    // lets the caller replace it with defaults.
    if (EzXml_ParseXmlFile(&doc, host.c_str()) && doc != nullptr) {
        EzXml_FreeXmlHndl(doc);
        return false;
    }
    CnfgLog(CNFG_LOG_ERR, "Failed to Read '%s', kept as it is\n", path);
    return true;
}
}  // namespace

int WriteNwCnfgFile(NwCnfg_t *rec)
{
    // Changes the caller's record too. The version tells XmlParse_NwCnfg that the password is
    // encoded.
    rec->version = NW_CNFG_VERSION;
    XmlLines x;
    x.Tag("<NETWORK_CONFIG>");
    x.Num("ConfigVersion", rec->version);
    x.ConnectionMode(rec->nwConnectionType);
    StaticLines(x, rec->ipAddr, rec->subnetMask, rec->gateway);
    PppoeLines(x, rec);
    DnsLines(x, rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress);
    VlanLines(x, rec, "PhVlanCos");
    x.Num("LanDuplexType", rec->lanSpeedAndDuplexOption);
    x.Num("PcDuplexType", rec->pcSpeedAndDuplexOption);
    x.Num("MacAddrType", rec->isMACCloneEnable);
    x.Text("CloneMacAddr", rec->cloneMACAddr, sizeof rec->cloneMACAddr);
    HttpLines(x, rec->httpServerPort, rec->httpServerAddr, &rec->httpSecServerPort, rec->httpSecServerAddr);
    x.Tag("</NETWORK_CONFIG>");
    if (x.Write(NW_CNFG_XML_FILE))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "NwConfig parameter write failed");
    return 0;
}

int XmlParse_NwCnfg(const char *path, NwCnfg_t *rec)
{
    ezxml_t root = OpenNetworkFile(path, "NETWORK_CONFIG");
    if (root == nullptr)
        return 0;
    // Set only after the last required section was read; a break leaves it at 0 and still reaches
    // the free below. rec then holds the fields read so far.
    int ok = 0;
    // Read before the password, because an older version means it is stored as plain text.
    rec->version = static_cast<uint8_t>(CnfgXmlValue(root, "ConfigVersion"));
    CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: Network Config Version %d\n", rec->version);
    rec->nwConnectionType = ReadConnectionMode(root, NW_CONN_STATIC, NW_CONN_PPPOE, NW_CONN_DHCP);
    do {
        if (!ReadStaticSection(root, rec->ipAddr, rec->subnetMask, rec->gateway))
            break;
        ezxml_t pppoe = EzXml_GetNextChildHndlByTag(root, "PppoeConfig");
        if (pppoe == nullptr)
            break;
        ReadText(pppoe, "UserName", rec->pppoeUserId, sizeof rec->pppoeUserId);
        ReadPppoePassword(pppoe, rec->version < NW_CNFG_VERSION, rec->pppoePassword, sizeof rec->pppoePassword);
        ReadText(pppoe, "ServiceName", rec->pppoeServiceName, sizeof rec->pppoeServiceName);
        if (ReadDnsSection(root, &rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress) == nullptr)
            break;
        ezxml_t vlan = EzXml_GetNextChildHndlByTag(root, "VlanCosConfig");
        if (vlan == nullptr)
            break;
        rec->phoneVlanEnableFlag = static_cast<uint8_t>(CnfgXmlValue(vlan, "PhVlanEnableFlag"));
        rec->phoneVlanId = static_cast<uint32_t>(CnfgXmlValue(vlan, "PhVlanId"));
        rec->phoneVlanCos = static_cast<uint8_t>(CnfgXmlValue(vlan, "PhVlanCos"));
        rec->pcVlanEnableFlag = static_cast<uint8_t>(CnfgXmlValue(vlan, "PCVlanEnableFlag"));
        rec->pcVlanId = static_cast<uint32_t>(CnfgXmlValue(vlan, "PCVlanId"));
        rec->pcVlanCos = static_cast<uint8_t>(CnfgXmlValue(vlan, "PCVlanCos"));
        rec->lanSpeedAndDuplexOption = static_cast<uint8_t>(CnfgXmlValue(root, "LanDuplexType"));
        rec->pcSpeedAndDuplexOption = static_cast<uint8_t>(CnfgXmlValue(root, "PcDuplexType"));
        rec->isMACCloneEnable = static_cast<uint8_t>(CnfgXmlValue(root, "MacAddrType"));
        ReadText(root, "CloneMacAddr", rec->cloneMACAddr, sizeof rec->cloneMACAddr);
        ezxml_t http = EzXml_GetNextChildHndlByTag(root, "HttpConfig");
        if (http == nullptr)
            break;
        rec->httpServerPort = static_cast<uint32_t>(CnfgXmlValue(http, "Port"));
        ReadText(http, "Address", rec->httpServerAddr, sizeof rec->httpServerAddr);
        int secPort = CnfgXmlValue(http, "SecPort");
        // A secondary port of 0 is replaced by 80, the usual HTTP port; the Wi-Fi parser takes the
        // number as it is.
        rec->httpSecServerPort = secPort == 0 ? 80 : static_cast<uint32_t>(secPort);
        ReadText(http, "SecAddress", rec->httpSecServerAddr, sizeof rec->httpSecServerAddr);
        ok = 1;
    } while (0);
    EzXml_FreeXmlHndl(root);
    return ok;
}

static void SetNwCnfgDefaults(NwCnfg_t *rec)
{
    rec->version = NW_CNFG_VERSION;
    rec->nwConnectionType = NW_CONN_DHCP;
    // The mode is DHCP, yet the static address and mask get values as well, while the gateway
    // stays empty.
    CnfgCopyText(rec->ipAddr, sizeof rec->ipAddr, sizeof rec->ipAddr, "192.168.1.16");
    CnfgCopyText(rec->subnetMask, sizeof rec->subnetMask, sizeof rec->subnetMask, "255.255.255.0");
    rec->gateway[0] = '\0';
    rec->pppoeUserId[0] = '\0';
    memset(rec->pppoePassword, 0, sizeof rec->pppoePassword);
    rec->pppoeServiceName[0] = '\0';
    rec->dnsServerType = 0;
    rec->dnsPrimaryAddress[0] = '\0';
    rec->httpServerAddr[0] = '\0';
    rec->httpSecServerAddr[0] = '\0';
    rec->httpServerPort = 80;
    rec->httpSecServerPort = 80;
    rec->phoneVlanEnableFlag = 0;
    rec->phoneVlanId = 1;
    rec->phoneVlanCos = 6;
    rec->pcVlanEnableFlag = 0;
    rec->pcVlanId = 1;
    rec->pcVlanCos = 0;
    rec->isMACCloneEnable = 0;
    rec->cloneMACAddr[0] = '\0';
}

static void LogNwCnfg(const NwCnfg_t *rec)
{
    CnfgLog(CNFG_LOG_INFO, "nwConnectionType[%u]\n", rec->nwConnectionType);
    CnfgLog(CNFG_LOG_INFO, "system Ip[%s]\n", rec->ipAddr);
    CnfgLog(CNFG_LOG_INFO, "gateway[%s]\n", rec->gateway);
    CnfgLog(CNFG_LOG_INFO, "pppoeUserId[%s]\n", rec->pppoeUserId);
    // Logs the mask instead of the password; the field itself must not be printed here.
    CnfgLog(CNFG_LOG_INFO, "pppoeUserPwd[%s]\n", CNFG_SECRET_MASK);
    CnfgLog(CNFG_LOG_INFO, "pppoeServiceName[%s]\n", rec->pppoeServiceName);
    CnfgLog(CNFG_LOG_INFO, "dnsServerType[%u]\n", rec->dnsServerType);
    CnfgLog(CNFG_LOG_INFO, "dnsPrimaryAddress[%s]\n", rec->dnsPrimaryAddress);
    CnfgLog(CNFG_LOG_INFO, "Pri Server Domian Name[%s]\n", rec->httpServerAddr);
    CnfgLog(CNFG_LOG_INFO, "Pri Server Port[%u]\n", rec->httpServerPort);
    CnfgLog(CNFG_LOG_INFO, "Sec Server Domian Name[%s]\n", rec->httpSecServerAddr);
    CnfgLog(CNFG_LOG_INFO, "Sec Server Port[%u]\n", rec->httpSecServerPort);
    CnfgLog(CNFG_LOG_INFO, "phoneVlan enableFlag[%d]\n", rec->phoneVlanEnableFlag);
    CnfgLog(CNFG_LOG_INFO, "phoneVlan vlanId[%u]\n", rec->phoneVlanId);
    CnfgLog(CNFG_LOG_INFO, "phoneVlan Cos[%d]\n", rec->phoneVlanCos);
    CnfgLog(CNFG_LOG_INFO, "pcVlan enableFlag[%d]\n", rec->pcVlanEnableFlag);
    CnfgLog(CNFG_LOG_INFO, "pcVlan vlanId[%u]\n", rec->pcVlanId);
    CnfgLog(CNFG_LOG_INFO, "pcVlan Cos[%d]\n", rec->pcVlanCos);
    CnfgLog(CNFG_LOG_INFO, "cloneMAC enableFlag[%d]\n", rec->isMACCloneEnable);
    CnfgLog(CNFG_LOG_INFO, "cloneMAC addr[%s]\n", rec->cloneMACAddr);
}

void ReadNwCnfgFile(void)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, NW_CNFG_XML_FILE, 0);
    // Starts from zero, so no value from an earlier read is left over.
    memset(&nwCnfg, 0, sizeof nwCnfg);
    if (XmlParse_NwCnfg(path, &nwCnfg))
        return;
    SetNwCnfgDefaults(&nwCnfg);
    LogNwCnfg(&nwCnfg);
    // The defaults then stay in memory only; the file on disk is not overwritten.
    if (ExistsUnreadable(path))
        return;
    // WriteNwCnfgFile sets the version in the record it gets, so it works on a copy of the global.
    NwCnfg_t copy = nwCnfg;
    if (!WriteNwCnfgFile(&copy))
        CnfgLog(CNFG_LOG_ERR, "NwConfig parameter init failed");
}

int WriteWiFiPortCnfgFile(WiFiPortCnfg_t *rec)
{
    XmlLines x;
    x.Tag("<WIFI_NETWORK_CONFIG>");
    // A constant rather than a field of the record; it tells the parser that the key is encoded.
    x.Num("ConfigVersion", WIFI_PORT_XML_VERSION);
    x.Num("EnableFlag", rec->wifiEnableFlag);
    x.ConnectionMode(rec->nwConnectionType);
    StaticLines(x, rec->ipAddr, rec->subnetMask, rec->gateway);
    DnsLines(x, rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress);
    HttpLines(x, rec->httpServerPort, rec->httpServerAddr, &rec->httpSecServerPort, rec->httpSecServerAddr);
    x.Tag("<WifiConfig>");
    x.Text("ssId", rec->wifiNw.ssId, sizeof rec->wifiNw.ssId);
    x.Num("authMode", rec->wifiNw.authMode);
    WriteWiFiKey(x, rec->wifiNw.password, sizeof rec->wifiNw.password);
    x.Tag("</WifiConfig>");
    x.Tag("</WIFI_NETWORK_CONFIG>");
    // The file holds the key, so it goes through the owner-only write.
    if (x.WriteSecret(WIFI_PORT_XML_FILE))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Failed to open config file %s", CNFG_DIR WIFI_PORT_XML_FILE);
    return 0;
}

int XmlParse_WifiNwCnfg(const char *path, WiFiPortCnfg_t *rec)
{
    ezxml_t root = OpenNetworkFile(path, "WIFI_NETWORK_CONFIG");
    if (root == nullptr)
        return 0;
    int ok = 0;
    // An older file makes ReadWiFiKey take the key as it stands and changes the result to 2.
    const int plainKey = CnfgXmlValue(root, "ConfigVersion") < WIFI_PORT_XML_VERSION;
    rec->wifiEnableFlag = static_cast<uint8_t>(CnfgXmlValue(root, "EnableFlag"));
    CnfgLog(CNFG_LOG_INFO, "CnfgXml:Info: WiFi EnableFlag %d\n", rec->wifiEnableFlag);
    rec->nwConnectionType = ReadConnectionMode(root, NW_CONN_STATIC, NW_CONN_PPPOE, NW_CONN_DHCP);
    do {
        if (!ReadStaticSection(root, rec->ipAddr, rec->subnetMask, rec->gateway))
            break;
        if (ReadDnsSection(root, &rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress) == nullptr)
            break;
        ezxml_t http = EzXml_GetNextChildHndlByTag(root, "HttpConfig");
        if (http == nullptr)
            break;
        rec->httpServerPort = static_cast<uint32_t>(CnfgXmlValue(http, "Port"));
        ReadText(http, "Address", rec->httpServerAddr, sizeof rec->httpServerAddr);
        rec->httpSecServerPort = static_cast<uint32_t>(CnfgXmlValue(http, "SecPort"));
        ReadText(http, "SecAddress", rec->httpSecServerAddr, sizeof rec->httpSecServerAddr);
        ezxml_t wifi = EzXml_GetNextChildHndlByTag(root, "WifiConfig");
        if (wifi == nullptr)
            break;
        ReadText(wifi, "ssId", rec->wifiNw.ssId, sizeof rec->wifiNw.ssId);
        rec->wifiNw.authMode = static_cast<uint32_t>(CnfgXmlValue(wifi, "authMode"));
        // A key that cannot be read leaves the password empty but does not fail the parse.
        ReadWiFiKey(wifi, plainKey, rec->wifiNw.password, sizeof rec->wifiNw.password);
        // 2 asks ReadWiFiPortCnfg to store the file again; both results count as success.
        ok = plainKey ? 2 : 1;
    } while (0);
    EzXml_FreeXmlHndl(root);
    return ok;
}

// Old record image: version byte 2, then the Wi-Fi record up to the
// primary server, then the network without the secondary server.
#define WIFI_OLD_SIZE 248
// Bytes 1 to 139 are copied to the same offsets in WiFiPortCnfg_t, so one memcpy can move them.
// Inserting or resizing a field in that part of the record breaks the migration.
#define WIFI_OLD_HEAD_END 140
// The Wi-Fi network follows directly after the head, which leaves 248 - 140 = 108 bytes for it;
// rec.wifiNw must not be larger.
#define WIFI_OLD_NW 140

static void MigrateOldWiFiPortCnfg(void)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, WIFI_PORT_OLD_CNFG_FILE, 0);
    unsigned char old[WIFI_OLD_SIZE];  // old[0]: the version byte, checked by the reader
    if (!CnfgReadImage(path, WIFI_PORT_OLD_CNFG_VERSION, old + 1, sizeof old - 1, CNFG_VER_MSG_FILER))
        return;

    WiFiPortCnfg_t rec;
    memset(&rec, 0, sizeof rec);
    // Skips byte 0, which is the version in the old image, and copies 139 bytes.
    memcpy(reinterpret_cast<unsigned char *>(&rec) + 1, old + 1, WIFI_OLD_HEAD_END - 1);
    // The old image has no secondary server, so it gets port 80 and an empty address.
    rec.httpSecServerPort = 80;
    rec.httpSecServerAddr[0] = '\0';
    memcpy(&rec.wifiNw, old + WIFI_OLD_NW, sizeof rec.wifiNw);
    // The image is copied byte for byte, so a terminator is forced before the fields are used as
    // text.
    rec.wifiNw.ssId[WIFI_SSID_LEN - 1] = '\0';
    rec.wifiNw.password[WIFI_KEY_LEN - 1] = '\0';
    // The old file stays when the new one could not be written, and the next read tries again.
    if (!WriteWiFiPortCnfgFile(&rec))
        return;
    // Removing the image ends the migration; left in place, it would replace the newer XML on the
    // next read.
    if (unlink(SysPath(path).c_str()) != 0)
        CnfgLog(CNFG_LOG_ERR, "Failed to remove '%s', ErrNo = %s\n", path, strerror(errno));
}

int ReadWiFiPortCnfg(void)
{
    // Has to run before the XML file is read, as it may create or replace that file.
    MigrateOldWiFiPortCnfg();
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, WIFI_PORT_XML_FILE, 0);
    memset(&wifiPortCnfg, 0, sizeof wifiPortCnfg);
    const int read = XmlParse_WifiNwCnfg(path, &wifiPortCnfg);
    if (read == 2) {
        // An older file with the key in the clear: stored again, encoded.
        WiFiPortCnfg_t copy = wifiPortCnfg;
        WriteWiFiPortCnfgFile(&copy);
        memset(&copy, 0, sizeof copy);
    }
    if (read)
        return 1;
    CnfgLog(CNFG_LOG_ERR, "WIFI Port Parameter Cnfg File Read Failed!\n");
    // The parser may have filled some fields before it failed, so they are cleared before the
    // defaults.
    memset(&wifiPortCnfg, 0, sizeof wifiPortCnfg);
    CnfgCopyText(wifiPortCnfg.ipAddr, NW_IP_LEN, NW_IP_LEN, "192.168.1.16");
    CnfgCopyText(wifiPortCnfg.subnetMask, NW_IP_LEN, NW_IP_LEN, "255.255.255.0");
    wifiPortCnfg.httpServerPort = 80;
    wifiPortCnfg.httpSecServerPort = 80;
    if (ExistsUnreadable(path))
        return 0;
    WriteWiFiPortCnfgFile(&wifiPortCnfg);
    // 0 means that defaults are in use, even when they were written successfully.
    return 0;
}

// NwLibCnfg.xml lines shared by both writers up to the DNS section.
static void NwLibHead(XmlLines &x, int version, uint32_t connType, const char *ip, const char *mask, const char *gw)
{
    // This element is left open; the two Update calls close it after their last section.
    x.Tag("<NETWORK_CONFIG>");
    x.Num("ConfigVersion", version);
    x.ConnectionMode(connType);
    StaticLines(x, ip, mask, gw);
}

static int WriteNwLib(const XmlLines &x)
{
    // Both Update calls write this one file, so the later call replaces the settings of the
    // earlier.
    if (x.Write(NW_LIB_CNFG_XML_FILE))
        return 1;
    CnfgLog(CNFG_LOG_ERR, "Failed to open config file %s", CNFG_DIR NW_LIB_CNFG_XML_FILE);
    return 0;
}

int UpdateLanCnfgToNwLibCnfg(NwCnfg_t *rec)
{
    rec->version = NW_CNFG_VERSION;
    XmlLines x;
    NwLibHead(x, NW_CNFG_VERSION, rec->nwConnectionType, rec->ipAddr, rec->subnetMask, rec->gateway);
    PppoeLines(x, rec);
    DnsLines(x, rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress);
    VlanLines(x, rec, "PhVlanRtpCos");
    x.Num("MacAddrType", rec->isMACCloneEnable);
    x.Text("CloneMacAddr", rec->cloneMACAddr, sizeof rec->cloneMACAddr);
    // No secondary server: XmlParse_NwLibCnfg reads only Port and Address.
    HttpLines(x, rec->httpServerPort, rec->httpServerAddr, nullptr, nullptr);
    x.Tag("</NETWORK_CONFIG>");
    return WriteNwLib(x);
}

int UpdateWiFiCnfgToNwLibCnfg(WiFiPortCnfg_t *rec)
{
    XmlLines x;
    // XmlParse_NwLibCnfg does not look at ConfigVersion, so the 1 here and NW_CNFG_VERSION in the
    // other writer are read alike.
    NwLibHead(x, 1, rec->nwConnectionType, rec->ipAddr, rec->subnetMask, rec->gateway);
    // No PPPoE values are taken from rec, but XmlParse_NwLibCnfg fails without this section, so it
    // is written with empty markers.
    x.Tag("<PppoeConfig>");
    x.Text("UserName", "", 1);
    x.Text("UserPswd", "", 1);
    x.Text("ServiceName", "", 1);
    x.Tag("</PppoeConfig>");
    DnsLines(x, rec->dnsServerType, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress);
    // Fixed VLAN values, not taken from rec; the parser requires this section too.
    x.Tag("<VlanCosConfig>");
    x.Tag("<PhVlanEnableFlag>0</PhVlanEnableFlag>");
    x.Tag("<PhVlanId>0</PhVlanId>");
    x.Tag("<PhVlanRtpCos>2</PhVlanRtpCos>");
    x.Tag("<PCVlanEnableFlag>0</PCVlanEnableFlag>");
    x.Tag("<PCVlanId>5</PCVlanId>");
    x.Tag("<PCVlanCos>1</PCVlanCos>");
    x.Tag("</VlanCosConfig>");
    x.Tag("<MacAddrType>0</MacAddrType>");
    x.Text("CloneMacAddr", "", 1);
    HttpLines(x, rec->httpServerPort, rec->httpServerAddr, nullptr, nullptr);
    x.Tag("</NETWORK_CONFIG>");
    return WriteNwLib(x);
}

int XmlParse_NwLibCnfg(const char *path, NwLibCnfg_t *rec)
{
    ezxml_t root = OpenNetworkFile(path, "NETWORK_CONFIG");
    if (root == nullptr)
        return 0;
    int ok = 0;
    // Uses the NW_LIB_CONN numbers, so this value must not be compared with the NW_CONN ones.
    rec->connectionType = ReadConnectionMode(root, NW_LIB_CONN_STATIC, NW_LIB_CONN_PPPOE, NW_LIB_CONN_DHCP);
    do {
        if (!ReadStaticSection(root, rec->ipAddr, rec->subnetMask, rec->gateway))
            break;
        ezxml_t pppoe = EzXml_GetNextChildHndlByTag(root, "PppoeConfig");
        if (pppoe == nullptr)
            break;
        ReadText(pppoe, "UserName", rec->pppoeUserId, sizeof rec->pppoeUserId);
        // The 0 means encoded: the password is decoded whatever ConfigVersion says.
        ReadPppoePassword(pppoe, 0, rec->pppoePassword, sizeof rec->pppoePassword);
        ReadText(pppoe, "ServiceName", rec->pppoeServiceName, sizeof rec->pppoeServiceName);
        ezxml_t dns = ReadDnsSection(root, &rec->dnsMode, rec->dnsPrimaryAddress, rec->dnsSecondaryAddress);
        if (dns == nullptr)
            break;
        // Optional, since neither Update call writes a DomainName; without it the field keeps its
        // value.
        if (CnfgXmlHas(dns, "DomainName"))
            ReadText(dns, "DomainName", rec->domainName, sizeof rec->domainName);
        ezxml_t vlan = EzXml_GetNextChildHndlByTag(root, "VlanCosConfig");
        if (vlan == nullptr)
            break;
        rec->phoneVlanEnable = static_cast<uint8_t>(CnfgXmlValue(vlan, "PhVlanEnableFlag"));
        rec->phoneVlanId = static_cast<uint32_t>(CnfgXmlValue(vlan, "PhVlanId"));
        rec->phoneVlanPriority = static_cast<uint8_t>(CnfgXmlValue(vlan, "PhVlanRtpCos"));
        rec->pcVlanEnable = static_cast<uint8_t>(CnfgXmlValue(vlan, "PCVlanEnableFlag"));
        rec->pcVlanId = static_cast<uint32_t>(CnfgXmlValue(vlan, "PCVlanId"));
        rec->pcVlanPriority = static_cast<uint8_t>(CnfgXmlValue(vlan, "PCVlanCos"));
        rec->macAddrType = static_cast<uint8_t>(CnfgXmlValue(root, "MacAddrType"));
        ReadText(root, "CloneMacAddr", rec->cloneMacAddr, sizeof rec->cloneMacAddr);
        // This section may be missing; port and address then stay unchanged and the parse still
        // succeeds, unlike in the other two network parsers.
        ezxml_t http = ezxml_child(root, "HttpConfig");
        if (http != nullptr) {
            rec->httpServerPort = static_cast<uint32_t>(CnfgXmlValue(http, "Port"));
            ReadText(http, "Address", rec->httpServerAddr, sizeof rec->httpServerAddr);
        }
        ok = 1;
    } while (0);
    EzXml_FreeXmlHndl(root);
    return ok;
}
