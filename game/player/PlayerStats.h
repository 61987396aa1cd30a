#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/player/StatEnum.h"

class PlayerItemsTemplate;

// The player's ten stats: HP, FOOD and OXYGEN live in the saved table, the maxima and combat values
// in the derived table that every equipment change rebuilds. A stat missing from its table reads as
// its maximum (saved stats) or its tuning default (derived stats).
class PlayerStats {
public:
    using StatTable = std::map<StatEnum, float>;

    StatTable itemsStats;                                    // derived; never saved
    XmlSerializableDictionary<StatEnum, float> playerStats;  // saved

    PlayerStats() = default;
    explicit PlayerStats(const XmlSerializableDictionary<StatEnum, float>& newPlayerStats);

    // Codes outside the enumeration read as 0.
    float GetStatValue(StatEnum stat) const;
    // Codes outside the enumeration are logged and ignored.
    void SetStatValue(StatEnum stat, float value);
    // Every derived stat at its tuning default (ATTACK at 0).
    void SetDefault();
    // Defaults plus the item totals; ATTACK falls back to the bare-handed tuning value while the
    // items give less than 1.
    void SetStats(const StatTable& newStats);

    // The merged stats of all stacks, in list order. Null stacks and stacks without a definition
    // contribute nothing.
    static StatTable CalculateStats(const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems);
    // One stack's own stats, then every modifier of the listed stacks that targets its type or name.
    static StatTable CalculateStatsFromItem(
        const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems,
        const PlayerItemsTemplate& curItem);
    // The one merge rule of stat tables: a value within [-1, 1] scales the entry, any other adds to
    // it; a missing entry starts at 0.
    static void AddValueInDict(StatTable& dict, StatEnum name, float value);
    static float GetStatFromItem(const std::vector<std::shared_ptr<PlayerItemsTemplate>>& eqipItems,
                                 const PlayerItemsTemplate& curItem, StatEnum stat);

    // Diagnostic text; "/n" is literal, as the developers' log shows it on one line.
    std::string ToString() const;
};
