// BLF keys programmed from the GUI: extension, trunk, global and external
// contact keys, their removal and the duplicate checks.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"

#include <QDebug>

#include <cstring>

using namespace blfkeys;

namespace {

// Logs why a request is not taken; false, for the caller to return.
bool Refused(const char *why)
{
    qDebug() << why;
    return false;
}

}  // namespace

// Fills the key's record, its subscribed number and its status in one go, in memory only; saving
// is left to the caller. Put would silently cut a long text, so callers check the key index, the
// lengths and that the key is free before they come here.
void BlfSubscription::programKey(quint8 keyIndex, quint32 blfType, const QByteArray &number,
                                 const QByteArray &subscribed, quint32 status)
{
    BlfCnfg_t &k = mKeys[keyIndex];
    // The reset comes first, so that nothing of an earlier use stays in the fields that only some
    // key kinds set, such as the trunk port, the channel or the contact index.
    freeRecord(k);
    k.keyIndex = keyIndex;
    k.blfType = blfType;
    Put(k.number, number);
    mSubscribed[keyIndex].keyIndex = keyIndex;
    // The subscribed number is kept apart from the programmed one because they differ for a trunk,
    // where this is the dial string; the other kinds pass the same text twice.
    Put(mSubscribed[keyIndex].number, subscribed);
    setStatus(keyIndex, subscribed.constData(), status);
}

// Programs the key rather than only asking about it; true means that it was stored, subscribed
// where needed and shown. Duplicates are not looked for here: isCnfgNumber answers that.
bool BlfSubscription::isBlfSubscriptionForExtension(quint8 keyIndex, quint8 blfType, QString number)
{
    qDebug() << "isBlfSubscriptionForExtension" << keyIndex << blfType << number;
    const QByteArray num = number.toLatin1();
    if (num.isEmpty())
        return Refused(" Invalid Number in isBlfSubscriptionForExtension");
    if (!IsExtension(blfType))
        return Refused(" Invalid Blf type in isBlfSubscriptionForExtension");
    if (keyIndex >= BLF_KEY_MAX)
        return Refused(" Invalid Key Index in isBlfSubscriptionForExtension");
    BlfCnfg_t &k = mKeys[keyIndex];
    // The comparison is >= because the field also holds the terminating NUL: a field of N bytes
    // takes N - 1 characters.
    if (num.size() >= int(sizeof k.number) || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or number too long in isBlfSubscriptionForExtension";
        return false;
    }
    programKey(keyIndex, blfType, num, num, 0);
    if (!save())
        return false;
    // Only the extension kind is subscribed; an intercom key goes straight on to the status. A
    // false from here on leaves the key programmed and saved.
    if (blfType == BLF_TYPE_EXTENSION &&
        !sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), num.constData())) {
        qDebug() << objectName() << kNotReady << num;
        return false;
    }
    // Works only after programKey, since the status finds its key by looking up this number and
    // type in the table.
    statusUpdate(num.constData(), 0, blfType);
    return true;
}

// Programs a trunk key under two texts: the plain port number goes into the record, and the dial
// string built from number, port type and channel is what is subscribed and what later statuses
// are matched against.
bool BlfSubscription::isBlfSubscriptionForTrunk(quint8 keyIndex, QString number, quint8 portType,
                                                QString channelNumber)
{
    qDebug() << "isBlfSubscriptionForTrunk" << keyIndex << number << portType << channelNumber;
    const quint8 type = serverType();
    const QByteArray num = number.toLatin1();
    const QByteArray channelIn = channelNumber.toLatin1();
    // Both "00" and an empty text mean that no channel was chosen; "07" gives 7.
    const quint8 channel = channelIn == "00" || channelIn.isEmpty() ? kNoChannel : quint8(channelIn.toUInt());
    // For BRI on the other server types the dial string takes the channel as a plain number, so
    // "02" becomes "2" and "00" becomes the digits of kNoChannel. Elsewhere the text goes in as it
    // was given.
    const QByteArray channelText =
        type != kQrbServer && portType == kPortBri ? QByteArray::number(channel) : channelIn;
    qDebug() << " tmpChannelNumString " << channelText;
    if (num.isEmpty())
        return Refused(" Invalid Number in isBlfSubscriptionForTrunk");
    if (keyIndex >= BLF_KEY_MAX)
        return Refused(" Invalid Key Index in isBlfSubscriptionForTrunk");
    // The valid ports depend on the server type: 15 passes for kQrbServer and is refused
    // otherwise, while 26 is the reverse. Port 0 passes on both, with the prefix NONE.
    if ((type == kQrbServer && portType == kNoQrbTrunkPort) || (type != kQrbServer && portType == kNoTrunkPort) ||
        PortTypePrefix(type, portType).isEmpty())
        return Refused(" Invalid Port Type in isBlfSubscriptionForTrunk");
    BlfCnfg_t &k = mKeys[keyIndex];
    const QByteArray dial = makeTrunkDialString(num, portType, channelText);
    // Two limits apply, as the number goes into the key record and the longer dial string into the
    // subscribed entry.
    if (num.size() >= int(sizeof k.number) || dial.size() >= BLF_SUB_NUMBER_LEN || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or number too long in isBlfSubscriptionForTrunk" << dial;
        return false;
    }
    // Has to come before the port and channel are set, because it resets the record and would wipe
    // them.
    programKey(keyIndex, BLF_TYPE_TRUNK, num, dial, 0);
    (type == kQrbServer ? k.qrbTrunkPort : k.trunkPort) = portType;
    k.channelNumber = channel;
    if (!save())
        return false;
    qDebug() << " trunkString " << dial;
    if (!sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), dial.constData())) {
        qDebug() << objectName() << kNotReady;
        return false;
    }
    statusUpdate(dial.constData(), 0, BLF_TYPE_TRUNK);
    return true;
}

// Ties a free key to a directory entry. Nothing is sent to the daemon; the name is shown but not
// stored in the record, and syncGlobalContactKeys later asks the directory for it by contact
// index.
bool BlfSubscription::submitGlobalContactSoftKey(quint8 keyIndex, QString index, QString name, QString number)
{
    qDebug() << "submitGlobalContactSoftKey" << keyIndex << index << name << number;
    if (keyIndex >= BLF_KEY_MAX)
        return Refused(" Invalid Key Index in submitGlobalContactSoftKey");
    // One of the two is enough, so a key may be stored here with a name shown and no number.
    if (name.isEmpty() && number.isEmpty())
        return Refused(" Invalid Name and Number in submitGlobalContactSoftKey");
    // Text that is not a number converts to 0 and fails the range test below, as "99" and "3001"
    // do; "100" and "3000" pass.
    const quint32 contact = index.toUInt();
    if (contact < 100 || contact > 3000) {
        qDebug() << " Invalid Contact Index in submitGlobalContactSoftKey " << contact;
        return false;
    }
    BlfCnfg_t &k = mKeys[keyIndex];
    const QByteArray num = number.toLatin1();
    if (num.size() >= int(sizeof k.number) || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or number too long in submitGlobalContactSoftKey";
        return false;
    }
    programKey(keyIndex, BLF_TYPE_CORPORATE, num, num, BLF_STATUS_NONE);
    // This index is the link through which later directory changes and removals find the key, so
    // it must be set before the save.
    k.contactIndex = contact;
    if (!save())
        return false;
    emit sigUpdateSoftKeyHomescreen(keyIndex, name.left(int(sizeof k.name) - 1), BLF_TYPE_CORPORATE);
    return true;
}

// Stores both name and number in the record, because this kind has no contact index to look them
// up with later. The name may be empty; the number may not.
bool BlfSubscription::submitExternalContactSoftKey(quint8 keyIndex, QString name, QString number)
{
    qDebug() << "submitExternalContactSoftKey" << keyIndex << name << number;
    if (keyIndex >= BLF_KEY_MAX)
        return Refused(" Invalid Key Index in submitExternalContactSoftKey");
    if (number.isEmpty())
        return Refused(" Invalid Number in submitExternalContactSoftKey");
    BlfCnfg_t &k = mKeys[keyIndex];
    const QByteArray num = number.toLatin1();
    const QByteArray nm = name.toLatin1();
    // A name that does not fit is refused here, whereas submitGlobalContactSoftKey shortens it.
    if (num.size() >= int(sizeof k.number) || nm.size() >= int(sizeof k.name) || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or text too long in submitExternalContactSoftKey";
        return false;
    }
    programKey(keyIndex, BLF_TYPE_EXTERNAL, num, num, BLF_STATUS_NONE);
    Put(k.name, nm);
    if (!save())
        return false;
    emit sigUpdateSoftKeyHomescreen(keyIndex, caption(k), BLF_TYPE_EXTERNAL);
    return true;
}

// Undoes a key in a fixed order: unsubscribe, show the change, free the record, save, then clear
// the subscribed number and status. If the unsubscribe cannot be sent, the key is left as it was.
bool BlfSubscription::removeBlfSubscription(quint8 keyIndex)
{
    if (keyIndex >= BLF_KEY_MAX)
        return false;
    const QByteArray number = Field(mSubscribed[keyIndex].number);
    qDebug() << " remove the BLF number  " << number;
    const int pos = findKey(keyIndex);
    // A key index with no record counts as free, so it takes the last branch and just blanks the
    // key on the home screen.
    const quint32 type = pos < 0 ? quint32(BLF_TYPE_FREE) : mKeys[pos].blfType;
    if (type == BLF_TYPE_EXTENSION || type == BLF_TYPE_TRUNK) {
        if (!sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_UNSUBSCRIBE), number.constData())) {
            qDebug() << objectName() << kNotReady;
            return false;
        }
        // Must run while the record is still there: once it is freed, the number and type no
        // longer lead to a key and the status would be dropped.
        statusUpdate(number.constData(), BLF_STATUS_NONE, type);
    } else if (type == BLF_TYPE_INTERCOM) {
        statusUpdate(number.constData(), BLF_STATUS_NONE, type);
    } else {
        // The contact kinds have no status lookup, so the home screen is told directly.
        emit sigUpdateSoftKeyHomescreen(keyIndex, QString(), BLF_TYPE_FREE);
    }
    freeRecord(mKeys[keyIndex]);
    if (!save())
        return false;
    std::memset(&mSubscribed[keyIndex], 0, sizeof mSubscribed[keyIndex]);
    // Zeroing alone would leave index 0, which is a real key: getNumber(0) could then stop at this
    // emptied entry.
    mSubscribed[keyIndex].keyIndex = BLF_KEY_INDEX_NONE;
    setStatus(keyIndex, "", BLF_STATUS_NONE);
    return true;
}

// The meaning of number depends on the type: a contact index for BLF_TYPE_CORPORATE, otherwise a
// number compared with both extension and intercom keys, whichever type was passed.
bool BlfSubscription::isCnfgNumber(quint8 blfType, QString number)
{
    const QByteArray num = number.toLatin1();
    return findPosition([&](int p) {
               const BlfCnfg_t &k = mKeys[p];
               // Index 0 marks a record without a contact, so it never counts as a match, even
               // when the text is not a number and converts to 0.
               if (blfType == BLF_TYPE_CORPORATE)
                   return k.contactIndex != 0 && k.contactIndex == num.toUInt();
               return IsExtension(k.blfType) && Field(k.number) == num;
           }) >= 0;
}

bool BlfSubscription::isCnfgTrunk(QString number, quint8 trunkPort, QString channelNumber)
{
    const quint8 type = serverType();
    const QByteArray num = number.toLatin1();
    const quint32 sipPort = type == kQrbServer ? kQrbPortSip : kPortSip;
    const quint8 channel =
        trunkPort == sipPort && channelNumber == QLatin1String("00") ? kNoChannel : quint8(channelNumber.toUInt());
    // Tells on which ports the channel is part of the trunk's identity. T1E1 port 1 with channel 3
    // and with channel 4 are two trunks, but a CO port (3) is a duplicate as soon as its number
    // matches.
    const bool channelCounts = type == kQrbServer
                                   ? trunkPort == kQrbPortSip
                                   : trunkPort == kPortBri || trunkPort == kPortT1E1 || trunkPort == kPortSip;
    return findPosition([&](int p) {
               const BlfCnfg_t &k = mKeys[p];
               return portOf(k, type) == trunkPort && Field(k.number) == num
                      && (!channelCounts || k.channelNumber == channel);
           }) >= 0;
}
