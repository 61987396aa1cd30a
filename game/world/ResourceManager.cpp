#include "game/world/ResourceManager.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>

#include "game/core/ParseObjects.h"
#include "game/persistence/SaveDespawnedResources.h"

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
    const std::int64_t first = static_cast<std::int64_t>(type) * 1000;
    const std::int64_t last = first + 999;
    std::erase_if(list, [&](const ResourceDespawed& r) { return r.id >= first && r.id <= last; });
    return list;
}

// The live records in order, then the saved ones whose id is not among them yet.
void ResourceManager::MergeSaved() {
    std::shared_ptr<Veldrin::Save::SaveDespawnedResources> saved =
        ParseObjects::instance().DespawnedResources();
    if (!saved) {
        return;
    }
    std::vector<ResourceDespawed> merged = despawnResource;
    std::unordered_set<int> ids;
    for (const ResourceDespawed& record : merged) {
        ids.insert(record.id);
    }
    for (const ResourceDespawed& record : saved->despawnResource) {
        if (ids.insert(record.id).second) {
            merged.push_back(record);
        }
    }
    despawnResource = std::move(merged);
}
