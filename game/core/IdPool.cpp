#include "game/core/IdPool.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace {

// The lowest id of the range that `sorted` does not hold.
int lowestFree(const std::vector<int>& sorted) {
    int candidate = IdPool::kFirstId;
    for (auto it = std::lower_bound(sorted.begin(), sorted.end(), IdPool::kFirstId);
         it != sorted.end() && *it <= candidate; ++it) {
        candidate = *it + 1;
    }
    return candidate;
}

}  // namespace

int IdPool::Next(std::vector<int>& pool) {
    // Ids appended by hand (an older save's list, a load) may be out of order; ours never are.
    if (!std::is_sorted(pool.begin(), pool.end())) {
        std::sort(pool.begin(), pool.end());
    }
    // Only ids of the range count: a damaged one must not decide where the next id goes.
    const auto first = std::lower_bound(pool.begin(), pool.end(), kFirstId);
    const auto last = std::upper_bound(first, pool.end(), kMaxId);
    if (first == last) {
        pool.insert(first, kFirstId);
        return kFirstId;
    }
    auto gap = std::adjacent_find(
        first, last, [](int low, int high) { return static_cast<std::int64_t>(high) - low > 1; });
    int next = 0;
    if (gap != last) {
        next = *gap + 1;
    } else if (*(last - 1) < kMaxId) {
        next = *(last - 1) + 1;
    } else {
        next = lowestFree(pool);
        if (next > kMaxId) {
            eng::Log::error("IdPool: every id from 1 to " + std::to_string(kMaxId) + " is in use");
            return 0;
        }
    }
    pool.insert(std::upper_bound(pool.begin(), pool.end(), next), next);
    return next;
}

void IdPool::Use(std::vector<int>& pool, int id) {
    if (std::is_sorted(pool.begin(), pool.end())) {
        pool.insert(std::upper_bound(pool.begin(), pool.end(), id), id);
    } else {
        pool.push_back(id);  // the next Next sorts it
    }
}

void IdPool::Free(std::vector<int>& pool, int id) {
    auto found = std::find(pool.begin(), pool.end(), id);
    if (found != pool.end()) {
        pool.erase(found);
    }
}
