#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/BuildingTemplate.h"

// The saved building records by building id, read so that a damaged entry (a repeated id, a broken
// record) costs that piece only, not the region's other pieces and bags. The messages of what was
// left out wait in `skipped` for the loader to log.
class BuildingTable
    : public XmlSerializableDictionary<int, std::shared_ptr<Veldrin::Building::BuildingTemplate>> {
public:
    using Base = XmlSerializableDictionary<int, std::shared_ptr<Veldrin::Building::BuildingTemplate>>;

    BuildingTable() = default;
    BuildingTable(const Base& table) : Base(table) {}

    std::vector<std::string> skipped;

    bool readXml(const pugi::xml_node& node, std::string& error);
};
