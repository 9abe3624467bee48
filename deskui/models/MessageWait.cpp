/*
 * Keeps the table of message-wait numbers and a display list that mirrors it with names. The
 * list's submit methods emit signals that MessageWait handles directly, reporting back through
 * submitFlag. A request is stored as pending and sent; the table and list change when the success
 * response arrives. File reads and staged updates rebuild the list from the table. The used
 * entries must stay packed at the front, because counting stops at the first empty number.
 */
#include "MessageWait.h"

#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(MessageWait);

namespace {

const NumberType_e kStation = NumberType_e(0);

bool Used(const MessageWaitCnfg_t &e)
{
    return e.number[0] != '\0';
}

}  // namespace

MessageWaitList::MessageWaitList()
    : RowListModel<MessageWaitInfo_t>({"name", "number"}, [](const MessageWaitInfo_t &r, int column) -> QVariant {
          if (column == 0)
              return CnfgKit::Text(r.name);
          return CnfgKit::Text(r.number);
      })
{
}

bool MessageWaitList::submitSetMessageWait(QString stationNumber)
{
    // Cleared first, so the result is false when no slot handles the signal. The slot sets it
    // before emit returns, which relies on the direct connection.
    submitFlag = 0;
    emit sigSubmitSetMessageWait(stationNumber);
    return submitFlag != 0;
}

// A row outside the list: false, nothing sent.
bool MessageWaitList::submitCancelMessageWait(quint16 index)
{
    submitFlag = 0;
    if (index >= items().size()) {
        qWarning() << "Invalid Message Wait row" << index;
        return false;
    }
    char number[sizeof(MessageWaitInfo_t::number)] = {0};
    std::memcpy(number, items().at(index).number, sizeof(number) - 1);
    qDebug() << "submit cancel MWI  stationNumber" << number;
    // The slot receives a pointer to this local buffer, valid because it runs before this method
    // returns.
    emit sigSubmitCancelMessageWait(number);
    return submitFlag != 0;
}

void MessageWaitList::insertRow(const MessageWaitCnfg_t &entry, const char *name, unsigned char flag)
{
    MessageWaitInfo_t row;
    std::memset(&row, 0, sizeof(row));
    std::memcpy(row.number, entry.number, strnlen(entry.number, sizeof(row.number) - 1));
    std::memcpy(row.name, name, strnlen(name, sizeof(row.name) - 1));
    // Flag 1 adds at the end, for filling in table order; other values put the row on top, as a
    // successful set does in the table.
    if (flag == 1)
        append(row);
    else
        insertAt(0, row);
    emit sigListCountChanged();
}

void MessageWaitList::deleteRow(const MessageWaitCnfg_t &entry)
{
    for (int i = 0; i < items().size(); ++i)
        if (std::strncmp(items().at(i).number, entry.number, sizeof(entry.number)) == 0) {
            removeAt(i);
            // Removes the first match and stops, since the removal shifts the later rows and the
            // loop index would no longer fit.
            break;
        }
    emit sigListCountChanged();
}

void MessageWaitList::deleteAllRow()
{
    clear();
    emit sigListCountChanged();
}

MessageWait::MessageWait() : BaseConfig(nullptr), mRec(MESSAGE_WAIT_CNFG_FILE, "MessageWait")
{
    // The daemon's rule: every number ends within its field.
    mRec.setValidator([](const Table &t) {
        for (const MessageWaitCnfg_t &e : t.entry)
            if (strnlen(e.number, sizeof(e.number)) >= sizeof(e.number))
                return false;
        return true;
    });
    registerDbObj(true);
    // Both connections must stay direct: the list reads submitFlag right after emitting, and the
    // cancel signal carries a pointer to a local buffer.
    connect(&mList, &MessageWaitList::sigSubmitSetMessageWait, this, &MessageWait::procSubmitSetMessageWait,
            Qt::DirectConnection);
    connect(&mList, &MessageWaitList::sigSubmitCancelMessageWait, this, &MessageWait::procSubmitCancelMessageWait,
            Qt::DirectConnection);
    qDebug() << "message wait";
}

void MessageWait::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    std::memset(&mRec.pending, 0, sizeof(mRec.pending));
    mSetting = true;
}

int MessageWait::usedCount() const
{
    int n = 0;
    // The bound comes first, so a full table never reads past its last entry.
    while (n < MESSAGE_WAIT_CNFG_MAX && Used(mRec.current.entry[n]))
        ++n;
    return n;
}

bool MessageWait::send(quint8 setFlag, const MessageWaitCnfg_t &entry)
{
    return mRec.submit([&] {
        // Remembered with the direction of the request, because the success handler takes both
        // from here and not from its data argument.
        mRec.pending = entry;
        mSetting = setFlag == 1;
        std::memset(&mPayload, 0, sizeof(mPayload));
        mPayload.setFlag = setFlag;
        std::memcpy(mPayload.stationNumber, entry.number, strnlen(entry.number, sizeof(entry.number)));
        qDebug() << "MWI setFlag" << mPayload.setFlag;
        qDebug() << "MWI stationNumber" << mPayload.stationNumber;
        return submitDbObj(SUB_IE_CNFG_SET, &mPayload, sizeof(mPayload));
    });
}

// Numbers of 1 to 6 characters; refused on a full table.
void MessageWait::procSubmitSetMessageWait(QString stationNumber)
{
    mList.submitFlag = 0;
    MessageWaitCnfg_t entry;
    std::memset(&entry, 0, sizeof(entry));
    if (stationNumber.isEmpty() || !CnfgKit::SetText(entry.number, stationNumber)) {
        qWarning() << "Invalid Message Wait station number" << stationNumber;
        return;
    }
    // A success pushes the last entry out of the table, so a set is refused while that place is in
    // use.
    if (usedCount() >= MESSAGE_WAIT_CNFG_MAX) {
        qWarning() << "Message Wait table full: set refused";
        return;
    }
    mList.submitFlag = send(1, entry) ? 1 : 0;
}

void MessageWait::procSubmitCancelMessageWait(char *stationNumber)
{
    mList.submitFlag = 0;
    MessageWaitCnfg_t entry;
    std::memset(&entry, 0, sizeof(entry));
    if (stationNumber != nullptr)
        std::memcpy(entry.number, stationNumber, strnlen(stationNumber, sizeof(entry.number) - 1));
    const int used = usedCount();
    // A cancel is sent only for a number still in the table; otherwise submitFlag stays 0.
    for (int i = 0; i < used; ++i)
        if (std::strncmp(mRec.current.entry[i].number, entry.number, sizeof(entry.number)) == 0) {
            mList.submitFlag = send(0, entry) ? 1 : 0;
            return;
        }
    qWarning() << "Invalid Message Wait deleteIndex received" << MESSAGE_WAIT_CNFG_MAX;
}

void MessageWait::lookUpName(const MessageWaitCnfg_t &entry, char (&name)[19])
{
    // Room for any directory name; the row keeps its first characters.
    char found[256] = {0};
    char number[sizeof(entry.number)];
    std::memcpy(number, entry.number, sizeof(number));
    // The receiver writes the name into found. If none does, the zeroed buffer gives an empty
    // name.
    emit sigGetNameFromNumber(kStation, number, found);
    found[sizeof(found) - 1] = '\0';
    std::memset(name, 0, sizeof(name));
    // At most 18 characters are copied, leaving the last of the 19 bytes as terminator.
    std::memcpy(name, found, strnlen(found, sizeof(name) - 1));
}

void MessageWait::fillList()
{
    // Emptied first, so a repeated read does not double the rows.
    mList.deleteAllRow();
    for (int i = 0; i < usedCount(); ++i) {
        char name[19];
        lookUpName(mRec.current.entry[i], name);
        mList.insertRow(mRec.current.entry[i], name, 1);
        qDebug() << "Message Wait List Added with entry [" << i << "]" << "number"
                 << CnfgKit::Text(mRec.current.entry[i].number);
    }
    announce();
}

void MessageWait::dump() const
{
    qDebug() << "** Message Wait Cnfg Start **";
    for (int i = 0; i < usedCount(); ++i)
        qDebug() << "Message Wait List Added with entry [" << i << "]" << "number"
                 << CnfgKit::Text(mRec.current.entry[i].number);
    qDebug() << "** Message Wait Cnfg End **";
}

// A file that cannot be read whole keeps the table; it is never repaired
// from here.
void MessageWait::iEReadFileHandler()
{
    // Once set, this flag stays set and permits later writes; a failed read does not withdraw it.
    if (mRec.read(true))
        mTableRead = true;
    fillList();
    dump();
}

bool MessageWait::iEUpdateFileHandler(const void *)
{
    if (!mRec.adoptStaged()) {
        emit sigLocalErrorReceived();
        return true;
    }
    // An adopted update counts as a whole read, so writing is allowed even if the file read at
    // start failed.
    mTableRead = true;
    fillList();
    dump();
    return true;
}

// A set goes first; a cancel removes the entry of the number sent, found
// again in the table.
bool MessageWait::iESuccessRespHandler(const void *)
{
    if (!mRec.answer())
        return true;
    MessageWaitCnfg_t *t = mRec.current.entry;
    if (mSetting) {
        // Moves every entry down one place and drops the last, freeing place 0 for the new number.
        // The areas overlap, hence memmove.
        std::memmove(&t[1], &t[0], sizeof(MessageWaitCnfg_t) * (MESSAGE_WAIT_CNFG_MAX - 1));
        t[0] = mRec.pending;
        char name[19];
        lookUpName(mRec.pending, name);
        mList.insertRow(mRec.pending, name, 0);
    } else {
        const int used = usedCount();
        // Searched afresh because the table may have been reloaded between the request and its
        // answer, which would make a remembered position wrong.
        int at = -1;
        for (int i = 0; i < used && at < 0; ++i)
            if (std::strncmp(t[i].number, mRec.pending.number, sizeof(t[i].number)) == 0)
                at = i;
        if (at < 0) {
            qWarning() << "Cancelled Message Wait station no longer in the table";
        } else {
            // Closes the gap: removing place 2 moves the MESSAGE_WAIT_CNFG_MAX - 3 entries behind
            // it forward. For the last place the count is zero.
            std::memmove(&t[at], &t[at + 1], sizeof(MessageWaitCnfg_t) * size_t(MESSAGE_WAIT_CNFG_MAX - 1 - at));
            // Without this the last entry of a full table would appear twice after the move.
            std::memset(&t[MESSAGE_WAIT_CNFG_MAX - 1], 0, sizeof(MessageWaitCnfg_t));
            mList.deleteRow(mRec.pending);
        }
    }
    // Without a whole read the table may lack entries the file still holds, and writing would lose
    // them.
    if (mTableRead)
        mRec.write();
    else
        qWarning() << MESSAGE_WAIT_CNFG_FILE << "not written: it was never read whole";
    dump();
    announce();
    return true;
}

bool MessageWait::iERejectRespHandler(const void *)
{
    // The table was not changed by the request, so nothing is undone; the present state is
    // announced again.
    if (mRec.answer())
        announce();
    return true;
}

bool MessageWait::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}
