#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/GameDifficult.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "platform/xml/XmlSerializer.h"

class PlayerStatistic;

// The play statistics and the chosen difficulty. The counter tables are shared with the live
// statistics, so a cached record follows their later changes.
class SavePlayerStatistic {
public:
    using IntTable = XmlSerializableDictionary<int, int>;
    using NameTable = XmlSerializableDictionary<std::string, int>;

    std::int64_t time = 0;  // play time in seconds
    int daysCount = 0;
    int Deads = 0;
    int Kills = 0;
    int Builds = 0;
    int CraftItem = 0;
    float GetDamage = 0;
    int ShootCount = 0;
    std::shared_ptr<GameDifficult> Difficult;
    std::shared_ptr<IntTable> KillsDict = std::make_shared<IntTable>();      // kills per type id
    std::shared_ptr<NameTable> CreateDict = std::make_shared<NameTable>();   // additions per item name
    std::shared_ptr<IntTable> ResourcesDict = std::make_shared<IntTable>();  // used-up resources per type id

    SavePlayerStatistic() = default;
    // Copies the counters, shares the three tables of the live statistics, keeps the difficulty.
    SavePlayerStatistic(const PlayerStatistic& statistic, std::shared_ptr<GameDifficult> difficult);

    // New live statistics with these counters, sharing the three tables.
    std::shared_ptr<PlayerStatistic> GetStatistic() const;

    static constexpr const char* xmlType = "statistics";
    static void xml(plat::XmlMap<SavePlayerStatistic>& m);

    // data{P}/statistics
    static std::string Path();
    // Current, else Old; null when neither reads (no default is written).
    static std::shared_ptr<SavePlayerStatistic> LoadFromPersistentData();
    static void SaveCurrentStatistic(const SavePlayerStatistic& statistic);
    // data/statistics.xml and data/statisticsOld.xml.
    static void DeleteStatistic();
};
