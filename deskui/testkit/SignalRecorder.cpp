/*
 * Logs the signals of watched objects as text without declaring a slot for each signature. watch()
 * connects every chosen signal to an invented method index beyond QObject's own, and qt_metacall()
 * turns that index back into sender and signal and appends a line such as "name(1,true)". The
 * position in the watched list is the slot number, so entries must not be moved or removed while
 * connections exist.
 */
#include "SignalRecorder.h"

#include <QMetaMethod>
#include <QModelIndex>
#include <QMouseEvent>

QString MouseEventText(const QMouseEvent *e)
{
    if (e == nullptr)
        return QStringLiteral("null");
    QString kind;
    switch (e->type()) {
    case QEvent::MouseButtonPress: kind = QStringLiteral("press"); break;
    case QEvent::MouseButtonRelease: kind = QStringLiteral("release"); break;
    case QEvent::MouseButtonDblClick: kind = QStringLiteral("dblclick"); break;
    case QEvent::MouseMove: kind = QStringLiteral("move"); break;
    default: kind = QStringLiteral("event"); break;
    }
    const QPoint p = e->position().toPoint();
    return QStringLiteral("%1@%2,%3").arg(kind).arg(p.x()).arg(p.y());
}

namespace {

QString ArgText(const QByteArray &type, void *arg)
{
    if (type == "int")
        return QString::number(*static_cast<int *>(arg));
    if (type == "bool")
        return *static_cast<bool *>(arg) ? QStringLiteral("true") : QStringLiteral("false");
    if (type == "quint8" || type == "uchar")
        return QString::number(*static_cast<quint8 *>(arg));
    if (type == "QString")
        return *static_cast<QString *>(arg);
    if (type == "QModelIndex") {
        const QModelIndex &i = *static_cast<QModelIndex *>(arg);
        return i.isValid() ? QString::number(i.row()) : QStringLiteral("invalid");
    }
    // arg points at the stored argument, here itself a pointer, hence the double indirection.
    if (type == "QMouseEvent*")
        return MouseEventText(*static_cast<QMouseEvent **>(arg));
    // The system's enumerations (Feature_e, ...) are int-sized.
    if (type.endsWith("_e"))
        return QString::number(*static_cast<int *>(arg));
    return QStringLiteral("?");
}

}  // namespace

void SignalRecorder::watch(QObject *sender, const QString &prefix)
{
    // An interface base (named ...Base) declares signals its screen emits.
    const QMetaObject *mo = sender->metaObject();
    const QMetaObject *top = mo;
    // For a Screen derived from ScreenBase derived from QWidget, this stops at ScreenBase, so
    // QWidget's own signals are not recorded.
    while (top->superClass() != nullptr && QByteArray(top->superClass()->className()).endsWith("Base"))
        top = top->superClass();
    for (int i = top->methodOffset(); i < mo->methodCount(); ++i) {
        if (mo->method(i).methodType() != QMetaMethod::Signal)
            continue;
        const int slot = int(watched.size());
        watched.append({sender, i, prefix});
        // A direct connection logs during the emit, in emission order and while pointer arguments
        // are still valid.
        QMetaObject::connect(sender, i, this, QObject::staticMetaObject.methodCount() + slot, Qt::DirectConnection);
    }
}

QStringList SignalRecorder::names() const
{
    QStringList out;
    for (const QString &e : log)
        out << e.left(e.indexOf(QLatin1Char('(')));
    return out;
}

int SignalRecorder::qt_metacall(QMetaObject::Call call, int id, void **args)
{
    // QObject handles its own ids and subtracts their count from the rest: methodCount() + 2 comes
    // back as 2, the index into watched.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < watched.size()) {
        const Watched &w = watched.at(id);
        const QMetaMethod m = w.sender->metaObject()->method(w.signalIndex);
        QStringList parts;
        // args[0] is reserved for the return value, so parameter p sits at p + 1.
        for (int p = 0; p < m.parameterCount(); ++p)
            parts << ArgText(m.parameterTypes().at(p), args[p + 1]);
        log << w.prefix + QString::fromLatin1(m.name()) + QLatin1Char('(') + parts.join(QLatin1Char(','))
                   + QLatin1Char(')');
    }
    return -1;
}
