// The GUI's handlers against the daemon's real packer and reader, in two
// processes on the real queue.
#include "GuiLink.h"

#include "common/UiFeature.h"

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace {

// Adds the second process to GuiLink. The peer finds the queue by its key and never creates it, so
// daemon() works only after SetUp() has registered the controller's link.
class DaemonPeer : public GuiLink {
protected:
    // Runs the daemon side with these commands; its printed lines.
    QStringList daemon(const QStringList &commands)
    {
        // The call blocks until the peer has exited, so whatever it sent is already queued when
        // pump() runs. The 20 seconds must outlast "recv", which polls up to 500 times at 10 ms,
        // about 5 seconds. The peer exits with 2 without a queue and with 1 at the first command
        // that fails.
        QProcess p;
        p.start(QStringLiteral(DAEMON_PEER), commands);
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList lines;
        // The daemon code linked into the peer may print lines of its own, so only those with the
        // prefix of ReceiveOne()'s printf are kept.
        for (const QString &l : QString::fromLatin1(p.readAllStandardOutput()).split('\n'))
            if (l.startsWith(QStringLiteral("digits ")))
                lines << l;
        return lines;
    }
};

TEST_F(DaemonPeer, SplitCallKeepsRedirectTextsAndEveryMember)
{
    // The literal has 25 characters and left(24) drops the last one, so name and number both have
    // 24.
    const QString full24 = QStringLiteral("Redirected from Reception").left(24);
    const QString number24(24, QLatin1Char('7'));
    // "\\n" puts a backslash and an n into the argument; SendPbxText() turns each pair into a real
    // line end.
    QString text = QStringLiteral("100\\n01205\\n01315\\n015") + QString(24, QLatin1Char('C')) +
                   QStringLiteral("\\n014") + QString(24, QLatin1Char('1')) + QStringLiteral("\\n021") + full24 +
                   QStringLiteral("\\n020") + number24 + QStringLiteral("\\n");
    // Each member takes three lines. For m = 5 they are 04405, 019M05 and 0183005.
    for (int m = 0; m < 21; ++m)
        text += QStringLiteral("044%1\\n019M%1\\n018%2\\n").arg(m, 2, 10, QLatin1Char('0')).arg(3000 + m);
    daemon({QStringLiteral("pbx ") + text});
    // More than one queue message: the last part follows in the next one.
    EXPECT_EQ(pump(), 2);

    EXPECT_EQ(call->count(), 1);
    EXPECT_EQ(call->activeCallRedirectPartyName(0), full24);
    EXPECT_EQ(call->activeCallRedirectPartyNumber(0), number24);
    ConferenceCallModel *members = call->getConferenceCallModel();
    ASSERT_EQ(members->listCount(), 21);
    for (int m = 0; m < 21; ++m) {
        EXPECT_EQ(members->callId(quint8(m)), m);
        EXPECT_EQ(members->name(quint8(m)), QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(members->number(quint8(m)), QString::number(3000 + m));
    }
    // Index 21 is one past the last member and must read as empty.
    EXPECT_EQ(members->name(21), QString());

    // A later update without them clears the redirect texts.
    daemon({QStringLiteral("pbx 100\\n01205\\n01315\\n")});
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(call->activeCallRedirectPartyName(0), QString());
    EXPECT_EQ(call->activeCallRedirectPartyNumber(0), QString());
}

TEST_F(DaemonPeer, DigitEditsPackedByTheDaemon)
{
    struct Case {
        const char *name;
        const char *start;  // sent, then acknowledged or still pending
        bool acked;
        const char *typed;  // typed while the record is pending
        const char *daemon;
        std::string buffer;
        std::vector<std::string> sentBack;
    };
    // In the last case 12345 loses one digit from the front and becomes 2345, then 777 written
    // from position 2 gives 23777. The sent position moved from 5 to 4 with the delete, so the
    // acknowledge sends only the 7 at column 4.
    const Case cases[] = {
        {"number written on an empty buffer goes back", "", true, "", "digit 06 0 0 0812", "0812", {DigitRecord(0, "0812")}},
        {"delete from the front", "12345", true, "12345", "digit 01 3 0", "45", {}},
        {"acknowledge sends what was typed meanwhile", "12", false, "123", "digit 08 0 0", "123", {DigitRecord(2, "3")}},
        {"delete, rewrite and acknowledge in one IE", "12345", false, "12345", "digit 0f 1 2 777", "23777",
         {DigitRecord(4, "7")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        digits->setAckPendingStatus(false);
        digits->setDigitBuffer(QString());
        digits->setDigitBuffer(QString::fromLatin1(c.start));
        if (c.acked)
            digits->setAckPendingStatus(false);
        digits->setDigitBuffer(QString::fromLatin1(c.typed));
        // Drops the records caused by the setup, so the last check sees only what the daemon's
        // edit triggered.
        sent();
        daemon({QString::fromLatin1(c.daemon)});
        EXPECT_EQ(pump(), 1);
        EXPECT_EQ(digits->digitBuffer().toStdString(), c.buffer);
        EXPECT_EQ(sent(), c.sentBack);
    }
}

TEST_F(DaemonPeer, DaemonReadsTheDigitRecordAsColumnAndDigits)
{
    digits->setDigitBuffer(QStringLiteral("0812"));
    EXPECT_EQ(daemon({QStringLiteral("recv")}), QStringList{QStringLiteral("digits column 0 text 0812")});
    // Column 255 marks digits sent outside the buffer; they do not move the sent position, which
    // stays at 4 for the step below.
    digits->sendDigitInNoneMode(QStringLiteral("5#"));
    EXPECT_EQ(daemon({QStringLiteral("recv")}), QStringList{QStringLiteral("digits column 255 text 5#")});
    // The acknowledge lets the rest go, from where the daemon stopped.
    digits->setDigitBuffer(QStringLiteral("081234"));
    // The length is passed explicitly because the data holds a zero byte. Four characters of
    // 081234 had gone out, so the next record starts at column 4 with 34.
    digits->update(IE_DIGIT_ACK, 0xFF, "\x08\x00\x01", 3);
    EXPECT_EQ(daemon({QStringLiteral("recv")}), QStringList{QStringLiteral("digits column 4 text 34")});
}

}  // namespace
