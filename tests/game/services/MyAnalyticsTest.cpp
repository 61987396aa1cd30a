/*
 * Checks the analytics facade against a table of calls, each listed with the custom events it
 * sends and the lines it writes to the developer log. One test runs the table against a recording
 * outlet, another against an outlet that writes JSON lines to a file; the remaining tests cover
 * what lasts between calls or between starts. Rows share state such as the session count, the last
 * cell and the number of spins, so the table runs top to bottom, once per fresh game. Events
 * arrive during the call, while log lines pass through the main-thread queue and are read after a
 * short step.
 */
#include "game/services/MyAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/ShopTemplate.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/persistence/SaveUserData.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldRooms.h"
#include "platform/services/JsonLinesAnalyticsOutlet.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/RecordingAnalyticsOutlet.h"

namespace {

using Veldrin::Save::ABTestVersion;
using Veldrin::Save::SaveUserData;
using Event = test::RecordingAnalyticsOutlet::Event;
using Events = std::vector<Event>;
using Lines = std::vector<std::string>;
using Money = std::vector<ShopTemplateActionsMoney>;

// One catalogue row: a facade call, the custom events it sends (parameters in order) and the
// categorised lines it writes to the developer log.
struct Row {
    const char* what;
    std::function<void()> call;
    Events sent;
    Lines logged;
};

// The name becomes the id in custom events. The title matters only to the log line of an entry
// with several items, so one-item entries leave it empty.
ShopTemplate entry(std::string name, std::vector<ShopTemplateActionsItems> items, std::string title = "") {
    ShopTemplate t;
    t.name = std::move(name);
    t.type = ShopItemType::ITEM;
    t.items = std::move(items);
    t.properties.name = std::move(title);
    return t;
}

// Every custom event of the catalogue and the categorised lines that go with the calls.
std::vector<Row> catalogue() {
    // These are static because the rows keep using them after this function has returned, and
    // because a lambda without captures may still take their address.
    static const ShopTemplate axe = entry("Shop_Stone_Axe", {{"Stone_Axe", 1}});
    static const ShopTemplate kit = entry("Starter_Kit", {{"Stone_Axe", 1}, {"Wood", 20}}, "#StarterKit");
    static const ShopTemplate unknown = entry("Shop_Mystery", {{"No_Such_Item", 1}});
    // The common start of many log lines. It is turned into a std::string at each use because two
    // character pointers cannot be added.
    const char* shop = "LogEvent: Shop and bank ";
    // The order of the rows counts: the first start must find no stored session, and the spin row
    // expects that nothing was spun before it.
    return {
        {"first start",
         [] { MyAnalytics::StartSession(); },
         {{"LAUNCH_FIRST_TIME", {}}, {"LAUNCH_SESSION_START", {{"session", "0"}}}},
         {}},
        {"money up to the first line of another currency",
         [] {
             // Reading stops at the ANCILLARY line: the 400 gold before it are reported, the 5
             // sapphires after it are not.
             MyAnalytics::AddCurrency(
                 Money{{Currency::GOLD, 400}, {Currency::ANCILLARY, 2}, {Currency::SAPPHIRE, 5}}, "Gift");
         },
         {{"CURRENCY_SOFT_GAINED", {{"count", "400"}, {"place", "Gift"}}}},
         {}},
        {"sapphires and gold in line order",
         [] {
             // Amounts are passed on as they are, so -1 gold is sent as "-1" and is neither
             // dropped nor raised to zero.
             MyAnalytics::AddCurrency(Money{{Currency::SAPPHIRE, 3}, {Currency::GOLD, -1}}, "Roulette_10");
         },
         {{"CURRENCY_HARD_GAINED", {{"count", "3"}, {"place", "Roulette_10"}}},
          {"CURRENCY_SOFT_GAINED", {{"count", "-1"}, {"place", "Roulette_10"}}}},
         {}},
        {"no money lines",
         [] {
             MyAnalytics::AddCurrency(Money{}, "Resources");
             // The cast selects the form that takes a pointer; null there means the same as an
             // empty list.
             MyAnalytics::AddCurrency(static_cast<const Money*>(nullptr), "Resources");
         },
         {},
         {}},
        {"gold spent on an entry",
         [] { MyAnalytics::SpendCurrency(Currency::GOLD, 250, "Shop", "Primal_Axe"); },
         {{"CURRENCY_SOFT_RECIEVED", {{"item", "Primal_Axe"}, {"count", "250"}, {"place", "Shop"}}}},
         {}},
        {"sapphires spent without an item",
         [] { MyAnalytics::SpendCurrency(Currency::SAPPHIRE, 10, "Roulette_1", ""); },
         {{"CURRENCY_HARD_RECIEVED", {{"count", "10"}, {"place", "Roulette_1"}}}},
         {}},
        {"other currencies spent",
         [] {
             // Spending has events for gold and sapphires; these two currencies send nothing and
             // write nothing.
             MyAnalytics::SpendCurrency(Currency::ADS, 1, "Shop", "Free_Pack");
             MyAnalytics::SpendCurrency(Currency::REAL, 1, "Shop", "Pack");
         },
         {},
         {}},
        {"bank cards",
         [] {
             MyAnalytics::SelectInapp("Gold_Pack_1");
             MyAnalytics::BuyInapp("Gold_Pack_1");
         },
         {{"BANK_PACK_SELECT", {{"id", "Gold_Pack_1"}}}, {"BANK_PACK_BUY", {{"id", "Gold_Pack_1"}}}},
         {std::string(shop) + "Bank Select Gold_Pack_1", std::string(shop) + "Bank Buy Gold_Pack_1"}},
        {"offer cards",
         [] {
             // Selecting an offer is logged under "Shop and bank", but buying one under
             // "Purchases", so the two lines do not share a prefix.
             MyAnalytics::SelectOffer("Special_1");
             MyAnalytics::BuyOffer("Special_1");
         },
         {{"OFFER_PACK_SELECT", {{"id", "Special_1"}}}, {"OFFER_PACK_BUY", {{"id", "Special_1"}}}},
         {std::string(shop) + "Offer Select Special_1", "LogEvent: Purchases Offer Special_1"}},
        {"page views",
         [] {
             // The page type picks the event: SAPPHIRE gives the bank event, ITEM the shop event
             // and SPECIAL the offer event. Only the bank event also carries the type. The log
             // lines end in a space, which the comparison includes.
             MyAnalytics::ShopPageView(ShopItemType::SAPPHIRE, "MENU", "SAPPHIRE");
             MyAnalytics::ShopPageView(ShopItemType::ITEM, "NEED_MONEY", "ITEM");
             MyAnalytics::ShopPageView(ShopItemType::SPECIAL, "ANNOUNCEMENT", "SPECIAL");
         },
         {{"BANK_PAGE_VIEW", {{"from", "MENU"}, {"type", "SAPPHIRE"}}},
          {"SHOP_PAGE_VIEW", {{"from", "NEED_MONEY"}}},
          {"OFFER_PAGE_VIEW", {{"from", "ANNOUNCEMENT"}}}},
         {std::string(shop) + "MENU_Transition ", std::string(shop) + "NEED_MONEY_Transition ",
          std::string(shop) + "ANNOUNCEMENT_Transition "}},
        {"page exits",
         [] {
             // GOLD counts as a bank page, as SAPPHIRE does above. The exit events have no
             // parameters, so the page type is found only in the log line.
             MyAnalytics::ShopExit(ShopItemType::GOLD);
             MyAnalytics::ShopExit(ShopItemType::ITEM);
             MyAnalytics::ShopExit(ShopItemType::SPECIAL);
         },
         {{"BANK_PAGE_EXIT", {}}, {"SHOP_PAGE_EXIT", {}}, {"OFFER_PAGE_EXIT", {}}},
         {std::string(shop) + "Shop_Exit GOLD", std::string(shop) + "Shop_Exit ITEM",
          std::string(shop) + "Shop_Exit SPECIAL"}},
        {"a one-item entry: the lines name the item, the events the entry",
         [] {
             MyAnalytics::ResourceView(&axe);
             MyAnalytics::ResourceSelect(&axe);
             // The place "Shop" ends up in the log line only; the event carries just the entry's
             // id.
             MyAnalytics::ResourceBuy(&axe, "Shop");
         },
         {{"SHOP_PACK_VIEW", {{"id", "Shop_Stone_Axe"}}},
          {"SHOP_PACK_SELECT", {{"id", "Shop_Stone_Axe"}}},
          {"SHOP_PACK_BUY", {{"id", "Shop_Stone_Axe"}}}},
         {std::string(shop) + "Shop View Stone_Axe", std::string(shop) + "Shop Select Stone_Axe",
          std::string(shop) + "Shop Buy Stone_Axe Shop"}},
        {"a two-item entry goes by its title; an unknown item by nothing",
         [] {
             // The title is written as it stands, with its # sign. For the unknown item the name
             // in the line stays empty, yet the event is still sent with the entry's id.
             MyAnalytics::ResourceView(&kit);
             MyAnalytics::ResourceView(&unknown);
         },
         {{"SHOP_PACK_VIEW", {{"id", "Starter_Kit"}}}, {"SHOP_PACK_VIEW", {{"id", "Shop_Mystery"}}}},
         {std::string(shop) + "Shop View #StarterKit", std::string(shop) + "Shop View "}},
        {"no entry",
         [] {
             // A null entry is accepted by all three calls and leaves no trace in the events or
             // the log.
             MyAnalytics::ResourceView(nullptr);
             MyAnalytics::ResourceSelect(nullptr);
             MyAnalytics::ResourceBuy(nullptr, "Shop");
         },
         {},
         {}},
        {"walking into another cell",
         [] {
             // The cells come from twoCells: x 50 and 60 lie in cell 0, x 150 in cell 1. A first
             // sighting has no earlier cell to give as "from", so it is remembered without an
             // event.
             MyAnalytics::PlayerMove(50, 0, 50);   // first sighting
             MyAnalytics::PlayerMove(60, 0, 50);   // same cell
             MyAnalytics::PlayerMove(150, 0, 50);  // the next one
         },
         {{"WORLD_LOCATION_ENTER", {{"from", "Island_1_0"}, {"to", "Island_1_1"}}}},
         {}},
        {"death",
         [] { MyAnalytics::PlayerDie(150, 0, 50, "Enemy_Raptor"); },
         {{"WORLD_LOCATION_DEATH", {{"in", "Island_1_1"}, {"cause", "Enemy_Raptor"}}}},
         {}},
        {"pets",
         [] {
             // Collecting an egg sends an event but writes no line; the other three do both.
             MyAnalytics::DinoCollected("Raptor");
             MyAnalytics::DinoTame("Raptor");
             MyAnalytics::DinoDied("Raptor");
             MyAnalytics::DinoResurrect("Raptor");
         },
         {{"DINO_EGG_COLLECTED", {{"id", "Raptor"}}},
          {"DINO_TAME", {{"id", "Raptor"}}},
          {"DINO_DIED", {{"id", "Raptor"}}},
          {"DINO_RESSURRECTED", {{"id", "Raptor"}}}},
         {"LogEvent: Dinosaurs Tame Raptor", "LogEvent: Dinosaurs Died Raptor",
          "LogEvent: Dinosaurs Resurrect Raptor"}},
        {"items",
         [] {
             // The place comes before the id in this event, and the comparison depends on that
             // order.
             MyAnalytics::AddItem("Wood", "World");
             MyAnalytics::EquipItem("Bone_Axe");
             MyAnalytics::BrokeItem("Stone_Axe");
             MyAnalytics::ThrowItem("Berry");
         },
         {{"ITEM_COLLECTED", {{"place", "World"}, {"id", "Wood"}}},
          {"ITEM_EQUIPED", {{"id", "Bone_Axe"}}},
          {"ITEM_BROKEN", {{"id", "Stone_Axe"}}},
          {"ITEM_THROWED", {{"id", "Berry"}}}},
         {}},
        {"crafting",
         [] {
             MyAnalytics::CraftOpenPage();
             MyAnalytics::CraftRecipeViewed("Campfire");
             MyAnalytics::CraftRecipeCraft("Campfire");
         },
         {{"CRAFT_PAGE_OPEN", {}},
          {"CRAFT_RECIPE_VIEWED", {{"id", "Campfire"}}},
          {"CRAFT_RECIPE_CRAFT", {{"id", "Campfire"}}}},
         {}},
        {"ten gold eggs, then one sapphire egg",
         [] {
             // The "try" value is a running total shared by both currencies: 10 after the gold
             // spins, then 10 + 1 = 11 after the sapphire one. The log lines give the spins of the
             // single call instead, 10 and then 1.
             MyAnalytics::SpinRoulette(Currency::GOLD, 900, 10);
             MyAnalytics::SpinRoulette(Currency::SAPPHIRE, 10, 1);
         },
         {{"ROULETTE_GOLD_SPIN", {{"cost", "900"}, {"try", "10"}}},
          {"ROULETTE_CRYSTAL_SPIN", {{"cost", "10"}, {"try", "11"}}}},
         {"LogEvent: Roulette ROULETTE_GOLD_SPIN Spin 10",
          "LogEvent: Roulette ROULETTE_CRYSTAL_SPIN Spin 1"}},
        {"drops: item lines, then money lines",
         [] {
             RouletteAwards awards;
             // Money is added first here, yet it is reported after the items, so the order does
             // not follow the order of adding. Each id joins name and count, as in "GOLD_50".
             awards.AddMoney(Currency::GOLD, 50);
             awards.AddItem("Wood", 4);
             awards.AddItem("Egg_Raptor", 1);
             MyAnalytics::RouletteAwards(Currency::GOLD, awards);
             awards.moneys.clear();
             // With the money gone and only the first item left, one drop remains, sent under the
             // sapphire roulette's event name.
             awards.items.resize(1);
             MyAnalytics::RouletteAwards(Currency::SAPPHIRE, awards);
             // Empty awards send no event and write no line.
             MyAnalytics::RouletteAwards(Currency::GOLD, RouletteAwards{});
         },
         {{"ROULETTE_GOLD_DROP", {{"id", "Wood_4"}}},
          {"ROULETTE_GOLD_DROP", {{"id", "Egg_Raptor_1"}}},
          {"ROULETTE_GOLD_DROP", {{"id", "GOLD_50"}}},
          {"ROULETTE_CRYSTAL_DROP", {{"id", "Wood_4"}}}},
         {"LogEvent: Roulette Drop ROULETTE_GOLD_DROP Wood 4",
          "LogEvent: Roulette Drop ROULETTE_GOLD_DROP Egg_Raptor 1",
          "LogEvent: Roulette Drop ROULETTE_GOLD_DROP GOLD 50",
          "LogEvent: Roulette Drop ROULETTE_CRYSTAL_DROP Wood 4"}},
        {"menu pages",
         [] {
             MyAnalytics::NewsViewed();
             MyAnalytics::SaveAndExit();
         },
         {{"NEWS_VIEWED", {}}, {"SAVE_AND_EXIT", {}}},
         {}},
        {"rate-us",
         [] {
             MyAnalytics::RateUsViewed();
             // The rating appears once in the event but twice in the log line.
             MyAnalytics::RateUs(4);
             MyAnalytics::RateUsClosed();
         },
         {{"RATE_US_PAGE_VIEWED", {}}, {"RATE_US_PAGE_RATED", {{"rate", "4"}}}, {"RATE_US_PAGE_CLOSED", {}}},
         {"LogEvent: Rate Us Star 4 4"}},
        {"daily gift", [] { MyAnalytics::DailyGift(3); }, {{"DAILYGIFT_PAGE_GAINED", {{"day", "3"}}}}, {}},
        {"ads",
         [] {
             // "Offer" says where the ad was shown and reaches only the log line; the event's type
             // is the second argument. Rewards and errors write no line.
             MyAnalytics::ViewShowAds("Offer", "Free_Starter");
             MyAnalytics::RewardShowAds("Free_Starter");
             MyAnalytics::ErrorAds("Add_HP");
         },
         {{"ADS_VIEWED", {{"type", "Free_Starter"}}},
          {"ADS_REWARDED", {{"type", "Free_Starter"}}},
          {"ADS_ERROR", {{"type", "Add_HP"}}}},
         {"LogEvent: ADS Offer Free_Starter"}},
        {"tutorial step",
         [] { MyAnalytics::Tutorial(3); },
         {{"Tutorial", {{"action", "V1"}, {"label", "Step_3"}}}},
         {"LogEvent: Tutorial V1 Step_3"}},
        {"lines without custom events",
         [] {
             // The two arguments are joined without a space, giving "GOLD2".
             MyAnalytics::ViewPage("GOLD", "2");
             MyAnalytics::ShopAds("Shop", "Shop", "Free_Gold");
             // An empty middle argument leaves no second space behind: the line reads "Offer
             // Free_Gold".
             MyAnalytics::ShopAds("Offer", "", "Free_Gold");
             // The line for A ends in a space and the line for B does not; both are compared to
             // the last character.
             MyAnalytics::PlayerEnter(ABTestVersion::A);
             MyAnalytics::PlayerEnter(ABTestVersion::B);
             MyAnalytics::StartGameOffer();
             // The forms with two and with three arguments write under the same "Purchases"
             // category.
             MyAnalytics::Purchase("New Inventory slot", "25");
             MyAnalytics::Purchase("Shop", "Buy", "Axe");
             MyAnalytics::PurchaseError("Shop", "r1");
             MyAnalytics::SetDifficult(Difficult::HARD);
             MyAnalytics::QuestStart("Raft");
             MyAnalytics::QuestComplete("Raft");
             MyAnalytics::OfferStatistic("Inapp", "Special_1");
             MyAnalytics::PushOpen("Daily");
             MyAnalytics::TestEvent();
         },
         {},
         {std::string(shop) + "Bank View GOLD2", std::string(shop) + "Shop Shop Free_Gold",
          std::string(shop) + "Offer Free_Gold", std::string(shop) + "ABTest Player_A_Enter ",
          std::string(shop) + "ABTest Player_B_Enter", std::string(shop) + "StartGame_Offer_Transition ",
          "LogEvent: Purchases New Inventory slot 25", "LogEvent: Purchases Shop Buy Axe",
          "LogEvent: Purchase Error Shop r1", "LogEvent: Game Difficult HARD", "LogEvent: Quest Start Raft",
          "LogEvent: Quest Complete Raft", "LogEvent: Offer Inapp Special_1", "LogEvent: Push Open Daily",
          "LogEvent: TEST TEST TEST"}},
    };
}

class MyAnalyticsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        startGame();
    }
    // A debug build (so the categorised lines are written) with the recorder as the outlet.
    void startGame() {
        engine().scenes().CreateScene("Main");
        // This component runs the main-thread queue that the log lines pass through. It belongs to
        // the scene, so startGame makes a new one after every restart.
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        BuildSettings::SetDebugForTests(true);
        DevToDevAnalytics::SetOutlet(recorder);
        frames(1);
    }
    // A new process on the same data folder.
    void restartGame() {
        // The recorder belongs to the fixture and keeps its events over the restart, so a test
        // that compares later events has to clear it first.
        restartEngine();
        startGame();
    }
    void TearDown() override {
        // The outlet is set on the class and not on this fixture, so without the reset it would
        // carry over into the next test.
        DevToDevAnalytics::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Two cells side by side in region "Island_1": x 0..100 is cell 0, 100..200 cell 1.
    void twoCells() {
        // Only the region's name is wanted: an inactive root makes no avatar (whose player model would
        // start the analytics session in the middle of the catalogue).
        eng::GameObject* root = eng::GameObject::Create("Island");
        root->SetActive(false);
        SceneIsland::instance = root->AddComponent<SceneIsland>();
        SceneIsland::instance->Region = "Island_1";
        // Without markers the component builds no cells when it wakes; the list is filled by hand
        // afterwards.
        eng::GameObject::Create("WorldRooms")->AddComponent<WorldRooms>();
        // Each cell is an id followed by its low and high corner in x and z.
        WorldRooms::worldCell = {{0, {0, 0}, {100, 100}}, {1, {100, 0}, {200, 100}}};
    }

    // The categorised lines written since the last look, once the main-thread queue has run.
    Lines eventLines() {
        step(0.2f);
        Lines out;
        for (const auto& line : log.lines()) {
            // Other log output, such as engine messages, is passed over.
            if (line.text.starts_with("LogEvent: ")) {
                out.push_back(line.text);
            }
        }
        // Clearing means that each line is returned only once, so the next call sees just what was
        // written after this one. It also throws away the lines that were passed over.
        log.clear();
        return out;
    }

    // Shared ownership lets the tests read the recorded events even after another outlet, or none,
    // has been set.
    std::shared_ptr<test::RecordingAnalyticsOutlet> recorder =
        std::make_shared<test::RecordingAnalyticsOutlet>();
};

TEST_F(MyAnalyticsTest, EveryCatalogueCallSendsItsEventsAndWritesItsLines) {
    twoCells();
    // Discards the lines written during set-up, so that the first row starts with an empty log.
    eventLines();
    for (const Row& row : catalogue()) {
        recorder->events.clear();
        row.call();
        // Compared before a frame has run, so the events must be sent within the call itself. The
        // lines need the step inside eventLines.
        EXPECT_EQ(recorder->events, row.sent) << row.what;
        EXPECT_EQ(eventLines(), row.logged) << row.what;
    }
}

TEST_F(MyAnalyticsTest, EveryCatalogueEventIsWrittenAsOneJsonLineInTheStateFolder) {
    twoCells();
    // A fixed clock makes the time stamp predictable: 1,800,000,000 seconds after the start of
    // 1970 is 08:00 UTC on 15 January 2027, and the last 250 milliseconds become ".250".
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'800'000'000'250));
    const auto file = eng::DataFolder::statePath() / "analytics.jsonl";
    // The clock function refers to the local variable fixed, so no event may go through this
    // outlet once the test body has ended.
    DevToDevAnalytics::SetOutlet(
        std::make_shared<plat::JsonLinesAnalyticsOutlet>(file, [&] { return fixed; }));
    Events expected;
    for (const Row& row : catalogue()) {
        row.call();
        // Collects the events of all rows in call order; the file must hold the same sequence, one
        // event per line.
        expected.insert(expected.end(), row.sent.begin(), row.sent.end());
    }

    // The outlet is still set while the file is read, so each line has to be in the file without
    // waiting for the outlet to close it.
    std::ifstream in(file);
    std::string text;
    Events written;
    while (std::getline(in, text)) {
        // ordered_json keeps the keys as they stand in the file. The plain json type sorts them,
        // which would hide the written order of the parameters and make the check of the first key
        // meaningless.
        const auto line = nlohmann::ordered_json::parse(text);
        ASSERT_EQ(line.size(), 3u) << text;
        EXPECT_EQ(line.begin().key(), "event");
        EXPECT_EQ(line.at("time"), "2027-01-15T08:00:00.250Z");
        Event e{line.at("event"), {}};
        for (const auto& [key, value] : line.at("params").items()) {
            // get<std::string>() throws on a JSON number, so this also demands that counts are
            // written as text, such as "400".
            e.parameters.emplace_back(key, value.get<std::string>());
        }
        written.push_back(std::move(e));
    }
    EXPECT_EQ(written, expected);

    // The table above reaches every custom event of the catalogue.
    std::set<std::string> names;
    // The set merges repeats: the gold drop event occurs three times in the table but counts once
    // here.
    for (const Event& e : written) {
        names.insert(e.name);
    }
    // Missing and additional names both fail, so a new event needs a row in the table and an entry
    // in this list.
    EXPECT_EQ(names, (std::set<std::string>{
                         "LAUNCH_FIRST_TIME",
                         "LAUNCH_SESSION_START",
                         "Tutorial",
                         "CURRENCY_SOFT_GAINED",
                         "CURRENCY_HARD_GAINED",
                         "CURRENCY_SOFT_RECIEVED",
                         "CURRENCY_HARD_RECIEVED",
                         "BANK_PACK_SELECT",
                         "BANK_PACK_BUY",
                         "OFFER_PACK_SELECT",
                         "OFFER_PACK_BUY",
                         "BANK_PAGE_VIEW",
                         "SHOP_PAGE_VIEW",
                         "OFFER_PAGE_VIEW",
                         "BANK_PAGE_EXIT",
                         "SHOP_PAGE_EXIT",
                         "OFFER_PAGE_EXIT",
                         "SHOP_PACK_VIEW",
                         "SHOP_PACK_SELECT",
                         "SHOP_PACK_BUY",
                         "WORLD_LOCATION_ENTER",
                         "WORLD_LOCATION_DEATH",
                         "DINO_EGG_COLLECTED",
                         "DINO_TAME",
                         "DINO_DIED",
                         "DINO_RESSURRECTED",
                         "ITEM_COLLECTED",
                         "ITEM_EQUIPED",
                         "ITEM_BROKEN",
                         "ITEM_THROWED",
                         "CRAFT_PAGE_OPEN",
                         "CRAFT_RECIPE_VIEWED",
                         "CRAFT_RECIPE_CRAFT",
                         "ROULETTE_GOLD_SPIN",
                         "ROULETTE_CRYSTAL_SPIN",
                         "ROULETTE_GOLD_DROP",
                         "ROULETTE_CRYSTAL_DROP",
                         "NEWS_VIEWED",
                         "SAVE_AND_EXIT",
                         "RATE_US_PAGE_VIEWED",
                         "RATE_US_PAGE_RATED",
                         "RATE_US_PAGE_CLOSED",
                         "DAILYGIFT_PAGE_GAINED",
                         "ADS_VIEWED",
                         "ADS_REWARDED",
                         "ADS_ERROR",
                     }));
}

TEST_F(MyAnalyticsTest, TheSessionCountGoesUpOnEveryStartAndStaysWithTheStore) {
    MyAnalytics::StartSession();
    EXPECT_EQ(recorder->names(), (Lines{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_START"}));
    // Counting starts at 0, and the -1 default shows that the key was really written.
    EXPECT_EQ(engine().prefs().getInt("SESSION_NUMBER", -1), 0);
    EXPECT_TRUE(engine().prefs().dirty());  // set, not written: the store's next save carries it

    // Needed because StartSession only sets the value; the restarted engine reads what was saved.
    engine().prefs().save();
    restartGame();
    recorder->events.clear();
    MyAnalytics::StartSession();
    // The stored count alone makes this a later start: there is no first-time event, and the
    // number goes from 0 to 1.
    EXPECT_EQ(recorder->events, (Events{{"LAUNCH_SESSION_START", {{"session", "1"}}}}));

    // A count at the top of the range stays there rather than wrapping.
    engine().prefs().setInt("SESSION_NUMBER", INT_MAX);
    recorder->events.clear();
    MyAnalytics::StartSession();
    // INT_MAX + 1 would overflow a signed int, which is undefined behaviour in C++, so the same
    // number is reported again.
    EXPECT_EQ(recorder->events, (Events{{"LAUNCH_SESSION_START", {{"session", "2147483647"}}}}));
}

TEST_F(MyAnalyticsTest, TheFirstLaunchLinesAreWrittenOncePerInstallation) {
    MyAnalytics::FirstLaunchBegin();
    MyAnalytics::FirstLaunchBegin();
    // Two calls, one line: the first call leaves a mark that silences the second.
    EXPECT_EQ(eventLines(), (Lines{"LogEvent: Retention First_play Begin"}));

    restartGame();  // saved at once: a new process on the same data does not write it again
    MyAnalytics::FirstLaunchBegin();
    // The mark left by Begin does not hold back Complete; each of the two lines has a mark of its
    // own.
    MyAnalytics::FirstLaunchComplete();
    MyAnalytics::FirstLaunchComplete();
    EXPECT_EQ(eventLines(), (Lines{"LogEvent: Retention First_play Complete"}));
    // The first-launch calls write to the developer log only.
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(MyAnalyticsTest, LeavingTheGridReportsMinusOneAndTheNextCellIsAFirstSighting) {
    twoCells();
    // Six moves lead to four events: into cell 1, off the grid, into cell 1 again and back to cell
    // 0. The two visits to x 50 before those last steps are first sightings and send nothing.
    MyAnalytics::PlayerMove(50, 0, 50);
    MyAnalytics::PlayerMove(150, 0, 50);
    MyAnalytics::PlayerMove(500, 0, 50);  // off the grid
    MyAnalytics::PlayerMove(50, 0, 50);   // taken as a first sighting
    MyAnalytics::PlayerMove(150, 0, 50);
    // Only the cell id is remembered between moves. The last event therefore says "Island_2_1" for
    // a cell that was entered while the region was still "Island_1".
    SceneIsland::instance->Region = "Island_2";  // both labels name the current region
    MyAnalytics::PlayerMove(50, 0, 50);
    EXPECT_EQ(recorder->events, (Events{
                                    {"WORLD_LOCATION_ENTER", {{"from", "Island_1_0"}, {"to", "Island_1_1"}}},
                                    {"WORLD_LOCATION_ENTER", {{"from", "Island_1_1"}, {"to", "Island_1_-1"}}},
                                    {"WORLD_LOCATION_ENTER", {{"from", "Island_1_0"}, {"to", "Island_1_1"}}},
                                    {"WORLD_LOCATION_ENTER", {{"from", "Island_2_1"}, {"to", "Island_2_0"}}},
                                }));
}

TEST_F(MyAnalyticsTest, TheShopGroupIsReportedOnceWhenItIsDrawn) {
    // Empties the log of start-up lines, so that the count below covers only the two loads.
    eventLines();
    SaveUserData::LoadFromPersistentData();
    SaveUserData::LoadFromPersistentData();  // read back, not drawn again
    const Lines lines = eventLines();
    ASSERT_EQ(lines.size(), 1u);
    // The check stops before the group letter, so it holds for whichever group is drawn.
    EXPECT_TRUE(lines[0].starts_with("LogEvent: Shop and bank ABTest Player_")) << lines[0];
}

TEST_F(MyAnalyticsTest, AttributionRecordsAreFormedFromTheStoreMetadata) {
    // The price is written without needless decimals: 149.0 becomes "149", while 0.99 below stays
    // "0.99".
    EXPECT_EQ(MyAnalytics::AppsFlyerLogPurchases({149.0, "RUB"}, "Shop", "Gold_Pack_1"),
              (MyAnalytics::AttributionRecord{{"af_revenue", "149"},
                                              {"af_content_type", "Shop"},
                                              {"af_content_id", "Gold_Pack_1"},
                                              {"af_currency", "RUB"}}));
    EXPECT_EQ(MyAnalytics::AppsFlyerLogPurchases({0.99, "USD"}, "Offer", "Special_1").at("af_revenue"),
              "0.99");
    // The first argument, "Shop", does not appear in the record; only the action and the two
    // labels do.
    EXPECT_EQ(MyAnalytics::AppsFlyerLogEvent("Shop", "Buy", "Axe", "Gold"),
              (MyAnalytics::AttributionRecord{{"Action", "Buy"}, {"Label", "Axe"}, {"SubLabel", "Gold"}}));
    // Both calls only return their record; nothing goes to the analytics outlet.
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(MyAnalyticsTest, WithoutAnOutletEventsGoNowhere) {
    // Null takes the place of the recorder, and the calls below must cope with having no outlet.
    DevToDevAnalytics::SetOutlet(nullptr);
    MyAnalytics::StartSession();
    MyAnalytics::BuyInapp("Gold_Pack_1");
    EXPECT_TRUE(recorder->events.empty());
    // The session count is kept even when no event can be sent, so counting does not depend on an
    // outlet.
    EXPECT_EQ(engine().prefs().getInt("SESSION_NUMBER", -1), 0);
}

}  // namespace
