/*
 * Feeds short XML texts to the two tuning readers and checks both results of a load: the object
 * with its values and the list of faults. A bad entry costs only its own field, while a wrong root
 * element costs the whole object.
 */
#include "game/core/DefaultCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/TestCollection.h"

namespace {

TEST(DefaultCollection, ReadsTheTuningElementsAndLeavesAbsentOnesAtZero) {
    std::vector<std::string> errors;
    auto values = DefaultCollection::LoadFromText(
        "<default><ArmorK>1.5</ArmorK><DEFAULT_HP>100</DEFAULT_HP><SAVE_INTERVAL>2.5</SAVE_INTERVAL>"
        "<NPC_ATTACK_DELAY>-250</NPC_ATTACK_DELAY><armork>9</armork></default>",
        "data/default_value", errors);
    ASSERT_NE(values, nullptr);
    // Names are matched exactly: <armork> is not ArmorK, and is named as unknown.
    ASSERT_EQ(errors.size(), 1u);
    // Finding the text at position 0 makes this a prefix check, so the list of known names that
    // may follow is left open.
    EXPECT_EQ(errors[0].find("data/default_value:1: unknown element <armork> in <default>"), 0u) << errors[0];
    EXPECT_FLOAT_EQ(values->ArmorK, 1.5f);
    EXPECT_FLOAT_EQ(values->DEFAULT_HP, 100);
    EXPECT_FLOAT_EQ(values->SAVE_INTERVAL, 2.5f);
    EXPECT_FLOAT_EQ(values->NPC_ATTACK_DELAY, -250);
    EXPECT_FLOAT_EQ(values->WeaponK, 0);
    EXPECT_FLOAT_EQ(values->DEFAULT_ATTACK_RANGE, 0);
}

TEST(DefaultCollection, ABadValueIsReportedWithItsLineAndTheOthersAreStillRead) {
    std::vector<std::string> errors;
    auto values = DefaultCollection::LoadFromText(
        "<default>\n<ArmorK>1,5</ArmorK>\n<WeaponK>2</WeaponK>\n</default>", "data/default_value", errors);
    ASSERT_NE(values, nullptr);
    // A comma is no decimal point here: "1,5" is refused whole and leaves 0, not the 1 a lenient
    // number parser would give.
    EXPECT_FLOAT_EQ(values->ArmorK, 0);
    EXPECT_FLOAT_EQ(values->WeaponK, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/default_value:2:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ArmorK"), std::string::npos) << errors[0];

    errors.clear();
    // The root must be exactly <default>; <defaults/> yields no object and a single fault.
    EXPECT_EQ(DefaultCollection::LoadFromText("<defaults/>", "data/default_value", errors), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(DefaultCollection, TestSwitchesAreBooleansThatDefaultToFalse) {
    std::vector<std::string> errors;
    auto switches = TestCollection::LoadFromText(
        "<test><DAILY_REWARD>true</DAILY_REWARD><PLAYER_STATS>yes</PLAYER_STATS></test>", "data/test",
        errors);
    ASSERT_NE(switches, nullptr);
    EXPECT_TRUE(switches->DAILY_REWARD);
    EXPECT_FALSE(switches->ATTACKED_DINO);
    // "yes" is not accepted as a boolean, so the switch stays false with a fault, whereas the
    // absent ATTACKED_DINO is false without one.
    EXPECT_FALSE(switches->PLAYER_STATS);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PLAYER_STATS"), std::string::npos) << errors[0];
}

}  // namespace
