/*
 * Feeds short XML bodies to ResourcesCollection::LoadFromText and checks the templates, drops and
 * error lines that come out, then holds the game's own document to a few rules. Faults come in
 * three grades: a broken document or a wrong root gives no collection, a bad template is left out
 * alone, and a lesser fault is mended or trimmed while its template stays. Each grade leaves a
 * message, so the tests check the error list along with the result.
 */
#include "game/world/ResourcesCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Wraps each body in the root element, so a test writes only the templates it is about. The item
// collection is optional: with null there is nothing to look drop names up in, so only tests about
// unknown items or exact error counts pass one.
class ResourcesCollectionTest : public test::HeadlessTest {
protected:
    std::shared_ptr<ResourcesCollection> read(const std::string& body,
                                              const ItemCollection* items = nullptr) {
        // The loader appends to the vector, so without this a second read in the same test would
        // still show the first one's messages.
        errors.clear();
        return ResourcesCollection::LoadFromText("<resource_templates>" + body + "</resource_templates>",
                                                 "data/resources", errors, items);
    }
    std::vector<std::string> errors;
};

// The element carries no attributes, so each value checked is a default. Both counts default to 1
// rather than 0, and a template without drops yields an empty reward and no error.
TEST_F(ResourcesCollectionTest, AnEmptyDefinitionReadsAsItsDefaults) {
    auto resources = read("<resource_template/>");
    ASSERT_NE(resources, nullptr);
    ASSERT_EQ(resources->resources.size(), 1u);
    const ResourcesTemplate& r = *resources->resources[0];
    EXPECT_EQ(r.resource_id, 0);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.type, WeaponType::Hand);
    EXPECT_EQ(r.type_hp, ResourcesTypeHP::hp);
    EXPECT_EQ(r.baseValue, 0);
    EXPECT_EQ(r.count_min, 1);
    EXPECT_EQ(r.count_max, 1);
    EXPECT_TRUE(r.despawn);
    EXPECT_EQ(r.respawn, 0);
    EXPECT_TRUE(r.list.empty() && r.add_item.empty() && r.add_money.empty());
    EXPECT_TRUE(r.GetReward().items.empty());
    EXPECT_TRUE(errors.empty());
}

// Direct drops and lists alternate on purpose. Drops inside a list must stay with that list: were
// they gathered into the template as well, add_item would hold four entries (Stone, Flint,
// Crystal, Bone) instead of two.
TEST_F(ResourcesCollectionTest, ReadsInterleavedDropsInTheirOwnOrderAndTheFirstOfAnIdWins) {
    auto resources = read(R"(
      <resource_template resource_id="4" name="Rock" type="Pickaxe" type_hp="count" base="2.5"
                         count_min="3" count_max="6" despawn="false" respawn="300">
        <add_item item_name="Stone" amount="2"/>
        <list><add_item item_name="Flint" weight="3"/><add_money currency="SAPPHIRE" amount="1" weight="2"/></list>
        <add_money currency="GOLD" amount="7"/>
        <add_item item_name="Crystal" amount="1"/>
        <list><add_item item_name="Bone" amount="1" weight="1"/></list>
      </resource_template>
      <resource_template resource_id="4" name="Second"/>)");
    ASSERT_NE(resources, nullptr);
    auto rock = resources->GetResource(4);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name, "Rock");
    EXPECT_EQ(rock->type, WeaponType::Pickaxe);
    EXPECT_EQ(rock->type_hp, ResourcesTypeHP::count);
    EXPECT_FLOAT_EQ(rock->baseValue, 2.5f);
    EXPECT_EQ(rock->count_min, 3);
    EXPECT_EQ(rock->count_max, 6);
    EXPECT_FALSE(rock->despawn);
    EXPECT_EQ(rock->respawn, 300);
    ASSERT_EQ(rock->add_item.size(), 2u);
    EXPECT_EQ(rock->add_item[0].item_name, "Stone");
    EXPECT_EQ(rock->add_item[1].item_name, "Crystal");
    ASSERT_EQ(rock->list.size(), 2u);
    EXPECT_EQ(rock->list[0].add_item[0].amount, -1);  // absent amount
    EXPECT_EQ(rock->list[0].add_money[0].currency, Currency::SAPPHIRE);
    // Items and money share one total: 3 for Flint plus 2 for the SAPPHIRE line.
    EXPECT_EQ(rock->list[0].GetWeight(), 5);
    EXPECT_EQ(rock->list[1].add_item[0].item_name, "Bone");
    EXPECT_EQ(resources->GetResource(5), nullptr);

    // The fixed drops: money first, then the items in order.
    RouletteAwards fixed = rock->GetReward();
    // Only direct drops are fixed. The SAPPHIRE, Flint and Bone from the lists stay out, which
    // leaves one money entry and two items.
    ASSERT_EQ(fixed.moneys.size(), 1u);
    EXPECT_EQ(fixed.moneys[0].amount, 7);
    ASSERT_EQ(fixed.items.size(), 2u);
    EXPECT_EQ(fixed.items[0].name, "Stone");
}

TEST_F(ResourcesCollectionTest, FaultyEntriesAreReportedAndSkippedOrMended) {
    // The name checks need the game's real items: Wood must be known, or its case would report a
    // second line, and Unobtainium must not be.
    auto items = ParseObjects::instance().items();
    ASSERT_NE(items, nullptr);
    // One faulty template and its expected outcome: kept is false where the whole template must be
    // missing afterwards, true where it survives in mended form.
    struct Case {
        const char* entry;
        const char* message;  // a fragment of the one line reported
        bool kept;
    };
    // Enum names are matched by case, so "HP" is refused although hp is a value. In the last case
    // 2147483647 + 1 is one past the largest 32-bit signed integer, so the sum must be formed in a
    // wider type for the message to show 2147483648 and not a wrapped negative number.
    const Case cases[] = {
        {R"(<resource_template resource_id="1" type="Shovel"/>)", "Shovel", false},
        {R"(<resource_template resource_id="1" type_hp="HP"/>)", "HP", false},
        {R"(<resource_template resource_id="1" count_max="x"/>)", "count_max", false},
        {R"(<resource_template resource_id="1" name="R" count_min="-2" count_max="3"/>)", "negative amount",
         false},
        {R"(<resource_template resource_id="1" name="R" count_min="5" count_max="2"/>)", "read as 5", true},
        {R"(<resource_template resource_id="1" name="R"><list><add_item item_name="Wood" weight="-4"/></list></resource_template>)",
         "weight -4", true},
        {R"(<resource_template resource_id="1" name="R"><add_item item_name="Unobtainium" amount="1"/></resource_template>)",
         "Unobtainium", true},
        // A draw over the list needs its total weight in one number.
        {R"(<resource_template resource_id="1" name="R"><list><add_money weight="2147483647"/><add_item item_name="Wood" weight="1"/></list></resource_template>)",
         "add up to 2147483648", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The second template is bare but valid and adds no message, so the single line expected
        // below belongs to the faulty entry. Finding it afterwards shows that reading went on past
        // the fault.
        auto resources = read(std::string(c.entry) + R"(<resource_template resource_id="2"/>)", items.get());
        ASSERT_NE(resources, nullptr);
        // Asserted, not merely expected, because errors[0] is read next and would be out of bounds
        // on an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/resources:"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        // The island keeps the rest.
        EXPECT_NE(resources->GetResource(2), nullptr);
        EXPECT_EQ(resources->GetResource(1) != nullptr, c.kept);
    }

    auto inverted = read(R"(<resource_template resource_id="1" count_min="5" count_max="2"/>)");
    // The maximum is raised to the minimum, 2 becoming 5; the minimum is not lowered.
    EXPECT_EQ(inverted->resources[0]->count_max, 5);
    auto negative = read(R"(<resource_template><list><add_money weight="-1"/></list></resource_template>)");
    // The line stays in the list with weight 0, so it adds nothing to the total.
    EXPECT_EQ(negative->resources[0]->list[0].add_money[0].weight, 0);
    auto unknown =
        read(R"(<resource_template><list><add_item item_name="Nope" weight="3"/></list></resource_template>)",
             items.get());
    // Only the unknown item is removed; its list and its template remain, so the list may end up
    // empty.
    EXPECT_TRUE(unknown->resources[0]->list[0].add_item.empty());
}

// The first text is well formed under another root, the second never closes its root. The errors
// are not cleared between the calls, so one message from each makes two.
TEST_F(ResourcesCollectionTest, AnotherRootOrABrokenDocumentGivesNoCollection) {
    EXPECT_EQ(ResourcesCollection::LoadFromText("<npc_templates/>", "data/resources", errors), nullptr);
    EXPECT_EQ(ResourcesCollection::LoadFromText("<resource_templates>", "data/resources", errors), nullptr);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ResourcesCollectionTest, TheGamesDocumentReadsCleanAndDropsOnlyKnownItems) {
    auto resources = ParseObjects::instance().resources();
    ASSERT_NE(resources, nullptr);
    // This document is loaded through ParseObjects and not by the read helper, so its faults are
    // looked for in the log.
    EXPECT_FALSE(log.contains("data error")) << "data/resources has faults";
    auto items = ParseObjects::instance().items();
    bool tools[3] = {};
    for (const auto& r : resources->resources) {
        SCOPED_TRACE(r->name);
        EXPECT_FALSE(r->name.empty());
        EXPECT_TRUE(r->type == WeaponType::Hand || r->type == WeaponType::Axe ||
                    r->type == WeaponType::Pickaxe);
        // Slot 0 is Hand, 1 is Axe and 2 takes the rest, which the check above limits to Pickaxe.
        // After the loop each slot must be set, so each tool has at least one resource to work on.
        tools[r->type == WeaponType::Hand ? 0 : r->type == WeaponType::Axe ? 1 : 2] = true;
        EXPECT_FALSE(r->add_item.empty() && r->list.empty() && r->add_money.empty()) << "gives nothing";
        for (const auto& line : r->add_item) {
            // A fixed drop without an amount gives nothing unless the formula fills it.
            EXPECT_TRUE(line.amount > 0 || r->baseValue > 0) << line.item_name;
        }
    }
    EXPECT_TRUE(tools[0] && tools[1] && tools[2]);
    EXPECT_NE(resources->GetResource(8), nullptr);
}

}  // namespace
