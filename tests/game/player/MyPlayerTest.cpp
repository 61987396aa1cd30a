/*
 * Drives the player model through its public calls and checks what each leaves behind: bag
 * contents, stats, statistics counters, published events, log lines and analytics. A test prepares
 * state with silent adds, direct field writes or definitions made by define, then creates an
 * ItemLog, which records from that moment, so setup events stay out of the expected lists.
 * Expected event lists are compared whole, which makes their order and the absence of extra events
 * part of the contract. The model is reached through player() and replaced by NewGame, so a
 * reference or stack taken before a new game does not belong to the model after it. Tests that
 * need a motor, sounds, panels or ticking counters first create a scene and put those components
 * in it.
 */
#include "game/player/MyPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Localization.h"
#include "game/core/RecipeTemplate.h"
#include "game/economy/RouletteAwards.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelFood.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/PlayerSound.h"
#include "game/player/StatsCounter.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/DropBox.h"
#include "game/world/UniqueObject.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using test::ItemLog;
using test::soundsAskedFor;

class MyPlayerTest : public test::PlayerTest {
protected:
    // The name is turned into a template id here, at the call, so a test item has to be defined
    // before a record of it is built. Wear left at 0 suits records whose wear the test does not
    // look at.
    std::shared_ptr<SavePlayerItems> record(const std::string& name, int count, int durability = 0) {
        auto r = std::make_shared<SavePlayerItems>();
        r->itemTemplateId = ParseObjects::instance().items()->GetIdByName(name);
        r->itemCount = count;
        r->itemDurability = durability;
        return r;
    }
    // Fills the bag with single stacks of distinct tools until it holds `count` stacks.
    void fillWithTools(int count) {
        static const char* kTools[] = {"Stone_Axe", "Bone_Axe", "Iron_Axe", "Stone_Pickaxe", "Bone_Pickaxe"};
        // Starts at the present stack count, so it tops the bag up rather than adding a fixed
        // number. The five names repeat, which works because a tool that is already held still
        // opens a new stack: from an empty bag, 24 means four rounds of five and four more.
        for (int i = static_cast<int>(player().items.Items.size()); i < count; ++i) {
            player().AddItemSilently(kTools[i % 5], 1);
        }
    }
};

TEST_F(MyPlayerTest, ANewGameReplacesTheModelWithAFreshOne) {
    MyPlayer& first = player();
    EXPECT_EQ(&first, &player());
    // An item and an extra cell mark the old model, so the empty bag and the 25 cells checked
    // below can come only from a replacement.
    first.AddItemSilently("Wood", 5);
    first.bag.AddNewCell();

    MyPlayer::NewGame();
    MyPlayer& fresh = player();
    EXPECT_TRUE(fresh.items.Items.empty());
    EXPECT_EQ(fresh.bag.size, 25);
    EXPECT_FLOAT_EQ(fresh.stats.GetStatValue(StatEnum::HP), 100);
    EXPECT_FLOAT_EQ(fresh.stats.GetStatValue(StatEnum::FOOD), 100);
    EXPECT_FLOAT_EQ(fresh.stats.GetStatValue(StatEnum::OXYGEN), 100);
    EXPECT_FLOAT_EQ(fresh.stats.GetStatValue(StatEnum::ATTACK), 3);  // the tuning's bare-handed attack
    EXPECT_EQ(fresh.skills.GetSkillActive(), 0);
    EXPECT_EQ(fresh.statistic->Deads, 0);
    EXPECT_EQ(fresh.difficult->difficult, Difficult::EASY);
    EXPECT_EQ(fresh.bedRegion, "Island_1");
    EXPECT_EQ(fresh.dieRegion, "Island_1");
    // A new model starts in the menu state, so anything that runs only during play needs
    // inMenu(false) first.
    EXPECT_TRUE(fresh.inMenu());
}

TEST_F(MyPlayerTest, LeavingTheMenuStateTellsThatThePlayerMayTurn) {
    // Listens on the stack, and Events is given its address, so it has to be removed before the
    // test ends.
    struct Probe {
        std::vector<bool> seen;
        void On(EventPlayerRotate& e) { seen.push_back(e.isRotating); }
    } probe;
    Events::instance().AddListener(&probe, &Probe::On);
    player().inMenu(false);
    player().inMenu(true);
    Events::instance().RemoveListener(&probe, &Probe::On);
    // The event carries the opposite of the menu flag: leaving the menu sends true, entering it
    // sends false.
    EXPECT_EQ(probe.seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(player().inMenu());
}

TEST_F(MyPlayerTest, StartKitsAreGivenQuietlyAndThePixelKitOnlyOnce) {
    ItemLog events;
    player().AddStartItemsTutorial();
    EXPECT_EQ(bag(), (std::vector<std::string>{"Primal_Pickaxe x1", "Primal_Axe x1", "Blue_Lychee x15"}));
    EXPECT_TRUE(events.lines.empty());
    // Gifts given this way leave no trace in CreateDict, unlike AddItem, which counts one per
    // call.
    EXPECT_TRUE(player().statistic->CreateDict->Count() == 0);

    player().AddPixelModItem();
    // The repeat has to find the sword in the bag and the Lion already tame, and add neither. What
    // counts is what the player holds now, which is why losing the sword makes the next call grant
    // it again.
    player().AddPixelModItem();
    EXPECT_EQ(player().items.GetItemsCountWithName("Crystall_Sword"), 1);
    EXPECT_TRUE(player().petCollection.isTame("Lion"));
    EXPECT_EQ(player().petCollection.pets->Count(), 1);

    // Lost, then granted again on the next call.
    player().DeleteItem("Crystall_Sword", 1);
    player().AddPixelModItem();
    EXPECT_EQ(player().items.GetItemsCountWithName("Crystall_Sword"), 1);
}

// The top-up and fit rules with an item of stack limit 20.
TEST_F(MyPlayerTest, AddsTopUpStacksInOrderThenAppendNewOnes) {
    define("Test_Pebble", EquipedSlot::Inventory, WeaponType::None, 20);
    player().AddItemSilently("Test_Pebble", 15);
    ItemLog events;

    player().bag.size = 2;  // one stack held: two more cells are needed
    EXPECT_FALSE(player().CheckAddItem("Test_Pebble", 30));
    // The held stack has 15 of 20, so 5 more fit inside it and the full bag does not matter. The
    // 30 above make 45 in total, which is 20 + 20 + 5, three cells against the two allowed.
    EXPECT_TRUE(player().CheckAddItem("Test_Pebble", 5));
    player().bag.size = 3;
    EXPECT_TRUE(player().CheckAddItem("Test_Pebble", 30));

    // The result lists the stacks that were touched, the topped-up one first: 5 go into the old
    // stack, 20 fill a new one and the last 5 open another. The count events follow the same
    // order.
    std::vector<ItemStack> got = player().AddItem("Test_Pebble", 30, "World");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], player().items.Items[0]);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Test_Pebble x20", "Test_Pebble x20", "Test_Pebble x5"}));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"count Test_Pebble +5", "count Test_Pebble +20",
                                                      "count Test_Pebble +5"}));
    EXPECT_EQ((*player().statistic->CreateDict)["Test_Pebble"], 1);  // one per add, whatever the count
}

TEST_F(MyPlayerTest, ARecordThatDoesNotFitIsDroppedWholeWithTheToast) {
    define("Test_Pebble", EquipedSlot::Inventory, WeaponType::None, 20);
    fillWithTools(24);
    ItemLog events;

    player().AddItem(record("Test_Pebble", 25), "World");  // needs two cells, one is free
    EXPECT_EQ(player().items.Items.size(), 24u);
    // The 25 would split into 20 and 5, and the 20 could take the free cell, but the record is not
    // divided: one ground record keeps the full 25 and the bag is unchanged.
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_EQ(events.dropped[0]->itemCount, 25);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"drop 1", "toast " + Localization::GetText("#InventoryIsFull")}));

    // Each shop line is judged alone: the first fits, the second is dropped.
    events.clear();
    // The 20 take the last free cell and bring the bag to 25 stacks. That stack is full, so the
    // following 25 find neither room in it nor a free cell.
    player().AddItem(std::vector<ShopTemplateActionsItems>{{"Test_Pebble", 20}, {"Test_Pebble", 25}}, "Buy");
    EXPECT_EQ(player().items.Items.size(), 25u);
    EXPECT_EQ(events.dropped.size(), 1u);
}

TEST_F(MyPlayerTest, AWornToolKeepsItsWearThroughARecord) {
    player().AddItem(record("Stone_Axe", 1, 37), "DropBox");
    ASSERT_EQ(player().items.Items.size(), 1u);
    EXPECT_EQ(player().items.Items[0]->itemDurability, 37);
    EXPECT_FALSE(player().items.Items[0]->isEquipped);

    // Only a record of one item carries its wear: two axes come as new ones.
    MyPlayer::NewGame();
    player().AddItem(record("Stone_Axe", 2, 37), "DropBox");
    ASSERT_EQ(player().items.Items.size(), 2u);
    const int fresh = player().items.Items[0]->itemInfo->durability();
    // Guards the two checks below: if the template's own durability were 37, new axes could not be
    // told from ones that kept the record's wear.
    ASSERT_NE(fresh, 37);
    EXPECT_EQ(player().items.Items[0]->itemDurability, fresh);
    EXPECT_EQ(player().items.Items[1]->itemDurability, fresh);
}

TEST_F(MyPlayerTest, BadAwardLinesChangeNothing) {
    ItemLog events;
    auto unknown = std::make_shared<SavePlayerItems>();
    unknown->itemTemplateId = 424242;
    unknown->itemCount = 3;
    // One list mixes an id with no template, a negative count and a null pointer. A bad entry must
    // be skipped with a log line, without stopping the call or turning into a drop.
    player().AddItem(std::vector<std::shared_ptr<SavePlayerItems>>{unknown, record("Wood", -4), nullptr},
                     "World");
    player().AddItem(std::vector<ShopTemplateActionsItems>{{"No_Such_Item", 2}, {"Wood", 0}}, "Buy");
    // A refused count gives an empty list of stacks, so a caller can loop over the result without
    // testing it first.
    EXPECT_TRUE(player().AddItem("Wood", -1, "World").empty());
    EXPECT_TRUE(player().items.Items.empty());
    EXPECT_TRUE(events.lines.empty());  // nothing dropped on the ground either
    EXPECT_TRUE(log.contains("AddItem: record"));
    EXPECT_TRUE(log.contains("ItemTemplate is null No_Such_Item"));
    EXPECT_TRUE(log.contains("count -1 of \"Wood\" ignored"));
}

// A content fault or a caller's mistake is one warning naming it, the same with the developers' log
// on or off; the drop entries' names are only a trace.
TEST_F(MyPlayerTest, EachFaultIsOneWarningInEveryBuild) {
    engine().scenes().CreateScene("Main");
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();  // drains the developers' log
    // One faulty call and the text that identifies its warning. The text is matched as a
    // substring, so the rest of the message may change freely.
    struct Case {
        const char* name;
        std::function<void(MyPlayer&)> run;
        const char* warning;  // the one line expected
    };
    const Case cases[] = {
        {"award without definition",
         [](MyPlayer& p) {
             p.AddItem(std::vector<ShopTemplateActionsItems>{{"No_Such_Item", 2}}, "Buy");
         },
         "No_Such_Item"},
        {"award without count",
         [](MyPlayer& p) {
             p.AddItem(std::vector<ShopTemplateActionsItems>{{"Wood", 0}}, "Buy");
         },
         "Wood with count 0"},
        {"removal by name of a missing item", [](MyPlayer& p) { p.DeleteItem("Stone", 2); },
         "Item not remove: Stone"},
        {"removal by an unknown id", [](MyPlayer& p) { p.DeleteItem(424242, 1); },
         "Item not remove: no item"},
        {"DeleteItem", [](MyPlayer& p) { p.DeleteItem(ItemStack{}); }, "DeleteItem: no stack"},
        {"UseItem", [](MyPlayer& p) { p.UseItem(nullptr); }, "UseItem: no stack"},
        {"UseItemPet", [](MyPlayer& p) { p.UseItemPet(nullptr); }, "UseItemPet: no stack"},
        {"ActionItem", [](MyPlayer& p) { p.ActionItem(nullptr); }, "ActionItem: no stack"},
        {"CraftItem", [](MyPlayer& p) { p.CraftItem(nullptr, 1); }, "CraftItem: no recipe"},
        {"DropItem", [](MyPlayer& p) { p.DropItem(nullptr); }, "DropItem: no stack"},
        {"GetDropBox", [](MyPlayer& p) { p.GetDropBox(nullptr, {}); }, "GetDropBox: no loot bag"},
        {"EquipItem", [](MyPlayer& p) { p.EquipItem(nullptr, true); }, "EquipItem: no stack"},
    };
    for (bool developers : {false, true}) {
        BuildSettings::SetDebugForTests(developers);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (developers ? ", developers' log on" : ""));
            // Lines from the case before must not count, since several warnings share wording such
            // as "no stack".
            log.clear();
            c.run(player());
            // One frame lets DoOnMainThread write out what was queued, so a second copy of a
            // warning arriving by that route would be seen by the count below.
            frames(1);
            std::vector<eng::Log::Line> named;
            for (const eng::Log::Line& line : log.lines()) {
                if (line.text.find(c.warning) != std::string::npos) {
                    named.push_back(line);
                }
            }
            // Exactly one, not at least one: a fault reported both directly and through the
            // developers' log would give two here.
            ASSERT_EQ(named.size(), 1u);
            EXPECT_EQ(named[0].level, eng::Log::Level::Warning) << named[0].text;
        }
        log.clear();
        PlayerItemsColection::ItemFoSave(std::vector<ResourceAddItem>{{"Wood", 2}, {"Stone", 1}});
        frames(1);
        // Checks the level of whatever was written and not that something was, so a run that logs
        // nothing passes as well.
        for (const eng::Log::Line& line : log.lines()) {
            EXPECT_EQ(line.level, eng::Log::Level::Debug) << "a drop's name is a trace: " << line.text;
        }
    }
}

TEST_F(MyPlayerTest, NewObjectIdsFillTheFirstGapFromItsLowEnd) {
    // Each pair is a pool and the id it must yield. {1, 2, 3, 5} has its gap at 4, and a pool
    // without gaps continues after its end. {3, 4} gives 5, since the numbers below the lowest
    // entry are not a gap. The duplicate in {2, 2, 3} is neither a gap nor an end, and {5, 1, 3}
    // must be put in order before 2 can be found.
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{}, 1}, {{1, 2, 3, 5}, 4}, {{1, 2, 3}, 4}, {{3, 4}, 5}, {{2, 2, 3}, 4}, {{5, 1, 3}, 2}};
    for (const auto& [pool, expected] : cases) {
        player().pullItemId = pool;
        EXPECT_EQ(player().GetNewObjectId(), expected);
        const std::vector<int>& now = player().pullItemId;
        // Issuing an id adds it to the pool and removes nothing, so duplicates already there
        // survive: {2, 2, 3} becomes {2, 2, 3, 4}.
        EXPECT_EQ(now.size(), pool.size() + 1);
        EXPECT_TRUE(std::is_sorted(now.begin(), now.end()));
        EXPECT_EQ(std::count(now.begin(), now.end(), expected),
                  std::count(pool.begin(), pool.end(), expected) + 1);
    }
    // Issued ids keep the pool in order, so later gaps are found without sorting it again.
    player().pullItemId = {1, 2, 4, 6};
    EXPECT_EQ(player().GetNewObjectId(), 3);
    EXPECT_EQ(player().GetNewObjectId(), 5);
    EXPECT_EQ(player().GetNewObjectId(), 7);
    EXPECT_EQ(player().pullItemId, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    player().pullItemId = {4, 7, 4};
    // Releasing an id takes out one occurrence, the first, and leaves the others in their order.
    player().ClearId(4);
    EXPECT_EQ(player().pullItemId, (std::vector<int>{7, 4}));
}

TEST_F(MyPlayerTest, RemovalByNameTakesEquippedStacksFirst) {
    // Both bag orders are tried, so the equipped stack cannot be chosen merely because it happens
    // to come first or last.
    for (bool equippedFirst : {true, false}) {
        MyPlayer::NewGame();
        // Adds straight to the collection with a new object id, which keeps the two lots of arrows
        // as separate stacks instead of topping one up.
        auto arrows = [](int n) { return player().items.AddItemSilently(player().GetNewObjectId(), 301, n); };
        ItemStack quiver = equippedFirst ? arrows(3) : nullptr;
        arrows(10);
        if (!quiver) {
            quiver = arrows(3);
        }
        player().EquipItem(quiver, true);
        const int quiverId = quiver->itemObjectId;
        ItemLog events;

        // Of the 5 arrows, the quiver gives all 3 and disappears, and the loose stack gives the
        // other 2, going from 10 to 8. That is why the events show a delete for one stack and a
        // count of -2 for the other.
        player().DeleteItem("Stone_Arrow", 5);
        EXPECT_EQ(player().items.GetItemById(quiverId), nullptr);
        EXPECT_EQ(bag(), (std::vector<std::string>{"Stone_Arrow x8"}));
        // The id of a deleted stack must leave the pool, or it could never be issued again.
        EXPECT_EQ(std::count(player().pullItemId.begin(), player().pullItemId.end(), quiverId), 0);
        // The quiver is unequipped before it goes, so the stats no longer count it.
        EXPECT_EQ(events.lines, (std::vector<std::string>{"unequip Stone_Arrow", "delete Stone_Arrow",
                                                          "count Stone_Arrow -2"}));
    }
}

TEST_F(MyPlayerTest, RemovingMoreThanIsOwnedRemovesWhatThereIs) {
    player().AddItemSilently("Wood", 3);
    // Asking for 5 with 3 held is not refused: the stack is used up and the shortfall is ignored.
    player().DeleteItem("Wood", 5);
    EXPECT_TRUE(player().items.Items.empty());

    player().AddItemSilently("Wood", 3);
    ItemLog events;
    // A count of zero touches nothing and publishes nothing, so listeners do not see an empty
    // change.
    player().DeleteItem("Wood", 0);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x3"}));
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(MyPlayerTest, UsingFoodAndMedicineChangesStatsAndConsumesOne) {
    player().AddItemSilently("Blue_Lychee", 1);
    player().AddItemSilently("Healing_Potion", 2);
    // Both stats are lowered first, because a gain on a full stat would be lost in the maximum.
    // Food goes from 50 to 60 with the lychee, HP from 10 to 90 with the potion.
    player().AddFood(-50);
    player().AddHP("test", -90);
    ItemLog events;

    player().UseItem(player().items.GetItemWithName("Blue_Lychee"));
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 60);
    // Using the last one reports the count change before the deletion. Listeners therefore hear
    // about the stack while a delete is still to come.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"count Blue_Lychee -1", "delete Blue_Lychee"}));

    // ActionItem is the general entry for a stack; for a medicine it must end in the same effect
    // as using it, with one of the two potions consumed.
    player().ActionItem(player().items.GetItemWithName("Healing_Potion"));
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 90);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Healing_Potion x1"}));
}

TEST_F(MyPlayerTest, BagCellsCostMoreEachTimeAndNeedTheGold) {
    // The wallet is empty here, and a purchase that cannot be paid must leave the bag size as it
    // was.
    EXPECT_FALSE(player().BuyBag());
    EXPECT_EQ(player().bag.size, 25);

    Balance::golds(1000);
    // Pairs of the bag size after a purchase and the gold that purchase takes. Together they cost
    // 650, so the starting 1000 covers them all.
    const std::vector<std::pair<int, int>> prices = {{26, 50}, {27, 100}, {28, 200}, {29, 300}};
    float gold = 1000;
    for (const auto& [cells, price] : prices) {
        EXPECT_TRUE(player().BuyBag());
        gold -= static_cast<float>(price);
        EXPECT_EQ(player().bag.size, cells);
        EXPECT_FLOAT_EQ(Balance::golds(), gold);
    }
    // Written directly to reach a later price without buying the cells between; cost() looks at
    // the current size and prices the next cell.
    player().bag.size = 30;
    EXPECT_EQ(player().bag.cost(), 500);  // the 31st cell

    // Exactly the price is enough; a little less is not.
    player().bag.size = 25;
    Balance::golds(49.5f);
    EXPECT_FALSE(player().BuyBag());
    Balance::golds(50);
    EXPECT_TRUE(player().BuyBag());
    EXPECT_FLOAT_EQ(Balance::golds(), 0);
}

TEST_F(MyPlayerTest, AnAwardBundleCreditsTheWalletAndAddsCountedItems) {
    std::vector<std::string> sent;
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>&) { sent.push_back(name); });
    RouletteAwards awards;
    awards.moneys = {{Currency::GOLD, 10}, {Currency::SAPPHIRE, 5}};
    awards.items = {{"Wood", 4}};
    // One call settles both parts of the bundle: gold goes to golds(), sapphires to crystalEgg(),
    // and the items go into the bag as a normal counted add.
    player().AddItem(awards, "Roulette", true);

    EXPECT_FLOAT_EQ(Balance::golds(), 10);
    EXPECT_FLOAT_EQ(Balance::crystalEgg(), 5);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x4"}));
    // The counter rises by one for the line of four Wood, as it counts adds and not pieces.
    EXPECT_EQ((*player().statistic->CreateDict)["Wood"], 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CURRENCY_SOFT_GAINED"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CURRENCY_HARD_GAINED"), 1);
}

TEST_F(MyPlayerTest, CraftingConsumesIngredientsAndCountsTheProduct) {
    auto recipes = ParseObjects::instance().recipes();
    ASSERT_TRUE(recipes);
    RecipeTemplate recipe;
    recipe.recipe_name = "Rope";
    recipe.product_item_count = 2;
    recipe.ingredient = {{"Fiber", 3}};
    player().AddItemSilently("Fiber", 10);

    // Three crafts at 3 Fiber take 9 of the 10, and 2 Rope per craft make 6.
    player().CraftItem(&recipe, 3);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Fiber x1", "Rope x6"}));
    // The statistic counts pieces made, 6, and not the 3 crafts asked for.
    EXPECT_EQ(player().statistic->CraftItem, 6);
}

// A recipe built with an item on two lines (not through the reader, which merges them) and a bag that
// holds enough for each line alone: nothing is taken and nothing is made.
TEST_F(MyPlayerTest, ACraftThatCannotTakeEverythingIsRefusedWhole) {
    RecipeTemplate recipe;
    recipe.recipe_name = "Rope";
    recipe.ingredient = {{"Fiber", 3}, {"Wood", 1}, {"Fiber", 3}};
    player().AddItemSilently("Fiber", 5);
    player().AddItemSilently("Wood", 1);

    // Either Fiber line alone asks for 3 and would pass against the 5 held; added up they ask for
    // 6. The needs have to be summed per item before anything is taken, or the first lines would
    // already be spent when the last one fails.
    player().CraftItem(&recipe, 1);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Fiber x5", "Wood x1"}));
    EXPECT_EQ(player().statistic->CraftItem, 0);
    EXPECT_TRUE(log.contains("CraftItem: Rope x1 needs 6 Fiber"));

    // Zero crafts must neither take ingredients nor make a product.
    player().CraftItem(&recipe, 0);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Fiber x5", "Wood x1"}));
    // The sixth Fiber is exactly enough, and the craft then uses up both ingredients. This shows
    // that the refusal above came from the missing piece and not from the repeated line.
    player().AddItemSilently("Fiber", 1);
    player().CraftItem(&recipe, 1);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Rope x1"}));
}

TEST_F(MyPlayerTest, EquipmentRescalesHpAndDefenceAbsorbsHits) {
    // After the slot and weapon type, define takes the stack limit, the durability and the stat
    // bonuses.
    define("Test_Vest", EquipedSlot::Body, WeaponType::Coat, 1, 1000, {{StatEnum::MAX_HP, 50}});
    player().AddHP("test", -50);
    player().AddItemSilently("Test_Vest", 1);
    player().EquipItem(player().items.GetItemWithName("Test_Vest"), true);
    EXPECT_FLOAT_EQ(stat(StatEnum::MAX_HP), 150);
    // HP keeps its share of the maximum when the maximum changes: 50 of 100 becomes 75 of 150.
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 75);

    engine().scenes().CreateScene("Main");
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    struct Case {
        float defense, attack, lost;
    };
    int n = 0;
    // Defence is a percentage taken off the attack: 25 turns 8 into 6. At 100 and above nothing
    // would be left, and the hit costs 1 instead. That 1 is not a general minimum: 99.5 leaves
    // 0.05 of 10, and 0.05 is what the player loses.
    for (const Case& c : {Case{25, 8, 6}, Case{100, 8, 1}, Case{150, 8, 1}, Case{99.5f, 10, 0.05f}}) {
        // A new model per case restores full HP and zero damage statistics, and leaves the helmet
        // of the case before behind.
        MyPlayer::NewGame();
        const std::string shell = "Test_Shell_" + std::to_string(++n);
        define(shell, EquipedSlot::Head, WeaponType::Helmet, 1, 0, {{StatEnum::DEFENSE, c.defense}});
        player().AddItemSilently(shell, 1);
        player().EquipItem(player().items.GetItemWithName(shell), true);
        player().PlayerAttacked(raptor, c.attack);
        EXPECT_NEAR(stat(StatEnum::HP), 100 - c.lost, 1e-4) << "defence " << c.defense;
        // The statistic holds the damage after defence, the same amount that HP lost.
        EXPECT_NEAR(player().statistic->GetDamage, c.lost, 1e-4);
    }
}

TEST_F(MyPlayerTest, DyingCountsOnceAndRevivalRefillsEverything) {
    engine().scenes().CreateScene("Main");
    eng::GameObject* avatar = eng::GameObject::Create("Avatar");
    // The motor carries the death flag and PlayerSound receives the death sound, so both must
    // exist before the fatal hit.
    auto* motor = avatar->AddComponent<ThirdPersonCharacter>();
    avatar->AddComponent<PlayerSound>();
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    std::vector<std::map<std::string, std::string>> deaths;
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>& p) {
            if (name == "WORLD_LOCATION_DEATH") {
                deaths.push_back(p);
            }
        });
    ItemLog events;

    player().AddHP("test", -10);
    // Food and oxygen are lowered so that the refill after revival can be seen; untouched, they
    // would read 100 in any case.
    player().AddFood(-30);
    player().AddOxygen(-40);
    // 95 against the remaining 90 HP: the result stops at 0 and does not go negative.
    player().PlayerAttacked(raptor, 95);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 0);
    EXPECT_EQ(events.deaths, 1);
    EXPECT_EQ(player().statistic->Deads, 1);
    // Still 0 after the 95-point blow: the hit that kills leaves nothing in the damage statistic.
    EXPECT_FLOAT_EQ(player().statistic->GetDamage, 0);
    EXPECT_TRUE(motor->isDeath);
    ASSERT_EQ(deaths.size(), 1u);
    // The cause is built from the attacker's object name, here Raptor.
    EXPECT_EQ(deaths[0]["cause"], "Enemy_Raptor");

    // Hits on a dead player are not further deaths.
    player().PlayerAttacked(raptor, 5);
    // Damage that does not come from an attacker takes another way in and must be ignored just the
    // same once the player is dead.
    player().AddHP("hungry", -1);
    EXPECT_EQ(events.deaths, 1);
    EXPECT_EQ(player().statistic->Deads, 1);
    EXPECT_EQ(soundsAskedFor(log, "PlayerDeath"), 1);

    player().Resurrect();
    EXPECT_FALSE(motor->isDeath);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 100);
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 100);
    EXPECT_FLOAT_EQ(stat(StatEnum::OXYGEN), 100);
}

TEST_F(MyPlayerTest, TwoHandedWeaponsExcludeOneHandedOnes) {
    for (const char* name : {"Stone_Sword", "Torch", "Stone_Lance"}) {
        player().AddItemSilently(name, 1);
    }
    ItemStack sword = player().items.GetItemWithName("Stone_Sword");
    ItemStack torch = player().items.GetItemWithName("Torch");
    ItemStack lance = player().items.GetItemWithName("Stone_Lance");
    player().EquipItem(sword, true);
    // A one-handed weapon and a torch may be held together, which gives the lance two stacks to
    // clear away.
    player().EquipItem(torch, true);
    ItemLog events;

    player().EquipItem(lance, true);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"unequip Stone_Sword", "unequip Torch", "equip Stone_Lance"}));
    events.clear();
    // The exclusion works both ways, but the torch that the lance pushed out does not come back
    // with the sword.
    player().EquipItem(sword, true);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"unequip Stone_Lance", "equip Stone_Sword"}));

    events.clear();
    // Puts the held weapon away and takes it up again, so listeners get a full pair of events
    // although the hands end as they began.
    player().ReEquipWeapons();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"unequip Stone_Sword", "equip Stone_Sword"}));

    player().EquipItem(torch, true);
    // Looks for the torch alone; the sword in the other hand stays.
    player().UnEquipTorch();
    EXPECT_FALSE(torch->isEquipped);
    EXPECT_TRUE(sword->isEquipped);
}

TEST_F(MyPlayerTest, AQuickEquipPutsTheHandsBackAfterwards) {
    player().AddItemSilently("Stone_Sword", 1);
    player().AddItemSilently("Stone_Axe", 1);
    ItemStack sword = player().items.GetItemWithName("Stone_Sword");
    ItemStack axe = player().items.GetItemWithName("Stone_Axe");
    player().EquipItem(sword, true);
    ItemLog events;

    // A quick equip uses its own events and remembers what the hands held, so that QuickReturnItem
    // can restore it later.
    player().QuickEquipItem(axe, true, true);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"quick unequip Stone_Sword", "quick equip Stone_Axe"}));
    // FULL means there is something to give back, EMPTY that the hands were bare when the quick
    // equip began, and NONE that no return is pending.
    EXPECT_EQ(player().handState(), MyPlayer::HandState::FULL);
    player().QuickEquipItem(axe, true, true);  // a second one keeps the first memory
    EXPECT_EQ(player().mainItems(), (std::vector<ItemStack>{sword}));

    events.clear();
    player().QuickReturnItem();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"quick unequip Stone_Axe", "quick equip Stone_Sword"}));
    EXPECT_EQ(player().handState(), MyPlayer::HandState::NONE);
    EXPECT_TRUE(player().mainItems().empty());

    // The sword's attack counts again after the return: 10, against 8 for the axe and 3 for bare
    // hands.
    EXPECT_FLOAT_EQ(stat(StatEnum::ATTACK), 10);

    // Empty hands and no tool: nothing to put away, and the return clears the right hand again.
    player().EquipItem(sword, false);
    events.clear();
    // A quick equip without a tool is still remembered, as EMPTY, so the matching return must be
    // called to get back to NONE.
    player().QuickEquipItem(nullptr, true, true);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(player().handState(), MyPlayer::HandState::EMPTY);
    player().QuickReturnItem();
    EXPECT_EQ(player().handState(), MyPlayer::HandState::NONE);

    // Empty hands and a tool: the return puts it away and the stats stop counting it.
    player().QuickEquipItem(axe, true, true);
    EXPECT_FLOAT_EQ(stat(StatEnum::ATTACK), 8);
    player().QuickReturnItem();
    EXPECT_FALSE(axe->isEquipped);
    EXPECT_FLOAT_EQ(stat(StatEnum::ATTACK), 3);
}

TEST_F(MyPlayerTest, AReturnAfterTheHeldStackIsGoneLeavesThatHandEmpty) {
    player().AddItemSilently("Stone_Sword", 1);
    player().AddItemSilently("Stone_Axe", 1);
    player().AddItemSilently("Torch", 1);
    ItemStack sword = player().items.GetItemWithName("Stone_Sword");
    ItemStack axe = player().items.GetItemWithName("Stone_Axe");
    ItemStack torch = player().items.GetItemWithName("Torch");
    player().EquipItem(sword, true);
    // The torch fills the other hand, which the return must restore even though the sword can no
    // longer be found.
    player().EquipItem(torch, true);
    player().QuickEquipItem(axe, true, true);
    // The sword is in the quick memory at this moment, so the return will meet a remembered stack
    // that the bag no longer has.
    player().DeleteItem(sword);  // broken or dropped while the axe was out
    ItemLog events;

    player().QuickReturnItem();
    // The return first clears both hands, the torch included, and then equips what was remembered
    // and is still owned. The deleted sword is passed over without an event.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"quick unequip Stone_Axe", "quick unequip Torch",
                                                      "quick equip Torch"}));
    EXPECT_FALSE(axe->isEquipped);
    EXPECT_TRUE(torch->isEquipped);
    EXPECT_EQ(player().items.GetItemInMainArm(), nullptr);
    // Bare-handed attack: neither the axe put away nor the deleted sword may still be counted.
    EXPECT_FLOAT_EQ(stat(StatEnum::ATTACK), 3);
    EXPECT_EQ(player().handState(), MyPlayer::HandState::NONE);
    EXPECT_TRUE(player().mainItems().empty());
}

TEST_F(MyPlayerTest, ArmourWearsByItsShareOfTheDefence) {
    define("Test_Helmet", EquipedSlot::Head, WeaponType::Helmet, 1, 100, {{StatEnum::DEFENSE, 10}});
    define("Test_Coat", EquipedSlot::Body, WeaponType::Coat, 1, 100, {{StatEnum::DEFENSE, 30}});
    player().AddItemSilently("Test_Helmet", 1);
    player().AddItemSilently("Test_Coat", 1);
    ItemStack helmet = player().items.Items[0];
    ItemStack coat = player().items.Items[1];
    player().EquipItem(helmet, true);
    player().EquipItem(coat, true);

    // Wear is divided by each piece's part of the total defence of 40. The helmet has a quarter
    // and the coat three quarters, so 8 costs them 2 and 6.
    player().UpdateDurability(8);
    EXPECT_EQ(helmet->itemDurability, 98);
    EXPECT_EQ(coat->itemDurability, 94);
    // The shares are now 0.5 and 1.5. The helmet's would truncate to nothing and is raised to 1,
    // while the coat's is cut to 1.
    player().UpdateDurability(2);
    EXPECT_EQ(helmet->itemDurability, 97);  // at least 1
    EXPECT_EQ(coat->itemDurability, 93);    // 1.5 truncated

    // A hit wears the armour by the damage that got through: 10 - 40 % of it.
    engine().scenes().CreateScene("Main");
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    // Defence 40 lets 6 of the 10 through, and that 6 is divided as before into 1.5 and 4.5, both
    // truncated. Using the raw 10 would wear the pieces by 2 and 7.
    player().PlayerAttacked(raptor, 10);
    EXPECT_EQ(helmet->itemDurability, 96);  // 1.5
    EXPECT_EQ(coat->itemDurability, 89);    // 4.5
}

TEST_F(MyPlayerTest, UnequippingEverythingRecomputesTheStats) {
    define("Test_Vest", EquipedSlot::Body, WeaponType::Coat, 1, 0, {{StatEnum::MAX_HP, 50}});
    player().AddItemSilently("Stone_Sword", 1);
    player().AddItemSilently("Test_Vest", 1);
    for (const ItemStack& stack : player().items.Items) {
        player().EquipItem(stack, true);
    }
    // Fatal checks, since the values after UnEquipAll prove nothing unless the equipment had first
    // changed the stats.
    ASSERT_FLOAT_EQ(stat(StatEnum::ATTACK), 10);
    ASSERT_FLOAT_EQ(stat(StatEnum::MAX_HP), 150);
    ItemLog events;

    player().UnEquipAll();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"unequip Stone_Sword", "unequip Test_Vest"}));
    EXPECT_FLOAT_EQ(stat(StatEnum::ATTACK), 3);
    EXPECT_FLOAT_EQ(stat(StatEnum::MAX_HP), 100);
    // Full HP rose with the vest from 100 to 150, so it has to come down again with the maximum
    // and not stay above it.
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 100);
}

TEST_F(MyPlayerTest, AWornOutToolBreaksAndASpareTakesItsPlace) {
    define("Test_Hatchet", EquipedSlot::RightArm, WeaponType::Axe, 1, 5, {{StatEnum::ATTACK, 12}});
    engine().scenes().CreateScene("Main");
    // The breaking sound needs a PlayerSound in the scene to be asked for.
    eng::GameObject::Create("Sound")->AddComponent<PlayerSound>();
    std::vector<std::string> sent;
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>&) { sent.push_back(name); });
    player().AddItemSilently("Test_Hatchet", 1);
    player().AddItemSilently("Test_Hatchet", 1);
    ItemStack first = player().items.Items[0];
    player().EquipItem(first, true);

    // Zero wear must stay zero here; a minimum of 1 would blunt a tool on blows that had no
    // effect.
    player().UpdateDurabilityWeapon(0, {EquipedSlot::RightArm});  // a blow that did nothing
    EXPECT_EQ(first->itemDurability, 5);
    // 7 is more than the 5 left, so the hatchet leaves the bag. The second one has the same
    // template and is equipped in its place, which spares the player an empty hand.
    player().UpdateDurabilityWeapon(7, {EquipedSlot::RightArm});
    ASSERT_EQ(player().items.Items.size(), 1u);
    EXPECT_NE(player().items.Items[0], first);
    EXPECT_TRUE(player().items.Items[0]->isEquipped);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ITEM_BROKEN"), 1);
    EXPECT_EQ(soundsAskedFor(log, "Breakitem"), 1);
}

TEST_F(MyPlayerTest, ABowWearsPerShotWithoutBreaking) {
    define("Test_Bow", EquipedSlot::BothArm, WeaponType::Bow, 1, 10, {{StatEnum::ATTACK, 9}});
    define("Test_Dart", EquipedSlot::Quiver, WeaponType::Ammunition, 50, 0, {{StatEnum::ATTACK, 4}});
    player().AddItemSilently("Test_Bow", 1);
    player().AddItemSilently("Test_Dart", 20);
    ItemStack bow = player().items.Items[0];
    player().EquipItem(bow, true);
    // The bow has 9 attack of its own, yet without ammunition in the quiver the shooting stat is
    // 0. With darts both are added: 9 + 4 = 13.
    EXPECT_EQ(player().GetShootingWeaponStat(StatEnum::ATTACK), 0);  // no arrows yet
    player().EquipItem(player().items.Items[1], true);
    EXPECT_EQ(player().GetShootingWeaponStat(StatEnum::ATTACK), 13);

    // A shot costs this bow 6, so two shots take it from 10 to 4 and then to -2. Unlike the
    // hatchet, it stays equipped below zero, so code that reads durability must accept negative
    // values.
    player().UpdateDurabilityShoot();
    EXPECT_EQ(bow->itemDurability, 4);
    player().UpdateDurabilityShoot();
    EXPECT_EQ(bow->itemDurability, -2);
    EXPECT_TRUE(bow->isEquipped);
}

TEST_F(MyPlayerTest, PlacingAndRemovingBuildingsMovesTheirItems) {
    player().AddItemSilently("BigInteriorChest", 2);
    // 1003 is the template id of the chest: placing it takes one BigInteriorChest from the bag,
    // and the same number is read back from the building below.
    player().BuildingSpawn(1003, 0, {10, 2, 5}, 90);
    EXPECT_EQ(bag(), (std::vector<std::string>{"BigInteriorChest x1"}));
    // The shelter point is the building's position raised by 1, from height 2 to 3.
    EXPECT_EQ(player().shelterPosition, (eng::Vector3{10, 3, 5}));
    EXPECT_EQ(player().statistic->Builds, 1);
    // The building's id is assigned when it is placed, so the test reads it from the collection;
    // the chest contents are stored under the same id.
    const std::vector<int> ids = player().buildings.GetBuildings().Keys();
    ASSERT_EQ(ids.size(), 1u);
    const int chest = ids[0];

    // A chest with things inside stays.
    player().playerChest.Get(chest)->items.push_back(
        std::make_shared<SavePlayerItems>(*record("Wood", 3), 3));
    ItemLog events;
    player().BuildingDespawn(chest);
    // The refusal shows a toast and nothing else: no item event is published and the building
    // keeps its template.
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"toast " + Localization::GetText("#CanNotRemoveChestWithThings")}));
    EXPECT_EQ(player().buildings.GetTemplate(chest), 1003);

    player().playerChest.Get(chest)->items.clear();
    player().BuildingDespawn(chest);
    // A template of 0 means that no building has this id any more.
    EXPECT_EQ(player().buildings.GetTemplate(chest), 0);
    EXPECT_EQ(bag(), (std::vector<std::string>{"BigInteriorChest x2"}));
    EXPECT_EQ(player().statistic->CreateDict->Count(), 0);  // a piece coming back is not a new item
}

TEST_F(MyPlayerTest, TakingFromALootBagEmptiesItAndDropsWhatDoesNotFit) {
    auto box = std::make_shared<DropBox>();
    box->id = 4;
    box->items = {record("Wood", 10), record("Stone_Axe", 1, 12)};
    // The box is registered under its own id, because taking the last item must also remove it
    // from this collection.
    player().dropBox.boxs.Add(4, box);
    player().dropBox.Load();
    struct Gone {
        std::vector<int> ids;
        void On(EventDropItemDestroy& e) { ids.push_back(e.id); }
    } gone;
    Events::instance().AddListener(&gone, &Gone::On);

    // Part of the contents: the wood leaves the box, the axe stays in it, and the box is kept with
    // no destroy event.
    player().GetDropBox(box, {box->items[0]});
    EXPECT_EQ(box->items.size(), 1u);
    EXPECT_TRUE(gone.ids.empty());
    player().bag.size = 1;  // full: the axe goes back to the ground whole
    ItemLog events;
    player().GetDropBox(box, box->items);
    Events::instance().RemoveListener(&gone, &Gone::On);
    // The box counts as emptied even though the axe found no cell. The axe goes on as a new drop
    // with its wear of 12, so removing box 4 loses nothing.
    EXPECT_EQ(gone.ids, (std::vector<int>{4}));
    EXPECT_EQ(player().dropBox.Get(4), nullptr);
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_EQ(events.dropped[0]->itemDurability, 12);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x10"}));
}

TEST_F(MyPlayerTest, DroppingHandsRecordsToTheGround) {
    player().AddItemSilently("Stone_Sword", 1);
    player().AddItemSilently("Wood", 7);
    player().EquipItem(player().items.Items[0], true);
    ItemLog events;

    // The equipped sword is left out, so the one record holds the 7 Wood.
    player().DropNotEqip();
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_EQ(events.dropped[0]->itemCount, 7);
    EXPECT_EQ(player().items.Items.size(), 2u);  // the caller removes them

    events.clear();
    // Like DropNotEqip, this publishes the record and leaves the stack in the bag, as the two
    // stacks dropped by DropAll show.
    player().DropItem(player().items.Items[0]);
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_FALSE(events.dropped[0]->isEquipped);  // a record never carries the equipped flag

    events.clear();
    player().DropAll();
    // DropAll does remove what it drops. The equipped sword goes with a plain delete and no
    // unequip line before it.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"drop 2", "delete Stone_Sword", "delete Wood"}))
        << "one drop of both stacks, and each stack leaves the bag as one deleted by hand";
    EXPECT_TRUE(player().items.Items.empty());
    // All object ids are released along with the stacks, so none stays reserved for an item that
    // is gone.
    EXPECT_TRUE(player().pullItemId.empty());
}

TEST_F(MyPlayerTest, EmptyingTheBagAtOnceEmptiesTheQuickFoodSlot) {
    engine().scenes().CreateScene("Main");
    PanelFood* food = test::quickFoodPanel(*eng::GameObject::Create("Hud"), {"Red_Berries"});
    // Both ways of clearing the bag are run through the same steps. The second pass starts with
    // the slot emptied by the first, so it also shows that the slot can be filled again.
    for (void (MyPlayer::*empty)() : {&MyPlayer::DropAll, &MyPlayer::DeleteItems}) {
        player().AddItem("Red_Berries", 2, "World");
        ASSERT_EQ(food->GetCurrentFoodName(), "Red_Berries");
        (player().*empty)();
        EXPECT_NE(food->GetCurrentFoodName(), "Red_Berries") << "the slot shows food the bag no longer has";
    }
}

TEST_F(MyPlayerTest, FoodFillsAnEmptyQuickSlotAndEnoughEggsCountAsCollected) {
    engine().scenes().CreateScene("Main");
    PanelFood* food = test::quickFoodPanel(*eng::GameObject::Create("Hud"), {"Red_Berries", "Banana"});
    std::vector<std::map<std::string, std::string>> collected;
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>& p) {
            if (name == "DINO_EGG_COLLECTED") {
                collected.push_back(p);
            }
        });
    player().AddItem("Red_Berries", 2, "World");
    player().AddItem("Banana", 2, "World");
    EXPECT_EQ(food->GetCurrentFoodName(), "Red_Berries");  // only an empty slot takes a food

    std::shared_ptr<NPCTemplate> raptor = player().WhatDino("Raptor_Egg");
    ASSERT_TRUE(raptor);
    EXPECT_EQ(raptor->name, "Raptor");
    // An item that is not an egg gives null, so callers must check before they read the template.
    EXPECT_EQ(player().WhatDino("Wood"), nullptr);
    const int needed = raptor->tame.count;
    // The number comes from the game data, and the test needs room for one add below it. With a
    // value of 1, the first add would be of zero eggs and show nothing.
    ASSERT_GT(needed, 1);
    player().AddItem("Raptor_Egg", needed - 1, "World");
    EXPECT_TRUE(collected.empty());
    // The event goes out when the held total reaches the number for taming, here on the last
    // single egg, and not for each egg picked up.
    player().AddItem("Raptor_Egg", 1, "World");
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0]["id"], "Raptor");
}

TEST_F(MyPlayerTest, FeedingThePetHealsItWithTheFoodValue) {
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    // The pet is set up field by field, which skips taming and fixes its HP low enough for the
    // healing to show.
    player().pet.id = lion->npc_id;
    player().pet.template_ = lion;
    player().pet.HP = 1;
    player().AddItemSilently("Blue_Lychee", 2);
    player().UseItemPet(player().items.Items[0]);
    // The lychee gives the pet the same 10 that it gives the player's food: 1 becomes 11.
    EXPECT_FLOAT_EQ(player().pet.HP, 11);
    EXPECT_EQ(bag(), (std::vector<std::string>{"Blue_Lychee x1"}));
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 100);
}

TEST_F(MyPlayerTest, WhileRidingThePetTakesTheHit) {
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    player().pet.id = lion->npc_id;
    player().pet.template_ = lion;
    player().pet.HP = 50;
    player().pet.isRiding = true;
    // The cap is worn to show that it plays no part while riding: its 10 % does not soften the
    // pet's hit, and its durability must stay at 100.
    define("Test_Cap", EquipedSlot::Head, WeaponType::Helmet, 1, 100, {{StatEnum::DEFENSE, 10}});
    player().AddItemSilently("Test_Cap", 1);
    player().EquipItem(player().items.Items[0], true);
    engine().scenes().CreateScene("Main");
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    struct Probe {
        UniqueObject* attacker = nullptr;
        void On(EventPetAttacked& e) { attacker = e.u_obj; }
    } probe;
    Events::instance().AddListener(&probe, &Probe::On);

    player().PlayerAttacked(raptor, 8);
    player().PlayerAttacked(raptor, 0);  // a harmless attacker still costs the pet 1
    Events::instance().RemoveListener(&probe, &Probe::On);
    // 50 - 8 - 1. With the cap's defence the first hit would have cost 7.2.
    EXPECT_FLOAT_EQ(player().pet.HP, 41);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 100);
    EXPECT_EQ(player().items.Items[0]->itemDurability, 100);
    EXPECT_EQ(probe.attacker, raptor);

    // A dismissed pet is not ridden: the next hit is the player's.
    player().pet.PetRemove();
    EXPECT_FALSE(player().pet.isRiding);
    player().PlayerAttacked(raptor, 10);
    // Now the cap counts again: 10 % off the 10 leaves 9, and 100 becomes 91.
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 91);
}

TEST_F(MyPlayerTest, HungerAndDrowningTickOnceASecondOutsideMenus) {
    engine().scenes().CreateScene("Main");
    eng::GameObject* island = eng::GameObject::Create("Island");
    // StatsCounter makes the ticks, the motor tells whether the player is in water, and the panel
    // shows the drowning pulse.
    island->AddComponent<StatsCounter>();
    auto* motor = island->AddComponent<ThirdPersonCharacter>();
    auto* view = island->AddComponent<PanelUnderwater>();

    step(3.5f);  // the model starts in the menu state
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 100);

    player().inMenu(false);
    step(1.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 100 - 0.33f);

    // Less than the 0.33 of one tick, so the stat must stop at 0. The tick that empties it does no
    // harm; starving costs 1 HP from the following tick on.
    player().stats.SetStatValue(StatEnum::FOOD, 0.2f);
    step(1.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 0);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 100);
    step(1.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 99);

    motor->inWater = true;
    // One tick's worth of oxygen. As with food, the second that uses it up does not hurt yet, so
    // this step loses just the 1 HP of starving.
    player().stats.SetStatValue(StatEnum::OXYGEN, 1);
    step(1.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::OXYGEN), 0);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 98);
    // With both stats empty the losses add up: 1 for hunger and 5 for drowning take 98 to 92.
    step(1.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 92);  // starving and drowning
    EXPECT_TRUE(view->isPulse());

    // Back in the menu the ticks stop, even with food and oxygen at 0 and the player still in
    // water.
    player().inMenu(true);
    step(2.0f);
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 92);
}

}  // namespace
