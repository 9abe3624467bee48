// The local PBX stand-in's texts (pbx_texts.cfg, which kamailio includes):
// texts built from its names, as the stand-in builds them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace peers {

// NAME -> value of every definition of pbx_texts.cfg.
inline std::map<std::string, std::string> PbxTextsByName()
{
    const char *src = getenv("PHONE_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : ".") + "/tests/peers/kamailio/pbx_texts.cfg");
    static const std::regex define("^#!define\\s+([A-Z0-9_]+)\\s+\"((?:[^\"\\\\]|\\\\.)*)\"\\s*$");
    std::map<std::string, std::string> texts;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, m, define))
            continue;
        std::string value;
        const std::string quoted = m[2];
        for (size_t i = 0; i < quoted.size(); i++) {
            if (quoted[i] != '\\' || i + 1 == quoted.size()) {
                value += quoted[i];
                continue;
            }
            const char e = quoted[++i];
            value += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        texts[m[1]] = value;
    }
    return texts;
}

// The parts one after another: a NAME is its value, "=TEXT" the text itself.
inline std::string PbxText(const std::vector<std::string> &parts)
{
    static const std::map<std::string, std::string> texts = PbxTextsByName();
    std::string out;
    for (const std::string &part : parts) {
        if (!part.empty() && part[0] == '=') {
            out += part.substr(1);
            continue;
        }
        const auto found = texts.find(part);
        if (found == texts.end())
            throw std::runtime_error("no stand-in text named " + part);
        out += found->second;
    }
    return out;
}

// A text built when it is first used, not when it is declared (a test's
// constant: the source folder is known only once the test runs).
struct LazyPbxText {
    std::vector<std::string> parts;
    operator std::string() const { return PbxText(parts); }
};

}  // namespace peers
