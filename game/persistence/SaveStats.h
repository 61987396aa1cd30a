/*
 * Holds stat values keyed by StatEnum and maps them to XML. The class keeps no shared instance:
 * callers load a record, change it and pass it back to SaveCurrentStats, without which changes
 * stay in memory.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/player/StatEnum.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The player's stored stat values.
class SaveStats {
public:
    XmlSerializableDictionary<StatEnum, float> playerStats;

    static constexpr const char* xmlType = "stats";

    static void xml(plat::XmlMap<SaveStats>& m) { m.element("list", &SaveStats::playerStats); }

    // data{P}/stats
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveStats> LoadFromPersistentData();
    static void SaveCurrentStats(const SaveStats& stats);
};

}  // namespace Veldrin::Save
