/*
 * Checks how an item catalogue is read from XML and how it then answers lookups and produces
 * durability values and info texts. Fixture tests write a catalogue and a defaults file to a
 * temporary content directory and reach the items through ParseObjects, so the expected numbers
 * follow from those two documents. The error tests need no engine: they hand text to
 * ItemCollection::LoadFromText, which returns a collection or null and reports problems in a list
 * of messages. Info texts are compared as raw # keys.
 */
#include "game/core/ItemCollection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A small catalogue: Coat is in the armour list (ArmorK 1.5), Axe in the weapon list (WeaponK 2),
// Sword in both.
constexpr const char* kItems = R"(<?xml version="1.0" encoding="utf-8"?>
<item_templates>
  <properties>
    <type_list id="armor" type="Coat,Sword,Helmet" k="0.5"/>
    <type_list id="weapon" type="Axe,Sword" k="3"/>
  </properties>
  <item_template item_id="7" name="Fur_Coat" slot="Body" type="Coat" remove_type="false" max_stack="1" durability="100">
    <properties is_for_building="false" is_for_use="true" despawn_time="12345678901"/>
    <stats>
      <stat name="DEFENSE" value="0.25"/>
      <stat name="MAX_HP" value="12"/>
      <stat name="SPEED" value="3"/>
      <stat name="RANGE" value="2"/>
      <stat name="ATTACK" value="0"/>
    </stats>
    <extra>
      <stat name="ATTACK" value="0.1" type="Axe,StoneSpear"/>
      <stat name="DEFENSE" value="5"/>
      <stat name="SPEED" value="0.5" type="Axe"/>
    </extra>
    <actions>
      <heal stat="FOOD" value="15"/>
      <heal stat="HP" value="0"/>
    </actions>
  </item_template>
  <item_template item_id="8" name="Stone_Axe" slot="RightArm" type="Axe" max_stack="1" durability="40" unknown="x"/>
  <item_template item_id="9" name="Iron_Sword" slot="RightArm" type="Sword" max_stack="1" durability="10"/>
  <item_template item_id="10" name="Stone" type="Resource" max_stack="50"/>
  <item_template item_id="11" name="Stone" type="Resource" max_stack="20"/>
  <item_template item_id="12" name="Cap" slot="Head" type="Helmet" max_stack="1"/>
</item_templates>
)";

// These factors scale durability. They are separate from the k attributes of the type lists above,
// which have other values (0.5 and 3), so a mix-up of the two would show in the results.
constexpr const char* kDefaults = R"(<default><ArmorK>1.5</ArmorK><WeaponK>2</WeaponK></default>)";

class ItemCollectionTest : public test::HeadlessTest {
protected:
    // The files are written before the base class sets up the engine, so the content is in place
    // when it starts.
    void SetUp() override {
        content.write("data/items.xml", kItems);
        content.write("data/default_value.xml", kDefaults);
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    // Gives null both for an unknown name and for a catalogue that did not load. Most callers use
    // the result unchecked, so they must pass names present in kItems.
    std::shared_ptr<ItemTemplate> item(const std::string& name) {
        auto items = ParseObjects::instance().items();
        return items ? items->GetTemplate(name) : nullptr;
    }

    test::TempDir content;
};

TEST_F(ItemCollectionTest, ReadsDefinitionsWithTheirDefaults) {
    auto items = ParseObjects::instance().items();
    ASSERT_NE(items, nullptr);
    // Both items named Stone count, and the unknown attribute on Stone_Axe does not cost it its
    // place.
    ASSERT_EQ(items->Items.size(), 6u);

    const ItemTemplate& coat = *items->Items[0];
    EXPECT_EQ(coat.itemId, 7);
    EXPECT_EQ(coat.itemName, "Fur_Coat");
    EXPECT_EQ(coat.slot, EquipedSlot::Body);
    EXPECT_EQ(coat.type, WeaponType::Coat);
    EXPECT_FALSE(coat.remove_type);
    EXPECT_EQ(coat.m_durability, 100);
    EXPECT_TRUE(coat.properties.is_for_use);
    // Larger than 32 bits can hold, so the field has to be a 64-bit one.
    EXPECT_EQ(coat.properties.despawn_time, 12345678901);
    // The ATTACK entry of value 0 is kept in the list; zero values are left out only when texts
    // are made. A stat with no entry, such as OXYGEN, reads as 0.
    ASSERT_EQ(coat.stats.size(), 5u);
    EXPECT_FLOAT_EQ(coat.getStatValue(StatEnum::MAX_HP), 12);
    EXPECT_FLOAT_EQ(coat.getStatValue(StatEnum::OXYGEN), 0);
    ASSERT_EQ(coat.stats_modify.size(), 3u);
    EXPECT_EQ(coat.stats_modify[0].modify, "Axe,StoneSpear");
    ASSERT_EQ(coat.actions.size(), 2u);
    EXPECT_EQ(coat.actions[0].stat, StatEnum::FOOD);
    EXPECT_EQ(coat.actions[0].value, 15);
    EXPECT_TRUE(coat.is_for_equip());

    // Stone gives neither slot, remove_type nor durability, so this shows their defaults:
    // Inventory, true and 0. An item in the Inventory slot is not for equipping.
    const ItemTemplate& stone = *items->Items[3];
    EXPECT_EQ(stone.slot, EquipedSlot::Inventory);
    EXPECT_TRUE(stone.remove_type);
    EXPECT_EQ(stone.m_durability, 0);
    EXPECT_FALSE(stone.is_for_equip());
    EXPECT_TRUE(stone.stats.empty());
    EXPECT_FALSE(items->Items[2]->forShooting());
}

TEST_F(ItemCollectionTest, LookupsByNameAndNumber) {
    auto items = ParseObjects::instance().items();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetTemplate("Stone")->itemId, 10);  // the first of two
    EXPECT_EQ(items->GetTemplate("stone"), nullptr);
    EXPECT_EQ(items->GetTemplate(9)->itemName, "Iron_Sword");
    EXPECT_EQ(items->GetTemplate(99), nullptr);
    // An unknown name gives 0 and an unknown number an empty name, so 0 cannot serve as the number
    // of a real item. Names match by exact case.
    EXPECT_EQ(items->GetIdByName("Stone_Axe"), 8);
    EXPECT_EQ(items->GetIdByName("STONE_AXE"), 0);
    EXPECT_EQ(items->GetNameById(12), "Cap");
    EXPECT_EQ(items->GetNameById(0), "");
}

// The lookups go through indexes; they must answer as a scan of the list in document order would.
TEST_F(ItemCollectionTest, LookupsFollowTheListAsItChanges) {
    auto items = ParseObjects::instance().items();
    ASSERT_NE(items, nullptr);
    // Sets only the two fields that the lookups use as keys.
    auto make = [](int id, const std::string& name) {
        auto item = std::make_shared<ItemTemplate>();
        item->itemId = id;
        item->itemName = name;
        return item;
    };

    // Added ones are found; a name or number already defined keeps its first definition.
    items->Add(make(8, "Another_Axe"));
    // Name and number are indexed separately: this one is found by its new number 40, while its
    // name still leads to item 10. The item added before it is the reverse case, a new name on the
    // taken number 8.
    items->Add(make(40, "Stone"));
    EXPECT_EQ(items->GetTemplate("Another_Axe")->itemId, 8);
    EXPECT_EQ(items->GetTemplate(8)->itemName, "Stone_Axe");
    EXPECT_EQ(items->GetTemplate(40)->itemName, "Stone");
    EXPECT_EQ(items->GetTemplate("Stone")->itemId, 10);
    ASSERT_EQ(items->Items.size(), 8u);
    EXPECT_EQ(items->Items.back()->itemId, 40);  // document order kept

    // Appended or removed directly: noticed by the next lookup.
    items->Items.push_back(make(41, "Pearl"));
    EXPECT_EQ(items->GetIdByName("Pearl"), 41);
    // Removes Fur_Coat, which moves Stone_Axe to index 0, the place replaced below.
    items->Items.erase(items->Items.begin());
    EXPECT_EQ(items->GetTemplate("Fur_Coat"), nullptr);
    EXPECT_EQ(items->GetNameById(7), "");

    // Replaced in place: Reindex.
    items->Items[0] = make(8, "Renamed_Axe");
    // Whoever swaps an element owes this call. Another_Axe also has number 8 but stands later in
    // the list, so the replacement answers for that number.
    items->Reindex();
    EXPECT_EQ(items->GetTemplate(8)->itemName, "Renamed_Axe");
    EXPECT_EQ(items->GetTemplate("Stone_Axe"), nullptr);

    items->Items.clear();
    EXPECT_EQ(items->GetTemplate("Stone"), nullptr);
    EXPECT_EQ(items->GetTemplate(10), nullptr);
}

// Each entry goes to exactly one of the two results: to the types if it is a type's name or
// defined number, otherwise to the item names.
TEST(ItemCollectionTypeList, SplitsIntoTypesAndItemNames) {
    struct Case {
        const char* text;
        std::vector<WeaponType> types;
        std::vector<std::string> names;
    };
    // Worked through: in "3,21,22,-1" the first two are the numbers of Pickaxe and Egg, while 22
    // and -1 belong to no type and stay as text. Repeats are kept, and spaces around an entry are
    // dropped, so " Bow " is still the type.
    const Case cases[] = {
        {"Axe,StoneSpear", {WeaponType::Axe}, {"StoneSpear"}},
        {"Axe,Lantern", {WeaponType::Axe}, {"Lantern"}},
        {"axe", {}, {"axe"}},                                                  // names are case-sensitive
        {"3,21,22,-1", {WeaponType::Pickaxe, WeaponType::Egg}, {"22", "-1"}},  // undefined numbers are names
        {"Coat,Coat", {WeaponType::Coat, WeaponType::Coat}, {}},
        {"Axe; Bow", {}, {"Axe; Bow"}},  // only commas separate
        {"Axe, Bow , Torch", {WeaponType::Axe, WeaponType::Bow}, {"Torch"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemStatModify::PaseToWeaponTypeList(c.text), c.types) << c.text;
        EXPECT_EQ(ItemStatModify::PaseToStringList(c.text), c.names) << c.text;
    }

    // With no type text the modifier applies to every type and every item name.
    ItemStatModify everyItem;
    EXPECT_TRUE(everyItem.CanModifyType(WeaponType::Food));
    EXPECT_TRUE(everyItem.CanModifyItem("Anything"));
    ItemStatModify axesAndSpear{StatEnum::ATTACK, 1, "Axe,StoneSpear"};
    EXPECT_TRUE(axesAndSpear.CanModifyType(WeaponType::Axe));
    EXPECT_FALSE(axesAndSpear.CanModifyType(WeaponType::Sword));
    EXPECT_TRUE(axesAndSpear.CanModifyItem("StoneSpear"));
    EXPECT_FALSE(axesAndSpear.CanModifyItem("Axe"));  // a type entry is no item name
    EXPECT_FALSE(axesAndSpear.CanModifyItem("stonespear"));
}

TEST_F(ItemCollectionTest, DurabilityIsScaledByTheFactorOfItsTypeList) {
    auto items = ParseObjects::instance().items();
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->Properties.ContainsInList(ItemGlobalPropertiesListType::armor, WeaponType::Helmet));
    EXPECT_FALSE(items->Properties.ContainsInList(ItemGlobalPropertiesListType::weapon, WeaponType::Helmet));
    // This is the k attribute of the list, 3, not the WeaponK of 2 that scales durability below.
    EXPECT_FLOAT_EQ(items->Properties.GetK(ItemGlobalPropertiesListType::weapon), 3);

    auto coat = item("Fur_Coat");
    EXPECT_FLOAT_EQ(coat->durabilityMultiK(), 1.5f);
    // 100 × 1.5 = 150. For the stack text the current value is divided by the same factor: 75 /
    // 1.5 = 50, out of the base 100.
    EXPECT_EQ(coat->durability(), 150);
    // A stack is shown on the unscaled base.
    EXPECT_EQ(coat->GetDurabilityLocalization(75), "#GameDurability 50/100");
    EXPECT_EQ(coat->GetDurabilityLocalization(), "#GameDurability 100");

    // 40 × WeaponK 2 = 80. The sword below takes the armour factor, 10 × 1.5 = 15, where the
    // weapon factor would give 20; Stone is in neither list and keeps a factor of 1.
    EXPECT_EQ(item("Stone_Axe")->durability(), 80);
    EXPECT_FLOAT_EQ(item("Iron_Sword")->durabilityMultiK(), 1.5f);  // in both lists: armour first
    EXPECT_EQ(item("Iron_Sword")->durability(), 15);
    EXPECT_FLOAT_EQ(item("Stone")->durabilityMultiK(), 1);
}

TEST_F(ItemCollectionTest, AZeroFactorDoesNotDivideTheStackDurabilityByZero) {
    // Leaves out ArmorK, which then reads as 0. It has to be written before the first item is
    // fetched. The coat's durability becomes 100 × 0 = 0, and the stack's 75 is shown undivided.
    content.write("data/default_value.xml", "<default><WeaponK>2</WeaponK></default>");
    auto coat = item("Fur_Coat");
    EXPECT_EQ(coat->durability(), 0);
    EXPECT_EQ(coat->GetDurabilityLocalization(75), "#GameDurability 75/100");
}

TEST_F(ItemCollectionTest, InfoTextsListPositiveStatsModifiersActionsAndDurability) {
    auto coat = item("Fur_Coat");
    EXPECT_EQ(coat->GetNameLocalization(), "#GameIconFur_CoatInfo");
    EXPECT_EQ(coat->GetDescriptionLocalization(), "#GameIconFur_CoatInfo2");
    EXPECT_EQ(coat->GetActionsLocalization(), "#Stat_FOOD +15\n");
    // A type entry turns into an #ItemType_ key and an item name into a #GameIcon...Info key.
    // DEFENSE names no type, so it has no brackets. The SPEED modifier gets no line.
    EXPECT_EQ(coat->GetExtraLocalization(),
              "#Stat_ATTACK 10% (#ItemType_Axe, #GameIconStoneSpearInfo)\n"
              "#Stat_DEFENSE 5\n");
    // ATTACK is left out for being 0, but SPEED 3 and RANGE 2 get no line either, although
    // positive. The modifiers' text is already part of this one.
    EXPECT_EQ(coat->GetStatsLocalization(),
              "#Stat_DEFENSE 25%\n"
              "#Stat_MAX_HP 12\n" +
                  coat->GetExtraLocalization());
    // Order: description, actions, stats with modifiers, durability. The modifiers appear once, by
    // way of the stats text.
    EXPECT_EQ(
        coat->GetInfoLocalization(),
        "#GameIconFur_CoatInfo2\n#Stat_FOOD +15\n#Stat_DEFENSE 25%\n#Stat_MAX_HP 12\n"
        "#Stat_ATTACK 10% (#ItemType_Axe, #GameIconStoneSpearInfo)\n#Stat_DEFENSE 5\n#GameDurability 100");

    // Neither item defines a durability. Stone, which has no equipment slot, gives no text at all;
    // Cap, worn on the head, is called indestructible, whatever value the stack has.
    EXPECT_EQ(item("Stone")->GetDurabilityLocalization(), "");
    EXPECT_EQ(item("Cap")->GetDurabilityLocalization(), "#GameDurabilityNotDestroy");
    EXPECT_EQ(item("Cap")->GetDurabilityLocalization(3), "#GameDurabilityNotDestroy");
    EXPECT_EQ(item("Stone")->GetInfoLocalization(), "#GameIconStoneInfo2");

    // Values up to 1 are shown as percentages and larger ones as plain numbers; 1 itself still
    // counts as a fraction.
    EXPECT_EQ(ItemTemplate::ValueText(1), "100%");
    EXPECT_EQ(ItemTemplate::ValueText(1.5f), "1.5");
}

// Broken documents: the message names the document, the line and the member.
TEST(ItemCollectionErrors, MalformedDocumentOrWrongRootGivesNothing) {
    std::vector<std::string> errors;
    EXPECT_EQ(ItemCollection::LoadFromText("<item_templates>\n<item_template", "data/items", errors),
              nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/items:"), std::string::npos) << errors[0];

    // Emptied so that the count below covers the second load alone.
    errors.clear();
    EXPECT_EQ(ItemCollection::LoadFromText("<items/>", "data/items", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected <item_templates>"), std::string::npos) << errors[0];
}

// One bad definition does not cost the others. The durability "1O" ends in a letter, so it is no
// number. A missing max_stack is reported too, but that item is kept, hence four messages and two
// items.
TEST(ItemCollectionErrors, ABrokenDefinitionIsReportedAndSkipped) {
    const char* text = R"(<item_templates>
  <item_template item_id="1" name="Good" max_stack="5"/>
  <item_template item_id="2" name="BadSlot" slot="Hed" max_stack="5"/>
  <item_template item_id="3" name="BadNumber" max_stack="5" durability="1O"/>
  <item_template item_id="4" name="BadStat" max_stack="5"><stats><stat name="Hp" value="1"/></stats></item_template>
  <item_template item_id="5" name="NoStack"/>
</item_templates>)";
    std::vector<std::string> errors;
    auto items = ItemCollection::LoadFromText(text, "data/items", errors);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Items.size(), 2u);
    EXPECT_EQ(items->Items[0]->itemName, "Good");
    EXPECT_EQ(items->Items[1]->itemName, "NoStack");
    EXPECT_EQ(items->Items[1]->max_stack, 1);  // a stack limit below 1 is read as 1

    ASSERT_EQ(errors.size(), 4u);
    const char* expected[][3] = {
        {"data/items:3:", "\"slot\"", "\"BadSlot\""},
        {"data/items:4:", "\"durability\"", "\"BadNumber\""},
        {"data/items:5:", "\"name\"", "\"BadStat\""},
        {"data/items:6:", "max_stack", "\"NoStack\""},
    };
    for (std::size_t i = 0; i < errors.size(); ++i) {
        for (const char* fragment : expected[i]) {
            EXPECT_NE(errors[i].find(fragment), std::string::npos) << errors[i] << " lacks " << fragment;
        }
    }
}

// A repeated name or number is named with its line; the first definition keeps answering its lookups.
TEST(ItemCollectionErrors, ARepeatedNameOrNumberIsReported) {
    // The second definition repeats a name under a new number, the third a number under a new
    // name. Stone repeats neither and adds no message.
    const char* text = R"(<item_templates>
  <item_template item_id="1" name="Wood" max_stack="100"/>
  <item_template item_id="2" name="Wood" max_stack="5"/>
  <item_template item_id="1" name="Wood_Two" max_stack="5"/>
  <item_template item_id="3" name="Stone" max_stack="5"/>
</item_templates>)";
    std::vector<std::string> errors;
    auto items = ItemCollection::LoadFromText(text, "data/items", errors);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetTemplate("Wood")->max_stack, 100);
    EXPECT_EQ(items->GetTemplate(1)->itemName, "Wood");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("data/items:3:"), std::string::npos) << errors[0];
    // The message gives the name and number of the later definition, the one that repeats, not
    // those of the first.
    EXPECT_NE(errors[0].find("\"Wood\" (2) repeats"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("data/items:4:"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("\"Wood_Two\" (1) repeats"), std::string::npos) << errors[1];
}

}  // namespace
