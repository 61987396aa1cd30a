#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/ResourceAddItem.h"
#include "game/world/ResourceDespawed.h"

class NPCTemplate;
class RouletteAwards;

// The hit points of one wounded wild creature, and the named items (arrows) that hit it.
struct AttackAnimal {
    int hp = 0;
    std::shared_ptr<NPCTemplate> template_;
    std::vector<ResourceAddItem> additem;
};

// The bookkeeping of the wild creatures: the hit-point records of the wounded ones by unique id (never
// saved) and the killed ones waiting to return, by unique id and the play time of their return.
class AnimalsManager {
public:
    std::vector<ResourceDespawed> GetDespawed() const;
    void SetDespawed(const std::vector<ResourceDespawed>& list);

    // The record of that creature, made at the species' max_hp on first use; null while it is
    // despawned or when no species has that type id.
    std::shared_ptr<AttackAnimal> GetAnimal(int objectUniqueId, int templateId);
    bool isNotDespawned(int objectUniqueId) const;
    // Takes the damage (whole units) off the record's hp, noting one unit of a named item; true when
    // that kills it. False for no record. Damage that is not a number or beyond any hit points counts
    // as 0.
    static bool Attack(AttackAnimal* animal, float damage, const std::string& itemName);
    // The killed creature leaves: its record dropped and its return queued, then its despawn event (a
    // listener that saves finds it despawned).
    void Remove(int objectUniqueId, std::int64_t playTime);
    // Releases every creature due at or before `playTime`, the last queued first: its record leaves the
    // list, then its spawn event is raised. A time of 0 is due at once.
    void CheckSpawn(std::int64_t playTime);
    // Queues a creature's return at `returnTime` when it is not queued yet (one that came back under a
    // building and had to hide again).
    void QueueReturn(int objectUniqueId, std::int64_t returnTime);
    // The species' loot roll: one pick from each of its groups, then its independent drops.
    static RouletteAwards AddItem(const NPCTemplate& species);
    // The noted items, one unit per note, merged by name.
    static RouletteAwards AddItem(const AttackAnimal& animal);

private:
    // Unique ids name other creatures in another region or slot: their wounds must not carry there.
    void ForgetOtherPlace();

    std::map<int, std::shared_ptr<AttackAnimal>> attackedAnimals;
    std::string attackedPlace_;
    std::vector<ResourceDespawed> despawnResource;
};
