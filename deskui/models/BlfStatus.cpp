// BLF presence: the daemon's status and response for each key, and the
// keys kept in step with the directory and the trunk names.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"

#include <QDebug>
#include <QMetaMethod>

#include <cstring>

using namespace blfkeys;

// Matches extension and intercom keys by programmed number and exact type, so a status for one
// kind does not reach a key of the other. Trunks are matched by the subscribed dial string. Other
// types have no status and give BLF_KEY_INDEX_NONE.
int BlfSubscription::findKeyIndexForStatus(const QByteArray &number, quint32 blfType) const
{
    int p = -1;
    if (IsExtension(blfType))
        p = findPosition([&](int p) { return mKeys[p].blfType == blfType && Field(mKeys[p].number) == number; });
    else if (blfType == BLF_TYPE_TRUNK)
        p = findPosition(
            [&](int p) { return Field(mSubscribed[p].number) == number && mKeys[p].blfType == BLF_TYPE_TRUNK; });
    return p < 0 ? BLF_KEY_INDEX_NONE : mKeys[p].keyIndex;
}

// Both the daemon's statuses and those made locally by statusUpdate pass through here: the key is
// found, the status stored, then the screen told. The argument is taken by value, which matters
// when a caller passes an entry of mStatus itself, the array written below.
void BlfSubscription::updateBlfStatus(BlfStatusInfo_t blfStatuInfo, BlfType_e blfType, bool isUpdate)
{
    Q_UNUSED(isUpdate);
    const QByteArray number = Field(blfStatuInfo.number);
    qDebug() << "RX: updateBlfStatus" << number << Field(blfStatuInfo.calledpartyNumber) << blfStatuInfo.status
             << int(blfType);
    if (number.isEmpty()) {
        qDebug() << " Invalid number updateBlfStatus ";
        return;
    }
    const int keyIndex = findKeyIndexForStatus(number, quint32(blfType));
    // Also catches BLF_KEY_INDEX_NONE, which lies beyond the valid positions and must not index
    // mStatus.
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << "keyIndex not present in updateBlfStatus ";
        return;
    }
    BlfStatusInfo_t &s = mStatus[keyIndex];
    s = blfStatuInfo;
    // The received texts may fill their fields completely; terminating the stored copy lets
    // receivers of the signal read them as C strings.
    s.number[sizeof s.number - 1] = '\0';
    s.calledpartyNumber[sizeof s.calledpartyNumber - 1] = '\0';
    const int p = findKey(quint8(keyIndex));
    emit sigUpdateBlfInfo(s, quint8(keyIndex), p < 0 ? quint8(BLF_TYPE_FREE) : quint8(mKeys[p].blfType));
}

// Builds a status as if the daemon had sent it. The zeroed structure leaves the called party empty
// and keeps the last byte of the number as its terminator after strncpy.
void BlfSubscription::statusUpdate(const char *number, quint32 status, quint32 blfType)
{
    BlfStatusInfo_t info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.number, number, sizeof info.number - 1);
    info.status = status;
    updateBlfStatus(info, BlfType_e(blfType), false);
}

// Passes on just these three codes; others are logged and go no further.
void BlfSubscription::receiveResponseCode(BlfResponseCode_e response)
{
    qDebug() << "RX: receiveResponseCode" << int(response);
    if (response == BLF_RESP_ACCEPTED || response == BLF_RESP_REFUSED || response == BLF_RESP_FAILED)
        emit sigReceiveResponseCode(quint8(response));
}

QString BlfSubscription::caption(const BlfCnfg_t &k) const
{
    return QString::fromLatin1(k.name[0] != '\0' ? Field(k.name) : Field(k.number));
}

// Shows the programmed keys with status 0. Contact keys are not found by a status lookup, so
// external ones are sent to the home screen in the second loop and directory ones by
// syncGlobalContactKeys.
void BlfSubscription::makeAllIdlleState()
{
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        if (IsProgrammed(mKeys[p].blfType))
            statusUpdate(mSubscribed[p].number, 0, mKeys[p].blfType);
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        if (mKeys[p].blfType == BLF_TYPE_EXTERNAL)
            emit sigUpdateSoftKeyHomescreen(quint8(p), caption(mKeys[p]), BLF_TYPE_EXTERNAL);
    syncGlobalContactKeys();
}

// Sends the stored status of each trunk key again without changing it, so that the screen redraws
// the key after the trunk names have changed.
void BlfSubscription::updateBlfOnSyncTrunkName()
{
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        if (mKeys[p].blfType == BLF_TYPE_TRUNK && mSubscribed[p].number[0] != '\0')
            updateBlfStatus(mStatus[p], BLF_TYPE_TRUNK, false);
}

void BlfSubscription::updateBlfOnSyncContact()
{
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        if (IsExtension(mKeys[p].blfType) && mSubscribed[p].number[0] != '\0')
            updateBlfStatus(mStatus[p], BlfType_e(mKeys[p].blfType), false);
    syncGlobalContactKeys();
}

// Turns a directory key into an external one when its entry is gone: the number stays usable, the
// link is cut and the name is cleared, so that caption falls back to the number. Saving is left to
// the caller.
void BlfSubscription::toExternal(BlfCnfg_t &k)
{
    k.blfType = BLF_TYPE_EXTERNAL;
    k.contactIndex = 0;
    std::memset(k.name, 0, sizeof k.name);
    emit sigUpdateSoftKeyHomescreen(k.keyIndex, QString::fromLatin1(Field(k.number)), BLF_TYPE_EXTERNAL);
}

// Refreshes the directory keys by asking for each contact index through a signal. The answer is
// read from local buffers right after the emit, so the receiver must be connected directly; a
// queued one would write too late.
void BlfSubscription::syncGlobalContactKeys()
{
    // Without a directory nothing can be looked up: the keys stay as they are.
    if (!isSignalConnected(QMetaMethod::fromSignal(&BlfSubscription::sigGlobalContactSync)))
        return;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        BlfCnfg_t &k = mKeys[p];
        // A directory key stored without a number is passed over and stays as it is.
        if (k.blfType != BLF_TYPE_CORPORATE || k.number[0] == '\0')
            continue;
        // Room beyond the 17 bytes the directory fills.
        char number[64] = {};
        char name[64] = {};
        emit sigGlobalContactSync(NumberType_e(1), k.contactIndex, number, name);
        const QByteArray dirNumber = QByteArray(number, int(strnlen(number, sizeof number))).left(16);
        const QByteArray dirName = QByteArray(name, int(strnlen(name, sizeof name))).left(int(sizeof k.name) - 1);
        // Both texts are needed. An entry with just a name or just a number counts as gone, and
        // its key becomes an external one.
        if (!dirNumber.isEmpty() && !dirName.isEmpty()) {
            Put(k.number, dirNumber);
            // Programmed and subscribed number are changed together, since getNumber reads this
            // one and getPortNumber the other.
            Put(mSubscribed[p].number, dirNumber);
            emit sigUpdateSoftKeyHomescreen(k.keyIndex, QString::fromLatin1(dirName), BLF_TYPE_CORPORATE);
        } else {
            toExternal(k);
        }
    }
    // One write after the loop covers all keys, and it also happens when none has changed.
    if (!save())
        qWarning() << " Failed to write the BLF File in Global Contact Sync";
}

void BlfSubscription::updateBLFGlobalContact(GlobalContactCnfg_t globalContactCnfg)
{
    // Records without a contact hold index 0, so letting 0 through would overwrite an unrelated
    // key.
    if (globalContactCnfg.index == 0)
        return;
    const int p = findPosition([&](int p) { return mKeys[p].contactIndex == globalContactCnfg.index; });
    if (p < 0)
        return;
    BlfCnfg_t &k = mKeys[p];
    const QByteArray number = Field(globalContactCnfg.number);
    Put(k.number, number);
    // Unlike the sync above, the name is also stored in the record here, so getName returns it.
    Put(k.name, Field(globalContactCnfg.name));
    Put(mSubscribed[p].number, number);
    emit sigUpdateSoftKeyHomescreen(quint8(p), QString::fromLatin1(Field(k.name)), quint8(k.blfType));
    save();
}

// The key is kept: toExternal leaves its number in place and only cuts the link to the directory.
// Index 0 is turned away because it would match a record that has no contact.
void BlfSubscription::removeGlobalContact(quint16 contactIndex)
{
    if (contactIndex == 0)
        return;
    const int p = findPosition([&](int p) { return mKeys[p].contactIndex == contactIndex; });
    if (p < 0)
        return;
    toExternal(mKeys[p]);
    save();
}
