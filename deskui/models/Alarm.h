// Alarms (IE 2, alarm.cnfg): wake-up calls at a time of day, once or daily,
// in 999 slots; AlarmList shows every used slot by time of day.
#pragma once

#include "SlotTableModel.h"

#include "common/CnfgFiles.h"
#include "common/ListCnfg.h"

class AlarmList : public SlotRows<AlarmCnfg_t> {
    Q_OBJECT
    Q_PROPERTY(quint8 listCount READ listCount NOTIFY sigListCountChanged)
public:
    AlarmList();

    quint8 listCount() const { return quint8(items().size()); }
    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitAddAlarm(quint8 hour, quint8 minute, quint8 type);
    Q_INVOKABLE bool submitDeleteAlarm(quint16 index);
    void countChanged() { emit sigListCountChanged(); }

    quint8 submitFlag = 0;

signals:
    void sigSubmitAddAlarm(quint8 hour, quint8 minute, quint8 type);
    // The row pressed; the model sends the slot behind it.
    void sigSubmitDeleteAlarm(quint16 row);
    void sigListCountChanged();
};

struct AlarmTraits {
    using Entry = AlarmCnfg_t;
    static constexpr size_t kSlots = ALARM_CNFG_MAX;
    static constexpr quint8 kFeatureId = 17;
    static constexpr const char *kFile = ALARM_CNFG_FILE;
    static constexpr const char *kName = "Alarm";
    static void free(AlarmCnfg_t &e);
    static bool valid(const AlarmCnfg_t &e);
    static void dump(int slot, const AlarmCnfg_t &e);
    static void logTx(const QString &model, SubIeCnfg_e subIe, const AlarmCnfg_t &e);
};

class Alarm : public SlotTableModel<AlarmTraits, AlarmList> {
    Q_OBJECT
public:
    Alarm();

    IeCnfg_e getIeCnfg() override { return IE_CNFG_ALARM; }

public slots:
    void procSubmitAddAlarm(quint8 hour, quint8 minute, quint8 type);
    void procSubmitDeleteAlarm(quint16 row);
    void generateEnableFlagChange() { announce(); }
};
