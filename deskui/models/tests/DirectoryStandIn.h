// The contact directory as far as the models' name look-ups ask it: the
// names a test puts in, by number kind and number, copied whole (as the
// directory does, whatever the caller's room).
#pragma once

#include "BaseConfig.h"
#include "GuiTypes.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

class DirectoryStandIn : public BaseConfig {
    Q_OBJECT
public:
    explicit DirectoryStandIn(std::map<std::pair<int, std::string>, std::string> names) : mNames(std::move(names))
    {
        registerDbObj(false);
    }
    void setDefaultDb() override {}
    IeCnfg_e getIeCnfg() override { return IE_CNFG_CONTACT; }
    quint32 getDbSize() override { return 0; }
    void *getDbPtr() override { return nullptr; }
public slots:
    void getNameByNumber(NumberType_e type, char *number, char *name)
    {
        const auto it = mNames.find({int(type), number});
        if (it != mNames.end())
            std::strcpy(name, it->second.c_str());
    }

private:
    std::map<std::pair<int, std::string>, std::string> mNames;
};
