/*
 * Files dropped entries into loot bags and keeps the bag table and the id list in step.
 * PlayerDropItem either merges the entries into a near bag or cuts them into stacks for a new one,
 * which is announced once filled. CheckDestroy takes out a single emptied bag, Clear takes out all
 * of them, and Load rebuilds the ids from a restored table. Removals are announced before the id
 * and the record go. Postponed drops wait in a list of their own that none of these steps touch.
 */
#include "game/world/DropBoxManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/core/ItemTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePlayerItems.h"

namespace {

using Stack = std::shared_ptr<SavePlayerItems>;

// The stack limit of the entry's kind, at least 1; 0 when the kind has no definition, and such an
// entry is kept whole rather than cut.
int stackLimit(const SavePlayerItems& entry) {
    std::shared_ptr<ItemTemplate> item = entry.itemInfo();
    if (!item) {
        return 0;
    }
    // The floor of 1 matters to cutInto: 0 already stands for an unknown kind, and a negative
    // limit would make its loop raise the count instead of running it down.
    if (item->max_stack < 1) {
        eng::Log::warning("DropBoxManager: item " + std::to_string(entry.itemTemplateId) +
                          " has stack limit " + std::to_string(item->max_stack) + "; using 1");
        return 1;
    }
    return item->max_stack;
}

// Appends the entry's count as new stacks of at most the limit (one stack when the kind is unknown).
void cutInto(DropBox& box, SavePlayerItems& entry, int maxStack) {
    if (maxStack == 0 && entry.itemCount > 0) {
        eng::Log::warning("DropBoxManager: item " + std::to_string(entry.itemTemplateId) +
                          " has no definition; dropped as one stack of " + std::to_string(entry.itemCount));
        box.items.push_back(std::make_shared<SavePlayerItems>(entry, entry.itemCount));
        entry.itemCount = 0;
        return;
    }
    // A count of 50 with a limit of 20 becomes stacks of 20, 20 and 10. A count of 0 or less adds
    // nothing.
    while (entry.itemCount > 0) {
        const int cut = std::min(entry.itemCount, maxStack);
        box.items.push_back(std::make_shared<SavePlayerItems>(entry, cut));
        entry.itemCount -= cut;
    }
}

// Tops up the bag's stacks of the entry's kind, fullest first, then appends what is left.
void mergeInto(DropBox& box, SavePlayerItems& entry) {
    const int maxStack = stackLimit(entry);
    if (maxStack > 0) {
        // Sorting this separate list of shared pointers leaves the order of the stacks in the bag
        // as it was, while changed counts still reach the bag.
        std::vector<Stack> same;
        for (const Stack& stack : box.items) {
            if (stack && stack->itemTemplateId == entry.itemTemplateId) {
                same.push_back(stack);
            }
        }
        // With a limit of 20, stacks of 5 and 18 and 10 items arriving, the 18 takes 2, the 5
        // takes the other 8 and becomes 13, and nothing is left to append. Stacks of equal count
        // keep their order in the bag.
        std::stable_sort(same.begin(), same.end(),
                         [](const Stack& a, const Stack& b) { return a->itemCount > b->itemCount; });
        for (const Stack& stack : same) {
            if (entry.itemCount < 1) {
                break;
            }
            // A stack already above the limit is left alone; without this test the amount moved
            // would be negative and items would flow back into the entry.
            if (stack->itemCount < maxStack) {
                const int moved = std::min(entry.itemCount, maxStack - stack->itemCount);
                stack->itemCount += moved;
                entry.itemCount -= moved;
            }
        }
    }
    cutInto(box, entry, maxStack);
}

}  // namespace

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
    // A copy, because a listener that has a bag removed or a new one filed would change pullItemId
    // during the walk.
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
    // Also a copy, since entries without a record are removed from boxs inside the loop.
    const auto bags = boxs;
    for (const auto& [key, box] : bags) {
        if (!box) {
            eng::Log::warning("DropBoxManager: loot bag " + std::to_string(key) + " has no record; skipped");
            boxs.Remove(key);
            continue;
        }
        // The table's key is what the bag is found and removed by; a record saying otherwise follows it.
        if (box->id != key) {
            eng::Log::warning("DropBoxManager: loot bag " + std::to_string(key) + " says it is bag " +
                              std::to_string(box->id) + "; kept as " + std::to_string(key));
            // The copied table shares its records with boxs, so this corrects the stored bag too.
            box->id = key;
        }
        pullItemId.push_back(key);
        WorldEvents::DropItem(box);
    }
}

void DropBoxManager::PlayerDropItem(const Entries& items, const eng::Vector3& position) {
    if (std::shared_ptr<DropBox> near = GetNear(position)) {
        for (const Stack& entry : items) {
            if (entry) {
                mergeInto(*near, *entry);
            }
        }
        // The bag object already in the world stands for the grown bag.
        return;
    }
    auto box = std::make_shared<DropBox>();
    box->id = GetNewObjectId();
    box->position = SerializableVector3(position);
    for (const Stack& entry : items) {
        if (entry) {
            cutInto(*box, *entry, stackLimit(*entry));
        }
    }
    // Stored and filled before the announcement, so a listener gets the complete bag and Get
    // already finds it.
    boxs.Add(box->id, box);
    WorldEvents::DropItem(box);
}

std::shared_ptr<DropBox> DropBoxManager::GetNear(const eng::Vector3& position) const {
    for (const auto& [id, box] : boxs) {
        // The limit applies to the square, so the reach is about 5.5 units: 5 units away gives 25
        // and is near, 6 gives 36 and is not.
        if (box && (static_cast<eng::Vector3>(box->position) - position).sqrMagnitude() < kNearSquared) {
            return box;
        }
    }
    return nullptr;
}

int DropBoxManager::GetNewObjectId() {
    if (pullItemId.empty()) {
        pullItemId.push_back(1);
        return 1;
    }
    // The run can only be followed in sorted order, and ids are appended as they come. Ids 7, 1, 2
    // give 3; ids 5, 6 give 7, as numbers below the smallest are not filled in. The <= in the loop
    // lets a repeated id pass without ending the run.
    std::sort(pullItemId.begin(), pullItemId.end());
    int last = pullItemId.front();
    for (std::size_t i = 1; i < pullItemId.size() && pullItemId[i] <= last + 1; ++i) {
        last = pullItemId[i];
    }
    pullItemId.push_back(last + 1);
    return last + 1;
}

void DropBoxManager::ClearId(int id) {
    auto found = std::find(pullItemId.begin(), pullItemId.end(), id);
    // An id that is not registered is ignored.
    if (found != pullItemId.end()) {
        pullItemId.erase(found);
    }
}

void DropBoxManager::Postpone(const Entries& items) {
    postponed.push_back(items);
}

std::vector<DropBoxManager::Entries> DropBoxManager::TakePostponed() {
    // The exchange leaves an empty list behind, so drops postponed while the caller works through
    // these are kept for the next call.
    return std::exchange(postponed, {});
}
