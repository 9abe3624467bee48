// Hotline, dynamic lock, dial-in conference, do-not-disturb, presence and
// call answer type: their requests on the real queue (the shared file the
// daemon's request-file tests read too), the answers and files they take,
// the files both programs share, and no password in the log.
#include "AppController.h"
#include "AppModel.h"
#include "CallAnswerType.h"
#include "ConferenceDialIn.h"
#include "DeskModels.h"
#include "DoNotDisturb.h"
#include "DynamicLock.h"
#include "FeatureRequests.h"
#include "Hotline.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "Presence.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "config/DeviceCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/PswdCodec.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Hex keeps zero bytes visible, so a failed comparison of two records shows which byte differs.
std::string Hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// Copies the object's raw memory, padding included, so a record compared this way needs all its
// bytes set first. It suits plain structs without pointers.
template <class T>
std::string Bytes(const T &rec)
{
    return std::string(reinterpret_cast<const char *>(&rec), sizeof(rec));
}

// Builds a record with texts in slots 0 to 2 and zeros in the others. dndType is 1, a value no
// submit call passes, so a test can see whether the model keeps it from the file.
DndCnfg_t Dnd(quint8 enable, quint8 index, quint8 dndFor)
{
    DndCnfg_t d;
    std::memset(&d, 0, sizeof(d));
    std::strcpy(d.dndMsg[0], "Meeting");
    std::strcpy(d.dndMsg[1], "Lunch");
    std::strcpy(d.dndMsg[2], "Out of office");
    d.enableFlag = enable;
    d.selectedMsgIndex = index;
    d.dndFor = dndFor;
    d.dndType = 1;
    return d;
}

// Runs the real models under a controller and plays the daemon's part: deliver() hands in a
// message, received() shows what went out on the queue, and the signals are noted as short strings
// in the order they fire. Tests put files under the temporary root, deliver a read or an answer,
// then compare take() with the expected list.
class Feature2Test : public ControllerFixture {
protected:
    void installFactories() override
    {
        // The scheduler goes in before the models are registered, so the announcement DoNotDisturb
        // schedules for itself waits on the stepped clock.
        DoNotDisturb::setScheduler(clock.scheduler());
        RegisterDeskModels();
    }
    void SetUp() override
    {
        // The base set-up comes first because get() looks the objects up in the model it prepares.
        ControllerFixture::SetUp();
        hot = get<Hotline>("Hotline");
        lock = get<DynamicLock>("DynamicLock");
        conf = get<ConferenceDialIn>("ConferenceDialIn");
        dnd = get<DoNotDisturb>("DoNotDisturb");
        presence = get<Presence>("Presence");
        answer = get<CallAnswerType>("CallAnswerType");
        // get() yields null for an object of another class as well as for a missing one, so this
        // catches a wrong registration too.
        ASSERT_TRUE(hot && lock && conf && dnd && presence && answer);
        // Each note carries the flag number, for example "flag 16 on" for hotline, 15 for the lock
        // and 21 for do-not-disturb, so one list can tell the models apart.
        for (BaseConfig *m : std::vector<BaseConfig *>{hot, lock, conf, dnd})
            QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [this](quint8 f, bool on) {
                seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off"));
            });
        QObject::connect(hot, &Hotline::sigHotlineEnableFlagChanged, [this] { seen.push_back("hotline"); });
        QObject::connect(dnd, &DoNotDisturb::sigDoNotDisturbEnableFlagChanged, [this] { seen.push_back("dnd"); });
        QObject::connect(dnd, &DoNotDisturb::sigDoNotDisturbMsgChanged, [this] { seen.push_back("dnd msg"); });
        QObject::connect(presence, &Presence::sigPresenceStatusChanged,
                         [this](quint8 s) { seen.push_back("status " + std::to_string(s)); });
        QObject::connect(presence, &Presence::sigUpdatePresenceModel, [this] { seen.push_back("texts"); });
    }
    void TearDown() override
    {
        // The base is torn down first, then the scheduler is cleared. The scheduler is static and
        // outlives this fixture, while the clock behind it is a member; left in place, it would
        // refer to a destroyed clock in the next test.
        ControllerFixture::TearDown();
        DoNotDisturb::setScheduler({});
    }
    template <class M>
    M *get(const char *name)
    {
        return qobject_cast<M *>(model->object(name));
    }
    // Enters the model where a daemon message would. Empty data goes in as a null pointer with
    // size 0, the form of a message without a payload.
    void deliver(IeCnfg_e ie, SubIeCnfg_e sub, const QByteArray &data = QByteArray())
    {
        model->UpdateConfigData(ie, sub, data.isEmpty() ? nullptr : data.constData(), quint16(data.size()));
    }
    std::string file(const char *name) { return root.readFile(std::string(CNFG_DIR) + name); }
    bool exists(const char *name) { return root.exists(std::string(CNFG_DIR) + name); }
    // Returns the notes so far and leaves the list empty, so each check sees just what came since
    // the last call. Calling it and dropping the result discards the notes of a set-up step.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }

    SteppedClock clock;
    std::vector<std::string> seen;
    Hotline *hot = nullptr;
    DynamicLock *lock = nullptr;
    ConferenceDialIn *conf = nullptr;
    DoNotDisturb *dnd = nullptr;
    Presence *presence = nullptr;
    CallAnswerType *answer = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(Feature2Test, RequestsOnTheQueueMatchTheSharedFile)
{
    // Created before any request, so that the log lines of all the calls below are captured for
    // the password check at the end.
    LogCapture log;
    // The keys must equal the row names in the shared file to the letter. The calls are stored,
    // not run, so each one starts from the state the earlier rows left, in file order.
    const std::map<std::string, std::function<bool()>> calls = {
        {"Hotline external 5551234 through access code 1 after 10 s",
         [&] { return hot->submitViewData(2, 1, "5551234", 10); }},
        {"Hotline 17-digit number", [&] { return hot->submitViewData(2, 1, "12345678901234567", 10); }},
        {"Hotline type 3", [&] { return hot->submitViewData(3, 1, "500", 10); }},
        {"Hotline off while off", [&] { return hot->submitViewData(); }},
        {"DynamicLock level 2 for 30 min", [&] { return lock->submitViewData(2, 30, "2468"); }},
        {"DynamicLock level 5", [&] { return lock->submitViewData(5, 30, "2468"); }},
        {"DynamicLock timer 100", [&] { return lock->submitViewData(2, 100, "2468"); }},
        {"DynamicLock 15-character password", [&] { return lock->submitViewData(2, 30, "246813579024681"); }},
        {"ConferenceDialIn schedule 3 on sub-IE 7", [&] { return conf->submitViewData(true, 3, ""); }},
        {"ConferenceDialIn cancel 3 on sub-IE 9", [&] { return conf->submitViewData(false, 3, ""); }},
        {"ConferenceDialIn 5-character password", [&] { return conf->submitViewData(true, 3, "97531"); }},
        {"DoNotDisturb on message 2 for internal calls", [&] { return dnd->submitViewData(2, 1); }},
        {"DoNotDisturb on message 10", [&] { return dnd->submitViewData(10, 0); }},
        {"DoNotDisturb on message 3 without scope", [&] { return dnd->submitViewData(3, 255); }},
        {"DoNotDisturb off with message 2 for internal calls",
         [&] {
             // Switching off takes no arguments, so message 2 and scope 1 have to come from the
             // record in memory. Writing the file and delivering a read puts them there.
             DndCnfg_t d = Dnd(1, 2, 1);
             WriteDndCnfg(&d, 0);
             deliver(IE_CNFG_DND, SUB_IE_CNFG_READ_FILE);
             return dnd->submitViewData();
         }},
        {"DoNotDisturb off while off",
         [&] {
             // The same record but with the flag already 0, so the model is off when it is asked
             // to switch off.
             DndCnfg_t d = Dnd(0, 2, 1);
             WriteDndCnfg(&d, 0);
             deliver(IE_CNFG_DND, SUB_IE_CNFG_READ_FILE);
             return dnd->submitViewData();
         }},
        {"Presence 3", [&] { return presence->submitViewData(3); }},
        {"Presence 10", [&] { return presence->submitViewData(10); }},
        {"CallAnswerType auto answer after 5 s with external beeps",
         [&] { return answer->submitViewData(true, 5, false, true); }},
        {"CallAnswerType timer 10", [&] { return answer->submitViewData(true, 10, false, true); }},
    };
    // The shared file has rows for other models as well; these are passed over and not counted.
    const std::set<int> mine = {IE_CNFG_HOTLINE, IE_CNFG_DYNAMIC_LOCK, IE_CNFG_CONF_DIAL_IN,
                                IE_CNFG_DND,     IE_CNFG_PRESENCE,     IE_CNFG_CALL_ANSWER_TYPE};
    // Requests reach the queue only once the link is registered; without it, a submit returns
    // false.
    ctl->registerCommMgr();
    int rows = 0;
    for (const FeatureRequest &r : ReadFeatureRequests(FEATURE_REQUESTS)) {
        if (!mine.count(r.ie))
            continue;
        SCOPED_TRACE(r.call);
        rows++;
        auto call = calls.find(r.call);
        // A row without a call fails here, and a call without a row fails the count after the
        // loop, so the file and this table can't drift apart.
        ASSERT_NE(call, calls.end());
        const bool sent = call->second();
        EXPECT_EQ(sent, r.sent());
        // The return value and the queue have to agree: a row that isn't sent must leave no frame
        // behind.
        EXPECT_EQ(received(), r.sent() ? Strings{ConfigFrameHex(r.ie, r.subIe, r.hex)} : Strings{});
        if (sent)  // ends the request; nothing changes on a reject
            deliver(IeCnfg_e(r.ie), SUB_IE_CNFG_REJECT_RESP);
    }
    EXPECT_EQ(rows, int(calls.size()));
    for (const std::string &line : log.texts())
        for (const char *secret : {"2468", "24681357", "97531"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Success, reject and local error of each model with a record; an answer
// without a request changes nothing; one request at a time.
TEST_F(Feature2Test, AnswersChangeOnlyOnSuccess)
{
    HotlineCnfg_t hotRec;
    DefaultHotlineCnfg(&hotRec);
    ASSERT_EQ(WriteHotlineCnfg(&hotRec, 0), 1);
    DynamicLockCnfg_t lockRec;
    std::memset(&lockRec, 0, sizeof(lockRec));
    // Each slot holds its index plus one, so a level read from the wrong slot shows up: slot 4
    // gives 5, and an index past the end falls back to slot 0 and gives 1.
    for (int i = 0; i < DYN_LOCK_LEVEL_MAX; ++i)
        lockRec.lockLevel[i] = i + 1;
    std::strcpy(lockRec.userPassword, "1357");
    ASSERT_EQ(WriteDynamicLockCnfg(&lockRec, 0), 1);
    DndCnfg_t dndRec = Dnd(0, 0, 0);
    ASSERT_EQ(WriteDndCnfg(&dndRec, 0), 1);
    PresenceCnfg_t presRec;
    std::memset(&presRec, 0, sizeof(presRec));
    presRec.selectedIndex = 1;
    std::strcpy(presRec.presenceStr[0], "Available");
    // Slot 2 stays empty on purpose. The rows shown skip empty slots, so row 2 is index 3, and row
    // 3 doesn't exist and gives -1.
    std::strcpy(presRec.presenceStr[1], "Busy");
    std::strcpy(presRec.presenceStr[3], "Away");
    ASSERT_EQ(WritePresenceCnfg(&presRec, 0), 1);
    ctl->registerCommMgr();
    for (IeCnfg_e ie : {IE_CNFG_HOTLINE, IE_CNFG_DYNAMIC_LOCK, IE_CNFG_DND, IE_CNFG_PRESENCE})
        deliver(ie, SUB_IE_CNFG_READ_FILE);
    // The order follows the four reads above. The lock has no signal of its own here beyond the
    // flag, and presence announces its texts before its status.
    EXPECT_EQ(take(), (Strings{"hotline", "flag 16 off", "flag 15 off", "dnd", "dnd msg", "flag 21 off", "texts",
                               "status 1"}));
    EXPECT_EQ(lock->lockLevel(4), 5);
    EXPECT_EQ(lock->lockLevel(6), 1);  // beyond: index 0
    EXPECT_EQ(presence->presenceIndexOfRow(2), 3);
    EXPECT_EQ(presence->presenceIndexOfRow(3), -1);
    EXPECT_EQ(presence->presenceString(10), "");

    // One request and its answer: submit sends it, answer is what the daemon replies on ie,
    // emitted lists the signals that reply must raise, and check looks at the model afterwards.
    struct Step {
        const char *name;
        std::function<bool()> submit;
        IeCnfg_e ie;
        SubIeCnfg_e answer;
        Strings emitted;
        std::function<void()> check;
    };
    // The steps share the models, so their order matters: hotline has to be switched on before the
    // failed switch-off can leave it on, and the later lock steps expect level 2 from the earlier
    // success. A reject or local error still announces the flag, with the old value, so a view can
    // go back to it.
    const Step steps[] = {
        {"hotline reject", [&] { return hot->submitViewData(2, 1, "5551234", 10); }, IE_CNFG_HOTLINE,
         SUB_IE_CNFG_REJECT_RESP, {"flag 16 off"}, [&] { EXPECT_FALSE(hot->hotlineEnableFlag()); }},
        {"hotline success", [&] { return hot->submitViewData(2, 1, "5551234", 10); }, IE_CNFG_HOTLINE,
         SUB_IE_CNFG_SUCCESS_RESP, {"hotline", "flag 16 on"},
         [&] {
             EXPECT_EQ(hot->destNumber(), "5551234");
             EXPECT_EQ(hot->hotlineTimer(), 10);
             // On success the model saves what it now holds, so file and memory agree byte for
             // byte.
             EXPECT_EQ(Hex(file(HOTLINE_CNFG_FILE)), Hex(Bytes(hot->current())));
         }},
        {"hotline off, local error", [&] { return hot->submitViewData(); }, IE_CNFG_HOTLINE,
         SUB_IE_CNFG_LOCAL_ERROR_RESP, {"flag 16 on"}, [&] { EXPECT_TRUE(hot->hotlineEnableFlag()); }},
        {"lock level 2 success", [&] { return lock->submitViewData(2, 30, "2468"); }, IE_CNFG_DYNAMIC_LOCK,
         SUB_IE_CNFG_SUCCESS_RESP, {"flag 15 on"},
         [&] {
             EXPECT_EQ(lock->selectedLockIndex(), 2);
             EXPECT_EQ(lock->lockTimer(), 30);
             EXPECT_STREQ(lock->current().userPassword, "2468");
             EXPECT_EQ(lock->lockLevel(5), 6);  // the call classes stay
         }},
        {"lock level 0 reject", [&] { return lock->submitViewData(0, 0, "2468"); }, IE_CNFG_DYNAMIC_LOCK,
         SUB_IE_CNFG_REJECT_RESP, {"flag 15 on"}, [&] { EXPECT_EQ(lock->selectedLockIndex(), 2); }},
        {"lock level 4 is sent", [&] { return lock->submitViewData(4, 99, "2468"); }, IE_CNFG_DYNAMIC_LOCK,
         SUB_IE_CNFG_LOCAL_ERROR_RESP, {"flag 15 on"}, [] {}},
        {"conference success", [&] { return conf->submitViewData(true, 3, "1234"); }, IE_CNFG_CONF_DIAL_IN,
         SUB_IE_CNFG_SUCCESS_RESP, {"flag 22 off"}, [] {}},
        {"conference reject", [&] { return conf->submitViewData(false, 3, "1234"); }, IE_CNFG_CONF_DIAL_IN,
         SUB_IE_CNFG_REJECT_RESP, {"flag 22 off"}, [] {}},
        {"dnd on success", [&] { return dnd->submitViewData(2, 1); }, IE_CNFG_DND, SUB_IE_CNFG_SUCCESS_RESP,
         {"dnd", "flag 21 on"},
         [&] {
             EXPECT_TRUE(dnd->doNotDisturbEnableFlag());
             EXPECT_EQ(dnd->selectedMsgIndex(), 2);
             EXPECT_EQ(dnd->current().dndFor, 1);
             EXPECT_EQ(dnd->current().dndType, 1);  // kept as read
             EXPECT_EQ(dnd->doNotDisturbMsg(1), "Lunch");
         }},
        {"dnd off reject", [&] { return dnd->submitViewData(); }, IE_CNFG_DND, SUB_IE_CNFG_REJECT_RESP,
         {"flag 21 on"}, [&] { EXPECT_TRUE(dnd->doNotDisturbEnableFlag()); }},
        {"dnd off success", [&] { return dnd->submitViewData(); }, IE_CNFG_DND, SUB_IE_CNFG_SUCCESS_RESP,
         {"dnd", "flag 21 off"},
         [&] {
             // Switching off clears the flag alone; message 2 and scope 1 stay from the earlier
             // switch-on, both in memory and in the file.
             EXPECT_EQ(dnd->selectedMsgIndex(), 2);
             EXPECT_EQ(dnd->current().dndFor, 1);
             DndCnfg_t expect = Dnd(0, 2, 1);
             EXPECT_EQ(Hex(file(DND_CNFG_FILE)), Hex(Bytes(expect)));
         }},
        {"presence reject", [&] { return presence->submitViewData(3); }, IE_CNFG_PRESENCE,
         SUB_IE_CNFG_REJECT_RESP, {"status 1"}, [&] { EXPECT_EQ(presence->currentPresenceIcon(), 1); }},
        {"presence success", [&] { return presence->submitViewData(3); }, IE_CNFG_PRESENCE,
         SUB_IE_CNFG_SUCCESS_RESP, {"status 3"},
         [&] {
             // Byte 0 of the file is the selected index.
             EXPECT_EQ(file(PRESENCE_CNFG_FILE)[0], 3);
             EXPECT_EQ(presence->presenceString(3), "Away");
         }},
        {"presence local error", [&] { return presence->submitViewData(0); }, IE_CNFG_PRESENCE,
         SUB_IE_CNFG_LOCAL_ERROR_RESP, {"status 3"}, [] {}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Taken before the submits, to show that sending a request touches no file. The lock file
        // is checked separately after the loop.
        const std::string before = Hex(file(HOTLINE_CNFG_FILE) + file(DND_CNFG_FILE) + file(PRESENCE_CNFG_FILE));
        deliver(s.ie, SUB_IE_CNFG_SUCCESS_RESP);  // nothing outstanding
        // With no request pending, even a success must be ignored. This also proves that the
        // single answer of the step before ended both of its requests: were one still pending,
        // this success would apply it.
        EXPECT_TRUE(take().empty());
        ASSERT_TRUE(s.submit());
        // Nothing waits for the first answer: the second request goes out.
        ASSERT_TRUE(s.submit());
        // received() starts afresh for each step, so two frames means that both submits of this
        // step went out.
        EXPECT_EQ(received().size(), 2u);
        EXPECT_EQ(Hex(file(HOTLINE_CNFG_FILE) + file(DND_CNFG_FILE) + file(PRESENCE_CNFG_FILE)), before);
        deliver(s.ie, s.answer);
        EXPECT_EQ(take(), s.emitted);
        s.check();
    }

    // The dynamic-lock file holds the password encoded; the daemon's codec
    // gives it back.
    DynamicLockCnfg_t onDisk;
    // Copies the raw file, so the password is still in its encoded form here. The file must be at
    // least as long as the record.
    std::memcpy(&onDisk, file(DYNAMIC_LOCK_CNFG_FILE).data(), sizeof(onDisk));
    // Still 2, because the later requests for levels 0 and 4 ended in a reject and a local error.
    EXPECT_EQ(onDisk.selectedLockLevel, 2);
    EXPECT_STRNE(onDisk.userPassword, "2468");
    // Decodes in place, with the same buffer as source and target.
    ASSERT_EQ(DecodeStr(onDisk.userPassword, onDisk.userPassword, 25), 0);
    EXPECT_STREQ(onDisk.userPassword, "2468");
    EXPECT_EQ(onDisk.lockLevel[3], 4);
}

// Local switch-offs and the class-of-service slots.
TEST_F(Feature2Test, LocalCancelsAndAnnouncements)
{
    DndCnfg_t d = Dnd(1, 1, 0);
    WriteDndCnfg(&d, 0);
    HotlineCnfg_t h;
    DefaultHotlineCnfg(&h);
    h.enableFlag = 1;
    WriteHotlineCnfg(&h, 0);
    deliver(IE_CNFG_DND, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_HOTLINE, SUB_IE_CNFG_READ_FILE);
    take();
    // Both calls only announce the current flag: the lists show the flag signal without the
    // model's own change signal.
    dnd->getDndFlag();
    hot->generateEnableFlag();
    EXPECT_EQ(take(), (Strings{"flag 21 on", "flag 16 on"}));
    // The second round cancels what is already off and must raise the same signals again, so a
    // caller may cancel without asking for the state first.
    for (int twice = 0; twice < 2; ++twice) {
        dnd->cancelDoNotDisturb();
        hot->cancelHotline();
        EXPECT_EQ(take(), (Strings{"dnd", "flag 21 off", "hotline", "flag 16 off"}));
    }
    // A local cancel is saved at once instead of waiting for an answer, as the request path does.
    EXPECT_EQ(file(DND_CNFG_FILE)[offsetof(DndCnfg_t, enableFlag)], 0);
    EXPECT_EQ(file(HOTLINE_CNFG_FILE)[0], 0);
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(dnd->getViewTypeFlag());
}

// The daemon's files as the models read them; refused and staged copies.
TEST_F(Feature2Test, DaemonFilesAndStagedCopies)
{
    // Missing files: defaults, nothing created.
    for (IeCnfg_e ie : {IE_CNFG_HOTLINE, IE_CNFG_DYNAMIC_LOCK, IE_CNFG_DND, IE_CNFG_PRESENCE})
        deliver(ie, SUB_IE_CNFG_READ_FILE);
    // Reading a missing file must not create it, unlike a refused file, which is overwritten
    // further down.
    for (const char *f : {HOTLINE_CNFG_FILE, DYNAMIC_LOCK_CNFG_FILE, DND_CNFG_FILE, PRESENCE_CNFG_FILE})
        EXPECT_FALSE(exists(f)) << f;
    // For a missing file, presence announces its status but not its texts, while do-not-disturb
    // announces both.
    EXPECT_EQ(take(), (Strings{"hotline", "flag 16 off", "flag 15 off", "dnd", "dnd msg", "flag 21 off",
                               "status 0"}));
    EXPECT_EQ(hot->tacId(), 1);
    EXPECT_EQ(hot->hotlineTimer(), 3);
    // The built-in messages begin at slot 1 and slot 0 stays empty. For presence, slot 5 still has
    // a default text and slot 6 has none.
    EXPECT_EQ(dnd->doNotDisturbMsg(1), "On The Phone");
    EXPECT_EQ(dnd->doNotDisturbMsg(2), "Away");
    EXPECT_EQ(dnd->doNotDisturbMsg(0), "");
    EXPECT_EQ(presence->presenceString(5), "Default");
    EXPECT_EQ(presence->presenceString(6), "");

    // A slot of spaces reads as empty; a file with flag 3 or index 10 is
    // refused and overwritten with the record in memory.
    DndCnfg_t d = Dnd(1, 9, 2);
    std::memset(d.dndMsg[4], ' ', 16);
    WriteDndCnfg(&d, 0);
    deliver(IE_CNFG_DND, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(dnd->doNotDisturbMsg(4), "");
    EXPECT_EQ(dnd->selectedMsgIndex(), 9);
    // Each case breaks a single field and keeps the other valid, so the refusal can be put down to
    // that field.
    const struct {
        const char *name;
        quint8 flag, index;
    } bad[] = {{"flag 3", 3, 1}, {"index 10", 1, 10}};
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        DndCnfg_t refused = Dnd(b.flag, b.index, 0);
        WriteDndCnfg(&refused, 0);
        deliver(IE_CNFG_DND, SUB_IE_CNFG_READ_FILE);
        EXPECT_EQ(dnd->selectedMsgIndex(), 9);
        // The refused file no longer holds what was written: the model has replaced it with its
        // own record, still at index 9.
        EXPECT_EQ(Hex(file(DND_CNFG_FILE)), Hex(Bytes(dnd->current())));
    }
    PresenceCnfg_t p;
    std::memset(&p, 0, sizeof(p));
    std::strcpy(p.presenceStr[0], "Here");
    // The index is out of range, so the whole record is dropped, its text included: slot 0 reads
    // "Default" afterwards, not "Here", and the file's index goes back to 0.
    p.selectedIndex = 12;
    WritePresenceCnfg(&p, 0);
    take();
    deliver(IE_CNFG_PRESENCE, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(take(), Strings{"status 0"});
    EXPECT_EQ(file(PRESENCE_CNFG_FILE)[0], 0);
    EXPECT_EQ(presence->presenceString(0), "Default");

    // Staged copies: a bad one is neither taken nor copied; a good one is.
    const std::string dndBefore = file(DND_CNFG_FILE);
    // Both files are kept as they are now, because a refused staged copy must leave the ones in
    // place unchanged.
    const std::string presBefore = file(PRESENCE_CNFG_FILE);
    DndCnfg_t stagedBad = Dnd(3, 1, 0);
    WriteDndCnfg(&stagedBad, 1);
    p.selectedIndex = 10;
    WritePresenceCnfg(&p, 1);
    deliver(IE_CNFG_DND, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_PRESENCE, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(file(DND_CNFG_FILE), dndBefore);
    EXPECT_EQ(file(PRESENCE_CNFG_FILE), presBefore);
    take();
    DndCnfg_t stagedGood = Dnd(1, 0, 2);
    WriteDndCnfg(&stagedGood, 1);
    // The same record as before with index 0 instead of 10, so the index alone decides that "Here"
    // is now taken.
    p.selectedIndex = 0;
    WritePresenceCnfg(&p, 1);
    deliver(IE_CNFG_DND, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_PRESENCE, SUB_IE_CNFG_UPDATE_FILE);
    // Now "texts" is announced as well, since a record was really loaded.
    EXPECT_EQ(take(), (Strings{"dnd", "dnd msg", "flag 21 on", "texts", "status 0"}));
    EXPECT_EQ(dnd->doNotDisturbMsg(0), "Meeting");
    EXPECT_EQ(presence->presenceString(0), "Here");
    EXPECT_EQ(presence->presenceString(1), "");
    // Taking a staged copy also puts it in place, byte for byte.
    EXPECT_EQ(file(DND_CNFG_FILE), Bytes(stagedGood));
    EXPECT_TRUE(root.toolCalls().empty());  // no shell copy

    // The daemon's writers, read by the models; the models' files read
    // back by the daemon (the password through its codec).
    HotlineCnfg_t h;
    DefaultHotlineCnfg(&h);
    h.enableFlag = 1;
    h.type = 1;
    h.tacId = 4;
    std::strcpy(h.destNumber, "0");
    h.timer = 20;
    ASSERT_EQ(WriteHotlineCnfg(&h, 0), 1);
    DynamicLockCnfg_t l;
    std::memset(&l, 0, sizeof(l));
    l.selectedLockLevel = 3;
    l.lockTimer = 45;
    std::strcpy(l.userPassword, "90817263544536");  // 14 characters
    ASSERT_EQ(WriteDynamicLockCnfg(&l, 1), 1);
    deliver(IE_CNFG_HOTLINE, SUB_IE_CNFG_READ_FILE);
    // Zeros in the file in place make sure that the level, timer and password checked below can
    // come only from the staged copy.
    root.writeFile(std::string(CNFG_DIR) + DYNAMIC_LOCK_CNFG_FILE, std::string(sizeof(l), '\0'));
    deliver(IE_CNFG_DYNAMIC_LOCK, SUB_IE_CNFG_UPDATE_FILE);
    // Comparing whole records also covers the fields without a check of their own, such as the
    // access code and the timer.
    EXPECT_EQ(Hex(Bytes(hot->current())), Hex(Bytes(h)));
    EXPECT_EQ(hot->hotlineType(), 1);
    EXPECT_EQ(lock->selectedLockIndex(), 3);
    EXPECT_STREQ(lock->current().userPassword, "90817263544536");
    DynamicLockCnfg_t back;
    // Reads the stored bytes without decoding them, so the password has to go through the codec
    // before it can be compared.
    ASSERT_EQ(CnfgReadImage((std::string(CNFG_DIR) + DYNAMIC_LOCK_CNFG_FILE).c_str(), CNFG_NO_VERSION, &back,
                            sizeof(back), CNFG_VER_MSG_FILER),
              1);
    ASSERT_EQ(DecodeStr(back.userPassword, back.userPassword, 25), 0);
    EXPECT_STREQ(back.userPassword, "90817263544536");
}

// The announcement needs no message or request: it is pending from the time the model is made.
// Nothing may come one millisecond early, exactly one comes on time, and twice the delay
// afterwards brings no second one.
TEST_F(Feature2Test, MessagesAnnouncedOnceAfterFourSeconds)
{
    // Drops whatever the set-up announced.
    take();
    clock.advance(DoNotDisturb::kMsgAnnounceMs - 1);
    EXPECT_TRUE(take().empty());
    clock.advance(1);
    EXPECT_EQ(take(), Strings{"dnd msg"});
    clock.advance(DoNotDisturb::kMsgAnnounceMs * 2);
    EXPECT_TRUE(take().empty());
}

// autoAnswer.cnfg: what the model makes of each file, and the daemon
// reading the file it leaves into the same record.
TEST(CallAnswerTypeFile, EachFileReadByBothPrograms)
{
    // This test has no fixture to set up the application, so it does so itself before making a
    // model.
    EnsureTestApp();
    // The bytes are version, enable, timer and the two beep flags: 01 01 05 00 01 is on after 5
    // seconds with the first beep off and the second on. One bad field discards the whole file in
    // favour of 01 00 01 01 01, which is off, timer 1, both beeps on. A valid file is left alone,
    // even with an extra byte at its end.
    const struct {
        const char *name;
        const char *bytes;  // hex; null: no file
        const char *after;  // hex of the file afterwards
    } cases[] = {
        {"missing", nullptr, "0100010101"},
        {"version 2", "0201050101", "0100010101"},
        {"3 bytes", "010105", "0100010101"},
        {"timer 0", "0101000101", "0100010101"},
        {"enable 2", "0102050101", "0100010101"},
        {"beep 7", "0101050701", "0100010101"},
        {"valid", "0101050001", "0101050001"},
        {"valid with a tail", "010009010100ff", "010009010100ff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so no file carries over from the one before.
        phonetest::TempPhoneRoot root;
        const std::string path = std::string(CNFG_DIR) + AUTO_ANSWER_CNFG_FILE;
        // Gives the root its config directory, so the model can write the defaults when the file
        // is missing.
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        if (c.bytes)
            root.writeFile(path, QByteArray::fromHex(c.bytes).toStdString());
        // Construction alone reads the file and repairs it; no message is needed.
        CallAnswerType model;
        EXPECT_EQ(Hex(root.readFile(path)), c.after);
        // The daemon's reader fills the global autoAnswer, which must equal the model's record in
        // full.
        ReadAutoAnswerCnfg();
        EXPECT_EQ(Hex(Bytes(autoAnswer)), Hex(Bytes(model.current())));
    }
}

TEST_F(Feature2Test, CallAnswerTypeSavesEvenWhenNotSent)
{
    const std::string path = std::string(CNFG_DIR) + AUTO_ANSWER_CNFG_FILE;
    // The model made during set-up has already written the defaults.
    EXPECT_EQ(Hex(root.readFile(path)), "0100010101");
    int changed = 0;
    QObject::connect(answer, &CallAnswerType::sigAutoAnswerEnableFlagChanged, [&] { changed++; });
    // Link down: not sent, but kept and saved for the daemon's next start.
    EXPECT_FALSE(answer->submitViewData(true, 5, false, true));
    // False means not sent, but the valid settings are saved all the same.
    EXPECT_EQ(Hex(root.readFile(path)), "0101050001");
    EXPECT_TRUE(answer->autoAnswerEnableFlag());
    EXPECT_EQ(answer->autoAnswerTimer(), 5);
    EXPECT_FALSE(answer->icwtFlag());
    EXPECT_TRUE(answer->ccwtFlag());
    ctl->registerCommMgr();
    // Here false has another cause: the link is up, but timer 10 is out of range, so neither the
    // file nor the record changes.
    EXPECT_FALSE(answer->submitViewData(true, 10, true, true));
    EXPECT_EQ(Hex(root.readFile(path)), "0101050001");
    answer->cancelAutoAnswer();
    // Cancelling changes just the enable byte; timer 5 and the beep flags stay.
    EXPECT_EQ(Hex(root.readFile(path)), "0100050001");
    // The frame carries the record without its version byte. It is the only one on the queue, so
    // the request made while the link was down is not sent later.
    EXPECT_EQ(received(), Strings{ConfigFrameHex(39, 10, "00050001")});
    // One change from the first submit and one from the cancel; the refused submit raises none.
    EXPECT_EQ(changed, 2);
    // An answer from the daemon changes nothing.
    deliver(IE_CNFG_CALL_ANSWER_TYPE, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("01010101"));
    EXPECT_FALSE(answer->autoAnswerEnableFlag());
}

}  // namespace
