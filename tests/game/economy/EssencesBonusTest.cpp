/*
 * Checks what a reward gains from bonuses: its lines go through CheckForBonus, and the returned
 * template is compared with the original lines plus the ones expected to be added. The bonuses sit
 * in the shared collection held by ParseObjects, so a test steers the outcome by replacing that
 * collection's list and by setting network time, which decides whether a window is open. Both must
 * be in place before the call under test. Other tests parse bonus documents for their faults, run
 * without the document, and follow a kill and a shop purchase through to the bag, the wallet and
 * the pending queue.
 */
#include "game/economy/EssencesBonusManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/DesignDocument.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/economy/EssencesCollection.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/ShopCollection.h"
#include "game/player/MyPlayer.h"
#include "game/world/UniqueObject.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Items = std::vector<ShopTemplateActionsItems>;
using Moneys = std::vector<ShopTemplateActionsMoney>;
using Pets = std::vector<ShopTemplateActionsPet>;

// Lies inside the default window (2000 to 2030) that a bonus without dates gets, and inside the
// shipped winter hunt that the kill test relies on. Moving it out of either makes expected bonus
// lines vanish.
const plat::DateTime kInside(2026, 12, 20, 12, 0, 0, 0, plat::DateTimeKind::Utc);

// "item Wood 10 +" per line of the result, "+" marking a bonus line.
std::vector<std::string> describe(const ShopTemplate& reward) {
    // Lines come out grouped as items, then money, then pets, each group in the template's own
    // order, so an expected list has to follow that order and not the order in which bonuses were
    // added.
    std::vector<std::string> out;
    const auto mark = [](const ShopTemplateAction& line) { return std::string(line.Bonus ? " +" : ""); };
    for (const auto& line : reward.items) {
        out.push_back("item " + line.name + " " + std::to_string(line.amount) + mark(line));
    }
    for (const auto& line : reward.money) {
        out.push_back("money " + eng::enumName(line.currency) + " " + std::to_string(line.amount) +
                      mark(line));
    }
    for (const auto& line : reward.pet) {
        out.push_back("pet " + line.name + mark(line));
    }
    return out;
}

// The path given here is not opened, since the text is already at hand; it becomes the prefix of
// each fault, which the damaged-document test checks as "data/essenses:" and a line number.
std::shared_ptr<EssencesCollection> read(const std::string& text, std::vector<std::string>& errors) {
    return EssencesCollection::LoadFromText(text, "data/essenses", errors);
}

// The award rules on the shipped items and species, with the bonuses each case names in place of the
// shipped ones.
class EssencesBonusTest : public test::HeadlessTest {
protected:
    // The base fixture is set up first, then the clock; tests that need another moment reset it
    // and set their own.
    void SetUp() override {
        test::HeadlessTest::SetUp();
        MyNetworkTime::useForTests(kInside);
    }
    // Parses a fragment inside the root element and puts its bonuses in the shared collection,
    // which is where the manager finds them. The old list is replaced, not extended, so a case
    // starts without the bonuses of the one before. The ASSERT macros need a void function, and a
    // failure in them leaves this helper but not the test that called it.
    void use(const std::string& essences) {
        std::vector<std::string> errors;
        auto parsed = read("<essences_collection>" + essences + "</essences_collection>", errors);
        ASSERT_TRUE(parsed);
        // A typing slip in a test's own XML stops here, instead of showing up later as a missing
        // bonus line.
        ASSERT_EQ(errors, std::vector<std::string>{});
        const std::shared_ptr<EssencesCollection> shipped = ParseObjects::instance().Essences();
        ASSERT_TRUE(shipped) << "the shipped bonus awards load";
        shipped->essences = parsed->essences;
    }
    static ShopTemplate bonus(const Items& items, const Moneys& moneys, const Pets& pets,
                              EssenceSourceEnum source) {
        return EssencesBonusManager::Instance().CheckForBonus(items, moneys, pets, source);
    }
};

// Five wood for each full 100 gold: 250 gold holds two multiples and gives 10 wood, while 99 holds
// none and gives nothing.
const char* kGoldForWood = R"(<essences name="GOLD"><source name="shop">
    <awards name="Wood" count_issued="5" count_required="100"/></source></essences>)";

// Multiples are whole divisions: ten stone with 2 required gives 5 wood, and with 5 required gives
// 2 times 10 gold. The wood added there does not set off the bonus on Wood, because only lines of
// the original reward count as triggers. With a nameless source beside a named one, the nameless
// source alone pays, so stone is added and the named source's wood is not.
TEST_F(EssencesBonusTest, EveryMultipleOfTheTriggerInARewardAddsItsAwardsAsBonusLines) {
    using S = EssenceSourceEnum;
    // One reward, the bonuses in force and the full result. As the whole list is compared, an
    // extra line fails a case just as a missing one does.
    struct Case {
        const char* what;
        std::string essences;
        Items items;
        Moneys moneys;
        Pets pets;
        S source;
        // Original lines appear here too, without the mark. In the pet case 40 wood makes 40
        // multiples of a Dodo award with a count of 3, yet a single "pet Dodo +" is expected; the
        // reward's own pet is written "dodo" and still sets off the bonus named "Dodo".
        std::vector<std::string> expected;
    } cases[] = {
        {"250 gold from the shop: two multiples of 100, ten wood",
         kGoldForWood,
         {},
         {{Currency::GOLD, 250}},
         {},
         S::shop,
         {"item Wood 10 +", "money GOLD 250"}},
        {"99 gold makes no multiple",
         kGoldForWood,
         {},
         {{Currency::GOLD, 99}},
         {},
         S::shop,
         {"money GOLD 99"}},
        {"another source gets nothing",
         kGoldForWood,
         {},
         {{Currency::GOLD, 250}},
         {},
         S::dino,
         {"money GOLD 250"}},
        {"a nameless source counts for every source, before the one named",
         R"(<essences name="GOLD"><source name="shop"><awards name="Wood" count_issued="5" count_required="100"/>
            </source><source><awards name="Stone" count_issued="1" count_required="100"/></source></essences>)",
         {},
         {{Currency::GOLD, 250}},
         {},
         S::shop,
         {"item Stone 2 +", "money GOLD 250"}},
        {"a trigger in an item line and a money line counts from the item line",
         R"(<essences name="GOLD"><source><awards name="Wood" count_issued="1" count_required="1"/></source></essences>)",
         {{"GOLD", 3}},
         {{Currency::GOLD, 250}},
         {},
         S::offers,
         {"item GOLD 3", "item Wood 3 +", "money GOLD 250"}},
        {"a pet award comes once however many multiples; a species trigger counts one",
         R"(<essences name="Dodo"><source><awards name="Raptor" count_issued="1" count_required="1"/>
            <awards name="SAPPHIRE" count_issued="7" count_required="1"/></source></essences>
            <essences name="Wood"><source><awards name="Dodo" count_issued="3" count_required="1"/></source></essences>)",
         {{"Wood", 40}},
         {},
         {{"dodo", NPCColorEnum::NORMAL}},
         S::offers,
         {"item Wood 40", "money SAPPHIRE 7 +", "pet dodo", "pet Raptor +", "pet Dodo +"}},
        {"two bonuses on one trigger add two sets; a bonus line triggers nothing",
         R"(<essences name="Stone"><source><awards name="Wood" count_issued="1" count_required="2"/></source></essences>
            <essences name="Stone"><source><awards name="GOLD" count_issued="10" count_required="5"/></source></essences>
            <essences name="Wood"><source><awards name="ANCILLARY" count_issued="1" count_required="1"/></source></essences>)",
         {{"Stone", 10}},
         {},
         {},
         S::gold_gacha,
         {"item Stone 10", "item Wood 5 +", "money GOLD 20 +"}},
        {"an award that is no item, species or currency gives nothing",
         R"(<essences name="Stone"><source><awards name="Moonstone" count_issued="1" count_required="1"/></source></essences>)",
         {{"Stone", 10}},
         {},
         {},
         S::dino,
         {"item Stone 10"}},
        {"a trigger of 0 or less gives nothing",
         R"(<essences name="Stone"><source><awards name="Wood" count_issued="1" count_required="1"/></source></essences>)",
         {{"Stone", 0}},
         {},
         {},
         S::dino,
         {"item Stone 0"}},
        {"a huge reward's award is held at the largest amount, not wrapped round",
         R"(<essences name="GOLD"><source><awards name="GOLD" count_issued="1000" count_required="1"/></source></essences>)",
         {},
         {{Currency::GOLD, INT_MAX}},
         {},
         S::shop,
         {"money GOLD " + std::to_string(INT_MAX), "money GOLD " + std::to_string(INT_MAX) + " +"}},
    };
    // The source and the three line lists vary by case while the clock stays at the fixture's
    // time, so window rules play no part in these results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(c.essences);
        EXPECT_EQ(describe(bonus(c.items, c.moneys, c.pets, c.source)), c.expected);
    }
}

// The window is open strictly between its ends, on network time: without it no bonus runs.
TEST_F(EssencesBonusTest, ABonusRunsOnlyStrictlyInsideItsWindowOnNetworkTime) {
    // The bonuses are set once, as only the clock changes between the cases. One stone meets the
    // requirement of 1, so an open window adds exactly one wood line.
    use(R"(<essences name="Stone" date_start="2026-12-01T00:00:00" date_end="2027-01-01T00:00:00">
             <source><awards name="Wood" count_issued="1" count_required="1"/></source></essences>)");
    struct Case {
        const char* what;
        std::optional<plat::DateTime> now;
        bool pays;
    } cases[] = {
        {"at its start", plat::DateTime(2026, 12, 1), false},
        {"a second after", plat::DateTime(2026, 12, 1, 0, 0, 1), true},
        {"a second before its end", plat::DateTime(2026, 12, 31, 23, 59, 59), true},
        {"at its end", plat::DateTime(2027, 1, 1), false},
        {"without network time", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is cleared before each new time, so that a case does not depend on the one
        // before it.
        MyNetworkTime::resetForTests();
        if (c.now) {
            MyNetworkTime::useForTests(*c.now);
        } else {
            // Stands for a device that has not received network time: the test hands over
            // NISTDate::UTC_TIME and expects no bonus from it.
            MyNetworkTime::useForTests(NISTDate::UTC_TIME);
        }
        // Two item lines mean the stone and its bonus wood, one means the stone alone. Both ends
        // of the window fall in the second group, as the comparison is strict on each side.
        EXPECT_EQ(bonus({{"Stone", 1}}, {}, {}, EssenceSourceEnum::dino).items.size(), c.pays ? 2u : 1u);
    }
    // The default window opens after 2000-01-01 00:00.
    use(R"(<essences name="Stone"><source><awards name="Wood" count_issued="1" count_required="1"/></source></essences>)");
    // This bonus has no dates, so the default start applies; at exactly that moment the window is
    // still shut.
    MyNetworkTime::resetForTests();
    MyNetworkTime::useForTests(plat::DateTime(2000, 1, 1));
    EXPECT_EQ(bonus({{"Stone", 1}}, {}, {}, EssenceSourceEnum::dino).items.size(), 1u);
}

// A bonus document read: defaults, then every fault named with the file and line and left out alone.
TEST_F(EssencesBonusTest, ADamagedBonusDocumentNamesFileAndLineAndKeepsWhatReads) {
    std::vector<std::string> errors;
    auto read1 = read(R"(<essences_collection>
  <essences name="Stone"><source><awards name="Wood" count_issued="2" count_required="3"/></source></essences>
  <essences name="Wood"><source name="shop">
    <awards name="GOLD" count_issued="5" count_required="0"/>
    <awards name="Stone" count_issued="-4" count_required="1"/>
    <awards name="SAPPHIRE" count_issued="1" count_required="1"/>
  </source></essences>
  <essences name="Bone"><source name="market"><awards name="Wood" count_issued="1" count_required="1"/></source></essences>
  <essences name="Hide" date_start="soon"/>
  <essences name="Flint" colour="red"/>
</essences_collection>)",
                      errors);
    ASSERT_TRUE(read1);
    // A fault costs only the part it makes unreadable. An unknown source or a bad date drops the
    // whole bonus (Bone and Hide), a bad count drops one award, and an unknown attribute is
    // reported while the bonus stays (Flint).
    ASSERT_EQ(read1->essences.size(), 3u) << "the bonuses that read: Stone, Wood and Flint";
    const Essences& stone = read1->essences[0];
    EXPECT_EQ(stone.DateStart, plat::DateTime(2000, 1, 1));
    EXPECT_EQ(stone.DateEnd, plat::DateTime(2030, 1, 1));
    ASSERT_EQ(stone.Source.size(), 1u);
    EXPECT_EQ(stone.Source[0].Name, EssenceSourceEnum::none) << "a source without a name is every source";
    // Of the three awards on Wood, the one requiring 0 and the one issuing -4 are dropped; the
    // valid one after them is still read.
    ASSERT_EQ(read1->essences[1].Source[0].Awards.size(), 1u);
    EXPECT_EQ(read1->essences[1].Source[0].Awards[0].Name, "SAPPHIRE");
    // The two awards, the unknown source, the bad date and the unknown attribute.
    std::vector<int> lines;
    for (const std::string& error : errors) {
        // The prefix has to be at position 0, since the next line cuts it off by length and reads
        // the digits behind it; stoi stops at the first character that is not a digit.
        ASSERT_EQ(error.rfind("data/essenses:", 0), 0u) << error;
        lines.push_back(std::stoi(error.substr(std::string("data/essenses:").size())));
    }
    // Sorting makes the check independent of the order in which the faults are reported. Their
    // number still counts: a fault reported twice would fail the comparison.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 8, 9, 10}));
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("\"GOLD\" of the bonus on \"Wood\" needs 0 of the trigger") != std::string::npos;
    })) << errors.front();

    errors.clear();
    EXPECT_FALSE(read("<essences_collection><essences>", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("data/essenses:1:", 0), 0u) << errors[0];
    // The list is emptied between reads so that the size check counts the faults of one read. The
    // next text is well-formed but has another root element, and that is refused as well.
    errors.clear();
    EXPECT_FALSE(read("<shop_templates/>", errors));
    EXPECT_EQ(errors.size(), 1u);
}

// The shipped document reads whole, and names only items, species and currencies the game has.
TEST_F(EssencesBonusTest, TheShippedBonusesReadWithoutFaults) {
    // Parsed here from the raw text, apart from the copy held by ParseObjects, so that the faults
    // can be inspected as a list.
    auto text = DesignDocument::LoadText("data/essenses");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    auto shipped = read(*text, errors);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_FALSE(shipped->essences.empty());
    for (const Essences& essence : shipped->essences) {
        // Because both ends are exclusive, a bonus whose start is not before its end could never
        // run.
        EXPECT_LT(essence.DateStart, essence.DateEnd) << essence.Name;
        for (const EssencesSource& source : essence.Source) {
            for (const EssencesAwards& award : source.Awards) {
                // An award of this category adds no line to a reward, as the Moonstone case shows,
                // so a misspelt name in the shipped document would otherwise pass unnoticed.
                EXPECT_NE(award.GetCategory(), EssencesAwards::Category::Nothing) << award.Name;
            }
        }
    }
}

// Without the document every reward passes through unchanged, and the fault is logged once.
class EssencesMissingTest : public test::HeadlessTest {
protected:
    // Points the content lookup at an empty temporary directory, so the bonus document cannot be
    // found there.
    std::optional<std::filesystem::path> contentDir() const override { return empty_.path(); }

private:
    test::TempDir empty_;
};

TEST_F(EssencesMissingTest, AMissingBonusDocumentSwitchesBonusesOffAndIsReportedOnce) {
    MyNetworkTime::useForTests(kInside);
    // Counts log lines that mention the document's path, whatever else they say.
    const auto reported = [&] {
        int lines = 0;
        for (const auto& line : log.lines()) {
            lines += line.text.find("data/essenses") != std::string::npos ? 1 : 0;
        }
        return lines;
    };
    int first = 0;
    for (int i = 0; i < 3; ++i) {
        const ShopTemplate reward = EssencesBonusManager::Instance().CheckForBonus(
            {{"Stone", 5}}, {{Currency::GOLD, 500}}, {}, EssenceSourceEnum::none);
        EXPECT_EQ(describe(reward), (std::vector<std::string>{"item Stone 5", "money GOLD 500"}));
        // The count after the first reward is the yardstick, not a fixed 1, because a single
        // failed load may log more than one line. Two further rewards must leave it unchanged.
        if (i == 0) {
            first = reported();
            EXPECT_GT(first, 0);
        }
    }
    EXPECT_EQ(reported(), first) << "the document is not looked for at every reward";
}

// A kill in the winter hunt: the loot goes to the bag and its bonus gold to the wallet, on the shipped
// bonuses; a kill outside the hunt pays the loot alone.
class EssencesKillTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        std::shared_ptr<NPCTemplate> dodo = ParseObjects::instance().npcs()->GetTemplateByName("Dodo");
        ASSERT_NE(dodo, nullptr);
        // Fixes the loot at two pieces of meat for each kill, so the expected bonus can be worked
        // out: 2 times 25 gold is 50.
        dodo->list.clear();
        dodo->drop_item = {{"Raw_Prime_Meat", 2, 1, 0}};
        define("Test_Club", EquipedSlot::RightArm, WeaponType::Club, 1, 1000, {{StatEnum::ATTACK, 60}});
        // The club has to be in the hand before the attack, because killDodo strikes a single time
        // and the tests count on that blow being fatal.
        player().EquipItem(player().AddItem("Test_Club", 1, "World").front(), true);
    }
    void killDodo() {
        eng::GameObject* o = eng::GameObject::Create("Dodo");
        o->setTag("Animals");
        UniqueObject* u = o->AddComponent<UniqueObject>();
        u->typeId = 1007;
        // Gives each creature its own id, 1007000 for the first and 1007001 for the next, so a
        // second kill in the same test is not taken for the first.
        u->uniqueId = 1007000 + kills_++;
        player().PlayerAttackAnimals(u);
    }
    // Adds up the stacks, as the same item may lie in several; a stack without item info counts as
    // nothing.
    static int count(const std::string& item) {
        int total = 0;
        for (const ItemStack& s : player().items.Items) {
            total += s->itemInfo && s->itemInfo->itemName == item ? s->itemCount : 0;
        }
        return total;
    }

private:
    int kills_ = 0;
};

TEST_F(EssencesKillTest, AKillInTheHuntPaysItsBonusGoldWithTheLoot) {
    MyNetworkTime::useForTests(kInside);
    // The balance is compared with this starting value, so the test does not depend on how much
    // gold a new player has.
    const float gold = Balance::Get(Currency::GOLD);
    killDodo();
    EXPECT_EQ(count("Raw_Prime_Meat"), 2);
    EXPECT_FLOAT_EQ(Balance::Get(Currency::GOLD), gold + 50) << "25 gold for each prime meat";

    MyNetworkTime::resetForTests();
    MyNetworkTime::useForTests(plat::DateTime(2027, 3, 1, 0, 0, 1));
    killDodo();
    // The meat rising from 2 to 4 proves that the second kill counted, so the unchanged gold below
    // comes from the closed window and not from a missed blow.
    EXPECT_EQ(count("Raw_Prime_Meat"), 4);
    EXPECT_FLOAT_EQ(Balance::Get(Currency::GOLD), gold + 50) << "the hunt is over";
}

// A purchase for gold queues its bonus with its goods, in the one reward its price paid for.
TEST_F(EssencesKillTest, AShopPurchaseQueuesItsBonusLinesWithItsGoods) {
    MyNetworkTime::useForTests(kInside);
    std::vector<std::string> errors;
    auto bonuses = EssencesCollection::LoadFromText(R"(<essences_collection><essences name="Wood">
        <source name="shop"><awards name="Stone" count_issued="1" count_required="5"/></source>
        </essences></essences_collection>)",
                                                    "data/essenses", errors);
    ASSERT_TRUE(bonuses);
    // Swaps the bonus list in the shared collection before the purchase, since the lines are
    // worked out when the goods are bought.
    ParseObjects::instance().Essences()->essences = bonuses->essences;
    // Gold to pay with; a purchase that could not be afforded would queue nothing.
    Balance::Add(Currency::GOLD, 100);
    using Veldrin::Interface::Game::Shop::PanelShopItem;
    eng::GameObject::Create("ShopItems")
        ->AddComponent<PanelShopItem>()
        ->Buy(ParseObjects::instance().shop()->GetTemplate("shop_wood"), "Shop");
    // Only the head of the queue is examined, so the goods and the bonus must be in the same
    // entry. Ten wood at 5 required makes two multiples, hence "Stone 2 +" behind the wood.
    const PendingReward* queued = PendingRewards::instance().Head();
    ASSERT_TRUE(queued);
    std::vector<std::string> lines;
    for (const auto& line : queued->items) {
        lines.push_back(line->name + " " + std::to_string(line->amount) + (line->Bonus ? " +" : ""));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Wood 10", "Stone 2 +"}));
}

}  // namespace
