#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"

// A saved table of item containers by id (loot bags, chest contents) whose damaged entries are left
// out on reading rather than failing the whole file: one bad bag must not cost the region's buildings
// or the other bags. The messages of what was left out wait in `skipped` for the loader to log, so a
// trial read of the file logs nothing.
class DropBoxTable : public XmlSerializableDictionary<int, std::shared_ptr<DropBox>> {
public:
    using Base = XmlSerializableDictionary<int, std::shared_ptr<DropBox>>;

    // The most stacks one stored stack beyond its kind's limit is split into.
    static constexpr int kMostStacksFromOne = 100;

    DropBoxTable() = default;
    DropBoxTable(const Base& table) : Base(table) {}

    std::vector<std::string> skipped;

    bool readXml(const pugi::xml_node& node, std::string& error);
};

// The chest tables by region, read the same way: a damaged region entry (a repeated region, a broken
// item) costs that entry, not every chest of every region.
class DropBoxTablesByRegion : public XmlSerializableDictionary<std::string, std::shared_ptr<DropBoxTable>> {
public:
    std::vector<std::string> skipped;

    bool readXml(const pugi::xml_node& node, std::string& error);
};
