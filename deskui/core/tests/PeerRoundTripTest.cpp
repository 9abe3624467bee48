// The link against the python daemon peer on a real message queue.
#include "CommMgr.h"

#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/msg.h>
#include <vector>

namespace {

// Removes the queue when the test ends, however it ends.
struct QueueRemover {
    // Held by reference, so the link has to outlive this object. The test declares the link first,
    // and locals are destroyed in reverse order.
    const CommMgr &link;
    ~QueueRemover()
    {
        // A negative id means there is no queue, so msgctl is left alone.
        if (link.queueId() >= 0)
            msgctl(link.queueId(), IPC_RMID, nullptr);
    }
};

// The decoded frames the peer printed.
std::vector<QJsonObject> Frames(const QByteArray &out)
{
    std::vector<QJsonObject> frames;
    for (const QByteArray &line : out.split('\n')) {
        // A line that is not a JSON object parses to an empty one, which has no "messages" and is
        // dropped. That also covers the empty piece after the last newline.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("messages"))
            frames.push_back(o);
    }
    return frames;
}

TEST(PeerRoundTrip, ConfigRequestAndItsAnswer)
{
    phonetest::TempPhoneRoot root;
    CommMgr link;
    QueueRemover remover{link};
    ASSERT_TRUE(link.registerService());
    std::vector<std::string> events;
    QObject::connect(&link, &CommMgr::sigVoipApplAttached, [&] { events.push_back("attached"); });
    QObject::connect(&link, &CommMgr::sigUpdateConfigData, [&](quint8 ie, quint8 sub, const void *, quint16 len) {
        events.push_back("config " + std::to_string(ie) + "/" + std::to_string(sub) + " len " + std::to_string(len));
    });

    QProcess peer;
    peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "serve-config 1 20"});
    ASSERT_TRUE(peer.waitForStarted(10000));

    // The record runs from 0xA0 to 0xB5, so each of its 22 bytes differs and a shifted or swapped
    // byte shows up in the hex comparison below.
    std::uint8_t record[22];
    for (unsigned i = 0; i < sizeof(record); ++i)
        record[i] = std::uint8_t(0xA0 + i);
    std::uint8_t msg[64];
    const size_t n = UiMsgBuildOneIe(msg, sizeof(msg), MSG_TYPE_CONFIG, IE_CNFG_DEBUG, SUB_IE_CNFG_SET, record,
                                     sizeof(record));
    ASSERT_TRUE(link.submitData(QByteArray(reinterpret_cast<const char *>(msg), int(n))));

    // Waiting for the exit first means the output read next is complete.
    ASSERT_TRUE(peer.waitForFinished(30000));
    const QByteArray out = peer.readAllStandardOutput();
    EXPECT_EQ(peer.exitCode(), 0) << out.toStdString() << peer.readAllStandardError().toStdString();

    const std::vector<QJsonObject> frames = Frames(out);
    ASSERT_EQ(frames.size(), 1u) << out.toStdString();
    EXPECT_EQ(frames[0]["mtype"].toInt(), MSTR_SEND_MSG);
    EXPECT_EQ(frames[0]["count"].toInt(), 1);
    const QJsonObject m = frames[0]["messages"].toArray()[0].toObject();
    EXPECT_EQ(m["name"].toString(), "Config");
    // The message is 9 bytes longer than the 22-byte record it carries.
    EXPECT_EQ(m["length"].toInt(), 31);
    const QJsonObject ie = m["ies"].toArray()[0].toObject();
    EXPECT_EQ(ie["ie"].toInt(), 35);
    EXPECT_EQ(ie["sub"].toInt(), 10);
    EXPECT_EQ(ie["data"].toString().toStdString(), QByteArray(reinterpret_cast<const char *>(record), 22).toHex().toStdString());

    // A System V queue keeps its messages after the sender has exited, so the answer can still be
    // taken here. The attach signal must come before the configuration one, whose sub-IE is 3
    // where the request had 10, with no data.
    EXPECT_TRUE(link.msgHandler());
    EXPECT_EQ(events, (std::vector<std::string>{"attached", "config 35/3 len 0"}));
}

}  // namespace
