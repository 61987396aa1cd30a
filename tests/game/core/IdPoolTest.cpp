#include "game/core/IdPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Next over pools a load may leave behind, damaged ids included: the id it hands out and the pool after.
TEST(IdPoolTest, NextFillsTheFirstGapElseFollowsTheLargestAndNeverLeavesTheRange) {
    const struct {
        std::vector<int> pool;
        int next;
        std::vector<int> after;
    } cases[] = {
        {{}, 1, {1}},
        {{1, 2, 4}, 3, {1, 2, 3, 4}},
        {{3, 1, 2}, 4, {1, 2, 3, 4}},  // out of order: sorted first
        {{5}, 6, {5, 6}},
        {{1, INT_MAX}, 2, {1, 2, INT_MAX}},  // a damaged top id is not followed into overflow
        {{-1, 0, 1}, 2, {-1, 0, 1, 2}},
        {{-1}, 1, {-1, 1}},
        {{2, IdPool::kMaxId}, 3, {2, 3, IdPool::kMaxId}},
        {{IdPool::kMaxId - 1, IdPool::kMaxId}, 1, {1, IdPool::kMaxId - 1, IdPool::kMaxId}},
    };
    for (const auto& c : cases) {
        std::vector<int> pool = c.pool;
        EXPECT_EQ(IdPool::Next(pool), c.next) << ::testing::PrintToString(c.pool);
        EXPECT_EQ(pool, c.after) << ::testing::PrintToString(c.pool);
    }
    for (int id : {INT_MIN, -1, 0, IdPool::kMaxId + 1, INT_MAX}) {
        EXPECT_FALSE(IdPool::InRange(id)) << id;
    }
    EXPECT_TRUE(IdPool::InRange(1));
    EXPECT_TRUE(IdPool::InRange(IdPool::kMaxId));
}

}  // namespace
