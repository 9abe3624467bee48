// Every directory row for the directory model: station contacts first (in
// reverse order of insertion), then global contacts (in insertion order).
// Batches of inserts and removals are silent; callers refresh afterwards.
#pragma once

#include "ContactModel.h"

#include <QAbstractListModel>
#include <QList>

class ContactList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ContactList(QObject *parent = nullptr);
    ~ContactList() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void refresh();
    void dataChangedContact(int row);
    void insertGlobalContact(const ContactModel &contact);
    void insertStationContact(const ContactModel &contact);
    // The first global row of old's index takes every field of newContact.
    void editGlobalContact(const ContactModel &old, const ContactModel &newContact);
    void removeGlobalContact(const ContactModel &contact);
    void removeContacts(ContactType_e type);
    void clearList();

    QList<ContactModel> mContactRows;
    int mStationContactCount = 0;

private:
    int findGlobal(quint16 contactIndex) const;
};
