// The buddy list with its presence subscriptions, the presence status
// shown on station rows, favourites and call logs, and the favourites
// list with its file.
#include "Contact.h"

#include "CnfgKit.h"

#include "common/BlfPresence.h"
#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QDebug>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// Fits the seven-byte fields of mStationNumbers with one byte left for the terminator.
const int kBuddyNumberMax = 6;
const quint8 kPresenceAbsent = 0;
const quint8 kPresenceOff = 6;
const quint8 kNoStatus = 255;
const int kFavMax = 20;
const int kNoteMax = 100;

// The station index and number of a buddy request, checked.
bool BuddyArgs(quint16 index, const QString &number, QByteArray *latin)
{
    if (number.isEmpty()) {
        qDebug() << "Number is blank ";
        return false;
    }
    if (index == 0) {
        qDebug() << "INdex is blank 0 ";
        return false;
    }
    *latin = number.toLatin1();
    if (latin->size() > kBuddyNumberMax) {
        qWarning() << "Contact: buddy number too long" << number;
        return false;
    }
    return true;
}

QString Quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

}  // namespace

// Sends the numbers in messages of at most BUDDY_LIST_MAX each; one number more than that makes
// two messages, the second with count 1. An empty list sends nothing and gives true. Numbers are
// cut to BUDDY_NUMBER_LEN - 1 bytes, so the zeroed list keeps a terminator.
bool Contact::sendNumbers(subIeSignal_e subIe, const QList<QByteArray> &numbers)
{
    bool sent = true;
    for (int first = 0; first < numbers.size(); first += BUDDY_LIST_MAX) {
        BuddyNumberList_t list;
        std::memset(&list, 0, sizeof list);
        list.count = quint8(qMin(BUDDY_LIST_MAX, int(numbers.size()) - first));
        for (int k = 0; k < list.count; ++k) {
            const QByteArray &n = numbers.at(first + k);
            std::memcpy(list.number[k], n.constData(), size_t(qMin(int(n.size()), BUDDY_NUMBER_LEN - 1)));
        }
        // The call stands before && so that a failed batch does not stop the later ones; sent
        // stays false from then on.
        sent = submitSignalData(IE_SIGNAL_TYPE_PRESENCE_CNFG, subIe, &list, quint16(sizeof list)) && sent;
    }
    return sent;
}

bool Contact::isPresenceEnable(quint16 index) const
{
    for (const BuddyListCnfg_t &b : mBuddyList)
        if (b.stationIndex == index)
            return true;
    return false;
}

// Fills a slot, writes the file, subscribes and then shows Absent; a failure ends the chain with
// false. Steps already done stay, so after a failed send the buddy is still in the list and the
// file.
bool Contact::addBudyList(quint16 index, QString number)
{
    QByteArray n;
    if (!BuddyArgs(index, number, &n))
        return false;
    BuddyListCnfg_t *free = nullptr;
    // A blank number marks a free slot, which may lie between used ones after syncStationContact.
    for (BuddyListCnfg_t &b : mBuddyList)
        if (b.number[0] == '\0') {
            free = &b;
            break;
        }
    if (free == nullptr) {
        qDebug() << "Maximum 100 Entry Reach";
        emit sigMaximumBuddy();
        return false;
    }
    std::memset(free, 0, sizeof(*free));
    free->stationIndex = index;
    std::memcpy(free->number, n.constData(), size_t(n.size()));
    if (!buddyFileWriteCnfg())
        return false;
    if (!sendNumbers(SUB_IE_SIGNAL_TYPE_PRESENCE_ADD_BUDDY, {n})) {
        qDebug().noquote() << Quoted(objectName()) << "VOIP Application not ready while sending number for presence";
        return false;
    }
    qDebug().noquote() << Quoted(objectName()) << "Sending Presence Subscription for number " << number;
    // Comes after the slot is filled, because updatePresenceData stores a status only for a number
    // that getBuddyIndex finds.
    pushPresence(n, kPresenceAbsent, QStringLiteral("Absent"));
    return true;
}

// The index picks the entry to remove, while the number is what is shown and sent, so both must
// belong to the same buddy. The unsubscribe goes out even when no entry has the index.
bool Contact::removeBudyList(quint16 index, QString number)
{
    QByteArray n;
    if (!BuddyArgs(index, number, &n))
        return false;
    for (int k = 0; k < kBuddyMax; ++k) {
        if (mBuddyList[k].stationIndex != index)
            continue;
        qDebug().noquote() << Quoted(objectName()) << "Sending Unsubscribe  for number " << number;
        // Must run before the entry is removed, as updatePresenceData drops the stored status only
        // while getBuddyIndex still finds the number.
        pushPresence(n, kPresenceOff, QString());
        // Closes the gap; the last slot is then cleared because the move leaves its old content
        // there.
        std::memmove(&mBuddyList[k], &mBuddyList[k + 1], size_t(kBuddyMax - 1 - k) * sizeof(BuddyListCnfg_t));
        std::memset(&mBuddyList[kBuddyMax - 1], 0, sizeof(BuddyListCnfg_t));
        buddyFileWriteCnfg();
        break;
    }
    if (!sendNumbers(SUB_IE_SIGNAL_TYPE_PRESENCE_REMOVE_BUDDY_LIST, {n})) {
        qDebug().noquote() << Quoted(objectName()) << "VOIP Application not ready while sending number for Unsubscribe";
        return false;
    }
    return true;
}

// The request carries no numbers of its own. Whether or not the link took it, the buddies start
// again as Absent until a report says otherwise.
void Contact::sendAllPresenceData()
{
    if (submitSignalData(IE_SIGNAL_TYPE_PRESENCE_CNFG, SUB_IE_SIGNAL_TYPE_PRESENCE_ADD_ALL_BUDDY_LIST, nullptr, 0))
        qDebug().noquote() << Quoted(objectName())
                           << "Sending Presence Subscription for SUB_IE_SIGNAL_TYPE_PRESENCE_ADD_ALL_BUDDY_LIST";
    else
        qDebug().noquote() << Quoted(objectName())
                           << "VOIP Application not ready while sending SUB_IE_SIGNAL_TYPE_PRESENCE_ADD_ALL_BUDDY_LIST";
    for (const BuddyListCnfg_t &b : mBuddyList)
        if (b.number[0] != '\0')
            pushPresence(CnfgKit::Text(b.number).toLatin1(), kPresenceAbsent, QStringLiteral("Absent"));
}

// Ends the presence shown but leaves mBuddyList and its file as they are, so sendAllPresenceData
// can bring the same buddies back.
void Contact::disableAllPresenceData()
{
    for (const BuddyListCnfg_t &b : mBuddyList)
        if (b.number[0] != '\0')
            pushPresence(CnfgKit::Text(b.number).toLatin1(), kPresenceOff, QString());
}

void Contact::getPresenceResponse(quint16 responseCode)
{
    // 200 passes silently; other codes are handed on through the signal.
    if (responseCode != 200)
        emit sigUpdateResponseCode(responseCode);
}

// Drops the buddies whose number is not in mStationNumbers, so that table must be loaded first:
// while it is blank, every buddy would go. The dropped numbers are collected and unsubscribed
// together at the end.
void Contact::syncStationContact()
{
    qDebug() << " syncStationContact start ";
    QList<QByteArray> dropped;
    for (BuddyListCnfg_t &b : mBuddyList) {
        if (b.number[0] == '\0')
            continue;
        const QByteArray n = CnfgKit::Text(b.number).toLatin1();
        bool present = false;
        for (const char *station : mStationNumbers)
            if (n == QByteArray(station, int(strnlen(station, sizeof(mStationNumbers[0]))))) {
                present = true;
                break;
            }
        if (present)
            continue;
        dropped.append(n);
        // As in removeBudyList, the status goes off before the entry is blanked. The slot stays as
        // a hole, which the loops over numbers skip and addBudyList refills.
        pushPresence(n, kPresenceOff, QString());
        std::memset(&b, 0, sizeof(b));
    }
    // The list is written even if nothing was dropped. If that fails, the unsubscribe is not sent.
    if (!buddyFileWriteCnfg()) {
        qDebug() << " File is Not Write In Sync Contact";
        return;
    }
    if (!dropped.isEmpty()) {
        if (sendNumbers(SUB_IE_SIGNAL_TYPE_PRESENCE_REMOVE_BUDDY_LIST, dropped))
            qDebug().noquote() << Quoted(objectName())
                               << "Sending Presence UnSubscription for SUB_IE_SIGNAL_TYPE_PRESENCE_REMOVE_BUDDY_LIST ";
        else
            qDebug().noquote() << Quoted(objectName())
                               << "VOIP Application not ready while sending SUB_IE_SIGNAL_TYPE_PRESENCE_REMOVE_BUDDY_LIST ";
    }
    qDebug() << " syncStationContact end ";
}

// Last step of the merge: writes the status to the first station row with this number, then to its
// favourite, then signals the three call logs. A number without a station row changes none of
// them.
void Contact::updateContactPresence(const QByteArray &number, quint8 status, QString note)
{
    // Busy becomes (Busy); the limit of 100 characters counts the parentheses.
    if (!note.isEmpty())
        note = (QStringLiteral("(") + note + QStringLiteral(")")).left(kNoteMax);
    const QString text = QString::fromLatin1(number);
    int row = -1;
    for (int i = 0; i < mContactList.mContactRows.size(); ++i) {
        const ContactModel &c = mContactList.mContactRows.at(i);
        if (c.type == CONTACT_TYPE_STATION && c.number == text) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        qDebug() << "Index is not present in contact list";
        return;
    }
    mContactList.mContactRows[row].presenceStatus = status;
    mContactList.mContactRows[row].tupleNote = note;
    mContactList.dataChangedContact(row);
    int fav = -1;
    for (int i = 0; i < mFavContact.items().size(); ++i) {
        const ContactModel &c = mFavContact.items().at(i);
        if (c.type == CONTACT_TYPE_STATION && c.number == text) {
            fav = i;
            break;
        }
    }
    if (fav < 0) {
        qDebug() << "Index is not present in Fav contact list";
    } else {
        mFavContact.items()[fav].presenceStatus = status;
        mFavContact.items()[fav].tupleNote = note;
        mFavContact.dataChangedFavContact(fav);
    }
    // The missed log's signal carries a bare char pointer, so latin has to live until the emit
    // returns, and a slot that keeps the text must copy it.
    QByteArray latin = note.toLatin1();
    emit sigUpdatePresenceDialedCallLog(text, status, note);
    emit sigUpdatePresenceMisseddCallLog(text, status, latin.data());
    emit sigUpdatePresenceReceivedCallLog(text, status, note);
}

namespace {

// Rows of one own call log whose number is a buddy's; row by row.
template <class Emit>
void RefreshLog(const CallLogBase &log, const char *what, const Contact &contact, const ContactList &list,
                bool reportMissing, Emit emitRow)
{
    // Matches in two steps: the log row's number gives the buddy's station index, and that index
    // finds the station row whose status is sent. A number that is in the log twice is sent twice.
    for (int i = 0; i < log.rowCount(); ++i) {
        const CallLogRow &r = log.row(i);
        if (r.numberType != 0) {
            qDebug() << " In " << what << " number is Other than STATION_CONATCT ";
            continue;
        }
        const quint16 station = contact.getBuddyIndex(r.number);
        if (station == 0)
            continue;
        bool found = false;
        for (const ContactModel &c : list.mContactRows)
            if (c.type == CONTACT_TYPE_STATION && c.contactIndex == station) {
                emitRow(r.number, c.presenceStatus, c.tupleNote);
                found = true;
                break;
            }
        // A buddy without a station row is reported as off, 6, if the caller asks for it;
        // otherwise nothing is sent.
        if (!found && reportMissing)
            emitRow(r.number, kPresenceOff, QString());
    }
}

}  // namespace

void Contact::isUpdateReceivedPresence()
{
    RefreshLog(mReceivedCallLog, "isUpdateReceivedPresence", *this, mContactList, false,
               [this](const QString &n, quint8 s, const QString &note) {
                   emit sigUpdatePresenceReceivedCallLog(n, s, note);
               });
}

void Contact::isUpdateDialedPresence()
{
    RefreshLog(mDialedCallLog, "isUpdateDialedPresence", *this, mContactList, true,
               [this](const QString &n, quint8 s, const QString &note) {
                   emit sigUpdatePresenceDialedCallLog(n, s, note);
               });
}

void Contact::isUpdateMissedPresence()
{
    RefreshLog(mMissedCallLog, "isUpdateMissedPresence", *this, mContactList, true,
               [this](const QString &n, quint8 s, const QString &note) {
                   QByteArray latin = note.left(kNoteMax).toLatin1();
                   emit sigUpdatePresenceMisseddCallLog(n, s, latin.data());
               });
}

// Rebuilds the favourites from a file of one version byte and then GlobalContactCnfg_t records.
// The records hold no type, so each is looked up in the global files and then among the station
// rows, which must be loaded by then. An entry found in neither is left out of the list but stays
// in the file until the next save.
bool Contact::readFavouriteContacts()
{
    qDebug() << "  readFavouriteContacts start ";
    mFavContact.clearList();
    const std::string path = CnfgKit::FilePath(FAVOURITE_CONTACTS_CNFG_FILE);
    QFile file(QString::fromStdString(SysPath(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << Quoted(objectName()) << " FAILED to Open file " << path.c_str();
        mFavContact.refresh();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // An empty file counts as a wrong version too. The file is deleted, and the list stays empty.
    if (bytes.isEmpty() || quint8(bytes.at(0)) != mFavVersion) {
        qDebug().noquote() << Quoted(objectName()) << "Invalid version " << (bytes.isEmpty() ? 0 : int(quint8(bytes.at(0))))
                           << " old is " << mFavVersion << " " << path.c_str();
        QFile::remove(QString::fromStdString(SysPath(path)));
        mFavContact.refresh();
        return false;
    }
    // The order matters: entries 0 to 2 are searched together below, 3 and 4 only as a fallback.
    struct Part {
        const char *file;
        int records;
        QByteArray image;
    } parts[] = {{GLOBAL_CONTACT1_CNFG_FILE, GLOBAL_CONTACT1_CNFG_MAX, {}},
                 {GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_MAX, {}},
                 {GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_MAX, {}},
                 {GLOBAL_CONTACT2_CNFG_FILE, GLOBAL_CONTACT2_CNFG_MAX, {}},
                 {GLOBAL_CONTACT3_CNFG_FILE, GLOBAL_CONTACT3_CNFG_MAX, {}}};
    for (Part &p : parts) {
        QFile f(QString::fromStdString(SysPath(CnfgKit::FilePath(p.file))));
        // A part that cannot be opened keeps an empty image, so it matches nothing while the other
        // parts still count.
        if (!f.open(QIODevice::ReadOnly)) {
            qCritical().noquote() << Quoted(objectName()) << "Contact:Favorite contact validation failed for " << p.file;
            continue;
        }
        p.image = f.read(qint64(p.records) * qint64(sizeof(GlobalContactCnfg_t)));
    }
    // The name of the first record of a part with this number and index.
    auto find = [](const Part &p, const QString &number, quint16 index, QString *name) {
        // Rounds down, so a cut-off record at the end is not read.
        const int whole = int(p.image.size() / int(sizeof(GlobalContactCnfg_t)));
        for (int i = 0; i < whole; ++i) {
            GlobalContactCnfg_t rec;
            std::memcpy(&rec, p.image.constData() + i * int(sizeof(rec)), sizeof(rec));
            if (rec.name[0] == '\0' || rec.number[0] == '\0')
                continue;
            if (CnfgKit::Text(rec.number) == number && rec.index == index) {
                *name = CnfgKit::Text(rec.name);
                return true;
            }
        }
        return false;
    };
    // The 1 is the version byte. A file with that byte and two and a half records gives two rows.
    for (int i = 0; i < kFavMax && 1 + (i + 1) * int(sizeof(GlobalContactCnfg_t)) <= bytes.size(); ++i) {
        GlobalContactCnfg_t e;
        // The records start at byte 1, so they are copied out instead of being read through a
        // misaligned pointer.
        std::memcpy(&e, bytes.constData() + 1 + i * int(sizeof(e)), sizeof(e));
        // Saved rows are packed from the front, so the first blank record ends the list; in the
        // part files blanks are only skipped.
        if (e.name[0] == '\0' || e.number[0] == '\0')
            break;
        ContactModel row;
        row.name = CnfgKit::Text(e.name);
        row.number = CnfgKit::Text(e.number);
        row.contactIndex = e.index;
        row.inDirPart1 = 0;
        row.presenceStatus = kNoStatus;
        bool found = false;
        // find stands left of || so that it runs for all three parts, and the name from the last
        // match stays. The fallback below stops at its first match.
        for (int p = 0; p < 3; ++p)
            found = find(parts[p], row.number, row.contactIndex, &row.name) || found;
        if (!found)
            found = find(parts[3], row.number, row.contactIndex, &row.name) ||
                    find(parts[4], row.number, row.contactIndex, &row.name);
        if (found) {
            row.type = CONTACT_TYPE_GLOBAL;
        } else {
            // Stations are matched by number alone; the row takes the station's current name but
            // keeps the index from the file.
            for (int r = 0; r < mContactList.mStationContactCount && r < mContactList.mContactRows.size(); ++r)
                if (mContactList.mContactRows.at(r).number == row.number) {
                    row.name = mContactList.mContactRows.at(r).name;
                    row.type = CONTACT_TYPE_STATION;
                    found = true;
                    break;
                }
        }
        if (found)
            mFavContact.insertContact(row);
    }
    mFavProxy->performSort();
    mFavContact.refresh();
    qDebug() << "  readFavouriteContacts end ";
    return true;
}

// Writes a fixed image of 20 records, the unused ones blank at the end, which is where
// readFavouriteContacts stops. Type, status and note are not saved.
void Contact::saveFavouriteContacts()
{
    qDebug() << " saveFavouriteContacts start ";
    GlobalContactCnfg_t image[kFavMax];
    std::memset(image, 0, sizeof(image));
    for (int i = 0; i < mFavContact.items().size() && i < kFavMax; ++i) {
        const ContactModel &c = mFavContact.items().at(i);
        // Cut one byte short of the field, so the zeroed image keeps a terminator.
        const QByteArray name = c.name.toLatin1().left(int(sizeof(image[i].name)) - 1);
        const QByteArray number = c.number.toLatin1().left(int(sizeof(image[i].number)) - 1);
        std::memcpy(image[i].name, name.constData(), size_t(name.size()));
        std::memcpy(image[i].number, number.constData(), size_t(number.size()));
        image[i].index = c.contactIndex;
    }
    if (!CnfgKit::WriteGuiFile(FAVOURITE_CONTACTS_CNFG_FILE, mFavVersion, image, sizeof(image)))
        qDebug().noquote() << Quoted(objectName()) << "Favorite contact file not found, Creating new one";
    qDebug() << " saveFavouriteContacts end ";
}

bool Contact::addFavouriteEntry(QString name, QString number, int index, int type)
{
    // A number already among the favourites counts as success and changes nothing, even with
    // another name or index.
    for (const ContactModel &c : mFavContact.items())
        if (c.number == number)
            return true;
    if (mFavContact.rowCount() >= kFavMax)
        return false;
    ContactModel row;
    row.name = name;
    row.number = number;
    row.type = ContactType_e(type);
    row.contactIndex = quint16(index);
    row.inDirPart1 = 0;
    row.presenceStatus = kNoStatus;
    // A station takes over the status its row shows now instead of waiting for the next report.
    if (type == CONTACT_TYPE_STATION)
        for (int r = 0; r < mContactList.mStationContactCount && r < mContactList.mContactRows.size(); ++r)
            if (mContactList.mContactRows.at(r).number == number) {
                row.presenceStatus = mContactList.mContactRows.at(r).presenceStatus;
                row.tupleNote = mContactList.mContactRows.at(r).tupleNote;
                break;
            }
    mFavContact.insertContact(row);
    mFavProxy->performSort();
    saveFavouriteContacts();
    findAllContactsChar();
    return true;
}

// Removes only a full match. Status and note count in the comparison, so callers must pass what
// the row holds now: with status 0 passed for a row at 7, nothing is removed or saved.
void Contact::removeFavouriteEntry(QString name, QString number, int index, int type, int status, QString tupleNote,
                                   bool recursive)
{
    ContactModel row;
    row.name = name;
    row.number = number;
    row.type = ContactType_e(type);
    row.contactIndex = quint16(index);
    row.presenceStatus = quint8(status);
    row.tupleNote = tupleNote;
    bool match = false;
    for (const ContactModel &c : mFavContact.items())
        if (c == row) {
            match = true;
            break;
        }
    if (!match) {
        qDebug() << "No CONTACT MATCH WHILE DELETING";
    } else {
        mFavContact.RemoveContact(row, recursive);
        mFavProxy->performSort();
        saveFavouriteContacts();
    }
    findAllContactsChar();
}

void Contact::editFavouriteEntry(ContactModel oldContact, ContactModel newContact)
{
    mFavContact.editContact(oldContact, newContact);
    saveFavouriteContacts();
}

void Contact::setFavouriteContactView(bool favView)
{
    // Set first, as activeView picks the proxy by this flag.
    mFavView = favView;
    setfirstContactChar(0);
    SortFilterModel *view = activeView();
    // The pattern ^ matches any text, so an earlier search no longer hides rows; the search text
    // is blanked below to agree with it.
    view->setFilterRegularExpression(QStringLiteral("^"));
    view->performSort();
    mSearchPredicate = QString();
    emit sigSearchPredicateChanged(mSearchPredicate);
}
