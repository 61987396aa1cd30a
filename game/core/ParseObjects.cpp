/*
 * Keeps the game's data tables and save records in memory, reading each when its getter is first
 * called. The getters share four loading helpers that differ in when they read again: after a
 * lowered flag, while the value is empty, or after a change of region. Most setters go through
 * store, which replaces the cached record and writes it to its file. Reset lowers the flags of
 * many entries so that their next getter reads afresh, while the Clear methods drop single
 * entries. Getters can return null when a load fails, except those that build an empty record
 * instead.
 */
#include "game/core/ParseObjects.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/QualityManager.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneCollection.h"
#include "game/core/TestCollection.h"
#include "game/economy/CurrentUserOffers.h"
#include "game/economy/CurrentUserSale.h"
#include "game/economy/DailyRewardCollection.h"
#include "game/economy/EssencesCollection.h"
#include "game/economy/OffersCollections.h"
#include "game/economy/RewardChestAward.h"
#include "game/economy/RouletteCollection.h"
#include "game/economy/SalesCollection.h"
#include "game/economy/ShopCollection.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/persistence/SavePurchases.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/persistence/SaveTutorial.h"
#include "game/persistence/SaveUserData.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/TimerCollection.h"
#include "game/services/NewsCollection.h"
#include "game/world/ResourcesCollection.h"
#include "game/world/SceneIsland.h"

using namespace Veldrin::Save;
using Veldrin::Incendent::AtomicActionsLog;
using Veldrin::Incendent::CurrentIncendentsCollection;
using Veldrin::Incendent::IncendentConfigCollection;
namespace OfferRecords = Veldrin::Interface::Game::Offer;
using Veldrin::Interface::Game::Sales::SalesCollection;

namespace {

// A function-local static, so it is ready whenever it is first asked for, and both instance() and
// the reset hook reach the same pointer.
std::unique_ptr<ParseObjects>& slot() {
    static std::unique_ptr<ParseObjects> instance;
    return instance;
}

// Tests start every case without cached documents or records.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { slot().reset(); }), true);

}  // namespace

ParseObjects::ParseObjects() = default;
ParseObjects::~ParseObjects() = default;

// Creates the object on demand, also after the reset hook has destroyed it. A reference kept from
// before such a reset is no longer valid.
ParseObjects& ParseObjects::instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<ParseObjects>();
    }
    return *s;
}

// One attempt per raised flag: a null result is remembered and returned without another load. When
// the flag is lowered, the old value stays until the next call replaces it, with null if that load
// fails.
template <class T, class Load>
std::shared_ptr<T> ParseObjects::once(Cached<T>& c, Load&& load) {
    if (!c.loaded) {
        // Set first, so that a failing load is not tried again until the flag is cleared.
        c.loaded = true;
        c.value = load();
    }
    return c.value;
}

// Like once, but a null result is not remembered: each call tries again until a load succeeds.
// Lowering the flag also forces a fresh read.
template <class T, class Load>
std::shared_ptr<T> ParseObjects::onceOrWhenEmpty(Cached<T>& c, Load&& load) {
    if (!c.loaded || !c.value) {
        c.loaded = true;
        c.value = load();
    }
    return c.value;
}

// Ignores the loaded flag, so lowering it has no effect on entries read this way. They are read
// again when the value itself is emptied.
template <class T, class Load>
std::shared_ptr<T> ParseObjects::whenEmpty(Cached<T>& c, Load&& load) {
    if (!c.value) {
        c.value = load();
    }
    return c.value;
}

// Returns the cached record while the flag is up, the value is set and the region is the one
// remembered; otherwise it loads. The remembered region starts empty and equals no name, so the
// first call loads. With rememberFirst the loader runs with the new region already noted; without
// it the old one stands until the load returns. A null result is tried again at the next call.
template <class T, class Load>
std::shared_ptr<T> ParseObjects::perRegion(Cached<T>& c, std::optional<std::string>& remembered,
                                           bool rememberFirst, Load&& load) {
    // Taken once before the load, so the region noted is the one at the time of the call even if
    // the load changes the current one.
    const std::string region = SceneIsland::CurrentRegion();
    if (c.loaded && c.value && remembered == region) {
        return c.value;
    }
    c.loaded = true;
    if (rememberFirst) {
        remembered = region;
    }
    c.value = load();
    if (!rememberFirst) {
        remembered = region;
    }
    return c.value;
}

// Leaves the loaded flag alone. If it is down, a getter that checks it still reads the file, which
// by then holds what save wrote.
template <class T, class Save>
void ParseObjects::store(Cached<T>& c, std::shared_ptr<T> value, Save&& save, const char* what) {
    c.value = std::move(value);
    // The cached record is gone but its file stays, so a getter that reloads on empty brings the
    // old contents back.
    if (!c.value) {
        eng::Log::warning(std::string("ParseObjects: ") + what + " set to nothing; no file written");
        return;
    }
    save(*c.value);
}

void ParseObjects::Reset() {
    instance().ResetInit();
}

// Lowers flags and mostly keeps the values, which the next getter call replaces. Callers still
// holding an old shared_ptr keep a valid object, but their changes no longer reach the record read
// afresh, so anything worth keeping must be saved before this. Entries read through whenEmpty are
// not touched, nor are the current offers, news, essences, resources, scenes and the reward chest.
void ParseObjects::ResetInit() {
    items_.loaded = false;
    timerResPetCollection_.loaded = false;
    recipes_.loaded = false;
    npcs_.loaded = false;
    playerPosition_.loaded = false;
    playerStatistic_.loaded = false;
    itemsSave_.loaded = false;
    purchasesSave_.loaded = false;
    tutorial_.loaded = false;
    despawnedResources_.loaded = false;
    stats_.loaded = false;
    temp_.loaded = false;
    pets_.loaded = false;
    buildings_.loaded = false;
    chests_.loaded = false;
    defaultValue_.loaded = false;
    isTest_.loaded = false;
    shop_.loaded = false;
    // Dropped at once instead of at the next read, unlike most entries here.
    offers_.value.reset();
    offers_.loaded = false;
    sales_.loaded = false;
    ClearDailyReward();
    roulette_.loaded = false;
}

// Much narrower than Reset: it drops the pet resurrection timers and nothing else.
void ParseObjects::Clear() {
    instance().ClearInit();
}

void ParseObjects::ClearInit() {
    // Only read afresh: the new game empties its own slot's timers (PetTimerChecker::ClearSlot), and a
    // first read of nothing would have the next save wipe the other two slots' as well.
    timerResPetCollection_.value.reset();
    timerResPetCollection_.loaded = false;
}

// Both parts must go together: with the value emptied and the flag still up, once would keep
// returning null.
void ParseObjects::ClearRecipes() {
    recipes_.value.reset();
    recipes_.loaded = false;
}

void ParseObjects::ClearShop() {
    shop_.value.reset();
    shop_.loaded = false;
}

void ParseObjects::ClearRoulette() {
    roulette_.value.reset();
    roulette_.loaded = false;
}

std::shared_ptr<RouletteCollection> ParseObjects::roulette() {
    return once(roulette_, [] { return RouletteCollection::LoadFromTextAsset("data/roulette"); });
}

// Emptying the value is enough, because the getter tests the value and the path and not the flag.
void ParseObjects::ClearCurrentUserOffers() {
    currentUserOffers_.value.reset();
}

std::shared_ptr<ItemCollection> ParseObjects::items() {
    return once(items_, [] { return ItemCollection::LoadFromTextAsset("data/items"); });
}

std::shared_ptr<RecipeCollection> ParseObjects::recipes() {
    return once(recipes_, [] { return RecipeCollection::LoadFromTextAsset("data/recipes"); });
}

// The table depends on the user's test group, and a missing user record counts as group A. The
// group is looked up at load time, so a later change of group shows after ClearShop or Reset.
std::shared_ptr<ShopCollection> ParseObjects::shop() {
    return once(shop_, [this] {
        const std::shared_ptr<SaveUserData> user = UserData();
        const ABTestVersion group = user ? user->AbTest : ABTestVersion::A;
        return ShopCollection::LoadFromTextAsset("data/shop" + eng::enumName(group));
    });
}

std::shared_ptr<DailyRewardCollection> ParseObjects::dailyReward() {
    return once(dailyReward_, [] { return DailyRewardCollection::LoadFromTextAsset("data/daily_rewards"); });
}

void ParseObjects::ClearDailyReward() {
    // A table that did not read stays off, so that its fault is not reported at every check.
    if (dailyReward_.value) {
        dailyReward_.value.reset();
        dailyReward_.loaded = false;
    }
}

std::shared_ptr<Veldrin::Interface::RewardedChest::RewardChestAward> ParseObjects::RewardChest() {
    return once(rewardChest_, [] {
        return Veldrin::Interface::RewardedChest::RewardChestAward::LoadFromTextAsset(
            "data/rewardChestAward");
    });
}

std::shared_ptr<Assets::Scripts::Parse::NewsCollection::NewsCollection> ParseObjects::News() {
    return once(news_, [] {
        return Assets::Scripts::Parse::NewsCollection::NewsCollection::LoadFromTextAsset("data/news");
    });
}

std::shared_ptr<EssencesCollection> ParseObjects::Essences() {
    return once(essences_, [] { return EssencesCollection::LoadFromTextAsset("data/essenses"); });
}

// A table that fails to read is tried again at every call, unlike the tables read through once.
std::shared_ptr<IncendentConfigCollection> ParseObjects::incendent() {
    return whenEmpty(incendent_,
                     [] { return IncendentConfigCollection::LoadFromTextAsset("data/incendent"); });
}

// Acts as a clear: the argument is not used, and the next getter call reads the table again.
void ParseObjects::incendent(std::shared_ptr<IncendentConfigCollection>) {
    incendent_.value.reset();
    incendent_.loaded = false;
}

// Does not return null: when loading fails, an empty state takes its place and is cached, so the
// error is logged once and not at each call. CompleteSlots runs on loaded and fresh states alike,
// before any caller sees them.
std::shared_ptr<CurrentIncendentsCollection> ParseObjects::CurrentUserIncendents() {
    return whenEmpty(currentUserIncendents_, [] {
        auto state = CurrentIncendentsCollection::LoadFromPersistentData("data");
        if (!state) {
            // Not even the initial file could be written: the quests run without a file.
            eng::Log::error("ParseObjects: the quest state cannot be read or written; it starts empty");
            state = std::make_shared<CurrentIncendentsCollection>();
        }
        state->CompleteSlots();
        return state;
    });
}

// The record is stored as given. CompleteSlots belongs to the read path, so the caller hands over
// a state with its slots in place.
void ParseObjects::CurrentUserIncendents(std::shared_ptr<CurrentIncendentsCollection> value) {
    store(currentUserIncendents_, std::move(value), &CurrentIncendentsCollection::SaveCurrentIncendents,
          "CurrentUserIncendents");
}

std::shared_ptr<OfferRecords::OffersCollections> ParseObjects::Offers() {
    return once(offers_, [] { return OfferRecords::OffersCollections::LoadFromTextAsset("data/offer"); });
}

// The cache is tied to the file path. When Path() gives a different result from the one
// remembered, the cached state belongs to another file and the state for the new path is read
// instead. The loaded flag plays no part.
std::shared_ptr<OfferRecords::CurrentUserOffers> ParseObjects::CurrentUserOffers() {
    const std::string path = OfferRecords::CurrentUserOffers::Path();
    if (!currentUserOffers_.value || currentUserOffersPath_ != path) {
        auto state = OfferRecords::CurrentUserOffers::LoadFromPersistentData();
        if (!state) {
            // Not even the empty state could be written: the offers run without a file.
            eng::Log::error("ParseObjects: the offer state cannot be read or written; it starts empty");
            state = std::make_shared<OfferRecords::CurrentUserOffers>();
        }
        state->CompleteLists();
        // Value and path change together, after the lists are complete, so the path on record is
        // the one this state was read for.
        currentUserOffers_.value = std::move(state);
        currentUserOffersPath_ = path;
    }
    return currentUserOffers_.value;
}

// The path is noted first. Otherwise the next getter could see a mismatch and replace the record
// just set with one read from the file.
void ParseObjects::CurrentUserOffers(std::shared_ptr<OfferRecords::CurrentUserOffers> value) {
    currentUserOffersPath_ = OfferRecords::CurrentUserOffers::Path();
    store(currentUserOffers_, std::move(value), &OfferRecords::CurrentUserOffers::SaveCurrentUserOffers,
          "CurrentUserOffers");
}

// As with the quest state, a failed load yields an empty log that is cached, so callers get a
// usable object.
std::shared_ptr<AtomicActionsLog> ParseObjects::ActionsLog() {
    return whenEmpty(actionsLog_, [] {
        auto log = AtomicActionsLog::LoadFromPersistentData("data");
        if (!log) {
            eng::Log::error("ParseObjects: the action log cannot be read or written; it starts empty");
            log = std::make_shared<AtomicActionsLog>();
            // No loader has run for this log, so its slot list has to be created here.
            log->AtomicActionsSlot.emplace(3);
        }
        return log;
    });
}

void ParseObjects::ActionsLog(std::shared_ptr<AtomicActionsLog> value) {
    store(actionsLog_, std::move(value), &AtomicActionsLog::SaveCurrentIncendents, "ActionsLog");
}

std::shared_ptr<NPCCollection> ParseObjects::npcs() {
    return once(npcs_, [] { return NPCCollection::LoadFromTextAsset("data/npcs"); });
}

std::shared_ptr<ResourcesCollection> ParseObjects::resources() {
    return once(resources_, [] { return ResourcesCollection::LoadFromTextAsset("data/resources"); });
}

// The quality levels are converted inside the loader, so this happens once per read and callers
// receive definitions that are ready to use. A document that fails to load is remembered as null.
std::shared_ptr<SceneCollection> ParseObjects::scene() {
    return once(scene_, [] {
        auto scenes = SceneCollection::LoadFromTextAsset("data/scenes");
        if (scenes) {
            for (auto& definition : scenes->Scenes) {
                for (AdditionalScene& extra : definition->additional_scene) {
                    // Bad pieces were reported with their line when the document was read.
                    extra.ConvertQualityLevels();
                }
            }
        }
        return scenes;
    });
}

std::shared_ptr<DefaultCollection> ParseObjects::defaultValue() {
    return once(defaultValue_, [] { return DefaultCollection::LoadFromTextAsset("data/default_value"); });
}

std::shared_ptr<TestCollection> ParseObjects::isTest() {
    return once(isTest_, [] { return TestCollection::LoadFromTextAsset("data/test"); });
}

// No empty record is built here: a failed load returns null and is tried again at the next call.
std::shared_ptr<BalanceDataCollection> ParseObjects::CurrentBalance() {
    return whenEmpty(currentBalance_, [] { return BalanceDataCollection::LoadFromPersistentData(); });
}

void ParseObjects::CurrentBalance(std::shared_ptr<BalanceDataCollection> value) {
    store(currentBalance_, std::move(value), &BalanceDataCollection::SaveCurrentBalance, "CurrentBalance");
}

std::shared_ptr<Veldrin::Timer::TimerCollection> ParseObjects::TimerCollection() {
    return whenEmpty(timerCollection_,
                     [] { return Veldrin::Timer::TimerCollection::LoadFromPersistentData(); });
}

void ParseObjects::TimerCollection(std::shared_ptr<Veldrin::Timer::TimerCollection> value) {
    store(timerCollection_, std::move(value), &Veldrin::Timer::TimerCollection::SaveTimers,
          "TimerCollection");
}

// The loader of shop() calls this and allows for null, as other callers must. Reset does not make
// it read again.
std::shared_ptr<SaveUserData> ParseObjects::UserData() {
    return whenEmpty(userData_, [] { return SaveUserData::LoadFromPersistentData(); });
}

// Read again after Reset, after Clear, or while the last read gave nothing.
std::shared_ptr<PetResurrectionTimersCollection> ParseObjects::TimerResPetCollection() {
    return onceOrWhenEmpty(timerResPetCollection_,
                           [] { return PetResurrectionTimersCollection::LoadFromPersistentData(); });
}

void ParseObjects::TimerResPetCollection(std::shared_ptr<PetResurrectionTimersCollection> value) {
    store(timerResPetCollection_, std::move(value), &PetResurrectionTimersCollection::SaveTimers,
          "TimerResPetCollection");
}

// Here the new region is noted after the load, so while the loader runs _loadedRegion still names
// the previous region.
std::shared_ptr<SaveDespawnedResources> ParseObjects::DespawnedResources() {
    return perRegion(despawnedResources_, _loadedRegion, false,
                     [] { return SaveDespawnedResources::LoadFromPersistentData(); });
}

// Does not touch the remembered region. The record set here is returned while that region is still
// current and the flag is up; otherwise the next getter reads the file.
void ParseObjects::DespawnedResources(std::shared_ptr<SaveDespawnedResources> value) {
    store(despawnedResources_, std::move(value), &SaveDespawnedResources::SaveCurrentDespawnedResources,
          "DespawnedResources");
}

std::shared_ptr<SavePurchases> ParseObjects::PurchasesSave() {
    return onceOrWhenEmpty(purchasesSave_, [] { return SavePurchases::LoadFromPersistentData(); });
}

std::shared_ptr<SaveTutorial> ParseObjects::Tutorial() {
    return onceOrWhenEmpty(tutorial_, [] { return SaveTutorial::LoadFromPersistentData(); });
}

void ParseObjects::Tutorial(std::shared_ptr<SaveTutorial> value) {
    store(tutorial_, std::move(value), &SaveTutorial::SaveCurrentTutorial, "Tutorial");
}

// A failed read stays null until Reset lowers the flag or a record is set.
std::shared_ptr<PetsData> ParseObjects::Pets() {
    return once(pets_, [] { return PetsData::LoadFromPersistentData(); });
}

void ParseObjects::Pets(std::shared_ptr<PetsData> value) {
    store(pets_, std::move(value), &PetsData::SaveCurrentPets, "Pets");
}

// Keeps its own remembered region, as do the despawned resources and the player position. With one
// shared between them, the first getter called after a change of region would hide the change from
// the other two.
std::shared_ptr<SaveBuildings> ParseObjects::Buildings() {
    return perRegion(buildings_, _buildingsRegion, true,
                     [] { return SaveBuildings::LoadFromPersistentData(); });
}

void ParseObjects::Buildings(std::shared_ptr<SaveBuildings> value) {
    store(buildings_, std::move(value), &SaveBuildings::SaveCurrentBuildings, "Buildings");
}

std::shared_ptr<SaveChest> ParseObjects::Chests() {
    return once(chests_, [] { return SaveChest::LoadFromPersistentData(); });
}

void ParseObjects::Chests(std::shared_ptr<SaveChest> value) {
    store(chests_, std::move(value), &SaveChest::SaveCurrentChest, "Chests");
}

// Read once per Reset, so changes made to the shared record stay visible to later callers until
// then, whether or not they have been saved.
std::shared_ptr<SaveItems> ParseObjects::ItemsSave() {
    return once(itemsSave_, [] { return SaveItems::LoadFromPersistentData(); });
}

void ParseObjects::ItemsSave(std::shared_ptr<SaveItems> value) {
    store(itemsSave_, std::move(value), &SaveItems::SaveCurrentItems, "ItemsSave");
}

std::shared_ptr<SavePlayerPosition> ParseObjects::PlayerPosition() {
    return perRegion(playerPosition_, _positionRegion, true,
                     [] { return SavePlayerPosition::LoadFromPersistentData(); });
}

void ParseObjects::PlayerPosition(std::shared_ptr<SavePlayerPosition> value) {
    store(playerPosition_, std::move(value), &SavePlayerPosition::SaveCurrentPosition, "PlayerPosition");
}

std::shared_ptr<SaveStats> ParseObjects::Stats() {
    return onceOrWhenEmpty(stats_, [] { return SaveStats::LoadFromPersistentData(); });
}

void ParseObjects::Stats(std::shared_ptr<SaveStats> value) {
    store(stats_, std::move(value), &SaveStats::SaveCurrentStats, "Stats");
}

std::shared_ptr<SaveTemp> ParseObjects::Temp() {
    return onceOrWhenEmpty(temp_, [] { return SaveTemp::LoadFromPersistentData(); });
}

void ParseObjects::Temp(std::shared_ptr<SaveTemp> value) {
    store(temp_, std::move(value), &SaveTemp::SaveCurrentTemp, "Temp");
}

std::shared_ptr<SavePlayerStatistic> ParseObjects::PlayerStatistic() {
    return once(playerStatistic_, [] { return SavePlayerStatistic::LoadFromPersistentData(); });
}

void ParseObjects::PlayerStatistic(std::shared_ptr<SavePlayerStatistic> value) {
    store(playerStatistic_, std::move(value), &SavePlayerStatistic::SaveCurrentStatistic, "PlayerStatistic");
}

std::shared_ptr<SalesCollection> ParseObjects::Sales() {
    return once(sales_, [] { return SalesCollection::LoadFromTextAsset(SalesCollection::kPath); });
}

// Holds a separate record for each value of prefixScene, so after a change of prefix the getter
// loads or returns that prefix's own record and the earlier one stays cached. A failed load is
// replaced by a fresh state, so the result is not null.
std::shared_ptr<Veldrin::Interface::Game::Sales::CurrentUserSale> ParseObjects::CurrentUserSale() {
    return whenEmpty(currentUserSale_[QualityManager::prefixScene()], [] {
        auto state = Veldrin::Interface::Game::Sales::CurrentUserSale::LoadFromPersistentData();
        if (!state) {
            // Not even the fresh state could be written: the sales run without a file.
            eng::Log::error("ParseObjects: the sale state cannot be read or written; it starts fresh");
            state = std::make_shared<Veldrin::Interface::Game::Sales::CurrentUserSale>();
        }
        return state;
    });
}

// The prefix is looked up at the time of the call, so a record fetched under one prefix must be
// set before the prefix changes, or it lands in the other one's place.
void ParseObjects::CurrentUserSale(std::shared_ptr<Veldrin::Interface::Game::Sales::CurrentUserSale> value) {
    store(currentUserSale_[QualityManager::prefixScene()], std::move(value),
          &Veldrin::Interface::Game::Sales::CurrentUserSale::SaveCurrentUserSales, "CurrentUserSale");
}
