/*
 * Turns calls from the game into named reports on two channels: custom events go through send or
 * sendId to DevToDevAnalytics, and categorised lines end in the three-label LogEvent, which writes
 * to MyDebug. Some calls use one channel and some both, so a new report has to choose. State that
 * outlives a call is small: the Counters for movement and roulette, the session number in the
 * preferences, and the first-launch flags behind MyGameManager. Missing shop entries and
 * unreported currencies are filtered here, so callers need not check for them.
 */
#include "game/services/MyAnalytics.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "game/core/MyDebug.h"
#include "game/core/MyGameManager.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/ShopTemplate.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldRooms.h"
#include "platform/text/Numbers.h"

namespace {

constexpr const char* kSessionKey = "SESSION_NUMBER";
constexpr const char* kShop = "Shop and bank";

// Process-wide counters: they start with the process and are never saved. Only a test's reset of the
// engine's singletons starts them again.
struct Counters {
    // The world cell where the movement report last saw the player; -1 until it has.
    int fromID = -1;
    // Roulette eggs opened since the process started, both roulettes together.
    int RouletteGoldTry = 0;
};

// The static is built on the first call, so its use does not depend on the order in which source
// files are initialised.
Counters& counters() {
    static Counters instance;
    return instance;
}

// The variable exists for its initialiser, which registers the hook before main code runs; the
// comma operator turns the call into a value to store. The hook assigns over the same object, so
// references to the counters stay valid.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { counters() = Counters{}; }), true);

// Works for enums whose FieldTraits offers a static format; the text it gives goes into the
// reports.
template <typename E>
std::string nameOf(E value) {
    return eng::FieldTraits<E>::format(value);
}

// The world cell of the position, -1 outside the grid or in a region without one.
int cellAt(float x, float y, float z) {
    return WorldRooms::instance ? WorldRooms::instance->PositionCellId(eng::Vector3{x, y, z}) : -1;
}

// "Island_1_7": the current region and a world cell.
std::string regionCell(int cell) {
    // Cell -1 is not filtered out, so a position off the grid reads "Island_1_-1".
    return SceneIsland::CurrentRegion() + "_" + std::to_string(cell);
}

void send(const std::string& name, const std::vector<DevToDevParam>& params) {
    DevToDevAnalytics::CustomEvent(name, params);
}

void sendId(const std::string& name, const std::string& id) {
    send(name, {{"id", id}});
}

// Roulette events are named after the gold roulette or, for any other currency, the sapphire one.
std::string rouletteEvent(Currency currency, const char* what) {
    // GOLD with "SPIN" gives "ROULETTE_GOLD_SPIN"; SpinRoulette and RouletteAwards both build
    // their names here, so the two stay alike.
    return std::string(currency == Currency::GOLD ? "ROULETTE_GOLD_" : "ROULETTE_CRYSTAL_") + what;
}

// Shared by the view and select reports. The custom event carries the entry's name field, while
// the log line carries the text of GetNameNotLocalization, so the two need not match.
void reportEntry(const ShopTemplate* shopTemplate, const char* event, const char* action) {
    if (!shopTemplate) {
        return;
    }
    sendId(event, shopTemplate->name);
    MyAnalytics::LogEvent(kShop, "Shop", action, shopTemplate->GetNameNotLocalization());
}

// Both ShopPageView and ShopExit ask this, so that a page's view and exit events fall in the same
// family.
bool isBank(ShopItemType page) {
    return page == ShopItemType::GOLD || page == ShopItemType::SAPPHIRE;
}

}  // namespace

// --- session and milestones ---

void MyAnalytics::StartSession() {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    int n = 0;
    if (prefs.hasKey(kSessionKey)) {
        const int stored = prefs.getInt(kSessionKey, -1);
        // The first start stores 0, the second reads 0 and stores 1, and so on. At INT_MAX the
        // number stays put, since adding one would overflow a signed int, which is undefined.
        n = stored == INT_MAX ? stored : stored + 1;
    } else {
        DevToDevAnalytics::CustomEvent("LAUNCH_FIRST_TIME");
    }
    // No write here: the count reaches storage with the store's next save, as every start did.
    prefs.setInt(kSessionKey, n);
    send("LAUNCH_SESSION_START", {{"session", n}});
}

void MyAnalytics::EndSession() {}

void MyAnalytics::LaunchApp() {}

void MyAnalytics::FirstLaunchBegin() {
    // The flag is cleared before the line is logged, so later calls find it false and do nothing.
    if (MyGameManager::firstLaunchBegin()) {
        MyGameManager::firstLaunchBegin(false);
        LogEvent("Retention", "First_play", "Begin");
    }
}

void MyAnalytics::FirstLaunchComplete() {
    // Uses its own flag, so completion is logged once whether or not the beginning was.
    if (MyGameManager::firstLaunchComplete()) {
        MyGameManager::firstLaunchComplete(false);
        LogEvent("Retention", "First_play", "Complete");
    }
}

// --- categorised lines ---

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel) {
    // Every categorised line passes here, as the longer overloads join their labels and call down
    // to this one. An empty label still leaves its blank in the line.
    MyDebug::Log("LogEvent: " + eventCategory + " " + eventAction + " " + eventLabel);
}

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel, const std::string& eventSubLabel) {
    LogEvent(eventCategory, eventAction, eventLabel + " " + eventSubLabel);
}

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel, const std::string& eventSubLabel,
                           const std::string& eventLastSubLabel) {
    // Joins the last two labels and hands the rest on: "A", "B", "c", "d", "e" becomes "LogEvent:
    // A B c d e".
    LogEvent(eventCategory, eventAction, eventLabel, eventSubLabel + " " + eventLastSubLabel);
}

void MyAnalytics::Tutorial(int step) {
    // Step 3 gives "Step_3" on both channels, so the label is built once.
    const std::string label = "Step_" + std::to_string(step);
    LogEvent("Tutorial", "V1", label);
    // The tutorial's funnel is read from the event stream, so its steps go there as well.
    send("Tutorial", {{"action", "V1"}, {"label", label}});
}

// --- money ---

void MyAnalytics::AddCurrency(const std::vector<ShopTemplateActionsMoney>& moneys,
                              const std::string& eventPlace) {
    for (const ShopTemplateActionsMoney& line : moneys) {
        const char* kind = line.currency == Currency::GOLD       ? "_SOFT_GAINED"
                           : line.currency == Currency::SAPPHIRE ? "_HARD_GAINED"
                                                                 : nullptr;
        if (!kind) {
            // Ends the whole report instead of skipping one line: with gold 100, another currency
            // 5 and sapphire 10, just the gold is sent.
            return;
        }
        send(std::string("CURRENCY") + kind, {{"count", line.amount}, {"place", eventPlace}});
    }
}

void MyAnalytics::AddCurrency(const std::vector<ShopTemplateActionsMoney>* moneys,
                              const std::string& eventPlace) {
    // Lets a caller whose entry has no money list pass null without a check.
    if (moneys) {
        AddCurrency(*moneys, eventPlace);
    }
}

void MyAnalytics::SpendCurrency(Currency currency, int count, const std::string& eventPlace,
                                const std::string& item) {
    if (currency != Currency::GOLD && currency != Currency::SAPPHIRE) {
        return;
    }
    std::vector<DevToDevParam> params;
    // The item is left out altogether when empty rather than sent as blank text; when present it
    // comes first, before count and place.
    if (!item.empty()) {
        params.emplace_back("item", item);
    }
    params.emplace_back("count", count);
    params.emplace_back("place", eventPlace);
    send(currency == Currency::GOLD ? "CURRENCY_SOFT_RECIEVED" : "CURRENCY_HARD_RECIEVED", params);
}

// --- shop ---

void MyAnalytics::SelectInapp(const std::string& name) {
    sendId("BANK_PACK_SELECT", name);
    LogEvent(kShop, "Bank", "Select", name);
}

void MyAnalytics::BuyInapp(const std::string& name) {
    sendId("BANK_PACK_BUY", name);
    LogEvent(kShop, "Bank", "Buy", name);
}

void MyAnalytics::SelectOffer(const std::string& name) {
    sendId("OFFER_PACK_SELECT", name);
    LogEvent(kShop, "Offer", "Select", name);
}

// Logs through Purchase, so the line falls under "Purchases" and not under the shop category that
// SelectOffer uses. The offer's name takes the place of the receipt.
void MyAnalytics::BuyOffer(const std::string& name) {
    sendId("OFFER_PACK_BUY", name);
    Purchase("Offer", name);
}

void MyAnalytics::ShopPageView(ShopItemType shopPage, const std::string& place, const std::string& type) {
    // Three families: gold and sapphire pages count as bank, ITEM as shop, and every other value
    // as offer. A new page type would therefore be reported as an offer until it gets a branch
    // here and in ShopExit. Just the bank event carries the type.
    if (isBank(shopPage)) {
        send("BANK_PAGE_VIEW", {{"from", place}, {"type", type}});
    } else {
        send(shopPage == ShopItemType::ITEM ? "SHOP_PAGE_VIEW" : "OFFER_PAGE_VIEW", {{"from", place}});
    }
    LogEvent(kShop, place + "_Transition", "");
}

void MyAnalytics::ShopExit(ShopItemType place) {
    LogEvent(kShop, "Shop_Exit", nameOf(place));
    // Splits pages as ShopPageView does; the page's own name appears in the log line alone.
    DevToDevAnalytics::CustomEvent(isBank(place)                 ? "BANK_PAGE_EXIT"
                                   : place == ShopItemType::ITEM ? "SHOP_PAGE_EXIT"
                                                                 : "OFFER_PAGE_EXIT");
}

void MyAnalytics::ResourceView(const ShopTemplate* shopTemplate) {
    reportEntry(shopTemplate, "SHOP_PACK_VIEW", "View");
}

void MyAnalytics::ResourceSelect(const ShopTemplate* shopTemplate) {
    reportEntry(shopTemplate, "SHOP_PACK_SELECT", "Select");
}

// Repeats the null check of reportEntry instead of calling it, because the log line here has the
// place as one more label.
void MyAnalytics::ResourceBuy(const ShopTemplate* shopTemplate, const std::string& place) {
    if (!shopTemplate) {
        return;
    }
    sendId("SHOP_PACK_BUY", shopTemplate->name);
    LogEvent(kShop, "Shop", "Buy", shopTemplate->GetNameNotLocalization(), place);
}

void MyAnalytics::ViewPage(const std::string& type, const std::string& page) {
    // Type and page are joined without a separator: "Tab" and "2" read "Tab2".
    LogEvent(kShop, "Bank", "View", type + page);
}

void MyAnalytics::ShopAds(const std::string& adsCategory, const std::string& shopCategory,
                          const std::string& itemName) {
    // With no category the shorter overload is used, so the line does not carry a double blank.
    if (shopCategory.empty()) {
        LogEvent(kShop, adsCategory, itemName);
    } else {
        LogEvent(kShop, adsCategory, shopCategory, itemName);
    }
}

// Any version other than B is logged as A.
void MyAnalytics::PlayerEnter(Veldrin::Save::ABTestVersion abCategory) {
    // The trailing blank of the A label is what the reports have always carried.
    LogEvent(kShop, "ABTest",
             abCategory == Veldrin::Save::ABTestVersion::B ? "Player_B_Enter" : "Player_A_Enter ");
}

void MyAnalytics::StartGameOffer() {
    LogEvent(kShop, "StartGame_Offer_Transition", "");
}

void MyAnalytics::Purchase(const std::string& eventCategory, const std::string& receipt) {
    LogEvent("Purchases", eventCategory, receipt);
}

void MyAnalytics::Purchase(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel) {
    LogEvent("Purchases", eventCategory, eventAction, eventLabel);
}

void MyAnalytics::PurchaseError(const std::string& eventCategory, const std::string& receipt) {
    LogEvent("Purchase Error", eventCategory, receipt);
}

void MyAnalytics::OfferStatistic(const std::string& eventCategory, const std::string& eventLabel) {
    LogEvent("Offer", eventCategory, eventLabel);
}

// --- world ---

void MyAnalytics::PlayerMove(float x, float y, float z) {
    const int cell = cellAt(x, y, z);
    // A reference, so the assignments below write to the shared counter and last until the next
    // call.
    int& fromID = counters().fromID;
    // Suppose the calls see cells 7, 7, 8, -1, 9. The first 7 is stored, the second does nothing,
    // 8 sends a move from 7 to 8, and -1 sends a move from 8 to -1. The 9 then finds -1 stored and
    // is taken as a new starting point without an event.
    if (fromID == -1) {
        fromID = cell;
        return;
    }
    if (cell != fromID) {
        send("WORLD_LOCATION_ENTER", {{"from", regionCell(fromID)}, {"to", regionCell(cell)}});
        fromID = cell;
    }
}

// Leaves the movement counter alone, so the next PlayerMove still compares with the last cell
// walked.
void MyAnalytics::PlayerDie(float x, float y, float z, const std::string& place) {
    send("WORLD_LOCATION_DEATH", {{"in", regionCell(cellAt(x, y, z))}, {"cause", place}});
}

// --- pets ---

void MyAnalytics::DinoCollected(const std::string& name) {
    sendId("DINO_EGG_COLLECTED", name);
}

void MyAnalytics::DinoTame(const std::string& name) {
    sendId("DINO_TAME", name);
    LogEvent("Dinosaurs", "Tame", name);
}

void MyAnalytics::DinoDied(const std::string& name) {
    sendId("DINO_DIED", name);
    LogEvent("Dinosaurs", "Died", name);
}

void MyAnalytics::DinoResurrect(const std::string& name) {
    sendId("DINO_RESSURRECTED", name);
    LogEvent("Dinosaurs", "Resurrect", name);
}

// --- items and crafting ---

void MyAnalytics::AddItem(const std::string& name, const std::string& place) {
    // Sends two parameters with the place first, so it cannot go through sendId.
    send("ITEM_COLLECTED", {{"place", place}, {"id", name}});
}

void MyAnalytics::EquipItem(const std::string& name) {
    sendId("ITEM_EQUIPED", name);
}

void MyAnalytics::BrokeItem(const std::string& name) {
    sendId("ITEM_BROKEN", name);
}

void MyAnalytics::ThrowItem(const std::string& name) {
    sendId("ITEM_THROWED", name);
}

void MyAnalytics::CraftOpenPage() {
    DevToDevAnalytics::CustomEvent("CRAFT_PAGE_OPEN");
}

void MyAnalytics::CraftRecipeViewed(const std::string& name) {
    sendId("CRAFT_RECIPE_VIEWED", name);
}

void MyAnalytics::CraftRecipeCraft(const std::string& name) {
    sendId("CRAFT_RECIPE_CRAFT", name);
}

// --- roulette ---

void MyAnalytics::SpinRoulette(Currency currency, int cost, int count) {
    int& tries = counters().RouletteGoldTry;
    // A counter past the largest int stays there rather than wrapping negative.
    tries = count > 0 && tries > INT_MAX - count ? INT_MAX : tries + count;
    const std::string name = rouletteEvent(currency, "SPIN");
    // The "try" value already includes the eggs of this call; their own number goes to the log
    // line alone.
    send(name, {{"cost", cost}, {"try", tries}});
    LogEvent("Roulette", name, "Spin", std::to_string(count));
}

// The leading :: is needed because inside the class this method's name hides the type of the same
// name.
void MyAnalytics::RouletteAwards(Currency currency, const ::RouletteAwards& awards) {
    const std::string name = rouletteEvent(currency, "DROP");
    for (const ShopTemplateActionsItems& line : awards.items) {
        const std::string amount = std::to_string(line.amount);
        LogEvent("Roulette Drop", name, line.name, amount);
        // Name and amount are packed into one id, so 3 of "Meat" from the gold roulette sends
        // "ROULETTE_GOLD_DROP" with id "Meat_3".
        sendId(name, line.name + "_" + amount);
    }
    for (const ShopTemplateActionsMoney& line : awards.moneys) {
        // Money lines have no name of their own, so the currency's text stands in for it. Unlike
        // AddCurrency, no currency is filtered out or ends the loop.
        const std::string currencyName = nameOf(line.currency);
        const std::string amount = std::to_string(line.amount);
        LogEvent("Roulette Drop", name, currencyName, amount);
        sendId(name, currencyName + "_" + amount);
    }
}

// --- menu pages, rate-us, gifts, ads, settings, quests ---

void MyAnalytics::NewsViewed() {
    DevToDevAnalytics::CustomEvent("NEWS_VIEWED");
}

void MyAnalytics::SaveAndExit() {
    DevToDevAnalytics::CustomEvent("SAVE_AND_EXIT");
}

void MyAnalytics::RateUsViewed() {
    DevToDevAnalytics::CustomEvent("RATE_US_PAGE_VIEWED");
}

void MyAnalytics::RateUs(int star) {
    send("RATE_US_PAGE_RATED", {{"rate", star}});
    // The number appears twice in the line, in the action and as the label: 5 stars read "Rate Us
    // Star 5 5".
    LogEvent("Rate Us", "Star " + std::to_string(star), std::to_string(star));
}

void MyAnalytics::RateUsClosed() {
    DevToDevAnalytics::CustomEvent("RATE_US_PAGE_CLOSED");
}

void MyAnalytics::DailyGift(int day) {
    send("DAILYGIFT_PAGE_GAINED", {{"day", day}});
}

void MyAnalytics::ViewShowAds(const std::string& eventCategory, const std::string& type) {
    // The event carries the type alone; the category reaches just the log line.
    send("ADS_VIEWED", {{"type", type}});
    LogEvent("ADS", eventCategory, type);
}

void MyAnalytics::RewardShowAds(const std::string& type) {
    send("ADS_REWARDED", {{"type", type}});
}

void MyAnalytics::ErrorAds(const std::string& type) {
    send("ADS_ERROR", {{"type", type}});
}

void MyAnalytics::SetDifficult(Difficult diff) {
    // The difficulty is logged as its text from nameOf rather than as a number.
    LogEvent("Game", "Difficult", nameOf(diff));
}

void MyAnalytics::QuestStart(const std::string& questName) {
    LogEvent("Quest", "Start", questName);
}

void MyAnalytics::QuestComplete(const std::string& questName) {
    LogEvent("Quest", "Complete", questName);
}

void MyAnalytics::PushOpen(const std::string& name) {
    LogEvent("Push", "Open", name);
}

void MyAnalytics::TestEvent() {
    LogEvent("TEST", "TEST", "TEST");
}

// --- attribution ---

MyAnalytics::AttributionRecord MyAnalytics::AppsFlyerLogEvent(const std::string& /*eventCategory*/,
                                                              const std::string& eventAction,
                                                              const std::string& eventLabel) {
    // The category is accepted but left out of the record, which holds "Action" and "Label" alone.
    return {{"Action", eventAction}, {"Label", eventLabel}};
}

MyAnalytics::AttributionRecord MyAnalytics::AppsFlyerLogEvent(const std::string& eventCategory,
                                                              const std::string& eventAction,
                                                              const std::string& eventLabel,
                                                              const std::string& eventSubLabel) {
    // Builds on the shorter overload, so a change to the common keys there shows up in both kinds
    // of record.
    AttributionRecord record = AppsFlyerLogEvent(eventCategory, eventAction, eventLabel);
    record["SubLabel"] = eventSubLabel;
    return record;
}

MyAnalytics::AttributionRecord MyAnalytics::AppsFlyerLogPurchases(const Product::Metadata& product,
                                                                  const std::string& content_type,
                                                                  const std::string& content_id) {
    // The price is narrowed to float before it becomes text, so it keeps about seven significant
    // digits. The currency code travels beside it, because the amount is in the store's local
    // currency.
    return {{"af_revenue", plat::formatFloat(static_cast<float>(product.localizedPrice))},
            {"af_content_type", content_type},
            {"af_content_id", content_id},
            {"af_currency", product.isoCurrencyCode}};
}

void MyAnalytics::DtDPurchase(const Product& /*purchasedProduct*/) {}
