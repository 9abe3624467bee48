/*
 * Checks how the clock turns UTC into wall time under daylight saving. The first tests cover the
 * parts: finding the n-th week day, stepping to the next day and choosing a zone's rule group. The
 * later ones set a zone with Configure(), convert UTC moments through CallLogTime() and compare
 * the text from Wall(). Expected times come from hand-written rows, from rules worked out with
 * Qt's calendar and from a Python script that reads the tz database.
 */
#include "ClockFixture.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimeZone>

#include <map>
#include <string>

namespace {

// Local wall time as "YYYY-MM-DD HH:MM".
std::string Wall(const DateTimeInfo_t &r)
{
    char buf[32];
    // DateTimeInfo_t counts months from 0, hence the + 1. Day, hour and minute are printed as they
    // are.
    snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u", r.year, r.month + 1, r.day, r.hour,
             r.minute);
    return buf;
}

// Takes months as 1 to 12 and prints the same layout, so results of the two overloads can be
// compared as strings.
std::string Wall(int y, int mo, int d, int h, int mi)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
    return buf;
}

// The arguments are the reference day, its week day (0 is Sunday), year, month, the ordinal with 5
// for the last, and the week day wanted. From Wednesday the 15th, three days back is Sunday the
// 12th, so the Sundays are 5, 12, 19 and 26: the first is 5 and the last 26.
TEST_F(ClockTest, NthWeekDayFromReferenceDate)
{
    // Reference Wednesday 15 December 2021.
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 15, 3, 2021, 12, 1, 0), 5);
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 15, 3, 2021, 12, 5, 0), 26);
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 15, 3, 2021, 12, 2, 3), 8);
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 15, 3, 2021, 12, 3, 6), 18);
    // A 30-day month whose first Sunday is the 2nd: last Sunday the 30th.
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 2, 0, 2019, 6, 5, 0), 30);   // June 2019
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 27, 4, 2019, 6, 1, 0), 2);
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 14, 3, 2022, 9, 5, 0), 25);  // September 2022
    // Leap February of the reference year: 29 days.
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 1, 6, 2020, 2, 5, 6), 29);
    // This February has 28 days and starts on a Sunday, so there is no fifth one, and the last is
    // the 22nd.
    EXPECT_EQ(TimeTestAccess::nthWeekDay(clock, 1, 0, 2015, 2, 5, 0), 22);
    // The fourth never passes day 28, whatever the reference.
    for (int d = 1; d <= 31; ++d)
        for (int w = 0; w < 7; ++w)
            for (int W = 0; W < 7; ++W)
                ASSERT_LE(TimeTestAccess::nthWeekDay(clock, d, w, 2021, 1, 4, W), 28)
                    << d << " " << w << " " << W;
}

TEST_F(ClockTest, NthWeekDayMatchesCalendarInsideRuleMonth)
{
    // For every date of 2000-2037 the rule day found in its own month is the
    // calendar's n-th week day.
    for (QDate date(2000, 1, 1); date.year() < 2038; date = date.addDays(1)) {
        for (int ordinal = 1; ordinal <= 5; ++ordinal) {
            const int W = 0;  // Sunday
            QDate first(date.year(), date.month(), 1);
            // Qt numbers Monday 1 to Sunday 7. The remainder by 7 turns Sunday into 0, as the
            // clock code counts.
            while (first.dayOfWeek() % 7 != W)
                first = first.addDays(1);
            // The last week day is tried as the fifth, four weeks after the first. If that leaves
            // the month, one week back is right: in February 2015, 1 + 28 days is 1 March, which
            // goes back to 22 February.
            QDate want = first.addDays(7 * (ordinal == 5 ? 4 : ordinal - 1));
            if (want.month() != date.month())
                want = want.addDays(-7);
            const uint8_t got = TimeTestAccess::nthWeekDay(
                clock, static_cast<uint8_t>(date.day()), static_cast<uint8_t>(date.dayOfWeek() % 7),
                static_cast<uint16_t>(date.year()), static_cast<uint8_t>(date.month()),
                static_cast<uint8_t>(ordinal), W);
            ASSERT_EQ(got, want.day()) << date.toString(Qt::ISODate).toStdString() << " ordinal " << ordinal;
        }
    }
}

struct NextDayCase {
    int in[3];  // year, month 0-11, day
    int out[3];
};

TEST_F(ClockTest, NextDay)
{
    // 2000 is a leap year and 2100 is not, by the century rule. Month 12 is outside 0 to 11 and
    // does not roll over: just the day goes up, to 32.
    const NextDayCase cases[] = {
        {{2016, 11, 31}, {2017, 0, 1}},  {{2016, 1, 28}, {2016, 1, 29}},
        {{2016, 1, 29}, {2016, 2, 1}},   {{2017, 1, 28}, {2017, 2, 1}},
        {{2000, 1, 28}, {2000, 1, 29}},  {{2100, 1, 28}, {2100, 2, 1}},
        {{2021, 3, 30}, {2021, 4, 1}},   {{2021, 0, 31}, {2021, 1, 1}},
        {{2021, 6, 15}, {2021, 6, 16}},  {{2021, 12, 31}, {2021, 12, 32}},
    };
    for (const NextDayCase &c : cases) {
        DateTimeInfo_t r = {};
        r.year = static_cast<uint16_t>(c.in[0]);
        r.month = static_cast<uint32_t>(c.in[1]);
        r.day = static_cast<uint8_t>(c.in[2]);
        // Hour and week day are filled in to show that nextDay() leaves them alone, the week day
        // too, although the date moves on.
        r.hour = 7;
        r.weekDay = 4;
        TimeTestAccess::nextDay(&r);
        EXPECT_EQ(r.year, c.out[0]) << c.in[0] << "-" << c.in[1] << "-" << c.in[2];
        EXPECT_EQ(r.month, static_cast<uint32_t>(c.out[1])) << c.in[0] << "-" << c.in[1] << "-" << c.in[2];
        EXPECT_EQ(r.day, c.out[2]) << c.in[0] << "-" << c.in[1] << "-" << c.in[2];
        EXPECT_EQ(r.hour, 7);
        EXPECT_EQ(r.weekDay, 4u);
    }
}

TEST_F(ClockTest, RuleGroupsOfZones)
{
    // Maps a rule group to its zones. A zone not listed here is expected in group 18, which stands
    // for no daylight saving rule.
    const std::map<int, std::vector<int>> groups = {
        {0, {8, 45, 56, 87, 91, 92, 93, 97}},
        {1, {5, 6, 13, 44, 46, 49, 100, 101, 125}},
        {2, {10, 70, 71, 72, 111, 112, 113, 114, 115}},
        {3, {20}}, {4, {26, 27, 28, 29, 30, 31}}, {5, {32}}, {6, {40, 54, 88, 110}},
        {7, {43}}, {8, {53}}, {9, {64}}, {10, {41}}, {11, {65}}, {12, {76}}, {13, {79}},
        {14, {81}}, {15, {84}}, {16, {102}}, {17, {37}},
    };
    std::map<int, int> want;
    for (const auto &g : groups)
        for (int zone : g.second)
            want[zone] = g.first;
    // Runs through every value the uint8_t argument can take, so numbers without a group are
    // covered as well.
    for (int zone = 0; zone <= 255; ++zone) {
        const int expected = want.count(zone) ? want[zone] : 18;
        EXPECT_EQ(TimeTestAccess::ruleGroup(static_cast<uint8_t>(zone)), expected) << zone;
    }
}

struct ShiftCase {
    uint32_t zone;
    bool dst;
    // Year, month 1 to 12, day, hour and minute in UTC.
    int utc[5];
    const char *wall;
};

// Zone 13 shows the roll-over: 31 December 22:30 UTC is 23:30 standard time, and the extra hour
// makes it 00:30 on 1 January. Zone 0 belongs to no rule group, so switching daylight saving on
// does not shift it.
TEST_F(ClockTest, DaylightSavingShift)
{
    // Rules are compared with standard time. In zone 8, 01:00 UTC on 26 March is 02:00 standard,
    // the start, and shows 03:00. On 29 October 00:59 UTC is 01:59 standard, still inside, and
    // shows 02:59; a minute later it is 02:00, the end, and the clock falls back to 02:00.
    const ShiftCase cases[] = {
        // Zone 8 (UTC+1): last Sunday of March 2017 is the 26th, of October the 29th.
        {8, true, {2017, 3, 26, 0, 59}, "2017-03-26 01:59"},
        {8, true, {2017, 3, 26, 1, 0}, "2017-03-26 03:00"},
        {8, true, {2017, 10, 29, 0, 59}, "2017-10-29 02:59"},
        {8, true, {2017, 10, 29, 1, 0}, "2017-10-29 02:00"},
        {8, false, {2017, 7, 1, 12, 0}, "2017-07-01 13:00"},
        // Zone 5 (UTC+8), period over the new year.
        {5, true, {2017, 1, 15, 4, 0}, "2017-01-15 13:00"},
        {5, true, {2017, 6, 15, 4, 0}, "2017-06-15 12:00"},
        {5, false, {2017, 1, 15, 4, 0}, "2017-01-15 12:00"},
        {0, true, {2017, 7, 1, 12, 0}, "2017-07-01 12:00"},
        // Zone 13 (UTC+1), over the new year: day, month and leap-day roll-over.
        {13, true, {2016, 12, 31, 22, 30}, "2017-01-01 00:30"},
        {13, true, {2016, 2, 28, 22, 30}, "2016-02-29 00:30"},
        {13, true, {2015, 2, 28, 22, 30}, "2015-03-01 00:30"},
        {13, true, {2016, 2, 28, 23, 30}, "2016-02-29 01:30"},
        // Group 9: half-hour rule times (zone 64, UTC+6), last Sundays 2021: 28 Mar, 31 Oct.
        {64, true, {2021, 3, 27, 20, 29}, "2021-03-28 02:29"},
        {64, true, {2021, 3, 27, 20, 30}, "2021-03-28 03:30"},
        {64, true, {2021, 10, 30, 19, 29}, "2021-10-31 02:29"},
        {64, true, {2021, 10, 30, 19, 30}, "2021-10-31 01:30"},
    };
    for (const ShiftCase &c : cases) {
        Configure(c.zone, c.dst);
        const DateTimeInfo_t r = CallLogTime(Utc(c.utc[0], c.utc[1], c.utc[2], c.utc[3], c.utc[4]));
        EXPECT_EQ(Wall(r), c.wall) << "zone " << c.zone << " " << Wall(c.utc[0], c.utc[1], c.utc[2], c.utc[3], c.utc[4]) << " UTC";
    }
}

TEST_F(ClockTest, ClockShowsDaylightTimeAndNewMinute)
{
    // Two seconds before the change. The time source is set before Configure(), so that the clock
    // starts out from this moment.
    now = Utc(2017, 3, 26, 0, 59, 58);
    Configure(8, true);
    EXPECT_EQ(clock.GetSystemHour(), 1);
    EXPECT_EQ(clock.GetSystemMinute(), 59);
    // Signals are counted from here, whatever the set-up has already emitted.
    const int before = minuteSignals;
    // The time source moves by hand and one tick follows. The display jumps from 01:59 to 03:00,
    // which must count as one new minute, while UTC goes on to 01:00 unshifted.
    now += 2;
    clock.timeOneSecTask();
    EXPECT_EQ(clock.GetSystemHour(), 3);
    EXPECT_EQ(clock.GetSystemMinute(), 0);
    EXPECT_EQ(minuteSignals, before + 1);
    DateTimeInfo_t utc = {};
    clock.GetUtcTime(&utc);
    EXPECT_EQ(utc.hour, 1);
}

// One rule of the table: n-th (5 = last) week day W (0 Sunday) of month, or
// a fixed day when ordinal is 0; standard-time hour and minute.
struct Rule {
    int ordinal, weekDay, month, day, hour, minute;
};

struct GroupCase {
    int group;
    uint32_t zone;
    // Also tells which probe lies inside the period: mid-July when true, mid-January when false.
    bool withinYear;  // false: the period spans the new year
    Rule start, end;
};

// Both moments are in standard time, so an end looks one hour earlier than on the shown clock.
// Group 2 ends at 1:00 standard, which is 2:00 daylight time. An end at 23:00 is midnight on the
// shown clock, so group 10 names Thursday for a change as Friday begins.
const GroupCase kGroups[] = {
    {0, 8, true, {5, 0, 3, 0, 2, 0}, {5, 0, 10, 0, 2, 0}},
    {1, 13, false, {5, 0, 10, 0, 2, 0}, {5, 0, 3, 0, 2, 0}},
    {2, 111, true, {2, 0, 3, 0, 2, 0}, {1, 0, 11, 0, 1, 0}},
    {3, 20, false, {1, 0, 11, 0, 0, 0}, {3, 0, 2, 0, 23, 0}},
    {4, 27, true, {2, 0, 3, 0, 2, 0}, {1, 0, 11, 0, 1, 0}},
    {5, 32, false, {2, 6, 10, 0, 0, 0}, {2, 6, 3, 0, 23, 0}},
    {6, 54, true, {5, 0, 3, 0, 1, 0}, {5, 0, 10, 0, 1, 0}},
    {7, 43, true, {5, 0, 3, 0, 3, 0}, {5, 0, 10, 0, 3, 0}},
    {8, 53, true, {0, 0, 4, 1, 3, 0}, {0, 0, 10, 1, 3, 0}},
    {9, 64, true, {5, 0, 3, 0, 2, 30}, {5, 0, 10, 0, 1, 30}},
    {10, 41, true, {5, 5, 4, 0, 0, 0}, {5, 4, 9, 0, 23, 0}},
    {11, 65, true, {5, 0, 3, 0, 0, 0}, {5, 0, 10, 0, 23, 0}},
    {12, 76, false, {1, 0, 9, 0, 2, 0}, {1, 0, 4, 0, 1, 0}},
    {13, 79, false, {5, 0, 9, 0, 2, 0}, {1, 0, 4, 0, 2, 0}},
    {14, 81, true, {5, 0, 3, 0, 2, 0}, {5, 0, 10, 0, 2, 0}},
    {15, 84, false, {1, 0, 10, 0, 0, 0}, {1, 0, 4, 0, 23, 0}},
    {16, 102, true, {0, 0, 4, 1, 0, 0}, {0, 0, 10, 1, 23, 0}},
    {17, 37, true, {0, 0, 4, 1, 0, 0}, {5, 0, 10, 0, 23, 0}},
};

// The rule's moment in a year, on the zone's standard-time clock, found
// with the toolkit's calendar.
QDateTime RuleMoment(const Rule &r, int year)
{
    QDate date;
    if (r.ordinal == 0) {
        date = QDate(year, r.month, r.day);
    } else {
        date = QDate(year, r.month, 1);
        while (date.dayOfWeek() % 7 != r.weekDay)
            date = date.addDays(1);
        const int weeks = r.ordinal == 5 ? 4 : r.ordinal - 1;
        date = date.addDays(7 * weeks);
        if (date.month() != r.month)
            date = date.addDays(-7);
    }
    // Qt::UTC is a label that keeps the test machine's own zone out of the arithmetic. The value
    // is standard time, and the caller takes off the zone offset.
    return QDateTime(date, QTime(r.hour, r.minute), Qt::UTC);
}

// Around each group's start and end in every year 2000-2037: one minute
// before unchanged, at the moment shifted by one hour (or back).
TEST_F(ClockTest, EveryGroupTransitionsEveryYear)
{
    for (const GroupCase &g : kGroups) {
        Configure(g.zone, true);
        const int offset = timeZoneTable[g.zone].offset;
        for (int year = 2000; year <= 2037; ++year) {
            const QDateTime start = RuleMoment(g.start, year);
            const QDateTime end = RuleMoment(g.end, year);
            // Each row is a moment in standard time and whether the extra hour applies then. The
            // start belongs to the period and the end does not.
            struct Probe {
                QDateTime standard;
                bool active;
            } probes[] = {
                {start.addSecs(-60), false},
                {start, true},
                {end.addSecs(-60), true},
                {end, false},
                // Mid-January and mid-July: inside the period on one side only.
                {QDateTime(QDate(year, 1, 15), QTime(12, 0), Qt::UTC), !g.withinYear},
                {QDateTime(QDate(year, 7, 15), QTime(12, 0), Qt::UTC), g.withinYear},
            };
            for (const Probe &p : probes) {
                // Gives real UTC from the standard time labelled as UTC. For zone 8 with its
                // offset of 3600 seconds, 02:00 standard becomes 01:00 UTC.
                const time_t utc = p.standard.toSecsSinceEpoch() - offset;
                const DateTimeInfo_t r = CallLogTime(utc);
                const QDateTime shown = p.standard.addSecs(p.active ? 3600 : 0);
                ASSERT_EQ(Wall(r), shown.toString("yyyy-MM-dd HH:mm").toStdString())
                    << "group " << g.group << " standard "
                    << p.standard.toString("yyyy-MM-dd HH:mm").toStdString();
            }
        }
    }
}

// Zones of the tz database that keep one group's rules over a span of
// years; the phone's clock must show the same wall time there. Groups 3, 5,
// 9, 11 and 15 to 17 have no such zone: their rule days differ.
struct OracleCase {
    int group;
    uint32_t zone;
    const char *tzName;
    const char *from;  // UTC, inclusive
    const char *to;    // UTC, exclusive
};

// The spans are cut to the years in which the place kept the group's rules. New York, for example,
// starts in 2007, when the second Sunday of March and the first of November took effect there.
const OracleCase kOracle[] = {
    {0, 8, "Europe/Berlin", "2000-01-01", "2038-01-01"},
    {0, 91, "Europe/Moscow", "2000-01-01", "2011-01-01"},
    {14, 81, "Europe/Paris", "2000-01-01", "2038-01-01"},
    {6, 54, "Europe/London", "2000-01-01", "2038-01-01"},
    {6, 110, "Europe/Lisbon", "2000-01-01", "2038-01-01"},
    {7, 43, "Europe/Helsinki", "2000-01-01", "2038-01-01"},
    {2, 111, "America/New_York", "2007-01-01", "2038-01-01"},
    {2, 112, "America/Chicago", "2007-01-01", "2038-01-01"},
    {2, 113, "America/Denver", "2007-01-01", "2038-01-01"},
    {2, 114, "America/Los_Angeles", "2007-01-01", "2038-01-01"},
    {2, 115, "America/Anchorage", "2007-01-01", "2038-01-01"},
    {4, 27, "America/Halifax", "2007-01-01", "2038-01-01"},
    {4, 26, "America/St_Johns", "2012-01-01", "2038-01-01"},
    {1, 5, "Australia/Perth", "2007-01-01", "2009-07-01"},
    {1, 6, "Australia/Adelaide", "2001-01-01", "2006-01-01"},
    {12, 76, "Africa/Windhoek", "2000-01-01", "2017-07-01"},
    {13, 79, "Pacific/Auckland", "2008-01-01", "2038-01-01"},
    {8, 53, "Asia/Baghdad", "2000-01-01", "2008-01-01"},
    {10, 41, "Africa/Cairo", "2000-01-01", "2006-01-01"},
};

TEST_F(ClockTest, MatchesTzDatabase)
{
    const QString script = QStringLiteral(TZ_ORACLE_SCRIPT);
    // Counts the moments compared over all places. Without the check at the end, a script that
    // printed nothing usable would let the test pass.
    int compared = 0;
    for (const OracleCase &c : kOracle) {
        QProcess oracle;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps a TZ setting of the test machine from reaching the script.
        env.remove("TZ");
        oracle.setProcessEnvironment(env);
        oracle.start("/usr/bin/python3", {script, c.tzName, c.from, c.to});
        ASSERT_TRUE(oracle.waitForFinished(60000)) << c.tzName;
        ASSERT_EQ(oracle.exitCode(), 0) << c.tzName << oracle.readAllStandardError().toStdString();
        const QList<QByteArray> lines = oracle.readAllStandardOutput().split('\n');

        Configure(c.zone, true);
        int mismatches = 0;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.split(' ');
            // Passes over anything without six fields, such as the empty piece after the last
            // newline.
            if (f.size() != 6)
                continue;
            // The first field is the moment in UTC seconds. The other five are the wall time
            // there: year, month from 1, day, hour, minute.
            const time_t utc = f[0].toLongLong();
            const std::string want = Wall(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
            const std::string got = Wall(CallLogTime(utc));
            ++compared;
            // The counter goes up on a difference alone, since && stops at the first false part.
            // Five differences per place are printed, and the rest are still counted for the check
            // below.
            if (got != want && ++mismatches <= 5)
                ADD_FAILURE() << c.tzName << " (zone " << c.zone << ", group " << c.group << ") at "
                              << utc << ": shows " << got << ", tz database " << want;
        }
        EXPECT_EQ(mismatches, 0) << c.tzName;
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
