// One directory row: what the contact directory, its favourites and the
// filters over them hold of a contact.
#pragma once

#include <QString>
#include <QtGlobal>

enum ContactType_e : qint32 {
    CONTACT_TYPE_STATION = 0,
    CONTACT_TYPE_GLOBAL = 1,
    CONTACT_TYPE_ANY = 2,
};

struct ContactModel {
    QString name;
    QString number;
    ContactType_e type = CONTACT_TYPE_STATION;
    quint16 contactIndex = 0;
    quint8 inDirPart1 = 0;
    quint8 presenceStatus = 0;
    QString tupleNote;

    // inDirPart1 takes no part in equality.
    bool operator==(const ContactModel &o) const
    {
        return name == o.name && number == o.number && type == o.type && contactIndex == o.contactIndex &&
               presenceStatus == o.presenceStatus && tupleNote == o.tupleNote;
    }
    bool operator!=(const ContactModel &o) const { return !(*this == o); }
};
