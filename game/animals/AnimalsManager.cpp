/*
 * Keeps two sets of records by unique id: the hit points of wounded creatures and the return times
 * of killed ones. GetAnimal finds or makes a record, Attack lowers its hit points and only reports
 * the kill, Remove moves the creature to the waiting list, and CheckSpawn releases it when its
 * time has come. A change of place clears the wounds but leaves the waiting list alone, which
 * SetDespawed replaces as a whole.
 */
#include "game/animals/AnimalsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "game/world/ResourceManager.h"

std::vector<ResourceDespawed> AnimalsManager::GetDespawed() const {
    return despawnResource;
}

void AnimalsManager::SetDespawed(const std::vector<ResourceDespawed>& list) {
    despawnResource = list;
}

bool AnimalsManager::isNotDespawned(int objectUniqueId) const {
    return std::none_of(despawnResource.begin(), despawnResource.end(),
                        [&](const ResourceDespawed& r) { return r.id == objectUniqueId; });
}

std::shared_ptr<AttackAnimal> AnimalsManager::GetAnimal(int objectUniqueId, int templateId) {
    ForgetOtherPlace();
    // An existing record is returned as it is, so earlier wounds count; only a creature without
    // one goes through the checks below.
    if (auto it = attackedAnimals.find(objectUniqueId); it != attackedAnimals.end()) {
        return it->second;
    }
    if (!isNotDespawned(objectUniqueId)) {
        return nullptr;
    }
    std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    std::shared_ptr<NPCTemplate> species = npcs ? npcs->GetTemplateById(templateId) : nullptr;
    if (!species) {
        return nullptr;
    }
    auto record = std::make_shared<AttackAnimal>();
    record->hp = species->stats.max_hp;
    record->template_ = species;
    // The map and the caller share the record, so a caller's pointer stays valid after Remove
    // erases the entry.
    attackedAnimals[objectUniqueId] = record;
    return record;
}

bool AnimalsManager::Attack(AttackAnimal* animal, float damage, const std::string& itemName) {
    if (!animal) {
        return false;
    }
    if (!itemName.empty()) {
        // Noted before the damage is worked out, so an item whose hit counts as 0 is kept too.
        animal->additem.push_back({itemName, 1});
    }
    // Converting a value outside the int range is undefined; such a hit does nothing.
    constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    const bool usable = std::isfinite(damage) && std::fabs(damage) <= kLargest;
    // The cast drops the fraction: against 10 hit points, 7.9 takes 7 and leaves 3, while 0.6
    // takes nothing.
    const int taken = usable ? static_cast<int>(damage) : 0;
    // Saturate rather than wrap when a huge hit meets low hit points.
    animal->hp =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{animal->hp} - taken, INT32_MIN, INT32_MAX));
    // Tells the state, not the change: a record already at 0 gives true again, even for a hit of
    // 0.
    return animal->hp <= 0;
}

void AnimalsManager::Remove(int objectUniqueId, std::int64_t playTime) {
    ForgetOtherPlace();
    auto it = attackedAnimals.find(objectUniqueId);
    // Read before the erase below, which may free the record. A respawn time of 300 at play time
    // 1000 gives a return at 1300; without a record it is 1000, due at the next check.
    const std::int64_t respawn = it != attackedAnimals.end() && it->second->template_
                                     ? it->second->template_->properties.respawn_time
                                     : 0;
    if (it != attackedAnimals.end()) {
        attackedAnimals.erase(it);
    }
    despawnResource.emplace_back(objectUniqueId, playTime + respawn);
    // After the record: a listener may save the game, and the creature must be saved as gone.
    Events::instance().Raise(EventAnimalDespawn(objectUniqueId));
}

void AnimalsManager::CheckSpawn(std::int64_t playTime) {
    // From the back, so that a return queued by a listener (a creature hiding under a building) lands
    // past the walk and waits for its own time.
    for (std::size_t i = despawnResource.size(); i-- > 0;) {
        // The size is tested again because a listener may have shortened the list. At play time
        // 500, entries due at 100, 900 and 200 are walked from the last: 200 is released, 900
        // stays, 100 is released.
        if (i >= despawnResource.size() || despawnResource[i].time > playTime) {
            continue;
        }
        const int id = despawnResource[i].id;
        // Erased before the event, since QueueReturn called by a listener would otherwise find the
        // old entry and add nothing.
        despawnResource.erase(despawnResource.begin() + static_cast<std::ptrdiff_t>(i));
        Events::instance().Raise(EventAnimalSpawn(id));
    }
}

void AnimalsManager::QueueReturn(int objectUniqueId, std::int64_t returnTime) {
    // A creature already waiting keeps its first return time.
    if (isNotDespawned(objectUniqueId)) {
        despawnResource.emplace_back(objectUniqueId, returnTime);
    }
}

void AnimalsManager::ForgetOtherPlace() {
    const std::string place = ResourceManager::PlaceKey();
    // Compared on entry to GetAnimal and Remove, so a change of place needs no announcement.
    if (place != attackedPlace_) {
        attackedAnimals.clear();
        attackedPlace_ = place;
    }
}

RouletteAwards AnimalsManager::AddItem(const NPCTemplate& species) {
    RouletteAwards awards;
    for (const NPCTemplateDropItemList& group : species.list) {
        // An empty group has nothing to pick from, so it is not asked for a reward.
        if (!group.items.empty()) {
            awards.AddAward(group.GetReward());
        }
    }
    awards.AddAward(species.GetReward());
    return awards;
}

RouletteAwards AnimalsManager::AddItem(const AttackAnimal& animal) {
    RouletteAwards awards;
    for (const ResourceAddItem& note : animal.additem) {
        awards.AddItem(note.name, note.count);
    }
    return awards;
}
