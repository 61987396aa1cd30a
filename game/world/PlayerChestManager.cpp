/*
 * Stores item stacks in chests keyed by region and building id, and decides how a record is split
 * over them. Add and CheckAdd share the same limit check and the same filling order, so the test
 * predicts what the insertion does. Lookups that may write go through regionTable, which creates
 * what is missing, while the const count goes through findRegionTable and leaves the tables
 * untouched. Claim feeds the region tables from the older, region-less one.
 */
#include "game/world/PlayerChestManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/ItemCollection.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/world/SceneIsland.h"

namespace {

using Stack = std::shared_ptr<SavePlayerItems>;

// The chest's stacks of that item, largest count first (ties in chest order).
std::vector<Stack> SameKindLargestFirst(const DropBox& box, int itemTemplateId) {
    // The vector is a separate list of shared pointers: sorting it leaves the chest's order alone,
    // while a count changed through it changes the chest's own stack.
    std::vector<Stack> same;
    for (const Stack& stack : box.items) {
        if (stack && stack->itemTemplateId == itemTemplateId) {
            same.push_back(stack);
        }
    }
    std::stable_sort(same.begin(), same.end(),
                     [](const Stack& a, const Stack& b) { return a->itemCount > b->itemCount; });
    return same;
}

}  // namespace

// Add and CheckAdd both treat 0 as a refusal, so a bad record is rejected alike by both. The
// operation name only serves the log.
int PlayerChestManager::StackLimit(const SavePlayerItems& record, const char* operation) {
    const std::string what =
        std::string("PlayerChestManager::") + operation + ": item " + std::to_string(record.itemTemplateId);
    if (record.itemCount <= 0) {
        eng::Log::warning(what + " with count " + std::to_string(record.itemCount) + "; nothing moved");
        return 0;
    }
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(record.itemTemplateId) : nullptr;
    if (!item) {
        eng::Log::warning(what + " has no definition; nothing moved");
        return 0;
    }
    if (item->max_stack < 1) {
        eng::Log::warning(what + " has stack limit " + std::to_string(item->max_stack) + "; using 1");
        // At least 1 is needed: with a limit of 0, Add's cutting loop would take nothing per pass
        // and never end.
        return 1;
    }
    return item->max_stack;
}

// With a limit of 20, stacks of 18 and 5 and a record of 40, the first takes 2 and the second 15;
// the remaining 23 become new stacks of 20 and 3.
void PlayerChestManager::Add(int id, const SavePlayerItems& record) {
    const int maxStack = StackLimit(record, "Add");
    if (maxStack == 0) {
        return;
    }
    std::shared_ptr<DropBox> box = Get(id);
    int remaining = record.itemCount;
    for (const Stack& stack : SameKindLargestFirst(*box, record.itemTemplateId)) {
        if (remaining <= 0) {
            break;
        }
        if (stack->itemCount < maxStack) {
            const int moved = std::min(remaining, maxStack - stack->itemCount);
            MyDebug::Log("PlayerChestManager: " + std::to_string(moved) + " of item " +
                         std::to_string(record.itemTemplateId) + " into chest " + std::to_string(id));
            stack->itemCount += moved;
            remaining -= moved;
        }
    }
    while (remaining > 0) {
        const int cut = std::min(remaining, maxStack);
        // The new stack is built from the record with its own count, so the caller's record keeps
        // its full count and stays out of the chest.
        box->items.push_back(std::make_shared<SavePlayerItems>(record, cut));
        remaining -= cut;
    }
}

// Runs Add's topping-up on the numbers alone, without changing a stack. Get still creates an empty
// box for an id that has none.
bool PlayerChestManager::CheckAdd(int id, const SavePlayerItems& record) {
    const int maxStack = StackLimit(record, "CheckAdd");
    if (maxStack == 0) {
        return false;
    }
    std::shared_ptr<DropBox> box = Get(id);
    int remaining = record.itemCount;
    for (const Stack& stack : SameKindLargestFirst(*box, record.itemTemplateId)) {
        if (remaining <= 0) {
            break;
        }
        if (stack->itemCount < maxStack) {
            remaining -= std::min(remaining, maxStack - stack->itemCount);
        }
    }
    // Counted, not cut: a huge count with a small limit must not loop.
    const long long newStacks =
        remaining > 0 ? (static_cast<long long>(remaining) + maxStack - 1) / maxStack : 0;
    // With 23 left and a limit of 20, (23 + 19) / 20 gives 2 new stacks: a chest of 8 stacks ends
    // at 10 and passes, one of 9 does not. The 64-bit sum cannot overflow for a count near the int
    // maximum.
    return static_cast<long long>(box->items.size()) + newStacks <= MAX_SIZE;
}

void PlayerChestManager::Delete(int id, const std::shared_ptr<SavePlayerItems>& record) {
    std::vector<Stack>& items = Get(id)->items;
    // Compares pointers, not contents: an equal copy of an entry removes nothing, so callers pass
    // the pointer taken from the chest's own list.
    auto found = std::find(items.begin(), items.end(), record);
    if (found != items.end()) {
        items.erase(found);
    }
}

std::shared_ptr<DropBox> PlayerChestManager::Get(int id) {
    // A reference to the table's entry, so the box made below is stored in the table and later
    // calls return the same one.
    std::shared_ptr<DropBox>& box = regionTable()[id];
    if (!box) {
        box = std::make_shared<DropBox>();
        box->id = id;
    }
    return box;
}

int PlayerChestManager::GetItemsCount(int id) const {
    const Table* table = findRegionTable();
    const std::shared_ptr<DropBox>* box = table ? table->Find(id) : nullptr;
    return box && *box ? static_cast<int>((*box)->items.size()) : 0;
}

bool PlayerChestManager::IsChestPiece(int itemId) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(itemId) : nullptr;
    if (!item) {
        return false;
    }
    const std::string plain = "prefab/Buildings/" + item->itemName;
    // The form for the current scene type comes first, then the plain one. The first path that
    // resolves decides the answer, even when its template fails to load or is empty.
    for (const std::string& path : {plain + QualityManager::prefixScene(), plain}) {
        std::string error;
        // Tested before loading, so that a world type without its own form logs no missing path.
        if (!eng::Resources::resolve(path, eng::Template::extensions(), error)) {
            continue;
        }
        std::shared_ptr<eng::Template> piece = eng::Resources::Load<eng::Template>(path);
        if (!piece || piece->document().roots.empty()) {
            return false;
        }
        // Only components on the template's first root count; a PlayerChest on a child object does
        // not make the piece a chest.
        const std::vector<eng::ComponentDesc>& parts = piece->document().roots.front().components;
        return std::any_of(parts.begin(), parts.end(),
                           [](const eng::ComponentDesc& part) { return part.type == "PlayerChest"; });
    }
    return false;
}

void PlayerChestManager::Claim(const std::string& region, const std::vector<int>& buildingIds) {
    if (!boxs || boxs->Count() == 0) {
        return;
    }
    if (!regions) {
        regions = std::make_shared<Regions>();
    }
    std::shared_ptr<Table>& table = (*regions)[region];
    if (!table) {
        table = std::make_shared<Table>();
    }
    // An id listed twice does no harm: once moved it is no longer in boxs, so the second pass
    // skips it.
    for (int id : buildingIds) {
        std::shared_ptr<DropBox> older;
        if (!boxs->TryGetValue(id, older)) {
            continue;
        }
        // A chest the region already has keeps its contents; the older one waits for another region.
        if (table->ContainsKey(id)) {
            continue;
        }
        table->Add(id, older);
        boxs->Remove(id);
        MyDebug::Log("PlayerChestManager: chest " + std::to_string(id) + " of an older save now in " +
                     region);
    }
}

PlayerChestManager::Table& PlayerChestManager::regionTable() {
    if (!regions) {
        eng::Log::warning("PlayerChestManager: no chest table; starting an empty one");
        regions = std::make_shared<Regions>();
    }
    // Looked up by the current region on each call, so the reference should not be kept across a
    // region change.
    std::shared_ptr<Table>& table = (*regions)[SceneIsland::CurrentRegion()];
    if (!table) {
        table = std::make_shared<Table>();
    }
    return *table;
}

// Returns null both without a region map and for a region that has no table yet, which
// GetItemsCount turns into 0.
const PlayerChestManager::Table* PlayerChestManager::findRegionTable() const {
    const std::shared_ptr<Table>* table = regions ? regions->Find(SceneIsland::CurrentRegion()) : nullptr;
    return table ? table->get() : nullptr;
}
