// Daylight-saving rules of the GUI clock and the calendar arithmetic they
// need. Every broken-down time here is the zone's standard time: the TZ
// variable holds a string without a daylight-saving part.
#include "Clock.h"

namespace {

// Ordinal 5 means the last such week day of the month, which can be the fourth.
enum { kLast = 5 };

const uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(unsigned year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days of a month 0-11.
uint8_t MonthDays(unsigned year, unsigned month)
{
    if (month == 1 && IsLeapYear(year))
        return 29;
    return kMonthDays[month];
}

// Group of every zone index that has daylight saving; the rest have none.
struct ZoneGroup {
    uint8_t zone;
    uint8_t group;
};

const ZoneGroup kZoneGroups[] = {
    {8, 0}, {45, 0}, {56, 0}, {87, 0}, {91, 0}, {92, 0}, {93, 0}, {97, 0},
    {5, 1}, {6, 1}, {13, 1}, {44, 1}, {46, 1}, {49, 1}, {100, 1}, {101, 1}, {125, 1},
    {10, 2}, {70, 2}, {71, 2}, {72, 2}, {111, 2}, {112, 2}, {113, 2}, {114, 2}, {115, 2},
    {20, 3},
    {26, 4}, {27, 4}, {28, 4}, {29, 4}, {30, 4}, {31, 4},
    {32, 5},
    {40, 6}, {54, 6}, {88, 6}, {110, 6},
    {43, 7},
    {53, 8},
    {64, 9},
    {41, 10},
    {65, 11},
    {76, 12},
    {79, 13},
    {81, 14},
    {84, 15},
    {102, 16},
    {37, 17},
};

// One past the last row of kGroupRules; setDstRules takes it, and anything above, as no daylight
// saving.
constexpr uint8_t kNoDstGroup = 18;

// One group's rules: rule kind, ordinal (week-day rules) or day (date
// rules), week day, month 0-11, standard hour and minute, for start and end.
struct RuleSide {
    uint8_t type;
    uint8_t ordinalOrDay;
    uint8_t weekDay;
    uint8_t month;
    uint8_t hour;
    uint8_t minute;
};

struct GroupRules {
    // 1 when start and end fall in that order within a calendar year, 0 when daylight saving runs
    // across New Year; isDstActive picks its comparison by it.
    uint8_t withinYear;
    RuleSide start;
    RuleSide end;
};

constexpr uint8_t W = DST_RULE_WEEKDAY;
constexpr uint8_t D = DST_RULE_DATE;
constexpr uint8_t SUN = 0, THU = 4, FRI = 5, SAT = 6;
constexpr uint8_t FEB = 1, MAR = 2, APR = 3, SEP = 8, OCT = 9, NOV = 10;

// Rows are looked up by group number, so their order matters. Group 2 starts on the second Sunday
// of March at 2:00 and ends on the first Sunday of November at 1:00 standard time, which is 2:00
// on the daylight-saving clock.
const GroupRules kGroupRules[18] = {
    /* 0 */ {1, {W, kLast, SUN, MAR, 2, 0}, {W, kLast, SUN, OCT, 2, 0}},
    /* 1 */ {0, {W, kLast, SUN, OCT, 2, 0}, {W, kLast, SUN, MAR, 2, 0}},
    /* 2 */ {1, {W, 2, SUN, MAR, 2, 0}, {W, 1, SUN, NOV, 1, 0}},
    /* 3 */ {0, {W, 1, SUN, NOV, 0, 0}, {W, 3, SUN, FEB, 23, 0}},
    /* 4 */ {1, {W, 2, SUN, MAR, 2, 0}, {W, 1, SUN, NOV, 1, 0}},
    /* 5 */ {0, {W, 2, SAT, OCT, 0, 0}, {W, 2, SAT, MAR, 23, 0}},
    /* 6 */ {1, {W, kLast, SUN, MAR, 1, 0}, {W, kLast, SUN, OCT, 1, 0}},
    /* 7 */ {1, {W, kLast, SUN, MAR, 3, 0}, {W, kLast, SUN, OCT, 3, 0}},
    /* 8 */ {1, {D, 1, 0, APR, 3, 0}, {D, 1, 0, OCT, 3, 0}},
    /* 9 */ {1, {W, kLast, SUN, MAR, 2, 30}, {W, kLast, SUN, OCT, 1, 30}},
    /* 10 */ {1, {W, kLast, FRI, APR, 0, 0}, {W, kLast, THU, SEP, 23, 0}},
    /* 11 */ {1, {W, kLast, SUN, MAR, 0, 0}, {W, kLast, SUN, OCT, 23, 0}},
    /* 12 */ {0, {W, 1, SUN, SEP, 2, 0}, {W, 1, SUN, APR, 1, 0}},
    /* 13 */ {0, {W, kLast, SUN, SEP, 2, 0}, {W, 1, SUN, APR, 2, 0}},
    /* 14 */ {1, {W, kLast, SUN, MAR, 2, 0}, {W, kLast, SUN, OCT, 2, 0}},
    /* 15 */ {0, {W, 1, SUN, OCT, 0, 0}, {W, 1, SUN, APR, 23, 0}},
    /* 16 */ {1, {D, 1, 0, APR, 0, 0}, {D, 1, 0, OCT, 23, 0}},
    /* 17 */ {1, {D, 1, 0, APR, 0, 0}, {W, kLast, SUN, OCT, 23, 0}},
};

// The same moment on the daylight-saving clock (one hour later).
uint8_t DstHour(uint8_t hour)
{
    return static_cast<uint8_t>((hour + 1) % 24);
}

}  // namespace

uint8_t Time::dstRuleGroup(uint8_t zoneIndex)
{
    for (const ZoneGroup &entry : kZoneGroups) {
        if (entry.zone == zoneIndex)
            return entry.group;
    }
    return kNoDstGroup;
}

void Time::setDstRules(uint8_t group)
{
    // Cleared first so that no part of an earlier rule survives; with the types at DST_RULE_NONE,
    // applyDst leaves times alone.
    dstWithinYear = 0;
    dstStartType = DST_RULE_NONE;
    dstEndType = DST_RULE_NONE;
    dstShiftHour = 0;
    dstShiftMinute = 0;
    dstStartWeek = {};
    dstStartDate = {};
    dstEndWeek = {};
    dstEndDate = {};
    if (dstEnable == 0 || group >= kNoDstGroup)
        return;

    const GroupRules &rules = kGroupRules[group];
    dstWithinYear = rules.withinYear;
    dstShiftHour = 1;
    dstShiftMinute = 0;
    const RuleSide &s = rules.start;
    dstStartType = s.type;
    if (s.type == DST_RULE_WEEKDAY)
        dstStartWeek = {s.ordinalOrDay, s.weekDay, s.month, s.hour, s.minute, DstHour(s.hour), s.minute};
    else
        dstStartDate = {s.ordinalOrDay, s.month, s.hour, s.minute, DstHour(s.hour), s.minute};
    const RuleSide &e = rules.end;
    dstEndType = e.type;
    // The clock times are listed as before and after the change, so the end has the
    // daylight-saving hour first: for group 2 that is 2:00, then 1:00.
    if (e.type == DST_RULE_WEEKDAY)
        dstEndWeek = {e.ordinalOrDay, e.weekDay, e.month, DstHour(e.hour), e.minute, e.hour, e.minute};
    else
        dstEndDate = {e.ordinalOrDay, e.month, DstHour(e.hour), e.minute, e.hour, e.minute};
}

void Time::loadDstRules()
{
    setDstRules(dstRuleGroup(static_cast<uint8_t>(timeZoneIndex)));
}

// Works from one known date, refDay with refWeekDay, which isDstActive takes from the date being
// tested. For a rule in another month the day found may differ from the calendar's, but it stays
// inside that month, so the comparison with the tested date still comes out right.
uint8_t Time::nthWeekDay(uint8_t month, uint8_t ordinal, uint8_t weekDay)
{
    const int d = refDay;
    const int w = refWeekDay;
    int r;
    if (w == weekDay) {
        r = d;
    } else if (w < weekDay) {
        r = d - w + weekDay;
    } else {
        // Going back k days must not reach 0 or below: with Friday the 2nd and Sunday wanted, k is
        // 5 and 2 + 7 - 5 gives the 4th.
        const int k = w - weekDay;
        r = k < d ? d - k : d + 7 - k;
    }
    // Reduces the day to the first match in the month, 1 to 7. From Wednesday the 15th, Sunday is
    // the 12th, and 12 % 7 gives the 5th; a remainder of 0 stands for the 7th.
    r %= 7;
    if (r == 0)
        r = 7;

    switch (ordinal) {
    case 2:
        return static_cast<uint8_t>(r + 7);
    case 3:
        return static_cast<uint8_t>(r + 14);
    case 4:
        return static_cast<uint8_t>(r + 21);
    case kLast: {
        const int days = (month >= 1 && month <= 12) ? MonthDays(refYear, month - 1u) : 31;
        // In a 31-day month, a first match on the 3rd gives 31, while one on the 5th would give 33
        // and falls back to 26.
        return static_cast<uint8_t>(r + 28 <= days ? r + 28 : r + 21);
    }
    default:
        return static_cast<uint8_t>(r);
    }
}

time_t Time::ruleTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute)
{
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // Zero tells mktime that the fields are standard time, the same scale for rules and tested
    // dates.
    tm.tm_isdst = 0;
    return mktime(&tm);
}

template <class WeekRule, class DateRule>
time_t Time::ruleMoment(uint16_t year, uint32_t type, const WeekRule &week, const DateRule &date)
{
    if (type == DST_RULE_WEEKDAY) {
        const uint8_t day = nthWeekDay(static_cast<uint8_t>(week.month + 1), week.ordinal, week.weekDay);
        return ruleTime(year, week.month, day, week.stdHour, week.stdMinute);
    }
    return ruleTime(year, date.month, date.day, date.stdHour, date.stdMinute);
}

time_t Time::dstStartTime(uint16_t year)
{
    return ruleMoment(year, dstStartType, dstStartWeek, dstStartDate);
}

time_t Time::dstEndTime(uint16_t year)
{
    return ruleMoment(year, dstEndType, dstEndWeek, dstEndDate);
}

time_t Time::toTimeT(const DateTimeInfo_t *date)
{
    return ruleTime(date->year, static_cast<uint8_t>(date->month), date->day, date->hour,
                    date->minute);
}

bool Time::isDstActive(const DateTimeInfo_t *date)
{
    const time_t t = toTimeT(date);
    // nthWeekDay reads these, so they are set before the two rule times are worked out.
    refDay = date->day;
    refWeekDay = static_cast<uint8_t>(date->weekDay);
    refYear = date->year;
    const time_t start = dstStartTime(date->year);
    const time_t end = dstEndTime(date->year);
    if (dstWithinYear)
        return start <= t && t < end;
    // Across New Year the active span is two pieces: with group 12, January lies before the April
    // end and December after the September start, while July is in neither.
    return t < end || t >= start;
}

// date must hold standard time and is changed in place; a second call would shift it again. While
// daylight saving is active, 30 June 23:30 becomes 1 July 0:30.
void Time::applyDst(DateTimeInfo_t *date)
{
    if (dstStartType == DST_RULE_NONE || isDstActive(date) == false)
        return;
    unsigned minute = date->minute + dstShiftMinute;
    unsigned hour = date->hour + dstShiftHour;
    if (minute > 59) {
        minute -= 60;
        hour += 1;
    }
    date->minute = static_cast<uint8_t>(minute);
    if (hour > 23) {
        date->hour = static_cast<uint8_t>(hour - 24);
        nextDay(date);
    } else {
        date->hour = static_cast<uint8_t>(hour);
    }
}

void Time::nextDay(DateTimeInfo_t *date)
{
    // Guards the twelve-entry month table against a month past 11.
    if (date->month > 11) {
        date->day = static_cast<uint8_t>(date->day + 1);
        return;
    }
    if (date->day + 1 <= MonthDays(date->year, date->month)) {
        date->day = static_cast<uint8_t>(date->day + 1);
        return;
    }
    date->day = 1;
    if (date->month == 11) {
        date->month = 0;
        date->year = static_cast<uint16_t>(date->year + 1);
    } else {
        date->month += 1;
    }
}
