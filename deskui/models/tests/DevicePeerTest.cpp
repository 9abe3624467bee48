// Device models against the python daemon peer on the real queue: the
// volume report, the inactivity expiry and the network record.
#include "DisplayControl.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "NetworkSettings.h"
#include "PeerHarness.h"
#include "VolumeControl.h"

#include "common/CnfgFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using DevicePeerTest = ModelTest;

TEST_F(DevicePeerTest, ReportsExpiryAndNetworkRecordFromTheDaemon)
{
    PeerHarness h;
    VolumeControl *volume = h.get<VolumeControl>("VolumeControl");
    DisplayControl *display = h.get<DisplayControl>("DisplayControl");
    NetworkSettings *network = h.get<NetworkSettings>("NetworkSettings");
    // All three models must exist before the spies below are connected to them, so a missing one
    // ends the test here.
    ASSERT_TRUE(volume && display && network);
    QSignalSpy notified(volume, &VolumeControl::sigVolumeNotification);
    QSignalSpy expired(display, &DisplayControl::sigInactiveTimerExpire);

    // The capture starts before the first password is staged and is read at the very end, so it
    // covers staging, receiving and sending.
    LogCapture log;
    // Unsent edits, among them a PPPoE password.
    ASSERT_TRUE(network->submitPppoeData("user", "staged-secret", "svc"));
    ASSERT_TRUE(network->submitStaticIpData("10.0.0.9", "255.0.0.0", "10.0.0.1"));

    NwCnfg_t daemonRec;
    // The record is later compared with memcmp and as hex, so padding and unused text bytes have
    // to be zero as well, not only the fields set below.
    std::memset(&daemonRec, 0, sizeof(daemonRec));
    daemonRec.version = NW_CNFG_VERSION;
    daemonRec.nwConnectionType = NW_CONN_DHCP;
    std::strcpy(daemonRec.ipAddr, "192.168.7.2");
    std::strcpy(daemonRec.pppoeUserId, "isp");
    std::strcpy(daemonRec.pppoePassword, "daemon-secret");
    // The wait below looks for this port to learn that the record has been adopted, so it must
    // differ from the port the model had before.
    daemonRec.httpServerPort = 8080;
    daemonRec.httpSecServerPort = 80;
    daemonRec.phoneVlanId = 1;
    const QByteArray rec(reinterpret_cast<const char *>(&daemonRec), int(sizeof(daemonRec)));

    // A send line gives the message type, the element, its sub number and the data in hex. The
    // volume data is two little-endian 32-bit numbers, level then path, so 03000000 01000000 is
    // level 3 on path 1. The full network record is 332 bytes, and the first copy, one byte short,
    // must not be taken.
    h.start({"send 8 0 255 0300000001000000",  // speaker level 3
             "send 8 0 255 0500000003000000",  // path 3
             "send 8 20 30", "send 8 20 29",
             "send 0 34 10 " + rec.left(331).toHex(),  // short: dropped
             "send 0 34 10 " + rec.toHex(), "recv 20"});
    // The valid network record is the last thing the script sends, so once its port shows, the
    // messages sent before it have been handled and can be counted.
    ASSERT_TRUE(h.pollUntil([&] { return network->httpServerPort() == 8080; }));

    // Volume report: path 1 is the speaker; path 3 stores nothing.
    ASSERT_EQ(notified.count(), 2);
    // The signal carries the path and then the level, one higher than the daemon's number: level 3
    // is reported as 4, and level 5 on path 3 as 6.
    EXPECT_EQ(notified.at(0).at(0).toInt(), 1);
    EXPECT_EQ(notified.at(0).at(1).toInt(), 4);
    EXPECT_EQ(notified.at(1).at(0).toInt(), 3);
    EXPECT_EQ(notified.at(1).at(1).toInt(), 6);
    // The file keeps the daemon's own numbers. The default ends in 05, and the speaker's level 3
    // replaces just that last byte. Level 5 for path 3 is signalled but leaves no trace here.
    EXPECT_EQ(QByteArray::fromStdString(root.readFile(std::string(CNFG_DIR) + VOLUME_CNFG_FILE)).toHex(),
              "01040504050403");
    // Two messages for element 20 were sent, with sub numbers 30 and 29, and one of them alone may
    // raise the expiry.
    EXPECT_EQ(expired.count(), 1);

    // The daemon's record replaced the staged edits.
    EXPECT_EQ(network->ipAddr(), "192.168.7.2");
    EXPECT_EQ(network->pppoeUserId(), "isp");
    // The received record replaces both the edited copy and the saved one. If they differed, the
    // unchanged save below would have something to send.
    EXPECT_EQ(std::memcmp(&network->pending(), &daemonRec, sizeof(daemonRec)), 0);
    EXPECT_EQ(std::memcmp(&network->current(), &daemonRec, sizeof(daemonRec)), 0);

    // Saving unchanged sends nothing; a new connection type sends it all.
    EXPECT_TRUE(network->submitViewData(NW_CONN_DHCP));
    EXPECT_TRUE(network->submitViewData(NW_CONN_PPPOE));
    const QByteArray out = h.finish();
    QJsonArray ies;
    // Lines that are not JSON objects parse to an empty object and are passed over. Each line with
    // messages overwrites the last result, so ies ends up holding the elements of the final
    // message.
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("messages"))
            ies = o["messages"].toArray()[0].toObject()["ies"].toArray();
    }
    ASSERT_EQ(ies.size(), 1);
    const QJsonObject ie = ies[0].toObject();
    EXPECT_EQ(ie["ie"].toInt(), 34);
    EXPECT_EQ(ie["sub"].toInt(), 10);
    EXPECT_EQ(ie["len"].toInt(), 332);
    // One field differs from what the daemon sent, but the whole record is expected back, password
    // included, because the element always carries the full structure of 332 bytes.
    NwCnfg_t sent = daemonRec;
    sent.nwConnectionType = NW_CONN_PPPOE;
    EXPECT_EQ(ie["data"].toString().toStdString(),
              QByteArray(reinterpret_cast<const char *>(&sent), int(sizeof(sent))).toHex().toStdString());

    // Both passwords went through the model, one staged by the user and one received, and neither
    // may show up in any captured log line.
    for (const std::string &line : log.texts()) {
        EXPECT_EQ(line.find("daemon-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("staged-secret"), std::string::npos) << line;
    }
}

}  // namespace
