#include "game/economy/ShopCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/BuildSettings.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr const char* kShop = R"(<shop_templates>
  <shop_template name="bank" type="GOLD" currency="REAL"><add_item name="Wood" amount="3"/></shop_template>
  <shop_template name="hidden_wood" type="ITEM" isIgnore="true"><add_item name="Wood" amount="7"/></shop_template>
  <shop_template name="wood" type="ITEM" currency="SAPPHIRE" cost="2.5"><add_item name="Wood"/></shop_template>
  <shop_template name="kit" type="ITEM" cost="40">
    <properties icon="kit" name="#Kit"/>
    <add_item name="Stone" amount="5"/><add_item name="Flint" amount="5"/>
  </shop_template>
</shop_templates>)";

class ShopCollectionTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        wasDebug_ = BuildSettings::isDebug();
        BuildSettings::SetDebugForTests(false);
    }
    void TearDown() override {
        BuildSettings::SetDebugForTests(wasDebug_);
        test::HeadlessTest::TearDown();
    }

private:
    bool wasDebug_ = false;
};

// Only item-tab entries sell items, ignored ones only in debug builds, and the count asked does not
// narrow the search; an entry of several lines counts as one and takes its title from its properties.
TEST_F(ShopCollectionTest, ItemEntriesAreFoundByTheItemsTheyGrant) {
    std::vector<std::string> errors;
    auto shop = ShopCollection::LoadFromText(kShop, "data/shopA", errors);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(errors.empty());

    auto wood = shop->GetTemplateWithItemCount("Wood", 50);
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->name, "wood");
    EXPECT_EQ(shop->GetTemplateWithItemCount("Wood", 1), wood);
    EXPECT_EQ(wood->currency, Currency::SAPPHIRE);
    EXPECT_FLOAT_EQ(wood->cost, 2.5f);
    EXPECT_EQ(wood->GetCount(), 1) << "an add_item without amount grants one";
    EXPECT_EQ(shop->GetTemplate("hidden_wood")->GetCount(), 7);

    auto kit = shop->GetTemplateWithItem("Flint");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->currency, Currency::GOLD);
    EXPECT_EQ(kit->GetCount(), 1);
    EXPECT_EQ(kit->GetNameNotLocalization(), "#Kit");
    EXPECT_FALSE(shop->HasItem("Gem"));
    EXPECT_EQ(shop->GetTemplatesType(ShopItemType::ITEM).size(), 2u);

    BuildSettings::SetDebugForTests(true);
    EXPECT_EQ(shop->GetTemplateWithItem("Wood")->name, "hidden_wood");
}

}  // namespace
