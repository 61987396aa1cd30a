/*
 * Keeps the table of placed pieces, their ids and their timed removals in step, and announces
 * changes through WorldEvents. A spawn looks up the item, draws an id, stores the record, queues a
 * removal if the item has a despawn time, and announces last. Removals, whether requested or due
 * by the clock, announce first and only then free the id and drop the record. Restored data comes
 * in through SetBuildings and SetDespawed; SetBuildings leaves the id list alone, so Load has to
 * follow it before new ids are drawn.
 */
#include "game/world/BuildingManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/IdPool.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"

using Veldrin::Building::BuildingTemplate;

void BuildingManager::BuildingSpawn(int buildingId, int clickObjectId, eng::Vector3 pos, int heading) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(buildingId) : nullptr;
    // Without a definition there is no durability or despawn time to read, so this returns before
    // an id is drawn or a record stored.
    if (!item) {
        eng::Log::warning("BuildingManager: no item definition with id " + std::to_string(buildingId) +
                          "; nothing built");
        return;
    }
    auto record = std::make_shared<BuildingTemplate>();
    record->buildingUniqueId = GetNewObjectId();
    record->buildingId = buildingId;
    record->childId = clickObjectId;
    record->pos = pos;
    record->heading = heading;
    record->currentHp = item->durability();
    buildings.Add(record->buildingUniqueId, record);

    // A despawn time of 0 means the piece has no timed removal and stays until it is taken down.
    if (item->properties.despawn_time != 0) {
        if (!playTime) {
            eng::Log::warning("BuildingManager: no play clock set; the timed removal of " + item->itemName +
                              " counts from 0");
        }
        // The entry holds an absolute play time, not a remaining span: placed at 500 with a
        // despawn time of 300, the piece is due at 800.
        despawnList.emplace_back(record->buildingUniqueId, now() + item->properties.despawn_time);
    }
    // Announced last, so that the record is already in the table and its removal queued if a
    // listener asks for them.
    WorldEvents::BuildingSpawn(record);
}

void BuildingManager::BuildingDespawn(int id) {
    WorldEvents::BuildingDespawn(id);
    ClearId(id);
    buildings.Remove(id);
    std::erase_if(despawnList, [id](const ResourceDespawed& entry) { return entry.id == id; });
}

void BuildingManager::Clear() {
    // A listener may place or remove pieces while it hears a removal; walk a copy.
    const std::vector<int> ids = pullItemId;
    // Walks the ids, not the records: a table set by SetBuildings but not yet registered by Load
    // is emptied below without announcements.
    for (int id : ids) {
        WorldEvents::BuildingDespawn(id);
    }
    pullItemId.clear();
    buildings.Clear();
}

BuildingManager::Table BuildingManager::GetBuildings() const {
    return buildings;
}

void BuildingManager::SetBuildings(const Table& table) {
    buildings = table;
}

std::vector<ResourceDespawed> BuildingManager::GetDespawed() const {
    return despawnList;
}

void BuildingManager::SetDespawed(const std::vector<ResourceDespawed>& list) {
    despawnList = list;
}

void BuildingManager::CheckDespawn(std::int64_t now) {
    // From the last entry, so removing one leaves the rest in place.
    for (std::size_t i = despawnList.size(); i-- > 0;) {
        // A listener called further down may shorten the list, for instance through
        // BuildingDespawn, so the index is checked against the current size before it is used. An
        // entry due at 800 is kept at 799 and carried out at 800.
        if (i >= despawnList.size() || now < despawnList[i].time) {
            continue;
        }
        const int id = despawnList[i].id;
        // Erased before the announcement, while i still points at this entry; a listener that
        // changes the list could shift it. The id was copied first because the entry is gone from
        // here on.
        despawnList.erase(despawnList.begin() + static_cast<std::ptrdiff_t>(i));
        WorldEvents::BuildingDespawn(id);
        ClearId(id);
        buildings.Remove(id);
    }
}

int BuildingManager::GetTemplate(int id) const {
    const std::shared_ptr<BuildingTemplate>* record = buildings.Find(id);
    return record && *record ? (*record)->buildingId : 0;
}

void BuildingManager::Load() {
    // Starting from an empty list keeps a repeated Load from registering the same ids twice.
    pullItemId.clear();
    // Announce from a snapshot: the spawner may touch the book while it builds the pieces.
    const Table records = buildings;
    for (const auto& [key, record] : records) {
        if (!record) {
            eng::Log::warning("BuildingManager: building " + std::to_string(key) + " has no record; skipped");
            continue;
        }
        pullItemId.push_back(record->buildingUniqueId);
        WorldEvents::BuildingSpawn(record);
    }
}

// One past the run of consecutive ids that starts at the smallest id in use.
int BuildingManager::GetNewObjectId() {
    return IdPool::Next(pullItemId);
}

void BuildingManager::ClearId(int id) {
    IdPool::Free(pullItemId, id);
}

std::int64_t BuildingManager::now() const {
    return playTime ? playTime() : 0;
}
