// The call feature windows as deskui builds them: the one-number features
// with the paging-zone list, the account code, the PIN and the selective
// port, opened through the host and checked by the requests that reach the
// daemon's end of the queue.
#include "FeatureWindowFixture.h"

#include "AccountCode.h"
#include "AccountCodeScreen.h"
#include "Button.h"
#include "CallFeature.h"
#include "CallPickUpScreen.h"
#include "CallScreen.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "Contacts.h"
#include "DialInConference.h"
#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "PinDialing.h"
#include "QwertyPureNumeric.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "SelectivePortAccess.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "common/ListCnfg.h"
#include "config/ContactCnfgStore.h"
#include "config/ListCnfgStore.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <cmath>
#include <cstring>
#include <sys/msg.h>

namespace {

using Frames = std::vector<std::string>;

// Fills the first count entries with "Zone A", "Zone B" and so on, numbered from 3 up, so a zone's
// number differs from its place in the list: the second zone is 4. The rest of the table stays
// zero. count must not exceed PAGE_ZONE_CNFG_MAX. The tests pass staging 0 before the phone starts
// and 1 before the daemon announces a change.
void WriteZones(int count, unsigned char staging)
{
    std::vector<PageZoneCnfg_t> t(PAGE_ZONE_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(PageZoneCnfg_t));
    for (int i = 0; i < count; ++i) {
        std::snprintf(t[size_t(i)].name, sizeof t[0].name, "Zone %c", 'A' + i);
        t[size_t(i)].number = quint8(i + 3);
    }
    ASSERT_EQ(ValidateWritePageZoneCnfg(t.data(), staging), 1);
}

// Writes the staged copy only, so takeAccountCodes has to follow before the model shows the names.
// A name too long for its field is cut one character short of it, and the zeroed table supplies
// the ending zero.
void WriteAccountCodes(const std::vector<std::pair<const char *, int>> &codes)
{
    std::vector<AccountCodeCnfg_t> t(ACCOUNT_CODE_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(AccountCodeCnfg_t));
    for (size_t i = 0; i < codes.size(); ++i) {
        std::strncpy(t[i].name, codes[i].first, sizeof t[i].name - 1);
        t[i].number = quint16(codes[i].second);
    }
    ASSERT_EQ(ValidateWriteActCodeCnfg(t.data(), 1), 1);
}

// Adds short ways to reach, fill and submit the windows under test. The accessors fetch their
// window on each call and store no pointer, so a test can run TearDown and SetUp between table
// rows and go on using them.
class CallFeatures : public FeatureWindowTest {
public:
    // The daemon announces the staged account codes.
    void takeAccountCodes(int count)
    {
        // Waits on the number of codes alone, so count has to match the number of entries just
        // written.
        ASSERT_TRUE(daemonSends({"send 0 1 1"}, [count] {
            return gAccountCodeDb->accountCodeCount() == count;
        }));
    }
    CallFeature *callFeature() const { return win<CallFeature>(W_CALL_FEATURE); }
    AccountCodeScreen *account() const { return win<AccountCodeScreen>(W_ACCOUNT_CODE); }
    PinDialing *pin() const { return win<PinDialing>(W_PIN_DIALING); }
    SelectivePortAccess *port() const { return win<SelectivePortAccess>(W_SELECTIVE_PORT); }
    ComboBoxList *list() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }

    // Typed into a row through the keypad: the row asks for it, Done hands
    // the text back through the host.
    void type(FieldValue *row, const QString &text)
    {
        row->setValueFocus(true);
        emit row->sigOpenQwerty();
        keypadDone(text);
    }
    // The middle of the title bar's button, which covers x 390 to 480 and y 0 to 46.
    void tapButton() { finger->tap({435, 23}); }
    // The host opens 41 past its menu checks (account codes are no menu
    // entry of their own, so the class-of-service check refuses 41).
    void openByName()
    {
        // openFeature is called without openWindow in front of it, so the screen state is set by
        // hand first.
        window->setCurrentScreenState(ScreenFeatureWindow);
        host()->openFeature(41);
    }
    // The general orbit, as the call-feature options window opens it.
    void openOrbit()
    {
        // No open call of the host runs here, so the feature id and the screen state are put in
        // place before the window is shown and then focused.
        host()->openedFeature = 25;
        window->setCurrentScreenState(ScreenFeatureWindow);
        callFeature()->changeVisibility(true);
        callFeature()->changeFocus(true);
    }
};

// --- One-number features ---

struct EntryRow {
    // The feature the window is opened for. The request can carry another id: the orbit opens as
    // 25 and is sent as 27.
    int feature;
    const char *typed;
    const char *alert;    // "" when sent
    // Compared for refused entries only; after a request the window is closed and its field is not
    // read.
    const char *shown;    // the field afterwards
    std::string request;  // "" when nothing is sent
};

// Types and submits each entry in a fresh phone, then checks the alert, the request and what is
// left on the screen. A refused entry keeps the window open with its value; an accepted one closes
// it and brings the call screen in front.
TEST_F(CallFeatures, EntriesAreCheckedAndSentByFeature)
{
    // The extension features send the digits as text. Paging and the orbit send one byte instead,
    // so zone "12" goes out as 0c. Zones 0 and 13 are refused, as are orbits 0 and 1. A refused
    // zone "0" is still padded to "00", while the orbit digit stays as typed.
    const EntryRow rows[] = {
        {28, "201", "", "201", FeatureRequest(28, TextHex("201", 25))},
        {28, "", "Invalid Extension Number", "", ""},
        {30, "201", "", "201", FeatureRequest(30, TextHex("201", 25))},
        {30, "", "Invalid Extension Number", "", ""},
        {35, "4711", "", "4711", FeatureRequest(35, TextHex("4711", 25))},
        {35, "", "Invalid Extension Number", "", ""},
        {34, "7", "", "07", FeatureRequest(34, "07")},
        {34, "12", "", "12", FeatureRequest(34, "0c")},
        {34, "0", "Wrong Page Zone", "00", ""},
        {34, "13", "Wrong Page Zone", "13", ""},
        {34, "", "Wrong Page Zone", "", ""},
        {25, "2", "", "2", FeatureRequest(27, "02")},
        {25, "0", "Invalid Orbit Number", "0", ""},
        {25, "1", "Invalid Orbit Number", "1", ""},
    };
    for (const EntryRow &row : rows) {
        SCOPED_TRACE(std::to_string(row.feature) + " '" + row.typed + "'");
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the two calls paired in every round.
        TearDown();
        SetUp();
        start({28, 30, 34, 35, 25});
        if (row.feature == 25)
            openOrbit();
        else
            host()->openWindow(row.feature);
        ASSERT_TRUE(callFeature()->isVisible());
        EXPECT_EQ(host()->focusedFieldIndex, 1);
        // An empty entry never opens the keypad; the button then submits the untouched field.
        if (*row.typed)
            type(callFeature()->numberField(), row.typed);
        // The orbit digit submits itself; the others wait for the button.
        if (row.feature != 25 || !*row.typed) {
            if (row.feature == 25)
                emit callFeature()->actionButton()->sigRectClicked();
            else
                tapButton();
        }
        EXPECT_EQ(alert(), row.alert);
        const Frames out = sent();
        if (row.request.empty()) {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(callFeature()->isVisible());
            EXPECT_EQ(callFeature()->numberField()->getValueText(), row.shown);
            EXPECT_FALSE(callScreenInFront());
        } else {
            EXPECT_EQ(out, Frames{row.request});
            EXPECT_FALSE(callFeature()->isVisible());
            EXPECT_TRUE(callScreenInFront());
        }
    }
}

// One window serves all these features, and the rows share one phone, so each row also checks that
// the set-up of the feature before it is gone.
TEST_F(CallFeatures, SetUpByFeature)
{
    struct Row {
        int feature;
        const char *title;
        const char *button;
        const char *caption;
        int maxLength;
        bool contact;
    };
    const Row rows[] = {
        {28, "Room Monitoring", "Start", "Extension Number", 6, true},
        {30, "Call Supervision", "OK", "Extension Number", 6, true},
        {35, "Meet Me Paging", "Call", "Extension Number", 6, true},
        {34, "Paging", "Start", "Page Zone", 2, false},
    };
    start({28, 30, 34, 35});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.feature);
        host()->openWindow(row.feature);
        CallFeature *w = callFeature();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), row.title);
        // The title bar gives 90 of its 480 px to the button that starts at x = 390, and gets them
        // back when the window closes.
        EXPECT_EQ(gMenuTitleBar->width(), 390);
        EXPECT_EQ(w->actionButton()->geometry(), QRect(390, 0, 90, 46));
        EXPECT_EQ(w->numberField()->getFieldText(), row.caption);
        EXPECT_EQ(w->numberField()->getMaxLen(), row.maxLength);
        EXPECT_EQ(w->numberField()->contactPicture()->isVisible(), row.contact);
        GrabToPng(window, QStringLiteral("callfeature_%1").arg(row.feature));
        // The keypad: the feature's id, and its edit mode.
        emit w->numberField()->sigOpenQwerty();
        EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), row.feature);
        EXPECT_EQ(gPureNumQwertyComp->getEditMode(), 1);
        host()->closeWindow(false);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(gMenuTitleBar->width(), 480);
    }
    openOrbit();
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "General Orbit");
    EXPECT_FALSE(callFeature()->actionButton()->isVisible());
    EXPECT_EQ(callFeature()->numberField()->getFieldText(), "Orbit Number");
    EXPECT_EQ(callFeature()->numberField()->getMaxLen(), 1);
    GrabToPng(window, "callfeature_25");

    // Selective Pickup has no set-up here: every entry is refused.
    host()->closeWindow(false);
    EXPECT_FALSE(callFeature()->isVisible());
    window->setCurrentScreenState(ScreenFeatureWindow);
    // 11 is not among the features passed to start, so it is opened through openFeature and not
    // through openWindow.
    host()->openFeature(11);
    ASSERT_TRUE(callFeature()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Selective Pickup");
    // Set on the field directly, without the keypad, so the tap on the button is the only thing
    // that could send it.
    callFeature()->numberField()->changevalueText("5");
    tapButton();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(callFeature()->isVisible());
}

// One state in which a submit is refused: setup brings it about on the running fixture, toast is
// the message expected, and open tells whether the window is still there afterwards.
struct GateRow {
    const char *name;
    std::function<void(CallFeatures *)> setup;
    const char *toast;
    bool open;
};

// A refusal must not cost the user the entry: in each of these states the window stays open and
// the field still holds "201".
TEST_F(CallFeatures, HostGatesKeepOrCloseTheWindow)
{
    // The last row removes the System V message queue itself, so the next attempt to send on it
    // fails, where the other rows leave the queue alone and nothing is put on it.
    const GateRow rows[] = {
        {"class of service withdrawn", [](CallFeatures *t) { t->grant({}); }, "Not Allowed", true},
        {"keypad locked", [](CallFeatures *t) { t->lockKeypad(true); }, "Keypad is locked", true},
        {"outgoing request pending",
         [](CallFeatures *t) { t->callScreen()->setIsOGProcessing(true); },
         "Can't process this request until the last one is done", true},
        {"daemon link down", [](CallFeatures *t) { msgctl(t->ctl->commMgr()->queueId(), IPC_RMID, nullptr); },
         "Can't serve the request. Wait and try again, or restart the phone", true},
    };
    for (const GateRow &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        start({28});
        host()->openWindow(28);
        type(callFeature()->numberField(), "201");
        // Applied only after the window is open and filled, so the refusal comes from the submit
        // and not from opening the window.
        row.setup(this);
        // Called to drop the toasts raised so far, so that the next reading holds the tap's own
        // toast and no other.
        toasts();
        tapButton();
        EXPECT_EQ(toasts(), QStringList{row.toast});
        EXPECT_EQ(callFeature()->isVisible(), row.open);
        EXPECT_EQ(callFeature()->numberField()->getValueText(), "201");
        // In the link-down row the queue that sent() reads is gone, so there is nothing to look
        // at.
        if (QString(row.name) != "daemon link down") {
            EXPECT_TRUE(sent().empty());
        }
    }
}

// The host has to put the focus back when the call screen leaves, on the field or, while the
// keypad is up, on the keypad.
TEST_F(CallFeatures, CallScreenComingAndGoingGivesFocusBack)
{
    start({28});
    host()->openWindow(28);
    EXPECT_TRUE(callFeature()->numberField()->valueFocus);
    host()->slotCallScreenVisibilityChanged(true);
    // Takes the focus away by hand, so the check after the next call can only pass if the host
    // restored it.
    callFeature()->numberField()->setValueFocus(false);
    host()->slotCallScreenVisibilityChanged(false);
    EXPECT_TRUE(callFeature()->numberField()->valueFocus);
    // With the keypad up the keypad gets it back.
    emit callFeature()->numberField()->sigOpenQwerty();
    window->setFocus();
    host()->slotCallScreenVisibilityChanged(false);
    QWidget *focused = QApplication::focusWidget();
    // Either the keypad itself or a widget inside it may hold the focus, and both count.
    EXPECT_TRUE(focused == gPureNumQwertyComp || gPureNumQwertyComp->isAncestorOf(focused));
}

// --- Paging zones ---

TEST_F(CallFeatures, ZoneListFollowsTheModel)
{
    // What the window should show for a number of zones. Rows are 50 px high, so four make 200;
    // from five on the list stops growing at 228 px and scrolls.
    struct Row {
        int zones;
        int height;
        bool picture;
        bool indicator;
    };
    // Five zones already fill the list to its limit, yet on first opening the indicator stays
    // hidden; the reload after the loop is what brings it up.
    for (const Row &row : {Row{0, 0, false, false}, Row{4, 200, true, false}, Row{7, 228, true, true},
                           Row{5, 228, true, false}}) {
        SCOPED_TRACE(row.zones);
        TearDown();
        SetUp();
        // Written before start with staging 0, so the window has the zones without any
        // announcement. With no zones the table is not written at all.
        if (row.zones > 0)
            WriteZones(row.zones, 0);
        start({34});
        host()->openWindow(34);
        EXPECT_EQ(callFeature()->zoneList()->height(), row.height);
        EXPECT_EQ(callFeature()->numberField()->pageListPicture()->isVisible(), row.picture);
        // isVisibleTo leaves out whether that parent is itself on screen, so the indicator can be
        // checked although the zone list has not been opened.
        EXPECT_EQ(callFeature()->zoneIndicator()->isVisibleTo(callFeature()->zoneList()->parentWidget()),
                  row.indicator);
        // With no zones the list and its content are both 0 high, and a floating-point 0/0 gives
        // NaN, which would upset the indicator's drawing.
        EXPECT_FALSE(std::isnan(callFeature()->zoneIndicator()->getRatio()));
    }
    // Five zones from the daemon's staged copy: the reload shows the
    // indicator from five rows on.
    WriteZones(5, 1);
    // The last row of the loop left five zones with the indicator hidden, so its appearing proves
    // that the staged copy was taken over.
    ASSERT_TRUE(daemonSends({"send 0 21 1"}, [this] {
        return callFeature()->zoneIndicator()->isVisibleTo(callFeature()->zoneList()->parentWidget());
    }));
    // The 250 is the height of the content, five rows of 50 px.
    EXPECT_FLOAT_EQ(callFeature()->zoneIndicator()->getRatio(), 205.2f / 250.0f);
    EXPECT_FLOAT_EQ(callFeature()->zoneIndicator()->getRange(), 29.0f);
}

// The zone list opens inside the feature window, with its own title and without the button, so
// Back has two layers to undo, one at a time.
TEST_F(CallFeatures, ZoneTappedOrDraggedAndBackTwice)
{
    WriteZones(7, 0);
    start({34});
    host()->openWindow(34);
    CallFeature *w = callFeature();
    emit w->numberField()->sigRedirectPageNameList();
    ASSERT_TRUE(w->zoneListOpen());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Page Zones");
    EXPECT_FALSE(w->actionButton()->isVisible());
    GrabToPng(window, "callfeature_zone_list");

    // A drag out of the pressed row's band picks nothing, even released
    // over a row.
    finger->press({200, 46 + 75});
    finger->drag({200, 46 + 75}, {200, 46 + 140}, 65);
    finger->release({200, 46 + 140});
    EXPECT_TRUE(w->zoneListOpen());
    EXPECT_EQ(w->numberField()->getValueText(), "");

    // Back closes the list only, a second Back the window.
    host()->closeWindow(false);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->zoneListOpen());
    // With the list closed, the title bar is narrow again to make room for the button, as before
    // the list opened.
    EXPECT_EQ(gMenuTitleBar->width(), 390);

    // A tap on the second zone puts its number in and closes the list.
    emit w->numberField()->sigRedirectPageNameList();
    // The drag may have scrolled the list; only at the top does y = 75 fall on the second zone.
    w->zoneList()->verticalScrollBar()->setValue(0);
    finger->tap({200, 46 + 75});
    EXPECT_FALSE(w->zoneListOpen());
    // The second zone has number 4 because WriteZones counts from 3. A picked number goes in as it
    // is, without the padding a refused "0" gets.
    EXPECT_EQ(w->numberField()->getValueText(), "4");
    EXPECT_TRUE(w->actionButton()->isVisible());
    host()->closeWindow(false);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(host()->openedFeature, 200);
}

// --- Pick from Contacts ---

// Meet Me Paging asks the real Contacts window for a number: stations as
// the daemon writes and announces them, a tap on the field's contact
// picture, a tap on a row or Back.
TEST_F(CallFeatures, PickedNumberOrBackOrAStalePick)
{
    // Value-initialised, so the entries after the third stay empty and each copied string ends in
    // a zero.
    std::vector<StationContactCnfg_t> st(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
    const char *const stations[][2] = {{"Ann", "201"}, {"Bob", "202"}, {"Cid", "203"}};
    for (size_t i = 0; i < 3; ++i) {
        std::strcpy(st[i].name, stations[i][0]);
        std::strcpy(st[i].number, stations[i][1]);
    }
    ASSERT_EQ(WriteStationContactCnfg(st.data(), 0), 1);
    start({35, 30, 6});
    Contacts *dir = win<Contacts>(W_CONTACTS);
    ASSERT_NE(dir, nullptr);
    // The taps below go by position, so all three stations have to be in the list first.
    ASSERT_TRUE(daemonSends({"send 0 3 0"}, [dir] { return dir->list()->model()->rowCount() == 3; }));
    // Rows start under the 46 px title bar and are 50 px high: 46 + 25 is the middle of the first,
    // another 50 down is the second, Bob with 202.
    const QPoint contactPicture(441, 72), secondRow(200, 46 + 25 + 50);

    host()->openWindow(35);
    type(callFeature()->numberField(), "11");
    finger->tap(contactPicture);
    ASSERT_TRUE(dir->isVisible());
    // While Contacts is open for a pick, this global names the feature that waits for the number,
    // and the type filter is 0 in place of 2.
    EXPECT_EQ(fidOfRedirectedContact, 35);
    EXPECT_EQ(typeFilterInContact, 0);
    EXPECT_FALSE(callFeature()->isVisible());

    // Back from Contacts without a pick keeps the value.
    host()->closeWindow(false);
    EXPECT_FALSE(dir->isVisible());
    ASSERT_TRUE(callFeature()->isVisible());
    EXPECT_EQ(callFeature()->numberField()->getValueText(), "11");
    // Back ends the pick as well: the waiting feature falls back to 200 and the filter to 2, so
    // nothing of it is left for the next time Contacts opens.
    EXPECT_EQ(fidOfRedirectedContact, 200);
    EXPECT_EQ(typeFilterInContact, 2);
    EXPECT_TRUE(sent().empty());

    // A tapped row's number replaces it and is sent.
    finger->tap(contactPicture);
    ASSERT_TRUE(dir->isVisible());
    finger->tap(secondRow);
    ASSERT_TRUE(callFeature()->isVisible());
    EXPECT_EQ(callFeature()->numberField()->getValueText(), "202");
    // The handed-over number is used up by the window that took it, so it cannot turn up in the
    // next one.
    EXPECT_TRUE(passContactToFeature.isEmpty());
    GrabToPng(window, "callfeature_35_picked");
    tapButton();
    EXPECT_EQ(sent(), Frames{FeatureRequest(35, TextHex("202", 25))});
    EXPECT_TRUE(callScreenInFront());

    // A pick abandoned for another feature: that one opens fresh.
    callScreen()->setIsOGProcessing(false);
    // The request left the call screen in front and the outgoing request pending. Both are put
    // back by hand, since a pending request would make the host refuse the next one.
    window->setCurrentScreenState(ScreenHome);
    host()->openWindow(35);
    finger->tap(contactPicture);
    ASSERT_TRUE(dir->isVisible());
    host()->openWindow(30);
    ASSERT_TRUE(callFeature()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Call Supervision");
    // Opening 30 drops the pick that 35 was waiting for, along with the value, so the new window
    // starts empty.
    EXPECT_EQ(callFeature()->numberField()->getValueText(), "");
    EXPECT_EQ(fidOfRedirectedContact, 200);
}

// --- Account code ---

TEST_F(CallFeatures, AccountCodeByNumber)
{
    struct Row {
        const char *typed;
        const char *alert;
        const char *shown;
        int sentNumber;  // -1 for none
    };
    // Zero is refused in both spellings and stays as typed, unlike a page zone, and an empty row
    // has a message of its own. As above, shown is compared for the refused rows only.
    const Row rows[] = {
        {"5", "", "005", 5},
        {"42", "", "042", 42},
        {"999", "", "999", 999},
        {"0", "Invalid Account Code", "0", -1},
        {"000", "Invalid Account Code", "000", -1},
        {"", "Account Code cannot be blank", "", -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        TearDown();
        SetUp();
        start({});
        host()->openWindow(39);
        ASSERT_TRUE(account()->isVisible());
        // Type 1 is the entry by number, type 2 the list of names.
        EXPECT_EQ(account()->windowType(), 1);
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Assign account code");
        if (*row.typed)
            type(account()->codeRow(), row.typed);
        tapButton();
        EXPECT_EQ(alert(), row.alert);
        const Frames out = sent();
        if (row.sentNumber < 0) {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(account()->isVisible());
            EXPECT_EQ(account()->codeRow()->getValueText(), row.shown);
        } else {
            char number[8];
            // The code goes out as two bytes, low byte first: 999 is 0x03e7 and becomes "e703", 5
            // becomes "0500".
            std::snprintf(number, sizeof number, "%02x%02x", row.sentNumber & 0xff, (row.sentNumber >> 8) & 0xff);
            // Opened as 39 but sent as feature 40, with 14 zero bytes (28 hex digits) in front of
            // the code.
            EXPECT_EQ(out, Frames{FeatureRequest(40, std::string(28, '0') + number)});
            EXPECT_FALSE(account()->isVisible());
            EXPECT_TRUE(callScreenInFront());
        }
    }
}

// Follows the names from the full list through a search to a picked row, which fills the number
// entry and is sent from there.
TEST_F(CallFeatures, AccountCodeByNameWithSearch)
{
    WriteAccountCodes({{"Sales", 12}, {"support", 7}, {"Legal", 300}, {"Search", 44}, {"Admin", 5}});
    start({});
    // The codes have to be in the model before the window opens, because the sizes checked below
    // depend on all five rows.
    takeAccountCodes(5);
    openByName();
    AccountCodeScreen *w = account();
    ASSERT_EQ(w->windowType(), 2);
    EXPECT_FALSE(gMenuTitleBar->isVisible());
    EXPECT_EQ(w->accountList()->geometry(), QRect(0, 46, 480, 226));
    EXPECT_TRUE(w->listIndicator()->isVisibleTo(w->accountList()));
    // Five rows of 54 px make 270, of which 226 fit: that is the ratio, and the 44 px left over
    // are the range.
    EXPECT_FLOAT_EQ(w->listIndicator()->getRatio(), 226.0f / 270.0f);
    EXPECT_FLOAT_EQ(w->listIndicator()->getRange(), 44.0f);
    GrabToPng(window, "accountcode_by_name");

    struct Search {
        const char *text;
        int rows;
        const char *message;
    };
    // Letter case does not matter: "s" finds Sales, support and Search, and "SU" finds support.
    // The exact text "Search" filters nothing and gives all five rows, just like an empty text,
    // although an entry has that name.
    for (const Search &s : {Search{"s", 3, ""}, Search{"SU", 1, ""}, Search{"x", 0, "No results"},
                            Search{"Search", 5, ""}, Search{"", 5, ""}}) {
        SCOPED_TRACE(s.text);
        w->search()->lineEdit->setText(s.text);
        EXPECT_EQ(w->accountList()->model()->rowCount(), s.rows);
        EXPECT_EQ(w->message()->getText(), s.message);
        EXPECT_EQ(w->message()->isVisible(), *s.message != 0);
        // Up to four rows set the height, so three give 162 and none give 0; five would need 270
        // and are held at 226.
        EXPECT_EQ(w->accountList()->height(), s.rows > 4 ? 226 : 54 * s.rows);
        if (QString(s.text) == "x")
            GrabToPng(window, "accountcode_no_results");
    }
    w->search()->lineEdit->setText("s");
    GrabToPng(window, "accountcode_search");
    // Four rows: 216 px, no indicator; a press drifting 6 px picks nothing.
    w->search()->lineEdit->setText("S");
    ASSERT_EQ(w->accountList()->model()->rowCount(), 3);
    w->search()->lineEdit->setText("");
    w->search()->lineEdit->setText("A");
    // Ends on an empty text, so all five rows are back, in name order with Admin on top, before
    // the presses below.
    w->search()->lineEdit->setText("");
    finger->press({100, 46 + 20});
    finger->drag({100, 46 + 20}, {100, 46 + 26}, 6);
    finger->release({100, 46 + 26});
    EXPECT_EQ(w->windowType(), 2);
    // A drift of 5 px still counts as a tap, where 6 px did not. Both presses stay within the
    // first 54 px row, so the distance alone makes the difference.
    finger->press({100, 46 + 20});
    finger->drag({100, 46 + 20}, {100, 46 + 25}, 5);
    finger->release({100, 46 + 25});
    ASSERT_EQ(w->windowType(), 1);
    EXPECT_EQ(w->codeRow()->getValueText(), "5");  // Admin, first by name
    EXPECT_FALSE(gMenuTitleBar->isHidden());
    GrabToPng(window, "accountcode_by_number");
    tapButton();
    EXPECT_EQ(sent(), Frames{FeatureRequest(40, std::string(28, '0') + "0500")});
    EXPECT_TRUE(callScreen()->getIsOGProcessing());
}

// Covers a list that fits without scrolling, presses that must pick nothing, and the ways between
// names and number entry.
TEST_F(CallFeatures, AccountCodeListSizesAndPresses)
{
    WriteAccountCodes({{"Alpha", 1}, {"Bravo", 2}, {"Charlie", 3}, {"Delta", 4}});
    start({});
    takeAccountCodes(4);
    openByName();
    AccountCodeScreen *w = account();
    // Four rows of 54 px stay under the 226 px limit, so no indicator is needed, and the tap at
    // 220 lands just below the last row.
    EXPECT_EQ(w->accountList()->height(), 216);
    EXPECT_FALSE(w->listIndicator()->isVisibleTo(w->accountList()));
    // A press below the last row picks nothing.
    finger->tap({100, 46 + 220});
    EXPECT_EQ(w->windowType(), 2);
    // Moving onto another row gives the press up.
    finger->press({100, 46 + 50});
    // The first row ends at 54, so moving from 50 to 56 crosses into the second. The 6 px are also
    // more than a tap allows.
    finger->move({100, 46 + 56});
    finger->release({100, 46 + 56});
    EXPECT_EQ(w->windowType(), 2);
    // The back area returns to the number entry; the contact picture leads
    // back to the names.
    finger->tap({40, 20});
    EXPECT_EQ(w->windowType(), 1);
    EXPECT_TRUE(w->codeRow()->contactPicture()->isVisible());
    emit w->codeRow()->sigRedirectToContact();
    EXPECT_EQ(w->windowType(), 2);
    // Back closes it whatever the mode.
    host()->closeWindow(false);
    EXPECT_FALSE(w->isVisible());
    // The list of names hides the shared title bar, so closing straight from it has to bring the
    // bar back for the other windows.
    EXPECT_FALSE(gMenuTitleBar->isHidden());
}

// --- PIN ---

TEST_F(CallFeatures, PinAskedByThePbx)
{
    start({112});
    // The PBX opens this window, not a menu: a call record in state 22 asks for the PIN.
    pbx({callRecord(1, 22)});
    ASSERT_TRUE(pin()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Enter PIN");
    GrabToPng(window, "pin_dialing");
    type(pin()->pinRow(), "123");
    tapButton();
    EXPECT_EQ(alert(), "Invalid PIN");
    EXPECT_EQ(pin()->pinRow()->getValueText(), "123");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 112);

    // Back while the PBX waits for the PIN gives it up with facility 191.
    sent();
    host()->closeWindow(false);
    EXPECT_FALSE(pin()->isVisible());
    const Frames back = sent();
    ASSERT_EQ(back.size(), 1u);
    // bf is 191 in hexadecimal. Only the first two bytes of the message are compared.
    EXPECT_EQ(back[0].substr(0, 4), "07bf");

    // Asked again: four digits go out as feature 112.
    pbx({callRecord(1, 22)});
    ASSERT_TRUE(pin()->isVisible());
    // The refused "123" was still in the row when Back closed the window; asking again starts with
    // an empty one.
    EXPECT_EQ(pin()->pinRow()->getValueText(), "");
    type(pin()->pinRow(), "1234");
    tapButton();
    // The four digits as ASCII, 31 to 34, followed by a zero byte.
    EXPECT_EQ(sent(), Frames{FeatureRequest(112, "3132333400")});
    EXPECT_FALSE(pin()->isVisible());

    // A record in another state closes an open PIN window; nothing is sent.
    pbx({callRecord(1, 22)});
    ASSERT_TRUE(pin()->isVisible());
    // Empties the queue, so the last check sees only what closing the window sends. Unlike Back, a
    // close by the PBX must not give up the PIN with 191.
    sent();
    pbx({callRecord(1, 4)});
    EXPECT_FALSE(pin()->isVisible());
    EXPECT_TRUE(sent().empty());
}

// --- Selective port ---

TEST_F(CallFeatures, PortTypesAndNumbersByServerType)
{
    struct Row {
        int server;
        QStringList types;
    };
    // The server type decides which port types are offered and at which index, so the same row can
    // mean different types: SIP Trunk is at 4 for server 2 and at 2 for server 3.
    const Row lists[] = {
        {2, {"CO", "BRI", "T1E1", "Mobile", "SIP Trunk"}},
        {3, {"CO", "Mobile", "SIP Trunk"}},
        {4, {"CO", "Mobile", "SIP Trunk"}},
        {0, {"CO", "BRI", "T1E1", "E&M", "Mobile", "SIP Trunk", "LD"}},
        {9, {"SIP Trunk"}},
    };
    start({37});
    for (const Row &row : lists) {
        SCOPED_TRACE(row.server);
        // Set before the window opens, as the list and the first type are checked right after
        // opening.
        setServerType(row.server);
        host()->openWindow(37);
        ASSERT_TRUE(port()->isVisible());
        QStringList seen;
        for (int i = 0; i < port()->portTypeModel()->rowCount(); ++i)
            seen << port()->portTypeModel()->getData(i);
        EXPECT_EQ(seen, row.types);
        EXPECT_EQ(port()->portTypeRow()->getValueText(), row.types.first());
        // The length follows the type selected first: three digits for CO, two for SIP Trunk, the
        // only type server 9 offers.
        EXPECT_EQ(port()->portNumberRow()->getMaxLen(), row.server == 9 ? 2 : 3);
        EXPECT_EQ(host()->focusedFieldIndex, 0);
        host()->closeWindow(false);
    }

    struct Call {
        int server;
        // The index in the option list of that server, not the port type that is sent.
        int row;
        const char *typed;
        const char *field;       // after padding
        int portType;            // -1 refused
    };
    // On server 2 the highest numbers accepted here are 128 for CO, 32 for BRI and 24 for T1E1,
    // and one more is refused; zero is refused too. SIP Trunk 40 is refused on server 2 but
    // accepted on 6. On server 9 SIP Trunk takes 99 and goes out as type 15, not 26. CO numbers
    // are padded to three digits, the others to two.
    const Call calls[] = {
        {2, 0, "5", "005", 3},   {2, 0, "128", "128", 3}, {2, 0, "129", "129", -1}, {2, 0, "000", "000", -1},
        {2, 2, "24", "24", 5},   {2, 2, "25", "25", -1},  {2, 1, "32", "32", 4},    {2, 1, "33", "33", -1},
        {2, 4, "7", "07", 26},   {2, 4, "40", "40", -1},  {6, 5, "40", "40", 26},   {9, 0, "99", "99", 15},
        {9, 0, "0", "00", -1},   {9, 0, "", "", -1},
    };
    for (const Call &c : calls) {
        SCOPED_TRACE(std::to_string(c.server) + " row " + std::to_string(c.row) + " '" + c.typed + "'");
        setServerType(c.server);
        host()->openWindow(37);
        emit port()->portTypeRow()->sigClicked();
        host()->setSlectedOptionIndex(c.row);
        EXPECT_TRUE(port()->isVisible());
        if (*c.typed)
            type(port()->portNumberRow(), c.typed);
        // All calls share one phone, so the alert and the requests of the call before are dropped
        // first.
        clearAlert();
        sent();
        tapButton();
        EXPECT_EQ(toasts(), QStringList());
        if (c.portType < 0) {
            EXPECT_EQ(alert(), "Invalid Port Number");
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(port()->portNumberRow()->getValueText(), c.field);
            // A refused number leaves the window open, so it is closed here before the next call
            // opens it again.
            host()->closeWindow(false);
            continue;
        }
        char head[40];
        // The port type is sent twice, each time as four bytes with the low byte first, so 26
        // gives "1a000000" two times. The padded number follows as text, which is how padding is
        // checked for accepted calls.
        std::snprintf(head, sizeof head, "%02x000000%02x000000", c.portType, c.portType);
        EXPECT_EQ(sent(), Frames{FeatureRequest(37, head + TextHex(c.field, 4))});
        EXPECT_FALSE(port()->isVisible());
        EXPECT_TRUE(callScreenInFront());
        // Takes the phone back from the call screen and clears the pending request, which would
        // otherwise block the next call in the table.
        window->setCurrentScreenState(ScreenHome);
        callScreen()->setIsOGProcessing(false);
    }
}

// While the option list is open, Call and Back act on the list alone, and the window needs a
// second Back.
TEST_F(CallFeatures, PortListOpenThenCallOrBack)
{
    start({37});
    setServerType(2);
    host()->openWindow(37);
    emit port()->portTypeRow()->sigClicked();
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Port Type");
    // The focus index is 0 when the window opens and has moved to 1 by the time the list is up.
    EXPECT_EQ(host()->focusedFieldIndex, 1);
    GrabToPng(window, "selective_port_list");
    // Call with the list open only closes it.
    emit port()->callButton()->sigRectClicked();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(port()->isVisible());
    // Back: the list first, then the window.
    emit port()->portTypeRow()->sigClicked();
    host()->closeWindow(false);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(port()->isVisible());
    type(port()->portNumberRow(), "12");
    GrabToPng(window, "selective_port_filled");
    host()->closeWindow(false);
    EXPECT_FALSE(port()->isVisible());
}

// --- After a call ---

// A call placed from each window with a number of its own, answered and
// ended: the window is gone for good, and the keypad's digit dials on the
// home screen instead of reaching the closed window's field.
TEST_F(CallFeatures, TheKeypadDialsOnTheHomeScreenOnceTheWindowsCallEnded)
{
    struct Case {
        // A label for the trace only; the lambdas below use the fixture's own window.
        const char *window;
        std::function<void()> call;
    } cases[] = {
        {"extension call (28)",
         [this] {
             host()->openWindow(28);
             type(callFeature()->numberField(), "201");
             tapButton();
         }},
        {"selective port access (37)",
         [this] {
             setServerType(2);
             host()->openWindow(37);
             emit port()->portTypeRow()->sigClicked();
             // Index 2 is T1E1 on server 2, where 24 is the highest number accepted.
             host()->setSlectedOptionIndex(2);
             type(port()->portNumberRow(), "24");
             tapButton();
         }},
        {"call park options (71)",
         [this] {
             host()->openWindow(71);
             finger->tap({240, 46 + 25});
         }},
        {"general orbit (25), its digit on the keypad",
         [this] {
             host()->openWindow(25);
             finger->tap({240, 46 + 50 + 25});
             ASSERT_TRUE(callFeature()->isVisible());
             // A valid orbit digit submits itself, so no tap on the button follows.
             keypad('3');
         }},
        {"dial-in conference joined (22)",
         [this] {
             setServerType(5);
             host()->openWindow(22);
             DialInConference *conference = win<DialInConference>(W_DIAL_IN_CONFERENCE);
             // The third 50 px row below the title bar: two rows down, then half a row.
             finger->tap({240, 46 + 2 * 50 + 25});
             ASSERT_TRUE(conference->contentPage()->isVisible());
             conference->numberField()->changevalueText("7");
             conference->passwordField()->changevalueText("1234");
             tapButton();
         }},
        {"call pick-up (9)",
         [this] {
             host()->openWindow(9);
             CallPickUpScreen *pickUp = win<CallPickUpScreen>(W_CALL_PICKUP);
             pickUp->extensionBox()->lineEdit->setText("201");
             finger->tap(pickUp->actionButton()->mapTo(window, pickUp->actionButton()->rect().center()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // The phone is rebuilt but the fixture object stays the same, so the lambdas' captured
        // this remains valid.
        TearDown();
        SetUp();
        start({28, 37, 71, 25, 22, 9});
        c.call();
        // A failed ASSERT inside the lambda returns from the lambda only; this check ends the test
        // as well.
        ASSERT_FALSE(HasFatalFailure());
        // Proves that the call was really placed; without a request the steps after it would show
        // nothing about a finished call.
        ASSERT_FALSE(sent().empty());
        endCallThenDial();
    }
}

// A pick-up that did not go out (the daemon's link down) leaves no empty
// window layer: the window closes back to the screen it was opened from.
TEST_F(CallFeatures, APickUpThatDidNotGoOutClosesBackToTheHomeScreen)
{
    start({9});
    host()->openWindow(9);
    CallPickUpScreen *pickUp = win<CallPickUpScreen>(W_CALL_PICKUP);
    pickUp->extensionBox()->lineEdit->setText("201");
    // Removed only once the window is open and filled, so it is the send that fails.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    finger->tap(pickUp->actionButton()->mapTo(window, pickUp->actionButton()->rect().center()));
    // Unlike the one-number window, which stays open with its entry when the link is down, the
    // pick-up window closes although nothing was sent.
    EXPECT_FALSE(pickUp->isVisible());
    EXPECT_FALSE(callScreenInFront());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(host()->openedFeature, 200);
}

}  // namespace
