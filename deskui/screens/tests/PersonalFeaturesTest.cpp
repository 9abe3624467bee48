// The personal feature windows in the program's own main window and host,
// with the daemon peer on the real queue reading their requests and
// answering them.
#include "PersonalFeatureFixture.h"

#include "AlarmAndReminder.h"
#include "BaseConfig.h"
#include "CallFeature.h"
#include "CallFeatureOptions.h"
#include "CallPickUpScreen.h"
#include "CallScreen.h"
#include "Contact.h"
#include "Contacts.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "DialInConference.h"
#include "DynamicLockScreen.h"
#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "Image.h"
#include "LineEdit.h"
#include "LockScreen.h"
#include "Phone.h"
#include "ScrollBar.h"
#include "SpinButton.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"
#include "common/FeatureCnfg.h"
#include "common/PhoneCnfg.h"
#include "common/StatusCnfg.h"
#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/ListCnfgStore.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QListView>
#include <QScrollBar>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Message types as recv() puts them under "type": 0 marks configuration requests and 7 feature
// requests.
const int kConfig = 0;
const int kFeature = 7;

// Pick-up calls as the daemon parses and stages them.
void StageCalls(phonetest::TempPhoneRoot &root, const QStringList &numbers)
{
    // Builds one ID element for each number. The index serves as the id and as the last digit of
    // the caller's number, so the second of "201", "202" gets caller 5550101 and reference R202,
    // the values the row test looks for.
    QString xml = "<?xml version=\"1.0\"?>\n<GROUP_CALL_PICKUP>";
    for (int i = 0; i < numbers.size(); ++i)
        xml += QStringLiteral("<ID id=\"%1\"><CALLED_PARTY_NAME></CALLED_PARTY_NAME><CALLED_PARTY_NUMBER>%2"
                              "</CALLED_PARTY_NUMBER><CALLING_PARTY_NUMBER>555010%1</CALLING_PARTY_NUMBER>"
                              "<REFERENCE_ID>R%2</REFERENCE_ID></ID>")
                   .arg(i)
                   .arg(numbers[i]);
    xml += "</GROUP_CALL_PICKUP>";
    const std::string path = std::string(CNFG_STAGING_DIR) + "pbx.xml";
    root.writeFile(path, xml.toStdString());
    CallPickUpCnfg_t calls{};
    // The file goes through the program's parser and writer, so the list is staged in the form the
    // GUI loads. A failing ASSERT here leaves this helper and not the calling test.
    ASSERT_EQ(XmlParse_ParseCallPickUpCnfg(path.c_str(), &calls), 1);
    ASSERT_EQ(ValidateWriteCallPickUpCnfg(&calls), 1);
}

// A paint device that keeps the texts drawn on it, in order.
class TextRecorder : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Hands over the texts gathered so far and empties the store, so one recorder can serve
    // several renderings without mixing them.
    QStringList take()
    {
        QStringList out;
        out.swap(engine.texts);
        return out;
    }

protected:
    // Gives the painter a plausible screen: 480 pixels over 127 mm come to 96 dots per inch, in
    // line with the default branch, which answers the resolution queries with 96.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 480;
        case PdmHeight: return 272;
        case PdmWidthMM: return 127;
        case PdmHeightMM: return 72;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmNumColors: return 0;
        default: return 96;
        }
    }

private:
    struct Engine : QPaintEngine {
        // An engine that claims every feature keeps QPainter from emulating some of them, which
        // could turn text into other drawing calls and bypass drawTextItem.
        Engine() : QPaintEngine(AllFeatures) {}
        // QPainter refuses to paint on a device whose engine fails to begin, so this has to report
        // success though there is nothing to set up.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Adds one entry per text item in drawing order, so the expected lists in the row test
        // depend on order as well as wording.
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    // paintEngine() is const but has to hand out a writable engine, hence mutable.
    mutable Engine engine;
};

// Serves two features that share one window: 9 picks up calls and 45 sets message wait. The
// helpers turn rows and buttons into window coordinates, because taps go to the main window and
// not to the child widgets.
class PickUp : public FeatureWindows {
public:
    // Opens the window through the host, as the program does, and keeps the screen pointer that
    // the other helpers use; they need a successful open() first.
    void open(int feature)
    {
        host()->openWindow(feature);
        screen = win<CallPickUpScreen>(W_CALL_PICKUP);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->isVisible());
    }
    // The daemon's list of calls, announced with an update notice.
    void calls(const QStringList &numbers)
    {
        StageCalls(root, numbers);
        daemon->send(kConfig, IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_UPDATE_FILE);
        // Waits for the row count to match. A refill of equal length, 3 rows to 3, meets this at
        // once and so rests on send() having already run the message handler.
        ASSERT_TRUE(daemon->pollUntil([&] { return screen->list()->model()->rowCount() == numbers.size(); }));
    }
    // Rows are 50 px high and start at y 46 below the title bar, and the tap lands in mid-height:
    // row 1 gives 46 + 50 + 25 = 121.
    QPoint row(int r, int x = 100) const { return QPoint(x, 46 + r * 50 + 25); }
    // The message label's text on one line.
    QString label() const { return screen->messageLabel()->getText().simplified(); }
    QPoint actionButton() const { return QPoint(360, 151); }
    CallPickUpScreen *screen = nullptr;
};

// Follows the label and the list through the life of one request: waiting, three calls, six calls,
// none, then a refusal.
TEST_F(PickUp, OpeningAsksForTheListAndTheDaemonsFileFillsIt)
{
    start({9, 45});
    open(9);
    // Opening has to send the list request by itself, with no touch from the user.
    const QJsonObject get = daemon->recv();
    EXPECT_EQ(get["type"].toInt(), kConfig);
    EXPECT_EQ(get["ie"].toInt(), IE_CNFG_CALL_PICKUP);
    EXPECT_EQ(get["sub"].toInt(), SUB_IE_CNFG_FILE_GET_REQ);
    EXPECT_EQ(title(), "Pickup");
    EXPECT_EQ(screen->buttonCaption()->getText(), "Pickup");
    EXPECT_EQ(label(), "Getting list of incoming call in your group...");
    EXPECT_FALSE(screen->list()->isVisible());

    calls({"201", "202", "203"});
    EXPECT_TRUE(screen->list()->isVisible());
    // Three rows of 50 px fit as they are, so the list is 150 px high and needs no scroll
    // indicator.
    EXPECT_EQ(screen->list()->height(), 150);
    EXPECT_FALSE(screen->scrollIndicator()->isVisible());
    EXPECT_EQ(label(), "");
    EXPECT_FALSE(shot("pickup_three_calls").isEmpty());

    calls({"201", "202", "203", "204", "205", "206"});
    // Six rows need 300 px but the list stops growing at 221, so the indicator appears.
    EXPECT_EQ(screen->list()->height(), 221);
    EXPECT_TRUE(screen->scrollIndicator()->isVisible());
    // The view works out its scroll range when it lays out its items, so pending events run before
    // the range is read: 300 - 221 = 79.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->list()->verticalScrollBar()->maximum(), 79);
    shot("pickup_six_calls");

    // An empty list that follows a full one has to bring back the text and take the indicator
    // away.
    calls({});
    EXPECT_EQ(label(), "No call to pickup");
    EXPECT_FALSE(screen->scrollIndicator()->isVisible());

    // No polling is needed here, since send() handles the message before it returns.
    daemon->send(kConfig, IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(label(), "Can't serve. Wait and try again, or restart the phone.");
    shot("pickup_rejected");
}

// A list request that fails on its way or gets no answer ends the wait
// with the refusal's text, as a refused one does.
TEST_F(PickUp, AFailedOrUnansweredListRequestEndsTheWait)
{
    start({9});
    struct Case {
        const char *name;
        std::function<void(PickUp *)> end;
    };
    // Two ways for the wait to end without a list: an error answer from the peer, and the wait
    // timer, fired by hand so that the test need not sit through its interval.
    const Case cases[] = {
        {"the daemon's failure answer",
         [](PickUp *t) { t->daemon->send(kConfig, IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_LOCAL_ERROR_RESP); }},
        {"no answer", [](PickUp *t) { EXPECT_TRUE(FireTimer(t->screen, "listWaitTimer")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(9);
        // Reading the request also shows that the previous case left the window able to ask again.
        EXPECT_EQ(daemon->recv()["sub"].toInt(), SUB_IE_CNFG_FILE_GET_REQ);
        EXPECT_EQ(label(), "Getting list of incoming call in your group...");
        c.end(this);
        EXPECT_TRUE(daemon->pollUntil([&] { return label() == "Can't serve. Wait and try again, or restart the phone."; }))
            << label().toStdString();
        // Closing lets the next case start from a fresh open(), which sends a new request and
        // shows the waiting text again.
        host()->closeWindow(true);
    }
}

// A touch may send one pick-up or none. Each case reopens the window and refills the list, so no
// press or timer carries over from the case before.
TEST_F(PickUp, TouchesOnARowPickUpOnceOrNotAtAll)
{
    start({9});
    struct Case {
        const char *name;
        std::function<void(PickUp *)> touch;
        bool picks;
    };
    // The hold picks on its timer, so the lift after it must add nothing. The slide has to stop
    // that timer, which is why firing it is expected to fail. The refill drops the press, because
    // row 1 no longer means 202 but 302.
    const Case cases[] = {
        {"tap", [](PickUp *t) { t->tap(t->row(1)); }, true},
        {"hold, then lift",
         [](PickUp *t) {
             t->finger->press(t->row(1));
             EXPECT_TRUE(FireTimer(t->screen, "holdTimer"));
             t->finger->release();
         },
         true},
        {"slide out of the row",
         [](PickUp *t) {
             t->finger->press(t->row(1));
             t->finger->drag(t->row(1), t->row(1) + QPoint(0, 30), 30);
             EXPECT_FALSE(FireTimer(t->screen, "holdTimer"));
             t->finger->release();
         },
         false},
        {"list refilled before the lift",
         [](PickUp *t) {
             t->finger->press(t->row(1));
             t->calls({"301", "302", "303"});
             t->finger->release();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(9);
        // Takes the list request that opening sent, so that the next recv() shows what the touch
        // caused.
        daemon->recv();
        calls({"201", "202", "203"});
        c.touch(this);
        const QJsonObject sent = daemon->recv();
        // For a slide or a refill, silence is the result under test. The window is still open then
        // and is closed before the next case.
        if (!c.picks) {
            EXPECT_TRUE(sent.isEmpty());
            host()->closeFeature(true);
            continue;
        }
        EXPECT_EQ(sent["type"].toInt(), kFeature);
        EXPECT_EQ(sent["ie"].toInt(), 11);
        // The request carries a whole entry record, so the fields are found at their struct
        // offsets and not one behind another.
        EXPECT_EQ(sent["len"].toInt(), 145);
        const QString data = sent["data"].toString();
        // Row 1 is the second staged call, so all three fields must come from that entry: 202,
        // caller 5550101 and R202.
        EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, calledPartyNumber)), "202");
        EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, callingPartyNumber)), "5550101");
        EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, referenceId)), "R202");
        EXPECT_FALSE(screen->isVisible());
        EXPECT_TRUE(window->callScreenWidget()->isVisible());
        // A second read catches a pick-up sent twice, for example by the hold timer and again by
        // the lift.
        EXPECT_TRUE(daemon->recv().isEmpty()) << "one pick-up only";
        window->callScreenWidget()->hide();
        // The peer sends no answer to the pick-up, so the call screen and its flag are put back by
        // hand for the next case.
        qobject_cast<CallScreen *>(window->callScreenWidget())->setIsOGProcessing(false);
        host()->closeFeature(true);
    }
}

// With no list loaded the button works on the typed extension: an empty box raises an alert and
// sends nothing.
TEST_F(PickUp, TypedExtensionOrAnAlert)
{
    start({9});
    open(9);
    daemon->recv();
    tap(actionButton());
    EXPECT_EQ(alerts(), QStringList{"Invalid Extension Number"});
    EXPECT_TRUE(daemon->recv().isEmpty());

    screen->extensionBox()->lineEdit->setText("201");
    tap(actionButton());
    const QJsonObject got = daemon->recv();
    const QString data = got["data"].toString();
    EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, calledPartyNumber)), "201");
    // A typed extension names just the called party. Caller and reference are known for listed
    // calls alone, so they go out empty.
    EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, callingPartyNumber)), "");
    EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, referenceId)), "");
    // Opening the window again must not bring back the extension typed before.
    open(9);
    EXPECT_EQ(screen->extensionBox()->getInputText(), "");
}

// Takes one station through set and cancel. Both answers carry no data, so the list has to change
// from what the GUI itself asked for.
TEST_F(PickUp, MessageWaitSetAndCancel)
{
    start({9, 45});
    // Unlike feature 9, opening feature 45 sends no request: the first recv() below already
    // returns the set.
    open(45);
    EXPECT_EQ(title(), "Message Wait");
    EXPECT_EQ(screen->buttonCaption()->getText(), "Set");
    EXPECT_EQ(label(), "No message wait");
    shot("message_wait_empty");

    screen->extensionBox()->lineEdit->setText("201");
    tap(actionButton());
    const QJsonObject set = daemon->recv();
    EXPECT_EQ(set["ie"].toInt(), IE_CNFG_MESSAGE_WAIT);
    EXPECT_EQ(set["sub"].toInt(), SUB_IE_CNFG_SET);
    EXPECT_EQ(set["len"].toInt(), 27);
    // While the request is out, the feature number 45 stands in blockingFeature; 200 is the idle
    // value it returns to after the answer.
    EXPECT_EQ(host()->blockingFeature, 45);
    // The box is emptied on sending and does not wait for the answer.
    EXPECT_EQ(screen->extensionBox()->getInputText(), "");
    EXPECT_FALSE(shot("message_wait_busy").isEmpty());
    daemon->send(kConfig, IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    // The station may appear only once the peer has reported success, hence the wait for the list.
    EXPECT_TRUE(daemon->pollUntil([&] { return screen->list()->isVisible(); }));
    EXPECT_EQ(screen->list()->model()->index(0, 0).data(34).toString(), "201");
    EXPECT_EQ(host()->blockingFeature, 200);
    EXPECT_EQ(host()->processingFeature, 200);
    EXPECT_FALSE(shot("message_wait_list").isEmpty());

    // Off the icon, slid off it: nothing; released on it: the cancel.
    tap(row(0, 60));
    EXPECT_TRUE(daemon->recv().isEmpty());
    finger->press(row(0, 200));
    // A press on the icon at x 200 marks row 0. Moving to x 150 sets the mark to -1, so the
    // release finds no row to cancel.
    EXPECT_EQ(screen->messageWaitPainter().pressedRow, 0);
    finger->move(row(0, 150));
    EXPECT_EQ(screen->messageWaitPainter().pressedRow, -1);
    finger->release();
    EXPECT_TRUE(daemon->recv().isEmpty());
    tap(row(0, 200));
    const QJsonObject cancel = daemon->recv();
    EXPECT_EQ(cancel["ie"].toInt(), IE_CNFG_MESSAGE_WAIT);
    daemon->send(kConfig, IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    // The last station is gone after the answer, so the whole list hides and the text returns.
    EXPECT_TRUE(daemon->pollUntil([&] { return !screen->list()->isVisible(); }));
    EXPECT_EQ(label(), "No message wait");
}

// The daemon's table refilled from six stations to none: no stale indicator.
TEST_F(PickUp, MessageWaitListFollowsTheDaemonsTable)
{
    start({9, 45});
    open(45);
    // Writes the full table with n stations in front and zeroed entries behind, then announces it
    // as the daemon would. For n = 6 the numbers are 300 to 305.
    const auto stage = [&](int n) {
        std::vector<MessageWaitCnfg_t> table(MESSAGE_WAIT_CNFG_MAX, MessageWaitCnfg_t{});
        for (int i = 0; i < n; ++i)
            std::snprintf(table[size_t(i)].number, sizeof table[size_t(i)].number, "30%d", i % 100);
        ASSERT_EQ(ValidateWriteMessageWaitCnfg(table.data(), 1), 1);
        daemon->send(kConfig, IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_UPDATE_FILE);
        // A failing ASSERT leaves just the lambda, so the checks after stage() still run.
        ASSERT_TRUE(daemon->pollUntil([&] { return screen->list()->model()->rowCount() == n; }));
    };
    stage(6);
    EXPECT_TRUE(screen->list()->isVisible());
    // The same limits hold as for calls: 6 * 50 = 300 px, cut to 221, with the scroll indicator
    // on.
    EXPECT_EQ(screen->list()->height(), 221);
    EXPECT_TRUE(screen->scrollIndicator()->isVisible());
    // Going straight from six rows to none is the hard step, because the indicator was showing and
    // has to go with the list.
    stage(0);
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_FALSE(screen->scrollIndicator()->isVisible());
    EXPECT_EQ(label(), "No message wait");
}

// Each gate stops the set request with one toast and empties the box. A lost permission also
// closes the window, while the other two leave it open.
TEST_F(PickUp, MessageWaitGates)
{
    start({9, 45});
    struct Case {
        const char *name;
        std::function<void(PickUp *)> setup;
        const char *toast;
        bool stillOpen;
    };
    // The 17 is another feature's number and makes a request look outstanding. The state is
    // changed after opening, so it is the button that meets the gate and not the opening.
    const Case cases[] = {
        {"request pending", [](PickUp *t) { t->host()->processingFeature = 17; }, "Can't process this request until the last one is done", true},
        {"keypad locked", [](PickUp *t) { t->lockKeypad(true); }, "Keypad is locked", true},
        {"not allowed", [](PickUp *t) { t->grant({9}); }, "Not Allowed", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(45);
        // Throws away toasts from the opening, so that the check below sees the gate's text alone.
        toasts();
        c.setup(this);
        screen->extensionBox()->lineEdit->setText("201");
        tap(actionButton());
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_TRUE(daemon->recv().isEmpty());
        EXPECT_EQ(screen->extensionBox()->getInputText(), "");
        EXPECT_EQ(screen->isVisible(), c.stillOpen);
        // Undoes all three setups whichever one ran, so the next case can open and differ from
        // normal in one point.
        host()->processingFeature = 200;
        lockKeypad(false);
        grant({9, 45});
        host()->closeFeature(true);
    }
}

// The contact picture opens Contacts in pick mode; what comes back lands in
// the extension box and is what the button sends.
TEST_F(PickUp, ContactPickedIntoTheExtensionBoxIsSent)
{
    // The station table is written before start() because the models read their files when they
    // are built. Entries after the third stay zero, and the list is expected to show three rows.
    std::vector<StationContactCnfg_t> stations(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
    const char *const numbers[] = {"201", "202", "203"};
    for (size_t i = 0; i < 3; ++i) {
        std::snprintf(stations[i].name, sizeof stations[i].name, "Station %zu", i);
        std::strcpy(stations[i].number, numbers[i]);
    }
    ASSERT_EQ(WriteStationContactCnfg(stations.data(), 0), 1);
    start({6, 9, 45});
    Contact *directory = gContactDb;
    // Loads the directory by direct calls instead of a notice from the peer, so the queue holds
    // nothing extra for recv() to meet.
    directory->updateContactDirFlag(true, true, true);
    directory->iEReadFileHandler();
    struct Case {
        int feature;
        const char *how;  // tap, hold or back
        QString expected;
    };
    // Runs the same three ways out of Contacts for both features. Back expects "7", the number
    // typed beforehand, so a cancelled pick must leave the box alone.
    const Case cases[] = {
        {9, "tap", "202"}, {9, "hold", "203"}, {9, "back", "7"}, {45, "tap", "202"}, {45, "hold", "203"}, {45, "back", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.feature).arg(c.how).toStdString());
        const bool pickUp = c.feature == 9;
        open(c.feature);
        // Feature 9 asks for its list on opening and that request has to be read off; feature 45
        // sends none.
        if (pickUp)
            daemon->recv();
        screen->extensionBox()->lineEdit->setText("7");
        // The finger works in main-window coordinates, so the centre of the picture is mapped
        // there first.
        tap(screen->contactPicture()->mapTo(window, screen->contactPicture()->rect().center()));
        Contacts *contacts = win<Contacts>(W_CONTACTS);
        ASSERT_TRUE(contacts != nullptr && contacts->isVisible());
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(contacts->title()->getText().simplified(), "Select the contact");
        ASSERT_EQ(contacts->list()->model()->rowCount(), 3);
        if (std::strcmp(c.how, "tap") == 0)
            shot(QStringLiteral("contacts_pick_for_%1").arg(c.feature));
        // The first row's middle is y 71, so row1 at 121 is "202" and row2 at 171 is "203".
        const QPoint row1(200, 46 + 25 + 50), row2 = row1 + QPoint(0, 50);
        if (std::strcmp(c.how, "tap") == 0) {
            tap(row1);
        } else if (std::strcmp(c.how, "hold") == 0) {
            finger->press(row2);
            // The timer makes the pick while the finger is down; the lift that follows must not
            // pick again or press something in the window that has come back.
            ASSERT_TRUE(FireTimer(contacts, "pressAndHoldTimer"));
            finger->release();
        } else {
            host()->closeWindow(false);
        }
        EXPECT_FALSE(contacts->isVisible());
        ASSERT_TRUE(screen->isVisible());
        EXPECT_EQ(title(), pickUp ? "Pickup" : "Message Wait");
        EXPECT_EQ(screen->buttonCaption()->getText(), pickUp ? "Pickup" : "Set");
        EXPECT_EQ(screen->extensionBox()->getInputText(), c.expected);
        // Pick mode is kept in globals. They must return to 200 and 2 even after Back, or Contacts
        // would later open as if a feature still waited for a number.
        EXPECT_EQ(fidOfRedirectedContact, 200);
        EXPECT_EQ(typeFilterInContact, 2);
        EXPECT_TRUE(daemon->recv().isEmpty()) << "the pick itself sends nothing";

        tap(actionButton());
        const QJsonObject sent = daemon->recv();
        const QString data = sent["data"].toString();
        if (pickUp) {
            EXPECT_EQ(sent["type"].toInt(), kFeature);
            EXPECT_EQ(sent["ie"].toInt(), 11);
            EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, calledPartyNumber)), c.expected);
            // A contact supplies a number and no waiting call, so the reference is empty just as
            // for a typed extension.
            EXPECT_EQ(TextAt(data, offsetof(CallPickUpEntry_t, referenceId)), "");
            EXPECT_TRUE(window->callScreenWidget()->isVisible());
            window->callScreenWidget()->hide();
            qobject_cast<CallScreen *>(window->callScreenWidget())->setIsOGProcessing(false);
        } else {
            EXPECT_EQ(sent["type"].toInt(), kConfig);
            EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_MESSAGE_WAIT);
            EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_SET);
            // Two hex digits are one byte, so this checks that the first byte of a set request is
            // 1.
            EXPECT_EQ(data.left(2), "01");
            EXPECT_EQ(TextAt(data, offsetof(MessageWaitSetCnfg_t, stationNumber)), c.expected);
            daemon->send(kConfig, IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
            // The answer has to be handled before the next case, or the pending request would make
            // the following set fail with a toast.
            EXPECT_TRUE(daemon->pollUntil([&] { return host()->processingFeature == 200; }));
        }
        EXPECT_EQ(screen->extensionBox()->getInputText(), "");
        host()->closeFeature(true);
    }
}

// --- Alarms and reminders ---

class Alarms : public FeatureWindows {
public:
    // The time format is set before the window opens, so that its fields and rows are built for
    // that format.
    void open(bool is24)
    {
        qobject_cast<Phone *>(db("Phone"))->setTimeFormat(is24);
        host()->openWindow(17);
        screen = win<AlarmAndReminder>(W_ALARM);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
    }
    // Both taps aim at the middle of what the title bar leaves free in 480 px: 420 to 480 on the
    // list gives 450, and 390 to 480 on the edit page gives 435.
    void add() { tap({450, 23}); }
    void done() { tap({435, 23}); }
    // Row 0 with the default dy gives (439, 66). The dy argument moves the tap within the row to
    // try the edges of the hit area.
    QPoint deleteIcon(int r, int dy = 20) const { return QPoint(70 + 349 + 20, 46 + r * 50 + dy); }
    // The peer answers the last request with success.
    void succeed(int ie)
    {
        daemon->send(kConfig, ie, SUB_IE_CNFG_SUCCESS_RESP);
        // Waits until the feature is idle again, because a save or delete started earlier would be
        // refused as pending.
        daemon->pollUntil([&] { return host()->processingFeature == 200; });
    }
    AlarmAndReminder *screen = nullptr;
};

// Takes one moment through preload, display and save. The shown hour depends on the format, but
// the saved hour is in 24-hour form.
TEST_F(Alarms, PreloadAndSaveInBothClockFormats)
{
    start({17, 19});
    struct Case {
        int hour;
        bool is24;
        int shownHour;
        int amPmType;  // 2 AM, 3 PM
        int sentHour;
    };
    // Midnight shows as 12 AM and is sent as 0, noon shows as 12 PM and stays 12, and 13 shows as
    // 1 PM in one format and 13 in the other. With 24 hours the AM/PM field is hidden and its
    // column is not checked.
    const Case cases[] = {
        {0, false, 12, 2, 0}, {12, false, 12, 3, 12}, {13, false, 1, 3, 13}, {13, true, 13, 2, 13}, {0, true, 0, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:20 %2").arg(c.hour).arg(c.is24 ? "24h" : "12h").toStdString());
        // The clock is moved before the page opens, since a new alarm takes its starting time from
        // it.
        setClock(2026, 3, 5, c.hour, 20);
        open(c.is24);
        add();
        EXPECT_EQ(title(), "New Alarm");
        EXPECT_EQ(titleWidth(), 390);
        EXPECT_EQ(screen->spin(3)->getValue(), c.shownHour);
        EXPECT_EQ(screen->spin(4)->getValue(), 20);
        EXPECT_EQ(screen->spin(5)->isVisible(), !c.is24);
        if (!c.is24) {
            EXPECT_EQ(screen->spin(5)->getSpinUsedType(), c.amPmType);
        }
        // Without the AM/PM field the time box is narrower, so it starts further right, at 173
        // instead of 141.
        EXPECT_EQ(screen->timeBox()->x(), c.is24 ? 173 : 141);
        shot(QStringLiteral("alarm_new_%1").arg(c.is24 ? "24h" : "12h"));
        done();
        const QJsonObject sent = daemon->recv();
        EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_ALARM);
        EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_ADD);
        const QByteArray data = QByteArray::fromHex(sent["data"].toString().toLatin1());
        ASSERT_EQ(data.size(), int(sizeof(AlarmCnfg_t)));
        // The record begins with hour and minute, one byte each, so 1:20 PM is sent as 13 and 20.
        EXPECT_EQ(quint8(data[0]), c.sentHour);
        EXPECT_EQ(quint8(data[1]), 20);
        EXPECT_EQ(quint8(data[offsetof(AlarmCnfg_t, type)]), 1);
        EXPECT_EQ(host()->processingFeature, 17);
        EXPECT_EQ(title(), "Alarm");
        EXPECT_EQ(titleWidth(), 420);
        succeed(IE_CNFG_ALARM);
        host()->closeFeature(true);
    }
}

TEST_F(Alarms, DayLimitsFollowMonthAndYear)
{
    start({17, 19});
    // A leap day as the current date makes the preload itself a test: the page must start with day
    // 29 and a limit of 29.
    setClock(2024, 2, 29, 9, 0);
    open(true);
    tap({34, 46 + 170});  // Reminder tab
    add();
    EXPECT_EQ(title(), "New Reminder");
    SpinButton *day = screen->spin(0), *month = screen->spin(1), *year = screen->spin(2);
    EXPECT_EQ(day->getValue(), 29);
    EXPECT_EQ(month->getValue(), 2);
    EXPECT_EQ(day->getMaxValue(), 29);
    struct Case {
        int year, month, day, max, kept;
    };
    // The last two columns are the limit and the day left after clamping: 31 in February 2024
    // becomes 29, 29 in February 2025 becomes 28, and 15 June fits and is kept.
    const Case cases[] = {
        {2024, 2, 31, 29, 29}, {2025, 2, 29, 28, 28}, {2025, 4, 31, 30, 30}, {2025, 11, 31, 30, 30},
        {2025, 12, 31, 31, 31}, {2025, 6, 15, 30, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(c.year).arg(c.month).arg(c.day).toStdString());
        // January comes first, since its limit of 31 lets any starting day be entered. The tested
        // month is set last, so the clamping under test happens at that step. In another order the
        // day could be cut too early.
        month->ChangeValue(1);
        day->changeMaxValue(31);
        day->ChangeValue(c.day);
        year->ChangeValue(c.year);
        month->ChangeValue(c.month);
        EXPECT_EQ(day->getMaxValue(), c.max);
        EXPECT_EQ(day->getValue(), c.kept);
    }
    shot("reminder_new_24h");
    done();
    const QByteArray data = QByteArray::fromHex(daemon->recv()["data"].toString().toLatin1());
    // The last case leaves 15 June 2025, later than the clock's 29 February 2024, and the save
    // goes through without a toast.
    EXPECT_EQ(toasts(), QStringList());
    // A reminder is tracked under its own feature number, 19, although the window was opened as
    // 17.
    EXPECT_EQ(host()->processingFeature, 19);
    ASSERT_GE(data.size(), 2);
}

TEST_F(Alarms, RepeatDisallowedDimsTheChoice)
{
    start({17});
    open(true);
    // Emits the model's signal directly, so the window learns of the setting without a
    // configuration message from the peer.
    emit qobject_cast<GeneralCnfg *>(db("GeneralCnfg"))->sigRepeatAlarmEnableFlagChanged(false);
    add();
    EXPECT_FLOAT_EQ(screen->repeatOption(1)->getOpacity(), 0.3f);
    tap({143 + 99 + 40, 46 + 170 + 13});  // Daily
    // The tap on the dimmed choice must change nothing: the type stays 1 on the page and is 1 in
    // the record sent below.
    EXPECT_EQ(screen->repeatType, 1);
    done();
    const QByteArray data = QByteArray::fromHex(daemon->recv()["data"].toString().toLatin1());
    ASSERT_EQ(data.size(), int(sizeof(AlarmCnfg_t)));
    EXPECT_EQ(quint8(data[offsetof(AlarmCnfg_t, type)]), 1);
}

TEST_F(Alarms, RowsShowAfterTheDaemonAndDeleteByTheIcon)
{
    start({17, 19});
    open(false);
    EXPECT_EQ(screen->emptyText()->getText(), "No alarms");
    // The clock stands still, so both rounds save 13:20. The second must still add a row of its
    // own, and the count moves from i to i + 1 only when the answer has come.
    for (int i = 0; i < 2; ++i) {
        add();
        done();
        EXPECT_FALSE(daemon->recv().isEmpty());
        EXPECT_EQ(screen->list()->model()->rowCount(), i) << "shown only after the answer";
        succeed(IE_CNFG_ALARM);
        EXPECT_EQ(screen->list()->model()->rowCount(), i + 1);
    }
    EXPECT_EQ(screen->list()->height(), 100);
    shot("alarm_list_12h");

    struct Case {
        const char *name;
        std::function<void(Alarms *)> touch;
        bool deletes;
    };
    // The cases that delete nothing come first, because they need a row to touch. The last two
    // then use up the two rows, one each. In row 0 the icon answers at 3 px from the top but not
    // at 40, and a slide of 6 px cancels the press.
    const Case cases[] = {
        {"below the hit area, on the drawn icon", [](Alarms *t) { t->tap(t->deleteIcon(0, 40)); }, false},
        {"off the icon", [](Alarms *t) { t->tap({200, 46 + 25}); }, false},
        {"slid 6 px",
         [](Alarms *t) {
             t->finger->press(t->deleteIcon(0));
             t->finger->move(t->deleteIcon(0) + QPoint(0, 6));
             t->finger->release();
         },
         false},
        {"tap at the top of the hit area", [](Alarms *t) { t->tap(t->deleteIcon(0, 3)); }, true},
        {"hold",
         [](Alarms *t) {
             t->finger->press(t->deleteIcon(0));
             EXPECT_TRUE(FireTimer(t->screen, "holdTimer"));
             // The request is read while the finger is still down, which shows that the timer sent
             // it. The read after the lift can then show that nothing more went out.
             EXPECT_FALSE(t->daemon->recv().isEmpty());
             t->finger->release();
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = screen->list()->model()->rowCount();
        c.touch(this);
        if (c.name == std::string("hold")) {
            EXPECT_TRUE(daemon->recv().isEmpty()) << "once";
        } else {
            const QJsonObject sent = daemon->recv();
            EXPECT_EQ(sent.isEmpty(), !c.deletes);
            if (c.deletes) {
                EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_DELETE);
            }
        }
        // After the touch has ended, no part of it may be kept that a later move or release could
        // act on.
        EXPECT_FALSE(screen->hasStoredEvent());
        if (c.deletes) {
            EXPECT_EQ(host()->processingFeature, 17);
            succeed(IE_CNFG_ALARM);
            // The row goes when the daemon has answered, not when the icon is touched.
            EXPECT_EQ(screen->list()->model()->rowCount(), before - 1);
        }
    }
    EXPECT_EQ(screen->emptyText()->getText(), "No alarms");
}

// Rows from the daemon's tables read as detail line, then time (and date).
TEST_F(Alarms, RowsReadTheirTypeCategoryDateAndTime)
{
    std::vector<AlarmCnfg_t> alarms(ALARM_CNFG_MAX);
    PrepareAlarmCnfg(alarms.data());
    // The last two values are type and category: 1, 2 reads "Once only" with no category, and 2, 1
    // reads "Daily, Operator assisted".
    alarms[0] = {13, 20, {}, 1, 2};
    alarms[1] = {7, 5, {}, 2, 1};
    std::vector<ReminderCnfg_t> reminders(REMINDER_CNFG_MAX);
    PrepareReminderCnfg(reminders.data());
    // The two reminders differ in year. The clock stands in 2026, so that year is left out of the
    // first one's text and 2018 is spelled out in the other.
    reminders[0] = {5, 3, 2026, 14, 30, {}, 1};
    reminders[1] = {5, 3, 2018, 14, 30, {}, 2};
    start({17, 19});
    // Staged by the daemon's writers, then announced.
    ASSERT_EQ(ValidateWriteAlarmCnfg(alarms.data(), 1), 1);
    ASSERT_EQ(ValidateWriteReminderCnfg(reminders.data(), 1), 1);
    daemon->send(kConfig, IE_CNFG_ALARM, SUB_IE_CNFG_UPDATE_FILE);
    daemon->send(kConfig, IE_CNFG_REMINDER, SUB_IE_CNFG_UPDATE_FILE);
    ASSERT_TRUE(daemon->pollUntil([&] {
        // The window is not open yet, so the counts are taken from the models themselves.
        return qobject_cast<QAbstractItemModel *>(listOf("Alarm"))->rowCount() == 2 &&
               qobject_cast<QAbstractItemModel *>(listOf("Reminder"))->rowCount() == 2;
    }));
    struct Case {
        bool is24;
        QStringList alarms, reminders;
    };
    // Expected texts follow the drawing order from the top row down. The 07:05 alarm comes before
    // 13:20 and the 2018 reminder before 2026, although the tables hold them the other way round.
    const Case cases[] = {
        {false,
         {"Daily, Operator assisted", "07:05 AM", "Once only", "1:20 PM"},
         {"05 Mar, 2018, 2:30 PM", "Operator assisted", "05 Mar, 2:30 PM"}},
        {true,
         {"Daily, Operator assisted", "07:05", "Once only", "13:20"},
         {"05 Mar, 2018, 14:30", "Operator assisted", "05 Mar, 14:30"}},
    };
    TextRecorder recorder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.is24 ? "24h" : "12h");
        const QString format = c.is24 ? "24h" : "12h";
        open(c.is24);
        ASSERT_TRUE(screen->list()->isVisible());
        // Renders the rows onto the recorder, so what is compared is the text really drawn and not
        // the data in the model.
        screen->list()->viewport()->render(&recorder);
        EXPECT_EQ(recorder.take(), c.alarms);
        shot("alarm_rows_" + format);
        tap({34, 46 + 170});  // Reminder tab
        ASSERT_TRUE(screen->list()->isVisible());
        screen->list()->viewport()->render(&recorder);
        EXPECT_EQ(recorder.take(), c.reminders);
        shot("reminder_rows_" + format);
        host()->closeFeature(true);
    }
}

// Alarms and reminders share a window but have separate permissions, 17 and 19. The save checks
// the one for the tab in use.
TEST_F(Alarms, GatesForAlarmsAndReminders)
{
    start({17, 19});
    open(true);
    tap({34, 46 + 170});
    EXPECT_EQ(screen->currentTab, 1);
    // Without class of service for alarms a reminder still goes out.
    grant({19});
    add();
    done();
    EXPECT_EQ(daemon->recv()["ie"].toInt(), IE_CNFG_REMINDER);
    EXPECT_EQ(host()->processingFeature, 19);
    EXPECT_EQ(host()->blockingFeature, 19);
    shot("reminder_busy");
    // The busy box covers the window; the steps behind its buttons.
    screen->slotAddButtonOnSigClicked();
    // Two calls, one toast: the pending reminder makes the pair report once and send nothing.
    screen->slotSaveButtonOnSigClicked();
    EXPECT_EQ(toasts(), QStringList{"Can't process this request until the last one is done"});
    EXPECT_TRUE(daemon->recv().isEmpty());
    succeed(IE_CNFG_REMINDER);
    EXPECT_EQ(screen->list()->model()->rowCount(), 1);
    shot("reminder_list_24h");

    // The alarm tab is at y 96 and the reminder tab at 216. With 17 no longer granted, saving here
    // closes the window and sends nothing.
    tap({34, 46 + 50});
    add();
    done();
    EXPECT_EQ(toasts(), QStringList{"Not Allowed"});
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(daemon->recv().isEmpty());
}

// --- Dynamic lock ---

class DynamicLockTest : public FeatureWindows {
public:
    // Runs the base setup and start() first, because the records changed below belong to models
    // that start() builds.
    void SetUp() override
    {
        FeatureWindows::SetUp();
        start({15});
        auto *gen = static_cast<GenCnfg_t *>(qobject_cast<BaseConfig *>(db("GeneralCnfg"))->getDbPtr());
        std::strcpy(gen->userPassword, "2580");
        // Writes the lock settings straight into the model's record: selected index 2 and timer 7,
        // which the screen is expected to show as "All Calls" and "07".
        auto *lock = static_cast<DynamicLockCnfg_t *>(qobject_cast<BaseConfig *>(db("DynamicLock"))->getDbPtr());
        const int32_t levels[DYN_LOCK_LEVEL_MAX] = {0, 1, 2, 3, 5, 9};
        std::memcpy(lock->lockLevel, levels, sizeof(levels));
        lock->selectedLockLevel = 2;
        lock->lockTimer = 7;
    }
    // Changes the status in the record alone, so it has to be called before open() for the window
    // to pick it up.
    void workingStatus(int status)
    {
        static_cast<StatusBarCnfg_t *>(qobject_cast<BaseConfig *>(db("StatusBar"))->getDbPtr())->userWorkingStatus =
            status;
    }
    // Feature 15 through the lock screen and the user password.
    void open()
    {
        host()->openWindow(15);
        LockScreen *lockScreen = win<LockScreen>(W_LOCK_SCREEN);
        ASSERT_TRUE(lockScreen != nullptr && lockScreen->isVisible());
        lockScreen->passwordRow()->changevalueText("2580");
        // Setting the text from code is followed by the row's signal for a full-length password,
        // which leads on to the lock window without a key press.
        emit lockScreen->passwordRow()->sigMatchLength();
        screen = win<DynamicLockScreen>(W_DYNAMIC_LOCK);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
        EXPECT_FALSE(lockScreen->isVisible());
    }
    DynamicLockScreen *screen = nullptr;
};

TEST_F(DynamicLockTest, RowsFollowTheWorkingStatus)
{
    for (int status : {0, 1, 2}) {
        SCOPED_TRACE(status);
        workingStatus(status);
        open();
        // The status changes the wording of the first row and not that of the third. The fourth
        // level has no wording and reads "Invalid Data".
        const char *first[] = {"No Calls", "Local Calls", "Regional Calls"};
        EXPECT_EQ(screen->lockLevels()->getData(0), first[status]);
        EXPECT_EQ(screen->lockLevels()->getData(2), "All Calls");
        EXPECT_EQ(screen->lockLevels()->getData(3), "Invalid Data");
        EXPECT_EQ(screen->lockLevelRow()->getValueText(), "All Calls");
        EXPECT_EQ(screen->lockTimerField()->getValueText(), "07");
        EXPECT_EQ(title(), "Dynamic Lock");
        EXPECT_EQ(titleWidth(), 390);
        host()->closeFeature(true);
    }
}

// Goes through what OK does in turn: close an open list, refuse an empty timer, then send and
// close the window.
TEST_F(DynamicLockTest, OkChecksTheTimerAndSendsLevelTimerAndPassword)
{
    open();
    shot("dynamic_lock");
    // OK with the list open only closes it.
    tap({240, 46 + 25});
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_TRUE(list->isVisible());
    shot("dynamic_lock_levels");
    // Returns 1 when the window used the step itself, here to close the list. With nothing left to
    // close it returns 2, as at the end of this test.
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_FALSE(list->isVisible());
    // The list is opened again so that OK meets it open. That tap may close the list but must not
    // send.
    screen->slotonSigClickedLockLevelComp();
    tap({435, 23});
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(daemon->recv().isEmpty());

    screen->lockTimerField()->changevalueText("");
    tap({435, 23});
    EXPECT_EQ(alerts(), QStringList{"Invalid Lock Timer"});
    EXPECT_TRUE(daemon->recv().isEmpty());

    screen->setLockLevelIndex(1);
    screen->lockTimerField()->changevalueText("5");
    tap({435, 23});
    const QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_DYNAMIC_LOCK);
    EXPECT_EQ(sent["len"].toInt(), 32);
    const QByteArray data = QByteArray::fromHex(sent["data"].toString().toLatin1());
    // Level, timer and password share one record: byte 0 holds the level, byte 4 the timer as a
    // number, and the password text starts at byte 5.
    EXPECT_EQ(quint8(data[0]), 1);
    EXPECT_EQ(quint8(data[4]), 5);
    EXPECT_EQ(TextAt(sent["data"].toString(), 5), "2580");
    EXPECT_FALSE(screen->isVisible());
    // The window is closed, yet the request still counts as pending because the peer has not
    // answered.
    EXPECT_EQ(host()->processingFeature, 15);
    EXPECT_EQ(screen->procBackClicked(), 2);
}

// --- Dial-in conference ---

class Conference : public FeatureWindows {
public:
    void serverType(int type)
    {
        static_cast<PhoneCnfg_t *>(qobject_cast<BaseConfig *>(db("Phone"))->getDbPtr())->serverType = type;
    }
    // The action is the row on the option list: 0 schedules, 1 deletes and 2 joins. Row 1, for
    // instance, is tapped at y 121.
    void open(int action)
    {
        host()->openWindow(22);
        screen = win<DialInConference>(W_DIAL_IN_CONFERENCE);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
        tap({240, 46 + action * 50 + 25});
        ASSERT_TRUE(screen->contentPage()->isVisible());
    }
    void confirm(const QString &number, const QString &password)
    {
        screen->numberField()->changevalueText(number);
        screen->passwordField()->changevalueText(password);
        tap({435, 23});
    }
    DialInConference *screen = nullptr;
};

TEST_F(Conference, NumberLimitsByServerType)
{
    start({22});
    struct Case {
        int type;
        int accepted;  // 0: none
        int length;
    };
    // Each row gives a server type, its highest conference number and the digits the field takes.
    // Type 5 accepts 15 and refuses 16, and type 12 accepts none, so even 1 is refused.
    const Case cases[] = {{0, 7, 1}, {3, 2, 1}, {5, 15, 2}, {6, 20, 2}, {12, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        serverType(c.type);
        open(0);
        EXPECT_EQ(screen->numberField()->getMaxLen(), c.length);
        if (c.accepted > 0) {
            confirm(QString::number(c.accepted), "1234");
            EXPECT_EQ(daemon->recv()["ie"].toInt(), IE_CNFG_CONF_DIAL_IN);
            daemon->send(kConfig, IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_SUCCESS_RESP);
            daemon->pollUntil([&] { return host()->processingFeature == 200; });
            EXPECT_TRUE(screen->optionPage()->isVisible()) << "back on the option list";
            // Success led back to the option list, so the page has to be opened again before the
            // number above the limit can be tried.
            tap({240, 46 + 25});
        }
        // One above the limit: 8 for type 0, 21 for type 6.
        confirm(QString::number(c.accepted + 1), "1234");
        EXPECT_EQ(alerts(), QStringList{"Invalid Conference Number"});
        EXPECT_TRUE(daemon->recv().isEmpty());
        host()->closeFeature(true);
    }
}

TEST_F(Conference, ChecksRecordsJoinAndRefusal)
{
    start({22});
    serverType(5);
    open(0);
    EXPECT_EQ(title(), "Schedule Conference");
    EXPECT_EQ(titleWidth(), 390);
    shot("conference_schedule");
    struct Check {
        const char *number;
        const char *password;
        const char *alert;
        const char *numberAfter;
    };
    // The order of the checks shows in the alerts: the number comes first, then an empty password,
    // one of three characters, and the default one. A refusal leaves the number in its field.
    const Check checks[] = {
        {"", "", "Invalid Conference Number", ""},
        {"0", "1234", "Invalid Conference Number", "0"},
        {"05", "", "Wrong Conference Password", "05"},
        {"05", "123", "Wrong Password", "05"},
        {"05", "7046", "Default password 7046 not allowed", "05"},
    };
    for (const Check &c : checks) {
        SCOPED_TRACE(c.alert);
        confirm(c.number, c.password);
        EXPECT_EQ(alerts(), QStringList{c.alert});
        EXPECT_EQ(screen->numberField()->getValueText(), c.numberAfter);
        EXPECT_TRUE(daemon->recv().isEmpty());
    }
    confirm("05", "12*#");
    QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_ADD);
    // The number goes out as one byte, 5, followed by the four password characters and a closing
    // zero, six bytes in all. The literal is split because a hex escape would otherwise swallow
    // the digits that follow it.
    EXPECT_EQ(sent["data"].toString(), QString::fromLatin1(QByteArray("\x05" "12*#", 5).toHex() + "00"));
    EXPECT_EQ(host()->processingFeature, 22);
    EXPECT_EQ(title(), "Dial-In Conference");
    daemon->send(kConfig, IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_SUCCESS_RESP);
    daemon->pollUntil([&] { return host()->processingFeature == 200; });

    tap({240, 46 + 75});
    confirm("3", "1234");
    EXPECT_EQ(daemon->recv()["sub"].toInt(), SUB_IE_CNFG_DELETE);
    daemon->send(kConfig, IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_SUCCESS_RESP);
    daemon->pollUntil([&] { return host()->processingFeature == 200; });

    // A refused confirm keeps the page working with its values.
    tap({240, 46 + 75});
    lockKeypad(true);
    confirm("4", "4321");
    EXPECT_EQ(toasts(), QStringList{"Keypad is locked"});
    // The lock is met before anything is sent, so the page stays up. The second tap, with the
    // keypad unlocked, sends the delete without any retyping.
    EXPECT_EQ(screen->subWindow, 0);
    EXPECT_TRUE(screen->confirmButton()->isVisible());
    lockKeypad(false);
    tap({435, 23});
    EXPECT_EQ(daemon->recv()["sub"].toInt(), SUB_IE_CNFG_DELETE);
    daemon->send(kConfig, IE_CNFG_CONF_DIAL_IN, SUB_IE_CNFG_SUCCESS_RESP);
    daemon->pollUntil([&] { return host()->processingFeature == 200; });

    // Join places feature 23 and brings up the call screen.
    tap({240, 46 + 125});
    EXPECT_EQ(screen->confirmButton()->captionLabel()->getText(), "Join");
    confirm("7", "1234");
    sent = daemon->recv();
    // Join is a feature request and not a configuration one, so it leaves the window for the call
    // screen instead of returning to the option list.
    EXPECT_EQ(sent["type"].toInt(), kFeature);
    EXPECT_EQ(sent["ie"].toInt(), 23);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(window->callScreenWidget()->isVisible());
}

TEST_F(Conference, BackStepsOutOfThePage)
{
    start({22});
    open(1);
    screen->numberField()->changevalueText("2");
    // The first step leaves the page for the option list and returns 1. The next returns 2 but
    // closes nothing itself, so the following tap still reaches the options.
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_EQ(title(), "Dial-In Conference");
    EXPECT_EQ(titleWidth(), 480);
    shot("conference_options");
    EXPECT_EQ(screen->procBackClicked(), 2);
    tap({240, 46 + 25});
    // The 2 typed before stepping back must not turn up again when a page is opened.
    EXPECT_EQ(screen->numberField()->getValueText(), "");
    EXPECT_EQ(screen->procBackClicked(), 1);
    tap({240, 46 + 125});
    shot("conference_join");
}

// --- Call park and retrieve ---

class ParkRetrieve : public FeatureWindows {};

TEST_F(ParkRetrieve, OptionsSendTheirFeatures)
{
    start({25, 71, 11, 27});
    struct Case {
        int feature;
        int row;
        int sent;
        const char *title;
    };
    // The opened feature picks the title and the options, and the row picks the feature sent: 71
    // leads to 72 or 73, and 25 with row 0 to 26.
    const Case cases[] = {{71, 0, 72, "Call Park"}, {71, 1, 73, "Call Park"}, {25, 0, 26, "Call Retrieve"}};
    CallFeatureOptions *screen = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent);
        host()->openWindow(c.feature);
        screen = win<CallFeatureOptions>(W_CALL_FEATURE_OPTIONS);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
        EXPECT_EQ(title(), c.title);
        shot(QStringLiteral("call_feature_options_%1").arg(c.feature));
        tap({240, 46 + c.row * 50 + 25});
        const QJsonObject sent = daemon->recv();
        EXPECT_EQ(sent["type"].toInt(), kFeature);
        EXPECT_EQ(sent["ie"].toInt(), c.sent);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_TRUE(window->callScreenWidget()->isVisible());
        // The call screen would cover the options of the next case, so it is hidden and its flag
        // reset by hand.
        window->callScreenWidget()->hide();
        qobject_cast<CallScreen *>(window->callScreenWidget())->setIsOGProcessing(false);
    }
}

// General Orbit hands over to the call-feature window: the orbit's one
// digit on the keypad retrieves from that orbit at once.
TEST_F(ParkRetrieve, GeneralOrbitDigitRetrievesFromThatOrbit)
{
    start({25});
    host()->openWindow(25);
    tap({240, 46 + 50 + 25});
    CallFeature *orbit = win<CallFeature>(W_CALL_FEATURE);
    ASSERT_TRUE(orbit != nullptr && orbit->isVisible());
    EXPECT_FALSE(win<CallFeatureOptions>(W_CALL_FEATURE_OPTIONS)->isVisible());
    EXPECT_EQ(title(), "General Orbit");
    shot("general_orbit");
    // The event carries the text "3" besides the key code, because edit widgets insert the text.
    // It goes straight to the value box, so keyboard focus does not matter.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QCoreApplication::sendEvent(orbit->numberField()->valueBox(), &digit);
    const QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["type"].toInt(), kFeature);
    EXPECT_EQ(sent["ie"].toInt(), 27);
    // The digit is sent as the number 3, one byte, and not as the character, which would be 33 in
    // hex.
    EXPECT_EQ(sent["data"].toString(), "03");
    EXPECT_FALSE(orbit->isVisible());
    EXPECT_TRUE(window->callScreenWidget()->isVisible());
}

TEST_F(ParkRetrieve, LinkDownKeepsTheWindow)
{
    start({71});
    host()->openWindow(71);
    CallFeatureOptions *screen = win<CallFeatureOptions>(W_CALL_FEATURE_OPTIONS);
    ASSERT_NE(screen, nullptr);
    // Marks the link as down after the window has opened, so the option tap is what runs into it.
    // The toast appears and the window stays for another try.
    ctl->commMgr()->setVoipApplReady(false);
    tap({240, 46 + 25});
    EXPECT_EQ(toasts(), QStringList{"Can't serve the request. Wait and try again, or restart the phone"});
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->statusValue, -1);
}

// --- Passwords stay out of the log ---

QStringList &Captured()
{
    // Qt takes a plain function as message handler, with no room for a test object, so the lines
    // live in a static that both the handler and the test can reach.
    static QStringList lines;
    return lines;
}

void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    Captured() << text;
}

TEST_F(DynamicLockTest, PasswordsNeverReachTheLog)
{
    gPrintFuncDebug = 1;
    Captured().clear();
    // The handler found here is kept and put back before the checks, so later tests log as before.
    QtMessageHandler old = qInstallMessageHandler(Capture);
    open();
    tap({435, 23});
    daemon->recv();
    // The lock request was read but not answered. Without this reset the conference request would
    // be turned away as pending, and its password would not pass through the sending code.
    host()->processingFeature = 200;
    grant({15, 22});
    host()->openWindow(22);
    DialInConference *conf = win<DialInConference>(W_DIAL_IN_CONFERENCE);
    tap({240, 46 + 25});
    conf->numberField()->changevalueText("1");
    conf->passwordField()->changevalueText("9371");
    tap({435, 23});
    daemon->recv();
    qInstallMessageHandler(old);
    // An empty log would meet the checks below without proving anything, so some output is
    // required first.
    EXPECT_FALSE(Captured().isEmpty());
    for (const QString &line : Captured()) {
        EXPECT_FALSE(line.contains("2580")) << line.toStdString();
        EXPECT_FALSE(line.contains("9371")) << line.toStdString();
    }
}

}  // namespace
