// The board simulator's keypad on the call screen: keys read by the main
// window's reader reach the dial box or the call screen, and the python
// daemon peer on the real queue reads the Digit IEs and acknowledges them.
#include "CallScreenFixture.h"

#include "CallEditBox.h"
#include "CallScreen.h"
#include "KeypadReader.h"

#include "common/UiFeature.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#include "simboard/Process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

class KeypadPeerTest : public CallScreenTest {
protected:
    void SetUp() override
    {
        CallScreenTest::SetUp();
        ASSERT_TRUE(board.start());
        ASSERT_TRUE(keypad.open());
    }
    void TearDown() override
    {
        board.stop();
        CallScreenTest::TearDown();
    }
    // A key on the board, read as the GUI's loop reads it.
    void press(const std::string &key)
    {
        ASSERT_EQ(board.command("key " + key), "ok");
        int read = 0;
        for (int i = 0; i < 100 && read == 0; ++i)
            read = keypad.poll();
        ASSERT_GT(read, 0) << key;
    }
    // The daemon peer runs its commands; then the GUI reads what it sent.
    // Its output: one JSON object a line.
    QList<QJsonObject> daemon(const QStringList &commands)
    {
        QProcess peer;
        peer.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(UIQUEUE_PEER), QStringLiteral("--role"), QStringLiteral("daemon")} + commands);
        EXPECT_TRUE(peer.waitForFinished(20000));
        EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
        while (ctl->commMgr()->msgHandler()) {
        }
        QList<QJsonObject> out;
        for (const QByteArray &line : peer.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }
    // Digit records the daemon peer finds waiting, as "index:digits".
    QStringList digitRecords()
    {
        QStringList records;
        for (const QJsonObject &frame : daemon({QStringLiteral("drain")}))
            for (const QJsonValue &m : frame.value(QStringLiteral("messages")).toArray())
                for (const QJsonValue &ie : m.toObject().value(QStringLiteral("ies")).toArray()) {
                    if (m.toObject().value(QStringLiteral("type")).toInt() != MSG_TYPE_DIGIT ||
                        ie.toObject().value(QStringLiteral("ie")).toInt() != IE_DIGIT_DIGITS)
                        continue;
                    const QByteArray data = QByteArray::fromHex(ie.toObject().value(QStringLiteral("data")).toString().toLatin1());
                    records << QStringLiteral("%1:%2").arg(int(quint8(data.at(2)))).arg(QString::fromLatin1(data.mid(4).constData()));
                }
        return records;
    }
    // The daemon's acknowledgement of the last digit record.
    void acknowledge()
    {
        daemon({QStringLiteral("send %1 %2 %3 %4")
                    .arg(MSG_TYPE_DIGIT)
                    .arg(IE_DIGIT_ACK)
                    .arg(UI_IE_NO_SUB)
                    .arg(QStringLiteral("%1").arg(DIGIT_PRESENT_ACK, 2, 16, QLatin1Char('0')) + "0001")});
    }

    simhw::SimboardProcess board;
    KeypadReader keypad;
};

TEST_F(KeypadPeerTest, HomeScreenDigitsOpenTheDialBoxAndLeaveAgainstTheDaemonsAcknowledgement)
{
    ASSERT_EQ(window->getCurrentScreenState(), ScreenHome);
    press("2");
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    ASSERT_TRUE(dial()->isVisible());
    EXPECT_EQ(digitRecords(), QStringList({"0:2"}));

    // Typed before the acknowledgement: held back, then one record.
    press("0");
    press("1");
    EXPECT_EQ(dial()->text(), "201");
    EXPECT_EQ(digitRecords(), QStringList());
    acknowledge();
    EXPECT_EQ(digitRecords(), QStringList({"1:01"}));
    acknowledge();
    EXPECT_EQ(digitRecords(), QStringList()) << "nothing twice";
    EXPECT_EQ(dial()->text(), "201");
}

TEST_F(KeypadPeerTest, ConnectedCallInModeZeroSendsEachKeyAtOnce)
{
    pbx({call(1, 3), call(1, 4, QStringLiteral("0050\\n"))});
    ASSERT_TRUE(screen()->isVisible());
    screen()->setFocus();
    digitRecords();
    press("5");
    press("#");
    EXPECT_EQ(digitRecords(), QStringList({"255:5", "255:#"}));
    EXPECT_EQ(dial()->text(), "");
}

}  // namespace
