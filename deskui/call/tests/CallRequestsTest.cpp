// Keys, calls, features and facilities: the bytes the daemon finds on the
// queue, the result, and what a taken request does to the hook status and
// the held-call sync timer.
#include "GuiLink.h"

#include <QByteArray>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hex of a text in a zero-filled field.
std::string T(const char *text, int width)
{
    // Zero bytes fill the field up to width, and a longer text would be cut without a terminator.
    // T("1234", 5) gives "3132333400", four digits and their NUL.
    QByteArray b(text);
    b.resize(width, '\0');
    return b.toHex().toStdString();
}

// Hex of n zero bytes at two digits each, so Z(14) is 28 characters long.
std::string Z(int n)
{
    return std::string(size_t(n) * 2, '0');
}

using Calls = std::vector<std::pair<quint8, quint32>>;
using Request = std::function<bool(CallHandler &)>;

// As a starting state only Running makes prepare do something. As an expected state NoTimer means
// that the timer is not looked at, not that it has to be absent.
enum Timer { NoTimer, Stopped, Running };

// One request with its starting state and the effects to check. The result and the frames are
// separate expectations, because a request can return true without queueing a frame, such as a
// rejoin when there is no call.
struct Row {
    const char *name;
    Calls calls;
    Timer timerBefore;  // Running: a held call in front started the sync timer
    Request request;
    bool result;
    std::vector<std::string> frames;
    int hook;  // hook status after, from 1
    Timer timerAfter;
};

// Puts the handler back to a known state for each row. One CallHandler serves the whole table, so
// without this a row would see the calls, the hook status and the frames that the row before it
// left behind.
class Requests : public GuiLink {
protected:
    // The order matters: the old calls go first, then the new ones are set, and only then can the
    // timer start, since it needs a held call in front. The hook status begins at 1 so that a
    // request which sets it to 0 can be told from one which leaves it alone.
    void prepare(const Calls &calls, Timer timer)
    {
        call->procRemoveAllCallData();
        call->setHookStatus(1);
        setCalls(calls);
        if (timer == Running) {
            // Only the first entry is 255; the other nineteen are 0. The call made with this array
            // is what starts the sync timer here.
            const quint8 none[20] = {255};
            call->removeHeldCallInfo(none);
            // A failed ASSERT leaves only this function, which must return void for it to compile.
            // The caller's loop would go on with the row, and the frames of the set-up would not
            // have been taken off.
            ASSERT_TRUE(timerRunning());
        }
        // Takes off whatever the set-up queued, so that the next sent() returns the request's own
        // frames only.
        sent();
    }
    // The pointer is checked first, so a handler that has no timer object counts as not running.
    bool timerRunning() const { return call->getHeldCallSyncTimer() && call->getHeldCallSyncTimer()->isActive(); }
};

// Frames are compared as hex, with numbers in little-endian order. Feature 47 goes out as 072f01
// and facility 72 as 074800, the middle byte being the number asked for. A programmable key has
// three words behind 0300ff, and key 12 is the second, 0c000000. A request that queues a frame
// sets the hook status to 0, except for fixed keys 3 and 4, a contact dialled into a call waiting
// for digits, and the one-touch transfer. Refused requests queue nothing and leave it at 1.
TEST_F(Requests, EachRequestFormOnTheQueue)
{
    // Shared by the rows that only need a held call in front for the sync timer. Volume and answer
    // leave that timer running, while the other requests tried on this call stop it.
    const Calls held = {{1, 8}};
    // A text must leave room for its NUL: the 5-byte PIN field takes 1234 and refuses 12345. Some
    // values change on the way. Orbit feature 25 goes out as 0x1b, which is 27, and page zone
    // "abc" becomes 0. Contact index 70000 is 0x11170 and keeps its low 16 bits, 0x1170, seen as
    // 7011. BLF feature 249 sends its whole body as zeros, 17 + 25 + 41 + 1 + 3 * 4 = 96 bytes,
    // whereas 104 and 105 only lose the contact index 9.
    const Row rows[] = {
        // Keys.
        {"volume key leaves hook and held sync", held, Running, [](CallHandler &h) { return h.procFixedKey(4, 7, 0); },
         true, {"0300ff" "04000000" "07000000" "00000000"}, 1, Running},
        {"acknowledge key leaves hook", {}, NoTimer, [](CallHandler &h) { return h.procFixedKey(3, 1, 0); },
         true, {"0300ff" "03000000" "01000000" "00000000"}, 1, NoTimer},
        {"hook release ends held sync", held, Running, [](CallHandler &h) { return h.procFixedKey(0, 7, 1); },
         true, {"0300ff" "00000000" "07000000" "01000000"}, 0, Stopped},
        {"programmable key", {}, NoTimer, [](CallHandler &h) { return h.procDssKey(12); },
         true, {"0300ff" "08000000" "0c000000" "02000000"}, 0, NoTimer},
        {"key values pass unchanged", {}, NoTimer, [](CallHandler &h) { return h.procFixedKey(200, 255, 9); },
         true, {"0300ff" "c8000000" "ff000000" "09000000"}, 0, NoTimer},
        // Calls.
        {"PIN", held, Running, [](CallHandler &h) { return h.sendCallDataPinDialing("1234"); },
         true, {"077001" + T("1234", 5)}, 0, Stopped},
        {"PIN over its field refused", {}, NoTimer, [](CallHandler &h) { return h.sendCallDataPinDialing("12345"); },
         false, {}, 1, NoTimer},
        {"account code index only", {}, NoTimer, [](CallHandler &h) { return h.sendCallFromAccountCode("", 3); },
         true, {"072801" + Z(14) + "0300"}, 0, NoTimer},
        {"account code text", {}, NoTimer, [](CallHandler &h) { return h.sendCallFromAccountCode("1234", 3); },
         true, {"072901" + T("1234", 14) + "0300"}, 0, NoTimer},
        {"account code over its field refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromAccountCode("12345678901234", 3); }, false, {}, 1, NoTimer},
        {"pick-up of a typed extension", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromSelectiveCallPickUp("", "2001", ""); },
         true, {"070b01" + Z(25) + T("2001", 41) + Z(25) + Z(41) + Z(13)}, 0, NoTimer},
        {"pick-up of a list row", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromSelectiveCallPickUp("R12", "2001", "3003"); },
         true, {"070b01" + Z(25) + T("2001", 41) + Z(25) + T("3003", 41) + T("R12", 13)}, 0, NoTimer},
        {"selected port", {}, NoTimer, [](CallHandler &h) { return h.sendCallFromSelectedPort(5, "12"); },
         true, {"072501" "05000000" "05000000" + T("12", 4)}, 0, NoTimer},
        {"port number over its field refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromSelectedPort(5, "1234"); }, false, {}, 1, NoTimer},
        {"dial-in conference", {}, NoTimer, [](CallHandler &h) { return h.sendCallJoinConference(3, "4321"); },
         true, {"071701" "03" + T("4321", 5)}, 0, NoTimer},
        {"conference password over its field refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallJoinConference(3, "43210"); }, false, {}, 1, NoTimer},
        {"BLF key of another feature carries the id only", {}, NoTimer,
         [](CallHandler &h) { return h.sendBlfCallFeature(249, "2001", "3003", 2, 4, 9); },
         true, {"07be01" "f9" + Z(96)}, 0, NoTimer},
        {"BLF trunk key has no contact index", {}, NoTimer,
         [](CallHandler &h) { return h.sendBlfCallFeature(105, "0123", "3003", 2, 4, 9); },
         true, {"07be01" "69" + T("0123", 17) + Z(25) + Z(41) + "02" "04000000" "04000000" "00000000"}, 0, NoTimer},
        {"BLF trunk pick-up", {}, NoTimer,
         [](CallHandler &h) { return h.sendBlfCallFeature(104, "0123", "201", 2, 4, 9); },
         true, {"07be01" "68" + T("0123", 17) + Z(25) + T("201", 41) + "02" "04000000" "04000000" "00000000"}, 0,
         NoTimer},
        {"BLF extension not in the directory", {}, NoTimer,
         [](CallHandler &h) { return h.sendBlfCallFeature(6, "2001", "", 0, 0, 0); },
         true, {"07be01" "06" + T("2001", 17) + Z(25) + Z(41) + "00" + Z(4) + Z(4) + "00000000"}, 0, NoTimer},
        {"BLF without feature refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendBlfCallFeature(200, "2001", "", 0, 0, 0); }, false, {}, 1, NoTimer},
        {"call log, trunk access code", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromCallLogRedial(7, "Ann", "2001", 2, "9", 15, 0, 0, 3); },
         true,
         {"070701" "03" "00" + T("Ann", 25) + T("2001", 33) + T("9", 7) + Z(17) + "00" "02000000" "0f000000"
          "0f000000" "0000" "0000" "0000" "0000"},
         0, NoTimer},
        {"redial by number index keeps no code", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromCallLogRedial(8, "Ann", "2001", 1, "77", 0, 0, 300, 3); },
         true,
         {"070801" "03" "00" + T("Ann", 25) + T("2001", 33) + Z(7) + Z(17) + "00" "01000000" + Z(4) + Z(4) +
          "0000" "0000" "2c01" "0000"},
         0, NoTimer},
        {"call log with feature 9 refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromCallLogRedial(9, "Ann", "2001", 1, "", 0, 0, 0, 3); },
         false, {}, 1, NoTimer},
        {"station contact", {}, NoTimer, [](CallHandler &h) { return h.sendCallFromContact(0, "Bob", "2002", 5, 3); },
         true, {"070601" "03" "00" + T("Bob", 19) + T("2002", 17)}, 0, NoTimer},
        {"global contact with its index", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromContact(1, "Bob", "2002", 70000, 3); },
         true, {"070601" "03" "01" + T("Bob", 19) + T("2002", 17) + "7011"}, 0, NoTimer},
        {"contact of another type refused", {}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromContact(2, "Bob", "2002", 5, 3); }, false, {}, 1, NoTimer},
        {"contact dialled into a call waiting for digits", {{1, 18}}, NoTimer,
         [](CallHandler &h) { return h.sendCallFromContact(0, "Bob", "2002", 5, 3); },
         true, {"076101" + T("2002", 25)}, 1, NoTimer},
        {"emergency number", {}, NoTimer, [](CallHandler &h) { return h.sendCallEmergencyNo("112"); },
         true, {"073201" + T("112", 11)}, 0, NoTimer},
        // Features.
        {"feature access ends held sync", held, Running, [](CallHandler &h) { return h.sendCallFeature(47); },
         true, {"072f01"}, 0, Stopped},
        {"orbit goes as retrieve", {}, NoTimer, [](CallHandler &h) { return h.sendCallFeatureData(25, "7"); },
         true, {"071b01" "07"}, 0, NoTimer},
        {"page zone that is no number", {}, NoTimer, [](CallHandler &h) { return h.sendCallFeatureData(34, "abc"); },
         true, {"072201" "00"}, 0, NoTimer},
        {"feature with a number", {}, NoTimer, [](CallHandler &h) { return h.sendCallFeatureData(35, "123"); },
         true, {"072301" + T("123", 25)}, 0, NoTimer},
        // Facilities on the call in front.
        {"rejoin of a held conference", {{1, 14}}, Running, [](CallHandler &h) { return h.sendFacility(67); },
         true, {"075e00"}, 0, Stopped},
        {"rejoin of a conference on hold", {{1, 16}}, Running, [](CallHandler &h) { return h.sendFacility(67); },
         true, {"074300" "01"}, 0, Stopped},
        {"rejoin of a call in another state", {{1, 4}}, NoTimer, [](CallHandler &h) { return h.sendFacility(67); },
         false, {}, 1, NoTimer},
        {"rejoin without a call", {}, NoTimer, [](CallHandler &h) { return h.sendFacility(67); }, true, {}, 1, NoTimer},
        {"answer leaves held sync running", held, Running, [](CallHandler &h) { return h.sendFacility(91); },
         true, {"075b00" "01"}, 0, Running},
        {"unhold ends held sync", held, Running, [](CallHandler &h) { return h.sendFacility(92); },
         true, {"075c00" "01"}, 0, Stopped},
        {"reject of the ringing call", {{1, 3}}, NoTimer, [](CallHandler &h) { return h.sendFacility(95); },
         true, {"075f00" "01000000" "01000000"}, 0, NoTimer},
        {"reject without a call", {}, NoTimer, [](CallHandler &h) { return h.sendFacility(95); }, false, {}, 1, NoTimer},
        {"park", {}, NoTimer, [](CallHandler &h) { return h.sendFacility(72); }, true, {"074800"}, 0, NoTimer},
        // Requests on one call.
        {"private talk with a member", {{1, 13}}, NoTimer, [](CallHandler &h) { return h.sendFeatureRequest(1, 66); },
         true, {"074200" "01"}, 0, NoTimer},
        {"member takes no other request", {{1, 13}}, NoTimer,
         [](CallHandler &h) { return h.sendFeatureRequest(1, 92); }, false, {}, 1, NoTimer},
        {"call in a state that takes none", {{1, 2}}, NoTimer,
         [](CallHandler &h) { return h.sendFeatureRequest(1, 91); }, true, {}, 1, NoTimer},
        {"transfer to a new number", {}, NoTimer, [](CallHandler &h) { return h.sendFeatureRequest(255, 83); },
         true, {"075300" "ff"}, 0, NoTimer},
        {"call not in the list", {}, NoTimer, [](CallHandler &h) { return h.sendFeatureRequest(9, 91); },
         false, {}, 1, NoTimer},
        {"held conference rejoins whatever asked", {{1, 14}}, NoTimer,
         [](CallHandler &h) { return h.sendFeatureRequest(1, 91); }, true, {"075e00"}, 0, NoTimer},
        {"reject of a held call", held, Running, [](CallHandler &h) { return h.sendFeatureRequest(1, 95); },
         true, {"075f00" "01000000" "01000000"}, 0, Stopped},
        {"one-touch transfer once until re-armed", {}, NoTimer,
         [](CallHandler &h) {
             // Arms the flag that lets one transfer through. The first request queues its frame
             // and clears the flag; the second finds it cleared and queues nothing, hence one
             // frame for two calls.
             h.setOneTouchTransferResponseFlag();
             h.sendoneTouchTransferRequest("123");
             h.sendoneTouchTransferRequest("123");
             // The row's result is taken from the flag here, so true means that the transfer has
             // used it up.
             return !h.getOneTouchTransferResponseFlag();
         },
         true, {"076c00" + T("123", 7)}, 1, NoTimer},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Must run before the request on every pass, because the request is judged by what it
        // changes from this state.
        prepare(r.calls, r.timerBefore);
        EXPECT_EQ(r.request(*call), r.result);
        // The whole list is compared, so a surplus frame fails the row as much as a missing or a
        // wrong one.
        EXPECT_EQ(sent(), r.frames);
        EXPECT_EQ(call->getHookStatus(), r.hook);
        // Rows that never started the timer skip this check.
        if (r.timerAfter != NoTimer) {
            EXPECT_EQ(timerRunning(), r.timerAfter == Running);
        }
    }
}

// With the link down each request must return false and change nothing: no frame, the same hook
// status and the same call list. The rows above show the opposite case, where a taken request
// usually sets the hook status to 0.
TEST_F(Requests, LinkDownRefusesEveryRequestAndKeepsState)
{
    struct Op {
        const char *name;
        Request request;
    };
    // The arguments fit their fields, so a refusal is not owed to an overlong text. Key 0 is used
    // because with the link up it does change the hook status, which keys 3 and 4 would not show.
    const Op ops[] = {
        {"fixed key", [](CallHandler &h) { return h.procFixedKey(0, 1, 0); }},
        {"programmable key", [](CallHandler &h) { return h.procDssKey(3); }},
        {"PIN", [](CallHandler &h) { return h.sendCallDataPinDialing("12"); }},
        {"account code", [](CallHandler &h) { return h.sendCallFromAccountCode("1", 1); }},
        {"pick-up", [](CallHandler &h) { return h.sendCallFromSelectiveCallPickUp("", "2001", ""); }},
        {"selected port", [](CallHandler &h) { return h.sendCallFromSelectedPort(1, "1"); }},
        {"conference", [](CallHandler &h) { return h.sendCallJoinConference(1, "1"); }},
        {"BLF key", [](CallHandler &h) { return h.sendBlfCallFeature(48, "2001", "", 0, 0, 0); }},
        {"call log", [](CallHandler &h) { return h.sendCallFromCallLogRedial(7, "", "2001", 0, "", 0, 0, 0, 3); }},
        {"contact", [](CallHandler &h) { return h.sendCallFromContact(0, "", "2001", 0, 3); }},
        {"emergency", [](CallHandler &h) { return h.sendCallEmergencyNo("112"); }},
        {"feature", [](CallHandler &h) { return h.sendCallFeature(47); }},
        {"feature data", [](CallHandler &h) { return h.sendCallFeatureData(35, "1"); }},
        {"answer", [](CallHandler &h) { return h.sendFacility(91); }},
        {"reject in front", [](CallHandler &h) { return h.sendFacility(95); }},
        {"reject by id", [](CallHandler &h) { return h.sendFeatureRequest(1, 95); }},
    };
    // Set once for the whole test; prepare does not touch it, so it holds for every request below.
    ctl->commMgr()->setVoipApplReady(false);
    for (const Op &op : ops) {
        SCOPED_TRACE(op.name);
        // An incoming call is in the list for each request, so that the answer and both rejects
        // have a call to act on and cannot fail merely for lack of one.
        prepare({{1, 3}}, NoTimer);
        EXPECT_FALSE(op.request(*call));
        EXPECT_EQ(sent(), std::vector<std::string>{});
        EXPECT_EQ(call->getHookStatus(), 1);
        // The reject requests must not drop the call from the list when the daemon was never told.
        EXPECT_EQ(call->count(), 1);
    }
    // A one-touch transfer the link did not take may be asked again.
    call->setOneTouchTransferResponseFlag();
    call->sendoneTouchTransferRequest("123");
    // The flag is cleared only when the frame was queued. If it were cleared here too, the user
    // could not ask for the transfer again until something armed it.
    EXPECT_TRUE(call->getOneTouchTransferResponseFlag());
}

TEST_F(Requests, BlfContactNameComesFromTheDirectory)
{
    // The directory answers by index for a global contact, by number else.
    struct Directory : QObject {
        // Records the questions in order, which shows both the path taken and that there was just
        // one question for each key.
        std::vector<std::string> asked;
    } dir;
    // Removes all receivers of the two signals, so that the answers below are the only ones and no
    // other slot can overwrite them.
    QObject::disconnect(call, &CallHandler::sigGlobalContactSync, nullptr, nullptr);
    QObject::disconnect(call, &CallHandler::sigGetNameFromNumber, nullptr, nullptr);
    // The answer goes back through the char pointers, so the slot has to run before the emit
    // returns; Qt calls it directly when both objects live in the same thread. With dir as the
    // context object the connection ends when dir is destroyed, and the captured reference is not
    // used after that.
    QObject::connect(call, &CallHandler::sigGlobalContactSync, &dir,
                     [&](NumberType_e type, quint32 index, char *number, char *name) {
                         dir.asked.push_back("index " + std::to_string(int(type)) + " " + std::to_string(index));
                         // This number does not reach the frame: the number field checked below
                         // still holds 2001 from the key.
                         std::strcpy(number, "999");
                         // With its NUL this takes 46 bytes, so the buffer behind name must be
                         // larger than the 25-byte field in the frame. The cut to the field's size
                         // is left to the sender.
                         std::strcpy(name, "A name longer than its twenty-five byte field");
                     });
    QObject::connect(call, &CallHandler::sigGetNameFromNumber, &dir, [&](NumberType_e type, char *number, char *name) {
        dir.asked.push_back("number " + std::to_string(int(type)) + " " + number);
        std::strcpy(name, "Eve");
    });
    // The last argument decides who is asked: index 42 leads to the lookup by index, and the 0 in
    // the next call to the lookup by number.
    EXPECT_TRUE(call->sendBlfCallFeature(6, "2001", "", 0, 0, 42));
    EXPECT_TRUE(call->sendBlfCallFeature(6, "2001", "", 0, 0, 0));
    EXPECT_EQ(dir.asked, (std::vector<std::string>{"index 1 42", "number 0 2001"}));
    // The long name keeps 24 characters and a NUL in its 25 bytes. The closing word is the contact
    // index, 2a000000 for 42 and zero for the name found by number.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "07be01" "06" + T("2001", 17) + T("A name longer than its t", 25) + Z(41) + "00" + Z(8) +
                              "2a000000",
                          "07be01" "06" + T("2001", 17) + T("Eve", 25) + Z(41) + "00" + Z(8) + "00000000"}));
}

}  // namespace
