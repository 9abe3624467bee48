// The models of deskui register themselves here under their names in the
// application model's creation table; RegisterDeskModels() hands every
// factory to AppModel before it is built.
#pragma once

#include "BaseConfig.h"
#include "ControllerLinks.h"

#include <QStringList>

#include <functional>
#include <memory>

void AddDeskModel(const char *className, std::function<BaseConfig *()> factory);
// Objects the application model creates after the models (call logs, scan
// list).
void AddDeskObject(const char *className, std::function<QObject *()> factory);
// Hands every factory and the models' links to AppModel.
void RegisterDeskModels();
// What the application model and the controller call on these models.
std::unique_ptr<ModelLinks> MakeDeskModelLinks(AppModel *model);
// Names of every registered model.
QStringList RegisteredDeskModels();

template <class Model>
struct DeskModelRegistrar {
    explicit DeskModelRegistrar(const char *className)
    {
        AddDeskModel(className, [] { return static_cast<BaseConfig *>(new Model); });
    }
};

#define DESK_MODEL(Class) static const DeskModelRegistrar<Class> deskModelRegistrar##Class(#Class)

template <class Object>
struct DeskObjectRegistrar {
    explicit DeskObjectRegistrar(const char *className)
    {
        AddDeskObject(className, [] { return static_cast<QObject *>(new Object); });
    }
};

#define DESK_OBJECT(Class) static const DeskObjectRegistrar<Class> deskObjectRegistrar##Class(#Class)
