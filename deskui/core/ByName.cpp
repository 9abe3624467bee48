/*
 * Resolves signals, slots and methods from text at run time, then connects or calls them.
 * Signatures are normalized before lookup; a member that is not found goes through Miss into one
 * program-wide list, and the caller gets an empty or false result. A caller can also keep an
 * UnresolvedList of its own: wire records both ends there under the caller's names, then hands
 * over to ConnectByName. Null objects are noted only in such a list.
 */
#include "ByName.h"

#include <QDebug>
#include <QMetaMethod>

namespace {

// Direct runs the receiver inside the emit, in the emitting thread. Unique makes a repeated
// identical connect return an invalid connection instead of delivering twice.
const Qt::ConnectionType kUnique = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);

// Lookup compares text exactly, so spacing and const references must first take Qt's stored form:
// "set( const QString & )" becomes "set(QString)".
QByteArray Normal(const char *signature)
{
    return QMetaObject::normalizedSignature(signature);
}

UnresolvedList &Misses()
{
    static UnresolvedList misses;
    return misses;
}

// Notes and logs a member obj lacks; false, for the caller to return.
bool Miss(const QObject *obj, const char *member)
{
    const QString end =
        QString::fromLatin1(obj->metaObject()->className()) + QLatin1Char(' ') + QString::fromLatin1(member);
    // Tested before logging, since note() drops a duplicate silently and the warning would
    // otherwise repeat on every call.
    if (!Misses().entries().contains(end)) {
        qWarning().noquote() << "by name: unresolved" << end;
        Misses().note(end);
    }
    return false;
}

}  // namespace

bool HasMethod(const QObject *obj, const char *signature)
{
    return obj != nullptr && obj->metaObject()->indexOfMethod(Normal(signature).constData()) >= 0;
}

bool HasSignal(const QObject *obj, const char *signature)
{
    return obj != nullptr && obj->metaObject()->indexOfSignal(Normal(signature).constData()) >= 0;
}

bool HasSlot(const QObject *obj, const char *signature)
{
    return obj != nullptr && obj->metaObject()->indexOfSlot(Normal(signature).constData()) >= 0;
}

const UnresolvedList &UnresolvedByName()
{
    return Misses();
}

void ClearUnresolvedByName()
{
    // Emptying the list also re-arms the warnings: an end already logged is logged again at its
    // next miss.
    Misses() = UnresolvedList();
}

QMetaObject::Connection ConnectByName(QObject *sender, const char *signal, QObject *receiver, const char *member,
                                      bool relay)
{
    if (sender == nullptr || receiver == nullptr)
        return {};
    if (!HasSignal(sender, signal)) {
        Miss(sender, signal);
        return {};
    }
    if (relay ? !HasSignal(receiver, member) : !HasSlot(receiver, member)) {
        Miss(receiver, member);
        return {};
    }
    // The leading digit is what SIGNAL() and SLOT() prepend, 2 for a signal and 1 for a slot:
    // relaying to changed(int) passes "2changed(int)".
    return QObject::connect(sender, QByteArray("2" + Normal(signal)).constData(), receiver,
                            QByteArray((relay ? "2" : "1") + Normal(member)).constData(), kUnique);
}

bool InvokeByName(QObject *obj, const char *method, QGenericArgument a0, QGenericArgument a1, QGenericArgument a2,
                  QGenericArgument a3)
{
    if (obj == nullptr)
        return false;
    // method is the bare name without parentheses; Qt matches it together with the argument types,
    // so a wrong type counts as a miss too.
    return QMetaObject::invokeMethod(obj, method, Qt::DirectConnection, a0, a1, a2, a3) || Miss(obj, method);
}

bool InvokeByName(QObject *obj, const char *method, QGenericReturnArgument ret, QGenericArgument a0,
                  QGenericArgument a1, QGenericArgument a2)
{
    if (obj == nullptr)
        return false;
    return QMetaObject::invokeMethod(obj, method, Qt::DirectConnection, ret, a0, a1, a2) || Miss(obj, method);
}

QVariant CallByName(QObject *obj, const char *signature, const QVariantList &args, bool *called)
{
    if (called != nullptr)
        *called = false;
    if (obj == nullptr)
        return {};
    const int index = obj->metaObject()->indexOfMethod(Normal(signature).constData());
    if (index < 0) {
        Miss(obj, signature);
        return {};
    }
    const QMetaMethod method = obj->metaObject()->method(index);
    // Qt's invoke takes at most ten arguments.
    if (method.parameterCount() != args.size() || args.size() > 10) {
        Miss(obj, signature);
        return {};
    }
    // This copy is converted in place and must outlive the invoke, because generic holds bare
    // pointers into its elements.
    QVariantList values = args;
    QGenericArgument generic[10];
    for (int i = 0; i < int(values.size()); ++i) {
        if (!values[i].convert(method.parameterMetaType(i))) {
            Miss(obj, signature);
            return {};
        }
        // Entries past the last argument keep a null name, which ends the argument list for
        // invoke.
        generic[i] = QGenericArgument(method.parameterMetaType(i).name(), values[i].constData());
    }
    QVariant result;
    bool ok;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType, nullptr);
        ok = method.invoke(obj, Qt::DirectConnection, QGenericReturnArgument(returnType.name(), result.data()),
                           generic[0], generic[1], generic[2], generic[3], generic[4], generic[5], generic[6],
                           generic[7], generic[8], generic[9]);
    } else {
        ok = method.invoke(obj, Qt::DirectConnection, generic[0], generic[1], generic[2], generic[3], generic[4],
                           generic[5], generic[6], generic[7], generic[8], generic[9]);
    }
    if (called != nullptr)
        *called = ok;
    // A failed invoke yields an invalid value, not the default-constructed one prepared above.
    return ok ? result : QVariant();
}

void UnresolvedList::note(const QString &end)
{
    if (!list.contains(end))
        list << end;
}

void UnresolvedList::checkMethod(const char *name, const QObject *obj, const char *signature)
{
    if (obj == nullptr)
        noteMissing(name);
    else if (!HasMethod(obj, signature))
        noteMember(name, signature);
}

void UnresolvedList::checkProperty(const char *name, const QObject *obj, const char *property)
{
    // Finds declared properties only; one added at run time with setProperty is not seen.
    if (obj == nullptr)
        noteMissing(name);
    else if (obj->metaObject()->indexOfProperty(property) < 0)
        noteMember(name, property);
}

QMetaObject::Connection UnresolvedList::wire(const char *senderName, QObject *sender, const char *signal,
                                             const char *receiverName, QObject *receiver, const char *member,
                                             bool relay)
{
    if (sender == nullptr)
        noteMissing(senderName);
    else if (!HasSignal(sender, signal))
        noteMember(senderName, signal);
    if (receiver == nullptr)
        noteMissing(receiverName);
    else if (relay ? !HasSignal(receiver, member) : !HasSlot(receiver, member))
        noteMember(receiverName, member);
    // Called even when an end did not resolve: ConnectByName then refuses, and notes a missing
    // member in the program-wide list under its class name.
    return ConnectByName(sender, signal, receiver, member, relay);
}
