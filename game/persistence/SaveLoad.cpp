/*
 * Fills a save record from live game state and rebuilds one from a decoded object graph. FromGraph
 * checks the root's class, then the whole-number counters, then the optional nested statistic, and
 * gives up with a message at the first fault. GetStatistic bridges the two layouts by building the
 * nested statistic from the flat counters when there is none.
 */
#include "game/persistence/SaveLoad.h"

#include <limits>
#include <optional>

#include "game/player/PlayerItemsColection.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/RainController.h"
#include "game/world/WeatherController.h"
#include "platform/binary/ObjectGraph.h"
#include "platform/text/DateTime.h"

namespace {

// A whole-number member: absent reads as `def` (older layouts lack some), any other form is a fault.
template <typename T>
bool readWhole(const plat::GraphNode& node, const char* name, T& out, std::string& error) {
    const plat::GraphValue* value = node.member(name);
    if (!value) {
        // Nothing is assigned, so the default is whatever value the caller's field already holds.
        return true;
    }
    const std::optional<std::int64_t> whole = value->asInteger();
    // The range is checked on the 64-bit value before the cast; for a 32-bit field, 3000000000 is
    // refused instead of wrapping to a negative number.
    if (!whole || *whole < std::numeric_limits<T>::min() || *whole > std::numeric_limits<T>::max()) {
        error = std::string(node.className) + "." + name + " is not a whole number of its range";
        return false;
    }
    out = static_cast<T>(*whole);
    return true;
}

bool isClass(const plat::GraphNode& node, std::string_view name) {
    return node.kind == plat::GraphNode::Kind::Object && plat::shortClassName(node.className) == name;
}

}  // namespace

std::shared_ptr<PlayerStatistic> SaveLoad::GetStatistic() {
    // Built once and then kept: flat counters changed after the first call no longer reach the
    // statistic.
    if (!playerStatistic) {
        playerStatistic = std::make_shared<SavePlayerStatistic>();
        playerStatistic->time = time;
        playerStatistic->daysCount = DaysCount;
        playerStatistic->Deads = Deads;
        playerStatistic->Kills = Kills;
        playerStatistic->Builds = Builds;
        playerStatistic->CraftItem = CraftItem;
    }
    return playerStatistic->GetStatistic();
}

std::int64_t SaveLoad::GetStatisticTime() { return GetStatistic()->time; }

void SaveLoad::SetPlayerItems(const std::vector<ItemStack>& stacks) {
    PlayerItems.clear();
    for (const ItemStack& stack : stacks) {
        // Empty stacks are dropped, so positions are not kept: A, empty, B is saved as two entries
        // with B at index 1.
        if (stack) {
            PlayerItems.push_back(PlayerItemsColection::ItemFoSave(*stack));
            PlayerItems.back()->isEquipped = stack->isEquipped;  // the bag record leaves it to the equipment
        }
    }
}

void SaveLoad::SetCycle(const plat::DateTime& dateTime) {
    Cycle = dateTime.toBinary();
}

void SaveLoad::SetWeather(const WeatherController& weather) {
    auto record = std::make_shared<SaveWeather>();
    record->Clouds = weather.Clouds;
    record->Weather = weather.Weather;
    record->timer = weather.timer;
    record->isRainNow = weather.isRainNow;
    record->changeWeather = weather.changeWeather;
    record->countWeather = weather.countWeather;
    // Without a rain controller the three rain fields keep the defaults of a new SaveWeather.
    if (const RainController* rain = weather.rainController.get()) {
        // Intensity and intensity are separate members that differ only in case; swapping them
        // would still look right.
        record->rainRangeIntensity = rain->Intensity;
        record->rainintensity = rain->intensity;
        record->rainFogRange = rain->FogRange;
    }
    Weather = std::move(record);
}

std::shared_ptr<SaveLoad> SaveLoad::FromGraph(const plat::ObjectGraph& graph, std::string& error) {
    const plat::GraphNode& root = graph.root();
    if (!isClass(root, "SaveLoad")) {
        error = "the root object is a " + root.className + ", not a SaveLoad";
        return nullptr;
    }
    auto record = std::make_shared<SaveLoad>();
    // The || chain stops at the first bad field, so error names that one, and the half-filled
    // record is discarded.
    if (!readWhole(root, "time", record->time, error) || !readWhole(root, "Deads", record->Deads, error) ||
        !readWhole(root, "Kills", record->Kills, error) || !readWhole(root, "Builds", record->Builds, error) ||
        !readWhole(root, "DaysCount", record->DaysCount, error) ||
        !readWhole(root, "CraftItem", record->CraftItem, error)) {
        return nullptr;
    }
    // Null here is what tells GetStatistic to build from the flat counters.
    record->playerStatistic = nullptr;
    const plat::GraphValue* statistic = root.member("playerStatistic");
    // An absent member and an explicit null are treated alike; a reference that does not resolve,
    // or resolves to another class, is a fault.
    if (statistic && statistic->kind != plat::GraphValue::Kind::Null) {
        const plat::GraphNode* node = graph.resolve(*statistic);
        if (!node || !isClass(*node, "SavePlayerStatistic")) {
            error = "SaveLoad.playerStatistic is not a SavePlayerStatistic";
            return nullptr;
        }
        record->playerStatistic = std::make_shared<SavePlayerStatistic>();
        if (!readWhole(*node, "time", record->playerStatistic->time, error)) {
            return nullptr;
        }
    }
    return record;
}
