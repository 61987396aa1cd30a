/*
 * Checks a bundle of won items and money that is built line by line and can be printed as text.
 * Adding a name or currency already present raises that line's amount, and a new one goes to the
 * end, so the order of first adds is kept. Adding a whole bundle follows the same merge and copies
 * the amounts. The tests flatten the lines to pairs, so one comparison covers order, key and
 * amount.
 */
#include "game/economy/RouletteAwards.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace {

using ItemLines = std::vector<std::pair<std::string, int>>;
using MoneyLines = std::vector<std::pair<Currency, int>>;

// Leaves out Bonus, which the merge test checks on the lines themselves.
ItemLines itemsOf(const RouletteAwards& a) {
    ItemLines out;
    for (const auto& line : a.items) {
        out.emplace_back(line.name, line.amount);
    }
    return out;
}

MoneyLines moneysOf(const RouletteAwards& a) {
    MoneyLines out;
    for (const auto& line : a.moneys) {
        out.emplace_back(line.currency, line.amount);
    }
    return out;
}

class RouletteAwardsTest : public test::HeadlessTest {};

TEST_F(RouletteAwardsTest, AddsMergeByNameAndByCurrencyInFirstSeenOrder) {
    RouletteAwards a;
    a.AddItem("Wood", 3);
    a.AddItem("Stone", 0);  // a zero amount still makes a line
    a.AddItem("Wood", 2);
    a.AddItem("wood", 1);  // letter case counts
    a.AddItem("Stone", -4);
    a.AddMoney(Currency::GOLD, 10);
    a.AddMoney(Currency::SAPPHIRE, 1);
    a.AddMoney(Currency::GOLD, 5);

    // Stone starts as a line of 0 and ends at -4: an amount of zero or less neither skips nor
    // removes a line.
    EXPECT_EQ(itemsOf(a), (ItemLines{{"Wood", 5}, {"Stone", -4}, {"wood", 1}}));
    EXPECT_EQ(moneysOf(a), (MoneyLines{{Currency::GOLD, 15}, {Currency::SAPPHIRE, 1}}));
    for (const auto& line : a.items) {
        EXPECT_FALSE(line.Bonus);
    }
    for (const auto& line : a.moneys) {
        EXPECT_EQ(line.name, "sample");
        EXPECT_FALSE(line.Bonus);
    }
}

TEST_F(RouletteAwardsTest, AddAwardMergesTheOtherBundleAndLeavesItAlone) {
    RouletteAwards held;
    held.AddItem("Meat", 2);
    held.AddMoney(Currency::SAPPHIRE, 3);

    RouletteAwards roll;
    roll.AddItem("Bone", 1);
    roll.AddItem("Meat", 4);
    roll.AddMoney(Currency::GOLD, 20);
    roll.AddMoney(Currency::SAPPHIRE, 1);

    held.AddAward(roll);
    EXPECT_EQ(itemsOf(held), (ItemLines{{"Meat", 6}, {"Bone", 1}}));
    EXPECT_EQ(moneysOf(held), (MoneyLines{{Currency::SAPPHIRE, 4}, {Currency::GOLD, 20}}));
    EXPECT_EQ(itemsOf(roll), (ItemLines{{"Bone", 1}, {"Meat", 4}}));
    EXPECT_EQ(moneysOf(roll), (MoneyLines{{Currency::GOLD, 20}, {Currency::SAPPHIRE, 1}}));

    // No line is shared: editing the merged-in bundle afterwards changes nothing here.
    roll.items[0].amount = 99;
    roll.moneys[0].amount = 99;
    EXPECT_EQ(itemsOf(held), (ItemLines{{"Meat", 6}, {"Bone", 1}}));
    EXPECT_EQ(moneysOf(held), (MoneyLines{{Currency::SAPPHIRE, 4}, {Currency::GOLD, 20}}));

    held.AddAward(RouletteAwards());
    EXPECT_EQ(itemsOf(held), (ItemLines{{"Meat", 6}, {"Bone", 1}}));

    // Source and target are the same lists here, so the merge must find each line already present
    // and add none while it walks them.
    held.AddAward(held);  // into itself: every amount doubles
    EXPECT_EQ(itemsOf(held), (ItemLines{{"Meat", 12}, {"Bone", 2}}));
    EXPECT_EQ(moneysOf(held), (MoneyLines{{Currency::SAPPHIRE, 8}, {Currency::GOLD, 40}}));
}

TEST_F(RouletteAwardsTest, AnAmountPastTheWholeNumberRangeStopsAtTheLimit) {
    RouletteAwards a;
    // Adding 5 to max - 1 would overflow an int, which is undefined for signed values, so the sum
    // has to be limited before it is stored. The item below tests the lower end the same way.
    a.AddMoney(Currency::GOLD, std::numeric_limits<int>::max() - 1);
    a.AddMoney(Currency::GOLD, 5);
    a.AddItem("Wood", std::numeric_limits<int>::min());
    a.AddItem("Wood", -1);
    EXPECT_EQ(a.moneys[0].amount, std::numeric_limits<int>::max());
    EXPECT_EQ(a.items[0].amount, std::numeric_limits<int>::min());
    EXPECT_TRUE(log.contains("the amount of GOLD leaves the whole-number range"));
}

TEST_F(RouletteAwardsTest, ToStringListsItemsThenMoney) {
    RouletteAwards a;
    EXPECT_EQ(a.ToString(), "");
    // The money goes in first yet prints last, and every line, the last included, ends with a
    // newline.
    a.AddMoney(Currency::GOLD, 20);
    a.AddItem("Berry", 4);
    EXPECT_EQ(a.ToString(), "Berry - 4\nGOLD 20\n");
}

}  // namespace
