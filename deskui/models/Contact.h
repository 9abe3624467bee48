// The directory model (IE 3): station contacts and the global directory
// parts the class of service allows, read from the files the daemon
// provisions; the buddy list file; the rows behind the directory and
// favourites views.
#pragma once

#include "BaseConfig.h"
#include "CallLogs.h"
#include "ContactList.h"
#include "FavContact.h"
#include "GuiTypes.h"

#include "common/BlfPresence.h"
#include "common/ContactCnfg.h"

#include <QList>
#include <QString>

#include <functional>

// Kinds of a number: the directory's two and the call logs' three more.
enum NumberType_e : int {
    NUMBER_TYPE_STATION = 0,
    NUMBER_TYPE_GLOBAL = 1,
    NUMBER_TYPE_TRUNK_ACCESS_CODE = 2,
    NUMBER_TYPE_CUG_CODE = 3,
    NUMBER_TYPE_NONE = 4,
};

// Presence of a buddy's station row kept across a station load.
struct PresenceInfo {
    QString number;
    quint8 status;
    QString note;
};

class Contact : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(QString searchPredicate READ searchPredicate WRITE setSearchPredicate NOTIFY sigSearchPredicateChanged)
    Q_PROPERTY(bool syncEnableFlag READ readSyncEnableFlag WRITE writeSyncEnableFlag NOTIFY sigSyncEnableFlagChanged)
    Q_PROPERTY(QString contactCharacter READ contactCharacter WRITE setContactCharacter NOTIFY sigContactCharacterChanged)
public:
    static const quint8 kFeatureId = 6;
    static constexpr int kStationRecords = STATION_CONTACT_CNFG_MAX;
    static constexpr int kBuddyMax = BUDDY_LIST_CNFG_MAX;

    Contact();
    ~Contact() override;

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CONTACT; }
    quint32 getDbSize() override { return sizeof(mRequestEntry); }
    void *getDbPtr() override { return &mRequestEntry; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    QObject *getListModel() override { return mContactProxy; }
    QObject *getFavModel() override { return mFavProxy; }
    bool isFavModel() override { return true; }

    void iEReadFileHandler() override;
    bool iERejectRespHandler(const void *data) override;
    bool iELocalErrorRespHandler(const void *data) override;

    // One directory file into the list; false when it cannot be opened.
    bool readContactFile(bool isGlobal, bool fromConfigDir, int part);
    void loadContacts(bool isGlobal, bool fromConfigDir);
    void reloadGlobalContacts();
    // A contact the daemon accepted, stored in its part-1 file and list.
    void storeAddedGlobalContact(quint16 index);
    void storeEditedGlobalContact();

    quint16 getBuddyIndex(QString number) const;
    void updateBuddyIndex(QString number, quint16 index);
    QString getKeptPresenceNote(QString number) const;
    quint8 getKeptPresenceStatus(QString number) const;
    void buddyFileReadCnfg();
    bool buddyFileWriteCnfg();

    bool readSyncEnableFlag() const { return mSyncEnableFlag; }
    void writeSyncEnableFlag(bool value);
    QString searchPredicate() const { return mSearchPredicate; }
    QString contactCharacter() const { return mContactCharacter; }
    void setContactCharacter(QString value);

    // Search, letter index and look-ups.
    void findAllContactsChar();
    Q_INVOKABLE int ContactCount() const { return mContactList.rowCount(); }
    Q_INVOKABLE bool isGlobalCotactIndexPresent(quint16 index) const;
    Q_INVOKABLE QString getGlobalContactName(quint16 index) const;
    Q_INVOKABLE QString getGlobalContactNumber(quint16 index) const;
    // Virtual: tests put a directory of their own names in its place.
    Q_INVOKABLE virtual void getNameByNumber(NumberType_e numberType, char *number, char *name);

    // Requests to the daemon; true when the link took the (last) message.
    Q_INVOKABLE bool submitFileGetRequest();
    Q_INVOKABLE bool submitAddEntry(QString name, QString number);
    Q_INVOKABLE bool submitEditEntry(QString oldName, QString oldNumber, QString newName, QString newNumber, int index);
    Q_INVOKABLE bool submitDeleteEntry(QString name, QString number, int index);
    bool iEUpdateFileHandler(const void *data) override;
    bool iERequestFileHandler(const void *data) override;
    bool iESuccessRespHandler(const void *data) override;

    // Buddy list and presence.
    Q_INVOKABLE bool isPresenceEnable(quint16 index) const;
    Q_INVOKABLE bool addBudyList(quint16 index, QString number);
    Q_INVOKABLE bool removeBudyList(quint16 index, QString number);
    Q_INVOKABLE void syncStationContact();
    Q_INVOKABLE void isUpdateReceivedPresence();
    Q_INVOKABLE void isUpdateDialedPresence();
    Q_INVOKABLE void isUpdateMissedPresence();

    // Favourites.
    Q_INVOKABLE bool addFavouriteEntry(QString name, QString number, int index, int type);
    Q_INVOKABLE void removeFavouriteEntry(QString name, QString number, int index, int type, int status,
                                          QString tupleNote, bool recursive);
    Q_INVOKABLE int favContactCount() const { return mFavContact.rowCount(); }
    bool readFavouriteContacts();
    void saveFavouriteContacts();

    ContactList &list() { return mContactList; }
    FavContact &favourites() { return mFavContact; }
    SortFilterModel *contactProxy() const { return mContactProxy; }
    SortFilterModel *favProxy() const { return mFavProxy; }
    const BuddyListCnfg_t *buddyList() const { return mBuddyList; }
    // The request being answered (filled by the request operations).
    GlobalContactCnfg_t &requestEntry() { return mRequestEntry; }
    GlobalContactCnfg_t &previousEntry() { return mPreviousEntry; }

public slots:
    void setSearchPredicate(QString nSearchPredicate);
    void test();
    void setFavouriteContactView(bool favView);
    void editFavouriteEntry(ContactModel oldContact, ContactModel newContact);
    void setfirstContactChar(int firstContIndex);
    void setCurrentContactIndex(QString name);
    bool isAnyContactStartWith(QString firstChar);
    void updateContactDirFlag(bool part1, bool part2, bool part3);
    void setFilterByType(quint8 type);
    void updatePresenceData(PresenceStatusInfo_t presenceStatus);
    void updateBlfInfo(BlfStatusInfo_t blfStatuInfo, quint8 keyIndex, quint8 blfType);
    void disableAllPresenceData();
    void getPresenceResponse(quint16 responseCode);
    void sendAllPresenceData();
    void getNameNumberByIndex(NumberType_e numbertype, quint32 index, char *pNumber, char *pName);
    // A buddy's last presence report (number empty when none).
    PresenceStatusInfo_t getPresenceInfo(const QByteArray &number) const;

signals:
    void sigSearchPredicateChanged(QString nSearchPredicate);
    void sigNoSearchResult();
    void sigSearchResult();
    void sigSyncEnableFlagChanged();
    void sigSyncContactCompleted();
    void sigContactCharacterChanged();
    void sigCurrentContactIndexChanged(int index);
    void sigUpdatePresenceDialedCallLog(QString number, quint8 status, QString presenceMsg);
    void sigUpdatePresenceMisseddCallLog(QString number, quint8 status, char *presenceMsg);
    void sigUpdatePresenceReceivedCallLog(QString number, quint8 status, QString presenceMsg);
    void sigUpdateResponseCode(quint16 responseCode);
    void sigMaximumBuddy();
    void sigUpdateBlfInHomescreen(quint8 keyIndex, QString name, quint8 status, QString message, quint8 blfType);
    void sigGetBlfStatus(char *number, BlfStatusInfo_t *info);
    void sigGetKeyIndex(char *number, quint8 *keyIndex);
    void sigGetTrunkString(quint8 keyIndex, char *number);
    void sigGetBlfType(char *number, quint8 *blfType);
    void sigGetTrunkName(quint8 portNumber, quint8 trunkPort, char *name);
    void sigGetTrunkPortAndPortNumber(quint8 keyIndex, quint8 *portNumber, quint8 *trunkPort);
    void sigSynFlagUpdate(bool flag);
    void sigGetServerType(quint8 *serverType);
    void sigUpdateGlobalContact(GlobalContactCnfg_t globalContactCnfg);
    void sigReomveGlobalContact(quint16 contactIndex);

private:
    SortFilterModel *activeView() const { return mFavView ? mFavProxy : mContactProxy; }
    bool send(SubIeCnfg_e subIe, void *data, quint16 size);
    bool sendFileGet(quint32 file);
    bool sendNumbers(subIeSignal_e subIe, const QList<QByteArray> &numbers);
    void applyConfirmedDelete();
    // Takes the staged copies of the marked files; a flag is cleared only
    // when every file it stands for was taken. False when one failed.
    bool adoptStagedGlobals(quint8 serverType);
    // Shows a presence status for a station number everywhere it is listed.
    void pushPresence(const QByteArray &number, quint8 status, const QString &note);
    void updateContactPresence(const QByteArray &number, quint8 status, QString note);
    // The merge of a presence report and a BLF line state for one number.
    void updateBlfAndPresenceInfo(BlfStatusInfo_t blf, PresenceStatusInfo_t presence, quint8 keyIndex,
                                  quint8 blfType);
    QString directoryName(const QByteArray &number);

    // Reads and rewrites a part-1 file by contact index; edit changes
    // the image, false when nothing is to be written.
    bool rewritePart1(quint16 index, const std::function<bool(QByteArray &image, int records)> &edit);
    void sortAndRefresh();

    char mStationNumbers[kStationRecords][7];
    bool mSyncEnableFlag = false;
    quint8 mRequestSubIe = SUB_IE_CNFG_NONE;
    GlobalContactCnfg_t mRequestEntry{};
    GlobalContactCnfg_t mPreviousEntry{};
    bool mStationFileUpdate = false;
    bool mGlobalFile1Update = false;
    bool mGlobalFile2Update = false;
    bool mGlobalFile3Update = false;
    ContactList mContactList;
    QString mSearchPredicate;
    SortFilterModel *mContactProxy = nullptr;
    FavContact mFavContact;
    SortFilterModel *mFavProxy = nullptr;
    bool mFavView = false;
    quint8 mFavVersion = 1;
    quint8 mBuddyListVersion = 1;
    ReceivedCallLog mReceivedCallLog;
    DialedCallLog mDialedCallLog;
    MissedCallLog mMissedCallLog;
    QString mContactCharacter;
    bool mContactChars[26] = {};
    bool mFavContactChars[26] = {};
    BuddyListCnfg_t mBuddyList[kBuddyMax];
    PresenceStatusInfo_t presenceInfo[kBuddyMax];
    QList<PresenceInfo> mKeptPresence;
    bool mDirPart1Allowed = false;
    bool mDirPart2Allowed = false;
    bool mDirPart3Allowed = false;
};
