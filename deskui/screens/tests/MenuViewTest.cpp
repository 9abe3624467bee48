// The menu view over the feature-window host: pages, groups and the touch
// gestures on the main strip.
#include "MenuHostFixture.h"

#include "FeatureIcon.h"
#include "Flickable.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

namespace menuhosttest {
namespace {

// --- Menu view ---

TEST_F(MenuHost, PagesFollowTheEntryCount)
{
    struct Row {
        int entries, strip, barX, pictures;
    };
    for (const Row &row : {Row{8, 480, 237, 1}, Row{15, 960, 224, 2}, Row{21, 1440, 211, 3}}) {
        SCOPED_TRACE(row.entries);
        TearDown();
        SetUp();
        start({});
        quint32 ids[AppMenu::kCosListLen];
        for (quint32 &v : ids)
            v = 200;
        // Settings, Maintenance and Phone Info are always there.
        for (int i = 0; i < row.entries - 3; ++i)
            ids[i] = kCandidates[i];
        gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
        ASSERT_EQ(gAppMenuDb->getMenuCount(), row.entries);
        menuHost()->openWindow(0);
        EXPECT_EQ(view()->mainMenuStrip()->width(), row.strip);
        EXPECT_EQ(view()->pageIndicatorBar()->x(), row.barX);
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            shown += view()->pageIndicator(i)->getImageSource().isEmpty() ? 0 : 1;
        EXPECT_EQ(shown, row.pictures);
    }
}

TEST_F(MenuHost, GroupsOpenAndCloseInSequence)
{
    start({37});
    menuHost()->openWindow(0);
    EXPECT_TRUE(view()->mainMenuContainer()->isVisible());
    menuHost()->openWindow(193);
    EXPECT_TRUE(view()->maintenanceGroup()->isVisible());
    EXPECT_FALSE(view()->mainMenuContainer()->isVisible());
    EXPECT_TRUE(view()->closeGroupView());
    EXPECT_TRUE(view()->mainMenuContainer()->isVisible());
    EXPECT_FALSE(view()->closeGroupView());
    EXPECT_EQ(view()->currentView, VIEW_NONE);

    // Selective Port Access withdrawn: Debug and PCAP move left.
    view()->slotMaintenanceFeatureChanged(37, false, false, 0);
    EXPECT_EQ(view()->maintenanceIcon(1)->x(), 5);
    EXPECT_EQ(view()->maintenanceIcon(2)->x(), 101);
    view()->slotMaintenanceFeatureChanged(37, true, false, 0);
    EXPECT_EQ(view()->maintenanceIcon(2)->x(), 197);
}

// The scroller measures finger speed on the stepped clock, which stands
// still while a finger moves: no drag here leaves the strip flinging, and
// settle() lets the scroller come to rest and the page snap end, as the
// time between two touches does.
class MenuTouch : public MenuHost {
protected:
    void openMenu(int entries)
    {
        start({});
        quint32 ids[AppMenu::kCosListLen];
        for (quint32 &v : ids)
            v = 200;
        for (int i = 0; i < entries; ++i)
            ids[i] = kCandidates[i];
        gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
        menuHost()->openWindow(0);
        window->activateWindow();
        finger = Finger(window);
        Journal().clear();
    }
    // Icon i of the main strip, in the window's coordinates.
    QPoint iconAt(int i, QPoint inIcon = {40, 40}) const
    {
        FeatureIcon *icon = view()->mainMenuIcon(i);
        return icon->mapTo(window, inIcon);
    }
    int scroll() const { return view()->scrollArea()->horizontalScrollBar()->value(); }
    void finishSnap()
    {
        QTimeLine *line = view()->timeLine();
        if (line->state() == QTimeLine::Running) {
            line->setCurrentTime(line->duration());
            line->stop();
        }
    }
    void settle()
    {
        finishSnap();
        for (int i = 0; i < 1000 && clock.tick(view()->flickable()); ++i) {
        }
        ASSERT_FALSE(view()->flickable()->isTicking());
    }
    // Runs the snap until its frame is `frame`.
    void snapTo(int frame)
    {
        QTimeLine *line = view()->timeLine();
        ASSERT_EQ(line->state(), QTimeLine::Running);
        for (int t = 0; t <= line->duration(); ++t)
            if (line->frameForTime(t) == frame) {
                line->setCurrentTime(t);
                return;
            }
        FAIL() << "no frame " << frame;
    }
    // A drag starting above the icons (the strip follows the finger at
    // once) until the strip has moved by `by` (negative: towards earlier
    // pages), then the lift.
    void dragStrip(int by, QPoint from = {300, 56})
    {
        const int start = scroll();
        const QPoint step(by > 0 ? -1 : 1, 0);
        QPoint at = from;
        finger.press(at);
        for (int i = 0; i < 2000 && scroll() - start != by; ++i) {
            at += step;
            finger.move(at);
        }
        ASSERT_EQ(scroll() - start, by);
        finger.release();
    }

    SteppedClock clock;
    Finger finger{nullptr};
};

TEST_F(MenuTouch, TapDriftAndDrag)
{
    openMenu(21);
    // Drift of 10 px sideways within the icon still opens (6 Contacts has
    // a window).
    const QPoint at = iconAt(0, {40, 40});
    finger.press(at);
    finger.drag(at, at + QPoint(10, 0), 10);
    finger.release();
    EXPECT_EQ(menuHost()->openedFeature, 6);
    menuHost()->closeWindow(true);
    menuHost()->openWindow(0);
    settle();

    // 11 px cancels the click.
    finger.press(iconAt(0));
    finger.drag(iconAt(0), iconAt(0) + QPoint(11, 0), 11);
    finger.release();
    EXPECT_EQ(menuHost()->openedFeature, 200);
    settle();

    // The strip pulled 47 px towards the next page snaps back; 48 moves on,
    // the page picture changing before the snap ends.
    for (int delta : {47, 48}) {
        SCOPED_TRACE(delta);
        dragStrip(delta);
        EXPECT_EQ(view()->currentPage, delta == 48 ? 1 : 0);
        settle();
        EXPECT_EQ(scroll(), delta == 48 ? 480 : 0);
    }
    GrabToPng(window, "menu_page2");
}

TEST_F(MenuTouch, DragsAtThePageEnds)
{
    struct Row {
        const char *what;
        int entries, page, restAt, drag, endPage, endScroll;
    };
    const Row rows[] = {
        {"600 px on the first of three pages moves one page", 21, 1, 0, 600, 1, 480},
        {"on the last page the strip goes to its end only", 15, 2, 400, 60, 1, 480},
        {"on the first page the strip goes back to 0 only", 15, 1, 60, -60, 0, 0},
        {"back from the second page", 21, 2, 480, -48, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        openMenu(row.entries);
        view()->setMenuScreenPage(row.page);
        // Where a fling left the strip.
        view()->scrollArea()->horizontalScrollBar()->setValue(row.restAt);
        dragStrip(row.drag, row.drag > 0 ? QPoint(470, 56) : QPoint(10, 56));
        EXPECT_EQ(view()->currentPage, row.endPage);
        settle();
        EXPECT_EQ(scroll(), row.endScroll);
        EXPECT_EQ(view()->currentPage, row.endPage);
    }
}

TEST_F(MenuTouch, TapWhileASnapEnds)
{
    // The strip snaps on to page 2; a tap on its first icon counts only
    // when the strip moves at most 3 px after the touch-down.
    for (int shortBy : {4, 3}) {
        SCOPED_TRACE(shortBy);
        TearDown();
        SetUp();
        openMenu(21);
        // 300 px in 300 ms: the time line passes every pixel.
        dragStrip(180);
        snapTo(470);
        finger.press(iconAt(10));
        snapTo(480 - shortBy);
        finishSnap();
        finger.release(iconAt(10));
        EXPECT_EQ(menuHost()->openedFeature, shortBy == 3 ? int(view()->mainMenuIcon(10)->getFeatureId()) : 200);
    }

    // A touch during the snap lifted without moving starts no new snap.
    TearDown();
    SetUp();
    openMenu(21);
    dragStrip(180);
    snapTo(470);
    finger.tap({300, 56});
    EXPECT_EQ(view()->timeLine()->startFrame(), 180);
    finishSnap();
    EXPECT_EQ(scroll(), 480);
    EXPECT_EQ(view()->currentPage, 1);
}

TEST_F(MenuTouch, LongPressAddsAShortcut)
{
    openMenu(27);
    int at = -1;
    for (int i = 0; i < MenuView::kMainIcons; ++i)
        if (view()->mainMenuIcon(i)->getFeatureId() == 199)
            at = i;
    ASSERT_GE(at, 0);
    view()->setMenuScreenPage(at / 10 + 1);
    finger.pressAndHold(iconAt(at));
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(menuHost()->openedFeature, 200) << "the lift after the hold opens nothing";
    bool found = false;
    for (quint8 s = 0; s < AppMenu::kShortcutSlots; ++s)
        found = found || gAppMenuDb->getShorcutFeature(s) == 199;
    EXPECT_TRUE(found);
}

TEST_F(MenuTouch, ScreenshotsOfTheGroups)
{
    openMenu(27);
    gAppMenuDb->setSetEnableFlag(21, true);
    gAppMenuDb->setUpCount(7, 3);
    menuHost()->changeProcessingFeature(12);
    GrabToPng(window, "menu_page1");
    for (int group : {192, 193}) {
        menuHost()->openWindow(group);
        GrabToPng(window, group == 192 ? "menu_settings" : "menu_maintenance");
        view()->closeGroupView();
    }
    view()->setCurrentView(3);
    view()->setPreviousView(3);
    menuHost()->openWindow(252);
    GrabToPng(window, "menu_startup_settings");
}

TEST_F(MenuTouch, FullShortcutsStillReturnHome)
{
    openMenu(27);
    for (quint8 id : {6, 7, 12, 9, 21, 47, 17, 15, 42, 22, 25, 16})
        gAppMenuDb->setShorcutFeature(id);
    int at = -1;
    for (int i = 0; i < MenuView::kMainIcons; ++i)
        if (view()->mainMenuIcon(i)->getFeatureId() == 192)
            at = i;
    ASSERT_GE(at, 0);
    view()->setMenuScreenPage(at / 10 + 1);
    Journal().clear();
    finger.pressAndHold(iconAt(at));
    EXPECT_EQ(toasts(), QStringList{"toast Shortcut is full"});
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(view()->currentView, VIEW_NONE);
}

TEST_F(MenuTouch, AGroupIconOpensItsViewAndAGroupMemberItsWindow)
{
    openMenu(27);
    int at = -1;
    for (int i = 0; i < MenuView::kMainIcons; ++i)
        if (view()->mainMenuIcon(i)->getFeatureId() == 193)
            at = i;
    ASSERT_GE(at, 0);
    view()->setMenuScreenPage(at / 10 + 1);
    finger.tap(iconAt(at));
    EXPECT_EQ(view()->currentView, VIEW_MAINTENANCE);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenMenuView);
    // A held group member is no shortcut; a tap opens its window.
    finger.pressAndHold(view()->maintenanceIcon(1)->mapTo(window, QPoint(40, 40)));
    EXPECT_EQ(menuHost()->openedFeature, 197);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenFeatureWindow);
}

}  // namespace
}  // namespace menuhosttest
