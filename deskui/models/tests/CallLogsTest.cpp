// The three call logs against their files, compared byte for byte with
// tables built here: first start, foreign and short files, additions in
// every position, deletions, local time, presence and missed counts.
#include "CallLogs.h"
#include "Clock.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include "common/CnfgFiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One call as the tests describe it, from which both the input entry and the expected file slot
// are built.
struct Call {
    std::string name;
    std::string number;
    quint32 type;
    int year, month, day, hour, minute, second;  // month 0-11, UTC
};

// Converts a call to the form a log takes in, with months still counted from 0. The memset gives
// padding and unused text known zeros, since the results are compared byte for byte.
CallLogCnfg_t Entry(const Call &c)
{
    CallLogCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    std::strncpy(e.name, c.name.c_str(), sizeof(e.name) - 1);
    std::strncpy(e.number, c.number.c_str(), sizeof(e.number) - 1);
    e.numberType = c.type;
    e.year = quint16(c.year);
    e.month = quint8(c.month);
    e.day = quint8(c.day);
    e.hour = quint8(c.hour);
    e.minute = quint8(c.minute);
    e.second = quint8(c.second);
    return e;
}

// A call of number type 0 on 10 June 2026 between 12:00 and 12:59 UTC; month 5 is June because
// months count from 0. Just minute and second vary, so they alone decide the order of such calls.
Call At(const std::string &name, const std::string &number, int minute, int second = 0)
{
    return {name, number, 0, 2026, 5, 10, 12, minute, second};
}

// The file a log must leave: version 1, the calls as slots (months
// 1-12, counts for the missed log), empty slots after them.
std::string Image(const std::vector<Call> &calls, bool missed, const std::vector<int> &counts = {})
{
    // A slot of the missed log is four bytes longer, for the count. With the version byte in
    // front, a file has 1 + 20 * 104 = 2081 bytes, or 1 + 20 * 108 = 2161 for missed calls.
    const size_t slot = missed ? 108 : 104;
    std::string out(1 + 20 * slot, '\0');
    out[0] = 1;
    for (size_t i = 0; i < 20; ++i) {
        char *p = &out[1 + i * slot];
        if (i < calls.size()) {
            CallLogCnfg_t e = Entry(calls[i]);
            // Files count months from 1, so June goes from 5 in the entry to 6 in the slot.
            e.month = quint8(e.month + 1);
            std::memcpy(p, &e, sizeof(e));
            if (missed) {
                // A call without a count in the list gets 1, the value of a call missed once.
                const quint16 c = i < counts.size() ? quint16(counts[i]) : 1;
                std::memcpy(p + 104, &c, 2);
            }
        } else {
            // Byte 84 of a slot is the number type. An empty slot has type 4 there and zeros
            // elsewhere, so an all-zero slot would not match.
            p[84] = 4;
        }
    }
    return out;
}

// Collects the numbers in row order through the row getter, as a check on the view apart from the
// table image and the file.
std::vector<std::string> Numbers(const CallLogBase &log)
{
    std::vector<std::string> out;
    for (int i = 0; i < log.rowCount(); ++i)
        out.push_back(log.row(i).number.toStdString());
    return out;
}

class CallLogsTest : public ModelTest {
protected:
    void SetUp() override
    {
        // Sets local time to UTC. One test moves the zone, and the setting lies outside the
        // fixture, so it is put back before each test.
        ModelTest::SetUp();
        mTime.ConfigTimeZone({0, 0});
    }
    std::string file(const char *name) { return root.readFile(std::string(CNFG_DIR) + name); }
    void store(const char *name, const std::string &bytes) { root.writeFile(std::string(CNFG_DIR) + name, bytes); }
};

TEST_F(CallLogsTest, FilesAtStartUp)
{
    Call a = At("Ann", "201", 5);
    // The version byte and 1000 bytes of slots. As 1000 / 104 is 9 with a remainder of 64, nine
    // calls are whole and the tenth is cut off.
    std::string shortFile = Image(std::vector<Call>(10, a), false).substr(0, 1001);
    struct Case {
        const char *what;
        std::string stored;  // empty: no file
        int rows;
        std::string after;  // empty: as stored
        const char *warning;
    } cases[] = {
        {"first start", "", 0, Image({}, false), nullptr},
        {"version 2", std::string(1, '\2') + Image({a}, false).substr(1), 0, Image({}, false), nullptr},
        {"1 + 1000 bytes", shortFile, 9, "", "Failed to Read Data = receivedCallLog.cnfg \n"},
        {"slot 3 in month 13", [&] {
             std::string s = Image({a, a, a, a, a}, false);
             // Byte 53 of a slot is the month. With slot 3 out of range the log keeps rows 0 to 2
             // and also gives up slot 4, though that one is good. The file itself is not
             // rewritten.
             s[1 + 3 * 104 + 53] = 13;
             return s;
         }(), 3, "", nullptr},
        {"slot 1 of number type 7", [&] {
             std::string s = Image({a, a, a}, false);
             // The same rule through the number type: slot 1 is refused, so row 0 alone is left
             // and the good slot 2 is lost to the table in memory.
             s[1 + 104 + 84] = 7;
             return s;
         }(), 1, "", nullptr},
    };
    for (const Case &c : cases) {
        // The case without a file has to be first, because each later case leaves a file behind.
        if (!c.stored.empty())
            store("receivedCallLog.cnfg", c.stored);
        // Must exist before the log is built, since the file is read and the warning is given in
        // the constructor.
        LogCapture log;
        ReceivedCallLog received;
        QAbstractItemModelTester tester(&received, QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(received.rowCount(), c.rows) << c.what;
        EXPECT_EQ(file("receivedCallLog.cnfg"), c.after.empty() ? c.stored : c.after) << c.what;
        if (c.warning != nullptr) {
            EXPECT_TRUE(Logged(log, c.warning)) << c.what;
        }
        // The table in memory ends at the first slot not taken.
        EXPECT_EQ(received.tableImage().toStdString(), Image(std::vector<Call>(size_t(c.rows), a), false).substr(1))
            << c.what;
    }
    {
        LogCapture log;
        MissedCallLog missed;
        DialedCallLog dialed;
        EXPECT_EQ(file("missedcallLog.cnfg"), Image({}, true));
        EXPECT_EQ(file("dialedCallLog.cnfg"), Image({}, false));
        // With no file there is no version byte to read, and the message reports version 0.
        EXPECT_TRUE(Logged(log, "Failed to match Version of missedcallLog.cnfg file 0 \n"));
    }
}

// Each case loads a prepared file, adds one call and then compares three things that must agree:
// the file, the table in memory and the rows. The table image has no version byte, so the first
// byte of the expected file is cut off.
TEST_F(CallLogsTest, AdditionsKeepRowsTableAndFileParallel)
{
    std::vector<Call> twenty;
    // A full log, newest first: row 0 is number 300 at minute 50 and row 19 is number 319 at
    // minute 31.
    for (int i = 0; i < 20; ++i)
        twenty.push_back(At("P", std::to_string(300 + i), 50 - i));
    std::vector<Call> withoutOldest(twenty.begin(), twenty.end() - 1);

    struct Case {
        const char *what;
        std::vector<Call> before;
        Call added;
        std::vector<Call> after;
        // Stands for both effects of an accepted call, the write and the signal. It is false for a
        // refused number type and for a call older than all rows of a full log.
        bool written;
    } cases[] = {
        {"into an empty log", {}, At("Ann", "201", 5), {At("Ann", "201", 5)}, true},
        {"newest first", {At("Ann", "201", 5)}, At("Bob", "202", 6), {At("Bob", "202", 6), At("Ann", "201", 5)}, true},
        {"older below", {At("Ann", "201", 5)}, At("Bob", "202", 4), {At("Ann", "201", 5), At("Bob", "202", 4)}, true},
        {"the same second goes first", {At("Ann", "201", 5)}, At("Bob", "202", 5),
         {At("Bob", "202", 5), At("Ann", "201", 5)}, true},
        {"the same caller replaced", {At("Bob", "202", 6), At("Ann", "201", 5)}, At("Ann", "201", 7),
         {At("Ann", "201", 7), At("Bob", "202", 6)}, true},
        {"another name is another call", {At("Ann", "201", 5)}, At("Anne", "201", 6),
         {At("Anne", "201", 6), At("Ann", "201", 5)}, true},
        {"number type 4 refused", {At("Ann", "201", 5)}, {"Bob", "202", 4, 2026, 5, 10, 12, 9, 0},
         {At("Ann", "201", 5)}, false},
        {"a full log drops its oldest", twenty, At("New", "999", 59), [&] {
             std::vector<Call> v{At("New", "999", 59)};
             v.insert(v.end(), withoutOldest.begin(), withoutOldest.end());
             return v;
         }(), true},
        {"older than every row of a full log", twenty, At("Old", "998", 1), twenty, false},
        {"a full log merging a repeat drops nothing", twenty, At("P", "310", 59), [&] {
             // Number 310 is row 10, from minute 40. The repeat at minute 59 moves it to the top
             // and the other 19 keep their order. Dropping the oldest before the merge would
             // wrongly lose number 319.
             std::vector<Call> v{twenty[10]};
             v[0].minute = 59;
             for (size_t i = 0; i < 20; ++i)
                 if (i != 10)
                     v.push_back(twenty[i]);
             return v;
         }(), true},
    };
    for (const Case &c : cases) {
        store("dialedCallLog.cnfg", Image(c.before, false));
        DialedCallLog log;
        QAbstractItemModelTester tester(&log, QAbstractItemModelTester::FailureReportingMode::Warning);
        // Attached after the log has loaded, so it counts the signals of the addition alone.
        QSignalSpy changed(&log, &CallLogBase::sigListCountChanged);
        log.addEntry(Entry(c.added));
        EXPECT_EQ(file("dialedCallLog.cnfg"), Image(c.after, false)) << c.what;
        EXPECT_EQ(log.tableImage().toStdString(), Image(c.after, false).substr(1)) << c.what;
        std::vector<std::string> numbers;
        for (const Call &a : c.after)
            numbers.push_back(a.number);
        EXPECT_EQ(Numbers(log), numbers) << c.what;
        EXPECT_EQ(changed.count(), c.written ? 1 : 0) << c.what;
    }
}

TEST_F(CallLogsTest, DeletionsAndGetters)
{
    std::vector<Call> five = {At("A", "1", 9), At("B", "2", 8), At("C", "3", 7), At("D", "4", 6), At("E", "5", 5)};
    store("receivedCallLog.cnfg", Image(five, false));
    ReceivedCallLog log;
    QSignalSpy changed(&log, &CallLogBase::sigListCountChanged);
    // With false as second argument the deletion is held back: the file stays as it was and no
    // signal is sent until a later call writes.
    log.deleteEntry(3, false);
    EXPECT_EQ(file("receivedCallLog.cnfg"), Image(five, false));
    EXPECT_EQ(changed.count(), 0);
    log.deleteEntry(0);
    // One write carries both deletions. A and D are gone, and B, C and E move up without a gap.
    EXPECT_EQ(file("receivedCallLog.cnfg"), Image({five[1], five[2], five[4]}, false));
    log.deleteEntry(7);
    EXPECT_EQ(log.rowCount(), 3);
    log.deleteAllEntry();
    EXPECT_EQ(file("receivedCallLog.cnfg"), Image({}, false));
    // The held-back deletion and the row number out of range added nothing; the two signals are
    // from deleting row 0 and from clearing the log. Clearing an empty log adds none either.
    EXPECT_EQ(changed.count(), 2);
    log.deleteAllEntry();
    EXPECT_EQ(changed.count(), 2);

    // Codes by number type, trunk ports by server type.
    CallLogCnfg_t tac = Entry({"T", "9", 2, 2026, 5, 10, 12, 2, 0});
    std::strcpy(tac.tacCode, "81");
    // The two ports differ in their low bytes, 3 and 5, and these are the values the getter
    // returns below. That shows which field was read and that the high byte is left out.
    tac.trunkPort = 0x103;
    tac.qrbTrunkPort = 0x205;
    tac.portRange = 12;
    tac.numberIndex = 77;
    CallLogCnfg_t cug = Entry({"C", "8", 3, 2026, 5, 10, 12, 1, 0});
    std::strcpy(cug.cugCode, "4455");
    log.addEntry(tac);
    log.addEntry(cug);
    quint8 serverType = 9;
    // The log asks for the server type by a signal with a pointer to fill. The handler must run
    // within the emit, as it does on a direct connection, because the value is used right after.
    QObject::connect(&log, &CallLogBase::sigGetServerType, [&](quint8 *t) { *t = serverType; });
    // The type 2 call is row 0, being one minute newer than the type 3 call. The code comes from a
    // different field for each type, and a row past the end gives an empty text.
    EXPECT_EQ(log.getCode(0).toStdString(), "81");
    EXPECT_EQ(log.getCode(1).toStdString(), "4455");
    EXPECT_EQ(log.getCode(2).toStdString(), "");
    EXPECT_EQ(log.getTrunkPort(0), 5);
    // Server type 1 selects the low byte of trunkPort, 3; with type 9 it was that of qrbTrunkPort,
    // 5. The type is asked for anew at each call and not kept.
    serverType = 1;
    EXPECT_EQ(log.getTrunkPort(0), 3);
    EXPECT_EQ(log.getTrunkPortRange(0), 12);
    EXPECT_EQ(log.getNumberIndex(0), 77);
    EXPECT_EQ(log.getNumberIndex(25), 0);
}

TEST_F(CallLogsTest, LocalTimeOfTheRows)
{
    // Half an hour before the year ends in UTC, so a shift of one hour changes day, month and year
    // together.
    const Call lateNight = {"Ann", "201", 0, 2026, 11, 31, 23, 30, 0};
    {
        ReceivedCallLog log;
        log.addEntry(Entry(lateNight));
        EXPECT_EQ(quint8(file("receivedCallLog.cnfg")[1 + 53]), 12);  // month 11 stored as 12
        const QModelIndex i = log.index(0);
        EXPECT_EQ(log.data(i, Qt::UserRole + 4).toString(), "12");
        EXPECT_EQ(log.data(i, Qt::UserRole + 3).toString(), "31");
    }
    mTime.ConfigTimeZone({2, 0});  // one hour ahead of UTC
    // A new log over the file the first one wrote. The stored time is UTC and is shifted on the
    // way out: 23:30 on 31 December 2026 becomes 00:30 on 1 January 2027.
    ReceivedCallLog log;
    const QModelIndex i = log.index(0);
    EXPECT_EQ(log.data(i, Qt::UserRole + 3).toString(), "01");
    EXPECT_EQ(log.data(i, Qt::UserRole + 4).toString(), "01");
    EXPECT_EQ(log.data(i, Qt::UserRole + 5).toString(), "2027");
    EXPECT_EQ(log.data(i, Qt::UserRole + 6).toString(), "00");
    EXPECT_EQ(log.data(i, Qt::UserRole + 7).toString(), "30");
    // A role number past those the rows offer gives an invalid value.
    EXPECT_FALSE(log.data(i, Qt::UserRole + 13).isValid());
}

TEST_F(CallLogsTest, PresenceShowsOnTheNewestRowOfType0Only)
{
    store("receivedCallLog.cnfg",
          Image({At("A", "201", 9), At("A2", "201", 8), {"G", "202", 1, 2026, 5, 10, 12, 7, 0}}, false));
    ReceivedCallLog log;
    QSignalSpy changed(&log, &QAbstractItemModel::dataChanged);
    // Two rows carry this number, and the newer one alone takes the presence. The row for 202 has
    // number type 1 and is passed over.
    log.updatePresenceReceivedCallLog("201", 2, "Away");
    log.updatePresenceReceivedCallLog("202", 1, "In");
    EXPECT_EQ(log.data(log.index(0), Qt::UserRole + 11).toInt(), 2);
    EXPECT_EQ(log.data(log.index(0), Qt::UserRole + 12).toString(), "Away");
    // 255 is what a row reports while it has no presence.
    EXPECT_EQ(log.data(log.index(1), Qt::UserRole + 11).toInt(), 255);
    EXPECT_EQ(log.data(log.index(2), Qt::UserRole + 11).toInt(), 255);
    EXPECT_EQ(changed.count(), 1);
    // Presence lives in memory: the file is the one stored at the start.
    EXPECT_EQ(file("receivedCallLog.cnfg"),
              Image({At("A", "201", 9), At("A2", "201", 8), {"G", "202", 1, 2026, 5, 10, 12, 7, 0}}, false));
}

TEST_F(CallLogsTest, MissedCountsMergeCapAndClear)
{
    std::vector<std::pair<int, int>> announced;
    auto listen = [&](MissedCallLog &log) {
        QObject::connect(&log, &MissedCallLog::sigMissedCallCountChanged,
                         [&](quint8 f, quint8 n) { announced.push_back({f, n}); });
    };
    {
        MissedCallLog log;
        QAbstractItemModelTester tester(&log, QAbstractItemModelTester::FailureReportingMode::Warning);
        listen(log);
        log.addEntry(Entry(At("Ann", "201", 5)));
        log.addEntry(Entry(At("Bob", "202", 6)));
        log.addEntry(Entry(At("Ann", "201", 7)));
        EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{7, 1}, {7, 2}, {7, 3}}));
        // Ann's second call merges into her row with count 2 and moves it above Bob's, which has
        // count 1. The announced total still rose by one for each call.
        EXPECT_EQ(file("missedcallLog.cnfg"), Image({At("Ann", "201", 7), At("Bob", "202", 6)}, true, {2, 1}));
        EXPECT_EQ(log.data(log.index(0), Qt::UserRole + 10).toInt(), 2);
        log.deleteEntry(1);
        // Deleting Bob's row does not lower the running total; the sum 2 appears after the next
        // start, when the total is built from the file.
        EXPECT_EQ(log.missedCallCount(), 3);
    }
    // After a restart the total is the sum of the stored counts.
    announced.clear();
    {
        MissedCallLog log;
        listen(log);
        EXPECT_EQ(log.missedCallCount(), 2);
        // Announces the total on demand, since a listener attached after the load has not heard
        // it.
        log.generateUpCountChange();
        log.procViewOpen();
        log.procViewClose();
        log.procViewClose();
        // Opening the view announces nothing. The first close sets the total to 0, announces it
        // and stores 0 as the row's count; the second close finds nothing left to clear.
        EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{7, 2}, {7, 0}}));
        EXPECT_EQ(file("missedcallLog.cnfg"), Image({At("Ann", "201", 7)}, true, {0}));
    }
    // Counts stored above 99 are capped; the total stays at 99 unannounced.
    std::string s = Image({At("Ann", "201", 7), At("Bob", "202", 6)}, true, {150, 99});
    store("missedcallLog.cnfg", s);
    announced.clear();
    MissedCallLog log;
    listen(log);
    // Both the single count and the sum are capped: 150 is read as 99, and 99 + 99 stays 99.
    EXPECT_EQ(log.missedCallCount(), 99);
    EXPECT_EQ(log.data(log.index(0), Qt::UserRole + 10).toInt(), 99);
    log.addEntry(Entry(At("Ann", "201", 8)));
    EXPECT_EQ(log.data(log.index(0), Qt::UserRole + 10).toInt(), 99);
    EXPECT_TRUE(announced.empty());
    // An older call than every row of a full log is counted, not kept.
    for (int i = 0; i < 20; ++i)
        log.addEntry(Entry({"X", std::to_string(500 + i), 0, 2026, 5, 10, 13, i, 0}));
    // The loop adds twenty calls from 13:00 on, all newer than Ann's and Bob's, which drop out of
    // the full log.
    EXPECT_EQ(log.rowCount(), 20);
    // Brings the total back from its cap to 0, so that the next call can be seen to count.
    log.procViewClose();
    const std::string full = file("missedcallLog.cnfg");
    announced.clear();
    log.addEntry(Entry(At("Old", "900", 0)));
    // The call at 12:00 is older than all twenty rows. It raises the total to 1 and is announced,
    // while rows and file stay as they were.
    EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_EQ(log.rowCount(), 20);
    EXPECT_EQ(file("missedcallLog.cnfg"), full);
}

}  // namespace
