// The Wi-Fi port model and the scan list against the python daemon peer on
// the real queue: a record switching Wi-Fi on, a scan answered in two
// messages, a join and a cancelled scan ended by time-outs, and an echo of
// the switch carrying another flag. The peer prints the bytes it read.
#include "ModelFixture.h"
#include "PeerHarness.h"
#include "ScanNwList.h"
#include "WiFiSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using WiFiPeerTest = ModelTest;

// The digits are lower case, as toHex() gives them, and the comparison with the peer's output is
// by exact text.
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// Entry i has strength 100 - 7i: net0 gets 100 and net12 gets 16. The falling strengths make the
// sorted list follow the numbers. Beyond net14 the value would go below zero and wrap, so the
// range must end there.
std::string Results(int first, int count)
{
    std::string hex;
    for (int i = first; i < first + count; ++i) {
        WiFiScanResultInfo_t e;
        // Clearing the whole entry gives padding and reserved bytes a fixed value, so the hex is
        // the same on each run.
        std::memset(&e, 0, sizeof(e));
        std::snprintf(e.ssId, sizeof(e.ssId), "net%d", i);
        e.authMode = quint32(i % 4);
        e.signalStrength = quint8(100 - i * 7);
        e.isCurrentSSID = i == 2 ? 1 : 0;
        hex += Hex(&e, sizeof(e));
    }
    return hex;
}

// "type ie/sub data" of every frame the peer read.
Strings PeerRead(const QByteArray &out)
{
    // The peer prints one JSON object per line. An empty or unreadable line parses to an empty
    // object and adds no frame.
    Strings frames;
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        for (const QJsonValue m : o.value("messages").toArray())
            for (const QJsonValue ie : m.toObject().value("ies").toArray())
                frames.push_back(std::to_string(m.toObject().value("type").toInt()) + " " +
                                 std::to_string(ie.toObject().value("ie").toInt()) + "/" +
                                 std::to_string(ie.toObject().value("sub").toInt()) + " " +
                                 ie.toObject().value("data").toString().toStdString());
    }
    return frames;
}

// The script runs in the peer while the test acts on the models, so each step polls for its effect
// before the next request goes out. Otherwise the requests and the peer's answers could fall out
// of step.
TEST_F(WiFiPeerTest, ScanJoinCancelAndSwitchAgainstTheDaemon)
{
    PeerHarness h;
    WiFiSettings *wifi = h.get<WiFiSettings>("WiFiSettings");
    ScanNwList *scan = h.model.model<ScanNwList>();
    ASSERT_TRUE(wifi && scan);
    QSignalSpy results(wifi, &WiFiSettings::sigScanResultReceived);
    QSignalSpy scanTimeout(wifi, &WiFiSettings::sigScanTimeout);
    QSignalSpy joinTimeout(wifi, &WiFiSettings::sigJoinTimeout);
    QSignalSpy flag(wifi, &WiFiSettings::sigWifiEnableFlagChanged);
    QSignalSpy feature(wifi, &BaseConfig::sigEnableFlagChanged);

    WiFiPortCnfg_t on;
    std::memset(&on, 0, sizeof(on));
    on.wifiEnableFlag = 1;
    std::strcpy(on.ipAddr, "10.1.1.2");
    on.httpServerPort = 80;
    on.wifiNw.authMode = 3;
    std::strcpy(on.wifiNw.ssId, "net2");
    std::strcpy(on.wifiNw.password, "secret12");
    const std::string onHex = Hex(&on, sizeof(on));
    // Five "recv" steps match the five frames the test sends: scan, join, scan, cancel and switch.
    // The 13 networks are split into 6 and 7 to make the answer span two messages.
    h.start({QString::fromStdString("send 0 36 10 " + onHex), "recv 20",
             QString::fromStdString("send 8 8 13 " + Results(0, 6)),
             QString::fromStdString("send 8 8 13 " + Results(6, 7)), "recv 20", "send 8 8 19", "recv 20", "recv 20",
             "send 8 8 19", "recv 20", QString::fromStdString("send 0 36 10 " + onHex)});

    // Scan results are taken only while Wi-Fi is on, so the record must have arrived before the
    // scan is asked for.
    ASSERT_TRUE(h.pollUntil([&] { return wifi->wifiEnableFlag(); }));
    ASSERT_TRUE(wifi->submitEvent(WiFiSettings::kScan));
    ASSERT_TRUE(h.pollUntil([&] { return scan->rowCount() == 13; }));
    // The first message ends the scan request and raises the signal; the second only adds rows.
    EXPECT_EQ(results.count(), 1);
    // Role 33 is the network name and role 36 the mark of the current network, which Results()
    // sets on net2.
    EXPECT_EQ(scan->data(scan->index(0), 33).toString(), "net0");
    EXPECT_EQ(scan->data(scan->index(12), 33).toString(), "net12");
    EXPECT_EQ(scan->data(scan->index(2), 36).toInt(), 1);

    ASSERT_TRUE(wifi->submitWiFiNwData(WiFiSettings::kJoinNw, "net5", 1, "abcde"));
    ASSERT_TRUE(h.pollUntil([&] { return joinTimeout.count() == 1; }));
    EXPECT_EQ(wifi->pendingRequest(), quint32(WIFI_REQ_NONE));

    ASSERT_TRUE(wifi->submitEvent(WiFiSettings::kScan));
    ASSERT_TRUE(wifi->submitEvent(WiFiSettings::kCancel));
    ASSERT_TRUE(h.pollUntil([&] { return scanTimeout.count() == 1; }));
    // The cancelled scan ends through the time-out, and the count stays at the one result of the
    // first scan.
    EXPECT_EQ(results.count(), 1);

    // Switched off here; the daemon's record still says on.
    ASSERT_TRUE(wifi->submitWiFiEnableFlag(false));
    // The record at the start gave the first flag signal and the echo gives the second. The local
    // switch raises only the feature signal.
    ASSERT_TRUE(h.pollUntil([&] { return flag.count() == 2; }));
    EXPECT_TRUE(wifi->wifiEnableFlag());
    ASSERT_EQ(feature.count(), 3);  // on (record), off (switch), on (echo)
    // The signal carries the feature number first and the new state second.
    EXPECT_EQ(feature.at(2).at(1).toBool(), true);
    EXPECT_EQ(feature.at(2).at(0).toInt(), 196);

    WifiNwCnfg_t join;
    std::memset(&join, 0, sizeof(join));
    std::strcpy(join.ssId, "net5");
    join.authMode = 1;
    std::strcpy(join.password, "abcde");
    // The switch sends the entire record, so the expected bytes are the daemon's own with just the
    // flag cleared.
    WiFiPortCnfg_t off = on;
    off.wifiEnableFlag = 0;
    // Frames are compared in the order of sending. The cancel carries the request it ends, 0 for a
    // scan. The record sent to the daemon has a type byte, here 00, in front; the one coming from
    // the daemon has none.
    EXPECT_EQ(PeerRead(h.finish()), (Strings{"8 8/13 ", "8 8/14 " + Hex(&join, sizeof(join)), "8 8/13 ",
                                             "8 8/17 00000000", "0 36/10 00" + Hex(&off, sizeof(off))}));
}

}  // namespace
