// Debug settings model: its file, validation, the Config IE it submits
// (read back from the real queue) and the packet-capture switch.
#include "DebugCnfg.h"

#include "AppController.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/msg.h>
#include <vector>

namespace {

const std::string kFile = std::string(CNFG_DIR) + DEBUG_CNFG_FILE;

// The size is passed on so that zero bytes inside the record are kept and do not end the text.
std::string Hex(const std::string &bytes)
{
    return QByteArray(bytes.data(), int(bytes.size())).toHex().toStdString();
}

// The default file: version 2, no address, port 514, bits 0x00DF.
const std::string kDefaultFileHex = "02" "00" "0000000000000000000000000000000000" "0202" "df00";

using DebugCnfgTest = ModelTest;

// The 23 bytes are one version byte and a 22-byte record: enable flag 1, address 17, port 2, bits
// 2. Numbers are stored low byte first, so 514 (0x0202) looks the same either way but 0x00DF reads
// "df00".
TEST_F(DebugCnfgTest, FirstStartWritesTheDefaultFile)
{
    DebugCnfg model;
    EXPECT_EQ(model.objectName(), "DebugCnfgDb");
    const std::string file = root.readFile(kFile);
    EXPECT_EQ(file.size(), 23u);
    EXPECT_EQ(Hex(file), kDefaultFileHex);
    EXPECT_FALSE(model.systemDebugFlag());
    EXPECT_FALSE(model.enableFlag());
    EXPECT_EQ(model.serverPort(), 514);
    // Listed from bit 0 upwards. 0xDF is 1101 1111, so bit 5 is the one clear among the low eight,
    // and bit 8, the ninth entry, is clear too.
    const bool expected[] = {true, true, true, true, true, false, true, true, false};
    const bool got[] = {model.getSystemFlag(), model.getUserinterfaceFlag(), model.getNetworkFlag(),
                        model.getCallFlag(), model.getSipFlag(), model.getVoppFlag(),
                        model.getMediaFlag(), model.getDbusFlag(), model.getPrintFuncFlag()};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
}

TEST_F(DebugCnfgTest, FilesThatFailAreResetToTheDefaults)
{
    struct Case {
        const char *name;
        std::string hex;
        const char *warning;
        bool kept;
    };
    // The version byte is checked before the record, and an empty file counts as version 0. In the
    // kept file "0004" is port 1024 (0x0400) and "0101" sets bits 0 and 8. In the last row "ff03"
    // is 0x03FF, 1023, one below the range that starts at 1024.
    const Case cases[] = {
        {"valid file kept", "02" "01" "3132372e302e302e3100000000000000" "00" "0004" "0101", nullptr, true},
        {"empty file", "", "Failed to match Version of file \"debug.cnfg\" 0", false},
        {"other version", "03" "00" "0000000000000000000000000000000000" "0202" "df00",
         "Failed to match Version of file \"debug.cnfg\" 3", false},
        {"short record", "02" "01" "3132", "Failed to read data from file \"debug.cnfg\"", false},
        {"enable flag 2", "02" "02" "0000000000000000000000000000000000" "0202" "df00", "Invalid enableFlag  2", false},
        {"port 1023", "02" "00" "0000000000000000000000000000000000" "ff03" "df00", "Invalid ServerPort  1023", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(c.hex));
        root.writeFile(kFile, bytes.toStdString());
        // The capture has to exist before the model, because the constructor reads the file and
        // logs the warnings.
        LogCapture log;
        DebugCnfg model;
        if (c.warning != nullptr) {
            EXPECT_TRUE(Logged(log, c.warning));
        }
        // The defaults must reach the disk, not just the model, so that the next start finds a
        // valid file.
        EXPECT_EQ(Hex(root.readFile(kFile)), c.kept ? c.hex : kDefaultFileHex);
        if (c.kept) {
            EXPECT_EQ(model.serverIp(), "127.0.0.1");
            EXPECT_EQ(model.serverPort(), 1024);
            EXPECT_TRUE(model.getPrintFuncFlag());
            EXPECT_FALSE(model.systemDebugFlag());  // User Interface bit is clear
        }
    }
}

TEST_F(DebugCnfgTest, ValidationOfSubmittedSettings)
{
    struct Case {
        int enable;
        int port;
        QString ip;
        bool accepted;
        // Null means that no specific line is checked. The 17-character address is refused with
        // just the general message looked for below.
        const char *warning;
    };
    // Port 514 and ports from 1024 up are accepted. 513, 515 and 1023 sit right at the edges, and
    // 65535 is the largest value the quint16 argument can hold.
    const Case cases[] = {
        {0, 514, "10.0.0.1", true, nullptr},
        {1, 1024, "10.0.0.1", true, nullptr},
        {1, 65535, "", true, nullptr},
        {0, 0, "10.0.0.1", false, "Invalid ServerPort  0"},
        {0, 513, "10.0.0.1", false, "Invalid ServerPort  513"},
        {0, 515, "10.0.0.1", false, "Invalid ServerPort  515"},
        {0, 1023, "10.0.0.1", false, "Invalid ServerPort  1023"},
        {2, 514, "10.0.0.1", false, "Invalid enableFlag  2"},
        {1, 514, "255.255.255.2555", true, nullptr},    // 16 characters fill the field
        {1, 514, "255.255.255.25555", false, nullptr},  // 17 do not fit
    };
    DebugCnfg model;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ip.toStdString() + ":" + std::to_string(c.port) + " enable " + std::to_string(c.enable));
        // Accepted rows rewrite the file, so a refused row is compared with what the row before it
        // left, not with the defaults.
        const std::string before = root.readFile(kFile);
        LogCapture log;
        // The return value also depends on the link to the daemon, so acceptance is judged by the
        // model and the file. The second switch, User Interface, is off, which keeps system debug
        // off even in the rows with enable 1.
        model.submitViewData(quint8(c.enable), c.ip, quint16(c.port), true, false, true, true, true, false, true,
                             true, false);
        if (c.accepted) {
            EXPECT_EQ(model.serverIp(), c.ip);
            EXPECT_EQ(model.serverPort(), c.port);
        } else {
            EXPECT_EQ(root.readFile(kFile), before);
            EXPECT_TRUE(Logged(log, "Failed to validate DebugCnfg received from QML"));
            if (c.warning != nullptr) {
                EXPECT_TRUE(Logged(log, c.warning));
            }
        }
    }
}

TEST_F(DebugCnfgTest, SystemDebugFollowsEnableAndUserInterface)
{
    DebugCnfg model;
    struct Case {
        int enable;
        bool ui;
        bool logOn;
    };
    // Both the enable flag and the User Interface bit are needed. The first row comes back at the
    // end to show that the flag can be switched on again after it was off.
    const Case cases[] = {{1, true, true}, {0, true, false}, {1, false, false}, {1, true, true}};
    for (const Case &c : cases) {
        model.submitViewData(quint8(c.enable), "", 514, true, c.ui, true, true, true, false, true, true, false);
        EXPECT_EQ(model.systemDebugFlag(), c.logOn) << c.enable << c.ui;
    }
    // Enable 0 gives a false system debug flag, so the test does not end with it switched on.
    model.submitViewData(0, "", 514, true, true, true, true, true, false, true, true, false);
}

// Looks up the debug model that belongs to the running controller, so that its submissions and
// inbound frames pass through the real queue. The base SetUp must run before the lookup.
// qobject_cast gives null for a missing entry or another type.
class DebugCnfgAtQueueTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        debug = qobject_cast<DebugCnfg *>(AppModel::dbList.value(IE_CNFG_DEBUG));
    }
    DebugCnfg *debug = nullptr;
};

TEST_F(DebugCnfgAtQueueTest, SubmitSendsConfigIe35WithTheRecord)
{
    ASSERT_NE(debug, nullptr);
    // Not ready: saved and applied here, refused to the daemon.
    EXPECT_FALSE(debug->submitViewData(1, "10.1.2.3", 1514, true, true, true, true, true, false, true, true, true));
    // Port 1514 is 0x05EA, stored as "ea05". The last switch is on here, which sets bit 8 and
    // turns 0x00DF into 0x01DF.
    EXPECT_EQ(Hex(root.readFile(kFile)), "02" "01" "31302e312e322e330000000000000000" "00" "ea05" "df01");

    ctl->registerCommMgr();
    EXPECT_TRUE(debug->submitViewData(1, "10.1.2.3", 1514, true, true, true, true, true, false, true, true, false));
    // The frame carries the file's record without the version byte. 0x23 is IE 35, 0x0a its
    // sub-type 10 and 0x16 the 22 bytes of data. The length 0x1f, 31, counts what follows the
    // first byte: 9 header bytes and the 22 of the record.
    EXPECT_EQ(received(), std::vector<std::string>{"01" "00" "1f0000" "01" "23" "0a" "1600"
                                                   "01" "31302e312e322e330000000000000000" "00" "ea05" "df00"});
    debug->submitViewData(0, "", 514, true, true, true, true, true, false, true, true, false);
}

TEST_F(DebugCnfgAtQueueTest, InboundConfigIesAreOnlyLogged)
{
    const std::string before = root.readFile(kFile);
    struct Case {
        const char *frame;
        const char *line;
    };
    // The byte after 0x23 picks the handler: 0x0a set, 0x00 read file, 0x03 success. The length
    // leaves out the first byte and the closing zero, so the first frame has 9 + 2 = 11, 0x0b.
    const Case cases[] = {
        {"01" "000b000001" "230a0200" "0100" "00", "iESetHandler() not handled in \"DebugCnfgDb\""},
        {"01" "0009000001" "23000000" "00", "iEReadFileHandler() not handled in \"DebugCnfgDb\""},
        {"01" "0009000001" "23030000" "00", "iESuccessRespHandler() not handled in \"DebugCnfgDb\""},
    };
    for (const Case &c : cases) {
        LogCapture log;
        const QByteArray frame = QByteArray::fromHex(c.frame);
        ctl->commMgr()->processFrame(reinterpret_cast<const std::uint8_t *>(frame.constData()), size_t(frame.size()));
        EXPECT_TRUE(Logged(log, c.line)) << c.line;
    }
    EXPECT_EQ(root.readFile(kFile), before);
    EXPECT_EQ(debug->serverPort(), 514);
}

TEST_F(DebugCnfgAtQueueTest, PacketCaptureSwitch)
{
    std::vector<std::string> flags;
    // The lambda holds flags by reference and the connection has no context object, so it lasts as
    // long as debug does. Nothing may emit this signal once the test body has returned.
    QObject::connect(debug, &BaseConfig::sigEnableFlagChanged,
                     [&](quint8 f, bool on) { flags.push_back(std::to_string(f) + (on ? " on" : " off")); });
    // Refused: the flag stays, both signals still come.
    EXPECT_FALSE(debug->submitPcapData());
    EXPECT_FALSE(debug->pcapEnableFlag());

    ctl->registerCommMgr();
    EXPECT_TRUE(debug->submitPcapData());
    EXPECT_TRUE(debug->pcapEnableFlag());
    EXPECT_TRUE(debug->submitPcapData());
    EXPECT_FALSE(debug->pcapEnableFlag());
    // The data word is 0 when capture is switched on and 1 when it is switched off. The refused
    // first call put nothing on the queue, so there are two frames, not three.
    EXPECT_EQ(received(), (std::vector<std::string>{"01" "08" "0d0000" "01" "03" "1f" "0400" "00000000",
                                                   "01" "08" "0d0000" "01" "03" "1f" "0400" "01000000"}));
    // The daemon reports capture stopped, even when it already was.
    const QByteArray stop = QByteArray::fromHex("01" "080d000001" "031f0400" "01000000" "00");
    ctl->commMgr()->processFrame(reinterpret_cast<const std::uint8_t *>(stop.constData()), size_t(stop.size()));
    // One entry per event: the refused call, on, off, and the daemon's stop. The first and last
    // report "off" although the flag did not change.
    EXPECT_EQ(flags, (std::vector<std::string>{"198 off", "198 on", "198 off", "198 off"}));
}

}  // namespace
