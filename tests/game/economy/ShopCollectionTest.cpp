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

// An entry that could not be sold as written is reported with its line and left out; the rest stay.
TEST_F(ShopCollectionTest, EntriesThatCannotBeSoldAsWrittenAreReportedAndSkipped) {
    struct Case {
        const char* entry;
        const char* fault;
    };
    const Case cases[] = {
        {R"(<shop_template name="free" type="ITEM" cost="-5"><add_item name="Stone"/></shop_template>)",
         "price -5"},
        {R"(<shop_template name="wood" type="ITEM" cost="1"><add_item name="Stone"/></shop_template>)",
         "second entry"},
        {R"(<shop_template name="take" type="ITEM" cost="1"><add_item name="Stone" amount="0"/></shop_template>)",
         "grants 0"},
        {R"(<shop_template name="ghost" type="ITEM" cost="1"><add_item name="Gem"/></shop_template>)",
         "\"Gem\", which no item defines"},
        {R"(<shop_template name="cheap" type="ITEM" cost="cheap"><add_item name="Stone"/></shop_template>)",
         "cheap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text =
            std::string("<shop_templates>\n") +
            R"(<shop_template name="wood" type="ITEM" cost="2"><add_item name="Wood"/></shop_template>)" +
            "\n" + c.entry + "\n</shop_templates>";
        std::vector<std::string> errors;
        auto shop = ShopCollection::LoadFromText(text, "data/shopA", errors);
        ASSERT_TRUE(shop);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("data/shopA:3"), std::string::npos) << errors[0];
        ASSERT_EQ(shop->Templates.size(), 1u);
        EXPECT_FLOAT_EQ(shop->Templates[0]->cost, 2.0f);
        EXPECT_FALSE(shop->HasItem("Stone"));
    }
}

}  // namespace
