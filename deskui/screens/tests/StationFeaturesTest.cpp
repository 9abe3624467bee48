// The station setting windows as deskui builds them: hotline, follow me,
// walk-in and user password, opened through the host, checked by their
// alerts and by the set requests that reach the daemon's end of the queue.
#include "FeatureWindowFixture.h"

#include "Button.h"
#include "ComboBoxList.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "HotlineScreen.h"
#include "KeyboardHost.h"
#include "QwertyPureNumeric.h"
#include "StationPasswordWindow.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "UserPassword.h"

#include "LogCapture.h"
#include "Phone.h"

#include "common/FeatureCnfg.h"
#include "common/PhoneCnfg.h"
#include "config/PhoneCnfgStore.h"
#include "Hotline.h"
#include "GeneralCnfg.h"

#include <QApplication>
#include <QTranslator>

#include <cstring>
#include <sys/msg.h>

namespace {

using Frames = std::vector<std::string>;

// The phone record as the daemon writes it, with trunk access codes.
void WritePhone(const std::vector<std::pair<int, const char *>> &codes, std::initializer_list<int> granted = {})
{
    // The record is zeroed first, then each menuCos and keyMap slot is set to PHONE_NO_FEATURE, so
    // a slot the caller doesn't grant holds that value and not 0.
    PhoneCnfg_t rec;
    std::memset(&rec, 0, sizeof rec);
    rec.timeZone = 1;
    for (auto &row : rec.menuCos)
        for (int32_t &v : row)
            v = PHONE_NO_FEATURE;
    for (int32_t &v : rec.keyMap)
        v = PHONE_NO_FEATURE;
    // Every row of menuCos gets the same granted ids, packed from its first slot. Nothing bounds
    // n, so the list must not be longer than a row.
    for (auto &row : rec.menuCos) {
        int n = 0;
        for (int id : granted)
            row[n++] = id;
    }
    // Codes are numbered from 1 and stored from 0: {5, "9"} fills slot 4 with tacId 5. Copying at
    // most size - 1 characters leaves the last byte at the zero set by memset, so the code stays
    // terminated.
    for (const auto &c : codes) {
        TrunkAccessCode_t &t = rec.trunkAccessCode[c.first - 1];
        t.tacId = quint8(c.first);
        std::strncpy(t.code, c.second, sizeof t.code - 1);
    }
    // ASSERT_EQ returns from this helper only. A refused record marks the test as failed, but the
    // caller goes on.
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
}

std::string Hex(const QByteArray &bytes)
{
    // Lower case, two digits a byte, which matches the %02x in the request head, so frames can be
    // compared as plain strings.
    return bytes.toHex().toStdString();
}

// A Config set request (sub-IE 10) on an IE.
std::string SetRequest(int ie, const std::string &dataHex)
{
    // Six characters and the terminator fit in eight bytes: ie 15 gives "000f0a", ie 30 gives
    // "001e0a".
    char head[8];
    std::snprintf(head, sizeof head, "00%02x0a", ie);
    return head + dataHex;
}

// Builds the expected hotline frame from a 28 byte record: type at byte 4, code id at 8, number
// from 9, timer at 26. With type 2, id 5, "5550100" and 42, the number fills bytes 9 to 15 and the
// timer byte reads 2a. A number of 16 digits, the longest a row takes, ends at byte 24 and still
// leaves a zero before the timer.
std::string HotlineRecord(int type, int tacId, const char *number, int timer)
{
    QByteArray r(28, '\0');
    r[0] = 1;
    r[4] = char(type);
    r[8] = char(tacId);
    // As many bytes are replaced as the number has, so the record keeps its 28 bytes and the timer
    // its place.
    r.replace(9, int(std::strlen(number)), number);
    r[26] = char(timer);
    return SetRequest(15, Hex(r));
}

// Helpers shared by the tests below. They act on a window through its rows' signals, the host or a
// tap, and hand out the stored records for a test to change before it opens a window.
class StationFeatures : public FeatureWindowTest {
public:
    HotlineScreen *hotline() const { return win<HotlineScreen>(W_HOTLINE); }
    StationPasswordWindow *station(int w) const { return win<StationPasswordWindow>(w); }
    UserPassword *password() const { return win<UserPassword>(W_USER_PASSWORD); }
    ComboBoxList *list() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }

    void type(FieldValue *row, const QString &text)
    {
        // The focus comes first because the keypad's text goes to the focused row; with none
        // focused it is dropped. Tests that need a text in place without the keypad call
        // changevalueText instead.
        row->setValueFocus(true);
        emit row->sigOpenQwerty();
        keypadDone(text);
    }
    // A tap at a fixed point, used for all four windows, so moving the save button away from there
    // makes every test that sends miss it.
    void tapSave() { finger->tap({435, 23}); }
    // The daemon's success answer to the general settings request ends it.
    void answered()
    {
        // Waits until processingFeature reads 200. A test that saves twice without a new SetUp
        // needs this in between, or the second save is refused because a request is still pending.
        ASSERT_TRUE(daemonSends({"send 0 30 3"}, [this] { return host()->processingFeature == 200; }));
    }
    void chooseType(int type)
    {
        // A click opens the list and the host then takes the index as the choice. For this list
        // the index is the type itself: 0, 1 or 2.
        emit hotline()->typeRow()->sigClicked();
        host()->setSlectedOptionIndex(type);
    }
    void chooseCode(int position)
    {
        // Takes the position in the list, not the code's id: with codes 2 and 5 stored, position 1
        // picks id 5.
        emit hotline()->tacRow()->sigClicked();
        host()->setSlectedOptionIndex(position);
    }
    // A reference into the store's own memory, so an assignment changes the live record at once.
    // Change it after start() and before the window opens, which is when the rows are filled.
    HotlineCnfg_t &storedHotline() const { return *static_cast<HotlineCnfg_t *>(gHotlineDb->getDbPtr()); }
    void setStoredPassword(const char *p)
    {
        // Five bytes are four digits and the terminator, so p must be a string of at least four
        // characters.
        std::memcpy(static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->userPassword, p, 5);
    }
};

// --- Hotline ---

TEST_F(StationFeatures, HotlineFreshShowAndTypeRules)
{
    // The phone record is written before start(), so the window finds its codes when it first
    // opens.
    WritePhone({{2, "81"}, {5, "9"}});
    start({16});
    host()->openWindow(16);
    HotlineScreen *w = hotline();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Hotline");
    EXPECT_EQ(w->typeRow()->getValueText(), "Extension");
    EXPECT_EQ(w->numberRow()->getMaxLen(), 6);
    EXPECT_TRUE(w->numberRow()->getEnable());
    EXPECT_FALSE(w->tacRow()->getEnable());
    EXPECT_EQ(w->timerRow()->getValueText(), "003");
    ASSERT_EQ(w->tacList().rowCount(), 2);
    // The list holds only the codes that are set, in order of id: ids 2 and 5 become positions 0
    // and 1.
    EXPECT_EQ(w->tacList().getData(0), "81");
    EXPECT_EQ(w->tacList().getData(1), "9");
    GrabToPng(window, "hotline_fresh");

    // What a type allows: 0 takes a number of up to 6 digits and no code, 1 a code and no number,
    // 2 both, with up to 16 digits.
    struct Rule {
        int type;
        int maxLength;
        bool number;
        bool code;
    };
    // Type 0 is first on show and last in the loop, so going back to it is checked too: the length
    // drops from 16 to 6 and the code row is disabled again. A number is typed before each choice
    // so that its clearing can be seen.
    for (const Rule &r : {Rule{1, 16, false, true}, Rule{2, 16, true, true}, Rule{0, 6, true, false}}) {
        SCOPED_TRACE(r.type);
        type(w->numberRow(), "55");
        chooseType(r.type);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->numberRow()->getValueText(), "") << "a type chosen empties the number";
        EXPECT_EQ(w->numberRow()->getMaxLen(), r.maxLength);
        EXPECT_EQ(w->numberRow()->getEnable(), r.number);
        EXPECT_EQ(w->tacRow()->getEnable(), r.code);
        EXPECT_EQ(w->tacIndex(), 0);
    }
    chooseType(2);
    emit w->typeRow()->sigClicked();
    GrabToPng(window, "hotline_type_list");
    // Closes only the list opened for the picture; the window stays and type 2 remains chosen.
    host()->closeWindow(false);
    type(w->numberRow(), "5550100");
    chooseCode(1);
    EXPECT_EQ(w->tacRow()->getValueText(), "9");
    type(w->timerRow(), "42");
    // With the focus gone the timer reads as three digits, "42" as "042".
    w->timerRow()->setValueFocus(false);
    EXPECT_EQ(w->timerRow()->getValueText(), "042");
    GrabToPng(window, "hotline_filled");
    tapSave();
    // The frame carries id 5, not the list position 1 that was chosen, and the timer as the number
    // 42, without its leading zero.
    EXPECT_EQ(sent(), Frames{HotlineRecord(2, 5, "5550100", 42)});
    EXPECT_FALSE(w->isVisible());
    // No answer has come from the daemon yet, so the request still counts as pending under the
    // window's feature number.
    EXPECT_EQ(host()->processingFeature, 16);
}

// The stored record holds a code's id while the row works with a list position, so opening must
// turn one into the other and saving must turn it back. With ids 2 and 5 set, a stored 3 matches
// neither: the row shows "81", and the save sends that code's id, 2.
TEST_F(StationFeatures, HotlineStoredCodeFoundByItsId)
{
    struct Row {
        int storedType;
        int storedId;
        const char *shown;
        int sentId;
    };
    const Row rows[] = {
        {2, 5, "9", 5},          // a stored code shows again
        {2, 3, "81", 2},         // an id no code carries: the first
        {2, 0, "Default", 0},    // no id: "Default", sent as 0
        {1, 5, "9", 5},
        {0, 5, "81", 0},         // an extension sends no code
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.storedType) + "/" + std::to_string(row.storedId));
        // Each table row gets a fresh fixture. The framework has already called SetUp and will
        // call TearDown at the end, so this order keeps the calls paired.
        TearDown();
        SetUp();
        WritePhone({{2, "81"}, {5, "9"}});
        start({16});
        storedHotline().type = row.storedType;
        storedHotline().tacId = quint8(row.storedId);
        std::strcpy(storedHotline().destNumber, "300");
        // 255 is the largest timer the tests send; it goes out as the single byte ff.
        storedHotline().timer = 255;
        host()->openWindow(16);
        EXPECT_EQ(hotline()->tacRow()->getValueText(), row.shown);
        EXPECT_EQ(hotline()->timerRow()->getValueText(), "255");
        tapSave();
        // A trunk access code type sends the number it keeps unchecked.
        EXPECT_EQ(sent(), Frames{HotlineRecord(row.storedType, row.sentId, "300", 255)});
    }
}

// The checks run code, number, timer, and the first failure ends the save. Type 2 with no codes
// and both texts empty reports the code; with a code set and a timer of "5" it reports the number.
// Type 0 skips the code check and type 1 the number check.
TEST_F(StationFeatures, HotlineChecksInOrderByType)
{
    struct Row {
        int type;
        bool codes;
        const char *number;
        const char *timer;
        const char *alert;
        int focus;  // focused row afterwards, 0 none
    };
    // The timer has two alerts: an empty one gives "Invalid Hotline Timer", one above 255 "Invalid
    // Timer".
    const Row rows[] = {
        {0, true, "", "", "Invalid Number", 3},
        {0, true, "201", "", "Invalid Hotline Timer", 4},
        {0, true, "201", "256", "Invalid Timer", 4},
        {1, false, "", "7", "Invalid Trunk Access Code", 0},
        {1, true, "", "", "Invalid Hotline Timer", 4},
        {2, false, "", "", "Invalid Trunk Access Code", 0},
        {2, true, "", "5", "Invalid Number", 3},
        {2, true, "77", "", "Invalid Hotline Timer", 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " '" + row.number + "' '" + row.timer + "'");
        TearDown();
        SetUp();
        if (row.codes)
            WritePhone({{1, "0"}});
        else
            WritePhone({});
        start({16});
        host()->openWindow(16);
        chooseType(row.type);
        if (*row.number)
            type(hotline()->numberRow(), row.number);
        // Set directly and for every row, also when empty: a fresh window shows "003", which would
        // pass the check.
        hotline()->timerRow()->changevalueText(row.timer);
        clearAlert();
        tapSave();
        EXPECT_EQ(alert(), row.alert);
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(hotline()->isVisible());
        // A refusal for the code has no row number in the table, so the focus is left unchecked
        // there.
        if (row.focus != 0) {
            EXPECT_EQ(host()->focusedFieldIndex, row.focus);
        }
    }
    GrabToPng(window, "hotline_alert");
}

// An open list takes the next save or back for itself; only the one after that reaches the window.
TEST_F(StationFeatures, HotlineListsBackAndSave)
{
    WritePhone({{2, "81"}, {5, "9"}});
    start({16});
    host()->openWindow(16);
    chooseType(2);
    type(hotline()->numberRow(), "123");
    emit hotline()->tacRow()->sigClicked();
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Trunk Access Code");
    GrabToPng(window, "hotline_code_list");
    // Save with a list open only closes it.
    emit hotline()->save()->sigRectClicked();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(sent().empty());
    // Back: the list, then the window.
    emit hotline()->typeRow()->sigClicked();
    host()->closeWindow(false);
    EXPECT_TRUE(hotline()->isVisible());
    // Closing the list without a choice leaves the number alone; choosing a type would have
    // emptied it.
    EXPECT_EQ(hotline()->numberRow()->getValueText(), "123");
    host()->closeWindow(false);
    EXPECT_FALSE(hotline()->isVisible());
}

// The daemon's notice makes a visible window read the codes again. Positions shift when a code is
// added, so the choice has to be kept by id: "9" with id 5 moves from position 1 to 2 once "70"
// comes in front.
TEST_F(StationFeatures, HotlineCodesReadAgainWhileShown)
{
    WritePhone({{2, "81"}, {5, "9"}});
    start({16});
    host()->openWindow(16);
    chooseType(2);
    chooseCode(1);
    ASSERT_EQ(hotline()->tacRow()->getValueText(), "9");
    // A new record puts a code before the chosen one: the choice follows
    // its id.
    WritePhone({{1, "70"}, {2, "81"}, {5, "9"}}, {16});
    // WritePhone replaces the whole record, menuCos included, so the new record has to grant 16
    // itself. The list's row count shows when the notice has been handled.
    ASSERT_TRUE(daemonSends({"send 0 9 0"}, [this] { return hotline()->tacList().rowCount() == 3; }));
    EXPECT_EQ(hotline()->tacIndex(), 2);
    EXPECT_EQ(hotline()->tacRow()->getValueText(), "9");
    // The chosen code gone: the first.
    WritePhone({{1, "70"}, {2, "81"}}, {16});
    ASSERT_TRUE(daemonSends({"send 0 9 0"}, [this] { return hotline()->tacList().rowCount() == 2; }));
    EXPECT_EQ(hotline()->tacIndex(), 0);
    EXPECT_EQ(hotline()->tacRow()->getValueText(), "70");
    type(hotline()->numberRow(), "4");
    type(hotline()->timerRow(), "7");
    tapSave();
    // Position 0 is now code 1, so the frame carries id 1: the fallback is what gets sent, not
    // just what is shown.
    EXPECT_EQ(sent(), Frames{HotlineRecord(2, 1, "4", 7)});
}

// Picking a contact hides the window and brings it back. The type and the typed timer must survive
// that, while the picked number goes into the number row.
TEST_F(StationFeatures, HotlinePickWithTheTypesFilter)
{
    start({16, 6});
    for (int t : {0, 2}) {
        SCOPED_TRACE(t);
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(16);
        chooseType(t);
        type(hotline()->timerRow(), "9");
        emit hotline()->numberRow()->sigRedirectToContact();
        EXPECT_EQ(fidOfRedirectedContact, 16);
        // The contact filter follows the type: 0 for an extension, 1 for a number dialled over a
        // trunk access code.
        EXPECT_EQ(typeFilterInContact, t == 0 ? 0 : 1);
        EXPECT_FALSE(hotline()->isVisible());
        // Stands in for the contact screen: the number is left in the global first, then the slot
        // reads it and shows the window again.
        passContactToFeature = "2345";
        host()->slotContactBackToParentFeature();
        ASSERT_TRUE(hotline()->isVisible());
        EXPECT_EQ(hotline()->numberRow()->getValueText(), "2345");
        EXPECT_EQ(hotline()->timerRow()->getValueText(), "009");
        EXPECT_EQ(hotline()->typeIndex(), t);
        EXPECT_EQ(host()->focusedFieldIndex, 3);
        host()->closeWindow(false);
    }
}

// --- Follow me and walk-in ---

struct PairRow {
    const char *name;
    const char *extension;
    const char *password;
    const char *alert;        // "" when sent
    // Row texts after the tap. A refused password is emptied and the extension kept; a refused
    // extension leaves the password as it was.
    const char *extensionAfter;
    const char *passwordAfter;
    int focus;                // row focused after a refusal
};

// The extension is checked before the password, and for it the window only asks that it isn't
// empty. The password needs four characters, '#' and '*' included, and must not be the default.
// Both windows follow the same rules and differ in title, feature number and record layout.
TEST_F(StationFeatures, FollowMeAndWalkInCheckAndSend)
{
    const PairRow rows[] = {
        {"both empty", "", "", "Invalid Extension Number", "", "", 1},
        {"empty extension, password kept", "", "1234", "Invalid Extension Number", "", "1234", 1},
        {"empty password", "201", "", "Wrong Password", "201", "", 2},
        {"short password", "201", "12", "Wrong Password", "201", "", 2},
        {"the default", "201", "7046", "Default password 7046 not allowed", "201", "", 2},
        {"sent", "201", "1234", "", "201", "1234", 0},
        {"'#' and '*'", "20#", "1*34", "", "20#", "1*34", 0},
    };
    for (int w : {W_FOLLOW_ME, W_WALK_IN}) {
        const int feature = w == W_FOLLOW_ME ? 14 : 32;
        for (const PairRow &row : rows) {
            SCOPED_TRACE(std::to_string(feature) + " " + row.name);
            TearDown();
            SetUp();
            start({feature});
            host()->openWindow(feature);
            StationPasswordWindow *win = station(w);
            ASSERT_TRUE(win->isVisible());
            EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), w == W_FOLLOW_ME ? "Follow Me" : "Walk-In");
            win->extensionRow()->changevalueText(row.extension);
            win->passwordRow()->changevalueText(row.password);
            // Drops any earlier alert, so an empty alert() after the tap means that this save
            // raised none.
            clearAlert();
            tapSave();
            EXPECT_EQ(alert(), row.alert);
            EXPECT_EQ(win->extensionRow()->getValueText(), row.extensionAfter);
            EXPECT_EQ(win->passwordRow()->getValueText(), row.passwordAfter);
            const Frames out = sent();
            if (*row.alert) {
                EXPECT_TRUE(out.empty());
                EXPECT_TRUE(win->isVisible());
                EXPECT_EQ(host()->focusedFieldIndex, row.focus);
                if (QString(row.name) == "the default")
                    GrabToPng(window, QStringLiteral("station_%1_alert").arg(feature));
                continue;
            }
            // Follow me sends 13 bytes: 3, the extension from byte 1, the password from byte 8.
            // Walk-in sends 14: 9, a 1, the extension from byte 2, the password from byte 9.
            // Either way the extension has seven bytes and the password four plus a closing zero.
            QByteArray rec(w == W_FOLLOW_ME ? 13 : 14, '\0');
            rec[0] = char(w == W_FOLLOW_ME ? 3 : 9);
            const int at = w == W_FOLLOW_ME ? 1 : 2;
            if (w == W_WALK_IN)
                rec[1] = 1;
            rec.replace(at, int(std::strlen(row.extension)), row.extension);
            // Exactly four bytes are replaced, so a row that is sent must have a password of four
            // characters, or the expected record would change its size.
            rec.replace(at + 7, 4, row.password);
            EXPECT_EQ(out, Frames{SetRequest(30, Hex(rec))});
            EXPECT_FALSE(win->isVisible());
            EXPECT_EQ(host()->processingFeature, feature);
        }
    }
}

// Each language's catalogue holds every text of both windows under the
// window's own name, and the window and its alerts show that entry.
TEST_F(StationFeatures, FollowMeAndWalkInTextsInEveryLanguage)
{
    // Indexed by the language number given to languageChanged, so the order matters.
    const char *const codes[] = {"en", "fr", "gr", "sp", "pr", "it"};
    start({14, 32});
    // Language 0 comes last, so English is also reached by a change from another language, and it
    // is the one left set at the end.
    for (int language : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(codes[language]);
        gPhoneDb->languageChanged(language);
        // Loaded but not installed: it only looks up the expected texts and has no part in what
        // the window shows.
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/Languages_TK430/Lang_%1.qm").arg(codes[language])));
        for (int w : {W_FOLLOW_ME, W_WALK_IN}) {
            const int feature = w == W_FOLLOW_ME ? 14 : 32;
            const char *context = w == W_FOLLOW_ME ? "FollowMe" : "WalkInClassOfService";
            SCOPED_TRACE(context);
            host()->openWindow(feature);
            StationPasswordWindow *win = station(w);
            ASSERT_TRUE(win->isVisible());
            // Each pair passed in is refused, so the window stays open and the next call can use
            // it again.
            auto refusal = [&](const char *extension, const char *password) {
                win->extensionRow()->changevalueText(extension);
                win->passwordRow()->changevalueText(password);
                clearAlert();
                tapSave();
                return alert();
            };
            struct Shown {
                const char *source;
                QString text;
            };
            // Elements in braces are evaluated from left to right, so the title and labels are
            // read before the first refusal, and each alert is read before the next one replaces
            // it.
            const Shown shown[] = {
                {w == W_FOLLOW_ME ? "Follow Me" : "Walk-In", gMenuTitleBar->titleLine()->getText()},
                {"OK", win->okButton()->captionLabel()->getText()},
                {"Extension Number", win->extensionRow()->getFieldText()},
                {"Password", win->passwordRow()->getFieldText()},
                {"Invalid Extension Number", refusal("", "")},
                {"Wrong Password", refusal("201", "12")},
                {"Default password %1 not allowed", refusal("201", "7046")},
            };
            GrabToPng(window, QStringLiteral("station_%1_%2").arg(codes[language]).arg(feature));
            for (const Shown &s : shown) {
                SCOPED_TRACE(s.source);
                const QString entry = catalogue.translate(context, s.source);
                // A failed lookup gives an empty string. Checked first, it is reported as a lack
                // in the catalogue and not as a wrong text on screen.
                ASSERT_FALSE(entry.isEmpty()) << "no catalogue entry";
                // The default password's alert holds a %1 that the window fills in, so the entry
                // is filled the same way before comparing.
                EXPECT_EQ(s.text, entry.contains(QLatin1String("%1")) ? entry.arg(QLatin1String("7046")) : entry);
            }
            // The refusals left the window open; it is closed here so that the next language opens
            // it anew.
            host()->closeFeature(true);
        }
    }
}

TEST_F(StationFeatures, DefaultPasswordFollowsTheSetting)
{
    // The setting changed to another value: that one is refused, 7046 is
    // an ordinary password then.
    root.writeFile("/kolven/config/defaultUserPassword.conf", "1357\n");
    start({14, 32});
    for (int w : {W_FOLLOW_ME, W_WALK_IN}) {
        const int feature = w == W_FOLLOW_ME ? 14 : 32;
        SCOPED_TRACE(feature);
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(feature);
        station(w)->extensionRow()->changevalueText("201");
        station(w)->passwordRow()->changevalueText("1357");
        tapSave();
        EXPECT_EQ(alert(), "Default password 1357 not allowed");
        EXPECT_TRUE(sent().empty());
        station(w)->passwordRow()->changevalueText("7046");
        clearAlert();
        tapSave();
        EXPECT_EQ(alert(), "");
        EXPECT_EQ(sent().size(), 1u);
        // Without the answer the request stays pending, and the walk-in save in the next pass
        // would be refused for that.
        answered();
    }
}

TEST_F(StationFeatures, PickRoundTripKeepsThePasswordAndAModelRefusal)
{
    start({14, 32, 6});
    for (int w : {W_FOLLOW_ME, W_WALK_IN}) {
        const int feature = w == W_FOLLOW_ME ? 14 : 32;
        SCOPED_TRACE(feature);
        window->setCurrentScreenState(ScreenHome);
        host()->openWindow(feature);
        StationPasswordWindow *win = station(w);
        // Typed before the pick, so the test can show that the password outlasts the window being
        // hidden.
        type(win->passwordRow(), "4321");
        emit win->extensionRow()->sigRedirectToContact();
        EXPECT_EQ(fidOfRedirectedContact, feature);
        EXPECT_EQ(typeFilterInContact, 0);
        EXPECT_FALSE(win->isVisible());
        // "20-1" isn't empty, so it passes the window's own check and is refused only when the
        // request is made.
        passContactToFeature = "20-1";
        host()->slotContactBackToParentFeature();
        ASSERT_TRUE(win->isVisible());
        EXPECT_EQ(win->extensionRow()->getValueText(), "20-1");
        EXPECT_EQ(win->passwordRow()->getValueText(), "4321");
        // The model refuses the '-': the host's toast, the window stays.
        toasts();
        tapSave();
        EXPECT_EQ(toasts(), QStringList{"Can't serve the request. Wait and try again, or restart the phone"});
        EXPECT_TRUE(win->isVisible());
        EXPECT_TRUE(sent().empty());
        host()->closeWindow(false);
    }
}

// --- User password ---

TEST_F(StationFeatures, UserPasswordChecksInOrder)
{
    struct Row {
        const char *oldText;
        const char *newText;
        const char *alert;   // "" when sent
        const char *oldAfter;
        const char *newAfter;
    };
    // The order is: form of the old password, form of the new, old against the stored one, then
    // old against new. "9999" with "56" therefore reports the new password, though the old is
    // wrong too. A '*' passes the old password's form check, while '#' fails the new one's. Only
    // the refused row is emptied. 7046 is accepted here, unlike in follow me and walk-in.
    const Row rows[] = {
        {"", "5678", "Wrong Old Password", "", "5678"},
        {"1234", "", "Wrong New Password", "1234", ""},
        {"123", "56", "Wrong Old Password", "", "56"},
        {"12*4", "56#8", "Wrong New Password", "12*4", ""},
        {"12*4", "5678", "Wrong Old Password", "", "5678"},
        {"9999", "56", "Wrong New Password", "9999", ""},
        {"9999", "5678", "Wrong Old Password", "", "5678"},
        {"1234", "1234", "Old Password and New Password should not be same", "1234", ""},
        {"1234", "5678", "", "1234", "5678"},
        {"1234", "7046", "", "1234", "7046"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.oldText) + " -> " + row.newText);
        TearDown();
        SetUp();
        start({33});
        // Every row is measured against this stored password, so only an old text of "1234" can
        // get as far as the comparison with the new one.
        setStoredPassword("1234");
        host()->openWindow(33);
        ASSERT_TRUE(password()->isVisible());
        EXPECT_EQ(host()->focusedFieldIndex, 1);
        password()->oldRow()->changevalueText(row.oldText);
        password()->newRow()->changevalueText(row.newText);
        clearAlert();
        tapSave();
        EXPECT_EQ(alert(), row.alert);
        EXPECT_EQ(password()->oldRow()->getValueText(), row.oldAfter);
        EXPECT_EQ(password()->newRow()->getValueText(), row.newAfter);
        const Frames out = sent();
        if (*row.alert) {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(password()->isVisible());
            if (QString(row.alert).startsWith("Old"))
                GrabToPng(window, "userpassword_alert");
            continue;
        }
        // Eleven bytes: 8, the old password in bytes 1 to 4, a zero, the new one in bytes 6 to 9,
        // a zero.
        QByteArray rec(11, '\0');
        rec[0] = 8;
        rec.replace(1, 4, row.oldText);
        rec.replace(6, 4, row.newText);
        EXPECT_EQ(out, Frames{SetRequest(30, Hex(rec))});
        EXPECT_EQ(host()->processingFeature, 33);
    }
}

TEST_F(StationFeatures, UserPasswordKeypadAndShowing)
{
    start({33});
    host()->openWindow(33);
    GrabToPng(window, "userpassword_fresh");
    // The second row is typed into while the first had the focus on opening, so this shows that
    // the text follows the focus.
    type(password()->newRow(), "5678");
    EXPECT_EQ(password()->newRow()->getValueText(), "5678");
    EXPECT_EQ(password()->oldRow()->getValueText(), "");
    EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 33);
    GrabToPng(window, "userpassword_filled");
    // Shown again while shown: the texts stay.
    password()->changeVisibility(true);
    EXPECT_EQ(password()->newRow()->getValueText(), "5678");
    // Done with no row focused changes nothing.
    host()->focusedFieldIndex = 0;
    gPureNumQwertyComp->setFieldValue("1111");
    password()->setFieldValueFromQwerty();
    EXPECT_EQ(password()->newRow()->getValueText(), "5678");
    EXPECT_EQ(password()->oldRow()->getValueText(), "");
}

// --- Host gates ---

struct GateRow {
    const char *name;
    // Runs once the window is open and filled, just before the save.
    std::function<void(StationFeatures *, int feature)> setup;
    const char *toast;
    // Whether the window is still visible after the refusal.
    bool open;
};

// The rows are filled with values that pass each window's own checks, so the toast can only come
// from the host. Just the withdrawn class of service closes the window; the other gates leave it
// open for another try.
TEST_F(StationFeatures, HostGatesForEveryWindow)
{
    // The pending request uses feature 21, none of the four windows' own. For the last row the
    // message queue is removed from the system, so sending to it fails.
    const GateRow rows[] = {
        {"class of service withdrawn", [](StationFeatures *t, int) { t->grant({}); }, "Not Allowed", false},
        {"keypad locked", [](StationFeatures *t, int) { t->lockKeypad(true); }, "Keypad is locked", true},
        {"a request pending", [](StationFeatures *t, int) { t->host()->changeProcessingFeature(21); },
         "Can't process this request until the last one is done", true},
        {"daemon link down",
         [](StationFeatures *t, int) { msgctl(t->ctl->commMgr()->queueId(), IPC_RMID, nullptr); },
         "Can't serve the request. Wait and try again, or restart the phone", true},
    };
    struct Win {
        int w;
        int feature;
    };
    for (const Win &x : {Win{W_HOTLINE, 16}, Win{W_FOLLOW_ME, 14}, Win{W_WALK_IN, 32}, Win{W_USER_PASSWORD, 33}}) {
        for (const GateRow &row : rows) {
            SCOPED_TRACE(std::to_string(x.feature) + " " + row.name);
            TearDown();
            SetUp();
            start({x.feature});
            setStoredPassword("1234");
            host()->openWindow(x.feature);
            // The pointer is used again after the save: a closed window is hidden, not deleted.
            QWidget *w = host()->window(x.w);
            ASSERT_TRUE(w->isVisible());
            FieldValue *first = nullptr;
            if (x.w == W_HOTLINE) {
                first = hotline()->numberRow();
                first->changevalueText("201");
            } else if (x.w == W_USER_PASSWORD) {
                first = password()->oldRow();
                first->changevalueText("1234");
                password()->newRow()->changevalueText("5678");
            } else {
                first = station(x.w)->extensionRow();
                first->changevalueText("201");
                station(x.w)->passwordRow()->changevalueText("5678");
            }
            row.setup(this, x.feature);
            toasts();
            tapSave();
            EXPECT_EQ(toasts(), QStringList{row.toast});
            EXPECT_EQ(w->isVisible(), row.open);
            // The text is kept in every case, also where the window was closed.
            EXPECT_EQ(first->getValueText(), x.w == W_USER_PASSWORD ? "1234" : "201");
        }
    }
}

// --- Secrets stay out of the log ---

TEST_F(StationFeatures, PasswordsReachNoLogLine)
{
    start({14, 32, 33});
    setStoredPassword("1234");
    // Debug printing is turned on for the run, since that is when the most would be written. The
    // flag is global, so it is set back to 0 below.
    gPrintFuncDebug = 1;
    std::vector<std::string> lines;
    {
        LogCapture log;
        host()->openWindow(14);
        type(station(W_FOLLOW_ME)->extensionRow(), "201");
        type(station(W_FOLLOW_ME)->passwordRow(), "8642");
        tapSave();
        answered();
        host()->openWindow(32);
        type(station(W_WALK_IN)->extensionRow(), "202");
        type(station(W_WALK_IN)->passwordRow(), "9753");
        tapSave();
        answered();
        host()->openWindow(33);
        type(password()->oldRow(), "1234");
        type(password()->newRow(), "5791");
        tapSave();
        // Copied out while the capture still exists; it ends with this block.
        lines = log.texts();
    }
    gPrintFuncDebug = 0;
    // Three requests show that each save went through and the passwords really took the whole
    // path.
    EXPECT_EQ(sent().size(), 3u);
    // Guards against an empty pass: with nothing captured, the search below would find no password
    // and prove nothing.
    ASSERT_GT(lines.size(), 10u);
    for (const std::string &l : lines)
        for (const char *secret : {"8642", "9753", "1234", "5791"})
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

}  // namespace
