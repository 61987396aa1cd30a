#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/persistence/XmlSerializableDictionary.h"

// The play statistics. `time` is also the game's play clock: despawned things return when it passes
// their stored time. The three tables are shared with the saved record built from this object.
class PlayerStatistic {
public:
    using IntTable = XmlSerializableDictionary<int, int>;
    using NameTable = XmlSerializableDictionary<std::string, int>;

    std::int64_t time = 0;  // seconds of play
    int daysCount = 0;
    int Deads = 0;
    int Kills = 0;
    int Builds = 0;
    int CraftItem = 0;    // items produced by crafting
    float GetDamage = 0;  // since the last death
    int ShootCount = 0;
    std::shared_ptr<IntTable> KillsDict = std::make_shared<IntTable>();      // kills per species id
    std::shared_ptr<NameTable> CreateDict = std::make_shared<NameTable>();   // adds per item name
    std::shared_ptr<IntTable> ResourcesDict = std::make_shared<IntTable>();  // used-up resources per id

    void AddDeads();
    void AddDamage(float dmg);
    void AddKills(int type);
    void AddResources(int type);
    void AddBuilds() { ++Builds; }
    void AddShoot() { ++ShootCount; }
    // The name is not kept; only the product count is.
    void AddCraftItem(const std::string& name, int count);
    // One per add operation, whatever its count; nothing for an empty name.
    void AddCreateDict(const std::string& name, int count);
    void AddDay() { ++daysCount; }
    void AddTime(std::int64_t delta) { time += delta; }
};
