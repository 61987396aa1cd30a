#pragma once

#include <vector>

#include "game/world/ResourceDespawed.h"

// The player's gathering bookkeeping. For now: the despawn list of the emptied resource objects of
// the current region.
class ResourceManager {
public:
    // The live list merged by id with the region's saved despawn record; the merged list becomes the
    // live list.
    std::vector<ResourceDespawed> GetDespawed();
    // At load: the list without the records of resource id 8, so that those resources are all back;
    // they are dropped from the cached saved record as well, which the merge reads.
    void SetDespawed(const std::vector<ResourceDespawed>& list);

private:
    // The resource whose despawns a load forgets.
    static constexpr int kReturningType = 8;

    // Removes every record whose id belongs to resource id `type` (ids type*1000 to type*1000+999).
    static std::vector<ResourceDespawed>& RemoveType(std::vector<ResourceDespawed>& list, int type);
    void MergeSaved();

    std::vector<ResourceDespawed> despawnResource;
};
