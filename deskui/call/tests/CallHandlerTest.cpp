/*
 * Drives CallHandler with packed call IEs, as the daemon sends them, and checks the active call,
 * the facility bar, the pending and conference lists, held-call syncing, call logs and outgoing
 * requests. Records are built with Ie, fed through message(), and take effect on the view once
 * updateCallView() has run. The fixtures build on each other, each adding a recorder for one more
 * signal: Fixture, HeldSync, CallLogs, Requests. Slots run directly inside the emit, so results
 * can be checked right after a call.
 */
#include "CallBytes.h"
#include "CallHandler.h"
#include "common/UiMsg.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds one packed call IE; fields must be added in bit order.
struct Ie {
    // Each builder call sets a presence bit and appends the field's bytes together, since the
    // reader finds fields only by walking the set bits.
    quint32 mask = 0;
    quint32 mask2 = 0;
    quint8 callId;
    QByteArray body;

    explicit Ie(quint8 id) : callId(id) {}
    Ie &state(quint32 s) { mask |= CALL_PRESENT_STATE; body += Le32(s); return *this; }
    Ie &callType(quint32 t) { mask |= CALL_PRESENT_CALL_TYPE; body += Le32(t); return *this; }
    Ie &priority(quint8 p) { mask |= CALL_PRESENT_PRIORITY; body += QByteArray(1, char(p)); return *this; }
    // The field takes 25 bytes whatever the text's length, so at most 24 characters keep a
    // terminating NUL.
    Ie &text(quint32 bit, const char *t) { mask |= bit; body += FieldText(t, 25); return *this; }
    Ie &answerMode(quint32 a) { mask |= CALL_PRESENT_ANSWER_MODE; body += Le32(a); return *this; }
    Ie &numberType(quint32 t) { mask |= CALL_PRESENT_NUMBER_TYPE; body += Le32(t); return *this; }
    Ie &tac(const char *code) { mask |= CALL_PRESENT_TAC_CODE; body += FieldText(code, 7); return *this; }
    // This flag lives in the second mask, and the value 0 is what stands for restricted.
    Ie &cliRestricted() { mask2 |= CALL_PRESENT2_CLI_PRESENTATION; body += Le32(0); return *this; }
    // Four bytes per entry, written as given: the caller supplies the end mark 200 itself.
    Ie &bar(std::vector<quint32> entries)
    {
        mask |= CALL_PRESENT_FACILITY_BAR;
        for (quint32 e : entries)
            body += Le32(e);
        return *this;
    }
    // The header is put in front last, because the masks are complete only after the last field
    // was added.
    QByteArray bytes() const { return IeHeader(mask, mask2, callId) + body; }
};

struct Fixture : ::testing::Test {
    CallHandler handler;
    int facilityChanges = 0;
    int modelChanges = 0;
    bool lastOnlyHeld = false;

    Fixture()
    {
        QObject::connect(&handler, &CallHandler::sigFacilityBarChanged, [this] { ++facilityChanges; });
        QObject::connect(&handler, &CallHandler::sigModelChanged, [this](bool, bool held) {
            ++modelChanges;
            lastOnlyHeld = held;
        });
    }
    // One Call message: its IE 0 records, then the view refresh the daemon
    // link makes after them.
    void message(std::initializer_list<Ie> records)
    {
        // The view is refreshed once after all records, so the active call is chosen with every
        // one of them known. An empty list makes just the refresh.
        for (const Ie &r : records) {
            QByteArray b = r.bytes();
            handler.IECallHandler(IE_CALL_DATA, 0xFF, b.constData(), size_t(b.size()));
        }
        handler.updateCallView();
    }
    void response(quint16 code)
    {
        QByteArray b = Le16(code);
        handler.IECallHandler(IE_CALL_RESPONSE, 0xFF, b.constData(), 2);
    }
    void processing() { handler.IECallHandler(IE_CALL_PROCESSING, 0xFF, nullptr, 0); }
    std::vector<quint8> activeBar(int n)
    {
        std::vector<quint8> v;
        for (int i = 0; i < n; ++i)
            v.push_back(handler.getFacility(quint8(i)));
        return v;
    }
    // Gives the call's list position, or callIdNone for an unknown id. Positions shift as calls
    // go, so take it right before use.
    quint8 pos(quint8 id) { return handler.findlistIndexfromCallId(id); }
};

// Mask 0x32 has three bits set, for state, name and number: 9 header bytes, 4 for the state and
// twice 25 for the texts make the 63.
TEST_F(Fixture, ReceptionFixtureCreatesARingingCall)
{
    QByteArray ie = HexBytes("32000000 00000000 05 03000000") + FieldText("Reception", 25) + FieldText("2001", 25);
    ASSERT_EQ(ie.size(), 63);
    handler.IECallHandler(IE_CALL_DATA, 0xFF, ie.constData(), size_t(ie.size()));
    handler.updateCallView();
    EXPECT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.activeCallId(), 5);
    EXPECT_EQ(handler.activeCallName(0), QStringLiteral("Reception"));
    EXPECT_EQ(handler.activeCallNumber(0), QStringLiteral("2001"));

    // A record with empty masks for a known call changes nothing, so the state stays 3.
    QByteArray empty = HexBytes("00000000 00000000 05");
    handler.IECallHandler(IE_CALL_DATA, 0xFF, empty.constData(), size_t(empty.size()));
    EXPECT_EQ(handler.activeCallState(0), 3);
}

// The record needs 9 + 4 + 25 = 38 bytes and gets 37. Though its state field is complete, no call
// may be created from it.
TEST_F(Fixture, ShortCallIeIsDroppedWhole)
{
    QByteArray ie = Ie(5).state(3).text(CALL_PRESENT_CALLING_NAME, "Reception").bytes();
    handler.IECallHandler(IE_CALL_DATA, 0xFF, ie.constData(), size_t(ie.size() - 1));
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(pos(5), callIdNone);
}

TEST_F(Fixture, IncomingCallFromRingingToAnswer)
{
    message({Ie(5).state(3).callType(0).answerMode(0).bar({61, 83, 200})});
    EXPECT_EQ(handler.activeCallId(), 5);
    EXPECT_EQ(activeBar(3), (std::vector<quint8>{91, 95, 200}));
    EXPECT_EQ(facilityChanges, 1);

    // While a request is processed, the call in front moves to the pending list and the bar
    // empties, which counts as the second bar change.
    processing();
    EXPECT_TRUE(handler.getPendingCallModel()->isCallIdPresent(5));
    EXPECT_EQ(handler.getFacility(0), 200);
    EXPECT_EQ(facilityChanges, 2);

    message({Ie(5).state(4).bar({78, 90, 200})});
    EXPECT_FALSE(handler.getCallProcessing());
    EXPECT_FALSE(handler.getPendingCallModel()->isCallIdPresent(5));
    EXPECT_EQ(activeBar(3), (std::vector<quint8>{78, 90, 200}));

    // Processing already ended with the state change above, so the response must not signal
    // another bar change.
    int before = facilityChanges;
    response(2);
    EXPECT_EQ(handler.activeCallId(), 5);
    EXPECT_EQ(facilityChanges, before);
    EXPECT_EQ(handler.getPendingCallModel()->listCount(), 0);
}

// A new id is taken up only with a live state: 0, 23 or no state at all creates nothing. For a
// known call, state 0 removes it.
TEST_F(Fixture, ReleasedOrStatelessNewCallsAreIgnored)
{
    message({Ie(7).state(0), Ie(8).state(23), Ie(9).callType(2)});
    EXPECT_EQ(handler.count(), 0);
    message({Ie(5).state(3)});
    EXPECT_EQ(handler.getFacility(0), 200);
    EXPECT_EQ(handler.activeCallName(0), QString());
    message({Ie(5).state(0)});
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(handler.activeCallId(), callIdNone);
}

// A call in state 3 with answer mode 1 is silent. It is never put in front, yet it still counts
// next to another call: the third case has count 2, but a silent call alone gives 0.
TEST_F(Fixture, ActiveCallChoice)
{
    struct Case {
        const char *what;
        std::vector<Ie> calls;
        quint8 active;
        quint8 count;
    } cases[] = {
        {"ringing beats held", {Ie(1).state(8), Ie(2).state(3)}, 2, 2},
        {"equal ranks: the earlier call", {Ie(1).state(3).priority(2), Ie(2).state(3).priority(2)}, 1, 2},
        {"silent call skipped", {Ie(1).state(3).answerMode(1), Ie(2).state(8)}, 2, 2},
        {"only a silent call", {Ie(1).state(3).answerMode(1)}, callIdNone, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new handler for each case, or calls from the previous one would compete for the front.
        CallHandler h;
        for (const Ie &r : c.calls) {
            QByteArray b = r.bytes();
            h.IECallHandler(IE_CALL_DATA, 0, b.constData(), size_t(b.size()));
        }
        h.updateCallView();
        EXPECT_EQ(h.activeCallId(), c.active);
        EXPECT_EQ(h.count(), c.count);
    }
}

// The call exists, but with nothing in front the accessors must answer with defaults and not with
// its data.
TEST_F(Fixture, SilentCallHidesEveryAccessor)
{
    message({Ie(1).state(3).text(CALL_PRESENT_CALLING_NAME, "Ann").answerMode(1)});
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(handler.activeCallName(0), QString());
    EXPECT_EQ(handler.activeCallState(0), callStateNone);
    EXPECT_EQ(handler.getAnswerMode(0), answerModeNone);
}

// States 8 and 16 both count as held. Calls 1 and 2 are still there in the second message; the
// added call 3 alone turns the flag off.
TEST_F(Fixture, OnlyHeldCalls)
{
    message({Ie(1).state(8), Ie(2).state(16)});
    EXPECT_TRUE(lastOnlyHeld);
    message({Ie(3).state(4)});
    EXPECT_FALSE(lastOnlyHeld);
}

// State 8 arrives while the request is still running and must not end it; state 5 does.
TEST_F(Fixture, ProcessingEndsOnTheNextStateButNotOnHold)
{
    message({Ie(1).state(4)});
    processing();
    message({Ie(1).state(8)});
    EXPECT_TRUE(handler.getCallProcessing());
    message({Ie(1).state(5)});
    EXPECT_FALSE(handler.getCallProcessing());
}

TEST_F(Fixture, ProcessingEndRestoresTheHeldCallsBar)
{
    message({Ie(1).state(8).bar({78, 200})});
    EXPECT_EQ(handler.getFacility(0), 92);
    handler.setCallProcessing(true);
    // Taken after the first switch-on, so it shows that repeating the same value signals nothing
    // and that switching off signals once.
    int before = facilityChanges;
    handler.setCallProcessing(true);
    EXPECT_EQ(facilityChanges, before);
    EXPECT_EQ(handler.getFacility(0), 200);
    handler.setCallProcessing(false);
    // The rewritten bar comes back with 92 first, without a new record from the daemon.
    EXPECT_EQ(handler.getFacility(0), 92);
    EXPECT_EQ(facilityChanges, before + 1);
}

// Both calls are in state 13, but only call 2 brings a bar, so it goes in front although call 1
// came first. The conference list still holds both in order of arrival.
TEST_F(Fixture, ConferenceFollowsTheCallCarryingItsBar)
{
    message({Ie(1).state(13).text(CALL_PRESENT_CALLING_NAME, "Ann"),
             Ie(2).state(13).text(CALL_PRESENT_CALLING_NAME, "Bob").bar({55, 200})});
    ConferenceCallModel *conf = handler.getConferenceCallModel();
    EXPECT_EQ(handler.activeCallId(), 2);
    ASSERT_EQ(conf->listCount(), 2);
    EXPECT_EQ(conf->callId(0), 1);
    EXPECT_EQ(conf->name(1), QStringLiteral("Bob"));
    EXPECT_FALSE(conf->isMultiPartyConf());
    EXPECT_EQ(handler.getFacility(0), 55);
}

// The same two names give different results: the record that creates the call with a state shows
// the connected name, the later one without a state shows the calling name.
TEST_F(Fixture, DisplayPartyPrecedence)
{
    Ie both = Ie(1).state(4).text(CALL_PRESENT_CALLING_NAME, "Caller").text(CALL_PRESENT_CONNECTED_NAME, "Conn");
    message({both});
    EXPECT_EQ(handler.activeCallName(0), QStringLiteral("Conn"));
    Ie again = Ie(1).text(CALL_PRESENT_CALLING_NAME, "Caller").text(CALL_PRESENT_CONNECTED_NAME, "Conn");
    message({again});
    EXPECT_EQ(handler.activeCallName(0), QStringLiteral("Caller"));
}

// Unlike the other fields, redirect texts do not survive a record that leaves them out, even one
// that only changes the priority.
TEST_F(Fixture, RedirectTextsLostOnUpdateWithoutThem)
{
    message({Ie(1).state(4).text(CALL_PRESENT_REDIRECT_NAME, "Desk")});
    EXPECT_EQ(handler.activeCallRedirectPartyName(0), QStringLiteral("Desk"));
    message({Ie(1).priority(1)});
    EXPECT_EQ(handler.activeCallRedirectPartyName(0), QString());
}

TEST_F(Fixture, ResponseAndConnectivityIes)
{
    processing();
    EXPECT_TRUE(handler.getCallProcessing());
    response(2);
    EXPECT_FALSE(handler.getCallProcessing());
    EXPECT_EQ(handler.errorInfo(), 2);

    // Lost, then back: the second report closes what the first opened.
    QList<bool> reported;
    QObject::connect(&handler, &CallHandler::sigServerConnectivityFalied, [&](bool f) { reported << f; });
    quint8 byte = 1;
    handler.IECallHandler(IE_CALL_SERVER_CONNECTIVITY, 0, &byte, 1);
    quint8 back = 0;
    handler.IECallHandler(IE_CALL_SERVER_CONNECTIVITY, 0, &back, 1);
    EXPECT_EQ(reported, QList<bool>({true, false}));
    // One byte is too short for the two-byte response code, so the earlier code 2 has to stay.
    handler.IECallHandler(IE_CALL_RESPONSE, 0, &byte, 1);
    EXPECT_EQ(handler.errorInfo(), 2);
}

// Index 100 is one past the bar's last entry and reads as the end mark. The mark itself is not a
// facility, so asking for 200 gives false.
TEST_F(Fixture, FacilityAccessorBounds)
{
    EXPECT_EQ(handler.getFacility(100), 200);
    EXPECT_FALSE(handler.isFacilityPresent(200));
    EXPECT_EQ(handler.findlistIndexfromCallId(255), 255);
    EXPECT_TRUE(handler.isFixedFacility(91));
    EXPECT_FALSE(handler.isFixedFacility(97));
}

} // namespace

namespace {

// Records what is sent for held-call syncing; a signal of another kind fails the test at once.
struct HeldSync : Fixture {
    std::vector<QByteArray> sent;
    HeldSync()
    {
        QObject::connect(&handler, &CallHandler::sigSubmitSignalData,
                         [this](IeSignal_e ie, subIeSignal_e sub, void *data, quint16 size, quint8 *) {
                             EXPECT_EQ(ie, IE_SIGNAL_TYPE_HELD_CALL_SYNC);
                             EXPECT_EQ(sub, SUB_IE_SIGNAL_TYPE_GENERAL);
                             // Copied during the emit, as nothing says that the sender's buffer
                             // lasts longer.
                             sent.push_back(QByteArray(static_cast<const char *>(data), size));
                         });
    }
    void bye(int kind) { handler.procByeEvent(DataSysDisConnectType_e(kind)); }
};

// Call 4 is still ringing and is dropped at the disconnect, while held call 6 stays and starts a
// one-shot timer of 60 seconds. Nothing is sent before it expires.
TEST_F(HeldSync, DisconnectKeepsHeldCallsAndSyncsThemOnExpiry)
{
    message({Ie(4).state(3).callType(0), Ie(6).state(8)});
    bye(0);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.activeCallId(), 6);
    QTimer *timer = handler.getHeldCallSyncTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive() && timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(sent.empty());

    handler.procHeldCallSync();  // what the expiry runs
    EXPECT_EQ(handler.getHeldCallSyncTimer(), nullptr);
    ASSERT_EQ(sent.size(), 1u);
    // Twenty bytes: the held call's id 06, the end mark ff, and 18 zero bytes to fill the record.
    EXPECT_EQ(sent[0], HexBytes("06ff") + QByteArray(18, '\0'));
}

// Held call 6 still exists at the expiry, but call 7 in state 4 is in front by then, which is
// enough to suppress the sync.
TEST_F(HeldSync, NoSyncWithoutAHeldCallInFront)
{
    message({Ie(6).state(8)});
    bye(1);
    message({Ie(7).state(4)});
    handler.procHeldCallSync();
    EXPECT_TRUE(sent.empty());
}

// An answer from the daemon makes the pending sync needless, so the timer must be gone and not
// merely stopped.
TEST_F(HeldSync, ResponseStopsTheTimer)
{
    message({Ie(6).state(8)});
    bye(0);
    ASSERT_NE(handler.getHeldCallSyncTimer(), nullptr);
    response(2);
    EXPECT_EQ(handler.getHeldCallSyncTimer(), nullptr);
}

// Twenty ids would fill the 20-byte record and leave no room for the end mark ff, so nothing is
// sent rather than a cut list.
TEST_F(HeldSync, TwentyCallsAreNotSent)
{
    for (quint8 id = 1; id <= 20; ++id)
        message({Ie(id).state(8)});
    handler.procHeldCallSync();
    EXPECT_TRUE(sent.empty());
}

TEST_F(HeldSync, RemovalListStopsAtItsEndMark)
{
    message({Ie(7).state(8), Ie(9).state(8), Ie(11).state(8), Ie(12).state(8)});
    // The list is passed without a length, so it is padded to the full 20 bytes. Id 0b stands
    // behind the ff and must be ignored: calls 7 and 9 go, 11 and 12 stay.
    QByteArray list = HexBytes("07 09 ff 0b") + QByteArray(16, '\0');
    handler.removeHeldCallInfo(list.constData());
    EXPECT_EQ(handler.count(), 2);
    EXPECT_EQ(pos(7), callIdNone);
    EXPECT_NE(pos(11), callIdNone);
    EXPECT_NE(handler.getHeldCallSyncTimer(), nullptr);
}

TEST_F(HeldSync, IdleAndRemoveAllEmptyEverything)
{
    // Both rounds use the same handler, so the second also shows that calls can be taken up again
    // after an idle.
    for (bool idle : {true, false}) {
        message({Ie(1).state(4).bar({78, 200}), Ie(2).state(8)});
        ASSERT_EQ(handler.getFacility(0), 78);
        if (idle)
            handler.procApplicationIdle();
        else
            handler.procRemoveAllCallData();
        EXPECT_EQ(handler.count(), 0);
        EXPECT_EQ(handler.activeCallId(), callIdNone);
        if (idle) {
            EXPECT_EQ(handler.getFacility(0), 200);
        }
        EXPECT_EQ(handler.getPendingCallModel()->listCount(), 0);
    }
}

TEST_F(HeldSync, ControllerEntryPoints)
{
    // As the controller hands it over, through its link: padded to a queue
    // message, with the IE's own length, which alone bounds the reads.
    CallLink &link = handler;
    QByteArray ie = Ie(5).state(4).bytes();
    // Taken before the padding. With len - 1 the record must be dropped although further bytes
    // follow in the buffer, so the given length decides and not the contents.
    const quint16 len = quint16(ie.size());
    ie.resize(UI_MSG_MAX_TEXT, '\0');
    const void *p = ie.constData();
    link.IECallHandler(0, 0xFF, p, quint16(len - 1));
    EXPECT_EQ(handler.count(), 0);
    link.IECallHandler(0, 0xFF, p, len);
    EXPECT_EQ(handler.activeCallId(), 5);
    link.setHookStatus(0);
    EXPECT_EQ(handler.getHookStatus(), 0);
    // No call is held here, so the disconnect leaves none behind.
    link.procByeEvent(DataSysDisConnectType_e(1));
    EXPECT_EQ(handler.count(), 0);
    // The call list the views bind to.
    EXPECT_EQ(handler.property("pendingCallModel").value<QObject *>(), handler.getPendingCallModel());
}

} // namespace

namespace {

// Collects log entries in the order they are emitted, on top of the sync recorder.
struct CallLogs : HeldSync {
    std::vector<std::pair<CallLogType_e, CallLogCnfg_t>> entries;
    CallLogs()
    {
        QObject::connect(&handler, &CallHandler::sigSendCallLogData,
                         [this](CallLogType_e t, CallLogCnfg_t e) { entries.push_back({t, e}); });
    }
    std::vector<int> types() const
    {
        std::vector<int> v;
        for (const auto &e : entries)
            v.push_back(e.first);
        return v;
    }
};

// A ringing call with the caller's name and number. The call type decides whether it is logged at
// all: 0 and 5 are, 3 is not.
Ie Incoming(quint8 id, quint32 callType)
{
    return Ie(id).state(3).callType(callType).text(CALL_PRESENT_CALLING_NAME, "Ann").text(CALL_PRESENT_CALLING_NUMBER, "201");
}

// Each inner list is one message with its own view refresh, because an entry depends on the
// sequence of states. States 3, 4, 0 give one received entry, 3, 0 a missed one, and a call
// created in state 8 gives none. A dialled call is logged once its number type is known.
TEST_F(CallLogs, OneEntryPerCallByItsHistory)
{
    struct Case {
        const char *what;
        std::vector<std::vector<Ie>> messages;
        std::vector<int> types;
    } cases[] = {
        {"answered then released", {{Incoming(1, 0)}, {Ie(1).state(4)}, {Ie(1).state(0)}}, {CALL_LOG_TYPE_RECEIVED}},
        {"released while ringing", {{Incoming(1, 5)}, {Ie(1).state(0)}}, {CALL_LOG_TYPE_MISSED}},
        {"call type not logged", {{Incoming(1, 3)}, {Ie(1).state(0)}}, {}},
        {"no call type at all", {{Ie(1).state(3)}, {Ie(1).state(0)}}, {}},
        {"created held", {{Ie(1).state(8).text(CALL_PRESENT_CALLED_NAME, "Bob").numberType(1)}, {Ie(1).state(4)}}, {}},
        {"dialled waits for its number type",
         {{Ie(1).state(18).text(CALL_PRESENT_CALLED_NUMBER, "0301")}, {Ie(1).state(2)}, {Ie(1).state(4).numberType(2).tac("81")}},
         {CALL_LOG_TYPE_DIALLED}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The history belongs to the handler, so each case starts with a new one.
        CallHandler h;
        std::vector<int> types;
        QObject::connect(&h, &CallHandler::sigSendCallLogData,
                         [&](CallLogType_e t, CallLogCnfg_t) { types.push_back(t); });
        for (const std::vector<Ie> &m : c.messages) {
            for (const Ie &r : m) {
                QByteArray b = r.bytes();
                h.IECallHandler(IE_CALL_DATA, 0, b.constData(), size_t(b.size()));
            }
            h.updateCallView();
        }
        EXPECT_EQ(types, c.types);
    }
}

// The entry is gathered over three messages: name and number come from the first, number type and
// code from the last, and the dialled state between them must not log too early.
TEST_F(CallLogs, DialledEntryCarriesTheCalledPartyAndCodes)
{
    message({Ie(1).state(18).text(CALL_PRESENT_CALLED_NAME, "Bob").text(CALL_PRESENT_CALLED_NUMBER, "0301")});
    message({Ie(1).state(2)});  // dialled state, number type not known yet
    message({Ie(1).state(4).numberType(2).tac("81").cliRestricted()});
    ASSERT_EQ(entries.size(), 1u);
    const CallLogCnfg_t &e = entries[0].second;
    EXPECT_STREQ(e.name, "Bob");
    EXPECT_STREQ(e.number, "0301");
    EXPECT_STREQ(e.tacCode, "81");
    EXPECT_EQ(e.numberType, 2u);
    // The flag is inverted on the way: the record's presentation value 0 becomes 1 here.
    EXPECT_EQ(e.cliRestricted, 1);
    EXPECT_EQ(e.reserved0, 0);
}

// Kind 1 drops the ringing call as well, but without a missed entry.
TEST_F(CallLogs, DisconnectLogsRingingCallsOnlyForKindZero)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        entries.clear();
        message({Incoming(4, 0), Ie(6).state(8)});
        bye(kind);
        EXPECT_EQ(types(), kind == 0 ? std::vector<int>{CALL_LOG_TYPE_MISSED} : std::vector<int>{});
        // Held call 6 survives the disconnect and would otherwise carry over into the second
        // round.
        handler.procRemoveAllCallData();
    }
}

// Going idle ends the ringing call without a state 0 record, so the entry must be written, with
// its name, before the call data is cleared.
TEST_F(CallLogs, IdleLogsRingingCallAsMissed)
{
    message({Incoming(4, 0)});
    handler.procApplicationIdle();
    EXPECT_EQ(types(), std::vector<int>{CALL_LOG_TYPE_MISSED});
    EXPECT_STREQ(entries[0].second.name, "Ann");
}

} // namespace

namespace {

// Plays the daemon link: it records each request and answers with linkResult, which the handler
// reads once the emit returns. Set it to 0 to have requests refused.
struct Requests : CallLogs {
    std::vector<std::pair<int, QByteArray>> features;
    quint8 linkResult = 1;
    Requests()
    {
        QObject::connect(&handler, &CallHandler::sigSubmitCallData,
                         [this](Feature_e f, SubIeFeature_e, void *data, quint16 size, quint8 *result) {
                             features.push_back({int(f), QByteArray(static_cast<const char *>(data), size)});
                             *result = linkResult;
                         });
    }
};

TEST_F(Requests, RejectTellsWhetherItWasTheOnlyRingingCall)
{
    message({Incoming(1, 0), Incoming(2, 0)});
    EXPECT_TRUE(handler.processRejectFacility(pos(2)));
    // Refreshes the view so that rejected call 2 is gone before call 1 is tried.
    message({});
    // A reject the link refused leaves the call ringing.
    linkResult = 0;
    EXPECT_FALSE(handler.processRejectFacility(pos(1)));
    EXPECT_EQ(handler.count(), 1);
    linkResult = 1;
    EXPECT_TRUE(handler.processRejectFacility(pos(1)));
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0].first, 95);
    // Low byte first: the leading 0 says another call was ringing, then come id 02 and three zero
    // bytes. For call 1, ringing alone, the leading value is 1.
    EXPECT_EQ(features[0].second, HexBytes("00000000 02 000000"));
    EXPECT_EQ(features[1].second, HexBytes("01000000 01 000000"));
    EXPECT_EQ(handler.count(), 0);
    // Two entries for three requests: the refused one logs nothing, and a rejected call counts as
    // received, not missed.
    EXPECT_EQ(types(), (std::vector<int>{CALL_LOG_TYPE_RECEIVED, CALL_LOG_TYPE_RECEIVED}));
    // With no call to reject the answer is still true, and no request goes out.
    EXPECT_TRUE(handler.processRejectFacility(callIdNone));
    EXPECT_EQ(features.size(), 3u);
}

// The return value tells whether the call in front takes digits, and result whether the link took
// them. State 4 gives false and sends nothing; state 18 gives true, even for the number that is
// too long.
TEST_F(Requests, DialIntoADiallingCallOnly)
{
    quint8 result = 0;
    message({Ie(1).state(4)});
    EXPECT_FALSE(handler.dialIntoActiveCall(&result, QStringLiteral("12")));
    message({Ie(1).state(18)});
    EXPECT_TRUE(handler.dialIntoActiveCall(&result, QString(24, QLatin1Char('5'))));
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0].first, 97);
    // Twenty-four digits and the NUL fill the 25-byte field exactly, the longest number that can
    // be sent.
    EXPECT_EQ(features[0].second, QByteArray(24, '5') + QByteArray(1, '\0'));
    EXPECT_EQ(result, 1);
    // A number longer than the field is refused, not cut.
    EXPECT_TRUE(handler.dialIntoActiveCall(&result, QString(25, QLatin1Char('5'))));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(features.size(), 1u);
}

} // namespace
