// The directory's requests to the daemon (add, edit, delete, file get),
// its answers, and the contact files it fetches on request: staged copies
// taken whole through the kit, the sync flag and the reload after them.
#include "Contact.h"

#include "CnfgKit.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"

#include <QDebug>

#include <cstring>
#include <vector>

namespace {

// These numbers travel as the four-byte body of a file get request and come back in
// iERequestFileHandler and iEUpdateFileHandler, so they must agree with the daemon's numbering.
// Between those messages the m...FileUpdate flags remember which files are still wanted: a request
// from the daemon sets them, submitFileGetRequest sends a get by them, and a successful adoption
// clears them.
const quint32 kFileStation = 5;
const quint32 kFileGlobal1 = 6;
const quint32 kFileGlobal2 = 23;
const quint32 kFileGlobal3 = 24;

// For these server types the first global part is spread over three files, so more files are
// requested and adopted than for the others. A type of 0, the callers' starting value, counts as
// not split.
bool SplitPart1(quint8 serverType)
{
    return serverType == 5 || serverType == 7 || serverType == 8 || serverType == 9;
}

// name and number into an entry; false (logged) when one is too long.
bool FillEntry(GlobalContactCnfg_t &e, const QString &name, const QString &number, quint16 index)
{
    // The entry is built in a zeroed local and copied out only once both texts fit, so a failure
    // leaves the caller's entry untouched and a success overwrites every field, even in an
    // uninitialised one.
    GlobalContactCnfg_t out{};
    if (!CnfgKit::SetText(out.name, name) || !CnfgKit::SetText(out.number, number)) {
        qWarning() << "Contact: name or number too long, request not sent" << name << number;
        return false;
    }
    out.index = index;
    e = out;
    return true;
}

// Gives the full byte size of a contact file, which is the record size times the record maximum.
// The match is by file name, and an unknown name yields 0, so a new contact file needs a row here
// before Adopt can take it.
size_t FileSize(const char *file)
{
    struct {
        const char *name;
        size_t size;
    } sizes[] = {{STATION_CONTACT_CNFG_FILE, sizeof(StationContactCnfg_t) * STATION_CONTACT_CNFG_MAX},
                 {GLOBAL_CONTACT1_CNFG_FILE, sizeof(GlobalContactCnfg_t) * GLOBAL_CONTACT1_CNFG_MAX},
                 {GLOBAL_CONTACT1_2_CNFG_FILE, sizeof(GlobalContactCnfg_t) * GLOBAL_CONTACT1_2_CNFG_MAX},
                 {GLOBAL_CONTACT1_3_CNFG_FILE, sizeof(GlobalContactCnfg_t) * GLOBAL_CONTACT1_3_CNFG_MAX},
                 {GLOBAL_CONTACT2_CNFG_FILE, sizeof(GlobalContactCnfg_t) * GLOBAL_CONTACT2_CNFG_MAX},
                 {GLOBAL_CONTACT3_CNFG_FILE, sizeof(GlobalContactCnfg_t) * GLOBAL_CONTACT3_CNFG_MAX}};
    for (const auto &s : sizes)
        if (std::strcmp(s.name, file) == 0)
            return s.size;
    return 0;
}

// The staged copy, read whole, becomes the configuration file.
bool Adopt(const char *file)
{
    // The buffer has the exact size of a complete file because the kit is asked for the whole
    // image, not for a part of it.
    std::vector<char> image(FileSize(file));
    if (CnfgKit::AdoptStagedImage(file, image.data(), image.size()))
        return true;
    qWarning() << "Contact: staged copy of" << file << "not taken";
    return false;
}

}  // namespace

bool Contact::send(SubIeCnfg_e subIe, void *data, quint16 size)
{
    return submitDbObj(subIe, data, size);
}

bool Contact::submitAddEntry(QString name, QString number)
{
    // The index is carried over from the last request and has no meaning for a new contact; the
    // valid one arrives with the confirmation, where iESuccessRespHandler reads it.
    GlobalContactCnfg_t entry = mRequestEntry;
    if (!FillEntry(entry, name, number, mRequestEntry.index))
        return false;
    const QString me = QStringLiteral("\"%1\"").arg(objectName());
    qDebug().noquote() << me << ": subIe(SubIeCnfg_e) = " << int(SUB_IE_CNFG_ADD);
    qDebug().noquote() << me << ": Name = " << name;
    qDebug().noquote() << me << ": Number = " << number;
    if (!send(SUB_IE_CNFG_ADD, &entry, sizeof(entry)))
        return false;
    // The request is remembered only after it was sent. The confirmation handler relies on
    // mRequestSubIe and mRequestEntry to know what to apply, so a failed send must not replace
    // them.
    mRequestEntry = entry;
    mRequestSubIe = SUB_IE_CNFG_ADD;
    return true;
}

bool Contact::submitEditEntry(QString oldName, QString oldNumber, QString newName, QString newNumber, int index)
{
    // The message body is two consecutive entries, old first and new second, both carrying the
    // same index. Swapping them would turn the edit round.
    GlobalContactCnfg_t entries[2];
    if (!FillEntry(entries[0], oldName, oldNumber, quint16(index)) ||
        !FillEntry(entries[1], newName, newNumber, quint16(index)))
        return false;
    qDebug() << "TX: EDIT request";
    qDebug() << "TX: OldName = " << oldName;
    qDebug() << "TX: OldNumber = " << oldNumber;
    qDebug() << "TX: OldIndex = " << index;
    qDebug() << "TX: NewName = " << newName;
    qDebug() << "TX: NewNumber = " << newNumber;
    qDebug() << "TX: NewIndex = " << index;
    if (!send(SUB_IE_CNFG_EDIT, entries, sizeof(entries)))
        return false;
    // Both states are kept until the answer comes; nothing in the directory changes here, as the
    // edit is stored only from iESuccessRespHandler.
    mPreviousEntry = entries[0];
    mRequestEntry = entries[1];
    mRequestSubIe = SUB_IE_CNFG_EDIT;
    return true;
}

bool Contact::submitDeleteEntry(QString name, QString number, int index)
{
    GlobalContactCnfg_t entry;
    if (!FillEntry(entry, name, number, quint16(index)))
        return false;
    qDebug() << "TX: DELETE request";
    qDebug() << "TX: Name = " << name;
    qDebug() << "TX: Number = " << number;
    qDebug() << "TX: Index = " << index;
    if (!send(SUB_IE_CNFG_DELETE, &entry, sizeof(entry)))
        return false;
    // applyConfirmedDelete takes the index, name and number of the contact to remove from this
    // entry.
    mRequestEntry = entry;
    mRequestSubIe = SUB_IE_CNFG_DELETE;
    return true;
}

bool Contact::sendFileGet(quint32 file)
{
    std::uint8_t data[4];
    UiMsgPutU32(data, file);
    return send(SUB_IE_CNFG_FILE_GET_REQ, data, sizeof(data));
}

bool Contact::submitFileGetRequest()
{
    quint8 serverType = 0;
    // The signal returns its answer through the pointer, so the receiver has to run directly
    // within the emit. A queued receiver would write to a local that may be gone, and with no
    // receiver the type stays 0.
    emit sigGetServerType(&serverType);
    auto tf = [](bool b) { return b ? "true" : "false"; };
    qDebug() << "TX: FILE Get request";
    qDebug() << "TX: Flags: Station File:" << tf(mStationFileUpdate) << "Global File 1:" << tf(mGlobalFile1Update)
             << "Global File 2:" << tf(mGlobalFile2Update) << "Global File 3:" << tf(mGlobalFile3Update);
    bool result = false;
    if (mStationFileUpdate) {
        qDebug() << "TX: Sending Req for Station Contacts file. Flags: Station File:" << tf(mStationFileUpdate);
        result = sendFileGet(kFileStation);
    }
    if (mGlobalFile1Update) {
        qDebug() << "TX: Sending Req for CNFG_FILE_NAME_GLOBAL_CONTACT. Flags:  Global File:" << tf(true);
        result = sendFileGet(kFileGlobal1);
    }
    // Files 23 and 24 are requested by number only from split servers. After the daemon announces
    // file 6, which sets all three global flags, a server of type 7 is sent gets for 6, 23 and 24,
    // while one of type 0 is sent only 6.
    if (SplitPart1(serverType)) {
        if (mGlobalFile2Update) {
            qDebug() << "TX: Sending Req for CNFG_FILE_NAME_GLOBAL_CONTACT_2. Flags:  Global File:" << tf(true);
            result = sendFileGet(kFileGlobal2);
        }
        if (mGlobalFile3Update) {
            qDebug() << "TX: Sending Req for CNFG_FILE_NAME_GLOBAL_CONTACT_3. Flags:  Global File:" << tf(true);
            result = sendFileGet(kFileGlobal3);
        }
    }
    return result;
}

bool Contact::iERequestFileHandler(const void *data)
{
    // A body under four bytes is not read; it becomes file 0, which matches none of the known
    // numbers and so sets no flag.
    const quint32 file = inboundDataLen() >= 4 ? UiMsgGetU32(static_cast<const std::uint8_t *>(data)) : 0;
    qDebug() << "iERequestFileHandler for Contact. Contact file:" << file;
    const char *flag = nullptr;
    if (file == kFileStation) {
        mStationFileUpdate = true;
        flag = "mStationFileUpdate";
    } else if (file == kFileGlobal1) {
        // A change of the first global file marks all three parts, so that adoptStagedGlobals
        // later takes the files of each part and not just the first.
        mGlobalFile1Update = mGlobalFile2Update = mGlobalFile3Update = true;
        flag = "mGlobalFile1Update";
    } else if (file == kFileGlobal2) {
        mGlobalFile2Update = true;
        flag = "mGlobalFile2Update";
    } else if (file == kFileGlobal3) {
        mGlobalFile3Update = true;
        flag = "mGlobalFile3Update";
    }
    if (flag != nullptr)
        qDebug() << "iERequestFileHandler for Contact. Flag set for " << flag << ". The Flags are. Station File:"
                 << mStationFileUpdate << mGlobalFile1Update << mGlobalFile2Update << mGlobalFile3Update;
    writeSyncEnableFlag(true);
    return true;
}

// Takes the staged files of each marked part and returns false if one of them failed. A part's
// flag is cleared only when all its files were taken, so a partly taken part remains marked.
// Unmarked parts are skipped and do not affect the result.
bool Contact::adoptStagedGlobals(quint8 serverType)
{
    // The split decides which files belong to a flag. The second flag stands for the 1_2 file on a
    // split server and for the CONTACT2 file otherwise; the third covers 1_3, CONTACT2 and
    // CONTACT3 on a split server, but only CONTACT3 otherwise.
    const bool split = SplitPart1(serverType);
    struct {
        bool *flag;
        std::vector<const char *> files;
    } parts[] = {
        {&mGlobalFile1Update, {GLOBAL_CONTACT1_CNFG_FILE}},
        {&mGlobalFile2Update, {split ? GLOBAL_CONTACT1_2_CNFG_FILE : GLOBAL_CONTACT2_CNFG_FILE}},
        {&mGlobalFile3Update,
         split ? std::vector<const char *>{GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT2_CNFG_FILE,
                                           GLOBAL_CONTACT3_CNFG_FILE}
               : std::vector<const char *>{GLOBAL_CONTACT3_CNFG_FILE}},
    };
    bool all = true;
    for (auto &part : parts) {
        if (!*part.flag)
            continue;
        bool taken = true;
        // Adopt stands left of the && so that it runs for every file even after a failure. If
        // CONTACT2 fails on a split server, CONTACT3 is still taken, yet the part counts as not
        // taken.
        for (const char *file : part.files)
            taken = Adopt(file) && taken;
        if (taken)
            *part.flag = false;
        all = all && taken;
    }
    return all;
}

bool Contact::iEUpdateFileHandler(const void *data)
{
    const quint32 file = inboundDataLen() >= 4 ? UiMsgGetU32(static_cast<const std::uint8_t *>(data)) : 0;
    qDebug() << "iEUpdateFileHandler for Contact. Contact file:" << file;
    bool adopted = true;
    if (file == kFileStation) {
        qDebug() << "iEUpdateFileHandler for Contact. for CNFG_FILE_NAME_STATION_CONTACT";
        // The station rows stay until the reload, so buddies keep presence.
        adopted = Adopt(STATION_CONTACT_CNFG_FILE);
        // The station rows are reloaded only when the new file is in place. After a failure the
        // flag is left alone, so a set flag makes submitFileGetRequest ask again.
        if (adopted) {
            loadContacts(false, true);
            mStationFileUpdate = false;
        }
    } else if (file == kFileGlobal1 || file == kFileGlobal2 || file == kFileGlobal3) {
        qDebug() << "iEUpdateFileHandler for Contact. for CNFG_FILE_NAME_GLOBAL_CONTACT";
        quint8 serverType = 0;
        emit sigGetServerType(&serverType);
        adopted = adoptStagedGlobals(serverType);
        // The flags are copied before the reload and written back after it, so the outcome of the
        // adoption survives whatever the reload does to them.
        const bool flags[3] = {mGlobalFile1Update, mGlobalFile2Update, mGlobalFile3Update};
        reloadGlobalContacts();
        // Files not taken stay marked for the next file get.
        mGlobalFile1Update = flags[0];
        mGlobalFile2Update = flags[1];
        mGlobalFile3Update = flags[2];
    } else {
        qDebug() << "iEUpdateFileHandler for Contact. No file to Update";
    }
    // After a failed adoption the sync flag is not cleared, so the update still counts as
    // outstanding.
    if (adopted)
        writeSyncEnableFlag(false);
    qDebug() << "iEUpdateFileHandler for Contact. Finished: Flags: Station File:" << mStationFileUpdate;
    sortAndRefresh();
    qDebug() << " Completed Sort And Refresh";
    emit sigCurrentContactIndexChanged(0);
    emit sigEnableFlagChanged(kFeatureId, false);
    qDebug() << " Completed UPdate the QMl for contact";
    readFavouriteContacts();
    qDebug() << " Completed Read the Favourite";
    // The letter index scans the favourites as well as the directory rows, so it has to follow the
    // reading of both.
    findAllContactsChar();
    qDebug() << " Completed Contact Char";
    saveFavouriteContacts();
    qDebug() << " Completed Save Favourite in contact";
    return true;
}

bool Contact::iESuccessRespHandler(const void *data)
{
    // The request is taken and cleared first, so one request is applied at most once: a repeated
    // confirmation finds SUB_IE_CNFG_NONE and stores nothing.
    const quint8 request = mRequestSubIe;
    mRequestSubIe = SUB_IE_CNFG_NONE;
    if (request == SUB_IE_CNFG_EDIT) {
        storeEditedGlobalContact();
    } else if (request == SUB_IE_CNFG_ADD) {
        // The confirmation of an add carries the new contact's index in its first two bytes.
        // Without it the contact could not be addressed later, so nothing is stored.
        if (inboundDataLen() < 2)
            qWarning() << "Contact: add confirmed without an index, nothing stored";
        else
            storeAddedGlobalContact(UiMsgGetU16(static_cast<const std::uint8_t *>(data)));
    } else if (request == SUB_IE_CNFG_DELETE) {
        applyConfirmedDelete();
    }
    emit sigEnableFlagChanged(kFeatureId, false);
    findAllContactsChar();
    return true;
}

bool Contact::iERejectRespHandler(const void *)
{
    // Forgetting the request leaves the directory as it was and keeps a later confirmation from
    // applying the rejected change.
    mRequestSubIe = SUB_IE_CNFG_NONE;
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

bool Contact::iELocalErrorRespHandler(const void *)
{
    mRequestSubIe = SUB_IE_CNFG_NONE;
    emit sigEnableFlagChanged(kFeatureId, false);
    return true;
}

void Contact::applyConfirmedDelete()
{
    const quint16 index = mRequestEntry.index;
    // The lambda edits the file image in place and reports whether it changed it: true after the
    // record was removed, false when no record has the index. In the latter case the list and the
    // favourites are left alone too.
    rewritePart1(index, [&](QByteArray &image, int records) {
        auto *recs = reinterpret_cast<GlobalContactCnfg_t *>(image.data());
        for (int i = 0; i < records; ++i) {
            if (recs[i].index != index)
                continue;
            ContactModel row;
            row.name = CnfgKit::Text(mRequestEntry.name);
            row.number = CnfgKit::Text(mRequestEntry.number);
            row.type = CONTACT_TYPE_GLOBAL;
            row.contactIndex = index;
            row.inDirPart1 = 1;
            row.presenceStatus = 255;
            qDebug() << "Contact: Deleting " << row.name << row.number;
            mContactList.removeGlobalContact(row);
            mContactProxy->performSort();
            removeFavouriteEntry(row.name, row.number, index, CONTACT_TYPE_GLOBAL, 255, QString(), false);
            mFavProxy->performSort();
            mFavContact.refresh();
            emit sigReomveGlobalContact(index);
            // The later records close the gap so that no hole remains. With 5 records and i = 1,
            // records 2 to 4 move to 1 to 3; for the last record the length is 0. The ranges
            // overlap, hence memmove.
            std::memmove(&recs[i], &recs[i + 1], size_t(records - 1 - i) * sizeof(GlobalContactCnfg_t));
            // After the shift the last slot would still hold a copy of the record before it, so it
            // is zeroed.
            std::memset(&recs[records - 1], 0, sizeof(GlobalContactCnfg_t));
            return true;
        }
        return false;
    });
}
