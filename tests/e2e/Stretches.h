// The stretches a call's earpiece did not hear, judged one by one: each is
// forgiven only where causes of its own time (the far end's packets late or
// lost on the wire, the phone's threads starved) cover the whole of it;
// what was forgiven elsewhere in the call forgives nothing here. A stretch
// the DSP names the phone's own (its daemon's or board's stall, its drop of
// the far end's packets) is forgiven by a host too busy to run the phone
// alone: the far end's packets late on the wire meanwhile are not its cause.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {

// A stretch of wall time, s.
struct Span {
    double from = 0, to = 0;
};

// A stretch the earpiece did not hear: when, and its 20 ms blocks.
struct Unheard {
    Span at;
    size_t blocks = 0;
    bool own = false;  // the DSP named it the phone's own
    bool forgiven = false;
};

// Whether the causes, each widened by slack at both ends, cover the whole
// stretch.
inline bool Covered(const Span &stretch, std::vector<Span> causes, double slack)
{
    std::sort(causes.begin(), causes.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    double reached = stretch.from;
    for (const Span &c : causes) {
        if (reached >= stretch.to)
            break;
        if (c.from - slack > reached)
            return false;
        reached = std::max(reached, c.to + slack);
    }
    return reached >= stretch.to;
}

// Marks each stretch forgiven by the causes of its own time: the far end's
// packets on the wire, or the host too busy to run the phone (`busy`).
inline void Judge(std::vector<Unheard> &stretches, const std::vector<Span> &wire, const std::vector<Span> &busy,
                  double slack)
{
    std::vector<Span> all = wire;
    all.insert(all.end(), busy.begin(), busy.end());
    for (Unheard &u : stretches)
        u.forgiven = Covered(u.at, u.own ? busy : all, slack);
}

// A stretch without the far end's voice as the DSP's log tells it, in
// samples of the sink it played to: concealed or silent, so the earpiece
// may sound through it.
struct Named {
    size_t from = 0, samples = 0;
    bool own = false;
};

// The DSP log's stretches on `sink` ("channel N (earpiece.wav from sample
// S): M ms without voice: ..." or "... of received voice not heard: ...").
inline std::vector<Named> NamedStretches(const std::vector<std::string> &lines, const std::string &sink,
                                         int sampleRate)
{
    std::vector<Named> named;
    const std::string key = "(" + sink + " from sample ";
    for (const std::string &line : lines) {
        const size_t at = line.find(key);
        const size_t colon = at == std::string::npos ? at : line.find("): ", at);
        if (colon == std::string::npos)
            continue;
        const std::string after = line.substr(colon + 3);
        char *end = nullptr;
        const unsigned long ms = strtoul(after.c_str(), &end, 10);
        const std::string what(end ? end : "");
        if (what.rfind(" ms without voice", 0) != 0 && what.rfind(" ms of received voice not heard", 0) != 0)
            continue;
        Named n;
        n.from = strtoull(line.c_str() + at + key.size(), nullptr, 10);
        n.samples = ms * (size_t)sampleRate / 1000;
        n.own = what.find("the phone's own stall") != std::string::npos ||
                what.find("the board's own stall") != std::string::npos ||
                what.find("the phone dropped the far end's packets") != std::string::npos;
        named.push_back(n);
    }
    return named;
}

}  // namespace e2e
