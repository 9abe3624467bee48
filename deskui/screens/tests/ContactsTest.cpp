// The directory window in the program's own main window and host, over the
// directory files the daemon writes and the real queue: layout by row
// count, touch, options and their requests, the add/edit pane, pick mode
// end to end, keyboards and the model's feedback.
#include "FeatureWindowFixture.h"

#include "AlertNotification.h"
#include "Button.h"
#include "CallFeature.h"
#include "CallScreen.h"
#include "ComboBoxList.h"
#include "Contact.h"
#include "ContactScrollBar.h"
#include "Contacts.h"
#include "FieldValue.h"
#include "Flickable.h"
#include "IconButton.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "Phone.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"
#include "config/ContactCnfgStore.h"

#include <QListView>
#include <QScrollBar>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

// One station contact of the test data. The strings are literals, so the table needs no ownership
// or cleanup.
struct Entry {
    const char *name;
    const char *number;
};

// The order is already alphabetical, so with stations alone row i of the list is entry i, and the
// contact's index is i + 1. writeDirectory reads the first n entries, so n may be at most 7.
const Entry kStations[] = {{"Ann", "201"}, {"Bob", "202"}, {"Cid", "203"}, {"Dan", "204"},
                           {"Eve", "205"}, {"Fay", "206"}, {"Gus", "207"}};

std::string Hex16(int v)
{
    // Four hex digits and the terminating null fill the five bytes. The low byte comes first, as
    // in the records on the queue: 300 is 0x012c and gives "2c01", 100 gives "6400". The masks
    // keep either half at two digits.
    char b[5];
    std::snprintf(b, sizeof b, "%02x%02x", v & 0xff, (v >> 8) & 0xff);
    return b;
}

std::string GlobalHex(const std::string &name, const std::string &number, int index)
{
    // The order of the fields is the order of the bytes in the request: 19 for the name, 17 for
    // the number, 2 for the index. An edit puts two such blocks one after the other, the old
    // contact and then the new one.
    return TextHex(name, 19) + TextHex(number, 17) + Hex16(index);
}

// A station contact call as the daemon receives it.
std::string StationCall(const std::string &name, const std::string &number)
{
    // 6 is the feature id this window is opened with. The text carries name and number but no
    // index, unlike the add, edit and delete requests built with GlobalHex.
    return FeatureRequest(6, "0300" + TextHex(name, 19) + TextHex(number, 17));
}

// A test first writes the directory files, then starts the program, then loads the model and only
// then opens the window; startWith does the first three steps and open the last. A test that
// changes the files later calls writeDirectory and load again on the running program.
class ContactsTest : public FeatureWindowTest {
protected:
    // The first n station contacts, a global part-1 contact "Zed" (index
    // 100) and a part-2 contact "Xia" (index 1500) when globals is set.
    void writeDirectory(int n, bool globals)
    {
        // The tables have their full size and start zeroed, so the entries after the first n are
        // empty contacts and nothing of an earlier, longer directory stays in the file.
        std::vector<StationContactCnfg_t> st(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
        for (int i = 0; i < n; ++i) {
            std::strcpy(st[size_t(i)].name, kStations[i].name);
            std::strcpy(st[size_t(i)].number, kStations[i].number);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // and reports further failures after this one.
        ASSERT_EQ(WriteStationContactCnfg(st.data(), 0), 1);
        std::vector<GlobalContactCnfg_t> g1(GLOBAL_CONTACT1_CNFG_MAX, GlobalContactCnfg_t{});
        std::vector<GlobalContactCnfg_t> g2(GLOBAL_CONTACT2_CNFG_MAX, GlobalContactCnfg_t{});
        if (globals) {
            std::strcpy(g1[0].name, "Zed");
            std::strcpy(g1[0].number, "9001");
            // The two indexes differ widely so that a request or a picked value shows which
            // contact it came from: 100 is Zed, 1500 is Xia.
            g1[0].index = 100;
            std::strcpy(g2[0].name, "Xia");
            std::strcpy(g2[0].number, "8001");
            g2[0].index = 1500;
        }
        ASSERT_EQ(WriteGlobalContactCnfg(g1.data(), nullptr, nullptr, g2.data(), nullptr, 0), 1);
    }
    void load()
    {
        // The flags are set before the handler runs, one for each of the three directory flags the
        // model takes. Tests also call this in the middle of an action, to see what a reload does
        // to a selection or an open pane.
        contact()->updateContactDirFlag(true, true, true);
        contact()->iEReadFileHandler();
    }
    void startWith(int n, bool globals, std::initializer_list<int> granted = {6, 28})
    {
        // The files must exist before the program starts and the model reads them. The granted
        // numbers are feature ids as openWindow takes them: 6 is this window, 28 the call feature
        // window that asks for a contact in pick mode.
        writeDirectory(n, globals);
        start(granted);
        load();
    }
    void allowGlobalDir(bool allowed)
    {
        // The flag is written straight into the shared phone record, which tells nobody, so the
        // change signal is emitted by hand for the objects that listen to it.
        static_cast<PhoneCnfg_t *>(gPhoneDb->getDbPtr())->globalDirProgEnableFlag[0] = allowed ? 1 : 0;
        emit gPhoneDb->sigCurrGlobalDirFlagChanged();
    }
    // The window opened afresh from the home screen.
    void open()
    {
        // Puts back what an earlier case may have left: an open window, the mark of an outgoing
        // call and a screen other than home. Loops can therefore call this once per case, whether
        // the case before it placed a call or not.
        host()->closeWindow(true);
        callScreen()->setIsOGProcessing(false);
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(6);
        ASSERT_TRUE(contacts()->isVisible());
    }
    Contact *contact() const { return gContactDb; }
    Contacts *contacts() const { return win<Contacts>(W_CONTACTS); }
    ComboBoxList *dropDown() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }
    // Centre of a list row, in the main window.
    static QPoint rowAt(int row, int dy = 0) { return QPoint(200, 46 + 25 + 50 * row + dy); }
    void hold(int row)
    {
        // The hold timer is fired by its name instead of being waited for, which keeps the test
        // fast and exact. The release comes after it, so the window has to tell the end of a hold
        // from a tap.
        finger->press(rowAt(row));
        ASSERT_TRUE(FireTimer(contacts(), "pressAndHoldTimer"));
        finger->release();
    }
    QStringList options() const
    {
        QStringList out;
        for (int i = 0; i < contacts()->options().rowCount(); ++i)
            out << contacts()->options().getData(i);
        return out;
    }
    // Role 33 gives the contact's name. Tests use it to make sure which contact a row number
    // stands for before they act on it.
    QString rowName(int row) const { return contacts()->list()->model()->index(row, 0).data(33).toString(); }
    // The host's choice of an option, then its close.
    void choose(int index) { host()->setSlectedOptionIndex(index); }
};

// --- Layout ---

TEST_F(ContactsTest, LayoutFollowsTheRowCount)
{
    // With no stations and no global contacts the window is built over an empty model, where a
    // ratio of shown to total height would divide by zero.
    startWith(0, false);
    // Built empty: the indicators hold finite values.
    EXPECT_FLOAT_EQ(contacts()->favouritesBar()->getRatio(), 1.0f);
    // A row is 50 pixels high, so 3 rows take 150 and 4 take 200. Five rows would need 250, more
    // than the 226 left below the 46 pixel title, so the height stops there and the bar appears.
    // The column shows from 3 rows on, while scrolling stays locked up to 3 and is free from 4.
    struct Case {
        int rows;
        int height;
        bool locked, column, bar;
    } cases[] = {{0, 0, true, false, false},
                 {3, 150, true, true, false},
                 {4, 200, false, true, false},
                 {5, 226, false, true, true},
                 {7, 226, false, true, true}};
    for (const Case &c : cases) {
        // The program keeps running from case to case; new files, a reload and a fresh opening
        // change the row count.
        writeDirectory(c.rows, false);
        load();
        open();
        Contacts *w = contacts();
        EXPECT_EQ(w->list()->isVisible(), c.rows > 0) << c.rows;
        if (c.rows > 0) {
            EXPECT_EQ(w->list()->geometry(), QRect(0, 46, 480, c.height)) << c.rows;
        }
        EXPECT_EQ(w->scroller()->scrollLock, c.locked) << c.rows;
        EXPECT_EQ(w->scrollColumn()->isVisible(), c.column) << c.rows;
        EXPECT_EQ(w->columnBar()->isVisible(), c.bar) << c.rows;
        EXPECT_EQ(w->noContacts()->isVisible(), c.rows == 0) << c.rows;
        EXPECT_EQ(w->noContacts()->getText(), "No contacts") << c.rows;
        EXPECT_EQ(w->title()->getText(), "Contacts");
        EXPECT_FALSE(gMenuTitleBar->isVisible());
        if (c.rows == 5) {
            // Row 4 is the last of the five. The fields are set directly in the model, so the
            // change has to be announced for the row to be drawn anew. Just the picture depends on
            // this.
            contact()->list().mContactRows[4].presenceStatus = 1;
            contact()->list().mContactRows[4].tupleNote = "(Lunch)";
            contact()->list().dataChangedContact(4);
            GrabToPng(window, "contacts_directory");
        }
        if (c.rows == 0)
            GrabToPng(window, "contacts_empty");
    }

    // Favourites: the empty text, then the thin bar from 5 rows on.
    emit contacts()->favourites()->sigRectClicked();
    EXPECT_EQ(contacts()->title()->getText(), "Favorites");
    EXPECT_TRUE(contacts()->noFavourites()->isVisible());
    EXPECT_FALSE(contacts()->add()->isVisible());
    // Five favourites are the smallest number that overflows the view, as 5 times 50 is 250. The
    // third argument is the station's index, which counts from 1.
    for (int i = 0; i < 5; ++i)
        contact()->addFavouriteEntry(kStations[i].name, kStations[i].number, i + 1, 0);
    // The view was entered while it was empty. Leaving and entering it again lays it out for the
    // five new rows.
    contacts()->setIsFavouriteWindow(false);
    contacts()->setIsFavouriteWindow(true);
    EXPECT_TRUE(contacts()->favouritesBar()->isVisible());
    // The content is 250 pixels high, which is the divisor here. 203.4 is nine tenths of the 226
    // pixel view, so the ratio is about 0.81.
    EXPECT_FLOAT_EQ(contacts()->favouritesBar()->getRatio(), float(203.4 / 250));
    // The range is what can be scrolled: 250 pixels of rows less the full view of 226.
    EXPECT_FLOAT_EQ(contacts()->favouritesBar()->getRange(), 24.0f);
    EXPECT_FALSE(contacts()->scrollColumn()->isVisible());
    GrabToPng(window, "contacts_favourites");

    // A search without results, then the list back.
    contacts()->setIsFavouriteWindow(false);
    // None of the seven names holds a Q, so the filter leaves no row. The list gives way to the
    // same label that an empty directory uses, with another text.
    contacts()->search()->lineEdit->setText("Q");
    EXPECT_FALSE(contacts()->list()->isVisible());
    EXPECT_EQ(contacts()->noContacts()->getText(), "No results");
    EXPECT_TRUE(contacts()->noContacts()->isVisible());
    GrabToPng(window, "contacts_no_results");
    // The word "Search" in the edit line counts as no search at all: the seven rows return, and
    // the label gets its first text back although it is hidden.
    contacts()->search()->lineEdit->setText("Search");
    EXPECT_EQ(contacts()->list()->model()->rowCount(), 7);
    EXPECT_TRUE(contacts()->list()->isVisible());
    EXPECT_EQ(contacts()->noContacts()->getText(), "No contacts");
}

TEST_F(ContactsTest, ScrollArrowsStepByFourRows)
{
    // Seven rows are 350 pixels in a view of 226, so the bar ends at 124. That is less than one
    // step of four rows, or 200 pixels, and brings the clamping into play with the first press.
    startWith(7, false);
    open();
    QScrollBar *bar = contacts()->list()->verticalScrollBar();
    // The list starts at 46. The down arrow lies 182 below that in the column at the right, and 20
    // more reaches into the arrow.
    const QPoint down(450, 46 + 182 + 20);
    finger->press(down);
    EXPECT_EQ(bar->value(), 7 * 50 - 226);
    // The top row is the whole rows scrolled past: 124 / 50 is 2.
    EXPECT_EQ(contacts()->topRow(), 2);
    // The arrow repeats every 500 ms while it is held. TickTimers returns the ticks that found a
    // running timer, so 2 here means that the repeat goes on at the end of the list, and 0 after
    // the release means that it has stopped.
    EXPECT_EQ(TickTimers(contacts(), 500, 2), 2);
    EXPECT_EQ(bar->value(), 7 * 50 - 226);
    finger->release();
    EXPECT_EQ(TickTimers(contacts(), 500, 1), 0);
    // Up from the step past the end: four rows back, then the top.
    finger->press(QPoint(450, 46 + 2 + 20));
    // 100 plus four rows of 50 is 300, well past the bar's end at 124. The step back thus counts
    // from a position kept apart from the bar's value; counted from 124 it would reach 0 at once.
    // The next tick takes 100 less 200 and stops at 0.
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(contacts()->topRow(), 2);
    EXPECT_EQ(TickTimers(contacts(), 500, 1), 1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(contacts()->topRow(), 0);
    finger->release();
}

// --- Touch ---

TEST_F(ContactsTest, TapCallsAndDriftOrHoldDoesNot)
{
    // Three rows fill 150 pixels, so the list cannot scroll and a drift of the finger can't be
    // taken for a scroll.
    startWith(3, false);
    // A drift of 10 pixels either way still counts as a tap and 11 does not. The 26 pixel case is
    // there for a finger that ends on the neighbouring row.
    struct Case {
        const char *what;
        int moveDy;  // 0: no move
        bool hold;
        bool calls;
    } cases[] = {
        {"tap", 0, false, true},           {"10 px drift", 10, false, true}, {"-10 px drift", -10, false, true},
        {"11 px drift", 11, false, false}, {"next row", 26, false, false},   {"hold", 0, true, false},
    };
    for (const Case &c : cases) {
        open();
        // Reading the sent frames also empties them, so the check below sees just what this case
        // sends.
        sent();
        // A row reaches 25 pixels from its centre. The press 20 below the centre is still on row
        // 0, and the move to 46 below it ends on row 1, a drift of 26.
        finger->press(rowAt(0, c.moveDy == 26 ? 20 : 0));
        if (c.moveDy != 0)
            finger->move(rowAt(0, c.moveDy == 26 ? 46 : c.moveDy));
        if (c.hold) {
            ASSERT_TRUE(FireTimer(contacts(), "pressAndHoldTimer"));
        }
        finger->release();
        // A call has to leave the window as well: the request goes out, the call screen comes to
        // the front and the directory hides. In the other cases no frame is sent and the window
        // stays.
        EXPECT_EQ(sent(), c.calls ? Frames{StationCall("Ann", "201")} : Frames{}) << c.what;
        EXPECT_EQ(callScreenInFront(), c.calls) << c.what;
        EXPECT_EQ(contacts()->isVisible(), !c.calls) << c.what;
        EXPECT_EQ(dropDown()->isVisible(), c.hold) << c.what;
        if (c.hold) {
            EXPECT_EQ(dropDown()->m_titleLabel->getText(), "Ann");
            EXPECT_EQ(dropDown()->m_ownerName, "Contacts");
            // -1 means that no option is chosen yet, so a choice left from an earlier opening
            // can't act on this row.
            EXPECT_EQ(dropDown()->m_selectedOptionIndex, -1);
            EXPECT_EQ(options(), QStringList({"Call", "Enable Presence", "Add to Favorites"}));
            GrabToPng(window, "contacts_options");
            // Back closes the list and keeps the window.
            host()->closeWindow(false);
            EXPECT_FALSE(dropDown()->isVisible());
            EXPECT_TRUE(contacts()->isVisible());
        }
    }
    // A press below the last row selects nothing.
    open();
    // Row 3 would have its centre at 46 + 25 + 150 = 221, but three rows end at 196, so the tap
    // lands below the list.
    finger->tap(rowAt(3));
    EXPECT_EQ(sent(), Frames{});
}

// --- Options ---

TEST_F(ContactsTest, OptionsByRowKindViewPermissionAndBuddy)
{
    startWith(2, true);
    // Rows by name: Ann, Bob (stations), Xia (part 2), Zed (part 1).
    contact()->addBudyList(2, "202");
    // The last argument tells the kinds of contact apart, 1 for a global one and 0 for a station,
    // and the third is the contact's own index. Both are favourites from here on, also in the
    // cases that use the directory view.
    contact()->addFavouriteEntry("Zed", "9001", 100, 1);
    contact()->addFavouriteEntry("Ann", "201", 1, 0);
    // The last option follows the view and not the membership: Zed and Ann are favourites already,
    // yet the directory offers "Add to Favorites" and the favourites view offers the removal. Edit
    // and Delete need the permission, a part-1 contact and the directory view, so Xia never gets
    // them here. The presence option belongs to stations, and its wording follows the buddy list.
    struct Case {
        bool allowed, favourites;
        const char *name;
        QStringList options;
    } cases[] = {
        {false, false, "Ann", {"Call", "Enable Presence", "Add to Favorites"}},
        {false, false, "Bob", {"Call", "Disable Presence", "Add to Favorites"}},
        {true, false, "Zed", {"Call", "Edit", "Delete", "Add to Favorites"}},
        {true, false, "Xia", {"Call", "Add to Favorites"}},
        {false, false, "Zed", {"Call", "Add to Favorites"}},
        {true, true, "Zed", {"Call", "Remove from Favorites"}},
        {true, true, "Ann", {"Call", "Enable Presence", "Remove from Favorites"}},
    };
    for (const Case &c : cases) {
        // The permission is set before the opening, so the Add button and the options are both
        // checked on a window that opened with it.
        allowGlobalDir(c.allowed);
        open();
        EXPECT_EQ(contacts()->add()->isVisible(), c.allowed);
        if (c.favourites)
            emit contacts()->favourites()->sigRectClicked();
        // The row is searched by name because the favourites view holds just Zed and Ann, so a
        // contact's row number differs from the one in the directory.
        int row = 0;
        while (row < contacts()->list()->model()->rowCount() && rowName(row) != c.name)
            ++row;
        hold(row);
        EXPECT_EQ(options(), c.options) << c.name << c.allowed << c.favourites;
        EXPECT_EQ(dropDown()->m_optionCount, c.options.size());
    }
}

TEST_F(ContactsTest, EachOptionActsOnceOnTheSelectedRow)
{
    // Sorted by name the rows are Ann, Bob, Xia and Zed, so row 0 is a station and row 3 the
    // global contact that can be deleted.
    startWith(2, true);
    allowGlobalDir(true);

    // Presence on and off for a station row.
    open();
    hold(0);
    // Index 1 is the presence option of a station row. isPresenceEnable takes the station's index,
    // which is 1 for Ann on row 0.
    choose(1);
    EXPECT_TRUE(contact()->isPresenceEnable(1));
    EXPECT_FALSE(dropDown()->isVisible());
    // Every choice closes the option list, so each further choice needs a new hold.
    hold(0);
    EXPECT_EQ(options().at(1), "Disable Presence");
    choose(1);
    EXPECT_FALSE(contact()->isPresenceEnable(1));

    // Favourites: added once, full gives the alert, removed in the view.
    hold(0);
    choose(2);
    EXPECT_EQ(contact()->favContactCount(), 1);
    // Ann takes one of the 20 places, so 19 entries follow: F0 with 500 up to F18 with 518. Name,
    // number and index differ in each, so none repeats another, and the loop ends by the model's
    // own count.
    for (int i = 0; contact()->favContactCount() < 20; ++i)
        contact()->addFavouriteEntry(QStringLiteral("F%1").arg(i), QStringLiteral("5%1").arg(i, 2, 10, QLatin1Char('0')),
                                     i + 10, 0);
    // Bob would be entry 21. The alert comes up instead, and the count of 19 after Ann's removal
    // shows that he was not added.
    hold(1);
    choose(2);
    EXPECT_EQ(alert(), "Can't add. Favorites is full.");
    emit contacts()->favourites()->sigRectClicked();
    hold(0);
    EXPECT_EQ(rowName(0), "Ann");
    // Index 2 removes here, where it added in the directory view: the position is the same and the
    // view decides the meaning.
    choose(2);
    EXPECT_EQ(contact()->favContactCount(), 19);
    host()->closeWindow(false);
    EXPECT_FALSE(contacts()->favouriteView());

    // Delete: the question, one request per opening, the bytes after Yes.
    open();
    hold(3);
    ASSERT_EQ(rowName(3), "Zed");
    int asked = 0;
    QObject::connect(contacts(), &Contacts::sigOpenConfirmationDialog, [&] { ++asked; });
    // The choice goes to the window directly, past the host that would close the list after the
    // first one. The second call therefore reaches the same opening, and the count of questions
    // shows that it is ignored.
    contacts()->setOptionButtonSelectIndex(2);
    contacts()->setOptionButtonSelectIndex(2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(gConfirmationDialog->isVisible());
    GrabToPng(window, "contacts_delete_question");
    host()->slotYesConfirmed();
    // The requests for global contacts differ in the last byte of the prefix, 07 for an add, 08
    // for an edit and 09 for a delete. The index at the end names the record to delete.
    EXPECT_EQ(sent(), Frames{"000309" + GlobalHex("Zed", "9001", 100)});
    // processingFeature holds the feature whose request waits for an answer. 200 stands for none,
    // and the host goes back to it when the daemon answers.
    EXPECT_EQ(host()->processingFeature, 6);

    // The daemon's answer ends the request and the row goes.
    ASSERT_TRUE(daemonSends({"send 0 3 3"}, [&] { return host()->processingFeature == 200; }));
    EXPECT_EQ(contact()->ContactCount(), 3);
}

TEST_F(ContactsTest, ARowLostUnderTheQuestionSendsNothing)
{
    // Same rows as in the options test, with Zed on row 3. The reload below reads the same files,
    // so Zed is still there afterwards; it is the selection that is lost, not the contact.
    startWith(2, true);
    allowGlobalDir(true);
    open();
    hold(3);
    choose(2);
    ASSERT_TRUE(gConfirmationDialog->isVisible());
    // A sync reload meanwhile drops the selection.
    load();
    // Empties the list of toasts, so the one compared below comes from the Yes.
    toasts();
    host()->slotYesConfirmed();
    EXPECT_EQ(sent(), Frames{});
    // No request is pending after the refusal, so the next one isn't held up waiting for an answer
    // that can't come.
    EXPECT_EQ(host()->processingFeature, 200);
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
}

// --- Add and edit ---

TEST_F(ContactsTest, SaveValidatesAndSendsTheAdd)
{
    startWith(1, false);
    allowGlobalDir(true);
    // focusPos is the field that gets the focus back with the alert, 1 for the name and 2 for the
    // number. The last case shows that & is allowed in a name; it has to stay last, because its
    // open pane and its name are used for the real save after the loop.
    struct Case {
        const char *name;
        const char *number;
        const char *alert;
        int focusPos;
    } cases[] = {
        {"", "300", "Invalid Name", 1},
        {"a<b", "300", "Invalid name. <,>,\" and special characters are not allowed.", 1},
        {"a>b", "300", "Invalid name. <,>,\" and special characters are not allowed.", 1},
        {"a\"b", "300", "Invalid name. <,>,\" and special characters are not allowed.", 1},
        {"A&B", "", "Invalid Number", 2},
    };
    for (const Case &c : cases) {
        open();
        emit contacts()->add()->sigRectClicked();
        ASSERT_TRUE(contacts()->pane()->isVisible());
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Add Contact");
        // The title bar gives up 90 of its 480 pixels at the right while the pane is open.
        EXPECT_EQ(gMenuTitleBar->width(), 390);
        contacts()->nameField()->changevalueText(c.name);
        contacts()->numberField()->changevalueText(c.number);
        // Three cases in a row expect the same text, so an alert left from the case before would
        // hide one that did not come.
        clearAlert();
        emit contacts()->save()->sigRectClicked();
        EXPECT_EQ(alert(), c.alert) << c.name;
        EXPECT_EQ(host()->focusedFieldIndex, c.focusPos) << c.name;
        EXPECT_EQ(sent(), Frames{}) << c.name;
    }
    GrabToPng(window, "contacts_add_pane");

    // "A&B" with a number goes out; a second Save waits for the answer.
    contacts()->numberField()->changevalueText("7001");
    emit contacts()->save()->sigRectClicked();
    // A new contact has no index yet and is sent with 0. The daemon assigns one and returns it in
    // its answer.
    EXPECT_EQ(sent(), Frames{"000307" + GlobalHex("A&B", "7001", 0)});
    EXPECT_FALSE(contacts()->pane()->isVisible());
    EXPECT_TRUE(contacts()->list()->isVisible());
    EXPECT_EQ(host()->processingFeature, 6);
    // The pane may be opened and filled while the first request is pending. The second Save is
    // refused with a toast and sends nothing.
    emit contacts()->add()->sigRectClicked();
    contacts()->nameField()->changevalueText("C");
    contacts()->numberField()->changevalueText("1");
    toasts();
    emit contacts()->save()->sigRectClicked();
    EXPECT_EQ(sent(), Frames{});
    EXPECT_EQ(toasts(), QStringList{uiMsgRequestPending});

    // The daemon's success with the new index puts the contact in the list.
    ASSERT_TRUE(daemonSends({"send 0 3 3 2c01"}, [&] { return host()->processingFeature == 200; }));
    // The answer's bytes 2c 01 are read low byte first: 0x012c is 300. The list then holds the one
    // station and the new contact, which is built from what was sent, as the answer carries no
    // name.
    EXPECT_TRUE(contact()->isGlobalCotactIndexPresent(300));
    EXPECT_EQ(contacts()->list()->model()->rowCount(), 2);
}

TEST_F(ContactsTest, EditSendsTheContactThePaneWasOpenedFor)
{
    // With two stations and both global contacts Zed is on row 3, and index 1 of his options is
    // Edit.
    startWith(2, true);
    allowGlobalDir(true);
    open();
    hold(3);
    choose(1);
    ASSERT_TRUE(contacts()->pane()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Edit Contact");
    EXPECT_EQ(contacts()->nameField()->getValueText(), "Zed");
    EXPECT_EQ(contacts()->numberField()->getValueText(), "9001");
    GrabToPng(window, "contacts_edit_pane");

    // Unchanged: the pane closes, nothing is sent.
    emit contacts()->save()->sigRectClicked();
    EXPECT_FALSE(contacts()->pane()->isVisible());
    EXPECT_EQ(sent(), Frames{});

    // A reload while editing moves other rows under the edited index.
    hold(3);
    choose(1);
    // Five stations now come before the global contacts, so row 3 becomes Dan and Zed moves to row
    // 6. The pane stays open during the reload.
    writeDirectory(5, true);
    load();
    ASSERT_NE(rowName(3), "Zed");
    contacts()->nameField()->changevalueText("Zoe");
    emit contacts()->save()->sigRectClicked();
    // The request names the old contact first and the new one after it. Both have index 100 and
    // number 9001, taken from the contact the pane was opened for; reading row 3 at Save would
    // send Dan as the old one.
    EXPECT_EQ(sent(), Frames{"000308" + GlobalHex("Zed", "9001", 100) + GlobalHex("Zoe", "9001", 100)});
    EXPECT_FALSE(contacts()->pane()->isVisible());
    EXPECT_EQ(host()->processingFeature, 6);
}

// --- Pick mode ---

TEST_F(ContactsTest, PickHandsTheNumberBackToTheAskingWindow)
{
    startWith(3, true, {6, 28});
    // The window that asks for the number. Its number field starts the pick with a signal, and the
    // picked number comes back into that same field.
    CallFeature *asker = win<CallFeature>(W_CALL_FEATURE);
    ASSERT_NE(asker, nullptr);
    // In pick mode a hold picks just like a tap and opens no options. The two cases use different
    // rows, so the second can't pass on the number left by the first.
    struct Case {
        const char *what;
        bool hold;
        QString expected;
    } cases[] = {{"tap", false, "202"}, {"hold", true, "203"}};
    for (const Case &c : cases) {
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(28);
        emit asker->numberField()->sigRedirectToContact();
        ASSERT_TRUE(contacts()->isVisible()) << c.what;
        // simplified() folds line breaks and repeated spaces into single spaces, so the check does
        // not depend on how the title is wrapped.
        EXPECT_EQ(contacts()->title()->getText().simplified(), "Select the contact");
        EXPECT_FALSE(contacts()->add()->isVisible());
        // Stations only.
        EXPECT_EQ(contacts()->list()->model()->rowCount(), 3);
        if (c.hold)
            hold(2);
        else
            finger->tap(rowAt(1));
        EXPECT_FALSE(contacts()->isVisible()) << c.what;
        ASSERT_TRUE(asker->isVisible()) << c.what;
        EXPECT_EQ(asker->numberField()->getValueText(), c.expected) << c.what;
        // Both globals are back at the values they have without a pick. Left as they were, the
        // next plain opening of the directory would come up filtered and waiting for a pick.
        EXPECT_EQ(fidOfRedirectedContact, 200);
        EXPECT_EQ(typeFilterInContact, 2);
        EXPECT_FALSE(dropDown()->isVisible());
    }
    // Neither pick placed a call, though a tap on the same row does so outside pick mode.
    EXPECT_EQ(sent(), Frames{});

    // Favourites, Back to the directory, Back again: nothing picked.
    emit asker->numberField()->sigRedirectToContact();
    emit contacts()->favourites()->sigRectClicked();
    EXPECT_EQ(contacts()->title()->getText().simplified(), "Select the contact");
    GrabToPng(window, "contacts_pick_favourites");
    // The first Back leaves the favourites and keeps the pick going; the second closes the
    // directory. The field keeps 203 from the last real pick.
    host()->closeWindow(false);
    EXPECT_TRUE(contacts()->isVisible());
    EXPECT_FALSE(contacts()->favouriteView());
    host()->closeWindow(false);
    ASSERT_TRUE(asker->isVisible());
    EXPECT_EQ(asker->numberField()->getValueText(), "203");
}

TEST_F(ContactsTest, CorporateDirectoryPickHandsTheIndex)
{
    startWith(2, true);
    QStringList handed;
    // The host would close the window on this signal and return to the asking feature. Without it
    // the window stays open, and one opening can serve a tap, a hold and Back.
    QObject::disconnect(contacts(), &Contacts::sigBackToParentFeature, host(), nullptr);
    // The picked value travels in the global passContactToFeature, so it is copied at each signal,
    // before the next pick overwrites it.
    QObject::connect(contacts(), &Contacts::sigBackToParentFeature, [&] { handed << passContactToFeature; });
    // Sets by hand what an asking window would set. It has to come before the opening, which then
    // lists the global contacts alone: Xia on row 0 and Zed on row 1.
    fidOfRedirectedContact = 249;
    typeFilterInContact = 1;
    open();
    ASSERT_EQ(contacts()->list()->model()->rowCount(), 2);
    EXPECT_EQ(rowName(1), "Zed");
    finger->tap(rowAt(1));
    hold(0);
    contacts()->procBackClicked();
    // For this filter the index is handed back and not the number: 100 for the tap on Zed, 1500
    // for the hold on Xia. Back hands over an empty text, which means nothing was picked.
    EXPECT_EQ(handed, QStringList({"100", "1500", ""}));
}

// --- Keyboards and model feedback ---

TEST_F(ContactsTest, KeyboardsHandTheirTextBack)
{
    startWith(3, false);
    allowGlobalDir(true);
    open();
    emit contacts()->search()->sigOpenQwerty();
    ASSERT_EQ(window->getCurrentQwertytype(), 1);
    EXPECT_EQ(gAlphaNumQwertyComp->getFieldTitle(), "Search");
    EXPECT_EQ(gAlphaNumQwertyComp->getFeatureId(), 6);
    // While the on-screen keyboard is open the search does not take the phone's own keys, so a key
    // can't type into both. Closing the keyboard turns this off again.
    EXPECT_TRUE(contacts()->search()->keypadDisabled);
    gAlphaNumQwertyComp->setFieldValueText("Bo");
    host()->slotClosingQwerty(6);
    EXPECT_EQ(contacts()->search()->lineEdit->text(), "Bo");
    // The text handed back filters at once, as typing would: of Ann, Bob and Cid only Bob contains
    // "Bo".
    EXPECT_EQ(contacts()->list()->model()->rowCount(), 1);
    EXPECT_FALSE(contacts()->search()->keypadDisabled);

    emit contacts()->add()->sigRectClicked();
    emit contacts()->nameField()->sigOpenQwerty();
    ASSERT_EQ(window->getCurrentQwertytype(), 1);
    EXPECT_EQ(gAlphaNumQwertyComp->getFieldTitle(), "Name");
    gAlphaNumQwertyComp->setFieldValueText("Kim");
    host()->slotClosingQwerty(6);
    EXPECT_EQ(contacts()->nameField()->getValueText(), "Kim");
    // The name was edited last, so the number field takes the focus before its own keyboard opens
    // and the text comes back to it.
    contacts()->numberField()->setValueFocus(true);
    emit contacts()->numberField()->sigOpenQwerty();
    EXPECT_EQ(gPureNumQwertyComp->getEditMode(), 7);
    keypadDone("+49#1");
    // Plus and hash are part of a dialled number and come through unchanged.
    EXPECT_EQ(contacts()->numberField()->getValueText(), "+49#1");
}

TEST_F(ContactsTest, PresenceRefusalsAndAFullBuddyTable)
{
    startWith(1, false);
    open();
    // The codes are given to the model directly, with no subscription sent before. Each has its
    // own text, and the window shows both as toasts, which don't need to be closed.
    contact()->getPresenceResponse(487);
    contact()->getPresenceResponse(403);
    EXPECT_EQ(toasts(), QStringList({"Presence Subscription not allowed. Presence Status will not be updated.",
                                     "Request rejected. Presence Status will not be updated."}));
    // Emitting the model's signal stands for filling the buddy table. The result is an alert and
    // not a toast.
    emit contact()->sigMaximumBuddy();
    EXPECT_EQ(alert(), "Can't enable presence. Not enough resources.");
}

// --- After a call ---

// A call placed from the window, answered and ended: the window is gone for
// good, and the keypad's digit dials on the home screen (the digit record
// reaches the daemon) instead of typing into the closed window's search.
TEST_F(ContactsTest, TheKeypadDialsOnTheHomeScreenOnceACallFromTheWindowEnded)
{
    // Four ways to place the same call to Bob, so the request expected after each is the same. The
    // steps are functions that run once the window is open.
    struct Case {
        const char *what;
        std::function<void()> call;
    } cases[] = {
        {"row tapped", [this] { finger->tap(rowAt(1)); }},
        {"Call of the row's options",
         [this] {
             hold(1);
             choose(0);
         }},
        {"favourite tapped",
         [this] {
             // Makes Bob a favourite first. He is the only one, so he is on row 0 in that view
             // although he is on row 1 of the directory.
             hold(1);
             choose(2);
             emit contacts()->favourites()->sigRectClicked();
             ASSERT_EQ(rowName(0), "Bob");
             finger->tap(rowAt(0));
         }},
        {"search result tapped",
         [this] {
             // "B" by multi-tap on the keypad.
             keypad('2');
             // The second press of the same key moves on from A to B, which leaves Bob as the
             // first row.
             keypad('2');
             ASSERT_EQ(rowName(0), "Bob");
             finger->tap(rowAt(0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a program of its own, since a finished call leaves state behind. The
        // calls stay paired: the first TearDown ends the SetUp made before the test, and the last
        // SetUp is ended after it.
        TearDown();
        SetUp();
        startWith(3, false);
        open();
        c.call();
        ASSERT_EQ(sent(), Frames{StationCall("Bob", "202")});
        // Taken before the dialling, as it differs by case: the search case has a letter in it. A
        // digit that went to the hidden window would change this text.
        const QString searched = contacts()->search()->lineEdit->text();
        endCallThenDial();
        EXPECT_FALSE(contacts()->isVisible());
        EXPECT_EQ(contacts()->search()->lineEdit->text(), searched) << "the closed window took the key";
    }
}

}  // namespace
