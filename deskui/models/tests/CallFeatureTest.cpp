// Call-feature models: the requests they put on the real queue (the file
// the daemon's request-file tests read too), the answers and file updates
// they take, the files both programs share, and the general settings'
// announcements and passwords.
#include "AppController.h"
#include "CnfgTestUtil.h"
#include "AppModel.h"
#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "CancelAllFeatures.h"
#include "Contact.h"
#include "DeskModels.h"
#include "FeatureRequests.h"
#include "GeneralCnfg.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "config/PswdCodec.h"

#include <QByteArray>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The directory as far as the forward models ask it.
class ContactStandIn : public Contact {
    Q_OBJECT
public:
    // Stands in for the directory: it writes a name for number type 0 with number 600 and leaves
    // the caller's buffer untouched for anything else. The name has 52 characters and is copied
    // without a length, so the buffer must hold at least 53 bytes. It is longer than the 30
    // characters the models hand out, which lets the tests see the cut.
    void getNameByNumber(NumberType_e type, char *number, char *name) override
    {
        // Recorded before the match is tried, so a look-up that finds nothing shows up in
        // TestCalls() too. The tests compare this text exactly, for example "Contact 0 600".
        TestCall("Contact " + std::to_string(int(type)) + " " + number);
        if (int(type) == 0 && std::strcmp(number, "600") == 0)
            std::strcpy(name, "Carol of the front desk, sales department, floor two");
    }
};

namespace {

// Turns raw bytes into text, so that a failed record comparison prints both images instead of a
// bare mismatch.
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// Builds one forward record for use as input and as the expected image. The tests compare such
// records byte for byte with files and with the models' own copies, so no byte may be left
// undefined.
CallFwdCnfg_t Fwd(quint8 enable, qint32 type, quint8 tac, qint32 destType, const char *number, quint8 dual)
{
    CallFwdCnfg_t c;
    // Clears the padding between the one-byte and four-byte fields and the tail of the number as
    // well. Without it two records with equal fields could still differ in memcmp or Hex.
    std::memset(&c, 0, sizeof(c));
    c.enableFlag = enable;
    c.type = type;
    c.trunkAccCode = tac;
    c.destType = destType;
    // Copying one byte less than the array keeps the zero from the memset as terminator, however
    // long the number is.
    std::strncpy(c.destNumber, number, sizeof(c.destNumber) - 1);
    c.dualRingEnableFlag = dual;
    return c;
}

// The five models on the application model and the controller.
class FeatureQueueTest : public ControllerFixture {
protected:
    void installFactories() override
    {
        RegisterDeskModels();
        AppModel::setModelFactory("Contact", [] { return static_cast<BaseConfig *>(new ContactStandIn); });
    }
    void SetUp() override
    {
        // The base class must run first, since the model object used for the look-ups below comes
        // from it.
        ControllerFixture::SetUp();
        // The last message total is static and would carry over from an earlier test in the same
        // process. The tone of the first badge depends on it, so each test starts from the reset
        // value.
        GeneralCnfg::resetLastMsgTotal();
        fwd = model->model<CallFwd>();
        sch = model->model<CallFwdScheduled>();
        nr = model->model<CallFwdNotRegister>();
        cancel = model->model<CancelAllFeatures>();
        gen = model->model<GeneralCnfg>();
        // A missing model ends the set-up here with a failure, before a test can use a null
        // pointer.
        ASSERT_TRUE(fwd && sch && nr && cancel && gen);
    }
    // Plays the part of the incoming message: it hands an answer or a file notice straight to the
    // application model. Empty data goes in as a null pointer with length 0, the form of an answer
    // without payload. The length is narrowed to 16 bits, so data must stay below 65536 bytes.
    void deliver(IeCnfg_e ie, SubIeCnfg_e sub, const QByteArray &data = QByteArray())
    {
        model->UpdateConfigData(ie, sub, data.isEmpty() ? nullptr : data.constData(), quint16(data.size()));
    }
    // callFwd.cnfg as the daemon writes it, then read by the model.
    void fwdFile(CallFwdCnfg_t rec)
    {
        // The record is taken by value, so the writer gets a private copy to work on. A failed
        // assertion leaves this helper and not the calling test, which goes on with its next line.
        ASSERT_EQ(WriteCallFwdCnfg(&rec, 0), 1);
        deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_READ_FILE);
    }
    // Returns the whole file as bytes from the test root; the name is appended to CNFG_DIR as it
    // stands.
    std::string file(const char *name) { return root.readFile(std::string(CNFG_DIR) + name); }

    CallFwd *fwd = nullptr;
    CallFwdScheduled *sch = nullptr;
    CallFwdNotRegister *nr = nullptr;
    CancelAllFeatures *cancel = nullptr;
    GeneralCnfg *gen = nullptr;
};

// Driven by the rows of the shared file: each row names a call, the lambda under that name makes
// it, and the frame on the queue must equal the row's bytes. An accepted request is closed with a
// reject, so the next row starts from settled state.
TEST_F(FeatureQueueTest, RequestsOnTheQueueMatchTheSharedFile)
{
    // The keys must match the row texts exactly. The first two entries make the same call; they
    // differ in whether the link is up when their row is reached. Lambdas that switch off or
    // change dual ring first load a file, because those calls take no number and build on the
    // record the model holds.
    const std::map<std::string, std::function<bool()>> calls = {
        {"CallFwd link down", [&] { return fwd->submitViewData(0, 3, 1, "501", false); }},
        {"CallFwd set always 501 tac 1", [&] { return fwd->submitViewData(0, 3, 1, "501", false); }},
        {"CallFwd set type 4 to voicemail", [&] { return fwd->submitViewData(4, 0, 0, "", false); }},
        {"CallFwd set type 5", [&] { return fwd->submitViewData(5, 0, 0, "", false); }},
        {"CallFwd set type 255", [&] { return fwd->submitViewData(255, 0, 0, "", false); }},
        {"CallFwd set 17-digit number", [&] { return fwd->submitViewData(0, 3, 1, "12345678901234567", false); }},
        {"CallFwd dual ring on voicemail", [&] { fwdFile(Fwd(1, 2, 0, 0, "", 1)); return fwd->submitDualRingViewData(); }},
        {"CallFwd dual ring on type 2", [&] { fwdFile(Fwd(1, 1, 1, 2, "600", 0)); return fwd->submitDualRingViewData(); }},
        {"CallFwd off", [&] { fwdFile(Fwd(1, 1, 1, 2, "600", 0)); return fwd->submitViewData(); }},
        {"CallFwd off while off", [&] { fwdFile(Fwd(0, 1, 1, 2, "600", 0)); return fwd->submitViewData(); }},
        {"CallFwdScheduled off index 3", [&] { return sch->submitViewData(3); }},
        {"CallFwdScheduled off schedule 1 while off", [&] { return sch->submitViewData(1); }},
        {"CallFwdScheduled set schedule 2", [&] { return sch->submitViewData(2, 1, 3, 1, "777", true); }},
        {"CallFwdScheduled dual ring index 3", [&] { return sch->submitDualRingViewData(3); }},
        {"CallFwdScheduled cancel all", [&] { return sch->submitCancelAll(); }},
        {"CallFwdNotRegister set case 4", [&] { return nr->submitViewData(4, 0, 0, ""); }},
        {"CallFwdNotRegister set case 0 to voicemail", [&] { return nr->submitViewData(0, 0, 0, ""); }},
        {"CallFwdNotRegister set case 3 to 4455", [&] { return nr->submitViewData(3, 2, 3, "4455"); }},
        {"CallFwdNotRegister off case 2 while off", [&] { return nr->submitViewData(2); }},
        {"CallFwdNotRegister cancel all", [&] { return nr->submitCancelAll(); }},
        {"CancelAllFeatures", [&] { return cancel->submitCancelAllFeatures(); }},
        {"GeneralCnfg toggle live call screening", [&] { return gen->submitViewData(31); }},
        {"GeneralCnfg toggle CLIR", [&] { return gen->submitViewData(43); }},
        {"GeneralCnfg cancel walk-in", [&] { return gen->submitViewData(32); }},
        {"GeneralCnfg feature 99", [&] { return gen->submitViewData(99); }},
        {"GeneralCnfg keypad lock 7046", [&] { return gen->submitKeypadLockData("7046"); }},
        {"GeneralCnfg user password 7046 to 1234", [&] { return gen->submitUserPasswordData("7046", "1234"); }},
        {"GeneralCnfg user password with a letter", [&] { return gen->submitUserPasswordData("70a6", "1234"); }},
        {"GeneralCnfg walk-in 205", [&] { return gen->submitWalkInData("205", "3333"); }},
        {"GeneralCnfg walk-in 7-digit station", [&] { return gen->submitWalkInData("1234567", "3333"); }},
        {"GeneralCnfg follow me 206", [&] { return gen->submitFollowMeData("206", "4444"); }},
        {"GeneralCnfg cancel call back", [&] { return gen->submitAcbData(); }},
    };
    const std::vector<FeatureRequest> rows = ReadFeatureRequests(FEATURE_REQUESTS);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(rows.empty());
    bool linked = false;
    for (const FeatureRequest &r : rows) {
        SCOPED_TRACE(r.call);
        // The shared file also serves other models, so rows for message types outside these five
        // are passed over before the look-up.
        if (!std::set<int>{IE_CNFG_CALL_FWD, IE_CNFG_CALL_FWD_SCHEDULED, IE_CNFG_CALL_FWD_NOT_REGISTER,
                           IE_CNFG_CANCEL_ALL_FEATURES, IE_CNFG_GENERAL}
                 .count(r.ie))
            continue;  // another model group's rows
        auto call = calls.find(r.call);
        // A row for one of these models without a lambda fails here, and the assertion also keeps
        // the end iterator from being dereferenced below.
        ASSERT_NE(call, calls.end());
        const bool linkDown = r.call.find("link down") != std::string::npos;
        // The link comes up once, at the first row that does not ask for it down, and stays up.
        // Rows marked "link down" therefore have to stand before the others in the file.
        if (!linkDown && !linked) {
            ctl->registerCommMgr();
            linked = true;
        }
        const bool sent = call->second();
        EXPECT_EQ(sent, r.sent());
        // received() hands out what has arrived since the last call, so this demands exactly one
        // frame for a row that is sent and an empty queue for one that is refused. A refusal that
        // still put something on the queue would fail.
        EXPECT_EQ(received(), r.sent() ? std::vector<std::string>{ConfigFrameHex(r.ie, r.subIe, r.hex)}
                                       : std::vector<std::string>{});
        if (sent)  // ends the request; nothing changes on a reject
            deliver(IeCnfg_e(r.ie), SUB_IE_CNFG_REJECT_RESP);
    }
}

// One request per model, and what each answer does.
TEST_F(FeatureQueueTest, CallForwardAnswers)
{
    ctl->registerCommMgr();
    // Both signals write into one list, so the comparisons below check their order as well as
    // their content: the flag comes before the response.
    std::vector<std::string> seen;
    QObject::connect(fwd, &BaseConfig::sigEnableFlagChanged,
                     [&](quint8 f, bool on) { seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off")); });
    QObject::connect(fwd, &CallFwd::sigCallFwdRespReceived,
                     [&](bool on) { seen.push_back(std::string("resp ") + (on ? "on" : "off")); });
    fwdFile(Fwd(0, 1, 0, 4, "", 0));
    // The image before any request, with forwarding off and destination type 4. It is compared
    // again while two requests are outstanding.
    const std::string before = file(CALL_FWD_CNFG_FILE);
    // Drops whatever reading the file announced, so that the list holds the effects of the answers
    // alone.
    seen.clear();

    // An answer with nothing outstanding changes nothing.
    deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("01000000"));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(fwd->callFwdEnableFlag());

    ASSERT_TRUE(fwd->submitViewData(0, 3, 1, "600", false));
    ASSERT_TRUE(fwd->submitViewData(0, 3, 1, "600", false));  // the second goes out too
    EXPECT_EQ(received().size(), 2u);
    // Sending must leave the file alone; the new values are stored when a success arrives and not
    // before.
    EXPECT_EQ(file(CALL_FWD_CNFG_FILE), before);

    // Success with the PBX's destination type 1: the name look-up asks
    // with number type 0 and the name is cut to its 30 characters.
    deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("01000000"));
    // One pair of signals for one success, although two equal requests went out.
    EXPECT_EQ(seen, (std::vector<std::string>{"flag 12 on", "resp on"}));
    // The four data bytes 01 00 00 00 are the number 1 with the lowest byte first. It replaces the
    // 3 that was sent.
    EXPECT_EQ(fwd->destinationType(), 1);
    // The request passed type 0 and the stored record has type 1, so the view's numbering and the
    // file's differ. The other fields follow the request, except the destination type taken from
    // the answer.
    CallFwdCnfg_t expect = Fwd(1, 1, 1, 1, "600", 0);
    // A record is 36 bytes long, and the comparison covers its padding and the unused part of the
    // number too.
    EXPECT_EQ(Hex(file(CALL_FWD_CNFG_FILE).data(), 36), Hex(&expect, sizeof(expect)));
    // Clears look-ups made while the answer was handled, so that the check below counts those of
    // this one getter call.
    TestCalls().clear();
    EXPECT_EQ(fwd->destinationNumberOrName(), "Carol of the front desk, sales");
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"Contact 0 600"});

    // A success without 4 data bytes keeps the type sent.
    seen.clear();
    ASSERT_TRUE(fwd->submitDualRingViewData());
    deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("0200"));
    // The type was 1 after the answer above and is 3 again now: the value of the set request
    // counts, and the two bytes 02 00 are not read as a type.
    EXPECT_EQ(fwd->destinationType(), 3);
    EXPECT_TRUE(fwd->dualRing());

    // Reject and local error: the state from before, pending restored.
    for (SubIeCnfg_e answer : {SUB_IE_CNFG_REJECT_RESP, SUB_IE_CNFG_LOCAL_ERROR_RESP}) {
        SCOPED_TRACE(int(answer));
        seen.clear();
        // Asks to switch forwarding off while it is on, so a model that changed its state too
        // early would show off after the refusal.
        ASSERT_TRUE(fwd->submitViewData());
        deliver(IE_CNFG_CALL_FWD, answer);
        // The kept state is announced again, on in both signals, even though nothing changed in
        // the model.
        EXPECT_EQ(seen, (std::vector<std::string>{"flag 12 on", "resp on"}));
        EXPECT_TRUE(fwd->callFwdEnableFlag());
        // The pending record must equal the current one in all its bytes. Otherwise the refused
        // "off" would leak into the next request, which builds on the pending record.
        EXPECT_EQ(std::memcmp(&fwd->pending(), &fwd->current(), sizeof(CallFwdCnfg_t)), 0);
    }
    received();

    // Link down: refused, the pending record as it was.
    const CallFwdCnfg_t pendingBefore = fwd->pending();
    ctl->commMgr()->setVoipApplReady(false);
    // Type, number and dual ring all differ from the values held, so a model that filled the
    // pending record before looking at the link would be caught by the memcmp.
    EXPECT_FALSE(fwd->submitViewData(2, 3, 1, "700", true));
    EXPECT_EQ(std::memcmp(&fwd->pending(), &pendingBefore, sizeof(CallFwdCnfg_t)), 0);
    ctl->commMgr()->setVoipApplReady(true);
    ASSERT_TRUE(fwd->submitViewData(2, 3, 1, "700", true));  // nothing was outstanding

    // An empty number is not looked up.
    fwdFile(Fwd(1, 1, 0, 1, "", 0));
    TestCalls().clear();
    // The destination type here is 1, the same as in the look-up that found a name earlier, so it
    // is the empty number that stops the query.
    EXPECT_EQ(fwd->destinationNumberOrName(), "");
    EXPECT_TRUE(TestCalls().empty());
}

// Takes the two table models through read, success, reject and cancel, then the model that cancels
// all features. The steps build on each other: the entries set up at the start are still expected
// in later signals and images.
TEST_F(FeatureQueueTest, TableForwardAnswers)
{
    ctl->registerCommMgr();
    CallFwdScheduledCnfg_t schedTable;
    DefaultCallFwdScheduledCnfg(&schedTable);
    // One entry is switched on in each table, entry 0 here and entry 1 in the other, so the digits
    // in the expected signals show which position each argument stands for.
    schedTable.entry[0] = Fwd(1, 2, 0, 0, "", 0);
    ASSERT_EQ(WriteCallFwdScheduledCnfg(&schedTable, 0), 1);
    CallFwdNotRegisterCnfg_t nrTable;
    DefaultCallFwdNotRegisterCnfg(&nrTable);
    nrTable.entry[1].enableFlag = 1;
    ASSERT_EQ(WriteCallFwdNotRegisterCnfg(&nrTable, 0), 1);

    std::vector<std::string> seen;
    // The signal has one argument per table entry. Written as digits, "sched 101" means entries 0
    // and 2 are on and entry 1 is off.
    QObject::connect(sch, &CallFwdScheduled::sigCallFwdScheduledRespReceived, [&](bool a, bool b, bool c) {
        seen.push_back(std::string("sched ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0"));
    });
    QObject::connect(nr, &CallFwdNotRegister::sigCallFwdNotRegRespReceived, [&](bool a, bool b, bool c, bool d) {
        seen.push_back(std::string("notreg ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + (d ? "1" : "0"));
    });
    // One handler serves both models and tells them apart by the flag number, 13 or 96. It must
    // not use the loop variable, which is gone by the time a signal arrives.
    for (BaseConfig *m : std::vector<BaseConfig *>{sch, nr})
        QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [&](quint8 f, bool on) {
            seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off"));
        });
    deliver(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_READ_FILE);
    // The flag is a summary of the table: it is on as soon as one entry is on. Here entry 0 of
    // three and entry 1 of four are enough.
    EXPECT_EQ(seen, (std::vector<std::string>{"flag 13 on", "sched 100", "flag 96 on", "notreg 0100"}));

    // Success before any request: nothing; then schedule 2 set to a number
    // and answered with type 2: only entry 2 and the file change.
    seen.clear();
    deliver(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("02000000"));
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(sch->submitViewData(2, 0, 3, 1, "808", false));
    ASSERT_TRUE(sch->submitViewData(2, 0, 3, 1, "808", false));  // the second goes out too
    deliver(IE_CNFG_CALL_FWD_SCHEDULED, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("02000000"));
    // The answer's type 2 replaces the 3 that was requested, while the number stays as sent.
    EXPECT_EQ(sch->destinationType(2), 2);
    EXPECT_EQ(sch->destinationNumber(2), "808");
    EXPECT_EQ(sch->destinationType(0), 0);
    // The table written at the start, with this one entry changed, is the full expected image.
    // Three records of 36 bytes make the 108 bytes compared next, so a change to entry 0 or 1
    // would show.
    schedTable.entry[2] = Fwd(1, 1, 1, 2, "808", 0);
    EXPECT_EQ(Hex(file(CALL_FWD_SCHEDULED_CNFG_FILE).data(), 108), Hex(&schedTable, sizeof(schedTable)));
    EXPECT_EQ(seen, (std::vector<std::string>{"flag 13 on", "sched 101"}));

    // Getters beyond the table answer off or empty.
    EXPECT_FALSE(sch->callFwdScheduledEnableFlag(3));
    // Index 3 is the first past the three scheduled entries and 200 is far beyond them. The table
    // for the unregistered case has four entries, so 4 is its first index outside.
    EXPECT_EQ(sch->destinationNumber(200), "");
    EXPECT_EQ(sch->destinationNumberOrName(3), "");
    EXPECT_FALSE(nr->callFwdNotRegisterSetFlag(4));
    EXPECT_EQ(nr->tacId(4), 0);

    // Cancel all: success clears every flag; a reject changes nothing.
    seen.clear();
    ASSERT_TRUE(nr->submitCancelAll());
    deliver(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_REJECT_RESP);
    // Entry 1 was on from the file and must survive the rejected cancel.
    EXPECT_TRUE(nr->callFwdNotRegisterSetFlag(1));
    ASSERT_TRUE(nr->submitCancelAll());
    deliver(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("01000000"));
    EXPECT_FALSE(nr->callFwdNotRegisterSetFlag(1));
    // The reject announces the old state again, and the success announces the cleared table. With
    // its last entry off, the summary flag 96 goes off too.
    EXPECT_EQ(seen, (std::vector<std::string>{"flag 96 on", "notreg 0100", "flag 96 off", "notreg 0000"}));
    CallFwdNotRegisterCnfg_t onDisk;
    // The table starts at the first byte of the file, so the image can be copied into the struct
    // directly.
    std::memcpy(&onDisk, file(CALL_FWD_NOT_REGISTER_CNFG_FILE).data(), sizeof(onDisk));
    EXPECT_EQ(onDisk.entry[1].enableFlag, 0);

    // Case 3 to a number, answered with type 1: the look-up asks with 0.
    ASSERT_TRUE(nr->submitViewData(3, 2, 3, "600"));
    deliver(IE_CNFG_CALL_FWD_NOT_REGISTER, SUB_IE_CNFG_SUCCESS_RESP, QByteArray::fromHex("01000000"));
    TestCalls().clear();
    EXPECT_EQ(nr->destinationNumberOrName(3), "Carol of the front desk, sales");
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"Contact 0 600"});

    // Cancel-all features: success then reject; an answer without request.
    std::vector<std::string> cancelSeen;
    QObject::connect(cancel, &BaseConfig::sigEnableFlagChanged,
                     [&](quint8 f, bool on) { cancelSeen.push_back(std::to_string(f) + (on ? " on" : " off")); });
    QObject::connect(cancel, &CancelAllFeatures::sigSuccessResponseRecv, [&] { cancelSeen.push_back("success"); });
    deliver(IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_SUCCESS_RESP);
    // Without a request on its way a success brings no signal at all, not even the flag.
    EXPECT_TRUE(cancelSeen.empty());
    ASSERT_TRUE(cancel->submitCancelAllFeatures());
    deliver(IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_SUCCESS_RESP);
    ASSERT_TRUE(cancel->submitCancelAllFeatures());
    deliver(IE_CNFG_CANCEL_ALL_FEATURES, SUB_IE_CNFG_REJECT_RESP);
    // A success gives the flag and then the success signal; a reject gives the flag alone. Flag 36
    // is off in both cases.
    EXPECT_EQ(cancelSeen, (std::vector<std::string>{"36 off", "success", "36 off"}));

    // A request lost on its way (no answer ever) holds nothing back.
    received();
    ASSERT_TRUE(cancel->submitCancelAllFeatures());
    ASSERT_TRUE(cancel->submitCancelAllFeatures());
    // The queue was emptied just above, so the two frames come from these two calls. The second is
    // sent while the first is unanswered.
    EXPECT_EQ(received().size(), 2u);
}

// Files: the staged copy, a short file repaired, a missing file never made.
TEST_F(FeatureQueueTest, FilesAndStagedCopies)
{
    // The same file name is used in two directories: the one the models read and write, and the
    // staging directory an update is taken from.
    const std::string cfg = std::string(CNFG_DIR) + CALL_FWD_CNFG_FILE;
    const std::string staged = std::string(CNFG_STAGING_DIR) + CALL_FWD_CNFG_FILE;
    deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_READ_FILE);
    // Reading a missing file leaves the defaults in memory, type 0 and destination type 4, and
    // writes nothing to disk.
    EXPECT_FALSE(root.exists(cfg));
    EXPECT_EQ(fwd->callFwdType(), 0);
    EXPECT_EQ(fwd->destinationType(), 4);

    CallFwdCnfg_t good = Fwd(1, 3, 2, 1, "444", 1);
    // One byte short of the 36 a record needs. The bytes present include an enable flag of 1.
    root.writeFile(cfg, std::string(reinterpret_cast<const char *>(&good), 35));
    deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_READ_FILE);  // short: rewritten with the defaults
    EXPECT_EQ(file(CALL_FWD_CNFG_FILE).size(), 36u);
    // Off, although the short file began with an enabled record: the model takes the defaults as a
    // whole and no field from a short file.
    EXPECT_FALSE(fwd->callFwdEnableFlag());

    // Order matters: the case without a staged copy has to come before those that write one. Empty
    // bytes mean that no staged file is written.
    const struct {
        const char *name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"staged copy missing", "", false},
        {"staged copy short", std::string(reinterpret_cast<const char *>(&good), 20), false},
        {"staged copy good", std::string(reinterpret_cast<const char *>(&good), sizeof(good)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = file(CALL_FWD_CNFG_FILE);
        if (!c.bytes.empty())
            root.writeFile(staged, c.bytes);
        deliver(IE_CNFG_CALL_FWD, SUB_IE_CNFG_UPDATE_FILE);
        // "taken" can serve as the expected flag because the good record is enabled, while the
        // defaults in force until then are off.
        EXPECT_EQ(fwd->callFwdEnableFlag(), c.taken);
        // A missing or short staged copy leaves the file in use byte for byte as it was; a whole
        // one replaces it completely.
        EXPECT_EQ(file(CALL_FWD_CNFG_FILE), c.taken ? c.bytes : before);
    }
    EXPECT_TRUE(root.toolCalls().empty());  // no shell copy

    // Files the models write are whole images the daemon reads.
    CallFwdCnfg_t daemonView;
    // The daemon's own reader is used here, so size and layout are judged by the other program's
    // rules and not by the model's.
    ASSERT_EQ(CnfgReadImage(cfg.c_str(), CNFG_NO_VERSION, &daemonView, sizeof(daemonView), CNFG_VER_MSG_FILER), 1);
    EXPECT_EQ(std::memcmp(&daemonView, &good, sizeof(good)), 0);
}

// general.cnfg as the daemon writes it: passwords encoded.
void WriteGeneral(quint8 vms, quint8 msgWait, const char *acbNumber, const char *acbName)
{
    GenCnfg_t rec;
    // Fields not set below are then 0, and the copied strings are followed by zeros up to the end
    // of their arrays.
    std::memset(&rec, 0, sizeof(rec));
    // Both passwords go into the record as plain text and are encoded on the way to the file. The
    // tests below rely on these exact values when they unlock, compare and search the log.
    std::strcpy(rec.ftpPassword, "Sys#pw7");
    std::strcpy(rec.userPassword, "2580");
    rec.vmsCount = vms;
    rec.msgWaitCount = msgWait;
    std::strcpy(rec.acbNumber, acbNumber);
    std::strcpy(rec.acbName, acbName);
    ValidateWriteGenCnfg(&rec, 0);  // the file is written before the account tool runs
}

// One long sequence on a single model: no file, the daemon's file, message counts, lock, password
// change, walk-in and call-back cancel. Each step starts from what the one before it left, so the
// steps can't be reordered freely.
TEST_F(FeatureQueueTest, GeneralSettings)
{
    ctl->registerCommMgr();
    // Created before the first password is handled, so the search at the end covers the log of the
    // whole test.
    LogCapture log;
    const std::string genPath = std::string(CNFG_DIR) + GEN_CNFG_FILE;

    // No general.cnfg: the default user password in memory, no file made.
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_READ_FILE);
    EXPECT_FALSE(root.exists(genPath));
    EXPECT_EQ(gen->userPassword(), "7046");
    EXPECT_EQ(gen->defaultUserPassword(), "7046");
    EXPECT_EQ(gen->current().ftpPassword[0], '\0');
    root.writeFile(GeneralCnfg::kDefaultUserPasswordFile, "1470\n");
    // The file's text takes the place of the built-in default, without its line end.
    EXPECT_EQ(gen->defaultUserPassword(), "1470");

    std::vector<std::string> seen;
    const auto note = [&](const std::string &s) { seen.push_back(s); };
    QObject::connect(gen, &BaseConfig::sigEnableFlagChanged,
                     [&](quint8 f, bool on) { note(std::to_string(f) + (on ? " on" : " off")); });
    QObject::connect(gen, &GeneralCnfg::sigKeypadLockEnableflagChanged, [&] { note("keypad"); });
    QObject::connect(gen, &GeneralCnfg::sigAcbEnableFlagChanged, [&] { note("acb"); });
    QObject::connect(gen, &GeneralCnfg::sigUserPasswordChanged, [&] { note("password"); });
    QObject::connect(gen, &GeneralCnfg::sigWalkInEnableFlagChanged, [&] { note("walkin"); });
    QObject::connect(gen, &GeneralCnfg::sigVmsCountChanged, [&](quint8 f, quint8 n, bool tone) {
        note("badge " + std::to_string(f) + " " + std::to_string(n) + (tone ? " tone" : ""));
    });
    QObject::connect(gen, &GeneralCnfg::sigAcbChanged, [&](bool on, QString name, QString number) {
        note(std::string("acb changed ") + (on ? "1" : "0") + " '" + name.toStdString() + "' " + number.toStdString());
    });
    QObject::connect(gen, &GeneralCnfg::sigRepeatAlarmEnableFlagChanged,
                     [&](bool on) { note(std::string("repeat ") + (on ? "1" : "0")); });

    // The daemon's file: the ACB entry has no name; 2 + 1 messages.
    WriteGeneral(2, 1, "201", "");
    const std::string daemonImage = root.readFile(genPath);
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_READ_FILE);
    // The full list in order. The lock, call-back, password and walk-in signals come just before
    // their numbered flags. The badge shows 2 + 1 = 3 with a tone, since the total rose from the
    // reset value.
    EXPECT_EQ(seen, (std::vector<std::string>{"acb changed 1 '' 201", "31 off", "keypad", "42 off", "43 off", "acb",
                                              "52 off", "password", "33 off", "14 off", "walkin", "32 off", "45 on",
                                              "badge 47 3 tone", "repeat 0"}));
    EXPECT_EQ(gen->userPassword(), "2580");
    // The call-back counts as set by its number, 201, though the name is empty.
    EXPECT_TRUE(gen->acbEnableFlag());
    EXPECT_EQ(std::memcmp(gen->current().ftpPassword, daemonImage.data(), GEN_PASSWORD_LEN), 0);  // kept encoded

    // The badge rule: the same total again, a fall to 0, then 200 + 100.
    const struct {
        quint8 vms, msg;
        const char *badge;
    } counts[] = {{2, 1, "badge 47 3"}, {0, 0, "badge 47 0"}, {200, 100, "badge 47 44 tone"}};
    // The tone goes with a rise of the total alone: 3 after 3 and 0 after 3 are silent, 300 after
    // 0 sounds. The badge number has 8 bits, so 300 is shown as 300 - 256 = 44.
    for (const auto &c : counts) {
        WriteGeneral(c.vms, c.msg, "201", "");
        seen.clear();
        deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_READ_FILE);
        // The badge is the last signal but one, before the repeat alarm, so the list needs at
        // least two entries for the index below.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[seen.size() - 2], c.badge);
    }
    // The total is kept in full and not as the 44 of the badge. Compared in 8 bits, a rise from
    // 200 to 300 would look like a fall.
    EXPECT_EQ(GeneralCnfg::lastMsgTotal(), 300);

    // Lock: nothing changes until the success; then only the keypad lock
    // is announced and the file carries the user password encoded.
    seen.clear();
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);  // nothing outstanding
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(gen->submitKeypadLockData("2580"));
    ASSERT_TRUE(gen->submitKeypadLockData("2580"));  // the second goes out too
    // Two requests are out and the model still reports unlocked; the state follows the answer and
    // not the request.
    EXPECT_FALSE(gen->keypadLockEnableflag());
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_TRUE(gen->keypadLockEnableflag());
    EXPECT_EQ(seen, (std::vector<std::string>{"keypad", "42 on"}));

    // Password change, then a rejected walk-in (only walk-in announced).
    ASSERT_TRUE(gen->submitUserPasswordData("2580", "9173"));
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(gen->userPassword(), "9173");
    seen.clear();
    ASSERT_TRUE(gen->submitWalkInData("205", "3141"));
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_REJECT_RESP);
    // The rejected walk-in is announced as off, its unchanged state, and none of the other
    // settings are repeated.
    EXPECT_EQ(seen, (std::vector<std::string>{"walkin", "32 off"}));
    ASSERT_TRUE(gen->submitWalkInData("205", "3141"));
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_TRUE(gen->walkInEnableFlag());

    // The daemon reads both passwords plain from what the model wrote.
    ASSERT_EQ(ReadFeatureCnfg(), 0);  // the other feature files are absent
    GenCnfg_t daemonView;
    std::memset(&daemonView, 0, sizeof(daemonView));
    // Fills in the passwords the daemon side holds after its read of the files. The record was
    // zeroed, so a password that could not be read would stay empty.
    PresetGenCnfgPasswords(&daemonView);
    EXPECT_STREQ(daemonView.userPassword, "9173");
    // The model never sets this password, yet it rewrote the file several times; it must come
    // through those writes unchanged.
    EXPECT_STREQ(daemonView.ftpPassword, "Sys#pw7");
    GenCnfg_t onDisk;
    std::memcpy(&onDisk, root.readFile(genPath).data(), sizeof(onDisk));
    // The lock came from an earlier request than the walk-in. Both being 1 shows that a later
    // success writes the earlier settings along and does not drop them.
    EXPECT_EQ(onDisk.keypadLock, 1);
    EXPECT_EQ(onDisk.walkinStatus, 1);

    // The ACB cancel clears the entry on success.
    ASSERT_TRUE(gen->submitAcbData());
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_FALSE(gen->acbEnableFlag());
    EXPECT_EQ(gen->acbNumber(), "");

    // Checks each log line for each password used here, including the walk-in one and both
    // defaults. A password inside a longer line is found as well.
    for (const std::string &line : log.texts())
        for (const char *secret : {"2580", "9173", "3141", "Sys#pw7", "7046", "1470"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The daemon's golden images, as the models read them.
TEST_F(FeatureQueueTest, GoldenImagesOfTheDaemon)
{
    // The same short name picks the golden image and, with ".cnfg" added, the file the model
    // reads.
    for (const char *name : {"general", "callFwd", "callFwdScheduled", "callFwdNotRegister"})
        root.writeFile(std::string(CNFG_DIR) + name + ".cnfg", cfgtest::Golden(name));
    for (IeCnfg_e ie : {IE_CNFG_GENERAL, IE_CNFG_CALL_FWD, IE_CNFG_CALL_FWD_SCHEDULED, IE_CNFG_CALL_FWD_NOT_REGISTER})
        deliver(ie, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(gen->userPassword(), "1234");
    EXPECT_EQ(gen->acbNumber(), "2001");
    EXPECT_EQ(gen->acbName(), "Reception");
    EXPECT_EQ(gen->vmsCount(), 3);
    EXPECT_EQ(gen->msgWaitCount(), 4);
    EXPECT_TRUE(gen->keypadLockEnableflag());
    EXPECT_TRUE(gen->walkInEnableFlag());
    // The model keeps this password as the encoded bytes from the start of the file; it is not
    // decoded on reading.
    EXPECT_EQ(std::memcmp(gen->current().ftpPassword, cfgtest::Golden("general").data(), GEN_PASSWORD_LEN), 0);

    EXPECT_TRUE(fwd->callFwdEnableFlag());
    EXPECT_EQ(fwd->callFwdType(), 2);
    EXPECT_EQ(fwd->tacId(), 2);
    EXPECT_EQ(fwd->destinationType(), 2);
    EXPECT_EQ(fwd->destinationNumber(), "5551234");
    EXPECT_TRUE(fwd->dualRing());

    // The entries differ on purpose in flag, number and dual ring, so a wrong offset between table
    // entries would give a wrong answer somewhere here.
    EXPECT_FALSE(sch->callFwdScheduledEnableFlag(0));
    EXPECT_TRUE(sch->callFwdScheduledEnableFlag(1));
    EXPECT_EQ(sch->callFwdType(1), 1);
    EXPECT_EQ(sch->destinationNumber(1), "300");
    EXPECT_EQ(sch->destinationType(2), 0);
    EXPECT_TRUE(sch->dualRing(2));

    EXPECT_TRUE(nr->callFwdNotRegisterSetFlag(3));
    EXPECT_EQ(nr->tacId(3), 2);
    EXPECT_EQ(nr->destinationType(3), 2);
    EXPECT_EQ(nr->destinationNumber(3), "700");

    // Written back as read: the same images.
    ctl->registerCommMgr();
    // Feature 43 toggles one setting, which makes the model write its whole record. The rest of
    // the image can then be checked for damage.
    ASSERT_TRUE(gen->submitViewData(43));
    deliver(IE_CNFG_GENERAL, SUB_IE_CNFG_SUCCESS_RESP);
    const std::string written = file(GEN_CNFG_FILE);
    GenCnfg_t daemonView;
    // The sizes must agree before the copy, which takes as many bytes as the struct has.
    ASSERT_EQ(written.size(), sizeof(daemonView));
    std::memcpy(&daemonView, written.data(), sizeof(daemonView));
    EXPECT_EQ(daemonView.clirStatus, 1);
    EXPECT_EQ(written.substr(0, GEN_PASSWORD_LEN), cfgtest::Golden("general").substr(0, GEN_PASSWORD_LEN));
    // Forgets the passwords the daemon side holds from before, so the values checked below have to
    // come from the file the model wrote.
    ClearGenCnfgPasswords();
    ReadFeatureCnfg();
    std::memset(&daemonView, 0, sizeof(daemonView));
    PresetGenCnfgPasswords(&daemonView);
    EXPECT_STREQ(daemonView.userPassword, "1234");
    EXPECT_STREQ(daemonView.ftpPassword, "Adm1n");
}

}  // namespace

#include "CallFeatureTest.moc"
