// The directory's search, kind filter, letter index and the look-ups other
// parts of the GUI ask for (names for numbers, global contacts by index).
#include "Contact.h"

#include "CnfgKit.h"

#include "common/CnfgFiles.h"
#include "phonesys/Path.h"

#include <QDebug>
#include <QFile>

#include <cstring>

namespace {

// A letter A to Z as 0 to 25, else -1.
int LetterOf(const QString &text)
{
    if (text.isEmpty())
        return -1;
    const QChar c = text.at(0).toUpper();
    // Only plain A to Z counts after upper-casing: "bob" gives 1, while a digit or an accented
    // letter gives -1.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? c.unicode() - 'A' : -1;
}

// The flags array needs 26 entries. Flags are only set here, so the caller clears them first, as
// findAllContactsChar does.
void FillLetters(const QList<ContactModel> &rows, bool *flags)
{
    for (const ContactModel &row : rows) {
        const int l = LetterOf(row.name);
        if (l >= 0)
            flags[l] = true;
    }
}

// Exact match: -1; tail match: its strength (6 and more); no match: 0.
int Match(const QByteArray &row, const QByteArray &given)
{
    // Numbers under 7 characters, such as short extensions, must match completely; a tail
    // comparison would make them fit unrelated long numbers.
    if (given.size() < 7)
        return row == given ? -1 : 0;
    if (row.size() < 7)
        return 0;
    if (row == given)
        return -1;
    // Counts equal characters from the end, so differing prefixes do not matter. Row "5551234" and
    // given "915551234" share 7 and match with strength 7; "4441234" and "5551234" share only 4
    // and give 0.
    int t = 0;
    while (t < row.size() && t < given.size() && row.at(row.size() - 1 - t) == given.at(given.size() - 1 - t))
        ++t;
    return t >= 6 ? t : 0;
}

}  // namespace

void Contact::setSearchPredicate(QString nSearchPredicate)
{
    mSearchPredicate = nSearchPredicate;
    SortFilterModel *view = activeView();
    view->setNamePrefix(nSearchPredicate);
    emit sigSearchPredicateChanged(mSearchPredicate);
    if (view->rowCount() > 0)
        emit sigSearchResult();
    else
        emit sigNoSearchResult();
    // The sort comes before the letter is set, because setfirstContactChar(0) reads whichever row
    // is then on top.
    view->performSort();
    setfirstContactChar(0);
}

void Contact::setFilterByType(quint8 type)
{
    // Only the directory proxy is compared. That is enough as long as both proxies get their type
    // together, as below; setting one alone elsewhere would let this return skip the other.
    if (ContactType_e(type) == mContactProxy->getTypeFilter())
        return;
    qDebug() << "Contact::Setting Contact Filter type " << int(type);
    mContactProxy->setTypeFilter(ContactType_e(type));
    mContactProxy->performSort();
    mContactList.refresh();
    mFavProxy->setTypeFilter(ContactType_e(type));
    mFavProxy->performSort();
    mFavContact.refresh();
    findAllContactsChar();
}

void Contact::findAllContactsChar()
{
    qDebug() << " findAllContactsChar start ";
    // The flags are cleared first because FillLetters never resets one, and the letter of a
    // removed contact would otherwise stay marked.
    std::fill(std::begin(mContactChars), std::end(mContactChars), false);
    std::fill(std::begin(mFavContactChars), std::end(mFavContactChars), false);
    FillLetters(mFavContact.items(), mFavContactChars);
    FillLetters(mContactList.mContactRows, mContactChars);
    qDebug() << " findAllContactsChar end ";
}

bool Contact::isAnyContactStartWith(QString firstChar)
{
    const int l = LetterOf(firstChar);
    // An empty text or one that does not start with A to Z stops here, since -1 must not be used
    // as an array index.
    if (l < 0)
        return false;
    return mFavView ? mFavContactChars[l] : mContactChars[l];
}

void Contact::setContactCharacter(QString value)
{
    mContactCharacter = value;
    emit sigContactCharacterChanged();
}

void Contact::setfirstContactChar(int firstContIndex)
{
    // An index of -1 keeps the current letter, whereas any other index outside the view clears it.
    if (firstContIndex == -1)
        return;
    SortFilterModel *view = activeView();
    QString text;
    if (firstContIndex >= 0 && firstContIndex < view->rowCount()) {
        const QModelIndex i = view->index(firstContIndex, 0);
        QVariant v = view->data(i, 33);
        // Role 34 is asked only when role 33 yields no valid value. A valid but empty string does
        // not fall back and leaves the letter empty.
        if (!v.isValid())
            v = view->data(i, 34);
        const QString s = v.toString();
        if (!s.isEmpty())
            text = s.left(1).toUpper();
    }
    setContactCharacter(text);
}

// Jumps to the first row, in view order, that shares the name's first character, ignoring case.
// The rest of the name plays no part: "bob" stops at "Bill" if that row comes first. An empty name
// or no hit leads to row 0.
void Contact::setCurrentContactIndex(QString name)
{
    SortFilterModel *view = activeView();
    if (view->rowCount() == 0) {
        setContactCharacter(QString());
        emit sigCurrentContactIndexChanged(0);
        return;
    }
    const QString first = name.left(1);
    for (int r = 0; r < view->rowCount(); ++r) {
        const QString rowName = view->data(view->index(r, 0), 33).toString();
        if (!first.isEmpty() && rowName.left(1).compare(first, Qt::CaseInsensitive) == 0) {
            setContactCharacter(rowName.left(1).toUpper());
            emit sigCurrentContactIndexChanged(r);
            return;
        }
    }
    // The announced row 0 and its letter.
    setfirstContactChar(0);
    emit sigCurrentContactIndexChanged(0);
}

bool Contact::isGlobalCotactIndexPresent(quint16 index) const
{
    // The type is checked along with the index, because an index identifies a contact only within
    // its own type.
    for (const ContactModel &c : mContactList.mContactRows)
        if (c.type == CONTACT_TYPE_GLOBAL && c.contactIndex == index)
            return true;
    return false;
}

QString Contact::getGlobalContactName(quint16 index) const
{
    // The first hit wins. An empty string is returned for an unknown index, so it cannot be told
    // apart from a contact stored without a name.
    for (const ContactModel &c : mContactList.mContactRows)
        if (c.type == CONTACT_TYPE_GLOBAL && c.contactIndex == index)
            return c.name;
    return QString();
}

QString Contact::getGlobalContactNumber(quint16 index) const
{
    for (const ContactModel &c : mContactList.mContactRows)
        if (c.type == CONTACT_TYPE_GLOBAL && c.contactIndex == index)
            return c.number;
    return QString();
}

// Looks for the best directory match among rows of the given type and writes its name. The number
// must be zero-terminated and the name buffer must hold 19 bytes. Without a match the buffer is
// left untouched, so the caller should preset it.
void Contact::getNameByNumber(NumberType_e numberType, char *number, char *name)
{
    if (number == nullptr || name == nullptr)
        return;
    const QByteArray given(number);
    const ContactModel *best = nullptr;
    int bestStrength = 0;
    for (const ContactModel &c : mContactList.mContactRows) {
        // The two enumerations are compared by value, so their numbering has to stay aligned.
        if (int(c.type) != int(numberType))
            continue;
        const int m = Match(c.number.toLatin1(), given);
        // An exact match ends the search at once, even if an earlier row already had a strong tail
        // match.
        if (m < 0) {
            best = &c;
            break;
        }
        // The strict comparison keeps the earlier row on a tie: of two rows with strength 7, the
        // first one in the list supplies the name.
        if (m > bestStrength) {
            best = &c;
            bestStrength = m;
        }
    }
    if (best == nullptr)
        return;
    // The caller's room is a directory name's field.
    const QByteArray text = best->name.toLatin1().left(18);
    std::memcpy(name, text.constData(), size_t(text.size()));
    name[text.size()] = '\0';
}

// Reads the files directly instead of the loaded rows. The first file with a usable record wins,
// in the order of the table. The buffers need 17 bytes for the number and 19 for the name, and
// both stay unchanged when nothing is found.
void Contact::getNameNumberByIndex(NumberType_e, quint32 index, char *pNumber, char *pName)
{
    quint8 serverType = 0;
    emit sigGetServerType(&serverType);
    if (index > 0xFFFF || pNumber == nullptr || pName == nullptr)
        return;
    const bool split = serverType == 5 || serverType == 7 || serverType == 8 || serverType == 9;
    struct {
        const char *file;
        int records;
        bool split;
    } files[] = {{GLOBAL_CONTACT1_CNFG_FILE, GLOBAL_CONTACT1_CNFG_MAX, false},
                 {GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_MAX, true},
                 {GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_MAX, true},
                 {GLOBAL_CONTACT2_CNFG_FILE, GLOBAL_CONTACT2_CNFG_MAX, false},
                 {GLOBAL_CONTACT3_CNFG_FILE, GLOBAL_CONTACT3_CNFG_MAX, false}};
    for (const auto &f : files) {
        // The two extra files of the first part are searched only for server types that use them.
        if (f.split && !split)
            continue;
        QFile file(QString::fromStdString(SysPath(CnfgKit::FilePath(f.file))));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical().noquote() << QStringLiteral("\"%1\"").arg(objectName()) << " FAILED to Open file " << f.file;
            continue;
        }
        const QByteArray image = file.read(qint64(f.records) * qint64(sizeof(GlobalContactCnfg_t)));
        // Integer division drops an incomplete record at the end, so a short file is searched only
        // as far as it holds whole records.
        const int whole = int(image.size() / int(sizeof(GlobalContactCnfg_t)));
        for (int i = 0; i < whole; ++i) {
            GlobalContactCnfg_t rec;
            // The record is copied out because the byte buffer gives no guarantee of suitable
            // alignment for the structure.
            std::memcpy(&rec, image.constData() + i * int(sizeof(rec)), sizeof(rec));
            if (rec.index != index)
                continue;
            const QByteArray num = CnfgKit::Text(rec.number).toLatin1().left(16);
            const QByteArray nam = CnfgKit::Text(rec.name).toLatin1().left(18);
            // A record lacking a name or number ends the search of this file only; the next file
            // is still tried.
            if (num.isEmpty() || nam.isEmpty())
                break;
            // The extra byte copies the terminating zero that QByteArray keeps behind its data.
            std::memcpy(pNumber, num.constData(), size_t(num.size()) + 1);
            std::memcpy(pName, nam.constData(), size_t(nam.size()) + 1);
            return;
        }
    }
}
