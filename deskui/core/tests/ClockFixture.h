// A Time object on a stepped clock, with its log lines recorded.
#pragma once

#include "Clock.h"
#include "HelperApp.h"

#include <phonetest/PhoneRoot.h>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

// Reaches the private parts of Time that the tests look at.
class TimeTestAccess
{
public:
    static bool timerActive(Time &t) { return t.oneSecTimer.isActive(); }
    static uint32_t zoneIndex(Time &t) { return t.timeZoneIndex; }
    static DateTimeInfo_t localTime(Time &t) { return t.localTime; }
    static uint8_t nthWeekDay(Time &t, uint8_t refDay, uint8_t refWeekDay, uint16_t refYear,
                              uint8_t month, uint8_t ordinal, uint8_t weekDay)
    {
        t.refDay = refDay;
        t.refWeekDay = refWeekDay;
        t.refYear = refYear;
        return t.nthWeekDay(month, ordinal, weekDay);
    }
    static void nextDay(DateTimeInfo_t *d) { Time::nextDay(d); }
    static uint8_t ruleGroup(uint8_t zone) { return Time::dstRuleGroup(zone); }
};

class ClockTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Configures the zone and counts modifyDateTime from then on.
    void Configure(uint32_t zone, bool dst);
    static time_t Utc(int year, int month, int day, int hour, int minute, int second = 0);
    static DateTimeInfo_t Record(int year, int month, int day, int hour, int minute, int second = 0);
    // The UTC instant converted to local time by clock.GetCallLogTime.
    DateTimeInfo_t CallLogTime(time_t utc);

    phonetest::TempPhoneRoot root;
    Time clock;
    int minuteSignals = 0;

public:
    // The stepped kernel clock and what the seam was asked.
    static time_t now;
    static bool readFails;
    static bool setFails;
    static std::vector<time_t> setRequests;
    static QStringList logLines;
};
