#include "game/player/MyPlayer.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/render/SkyDome.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/TameManager.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/Balance.h"
#include "game/core/IdPool.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MusicController.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/devtools/PanelAdmin.h"
#include "game/economy/EssencesBonusManager.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/SalesChecker.h"
#include "game/persistence/DropBoxTable.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/SavePlayerPet.h"
#include "game/persistence/SavePlayerPetCollection.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/CollectingController.h"
#include "game/player/PanelFood.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/ActionEntityWhereFromCraft.h"
#include "game/quests/ActionEntityWhereFromDino.h"
#include "game/quests/ActionEntityWhereFromResBase.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionEntityWhereFromTake.h"
#include "game/quests/ActionEntityWhereWithDino.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyAppodeal.h"
#include "game/world/DropBox.h"
#include "game/world/RainController.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "game/world/WeatherController.h"
#include "platform/text/Numbers.h"

namespace ActionReports = Veldrin::Incendent::ActionReports;
using Veldrin::Incendent::ActionEntityWhereFromCraft;
using Veldrin::Incendent::ActionEntityWhereFromDino;
using Veldrin::Incendent::ActionEntityWhereFromResBase;
using Veldrin::Incendent::ActionEntityWhereFromShop;
using Veldrin::Incendent::ActionEntityWhereFromTake;
using Veldrin::Incendent::ActionEntityWhereWith;
using Veldrin::Incendent::ActionEntityWhereWithDino;

namespace {

std::unique_ptr<MyPlayer>& slot() {
    static std::unique_ptr<MyPlayer> player;
    return player;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { slot().reset(); }), true);

std::shared_ptr<ItemTemplate> definition(const std::string& name) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    return items ? items->GetTemplate(name) : nullptr;
}

std::shared_ptr<ItemTemplate> definition(int id) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    return items ? items->GetTemplate(id) : nullptr;
}

// Design data must give every item a stack limit of at least 1; a smaller one is read as 1 so that the
// fit and add loops always make progress.
int stackLimit(const ItemTemplate& item) {
    return std::max(1, item.max_stack);
}

void showInventoryFull() {
    WorldEvents::SystemMsg(Localization::GetText("#InventoryIsFull"));
}

// A caller that hands an operation nothing to work on has made a mistake; it is told once, in every
// build, and the operation does nothing.
template <class Argument>
bool given(const Argument& argument, std::string_view operation, std::string_view what) {
    if (argument) {
        return true;
    }
    eng::Log::warning(std::string(operation) + ": no " + std::string(what) + " given; nothing done");
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The model

MyPlayer& MyPlayer::instance() {
    if (!slot()) {
        // Stored before the stats are recomputed, so that a listener of the stat events that reads the
        // model gets this one instead of making another.
        slot() = std::make_unique<MyPlayer>(Deferred{});
        slot()->UpdateStats();
        if (MApplication* application = MApplication::instance()) {
            application->Init();
        }
    }
    return *slot();
}

void MyPlayer::NewGame() {
    slot() = std::make_unique<MyPlayer>(Deferred{});
    slot()->UpdateStats();
}

MyPlayer::MyPlayer() : MyPlayer(Deferred{}) {
    UpdateStats();
}

MyPlayer::MyPlayer(Deferred) {
    // Timed building removals count on the play clock; the model is neither copied nor moved.
    buildings.playTime = [this] { return statistic ? statistic->time : 0; };
    resources.playTime = buildings.playTime;
}

void MyPlayer::inMenu(bool value) {
    inMenu_ = value;
    WorldEvents::PlayerRotate(!value);
}

void MyPlayer::AddStartItemsTutorial() {
    AddItemSilently("Primal_Pickaxe", 1);
    AddItemSilently("Primal_Axe", 1);
    AddItemSilently("Blue_Lychee", 15);
}

namespace {

bool holds(const std::vector<std::shared_ptr<SavePlayerItems>>& stacks, int itemId) {
    return std::any_of(stacks.begin(), stacks.end(), [itemId](const std::shared_ptr<SavePlayerItems>& stack) {
        return stack && stack->itemTemplateId == itemId && stack->itemCount > 0;
    });
}

bool holds(const XmlSerializableDictionary<int, std::shared_ptr<DropBox>>& boxes, int itemId) {
    for (const auto& [id, box] : boxes) {
        if (box && holds(box->items, itemId)) {
            return true;
        }
    }
    return false;
}

// Whether the item lies in one of the player's containers outside the bag: a chest of any region (an
// older save's chests too), a loot bag of this region or another, or a drop still waiting for a region.
bool inContainers(const MyPlayer& player, int itemId) {
    if (player.playerChest.boxs && holds(*player.playerChest.boxs, itemId)) {
        return true;
    }
    if (player.playerChest.regions) {
        for (const auto& [region, table] : *player.playerChest.regions) {
            if (table && holds(*table, itemId)) {
                return true;
            }
        }
    }
    if (holds(player.dropBox.boxs, itemId)) {
        return true;
    }
    for (const DropBoxManager::Entries& drop : player.dropBox.Postponed()) {
        if (holds(drop, itemId)) {
            return true;
        }
    }
    std::shared_ptr<SceneCollection> scenes = ParseObjects::instance().scene();
    if (!scenes) {
        return false;
    }
    const std::string here = SceneIsland::CurrentRegion();
    for (const auto& scene : scenes->Scenes) {
        if (!scene || scene->name.empty() || scene->name == here) {
            continue;
        }
        if (auto saved = Veldrin::Save::SaveBuildings::LoadForRegion(scene->name);
            saved && holds(saved->boxes, itemId)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MyPlayer::AddPixelModItem() {
    // The sword is granted once, not again each time it lies in a chest or a loot bag.
    const std::shared_ptr<ItemTemplate> sword = definition("Crystall_Sword");
    if (!items.GetItemWithName("Crystall_Sword") && !(sword && inContainers(*this, sword->itemId))) {
        AddItemSilently("Crystall_Sword", 1);
    }
    if (!petCollection.isTame("Lion")) {
        std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        std::shared_ptr<NPCTemplate> lion = npcs ? npcs->GetTemplateByName("Lion") : nullptr;
        if (lion) {
            petCollection.BuyPet(lion, NPCColorEnum::NORMAL);
        } else {
            eng::Log::warning("AddPixelModItem: no creature definition \"Lion\"");
        }
    }
}

void MyPlayer::SetBedPosition(eng::Vector3 pos, eng::Vector3 bedPos) {
    bedPosition = pos;
    const std::string region = SceneIsland::CurrentRegion();
    bedRegion = region.empty() ? std::string(kFirstRegion) : region;
    bedRegisterPosition = bedPos;
}

void MyPlayer::DeleteBedPosition() {
    bedPosition = eng::Vector3();
    bedRegion = kFirstRegion;
    bedRegisterPosition = eng::Vector3();
}

void MyPlayer::BuildingSpawn(int buildingId, int clickObjectId, eng::Vector3 pos, int heading) {
    statistic->AddBuilds();
    PlayerSound::SetBuilding();
    buildings.BuildingSpawn(buildingId, clickObjectId, pos, heading);
    if (std::shared_ptr<ItemTemplate> piece = definition(buildingId)) {
        ActionReports::Implement(piece->itemName);
    }
    DeleteItem(buildingId, 1);
    shelterPosition = eng::Vector3(pos.x, pos.y + 1, pos.z);
}

void MyPlayer::BuildingDespawn(int buildingId) {
    if (playerChest.GetItemsCount(buildingId) > 0) {
        WorldEvents::SystemMsg(Localization::GetText("#CanNotRemoveChestWithThings"));
        return;
    }
    const int itemId = buildings.GetTemplate(buildingId);
    buildings.BuildingDespawn(buildingId);
    AddItem(PlayerItemsColection::ItemFoSave(itemId, 1), "Building_Despawn", true);
}

void MyPlayer::Clear() {
    dropBox.Clear();
    buildings.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Stats, damage and death

void MyPlayer::UpdateStats() {
    recomputeStats();
    raiseStatEvents();
}

void MyPlayer::recomputeStats() {
    const float hp = stats.GetStatValue(StatEnum::HP);
    const float maxHp = stats.GetStatValue(StatEnum::MAX_HP);
    const float food = stats.GetStatValue(StatEnum::FOOD);
    const float maxFood = stats.GetStatValue(StatEnum::MAX_FOOD);
    const float oxygen = stats.GetStatValue(StatEnum::OXYGEN);
    const float maxOxygen = stats.GetStatValue(StatEnum::MAX_OXYGEN);

    static const std::vector<EquipedSlot> kStatSlots = {
        EquipedSlot::LeftArm, EquipedSlot::RightArm, EquipedSlot::BothArm,  EquipedSlot::Head,
        EquipedSlot::Head2,   EquipedSlot::Body,     EquipedSlot::HightLeg, EquipedSlot::BottomLeg};
    stats.SetStats(PlayerStats::CalculateStats(items.GetItemsEqip(kStatSlots)));

    // Each value keeps its share of its maximum. A maximum of 0 (tuning values missing) has no share to
    // keep; the value then reads as full rather than as a division by zero.
    auto rescale = [this](StatEnum stat, float value, float oldMax, StatEnum maxStat) {
        const float newMax = stats.GetStatValue(maxStat);
        stats.SetStatValue(stat, oldMax != 0 ? value / oldMax * newMax : newMax);
    };
    rescale(StatEnum::HP, hp, maxHp, StatEnum::MAX_HP);
    rescale(StatEnum::FOOD, food, maxFood, StatEnum::MAX_FOOD);
    rescale(StatEnum::OXYGEN, oxygen, maxOxygen, StatEnum::MAX_OXYGEN);
}

void MyPlayer::restoreSavedValues(const XmlSerializableDictionary<StatEnum, float>& saved) {
    static const std::pair<StatEnum, StatEnum> kValues[] = {{StatEnum::HP, StatEnum::MAX_HP},
                                                            {StatEnum::FOOD, StatEnum::MAX_FOOD},
                                                            {StatEnum::OXYGEN, StatEnum::MAX_OXYGEN}};
    for (const auto& [stat, maxStat] : kValues) {
        const float* value = saved.Find(stat);
        if (!value) {
            continue;  // not saved: full, as the recompute left it
        }
        const float max = stats.GetStatValue(maxStat);
        if (std::isnan(*value)) {
            eng::Log::warning("Load: saved " + eng::enumName(stat) + " is not a number, read as full");
            stats.SetStatValue(stat, max);
            continue;
        }
        stats.SetStatValue(stat, std::max(0.0f, std::min(*value, max)));
    }
}

void MyPlayer::raiseStatEvents() {
    WorldEvents::UpdateHP();
    WorldEvents::UpdateFood();
    WorldEvents::UpdateOxygen();
    WorldEvents::UpdateSpeedBtn();
}

void MyPlayer::AddHP(const std::string& place, float count, bool /*forcePlayer*/) {
    if (PanelAdmin::InfinityStat) {
        return;
    }
    const float old = stats.GetStatValue(StatEnum::HP);
    const float value = std::clamp(old + count, 0.0f, stats.GetStatValue(StatEnum::MAX_HP));
    if (count < 0 && value > 0) {
        statistic->AddDamage(-count);
    }
    // Death is the change from alive to 0: a hit on a dead player is not a second death.
    if (value <= 0 && old > 0) {
        statistic->AddDeads();
        ActionReports::Death();
        PlayerSound::PlayerDeath();
        WorldEvents::PlayerDie();
        if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
            character->SetDeathAnim(true);
        }
        pet.PetRemove();
        const UserControlPerson* avatar = UserControlPerson::instance();
        const eng::Vector3 at = avatar ? avatar->position() : eng::Vector3();
        MyAnalytics::PlayerDie(at.x, at.y, at.z, place);
    }
    stats.SetStatValue(StatEnum::HP, value);
    WorldEvents::UpdateHP();
}

float MyPlayer::AddFood(float count) {
    if (PanelAdmin::InfinityStat) {
        return stats.GetStatValue(StatEnum::FOOD);
    }
    const float value =
        std::clamp(stats.GetStatValue(StatEnum::FOOD) + count, 0.0f, stats.GetStatValue(StatEnum::MAX_FOOD));
    stats.SetStatValue(StatEnum::FOOD, value);
    WorldEvents::UpdateFood();
    WorldEvents::UpdateSpeedBtn();
    return value;
}

float MyPlayer::AddOxygen(float count) {
    if (PanelAdmin::InfinityStat) {
        return stats.GetStatValue(StatEnum::OXYGEN);
    }
    const float value = std::clamp(stats.GetStatValue(StatEnum::OXYGEN) + count, 0.0f,
                                   stats.GetStatValue(StatEnum::MAX_OXYGEN));
    stats.SetStatValue(StatEnum::OXYGEN, value);
    WorldEvents::UpdateOxygen();
    return value;
}

void MyPlayer::PlayerAttacked(UniqueObject* obj, float inDamage) {
    if (MusicController* music = MusicController::instance()) {
        music->SetMusicTypeBATTLE();
    }
    // Only a pet that is there takes the rider's hits; a stale riding flag must not make the player
    // untouchable.
    if (pet.isRiding && pet.template_) {
        pet.AddHP(inDamage > 0 ? -inDamage : -1.0f);
        WorldEvents::PetAttacked(obj);
        return;
    }
    float damage = inDamage - inDamage * stats.GetStatValue(StatEnum::DEFENSE) / 100;
    if (damage <= 0) {
        damage = 1;
    }
    PlayerSound::GetDamage();
    const std::string attacker = (obj && obj->gameObject()) ? obj->gameObject()->name() : std::string();
    AddHP("Enemy_" + attacker, -damage);
    UpdateDurability(damage);
    WorldEvents::PlayerAttacked(obj);
}

void MyPlayer::Resurrect() {
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->SetDeathAnim(false);
    }
    stats.SetStatValue(StatEnum::HP, stats.GetStatValue(StatEnum::MAX_HP));
    stats.SetStatValue(StatEnum::FOOD, stats.GetStatValue(StatEnum::MAX_FOOD));
    stats.SetStatValue(StatEnum::OXYGEN, stats.GetStatValue(StatEnum::MAX_OXYGEN));
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->OnGroundEnter();
    }
    WorldEvents::UpdateHP();
    WorldEvents::UpdateOxygen();
    WorldEvents::UpdateFood();
    WorldEvents::UpdateSpeedBtn();
}

// ---------------------------------------------------------------------------------------------------
// Inventory rules

bool MyPlayer::CheckAddItem(const std::string& itemName, int itemCount) {
    std::shared_ptr<ItemTemplate> item = definition(itemName);
    if (!item) {
        return false;
    }
    const int limit = stackLimit(*item);
    int remaining = itemCount;
    for (const ItemStack& stack : items.GetItemsWithName(itemName)) {
        if (remaining <= 0) {
            break;
        }
        const int room = std::max(0, limit - stack->itemCount);
        remaining -= std::min(remaining, room);
    }
    int needed = 0;
    while (remaining > 0) {
        remaining -= std::min(remaining, limit);
        ++needed;
    }
    return bag.size >= static_cast<int>(items.Items.size()) + needed;
}

bool MyPlayer::CheckAddItem(int itemId, int itemCount) {
    std::shared_ptr<ItemTemplate> item = definition(itemId);
    return item && CheckAddItem(item->itemName, itemCount);
}

std::vector<ItemStack> MyPlayer::AddItem(const std::string& itemName, int itemCount, const std::string& place,
                                         bool ignoreProgress) {
    if (itemCount < 1) {
        eng::Log::warning("AddItem: count " + std::to_string(itemCount) + " of \"" + itemName + "\" ignored");
        return {};
    }
    if (!ignoreProgress) {
        statistic->AddCreateDict(itemName, itemCount);
    }
    std::shared_ptr<ItemTemplate> item = definition(itemName);
    if (!item) {
        return {};  // no stack can carry a name without a definition
    }
    std::vector<ItemStack> result = putIntoBag(*item, itemCount, false);
    ActionReports::Get(*item, itemCount);
    if (item->type == WeaponType::Egg) {
        std::shared_ptr<NPCTemplate> species = WhatDino(itemName);
        if (species && items.GetItemsCountWithName(itemName) >= species->tame.count) {
            MyAnalytics::DinoCollected(species->name);
        }
    }
    MyAnalytics::AddItem(itemName, place);
    return result;
}

void MyPlayer::AddItemSilently(const std::string& itemName, int itemCount) {
    std::shared_ptr<ItemTemplate> item = definition(itemName);
    if (!item || itemCount < 1) {
        eng::Log::warning("AddItemSilently: nothing added for \"" + itemName + "\" x" +
                          std::to_string(itemCount));
        return;
    }
    putIntoBag(*item, itemCount, true);
}

std::vector<ItemStack> MyPlayer::putIntoBag(const ItemTemplate& item, int itemCount, bool silently) {
    std::vector<ItemStack> result;
    const int limit = stackLimit(item);
    int remaining = itemCount;
    for (const ItemStack& stack : items.GetItemsWithName(item.itemName)) {
        const int add = std::min(remaining, limit - stack->itemCount);
        if (add <= 0) {
            continue;
        }
        items.UpdateItemCount(stack, stack->itemCount + add);
        remaining -= add;
        result.push_back(stack);
        if (remaining <= 0) {
            break;
        }
    }
    while (remaining > 0) {
        const int count = std::min(remaining, limit);
        result.push_back(silently ? items.AddItemSilently(GetNewObjectId(), item.itemId, count)
                                  : items.AddItem(GetNewObjectId(), item.itemId, count));
        remaining -= count;
    }
    if (item.type == WeaponType::Food) {
        PanelFood* food = PanelFood::instance();
        if (food && !food->CurrentFood) {
            food->SetCurrentFoodByName(item.itemName);
        }
    }
    return result;
}

void MyPlayer::AddItem(const std::vector<std::shared_ptr<SavePlayerItems>>& records, const std::string& place,
                       bool ignoreProgress) {
    std::vector<std::shared_ptr<SavePlayerItems>> setAside;
    for (const std::shared_ptr<SavePlayerItems>& record : records) {
        if (!record) {
            continue;
        }
        // A line that names no item or a count below 1 cannot become a stack, and must not reach the ground
        // as a loot bag either.
        const std::optional<std::string> name = record->itemName();
        std::shared_ptr<ItemTemplate> item = record->itemInfo();
        if (!name || !item || record->itemCount < 1) {
            eng::Log::warning("AddItem: record " + record->ToString() +
                              " ignored: no item definition or no count");
            continue;
        }
        if (!CheckAddItem(record->itemTemplateId, record->itemCount)) {
            // A grant that overflows to the ground is still the player's, from this source: quests waiting
            // for it must see it. A take from a loot bag that goes back to the ground was not got.
            if (place != "DropBox") {
                ActionReports::Get(*item, record->itemCount);
            }
            setAside.push_back(record);
            continue;
        }
        std::vector<ItemStack> added = AddItem(*name, record->itemCount, place, ignoreProgress);
        if (record->itemCount == 1 && !added.empty() && added.front()->itemCount == 1 &&
            item->is_for_equip()) {
            items.UpdateItem(added.front(), 1, record->itemDurability, false);
        }
    }
    if (!setAside.empty()) {
        dropAtPlayer(std::move(setAside));
        showInventoryFull();
    }
}

void MyPlayer::AddItem(const std::shared_ptr<SavePlayerItems>& record, const std::string& place,
                       bool ignoreProgress) {
    AddItem(std::vector<std::shared_ptr<SavePlayerItems>>{record}, place, ignoreProgress);
}

void MyPlayer::AddItem(const RouletteAwards& awards, const std::string& place, bool ignoreProgress) {
    if (awards.moneys.empty()) {
        // Items alone move no value: the next autosave keeps them, as it keeps every pick-up.
        AddItem(awards.items, place, ignoreProgress);
        return;
    }
    // The money and the items commit together: a kill in between must not leave the gold without the
    // loot.
    Veldrin::SaveGeneration generation;
    for (const ShopTemplateActionsMoney& money : awards.moneys) {
        Balance::Add(money.currency, static_cast<float>(money.amount));
    }
    MyAnalytics::AddCurrency(awards.moneys, "Resources");
    AddItem(awards.items, place, ignoreProgress);
    SaveAllInGame();
}

void MyPlayer::AddItem(const std::vector<ShopTemplateActionsItems>& entries, const std::string& place,
                       bool /*ignoreProgress*/) {
    // Bought and awarded items always count in the statistics.
    for (const ShopTemplateActionsItems& entry : entries) {
        // A line without a definition or a count is reported by the conversion, once.
        AddItem(PlayerItemsColection::ItemFoSave(entry.name, entry.amount), place, false);
    }
}

void MyPlayer::AddItem(const std::vector<ResourceAddItem>& drops, const std::string& place,
                       bool ignoreProgress) {
    AddItem(PlayerItemsColection::ItemFoSave(drops), place, ignoreProgress);
}

int MyPlayer::GetNewObjectId() {
    return IdPool::Next(pullItemId);
}

void MyPlayer::ClearId(int id) {
    IdPool::Free(pullItemId, id);
}

void MyPlayer::UpdatePullItemId() {
    for (const ItemStack& stack : items.Items) {
        IdPool::Use(pullItemId, stack->itemObjectId);
    }
}

std::shared_ptr<NPCTemplate> MyPlayer::WhatDino(const std::string& eggName) const {
    std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    if (!npcs) {
        return nullptr;
    }
    for (const std::shared_ptr<NPCTemplate>& species : npcs->NPCs) {
        if (species && !species->name.empty() && eggName.find(species->name) != std::string::npos) {
            return species;
        }
    }
    return nullptr;
}

void MyPlayer::DeleteItem(const std::string& itemName, int itemCount) {
    std::vector<ItemStack> stacks = items.GetItemsWithName(itemName);
    std::stable_sort(stacks.begin(), stacks.end(),
                     [](const ItemStack& a, const ItemStack& b) { return a->CompareTo(*b) < 0; });
    int remaining = itemCount;
    bool done = false;
    for (const ItemStack& stack : stacks) {
        const int take = std::min(stack->itemCount, remaining);
        if (take == stack->itemCount) {
            // A stack taken whole goes as a removal by stack does: unequipped first, stats recomputed.
            DeleteItem(stack);
        } else {
            items.UpdateItem(stack->itemObjectId, stack->itemCount - take, stack->itemDurability,
                             stack->isEquipped);
        }
        remaining -= take;
        if (remaining <= 0) {
            done = true;
            break;
        }
    }
    if (!done) {
        eng::Log::warning("Item not remove: " + itemName);
    }
}

void MyPlayer::DeleteItem(int itemId, int itemCount) {
    std::shared_ptr<ItemTemplate> item = definition(itemId);
    if (!item) {
        eng::Log::warning("Item not remove: no item definition with id " + std::to_string(itemId));
        return;
    }
    DeleteItem(item->itemName, itemCount);
}

void MyPlayer::DeleteItem(const ItemStack& item) {
    if (!given(item, "DeleteItem", "stack")) {
        return;
    }
    if (item->isEquipped) {
        items.UpdateItemEquipped(item, false);
        UpdateStats();
    }
    ClearId(item->itemObjectId);
    items.DeleteItem(item);
}

void MyPlayer::DeleteItems() {
    const std::vector<ItemStack> removed = items.Items;
    items.Clear();
    pullItemId.clear();
    // The HUD's quick slots and the bag page hear of every stack that went, as of one deleted by hand.
    for (const ItemStack& stack : removed) {
        WorldEvents::ItemDelete(stack);
    }
}

void MyPlayer::DeleteNotEqip() {
    items.DeleteNotEqip();
}

void MyPlayer::UseItem(const ItemStack& item) {
    if (!given(item, "UseItem", "stack") || !item->itemInfo) {
        return;
    }
    ActionReports::Use(*item->itemInfo);
    for (const ItemActions& action : item->itemInfo->actions) {
        if (action.stat == StatEnum::FOOD) {
            AddFood(static_cast<float>(action.value));
        } else if (action.stat == StatEnum::HP) {
            AddHP("use_item", static_cast<float>(action.value));
        }
    }
    consumeOne(item);
}

void MyPlayer::UseItemPet(const ItemStack& item) {
    if (!given(item, "UseItemPet", "stack") || !item->itemInfo) {
        return;
    }
    // The food is not eaten for nothing: a pet that died or left since the tap, or one at full health.
    if (pet.id == 0 || !pet.template_ || pet.HP <= 0 || pet.HP >= pet.MAX_HP()) {
        eng::Log::info("UseItemPet: no pet out that lacks hit points; \"" + item->itemInfo->itemName +
                       "\" is kept");
        return;
    }
    PlayerSound::EatingDino();
    ActionReports::Use(*item->itemInfo);
    for (const ItemActions& action : item->itemInfo->actions) {
        if (action.stat == StatEnum::FOOD) {
            pet.AddHP(static_cast<float>(action.value));
        }
    }
    consumeOne(item);
}

void MyPlayer::consumeOne(const ItemStack& item) {
    items.UpdateItemCount(item, item->itemCount - 1);
    if (item->itemCount <= 0) {
        items.DeleteItem(item);
    }
    PlayerSound::EatItem();
}

void MyPlayer::ActionItem(const ItemStack& item) {
    if (!given(item, "ActionItem", "stack") || !item->itemInfo) {
        return;
    }
    if (item->itemInfo->is_for_equip()) {
        MyAnalytics::EquipItem(item->itemInfo->itemName);
        EquipItem(item, !item->isEquipped);
    }
    if (item->itemInfo->properties.is_for_use) {
        UseItem(item);
    }
}

void MyPlayer::CraftItem(RecipeTemplate* recipe, int mul) {
    if (!given(recipe, "CraftItem", "recipe")) {
        return;
    }
    if (mul < 1) {
        eng::Log::warning("CraftItem: " + recipe->recipe_name + " x" + std::to_string(mul) + " refused");
        return;
    }
    // Everything is checked before anything is taken, by item: a recipe that names an item twice
    // must not pass on each line alone and then take less than it asks for.
    std::map<std::string, std::int64_t> needed;
    for (const Ingredients& ingredient : recipe->ingredient) {
        needed[ingredient.item_name] += static_cast<std::int64_t>(mul) * ingredient.item_count;
    }
    for (const auto& [name, count] : needed) {
        if (items.GetItemsCountWithName(name) < count) {
            eng::Log::warning("CraftItem: " + recipe->recipe_name + " x" + std::to_string(mul) + " needs " +
                              std::to_string(count) + " " + name + "; the bag holds fewer; nothing crafted");
            return;
        }
    }
    for (const Ingredients& ingredient : recipe->ingredient) {
        DeleteItem(ingredient.item_name, mul * ingredient.item_count);
    }
    const int count = mul * recipe->product_item_count;
    // Named after the station the recipe needs; a recipe made by hand after itself.
    const ActionReports::ItemSource source(ActionReports::Named<ActionEntityWhereFromCraft>(
        recipe->craft_place.empty() ? recipe->recipe_name : recipe->craft_place));
    AddItem(PlayerItemsColection::ItemFoSave(recipe->recipe_name, count), "Craft", false);
    statistic->AddCraftItem(recipe->recipe_name, count);
    MyAnalytics::CraftRecipeCraft(recipe->recipe_name);
}

void MyPlayer::DropAll() {
    if (items.Items.empty()) {
        return;
    }
    dropAtPlayer(items.GetListForSave());
    DeleteItems();
}

void MyPlayer::DropNotEqip() {
    if (items.Items.empty()) {
        return;
    }
    dropAtPlayer(PlayerItemsColection::ItemFoSave(items.GetItemsUneqip()));
}

void MyPlayer::DropItem(const ItemStack& item) {
    if (!given(item, "DropItem", "stack")) {
        return;
    }
    if (item->itemInfo) {
        ActionReports::Drop(*item->itemInfo, item->itemCount);
    }
    dropAtPlayer({PlayerItemsColection::ItemFoSave(*item)});
}

void MyPlayer::GetDropBox(const std::shared_ptr<DropBox>& box,
                          const std::vector<std::shared_ptr<SavePlayerItems>>& records) {
    if (!given(box, "GetDropBox", "loot bag")) {
        return;
    }
    // A bag the region no longer has (taken up, cleared by a region change) gives nothing: its entries
    // are not on the ground any more.
    if (dropBox.Get(box->id) != box) {
        eng::Log::warning("GetDropBox: loot bag " + std::to_string(box->id) + " is no longer on the ground");
        return;
    }
    // A copy first: the caller may pass the bag's own list, which the loop empties.
    const std::vector<std::shared_ptr<SavePlayerItems>> chosen(records.begin(), records.end());
    std::vector<std::shared_ptr<SavePlayerItems>> taken;
    for (const std::shared_ptr<SavePlayerItems>& record : chosen) {
        // A stack whose item is no longer defined cannot enter the inventory; it stays in the bag
        // rather than vanish between the two.
        if (record && !record->itemInfo()) {
            eng::Log::warning("GetDropBox: " + record->ToString() + " has no item definition; left in bag " +
                              std::to_string(box->id));
            continue;
        }
        // Only what the bag holds now is taken, once: an entry chosen from an older look at the bag
        // (already taken, or named twice) is not handed out again.
        auto it = std::find(box->items.begin(), box->items.end(), record);
        if (it == box->items.end()) {
            continue;
        }
        box->items.erase(it);
        taken.push_back(record);
    }
    const ActionReports::ItemSource source(ActionReports::Named<ActionEntityWhereFromTake>("DropBox"));
    AddItem(taken, "DropBox", false);
    dropBox.CheckDestroy(box);
}

bool MyPlayer::BuyBag() {
    const int cost = bag.cost();
    if (Balance::golds() < static_cast<float>(cost)) {
        return false;
    }
    MyAnalytics::SpendCurrency(Currency::GOLD, cost, "Inventory", "");
    // The price and the cell commit together.
    Veldrin::SaveGeneration generation;
    Balance::Add(Currency::GOLD, -static_cast<float>(cost));
    ActionReports::Spend(Currency::GOLD, static_cast<float>(cost),
                         ActionReports::Named<ActionEntityWhereFromShop>("Inventory"));
    bag.AddNewCell();
    SaveAllInGame();
    MyAnalytics::Purchase("New Inventory slot", std::to_string(bag.size));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Equipment and wear

void MyPlayer::EquipItem(const ItemStack& item, bool idEqip) {
    if (!given(item, "EquipItem", "stack") || !item->itemInfo) {
        return;
    }
    const EquipedSlot slot = item->itemInfo->slot;
    if (idEqip && !item->itemInfo->is_for_equip()) {
        eng::Log::warning("EquipItem: \"" + item->itemInfo->itemName + "\" has no equipment slot");
        return;
    }
    UnEquipItem(slot, false);
    if (idEqip) {
        if (slot == EquipedSlot::BothArm) {
            UnEquipItem(EquipedSlot::RightArm, false);
            UnEquipItem(EquipedSlot::LeftArm, false);
        } else if ((slot == EquipedSlot::RightArm || slot == EquipedSlot::LeftArm) &&
                   items.GetItemInSlotEqiped(EquipedSlot::BothArm)) {
            UnEquipItem(EquipedSlot::BothArm, false);
        }
    }
    items.UpdateItemEquipped(item, idEqip);
    UpdateStats();
}

void MyPlayer::UnEquipItem(EquipedSlot slotName, bool updateStat) {
    for (const ItemStack& stack : items.GetItemsEqip()) {
        if (stack->itemInfo && stack->itemInfo->slot == slotName) {
            items.UpdateItemEquipped(stack, false);
        }
    }
    if (updateStat) {
        UpdateStats();
    }
}

void MyPlayer::UnEquipAll() {
    for (const ItemStack& stack : items.GetItemsEqip()) {
        items.UpdateItemEquipped(stack, false);
    }
    UpdateStats();
}

void MyPlayer::UnEquipTorch() {
    for (const ItemStack& stack : items.GetItemsEqip()) {
        if (stack->itemInfo && stack->itemInfo->itemName == "Torch") {
            UnEquipItem(EquipedSlot::LeftArm, true);
            return;
        }
    }
}

void MyPlayer::ReEquipWeapons() {
    for (const ItemStack& stack : items.GetItemsEqipOnArms()) {
        EquipItem(stack, true);
    }
}

void MyPlayer::ReEquipWeaponsNoAnimation() {
    for (const ItemStack& stack : items.GetItemsEqipOnArms()) {
        WorldEvents::ItemEqipNoAnimation(stack);
    }
}

void MyPlayer::QuickUnEquipItem(bool updateStat, bool IsSaveItem, EquipedSlot slot) {
    const std::vector<ItemStack> arms = items.GetItemsEqipOnArms();
    for (const ItemStack& stack : arms) {
        if (slot == EquipedSlot::BothArm || stack->itemInfo->slot == slot) {
            items.UpdateQuickItemEquipped(stack, false);
        }
    }
    if (IsSaveItem && MainItems.empty() && IsHand == HandState::NONE) {
        if (!arms.empty()) {
            MainItems = arms;
            IsHand = HandState::FULL;
        } else {
            IsHand = HandState::EMPTY;
        }
    }
    if (updateStat) {
        UpdateStats();
    }
}

void MyPlayer::QuickEquipItem(const ItemStack& item, bool idEqip, bool isSaveItem) {
    if (item && item->itemInfo) {
        QuickUnEquipItem(false, isSaveItem, item->itemInfo->slot);
        items.UpdateQuickItemEquipped(item, idEqip);
    } else {
        QuickUnEquipItem(false, isSaveItem, EquipedSlot::RightArm);
    }
    UpdateStats();
}

void MyPlayer::QuickReturnItem() {
    if (!MainItems.empty()) {
        const std::vector<ItemStack> remembered = std::move(MainItems);
        MainItems.clear();
        for (const ItemStack& stack : remembered) {
            if (items.GetItemById(stack->itemObjectId) == stack) {
                QuickEquipItem(stack, true, false);
            } else {
                // The stack left the inventory meanwhile (broken, dropped): the tool still goes away
                // from the slot it would have taken, and that hand stays empty.
                const EquipedSlot slot = stack->itemInfo ? stack->itemInfo->slot : EquipedSlot::RightArm;
                QuickUnEquipItem(true, false, slot);
            }
        }
    } else if (IsHand == HandState::EMPTY) {
        // The tool leaves the hand, so the stats must stop counting it.
        QuickUnEquipItem(true, false, EquipedSlot::RightArm);
    }
    IsHand = HandState::NONE;
}

float MyPlayer::GetStatsInEquipedSlot(EquipedSlot slot, StatEnum stat) const {
    const PlayerStats::StatTable table = PlayerStats::CalculateStats(items.GetItemsEqip({slot}));
    auto it = table.find(stat);
    return it != table.end() ? it->second : 0.0f;
}

int MyPlayer::GetShootingWeaponStat(StatEnum stat) const {
    ItemStack weapon = items.GetItemInSlot(EquipedSlot::BothArm);
    ItemStack quiver = items.GetItemInSlot(EquipedSlot::Quiver);
    if (!weapon || !weapon->itemInfo->forShooting() || !quiver) {
        return 0;
    }
    const PlayerStats::StatTable table = PlayerStats::CalculateStats({weapon, quiver});
    auto it = table.find(stat);
    return it != table.end() ? static_cast<int>(it->second) : 0;
}

bool MyPlayer::CanGatherWithWeapon(int resourceToolType) const {
    ItemStack main = items.GetItemInMainArm();
    return main && static_cast<int>(main->itemInfo->type) == resourceToolType;
}

bool MyPlayer::CanGatherWithWeapon(const ResourcesTemplate& resourcesTemplate) const {
    return CanGatherWithWeapon(static_cast<int>(resourcesTemplate.type));
}

void MyPlayer::wearStack(const ItemStack& stack, int wear, bool reportBroken) {
    items.UpdateItemDurability(stack, stack->itemDurability - wear);
    if (stack->itemDurability > 0 || stack->itemInfo->durability() < 1) {
        return;
    }
    const std::string name = stack->itemInfo->itemName;
    EquipItem(stack, false);
    if (reportBroken) {
        MyAnalytics::BrokeItem(name);
    }
    items.DeleteItem(stack);
    // The stack is unequipped by now, so the collection does not play the break itself.
    PlayerSound::Breakitem();
    if (ItemStack spare = items.GetItemWithName(name)) {
        EquipItem(spare, true);
    }
}

void MyPlayer::UpdateDurability(float damage) {
    const float total = stats.GetStatValue(StatEnum::DEFENSE);
    if (total == 0) {
        return;
    }
    std::shared_ptr<ItemCollection> definitions = ParseObjects::instance().items();
    if (!definitions) {
        return;
    }
    for (const ItemStack& stack : items.GetItemsEqip()) {
        if (!stack->itemInfo || !definitions->Properties.ContainsInList(ItemGlobalPropertiesListType::armor,
                                                                        stack->itemInfo->type)) {
            continue;
        }
        const float share = GetStatsInEquipedSlot(stack->itemInfo->slot, StatEnum::DEFENSE) / total * damage;
        wearStack(stack, static_cast<int>(std::max(share, 1.0f)), false);
    }
}

void MyPlayer::UpdateDurabilityWeapon(float damage, const std::vector<EquipedSlot>& inSlots) {
    if (damage == 0) {
        return;
    }
    for (const ItemStack& stack : items.GetItemsEqip(inSlots)) {
        if (!stack->itemInfo) {
            continue;
        }
        const float attack = stack->itemInfo->getStatValue(StatEnum::ATTACK);
        const float wear = attack / damage * damage;
        wearStack(stack, static_cast<int>(std::max(wear, 1.0f)), true);
    }
}

void MyPlayer::UpdateDurabilityShoot() {
    ItemStack weapon = items.GetItemInSlot(EquipedSlot::BothArm);
    if (!weapon) {
        return;
    }
    ItemStack quiver = items.GetItemInSlot(EquipedSlot::Quiver);
    const float arrows = quiver ? quiver->itemInfo->getStatValue(StatEnum::ATTACK) : 0.0f;
    const int wear = static_cast<int>((weapon->itemInfo->getStatValue(StatEnum::ATTACK) + arrows) * 0.5f);
    items.UpdateItemDurability(weapon, weapon->itemDurability - wear);
}

// ---------------------------------------------------------------------------------------------------
// Saving and loading
//
// Each record has its save step and its load step side by side, in SaveAll's order. Load reads every
// record once, restores the model record by record in that same order, and only then tells the scene
// and the windows.

namespace {

// The record last read or written, for the values the scene cannot give now; a fresh one when the
// registry has none.
std::shared_ptr<Veldrin::Save::SaveTemp> currentTemp() {
    std::shared_ptr<Veldrin::Save::SaveTemp> temp = ParseObjects::instance().Temp();
    return temp ? temp : std::make_shared<Veldrin::Save::SaveTemp>();
}

// The weather state kept by the region's controller and by the temp record under the same names.
template <class From, class To>
void copyWeather(const From& from, To& to) {
    to.Clouds = from.Clouds;
    to.Weather = from.Weather;
    to.timer = from.timer;
    to.isRainNow = from.isRainNow;
    to.changeWeather = from.changeWeather;
    to.countWeather = from.countWeather;
}

// The rain values under the rain controller's names and under the temp record's, so that one copy
// serves both directions.
template <class Rain>
requires std::same_as<std::remove_const_t<Rain>, RainController>
auto rainValues(Rain& rain) {
    return std::tie(rain.Intensity, rain.intensity, rain.FogRange);
}

template <class Temp>
requires std::same_as<std::remove_const_t<Temp>, Veldrin::Save::SaveTemp>
auto rainValues(Temp& temp) {
    return std::tie(temp.rainRangeIntensity, temp.rainintensity, temp.rainFogRange);
}

template <class From, class To>
void copyRain(const From& from, To& to) {
    rainValues(to) = rainValues(from);
}

// Weather values no save writes (a damaged file) are put right before they reach the scene: a timer that
// is not a number, or far beyond one roll, would stop the weather for good, and a rain or fog value
// that is not finite stays so through every blend.
void mendWeather(Veldrin::Save::SaveTemp& temp, const RainController* rain) {
    const std::string file = "Load: " + Veldrin::Save::SaveTemp::Path() + ": ";
    if (!(temp.timer <= WeatherController::kRollSeconds)) {
        eng::Log::warning(file + "timer " + plat::formatFloat(temp.timer) +
                          " is not a time to the next roll; " +
                          plat::formatFloat(WeatherController::kRollSeconds) + " used");
        temp.timer = WeatherController::kRollSeconds;
    }
    auto finite = [&](float& value, float fallback, const char* name) {
        if (!std::isfinite(value)) {
            eng::Log::warning(file + name + " " + plat::formatFloat(value) + " is not finite; " +
                              plat::formatFloat(fallback) + " used");
            value = fallback;
        }
    };
    finite(temp.rainRangeIntensity, rain ? rain->Intensity : 0.0f, "rain_range_intensity");
    finite(temp.rainintensity, rain ? rain->intensity : 0.0f, "rain_intensity");
    finite(temp.rainFogRange, rain ? rain->FogRange : 1.0f, "fog_range");
}

// The sky's date and hour as the saved date-time, and back.
plat::DateTime skyCycle(const eng::SkyDome& sky) {
    const double hourTicks = static_cast<double>(sky.hour) * 3600.0 * plat::TimeSpan::ticksPerSecond;
    const std::int64_t ticks =
        std::clamp<std::int64_t>(sky.day, 0, plat::DateTime::maxTicks / plat::TimeSpan::ticksPerDay - 1) *
            plat::TimeSpan::ticksPerDay +
        static_cast<std::int64_t>(hourTicks);
    return plat::DateTime(ticks);
}

void setSkyCycle(const plat::DateTime& cycle, eng::SkyDome& sky) {
    sky.day = cycle.ticks() / plat::TimeSpan::ticksPerDay;
    const std::int64_t within = cycle.ticks() % plat::TimeSpan::ticksPerDay;
    sky.SetHour(static_cast<float>(static_cast<double>(within) / (3600.0 * plat::TimeSpan::ticksPerSecond)));
}

}  // namespace

void MyPlayer::SaveAll() {
    // One commit for all records: a kill mid-save leaves the last whole save or this one, never a
    // chest of one save beside the bag of another.
    Veldrin::SaveGeneration generation;
    SaveMainData();
    SaveDespawnedResources();
    SaveTrashData();
    SaveInventory();
    SaveBuildings();
    SaveStatistics();
    savePets();
    if (const auto wallet = ParseObjects::instance().CurrentBalance()) {
        ParseObjects::instance().CurrentBalance(wallet);
    }
}

void MyPlayer::CommitPets() {
    Veldrin::SaveGeneration generation;
    if (const SaveManager* manager = SaveManager::instance(); manager && manager->isLoaded()) {
        SaveAll();
    } else {
        savePets();
    }
}

void MyPlayer::SaveAllInGame() {
    if (const SaveManager* manager = SaveManager::instance(); manager && manager->isLoaded()) {
        SaveAll();
    }
}

void MyPlayer::Load() {
    Clear();

    // Every record once, in the order the registry has always read them (a missing file gets its
    // default written as it is read).
    ParseObjects& registry = ParseObjects::instance();
    const std::shared_ptr<Veldrin::Save::SaveTemp> temp = registry.Temp();
    const std::shared_ptr<SavePlayerStatistic> statisticRecord = registry.PlayerStatistic();
    const std::shared_ptr<Veldrin::Save::SavePlayerPosition> position = registry.PlayerPosition();
    const std::shared_ptr<Veldrin::Save::SaveItems> inventory = registry.ItemsSave();
    const std::shared_ptr<Veldrin::Save::SaveStats> statsRecord = registry.Stats();
    const std::shared_ptr<Veldrin::Save::SaveDespawnedResources> despawned = registry.DespawnedResources();
    const std::shared_ptr<Veldrin::Save::SaveChest> chests = registry.Chests();
    const std::shared_ptr<Veldrin::Save::SaveBuildings> placed = registry.Buildings();
    const std::shared_ptr<Veldrin::Save::PetsData> pets = registry.Pets();

    // The scene's weather, the statistics, the points, the gift timer and the pose come before the
    // inventory, so listeners of its equip events (the autosave among them) find them restored; the
    // active pet is announced once the world is back; the difficulty and the stats come last.
    showWeather(temp.get());
    loadStatistics(statisticRecord.get());
    loadTemp(temp.get());
    loadPlayerPosition(position.get());
    showGiftTimerAndPose(temp.get());
    loadInventory(inventory.get());
    showQuickFood(temp.get());
    loadStats(statsRecord.get());
    loadDespawnedResources(despawned.get());
    loadChests(chests.get());
    loadBuildings(placed.get());
    loadPets(pets.get(), temp.get());
    loadActivePet(temp.get());
    loadDifficulty(statisticRecord.get());
    finishStats(statsRecord.get());
    showBuildButton();
    filePostponedDrops();
    // They are filed (or held again): the cached record must not bring them back a second time.
    if (inventory) {
        inventory->postponedDrops.reset();
    }
}

void MyPlayer::dropAtPlayer(std::vector<std::shared_ptr<SavePlayerItems>> entries) {
    if (!WorldEvents::PlayerDropItem(entries)) {
        MyDebug::Log("MyPlayer: no region takes the drop now; it waits for the next one");
        dropBox.Postpone(entries);
    }
}

void MyPlayer::filePostponedDrops() {
    for (std::vector<std::shared_ptr<SavePlayerItems>>& entries : dropBox.TakePostponed()) {
        dropAtPlayer(std::move(entries));
    }
}

void MyPlayer::logSkipped(const std::string& file, const std::string& what,
                          const std::vector<std::string>& skipped) {
    for (const std::string& message : skipped) {
        eng::Log::warning("Load: " + file + ": a damaged " + what + " is skipped (" + message + ")");
    }
}

// Stats and chests (SaveMainData).

void MyPlayer::SaveMainData() {
    if (!SceneIsland::instance) {
        return;
    }
    saveStats();
    saveChests();
}

void MyPlayer::saveStats() {
    auto record = std::make_shared<Veldrin::Save::SaveStats>();
    record->playerStats = stats.playerStats;
    ParseObjects::instance().Stats(record);
}

void MyPlayer::loadStats(const Veldrin::Save::SaveStats* record) {
    // The values are put back against the gear's maxima once the inventory is in (finishStats).
    stats = record ? PlayerStats(record->playerStats) : PlayerStats();
}

void MyPlayer::saveChests() {
    // The chest record shares the live dictionary instead of copying it.
    auto record = std::make_shared<Veldrin::Save::SaveChest>();
    record->boxes = playerChest.boxs;
    record->regions = playerChest.regions;
    ParseObjects::instance().Chests(record);
}

void MyPlayer::loadChests(const Veldrin::Save::SaveChest* record) {
    if (!record) {
        return;
    }
    if (record->boxes) {
        logSkipped(Veldrin::Save::SaveChest::Path(), "chest", record->boxes->skipped);
        playerChest.boxs = record->boxes;
    }
    // An older file has no regions: every chest still waits in boxs.
    playerChest.regions = record->regions ? record->regions : std::make_shared<PlayerChestManager::Regions>();
    logSkipped(Veldrin::Save::SaveChest::Path(), "chest region", playerChest.regions->skipped);
    for (const auto& [region, table] : *playerChest.regions) {
        if (table) {
            logSkipped(Veldrin::Save::SaveChest::Path(), "chest of " + region, table->skipped);
        }
    }
}

// Despawn lists.

void MyPlayer::SaveDespawnedResources() {
    // This reading order: reading the resource list merges it with the saved one.
    auto record = std::make_shared<Veldrin::Save::SaveDespawnedResources>();
    record->despawnAnimals = animals.GetDespawed();
    record->despawnResource = resources.GetDespawed();
    record->despawnBuilding = buildings.GetDespawed();
    ParseObjects::instance().DespawnedResources(record);
}

void MyPlayer::loadDespawnedResources(const Veldrin::Save::SaveDespawnedResources* record) {
    if (!record) {
        return;
    }
    resources.SetDespawed(record->despawnResource);
    animals.SetDespawed(record->despawnAnimals);
    buildings.SetDespawed(record->despawnBuilding);
}

// Points, weather and pet; position; sales (SaveTrashData).

void MyPlayer::SaveTrashData() {
    if (!SceneIsland::instance) {
        return;
    }
    saveTemp();
    savePlayerPosition();
    saveSales();
}

void MyPlayer::saveTemp() {
    const std::shared_ptr<Veldrin::Save::SaveTemp> last = currentTemp();
    auto temp = std::make_shared<Veldrin::Save::SaveTemp>();
    temp->diePosition = diePosition;
    temp->dieRegion = dieRegion;
    temp->bedPosition = bedPosition;
    temp->bedRegion = bedRegion;
    // Kept so that removing the bed piece after a load still clears the bed point.
    if (bedRegisterPosition != eng::Vector3()) {
        temp->bedRegisterPosition = SerializableVector3(bedRegisterPosition);
    }
    temp->shelterPosition = shelterPosition;
    temp->playerRegion = SceneIsland::instance->Region;
    // Values of scene parts the region may lack are carried over from the last record, not lost.
    temp->NasatoceratopsEggCollectionCount =
        CollectingController::instance ? CollectingController::instance->NasatoceratopsEgg.currentCount
                                       : last->NasatoceratopsEggCollectionCount;
    const PanelFood* food = PanelFood::instance();
    temp->fast_food = food ? food->GetCurrentFoodName() : last->fast_food;
    refreshPetPose();
    temp->PlayerPet = std::make_shared<SavePlayerPet>(pet);

    copyWeather(*last, *temp);
    copyRain(*last, *temp);
    if (const WeatherController* weather = WeatherController::Find()) {
        copyWeather(*weather, *temp);
        if (const RainController* rain = weather->rainController.get()) {
            copyRain(*rain, *temp);
        }
    }
    const eng::SkyDome* sky = eng::SkyDome::main();
    temp->Cycle = sky ? skyCycle(*sky) : last->Cycle;
    const PanelInteraction* panel = PanelInteraction::instance();
    temp->giftEndTime = panel ? panel->GiftEndTime : last->giftEndTime;
    ParseObjects::instance().Temp(temp);
}

void MyPlayer::loadTemp(const Veldrin::Save::SaveTemp* temp) {
    if (temp) {
        diePosition = temp->diePosition;
        dieRegion = temp->dieRegion.empty() ? std::string(kFirstRegion) : temp->dieRegion;
        bedPosition = temp->bedPosition;
        bedRegion = temp->bedRegion.value_or(kFirstRegion);
        bedRegisterPosition =
            temp->bedRegisterPosition ? eng::Vector3(*temp->bedRegisterPosition) : eng::Vector3();
        shelterPosition = temp->shelterPosition;
    }
    // The region and egg count are read by the scene flow and the egg collection themselves.
}

void MyPlayer::refreshPetPose() {
    const SceneIsland* island = SceneIsland::instance;
    const TameManager* tame = island ? island->tameManager.get() : nullptr;
    const eng::GameObject* body = tame ? tame->Pet.get() : nullptr;
    if (pet.IsInit() && body) {
        pet.position = body->transform()->position();
        pet.rotation = body->transform()->rotation();
    }
}

void MyPlayer::loadActivePet(const Veldrin::Save::SaveTemp* temp) {
    // A record without a pet snapshot means no active pet.
    std::shared_ptr<PlayerPet> saved = (temp && temp->PlayerPet) ? temp->PlayerPet->GetPet() : nullptr;
    pet = saved ? *saved : PlayerPet();
    // Only a tamed, living species comes back out: a snapshot taken as it died, or of a species the
    // table lacks, would walk at 0 hit points or without an owner's entry. Its pose and command stay.
    if (pet.id != 0 && pet.template_) {
        const std::string& species = pet.template_->name;
        if (!petCollection.isTame(species) || petCollection.isDie(species) || pet.HP <= 0) {
            eng::Log::info("Load: the saved active pet \"" + species + "\" is " +
                           (petCollection.isTame(species) ? "dead" : "not tamed") + "; no pet is out");
            pet.id = 0;
            pet.HP = 0;
            pet.isRiding = false;
            pet.template_.reset();
        }
    }
    pet.Load();
}

void MyPlayer::savePlayerPosition() {
    auto position = std::make_shared<Veldrin::Save::SavePlayerPosition>();
    if (const UserControlPerson* avatar = UserControlPerson::instance()) {
        position->playerPosition = avatar->position();
        position->playerRotation = avatar->rotation();
    } else if (std::shared_ptr<Veldrin::Save::SavePlayerPosition> saved =
                   ParseObjects::instance().PlayerPosition()) {
        *position = *saved;
    }
    ParseObjects::instance().PlayerPosition(position);
}

void MyPlayer::loadPlayerPosition(const Veldrin::Save::SavePlayerPosition* position) {
    if (position) {
        savePosition = position->playerPosition;
        saveRotation = position->playerRotation;
    }
}

void MyPlayer::saveSales() {
    // The sale state has no load step here: the sales read their own record.
    if (auto* sales = Veldrin::Interface::Game::Sales::SalesChecker::Instance) {
        sales->SaveAllSales();
    }
}

// Inventory.

void MyPlayer::SaveInventory() {
    auto record = std::make_shared<Veldrin::Save::SaveItems>();
    record->bagSize = bag.size;
    SaveItems(*record);
    // Held drops ride with the bag until a region takes them, so a kill before then loses none.
    for (const DropBoxManager::Entries& drop : dropBox.Postponed()) {
        for (const std::shared_ptr<SavePlayerItems>& entry : drop) {
            if (entry && entry->itemCount > 0) {
                if (!record->postponedDrops) {
                    record->postponedDrops.emplace();
                }
                record->postponedDrops->push_back(std::make_shared<SavePlayerItems>(*entry));
            }
        }
    }
    ParseObjects::instance().ItemsSave(record);
}

void MyPlayer::SaveItems(Veldrin::Save::SaveItems& record) const {
    record.Items.clear();
    for (const ItemStack& stack : items.Items) {
        record.Items.push_back(stack->Clone());
    }
}

void MyPlayer::loadInventory(const Veldrin::Save::SaveItems* record) {
    std::vector<ItemStack> stacks;
    if (record) {
        // A record written as a fresh default carries no bag size; the bag then keeps its starting size.
        bag.size = record->bagSize > 0 ? record->bagSize : Bag().size;
        for (const ItemStack& stack : record->Items) {
            // A stack that names no item cannot come back; one whose definition did not load is kept
            // (LoadItem says so), so that the next save still holds it.
            if (!stack || stack->ItemTemplateId() == 0) {
                eng::Log::warning("Load: an inventory stack without an item id is skipped");
                continue;
            }
            stacks.push_back(stack);
        }
        // The drops saved while no region was there; Load files them at the player once all is in.
        if (record->postponedDrops && !record->postponedDrops->empty() && dropBox.Postponed().empty()) {
            dropBox.Postpone(*record->postponedDrops);
        }
    } else {
        bag.size = Bag().size;
    }
    items.LoadItem(stacks);
    UpdatePullItemId();
}

// Placed buildings and loot bags.

void MyPlayer::SaveBuildings() {
    auto record = std::make_shared<Veldrin::Save::SaveBuildings>();
    record->buildings = buildings.GetBuildings();
    record->boxes = dropBox.boxs;
    ParseObjects::instance().Buildings(record);
}

namespace {

// No piece is ever placed this far out; a coordinate beyond it is damage.
constexpr float kWorldEdge = 100000;

// The reason a loaded record cannot stand in the world, or empty when it can.
std::string unplaceable(int key, const Veldrin::Building::BuildingTemplate& piece, std::set<int>& ids) {
    const std::string name = "building " + std::to_string(key);
    // -1 would be taken for the piece every unattached one hangs on; the top would overflow the next id.
    if (!IdPool::InRange(key)) {
        return name + ": its id is outside " + std::to_string(IdPool::kFirstId) + " to " +
               std::to_string(IdPool::kMaxId);
    }
    if (piece.buildingUniqueId != key || !ids.insert(piece.buildingUniqueId).second) {
        return name + ": its id " + std::to_string(piece.buildingUniqueId) + " is already taken";
    }
    const eng::Vector3 p = piece.pos;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return name + ": its position is not finite";
    }
    float fallLimit = -kWorldEdge;
    if (const SceneIsland* island = SceneIsland::instance) {
        if (const eng::GameObject* ground = island->groundPlane.get()) {
            fallLimit = ground->transform()->position().y - 100;
        }
    }
    if (std::abs(p.x) > kWorldEdge || std::abs(p.z) > kWorldEdge || p.y > kWorldEdge || p.y < fallLimit) {
        return name + ": its position lies outside the world";
    }
    // Build mode writes whole degrees of one turn.
    if (piece.heading < 0 || piece.heading >= 360) {
        return name + ": its heading " + std::to_string(piece.heading) + " is not within a turn";
    }
    return {};
}

// The timed removals whose piece stands in the book; the others go to `skipped`, since one left
// waiting would take the next piece that draws its id.
std::vector<ResourceDespawed> timedRemovalsOf(const BuildingManager::Table& table,
                                              const std::vector<ResourceDespawed>& list,
                                              std::vector<std::string>& skipped) {
    std::vector<ResourceDespawed> kept;
    for (const ResourceDespawed& entry : list) {
        const std::string name = "building " + std::to_string(entry.id);
        if (!table.Find(entry.id)) {
            skipped.push_back(name + ": no such building");
        } else if (entry.time < 0) {
            skipped.push_back(name + ": its time " + std::to_string(entry.time) + " is negative");
        } else {
            kept.push_back(entry);
        }
    }
    return kept;
}

}  // namespace

void MyPlayer::loadBuildings(const Veldrin::Save::SaveBuildings* record) {
    if (!record) {
        return;
    }
    const std::string file = Veldrin::Save::SaveBuildings::Path();
    logSkipped(file, "loot bag", record->boxes.skipped);
    dropBox.boxs = record->boxes;
    dropBox.Load();
    // A bad record is left out of the book only: the file keeps it until the player next saves.
    std::vector<std::string> skipped = record->buildings.skipped;
    BuildingManager::Table table;
    std::set<int> ids;
    for (const auto& [key, piece] : record->buildings) {
        if (!piece) {
            skipped.push_back("building " + std::to_string(key) + ": no record");
            continue;
        }
        if (std::string why = unplaceable(key, *piece, ids); !why.empty()) {
            skipped.push_back(std::move(why));
            continue;
        }
        // A piece whose item did not load stays in the book unplaced: it keeps its id, and the next save
        // writes it back, so it stands again once its item does.
        if (!definition(piece->buildingId)) {
            eng::Log::warning("Load: " + file + ": building " + std::to_string(key) + ": no item with id " +
                              std::to_string(piece->buildingId) + "; kept unplaced until its item is back");
        }
        table.Add(key, piece);
    }
    logSkipped(file, "building", skipped);
    std::vector<std::string> dropped;
    buildings.SetDespawed(timedRemovalsOf(table, buildings.GetDespawed(), dropped));
    logSkipped(Veldrin::Save::SaveDespawnedResources::Path(), "timed removal", dropped);
    buildings.SetBuildings(table);
    buildings.Load();
    // An older save's chest goes to a chest piece with its id, not to a wall that drew the same id.
    std::vector<int> chestPieces;
    for (const auto& [id, piece] : buildings.GetBuildings()) {
        if (piece && PlayerChestManager::IsChestPiece(piece->buildingId)) {
            chestPieces.push_back(id);
        }
    }
    playerChest.Claim(SceneIsland::CurrentRegion(), chestPieces);
}

// Play statistics and difficulty.

void MyPlayer::SaveStatistics() {
    ParseObjects::instance().PlayerStatistic(std::make_shared<SavePlayerStatistic>(*statistic, difficult));
}

void MyPlayer::loadStatistics(const SavePlayerStatistic* record) {
    // No record: fresh statistics, and the difficulty stays as it is.
    statistic = record ? record->GetStatistic() : nullptr;
    if (!statistic) {
        statistic = std::make_shared<PlayerStatistic>();
    }
}

void MyPlayer::loadDifficulty(const SavePlayerStatistic* record) {
    if (record && record->Difficult) {
        difficult = record->Difficult;
    }
}

// Tamed pets and their timers: part of every full save, and committed at once when they move value.

void MyPlayer::savePets() {
    ParseObjects& registry = ParseObjects::instance();
    auto record = std::make_shared<Veldrin::Save::PetsData>();
    record->PetCollection = std::make_shared<SavePlayerPetCollection>(petCollection);
    registry.Pets(record);
    if (auto* checker = Veldrin::Interface::Game::Pet::PetTimerChecker::instance) {
        checker->Save();
    } else if (const auto timers = registry.TimerResPetCollection()) {
        registry.TimerResPetCollection(timers);
    }
}

namespace {

// A stored figure outside 0 to the species' maximum (hand-edited, or written by a damaged build): a
// pet that cannot die, or one dead without a countdown. Not a number reads as full health, so that
// no tamed pet is lost to it.
void keepWithinLife(const std::string& name, TamePetsInfo& info, float max) {
    float hp = info.HP;
    if (std::isnan(hp)) {
        hp = max;
    }
    hp = std::clamp(hp, 0.0f, max);
    if (hp != info.HP || std::isnan(info.HP)) {
        eng::Log::warning("Load: the tamed \"" + name + "\" had " + std::to_string(info.HP) +
                          " hit points; it has " + std::to_string(hp));
        info.HP = hp;
    }
}

}  // namespace

void MyPlayer::loadPets(const Veldrin::Save::PetsData* record, const Veldrin::Save::SaveTemp* temp) {
    if (record && record->PetCollection) {
        if (std::shared_ptr<PlayerPetCollection> collection = record->PetCollection->GetCollection()) {
            petCollection = *collection;
            // A species the design data no longer has stays in the table, unseen, and is saved again.
            if (std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs()) {
                for (const auto& [name, info] : *petCollection.pets) {
                    const std::shared_ptr<NPCTemplate> species = npcs->GetTemplateByName(name);
                    if (!species) {
                        eng::Log::info("Load: the tamed \"" + name +
                                       "\" has no creature definition; it is kept but not shown");
                    } else if (info) {
                        keepWithinLife(name, *info, static_cast<float>(species->stats.max_hp));
                    }
                }
            }
        }
        return;
    }
    // An older save with an active pet and no table: that species counts as tamed. Without either, the
    // tamed pets stay as they are.
    std::shared_ptr<PlayerPet> saved = (temp && temp->PlayerPet) ? temp->PlayerPet->GetPet() : nullptr;
    if (saved && saved->template_ && saved->HP > 0) {
        petCollection = PlayerPetCollection();
        petCollection.tame(*saved->template_, NPCColorEnum::NORMAL);
        // The table the older save lacked is written at once, as a taming writes it.
        auto written = std::make_shared<Veldrin::Save::PetsData>();
        written->PetCollection = std::make_shared<SavePlayerPetCollection>(petCollection);
        ParseObjects::instance().Pets(written);
    }
}

void MyPlayer::finishStats(const Veldrin::Save::SaveStats* record) {
    // HP, food and oxygen were measured against the maxima of the gear they were saved with, which the
    // recompute rebuilds; rescaling them from the tuning maxima would heal the player or overfill them.
    recomputeStats();
    restoreSavedValues(record ? record->playerStats : XmlSerializableDictionary<StatEnum, float>());
    raiseStatEvents();
}

void MyPlayer::showWeather(const Veldrin::Save::SaveTemp* temp) {
    if (!temp) {
        return;
    }
    // A record that never held a date (the zero date-time) keeps the scene's own time of day.
    if (eng::SkyDome* sky = eng::SkyDome::main(); sky && temp->Cycle.ticks() > 0) {
        setSkyCycle(temp->Cycle, *sky);
    }
    if (WeatherController* weather = WeatherController::Find()) {
        Veldrin::Save::SaveTemp values = *temp;
        mendWeather(values, weather->rainController.get());
        copyWeather(values, *weather);
        if (RainController* rain = weather->rainController.get()) {
            copyRain(values, *rain);
        }
        // The sky fades toward the saved look; the saved rain is kept, not rolled again.
        weather->UpdateClouds();
        weather->UpdateWeatherTargets();
    }
}

void MyPlayer::showGiftTimerAndPose(const Veldrin::Save::SaveTemp* temp) {
    if (PanelInteraction* panel = PanelInteraction::instance(); panel && temp) {
        panel->StartGiftTimer(temp->giftEndTime);
    }
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->SetDeathAnim(false);
    }
}

void MyPlayer::showQuickFood(const Veldrin::Save::SaveTemp* temp) {
    if (PanelFood* food = PanelFood::instance(); food && temp && temp->fast_food) {
        food->SetCurrentFoodByName(*temp->fast_food);
    }
}

void MyPlayer::showBuildButton() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        const SceneIsland* island = SceneIsland::instance;
        if (island && island->CurrentScene && island->CurrentScene->canBuild) {
            panel->BuildButtonOn();
        } else {
            panel->BuildButtonOff();
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Gathering and hunting hits

MyPlayer::GatherHit MyPlayer::GatherDamage(WeaponType resourceType, bool byHp) const {
    GatherHit hit;
    if (byHp) {
        const ItemStack main = items.GetItemInMainArm();
        const ItemStack left = items.GetItemInLeftArm();
        const auto fits = [&](const ItemStack& s) {
            return s && s->itemInfo && s->itemInfo->type == resourceType;
        };
        if (fits(main)) {
            hit.worn.push_back(main->itemInfo->slot);
            float damage = main->itemInfo->getStatValue(StatEnum::ATTACK);
            if (fits(left)) {
                hit.worn.push_back(left->itemInfo->slot);
                damage += left->itemInfo->getStatValue(StatEnum::ATTACK);
            }
            hit.damage = static_cast<int>(damage);
        } else {
            hit.damage = static_cast<int>(stats.GetStatValue(StatEnum::ATTACK));
            if (main || left) {
                // The wrong tool gathers at the weapon list's share of the attack, and every hand wears.
                const std::shared_ptr<ItemCollection> definitions = ParseObjects::instance().items();
                const float k =
                    definitions ? definitions->Properties.GetK(ItemGlobalPropertiesListType::weapon) : 0;
                hit.damage = static_cast<int>(static_cast<float>(hit.damage) * k);
                hit.worn = {EquipedSlot::BothArm, EquipedSlot::LeftArm, EquipedSlot::RightArm};
            }
        }
    }
    hit.damage = std::max(hit.damage, 1);
    return hit;
}

void MyPlayer::ResourceGather(UniqueObject* uniqueObject, const ResourcesTemplate& resourcesTemplate) {
    if (!uniqueObject) {
        return;
    }
    const GatherHit hit =
        GatherDamage(resourcesTemplate.type, resourcesTemplate.type_hp == ResourcesTypeHP::hp);
    const float damage = static_cast<float>(hit.damage);
    const std::shared_ptr<ResourcesTemplateAction> action =
        resources.GetResourceCount(uniqueObject->uniqueId, resourcesTemplate);
    if (!resources.DoAction(action, resourcesTemplate.name, damage)) {
        return;
    }
    // A hit that wears nothing was made by hand: no tool took part.
    const std::shared_ptr<ActionEntityWhereWith> tool =
        hit.worn.empty() ? nullptr : ActionReports::HeldInstrument(items);
    {
        const ActionReports::ItemSource source(
            ActionReports::Named<ActionEntityWhereFromResBase>(resourcesTemplate.name), tool);
        AddItem(ResourceManager::AddItem(resourcesTemplate, damage), "World");
    }
    // The tools wear before the despawn: the selection that ends with it puts a quick-equipped tool
    // back, and the finishing blow would wear nothing.
    if (!hit.worn.empty()) {
        UpdateDurabilityWeapon(damage, hit.worn);
    }
    const int typeId = uniqueObject->typeId;
    if (resources.CheckDespawn(uniqueObject->uniqueId, action, resourcesTemplate)) {
        if (CollectingController* eggs = CollectingController::instance) {
            eggs->CheckCollection(*uniqueObject);
        }
        ActionReports::DestroyResource(resourcesTemplate.name, tool);
        MyAppodeal::ShowInterstitial("Reward_Interstitional");
        statistic->AddResources(typeId);
    }
}

void MyPlayer::PlayerAttackAnimals(UniqueObject* uniqueObject) {
    const float damage = std::max(stats.GetStatValue(StatEnum::ATTACK), 1.0f);
    AttackAnimals(uniqueObject, damage, std::string(), std::string());
    UpdateDurabilityWeapon(damage, {EquipedSlot::BothArm, EquipedSlot::LeftArm, EquipedSlot::RightArm});
}

void MyPlayer::Attack(eng::Transform* attackedObject, float damage, const std::string& itemName,
                      const std::string& petName) {
    if (!attackedObject || !attackedObject->gameObject()->CompareTag("Animals")) {
        return;
    }
    if (UniqueObject* animal = attackedObject->gameObject()->GetComponent<UniqueObject>()) {
        AttackAnimals(animal, damage, itemName, petName);
    }
}

void MyPlayer::AttackAnimals(UniqueObject* uniqueObject, float damage, const std::string& itemName,
                             const std::string& petName) {
    if (!uniqueObject) {
        return;
    }
    const std::shared_ptr<AttackAnimal> animal =
        animals.GetAnimal(uniqueObject->uniqueId, uniqueObject->typeId);
    if (!animal) {
        return;
    }
    WorldEvents::AttackUniqueObject(uniqueObject);
    const bool killed = AnimalsManager::Attack(animal.get(), damage, itemName);
    WorldEvents::AttackObjectPanel(animal->template_->GetNameLocalization(), static_cast<float>(animal->hp),
                                   static_cast<float>(animal->template_->stats.max_hp));
    if (!killed) {
        return;
    }
    statistic->AddKills(uniqueObject->typeId);
    animals.Remove(uniqueObject->uniqueId, statistic->time);
    // A pet's bite kills with the pet; anything else with what the player holds (the bow, not its arrow).
    const std::shared_ptr<ActionEntityWhereWith> killer =
        petName.empty() ? ActionReports::HeldInstrument(items)
                        : ActionReports::Named<ActionEntityWhereWithDino>(petName);
    const std::string& species = animal->template_->name;
    ActionReports::Kill(species, killer);
    RouletteAwards loot = AnimalsManager::AddItem(*animal->template_);
    loot.AddAward(AnimalsManager::AddItem(*animal));
    const ActionReports::ItemSource source(ActionReports::Named<ActionEntityWhereFromDino>(species), killer);
    // Loot pays no pets, bonus ones included.
    const ShopTemplate withBonus =
        EssencesBonusManager::Instance().CheckForBonus(loot.items, loot.moneys, {}, EssenceSourceEnum::dino);
    loot.items = withBonus.items;
    loot.moneys = withBonus.money;
    AddItem(loot, "Dino_Hunt");
    if (eng::Engine::exists()) {
        eng::Observables::Timer(1).Subscribe([alive = std::weak_ptr<int>(alive_), this](std::int64_t) {
            if (alive.lock()) {
                SaveAll();
            }
        });
    }
}
