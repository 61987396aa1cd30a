/*
 * Tracks how much each resource object still holds, turns hits into drops, and records emptied
 * objects until they are due back. A hit passes through GetResourceCount, DoAction, AddItem and
 * CheckDespawn; the remaining amount lives in one shared action, so wear done by DoAction is what
 * CheckDespawn later reads. CheckResources merges the live despawn list with the saved one, then
 * raises spawn or despawn events for listeners to act on. A record that ends must leave both
 * lists, because the next merge would otherwise restore it.
 */
#include "game/world/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/economy/RouletteAwards.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/SceneIsland.h"
#include "game/world/SetUniqueIdResources.h"
#include "game/world/WorldEventRecords.h"

namespace {

void eraseId(std::vector<ResourceDespawed>& list, int id) {
    std::erase_if(list, [id](const ResourceDespawed& r) { return r.id == id; });
}

}  // namespace

std::shared_ptr<ResourcesTemplateAction> ResourceManager::GetResourceCount(
    int objectUniqueId, const ResourcesTemplate& resource) {
    // The region check must come before the lookup, or an amount rolled for the same id elsewhere
    // would be returned.
    ForgetOtherRegion();
    if (auto it = resourceAction.find(objectUniqueId); it != resourceAction.end()) {
        return it->second;
    }
    if (!isNotDespawned(objectUniqueId)) {
        return nullptr;
    }
    // The integer range excludes its end: 3 and 6 give 3, 4 or 5, while equal bounds give that
    // number.
    const int n = eng::Random::range(resource.count_min, resource.count_max);
    auto action = std::make_shared<ResourcesTemplateAction>(ResourcesTemplateAction{n, n});
    resourceAction[objectUniqueId] = action;
    return action;
}

bool ResourceManager::DoAction(const std::shared_ptr<ResourcesTemplateAction>& action, const std::string& tag,
                               float damage) {
    if (!action) {
        return false;
    }
    // Damage loses its fraction: 2.9 takes 2 and 0.9 takes nothing. The count may fall below zero,
    // which CheckDespawn treats as empty.
    action->count -= static_cast<int>(damage);
    WorldEvents::AttackObjectPanel(Localization::GetText("#" + tag), static_cast<float>(action->count),
                                   static_cast<float>(action->count_max));
    WorldEvents::AttackResource();
    return true;
}

RouletteAwards ResourceManager::AddItem(const ResourcesTemplate& resource, float attack) {
    RouletteAwards total;
    // Each list contributes at most one drawn line, while the resource's own lines are all granted
    // below. Both are corrected before being added, so amounts left open are already rolled in the
    // total.
    for (const ResourcesAddItemList& list : resource.list) {
        RouletteAwards drawn = list.GetReward();
        total.AddAward(CorrectAmount(drawn, resource.baseValue, attack));
    }
    RouletteAwards fixed = resource.GetReward();
    total.AddAward(CorrectAmount(fixed, resource.baseValue, attack));
    return total;
}

bool ResourceManager::CheckDespawn(int objectUniqueId, const std::shared_ptr<ResourcesTemplateAction>& action,
                                   const ResourcesTemplate& resource) {
    if (!action || action->count > 0 || !resource.despawn) {
        return false;
    }
    // The record goes in before the listeners run: one of them may save the game, and the object must
    // be saved as despawned then, not alive.
    resourceAction.erase(objectUniqueId);
    // Dropping an older record first keeps one record per id. With the clock at 100 and a respawn
    // of 300 the new time is 400; a respawn of 0 stores 0, which CheckResources never counts as
    // due.
    eraseId(despawnResource, objectUniqueId);
    const std::int64_t now = playTime ? playTime() : 0;
    despawnResource.emplace_back(objectUniqueId, resource.respawn != 0 ? now + resource.respawn : 0);
    Events::instance().Raise(EventResourceDespawn(objectUniqueId));
    return true;
}

void ResourceManager::CheckResources(std::int64_t now) {
    MergeSaved();
    // By id over a copy: the listeners may despawn or save while the list is walked.
    const std::vector<ResourceDespawed> records = despawnResource;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->time != 0 && now >= it->time) {
            // Listeners answer through the event itself: one that sets refused leaves the record
            // in place. The record is therefore erased only after Raise returns.
            EventResourceSpawn spawn(it->id);
            Events::instance().Raise(spawn);
            if (spawn.refused) {
                continue;  // a building stands there: tried again at the next check
            }
            eraseId(despawnResource, it->id);
            // The saved record would merge it back in and hide the object again after a load.
            if (auto saved = ParseObjects::instance().DespawnedResources()) {
                eraseId(saved->despawnResource, it->id);
            }
        } else {
            // Reached by records not yet due and by those with time 0, so permanent despawns are
            // announced again at each check too.
            Events::instance().Raise(EventResourceDespawn(it->id));
        }
    }
}

std::vector<ResourceDespawed> ResourceManager::GetDespawed() {
    MergeSaved();
    return despawnResource;
}

void ResourceManager::SetDespawed(const std::vector<ResourceDespawed>& list) {
    despawnResource = list;
    RemoveType(despawnResource, kReturningType);
    // The merge reads the cached saved record; left as it is, it would hide those resources again.
    if (std::shared_ptr<Veldrin::Save::SaveDespawnedResources> saved =
            ParseObjects::instance().DespawnedResources()) {
        RemoveType(saved->despawnResource, kReturningType);
    }
}

std::vector<ResourceDespawed>& ResourceManager::RemoveType(std::vector<ResourceDespawed>& list, int type) {
    const int first = VeldrinClient::EditorHelper::SetUniqueIdResources::GetMinValue(type);
    const int last = VeldrinClient::EditorHelper::SetUniqueIdResources::GetMaxValue(type);
    std::erase_if(list, [&](const ResourceDespawed& r) { return r.id >= first && r.id <= last; });
    return list;
}

// True for an empty list. A record found only in the save counts here once MergeSaved has brought
// it into the live list.
bool ResourceManager::isNotDespawned(int objectUniqueId) const {
    return std::none_of(despawnResource.begin(), despawnResource.end(),
                        [objectUniqueId](const ResourceDespawed& r) { return r.id == objectUniqueId; });
}

// The base value must be above 0, since it divides; CorrectAmount checks that before calling. For
// base 50 and attack 130 the sure part is 2 + 1 = 3, and the chances are 60, -20 (raised to 0) and
// 65 percent, so the result normally lies between 3 and 5.
int ResourceManager::GetItemCount(float baseValue, float attack) {
    const float b = baseValue;
    const float a = attack;
    int count = static_cast<int>(std::floor(a / b) + std::floor(a / 100.0f));
    // Three separate chances, drawn in this order.
    const float chances[] = {std::fmod(a, b) / b * 100.0f, std::fmod(a, 100.0f) - b,
                             (b / 10.0f) * (a / 10.0f)};
    for (float chance : chances) {
        if (eng::Random::range(0.0f, 100.0f) <= std::max(0.0f, chance)) {
            ++count;
        }
    }
    return count;
}

// Amounts above 0 are fixed and stay as they are. Each open line makes its own roll, so two lines
// of one award can differ. The awards are changed in place and the same reference is returned.
RouletteAwards& ResourceManager::CorrectAmount(RouletteAwards& awards, float baseValue, float attack) {
    if (baseValue <= 0) {
        return awards;
    }
    for (ShopTemplateActionsItems& line : awards.items) {
        if (line.amount <= 0) {
            line.amount = GetItemCount(baseValue, attack);
        }
    }
    for (ShopTemplateActionsMoney& line : awards.moneys) {
        if (line.amount <= 0) {
            line.amount = GetItemCount(baseValue, attack);
        }
    }
    return awards;
}

// The live records in order, then the saved ones whose id is not among them yet; one record per id.
void ResourceManager::MergeSaved() {
    std::shared_ptr<Veldrin::Save::SaveDespawnedResources> saved =
        ParseObjects::instance().DespawnedResources();
    std::vector<ResourceDespawed> merged;
    merged.reserve(despawnResource.size() + (saved ? saved->despawnResource.size() : 0));
    std::unordered_set<int> ids;
    auto take = [&](const std::vector<ResourceDespawed>& list) {
        for (const ResourceDespawed& record : list) {
            // The insert fails for an id already taken, so the live record wins: with 400 live and
            // 250 saved for one id, 400 stays. The saved record itself is only read.
            if (ids.insert(record.id).second) {
                merged.push_back(record);
            }
        }
    };
    take(despawnResource);
    if (saved) {
        take(saved->despawnResource);
    }
    despawnResource = std::move(merged);
}

std::string ResourceManager::PlaceKey() {
    // The slot lives in the preferences, which only a running engine has.
    const int slot = eng::Engine::exists() ? SaveController::CurrentSlot() : -1;
    return std::string(QualityManager::isLow ? "pixel" : "normal") + "/" + std::to_string(slot) + "/" +
           SceneIsland::CurrentRegion();
}

void ResourceManager::ForgetOtherRegion() {
    const std::string place = PlaceKey();
    // Only the rolled amounts are cleared; despawn records stay. The check runs when an amount is
    // asked for, so a change of place takes effect at the next GetResourceCount.
    if (place != actionRegion_) {
        resourceAction.clear();
        actionRegion_ = place;
    }
}
