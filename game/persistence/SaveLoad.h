#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/persistence/SavePlayerStatistic.h"

namespace plat {
class ObjectGraph;
}

class PlayerStatistic;

// The whole game in one record of the older per-slot save. Only what the slot screens read is kept:
// the play time and the counters that stand in for statistics in records written before there were any.
class SaveLoad {
public:
    std::int64_t time = 0;  // play time in seconds
    int Deads = 0;
    int Kills = 0;
    int Builds = 0;
    int DaysCount = 0;
    int CraftItem = 0;
    std::shared_ptr<SavePlayerStatistic> playerStatistic = std::make_shared<SavePlayerStatistic>();

    // The statistics; a record without them first gets them from its own counters and keeps them.
    std::shared_ptr<PlayerStatistic> GetStatistic();
    // The play time the slot cell shows.
    std::int64_t GetStatisticTime();

    // The record at the root of a decoded stream, built from its members by name; null, with the
    // reason in `error`, when the root is another class or a member read here has the wrong form.
    static std::shared_ptr<SaveLoad> FromGraph(const plat::ObjectGraph& graph, std::string& error);
};
