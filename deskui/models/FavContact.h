// The user's favourite contacts as a list (the directory model owns the
// file and the limit), and the sort and filter proxy the directory and the
// department groups show: name prefix, contact type, case-insensitive
// stable sort by name.
#pragma once

#include "ContactModel.h"
#include "ListModelBase.h"

#include <QSortFilterProxyModel>

class FavContact : public RowListModel<ContactModel> {
    Q_OBJECT
public:
    explicit FavContact(QObject *parent = nullptr);

    // Appends unless the number is already a favourite.
    void insertContact(const ContactModel &contact);
    // Removes the first row (every row when recursive) of the contact's
    // name, number and index.
    void RemoveContact(const ContactModel &contact, bool recursive);
    // Replaces every row equal to oldContact.
    void editContact(const ContactModel &oldContact, const ContactModel &newContact);
    // Empties the list without telling the views; refresh() follows.
    void clearList() { items().clear(); }
    void dataChangedFavContact(int row);
};

class SortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SortFilterModel(QObject *parent = nullptr);

    void setTypeFilter(ContactType_e type);
    ContactType_e getTypeFilter() const { return mTypeFilter; }
    void performSort() { sort(0, Qt::AscendingOrder); }
    // "^" + text with every pattern character escaped, case ignored.
    void setNamePrefix(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ContactType_e mTypeFilter = CONTACT_TYPE_ANY;
};
