// Alarms and reminders: the daemon's tables with gaps as the lists show
// them, adds and deletes on the real queue with the daemon's answers, and
// the files the models leave read back by the daemon.
#include "Alarm.h"
#include "CallCost.h"
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "DirectoryStandIn.h"
#include "FeatureRequests.h"
#include "ModelFixture.h"
#include "Reminder.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "config/ListCnfgStore.h"

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>


namespace {

using Strings = std::vector<std::string>;

// The record's raw bytes as hex, for comparing with queue frames and table slots. Padding and
// spare bytes count too, so records built by hand must be zeroed first.
template <class T>
std::string Hex(const T &rec)
{
    return QByteArray(reinterpret_cast<const char *>(&rec), int(sizeof(rec))).toHex().toStdString();
}

// Builds an entry as the tests expect it in a frame or slot. The memset comes first so that bytes
// not set here are zero and Hex gives equal text for equal entries.
AlarmCnfg_t AlarmAt(quint8 hour, quint8 minute, qint32 type, qint32 category)
{
    AlarmCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    e.hour = hour;
    e.minute = minute;
    e.type = type;
    e.category = category;
    return e;
}

// Puts the alarm, reminder and call cost models on the real queue. A test plays the daemon with
// deliver, reads what the models sent with received, and reads the flags they raised with take.
class ListsTest : public ControllerFixture {
protected:
    void installFactories() override
    {
        RegisterDeskModels();
        AppModel::setModelFactory("Contact", [] {
            return static_cast<BaseConfig *>(new DirectoryStandIn({{{1, "5550100"}, "Bartholomew Fitzgerald-Smythe"}}));
        });
    }
    void SetUp() override
    {
        // The base class must run first: the lookups below need its model.
        ControllerFixture::SetUp();
        alarm = model->model<Alarm>();
        reminder = model->model<Reminder>();
        cost = model->model<CallCost>();
        ASSERT_TRUE(alarm && reminder && cost);
        // One checker for each list, attached while it is still in its starting state; a wrong row
        // signal in a later step aborts the test at once.
        testers.emplace_back(new QAbstractItemModelTester(&alarm->list(),
                                                          QAbstractItemModelTester::FailureReportingMode::Fatal));
        testers.emplace_back(new QAbstractItemModelTester(&reminder->list(),
                                                          QAbstractItemModelTester::FailureReportingMode::Fatal));
        testers.emplace_back(new QAbstractItemModelTester(&cost->list(),
                                                          QAbstractItemModelTester::FailureReportingMode::Fatal));
        // Alarms and reminders write to one log, so a test sees the order of flags across both.
        // The call cost model is not recorded.
        for (BaseConfig *m : std::vector<BaseConfig *>{alarm, reminder})
            QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [this](quint8 f, bool on) {
                seen.push_back("flag " + std::to_string(f) + (on ? " on" : " off"));
            });
    }
    void TearDown() override
    {
        // The checkers watch lists owned by the models, so they go before the base class takes its
        // fixture down.
        testers.clear();
        ControllerFixture::TearDown();
    }
    // Hands the model an answer or a file notice without a payload, directly and not over the
    // queue, so its effect is complete when the call returns.
    void deliver(IeCnfg_e ie, SubIeCnfg_e sub) { model->UpdateConfigData(ie, sub, nullptr, 0); }
    // Hour:minute type category of each alarm row.
    Strings alarmRows()
    {
        // Reads through the list's roles, as a view would: 33 hour, 34 minute, 35 type, 36
        // category. Slot 40 below, set to 6:00 with type 1 and category 1, reads "06:00 1 1".
        Strings out;
        AlarmList &l = alarm->list();
        for (int r = 0; r < l.rowCount(); ++r) {
            const QModelIndex i = l.index(r);
            out.push_back((l.data(i, 33).toString() + ":" + l.data(i, 34).toString() + " " +
                           l.data(i, 35).toString() + " " + l.data(i, 36).toString())
                              .toStdString());
        }
        return out;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        // Swapping with an empty vector also clears the log, so each call returns just the flags
        // raised since the last one.
        out.swap(seen);
        return out;
    }
    // The alarm table as the daemon would write it, with the given slots.
    std::vector<AlarmCnfg_t> alarmTable(const std::vector<std::pair<int, AlarmCnfg_t>> &used)
    {
        std::vector<AlarmCnfg_t> t(ALARM_CNFG_MAX);
        // The unused slots need the table's own mark for a free entry, which zeroed memory does
        // not have; the given entries are placed over it afterwards.
        PrepareAlarmCnfg(t.data());
        for (const auto &s : used)
            t[size_t(s.first)] = s.second;
        return t;
    }
    std::string xmlFile(const std::string &body)
    {
        // One fixed path, so a second call replaces the first body: parse each file before making
        // the next.
        const std::string path = "/kolven/ramdisk/test.xml";
        root.writeFile(path, "<?xml version=\"1.0\"?>\n" + body);
        return path;
    }

    Alarm *alarm = nullptr;
    Reminder *reminder = nullptr;
    CallCost *cost = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<std::string> seen;
};

// Provisioned tables keep each entry in the slot of its id; every used
// slot is listed in time order, whatever gaps stand between them.
TEST_F(ListsTest, StagedTablesWithGapsShowEveryUsedSlot)
{
    // The ids are far apart and out of time order on purpose: slot 5 holds 7:30, slot 40 holds
    // 6:00 and slot 998 holds 22:15. A list that stopped at the first gap, or kept slot order,
    // would fail.
    std::vector<AlarmCnfg_t> alarms(ALARM_CNFG_MAX);
    PrepareAlarmCnfg(alarms.data());
    ASSERT_EQ(XmlParse_ParseAlarmCnfg(
                  xmlFile("<ALARM_CNFG>"
                          "<ID id=\"5\"><TIME><HOUR>7</HOUR><MINUTE>30</MINUTE></TIME><TYPE>2</TYPE><CATEGORY>1</CATEGORY></ID>"
                          "<ID id=\"40\"><TIME><HOUR>6</HOUR><MINUTE>0</MINUTE></TIME><TYPE>1</TYPE><CATEGORY>1</CATEGORY></ID>"
                          "<ID id=\"998\"><TIME><HOUR>22</HOUR><MINUTE>15</MINUTE></TIME><TYPE>1</TYPE><CATEGORY>2</CATEGORY></ID>"
                          "</ALARM_CNFG>")
                      .c_str(),
                  alarms.data()),
              1);
    // The last argument 1 writes the staged copy, 0 the file in the configuration folder. Only
    // staged copies exist at this point.
    ASSERT_EQ(ValidateWriteAlarmCnfg(alarms.data(), 1), 1);
    std::vector<ReminderCnfg_t> reminders(REMINDER_CNFG_MAX);
    PrepareReminderCnfg(reminders.data());
    ASSERT_EQ(XmlParse_ParseReminderCnfg(
                  xmlFile("<REMINDER_CNFG>"
                          "<ID id=\"3\"><DATE><DAY>1</DAY><MONTH>1</MONTH><YEAR>2015</YEAR></DATE>"
                          "<TIME><HOUR>0</HOUR><MINUTE>0</MINUTE></TIME><CATEGORY>1</CATEGORY></ID>"
                          "<ID id=\"10\"><DATE><DAY>31</DAY><MONTH>12</MONTH><YEAR>2014</YEAR></DATE>"
                          "<TIME><HOUR>23</HOUR><MINUTE>59</MINUTE></TIME><CATEGORY>2</CATEGORY></ID>"
                          "<ID id=\"11\"><DATE><DAY>5</DAY><MONTH>2</MONTH><YEAR>2014</YEAR></DATE>"
                          "<TIME><HOUR>8</HOUR><MINUTE>0</MINUTE></TIME><CATEGORY>2</CATEGORY></ID>"
                          "</REMINDER_CNFG>")
                      .c_str(),
                  reminders.data()),
              1);
    ASSERT_EQ(ValidateWriteReminderCnfg(reminders.data(), 1), 1);

    // Missing configuration files: empty lists, flags off, nothing made.
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_READ_FILE);
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(take(), (Strings{"flag 17 off", "flag 19 off"}));
    EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + ALARM_CNFG_FILE));

    int counts = 0;
    QObject::connect(&alarm->list(), &AlarmList::sigListCountChanged, [&] { counts++; });
    // UPDATE_FILE is what takes the staged copy over and makes it the configuration file.
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(take(), (Strings{"flag 17 on", "flag 19 on"}));
    EXPECT_GE(counts, 1);
    // Time order turns slots 5, 40, 998 into rows 40, 5, 998, so a row number is no slot number;
    // slotOfRow gives the way back.
    EXPECT_EQ(alarmRows(), (Strings{"06:00 1 1", "07:30 2 1", "22:15 1 2"}));
    EXPECT_EQ(alarm->list().listCount(), 3);
    EXPECT_EQ(alarm->list().slotOfRow(2), 998);
    // The display role gives the first column, the hour padded to two digits. Role 37 lies past
    // the four columns.
    EXPECT_EQ(alarm->list().data(alarm->list().index(0), Qt::DisplayRole).toString(), "06");
    EXPECT_FALSE(alarm->list().data(alarm->list().index(0), 37).isValid());
    ReminderList &rl = reminder->list();
    ASSERT_EQ(rl.rowCount(), 3);
    // The order goes by year, month, day: 5 February 2014, 31 December 2014, 1 January 2015. That
    // is slots 11, 10, 3, the reverse of the table, and sorting by day first would put the 2015
    // entry on top.
    EXPECT_EQ(rl.data(rl.index(0), 35).toString(), "2014");
    EXPECT_EQ(rl.data(rl.index(0), 33).toString(), "05");
    EXPECT_EQ(rl.data(rl.index(1), 33).toString(), "31");
    EXPECT_EQ(rl.data(rl.index(2), 35).toString(), "2015");
    // The staged copies became the configuration files, as written.
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + ALARM_CNFG_FILE),
              root.readFile(std::string(CNFG_STAGING_DIR) + ALARM_CNFG_FILE));
    // Taking over the staged files must work without running an outside tool.
    EXPECT_TRUE(root.toolCalls().empty());

    // A staged table with a bad used entry is neither taken nor copied.
    const std::string before = root.readFile(std::string(CNFG_DIR) + ALARM_CNFG_FILE);
    // Hour 25 in a used slot. The bytes are written straight to the staged file, without the
    // daemon's validating writer, so that the model's own check has to refuse them.
    std::vector<AlarmCnfg_t> bad = alarmTable({{0, AlarmAt(25, 0, 1, 2)}});
    root.writeFile(std::string(CNFG_STAGING_DIR) + ALARM_CNFG_FILE,
                   std::string(reinterpret_cast<const char *>(bad.data()), bad.size() * sizeof(AlarmCnfg_t)));
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_UPDATE_FILE);
    EXPECT_EQ(alarmRows().size(), 3u);
    EXPECT_EQ(root.readFile(std::string(CNFG_DIR) + ALARM_CNFG_FILE), before);
}

// Adds and deletes: the bytes on the queue, none held back, the table and
// the list changed only by a success, the slots freed as the daemon marks
// them.
TEST_F(ListsTest, AlarmAddsAndDeletes)
{
    // Slot 3 is taken, so slots 0 to 2 are free and the adds below must go to 0 and then 1.
    std::vector<AlarmCnfg_t> t = alarmTable({{3, AlarmAt(9, 0, 2, 1)}});
    ASSERT_EQ(ValidateWriteAlarmCnfg(t.data(), 0), 1);
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_READ_FILE);
    ctl->registerCommMgr();
    // Drops the flag raised by the read, so the check after the stray success sees that success
    // alone.
    take();
    AlarmList &list = alarm->list();

    // A success without a request changes nothing.
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_TRUE(take().empty());

    // Two 07:00 alarms, once only then daily: each into the first free
    // slot; the one added last is listed first.
    ASSERT_TRUE(list.submitAddAlarm(7, 0, 1));
    // Two equal requests are out but one success follows. It stores a single entry, in slot 0, so
    // the next add lands in slot 1.
    ASSERT_TRUE(list.submitAddAlarm(7, 0, 1));  // the second goes out too
    // Sub-IE 7 carries an add and 9 a delete, each with the whole entry as payload. An add made
    // from the list gets category 2.
    EXPECT_EQ(received(), (Strings{ConfigFrameHex(2, 7, Hex(AlarmAt(7, 0, 1, 2))),
                                   ConfigFrameHex(2, 7, Hex(AlarmAt(7, 0, 1, 2)))}));
    EXPECT_EQ(alarmRows().size(), 1u);  // nothing until the answer
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_SUCCESS_RESP);
    ASSERT_TRUE(list.submitAddAlarm(7, 0, 2));
    // Empties the queue, so the next comparison sees just the frames sent after this point.
    received();
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_SUCCESS_RESP);
    // At equal times the later add comes first: row 0 is slot 1 (type 2) and row 1 is slot 0 (type
    // 1). The deletes below rely on this difference.
    EXPECT_EQ(alarmRows(), (Strings{"07:00 2 2", "07:00 1 2", "09:00 2 1"}));
    EXPECT_EQ(alarm->current().entry[0].type, 1);
    EXPECT_EQ(alarm->current().entry[1].type, 2);
    // Three requests but two answers: the flag comes back with the answer, not with the request.
    EXPECT_EQ(take(), (Strings{"flag 17 on", "flag 17 on"}));

    // Reject and local error: the flag again, nothing else.
    for (SubIeCnfg_e answer : {SUB_IE_CNFG_REJECT_RESP, SUB_IE_CNFG_LOCAL_ERROR_RESP}) {
        ASSERT_TRUE(list.submitAddAlarm(10, 30, 1));
        received();
        deliver(IE_CNFG_ALARM, answer);
        EXPECT_EQ(take(), Strings{"flag 17 on"});
        EXPECT_EQ(alarmRows().size(), 3u);
    }

    // Deleting the once-only row sends slot 0's entry; the success frees
    // that slot as the daemon marks a free one and removes that row.
    ASSERT_TRUE(list.submitDeleteAlarm(1));
    EXPECT_EQ(received(), Strings{ConfigFrameHex(2, 9, Hex(AlarmAt(7, 0, 1, 2)))});
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(alarmRows(), (Strings{"07:00 2 2", "09:00 2 1"}));
    // A free slot has time 0:00 with type and category 3. Slot 1 stays where it is: entries are
    // not moved up to close the gap.
    EXPECT_EQ(Hex(alarm->current().entry[0]), Hex(AlarmAt(0, 0, 3, 3)));
    EXPECT_EQ(Hex(alarm->current().entry[1]), Hex(AlarmAt(7, 0, 2, 2)));

    // A row outside the list: false, nothing sent.
    EXPECT_FALSE(list.submitDeleteAlarm(2));
    EXPECT_TRUE(received().empty());

    // The daemon reads the file the model left.
    std::vector<AlarmCnfg_t> back(ALARM_CNFG_MAX);
    // Checks the file and not the model's memory: the daemon's reader must accept it, and the raw
    // image, which has no version byte, must hold the daily alarm in slot 1.
    ASSERT_EQ(ReadAlarmCnfg(), 1);
    ASSERT_EQ(CnfgReadImage((std::string(CNFG_DIR) + ALARM_CNFG_FILE).c_str(), CNFG_NO_VERSION, back.data(),
                            back.size() * sizeof(AlarmCnfg_t), CNFG_VER_MSG_FILER),
              1);
    EXPECT_EQ(Hex(back[1]), Hex(AlarmAt(7, 0, 2, 2)));
    // The daemon's validation must also accept the slots the model freed, not just the used ones.
    EXPECT_EQ(ValidateWriteAlarmCnfg(back.data(), 1), 1);

    // A delete whose entry a file update replaced meanwhile removes nothing.
    ASSERT_TRUE(list.submitDeleteAlarm(0));
    received();
    // The update puts another entry into the same slot at the same time of day, with type 1 and
    // category 1. The success must compare the whole entry: going by slot or time would remove an
    // alarm the user never chose.
    std::vector<AlarmCnfg_t> replaced = alarmTable({{1, AlarmAt(7, 0, 1, 1)}, {3, AlarmAt(9, 0, 2, 1)}});
    ASSERT_EQ(ValidateWriteAlarmCnfg(replaced.data(), 1), 1);
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_UPDATE_FILE);
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(alarmRows(), (Strings{"07:00 1 1", "09:00 2 1"}));

    // A full table refuses an add: false, nothing sent.
    std::vector<AlarmCnfg_t> full(ALARM_CNFG_MAX, AlarmAt(12, 0, 1, 2));
    ASSERT_EQ(ValidateWriteAlarmCnfg(full.data(), 0), 1);
    deliver(IE_CNFG_ALARM, SUB_IE_CNFG_READ_FILE);
    EXPECT_EQ(list.rowCount(), ALARM_CNFG_MAX);
    EXPECT_FALSE(list.submitAddAlarm(6, 0, 1));
    EXPECT_TRUE(received().empty());
}

TEST_F(ListsTest, ReminderAddsAndDeletes)
{
    // A prepared table, not a missing file: the model starts from a readable configuration file
    // with each slot marked free.
    std::vector<ReminderCnfg_t> empty(REMINDER_CNFG_MAX);
    PrepareReminderCnfg(empty.data());
    ASSERT_EQ(ValidateWriteReminderCnfg(empty.data(), 0), 1);
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_READ_FILE);
    ctl->registerCommMgr();
    ReminderList &list = reminder->list();
    ASSERT_TRUE(list.submitAddReminder(1, 1, 2015, 0, 0));
    // The expected payload, with hour and minute left at 0 by the memset. It is used again below,
    // because the delete must send the same bytes as the add.
    ReminderCnfg_t sent;
    std::memset(&sent, 0, sizeof(sent));
    sent.day = 1;
    sent.month = 1;
    sent.year = 2015;
    sent.category = 2;
    EXPECT_EQ(received(), Strings{ConfigFrameHex(7, 7, Hex(sent))});
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_SUCCESS_RESP);
    ASSERT_TRUE(list.submitAddReminder(31, 12, 2014, 23, 59));
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_SUCCESS_RESP);
    // Slots fill in order of adding: 0 for 2015, then 1 and 2 for the two equal entries of 2014.
    // By date, with the later add first among equals, the rows are slots 2, 1, 0.
    ASSERT_TRUE(list.submitAddReminder(31, 12, 2014, 23, 59));  // the same again: listed first
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_SUCCESS_RESP);
    // The frames of the two later adds are not compared, but must be taken off the queue before
    // the delete's frame is checked.
    received();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.slotOfRow(0), 2);
    EXPECT_EQ(list.slotOfRow(1), 1);
    EXPECT_EQ(list.data(list.index(2), 35).toString(), "2015");
    // Day 0 and month 13 are refused by the list itself, before a request is made.
    EXPECT_FALSE(list.submitAddReminder(0, 1, 2015, 0, 0));  // no day 0
    EXPECT_FALSE(list.submitAddReminder(1, 13, 2015, 0, 0));

    // Row 2 is the 2015 reminder in slot 0, so the frame carries the entry built above and the
    // success frees slot 0.
    ASSERT_TRUE(list.submitDeleteReminder(2));
    EXPECT_EQ(received(), Strings{ConfigFrameHex(7, 9, Hex(sent))});
    deliver(IE_CNFG_REMINDER, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(reminder->current().entry[0].category, LIST_ENTRY_UNUSED);
    EXPECT_EQ(take().back(), "flag 19 on");
    ASSERT_EQ(ReadReminderCnfg(), 1);
}

// The name stays empty, so a name found later in a stored entry was put there by the model.
// Zeroing the record makes its bytes comparable with the file.
CallCostCnfg_t Charge(const char *number, const char *charge)
{
    CallCostCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.number, number);
    std::strcpy(e.cost, charge);
    return e;
}

TEST_F(ListsTest, CallCostsNewestFirstWithDirectoryNames)
{
    const std::string path = std::string(CNFG_DIR) + CALL_COST_CNFG_FILE;
    // The model wrote its defaults when it was built: version byte 01, then ten empty records of
    // 40 bytes, which makes 400 bytes or 800 hex zeros.
    EXPECT_EQ(QByteArray::fromStdString(root.readFile(path)).toHex().toStdString(), "01" + std::string(800, '0'));
    // The length can be given separately so that a test can send a record cut short.
    const auto push = [&](const CallCostCnfg_t &e, int len = int(sizeof(CallCostCnfg_t))) {
        const QByteArray data(reinterpret_cast<const char *>(&e), len);
        model->UpdateConfigData(IE_CNFG_CALL_COST, SUB_IE_CNFG_SET, data.constData(), quint16(data.size()));
    };
    // Eleven charges, numbers 200 to 2010, for ten places: the oldest, 200, falls out. Row 0 is
    // then 2010 and row 9 is 201.
    for (int i = 0; i < 11; ++i)
        push(Charge(("20" + std::to_string(i)).c_str(), ("0." + std::to_string(i) + "5 EUR").c_str()));
    // One byte less than the 40 of a record. Had it been taken, 202 would be in row 0 instead of
    // 2010.
    push(Charge("202", "1.00"), 39);  // short: dropped
    CallCostList &l = cost->list();
    ASSERT_EQ(l.rowCount(), 10);
    EXPECT_EQ(l.data(l.index(0), 34).toString(), "2010");
    EXPECT_EQ(l.data(l.index(0), 35).toString(), "0.105 EUR");
    EXPECT_EQ(l.data(l.index(9), 34).toString(), "201");
    const std::string file = root.readFile(path);
    ASSERT_EQ(file.size(), 401u);
    // The newest entry is the first record in the file too, directly after the version byte.
    EXPECT_EQ(file.substr(1, 40), std::string(reinterpret_cast<const char *>(&cost->entry(0)), 40));

    // The directory's name, cut to 12 characters, never into the number;
    // no number and no name: "Private".
    push(Charge("5550100", "3.10"));
    push(Charge("", "0.20"));
    // Eleven letters and the space make the 12 characters. The number is checked beside it because
    // a longer copy would run on into that field.
    EXPECT_STREQ(cost->entry(1).name, "Bartholomew ");
    EXPECT_STREQ(cost->entry(1).number, "5550100");
    EXPECT_EQ(l.data(l.index(1), 33).toString(), "Bartholomew ");
    // "Private" appears in the number column, role 34, while the name column stays empty.
    EXPECT_EQ(l.data(l.index(0), 34).toString(), "Private");
    EXPECT_EQ(l.data(l.index(0), Qt::DisplayRole).toString(), "");
    EXPECT_FALSE(l.data(l.index(0), 36).isValid());
}

// Without the fixture, because each case needs its file in place before the model is built: the
// constructor does the loading.
TEST(CallCostFile, OtherVersionOrShortFileReplacedByDefaults)
{
    EnsureTestApp();
    CallCostCnfg_t e = Charge("301", "2.50");
    // A full file of 401 bytes: version 1, one used record of 40 bytes and nine empty ones, 360
    // bytes. Empty records are not listed, hence one row.
    const std::string good = "\x01" + std::string(reinterpret_cast<const char *>(&e), 40) + std::string(360, '\0');
    const struct {
        const char *name;
        std::string bytes;
        int rows;
    } cases[] = {
        {"version 1", good, 1},
        {"version 2", "\x02" + good.substr(1), 0},
        {"short", good.substr(0, 400), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        phonetest::TempPhoneRoot root;
        const std::string path = std::string(CNFG_DIR) + CALL_COST_CNFG_FILE;
        root.writeFile(path, c.bytes);
        CallCost model;
        EXPECT_EQ(model.list().rowCount(), c.rows);
        // A good file stays as it was; a refused one is replaced at once by version 1 and 400 zero
        // bytes.
        EXPECT_EQ(root.readFile(path), c.rows ? good : "\x01" + std::string(400, '\0'));
    }
}

}  // namespace

