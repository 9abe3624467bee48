// Application controller: publication, wiring, the bytes of every message
// to the daemon (read back from the real queue) and the dispatch of the
// daemon's messages.
#include "AppController.h"
#include "KeyDelivery.h"

#include "Clock.h"
#include "DebugCnfg.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "TestModels.h"

#include "common/UiMsg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <gtest/gtest.h>

#include <string>
#include <sys/msg.h>
#include <vector>

namespace {

// Runs the controller against recording models: what the controller calls on them is appended as
// text to TestCalls(), and the tests compare that list, order included.
class ControllerTest : public ControllerFixture {
protected:
    void installFactories() override
    {
        // The menu and the call handler come from the controller's own factory table, the call log
        // from the model's, so each has to be registered with its class.
        AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
        AppController::setObjectFactory("CallHandler", [] { return new CallHandler; });
        AppModel::setObjectFactory("MissedCallLog", [] { return new MissedCallLog; });
        UseTestModels({"Hotline", "VolumeControl", "Phone", "AccountCode", "Alarm", "Contact", "RingerControl"});
    }
    // One frame from the daemon through the link's walk.
    void fromDaemon(const char *hex)
    {
        // The hex text is split into groups for reading; the adjacent literals join into one
        // string. The frame goes straight to the link's walk, so inbound tests need no queue.
        const QByteArray frame = QByteArray::fromHex(hex);
        ctl->commMgr()->processFrame(reinterpret_cast<const std::uint8_t *>(frame.constData()), size_t(frame.size()));
    }
    // The cast is unchecked: it relies on the test Phone being registered, and gives null when the
    // map has no entry.
    Phone *phone() { return static_cast<Phone *>(AppModel::dbList.value(IE_CNFG_PHONE)); }
};

TEST_F(ControllerTest, PublishesEveryModelUnderItsViewNames)
{
    QQmlContext *ctx = view->rootContext();
    // A name that was not published yields an invalid variant and so a null pointer, which lets
    // one comparison cover present and absent names.
    auto published = [&](const char *name) { return ctx->contextProperty(name).value<QObject *>(); };
    BaseConfig *account = AppModel::dbList.value(IE_CNFG_ACCOUNT_CODE);
    Alarm *alarm = static_cast<Alarm *>(AppModel::dbList.value(IE_CNFG_ALARM));
    Contact *contact = static_cast<Contact *>(AppModel::dbList.value(IE_CNFG_CONTACT));
    struct Case {
        const char *name;
        QObject *expected;
    };
    // A model may appear under several names. Contact is published itself and again through its
    // two lists, while Alarm is represented by its list; the null row demands that no object
    // stands behind the filtered alarm name.
    const Case cases[] = {
        {"HotlineDb", AppModel::dbList.value(IE_CNFG_HOTLINE)},
        {"AccountCodeDb", account},
        {"filteredAccountCodeDb", account->getListModel()},
        {"AlarmDb", &alarm->list},
        {"filteredAlarmDb", nullptr},
        {"ContactDb", contact},
        {"filteredContactDb", &contact->list},
        {"filteredFavContactDb", &contact->fav},
        {"DebugCnfgDb", AppModel::dbList.value(IE_CNFG_DEBUG)},
        {"AppMenuDb", ctl->appMenu()},
        {"UiStateInfoDb", ctl->uiStateInfo()},
        {"CallHandlerDb", ctl->callHandler()},
        {"TimeDb", &mTime},
    };
    for (const Case &c : cases)
        EXPECT_EQ(published(c.name), c.expected) << c.name;
    EXPECT_EQ(AppController::getInstant(), ctl);

    // A model republishes itself through its update-view signal.
    contact->setObjectName("OtherDb");
    // The view name is built from the object name at this moment: "OtherDb" must bring forth
    // "filteredFavOtherDb" with the same favourites list behind it.
    contact->updateView(contact);
    EXPECT_EQ(published("filteredFavOtherDb"), &contact->fav);
}

// Checks the frames byte for byte. The length after the message type is little-endian and is 9
// plus the payload: two data bytes give 0b, the 12-byte key message gives 15 hex, which is 21. The
// payload has its own two-byte length just before it, and ff fills the sub-IE place where a
// message has none.
TEST_F(ControllerTest, BytesOfEachMessageToTheDaemon)
{
    // Without this step the link is not ready and each send below would be refused.
    ctl->registerCommMgr();
    ASSERT_TRUE(ctl->commMgr()->isVoipApplReady());
    quint8 two[] = {0xAB, 0xCD};
    // The three zeros fill the gap after the one-byte member, so the 12 bytes sent are fully
    // defined: 08000000, 04000000, 02000000.
    DssKeyMsg_t key = {8, 4, {0, 0, 0}, 2};
    struct Case {
        const char *name;
        std::function<void(quint8 *)> send;
        std::string frame;
    };
    const Case cases[] = {
        {"config", [&](quint8 *f) { ctl->submitConfigData(IE_CNFG_DEBUG, SUB_IE_CNFG_SET, two, 2, f); },
         "01" "00" "0b0000" "01" "23" "0a" "0200" "abcd"},
        {"config without data", [&](quint8 *f) { ctl->submitConfigData(IE_CNFG_CONTACT, SUB_IE_CNFG_GET_DATA, nullptr, 0, f); },
         "01" "00" "090000" "01" "03" "0b" "0000"},
        {"DSS key", [&](quint8 *f) { ctl->submitDssKeyData(IE_DSS_KEY_EVENT, &key, sizeof(key), f); },
         "01" "03" "150000" "01" "00" "ff" "0c00" "08000000" "04000000" "02000000"},
        {"digit", [&](quint8 *f) { ctl->submitDigitData(IE_DIGIT_DIGITS, two, 1, f); },
         "01" "04" "0a0000" "01" "00" "ff" "0100" "ab"},
        {"feature", [&](quint8 *f) { ctl->submitCallData(Feature_e(91), SUB_IE_FEATURE_CALL, two, 1, f); },
         "01" "07" "0a0000" "01" "5b" "00" "0100" "ab"},
        {"signal", [&](quint8 *f) { ctl->submitSignalData(IE_SIGNAL_TYPE_PCAP, SUB_IE_SIGNAL_TYPE_GENERAL, two, 2, f); },
         "01" "08" "0b0000" "01" "03" "1f" "0200" "abcd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Neither 0 nor 1, so a send that forgets to write its result is caught.
        quint8 flag = 7;
        c.send(&flag);
        EXPECT_EQ(flag, 1);
        // Exactly one frame is expected per case, so received() must have taken the earlier ones
        // off the queue.
        EXPECT_EQ(received(), std::vector<std::string>{c.frame});
    }
    // A changed screen is reported without any argument from the caller, as signal IE 9 with the
    // single data byte 1.
    ctl->processScreenChanged();
    EXPECT_EQ(received(), std::vector<std::string>{"01" "08" "0a0000" "01" "09" "ff" "0100" "01"});
}

// Covers two ways to fail: the link was never registered, and the link is ready but the system
// call behind the send fails. Both must come back as flag 0 or false, and the first must also name
// the kind of data in a warning.
TEST_F(ControllerTest, RefusesWhileTheLinkIsNotReadyAndWhenTheQueueRefuses)
{
    quint8 byte = 1;
    struct Case {
        const char *name;
        std::function<void(quint8 *)> send;
        const char *warning;
    };
    const Case cases[] = {
        {"config", [&](quint8 *f) { ctl->submitConfigData(IE_CNFG_DEBUG, SUB_IE_CNFG_SET, &byte, 1, f); },
         "\"AppController\" Config data send aborted, voip application not ready"},
        {"DSS key", [&](quint8 *f) { ctl->submitDssKeyData(IE_DSS_KEY_EVENT, &byte, 1, f); },
         "\"AppController\" DSSKey data send aborted, voip application not ready"},
        {"digit", [&](quint8 *f) { ctl->submitDigitData(IE_DIGIT_DIGITS, &byte, 1, f); },
         "\"AppController\" Digit data send aborted, voip application not ready"},
        {"feature", [&](quint8 *f) { ctl->submitCallData(Feature_e(5), SUB_IE_FEATURE_ACCESS, &byte, 1, f); },
         "\"AppController\" Call data send aborted, voip application not ready"},
        {"signal", [&](quint8 *f) { ctl->submitSignalData(IE_SIGNAL_TYPE_PCAP, SUB_IE_SIGNAL_TYPE_GENERAL, &byte, 1, f); },
         "\"AppController\" Signal data send aborted, voip application not ready"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a warning from an earlier send cannot satisfy a later
        // check.
        LogCapture log;
        quint8 flag = 7;
        c.send(&flag);
        EXPECT_EQ(flag, 0);
        EXPECT_TRUE(Logged(log, c.warning));
    }
    BaseConfig *hotline = AppModel::dbList.value(IE_CNFG_HOTLINE);
    EXPECT_FALSE(hotline->submitDbObj(SUB_IE_CNFG_SET, &byte, 1));

    // Ready, but the queue is gone: the send is reported as refused.
    ctl->registerCommMgr();
    // Removing the message queue leaves the link's ready state alone, so the refusal now has to
    // come from the send itself.
    ASSERT_EQ(msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr), 0);
    // Set back to 7, because a leftover 0 would pass the check without the controller writing it.
    quint8 flag = 7;
    ctl->submitConfigData(IE_CNFG_DEBUG, SUB_IE_CNFG_SET, &byte, 1, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(hotline->submitDbObj(SUB_IE_CNFG_SET, &byte, 1));
}

// The model names only the sub-IE for its own data; the frame must carry the model's IE, here 0f
// for Hotline. The second frame shows that a null pointer with length 0 is a valid signal, sent
// with total length 9.
TEST_F(ControllerTest, ModelsSubmitThroughTheController)
{
    ctl->registerCommMgr();
    BaseConfig *hotline = AppModel::dbList.value(IE_CNFG_HOTLINE);
    quint8 byte = 0x42;
    EXPECT_TRUE(hotline->submitDbObj(SUB_IE_CNFG_ADD, &byte, 1));
    EXPECT_TRUE(hotline->submitSignalData(IE_SIGNAL_TYPE_DIAL_TONE, SUB_IE_SIGNAL_TYPE_GENERAL, nullptr, 0));
    EXPECT_EQ(received(), (std::vector<std::string>{"01" "00" "0a0000" "01" "0f" "07" "0100" "42",
                                                   "01" "08" "090000" "01" "10" "1f" "0000"}));
}

TEST_F(ControllerTest, LedIndicationOnlyForAKeyAtSystemIdle)
{
    ctl->registerCommMgr();
    Phone *p = phone();
    ASSERT_NE(p, nullptr);
    // The table is indexed by feature and holds the key: feature 5 sits on key 3, feature 1 on key
    // 4, and 86 stands for no key.
    for (int i = 0; i < 100; ++i)
        p->record[100 + i] = i == 5 ? 3 : i == 1 ? 4 : 86;
    struct Case {
        const char *name;
        int feature;
        bool on;
        quint8 state;
        std::vector<std::string> frames;
    };
    // Feature 1 does have a key, so its empty result proves that the feature itself is left out.
    // In the sent frames the first word is 6 for on and 7 for off, and the second is the key, 3.
    const Case cases[] = {
        {"no feature", FEATURE_ID_NONE, true, 34, {}},
        {"feature 1 never", 1, true, 34, {}},
        {"feature on no key", 6, true, 34, {}},
        {"not idle", 5, true, 20, {}},
        {"on", 5, true, 34, {"01" "03" "150000" "01" "00" "ff" "0c00" "06000000" "03000000" "02000000"}},
        {"off", 5, false, 34, {"01" "03" "150000" "01" "00" "ff" "0c00" "07000000" "03000000" "02000000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the LED request, since the same feature and key send a frame in state 34 and
        // none in state 20.
        ctl->uiStateInfo()->setState(c.state);
        ctl->submitLedData(Feature_e(c.feature), c.on);
        EXPECT_EQ(received(), c.frames);
    }
}

// One inbound frame as hex, the model calls it must cause in this order, and a log line it must
// leave. A null log line means the log is not checked.
struct InboundCase {
    const char *name;
    const char *frame;
    std::vector<std::string> calls;
    const char *logLine;
};

// Inbound frames carry one more byte at the end than outbound ones. The length leaves out the
// first and the last byte: the first frame has 15 bytes and says 0d, which is 13. Multi-byte
// values are little-endian, so e601 is 486.
TEST_F(ControllerTest, DispatchesTheDaemonsMessagesByIeAndSubIe)
{
    // The rows share one controller and depend on their order. The first clean-up enters state 34
    // and so sends the presence subscriptions; the later ones find 34 already set, and their lists
    // must lack that call. A new row that changes the state would alter the rows after it.
    const InboundCase cases[] = {
        {"config to its model", "01" "000d000001" "0f0a0400" "01020304" "00", {"Hotline set 01020304 len 4"}, nullptr},
        {"config IE 44 refused", "01" "0009000001" "2c0a0000" "00", {}, "Invalid ie received for Config 44"},
        // The UI state record goes first: entering system idle sends the
        // subscriptions before the call clean-up.
        {"system idle, remove all calls", "01" "020a000001" "06080100" "02" "00",
         {"Contact sendAllPresenceData", "CallHandler setHookStatus 1", "CallHandler procRemoveAllCallData", "AppMenu updateAllLedIndication"}, nullptr},
        {"system idle, end the call", "01" "020a000001" "06010100" "03" "00",
         {"CallHandler setHookStatus 1", "CallHandler procByeEvent 3", "AppMenu updateAllLedIndication"}, nullptr},
        {"system idle without data", "01" "0209000001" "06010000" "00",
         {"CallHandler setHookStatus 1", "CallHandler procByeEvent 0", "AppMenu updateAllLedIndication"}, nullptr},
        {"sysinfo IE 10 refused", "01" "0209000001" "0aff0000" "00", {}, "Invalid ie received for SysInfo 10"},
        {"call IE 0", "01" "060b000001" "00000200" "aabb" "00",
         {"CallHandler IECallHandler 0/0 aabb0000 len 2", "CallHandler updateCallView"}, nullptr},
        {"call IE 4 refused", "01" "0609000001" "04000000" "00", {}, "Invalid ie received for call 4"},
        {"DSS key logged", "01" "0309000001" "00ff0000" "00", {}, "Not handled any IE for MSG_DSS_KEY -  0"},
        {"digit ack logged", "01" "0509000001" "02ff0000" "00", {}, "Not handled any IE for MSG_DIGIT_ACK -  2"},
        {"signal IE 22 refused", "01" "0809000001" "16ff0000" "00", {}, "Invalid ie received for Signal 22"},
        {"volume status", "01" "0811000001" "00ff0800" "05000000" "02000000" "00",
         {"VolumeControl notifyVolumeChange 5 path 2"}, nullptr},
        {"volume, other sub-IE", "01" "0811000001" "00010800" "05000000" "02000000" "00", {}, nullptr},
        {"volume status too short", "01" "080a000001" "00ff0100" "05" "00", {}, "Short data received for Signal 0 length 1"},
        {"capture stopped", "01" "080d000001" "031f0400" "01000000" "00", {"AppMenu setSetEnableFlag 198 0"}, nullptr},
        {"capture other value", "01" "080d000001" "031f0400" "00000000" "00", {}, nullptr},
        {"held calls, short data zero-filled", "01" "080b000001" "0b1f0200" "0102" "00",
         {"CallHandler removeHeldCallInfo 0102000000000000000000000000000000000000"}, nullptr},
        {"one-touch transfer", "01" "080a000001" "0c1f0100" "01" "00", {"CallHandler oneTouch 1"}, nullptr},
        {"presence disable all", "01" "0809000001" "0d180000" "00", {"Contact disableAllPresenceData"}, nullptr},
        {"presence other sub-IE", "01" "0809000001" "0d170000" "00", {}, nullptr},
        {"presence response", "01" "080b000001" "0eff0200" "e601" "00", {"Contact getPresenceResponse 486"}, nullptr},
        {"inactivity, unknown sub-IE", "01" "0809000001" "141d0000" "00", {},
         " Invalid subIe received in IE_SIGNAL_TYPE_INACTIVE_TIMER  29"},
        {"date and time too short", "01" "080c000001" "04ff0300" "010203" "00", {}, "Short data received for Signal 4 length 3"},
    };
    for (const InboundCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is global and would otherwise still hold the calls of the previous row.
        TestCalls().clear();
        LogCapture log;
        fromDaemon(c.frame);
        // An empty list is a real check: refused and ignored frames must not touch a model. Short
        // data is treated by kind: a one-byte volume status is dropped, while two bytes of
        // held-call data are filled with zeros to 20.
        EXPECT_EQ(TestCalls(), c.calls);
        if (c.logLine != nullptr) {
            EXPECT_TRUE(Logged(log, c.logLine));
        }
    }
}

// The state before the frame decides about the LEDs, because the frame itself moves it to 34. From
// 6 the menu call is missing, while the subscriptions still go out since 34 is newly entered.
TEST_F(ControllerTest, LedsAreNotRefreshedAfterANetworkFailure)
{
    // State 6 is what the network element with value 4 produces.
    ctl->uiStateInfo()->setState(6);
    fromDaemon("01" "020a000001" "06080100" "02" "00");
    EXPECT_EQ(TestCalls(), (std::vector<std::string>{"Contact sendAllPresenceData", "CallHandler setHookStatus 1",
                                                    "CallHandler procRemoveAllCallData"}));
}

TEST_F(ControllerTest, NotificationTextOrServerString)
{
    // The blanks around the text are there to show that the toast is trimmed: index 7 must arrive
    // as "server 7".
    AppController::setServerStringLookup([](quint16 index) { return QStringLiteral("  server %1 ").arg(index); });
    std::vector<QString> toasts;
    QObject::connect(ctl, &AppController::sigToastNotificationReceive, [&](QString t) { toasts.push_back(t); });
    // The record is a two-byte index followed by a 42-byte text field. All zeros after the index
    // means no text, so the server string is looked up.
    QByteArray rec(44, '\0');
    rec[0] = 7;
    const auto send = [&](const QByteArray &data) {
        ctl->updateNotificationData(0, 0, data.constData(), quint16(data.size()));
    };
    send(rec);
    // The index is still 7, but a text in the record takes precedence over the lookup.
    rec.replace(2, 5, "Hello");
    send(rec);
    rec.fill('x');  // no terminator anywhere: the text stops at its field
    send(rec);
    // Just the low byte of the index is there; the rest counts as zero, giving index 9 and the
    // lookup.
    send(QByteArray(1, '\x09'));  // short record: index 9, empty text
    // Fatal on a wrong count, since the lines below index the vector without a check.
    ASSERT_EQ(toasts.size(), 4u);
    EXPECT_EQ(toasts[0], "server 7");
    EXPECT_EQ(toasts[1], "Hello");
    EXPECT_EQ(toasts[2], QString(42, 'x'));
    EXPECT_EQ(toasts[3], "server 9");
}

// The count reaches the menu in each case, while the alert tune needs both the tone request and
// state 34. The first two rows each fail one of these conditions.
TEST_F(ControllerTest, BadgeCountsAndTheAlertTune)
{
    struct Case {
        quint8 state;
        bool tone;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {20, true, {"AppMenu setUpCount 30 2"}},
        {34, false, {"AppMenu setUpCount 30 2"}},
        {34, true, {"AppMenu setUpCount 30 2", "RingerControl procAlertTune"}},
    };
    for (const Case &c : cases) {
        ctl->uiStateInfo()->setState(c.state);
        // Cleared after the state is set, because entering 34 records a presence call that does
        // not belong to the badge.
        TestCalls().clear();
        ctl->badgeCountChange(30, 2, c.tone);
        EXPECT_EQ(TestCalls(), c.calls) << int(c.state) << c.tone;
    }
}

TEST_F(ControllerTest, LocalErrorsAndEnableFlagsReachTheMenu)
{
    AppMenu *menu = static_cast<AppMenu *>(ctl->appMenu());
    // A signal leaves no trace in TestCalls() by itself, so this slot records it and makes its
    // order against the model's own call visible.
    QObject::connect(menu, &AppMenu::sigLocalErrorReceived, [] { TestCall("AppMenu sigLocalErrorReceived"); });
    // Sub-IE 5 without data on the Hotline IE is a local error: the menu hears of it first, then
    // the model concerned.
    fromDaemon("01" "0009000001" "0f050000" "00");
    EXPECT_EQ(TestCalls(), (std::vector<std::string>{"AppMenu sigLocalErrorReceived", "Hotline local error"}));
    TestCalls().clear();
    // Emitted from an arbitrary model, to show that the flag of a feature reaches the menu from
    // the model's side.
    emit AppModel::dbList.value(IE_CNFG_VOLUME)->sigEnableFlagChanged(42, true);
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"AppMenu setSetEnableFlag 42 1"});
}

TEST_F(ControllerTest, CallLogEntriesGoToTheirLog)
{
    CallHandler *call = static_cast<CallHandler *>(ctl->callHandler());
    CallLogCnfg_t entry;
    // The whole entry is zeroed first, so the 77 in byte 103 is the only mark by which the log can
    // recognise it.
    std::memset(&entry, 0, sizeof(entry));
    entry.bytes[103] = 77;
    emit call->sigSendCallLogData(CALL_LOG_MISSED, entry);
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"MissedCallLog addEntry 77"});
    LogCapture log;
    // Type 3 has no log to go to: it must be reported and must not end up in the missed calls, so
    // the count stays at 1.
    emit call->sigSendCallLogData(CallLogType_e(3), entry);
    EXPECT_TRUE(Logged(log, "Invalid calllogtype in sendCallLogDataFn 3"));
    EXPECT_EQ(TestCalls().size(), 1u);
}

TEST_F(ControllerTest, SystemIdleStateSendsTheSubscriptions)
{
    // The order matters: 20 comes first and must send nothing, and it makes 34 a real change.
    // Setting 34 on top of 34 would not signal.
    for (quint8 state : {quint8(20), quint8(34)}) {
        TestCalls().clear();
        ctl->uiStateInfo()->setState(state);
        EXPECT_EQ(TestCalls(), state == 34 ? std::vector<std::string>{"Contact sendAllPresenceData"}
                                           : std::vector<std::string>{})
            << int(state);
    }
}

TEST_F(ControllerTest, NameQuestionsAndClassOfService)
{
    CallHandler *call = static_cast<CallHandler *>(ctl->callHandler());
    char number[] = "2001";
    char empty[] = "";
    char name[16] = "unchanged";
    // The answer is written into the caller's buffer during the emit, so the slot has to run
    // directly. An empty number must leave the buffer untouched.
    emit call->sigGetNameFromNumber(NumberType_e(1), empty, name);
    EXPECT_STREQ(name, "unchanged");
    emit call->sigGetNameFromNumber(NumberType_e(1), number, name);
    EXPECT_STREQ(name, "Alice");

    // Drops what the name questions may have recorded, so that the list holds the class-of-service
    // calls alone.
    TestCalls().clear();
    // This byte returns as the first one of 11000000 in the menu call.
    phone()->record[8] = 0x11;
    phone()->record[1128] = 1;
    phone()->record[1134] = 5;
    // The record is filled before the signal, as the controller reads it when told of the change.
    emit phone()->sigMenuCosChanged();
    EXPECT_EQ(TestCalls(), (std::vector<std::string>{"AppMenu featureCOSChanged 11000000", "Contact updateContactDirFlag 101"}));
}

using MenuWiringTest = ModelTest;

TEST_F(MenuWiringTest, AppMenuReadyAndCosRequestsReachTheModels)
{
    // The feature models report again when the menu is ready, after the
    // models' wires are made.
    AppController::clearFactories();
    // Factories are static and shared by all controllers, so this test clears them before and
    // after and registers just the menu and one model.
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    UseTestModels({"Alarm"});
    AppModel other;
    AppController second(nullptr, &other);
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"Alarm generateEnableFlagChange"});

    TestCalls().clear();
    second.badgeCountChange(12, 3, true);
    // Looks at the last call, so the request for a tone must not add one here: no ringer model is
    // registered.
    EXPECT_EQ(TestCalls().back(), "AppMenu setUpCount 12 3");
    AppController::clearFactories();
}

TEST_F(MenuWiringTest, MissingEndsAndAModelOfAnotherClassAreListed)
{
    AppController::clearFactories();
    UseTestModels({"Alarm"});
    // An object is there but of the wrong class. It is listed as "Phone Phone", the name and then
    // the class needed, and not as missing.
    AppModel::setModelFactory("Phone", [] { return static_cast<BaseConfig *>(new Hotline); });
    AppModel other;
    AppController second(nullptr, &other);
    for (const char *end : {"Phone Phone", "Contact (missing)", "AppMenu (missing)", "CallHandler (missing)"})
        EXPECT_TRUE(second.unresolved().contains(end)) << end << ": " << second.unresolved().join(", ").toStdString();
    // Guards against a list that simply names everything: a model that was created must not
    // appear.
    EXPECT_FALSE(second.unresolved().contains("Alarm (missing)"));
    AppController::clearFactories();
}

// Records the key presses the view receives.
class KeyRecorder : public QObject {
public:
    // Returning false lets the event go on to the watched object, so recording does not change the
    // delivery.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            QKeyEvent *k = static_cast<QKeyEvent *>(e);
            // The form is the key code and then the text in quotes, so a key without text shows as
            // an empty pair.
            keys.push_back(std::to_string(k->key()) + " '" + k->text().toStdString() + "'");
        }
        return false;
    }
    std::vector<std::string> keys;
};

TEST_F(ControllerTest, KeySlotsDeliverAtOnceToTheKeyTargetNeverTheView)
{
    KeyRecorder rec;
    KeyRecorder viewRec;
    QObject target;
    target.installEventFilter(&rec);
    view->installEventFilter(&viewRec);
    // The resolver holds a reference to a local object and is global, so it has to be reset before
    // the test ends.
    SetKeyTargetResolver([&target] { return &target; });
    ctl->sendCharKey("a");
    ctl->sendBackSpaceKey();
    ctl->sendEnterKey();
    ctl->sendSpaceKey();
    SetKeyTargetResolver(nullptr);
    // No event loop runs in between, so the keys must have been delivered within each call. The
    // letter carries its character code, 97, and not Qt::Key_A, which is 65; 16777221 is
    // Qt::Key_Enter, not Key_Return.
    EXPECT_EQ(rec.keys, (std::vector<std::string>{"97 'a'", "16777219 ''", "16777221 ''", "32 ' '"}));
    EXPECT_TRUE(viewRec.keys.empty());
}

}  // namespace
