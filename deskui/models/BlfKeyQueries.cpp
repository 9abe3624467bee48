// What the BLF key table answers the screens and the other models: a key's
// fields, and the key, type, status and trunk of a number.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"

#include <QDebug>

#include <cstring>

using namespace blfkeys;

// Gives the table position whose record carries this key index, or a negative value. Programming
// and loading both put key n at position n, but the getters below still search, so that an index
// without a record yields their neutral value instead of a stray entry.
int BlfSubscription::findKey(quint8 keyIndex) const
{
    return findPosition([&](int p) { return mKeys[p].keyIndex == keyIndex; });
}

// Matches the number as it stands in the status entries, so a trunk is found by its dial string
// and not by its port number.
int BlfSubscription::findStatus(const QByteArray &number) const
{
    return findPosition([&](int p) { return Field(mStatus[p].number) == number; });
}

// Returns the subscribed number, which for a trunk is the dial string; getPortNumber returns the
// number as it was programmed.
QString BlfSubscription::getNumber(quint8 keyIndex)
{
    const int p = findPosition([&](int p) { return mSubscribed[p].keyIndex == keyIndex; });
    return p < 0 ? QString() : QString::fromLatin1(Field(mSubscribed[p].number));
}

QString BlfSubscription::getName(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? QString() : QString::fromLatin1(Field(mKeys[p].name));
}

QString BlfSubscription::getPortNumber(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? QString() : QString::fromLatin1(Field(mKeys[p].number));
}

// The result 0 means no contact, in line with the directory updates, which ignore index 0.
quint32 BlfSubscription::getContactIndex(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? 0 : mKeys[p].contactIndex;
}

quint8 BlfSubscription::getChannelNumber(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? kNoChannel : mKeys[p].channelNumber;
}

quint8 BlfSubscription::getBlfType(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? quint8(BLF_TYPE_FREE) : quint8(mKeys[p].blfType);
}

// Looks up by key index, in spite of the name. Which of the two stored ports counts depends on the
// server type; an index without a record gives 5.
quint8 BlfSubscription::getPortTypeByNumber(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? quint8(5) : quint8(portOf(mKeys[p], serverType()));
}

QString BlfSubscription::getCalledPartyNumber(QString number)
{
    const int p = findStatus(number.toLatin1());
    return p < 0 ? QString() : QString::fromLatin1(Field(mStatus[p].calledpartyNumber));
}

// Leaves the caller's structure untouched when the number is unknown or a pointer is null, so the
// caller should fill it with a default first.
void BlfSubscription::getBlfInfo(char *number, BlfStatusInfo_t *blfStatusInfo)
{
    if (number == nullptr || blfStatusInfo == nullptr)
        return;
    const int p = findStatus(QByteArray(number));
    if (p >= 0)
        *blfStatusInfo = mStatus[p];
}

// Finds extension and intercom keys only; a trunk's dial string gives BLF_KEY_INDEX_NONE. The
// result is set before the number is tested, so a null number gives that value too.
void BlfSubscription::getKeyIndex(char *numberPtr, quint8 *keyIndex)
{
    if (keyIndex == nullptr)
        return;
    *keyIndex = BLF_KEY_INDEX_NONE;
    if (numberPtr == nullptr)
        return;
    const QByteArray number(numberPtr);
    const int p = findPosition(
        [&](int p) { return IsExtension(mKeys[p].blfType) && Field(mSubscribed[p].number) == number; });
    if (p >= 0)
        *keyIndex = mSubscribed[p].keyIndex;
}

// Like getKeyIndex it covers extension and intercom keys only, so BLF_TYPE_FREE can also mean that
// the number belongs to a key of another kind.
void BlfSubscription::getBlfTypeByNumber(char *number, quint8 *blfType)
{
    if (blfType == nullptr)
        return;
    *blfType = BLF_TYPE_FREE;
    if (number == nullptr)
        return;
    const QByteArray num(number);
    const int p = findPosition([&](int p) { return IsExtension(mKeys[p].blfType) && Field(mKeys[p].number) == num; });
    if (p >= 0)
        *blfType = quint8(mKeys[p].blfType);
}

// Appends the trunk's display text to what number already holds, so the buffer must arrive
// terminated, usually as an empty text, and with enough room. Keys of other kinds leave it
// unchanged.
void BlfSubscription::getTrunkString(quint8 keyIndex, char *number)
{
    if (number == nullptr || keyIndex >= BLF_KEY_MAX || mKeys[keyIndex].blfType != BLF_TYPE_TRUNK)
        return;
    const BlfCnfg_t &k = mKeys[keyIndex];
    const quint8 type = serverType();
    // Going through a number drops leading zeros: "03" is shown as 3.
    const quint8 port = quint8(Field(k.number).toUInt());
    QByteArray prefix;
    if (type == kQrbServer)
        prefix = PortTypePrefix(type, k.qrbTrunkPort);
    else if (k.trunkPort == kPortMobile)
        prefix = "Mobile";
    else if (k.trunkPort == kPortEnm)
        prefix = "E&M";
    else
        prefix = PortTypePrefix(type, k.trunkPort);
    // PortTypePrefix gives an empty text for the "no port" value and for unknown ports; number
    // then stays as it was.
    if (prefix.isEmpty()) {
        qDebug() << " Inavalid trunk ";
        return;
    }
    // On a server other than kQrbServer, port type 4 with number 1 and channel 2 gives "BRI-1
    // Channel2"; port type 26 with number 2 and channel 5 gives "SIP-2 CA5".
    QByteArray text = prefix + "-" + QByteArray::number(port);
    const QByteArray channel = QByteArray::number(k.channelNumber);
    if (type == kQrbServer) {
        if (k.qrbTrunkPort == kQrbPortSip && k.channelNumber != kNoChannel)
            text += " CA" + channel;
    } else if (k.trunkPort == kPortBri || k.trunkPort == kPortT1E1) {
        text += " Channel" + channel;
    } else if (k.trunkPort == kPortSip && k.channelNumber != kNoChannel) {
        // SIP may have no channel chosen, and the suffix is then left out; BRI and T1E1 show their
        // channel in any case.
        text += " CA" + channel;
    }
    std::strcat(number, text.constData());
    qDebug() << " Final String is " << number;
}

// Writes both results or neither: an unknown key or one null pointer leaves the other value
// untouched as well.
void BlfSubscription::getTrunkPortAndPortNumber(quint8 keyIndex, quint8 *portNumber, quint8 *trunkPort)
{
    const int p = findKey(keyIndex);
    if (p < 0 || portNumber == nullptr || trunkPort == nullptr)
        return;
    *portNumber = quint8(Field(mKeys[p].number).toUInt());
    *trunkPort = quint8(portOf(mKeys[p], serverType()));
}
