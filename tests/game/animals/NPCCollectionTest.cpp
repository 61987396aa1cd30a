/*
 * Checks how the creature catalogue is read from its XML document, how species, prices and
 * pictures are looked up, and how loot is rolled. Some tests go through ParseObjects, which reads
 * the document from the content folder and keeps the result until Reset; others hand text to the
 * parser and compare the errors it collects. A bad entry is mended or skipped while its neighbours
 * survive, but a document that does not open gives a null catalogue. Loot tests fix the random
 * seed and count names over hundreds of rolls. The last test holds the shipped creatures against
 * the shipped items, because the two refer to each other by name.
 */
#include "game/animals/NPCCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Dodo is written out in full; Crab leaves every optional part to its default and has no "tame".
constexpr const char* kNpcs = R"(<?xml version="1.0" encoding="utf-8"?>
<npc_templates>
  <npc_template npc_id="7" name="Dodo" take="gold_gacha" unknown="x">
    <ai type="SHY"/>
    <stats max_hp="60" walk_speed_anim_coef="1.5" walk_speed="2" run_speed_anim_coef="3" run_speed="4.5"
           fly_speed="0.5" attack="3" attack_speed="2"/>
    <properties respawn_time="120" spawn_radius="25" stopping_distance="1.5" danger_distance="8"
                despawn_delay="10"/>
    <list>
      <drop_item name="Raw_Meat" amount="1" weight="60"/>
      <drop_item name="Feather" amount="2" weight="40"/>
    </list>
    <list/>
    <drop_item name="Bone" amount="1" random="0.3"/>
    <tame item="DodoEgg" count="5" resurrect="2" can_attack="false" can_ride="false" can_fly="true"
          can_swim="true" can_underwater="true" can_bottom="true" res_time="300.5" skin="WOOL">
      <colors color="NORMAL" cost="0"/>
      <colors color="BLUE" cost="300"/>
      <colors color="BLUE" cost="999"/>
    </tame>
  </npc_template>
  <npc_template npc_id="8" name="Crab">
    <ai/>
    <stats/>
    <properties/>
  </npc_template>
  <npc_template npc_id="7" name="Dodo2"><ai/><stats/><properties/></npc_template>
  <npc_template npc_id="9" name="Dodo"><ai/><stats/><properties/></npc_template>
</npc_templates>
)";

// Parses text without any content folder. The given path becomes the start of each error, followed
// by the line where there is one, as in data/npcs:3.
std::shared_ptr<NPCCollection> read(const std::string& text, std::vector<std::string>& errors) {
    return NPCCollection::LoadFromText(text, "data/npcs", errors);
}

class NPCCollectionTest : public test::HeadlessTest {
protected:
    // The document and pictures are written before the base fixture starts, so the folder is
    // complete by then. The three pictures cover the three ways a name is built: species, species
    // with colour, and skin with colour.
    void SetUp() override {
        content.write("data/npcs.xml", kNpcs);
        content.write("icon/Dodo.png", "png");
        content.write("UI/Dinosaurs/Dodo_BLUE.png", "png");
        content.write("UI/Dinosaurs/Color/WOOL_RED.png", "png");
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    test::TempDir content;
};

TEST_F(NPCCollectionTest, ReadsSpeciesWithTheirDefaults) {
    auto npcs = ParseObjects::instance().npcs();
    ASSERT_NE(npcs, nullptr);
    // Of the four entries, Dodo2 repeats id 7 and the last one repeats the name Dodo. Sharing
    // either one is enough to be left out.
    ASSERT_EQ(npcs->NPCs.size(), 2u);  // the two repeats are left out

    const NPCTemplate& dodo = *npcs->NPCs[0];
    EXPECT_EQ(dodo.npc_id, 7);
    EXPECT_EQ(dodo.name, "Dodo");
    EXPECT_EQ(dodo.take, NPCTakeEnum::gold_gacha);
    EXPECT_EQ(dodo.ai.type, NPCAIEnum::SHY);
    EXPECT_EQ(dodo.stats.max_hp, 60);
    EXPECT_FLOAT_EQ(dodo.stats.walk_speed_anim_coef, 1.5f);
    EXPECT_FLOAT_EQ(dodo.stats.walk_speed, 2);
    EXPECT_FLOAT_EQ(dodo.stats.run_speed_anim_coef, 3);
    EXPECT_FLOAT_EQ(dodo.stats.run_speed, 4.5f);
    EXPECT_FLOAT_EQ(dodo.stats.fly_speed, 0.5f);
    EXPECT_EQ(dodo.stats.attack, 3);
    EXPECT_FLOAT_EQ(dodo.stats.attack_speed, 2);
    EXPECT_EQ(dodo.properties.respawn_time, 120);
    EXPECT_EQ(dodo.properties.spawn_radius, 25);
    EXPECT_FLOAT_EQ(dodo.properties.stopping_distance, 1.5f);
    EXPECT_EQ(dodo.properties.danger_distance, 8);
    EXPECT_EQ(dodo.properties.despawn_delay, 10);
    ASSERT_EQ(dodo.list.size(), 2u);
    ASSERT_EQ(dodo.list[0].items.size(), 2u);
    EXPECT_EQ(dodo.list[0].items[1].name, "Feather");
    EXPECT_EQ(dodo.list[0].items[1].amount, 2);
    EXPECT_EQ(dodo.list[0].items[1].weight, 40);
    // A chance that is not written reads as 1, which means the item always drops.
    EXPECT_FLOAT_EQ(dodo.list[0].items[1].random, 1);
    // 60 + 40 = 100. The empty second group is kept and weighs 0, so code that rolls groups must
    // cope with a weight of 0.
    EXPECT_EQ(dodo.list[0].GetWeight(), 100);
    EXPECT_EQ(dodo.list[1].GetWeight(), 0);
    ASSERT_EQ(dodo.drop_item.size(), 1u);  // the entries inside "list" are not independent ones
    EXPECT_FLOAT_EQ(dodo.drop_item[0].random, 0.3f);
    EXPECT_EQ(dodo.tame.item, "DodoEgg");
    EXPECT_EQ(dodo.tame.count, 5);
    EXPECT_EQ(dodo.tame.resurrect, 2);
    EXPECT_FALSE(dodo.tame.can_attack);
    EXPECT_FALSE(dodo.tame.can_ride);
    EXPECT_TRUE(dodo.tame.can_fly);
    EXPECT_TRUE(dodo.tame.canSwim);
    EXPECT_TRUE(dodo.tame.canUnderwater);
    EXPECT_TRUE(dodo.tame.canBottom);
    EXPECT_FLOAT_EQ(dodo.tame.ResTime, 300.5f);
    EXPECT_EQ(dodo.tame.skin, NPCSkinEnum::WOOL);
    // Repeated colours stay in the list, unlike repeated species; GetColorCost settles on the
    // first offer.
    ASSERT_EQ(dodo.tame.colors.size(), 3u);
    EXPECT_EQ(dodo.tame.colors[1].color, NPCColorEnum::BLUE);
    EXPECT_EQ(dodo.tame.colors[1].cost, 300);

    // No "tame": still a taming record that fights and can be ridden.
    const NPCTemplate& crab = *npcs->NPCs[1];
    EXPECT_EQ(crab.take, NPCTakeEnum::crystal_gacha);
    EXPECT_EQ(crab.ai.type, NPCAIEnum::AGGRESSIVE);
    EXPECT_EQ(crab.stats.max_hp, 1);  // 0 hit points are read as 1
    EXPECT_FLOAT_EQ(crab.stats.attack_speed, 1000);
    EXPECT_EQ(crab.properties.respawn_time, 300);
    EXPECT_TRUE(crab.list.empty());
    EXPECT_TRUE(crab.drop_item.empty());
    EXPECT_TRUE(crab.tame.can_attack);
    EXPECT_TRUE(crab.tame.can_ride);
    EXPECT_FALSE(crab.tame.can_fly || crab.tame.canSwim || crab.tame.canUnderwater || crab.tame.canBottom);
    EXPECT_EQ(crab.tame.count, 0);
    EXPECT_EQ(crab.tame.skin, NPCSkinEnum::SKIN);
    EXPECT_TRUE(crab.tame.colors.empty());
    // GetTame includes Crab although it has no tame element, and it hands out the same objects as
    // NPCs, not copies.
    EXPECT_EQ(npcs->GetTame().size(), 2u);
    EXPECT_EQ(npcs->GetTame()[1], npcs->NPCs[1]);
}

TEST_F(NPCCollectionTest, LookupsReturnTheFirstMatch) {
    auto npcs = ParseObjects::instance().npcs();
    ASSERT_NE(npcs, nullptr);
    EXPECT_EQ(npcs->GetTemplateById(7), npcs->NPCs[0]);  // not the later Dodo2
    EXPECT_EQ(npcs->GetTemplateById(9), nullptr);        // its name repeats "Dodo": left out
    EXPECT_EQ(npcs->GetTemplateById(0), nullptr);
    EXPECT_EQ(npcs->GetTemplateByName("Dodo"), npcs->NPCs[0]);  // not the later id 9
    // Names are matched with their case, so dodo finds nothing. An unknown id or name gives null,
    // which callers have to check.
    EXPECT_EQ(npcs->GetTemplateByName("dodo"), nullptr);
    EXPECT_EQ(npcs->GetTemplateByName(""), nullptr);

    const NPCTemplate& dodo = *npcs->NPCs[0];
    EXPECT_EQ(dodo.GetColorCost(NPCColorEnum::BLUE), 300);  // the first offer of the colour
    // A colour that is not on offer costs 0, just like the free NORMAL one, so a price of 0 does
    // not tell whether the colour exists.
    EXPECT_EQ(dodo.GetColorCost(NPCColorEnum::RED), 0);
    EXPECT_EQ(npcs->NPCs[1]->GetColorCost(NPCColorEnum::NORMAL), 0);

    // The species name picks the picture; the skin picks the swatch.
    ASSERT_NE(dodo.GetIcon(), nullptr);
    EXPECT_EQ(dodo.GetIcon()->path(), "icon/Dodo");
    ASSERT_NE(dodo.GetColorSprite(NPCColorEnum::BLUE), nullptr);
    EXPECT_EQ(dodo.GetColorSprite(NPCColorEnum::BLUE)->path(), "UI/Dinosaurs/Dodo_BLUE");
    ASSERT_NE(dodo.GetColorSkin(NPCColorEnum::RED), nullptr);
    EXPECT_EQ(dodo.GetColorSkin(NPCColorEnum::RED)->path(), "UI/Dinosaurs/Color/WOOL_RED");
}

// The catalogue is shared: a second call returns the same object. The old one is still held by
// first when the document is read again, so the new one cannot land at the same address and pass
// for it.
TEST_F(NPCCollectionTest, TheCatalogueLoadsOnceUntilReset) {
    auto first = ParseObjects::instance().npcs();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ParseObjects::instance().npcs(), first);
    ParseObjects::Reset();
    auto reread = ParseObjects::instance().npcs();
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, first);
}

// Three kinds of fault are tried: a required part that is missing, an unknown enum name, and text
// where a number belongs. Each costs the one species that has it, even when the fault sits in an
// optional part such as a colour or a drop.
TEST(NPCCollectionRead, ABrokenSpeciesIsReportedAndSkipped) {
    struct Case {
        const char* entry;
        const char* message;  // a part of the one error expected
    };
    const Case cases[] = {
        {R"(<npc_template name="NoAi"><stats/><properties/></npc_template>)",
         R"(data/npcs:3: creature "NoAi" has no <ai> (skipped))"},
        {R"(<npc_template name="NoStats"><ai/><properties/></npc_template>)", "\"NoStats\" has no <stats>"},
        {R"(<npc_template name="NoProps"><ai/><stats/></npc_template>)", "\"NoProps\" has no <properties>"},
        {R"(<npc_template name="BadAi"><ai type="ANGRY"/><stats/><properties/></npc_template>)",
         "\"ANGRY\" is not a name of NPCAIEnum (<npc_template> \"BadAi\" skipped)"},
        {R"(<npc_template name="BadHp"><ai/><stats max_hp="lots"/><properties/></npc_template>)",
         "attribute \"max_hp\" of <stats>: \"lots\" is not a whole number"},
        {R"(<npc_template name="BadColor"><ai/><stats/><properties/><tame><colors color="PINK"/></tame></npc_template>)",
         "\"PINK\" is not a name of NPCColorEnum"},
        {R"(<npc_template name="BadChance"><ai/><stats/><properties/><drop_item random="often"/></npc_template>)",
         "\"often\" is not a number"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(
                                     "<npc_templates>\n<npc_template npc_id=\"1\" name=\"Before\"><ai/>"
                                     "<stats max_hp=\"1\"/><properties/></npc_template>\n") +
                                 c.entry +
                                 "\n<npc_template npc_id=\"2\" name=\"After\"><ai/><stats max_hp=\"1\"/>"
                                 "<properties/></npc_template>\n</npc_templates>";
        std::vector<std::string> errors;
        auto npcs = read(text, errors);
        ASSERT_NE(npcs, nullptr) << c.entry;
        ASSERT_EQ(npcs->NPCs.size(), 2u) << c.entry;
        EXPECT_EQ(npcs->NPCs[0]->name, "Before");
        EXPECT_EQ(npcs->NPCs[1]->name, "After");
        // Exactly one error, so a skipped species must not be reported a second time for something
        // else.
        ASSERT_EQ(errors.size(), 1u) << c.entry;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("data/npcs:3:"), std::string::npos) << errors[0];
    }
}

// Unlike a broken species, one with impossible values is kept. Numbers are raised to the lowest
// value allowed, 1 for hit points and 0 for distances, and drops with an amount below 1 are
// removed one by one.
TEST(NPCCollectionRead, ValuesNoCreatureCanLiveWithAreMendedAndNamed) {
    constexpr const char* kText = R"(<npc_templates>
<npc_template npc_id="1" name="Bad">
  <ai/>
  <stats max_hp="-5"/>
  <properties spawn_radius="-2" stopping_distance="-0.5" danger_distance="-8"/>
  <list>
    <drop_item name="Feather" amount="0" weight="5"/>
    <drop_item name="Meat" amount="2" weight="5"/>
  </list>
  <drop_item name="Bone" amount="-1"/>
  <drop_item name="Tooth" amount="1"/>
</npc_template>
<npc_template npc_id="1" name="SameId"><ai/><stats max_hp="1"/><properties/></npc_template>
<npc_template npc_id="3" name="Bad"><ai/><stats max_hp="1"/><properties/></npc_template>
<npc_template npc_id="4" name="Good"><ai/><stats max_hp="9"/><properties spawn_radius="3"/></npc_template>
</npc_templates>)";
    std::vector<std::string> errors;
    auto npcs = read(kText, errors);
    ASSERT_NE(npcs, nullptr);
    // Bad and Good remain: the second entry repeats id 1 and the third repeats the name Bad,
    // though its id 3 is new.
    ASSERT_EQ(npcs->NPCs.size(), 2u);
    const NPCTemplate& bad = *npcs->NPCs[0];
    EXPECT_EQ(bad.stats.max_hp, 1);
    EXPECT_EQ(bad.properties.spawn_radius, 0);
    EXPECT_FLOAT_EQ(bad.properties.stopping_distance, 0);
    EXPECT_EQ(bad.properties.danger_distance, 0);
    // The group survives the loss of Feather, because Meat is still in it.
    ASSERT_EQ(bad.list.size(), 1u);
    ASSERT_EQ(bad.list[0].items.size(), 1u);
    EXPECT_EQ(bad.list[0].items[0].name, "Meat");
    ASSERT_EQ(bad.drop_item.size(), 1u);
    EXPECT_EQ(bad.drop_item[0].name, "Tooth");
    EXPECT_EQ(npcs->NPCs[1]->name, "Good");
    EXPECT_EQ(npcs->NPCs[1]->properties.spawn_radius, 3);

    const std::vector<std::string> expected = {
        R"(data/npcs:4: creature "Bad" has max_hp -5 (read as 1))",
        R"(data/npcs:5: creature "Bad" has spawn_radius -2 (read as 0))",
        R"(data/npcs:5: creature "Bad" has stopping_distance -0.5 (read as 0))",
        R"(data/npcs:5: creature "Bad" has danger_distance -8 (read as 0))",
        R"(data/npcs:10: creature "Bad" drops -1 "Bone" (entry skipped))",
        R"(data/npcs:7: creature "Bad" drops 0 "Feather" (entry skipped))",
        R"(data/npcs:13: creature "SameId" repeats the npc_id 1 of "Bad" (skipped))",
        R"(data/npcs:14: creature "Bad" repeats a name (skipped))",
    };
    EXPECT_EQ(errors, expected);
}

// Unclosed markup, a wrong root element and empty text each give null and a single error. A proper
// root without species is different: it gives a catalogue that is empty, and no error. Callers can
// therefore tell a failed read from an empty one.
TEST(NPCCollectionRead, ADocumentThatDoesNotOpenGivesNoCatalogue) {
    for (const char* text : {"<npc_templates><npc_template>", "<item_templates/>", ""}) {
        std::vector<std::string> errors;
        EXPECT_EQ(read(text, errors), nullptr) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("data/npcs"), std::string::npos) << errors[0];
    }
    std::vector<std::string> errors;
    auto empty = read("<npc_templates/>", errors);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->NPCs.empty());
    EXPECT_TRUE(errors.empty());
}

// The content folder stays empty, so the document is missing from the start.
class NPCCollectionMissing : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

// The failure is remembered as well: a document that appears later is not noticed until Reset,
// which spares each caller another attempt and another error.
TEST_F(NPCCollectionMissing, AMissingDocumentIsADataErrorAndNotRetriedUntilReset) {
    EXPECT_EQ(ParseObjects::instance().npcs(), nullptr);
    EXPECT_TRUE(log.contains("data/npcs: design document is missing"));
    content.write("data/npcs.xml", "<npc_templates/>");
    EXPECT_EQ(ParseObjects::instance().npcs(), nullptr);
    ParseObjects::Reset();
    EXPECT_NE(ParseObjects::instance().npcs(), nullptr);
}

// Counts, over many rolls, how often each item name came up.
std::map<std::string, int> roll(const std::function<RouletteAwards()>& draw, int times) {
    // Counts rolls, not amounts: an item that comes up adds 1 whatever its amount. A roll yields
    // two different names at most with the tables used here.
    std::map<std::string, int> seen;
    for (int i = 0; i < times; ++i) {
        RouletteAwards awards = draw();
        EXPECT_LE(awards.items.size(), 2u);
        for (const auto& line : awards.items) {
            seen[line.name] += 1;
        }
    }
    return seen;
}

// With the defaults an entry always drops, one piece at a time. The weight matters in a group and
// the chance matters outside one, so a test sets the one it needs. Note the order: entry("Bone",
// 0, 1, 2) means weight 0, chance 1, amount 2.
NPCTemplateDropItem entry(const char* name, int weight, float random = 1, int amount = 1) {
    NPCTemplateDropItem e;
    e.name = name;
    e.amount = amount;
    e.weight = weight;
    e.random = random;
    return e;
}

// Weights 3 and 1 leave three units in play, all of them A's, so B never comes up. With 1 and 2
// each has one unit left and both appear. A lone entry of weight 1 still drops, and a group
// without weight gives nothing.
TEST(NPCTemplateDrops, AWeightedGroupNeverDrawsItsLastUnitOfWeight) {
    // A fixed seed makes the counts repeatable. The cases draw from one sequence, so a new case in
    // the middle shifts the rolls of those after it.
    eng::Random::setSeed(7);
    struct Case {
        const char* what;
        std::vector<NPCTemplateDropItem> items;
        std::map<std::string, int> expected;  // counts over 200 rolls; -1 = some, but not every time
    };
    const std::vector<Case> cases = {
        {"single weight 1", {entry("A", 1)}, {{"A", 200}}},
        {"weights 1 and 1", {entry("A", 1), entry("B", 1)}, {{"A", 200}}},
        {"weights 3 and 1", {entry("A", 3), entry("B", 1)}, {{"A", 200}}},
        {"weights 1 and 2", {entry("A", 1), entry("B", 2)}, {{"A", -1}, {"B", -1}}},
        {"weights 50 and 50", {entry("A", 50), entry("B", 50)}, {{"A", -1}, {"B", -1}}},
        {"a zero weight in front", {entry("A", 0), entry("B", 5)}, {{"B", 200}}},
        {"all weights 0", {entry("A", 0), entry("B", 0)}, {}},
        {"no entries", {}, {}},
    };
    for (const Case& c : cases) {
        NPCTemplateDropItemList group;
        group.items = c.items;
        std::map<std::string, int> seen = roll([&] { return group.GetReward(); }, 200);
        // The sizes are compared first, because seen[name] below adds a missing name with 0 and
        // would change the size.
        EXPECT_EQ(seen.size(), c.expected.size()) << c.what;
        for (const auto& [name, count] : c.expected) {
            if (count < 0) {
                EXPECT_GT(seen[name], 0) << c.what << ": " << name;
                EXPECT_LT(seen[name], 200) << c.what << ": " << name;
            } else {
                EXPECT_EQ(seen[name], count) << c.what << ": " << name;
            }
        }
    }
}

// These entries do not compete: each is rolled for itself, so one roll may give several items or
// none. Their weight of 0 plays no part.
TEST(NPCTemplateDrops, IndependentEntriesDropByTheirOwnChanceAndMergeByName) {
    eng::Random::setSeed(11);
    NPCTemplate species;
    species.drop_item = {entry("Always", 0, 1), entry("Never", 0, 0), entry("Half", 0, 0.5f)};
    std::map<std::string, int> seen = roll([&] { return species.GetReward(); }, 400);
    EXPECT_EQ(seen["Always"], 400);
    EXPECT_EQ(seen.count("Never"), 0u);  // only a draw of exactly 0 would drop it
    // Half is expected about 200 times in 400 rolls with a deviation of 10, so the bounds of 140
    // and 260 lie six deviations away.
    EXPECT_GT(seen["Half"], 140);
    EXPECT_LT(seen["Half"], 260);

    // Both entries always drop and share a name, so they become one line of 2 + 3 = 5.
    species.drop_item = {entry("Bone", 0, 1, 2), entry("Bone", 0, 1, 3)};
    RouletteAwards awards = species.GetReward();
    ASSERT_EQ(awards.items.size(), 1u);
    EXPECT_EQ(awards.items[0].amount, 5);
}

// The shipped catalogue, read through the default content folder.
class NPCCollectionContent : public test::HeadlessTest {};

TEST_F(NPCCollectionContent, TheShippedCreaturesLoadWithoutADataErrorAndFitTheItems) {
    // Creatures, items and texts are loaded before the log is read, since loading is what would
    // report errors in the data.
    auto npcs = ParseObjects::instance().npcs();
    auto items = ParseObjects::instance().items();
    Localization::instance().SetLanguage("EN", false);
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, eng::Log::Level::Error) << line.text;
    }
    ASSERT_NE(npcs, nullptr);
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(npcs->NPCs.empty());

    // Lookups take the first match, so ids and names must be unique.
    std::set<int> ids;
    std::set<std::string> names;
    for (const auto& species : npcs->NPCs) {
        const std::string& name = species->name;
        EXPECT_TRUE(ids.insert(species->npc_id).second) << "id " << species->npc_id << " repeats";
        EXPECT_TRUE(names.insert(name).second) << name << " repeats";
        EXPECT_GT(species->npc_id, 0) << name;
        EXPECT_GT(species->stats.max_hp, 0) << name << ": a pet of 0 hit points dies at once";
        // A text that is missing comes back as its key, so getting the key means that the name has
        // no entry.
        EXPECT_NE(species->GetNameLocalization(), "#" + name) << name << " has no localised name";
        EXPECT_GT(species->tame.count, 0) << name;
        EXPECT_NE(items->GetTemplate(species->tame.item), nullptr) << name << ": taming item";
        for (const auto& drop : species->drop_item) {
            EXPECT_NE(items->GetTemplate(drop.name), nullptr) << name << ": drop " << drop.name;
        }
        for (const auto& group : species->list) {
            // Ends the test at an empty group, because back() below must not be called on one.
            ASSERT_FALSE(group.items.empty()) << name << ": an empty loot group";
            for (const auto& drop : group.items) {
                EXPECT_NE(items->GetTemplate(drop.name), nullptr) << name << ": drop " << drop.name;
                EXPECT_GT(drop.weight, 0) << name << ": " << drop.name << " is never drawn";
            }
            // The last unit of a group's weight is never drawn.
            if (group.items.size() > 1) {
                EXPECT_GE(group.items.back().weight, 2)
                    << name << ": " << group.items.back().name << " is never drawn";
            }
        }
    }

    EXPECT_NE(npcs->GetTemplateByName("Lion"), nullptr) << "the pixel world's starter pet";
    EXPECT_NE(npcs->GetTemplateById(1007), nullptr) << "a saved pet without an id is species 1007";
    // The pet list opens on the tutorial's dodo, whose eggs the tutorial gives.
    ASSERT_NE(npcs->NPCs[0], nullptr);
    EXPECT_EQ(npcs->NPCs[0]->tame.item, "DodoEgg");

    // An egg belongs to the first species whose name is part of the egg's name; it must tame that one.
    for (const auto& item : items->Items) {
        if (item->type != WeaponType::Egg) {
            continue;
        }
        std::shared_ptr<NPCTemplate> owner;
        for (const auto& species : npcs->NPCs) {
            // The match is on part of the name, so the order of the catalogue decides. If a
            // species Dodo stood before a DodoKing, the egg DodoKingEgg would go to Dodo, and the
            // check below would fail because Dodo is tamed by DodoEgg.
            if (item->itemName.find(species->name) != std::string::npos) {
                owner = species;
                break;
            }
        }
        ASSERT_NE(owner, nullptr) << "no species for the egg " << item->itemName;
        EXPECT_EQ(owner->tame.item, item->itemName) << owner->name;
    }
}

}  // namespace
