// The ends a part could not reach: an object the program did not create,
// or one of another class than the part needs.
#pragma once

#include <QString>
#include <QStringList>

// One entry an end: "Name (missing)" for an object that is not there,
// "Name what" for one that lacks what was needed of it.
class UnresolvedList {
public:
    void note(const QString &end)
    {
        if (!list.contains(end))
            list << end;
    }
    void noteMissing(const char *name) { note(QString::fromLatin1(name) + QStringLiteral(" (missing)")); }
    void noteMember(const char *name, const char *member)
    {
        note(QString::fromLatin1(name) + QLatin1Char(' ') + QString::fromLatin1(member));
    }
    const QStringList &entries() const { return list; }

private:
    QStringList list;
};
