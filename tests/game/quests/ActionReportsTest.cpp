/*
 * Plays game events against a live quest log and compares the records they leave, each turned into
 * one line of text. liveChecker puts a checker with a log in place and makes slot 0 current;
 * events then report into the current slot's list, and logged reads that list back through
 * describe. The checker must be in place before the event, or its records wait in Pending. The
 * region tests at the end build small scenes of their own instead of using the shipped data.
 */
#include "game/core/ParseObjects.h"
#include "game/quests/ActionReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneLoading.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/ShopCollection.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/PanelInventortDeleteItem.h"
#include "game/player/PanelPlayerChest.h"
#include "game/player/PlayerItemsColection.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/world/DropBox.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "platform/text/Numbers.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/UiDriver.h"

using namespace Veldrin::Incendent;

namespace {

// A live checker whose log holds three empty slot lists.
AtomicActionChecker* liveChecker(eng::Scene* scene = nullptr) {
    // The region tests pass a scene of their own here; the others leave it null.
    auto* checker = eng::GameObject::Create("Quests", scene)->AddComponent<AtomicActionChecker>();
    // The registry's log, which the checker takes again when it starts.
    checker->Log = ParseObjects::instance().ActionsLog();
    // Set by hand so that reports reach the log at once, without a frame for the component to
    // start in.
    AtomicActionChecker::Instance = checker;
    // A slot has to be chosen, since without one there is no current list to report into.
    SaveController::SetCurrentSlot(0);
    return checker;
}

// "kind what <kind> <name>[/<subtype>] x<amount> from <kind> <name> with <kind> <name>[/<subtype>]",
// each part only when the record has it.
std::string describe(const AtomicAction& record) {
    std::string text = record.kind();
    // A death, an enter or an exit has no what, so its text is the kind alone.
    if (const ActionEntityWhat* what = record.what()) {
        text += std::string(" what ") + what->kind() + " " + what->Name;
        // Only items and currencies print a subtype. A Dodo, for example, gives "dino Dodo x1"
        // with no slash.
        if (const auto* item = dynamic_cast<const ActionEntityWhatItem*>(what)) {
            text += "/" + eng::enumName(item->Subtype);
        } else if (const auto* currency = dynamic_cast<const ActionEntityWhatCurrency*>(what)) {
            text += "/" + eng::enumName(currency->Subtype);
        }
        // Whole amounts print without decimals, which is why the expected texts say x1 and not
        // x1.0.
        text += " x" + plat::formatFloat(what->Amount);
    }
    if (const ActionEntityWhereFrom* from = record.from()) {
        text += std::string(" from ") + from->kind() + " " + from->Name;
    }
    if (const ActionEntityWhereWith* with = record.with()) {
        text += std::string(" with ") + with->kind() + " " + with->Name;
        // A pet can stand in the place of a tool and has no subtype, so the cast tells "with dino
        // Raptor" from "with instrument Test_Axe/Axe".
        if (const auto* tool = dynamic_cast<const ActionEntityWhereWithInstrument*>(with)) {
            text += "/" + eng::enumName(tool->Subtype);
        }
    }
    return text;
}

// Keeps the log's order, so the comparisons also check which record came first.
std::vector<std::string> describe(const std::vector<std::shared_ptr<AtomicAction>>& records) {
    std::vector<std::string> out;
    for (const auto& record : records) {
        out.push_back(describe(*record));
    }
    return out;
}

std::vector<std::string> logged() {
    const auto* list = AtomicActionChecker::CurrentSlotList();
    // With no current list the answer is a text of its own. An empty result would let the cases
    // that expect no records pass without a log.
    return list ? describe(*list) : std::vector<std::string>{"no log"};
}

// A fixed network time, so that the time stamped on a record can be compared exactly.
const plat::DateTime kNoon(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc);

// The player model on the shipped design data with a live log; a Dodo (id 1007, 60 hp) that always
// leaves 2 Raw_Meat stands in for any creature.
class ActionReportsTest : public test::PlayerTest {
protected:
    void SetUp() override {
        // Goes first, as the lines below use the registry's templates.
        PlayerTest::SetUp();
        MyNetworkTime::useForTests(kNoon);
        std::shared_ptr<NPCTemplate> dodo = ParseObjects::instance().npcs()->GetTemplateByName("Dodo");
        ASSERT_NE(dodo, nullptr);
        // The template is shared through the registry, so the change holds for every Dodo made
        // later. With one fixed drop, a kill gives the same loot record each time, as the expected
        // texts need.
        dodo->list.clear();
        dodo->drop_item = {{"Raw_Meat", 2, 1, 0}};
        liveChecker();
    }

    UniqueObject* creature() {
        eng::GameObject* o = eng::GameObject::Create("Dodo");
        o->setTag("Animals");
        UniqueObject* u = o->AddComponent<UniqueObject>();
        // Ties the object to the template changed in SetUp; its name and tag alone do not.
        u->typeId = 1007;
        // Counts up from 1007000, so two creatures made in one test are not taken for the same
        // one.
        u->uniqueId = 1007000 + nextUnique_++;
        return u;
    }
    // An item of our own, put into the main arm (or the slot given).
    void hold(const std::string& name, WeaponType type, float attack,
              EquipedSlot slot = EquipedSlot::RightArm) {
        define(name, slot, type, 1, 1000, {{StatEnum::ATTACK, attack}});
        // No item source is open here, so adding the tool leaves no record and the preparation
        // does not show in the expected texts.
        player().EquipItem(player().AddItem(name, 1, "World").front(), true);
    }
    ItemStack stack(const std::string& name, int count) {
        // Taking the front needs at least one stack to have been added, so the bag must have room
        // when this is called.
        return player().AddItem(name, count, "World").front();
    }
    std::shared_ptr<SavePlayerItems> record(const std::string& name, int count) {
        // Makes the item without putting it into the bag, for the cases where it has to lie in a
        // box or chest first.
        return PlayerItemsColection::ItemFoSave(name, count).front();
    }
    std::shared_ptr<RecipeTemplate> recipe(const std::string& name) {
        return ParseObjects::instance().recipes()->GetRecipe(name);
    }
    // One hit on an oak gathered with an axe.
    void gather(ResourcesTypeHP wear, int amount) {
        UniqueObject* object = creature();
        // Starts as a creature only to get a unique id. The tag and type are both replaced before
        // the hit, and type 2 is what the records name Oak_Tree.
        object->gameObject()->setTag("Resources");
        object->typeId = 2;
        player().ResourceGather(object, test::resource(WeaponType::Axe, wear, amount));
    }
    // A loot bag on the ground holding `what`, taken whole.
    void takeFromLootBag(std::shared_ptr<SavePlayerItems> what) {
        auto box = std::make_shared<DropBox>();
        box->id = 3;
        box->items.push_back(std::move(what));
        // The box is put among the player's boxes under its own id before it is taken from.
        player().dropBox.boxs.Add(box->id, box);
        player().GetDropBox(box, box->items);
    }

private:
    // Kept by the fixture and not reset between the cases of the big table, so ids do not repeat
    // within a test.
    int nextUnique_ = 0;
};

TEST_F(ActionReportsTest, EachGameEventReportsItsRecordWithWhatWhereFromAndWhatWith) {
    using Veldrin::Interface::Game::Inventory::PanelInventortDeleteItem;
    using Veldrin::Interface::Game::PlayerChest::PanelPlayerChest;
    using Veldrin::Interface::Game::Shop::PanelShopItem;
    // Each purchase gets a fresh panel. Buy takes the shop entry itself, so the entry's name is
    // looked up first.
    const auto buy = [](const char* entry) {
        eng::GameObject::Create("ShopItems")
            ->AddComponent<PanelShopItem>()
            ->Buy(ParseObjects::instance().shop()->GetTemplate(entry), "Shop");
    };
    // act holds both the preparation and the event, so the preparation must leave no records of
    // its own. An empty records list means that nothing may be reported.
    struct Case {
        const char* event;
        std::function<void()> act;
        std::vector<std::string> records;
    } cases[] = {
        {"the blow that fells a tree with an axe",
         [&] {
             // The attack of 12 matches the 12 hit points, so one blow both yields wood and fells
             // the tree. The yield is logged before the destruction.
             hold("Test_Axe", WeaponType::Axe, 12);
             gather(ResourcesTypeHP::hp, 12);
         },
         {"atomic_get what item Wood/Resource x1 from rbase Oak_Tree with instrument Test_Axe/Axe",
          "atomic_destruction what rbase Oak_Tree x1 with instrument Test_Axe/Axe"}},
        {"a resource taken by count is picked by hand, an axe held or not, and stays while it lasts",
         [&] {
             // One of three is taken, so the tree stays and no destruction follows. The axe in the
             // hand is left out of the record, because a resource taken by count does not need it.
             hold("Test_Axe", WeaponType::Axe, 12);
             gather(ResourcesTypeHP::count, 3);
         },
         {"atomic_get what item Wood/Resource x1 from rbase Oak_Tree"}},
        {"a melee kill, then its loot",
         [&] {
             // An attack of 60 against the Dodo's 60 hit points kills with one blow.
             hold("Test_Club", WeaponType::Club, 60);
             player().PlayerAttackAnimals(creature());
         },
         {"atomic_destruction what dino Dodo x1 with instrument Test_Club/Club",
          "atomic_get what item Raw_Meat/Food x2 from dino Dodo with instrument Test_Club/Club"}},
        {"an arrow's kill is the bow's, and the arrow comes back as loot",
         [&] {
             // The bow has no attack of its own; the damage of 60 is given to Attack along with
             // the arrow. The record still names the bow in the hands and not the arrow.
             hold("Test_Bow", WeaponType::Bow, 0, EquipedSlot::BothArm);
             player().Attack(creature()->transform(), 60, "Stone_Arrow", "");
         },
         {"atomic_destruction what dino Dodo x1 with instrument Test_Bow/Bow",
          "atomic_get what item Raw_Meat/Food x2 from dino Dodo with instrument Test_Bow/Bow",
          "atomic_get what item Stone_Arrow/Ammunition x1 from dino Dodo with instrument Test_Bow/Bow"}},
        {"a pet's bite kills with the pet",
         [&] { player().Attack(creature()->transform(), 60, "", "Raptor"); },
         {"atomic_destruction what dino Dodo x1 with dino Raptor",
          "atomic_get what item Raw_Meat/Food x2 from dino Dodo with dino Raptor"}},
        {"a blow that does not kill",
         [&] { player().Attack(creature()->transform(), 10, "Stone_Arrow", ""); },
         {}},
        {"crafting by hand, named after the recipe",
         [&] {
             // The ingredients are added without a source, so only the crafted axe shows up in the
             // log.
             stack("Wood", 2);
             stack("Stone", 2);
             player().CraftItem(recipe("Primal_Axe").get(), 1);
         },
         {"atomic_get what item Primal_Axe/Axe x1 from craft Primal_Axe"}},
        {"crafting twice at a station, named after the station",
         [&] {
             stack("Wood", 2);
             stack("Raw_Meat", 2);
             // Two crafts in one call make one record of x2, not two of x1.
             player().CraftItem(recipe("Cooked_Meat").get(), 2);
         },
         {"atomic_get what item Cooked_Meat/Food x2 from craft Firecamp"}},
        {"taking a loot bag",
         [&] { takeFromLootBag(record("Wood", 20)); },
         {"atomic_get what item Wood/Resource x20 from take DropBox"}},
        {"a take that does not fit the bag stays on the ground, not got",
         [&] {
             // With a bag of size 0 nothing fits.
             player().bag.size = 0;
             takeFromLootBag(record("Wood", 20));
         },
         {}},
        {"taking from a chest",
         [&] {
             auto* window = eng::GameObject::Create("Chest")->AddComponent<PanelPlayerChest>();
             window->id = 7;
             std::shared_ptr<SavePlayerItems> stone = record("Stone", 4);
             // The window's id and the chest's id must agree, and the very object put into the
             // chest is the one asked for afterwards.
             player().playerChest.Get(7)->items.push_back(stone);
             window->ToInventory(stone);
         },
         {"atomic_get what item Stone/Resource x4 from take Chest"}},
        {"buying in the shop",
         [&] {
             // The price is 20, so 100 is enough; the spending is logged first, then the goods.
             Balance::golds(100);
             buy("shop_wood");
             // The goods come with the reward's claim, from the same source.
             PendingRewards::instance().ClaimHead();
         },
         {"atomic_spend what currency GOLD/GOLD x20 from shop shop_wood",
          "atomic_get what item Wood/Resource x10 from shop shop_wood"}},
        {"a purchase that cannot be paid",
         [&] {
             // 5 is below the price of 20, so the purchase stops before either record.
             Balance::golds(5);
             buy("shop_wood");
         },
         {}},
        {"buying a bag cell",
         [&] {
             // The expected price is read while the table is built, before any case runs. It still
             // holds at the purchase because a new game puts the bag back first.
             Balance::golds(100000);
             player().BuyBag();
         },
         {"atomic_spend what currency GOLD/GOLD x" + std::to_string(MyPlayer::instance().bag.cost()) +
          " from shop Inventory"}},
        {"placing a piece",
         [&] {
             stack("WoodFloor", 1);
             // The piece spawned as 802 is reported as WoodFloor, the item put into the bag just
             // before.
             player().BuildingSpawn(802, -1, {1, 40, 1}, 0);
         },
         {"atomic_implement what building WoodFloor x1"}},
        {"dropping a stack",
         [&] { player().DropItem(stack("Wood", 5)); },
         {"atomic_throw what item Wood/Resource x5"}},
        {"trashing a stack",
         [&] {
             auto* dialog = eng::GameObject::Create("Trash")->AddComponent<PanelInventortDeleteItem>();
             dialog->Show(stack("Stone", 3));
             // Showing the dialog throws nothing away; the record comes with the press of the
             // button.
             dialog->ClickBtnTrash();
         },
         {"atomic_throw what item Stone/Resource x3"}},
        {"eating, and feeding the pet",
         [&] {
             // Of the two in the stack only one is eaten, so the record says x1.
             player().UseItem(stack("Blue_Lychee", 2));
             // A pet that lacks hit points: food is not fed to no pet.
             PlayerPet& pet = player().pet;
             pet.template_ = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
             pet.id = pet.template_->npc_id;
             pet.HP = 1;
             player().UseItemPet(stack("Raw_Meat", 1));
         },
         {"atomic_use what item Blue_Lychee/Food x1", "atomic_use what item Raw_Meat/Food x1"}},
        {"dying once, however often a dead player is hit",
         [&] {
             // The first loss is far beyond the hit points and kills; the second hits a player
             // already dead and adds no second death.
             player().AddHP("test", -100000);
             player().AddHP("test", -10);
         },
         {"atomic_death"}},
        {"items that come with no source: the new-game kit, a piece taken back",
         [&] {
             player().AddStartItemsTutorial();
             // The text given with an item is not a source: with no ItemSource open, nothing is
             // logged whatever the text says.
             player().AddItem("Wood", 3, "Building_Despawn", true);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Undoes what the case before left behind, such as a bag of size 0, gold or a held tool.
        MyPlayer::NewGame();
        // Comes after the new game, so that nothing reported during the reset counts for the case.
        AtomicActionChecker::CurrentSlotList()->clear();
        c.act();
        EXPECT_EQ(logged(), c.records);
    }
}

TEST_F(ActionReportsTest, RecordsCarryTheNetworkTimeAndGoToTheCurrentSlotsList) {
    // Changed after the checker was set up with slot 0, which shows that the slot is looked up
    // when a record is reported.
    SaveController::SetCurrentSlot(2);
    player().AddHP("test", -100000);
    const auto& slots = *AtomicActionChecker::Instance->Log->AtomicActionsSlot;
    EXPECT_TRUE(slots[0].empty());
    ASSERT_EQ(slots[2].size(), 1u);
    EXPECT_EQ(slots[2][0]->Time, kNoon);
}

TEST_F(ActionReportsTest, RecordsReportedBeforeTheLogExistsWaitInOrderAndNoneIsLost) {
    AtomicActionChecker* checker = AtomicActionChecker::Instance;
    // Without an instance a report has no log to go to, as before the quest scene is up.
    AtomicActionChecker::Instance = nullptr;
    player().AddHP("test", -100000);
    ActionReports::Button("BtnMap");
    EXPECT_EQ(describe(AtomicActionChecker::Pending()),
              (std::vector<std::string>{"atomic_death", "atomic_button what button BtnMap x1"}));

    AtomicActionChecker::Instance = checker;
    ActionReports::Button("BtnBag");  // the next report lets the earlier ones in first
    EXPECT_TRUE(AtomicActionChecker::Pending().empty());
    EXPECT_EQ(logged(), (std::vector<std::string>{"atomic_death", "atomic_button what button BtnMap x1",
                                                  "atomic_button what button BtnBag x1"}));
}

TEST_F(ActionReportsTest, ASourceGivenByReferenceIsCopiedAndSourcesNest) {
    {
        // The entity is a temporary that is gone after this line, so the source must hold its own
        // copy for the items added later.
        const ActionReports::ItemSource outer(ActionEntityWhereFromIncendent("FirstWood"));
        {
            // Takes the place of the outer source until the end of this block, and the outer one
            // applies again after it.
            const ActionReports::ItemSource inner(
                ActionReports::Named<ActionEntityWhereFromShop>("shop_wood"));
            player().AddItem("Wood", 1, "Buy");
        }
        player().AddItem("Stone", 2, "Quest");
    }
    // Both sources have ended, so these stones leave no record and two lines are expected for
    // three adds.
    player().AddItem("Stone", 2, "Admin");
    EXPECT_EQ(logged(),
              (std::vector<std::string>{"atomic_get what item Wood/Resource x1 from shop shop_wood",
                                        "atomic_get what item Stone/Resource x2 from incendent FirstWood"}));
}

// A reward that does not fit the bag goes to the ground, and is still logged with its source: the
// next quest of a chain waits for that record.
TEST_F(ActionReportsTest, AGrantThatDropsForAFullBagIsLoggedWithItsSource) {
    player().bag.size = 0;
    // Must be listening before the grant, or the drop would pass unnoticed.
    test::ItemLog events;
    {
        const ActionReports::ItemSource source(ActionEntityWhereFromIncendent("FirstWood"));
        player().AddItem(PlayerItemsColection::ItemFoSave("Wood", 3), "Quest", false);
    }
    EXPECT_TRUE(player().items.Items.empty());
    ASSERT_EQ(events.dropped.size(), 1u);
    EXPECT_EQ(events.dropped[0]->itemCount, 3);
    // One record of getting and none of throwing away. This differs from a loot bag that does not
    // fit, which logs nothing because its items were not granted.
    EXPECT_EQ(logged(),
              (std::vector<std::string>{"atomic_get what item Wood/Resource x3 from incendent FirstWood"}));
}

// The HUD's named buttons, pressed on the shipped status HUD.
TEST_F(ActionReportsTest, PressingANamedHudButtonReportsItByItsObjectsName) {
    engine().device().setScreenSize(1280, 720);
    test::addSyntheticEventSystem();
    eng::GameObject* canvas = eng::GameObject::Create("HUD");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* hud = eng::Instantiate("prefabs/ui/HudStatus", canvas->transform());
    ASSERT_NE(hud, nullptr);
    // Gives the object the name that the button paths below start with.
    hud->setName("HudStatus");
    hud->transform()->Find("BtnBuild")->gameObject()->SetActive(true);
    // The shop and pet buttons wait hidden for their windows; shown, they report as the others do.
    hud->transform()->Find("PanelSliderMenu/Buttons/BtnShop")->gameObject()->SetActive(true);
    hud->transform()->Find("PanelSliderMenu/Buttons/BtnPet")->gameObject()->SetActive(true);
    // The container has to be active too: a button under an inactive parent stays inactive
    // whatever its own setting.
    hud->transform()->Find("PanelSliderMenu/Buttons")->gameObject()->SetActive(true);
    // The order of the presses is the order expected in the log; eight buttons are pressed and
    // seven records follow.
    const std::vector<std::string> paths = {"BtnBuild",
                                            "BtnInventory",
                                            "PanelSliderMenu/Buttons/BtnBag",
                                            "PanelSliderMenu/Buttons/BtnCraft",
                                            "PanelSliderMenu/Buttons/BtnMap",
                                            "PanelSliderMenu/Buttons/BtnShop",
                                            "PanelSliderMenu/Buttons/BtnPet",
                                            "PanelSliderMenu/Buttons/BtnSettings"};
    for (const std::string& path : paths) {
        // Asserted for the settings button as well, so its absence from the log cannot come from a
        // press that missed.
        EXPECT_TRUE(test::clickButton("HUD/HudStatus/" + path)) << path;
    }
    EXPECT_EQ(logged(),
              (std::vector<std::string>{
                  "atomic_button what button BtnBuild x1", "atomic_button what button BtnInventory x1",
                  "atomic_button what button BtnBag x1", "atomic_button what button BtnCraft x1",
                  "atomic_button what button BtnMap x1", "atomic_button what button BtnShop x1",
                  "atomic_button what button BtnPet x1"}))
        << "the settings button is not one the quests count";
}

// Two regions of our own and the loading screen that changes between them.
class ActionReportsRegionTest : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override {
        // Lists the two regions that can be loaded; the refused name in the test below is not
        // among them.
        content.write("data/scenes.xml",
                      "<scene_templates><scene_template name=\"Island_A\"/><scene_template "
                      "name=\"Cave_B\"/></scene_templates>");
        content.write("scenes/Boot.xml",
                      "<scene><object name=\"Loading\"><component type=\"SceneLoading\"/></object></scene>");
        for (const char* name : {"Island_A", "Cave_B"}) {
            // Each scene names its region after itself, so the current region tells which scene is
            // loaded.
            content.write(std::string("scenes/") + name + ".xml",
                          std::string("<scene><object name=\"Root\"><component type=\"SceneIsland\"><field "
                                      "name=\"Region\" value=\"") +
                              name + "\"/></component></object></scene>");
        }
        return content.path();
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("Boot"));
        // The checker lives in a scene apart from the regions, so that leaving one does not take
        // the log along with it.
        liveChecker(engine().scenes().CreateScene("UI_Controller"));
        // Loaded on top of the others, because the loading screen from Boot and the checker must
        // stay.
        ASSERT_TRUE(engine().scenes().LoadSceneNow("Island_A", eng::LoadSceneMode::Additive));
    }
    test::TempDir content;
};

TEST_F(ActionReportsRegionTest, ARegionChangeReportsTheExitThenTheEnterAndARefusedOneNothing) {
    // No such region exists, so the change is refused before the exit is reported.
    SceneLoading::instance()->LoadScene("Nowhere", SceneLoading::spawnMode::SPAWNPOINT);
    EXPECT_EQ(logged(), std::vector<std::string>{});

    SceneLoading::instance()->LoadScene("Cave_B", SceneLoading::spawnMode::SPAWNPOINT);
    // The exit is logged within the call itself, before a frame has run; the enter has to wait for
    // the load.
    EXPECT_EQ(logged(), std::vector<std::string>{"atomic_exit"});
    // Limited to 20 frames, so a load that does not finish fails the checks below and does not
    // hang the test.
    for (int i = 0; i < 20 && SceneLoading::instance()->IsLoading; ++i) {
        frames(1);
    }
    EXPECT_EQ(SceneIsland::CurrentRegion(), "Cave_B");
    EXPECT_EQ(logged(), (std::vector<std::string>{"atomic_exit", "atomic_enter"}));
}

}  // namespace
