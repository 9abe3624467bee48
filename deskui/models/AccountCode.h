// Account codes (IE 1, accountCode.cnfg): the PBX's named account codes,
// fetched and staged by the daemon; the GUI reads the file, lists the used
// entries, filters them by name prefix and keeps a first-letter index.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

#include <QSortFilterProxyModel>

#include <array>

// Source model with the columns name and number; views get it through the proxy, which filters and
// sorts on the name.
class AccountCodeList : public RowListModel<AccountCodeCnfg_t> {
    Q_OBJECT
public:
    AccountCodeList();
};

class AccountCode : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(QString searchPredicate READ searchPredicate WRITE setSearchPredicate NOTIFY sigSearchPredicateChanged)
    Q_PROPERTY(bool requestFileFlag READ readRequestFileFlag WRITE writeRequestFileFlag NOTIFY sigRequestFileFlagChanged)
    Q_PROPERTY(QString accountNameCharacter READ accountNameCharacter WRITE setAccountNameCharacter NOTIFY
                   sigAccountNameCharacterChanged)
public:
    // Sent with sigEnableFlagChanged after an update message has been handled.
    static const quint8 kFeatureId = 39;

    AccountCode();

    void setDefaultDb() override { mRequestFileFlag = false; }
    IeCnfg_e getIeCnfg() override { return IE_CNFG_ACCOUNT_CODE; }
    // Size of a single entry, to match the one-entry buffer that getDbPtr() returns; the full
    // table lives in mRec.
    quint32 getDbSize() override { return sizeof(AccountCodeCnfg_t); }
    void *getDbPtr() override { return &mScratch; }
    bool isListModel() override { return true; }
    bool isFilterModel() override { return true; }
    // Hands out the proxy and not mList, so that views see filtered and sorted rows.
    QObject *getListModel() override { return mFilter; }

    void iEReadFileHandler() override;
    bool iEUpdateFileHandler(const void *data) override;
    bool iERequestFileHandler(const void *data) override;

    QString searchPredicate() const { return mSearchPredicate; }
    bool readRequestFileFlag() const { return mRequestFileFlag; }
    void writeRequestFileFlag(bool flag);
    QString accountNameCharacter() const { return mAccountNameCharacter; }
    void setAccountNameCharacter(const QString &text);

    // Counts the whole list; the rows left by the search prefix are counted by
    // filterModel()->rowCount().
    Q_INVOKABLE int accountCodeCount() const { return mList.rowCount(); }
    // True when the request was handed to the daemon link.
    Q_INVOKABLE bool submitFileGetRequest();

    AccountCodeList &list() { return mList; }
    QSortFilterProxyModel *filterModel() const { return mFilter; }

public slots:
    void setSearchPredicate(QString nSearchPredicate);
    void setfirstAccountNameChar(int firstContIndex);
    void setCurrentAccountNameIndex(QString name);
    bool isAnyAccountNameStartWith(QString firstChar);

signals:
    void sigSearchPredicateChanged(QString nSearchPredicate);
    void sigNoSearchResult();
    void sigSearchResult();
    void sigRequestFileFlagChanged();
    void sigAccountSyncFlag(bool flag);
    void sigAccountNameCharacterChanged();
    void sigCurrentAccountIndexChanged(int index);

private:
    // The fixed array keeps unused entries in place, so an index here is a table slot and not a
    // list row.
    struct Table {
        AccountCodeCnfg_t entry[ACCOUNT_CODE_CNFG_MAX];
    };

    // True reads the live file, false adopts the staged one; returns whether a table was taken.
    bool load(bool fromConfigDir);
    void fillList();
    void sortFilter();
    void updateAccountNameStartFlags();
    QString filteredName(int row) const;

    // Raised by a request message and lowered by an update message or setDefaultDb(); the property
    // can write it too.
    bool mRequestFileFlag = false;
    AccountCodeCnfg_t mScratch{};
    FeatureRecord<Table> mRec;
    AccountCodeList mList;
    QString mSearchPredicate;
    // Created in the constructor as a Qt child of this object, which deletes it.
    QSortFilterProxyModel *mFilter;
    QString mAccountNameCharacter;
    // Index 0 is A and 25 is Z; names that start with another character set no flag.
    std::array<bool, 26> mStartFlags{};
};
