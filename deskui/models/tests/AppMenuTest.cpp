// The feature-menu model: class-of-service rebuilds, set flags, badges,
// notification icons, LEDs, and the home arrangement and its file.
#include "AppMenu.h"

#include "GuiTestKit.h"
#include "SignalRecorder.h"

#include "common/CnfgFiles.h"
#include "phonetest/PhoneRoot.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Runs an AppMenu against a temporary phone root and compares the signals it emits, recorded as
// text in order, with expected lists. make() builds the model, attaches Owners, which answers the
// questions the model asks during a rebuild, and only then starts the recorder, so signals from
// construction are not in the lists. Tests that need a stored arrangement write the file before
// make(). Most tests rebuild the menu with featureCOSChanged first and clear the recorder, so that
// what follows shows the effect of a single call.
const std::string kFile = std::string(CNFG_DIR) + HOME_FEATURE_CNFG_FILE;

// Builds a binary string from numbers. The cast keeps the low eight bits, so 200 is stored as the
// single byte 0xC8 even where char is signed.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

// The 15 bytes of the arrangement: the version 2, ten shortcut slots, all 200 for empty, and the
// four menu bar slots with their defaults 6, 7, 12 and 9.
const std::string kFirstStart = Bytes({2, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 6, 7, 12, 9});

// A class-of-service list of 50 ids, 200 where there is none.
struct CosList {
    // Fills the whole array with 200 first, then puts the ids at the front in the given order. The
    // caller must not pass more than kCosListLen ids, as the copy does not check; the longest list
    // here has 24.
    explicit CosList(std::initializer_list<int> ids)
    {
        for (quint32 &v : raw)
            v = 200;
        int i = 0;
        for (int id : ids)
            raw[i++] = quint32(id);
    }
    // Hands out the array itself, not a copy, so the CosList has to outlive the call that reads
    // it.
    Feature_e *data() { return reinterpret_cast<Feature_e *>(raw); }
    quint32 raw[AppMenu::kCosListLen];
};

// Answers the model's class-of-service signals as the owning models do:
// at once, with their set flags and counts.
class Owners : public QObject {
public:
    // Model and Owners live in the same thread, so Qt runs these slots directly inside the emit
    // and the setters re-enter the menu while its rebuild is still going on.
    explicit Owners(AppMenu *menu) : menu(menu)
    {
        // Inside the constructor a plain menu would name the parameter, which the lambda does not
        // capture; this->menu reaches the member.
        connect(menu, &AppMenu::sigDoNotDistrubEnable, this, [this] { this->menu->setSetEnableFlag(21, dnd); });
        connect(menu, &AppMenu::sigCallForwardCosEnable, this, [this] { this->menu->setSetEnableFlag(12, fwd); });
        connect(menu, &AppMenu::sigMissedCallCount, this, [this] { this->menu->setUpCount(7, missed); });
        connect(menu, &AppMenu::sigKeypadLockCosEnable, this, [this] { this->menu->setSetEnableFlag(42, locked); });
    }
    AppMenu *menu;
    // The answers are read when a signal fires, so a test can set them after make() and they count
    // from the next rebuild on.
    bool dnd = false;
    bool fwd = false;
    bool locked = false;
    quint8 missed = 0;
};

class AppMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApp();
        // Writing a placeholder makes the configuration folder exist before the model stores its
        // arrangement there.
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
    }
    // Deleting the menu also deletes Owners, its child. This happens before the members are
    // destroyed, so the temporary root is still there while the model goes away. A test that never
    // called make() deletes a null pointer, which does nothing.
    void TearDown() override { delete menu; }
    // Qt calls slots in connection order, so with Owners connected first the model has its answer
    // before the recorder notes the question.
    void make()
    {
        menu = new AppMenu;
        owners = new Owners(menu);
        owners->setParent(menu);
        rec.watch(menu);
    }
    // Lists the feature ids of the occupied positions in menu order; the positions after
    // getMenuCount() are left out.
    QList<quint32> ids() const
    {
        QList<quint32> out;
        for (int i = 0; i < menu->getMenuCount(); ++i)
            out << menu->entry(i).featureId;
        return out;
    }
    // The opening bracket ends the name, so asking for one signal does not also return others
    // whose names merely begin with it.
    QStringList only(const QString &name) const
    {
        QStringList out;
        for (const QString &e : rec.entries())
            if (e.startsWith(name + "("))
                out << e;
        return out;
    }

    phonetest::TempPhoneRoot root;
    AppMenu *menu = nullptr;
    Owners *owners = nullptr;
    SignalRecorder rec;
};

TEST_F(AppMenuTest, EmptyClassOfServiceKeepsTheFixedEntriesAndASetToggle)
{
    make();
    owners->dnd = true;
    CosList cos({});
    menu->featureCOSChanged(cos.data());
    // DND is set though not allowed: shown at its place, allowed and set.
    EXPECT_EQ(ids(), (QList<quint32>{21, 192, 193, 199}));
    EXPECT_TRUE(menu->entry(0).cosEnableFlag && menu->entry(0).setEnableFlag);
    QStringList disabled = only("sigDisableHomeFeature");
    // The full list in the next test gives 23 entries that depend on the class of service, 27 less
    // the entries 189, 192, 193 and 199. With 21 shown because it is set, 22 are left to be
    // reported as disabled.
    EXPECT_EQ(disabled.size(), 22);
    EXPECT_FALSE(disabled.contains("sigDisableHomeFeature(21)"));
    const QStringList menuSignals = only("sigMainMenuFeatureChanged");
    // The menu has 27 positions. Four are occupied here, so 4 to 26 have to be reported as empty,
    // with id 200 and cleared flags, or a screen would keep old entries there.
    for (int p = 4; p < 27; ++p)
        EXPECT_TRUE(menuSignals.contains(QStringLiteral("sigMainMenuFeatureChanged(%1,200,false,false,0)").arg(p)));
    EXPECT_EQ(only("sigHomeFeatureChanged"),
              QStringList({"sigHomeFeatureChanged(189,false,false,0,true)",
                           "sigHomeFeatureChanged(189,false,false,0,false)"}));
    // The order at the end of a rebuild matters: the complete-list signal comes last, after the
    // settings and maintenance features and the one-time update.
    EXPECT_EQ(rec.names().mid(rec.names().size() - 4),
              QStringList({"sigSettingsFeatureChanged", "sigMaintenanceFeatureChanged", "sigUpdateMenuDataOnce",
                           "sigCompleteMenuList"}));
    EXPECT_TRUE(menu->getActualCosFlag(21));
    EXPECT_EQ(menu->getIndicatorValue(), 1);
}

TEST_F(AppMenuTest, FullClassOfServiceWithTheDoorFillsAllPositions)
{
    make();
    menu->updateTolvaDoorFeature(true);
    // The door flag alone is only remembered; nothing is emitted until a rebuild uses it.
    EXPECT_TRUE(rec.entries().isEmpty());
    // These are 24 ids, but 13 gets no entry of its own. The other 23 and the entries 189, 192,
    // 193 and 199 make 27, the full menu.
    CosList cos({6, 7, 12, 9, 21, 47, 17, 15, 42, 22, 25, 16, 43, 30, 45, 34, 35, 28, 14, 32, 112, 131, 132, 13});
    owners->missed = 3;
    menu->featureCOSChanged(cos.data());
    EXPECT_EQ(menu->getMenuCount(), 27);
    EXPECT_EQ(ids().mid(22), (QList<quint32>{132, 189, 192, 193, 199}));
    EXPECT_FALSE(only("sigMainMenuFeatureChanged").join(' ').contains(",200,false,false,0)"));
    EXPECT_EQ(menu->getIndicatorValue(), 3);
    // The missed-call owner answered inside the rebuild: the entry shows it.
    EXPECT_EQ(menu->getUpCount(7), 3);
    EXPECT_TRUE(only("sigMainMenuFeatureChanged").contains("sigMainMenuFeatureChanged(1,7,true,false,3)"));
    // 13 counts as allowed although it has no menu entry, and so does 8, which is not even in the
    // list. The answer therefore cannot be taken from the visible entries alone.
    EXPECT_TRUE(menu->getCosEnableFlag(13));
    EXPECT_TRUE(menu->getCosEnableFlag(8));

    // A second rebuild with the same list does not repeat the one-time update signal but still
    // finishes with the complete-list signal.
    rec.clear();
    menu->featureCOSChanged(cos.data());
    EXPECT_TRUE(only("sigUpdateMenuDataOnce").isEmpty());
    EXPECT_EQ(rec.names().last(), "sigCompleteMenuList");
}

TEST_F(AppMenuTest, IndicatorPagesByCount)
{
    make();
    // The rows sit on both sides of each page limit with ten entries to a page: 7 + 3 = 10 entries
    // need one page, 8 + 3 = 11 need two, 17 + 3 = 20 still two, and 18 + 3 = 21 three.
    struct Row {
        std::initializer_list<int> cos;
        int count;
        int pages;
    };
    // 192, 193 and 199 always follow the allowed candidates.
    const Row rows[] = {{{6, 7, 12, 9, 21, 47, 17}, 10, 1},
                        {{6, 7, 12, 9, 21, 47, 17, 15}, 11, 2},
                        {{6, 7, 12, 9, 21, 47, 17, 15, 42, 22, 25, 16, 43, 30, 45, 34, 35}, 20, 2},
                        {{6, 7, 12, 9, 21, 47, 17, 15, 42, 22, 25, 16, 43, 30, 45, 34, 35, 28}, 21, 3}};
    // One menu serves all rows, so the counts also show that a rebuild replaces the earlier
    // entries instead of adding to them.
    for (const Row &row : rows) {
        CosList cos(row.cos);
        menu->featureCOSChanged(cos.data());
        EXPECT_EQ(menu->getMenuCount(), row.count);
        EXPECT_EQ(menu->getIndicatorValue(), row.pages);
    }
}

TEST_F(AppMenuTest, DoorEntryFollowsAtTheNextRebuild)
{
    make();
    CosList cos({6, 7});
    menu->featureCOSChanged(cos.data());
    menu->updateTolvaDoorFeature(true);
    // The list is the same as before, so the rebuild must not be skipped for an unchanged class of
    // service, or the door entry would never appear.
    menu->featureCOSChanged(cos.data());
    EXPECT_EQ(ids(), (QList<quint32>{6, 7, 189, 192, 193, 199}));
}

TEST_F(AppMenuTest, DisallowedToggleSetLaterIsInsertedAndRemovedInOrder)
{
    make();
    // 21 is missing from the list and Owners answers that it is not set, so the rebuild leaves it
    // out.
    CosList cos({6, 12, 47, 17});
    menu->featureCOSChanged(cos.data());
    EXPECT_EQ(ids(), (QList<quint32>{6, 12, 47, 17, 192, 193, 199}));
    rec.clear();

    menu->setSetEnableFlag(21, true);
    EXPECT_EQ(ids(), (QList<quint32>{6, 12, 21, 47, 17, 192, 193, 199}));
    QStringList moved = only("sigMainMenuFeatureChanged");
    // The new entry takes position 2, between 12 and 47, which is its place in the model's own
    // order. Everything from there on moves down by one and is reported again; positions 0 and 1
    // have not changed and stay silent.
    EXPECT_EQ(moved, QStringList({"sigMainMenuFeatureChanged(2,21,true,true,0)",
                                  "sigMainMenuFeatureChanged(3,47,true,false,0)",
                                  "sigMainMenuFeatureChanged(4,17,true,false,0)",
                                  "sigMainMenuFeatureChanged(5,192,true,false,0)",
                                  "sigMainMenuFeatureChanged(6,193,true,false,0)",
                                  "sigMainMenuFeatureChanged(7,199,true,false,0)"}));
    EXPECT_EQ(rec.entries().last(), "sigSetSetEnableCosDisable(21,true)");

    rec.clear();
    menu->setSetEnableFlag(21, false);
    EXPECT_EQ(ids(), (QList<quint32>{6, 12, 47, 17, 192, 193, 199}));
    moved = only("sigMainMenuFeatureChanged");
    EXPECT_EQ(moved.first(), "sigMainMenuFeatureChanged(2,47,true,false,0)");
    // Removing the entry moves the later ones up, and the position freed at the end, 7, is
    // reported as empty so that 199 is not shown twice.
    EXPECT_EQ(moved.last(), "sigMainMenuFeatureChanged(7,200,false,false,0)");
    EXPECT_EQ(rec.entries().last(), "sigSetSetEnableCosDisable(21,false)");
    EXPECT_TRUE(rec.entries().contains("sigLedIndicationChanged(21,false)"));
}

struct FlagRow {
    const char *name;
    int feature;
    bool flag;
    std::vector<const char *> expected;  // every signal, in order
};

class SetFlags : public AppMenuTest, public ::testing::WithParamInterface<FlagRow> {};

// Checks the complete signal list of one setSetEnableFlag call, so an extra, missing or reordered
// signal fails the row.
TEST_P(SetFlags, StoreLedNotificationAndStop)
{
    make();
    CosList cos({12, 15, 47, 17});
    // Entries follow the model's order, not the order given: 12 is at position 0, 47 at 1, 17 at 2
    // and 15 at 3. The positions in the expected signals rely on this. 12 is also in the default
    // menu bar, which is why its row has a home signal and the row for 17 has none.
    menu->featureCOSChanged(cos.data());
    rec.clear();
    menu->setSetEnableFlag(quint8(GetParam().feature), GetParam().flag);
    QStringList expected;
    for (const char *e : GetParam().expected)
        expected << e;
    EXPECT_EQ(rec.entries(), expected);
}

// Reminder and alarm redraw all notification icons: positions 1 to 4 are first reset with the
// value 4, then filled from position 1, here with icon 2. The last argument turns each row's name
// into the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SetFlags,
    ::testing::Values(
        // Scheduled forwarding sets the Forward entry; the stop names 12.
        FlagRow{"ScheduledForward", 13, true,
                {"sigLedIndicationChanged(13,true)", "sigMainMenuFeatureChanged(0,12,true,true,0)",
                 "sigHomeFeatureChanged(12,true,true,0,false)", "sigStopProcessing(12)"}},
        // The Dynamic Lock entry never shows set.
        FlagRow{"DynamicLock", 15, true, {"sigLedIndicationChanged(15,true)", "sigStopProcessing(15)"}},
        FlagRow{"Reminder", 19, true,
                {"sigLedIndicationChanged(19,true)", "sigNotificationChanged(1,4)", "sigNotificationChanged(2,4)",
                 "sigNotificationChanged(3,4)", "sigNotificationChanged(4,4)", "sigNotificationChanged(1,2)",
                 "sigStopProcessing(19)"}},
        FlagRow{"PacketCapture", 198, true,
                {"sigMaintenanceFeatureChanged(198,true,true,0)", "sigStopProcessing(198)"}},
        // A feature without a rule only finishes its request.
        FlagRow{"UnknownFeature", 77, true, {"sigStopProcessing(77)"}},
        FlagRow{"AlarmShownUnset", 17, true,
                {"sigLedIndicationChanged(17,true)", "sigNotificationChanged(1,4)", "sigNotificationChanged(2,4)",
                 "sigNotificationChanged(3,4)", "sigNotificationChanged(4,4)", "sigNotificationChanged(1,2)",
                 "sigMainMenuFeatureChanged(2,17,true,false,0)", "sigStopProcessing(17)"}}),
    [](const ::testing::TestParamInfo<FlagRow> &info) { return std::string(info.param.name); });

TEST_F(AppMenuTest, BadgesNotificationsAndLeds)
{
    make();
    CosList cos({7, 47});
    menu->featureCOSChanged(cos.data());
    rec.clear();
    menu->setUpCount(7, 3);
    EXPECT_EQ(rec.entries(), QStringList({"sigLedIndicationChanged(7,true)", "sigMainMenuFeatureChanged(0,7,true,false,3)",
                                          "sigHomeFeatureChanged(7,true,false,3,false)"}));
    rec.clear();
    // Repeating a count that is already stored emits nothing; only a change reaches the screens
    // and the LED.
    menu->setUpCount(7, 3);
    EXPECT_TRUE(rec.entries().isEmpty());
    menu->setUpCount(7, 0);
    EXPECT_EQ(rec.entries().first(), "sigLedIndicationChanged(7,false)");

    rec.clear();
    menu->setSetEnableFlag(196, true);
    menu->setUpCount(47, 2);
    // Each change redraws the icons from the start. The first call gives four resets and icon 0 at
    // position 1; the second gives four resets again, then icon 0 at position 1 and icon 1 at
    // position 2.
    EXPECT_EQ(only("sigNotificationChanged"),
              QStringList({"sigNotificationChanged(1,4)", "sigNotificationChanged(2,4)", "sigNotificationChanged(3,4)",
                           "sigNotificationChanged(4,4)", "sigNotificationChanged(1,0)", "sigNotificationChanged(1,4)",
                           "sigNotificationChanged(2,4)", "sigNotificationChanged(3,4)", "sigNotificationChanged(4,4)",
                           "sigNotificationChanged(1,0)", "sigNotificationChanged(2,1)"}));
    // A count on 47 lights two LEDs, its own and 46.
    EXPECT_TRUE(only("sigLedIndicationChanged").contains("sigLedIndicationChanged(47,true)"));
    EXPECT_TRUE(only("sigLedIndicationChanged").contains("sigLedIndicationChanged(46,true)"));
    EXPECT_TRUE(menu->getNotificationStatus(0));
    EXPECT_TRUE(menu->getNotificationStatus(1));
    EXPECT_FALSE(menu->getNotificationStatus(9));
    // A badge for a feature without an entry is dropped.
    rec.clear();
    menu->setUpCount(12, 4);
    EXPECT_TRUE(rec.entries().isEmpty());
}

TEST_F(AppMenuTest, QuestionsBeforeAndAfterTheClassOfService)
{
    make();
    // Before any class of service has arrived, 196 is already allowed while 7 has to wait for the
    // list.
    EXPECT_TRUE(menu->getCosEnableFlag(196));
    EXPECT_FALSE(menu->getCosEnableFlag(7));
    CosList cos({7, 42});
    owners->locked = true;
    menu->featureCOSChanged(cos.data());
    EXPECT_TRUE(menu->getCosEnableFlag(8));
    EXPECT_FALSE(menu->getCosEnableFlag(39));
    EXPECT_FALSE(menu->getCosEnableFlag(40));
    // The lock was answered as set during the rebuild, yet the entry reads as not set. The state
    // shows only in the LED list below, where 42 is the one that is on.
    EXPECT_FALSE(menu->getsetEnableFlag(42));
    rec.clear();
    menu->updateAllLedIndication();
    // The refresh reports all 13 LEDs in a fixed order, including those of features that have no
    // entry in this menu.
    EXPECT_EQ(only("sigLedIndicationChanged"),
              QStringList({"sigLedIndicationChanged(7,false)", "sigLedIndicationChanged(47,false)",
                           "sigLedIndicationChanged(46,false)", "sigLedIndicationChanged(42,true)",
                           "sigLedIndicationChanged(17,false)", "sigLedIndicationChanged(19,false)",
                           "sigLedIndicationChanged(43,false)", "sigLedIndicationChanged(21,false)",
                           "sigLedIndicationChanged(16,false)", "sigLedIndicationChanged(12,false)",
                           "sigLedIndicationChanged(13,false)", "sigLedIndicationChanged(96,false)",
                           "sigLedIndicationChanged(15,false)"}));
    EXPECT_EQ(menu->getFeatureGroup(6), FEATURE_GROUP_MAIN_MENU);
    EXPECT_EQ(menu->getFeatureGroup(33), FEATURE_GROUP_NONE);
    // One id for each of the five answers, 0 to 4.
    EXPECT_EQ(menu->getFeatureType(0), 4);
    EXPECT_EQ(menu->getFeatureType(28), 1);
    EXPECT_EQ(menu->getFeatureType(60), 2);
    EXPECT_EQ(menu->getFeatureType(70), 0);
    EXPECT_EQ(menu->getFeatureType(150), 3);
}

// --- The arrangement file ---

struct FileRow {
    const char *name;
    // Tells a missing file from an empty one: when false, content is ignored and nothing is
    // written before the model starts.
    bool present;
    std::string content;
    std::vector<int> shortcuts;  // expected slots 0..9
    std::vector<int> menuBar;    // expected slots 0..3
    std::string after;           // file content afterwards
};

class ArrangementFile : public AppMenuTest, public ::testing::WithParamInterface<FileRow> {};

// Starts the model on the given file, then checks both the arrangement in memory and the bytes on
// disk, since a repair has to be written back and not just applied.
TEST_P(ArrangementFile, ReadRepairedAndWritten)
{
    const FileRow &row = GetParam();
    if (row.present)
        root.writeFile(kFile, row.content);
    make();
    std::vector<int> shortcuts, bar;
    for (quint8 i = 0; i < 10; ++i)
        shortcuts.push_back(menu->getShorcutFeature(i));
    for (quint8 i = 0; i < 4; ++i)
        bar.push_back(menu->getIdleFeature(i));
    EXPECT_EQ(shortcuts, row.shortcuts);
    EXPECT_EQ(bar, row.menuBar);
    EXPECT_EQ(root.readFile(kFile), row.after);
    // No temporary file may stay behind next to the arrangement.
    EXPECT_FALSE(root.exists(kFile + ".tmp"));
}

// The round brackets matter: they give ten elements of value 200, whereas braces would give the
// two elements 10 and 200.
const std::vector<int> kNoShortcuts(10, 200);
const std::vector<int> kBarDefaults{6, 7, 12, 9};
// A valid file with shortcuts 21, 47 and 7 in slots 0, 1 and 4 and the menu bar 12, 6, 9, 17,
// chosen to differ from the defaults so that a fallback is noticed.
const std::string kArranged = Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17});

// Damage is repaired by area. A bad shortcut byte, 254 or 230, empties only its own slot, while
// one bad menu bar byte brings back all four defaults and leaves the shortcuts alone. A file with
// version 1 is discarded as a whole, although its other bytes are valid.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrangementFile,
    ::testing::Values(
        FileRow{"FirstStart", false, "", kNoShortcuts, kBarDefaults, kFirstStart},
        FileRow{"Arranged", true, kArranged, {21, 47, 200, 200, 7, 200, 200, 200, 200, 200}, {12, 6, 9, 17},
                kArranged},
        FileRow{"Version1", true, Bytes({1, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17}),
                kNoShortcuts, kBarDefaults, kFirstStart},
        FileRow{"MenuIconInTheMenuBar", true, Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 254, 17}),
                {21, 47, 200, 200, 7, 200, 200, 200, 200, 200}, kBarDefaults,
                Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 6, 7, 12, 9})},
        FileRow{"MenuIconInAShortcut", true, Bytes({2, 21, 47, 200, 200, 254, 200, 200, 200, 200, 200, 12, 6, 9, 17}),
                {21, 47, 200, 200, 200, 200, 200, 200, 200, 200}, {12, 6, 9, 17},
                Bytes({2, 21, 47, 200, 200, 200, 200, 200, 200, 200, 200, 12, 6, 9, 17})},
        FileRow{"ByteAbove200InAShortcut", true,
                Bytes({2, 21, 230, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17}),
                {21, 200, 200, 200, 7, 200, 200, 200, 200, 200}, {12, 6, 9, 17},
                Bytes({2, 21, 200, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17})},
        FileRow{"ByteAbove200InTheMenuBar", true,
                Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 12, 201, 9, 17}),
                {21, 47, 200, 200, 7, 200, 200, 200, 200, 200}, kBarDefaults,
                Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 6, 7, 12, 9})},
        // Short: the bytes that were there, defaults for the rest.
        FileRow{"Short", true, Bytes({2, 21, 47, 200}), {21, 47, 200, 200, 200, 200, 200, 200, 200, 200},
                kBarDefaults, Bytes({2, 21, 47, 200, 200, 200, 200, 200, 200, 200, 200, 6, 7, 12, 9})},
        // Bytes after the arrangement belong to nobody here and stay.
        FileRow{"LongKeepsTheTail", true, kArranged + "tail",
                {21, 47, 200, 200, 7, 200, 200, 200, 200, 200}, {12, 6, 9, 17}, kArranged + "tail"}),
    [](const ::testing::TestParamInfo<FileRow> &info) { return std::string(info.param.name); });

TEST_F(AppMenuTest, UnwritableFolderKeepsTheDefaultsInMemory)
{
    // The configuration folder is a plain file: nothing can be opened.
    QDir(QString::fromStdString(root.path(CNFG_DIR))).removeRecursively();
    root.writeFile("/kolven/config/BoundSipPhone", "x");
    make();
    EXPECT_EQ(menu->getIdleFeature(2), 12);
    EXPECT_EQ(menu->getShorcutFeature(0), 200);
    // A change that cannot be stored is a local error and changes nothing.
    int localErrors = 0;
    int shortcuts = 0;
    QObject::connect(menu, &AppMenu::sigLocalErrorReceived, [&] { localErrors++; });
    QObject::connect(menu, &AppMenu::sigSetShortcut, [&] { shortcuts++; });
    EXPECT_FALSE(menu->setShorcutFeature(21));
    EXPECT_EQ(menu->getShorcutFeature(0), 200);
    // Tries to exchange the empty shortcut slot 0 with menu bar slot 2, which holds 12. As the
    // store fails, neither side may change in memory.
    menu->swapFeature(FEATURE_GROUP_SHORTCUT, 200, false, 0, true, 0, FEATURE_GROUP_MENU_BAR, 12, false, 0, true, 2);
    EXPECT_EQ(menu->getShorcutFeature(0), 200);
    EXPECT_EQ(menu->getIdleFeature(2), 12);
    // One error for the refused shortcut and one for the refused exchange.
    EXPECT_EQ(localErrors, 2);
    EXPECT_EQ(shortcuts, 0);
}

TEST_F(AppMenuTest, ShortcutsFillUpAndAreDeleted)
{
    make();
    CosList cos({21});
    owners->dnd = true;
    menu->featureCOSChanged(cos.data());
    rec.clear();
    // The feature goes into the first free slot, 0, and the signal carries the flags of its menu
    // entry, allowed and set.
    EXPECT_TRUE(menu->setShorcutFeature(21));
    EXPECT_EQ(rec.entries(), QStringList({"sigSetShortcut(0,21,true,true,0)"}));
    // A feature without an entry: stored with its answers and no badge.
    EXPECT_TRUE(menu->setShorcutFeature(35));
    EXPECT_EQ(rec.entries().last(), "sigSetShortcut(1,35,false,false,0)");
    // Fills slots 2 to 9 with the same feature, which shows that duplicates are accepted.
    for (int i = 2; i < 10; ++i)
        EXPECT_TRUE(menu->setShorcutFeature(6));
    rec.clear();
    const std::string full = root.readFile(kFile);
    // All ten slots are taken, so the request is refused without a signal and without touching the
    // file.
    EXPECT_FALSE(menu->setShorcutFeature(7));
    EXPECT_TRUE(rec.entries().isEmpty());
    EXPECT_EQ(root.readFile(kFile), full);

    menu->deleteShorcutFeature(9);
    EXPECT_EQ(rec.entries(), QStringList({"sigSetShortcut(9,200,false,false,0)"}));
    // The first eleven bytes are the version and the ten shortcuts; deleting slot 9 leaves 200
    // there and does not move the others.
    EXPECT_EQ(root.readFile(kFile).substr(0, 11), Bytes({2, 21, 35, 6, 6, 6, 6, 6, 6, 6, 200}));
}

struct SwapRow {
    const char *name;
    // For each side the group, the feature and the slot. Group 0 is the shortcuts, 1 the menu bar
    // and 2 the main menu.
    int grp1, id1, seq1, grp2, id2, seq2;
    std::vector<const char *> expected;
    std::string after;  // empty: unchanged from the arranged file
};

class Swaps : public AppMenuTest, public ::testing::WithParamInterface<SwapRow> {};

TEST_P(Swaps, ExchangeStoreAndReport)
{
    const SwapRow &row = GetParam();
    root.writeFile(kFile, kArranged);
    make();
    // The first side is passed with count 0 and the second with count 2, so the expected signals
    // show that a count travels with its feature: in the first row slot 0 receives 6 with count 2.
    // No class of service was sent, so the flags in the signals come from these arguments.
    menu->swapFeature(quint8(row.grp1), quint8(row.id1), false, 0, true, quint8(row.seq1), quint8(row.grp2),
                      quint8(row.id2), false, 2, true, quint8(row.seq2));
    QStringList expected;
    for (const char *e : row.expected)
        expected << e;
    EXPECT_EQ(rec.entries(), expected);
    EXPECT_EQ(root.readFile(kFile), row.after.empty() ? kArranged : row.after);
}

// An emptied place is reported blank whatever the call passed: when 17 moves from menu bar slot 3
// to shortcut 2, slot 3 gets 200 with cleared flags and count 0, not the 2 given. In the last two
// rows slot 10 and slot 4 are one past the end, and the valid side must stay unchanged too.
INSTANTIATE_TEST_SUITE_P(
    Table, Swaps,
    ::testing::Values(
        SwapRow{"ShortcutWithMenuBar", 0, 21, 0, 1, 6, 1,
                {"sigSetShortcut(0,6,true,false,2)", "sigSetIdel(1,21,true,false,0)"},
                Bytes({2, 6, 47, 200, 200, 7, 200, 200, 200, 200, 200, 12, 21, 9, 17})},
        SwapRow{"TwoShortcuts", 0, 21, 0, 0, 47, 1,
                {"sigSetShortcut(0,47,true,false,2)", "sigSetShortcut(1,21,true,false,0)"},
                Bytes({2, 47, 21, 200, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17})},
        SwapRow{"MenuBarWithShortcut", 1, 17, 3, 0, 200, 2,
                {"sigSetIdel(3,200,false,false,0)", "sigSetShortcut(2,17,true,false,0)"},
                Bytes({2, 21, 47, 17, 200, 7, 200, 200, 200, 200, 200, 12, 6, 9, 200})},
        SwapRow{"TwoMenuBarSlots", 1, 12, 0, 1, 6, 1,
                {"sigSetIdel(0,6,true,false,2)", "sigSetIdel(1,12,true,false,0)"},
                Bytes({2, 21, 47, 200, 200, 7, 200, 200, 200, 200, 200, 6, 12, 9, 17})},
        // The main menu takes part without being stored.
        SwapRow{"FromTheMainMenu", 0, 200, 3, 2, 45, 7, {"sigSetShortcut(3,45,true,false,2)"},
                Bytes({2, 21, 47, 200, 45, 7, 200, 200, 200, 200, 200, 12, 6, 9, 17})},
        SwapRow{"MainMenuBoth", 2, 6, 0, 2, 7, 1, {}, ""},
        SwapRow{"InvalidGroup", 0, 21, 0, 5, 6, 1, {}, ""},
        // Slots that do not exist: nothing stored, written or reported.
        SwapRow{"ShortcutSlotOutOfRange", 0, 21, 10, 1, 6, 1, {}, ""},
        SwapRow{"MenuBarSlotOutOfRange", 0, 21, 0, 1, 6, 4, {}, ""}),
    [](const ::testing::TestParamInfo<SwapRow> &info) { return std::string(info.param.name); });

TEST_F(AppMenuTest, DeletingASlotThatDoesNotExistChangesNothing)
{
    root.writeFile(kFile, kArranged);
    make();
    // 10 is the first slot past the end and 255 the largest value the argument can hold.
    menu->deleteShorcutFeature(10);
    menu->deleteShorcutFeature(255);
    EXPECT_TRUE(rec.entries().isEmpty());
    EXPECT_EQ(root.readFile(kFile), kArranged);
}

// Uses no fixture, so no menu exists here. If other tests ran earlier in the same process, the
// null also requires that deleting a menu clears the shared pointer.
TEST(AppMenuInstance, NullBeforeConstruction)
{
    GuiApp();
    EXPECT_EQ(AppMenu::getInstant(), nullptr);
}

}  // namespace
