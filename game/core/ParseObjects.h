#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

class ItemCollection;
class NPCCollection;
class RecipeCollection;
class ResourcesCollection;
class RouletteCollection;
class SceneCollection;
class ShopCollection;
class DefaultCollection;
class EssencesCollection;
class TestCollection;
class DailyRewardCollection;
namespace Veldrin::Interface::RewardedChest {
class RewardChestAward;
}
namespace Assets::Scripts::Parse::NewsCollection {
class NewsCollection;
}

class SavePlayerStatistic;

namespace Veldrin::Incendent {
class IncendentConfigCollection;
class CurrentIncendentsCollection;
class AtomicActionsLog;
}  // namespace Veldrin::Incendent

namespace Veldrin::Save {
class BalanceDataCollection;
class PetResurrectionTimersCollection;
class PetsData;
class SaveBuildings;
class SaveChest;
class SaveDespawnedResources;
class SaveItems;
class SavePlayerPosition;
class SavePurchases;
class SaveStats;
class SaveTemp;
class SaveTutorial;
class SaveUserData;
}  // namespace Veldrin::Save

namespace Veldrin::Timer {
class TimerCollection;
}  // namespace Veldrin::Timer

namespace Veldrin::Interface::Game::Offer {
class OffersCollections;
class CurrentUserOffers;
}  // namespace Veldrin::Interface::Game::Offer
namespace Veldrin::Interface::Game::Sales {
class SalesCollection;
class CurrentUserSale;
}  // namespace Veldrin::Interface::Game::Sales

// The one place through which the game reaches its design documents and the player's saved records.
// Each property loads its object on first use and keeps it; callers get the cached object itself and
// hand the same object back to a setter, which stores it and writes its file at once. A load that
// fails yields null and, for properties with a loaded flag, is not tried again until Reset or the
// property's clear operation.
class ParseObjects {
public:
    static ParseObjects& instance();

    // At every game start and slot load: the flagged properties read afresh on their next use; no
    // object is dropped.
    static void Reset();
    void ResetInit();
    // Before a new game: the next read of the pet resurrection timers reads their file afresh.
    static void Clear();
    void ClearInit();
    // The craft window drops the recipes when it closes.
    void ClearRecipes();
    // The shop window drops the catalogue when it closes.
    void ClearShop();
    // The next read of the offer state reads its file (after a save of it that did not commit).
    void ClearCurrentUserOffers();
    // The roulette window drops its definitions when it closes (its pages keep the tables they hold).
    void ClearRoulette();

    // Design documents.
    std::shared_ptr<ItemCollection> items();
    std::shared_ptr<RecipeCollection> recipes();
    std::shared_ptr<NPCCollection> npcs();
    std::shared_ptr<SceneCollection> scene();
    std::shared_ptr<DefaultCollection> defaultValue();
    std::shared_ptr<TestCollection> isTest();
    // Read once and kept for the process.
    std::shared_ptr<ResourcesCollection> resources();
    // The catalogue of the install's test group ("data/shop" + A, B or IOS).
    std::shared_ptr<ShopCollection> shop();
    // The bonus awards ("data/essenses"), read once for the process: without the document (missing or
    // unreadable) there are none, and the fault is logged once.
    std::shared_ptr<EssencesCollection> Essences();
    // The quest definitions ("data/incendent"), read when the cache is empty. Setting any value only
    // empties the cache, so that the next read loads the document afresh (a new game does that).
    std::shared_ptr<Veldrin::Incendent::IncendentConfigCollection> incendent();
    void incendent(std::shared_ptr<Veldrin::Incendent::IncendentConfigCollection> value);
    // The offer definitions ("data/offer"), read once until Reset: a missing or broken document is
    // reported once and leaves the offers off.
    std::shared_ptr<Veldrin::Interface::Game::Offer::OffersCollections> Offers();
    // The egg roulette's tables ("data/roulette"), read once until ClearRoulette or Reset: a missing or
    // damaged document is reported once and leaves the roulette off (null).
    std::shared_ptr<RouletteCollection> roulette();
    // The timed sales ("data/sales"), read afresh after Reset; a document that does not read stays
    // null (sales are off) until then.
    std::shared_ptr<Veldrin::Interface::Game::Sales::SalesCollection> Sales();

    // The login reward table ("data/daily_rewards"), read on first use and again after
    // ClearDailyReward or Reset; a document that does not read is reported once and stays off for the
    // process.
    std::shared_ptr<DailyRewardCollection> dailyReward();
    void ClearDailyReward();
    // The parachute chest's awards ("data/rewardChestAward"), read once for the process; without the
    // document (missing or unreadable) the chest is off, and the fault is logged once.
    std::shared_ptr<Veldrin::Interface::RewardedChest::RewardChestAward> RewardChest();
    // The news catalogue ("data/news"), read once for the process; a document that does not read
    // leaves the news list empty, its fault logged once.
    std::shared_ptr<Assets::Scripts::Parse::NewsCollection::NewsCollection> News();

    // Saved records.
    std::shared_ptr<Veldrin::Save::BalanceDataCollection> CurrentBalance();
    void CurrentBalance(std::shared_ptr<Veldrin::Save::BalanceDataCollection> value);
    std::shared_ptr<Veldrin::Save::SaveUserData> UserData();
    std::shared_ptr<Veldrin::Save::PetResurrectionTimersCollection> TimerResPetCollection();
    void TimerResPetCollection(std::shared_ptr<Veldrin::Save::PetResurrectionTimersCollection> value);
    std::shared_ptr<Veldrin::Save::PetsData> Pets();
    void Pets(std::shared_ptr<Veldrin::Save::PetsData> value);
    // Region-bound: read again when the island region has changed since the last load.
    std::shared_ptr<Veldrin::Save::SaveBuildings> Buildings();
    void Buildings(std::shared_ptr<Veldrin::Save::SaveBuildings> value);
    std::shared_ptr<Veldrin::Save::SaveChest> Chests();
    void Chests(std::shared_ptr<Veldrin::Save::SaveChest> value);
    // Region-bound.
    std::shared_ptr<Veldrin::Save::SaveDespawnedResources> DespawnedResources();
    void DespawnedResources(std::shared_ptr<Veldrin::Save::SaveDespawnedResources> value);
    std::shared_ptr<Veldrin::Save::SavePurchases> PurchasesSave();
    std::shared_ptr<Veldrin::Save::SaveTutorial> Tutorial();
    void Tutorial(std::shared_ptr<Veldrin::Save::SaveTutorial> value);
    std::shared_ptr<Veldrin::Save::SaveItems> ItemsSave();
    void ItemsSave(std::shared_ptr<Veldrin::Save::SaveItems> value);
    // Region-bound.
    std::shared_ptr<Veldrin::Save::SavePlayerPosition> PlayerPosition();
    void PlayerPosition(std::shared_ptr<Veldrin::Save::SavePlayerPosition> value);
    std::shared_ptr<Veldrin::Save::SaveStats> Stats();
    void Stats(std::shared_ptr<Veldrin::Save::SaveStats> value);
    std::shared_ptr<Veldrin::Save::SaveTemp> Temp();
    void Temp(std::shared_ptr<Veldrin::Save::SaveTemp> value);
    // The quest state and the action log, shared by the three slots; read when the cache is empty,
    // completed with three empty lists per collection; a setter keeps the object and writes its file.
    std::shared_ptr<Veldrin::Incendent::CurrentIncendentsCollection> CurrentUserIncendents();
    void CurrentUserIncendents(std::shared_ptr<Veldrin::Incendent::CurrentIncendentsCollection> value);
    std::shared_ptr<Veldrin::Incendent::AtomicActionsLog> ActionsLog();
    void ActionsLog(std::shared_ptr<Veldrin::Incendent::AtomicActionsLog> value);
    // The offer state of the running world type, read on first use and again after a change of world
    // type; its absent lists but the expired one read as empty. Never null. A setter keeps the object
    // and writes its file (in the caller's open save generation when there is one).
    std::shared_ptr<Veldrin::Interface::Game::Offer::CurrentUserOffers> CurrentUserOffers();
    void CurrentUserOffers(std::shared_ptr<Veldrin::Interface::Game::Offer::CurrentUserOffers> value);
    // Null until the statistics are first saved.
    std::shared_ptr<SavePlayerStatistic> PlayerStatistic();
    void PlayerStatistic(std::shared_ptr<SavePlayerStatistic> value);
    // The play-time timers of every slot, kept across new games and slot changes.
    std::shared_ptr<Veldrin::Timer::TimerCollection> TimerCollection();
    void TimerCollection(std::shared_ptr<Veldrin::Timer::TimerCollection> value);
    // The sale state of the world type being played, each read once and kept for the process (Reset
    // leaves them): the two world types run their sales apart.
    std::shared_ptr<Veldrin::Interface::Game::Sales::CurrentUserSale> CurrentUserSale();
    void CurrentUserSale(std::shared_ptr<Veldrin::Interface::Game::Sales::CurrentUserSale> value);

    // Only instance() makes the one the game uses.
    ParseObjects();
    ParseObjects(const ParseObjects&) = delete;
    ParseObjects& operator=(const ParseObjects&) = delete;
    ~ParseObjects();

private:
    template <class T>
    struct Cached {
        std::shared_ptr<T> value;
        bool loaded = false;
    };

    // The getter rules.
    template <class T, class Load>
    static std::shared_ptr<T> once(Cached<T>& c, Load&& load);
    template <class T, class Load>
    static std::shared_ptr<T> onceOrWhenEmpty(Cached<T>& c, Load&& load);
    template <class T, class Load>
    static std::shared_ptr<T> whenEmpty(Cached<T>& c, Load&& load);
    template <class T, class Load>
    static std::shared_ptr<T> perRegion(Cached<T>& c, std::optional<std::string>& remembered,
                                        bool rememberFirst, Load&& load);
    template <class T, class Save>
    static void store(Cached<T>& c, std::shared_ptr<T> value, Save&& save, const char* what);

    Cached<ItemCollection> items_;
    Cached<RecipeCollection> recipes_;
    Cached<NPCCollection> npcs_;
    Cached<SceneCollection> scene_;
    Cached<DefaultCollection> defaultValue_;
    Cached<TestCollection> isTest_;
    Cached<ResourcesCollection> resources_;
    Cached<ShopCollection> shop_;
    Cached<RouletteCollection> roulette_;
    Cached<EssencesCollection> essences_;
    Cached<Veldrin::Incendent::IncendentConfigCollection> incendent_;
    Cached<Veldrin::Incendent::CurrentIncendentsCollection> currentUserIncendents_;
    Cached<Veldrin::Incendent::AtomicActionsLog> actionsLog_;
    Cached<Veldrin::Interface::Game::Offer::OffersCollections> offers_;
    Cached<Veldrin::Interface::Game::Offer::CurrentUserOffers> currentUserOffers_;
    // The record path the offer state was read from: each world type has its own.
    std::string currentUserOffersPath_;

    Cached<Veldrin::Save::BalanceDataCollection> currentBalance_;
    Cached<Veldrin::Save::SaveUserData> userData_;
    Cached<Veldrin::Save::PetResurrectionTimersCollection> timerResPetCollection_;
    Cached<Veldrin::Save::PetsData> pets_;
    Cached<Veldrin::Save::SaveBuildings> buildings_;
    Cached<Veldrin::Save::SaveChest> chests_;
    Cached<Veldrin::Save::SaveDespawnedResources> despawnedResources_;
    Cached<Veldrin::Save::SavePurchases> purchasesSave_;
    Cached<Veldrin::Save::SaveTutorial> tutorial_;
    Cached<Veldrin::Save::SaveItems> itemsSave_;
    Cached<Veldrin::Save::SavePlayerPosition> playerPosition_;
    Cached<Veldrin::Save::SaveStats> stats_;
    Cached<Veldrin::Save::SaveTemp> temp_;
    Cached<SavePlayerStatistic> playerStatistic_;
    Cached<Veldrin::Timer::TimerCollection> timerCollection_;
    Cached<Veldrin::Interface::Game::Sales::SalesCollection> sales_;
    Cached<DailyRewardCollection> dailyReward_;
    Cached<Veldrin::Interface::RewardedChest::RewardChestAward> rewardChest_;
    Cached<Assets::Scripts::Parse::NewsCollection::NewsCollection> news_;
    // By QualityManager::prefixScene.
    std::map<std::string, Cached<Veldrin::Interface::Game::Sales::CurrentUserSale>> currentUserSale_;

    // The region each region-bound record was loaded for.
    std::optional<std::string> _positionRegion = std::string();
    std::optional<std::string> _loadedRegion = std::string();
    std::optional<std::string> _buildingsRegion;
};
