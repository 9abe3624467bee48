// Alarms and reminders against the python daemon peer on the real queue:
// the daemon's start (Config IE 0) and the re-read on a stepped clock, an
// update file, then a success, a reject and a local error for each.
#include "Alarm.h"
#include "ModelFixture.h"
#include "PeerHarness.h"
#include "Reminder.h"

#include "common/CnfgFiles.h"
#include "config/ListCnfgStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ListsPeerTest = ModelTest;

TEST_F(ListsPeerTest, ReadUpdateAndAnswersFromTheDaemon)
{
    // In place: an alarm in slot 4. Staged: a reminder in slot 7.
    std::vector<AlarmCnfg_t> alarms(ALARM_CNFG_MAX);
    PrepareAlarmCnfg(alarms.data());
    alarms[4] = {6, 45, {0, 0}, 2, 1};
    ASSERT_EQ(ValidateWriteAlarmCnfg(alarms.data(), 0), 1);
    std::vector<ReminderCnfg_t> reminders(REMINDER_CNFG_MAX);
    PrepareReminderCnfg(reminders.data());
    ASSERT_EQ(ValidateWriteReminderCnfg(reminders.data(), 0), 1);
    reminders[7] = {24, 12, 2030, 18, 0, {0, 0}, 1};
    ASSERT_EQ(ValidateWriteReminderCnfg(reminders.data(), 1), 1);

    PeerHarness h;
    SteppedClock clock;
    h.model.setScheduler(clock.scheduler());
    Alarm *alarm = h.get<Alarm>("Alarm");
    Reminder *reminder = h.get<Reminder>("Reminder");
    ASSERT_TRUE(alarm && reminder);
    int answers = 0;
    for (BaseConfig *m : std::vector<BaseConfig *>{alarm, reminder})
        QObject::connect(m, &BaseConfig::sigEnableFlagChanged, [&](quint8, bool) { answers++; });

    h.start({"send 0 0 0", "send 0 7 1", "serve-config 2 20 3", "serve-config 2 20 4", "serve-config 2 20 5"});
    ASSERT_TRUE(h.pollUntil([&] { return reminder->list().rowCount() == 1 && clock.waiting() == 1; }));
    EXPECT_EQ(alarm->list().rowCount(), 0);
    clock.advance(AppModel::kReReadDelayMs);
    ASSERT_EQ(alarm->list().rowCount(), 1);
    EXPECT_EQ(alarm->list().slotOfRow(0), 4);

    // Success: the alarm deleted, a reminder added.
    answers = 0;
    ASSERT_TRUE(alarm->list().submitDeleteAlarm(0));
    ASSERT_TRUE(reminder->list().submitAddReminder(1, 1, 2031, 9, 0));
    ASSERT_TRUE(h.pollUntil([&] { return answers == 2; }));
    EXPECT_EQ(alarm->list().rowCount(), 0);
    EXPECT_EQ(reminder->list().rowCount(), 2);

    // Reject, then local error: nothing changes.
    for (int round = 0; round < 2; ++round) {
        answers = 0;
        ASSERT_TRUE(alarm->list().submitAddAlarm(5, 0, 1));
        ASSERT_TRUE(reminder->list().submitDeleteReminder(0));
        ASSERT_TRUE(h.pollUntil([&] { return answers == 2; }));
        EXPECT_EQ(alarm->list().rowCount(), 0);
        EXPECT_EQ(reminder->list().rowCount(), 2);
    }
    h.finish();
}

}  // namespace
