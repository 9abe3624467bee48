// The home screen inside the main window: frame, icons and drag and drop,
// page swipes, soft DSS keys.
#include "HomeFixture.h"

#include "AppMenu.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureIcon.h"
#include "FlickClock.h"
#include "MenuBarIcon.h"
#include "MouseArea.h"
#include "Phone.h"
#include "StatusBar.h"
#include "SoftDsskeyButton.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <sys/msg.h>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

using standin::Journal;

namespace {

// Joins the file name to imagePathPrefix, so an expected image compares equal to the full source
// path that an icon or page indicator reports.
QString Pic(const QString &name)
{
    return imagePathPrefix + name;
}

// Centre of shortcut slot i on the window.
QPoint ShortcutCentre(int i)
{
    // The page lays ten icons out in two rows of five, 94 pixels apart. The first 46 in the
    // vertical part moves page coordinates down below the top bar, and the last terms, 46 across
    // and 41 down, reach the middle of the icon. Slot 7 gives x = 6 + 188 + 46 = 240 and y = 46 +
    // 86 + 41 = 173.
    return QPoint(6 + 94 * (i % 5) + 46, 46 + (i < 5 ? 2 : 86) + 41);
}

// Five cells of 96 pixels fill the 480 pixel width, so index 4, the Menu icon, has its centre at x
// = 384 + 48 = 432 and y = 247.
QPoint MenuBarCentre(int i)
{
    return QPoint(96 * i + 48, 222 + 25);
}

// Centre of soft DSS key k on its page, in window coordinates.
QPoint KeyCentre(int k)
{
    // The result is on screen only while the key's own page is showing: keys 0 to 8 are on page 2,
    // 9 to 17 on page 3 and 18 to 26 on page 4. Key 10 gives column 1 and row 0, so x = 4 + 158 +
    // 78 = 240 and y = 46 + 0 + 27 = 73. Set the page before tapping here.
    return QPoint(4 + 158 * (k % 3) + 78, 46 + 56 * ((k % 9) / 3) + 27);
}

}  // namespace

TEST_F(HomeTest, BuiltHiddenOnPageOneWithItsDefaultIcons)
{
    // The state has to be set before build(), because the window is meant to come up with the home
    // screen still hidden. State 34 further down is what makes it visible.
    setUiState(25);
    build();
    HomeScreen *home = hs();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(gHomeScreen, home);
    EXPECT_FALSE(home->isVisible());
    EXPECT_EQ(home->getCurrentPage(), 1);
    EXPECT_EQ(home->pageIndicator(0)->getImageSource(), Pic("Page_Indicator_Active.png"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(home->pageIndicator(i)->getImageSource(), Pic("Page_Indicator_Inactive.png"));
    for (int i = 0; i < HomeScreen::kShortcuts; ++i) {
        // Feature 200 marks a slot without a shortcut; the drop and touch tests below rely on the
        // same value.
        EXPECT_EQ(home->shortcutIcon(i)->getFeatureId(), 200);
        EXPECT_EQ(home->shortcutIcon(i)->pos(), QPoint(6 + 94 * (i % 5), i < 5 ? 2 : 86));
    }
    // The first four are the default features that can be swapped. The fifth, 254, is the fixed
    // Menu icon, which changes to 253 while an icon is being dragged.
    const int bar[5] = {6, 7, 12, 9, 254};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(home->menuBarIcon(i)->getFeatureId(), bar[i]);
    // Key 26 is the last one. Its position is relative to the whole strip of pages, so it includes
    // three page widths: column 2 adds 2 * 158 = 316 and row 2 adds 2 * 56 = 112.
    EXPECT_EQ(home->softDssKey(26)->pos(), QPoint(3 * 480 + 4 + 316, 112));
    EXPECT_EQ(home->deleteAreaTop()->geometry(), QRect(0, 0, 480, 46));
    EXPECT_EQ(home->deleteAreaBottom()->geometry(), QRect(0, 212, 480, 60));
    // Above both bars.
    const QObjectList &kids = home->children();
    // Qt paints sibling widgets in the order of the parent's child list, so a higher index means
    // the delete area lies on top of the pages and the menu bar.
    EXPECT_GT(kids.indexOf(home->deleteAreaTop()), kids.indexOf(home->pages()));
    EXPECT_GT(kids.indexOf(home->deleteAreaBottom()), kids.indexOf(home->menuBarIcon(0)->parent()));
    EXPECT_FALSE(home->timeText()->getText().isEmpty());

    // Power-on shows it.
    setUiState(34);
    EXPECT_TRUE(home->isVisible());
}

TEST_F(HomeTest, SecondConnectionCallAddsNothing)
{
    buildHome();
    HomeScreen *home = hs();
    // The window connected once; a second call must not double the wiring.
    home->connectOnAllObjectsCompletion();
    // Qt runs a slot once per connection. If the repeated call had connected the visibility signal
    // again, a single emit would be handled twice and this counter would show 2.
    int changes = 0;
    QObject::connect(home, &HomeScreen::sigIsKeypadLockedChanged, [&changes](bool) { ++changes; });
    emit calls()->sigVisibleChanged(false);
    EXPECT_EQ(changes, 1);
}

// --- Icon touches ---

struct TouchCase {
    const char *name;
    // One number addresses both icon groups: values below 10 go to ShortcutCentre, and from 10 on
    // the test subtracts 10 and uses MenuBarCentre. Slot 14 is therefore menu-bar index 4, the
    // Menu icon.
    int slot;          // shortcut 0-9, or 10 + menu-bar index
    int feature;       // what the slot shows (-1: leave it)
    bool enabled;
    QPoint offset;     // finger movement before the release
    bool hold;         // let 800 ms pass before the release
    QStringList signals_;
    bool dragged;
};

TEST_F(HomeTest, IconTouches)
{
    // The rows fix the limits of a tap: 10 pixels of sideways movement still click, 11 do not. A
    // hold starts a drag even on a disabled icon, but not on an empty slot or on the Menu icon.
    // Feature -1 appears only with menu-bar slots, where it is not passed on.
    const TouchCase cases[] = {
        {"tap", 0, 21, true, {}, false, {"sigFeatureClicked(21)"}, false},
        {"10 px sideways", 0, 21, true, {10, 0}, false, {"sigFeatureClicked(21)"}, false},
        {"11 px sideways", 0, 21, true, {11, 0}, false, {}, false},
        {"hold", 0, 21, true, {}, true, {}, true},
        {"empty slot", 3, 200, true, {}, false, {}, false},
        {"empty slot held", 3, 200, true, {}, true, {}, false},
        {"disabled", 1, 17, false, {}, false, {}, false},
        {"disabled held", 1, 17, false, {}, true, {}, true},
        {"menu-bar tap", 10, -1, true, {}, false, {"sigFeatureClicked(6)"}, false},
        {"menu-bar hold", 11, -1, true, {}, true, {}, true},
        // No drag; the release still opens the main menu.
        {"Menu icon held", 14, -1, true, {}, true, {"sigVisibilityChanged(false)"}, false},
    };
    buildHome();
    HomeScreen *home = hs();
    for (const TouchCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one home screen, so a drag left over from an earlier row must be ended
        // before the next press.
        home->removeDragIcon();
        QPoint at;
        if (c.slot < 10) {
            home->slotonSigSetShortcut(quint8(c.slot), quint8(c.feature), c.enabled, false, 0);
            at = ShortcutCentre(c.slot);
        } else {
            at = MenuBarCentre(c.slot - 10);
        }
        // The recorder is created after the slot has been filled, so that only signals from the
        // touch itself are compared.
        SignalRecorder rec(home);
        Finger finger(window);
        finger.press(at);
        if (c.offset != QPoint())
            finger.drag(at, at + c.offset, 20);
        // The hold timers are made to expire directly, so the test does not have to wait in real
        // time.
        if (c.hold)
            ExpireHoldTimers(window);
        // This must be read before the release, because the release ends the drag and hides the
        // drag area. The Menu icon's feature is checked at the same moment, as it shows 253 only
        // during the drag.
        const bool dragging = home->dragArea()->isVisible();
        EXPECT_EQ(home->menuBarIcon(4)->getFeatureId(), dragging ? 253 : 254);
        finger.release();
        // Events posted by the release are delivered first; otherwise the recorder could be
        // compared before the click has arrived.
        DeliverPosted();
        EXPECT_EQ(rec.entries(), c.signals_);
        EXPECT_EQ(dragging, c.dragged);
        EXPECT_FALSE(home->dragArea()->isVisible());
        EXPECT_EQ(home->menuBarIcon(4)->getFeatureId(), 254);
    }
}

TEST_F(HomeTest, PageScrollOfFourPixelsCancelsTheTap)
{
    buildHome();
    HomeScreen *home = hs();
    home->slotonSigSetShortcut(0, 21, true, false, 0);
    // Three pixels of scrolling still count as a tap, four do not. The finger itself stays still,
    // so the 10 pixel movement limit of the icon plays no part here.
    for (int scrolled : {3, 4}) {
        SCOPED_TRACE(scrolled);
        SignalRecorder rec(home);
        Finger finger(window);
        finger.press(ShortcutCentre(0));
        // The scroll bar is moved between press and release to imitate the page sliding under a
        // resting finger. It goes back to 0 afterwards so that the second round starts from the
        // same position.
        home->pages()->horizontalScrollBar()->setValue(scrolled);
        finger.release();
        home->pages()->horizontalScrollBar()->setValue(0);
        EXPECT_EQ(rec.entries().size(), scrolled == 3 ? 1 : 0);
    }
}

TEST_F(HomeTest, MenuIconOpensTheMainMenu)
{
    buildHome();
    Finger finger(window);
    finger.tap(MenuBarCentre(4));
    // The tap has to travel through the main window, which switches from screen state 1 to 2 and
    // leaves its calls in the journal.
    EXPECT_EQ(window->getCurrentScreenState(), 2);
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    EXPECT_TRUE(Journal().contains("shortcutEditMode 0"));
    EXPECT_TRUE(Journal().contains("openGroupView 0"));
}

// The PBX's presence texts with a gap: the top bar shows the chosen
// status's own text, also after leaving the home screen and coming back.
TEST_F(HomeTest, PresenceTextWithAGapAfterReturningHome)
{
    // The empty entry must keep its place in the list. If it were dropped, status 2 would show
    // "Away" instead of "Busy" and status 3 would have no text.
    const QStringList texts = {"Available", "", "Busy", "Away"};
    buildHome();
    hs()->changeVisibility(true);
    for (int status : {2, 3, 0}) {
        SCOPED_TRACE(texts[status].toStdString());
        presenceFile(texts, status);
        EXPECT_EQ(hs()->presenceText()->getText(), texts[status]);
        // Hiding and showing again makes the top bar fill its text a second time, which must pick
        // the same entry as the first update did.
        hs()->changeVisibility(false);
        hs()->changeVisibility(true);
        EXPECT_EQ(hs()->presenceText()->getText(), texts[status]);
    }
}

TEST_F(HomeTest, ClickedFeatureReachesTheHost)
{
    buildHome();
    hs()->slotonSigSetShortcut(2, 21, true, false, 0);
    Finger finger(window);
    finger.tap(ShortcutCentre(2));
    EXPECT_TRUE(Journal().contains("openWindow 21"));
}

// --- Drops over the real feature-menu model ---

struct DropCase {
    const char *name;
    int from;  // shortcut 0-9, menu bar 10-14
    int to;    // the same; -1 for a place without an icon
    QByteArray file;
    QString toast;
};

TEST_F(HomeTest, DropsGoThroughTheFeatureMenuModel)
{
    // First start: shortcuts empty, the menu bar 6, 7, 12, 9.
    const QByteArray version(1, char(HOME_FEATURE_CNFG_VERSION));
    [[maybe_unused]] const QByteArray first = version + QByteArray::fromHex("c8c8c8c8c8c8c8c8c8c8" "06070c09");
    // With shortcuts 21 and 17 in slots 0 and 1.
    const QByteArray two = version + QByteArray::fromHex("1511c8c8c8c8c8c8c8c8" "06070c09");
    // A drop swaps the two features. From slot 0 to the empty slot 7, byte 0 becomes c8 and byte 7
    // becomes 15. From menu bar 0 to 2, 06 07 0c 09 becomes 0c 07 06 09. Dropping a shortcut on
    // the Menu icon clears its slot, while a menu-bar feature may not be removed or swapped with
    // an empty slot, so those rows keep the file and show a toast.
    const DropCase cases[] = {
        {"shortcut -> shortcut", 0, 1, version + QByteArray::fromHex("1115c8c8c8c8c8c8c8c8" "06070c09"), {}},
        {"shortcut -> empty shortcut", 0, 7, version + QByteArray::fromHex("c811c8c8c8c8c815c8c8" "06070c09"), {}},
        {"shortcut -> Menu icon", 1, 14, version + QByteArray::fromHex("15c8c8c8c8c8c8c8c8c8" "06070c09"), {}},
        {"shortcut -> menu", 1, 13, version + QByteArray::fromHex("1509c8c8c8c8c8c8c8c8" "06070c11"), {}},
        {"menu -> shortcut", 11, 0, version + QByteArray::fromHex("0711c8c8c8c8c8c8c8c8" "06150c09"), {}},
        {"menu -> menu", 10, 12, version + QByteArray::fromHex("1511c8c8c8c8c8c8c8c8" "0c070609"), {}},
        {"menu -> empty shortcut", 11, 3, two, "toast Shorcut not available to swap"},
        {"menu -> Menu icon", 11, 14, two, "toast Can't remove the shortcut."},
        {"nowhere", 10, -1, two, {}},
        {"itself", 12, 12, two, {}},
    };
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        buildHome();
        HomeScreen *home = hs();
        AppMenu *menu = gAppMenuDb;
        // The model puts new shortcuts into free slots in order, so 21 lands in slot 0 and 17 in
        // slot 1. That is the starting layout which the expected files build on.
        menu->setShorcutFeature(21);
        menu->setShorcutFeature(17);
        // Clearing here, after the set-up, leaves only entries caused by the drop, so the first
        // toast found belongs to it.
        Journal().clear();
        auto centre = [](int slot) { return slot < 10 ? ShortcutCentre(slot) : MenuBarCentre(slot - 10); };
        Finger finger(window);
        finger.press(centre(c.from));
        ExpireHoldTimers(window);
        ASSERT_TRUE(home->dragArea()->isVisible());
        // The point for -1 lies within the top 46 pixels, where there is no icon to drop on.
        const QPoint target = c.to < 0 ? QPoint(240, 30) : centre(c.to);
        finger.drag(centre(c.from), target, 40);
        finger.release();
        const std::string bytes = root.readFile(std::string(CNFG_DIR) + HOME_FEATURE_CNFG_FILE);
        EXPECT_EQ(QByteArray::fromStdString(bytes).toHex(), c.file.toHex());
        // value(0) returns an empty string when the filter finds nothing, so rows without a toast
        // use the same comparison.
        EXPECT_EQ(Journal().filter("toast").value(0), c.toast);
        // The icons show what the model reports.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(home->menuBarIcon(i)->getFeatureId(), menu->getIdleFeature(quint8(i)));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(home->shortcutIcon(i)->getFeatureId(), menu->getShorcutFeature(quint8(i)));
        // The next row needs the first-start layout again. The window goes first, then the stored
        // file, and only then are the models rebuilt, so that they find no saved layout from this
        // row.
        delete window;
        window = nullptr;
        std::remove(root.path(std::string(CNFG_DIR) + HOME_FEATURE_CNFG_FILE).c_str());
        remakeModels();
    }
}

TEST_F(HomeTest, CallScreenInFrontMidDragSwapsNothing)
{
    buildHome();
    HomeScreen *home = hs();
    gAppMenuDb->setShorcutFeature(21);
    // Taken after the shortcut is stored and before the press, so any write caused by the
    // broken-off drag shows up as a difference.
    const std::string before = root.readFile(std::string(CNFG_DIR) + HOME_FEATURE_CNFG_FILE);
    Finger finger(window);
    finger.press(ShortcutCentre(0));
    ExpireHoldTimers(window);
    // The Menu icon is the target because a completed drop there would clear slot 0, turning its
    // byte from 15 into c8. The hover picture proves that the drag had reached the target before
    // it was cancelled.
    finger.drag(ShortcutCentre(0), MenuBarCentre(4), 60);
    ASSERT_TRUE(home->menuBarIcon(4)->hoverPicture()->isVisible());
    // This ends the drag while the finger is still down. The later release must then find no drag
    // to complete.
    home->removeDragIcon();
    EXPECT_FALSE(home->dragArea()->isVisible());
    EXPECT_EQ(home->menuBarIcon(4)->getFeatureId(), 254);
    EXPECT_FALSE(home->menuBarIcon(4)->hoverPicture()->isVisible());
    finger.release();
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + HOME_FEATURE_CNFG_FILE), before);
    EXPECT_EQ(home->shortcutIcon(0)->getFeatureId(), 21);
}

TEST_F(HomeTest, MenuBarReportsLeaveTheMenuIconAlone)
{
    buildHome();
    HomeScreen *home = hs();
    // Index 4 is just past the four replaceable menu-bar places, and index 10 below is just past
    // the ten shortcuts. Both reports must be ignored rather than change an icon.
    emit gAppMenuDb->sigSetIdel(4, 21, true, false, 0);
    EXPECT_EQ(home->menuBarIcon(4)->getFeatureId(), 254);
    emit gAppMenuDb->sigSetShortcut(10, 21, true, false, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(home->shortcutIcon(i)->getFeatureId(), 200);
    // Index 2 is in range, so the icon does change. The count of 150 is limited to 99 for the
    // badge.
    emit gAppMenuDb->sigSetIdel(2, 21, true, true, 150);
    EXPECT_EQ(home->menuBarIcon(2)->getFeatureId(), 21);
    EXPECT_EQ(home->menuBarIcon(2)->getBagdeText(), 99);
}

// --- Page swipes ---

struct SwipeCase {
    int startPage;
    int dx;  // finger travel to the left (positive: towards the next page)
    int endPage;
};

TEST_F(HomeTest, SwipesSnapToAPage)
{
    // A swipe must cover at least 48 pixels, a tenth of the 480 pixel page: 47 falls back to page
    // 1, 48 goes on to page 2. Swiping right on page 1 or left on page 4 stays there, as there is
    // no page beyond.
    const SwipeCase cases[] = {
        {1, 47, 1}, {1, 48, 2}, {2, -48, 1}, {1, -48, 1}, {4, 48, 4}, {3, 100, 4},
    };
    SteppedClock clock;
    for (const SwipeCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1 dx %2").arg(c.startPage).arg(c.dx).toStdString());
        buildHome();
        HomeScreen *home = hs();
        home->setHomeScreenPage(c.startPage);
        QScrollBar *bar = home->pages()->horizontalScrollBar();
        // Below the icons and keys of every page.
        const QPoint from(c.dx > 0 ? 300 : 100, 214);
        Finger finger(window);
        finger.press(from);
        finger.drag(from, from - QPoint(c.dx, 0), std::abs(c.dx));
        // Stepping the clock by hand gives the swipes the same elapsed time in all rows, whatever
        // the speed of the machine running the test.
        clock.advance(500);
        finger.release();
        QTimeLine *line = home->pageAnimation();
        // A running animation is set to its full duration, which moves the pages to their final
        // position without waiting. Rows that started no animation skip this.
        if (line->state() == QTimeLine::Running) {
            line->setCurrentTime(line->duration());
            line->stop();
        }
        EXPECT_EQ(home->getCurrentPage(), c.endPage);
        // Page n starts at scroll position (n - 1) * 480, so page 4 is at 1440. A page that
        // stopped between two positions would fail here even if the page number were right.
        EXPECT_EQ(bar->value(), (c.endPage - 1) * 480);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(home->pageIndicator(i)->getImageSource(),
                      Pic(i + 1 == c.endPage ? "Page_Indicator_Active.png" : "Page_Indicator_Inactive.png"));
        Phone *phone = gPhoneDb;
        // The phone model holds the page number too, and it has to follow the swipe because the
        // home screen takes its page from there when shown.
        EXPECT_EQ(phone->getCurrentHomeScreenPageNumber(), c.endPage);
        delete window;
        window = nullptr;
    }
}

TEST_F(HomeTest, StoredPageComesBackWhenShown)
{
    // Stored while the start-up screen is up; power-on brings the home
    // screen up on it.
    setUiState(25);
    build();
    ASSERT_NE(gPhoneDb, nullptr);
    gPhoneDb->setCurrentHomeScreenPageNumber(3);
    setUiState(34);
    HomeScreen *home = hs();
    ASSERT_TRUE(home->isVisible());
    EXPECT_EQ(home->getCurrentPage(), 3);
    EXPECT_EQ(home->pages()->horizontalScrollBar()->value(), 960);
    SignalRecorder rec(home);
    // The screen is already visible, so showing it again must not send any signal.
    home->changeVisibility(true);
    EXPECT_TRUE(rec.entries().isEmpty());
    for (int bad : {0, 5, 3})
        home->setHomeScreenPage(bad);
    EXPECT_EQ(home->getCurrentPage(), 3);
}

// --- Soft DSS keys ---

namespace {

// Grants the class of service of these features to the feature menu.
void GrantCos(std::initializer_list<quint32> ids)
{
    // The list keeps its full length, with unused places filled with 200, the value for no
    // feature. The caller must not pass more ids than kCosListLen, since the copy does not check.
    // The cast relies on Feature_e being as wide as quint32.
    std::vector<quint32> list(AppMenu::kCosListLen, 200);
    std::copy(ids.begin(), ids.end(), list.begin());
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(list.data()));
}

}  // namespace

// How key 1 is programmed for a tap row: through the key table as the key
// programming windows do.
enum KeyKind { Extension, Intercom, Trunk, RestartedTrunk, Corporate, External };

// Programs key 1 as number 201 (a trunk key: BRI port 17, channel 3, dial
// string "BRI17CH03"; a restarted one: T1/E1 port 17, channel 3, dial
// string "T1E117CH3" when programmed, "T1E117CH03" after the power-on
// subscription); true when the key table took it.
bool ProgramKeyOne(BlfSubscription *blf, KeyKind kind)
{
    // The return value is the key table's own answer, so a refused key stops the test before any
    // tap. Type 4 selects a BRI trunk and type 5 a T1/E1 trunk; both numbers come back in the
    // expected call record.
    switch (kind) {
    case Extension: return blf->isBlfSubscriptionForExtension(1, BLF_TYPE_EXTENSION, "201");
    case Intercom: return blf->isBlfSubscriptionForExtension(1, BLF_TYPE_INTERCOM, "201");
    case Trunk: return blf->isBlfSubscriptionForTrunk(1, "17", 4, "3");
    case RestartedTrunk:
        if (!blf->isBlfSubscriptionForTrunk(1, "17", 5, "3"))
            return false;
        // This runs only after the key was accepted. It replaces the dial string formed at
        // programming, so a later status must use the form with the two-digit channel.
        blf->sendBlfSubscriptionPowerOn();
        return true;
    case Corporate: return blf->submitGlobalContactSoftKey(1, "107", "Anna", "201");
    case External: return blf->submitExternalContactSoftKey(1, "Anna", "201");
    }
    return false;
}

struct DssTapCase {
    const char *name;
    KeyKind kind;
    bool ringing;
    bool pickUpAllowed;
    QString record;  // the BLF key call's record, or empty
    QString after;   // the call screen's feature call or the toast
};

TEST_F(HomeTest, SoftDssKeyTapsPlaceTheirCalls)
{
    // An idle key calls with feature 6 (extension or corporate), 48 (intercom) or 105 (trunk). A
    // ringing key asks for a pick-up instead: 103 for extensions and intercom, 104 for trunks,
    // with 309 as the calling number. Without permission only the toast appears. Ringing corporate
    // and external keys do nothing.
    const DssTapCase cases[] = {
        {"extension", Extension, false, true, BlfRecord(6, "201", "", 0, 0, 0), "makeCallFeature 6"},
        {"extension ringing", Extension, true, true, BlfRecord(103, "201", "309", 0, 0, 0), "makeCallFeature 103"},
        {"extension ringing, no pick-up", Extension, true, false, {}, "toast DSS Call Pickup not allowed"},
        {"intercom", Intercom, false, true, BlfRecord(48, "201", "", 0, 0, 0), "makeCallFeature 48"},
        {"intercom ringing", Intercom, true, true, BlfRecord(103, "201", "309", 0, 0, 0), "makeCallFeature 103"},
        {"trunk", Trunk, false, true, BlfRecord(105, "17", "", 3, 4, 0), "makeCallFeature 105"},
        // The status comes under the trunk's dial string; the pick-up
        // carries the calling number all the same.
        {"trunk ringing", Trunk, true, true, BlfRecord(104, "17", "309", 3, 4, 0), "makeCallFeature 104"},
        {"trunk ringing, no pick-up", Trunk, true, false, {}, "toast DSS Call Pickup not allowed"},
        {"trunk ringing after power-on", RestartedTrunk, true, true, BlfRecord(104, "17", "309", 3, 5, 0),
         "makeCallFeature 104"},
        {"corporate", Corporate, false, true, BlfRecord(6, "201", "", 0, 0, 107), "makeCallFeature 6"},
        {"corporate ringing", Corporate, true, true, {}, {}},
        {"external ringing", External, true, true, {}, {}},
    };
    for (const DssTapCase &c : cases) {
        SCOPED_TRACE(c.name);
        buildHome();
        HomeScreen *home = hs();
        // Both pick-up features are granted together. The window is new in each row, so rows
        // without permission simply leave the grant out.
        if (c.pickUpAllowed)
            GrantCos({103, 104});
        ASSERT_TRUE(ProgramKeyOne(blf(), c.kind));
        // The status is matched by this text, so a trunk has to be reported under its exact dial
        // string, not under 201.
        const char *monitored = c.kind == Trunk ? "BRI17CH03" : c.kind == RestartedTrunk ? "T1E117CH03" : "201";
        if (c.kind == Extension || c.kind == Trunk || c.kind == RestartedTrunk) {
            // The daemon's status: ringing, called by 309.
            daemonBlfStatus(monitored, c.ringing ? "309" : "", c.ringing ? 2 : 0);
        } else if (c.kind == Intercom) {
            // Not subscribed at the PBX: the key table takes its status as
            // the key's own.
            BlfStatusInfo_t status;
            // Zeroing the structure first leaves the fields that are not set below at zero and the
            // strings terminated.
            std::memset(&status, 0, sizeof status);
            std::strcpy(status.number, monitored);
            std::strcpy(status.calledpartyNumber, c.ringing ? "309" : "");
            status.status = c.ringing ? 2 : 0;
            blf()->updateBlfStatus(status, BLF_TYPE_INTERCOM, false);
        } else if (c.ringing) {
            // Corporate and external keys get the ringing status set directly on the button, as
            // these rows only test how a tap reacts to it.
            home->softDssKey(1)->changeStatusBlfPresence(8);
        }
        // The comparison depends on the order of KeyKind: the four kinds up to RestartedTrunk show
        // 6 when idle, while Corporate and External show -1. A kind added in the wrong place would
        // change the expected value.
        EXPECT_EQ(home->softDssKey(1)->getStausBlfPresence(), c.ringing ? 8 : c.kind <= RestartedTrunk ? 6 : -1);
        home->setHomeScreenPage(2);
        // Reading the frames empties the queue of what the programming sent, so the records read
        // after the tap come from the tap alone.
        frames();
        Journal().clear();
        Finger finger(window);
        finger.tap(KeyCentre(1));
        const QStringList records = blfCallRecords();
        EXPECT_EQ(records, c.record.isEmpty() ? QStringList() : QStringList({c.record}));
        const QStringList seen = Journal().filter(QRegularExpression("^(toast|makeCallFeature)"));
        EXPECT_EQ(seen, c.after.isEmpty() ? QStringList() : QStringList({c.after}));
        // The key table is kept in its file: free the key for the next row.
        ASSERT_TRUE(blf()->removeBlfSubscription(1));
        delete window;
        window = nullptr;
        remakeModels();
    }
}

TEST_F(HomeTest, ExternalNumberKeyRedials)
{
    buildHome();
    HomeScreen *home = hs();
    ASSERT_TRUE(blf()->submitExternalContactSoftKey(0, "Shop", "0301234"));
    EXPECT_EQ(home->softDssKey(0)->getName(), "Shop");
    EXPECT_EQ(home->softDssKey(0)->getBlfType(), BLF_TYPE_EXTERNAL);
    home->setHomeScreenPage(2);
    frames();
    Finger finger(window);
    finger.tap(KeyCentre(0));
    const std::vector<std::string> sent = frames();
    // Exactly one frame is required before it is opened; the assertion also keeps sent[0] from
    // being read when nothing was sent.
    ASSERT_EQ(sent.size(), 1u);
    // The frame carries the number as the hex of its characters, so "0301234" is searched for as
    // 30333031323334.
    EXPECT_NE(sent[0].find(QByteArray("0301234").toHex().toStdString()), std::string::npos);
    EXPECT_TRUE(Journal().contains("makeCallFeature 7"));
}

TEST_F(HomeTest, RefusedCallRequestShowsTheToastOnly)
{
    buildHome();
    HomeScreen *home = hs();
    ASSERT_TRUE(blf()->isBlfSubscriptionForExtension(2, BLF_TYPE_EXTENSION, "203"));
    home->setHomeScreenPage(2);
    // The daemon's queue is gone: the call handler cannot send the call.
    frames();
    // The queue must be emptied before it is removed, because nothing can be read from it
    // afterwards. From here on a send to it fails.
    ASSERT_EQ(msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr), 0);
    Journal().clear();
    Finger finger(window);
    finger.tap(KeyCentre(2));
    // The whole journal is compared, so a makeCallFeature entry next to the toast would fail the
    // test too.
    EXPECT_EQ(Journal(), QStringList({"toast Can't serve the request. Wait and try again, or restart the phone"}));
}

TEST_F(HomeTest, FreeKeyOpensTheAssignmentList)
{
    for (bool intercom : {false, true}) {
        SCOPED_TRACE(intercom);
        buildHome();
        HomeScreen *home = hs();
        // Feature 48 is the intercom call. Only with its permission does the list offer the
        // intercom row.
        if (intercom)
            GrantCos({48});
        home->setHomeScreenPage(3);
        Finger finger(window);
        // Key 10 is the second key on page 3, which was selected above. The screen must report 10
        // as the key to assign, not its place 1 on the page.
        finger.tap(KeyCentre(10));
        ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
        ASSERT_TRUE(list->isVisible());
        EXPECT_TRUE(home->getIsOptionListBlf());
        EXPECT_EQ(home->getDssSoftKeyindex(), 10);
        // No row may be preselected, so a choice from an earlier opening cannot carry over to this
        // key.
        EXPECT_EQ(list->m_selectedOptionIndex, -1);
        EXPECT_EQ(list->m_titleLabel->getText(), "Assign Softkey");
        QStringList rows;
        for (int r = 0; r < home->assignOptions()->rowCount(); ++r)
            rows << home->assignOptions()->getData(r);
        EXPECT_EQ(rows, intercom ? QStringList({"Extension", "Extension with Intercom", "Trunk", "Corporate Directory",
                                               "External Number"})
                                 : QStringList({"Extension", "Trunk", "Corporate Directory", "External Number"}));
        // Closing it clears the mark through the main window.
        list->visibleChanged(false);
        EXPECT_FALSE(home->getIsOptionListBlf());
        delete window;
        window = nullptr;
    }
}

TEST_F(HomeTest, DeleteModeOnAProgrammedKey)
{
    buildHome();
    HomeScreen *home = hs();
    ASSERT_TRUE(blf()->isBlfSubscriptionForExtension(0, BLF_TYPE_EXTENSION, "201"));
    ASSERT_TRUE(blf()->isBlfSubscriptionForExtension(1, BLF_TYPE_EXTENSION, "202"));
    home->setHomeScreenPage(2);
    SoftDsskeyButton *key = home->softDssKey(0);
    EXPECT_EQ(key->getBlfType(), BLF_TYPE_EXTENSION);
    const QPoint centre = KeyCentre(0);
    // Presses key 0 until its hold timer expires and then lets go. The release after a hold must
    // neither place a call nor end delete mode again.
    auto holdKey = [&] {
        Finger finger(window);
        finger.press(centre);
        ExpireHoldTimers(window);
        finger.release();
    };
    // The unsubscription of 201 as the key table sends it.
    BlfSubInfo_t list;
    // The structure is compared as raw bytes, unused entries and padding included, so it must be
    // all zero before the one number is filled in.
    std::memset(&list, 0, sizeof list);
    list.count = 1;
    std::strcpy(list.number[0], "201");
    const std::string unsubscribe = OneIeFrame(MSG_TYPE_SIGNAL, IE_SIGNAL_TYPE_BLF_CNFG,
                                               SUB_IE_SIGNAL_TYPE_BLF_UNSUBSCRIBE,
                                               QByteArray(reinterpret_cast<const char *>(&list), sizeof list)
                                                   .toHex()
                                                   .toStdString());

    // Hold: delete mode, no call.
    frames();
    holdKey();
    EXPECT_TRUE(home->deleteMode());
    EXPECT_TRUE(key->getIsDeleteImage());
    EXPECT_TRUE(home->deleteAreaTop()->isVisible());
    EXPECT_TRUE(frames().empty());

    // Left half: only ends it.
    Finger finger(window);
    // Both offsets of 20 pixels stay inside the key; only the side of the centre decides between
    // leaving delete mode and removing the key.
    finger.tap(centre - QPoint(20, 0));
    EXPECT_FALSE(home->deleteMode());
    EXPECT_FALSE(key->getIsDeleteImage());
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(blf()->getBlfType(0), BLF_TYPE_EXTENSION);

    // Right half: removes the programming; the PBX is told.
    holdKey();
    finger.tap(centre + QPoint(20, 0));
    // The comparison is with the full list, so a second frame or a different number fails as well.
    // The key table and the button are then checked separately, because the button is only updated
    // from the table.
    EXPECT_EQ(frames(), std::vector<std::string>({unsubscribe}));
    EXPECT_EQ(blf()->getBlfType(0), BLF_TYPE_FREE);
    EXPECT_EQ(key->getBlfType(), BLF_TYPE_FREE);
    EXPECT_FALSE(home->deleteMode());

    // Another key's press only ends it; a press on the top bar as well.
    holdKey();
    // Key 1 is programmed with 202, so an ordinary tap would place a call. The empty record list
    // shows that this press did not.
    finger.tap(KeyCentre(1));
    EXPECT_FALSE(home->deleteMode());
    EXPECT_TRUE(blfCallRecords().isEmpty());
    holdKey();
    // This point lies in the top delete area, which covers the first 46 pixels of the window.
    finger.tap({300, 20});
    EXPECT_FALSE(home->deleteMode());
    EXPECT_FALSE(home->deleteAreaTop()->isVisible());
    EXPECT_EQ(blf()->getBlfType(1), BLF_TYPE_EXTENSION);
}

TEST_F(HomeTest, KeyUpdatesAndResponseCodes)
{
    buildHome();
    HomeScreen *home = hs();
    ASSERT_TRUE(blf()->isBlfSubscriptionForExtension(5, BLF_TYPE_EXTENSION, "205"));
    // The daemon's status 2 with a calling number becomes the button's status 8, the ringing value
    // used in the tap test.
    daemonBlfStatus("205", "309", 2);
    SoftDsskeyButton *key = home->softDssKey(5);
    EXPECT_EQ(key->getName(), "205");
    EXPECT_EQ(key->getStausBlfPresence(), 8);
    EXPECT_EQ(key->getBlfType(), BLF_TYPE_EXTENSION);
    ASSERT_TRUE(blf()->removeBlfSubscription(5));
    EXPECT_EQ(key->getBlfType(), BLF_TYPE_FREE);
    EXPECT_EQ(key->getMessage(), "");
    // A free external key shows no status.
    ASSERT_TRUE(blf()->submitExternalContactSoftKey(5, "Shop", "0301234"));
    EXPECT_EQ(key->getName(), "Shop");
    EXPECT_EQ(key->getStausBlfPresence(), -1);
    // Index 27 touches nothing.
    home->slotonSigUpdateBlfInHomescreen(27, "X", 6, "", 0);

    // Codes 0 to 2 all enable the keys again, and only 1 and 2 add a toast. Code 3 is ignored.
    const struct {
        int code;
        QString toast;
    } codes[] = {
        {0, {}},
        {1, "toast BLF Subscription not allowed. BLF Status will not be updated."},
        {2, "toast Request rejected. BLF Status will not be updated."},
        {3, {}},
    };
    for (const auto &c : codes) {
        SCOPED_TRACE(c.code);
        Journal().clear();
        // Both keys are disabled anew in each round, so an enabled key can only come from this
        // round's answer. Key 9 is not programmed and shows that the answer reaches more than the
        // subscribed key.
        home->enableDisableDssSoftKey(5, false);
        home->enableDisableDssSoftKey(9, false);
        EXPECT_FALSE(key->getEnable());
        daemonBlfResponse(quint32(c.code));
        // An ignored answer leaves the keys as they are.
        EXPECT_EQ(key->getEnable(), c.code != 3);
        EXPECT_EQ(home->softDssKey(9)->getEnable(), c.code != 3);
        EXPECT_EQ(Journal().filter("toast"), c.toast.isEmpty() ? QStringList() : QStringList({c.toast}));
    }
}

// --- Looks ---

TEST_F(HomeTest, Screenshots)
{
    buildHome();
    HomeScreen *home = hs();
    GrantCos({6, 7, 9, 12, 17, 21, 47});
    // The four features fill slots 0 to 3 in this order, so slot 0 holds the 21 that is dragged
    // for the last picture.
    for (quint8 f : {21, 17, 47, 6})
        gAppMenuDb->setShorcutFeature(f);
    gAppMenuDb->setSetEnableFlag(21, true);
    gAppMenuDb->setUpCount(47, 3);
    emit gStatusBarDb->sigUserInfoChanged("Desk 201", "201");
    EXPECT_FALSE(GrabToPng(window, "home_page1").isEmpty());

    // The keys are filled through the signals of both the contact and the key-table models, to get
    // different types and statuses into one picture. Key 6 is only disabled, and key 8 stays free.
    emit contact()->sigUpdateBlfInHomescreen(0, "Anna", 6, "", 0);
    emit contact()->sigUpdateBlfInHomescreen(1, "Bob", 8, "Ringing", 0);
    emit contact()->sigUpdateBlfInHomescreen(2, "Carl", 7, "Busy", 1);
    emit blf()->sigUpdateSoftKeyHomescreen(3, "Trunk 1", 2);
    emit blf()->sigUpdateSoftKeyHomescreen(4, "Sales", 3);
    emit blf()->sigUpdateSoftKeyHomescreen(5, "Shop", 4);
    home->enableDisableDssSoftKey(6, false);
    emit contact()->sigUpdateBlfInHomescreen(7, "Dora", 9, "On hold", 0);
    home->setHomeScreenPage(2);
    EXPECT_FALSE(GrabToPng(window, "home_softkeys").isEmpty());

    home->setHomeScreenPage(1);
    Finger finger(window);
    finger.press(ShortcutCentre(0));
    ExpireHoldTimers(window);
    // The picture is taken before the release, since the drag icon disappears when the finger
    // lifts. The 60 by 40 pixel move brings it away from its slot.
    finger.drag(ShortcutCentre(0), ShortcutCentre(0) + QPoint(60, 40), 60);
    EXPECT_FALSE(GrabToPng(window, "home_drag").isEmpty());
    finger.release();
}
