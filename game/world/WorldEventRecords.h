#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/WorldEvents.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/UniqueObject.h"
#include "game/world/UniqueObjectType.h"

// Event records of the world: attacks on world objects, chests, craft stations, buildings, world
// cells, and the spawn and despawn of resources and chests.

class EventAttackUniqueObject : public WorldEvents {
public:
    EventAttackUniqueObject() = default;
    explicit EventAttackUniqueObject(UniqueObject* u_obj) : u_obj(u_obj) {}
    UniqueObject* u_obj = nullptr;  // the world object that was attacked; valid during the raise
};

// The player's blow landed on a resource.
class EventAttackResource : public WorldEvents {};

// The attacked target's name and its current and maximum value.
class EventAttackObjectPanel : public WorldEvents {
public:
    EventAttackObjectPanel() = default;
    EventAttackObjectPanel(std::string name, float curValue, float maxValue)
        : name(std::move(name)), curValue(curValue), maxValue(maxValue) {}
    std::string name;
    float curValue = 0;
    float maxValue = 0;
};

class EventUpdateWorldCell : public GameEvent {
public:
    EventUpdateWorldCell() = default;
    EventUpdateWorldCell(std::vector<UniqueObject*> listObj, UniqueObjectType type, bool isLoad)
        : listObj(std::move(listObj)), type(type), isLoad(isLoad) {}
    std::vector<UniqueObject*> listObj;
    UniqueObjectType type = UniqueObjectType::Unique;
    bool isLoad = false;  // true: the objects join the cell; false: they leave it
};

class EventPlayerChestOpen : public WorldEvents {
public:
    EventPlayerChestOpen() = default;
    explicit EventPlayerChestOpen(int id) : id(id) {}
    int id = 0;  // the chest's building id
};

class EventOpenCraftPlace : public WorldEvents {
public:
    EventOpenCraftPlace() = default;
    explicit EventOpenCraftPlace(std::string type) : type(std::move(type)) {}
    std::string type;  // the craft place type
};

class EventBuildingSpawn : public WorldEvents {
public:
    EventBuildingSpawn() = default;
    explicit EventBuildingSpawn(std::shared_ptr<Veldrin::Building::BuildingTemplate> building)
        : building(std::move(building)) {}
    std::shared_ptr<Veldrin::Building::BuildingTemplate> building;
};

class EventBuildingDespawn : public WorldEvents {
public:
    EventBuildingDespawn() = default;
    explicit EventBuildingDespawn(int id) : id(id) {}
    int id = 0;  // the building
};

class EventResourceSpawn : public WorldEvents {
public:
    EventResourceSpawn() = default;
    explicit EventResourceSpawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
    // Set by the spawner when a building keeps the object from coming back; its record then stays.
    bool refused = false;
};

class EventResourceDespawn : public WorldEvents {
public:
    EventResourceDespawn() = default;
    explicit EventResourceDespawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
};

class EventResourcesDespawned : public WorldEvents {
public:
    EventResourcesDespawned() = default;
    explicit EventResourcesDespawned(std::vector<int> objectsUniqueId)
        : objectsUniqueId(std::move(objectsUniqueId)) {}
    std::vector<int> objectsUniqueId;
};

class EventChestSpawn : public WorldEvents {
public:
    EventChestSpawn() = default;
    explicit EventChestSpawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
};

class EventChestDespawn : public WorldEvents {
public:
    EventChestDespawn() = default;
    explicit EventChestDespawn(int objectUniqueId) : objectUniqueId(objectUniqueId) {}
    int objectUniqueId = 0;
};

class EventChestDespawned : public WorldEvents {
public:
    EventChestDespawned() = default;
    explicit EventChestDespawned(std::vector<int> objectsUniqueId)
        : objectsUniqueId(std::move(objectsUniqueId)) {}
    std::vector<int> objectsUniqueId;
};
