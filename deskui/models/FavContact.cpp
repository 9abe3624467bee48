/*
 * Keeps the favourites as rows of ContactModel and, in a separate proxy, filters and orders a
 * contact list for display. The list methods change items() directly and finish with refresh,
 * without which attached views would not learn of the change. The proxy stores no rows: for each
 * source row it tests type and name prefix, both of which must fit, and it compares names when
 * sorting.
 */
#include "FavContact.h"

#include <QDebug>
#include <QRegularExpression>

FavContact::FavContact(QObject *parent)
    : RowListModel<ContactModel>({"name", "number", "type", "contactIndex", "inDirPart1", "presenceStatus", "tupleNote"},
                                 [](const ContactModel &c, int column) -> QVariant {
                                     // The case numbers follow the order of the names above, so
                                     // column 2 is "type". The last name, "tupleNote", is served
                                     // by default; a name added after it needs a case of its own.
                                     switch (column) {
                                     case 0: return c.name;
                                     case 1: return c.number;
                                     case 2: return int(c.type);
                                     case 3: return int(c.contactIndex);
                                     case 4: return false;
                                     case 5: return int(c.presenceStatus);
                                     default: return c.tupleNote;
                                     }
                                 },
                                 parent)
{
}

void FavContact::insertContact(const ContactModel &contact)
{
    // The number alone decides. A known name with a new number is added, a known number under
    // another name is not, and of two contacts with an empty number only the first gets in.
    for (const ContactModel &c : items())
        if (c.number == contact.number) {
            qDebug() << "Not Add same number in Favorite";
            return;
        }
    qDebug() << " Add  number in Favorite" << contact.number;
    items().append(contact);
    refresh();
}

void FavContact::RemoveContact(const ContactModel &contact, bool recursive)
{
    if (items().isEmpty())
        return;
    // The index advances only past a row that stays. With matches in rows 1 and 2, removing row 1
    // moves the second match to row 1, where the next pass tests it; advancing would skip it.
    for (int i = 0; i < items().size();) {
        const ContactModel &c = items().at(i);
        if (c.name == contact.name && c.number == contact.number && c.contactIndex == contact.contactIndex) {
            // c refers into the list and must not be used after this call.
            items().remove(i);
            if (!recursive)
                break;
        } else {
            ++i;
        }
    }
    refresh();
}

void FavContact::editContact(const ContactModel &oldContact, const ContactModel &newContact)
{
    if (items().isEmpty() || oldContact == newContact)
        return;
    bool found = false;
    // There is no break, so duplicates of oldContact are all replaced. insertContact's test for a
    // number already present is not repeated here.
    for (ContactModel &c : items())
        if (c == oldContact) {
            c = newContact;
            found = true;
        }
    if (!found)
        qDebug() << "FAVCONTACT: WRONG INDEX FOUND WHILE EDITING FAV CONTACT";
    refresh();
}

void FavContact::dataChangedFavContact(int row)
{
    // Reports a single row as changed in place, without the refresh the other methods use.
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i);
}

SortFilterModel::SortFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void SortFilterModel::setTypeFilter(ContactType_e type)
{
    qDebug() << "SortFilterModel::Test Setting filter of type " << int(type);
    mTypeFilter = type;
    // Makes the proxy test the source rows again; otherwise rows hidden under the previous type
    // would stay hidden.
    invalidateFilter();
}

void SortFilterModel::setNamePrefix(const QString &text)
{
    // Escaping lets a typed "+" or "(" match itself instead of acting as a pattern. An empty text
    // leaves "^", which fits every name.
    setFilterRegularExpression(
        QRegularExpression("^" + QRegularExpression::escape(text), QRegularExpression::CaseInsensitiveOption));
}

bool SortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
    // The source model must supply the contact type as a number under role 35. With
    // CONTACT_TYPE_ANY that role is not read at all.
    if (mTypeFilter != CONTACT_TYPE_ANY && sourceModel()->data(i, 35).toInt() != int(mTypeFilter))
        return false;
    return sourceModel()->data(i, Qt::DisplayRole).toString().contains(filterRegularExpression());
}

// Names compared character by character, case ignored; equal names keep
// their source order.
bool SortFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int c = QString::compare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString(),
                                   Qt::CaseInsensitive);
    // For "Anna" in source row 5 and "ANNA" in row 2 the comparison gives 0, so the row numbers
    // decide and row 2 comes first.
    return c != 0 ? c < 0 : left.row() < right.row();
}
