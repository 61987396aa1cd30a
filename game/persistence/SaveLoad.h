#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/world/CloudCover.h"
#include "game/world/WeatherKind.h"

namespace plat {
class DateTime;
class ObjectGraph;
}  // namespace plat

class PlayerStatistic;
class WeatherController;

// The weather in the older per-slot save: the weather controller's state and its rain's three values.
struct SaveWeather {
    CloudCover Clouds = CloudCover::Custom;
    WeatherKind Weather = WeatherKind::Custom;
    float timer = 30;
    bool isRainNow = false;
    bool changeWeather = false;
    int countWeather = 0;
    float rainRangeIntensity = 0;
    float rainintensity = 0;
    float rainFogRange = 0;
};

// The whole game in one record of the older per-slot save. What the slot screens read (the play time
// and the counters that stand in for statistics in records written before there were any), and what
// the older writer fills: the bag, the sky's date and the weather.
class SaveLoad {
public:
    std::vector<std::shared_ptr<SavePlayerItems>> PlayerItems;
    std::int64_t time = 0;  // play time in seconds
    std::int64_t Cycle = 0;  // a date-time in its binary form
    std::shared_ptr<SaveWeather> Weather;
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

    // One record per stack: definition id, object id, count, durability, equipped flag.
    void SetPlayerItems(const std::vector<ItemStack>& stacks);
    void SetCycle(const plat::DateTime& dateTime);
    // A new weather record from the controller and its rain controller (zeros without one).
    void SetWeather(const WeatherController& weather);

    // The record at the root of a decoded stream, built from its members by name; null, with the
    // reason in `error`, when the root is another class or a member read here has the wrong form.
    static std::shared_ptr<SaveLoad> FromGraph(const plat::ObjectGraph& graph, std::string& error);
};
