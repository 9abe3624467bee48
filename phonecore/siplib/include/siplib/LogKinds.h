// Lines of one kind (the same text but its numbers) shown at most once a
// second: a flood of requests makes one line a second, the next one shown
// counting those left out.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

namespace siplib {

class LogKinds {
public:
    // False when the line is withheld; else the count of those withheld
    // since the last one of its kind shown goes into its end.
    bool Show(char *line, size_t size) { return Show(line, size, NowSec()); }
    bool Show(char *line, size_t size, int64_t now)
    {
        const uint32_t hash = KindOf(line);
        Kind *slot = &kinds_[0];
        for (Kind &k : kinds_) {
            if (k.used && k.hash == hash) {
                slot = &k;
                break;
            }
            if (!k.used || (slot->used && k.shownSec < slot->shownSec))
                slot = &k;
        }
        if (!slot->used || slot->hash != hash) {
            *slot = Kind{ true, hash, now, 0 };
            return true;
        }
        if (now == slot->shownSec) {
            ++slot->withheld;
            return false;
        }
        slot->shownSec = now;
        if (slot->withheld) {
            size_t n = strnlen(line, size);
            if (n && line[n - 1] == '\n')
                line[--n] = 0;
            snprintf(line + n, size - n, " (and %u more like it)\n", slot->withheld);
            slot->withheld = 0;
        }
        return true;
    }
    void Clear() { memset(kinds_, 0, sizeof kinds_); }

private:
    struct Kind {
        bool used;
        uint32_t hash;
        int64_t shownSec;
        unsigned withheld;
    };
    static uint32_t KindOf(const char *line)
    {
        uint32_t h = 2166136261u;
        for (const char *p = line; *p; ++p)
            if (*p < '0' || *p > '9')
                h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
        return h;
    }
    static int64_t NowSec()
    {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return ts.tv_sec;
    }
    Kind kinds_[32] = {};
};

}  // namespace siplib
