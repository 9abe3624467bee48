/*
 * Holds the ringer record, checks edits to it, stores them and passes them to the daemon. The
 * three submit methods copy mCnfg, change their own fields and give the copy to commit(), which
 * validates, stores, adopts and sends in that order. The slots for tunes and volumes send a live
 * value through sendSignal() and leave mCnfg alone, so cancelling or closing a screen can send the
 * kept record again after previews. mLastKeyTone is shared state of another kind: it holds back
 * key-tone signals that would repeat the last one.
 */
#include "RingerControl.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(RingerControl);

namespace {

// These limits are inclusive, and zero is the lowest value throughout. Volumes are stored as 0 to
// 7 and shown to the GUI as 1 to 8.
const quint32 kMaxTune = 10;
const quint32 kMaxAlertTune = 4;
const quint32 kMaxMode = 3;
const quint32 kMaxSelection = 2;
const quint8 kMaxVolume = 7;
const quint8 kMaxTimer = 99;

// One row of the range table in validate(). The value is widened to 32 bits so that fields of
// different width share one comparison.
struct Check {
    const char *warning;
    quint32 value;
    quint32 max;
};

}  // namespace

RingerControl::RingerControl() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // The validator runs on the record from the file, so the file has to meet the same limits as a
    // submit.
    CnfgKit::LoadGuiFile(RINGER_CNFG_FILE, kVersion, &mCnfg, sizeof(mCnfg),
                         [](const void *rec) { return validate(*static_cast<const RingerCnfg_t *>(rec)); });
    qDebug() << "** RingCnfg Start **";
    dump("");
    qDebug() << "** RingCnfg End **";
}

void RingerControl::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    mCnfg.internalCallTune = 0;
    mCnfg.externalCallTune = 1;
    mCnfg.priorityCallTune = 2;
    mCnfg.alarmCallTune = 3;
    mCnfg.emergencyCallTune = 4;
    mCnfg.cbNotificationCallTune = 5;
    mCnfg.alertTune = 0;
    mCnfg.notificationPlayFlag = 1;
    mCnfg.ringerSelection = 0;
    // Stored from zero, so the GUI shows this volume as 4.
    mCnfg.ringerVol = 3;
    mCnfg.notificationVol = 3;
    mCnfg.ringerMode = 0;
    mCnfg.ringerDelayTimer = 10;
    mCnfg.acknowledgeTimer = 0;
    mCnfg.playKeyToneFlag = 0;
    // The unsent mark equals neither 0 nor 1, so after a reset the next key-tone state is sent
    // whichever it is, provided key tones are switched on.
    mLastKeyTone = kKeyToneUnsent;
}

bool RingerControl::validate(const RingerCnfg_t &c)
{
    // Tunes, mode and selection are unsigned: a negative value is refused.
    const Check checks[] = {
        {"Invalid internalCallTune ", c.internalCallTune, kMaxTune},
        {"Invalid externalCallTune ", c.externalCallTune, kMaxTune},
        {"Invalid priorityCallTune ", c.priorityCallTune, kMaxTune},
        {"Invalid alarmCallTune ", c.alarmCallTune, kMaxTune},
        {"Invalid emergencyCallTune ", c.emergencyCallTune, kMaxTune},
        {"Invalid callBackNotificationCallTune ", c.cbNotificationCallTune, kMaxTune},
        {"Invalid alert tune ", c.alertTune, kMaxAlertTune},
        {"Invalid RingerMode ", c.ringerMode, kMaxMode},
        {"Invalid RingerSelection ", c.ringerSelection, kMaxSelection},
        {"Invalid RingerVolume ", c.ringerVol, kMaxVolume},
        {"Invalid RingerVolume ", c.notificationVol, kMaxVolume},
        {"Invalid ringerDelayTimer", c.ringerDelayTimer, kMaxTimer},
        {"Invalid acknowledgeTimer", c.acknowledgeTimer, kMaxTimer},
    };
    // Stops at the first value out of range and logs that one. A tune of 10 passes and 11 fails; a
    // -1 in a file reads as 4294967295 and fails too. The two play flags are not in the table.
    for (const Check &check : checks)
        if (check.value > check.max) {
            qWarning() << check.warning << check.value;
            return false;
        }
    return true;
}

void RingerControl::dump(const char *prefix) const
{
    const QString p = QString::fromLatin1(prefix);
    // Taking quint32 makes the one-byte fields print as numbers, and noquote() keeps quotation
    // marks off the label.
    const auto line = [&](const char *label, quint32 value) {
        qDebug().noquote() << objectName() << p + QLatin1String(label) << value;
    };
    line("mRingerCnfg.tuneCnfg.internalCallTune = ", mCnfg.internalCallTune);
    line("mRingerCnfg.tuneCnfg.externalCallTune = ", mCnfg.externalCallTune);
    line("mRingerCnfg.tuneCnfg.priorityCallTune = ", mCnfg.priorityCallTune);
    line("mRingerCnfg.tuneCnfg.alarmCallTune = ", mCnfg.alarmCallTune);
    line("mRingerCnfg.tuneCnfg.emergencyCallTune = ", mCnfg.emergencyCallTune);
    line("mRingerCnfg.tuneCnfg.callBackNotificationCallTune = ", mCnfg.cbNotificationCallTune);
    line("mRingerCnfg.notificationCnfg.tune = ", mCnfg.alertTune);
    line("mRingerCnfg.notificationCnfg.tuneFlag = ", mCnfg.notificationPlayFlag);
    line("Selection = ", mCnfg.ringerSelection);
    line("Ringer Volume = ", mCnfg.ringerVol);
    line("notification Volume = ", mCnfg.notificationVol);
    line("Mode = ", mCnfg.ringerMode);
    line("AcknowledgeTimer = ", mCnfg.acknowledgeTimer);
    line("isPlayKeyTone = ", mCnfg.playKeyToneFlag);
    line("DelayTimer = ", mCnfg.ringerDelayTimer);
}

bool RingerControl::sendRecord()
{
    CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
    dump("TX: ");
    // The link gets a copy, so it is never handed a pointer into mCnfg.
    RingerCnfg_t copy = mCnfg;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}

bool RingerControl::commit(const RingerCnfg_t &candidate)
{
    // Checked before anything is written, so a refused candidate changes neither the file nor
    // mCnfg.
    if (!validate(candidate)) {
        qWarning() << "Data validation Failed on submit";
        return false;
    }
    // Storing comes before adopting: if it fails, mCnfg still holds the previous values and
    // nothing is sent.
    if (!storeSetting(RINGER_CNFG_FILE, kVersion, &candidate, sizeof(candidate)))
        return false;
    mCnfg = candidate;
    // By now the record is stored and adopted, so false from here means that the send was refused,
    // not that the edit was dropped.
    return sendRecord();
}

bool RingerControl::submitRingerData(quint8 ringerSelection, quint8 ringerVol, quint8 notificationVol,
                                     quint8 ringerMode, quint8 ringerDelayTimer, quint8 acknowledgeTimer,
                                     bool isPlayKeyTone)
{
    // Starting from the current record keeps the tunes and the alert settings, which this screen
    // does not supply.
    RingerCnfg_t c = mCnfg;
    c.ringerSelection = ringerSelection;
    // The GUI counts volumes from 1, so 8 becomes 7. A 0 wraps to 255, which validate() refuses
    // because it is above 7.
    c.ringerVol = quint8(ringerVol - 1);
    c.notificationVol = quint8(notificationVol - 1);
    c.ringerMode = ringerMode;
    c.ringerDelayTimer = ringerDelayTimer;
    c.acknowledgeTimer = acknowledgeTimer;
    c.playKeyToneFlag = isPlayKeyTone ? 1 : 0;
    return commit(c);
}

bool RingerControl::submitRingTuneData(quint8 internalCallTune, quint8 externalCallTune, quint8 priorityCallTune,
                                       quint8 alarmCallTune, quint8 emergencyCallTune, quint8 cbNotificationCallTune)
{
    // Volumes, mode and timers are carried over from the current record. One tune out of range
    // refuses all six.
    RingerCnfg_t c = mCnfg;
    c.internalCallTune = internalCallTune;
    c.externalCallTune = externalCallTune;
    c.priorityCallTune = priorityCallTune;
    c.alarmCallTune = alarmCallTune;
    c.emergencyCallTune = emergencyCallTune;
    c.cbNotificationCallTune = cbNotificationCallTune;
    return commit(c);
}

bool RingerControl::submitNotificationData(quint8 alertTune, bool playFlag)
{
    RingerCnfg_t c = mCnfg;
    c.alertTune = alertTune;
    c.notificationPlayFlag = playFlag ? 1 : 0;
    return commit(c);
}

bool RingerControl::sendSignal(IeSignal_e ie, subIeSignal_e subIe, quint32 value, quint16 size)
{
    CnfgKit::LogTx(objectName(), "Ie(IeSignal_e) = ", int(ie));
    CnfgKit::LogTx(objectName(), "subIe(subIeSignal_e) = ", int(subIe));
    // Little-endian: a one-byte payload is the value's low byte.
    quint8 bytes[4] = {quint8(value), quint8(value >> 8), quint8(value >> 16), quint8(value >> 24)};
    // The size must not exceed the four bytes built here. With value 5, size 4 sends 5, 0, 0, 0
    // and size 1 sends just the 5.
    return submitSignalData(ie, subIe, bytes, size);
}

void RingerControl::ringerTuneChanged(quint8 tune)
{
    CnfgKit::LogTx(objectName(), "RingerTune = ", tune);
    // A preview: the tune goes out unstored, as four bytes, where a volume goes out as one.
    sendSignal(IE_SIGNAL_TYPE_AUDIO_SETTINGS, SUB_IE_SIGNAL_TYPE_RING_TUNE, tune, 4);
}

void RingerControl::ringerVolChanged(quint8 volume)
{
    CnfgKit::LogTx(objectName(), "RingerVolume = ", quint8(volume - 1));
    // Same shift as in submitRingerData(): 8 on the screen is sent as 7. The cast is needed
    // because the subtraction yields an int.
    sendSignal(IE_SIGNAL_TYPE_AUDIO_SETTINGS, SUB_IE_SIGNAL_TYPE_RINGER_VOLUME, quint8(volume - 1), 1);
}

void RingerControl::notificationTuneChanged(quint8 tune)
{
    CnfgKit::LogTx(objectName(), "alertTune(AlertTune_e) = ", tune);
    sendSignal(IE_SIGNAL_TYPE_AUDIO_SETTINGS, SUB_IE_SIGNAL_TYPE_NOTIFICATION_TUNE, tune, 4);
}

void RingerControl::notificationVolChanged(quint8 volume)
{
    CnfgKit::LogTx(objectName(), "RingerVolume = ", quint8(volume - 1));
    sendSignal(IE_SIGNAL_TYPE_AUDIO_SETTINGS, SUB_IE_SIGNAL_TYPE_NOTIFICATION_VOLUME, quint8(volume - 1), 1);
}

void RingerControl::cancelButtonClicked()
{
    // Previews left mCnfg unchanged, so this sends the daemon the values kept before them.
    sendRecord();
}

void RingerControl::tuneMenuClosed()
{
    qDebug() << "tuneMenuClosed called from Ringer control screen.";
    sendRecord();
}

void RingerControl::digitKeyToneFlagChanged(bool flag)
{
    // With key tones switched off, a zero goes out on each call, whatever the flag says and
    // without the check for repeats.
    if (mCnfg.playKeyToneFlag == 0) {
        sendSignal(IE_SIGNAL_TYPE_KEY_TONE, SUB_IE_SIGNAL_TYPE_DIGIT_KEY_TONE, 0, 4);
        return;
    }
    const quint32 state = flag ? 1 : 0;
    // A repeat of the state last accepted by the link is not sent again.
    if (state == mLastKeyTone)
        return;
    CnfgKit::LogTx(objectName(), "KeyTone(DataDigitKeyTone_e) = ", state);
    CnfgKit::LogTx(objectName(), "KeyTone changed: ", flag);
    // Only a send the link took counts: a refused one is tried again.
    if (sendSignal(IE_SIGNAL_TYPE_KEY_TONE, SUB_IE_SIGNAL_TYPE_DIGIT_KEY_TONE, state, 4))
        mLastKeyTone = state;
}

void RingerControl::procAlertTune()
{
    // Uses the stored flag and tune, so an alert tune that was merely previewed is not the one
    // played.
    if (mCnfg.notificationPlayFlag != 1)
        return;
    qDebug() << "RingerControl: send to play alert tune:" << mCnfg.alertTune;
    sendSignal(IE_SIGNAL_TYPE_ALERT_TUNE, SUB_IE_SIGNAL_TYPE_GENERAL, mCnfg.alertTune, 4);
}

void RingerControl::sendDialTone(bool flag)
{
    sendSignal(IE_SIGNAL_TYPE_DIAL_TONE, SUB_IE_SIGNAL_TYPE_GENERAL, flag ? 1 : 0, 1);
}
