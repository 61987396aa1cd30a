/*
 * Checks the lines a shop entry can hold (items, money, pets, specials): how they are written to
 * XML and read back, what an absent attribute leaves in place, how a bad value is reported and
 * what text a line logs. The XML tests go through Lines, which gives every element name its own
 * list, and through read, which parses a string under the root shop_template. The last two tests
 * build item and money lines directly, without XML.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ItemTemplate.h"
#include "game/economy/ShopTemplateAction.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The four line lists as a shop entry holds them.
struct Lines {
    std::vector<ShopTemplateActionsItems> items;
    std::vector<ShopTemplateActionsMoney> money;
    std::vector<ShopTemplateActionsPet> pet;
    std::vector<ShopTemplateActionsSpecial> special;

    // The lines sit straight under the root with no wrapping element, so siblings of different
    // kinds are told apart by element name alone.
    static void xml(plat::XmlMap<Lines>& m) {
        m.flatList("add_item", &Lines::items);
        m.flatList("add_money", &Lines::money);
        m.flatList("add_pet", &Lines::pet);
        m.flatList("add_special", &Lines::special);
    }
};

// The text comes from memory; "shop.xml" is just the name that error messages give for it, which
// the parse-failure test looks for.
bool read(const std::string& text, Lines& lines, std::string& error) {
    return plat::XmlSerializer::read(text, "shop_template", lines, error, "shop.xml");
}

class ShopTemplateActionTest : public test::HeadlessTest {};

// Compares the whole written text, then the fields read back, then a second write, which would
// show a difference in a field that has no check of its own.
TEST_F(ShopTemplateActionTest, LinesWriteTheirElementFormAndReadBackUnchanged) {
    Lines lines;
    lines.items.emplace_back("Primal_Axe", 2, true);
    lines.items.back().IntervalNumber = 3;
    // 0.25 has an exact binary form, so both the printed text and the equality check after reading
    // are exact.
    lines.items.back().Weight = 0.25f;
    lines.items.back().InStock = 7;
    lines.money.emplace_back("Gold pack", Currency::SAPPHIRE, 150);
    lines.pet.emplace_back("Raptor", NPCColorEnum::BLUE);
    lines.special.emplace_back();
    lines.special.back().name = "NoAds";
    lines.special.back().special = "remove_ads";
    lines.special.back().is_active = true;

    // int_number and Bonus are written even at their defaults, while weight and in_stock appear
    // only on the item line, the one line where they were set.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<shop_template xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <add_item name=\"Primal_Axe\" int_number=\"3\" weight=\"0.25\" amount=\"2\" in_stock=\"7\">\n"
        "    <Bonus>true</Bonus>\n"
        "  </add_item>\n"
        "  <add_money name=\"Gold pack\" int_number=\"0\" currency=\"SAPPHIRE\" amount=\"150\">\n"
        "    <Bonus>false</Bonus>\n"
        "  </add_money>\n"
        "  <add_pet name=\"Raptor\" int_number=\"0\" color=\"BLUE\">\n"
        "    <Bonus>false</Bonus>\n"
        "  </add_pet>\n"
        "  <add_special name=\"NoAds\" int_number=\"0\" special=\"remove_ads\" is_active=\"true\">\n"
        "    <Bonus>false</Bonus>\n"
        "  </add_special>\n"
        "</shop_template>\n";
    const std::string text = plat::XmlSerializer::write(lines, "shop_template");
    EXPECT_EQ(text, expected);

    Lines back;
    std::string error;
    ASSERT_TRUE(read(text, back, error)) << error;
    ASSERT_EQ(back.items.size(), 1u);
    const ShopTemplateActionsItems& item = back.items[0];
    EXPECT_EQ(item.name, "Primal_Axe");
    EXPECT_EQ(item.amount, 2);
    EXPECT_TRUE(item.Bonus);
    EXPECT_EQ(item.IntervalNumber, 3);
    EXPECT_EQ(item.Weight, 0.25f);
    EXPECT_EQ(item.InStock, 7);
    ASSERT_EQ(back.money.size(), 1u);
    EXPECT_EQ(back.money[0].currency, Currency::SAPPHIRE);
    EXPECT_EQ(back.money[0].amount, 150);
    // An optional that was never written must come back empty, not as zero, or a line without a
    // weight could not be told from one weighing nothing.
    EXPECT_FALSE(back.money[0].Weight.has_value());
    EXPECT_FALSE(back.money[0].InStock.has_value());
    ASSERT_EQ(back.pet.size(), 1u);
    EXPECT_EQ(back.pet[0].color, NPCColorEnum::BLUE);
    ASSERT_EQ(back.special.size(), 1u);
    EXPECT_EQ(back.special[0].special, "remove_ads");
    EXPECT_TRUE(back.special[0].is_active);
    EXPECT_EQ(plat::XmlSerializer::write(back, "shop_template"), expected);
}

TEST_F(ShopTemplateActionTest, AbsentAttributesKeepTheLineDefaults) {
    // As a catalogue author writes them: no amounts, no currency, no Bonus, an attribute nobody reads.
    const std::string text =
        "<shop_template>\n"
        "  <add_item name=\"Wood\" colour=\"brown\"/>\n"
        "  <add_money name=\"GOLD\"/>\n"
        "  <add_pet name=\"Raptor\"/>\n"
        "  <add_special/>\n"
        "</shop_template>\n";
    Lines lines;
    std::string error;
    // The unknown attribute colour must not make the read fail.
    ASSERT_TRUE(read(text, lines, error)) << error;
    ASSERT_EQ(lines.items.size(), 1u);
    EXPECT_EQ(lines.items[0].amount, 1);  // an item line grants one item
    EXPECT_FALSE(lines.items[0].Bonus);
    EXPECT_EQ(lines.items[0].IntervalNumber, 0);
    ASSERT_EQ(lines.money.size(), 1u);
    EXPECT_EQ(lines.money[0].amount, 0);  // a money line grants nothing
    EXPECT_EQ(lines.money[0].currency, Currency::GOLD);
    EXPECT_EQ(lines.pet[0].color, NPCColorEnum::NORMAL);
    EXPECT_FALSE(lines.special[0].is_active);
}

TEST_F(ShopTemplateActionTest, AValueThatDoesNotParseNamesTheLineAndTheAttribute) {
    struct Case {
        const char* element;
        const char* fragment;
    };
    // Attributes are named in quotes and the Bonus child in angle brackets, as the error prints
    // them. Bonus takes no "yes".
    const Case cases[] = {
        {"<add_item name=\"Wood\" amount=\"many\"/>", "\"amount\""},
        {"<add_money currency=\"EURO\"/>", "\"currency\""},
        {"<add_item weight=\"heavy\"/>", "\"weight\""},
        {"<add_pet color=\"PURPLE\"/>", "\"color\""},
        {"<add_money><Bonus>yes</Bonus></add_money>", "<Bonus>"},
    };
    for (const Case& c : cases) {
        Lines lines;
        std::string error;
        EXPECT_FALSE(read(std::string("<shop_template>\n") + c.element + "\n</shop_template>", lines, error))
            << c.element;
        EXPECT_NE(error.find("shop.xml:2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST_F(ShopTemplateActionTest, ConstructorsAndLogTexts) {
    ShopTemplateActionsItems item;
    EXPECT_EQ(item.amount, 1);
    // The weight comes last and stays blank when unset, which leaves the trailing space.
    EXPECT_EQ(ShopTemplateActionsItems("Wood", 3).ToString(), "Wood 3 ");
    ShopTemplateActionsItems weighted("Wood", 3, true);
    weighted.Weight = 1.5f;
    EXPECT_TRUE(weighted.Bonus);
    EXPECT_EQ(weighted.ToString(), "Wood 3 1.5");

    // The wallet's short form leaves the name empty.
    ShopTemplateActionsMoney gold(Currency::GOLD, 40);
    EXPECT_EQ(gold.name, "");
    // The leading space is what remains of the empty name.
    EXPECT_EQ(gold.ToString(), " GOLD 40 ");
    ShopTemplateActionsMoney named("Pack", Currency::SAPPHIRE, 5, true);
    named.Weight = 2;
    EXPECT_TRUE(named.Bonus);
    EXPECT_EQ(named.ToString(), "Pack SAPPHIRE 5 2");
}

// A line caches the item it finds but not a failure, so the steps must run in this order: fail,
// find, rename, replace.
TEST_F(ShopTemplateActionTest, ItemInfoIsLookedUpByNameAndKept) {
    ShopTemplateActionsItems line("No_Such_Item", 1);
    EXPECT_EQ(line.itemInfo(), nullptr);
    line.name = "Primal_Axe";  // a failed lookup is tried again
    const auto axe = line.itemInfo();
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->itemName, "Primal_Axe");

    line.name = "Stone_Axe";  // found once, kept
    // The name now says Stone_Axe, yet the first result is returned: renaming a line does not
    // clear what it has found.
    EXPECT_EQ(line.itemInfo(), axe);
    auto own = std::make_shared<ItemTemplate>();
    // An item handed in replaces the cached one.
    line.itemInfo(own);
    EXPECT_EQ(line.itemInfo(), own);
}

}  // namespace
