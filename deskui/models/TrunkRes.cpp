/*
 * Keeps the reservation record, shows its occupied entries in a list and cancels one of them on
 * request. A click travels by direct signal from the list to the model, which sends the entry and
 * answers through the list's submitFlag; the entry leaves the record only when the success
 * response comes. Loads, confirmed cancellations and the local drop of all entries end in publish,
 * which renews the server type, then the list, then the outside listener. A free entry is known by
 * a marker in the port type field that the server type selects.
 */
#include "TrunkRes.h"

#include "DeskModels.h"
#include "PackedTable.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(TrunkRes);

namespace {

const quint8 kQrbServer = 9;

quint32 PortType(const TrunkResEntry_t &e, quint8 serverType)
{
    return serverType == kQrbServer ? e.qrbPortType : e.portType;
}

}  // namespace

TrunkResList::TrunkResList()
    : RowListModel<TrunkResEntry_t>({"column1", "column2"}, [this](const TrunkResEntry_t &e, int column) -> QVariant {
          if (column == 0)
              return int(PortType(e, mServerType));
          return CnfgKit::Text(e.portNumber);
      })
{
}

void TrunkResList::setTrunkResEnableFlag(bool flag)
{
    if (flag == mEnableFlag)
        return;
    mEnableFlag = flag;
    emit sigTrunkResEnableFlagChanged();
}

bool TrunkResList::listClicked(quint8 listIndex)
{
    // submitFlag is the click's return channel: cleared here, set by procListClicked while emit
    // runs, then read. This works only over a direct connection; clearing it first makes the
    // answer false when no slot sets it.
    submitFlag = 0;
    emit sigListClicked(listIndex);
    return submitFlag != 0;
}

void TrunkResList::cancelTrunkRes()
{
    if (!mEnableFlag) {
        qDebug() << "trunk reseravtion is is not set for cancel.";
        return;
    }
    emit sigCancelTrunkRes();
}

void TrunkResList::fill(const TrunkResCnfg_t &rec)
{
    // Asked before the loop because isFree tests a different field for each server type. The value
    // is written in place, so the last one stays if nobody answers.
    emit sigGetServerType(&mServerType);
    clear();
    for (const TrunkResEntry_t &e : rec.entry) {
        // Entries are packed from 0, so the first free one ends the list.
        if (TrunkRes::isFree(e, mServerType))
            break;
        append(e);
    }
    // Follows the rows: with none left the flag goes off, and the list's cancelTrunkRes then emits
    // nothing.
    setTrunkResEnableFlag(rowCount() > 0);
    refresh();
}

TrunkRes::TrunkRes() : BaseConfig(nullptr), mRec(TRUNK_RES_CNFG_FILE, "TrunkRes")
{
    registerDbObj(true);
    connect(&mList, &TrunkResList::sigListClicked, this, &TrunkRes::procListClicked, Qt::DirectConnection);
    connect(&mList, &TrunkResList::sigCancelTrunkRes, this, &TrunkRes::cancelTrunkRes, Qt::DirectConnection);
    // The list asks the server type through the model, which the
    // application model answers.
    connect(&mList, &TrunkResList::sigGetServerType, this, &TrunkRes::sigGetServerType, Qt::DirectConnection);
}

bool TrunkRes::isFree(const TrunkResEntry_t &e, quint8 serverType)
{
    return serverType == kQrbServer ? e.qrbPortType == TRUNK_RES_FREE_QRB_PORT : e.portType == TRUNK_RES_FREE_PORT;
}

void TrunkRes::makeFree(TrunkResEntry_t &e)
{
    std::memset(&e, 0, sizeof(e));
    // Both fields get their marker, so the entry counts as free under either server type.
    e.portType = TRUNK_RES_FREE_PORT;
    e.qrbPortType = TRUNK_RES_FREE_QRB_PORT;
}

void TrunkRes::setDefaultDb()
{
    for (TrunkResEntry_t &e : mRec.current.entry)
        makeFree(e);
    makeFree(mRec.pending);
}

quint8 TrunkRes::getServerType(quint8 *serverType)
{
    if (serverType != nullptr)
        *serverType = mServerType;
    return mServerType;
}

bool TrunkRes::getTrunkFlag()
{
    qDebug() << "getTrunkFlag function called";
    // Entry 0 speaks for the whole packed table. The test uses the stored mServerType, which
    // printDbValues renews.
    return !isFree(mRec.current.entry[0], mServerType);
}

void TrunkRes::printDbValues()
{
    // Does more than log: this is where the model's own mServerType is renewed, and getTrunkFlag,
    // procListClicked and iESuccessRespHandler rely on it.
    emit sigGetServerType(&mServerType);
    for (int i = 0; i < TRUNK_RES_MAX; ++i) {
        const TrunkResEntry_t &e = mRec.current.entry[i];
        if (isFree(e, mServerType))
            break;
        qDebug() << "TrunkRes List with [" << i << "]:" << e.portType << e.qrbPortType << CnfgKit::Text(e.portNumber);
    }
}

// The record to the list and to the call-back list's owner.
void TrunkRes::publish()
{
    // Has to stay first, since getTrunkFlag below would otherwise judge entry 0 by an old server
    // type.
    printDbValues();
    mList.fill(mRec.current);
    emit sigTrunkResData(&mRec.current, getTrunkFlag());
}

// A file that cannot be read whole shows no reservation; a short live file
// is repaired with that record.
void TrunkRes::load(bool fromConfigDir)
{
    qDebug() << " procReadFile TrunkRes";
    const bool ok = fromConfigDir ? mRec.read(true) : mRec.adoptStaged();
    // Only a failed read of the live file empties the record and writes it back. After a refused
    // staged table, publish shows mRec.current as it stands.
    if (!ok && fromConfigDir) {
        setDefaultDb();
        mRec.write();
    }
    publish();
}

void TrunkRes::iEReadFileHandler()
{
    load(true);
    emit sigEnableFlagChanged(kFeatureId, false);
}

bool TrunkRes::iEUpdateFileHandler(const void *)
{
    qDebug() << "iEUpdateFileHandler for TrunkRes";
    load(false);
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

// Sends the occupied entry listIndex to be cancelled; one at a time.
void TrunkRes::procListClicked(quint8 listIndex)
{
    qDebug() << "Test: procListClicked for Trunk Reservation" << listIndex;
    // The range is tested before the array is touched. With three reservations, index 3 is a free
    // entry and index 200 lies past the table; both leave submitFlag at 0.
    if (listIndex >= TRUNK_RES_MAX || isFree(mRec.current.entry[listIndex], mServerType)) {
        qWarning() << "Invalid ListIndex received from AutoRedial QML" << listIndex;
        mList.submitFlag = 0;
        return;
    }
    const bool sent = mRec.submit([&] {
        // The success handler looks for this copy by content, because an index could point at
        // another entry if the table changed before the answer.
        mRec.pending = mRec.current.entry[listIndex];
        const TrunkResEntry_t &e = mRec.pending;
        qDebug() << objectName() << "TrunkPort" << e.portType;
        qDebug() << objectName() << "QRB_TrunkPort" << e.qrbPortType;
        qDebug() << objectName() << "PortNumber" << CnfgKit::Text(e.portNumber);
        return submitDbObj(SUB_IE_CNFG_DELETE, &mRec.pending, sizeof(mRec.pending));
    });
    mList.submitFlag = sent ? 1 : 0;
}

// Removes the entry sent, found again in the record; entries after it
// move up and entry 9 becomes free.
bool TrunkRes::iESuccessRespHandler(const void *)
{
    qDebug() << "iESuccessRespHandler for TrunkRes";
    // A false from answer ends it here: nothing is removed, written or published.
    if (!mRec.answer())
        return true;
    qDebug() << "Delete enty has been called....";
    int used = 0;
    // The bound is tested before the entry, so a full table stops at TRUNK_RES_MAX without reading
    // past it. Entries 0-3 occupied give used = 4.
    while (used < TRUNK_RES_MAX && !isFree(mRec.current.entry[used], mServerType))
        ++used;
    if (RemovePackedEntry(mRec.current.entry, used, mRec.pending, makeFree) < 0) {
        qWarning() << "Cancelled trunk reservation no longer in the table";
    } else {
        qDebug() << "Updating log after delete TrunkRes Entry";
        mRec.write();
    }
    publish();
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool TrunkRes::iERejectRespHandler(const void *)
{
    qDebug() << "iERejectRespHandler for TrunkRes";
    // Ends the request but leaves the record alone, so the refused reservation stays listed. The
    // local error handler does the same.
    mRec.answer();
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool TrunkRes::iELocalErrorRespHandler(const void *)
{
    qDebug() << "iELocalErrorRespHandler for TrunkRes";
    mRec.answer();
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

// Every reservation dropped here and in the file; nothing is sent.
void TrunkRes::cancelTrunkRes()
{
    // Frees pending as well as the table. publish then finds no rows, which turns the list's
    // enable flag off.
    setDefaultDb();
    mRec.write();
    publish();
}
