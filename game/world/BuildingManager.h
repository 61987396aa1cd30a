#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/ResourceDespawed.h"

// The player's building book: one record per placed piece, the ids in use and the pieces that go away
// by themselves after a span of play time. Every piece entering or leaving the book is announced.
class BuildingManager {
public:
    using Table = XmlSerializableDictionary<int, std::shared_ptr<Veldrin::Building::BuildingTemplate>>;

    // The play clock (whole seconds of play) that timed removals are measured on; the player model
    // connects it to its statistics. Unset reads as 0.
    std::function<std::int64_t()> playTime;

    // Records a piece made from item `buildingId`, attached to piece `clickObjectId` (-1 for none).
    void BuildingSpawn(int buildingId, int clickObjectId, eng::Vector3 pos, int heading);
    // Announces the removal, frees the id and forgets the record; a pending timed removal of the id
    // is dropped with it, so that a later piece drawing the same id is not taken by it.
    void BuildingDespawn(int id);
    // Announces the removal of every registered piece, then empties ids and records. The timed
    // removals stay.
    void Clear();
    // The records by building id (a copy of the table; entries shared).
    Table GetBuildings() const;
    void SetBuildings(const Table& buildings);
    std::vector<ResourceDespawed> GetDespawed() const;
    void SetDespawed(const std::vector<ResourceDespawed>& list);
    // Carries out the timed removals due at play time `now` (no item goes back for them).
    void CheckDespawn(std::int64_t now);
    // The item id of the building; 0 when none.
    int GetTemplate(int id) const;
    // After SetBuildings from a save: registers every record's id and announces each piece.
    void Load();

private:
    int GetNewObjectId();
    void ClearId(int id);
    std::int64_t now() const;

    std::vector<int> pullItemId;
    std::vector<ResourceDespawed> despawnList;
    Table buildings;
};
