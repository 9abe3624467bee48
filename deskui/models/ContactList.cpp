/*
 * Keeps directory rows in one flat list and serves them to views, with mStationContactCount as the
 * border between the station rows and the global rows behind them. Inserts keep that border right,
 * and the global look-up, edit and removal work only beyond it. Both members are public, so code
 * that changes mContactRows directly has to keep the count in step. Single edits and removals
 * notify the views themselves, while inserts and removeContacts leave that to a later refresh.
 */
#include "ContactList.h"

#include <QDebug>

ContactList::ContactList(QObject *parent) : QAbstractListModel(parent) {}

ContactList::~ContactList() = default;

int ContactList::rowCount(const QModelIndex &) const
{
    return int(mContactRows.size());
}

QHash<int, QByteArray> ContactList::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(33, "name");
    names.insert(34, "number");
    names.insert(35, "type");
    names.insert(36, "contactIndex");
    names.insert(37, "inDirPart1");
    names.insert(38, "presenceStatus");
    names.insert(39, "tupleNote");
    return names;
}

QVariant ContactList::data(const QModelIndex &index, int role) const
{
    // An index made by a proxy has another model() and is turned away, so callers must map it to
    // this model first.
    if (!index.isValid() || index.model() != this || index.row() >= mContactRows.size())
        return QVariant();
    const ContactModel &c = mContactRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case 33: return c.name;
    case 34: return c.number;
    case 35: return int(c.type);
    case 36: return int(c.contactIndex);
    case 37: return c.inDirPart1 != 0;
    case 38: return int(c.presenceStatus);
    case 39: return c.tupleNote;
    default: return QVariant();
    }
}

void ContactList::refresh()
{
    beginResetModel();
    endResetModel();
}

void ContactList::dataChangedContact(int row)
{
    emit dataChanged(index(row), index(row));
}

void ContactList::insertGlobalContact(const ContactModel &contact)
{
    mContactRows.append(contact);
}

void ContactList::insertStationContact(const ContactModel &contact)
{
    mContactRows.prepend(contact);
    ++mStationContactCount;
}

// Starts behind the station rows, so a station with the same contactIndex is not returned; -1 when
// no global row has it.
int ContactList::findGlobal(quint16 contactIndex) const
{
    for (int i = mStationContactCount; i < mContactRows.size(); ++i)
        if (mContactRows.at(i).contactIndex == contactIndex)
            return i;
    return -1;
}

void ContactList::editGlobalContact(const ContactModel &old, const ContactModel &newContact)
{
    // A count equal to the list size means there are no global rows to search.
    if (mContactRows.isEmpty() || mStationContactCount >= mContactRows.size())
        return;
    const int row = findGlobal(old.contactIndex);
    if (row < 0) {
        qDebug() << "CONTACTLIST: WRONG INDEX FOUND WHILE Editing CONTACT";
        return;
    }
    mContactRows[row] = newContact;
    dataChangedContact(row);
}

void ContactList::removeGlobalContact(const ContactModel &contact)
{
    if (mContactRows.isEmpty() || mStationContactCount >= mContactRows.size())
        return;
    const int row = findGlobal(contact.contactIndex);
    if (row < 0) {
        qWarning() << "CONTACTLIST: WRONG INDEX FOUND WHILE DELETING CONTACT";
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    mContactRows.removeAt(row);
    endRemoveRows();
}

void ContactList::removeContacts(ContactType_e type)
{
    if (mContactRows.isEmpty() || type == CONTACT_TYPE_ANY)
        return;
    // Taking the smaller value keeps the cut inside the list if the count exceeds the rows.
    const int stations = qMin(mStationContactCount, int(mContactRows.size()));
    if (type == CONTACT_TYPE_STATION) {
        mContactRows.remove(0, stations);
        mStationContactCount = 0;
    } else {
        mContactRows.resize(stations);
    }
}

void ContactList::clearList()
{
    mContactRows.clear();
    mStationContactCount = 0;
    refresh();
}
