// Date and time texts of the home-screen clock, the call logs and alarms.
#pragma once

#include <QString>

// "9:45" on the 24-hour clock, "9:45 AM" on the 12-hour clock; the minute
// is padded to two digits, the hour is not.
QString getTimeStringByFormat(QString hour, QString minute, bool is24Hour);
// "5 Jan" in the current year, "5 Jan, 2015" otherwise.
QString getDateStringByDate(QString day, QString month, QString year, QString currentYear);
