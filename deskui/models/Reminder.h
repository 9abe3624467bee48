// Reminders (IE 7, reminder.cnfg): a date and time of day in 999 slots;
// ReminderList shows every used slot by year, month, day, hour, minute.
#pragma once

#include "SlotTableModel.h"

#include "common/CnfgFiles.h"
#include "common/ListCnfg.h"

class ReminderList : public SlotRows<ReminderCnfg_t> {
    Q_OBJECT
    Q_PROPERTY(quint8 listCount READ listCount NOTIFY sigListCountChanged)
public:
    ReminderList();

    quint8 listCount() const { return quint8(items().size()); }
    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitAddReminder(quint8 day, quint8 month, quint16 year, quint8 hour, quint8 minute);
    Q_INVOKABLE bool submitDeleteReminder(quint16 index);
    void countChanged() { emit sigListCountChanged(); }

    quint8 submitFlag = 0;

signals:
    void sigSubmitAddReminder(quint8 day, quint8 month, quint16 year, quint8 hour, quint8 minute);
    // The row pressed; the model sends the slot behind it.
    void sigSubmitDeleteReminder(quint16 row);
    void sigListCountChanged();
};

struct ReminderTraits {
    using Entry = ReminderCnfg_t;
    static constexpr size_t kSlots = REMINDER_CNFG_MAX;
    static constexpr quint8 kFeatureId = 19;
    static constexpr const char *kFile = REMINDER_CNFG_FILE;
    static constexpr const char *kName = "Reminder";
    static void free(ReminderCnfg_t &e);
    static bool valid(const ReminderCnfg_t &e);
    static void dump(int slot, const ReminderCnfg_t &e);
    static void logTx(const QString &model, SubIeCnfg_e subIe, const ReminderCnfg_t &e);
};

class Reminder : public SlotTableModel<ReminderTraits, ReminderList> {
    Q_OBJECT
public:
    Reminder();

    IeCnfg_e getIeCnfg() override { return IE_CNFG_REMINDER; }

public slots:
    void procSubmitAddReminder(quint8 date, quint8 month, quint16 year, quint8 hour, quint8 minute);
    void procSubmitDeleteReminder(quint16 row);
    void generateEnableFlagChange() { announce(); }
};
