#include "phonetest/PhoneRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace phonetest {

TempPhoneRoot::TempPhoneRoot()
{
    if (const char *old = getenv("PHONE_ROOT")) {
        oldRoot_ = old;
        hadOldRoot_ = true;
    }
    std::string tmpl = (fs::temp_directory_path() / "phoneroot.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    setenv("PHONE_ROOT", root_.c_str(), 1);
}

TempPhoneRoot::~TempPhoneRoot()
{
    std::error_code ec;
    fs::remove_all(root_, ec);
    if (hadOldRoot_)
        setenv("PHONE_ROOT", oldRoot_.c_str(), 1);
    else
        unsetenv("PHONE_ROOT");
}

std::string TempPhoneRoot::path(const std::string &sysPath) const
{
    return sysPath.empty() || sysPath[0] != '/' ? sysPath : root_ + sysPath;
}

void TempPhoneRoot::writeFile(const std::string &sysPath, const std::string &bytes) const
{
    fs::path p = path(sysPath);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempPhoneRoot::readFile(const std::string &sysPath) const
{
    std::ifstream in(path(sysPath), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempPhoneRoot::exists(const std::string &sysPath) const
{
    return fs::exists(path(sysPath));
}

std::vector<std::string> TempPhoneRoot::toolCalls() const
{
    std::vector<std::string> calls;
    std::ifstream in(root_ + "/.standin/tools.log");
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    return calls;
}

}  // namespace phonetest
