// The local PBX stand-in's texts (pbx_texts.cfg, which kamailio includes):
// texts built from its names, as the stand-in builds them. pbx_texts.py
// reads the file for every user of it.
#pragma once

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kamailio.h"

namespace peers {

// NAME -> value of every definition of pbx_texts.cfg.
inline std::map<std::string, std::string> PbxTextsByName()
{
    const char *src = getenv("PHONE_SOURCE_DIR");
    const std::string script = std::string(src ? src : ".") + "/tests/peers/kamailio/pbx_texts.py";
    int status = -1;
    const std::string out = RunCapture({ "/usr/bin/python3", script, "--all" }, &status);
    if (status != 0)
        throw std::runtime_error(script + " --all failed: " + out);
    // NAME NUL VALUE NUL, one after another.
    std::vector<std::string> fields;
    for (size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
        fields.push_back(out.substr(at, end - at));
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        texts[fields[i]] = fields[i + 1];
    return texts;
}

// The definitions, read once.
inline const std::map<std::string, std::string> &PbxTextsRead()
{
    static const std::map<std::string, std::string> texts = PbxTextsByName();
    return texts;
}

// Every text of the stand-in as sipp's -key NAME VALUE arguments, for the
// scenarios' [NAME]s.
inline std::vector<std::string> PbxSippKeys()
{
    std::vector<std::string> args;
    for (const auto &text : PbxTextsRead())
        args.insert(args.end(), { "-key", text.first, text.second });
    return args;
}

// The parts one after another: a NAME is its value, "=TEXT" the text itself.
inline std::string PbxText(const std::vector<std::string> &parts)
{
    const std::map<std::string, std::string> &texts = PbxTextsRead();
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
