/*
 * Keeps the do-not-disturb state and moves it between the daemon's file, the link and the views. A
 * submit puts the wanted status in pending and sends it; the success answer copies it into
 * current, writes the file and signals, while a reject or local error repeats the unchanged flag.
 * File reads and staged updates both go through load, which empties blank messages and announces
 * the result. cancelDoNotDisturb needs no request: it turns the flag off in record and file at
 * once.
 */
#include "DoNotDisturb.h"

#include "DeskModels.h"

#include <QTimer>

#include <cstring>

DESK_MODEL(DoNotDisturb);

namespace {

// The function-local static is built on the first call, so it is ready even for a model or a
// setScheduler call that runs during static initialisation.
AppModel::Scheduler &Scheduler()
{
    static AppModel::Scheduler scheduler;
    return scheduler;
}

}  // namespace

void DoNotDisturb::setScheduler(AppModel::Scheduler scheduler)
{
    Scheduler() = std::move(scheduler);
}

DoNotDisturb::DoNotDisturb() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // Slots 1 and 2 hold these texts until a file image replaces the whole record or setDefaultDb
    // zeroes it.
    CnfgKit::SetText(mRec.current.dndMsg[1], "On The Phone");
    CnfgKit::SetText(mRec.current.dndMsg[2], "Away");
    // An image with a flag above 1 or a message index past the table is refused whole. With ten
    // slots, index 9 passes and index 10 does not.
    mRec.setValidator([](const DndCnfg_t &r) { return validStatus(r.enableFlag, r.selectedMsgIndex); });
    // The Qt timer drops its shot when this object is destroyed. A custom scheduler holds a plain
    // this pointer, so the model has to outlive the call.
    if (Scheduler())
        Scheduler()(kMsgAnnounceMs, [this] { test(); });
    else
        QTimer::singleShot(kMsgAnnounceMs, this, &DoNotDisturb::test);
}

void DoNotDisturb::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    std::memset(&mRec.pending, 0, sizeof(mRec.pending));
}

bool DoNotDisturb::validStatus(quint8 enableFlag, quint8 msgIndex)
{
    if (msgIndex >= FEATURE_MSG_MAX) {
        qWarning() << "Invalid selectedMsgIndex in DndStatus " << msgIndex;
        return false;
    }
    if (enableFlag >= 2) {
        qWarning() << "Invalid enableFlag in DndStatus " << enableFlag;
        return false;
    }
    return true;
}

QString DoNotDisturb::doNotDisturbMsg(quint8 index) const
{
    return index < FEATURE_MSG_MAX ? CnfgKit::Text(mRec.current.dndMsg[index]) : QString();
}

void DoNotDisturb::dump() const
{
    const DndCnfg_t &r = mRec.current;
    qDebug() << "** DndCnfg Start **";
    qDebug() << "enableFlag" << r.enableFlag << "selectedMsgIndex" << r.selectedMsgIndex << "dndType" << r.dndType;
    // The listing ends at the first empty slot: with slot 0 empty and slots 1 and 2 filled, no
    // message is logged.
    for (int i = 0; i < FEATURE_MSG_MAX && r.dndMsg[i][0] != '\0'; ++i)
        qDebug() << "DND Str with entry [" << i << "]" << CnfgKit::Text(r.dndMsg[i]);
    qDebug() << "** DndCnfg End **";
}

bool DoNotDisturb::send(const DndStatusReq_t &status)
{
    // pending is filled inside the callback because submit saves the old value before it runs and
    // restores that when the link refuses.
    return mRec.submit([&] {
        mRec.pending = status;
        const QString n = objectName();
        CnfgKit::LogTx(n, "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(n, "EnableFlag = ", status.enableFlag);
        CnfgKit::LogTx(n, "SelectedMessageIndex = ", status.selectedMsgIndex);
        CnfgKit::LogTx(n, "DNDfOR = ", status.dndFor);
        return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, sizeof(mRec.pending));
    });
}

bool DoNotDisturb::submitViewData(quint8 selectedMsgIndex, quint8 dndForIndex)
{
    const DndStatusReq_t status = {1, selectedMsgIndex, dndForIndex};
    if (!validStatus(status.enableFlag, status.selectedMsgIndex))
        return false;
    return send(status);
}

bool DoNotDisturb::submitViewData()
{
    // Already off means no request and a false result. Otherwise the message index and dndFor are
    // repeated from current, since the success answer copies all three fields back into the
    // record.
    if (mRec.current.enableFlag == 0) {
        qWarning() << "DoNotDisturb disable request received when flag already false";
        return false;
    }
    return send({0, mRec.current.selectedMsgIndex, mRec.current.dndFor});
}

void DoNotDisturb::cancelDoNotDisturb()
{
    // The warning does not end the call: the file is written and both signals go out even when the
    // flag was already 0.
    if (mRec.current.enableFlag == 0)
        qWarning() << "DND disable request received when flag already disable";
    mRec.current.enableFlag = 0;
    mRec.write();
    emit sigDoNotDisturbEnableFlagChanged();
    emit sigEnableFlagChanged(kFeatureId, false);
}

void DoNotDisturb::generateEnableFlag()
{
    emit sigEnableFlagChanged(kFeatureId, mRec.current.enableFlag != 0);
}

void DoNotDisturb::getDndFlag()
{
    generateEnableFlag();
}

void DoNotDisturb::test()
{
    emit sigDoNotDisturbMsgChanged();
}

// A slot holding only white space reads as an empty message.
void DoNotDisturb::clearBlankMessages()
{
    for (char *slot : mRec.current.dndMsg)
        if (CnfgKit::Text(slot, FEATURE_MSG_LEN).trimmed().isEmpty())
            std::memset(slot, 0, FEATURE_MSG_LEN - 1);
}

void DoNotDisturb::load(bool fromConfigDir)
{
    // The signals below also go out after a failed read, with the values current already held.
    // Blank messages are emptied in memory only; the file keeps them until the next write.
    const bool read = fromConfigDir ? mRec.load(true) : mRec.adoptStaged();
    if (read)
        clearBlankMessages();
    dump();
    emit sigDoNotDisturbEnableFlagChanged();
    emit sigDoNotDisturbMsgChanged();
    generateEnableFlag();
}

void DoNotDisturb::iEReadFileHandler()
{
    load(true);
}

bool DoNotDisturb::iEUpdateFileHandler(const void *)
{
    load(false);
    return true;
}

bool DoNotDisturb::iESuccessRespHandler(const void *)
{
    if (!mRec.answer())
        return true;
    mRec.current.enableFlag = mRec.pending.enableFlag;
    mRec.current.selectedMsgIndex = mRec.pending.selectedMsgIndex;
    mRec.current.dndFor = mRec.pending.dndFor;
    mRec.write();
    emit sigDoNotDisturbEnableFlagChanged();
    generateEnableFlag();
    return true;
}

bool DoNotDisturb::iERejectRespHandler(const void *)
{
    // The send left current alone, so repeating its flag brings a view that switched ahead of the
    // answer back to the real state.
    if (mRec.answer())
        generateEnableFlag();
    return true;
}

bool DoNotDisturb::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
