#pragma once

#include <vector>

// The object ids in use by one kind of object (stacks, placed buildings). New ids fill the first gap
// above the smallest id in use, else follow the largest; the list may hold an id more than once.
class IdPool {
public:
    IdPool() = delete;

    // Appends the new id to `pool` (sorting it) and returns it.
    static int Next(std::vector<int>& pool);
    // Removes the first occurrence of `id`; nothing when it is not there.
    static void Free(std::vector<int>& pool, int id);
};
