/*
 * Feeds text parts to getTimeStringByFormat and getDateStringByDate and compares the results with
 * literal strings. Both tests walk a table of rows and share no state, so a failing row is
 * reported with its input and the next row still runs.
 */
#include "DateTimeFormat.h"

#include <gtest/gtest.h>

namespace {

struct TimeCase {
    const char *hour;
    const char *minute;
    bool is24Hour;
    const char *text;
};

TEST(DateTimeFormat, TimeOfDay)
{
    // The hour text is kept unless it has to change: "09" stays "09:45 AM", but 13 becomes 1 and 0
    // becomes 12. A short minute gets one zero in front, so "7" gives "07" and an empty one "0".
    const TimeCase cases[] = {
        {"0", "5", false, "12:05 AM"},
        {"0", "0", false, "12:00 AM"},
        {"1", "00", false, "1:00 AM"},
        {"11", "59", false, "11:59 AM"},
        {"12", "30", false, "12:30 PM"},
        {"13", "7", false, "1:07 PM"},
        {"23", "59", false, "11:59 PM"},
        {"09", "45", false, "09:45 AM"},
        {"13", "7", true, "13:07"},
        {"9", "45", true, "9:45"},
        {"0", "0", true, "0:00"},
        {"00", "", true, "00:0"},
    };
    for (const TimeCase &c : cases)
        EXPECT_EQ(getTimeStringByFormat(QString::fromLatin1(c.hour), QString::fromLatin1(c.minute),
                                        c.is24Hour),
                  QString::fromLatin1(c.text))
            << c.hour << ":" << c.minute << (c.is24Hour ? " 24h" : " 12h");
}

struct DateCase {
    const char *day, *month, *year, *currentYear;
    const char *text;
};

TEST(DateTimeFormat, Date)
{
    // A year equal to the current one is left out. Month 257 would be 1 if cut to eight bits.
    const DateCase cases[] = {
        {"5", "1", "2015", "2015", "5 Jan"},
        {"5", "1", "2015", "2016", "5 Jan, 2015"},
        {"31", "12", "2016", "2016", "31 Dec"},
        {"05", "06", "2017", "2017", "05 Jun"},
        {"1", "13", "2015", "2015", "1 ---"},
        {"1", "0", "2014", "2015", "1 ---, 2014"},
        {"1", "257", "2015", "2015", "1 ---"},  // not wrapped to January
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(getDateStringByDate(QString::fromLatin1(c.day), QString::fromLatin1(c.month),
                                      QString::fromLatin1(c.year), QString::fromLatin1(c.currentYear)),
                  QString::fromLatin1(c.text))
            << c.day << "/" << c.month << "/" << c.year;
}

}  // namespace
