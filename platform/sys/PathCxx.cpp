/*
 * Puts the phone root before absolute paths for C++ callers and returns other paths unchanged.
 */
#include "phonesys/Path.h"

#include <cstring>

std::string SysPath(const std::string &sysPath)
{
    if (sysPath.empty() || sysPath[0] != '/')
        return sysPath;
    SysRefuseHostPath(sysPath.c_str());
    std::string root = SysRoot();
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root + sysPath;
}
