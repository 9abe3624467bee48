/*
 * Builds the clock and date texts by joining strings the caller supplies, reading them as numbers
 * only to work out the 12-hour clock, the month name and whether the year is shown.
 */
#include "DateTimeFormat.h"

#include "TextLookup.h"

QString getTimeStringByFormat(QString hour, QString minute, bool is24Hour)
{
    if (minute.size() < 2)
        minute.prepend(QLatin1Char('0'));
    if (is24Hour)
        return hour + QLatin1Char(':') + minute;

    const int h = hour.toInt();
    QString suffix = QStringLiteral("AM");
    // Hours 1 to 11 stay as given: 0 becomes 12 AM, 12 stays 12 PM, 15 becomes 3 PM.
    if (h == 0) {
        hour = QStringLiteral("12");
    } else if (h == 12) {
        suffix = QStringLiteral("PM");
    } else if (h > 12) {
        hour = QString::number(h % 12);
        suffix = QStringLiteral("PM");
    }
    return hour + QLatin1Char(':') + minute + QLatin1Char(' ') + suffix;
}

QString getDateStringByDate(QString day, QString month, QString year, QString currentYear)
{
    const int m = month.toInt();
    const QString name = (m >= 1 && m <= 12) ? getMonthText(static_cast<unsigned char>(m))
                                             : QStringLiteral("---");
    if (year.toInt() == currentYear.toInt())
        return day + QLatin1Char(' ') + name;
    return day + QLatin1Char(' ') + name + QStringLiteral(", ") + year;
}
