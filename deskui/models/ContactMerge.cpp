// One status per number from presence reports and BLF line states: the
// presence table of the buddies, the merge of the two sources and what it
// pushes to the rows, the call logs and the home screen's keys.
#include "Contact.h"

#include "CnfgKit.h"

#include <QDebug>

#include <cstring>

namespace {

// Rows hold both sources in one range of values: presence uses 0 to 5, BLF states 0 to 4 are
// shifted by kBlfBase to 6 to 10, and 255 means none. A ringing line, 2, is therefore shown as 8,
// while 6 in a presence report means that presence is off.
const quint8 kPresenceOff = 6;
const quint8 kBlfBase = 6;
const quint8 kNoStatus = 255;
const quint8 kNoKey = 255;
const quint8 kKeyFree = 5;
const quint8 kKeyTrunk = 2;
const quint32 kBlfGone = 5;

QString BlfStatusText(quint32 status)
{
    switch (status) {
    case 0: return QStringLiteral("Idle");
    case 1: return QStringLiteral("Busy");
    case 2: return QStringLiteral("Ringing");
    case 3:
    case 4: return QStringLiteral("On hold");
    case 5: return QString();
    default:
        qDebug() << " Invalid status recived ";
        return QString();
    }
}

template <size_t N>
QByteArray Field(const char (&field)[N])
{
    return QByteArray(field, int(strnlen(field, N)));
}

}  // namespace

PresenceStatusInfo_t Contact::getPresenceInfo(const QByteArray &number) const
{
    // Gives back a copy of the entry. Without one the status is 0, just as for a stored 0, so only
    // the blank number tells the two apart.
    for (const PresenceStatusInfo_t &p : presenceInfo)
        if (p.number[0] != '\0' && Field(p.number) == number)
            return p;
    PresenceStatusInfo_t none;
    std::memset(&none, 0, sizeof(none));
    return none;
}

void Contact::updatePresenceData(PresenceStatusInfo_t presenceStatus)
{
    PresenceStatusInfo_t p = presenceStatus;
    p.number[sizeof(p.number) - 1] = '\0';
    p.presenceMsg[sizeof(p.presenceMsg) - 1] = '\0';
    const QByteArray number = Field(p.number);
    qDebug().noquote() << QStringLiteral("\"%1\"").arg(objectName()) << " Updating presence status for Conatct number "
                       << number << " status is " << p.status << " Msg is " << Field(p.presenceMsg);
    if (number.isEmpty()) {
        qDebug() << "Number blank in updatePresenceData";
        return;
    }
    // Higher values would run into the range the rows use for BLF states, so the report is dropped
    // before it reaches the table.
    if (p.status > kPresenceOff) {
        qWarning() << "Contact: presence status out of range" << p.status;
        return;
    }
    if (getBuddyIndex(QString::fromLatin1(number)) != 0) {
        int at = -1;
        bool match = false;
        // Entries lie packed from slot 0, so the first blank number ends the search and is also
        // where a new buddy goes. With three entries stored, an unknown number gets slot 3.
        for (int i = 0; i < kBuddyMax; ++i) {
            if (presenceInfo[i].number[0] == '\0') {
                at = i;
                break;
            }
            if (Field(presenceInfo[i].number) == number) {
                at = i;
                match = true;
                break;
            }
        }
        if (match && p.status == kPresenceOff) {
            // Moving the later entries down closes the gap that would otherwise end the search
            // above too early; for the last slot the move is of zero bytes.
            std::memmove(&presenceInfo[at], &presenceInfo[at + 1], size_t(kBuddyMax - 1 - at) * sizeof(p));
            std::memset(&presenceInfo[kBuddyMax - 1], 0, sizeof(p));
            presenceInfo[kBuddyMax - 1].status = kPresenceOff;
        } else if (at >= 0) {
            presenceInfo[at] = p;
        } else {
            qDebug() << "Contact: presence table full, report not stored" << number;
        }
        qDebug() << " buddy Index " << at << " isPresnceNumberPresent " << (match ? "true" : "false");
    }
    BlfStatusInfo_t blf;
    std::memset(&blf, 0, sizeof(blf));
    updateBlfAndPresenceInfo(blf, p, kNoKey, kKeyFree);
}

void Contact::updateBlfInfo(BlfStatusInfo_t blfStatuInfo, quint8 keyIndex, quint8 blfType)
{
    blfStatuInfo.number[sizeof(blfStatuInfo.number) - 1] = '\0';
    // An all-zero report has status 0, which is not kPresenceOff, so the merge does not take it
    // for an end of presence.
    PresenceStatusInfo_t none;
    std::memset(&none, 0, sizeof(none));
    updateBlfAndPresenceInfo(blfStatuInfo, none, keyIndex, blfType);
}

void Contact::pushPresence(const QByteArray &number, quint8 status, const QString &note)
{
    // Feeds a locally made status through updatePresenceData as if it had been reported, so the
    // table, rows, logs and keys all follow the same path. Overlong text is cut to leave the last
    // byte zero.
    PresenceStatusInfo_t p;
    std::memset(&p, 0, sizeof(p));
    std::memcpy(p.number, number.constData(), size_t(qMin(int(number.size()), int(sizeof(p.number)) - 1)));
    p.status = status;
    const QByteArray n = note.toLatin1();
    std::memcpy(p.presenceMsg, n.constData(), size_t(qMin(int(n.size()), int(sizeof(p.presenceMsg)) - 1)));
    updatePresenceData(p);
}

QString Contact::directoryName(const QByteArray &number)
{
    char name[26] = {};
    QByteArray n = number;
    getNameByNumber(NumberType_e(0), n.data(), name);
    return QString::fromLatin1(name);
}

// A filled blf.number makes this a BLF change, a blank one a presence report. A number known to
// one source shows that source's state. For a number known to both, a presence report or an idle
// line shows presence, and a line in use or the end of presence shows the line's state. Each path
// fills rowNumber, rowStatus and rowNote before calling rowUpdate, which captures them by
// reference.
void Contact::updateBlfAndPresenceInfo(BlfStatusInfo_t blf, PresenceStatusInfo_t presence, quint8 keyIndex,
                                       quint8 blfType)
{
    const QByteArray blfNumber = Field(blf.number);
    const QByteArray presenceNumber = Field(presence.number);
    qDebug() << " updateBlfAndPresenceInfo number " << blfNumber << " presenceInfo number " << presenceNumber;
    quint8 serverType = 0;
    // The answer comes back through the pointer during the emit, so the sigGet signals need
    // directly connected slots; a queued one would write after the value had been read.
    // Unanswered, the preset values stay.
    emit sigGetServerType(&serverType);
    quint8 portNumber = 128;
    quint8 trunkPort = serverType == 9 ? 25 : 38;
    quint8 foundKey = kNoKey;
    quint8 foundType = kKeyFree;

    QString name;
    if (blfType < 2) {
        name = directoryName(blfNumber);
        if (name.isEmpty())
            name = QString::fromLatin1(blfNumber);
    } else if (!presenceNumber.isEmpty()) {
        name = directoryName(presenceNumber);
        if (name.isEmpty())
            name = QString::fromLatin1(presenceNumber);
    }
    QByteArray rowNumber;
    quint8 rowStatus = kNoStatus;
    QString rowNote;
    auto rowUpdate = [&] { updateContactPresence(rowNumber, rowStatus, rowNote); };

    bool combined = false;
    if (blfNumber.isEmpty()) {
        BlfStatusInfo_t local;
        std::memset(&local, 0, sizeof(local));
        QByteArray ask = presenceNumber;
        emit sigGetBlfStatus(ask.data(), &local);
        local.number[sizeof(local.number) - 1] = '\0';
        // A blank number in the answer means the number is on no key, so only the row changes.
        // Presence off leaves status 255 and no note.
        if (local.number[0] == '\0' && !presenceNumber.isEmpty()) {
            rowNumber = presenceNumber;
            if (presence.status != kPresenceOff) {
                rowStatus = quint8(presence.status);
                rowNote = QString::fromLatin1(Field(presence.presenceMsg));
            }
            rowUpdate();
            return;
        }
        combined = true;
    } else {
        qDebug() << " Update BLF Only " << blfNumber << " keyIndex " << keyIndex << " blfType " << blfType
                 << " blfStatusInfo.status " << blf.status;
        if (keyIndex == kNoKey) {
            qDebug() << " Invalid Key Index";
            return;
        }
        if (blfType >= kKeyFree) {
            qDebug() << " Invalid BLF type ";
            return;
        }
        // The name is still empty for a trunk, as only types 0 and 1 were looked up by BLF number,
        // so it comes from sigGetTrunkName or else from sigGetTrunkString.
        if (blfType == kKeyTrunk) {
            emit sigGetTrunkPortAndPortNumber(keyIndex, &portNumber, &trunkPort);
            qDebug() << " After the sigGetTrunkPortAndPortNumber  portNumber " << portNumber << " trunkPort "
                     << trunkPort;
            char trunkName[64] = {};
            emit sigGetTrunkName(portNumber, trunkPort, trunkName);
            trunkName[sizeof(trunkName) - 1] = '\0';
            if (trunkName[0] != '\0') {
                name = QString::fromLatin1(trunkName);
            } else {
                char keyText[64] = {};
                emit sigGetTrunkString(keyIndex, keyText);
                keyText[sizeof(keyText) - 1] = '\0';
                qDebug() << " tmpPortString " << keyText;
                if (name.isEmpty())
                    name = QString::fromLatin1(keyText);
                qDebug() << " name " << name;
            }
        }
        combined = getBuddyIndex(QString::fromLatin1(blfNumber)) != 0;
        if (!combined) {
            rowNumber = blfNumber;
            // Busy, 1, gives 7 with the text Busy. From 5 up the key is blanked and the row gets
            // the preset 255.
            if (blf.status < kBlfGone) {
                rowStatus = quint8(blf.status + kBlfBase);
                rowNote = BlfStatusText(blf.status);
                emit sigUpdateBlfInHomescreen(keyIndex, name, rowStatus, QString(), blfType);
            } else {
                qDebug() << " Remove the BLF Only " << blfNumber;
                emit sigUpdateBlfInHomescreen(keyIndex, QString(), kNoStatus, QString(), kKeyFree);
            }
            if (blfType != kKeyTrunk)
                rowUpdate();
            return;
        }
    }

    // A number that is both a buddy and on a key.
    foundKey = 0;
    // Both a presence report and a BLF change to idle pass this test, because the source without
    // news is all zero. A report shows its own status, an idle line the one stored for the buddy.
    if (presence.status != kPresenceOff && blf.status == 0) {
        const PresenceStatusInfo_t shown = presenceNumber.isEmpty() ? getPresenceInfo(blfNumber) : presence;
        QByteArray ask = presenceNumber.isEmpty() ? blfNumber : presenceNumber;
        emit sigGetKeyIndex(ask.data(), &foundKey);
        emit sigGetBlfType(ask.data(), &foundType);
        rowNumber = Field(shown.number);
        rowStatus = quint8(shown.status);
        rowNote = QString::fromLatin1(Field(shown.presenceMsg));
        emit sigUpdateBlfInHomescreen(foundKey, name, rowStatus, rowNote, foundType);
        rowUpdate();
        return;
    }
    if (blf.status == kBlfGone) {
        emit sigUpdateBlfInHomescreen(keyIndex, QString(), kNoStatus, QString(), kKeyFree);
        // With the line gone from the key, the row goes back to the buddy's stored presence.
        const PresenceStatusInfo_t stored = getPresenceInfo(blfNumber);
        rowNumber = Field(stored.number);
        rowStatus = quint8(stored.status);
        rowNote = QString::fromLatin1(Field(stored.presenceMsg));
        rowUpdate();
        return;
    }
    if (presence.status == kPresenceOff) {
        // Only a presence report gets here, with a blank blf, so the line's present state has to
        // be asked for again; busy, 1, becomes 7.
        BlfStatusInfo_t local;
        std::memset(&local, 0, sizeof(local));
        QByteArray ask = presenceNumber;
        emit sigGetBlfStatus(ask.data(), &local);
        local.number[sizeof(local.number) - 1] = '\0';
        rowNumber = Field(local.number);
        rowStatus = quint8(local.status + kBlfBase);
        rowNote = BlfStatusText(local.status);
    } else {
        // A line in use replaces presence only when the stored status is not 0. For 0, and equally
        // for no stored entry, key and row stay as they are.
        if (getPresenceInfo(blfNumber).status == 0) {
            qDebug() << " BLF + PRESNCE  PRESENCE_STATUS_ABSENT ";
            return;
        }
        rowNumber = blfNumber;
        rowStatus = quint8(blf.status + kBlfBase);
        rowNote = BlfStatusText(blf.status);
    }
    // A presence report brings no key index, so key and type are looked up by number for both
    // sources.
    QByteArray ask = rowNumber;
    emit sigGetBlfType(ask.data(), &foundType);
    emit sigGetKeyIndex(ask.data(), &foundKey);
    emit sigUpdateBlfInHomescreen(foundKey, name, rowStatus, QString(), foundType);
    rowUpdate();
}
