// The BLF key table (IE 25): its record, the dial strings of its keys and
// the subscriptions sent to the daemon.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"
#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

using namespace blfkeys;

namespace {

// "0" and the digit for 0-9, the decimal number above; empty for none.
QByteArray ChannelText(quint8 channel)
{
    // The no-channel mark 255 has to be caught before formatting, since it would otherwise come
    // out as the text "255".
    if (channel == BlfSubscription::kNoChannel) {
        qDebug() << " Invalid Channel Number ";
        return {};
    }
    // Channel 5 gives "05" and channel 12 gives "12". Channel 0 gives "00", the text
    // makeTrunkDialString compares with to leave the suffix off.
    const QByteArray text = channel < 10 ? "0" + QByteArray::number(channel) : QByteArray::number(channel);
    qDebug() << " Final Channel Number " << text;
    return text;
}

}  // namespace

DESK_MODEL(BlfSubscription);

BlfSubscription::BlfSubscription() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // When the migration returns true its keys are saved as XML at once and the parser is skipped,
    // so reading the XML file cannot replace the table just taken over.
    if (migrateBlfListCnfg(mKeys)) {
        save();
        return;
    }
    // A parsed table is validated in place; when parsing fails, the table held at that moment is
    // written out, so a file can be found at the next start.
    if (xmlParserBLFListCnfg(mKeys))
        validatePreviousData(mKeys);
    else
        save();
}

void BlfSubscription::freeRecord(BlfCnfg_t &k)
{
    // Zeroing alone does not free a key: 0 is a valid key index, and the ports and the channel
    // have their own marks for none (38, 25 and 255). Only contactIndex uses 0 for none.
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
    // mKeys, mSubscribed and mStatus share one position per key, so all three are reset together.
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        freeRecord(mKeys[p]);
        std::memset(&mSubscribed[p], 0, sizeof mSubscribed[p]);
        mSubscribed[p].keyIndex = BLF_KEY_INDEX_NONE;
        setStatus(p, "", BLF_STATUS_NONE);
    }
}

// Asks for the type through a signal whose receiver writes into the local variable. The receiver
// must therefore run before emit returns; with none connected the type stays 0.
quint8 BlfSubscription::serverType()
{
    quint8 type = 0;
    emit sigGetServerType(&type);
    return type;
}

quint32 BlfSubscription::portOf(const BlfCnfg_t &k, quint8 type) const
{
    // A record keeps a port for each of the two server families, and only the one matching the
    // current type counts.
    return type == kQrbServer ? k.qrbTrunkPort : k.trunkPort;
}

bool BlfSubscription::save()
{
    return prepareXmlBLFListCnfg(mKeys);
}

void BlfSubscription::setStatus(int position, const char *number, quint32 status)
{
    BlfStatusInfo_t &s = mStatus[position];
    // The entry is cleared first and at most size - 1 characters are copied, so the text stays
    // terminated. For the same reason number must not point into this entry.
    std::memset(&s, 0, sizeof s);
    std::strncpy(s.number, number, sizeof s.number - 1);
    s.status = status;
}

// Builds prefix, number and channel suffix. Number "12" with channel "05" ends in "12CH05" on a
// T1/E1 port and in "12CA05" on a SIP port; an empty channel adds nothing.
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
            // The zero is added here, so a BRI caller passes the bare digit: "2" gives "CH02",
            // while a padded "02" would give "CH002".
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
    // BRI takes the unpadded number because makeTrunkDialString adds the zero itself; the other
    // ports need the two-digit text.
    if (type != kQrbServer && k.trunkPort == kPortBri)
        channel = QByteArray::number(k.channelNumber);
    else
        channel = ChannelText(k.channelNumber);
    return makeTrunkDialString(Field(k.number), portOf(k, type), channel);
}

// Fills the list for the daemon and, as a side effect, resets the subscribed number and status of
// each programmed key. List slots are packed while the key tables stay positional: with an
// extension on key 0 and a trunk on key 4, the list uses slots 0 and 1.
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
        // The limit is >= because a text of exactly BLF_SUB_NUMBER_LEN characters would leave no
        // room for the terminator.
        if (noPort || text.size() >= BLF_SUB_NUMBER_LEN) {
            qWarning() << " Key" << p << "not subscribed: no port or number too long" << text;
            // The old subscribed number and status are wiped so that they do not outlive a key
            // that is no longer subscribed.
            std::memset(&mSubscribed[p], 0, sizeof mSubscribed[p]);
            mSubscribed[p].keyIndex = k.keyIndex;
            setStatus(p, "", 0);
            continue;
        }
        // Other programmed kinds take no list slot, yet their number and a fresh status are still
        // recorded below.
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
    // The IE has a fixed size whatever the count, so the unused entries are zeroed before they are
    // sent.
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
    // With nothing to subscribe no IE is sent, but the keys are still set idle and enabled. A
    // submit that returns false does neither.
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
    // Unlike at power-on, the keys are neither idled nor enabled here. The statuses have already
    // been reset by fillSubscription, even if the submit then fails.
    if (fillSubscription(&list) > 0 &&
        !submitSignalData(IE_SIGNAL_TYPE_BLF_CNFG, subIeSignal_e(SUB_IE_SIGNAL_TYPE_BLF_SUBSCRIBE), &list,
                          sizeof list))
        qDebug() << objectName() << kNotReady;
}
