#pragma once

#include <vector>

// The object ids in use by one kind of object (stacks, placed buildings), kept in ascending order. New
// ids fill the first gap above the smallest id in use, else follow the largest; the list may hold an
// id more than once.
class IdPool {
public:
    IdPool() = delete;

    // Ids run from 1 to kMaxId; 0 and below mean "none" to the objects that refer to one (an
    // unattached piece), and the top of the range keeps Next clear of overflow.
    static constexpr int kFirstId = 1;
    static constexpr int kMaxId = 1'000'000'000;
    static bool InRange(int id) { return id >= kFirstId && id <= kMaxId; }

    // Puts the new id into `pool` at its place in the order and returns it. A pool that was filled out
    // of order is sorted first. When the largest id is kMaxId the lowest free id is taken instead;
    // ids outside the range in the pool are never followed.
    static int Next(std::vector<int>& pool);
    // Puts an id that is already in use (a loaded object's) into `pool` at its place in the order.
    static void Use(std::vector<int>& pool, int id);
    // Removes the first occurrence of `id`; nothing when it is not there.
    static void Free(std::vector<int>& pool, int id);
};
