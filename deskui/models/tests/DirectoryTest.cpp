// The directory beyond loading: search, letter index and look-ups; the
// requests with their exact payloads and answers; the contact-file sync
// with staged files from the daemon's writers; the buddy list and the
// presence shown on rows; the favourites and their file.
#include "Contact.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"
#include "config/ContactCnfgStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Payloads are compared as lowercase hex text, so a failed expectation prints readable bytes
// instead of binary data.
std::string Hex(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}

// The record starts zeroed, so the bytes behind both strings are known and whole records can be
// compared. The copies are unbounded: a name must fit 19 bytes and a number 17, terminator
// included.
GlobalContactCnfg_t Global(const char *name, const char *number, quint16 index)
{
    GlobalContactCnfg_t g{};
    std::strcpy(g.name, name);
    std::strcpy(g.number, number);
    g.index = index;
    return g;
}

// Gives the expected 38 bytes of one global entry, the form found both in request payloads and in
// the directory and favourites files.
std::string EntryHex(const char *name, const char *number, quint16 index)
{
    const GlobalContactCnfg_t g = Global(name, number, index);
    return Hex(&g, sizeof(g));
}

// The 701-byte number list of a presence request.
std::string NumbersHex(const Strings &numbers)
{
    // One count byte and 100 slots of 7 bytes make 701. For "201" the list begins 01 32 30 31, and
    // the rest stays zero.
    std::string list(701, '\0');
    list[0] = char(numbers.size());
    // Digits are copied without a terminator; the zero fill supplies it for up to six digits. A
    // longer number would run into the next slot.
    for (size_t k = 0; k < numbers.size(); ++k)
        std::memcpy(&list[1 + 7 * k], numbers[k].data(), numbers[k].size());
    return Hex(list.data(), list.size());
}

// The directory files written by the daemon's writers: "file-index" rows.
struct Dir {
    // The vectors are value-initialised to the full table sizes, so a slot that a test does not
    // set is written as an all-zero record.
    std::vector<StationContactCnfg_t> st = std::vector<StationContactCnfg_t>(STATION_CONTACT_CNFG_MAX);
    std::vector<GlobalContactCnfg_t> g[5] = {std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_CNFG_MAX),
                                             std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_2_CNFG_MAX),
                                             std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_3_CNFG_MAX),
                                             std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT2_CNFG_MAX),
                                             std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT3_CNFG_MAX)};
    // Sets slot i and leaves its other fields alone. Empty strings blank the slot, as the
    // favourites test does to make a station vanish.
    void station(int i, const char *name, const char *number)
    {
        std::strcpy(st[size_t(i)].name, name);
        std::strcpy(st[size_t(i)].number, number);
    }
    // With staging 0 the files go where the model loads them, with 1 into the staging directory. A
    // failed ASSERT leaves this helper, not the test that called it.
    void write(unsigned char staging = 0)
    {
        ASSERT_EQ(WriteStationContactCnfg(st.data(), staging), 1);
        ASSERT_EQ(WriteGlobalContactCnfg(g[0].data(), g[1].data(), g[2].data(), g[3].data(), g[4].data(), staging), 1);
    }
};

// Runs a real Contact on directory files and plays its surroundings: handlers answer its queries
// and record what it sends, and answer() feeds replies back. Tests change dir and write it before
// build(), because build() loads the files.
class DirectoryTest : public ModelTest {
protected:
    // The names are picked for the search test: mixed case shows that sorting ignores case, "a.b"
    // beside "axb" tells a literal dot from a wildcard, and "Mojo" holds "jo" away from its start.
    void SetUp() override
    {
        ModelTest::SetUp();
        dir.station(0, "John", "201");
        dir.station(1, "joe", "202");
        dir.station(2, "Mojo", "203");
        dir.station(3, "a.b", "204");
        dir.station(4, "axb", "205");
        // Latin-1 for an accented capital E; the view returns it as the UTF-8 bytes c3 89. The
        // escape ends at the m, which is no hex digit.
        dir.station(5, "\xc9mile", "206");
        dir.g[0][0] = Global("zed", "0612345678", 100);
        dir.g[0][1] = Global("Six", "9995345678", 101);
        dir.g[0][2] = Global("Ten", "10612345678", 102);
        // This entry lies in the fourth table, which build() leaves disallowed by default, so it
        // tells look-ups that heed the part flags from those that do not.
        dir.g[3][0] = Global("Part2", "555", 2500);
        dir.write();
    }
    // Connects the handlers before the first load, so queries and frames during loading are
    // already served. The three flags allow the parts of the global directory.
    void build(quint8 type = 1, bool p1 = true, bool p2 = false, bool p3 = false)
    {
        serverType = type;
        contact.reset(new Contact);
        // The reply is written through the pointer while the signal is being emitted. That works
        // because the connection is direct, within one thread.
        QObject::connect(contact.get(), &Contact::sigGetServerType, [this](quint8 *t) { *t = serverType; });
        QObject::connect(contact.get(), &BaseConfig::sigSubmitConfigData,
                         [this](IeCnfg_e ie, SubIeCnfg_e sub, void *data, quint16 size, quint8 *sent) {
                             // A frame reads "C ie/sub hex". It is recorded even with the link
                             // down; the model learns the outcome from *sent alone.
                             sentFrames.push_back("C " + std::to_string(int(ie)) + "/" + std::to_string(int(sub)) +
                                                  " " + Hex(data, size));
                             *sent = linkUp ? 1 : 0;
                         });
        QObject::connect(contact.get(), &BaseConfig::sigSubmitSignalData,
                         [this](IeSignal_e ie, subIeSignal_e sub, void *data, quint16 size, quint8 *sent) {
                             // Signal frames have the same form with an S. An empty payload leaves
                             // the trailing blank, as in "S 13/23 ".
                             sentFrames.push_back("S " + std::to_string(int(ie)) + "/" + std::to_string(int(sub)) +
                                                  " " + Hex(data, size));
                             *sent = linkUp ? 1 : 0;
                         });
        contact->iEReadFileHandler();
        contact->updateContactDirFlag(p1, p2, p3);
        // Drops whatever loading sent, so a test sees just the frames of its own steps.
        sentFrames.clear();
    }
    // An inbound Config IE 3 as the application model hands it over.
    void answer(SubIeCnfg_e sub, const QByteArray &data = QByteArray())
    {
        QByteArray copy = data;
        // The buffer is at least 1024 bytes, so a model reading a fixed-size structure stays
        // inside it. The bytes added by resize are not initialised, so they must not be taken for
        // data.
        copy.resize(qMax(int(data.size()), 1024));
        // The true length travels beside the buffer and must be set before writeDb; it is what
        // tells a one-byte answer from a two-byte one. It is zeroed afterwards so it cannot leak
        // into a later call.
        contact->setInboundDataLen(quint16(data.size()));
        contact->writeDb(sub, copy.constData(), true);
        contact->setInboundDataLen(0);
    }
    // The low byte comes first: 23 becomes 17 00 00 00.
    QByteArray u32(quint32 v)
    {
        QByteArray b(4, '\0');
        UiMsgPutU32(reinterpret_cast<std::uint8_t *>(b.data()), v);
        return b;
    }
    // Takes the first column in view order, so a comparison checks sorting as well as filtering.
    std::vector<std::string> shown(SortFilterModel *view)
    {
        std::vector<std::string> out;
        for (int r = 0; r < view->rowCount(); ++r)
            out.push_back(view->data(view->index(r, 0)).toString().toStdString());
        return out;
    }
    // The name buffer starts zeroed, so a look-up that finds nothing yields an empty string. The
    // number is copied with its terminator because the model takes a writable pointer.
    std::string nameFor(int type, const char *number)
    {
        char name[19] = {};
        std::vector<char> n(number, number + std::strlen(number) + 1);
        contact->getNameByNumber(NumberType_e(type), n.data(), name);
        return name;
    }

    Dir dir;
    quint8 serverType = 1;
    // When false, both send handlers report the frame as not sent.
    bool linkUp = true;
    std::unique_ptr<Contact> contact;
    Strings sentFrames;
};

// Each case sets the kind and then the text on one and the same model. Kind 0 shows stations, 1
// globals and 2 both; the matches are at the start of the name, so "jo" finds joe and John but not
// Mojo.
TEST_F(DirectoryTest, SearchFilterAndLetters)
{
    build();
    SortFilterModel *view = contact->contactProxy();
    QAbstractItemModelTester tester(view, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy none(contact.get(), &Contact::sigNoSearchResult);
    struct {
        const char *text;
        quint8 kind;
        Strings rows;
        const char *letter;
    } cases[] = {
        {"jo", 2, {"joe", "John"}, "J"},
        {"a.b", 2, {"a.b"}, "A"},
        {"", 1, {"Six", "Ten", "zed"}, "S"},
        {"t", 1, {"Ten"}, "T"},
        {"t", 0, {}, ""},
        {"", 0, {"a.b", "axb", "joe", "John", "Mojo", "\xc3\x89mile"}, "A"},
    };
    for (const auto &c : cases) {
        contact->setFilterByType(c.kind);
        contact->setSearchPredicate(QString::fromLatin1(c.text));
        EXPECT_EQ(shown(view), c.rows) << c.text << int(c.kind);
        EXPECT_EQ(contact->contactCharacter().toLatin1().toStdString(), c.letter) << c.text;
    }
    // One report, from "t" among the stations. Switching to globals while "a.b" was still the text
    // also emptied the view, yet is not counted: a change of kind alone reports nothing.
    EXPECT_EQ(none.count(), 1);
    // Letters come from every row, whatever the view shows.
    for (char l = 'A'; l <= 'Z'; ++l)
        EXPECT_EQ(contact->isAnyContactStartWith(QString(QChar(l))), std::string("AJMSTZ").find(l) != std::string::npos)
            << l;
    EXPECT_FALSE(contact->isAnyContactStartWith("\xc9"));
    QSignalSpy jumped(contact.get(), &Contact::sigCurrentContactIndexChanged);
    // The view still shows stations: a.b, axb, joe, John and so on. No row is called joseph, and
    // the jump goes to row 2, the first under J, not to the place behind John where the name would
    // sort.
    contact->setCurrentContactIndex("joseph");
    ASSERT_EQ(jumped.count(), 1);
    EXPECT_EQ(jumped.at(0).at(0).toInt(), 2);
    // Six stations and three part-1 globals, although the view shows only the stations. Part2 is
    // left out because its part is not allowed.
    EXPECT_EQ(contact->ContactCount(), 9);
}

// A global number is matched by its trailing digits when it is not found exactly: the longer match
// wins, and among equal ones the earlier entry.
TEST_F(DirectoryTest, NamesForNumbersAndGlobalIndexes)
{
    dir.g[0][0] = Global("Exact", "5550001111", 100);
    dir.g[0][1] = Global("Front10", "75551234567", 101);
    dir.g[0][2] = Global("Late6", "9990234567", 102);
    dir.g[0][3] = Global("Late10", "85551234567", 103);
    dir.write();
    build();
    // Asked for 5551234567, Front10 and Late10 both agree in the last 10 digits and Front10 comes
    // first. Asked for 0234567, Front10 agrees in 6 digits but Late6 in 7. Three entries end in
    // 234567, yet that short number finds none of them.
    struct {
        int type;
        const char *number;
        const char *name;
    } cases[] = {
        {0, "201", "John"},
        {0, "01", ""},
        {1, "5550001111", "Exact"},
        {1, "5551234567", "Front10"},  // 10 over a later 6 and a later 10
        {1, "0234567", "Late6"},       // a later 7 over an earlier 6
        {1, "234567", ""},             // 6 digits: exact only
        {1, "201", ""},                // station numbers are kind 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameFor(c.type, c.number), c.name) << c.number;

    EXPECT_TRUE(contact->isGlobalCotactIndexPresent(101));
    EXPECT_FALSE(contact->isGlobalCotactIndexPresent(2500));  // part 2 not allowed
    EXPECT_EQ(contact->getGlobalContactName(102).toStdString(), "Late6");
    char number[17] = {}, name[19] = {};
    // This look-up finds 2500 although the presence check above denies it, so it does not depend
    // on the allowed parts.
    contact->getNameNumberByIndex(NumberType_e(1), 2500, number, name);
    EXPECT_STREQ(name, "Part2");
    EXPECT_STREQ(number, "555");
    // 2500 + 65536 cut to 16 bits would be 2500 again. The buffers are filled beforehand so that
    // an untouched one can be told from an emptied one.
    char n2[17] = "keep", m2[19] = "keep";
    contact->getNameNumberByIndex(NumberType_e(1), 2500 + 65536, n2, m2);
    EXPECT_STREQ(n2, "keep");
}

TEST_F(DirectoryTest, RequestsAndAnswers)
{
    build(7, true, false, false);
    QSignalSpy ended(contact.get(), &BaseConfig::sigEnableFlagChanged);
    // An add carries index 0 because the index arrives with the confirmation. An edit sends the
    // old record followed by the new one, both with index 100. Names may have 18 characters and
    // numbers 16, one less than their fields. Refused requests send no frame.
    struct {
        const char *what;
        std::function<bool()> request;
        bool result;
        Strings frames;
    } cases[] = {
        {"add", [&] { return contact->submitAddEntry("Nina", "7001"); }, true, {"C 3/7 " + EntryHex("Nina", "7001", 0)}},
        {"a name of 19 refused", [&] { return contact->submitAddEntry("Nineteen characters", "7001"); }, false, {}},
        {"a number of 17 refused", [&] { return contact->submitAddEntry("N", "12345678901234567"); }, false, {}},
        {"edit", [&] { return contact->submitEditEntry("zed", "0612345678", "Zed", "0612345679", 100); }, true,
         {"C 3/8 " + EntryHex("zed", "0612345678", 100) + EntryHex("Zed", "0612345679", 100)}},
        {"delete", [&] { return contact->submitDeleteEntry("Six", "9995345678", 101); }, true,
         {"C 3/9 " + EntryHex("Six", "9995345678", 101)}},
        {"file get with nothing marked", [&] { return contact->submitFileGetRequest(); }, false, {}},
    };
    // The order of the cases matters: the delete is the last request that goes out, so the
    // confirmation after the loop is taken for it.
    for (const auto &c : cases) {
        sentFrames.clear();
        EXPECT_EQ(c.request(), c.result) << c.what;
        EXPECT_EQ(sentFrames, c.frames) << c.what;
    }

    // The pending delete applies once: the file closes the gap, the row goes.
    const std::string f1 = std::string(CNFG_DIR) + GLOBAL_CONTACT1_CNFG_FILE;
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_FALSE(contact->isGlobalCotactIndexPresent(101));
    std::string image = root.readFile(f1);
    // 999 records of 38 bytes with no header. The size stays the same after the delete, because
    // later records move up and Ten now fills slot 1, at byte 38.
    ASSERT_EQ(image.size(), 37962u);
    GlobalContactCnfg_t second;
    std::memcpy(&second, image.data() + 38, sizeof(second));
    EXPECT_STREQ(second.name, "Ten");
    // Nothing is pending any more, so a second confirmation must leave the file byte for byte as
    // it was.
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(root.readFile(f1), image);

    // An add confirmed without its index stores nothing; with it, once.
    ASSERT_TRUE(contact->submitAddEntry("Nina", "7001"));
    // The index takes two bytes, so one byte does not make an answer to an add complete.
    answer(SUB_IE_CNFG_SUCCESS_RESP, QByteArray("\x01", 1));
    EXPECT_FALSE(contact->isGlobalCotactIndexPresent(0x0101));
    ASSERT_TRUE(contact->submitAddEntry("Nina", "7001"));
    // The rejection ends the pending add. The late confirmation that follows carries 300 (2c 01,
    // low byte first) and must not bring it back.
    answer(SUB_IE_CNFG_REJECT_RESP);
    answer(SUB_IE_CNFG_SUCCESS_RESP, QByteArray("\x2c\x01", 2));
    EXPECT_FALSE(contact->isGlobalCotactIndexPresent(300));
    ASSERT_TRUE(contact->submitAddEntry("Nina", "7001"));
    answer(SUB_IE_CNFG_SUCCESS_RESP, QByteArray("\x2c\x01", 2));
    EXPECT_EQ(contact->getGlobalContactName(300).toStdString(), "Nina");
    // Six answers have come in so far, and the count includes the rejection and those that changed
    // nothing: the requester is released either way.
    EXPECT_EQ(ended.count(), 6);

    // The link down: nothing becomes pending.
    linkUp = false;
    // The handler reports the frame as unsent, so the request fails and the confirmation below
    // finds no delete to apply to entry 300.
    EXPECT_FALSE(contact->submitDeleteEntry("Nina", "7001", 300));
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_TRUE(contact->isGlobalCotactIndexPresent(300));
}

// Follows the file marks: a request notice sets one, submitFileGetRequest asks for the marked
// files, and an update notice adopts the staged copy and clears the mark.
TEST_F(DirectoryTest, ContactFileSync)
{
    build(7, true, true, true);
    QSignalSpy completed(contact.get(), &Contact::sigSyncContactCompleted);
    QSignalSpy flag(contact.get(), &Contact::sigSynFlagUpdate);
    // The PBX has newer station and part-1 files.
    answer(SUB_IE_CNFG_REQUEST_FILE, u32(5));
    answer(SUB_IE_CNFG_REQUEST_FILE, u32(23));
    EXPECT_TRUE(contact->readSyncEnableFlag());
    ASSERT_TRUE(contact->submitFileGetRequest());
    // One request per marked file; 23 shows as 17 in hex.
    EXPECT_EQ(sentFrames, (Strings{"C 3/6 05000000", "C 3/6 17000000"}));

    // Staged files from the daemon's writers.
    Dir staged;
    // Apart from these two entries the staged tables are empty, so adopting a wrong file would
    // show as lost names.
    staged.station(0, "Newbie", "201");
    staged.g[1][0] = Global("Fresh", "8000", 1000);
    staged.write(1);
    // The global notice comes first; only 1_2 is adopted.
    answer(SUB_IE_CNFG_UPDATE_FILE, u32(23));
    EXPECT_EQ(contact->getGlobalContactName(1000).toStdString(), "Fresh");
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + GLOBAL_CONTACT1_2_CNFG_FILE),
              root.readFile(std::string(CNFG_STAGING_DIR) + GLOBAL_CONTACT1_2_CNFG_FILE));
    // The staged part-1 table is empty; had it been adopted as well, zed would be gone.
    EXPECT_TRUE(contact->getGlobalContactName(100) == "zed");
    // The global file alone switches the flag off and reports completion, while station 201 still
    // has its old name.
    EXPECT_FALSE(contact->readSyncEnableFlag());
    EXPECT_EQ(completed.count(), 1);
    // A station notice whose staged copy is short keeps its mark and the flag.
    answer(SUB_IE_CNFG_REQUEST_FILE, u32(5));
    // Replaces the complete staged station file with five bytes, so the next notice finds a copy
    // of the wrong size.
    root.writeFile(std::string(CNFG_STAGING_DIR) + STATION_CONTACT_CNFG_FILE, "short");
    answer(SUB_IE_CNFG_UPDATE_FILE, u32(5));
    EXPECT_TRUE(contact->readSyncEnableFlag());
    EXPECT_EQ(nameFor(0, "201"), "John");
    sentFrames.clear();
    // Only 5 is asked for again: the mark of the global file went with its adoption.
    contact->submitFileGetRequest();
    EXPECT_EQ(sentFrames, (Strings{"C 3/6 05000000"}));
    // Restores a full-size staged copy; the same notice now succeeds and completion is reported a
    // second time.
    staged.write(1);
    answer(SUB_IE_CNFG_UPDATE_FILE, u32(5));
    EXPECT_EQ(nameFor(0, "201"), "Newbie");
    EXPECT_FALSE(contact->readSyncEnableFlag());
    EXPECT_EQ(completed.count(), 2);
}

TEST_F(DirectoryTest, BuddyListAndPresenceOnRows)
{
    build();
    const std::string buddyFile = std::string(CNFG_DIR) + BUDDY_LIST_CNFG_FILE;
    ASSERT_TRUE(contact->addBudyList(1, "201"));
    ASSERT_TRUE(contact->addBudyList(2, "202"));
    // Each add subscribes just the new number, not the list so far.
    EXPECT_EQ(sentFrames, (Strings{"S 13/21 " + NumbersHex({"201"}), "S 13/21 " + NumbersHex({"202"})}));
    // Index 0 is refused, and so is a number of seven digits, which would fill a 7-byte slot of
    // the request without a terminator.
    EXPECT_FALSE(contact->addBudyList(0, "203"));
    EXPECT_FALSE(contact->addBudyList(3, "1234567"));
    EXPECT_TRUE(contact->isPresenceEnable(2));
    const ContactList &l = contact->list();
    // Reads the rows at the moment of the call through the reference, so it can be used again
    // after each step. Status 255 with an empty note means no presence is shown.
    auto status = [&](const char *number) {
        for (const ContactModel &c : l.mContactRows)
            if (c.number == number)
                return std::to_string(c.presenceStatus) + " " + c.tupleNote.toStdString();
        return std::string("none");
    };
    EXPECT_EQ(status("201"), "0 (Absent)");
    std::string file = root.readFile(buddyFile);
    // One leading byte and 100 records of 10: a two-byte index, low byte first, and 8 bytes of
    // number.
    ASSERT_EQ(file.size(), 1001u);
    // The literals are split because "\x00201" would be read as a single hex escape. The length is
    // given since the text contains zeros.
    EXPECT_EQ(file.substr(0, 21), std::string("\x01\x01\x00" "201\0\0\0\0\0" "\x02\x00" "202\0\0\0\0\0", 21));

    sentFrames.clear();
    ASSERT_TRUE(contact->removeBudyList(1, "201"));
    EXPECT_EQ(sentFrames, (Strings{"S 13/22 " + NumbersHex({"201"})}));
    EXPECT_EQ(status("201"), "255 ");
    // The file closes the gap: 202 moves into the first record.
    EXPECT_EQ(root.readFile(buddyFile).substr(1, 10), std::string("\x02\x00" "202\0\0\0\0\0", 10));

    // Withdrawn presence clears the rows; the idle state sends the
    // whole-list subscription and shows every buddy absent.
    contact->disableAllPresenceData();
    EXPECT_EQ(status("202"), "255 ");
    sentFrames.clear();
    contact->sendAllPresenceData();
    EXPECT_EQ(sentFrames, (Strings{"S 13/23 "}));
    EXPECT_EQ(status("202"), "0 (Absent)");

    // Reconciliation drops the numbers gone from the station directory.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(contact->addBudyList(quint16(50 + i), QString::number(900 + i)));
    sentFrames.clear();
    contact->syncStationContact();
    // The three numbers go out in one request, not in three.
    EXPECT_EQ(sentFrames, (Strings{"S 13/22 " + NumbersHex({"900", "901", "902"})}));
    // Buddy 2 stays because its number 202 is still a station.
    EXPECT_TRUE(contact->isPresenceEnable(2));
    EXPECT_FALSE(contact->isPresenceEnable(50));
}

TEST_F(DirectoryTest, Favourites)
{
    build(1, true, false, false);
    QAbstractItemModelTester tester(contact->favProxy(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(contact->addFavouriteEntry("John", "201", 1, 0));
    EXPECT_TRUE(contact->addFavouriteEntry("zed", "0612345678", 100, 1));
    // A number already in the list is accepted but not added again, and the stored name stays
    // John, as the file below shows.
    EXPECT_TRUE(contact->addFavouriteEntry("John again", "201", 1, 0));
    EXPECT_EQ(contact->favContactCount(), 2);
    const std::string favFile = std::string(CNFG_DIR) + FAVOURITE_CONTACTS_CNFG_FILE;
    std::string file = root.readFile(favFile);
    // One leading byte and 20 records of 38, which leaves no room for the kind passed as the last
    // argument.
    ASSERT_EQ(file.size(), 761u);
    EXPECT_EQ(Hex(file.data() + 1, 76), EntryHex("John", "201", 1) + EntryHex("zed", "0612345678", 100));

    // Read back against the directory: a renamed global takes its new
    // name, a vanished one is dropped.
    dir.g[0][0] = Global("Zedd", "0612345678", 100);
    dir.station(0, "", "");
    dir.write();
    contact->updateContactDirFlag(true, false, false);
    contact->iEReadFileHandler();
    contact->updateContactDirFlag(true, false, true);
    EXPECT_EQ(contact->favContactCount(), 1);
    EXPECT_EQ(contact->favProxy()->data(contact->favProxy()->index(0, 0)).toString().toStdString(), "Zedd");
    // The corrected list is also written back: with John dropped, Zedd moves to the first record.
    EXPECT_EQ(Hex(root.readFile(favFile).data() + 1, 38), EntryHex("Zedd", "0612345678", 100));

    // One favourite is left, so 19 more fill the 20 places and the next is refused. They share
    // index 1 and kind 0, so the number is what makes them different.
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(contact->addFavouriteEntry("F", QString::number(7000 + i), 1, 0));
    EXPECT_FALSE(contact->addFavouriteEntry("F", "7100", 1, 0));

    // A file of another version is removed.
    root.writeFile(favFile, std::string(761, '\x02'));
    EXPECT_FALSE(contact->readFavouriteContacts());
    EXPECT_FALSE(root.exists(favFile));
}

// A row and a key merge two sources, stored presence and line state. The line wins while it is
// busy or ringing, and an idle line lets the stored presence show again.
TEST_F(DirectoryTest, PresenceAndBlfMergedIntoRowsAndKeys)
{
    build();
    // Key 4 monitors 201 (a buddy) and 202 (not one); 203 is nowhere.
    BlfStatusInfo_t line{};
    // For other numbers the structure is left untouched, which is how 203 counts as being on no
    // key. The number is filled in after the copy because line may hold another one or none.
    QObject::connect(contact.get(), &Contact::sigGetBlfStatus, [&](char *number, BlfStatusInfo_t *info) {
        if (std::strcmp(number, "201") == 0 || std::strcmp(number, "202") == 0) {
            *info = line;
            std::strcpy(info->number, number);
        }
    });
    QObject::connect(contact.get(), &Contact::sigGetKeyIndex, [](char *, quint8 *k) { *k = 4; });
    QObject::connect(contact.get(), &Contact::sigGetBlfType, [](char *, quint8 *t) { *t = 0; });
    Strings keys;
    QObject::connect(contact.get(), &Contact::sigUpdateBlfInHomescreen,
                     [&](quint8 k, QString name, quint8 s, QString msg, quint8 t) {
                         // A key update reads "key name status message type". Empty parts leave
                         // double blanks, so "4  255  5" is key 4 with no name, status 255, no
                         // message and type 5.
                         keys.push_back(std::to_string(k) + " " + name.toStdString() + " " + std::to_string(s) + " " +
                                        msg.toStdString() + " " + std::to_string(t));
                     });
    ASSERT_TRUE(contact->addBudyList(1, "201"));
    ASSERT_TRUE(contact->addBudyList(3, "203"));
    auto row = [&](const char *number) {
        for (const ContactModel &c : contact->list().mContactRows)
            if (c.number == number)
                return std::to_string(c.presenceStatus) + " " + c.tupleNote.toStdString();
        return std::string("none");
    };
    auto presence = [&](const char *number, quint32 status, const char *note) {
        PresenceStatusInfo_t p{};
        std::strcpy(p.number, number);
        p.status = status;
        std::strcpy(p.presenceMsg, note);
        contact->updatePresenceData(p);
    };
    auto blf = [&](const char *number, quint32 status, quint8 type = 0) {
        BlfStatusInfo_t b{};
        std::strcpy(b.number, number);
        b.status = status;
        // Stored before the update, so a line query made during it already gets the new state.
        line = b;
        contact->updateBlfInfo(b, 4, type);
    };
    // The cases build on each other. Presence 2 "Away" is stored for 201; line state 1 then shows
    // 7 (Busy), and state 0 brings back 2 (Away). State 2 shows 8 (Ringing). With state 5 the key
    // is cleared: 201 falls back to its stored presence, while 202, having none, goes to 255.
    struct {
        const char *what;
        std::function<void()> report;
        const char *number;
        std::string row;
        Strings keys;
    } cases[] = {
        {"presence of a buddy on no key", [&] { presence("203", 2, "Away"); }, "203", "2 (Away)", {}},
        {"presence off of a buddy on no key", [&] { presence("203", 6, ""); }, "203", "255 ", {}},
        {"presence of a buddy on a key, line idle", [&] { presence("201", 2, "Away"); }, "201", "2 (Away)",
         {"4 John 2 Away 0"}},
        {"busy line of that buddy", [&] { blf("201", 1); }, "201", "7 (Busy)", {"4 John 7  0"}},
        {"idle line shows the stored presence", [&] { blf("201", 0); }, "201", "2 (Away)", {"4 John 2 Away 0"}},
        {"line gone: key cleared, presence kept", [&] { blf("201", 5); }, "201", "2 (Away)", {"4  255  5"}},
        {"a non-buddy's ringing line", [&] { blf("202", 2); }, "202", "8 (Ringing)", {"4 joe 8  0"}},
        {"a non-buddy's line gone", [&] { blf("202", 5); }, "202", "255 ", {"4  255  5"}},
        {"a trunk key touches no row", [&] { blf("202", 1, 2); }, "202", "255 ", {"4  7  2"}},
        {"a status above 6 is refused", [&] { presence("201", 9, "x"); }, "201", "2 (Away)", {}},
    };
    for (const auto &c : cases) {
        keys.clear();
        c.report();
        EXPECT_EQ(row(c.number), c.row) << c.what;
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    // The busy line of a buddy shown absent changes nothing.
    presence("201", 0, "Absent");
    // Cleared after the presence report, which may update the key itself, so that what follows is
    // due to the busy line alone.
    keys.clear();
    blf("201", 1);
    EXPECT_EQ(row("201"), "0 (Absent)");
    EXPECT_TRUE(keys.empty());
}

}  // namespace
