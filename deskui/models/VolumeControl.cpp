/*
 * Holds one record of transmit and receive levels for three speech paths, kept in a file and sent
 * whole to the daemon. Settings pass through submitViewData, which builds a candidate, validates
 * it, stores it, adopts it and sends it. Previews from volumeChanged and ringerVolChanged go out
 * as signals and leave the record alone, so cancelButtonClicked only has to send the record again.
 * Volume reports run the other way: notifyVolumeChange puts a receive level into the record and
 * saves it.
 */
#include "VolumeControl.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

DESK_MODEL(VolumeControl);

namespace {

// Stored levels: volumeValue shows transmit 4 as 5, and receive 5 as 5.
const quint8 kDefaultTransmit = 4;
const quint8 kDefaultReceive = 5;
// Indexed by byte offset in VolumeCnfg_t, so the texts must keep the record's order, transmit
// before receive in each path, and the record must not outgrow these six.
const char *const kInvalid[6] = {
    "Invalid HandsetTransmitVol ", "Invalid HandsetReceiveVo l", "Invalid HeadsetTransmitVol ",
    "Invalid HeadsetReceiveVol ",  "Invalid SpeakerTransmitVol ", "Invalid SpeakerReceiveVol ",
};

// Relies on the record being nothing but single-byte levels; validate and volumeValue address them
// by offset.
const quint8 *Bytes(const VolumeCnfg_t &c) { return reinterpret_cast<const quint8 *>(&c); }

}  // namespace

VolumeControl::VolumeControl() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // validate is handed over as the test for the stored record. save writes with the same
    // kVersion.
    CnfgKit::LoadGuiFile(VOLUME_CNFG_FILE, kVersion, &mCnfg, sizeof(mCnfg),
                         [](const void *rec) { return validate(*static_cast<const VolumeCnfg_t *>(rec)); });
    dump();
}

void VolumeControl::setDefaultDb()
{
    for (auto &path : mCnfg.path) {
        path.txLevel = kDefaultTransmit;
        path.rxVolume = kDefaultReceive;
    }
}

bool VolumeControl::validate(const VolumeCnfg_t &cnfg)
{
    const quint8 *b = Bytes(cnfg);
    // Levels 0-8 pass. The bytes are unsigned, so no lower bound is needed, and the first bad one
    // ends the check with its own message.
    for (int i = 0; i < int(sizeof(cnfg)); ++i)
        if (b[i] > kMaxLevel) {
            qWarning() << kInvalid[i] << b[i];
            return false;
        }
    return true;
}

void VolumeControl::dump() const
{
    qDebug() << "** VolumeCnfg Start **";
    qDebug() << "Handset Transmit Vol " << mCnfg.path[VOLUME_PATH_HANDSET].txLevel;
    qDebug() << "Handset Receive Vol " << mCnfg.path[VOLUME_PATH_HANDSET].rxVolume;
    qDebug() << "Headset Transmit Vol " << mCnfg.path[VOLUME_PATH_HEADSET].txLevel;
    qDebug() << "Headset Receive Vol " << mCnfg.path[VOLUME_PATH_HEADSET].rxVolume;
    qDebug() << "Speaker Transmit Vol" << mCnfg.path[VOLUME_PATH_SPEAKER].txLevel;
    qDebug() << "Speaker Receive Vol " << mCnfg.path[VOLUME_PATH_SPEAKER].rxVolume;
    qDebug() << "** VolumeCnfg End **";
}

void VolumeControl::save()
{
    if (!CnfgKit::WriteGuiFile(VOLUME_CNFG_FILE, kVersion, &mCnfg, sizeof(mCnfg)))
        qWarning() << "Volume in use but not stored, the file keeps the previous volumes";
}

quint8 VolumeControl::volumeValue(quint8 index) const
{
    if (index >= sizeof(mCnfg))
        return 0;
    const quint8 value = Bytes(mCnfg)[index];
    // Even offsets are transmit levels, shown one higher than stored: a stored 4 comes back as 5
    // for index 2 but as 4 for index 3.
    return index % 2 == 0 ? quint8(value + 1) : value;
}

bool VolumeControl::sendRecord()
{
    const QString name = objectName();
    CnfgKit::LogTx(name, "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
    CnfgKit::LogTx(name, "HandSetReceiveVolume = ", mCnfg.path[VOLUME_PATH_HANDSET].rxVolume);
    CnfgKit::LogTx(name, "HandSetTransmitVolume = ", mCnfg.path[VOLUME_PATH_HANDSET].txLevel);
    CnfgKit::LogTx(name, "HeadSetReceiveVolume = ", mCnfg.path[VOLUME_PATH_HEADSET].rxVolume);
    CnfgKit::LogTx(name, "HeadSetTransmitVolume = ", mCnfg.path[VOLUME_PATH_HEADSET].txLevel);
    CnfgKit::LogTx(name, "SpeakerReceiveVolume = ", mCnfg.path[VOLUME_PATH_SPEAKER].rxVolume);
    CnfgKit::LogTx(name, "SpeakerTransmitVolume = ", mCnfg.path[VOLUME_PATH_SPEAKER].txLevel);
    // The call gets a copy, so nothing done through that pointer can change mCnfg.
    VolumeCnfg_t copy = mCnfg;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}

bool VolumeControl::submitViewData(quint8 hsTransmit, quint8 heTransmit, quint8 spTransmit)
{
    VolumeCnfg_t candidate = mCnfg;
    // Shown levels 1-9 become stored 0-8. A shown 0 wraps to 255 in quint8 and a shown 10 becomes
    // 9; validate refuses both.
    candidate.path[VOLUME_PATH_HANDSET].txLevel = quint8(hsTransmit - 1);
    candidate.path[VOLUME_PATH_HEADSET].txLevel = quint8(heTransmit - 1);
    candidate.path[VOLUME_PATH_SPEAKER].txLevel = quint8(spTransmit - 1);
    if (!validate(candidate)) {
        qWarning() << "Data validation Failed on submit of VolumeQml";
        return false;
    }
    // Storing comes before adopting, so a failure here leaves mCnfg and the daemon on the old
    // levels. A false from sendRecord afterwards means the new levels are stored and in use here
    // but were not handed over.
    if (!storeSetting(VOLUME_CNFG_FILE, kVersion, &candidate, sizeof(candidate)))
        return false;
    mCnfg = candidate;
    return sendRecord();
}

bool VolumeControl::volumeChanged(quint8 index, quint8 value)
{
    // An index past the last volume sub-IE is capped to it, not refused.
    const quint8 sub = index > SUB_IE_SIGNAL_TYPE_VOLUME_LAST ? quint8(SUB_IE_SIGNAL_TYPE_VOLUME_LAST) : index;
    CnfgKit::LogTx(objectName(), "Ie(IeSignal_e) = ", int(IE_SIGNAL_TYPE_VOLUME));
    CnfgKit::LogTx(objectName(), "subIe(SubIeSignal_e) = ", int(sub));
    submitSignalData(IE_SIGNAL_TYPE_VOLUME, subIeSignal_e(sub), &value, 1);
    return true;
}

void VolumeControl::cancelButtonClicked()
{
    qDebug() << "Cancel Button from volume control screen has been clicked";
    // mCnfg still holds the levels from before the previews, so sending it whole puts them back in
    // force.
    sendRecord();
}

void VolumeControl::ringerVolChanged(quint8 volume)
{
    CnfgKit::LogTx(objectName(), "Ie(IeSignal_e) = ", int(IE_SIGNAL_TYPE_VOLUME));
    CnfgKit::LogTx(objectName(), "subIe(SubIeSignal_e) = ", int(SUB_IE_SIGNAL_TYPE_RINGER_VOLUME));
    CnfgKit::LogTx(objectName(), "RingerVolume = ", volume);
    submitSignalData(IE_SIGNAL_TYPE_VOLUME, SUB_IE_SIGNAL_TYPE_RINGER_VOLUME, &volume, 1);
}

void VolumeControl::notifyVolumeChange(VolumeStatus_t *status)
{
    if (status == nullptr)
        return;
    // Report paths: 0 handset, 1 speaker, 2 headset.
    qDebug() << objectName() << "RX: volume" << status->volume << "path" << status->path;
    // Report numbers do not follow the record's order: path 1 is the speaker, third in the record,
    // and path 2 the headset, second there.
    switch (status->path) {
    case 0:
        mCnfg.path[VOLUME_PATH_HANDSET].rxVolume = status->volume;
        break;
    case 1:
        mCnfg.path[VOLUME_PATH_SPEAKER].rxVolume = status->volume;
        break;
    case 2:
        mCnfg.path[VOLUME_PATH_HEADSET].rxVolume = status->volume;
        break;
    default:
        qWarning() << objectName() << "volume report of unknown path" << status->path;
        break;
    }
    // Listeners get the level plus one: a report of 5 goes out as 6 while the record keeps 5.
    emit sigVolumeNotification(quint8(status->path), quint8(status->volume + 1));
    save();
}
