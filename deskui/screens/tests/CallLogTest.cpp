// The call-log window in the program's own main window and host over the
// three logs on a fresh PHONE_ROOT and the real queue: tabs and layout,
// the missed-call count, options and deleting, Back, redial access, the
// redial request from a tap, an option and the edit pane, a call missed on
// the daemon's call IEs; then both row painters by pixel sampling.
#include "FeatureWindowFixture.h"

#include "AppMenu.h"
#include "Button.h"
#include "CallLog.h"
#include "CallLogs.h"
#include "CallScreen.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "Contacts.h"
#include "FieldValue.h"
#include "IconButtonPlainBg.h"
#include "KeyboardHost.h"
#include "QwertyPureNumeric.h"
#include "Phone.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "Clock.h"
#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <cstring>
#include <ctime>
#include <string>
#include <sys/msg.h>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

// 2026-07-05 10:00 UTC.
const time_t kNow = 1783245600;

// Clock hook that holds the time at kNow, so the result of a run does not depend on the day it is
// made.
int ReadNow(time_t *now)
{
    *now = kNow;
    return 1;
}

// Writes the low bytes of v as hex text with the lowest byte first, the order in which the record
// holds its numbers: Le(300, 2) gives "2c01".
std::string Le(unsigned v, int bytes)
{
    std::string out;
    // Two hex digits and the terminating null, rewritten for each byte.
    char b[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(b, sizeof b, "%02x", (v >> (8 * i)) & 0xff);
        out += b;
    }
    return out;
}

// One call in the form that both log() and Redial() take, so a test can log it and then expect
// exactly the same values in the request.
struct Call {
    std::string name;
    std::string number;
    int numberType = 0;
    // A trunk access code when numberType is 2 and a cug code when it is 3. With other types log()
    // and Redial() ignore it.
    std::string code = {};
    int trunkPort = 0;
    int portRange = 0;
    int numberIndex = 0;
};

// The 105-byte Feature 7 record of a redial.
std::string Redial(const Call &c)
{
    // At most one of the two codes is filled. The other still takes its full width in the record,
    // as an empty text.
    const std::string tac = c.numberType == 2 ? c.code : "";
    const std::string cug = c.numberType == 3 ? c.code : "";
    // The widths add up to the 105 bytes: 2 + 25 + 33 + 7 + 17 + 1 + 4 + 4 + 4 + 2 + 2 + 2 + 2.
    // The trunk port goes out twice, in two neighbouring fields.
    return FeatureRequest(7, "0300" + TextHex(c.name, 25) + TextHex(c.number, 33) + TextHex(tac, 7) + TextHex(cug, 17)
                                 + "00" + Le(unsigned(c.numberType), 4) + Le(unsigned(c.trunkPort), 4)
                                 + Le(unsigned(c.trunkPort), 4) + Le(unsigned(c.portRange), 2) + "0000"
                                 + Le(unsigned(c.numberIndex), 2) + "0000");
}

// Adds a fixed clock, log entries and the gestures on the list to the feature window fixture.
// Entries go in through the controller, so an open window hears of them as it does in use.
class CallLogTest : public FeatureWindowTest {
protected:
    void SetUp() override
    {
        // Installed before the base sets up the program, so that whatever reads the time during
        // start already gets kNow.
        TimeSetClockHooks(ReadNow, nullptr);
        FeatureWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp(): the program is taken down while the hook still answers,
        // and only then is the clock given back.
        FeatureWindowTest::TearDown();
        TimeSetClockHooks(nullptr, nullptr);
    }
    void log(int type, const Call &c, int hour = 9)
    {
        CallLogCnfg_t e;
        // Zeroing the record ends every text in it and leaves the fields not named below at 0.
        std::memset(&e, 0, sizeof e);
        std::strcpy(e.name, c.name.c_str());
        std::strcpy(e.number, c.number.c_str());
        e.numberType = quint32(c.numberType);
        if (c.numberType == 2)
            std::strcpy(e.tacCode, c.code.c_str());
        if (c.numberType == 3)
            std::strcpy(e.cugCode, c.code.c_str());
        e.trunkPort = quint32(c.trunkPort);
        e.portRange = quint16(c.portRange);
        e.numberIndex = quint16(c.numberIndex);
        e.year = 2026;
        e.month = 6;
        e.day = 5;
        e.hour = quint8(hour);
        // The minute rises with each logged call, so entries of one test can be told apart by
        // time. It wraps after 60 to stay a valid minute.
        e.minute = quint8(logged++ % 60);
        // The tests use type 0 for missed, 1 for received and 2 for dialed calls, the same numbers
        // as the tabs.
        ctl->sendCallLogData(CallLogType_e(type), e);
    }
    // The numbers run 300, 301, 302 and so on, so the entries are calls from different numbers.
    void logMany(int type, int n)
    {
        for (int i = 0; i < n; ++i)
            log(type, Call{"", "30" + std::to_string(i)});
    }
    CallLog *callLog() const { return win<CallLog>(W_CALL_LOG); }
    MissedCallLog *missed() const { return gMissedCallLogDb; }
    ComboBoxList *dropDown() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }
    void open()
    {
        // Brings the program back to a known state first. After a redial the call screen is in
        // front, so the outgoing call flag and the screen state are reset before the log is opened
        // again.
        host()->closeWindow(true);
        callScreen()->setIsOGProcessing(false);
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(7);
        ASSERT_TRUE(callLog()->isVisible());
    }
    // Centre of a list row, in the main window.
    static QPoint rowAt(int row, int dy = 0) { return QPoint(200, 46 + 25 + 50 * row + dy); }
    // A long press without waiting: the window's hold timer is fired by name while the finger is
    // still down. Row 2, for instance, is pressed at (200, 171), from 46 + 25 + 100.
    void hold(int row)
    {
        finger->press(rowAt(row));
        ASSERT_TRUE(FireTimer(callLog(), "pressAndHoldTimer"));
        finger->release();
    }
    QStringList options() const
    {
        QStringList out;
        for (int i = 0; i < callLog()->options().rowCount(); ++i)
            out << callLog()->options().getData(i);
        return out;
    }
    QString title() const { return gMenuTitleBar->titleLine()->getText(); }
    // Counts the calls logged by this test and supplies their minutes.
    int logged = 0;
};

// --- Tabs, layout and the missed-call count ---

TEST_F(CallLogTest, TabsTitlesAndLayoutByRowCount)
{
    start({7, 8});
    // Four rows of 50 px make 200 and fit into the 226 px of the page, so the list is only as high
    // as its rows and needs no scroll bar.
    logMany(0, 4);
    open();
    EXPECT_EQ(callLog()->getCurrentTab(), 0);
    EXPECT_EQ(title(), "Call Logs - Missed");
    EXPECT_TRUE(callLog()->tab(0)->getTabSelected());
    EXPECT_EQ(callLog()->list()->size(), QSize(410, 200));
    EXPECT_FALSE(callLog()->indicator()->isVisible());
    EXPECT_TRUE(callLog()->topRightButton()->isVisible());
    EXPECT_EQ(gMenuTitleBar->width(), 390);

    // A fifth entry arriving in the shown log scrolls.
    log(0, Call{"Eve", "305"});
    // Five rows need 250 px, so the height stops at 226 and the list scrolls. The range of 24
    // checked below is the hidden rest, 250 - 226.
    EXPECT_EQ(callLog()->list()->size(), QSize(410, 226));
    EXPECT_TRUE(callLog()->indicator()->isVisible());
    EXPECT_FLOAT_EQ(callLog()->indicator()->getRatio(), 0.8136f);
    EXPECT_FLOAT_EQ(callLog()->indicator()->getRange(), 24.0f);
    char note[] = "(Busy)";
    missed()->updatePresenceMissedCallLog("305", 1, note);
    // Set by hand so that the picture shows a pressed row. It is put back to -1, which means no
    // row.
    callLog()->rowPainter()->pressedRow = 1;
    GrabToPng(window, "calllog_missed");
    callLog()->rowPainter()->pressedRow = -1;
    // The header in French: the button's text whole.
    gPhoneDb->languageChanged(1);
    EXPECT_EQ(callLog()->topRightButton()->captionLabel()->getText(), "Tout effacer");
    GrabToPng(window, "calllog_missed_fr");
    // Back to the first language, because the texts checked from here on are English.
    gPhoneDb->languageChanged(0);

    emit callLog()->tab(1)->sigRectClicked();
    EXPECT_EQ(title(), "Call Logs - Received");
    // The missed calls logged above must not count here: each tab looks at its own log.
    EXPECT_TRUE(callLog()->emptyText()->isVisible());
    EXPECT_EQ(callLog()->emptyText()->getText(), "No received calls");
    EXPECT_FALSE(callLog()->topRightButton()->isVisible());
    EXPECT_EQ(gMenuTitleBar->width(), 480);
    EXPECT_FALSE(callLog()->tab(0)->getTabSelected());
    GrabToPng(window, "calllog_received_empty");
    // The entry arrives while its tab is shown, so the empty text has to give way and Delete All
    // to appear without the tab being opened again.
    log(1, Call{"Ann", "201"});
    EXPECT_FALSE(callLog()->emptyText()->isVisible());
    EXPECT_TRUE(callLog()->topRightButton()->isVisible());
    EXPECT_EQ(gMenuTitleBar->width(), 390);

    emit callLog()->tab(2)->sigRectClicked();
    EXPECT_EQ(title(), "Call Logs - Dialed");
    EXPECT_EQ(callLog()->emptyText()->getText(), "No dialed calls");
}

TEST_F(CallLogTest, LeavingTheMissedTabClearsTheCount)
{
    start({7, 8});
    // Seven calls from one number, all unseen so far.
    for (int i = 0; i < 7; ++i)
        log(0, Call{"Ann", "201"});
    ASSERT_EQ(missed()->missedCallCount(), 7);
    const std::string file = std::string(CNFG_DIR) + "missedcallLog.cnfg";
    // The count behind the first record of the table.
    auto storedCount = [&] { return quint8(root.readFile(file).at(1 + 104)); };
    EXPECT_EQ(storedCount(), 7);
    open();
    // Opening the log on the Missed tab does not clear the count. That happens only on leaving the
    // tab or closing the window.
    EXPECT_EQ(missed()->missedCallCount(), 7);
    EXPECT_TRUE(callLog()->getIsMissedViewOpen());
    emit callLog()->tab(1)->sigRectClicked();
    EXPECT_EQ(missed()->missedCallCount(), 0);
    // The stored count has to follow the one in memory, or the old number would be in the file at
    // the next start.
    EXPECT_EQ(storedCount(), 0);
    emit callLog()->tab(2)->sigRectClicked();

    // Closing on the Missed tab clears it too.
    log(0, Call{"Bob", "202"});
    emit callLog()->tab(0)->sigRectClicked();
    EXPECT_EQ(missed()->missedCallCount(), 1);
    host()->closeWindow(false);
    EXPECT_FALSE(callLog()->isVisible());
    EXPECT_EQ(missed()->missedCallCount(), 0);
}

TEST_F(CallLogTest, ACallMissedOnTheDaemonsCallIesReachesTheOpenTab)
{
    start({7, 8});
    open();
    ASSERT_TRUE(callLog()->emptyText()->isVisible());
    // No count can be -1, so the value also shows whether the signal came at all.
    int badge = -1;
    QObject::connect(missed(), &MissedCallLog::sigMissedCallCountChanged, [&](quint8, quint8 n) { badge = n; });
    // Both records are for call 1. The second one ends it without an answer in between, which is
    // what makes it a missed call.
    pbx({callRecord(1, 3) + "015Ann\\n0142001\\n02300\\n0250\\n", callRecord(1, 0)});
    EXPECT_EQ(missed()->rowCount(), 1);
    EXPECT_EQ(badge, 1);
    EXPECT_FALSE(callLog()->emptyText()->isVisible());
    // One row of 50 px, so the call was entered once.
    EXPECT_EQ(callLog()->list()->size(), QSize(410, 50));
    EXPECT_EQ(callLog()->list()->model()->index(0, 0).data(CALL_LOG_NUMBER_ROLE).toString(), "2001");
}

// --- Options, deleting, Back ---

TEST_F(CallLogTest, OptionsByNumberTypeAndDeleting)
{
    start({7, 8});
    // Number type 2 makes this a trunk call with access code 9, the only one of the three that can
    // be edited.
    log(1, Call{"", "0301", 2, "9"});
    log(1, Call{"Bob", "202"});
    log(1, Call{"Cid", "203"});
    open();
    emit callLog()->tab(1)->sigRectClicked();
    // Newest first: Cid, Bob, then the number-only trunk call.
    hold(2);
    EXPECT_EQ(options(), QStringList({"Call", "Edit", "Delete"}));
    // Without a name the list of options takes the number as its title.
    EXPECT_EQ(dropDown()->m_titleLabel->getText(), "0301");
    EXPECT_EQ(dropDown()->m_ownerName, "CallLog");
    GrabToPng(window, "calllog_options");
    // With the list of options on top, closing affects only the list, and the log stays open.
    host()->closeWindow(false);
    EXPECT_TRUE(callLog()->isVisible());
    EXPECT_FALSE(dropDown()->isVisible());

    // Delete twice in a row, each through a new list.
    for (int left : {2, 1}) {
        hold(0);
        EXPECT_EQ(options(), QStringList({"Call", "Delete"}));
        // Index 1 is Delete here because a plain number has no Edit. For the trunk call above the
        // same index would be Edit, so the choice must follow the list shown.
        host()->setSlectedOptionIndex(1);
        EXPECT_EQ(callLog()->list()->model()->rowCount(), left);
        EXPECT_TRUE(callLog()->isVisible());
    }

    // Delete All after Yes; the empty log hides the button.
    log(1, Call{"Dan", "204"});
    emit callLog()->topRightButton()->sigRectClicked();
    ASSERT_TRUE(gConfirmationDialog->isVisible());
    EXPECT_EQ(qobject_cast<ConfirmationDialog *>(gConfirmationDialog)->getMessageText().simplified(),
              "Are you sure you want to delete all Received Calls?");
    host()->slotYesConfirmed();
    EXPECT_EQ(callLog()->list()->model()->rowCount(), 0);
    EXPECT_TRUE(callLog()->emptyText()->isVisible());
    EXPECT_FALSE(callLog()->topRightButton()->isVisible());
    // The model being empty is not enough. The file is searched too, so that a deleted call cannot
    // come back at the next start.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + "receivedCallLog.cnfg").find("Dan"), std::string::npos);
}

TEST_F(CallLogTest, BackAnswers)
{
    start({7, 8});
    log(2, Call{"", "0301", 2, "9"});
    open();
    emit callLog()->tab(2)->sigRectClicked();
    hold(0);
    // With the options open, Back is used up by closing them.
    EXPECT_EQ(callLog()->procBackClicked(), 1);
    callLog()->setCallLogOptionIndex(-1);
    // Passes the choice in directly instead of through the host. For a trunk call index 1 is Edit,
    // which opens the pane.
    callLog()->setCallLogOptionIndex(1);
    ASSERT_TRUE(callLog()->pane()->isVisible());
    // Two Backs are needed here. The first returns -1, and the second returns 1 and leaves the
    // pane closed with the tab's title and button restored. Once nothing is open on top, the
    // result is 2.
    EXPECT_EQ(callLog()->procBackClicked(), -1);
    EXPECT_EQ(callLog()->procBackClicked(), 1);
    EXPECT_FALSE(callLog()->pane()->isVisible());
    EXPECT_EQ(title(), "Call Logs - Dialed");
    EXPECT_EQ(callLog()->topRightButton()->captionLabel()->getText(), "Delete All");
    EXPECT_EQ(callLog()->procBackClicked(), 2);

    // Without a current row an option does nothing.
    callLog()->list()->setCurrentIndex(QModelIndex());
    callLog()->setCallLogOptionIndex(-1);
    callLog()->setCallLogOptionIndex(2);
    EXPECT_EQ(callLog()->list()->model()->rowCount(), 1);
    EXPECT_EQ(callLog()->processCallClicked(3), 0);
    EXPECT_EQ(sent(), Frames{});
}

TEST_F(CallLogTest, RedialKeyOpensTheDialedTab)
{
    start({7, 8});
    // The flag is raised only around the opening, and the ordinary opening that follows has to
    // land on the Missed tab again.
    callLog()->setIsRedialAccess(true);
    host()->openWindow(7);
    callLog()->setIsRedialAccess(false);
    EXPECT_EQ(callLog()->getCurrentTab(), 2);
    EXPECT_EQ(title(), "Call Logs - Dialed");
    open();
    EXPECT_EQ(callLog()->getCurrentTab(), 0);
}

// --- Calling ---

// A redial from a row, answered and ended: the window is gone for good and
// the keypad's digit dials on the home screen.
TEST_F(CallLogTest, TheKeypadDialsOnTheHomeScreenOnceARedialEnded)
{
    start({7, 8});
    log(2, Call{"Bob", "202"});
    open();
    emit callLog()->tab(2)->sigRectClicked();
    // Drains the frames sent so far, so that the count after the tap covers the redial alone.
    sent();
    finger->tap(rowAt(0));
    ASSERT_EQ(sent().size(), 1u);
    endCallThenDial();
}

TEST_F(CallLogTest, TapOptionAndPaneSendTheRedialRecord)
{
    start({7, 8});
    // All fields are filled with different values, so a field left out or put in another's place
    // changes the expected record.
    const Call trunk{"Tom", "5550101", 2, "9", 3, 2, 7};
    log(2, trunk);
    // Each redial hides the log behind the call screen, so every round opens it again, goes to the
    // Dialed tab and drops frames sent before.
    auto reopen = [&] {
        open();
        emit callLog()->tab(2)->sigRectClicked();
        sent();
    };

    reopen();
    finger->tap(rowAt(0));
    EXPECT_EQ(sent(), Frames{Redial(trunk)});
    EXPECT_TRUE(callScreenInFront());
    EXPECT_FALSE(callLog()->isVisible());

    reopen();
    hold(0);
    host()->setSlectedOptionIndex(0);
    // The Call option must send the very record that a tap on the row sends.
    EXPECT_EQ(sent(), Frames{Redial(trunk)});

    // The pane: validation, then the codes that go out.
    struct Case {
        const char *tac;
        const char *number;
        const char *alert;
        std::string code;
    } cases[] = {
        {"", "", "Invalid Number", ""},
        {"77", "5550199", "Invalid Trunk Access Code", ""},
        {"", "5550199", "", "9"},
        {"81", "5550199", "", "81"},
    };
    // Puts 81 in the slot of the second code, so the last case names a configured code while 77 is
    // in no slot and is refused.
    std::strcpy(static_cast<PhoneCnfg_t *>(gPhoneDb->getDbPtr())->trunkAccessCode[1].code, "81");
    for (const Case &c : cases) {
        reopen();
        hold(0);
        host()->setSlectedOptionIndex(1);
        ASSERT_TRUE(callLog()->pane()->isVisible()) << c.tac;
        EXPECT_EQ(title(), "Edit Number");
        EXPECT_EQ(callLog()->numberField()->getValueText(), "5550101");
        // The pane opens with a field already focused, so the keypad's value has somewhere to go.
        EXPECT_EQ(host()->focusedFieldIndex, 1);
        callLog()->tacField()->changevalueText(c.tac);
        callLog()->numberField()->changevalueText(c.number);
        if (std::string(c.tac) == "81")
            GrabToPng(window, "calllog_edit_pane");
        // The alert of the previous case would otherwise still be there and be taken for this one.
        clearAlert();
        // While the pane is open the header button places the call instead of deleting the log.
        emit callLog()->topRightButton()->sigRectClicked();
        EXPECT_EQ(alert(), c.alert) << c.tac;
        if (*c.alert != '\0') {
            EXPECT_EQ(sent(), Frames{}) << c.tac;
            EXPECT_TRUE(callLog()->pane()->isVisible());
            continue;
        }
        // Only the number and the code come from the pane. Name, ports and number index stay those
        // of the logged entry.
        Call edited = trunk;
        edited.number = c.number;
        edited.code = c.code;
        EXPECT_EQ(sent(), Frames{Redial(edited)}) << c.tac;
        EXPECT_TRUE(callScreenInFront());
    }

    // The keypad hands its value to the focused field only.
    reopen();
    hold(0);
    host()->setSlectedOptionIndex(1);
    emit callLog()->numberField()->sigOpenQwerty();
    ASSERT_EQ(window->getCurrentQwertytype(), 2);
    // The keypad opens with the field's text, so the user goes on editing it.
    EXPECT_EQ(gPureNumQwertyComp->getFieldValueText(), "5550101");
    host()->focusedFieldIndex = 2;
    keypadDone("123");
    EXPECT_EQ(callLog()->numberField()->getValueText(), "123");
    // With the focus index at 0 no field is addressed, and the 999 waiting in the keypad must not
    // overwrite the number.
    host()->focusedFieldIndex = 0;
    gPureNumQwertyComp->setFieldValue("999");
    callLog()->setFieldValueFromQwerty();
    EXPECT_EQ(callLog()->numberField()->getValueText(), "123");

    // A request the link does not take keeps the pane.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    // Drops earlier toasts, so the list compared below holds only the one for the failed request.
    toasts();
    emit callLog()->topRightButton()->sigRectClicked();
    EXPECT_TRUE(callLog()->pane()->isVisible());
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
}

TEST_F(CallLogTest, AnEntryWithoutNumberIsNotCalled)
{
    start({7, 8});
    // Neither name nor number: the row can be tapped, but there is nothing to dial. The window has
    // to stay open and say so.
    log(0, Call{"", ""});
    open();
    finger->tap(rowAt(0));
    EXPECT_EQ(toasts(), QStringList{"Number is absent. Can't make call."});
    EXPECT_EQ(sent(), Frames{});
    EXPECT_TRUE(callLog()->isVisible());
}

// --- Row painters ---

struct Painted {
    // What the delegate drew on a transparent ground. The searches below work on its pixels.
    QImage image;
    // Leftmost x of a pixel near colour in rows [y0, y1], or -1.
    int leftmost(int y0, int y1, QColor colour, int x0 = 0, int x1 = 10000) const
    {
        // Goes column by column, so the first hit is the leftmost one. x1 is exclusive and cut to
        // the image width, while y1 is inclusive and must lie inside the image.
        for (int x = x0; x < std::min(x1, image.width()); ++x)
            for (int y = y0; y <= y1; ++y)
                if (near(image.pixelColor(x, y), colour))
                    return x;
        return -1;
    }
    int topmost(QColor colour, int x1) const
    {
        // Goes row by row for the same reason. Looking only left of x1 keeps the right part of the
        // row out of the search.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < x1; ++x)
                if (near(image.pixelColor(x, y), colour))
                    return y;
        return -1;
    }
    static bool near(QColor a, QColor b)
    {
        // Needs a nearly opaque pixel, so untouched ground and faint glyph edges do not count, and
        // allows less than 40 of difference in each channel.
        return a.alpha() > 200 && std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
               && std::abs(a.blue() - b.blue()) < 40;
    }
};

Painted Paint(QAbstractItemDelegate *d, const QMap<int, QVariant> &roles, int width, int row = 0)
{
    // Has enough rows that the painted index really carries the wanted row number, which the
    // delegate compares with pressedRow.
    QStandardItemModel model(row + 1, 1);
    for (auto it = roles.begin(); it != roles.end(); ++it)
        model.setData(model.index(row, 0), it.value(), it.key());
    QStyleOptionViewItem option;
    // The rectangle starts at 0 whatever the row, so positions in the image are positions within
    // the row.
    option.rect = QRect(0, 0, width, 50);
    option.fontMetrics = QFontMetrics(PinnedFont(14));
    Painted p{QImage(width, 50, QImage::Format_ARGB32)};
    // Pixels that the delegate leaves alone keep alpha 0, which the tests use to tell drawn from
    // not drawn.
    p.image.fill(Qt::transparent);
    QPainter painter(&p.image);
    d->paint(&painter, option, model.index(row, 0));
    return p;
}

// The painters draw the first line in this colour, and the number, date and time in the grey
// below. Searching by colour tells them apart.
const QColor kWhite("#FFFFFF");
const QColor kGrey("#99acbf");

TEST_F(CallLogTest, ContactRowPainter)
{
    start({6});
    ContactDelegate d;
    struct Case {
        int status;
        const char *note;
        // The leftmost x allowed for the number and for the note. Status 1 moves both 22 px to the
        // right to make room for its picture: 15 to 37 and 44 to 66.
        int numberX, noteX;
    } cases[] = {{255, "(Lunch)", 15, 44}, {1, "(Lunch)", 37, 66}};
    for (const Case &c : cases) {
        const Painted p = Paint(&d, {{33, "Ann"}, {34, "2001"}, {38, c.status}, {39, c.note}}, 480);
        const int number = p.leftmost(31, 44, kGrey);
        EXPECT_GE(number, c.numberX) << c.status;
        EXPECT_LE(number, c.numberX + 2) << c.status;
        // The note: where the row differs from the same row without one.
        const QImage bare = Paint(&d, {{33, "Ann"}, {34, "2001"}, {38, c.status}}, 480).image;
        int note = -1;
        for (int x = 0; x < 480 && note < 0; ++x)
            for (int y = 0; y < 50 && note < 0; ++y)
                if (bare.pixel(x, y) != p.image.pixel(x, y))
                    note = x;
        EXPECT_GE(note, c.noteX) << c.status;
        EXPECT_LE(note, c.noteX + 3) << c.status;
        const int name = p.leftmost(3, 20, kWhite);
        EXPECT_GE(name, 15);
        EXPECT_LE(name, 17);
        EXPECT_TRUE(Painted::near(p.image.pixelColor(200, 49), QColor("#435a6d")));
        // The separator is one pixel high at the bottom of the row, so the pixel right above it is
        // untouched.
        EXPECT_EQ(p.image.pixelColor(200, 48).alpha(), 0);
    }
    EXPECT_EQ(d.sizeHint({}, {}), QSize(480, 50));
}

TEST_F(CallLogTest, CallLogRowPainter)
{
    start({7});
    CallLogDelegate d;
    // Today's date in the padded form that the roles hold. Rows built from it show only the time.
    const QString day = QString::number(gTimeDb->GetSystemDay()).rightJustified(2, '0');
    const QString month = QString::number(gTimeDb->GetSystemMonth()).rightJustified(2, '0');
    const QString year = QString::number(gTimeDb->GetSystemYear());
    auto row = [&](const QString &name, const QString &number, bool priv, int count, int status) {
        return QMap<int, QVariant>{{CALL_LOG_NAME_ROLE, name},         {CALL_LOG_NUMBER_ROLE, number},
                                   {CALL_LOG_DAY_ROLE, day},           {CALL_LOG_MONTH_ROLE, month},
                                   {CALL_LOG_YEAR_ROLE, year},         {CALL_LOG_HOUR_ROLE, "09"},
                                   {CALL_LOG_MINUTE_ROLE, "05"},       {CALL_LOG_CLI_PRESENT_ROLE, priv},
                                   {CALL_LOG_MISSED_COUNT_ROLE, count}, {CALL_LOG_PRESENCE_ROLE, status},
                                   {CALL_LOG_NOTE_ROLE, "(Away)"}};
    };
    // First line: two-line rows start higher than single-line ones.
    const int twoLines = Paint(&d, row("Ann", "201", false, 0, 255), 410).topmost(kWhite, 300);
    // A number alone, nothing at all and a private call each give a single line that starts 9 px
    // lower. The next check shows that a private call with a name keeps two lines.
    for (auto single : {row("", "201", false, 0, 255), row("", "", false, 0, 255), row("", "", true, 0, 255)})
        EXPECT_EQ(Paint(&d, single, 410).topmost(kWhite, 300) - twoLines, 9);
    EXPECT_EQ(Paint(&d, row("Ann", "201", true, 0, 255), 410).topmost(kWhite, 300), twoLines);
    // Number and presence only with a name.
    EXPECT_EQ(Paint(&d, row("", "201", false, 0, 1), 410).leftmost(31, 44, kGrey, 0, 200), -1);
    const int plain = Paint(&d, row("Ann", "201", false, 0, 255), 410).leftmost(31, 44, kGrey, 0, 200);
    // The search starts at 30 to pass over the presence picture. The number is then found 22 px
    // further right, the same shift as in the contact row.
    const int shifted = Paint(&d, row("Ann", "201", false, 0, 1), 410).leftmost(31, 44, kGrey, 30, 200);
    EXPECT_EQ(shifted - plain, 22);

    // The badge over the pressed picture; 150 shows as 99.
    const QColor red("#b20205");
    // A count of 0 draws no badge.
    EXPECT_FALSE(Painted::near(Paint(&d, row("Ann", "201", false, 0, 255), 410).image.pixelColor(377, 5), red));
    d.pressedRow = 0;
    const Painted badge99 = Paint(&d, row("Ann", "201", false, 99, 255), 410);
    EXPECT_TRUE(Painted::near(badge99.image.pixelColor(377, 5), red));
    // Equal pictures for 99 and 150 prove the upper limit. The difference from a count of 1 shows
    // that the compared square does contain the digits.
    EXPECT_EQ(badge99.image.copy(375, 3, 18, 18), Paint(&d, row("Ann", "201", false, 150, 255), 410).image.copy(375, 3, 18, 18));
    EXPECT_NE(badge99.image.copy(375, 3, 18, 18), Paint(&d, row("Ann", "201", false, 1, 255), 410).image.copy(375, 3, 18, 18));
    // Row 1 is painted while row 0 is the pressed one, so the pressed picture must not appear in
    // it.
    EXPECT_NE(badge99.image.pixelColor(100, 25), Paint(&d, row("Ann", "201", false, 99, 255), 410, 1).image.pixelColor(100, 25));
    d.pressedRow = -1;

    // Date and time, right-aligned 15 px from the edge, by clock format.
    struct Case {
        bool is24;
        QString d, m, y, hour;
        QString text;
    } cases[] = {
        {true, day, month, year, "09", "09:05"},
        {false, day, month, year, "13", "1:05 PM"},
        {true, "05", "07", QString::number(gTimeDb->GetSystemYear() - 1), "18",
         "05 Jul, " + QString::number(gTimeDb->GetSystemYear() - 1) + ", 18:05"},
        {false, "05", month == "07" ? "08" : "07", year, "00", ""},
    };
    for (const Case &c : cases) {
        gPhoneDb->setTimeFormat(c.is24);
        QMap<int, QVariant> r = row("", "201", false, 0, 255);
        r[CALL_LOG_DAY_ROLE] = c.d;
        r[CALL_LOG_MONTH_ROLE] = c.m;
        r[CALL_LOG_YEAR_ROLE] = c.y;
        r[CALL_LOG_HOUR_ROLE] = c.hour;
        QString text = c.text;
        // An empty text marks the case whose month depends on the day of the run. Hour 00 reads as
        // 12:05 AM on the 12-hour clock.
        if (text.isEmpty())
            text = QString("05 %1, 12:05 AM").arg(c.m == "07" ? "Jul" : "Aug");
        const Painted p = Paint(&d, r, 410);
        const int left = p.leftmost(30, 47, kGrey, 150);
        // A row of 410 px with a margin of 15 has 394 as its last text column, and the width of
        // the text leads back to its left edge. The tolerance of 3 allows for the space before the
        // first glyph.
        const int expected = 394 - QFontMetrics(PinnedFont(12)).horizontalAdvance(text);
        EXPECT_NEAR(left, expected, 3) << text.toStdString();
    }
    // Day, month and year must all match, so a year that is no number is simply not today.
    EXPECT_TRUE(isToday(day, month, year));
    EXPECT_FALSE(isToday(day, month, "x"));
}

}  // namespace
