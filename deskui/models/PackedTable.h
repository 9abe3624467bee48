// Tables packed from entry 0 (auto-redial entries, trunk reservations):
// the entry a cancellation sent is found again and removed, the entries
// after it move up and the last one becomes free.
#pragma once

#include <cstddef>
#include <cstring>

// The index of sent among the first used entries of table, removed; -1
// when no entry equals it any more.
template <class Entry, size_t N, class MakeFree>
int RemovePackedEntry(Entry (&table)[N], int used, const Entry &sent, MakeFree makeFree)
{
    for (int i = 0; i < used; ++i) {
        if (std::memcmp(&table[i], &sent, sizeof(Entry)) != 0)
            continue;
        std::memmove(&table[i], &table[i + 1], sizeof(Entry) * (N - 1 - size_t(i)));
        makeFree(table[N - 1]);
        return i;
    }
    return -1;
}
