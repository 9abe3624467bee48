/*
 * Checks how Time turns UTC into local time, when it announces a new minute, how it sets the clock
 * and how it reacts to failed clock calls or a bad zone index. The usual path is to put an instant
 * in the fixture's now, apply a zone with Configure and read the result through the getters or a
 * filled record. No event loop runs, so the tests step the clock by changing now and calling
 * timeOneSecTask themselves. GetSystemMonth counts from 1, while the month in a record counts from
 * 0.
 */
#include "ClockFixture.h"

#include <cstdlib>
#include <cstring>

namespace {

// Offsets from UTC of the 126 zones, as seconds and the zones that have it.
struct OffsetRow {
    int seconds;
    std::vector<int> zones;
};

// Positive offsets lie east of UTC: zone 50 with 19800 seconds is 5 hours 30 minutes ahead, zone 9
// with -18000 is 5 hours behind.
const OffsetRow kOffsets[] = {
    {-36000, {116}},
    {-32400, {115}},
    {-28800, {31, 72, 114}},
    {-25200, {30, 71, 113}},
    {-21600, {29, 35, 70, 112}},
    {-18000, {9, 22, 28, 34, 37, 85, 111}},
    {-16200, {118}},
    {-14400, {3, 15, 21, 27, 32, 47, 84}},
    {-12600, {26}},
    {-10800, {4, 20}},
    {-7200, {19}},
    {0, {0, 54, 88, 110}},
    {3600, {2, 8, 13, 16, 25, 36, 39, 40, 44, 45, 56, 76, 78, 80, 81, 87, 95, 97, 100, 101, 125}},
    {7200, {12, 17, 23, 38, 41, 43, 46, 49, 55, 58, 65, 66, 74, 90, 96, 102, 106, 108, 121, 122, 123}},
    {10800, {10, 53, 60, 63, 89, 91, 99, 107, 120, 124}},
    {12600, {52}},
    {14400, {69, 82, 109}},
    {16200, {1}},
    {18000, {68, 83, 104, 117}},
    {19800, {50, 98}},
    {20700, {77}},
    {21600, {11, 14, 59, 64, 92}},
    {23400, {75}},
    {25200, {24, 51, 105, 119}},
    {28800, {5, 18, 33, 48, 67, 73, 86, 94, 103}},
    {32400, {57, 61, 62}},
    {34200, {6}},
    {36000, {7, 93}},
    {43200, {42, 79}},
};

TEST_F(ClockTest, EveryZoneOffsetAndTzString)
{
    // Counts how often each zone is listed, so that the loop at the end can show that none is
    // missing or listed twice.
    int seen[timeZoneCount] = {};
    for (const OffsetRow &row : kOffsets) {
        for (int zone : row.zones) {
            // Must stop the test, since the value indexes both seen and the zone table.
            ASSERT_LT(zone, static_cast<int>(timeZoneCount));
            ++seen[zone];
            EXPECT_EQ(timeZoneTable[zone].offset, row.seconds) << "zone " << zone;

            // The C library reads the string as the same fixed offset.
            setenv("TZ", timeZoneTable[zone].tzString, 1);
            // localtime_r need not look at TZ again by itself, so the new string is loaded
            // explicitly.
            tzset();
            // An instant in July, where a string with a northern summer rule would show up as
            // tm_isdst 1.
            const time_t t = Utc(2021, 7, 1, 12, 0);
            struct tm tm = {};
            localtime_r(&t, &tm);
            EXPECT_EQ(tm.tm_gmtoff, row.seconds) << timeZoneTable[zone].tzString;
            EXPECT_EQ(tm.tm_isdst, 0) << timeZoneTable[zone].tzString;

            // The clock shows that offset (daylight saving off), UTC beside it.
            now = Utc(2017, 1, 1, 0, 0);
            Configure(static_cast<uint32_t>(zone), false);
            // Shifting the instant and splitting it with gmtime_r gives the expected local fields
            // without using TZ. For zone 9 midnight on 1 January 2017 becomes 19:00 on 31 December
            // 2016.
            const time_t local = now + row.seconds;
            struct tm want = {};
            gmtime_r(&local, &want);
            EXPECT_EQ(clock.GetSystemYear(), want.tm_year + 1900) << zone;
            EXPECT_EQ(clock.GetSystemMonth(), want.tm_mon + 1) << zone;
            EXPECT_EQ(clock.GetSystemDay(), want.tm_mday) << zone;
            EXPECT_EQ(clock.GetSystemHour(), want.tm_hour) << zone;
            EXPECT_EQ(clock.GetSystemMinute(), want.tm_min) << zone;
            // The UTC record must stay at midnight on 1 January whatever the zone.
            DateTimeInfo_t utc = {};
            clock.GetUtcTime(&utc);
            EXPECT_EQ(utc.year, 2017);
            EXPECT_EQ(utc.month, 0u);
            EXPECT_EQ(utc.day, 1);
            EXPECT_EQ(utc.hour, 0);
        }
    }
    for (uint32_t zone = 0; zone < timeZoneCount; ++zone)
        EXPECT_EQ(seen[zone], 1) << "zone " << zone;
}

struct TzStringCase {
    uint32_t zone;
    const char *tz;
};

// The sign in a TZ string is the reverse of the offset in the table: zone 50 is ahead of UTC and
// is spelled with -5:30, zone 9 is behind and is spelled with +5:00.
TEST_F(ClockTest, TzStringSpelling)
{
    const TzStringCase cases[] = {
        {0, "UTC"},         {50, "xxx-5:30"}, {9, "xxx+5:00"},  {116, "xxx+10:00"},
        {118, "xxx+4:30"},  {26, "xxx+3:30"}, {77, "xxx-5:45"}, {42, "xxx-12:00"},
        {8, "xxx-1:00"},    {6, "xxx-9:30"},  {54, "UTC"},
    };
    for (const TzStringCase &c : cases)
        EXPECT_STREQ(timeZoneTable[c.zone].tzString, c.tz) << c.zone;
}

// Before any configuration the object holds zone 50. A tick by hand at 00:00 UTC therefore shows
// 05:30, hour 5.
TEST_F(ClockTest, NothingComputedBeforeConfiguration)
{
    EXPECT_EQ(TimeTestAccess::zoneIndex(clock), 50u);
    EXPECT_FALSE(TimeTestAccess::timerActive(clock));
    clock.timeOneSecTask();  // the timer is not running; a stray call still works
    EXPECT_EQ(clock.GetSystemHour(), 5);
}

TEST_F(ClockTest, IndiaNewYear)
{
    now = Utc(2017, 1, 1, 0, 0);
    Configure(50, false);
    const DateTimeInfo_t local = TimeTestAccess::localTime(clock);
    EXPECT_EQ(local.hour, 5);
    EXPECT_EQ(local.minute, 30);
    EXPECT_EQ(local.second, 0);
    EXPECT_EQ(local.day, 1);
    // Two ways to number days meet here: the record has Sunday as 0, while GetWeekDay runs from
    // Monday 1 to Sunday 7.
    EXPECT_EQ(local.weekDay, 0u);  // Sunday
    EXPECT_EQ(clock.GetSystemMonth(), 1);
    EXPECT_EQ(clock.GetSystemYear(), 2017);
    EXPECT_EQ(clock.GetWeekDay(), 7);  // Sunday, Monday-based
    DateTimeInfo_t utc = {};
    clock.GetUtcTime(&utc);
    EXPECT_EQ(utc.hour, 0);
    EXPECT_EQ(utc.minute, 0);
    // Configuring a zone also exports its string to the environment of the process.
    EXPECT_STREQ(getenv("TZ"), "xxx-5:30");
}

TEST_F(ClockTest, WestOfUtcRollsBackOverMonthEnd)
{
    // Five hours before 03:00 on 1 March is 22:00 on the day before, and 2017 is no leap year, so
    // that day is 28 February.
    now = Utc(2017, 3, 1, 3, 0);
    Configure(9, false);
    EXPECT_EQ(clock.GetSystemYear(), 2017);
    EXPECT_EQ(clock.GetSystemMonth(), 2);
    EXPECT_EQ(clock.GetSystemDay(), 28);
    EXPECT_EQ(clock.GetSystemHour(), 22);
    EXPECT_EQ(clock.GetWeekDay(), 2);  // Tuesday
}

TEST_F(ClockTest, ConfigureTwiceStartsTimerOnceAndSignalsTwice)
{
    Configure(50, false);
    EXPECT_TRUE(TimeTestAccess::timerActive(clock));
    Configure(50, false);
    EXPECT_TRUE(TimeTestAccess::timerActive(clock));
    // Each configuration signals, even one that repeats the zone in use.
    EXPECT_EQ(minuteSignals, 2);
}

TEST_F(ClockTest, MinuteSignalOnSteppedClock)
{
    now = Utc(2020, 5, 5, 10, 0, 57);
    Configure(54, false);
    ASSERT_EQ(minuteSignals, 1);
    // 10:00:58 .. 10:03:10, one tick per second: new minutes at 10:01, 10:02, 10:03.
    for (int i = 0; i < 133; ++i) {
        ++now;
        clock.timeOneSecTask();
        // Each comparison adds 0 or 1 to the signal already sent by Configure. At 10:02:05, for
        // example, two of them hold and the count must be 3.
        const int expected = 1 + (now >= Utc(2020, 5, 5, 10, 1)) + (now >= Utc(2020, 5, 5, 10, 2)) +
                             (now >= Utc(2020, 5, 5, 10, 3));
        ASSERT_EQ(minuteSignals, expected) << "at step " << i;
    }
    // Set back by a whole hour the minute reads the same: no signal.
    now -= 3600;
    // 10:03:10 has become 09:03:10. Only the minute number is compared with the last one shown,
    // and it is still 3.
    clock.timeOneSecTask();
    EXPECT_EQ(minuteSignals, 4);
    // One minute on, 09:04:10, the number differs and the signal comes again.
    now += 60;
    clock.timeOneSecTask();
    EXPECT_EQ(minuteSignals, 5);
    // With true the signal is sent although the minute has not changed.
    clock.UpdateTime(true);
    EXPECT_EQ(minuteSignals, 6);
}

TEST_F(ClockTest, SetUtcTimeSetsKernelClockAndSignals)
{
    Configure(50, false);
    // Drops the signal that Configure sent, so only those of the set are counted.
    minuteSignals = 0;
    DateTimeInfo_t utc = Record(2018, 6, 15, 10, 20, 30);
    utc.weekDay = 6;  // ignored
    clock.SetUtcTime(&utc);
    ASSERT_EQ(setRequests.size(), 1u);
    EXPECT_EQ(setRequests[0], Utc(2018, 6, 15, 10, 20, 30));
    EXPECT_EQ(minuteSignals, 1);
    // 10:20 UTC plus 5:30 is 15:50 local.
    EXPECT_EQ(clock.GetSystemHour(), 15);
    EXPECT_EQ(clock.GetSystemMinute(), 50);
    // Setting the clock must leave the configured zone string in the environment.
    EXPECT_STREQ(getenv("TZ"), "xxx-5:30");
}

TEST_F(ClockTest, ClockFailuresAreLogged)
{
    Configure(50, false);
    minuteSignals = 0;
    logLines.clear();

    // SetUtcTime reads the clock before it sets it. With the read failing, no set is requested and
    // no minute signal goes out.
    readFails = true;
    clock.timeOneSecTask();
    DateTimeInfo_t utc = Record(2018, 6, 15, 10, 20, 30);
    clock.SetUtcTime(&utc);
    EXPECT_TRUE(setRequests.empty());
    EXPECT_EQ(minuteSignals, 0);
    EXPECT_TRUE(logLines.contains("Time: Failed to get time in UpdateTimeFn"));
    EXPECT_TRUE(logLines.contains("Time: Cannot read system time in SetTimeFn\n"));

    readFails = false;
    // Now the read works and the set is refused: the request reaches the hook, but now keeps its
    // value.
    setFails = true;
    const time_t before = now;
    clock.SetUtcTime(&utc);
    EXPECT_EQ(setRequests.size(), 1u);
    EXPECT_EQ(now, before);
    EXPECT_TRUE(logLines.filter("Time: Failed to set system time in SetTimeFn").size() == 1)
        << logLines.join("|").toStdString();
    EXPECT_EQ(minuteSignals, 1);  // the shown time is still refreshed
}

TEST_F(ClockTest, ZoneIndexBeyondTableRefused)
{
    now = Utc(2017, 1, 1, 0, 0);
    Configure(9, false);
    logLines.clear();
    // 126 is the first index past the table of 126 zones. A refused index leaves zone 9 in force,
    // so midnight UTC still shows as 19:00 and each attempt logs one line.
    for (uint32_t bad : {126u, 255u, 0xFFFFFFFFu}) {
        Configure(bad, false);
        EXPECT_EQ(TimeTestAccess::zoneIndex(clock), 9u) << bad;
        EXPECT_EQ(clock.GetSystemHour(), 19) << bad;
    }
    EXPECT_EQ(logLines.filter("Time: Invalid time zone index").size(), 3);
    DateTimeInfo_t r = Record(2017, 1, 1, 0, 0);
    // Call log times go through the same zone, so they too must still use zone 9.
    clock.GetCallLogTime(&r);
    EXPECT_EQ(r.hour, 19);
    // The last valid index, to show that the limit does not cut off one too many.
    Configure(125, false);
    EXPECT_EQ(TimeTestAccess::zoneIndex(clock), 125u);
}

// Months are written from 1 here and converted when the record is built and compared.
struct CallLogCase {
    uint32_t zone;
    int in[5];   // UTC year, month, day, hour, minute
    int out[5];  // local
    uint32_t weekDay;
};

TEST_F(ClockTest, CallLogTimeIsLocalStandardTime)
{
    // Each of the first four rows crosses a date boundary. Zone 116 takes 10 hours from 05:59 on 1
    // March 2016 and lands at 19:59 on 29 February, since 2016 is a leap year. Zone 79 adds 12
    // hours to noon on 31 December and reaches midnight of the new year.
    const CallLogCase cases[] = {
        {50, {2016, 12, 31, 23, 0}, {2017, 1, 1, 4, 30}, 0},
        {9, {2017, 3, 1, 3, 0}, {2017, 2, 28, 22, 0}, 2},
        {79, {2015, 12, 31, 12, 0}, {2016, 1, 1, 0, 0}, 5},
        {116, {2016, 3, 1, 5, 59}, {2016, 2, 29, 19, 59}, 1},
        {0, {2038, 1, 19, 3, 14}, {2038, 1, 19, 3, 14}, 2},
    };
    for (const CallLogCase &c : cases) {
        Configure(c.zone, false);
        DateTimeInfo_t r = Record(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], 42);
        // None of the rows expects 3, so a weekday left as it came in would fail the last check.
        r.weekDay = 3;  // not read
        clock.GetCallLogTime(&r);
        EXPECT_EQ(r.year, c.out[0]) << c.zone;
        EXPECT_EQ(r.month + 1, static_cast<uint32_t>(c.out[1])) << c.zone;
        EXPECT_EQ(r.day, c.out[2]) << c.zone;
        EXPECT_EQ(r.hour, c.out[3]) << c.zone;
        EXPECT_EQ(r.minute, c.out[4]) << c.zone;
        EXPECT_EQ(r.second, 42) << c.zone;
        EXPECT_EQ(r.weekDay, c.weekDay) << c.zone;
    }
}

// Without hooks a set only moves this process's view of the clock.
TEST_F(ClockTest, DefaultSeamNeverTouchesHostClock)
{
    // Takes out the hooks that SetUp installed, so Time works with its own defaults.
    TimeSetClockHooks(nullptr, nullptr);
    Configure(0, false);
    const time_t hostBefore = time(nullptr);
    DateTimeInfo_t future = Record(2031, 7, 4, 8, 9, 10);
    clock.SetUtcTime(&future);
    EXPECT_EQ(clock.GetSystemYear(), 2031);
    EXPECT_EQ(clock.GetSystemMonth(), 7);
    EXPECT_EQ(clock.GetSystemDay(), 4);
    // Had the set reached the host, its clock would now stand in 2031 and the difference would be
    // far more than a day.
    EXPECT_LT(time(nullptr) - hostBefore, 24 * 3600);

    // Back to the host's time for whatever runs next in this process.
    const time_t host = time(nullptr);
    struct tm tm = {};
    gmtime_r(&host, &tm);
    DateTimeInfo_t back = Record(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                 tm.tm_sec);
    clock.SetUtcTime(&back);
    EXPECT_EQ(clock.GetSystemYear(), tm.tm_year + 1900);
}

}  // namespace
