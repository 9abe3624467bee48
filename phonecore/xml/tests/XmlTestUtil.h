// Helpers of the XML reader tests: parse from a text, capture the log.
#pragma once

#include "phonesys/SysLog.h"
#include "xml/XmlParser.h"

#include <memory>
#include <string>
#include <vector>

namespace xmltest {

// Owns a parsed document and the buffer it lives in.
struct Doc {
    explicit Doc(const std::string &text) : buf(text.begin(), text.end())
    {
        root = ezxml_parse_str(buf.empty() ? nullptr : buf.data(), buf.size());
    }
    ~Doc() { ezxml_free(root); }
    Doc(const Doc &) = delete;
    Doc &operator=(const Doc &) = delete;
    std::string error() const { return ezxml_error(root); }
    std::string toxml() const
    {
        char *s = ezxml_toxml(root);
        std::string out = s;
        free(s);
        return out;
    }
    std::vector<char> buf;
    ezxml_t root;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        SysSetLogHook(&LogCapture::hook);
    }
    ~LogCapture() { SysSetLogHook(nullptr); }
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    size_t count(const std::string &part) const
    {
        size_t n = 0;
        for (const auto &l : lines())
            n += l.find(part) != std::string::npos;
        return n;
    }

private:
    static void hook(const char *line) { lines().push_back(line); }
};

}  // namespace xmltest
