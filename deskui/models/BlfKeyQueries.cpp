// What the BLF key table answers the screens and the other models: a key's
// fields, and the key, type, status and trunk of a number.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"

#include <QDebug>

#include <cstring>

using namespace blfkeys;

int BlfSubscription::findKey(quint8 keyIndex) const
{
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        if (mKeys[p].keyIndex == keyIndex)
            return p;
    return -1;
}

QString BlfSubscription::getNumber(quint8 keyIndex)
{
    for (const Subscribed &s : mSubscribed)
        if (s.keyIndex == keyIndex)
            return QString::fromLatin1(Field(s.number));
    return {};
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

quint8 BlfSubscription::getPortTypeByNumber(quint8 keyIndex)
{
    const int p = findKey(keyIndex);
    return p < 0 ? quint8(5) : quint8(portOf(mKeys[p], serverType()));
}

QString BlfSubscription::getCalledPartyNumber(QString number)
{
    const QByteArray num = number.toLatin1();
    for (const BlfStatusInfo_t &s : mStatus)
        if (Field(s.number) == num)
            return QString::fromLatin1(Field(s.calledpartyNumber));
    return {};
}

void BlfSubscription::getBlfInfo(char *number, BlfStatusInfo_t *blfStatusInfo)
{
    if (number == nullptr || blfStatusInfo == nullptr)
        return;
    for (const BlfStatusInfo_t &s : mStatus) {
        if (Field(s.number) == QByteArray(number)) {
            *blfStatusInfo = s;
            return;
        }
    }
}

void BlfSubscription::getKeyIndex(char *numberPtr, quint8 *keyIndex)
{
    if (keyIndex == nullptr)
        return;
    *keyIndex = BLF_KEY_INDEX_NONE;
    if (numberPtr == nullptr)
        return;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        if (IsExtension(mKeys[p].blfType) && Field(mSubscribed[p].number) == QByteArray(numberPtr)) {
            *keyIndex = mSubscribed[p].keyIndex;
            return;
        }
    }
}

void BlfSubscription::getBlfTypeByNumber(char *number, quint8 *blfType)
{
    if (blfType == nullptr)
        return;
    *blfType = BLF_TYPE_FREE;
    if (number == nullptr)
        return;
    for (const BlfCnfg_t &k : mKeys) {
        if (IsExtension(k.blfType) && Field(k.number) == QByteArray(number)) {
            *blfType = quint8(k.blfType);
            return;
        }
    }
}

void BlfSubscription::getTrunkString(quint8 keyIndex, char *number)
{
    if (number == nullptr || keyIndex >= BLF_KEY_MAX || mKeys[keyIndex].blfType != BLF_TYPE_TRUNK)
        return;
    const BlfCnfg_t &k = mKeys[keyIndex];
    const quint8 type = serverType();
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
    if (prefix.isEmpty()) {
        qDebug() << " Inavalid trunk ";
        return;
    }
    QByteArray text = prefix + "-" + QByteArray::number(port);
    const QByteArray channel = QByteArray::number(k.channelNumber);
    if (type == kQrbServer) {
        if (k.qrbTrunkPort == kQrbPortSip && k.channelNumber != kNoChannel)
            text += " CA" + channel;
    } else if (k.trunkPort == kPortBri || k.trunkPort == kPortT1E1) {
        text += " Channel" + channel;
    } else if (k.trunkPort == kPortSip && k.channelNumber != kNoChannel) {
        text += " CA" + channel;
    }
    std::strcat(number, text.constData());
    qDebug() << " Final String is " << number;
}

void BlfSubscription::getTrunkPortAndPortNumber(quint8 keyIndex, quint8 *portNumber, quint8 *trunkPort)
{
    const int p = findKey(keyIndex);
    if (p < 0 || portNumber == nullptr || trunkPort == nullptr)
        return;
    *portNumber = quint8(Field(mKeys[p].number).toUInt());
    *trunkPort = quint8(portOf(mKeys[p], serverType()));
}
