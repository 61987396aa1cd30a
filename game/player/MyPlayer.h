#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/animals/AnimalsManager.h"
#include "game/animals/PlayerPet.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/core/EquipedSlot.h"
#include "game/persistence/GameDifficult.h"
#include "game/player/Bag.h"
#include "game/player/EnumInteractionAction.h"
#include "game/player/PlayerItemsColection.h"
#include "game/player/PlayerSkills.h"
#include "game/player/PlayerStatistic.h"
#include "game/player/PlayerStats.h"
#include "game/world/BuildingManager.h"
#include "game/world/DropBoxManager.h"
#include "game/world/PlayerChestManager.h"
#include "game/world/ResourceAddItem.h"
#include "game/world/ResourceManager.h"

class DropBox;
class DropBoxTable;
namespace eng {
class Transform;
}
class NPCTemplate;
class RecipeTemplate;
struct ResourcesTemplate;
class RouletteAwards;
class SavePlayerItems;
class UniqueObject;
struct ShopTemplateActionsItems;
class SavePlayerStatistic;
namespace Veldrin::Save {
class PetsData;
class SaveBuildings;
class SaveChest;
class SaveDespawnedResources;
class SaveItems;
class SavePlayerPosition;
class SaveStats;
class SaveTemp;
}  // namespace Veldrin::Save

// The player model: everything the player owns and has done in the running game, and the rules that
// change it. One plain object for the process; a new game replaces it, a load refills it. It is the
// only writer of the inventory.
class MyPlayer {
public:
    enum class HandState { NONE = 0, EMPTY = 1, FULL = 2 };

    // The current model, made on first use.
    static MyPlayer& instance();
    // Replaces the model with a fresh one; the old one is dropped as it is.
    static void NewGame();

    // A fresh model with its stats recomputed.
    MyPlayer();
    // A fresh model whose stats the caller recomputes once it is reachable.
    struct Deferred {};
    explicit MyPlayer(Deferred);
    MyPlayer(const MyPlayer&) = delete;
    MyPlayer& operator=(const MyPlayer&) = delete;

    PlayerItemsColection items;
    PlayerStats stats;
    PlayerSkills skills;
    Bag bag;
    ResourceManager resources;
    AnimalsManager animals;
    DropBoxManager dropBox;
    PlayerChestManager playerChest;
    BuildingManager buildings;
    PlayerPet pet;
    PlayerPetCollection petCollection;
    eng::Vector3 savePosition;
    eng::Quaternion saveRotation{0, 0, 0, 0};
    eng::Vector3 bedPosition;  // zero: no bed point
    std::string bedRegion = kFirstRegion;
    eng::Vector3 bedRegisterPosition;  // the bed piece; zero: none
    eng::Vector3 diePosition;          // zero: none
    std::string dieRegion = kFirstRegion;
    eng::Vector3 shelterPosition;
    std::shared_ptr<GameDifficult> difficult = std::make_shared<GameDifficult>();
    std::shared_ptr<PlayerStatistic> statistic = std::make_shared<PlayerStatistic>();
    EnumInteractionAction actionType = EnumInteractionAction::NONE;
    std::vector<int> pullItemId;  // object ids in use by stacks, ascending

    // A window that stops play is open. Writing raises EventPlayerRotate with the opposite.
    bool inMenu() const { return inMenu_; }
    void inMenu(bool value);

    // New-game kits.
    void AddStartItemsTutorial();
    void AddPixelModItem();
    // The HUD's build button, shown where the current region allows building (a load and a new game).
    static void showBuildButton();

    // Bed, shelter and building bookkeeping.
    void SetBedPosition(eng::Vector3 pos, eng::Vector3 bedPos);
    void DeleteBedPosition();
    void BuildingSpawn(int buildingId, int clickObjectId, eng::Vector3 pos, int heading);
    void BuildingDespawn(int buildingId);
    // Removes the loot bags and placed buildings from the world.
    void Clear();

    // Stats, damage and death.
    void UpdateStats();
    void AddHP(const std::string& place, float count, bool forcePlayer = false);
    float AddFood(float count);
    float AddOxygen(float count);
    void PlayerAttacked(UniqueObject* obj, float inDamage);
    void Resurrect();

    // Inventory rules.
    bool CheckAddItem(const std::string& itemName, int itemCount);
    bool CheckAddItem(int itemId, int itemCount);
    std::vector<ItemStack> AddItem(const std::string& itemName, int itemCount, const std::string& place,
                                   bool ignoreProgress = false);
    void AddItemSilently(const std::string& itemName, int itemCount);
    void AddItem(const std::vector<std::shared_ptr<SavePlayerItems>>& records, const std::string& place,
                 bool ignoreProgress = false);
    void AddItem(const std::shared_ptr<SavePlayerItems>& record, const std::string& place,
                 bool ignoreProgress = false);
    void AddItem(const RouletteAwards& awards, const std::string& place, bool ignoreProgress = false);
    void AddItem(const std::vector<ShopTemplateActionsItems>& entries, const std::string& place,
                 bool ignoreProgress = false);
    void AddItem(const std::vector<ResourceAddItem>& drops, const std::string& place,
                 bool ignoreProgress = false);
    int GetNewObjectId();
    void ClearId(int id);
    void UpdatePullItemId();
    std::shared_ptr<NPCTemplate> WhatDino(const std::string& eggName) const;
    void DeleteItem(const std::string& itemName, int itemCount);
    void DeleteItem(int itemId, int itemCount);
    void DeleteItem(const ItemStack& item);
    void DeleteItems();
    void DeleteNotEqip();
    void UseItem(const ItemStack& item);
    void UseItemPet(const ItemStack& item);
    void ActionItem(const ItemStack& item);
    void CraftItem(RecipeTemplate* recipe, int mul);
    void DropAll();
    void DropNotEqip();
    void DropItem(const ItemStack& item);
    void GetDropBox(const std::shared_ptr<DropBox>& box,
                    const std::vector<std::shared_ptr<SavePlayerItems>>& records);
    bool BuyBag();

    // Equipment and wear.
    void EquipItem(const ItemStack& item, bool idEqip);
    void UnEquipItem(EquipedSlot slotName, bool updateStat);
    void UnEquipAll();
    void UnEquipTorch();
    void ReEquipWeapons();
    void ReEquipWeaponsNoAnimation();
    void QuickEquipItem(const ItemStack& item, bool idEqip, bool isSaveItem);
    void QuickUnEquipItem(bool updateStat, bool IsSaveItem, EquipedSlot slot);
    void QuickReturnItem();
    float GetStatsInEquipedSlot(EquipedSlot slot, StatEnum stat) const;
    int GetShootingWeaponStat(StatEnum stat) const;
    // The resource definition's gathering tool type (its `type`, a WeaponType number).
    bool CanGatherWithWeapon(int resourceToolType) const;
    // The main-arm item is the resource's gathering tool.
    bool CanGatherWithWeapon(const ResourcesTemplate& resourcesTemplate) const;
    void UpdateDurability(float damage);
    void UpdateDurabilityWeapon(float damage, const std::vector<EquipedSlot>& inSlots);
    void UpdateDurabilityShoot();

    // Gathering and hunting hits.
    // The damage of a gathering hit on a resource gathered by `resourceType` (a WeaponType), and the
    // slots whose tools wear by it. A resource worn down by count takes 1 and wears nothing.
    struct GatherHit {
        int damage = 1;
        std::vector<EquipedSlot> worn;
    };
    GatherHit GatherDamage(WeaponType resourceType, bool byHp) const;
    // A gathering hit at the hit frame of a gathering clip: the resource worn down, its drops granted
    // and, when it is used up, counted.
    void ResourceGather(UniqueObject* uniqueObject, const ResourcesTemplate& resourcesTemplate);
    // A melee blow at the hit frame of an attack.
    void PlayerAttackAnimals(UniqueObject* uniqueObject);
    // An arrow, the fireball or a pet's bite hit something; only creatures tagged "Animals" take it.
    void Attack(eng::Transform* attackedObject, float damage, const std::string& itemName,
                const std::string& petName);
    void AttackAnimals(UniqueObject* uniqueObject, float damage, const std::string& itemName,
                       const std::string& petName);

    // Saving and loading every record of the running game. SaveAll writes the wallet too: a full
    // save is one commit of everything the player owns.
    void SaveAll();
    // SaveAll once a region has loaded or started its game; before that the model in memory is the
    // menu's, which must not overwrite the slot. A change that moves value calls it inside its own
    // save generation, so that what was paid and what was received commit together.
    void SaveAllInGame();
    // A pet change that moves value (a taming, a revival, a colour, a death) commits at once: with a
    // game in the region, the full save inside the caller's generation; before that only the tamed
    // pets and their timers.
    void CommitPets();
    void Load();
    void SaveMainData();
    void SaveDespawnedResources();
    void SaveTrashData();
    void SaveInventory();
    void SaveBuildings();
    void SaveStatistics();
    void SaveItems(Veldrin::Save::SaveItems& record) const;

    // What the quick equip put aside (read by tests and the debug panel).
    HandState handState() const { return IsHand; }
    const std::vector<ItemStack>& mainItems() const { return MainItems; }

    static constexpr const char* kFirstRegion = "Island_1";

private:
    bool inMenu_ = true;
    // Read by the save a kill schedules: it runs only while this model is the one it was made for.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<ItemStack> MainItems;
    HandState IsHand = HandState::NONE;

    // UpdateStats in its two halves, so the load can put the saved values back in between.
    void recomputeStats();
    void raiseStatEvents();
    // HP, food and oxygen as saved, within the current maxima; values the table lacks stay full.
    void restoreSavedValues(const XmlSerializableDictionary<StatEnum, float>& saved);
    // Tops up the stacks of the item in inventory order, then appends new ones; the food rule.
    std::vector<ItemStack> putIntoBag(const ItemTemplate& item, int itemCount, bool silently);
    // Each saved record's save step and load step, side by side. A load step takes the record as read
    // (null when there was none). Load runs them in the order a listener of the load's events may rely
    // on: the scene first, then the model record by record.
    void saveStats();
    void loadStats(const Veldrin::Save::SaveStats* record);
    void saveChests();
    void loadChests(const Veldrin::Save::SaveChest* record);
    void loadDespawnedResources(const Veldrin::Save::SaveDespawnedResources* record);
    void saveTemp();
    void loadTemp(const Veldrin::Save::SaveTemp* temp);
    void loadActivePet(const Veldrin::Save::SaveTemp* temp);
    void savePlayerPosition();
    void loadPlayerPosition(const Veldrin::Save::SavePlayerPosition* position);
    void saveSales();
    void loadInventory(const Veldrin::Save::SaveItems* record);
    void loadBuildings(const Veldrin::Save::SaveBuildings* record);
    void loadStatistics(const SavePlayerStatistic* record);
    void loadDifficulty(const SavePlayerStatistic* record);
    // The tamed table; a save without one but with a living active pet tames that species.
    void loadPets(const Veldrin::Save::PetsData* record, const Veldrin::Save::SaveTemp* temp);
    // The tamed pets and the resurrection timers, in the open generation.
    void savePets();
    // The live pet body's pose into the pet state, when the pet is out.
    void refreshPetPose();
    // The stats against the gear's maxima once everything is in.
    void finishStats(const Veldrin::Save::SaveStats* record);
    // What the scene and the windows show of the temp record.
    void showWeather(const Veldrin::Save::SaveTemp* temp);
    void showGiftTimerAndPose(const Veldrin::Save::SaveTemp* temp);
    void showQuickFood(const Veldrin::Save::SaveTemp* temp);
    // Raises the drop; when no region files it (none is loaded, or it has no player yet), the entries
    // wait in the bag manager and are dropped again once the next region's slot is loaded.
    void dropAtPlayer(std::vector<std::shared_ptr<SavePlayerItems>> entries);
    void filePostponedDrops();
    // The damaged entries a saved table left out, one log line each naming the file.
    static void logSkipped(const std::string& file, const std::string& what,
                           const std::vector<std::string>& skipped);
    // One item of a used stack is gone; an emptied stack leaves the bag.
    void consumeOne(const ItemStack& item);
    // The wear of one stack and, when it is worn out, its break and the spare taking its place.
    void wearStack(const ItemStack& stack, int wear, bool reportBroken);
};
