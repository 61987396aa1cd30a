#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/ShopItemType.h"
#include "game/persistence/GameDifficult.h"
#include "game/persistence/SaveUserData.h"
#include "game/services/Product.h"

struct ShopTemplateActionsMoney;
class RouletteAwards;
class ShopTemplate;

// The one place through which the game reports what the player does. Custom events (a name and
// ordered text parameters) go to DevToDevAnalytics; categorised events (a category and two to four
// labels) are only written to the developer log. Main thread only; no operation reports a failure.
class MyAnalytics {
public:
    // Session and milestones.
    // Once per process, before the analytics wrapper is initialised: counts the session in the
    // preference "SESSION_NUMBER" (0 for the first after installation, which also reports
    // "LAUNCH_FIRST_TIME"). The count reaches storage with the store's next write.
    static void StartSession();
    static void EndSession();
    static void LaunchApp();
    // Once per installation each: the first main-menu start, and the first play completed.
    static void FirstLaunchBegin();
    static void FirstLaunchComplete();

    // A categorised event line: "LogEvent: " + category, then each label after one blank.
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel,
                         const std::string& eventLastSubLabel);

    // A tutorial step: a categorised line, and the custom event "Tutorial" {action "V1", label "Step_N"}.
    static void Tutorial(int step);

    // Money granted from `eventPlace`: gold and sapphire lines in order, up to the first line of any
    // other currency. No lines, no report.
    static void AddCurrency(const std::vector<ShopTemplateActionsMoney>& moneys,
                            const std::string& eventPlace);
    static void AddCurrency(const std::vector<ShopTemplateActionsMoney>* moneys,
                            const std::string& eventPlace);
    // Gold or sapphires spent at `eventPlace` (on `item` when not empty); other currencies are not
    // reported.
    static void SpendCurrency(Currency currency, int count, const std::string& eventPlace,
                              const std::string& item);

    // Bank and offer cards, shop pages and entries. An absent entry reports nothing.
    static void SelectInapp(const std::string& name);
    static void BuyInapp(const std::string& name);
    static void SelectOffer(const std::string& name);
    static void BuyOffer(const std::string& name);
    static void ShopPageView(ShopItemType shopPage, const std::string& place, const std::string& type);
    static void ShopExit(ShopItemType place);
    static void ResourceView(const ShopTemplate* shopTemplate);
    static void ResourceSelect(const ShopTemplate* shopTemplate);
    static void ResourceBuy(const ShopTemplate* shopTemplate, const std::string& place);
    // The shop's page scroller shows page `page` (decimal text) of tab `type`.
    static void ViewPage(const std::string& type, const std::string& page);
    static void ShopAds(const std::string& adsCategory, const std::string& shopCategory,
                        const std::string& itemName);
    // The install's shop test group, reported once when it is drawn.
    static void PlayerEnter(Veldrin::Save::ABTestVersion abCategory);
    static void StartGameOffer();
    static void Purchase(const std::string& eventCategory, const std::string& receipt);
    static void Purchase(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel);
    static void PurchaseError(const std::string& eventCategory, const std::string& receipt);
    static void OfferStatistic(const std::string& eventCategory, const std::string& eventLabel);

    // The walking player, at every physics step: reports only when the world cell changes; the first
    // call of the process only remembers the cell, as does the first one after leaving the grid.
    static void PlayerMove(float x, float y, float z);
    // Where (region and world cell) and of what the player died.
    static void PlayerDie(float x, float y, float z, const std::string& place);

    // Pets.
    // The player holds enough eggs of the species to tame it.
    static void DinoCollected(const std::string& name);
    // A species tamed or bought as a pet, or a pet called out.
    static void DinoTame(const std::string& name);
    static void DinoDied(const std::string& name);
    static void DinoResurrect(const std::string& name);

    // Items and crafting.
    // An item known to the definitions went into the inventory from `place`.
    static void AddItem(const std::string& name, const std::string& place);
    static void EquipItem(const std::string& name);
    static void BrokeItem(const std::string& name);
    static void ThrowItem(const std::string& name);
    static void CraftOpenPage();
    static void CraftRecipeViewed(const std::string& name);
    static void CraftRecipeCraft(const std::string& name);

    // Roulette: `count` eggs opened for `cost`; "try" counts every egg of the process, both
    // roulettes together.
    static void SpinRoulette(Currency currency, int cost, int count);
    // Each line of the bundle those eggs gave: item lines first, then money lines.
    static void RouletteAwards(Currency currency, const ::RouletteAwards& awards);

    // Menu pages, rate-us, gifts, ads, settings, quests.
    static void NewsViewed();
    static void SaveAndExit();
    static void RateUsViewed();
    static void RateUs(int star);
    static void RateUsClosed();
    // `day` is the player's day count + 1.
    static void DailyGift(int day);
    static void ViewShowAds(const std::string& eventCategory, const std::string& type);
    static void RewardShowAds(const std::string& type);
    // A rewarded video of kind `type` failed to show.
    static void ErrorAds(const std::string& type);
    static void SetDifficult(Difficult diff);
    static void QuestStart(const std::string& questName);
    static void QuestComplete(const std::string& questName);
    static void PushOpen(const std::string& name);
    static void TestEvent();

    // Attribution records. No attribution service is connected: the caller drops what is formed.
    using AttributionRecord = std::map<std::string, std::string>;
    static AttributionRecord AppsFlyerLogEvent(const std::string& eventCategory,
                                               const std::string& eventAction, const std::string& eventLabel);
    static AttributionRecord AppsFlyerLogEvent(const std::string& eventCategory,
                                               const std::string& eventAction, const std::string& eventLabel,
                                               const std::string& eventSubLabel);
    static AttributionRecord AppsFlyerLogPurchases(const Product::Metadata& product,
                                                   const std::string& content_type,
                                                   const std::string& content_id);
    // The event-analytics service's own purchase report; none is connected.
    static void DtDPurchase(const Product& purchasedProduct);
};
