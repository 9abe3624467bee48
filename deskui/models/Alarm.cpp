/*
 * Turns alarm slots into rows ordered by time and carries add and delete requests back. AlarmList
 * does not send anything itself: its submit methods emit a signal and return what the Alarm slot
 * left in submitFlag. This works only if the slot has run before emit returns, which is why both
 * connections are direct.
 */
#include "Alarm.h"

#include "DeskModels.h"

#include <QString>

#include <cstring>

DESK_MODEL(Alarm);

namespace {

QString TwoDigits(int value)
{
    return QString::asprintf("%.2d", value);
}

quint64 TimeKey(const AlarmCnfg_t &e)
{
    // The hour sits above the minute's eight bits: 07:30 gives 7 * 256 + 30 = 1822 and sorts
    // before 08:00 with 2048.
    return quint64(e.hour) << 8 | e.minute;
}

}  // namespace

void AlarmTraits::free(AlarmCnfg_t &e)
{
    std::memset(&e, 0, sizeof(e));
    // The unused marks go in after the memset, which would wipe them.
    e.type = LIST_ENTRY_UNUSED;
    e.category = LIST_ENTRY_UNUSED;
}

bool AlarmTraits::valid(const AlarmCnfg_t &e)
{
    return e.hour < 24 && e.minute < 60 && e.type >= 1 && e.type <= 3 && e.category >= 1 && e.category <= 2;
}

void AlarmTraits::dump(int slot, const AlarmCnfg_t &e)
{
    qDebug() << "Alarm data with entry [" << slot << "]" << "time" << e.hour << ":" << e.minute << "Type" << e.type
             << "Category" << e.category;
}

void AlarmTraits::logTx(const QString &model, SubIeCnfg_e subIe, const AlarmCnfg_t &e)
{
    CnfgKit::LogTx(model, ": subIe(SubIeCnfg_e) = ", int(subIe));
    CnfgKit::LogTx(model, ": Category(AlarmCategory_e) = ", e.category);
    CnfgKit::LogTx(model, ": Time(TimeInfo_t) = ", TwoDigits(e.hour) + ":" + TwoDigits(e.minute));
    CnfgKit::LogTx(model, ": Type(AlarmType_e) = ", e.type);
}

AlarmList::AlarmList()
    : SlotRows<AlarmCnfg_t>({"hour", "minute", "type", "category"},
                            [](const SlotRow<AlarmCnfg_t> &r, int column) -> QVariant {
                                switch (column) {
                                case 0: return TwoDigits(r.entry.hour);
                                case 1: return TwoDigits(r.entry.minute);
                                case 2: return int(r.entry.type);
                                default: return int(r.entry.category);
                                }
                            },
                            TimeKey)
{
}

bool AlarmList::submitAddAlarm(quint8 hour, quint8 minute, quint8 type)
{
    // Cleared first, so the call returns false when no slot answers the signal.
    submitFlag = 0;
    emit sigSubmitAddAlarm(hour, minute, type);
    return submitFlag != 0;
}

bool AlarmList::submitDeleteAlarm(quint16 index)
{
    submitFlag = 0;
    emit sigSubmitDeleteAlarm(index);
    return submitFlag != 0;
}

Alarm::Alarm()
{
    registerDbObj(true);
    connect(&list(), &AlarmList::sigSubmitAddAlarm, this, &Alarm::procSubmitAddAlarm, Qt::DirectConnection);
    connect(&list(), &AlarmList::sigSubmitDeleteAlarm, this, &Alarm::procSubmitDeleteAlarm, Qt::DirectConnection);
}

void Alarm::procSubmitAddAlarm(quint8 hour, quint8 minute, quint8 type)
{
    AlarmCnfg_t e;
    // Fields not set below go out as zero.
    std::memset(&e, 0, sizeof(e));
    e.hour = hour;
    e.minute = minute;
    e.type = type;
    // Alarms added here carry category 2, one of the two that valid() accepts.
    e.category = 2;
    list().submitFlag = submitAdd(e) ? 1 : 0;
}

void Alarm::procSubmitDeleteAlarm(quint16 row)
{
    list().submitFlag = submitDelete(row) ? 1 : 0;
}
