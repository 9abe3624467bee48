// The contact list and the directory model's loading, from files the
// daemon's own writers made: row order by server type and part
// permission, gaps, short files, the buddy file, and accepted additions
// and edits written back into the part-1 files.
#include "Contact.h"
#include "ContactList.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "phonetest/FileSizeLimit.h"

#include "common/CnfgFiles.h"
#include "config/ContactCnfgStore.h"
#include "config/PhoneCnfgStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The number text is the index in decimal, so two rows built with the same index, such as g2 and
// g2b at 200, also share their number and differ only in name. The index is narrowed to 16 bits,
// so it must stay below 65536.
ContactModel Row(const char *name, int index, ContactType_e type = CONTACT_TYPE_GLOBAL)
{
    ContactModel c;
    c.name = name;
    c.number = QString::number(index);
    c.type = type;
    c.contactIndex = quint16(index);
    c.presenceStatus = 255;
    return c;
}

// Reads the stored rows directly and not through the sorting proxy, so a test sees the order in
// which the list itself keeps them.
std::vector<std::string> Names(const ContactList &list)
{
    std::vector<std::string> out;
    for (const ContactModel &c : list.mContactRows)
        out.push_back(c.name.toStdString());
    return out;
}

TEST(ContactListTest, OrderEditAndRemoveByIndex)
{
    // This test has no fixture to prepare anything, so it asks for the test application itself
    // before it makes a Qt model.
    EnsureTestApp();
    // Stations go in as A, B, C and come out as C, B, A, so each one is inserted at the front,
    // while globals are appended. The edit passes an old row named x with index 200 and still
    // changes g2 to n, so the name is not the key. The second 200, g2b, stays as it is because the
    // search ends at the first match. Index 2 belongs to station B, and editing it changes
    // nothing, since stations are not searched.
    struct Case {
        const char *what;
        std::function<void(ContactList &)> act;
        std::vector<std::string> names;
        // The expected count is also the row where the globals begin, so it has to fall to 0 when
        // the stations are removed and stay at 3 when globals are.
        int stations;
    } cases[] = {
        {"stations reversed, globals in order", [](ContactList &) {}, {"C", "B", "A", "g1", "g2", "g2b"}, 3},
        {"remove the stations", [](ContactList &l) { l.removeContacts(CONTACT_TYPE_STATION); },
         {"g1", "g2", "g2b"}, 0},
        {"remove the globals", [](ContactList &l) { l.removeContacts(CONTACT_TYPE_GLOBAL); }, {"C", "B", "A"}, 3},
        {"kind 2 removes nothing", [](ContactList &l) { l.removeContacts(CONTACT_TYPE_ANY); },
         {"C", "B", "A", "g1", "g2", "g2b"}, 3},
        {"edit the first global of an index", [](ContactList &l) { l.editGlobalContact(Row("x", 200), Row("n", 201)); },
         {"C", "B", "A", "g1", "n", "g2b"}, 3},
        {"a station's index is no global's", [](ContactList &l) { l.editGlobalContact(Row("x", 2), Row("n", 2)); },
         {"C", "B", "A", "g1", "g2", "g2b"}, 3},
        {"remove the first global of an index", [](ContactList &l) { l.removeGlobalContact(Row("?", 200)); },
         {"C", "B", "A", "g1", "g2b"}, 3},
        {"clear", [](ContactList &l) { l.clearList(); }, {}, 0},
    };
    for (const Case &c : cases) {
        // Each case gets its own list, so an edit or removal in one case cannot change what the
        // next one starts from.
        ContactList list;
        // The tester is attached before the first insertion so that it follows every row signal
        // from the empty list onward. Warning mode logs a broken model rule instead of aborting
        // the run.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
        list.insertStationContact(Row("A", 1, CONTACT_TYPE_STATION));
        list.insertStationContact(Row("B", 2, CONTACT_TYPE_STATION));
        list.insertStationContact(Row("C", 3, CONTACT_TYPE_STATION));
        list.insertGlobalContact(Row("g1", 100));
        list.insertGlobalContact(Row("g2", 200));
        list.insertGlobalContact(Row("g2b", 200));
        list.refresh();
        c.act(list);
        EXPECT_EQ(Names(list), c.names) << c.what;
        EXPECT_EQ(list.mStationContactCount, c.stations) << c.what;
    }
    ContactList list;
    list.insertStationContact(Row("A", 1, CONTACT_TYPE_STATION));
    // The display role and role 33 both give the name, role 36 gives the index as a number, and
    // role 40 has no data, so the list answers it with an invalid QVariant.
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), "A");
    EXPECT_EQ(list.data(list.index(0), 33).toString(), "A");
    EXPECT_EQ(list.data(list.index(0), 36).toInt(), 1);
    EXPECT_FALSE(list.data(list.index(0), 40).isValid());
}

// Global tables named after their file: "<file>-<record>".
struct Tables {
    // The position in this array is the file selector f used by put(): 0, 1 and 2 are the three
    // part-1 files, 3 is part 2 and 4 is part 3. The sizes below, the arguments in write() and the
    // fixture's name list all follow this order and must change together.
    std::vector<GlobalContactCnfg_t> t[5];
    Tables()
    {
        const int sizes[5] = {GLOBAL_CONTACT1_CNFG_MAX, GLOBAL_CONTACT1_2_CNFG_MAX, GLOBAL_CONTACT1_3_CNFG_MAX,
                              GLOBAL_CONTACT2_CNFG_MAX, GLOBAL_CONTACT3_CNFG_MAX};
        // Each table has its full record count and starts zeroed, so a record that put() never
        // touches becomes an empty gap in the file.
        for (int f = 0; f < 5; ++f)
            t[f].assign(size_t(sizes[f]), GlobalContactCnfg_t{});
    }
    // The texts are copied with strcpy and no length check, so name and number must fit their
    // fields with the closing NUL. The record position i and the index stored in the record are
    // independent of each other.
    void put(int f, int i, const char *name, const char *number, quint16 index)
    {
        std::strcpy(t[f][size_t(i)].name, name);
        std::strcpy(t[f][size_t(i)].number, number);
        t[f][size_t(i)].index = index;
    }
    // With staging 0 the tables go to the files that the model loads. The result is passed on so
    // that the caller can assert it; 1 means success.
    int write(unsigned char staging = 0)
    {
        return WriteGlobalContactCnfg(t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(), staging);
    }
};

// Writes a station file and five global files with known gaps before a test makes its model,
// because the model reads its rows from those files. A test then calls make() for a model with a
// chosen server type and uses globals() to see which global rows were loaded, and in what order.
class ContactLoadTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The records start as zeros, so a text shorter than its field is still closed by a NUL
        // although the lambda below copies none.
        std::vector<StationContactCnfg_t> st(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
        // Copies at most the size of the field and never a terminator, so a text as long as the
        // field fills it to the last byte. strcpy would write its NUL beyond the field in that
        // case.
        auto station = [&](int i, const char *name, const char *number) {
            std::memcpy(st[size_t(i)].name, name, std::min(sizeof(st[0].name), std::strlen(name)));
            std::memcpy(st[size_t(i)].number, number, std::min(sizeof(st[0].number), std::strlen(number)));
        };
        station(0, "Ann", "201");
        station(1, "Bob", "202");
        station(6, "Cid", "207");  // records 2-5 empty
        station(7, "Nineteen chars name", "1234567");  // fields without NUL
        ASSERT_EQ(WriteStationContactCnfg(st.data(), 0), 1);
        const char *files[5] = {"g1", "g1_2", "g1_3", "g2", "g3"};
        for (int f = 0; f < 5; ++f) {
            // Every file gets records 10 and 12, with gaps before, between and after them. The
            // index encodes the file: for f = 1 the two entries are g1_2 with index 1100 and g1_2b
            // with index 1101. The edit test relies on index 1100 lying in record 10 of the second
            // file.
            tables.put(f, 10, files[f], "5000", quint16(100 + 1000 * f));
            tables.put(f, 12, (std::string(files[f]) + "b").c_str(), "5001", quint16(101 + 1000 * f));
        }
        ASSERT_EQ(tables.write(), 1);
    }
    // The model asks for the server type by emitting a signal with a pointer, and the lambda fills
    // in the value. A connection to a plain lambda is a direct call, so the answer is there when
    // the emit returns. It is connected after construction, so a question asked inside the
    // constructor would get no answer from it.
    std::unique_ptr<Contact> make(quint8 serverType)
    {
        std::unique_ptr<Contact> c(new Contact);
        QObject::connect(c.get(), &Contact::sigGetServerType, [serverType](quint8 *t) { *t = serverType; });
        return c;
    }
    // Station rows come first in the list, so the globals start at mStationContactCount. The
    // helper gives wrong names if that count and the rows ever disagree.
    std::vector<std::string> globals(Contact &c)
    {
        std::vector<std::string> out;
        const ContactList &l = c.list();
        for (int i = l.mStationContactCount; i < l.mContactRows.size(); ++i)
            out.push_back(l.mContactRows.at(i).name.toStdString());
        return out;
    }
    Tables tables;
};

TEST_F(ContactLoadTest, GlobalFileOrderByServerTypeAndPermission)
{
    // Part 1 stands for one file or three, depending on the server type. Types 7 and 5 with p1
    // list g1, g1_2 and g1_3, while type 1 with p1 lists g1 alone. p2 and p3 add g2 and g3 for the
    // types tried here, and without any permission the global part is empty.
    struct Case {
        quint8 serverType;
        bool p1, p2, p3;
        std::vector<std::string> names;
    } cases[] = {
        {7, true, true, true, {"g1", "g1b", "g1_2", "g1_2b", "g1_3", "g1_3b", "g2", "g2b", "g3", "g3b"}},
        {5, true, false, true, {"g1", "g1b", "g1_2", "g1_2b", "g1_3", "g1_3b", "g3", "g3b"}},
        {9, false, true, false, {"g2", "g2b"}},
        {1, true, true, true, {"g1", "g1b", "g2", "g2b", "g3", "g3b"}},
        {1, false, true, false, {"g2", "g2b"}},
        {3, false, false, false, {}},
    };
    for (const Case &c : cases) {
        auto contact = make(c.serverType);
        // Setting the permissions loads the global rows by itself, which is why the names are
        // checked once before the start-up read is run.
        contact->updateContactDirFlag(c.p1, c.p2, c.p3);
        EXPECT_EQ(globals(*contact), c.names) << int(c.serverType) << c.p1 << c.p2 << c.p3;
        // The start-up read keeps the same order behind the stations.
        contact->iEReadFileHandler();
        EXPECT_EQ(globals(*contact), c.names) << int(c.serverType);
        // The permissions govern the global files only. The four filled station records are listed
        // in each case, even in the one where all three flags are false.
        EXPECT_EQ(contact->list().mStationContactCount, 4);
    }
}

TEST_F(ContactLoadTest, StationRowsKeepTheirRecordPositions)
{
    auto contact = make(1);
    // Attached while the list is still empty, so the whole load runs under the model checks.
    QAbstractItemModelTester tester(&contact->list(), QAbstractItemModelTester::FailureReportingMode::Warning);
    contact->iEReadFileHandler();
    // A reference to the model's own list, not a copy, so the later checks see the rows after each
    // reload.
    const ContactList &l = contact->list();
    ASSERT_EQ(l.mStationContactCount, 4);
    // The rows are in reverse file order, and each index is the record position plus one: Cid is
    // in record 6 and has index 7. The empty records 2 to 5 give no row but keep their numbers, so
    // Cid does not move up to 3. The first row also shows that a name and number filling their
    // fields are read without running into the next field.
    struct {
        const char *name;
        const char *number;
        int index;
    } rows[] = {{"Nineteen chars name", "1234567", 8}, {"Cid", "207", 7}, {"Bob", "202", 2}, {"Ann", "201", 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.mContactRows.at(i).name.toStdString(), rows[i].name);
        EXPECT_EQ(l.mContactRows.at(i).number.toStdString(), rows[i].number);
        EXPECT_EQ(l.mContactRows.at(i).contactIndex, rows[i].index);
        EXPECT_EQ(l.mContactRows.at(i).presenceStatus, 255);
    }
    // The view sorts by name.
    EXPECT_EQ(contact->contactProxy()->data(contact->contactProxy()->index(0, 0)).toString(), "Ann");

    // A short station file stops at its last whole record, and says so.
    LogCapture log;
    // A station record has 36 bytes, so 36 * 7 + 20 = 272 bytes leave seven whole records and 20
    // bytes of the eighth. The cut record held the nineteen-character name. Ann, Bob and Cid
    // remain, which gives the count of 3 below.
    root.writeFile(std::string(CNFG_DIR) + STATION_CONTACT_CNFG_FILE,
                   root.readFile(std::string(CNFG_DIR) + STATION_CONTACT_CNFG_FILE).substr(0, 36 * 7 + 20));
    contact->iEReadFileHandler();
    EXPECT_EQ(l.mStationContactCount, 3);
    EXPECT_TRUE(Logged(log, "/kolven/config/BoundSipPhone/stationContact.cnfg is short: 272 bytes, 7 whole records "
                            "of 2743 and a cut one; the missing records read as empty"));
    // A missing global file is logged; the next one is read.
    std::remove(root.path(std::string(CNFG_DIR) + GLOBAL_CONTACT2_CNFG_FILE).c_str());
    // Server type 1 reads one part-1 file, then part 2 and part 3. With the part 2 file removed,
    // the rows of part 3 must still follow those of part 1.
    contact->updateContactDirFlag(true, true, true);
    EXPECT_TRUE(Logged(log, "Contact: Failed to read Global Part 3 contact file"));
    EXPECT_EQ(globals(*contact), (std::vector<std::string>{"g1", "g1b", "g3", "g3b"}));
}

TEST_F(ContactLoadTest, BuddyFile)
{
    const std::string path = std::string(CNFG_DIR) + BUDDY_LIST_CNFG_FILE;
    // Builds one ten-byte entry: the index in two bytes, low byte first, then eight bytes for the
    // number. The number is copied without its NUL, so "12345678" fills the field completely, and
    // a shorter one is closed by the zeros already there.
    auto entry = [](quint16 index, const char *number) {
        std::string e(10, '\0');
        e[0] = char(index & 0xFF);
        e[1] = char(index >> 8);
        std::memcpy(&e[2], number, std::strlen(number));
        return e;
    };
    // A full file is the version byte 1 and 1000 bytes of entries, 1001 bytes in all. A missing
    // file is created empty, a short one is filled up with zeros, and another version number is
    // replaced without dropping the entries. An eight-digit number loses its last digit, so that
    // the field ends in a NUL.
    struct Case {
        const char *what;
        std::string stored;  // "-": no file
        std::string after;
    } cases[] = {
        {"missing", "-", std::string(1, '\1') + std::string(1000, '\0')},
        {"short", std::string(1, '\1') + entry(2, "202"), std::string(1, '\1') + entry(2, "202") + std::string(990, '\0')},
        {"version 2 keeps its entries", std::string(1, '\2') + entry(9, "201") + std::string(990, '\0'),
         std::string(1, '\1') + entry(9, "201") + std::string(990, '\0')},
        {"a number without NUL", std::string(1, '\1') + entry(2, "12345678") + std::string(990, '\0'),
         std::string(1, '\1') + entry(2, "1234567") + std::string(990, '\0')},
    };
    for (const Case &c : cases) {
        // The dash marks a missing file, since an empty string would create a file of length zero,
        // which is a different case.
        if (c.stored == "-")
            std::remove(root.path(path).c_str());
        else
            root.writeFile(path, c.stored);
        // Making the model is enough to repair the file; no load is requested before the bytes are
        // compared.
        auto contact = make(1);
        EXPECT_EQ(root.readFile(path), c.after) << c.what;
    }

    // A station load gives buddies their station index and writes the
    // file once, only when an index changed.
    root.writeFile(path, std::string(1, '\1') + entry(0, "202") + entry(5, "207") + entry(0, "999") +
                             std::string(970, '\0'));
    auto contact = make(1);
    // Until the stations are loaded, the model answers with the index stored in the buddy file,
    // here 5, even though the station with this number is in record 6.
    EXPECT_EQ(contact->getBuddyIndex("207"), 5);
    contact->iEReadFileHandler();
    // Bob's 202 goes from 0 to 2 and Cid's 207 from 5 to 7, the record positions plus one. No
    // station has the number 999, so that buddy keeps index 0 and its place in the file.
    const std::string updated = std::string(1, '\1') + entry(2, "202") + entry(7, "207") + entry(0, "999") +
                                std::string(970, '\0');
    EXPECT_EQ(root.readFile(path), updated);
    EXPECT_EQ(contact->getBuddyIndex("207"), 7);
    EXPECT_EQ(contact->getBuddyIndex("999"), 0);
    // This text is no valid buddy file, so any write by the model would replace it. The second
    // load finds the same station indexes, and the text is still there afterwards.
    root.writeFile(path, "changed behind the model");
    contact->iEReadFileHandler();
    EXPECT_EQ(root.readFile(path), "changed behind the model");
}

TEST_F(ContactLoadTest, AcceptedAdditionsAndEditsStoredInPart1Files)
{
    // The server type is set in the shared phone record as well as in the answer to the model's
    // signal. Keep both at 7, so that code using either source sees the same type.
    phoneCnfg.serverType = 7;
    auto contact = make(7);
    contact->updateContactDirFlag(true, false, false);
    // The spy is made before the additions, so the count of 1 checked after the edit also shows
    // that adding an entry does not emit this signal.
    QSignalSpy edited(contact.get(), &Contact::sigUpdateGlobalContact);
    const std::string f12 = std::string(CNFG_DIR) + GLOBAL_CONTACT1_2_CNFG_FILE;
    const std::string before = root.readFile(f12);

    // The three indexes are stored in different part-1 files: 1500 goes to globalContact1_2.cnfg,
    // and the comparison after the loop shows that 50 and 2400 leave that file alone. Name and
    // number are the same in each round, yet the list must hold a single Newcomer row, and it must
    // be the last one.
    for (const quint16 index : {1500, 50, 2400}) {
        // The entry is put straight into the model's request buffer, and the index arrives
        // separately with the acceptance. This leaves out the queue and tests only the storing.
        std::strcpy(contact->requestEntry().name, "Newcomer");
        std::strcpy(contact->requestEntry().number, "777");
        contact->storeAddedGlobalContact(index);
        // 38000 bytes are 1000 records of 38. The size stays the same because a new entry takes
        // over an empty record instead of being appended.
        EXPECT_EQ(root.readFile(f12).size(), 38000u);
        const std::vector<std::string> names = globals(*contact);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Newcomer"), 1) << index;
        EXPECT_EQ(names.back(), "Newcomer");
    }
    std::string after = root.readFile(f12);
    // The record is copied out of the file's bytes and not read through a cast pointer, because a
    // string buffer need not be aligned for the struct.
    GlobalContactCnfg_t first;
    std::memcpy(&first, after.data(), sizeof(first));
    EXPECT_STREQ(first.name, "Newcomer");
    // Records 0 to 9 of this file were empty, so the entry lands in record 0, the first gap, and
    // not at a position worked out from its index.
    EXPECT_EQ(first.index, 1500);
    // Everything after the first 38-byte record is unchanged, so storing one entry neither moves
    // nor rewrites the others.
    EXPECT_EQ(after.substr(38), before.substr(38));
    // The daemon's own reader has to accept the files after the model has written them.
    EXPECT_EQ(ReadGlobalContactCnfg(), 1);

    // An edit keeps the index and the row's place.
    std::strcpy(contact->previousEntry().name, "g1_2");
    std::strcpy(contact->previousEntry().number, "5000");
    // previousEntry names the entry to be replaced and requestEntry holds its new contents. Index
    // 1100 is the one the fixture gave to record 10 of the second file, and both entries carry it.
    contact->previousEntry().index = 1100;
    std::strcpy(contact->requestEntry().name, "Renamed");
    std::strcpy(contact->requestEntry().number, "5999");
    contact->requestEntry().index = 1100;
    const std::vector<std::string> order = globals(*contact);
    contact->storeEditedGlobalContact();
    std::vector<std::string> expected = order;
    // Compares the whole name, so g1_2b keeps its name, and the renamed row is expected exactly
    // where g1_2 stood.
    for (std::string &n : expected)
        if (n == "g1_2")
            n = "Renamed";
    EXPECT_EQ(globals(*contact), expected);
    GlobalContactCnfg_t rec;
    // Record 10 starts at byte 10 * 38 = 380. The string returned by readFile lives until the end
    // of this statement, so its bytes must be copied here and no pointer to them kept.
    std::memcpy(&rec, root.readFile(f12).data() + 10 * 38, sizeof(rec));
    EXPECT_STREQ(rec.name, "Renamed");
    EXPECT_STREQ(rec.number, "5999");
    EXPECT_EQ(rec.index, 1100);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(ReadGlobalContactCnfg(), 1);

    // A part-1 file that cannot be written (full disk) keeps its previous
    // bytes and the failure is logged; the PBX has the entry, so it is listed.
    {
        LogCapture log;
        const std::string whole = root.readFile(f12);
        {
            // The limit ends with the inner block, so the checks after it and all later writes run
            // without it.
            phonetest::FileSizeLimit full(0);
            std::strcpy(contact->requestEntry().name, "Unstored");
            // Index 1502 belongs to the second part-1 file, like 1500, so that is the file the log
            // message has to name.
            contact->storeAddedGlobalContact(1502);
        }
        EXPECT_EQ(root.readFile(f12), whole);
        EXPECT_TRUE(Logged(log, "Contact accepted by the PBX but not stored: globalContact1_2.cnfg keeps its "
                                "previous entries"));
    }

    // A short part-1 file is logged, then written back at its full record
    // count with the accepted entry; the missing records stay empty.
    LogCapture log;
    GlobalContactCnfg_t kept;
    // The bytes in after were taken before the edit, so record 10 still holds g1_2 with index 1100
    // and not the renamed entry.
    std::memcpy(&kept, after.data() + 10 * 38, sizeof(kept));
    // One whole record of 38 bytes and the three letters make the 41 bytes reported in the log.
    root.writeFile(f12, std::string(reinterpret_cast<const char *>(&kept), sizeof(kept)) + "cut");
    std::strcpy(contact->requestEntry().name, "Late");
    // Record 0 is taken by the kept entry, so the new one goes to record 1, at byte 38. The three
    // cut bytes lay there and must not survive.
    contact->storeAddedGlobalContact(1501);
    EXPECT_TRUE(Logged(log, "/kolven/config/BoundSipPhone/globalContact1_2.cnfg is short: 41 bytes, 1 whole "
                            "records of 1000 and a cut one; the missing records read as empty"));
    const std::string rewritten = root.readFile(f12);
    ASSERT_EQ(rewritten.size(), 38000u);
    EXPECT_EQ(rewritten.substr(0, 38), std::string(reinterpret_cast<const char *>(&kept), sizeof(kept)));
    GlobalContactCnfg_t added;
    std::memcpy(&added, rewritten.data() + 38, sizeof(added));
    EXPECT_STREQ(added.name, "Late");
    EXPECT_EQ(added.index, 1501);
    // Two records take 2 * 38 = 76 bytes. The rest must be zeros, so that the 998 missing records
    // are written as empty ones.
    EXPECT_EQ(rewritten.substr(76), std::string(38000 - 76, '\0'));
    const std::vector<std::string> names = globals(*contact);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Late"), 1);
}

}  // namespace
