// Ring tunes, alert tune, ringing device, volumes, mode and timers
// (ringer.cnfg, IE 42), and the live tones the daemon plays for the GUI:
// previews, the alert tone, digit key tones, the dial tone.
#pragma once

#include "BaseConfig.h"

#include "common/CnfgFiles.h"
#include "common/DeviceCnfg.h"

// The GUI reads settings through the getters, edits them through the submit methods and tries them
// out through the slots. The submit methods return false when a value is out of range, when
// storing fails or when the link refuses the record.
class RingerControl : public BaseConfig {
    Q_OBJECT
public:
    static const quint8 kVersion = RINGER_CNFG_VERSION;
    // Last key-tone state before anything was sent.
    static const quint32 kKeyToneUnsent = 2;

    RingerControl();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_RINGER; }
    // Size and pointer must describe the same object, so a change of record type has to be made in
    // both.
    quint32 getDbSize() override { return sizeof(RingerCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    // Narrowing to one byte loses nothing in a validated record, where tunes go up to 10.
    Q_INVOKABLE quint8 internalCallTune() const { return quint8(mCnfg.internalCallTune); }
    Q_INVOKABLE quint8 externalCallTune() const { return quint8(mCnfg.externalCallTune); }
    Q_INVOKABLE quint8 priorityCallTune() const { return quint8(mCnfg.priorityCallTune); }
    Q_INVOKABLE quint8 alarmCallTune() const { return quint8(mCnfg.alarmCallTune); }
    Q_INVOKABLE quint8 emergencyCallTune() const { return quint8(mCnfg.emergencyCallTune); }
    Q_INVOKABLE quint8 cbNotificationCallTune() const { return quint8(mCnfg.cbNotificationCallTune); }
    Q_INVOKABLE quint8 alertTune() const { return quint8(mCnfg.alertTune); }
    Q_INVOKABLE bool notificationPlayFlag() const { return mCnfg.notificationPlayFlag != 0; }
    Q_INVOKABLE quint8 ringerSelection() const { return quint8(mCnfg.ringerSelection); }
    Q_INVOKABLE quint8 ringerMode() const { return quint8(mCnfg.ringerMode); }
    // The GUI scale starts at 1: a stored 0 to 7 is returned as 1 to 8. submitRingerData() takes
    // the same scale and subtracts the 1 again, so a value read here can be passed straight back.
    Q_INVOKABLE quint8 ringerVol() const { return quint8(mCnfg.ringerVol + 1); }
    Q_INVOKABLE quint8 notificationVol() const { return quint8(mCnfg.notificationVol + 1); }
    Q_INVOKABLE quint8 ringerDelayTimer() const { return mCnfg.ringerDelayTimer; }
    Q_INVOKABLE quint8 acknowledgeTimer() const { return mCnfg.acknowledgeTimer; }
    Q_INVOKABLE bool getPlayKeyTone() const { return mCnfg.playKeyToneFlag != 0; }

    Q_INVOKABLE bool submitRingerData(quint8 ringerSelection, quint8 ringerVol, quint8 notificationVol,
                                      quint8 ringerMode, quint8 ringerDelayTimer, quint8 acknowledgeTimer,
                                      bool isPlayKeyTone);
    Q_INVOKABLE bool submitRingTuneData(quint8 internalCallTune, quint8 externalCallTune, quint8 priorityCallTune,
                                        quint8 alarmCallTune, quint8 emergencyCallTune,
                                        quint8 cbNotificationCallTune);
    Q_INVOKABLE bool submitNotificationData(quint8 alertTune, bool playFlag);
    Q_INVOKABLE void sendDialTone(bool flag);

    // Accepts a record (file or submit); values compared unsigned.
    static bool validate(const RingerCnfg_t &cnfg);
    const RingerCnfg_t &cnfg() const { return mCnfg; }
    quint32 lastKeyTone() const { return mLastKeyTone; }

public slots:
    // These four slots send a preview and store nothing. Volumes use the GUI scale from 1.
    void ringerTuneChanged(quint8 tune);
    void ringerVolChanged(quint8 volume);
    void notificationTuneChanged(quint8 tune);
    void notificationVolChanged(quint8 volume);
    void cancelButtonClicked();
    void tuneMenuClosed();
    void digitKeyToneFlagChanged(bool flag);
    void procAlertTune();

private:
    // The single path by which a submit reaches the file and mCnfg; new submit methods should use
    // it to keep the range check.
    bool commit(const RingerCnfg_t &candidate);
    bool sendRecord();
    // Sends the low bytes of value; size may be at most 4.
    bool sendSignal(IeSignal_e ie, subIeSignal_e subIe, quint32 value, quint16 size);
    void dump(const char *prefix) const;

    RingerCnfg_t mCnfg;
    // Last digit key-tone state the link accepted, 0 or 1, or the unsent mark.
    quint32 mLastKeyTone = kKeyToneUnsent;
};
