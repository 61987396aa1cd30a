/*
 * Pins how item stats are merged into totals and how those totals combine with the tuning
 * defaults. Each item first gets its own table, with the modifiers aimed at it applied, and these
 * tables are then merged in inventory order; because small values multiply, the order changes the
 * result. SetStats builds itemsStats from the defaults plus such totals, while current values such
 * as HP, FOOD and OXYGEN live in playerStats and fall back to their maximum when absent. The merge
 * tests need no tuning file; the others read the one their fixture writes.
 */
#include "game/player/PlayerStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ItemTemplate.h"
#include "game/player/PlayerItemsTemplate.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Stacks = std::vector<std::shared_ptr<PlayerItemsTemplate>>;

struct Mod {
    StatEnum stat;
    float value;
    // Holds item names such as "Vest" or type names such as "Coat"; the cases below use both, and
    // a comma to list two.
    std::string targets;
};

// Builds a stack of one item with its own fresh definition, so two calls with the same name share
// nothing.
std::shared_ptr<PlayerItemsTemplate> stack(const std::string& name, WeaponType type,
                                           std::vector<ItemStat> stats, std::vector<Mod> mods = {}) {
    auto info = std::make_shared<ItemTemplate>();
    info->itemName = name;
    info->type = type;
    info->stats = std::move(stats);
    for (const Mod& m : mods) {
        info->stats_modify.push_back(ItemStatModify{m.stat, m.value, m.targets});
    }
    auto s = std::make_shared<PlayerItemsTemplate>();
    s->itemInfo = info;
    s->itemCount = 1;
    s->isEquipped = true;
    return s;
}

// Tuning values that differ from each other, so a stat reading the wrong one shows.
class PlayerStatsTest : public test::HeadlessTest {
protected:
    // The tuning file is written during this call, so it exists by the time the caller receives
    // the directory.
    std::optional<std::filesystem::path> contentDir() const override {
        content.write("data/default_value.xml",
                      "<default><DEFAULT_HP>100</DEFAULT_HP><DEFAULT_FOOD>80</DEFAULT_FOOD>"
                      "<DEFAULT_OXYGEN>60</DEFAULT_OXYGEN><DEFAULT_ATTACK>3</DEFAULT_ATTACK>"
                      "<DEFAULT_ATTACK_SPEED>1.5</DEFAULT_ATTACK_SPEED>"
                      "<DEFAULT_ATTACK_RANGE>2.5</DEFAULT_ATTACK_RANGE>"
                      "<DEFAULT_DEFENSE>4</DEFAULT_DEFENSE></default>");
        return content.path();
    }
    test::TempDir content;
};

// A value from -1 to 1 inclusive multiplies what is there, and anything beyond is added: 10 with
// 0.5 gives 5, but 10 with 1.5 gives 11.5. An absent stat starts at 0, so a lone 0.5 yields 0.
TEST(PlayerStatsMerge, SmallValuesScaleAndOthersAdd) {
    struct Case {
        std::optional<float> before;
        float value;
        float after;
    } cases[] = {
        {std::nullopt, 0.5f, 0}, {std::nullopt, 2, 2}, {std::nullopt, -3, -3},
        {10, 0.5f, 5},           {10, 1, 10},          {10, -1, -10},
        {10, 1.5f, 11.5f},       {10, -2, 8},          {10, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerStats::StatTable table;
        // Without a starting value the key stays out of the table, which tests creation of the
        // entry and not just a start from 0.
        if (c.before) {
            table[StatEnum::DEFENSE] = *c.before;
        }
        PlayerStats::AddValueInDict(table, StatEnum::DEFENSE, c.value);
        EXPECT_FLOAT_EQ(table.at(StatEnum::DEFENSE), c.after)
            << "before " << (c.before ? std::to_string(*c.before) : "absent") << ", value " << c.value;
    }
}

// The same rule applies twice, inside an item and again between items. A vest of 0.5 alone becomes
// 0 in its own table; merged after a vest of 10, that 0 multiplies the total to 0, while merged
// before it the result is 0 + 10 = 10.
TEST(PlayerStatsMerge, ItemTotalsFollowInventoryOrderAndModifierTargets) {
    auto sword = [] { return stack("Sword", WeaponType::Sword, {{StatEnum::ATTACK, 10}}); };
    // ATTACK 2 scaled by its own modifier to 0.5.
    auto shield = [] {
        // After the sword's 10 this 0.5 halves the total to 5. Placed first it multiplies an empty
        // total to 0, and the sword then adds its full 10.
        return stack("Shield", WeaponType::Special, {{StatEnum::ATTACK, 2}},
                     {{StatEnum::ATTACK, 0.25f, "Special"}});
    };
    auto armour = [](float defense) {
        return stack("Vest", WeaponType::Coat, {{StatEnum::DEFENSE, defense}});
    };

    struct Case {
        const char* what;
        Stacks stacks;
        StatEnum stat;
        std::optional<float> total;  // nullopt: no entry at all
    } cases[] = {
        {"only DEFENSE 0.5 scales nothing", {armour(0.5f)}, StatEnum::DEFENSE, 0},
        {"0.5 after other defence zeroes the total", {armour(10), armour(0.5f)}, StatEnum::DEFENSE, 0},
        {"0.5 before other defence is lost", {armour(0.5f), armour(10)}, StatEnum::DEFENSE, 10},
        {"modifier 0.5 aimed at the type",
         {stack("Vest", WeaponType::Coat, {{StatEnum::DEFENSE, 5}}, {{StatEnum::DEFENSE, 0.5f, "Coat"}})},
         StatEnum::DEFENSE,
         2.5f},
        {"modifier 2 aimed at the type",
         {stack("Vest", WeaponType::Coat, {{StatEnum::DEFENSE, 5}}, {{StatEnum::DEFENSE, 2, "Coat"}})},
         StatEnum::DEFENSE,
         7},
        {"another stack's modifier aimed at this name",
         {armour(5), stack("Ring", WeaponType::None, {}, {{StatEnum::DEFENSE, 3, "Vest"}})},
         StatEnum::DEFENSE,
         8},
        {"a modifier aimed elsewhere does nothing",
         {armour(5), stack("Ring", WeaponType::None, {}, {{StatEnum::DEFENSE, 3, "Sword,Axe"}})},
         StatEnum::DEFENSE,
         5},
        {"a modifier without targets reaches every stack, its own too",
         {armour(5), stack("Ring", WeaponType::None, {}, {{StatEnum::DEFENSE, 3, ""}})},
         StatEnum::DEFENSE,
         11},
        {"sword then scaling left arm item", {sword(), shield()}, StatEnum::ATTACK, 5},
        {"left arm item then sword", {shield(), sword()}, StatEnum::ATTACK, 10},
        {"stats of several items add", {sword(), sword()}, StatEnum::ATTACK, 20},
        {"nothing equipped", {}, StatEnum::ATTACK, std::nullopt},
    };
    for (const Case& c : cases) {
        PlayerStats::StatTable totals = PlayerStats::CalculateStats(c.stacks);
        auto found = totals.find(c.stat);
        // A stat no item mentions must have no entry at all, which differs from an entry of 0.
        if (!c.total) {
            EXPECT_EQ(found, totals.end()) << c.what;
        } else if (found == totals.end()) {
            ADD_FAILURE() << c.what << ": no entry";
        } else {
            EXPECT_FLOAT_EQ(found->second, *c.total) << c.what;
        }
    }
}

TEST(PlayerStatsMerge, StacksWithoutDefinitionContributeNothing) {
    auto bare = std::make_shared<PlayerItemsTemplate>();
    auto vest = stack("Vest", WeaponType::Coat, {{StatEnum::DEFENSE, 5}});
    // The null and the bare stack come first, so the vest is counted only if both are skipped
    // without ending the loop.
    Stacks stacks{bare, nullptr, vest};

    PlayerStats::StatTable totals = PlayerStats::CalculateStats(stacks);
    EXPECT_EQ(totals, (PlayerStats::StatTable{{StatEnum::DEFENSE, 5}}));
    // An item without a definition yields an empty table even when other stacks have stats.
    EXPECT_TRUE(PlayerStats::CalculateStatsFromItem(stacks, *bare).empty());
    EXPECT_FLOAT_EQ(PlayerStats::GetStatFromItem(stacks, *vest, StatEnum::DEFENSE), 5);
    // A stat missing from the item's table reads as 0.
    EXPECT_FLOAT_EQ(PlayerStats::GetStatFromItem(stacks, *vest, StatEnum::ATTACK), 0);
}

// Before SetStats has run, ATTACK reads 0 although the tuning file says 3, whereas SPEED, RANGE
// and DEFENSE already show their defaults. Codes outside the known stats read 0.
TEST_F(PlayerStatsTest, AbsentStatsReadTheirMaximumOrTuningDefault) {
    PlayerStats stats;
    struct Case {
        StatEnum stat;
        float value;
    } fresh[] = {
        {StatEnum::HP, 100},     {StatEnum::FOOD, 80},           {StatEnum::OXYGEN, 60},
        {StatEnum::MAX_HP, 100}, {StatEnum::MAX_FOOD, 80},       {StatEnum::MAX_OXYGEN, 60},
        {StatEnum::ATTACK, 0},   {StatEnum::SPEED, 1.5f},        {StatEnum::RANGE, 2.5f},
        {StatEnum::DEFENSE, 4},  {static_cast<StatEnum>(10), 0}, {static_cast<StatEnum>(-1), 0},
    };
    for (const Case& c : fresh) {
        EXPECT_FLOAT_EQ(stats.GetStatValue(c.stat), c.value) << "code " << static_cast<int>(c.stat);
    }

    // A saved stat without a value follows its current maximum.
    stats.SetStatValue(StatEnum::MAX_HP, 150);
    stats.SetStatValue(StatEnum::FOOD, 20);
    // HP has no entry of its own yet, so it reads the raised maximum of 150 and not the default of
    // 100.
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::HP), 150);
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::FOOD), 20);
    // The setter routes by stat: MAX_HP lands in itemsStats and FOOD in playerStats, with neither
    // leaking into the other.
    EXPECT_EQ(stats.itemsStats, (PlayerStats::StatTable{{StatEnum::MAX_HP, 150}}));
    ASSERT_EQ(stats.playerStats.Count(), 1);
    EXPECT_TRUE(stats.playerStats.ContainsKey(StatEnum::FOOD));

    // An unknown code is logged and dropped, leaving both tables at their previous size.
    stats.SetStatValue(static_cast<StatEnum>(12), 5);
    EXPECT_TRUE(log.contains("unknown stat code 12"));
    EXPECT_EQ(stats.itemsStats.size(), 1u);
    EXPECT_EQ(stats.playerStats.Count(), 1);
    EXPECT_FLOAT_EQ(stats.GetStatValue(static_cast<StatEnum>(12)), 0);
}

TEST_F(PlayerStatsTest, SetStatsIsTuningDefaultPlusItemTotals) {
    PlayerStats stats;
    stats.SetStats({{StatEnum::MAX_HP, 50}, {StatEnum::DEFENSE, 25}, {StatEnum::ATTACK, 10}});
    // Applying again starts from the defaults, not from the last result.
    stats.SetStats({{StatEnum::MAX_HP, 50}, {StatEnum::DEFENSE, 25}, {StatEnum::ATTACK, 10}});
    // Items add to the defaults here: MAX_HP is 100 + 50 and DEFENSE 4 + 25. Stats no item touches
    // keep their default, so the table is complete after one call.
    EXPECT_EQ(stats.itemsStats, (PlayerStats::StatTable{{StatEnum::MAX_HP, 150},
                                                        {StatEnum::MAX_FOOD, 80},
                                                        {StatEnum::ATTACK, 10},
                                                        {StatEnum::SPEED, 1.5f},
                                                        {StatEnum::RANGE, 2.5f},
                                                        {StatEnum::DEFENSE, 29},
                                                        {StatEnum::MAX_OXYGEN, 60}}));
    // Applying item totals writes no current values, so HP still follows its maximum.
    EXPECT_EQ(stats.playerStats.Count(), 0);
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::HP), 150);
}

// Unlike the other stats, ATTACK does not add the default of 3: a total of 12 stays 12. The
// default replaces the total only when that is missing or below 1, so 0.99 gives 3 while exactly 1
// is kept.
TEST_F(PlayerStatsTest, AttackBelowOneFallsBackToBareHanded) {
    struct Case {
        std::optional<float> items;
        float attack;
    } cases[] = {{std::nullopt, 3}, {0.8f, 3}, {0.99f, 3}, {-5, 3}, {1, 1}, {1.5f, 1.5f}, {12, 12}};
    for (const Case& c : cases) {
        // Fresh stats for each case, so no result can carry over from the one before.
        PlayerStats stats;
        PlayerStats::StatTable totals;
        if (c.items) {
            totals[StatEnum::ATTACK] = *c.items;
        }
        stats.SetStats(totals);
        EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::ATTACK), c.attack)
            << "items " << (c.items ? std::to_string(*c.items) : "none");
    }

    // Two items whose attack totals 0.8 end in the fallback as well.
    PlayerStats stats;
    // The merge gives 2 - 1.2 = 0.8; -1.2 lies outside the multiplying range and is therefore
    // added.
    stats.SetStats(
        PlayerStats::CalculateStats({stack("Club", WeaponType::Sword, {{StatEnum::ATTACK, 2}}),
                                     stack("Curse", WeaponType::None, {{StatEnum::ATTACK, -1.2f}})}));
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::ATTACK), 3);
}

TEST_F(PlayerStatsTest, SavedTableIsCopiedAndShownInDiagnostics) {
    XmlSerializableDictionary<StatEnum, float> saved;
    saved.Add(StatEnum::HP, 85.5f);
    saved.Add(StatEnum::OXYGEN, 12);
    PlayerStats stats(saved);
    // Changing the source after construction must not reach the stats, which is why HP still reads
    // 85.5 below.
    saved[StatEnum::HP] = 1;

    EXPECT_TRUE(stats.itemsStats.empty());
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::HP), 85.5f);
    EXPECT_FLOAT_EQ(stats.GetStatValue(StatEnum::OXYGEN), 12);

    stats.SetStatValue(StatEnum::ATTACK, 7);
    stats.SetStatValue(StatEnum::MAX_HP, 120);
    // Entries of itemsStats come before those of playerStats, and MAX_HP precedes ATTACK although
    // it was set later. The separator is a literal slash and the letter n, not a line break.
    EXPECT_EQ(stats.ToString(), "Player stats /nMAX_HP 120 /nATTACK 7 /nHP 85.5 /nOXYGEN 12 /n");
}

}  // namespace
