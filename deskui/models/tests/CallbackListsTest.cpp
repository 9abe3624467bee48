// Account codes, trunk reservations and auto-redial entries: files the
// daemon writes, the requests on the real queue with their answers, and
// the home screen's call-back and sync list the three feed.
#include "AccountCode.h"
#include "AppController.h"
#include "AppModel.h"
#include "AutoRedial.h"
#include "DeskModels.h"
#include "FeatureRequests.h"
#include "ModelFixture.h"
#include "TrunkRes.h"

#include "common/CnfgFiles.h"
#include "config/FeatureCnfgStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Gives a record's raw bytes as hex text, so two records compare equal only when each byte does,
// including bytes after a string's end and any padding. That is why the builders below zero a
// record before they fill it.
template <class T>
std::string Hex(const T &rec)
{
    return QByteArray(reinterpret_cast<const char *>(&rec), int(sizeof(rec))).toHex().toStdString();
}

// Builds a sparse account-code table from {slot, {name, number}} pairs: {5, {"beta", 12}} fills
// t[5] and leaves the other slots zero. Nothing is bounds checked, so a slot must lie below
// ACCOUNT_CODE_CNFG_MAX and a name must fit its field with the terminator.
std::vector<AccountCodeCnfg_t> Codes(const std::vector<std::pair<int, std::pair<const char *, int>>> &used)
{
    std::vector<AccountCodeCnfg_t> t(ACCOUNT_CODE_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(AccountCodeCnfg_t));
    for (const auto &u : used) {
        std::strcpy(t[size_t(u.first)].name, u.second.first);
        // The cast keeps the low 16 bits, so a test number above 65535 would wrap without a
        // failure.
        t[size_t(u.first)].number = quint16(u.second.second);
    }
    return t;
}

TrunkResEntry_t Trunk(quint32 port, quint32 qrbPort, const char *number)
{
    TrunkResEntry_t e;
    // Zeroed first because strcpy writes only up to the terminator. The tests compare whole
    // entries through Hex, and leftover bytes behind a short number would make equal entries
    // differ.
    std::memset(&e, 0, sizeof(e));
    e.portType = port;
    e.qrbPortType = qrbPort;
    std::strcpy(e.portNumber, number);
    return e;
}

// Reservations packed from entry 0, the rest free.
TrunkResCnfg_t Trunks(const std::vector<TrunkResEntry_t> &used)
{
    TrunkResCnfg_t rec;
    for (TrunkResEntry_t &e : rec.entry)
        e = Trunk(TRUNK_RES_FREE_PORT, TRUNK_RES_FREE_QRB_PORT, "");
    // used must not hold more entries than rec.entry. The tests pass ten at most.
    for (size_t i = 0; i < used.size(); ++i)
        rec.entry[i] = used[i];
    return rec;
}

AutoRedialCnfg_t Redial(const char *name, const char *number)
{
    AutoRedialCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.name, name);
    std::strcpy(e.number, number);
    return e;
}

// The first n entries get names and numbers that tell their original slot: Redials(3) gives
// R0/300, R1/301 and R2/302, the rest zero. After a cancel the names show which entries moved up.
// n must not exceed AUTO_REDIAL_CNFG_MAX.
std::vector<AutoRedialCnfg_t> Redials(int n)
{
    std::vector<AutoRedialCnfg_t> t(AUTO_REDIAL_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(AutoRedialCnfg_t));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = Redial(("R" + std::to_string(i)).c_str(), std::to_string(300 + i).c_str());
    return t;
}

// Runs the three models together under one controller. Tests write files, deliver daemon messages
// and then compare three things: rows, frames on the queue, and the signals logged in seen and
// totals.
class CallbackListsTest : public ControllerFixture {
protected:
    void installFactories() override
    {
        // The phone record goes to disk before the factories are registered, so a model made from
        // them can find server type 0 there.
        writePhone(0);
        RegisterDeskModels();
    }
    void SetUp() override
    {
        // The base has to run first: the model and controller used below come from it.
        ControllerFixture::SetUp();
        codes = model->model<AccountCode>();
        trunks = model->model<TrunkRes>();
        redial = model->model<AutoRedial>();
        ASSERT_TRUE(codes && trunks && redial);
        // Each model gets a tester that checks its change signals and indexes for consistency
        // during the whole test. In Fatal mode a violation goes through qFatal and ends the test
        // program, not just the one test.
        for (QAbstractItemModel *m : std::vector<QAbstractItemModel *>{
                 &codes->list(), codes->filterModel(), &trunks->list(), &redial->list()})
            testers.emplace_back(new QAbstractItemModelTester(m, QAbstractItemModelTester::FailureReportingMode::Fatal));
        for (BaseConfig *m : std::vector<BaseConfig *>{codes, trunks, redial})
            QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [this](quint8 f, bool on) {
                // Logged as text such as "flag 60 off". The tests see 39 from the account codes,
                // 60 from the trunk reservations and 54 from auto-redial.
                seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off"));
            });
        // Goes into the same log as the flags, so the tests also pin the order: the reservation
        // signal comes before "flag 60 off".
        QObject::connect(trunks, &TrunkRes::sigTrunkResData, [this](TrunkResCnfg_t *, bool on) {
            seen.push_back(std::string("trunks ") + (on ? "reserved" : "none"));
        });
        QObject::connect(&redial->list(), &AutoRedialList::sigTotalCount,
                         [this](quint8 n) { totals.push_back(n); });
        // Done after the signals are connected, so whatever the models emit from here on is
        // logged.
        ctl->registerCommMgr();
    }
    void TearDown() override
    {
        // The testers are dropped while the models they watch still exist; the base's TearDown
        // comes after.
        testers.clear();
        ControllerFixture::TearDown();
    }
    void writePhone(int32_t serverType)
    {
        PhoneCnfg_t rec;
        PreparePhoneCnfg(&rec);
        rec.serverType = serverType;
        rec.timeZone = 50;
        // A failed ASSERT in a void helper returns from the helper only. The test is marked failed
        // but its body goes on.
        ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    }
    // The server type the phone model reads again.
    void serverType(int32_t type)
    {
        // Both steps are needed: the write changes only the file, and the read message makes the
        // phone model take the new type.
        writePhone(type);
        deliver(IE_CNFG_PHONE, SUB_IE_CNFG_READ_FILE);
    }
    // Hands the message straight to the model with no payload, as the new content is in the files.
    // The call does not pass through the queue, so no waiting is needed.
    void deliver(IeCnfg_e ie, SubIeCnfg_e sub) { model->UpdateConfigData(ie, sub, nullptr, 0); }
    Strings take()
    {
        Strings out;
        // The swap empties the log, so each take() returns only what was logged since the one
        // before. Tests also call it just to drop earlier signals.
        out.swap(seen);
        return out;
    }
    // Rows come in the order the model presents them, so a comparison on the filter model checks
    // sorting as well as content.
    static Strings column(QAbstractItemModel *m, int role)
    {
        Strings out;
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->data(m->index(r, 0), role).toString().toStdString());
        return out;
    }
    // "type:index:name" of each call-back row.
    Strings callbackRows()
    {
        // Types seen in the tests are 0 call-back, 1 auto-redial, 2 trunk reservation, 3 contact
        // sync, 4 account sync and 5 trunk name sync. The index is the entry's place in its table,
        // or -1 for rows with no table behind them.
        Strings out;
        AutoRedialList &l = redial->list();
        for (int r = 0; r < l.rowCount(); ++r) {
            const QModelIndex i = l.index(r);
            out.push_back((l.data(i, 35).toString() + ":" + l.data(i, 36).toString() + ":" + l.data(i, 33).toString())
                              .toStdString());
        }
        return out;
    }

    // The three model pointers are borrowed from the app model; only the testers are owned here.
    AccountCode *codes = nullptr;
    TrunkRes *trunks = nullptr;
    AutoRedial *redial = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    Strings seen;
    std::vector<int> totals;
};

TEST_F(CallbackListsTest, WiresOfTheThreeModelsAreMade)
{
    // Wires of other models may stay unresolved without failing this test; only names that begin
    // with one of the three are checked.
    for (const QString &u : ctl->unresolved())
        for (const char *name : {"AccountCode", "TrunkRes", "AutoRedial"})
            EXPECT_FALSE(u.startsWith(name)) << u.toStdString();
}

TEST_F(CallbackListsTest, AccountCodesSearchAndLetterIndex)
{
    // The slots are far apart and in reverse name order, so the result shows that empty slots do
    // not end the scan and that rows are sorted by name, not by slot.
    std::vector<AccountCodeCnfg_t> t = Codes({{5, {"beta", 12}}, {999, {"Alpha", 7}}});
    ASSERT_EQ(ValidateWriteActCodeCnfg(t.data(), 0), 1);
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(codes->accountCodeCount(), 2);
    EXPECT_EQ(column(codes->filterModel(), 33), (Strings{"Alpha", "beta"}));
    EXPECT_EQ(column(codes->filterModel(), 34), (Strings{"7", "12"}));

    // Each name probes one rule: "xab" holds "ab" but not at its start, "axb" would match "a.b" if
    // the dot were a wildcard, and "3com" starts with no letter. The last two lack a name or a
    // number, which leaves 8 of 10.
    t = Codes({{0, {"ab one", 1}}, {1, {"xab", 2}}, {2, {"AB two", 3}}, {3, {"a.b c", 4}}, {4, {"axb", 5}},
               {5, {"3com", 6}}, {6, {"Carl", 7}}, {7, {"bob", 8}}, {8, {"", 9}}, {9, {"zero", 0}}});
    ASSERT_EQ(ValidateWriteActCodeCnfg(t.data(), 0), 1);
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(codes->accountCodeCount(), 8);  // no name or no number: not listed
    EXPECT_TRUE(codes->isAnyAccountNameStartWith("c"));
    EXPECT_TRUE(codes->isAnyAccountNameStartWith("B"));
    // "3com" is listed, yet a digit does not count as a starting letter.
    EXPECT_FALSE(codes->isAnyAccountNameStartWith("3"));
    // "zero" has the number 0 and is not listed, so its letter is not indexed either.
    EXPECT_FALSE(codes->isAnyAccountNameStartWith("z"));
    EXPECT_FALSE(codes->isAnyAccountNameStartWith(""));

    QSignalSpy changed(codes, &AccountCode::sigSearchPredicateChanged);
    QSignalSpy found(codes, &AccountCode::sigSearchResult);
    QSignalSpy none(codes, &AccountCode::sigNoSearchResult);
    // A search matches the start of the name, ignores case and takes the text literally. The
    // letter is the first character of the first matching row in upper case, and empty when
    // nothing matches.
    const struct {
        const char *text;
        Strings rows;
        const char *letter;
    } searches[] = {
        {"ab", {"ab one", "AB two"}, "A"},
        {"aB", {"ab one", "AB two"}, "A"},
        {"a.b", {"a.b c"}, "A"},
        {"zz", {}, ""},
        {"B", {"bob"}, "B"},
        {"", {"3com", "a.b c", "ab one", "AB two", "axb", "bob", "Carl", "xab"}, "3"},
    };
    for (const auto &s : searches) {
        SCOPED_TRACE(s.text);
        // Compared with the count before, so each change of text has to signal exactly once.
        const int before = changed.count();
        codes->setSearchPredicate(s.text);
        EXPECT_EQ(changed.count(), before + 1);
        EXPECT_EQ(column(codes->filterModel(), 33), s.rows);
        EXPECT_EQ(codes->accountNameCharacter().toStdString(), s.letter);
    }
    // Only "zz" finds nothing. The other five searches, the empty text included, report a result.
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(found.count(), 5);
    codes->setSearchPredicate("");  // the same text again: no signal
    EXPECT_EQ(changed.count(), 6);

    // Jump to a letter, either case; -1 changes nothing.
    QSignalSpy jumped(codes, &AccountCode::sigCurrentAccountIndexChanged);
    // Created after the searches, so it counts only the letter changes made by the jump below.
    QSignalSpy letter(codes, &AccountCode::sigAccountNameCharacterChanged);
    codes->setCurrentAccountNameIndex("carl");
    ASSERT_EQ(jumped.count(), 1);
    // In the sorted rows 3com, a.b c, ab one, AB two, axb, bob, Carl, xab, the name Carl is at
    // index 6.
    EXPECT_EQ(jumped.at(0).at(0).toInt(), 6);
    EXPECT_EQ(codes->accountNameCharacter(), "C");
    codes->setfirstAccountNameChar(-1);
    // The one change is from the jump to "C"; the call with -1 adds none.
    EXPECT_EQ(letter.count(), 1);

    // A read while a search is active indexes the matching rows only.
    codes->setSearchPredicate("b");
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_READ_FILE);
    EXPECT_TRUE(codes->isAnyAccountNameStartWith("b"));
    EXPECT_FALSE(codes->isAnyAccountNameStartWith("c"));

    // A live file that cannot be read empties the list.
    root.writeFile(std::string(CNFG_DIR) + ACCOUNT_CODE_CNFG_FILE, std::string(100, 'x'));
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(codes->accountCodeCount(), 0);
    EXPECT_FALSE(codes->isAnyAccountNameStartWith("b"));
}

// The daemon announces a newer table, the home screen offers the sync,
// the request goes out, the staged table comes back and is taken.
TEST_F(CallbackListsTest, AccountCodeRequestFlagCycle)
{
    QSignalSpy sync(codes, &AccountCode::sigAccountSyncFlag);
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_REQUEST_FILE);
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_REQUEST_FILE);
    // The second announcement signals again although the flag is already on.
    ASSERT_EQ(sync.count(), 2);
    EXPECT_TRUE(sync.at(1).at(0).toBool());
    EXPECT_TRUE(codes->readRequestFileFlag());
    EXPECT_EQ(callbackRows(), Strings{"4:-1:"});

    ASSERT_TRUE(codes->submitFileGetRequest());
    // The get request carries no payload, only the two codes of the frame.
    EXPECT_EQ(received(), Strings{ConfigFrameHex(1, 6, "")});
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_LOCAL_ERROR_RESP);
    // A local error leaves the flag on, so the newer table still counts as outstanding.
    EXPECT_TRUE(codes->readRequestFileFlag());

    // A staged table that does not read whole is not taken.
    root.writeFile(std::string(CNFG_STAGING_DIR) + ACCOUNT_CODE_CNFG_FILE, std::string(15999, '\0'));
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + ACCOUNT_CODE_CNFG_FILE));

    std::vector<AccountCodeCnfg_t> t = Codes({{0, {"Sales", 100}}});
    ASSERT_EQ(ValidateWriteActCodeCnfg(t.data(), 1), 1);
    // Drops what was logged so far, so the check below sees only the signals of this update.
    take();
    deliver(IE_CNFG_ACCOUNT_CODE, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(column(codes->filterModel(), 33), Strings{"Sales"});
    EXPECT_FALSE(codes->readRequestFileFlag());
    EXPECT_FALSE(sync.last().at(0).toBool());
    EXPECT_TRUE(callbackRows().empty());
    EXPECT_EQ(take(), Strings{"flag 39 off"});
    // The live file becomes a byte-for-byte copy of the staged one, which stays in place.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + ACCOUNT_CODE_CNFG_FILE),
              root.readFile(std::string(CNFG_STAGING_DIR) + ACCOUNT_CODE_CNFG_FILE));
    EXPECT_EQ(ReadActCodeCnfg(), 1);
    EXPECT_TRUE(root.toolCalls().empty());
}

TEST_F(CallbackListsTest, TrunkReservationsCancelled)
{
    std::vector<TrunkResEntry_t> ten;
    // Entry i gets port type i + 1 and number 101 + i, so row 3 must show port 4 and number "104".
    for (int i = 0; i < 10; ++i)
        ten.push_back(Trunk(quint32(i + 1), 0, std::to_string(101 + i).c_str()));
    TrunkResCnfg_t rec = Trunks(ten);
    ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE);
    TrunkResList &list = trunks->list();
    EXPECT_EQ(list.rowCount(), 10);
    EXPECT_TRUE(list.trunkResEnableFlag());
    EXPECT_EQ(list.data(list.index(3), 33).toInt(), 4);
    EXPECT_EQ(list.data(list.index(3), 34).toString(), "104");
    EXPECT_EQ(take(), (Strings{"trunks reserved", "flag 60 off"}));

    // The fourth cancelled: its bytes go out, and again on a second click
    // before the answer (nothing waits for it); index 10 changes nothing.
    ASSERT_TRUE(list.listClicked(3));
    ASSERT_TRUE(list.listClicked(3));
    // The request carries the whole raw entry, not its index. Both clicks send the same bytes
    // because the list changes only on the answer.
    EXPECT_EQ(received(), (Strings{ConfigFrameHex(18, 9, Hex(ten[3])), ConfigFrameHex(18, 9, Hex(ten[3]))}));
    EXPECT_EQ(list.rowCount(), 10);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(take(), (Strings{"trunks reserved", "flag 60 off"}));
    // One success removes one entry although two requests went out. 105 to 110 each move up a
    // place, which leaves entry 9 free.
    EXPECT_EQ(column(&list, 34), (Strings{"101", "102", "103", "105", "106", "107", "108", "109", "110"}));
    EXPECT_TRUE(TrunkRes::isFree(trunks->current().entry[9], 0));
    TrunkResCnfg_t back;
    ASSERT_EQ(CnfgReadImage((std::string(CNFG_DIR) + TRUNK_RES_CNFG_FILE).c_str(), CNFG_NO_VERSION, &back,
                            sizeof(back), CNFG_VER_MSG_FILER),
              1);
    // The removal reaches the disk too: the live file holds the same bytes as the model's table.
    EXPECT_EQ(Hex(back), Hex(trunks->current()));
    EXPECT_FALSE(list.listClicked(10));
    EXPECT_FALSE(list.listClicked(9));  // free now
    EXPECT_TRUE(received().empty());

    // Reject and local error keep the reservation.
    for (SubIeCnfg_e answer : {SUB_IE_CNFG_REJECT_RESP, SUB_IE_CNFG_LOCAL_ERROR_RESP}) {
        ASSERT_TRUE(list.listClicked(0));
        // Empties the queue, so the frame of this click does not turn up in a later check.
        received();
        deliver(IE_CNFG_TRUNK_RES, answer);
        // The answer ends the request with the flag signal alone. No reservation signal appears,
        // as the table did not change.
        EXPECT_EQ(take(), Strings{"flag 60 off"});
        EXPECT_EQ(list.rowCount(), 9);
    }

    // A file update between click and answer: the entry sent is gone, so
    // nothing is removed.
    ASSERT_TRUE(list.listClicked(0));
    received();
    // The new entry takes slot 0, the same slot as the one just clicked. A removal by index would
    // delete "555"; matching the entry that was sent finds nothing.
    TrunkResCnfg_t staged = Trunks({Trunk(3, 0, "555")});
    ASSERT_EQ(WriteTrunkResCnfg(&staged, 1), 1);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(column(&list, 34), Strings{"555"});

    // The only one cancelled: nothing reserved any more.
    ASSERT_TRUE(list.listClicked(0));
    received();
    take();
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(take(), (Strings{"trunks none", "flag 60 off"}));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_FALSE(list.trunkResEnableFlag());
    EXPECT_TRUE(callbackRows().empty());
}

// Which field marks a free entry depends on the server type.
TEST_F(CallbackListsTest, FreeMarksFollowTheServerType)
{
    // The first entry has both port fields set, the second only portType, the third only
    // qrbPortType.
    TrunkResCnfg_t rec = Trunks({Trunk(3, 15, "201"), Trunk(4, TRUNK_RES_FREE_QRB_PORT, "202"),
                                 Trunk(TRUNK_RES_FREE_PORT, 6, "203")});
    ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);
    // Types 0 and 5 go by portType, so the first two entries are listed. Type 9 goes by
    // qrbPortType: the second entry is free there, and the third, behind that gap, is not listed
    // although its field holds 6.
    const struct {
        int serverType;
        Strings types;
        Strings rows;
    } cases[] = {
        {0, {"3", "4"}, {"2:0:CO", "2:1:BRI"}},
        {9, {"15"}, {"2:0:SIP Trunk"}},
        {5, {"3", "4"}, {"2:0:CO", "2:1:BRI"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverType);
        serverType(c.serverType);
        // Read again after the type change, so the entries are judged under the new type.
        deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE);
        EXPECT_EQ(column(&trunks->list(), 33), c.types);
        EXPECT_EQ(callbackRows(), c.rows);
    }
}

TEST_F(CallbackListsTest, PortNames)
{
    // An empty name means the buffer is set to an empty string, null that it is not written. The
    // same port can differ by server type: 3 is "CO" under 0 and "Loop" under 9, and 26 is named
    // only under 0.
    const struct {
        int serverType;
        quint32 port;
        const char *name;  // null: left alone
    } cases[] = {
        {0, 3, "CO"},  {0, 26, "SIP Trunk"}, {0, 36, "Virtual Extension"}, {0, 17, nullptr}, {0, 20, nullptr},
        {0, 39, nullptr}, {0, 18, ""},       {9, 3, "Loop"},                {9, 15, "SIP Trunk"}, {9, 7, nullptr},
        {9, 26, nullptr}, {9, 8, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.serverType) + "/" + std::to_string(c.port));
        serverType(c.serverType);
        // The preset text tells a buffer left alone from one set to empty. Twenty characters hold
        // the longest name here, "Virtual Extension", with its terminator.
        char name[20] = "untouched";
        redial->getPogetrtString(c.port, name);
        EXPECT_STREQ(name, c.name ? c.name : "untouched");
    }
    // In the list an unnamed port shows its port number.
    serverType(0);
    TrunkResCnfg_t rec = Trunks({Trunk(17, 0, "301"), Trunk(3, 0, "302")});
    // Loads the record straight into the list, without the file or the trunk model. Port 17 has no
    // name, so its row shows "301", while port 3 shows "CO" and not its number.
    redial->trunkReservationLoad(&rec, true);
    EXPECT_EQ(callbackRows(), (Strings{"2:0:301", "2:1:CO"}));
}

TEST_F(CallbackListsTest, CallbackAndSyncRows)
{
    std::vector<AutoRedialCnfg_t> t = Redials(3);
    // An entry without a name shows its number in the list.
    t[1] = Redial("", "5550101");
    ASSERT_EQ(WriteAutoRedialCnfg(t.data(), 0), 1);
    TrunkResCnfg_t rec = Trunks({Trunk(3, 0, "101"), Trunk(26, 0, "102")});
    ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);

    // Nothing set: no rows, and the count says so.
    redial->setContactSyncFlag(false);
    EXPECT_TRUE(callbackRows().empty());
    EXPECT_EQ(totals.back(), 0);

    redial->setAcbFlag(true, "Ann", "201");
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE);
    redial->setContactSyncFlag(true);
    EXPECT_EQ(callbackRows(), (Strings{"0:-1:201", "1:0:R0", "1:1:5550101", "1:2:R2", "2:0:CO", "2:1:SIP Trunk",
                                       "3:-1:"}));
    // One call-back, three auto-redial entries, two trunks and the contact sync make 7.
    EXPECT_EQ(totals.back(), 7);
    EXPECT_TRUE(redial->list().getAutoRedialFlag());

    // The call-back text: the number over the name, an empty text keeps
    // the last one.
    redial->setAcbFlag(true, "Ben", "");
    EXPECT_EQ(callbackRows().front(), "0:-1:Ben");
    redial->setAcbFlag(false, "", "");
    EXPECT_EQ(callbackRows().front(), "1:0:R0");
    redial->setAcbFlag(true, "", "");
    // Switched on again with both texts empty, the row returns with "Ben", which outlived the
    // switch-off.
    EXPECT_EQ(callbackRows().front(), "0:-1:Ben");
    redial->setAcbFlag(true, "A name far longer than eighteen", "");
    // The text is cut to 18 characters; the trailing space is the eighteenth.
    EXPECT_EQ(callbackRows().front(), "0:-1:A name far longer ");

    // Everything set and full: 34 rows.
    t = Redials(20);
    ASSERT_EQ(WriteAutoRedialCnfg(t.data(), 0), 1);
    std::vector<TrunkResEntry_t> ten(10, Trunk(3, 0, "1"));
    rec = Trunks(ten);
    ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE);
    redial->setAccountSyncFlag(true);
    redial->setTrunkNameSyncFlag(true);
    EXPECT_EQ(redial->list().rowCount(), AutoRedialList::kMaxRows);
    // 1 call-back + 20 auto-redial entries + 10 trunks + 3 sync rows = 34, the list's maximum.
    EXPECT_EQ(totals.back(), 34);
    EXPECT_EQ(callbackRows().back(), "5:-1:");

    // Only auto-redial rows count for the feature.
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_UPDATE_FILE);  // nothing staged: kept
    EXPECT_TRUE(redial->list().getAutoRedialFlag());
    root.writeFile(std::string(CNFG_DIR) + AUTO_REDIAL_CNFG_FILE, std::string(30, 'a'));
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_READ_FILE);  // short: no entry, file repaired
    EXPECT_FALSE(redial->list().getAutoRedialFlag());
    // The call-back, ten trunks and three sync rows stay, 14 in all, yet the auto-redial flag is
    // off because none of them is an auto-redial row.
    EXPECT_EQ(redial->list().rowCount(), 1 + 10 + 3);
    // The short file is replaced by a full-size empty table of 600 zero bytes.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + AUTO_REDIAL_CNFG_FILE), std::string(600, '\0'));
}

TEST_F(CallbackListsTest, AutoRedialCancelled)
{
    std::vector<AutoRedialCnfg_t> t = Redials(20);
    ASSERT_EQ(WriteAutoRedialCnfg(t.data(), 0), 1);
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_READ_FILE);
    AutoRedialList &list = redial->list();
    // Twenty entries fill rows 0 to 19, so 20 is the first index out of range.
    EXPECT_FALSE(list.listClicked(20));
    ASSERT_TRUE(list.listClicked(19));
    ASSERT_TRUE(list.listClicked(19));  // a second click goes out too
    EXPECT_EQ(received(), (Strings{ConfigFrameHex(17, 9, Hex(t[19])), ConfigFrameHex(17, 9, Hex(t[19]))}));
    take();
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(take(), Strings{"flag 54 off"});
    EXPECT_EQ(list.rowCount(), 19);
    // The last entry has nothing behind it to move up, so its slot is just cleared.
    EXPECT_EQ(redial->entry(19).number[0], '\0');

    ASSERT_TRUE(list.listClicked(1));
    EXPECT_EQ(received(), Strings{ConfigFrameHex(17, 9, Hex(t[1]))});
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(list.rowCount(), 19);
    ASSERT_TRUE(list.listClicked(1));
    received();
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_SUCCESS_RESP);
    // With entry 1 removed, R2 moves up into row 1.
    EXPECT_EQ(column(&list, 33).at(1), "R2");
    EXPECT_EQ(ReadAutoRedialCnfg(), 1);
    std::vector<AutoRedialCnfg_t> back(AUTO_REDIAL_CNFG_MAX);
    ASSERT_EQ(CnfgReadImage((std::string(CNFG_DIR) + AUTO_REDIAL_CNFG_FILE).c_str(), CNFG_NO_VERSION, back.data(),
                            600, CNFG_VER_MSG_FILER),
              1);
    // The file shows the same shift. Of R0 to R18, R1 is gone, so slot 1 holds the old entry 2 and
    // slot 17, the last one used, holds the old entry 18.
    EXPECT_EQ(Hex(back[1]), Hex(t[2]));
    EXPECT_EQ(Hex(back[17]), Hex(t[18]));

    // A success without a request changes nothing.
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_SUCCESS_RESP);
    // The answer before used up the pending request, so this one has no entry to remove.
    EXPECT_EQ(list.rowCount(), 18);
    // The local-only cancel is gated by the list's flag.
    list.cancelAutoRedial();
    EXPECT_EQ(redial->entry(0).name[0], 'R');
}

// The requests both programs' tests share: the bytes on the queue.
TEST_F(CallbackListsTest, RequestsOfTheSharedFixture)
{
    std::vector<AutoRedialCnfg_t> t = Redials(0);
    t[0] = Redial("Ann", "5550101");
    ASSERT_EQ(WriteAutoRedialCnfg(t.data(), 0), 1);
    TrunkResCnfg_t rec = Trunks({Trunk(3, 0, "104")});
    ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);
    deliver(IE_CNFG_AUTO_REDIAL, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE);
    // The keys must match the call texts of the shared fixture exactly. Row 0 of the auto-redial
    // list is Ann's entry, as the trunk row comes after it.
    const std::map<std::string, std::function<bool()>> calls = {
        {"AccountCode file get request", [&] { return codes->submitFileGetRequest(); }},
        {"AutoRedial cancel Ann 5550101", [&] { return redial->list().listClicked(0); }},
        {"TrunkRes cancel CO 104", [&] { return trunks->list().listClicked(0); }},
    };
    int checked = 0;
    for (const FeatureRequest &r : ReadFeatureRequests(FEATURE_REQUESTS)) {
        // The fixture also may hold requests of other features; those without an entry in calls
        // are skipped.
        const auto call = calls.find(r.call);
        if (call == calls.end())
            continue;
        SCOPED_TRACE(r.call);
        EXPECT_EQ(call->second(), r.sent());
        // received() also empties the queue, so each request is compared on its own.
        EXPECT_EQ(received(), Strings{ConfigFrameHex(r.ie, r.subIe, r.hex)});
        ++checked;
    }
    // Without this count, a renamed or missing fixture entry would be skipped and the test would
    // still pass.
    EXPECT_EQ(checked, 3);
}

}  // namespace
