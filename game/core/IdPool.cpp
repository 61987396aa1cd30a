#include "game/core/IdPool.h"

#include <algorithm>
#include <cstdint>

int IdPool::Next(std::vector<int>& pool) {
    if (pool.empty()) {
        pool.push_back(1);
        return 1;
    }
    std::sort(pool.begin(), pool.end());
    int next = pool.back() + 1;
    for (std::size_t i = 0; i + 1 < pool.size(); ++i) {
        if (static_cast<std::int64_t>(pool[i + 1]) - pool[i] > 1) {
            next = pool[i] + 1;
            break;
        }
    }
    pool.push_back(next);
    return next;
}

void IdPool::Free(std::vector<int>& pool, int id) {
    auto found = std::find(pool.begin(), pool.end(), id);
    if (found != pool.end()) {
        pool.erase(found);
    }
}
