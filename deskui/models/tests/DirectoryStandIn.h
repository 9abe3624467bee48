// The contact directory as far as the models' name look-ups ask it: the
// real model answering with the names a test puts in, by number kind and
// number, copied whole (whatever the caller's room).
#pragma once

#include "Contact.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

class DirectoryStandIn : public Contact {
    Q_OBJECT
public:
    explicit DirectoryStandIn(std::map<std::pair<int, std::string>, std::string> names) : mNames(std::move(names)) {}
    void getNameByNumber(NumberType_e type, char *number, char *name) override
    {
        const auto it = mNames.find({int(type), number});
        if (it != mNames.end())
            std::strcpy(name, it->second.c_str());
    }

private:
    std::map<std::pair<int, std::string>, std::string> mNames;
};
