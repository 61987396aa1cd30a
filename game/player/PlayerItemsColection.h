#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/EquipedSlot.h"
#include "game/core/WeaponType.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/StatEnum.h"

class RecipeTemplate;
class SavePlayerItems;
struct ResourceAddItem;

// The player's inventory: stacks in the order they were added. It knows nothing of bag size, stack limits
// or object-id issue (the player model does); its updates raise the item events that windows, autosave and
// equipment visuals listen to. Queries skip stacks without a definition wherever they test name, type,
// slot or actions.
class PlayerItemsColection {
public:
    std::vector<ItemStack> Items;

    // Appends a new stack and raises a count event with its whole count.
    ItemStack AddItem(int itemObjectId, int itemTemplateId, int itemCount);
    ItemStack AddItemSilently(int itemObjectId, int itemTemplateId, int itemCount);
    // Raises the delete event after the stack has left the list. A stack that is not in the list is
    // left alone (and logged).
    void DeleteItem(const ItemStack& item);
    void DeleteNotEqip();
    void Clear();
    // Replaces the list with stacks rebuilt from the current definitions (only the item id of each given
    // stack's definition is used); raises an equip event for each equipped stack.
    void LoadItem(const std::vector<ItemStack>& items);

    // Each value is set only when it differs, raising count, durability and equip events in that order.
    void UpdateItem(const ItemStack& item, int itemCount, int itemDurability, bool isEquipped);
    void UpdateItem(int itemObjectId, int itemCount, int itemDurability, bool isEquipped);
    void UpdateItemCount(const ItemStack& item, int itemCount);
    void UpdateItemDurability(const ItemStack& item, int itemDurability);
    void UpdateItemEquipped(const ItemStack& item, bool isEquipped);
    // For a tool taken up for one gathering action and put back: raises the quick-equip event instead.
    void UpdateQuickItemEquipped(const ItemStack& item, bool isEquipped);

    ItemStack GetItemById(int id) const;
    // Zeroes every id that belongs to no stack; returns `ids`.
    std::vector<int>& CheckItemId(std::vector<int>& ids) const;
    ItemStack GetItemWithName(const std::string& name) const;
    std::vector<ItemStack> GetItemsWithName(const std::string& name) const;
    int GetItemsCountWithName(const std::string& name) const;
    int GetItemCountByTemplateId(const std::string& name) const;
    // Counted by the name of the definition with that id; 0 (and logged) when no definition has it.
    int GetItemCountByTemplateId(int itemId) const;
    int GetSubtypeCountByTemplateSubtype(WeaponType type) const;
    ItemStack GetItemType(WeaponType type) const;
    // The stack of that type with the greatest ATTACK; the earliest on equal values.
    ItemStack GetMaxItemByTemplateSubtype(WeaponType type) const;
    // Display copies merged per item id, in order of first appearance; the bag's stacks are untouched.
    std::vector<ItemStack> GetItemsTypeWithStack(WeaponType type) const;
    // The first stack whose use actions change `stat`.
    ItemStack GetItemWithStat(StatEnum stat) const;
    std::vector<ItemStack> GetItemsForSlot(EquipedSlot slot) const;
    // The first equipped stack for that slot.
    ItemStack GetItemInSlot(EquipedSlot slot) const;
    // The right-hand stack, else the two-handed one.
    ItemStack GetItemInMainArm() const;
    ItemStack GetItemInLeftArm() const;
    bool GetItemInSlotEqiped(EquipedSlot slot) const;
    bool ShootingWeaponIsEqiped() const;
    std::vector<ItemStack> GetItemsEqip() const;
    std::vector<ItemStack> GetItemsEqip(const std::vector<EquipedSlot>& slots) const;
    std::vector<ItemStack> GetItemsEqipOnArms() const;
    std::vector<ItemStack> GetItemsUneqip() const;
    std::vector<ItemStack> GetItemsForFastInventory() const;
    // Whether the bag holds `mul` crafts' worth of every ingredient; false for an unknown recipe.
    bool CheckCraft(const std::string& recipeName, int mul) const;
    bool CheckCraft(const RecipeTemplate* recipe, int mul) const;
    void PrintItem() const;

    // Records of every stack, in list order.
    std::vector<std::shared_ptr<SavePlayerItems>> GetListForSave() const;
    static std::shared_ptr<SavePlayerItems> ItemFoSave(const PlayerItemsTemplate& item);
    static std::vector<std::shared_ptr<SavePlayerItems>> ItemFoSave(const std::vector<ItemStack>& items);
    // Entries without a definition or with a count below 1 are skipped and logged.
    static std::vector<std::shared_ptr<SavePlayerItems>> ItemFoSave(
        const std::vector<ResourceAddItem>& drops);
    // Empty (and logged) for a name without definition or a count below 1.
    static std::vector<std::shared_ptr<SavePlayerItems>> ItemFoSave(const std::string& itemName,
                                                                    int itemCount);
    // Empty (and logged) for an id without definition.
    static std::vector<std::shared_ptr<SavePlayerItems>> ItemFoSave(int itemId, int itemCount);
};
