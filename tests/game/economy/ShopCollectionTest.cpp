/*
 * Checks how the shop catalogue is read from XML and searched. The tests parse small documents
 * with LoadFromText, which returns the collection and adds a line to errors for an entry it
 * refuses, and then query by name, by granted item, by tab and section, or by currency. Entries
 * marked isIgnore depend on the global debug flag, so the fixture fixes that flag for each test
 * and some tests switch it halfway to compare both answers on one collection.
 */
#include "game/economy/ShopCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/BuildSettings.h"
#include "game/core/ItemTemplate.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The order is part of the test. Two entries that grant Wood stand before the one a release build
// must find: a bank entry of the wrong type and an ignored one. Each query has to pass over them
// for its own reason.
constexpr const char* kShop = R"(<shop_templates>
  <shop_template name="bank" type="GOLD" currency="REAL"><add_item name="Wood" amount="3"/></shop_template>
  <shop_template name="hidden_wood" type="ITEM" isIgnore="true"><add_item name="Wood" amount="7"/></shop_template>
  <shop_template name="wood" type="ITEM" currency="SAPPHIRE" cost="2.5"><add_item name="Wood"/></shop_template>
  <shop_template name="kit" type="ITEM" cost="40">
    <properties icon="kit" name="#Kit"/>
    <add_item name="Stone" amount="5"/><add_item name="Flint" amount="5"/>
  </shop_template>
</shop_templates>)";

// Runs each test as a release build and puts the debug flag back afterwards, since the flag is
// global and would leak into other tests.
class ShopCollectionTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        // Remembered before it is overwritten, so TearDown restores what was really set and not an
        // assumed default.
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

    // The entry grants one Wood and 50 are asked for, yet it is still found. Asking for 1 below
    // returns the same object.
    auto wood = shop->GetTemplateWithItemCount("Wood", 50);
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->name, "wood");
    EXPECT_EQ(shop->GetTemplateWithItemCount("Wood", 1), wood);
    EXPECT_EQ(wood->currency, Currency::SAPPHIRE);
    EXPECT_FLOAT_EQ(wood->cost, 2.5f);
    EXPECT_EQ(wood->GetCount(), 1) << "an add_item without amount grants one";
    // A lookup by exact name ignores the debug flag, so an ignored entry can still be reached in a
    // release build.
    EXPECT_EQ(shop->GetTemplate("hidden_wood")->GetCount(), 7);

    // Flint is the second line of the kit, so the search has to look at more than an entry's first
    // item.
    auto kit = shop->GetTemplateWithItem("Flint");
    ASSERT_TRUE(kit);
    // The kit names no currency and so is sold for gold. Its two lines of 5 count as one kit, not
    // as 5 or 10 items.
    EXPECT_EQ(kit->currency, Currency::GOLD);
    EXPECT_EQ(kit->GetCount(), 1);
    EXPECT_EQ(kit->GetNameNotLocalization(), "#Kit");
    EXPECT_FALSE(shop->HasItem("Gem"));
    // The two are wood and kit: the bank entry is of another type and the hidden one is ignored.
    EXPECT_EQ(shop->GetTemplatesType(ShopItemType::ITEM).size(), 2u);

    BuildSettings::SetDebugForTests(true);
    // The same collection now answers differently, so the flag is read at each search and not
    // while loading. The hidden entry wins because it stands earlier in the document.
    EXPECT_EQ(shop->GetTemplateWithItem("Wood")->name, "hidden_wood");
}

// An entry that could not be sold as written is reported with its line and left out; the rest stay.
TEST_F(ShopCollectionTest, EntriesThatCannotBeSoldAsWrittenAreReportedAndSkipped) {
    struct Case {
        const char* entry;
        const char* fault;
    };
    // Each entry breaks one rule: a negative price, a name used twice, an amount of 0, an unknown
    // item, a price that is not a number. The second string is the part of the message that tells
    // the faults apart.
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
        // The price tells which wood survived. In the duplicate case the second one costs 1, so 2
        // shows that the first entry is kept and not replaced.
        EXPECT_FLOAT_EQ(shop->Templates[0]->cost, 2.0f);
        // Stone is granted by refused entries alone, so finding it would mean a skipped entry had
        // still reached the item search.
        EXPECT_FALSE(shop->HasItem("Stone"));
    }
}

}  // namespace

namespace {

// Every attribute and line kind an entry can carry, as the shop window and the grants read them.
TEST_F(ShopCollectionTest, AnEntryReadsEveryFieldAndLineKind) {
    // Bonus is written as a child element and not as an attribute, so the reader must handle both
    // forms. The second money line leaves out its amount and currency to show the defaults.
    constexpr const char* text = R"(<shop_templates>
  <shop_template category="GOLD" name="gold_1" type="GOLD" currency="ADS" conduct="TIMER" time="60"
                 ribbon="BEST_PRICE">
    <properties icon="GoldPack1" type_view="ART" name="#Gold1" text="#Gold1Text" description="#Gold1Desc"/>
    <add_money currency="GOLD" amount="500" in_stock="3"><Bonus>true</Bonus></add_money>
    <add_money name="bare"/>
  </shop_template>
  <shop_template category="Resources" name="ptero" type="SPECIAL" currency="SAPPHIRE" conduct="DINO" cost="90">
    <properties icon="Pterodactyl" type_view="MODEL"/>
    <add_item name="Wood" amount="20" int_number="2" weight="0.5"/>
    <add_pet name="Pterodactyl" color="RED"/>
    <add_special special="vip" is_active="true"/>
  </shop_template>
</shop_templates>)";
    std::vector<std::string> errors;
    auto shop = ShopCollection::LoadFromText(text, "data/shopA", errors);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto gold = shop->GetTemplate("gold_1");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->Category, ShopCategory::GOLD);
    EXPECT_EQ(gold->conduct, Conduct::TIMER);
    EXPECT_FLOAT_EQ(gold->time, 60);
    EXPECT_EQ(gold->ribbon, ShopRibbon::BEST_PRICE);
    EXPECT_EQ(gold->properties.icon, "GoldPack1");
    EXPECT_EQ(gold->properties.text, "#Gold1Text");
    EXPECT_EQ(gold->properties.description, "#Gold1Desc");
    ASSERT_EQ(gold->money.size(), 2u);
    EXPECT_EQ(gold->money[0].amount, 500);
    EXPECT_EQ(gold->money[0].InStock, 3);
    EXPECT_TRUE(gold->money[0].Bonus);
    EXPECT_EQ(gold->money[1].amount, 0) << "an add_money without amount pays nothing";
    EXPECT_EQ(gold->money[1].currency, Currency::GOLD);
    EXPECT_TRUE(gold->items.empty());
    // An entry without item lines still counts as one thing to buy, while GetItemsCount gives the
    // number of item lines, here 0.
    EXPECT_EQ(gold->GetCount(), 1);
    EXPECT_EQ(gold->GetItemsCount(), 0);

    auto ptero = shop->GetTemplate("ptero");
    ASSERT_TRUE(ptero);
    EXPECT_EQ(ptero->conduct, Conduct::DINO);
    EXPECT_EQ(ptero->properties.view, TypeView::MODEL);
    EXPECT_EQ(ptero->ribbon, ShopRibbon::NONE);
    ASSERT_EQ(ptero->pet.size(), 1u);
    EXPECT_EQ(ptero->pet[0].color, NPCColorEnum::RED);
    ASSERT_EQ(ptero->special.size(), 1u);
    EXPECT_EQ(ptero->special[0].special, "vip");
    EXPECT_TRUE(ptero->special[0].is_active);
    // The attribute int_number ends up in the field IntervalNumber; the two names differ, so a
    // search for one won't find the other.
    EXPECT_EQ(ptero->items[0].IntervalNumber, 2);
    // 0.5 has an exact binary form, so a plain comparison is enough here.
    EXPECT_EQ(ptero->items[0].Weight, 0.5f);
    // The pet and the special line don't make this an entry of several lines: there is one item
    // line, so its amount of 20 is the count.
    EXPECT_EQ(ptero->GetCount(), 20);
}

// What the tabs, the bank pages and the store ask of the catalogue: a tab narrowed to a section leaves
// out ignored entries in a release build, a currency does not.
TEST_F(ShopCollectionTest, TabsSectionsAndCurrenciesListTheirEntriesInOrder) {
    // The axe stands between the two Resources entries and the ignored entry between two gold
    // ones, so the expected lists show both the filtering and that document order is kept.
    constexpr const char* text = R"(<shop_templates>
  <shop_template name="gold_real" category="GOLD" type="GOLD" currency="REAL"><add_money amount="100"/></shop_template>
  <shop_template name="gold_test" category="GOLD" type="GOLD" currency="REAL" isIgnore="true"><add_money amount="1"/></shop_template>
  <shop_template name="gold_video" category="GOLD" type="GOLD" currency="ADS"><add_money amount="10"/></shop_template>
  <shop_template name="stone" category="Resources" type="ITEM" cost="5"><add_item name="Stone"/></shop_template>
  <shop_template name="axe" category="Instruments" type="ITEM" cost="5"><add_item name="Stone_Axe"/></shop_template>
  <shop_template name="wood" category="Resources" type="ITEM" cost="5"><add_item name="Wood"/></shop_template>
</shop_templates>)";
    std::vector<std::string> errors;
    auto shop = ShopCollection::LoadFromText(text, "data/shopA", errors);
    ASSERT_TRUE(shop);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Reduces entries to their names, so a failed comparison prints readable lists instead of
    // pointers.
    auto names = [](const std::vector<std::shared_ptr<ShopTemplate>>& entries) {
        std::vector<std::string> out;
        for (const auto& entry : entries) {
            out.push_back(entry->name);
        }
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(shop->GetTemplatesType(ShopItemType::ITEM, ShopCategory::Resources)),
              (Names{"stone", "wood"}));
    // A section without entries gives an empty list, not an error.
    EXPECT_EQ(names(shop->GetTemplatesType(ShopItemType::ITEM, ShopCategory::Clothes)), Names{});
    EXPECT_EQ(names(shop->GetTemplatesType(ShopItemType::GOLD, ShopCategory::GOLD)),
              (Names{"gold_real", "gold_video"}));
    // The currency query returns the ignored gold_test even in a release build, so a caller that
    // shows its result has to filter for itself.
    EXPECT_EQ(names(shop->GetTemplatesFrom(Currency::REAL)), (Names{"gold_real", "gold_test"}));
    // Changed after loading, and the same tab query now includes gold_test in its place between
    // the other two.
    BuildSettings::SetDebugForTests(true);
    EXPECT_EQ(names(shop->GetTemplatesType(ShopItemType::GOLD, ShopCategory::GOLD)),
              (Names{"gold_real", "gold_test", "gold_video"}));
}

// A single item speaks for the entry; several lines, or none, leave it to the entry's own keys.
TEST_F(ShopCollectionTest, NameAndDescriptionComeFromASingleItemOrFromTheProperties) {
    constexpr const char* text = R"(<shop_templates>
  <shop_template name="one" type="ITEM" cost="5"><properties name="#Kit" description="#KitDesc"/>
    <add_item name="Stone" amount="4"/></shop_template>
  <shop_template name="two" type="ITEM" cost="5"><properties name="#Kit" description="#KitDesc"/>
    <add_item name="Stone"/><add_item name="Wood"/></shop_template>
  <shop_template name="sword" type="ITEM" cost="5"><add_item name="Stone_Sword"/></shop_template>
</shop_templates>)";
    std::vector<std::string> errors;
    auto shop = ShopCollection::LoadFromText(text, "data/shopA", errors);
    ASSERT_TRUE(shop);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The item's own definition supplies the expected texts, so the test doesn't depend on the
    // wording of the language table.
    auto stone = shop->GetTemplate("one")->items[0].itemInfo();
    ASSERT_TRUE(stone);

    auto one = shop->GetTemplate("one");
    // The entry has its own keys, #Kit and #KitDesc, but with a single item line the item's name
    // and description take precedence over them.
    EXPECT_EQ(one->GetName(), stone->GetNameLocalization());
    EXPECT_EQ(one->GetDescription(), stone->GetDescriptionLocalization());
    EXPECT_EQ(one->GetItemDescription(), stone->GetDescriptionLocalization()) << "not equippable";
    EXPECT_EQ(one->GetNameNotLocalization(), "Stone");
    EXPECT_EQ(one->GetCount(), 4);
    EXPECT_EQ(one->GetIcon(), stone->GetIcon());

    auto two = shop->GetTemplate("two");
    EXPECT_EQ(two->GetName(), "#Kit") << "a key the table lacks reads as itself";
    EXPECT_EQ(two->GetDescription(), "#KitDesc");
    EXPECT_EQ(two->GetItemDescription(), "#KitDesc");
    // Two lines make one package, so the count is 1 while the number of lines is 2.
    EXPECT_EQ(two->GetCount(), 1);
    EXPECT_EQ(two->GetItemsCount(), 2);

    auto sword = shop->GetTemplate("sword");
    auto definition = sword->items[0].itemInfo();
    ASSERT_TRUE(definition && definition->is_for_equip());
    // For an item that can be equipped, the item description is its stats followed directly by its
    // durability, instead of the descriptive text used for Stone above.
    EXPECT_EQ(sword->GetItemDescription(),
              definition->GetStatsLocalization() + definition->GetDurabilityLocalization());
}

// More lines a grant could not honour: money taken, a pet no creature is, a cool-down that never ends.
TEST_F(ShopCollectionTest, LinesThatCouldNotBePaidSkipTheirEntry) {
    // An amount of -5 is reported as taking 5, so the message turns the sign into a word. The last
    // case has no lines at all and fails on its timer alone.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<shop_template name="x" type="GOLD"><add_money currency="GOLD" amount="-5"/></shop_template>)",
         "takes 5 GOLD"},
        {R"(<shop_template name="x" type="SPECIAL"><add_pet name="Unicorn"/></shop_template>)",
         "\"Unicorn\", which no creature defines"},
        {R"(<shop_template name="x" type="GOLD" conduct="TIMER" time="-1"/>)", "cool-down -1"},
    };
    for (const auto& [entry, fault] : cases) {
        SCOPED_TRACE(entry);
        std::vector<std::string> errors;
        auto shop = ShopCollection::LoadFromText(
            std::string("<shop_templates>") + entry + "</shop_templates>", "data/shopA", errors);
        ASSERT_TRUE(shop);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
        // The refused entry was the only one, and the result is an empty catalogue rather than
        // null: a bad entry doesn't make the document unreadable.
        EXPECT_TRUE(shop->Templates.empty());
    }
}

}  // namespace
