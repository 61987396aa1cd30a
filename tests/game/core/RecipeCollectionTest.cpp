/*
 * Checks how recipe definitions are parsed, looked up and listed by tab and station. The fixture
 * tests go through the ParseObjects registry, because a recipe's product is found among the items
 * loaded from a second document. The error tests call LoadFromText directly with a text, a
 * document name and a list for messages. They show that a faulty recipe is dropped with a message
 * giving its line while the collection itself is still returned.
 */
#include "game/core/RecipeCollection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Six recipes chosen for their clashes. "A" appears twice on different tabs and both are kept; "D"
// differs from the others in the case of its tab; "B" and "E" need a station, while the rest have
// none. Attributes left out of "C" show the defaults.
constexpr const char* kRecipes = R"(<recipe_templates>
  <recipe_template name="A" type_tabs="Weapon" product_item_count="3">
    <ingredient name="Stone" count="2"/>
    <ingredient name="Wood" count="1"/>
  </recipe_template>
  <recipe_template name="B" type_tabs="Weapon" craft_place="forge"/>
  <recipe_template name="C" type_tabs="Weapon"/>
  <recipe_template name="D" type_tabs="weapon"/>
  <recipe_template name="E" type_tabs="Clothes" craft_place="Tannery"/>
  <recipe_template name="A" type_tabs="Other"/>
</recipe_templates>)";

// Keeps order and duplicates, so comparing the result checks the sequence of a list as well as its
// members.
std::vector<std::string> names(const std::vector<std::shared_ptr<RecipeTemplate>>& recipes) {
    std::vector<std::string> out;
    for (const auto& r : recipes) {
        out.push_back(r->recipe_name);
    }
    return out;
}

class RecipeCollectionTest : public test::HeadlessTest {
protected:
    // The items document defines "A" alone. That gives one recipe whose product can be found and
    // leaves the others, such as "B", without a definition.
    void SetUp() override {
        content.write("data/recipes.xml", kRecipes);
        content.write(
            "data/items.xml",
            R"(<item_templates><item_template item_id="4" name="A" max_stack="1"/></item_templates>)");
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(RecipeCollectionTest, ReadsRecipesAndTheirIngredients) {
    auto recipes = ParseObjects::instance().recipes();
    ASSERT_NE(recipes, nullptr);
    ASSERT_EQ(recipes->Recipes.size(), 6u);
    // With two recipes named "A", the first must win: the count of 3 and the Weapon tab belong to
    // it, while the later one is on the Other tab.
    const RecipeTemplate& a = *recipes->GetRecipe("A");
    EXPECT_EQ(a.product_item_count, 3);
    EXPECT_EQ(a.type, "Weapon");
    EXPECT_EQ(a.craft_place, "");
    ASSERT_EQ(a.ingredient.size(), 2u);
    EXPECT_EQ(a.ingredient[0].item_name, "Stone");
    EXPECT_EQ(a.ingredient[0].item_count, 2);
    // "C" states no product count and makes 1. An ingredient is different: without a count it
    // reads as 0 and its recipe is refused, as the error cases below show.
    EXPECT_EQ(recipes->GetRecipe("C")->product_item_count, 1);
    EXPECT_EQ(recipes->GetRecipe("Z"), nullptr);
}

TEST_F(RecipeCollectionTest, CategoryListsAtAStationAndWithout) {
    auto recipes = ParseObjects::instance().recipes();
    ASSERT_NE(recipes, nullptr);
    // An empty station lists the whole tab, with station recipes behind the others: "B" comes
    // before "C" in the document but is listed last because it needs the forge. "D" is absent
    // because tab names are compared with their case.
    EXPECT_EQ(names(recipes->GetRecipeTemplate("", "Weapon")), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(names(recipes->GetRecipeTemplate("forge", "Weapon")), (std::vector<std::string>{"B"}));
    // The Tannery does have a recipe, "E", but on the Clothes tab. Station and tab must both
    // match, and no match gives an empty list.
    EXPECT_EQ(names(recipes->GetRecipeTemplate("Tannery", "Weapon")), (std::vector<std::string>{}));
    EXPECT_EQ(names(recipes->GetRecipeTemplate("", "weapon")), (std::vector<std::string>{"D"}));

    EXPECT_TRUE(RecipeCollection::IsStaticTypes("Clothes"));
    EXPECT_FALSE(RecipeCollection::IsStaticTypes("weapon"));
}

TEST_F(RecipeCollectionTest, ProductDefinitionIsLookedUpOnceFoundAndCanBeAssigned) {
    auto recipes = ParseObjects::instance().recipes();
    ASSERT_NE(recipes, nullptr);
    // The product is matched by the recipe's name, so recipe "A" gets the item with id 4.
    auto product = recipes->GetRecipe("A")->itemInfo();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->itemId, 4);
    EXPECT_EQ(recipes->GetRecipe("B")->itemInfo(), nullptr);

    auto other = std::make_shared<ItemTemplate>();
    // Assigned after a lookup that found nothing. The earlier miss must not stick, and the getter
    // returns the very object that was given.
    recipes->GetRecipe("B")->setItemInfo(other);
    EXPECT_EQ(recipes->GetRecipe("B")->itemInfo(), other);
}

TEST(RecipeCollectionErrors, ABadCountIsReportedWithItsLineAndTheRecipeSkipped) {
    std::vector<std::string> errors;
    auto recipes = RecipeCollection::LoadFromText(
        "<recipe_templates>\n<recipe_template name=\"A\"><ingredient name=\"S\" "
        "count=\"two\"/></recipe_template>\n"
        "<recipe_template name=\"B\"/></recipe_templates>",
        "data/recipes", errors);
    ASSERT_NE(recipes, nullptr);
    EXPECT_EQ(names(recipes->Recipes), (std::vector<std::string>{"B"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/recipes:2:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"count\""), std::string::npos) << errors[0];
}

// Counts that would make items from nothing or take them back, and a recipe listed twice on one tab of
// one station, are reported with their line and left out; the recipe after them stays.
TEST(RecipeCollectionErrors, CountsBelowOneOrPastTheMultiplierAndRepeatsOnOneTabAreSkipped) {
    // A recipe line to insert and the words its message must contain.
    struct Case {
        const char* recipe;
        const char* fault;
    };
    const Case cases[] = {
        {R"(<recipe_template name="P" type_tabs="Weapon" product_item_count="0"/>)", "makes 0"},
        {R"(<recipe_template name="P" type_tabs="Weapon" product_item_count="-3"/>)", "makes -3"},
        {R"(<recipe_template name="P" type_tabs="Weapon" product_item_count="3000000"/>)", "makes 3000000"},
        {R"(<recipe_template name="P" type_tabs="Weapon"><ingredient name="S" count="-2"/></recipe_template>)",
         "needs -2 of \"S\""},
        {R"(<recipe_template name="P" type_tabs="Weapon"><ingredient name="S"/></recipe_template>)",
         "needs 0 of \"S\""},
        {R"(<recipe_template name="A" type_tabs="Weapon" craft_place="forge"/>)", "second time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const std::string text = std::string("<recipe_templates>\n") +
                                 R"(<recipe_template name="A" type_tabs="Weapon" craft_place="forge"/>)" +
                                 "\n" + c.recipe + "\n" + R"(<recipe_template name="A" type_tabs="Other"/>)" +
                                 "\n</recipe_templates>";
        std::vector<std::string> errors;
        auto recipes = RecipeCollection::LoadFromText(text, "data/recipes", errors);
        ASSERT_NE(recipes, nullptr);
        EXPECT_EQ(names(recipes->Recipes), (std::vector<std::string>{"A", "A"}));
        // Exactly one message, so a skipped recipe must not set off further complaints about its
        // neighbours.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/recipes:3:"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
}

// An item named twice is one line with the counts added, named with its line; a repeat with a bad
// count still gets the recipe refused.
TEST(RecipeCollectionErrors, AnIngredientListedTwiceIsMergedWithALogLine) {
    std::vector<std::string> errors;
    auto recipes = RecipeCollection::LoadFromText(
        "<recipe_templates>\n"
        R"(<recipe_template name="A"><ingredient name="Wood" count="3"/><ingredient name="Stone" count="1"/>)"
        R"(<ingredient name="Wood" count="2"/></recipe_template>)"
        "\n"
        R"(<recipe_template name="B"><ingredient name="Wood" count="3"/><ingredient name="Wood" count="-1"/>)"
        R"(</recipe_template>)"
        "\n</recipe_templates>",
        "data/recipes", errors);
    ASSERT_NE(recipes, nullptr);
    ASSERT_EQ(names(recipes->Recipes), (std::vector<std::string>{"A"}));
    const auto& a = recipes->Recipes[0]->ingredient;
    // Wood is listed as 3 and again as 2, giving one entry of 5 that stays in its first place,
    // ahead of Stone.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].item_name, "Wood");
    EXPECT_EQ(a[0].item_count, 5);
    EXPECT_EQ(a[1].item_name, "Stone");
    // A merge is reported through the same list as a refusal, so a message does not by itself mean
    // that a recipe was lost: "A" has one and is kept.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("data/recipes:2:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("lists \"Wood\" again"), std::string::npos) << errors[0];
    // The repeated count is judged before it is added. Summed first, 3 and -1 would give an
    // acceptable 2 and hide the bad entry.
    EXPECT_NE(errors[2].find("needs -1 of \"Wood\""), std::string::npos) << errors[2];
}

}  // namespace
