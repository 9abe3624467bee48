/*
 * Keeps the presence record and moves a chosen index between the GUI, the PBX link and the file.
 * submitViewData() checks the index and sends it as mRec.pending, while the selected index stays
 * as it was until iESuccessRespHandler() copies the pending one over and writes the record. A
 * reject or local error leaves the record alone and announces the old index again, so a view that
 * moved ahead can fall back. Both file handlers go through load(), which ends in the same
 * announcement.
 */
#include "Presence.h"

#include "DeskModels.h"

#include <cstring>

DESK_MODEL(Presence);

namespace {

const int kDefaultTexts = 6;

bool ValidIndex(quint8 index, const char *from)
{
    if (index < FEATURE_MSG_MAX)
        return true;
    qWarning() << from << index;
    return false;
}

}  // namespace

Presence::Presence() : BaseConfig(nullptr)
{
    registerDbObj(true);
    mRec.setValidator(
        [](const PresenceCnfg_t &r) { return ValidIndex(r.selectedIndex, "Invalid PresenceIndex read from file"); });
}

void Presence::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    mRec.pending = 0;
    // The remaining texts stay empty, so with these defaults presenceIndexOfRow() finds rows 0 to
    // 5 and gives -1 for row 6.
    for (int i = 0; i < kDefaultTexts; ++i)
        CnfgKit::SetText(mRec.current.presenceStr[i], "Default");
}

QString Presence::presenceString(quint8 index) const
{
    return index < FEATURE_MSG_MAX ? CnfgKit::Text(mRec.current.presenceStr[index]) : QString();
}

int Presence::presenceIndexOfRow(int row) const
{
    // The row counts down on non-empty texts alone, because the && skips the decrement for an
    // empty one. With texts at 0, 2 and 5, row 1 passes index 0, skips 1 and returns 2. A negative
    // row never meets zero and ends in -1.
    for (int i = 0; i < FEATURE_MSG_MAX; ++i)
        if (mRec.current.presenceStr[i][0] != '\0' && row-- == 0)
            return i;
    return -1;
}

void Presence::dump() const
{
    const PresenceCnfg_t &r = mRec.current;
    qDebug() << "** PresenceCnfg Start **";
    qDebug() << "selectedIndex" << r.selectedIndex;
    for (int i = 0; i < FEATURE_MSG_MAX && r.presenceStr[i][0] != '\0'; ++i)
        qDebug() << "Presence Str with entry [" << i << "]" << CnfgKit::Text(r.presenceStr[i]);
    qDebug() << "** PresenceCnfg End **";
}

bool Presence::submitViewData(quint8 clickedIconIndex)
{
    if (!ValidIndex(clickedIconIndex, "Invalid PresenceIndex received from QML"))
        return false;
    return mRec.submit([&] {
        // Set inside the callback, so pending changes only if mRec.submit() runs it.
        mRec.pending = clickedIconIndex;
        CnfgKit::LogTx(objectName(), ": subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(objectName(), ": presenceIndex = ", clickedIconIndex);
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

void Presence::announce()
{
    emit sigPresenceStatusChanged(mRec.current.selectedIndex);
}

void Presence::load(bool fromConfigDir)
{
    // The list signal depends on a record being taken, but the status is announced either way.
    if (fromConfigDir ? mRec.load(true) : mRec.adoptStaged())
        emit sigUpdatePresenceModel();
    dump();
    announce();
}

void Presence::iEReadFileHandler()
{
    load(true);
}

bool Presence::iEUpdateFileHandler(const void *)
{
    qDebug() << "iEUpdateFileHandler for Presence";
    load(false);
    return true;
}

bool Presence::iESuccessRespHandler(const void *)
{
    qDebug() << "iESuccessRespHandler for Presence";
    if (!mRec.answer())
        return true;
    // Only the index is taken over; the texts stay as they are.
    mRec.current.selectedIndex = mRec.pending;
    mRec.write();
    announce();
    return true;
}

bool Presence::iERejectRespHandler(const void *)
{
    qDebug() << "iERejectRespHandler for Presence.";
    if (mRec.answer())
        announce();
    return true;
}

bool Presence::iELocalErrorRespHandler(const void *)
{
    qDebug() << "iELocalErrorRespHandler for Presence.";
    if (mRec.answer())
        announce();
    return true;
}
