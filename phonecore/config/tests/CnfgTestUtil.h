// Helpers of the configuration store tests: golden images, files, log.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "phonesys/SysLog.h"
#include "phonetest/PhoneRoot.h"

namespace cfgtest {

// A golden image from golden/<name>.chk (see make_golden.py).
inline std::string Golden(const std::string &name)
{
    std::ifstream in(std::string(CFG_TEST_DIR) + "/golden/" + name + ".chk");
    EXPECT_TRUE(in.good()) << name;
    std::string word;
    size_t size = 0;
    in >> word >> size;
    std::string image(size, '\0');
    size_t off;
    std::string hex;
    while (in >> off >> hex) {
        for (size_t i = 0; i < hex.size() / 2; i++)
            image[off + i] = static_cast<char>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    }
    return image;
}

// Where two images first differ, for a readable failure.
inline ::testing::AssertionResult SameImage(const std::string &actual, const std::string &expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < actual.size(); i++) {
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << (int)(unsigned char)actual[i] << ", expected "
                   << (int)(unsigned char)expected[i];
    }
    return ::testing::AssertionSuccess();
}

inline std::string FixturePath(const std::string &name)
{
    return std::string(CFG_TEST_DIR) + "/fixtures/" + name;
}

inline std::string Fixture(const std::string &name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes an XML input file (the declaration added when body lacks one);
// returns its system path.
inline std::string XmlFile(const phonetest::TempPhoneRoot &root, const std::string &body)
{
    bool declared = body.compare(0, 5, "<?xml") == 0;
    root.writeFile("/tmp/in.xml", (declared ? "" : "<?xml version='1.0' encoding='ISO-8859-1' ?>\n") + body);
    return "/tmp/in.xml";
}

// Fills a record's text field: s cut to the field, the rest zero.
template <size_t N>
void SetText(char (&field)[N], const char *s)
{
    memset(field, 0, N);
    memcpy(field, s, strnlen(s, N - 1));
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        SysSetLogHook([](const char *line) { lines().push_back(line); });
    }
    ~LogCapture() { SysSetLogHook(nullptr); }
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    bool Has(const std::string &text) const
    {
        for (const auto &l : lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string All() const
    {
        std::string s;
        for (const auto &l : lines())
            s += l;
        return s;
    }
};

constexpr const char *kCnfgDir = "/kolven/config/BoundSipPhone/";
constexpr const char *kStagingDir = "/kolven/ramdisk/auto_config/";

}  // namespace cfgtest
