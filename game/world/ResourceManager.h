#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/world/ResourceDespawed.h"
#include "game/world/ResourcesTemplateAction.h"

class RouletteAwards;
struct ResourcesTemplate;

// The player's gathering in a region: rolls what a resource object holds on its first hit, wears it
// down, rolls each hit's drops, keeps the despawn records of the emptied objects and brings them back
// when the play clock reaches their time.
class ResourceManager {
public:
    // The play clock (seconds of play) that return times count on; 0 while unset.
    std::function<std::int64_t()> playTime;

    // Per hit, in this order: the object's remaining amount (rolled on its first hit; null while the
    // object is despawned), the hit itself (false for no action), the drops when the hit counted, and
    // whether the hit emptied the object.
    std::shared_ptr<ResourcesTemplateAction> GetResourceCount(int objectUniqueId,
                                                              const ResourcesTemplate& resource);
    bool DoAction(const std::shared_ptr<ResourcesTemplateAction>& action, const std::string& tag,
                  float damage);
    static RouletteAwards AddItem(const ResourcesTemplate& resource, float attack);
    bool CheckDespawn(int objectUniqueId, const std::shared_ptr<ResourcesTemplateAction>& action,
                      const ResourcesTemplate& resource);

    // Every 5 s: what is due comes back (EventResourceSpawn), everything else is despawned again
    // (EventResourceDespawn). A due object that a building keeps from coming back keeps its record.
    void CheckResources(std::int64_t now);

    // The live list merged by id with the region's saved despawn record; the merged list becomes the
    // live list.
    std::vector<ResourceDespawed> GetDespawed();
    // At load: the list without the records of resource id 8, so that those resources are all back;
    // they are dropped from the cached saved record as well, which the merge reads.
    void SetDespawed(const std::vector<ResourceDespawed>& list);
    // Removes, in place, every record whose id belongs to resource id `type` (type*1000 to type*1000+999).
    static std::vector<ResourceDespawed>& RemoveType(std::vector<ResourceDespawed>& list, int type);
    // No live record has that id; the saved record is not consulted.
    bool isNotDespawned(int objectUniqueId) const;

    // The drop amount of a hit of strength `attack` on a resource of base value `baseValue`: the whole
    // part of attack/base plus attack/100, and three chances of one more.
    static int GetItemCount(float baseValue, float attack);
    // Every line whose amount is 0 or less gets GetItemCount, when the base value is above 0.
    static RouletteAwards& CorrectAmount(RouletteAwards& awards, float baseValue, float attack);

    // Where unique ids mean the same objects: the world type, the slot and the region. Amounts and
    // wounds kept under one place must not show in another.
    static std::string PlaceKey();

private:
    // The resource whose despawns a load forgets.
    static constexpr int kReturningType = 8;

    void MergeSaved();
    // Unique ids are unique only within a region of one slot: amounts rolled in one must not carry to
    // another region, nor to another slot loaded in the same run.
    void ForgetOtherRegion();

    std::vector<ResourceDespawed> despawnResource;
    std::unordered_map<int, std::shared_ptr<ResourcesTemplateAction>> resourceAction;
    std::string actionRegion_;
};
