/*
 * Keeps a local and a UTC date-time record derived from the kernel clock and one table zone.
 * ConfigTimeZone selects the zone and starts a one-second timer; each tick runs UpdateTime, which
 * reads the clock, converts, applies daylight saving and emits modifyDateTime when the minute
 * differs. Conversions depend on the process-wide TZ variable, so it must be set and tzset called
 * before them. SetUtcTime switches TZ to UTC and relies on UpdateTime to put the zone back. The
 * getters work from the last update, apart from GetUtcTime, which reads the clock anew.
 */
#include "Clock.h"

#include <QDate>
#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <cstring>

Time mTime;

// POSIX TZ signs run opposite to offset: "xxx-4:30" lies 4.5 hours east, 4 * 3600 + 1800 = 16200.
// Both columns must agree, since the conversions combine them. Several rows repeat an offset, such
// as 1 and 8, but a row's position is the zoneIndex callers pass, so rows cannot be merged or
// moved.
const TimeZoneEntry_t timeZoneTable[timeZoneCount] = {
    {"UTC", 0},  // 0
    {"xxx-4:30", 16200},  // 1
    {"xxx-1:00", 3600},  // 2
    {"xxx+4:00", -14400},  // 3
    {"xxx+3:00", -10800},  // 4
    {"xxx-8:00", 28800},  // 5
    {"xxx-9:30", 34200},  // 6
    {"xxx-10:00", 36000},  // 7
    {"xxx-1:00", 3600},  // 8
    {"xxx+5:00", -18000},  // 9
    {"xxx-3:00", 10800},  // 10
    {"xxx-6:00", 21600},  // 11
    {"xxx-2:00", 7200},  // 12
    {"xxx-1:00", 3600},  // 13
    {"xxx-6:00", 21600},  // 14
    {"xxx+4:00", -14400},  // 15
    {"xxx-1:00", 3600},  // 16
    {"xxx-2:00", 7200},  // 17
    {"xxx-8:00", 28800},  // 18
    {"xxx+2:00", -7200},  // 19
    {"xxx+3:00", -10800},  // 20
    {"xxx+4:00", -14400},  // 21
    {"xxx+5:00", -18000},  // 22
    {"xxx-2:00", 7200},  // 23
    {"xxx-7:00", 25200},  // 24
    {"xxx-1:00", 3600},  // 25
    {"xxx+3:30", -12600},  // 26
    {"xxx+4:00", -14400},  // 27
    {"xxx+5:00", -18000},  // 28
    {"xxx+6:00", -21600},  // 29
    {"xxx+7:00", -25200},  // 30
    {"xxx+8:00", -28800},  // 31
    {"xxx+4:00", -14400},  // 32
    {"xxx-8:00", 28800},  // 33
    {"xxx+5:00", -18000},  // 34
    {"xxx+6:00", -21600},  // 35
    {"xxx-1:00", 3600},  // 36
    {"xxx+5:00", -18000},  // 37
    {"xxx-2:00", 7200},  // 38
    {"xxx-1:00", 3600},  // 39
    {"xxx-1:00", 3600},  // 40
    {"xxx-2:00", 7200},  // 41
    {"xxx-12:00", 43200},  // 42
    {"xxx-2:00", 7200},  // 43
    {"xxx-1:00", 3600},  // 44
    {"xxx-1:00", 3600},  // 45
    {"xxx-2:00", 7200},  // 46
    {"xxx+4:00", -14400},  // 47
    {"xxx-8:00", 28800},  // 48
    {"xxx-2:00", 7200},  // 49
    {"xxx-5:30", 19800},  // 50
    {"xxx-7:00", 25200},  // 51
    {"xxx-3:30", 12600},  // 52
    {"xxx-3:00", 10800},  // 53
    {"UTC", 0},  // 54
    {"xxx-2:00", 7200},  // 55
    {"xxx-1:00", 3600},  // 56
    {"xxx-9:00", 32400},  // 57
    {"xxx-2:00", 7200},  // 58
    {"xxx-6:00", 21600},  // 59
    {"xxx-3:00", 10800},  // 60
    {"xxx-9:00", 32400},  // 61
    {"xxx-9:00", 32400},  // 62
    {"xxx-3:00", 10800},  // 63
    {"xxx-6:00", 21600},  // 64
    {"xxx-2:00", 7200},  // 65
    {"xxx-2:00", 7200},  // 66
    {"xxx-8:00", 28800},  // 67
    {"xxx-5:00", 18000},  // 68
    {"xxx-4:00", 14400},  // 69
    {"xxx+6:00", -21600},  // 70
    {"xxx+7:00", -25200},  // 71
    {"xxx+8:00", -28800},  // 72
    {"xxx-8:00", 28800},  // 73
    {"xxx-2:00", 7200},  // 74
    {"xxx-6:30", 23400},  // 75
    {"xxx-1:00", 3600},  // 76
    {"xxx-5:45", 20700},  // 77
    {"xxx-1:00", 3600},  // 78
    {"xxx-12:00", 43200},  // 79
    {"xxx-1:00", 3600},  // 80
    {"xxx-1:00", 3600},  // 81
    {"xxx-4:00", 14400},  // 82
    {"xxx-5:00", 18000},  // 83
    {"xxx+4:00", -14400},  // 84
    {"xxx+5:00", -18000},  // 85
    {"xxx-8:00", 28800},  // 86
    {"xxx-1:00", 3600},  // 87
    {"UTC", 0},  // 88
    {"xxx-3:00", 10800},  // 89
    {"xxx-2:00", 7200},  // 90
    {"xxx-3:00", 10800},  // 91
    {"xxx-6:00", 21600},  // 92
    {"xxx-10:00", 36000},  // 93
    {"xxx-8:00", 28800},  // 94
    {"xxx-1:00", 3600},  // 95
    {"xxx-2:00", 7200},  // 96
    {"xxx-1:00", 3600},  // 97
    {"xxx-5:30", 19800},  // 98
    {"xxx-3:00", 10800},  // 99
    {"xxx-1:00", 3600},  // 100
    {"xxx-1:00", 3600},  // 101
    {"xxx-2:00", 7200},  // 102
    {"xxx-8:00", 28800},  // 103
    {"xxx-5:00", 18000},  // 104
    {"xxx-7:00", 25200},  // 105
    {"xxx-2:00", 7200},  // 106
    {"xxx-3:00", 10800},  // 107
    {"xxx-2:00", 7200},  // 108
    {"xxx-4:00", 14400},  // 109
    {"UTC", 0},  // 110
    {"xxx+5:00", -18000},  // 111
    {"xxx+6:00", -21600},  // 112
    {"xxx+7:00", -25200},  // 113
    {"xxx+8:00", -28800},  // 114
    {"xxx+9:00", -32400},  // 115
    {"xxx+10:00", -36000},  // 116
    {"xxx-5:00", 18000},  // 117
    {"xxx+4:30", -16200},  // 118
    {"xxx-7:00", 25200},  // 119
    {"xxx-3:00", 10800},  // 120
    {"xxx-2:00", 7200},  // 121
    {"xxx-2:00", 7200},  // 122
    {"xxx-2:00", 7200},  // 123
    {"xxx-3:00", 10800},  // 124
    {"xxx-1:00", 3600},  // 125
};

namespace {

// Seconds the simulated kernel clock is ahead of this machine's clock.
time_t gClockOffset = 0;

int DefaultClockRead(time_t *now)
{
    const time_t t = time(nullptr);
    if (t == static_cast<time_t>(-1))
        return 0;
    *now = t + gClockOffset;
    return 1;
}

int DefaultClockSet(time_t when)
{
#ifdef PHONE_BOARD
    struct timespec ts = {when, 0};
    return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 1 : 0;
#else
    const time_t t = time(nullptr);
    if (t == static_cast<time_t>(-1))
        return 0;
    // Holding the difference lets the simulated clock run on: set to 4600 when the machine reads
    // 1000, the offset is 3600 and a read 5 seconds later gives 4605.
    gClockOffset = when - t;
    return 1;
#endif
}

TimeClockRead_t gClockRead = DefaultClockRead;
TimeClockSet_t gClockSet = DefaultClockSet;

void Log(const char *text)
{
    qDebug("%s", text);
}

bool SetTz(const char *value)
{
    // Changes the environment of the whole process; the C library's zone data follows at the next
    // tzset().
    return setenv("TZ", value, 1) == 0;
}

void FromTm(const struct tm &tm, DateTimeInfo_t *out)
{
    out->second = static_cast<uint8_t>(tm.tm_sec);
    out->minute = static_cast<uint8_t>(tm.tm_min);
    out->hour = static_cast<uint8_t>(tm.tm_hour);
    out->weekDay = static_cast<uint32_t>(tm.tm_wday);
    out->day = static_cast<uint8_t>(tm.tm_mday);
    out->month = static_cast<uint32_t>(tm.tm_mon);
    out->year = static_cast<uint16_t>(tm.tm_year + 1900);
}

// Broken-down time of a record (no daylight saving), for mktime.
struct tm ToTm(const DateTimeInfo_t *in)
{
    struct tm tm = {};
    tm.tm_sec = in->second;
    tm.tm_min = in->minute;
    tm.tm_hour = in->hour;
    tm.tm_mday = in->day;
    tm.tm_mon = static_cast<int>(in->month);
    tm.tm_year = in->year - 1900;
    tm.tm_isdst = 0;
    return tm;
}

}  // namespace

void TimeSetClockHooks(TimeClockRead_t read, TimeClockSet_t set)
{
    gClockRead = read ? read : DefaultClockRead;
    gClockSet = set ? set : DefaultClockSet;
}

Time::Time()
    : QObject(nullptr)
{
    connect(&oneSecTimer, &QTimer::timeout, this, &Time::timeOneSecTask, Qt::UniqueConnection);
}

bool Time::setZoneTz()
{
    // The index needs no check here: it starts at 50 and ConfigTimeZone stores only values below
    // timeZoneCount.
    return SetTz(timeZoneTable[timeZoneIndex].tzString);
}

void Time::UpdateTime(bool forceUpdateFlag)
{
    time_t now = 0;
    if (gClockRead(&now) == 0) {
        Log("Time: Failed to get time in UpdateTimeFn");
        return;
    }
    if (setZoneTz() == false) {
        Log("Time: Failed to set TZ environment variable in UpdateTimeFn \n");
        return;
    }
    // localtime_r need not read TZ itself, so without this call it could still use the previous
    // zone.
    tzset();
    struct tm tm = {};
    localtime_r(&now, &tm);
    FromTm(tm, &localTime);
    utcOf(now, &utcTime);
    // Only the local record gets daylight saving, and before the minute test, so listeners find
    // the final local time.
    applyDst(&localTime);

    // 0xFF matches no minute, so a forced update is announced even within a minute already
    // announced.
    if (forceUpdateFlag)
        lastMinute = 0xFF;
    if (lastMinute != localTime.minute) {
        // Stored before the emit, so a slot that calls UpdateTime(false) within the same minute
        // does not trigger the signal again.
        lastMinute = localTime.minute;
        emit modifyDateTime();
    }
}

void Time::timeOneSecTask()
{
    UpdateTime(false);
}

void Time::SetUtcTime(DateTimeInfo_t *utc)
{
    time_t now = 0;
    if (gClockRead(&now) == 0) {
        Log("Time: Cannot read system time in SetTimeFn\n");
        return;
    }
    // mktime reads its fields as time in the TZ zone, so UTC fields need TZ at UTC.
    if (SetTz("UTC") == false) {
        Log("Time: Failed to Set TZ environment variable in SetTimeFn\n");
        return;
    }
    tzset();
    qDebug("Time: set UTC %04u-%02u-%02u %02u:%02u:%02u", utc->year, utc->month + 1, utc->day,
           utc->hour, utc->minute, utc->second);
    struct tm tm = ToTm(utc);
    const time_t when = mktime(&tm);
    if (when == static_cast<time_t>(-1))
        Log("Time: Invalid date and time in SetTimeFn\n");
    else if (gClockSet(when) == 0)
        qDebug("Time: Failed to set system time in SetTimeFn: %s", strerror(errno));
    // Runs after a failed set as well: it restores the zone's TZ and announces the time.
    UpdateTime(true);
}

void Time::ConfigTimeZone(TimeZoneInfo_t zone)
{
    // A bad index leaves the zone alone, yet the daylight-saving switch below is still taken over.
    if (zone.zoneIndex < timeZoneCount) {
        timeZoneIndex = zone.zoneIndex;
    } else {
        qDebug("Time: Invalid time zone index %u, keeping %u", zone.zoneIndex, timeZoneIndex);
    }
    dstEnable = zone.dstEnable;
    // The rules follow the zone and the switch alone: loaded here, not on
    // every tick.
    loadDstRules();
    if (oneSecTimer.isActive() == false)
        oneSecTimer.start(1000);
    UpdateTime(true);
}

void Time::GetCallLogTime(DateTimeInfo_t *timeInfo)
{
    if (setZoneTz() == false) {
        Log("Time: Failed to set TZ environment variable in GetCallLogTime \n");
        return;
    }
    tzset();
    struct tm tm = ToTm(timeInfo);
    // The fields are UTC but mktime takes them as zone time, which is off by the offset; adding it
    // corrects that. In zone 50 (19800) a 10:00 record gives the moment 04:30 UTC, the sum is
    // 10:00 UTC, and localtime_r turns it into 15:30.
    const time_t local = mktime(&tm) + timeZoneTable[timeZoneIndex].offset;
    localtime_r(&local, &tm);
    FromTm(tm, timeInfo);
    applyDst(timeInfo);
}

// (TZ set to the zone's)
void Time::utcOf(time_t now, DateTimeInfo_t *out) const
{
    // localtime_r adds the offset, so it is taken off first and the fields come out as UTC: at
    // 10:00 UTC in zone 50, 04:30 plus 5:30 gives 10:00.
    const time_t utc = now - timeZoneTable[timeZoneIndex].offset;
    struct tm tm = {};
    localtime_r(&utc, &tm);
    FromTm(tm, out);
}

// The clock read now, not the last tick's: a call that comes as a minute
// begins is that minute's.
void Time::GetUtcTime(DateTimeInfo_t *out)
{
    time_t now = 0;
    // On failure the last update's UTC record serves, all zeros if no update has succeeded yet.
    if (gClockRead(&now) == 0 || setZoneTz() == false) {
        *out = utcTime;
        return;
    }
    tzset();
    utcOf(now, out);
}

quint8 Time::GetSystemHour()
{
    return localTime.hour;
}

quint8 Time::GetSystemMinute()
{
    return localTime.minute;
}

quint8 Time::GetSystemDay()
{
    return localTime.day;
}

quint8 Time::GetSystemMonth()
{
    // The result runs from 1 to 12, while the record counts months from 0.
    return static_cast<quint8>(localTime.month + 1);
}

quint16 Time::GetSystemYear()
{
    return localTime.year;
}

quint8 Time::GetWeekDay()
{
    // QDate counts Monday as 1 to Sunday as 7, unlike the record's weekDay, where Sunday is 0.
    // Before the first successful update the record is all zeros, an invalid date, and the result
    // is 0.
    const QDate date(localTime.year, static_cast<int>(localTime.month) + 1, localTime.day);
    return static_cast<quint8>(date.dayOfWeek());
}
