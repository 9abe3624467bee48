#include "BlfSubscription.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"
#include "xml/XmlParser.h"

#include <QDebug>
#include <QMetaMethod>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

DESK_MODEL(BlfSubscription);

namespace {

const quint8 kQrbServer = 9;
const quint32 kPortBri = 4;
const quint32 kPortT1E1 = 5;
const quint32 kPortEnm = 6;
const quint32 kPortMobile = 25;
const quint32 kPortSip = 26;
const quint32 kQrbPortSip = 15;
const int kOldRecords = 18;
const int kOldRecordLen = 28;
const char kNotReady[] = "VOIP Application not ready while sending number for Subscribe";

// A fixed-width text up to its first NUL, never past the field.
template <size_t N>
QByteArray Field(const char (&f)[N])
{
    return QByteArray(f, int(strnlen(f, N)));
}

// Stores what fits of text (keeping the terminator) in a zeroed field.
template <size_t N>
void Put(char (&f)[N], const QByteArray &text)
{
    std::memset(f, 0, N);
    std::memcpy(f, text.constData(), qMin<size_t>(size_t(text.size()), N - 1));
}

bool IsProgrammed(quint32 type)
{
    return type < BLF_TYPE_FREE;
}

bool IsExtension(quint32 type)
{
    return type == BLF_TYPE_EXTENSION || type == BLF_TYPE_INTERCOM;
}

// "0" and the digit for 0-9, the decimal number above; empty for none.
QByteArray ChannelText(quint8 channel)
{
    if (channel == BlfSubscription::kNoChannel) {
        qDebug() << " Invalid Channel Number ";
        return {};
    }
    const QByteArray text = channel < 10 ? "0" + QByteArray::number(channel) : QByteArray::number(channel);
    qDebug() << " Final Channel Number " << text;
    return text;
}

QByteArray PortTypePrefix(quint8 serverType, quint32 port)
{
    if (serverType == kQrbServer) {
        switch (port) {
        case 0: return "NONE";
        case kQrbPortSip: return "SIP";
        case BlfSubscription::kNoQrbTrunkPort: return {};
        default: break;
        }
    } else {
        switch (port) {
        case 0: return "NONE";
        case 3: return "CO";
        case kPortBri: return "BRI";
        case kPortT1E1: return "T1E1";
        case kPortEnm: return "ENM";
        case kPortMobile: return "MOB";
        case kPortSip: return "SIP";
        case 35: return "LD";
        case BlfSubscription::kNoTrunkPort: return {};
        default: break;
        }
    }
    qDebug() << "Invalid Port";
    return {};
}

// The tag's text of a record element, at most max characters.
QByteArray ChildText(ezxml_t rec, const char *tag, int max)
{
    return QByteArray(EzXml_GetNextChildDataStrByTag(rec, tag)).left(max);
}

QByteArray Escaped(const char *text)
{
    char *esc = ezxml_escape(text);
    const QByteArray out(esc);
    std::free(esc);
    return out;
}

quint32 ReadU32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Puts rec at the position of its key index: 255 leaves nothing, a bad or
// repeated index is dropped. taken marks the positions already filled.
void Place(BlfCnfg_t *keys, bool *taken, int id, const BlfCnfg_t &rec, int element)
{
    if (id == BLF_KEY_INDEX_NONE)
        return;
    if (id < 0 || id >= BLF_KEY_MAX) {
        qWarning() << " Invalid bLFCnfgId for Index=" << element << "id" << id;
        return;
    }
    if (taken[id]) {
        qWarning() << " Repeated bLFCnfgId for Index=" << element << "id" << id << "dropped";
        return;
    }
    taken[id] = true;
    keys[id] = rec;
    keys[id].keyIndex = quint8(id);
}

}  // namespace

BlfSubscription::BlfSubscription() : BaseConfig(nullptr)
{
    registerDbObj(true);
    if (migrateBlfListCnfg(mKeys)) {
        save();
        return;
    }
    if (xmlParserBLFListCnfg(mKeys))
        validatePreviousData(mKeys);
    else
        save();
}

void BlfSubscription::freeRecord(BlfCnfg_t &k)
{
    std::memset(&k, 0, sizeof k);
    k.keyIndex = BLF_KEY_INDEX_NONE;
    k.blfType = BLF_TYPE_FREE;
    k.trunkPort = kNoTrunkPort;
    k.qrbTrunkPort = kNoQrbTrunkPort;
    k.channelNumber = kNoChannel;
}

void BlfSubscription::setDefaultDb()
{
    mVersion = kVersion;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        freeRecord(mKeys[p]);
        std::memset(&mSubscribed[p], 0, sizeof mSubscribed[p]);
        mSubscribed[p].keyIndex = BLF_KEY_INDEX_NONE;
        setStatus(p, "", BLF_STATUS_NONE);
    }
}

quint8 BlfSubscription::serverType()
{
    quint8 type = 0;
    emit sigGetServerType(&type);
    return type;
}

quint32 BlfSubscription::portOf(const BlfCnfg_t &k, quint8 type) const
{
    return type == kQrbServer ? k.qrbTrunkPort : k.trunkPort;
}

bool BlfSubscription::save()
{
    return prepareXmlBLFListCnfg(mKeys);
}

void BlfSubscription::setStatus(int position, const char *number, quint32 status)
{
    BlfStatusInfo_t &s = mStatus[position];
    std::memset(&s, 0, sizeof s);
    std::strncpy(s.number, number, sizeof s.number - 1);
    s.status = status;
}

QByteArray BlfSubscription::makeTrunkDialString(const QByteArray &number, quint32 portType,
                                                const QByteArray &channel)
{
    const quint8 type = serverType();
    QByteArray text = PortTypePrefix(type, portType) + number;
    if (!channel.isEmpty()) {
        if (type == kQrbServer) {
            if (portType == kQrbPortSip && channel != "00")
                text += "CA" + channel;
        } else if (portType == kPortBri) {
            text += "CH0" + channel;
        } else if (portType == kPortT1E1) {
            text += "CH" + channel;
        } else if (portType == kPortSip && channel != "00") {
            text += "CA" + channel;
        }
    }
    qDebug() << " In make String trunkStringPtr " << text;
    return text;
}

QByteArray BlfSubscription::powerOnDialString(const BlfCnfg_t &k, quint8 type)
{
    QByteArray channel;
    if (type != kQrbServer && k.trunkPort == kPortBri)
        channel = QByteArray::number(k.channelNumber);
    else
        channel = ChannelText(k.channelNumber);
    return makeTrunkDialString(Field(k.number), portOf(k, type), channel);
}

int BlfSubscription::fillSubscription(BlfSubInfo_t *list)
{
    std::memset(list, 0, sizeof *list);
    const quint8 type = serverType();
    int j = 0;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        const BlfCnfg_t &k = mKeys[p];
        if (!IsProgrammed(k.blfType))
            continue;
        // A trunk key without a port under this server type has no dial
        // string; neither has a text too long for the list.
        const bool noPort = k.blfType == BLF_TYPE_TRUNK && PortTypePrefix(type, portOf(k, type)).isEmpty();
        const QByteArray text = k.blfType == BLF_TYPE_TRUNK ? powerOnDialString(k, type) : Field(k.number);
        if (noPort || text.size() >= BLF_SUB_NUMBER_LEN) {
            qWarning() << " Key" << p << "not subscribed: no port or number too long" << text;
            std::memset(&mSubscribed[p], 0, sizeof mSubscribed[p]);
            mSubscribed[p].keyIndex = k.keyIndex;
            setStatus(p, "", 0);
            continue;
        }
        if (k.blfType == BLF_TYPE_EXTENSION || k.blfType == BLF_TYPE_TRUNK)
            Put(list->number[j++], text);
        mSubscribed[p].keyIndex = k.keyIndex;
        Put(mSubscribed[p].number, text);
        setStatus(p, text.constData(), 0);
    }
    list->count = quint8(j);
    return j;
}

bool BlfSubscription::sendList(subIeSignal_e subIe, const char *number)
{
    BlfSubInfo_t list;
    std::memset(&list, 0, sizeof list);
    list.count = 1;
    std::strncpy(list.number[0], number, sizeof list.number[0] - 1);
    CnfgKit::LogTx(objectName(), "BLF number = ", number);
    return submitSignalData(IE_SIGNAL_TYPE_BLF_CNFG, subIe, &list, sizeof list);
}

void BlfSubscription::sendBlfSubscriptionPowerOn()
{
    BlfSubInfo_t list;
    const int count = fillSubscription(&list);
    if (count == 0 || submitSignalData(IE_SIGNAL_TYPE_BLF_CNFG, subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE),
                                       &list, sizeof list)) {
        makeAllIdlleState();
        emit sigEnableAllsoftDssKey();
    } else {
        qDebug() << objectName() << kNotReady;
    }
}

void BlfSubscription::sendBlfSubscriptionForOpenEvent()
{
    qDebug() << " sendBlfSubscriptionForOpenEvent ";
    BlfSubInfo_t list;
    if (fillSubscription(&list) > 0 &&
        !submitSignalData(IE_SIGNAL_TYPE_BLF_CNFG, subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), &list,
                          sizeof list))
        qDebug() << objectName() << kNotReady;
}

bool BlfSubscription::isBlfSubscriptionForExtension(quint8 keyIndex, quint8 blfType, QString number)
{
    qDebug() << "isBlfSubscriptionForExtension" << keyIndex << blfType << number;
    const QByteArray num = number.toLatin1();
    if (num.isEmpty()) {
        qDebug() << " Invalid Number in isBlfSubscriptionForExtension";
        return false;
    }
    if (!IsExtension(blfType)) {
        qDebug() << " Invalid Blf type in isBlfSubscriptionForExtension";
        return false;
    }
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << " Invalid Key Index in isBlfSubscriptionForExtension";
        return false;
    }
    BlfCnfg_t &k = mKeys[keyIndex];
    if (num.size() >= int(sizeof k.number) || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or number too long in isBlfSubscriptionForExtension";
        return false;
    }
    freeRecord(k);
    k.keyIndex = keyIndex;
    k.blfType = blfType;
    Put(k.number, num);
    mSubscribed[keyIndex].keyIndex = keyIndex;
    Put(mSubscribed[keyIndex].number, num);
    setStatus(keyIndex, num.constData(), 0);
    if (!save())
        return false;
    if (blfType == BLF_TYPE_EXTENSION &&
        !sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), num.constData())) {
        qDebug() << objectName() << kNotReady << num;
        return false;
    }
    statusUpdate(num.constData(), 0, blfType);
    return true;
}

bool BlfSubscription::isBlfSubscriptionForTrunk(quint8 keyIndex, QString number, quint8 portType,
                                                QString channelNumber)
{
    qDebug() << "isBlfSubscriptionForTrunk" << keyIndex << number << portType << channelNumber;
    const quint8 type = serverType();
    const QByteArray num = number.toLatin1();
    const QByteArray channelIn = channelNumber.toLatin1();
    const quint8 channel = channelIn == "00" || channelIn.isEmpty() ? kNoChannel : quint8(channelIn.toUInt());
    const QByteArray channelText =
        type != kQrbServer && portType == kPortBri ? QByteArray::number(channel) : channelIn;
    qDebug() << " tmpChannelNumString " << channelText;
    if (num.isEmpty()) {
        qDebug() << " Invalid Number in isBlfSubscriptionForTrunk";
        return false;
    }
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << " Invalid Key Index in isBlfSubscriptionForTrunk";
        return false;
    }
    if ((type == kQrbServer && portType == kNoQrbTrunkPort) || (type != kQrbServer && portType == kNoTrunkPort) ||
        PortTypePrefix(type, portType).isEmpty()) {
        qDebug() << " Invalid Port Type in isBlfSubscriptionForTrunk";
        return false;
    }
    BlfCnfg_t &k = mKeys[keyIndex];
    const QByteArray dial = makeTrunkDialString(num, portType, channelText);
    if (num.size() >= int(sizeof k.number) || dial.size() >= BLF_SUB_NUMBER_LEN || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or number too long in isBlfSubscriptionForTrunk" << dial;
        return false;
    }
    freeRecord(k);
    k.keyIndex = keyIndex;
    k.blfType = BLF_TYPE_TRUNK;
    Put(k.number, num);
    (type == kQrbServer ? k.qrbTrunkPort : k.trunkPort) = portType;
    k.channelNumber = channel;
    if (!save())
        return false;
    qDebug() << " trunkString " << dial;
    mSubscribed[keyIndex].keyIndex = keyIndex;
    Put(mSubscribed[keyIndex].number, dial);
    setStatus(keyIndex, dial.constData(), 0);
    if (!sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), dial.constData())) {
        qDebug() << objectName() << kNotReady;
        return false;
    }
    statusUpdate(dial.constData(), 0, BLF_TYPE_TRUNK);
    return true;
}

bool BlfSubscription::submitGlobalContactSoftKey(quint8 keyIndex, QString index, QString name, QString number)
{
    qDebug() << "submitGlobalContactSoftKey" << keyIndex << index << name << number;
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << " Invalid Key Index in submitGlobalContactSoftKey";
        return false;
    }
    if (name.isEmpty() && number.isEmpty()) {
        qDebug() << " Invalid Name and Number in submitGlobalContactSoftKey";
        return false;
    }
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
    freeRecord(k);
    k.blfType = BLF_TYPE_CORPORATE;
    k.keyIndex = keyIndex;
    Put(k.number, num);
    k.contactIndex = contact;
    mSubscribed[keyIndex].keyIndex = keyIndex;
    Put(mSubscribed[keyIndex].number, num);
    setStatus(keyIndex, num.constData(), BLF_STATUS_NONE);
    if (!save())
        return false;
    emit sigUpdateSoftKeyHomescreen(keyIndex, name.left(int(sizeof k.name) - 1), BLF_TYPE_CORPORATE);
    return true;
}

bool BlfSubscription::submitExternalContactSoftKey(quint8 keyIndex, QString name, QString number)
{
    qDebug() << "submitExternalContactSoftKey" << keyIndex << name << number;
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << " Invalid Key Index in submitExternalContactSoftKey";
        return false;
    }
    if (number.isEmpty()) {
        qDebug() << " Invalid Number in submitExternalContactSoftKey";
        return false;
    }
    BlfCnfg_t &k = mKeys[keyIndex];
    const QByteArray num = number.toLatin1();
    const QByteArray nm = name.toLatin1();
    if (num.size() >= int(sizeof k.number) || nm.size() >= int(sizeof k.name) || k.blfType != BLF_TYPE_FREE) {
        qWarning() << " Key" << keyIndex << "not free or text too long in submitExternalContactSoftKey";
        return false;
    }
    freeRecord(k);
    k.keyIndex = keyIndex;
    k.blfType = BLF_TYPE_EXTERNAL;
    Put(k.number, num);
    Put(k.name, nm);
    mSubscribed[keyIndex].keyIndex = keyIndex;
    Put(mSubscribed[keyIndex].number, num);
    setStatus(keyIndex, num.constData(), BLF_STATUS_NONE);
    if (!save())
        return false;
    emit sigUpdateSoftKeyHomescreen(keyIndex, caption(k), BLF_TYPE_EXTERNAL);
    return true;
}

bool BlfSubscription::removeBlfSubscription(quint8 keyIndex)
{
    if (keyIndex >= BLF_KEY_MAX)
        return false;
    const QByteArray number = Field(mSubscribed[keyIndex].number);
    qDebug() << " remove the BLF number  " << number;
    const int pos = findKey(keyIndex);
    const quint32 type = pos < 0 ? quint32(BLF_TYPE_FREE) : mKeys[pos].blfType;
    if (type == BLF_TYPE_EXTENSION || type == BLF_TYPE_TRUNK) {
        if (!sendList(subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_UNSUBSCRIBE), number.constData())) {
            qDebug() << objectName() << kNotReady;
            return false;
        }
        statusUpdate(number.constData(), BLF_STATUS_NONE, type);
    } else if (type == BLF_TYPE_INTERCOM) {
        statusUpdate(number.constData(), BLF_STATUS_NONE, type);
    } else {
        emit sigUpdateSoftKeyHomescreen(keyIndex, QString(), BLF_TYPE_FREE);
    }
    freeRecord(mKeys[keyIndex]);
    if (!save())
        return false;
    std::memset(&mSubscribed[keyIndex], 0, sizeof mSubscribed[keyIndex]);
    mSubscribed[keyIndex].keyIndex = BLF_KEY_INDEX_NONE;
    setStatus(keyIndex, "", BLF_STATUS_NONE);
    return true;
}

bool BlfSubscription::isCnfgNumber(quint8 blfType, QString number)
{
    const QByteArray num = number.toLatin1();
    for (const BlfCnfg_t &k : mKeys) {
        if (blfType == BLF_TYPE_CORPORATE) {
            if (k.contactIndex != 0 && k.contactIndex == num.toUInt())
                return true;
        } else if (IsExtension(k.blfType) && Field(k.number) == num) {
            return true;
        }
    }
    return false;
}

bool BlfSubscription::isCnfgTrunk(QString number, quint8 trunkPort, QString channelNumber)
{
    const quint8 type = serverType();
    const QByteArray num = number.toLatin1();
    const quint32 sipPort = type == kQrbServer ? kQrbPortSip : kPortSip;
    const quint8 channel =
        trunkPort == sipPort && channelNumber == QLatin1String("00") ? kNoChannel : quint8(channelNumber.toUInt());
    for (const BlfCnfg_t &k : mKeys) {
        if (portOf(k, type) != trunkPort || Field(k.number) != num)
            continue;
        const bool channelCounts =
            type == kQrbServer ? trunkPort == kQrbPortSip
                               : trunkPort == kPortBri || trunkPort == kPortT1E1 || trunkPort == kPortSip;
        if (!channelCounts || k.channelNumber == channel)
            return true;
    }
    return false;
}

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

int BlfSubscription::findKeyIndexForStatus(const QByteArray &number, quint32 blfType) const
{
    if (IsExtension(blfType)) {
        for (const BlfCnfg_t &k : mKeys)
            if (k.blfType == blfType && Field(k.number) == number)
                return k.keyIndex;
    } else if (blfType == BLF_TYPE_TRUNK) {
        for (int p = 0; p < BLF_KEY_MAX; ++p)
            if (Field(mSubscribed[p].number) == number && mKeys[p].blfType == BLF_TYPE_TRUNK)
                return mKeys[p].keyIndex;
    }
    return BLF_KEY_INDEX_NONE;
}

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
    if (keyIndex >= BLF_KEY_MAX) {
        qDebug() << "keyIndex not present in updateBlfStatus ";
        return;
    }
    BlfStatusInfo_t &s = mStatus[keyIndex];
    s = blfStatuInfo;
    s.number[sizeof s.number - 1] = '\0';
    s.calledpartyNumber[sizeof s.calledpartyNumber - 1] = '\0';
    const int p = findKey(quint8(keyIndex));
    emit sigUpdateBlfInfo(s, quint8(keyIndex), p < 0 ? quint8(BLF_TYPE_FREE) : quint8(mKeys[p].blfType));
}

void BlfSubscription::statusUpdate(const char *number, quint32 status, quint32 blfType)
{
    BlfStatusInfo_t info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.number, number, sizeof info.number - 1);
    info.status = status;
    updateBlfStatus(info, BlfType_e(blfType), false);
}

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

void BlfSubscription::toExternal(BlfCnfg_t &k)
{
    k.blfType = BLF_TYPE_EXTERNAL;
    k.contactIndex = 0;
    std::memset(k.name, 0, sizeof k.name);
    emit sigUpdateSoftKeyHomescreen(k.keyIndex, QString::fromLatin1(Field(k.number)), BLF_TYPE_EXTERNAL);
}

void BlfSubscription::syncGlobalContactKeys()
{
    // Without a directory nothing can be looked up: the keys stay as they are.
    if (!isSignalConnected(QMetaMethod::fromSignal(&BlfSubscription::sigGlobalContactSync)))
        return;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        BlfCnfg_t &k = mKeys[p];
        if (k.blfType != BLF_TYPE_CORPORATE || k.number[0] == '\0')
            continue;
        // Room beyond the 17 bytes the directory fills.
        char number[64] = {};
        char name[64] = {};
        emit sigGlobalContactSync(NumberType_e(1), k.contactIndex, number, name);
        const QByteArray dirNumber = QByteArray(number, int(strnlen(number, sizeof number))).left(16);
        const QByteArray dirName = QByteArray(name, int(strnlen(name, sizeof name))).left(int(sizeof k.name) - 1);
        if (!dirNumber.isEmpty() && !dirName.isEmpty()) {
            Put(k.number, dirNumber);
            Put(mSubscribed[p].number, dirNumber);
            emit sigUpdateSoftKeyHomescreen(k.keyIndex, QString::fromLatin1(dirName), BLF_TYPE_CORPORATE);
        } else {
            toExternal(k);
        }
    }
    if (!save())
        qWarning() << " Failed to write the BLF File in Global Contact Sync";
}

void BlfSubscription::updateBLFGlobalContact(GlobalContactCnfg_t globalContactCnfg)
{
    if (globalContactCnfg.index == 0)
        return;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        BlfCnfg_t &k = mKeys[p];
        if (k.contactIndex != globalContactCnfg.index)
            continue;
        const QByteArray number = Field(globalContactCnfg.number);
        Put(k.number, number);
        Put(k.name, Field(globalContactCnfg.name));
        Put(mSubscribed[p].number, number);
        emit sigUpdateSoftKeyHomescreen(quint8(p), QString::fromLatin1(Field(k.name)), quint8(k.blfType));
        save();
        return;
    }
}

void BlfSubscription::removeGlobalContact(quint16 contactIndex)
{
    if (contactIndex == 0)
        return;
    for (BlfCnfg_t &k : mKeys) {
        if (k.contactIndex != contactIndex)
            continue;
        toExternal(k);
        save();
        return;
    }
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

// blflist.cnfg: version byte 1, then 18 records of 28 bytes.
bool BlfSubscription::migrateBlfListCnfg(BlfCnfg_t *keys)
{
    const std::string path = SysPath(CnfgKit::FilePath(BLF_LIST_CNFG_FILE).c_str());
    std::ifstream in(path, std::ios::binary);
    char version = 0;
    if (!in.read(&version, 1) || quint8(version) != mVersion) {
        qDebug() << "Failed to match Version of file" << BLF_LIST_CNFG_FILE << int(quint8(version));
        return false;
    }
    char old[kOldRecords * kOldRecordLen];
    if (!in.read(old, sizeof old)) {
        qDebug() << "Failed to read data to file for BLf Config file ";
        return false;
    }
    bool taken[BLF_KEY_MAX] = {};
    for (int i = 0; i < kOldRecords; ++i) {
        const char *o = old + i * kOldRecordLen;
        BlfCnfg_t rec;
        freeRecord(rec);
        rec.blfType = ReadU32(o + 4);
        Put(rec.number, QByteArray(o + 8, int(strnlen(o + 8, 8))));
        rec.trunkPort = ReadU32(o + 16);
        rec.qrbTrunkPort = ReadU32(o + 20);
        rec.channelNumber = quint8(o[24]);
        Place(keys, taken, quint8(o[0]), rec, i);
    }
    qDebug() << " After Reading File ";
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        qDebug() << " blfCnfg[" << p << "].index " << keys[p].keyIndex << "].type " << keys[p].blfType
                 << "].number " << Field(keys[p].number) << "].trunkPort " << keys[p].trunkPort
                 << "].channelNumber " << keys[p].channelNumber << "].contactIndex " << keys[p].contactIndex
                 << "].name " << Field(keys[p].name);
    in.close();
    if (unlink(path.c_str()) != 0)
        qWarning() << "Failed to remove" << path.c_str() << std::strerror(errno);
    return true;
}

bool BlfSubscription::xmlParserBLFListCnfg(BlfCnfg_t *keys)
{
    if (keys == nullptr) {
        qDebug() << "Invalid data recived in xmlParserBLFListCnfg \n ";
        return false;
    }
    const std::string path = SysPath(CnfgKit::FilePath(BLF_LIST_XML_FILE).c_str());
    if (access(path.c_str(), R_OK) != 0) {
        qDebug() << "Failed to open config file" << path.c_str();
        return false;
    }
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, path.c_str()))
        return false;
    const char *tag = EzXml_GetHndlTagName(root);
    bool ok = true;
    if (tag == nullptr) {
        qDebug() << " Not a xml file ";
        ok = false;
    } else if (std::strcmp(tag, "BLFLIST_CNFG") != 0) {
        qDebug() << "Invalid Xml File, <BLFLIST_CNFG> head not found ";
        ok = false;
    }
    bool taken[BLF_KEY_MAX] = {};
    int n = 0;
    for (ezxml_t e = ok ? ezxml_child(root, "BLF_Index") : nullptr; e != nullptr; e = e->next, ++n) {
        if (n >= BLF_KEY_MAX) {
            qWarning() << " More than" << BLF_KEY_MAX << "BLF_Index elements: the rest dropped";
            break;
        }
        const char *idText = ezxml_attr(e, "id");
        char *end = nullptr;
        const long id = idText != nullptr ? std::strtol(idText, &end, 10) : -1;
        if (idText == nullptr || end == idText || *end != '\0') {
            qWarning() << " Missing bLFCnfgId for Index=" << n;
            continue;
        }
        qDebug() << " __Index[" << n << "]__=" << id;
        BlfCnfg_t rec;
        freeRecord(rec);
        rec.blfType = quint8(EzXml_GetNextChildDataValueByTag(e, "BLF_TYPE"));
        Put(rec.number, ChildText(e, "NUMBER", 16));
        rec.trunkPort = quint8(EzXml_GetNextChildDataValueByTag(e, "TRUNK_PORT"));
        if (ezxml_child(e, "QRB_TRUNK_PORT") != nullptr)
            rec.qrbTrunkPort = quint8(EzXml_GetNextChildDataValueByTag(e, "QRB_TRUNK_PORT"));
        rec.channelNumber = quint8(EzXml_GetNextChildDataValueByTag(e, "CHANNEL_NUMBER"));
        rec.contactIndex = quint32(EzXml_GetNextChildDataValueByTag(e, "CONTACT_INDEX"));
        Put(rec.name, ChildText(e, "NAME", 12));
        qDebug() << " __BLF_Type[" << n << "]__=" << rec.blfType << " __BLF_Number__=" << Field(rec.number)
                 << " __BLF_Trunk_Port__=" << rec.trunkPort << rec.qrbTrunkPort
                 << " __BLF_Channel_Num__=" << rec.channelNumber << " __BLF_Contact_Index__=" << rec.contactIndex
                 << " __BLF_Name__=" << Field(rec.name);
        Place(keys, taken, int(id), rec, n);
    }
    EzXml_FreeXmlHndl(root);
    return ok;
}

void BlfSubscription::validatePreviousData(BlfCnfg_t *keys)
{
    qDebug() << " BlfSubscription::validatePreviousData";
    for (int k = 0; k < BLF_KEY_MAX; ++k) {
        if (!IsExtension(keys[k].blfType))
            continue;
        for (int j = k + 1; j < BLF_KEY_MAX; ++j) {
            if (IsExtension(keys[j].blfType) && Field(keys[j].number) == Field(keys[k].number)) {
                qDebug() << " INVALID DATA AT INDEX :" << j << " NUMBER :" << Field(keys[j].number);
                freeRecord(keys[j]);
            }
        }
    }
    prepareXmlBLFListCnfg(keys);
}

// Written whole to a temporary file and renamed; texts escaped.
bool BlfSubscription::prepareXmlBLFListCnfg(const BlfCnfg_t *keys)
{
    if (keys == nullptr) {
        qDebug() << "Invalid data recived in prepareXmlBLFListCnfg \n ";
        return false;
    }
    QByteArray text = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<BLFLIST_CNFG>\n";
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        const BlfCnfg_t &k = keys[p];
        text += "<BLF_Index id=\"" + QByteArray::number(k.keyIndex) + "\">\n";
        text += "<BLF_TYPE>" + QByteArray::number(k.blfType) + "</BLF_TYPE>\n";
        text += "<NUMBER>" + Escaped(Field(k.number).constData()) + "</NUMBER>\n";
        text += "<TRUNK_PORT>" + QByteArray::number(k.trunkPort) + "</TRUNK_PORT>\n";
        text += "<QRB_TRUNK_PORT>" + QByteArray::number(k.qrbTrunkPort) + "</QRB_TRUNK_PORT>\n";
        text += "<CHANNEL_NUMBER>" + QByteArray::number(k.channelNumber) + "</CHANNEL_NUMBER>\n";
        text += "<CONTACT_INDEX>" + QByteArray::number(k.contactIndex) + "</CONTACT_INDEX>\n";
        text += "<NAME>" + Escaped(Field(k.name).constData()) + "</NAME>\n";
        text += "</BLF_Index>\n";
    }
    text += "</BLFLIST_CNFG>\n";
    if (!CnfgWriteImage(CnfgKit::FilePath(BLF_LIST_XML_FILE).c_str(), CNFG_NO_VERSION, text.constData(),
                        size_t(text.size()))) {
        qWarning() << "Failed to open config file" << BLF_LIST_XML_FILE;
        return false;
    }
    return true;
}
