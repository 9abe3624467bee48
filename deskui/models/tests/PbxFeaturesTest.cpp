// Ring mute with its LED and localConfig.xml, the SA-mode requests and
// answers, and the one-touch transfer number: the bytes on the real queue
// and the files left behind.
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "FeatureRequests.h"
#include "DepGrpCallFwd.h"
#include "FavContact.h"
#include "LocalConfig.h"
#include "ModelFixture.h"
#include "OneTouchTransfer.h"
#include "SAMode.h"

#include "common/CnfgFiles.h"
#include "config/ContactCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#include <QAbstractItemModelTester>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The exact text expected in the file afterwards, not just equivalent XML: RingMute compares the
// whole file with it, so the declaration, the line breaks and the final newline all count. Any
// integer can be passed, which is how out-of-range flags such as 7 are stored.
std::string LocalXml(int flag)
{
    return "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<LOCAL_CONFIG>\n<RING_MUTE_FLAG>" + std::to_string(flag) +
           "</RING_MUTE_FLAG>\n</LOCAL_CONFIG>\n";
}

// A Signal message of one IE (type 8), as the GUI frames it.
std::string RingMuteFrame(int flag)
{
    // A flag other than 0 becomes the payload byte 01, so 2 and 1 give the same frame.
    std::string hex = ConfigFrameHex(21, 31, flag ? "01" : "00");
    // Characters 2 and 3 of the hex text are the second byte of the frame, the message type.
    // ConfigFrameHex() has filled in the type of a configuration message there, and everything
    // else in the frame is kept.
    hex.replace(2, 2, "08");
    return hex;
}

// Gives two lower-case hex digits for each byte, the form in which received() returns frames. n is
// a size in bytes, so a length smaller than the structure gives the hex of its first bytes only.
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// Fixture for tests that choose the stored files before the models are made. A test body calls
// build() itself, and may call TearDown() and build() again to act out a restart. The files under
// root outlive such a restart, which is what lets a test check that a setting was kept.
class PbxFeaturesTest : public ControllerFixture {
protected:
    // Reads localXml, which build() sets before it calls ControllerFixture::SetUp(). The file is
    // written before the models are registered, so that LocalConfig finds it when it is
    // constructed.
    void installFactories() override
    {
        if (!localXml.empty())
            root.writeFile(std::string(CNFG_DIR) + LOCAL_CONFIG_XML_FILE, localXml);
        RegisterDeskModels();
    }
    // Empty on purpose: gtest calls SetUp() before the test body, which would construct the models
    // before the body could store a file for them.
    void SetUp() override {}
    // Starts the controller and models with xml as the stored local configuration; an empty text
    // writes no file but does not remove one that is there. The model pointers are fetched anew on
    // each call, since those of an earlier build() belong to models that are gone.
    void build(const std::string &xml = "")
    {
        localXml = xml;
        ControllerFixture::SetUp();
        local = model->model<LocalConfig>();
        sa = model->model<SAMode>();
        transfer = model->model<OneTouchTransfer>();
        ASSERT_TRUE(local && sa && transfer);
        // Each LED signal is kept as text, for example "134 on", so that a test can compare
        // features, states and their order in one step. The connection is made on each build()
        // because the LocalConfig object is a new one.
        QObject::connect(local, &LocalConfig::sigLedIndicationUpdate, [this](Feature_e f, bool on) {
            leds.push_back(std::to_string(int(f)) + (on ? " on" : " off"));
        });
    }
    // gtest also calls this after the test body. Loops that tear down by hand set ctl to nullptr
    // afterwards, and the check then keeps the base class from tearing down a second time.
    void TearDown() override
    {
        if (ctl != nullptr)
            ControllerFixture::TearDown();
    }
    std::string localFile() { return root.readFile(std::string(CNFG_DIR) + LOCAL_CONFIG_XML_FILE); }

    // Text for the next build(); empty means that installFactories() writes no file.
    std::string localXml;
    LocalConfig *local = nullptr;
    SAMode *sa = nullptr;
    OneTouchTransfer *transfer = nullptr;
    // Grows across builds until a test clears it; build() does not.
    Strings leds;
};

TEST_F(PbxFeaturesTest, WiresOfTheFeatureModelsAreMade)
{
    build();
    // An unresolved connection is reported as text that begins with the name of its model, so a
    // prefix check is enough to find those of the four models tested here. Entries of other models
    // do not fail this test.
    for (const QString &u : ctl->unresolved())
        for (const char *name : {"LocalConfig", "SAMode", "OneTouchTransfer", "DepGrpCallFwd"})
            EXPECT_FALSE(u.startsWith(name)) << u.toStdString();
}

// Each row is one start of the phone: store a file, construct the models, act, then compare the
// frames sent, the LED signals and the file left behind. The rows do not depend on each other,
// because the file, the LED record and the models are renewed for each one.
TEST_F(PbxFeaturesTest, RingMute)
{
    const struct {
        const char *name;
        std::string stored;  // empty: no file
        // The flag straight after construction. A stored 2 is kept as 2, while 7 and a file with
        // another root element give 0.
        int loaded;
        std::function<void(LocalConfig *)> act;
        // Whether the link to the peer is registered before act runs. The row without it expects
        // the toggle to return false and to leave the LED and the file alone.
        bool linked;
        Strings frames;
        Strings leds;
        // The flag value in the file at the end. A stored 2 counts as on: the toggle sends 00 and
        // stores 0, while the update for a key that is still there sends 01 and stores 1, so the 2
        // does not survive either action. With no file, or with one that is not accepted, the
        // model writes a file holding 0.
        int file;
    } cases[] = {
        {"first start", "", 0, [](LocalConfig *) {}, true, {}, {}, 0},
        {"stored 2, toggle", LocalXml(2), 2, [](LocalConfig *l) { l->submitRingMuteFlag(); }, true,
         {RingMuteFrame(0)}, {"134 off"}, 0},
        {"stored 2, key still there", LocalXml(2), 2, [](LocalConfig *l) { l->ringMuteFeatureUpdate(false); }, true,
         {RingMuteFrame(1)}, {"134 on"}, 1},
        {"stored 7", LocalXml(7), 0, [](LocalConfig *) {}, true, {}, {}, 0},
        {"not a local configuration", "<?xml version='1.0' ?>\n<OTHER><RING_MUTE_FLAG>1</RING_MUTE_FLAG></OTHER>\n", 0,
         [](LocalConfig *) {}, true, {}, {}, 0},
        {"two toggles", "", 0,
         [](LocalConfig *l) {
             // Starting without a file the flag is 0, so this call sends 01 and lights the LED,
             // and the next one sends 00 and turns it off. The file ends at 0 again, as the last
             // toggle left it.
             l->submitRingMuteFlag();
             l->submitRingMuteFlag();
         },
         true, {RingMuteFrame(1), RingMuteFrame(0)}, {"134 on", "134 off"}, 0},
        {"link down", LocalXml(1), 1, [](LocalConfig *l) { EXPECT_FALSE(l->submitRingMuteFlag()); }, false, {}, {}, 1},
        {"key removed", LocalXml(1), 1, [](LocalConfig *l) { l->ringMuteFeatureUpdate(true); }, true,
         {RingMuteFrame(0)}, {"134 off"}, 0},
        {"power-on", LocalXml(1), 1, [](LocalConfig *l) { l->ringMuteFlagOnIdle(); }, true, {RingMuteFrame(1)},
         {"134 on"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // build() only writes a file when it is given text, so a file left by the row before would
        // otherwise be loaded in the "first start" and "two toggles" rows.
        std::remove(root.path(std::string(CNFG_DIR) + LOCAL_CONFIG_XML_FILE).c_str());
        build(c.stored);
        EXPECT_EQ(local->ringMuteFlag(), c.loaded);
        // Done after the loaded flag has been checked and before act, so that anything the models
        // had sent at construction would show up in the check that follows.
        if (c.linked)
            ctl->registerCommMgr();
        EXPECT_TRUE(received().empty());  // nothing at construction
        c.act(local);
        // received() hands over the frames that arrived since its last call, so this sees just
        // what act caused.
        EXPECT_EQ(received(), c.frames);
        EXPECT_EQ(leds, c.leds);
        EXPECT_EQ(localFile(), LocalXml(c.file));
        // xmllint parses the file independently of the program's own XML code. It has to be
        // installed where the tests run: std::system() returns something other than 0 when the
        // command is not found, and the row then fails.
        const std::string xmllint = "xmllint --noout " + root.path(std::string(CNFG_DIR) + LOCAL_CONFIG_XML_FILE);
        EXPECT_EQ(std::system(xmllint.c_str()), 0);
        // Must be emptied by hand, or the next row would be compared with this row's LED signals
        // as well.
        leds.clear();
        TearDown();
        // Tells TearDown() that nothing is left to take down when gtest calls it after the last
        // row.
        ctl = nullptr;
    }
}

// Builds the payload of a password request. pw and its NUL must fit the password field; the
// longest one used here has 12 characters.
SaPasswordReq_t PasswordReq(const char *pw)
{
    SaPasswordReq_t r;
    // Zeroes the bytes behind the password too. The test compares the whole structure byte for
    // byte, so leftover stack contents would make it fail at random.
    std::memset(&r, 0, sizeof(r));
    std::strcpy(r.password, pw);
    return r;
}

// Builds the payload of a day/night set or status query. One block holds both values: the password
// at its start and the mode at SA_DAY_NIGHT_MODE_OFFSET.
SaDayNightReq_t DayNightReq(quint8 command, const char *pw, quint32 mode)
{
    SaDayNightReq_t r;
    std::memset(&r, 0, sizeof(r));
    r.saCommand = command;
    // Copies the characters without their NUL; the zeroes from memset end the text when it is
    // shorter than its space.
    std::memcpy(r.block, pw, std::strlen(pw));
    // Copied as four bytes in the byte order of the machine. memcpy also works when the offset is
    // not aligned for a 32-bit value, which a pointer cast would not guarantee.
    std::memcpy(r.block + SA_DAY_NIGHT_MODE_OFFSET, &mode, 4);
    return r;
}

TEST_F(PbxFeaturesTest, SaModeRequests)
{
    build();
    ctl->registerCommMgr();
    // Builds the expected frame of element 28. Sub-element 10 carries both the password check and
    // the day/night set, which differ in their payload structure; 11 carries the status query.
    const auto frame = [](int sub, const void *p, size_t n) { return ConfigFrameHex(28, sub, Hex(p, n)); };
    const SaPasswordReq_t pw4 = PasswordReq("1234"), pw12 = PasswordReq("123456789012");
    // The status query takes no mode from the caller, yet its frame has 5 in the mode field, where
    // a set carries the mode asked for, here 3.
    const SaDayNightReq_t set3 = DayNightReq(32, "1234", 3), query = DayNightReq(32, "123456789012", 5);
    // Covers the edges of the password length: 4 and 12 characters are sent, 3 and 13 are refused.
    // The upper limit is checked for all three kinds of request.
    const struct {
        const char *name;
        std::function<bool()> call;
        Strings frames;
    } cases[] = {
        {"3 characters", [&] { return sa->submitViewData("123"); }, {}},
        {"13 characters", [&] { return sa->submitViewData("1234567890123"); }, {}},
        {"4 characters", [&] { return sa->submitViewData("1234"); }, {frame(10, &pw4, sizeof(pw4))}},
        {"12 characters", [&] { return sa->submitViewData("123456789012"); }, {frame(10, &pw12, sizeof(pw12))}},
        {"day/night set", [&] { return sa->submitDayNightMode("1234", 3); }, {frame(10, &set3, sizeof(set3))}},
        {"status query", [&] { return sa->submitViewData("123456789012", 32); }, {frame(11, &query, sizeof(query))}},
        {"query with 13 characters", [&] { return sa->submitViewData("1234567890123", 32); }, {}},
        {"set with 13 characters", [&] { return sa->submitDayNightMode("1234567890123", 1); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A row without frames is a refused call, so the same list gives the expected return
        // value: false together with nothing on the queue.
        EXPECT_EQ(c.call(), !c.frames.empty());
        EXPECT_EQ(received(), c.frames);
        model->UpdateConfigData(IE_CNFG_SA_MODE, SUB_IE_CNFG_REJECT_RESP, nullptr, 0);  // ends it
    }
}

// Checks what each answer means for the request it belongs to. The rows form one sequence on a
// single model: password and mode carry over from row to row, so moving or removing a row changes
// what the later ones must expect.
TEST_F(PbxFeaturesTest, SaModeAnswers)
{
    build();
    ctl->registerCommMgr();
    Strings seen;
    // Makes a slot that appends a fixed word. The inner lambda copies the pointer what, because
    // the parameter itself is gone when the signal fires; the string literals passed in live as
    // long as the program.
    const auto record = [&](const char *what) { return [&seen, what] { seen.push_back(what); }; };
    QObject::connect(sa, &SAMode::sigStopProcessing, record("stop"));
    QObject::connect(sa, &SAMode::sigOpenSAModeList, record("list"));
    QObject::connect(sa, &SAMode::sigResetPassowrd, record("reset"));
    QObject::connect(sa, &SAMode::sigCloseSAModeFeature, record("close"));
    QObject::connect(sa, &SAMode::sigLocalErrorReceived, record("local error"));
    QObject::connect(sa, &SAMode::sigOpenSAModeMenufeature, [&](quint8 f) { seen.push_back("menu " + std::to_string(f)); });
    // Delivers an answer straight to the model, without the queue. A length of 0 is an answer
    // without data. Otherwise len is the length announced for resp, so 19 presents an answer one
    // byte short of the 20 that the model takes as whole.
    const auto answer = [&](SubIeCnfg_e sub, quint32 mode = 0, quint16 len = 0) {
        SaDayNightResp_t resp;
        std::memset(&resp, 0, sizeof(resp));
        resp.dayNightMode = mode;
        model->UpdateConfigData(IE_CNFG_SA_MODE, sub, len ? &resp : nullptr, len);
    };
    // The accepted password 4321 is held through the status queries and changes, and also when a
    // change is rejected; only the rejected password check clears it. Status 3 sets the mode to 3,
    // and status 5, which is not accepted as a mode, brings it back to 1. An accepted change to 2
    // leaves the mode at 1: here only a status answer moves it.
    const struct {
        const char *name;
        std::function<bool()> request;
        std::function<void()> reply;
        // Signals in the order they must come. "stop" is first wherever a request was waiting, and
        // an answer that nobody asked for emits nothing.
        Strings emitted;
        const char *password;
        int mode;
    } cases[] = {
        {"password accepted", [&] { return sa->submitViewData("4321"); }, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP); },
         {"stop", "list"}, "4321", 1},
        {"unsolicited success", [] { return true; }, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP); }, {}, "4321", 1},
        {"status 3", [&] { return sa->submitViewData("4321", 32); }, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 3, 20); },
         {"stop", "menu 32"}, "4321", 3},
        {"status 5", [&] { return sa->submitViewData("4321", 32); }, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 5, 20); },
         {"stop", "menu 32"}, "4321", 1},
        {"short status", [&] { return sa->submitViewData("4321", 32); },
         [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 2, 19); }, {"stop", "local error"}, "4321", 1},
        {"change accepted", [&] { return sa->submitDayNightMode("4321", 2); },
         [&] { answer(SUB_IE_CNFG_SUCCESS_RESP); }, {"stop", "close"}, "4321", 1},
        {"change rejected", [&] { return sa->submitDayNightMode("4321", 2); }, [&] { answer(SUB_IE_CNFG_REJECT_RESP); },
         {"stop"}, "4321", 1},
        {"local error", [&] { return sa->submitDayNightMode("4321", 2); },
         [&] { answer(SUB_IE_CNFG_LOCAL_ERROR_RESP); }, {"stop", "local error"}, "4321", 1},
        {"password rejected", [&] { return sa->submitViewData("9999"); }, [&] { answer(SUB_IE_CNFG_REJECT_RESP); },
         {"stop", "reset"}, "", 1},
        {"unsolicited reject", [] { return true; }, [&] { answer(SUB_IE_CNFG_REJECT_RESP); }, {}, "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // The unsolicited rows return true without sending anything, so that they pass here and
        // only deliver the answer.
        ASSERT_TRUE(c.request());
        // Drops the request frame, whose bytes SaModeRequests checks, so that frames do not pile
        // up on the queue.
        received();
        c.reply();
        EXPECT_EQ(seen, c.emitted);
        EXPECT_EQ(sa->getSAPassword().toStdString(), c.password);
        EXPECT_EQ(sa->getDayNightMode(), c.mode);
    }
}

// The file is 8 bytes: a version byte of 1, then 7 bytes for the number and its NUL. The test
// first loads different stored files, then stores a number and reads it back after a restart.
TEST_F(PbxFeaturesTest, OneTouchTransferNumber)
{
    const std::string path = std::string(CNFG_DIR) + ONE_TOUCH_TRANSFER_CNFG_FILE;
    // The stored texts are split after the version byte because a hex escape takes in all hex
    // digits that follow it: "\x0155" would be a single escape. The length 8 is given since the
    // constructor would otherwise stop at the first zero byte. Another version, or seven digits
    // with no room for a NUL, loads as no number and is replaced on disk by the empty default.
    const struct {
        const char *name;
        std::string stored;  // empty: no file
        const char *number;
        std::string file;
    } cases[] = {
        {"first start", "", "", std::string("\x01") + std::string(7, '\0')},
        {"version 2", std::string("\x02" "55\0\0\0\0\0", 8), "", std::string("\x01") + std::string(7, '\0')},
        {"stored 55", std::string("\x01" "55\0\0\0\0\0", 8), "55", std::string("\x01" "55\0\0\0\0\0", 8)},
        {"no NUL", std::string("\x01" "1234567", 8), "", std::string("\x01") + std::string(7, '\0')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file outlives each restart, so without this the "first start" row could find an
        // earlier one.
        std::remove(root.path(path).c_str());
        if (!c.stored.empty())
            root.writeFile(path, c.stored);
        build();
        EXPECT_EQ(transfer->getOneTouchTramsferNum().toStdString(), c.number);
        EXPECT_EQ(root.readFile(path), c.file);
        TearDown();
        ctl = nullptr;
    }
    build();
    // An empty number is refused, and so is one of seven characters, as the field has room for six
    // and the NUL.
    EXPECT_FALSE(transfer->submitViewData(""));
    EXPECT_FALSE(transfer->submitViewData("1234567"));
    ASSERT_TRUE(transfer->submitViewData("1234"));
    // The file is complete as soon as the call returns, without an answer from the peer: version
    // byte, four digits and three zero bytes.
    EXPECT_EQ(root.readFile(path), std::string("\x01" "1234\0\0\0", 8));
    // A restart without touching the file. The number read afterwards can only come from disk, as
    // the model that stored it is gone.
    TearDown();
    build();
    EXPECT_EQ(transfer->getOneTouchTramsferNum(), "1234");
}

// Builds settings for both directions, as the expected payload of a request and as the daemon's
// answer. The memset matters for the comparison by bytes, as unused characters and padding must be
// zero. group and dest must fit their fields with the NUL.
DepGrpCallFwdCnfg_t DepSettings(const char *group, quint8 enable, quint32 type, quint32 destType, const char *dest)
{
    DepGrpCallFwdCnfg_t c;
    std::memset(&c, 0, sizeof(c));
    std::strcpy(c.depGrpNumber, group);
    c.enableFlag = enable;
    c.callFwdType = type;
    c.destType = destType;
    std::strcpy(c.destNumber, dest);
    return c;
}

TEST_F(PbxFeaturesTest, DepartmentGroupRequestsAndAnswers)
{
    build();
    // Fetched here because the fixture does not hold this model; the pointer is valid until the
    // controller is torn down.
    DepGrpCallFwd *dep = model->model<DepGrpCallFwd>();
    ASSERT_NE(dep, nullptr);
    ctl->registerCommMgr();
    Strings seen;
    QObject::connect(dep, &DepGrpCallFwd::sigStopPorocessing, [&](quint8 r) { seen.push_back("stop " + std::to_string(r)); });
    QObject::connect(dep, &DepGrpCallFwd::sigLocalErrorReceived, [&] { seen.push_back("local error"); });
    QObject::connect(dep, &BaseConfig::sigEnableFlagChanged,
                     [&](quint8 f, bool on) { seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off")); });
    // A set sends the whole structure, while a query passes n as 7 and so expects only the group
    // number, which is the first field of the structure.
    const auto frame = [](int sub, const DepGrpCallFwdCnfg_t &c, size_t n = sizeof(DepGrpCallFwdCnfg_t)) {
        return ConfigFrameHex(27, sub, Hex(&c, n));
    };
    // The settings the daemon reports for group 501. They differ in every field from those of the
    // set requests, so the last checks can tell which of them the model held.
    const DepGrpCallFwdCnfg_t held = DepSettings("501", 1, 2, 1, "2041234");
    // Delivers the first len bytes of held. 24 is taken as a whole answer, 23 as a short one.
    const auto answer = [&](SubIeCnfg_e sub, quint16 len = 0) {
        model->UpdateConfigData(IE_CNFG_DEP_GRP_CALL_FORWARD, sub, len ? &held : nullptr, len);
    };
    // The rows run on one model and build on each other. A set before any query goes out with an
    // empty group; after the answered query it carries 501. Types and destination types of 3 are
    // accepted, while type 5 and destination type 4 are refused, as are 7 characters for a group
    // and 8 for a destination. The cancel repeats the held settings with the enable flag 0, not
    // those of the failed set before it.
    const struct {
        const char *name;
        std::function<bool()> request;
        Strings frames;
        std::function<void()> reply;
        // Query answers end in "stop" with 0 for success, 1 for a rejection and 2 for a short
        // answer. The answers to a set or a cancel give "flag 131 off" instead, whether they
        // succeed, fail or are rejected.
        Strings emitted;
    } cases[] = {
        {"empty group", [&] { return dep->submitViewData(QString()); }, {}, [] {}, {}},
        {"7-character group", [&] { return dep->submitViewData(QString("1234567")); }, {}, [] {}, {}},
        {"set before a query", [&] { return dep->submitViewData(0, 2, "77"); }, {frame(10, DepSettings("", 1, 0, 2, "77"))},
         [&] { answer(SUB_IE_CNFG_SUCCESS_RESP); }, {"flag 131 off"}},
        {"type 5", [&] { return dep->submitViewData(5, 1, "77"); }, {}, [] {}, {}},
        {"destination type 4", [&] { return dep->submitViewData(1, 4, "77"); }, {}, [] {}, {}},
        {"8-character destination", [&] { return dep->submitViewData(1, 1, "12345678"); }, {}, [] {}, {}},
        {"query, short answer", [&] { return dep->submitViewData(QString("501")); },
         {frame(11, DepSettings("501", 0, 0, 0, ""), 7)}, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 23); },
         {"local error", "stop 2"}},
        {"query rejected", [&] { return dep->submitViewData(QString("501")); },
         {frame(11, DepSettings("501", 0, 0, 0, ""), 7)}, [&] { answer(SUB_IE_CNFG_REJECT_RESP); }, {"stop 1"}},
        {"query answered", [&] { return dep->submitViewData(QString("501")); },
         {frame(11, DepSettings("501", 0, 0, 0, ""), 7)}, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 24); }, {"stop 0"}},
        {"unsolicited", [] { return false; }, {}, [&] { answer(SUB_IE_CNFG_SUCCESS_RESP, 24); }, {}},
        {"set 3 to 7-digit number", [&] { return dep->submitViewData(3, 3, "1234567"); },
         {frame(10, DepSettings("501", 1, 3, 3, "1234567"))}, [&] { answer(SUB_IE_CNFG_LOCAL_ERROR_RESP); },
         {"local error", "flag 131 off"}},
        {"cancel", [&] { return dep->submitViewData(); }, {frame(10, DepSettings("501", 0, 2, 1, "2041234"))},
         [&] { answer(SUB_IE_CNFG_REJECT_RESP); }, {"flag 131 off"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Also covers the unsolicited row, whose request sends nothing and returns false.
        EXPECT_EQ(c.request(), !c.frames.empty());
        EXPECT_EQ(received(), c.frames);
        c.reply();
        EXPECT_EQ(seen, c.emitted);
    }
    // The held settings are those of the last query answered.
    EXPECT_TRUE(dep->getEnableFlag());
    // Still 501 with type 2 and its number, although a set with type 3 and a cancel went out
    // later: both were turned down, so neither may change what is held.
    EXPECT_EQ(dep->getDepGrpNumber(), "501");
    EXPECT_EQ(dep->getCallFwdType(), 2);
    EXPECT_EQ(dep->getDestinationNumber(), "2041234");
    EXPECT_EQ(dep->getDepGrpNameNumber(), "2041234");  // no directory here
}

// Builds one directory record with two port types. Which of them decides whether the station is
// listed as a department group depends on the server type, as the test below shows.
StationContactCnfg_t Station(const char *name, const char *number, quint32 port, quint32 qrbPort)
{
    StationContactCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.name, name);
    std::strcpy(e.number, number);
    e.portType = port;
    e.qrbPortType = qrbPort;
    return e;
}

TEST_F(PbxFeaturesTest, DepartmentGroupListAndSearch)
{
    // The table has its full size, and the records that are not filled in stay zero, which makes
    // them read as empty. The records set below differ in their two port types, and two of them
    // lack a name or a number and must not be listed under either server type.
    std::vector<StationContactCnfg_t> t(STATION_CONTACT_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(StationContactCnfg_t));
    t[0] = Station("sales", "301", 11, 0);
    t[1] = Station("Desk", "302", 0, 1);
    t[2] = Station("", "303", 11, 1);
    t[3] = Station("No number", "", 11, 1);
    t[4] = Station("a.b team", "304", 11, 1);
    t[5] = Station("axb team", "305", 11, 1);
    t[6] = Station("Service", "306", 11, 0);
    // Written to the live directory before the models are made; the 0 selects it, and the path
    // read further down is this same file.
    ASSERT_EQ(WriteStationContactCnfg(t.data(), 0), 1);
    build();
    DepGrpCallFwd *dep = model->model<DepGrpCallFwd>();
    ASSERT_NE(dep, nullptr);
    // In Fatal mode a broken rule of the Qt model interface, such as a row change that is not
    // announced, ends the test program at once. It watches all the reloads and searches below.
    QAbstractItemModelTester tester(dep->filterModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto shown = [&] {
        Strings out;
        for (int r = 0; r < dep->filterModel()->rowCount(); ++r)
            out.push_back(dep->filterModel()->index(r, 0).data(33).toString().toStdString());
        return out;
    };
    // Stores the server type and has it read before the group list is read again. The order
    // matters: the list is put together with the server type known at that moment, so the other
    // way round it would still show the groups of the old type.
    const auto serverType = [&](int type) {
        PhoneCnfg_t rec;
        PreparePhoneCnfg(&rec);
        rec.serverType = type;
        rec.timeZone = 50;
        ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
        model->UpdateConfigData(IE_CNFG_PHONE, SUB_IE_CNFG_READ_FILE, nullptr, 0);
        model->UpdateConfigData(IE_CNFG_DEP_GRP_CALL_FORWARD, SUB_IE_CNFG_READ_FILE, nullptr, 0);
    };
    serverType(0);
    // Server type 0 goes by the first port type: the four stations with 11 are listed and Desk,
    // with 0, is not. Case is ignored in the order, so "sales" comes before "Service".
    EXPECT_EQ(shown(), (Strings{"a.b team", "axb team", "sales", "Service"}));
    EXPECT_EQ(dep->depGrpListCount(), 4);
    serverType(9);
    // Server type 9 goes by the second port type: Desk with 1 appears, while sales and Service
    // with 0 drop out.
    EXPECT_EQ(shown(), (Strings{"a.b team", "axb team", "Desk"}));

    QSignalSpy none(dep, &DepGrpCallFwd::sigNoSearchResult);
    QSignalSpy found(dep, &DepGrpCallFwd::sigSearchResult);
    // The search ignores case and takes its text literally: "a.b" does not find "axb team", as it
    // would if the dot were a wildcard. An empty text shows the whole list again.
    const struct {
        const char *text;
        Strings rows;
    } searches[] = {{"DE", {"Desk"}}, {"de", {"Desk"}}, {"a.b", {"a.b team"}}, {"zz", {}}, {"", {"a.b team", "axb team", "Desk"}}};
    for (const auto &s : searches) {
        SCOPED_TRACE(s.text);
        dep->setSearchPredicate(s.text);
        EXPECT_EQ(shown(), s.rows);
    }
    dep->setSearchPredicate("");
    // Six searches were made, counting the repeated empty one above, but the two spies hold five
    // signals together: four with a result and one, for "zz", without.
    EXPECT_EQ(found.count(), 4);
    EXPECT_EQ(none.count(), 1);

    // A short or cut file lists the groups of its whole records and says
    // what is wrong.
    const std::string path = std::string(CNFG_DIR) + STATION_CONTACT_CNFG_FILE;
    // Kept so that each row can cut its file from the full one and not from the shortened file of
    // the row before.
    const std::string whole = root.readFile(path);
    // A record is 36 bytes. 36 * 5 + 10 gives 190 bytes: records 0 to 4 are whole and record 5,
    // "axb team", is cut and left out. With two records only sales and Desk remain, and server
    // type 9, still in force, hides sales.
    const struct {
        const char *name;
        size_t bytes;
        Strings rows;
        const char *log;
    } shortFiles[] = {
        {"five records and a cut one", 36 * 5 + 10, {"a.b team", "Desk"},
         "/kolven/config/BoundSipPhone/stationContact.cnfg is short: 190 bytes, 5 whole records of 2743 and a cut "
         "one; the missing records read as empty"},
        {"two records", 36 * 2, {"Desk"},
         "/kolven/config/BoundSipPhone/stationContact.cnfg is short: 72 bytes, 2 whole records of 2743; the "
         "missing records read as empty"},
        {"empty", 0, {},
         "/kolven/config/BoundSipPhone/stationContact.cnfg is short: 0 bytes, 0 whole records of 2743; the "
         "missing records read as empty"},
    };
    for (const auto &f : shortFiles) {
        SCOPED_TRACE(f.name);
        // Made anew for each row, before the read that logs, so that a message from an earlier row
        // cannot satisfy the check.
        LogCapture log;
        root.writeFile(path, whole.substr(0, f.bytes));
        model->UpdateConfigData(IE_CNFG_DEP_GRP_CALL_FORWARD, SUB_IE_CNFG_READ_FILE, nullptr, 0);
        EXPECT_EQ(shown(), f.rows);
        EXPECT_TRUE(Logged(log, f.log));
    }
}

// Defaults describe a station with index 0 and no presence, so that a call names only what matters
// to its check.
ContactModel Contact(const char *name, const char *number, ContactType_e type = CONTACT_TYPE_STATION,
                     quint16 index = 0, quint8 presence = 0)
{
    ContactModel c;
    c.name = name;
    c.number = number;
    c.type = type;
    c.contactIndex = index;
    c.presenceStatus = presence;
    return c;
}

// Runs the favourites list and its filter without controller, files or queue. The two are chained,
// so each change to fav also passes through the filter, and both are watched by a model tester.
TEST(FavouritesAndFilter, Rows)
{
    EnsureTestApp();
    FavContact fav;
    QAbstractItemModelTester favTester(&fav, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SortFilterModel filter;
    filter.setSourceModel(&fav);
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Counts the resets of fav: an insert that changes the list makes one, which shows whether a
    // call had any effect.
    QSignalSpy resets(&fav, &QAbstractItemModel::modelReset);
    // The order is chosen for the checks below: mixed case, a "jo" inside Bjorn, two contacts
    // named Sam with different numbers, and a name that a dot used as a wildcard would match.
    for (const ContactModel &c : {Contact("John", "1"), Contact("jOANNA", "2", CONTACT_TYPE_GLOBAL), Contact("Jo", "3"),
                                  Contact("Bjorn", "4"), Contact("Sam", "5", CONTACT_TYPE_STATION, 1),
                                  Contact("alice", "6"), Contact("Bob", "7"), Contact("Sam", "8", CONTACT_TYPE_GLOBAL, 2),
                                  Contact("axb", "9"), Contact("a.b", "10")})
        fav.insertContact(c);
    ASSERT_EQ(resets.count(), 10);
    // The number alone decides what counts as a duplicate. The different name does not help, and
    // with no reset the list is unchanged.
    fav.insertContact(Contact("Other name", "3"));  // a favourite number already
    EXPECT_EQ(resets.count(), 10);
    EXPECT_FALSE(fav.data(fav.index(0), 37).toBool());

    const auto shown = [&](int role = 33) {
        Strings out;
        for (int r = 0; r < filter.rowCount(); ++r)
            out.push_back(filter.index(r, 0).data(role).toString().toStdString());
        return out;
    };
    // The text must stand at the start of the name, without regard to case: "jo" finds jOANNA but
    // not Bjorn. Text and type apply together, so "jo" with the station type also drops the global
    // jOANNA.
    const struct {
        const char *text;
        ContactType_e type;
        Strings rows;
    } cases[] = {
        {"", CONTACT_TYPE_ANY, {"a.b", "alice", "axb", "Bjorn", "Bob", "Jo", "jOANNA", "John", "Sam", "Sam"}},
        {"jo", CONTACT_TYPE_ANY, {"Jo", "jOANNA", "John"}},
        {"jo", CONTACT_TYPE_STATION, {"Jo", "John"}},
        {"", CONTACT_TYPE_GLOBAL, {"jOANNA", "Sam"}},
        {"a.b", CONTACT_TYPE_ANY, {"a.b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        filter.setNamePrefix(c.text);
        filter.setTypeFilter(c.type);
        // Called after both filters are set, so that the rows are compared in sorted order.
        filter.performSort();
        EXPECT_EQ(shown(), c.rows);
    }
    // Role 34 gives the numbers, which tell the two contacts named Sam apart. 5 was inserted
    // before 8 and must stay ahead of it.
    filter.setNamePrefix("sam");
    filter.setTypeFilter(CONTACT_TYPE_ANY);
    EXPECT_EQ(shown(34), (Strings{"5", "8"}));  // equal names keep their order

    // Remove: name, number and index; edit: every equal row.
    fav.editContact(Contact("Jo", "3"), Contact("Joe", "3"));
    // fav itself keeps the order of insertion, so the third contact inserted is at index 2
    // whatever the filter shows.
    EXPECT_EQ(fav.data(fav.index(2), 33).toString(), "Joe");
    const int before = resets.count();
    // An edit that changes nothing must not reset the model, as a reset makes views drop their
    // state such as the selection.
    fav.editContact(Contact("Joe", "3"), Contact("Joe", "3"));
    EXPECT_EQ(resets.count(), before);
    // Removing a contact that is not in the list still gives one reset, although no row goes away.
    fav.RemoveContact(Contact("Nobody", "0"), false);
    EXPECT_EQ(resets.count(), before + 1);
    fav.RemoveContact(Contact("Joe", "3"), true);
    // Ten contacts less Joe. The refused duplicate and the removal of Nobody left the count alone.
    EXPECT_EQ(fav.rowCount(), 9);
}

}  // namespace
