/*
 * Sends key events synchronously to the object an installed resolver names, or to the
 * application's focus object while no resolver is set.
 */
#include "KeyDelivery.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

std::function<QObject *()> &Resolver()
{
    static std::function<QObject *()> resolver;
    return resolver;
}

}  // namespace

void SetKeyTargetResolver(std::function<QObject *()> resolver)
{
    Resolver() = std::move(resolver);
}

QObject *KeyTarget()
{
    // A null from an installed resolver stands; the focus object is not tried then.
    if (Resolver())
        return Resolver()();
    return QGuiApplication::focusObject();
}

bool DeliverKey(QEvent::Type type, int key, const QString &text)
{
    QObject *target = KeyTarget();
    if (target == nullptr)
        return false;
    QKeyEvent event(type, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(target, &event);
    return true;
}
