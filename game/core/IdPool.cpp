#include "game/core/IdPool.h"

#include <algorithm>
#include <cstdint>

int IdPool::Next(std::vector<int>& pool) {
    if (pool.empty()) {
        pool.push_back(1);
        return 1;
    }
    // Ids appended by hand (an older save's list, a load) may be out of order; ours never are.
    if (!std::is_sorted(pool.begin(), pool.end())) {
        std::sort(pool.begin(), pool.end());
    }
    auto gap = std::adjacent_find(pool.begin(), pool.end(), [](int low, int high) {
        return static_cast<std::int64_t>(high) - low > 1;
    });
    const int next = gap != pool.end() ? *gap + 1 : pool.back() + 1;
    pool.insert(gap != pool.end() ? gap + 1 : pool.end(), next);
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
