/*
 * Queries, sets and cancels the call forwarding of one department group, and builds a filtered
 * list of the department groups found in the station contact file. Each request goes through
 * send(), which notes its kind in mLastRequest; the answer handlers take that note back with
 * endRequest() and choose their signals by it, so only one request can be tracked at a time. A
 * query fills mCnfg, and a later set or cancel takes the group number from there, so the query has
 * to come first. The list is separate: rebuild() empties and rereads it, and mFilter presents it.
 */
#include "DepGrpCallFwd.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"

#include <QDebug>

#include <cstring>
#include <vector>

DESK_MODEL(DepGrpCallFwd);

namespace {

// The server type decides which port field of a contact record is compared, and with which of the
// two group codes.
const quint8 kQrbServer = 9;
const quint32 kDepartmentGroup = 11;     // TrunkPort_e
const quint32 kQrbDepartmentGroup = 1;   // QRB_TrunkPort_e
const NumberType_e kStation = NumberType_e(0);

}  // namespace

DepGrpList::DepGrpList()
    : RowListModel<DepGrpList_t>({"name", "number"}, [](const DepGrpList_t &r, int column) -> QVariant {
          return column == 0 ? CnfgKit::Text(r.name) : CnfgKit::Text(r.number);
      })
{
}

void DepGrpList::clearList()
{
    qDebug() << " Start Clear()";
    items().clear();
    qDebug() << " End Clear()";
    refresh();
    qDebug() << " End refresh()";
}

DepGrpCallFwd::DepGrpCallFwd() : BaseConfig(nullptr)
{
    registerDbObj(true);
    mFilter = new SortFilterModel(this);
    mFilter->setSourceModel(&mList);
}

void DepGrpCallFwd::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    mCnfg.callFwdType = 1;
    // An answer that arrives after this reset counts as one without a request: it is logged and
    // leaves mCnfg alone.
    mLastRequest = SUB_IE_CNFG_NONE;
}

QString DepGrpCallFwd::getDepGrpNumber() const
{
    return CnfgKit::Text(mCnfg.depGrpNumber);
}

QString DepGrpCallFwd::getDestinationNumber() const
{
    return CnfgKit::Text(mCnfg.destNumber);
}

// The request is outstanding only once the link took it.
bool DepGrpCallFwd::send(SubIeCnfg_e subIe, void *payload, quint16 size)
{
    // Noted before the submit, so that an answer handled during the call would already find its
    // request.
    mLastRequest = subIe;
    if (submitDbObj(subIe, payload, size))
        return true;
    mLastRequest = SUB_IE_CNFG_NONE;
    return false;
}

bool DepGrpCallFwd::submitViewData(QString depGrpNumber)
{
    std::memset(&mPayload, 0, sizeof(mPayload));
    if (depGrpNumber.isEmpty() || !CnfgKit::SetText(mPayload.depGrpNumber, depGrpNumber)) {
        qWarning() << " Invalid depGrpNumber in submitViewData ";
        return false;
    }
    // A query carries the group number field alone, not the whole record.
    return send(SUB_IE_CNFG_GET_DATA, mPayload.depGrpNumber, sizeof(mPayload.depGrpNumber));
}

// Accepts callFwdType 0 to 4 and destType 0 to 3. The new values go into mPayload and not into
// mCnfg, so the getters keep giving the last queried state until another query is answered, and a
// refused set needs no rollback.
bool DepGrpCallFwd::submitViewData(quint8 callFwdType, quint8 destType, QString destNumber)
{
    if (callFwdType > 4) {
        qWarning() << " Invalid callFwdType in submitViewData ";
        return false;
    }
    if (destType >= 4) {
        qWarning() << " Invalid destType in submitViewData ";
        return false;
    }
    std::memset(&mPayload, 0, sizeof(mPayload));
    if (!CnfgKit::SetText(mPayload.destNumber, destNumber)) {
        qWarning() << " Invalid destNumber in submitViewData ";
        return false;
    }
    // The group is the one the last successful query returned; the caller cannot name another
    // here.
    std::memcpy(mPayload.depGrpNumber, mCnfg.depGrpNumber, sizeof(mPayload.depGrpNumber));
    mPayload.enableFlag = 1;
    mPayload.callFwdType = callFwdType;
    mPayload.destType = destType;
    qDebug() << " Set Call Forward Request";
    dump(mPayload);
    return send(SUB_IE_CNFG_SET, &mPayload, sizeof(mPayload));
}

bool DepGrpCallFwd::submitViewData()
{
    // A cancel repeats the last known record and changes nothing but the enable flag.
    mPayload = mCnfg;
    mPayload.enableFlag = 0;
    qDebug() << " Cancel Call Forward Request" << 0;
    dump(mPayload);
    return send(SUB_IE_CNFG_SET, &mPayload, sizeof(mPayload));
}

// Reads and clears in one step, so a second answer to the same request finds SUB_IE_CNFG_NONE and
// triggers no further signals.
SubIeCnfg_e DepGrpCallFwd::endRequest()
{
    const SubIeCnfg_e last = mLastRequest;
    mLastRequest = SUB_IE_CNFG_NONE;
    if (last == SUB_IE_CNFG_NONE)
        qWarning() << objectName() << "answer without a request";
    return last;
}

bool DepGrpCallFwd::iESuccessRespHandler(const void *data)
{
    // The request is only looked at here, not ended: iELocalErrorRespHandler() ends it itself, and
    // would otherwise find none and return without sigStopPorocessing(2). The length test also
    // guards the copy below, which reads a full record.
    if (mLastRequest == SUB_IE_CNFG_GET_DATA && (data == nullptr || inboundDataLen() < sizeof(mCnfg))) {
        qWarning() << "Department group answer of" << inboundDataLen() << "bytes: taken as a local error";
        return iELocalErrorRespHandler(data);
    }
    const SubIeCnfg_e last = endRequest();
    if (last == SUB_IE_CNFG_GET_DATA) {
        std::memcpy(&mCnfg, data, sizeof(mCnfg));
        // The received bytes may fill a field to its end, so the last byte is forced to zero
        // before the fields are read as text.
        mCnfg.depGrpNumber[sizeof(mCnfg.depGrpNumber) - 1] = '\0';
        mCnfg.destNumber[sizeof(mCnfg.destNumber) - 1] = '\0';
        emit sigStopPorocessing(0);
        qDebug() << " Success Response Received ";
        dump(mCnfg);
    } else if (last == SUB_IE_CNFG_SET) {
        emit sigEnableFlagChanged(kFeatureId, false);
    }
    return true;
}

bool DepGrpCallFwd::iERejectRespHandler(const void *)
{
    const SubIeCnfg_e last = endRequest();
    if (last == SUB_IE_CNFG_GET_DATA)
        emit sigStopPorocessing(1);
    else if (last == SUB_IE_CNFG_SET)
        emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

// A query ends with sigStopPorocessing carrying 0 for success, 1 for a reject and 2 for a local
// error. Without an outstanding request this handler sends no signal.
bool DepGrpCallFwd::iELocalErrorRespHandler(const void *)
{
    const SubIeCnfg_e last = endRequest();
    if (last == SUB_IE_CNFG_NONE)
        return true;
    emit sigLocalErrorReceived();
    if (last == SUB_IE_CNFG_GET_DATA)
        emit sigStopPorocessing(2);
    else
        emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

QString DepGrpCallFwd::getDepGrpNameNumber()
{
    const QString number = getDestinationNumber();
    if (mCnfg.destType != 1)
        return number;
    // Room for any directory name; the text keeps its first 18 characters.
    char name[256] = {0};
    // The signal takes a writable char pointer, so the receiver gets a copy and cannot alter
    // mCnfg. The name is read right after the emit, so the slot has to run synchronously; if it
    // writes nothing, the number is returned instead.
    char dest[sizeof(mCnfg.destNumber)];
    std::memcpy(dest, mCnfg.destNumber, sizeof(dest));
    emit sigGetNameFromNumber(kStation, dest, name);
    name[sizeof(name) - 1] = '\0';
    return name[0] != '\0' ? QString::fromLatin1(name, int(strnlen(name, 18))) : number;
}

// The department groups of stationContact.cnfg, in file order.
void DepGrpCallFwd::readCnfg(bool fromConfigDir)
{
    // Stays 0 if nobody answers the signal, and the portType comparison is then used.
    quint8 serverType = 0;
    emit sigGetServerType(&serverType);
    const std::string path = CnfgKit::FilePath(STATION_CONTACT_CNFG_FILE, !fromConfigDir);
    QByteArray bytes;
    const int whole = CnfgKit::ReadRecordTable(path, sizeof(StationContactCnfg_t), STATION_CONTACT_CNFG_MAX, &bytes);
    if (whole < 0) {
        qWarning() << " failed to open file " << path.c_str();
        return;
    }
    std::vector<StationContactCnfg_t> table(static_cast<size_t>(whole));
    // An empty vector may have a null data pointer, which must not be passed to memcpy.
    if (whole > 0)
        std::memcpy(table.data(), bytes.constData(), size_t(bytes.size()));
    for (const StationContactCnfg_t &e : table) {
        if (e.name[0] == '\0' || e.number[0] == '\0')
            continue;
        const bool group = serverType == kQrbServer ? e.qrbPortType == kQrbDepartmentGroup
                                                    : e.portType == kDepartmentGroup;
        if (!group)
            continue;
        // Zeroing the row and copying at most size minus one bytes keeps both texts terminated: a
        // name is cut to 18 characters, a number to 6.
        DepGrpList_t row;
        std::memset(&row, 0, sizeof(row));
        std::memcpy(row.name, e.name, strnlen(e.name, sizeof(row.name) - 1));
        std::memcpy(row.number, e.number, strnlen(e.number, sizeof(row.number) - 1));
        mList.insertDepGrpContact(row);
    }
}

// The list is emptied before the read, so a file that cannot be opened leaves an empty list, not
// the previous one.
void DepGrpCallFwd::rebuild(bool fromConfigDir)
{
    mList.clearList();
    readCnfg(fromConfigDir);
    mFilter->setTypeFilter(CONTACT_TYPE_STATION);
    mFilter->performSort();
    mList.refresh();
}

void DepGrpCallFwd::iEReadFileHandler()
{
    qDebug() << "start DepGrpCallFwd:: iEReadFileHandler  ";
    rebuild(true);
    qDebug() << "  end refersh  ";
}

void DepGrpCallFwd::syncDepartmentGrpList()
{
    rebuild(false);
}

void DepGrpCallFwd::setSearchPredicate(QString nSearchPredicate)
{
    // An unchanged predicate sends no signals, not even the search result.
    if (nSearchPredicate == mSearchPredicate)
        return;
    mSearchPredicate = nSearchPredicate;
    mFilter->setNamePrefix(nSearchPredicate);
    emit sigSearchPredicateChanged(nSearchPredicate);
    if (mFilter->rowCount() > 0)
        emit sigSearchResult();
    else
        emit sigNoSearchResult();
    mFilter->setTypeFilter(CONTACT_TYPE_STATION);
    mFilter->performSort();
    mList.refresh();
}

void DepGrpCallFwd::dump(const DepGrpCallFwdCnfg_t &c) const
{
    qDebug() << "** Dep Grp Cnfg Start **";
    qDebug() << " enableFlag " << c.enableFlag;
    qDebug() << " depGrpNumber " << CnfgKit::Text(c.depGrpNumber);
    qDebug() << " destNumber " << CnfgKit::Text(c.destNumber);
    qDebug() << " destType " << c.destType;
    qDebug() << " call Forward type " << c.callFwdType;
    qDebug() << "** Dep Grp Cnfg End **";
}
