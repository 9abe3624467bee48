/*
 * Loads the station and global contact tables from the configuration or staging folder into
 * mContactList, shown through a sorting proxy; a second proxy shows the favourites. Permission
 * flags for the three directory parts decide which global files are read, and changing them
 * rebuilds the global rows. Adding or editing a part 1 entry patches the file image and the list
 * rows together. The buddy table ties numbers to station record positions and is corrected when
 * the station file is reloaded. Old global rows have to be removed before a load, since loading
 * just inserts.
 */
#include "Contact.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QDebug>
#include <QFile>

#include <cstring>

DESK_MODEL(Contact);

namespace {

struct DirFile {
    const char *name;
    int records;
    bool part1;
};

// By readContactFile's part number; the station file last.
const DirFile kGlobalFiles[] = {
    {GLOBAL_CONTACT1_CNFG_FILE, GLOBAL_CONTACT1_CNFG_MAX, true},
    {GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_MAX, true},
    {GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_MAX, true},
    {GLOBAL_CONTACT2_CNFG_FILE, GLOBAL_CONTACT2_CNFG_MAX, false},
    {GLOBAL_CONTACT3_CNFG_FILE, GLOBAL_CONTACT3_CNFG_MAX, false},
};

const quint8 kNoPresence = 255;

// Server types whose global part 1 is spread over three files.
bool SplitPart1(quint8 serverType)
{
    return serverType == 5 || serverType == 7 || serverType == 8 || serverType == 9;
}

// The part-1 file holding a contact index; -1 for none.
int Part1FileOf(quint16 index)
{
    // Index 150 lies in the first file, 1500 in the second and 2000 in the third; 99 and 2400
    // belong to none, which makes rewritePart1 give up without touching a file.
    if (index >= 100 && index <= 999)
        return 0;
    if (index >= 1000 && index <= 1999)
        return 1;
    if (index >= 2000 && index <= 2399)
        return 2;
    return -1;
}

// The whole file; false when it cannot be opened.
bool ReadFile(const std::string &sysPath, QByteArray *bytes)
{
    QFile file(QString::fromStdString(SysPath(sysPath)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

ContactModel GlobalRow(const GlobalContactCnfg_t &rec, bool part1)
{
    ContactModel row;
    row.name = CnfgKit::Text(rec.name);
    row.number = CnfgKit::Text(rec.number);
    row.type = CONTACT_TYPE_GLOBAL;
    row.contactIndex = rec.index;
    row.inDirPart1 = part1 ? 1 : 0;
    row.presenceStatus = kNoPresence;
    return row;
}

// Name and number of src into dst, each within its field.
void CopyNameNumber(GlobalContactCnfg_t &dst, const GlobalContactCnfg_t &src)
{
    std::memcpy(dst.name, src.name, sizeof(dst.name));
    std::memcpy(dst.number, src.number, sizeof(dst.number));
    // A source that fills its whole field loses its last character to the NUL, so a later read as
    // a C string stops inside the field.
    dst.name[sizeof(dst.name) - 1] = '\0';
    dst.number[sizeof(dst.number) - 1] = '\0';
}

}  // namespace

Contact::Contact()
{
    std::memset(mStationNumbers, 0, sizeof(mStationNumbers));
    registerDbObj(true);
    mContactList.clearList();
    mContactProxy = new SortFilterModel(this);
    mContactProxy->setSourceModel(&mContactList);
    mFavProxy = new SortFilterModel(this);
    mFavProxy->setSourceModel(&mFavContact);
    std::memset(mBuddyList, 0, sizeof(mBuddyList));
    std::memset(presenceInfo, 0, sizeof(presenceInfo));
    buddyFileReadCnfg();
}

// The proxies are created with this object as parent, but QObject deletes children after the
// derived class's members are gone, so they are deleted here by hand.
Contact::~Contact()
{
    // The views go before the lists they show.
    delete mContactProxy;
    delete mFavProxy;
}

void Contact::setDefaultDb()
{
    writeSyncEnableFlag(false);
}

void Contact::writeSyncEnableFlag(bool value)
{
    // Setting the value it already has emits nothing and syncs nothing. Going from true to false
    // runs syncStationContact and then announces completion; going to true just announces the
    // flag.
    if (value == mSyncEnableFlag)
        return;
    mSyncEnableFlag = value;
    qDebug() << "Contact: File Request Flag set to " << (value ? "true" : "false");
    emit sigSyncEnableFlagChanged();
    emit sigSynFlagUpdate(value);
    if (value)
        return;
    qDebug() << "In Sync Conatct ";
    syncStationContact();
    emit sigSyncContactCompleted();
}

void Contact::sortAndRefresh()
{
    mContactProxy->performSort();
    mContactList.refresh();
}

// Reads one table into the list and returns false when it cannot be opened, before any existing
// row is removed. part selects the global file and is ignored for the station file. Global rows
// are inserted beside those present, while station rows replace the old ones.
bool Contact::readContactFile(bool isGlobal, bool fromConfigDir, int part)
{
    const char *name = STATION_CONTACT_CNFG_FILE;
    size_t recordSize = sizeof(StationContactCnfg_t);
    int records = kStationRecords;
    if (isGlobal) {
        // Parts 0 to 3 pick their own entry; 4 and anything out of range pick the last one, so the
        // index stays inside the array.
        const DirFile &file = kGlobalFiles[part >= 0 && part < 4 ? part : 4];
        name = file.name;
        recordSize = sizeof(GlobalContactCnfg_t);
        records = file.records;
    }
    const std::string path = CnfgKit::FilePath(name, !fromConfigDir);
    QByteArray bytes;
    const int whole = CnfgKit::ReadRecordTable(path, recordSize, records, &bytes);
    if (whole < 0) {
        qDebug() << "Failed to open file in read mode: " << path.c_str();
        qWarning() << "Failed to open file in read mode " << path.c_str();
        return false;
    }
    if (isGlobal) {
        const DirFile &file = kGlobalFiles[part >= 0 && part < 4 ? part : 4];
        for (int i = 0; i < whole; ++i) {
            GlobalContactCnfg_t rec;
            // Copied out rather than cast, because the byte buffer does not promise the record's
            // alignment.
            std::memcpy(&rec, bytes.constData() + i * sizeof(rec), sizeof(rec));
            // A record lacking its name or number is passed over, not taken as the end of the
            // table.
            if (rec.name[0] == '\0' || rec.number[0] == '\0')
                continue;
            mContactList.insertGlobalContact(GlobalRow(rec, file.part1));
        }
        return true;
    }

    qDebug() << "In File read of CONTACT_PERSONAL ";
    std::memset(mStationNumbers, 0, sizeof(mStationNumbers));
    mKeptPresence.clear();
    auto record = [&](int i) {
        StationContactCnfg_t rec;
        std::memcpy(&rec, bytes.constData() + i * sizeof(rec), sizeof(rec));
        return rec;
    };
    // Presence of buddies' station rows survives the reload.
    for (int i = 0; i < whole; ++i) {
        const StationContactCnfg_t rec = record(i);
        if (rec.name[0] == '\0' || rec.number[0] == '\0')
            continue;
        const QString number = CnfgKit::Text(rec.number);
        if (getBuddyIndex(number) == 0)
            continue;
        for (int r = 0; r < mContactList.mStationContactCount && r < mContactList.mContactRows.size(); ++r) {
            const ContactModel &row = mContactList.mContactRows.at(r);
            if (row.number == number) {
                mKeptPresence.append({number, row.presenceStatus, row.tupleNote});
                break;
            }
        }
    }
    // Has to come after the presence was collected from the old rows and before the new ones are
    // inserted.
    mContactList.removeContacts(CONTACT_TYPE_STATION);
    bool buddiesChanged = false;
    for (int i = 0; i < whole; ++i) {
        const StationContactCnfg_t rec = record(i);
        if (rec.name[0] == '\0' || rec.number[0] == '\0')
            continue;
        ContactModel row;
        row.name = CnfgKit::Text(rec.name);
        row.number = CnfgKit::Text(rec.number);
        row.type = CONTACT_TYPE_STATION;
        // Numbered from 1 by position in the file, and skipped records still count: records 0 and
        // 2 become 1 and 3. Zero stays free to mean no buddy in getBuddyIndex.
        row.contactIndex = quint16(i + 1);
        row.inDirPart1 = 0;
        row.presenceStatus = getKeptPresenceStatus(row.number);
        row.tupleNote = getKeptPresenceNote(row.number);
        // A buddy whose number now sits in another record follows it: found at record 4, its
        // stationIndex becomes 5. The buddy file is written once after the loop, not for each
        // buddy.
        for (BuddyListCnfg_t &b : mBuddyList)
            if (b.number[0] != '\0' && CnfgKit::Text(b.number) == row.number && b.stationIndex != i + 1) {
                b.stationIndex = quint16(i + 1);
                buddiesChanged = true;
            }
        std::memcpy(mStationNumbers[i], rec.number, sizeof(mStationNumbers[i]));
        mStationNumbers[i][sizeof(mStationNumbers[i]) - 1] = '\0';
        mContactList.insertStationContact(row);
    }
    if (buddiesChanged)
        buddyFileWriteCnfg();
    return true;
}

void Contact::loadContacts(bool isGlobal, bool fromConfigDir)
{
    quint8 serverType = 0;
    // The receiver has to fill in serverType before emit returns, as the pointer is to a local;
    // with no receiver it stays 0 and the unsplit layout is used.
    emit sigGetServerType(&serverType);
    if (!isGlobal) {
        qDebug() << "Contact: Reading Extention Contacts";
        if (!readContactFile(false, fromConfigDir, 0))
            qCritical() << "Contact: Failed to read Station contact file";
        return;
    }
    qDebug() << "Contact: Reading Global Contacts";
    auto read = [this](int part, bool fromConfig) {
        if (!readContactFile(true, fromConfig, part))
            qCritical() << (part < 3 ? "Contact: Failed to read Global Part 1 contact file"
                                     : "Contact: Failed to read Global Part 3 contact file");
    };
    if (!SplitPart1(serverType)) {
        if (mDirPart1Allowed)
            read(0, fromConfigDir);
        if (mDirPart2Allowed)
            read(3, fromConfigDir);
        if (mDirPart3Allowed)
            read(4, fromConfigDir);
        return;
    }
    // Parts waiting for an update come from the given folder, after the
    // others from the configuration folder.
    for (const bool updated : {false, true}) {
        // With all parts allowed, just mGlobalFile2Update set and fromConfigDir false, the first
        // pass reads parts 0, 2, 3 and 4 from the configuration folder and the second reads part 1
        // from staging. mGlobalFile3Update covers parts 2, 3 and 4 together.
        const bool from = updated ? fromConfigDir : true;
        if (mDirPart1Allowed && mGlobalFile1Update == updated)
            read(0, from);
        if (mDirPart1Allowed && mGlobalFile2Update == updated)
            read(1, from);
        if (mGlobalFile3Update == updated) {
            if (mDirPart1Allowed)
                read(2, from);
            if (mDirPart2Allowed)
                read(3, from);
            if (mDirPart3Allowed)
                read(4, from);
        }
    }
}

void Contact::reloadGlobalContacts()
{
    mGlobalFile1Update = false;
    mGlobalFile2Update = false;
    mGlobalFile3Update = false;
    mContactList.removeContacts(CONTACT_TYPE_GLOBAL);
    loadContacts(true, true);
}

void Contact::test()
{
    iEReadFileHandler();
    reloadGlobalContacts();
    findAllContactsChar();
    sortAndRefresh();
}

void Contact::iEReadFileHandler()
{
    mContactList.removeContacts(CONTACT_TYPE_STATION);
    loadContacts(false, true);
    mStationFileUpdate = false;
    reloadGlobalContacts();
    sortAndRefresh();
    findAllContactsChar();
    // Comes last, so a sync set off by clearing the flag works on the reloaded contacts.
    writeSyncEnableFlag(false);
}

void Contact::updateContactDirFlag(bool part1, bool part2, bool part3)
{
    qDebug().noquote() << "Contact: COS of Part 1,2,3 is " << (part1 ? "true" : "false") << (part2 ? "true" : "false")
                       << (part3 ? "true" : "false");
    // The flags are stored before the reload because loadContacts reads them. Unchanged flags skip
    // rereading the global files, but favourites, sorting and the views are refreshed either way.
    if (part1 != mDirPart1Allowed || part2 != mDirPart2Allowed || part3 != mDirPart3Allowed) {
        mDirPart1Allowed = part1;
        mDirPart2Allowed = part2;
        mDirPart3Allowed = part3;
        reloadGlobalContacts();
    }
    readFavouriteContacts();
    saveFavouriteContacts();
    mContactProxy->performSort();
    mFavProxy->performSort();
    findAllContactsChar();
    mContactList.refresh();
    mFavContact.refresh();
}

// Reads the part 1 file for index, lets edit change the image in memory and writes it back whole.
// When edit returns false nothing is written. The image is padded first, so edit may touch any
// slot from 0 to records - 1.
bool Contact::rewritePart1(quint16 index, const std::function<bool(QByteArray &image, int records)> &edit)
{
    const int part = Part1FileOf(index);
    if (part < 0)
        return false;
    const DirFile &file = kGlobalFiles[part];
    const int size = file.records * int(sizeof(GlobalContactCnfg_t));
    const std::string path = CnfgKit::FilePath(file.name);
    QByteArray image;
    if (CnfgKit::ReadRecordTable(path, sizeof(GlobalContactCnfg_t), file.records, &image) < 0) {
        qCritical().noquote() << QStringLiteral("\"%1\"").arg(objectName()) << " FAILED to Open file " << file.name;
        return false;
    }
    // A short file is written back at its full record count.
    image.append(QByteArray(size - image.size(), '\0'));
    if (!edit(image, file.records))
        return false;
    if (!CnfgWriteImage(path.c_str(), CNFG_NO_VERSION, image.constData(), size_t(size))) {
        qWarning() << "Contact accepted by the PBX but not stored:" << file.name << "keeps its previous entries";
        return false;
    }
    return true;
}

void Contact::storeAddedGlobalContact(quint16 index)
{
    rewritePart1(index, [&](QByteArray &image, int records) {
        auto *recs = reinterpret_cast<GlobalContactCnfg_t *>(image.data());
        for (int i = 0; i < records; ++i) {
            // A slot is free when both name and number are empty; the zero records padded on by
            // rewritePart1 qualify too, so a short file can take the new contact. With no free
            // slot the file stays as it is.
            if (recs[i].name[0] != '\0' || recs[i].number[0] != '\0')
                continue;
            std::memset(&recs[i], 0, sizeof(recs[i]));
            CopyNameNumber(recs[i], mRequestEntry);
            recs[i].index = index;
            mContactList.insertGlobalContact(GlobalRow(recs[i], true));
            sortAndRefresh();
            return true;
        }
        return false;
    });
}

void Contact::storeEditedGlobalContact()
{
    const quint16 index = mPreviousEntry.index;
    rewritePart1(index, [&](QByteArray &image, int records) {
        auto *recs = reinterpret_cast<GlobalContactCnfg_t *>(image.data());
        for (int i = 0; i < records; ++i) {
            // Part 1 indexes start at 100, so padded records with index 0 never match.
            if (recs[i].index != index)
                continue;
            CopyNameNumber(recs[i], mRequestEntry);
            // recs[i] already carries the new texts, so the old row is rebuilt from mPreviousEntry
            // on a copy that keeps the record's index; the list and the favourites are handed both
            // rows.
            GlobalContactCnfg_t old = recs[i];
            CopyNameNumber(old, mPreviousEntry);
            const ContactModel oldRow = GlobalRow(old, true);
            const ContactModel newRow = GlobalRow(recs[i], true);
            mContactList.editGlobalContact(oldRow, newRow);
            mContactProxy->performSort();
            mContactList.refresh();
            editFavouriteEntry(oldRow, newRow);
            mFavProxy->performSort();
            mFavContact.refresh();
            GlobalContactCnfg_t changed = recs[i];
            emit sigUpdateGlobalContact(changed);
            return true;
        }
        return false;
    });
}

quint16 Contact::getBuddyIndex(QString number) const
{
    // Numbers longer than 7 characters are turned away before the table is searched; 0 is also the
    // result for a number that is no buddy.
    if (number.size() > 7)
        return 0;
    for (const BuddyListCnfg_t &b : mBuddyList)
        if (b.number[0] != '\0' && CnfgKit::Text(b.number) == number)
            return b.stationIndex;
    return 0;
}

void Contact::updateBuddyIndex(QString number, quint16 index)
{
    bool changed = false;
    for (BuddyListCnfg_t &b : mBuddyList)
        if (b.number[0] != '\0' && CnfgKit::Text(b.number) == number && b.stationIndex != index) {
            b.stationIndex = index;
            changed = true;
        }
    if (changed)
        buddyFileWriteCnfg();
}

QString Contact::getKeptPresenceNote(QString number) const
{
    for (const PresenceInfo &p : mKeptPresence)
        if (p.number == number)
            return p.note;
    return QString();
}

quint8 Contact::getKeptPresenceStatus(QString number) const
{
    for (const PresenceInfo &p : mKeptPresence)
        if (p.number == number)
            return p.status;
    return kNoPresence;
}

void Contact::buddyFileReadCnfg()
{
    qDebug() << "buddyFileReadCnfg";
    std::memset(mBuddyList, 0, sizeof(mBuddyList));
    QByteArray bytes;
    ReadFile(CnfgKit::FilePath(BUDDY_LIST_CNFG_FILE), &bytes);
    // Byte 0 is the version, so 1 is subtracted; qMax keeps an empty file at 0, since -1 divided
    // by an unsigned sizeof would become huge. A cut entry at the end is dropped.
    const int entries = qMin(kBuddyMax, int((qMax(0, int(bytes.size()) - 1)) / sizeof(BuddyListCnfg_t)));
    if (entries > 0)
        std::memcpy(mBuddyList, bytes.constData() + 1, size_t(entries) * sizeof(BuddyListCnfg_t));
    for (BuddyListCnfg_t &b : mBuddyList)
        b.number[sizeof(b.number) - 1] = '\0';
    if (entries < kBuddyMax)
        qWarning() << "Failed to read data to file " << BUDDY_LIST_CNFG_FILE;
    // The daemon reads the version byte and 1000 bytes of entries, each
    // number ending within its field.
    const QByteArray image = QByteArray(1, char(mBuddyListVersion)) +
                             QByteArray(reinterpret_cast<const char *>(mBuddyList), sizeof(mBuddyList));
    // A missing or short file, another version byte or an unterminated number makes the file
    // differ from the table and leads to a rewrite. Extra bytes behind the image do not.
    if (bytes.left(image.size()) != image)
        buddyFileWriteCnfg();
}

bool Contact::buddyFileWriteCnfg()
{
    if (!CnfgWriteImage(CnfgKit::FilePath(BUDDY_LIST_CNFG_FILE).c_str(), mBuddyListVersion, mBuddyList,
                        sizeof(mBuddyList))) {
        qWarning() << "Failed to write data to file " << BUDDY_LIST_CNFG_FILE;
        return false;
    }
    qWarning() << "Succefuly write data in add budy list" << BUDDY_LIST_CNFG_FILE;
    return true;
}
