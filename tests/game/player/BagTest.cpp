/*
 * Checks what the next bag cell costs and how the bag grows, from the starting 25 cells up to the
 * largest int.
 */
#include "game/player/Bag.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Bag, CellPricesRiseWithEachBoughtCell) {
    Bag bag;
    EXPECT_EQ(bag.size, 25);
    // Price of the 26th cell onwards: 50, 100, 200, 300, 400, 500, 600.
    const int prices[] = {50, 100, 200, 300, 400, 500, 600};
    for (int price : prices) {
        EXPECT_EQ(bag.cost(), price) << "cell " << bag.size + 1;
        bag.AddNewCell();
    }
    EXPECT_EQ(bag.size, 32);
}

TEST(Bag, RestoredSizesOutsideTheUsualRangeStillPriceSafely) {
    struct Case {
        int size;
        int cost;
    } cases[] = {{0, 50}, {-3, 50}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        Bag bag;
        bag.size = c.size;
        EXPECT_EQ(bag.cost(), c.cost) << "size " << c.size;
    }
    // One more cell would overflow the int here, so AddNewCell must leave the size unchanged.
    Bag full;
    full.size = std::numeric_limits<int>::max();
    full.AddNewCell();
    EXPECT_EQ(full.size, std::numeric_limits<int>::max());
}

}  // namespace
