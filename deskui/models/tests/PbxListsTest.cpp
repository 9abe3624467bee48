// Trunk names, paging zones, call pick-up and message waiting: files the
// daemon's own code writes, the requests on the real queue with their
// answers, and bad files that must change nothing.
#include "AppController.h"
#include "AppModel.h"
#include "AutoRedial.h"
#include "CallPickUp.h"
#include "DeskModels.h"
#include "DirectoryStandIn.h"
#include "FeatureRequests.h"
#include "MessageWait.h"
#include "ModelFixture.h"
#include "PageZone.h"
#include "TrunkName.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/ListCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "phonesys/Path.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>


namespace {

using Strings = std::vector<std::string>;

// The records as they lie in memory, which is also their layout in the files. n counts records,
// not bytes, so T must be a plain structure without pointers to other data.
template <class T>
std::string Bytes(const T *rec, size_t n)
{
    return std::string(reinterpret_cast<const char *>(rec), n * sizeof(T));
}

// n is a size in bytes here, unlike in Bytes().
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// Wraps what inner returns for 0 to count - 1 in numbered ID elements, the form the XML parsers of
// the lists expect.
std::string Ids(int count, const std::function<std::string(int)> &inner)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += "<ID id=\"" + std::to_string(i) + "\">" + inner(i) + "</ID>\n";
    return s;
}

// Stores a valid phone configuration with this server type. It only writes the file; a running
// model learns of it through a delivered message, as in PbxListsTest::serverType().
void WritePhone(int32_t serverType)
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.serverType = serverType;
    rec.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
}

// Builds a full table from pairs of slot and (name, number). Slots that are not named stay zero,
// which marks them as unused. Nothing is checked here, so that tests can also build entries the
// daemon refuses, such as number 0 or 10000.
std::vector<TrunkNameCnfg_t> TrunkTable(const std::vector<std::pair<int, std::pair<const char *, int>>> &used)
{
    std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(TrunkNameCnfg_t));
    for (const auto &u : used) {
        std::strcpy(t[size_t(u.first)].name, u.second.first);
        t[size_t(u.first)].number = quint16(u.second.second);
    }
    return t;
}

// Fixture that starts all desk models on a temporary root. It puts a model tester on each of the
// four lists and records the enable-flag signals of MessageWait.
class PbxListsTest : public ControllerFixture {
protected:
    // The phone file comes first so that the models find a server type of 0; beforeModels runs
    // after it and can replace it or add other files.
    void installFactories() override
    {
        WritePhone(0);
        if (beforeModels)
            beforeModels();
        RegisterDeskModels();
        AppModel::setModelFactory("Contact", [] {
            return static_cast<BaseConfig *>(new DirectoryStandIn({{{0, "204"}, "Maximilian Oberhauser-Lindqvist"}}));
        });
    }
    void SetUp() override { build(); }
    // Kept apart from SetUp() so that a test can call TearDown(), change files or beforeModels,
    // and start again on the same root.
    void build()
    {
        ControllerFixture::SetUp();
        trunkName = model->model<TrunkName>();
        pageZone = model->model<PageZone>();
        pickUp = model->model<CallPickUp>();
        mwi = model->model<MessageWait>();
        ASSERT_TRUE(trunkName && pageZone && pickUp && mwi);
        // The testers abort the program when a list breaks the rules of the Qt model interface, so
        // each test here also checks the row signals of the lists.
        for (QAbstractItemModel *m : std::vector<QAbstractItemModel *>{&trunkName->list(), &pageZone->list(),
                                                                       &pickUp->list(), &mwi->list()})
            testers.emplace_back(new QAbstractItemModelTester(m, QAbstractItemModelTester::FailureReportingMode::Fatal));
        QObject::connect(mwi, &BaseConfig::sigEnableFlagChanged, [this](quint8 f, bool on) {
            seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off"));
        });
    }
    void TearDown() override
    {
        // The testers point at the lists, so they go before the controller takes the models down.
        testers.clear();
        ControllerFixture::TearDown();
    }
    // Hands a message to the model layer directly, as if it had come from the daemon. No link is
    // needed for this, while the requests of the models do need registerCommMgr().
    void deliver(IeCnfg_e ie, SubIeCnfg_e sub, const void *data = nullptr, quint16 len = 0)
    {
        model->UpdateConfigData(ie, sub, data, len);
    }
    // Changes the stored type and has the phone settings read again. The tests then deliver a read
    // of the list itself, as its rows are made when its file is read.
    void serverType(int32_t type)
    {
        WritePhone(type);
        deliver(IE_CNFG_PHONE, SUB_IE_CNFG_READ_FILE);
    }
    // "name:number:type" (or the roles given) of each row.
    static Strings rows(QAbstractItemModel *m, std::vector<int> roles = {33, 34, 35})
    {
        Strings out;
        for (int r = 0; r < m->rowCount(); ++r) {
            std::string s;
            for (int role : roles)
                s += (s.empty() ? "" : ":") + m->data(m->index(r, 0), role).toString().toStdString();
            out.push_back(s);
        }
        return out;
    }
    std::string lookUp(quint8 number, quint8 port)
    {
        // A preset text tells two outcomes apart: "untouched" means that nothing matched and the
        // buffer was left alone, while an empty text means that a slot without a name matched.
        char name[20] = "untouched";
        trunkName->getTrukNameByNumber(number, port, name);
        return name;
    }
    // Returns the recorded signals and empties the record, so each check sees only what happened
    // since the last one.
    Strings take()
    {
        Strings out;
        out.swap(seen);
        return out;
    }

    // Runs during build(), before the models exist; empty in most tests.
    std::function<void()> beforeModels;
    TrunkName *trunkName = nullptr;
    PageZone *pageZone = nullptr;
    CallPickUp *pickUp = nullptr;
    MessageWait *mwi = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    Strings seen;
};

TEST_F(PbxListsTest, WiresOfTheFourModelsAreMade)
{
    for (const QString &u : ctl->unresolved())
        for (const char *name : {"TrunkName", "PageZone", "CallPickUp", "MessageWait"})
            EXPECT_FALSE(u.startsWith(name)) << u.toStdString();
    // Daemon files are never made by the GUI.
    for (const char *file : {TRUNK_NAME_CNFG_FILE, PAGE_ZONE_CNFG_FILE, MESSAGE_WAIT_CNFG_FILE})
        EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + file)) << file;
}

// The rows and the look-ups depend on the server type; the first load at
// construction has none and uses 0.
TEST_F(PbxListsTest, TrunkNamesPerServerType)
{
    // Slots 0 and 1 belong to port type 3. Slot 440 is a SIP slot, whose port type is reported as
    // 26 or as 15 depending on the server type.
    std::vector<TrunkNameCnfg_t> t = TrunkTable({{0, {"Sales", 7}}, {1, {"Ops", 8}}, {440, {"SipOne", 20}}});
    ASSERT_EQ(ValidateWriteTrunkNameCnfg(t.data(), 0), 1);
    // SetUp() has already constructed the models without this file, so they are made again to see
    // what the load at construction does with it.
    TearDown();
    beforeModels = [] { WritePhone(9); };
    build();
    // The stored server type is 9, but the rows are those of type 0, with port type 26 for SipOne.
    // Compare the first case below, where 9 is known.
    EXPECT_EQ(rows(&trunkName->list()), (Strings{"Sales:7:3", "Ops:8:3", "SipOne:20:26"}));

    // Server type 9 lists only the SIP slot, with port type 15, and look-ups follow suit: number
    // 20 is found on port 15 and no longer on 26, and number 7 on port 3 is not found. Types 0 and
    // 4 behave alike.
    const struct {
        int serverType;
        Strings rows;
        std::string sales, sip26, sip15, empty;
    } cases[] = {
        {9, {"SipOne:20:15"}, "untouched", "untouched", "SipOne", ""},
        {0, {"Sales:7:3", "Ops:8:3", "SipOne:20:26"}, "Sales", "SipOne", "untouched", ""},
        {4, {"Sales:7:3", "Ops:8:3", "SipOne:20:26"}, "Sales", "SipOne", "untouched", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverType);
        serverType(c.serverType);
        deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_READ_FILE);
        EXPECT_EQ(rows(&trunkName->list()), c.rows);
        EXPECT_EQ(lookUp(7, 3), c.sales);
        EXPECT_EQ(lookUp(20, 26), c.sip26);
        EXPECT_EQ(lookUp(20, 15), c.sip15);
        EXPECT_EQ(lookUp(0, 0), c.empty);  // an unfilled slot
    }

    // 300 used entries fill 300 slots in record order; the last is found.
    std::vector<std::pair<int, std::pair<const char *, int>>> many;
    // Owns the characters that the pointers in many refer to, so it must not change until
    // TrunkTable() has copied them.
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 300; ++i)
        names.push_back("T" + std::to_string(i));
    // A second loop on purpose: push_back can move the strings to new memory, so the pointers are
    // taken only after the last name has been added.
    for (int i = 0; i < 300; ++i)
        many.push_back({i < 128 ? i : i + 56, {names[size_t(i)].c_str(), i % 200 + 1}});  // CO, ENM, Mobile
    // Slot i holds entry i up to 127; from 128 on, the slot is i + 56, so T128 is in slot 184 and
    // T299 in slot 355. The numbers repeat after 200.
    t = TrunkTable(many);
    ASSERT_EQ(ValidateWriteTrunkNameCnfg(t.data(), 0), 1);
    serverType(0);
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(trunkName->list().rowCount(), 300);
    // T99 and T299 both have number 100, since 99 % 200 + 1 and 299 % 200 + 1 are equal. Only the
    // port type tells them apart, and finding T299 shows that the search reaches the last used
    // slot.
    EXPECT_EQ(lookUp(100, 25), "T299");
    EXPECT_EQ(lookUp(100, 3), "T99");
}

TEST_F(PbxListsTest, TrunkNameSynchronisation)
{
    // Follows a table from its announcement through refused copies to an accepted one. The flag is
    // up from the announcement until a staged table is taken.
    QSignalSpy flag(trunkName, &TrunkName::sigSynTrunkNameFlag);
    QSignalSpy synced(trunkName, &TrunkName::sigTrunkNameSync);
    QSignalSpy localError(trunkName, &BaseConfig::sigLocalErrorReceived);
    AutoRedial *redial = model->model<AutoRedial>();
    ASSERT_NE(redial, nullptr);
    ctl->registerCommMgr();

    // File 19 announced: the flag, but no request allowed.
    quint32 id = 19;
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_REQUEST_FILE, &id, 4);
    // The flag is already set here, so this shows that the file number is checked as well as the
    // flag.
    trunkName->list().submitTrunkNameFileGetRequest();
    EXPECT_TRUE(received().empty());
    id = 20;
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_REQUEST_FILE, &id, 4);
    ASSERT_EQ(flag.count(), 1);  // the same value again: nothing
    // While trunk names wait to be fetched, the automatic redial list has a row of its own for it,
    // with 5 in role 35; the row must be gone after the update.
    EXPECT_EQ(rows(&redial->list(), {35}), Strings{"5"});

    // Two requests before the answer: two file get requests.
    trunkName->list().submitTrunkNameFileGetRequest();
    trunkName->list().submitTrunkNameFileGetRequest();
    // The request repeats the announced file number as four bytes, lowest first: 20 is hex 14,
    // hence 14000000. A request that is still open does not hold back a second one.
    EXPECT_EQ(received(), Strings(2, ConfigFrameHex(24, 6, "14000000")));

    // A staged table that is short, missing or breaks the daemon's rules
    // keeps the flag, the rows and the file; the screen hears a local error.
    std::vector<TrunkNameCnfg_t> good = TrunkTable({{0, {"Sales", 7}}});
    // Puts one valid row and a live file in place, then announces a file again, so that the
    // refused copies below have rows, a file and a flag that they could wrongly change.
    ASSERT_EQ(ValidateWriteTrunkNameCnfg(good.data(), 0), 1);
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_REQUEST_FILE, &id, 4);
    flag.clear();
    const std::string live = root.readFile(std::string(CNFG_DIR) + TRUNK_NAME_CNFG_FILE);
    std::vector<TrunkNameCnfg_t> noNul = TrunkTable({{0, {"x", 1}}});
    // Fills the whole name field, leaving no place for a NUL; reading it as text would run on into
    // the number.
    std::memset(noNul[0].name, 'x', sizeof(noNul[0].name));
    // Each row breaks one rule: the file size, the NUL that ends a name, and for a named entry a
    // number that is neither 0 nor as large as 10000.
    const struct {
        const char *name;
        std::string bytes;
    } bad[] = {
        {"short", Bytes(good.data(), good.size()).substr(0, 11087)},
        {"no NUL", Bytes(noNul.data(), noNul.size())},
        {"number 0", Bytes(TrunkTable({{3, {"Zero", 0}}}).data(), TRUNK_NAME_CNFG_MAX)},
        {"number 10000", Bytes(TrunkTable({{3, {"Big", 10000}}}).data(), TRUNK_NAME_CNFG_MAX)},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        root.writeFile(std::string(CNFG_STAGING_DIR) + TRUNK_NAME_CNFG_FILE, b.bytes);
        // Counted before each delivery, so that every refused copy has to give exactly one error
        // of its own.
        const int errors = localError.count();
        deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_UPDATE_FILE);
        EXPECT_EQ(localError.count(), errors + 1);
        EXPECT_TRUE(trunkName->syncFlag());
        EXPECT_EQ(rows(&trunkName->list()), Strings{"Sales:7:3"});
        EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + TRUNK_NAME_CNFG_FILE), live);
    }
    // Cleared before the refused copies: none of them may emit the flag signal, not even with the
    // same value.
    EXPECT_EQ(flag.count(), 0);

    // A table the daemon parsed and staged is taken: rows, file, flag off,
    // then the sync signal.
    std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(TrunkNameCnfg_t));
    const std::string xml = std::string(CNFG_STAGING_DIR) + "TrunkNames.xml";
    root.writeFile(xml, "<?xml version=\"1.0\"?>\n<TRUNK_NAME><PORT_TYPE type=\"CO_PORT_ID\">" +
                            Ids(2, [](int i) { return "<NAME>Line " + std::to_string(i) + "</NAME><NUMBER>" +
                                                      std::to_string(11 + i) + "</NUMBER>"; }) +
                            "</PORT_TYPE></TRUNK_NAME>");
    ASSERT_EQ(XmlParse_TrunkNameCnfg(xml.c_str(), t.data()), 1);
    ASSERT_EQ(ValidateWriteTrunkNameCnfg(t.data(), 1), 1);
    // Records both signals in one list, because two separate spies could not show that the flag
    // goes off before the sync is announced.
    std::vector<std::string> order;
    QObject::connect(trunkName, &TrunkName::sigSynTrunkNameFlag, [&](bool f) { order.push_back(f ? "on" : "off"); });
    QObject::connect(trunkName, &TrunkName::sigTrunkNameSync, [&] { order.push_back("sync"); });
    deliver(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(order, (Strings{"off", "sync"}));
    EXPECT_EQ(rows(&trunkName->list()), (Strings{"Line 0:11:3", "Line 1:12:3"}));
    // Taking the table makes the live file equal to the staged one, which stays where it is.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + TRUNK_NAME_CNFG_FILE),
              root.readFile(std::string(CNFG_STAGING_DIR) + TRUNK_NAME_CNFG_FILE));
    EXPECT_TRUE(redial->list().rowCount() == 0);
    trunkName->list().submitTrunkNameFileGetRequest();  // nothing announced now
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(root.toolCalls().empty());
}

// Builds n zones named "Zone 0" onwards, with the rest of the table empty. Zone numbers run from 1
// to 99 and then start again, so with 100 zones the last one has number 1 and no number is 0. n
// must not exceed PAGE_ZONE_CNFG_MAX.
std::vector<PageZoneCnfg_t> Zones(int n)
{
    std::vector<PageZoneCnfg_t> t(PAGE_ZONE_CNFG_MAX);
    std::memset(t.data(), 0, t.size() * sizeof(PageZoneCnfg_t));
    for (int i = 0; i < n; ++i) {
        std::snprintf(t[size_t(i)].name, sizeof(t[0].name), "Zone %d", i);
        t[size_t(i)].number = quint8(i % 99 + 1);
    }
    return t;
}

// The page zone file has a version byte in front of its records, which the trunk name and message
// wait files do not have. For the 100 zones this makes 1 + 1800 bytes.
std::string ZoneFile(const std::vector<PageZoneCnfg_t> &t, char version = 1)
{
    return std::string(1, version) + Bytes(t.data(), t.size());
}

// Constructs PageZone alone, without a controller. Whatever the file looks like, it must be the
// same afterwards, because it belongs to the daemon.
TEST(PageZoneFile, ReadAtStartNeverRepaired)
{
    EnsureTestApp();
    std::vector<PageZoneCnfg_t> gap = Zones(7);
    // Empties entry 5 between used ones. The list ends at the first empty entry, so entry 6 is not
    // shown and five rows remain.
    std::memset(&gap[5], 0, sizeof(PageZoneCnfg_t));
    // A wrong version, a short file and a name without a NUL each give an empty list, not the part
    // that could still be read.
    const struct {
        const char *name;
        std::string bytes;  // empty: no file
        int rows;
    } cases[] = {
        {"entries 0-4, gap, 6", ZoneFile(gap), 5},
        {"100 zones", ZoneFile(Zones(100)), 100},
        {"version 2", ZoneFile(Zones(3), 2), 0},
        {"short", ZoneFile(Zones(3)).substr(0, 901), 0},
        {"no NUL", std::string(1, 1) + std::string(1800, 'x'), 0},
        {"missing", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each row, so no file of an earlier row can be found.
        phonetest::TempPhoneRoot root;
        const std::string path = std::string(CNFG_DIR) + PAGE_ZONE_CNFG_FILE;
        // Without a zone file, .keep is written in its place, so that the directory exists and
        // only the file is missing.
        if (!c.bytes.empty())
            root.writeFile(path, c.bytes);
        else
            root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        // Constructed after the file is in place, as the list is read at construction.
        PageZone zones;
        QAbstractItemModelTester tester(&zones.list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(zones.list().rowCount(), c.rows);
        EXPECT_EQ(root.exists(path), !c.bytes.empty());
        if (!c.bytes.empty()) {
            EXPECT_EQ(root.readFile(path), c.bytes);
        }
        EXPECT_FALSE(zones.list().submitViewData());
    }
}

TEST_F(PbxListsTest, PageZonesFromTheDaemonsStagedCopy)
{
    QSignalSpy updated(pageZone, &PageZone::sigUpdateResponce);
    QSignalSpy localError(pageZone, &BaseConfig::sigLocalErrorReceived);
    std::vector<PageZoneCnfg_t> t(PAGE_ZONE_CNFG_MAX);
    const std::string xml = std::string(CNFG_STAGING_DIR) + "PageZones.xml";
    // The second name contains an escaped ampersand, which must appear as a plain one in the list.
    root.writeFile(xml, "<?xml version=\"1.0\"?>\n<PAGE_ZONE_NAME><ID id=\"0\"><NAME>Hall</NAME><NUMBER>7</NUMBER></ID>"
                        "<ID id=\"1\"><NAME>Store &amp; Yard</NAME><NUMBER>12</NUMBER></ID></PAGE_ZONE_NAME>");
    ASSERT_EQ(XmlParse_PageZoneCnfg(xml.c_str(), t.data()), 1);
    ASSERT_EQ(ValidateWritePageZoneCnfg(t.data(), 1), 1);
    deliver(IE_CNFG_PAGE_ZONE, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(rows(&pageZone->list(), {33, 34}), (Strings{"Hall:7", "Store & Yard:12"}));
    EXPECT_EQ(pageZone->list().data(pageZone->list().index(0), Qt::DisplayRole).toString(), "Hall");
    const std::string live = root.readFile(std::string(CNFG_DIR) + PAGE_ZONE_CNFG_FILE);
    // The staged copy is taken over byte for byte, including its version byte.
    EXPECT_EQ(live, root.readFile(std::string(CNFG_STAGING_DIR) + PAGE_ZONE_CNFG_FILE));
    EXPECT_EQ(ReadPageZoneCnfg(), 1);

    // Refused staged copies: rows and file kept, a local error.
    std::vector<PageZoneCnfg_t> zero = Zones(1);
    // A zone that has a name but number 0 is not valid, and one such entry refuses the whole copy.
    zero[0].number = 0;
    // Another version, a file cut to 1000 bytes and a zone with number 0. Each gives a local error
    // and no update signal, and the two zones taken before stay in the list and on disk.
    for (const std::string &bad : {ZoneFile(Zones(2), 2), ZoneFile(Zones(2)).substr(0, 1000), ZoneFile(zero)}) {
        root.writeFile(std::string(CNFG_STAGING_DIR) + PAGE_ZONE_CNFG_FILE, bad);
        deliver(IE_CNFG_PAGE_ZONE, SUB_IE_CNFG_UPDATE_FILE);
        EXPECT_EQ(pageZone->list().rowCount(), 2);
        EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + PAGE_ZONE_CNFG_FILE), live);
    }
    EXPECT_EQ(localError.count(), 3);
    EXPECT_EQ(updated.count(), 1);
}

// Builds one waiting call. An empty ref makes an entry that does not count as a call, whatever
// else it holds.
CallPickUpEntry_t Call(const char *called, const char *number, const char *caller, const char *ref)
{
    CallPickUpEntry_t e;
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.calledPartyName, called);
    std::strcpy(e.calledPartyNumber, number);
    std::strcpy(e.callingPartyNumber, caller);
    std::strcpy(e.referenceId, ref);
    return e;
}

TEST_F(PbxListsTest, CallPickUpList)
{
    QSignalSpy updated(pickUp, &CallPickUp::sigUpdateResponce);
    // The refusal is signalled by the list object, while the update signal comes from the model.
    QSignalSpy rejected(&pickUp->list(), &CallPickUpList::sigRejectResponse);
    // Link down: false, nothing sent.
    EXPECT_FALSE(pickUp->list().submitFileGetRequest());
    ctl->registerCommMgr();
    EXPECT_TRUE(received().empty());
    ASSERT_TRUE(pickUp->list().submitFileGetRequest());
    // The pick-up file has the number 19, hex 13, sent as four bytes with the lowest first.
    EXPECT_EQ(received(), Strings{ConfigFrameHex(22, 6, "13000000")});

    // The daemon's parse of the group's list: the entry without a
    // reference is not a call.
    CallPickUpCnfg_t t{};
    // The fixture is in the source tree, which the CFG_TEST_DIR macro names at compile time. Its
    // text is copied under the temporary root, where the parser looks for its file.
    std::ifstream in(CFG_TEST_DIR "/fixtures/GroupCallPickup.xml");
    std::stringstream xml;
    xml << in.rdbuf();
    root.writeFile(std::string(CNFG_STAGING_DIR) + "pick.xml", xml.str());
    ASSERT_EQ(XmlParse_ParseCallPickUpCnfg((std::string(CNFG_STAGING_DIR) + "pick.xml").c_str(), &t), 1);
    ASSERT_EQ(ValidateWriteCallPickUpCnfg(&t), 1);
    deliver(IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(rows(&pickUp->list(), {33, 34, 35, 36}), Strings{"Alice with a name over 2:201:0049301234:REF1"});

    const std::string staged = std::string(CNFG_STAGING_DIR) + CALL_PICKUP_CNFG_FILE;
    // The middle entry has no reference and is passed over, so R0 and R2 are listed. A gap does
    // not end this list, unlike that of the page zones.
    CallPickUpCnfg_t gaps{};
    gaps.entry[0] = Call("Ann", "201", "300", "R0");
    gaps.entry[1] = Call("Ben", "202", "301", "");
    gaps.entry[2] = Call("Cy", "203", "302", "R2");
    CallPickUpCnfg_t full{};
    for (int i = 0; i < CALL_PICKUP_MAX; ++i)
        full.entry[i] = Call("X", "1", "2", ("R" + std::to_string(i)).c_str());
    const CallPickUpCnfg_t none{};
    CallPickUpCnfg_t noNul = gaps;
    // Leaves the first reference without a NUL, which refuses the whole file although entry 2 is
    // still valid.
    std::memset(noNul.entry[0].referenceId, 'r', sizeof(noNul.entry[0].referenceId));
    // A short file or one without a NUL leaves an empty list here, where trunk names and page
    // zones keep their old rows. The row before each of the two does not matter, as the expected
    // list is the whole content.
    const struct {
        const char *name;
        std::string bytes;
        Strings refs;
    } cases[] = {
        {"gaps", Bytes(&gaps, 1), {"R0", "R2"}},
        {"none in use", Bytes(&none, 1), {}},
        {"ten", Bytes(&full, 1), {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"}},
        {"short", Bytes(&gaps, 1).substr(0, 1449), {}},
        {"no NUL", Bytes(&noNul, 1), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        root.writeFile(staged, c.bytes);
        updated.clear();
        deliver(IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_UPDATE_FILE);
        EXPECT_EQ(rows(&pickUp->list(), {36}), c.refs);
        ASSERT_EQ(updated.count(), 1);
        // The update signal comes once for each delivery, bad files included, and its argument
        // says whether there is a call to show.
        EXPECT_EQ(updated.at(0).at(0).toBool(), !c.refs.empty());
    }
    deliver(IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(rejected.count(), 1);
    // The daemon's failure answer ends the wait as a refusal does.
    deliver(IE_CNFG_CALL_PICKUP, SUB_IE_CNFG_LOCAL_ERROR_RESP);
    EXPECT_EQ(rejected.count(), 2);
}

// Builds the payload of a set (flag 1) or a cancel (flag 0). It is zeroed first because the frame
// is compared byte for byte, with the unused characters of the number.
MessageWaitSetCnfg_t Mwi(quint8 flag, const char *number)
{
    MessageWaitSetCnfg_t p;
    std::memset(&p, 0, sizeof(p));
    p.setFlag = flag;
    std::strcpy(p.stationNumber, number);
    return p;
}

TEST_F(PbxListsTest, MessageWaitSetAndCancel)
{
    // The daemon's list: three stations, then a gap and one never shown.
    std::vector<MessageWaitCnfg_t> t(MESSAGE_WAIT_CNFG_MAX);
    const std::string xml = std::string(CNFG_STAGING_DIR) + "mwi.xml";
    root.writeFile(xml, "<?xml version=\"1.0\"?>\n<MESSAGE_WAIT_STATUS>" +
                            Ids(3, [](int i) { return "<NUMBER>" + std::to_string(1000 + i) + "</NUMBER>"; }) +
                            "</MESSAGE_WAIT_STATUS>");
    ASSERT_EQ(XmlParse_MessageWaitCnfg(xml.c_str(), t.data()), 1);
    // Entry 3 stays empty, so the list ends at three rows, but entry 4 is in the table and must
    // not get lost when the model changes it.
    std::strcpy(t[4].number, "999");
    ASSERT_EQ(ValidateWriteMessageWaitCnfg(t.data(), 0), 1);
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_READ_FILE);
    MessageWaitList &list = mwi->list();
    EXPECT_EQ(rows(&list, {34}), (Strings{"1000", "1001", "1002"}));
    // Feature 45 is reported as on while the list has at least one row.
    EXPECT_EQ(take(), Strings{"flag 45 on"});

    // Link down: false, nothing sent.
    EXPECT_FALSE(list.submitSetMessageWait("204"));
    ctl->registerCommMgr();
    // Expected frame of element 23. Set and cancel share sub-element 10 and differ only in the
    // flag inside the payload.
    const auto frame = [](const MessageWaitSetCnfg_t &p) { return ConfigFrameHex(23, 10, Hex(&p, sizeof(p))); };

    // A set: the exact 27 bytes; a second one goes out before the answer
    // too; the row first on success, with the directory's name cut to 18.
    ASSERT_TRUE(list.submitSetMessageWait("204"));
    ASSERT_TRUE(list.submitSetMessageWait("204"));
    EXPECT_EQ(received(), (Strings{frame(Mwi(1, "204")), frame(Mwi(1, "204"))}));
    // Sending alone changes nothing in the list; the row comes with the daemon's success.
    EXPECT_EQ(list.rowCount(), 3);
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    // The name in the directory is longer, and 18 characters of it are kept: "Maximilian Oberhau".
    EXPECT_EQ(rows(&list, {33, 34}).front(), "Maximilian Oberhau:204");
    EXPECT_STREQ(mwi->entry(0).number, "204");
    // The new entry goes in at the front and moves all others by one, so 999 goes from slot 4 to
    // slot 5 and the gap in front of it moves along.
    EXPECT_STREQ(mwi->entry(5).number, "999");  // moved with the rest
    EXPECT_EQ(take(), Strings{"flag 45 on"});
    EXPECT_EQ(ReadMessageWaitCnfg(), 1);

    // A duplicate adds a second row; refusals send nothing.
    ASSERT_TRUE(list.submitSetMessageWait("204"));
    received();
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(rows(&list, {34}), (Strings{"204", "204", "1000", "1001", "1002"}));
    // Refused are a number of seven characters, an empty one, and a cancel for row 5, as the five
    // rows end at index 4.
    EXPECT_FALSE(list.submitSetMessageWait("1234567"));
    EXPECT_FALSE(list.submitSetMessageWait(""));
    EXPECT_FALSE(list.submitCancelMessageWait(5));
    EXPECT_TRUE(received().empty());
    // Drops the flag signal of the duplicate set, so that the loop below sees only its own.
    take();

    // Reject and local error: nothing changes, the flag again; an answer
    // without a request changes nothing.
    for (SubIeCnfg_e answer : {SUB_IE_CNFG_REJECT_RESP, SUB_IE_CNFG_LOCAL_ERROR_RESP}) {
        ASSERT_TRUE(list.submitCancelMessageWait(2));
        EXPECT_EQ(received(), Strings{frame(Mwi(0, "1000"))});
        deliver(IE_CNFG_MESSAGE_WAIT, answer);
        EXPECT_EQ(take(), Strings{"flag 45 on"});
        EXPECT_EQ(list.rowCount(), 5);
    }
    // The requests above have been answered, so this success belongs to none and must neither
    // remove a row nor emit the flag.
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(list.rowCount(), 5);

    // A cancel removes the number sent, found again after a file update.
    ASSERT_TRUE(list.submitCancelMessageWait(3));  // 1001
    received();
    std::vector<MessageWaitCnfg_t> staged(MESSAGE_WAIT_CNFG_MAX);
    std::memset(staged.data(), 0, staged.size() * sizeof(MessageWaitCnfg_t));
    std::strcpy(staged[0].number, "1001");
    std::strcpy(staged[1].number, "77");
    ASSERT_EQ(ValidateWriteMessageWaitCnfg(staged.data(), 1), 1);
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(rows(&list, {34}), Strings{"77"});
    EXPECT_STREQ(mwi->entry(0).number, "77");

    // The last one cancelled: empty, the flag off.
    ASSERT_TRUE(list.submitCancelMessageWait(0));
    received();
    // Empties the record, so the next check shows that the flag goes off when the last row is
    // removed.
    take();
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(take(), Strings{"flag 45 off"});
    // 693 bytes are 99 entries of 7 bytes, without a version byte. An empty list is written as a
    // full table of zeroes, not as an empty file.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + MESSAGE_WAIT_CNFG_FILE), std::string(693, '\0'));
    EXPECT_EQ(ReadMessageWaitCnfg(), 1);

    // A full table refuses a set.
    std::vector<MessageWaitCnfg_t> full(MESSAGE_WAIT_CNFG_MAX);
    // Fills all 99 entries with the numbers 100 to 198, leaving no free slot for a new one at the
    // front.
    for (int i = 0; i < MESSAGE_WAIT_CNFG_MAX; ++i)
        std::snprintf(full[size_t(i)].number, 7, "%d", (100 + i) % 1000);
    ASSERT_EQ(ValidateWriteMessageWaitCnfg(full.data(), 0), 1);
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(list.listCount(), 99);
    // Refused before anything is sent, as a success from the daemon could not be entered in the
    // table.
    EXPECT_FALSE(list.submitSetMessageWait("5"));
    EXPECT_TRUE(received().empty());
}

// Without a table read whole the model never writes the daemon's file.
TEST_F(PbxListsTest, MessageWaitBadFilesChangeNothing)
{
    ctl->registerCommMgr();
    const std::string path = std::string(CNFG_DIR) + MESSAGE_WAIT_CNFG_FILE;
    // 500 bytes instead of 693: too short to be read as a table.
    root.writeFile(path, std::string(500, '\0'));
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_READ_FILE);
    // The request still goes out and its success adds the row, so the screen works on, but the
    // file keeps its 500 bytes. Writing it from a list that was never read whole would replace
    // entries the model does not know.
    ASSERT_TRUE(mwi->list().submitSetMessageWait("204"));
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(root.readFile(path), std::string(500, '\0'));

    QSignalSpy localError(mwi, &BaseConfig::sigLocalErrorReceived);
    // The size is right, but no number ends in a NUL, so the copy is refused for its contents. The
    // row for 204 stays, and the live file is again not touched.
    root.writeFile(std::string(CNFG_STAGING_DIR) + MESSAGE_WAIT_CNFG_FILE, std::string(693, '7'));  // no NUL
    deliver(IE_CNFG_MESSAGE_WAIT, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(localError.count(), 1);
    EXPECT_EQ(rows(&mwi->list(), {34}), Strings{"204"});
    EXPECT_EQ(root.readFile(path), std::string(500, '\0'));
}

}  // namespace

