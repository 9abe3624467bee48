// The dialled-digit exchange: what goes to the daemon after each key, edit
// and acknowledge, and how the daemon's edits change the buffer.
#include "GuiLink.h"

#include "CallBytes.h"

#include "common/UiFeature.h"
#include "common/UiMsg.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace {

// Hex of one outbound digit record as the daemon finds it on the queue.

struct Step {
    const char *what;
    // Runs when run() reaches the step, not when the table is built.
    std::function<void()> act;
    // Records this step alone must put on the queue, in order; empty means that nothing may go
    // out.
    std::vector<std::string> frames;
    std::string buffer;
    // Number of characters from the front already handed over, and so the column of the next
    // record.
    int sentIndex;
    // True while a record waits for its acknowledge; keys typed meanwhile change only the buffer.
    bool pending;
};

// The helpers return closures instead of acting, so a scenario can be written as a table and
// played in order by run().
class Digits : public GuiLink {
protected:
    void reset()
    {
        // The link comes up first because an earlier scenario may have left it down. Setting an
        // empty text then puts the sent position back to 0, and sent() throws away leftover
        // frames.
        ctl->commMgr()->setVoipApplReady(true);
        digits->setAckPendingStatus(false);
        digits->setDigitBuffer(QString());
        sent();
    }
    std::function<void()> set(const char *text)
    {
        // Only the pointer is captured, so the text must outlive the scenario, as literals and
        // long130 do.
        return [this, text] { digits->setDigitBuffer(QString::fromLatin1(text)); };
    }
    std::function<void()> fromDaemon(quint8 ie, QByteArray data)
    {
        // Enters at the slot that CommMgr's digit signal is connected to, so no queue is involved
        // on the way in. The data is captured by value and stays valid until the step runs.
        return [this, ie, data] { ctl->updateDigitData(ie, UI_IE_NO_SUB, data.constData(), quint16(data.size())); };
    }
    std::function<void()> ack() { return fromDaemon(IE_DIGIT_ACK, DigitIeData(DIGIT_PRESENT_ACK, 0, 0, "")); }
    std::function<void()> update(int index, const char *text)
    {
        return fromDaemon(IE_DIGIT_DIGITS, DigitIeData(DIGIT_PRESENT_INDEX | DIGIT_PRESENT_DIGITS, 0, index, text));
    }
    std::function<void()> remove(int n)
    {
        return fromDaemon(IE_DIGIT_DELETE, DigitIeData(DIGIT_PRESENT_DELETE, n, 0, ""));
    }
    std::function<void()> link(bool up)
    {
        // Changes the ready flag only. A step that needs the attach signal, which makes the
        // handler resume, emits it itself.
        return [this, up] { ctl->commMgr()->setVoipApplReady(up); };
    }
    // Steps build on the state left by the one before, so their order matters. sent() empties the
    // queue at each step, which ties every frame to the step that caused it.
    void run(const char *scenario, const std::vector<Step> &steps)
    {
        SCOPED_TRACE(scenario);
        reset();
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(sent(), s.frames);
            EXPECT_EQ(digits->digitBuffer().toStdString(), s.buffer);
            EXPECT_EQ(digits->getSentIndex(), s.sentIndex);
            EXPECT_EQ(digits->getAckPending(), s.pending);
        }
    }
};

TEST_F(Digits, StateMachine)
{
    const std::string long130(130, '1');
    // The first key goes out at once and the next two wait. The first acknowledge sends 23 from
    // column 1 and leaves that record pending; the second finds nothing left and clears the flag.
    run("keys typed before the acknowledge go in one record", {
        {"1", set("1"), {DigitRecord(0, "1")}, "1", 1, true},
        {"12", set("12"), {}, "12", 1, true},
        {"123", set("123"), {}, "123", 1, true},
        {"ack", ack(), {DigitRecord(1, "23")}, "123", 3, true},
        {"ack", ack(), {}, "123", 3, false},
        {"same text again", set("123"), {}, "123", 3, false},
    });
    // Moving the position back to 2 makes 945 count as unsent, so that part goes out again.
    // Position 7 lies beyond the five characters and changes nothing.
    run("a replaced character goes out again", {
        {"12345", set("12345"), {DigitRecord(0, "12345")}, "12345", 5, true},
        {"ack", ack(), {}, "12345", 5, false},
        {"cursor at 2", [this] { digits->setAckIndex(2); }, {}, "12345", 2, false},
        {"12945", set("12945"), {DigitRecord(2, "945")}, "12945", 5, true},
        {"cursor past the end", [this] { digits->setAckIndex(7); }, {}, "12945", 5, true},
    });
    // Deleting more than the buffer holds is refused whole. Deleting 3 of 5 also moves the sent
    // position from 5 to 2, so 45 still counts as sent.
    run("the daemon deletes from the front", {
        {"12345", set("12345"), {DigitRecord(0, "12345")}, "12345", 5, true},
        {"delete 6 ignored", remove(6), {}, "12345", 5, true},
        {"delete 3", remove(3), {}, "45", 2, true},
    });
    // The rewrite drops everything from position 2 on, so 12345 becomes 1299. The daemon's own
    // digits count as sent and the position ends at 4, where the typed 5 then starts.
    run("the daemon rewrites from a position; a later key goes out", {
        {"12345", set("12345"), {DigitRecord(0, "12345")}, "12345", 5, true},
        {"ack", ack(), {}, "12345", 5, false},
        {"99 from 2", update(2, "99"), {}, "1299", 4, false},
        {"position past the end ignored", update(5, "7"), {}, "1299", 4, false},
        {"5 typed", set("12995"), {DigitRecord(4, "5")}, "12995", 5, true},
    });
    // Unlike the rewrite above, text arriving in an empty buffer with nothing pending counts as
    // unsent and is returned from column 0.
    run("the daemon's number on an idle empty buffer goes back", {
        {"0812 from 0", update(0, "0812"), {DigitRecord(0, "0812")}, "0812", 4, true},
    });
    run("an acknowledge while nothing is pending sends the rest", {
        {"12", set("12"), {DigitRecord(0, "12")}, "12", 2, true},
        {"123", set("123"), {}, "123", 2, true},
        {"reset pending", [this] { digits->setAckPendingStatus(false); }, {}, "123", 2, false},
        {"ack", ack(), {DigitRecord(2, "3")}, "123", 3, true},
    });
    run("none mode leaves the buffer alone", {
        {"1", set("1"), {DigitRecord(0, "1")}, "1", 1, true},
        {"5 in none mode", [this] { digits->sendDigitInNoneMode("5"); }, {DigitRecord(255, "5")}, "1", 1, true},
        {"empty text resets", set(""), {}, "", 0, false},
    });
    // A refused send leaves the position and the pending flag as they were. That is why 123 later
    // goes out whole from column 0, and why the attach signal sends just the 4 from column 3.
    run("digits the link refused go later", {
        {"link down", link(false), {}, "", 0, false},
        {"12", set("12"), {}, "12", 0, false},
        {"link up, 123", [this] { link(true)(); digits->setDigitBuffer("123"); }, {DigitRecord(0, "123")}, "123", 3, true},
        {"ack", ack(), {}, "123", 3, false},
        {"link down, 1234", [this] { link(false)(); digits->setDigitBuffer("1234"); }, {}, "1234", 3, false},
        {"daemon attached", [this] { link(true)(); emit ctl->commMgr()->sigVoipApplAttached(); }, {DigitRecord(3, "4")},
         "1234", 4, true},
    });
    // One record carries at most 120 characters, so 130 digits need a second record of 10 at
    // column 120. The buffer itself is cut at 255.
    run("a long text goes in parts, one per acknowledge", {
        {"130 digits", set(long130.c_str()), {DigitRecord(0, std::string(120, '1'))}, long130, 120, true},
        {"ack", ack(), {DigitRecord(120, std::string(10, '1'))}, long130, 130, true},
        {"300 digits kept to 255", [this] { digits->setDigitBuffer(QString(300, QLatin1Char('2'))); }, {},
         std::string(255, '2'), 130, true},
    });
    // The parts apply in the order delete, rewrite, acknowledge. 12345 becomes 2345 with position
    // 4, then 23777, and the acknowledge sends the 7 from column 4.
    run("delete, rewrite and acknowledge in one IE", {
        {"12345", set("12345"), {DigitRecord(0, "12345")}, "12345", 5, true},
        {"delete 1, 777 from 2, ack",
         fromDaemon(IE_DIGIT_DELETE, DigitIeData(DIGIT_PRESENT_DELETE | DIGIT_PRESENT_INDEX | DIGIT_PRESENT_DIGITS |
                                            DIGIT_PRESENT_ACK, 1, 2, "777")),
         {DigitRecord(4, "7")}, "23777", 5, true},
    });
    // The flags promise fields that the cut data cannot hold, so neither buffer, position nor
    // pending flag may change.
    run("an IE shorter than its flags is dropped", {
        {"12", set("12"), {DigitRecord(0, "12")}, "12", 2, true},
        {"short update",
         fromDaemon(IE_DIGIT_DIGITS, DigitIeData(DIGIT_PRESENT_INDEX | DIGIT_PRESENT_DIGITS, 0, 0, "9").left(60)),
         {}, "12", 2, true},
        {"flags only", fromDaemon(IE_DIGIT_DELETE, QByteArray(1, char(DIGIT_PRESENT_DELETE))), {}, "12", 2, true},
    });
}

TEST_F(Digits, BufferChangeIsAnnouncedEvenWhenTheTextStays)
{
    int changes = 0;
    QObject::connect(digits, &DigitMsgHandler::sigDigitBufferChanged, [&] { ++changes; });
    // Goes through the Qt property by name, the way a QML binding writes it; the second call sets
    // the same text directly and must still emit.
    digits->setProperty("digitBuffer", QStringLiteral("5"));
    digits->setDigitBuffer(QStringLiteral("5"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(digits->property("digitBuffer").toString(), QStringLiteral("5"));
    EXPECT_EQ(DigitMsgHandler::getInstant(), digits);
}

}  // namespace
