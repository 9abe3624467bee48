/*
 * Loads a table of name and number pairs from a file, puts the used ones into a list and shows
 * that list through a sorting and filtering proxy. The file handlers run load(), which refills the
 * list and then rebuilds the first-letter flags from the proxy's rows. Row numbers in the slots
 * and signals are proxy rows, so they shift with the search prefix. submitFileGetRequest() only
 * sends a request; the request flag is raised by iERequestFileHandler() and dropped by
 * iEUpdateFileHandler().
 */
#include "AccountCode.h"

#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <QDebug>
#include <QRegularExpression>

#include <cstring>

DESK_MODEL(AccountCode);

namespace {

// An entry needs both a non-zero number and a non-empty name; a half-filled one is skipped by the
// list and by the validator.
bool Used(const AccountCodeCnfg_t &e)
{
    return e.number != 0 && e.name[0] != '\0';
}

// Upper-case letter A-Z as 0-25, else -1.
int LetterIndex(const QString &text)
{
    if (text.isEmpty())
        return -1;
    // Only the first character counts: "bob" gives 1, while "7up" gives -1.
    const QChar c = text.at(0).toUpper();
    const ushort code = c.unicode();
    return code >= 'A' && code <= 'Z' ? code - 'A' : -1;
}

}  // namespace

AccountCodeList::AccountCodeList()
    : RowListModel<AccountCodeCnfg_t>({"name", "number"}, [](const AccountCodeCnfg_t &e, int column) -> QVariant {
          if (column == 0)
              return CnfgKit::Text(e.name);
          return int(e.number);
      })
{
}

AccountCode::AccountCode() : BaseConfig(nullptr), mRec(ACCOUNT_CODE_CNFG_FILE, "AccountCode")
{
    // One used entry with a number above 999, or with a name that fills its field without a
    // terminating zero, fails the whole table. Unused entries are not checked.
    mRec.setValidator([](const Table &t) {
        for (const AccountCodeCnfg_t &e : t.entry)
            if (Used(e) && (strnlen(e.name, sizeof(e.name)) >= sizeof(e.name) || e.number > 999))
                return false;
        return true;
    });
    registerDbObj(true);
    mFilter = new QSortFilterProxyModel(this);
    mFilter->setSourceModel(&mList);
    mFilter->setSortCaseSensitivity(Qt::CaseInsensitive);
    mFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    mFilter->setFilterKeyColumn(0);
    mFilter->setFilterRole(Qt::DisplayRole);
    mFilter->setSortRole(Qt::DisplayRole);
}

// The used entries of the table in file order, logged.
void AccountCode::fillList()
{
    mList.clear();
    for (int i = 0; i < ACCOUNT_CODE_CNFG_MAX; ++i) {
        const AccountCodeCnfg_t &e = mRec.current.entry[i];
        if (!Used(e))
            continue;
        mList.append(e);
        qDebug() << "AccountCode data with entry [" << i << "]" << "Name" << CnfgKit::Text(e.name) << "Number"
                 << e.number;
    }
    mList.refresh();
    sortFilter();
}

void AccountCode::sortFilter()
{
    mFilter->sort(0, Qt::AscendingOrder);
}

// A live file that cannot be read whole empties the list; a staged one
// leaves the rows as they were.
bool AccountCode::load(bool fromConfigDir)
{
    bool ok;
    if (fromConfigDir) {
        ok = mRec.read(true);
        if (!ok) {
            qWarning() << "Failed to match config version of" << ACCOUNT_CODE_CNFG_FILE << "file-From Flash";
            // Zeroed entries count as unused, so the fillList() below produces an empty list.
            std::memset(&mRec.current, 0, sizeof(mRec.current));
        }
    } else {
        ok = mRec.adoptStaged();
    }
    if (ok || fromConfigDir)
        fillList();
    // The flags come from the proxy's current rows, so this has to follow fillList().
    updateAccountNameStartFlags();
    return ok;
}

void AccountCode::updateAccountNameStartFlags()
{
    mStartFlags.fill(false);
    for (int r = 0; r < mFilter->rowCount(); ++r) {
        const int letter = LetterIndex(filteredName(r));
        if (letter >= 0)
            mStartFlags[size_t(letter)] = true;
    }
}

QString AccountCode::filteredName(int row) const
{
    return mFilter->data(mFilter->index(row, 0), Qt::DisplayRole).toString();
}

void AccountCode::setSearchPredicate(QString nSearchPredicate)
{
    if (nSearchPredicate == mSearchPredicate)
        return;
    mSearchPredicate = nSearchPredicate;
    // The text is anchored and escaped, so "a.b" finds names that begin with exactly these three
    // characters in either case, with the dot taken literally.
    mFilter->setFilterRegularExpression(QRegularExpression("^" + QRegularExpression::escape(nSearchPredicate),
                                                           QRegularExpression::CaseInsensitiveOption));
    emit sigSearchPredicateChanged(nSearchPredicate);
    if (mFilter->rowCount() > 0)
        emit sigSearchResult();
    else
        emit sigNoSearchResult();
    sortFilter();
    // Runs after the sort, because the letter is taken from the row that is now on top.
    setfirstAccountNameChar(0);
}

void AccountCode::setfirstAccountNameChar(int firstContIndex)
{
    // -1 leaves the letter alone, whereas another row outside the list clears it.
    if (firstContIndex == -1)
        return;
    QString text;
    if (firstContIndex >= 0 && firstContIndex < mFilter->rowCount())
        text = filteredName(firstContIndex).left(1).toUpper();
    setAccountNameCharacter(text);
}

void AccountCode::setAccountNameCharacter(const QString &text)
{
    // Signals even when the text is the same; setCurrentAccountNameIndex() passes the current
    // letter back in to have it announced again.
    mAccountNameCharacter = text;
    emit sigAccountNameCharacterChanged();
}

// The first row whose name starts with name's first character, case
// ignored; no such row: the current letter stays and row 0 is reported.
void AccountCode::setCurrentAccountNameIndex(QString name)
{
    const QString first = name.left(1);
    int found = -1;
    for (int r = 0; r < mFilter->rowCount() && found < 0 && !first.isEmpty(); ++r)
        if (filteredName(r).left(1).compare(first, Qt::CaseInsensitive) == 0)
            found = r;
    if (found >= 0)
        setAccountNameCharacter(filteredName(found).left(1).toUpper());
    else if (mFilter->rowCount() == 0)
        setAccountNameCharacter(QString());
    else
        setAccountNameCharacter(mAccountNameCharacter);
    // Index 0 therefore stands for a hit on the first row, a miss and an empty list alike.
    emit sigCurrentAccountIndexChanged(found >= 0 ? found : 0);
}

bool AccountCode::isAnyAccountNameStartWith(QString firstChar)
{
    const int letter = LetterIndex(firstChar);
    return letter >= 0 && mStartFlags[size_t(letter)];
}

void AccountCode::writeRequestFileFlag(bool flag)
{
    qDebug() << " Account code writeRequestFileFlag 1 ";
    mRequestFileFlag = flag;
    emit sigRequestFileFlagChanged();
    emit sigAccountSyncFlag(flag);
    qDebug() << " Account code writeRequestFileFlag 2";
}

bool AccountCode::submitFileGetRequest()
{
    CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) = ", int(SUB_IE_CNFG_FILE_GET_REQ));
    return submitDbObj(SUB_IE_CNFG_FILE_GET_REQ, nullptr, 0);
}

bool AccountCode::iERequestFileHandler(const void *)
{
    writeRequestFileFlag(true);
    return true;
}

void AccountCode::iEReadFileHandler()
{
    load(true);
}

bool AccountCode::iEUpdateFileHandler(const void *)
{
    // The rows are refilled before the two signals go out. The flag is dropped and true returned
    // even when load() did not take the staged table.
    load(false);
    emit sigEnableFlagChanged(kFeatureId, false);
    writeRequestFileFlag(false);
    return true;
}
