// Dialled digits: the dial box against the real digit handler and queue,
// the keypad's digits on the home screen and the call screen.
#include "CallScreenFixture.h"

#include "CallBytes.h"
#include "DaemonCalls.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "DigitMsgHandler.h"
#include "FacilityBar.h"
#include "LineEdit.h"
#include "MenuBarIcon.h"
#include "TextLabel.h"

#include "common/UiFeature.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Plays both ends of the digit exchange: daemonDigit() feeds digit IEs to the controller,
// sendKey() types into the line edit, and digitRecords() uses up the queued frames, so each
// expectation covers only the steps since the previous read.
class DialTest : public CallScreenTest {
protected:
    // Digit records sent since the last call, as "index:digits".
    QStringList digitRecords() { return DigitRecords(sent()); }
    void daemonDigit(quint8 ie, quint8 flags, int del = 0, int index = 0, const char *text = "")
    {
        const QByteArray b = DigitIeData(flags, del, index, text);
        ctl->updateDigitData(ie, UI_IE_NO_SUB, b.constData(), quint16(b.size()));
    }
    void ack() { daemonDigit(IE_DIGIT_ACK, DIGIT_PRESENT_ACK); }
    void sendKey(int keyCode, const QString &text = QString())
    {
        // Goes straight to the line edit whatever has the focus, and sends a press without a
        // release.
        QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
        QCoreApplication::sendEvent(dial()->lineEditWidget(), &press);
    }
    // A dialling call in the given edit mode with the dial box shown.
    void dialling(int mode)
    {
        // The call appears in state 3 and then moves to state 1, with the mode as last digit of
        // the 005 line: mode 1 gives "0051". The frames this causes are dropped afterwards, so a
        // test starts with no records.
        pbx({call(1, 3), call(1, 1, QStringLiteral("005%1\\n0111\\n").arg(mode))});
        ASSERT_TRUE(dial()->isVisible());
        sent();
    }
};

TEST_F(DialTest, DigitsOnTheHomeScreenOpenTheDialBoxAndLeaveAgainstAcknowledgements)
{
    ASSERT_EQ(window->getCurrentScreenState(), ScreenHome);
    key('2');
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    EXPECT_TRUE(screen()->isVisible());
    ASSERT_TRUE(dial()->isVisible());
    EXPECT_TRUE(dial()->lineEditWidget()->hasFocus());
    EXPECT_EQ(digitRecords(), QStringList({"0:2"}));
    key('0');
    key('1');
    EXPECT_EQ(dial()->text(), "201");
    EXPECT_TRUE(digitRecords().isEmpty()) << "an acknowledgement is pending";
    // The acknowledgement releases both held digits as one record that starts at index 1, behind
    // the 2 already sent.
    ack();
    EXPECT_EQ(digitRecords(), QStringList({"1:01"}));
    EXPECT_EQ(dial()->text(), "201");
    EXPECT_EQ(gDigitMsgHandlerDb->digitBuffer(), "201");
    GrabToPng(window, "callscreen_dialling");

    // The bar of a dialling call with digits: More and the disabled
    // release-less plus.
    pbx({call(1, 1, "029083\\n")});
    EXPECT_EQ(bar()->button(1)->getFeatureId(), 109);
    EXPECT_FALSE(bar()->button(1)->getEnable());
}

TEST_F(DialTest, DigitEntryOverwritesAndResends)
{
    dialling(1);
    // Acknowledging after every key makes each digit leave as a record of its own; without it the
    // later ones would be held back and joined.
    for (const char *k : {"1", "2", "3"}) {
        dial()->setDigitBuffer(QString::fromLatin1(k));
        ack();
    }
    EXPECT_EQ(digitRecords(), QStringList({"0:1", "1:2", "2:3"}));
    EXPECT_EQ(dial()->getCursorIndex(), 3);
    sendKey(Qt::Key_Left);
    sendKey(Qt::Key_Left);
    EXPECT_EQ(dial()->getCursorIndex(), 1);
    // With the cursor at 1 the 5 replaces the 2, so 123 becomes 153. The record carries everything
    // from the changed index to the end, hence "1:53" and not "1:5".
    sendKey(Qt::Key_5, "5");
    EXPECT_EQ(dial()->text(), "153");
    EXPECT_EQ(dial()->getCursorIndex(), 2);
    EXPECT_EQ(digitRecords(), QStringList({"1:53"}));
    ack();
    // The same digit again sends nothing anew.
    sendKey(Qt::Key_Left);
    sendKey(Qt::Key_5, "5");
    EXPECT_EQ(dial()->text(), "153");
    EXPECT_EQ(digitRecords(), QStringList());
    // Keys 10 and 11 are the star and the hash.
    sendKey(Qt::Key_Right);
    sendKey(Qt::Key_Right);
    dial()->setDigitBuffer("10");
    ack();
    dial()->setDigitBuffer("11");
    EXPECT_EQ(dial()->text(), "153*#");
    // Backspace edits the text only; the buffer follows with the next key.
    sendKey(Qt::Key_Backspace);
    EXPECT_EQ(dial()->text(), "153*");
    EXPECT_EQ(gDigitMsgHandlerDb->digitBuffer(), "153*#");
}

TEST_F(DialTest, ShortenedBufferBehindTheCursorAppends)
{
    dialling(1);
    for (const char *k : {"1", "2", "3"}) {
        dial()->setDigitBuffer(QString::fromLatin1(k));
        ack();
    }
    sent();
    // The daemon takes two digits back: the cursor stands past the text.
    daemonDigit(IE_DIGIT_DELETE, DIGIT_PRESENT_DELETE, 2);
    const QString left = dial()->text();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(dial()->getCursorIndex(), 3);
    // The cursor still says 3 while one digit is left, so the 7 must land directly behind that
    // digit and not at index 3. In mode 2 a further key then leaves this text unchanged.
    dial()->setDigitBuffer("7");
    EXPECT_EQ(dial()->text(), left + "7");
    dial()->setEditMode(2);
    dial()->setDigitBuffer("2");
    EXPECT_EQ(dial()->text(), left + "7");
}

TEST_F(DialTest, MultiTapLetters)
{
    // Repeating a key before the time-out replaces the pending letter, so "22" ends as C. Another
    // key commits it, as in "23", and so does the time-out, which is why "2.2" gives two letters.
    struct Case {
        const char *keys;  // "." lets the 1000 ms pass
        const char *text;
    } cases[] = {
        {"2", "B"},   {"22", "C"},   {"222", "a"}, {"2.", "B"},  {"23", "BE"},
        {"*", " "},   {"**", "+"},   {"***", "0"}, {"#", " "},   {"2.2", "BB"},
    };
    dialling(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        dial()->setDefaultData();
        for (const char *k = c.keys; *k; ++k) {
            if (*k == '.')
                FireTimer(dial(), "multiTapTimer");
            else
                dial()->setDigitBuffer(QString(QChar(*k)));
        }
        EXPECT_EQ(dial()->text(), c.text);
    }
    EXPECT_TRUE(digitRecords().isEmpty()) << "multi-tap keeps its letters locally";
    dial()->setDefaultData();
    dial()->setDigitBuffer("2");
    dial()->setDigitBuffer("3");
    // The cursor counts committed letters only: the pending E is not counted until the timer runs
    // out, which moves the cursor from 1 to 2.
    EXPECT_EQ(dial()->getCursorIndex(), 1) << "B committed, E pending";
    FireTimer(dial(), "multiTapTimer");
    EXPECT_EQ(dial()->getCursorIndex(), 2);
}

TEST_F(DialTest, EditModesAndReset)
{
    dialling(0);
    EXPECT_EQ(dial()->getEditMode(), 1) << "number entry never runs in mode 0";
    // Mode 0 has to be set by hand here, since the 005 line with a 0 left the box in mode 1. In
    // mode 0 digits are still added to the text, but the cursor stays at 0 and no record leaves.
    dial()->setEditMode(0);
    dial()->setDigitBuffer("4");
    dial()->setDigitBuffer("5");
    EXPECT_EQ(dial()->text(), "45");
    EXPECT_EQ(dial()->getCursorIndex(), 0);
    EXPECT_EQ(dial()->getMaxCurPos(), 2);
    EXPECT_TRUE(digitRecords().isEmpty());
    dial()->setEditMode(3);
    EXPECT_EQ(dial()->lineEditWidget()->echoMode(), QLineEdit::Password);
    dial()->setEditMode(1);
    EXPECT_EQ(dial()->lineEditWidget()->echoMode(), QLineEdit::Normal);
    // Filled first so that the reset has a placeholder to clear along with the text.
    dial()->changePlaceHolderString("Dial...");
    dial()->setDefaultData();
    EXPECT_EQ(dial()->text(), "");
    EXPECT_EQ(dial()->placeHolder()->getText(), "");
    EXPECT_EQ(gDigitMsgHandlerDb->digitBuffer(), "");
}

// Dial keys on the call screen by call state, edit mode and processing.
TEST_F(DialTest, CallScreenKeyTable)
{
    // A key takes one of three ways: into the dial box, straight out with index 255 while the box
    // stays empty, or nowhere. In state 4 with mode 0 the processing flag turns the direct digit
    // into a toast, while in state 3 the digit still goes out.
    struct Case {
        int state;
        int mode;
        bool processing;
        const char *typed;   // into the dial box
        const char *direct;  // sent at once
        bool toast;
    } cases[] = {
        {3, 0, true, "", "5", false},
        {3, 1, false, "5", "", false},
        {4, 0, false, "", "5", false},
        {4, 1, false, "", "", false},
        {4, 0, true, "", "", true},
        {8, 0, false, "5", "", false},
    };
    int id = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.mode << "/" << c.processing);
        pbx({call(id, 3), call(id, c.state, QStringLiteral("005%1\\n").arg(c.mode))});
        // Set after the call records are in, so the key meets exactly the flag of its row.
        screen()->setIsOGProcessing(c.processing);
        screen()->setFocus();
        sent();
        journal();
        // Sent to the call screen and not to the line edit, so the screen's own key handling picks
        // the way. The key counts as accepted even in the row where it has no effect.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
        QCoreApplication::sendEvent(screen(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(dial()->text(), c.typed);
        const QStringList records = digitRecords();
        EXPECT_EQ(records.join(","), *c.typed ? "0:5" : (*c.direct ? "255:5" : ""));
        EXPECT_EQ(journal().filter("toast").size(), c.toast ? 1 : 0);
        // Undoes what the row changed, flag, text, box and call, so the next row starts clean
        // under a new id.
        screen()->setIsOGProcessing(false);
        dial()->setDefaultData();
        dial()->changeVisibility(false);
        pbx({call(id, 0)});
        respond(2);
        ++id;
    }
}

}  // namespace
