/*
 * Turns the trunk name record, read from its file or from a staged update, into a packed table of
 * used names that feeds both a list model and a look-up by number and port. A load asks for the
 * server type first, since that type decides which trunk groups are shown and which port field
 * counts. A request notice only marks that a newer file is offered; the fetch goes out when the
 * list asks for it, and a read or an accepted update clears the mark. The list gets its server
 * type from the model through a direct signal.
 */
#include "TrunkName.h"

#include "DeskModels.h"

#include "common/CnfgFileName.h"
#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(TrunkName);

namespace {

const quint8 kQrbServer = 9;
const quint32 kQrbSipTrunk = 15;

struct Kind {
    const char *label;
    // Ranges follow each other without a gap: BRI starts at 128 where CO ends, and LD covers
    // 472-503. An entry's position is what tells its kind here, so moving one range means moving
    // those after it.
    int first;
    int count;
    quint32 port;  // TrunkPort_e
};

// The file's groups in order.
const Kind kKinds[TRUNK_GROUP_MAX] = {
    {"CO", 0, 128, 3},   {"BRI", 128, 32, 4},     {"T1E1", 160, 24, 5}, {"ENM", 184, 128, 6},
    {"Mobile", 312, 128, 25}, {"SIP", 440, 32, 26}, {"LD", 472, 32, 35},
};

// An empty name marks an unused entry whatever its number says, so the validator and fillTable
// both pass over it.
bool Used(const TrunkNameCnfg_t &e)
{
    return e.name[0] != '\0';
}

}  // namespace

TrunkNameList::TrunkNameList()
    : RowListModel<TrunkNameList_t>({"name", "number", "type"}, [this](const TrunkNameList_t &r, int column) -> QVariant {
          switch (column) {
          case 0: return CnfgKit::Text(r.name);
          case 1: return int(r.number);
          default: return int(mServerType == kQrbServer ? r.qrbTrunkPort : r.trunkPort);
          }
      })
{
}

bool TrunkNameList::submitViewData()
{
    mSubmitResult = false;
    emit sigSubmitViewData();
    return mSubmitResult;
}

TrunkName::TrunkName() : BaseConfig(nullptr), mRec(TRUNK_NAME_CNFG_FILE, "TrunkName")
{
    // The daemon's own rules: names of up to 18 characters, numbers 1-9999.
    mRec.setValidator([](const Table &t) {
        // A name without a terminator inside its field makes strnlen return the full field size
        // and is refused. One bad used entry refuses the whole table.
        for (const TrunkNameCnfg_t &e : t.entry)
            if (Used(e) && (strnlen(e.name, sizeof(e.name)) >= sizeof(e.name) || e.number < 1 || e.number > 9999))
                return false;
        return true;
    });
    qDebug() << " TrunkName register";
    registerDbObj(true);
    qDebug() << " TrunkName register End ";
    connect(&mList, &TrunkNameList::sigTrunNameFileUpdate, this, &TrunkName::submitFileGetRequest,
            Qt::DirectConnection);
    // The connection has to be direct: getServerType writes through the caller's pointer, and the
    // value is read as soon as emit returns. It is made before loadTrunkNames because that load
    // already makes the list ask.
    connect(&mList, &TrunkNameList::sigGetServerType, this, &TrunkName::getServerType, Qt::DirectConnection);
    // Nothing answers the server type yet: the first load uses 0, the
    // read-file pass loads again with the phone's.
    loadTrunkNames(true);
}

void TrunkName::setDefaultDb()
{
    mSyncFlag = false;
    std::memset(mTrunkNameTable, 0, sizeof(mTrunkNameTable));
    std::memset(&mRec.current, 0, sizeof(mRec.current));
}

void TrunkName::getServerType(quint8 *serverType)
{
    if (serverType != nullptr)
        *serverType = mServerType;
}

void TrunkName::setSyncFlag(bool flag)
{
    // Setting the same state again emits nothing. A change to false emits both signals, the flag
    // first.
    if (mSyncFlag == flag)
        return;
    mSyncFlag = flag;
    emit sigSynTrunkNameFlag(flag);
    if (!flag)
        emit sigTrunkNameSync();
}

// A file that cannot be read whole and accepted leaves the rows as they
// were; nothing is written back.
bool TrunkName::loadTrunkNames(bool fromConfigDir)
{
    quint8 serverType = 0;
    emit sigGetServerType(&serverType);
    const bool ok = fromConfigDir ? mRec.read(true) : mRec.adoptStaged();
    if (!ok)
        return false;
    // Adopted only after a good load, so mServerType keeps matching the rows on show.
    mServerType = serverType;
    fillTable();
    return true;
}

void TrunkName::fillTable()
{
    mList.clear();
    // Zeroing the table is what terminates each name, because the memcpy below brings no
    // terminator.
    std::memset(mTrunkNameTable, 0, sizeof(mTrunkNameTable));
    const bool qrb = mServerType == kQrbServer;
    int slot = 0;
    qDebug() << "** Trunk Name data Start **";
    for (const Kind &k : kKinds) {
        const bool sip = k.port == 26;
        if (qrb && !sip)
            continue;
        for (int i = k.first; i < k.first + k.count; ++i) {
            const TrunkNameCnfg_t &e = mRec.current.entry[i];
            if (!Used(e))
                continue;
            // Slots are packed: with only entries 0 and 130 used, they land in slots 0 and 1 with
            // ports 3 and 4.
            TrunkNameList_t &s = mTrunkNameTable[slot++];
            const QByteArray name = CnfgKit::Text(e.name).toLatin1();
            std::memcpy(s.name, name.constData(), size_t(name.size()));
            s.number = e.number;
            // One port field is filled and the other is 0: SIP entry 440 gets qrbTrunkPort 15
            // under server type 9, otherwise trunkPort 26.
            s.trunkPort = qrb ? 0 : k.port;
            s.qrbTrunkPort = qrb ? kQrbSipTrunk : 0;
            mList.append(s);
            qDebug().noquote() << QString(" %1 Trunk Name ").arg(k.label) << name;
            qDebug().noquote() << QString(" %1 Trunk Number ").arg(k.label) << e.number;
        }
    }
    qDebug() << "** Trunk Name data End **";
    // Comes before refresh so that redrawn rows take their type column from the right port field.
    mList.updateServerType();
    mList.refresh();
}

void TrunkName::getTrukNameByNumber(quint8 number, quint8 portType, char *namePtr)
{
    if (namePtr == nullptr)
        return;
    quint8 serverType = 0;
    emit sigGetServerType(&serverType);
    for (const TrunkNameList_t &s : mTrunkNameTable) {
        const quint32 port = serverType == kQrbServer ? s.qrbTrunkPort : s.trunkPort;
        if (s.number == number && port == portType) {
            std::memcpy(namePtr, s.name, strnlen(s.name, sizeof(s.name)));
            namePtr[strnlen(s.name, sizeof(s.name))] = '\0';
            return;
        }
    }
}

void TrunkName::submitFileGetRequest()
{
    // Sending does not clear the flag, so asking again sends again until a read or an accepted
    // update closes the request.
    if (!mFileRequestFlag)
        return;
    qDebug().noquote() << objectName() << "TX: Sending Req for Trunk Name List. Flags: Station File:" << "true";
    quint32 fileId = CNFG_FILE_TRUNK_NAME;
    submitDbObj(SUB_IE_CNFG_FILE_GET_REQ, &fileId, sizeof(fileId));
}

bool TrunkName::iERequestFileHandler(const void *data)
{
    quint32 fileId = 0;
    // A missing or short payload leaves fileId at 0. The memcpy makes no demand on the alignment
    // of data.
    if (data != nullptr && inboundDataLen() >= sizeof(fileId))
        std::memcpy(&fileId, data, sizeof(fileId));
    if (fileId == CNFG_FILE_TRUNK_NAME)
        mFileRequestFlag = true;
    setSyncFlag(true);
    return true;
}

void TrunkName::iEReadFileHandler()
{
    mFileRequestFlag = false;
    loadTrunkNames(true);
    setSyncFlag(false);
}

// A staged table that is refused keeps the request open: the flags stay
// and the waiting screen hears a local error.
bool TrunkName::iEUpdateFileHandler(const void *)
{
    if (!loadTrunkNames(false)) {
        emit sigLocalErrorReceived();
        return true;
    }
    mFileRequestFlag = false;
    setSyncFlag(false);
    return true;
}
