// The main window over typed fakes of the screens, the real pop-ups and
// models: screen states, keys, the volume pop-up, the inactivity time-out,
// the keyboards and the wiring.
#include "MainWindowFixture.h"

#include "KeyDelivery.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"
#include "CallHandler.h"
#include "DisplayControl.h"
#include "Image.h"
#include "RingerControl.h"
#include "SAMode.h"
#include "UiConstants.h"
#include "VolumeControl.h"

#include "common/CnfgFiles.h"
#include "common/DeviceCnfg.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#include <QApplication>

#include <cstring>

namespace {

using standin::Journal;

// Drives the main window inside one process, with fakes for the screens and real models and
// pop-ups. The table tests share one order: set the user-interface state, build, bring the window
// into its starting state, empty the Journal, then cause a single event and compare the result.
// Effects show in three places: widget visibility and focus, the frames queued for the daemon, and
// the Journal in which the fakes record their calls. Reading the frames empties them, so a test
// has to drain leftovers before the step it measures. The constant is the frame expected when menu
// access is reported.
const char kMenuAccessFrame[] = "01" "08" "0a0000" "01" "09" "ff" "0100" "01";

// The ringer volume the window sends the daemon while a call rings.
std::string RingerVolumeFrame(int volume)
{
    // Room for two hex digits and the terminator: volume 7 becomes "07".
    char data[4];
    snprintf(data, sizeof(data), "%02x", volume);
    return OneIeFrame(MSG_TYPE_SIGNAL, IE_SIGNAL_TYPE_VOLUME, SUB_IE_SIGNAL_TYPE_RINGER_VOLUME, data);
}

// The stored ringer settings with this volume (1..8 as shown).
void WriteRingerVolume(phonetest::TempPhoneRoot &root, int volume)
{
    RingerCnfg_t rec;
    // Clears the remaining settings and any padding, since the record is written to the file byte
    // for byte.
    std::memset(&rec, 0, sizeof(rec));
    // The file counts from 0 while the display counts from 1, so a shown volume of 6 is stored as
    // 5.
    rec.ringerVol = quint8(volume - 1);
    // One version byte comes first, then the raw record. The models must be remade after this call
    // to pick the file up.
    root.writeFile(std::string(CNFG_DIR) + RINGER_CNFG_FILE,
                   std::string(1, char(RINGER_CNFG_VERSION)) + std::string(reinterpret_cast<char *>(&rec), sizeof(rec)));
}

// The window is put into from and previous, then sent to the state in to; the remaining fields
// describe what must be seen afterwards.
struct StateRow {
    const char *name;
    int from;
    int previous;
    int to;
    // Shown after the change: start-up, screen layer, home, menu layer,
    // menu view, feature host, menu backdrop.
    bool startup, layer, home, menuLayer, menuView, host, backdrop;
    const char *focus;  // class of the focused screen, "" for none checked
    // Whether the menu access frame goes out. In the table it does when the previous state is 4
    // and the window moves to 1 or 3, but not on the way to 0 or when the state stays the same.
    bool menuAccess;
};

class ScreenStates : public WindowTest, public ::testing::WithParamInterface<StateRow> {};

TEST_P(ScreenStates, ShowLayersFocusAndMenuAccess)
{
    const StateRow &row = GetParam();
    setUiState(34);
    build();
    window->setCurrentScreenState(row.from);
    // Set after the current state, because entering state 0 resets the previous one.
    window->setPreviousScreenState(row.previous);
    frames();
    Journal().clear();

    window->setCurrentScreenState(row.to);
    EXPECT_EQ(window->getCurrentScreenState(), row.to);
    // Showing the start-up screen forgets the state to return to.
    EXPECT_EQ(window->getPreviousScreenState(), row.to == 0 ? 0 : row.previous);
    EXPECT_EQ(window->startupScreen()->isVisible(), row.startup);
    EXPECT_EQ(window->screenLayerWidget()->isVisible(), row.layer);
    // isVisibleTo asks whether the widget would show if the layer did. HomeToStartUp hides the
    // layer, and this still proves that the home screen itself was hidden and not merely covered
    // by its parent.
    EXPECT_EQ(home()->isVisibleTo(window->screenLayerWidget()), row.home);
    EXPECT_EQ(window->menuLayerWidget()->isVisibleTo(window->screenLayerWidget()), row.menuLayer);
    EXPECT_EQ(menu()->isVisible(), row.menuView);
    EXPECT_EQ(host()->isVisible(), row.host);
    EXPECT_EQ(window->menuBackdropWidget()->isVisibleTo(window->screenLayerWidget()), row.backdrop);
    // An empty name means that the row makes no statement about the focus.
    if (row.focus[0] != '\0') {
        // The window's own focusWidget() remembers the focused child even when the window is not
        // the active one, which the application-wide focus would not.
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_STREQ(window->focusWidget()->metaObject()->className(), row.focus);
    }
    const std::vector<std::string> sent = frames();
    // Compares the complete list, so a second access frame or any other frame fails as well.
    EXPECT_EQ(sent, row.menuAccess ? std::vector<std::string>{kMenuAccessFrame} : std::vector<std::string>{});
    // Coming home from another state also closes the menu view and puts the keyboard type back to
    // 3. FeatureToHomeFromCall is the row that gets here.
    if (row.to == 1 && row.from != 1) {
        EXPECT_TRUE(Journal().contains("closeMenuViewForceFully"));
        EXPECT_EQ(window->getCurrentQwertytype(), 3);
    }
}

// MenuToCallKeepsMenu and HomeToCall differ only in what lies below the call screen.
// SameStateDoesNothing keeps 4 as previous state to show that a repeated state sends no access
// frame.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenStates,
    ::testing::Values(
        StateRow{"HomeToMenu", 1, 1, 2, false, true, false, true, true, false, true, "standin::MenuView", false},
        StateRow{"MenuToFeatureFromCall", 2, 4, 3, false, true, false, true, false, true, true, "", true},
        StateRow{"FeatureToHomeFromCall", 3, 4, 1, false, true, true, false, false, false, false,
                 "standin::HomeScreen", true},
        // The call screen brings itself up; what lies below stays.
        StateRow{"HomeToCall", 1, 1, 4, false, true, true, false, false, false, false, "", false},
        StateRow{"MenuToCallKeepsMenu", 2, 2, 4, false, true, false, true, true, false, true, "", false},
        StateRow{"HomeToStartUp", 1, 4, 0, true, false, false, false, false, false, false, "standin::Startup",
                 false},
        StateRow{"SameStateDoesNothing", 2, 4, 2, false, true, false, true, true, false, true, "", false}),
    [](const ::testing::TestParamInfo<StateRow> &info) { return std::string(info.param.name); });

TEST_F(WindowTest, BuiltBeforePowerOnShowsTheStartUpScreenOnly)
{
    setUiState(25);
    build();
    EXPECT_EQ(window->getCurrentScreenState(), 0);
    EXPECT_FALSE(window->getPowerOnCompleted());
    EXPECT_TRUE(window->startupScreen()->isVisible());
    EXPECT_FALSE(window->screenLayerWidget()->isVisible());
    // Other code reaches the window, the menu model, the keyboard and the call handler through
    // these globals, so they must be set once the window is built.
    EXPECT_EQ(gMainWindow, window);
    EXPECT_NE(gAppMenuDb, nullptr);
    EXPECT_EQ(gAlphaNumQwertyComp, window->findChild<QwertyAlphaNumeric *>());
    EXPECT_EQ(static_cast<QObject *>(gCallHandlerDb), ctl->callHandler());
    EXPECT_EQ(window->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    // The pop-up's place follows from this size: (480 - 270) / 2 = 105 from the left, and 272 - 54
    // - 4 = 214 from the top, which leaves 4 pixels below it.
    EXPECT_EQ(window->size(), QSize(480, 272));
    // The volume pop-up sits centred above the lower edge.
    EXPECT_EQ(window->volumePopUp()->geometry(), QRect(105, 214, 270, 54));
    GrabToPng(window, "mainwindow_startup");
}

// A window built after power-on completed would never see the change.
TEST_F(WindowTest, BuiltAtPowerOnCompletedGoesHome)
{
    setUiState(34);
    // Constructed directly, so the states checked below are the work of the constructor alone. It
    // has to read state 34 itself, as no change signal follows.
    window = new MainWindow(model);
    EXPECT_TRUE(window->getPowerOnCompleted());
    EXPECT_EQ(window->getCurrentScreenState(), 1);
    EXPECT_EQ(window->getPreviousScreenState(), 1);
    EXPECT_TRUE(home()->isVisible());
    // The ring-mute flag went to the daemon: its LED follows.
    EXPECT_TRUE(Journal().contains("ringMute led 0"));
    GrabToPng(window, "mainwindow_home");
}

TEST_F(WindowTest, KeypadLockOverlayOnlyInHomeState)
{
    setUiState(34);
    build();
    QWidget *overlay = window->keypadLockOverlay();
    // The fake's flag and the signal belong together: the signal announces the change, and the
    // flag is what the window can ask for later.
    home()->locked = true;
    emit home()->sigIsKeypadLockedChanged(true);
    EXPECT_TRUE(overlay->isVisible());
    window->setCurrentScreenState(2);
    EXPECT_FALSE(overlay->isVisible());
    // A lock reported in the menu must not bring up the overlay there.
    emit home()->sigIsKeypadLockedChanged(true);
    EXPECT_FALSE(overlay->isVisible());
    // No new signal is sent here, so the window must ask the home screen again when it returns to
    // state 1.
    window->setCurrentScreenState(1);
    EXPECT_TRUE(overlay->isVisible());
}

struct InactivityRow {
    const char *name;
    int state;
    bool callShown;
    int stateAfter;
    int previousAfter;
    // Expected Journal entries in order, without the wake ones.
    std::vector<const char *> calls;
};

class Inactivity : public WindowTest, public ::testing::WithParamInterface<InactivityRow> {};

TEST_P(Inactivity, TimeOutInEachState)
{
    const InactivityRow &row = GetParam();
    setUiState(34);
    build();
    window->setCurrentScreenState(row.state);
    // Set after the current state, since state 0 would reset it. With 4 in place, a row that ends
    // with 1 shows that the time-out really changed the previous state.
    window->setPreviousScreenState(4);
    if (row.callShown) {
        calls()->callCount = 1;
        emit calls()->sigCallCountChanged();
    }
    // The keyboard, the blocking feature and the redirected contact all get values other than
    // their idle ones, so that the resets can be seen.
    gAlphaNumQwertyComp->changeVisibility(true);
    host()->blockingFeature = 12;
    fidOfRedirectedContact = 6;
    Journal().clear();

    // Emits the model's signal directly, so no daemon or timer is needed.
    emit qobject_cast<DisplayControl *>(modelObject("DisplayControl"))->sigInactiveTimerExpire();
    EXPECT_EQ(window->getCurrentScreenState(), row.stateAfter);
    EXPECT_EQ(window->getPreviousScreenState(), row.previousAfter);
    QStringList expected;
    for (const char *c : row.calls)
        expected << c;
    QStringList seen;
    for (const QString &c : Journal())
        if (!c.startsWith("wake"))
            seen << c;
    EXPECT_EQ(seen, expected);
    // These resets belong to closing the feature window. With a call shown the window stays open,
    // so nothing is claimed about them.
    if (row.state == 3 && !row.callShown) {
        EXPECT_FALSE(gAlphaNumQwertyComp->isVisible());
        EXPECT_EQ(fidOfRedirectedContact, 200);
        EXPECT_EQ(typeFilterInContact, 2);
    }
}

// Going to state 1 closes the menu view by itself, which accounts for one of the two
// closeMenuViewForceFully entries. For the feature window, closing it and setting the blocking
// feature back to 200 must happen between the two.
INSTANTIATE_TEST_SUITE_P(
    Table, Inactivity,
    ::testing::Values(InactivityRow{"StartUp", 0, false, 0, 4, {}}, InactivityRow{"Home", 1, false, 1, 4, {}},
                      InactivityRow{"MenuView", 2, false, 1, 1,
                                    {"closeMenuViewForceFully", "closeMenuViewForceFully"}},
                      InactivityRow{"FeatureWindow", 3, false, 1, 1,
                                    {"closeMenuViewForceFully", "closeFeature 1", "blocking 200",
                                     "closeMenuViewForceFully"}},
                      InactivityRow{"CallScreenUp", 3, true, 3, 4, {}},
                      InactivityRow{"CallState", 4, false, 4, 4, {}}),
    [](const ::testing::TestParamInfo<InactivityRow> &info) { return std::string(info.param.name); });

// One key press in a given user-interface and screen state, and the calls it must cause.
struct KeyRow {
    const char *name;
    int uiState;
    int screenState;
    bool locked;
    int key;
    const char *text;
    std::vector<const char *> calls;  // besides the wake
};

class KeyPress : public WindowTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyPress, ReachesItsTarget)
{
    const KeyRow &row = GetParam();
    setUiState(34);
    build();
    window->setCurrentScreenState(row.screenState);
    home()->locked = row.locked;
    // Digits already entered for an emergency number. Pressing 2 under the lock must append to
    // them, which gives "emergency 112".
    home()->emergency = "11";
    // Applied only now, so that the row with 28 presses its key on a window that was built powered
    // on.
    setUiState(quint8(row.uiState));
    frames();
    Journal().clear();
    press(row.key, row.text);
    // The wake comes first for each key, including those that are dropped.
    QStringList expected{"wake"};
    for (const char *c : row.calls)
        expected << c;
    EXPECT_EQ(Journal(), expected);
    // Digits and programmable keys go to the screens and the key handler; none of them may send a
    // frame from the window itself.
    EXPECT_TRUE(frames().empty());
}

// Digits count only in state 1, but programmable keys work in a feature window too, as F19 in
// state 3 shows. F19 maps to key 19 and F21 to nothing; F20 is the hook and has its own test.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPress,
    ::testing::Values(
        KeyRow{"DigitDialsAtHome", 34, 1, false, Qt::Key_5, "5", {"processDigit 5"}},
        KeyRow{"StarDials", 34, 1, false, Qt::Key_Asterisk, "*", {"processDigit *"}},
        KeyRow{"HashDials", 34, 1, false, Qt::Key_NumberSign, "#", {"processDigit #"}},
        KeyRow{"DigitUnderKeypadLockIsEmergency", 34, 1, true, Qt::Key_2, "2", {"emergency 112"}},
        KeyRow{"DigitInMenuIgnored", 34, 2, false, Qt::Key_5, "5", {}},
        KeyRow{"DigitInFeatureWindowIgnored", 34, 3, false, Qt::Key_5, "5", {}},
        KeyRow{"DigitInCallStateIgnored", 34, 4, false, Qt::Key_5, "5", {}},
        KeyRow{"BeforePowerOnOnlyWakes", 28, 1, false, Qt::Key_5, "5", {}},
        KeyRow{"F7IsProgrammableKey7", 34, 1, false, Qt::Key_F7, "", {"dssKey 7"}},
        KeyRow{"F19IsProgrammableKey19", 34, 3, false, Qt::Key_F19, "", {"dssKey 19"}},
        // Not a key of the phone: never programmable key 86.
        KeyRow{"LetterDropped", 34, 1, false, Qt::Key_A, "a", {}},
        KeyRow{"UnknownCodeDropped", 34, 1, false, Qt::Key_Launch0, "", {}},
        KeyRow{"F21Dropped", 34, 1, false, Qt::Key_F21, "", {}}),
    [](const ::testing::TestParamInfo<KeyRow> &info) { return std::string(info.param.name); });

TEST_F(WindowTest, HookAndVolumeKeysSendFixedKeysAndRefusalsToast)
{
    setUiState(34);
    build();
    // F20 stands for the hook: the press sends fixed key 0 with a final 0, the release the same
    // key with a final 1.
    press(Qt::Key_F20, "");
    release(Qt::Key_F20, "");
    press(Qt::Key_VolumeUp, "");
    press(Qt::Key_VolumeDown, "");
    // A call that is not ringing, and an outgoing request, send the key too.
    calls()->callCount = 1;
    // Active state 3 is a ringing call; 8 is any other, so the volume key goes to the daemon.
    calls()->activeState = 8;
    press(Qt::Key_VolumeUp, "");
    calls()->activeState = 3;
    // State 3 alone would step the ringer volume. An outgoing request in progress takes
    // precedence, and the plain volume key is sent.
    calls()->ogProcessing = true;
    press(Qt::Key_VolumeDown, "");
    EXPECT_EQ(frames(), (std::vector<std::string>{FixedKeyFrame(0, 0, 0), FixedKeyFrame(0, 0, 1),
                                                    FixedKeyFrame(4, 0, 0), FixedKeyFrame(5, 0, 0),
                                                    FixedKeyFrame(4, 0, 0), FixedKeyFrame(5, 0, 0)}));
    // Sending a volume key does not bring up the pop-up; that waits for the daemon's report.
    EXPECT_FALSE(volume()->isVisible());

    // The daemon link refuses: one toast per event.
    ctl->commMgr()->setVoipApplReady(false);
    Journal().clear();
    press(Qt::Key_F20, "");
    release(Qt::Key_F20, "");
    const QString toast = "toast " + uiMsgCantServe;
    // The press wakes the screen and raises a toast; the release raises its own toast but does not
    // wake.
    EXPECT_EQ(Journal(), QStringList({"wake", toast, toast}));

    // Below power-on the release is ignored as well.
    setUiState(28);
    Journal().clear();
    release(Qt::Key_F20, "");
    EXPECT_TRUE(Journal().isEmpty());
}

TEST_F(WindowTest, RingerVolumeStepsWhileACallRings)
{
    // Written before the models are remade and the window is built, so that the first key press
    // starts from 6.
    WriteRingerVolume(root, 6);
    remakeModels();
    setUiState(34);
    build();
    // One call in active state 3, with no outgoing request, is what turns the volume keys into
    // ringer volume steps.
    calls()->callCount = 1;
    calls()->activeState = 3;
    Image *icon = volume()->iconImage;

    press(Qt::Key_VolumeUp, "");
    EXPECT_TRUE(volume()->isVisible());
    EXPECT_TRUE(volume()->isRingerMode);
    EXPECT_EQ(icon->getImageSource(), imagePathPrefix + "slider_icon_Ringer.png");
    press(Qt::Key_VolumeUp, "");
    press(Qt::Key_VolumeUp, "");
    press(Qt::Key_VolumeUp, "");
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_VolumeDown, "");
    // 6 read once, then + 1 + 1 up to the bound 8 and down to the bound 1.
    std::vector<std::string> expected;
    // Four presses up and eight down give twelve frames. A press at a bound still sends one, with
    // the value unchanged: 7, 8, 8, 8 on the way up and 1, 1 at the end.
    for (int v : {7, 8, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1})
        expected.push_back(RingerVolumeFrame(v));
    EXPECT_EQ(frames(), expected);

    // The call screen clears the mark; the next ringing call reads the
    // stored volume again.
    volume()->isRingerMode = false;
    // Replaces the icon as well, so the last check proves that the next key press puts the ringer
    // icon back.
    icon->updateImageSource(imagePathPrefix + "slider_icon0.png", false);
    press(Qt::Key_VolumeDown, "");
    // The stored 6 less one gives 5. Going on from the last step would have given 1, so the steps
    // above did not change the stored volume.
    EXPECT_EQ(frames(), std::vector<std::string>{RingerVolumeFrame(5)});
    EXPECT_EQ(icon->getImageSource(), imagePathPrefix + "slider_icon_Ringer.png");
}

TEST_F(WindowTest, VolumeReportShowsThePathIcon)
{
    setUiState(34);
    build();
    // Set beforehand to show that a report from the daemon changes the icon and the value but
    // leaves the ringer mark alone.
    volume()->isRingerMode = true;
    // The first argument picks the icon, here slider_icon1.png, and the second is the value shown.
    emit qobject_cast<VolumeControl *>(modelObject("VolumeControl"))->sigVolumeNotification(1, 5);
    EXPECT_TRUE(volume()->isVisible());
    EXPECT_EQ(volume()->currentValue, 5);
    EXPECT_TRUE(volume()->isRingerMode);
    EXPECT_EQ(volume()->iconImage->getImageSource(), imagePathPrefix + "slider_icon1.png");
    GrabToPng(window, "mainwindow_volume");
}

TEST_F(WindowTest, KeyboardsFollowTheRequestedTypeThroughTheHost)
{
    setUiState(34);
    build();
    window->setCurrentScreenState(3);
    // Goes through KeyboardHost, the way a field asks for a keyboard; the later requests call the
    // window directly and must act the same.
    KeyboardHost().changeCurrentQwertyType(1);
    EXPECT_TRUE(gAlphaNumQwertyComp->isVisible());
    EXPECT_FALSE(gPureNumQwertyComp->isVisible());
    window->changeCurrentQwertyType(2);
    EXPECT_FALSE(gAlphaNumQwertyComp->isVisible());
    EXPECT_TRUE(gPureNumQwertyComp->isVisible());
    // A type that belongs to neither keyboard hides both, yet it is still remembered as the
    // current one.
    window->changeCurrentQwertyType(5);
    EXPECT_EQ(window->getCurrentQwertytype(), 5);
    EXPECT_FALSE(gAlphaNumQwertyComp->isVisible());
    EXPECT_FALSE(gPureNumQwertyComp->isVisible());
}

// The function-trace switch follows the debug settings: print flag, remote
// debugging and the user-interface category all on.
TEST_F(WindowTest, PrintFlagFollowsTheDebugSettings)
{
    struct Row {
        int enable;
        int categories;
        quint8 expected;
    };
    // The first row has everything on and each other row takes something away: the print flag,
    // then bit 0x0100, then the bits 0x001e of the categories. Any one of these is enough to turn
    // the switch off.
    for (const Row &r : {Row{1, 0x011f, 1}, Row{0, 0x011f, 0}, Row{1, 0x001f, 0}, Row{1, 0x0101, 0}}) {
        std::string rec = {2, char(r.enable)};
        rec += std::string(17, '\0');
        // After 2 + 17 bytes and the two bytes before them, the categories sit at offsets 21 and
        // 22, low byte first: 0x011f is written as 1f 01.
        rec += {2, 2, char(r.categories & 0xff), char(r.categories >> 8)};
        root.writeFile(std::string(CNFG_DIR) + "debug.cnfg", rec);
        // The window goes before the models it was built on are replaced, and the null pointer
        // leaves build() to make a new one that reads the new file.
        delete window;
        window = nullptr;
        remakeModels();
        // Neither 0 nor 1, so a window that did not set the flag would fail in each row.
        gPrintFuncDebug = 7;
        build();
        EXPECT_EQ(gPrintFuncDebug, r.expected) << r.enable << " " << r.categories;
    }
    // The flag is global and would otherwise carry over into the next test.
    gPrintFuncDebug = 0;
}

TEST_F(WindowTest, BackOnTheMenuTitleBar)
{
    // Below power-on there is no home screen to return to, so Back leads from the menu to state 0.
    // At 34 the same click leads to 1.
    setUiState(28);
    build();
    window->setCurrentScreenState(2);
    Journal().clear();
    emit gMenuTitleBar->sigBackClicked();
    EXPECT_EQ(window->getCurrentScreenState(), 0);
    EXPECT_TRUE(Journal().contains("shortcutEditMode 0"));

    setUiState(34);
    window->setCurrentScreenState(2);
    // With a group open, the first Back is spent on the group and state 2 stays; only the second
    // leaves the menu.
    menu()->groupOpen = true;
    emit gMenuTitleBar->sigBackClicked();
    EXPECT_EQ(window->getCurrentScreenState(), 2);
    emit gMenuTitleBar->sigBackClicked();
    EXPECT_EQ(window->getCurrentScreenState(), 1);
}

TEST_F(WindowTest, HomeIconsOpenFeaturesAndVoicemailOptions)
{
    setUiState(34);
    build();
    emit home()->sigFeatureClicked(21);
    emit home()->sigFeatureClicked(47);
    // The whole Journal is compared without clearing it first, so this relies on build() leaving
    // it empty. Feature 47 must not go through openWindow like the others.
    EXPECT_EQ(Journal(), QStringList({"openWindow 21", "openVoiceMailFeature"}));
}

TEST_F(WindowTest, CallScreenFollowsCallsUnlessLanguageIsApplied)
{
    setUiState(34);
    build();
    calls()->callCount = 1;
    // Feature 194 is the language being applied. The call is counted meanwhile, but its screen is
    // held back.
    host()->processingFeature = 194;
    emit calls()->sigCallCountChanged();
    EXPECT_FALSE(window->callScreenShown);
    host()->processingFeature = 200;
    // No new call signal is sent: the end of processing, 200, must by itself make the window look
    // at the waiting call again.
    emit host()->sigProcessingFeatureChanged(200);
    EXPECT_TRUE(window->callScreenShown);
    EXPECT_TRUE(calls()->isVisible());
    frames();
    calls()->callCount = 0;
    emit calls()->sigCallCountChanged();
    EXPECT_FALSE(calls()->isVisible());
    // The daemon restarts the inactivity time-out.
    EXPECT_EQ(frames(), std::vector<std::string>{OneIeFrame(MSG_TYPE_SIGNAL, IE_SIGNAL_TYPE_INACTIVE_TIMER,
                                                            SUB_IE_SIGNAL_TYPE_INACTIVE_TIMER_RELOAD, "")});
}

TEST_F(WindowTest, HidingTheHostResetsTheSaPasswordAndLogsNoPassword)
{
    setUiState(34);
    build();
    SAMode *sa = qobject_cast<SAMode *>(modelObject("SAMode"));
    ASSERT_TRUE(sa->submitViewData("1234"));
    // Calls the success handler directly in place of a daemon answer, which leaves the password
    // stored as after an accepted login.
    sa->iESuccessRespHandler(nullptr);
    ASSERT_EQ(sa->getSAPassword(), "1234");
    window->setCurrentScreenState(3);
    EXPECT_EQ(sa->getSAPassword(), "1234");
    // Opening the feature window kept the password; leaving it for home hides the host, and that
    // is what clears it.
    window->setCurrentScreenState(1);
    EXPECT_EQ(sa->getSAPassword(), "");
}

// Keys the controller sends by its four slots reach the focused line edit
// of the window, never the view; its box types them.
TEST_F(WindowTest, ControllerKeySlotsEditTheFocusedLineEdit)
{
    setUiState(34);
    build();
    standin::TypingBox *box = new standin::TypingBox(window);
    LineEdit *edit = box->edit;
    edit->setFocus();
    // The controller's keys go to the application's focus widget, so without this focus the slots
    // below would type nowhere useful.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    ctl->sendCharKey("a");
    ctl->sendCharKey("b");
    ctl->sendSpaceKey();
    ctl->sendCharKey("c");
    ctl->sendBackSpaceKey();
    ctl->sendEnterKey();
    // Traced: a, b, a space and c give "ab c", the backspace takes the c away, and Enter adds
    // nothing.
    EXPECT_EQ(edit->text(), "ab ");
    // The box goes first, so that no line edit is left to hold the focus when the window asks for
    // it.
    delete box;
    // No focused widget: the window takes the key.
    window->setFocus();
    EXPECT_EQ(KeyTarget(), window);
}

}  // namespace
