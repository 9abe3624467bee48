/*
 * Drives the GUI's end of its message link with the daemon from both sides. The walk tests hand
 * hex frames straight to processFrame, with no queue, and compare the signals and log lines that
 * result. The queue tests start the link with registerService on a real System V queue and play
 * the daemon with msgsnd and msgrcv, one message type for each direction. registerService has to
 * come first there, because it creates the queue that the helpers and msgHandler use.
 */
#include "CommMgr.h"

#include "LogCapture.h"
#include "common/UiMsg.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <vector>

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// A null pointer with size 0 gives an empty string, which suits IEs without data.
std::string ToHex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), static_cast<int>(n)).toHex().toStdString();
}

// Records every signal of the link as one line: "<kind> ie/sub [data]".
class Recorder {
public:
    // The connected lambdas hold this, so the recorder must not be destroyed while the link can
    // still emit.
    explicit Recorder(CommMgr &link)
    {
        // Builds one slot for each kind. The data is turned into text inside the slot, so the
        // events do not depend on the frame's buffer afterwards.
        auto add = [this](const char *kind) {
            return [this, kind](quint8 ie, quint8 sub, const void *data, quint16 len) {
                events.push_back(std::string(kind) + " " + std::to_string(ie) + "/" + std::to_string(sub) + " [" +
                                 ToHex(data, len) + "]");
            };
        };
        QObject::connect(&link, &CommMgr::sigUpdateConfigData, add("Config"));
        QObject::connect(&link, &CommMgr::sigUpdateNotificationData, add("Notification"));
        QObject::connect(&link, &CommMgr::sigUpdateSysInfoData, add("SysInfo"));
        QObject::connect(&link, &CommMgr::sigUpdateDssKeyData, add("DSSKey"));
        QObject::connect(&link, &CommMgr::sigUpdateDigitData, add("Digit"));
        QObject::connect(&link, &CommMgr::sigUpdateDigitAckData, add("DigitAck"));
        QObject::connect(&link, &CommMgr::sigUpdateCallData, add("Call"));
        QObject::connect(&link, &CommMgr::sigUpdateSignalData, add("Signal"));
        QObject::connect(&link, &CommMgr::sigUpdateCallView, [this] { events.push_back("CallView"); });
        QObject::connect(&link, &CommMgr::sigVoipApplAttached, [this] { events.push_back("Attached"); });
        QObject::connect(&link, &CommMgr::sigVoipApplReady, [this] { events.push_back("Ready"); });
    }
    std::vector<std::string> events;
};

// Both lists are compared whole and in order, so an extra signal or log line fails a case just
// like a missing one. The frame is hex, split into adjacent literals by field.
struct WalkCase {
    const char *name;
    const char *frame;
    std::vector<std::string> events;
    std::vector<std::string> logs;
};

// A length below 9, the 5 header bytes plus one 4-byte IE header, or an IE count of 0 makes the
// walk step on by exactly the stated length, with no spare byte. A length of 0 therefore stays on
// the same message until the count is used up. Data that runs past the frame's end is different:
// the whole frame is dropped before any signal, including those of good messages in front.
TEST(CommMgrWalk, FramesFromTheDaemon)
{
    // A frame is a count byte followed by messages. In 020d000001 the type is 2, the length 0x0d
    // and the IE count 1. The 13 bytes are the 5-byte header, the IE header 03ff0400 and 4 bytes
    // of data; the spare byte after them is not counted, so the next message starts 14 bytes on.
    // An IE header holds the IE, the sub-IE and the data length, low byte first.
    const WalkCase cases[] = {
        {"two messages, the second after the first's spare byte",
         "02" "020d000001" "03ff0400" "01000000" "00" "0809000001" "04ff0000" "00",
         {"SysInfo 3/255 [01000000]", "Signal 4/255 []"}, {}},
        {"call view once after a call message holding IE 0",
         "01" "0616000003" "03000100aa00" "00000200bbcc00" "01000000" "00",
         {"Call 3/0 [aa]", "Call 0/0 [bbcc]", "Call 1/0 []", "CallView"}, {}},
        {"no call view without IE 0", "01" "060a000001" "03000100aa" "00", {"Call 3/0 [aa]"}, {}},
        {"length below the minimum skipped by its length",
         "02" "0108000001" "000000" "0209000001" "04ff0000" "00",
         {"SysInfo 4/255 []"}, {"CommMgr: decode 0 msg 1 Notification invalid msg len 8"}},
        {"message without IEs skipped by its length",
         "02" "0109000000" "00000000" "0209000001" "04ff0000" "00",
         {"SysInfo 4/255 []"}, {"CommMgr: decode 0 msg 1 Notification no ie present"}},
        {"unknown type fails its message, the next one is still read",
         "02" "0909000001" "05000000" "00" "0009000001" "23030000" "00",
         {"Config 35/3 []"},
         {"CommMgr: Error: Invalid MsgType received from dbus 9", "CommMgr: parsing failed for ie 5",
          "CommMgr: parsing msg 9 Invalid failed"}},
        {"feature IEs from the daemon are logged, not signalled",
         "01" "070e000002" "5b000000" "00" "5c000000" "00",
         {}, {"CommMgr: Error: MSG_TYPE_FEATURE Not handle", "CommMgr: Error: MSG_TYPE_FEATURE Not handle"}},
        {"count 0", "00", {}, {}},
        {"length 0 examines the same message again, count times",
         "03" "0100000000",
         {}, {"CommMgr: decode 0 msg 1 Notification invalid msg len 0",
              "CommMgr: decode 1 msg 1 Notification invalid msg len 0",
              "CommMgr: decode 2 msg 1 Notification invalid msg len 0"}},
        {"count beyond the messages received", "02" "0209000001" "04ff0000" "00",
         {}, {"CommMgr: malformed frame of 11 bytes dropped"}},
        {"IE data beyond the bytes received", "01" "0209000001" "04ff1000" "0102",
         {}, {"CommMgr: malformed frame of 12 bytes dropped"}},
        {"IE header beyond the bytes received", "01" "0209000001" "04ff",
         {}, {"CommMgr: malformed frame of 8 bytes dropped"}},
        {"a bad second message drops the good first one too",
         "02" "0209000001" "04ff0000" "00" "02ffff00",
         {}, {"CommMgr: malformed frame of 15 bytes dropped"}},
        {"empty frame", "", {}, {"CommMgr: malformed frame of 0 bytes dropped"}},
    };
    for (const WalkCase &c : cases) {
        // A fresh link for each case, and the log capture only after it, so that just the lines
        // written by the walk are compared.
        CommMgr link;
        Recorder rec(link);
        LogCapture cap;
        const QByteArray frame = Hex(c.frame);
        link.processFrame(reinterpret_cast<const std::uint8_t *>(frame.constData()), size_t(frame.size()));
        EXPECT_EQ(rec.events, c.events) << c.name;
        EXPECT_EQ(cap.texts(), c.logs) << c.name;
    }
}

TEST(CommMgrWalk, EachTypeGivesItsOwnSignal)
{
    // Type 07 is left out: feature IEs give no signal, as the walk cases show.
    const struct {
        const char *type;
        const char *event;
    } cases[] = {
        {"00", "Config"}, {"01", "Notification"}, {"02", "SysInfo"}, {"03", "DSSKey"}, {"04", "Digit"},
        {"05", "DigitAck"}, {"06", "Call"}, {"08", "Signal"},
    };
    for (const auto &c : cases) {
        CommMgr link;
        Recorder rec(link);
        // Only the type byte varies. The length 0x0b is 5 header bytes, 4 for the IE header and 2
        // of data; IE 7 with sub-IE 8 is the same for each type.
        const QByteArray frame = Hex("01") + Hex(c.type) + Hex("0b000001" "0708" "0200" "abcd" "00");
        link.processFrame(reinterpret_cast<const std::uint8_t *>(frame.constData()), size_t(frame.size()));
        EXPECT_EQ(rec.events, (std::vector<std::string>{std::string(c.event) + " 7/8 [abcd]"})) << c.type;
    }
}

// A link on a real queue in a fresh PHONE_ROOT; the queue is removed after.
class CommMgrQueue : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A System V queue outlives the process that made it, so it has to be removed by hand. A
        // negative id means that no queue was created.
        if (link.queueId() >= 0)
            msgctl(link.queueId(), IPC_RMID, nullptr);
    }
    // ftok needs an existing directory, so a test that asks for the key before the link has
    // started must create it first.
    key_t Key() const { return ftok(root.path(UI_MSG_QUEUE_DIR).c_str(), UI_MSG_QUEUE_PROJ_ID); }
    // Puts a frame for the GUI on the queue, as the daemon does.
    bool DaemonSends(const QByteArray &text)
    {
        // msgsnd expects the long type first, and the size passed to it counts the text alone. The
        // buffer is larger than the link's limit so that a test can send an oversized frame; the
        // text must fit into these 4096 bytes.
        struct {
            long mtype;
            char mtext[4096];
        } m;
        m.mtype = IPC_MSG_FROM_VOIP_TO_UI;
        memcpy(m.mtext, text.constData(), size_t(text.size()));
        // IPC_NOWAIT turns a full queue into false instead of a test that hangs.
        return msgsnd(link.queueId(), &m, size_t(text.size()), IPC_NOWAIT) == 0;
    }
    // Takes the next frame for the daemon; empty when none.
    std::string DaemonReceives()
    {
        struct {
            long mtype;
            char mtext[UI_MSG_MAX_TEXT];
        } m;
        // The type picks out frames meant for the daemon and leaves those for the GUI on the
        // queue.
        const ssize_t n = msgrcv(link.queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT);
        return n < 0 ? std::string() : ToHex(m.mtext, size_t(n));
    }

    // Declared before link, so the temporary root is there first and goes away last.
    phonetest::TempPhoneRoot root;
    CommMgr link;
};

TEST_F(CommMgrQueue, OutboundFramesHoldCountOneAndTheMessage)
{
    // 22 different bytes, so a shifted or reordered copy would show. The message length is 5 + 4 +
    // 22 = 31, the 1f in the expected frame, and the data length is 0x16.
    QByteArray debugRecord(22, '\0');
    for (int i = 0; i < debugRecord.size(); ++i)
        debugRecord[i] = char(i);
    const struct {
        const char *name;
        std::uint8_t type, ie, sub;
        QByteArray data;
        const char *expected;
    } cases[] = {
        {"config set of the debug record", MSG_TYPE_CONFIG, IE_CNFG_DEBUG, SUB_IE_CNFG_SET, debugRecord,
         "01" "001f000001" "230a1600" "000102030405060708090a0b0c0d0e0f101112131415"},
        {"signal with a u32", MSG_TYPE_SIGNAL, 3, 31, Hex("01000000"), "01" "080d000001" "031f0400" "01000000"},
        {"digit without data", MSG_TYPE_DIGIT, 0, UI_IE_NO_SUB, QByteArray(), "01" "0409000001" "00ff0000"},
        {"feature", MSG_TYPE_FEATURE, 91, 0, Hex("05"), "01" "070a000001" "5b000100" "05"},
    };
    ASSERT_TRUE(link.registerService());
    for (const auto &c : cases) {
        std::uint8_t msg[UI_MSG_MAX_TEXT];
        // Builds the message without the leading count; submitData puts the 01 in front. Unlike
        // the daemon's frames, the expected ones end without a spare byte.
        const size_t n = UiMsgBuildOneIe(msg, sizeof(msg), c.type, c.ie, c.sub, c.data.constData(),
                                         quint16(c.data.size()));
        // Zero means that the message could not be built, and there would be nothing to send.
        ASSERT_GT(n, 0u) << c.name;
        EXPECT_TRUE(link.submitData(QByteArray(reinterpret_cast<const char *>(msg), int(n)))) << c.name;
        EXPECT_EQ(DaemonReceives(), c.expected) << c.name;
    }
}

TEST(UiMsgBuild, RefusesABufferTooSmall)
{
    std::uint8_t out[13];
    const std::uint8_t data[4] = {1, 2, 3, 4};
    // The message needs 5 + 4 + 4 = 13 bytes: with room for 12 nothing is reported as built, with
    // 13 it just fits.
    EXPECT_EQ(UiMsgBuildOneIe(out, 12, MSG_TYPE_SIGNAL, 3, 31, data, 4), 0u);
    EXPECT_EQ(UiMsgBuildOneIe(out, 13, MSG_TYPE_SIGNAL, 3, 31, data, 4), 13u);
    // A length of 2 without data is refused even though the buffer has room.
    EXPECT_EQ(UiMsgBuildOneIe(out, sizeof(out), MSG_TYPE_SIGNAL, 3, 31, nullptr, 2), 0u);
}

TEST_F(CommMgrQueue, SendIsTrueOnlyWhenTheQueueTookTheFrame)
{
    ASSERT_TRUE(link.registerService());
    EXPECT_TRUE(link.submitData(QByteArray(1023, 'a')));
    // 1023 bytes plus the count byte are exactly the 1024 allowed, and each byte prints as two hex
    // digits. One byte more is refused in the next step.
    EXPECT_EQ(DaemonReceives().size(), 2u * 1024u);
    EXPECT_FALSE(link.submitData(QByteArray(1024, 'a')));
    EXPECT_FALSE(link.submitData(QByteArray()));
    // The refused sends must not have left anything on the queue.
    EXPECT_EQ(DaemonReceives(), "");

    // Nobody reads: the queue fills and refuses.
    bool refused = false;
    // The bound ends the loop should the queue never refuse.
    for (int i = 0; i < 1000 && !refused; ++i)
        refused = !link.submitData(QByteArray(1000, 'b'));
    EXPECT_TRUE(refused);

    // Pulls the queue away from under the link, so that the next send fails in the system call
    // itself.
    msgctl(link.queueId(), IPC_RMID, nullptr);
    LogCapture cap;
    EXPECT_FALSE(link.submitData(Hex("0409000001" "00ff0000")));
    ASSERT_EQ(cap.texts().size(), 1u);
    // rfind at position 0 is a test for the beginning of the line; what follows the prefix is left
    // open.
    EXPECT_EQ(cap.texts()[0].rfind("Failed to Send Msg, err", 0), 0u);
}

TEST_F(CommMgrQueue, CreationReplacesALeftoverQueueOwnerOnly)
{
    SysMakeDirs(UI_MSG_QUEUE_DIR);
    // Stands in for a queue left by an earlier run under the same key.
    const int old = msgget(Key(), 0600 | IPC_CREAT);
    ASSERT_GE(old, 0);
    // A complete frame of 11 bytes. If the old queue were reused, the link would find this message
    // and report a SysInfo signal.
    struct {
        long mtype;
        char mtext[16];
    } m = {IPC_MSG_FROM_VOIP_TO_UI, {1, 2, 9, 0, 0, 1, 4, 0, 0, 0, 0}};
    ASSERT_EQ(msgsnd(old, &m, 11, IPC_NOWAIT), 0);

    Recorder rec(link);
    EXPECT_FALSE(link.isVoipApplReady());
    ASSERT_TRUE(link.registerService());
    EXPECT_TRUE(link.isVoipApplReady());
    EXPECT_EQ(rec.events, std::vector<std::string>{"Ready"});
    EXPECT_NE(link.queueId(), old);

    struct msqid_ds ds;
    ASSERT_EQ(msgctl(link.queueId(), IPC_STAT, &ds), 0);
    // Read and write for the owner and nothing for group or others.
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0600u);
    EXPECT_EQ(ds.msg_qnum, 0u);
    LogCapture cap;
    // An empty queue gives false without a log line, so polling it is quiet.
    EXPECT_FALSE(link.msgHandler());
    EXPECT_TRUE(cap.texts().empty());
}

TEST_F(CommMgrQueue, FirstDaemonFrameAfterEachStartAnnouncesTheDaemon)
{
    ASSERT_TRUE(link.registerService());
    // Connected after the start, so Ready is not among the first events; the second start below
    // does record it.
    Recorder rec(link);
    const QByteArray frame = Hex("01" "0209000001" "06ff0000" "00");
    ASSERT_TRUE(DaemonSends(frame));
    ASSERT_TRUE(DaemonSends(frame));
    EXPECT_TRUE(link.msgHandler());
    // The same frame again brings its SysInfo signal but no second Attached.
    EXPECT_TRUE(link.msgHandler());
    EXPECT_FALSE(link.msgHandler());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Attached", "SysInfo 6/255 []", "SysInfo 6/255 []"}));

    // A restarted GUI hears of the daemon again with its first frame.
    rec.events.clear();
    // Starting again on the same object also resets the announcement, so the next frame gives
    // Attached once more.
    ASSERT_TRUE(link.registerService());
    ASSERT_TRUE(DaemonSends(frame));
    EXPECT_TRUE(link.msgHandler());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Ready", "Attached", "SysInfo 6/255 []"}));
}

TEST_F(CommMgrQueue, OversizedFrameIsDroppedAndDoesNotBlockTheQueue)
{
    ASSERT_TRUE(link.registerService());
    Recorder rec(link);
    // 1500 bytes, above the limit of 1024. A plain msgrcv leaves a message that is too long on the
    // queue, where each later read would meet it again, so the link has to remove it.
    ASSERT_TRUE(DaemonSends(QByteArray(1500, '\1')));
    ASSERT_TRUE(DaemonSends(Hex("01" "0209000001" "07ff0000" "00")));
    LogCapture cap;
    // True although the frame was dropped: one was taken off the queue, and a caller that reads
    // until false goes on to the next.
    EXPECT_TRUE(link.msgHandler());
    EXPECT_EQ(cap.texts(), std::vector<std::string>{"CommMgr: frame longer than 1024 bytes dropped"});
    EXPECT_TRUE(link.msgHandler());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Attached", "SysInfo 7/255 []"}));
}

}  // namespace
