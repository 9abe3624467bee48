/*
 * Collects the factories that DESK_MODEL and DESK_OBJECT add during static initialisation, and
 * hands them to AppModel in one go. RegisterDeskModels() must therefore run before AppModel
 * creates its models. Models and plain objects are kept in separate lists, and
 * RegisteredDeskModels() names the models only.
 */
#include "DeskModels.h"

#include "AppModel.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace {

// A local static is built on first use, so a registrar in another source file can append to it
// whatever order the static objects are initialised in.
QList<QPair<QByteArray, std::function<BaseConfig *()>>> &Registry()
{
    static QList<QPair<QByteArray, std::function<BaseConfig *()>>> registry;
    return registry;
}

QList<QPair<QByteArray, std::function<QObject *()>>> &Objects()
{
    static QList<QPair<QByteArray, std::function<QObject *()>>> objects;
    return objects;
}

}  // namespace

void AddDeskObject(const char *className, std::function<QObject *()> factory)
{
    Objects().append({QByteArray(className), std::move(factory)});
}

void AddDeskModel(const char *className, std::function<BaseConfig *()> factory)
{
    Registry().append({QByteArray(className), std::move(factory)});
}

void RegisterDeskModels()
{
    for (const auto &entry : Registry())
        AppModel::setModelFactory(entry.first.constData(), entry.second);
    for (const auto &entry : Objects())
        AppModel::setObjectFactory(entry.first.constData(), entry.second);
    AppModel::setLinksFactory(MakeDeskModelLinks);
}

QStringList RegisteredDeskModels()
{
    QStringList names;
    for (const auto &entry : Registry())
        names << QString::fromLatin1(entry.first);
    return names;
}
