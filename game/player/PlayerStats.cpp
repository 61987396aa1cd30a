/*
 * Stores the player's stats in two tables and computes what equipment adds to them. GetStatValue
 * and SetStatValue choose the table by stat, and a missing entry falls back to a maximum or a
 * tuning value. On the equipment side CalculateStats merges the tables of CalculateStatsFromItem,
 * and SetStats lays such a total over fresh defaults. Merging items and applying the total follow
 * different rules: the first may scale, the second only adds.
 */
#include "game/player/PlayerStats.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/ParseObjects.h"
#include "game/player/PlayerItemsTemplate.h"
#include "platform/text/Numbers.h"

namespace {

// A range test, so it relies on HP having the lowest code and MAX_OXYGEN the highest; a stat added
// outside these ends would be read as 0 and refused on writing.
bool isKnown(StatEnum stat) {
    const int code = static_cast<int>(stat);
    return code >= static_cast<int>(StatEnum::HP) && code <= static_cast<int>(StatEnum::MAX_OXYGEN);
}

bool isSaved(StatEnum stat) {
    return stat == StatEnum::HP || stat == StatEnum::FOOD || stat == StatEnum::OXYGEN;
}

// The maximum a saved stat reads as while it is absent.
StatEnum maximumOf(StatEnum stat) {
    switch (stat) {
        case StatEnum::HP:
            return StatEnum::MAX_HP;
        case StatEnum::FOOD:
            return StatEnum::MAX_FOOD;
        default:
            return StatEnum::MAX_OXYGEN;
    }
}

// The tuning value a derived stat reads as while it is absent; 0 while the tuning document cannot be
// read (the registry has reported why).
float tuningDefault(StatEnum stat) {
    // ATTACK is 0 here on purpose: the bare-handed value comes in later, in SetStats, and only
    // when the items give too little.
    if (stat == StatEnum::ATTACK) {
        return 0;
    }
    auto defaults = ParseObjects::instance().defaultValue();
    if (!defaults) {
        return 0;
    }
    switch (stat) {
        case StatEnum::MAX_HP:
            return defaults->DEFAULT_HP;
        case StatEnum::MAX_FOOD:
            return defaults->DEFAULT_FOOD;
        case StatEnum::MAX_OXYGEN:
            return defaults->DEFAULT_OXYGEN;
        case StatEnum::SPEED:
            return defaults->DEFAULT_ATTACK_SPEED;
        case StatEnum::RANGE:
            return defaults->DEFAULT_ATTACK_RANGE;
        case StatEnum::DEFENSE:
            return defaults->DEFAULT_DEFENSE;
        default:
            return 0;
    }
}

}  // namespace

PlayerStats::PlayerStats(const XmlSerializableDictionary<StatEnum, float>& newPlayerStats)
    : playerStats(newPlayerStats) {}

float PlayerStats::GetStatValue(StatEnum stat) const {
    if (!isKnown(stat)) {
        return 0;
    }
    if (isSaved(stat)) {
        const float* found = playerStats.Find(stat);
        // The call recurses once at most, because a maximum is a derived stat and takes the other
        // branch.
        return found ? *found : GetStatValue(maximumOf(stat));
    }
    auto found = itemsStats.find(stat);
    return found != itemsStats.end() ? found->second : tuningDefault(stat);
}

void PlayerStats::SetStatValue(StatEnum stat, float value) {
    if (!isKnown(stat)) {
        eng::Log::warning("PlayerStats: unknown stat code " + std::to_string(static_cast<int>(stat)) +
                          " ignored");
        return;
    }
    if (isSaved(stat)) {
        playerStats[stat] = value;
    } else {
        itemsStats[stat] = value;
    }
}

void PlayerStats::SetDefault() {
    SetStatValue(StatEnum::MAX_HP, tuningDefault(StatEnum::MAX_HP));
    SetStatValue(StatEnum::MAX_FOOD, tuningDefault(StatEnum::MAX_FOOD));
    SetStatValue(StatEnum::MAX_OXYGEN, tuningDefault(StatEnum::MAX_OXYGEN));
    SetStatValue(StatEnum::ATTACK, 0);
    SetStatValue(StatEnum::SPEED, tuningDefault(StatEnum::SPEED));
    SetStatValue(StatEnum::RANGE, tuningDefault(StatEnum::RANGE));
    SetStatValue(StatEnum::DEFENSE, tuningDefault(StatEnum::DEFENSE));
}

void PlayerStats::SetStats(const StatTable& newStats) {
    // Starting from the defaults drops the previous equipment's share, so repeated calls do not
    // pile up on the derived stats. newStats must not be itemsStats itself, which this reset
    // overwrites.
    SetDefault();
    for (const auto& [stat, value] : newStats) {
        // Plain addition, without the scaling of AddValueInDict: over a default of 100 a total of
        // 20 gives 120, and a total of 0.5 gives 100.5.
        SetStatValue(stat, GetStatValue(stat) + value);
    }
    // Truncation makes the limit a whole point: 0.9 becomes 0 and takes the bare-handed value,
    // while 1.0 stays.
    if (std::trunc(GetStatValue(StatEnum::ATTACK)) <= 0) {
        auto defaults = ParseObjects::instance().defaultValue();
        SetStatValue(StatEnum::ATTACK, defaults ? defaults->DEFAULT_ATTACK : 0);
    }
}

PlayerStats::StatTable PlayerStats::CalculateStats(
    const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems) {
    StatTable result;
    for (const auto& stack : eqipItems) {
        if (!stack) {
            continue;
        }
        // Each stack is worked out against the whole list first and merged afterwards, so the list
        // order matters: totals of 10 then 0.5 give 5, but 0.5 then 10 give 10.
        for (const auto& [stat, value] : CalculateStatsFromItem(eqipItems, *stack)) {
            AddValueInDict(result, stat, value);
        }
    }
    return result;
}

PlayerStats::StatTable PlayerStats::CalculateStatsFromItem(
    const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems, const PlayerItemsTemplate& curItem) {
    StatTable table;
    const ItemTemplate* info = curItem.itemInfo.get();
    if (!info) {
        return table;
    }
    // The item's own stats go in before the modifiers, since a scaling modifier needs an entry to
    // work on; on a missing one it leaves 0.
    for (const ItemStat& stat : info->stats) {
        AddValueInDict(table, stat.name, stat.value);
    }
    for (const auto& stack : eqipItems) {
        if (!stack || !stack->itemInfo) {
            continue;
        }
        for (const ItemStatModify& modifier : stack->itemInfo->stats_modify) {
            // A modifier that matches both the type and the name is still applied once. The item's
            // own modifiers take part too when its stack is in the list.
            if (modifier.CanModifyType(info->type) || modifier.CanModifyItem(info->itemName)) {
                AddValueInDict(table, modifier.name, modifier.value);
            }
        }
    }
    return table;
}

void PlayerStats::AddValueInDict(StatTable& dict, StatEnum name, float value) {
    float& entry = dict[name];
    // With an entry of 20, a value of 0.5 gives 10 and a value of 5 gives 25. Exactly 1 scales and
    // so changes nothing.
    if (std::fabs(value) <= 1) {
        entry *= value;
    } else {
        entry += value;
    }
}

float PlayerStats::GetStatFromItem(const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems,
                                   const PlayerItemsTemplate& curItem, StatEnum stat) {
    StatTable table = CalculateStatsFromItem(eqipItems, curItem);
    auto found = table.find(stat);
    return found == table.end() ? 0 : found->second;
}

std::string PlayerStats::ToString() const {
    std::string text = "Player stats /n";
    for (const auto& [stat, value] : itemsStats) {
        text += eng::enumName(stat) + " " + plat::formatFloat(value) + " /n";
    }
    for (const auto& [stat, value] : playerStats) {
        text += eng::enumName(stat) + " " + plat::formatFloat(value) + " /n";
    }
    return text;
}
