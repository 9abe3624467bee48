/*
 * Keeps the packed auto-redial table in step with its file and the daemon's answers, and rebuilds
 * the home list whenever one of its sources changes. A click travels from the list object to the
 * model by a direct signal, goes out as a delete request, and changes the table only when the
 * success answer arrives. The setters for the call back, trunk and synchronisation states store
 * their value and then call fillCallbackAndSyncList, which builds the rows afresh from the stored
 * state. Table changes must therefore come before the flag update that triggers the rebuild.
 */
#include "AutoRedial.h"

#include "DeskModels.h"
#include "PackedTable.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(AutoRedial);

namespace {

// Under this server type the trunk ports use the numbering of kQrbPorts instead of kPorts.
const quint8 kQrbServer = 9;

struct PortName {
    quint32 type;
    const char *name;
};

// The same number can mean different ports in the two tables: 15 is a SIP trunk here and TAC in
// kPorts. Names may have at most 17 characters, since getPogetrtString promises to fit 18 bytes
// with the terminator.
const PortName kQrbPorts[] = {
    {0, "None"}, {1, "Department Group"}, {2, "Quick Dial"}, {3, "Loop"}, {4, "Macro"}, {5, "TAC"},
    {6, "Trunk Group"}, {11, "VMS"}, {15, "SIP Trunk"}, {19, "SIP Extension"}, {20, "Virtual Extension"},
};

const PortName kPorts[] = {
    {0, "None"}, {1, "SLT"}, {2, "DKP"}, {3, "CO"}, {4, "BRI"}, {5, "T1E1"}, {6, "E&M"}, {7, "AIP"}, {8, "AOP"},
    {9, "DIP"}, {10, "DOP"}, {11, "Department Group"}, {12, "Quick Dial"}, {13, "Loop"}, {14, "Macro"},
    {15, "TAC"}, {16, "Trunk Group"}, {21, "VMS"}, {25, "Mobile"}, {26, "SIP Trunk"}, {28, "ISDN Terminal"},
    {29, "Magneto"}, {33, "Door Phone"}, {34, "SIP Extension"}, {35, "LD"}, {36, "Virtual Extension"},
};

// Copies text into a fixed field, cut to fit, NUL-terminated.
template <size_t N>
void Put(char (&field)[N], const char *text, size_t len)
{
    // Clearing the whole field first supplies the terminator and leaves no remains of a longer
    // earlier text. With a 20-byte field, a 25-character text keeps its first 19.
    std::memset(field, 0, N);
    std::memcpy(field, text, len < N - 1 ? len : N - 1);
}

}  // namespace

AutoRedialList::AutoRedialList()
    : RowListModel<CallbackAndSyncData_t>({"name", "number", "type", "index"},
                                          [](const CallbackAndSyncData_t &r, int column) -> QVariant {
                                              // The cases follow the order of the role names
                                              // above, so a new role needs its column number here
                                              // too.
                                              switch (column) {
                                              case 0: return CnfgKit::Text(r.name);
                                              case 1: return CnfgKit::Text(r.number);
                                              case 2: return int(r.type);
                                              default: return int(r.index);
                                              }
                                          })
{
}

void AutoRedialList::setAutoRedialEnableFlag(bool flag)
{
    // Leaving early on an unchanged value keeps property bindings from being notified for nothing.
    if (flag == mEnableFlag)
        return;
    mEnableFlag = flag;
    emit sigAutoRedialEnableFlagChanged();
}

bool AutoRedialList::listClicked(quint8 listIndex)
{
    // The signal is connected directly, so procListClicked has already run and set submitFlag when
    // emit returns. Through a queued connection this would return false every time.
    submitFlag = 0;
    emit sigListClicked(listIndex);
    return submitFlag != 0;
}

bool AutoRedialList::getAutoRedialFlag() const
{
    for (const CallbackAndSyncData_t &r : items())
        if (r.type == CALLBACK_ROW_AUTO_REDIAL)
            return true;
    return false;
}

void AutoRedialList::cancelAutoRedial()
{
    // The gate is the property value, not the rows in the list.
    if (!mEnableFlag) {
        qDebug() << "Auto redial is not set for cancel.";
        return;
    }
    emit sigCancelAutoRedial();
}

void AutoRedialList::setbadgeCount(quint8 count)
{
    qDebug() << " setbadgeCount " << count;
    emit sigTotalCount(count);
}

AutoRedial::AutoRedial() : BaseConfig(nullptr), mRec(AUTO_REDIAL_CNFG_FILE, "AutoRedial")
{
    registerDbObj(true);
    // Direct delivery is required: listClicked reads the result right after its emit.
    connect(&mList, &AutoRedialList::sigListClicked, this, &AutoRedial::procListClicked, Qt::DirectConnection);
    connect(&mList, &AutoRedialList::sigCancelAutoRedial, this, &AutoRedial::cancelAutoRedial,
            Qt::DirectConnection);
}

void AutoRedial::setDefaultDb()
{
    // An all-zero entry has neither name nor number, so the table then counts as empty from entry
    // 0.
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    std::memset(&mRec.pending, 0, sizeof(mRec.pending));
}

int AutoRedial::occupiedCount() const
{
    // Counting stops at the first empty entry, so the table must stay packed: with entries 0, 1
    // and 3 filled, the result is 2. The bound is tested first, so a full table is not read past
    // its end.
    int n = 0;
    while (n < AUTO_REDIAL_CNFG_MAX && occupied(mRec.current.entry[n]))
        ++n;
    return n;
}

void AutoRedial::printDbValues()
{
    for (int i = 0; i < occupiedCount(); ++i) {
        const AutoRedialCnfg_t &e = mRec.current.entry[i];
        qDebug() << "AutoRedial List [" << i << "]:" << CnfgKit::Text(e.name) << CnfgKit::Text(e.number);
    }
}

// A file that cannot be read whole shows no entry; a short live file is
// repaired with that table.
void AutoRedial::load(bool fromConfigDir)
{
    // Only a failed read of the live file is repaired by writing; a failed staged file causes no
    // write here.
    const bool ok = fromConfigDir ? mRec.read(true) : mRec.adoptStaged();
    if (!ok && fromConfigDir) {
        setDefaultDb();
        mRec.write();
    }
    printDbValues();
    // Rebuilds the list as well, so it has to follow the table change.
    setAutoRedilaFlag(occupiedCount() != 0);
}

void AutoRedial::iEReadFileHandler()
{
    load(true);
    emit sigEnableFlagChanged(kFeatureId, false);
}

bool AutoRedial::iEUpdateFileHandler(const void *)
{
    qDebug() << "iEUpdateFileHandler for AutoRedial";
    load(false);
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

// Sends the occupied entry listIndex to be cancelled; one at a time.
void AutoRedial::procListClicked(quint8 listIndex)
{
    qDebug() << "Test: procListClicked for AutoRedial" << listIndex;
    // The range test comes first, so an index outside the table is never used to read an entry.
    if (listIndex >= AUTO_REDIAL_CNFG_MAX || !occupied(mRec.current.entry[listIndex])) {
        qWarning() << "Invalid ListIndex received from AutoRedial QML" << listIndex;
        mList.submitFlag = 0;
        return;
    }
    const bool sent = mRec.submit([&] {
        // Keeps a copy of the entry rather than its index, because an update can replace or shift
        // the table before the answer comes.
        mRec.pending = mRec.current.entry[listIndex];
        qDebug() << objectName() << "Name" << CnfgKit::Text(mRec.pending.name);
        qDebug() << objectName() << "Number" << CnfgKit::Text(mRec.pending.number);
        return submitDbObj(SUB_IE_CNFG_DELETE, &mRec.pending, sizeof(mRec.pending));
    });
    mList.submitFlag = sent ? 1 : 0;
}

// Removes the entry sent, found again in the table; the entries after it
// move up.
bool AutoRedial::iESuccessRespHandler(const void *)
{
    qDebug() << "iESuccessRespHandler for AutoRedial";
    // An answer that mRec does not accept leaves the table and file untouched.
    if (!mRec.answer())
        return true;
    qDebug() << "Delete enty has been called....";
    const auto makeEmpty = [](AutoRedialCnfg_t &e) { std::memset(&e, 0, sizeof(e)); };
    // The count is taken before the removal. With entries A, B, C and B pending, the table becomes
    // A, C, empty. A negative result means no match, and then the file is not rewritten.
    if (RemovePackedEntry(mRec.current.entry, occupiedCount(), mRec.pending, makeEmpty) < 0) {
        qWarning() << "Cancelled auto-redial entry no longer in the table";
    } else {
        qDebug() << "Updating log after delete AutoRedial Entry";
        printDbValues();
        mRec.write();
    }
    // When the last entry has gone the flag turns false, and its rows leave the list.
    setAutoRedilaFlag(occupiedCount() != 0);
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool AutoRedial::iERejectRespHandler(const void *)
{
    qDebug() << "iERejectRespHandler for AutoRedial";
    // The request is over but the entry stays in the table, since only a success answer removes
    // it.
    mRec.answer();
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool AutoRedial::iELocalErrorRespHandler(const void *)
{
    qDebug() << "iELocalErrorRespHandler for AutoRedial";
    mRec.answer();
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

// Every entry dropped here and in the file; nothing is sent.
void AutoRedial::cancelAutoRedial()
{
    setDefaultDb();
    mRec.write();
}

void AutoRedial::trunkReservationLoad(TrunkResCnfg_t *mpTrunkResCnfg, bool flag)
{
    qDebug() << " trunkReservationLoad " << (flag ? "true" : "false");
    // Starts from zero so that a null pointer leaves no earlier reservation behind. The data is
    // copied, so the caller's structure is not needed afterwards.
    std::memset(&mTrunkResCnfg, 0, sizeof(mTrunkResCnfg));
    if (mpTrunkResCnfg != nullptr) {
        for (int i = 0; i < TRUNK_RES_MAX; ++i) {
            const TrunkResEntry_t &from = mpTrunkResCnfg->entry[i];
            TrunkResEntry_t &to = mTrunkResCnfg.entry[i];
            to.portType = from.portType;
            to.qrbPortType = from.qrbPortType;
            // strnlen bounds the read in case the source field is filled to its end without a
            // terminator.
            Put(to.portNumber, from.portNumber, strnlen(from.portNumber, sizeof(from.portNumber)));
        }
    }
    mTrunkResFlag = flag;
    fillCallbackAndSyncList();
}

// The number wins over the name; an empty text keeps the earlier one.
void AutoRedial::setAcbFlag(bool flag, QString tmpacbName, QString tmpacbNumber)
{
    mAcbFlag = flag;
    // The order matters, since the later text overwrites the earlier: "Ann" and "204" leave "204".
    // Latin-1 uses one byte per character, so the cut at 18 bytes does not split one.
    for (const QString &text : {tmpacbName, tmpacbNumber}) {
        if (text.isEmpty())
            continue;
        const QByteArray bytes = text.toLatin1();
        Put(mAcbText, bytes.constData(), size_t(bytes.size()));
    }
    fillCallbackAndSyncList();
}

void AutoRedial::setContactSyncFlag(bool flag)
{
    qDebug() << "AutoRedial setContactSyncFlag" << flag;
    mContactSyncFlag = flag;
    fillCallbackAndSyncList();
}

void AutoRedial::setAccountSyncFlag(bool flag)
{
    qDebug() << "AutoRedial setAccountSyncFlag" << flag;
    mAccountSyncFlag = flag;
    fillCallbackAndSyncList();
}

void AutoRedial::setTrunkNameSyncFlag(bool flag)
{
    qDebug() << "AutoRedial setTrunkNameSyncFlag" << flag;
    mTrunkNameSyncFlag = flag;
    fillCallbackAndSyncList();
}

void AutoRedial::setAutoRedilaFlag(bool flag)
{
    qDebug() << "AutoRedial setAutoRedilaFlag" << flag;
    mAutoRedialFlag = flag;
    fillCallbackAndSyncList();
}

void AutoRedial::getPogetrtString(quint32 trunkPort, char *tmpPtr)
{
    if (tmpPtr == nullptr)
        return;
    quint8 serverType = 0;
    // The answer comes back through the pointer, so the receiver must write it before emit
    // returns. If nobody answers, the type stays 0 and kPorts applies.
    emit sigGetServerType(&serverType);
    const bool qrb = serverType == kQrbServer;
    // These numbers leave the caller's buffer unchanged. A number that passes but has no table
    // entry, such as 18 in kPorts, yields an empty string instead.
    const bool invalid = qrb ? (trunkPort == 7 || trunkPort >= 26) : (trunkPort == 17 || trunkPort == 20 || trunkPort > 38);
    if (invalid) {
        qDebug() << "Invalid Port";
        return;
    }
    const char *name = "";
    const PortName *begin = qrb ? std::begin(kQrbPorts) : std::begin(kPorts);
    const PortName *end = qrb ? std::end(kQrbPorts) : std::end(kPorts);
    for (const PortName *p = begin; p != end; ++p)
        if (p->type == trunkPort)
            name = p->name;
    std::strcpy(tmpPtr, name);
}

void AutoRedial::fillCallbackAndSyncList()
{
    mList.clear();
    quint8 serverType = 0;
    emit sigGetServerType(&serverType);
    QVector<CallbackAndSyncData_t> rows;
    // The returned reference points into the vector and holds only until the next append, so each
    // row must be finished before another is started.
    const auto row = [&rows](CallbackRow_e type, int index) -> CallbackAndSyncData_t & {
        CallbackAndSyncData_t r;
        std::memset(&r, 0, sizeof(r));
        r.type = type;
        r.index = qint8(index);
        rows.append(r);
        return rows.last();
    };
    if (mAcbFlag) {
        CallbackAndSyncData_t &r = row(CALLBACK_ROW_ACB, -1);
        Put(r.name, mAcbText, strnlen(mAcbText, sizeof(mAcbText)));
    }
    if (mAutoRedialFlag) {
        for (int i = 0; i < AUTO_REDIAL_CNFG_MAX && occupied(mRec.current.entry[i]); ++i) {
            const AutoRedialCnfg_t &e = mRec.current.entry[i];
            // The index is the table position that procListClicked expects, not the row number:
            // with a call-back row on top, entry 0 sits in row 1.
            CallbackAndSyncData_t &r = row(CALLBACK_ROW_AUTO_REDIAL, i);
            if (e.name[0] != '\0')
                Put(r.name, e.name, strnlen(e.name, sizeof(e.name)));
            else
                Put(r.name, e.number, strnlen(e.number, sizeof(e.number)));
        }
    }
    if (mTrunkResFlag) {
        const bool qrb = serverType == kQrbServer;
        for (int i = 0; i < TRUNK_RES_MAX; ++i) {
            const TrunkResEntry_t &e = mTrunkResCnfg.entry[i];
            const quint32 port = qrb ? e.qrbPortType : e.portType;
            // The first free port ends the list, so reservations after a gap are not shown.
            if (port >= (qrb ? TRUNK_RES_FREE_QRB_PORT : TRUNK_RES_FREE_PORT))
                break;
            CallbackAndSyncData_t &r = row(CALLBACK_ROW_TRUNK_RES, i);
            getPogetrtString(port, r.name);
            // The row starts zeroed, so an invalid port and an unnamed one both end up here and
            // show the port number instead.
            if (r.name[0] == '\0')
                Put(r.name, e.portNumber, strnlen(e.portNumber, sizeof(e.portNumber)));
        }
    }
    if (mContactSyncFlag)
        row(CALLBACK_ROW_CONTACT_SYNC, -1);
    if (mAccountSyncFlag)
        row(CALLBACK_ROW_ACCOUNT_SYNC, -1);
    if (mTrunkNameSyncFlag)
        row(CALLBACK_ROW_TRUNK_NAME_SYNC, -1);
    for (const CallbackAndSyncData_t &r : rows)
        mList.append(r);
    // The badge counts rows of every kind: a call back, three auto-redial entries and one
    // synchronisation give 5. The limit of 34 rows fits in quint8.
    mList.setbadgeCount(quint8(rows.size()));
    mList.refresh();
}
