/*
 * Holds the player's bag as a list of shared stacks, changes it, answers questions about it and
 * turns it into save records. The mutators alter the list or the stack first and raise the
 * matching world event afterwards, so listeners see the new state. Queries return the stacks
 * themselves, except GetItemsTypeWithStack, which returns merged copies. A stack whose definition
 * is unknown stays in the list, so code that reads itemInfo has to test it first. The ItemFoSave
 * overloads build records without touching the bag.
 */
#include "game/player/PlayerItemsColection.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "game/core/ItemCollection.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeCollection.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PlayerSound.h"
#include "game/world/ResourceAddItem.h"

namespace {

// This and the next helpers answer false for an empty entry or a stack without a definition, so
// after a true result itemInfo can be used without another test.
bool hasName(const ItemStack& stack, const std::string& name) {
    return stack && stack->itemInfo && stack->itemInfo->itemName == name;
}

bool hasType(const ItemStack& stack, WeaponType type) {
    return stack && stack->itemInfo && stack->itemInfo->type == type;
}

bool hasSlot(const ItemStack& stack, EquipedSlot slot) {
    return stack && stack->itemInfo && stack->itemInfo->slot == slot;
}

bool equippedIn(const ItemStack& stack, EquipedSlot slot) {
    return hasSlot(stack, slot) && stack->isEquipped;
}

void refreshIndicator() {
    if (auto* panel = PanelInteraction::instance()) {
        panel->UpdateIndicator();
    }
}

// Null means either that the item collection is not there or that it has no such name; callers
// treat both alike.
std::shared_ptr<ItemTemplate> definitionByName(const std::string& name) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    return items ? items->GetTemplate(name) : nullptr;
}

std::shared_ptr<ItemTemplate> definitionById(int id) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    return items ? items->GetTemplate(id) : nullptr;
}

// A record for an item that is not yet a stack in the bag: object id 0, not worn, and the
// durability its definition gives.
std::shared_ptr<SavePlayerItems> freshRecord(const ItemTemplate& definition, int count) {
    auto record = std::make_shared<SavePlayerItems>();
    record->itemTemplateId = definition.itemId;
    record->itemObjectId = 0;
    record->itemCount = count;
    record->itemDurability = definition.durability();
    record->isEquipped = false;
    return record;
}

// Keeps the order of the list and skips empty entries, so a predicate gets a valid stack but must
// test itemInfo itself. The result shares the stacks, so a change made through it changes the bag.
template <class Pred>
std::vector<ItemStack> select(const std::vector<ItemStack>& items, Pred&& pred) {
    std::vector<ItemStack> out;
    for (const ItemStack& stack : items) {
        if (stack && pred(*stack)) {
            out.push_back(stack);
        }
    }
    return out;
}

}  // namespace

// ---- changes ----

ItemStack PlayerItemsColection::AddItem(int itemObjectId, int itemTemplateId, int itemCount) {
    ItemStack stack = AddItemSilently(itemObjectId, itemTemplateId, itemCount);
    // Raised once the stack is in Items, with the whole count as the change, since the stack is
    // new.
    WorldEvents::ItemUpdateCount(stack, itemCount);
    // The shop's indicator depends on whether the player owns the first tools.
    if (hasName(stack, "Primal_Axe") || hasName(stack, "Primal_Pickaxe")) {
        refreshIndicator();
    }
    return stack;
}

ItemStack PlayerItemsColection::AddItemSilently(int itemObjectId, int itemTemplateId, int itemCount) {
    // A new stack is appended even if the bag already holds the same item; nothing is merged.
    // Neither the count event nor the indicator refresh happens here, so a caller that needs them
    // uses AddItem.
    auto stack = std::make_shared<PlayerItemsTemplate>(itemObjectId, itemTemplateId, itemCount);
    Items.push_back(stack);
    return stack;
}

void PlayerItemsColection::DeleteItem(const ItemStack& item) {
    // `item` may be an element of Items itself: hold our own reference before erasing it.
    const ItemStack stack = item;
    auto found = std::find(Items.begin(), Items.end(), stack);
    // The search compares pointers, not ids, so a copy of a stack is not found. The null test
    // comes as well because an empty argument could match an empty entry in the list.
    if (!stack || found == Items.end()) {
        eng::Log::warning(
            "DeleteItem: the stack is not in the inventory" +
            (stack ? " (object id " + std::to_string(stack->itemObjectId) + ")" : std::string()));
        return;
    }
    if (stack->isEquipped) {
        PlayerSound::Breakitem();
    }
    // Erased before the event, so a listener that counts items no longer finds this stack, while
    // the local reference keeps it alive for the listener to read.
    Items.erase(found);
    WorldEvents::ItemDelete(stack);
    refreshIndicator();
}

void PlayerItemsColection::DeleteNotEqip() {
    // GetItemsUneqip returns a separate list, which makes it possible to erase from Items during
    // the loop. Each stack goes through DeleteItem and so raises its own delete event.
    for (const ItemStack& stack : GetItemsUneqip()) {
        DeleteItem(stack);
    }
}

void PlayerItemsColection::Clear() {
    // Raises no events, unlike deleting the stacks one by one.
    Items.clear();
}

void PlayerItemsColection::LoadItem(const std::vector<ItemStack>& items) {
    // The given list may be our own.
    const std::vector<ItemStack> given = items;
    Items.clear();
    for (const ItemStack& saved : given) {
        if (!saved) {
            MyDebug::LogError("LoadItem: an empty stack entry was skipped");
            continue;
        }
        auto stack = std::make_shared<PlayerItemsTemplate>(saved->itemObjectId, saved->ItemTemplateId(),
                                                           saved->itemCount);
        // This is the stack's own UpdateItem, not the collection's method of that name, which
        // would go through the three setters that raise events.
        stack->UpdateItem(saved->itemCount, saved->itemDurability, saved->isEquipped);
        Items.push_back(stack);
        if (!stack->itemInfo) {
            // Kept so that nothing is lost if the definition returns, but no slot can show it.
            MyDebug::LogError("LoadItem: no item definition with id " +
                              std::to_string(stack->ItemTemplateId()) + " (object id " +
                              std::to_string(stack->itemObjectId) + ")");
            continue;
        }
        if (stack->isEquipped) {
            // Raised inside the loop, so a listener sees only the stacks loaded so far. Stacks
            // that are not worn are loaded without an event from here.
            WorldEvents::ItemEqip(stack);
        }
    }
}

void PlayerItemsColection::UpdateItem(const ItemStack& item, int itemCount, int itemDurability,
                                      bool isEquipped) {
    // Listeners may change the list; keep the stack alive through all three events.
    const ItemStack stack = item;
    if (!stack) {
        return;
    }
    // Each setter compares with the current value and raises an event only on a change. Going from
    // 10 to 7 items with the same wear and equipped state gives a single event with a change of
    // -3.
    UpdateItemCount(stack, itemCount);
    UpdateItemDurability(stack, itemDurability);
    UpdateItemEquipped(stack, isEquipped);
}

void PlayerItemsColection::UpdateItem(int itemObjectId, int itemCount, int itemDurability, bool isEquipped) {
    // An unknown id becomes an empty stack, which the other overload ignores.
    UpdateItem(GetItemById(itemObjectId), itemCount, itemDurability, isEquipped);
}

void PlayerItemsColection::UpdateItemCount(const ItemStack& item, int itemCount) {
    const ItemStack stack = item;
    if (!stack || stack->itemCount == itemCount) {
        return;
    }
    // Taken before the update, which overwrites the old count: 10 to 7 gives -3, and 7 to 10 gives
    // 3. A count of 0 does not make this method remove the stack from Items; that takes
    // DeleteItem.
    const int delta = itemCount - stack->itemCount;
    stack->UpdateItemCount(itemCount);
    WorldEvents::ItemUpdateCount(stack, delta);
}

void PlayerItemsColection::UpdateItemDurability(const ItemStack& item, int itemDurability) {
    const ItemStack stack = item;
    if (!stack || stack->itemDurability == itemDurability) {
        return;
    }
    stack->UpdateItemDurability(itemDurability);
    WorldEvents::ItemUpdateDurability(stack);
}

void PlayerItemsColection::UpdateItemEquipped(const ItemStack& item, bool isEquipped) {
    const ItemStack stack = item;
    if (!stack || stack->isEquipped == isEquipped) {
        return;
    }
    stack->UpdateItemEquipped(isEquipped);
    // The same event serves putting on and taking off, so a listener has to read isEquipped to
    // tell them apart.
    WorldEvents::ItemEqip(stack);
}

// Differs from UpdateItemEquipped only in the event. The setters share the flag, so whichever
// comes second with the same value does nothing.
void PlayerItemsColection::UpdateQuickItemEquipped(const ItemStack& item, bool isEquipped) {
    const ItemStack stack = item;
    if (!stack || stack->isEquipped == isEquipped) {
        return;
    }
    stack->UpdateItemEquipped(isEquipped);
    WorldEvents::QuickItemEqip(stack);
}

// ---- queries ----

ItemStack PlayerItemsColection::GetItemById(int id) const {
    for (const ItemStack& stack : Items) {
        if (stack && stack->itemObjectId == id) {
            return stack;
        }
    }
    return nullptr;
}

// Works in place and returns the same list. Ids that are gone become 0 instead of being erased, so
// the positions keep their meaning: 5, 9, 7 becomes 5, 0, 7 when the stack with id 9 is no longer
// held.
std::vector<int>& PlayerItemsColection::CheckItemId(std::vector<int>& ids) const {
    for (int& id : ids) {
        if (!GetItemById(id)) {
            id = 0;
        }
    }
    return ids;
}

ItemStack PlayerItemsColection::GetItemWithName(const std::string& name) const {
    for (const ItemStack& stack : Items) {
        if (hasName(stack, name)) {
            return stack;
        }
    }
    return nullptr;
}

std::vector<ItemStack> PlayerItemsColection::GetItemsWithName(const std::string& name) const {
    return select(Items,
                  [&](const PlayerItemsTemplate& s) { return s.itemInfo && s.itemInfo->itemName == name; });
}

// Adds the counts of all stacks with this name, worn ones included: 20 and 15 give 35.
int PlayerItemsColection::GetItemsCountWithName(const std::string& name) const {
    int sum = 0;
    for (const ItemStack& stack : Items) {
        if (hasName(stack, name)) {
            sum += stack->itemCount;
        }
    }
    return sum;
}

int PlayerItemsColection::GetItemCountByTemplateId(const std::string& name) const {
    // This overload takes the item's name and not an id.
    return GetItemsCountWithName(name);
}

int PlayerItemsColection::GetItemCountByTemplateId(int itemId) const {
    std::shared_ptr<ItemTemplate> definition = definitionById(itemId);
    if (!definition) {
        MyDebug::LogError("GetItemCountByTemplateId: no item definition with id " + std::to_string(itemId));
        return 0;
    }
    // The id is used only to find the name, and the sum then goes by name, so definitions that
    // share a name are counted together.
    return GetItemsCountWithName(definition->itemName);
}

int PlayerItemsColection::GetSubtypeCountByTemplateSubtype(WeaponType type) const {
    int sum = 0;
    for (const ItemStack& stack : Items) {
        if (hasType(stack, type)) {
            sum += stack->itemCount;
        }
    }
    return sum;
}

ItemStack PlayerItemsColection::GetItemType(WeaponType type) const {
    for (const ItemStack& stack : Items) {
        if (hasType(stack, type)) {
            return stack;
        }
    }
    return nullptr;
}

ItemStack PlayerItemsColection::GetMaxItemByTemplateSubtype(WeaponType type) const {
    ItemStack best;
    float bestAttack = 0;
    for (const ItemStack& stack : Items) {
        if (!hasType(stack, type)) {
            continue;
        }
        const float attack = stack->itemInfo->getStatValue(StatEnum::ATTACK);
        // The first match is taken whatever its attack, so even a weapon with 0 can be returned.
        // The strict comparison keeps the earlier stack on a tie: attacks of 12, 15, 15 give the
        // second.
        if (!best || attack > bestAttack) {
            best = stack;
            bestAttack = attack;
        }
    }
    return best;
}

std::vector<ItemStack> PlayerItemsColection::GetItemsTypeWithStack(WeaponType type) const {
    std::vector<ItemStack> merged;
    for (const ItemStack& stack : Items) {
        if (!hasType(stack, type)) {
            continue;
        }
        const int id = stack->itemInfo->itemId;
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [id](const ItemStack& copy) { return copy->itemInfo->itemId == id; });
        if (same != merged.end()) {
            (*same)->itemCount += stack->itemCount;
        } else {
            // The first stack of each item is cloned because later counts are added to the entry.
            // Adding to the original would raise the count in the bag; with copies, stacks of 20
            // and 15 give one entry of 35 and the bag keeps both as they were.
            merged.push_back(stack->Clone());
        }
    }
    return merged;
}

ItemStack PlayerItemsColection::GetItemWithStat(StatEnum stat) const {
    for (const ItemStack& stack : Items) {
        if (!stack || !stack->itemInfo) {
            continue;
        }
        const auto& actions = stack->itemInfo->actions;
        // Any action that names the stat is enough; its amount and sign are not looked at.
        if (std::any_of(actions.begin(), actions.end(),
                        [stat](const ItemActions& a) { return a.stat == stat; })) {
            return stack;
        }
    }
    return nullptr;
}

// Returns every stack that fits the slot, worn or not, whereas GetItemInSlot returns only a worn
// one.
std::vector<ItemStack> PlayerItemsColection::GetItemsForSlot(EquipedSlot slot) const {
    return select(Items,
                  [slot](const PlayerItemsTemplate& s) { return s.itemInfo && s.itemInfo->slot == slot; });
}

ItemStack PlayerItemsColection::GetItemInSlot(EquipedSlot slot) const {
    for (const ItemStack& stack : Items) {
        if (equippedIn(stack, slot)) {
            return stack;
        }
    }
    return nullptr;
}

ItemStack PlayerItemsColection::GetItemInMainArm() const {
    // A worn right-arm item wins; the two-handed slot is asked only when there is none.
    if (ItemStack right = GetItemInSlot(EquipedSlot::RightArm)) {
        return right;
    }
    return GetItemInSlot(EquipedSlot::BothArm);
}

ItemStack PlayerItemsColection::GetItemInLeftArm() const {
    return GetItemInSlot(EquipedSlot::LeftArm);
}

bool PlayerItemsColection::GetItemInSlotEqiped(EquipedSlot slot) const {
    return GetItemInSlot(slot) != nullptr;
}

bool PlayerItemsColection::ShootingWeaponIsEqiped() const {
    ItemStack both = GetItemInSlot(EquipedSlot::BothArm);
    // itemInfo needs no test here, since GetItemInSlot matches only stacks that have a definition.
    return both && both->itemInfo->forShooting();
}

std::vector<ItemStack> PlayerItemsColection::GetItemsEqip() const {
    // Includes worn stacks without a definition. The overload with slots leaves them out, because
    // the slot is known only from the definition.
    return select(Items, [](const PlayerItemsTemplate& s) { return s.isEquipped; });
}

std::vector<ItemStack> PlayerItemsColection::GetItemsEqip(const std::vector<EquipedSlot>& slots) const {
    return select(Items, [&](const PlayerItemsTemplate& s) {
        return s.isEquipped && s.itemInfo &&
               std::find(slots.begin(), slots.end(), s.itemInfo->slot) != slots.end();
    });
}

std::vector<ItemStack> PlayerItemsColection::GetItemsEqipOnArms() const {
    return GetItemsEqip({EquipedSlot::RightArm, EquipedSlot::LeftArm, EquipedSlot::BothArm});
}

std::vector<ItemStack> PlayerItemsColection::GetItemsUneqip() const {
    // Stacks without a definition count here as well, so DeleteNotEqip removes them too when they
    // are not worn.
    return select(Items, [](const PlayerItemsTemplate& s) { return !s.isEquipped; });
}

std::vector<ItemStack> PlayerItemsColection::GetItemsForFastInventory() const {
    return select(Items, [](const PlayerItemsTemplate& s) {
        return s.itemInfo && (s.itemInfo->properties.is_for_use || s.itemInfo->is_for_equip());
    });
}

bool PlayerItemsColection::CheckCraft(const std::string& recipeName, int mul) const {
    std::shared_ptr<RecipeCollection> recipes = ParseObjects::instance().recipes();
    std::shared_ptr<RecipeTemplate> recipe = recipes ? recipes->GetRecipe(recipeName) : nullptr;
    // A missing recipe collection or an unknown name arrives as null, and the answer is false.
    return CheckCraft(recipe.get(), mul);
}

bool PlayerItemsColection::CheckCraft(const RecipeTemplate* recipe, int mul) const {
    if (!recipe) {
        return false;
    }
    // Only compares and takes nothing from the bag, stopping at the first shortage. A recipe
    // without ingredients passes, and a multiplier of 0 makes every need 0.
    for (const Ingredients& ingredient : recipe->ingredient) {
        // Widened: a large multiplier must not wrap into a small need.
        const std::int64_t need = static_cast<std::int64_t>(mul) * ingredient.item_count;
        // With 4 of an item per craft and a multiplier of 3, 12 must be held, summed over all its
        // stacks. A product of 1,000,000 and 5,000 stays 5,000,000,000 here, where 32 bits would
        // leave 705,032,704.
        if (GetItemCountByTemplateId(ingredient.item_name) < need) {
            return false;
        }
    }
    return true;
}

void PlayerItemsColection::PrintItem() const {
    for (const ItemStack& stack : Items) {
        if (!stack) {
            continue;
        }
        MyDebug::Log(" itemObjectId " + std::to_string(stack->itemObjectId) + " itemCount " +
                     std::to_string(stack->itemCount) + " itemName " +
                     (stack->itemInfo ? stack->itemInfo->itemName : std::string("(no definition)")));
    }
}

// ---- records ----

std::vector<std::shared_ptr<SavePlayerItems>> PlayerItemsColection::GetListForSave() const {
    return ItemFoSave(Items);
}

std::shared_ptr<SavePlayerItems> PlayerItemsColection::ItemFoSave(const PlayerItemsTemplate& item) {
    return item.ItemFoSave();
}

std::vector<std::shared_ptr<SavePlayerItems>> PlayerItemsColection::ItemFoSave(
    const std::vector<ItemStack>& items) {
    std::vector<std::shared_ptr<SavePlayerItems>> records;
    records.reserve(items.size());
    for (const ItemStack& stack : items) {
        // Empty entries are dropped, so the result can be shorter than the list and its positions
        // need not match.
        if (stack) {
            records.push_back(stack->ItemFoSave());
        }
    }
    return records;
}

std::vector<std::shared_ptr<SavePlayerItems>> PlayerItemsColection::ItemFoSave(
    const std::vector<ResourceAddItem>& drops) {
    std::vector<std::shared_ptr<SavePlayerItems>> records;
    for (const ResourceAddItem& drop : drops) {
        eng::Log::debug("ItemFoSave: drop " + drop.name);
        // A bad drop is skipped and the rest still go through, so one wrong name or count does not
        // cost the player the other drops.
        if (drop.count < 1) {
            eng::Log::warning("ItemFoSave: drop of " + drop.name + " with count " + std::to_string(drop.count) +
                              " skipped");
            continue;
        }
        std::shared_ptr<ItemTemplate> definition = definitionByName(drop.name);
        if (!definition) {
            eng::Log::warning("ItemTemplate is null " + drop.name);
            continue;
        }
        records.push_back(freshRecord(*definition, drop.count));
    }
    return records;
}

std::vector<std::shared_ptr<SavePlayerItems>> PlayerItemsColection::ItemFoSave(const std::string& itemName,
                                                                               int itemCount) {
    // A negative award must never reach the bag as a record.
    if (itemCount < 1) {
        eng::Log::warning("ItemFoSave: " + itemName + " with count " + std::to_string(itemCount) + " skipped");
        return {};
    }
    std::shared_ptr<ItemTemplate> definition = definitionByName(itemName);
    if (!definition) {
        eng::Log::warning("ItemTemplate is null " + itemName);
        return {};
    }
    // The result holds one record or none, so a caller has to expect an empty list. The whole
    // count goes into that single record.
    return {freshRecord(*definition, itemCount)};
}

std::vector<std::shared_ptr<SavePlayerItems>> PlayerItemsColection::ItemFoSave(int itemId, int itemCount) {
    std::shared_ptr<ItemTemplate> definition = definitionById(itemId);
    if (!definition) {
        eng::Log::warning("ItemFoSave: no item definition with id " + std::to_string(itemId));
        return {};
    }
    // Passes on the name, so the other overload looks the definition up again and applies the
    // count check. An unknown id is reported before the count is looked at.
    return ItemFoSave(definition->itemName, itemCount);
}
