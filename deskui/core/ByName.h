// Reaching objects of parts this library does not link: connections and
// calls by exact signature through Qt's meta-object system, and the list of
// ends that did not resolve (a missing object, signal or member).
#pragma once

#include <QGenericArgument>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Connects sender's signal to receiver's slot (or, with relay, to its
// signal) by signature, direct and unique; an invalid connection when an
// end or the member is missing.
QMetaObject::Connection ConnectByName(QObject *sender, const char *signal, QObject *receiver, const char *member,
                                      bool relay = false);

// Calls a member by name, directly; false when the object is missing or
// no member takes these arguments.
bool InvokeByName(QObject *obj, const char *method, QGenericArgument a0 = QGenericArgument(),
                  QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                  QGenericArgument a3 = QGenericArgument());
bool InvokeByName(QObject *obj, const char *method, QGenericReturnArgument ret,
                  QGenericArgument a0 = QGenericArgument(), QGenericArgument a1 = QGenericArgument(),
                  QGenericArgument a2 = QGenericArgument());

// Calls the member of exactly this signature, directly, with the values
// converted to its parameter types; returns its result (invalid for a void
// member). called, when given, says whether the member ran: false for a
// missing object or member or a value that does not convert.
QVariant CallByName(QObject *obj, const char *signature, const QVariantList &args = {}, bool *called = nullptr);

// True when the object has a method (slot, signal or invokable) of exactly
// this signature.
bool HasMethod(const QObject *obj, const char *signature);
bool HasSignal(const QObject *obj, const char *signature);
bool HasSlot(const QObject *obj, const char *signature);

class UnresolvedList;
// Every by-name end the program met on an object that lacks the member
// (or whose arguments do not convert): "Class member(signature)", each
// logged once when first met. A missing object is not noted here.
const UnresolvedList &UnresolvedByName();
void ClearUnresolvedByName();

// The unresolved ends, one entry each: "Name (missing)" for an object that
// is not there, "Name member(signature)" for a member it lacks.
class UnresolvedList {
public:
    void note(const QString &end);
    void noteMissing(const char *name) { note(QString::fromLatin1(name) + QStringLiteral(" (missing)")); }
    void noteMember(const char *name, const char *member)
    {
        note(QString::fromLatin1(name) + QLatin1Char(' ') + QString::fromLatin1(member));
    }
    // Checks that obj (called name) has the method; notes what is missing.
    void checkMethod(const char *name, const QObject *obj, const char *signature);
    void checkProperty(const char *name, const QObject *obj, const char *property);
    // Connects by name and notes the ends that did not resolve.
    QMetaObject::Connection wire(const char *senderName, QObject *sender, const char *signal,
                                 const char *receiverName, QObject *receiver, const char *member, bool relay);
    const QStringList &entries() const { return list; }

private:
    QStringList list;
};
