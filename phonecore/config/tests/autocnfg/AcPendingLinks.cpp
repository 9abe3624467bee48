// Weak stand-ins of the provisioning modules still being built, so the
// state machine's tests link before those modules exist. Test-only.
#include <cstdio>
#include <cstring>

#include "config/AutoCnfg.h"

#define PENDING extern "C" __attribute__((weak))

PENDING unsigned long CreateAutoCnfgThrd(void) { return 1; }
PENDING uint8_t InitAutoCnfgThrdPara(void) { return AUTO_CNFG_RESULT_RESET; }
// Sets the length as well as returning 0, so the caller's variable is not left unset.
PENDING int ReadPostFileData(char *, unsigned short *length, unsigned char) { *length = 0; return 0; }
// The buffer must hold AUTO_CNFG_URL_LEN bytes; a longer URL is cut and 1 is still returned.
PENDING int BuildAutoCnfgUrl(char *url, const char *page, const char *fileName)
{
    snprintf(url, AUTO_CNFG_URL_LEN, "http://%s/%s?fileName=%s", autoCnfg.server, page, fileName);
    return 1;
}
// Sends nothing: the request is only recorded, and the raised reqSeq lets a test tell whether one
// was made.
PENDING void RaiseAutoCnfgRequest(const char *url, uint32_t method, const char *, uint16_t)
{
    snprintf(autoCnfgDaemonPara.url, sizeof autoCnfgDaemonPara.url, "%s", url);
    autoCnfgDaemonPara.method = method;
    autoCnfgDaemonPara.reqSeq++;
}
PENDING int PollAutoCnfgResult(uint8_t *) { return 0; }
PENDING int XmlParse_AutoCnfgMstrResp(const char *, AutoCnfgUpdateInfo_t *, AutoCnfgServerList_t *) { return 0; }
PENDING int XmlParse_ServerListCnfg(const char *, AutoCnfgServerList_t *) { return 0; }
PENDING int WriteServerListCnfg(AutoCnfgServerList_t *, unsigned char) { return 0; }
PENDING int UpdateServerListCnfg(char *, unsigned long *) { return 0; }
PENDING void PreparePreferedAutoCnfgServerList(void) {}
PENDING int SelectNextAutoCnfgServer(int) { return 0; }
PENDING int IsAutoCnfgKnownServer(const char *, uint32_t) { return 0; }
PENDING int PrepareXmlFile(const uint8_t *) { return 0; }
PENDING int XmlParse_PostResp(const char *, uint32_t, uint32_t, uint32_t) { return 0; }
PENDING int XmlParse_SaModePostResp(const char *, uint32_t, uint32_t) { return 0; }
PENDING int InstallAutoCnfgFirmware(void) { return 0; }
