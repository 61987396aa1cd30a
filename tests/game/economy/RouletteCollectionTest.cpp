/*
 * Loads roulette tables from inline XML, from a missing asset and from the shipped data, then
 * checks what was read and what a draw yields. Inline text goes through the fixture's read(),
 * which leaves the faults in a shared list that the tests compare after each load. Weighted draws
 * are judged by counting many single draws, merged draws by their summed amounts. The last test
 * joins the shipped tables with the item and species collections, so a change to any of those
 * three data sets can fail it.
 */
#include "game/economy/RouletteCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class RouletteCollectionTest : public test::HeadlessTest {
protected:
    // Reads a document; its faults are kept in `errors`.
    std::shared_ptr<RouletteCollection> read(const std::string& body) {
        // Emptied on each call, so a test that counts faults after a read sees those of that
        // document alone.
        errors.clear();
        return RouletteCollection::LoadFromText("<roulette_templates>" + body + "</roulette_templates>",
                                                "data/roulette", errors);
    }
    // Which line (by its item name, or the currency's name) each of `draws` single draws gave.
    std::map<std::string, int> tally(const RouletteAwardsTemplate& table, int draws) {
        // Counts lines, not amounts. A draw that gives nothing adds no key, which is how a table
        // without any weight ends as an empty map.
        std::map<std::string, int> seen;
        for (int i = 0; i < draws; ++i) {
            const RouletteAwards bundle = table.GetAwards(1);
            for (const auto& line : bundle.items) {
                ++seen[line.name];
            }
            for (const auto& line : bundle.moneys) {
                ++seen[eng::enumName(line.currency)];
            }
        }
        return seen;
    }
    // Tests that call LoadFromText directly, without read(), have to clear this themselves between
    // loads.
    std::vector<std::string> errors;
};

// The draw takes r from 1 to W - 1 and walks money before items: so the last weighted line has one
// unit less than its weight, and a table of weight 1 always gives its one line.
TEST_F(RouletteCollectionTest, TheWeightedDrawWalksMoneyFirstAndNeverReachesTheLastUnit) {
    struct Case {
        const char* what;
        const char* table;
        std::map<std::string, int> expected;  // shares of 300 draws, within 15 %
    };
    // In "last weight 1" the sum is 6, so r runs from 1 to 5 and each value falls on Wood; Stone
    // would need r = 6. In "weight 0 and negative" the sum is 2, so r is 1 and Wood takes every
    // draw.
    const Case cases[] = {
        // W = 4: r = 1 is the money line, 2 and 3 the item line, though the item line comes first.
        {"sum 4",
         R"(<awards><add_item name="Wood" amount="1" weight="3"/><add_money currency="SAPPHIRE" amount="1" weight="1"/></awards>)",
         {{"SAPPHIRE", 100}, {"Wood", 200}}},
        {"sum 1", R"(<awards><add_item name="Wood" amount="1" weight="1"/></awards>)", {{"Wood", 300}}},
        {"last weight 1",
         R"(<awards><add_item name="Wood" amount="1" weight="5"/><add_item name="Stone" amount="1" weight="1"/></awards>)",
         {{"Wood", 300}}},
        {"weight 0 and negative",
         R"(<awards><add_money currency="GOLD" amount="1" weight="0"/><add_item name="Flint" amount="1" weight="-7"/><add_item name="Wood" amount="1" weight="2"/></awards>)",
         {{"Wood", 300}}},
        {"all 0", R"(<awards><add_item name="Wood" amount="1" weight="0"/></awards>)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded again for each case, so its draws repeat from run to run and do not depend on the
        // cases before it.
        eng::Random::setSeed(kSeed);
        auto collection = read(c.table);
        ASSERT_TRUE(collection);
        ASSERT_EQ(collection->Awards.size(), 1u);
        const std::map<std::string, int> seen = tally(*collection->Awards.front(), 300);
        // The sizes must match as well as the shares: the loop below looks up the expected lines
        // and would not notice an extra one, such as a single Stone in "last weight 1".
        ASSERT_EQ(seen.size(), c.expected.size());
        for (const auto& [line, share] : c.expected) {
            ASSERT_TRUE(seen.count(line)) << line;
            // 45 is 15 % of the 300 draws, not of the share: an expected 100 passes from 55 to
            // 145.
            EXPECT_NEAR(seen.at(line), share, 45) << line;
        }
    }
}

TEST_F(RouletteCollectionTest, TenDrawsMergeIntoOneLineAndNoDrawGivesNothing) {
    auto collection =
        read(R"(<awards><add_item name="Wood" amount="2" weight="7"/></awards>)"
             R"(<awards type="SAPPHIRE"><add_money currency="GOLD" amount="30" weight="3"/></awards>)");
    ASSERT_TRUE(collection);
    const RouletteAwards wood = collection->Awards[0]->GetAwards(10);
    ASSERT_EQ(wood.items.size(), 1u);
    // Ten draws of the same line add up in one entry: 10 x 2 = 20 here, and 10 x 30 = 300 for the
    // gold below.
    EXPECT_EQ(wood.items[0].amount, 20);
    EXPECT_TRUE(wood.moneys.empty());
    const RouletteAwards gold = collection->Awards[1]->GetAwards(10);
    ASSERT_EQ(gold.moneys.size(), 1u);
    EXPECT_EQ(gold.moneys[0].amount, 300);
    // A count of zero or less must come back as an empty bundle, even from a table that has
    // weight.
    for (int none : {0, -3}) {
        const RouletteAwards empty = collection->Awards[0]->GetAwards(none);
        EXPECT_TRUE(empty.items.empty() && empty.moneys.empty()) << none;
    }
}

TEST_F(RouletteCollectionTest, ReadsTablesPricesMilestonesAndPicksTheFirstTableOfACurrency) {
    auto collection = read(R"(<awards type="SAPPHIRE" cost_1="10" cost_10="90">
        <add_item name="Raptor_Egg" amount="1" weight="2" special="true"/>
        <daily count="5"><add_money currency="SAPPHIRE" amount="5"/></daily>
        <daily count="20"><add_item name="Wood" amount="3"/></daily>
        <daily count="10"/>
      </awards>
      <awards type="SAPPHIRE" cost_1="99"/>
      <awards type="GOLD"/>)");
    ASSERT_TRUE(collection);
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto sapphire = collection->GetAwardType(Currency::SAPPHIRE);
    ASSERT_TRUE(sapphire);
    // Compares pointers: two tables share this currency, and the lookup must return the very
    // object that comes first in the document.
    EXPECT_EQ(sapphire, collection->Awards[0]);
    EXPECT_EQ(sapphire->cost1, 10);
    EXPECT_EQ(sapphire->cost10, 90);
    ASSERT_EQ(sapphire->items.size(), 1u);
    EXPECT_TRUE(sapphire->items[0].special);
    // The counts stand as 5, 20, 10, so the largest is neither the first nor the last; this fails
    // if the maximum is taken from either end.
    EXPECT_EQ(sapphire->GetDaylyCountMax(), 20);
    ASSERT_EQ(sapphire->daily.size(), 3u);
    EXPECT_EQ(sapphire->daily[0].add_money.at(0).amount, 5);
    EXPECT_EQ(sapphire->daily[1].add_item.at(0).name, "Wood");
    EXPECT_EQ(collection->GetAwardType(Currency::GOLD)->GetDaylyCountMax(), 0);
    EXPECT_EQ(collection->GetAwardType(Currency::ANCILLARY), nullptr);
    // One line per table in document order, with a space before each line break. The first table
    // holds 1 item, 0 money lines and 3 milestones; the second prints zeros although it has a
    // price.
    EXPECT_EQ(collection->ToString(), "SAPPHIRE 1 0 3 \nSAPPHIRE 0 0 0 \nGOLD 0 0 0 \n");
}

TEST_F(RouletteCollectionTest, ADamagedOrMissingDocumentIsOneLineAndTheRouletteIsOff) {
    EXPECT_FALSE(RouletteCollection::LoadFromText("<roulette_templates><awards>", "data/roulette", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/roulette"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_FALSE(RouletteCollection::LoadFromText("<shop/>", "data/roulette", errors));
    EXPECT_EQ(errors.size(), 1u);

    // Cleared so that the count below covers just the lines this load writes.
    log.clear();
    EXPECT_FALSE(RouletteCollection::LoadFromTextAsset("data/no_roulette"));
    int lines = 0;
    for (const auto& line : log.lines()) {
        // The comparison adds 1 or 0, so this counts matching log lines; a failed load must name
        // the asset once, not once per layer that notices.
        lines += line.text.find("data/no_roulette") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.contains("roulette is off"));

    // A table that does not read is left out with its line; the others stay.
    auto collection = read(R"(<awards type="GOLD" cost_1="lots"/><awards type="SAPPHIRE"/>)");
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->Awards.size(), 1u);
    EXPECT_EQ(collection->Awards[0]->type, Currency::SAPPHIRE);
    ASSERT_EQ(errors.size(), 1u);
    // The fault names the document and the line, which is 1 because the whole body sits on one
    // line.
    EXPECT_NE(errors[0].find("data/roulette:1"), std::string::npos) << errors[0];
}

TEST_F(RouletteCollectionTest, NegativeWeightsReadAsZeroWithTheirLine) {
    auto collection = read(
        "<awards>\n<add_money currency=\"GOLD\" amount=\"5\" weight=\"-2\"/>\n"
        "<add_item name=\"Wood\" amount=\"1\" weight=\"-1\"/>\n"
        "<add_item name=\"Stone\" amount=\"1\" weight=\"0\"/></awards>");
    ASSERT_TRUE(collection);
    const auto& table = *collection->Awards[0];
    EXPECT_EQ(table.money[0].weight, 0);
    EXPECT_EQ(table.items[0].weight, 0);
    EXPECT_EQ(table.GetWeight(), 0);
    ASSERT_EQ(errors.size(), 2u);
    // Sorted so that the checks do not depend on whether money or items are read first.
    std::sort(errors.begin(), errors.end());
    EXPECT_NE(errors[0].find("data/roulette:2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("data/roulette:3"), std::string::npos) << errors[1];
}

// Weights whose sum passes the whole-number range still draw, from a total kept at the limit.
TEST_F(RouletteCollectionTest, HugeWeightsDoNotWrapTheTotal) {
    auto collection = read(R"(<awards><add_item name="Wood" amount="1" weight="2000000000"/>)"
                           R"(<add_money currency="GOLD" amount="1" weight="2000000000"/></awards>)");
    ASSERT_TRUE(collection);
    const RouletteAwardsTemplate& table = *collection->Awards[0];
    // The true sum is 4,000,000,000, above the limit of 2,147,483,647; a wrapped 32-bit sum would
    // be -294,967,296 and leave nothing to draw from.
    EXPECT_EQ(table.GetWeight(), std::numeric_limits<int>::max());
    const RouletteAwards drawn = table.GetAwards(10);
    // Each line has an amount of 1, so the amounts add up to the number of draws however they
    // split between wood and gold; less than 10 would mean a draw that fell on no line.
    int given = 0;
    for (const auto& line : drawn.items) {
        given += line.amount;
    }
    for (const auto& line : drawn.moneys) {
        given += line.amount;
    }
    EXPECT_EQ(given, 10);
}

// The shipped tables: a gold and a crystal egg over the eggs of their species, priced, with milestones.
TEST_F(RouletteCollectionTest, TheShippedTablesSellTheEggsOfTheirSpecies) {
    log.clear();
    auto collection = ParseObjects::instance().roulette();
    ASSERT_TRUE(collection);
    EXPECT_FALSE(log.contains("data error"));
    auto items = ParseObjects::instance().items();
    for (Currency currency : {Currency::GOLD, Currency::SAPPHIRE}) {
        SCOPED_TRACE(eng::enumName(currency));
        auto table = collection->GetAwardType(currency);
        ASSERT_TRUE(table);
        EXPECT_GT(table->cost1, 0);
        // Compares ten eggs with one, not with ten single eggs, so it sets no rule about a
        // discount.
        EXPECT_GT(table->cost10, table->cost1);
        EXPECT_GT(table->GetDaylyCountMax(), 0);
        bool special = false;
        for (const auto& line : table->items) {
            EXPECT_TRUE(items->GetTemplate(line.name)) << line.name;
            EXPECT_GT(line.amount, 0) << line.name;
            special = special || line.special;
        }
        for (const auto& day : table->daily) {
            for (const auto& line : day.add_item) {
                EXPECT_TRUE(items->GetTemplate(line.name)) << line.name;
            }
        }
        // At least one line of each table must be marked special; which one is left to the data.
        EXPECT_TRUE(special);
    }
    // Every species the pet window sends to a roulette finds its egg in that roulette's table.
    for (const auto& species : ParseObjects::instance().npcs()->NPCs) {
        const NPCTemplate& npc = *species;
        const bool gold = npc.take == NPCTakeEnum::gold_gacha;
        if (!gold && npc.take != NPCTakeEnum::crystal_gacha) {
            continue;
        }
        // Used below without a null check: the loop above has already asserted that both
        // currencies have a table.
        auto table = collection->GetAwardType(gold ? Currency::GOLD : Currency::SAPPHIRE);
        bool found = false;
        for (const auto& line : table->items) {
            // Matches on part of the name, so "Raptor_Egg" counts for a species named "Raptor".
            found = found || line.name.find(npc.name) != std::string::npos;
        }
        // A species is held to this rule if its egg exists as an item; one without an egg item is
        // passed over. The Dodo's egg has no underscore in its name, so it is looked up by its own
        // spelling.
        if (items->GetTemplate(npc.name == "Dodo" ? "DodoEgg" : npc.name + "_Egg")) {
            EXPECT_TRUE(found) << npc.name;
        }
    }
}

}  // namespace
