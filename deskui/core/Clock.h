// The GUI clock: the kernel's UTC clock turned into the local date and time
// of one of 126 fixed-offset zones plus the phone's own daylight-saving
// rules; announces every new minute. One instance, mTime.
#pragma once

#include "common/DateTimeInfo.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <ctime>

struct TimeZoneInfo_t {
    uint32_t zoneIndex;  // into timeZoneTable
    uint8_t dstEnable;   // daylight saving on when not 0
};

struct TimeZoneEntry_t {
    const char *tzString;  // POSIX TZ, fixed offset only
    int32_t offset;        // seconds east of UTC
};

constexpr uint32_t timeZoneCount = 126;
extern const TimeZoneEntry_t timeZoneTable[timeZoneCount];

// Kernel clock seam. Both return 1 on success and 0 on failure. Without
// hooks the clock is read with time(); a set is kept as an offset inside
// this process (on the board it sets the kernel clock), so a PC's own clock
// never changes. nullptr restores the default.
typedef int (*TimeClockRead_t)(time_t *now);
typedef int (*TimeClockSet_t)(time_t when);
void TimeSetClockHooks(TimeClockRead_t read, TimeClockSet_t set);

enum DstRuleType_e {
    DST_RULE_NONE = 0,
    DST_RULE_WEEKDAY = 1,  // n-th week day of a month
    DST_RULE_DATE = 2,     // fixed day of a month
};

class Time : public QObject
{
    Q_OBJECT

public:
    Time();

    void SetUtcTime(DateTimeInfo_t *utc);
    void ConfigTimeZone(TimeZoneInfo_t zone);
    void GetCallLogTime(DateTimeInfo_t *timeInfo);
    void GetUtcTime(DateTimeInfo_t *out);

    Q_INVOKABLE quint8 GetSystemHour();
    Q_INVOKABLE quint8 GetSystemMinute();
    Q_INVOKABLE quint8 GetSystemDay();
    Q_INVOKABLE quint8 GetSystemMonth();
    Q_INVOKABLE quint16 GetSystemYear();
    Q_INVOKABLE quint8 GetWeekDay();

public slots:
    void UpdateTime(bool forceUpdateFlag);
    void timeOneSecTask();

signals:
    void modifyDateTime();

private:
    void utcOf(time_t now, DateTimeInfo_t *out) const;
    // Start and end rules; the two time pairs are in opposite order.
    struct DstStartWeekRule_t {
        uint8_t ordinal, weekDay, month, stdHour, stdMinute, dstHour, dstMinute;
    };
    struct DstStartDateRule_t {
        uint8_t day, month, stdHour, stdMinute, dstHour, dstMinute;
    };
    struct DstEndWeekRule_t {
        uint8_t ordinal, weekDay, month, dstHour, dstMinute, stdHour, stdMinute;
    };
    struct DstEndDateRule_t {
        uint8_t day, month, dstHour, dstMinute, stdHour, stdMinute;
    };

    static uint8_t dstRuleGroup(uint8_t zoneIndex);
    void setDstRules(uint8_t group);
    void loadDstRules();
    uint8_t nthWeekDay(uint8_t month, uint8_t ordinal, uint8_t weekDay);
    time_t dstStartTime(uint16_t year);
    time_t dstEndTime(uint16_t year);
    template <class WeekRule, class DateRule>
    time_t ruleMoment(uint16_t year, uint32_t type, const WeekRule &week, const DateRule &date);
    time_t ruleTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute);
    time_t toTimeT(const DateTimeInfo_t *date);
    bool isDstActive(const DateTimeInfo_t *date);
    void applyDst(DateTimeInfo_t *date);
    static void nextDay(DateTimeInfo_t *date);

    bool setZoneTz();

    DateTimeInfo_t localTime = {};
    DateTimeInfo_t utcTime = {};
    uint32_t timeZoneIndex = 50;
    uint8_t dstEnable = 0;
    uint8_t lastMinute = 0xFF;

    uint32_t dstWithinYear = 0;
    uint32_t dstStartType = DST_RULE_NONE;
    uint32_t dstEndType = DST_RULE_NONE;
    uint8_t dstShiftHour = 0;
    uint8_t dstShiftMinute = 0;
    DstStartWeekRule_t dstStartWeek = {};
    DstStartDateRule_t dstStartDate = {};
    DstEndWeekRule_t dstEndWeek = {};
    DstEndDateRule_t dstEndDate = {};

    // Reference date of nthWeekDay: the date under test.
    uint8_t refDay = 0;
    uint8_t refWeekDay = 0;
    uint16_t refYear = 0;

    QTimer oneSecTimer;

    friend class TimeTestAccess;
};

extern Time mTime;
