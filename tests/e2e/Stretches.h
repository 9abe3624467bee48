// The stretches a call's earpiece did not hear, judged one by one: each is
// forgiven only where causes of its own time (the far end's packets late or
// lost on the wire, the phone's threads starved) cover the whole of it;
// what was forgiven elsewhere in the call forgives nothing here.
#pragma once

#include <algorithm>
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

// Marks each stretch forgiven by the causes of its own time.
inline void Judge(std::vector<Unheard> &stretches, const std::vector<Span> &causes, double slack)
{
    for (Unheard &u : stretches)
        u.forgiven = Covered(u.at, causes, slack);
}

}  // namespace e2e
