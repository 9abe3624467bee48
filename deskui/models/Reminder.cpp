/*
 * Connects the reminder list shown by the GUI to the slot table that stores and sends reminders. A
 * submit on ReminderList emits a signal, the matching Reminder slot runs at once, hands the
 * request to the table and leaves the result in submitFlag, which the list then returns. The
 * traits supply the table's range check, its empty slot and its logging, and DateKey() gives the
 * rows their order by time.
 */
#include "Reminder.h"

#include "DeskModels.h"

#include <QString>

#include <cstring>

DESK_MODEL(Reminder);

namespace {

QString Digits(int value, int width)
{
    // The precision sets a minimum number of digits: 7 with width 2 gives "07", while a longer
    // number is not cut.
    return QString::asprintf("%.*d", width, value);
}

quint64 DateKey(const ReminderCnfg_t &e)
{
    // Packs the date with the year highest, so comparing two keys compares the dates. On the same
    // day 09:30 adds 9 * 256 + 30 = 2334 and 08:59 adds 2107, so 08:59 sorts first. The casts
    // matter: shifting a 32-bit value by 32 is undefined.
    return quint64(e.year) << 32 | quint64(e.month) << 24 | quint64(e.day) << 16 | quint64(e.hour) << 8 | e.minute;
}

}  // namespace

void ReminderTraits::free(ReminderCnfg_t &e)
{
    std::memset(&e, 0, sizeof(e));
    // Must follow the memset, which would wipe the mark.
    e.category = LIST_ENTRY_UNUSED;
}

bool ReminderTraits::valid(const ReminderCnfg_t &e)
{
    // The limit on the year keeps it within the four digits that the list and the log print.
    return e.day >= 1 && e.day <= 31 && e.month >= 1 && e.month <= 12 && e.year < 10000 && e.hour < 24
        && e.minute < 60 && e.category >= 1 && e.category <= 2;
}

void ReminderTraits::dump(int slot, const ReminderCnfg_t &e)
{
    qDebug() << "Reminder data with entry [" << slot << "]" << "date" << e.day << ":" << e.month << ":" << e.year
             << "time" << e.hour << ":" << e.minute << "category" << e.category;
}

void ReminderTraits::logTx(const QString &model, SubIeCnfg_e subIe, const ReminderCnfg_t &e)
{
    CnfgKit::LogTx(model, "subIe(SubIeCnfg_e) = ", int(subIe));
    CnfgKit::LogTx(model, "Category(ReminderCategory_e) = ", e.category);
    CnfgKit::LogTx(model, "Date(DateInfo_t) = ",
                   Digits(e.day, 2) + "/" + Digits(e.month, 2) + "/" + Digits(e.year, 4));
    CnfgKit::LogTx(model, "Time(TimeInfo_t) = ", Digits(e.hour, 2) + ":" + Digits(e.minute, 2));
}

ReminderList::ReminderList()
    : SlotRows<ReminderCnfg_t>({"day", "month", "year", "hour", "minute", "category"},
                               [](const SlotRow<ReminderCnfg_t> &r, int column) -> QVariant {
                                   // The case numbers follow the order of the column names above,
                                   // so a new column has to be added in both places.
                                   switch (column) {
                                   case 0: return Digits(r.entry.day, 2);
                                   case 1: return Digits(r.entry.month, 2);
                                   case 2: return Digits(r.entry.year, 4);
                                   case 3: return Digits(r.entry.hour, 2);
                                   case 4: return Digits(r.entry.minute, 2);
                                   default: return int(r.entry.category);
                                   }
                               },
                               DateKey)
{
}

bool ReminderList::submitAddReminder(quint8 day, quint8 month, quint16 year, quint8 hour, quint8 minute)
{
    // Cleared first, so the result is false if no connected slot sets it.
    submitFlag = 0;
    emit sigSubmitAddReminder(day, month, year, hour, minute);
    return submitFlag != 0;
}

bool ReminderList::submitDeleteReminder(quint16 index)
{
    submitFlag = 0;
    emit sigSubmitDeleteReminder(index);
    return submitFlag != 0;
}

Reminder::Reminder()
{
    registerDbObj(true);
    // The connection has to be direct: a queued slot would run after the submit method had already
    // read submitFlag and returned.
    connect(&list(), &ReminderList::sigSubmitAddReminder, this, &Reminder::procSubmitAddReminder,
            Qt::DirectConnection);
    connect(&list(), &ReminderList::sigSubmitDeleteReminder, this, &Reminder::procSubmitDeleteReminder,
            Qt::DirectConnection);
}

void Reminder::procSubmitAddReminder(quint8 date, quint8 month, quint16 year, quint8 hour, quint8 minute)
{
    ReminderCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    e.day = date;
    e.month = month;
    e.year = year;
    e.hour = hour;
    e.minute = minute;
    e.category = 2;
    list().submitFlag = submitAdd(e) ? 1 : 0;
}

void Reminder::procSubmitDeleteReminder(quint16 row)
{
    list().submitFlag = submitDelete(row) ? 1 : 0;
}
