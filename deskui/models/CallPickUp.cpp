/*
 * Fetches the list of calls that can be picked up and shows it as rows. A view asks through
 * CallPickUpList, whose signal makes CallPickUp send the file request. The answer comes back
 * through one of the handlers: an update reads the staged file into mTable, refills mList and
 * reports whether there are calls, while a reject or local error reaches the list as
 * sigRejectResponse.
 */
#include "CallPickUp.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFileName.h"
#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(CallPickUp);

namespace {

template <size_t N>
bool Ended(const char (&field)[N])
{
    // strnlen gives N when the field holds no terminator, so a text may have at most N - 1
    // characters.
    return strnlen(field, N) < N;
}

// Every text ends within its field, as the daemon writes them.
bool Valid(const void *rec)
{
    // One unterminated text fails the whole record, not just its entry, so the reader gets all of
    // the entries or none.
    for (const CallPickUpEntry_t &e : static_cast<const CallPickUpCnfg_t *>(rec)->entry)
        if (!Ended(e.calledPartyName) || !Ended(e.calledPartyNumber) || !Ended(e.callingPartyName) ||
            !Ended(e.callingPartyNumber) || !Ended(e.referenceId))
            return false;
    return true;
}

}  // namespace

CallPickUpList::CallPickUpList()
    : RowListModel<CallPickUpEntry_t>({"name", "number", "callingnumber", "refId1"},
                                      [](const CallPickUpEntry_t &e, int column) -> QVariant {
                                          // Columns follow the order of the names above; the
                                          // default branch serves refId1.
                                          switch (column) {
                                          case 0: return CnfgKit::Text(e.calledPartyName);
                                          case 1: return CnfgKit::Text(e.calledPartyNumber);
                                          case 2: return CnfgKit::Text(e.callingPartyNumber);
                                          default: return CnfgKit::Text(e.referenceId);
                                          }
                                      })
{
}

bool CallPickUpList::submitFileGetRequest()
{
    bool sent = false;
    // The slot fills in sent during the emit. It starts as false, so an unconnected list reports
    // the request as not sent.
    emit sigSumbitFileGetRequest(&sent);
    return sent;
}

CallPickUp::CallPickUp() : BaseConfig(nullptr)
{
    registerDbObj(true);
    connect(this, &CallPickUp::sigRejectResponce, &mList, &CallPickUpList::sigRejectResponse);
    // The signal carries a pointer to a local of the emitting method, so the slot has to run
    // inside the emit; a queued call would write after that local is gone.
    connect(&mList, &CallPickUpList::sigSumbitFileGetRequest, this, &CallPickUp::submitFileGetRequest,
            Qt::DirectConnection);
}

void CallPickUp::setDefaultDb()
{
    // A zeroed table has an empty referenceId in each entry, which the update handler treats as no
    // call.
    std::memset(&mTable, 0, sizeof(mTable));
}

void CallPickUp::submitFileGetRequest(bool *sent)
{
    qDebug().noquote() << objectName() << "TX: FILE Get request";
    qDebug().noquote() << objectName() << "TX: Sending Req for CallPickUp file";
    quint32 fileId = CNFG_FILE_CALL_PICKUP;
    const bool ok = submitDbObj(SUB_IE_CNFG_FILE_GET_REQ, &fileId, sizeof(fileId));
    if (sent != nullptr)
        *sent = ok;
}

// The staged list read whole gives the calls in use; a list that cannot be
// read whole gives none (never old calls mixed with new bytes).
bool CallPickUp::iEUpdateFileHandler(const void *)
{
    qDebug() << "call pickup ie update received with tmpFileType";
    qDebug() << "call pickup read file path name" << CnfgKit::FilePath(CALL_PICKUP_CNFG_FILE, true).c_str();
    if (!CnfgKit::ReadDaemonImage(CALL_PICKUP_CNFG_FILE, true, &mTable, sizeof(mTable), Valid)) {
        qWarning() << "Failed to Read Data from file " << CALL_PICKUP_CNFG_FILE;
        setDefaultDb();
    }
    mList.clear();
    bool any = false;
    qDebug() << "** Call Pickup data Start **";
    for (const CallPickUpEntry_t &e : mTable.entry) {
        // The reference id decides whether an entry is in use; unused entries may lie between used
        // ones, so the loop goes on.
        if (e.referenceId[0] == '\0')
            continue;
        mList.append(e);
        any = true;
        qDebug() << "Name" << CnfgKit::Text(e.calledPartyName) << "Number" << CnfgKit::Text(e.calledPartyNumber)
                 << "refId" << CnfgKit::Text(e.referenceId);
    }
    qDebug() << "** Call Pickup data End **";
    mList.refresh();
    qDebug() << "ieUpdate called ";
    // Sent after a failed read as well, with false, since the zeroed table yields no rows.
    emit sigUpdateResponce(any);
    return true;
}

bool CallPickUp::iERejectRespHandler(const void *)
{
    emit sigRejectResponce();
    return true;
}

// The request failed on its way (the daemon's failure answer): as refused.
bool CallPickUp::iELocalErrorRespHandler(const void *)
{
    emit sigRejectResponce();
    return true;
}
