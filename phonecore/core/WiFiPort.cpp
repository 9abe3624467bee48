// Wi-Fi port: supplicant configuration and control, the scan worker, the
// one-second and status timers, and the GUI's Wi-Fi requests.
#include "core/WiFiPort.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <string>

#include "config/NwCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "core/WorkerWake.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

// The scan worker reads connected, so that member goes through Load and Store; the code here
// accesses the others plainly.
WiFiPortInfo_t wifiPortInfo;
uint8_t wiFiSipDistructRequiredFlag = 1;

namespace {

const char kScriptDir[] = "/kolven/appl/script/";
const char kSurveyScript[] = "iwpriv_survey.sh";
const char kSurveyKillScript[] = "iwpriv_survey_kill.sh";
const char kSsidScript[] = "read_ssid.sh";
const char kSignalScript[] = "signalstrength.sh";
const char kScanResultFile[] = "/kolven/ramdisk/scanResult";
const char kSsidFile[] = "/kolven/ramdisk/ssidName";
const char kSignalFile[] = "/kolven/ramdisk/signalstrengthResult";
const char kDefaultSsid[] = "DummySsid";
// Counted in calls of OneSecondTick, like the signal period below.
const uint32_t kScanTimeoutTicks = 60;
const uint32_t kSignalPeriodTicks = 30;
// Includes the two leading lines that WiFiParseSurvey skips, which leaves at most 20 networks.
const int kSurveyMaxLines = 22;
const size_t kLineMax = 254;

// The scan exchange: each flag written by one side, read with acquire.
uint8_t scanRequest;
// Set by the worker when count and table are complete, cleared when the results have been sent or
// a new scan is requested. The worker leaves the table alone while it is 1.
uint8_t resultsReady;
uint8_t resultCount;
WiFiScanResultInfo_t resultTable[WIFI_MAX_SCAN_RESULTS];
// Serves two purposes: the age of a running scan, and otherwise the time since the last signal
// report. Each change of use resets it.
uint32_t tickCounter;

// TIMER_INDEX_NONE means the timer is not running.
uint32_t oneSecondTimer = TIMER_INDEX_NONE;
uint32_t statusTimer = TIMER_INDEX_NONE;

// The worker sleeps until the main loop requests a scan or takes its results.
WorkerWake wake;
// The worker has no way out of its loop, so one thread serves repeated calls of InitWiFiPort.
bool workerStarted;

// Acquire here pairs with release in Store: whoever sees resultsReady as 1 also sees the count and
// table written before it.
uint8_t Load(const uint8_t *flag) { return __atomic_load_n(flag, __ATOMIC_ACQUIRE); }
void Store(uint8_t *flag, uint8_t v) { __atomic_store_n(flag, v, __ATOMIC_RELEASE); }

// Runs a script without arguments and ignores how it ended. Callers get its output from a file
// afterwards.
void RunScript(const char *name)
{
    std::string path = std::string(kScriptDir) + name;
    const char *argv[] = { path.c_str(), nullptr };
    SysRunTool(argv, nullptr);
}

// A wpa_cli command; its answer ("OK") is not looked at.
void WpaCli(const char *cmd, const char *arg1 = nullptr, const char *arg2 = nullptr)
{
    // An argument left out is null and ends the list early: "reconfigure" alone gives four
    // entries.
    const char *argv[] = { "wpa_cli", "-i", WIFI_INTERFACE, cmd, arg1, arg2, nullptr };
    char answer[64];
    SysToolIo_t io = {};
    io.outBuf = answer;
    io.outSize = sizeof answer;
    SysRunTool(argv, &io);
}

// First line of a system file without its line end (at most kLineMax
// characters); false when it cannot be opened.
bool ReadFirstLine(const char *sysPath, std::string &line)
{
    FILE *f = fopen(SysPath(sysPath).c_str(), "r");
    if (!f)
        return false;
    char buf[kLineMax + 2] = "";
    // A file that opens but holds nothing gives an empty line and still true.
    if (!fgets(buf, sizeof buf, f))
        buf[0] = 0;
    fclose(f);
    buf[strcspn(buf, "\r\n")] = 0;
    line = buf;
    return true;
}

// Characters from..to of a line (fewer where it is shorter), trailing
// blanks removed.
std::string Cut(const std::string &line, size_t from, size_t to)
{
    // substr would throw for a start beyond the end, so short lines are caught here.
    if (from >= line.size())
        return "";
    // Both ends are included: 103 to 105 is three characters.
    std::string s = line.substr(from, to - from + 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// Tests whether s is the start of word, not the reverse: "WE" matches "WEP", "WEPX" does not, and
// an empty s matches any word.
bool IsPrefixOf(const std::string &s, const char *word)
{
    return strncmp(word, s.c_str(), s.size()) == 0 && s.size() <= strlen(word);
}

// The opposite direction to IsPrefixOf: "WPAPSK/AES" begins with "WPAPSK".
bool Begins(const std::string &s, const char *word)
{
    return s.compare(0, strlen(word), word) == 0;
}

// Sends one signal item to the GUI. The item is static and rebuilt on each call, so calls must not
// overlap; the timer functions are its only users. The caller keeps len within the data field.
void SendSignalItem(uint8_t subIe, const void *data, uint16_t len)
{
    static LocalMsg_t item;
    memset(&item, 0, sizeof item);
    item.msgType = MSG_TYPE_SIGNAL;
    item.ie = IE_SIGNAL_WIFI;
    item.subIe = subIe;
    item.length = len;
    if (len)
        memcpy(item.data, data, len);
    PrepareAndSendLocalMsgToUI(&item, 1);
}

// Sends the table whole if it stays below the message limit, otherwise in two items. No networks
// still gives one item, of length 0. Call it while resultsReady is 1, so the worker cannot change
// the table meanwhile.
void SendResults()
{
    uint8_t count = resultCount;
    if (count * sizeof(WiFiScanResultInfo_t) < LOCAL_MSG_MAX_DATA) {
        SendSignalItem(SUB_IE_SIGNAL_TYPE_WIFI_SCAN_RESULT, resultTable,
                       (uint16_t)(count * sizeof(WiFiScanResultInfo_t)));
        return;
    }
    // With an odd count the second item is the longer one: 15 entries go as 7 and 8.
    uint8_t first = count / 2;
    SendSignalItem(SUB_IE_SIGNAL_TYPE_WIFI_SCAN_RESULT, resultTable, (uint16_t)(first * sizeof(WiFiScanResultInfo_t)));
    SendSignalItem(SUB_IE_SIGNAL_TYPE_WIFI_SCAN_RESULT, resultTable + first,
                   (uint16_t)((count - first) * sizeof(WiFiScanResultInfo_t)));
}

// Reads the adapter's signal strength; false when it cannot be read.
bool ReadSignalStrength(uint8_t *strength)
{
    // The script has to run first, as the file is read for its result. A line that does not start
    // with a number counts as strength 0.
    RunScript(kSignalScript);
    std::string line;
    if (!ReadFirstLine(kSignalFile, line)) {
        DebugPrint(DBG_SYS_ERR, "Failed to Read signalStrength of %s, ErrNo = %s\n", kSignalFile, strerror(errno));
        return false;
    }
    *strength = (uint8_t)strtoul(line.c_str(), nullptr, 10);
    return true;
}

void ReportSignalStrength()
{
    uint8_t strength;
    if (ReadSignalStrength(&strength))
        SendSignalItem(SUB_IE_SIGNAL_TYPE_WIFI_SIGNAL_STRENGTH, &strength, 1);
}

// Flags the table entry whose name equals the one the script reported. Only the first match is
// marked, even if several entries share the name. Runs on the worker thread.
void MarkCurrentNetwork(WiFiScanResultInfo_t *table, int count)
{
    RunScript(kSsidScript);
    std::string line;
    if (!ReadFirstLine(kSsidFile, line)) {
        DebugPrint(DBG_SYS_ERR, "Failed to Read ssid Name of %s, ErrNo = %s\n", kSsidFile, strerror(errno));
        return;
    }
    if (Load(&wifiPortInfo.connected) == 1 && !line.empty()) {
        for (int i = 0; i < count; i++) {
            // Whole names: joined to "Office", "Office-Guest" is not current.
            if (line == std::string(table[i].ssId, strnlen(table[i].ssId, sizeof table[i].ssId))) {
                table[i].isCurrentSSID = 1;
                break;
            }
        }
    }
    // Removed after use, so a later scan cannot pick up this name if the script writes none.
    unlink(SysPath(kSsidFile).c_str());
}

// Runs the survey script and fills the result table. If the file cannot be opened the count stays
// at the 0 set by ScanWorker, and the GUI gets an empty result.
void Survey()
{
    RunScript(kSurveyScript);
    FILE *f = fopen(SysPath(kScanResultFile).c_str(), "r");
    if (!f)
        return;
    // 22 * 256 * 2 = 11264 bytes, twice the nominal line size, so some overlong lines still fit;
    // text beyond that is not read. Static storage suffices because only the one worker comes
    // here.
    static char text[kSurveyMaxLines * (kLineMax + 2) * 2];
    size_t n = fread(text, 1, sizeof text, f);
    fclose(f);
    resultCount = (uint8_t)WiFiParseSurvey(text, n, resultTable);
    MarkCurrentNetwork(resultTable, resultCount);
}

// Runs one survey per request, then holds the table until the main loop has taken it. Both waits
// sit in loops that test the flags again, so waking without cause does no harm.
void *ScanWorker(void *)
{
    pthread_setname_np(pthread_self(), "wifiscan");
    for (;;) {
        while (Load(&scanRequest)) {
            // Withdrawn before the table is cleared, so that no reader takes it for a finished
            // result.
            Store(&resultsReady, 0);
            resultCount = 0;
            memset(resultTable, 0, sizeof resultTable);
            Survey();
            Store(&resultsReady, 1);
            // A survey that ends after its timeout or cancellation also stops here. The next
            // request clears the flag, and the loop above then starts a fresh survey.
            while (Load(&resultsReady))
                wake.Wait();
        }
        wake.Wait();
    }
    return nullptr;
}

// Drives the scan exchange from the main loop's side: drops a request when the adapter is missing
// or Wi-Fi is off, delivers or times out a running scan, and otherwise reports the signal while
// connected.
int OneSecondTick(uint32_t)
{
    if (!wifiPortInfo.adapterPresent || wifiPortCnfg.wifiEnableFlag != 1) {
        Store(&scanRequest, 0);
        return 1;
    }
    tickCounter++;
    if (Load(&scanRequest)) {
        // The request set the counter to 0 and it is raised before this test, so results are taken
        // up to tick 59; tick 60 reports a timeout even if they have just arrived.
        if (tickCounter < kScanTimeoutTicks) {
            if (!Load(&resultsReady))
                return 1;
            // Must be cleared before resultsReady: the worker, released by that flag, would
            // otherwise find the request still set and scan again.
            Store(&scanRequest, 0);
            tickCounter = 0;
            SendResults();
            Store(&resultsReady, 0);
            wake.Raise();
        } else {
            tickCounter = 0;
            Store(&scanRequest, 0);
            SendSignalItem(SUB_IE_SIGNAL_TYPE_WIFI_TIMEOUT, nullptr, 0);
        }
        return 1;
    }
    // Holding the counter at 0 puts the first periodic report 30 ticks after the connection;
    // StatusPoll sends one at the moment of connecting.
    if (!Load(&wifiPortInfo.connected)) {
        tickCounter = 0;
        return 1;
    }
    if (tickCounter >= kSignalPeriodTicks) {
        tickCounter = 0;
        ReportSignalStrength();
    }
    return 1;
}

// Asks the supplicant for its state and keeps connected in step with it. Only a change has an
// effect, so the signal is reported once per new connection.
int StatusPoll(uint32_t)
{
    if (!wifiPortInfo.adapterPresent || wifiPortCnfg.wifiEnableFlag != 1)
        return 1;
    char out[2048];
    SysToolIo_t io = {};
    io.outBuf = out;
    io.outSize = sizeof out;
    io.timeoutMs = 5000;
    const char *argv[] = { "wpa_cli", "-i", WIFI_INTERFACE, "status", nullptr };
    // A failed command says nothing about the link, so the flag keeps its value. The same holds
    // when WiFiParseStatus finds no state line and returns -1.
    if (SysRunTool(argv, &io) < 0)
        return 1;
    int completed = WiFiParseStatus(out, io.outLen);
    if (completed == 1 && !Load(&wifiPortInfo.connected)) {
        Store(&wifiPortInfo.connected, 1);
        ReportSignalStrength();
    } else if (completed == 0 && Load(&wifiPortInfo.connected)) {
        Store(&wifiPortInfo.connected, 0);
    }
    return 1;
}

// Two lower-case digits per byte: "Office" becomes 4f6666696365.
std::string Hex(const char *text, size_t len)
{
    static const char digits[] = "0123456789abcdef";
    std::string h;
    for (size_t i = 0; i < len; i++) {
        // Unsigned, since a negative char would give an index outside the digit table.
        unsigned char c = (unsigned char)text[i];
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// An even number of digits is required, as two make one byte; an empty text does not count as hex.
bool AllHex(const char *text)
{
    size_t n = strlen(text);
    return n > 0 && n % 2 == 0 && strspn(text, "0123456789abcdefABCDEF") == n;
}

// The network block's lines: SSID as hex, the PSK as 64 hex digits, a WEP
// text key as hex, so no value can add a line.
std::string NetworkLines(const char *ssid, const WifiNwCnfg_t &nw)
{
    // The GUI's texts may fill their fields without a terminating zero.
    char key[WIFI_KEY_LEN];
    // The precision keeps the read inside the password field, and snprintf adds the zero that
    // strlen needs later.
    snprintf(key, sizeof key, "%.*s", (int)sizeof nw.password, nw.password);
    // Without quotes the supplicant reads the value as hex, so quotes or line ends in a name have
    // no meaning there.
    std::string ssidLine = "\tssid=" + Hex(ssid, strlen(ssid)) + "\n";
    std::string t;
    // Appends to t, so it must be called after the case has assigned the start of the block.
    auto pskLine = [&]() {
        char psk[65];
        if (WiFiComputePsk(key, ssid, psk))
            t += "\tpsk=" + std::string(psk) + "\n";
        else
            DebugPrint(DBG_SYS_ERR, "Failed to read psk Name File\n");
    };
    switch (nw.authMode) {
    case WIFI_AUTH_WPA_PSK:
        t = "#WPA:\nnetwork={\n" + ssidLine +
            "\tkey_mgmt=WPA-PSK\n\tproto=WPA\n\tpairwise=TKIP CCMP\n\tgroup=TKIP CCMP\n";
        pskLine();
        break;
    case WIFI_AUTH_WPA2_PSK:
        t = "#WPA 2:\nnetwork={\n" + ssidLine +
            "\tproto=WPA2\n\tkey_mgmt=WPA-PSK\n\tpairwise=CCMP TKIP\n\tgroup=CCMP TKIP\n";
        pskLine();
        break;
    case WIFI_AUTH_WEP: {
        size_t n = strlen(key);
        // Keys of 5 or 13 characters are text even if they look like hex: "12345" is written as
        // 3132333435. Ten hex digits go out as typed, while other keys that are not pure hex are
        // converted.
        bool text = n == 5 || n == 13 || !AllHex(key);
        t = "#WEP:\nnetwork={\n" + ssidLine + "\tkey_mgmt=NONE\n\twep_key0=" + (text ? Hex(key, n) : std::string(key)) +
            "\n\twep_tx_keyidx=0\n";
        break;
    }
    // Takes the open mode and any value not listed above.
    default:
        t = "#open:\nnetwork={\n" + ssidLine + "\tkey_mgmt=NONE\n";
        break;
    }
    return t + "\tpriority=5\n}\n";
}

// Writes the supplicant file through a temporary file (mode 0600).
bool WriteSupplicantConf(const std::string &text)
{
    std::string path = SysPath(WIFI_SUPPLICANT_CONF);
    std::string dir = path.substr(0, path.rfind('/'));
    // Cuts the file name off the constant by its length, so WIFI_SUPPLICANT_CONF must end in
    // exactly this name.
    SysMakeDirs(std::string(WIFI_SUPPLICANT_CONF).substr(0, strlen(WIFI_SUPPLICANT_CONF) -
                                                            strlen("/wpa_supplicant.conf")).c_str());
    // Placed in the target's own directory because rename works only within one file system.
    std::string tmp = dir + "/.wpa_supplicant.conf.XXXXXX";
    // mkstemp replaces the X characters in tmp itself, so the later rename and unlink use the real
    // name.
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        DebugPrint(DBG_SYS_ERR, "Failed to open %s, ErrNo = %s\n", WIFI_SUPPLICANT_CONF, strerror(errno));
        return false;
    }
    fchmod(fd, 0600);
    size_t done = 0;
    // write may take only part of the text or be interrupted by a signal; the loop carries on from
    // what is done.
    while (done < text.size()) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += (size_t)w;
    }
    // Forces the data to disk before the rename, so that a power cut does not leave the new name
    // on an incomplete file.
    bool ok = done == text.size() && fsync(fd) == 0;
    close(fd);
    // On failure the temporary file goes and the previous configuration remains in force.
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        DebugPrint(DBG_SYS_ERR, "Failed to open %s, ErrNo = %s\n", WIFI_SUPPLICANT_CONF, strerror(errno));
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Reads the survey's fixed-column text into table, which must have room for WIFI_MAX_SCAN_RESULTS
// entries, and returns how many were filled. The text needs no closing zero, as len bounds each
// search.
extern "C" int WiFiParseSurvey(const char *text, size_t len, WiFiScanResultInfo_t *table)
{
    int count = 0;
    size_t at = 0;
    for (int lineNo = 0; lineNo < kSurveyMaxLines && at < len; lineNo++) {
        const char *nl = (const char *)memchr(text + at, '\n', len - at);
        size_t full = nl ? (size_t)(nl - (text + at)) : len - at;
        std::string line(text + at, full < kLineMax ? full : kLineMax);
        // Steps by the full length, not the shortened one, so the rest of an overlong line is not
        // taken for a new line.
        at += full + 1;
        if (lineNo < 2 || count >= WIFI_MAX_SCAN_RESULTS)
            continue;
        // Lines too short to reach this column, or blank in it, are dropped together with the ad
        // hoc networks.
        std::string type = Cut(line, 103, 105);
        if (type.empty() || IsPrefixOf(type, " Ad"))
            continue;
        // The order of the tests matters. "WPA2PSK/AES" and "WPA1PSKWPA2PSK/AES" count as WPA2
        // PSK, while "WPA2/AES" reaches the last test and is skipped. An empty column matches
        // "NONE" and means open.
        std::string security = Cut(line, 57, 79);
        uint32_t mode = WIFI_AUTH_OPEN;
        if (IsPrefixOf(security, "NONE"))
            mode = WIFI_AUTH_OPEN;
        else if (IsPrefixOf(security, "WEP"))
            mode = WIFI_AUTH_WEP;
        else if (Begins(security, "WPAPSK"))
            mode = WIFI_AUTH_WPA_PSK;
        else if (Begins(security, "WPA2PSK") || Begins(security, "WPA1PSKWPA2PSK"))
            mode = WIFI_AUTH_WPA2_PSK;
        else if (Begins(security, "WPA"))
            continue;
        WiFiScanResultInfo_t &e = table[count];
        memset(&e, 0, sizeof e);
        // 33 columns; padding is trimmed, and with it any blanks that end the name itself.
        std::string ssid = Cut(line, 4, 36);
        snprintf(e.ssId, sizeof e.ssId, "%s", ssid.c_str());
        e.authMode = mode;
        // strtoul passes over leading blanks and stops at the first character that is no digit.
        e.signalStrength = (uint8_t)strtoul(Cut(line, 80, 88).c_str(), nullptr, 10);
        count++;
    }
    return count;
}

// Returns 1 if the supplicant's state is COMPLETED, 0 for another state and -1 if the first 11
// lines hold no state.
extern "C" int WiFiParseStatus(const char *text, size_t len)
{
    size_t at = 0;
    for (int lineNo = 0; lineNo < 11 && at < len; lineNo++) {
        const char *nl = (const char *)memchr(text + at, '\n', len - at);
        size_t full = nl ? (size_t)(nl - (text + at)) : len - at;
        std::string line(text + at, full < kLineMax ? full : kLineMax);
        at += full + 1;
        size_t eq = line.find('=');
        // Compares the whole name before the equals sign, so a longer name that merely starts with
        // wpa_state does not match.
        if (eq == std::string::npos || line.compare(0, eq, "wpa_state") != 0)
            continue;
        std::string value = line.substr(eq + 1);
        value = value.substr(0, value.find_first_of(" \t\r"));
        return value == "COMPLETED" ? 1 : 0;
    }
    return -1;
}

// Derives the WPA key as the standard defines it, with the SSID as salt and 4096 rounds. The
// result fits only this SSID, so pass the same name that goes into the network block. On failure
// hex65 is left untouched.
extern "C" int WiFiComputePsk(const char *passphrase, const char *ssid, char *hex65)
{
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase, (int)strlen(passphrase), (const unsigned char *)ssid, (int)strlen(ssid),
                               4096, (int)sizeof key, key) != 1)
        return 0;
    std::string h = Hex((const char *)key, sizeof key);
    // 32 key bytes make 64 digits; the 65th byte is the closing zero.
    memcpy(hex65, h.c_str(), 65);
    return 1;
}

// Loads the stored configuration and resets the scan exchange and connection state. It can be
// called again: a worker or one-second timer that is already running is kept.
extern "C" void InitWiFiPort(void)
{
    ReadWiFiPortCnfg();
    Store(&scanRequest, 0);
    Store(&resultsReady, 0);
    resultCount = 0;
    memset(resultTable, 0, sizeof resultTable);
    tickCounter = 0;
    wake.Raise(); /* a worker waiting for its results to be taken goes back to waiting */
    if (!workerStarted) {
        pthread_t id;
        int rc = pthread_create(&id, nullptr, ScanWorker, nullptr);
        if (rc != 0) {
            // pthread_create returns its error instead of setting errno, which perror reads.
            errno = rc;
            perror("Thread");
            DebugPrint(DBG_SYS_ERR, "WiFiPortCnfg pthread_create() Failed\n");
        } else {
            pthread_detach(id);
            workerStarted = true;
            DebugPrint(DBG_SYS_INFO, "WiFiPortCnfg Thread[%u] Created\n", (unsigned)id);
        }
    }
    wifiPortInfo.adapterPresent = 0;
    Store(&wifiPortInfo.connected, 0);
    wifiPortInfo.joinPending = 0;
    memset(&wifiPortInfo.pendingNw, 0, sizeof wifiPortInfo.pendingNw);
    if (oneSecondTimer != TIMER_INDEX_NONE)
        return;
    TimerConf_t conf = { 10, 0, TIMER_PERIODIC, OneSecondTick };
    if (!StartTimer(conf, &oneSecondTimer))
        DebugPrint(DBG_SYS_ERR, "Failed to start hWiFiOneSecondTimer for WIFI\n");
}

// Writes the supplicant file for pendingNw and has the supplicant load it. The network must have
// been put into pendingNw beforehand.
extern "C" void StartWiFiNw(void)
{
    const WifiNwCnfg_t &nw = wifiPortInfo.pendingNw;
    char ssidBuf[WIFI_SSID_LEN];
    snprintf(ssidBuf, sizeof ssidBuf, "%.*s", (int)sizeof nw.ssId, nw.ssId);
    if (ssidBuf[0] == 0) {
        DebugPrint(DBG_SYS_ERR, "using the default ssid [%s]\n", kDefaultSsid);
        snprintf(ssidBuf, sizeof ssidBuf, "%s", kDefaultSsid);
    }
    std::string text = "ctrl_interface=/var/run/wpa_supplicant\nctrl_interface_group=0\neapol_version=1\nap_scan=1\n"
                       "fast_reauth=1\n" +
                       NetworkLines(ssidBuf, wifiPortInfo.pendingNw);
    // Without a new file there is nothing to load, so the supplicant is left as it is.
    if (!WriteSupplicantConf(text))
        return;
    // The file must be read again before reconnecting, or the old network would be used.
    WpaCli("reconfigure");
    WpaCli("reconnect");
}

extern "C" void StopWiFiNw(void)
{
    WpaCli("disconnect");
}

// A nonzero method means push button, otherwise the PIN is used with any access point.
extern "C" void StartWiFiWps(void)
{
    if (wifiPortInfo.wps.wpsMethod) {
        WpaCli("wps_pbc");
        return;
    }
    // One byte more than the field, so a PIN that fills it still gets its closing zero.
    char pin[sizeof wifiPortInfo.wps.pinCode + 1];
    snprintf(pin, sizeof pin, "%.*s", (int)sizeof wifiPortInfo.wps.pinCode, wifiPortInfo.wps.pinCode);
    WpaCli("wps_pin", "any", pin);
}

extern "C" void StartWiFiStatusTimer(void)
{
    // A running timer is stopped first; overwriting its index would leave it polling with no way
    // to stop it.
    if (statusTimer != TIMER_INDEX_NONE) {
        StopTimer(statusTimer);
        statusTimer = TIMER_INDEX_NONE;
    }
    // Five times the period of the one-second timer.
    TimerConf_t conf = { 50, 0, TIMER_PERIODIC, StatusPoll };
    if (!StartTimer(conf, &statusTimer))
        DebugPrint(DBG_SYS_ERR, "Failed to start StartWiFiStatusTimer\n");
}

extern "C" void StopWiFiStatusTimer(void)
{
    if (statusTimer != TIMER_INDEX_NONE)
        StopTimer(statusTimer);
    statusTimer = TIMER_INDEX_NONE;
    // No poll is left to notice a lost link, so the flag is cleared here, which also ends the
    // periodic signal reports.
    Store(&wifiPortInfo.connected, 0);
}

// Nonzero from the end of a survey until the results are sent or a new request discards them.
extern "C" uint8_t IsWiFiScanResultReady(void)
{
    return Load(&resultsReady);
}

extern "C" uint8_t IsWiFiDongleConnected(void)
{
    return wifiPortInfo.adapterPresent;
}

extern "C" void SetWiFiPendingNw(const WifiNwCnfg_t *nw)
{
    wifiPortInfo.pendingNw = *nw;
}

// Starts a scan, or reports the missing adapter as a phone state. The outcome arrives later
// through OneSecondTick, as results or a timeout.
extern "C" void ProcWiFiScanReqest(void)
{
    if (!wifiPortInfo.adapterPresent) {
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
        return;
    }
    wifiPortInfo.scanFlag = 1;
    if (GetPhoneState() == PH_STATE_RUNNING)
        ProcPhStateChange(PH_STATE_WIFI_SCAN_COMP_WAIT);
    // The request is set before resultsReady is cleared: a worker still holding a late result is
    // released by the second store and finds the new request waiting.
    Store(&scanRequest, 1);
    Store(&resultsReady, 0);
    tickCounter = 0;
    wake.Raise();
}

// Leaves the present network first and keeps the new one in pendingNw with joinPending set;
// nothing is written to the supplicant here.
extern "C" void ProcWiFiJoinRequest(const WifiNwCnfg_t *nw)
{
    wiFiSipDistructRequiredFlag = 1;
    if (!wifiPortInfo.adapterPresent) {
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
        return;
    }
    wifiPortInfo.joinPending = 1;
    LocalWiFiMenuExit(WIFI_CNFG_LEAVE_NW);
    wifiPortInfo.pendingNw = *nw;
}

extern "C" void ProcWiFiConnectRequest(void)
{
    if (!wifiPortInfo.adapterPresent) {
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
        return;
    }
    // Reconnects with the saved network, replacing whatever was pending.
    wifiPortInfo.pendingNw = wifiPortCnfg.wifiNw;
    ProcPhStateChange(PH_STATE_WIFI_CONNECTING);
}

extern "C" void ProcWiFiDisConnectRequest(void)
{
    wiFiSipDistructRequiredFlag = 1;
    if (wifiPortInfo.adapterPresent)
        LocalWiFiMenuExit(WIFI_CNFG_LEAVE_NW);
    else
        ProcPhStateChange(PH_STATE_WIFI_DONGLE_NOT_CONNECTED);
}

extern "C" void ProcWiFiCancelRequest(uint8_t what)
{
    if (what == WIFI_CANCEL_SCAN) {
        // OneSecondTick looks at results only while a request is set, so whatever the interrupted
        // survey still delivers is not sent.
        Store(&scanRequest, 0);
        RunScript(kSurveyKillScript);
        wifiPortInfo.scanFlag = 0;
        return;
    }
    // Cancelling anything but a scan drops the pending join and returns to the saved network.
    wifiPortInfo.pendingNw = wifiPortCnfg.wifiNw;
    wifiPortInfo.joinPending = 0;
    ProcPhStateChange(PH_STATE_WIFI_DISCONNECTING);
}

// Takes over a changed configuration from the GUI, stores it and sends the stored record back.
extern "C" void ProcWiFiPortParaChng(uint8_t type, WiFiPortCnfg_t *rec)
{
    const uint8_t *n = (const uint8_t *)rec;
    const uint8_t *o = (const uint8_t *)&wifiPortCnfg;
    // Must run before the new record is copied, or it would compare equal. Bytes 4 to 91 are
    // compared in two ranges; a change in the first four alone gives 0. The offsets follow the
    // layout of WiFiPortCnfg_t and must change with it.
    wiFiSipDistructRequiredFlag = (memcmp(n + 4, o + 4, 52) != 0 || memcmp(n + 56, o + 56, 36) != 0) ? 1 : 0;
    wifiPortCnfg = *rec;
    RunScript(kSurveyKillScript);
    // Switching on or off is passed on in either case, a network change only while Wi-Fi is
    // enabled.
    if (type == WIFI_CNFG_ON_OFF)
        LocalWiFiMenuExit(WIFI_CNFG_ON_OFF);
    else if ((type == WIFI_CNFG_NW || type == WIFI_CNFG_NW_PARA) && rec->wifiEnableFlag == 1)
        LocalWiFiMenuExit(type);
    WriteWiFiPortCnfgFile(&wifiPortCnfg);
    static LocalMsg_t item;
    memset(&item, 0, sizeof item);
    item.msgType = MSG_TYPE_CONFIG;
    item.ie = IE_CNFG_WIFI;
    item.subIe = SUB_IE_CNFG_SET;
    item.length = sizeof(WiFiPortCnfg_t);
    memcpy(item.data, &wifiPortCnfg, sizeof(WiFiPortCnfg_t));
    PrepareAndSendLocalMsgToUI(&item, 1);
}
