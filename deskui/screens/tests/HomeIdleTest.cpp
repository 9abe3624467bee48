// The idle home screen: back-light, key tones, keypad lock and emergency
// numbers, the option lists, the notification bar, the clock, the
// keypad-lock overlay and the lock screen.
#include "HomeFixture.h"

#include "AlertNotification.h"
#include "AppMenu.h"
#include "AutoRedial.h"
#include "Clock.h"
#include "ComboBoxListModel.h"
#include "ScrollBar.h"
#include "TitleBar.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "KeypadLockScreen.h"
#include "ListView.h"
#include "LockScreen.h"
#include "Phone.h"
#include "PopOverList.h"
#include "ProcessingDialog.h"
#include "QwertyPureNumeric.h"
#include "Rectangle.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/IeCnfg.h"
#include "common/UiMsg.h"
#include "common/ListCnfg.h"
#include "common/PhoneCnfg.h"
#include "config/ListCnfgStore.h"

#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <sys/msg.h>

using standin::Journal;

namespace {

// Screens report an image source with its prefix, so expected names are built the same way before
// they are compared.
QString Pic(const QString &name)
{
    return imagePathPrefix + name;
}

// A phone record (time zone 0, UTC) with these emergency numbers.
void WritePhoneRecord(const phonetest::TempPhoneRoot &root, const char *emergency)
{
    // The record starts as all zero bytes, which leaves the time zone at 0 and terminates the
    // emergency number copied in below without its own zero.
    std::string rec(sizeof(PhoneCnfg_t), '\0');
    // Sets 236 consecutive 32-bit entries, bytes 8 to 951, to 200 for no feature. Left at zero
    // they would hold feature id 0 instead.
    for (int i = 0; i < 150 + 86; ++i) {
        const qint32 none = 200;
        std::memcpy(&rec[8 + 4 * size_t(i)], &none, 4);
    }
    std::memcpy(&rec[offsetof(PhoneCnfg_t, emergencyNumber)], emergency, std::strlen(emergency));
    root.writeFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE, rec);
}

}  // namespace

// --- Back-light ---

TEST_F(HomeTest, BackLightGoesDarkAfterTheOffTimeAndATouchOnlyWakes)
{
    buildHome();
    HomeScreen *home = hs();
    Finger finger(window);
    finger.tap({240, 200});
    Journal().clear();
    // The off time from SetUp is 30 s, so 29 one-second ticks leave the light on and the next one
    // turns it off.
    EXPECT_EQ(TickTimers(window, 1000, 29), 29);
    EXPECT_TRUE(home->backLightOn());
    TickTimers(window, 1000, 1);
    EXPECT_FALSE(home->backLightOn());
    // This layer comes up with the dark screen and takes the waking touch, which is why the
    // shortcut below it must stay silent.
    EXPECT_TRUE(gScreenLockLayer->isVisible());
    EXPECT_EQ(Journal(), QStringList({"backlight 0"}));

    // The waking touch reaches nothing underneath.
    home->slotonSigSetShortcut(0, 21, true, false, 0);
    SignalRecorder rec(home);
    // The point lies on the shortcut just set to feature 21, so a touch that passed through would
    // show up as sigFeatureClicked(21).
    finger.tap({52, 89});
    EXPECT_TRUE(home->backLightOn());
    EXPECT_FALSE(gScreenLockLayer->isVisible());
    // Waking brings back the configured level 4 from SetUp.
    EXPECT_TRUE(Journal().contains("backlight 4"));
    EXPECT_FALSE(rec.entries().contains("sigFeatureClicked(21)"));
}

TEST_F(HomeTest, BackLightStaysOnWhileNotIdle)
{
    buildHome();
    HomeScreen *home = hs();
    // A feature request in progress.
    host()->processingFeature = 38;
    // The countdown is started by this call only when nothing is going on, so an inactive ticker
    // shows that the running request was noticed.
    home->processBackLight();
    EXPECT_FALSE(home->backLightTicker()->isActive());
    host()->processingFeature = 200;
    // The presence list open.
    presenceFile({"Available", "Busy"});
    home->openPresenceList();
    home->processBackLight();
    EXPECT_FALSE(home->backLightTicker()->isActive());
    // With the list closed and no request running the same call does start the ticker, which shows
    // that the two refusals above came from the conditions and not from a ticker that cannot
    // start.
    home->closePopOverList();
    home->processBackLight();
    EXPECT_TRUE(home->backLightTicker()->isActive());

    // Off time 0: never dims, the timer is left alone.
    home->sendBacklightON();
    ASSERT_TRUE(display()->submitViewData(4, 0, 3));
    home->processBackLight();
    EXPECT_FALSE(home->backLightTicker()->isActive());

    // A new off time mid-count applies from the next tick.
    ASSERT_TRUE(display()->submitViewData(4, 30, 3));
    home->processBackLight();
    TickTimers(window, 1000, 10);
    // Ten ticks have already been counted and are kept: with an off time of 12 the 11th tick
    // leaves the light on and the 12th turns it off.
    home->setIntervalTime(12);
    TickTimers(window, 1000, 1);
    EXPECT_TRUE(home->backLightOn());
    TickTimers(window, 1000, 1);
    EXPECT_FALSE(home->backLightOn());
}

// --- Key tones ---

TEST_F(HomeTest, DigitKeyToneFollowsStateLockAndCall)
{
    // One situation and the tone decision it must give. The state is the window's screen state,
    // and callState is what the call handler reports as its active call.
    struct Case {
        int state;
        bool locked;
        bool callShown;
        int callState;
        bool tone;
    };
    // On the home screen, state 1, the lock silences the keys unless a shown call is in state 3;
    // with call state 18 they stay silent. On the call screen, state 4, the lock does not matter,
    // and states 2 and 3 have no tone even when unlocked.
    const Case cases[] = {
        {1, false, false, 23, true}, {1, true, false, 23, false}, {1, true, true, 3, true},
        {1, true, true, 18, false},  {4, true, false, 23, true},  {2, false, false, 23, false},
        {3, false, false, 23, false}, {1, false, true, 16, true},
    };
    buildHome();
    HomeScreen *home = hs();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("state %1 locked %2 call %3/%4").arg(c.state).arg(c.locked).arg(c.callShown)
                         .arg(c.callState).toStdString());
        // Taken before anything changes, so the journal check further down can tell a real change
        // from a repeated message.
        bool last = home->keyToneFlag();
        Journal().clear();
        setGeneral(c.locked);
        // A lock switched on while a call is shown is held back, so the lock is applied with no
        // call shown and the call is put up afterwards.
        window->callScreenShown = false;
        home->slotKeypadLockEnableflagChanged();
        window->setCurrentScreenState(c.state);
        window->callScreenShown = c.callShown;
        calls()->activeState = c.callState;
        home->processDigitkeyTonePlayFlag();
        EXPECT_EQ(home->keyToneFlag(), c.tone);
        // Passed on only when the decision changes.
        for (const QString &told : Journal().filter("keyTone")) {
            // The entries read "keyTone 0" or "keyTone 1". Each must differ from the one before,
            // and the last must match the decision, so both a repeat and a missed change fail.
            const bool tone = told.endsWith('1');
            EXPECT_NE(tone, last) << told.toStdString();
            last = tone;
        }
        EXPECT_EQ(last, c.tone);
        // Back to the home screen without a call, so the next case starts from the same place
        // whatever this one set.
        window->callScreenShown = false;
        window->setCurrentScreenState(1);
    }
}

// --- Keypad lock ---

TEST_F(HomeTest, KeypadLockTakesTheHomeScreenWithItsOverlay)
{
    buildHome();
    HomeScreen *home = hs();
    QWidget *overlay = window->keypadLockOverlay();
    ASSERT_NE(qobject_cast<KeypadLockScreen *>(overlay), nullptr);
    EXPECT_FALSE(overlay->isVisible());

    // Only the settings record is changed here; the home screen and its overlay have to follow
    // through the model's own notification.
    setGeneral(true);
    EXPECT_TRUE(home->getIsKeypadLocked());
    EXPECT_TRUE(overlay->isVisible());
    setGeneral(false);
    EXPECT_FALSE(overlay->isVisible());

    // From the menu view the lock forces home; a feature window stays.
    window->setCurrentScreenState(2);
    setGeneral(true);
    EXPECT_EQ(window->getCurrentScreenState(), 1);
    EXPECT_TRUE(overlay->isVisible());
    setGeneral(false);
    window->setCurrentScreenState(3);
    setGeneral(true);
    EXPECT_EQ(window->getCurrentScreenState(), 3);
    EXPECT_FALSE(overlay->isVisible());
    // The lock was taken while the feature window was in front, so the overlay appears as soon as
    // the home screen returns, with no further change of the setting.
    window->setCurrentScreenState(1);
    EXPECT_TRUE(overlay->isVisible());
    setGeneral(false);

    // Switched on during a call: applies once the call screen goes.
    window->callScreenShown = true;
    calls()->changeVisibility(true);
    setGeneral(true);
    EXPECT_FALSE(home->getIsKeypadLocked());
    // The flag is cleared before the handler reports the change, so the home screen finds no call
    // shown when it takes up the lock it had held back.
    window->callScreenShown = false;
    calls()->changeVisibility(false);
    EXPECT_TRUE(home->getIsKeypadLocked());
}

// A locked home screen with 112 as its emergency number. The phone record is written before the
// models are remade, because they read it then, and the lock is set once the window exists. Frames
// and journal are emptied last, so a test sees only the result of its own keys.
class EmergencyTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        WritePhoneRecord(root, "112");
        remakeModels();
        buildHome();
        setGeneral(true);
        frames();
        Journal().clear();
    }
    void key(QChar k) { press(KeypadKeyCode(k), QString(k)); }
};

// Digits are collected as long as they can still lead to an emergency number. The digit that
// completes one dials without any further key.
TEST_F(EmergencyTest, TypedNumberDialsAtOnce)
{
    HomeScreen *home = hs();
    key('1');
    EXPECT_EQ(home->getEmergencyNumber(), "1");
    key('1');
    EXPECT_EQ(home->getEmergencyNumber(), "11");
    // An unfinished number keeps this timer running; completing the number below stops it and
    // empties the collected digits.
    EXPECT_TRUE(home->emergencyTimer()->isActive());
    key('2');
    EXPECT_EQ(home->getEmergencyNumber(), "");
    EXPECT_FALSE(home->emergencyTimer()->isActive());
    const std::vector<std::string> sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    // Feature 50 carrying the number.
    EXPECT_NE(sent[0].find("32"), std::string::npos);
    // The number travels as ASCII text, so 112 appears in the frame as 313132.
    EXPECT_NE(sent[0].find(QByteArray("112").toHex().toStdString()), std::string::npos);
    // The name before the slash is empty, because an emergency call is made from the number alone.
    EXPECT_TRUE(Journal().contains("makeCall /112"));
}

TEST_F(EmergencyTest, OtherKeysRefuseAndAPauseForgets)
{
    HomeScreen *home = hs();
    // No emergency number starts with 5, so the key is refused with a toast and nothing is
    // collected.
    key('5');
    EXPECT_EQ(home->getEmergencyNumber(), "");
    EXPECT_EQ(Journal().filter("toast"), QStringList({"toast Keypad is locked"}));
    key('1');
    key('1');
    // One timer of at most 3 s is due, the one that forgets the two digits typed so far.
    EXPECT_EQ(ExpireTimers(window, 3000), 1);
    EXPECT_EQ(home->getEmergencyNumber(), "");
    // Without the pause this digit would have completed 112. Now it counts as a first digit and
    // brings the second toast.
    key('2');
    EXPECT_EQ(Journal().filter("toast").size(), 2);
    EXPECT_TRUE(frames().empty());
}

TEST_F(EmergencyTest, RefusedByTheLinkKeepsTheHomeScreen)
{
    // With the queue removed the request cannot be sent, which stands for a broken link to the
    // daemon.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    for (QChar k : {'1', '1', '2'})
        key(k);
    // The call screen is asked to show a call only after the request was accepted, so the failed
    // send leaves the home screen in front.
    EXPECT_FALSE(Journal().contains("makeCall /112"));
    EXPECT_TRUE(Journal().contains("toast Can't serve the request. Wait and try again, or restart the phone"));
    EXPECT_EQ(window->getCurrentScreenState(), 1);
}

// --- Presence list ---

TEST_F(HomeTest, PresenceChoiceWithAGapInTheTexts)
{
    buildHome();
    HomeScreen *home = hs();
    presenceFile({"Available", "", "Busy", "Away"});
    frames();
    // An empty text gets no row, so four texts give three rows: row 0 is index 0, row 1 is index 2
    // and row 2 is index 3.
    EXPECT_EQ(home->presenceRows()->rowCount(), 3);
    Finger finger(window);
    finger.tap({60, 20});
    PopOverList *list = home->presencePopOver();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(host()->openedFeature, 38);
    EXPECT_TRUE(home->getIsPresenceListOpened());

    // Row 1 is "Busy", presence index 2.
    list->selectedOptionIndex = home->presenceRows()->index(1, 0);
    emit list->sigOptionClicked();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(home->presenceStatus(), 2);
    EXPECT_EQ(home->presenceText()->getText(), "Busy");
    EXPECT_EQ(home->presencePicture()->getImageSource(), Pic("Presence_Icon2.png"));
    // The new status is on the screen at once, but its request waits for a timer, so nothing has
    // been sent yet.
    EXPECT_TRUE(frames().empty());
    // Other timers of the window may fall due within the 200 ms too, hence at least one and not
    // exactly one.
    EXPECT_TRUE(ExpireTimers(window, 200) >= 1);
    // Config IE 16, set, the one-byte status index.
    EXPECT_EQ(frames(), std::vector<std::string>{"01000a000001100a010002"});
    EXPECT_EQ(host()->processingFeature, 38);

    // The reported state wins and ends the request.
    presence()->iESuccessRespHandler(nullptr);
    // A plain success answer leaves the shown text alone; it is the state read from the file below
    // that decides.
    EXPECT_EQ(home->presenceText()->getText(), "Busy");
    presenceFile({"Available", "", "Busy", "Away"}, 0);
    EXPECT_EQ(home->presenceText()->getText(), "Available");
    EXPECT_EQ(host()->processingFeature, 200);

    // A choice while a request runs only refuses.
    host()->processingFeature = 7;
    // The list can still be opened while another feature's request runs. It is the choice that
    // gets refused, so the status stays at 0 although row 2 was picked.
    home->openPresenceList();
    list->selectedOptionIndex = home->presenceRows()->index(2, 0);
    emit list->sigOptionClicked();
    EXPECT_EQ(home->presenceStatus(), 0);
    EXPECT_TRUE(Journal().contains("toast Can't process this request until the last one is done"));
}

// --- Call-back and sync list ---

class CallBackListTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // The common installation has no factory for this model, so it is added after it and the
        // models are remade before the window is built. A failed assertion here keeps the test
        // body from running.
        AppModel::setModelFactory("AutoRedial", [] { return new AutoRedial; });
        remakeModels();
        buildHome();
        ASSERT_NE(redial(), nullptr);
    }
    AutoRedial *redial() const { return gAutoRedialDb; }
    QModelIndex row(int r) const { return redial()->list().index(r, 0); }
    // The real model's rows: the automatic call back (shown by its number),
    // the auto-redial entries from the daemon's file, then the pending
    // synchronisations (3 contacts, 4 account codes, 5 trunk names).
    void setRows(const QString &callBack, const QStringList &redials, std::initializer_list<int> syncs = {})
    {
        // The table always has its full length, with unused entries zeroed, so entries from an
        // earlier call do not survive. The list of redials must not be longer than the table.
        std::vector<AutoRedialCnfg_t> table(AUTO_REDIAL_CNFG_MAX);
        std::memset(table.data(), 0, table.size() * sizeof(AutoRedialCnfg_t));
        for (int i = 0; i < redials.size(); ++i)
            std::strncpy(table[size_t(i)].number, redials[i].toLatin1().constData(), sizeof table[0].number - 1);
        ASSERT_EQ(WriteAutoRedialCnfg(table.data(), 0), 1);
        redial()->iEReadFileHandler();
        // An empty number switches the call-back row off. The sync flags below are set or cleared
        // the same way, so each call replaces the whole set of rows.
        redial()->setAcbFlag(!callBack.isEmpty(), QString(), callBack);
        const auto has = [&syncs](int type) { return std::find(syncs.begin(), syncs.end(), type) != syncs.end(); };
        redial()->setContactSyncFlag(has(3));
        redial()->setAccountSyncFlag(has(4));
        redial()->setTrunkNameSyncFlag(has(5));
    }
};

TEST_F(CallBackListTest, RowsReachTheirModelsAndCloseTheList)
{
    HomeScreen *home = hs();
    // Five rows: the call back is row 0, the redials are rows 1 and 2, contacts row 3 and account
    // codes row 4. The badge shows that total.
    setRows("201", {"5550101", "5550102"}, {3, 4});
    EXPECT_TRUE(home->othersPicture()->isVisible());
    EXPECT_EQ(home->badgeText()->getText(), "5");
    EXPECT_EQ(home->othersPicture()->x(), 430);

    // The daemon asked for the station directory: the contacts row's tap
    // sends the file request.
    std::uint8_t stationFile[4];
    UiMsgPutU32(stationFile, 5);
    ctl->updateConfigData(IE_CNFG_CONTACT, SUB_IE_CNFG_REQUEST_FILE, stationFile, sizeof stationFile);
    const std::string contactsRequest =
        OneIeFrame(MSG_TYPE_CONFIG, IE_CNFG_CONTACT, SUB_IE_CNFG_FILE_GET_REQ, "05000000");

    // A field left empty does not all mean the same: empty sent or cancelled skips that check,
    // while empty busy demands that the busy box stays hidden.
    struct Case {
        int row;
        int requests;   // requests that went to the daemon
        std::string sent;  // the first of them, when given
        QString cancelled;  // the auto-redial entry whose cancellation went out
        QString busy;
    };
    const Case cases[] = {
        {0, 1, {}, {}, {}},
        {2, 1, {}, "5550102", {}},
        {3, 1, contactsRequest, {}, "Updating Contacts..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        Journal().clear();
        frames();
        Finger finger(window);
        finger.tap({450, 20});
        ASSERT_TRUE(home->getIsSyncOptionListOpend());
        // Rows are 50 px high inside a 2 px frame, so four rows make 204. The list grows no
        // further, and the fifth row is reached with the scroll bar.
        EXPECT_EQ(home->callBackSyncWidget()->geometry(), QRect(205, 53, 272, 204));
        EXPECT_TRUE(home->callBackSyncScrollBar()->isVisibleTo(home->callBackSyncWidget()));
        // The arrow is centred below the picture that opened the list: the picture starts at 430
        // and its middle is 20 px further, the same 450 that was tapped.
        EXPECT_EQ(home->callBackSyncArrow()->x(), 430 + 20 - home->callBackSyncArrow()->width() / 2);
        // The middle of the wanted row, 2 px of frame included. Row 3 gives y = 53 + 2 + 150 + 25
        // = 230, still inside the visible part.
        const QPoint at(205 + 2 + 100, 53 + 2 + 50 * c.row + 25);
        finger.tap(at);
        // The tap's effects may sit in the event queue, so they are delivered before the frames
        // are read.
        DeliverPosted();
        const std::vector<std::string> sent = frames();
        EXPECT_EQ(int(sent.size()), c.requests);
        if (!c.sent.empty() && !sent.empty()) {
            EXPECT_EQ(sent[0], c.sent);
        }
        if (!c.cancelled.isEmpty() && !sent.empty()) {
            // Only the number is looked for, as hex of its ASCII text, so the check does not
            // depend on where it stands in the frame.
            EXPECT_NE(sent[0].find(c.cancelled.toLatin1().toHex().toStdString()), std::string::npos);
        }
        EXPECT_FALSE(home->getIsSyncOptionListOpend());
        EXPECT_EQ(home->busyBox()->isVisible(), !c.busy.isEmpty());
        if (!c.busy.isEmpty()) {
            EXPECT_EQ(home->busyBox()->textLabel->getText(), c.busy);
        }
    }
    // The next rebuild ends the busy box; no rows close the list.
    setRows({}, {});
    EXPECT_FALSE(home->busyBox()->isVisible());
    EXPECT_FALSE(home->othersPicture()->isVisible());
    // With no rows left only the frame remains, 2 px above and 2 px below.
    EXPECT_EQ(home->callBackSyncWidget()->height(), 4);
}

TEST_F(CallBackListTest, AScrollOrADriftIsNoTap)
{
    HomeScreen *home = hs();
    setRows("201", {"5550101"});
    // Two rows of 50 px plus 4 px of frame. Everything fits, so there is no scroll bar.
    EXPECT_EQ(home->callBackSyncWidget()->height(), 104);
    EXPECT_FALSE(home->callBackSyncScrollBar()->isVisibleTo(home->callBackSyncWidget()));
    // The press notes the scroll position and the release compares with it. Moving from 0 to 2 is
    // small enough to count as a tap, so one request goes out.
    home->slotonsigOptionListPressed(nullptr);
    home->slotVChanged(2);
    frames();
    home->slotonsigOptionListClicked(row(0));
    EXPECT_EQ(frames().size(), 1u);
    // Pressed at 2: 3 px of scroll make it no tap.
    home->slotonsigOptionListPressed(nullptr);
    home->slotVChanged(5);
    home->slotonsigOptionListClicked(row(0));
    EXPECT_TRUE(frames().empty());
    // A release beside the rows (no model index) cancels nothing.
    home->slotonsigOptionListPressed(nullptr);
    // The press alone selects nothing; the row comes from the index given at the release, and an
    // invalid one must be ignored.
    home->slotonsigOptionListClicked(QModelIndex());
    EXPECT_TRUE(frames().empty());
}

TEST_F(CallBackListTest, Screenshots)
{
    HomeScreen *home = hs();
    presenceFile({"Available", "Busy", "Away", "In a meeting", "On holiday"});
    emit gStatusBarDb->sigUserInfoChanged("Desk 201", "201");
    // Positions count from 1 and kinds from 0, so position 1 gets kind 0 and position 4 gets kind
    // 3.
    for (int p = 1; p <= 4; ++p)
        emit gAppMenuDb->sigNotificationChanged(quint8(p), quint8(p - 1));
    setRows("2019", {"2014"}, {3, 5});
    EXPECT_FALSE(GrabToPng(window, "home_notifications").isEmpty());
    home->openPresenceList();
    EXPECT_FALSE(GrabToPng(window, "home_presence_list").isEmpty());
    // The presence list is closed before the other list opens, so that each picture shows one
    // list.
    home->closePopOverList();
    home->openCallBackAndSyncList();
    EXPECT_FALSE(GrabToPng(window, "home_callback_list").isEmpty());
}

// --- Notification bar ---

TEST_F(HomeTest, NotificationBarPlaces)
{
    buildHome();
    HomeScreen *home = hs();
    AppMenu *menu = gAppMenuDb;
    SystemInfo *info = gSystemInfoDb;
    ASSERT_NE(info, nullptr);
    // Kind 4 empties a position. All four are emptied first, so a case with few kinds does not
    // keep pictures from a longer one before it.
    const auto announce = [menu](QList<int> kinds) {
        for (int p = 1; p <= 4; ++p)
            emit menu->sigNotificationChanged(quint8(p), 4);
        for (int i = 0; i < kinds.size(); ++i)
            emit menu->sigNotificationChanged(quint8(i + 1), quint8(kinds[i]));
    };
    // Expected places in the order of the positions; a separator of -1 means that it is hidden.
    struct Case {
        QList<int> kinds;
        QList<QPoint> places;
        int separator;
    };
    // Places fill from the right, two to a column: x 448 first, then 424, at heights 0 and 22. The
    // separator stands 2 px left of the leftmost column in use, at 446 or 422.
    const Case cases[] = {
        {{1}, {{448, 0}}, 446},
        {{0, 1}, {{448, 0}, {448, 22}}, 446},
        {{0, 1, 2}, {{448, 0}, {448, 22}, {424, 0}}, 422},
        {{0, 1, 2, 3}, {{448, 0}, {448, 22}, {424, 0}, {424, 22}}, 422},
        {{}, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kinds.size());
        announce(c.kinds);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(home->notifyPicture(i)->isVisibleTo(home), i < c.kinds.size());
            // A hidden picture has no entry in places, so its position is neither looked up nor
            // checked.
            if (i < c.kinds.size()) {
                EXPECT_EQ(home->notifyPicture(i)->pos(), c.places[i]);
            }
        }
        EXPECT_EQ(home->separatorPicture()->isVisibleTo(home), c.separator >= 0);
        if (c.separator >= 0) {
            EXPECT_EQ(home->separatorPicture()->x(), c.separator);
        }
    }
    // Wi-Fi levels.
    const struct {
        // Strength as the system model gets it and the picture number it must lead to. Zero still
        // has a picture of its own, different from the one for a negative strength.
        qint8 strength;
        int level;
    } levels[] = {{100, 4}, {24, 3}, {1, 2}, {0, 1}, {-5, 0}};
    // Kind 0 alone in position 1 puts the Wi-Fi picture at index 0, where the loop looks for it.
    announce({0});
    for (const auto &l : levels) {
        info->setSignalStrength(&l.strength);
        EXPECT_EQ(home->notifyPicture(0)->getImageSource(),
                  Pic(QStringLiteral("Notification_Set_Feature_0%1.png").arg(l.level)));
    }
    // With a badge and a call: others 40 px left of the separator, the
    // call bar 40 px further.
    announce({0, 1, 2, 3});
    // The separator is at 422 with four pictures, which puts the others picture at 382 and the
    // call bar at 342.
    home->slotonSigTotalCount(12);
    window->callScreenShown = true;
    // Setting the flag tells nobody, so the bar is laid out again by hand.
    home->slotUpdateRowNotificationBar();
    EXPECT_EQ(home->othersPicture()->x(), 382);
    EXPECT_EQ(home->badgeText()->getText(), "12");
    EXPECT_EQ(home->callBarPicture()->x(), 342);
    EXPECT_TRUE(home->callBarPicture()->isVisibleTo(home));
    // A tap on the call bar brings the call screen to the front.
    Finger finger(window);
    // The call bar starts at 342, so this point is 20 px inside it.
    finger.tap({362, 22});
    EXPECT_EQ(window->getCurrentScreenState(), 4);
    // The home screen is kept as the previous state, so the way back from the call is known.
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    // Position 0 or 5 changes nothing.
    emit menu->sigNotificationChanged(5, 1);
    emit menu->sigNotificationChanged(0, 1);
    // Positions 1 to 4 still hold the kinds announced last, 0 to 3, which shows that the two calls
    // outside that range did not spill into a neighbour.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(home->notificationKind(p), p - 1);
}

// --- Clock and user name ---

TEST_F(HomeTest, ClockTextsAndUserName)
{
    // Time zone 0 makes the shown time equal to the UTC time set below. The emergency number plays
    // no part and stays empty.
    WritePhoneRecord(root, "");
    remakeModels();
    buildHome();
    HomeScreen *home = hs();
    Phone *phone = gPhoneDb;
    // The two hours where a 12-hour clock goes wrong most easily, midnight as 12 AM and noon as 12
    // PM, and one ordinary afternoon time.
    const struct {
        int hour;
        int minute;
        QString h24;
        QString h12;
    } times[] = {{0, 7, "0:07", "12:07 AM"}, {12, 30, "12:30", "12:30 PM"}, {13, 5, "13:05", "1:05 PM"}};
    for (const auto &t : times) {
        SCOPED_TRACE(t.h24.toStdString());
        DateTimeInfo_t when = {};
        when.year = 2026;
        // Months count from 0 here, so 11 is the December of the date checked after the loop.
        when.month = 11;
        when.day = 5;
        when.hour = quint8(t.hour);
        when.minute = quint8(t.minute);
        gTimeDb->SetUtcTime(&when);
        phone->setTimeFormat(true);
        // The clock was set behind the screen's back, so its text is brought up to date by calling
        // the slot directly.
        home->slotonModifyDateTime();
        EXPECT_EQ(home->timeText()->getText(), t.h24);
        SignalRecorder rec(home);
        // Changing the format is enough to rewrite the text. The time itself has not moved, so
        // sigTimeChanged must not be sent.
        phone->setTimeFormat(false);
        EXPECT_EQ(home->timeText()->getText(), t.h12);
        EXPECT_TRUE(rec.entries().filter("sigTimeChanged").isEmpty());
    }
    // The trailing space belongs to the text. The three times share one date, so a single check
    // after the loop is enough.
    EXPECT_EQ(home->dateText()->getText(), "Sat, Dec 05, 2026 ");

    StatusBar *bar = gStatusBarDb;
    emit bar->sigUserInfoChanged("Desk 201", "201");
    EXPECT_EQ(home->userNameText()->getText(), "Desk 201");
    // Without a name the extension number takes its place.
    emit bar->sigUserInfoChanged("", "201");
    EXPECT_EQ(home->userNameText()->getText(), "201");
}

// --- Keypad-lock overlay ---

TEST_F(HomeTest, OverlayCountersAndBusyBox)
{
    buildHome();
    KeypadLockScreen *overlay = qobject_cast<KeypadLockScreen *>(window->keypadLockOverlay());
    ASSERT_NE(overlay, nullptr);
    // The clock at once, bottom right.
    EXPECT_EQ(overlay->timeText()->getText(), hs()->timeText()->getText());
    // QRect::right() is the last pixel inside, so a 10 px margin on a 480 px wide screen gives
    // 469.
    EXPECT_EQ(overlay->dateTimeBlock()->geometry().right(), 480 - 10 - 1);

    struct Case {
        int vms;
        int waiting;
        int missed;
        bool vmsShown;
        bool missedShown;
        bool missedSecond;
    };
    // Voice mail alone, missed calls alone, then both together, which is the one case where the
    // missed-call indicator has to move aside.
    const Case cases[] = {
        {2, 1, 0, true, false, false},
        {0, 0, 4, false, true, false},
        {1, 0, 4, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1+%2/%3").arg(c.vms).arg(c.waiting).arg(c.missed).toStdString());
        missCalls(c.missed);
        // Unlocking first makes the next call a real change, so the overlay is shown anew with
        // fresh counters. The counts are passed both times because each call writes the whole
        // record.
        setGeneral(false, c.vms, c.waiting);
        setGeneral(true, c.vms, c.waiting);
        ASSERT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->voicemailIndicator()->isVisibleTo(overlay), c.vmsShown);
        EXPECT_EQ(overlay->missedCallIndicator()->isVisibleTo(overlay), c.missedShown);
        if (c.vmsShown) {
            // Voice mails and waiting messages share one figure, so 2 and 1 show as 3.
            EXPECT_EQ(overlay->voicemailCount()->getText(), QString::number(c.vms + c.waiting));
        }
        if (c.missedShown) {
            const QWidget *vms = overlay->voicemailIndicator();
            // The missed-call indicator follows the voice-mail one with a gap of 14 px. When it is
            // alone it moves to x 0, so no hole is left.
            const int second = vms->x() + vms->width() + 14;
            EXPECT_EQ(overlay->missedCallIndicator()->x(), c.missedSecond ? second : 0);
            EXPECT_EQ(overlay->missedCallIndicator()->y(), vms->y());
        }
    }

    // A tap asks for the Keypad Lock feature, unless the request runs.
    Finger finger(window);
    finger.tap({100, 100});
    EXPECT_TRUE(Journal().contains("openWindow 42"));
    host()->processingFeature = 42;
    // Setting the field does not notify anyone, so the signal is sent by hand; it is what shows
    // and hides the busy box.
    emit host()->sigProcessingFeatureChanged(42);
    EXPECT_TRUE(overlay->busyBox()->isVisible());
    Journal().clear();
    // The same tap as before, now while the request runs: it must not ask for the feature a second
    // time.
    finger.tap({100, 100});
    EXPECT_FALSE(Journal().contains("openWindow 42"));
    EXPECT_FALSE(GrabToPng(window, "home_keypad_lock").isEmpty());
    host()->processingFeature = 200;
    emit host()->sigProcessingFeatureChanged(200);
    EXPECT_FALSE(overlay->busyBox()->isVisible());
}

// --- Lock screen ---

struct LockCase {
    const char *name;
    bool keypadRole;
    QString typed;
    bool ok;
    // An empty text means that no alert may appear. It also decides whether the row must have kept
    // what was typed.
    QString alert;
};

TEST_F(HomeTest, LockScreenChecksTheUserPassword)
{
    // Both roles take the stored password and refuse a wrong one of the same length. An entry of
    // three digits is neither accepted nor reported, as it is not complete.
    const LockCase cases[] = {
        {"keypad right", true, "2580", true, {}},
        {"keypad wrong", true, "1111", false, "Wrong Password"},
        {"dynamic right", false, "2580", true, {}},
        {"dynamic wrong", false, "1111", false, "Wrong Password"},
        {"keypad three", true, "258", false, {}},
    };
    buildHome();
    LockScreen *lock = new LockScreen(window->menuLayerWidget(), false);
    AlertNotification *alert = qobject_cast<AlertNotification *>(gAlertNotification);
    ASSERT_NE(alert, nullptr);
    for (const LockCase &c : cases) {
        SCOPED_TRACE(c.name);
        lock->setIsKeyPadLockScreen(c.keypadRole);
        // Hiding and showing again makes the screen start over in its new role, which the title
        // check confirms.
        lock->changeVisibility(false);
        lock->changeVisibility(true);
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), c.keypadRole ? "Keypad Lock" : "Dynamic Lock");
        SignalRecorder rec(lock);
        // The last message stays until it is replaced, so it is emptied here; otherwise a case
        // without an alert would find the text of the one before.
        alert->alertMessage(QString());
        // Typed on the keypad, then Done (the host hands the value back).
        lock->passwordRow()->setValueFocus(true);
        emit lock->passwordRow()->sigOpenQwerty();
        EXPECT_EQ(window->getCurrentQwertytype(), 2);
        // The keypad is shared, and the lock screen fetches the value from it by itself in the
        // next call.
        gPureNumQwertyComp->setFieldValue(c.typed);
        lock->setFieldValueFromQwerty();
        EXPECT_EQ(rec.entries().contains("sigOkClicked()"), c.ok);
        EXPECT_EQ(alert->lastMessage(), c.alert);
        // A refusal empties the row; a match or a short entry keeps it.
        EXPECT_EQ(lock->getKeypadPassword(), c.alert.isEmpty() ? c.typed : QString());
    }
    // The keypad lock request carries the row, and empties it when taken.
    lock->setIsKeyPadLockScreen(true);
    lock->passwordRow()->changevalueText("2580");
    // Drops earlier frames, so the single frame expected below can only come from this submission.
    frames();
    EXPECT_TRUE(lock->submitViewData());
    const std::vector<std::string> sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(QByteArray("2580").toHex().toStdString()), std::string::npos);
    EXPECT_TRUE(lock->getKeypadPassword().isEmpty());
    // Refused by the link: the row stays.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    lock->passwordRow()->changevalueText("2580");
    // The queue has just been removed, so the send fails. The entry is kept and the user can try
    // again without typing it anew.
    EXPECT_FALSE(lock->submitViewData());
    EXPECT_EQ(lock->getKeypadPassword(), "2580");
    delete lock;
}

TEST_F(HomeTest, DefaultPasswordRefusedForTheDynamicLockOnly)
{
    buildHome();
    // The stored password is made equal to the default one, so the dynamic lock's refusal cannot
    // come from a mismatch.
    setGeneral(false, 0, 0, "7046");
    LockScreen *lock = new LockScreen(window->menuLayerWidget(), false);
    for (bool keypadRole : {true, false}) {
        SCOPED_TRACE(keypadRole);
        lock->setIsKeyPadLockScreen(keypadRole);
        lock->changeVisibility(false);
        lock->changeVisibility(true);
        SignalRecorder rec(lock);
        qobject_cast<AlertNotification *>(gAlertNotification)->alertMessage(QString());
        // Filling the row is enough to have it checked; no Done key is involved once the entry has
        // its full length.
        lock->passwordRow()->changevalueText("7046");
        EXPECT_EQ(rec.entries().contains("sigOkClicked()"), keypadRole);
        EXPECT_EQ(qobject_cast<AlertNotification *>(gAlertNotification)->lastMessage(),
                  keypadRole ? QString() : QString("Default password 7046 not allowed"));
    }
    window->setCurrentScreenState(3);
    // Two digits are too few to be checked, so the picture shows a half-filled row without an
    // alert caused by it.
    lock->passwordRow()->changevalueText("12");
    EXPECT_FALSE(GrabToPng(window, "lock_screen").isEmpty());
    delete lock;
}

