#include "game/world/DropBoxManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/WorldEvents.h"

void DropBoxManager::CheckDestroy(const std::shared_ptr<DropBox>& box) {
    if (!box) {
        eng::Log::warning("DropBoxManager: CheckDestroy without a bag");
        return;
    }
    if (!box->items.empty()) {
        return;
    }
    // Keep the bag alive through the announcement even when boxs held the only reference.
    const std::shared_ptr<DropBox> keep = box;
    WorldEvents::DropItemDestroy(keep->id);
    ClearId(keep->id);
    boxs.Remove(keep->id);
}

void DropBoxManager::Clear() {
    const std::vector<int> ids = pullItemId;
    for (int id : ids) {
        WorldEvents::DropItemDestroy(id);
    }
    pullItemId.clear();
    boxs.Clear();
}

std::shared_ptr<DropBox> DropBoxManager::Get(int id) const {
    const std::shared_ptr<DropBox>* box = boxs.Find(id);
    return box ? *box : nullptr;
}

void DropBoxManager::Load() {
    pullItemId.clear();
    const auto bags = boxs;
    for (const auto& [key, box] : bags) {
        if (!box) {
            eng::Log::warning("DropBoxManager: loot bag " + std::to_string(key) + " has no record; skipped");
            continue;
        }
        pullItemId.push_back(box->id);
        WorldEvents::DropItem(box);
    }
}

void DropBoxManager::ClearId(int id) {
    auto found = std::find(pullItemId.begin(), pullItemId.end(), id);
    if (found != pullItemId.end()) {
        pullItemId.erase(found);
    }
}
