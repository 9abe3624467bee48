// The feature-window host: opening, closing, pending requests, the routes
// of keyboards, lists and dialogs, the action slots behind their gates and
// the programmable keys.
#include "MenuHostFixture.h"

namespace menuhosttest {
namespace {

// --- openWindow ---

struct OpenRow {
    const char *name;
    std::function<void(MenuHost *)> setup;
    int feature;
    const char *toast;      // "" for none
    int state;              // screen state afterwards
    int processing;         // processing feature afterwards
    const char *call;       // a feature window's journal line expected, "" for none
    bool sends;             // a request reached the queue
};

TEST_F(MenuHost, OpenWindowRefusesTogglesSendsOrOpens)
{
    const OpenRow rows[] = {
        {"never allowed", nullptr, 29, "Not Allowed", 1, 200, "", false},
        {"40 while 39 pending", [](MenuHost *t) { t->menuHost()->changeProcessingFeature(39); }, 40, "", 1, 39, "",
         false},
        {"same as pending gives up a pick",
         [](MenuHost *t) {
             t->menuHost()->changeProcessingFeature(21);
             fidOfRedirectedContact = 16;
             typeFilterInContact = 0;
         },
         21, "", 1, 21, "", false},
        {"hotline set: switched off", [](MenuHost *) { gAppMenuDb->setSetEnableFlag(16, true); }, 16, "", 1, 16, "",
         true},
        {"hotline set, back from a pick: opens",
         [](MenuHost *) {
             gAppMenuDb->setSetEnableFlag(16, true);
             fidOfRedirectedContact = 16;
         },
         16, "", 3, 200, "HotlineScreen.changeFocus(true)", false},
        {"hotline not set: opens", nullptr, 16, "", 3, 200, "HotlineScreen.changeVisibility(true)", false},
        {"DND set: switched off",
         [](MenuHost *) {
             static_cast<quint8 *>(gDoNotDisturbDb->getDbPtr())[170] = 1;
             gAppMenuDb->setSetEnableFlag(21, true);
         },
         21, "", 1, 21, "", true},
        {"CLIR toggles", nullptr, 43, "", 1, 43, "", true},
        {"walk-in set: switched off", [](MenuHost *) { gAppMenuDb->setSetEnableFlag(32, true); }, 32, "", 1, 32,
         "", true},
        {"keypad locked", [](MenuHost *t) { t->lockKeypad(true); }, 16, "Keypad is locked", 1, 200, "", false},
        {"keypad locked: network settings open", [](MenuHost *t) { t->lockKeypad(true); }, 195, "", 3, 200,
         "NetworkSetting.changeFocus(true)", false},
        {"account code without class of service", nullptr, 39, "", 3, 200, "AccountCodeScreen.changeFocus(true)",
         false},
        {"PIN dialing checks the class of service", nullptr, 112, "Not Allowed", 1, 200, "", false},
        {"call feature opens", nullptr, 28, "", 3, 200, "CallFeature.changeFocus(true)", false},
        {"call feature while a call is set up", [](MenuHost *t) { t->callScreen()->setIsOGProcessing(true); }, 28,
         "Can't process this request until the last one is done", 1, 200, "", false},
        {"settings group", nullptr, 192, "", 2, 200, "", false},
        {"trunk reservation without a reserved trunk", nullptr, 60, "Not Allowed", 1, 200, "", false},
        // From the menu view: the lists of 52 and 54 are on the home screen.
        {"auto redial without an entry stops", [](MenuHost *) { gMainWindow->setCurrentScreenState(ScreenMenuView); },
         54, "", ScreenMenuView, 200, "", false},
        {"auto redial with an entry shows its list at home",
         [](MenuHost *) {
             CallbackAndSyncData_t row{};
             row.type = CALLBACK_ROW_AUTO_REDIAL;
             gAutoRedialDb->list().append(row);
             gMainWindow->setCurrentScreenState(ScreenMenuView);
         },
         54, "", ScreenHome, 200, "", false},
        // 60 without a reserved trunk stops at once; with one its list shows
        // at home before the keypad lock is checked, as for 52 and 54.
        {"trunk reservation without a reserved trunk, keypad locked",
         [](MenuHost *t) {
             t->lockKeypad(true);
             gMainWindow->setCurrentScreenState(ScreenMenuView);
         },
         60, "Not Allowed", ScreenMenuView, 200, "", false},
        {"trunk reservation with a reserved trunk, keypad locked, shows its list at home",
         [](MenuHost *t) {
             gTrunkResDb->list().setTrunkResEnableFlag(true);
             t->lockKeypad(true);
             gMainWindow->setCurrentScreenState(ScreenMenuView);
         },
         60, "", ScreenHome, 200, "", false},
        {"voicemail without messages calls it", nullptr, 47, "", ScreenCall, 200, "", true},
        {"phone info", nullptr, 199, "", 3, 200, "PhoneStatus.changeVisibility(true)", false},
        {"keypad lock", nullptr, 42, "", 3, 200, "LockScreen.changeFocus(true)", false},
    };
    for (const OpenRow &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        start({6, 7, 12, 9, 21, 47, 15, 42, 16, 43, 28, 32, 192, 193, 60});
        if (row.setup)
            row.setup(this);
        frames();
        Journal().clear();
        menuHost()->openWindow(row.feature);
        const QStringList t = toasts();
        if (*row.toast) {
            EXPECT_EQ(t, QStringList{QStringLiteral("toast ") + row.toast});
        } else {
            EXPECT_TRUE(t.isEmpty()) << t.join('|').toStdString();
        }
        EXPECT_EQ(window->getCurrentScreenState(), row.state);
        EXPECT_EQ(menuHost()->processingFeature, row.processing);
        if (*row.call) {
            EXPECT_TRUE(Journal().contains(row.call)) << Journal().join('|').toStdString();
        }
        EXPECT_EQ(!frames().empty(), row.sends);
        if (row.state == 3) {
            EXPECT_EQ(menuHost()->openedFeature, row.feature);
        }
        // A call the menu started brings the call screen forward, waiting
        // for the daemon.
        EXPECT_EQ(callScreen()->isVisible(), row.state == ScreenCall);
        if (row.state == ScreenCall) {
            EXPECT_TRUE(callScreen()->getIsOGProcessing());
        }
        if (QString(row.name).contains("pick")) {
            EXPECT_EQ(fidOfRedirectedContact, row.feature == 21 ? 200 : 16);
        }
    }
}

TEST_F(MenuHost, AnIdWithoutItsWindowIsNotOpened)
{
    registerWindows(W_HOTLINE);
    start({16});
    menuHost()->openWindow(16);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(menuHost()->openedFeature, 200);
    EXPECT_TRUE(menuHost()->unresolved().contains("HotlineScreen (missing)"));
}

// A window of another class than the one the host reaches it through is
// listed and left alone; one the host reaches through the base only is not.
TEST_F(MenuHost, AWindowOfAnotherClassIsListedAndLeftAlone)
{
    start({12});
    const QStringList ends = menuHost()->unresolved();
    EXPECT_TRUE(ends.contains("CallForward (not a CallForward: hoststandin::RecordingWindow)"))
        << ends.join('\n').toStdString();
    EXPECT_FALSE(ends.join('\n').contains("PinDialing"));
    EXPECT_EQ(gCallFeature, nullptr);
    menuHost()->openWindow(12);
    ASSERT_EQ(menuHost()->openedFeature, 12);
    Journal().clear();
    menuHost()->setSlectedOptionIndex(1);
    // Nothing of the forward window's own is reached; the list closes as
    // after any choice.
    EXPECT_EQ(Journal().filter("CallForward."),
              QStringList({"CallForward.procBackClicked()", "CallForward.changeVisibility(false)"}));
}

TEST_F(MenuHost, PcapTogglesWithItsToast)
{
    start({});
    // The request's toast, then the model's notice with the same text.
    menuHost()->openWindow(198);
    EXPECT_EQ(toasts(), QStringList({"toast PCAP Started", "toast PCAP Started"}));
    EXPECT_FALSE(frames().empty());
    EXPECT_EQ(menuHost()->processingFeature, 200);

    Journal().clear();
    menuHost()->openWindow(198);
    EXPECT_EQ(toasts(), QStringList({"toast PCAP stopped", "toast PCAP stopped"}));
}

// --- closeWindow / closeFeature ---

struct CloseRow {
    const char *name;
    int feature;
    int answer;   // the window's answer to Back
    bool forced;
    bool closed;  // the window hid and the state returned
    bool asked;
};

TEST_F(MenuHost, CloseAsksTheWindowsThatKeepListsOpen)
{
    const CloseRow rows[] = {
        {"hotline closes", 16, 2, false, true, true},
        {"hotline keeps its list", 16, 1, false, false, true},
        {"hotline forced", 16, 1, true, true, false},
        {"follow-me is never asked", 14, 1, false, true, false},
        {"pickup is never asked", 9, 1, false, true, false},
        {"extension key answers 1: kept", 103, 1, true, false, true},
        {"network settings kept", 195, 1, false, false, true},
    };
    for (const CloseRow &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        start({16, 14, 9, 103});
        menuHost()->openWindow(row.feature);
        ASSERT_EQ(menuHost()->openedFeature, row.feature);
        const int w = row.feature == 16 ? W_HOTLINE : row.feature == 14 ? W_FOLLOW_ME : row.feature == 9 ? W_CALL_PICKUP
                      : row.feature == 103                             ? W_BLF_EXTENSION
                                                                       : W_NETWORK_SETTING;
        win(w)->back = row.answer;
        menuHost()->ChangeBlockingFeature(row.feature);
        Journal().clear();
        menuHost()->closeWindow(row.forced);
        EXPECT_EQ(Journal().contains(QString(kWindowClasses[w]) + ".procBackClicked()"), row.asked);
        EXPECT_EQ(win(w)->isVisible(), !row.closed);
        EXPECT_EQ(menuHost()->openedFeature, row.closed ? 200 : row.feature);
        EXPECT_EQ(menuHost()->blockingFeature, row.closed ? 200 : row.feature);
        EXPECT_EQ(window->getCurrentScreenState(), row.closed ? ScreenHome : ScreenFeatureWindow);
    }
}

// Back from the account code or PIN window the daemon asked for (the call
// screen opens it when the call's state asks for a code) gives the call the
// "no code" facility (191); a forced close sends nothing, and so does the
// account code opened by the user beside a held call.
TEST_F(MenuHost, BackFromAnAskedCodeSendsTheFacility)
{
    struct Row {
        int feature, callState;
        bool forced, sends;
    };
    for (const Row &row : {Row{39, 21, false, true}, Row{39, 21, true, false}, Row{39, 8, false, false},
                           Row{112, 22, false, true}, Row{112, 22, true, false}}) {
        SCOPED_TRACE(std::to_string(row.feature) + " state " + std::to_string(row.callState) +
                     (row.forced ? " forced" : ""));
        TearDown();
        SetUp();
        start({39, 112});
        daemonSends({PbxCallRecord(8, row.callState)});
        ASSERT_EQ(callScreen()->getActiveCallState(), row.callState);
        if (row.callState == 8)
            menuHost()->openWindow(row.feature);
        ASSERT_EQ(menuHost()->openedFeature, row.feature);
        frames();
        EXPECT_TRUE(menuHost()->closeFeature(row.forced));
        EXPECT_EQ(framesOfType(7), row.sends ? std::vector<std::string>{FacilityFrame(191)} : std::vector<std::string>{});
    }
}

// The real Contacts window's Back while the menu view shows: a group
// closes to the main menu, the main menu to home, before power-on to the
// start-up screen; in its own window state it closes the window.
TEST_F(MenuHost, ContactsBackByScreenState)
{
    struct Row {
        const char *name;
        int uiState, group;
        bool openContacts;
        int state;
    };
    const Row rows[] = {
        {"settings group", 34, 192, false, ScreenMenuView},
        {"main menu", 34, 0, false, ScreenHome},
        {"before power-on", 28, 0, false, ScreenStartUp},
        {"contacts open from the menu", 34, 0, true, ScreenMenuView},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        MenuScreen::setWindowFactory(W_CONTACTS, [](QWidget *h) -> FeatureWindowBase * { return new Contacts(h); });
        start({6, 192});
        menuHost()->openWindow(0);
        if (row.group != 0)
            menuHost()->openWindow(row.group);
        if (row.openContacts)
            menuHost()->openWindow(6);
        setUiState(quint8(row.uiState));
        Contacts *contacts = qobject_cast<Contacts *>(menuHost()->window(W_CONTACTS));
        ASSERT_NE(contacts, nullptr);
        emit contacts->sigBackClicked();
        EXPECT_EQ(window->getCurrentScreenState(), row.state);
        EXPECT_FALSE(contacts->isVisible());
        if (row.group != 0) {
            EXPECT_EQ(view()->currentView, VIEW_MAIN_MENU);
        }
        if (row.openContacts) {
            EXPECT_EQ(menuHost()->openedFeature, 200);
        }
    }
}

TEST_F(MenuHost, ProcessingAndBlockingSignals)
{
    start({16});
    SignalRecorder rec(menuHost());
    menuHost()->changeProcessingFeature(200);
    menuHost()->changeProcessingFeature(200);
    menuHost()->ChangeBlockingFeature(200);
    menuHost()->ChangeBlockingFeature(16);
    menuHost()->ChangeBlockingFeature(16);
    EXPECT_EQ(rec.names(), QStringList({"sigProcessingFeatureChanged", "sigProcessingFeatureChanged",
                                        "sigBlockingFeatureChanged"}));
    EXPECT_TRUE(window->busyBox()->isVisible());
    // The daemon's answer for that feature clears both.
    menuHost()->changeProcessingFeature(16);
    gAppMenuDb->setProcessedFeature(16);
    EXPECT_EQ(menuHost()->processingFeature, 200);
    EXPECT_EQ(menuHost()->blockingFeature, 200);
    EXPECT_FALSE(window->busyBox()->isVisible());
}

TEST_F(MenuHost, VoicemailOptionsWithMessagesWaiting)
{
    start({47});
    static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->msgWaitCount = 2;
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    menuHost()->openWindow(47);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(menuHost()->voiceMailOptionOpen);
    EXPECT_EQ(menuHost()->voiceMailOptionModel->rowCount(), 2);
    list->visibleChanged(false);
    menuHost()->voiceMailOptionOpen = true;
    menuHost()->openVoiceMailFeature();
    EXPECT_FALSE(list->isVisible()) << "a second press while open does nothing";
    menuHost()->voiceMailOptionOpen = false;
    menuHost()->openVoiceMailFeature();
    GrabToPng(window, "menu_voicemail_options");
    // New messages are called.
    expectCallRequest([this] { menuHost()->selectOptionVoiceMail(1); }, 7, FacilityFrame(46, 1));

    static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->msgWaitCount = 0;
    Journal().clear();
    menuHost()->selectOptionVoiceMail(1);
    EXPECT_EQ(toasts(), QStringList{"toast No new messages"});
    EXPECT_TRUE(framesOfType(7).empty());
}

// --- Routing ---

TEST_F(MenuHost, KeyboardDoneAndOptionsReachTheOpenWindow)
{
    start({28, 15, 194});
    struct Row {
        int open;
        std::function<void(MenuHost *)> act;
        QStringList expected;  // in order, among the journal lines
    };
    const Row rows[] = {
        {28, [](MenuHost *t) { t->menuHost()->slotClosingQwerty(25); }, {"CallFeature.setFieldValueFromQwerty()"}},
        {28, [](MenuHost *t) { t->menuHost()->slotClosingQwerty(28); },
         {"CallFeature.changeFocus(true)", "CallFeature.setFieldValueFromQwerty()"}},
        {15, [](MenuHost *t) { t->menuHost()->slotClosingQwerty(15); }, {"LockScreen.setFieldValueFromQwerty()"}},
    };
    for (const Row &row : rows) {
        menuHost()->openWindow(row.open);
        Journal().clear();
        row.act(this);
        const QStringList seen = Journal().filter(QRegularExpression("^[A-Za-z]+\\.(?!changeVisibility)"));
        EXPECT_EQ(seen.mid(seen.size() - row.expected.size()), row.expected) << seen.join('|').toStdString();
        menuHost()->closeWindow(true);
    }
    // Focus follows the call screen; Phone Info has none to move.
    menuHost()->openWindow(199);
    Journal().clear();
    menuHost()->slotCallScreenVisibilityChanged(true);
    EXPECT_TRUE(Journal().filter("changeFocus").isEmpty());
}

// The language chosen in the shared list reaches the real Phone Settings
// window, whose request goes out through the host's gate; the list stays
// the window's until the daemon answers.
TEST_F(MenuHost, LanguageChoiceReachesPhoneSettingsAndTheDaemon)
{
    MenuScreen::setWindowFactory(W_PHONE_SETTING, [](QWidget *h) -> FeatureWindowBase * {
        return new PhoneSetting(h, false);
    });
    start({194});
    PhoneSetting *settings = menuHost()->own<PhoneSetting>(W_PHONE_SETTING);
    ASSERT_NE(settings, nullptr);
    menuHost()->openWindow(194);
    settings->subwindow = 5;
    frames();
    menuHost()->setSlectedOptionIndex(1);
    EXPECT_EQ(settings->getLanguageSelection(), 1);
    EXPECT_EQ(menuHost()->processingFeature, 194);
    EXPECT_EQ(menuHost()->blockingFeature, 194);
    EXPECT_FALSE(frames().empty());
}

// Yes and No of the shared dialog reach the real Wi-Fi window: No while
// connecting cancels the join, either closes the dialog.
TEST_F(MenuHost, YesAndNoReachTheWiFiWindow)
{
    MenuScreen::setWindowFactory(W_WIFI_SETTING, [](QWidget *h) -> FeatureWindowBase * {
        return new WiFiSetting(h, false);
    });
    start({});
    WiFiSetting *wifi = menuHost()->own<WiFiSetting>(W_WIFI_SETTING);
    ASSERT_NE(wifi, nullptr);
    menuHost()->openWindow(196);
    ASSERT_EQ(menuHost()->openedFeature, 196);
    wifi->wifiDialogType = WiFiSetting::CONNECTING;
    frames();
    menuHost()->slotNoConfirmed();
    EXPECT_EQ(wifi->getWifiDialogType(), WiFiSetting::NO_DIALOG);
    EXPECT_FALSE(frames().empty()) << "the cancel reaches the daemon";
    wifi->wifiDialogType = WiFiSetting::ADAPTER_NOTICE;
    menuHost()->slotYesConfirmed();
    EXPECT_EQ(wifi->getWifiDialogType(), WiFiSetting::NO_DIALOG);
    EXPECT_TRUE(frames().empty());
}

TEST_F(MenuHost, PcapNoticeOnlyAfterPowerOn)
{
    start({});
    gAppMenuDb->setSetEnableFlag(198, true);
    EXPECT_EQ(toasts().size(), 1);
    Journal().clear();
    gAppMenuDb->setSetEnableFlag(37, true);
    EXPECT_TRUE(toasts().isEmpty());
}

// --- Action slots ---

TEST_F(MenuHost, SaveGatesInOrder)
{
    struct Row {
        const char *name;
        std::function<void(MenuHost *)> setup;
        const char *toast;
        bool open;       // the window is still open afterwards
        int processing;
    };
    const Row rows[] = {
        {"saved", nullptr, "", false, 16},
        {"class of service withdrawn", [](MenuHost *t) { t->grant({}); }, "Not Allowed", false, 200},
        {"keypad locked", [](MenuHost *t) { t->lockKeypad(true); }, "Keypad is locked", true, 200},
        {"another request pending", [](MenuHost *t) { t->menuHost()->changeProcessingFeature(14); },
         "Can't process this request until the last one is done", true, 14},
        {"refused by the model", [](MenuHost *t) { t->win(W_HOTLINE)->result = false; },
         "Can't serve the request. Wait and try again, or restart the phone", true, 200},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        start({16, 14});
        menuHost()->openWindow(16);
        if (row.setup)
            row.setup(this);
        Journal().clear();
        emit win(W_HOTLINE)->sigSaveClicked();
        const QStringList t = toasts();
        if (*row.toast) {
            EXPECT_EQ(t, QStringList{QStringLiteral("toast ") + row.toast});
        } else {
            EXPECT_TRUE(t.isEmpty());
        }
        EXPECT_EQ(win(W_HOTLINE)->isVisible(), row.open);
        EXPECT_EQ(menuHost()->processingFeature, row.processing);
    }
}

TEST_F(MenuHost, DndOkLeavesNothingPendingAndLockScreenRoles)
{
    MenuScreen::setWindowFactory(W_LOCK_SCREEN, [](QWidget *h) -> FeatureWindowBase * {
        return new LockScreen(h, false);
    });
    MenuScreen::setWindowFactory(W_DYNAMIC_LOCK, [](QWidget *h) -> FeatureWindowBase * {
        return new DynamicLockScreen(h, false);
    });
    start({21, 15, 42});
    LockScreen *lock = menuHost()->own<LockScreen>(W_LOCK_SCREEN);
    DynamicLockScreen *dynamicLock = menuHost()->own<DynamicLockScreen>(W_DYNAMIC_LOCK);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(dynamicLock, nullptr);
    menuHost()->openWindow(21);
    emit win(W_DND)->sigOkClicked();
    EXPECT_EQ(menuHost()->processingFeature, 200);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);

    // Dynamic Lock's password step, refused by nothing even under lock.
    lockKeypad(true);
    lockKeypad(false);
    menuHost()->openWindow(15);
    lockKeypad(true);
    ASSERT_TRUE(lock->isVisible());
    EXPECT_FALSE(lock->getIsKeyPadLockScreen());
    Journal().clear();
    frames();
    emit lock->sigOkClicked();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(dynamicLock->isVisible());
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(frames().empty()) << "the password waits for the lock level";
    menuHost()->closeWindow(true);

    // Keypad Lock: OK under lock submits.
    menuHost()->openWindow(42);
    EXPECT_TRUE(lock->getIsKeyPadLockScreen());
    Journal().clear();
    emit lock->sigOkClicked();
    EXPECT_FALSE(frames().empty());
    EXPECT_EQ(menuHost()->processingFeature, 42);
}

TEST_F(MenuHost, ContactPickHandsBackToTheAskingWindow)
{
    MenuScreen::setWindowFactory(W_CONTACTS, [](QWidget *h) -> FeatureWindowBase * { return new Contacts(h); });
    start({16, 6});
    Contacts *contacts = menuHost()->own<Contacts>(W_CONTACTS);
    ASSERT_NE(contacts, nullptr);
    menuHost()->openWindow(16);
    menuHost()->focusedFieldIndex = 2;
    fidOfRedirectedContact = 16;
    typeFilterInContact = 0;
    emit win(W_HOTLINE)->sigRedirectToContact();
    EXPECT_EQ(menuHost()->openedFeature, 6);
    EXPECT_FALSE(win(W_HOTLINE)->isVisible());
    EXPECT_TRUE(contacts->isVisible());
    EXPECT_EQ(menuHost()->focusedFieldIndex, 2) << "a redirect keeps the field";
    emit contacts->sigBackToParentFeature();
    EXPECT_EQ(menuHost()->openedFeature, 16);
    EXPECT_TRUE(win(W_HOTLINE)->isVisible());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenFeatureWindow);
}

// --- Programmable keys ---

TEST_F(MenuHost, ProgrammableKeys)
{
    // Key 3 carries DND (a window), key 4 feature 18 (the PBX's), key 5
    // feature 4 (fixed), key 6 Transfer.
    start({21}, {{3, 21}, {4, 18}, {5, 4}, {6, 83}});
    menuHost()->processDssKeyFeature(3);
    EXPECT_EQ(menuHost()->openedFeature, 21);
    menuHost()->closeWindow(true);

    // The PBX's key sends its DSS-key frame.
    expectCallRequest([this] { menuHost()->processDssKeyFeature(4); }, 3, FixedKeyFrame(8, 4, 2));

    // Transfer not on the facility bar: the facility goes at once.
    menuHost()->processDssKeyFeature(6);
    EXPECT_EQ(framesOfType(7), std::vector<std::string>{FacilityFrame(83)});

    // A held call, the call screen left for the menu view: there only the
    // fixed keys act, and one takes the held call off the call box.
    daemonSends({PbxCallRecord(4, 8)});
    ASSERT_EQ(callScreen()->getActiveCallState(), 8);
    callScreen()->changeVisibility(false);
    menuHost()->openWindow(0);
    ASSERT_EQ(window->getCurrentScreenState(), ScreenMenuView);
    menuHost()->processDssKeyFeature(3);
    EXPECT_EQ(menuHost()->openedFeature, 200);
    frames();
    menuHost()->processDssKeyFeature(5);
    EXPECT_EQ(callScreen()->getActiveCallState(), 23);
    EXPECT_EQ(framesOfType(3), std::vector<std::string>{FixedKeyFrame(1, 5, 0)});
}

// Transfer on the facility bar of the active call, a call held, the call
// screen left for home: the key brings the call screen back with its list
// of transfer targets and sends nothing yet.
TEST_F(MenuHost, TransferKeyOffersTheHeldCalls)
{
    start({}, {{6, 83}});
    daemonSends({PbxCallRecord(1, 3, "029091\\n"), PbxCallRecord(1, 4, "015Ann\\n029078083061\\n"),
                 PbxCallRecord(2, 3, "015Bea\\n"), PbxCallRecord(2, 8, "015Bea\\n")});
    ASSERT_EQ(callScreen()->getActiveCallState(), 4);
    callScreen()->changeVisibility(false);
    ASSERT_EQ(window->getCurrentScreenState(), ScreenHome);
    frames();
    menuHost()->processDssKeyFeature(6);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    EXPECT_TRUE(callScreen()->isVisible());
    ComboBoxList *list = callScreen()->getCallList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->m_titleLabel->getText(), "Transfer to");
    CallScreenListModel *rows = callScreen()->getCallListModel();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->getText(0), "New number");
    EXPECT_EQ(rows->getText(1), "Bea");
    EXPECT_TRUE(framesOfType(7).empty());
}

TEST_F(MenuHost, FunctionKeysFromAFocusedFieldReachTheHost)
{
    start({21}, {{3, 21}});
    LineEdit edit(0, 0, 100, 30, window, 0);
    edit.show();
    edit.setFocus();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(&edit, &f3);
    EXPECT_EQ(menuHost()->openedFeature, 21);
}

TEST_F(MenuHost, BlfOptionRowsWithFourAndFiveRows)
{
    for (bool intercom : {true, false}) {
        SCOPED_TRACE(intercom);
        TearDown();
        SetUp();
        if (intercom)
            start({48, 104});
        else
            start({104});
        menuHost()->openBlfFeature(1);
        EXPECT_EQ(menuHost()->openedFeature, intercom ? 48 : 104);
    }
}

}  // namespace
}  // namespace menuhosttest
