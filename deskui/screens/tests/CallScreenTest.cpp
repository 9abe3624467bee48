// The call screen in the main window: what it shows for the call records
// the daemon packs, what its touches and keys send, how it stacks over the
// other layers and how it gives up on unanswered requests.
#include "CallScreenFixture.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "DigitMsgHandler.h"
#include "FacilityBar.h"
#include "Image.h"
#include "LineEdit.h"
#include "LogCapture.h"
#include "ModelGlobals.h"
#include "Phone.h"
#include "MenuBarIcon.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "TextLabel.h"


#include <QApplication>
#include <QKeyEvent>

namespace {

// Each test feeds packed call records through pbx() into the call handler, then reads the active
// call box and the facility bar, and taps the window to see which frames leave. A record's text is
// a run of fields, a three-digit tag, its value and an escaped newline: 006100065 is tag 006, then
// 1, then 65 seconds. Tag 029 holds three-digit facility numbers back to back. State 0 releases a
// call, so the table tests end each case with it. Reading sent() also empties it, so a bare sent()
// drops earlier traffic before the taps under test.
TEST_F(CallScreenTest, IncomingCallComesToTheFrontAndAnswerSendsTheFacility)
{
    pbx({call(5, 3, "015Alice\\n0142001\\n029091095090\\n")});
    ASSERT_EQ(gCallHandlerDb->count(), 1);
    EXPECT_TRUE(screen()->isVisible());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    EXPECT_EQ(box()->getActiveCallState(), 3);
    EXPECT_EQ(box()->callType()->getText(), "Incoming call");
    EXPECT_EQ(box()->name()->getText(), "Alice");
    EXPECT_EQ(box()->number()->getText(), "2001");
    EXPECT_EQ(box()->nameArea()->y(), 90);
    EXPECT_EQ(box()->person()->y(), 17);
    // Answer, the red handset and the house, a third of the bar each.
    EXPECT_EQ(bar()->button(1)->getFeatureId(), 91);
    // Three buttons share the 480 px bar, so each is 160 wide and their centres are at x 80, 240
    // and 400; the taps below aim at the first two. With all five buttons shown, the same x would
    // hit other features.
    EXPECT_EQ(bar()->button(1)->geometry(), QRect(0, 0, 160, 50));
    EXPECT_EQ(bar()->button(3)->geometry(), QRect(160, 0, 160, 50));
    EXPECT_EQ(bar()->button(5)->geometry(), QRect(320, 0, 160, 50));
    EXPECT_FALSE(bar()->button(2)->isVisible());
    EXPECT_FALSE(bar()->button(4)->isVisible());
    GrabToPng(window, "callscreen_incoming");

    // The red handset rejects, Answer answers.
    sent();
    tap({240, 245});
    const std::vector<std::string> reject = sent();
    ASSERT_EQ(reject.size(), 1u);
    // The reject frame carries more than the feature, so just its first six characters are
    // compared. The answer frame further down is compared whole, because it adds no more than the
    // call id.
    EXPECT_EQ(reject[0].substr(0, 6), FeatureFrame(95));
    // The rejected call leaves the handler's list at once, before any answer or release record has
    // come in.
    EXPECT_EQ(gCallHandlerDb->count(), 0);
    respond(2);
    // A different id from the first call shows that the answer names the call now ringing: id 6
    // goes out as 06.
    pbx({call(6, 3, "015Alice\\n029091095\\n")});
    tap({80, 245});
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(91, "06")}));
}

// A ringing call of a special type (alarm, reminder, trunk reservation,
// message wait, security alarm) shows its kind instead of the caller, alarms
// and reminders with the alarm clock; Answer and Reject stay.
TEST_F(CallScreenTest, IncomingSpecialCallShowsItsKindInsteadOfTheCaller)
{
    // The picture between the kind line and the name line, as painted.
    const auto picture = [&]() {
        // Cuts 45 rows out of the grabbed window, starting 12 px below the picture's top. This
        // leaves out the text lines above and below, which differ from case to case and would
        // spoil the image comparisons.
        const QRect at(box()->person()->mapTo(window, QPoint(0, 12)), QSize(box()->person()->width(), 45));
        return window->grab().toImage().copy(at);
    };
    pbx({call(30, 3, "015Gil\\n0142001\\n029091095090\\n")});
    ASSERT_EQ(box()->name()->getText(), "Gil");
    // The ordinary ringing picture is the reference: types without the alarm clock must paint
    // exactly the same pixels.
    const QImage ringing = picture();
    pbx({call(30, 0)});
    // Counts pixels strong in red and green but weak in blue, the colour that tells the alarm
    // clock from the handset.
    const auto amber = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 180 && c.green() > 120 && c.blue() < 100;
            }
        return n;
    };
    // Without a zero count on the plain handset, the count of over 200 expected later would prove
    // nothing about the alarm clock.
    EXPECT_EQ(amber(ringing), 0);

    struct Case {
        const char *type;
        const char *text;
        bool alarmClock;
    } cases[] = {
        {"03", "Alarm call", true},
        {"11", "Reminder call", true},
        {"13", "Trunk Reservation call", false},
        {"21", "Message Wait Notification", false},
        {"23", "Security Alarm", false},
    };
    QImage alarm;
    int id = 31;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The record still carries a name and a number, so the empty number and the kind in the
        // name line show that the type overrides them rather than that the data was absent.
        pbx({call(id, 3, QStringLiteral("015Gil\\n0142001\\n023%1\\n029091095090\\n").arg(QLatin1String(c.type)))});
        ASSERT_EQ(box()->getActiveCallState(), 3);
        EXPECT_EQ(box()->name()->getText(), c.text);
        EXPECT_EQ(box()->number()->getText(), "");
        EXPECT_EQ(box()->status()->getText(), "");
        EXPECT_EQ(bar()->button(1)->getFeatureId(), 91);
        EXPECT_TRUE(bar()->button(1)->getEnable());
        EXPECT_TRUE(bar()->button(3)->isVisible());
        const QImage shown = picture();
        if (!c.alarmClock) {
            EXPECT_EQ(shown, ringing);
        } else if (alarm.isNull()) {
            // The first alarm type supplies the reference picture, and the reminder after it must
            // match it pixel for pixel. The table therefore needs its alarm clock cases in this
            // order, with at least one ahead of those compared.
            alarm = shown;
            EXPECT_GT(amber(alarm), 200) << "the alarm clock";
            EXPECT_FALSE(GrabToPng(window, "callscreen_incoming_alarm").isEmpty());
        } else {
            EXPECT_EQ(shown, alarm);
        }
        pbx({call(id, 0)});
        ++id;
    }
}

TEST_F(CallScreenTest, ConnectedCallFacilitiesAndMoreList)
{
    // The list is 78, 83, 61, 72. The first three fill the slots in that order, and 72 has no
    // slot, so it becomes the single row of the More list.
    pbx({call(7, 3), call(7, 4, "015Bob\\n0142002\\n006100065\\n029078083061072\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 4);
    EXPECT_EQ(box()->status()->getText(), "01:05");
    EXPECT_EQ(box()->nameArea()->y(), 20);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(bar()->slot(n)->isVisible()) << n;
    EXPECT_EQ(bar()->slot(1)->getFacility(), 78);
    EXPECT_EQ(bar()->slot(2)->getFacility(), 83);
    EXPECT_EQ(bar()->slot(3)->getFacility(), 61);
    // Slots 1 and 2 take 104 px each and slot 3 takes 102, which makes 310; centring that in 480
    // leaves 85 on either side. The slot taps below start from this x.
    EXPECT_EQ(bar()->fixedRow()->geometry(), QRect(85, 0, 310, 52));
    EXPECT_EQ(bar()->getMoreFacilityCount(), 1);
    EXPECT_TRUE(bar()->button(4)->getEnable());
    EXPECT_TRUE(bar()->button(1)->getEnable());
    EXPECT_EQ(bar()->button(2)->getFeatureId(), 80);
    EXPECT_FALSE(bar()->button(2)->getEnable());
    GrabToPng(window, "callscreen_connected");

    // Hold goes out as the facility; Transfer and Conference without a
    // held call too.
    sent();
    // The x values are the row's left edge, then 0, 104 or 208 for the slots before, then 51 to
    // reach the middle of a slot. The y is the row's top at 166 plus half its height of 52.
    tap({85 + 51, 166 + 26});
    tap({85 + 104 + 51, 166 + 26});
    tap({85 + 208 + 51, 166 + 26});
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(78), FeatureFrame(83), FeatureFrame(61)}));

    // More: the one row, first selected; choosing it sends Personal Park.
    tap({288 + 48, 245});
    PopOverList *more = screen()->getMoreFacilityList();
    ASSERT_TRUE(more->isVisible());
    EXPECT_FLOAT_EQ(more->background()->getOpacity(), 1.0f) << "the call details do not show through";
    EXPECT_EQ(more->selectedOptionIndex.row(), 0);
    GrabToPng(window, "callscreen_more_list");
    // The choice is made by setting the selected index and emitting the list's signal, not by a
    // touch, so this covers what the screen does with a choice and not how the list finds the
    // tapped row.
    more->selectedOptionIndex = screen()->getMoreFacilityModel()->index(0, 0);
    emit more->sigOptionClicked();
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(72)}));
}

// The handset lifted and put back over a call: the hook is no programmable
// key, so it leaves the details open and no warning; a programmable key
// closes them.
TEST_F(CallScreenTest, HookKeepsTheDetailsOpenWithoutAWarning)
{
    Phone phone;
    // Clears the global phone pointer on every way out, including an early return from a failed
    // ASSERT. It is declared after the phone, so it is destroyed first and the pointer never
    // outlives the object.
    struct Installed {
        explicit Installed(Phone *p) { gPhoneDb = p; }
        ~Installed() { gPhoneDb = nullptr; }
    } installed(&phone);
    pbx({call(7, 3), call(7, 4, "015Bob\\n0142002\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 4);
    screen()->setIsDetailConferenceView(true);
    auto send = [this](QEvent::Type type, int code) {
        QKeyEvent event(type, code, Qt::NoModifier);
        QCoreApplication::sendEvent(screen(), &event);
    };
    {
        // The capture lives just for the hook keys; the programmable key pressed later is outside
        // it, so its log lines cannot affect the check.
        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            send(QEvent::KeyPress, Qt::Key_F20);
            send(QEvent::KeyRelease, Qt::Key_F20);
        }
        for (const std::string &line : log.texts())
            EXPECT_EQ(line.find("Invalid dssKey in dssKeyFeatureId"), std::string::npos) << line;
    }
    EXPECT_TRUE(screen()->getIsDetailConferenceView());
    send(QEvent::KeyPress, Qt::Key_F7);
    EXPECT_FALSE(screen()->getIsDetailConferenceView());
}

// Leaving the call screen during a call and coming back with the same
// facility list: the bar shows the call's facilities again.
TEST_F(CallScreenTest, FacilityBarComesBackWithTheScreen)
{
    pbx({call(7, 3), call(7, 4, "015Bob\\n029078083061072\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 4);
    ASSERT_EQ(bar()->slot(1)->getFacility(), 78);
    screen()->changeVisibility(false);
    // 200 marks an empty slot. Hiding the screen clears the bar, and no new record arrives before
    // it is shown again, so the facilities must be restored from the call already held, even
    // though its list has not changed.
    ASSERT_EQ(bar()->slot(1)->getFacility(), 200);
    screen()->setZvalue(1);  // as the home screen's call notice does
    ASSERT_TRUE(screen()->isVisible());
    EXPECT_EQ(bar()->slot(1)->getFacility(), 78);
    EXPECT_EQ(bar()->slot(2)->getFacility(), 83);
    EXPECT_TRUE(bar()->slot(1)->isVisibleTo(bar()));
    EXPECT_TRUE(bar()->button(1)->getEnable());
    sent();
    tap({85 + 51, 166 + 26});
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(78)}));
}

// Slots and buttons by call state and facility list.
TEST_F(CallScreenTest, FacilityBarByStateAndList)
{
    // Expected layout per state and list. The row is centred, so its x is half of what its width
    // leaves of 480: slots 2 and 3 together give 104 + 102 = 206, hence x 137. The state matters
    // as much as the list: 61 fills slot 3 in state 4 but not in state 2, and states 8 and 14 show
    // 92 and 67 without their being listed. When 83 and 85 are both listed, the later one gets
    // slot 2.
    struct Case {
        int state;
        const char *list;
        int fixed[3];
        int rowX, rowWidth;
        int button1;
        bool button1On;
        int button4;
        bool button4On;
    } cases[] = {
        {4, "061", {200, 200, 61}, 189, 102, 109, true, 255, false},
        {4, "083085", {200, 85, 200}, 188, 104, 109, true, 255, false},
        {4, "085083", {200, 83, 200}, 188, 104, 109, true, 255, false},
        {2, "061051", {51, 200, 200}, 188, 104, 109, false, 255, false},
        {2, "098045", {200, 45, 98}, 137, 206, 109, false, 255, false},
        {8, "078", {92, 200, 200}, 188, 104, 109, true, 255, false},
        {14, "", {67, 200, 200}, 188, 104, 109, true, 255, false},
        {11, "055090039", {55, 200, 200}, 188, 104, 90, true, 255, true},
        {15, "069068", {69, 68, 200}, 136, 208, 109, true, 255, false},
    };
    int id = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " list " << c.list);
        pbx({call(id, c.state, QStringLiteral("029%1\\n").arg(QLatin1String(c.list)))});
        ASSERT_EQ(box()->getActiveCallState(), c.state);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(bar()->slot(n + 1)->getFacility(), c.fixed[n]) << "slot " << n + 1;
            EXPECT_EQ(bar()->slot(n + 1)->isVisibleTo(bar()), c.fixed[n] != 200) << "slot " << n + 1;
        }
        EXPECT_EQ(bar()->fixedRow()->x(), c.rowX);
        EXPECT_EQ(bar()->fixedRow()->width(), c.rowWidth);
        EXPECT_EQ(bar()->button(1)->getFeatureId(), c.button1);
        EXPECT_EQ(bar()->button(1)->getEnable(), c.button1On);
        EXPECT_EQ(bar()->button(4)->getFeatureId(), c.button4);
        EXPECT_EQ(bar()->button(4)->getEnable(), c.button4On);
        pbx({call(id, 0)});
        // A fresh id per case keeps each record from being taken as an update of the call before.
        ++id;
    }
}

// Once Unhold is sent, its slot is disabled and a second tap sends nothing, so the request cannot
// go out twice. The red handset still works while that request is pending, and both frames name
// the held call, 09.
TEST_F(CallScreenTest, HeldCallUnholdDisablesTheSlotAndTheHandsetSendsTheRequest)
{
    pbx({call(9, 8, "015Carol\\n")});
    ASSERT_EQ(box()->getActiveCallState(), 8);
    EXPECT_EQ(box()->status()->getText(), "On hold");
    EXPECT_EQ(bar()->slot(1)->getFacility(), 92);
    GrabToPng(window, "callscreen_held");
    sent();
    // A lone first slot is 104 wide, so the row starts at (480 - 104) / 2 = 188.
    const QPoint unhold(188 + 51, 166 + 26);
    tap(unhold);
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(92, "09")}));
    EXPECT_TRUE(screen()->getIsOGProcessing());
    EXPECT_FALSE(bar()->slot(1)->isEnabled());
    tap(unhold);
    EXPECT_TRUE(sent().empty());
    // Over a held call the request is not timed.
    EXPECT_FALSE(screen()->getResponseWaitTmr()->isActive());
    tap({240, 245});
    EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(99, "09")}));
}

// The active call box's texts and places for call records.
TEST_F(CallScreenTest, ActiveCallBoxTexts)
{
    // The name line falls back from name to number to Unknown, and a number used as the name is
    // not repeated below. The name area sits at y 20 when a number is shown under it, at 38 when
    // the name stands alone, and at 90 for the special types. A redirecting name wins over a
    // redirecting number, as in From Frank, and a redirect alone does not move the name area.
    struct Case {
        QString more;
        int state;
        const char *name;
        const char *number;
        const char *status;
        const char *redirect;
        int nameY;
    } cases[] = {
        {"0142010\\n", 4, "2010", "", "", "", 38},
        {"", 4, "Unknown", "", "", "", 38},
        {"015Dan\\n0142011\\n0580\\n", 4, "Private", "", "", "", 38},
        {"015Eve\\n0142012\\n021Frank\\n0203000\\n", 2, "Eve", "2012", "Ringing...", "From Frank", 20},
        {"015Eve\\n0203000\\n", 11, "Eve", "", "Calling...", "From 3000", 38},
        {"015Gil\\n", 9, "Gil", "", "Remote hold", "", 38},
        {"015Gil\\n", 12, "Gil", "", "Remote park", "", 38},
        {"015Gil\\n02303\\n", 4, "Alarm call", "", "", "", 90},
        {"015Gil\\n02321\\n", 4, "Message Wait Notification", "", "", "", 90},
    };
    int id = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.more.toStdString());
        pbx({call(id, c.state, c.more)});
        EXPECT_EQ(box()->name()->getText(), c.name);
        EXPECT_EQ(box()->number()->getText(), c.number);
        EXPECT_EQ(box()->status()->getText(), c.status);
        EXPECT_EQ(box()->redirect()->getText(), c.redirect);
        EXPECT_EQ(box()->nameArea()->y(), c.nameY);
        pbx({call(id, 0)});
        ++id;
    }
}

TEST_F(CallScreenTest, SpeechTimeCountsForwardAndStops)
{
    pbx({call(3, 4, "015Hal\\n006103599\\n")});
    EXPECT_EQ(box()->status()->getText(), "59:59");
    // The tick is called directly rather than waited for: 3599 seconds plus one is 3600, where the
    // display gains its hours part.
    box()->speechTimerTimeout();
    EXPECT_EQ(box()->status()->getText(), "01:00:00");
    // The same call with a lower daemon value keeps the local count.
    pbx({call(3, 4, "006100010\\n")});
    EXPECT_EQ(box()->getSpeechTime(), 3600);
    // A higher daemon value does replace the local count: 36000 seconds is ten hours.
    pbx({call(3, 4, "006136000\\n")});
    EXPECT_EQ(box()->status()->getText(), "10:00:00");
    // The count stops at 65533, which is 18 hours, 12 minutes and 13 seconds. The first tick
    // reaches it from 65532; the second must leave it unchanged, with the timer stopped.
    pbx({call(3, 4, "006165532\\n")});
    box()->speechTimerTimeout();
    EXPECT_EQ(box()->status()->getText(), "18:12:13");
    box()->speechTimerTimeout();
    EXPECT_EQ(box()->getSpeechTime(), 65533);
    EXPECT_FALSE(box()->getSpeechTimer()->isActive());
    // A newly active call takes the daemon's value even when lower.
    pbx({call(3, 0), call(4, 4, "006100007\\n")});
    EXPECT_EQ(box()->status()->getText(), "00:07");
    // Hold empties the status line and stops the tick.
    pbx({call(4, 8)});
    EXPECT_EQ(box()->status()->getText(), "On hold");
    EXPECT_FALSE(box()->getSpeechTimer()->isActive());
    EXPECT_EQ(box()->getSpeechTime(), 0);
}

TEST_F(CallScreenTest, ConferencePictureShrinksTheBox)
{
    pbx({call(2, 3), call(2, 13, "029068\\n")});
    EXPECT_TRUE(box()->conference()->isVisible());
    EXPECT_TRUE(box()->conferencePicture()->isVisible());
    // The shortened box ends at 52 + 115 = 167, about where the facility slots begin, instead of
    // reaching down to 272 as it does for a plain connected call.
    EXPECT_EQ(box()->geometry(), QRect(0, 52, 480, 115));
    GrabToPng(window, "callscreen_conference");
    // The same call leaving the conference must bring back the full height and hide the picture,
    // since the box is reused from state to state.
    pbx({call(2, 4)});
    EXPECT_EQ(box()->geometry(), QRect(0, 52, 480, 220));
    EXPECT_FALSE(box()->conferencePicture()->isVisible());
}

TEST_F(CallScreenTest, MessageStateShowsTheMessage)
{
    // The call rings first and then moves to state 6, whose text comes in field 008 and is shown
    // as received, comma and spaces included.
    pbx({call(6, 3), call(6, 6, "008Line busy, try later\\n")});
    EXPECT_TRUE(box()->messageBox()->isVisible());
    EXPECT_EQ(box()->message()->getText(), "Line busy, try later");
    GrabToPng(window, "callscreen_message");
}

}  // namespace
