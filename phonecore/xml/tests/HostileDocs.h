// Hostile documents, generated: entity bombs (in texts, in an attribute,
// split across many texts), long entity chains, texts of bare '&' and
// elements with very many children, each at two sizes.
#pragma once

#include <string>
#include <vector>

namespace xmlhostile {

struct Document {
    std::string name;
    std::string text;
    bool refused;  // past the default expansion budget
};

// e0 of 100 bytes, e1..e6 each ten of the one before.
inline std::string BombDtd()
{
    std::string d = "<!DOCTYPE R [<!ENTITY e0 '" + std::string(100, 'x') + "'>";
    for (int i = 1; i <= 6; i++) {
        std::string v;
        for (int k = 0; k < 10; k++)
            v += "&e" + std::to_string(i - 1) + ";";
        d += "<!ENTITY e" + std::to_string(i) + " '" + v + "'>";
    }
    return d + "]>";
}

inline std::string Repeat(const std::string &s, size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; i++)
        out += s;
    return out;
}

inline std::string Chain(int n)
{
    std::string d = "<!DOCTYPE R [<!ENTITY e0 'x'>";
    for (int i = 1; i < n; i++)
        d += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i - 1) + ";'>";
    return d + "]><R>&e" + std::to_string(n - 1) + ";</R>";
}

inline std::vector<Document> Documents()
{
    const std::string bomb = BombDtd();
    return {
        { "bomb 11 KB", bomb + "<R>" + Repeat("<b>&e6;</b>", 900) + "</R>", true },
        { "bomb 34 KB", bomb + "<R>" + Repeat("<b>&e6;</b>", 2800) + "</R>", true },
        { "chain 2000", Chain(2000), true },
        { "chain 5000", Chain(5000), true },
        { "ampersands 256 KB", "<R>" + std::string(256 << 10, '&') + "</R>", false },
        { "ampersands 1 MB", "<R>" + std::string(1 << 20, '&') + "</R>", false },
        { "children 100000", "<R>" + Repeat("<b/>", 100000) + "</R>", false },
        { "children 200000", "<R>" + Repeat("<b/>", 200000) + "</R>", false },
        { "attribute bomb", bomb + "<R a='&e6;'/>", true },
        { "attribute bombs", bomb + "<R>" + Repeat("<b a='&e4;'/>", 10) + "</R>", true },
        { "split 2 MB", bomb + "<R>" + Repeat("&e3;<x/>", 20) + "</R>", false },
        { "split 6 MB", bomb + "<R>" + Repeat("&e3;<x/>", 60) + "</R>", true },
    };
}

}  // namespace xmlhostile
