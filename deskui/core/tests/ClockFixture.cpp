/*
 * Supplies the stepped clock that the Time tests run on. Two hooks answer reads and sets from
 * static members of ClockTest, and a message handler collects the log lines. SetUp resets that
 * shared state before installing them, and TearDown takes them out again, so a test starts at
 * 2017-01-01 00:00 UTC with empty lists.
 */
#include "ClockFixture.h"

#include <QtGlobal>

// Static because the hooks and the message handler are free functions with no fixture object to
// reach.
time_t ClockTest::now = 0;
bool ClockTest::readFails = false;
bool ClockTest::setFails = false;
std::vector<time_t> ClockTest::setRequests;
QStringList ClockTest::logLines;

namespace {

int FakeRead(time_t *out)
{
    if (ClockTest::readFails)
        return 0;
    *out = ClockTest::now;
    return 1;
}

int FakeSet(time_t when)
{
    // Recorded before the failure check, so a refused set still counts as a request.
    ClockTest::setRequests.push_back(when);
    if (ClockTest::setFails)
        return 0;
    ClockTest::now = when;
    return 1;
}

void RecordLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    ClockTest::logLines << text;
}

}  // namespace

void ClockTest::SetUp()
{
    HelperApp();
    now = Utc(2017, 1, 1, 0, 0);
    readFails = setFails = false;
    setRequests.clear();
    logLines.clear();
    TimeSetClockHooks(FakeRead, FakeSet);
    qInstallMessageHandler(RecordLog);
    QObject::connect(&clock, &Time::modifyDateTime, [this] { ++minuteSignals; });
}

void ClockTest::TearDown()
{
    qInstallMessageHandler(nullptr);
    TimeSetClockHooks(nullptr, nullptr);
}

void ClockTest::Configure(uint32_t zone, bool dst)
{
    clock.ConfigTimeZone(TimeZoneInfo_t{zone, static_cast<uint8_t>(dst ? 1 : 0)});
}

time_t ClockTest::Utc(int year, int month, int day, int hour, int minute, int second)
{
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ holds, which matters because configuring a zone
    // changes TZ.
    return timegm(&tm);
}

DateTimeInfo_t ClockTest::Record(int year, int month, int day, int hour, int minute, int second)
{
    DateTimeInfo_t r = {};
    r.year = static_cast<uint16_t>(year);
    // The record counts months from 0: June is passed as 6 and stored as 5.
    r.month = static_cast<uint32_t>(month - 1);
    r.day = static_cast<uint8_t>(day);
    r.hour = static_cast<uint8_t>(hour);
    r.minute = static_cast<uint8_t>(minute);
    r.second = static_cast<uint8_t>(second);
    return r;
}

DateTimeInfo_t ClockTest::CallLogTime(time_t utc)
{
    struct tm tm = {};
    gmtime_r(&utc, &tm);
    DateTimeInfo_t r = Record(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                              tm.tm_sec);
    clock.GetCallLogTime(&r);
    return r;
}
