// The Wi-Fi port model and the scan list: the exact Config IE 36 and
// Signal IE 8 bytes on the real queue, what a refused send leaves, the
// request waited on through the controller's routes, and the merge rules
// of the scan list.
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "FeatureRequests.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "ScanNwList.h"
#include "WiFiSettings.h"

#include "common/UiMsg.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Structures are compared as hex text so that a mismatch prints readable bytes.
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// The frame is built as a Config frame and then made a Signal frame by changing its second byte:
// with two digits per byte, that is the pair at position 2.
std::string SignalFrame(int sub, const std::string &dataHex = "")
{
    std::string hex = ConfigFrameHex(8, sub, dataHex);
    hex.replace(2, 2, "08");
    return hex;
}

// The record a fresh model holds.
WiFiPortCnfg_t Defaults()
{
    WiFiPortCnfg_t r;
    // Tests compare this record byte for byte, padding included, so it has to start from zeros.
    // The flag, the connection type and the network are left at zero on purpose.
    std::memset(&r, 0, sizeof(r));
    std::strcpy(r.ipAddr, "192.168.1.16");
    std::strcpy(r.subnetMask, "255.255.255.0");
    r.httpServerPort = 80;
    r.httpSecServerPort = 80;
    return r;
}

// The type byte stands before the record and names the reason for sending: 0 for the switch, 1 for
// a saved or removed network, 2 for the network parameters.
std::string RecordFrame(int type, const WiFiPortCnfg_t &r)
{
    const char typeByte = char(type);
    return ConfigFrameHex(36, 10, Hex(&typeByte, 1) + Hex(&r, sizeof(r)));
}

// The copies are unchecked. The longest texts used here are 32 characters for the name and 64 for
// the key, each with its terminator.
WifiNwCnfg_t Network(const char *ssId, quint32 auth, const char *key)
{
    WifiNwCnfg_t nw;
    std::memset(&nw, 0, sizeof(nw));
    std::strcpy(nw.ssId, ssId);
    nw.authMode = auth;
    std::strcpy(nw.password, key);
    return nw;
}

// The table tests call TearDown() and SetUp() themselves to get a fresh model for each case, so
// SetUp() has to work when repeated and renew the pointers wifi and scan.
class WiFiTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // The list outlives a repeated SetUp(), so entries of the case before must go.
        seen.clear();
        wifi = model->model<WiFiSettings>();
        scan = model->model<ScanNwList>();
        ASSERT_TRUE(wifi && scan);
        // All signals write into one list, which lets a test check their order against each other
        // and not just their number.
        QObject::connect(wifi, &WiFiSettings::sigScanTimeout, [this] { seen.push_back("scan timeout"); });
        QObject::connect(wifi, &WiFiSettings::sigScanResultReceived, [this] { seen.push_back("scan result"); });
        QObject::connect(wifi, &WiFiSettings::sigJoinTimeout, [this] { seen.push_back("join timeout"); });
        QObject::connect(wifi, &WiFiSettings::sigWifiEnableFlagChanged, [this] { seen.push_back("wifi flag"); });
        QObject::connect(wifi, &WiFiSettings::sigCurrentSSIDChanged,
                         [this](QString s) { seen.push_back("ssid " + s.toStdString()); });
        QObject::connect(wifi, &BaseConfig::sigEnableFlagChanged,
                         [this](quint8 f, bool on) { seen.push_back(std::to_string(f) + (on ? " on" : " off")); });
    }
    // The daemon's record, as Config IE 36 sub-IE 10.
    void receive(const WiFiPortCnfg_t &r, quint16 len = sizeof(WiFiPortCnfg_t))
    {
        // The record is handed straight to the model, so no frame shows up in received().
        model->UpdateConfigData(IE_CNFG_WIFI, SUB_IE_CNFG_SET, &r, len);
    }
    // Turns Wi-Fi on as a record from the daemon would. Unlike submitWiFiEnableFlag() this sends
    // nothing, and the signals it raises are cleared so that a test sees only its own.
    void switchOn()
    {
        WiFiPortCnfg_t r = Defaults();
        r.wifiEnableFlag = 1;
        receive(r);
        seen.clear();
    }

    WiFiSettings *wifi = nullptr;
    ScanNwList *scan = nullptr;
    Strings seen;
};

TEST_F(WiFiTest, TheControllersCallsResolve)
{
    // The list may name calls of other classes that this fixture does not provide; only those of
    // the two classes under test must be absent.
    for (const QString &u : ctl->unresolved())
        EXPECT_FALSE(u.startsWith("WiFiSettings") || u.startsWith("ScanNwList")) << u.toStdString();
    EXPECT_EQ(wifi->pendingRequest(), quint32(WIFI_REQ_NONE));
}

// Each row makes one call on a fresh model and checks everything it can touch: the return value,
// the frames on the queue, the request waited on, the signals and the stored record.
TEST_F(WiFiTest, RequestsAndWhatTheyLeave)
{
    WiFiPortCnfg_t on = Defaults();
    on.wifiEnableFlag = 1;
    WiFiPortCnfg_t saved = Defaults();
    saved.wifiNw = Network("Cafe", 3, "secret12");
    WiFiPortCnfg_t staticIp = Defaults();
    // Used for the expected frame only. The stored record stays at its defaults in that row, since
    // new parameters count once the daemon sends them back.
    staticIp.nwConnectionType = 1;
    const WifiNwCnfg_t join = Network("Cafe", 3, "secret12");
    // Empty braces zero both requests. The PIN request keeps method 0, and the button request
    // keeps an empty PIN although the call passes one.
    WiFiWpsReq_t pin{}, button{};
    std::strcpy(pin.pinCode, "12345678");
    button.wpsMethod = 1;
    // These are the longest name and key accepted; the rows with 33 and 65 characters are refused.
    const std::string key64(64, 'a'), name32(32, 'n');
    WiFiPortCnfg_t longNames = Defaults();
    longNames.wifiNw = Network(name32.c_str(), 2, key64.c_str());

    const struct {
        const char *name;
        // False leaves the link unregistered, so a send fails. Those rows expect no frame, no
        // signal and no change in the record.
        bool linked;
        // Event numbers in the calls: 0 scan, 1 connect, 2 disconnect, 3 remove, 4 cancel, 5 save,
        // 6 join, 7 WPS by PIN and 8 WPS by button. An event given to the wrong method does
        // nothing and returns true.
        std::function<bool(WiFiSettings *)> call;
        // True does not mean that a frame went out: switching off what is already off, or sending
        // unchanged parameters, also returns true. False stands for a failed send or a text that
        // is too long.
        bool result;
        Strings frames;
        // 0 is a scan, 1 a join, 2 WPS and 3 nothing. A cancel does not clear it: after cancelling
        // a join it is still 1, until the daemon reports. With nothing waited on, a cancel names
        // the scan and leaves 0.
        quint32 request;  // waited on afterwards
        Strings emitted;
        // A sent switch or save shows here at once, while a join leaves the stored network alone.
        // Remove sends the record with an empty network, which brings it back to the defaults.
        WiFiPortCnfg_t current;
    } cases[] = {
        {"switch on", true, [](WiFiSettings *w) { return w->submitWiFiEnableFlag(true); }, true,
         {RecordFrame(0, on)}, 3, {"196 on"}, on},
        {"switch off while off", true, [](WiFiSettings *w) { return w->submitWiFiEnableFlag(false); }, true, {}, 3, {},
         Defaults()},
        {"switch on, link down", false, [](WiFiSettings *w) { return w->submitWiFiEnableFlag(true); }, false, {}, 3, {},
         Defaults()},
        {"parameters unchanged", true, [](WiFiSettings *w) { return w->submitNetworkParameters(0); }, true, {}, 3, {},
         Defaults()},
        {"static addressing", true, [](WiFiSettings *w) { return w->submitNetworkParameters(1); }, true,
         {RecordFrame(2, staticIp)}, 3, {}, Defaults()},
        {"save", true, [](WiFiSettings *w) { return w->submitWiFiNwData(5, "Cafe", 3, "secret12"); }, true,
         {RecordFrame(1, saved)}, 3, {}, saved},
        {"save 32 and 64 characters", true,
         [&](WiFiSettings *w) { return w->submitWiFiNwData(5, QString::fromStdString(name32), 2,
                                                           QString::fromStdString(key64)); },
         true, {RecordFrame(1, longNames)}, 3, {}, longNames},
        {"save, link down", false, [](WiFiSettings *w) { return w->submitWiFiNwData(5, "Cafe", 3, "secret12"); },
         false, {}, 3, {}, Defaults()},
        {"name of 33", true,
         [](WiFiSettings *w) { return w->submitWiFiNwData(6, QString(33, 'n'), 3, "secret12"); }, false, {}, 3, {},
         Defaults()},
        {"key of 65", true, [](WiFiSettings *w) { return w->submitWiFiNwData(5, "Cafe", 3, QString(65, 'k')); },
         false, {}, 3, {}, Defaults()},
        {"join", true, [](WiFiSettings *w) { return w->submitWiFiNwData(6, "Cafe", 3, "secret12"); }, true,
         {SignalFrame(14, Hex(&join, sizeof(join)))}, 1, {}, Defaults()},
        {"join, link down", false, [](WiFiSettings *w) { return w->submitWiFiNwData(6, "Cafe", 3, "secret12"); },
         false, {}, 3, {}, Defaults()},
        {"other event with a network", true, [](WiFiSettings *w) { return w->submitWiFiNwData(0, "Cafe", 3, "k"); },
         true, {}, 3, {}, Defaults()},
        {"scan", true, [](WiFiSettings *w) { return w->submitEvent(0); }, true, {SignalFrame(13)}, 0, {}, Defaults()},
        {"scan, link down", false, [](WiFiSettings *w) { return w->submitEvent(0); }, false, {}, 3, {}, Defaults()},
        {"connect", true, [](WiFiSettings *w) { return w->submitEvent(1); }, true, {SignalFrame(16)}, 3, {},
         Defaults()},
        {"disconnect", true, [](WiFiSettings *w) { return w->submitEvent(2); }, true, {SignalFrame(15)}, 3, {},
         Defaults()},
        {"remove", true,
         [](WiFiSettings *w) { return w->submitWiFiNwData(5, "Cafe", 3, "secret12") && w->submitEvent(3); }, true,
         {RecordFrame(1, saved), RecordFrame(1, Defaults())}, 3, {}, Defaults()},
        {"remove, link down", false, [](WiFiSettings *w) { return w->submitEvent(3); }, false, {}, 3, {}, Defaults()},
        {"cancel with nothing waited on", true, [](WiFiSettings *w) { return w->submitEvent(4); }, true,
         {SignalFrame(17, "00000000")}, 0, {}, Defaults()},
        {"cancel a join", true,
         [](WiFiSettings *w) { return w->submitWiFiNwData(6, "Cafe", 3, "secret12") && w->submitEvent(4); }, true,
         {SignalFrame(14, Hex(&join, sizeof(join))), SignalFrame(17, "01000000")}, 1, {}, Defaults()},
        {"cancel, link down", false, [](WiFiSettings *w) { return w->submitEvent(4); }, false, {}, 3, {}, Defaults()},
        {"event 5 as a request", true, [](WiFiSettings *w) { return w->submitEvent(5); }, true, {}, 3, {}, Defaults()},
        {"WPS PIN", true, [](WiFiSettings *w) { return w->submitWPSEvent("12345678", 7); }, true,
         {SignalFrame(18, Hex(&pin, sizeof(pin)))}, 2, {}, Defaults()},
        {"WPS push button", true, [](WiFiSettings *w) { return w->submitWPSEvent("12345678", 8); }, true,
         {SignalFrame(18, Hex(&button, sizeof(button)))}, 2, {}, Defaults()},
        {"WPS PIN of 12", true, [](WiFiSettings *w) { return w->submitWPSEvent("123456789012", 7); }, false, {}, 3,
         {}, Defaults()},
        {"WPS other event", true, [](WiFiSettings *w) { return w->submitWPSEvent("1", 0); }, true, {}, 3, {},
         Defaults()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each case closes that fixture before
        // opening its own. The last one is closed by the framework.
        TearDown();
        SetUp();
        if (c.linked)
            ctl->registerCommMgr();
        // Started after the set-up, so it holds only the lines logged by the call and the checks
        // that follow it.
        LogCapture log;
        EXPECT_EQ(c.call(wifi), c.result);
        for (const std::string &line : log.texts()) {
            EXPECT_EQ(line.find("secret12"), std::string::npos) << line;
            // The digits are "secret12" in hex (73 65 63 72 65 74 31 32): a dump of the record
            // would give the key away just as plain text would.
            EXPECT_EQ(line.find("7365637265743132"), std::string::npos) << line;
        }
        // received() takes the frames off the queue, so a second call returns only what was sent
        // since.
        EXPECT_EQ(received(), c.frames);
        EXPECT_EQ(wifi->pendingRequest(), c.request);
        EXPECT_EQ(seen, c.emitted);
        // Both sides are compared over their full size, so a stray byte behind a short text counts
        // as a difference.
        EXPECT_EQ(Hex(&wifi->current(), sizeof(WiFiPortCnfg_t)), Hex(&c.current, sizeof(c.current)));
    }
}

// The submit calls for addresses and servers only put values into the stored record. They go out
// together when submitNetworkParameters() is called.
TEST_F(WiFiTest, StagingKeepsWithinTheFields)
{
    ctl->registerCommMgr();
    ASSERT_TRUE(wifi->submitStaticIpData("10.0.0.5", "255.0.0.0", "10.0.0.1"));
    ASSERT_TRUE(wifi->submitDnsSettingsData(1, "10.0.0.2", "10.0.0.3"));
    ASSERT_TRUE(wifi->submitHttpServerSettings("prov.example", 8080, "", 80));
    // A text one over its field refuses the whole group.
    EXPECT_FALSE(wifi->submitStaticIpData("10.0.0.6", "255.255.255.2550", "10.0.0.1"));
    // Address fields hold 15 characters and a terminator, so 16 are refused, and the type 0 and
    // the first address, which would fit, are not taken either.
    EXPECT_FALSE(wifi->submitDnsSettingsData(0, "10.0.0.9", QString(16, '1')));
    EXPECT_FALSE(wifi->submitHttpServerSettings(QString(41, 'h'), 1, "", 2));
    EXPECT_EQ(wifi->ipAddr(), "10.0.0.5");
    EXPECT_EQ(wifi->dnsServerType(), 1);
    EXPECT_EQ(wifi->dnsPrimaryAddress(), "10.0.0.2");
    EXPECT_EQ(wifi->httpServerPort(), 8080u);
    // 40 characters are exactly the limit. This call replaces the host and the ports 8080 and 80
    // staged before.
    EXPECT_TRUE(wifi->submitHttpServerSettings(QString(40, 'h'), 1, "", 2));

    // The expected record joins the last accepted value of each group with the connection type
    // given to the sending call.
    WiFiPortCnfg_t sent = Defaults();
    sent.nwConnectionType = 1;
    std::strcpy(sent.ipAddr, "10.0.0.5");
    std::strcpy(sent.subnetMask, "255.0.0.0");
    std::strcpy(sent.gateway, "10.0.0.1");
    sent.dnsServerType = 1;
    std::strcpy(sent.dnsPrimaryAddress, "10.0.0.2");
    std::strcpy(sent.dnsSecondaryAddress, "10.0.0.3");
    // 41 bytes are the 40 letters and the terminator.
    std::memcpy(sent.httpServerAddr, std::string(40, 'h').c_str(), 41);
    sent.httpServerPort = 1;
    sent.httpSecServerPort = 2;
    EXPECT_TRUE(wifi->submitNetworkParameters(1));
    // One frame in all: the staging calls have sent nothing, and the refused ones have left no
    // trace.
    EXPECT_EQ(received(), Strings{RecordFrame(2, sent)});

    // The daemon's answer replaces what was staged.
    receive(Defaults());
    EXPECT_EQ(wifi->ipAddr(), "192.168.1.16");
    EXPECT_EQ(wifi->nwConnectionType(), 0);
    // The type equals the one in the daemon's record and nothing is staged any more, so the call
    // succeeds without sending.
    EXPECT_TRUE(wifi->submitNetworkParameters(0));
    EXPECT_TRUE(received().empty());
}

TEST_F(WiFiTest, RecordsFromTheDaemon)
{
    ctl->registerCommMgr();
    WiFiPortCnfg_t on = Defaults();
    on.wifiEnableFlag = 1;
    on.wifiNw = Network("Cafe", 3, "topsecretkey");

    LogCapture log;
    receive(on);
    // The signal for the Wi-Fi flag comes before the feature signal; views may see both for one
    // record.
    EXPECT_EQ(seen, (Strings{"wifi flag", "196 on"}));
    EXPECT_TRUE(wifi->wifiEnableFlag());
    // The flag is also read by its property name, the way QML reaches it.
    EXPECT_TRUE(wifi->property("wifiEnableFlag").toBool());
    for (const std::string &line : log.texts())
        EXPECT_EQ(line.find("topsecretkey"), std::string::npos) << line;

    // The same flag again: no signal; a short record changes nothing.
    seen.clear();
    receive(on);
    WiFiPortCnfg_t off = on;
    off.wifiEnableFlag = 0;
    // The record is one byte short and carries the opposite flag, so applying even a part of it
    // would raise signals.
    receive(off, sizeof(off) - 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(wifi->wifiEnableFlag());

    // Switched on from the screen: 196 at once; the daemon's echo with the
    // same flag is silent, one with another flag brings both signals.
    receive(off);
    // Switching off has just raised two signals of its own, which are not part of the check below.
    seen.clear();
    EXPECT_TRUE(wifi->submitWiFiEnableFlag(true));
    EXPECT_EQ(seen, Strings{"196 on"});
    receive(on);
    // The list is not cleared between these steps, so an unchanged list means that the echo added
    // nothing.
    EXPECT_EQ(seen, Strings{"196 on"});
    receive(off);
    EXPECT_EQ(seen, (Strings{"196 on", "wifi flag", "196 off"}));
    // Takes the frame of the switch off the queue, so that it does not stay behind for a later
    // test.
    received();
}

// The request waited on, moved by the daemon's reports through the
// controller: SysInfo IE 1 (Wi-Fi state) and Signal IE 8 (results,
// time-out).
TEST_F(WiFiTest, TheRequestWaitedOn)
{
    ctl->registerCommMgr();
    // The sub-IE is the state number and the data is the network name in a 33-byte field, filled
    // up with NULs.
    const auto state = [this](quint8 sub) {
        const char name[33] = "Cafe";
        ctl->updateSysInfoData(IE_SYSINFO_WIFI, sub, name, sizeof(name));
    };
    // Builds a message with one network, enough to end a scan. Calling it twice stands for an
    // answer split over two messages.
    const auto results = [this] {
        WiFiScanResultInfo_t e{};
        std::strcpy(e.ssId, "Cafe");
        e.signalStrength = 40;
        ctl->updateSignalData(IE_SIGNAL_TYPE_WIFI, SUB_IE_SIGNAL_TYPE_WIFI_SCAN_RESULT, &e, sizeof(e));
    };
    // The time-out carries no data and does not say what has timed out; the model tells it from
    // the request it is waiting on.
    const auto timeout = [this] { ctl->updateSignalData(IE_SIGNAL_TYPE_WIFI, SUB_IE_SIGNAL_TYPE_WIFI_TIMEOUT, nullptr, 0); };
    const std::function<void(WiFiSettings *)> none = [](WiFiSettings *) {};
    const auto scanReq = [](WiFiSettings *w) { w->submitEvent(0); };
    const auto joinReq = [](WiFiSettings *w) { w->submitWiFiNwData(6, "Cafe", 3, "secret12"); };
    const auto wpsReq = [](WiFiSettings *w) { w->submitWPSEvent("", 8); };
    // Each row starts a request, lets the daemon report and checks which signals follow and what
    // is still waited on. A join and WPS share the join time-out signal.
    const struct {
        const char *name;
        // With Wi-Fi off, results are ignored and the scan stays waited on, but a time-out still
        // ends it.
        bool on;
        std::function<void(WiFiSettings *)> request;
        std::function<void()> report;
        // A scan ends on its results and also on state 5, where the scan signal comes before the
        // name. State 3 passes the name on and leaves the scan open. A late report with nothing
        // waited on raises no signal.
        Strings emitted;
        // 3 means that the request is over. The two rows ending in 0 are scans that the report did
        // not finish.
        quint32 after;
    } cases[] = {
        {"scan, results", true, scanReq, results, {"scan result"}, 3},
        {"scan, results in two messages", true, scanReq, [&] { results(); results(); }, {"scan result"}, 3},
        {"scan, disconnecting", true, scanReq, [&] { state(5); }, {"scan result", "ssid Cafe"}, 3},
        {"scan, connecting", true, scanReq, [&] { state(3); }, {"ssid Cafe"}, 0},
        {"scan, time-out", true, scanReq, timeout, {"scan timeout"}, 3},
        {"join, connected", true, joinReq, [&] { state(7); }, {"ssid Cafe"}, 3},
        {"join, not configured", true, joinReq, [&] { state(2); }, {}, 3},
        {"join, time-out", true, joinReq, timeout, {"join timeout"}, 3},
        {"WPS, time-out", true, wpsReq, timeout, {"join timeout"}, 3},
        {"nothing, time-out", true, none, timeout, {}, 3},
        {"nothing, results", true, none, results, {}, 3},
        {"off: scan, results", false, scanReq, results, {}, 0},
        {"off: scan, state, then time-out", false, scanReq, [&] { state(6); timeout(); },
         {"ssid Cafe", "scan timeout"}, 3},
        {"off: join, time-out", false, joinReq, timeout, {"join timeout"}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ctl->registerCommMgr();
        // This must come before the request: the record counts as part of the starting state, and
        // switchOn() clears the signals it causes.
        if (c.on)
            switchOn();
        c.request(wifi);
        c.report();
        EXPECT_EQ(seen, c.emitted);
        EXPECT_EQ(wifi->pendingRequest(), c.after);
        // Empties the queue, since the frames of the requests are checked elsewhere.
        received();
    }
}

WiFiScanResultInfo_t Entry(const char *name, quint32 auth, quint8 strength, quint8 current = 0)
{
    WiFiScanResultInfo_t e;
    std::memset(&e, 0, sizeof(e));
    // strncpy() fills the rest of the field with NULs but adds no terminator when the name takes
    // up the entire field. Readers of the entry must stop at the field's size.
    std::strncpy(e.ssId, name, sizeof(e.ssId));
    e.authMode = auth;
    e.signalStrength = strength;
    e.isCurrentSSID = current;
    return e;
}

// The extra bytes follow the last full entry, as when a message ends in the middle of one. They
// are not zero, so a row made from them would be visible.
QByteArray Message(const std::vector<WiFiScanResultInfo_t> &entries, int extra = 0)
{
    QByteArray m(reinterpret_cast<const char *>(entries.data()), int(entries.size() * sizeof(WiFiScanResultInfo_t)));
    return m + QByteArray(extra, '\x7f');
}

// Writes each row as name/security/strength/current, from the roles 33 to 36, in list order.
Strings Rows(const ScanNwList &list)
{
    Strings rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        const QModelIndex i = list.index(r);
        rows.push_back(list.data(i, 33).toString().toStdString() + "/" + std::to_string(list.data(i, 34).toInt()) +
                       "/" + std::to_string(list.data(i, 35).toInt()) + "/" +
                       std::to_string(list.data(i, 36).toInt()));
    }
    return rows;
}

TEST(ScanNwListTest, MergesScanResults)
{
    EnsureTestApp();
    // The name fills its field without a NUL, and the 'y' in reserved1 would show up in the row if
    // reading ran on into it.
    WiFiScanResultInfo_t full = Entry("", 2, 50);
    std::memset(full.ssId, 'x', sizeof(full.ssId));
    full.reserved1[0] = 'y';
    const std::string name33(33, 'x');
    // Rows are sorted by falling strength, and equal ones keep their order of arrival. Name and
    // security together identify a network, with case counting. A duplicate replaces the older row
    // only when it is stronger; otherwise it is dropped, and the row keeps its mark. Entries
    // without a name are skipped.
    const struct {
        const char *name;
        // The messages of a case go into the same list one after another. In the two-message case
        // E with 50 lands behind B with 50 and before C with 10. For the security only the low
        // byte counts: 0x103 gives 3.
        std::vector<QByteArray> messages;
        Strings rows;
    } cases[] = {
        {"no bytes", {QByteArray()}, {}},
        {"43 bytes", {Message({Entry("A", 0, 9)}).left(43)}, {}},
        {"a partial last entry", {Message({Entry("A", 0, 9), Entry("B", 0, 8)}, 20)}, {"A/0/9/0", "B/0/8/0"}},
        {"strongest first", {Message({Entry("A", 0, 10), Entry("B", 3, 80), Entry("C", 1, 40, 1)})},
         {"B/3/80/0", "C/1/40/1", "A/0/10/0"}},
        {"equal strength keeps arrival order", {Message({Entry("A", 0, 50), Entry("B", 0, 50), Entry("C", 0, 50)})},
         {"A/0/50/0", "B/0/50/0", "C/0/50/0"}},
        {"stronger duplicate replaces", {Message({Entry("A", 3, 10), Entry("B", 3, 20), Entry("A", 3, 30)})},
         {"A/3/30/0", "B/3/20/0"}},
        {"weaker or equal duplicate dropped",
         {Message({Entry("A", 3, 30, 1), Entry("A", 3, 20), Entry("A", 3, 30)})}, {"A/3/30/1"}},
        {"stronger duplicate of the top", {Message({Entry("A", 2, 60), Entry("B", 2, 50), Entry("A", 2, 90)})},
         {"A/2/90/0", "B/2/50/0"}},
        {"same name, two securities", {Message({Entry("A", 2, 60), Entry("A", 3, 60)})}, {"A/2/60/0", "A/3/60/0"}},
        {"names differ in case", {Message({Entry("a", 2, 60), Entry("A", 2, 70)})}, {"A/2/70/0", "a/2/60/0"}},
        {"hidden network", {Message({Entry("", 3, 99), Entry("A", 0, 1)})}, {"A/0/1/0"}},
        {"two messages interleave", {Message({Entry("A", 0, 90), Entry("B", 0, 50), Entry("C", 0, 10)}),
                                     Message({Entry("D", 0, 70), Entry("E", 0, 50), Entry("F", 0, 5)})},
         {"A/0/90/0", "D/0/70/0", "B/0/50/0", "E/0/50/0", "C/0/10/0", "F/0/5/0"}},
        {"name of 33 without a terminator", {Message({full})}, {name33 + "/2/50/0"}},
        {"security read from its low byte", {Message({Entry("A", 0x103, 5)})}, {"A/3/5/0"}},
        {"data at an odd address", {QByteArray(1, '\0') + Message({Entry("odd", 1, 2)})}, {"odd/1/2/0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScanNwList list;
        // The tester follows the model's signals and aborts on an inconsistent one, so inserts,
        // moves and replacements are checked along the way as well as the final rows.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (const QByteArray &m : c.messages) {
            const bool odd = std::string(c.name) == "data at an odd address";
            // The leading byte is skipped and taken off the length. The entries then start at an
            // odd address, so they cannot be read through a pointer that needs alignment.
            list.IEUpdateScanNwList(m.constData() + (odd ? 1 : 0), quint16(m.size() - (odd ? 1 : 0)));
        }
        EXPECT_EQ(Rows(list), c.rows);
    }
}

TEST(ScanNwListTest, ClearAndCurrentMark)
{
    EnsureTestApp();
    ScanNwList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // On an empty list both calls must stay silent: there is no valid row range to announce.
    list.clearList();
    list.removeCurrentSSIdIndication();
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    const QByteArray m = Message({Entry("A", 0, 9), Entry("B", 0, 8, 1), Entry("C", 0, 7)});
    list.IEUpdateScanNwList(m.constData(), quint16(m.size()));
    list.removeCurrentSSIdIndication();
    ASSERT_EQ(changed.count(), 1);
    // Only the row that carried the mark, B at index 1, is announced as changed; order and
    // strengths stay as they were.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(Rows(list), (Strings{"A/0/9/0", "B/0/8/0", "C/0/7/0"}));
    list.removeCurrentSSIdIndication();
    // No row is marked any more, so the second call has nothing to report.
    EXPECT_EQ(changed.count(), 1);
    // Role 37 lies just past the last role used and must give an invalid value; the display role
    // gives the name.
    EXPECT_FALSE(list.data(list.index(0), 37).isValid());
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), "A");

    list.clearList();
    ASSERT_EQ(removed.count(), 1);
    // The arguments after the parent are the first and last row: the three rows go in a single
    // removal from 0 to 2.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
    EXPECT_EQ(list.rowCount(), 0);
}

}  // namespace
