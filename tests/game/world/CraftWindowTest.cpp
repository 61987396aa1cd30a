#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Balance.h"
#include "game/core/BuildSettings.h"
#include "game/core/MApplication.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/RecipeCollection.h"
#include "game/economy/PendingRewards.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/CraftPlaceHeader.h"
#include "game/world/PanelCraft.h"
#include "game/world/PanelCraftBuyItem.h"
#include "game/world/PanelCraftInfo.h"
#include "game/world/PanelCraftIngredientTemplate.h"
#include "game/world/PanelCraftIngredients.h"
#include "game/world/PanelCraftPage.h"
#include "game/world/PanelCraftRecipe.h"
#include "game/world/PanelCraftRecipeInfo.h"
#include "game/world/PanelCraftSlotTemplate.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace Veldrin::Interface::Game::Craft;

// Items and recipes of our own beside the shipped menu and craft templates: a few resources, a
// bonfire with its recipes, a clothes category of 41 general recipes (three pages), a buildings
// category of 110 (past the five pages a jump searches), and the bad entries a document may hold.
std::string itemsDocument() {
    std::ostringstream out;
    int id = 1;
    const auto item = [&](const std::string& name,
                          const char* extra = R"(slot="Inventory" type="Resource" max_stack="100")") {
        out << "  <item_template item_id=\"" << id++ << "\" name=\"" << name << "\" " << extra << "/>\n";
    };
    out << "<item_templates>\n";
    for (const char* name : {"Wood", "Stone", "Fiber", "Flint", "Sand", "Rope", "Glass", "Charcoal", "Gem",
                             "Tower", "Lamp", "Freebie", "Oddity", "Jerky"}) {
        item(name);
    }
    item("Bonfire", R"(slot="Inventory" type="BuildingsOther" max_stack="5")");
    item("Stone_Axe", R"(slot="RightArm" type="Axe" max_stack="1" durability="640")");
    item("Big_Axe", R"(slot="RightArm" type="Axe" max_stack="1" durability="900")");
    item("Primal_Axe", R"(slot="RightArm" type="Axe" max_stack="1" durability="300")");
    for (int i = 0; i < 41; ++i) {
        item("Cloth_" + std::to_string(i));
    }
    for (int i = 0; i < 109; ++i) {
        item("Block_" + std::to_string(i));
    }
    out << "</item_templates>\n";
    return out.str();
}

std::string recipesDocument() {
    std::ostringstream out;
    const auto recipe = [&](const std::string& name, const char* tab, const char* place,
                            std::vector<std::pair<std::string, int>> ingredients, int count = 1) {
        out << "  <recipe_template name=\"" << name << "\" product_item_count=\"" << count
            << "\" type_tabs=\"" << tab << "\" craft_place=\"" << place << "\">\n";
        for (const auto& [item, n] : ingredients) {
            out << "    <ingredient name=\"" << item << "\" count=\"" << n << "\"/>\n";
        }
        out << "  </recipe_template>\n";
    };
    out << "<recipe_templates>\n";
    recipe("Glass", "Resources", "Bonfire", {{"Sand", 4}});
    recipe("Rope", "Resources", "", {{"Fiber", 3}});
    recipe("Ghost", "Resources", "", {{"Wood", 1}});
    recipe("Charcoal", "Resources", "Bonfire", {{"Wood", 3}}, 2);
    recipe("Stone_Axe", "Weapon", "", {{"Wood", 3}, {"Flint", 3}, {"Rope", 1}});
    recipe("Big_Axe", "Weapon", "", {{"Wood", 3}, {"Flint", 3}, {"Rope", 1}, {"Stone", 1}});
    recipe("Primal_Axe", "Weapon", "", {{"Wood", 2}});
    for (int i = 0; i < 41; ++i) {
        recipe("Cloth_" + std::to_string(i), "Clothes", "", {{"Fiber", 1}});
    }
    recipe("Bonfire", "Buildings", "", {{"Stone", 5}, {"Wood", 2}});
    for (int i = 0; i < 109; ++i) {
        recipe("Block_" + std::to_string(i), "Buildings", "", {{"Stone", 1}});
    }
    recipe("Tower", "Other", "", {{"Block_65", 1}, {"Block_105", 1}});
    recipe("Lamp", "Other", "Kiln", {{"Glass", 1}, {"Unobtainium", 1}});
    recipe("Freebie", "Other", "", {});
    recipe("Oddity", "Secret", "Bonfire", {{"Wood", 1}});
    // A station with recipes in a later category only, as the camp fire's food.
    recipe("Jerky", "Other", "Firecamp", {{"Stone", 2}});
    out << "</recipe_templates>\n";
    return out.str();
}

constexpr const char* kShop = R"(<shop_templates>
  <shop_template name="shop_stone" type="ITEM" currency="GOLD" cost="20"><add_item name="Stone" amount="10"/></shop_template>
  <shop_template name="shop_sand" type="ITEM" currency="SAPPHIRE" cost="5"><add_item name="Sand" amount="4"/></shop_template>
  <shop_template name="shop_fiber" type="ITEM" currency="GOLD" cost="1" isIgnore="true"><add_item name="Fiber" amount="1"/></shop_template>
  <shop_template name="shop_primal_axe" type="ITEM" currency="ADS"><add_item name="Primal_Axe" amount="1"/></shop_template>
</shop_templates>
)";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped in-game menu with its craft page, over the documents above, on a 1280 x 720 canvas.
class CraftWindowTest : public test::PlayerTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void SetUp() override {
        const std::filesystem::path shipped = ISLAND_CONTENT_DIR;
        for (const char* file :
             {"data/default_value.xml", "data/scenes.xml", "prefabs/ui/PanelOption.xml",
              "prefabs/ui/PanelPlayer.xml", "prefabs/ui/PanelInventory.xml", "prefabs/ui/PanelMap.xml",
              "prefabs/ui/craft/PanelCraft.xml", "prefabs/ui/craft/PanelCraftPage.xml",
              "prefabs/ui/craft/PanelCraftSlot.xml", "prefabs/ui/craft/PanelCraftBuyItem.xml",
              "prefabs/ui/PanelPet.xml", "prefabs/ui/PanelShop.xml", "prefabs/ui/ShopPager.xml",
              "prefabs/ui/ShopCard.xml", "prefabs/ui/ShopItemDetail.xml"}) {
            content_.write(file, readFile(shipped / file));
        }
        for (const char* folder : {"ui", "ui/craft", "UI/Craft"}) {
            for (const auto& entry : std::filesystem::directory_iterator(shipped / folder)) {
                if (entry.is_regular_file()) {
                    content_.write(std::string(folder) + "/" + entry.path().filename().string(),
                                   readFile(entry.path()));
                }
            }
        }
        content_.write("data/items.xml", itemsDocument());
        content_.write("data/recipes.xml", recipesDocument());
        for (const char* group : {"A", "B", "IOS"}) {
            content_.write(std::string("data/shop") + group + ".xml", kShop);
        }
        test::PlayerTest::SetUp();
        MApplication::instance();
        test::addSyntheticEventSystem();
        eng::GameObject* canvas = uitest::canvas(engine(), "Canvas", 1280, 720);
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelOption", canvas->transform());
        ASSERT_NE(made, nullptr);
        menu = made->GetComponent<PanelOption>();
        menu->Init();
        menu->ShowGroup(OptionTabs::Craft);
        window = menu->panelGroup[static_cast<int>(OptionTabs::Craft)]->GetComponent<PanelCraft>();
        ASSERT_NE(window, nullptr);
        ingredients = window->craftIngredients.get();
        info = window->craftRecipeInfo.get();
    }

    PanelCraftPage* shownPage() const {
        auto it = window->craftRecipe->dict.find(window->craftRecipe->key);
        return it == window->craftRecipe->dict.end() ? nullptr : it->second.get();
    }
    PanelCraftSlotTemplate* cell(int i) const {
        return shownPage()->transform()->GetChild(i)->gameObject()->GetComponent<PanelCraftSlotTemplate>();
    }
    std::vector<std::string> cellRecipes() const {
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i) {
            if (cell(i)->myItem) {
                names.push_back(cell(i)->myItem->recipe_name);
            }
        }
        return names;
    }
    std::string product() const { return info->selectItem ? info->selectItem->itemName : std::string(); }
    std::string row(int i) const { return ingredients->childObject.at(i)->textCount->text(); }
    std::vector<std::string> rowsShown() const {
        std::vector<std::string> names;
        for (const auto& r : ingredients->childObject) {
            if (r && r->gameObject()->activeSelf()) {
                names.push_back(r->ingredient.item_name);
            }
        }
        return names;
    }
    bool interactable(const eng::Ref<eng::Button>& b) const { return b->interactable(); }
    void give(const std::string& name, int count) { player().AddItem(name, count, "Admin"); }
    int owned(const std::string& name) const { return player().items.GetItemCountByTemplateId(name); }
    PanelCraftInfo* infoPanel() const { return info->craftInfo.get(); }
    PanelCraftBuyItem* popup() const { return window->craftBuyItem.get(); }
    void openTab(int tab) { ASSERT_TRUE(test::clickToggle(window->toggleGroup[tab]->gameObject()->path())); }

    test::TempDir content_;
    PanelOption* menu = nullptr;
    PanelCraft* window = nullptr;
    PanelCraftIngredients* ingredients = nullptr;
    PanelCraftRecipeInfo* info = nullptr;
};

// From the menu tab every recipe of the category, those without a station first and the others
// dimmed; at a station only its own, at full opacity, under its header; closing the menu goes back to
// the general list.
TEST_F(CraftWindowTest, TheGeneralListDimsStationRecipesAndAStationListsOnlyItsOwn) {
    EXPECT_EQ(window->selectType, "Resources");
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Rope", "Glass", "Charcoal"}));
    step(0.6f);
    EXPECT_FLOAT_EQ(cell(0)->imgIcon->color.a, 1.0f);
    EXPECT_FLOAT_EQ(cell(1)->imgIcon->color.a, 0.2f);
    EXPECT_EQ(product(), "Rope") << "the first cell is selected";
    EXPECT_TRUE(menu->TogglesMenu->activeSelf());

    WorldEvents::OpenCraftPlace("Bonfire");
    EXPECT_EQ(menu->craftPlace(), "Bonfire");
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Glass", "Charcoal"}));
    step(0.6f);
    EXPECT_FLOAT_EQ(cell(0)->imgIcon->color.a, 1.0f);
    EXPECT_FLOAT_EQ(cell(1)->imgIcon->color.a, 1.0f);
    EXPECT_FALSE(menu->TogglesMenu->activeSelf());
    ASSERT_TRUE(menu->PlaceHeader->activeSelf());
    EXPECT_EQ(menu->PlaceHeader->GetComponent<CraftPlaceHeader>()->PlaceName->text(), "#GameIconBonfireInfo");
    EXPECT_EQ(product(), "Glass");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Sand"})) << "at its station a recipe is craftable";

    menu->Hide();
    menu->ShowGroup(OptionTabs::Craft);
    EXPECT_TRUE(window->craft_place.empty());
    EXPECT_EQ(window->selectType, "Resources");
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Rope", "Glass", "Charcoal"}));
    EXPECT_TRUE(menu->TogglesMenu->activeSelf());
    EXPECT_FALSE(menu->PlaceHeader->activeSelf());
}

// A station opens on its first category with recipes there, not on an empty page under the detail of
// the recipe last seen in the general list; one with none at all opens on the first category.
TEST_F(CraftWindowTest, AStationOpensOnItsFirstCategoryWithRecipes) {
    openTab(2);
    ASSERT_EQ(product(), "Bonfire");
    WorldEvents::OpenCraftPlace("Firecamp");
    EXPECT_EQ(window->selectType, "Other");
    EXPECT_TRUE(window->toggleGroup[4]->isOn());
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Jerky"}));
    EXPECT_EQ(product(), "Jerky");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Stone"}));

    menu->Hide();
    WorldEvents::OpenCraftPlace("Bonfire");
    EXPECT_EQ(window->selectType, "Resources");
    menu->Hide();
    WorldEvents::OpenCraftPlace("Shed");
    EXPECT_EQ(window->selectType, "Resources");
}

// A recipe naming an undefined product is left out, one naming an undefined station or ingredient is
// kept: one log line each, however often their pages are made.
TEST_F(CraftWindowTest, RecipesNamingMissingItemsAreReportedOnce) {
    openTab(4);
    WorldEvents::OpenCraftPlace("Kiln");
    menu->Hide();
    menu->ShowGroup(OptionTabs::Craft);
    openTab(4);
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Tower", "Freebie", "Lamp", "Jerky"}));
    const auto lines = [&](const std::string& part) {
        int n = 0;
        for (const auto& line : log.lines()) {
            n += line.text.find(part) != std::string::npos;
        }
        return n;
    };
    EXPECT_EQ(lines("\"Ghost\" makes an item that is not defined"), 1);
    EXPECT_EQ(lines("\"Lamp\" names the station \"Kiln\", the ingredient \"Unobtainium\""), 1);
}

// 41 recipes make three pages; the buttons follow the first and last page, and a tab change starts
// again at page 0 with its first cell selected.
TEST_F(CraftWindowTest, PagesOfTwentyWithPageButtonsAndTabsStartingAtTheFirstPage) {
    openTab(3);
    EXPECT_EQ(window->selectType, "Clothes");
    EXPECT_FALSE(interactable(window->btnPrevPage));
    EXPECT_TRUE(interactable(window->btnNextPage));
    ASSERT_TRUE(test::clickButton(window->btnNextPage->gameObject()->path()));
    EXPECT_EQ(cellRecipes().front(), "Cloth_20");
    window->BtnPage(1);
    EXPECT_EQ(window->craftRecipe->key, "Clothes2");
    EXPECT_EQ(cellRecipes(), (std::vector<std::string>{"Cloth_40"}));
    EXPECT_EQ(product(), "Cloth_40");
    EXPECT_TRUE(interactable(window->btnPrevPage));
    EXPECT_FALSE(interactable(window->btnNextPage));
    window->BtnPage(-1);
    EXPECT_EQ(window->craftRecipe->key, "Clothes1");
    EXPECT_FALSE(shownPage()->FindOnPage("Cloth_40"));

    openTab(1);
    EXPECT_EQ(window->craftRecipe->key, "Weapon0");
    EXPECT_EQ(product(), "Stone_Axe");
    EXPECT_TRUE(cell(0)->GetComponent<eng::Toggle>()->isOn());
    // The pages made so far are kept and only one is shown.
    int active = 0;
    for (const auto& [key, page] : window->craftRecipe->dict) {
        active += page->gameObject()->activeSelf();
    }
    EXPECT_EQ(active, 1);
    EXPECT_EQ(window->craftRecipe->dict.count("Clothes2"), 1u);
}

// In the general list a station recipe can still be chosen: it shows the need-station notice without
// ingredients, and the notice's button leads to the station's own recipe. A station no item defines
// leads nowhere.
TEST_F(CraftWindowTest, AStationRecipeOutsideItsStationShowsTheNoticeThatLeadsToTheStation) {
    cell(1)->Select();
    EXPECT_EQ(product(), "Glass");
    ASSERT_TRUE(infoPanel()->gameObject()->activeSelf());
    EXPECT_TRUE(infoPanel()->NeedPanel->activeSelf());
    EXPECT_EQ(infoPanel()->NeedText->text(), "#ForCraftingNeedsBonfire");
    EXPECT_TRUE(rowsShown().empty());
    EXPECT_FALSE(interactable(ingredients->btnCraft));

    infoPanel()->FindCraftplace();
    EXPECT_EQ(window->craftRecipe->key, "Buildings0");
    EXPECT_EQ(product(), "Bonfire");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Stone", "Wood"}));
    EXPECT_FALSE(infoPanel()->gameObject()->activeSelf());

    infoPanel()->_craftPlace = "Kiln";
    infoPanel()->FindCraftplace();
    EXPECT_EQ(product(), "Bonfire");
}

// A tap on an ingredient row goes to that ingredient's recipe: page 3 of its category is searched
// and shown; page 5 is past the search and leaves the window as it was. An item without a recipe
// shows its info, one of a category without a tab the notice; a second tap on the info closes it.
TEST_F(CraftWindowTest, AnIngredientLeadsToItsRecipeWithinTheFirstFivePages) {
    openTab(4);
    ASSERT_EQ(product(), "Tower");
    ASSERT_EQ(rowsShown(), (std::vector<std::string>{"Block_65", "Block_105"}));
    ingredients->childObject[1]->ClickItem();
    EXPECT_EQ(window->craftRecipe->key, "Other0");
    EXPECT_EQ(product(), "Tower");

    ASSERT_TRUE(test::clickButton(ingredients->childObject[0]->gameObject()->path()));
    EXPECT_EQ(window->selectType, "Buildings");
    EXPECT_EQ(window->craftRecipe->key, "Buildings3");
    EXPECT_EQ(product(), "Block_65");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Stone"}));

    window->FindRecipe(ParseObjects::instance().items()->GetTemplate("Gem"));
    EXPECT_EQ(product(), "Gem");
    EXPECT_TRUE(infoPanel()->gameObject()->activeSelf());
    EXPECT_FALSE(infoPanel()->NeedPanel->activeSelf());
    EXPECT_TRUE(rowsShown().empty());
    info->ShowInfo();
    EXPECT_TRUE(infoPanel()->gameObject()->activeSelf()) << "without a recipe the info stays";

    window->FindRecipe(ParseObjects::instance().items()->GetTemplate("Oddity"));
    EXPECT_TRUE(infoPanel()->NeedPanel->activeSelf());

    window->FindRecipe(ParseObjects::instance().items()->GetTemplate("Rope"));
    ASSERT_EQ(product(), "Rope");
    info->ShowInfo();
    EXPECT_TRUE(infoPanel()->gameObject()->activeSelf());
    info->ShowInfo();
    EXPECT_FALSE(infoPanel()->gameObject()->activeSelf()) << "a second tap closes it";
}

// The multiplier: ingredients for exactly two crafts enable plus and max at 1; max makes it 2 and
// disables them; a craft at 3 of a recipe making 2 adds 6 at once; the rows read owned / needed.
TEST_F(CraftWindowTest, TheMultiplierFollowsTheIngredientsAndCraftsInOneStep) {
    give("Fiber", 6);
    ASSERT_EQ(product(), "Rope");
    EXPECT_EQ(row(0), "6/3");
    EXPECT_TRUE(interactable(ingredients->btnCraft));
    EXPECT_TRUE(interactable(ingredients->btnMultiplyAdd));
    EXPECT_TRUE(interactable(ingredients->btnMultiplyMax));
    EXPECT_FALSE(interactable(ingredients->btnMultiplyDec));
    ingredients->BtnMultiplyMax();
    EXPECT_EQ(ingredients->multiply, 2);
    EXPECT_EQ(ingredients->textMultiplyCount->text(), "2");
    EXPECT_EQ(row(0), "6/6");
    EXPECT_FALSE(interactable(ingredients->btnMultiplyAdd));
    EXPECT_FALSE(interactable(ingredients->btnMultiplyMax));
    EXPECT_TRUE(interactable(ingredients->btnMultiplyDec));
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Rope"), 2);
    EXPECT_EQ(owned("Fiber"), 0);
    EXPECT_EQ(ingredients->multiply, 2) << "the multiplier stays";
    EXPECT_FALSE(interactable(ingredients->btnCraft));
    EXPECT_EQ(cell(0)->textCount->text(), "2");
    EXPECT_EQ(info->textCount->text(), "2");

    WorldEvents::OpenCraftPlace("Bonfire");
    cell(1)->Select();
    ASSERT_EQ(product(), "Charcoal");
    give("Wood", 7);
    ingredients->BtnMultiplyAdd();
    EXPECT_EQ(row(0), "7/6");
    EXPECT_EQ(ingredients->childObject[0]->imgCount->sprite, ingredients->childObject[0]->spCountGray);
    ingredients->BtnMultiplyAdd();
    EXPECT_EQ(row(0), "7/9");
    EXPECT_EQ(ingredients->childObject[0]->imgCount->sprite, ingredients->childObject[0]->spCountRed);
    EXPECT_EQ(ingredients->textMultiplyCount->text(), "6");
    EXPECT_FALSE(interactable(ingredients->btnCraft));
    give("Wood", 2);
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Charcoal"), 6);
    EXPECT_EQ(owned("Wood"), 0);
}

// A second press in the same frame finds the ingredients gone and crafts nothing; a recipe without
// ingredients stops the maximum at the cap instead of counting for ever.
TEST_F(CraftWindowTest, ACraftTakesItsIngredientsOnceAndTheMaximumIsCapped) {
    give("Fiber", 3);
    ingredients->BtnCraft();
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Rope"), 1);
    EXPECT_EQ(owned("Fiber"), 0);

    openTab(4);
    cell(1)->Select();
    ASSERT_EQ(product(), "Freebie");
    EXPECT_TRUE(interactable(ingredients->btnMultiplyMax));
    ingredients->BtnMultiplyMax();
    EXPECT_EQ(ingredients->multiply, PanelCraftIngredients::MAX_MULTIPLY);
    EXPECT_FALSE(interactable(ingredients->btnMultiplyAdd));
    ingredients->BtnMultiplyAdd();
    EXPECT_EQ(ingredients->multiply, PanelCraftIngredients::MAX_MULTIPLY);
    cell(0)->Select();
    EXPECT_EQ(ingredients->multiply, 1) << "a new recipe starts at 1";
}

// With none of the ingredients the maximum stays at one craft, which cannot be made.
TEST_F(CraftWindowTest, TheMaximumOfNothingIsOneCraftThatCannotBeMade) {
    ASSERT_EQ(product(), "Rope");
    ingredients->BtnMultiplyMax();
    EXPECT_EQ(ingredients->multiply, 1);
    EXPECT_FALSE(interactable(ingredients->btnCraft));
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Rope"), 0);
}

// In or on the water nothing is crafted; the player is told so.
TEST_F(CraftWindowTest, CraftingInTheWaterIsRefused) {
    struct Messages {
        std::vector<std::string> seen;
        void On(EventSystemMsg& e) { seen.push_back(e.msg); }
    } messages;
    Events::instance().AddListener(&messages, &Messages::On);
    eng::GameObject* avatar = eng::GameObject::Create("Avatar");
    auto* character = avatar->AddComponent<ThirdPersonCharacter>();
    avatar->AddComponent<UserControlPerson>();
    character->onWater = true;
    give("Fiber", 3);
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Rope"), 0);
    EXPECT_EQ(owned("Fiber"), 3);
    EXPECT_EQ(messages.seen, (std::vector<std::string>{"#CannotDoItHere"}));
    Events::instance().RemoveListener(&messages, &Messages::On);
}

// Up to three rows fit without the scroll handle; the content is 46 a row.
TEST_F(CraftWindowTest, TheIngredientListShowsItsHandleFromFourRows) {
    openTab(1);
    ASSERT_EQ(product(), "Stone_Axe");
    EXPECT_EQ(rowsShown().size(), 3u);
    EXPECT_FALSE(ingredients->handle->enabled());
    EXPECT_FLOAT_EQ(ingredients->panelContentRectTransform->sizeDelta().y, 3 * 46.0f);
    cell(1)->Select();
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Wood", "Flint", "Rope", "Stone"}));
    EXPECT_TRUE(ingredients->handle->enabled());
    EXPECT_FLOAT_EQ(ingredients->panelContentRectTransform->sizeDelta().y, 4 * 46.0f);
    EXPECT_EQ(ingredients->childObject[3]->gameObject()->name(), "Item_3");
    cell(0)->Select();
    EXPECT_EQ(rowsShown().size(), 3u);
}

// A short ingredient the shop sells opens the pop-up with the entry's amount and price; without the
// gold it offers the gold page instead; with it the purchase pays and fills the row. A price in
// sapphires is tested against sapphires. A product the shop does not sell does nothing.
TEST_F(CraftWindowTest, TheBuyPopupSellsAMissingIngredientInItsOwnCurrency) {
    // A player's build: the debug-only product stays unsold below.
    BuildSettings::SetDebugForTests(false);
    openTab(2);
    ASSERT_EQ(product(), "Bonfire");
    ASSERT_EQ(row(0), "0/5");
    ingredients->childObject[1]->ClickBuyItem();
    EXPECT_FALSE(popup()->gameObject()->activeSelf()) << "the shop sells no wood";

    ingredients->childObject[0]->ClickBuyItem();
    ASSERT_TRUE(popup()->gameObject()->activeSelf());
    EXPECT_EQ(popup()->itemCount->text(), "x 10");
    EXPECT_EQ(popup()->itemCost->text(), "20");
    EXPECT_FALSE(popup()->btnBuyItem->activeSelf());
    EXPECT_TRUE(popup()->btnAddGold->activeSelf());
    EXPECT_TRUE(popup()->textMoreGold->activeSelf());

    Balance::golds(100);
    ingredients->childObject[0]->ClickBuyItem();
    EXPECT_TRUE(popup()->btnBuyItem->activeSelf());
    EXPECT_FALSE(popup()->btnAddGold->activeSelf());
    ASSERT_TRUE(test::clickButton(popup()->btnBuyItem->path()));
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
    // The stone waits for the reward's claim.
    EXPECT_EQ(owned("Stone"), 0);
    ASSERT_TRUE(PendingRewards::instance().ClaimHead());
    EXPECT_EQ(owned("Stone"), 10);
    EXPECT_FLOAT_EQ(Balance::golds(), 80);
    EXPECT_EQ(row(0), "10/5");

    popup()->ClickItem("Sand", 1);
    EXPECT_FALSE(popup()->btnBuyItem->activeSelf()) << "100 gold do not pay 5 sapphires";
    Balance::crystalEgg(5);
    popup()->ClickItem("Sand", 1);
    EXPECT_TRUE(popup()->btnBuyItem->activeSelf());
    popup()->Hide();

    // A product the shop does not sell, and one it lists only in debug builds.
    info->ClickBuyItem();
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
    ingredients->SetTemplate(ParseObjects::instance().recipes()->GetRecipe("Rope"));
    ingredients->childObject[0]->ClickBuyItem();
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
}

// A product priced in advert views: the axe opens the menu's shop tab for its special offer.
TEST_F(CraftWindowTest, AnAdvertPricedAxeOpensTheShopTab) {
    openTab(1);
    cell(2)->Select();
    ASSERT_EQ(product(), "Primal_Axe");
    ASSERT_TRUE(test::clickButton(info->BtnBuy->gameObject()->path()));
    EXPECT_TRUE(menu->panelGroup[static_cast<int>(OptionTabs::Shop)]->activeSelf());
    EXPECT_FALSE(menu->panelGroup[static_cast<int>(OptionTabs::Craft)]->activeSelf());
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
}

// The craft button's frames run four cycles and come to rest on the first; a second craft starts
// them again from the first frame.
TEST_F(CraftWindowTest, TheCraftButtonAnimatesAndRestartsOnASecondCraft) {
    ASSERT_EQ(ingredients->CraftButtonAnimationtSprites.size(), 4u);
    const auto& sprites = ingredients->CraftButtonAnimationtSprites;
    give("Fiber", 6);
    ingredients->BtnCraft();
    frames(2);
    EXPECT_NE(ingredients->CraftImage->sprite, sprites[0]);
    ingredients->BtnCraft();
    EXPECT_EQ(ingredients->CraftImage->sprite, sprites[0]);
    step(1.0f);
    EXPECT_EQ(ingredients->CraftImage->sprite, sprites[0]);
    EXPECT_EQ(owned("Rope"), 2);
}

// At the multiplier's cap a craft takes 999 times the ingredients once, even pressed twice in a frame;
// products the bag cannot hold land at the player as a whole, so nothing is made or lost on the way.
TEST_F(CraftWindowTest, ACraftAtTheCapKeepsTheIngredientsAndProductsInBalance) {
    test::ItemLog events;
    const auto dropped = [&](const std::string& name) {
        int n = 0;
        for (const auto& r : events.dropped) {
            n += r->itemName() == std::optional<std::string>(name) ? r->itemCount : 0;
        }
        return n;
    };
    player().bag.size = 41;
    give("Fiber", 3001);
    ASSERT_EQ(product(), "Rope");
    ingredients->BtnMultiplyMax();
    ASSERT_EQ(ingredients->multiply, PanelCraftIngredients::MAX_MULTIPLY);
    ingredients->BtnCraft();
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Fiber"), 4);
    EXPECT_EQ(owned("Rope"), 999);
    EXPECT_FALSE(interactable(ingredients->btnCraft));

    // A full bag: the 999 made at the cap go to the ground together.
    give("Stone", 100 * (player().bag.size - static_cast<int>(player().items.Items.size())));
    openTab(4);
    cell(1)->Select();
    ASSERT_EQ(product(), "Freebie");
    ingredients->BtnMultiplyMax();
    ingredients->BtnCraft();
    EXPECT_EQ(owned("Freebie") + dropped("Freebie"), 999);
    EXPECT_EQ(dropped("Freebie"), 999);
    EXPECT_EQ(owned("Rope") + dropped("Rope"), 999);
}

}  // namespace
