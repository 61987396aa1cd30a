/*
 * Checks how the quest checker judges conditions and prices skips, mostly without running a pass.
 * Each test builds actions with the fixture's helpers, writes records into the slot's log or items
 * into the inventory, calls the checker on them directly, and then reads the actions' Check flags,
 * the wallet and the commit counter. The actions are shared pointers, so a flag set during one
 * call is seen by the next, and several tests rely on that. Weighted choice, rolled amounts, row
 * texts and sorting need no running quest and are tested on bare conditions and actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatIncendent.h"
#include "game/quests/ActionEntityWhereFromDino.h"
#include "game/quests/ActionSorter.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "game/quests/Time.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

class ConditionEvaluationTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
        incident = quest("Q");
        // Set by hand because most tests here never start the quest through the checker.
        incident->Properties->StartTime = kNow;
    }

    // An action that passes (a log-tested one already checked) or fails (needs what is not there).
    static std::shared_ptr<Action> passing() {
        // Setting the flag replaces a log record: an action of this kind that has passed once
        // stays passed, so it holds with an empty log.
        auto made = gets("Wood", 1);
        made->Check = true;
        return made;
    }
    // No test in this file logs more than 2.5 Wood at a time, so 1000 stays out of reach.
    static std::shared_ptr<Action> failing() { return gets("Wood", 1000); }

    // The vector is a copy, but its actions are shared, so a caller can still read the flags that
    // the check has set.
    bool holdsAll(std::vector<Condition> conditions) {
        return checker->CheckAllConditions(slotLog(), conditions, *incident);
    }

    std::shared_ptr<Incendent> incident;
};

TEST_F(ConditionEvaluationTest, AConditionHoldsWhenItsChoiceOfActionsPasses) {
    // The choice is the number of actions that must pass, and 0 stands for all of them. That is
    // why an empty condition holds with choice 0, while 4 out of three actions can never be
    // reached.
    const struct {
        const char* what;
        int choice;
        std::vector<std::shared_ptr<Action>> actions;
        bool holds;
    } cases[] = {
        {"choice 2, two of three pass", 2, {passing(), failing(), passing()}, true},
        {"choice 2, one of three passes", 2, {passing(), failing(), failing()}, false},
        {"choice 0 needs all", 0, {passing(), failing()}, false},
        {"choice above the count", 4, {passing(), passing(), passing()}, false},
        {"choice 0 without actions", 0, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holdsAll({condition(c.actions, c.choice)}), c.holds) << c.what;
    }
    EXPECT_TRUE(holdsAll({})) << "no conditions";
    // Every action is tested, even after the condition has failed: each flag is refreshed.
    auto late = gets("Wood", 1);
    logged<AtomicGet>("Wood");
    // The failing condition comes first on purpose: a check that returned at the first failure
    // would leave the flag of the second condition's action unset.
    EXPECT_FALSE(holdsAll({condition({failing()}), condition({late})}));
    EXPECT_TRUE(late->Check);
}

TEST_F(ConditionEvaluationTest, TheInventoryFormCountsNamesAndTypesAfreshAndAPaidSkipHolds) {
    MyPlayer& player = MyPlayer::instance();
    player.AddItemSilently("Wood", 3);
    player.AddItemSilently("Stone_Axe", 1);
    player.AddItemSilently("Iron_Axe", 1);
    // The needed 5 is met exactly by 3 Wood found by name and two axes found by type, so any wrong
    // extra or lost match shows in one of the two checks.
    auto have = action<Get>(5);
    auto axe = std::make_shared<ActionEntityWhatItem>();
    axe->Subtype = WeaponType::Axe;
    have->Whats.emplace() = {std::make_shared<ActionEntityWhatItem>("Wood"), axe,
                             std::make_shared<ActionEntityWhatItem>(),  // no name, no type: nothing
                             std::make_shared<ActionEntityWhatDino>("Wood")};
    have->CurrencySkip = Currency::GOLD;
    have->Cost = 4;
    // With the constant switch the price is the plain Cost, whatever is already in the inventory:
    // 10 gold less 4 leaves 6.
    have->Switch = SkipSwitch::constant;
    std::vector<Condition> conditions{condition({have})};
    EXPECT_TRUE(checker->CheckAllConditions(slotLog(), conditions, *incident));
    // Leaves 2 Wood and 2 axes, 4 of 5. If the nameless entry or the dino called "Wood" counted
    // anything, the condition would still hold here.
    player.DeleteItem("Wood", 1);
    EXPECT_FALSE(checker->CheckAllConditions(slotLog(), conditions, *incident));
    EXPECT_FALSE(have->Check) << "not sticky";

    Balance::golds(10);
    checker->SkipAction(*have, *incident);
    EXPECT_EQ(Balance::golds(), 6);
    EXPECT_TRUE(checker->CheckAllConditions(slotLog(), conditions, *incident)) << "the paid skip holds";
    // The skip makes this one commit; the checks before and after it add none.
    EXPECT_EQ(commits, 1);
    // The conditions are put into the quest before the start sees it, so the start can reset their
    // shared action. The inventory still holds only 4 of 5, so once the paid skip is gone the
    // condition fails.
    checker->StartIncendent([&] {
        incident->Completes = conditions;
        return incident;
    }());
    EXPECT_FALSE(checker->CheckAllConditions(slotLog(), conditions, *incident)) << "a new run is not skipped";
}

TEST_F(ConditionEvaluationTest, LoggedAmountsAreComparedTruncatedAndAPassSticks) {
    // The logged amounts are added first and truncated afterwards: 1.5 + 1.5 gives 3, where
    // truncating each would give 2. The needed amount is truncated too, so 3.25 satisfies 3.5 (3
    // against 3), while 2.5 becomes 2 and misses 3.
    const struct {
        float amount;
        std::vector<float> logged;
        bool passes;
    } cases[] = {{3, {1.5f, 1.5f}, true}, {3.5f, {3.25f}, true}, {3, {2.5f}, false}, {0, {}, true}};
    for (const auto& c : cases) {
        // Without this the Wood of earlier cases would add to the next sum.
        slotLog().clear();
        for (float amount : c.logged) {
            logged<AtomicGet>("Wood", amount);
        }
        auto wood = gets("Wood", c.amount);
        EXPECT_EQ(checker->CheckIncendentAction(slotLog(), *wood, *incident), c.passes) << c.amount;
        EXPECT_EQ(wood->Check, c.passes);
    }
    auto wood = gets("Wood", 2);
    logged<AtomicGet>("Wood", 2);
    ASSERT_TRUE(checker->CheckIncendentAction(slotLog(), *wood, *incident));
    // With the log empty, only the flag set by the first check can let the second one pass.
    slotLog().clear();
    EXPECT_TRUE(checker->CheckIncendentAction(slotLog(), *wood, *incident)) << "passed once, passes on";
}

TEST_F(ConditionEvaluationTest, ProgressAndSkipPrices) {
    // This record stays in the log for the whole test and feeds the later Wood figures as well.
    logged<AtomicGet>("Wood", 2.5f);
    auto wood = gets("Wood", 3);
    wood->CurrencySkip = Currency::GOLD;
    wood->Cost = 10;
    EXPECT_FLOAT_EQ(checker->PercentEntities(*wood, *incident), 2.5f / 3);
    Balance::golds(100);
    checker->SkipAction(*wood, *incident);
    EXPECT_EQ(Balance::golds(), 95) << "formula: (3 - 2.5) x 10";
    EXPECT_TRUE(wood->Check);

    // The price is the amount still needed times the cost, with the fraction dropped: 10 x 2.5 =
    // 25, and 10 x 0.33 = 3.3 is charged as 3. In the last row 1 - 2.5 is negative, and the price
    // stops at 0 instead of crediting the wallet.
    const struct {
        float amount;
        float cost;
        float price;
    } priced[] = {{10, 2.5f, 25}, {10, 0.33f, 3}, {1, 10, 0}};  // the last: 2.5 logged, more than needed
    for (const auto& p : priced) {
        auto stone = gets("Wood", p.amount);
        stone->CurrencySkip = Currency::SAPPHIRE;
        stone->Cost = p.cost;
        if (p.amount == 10) {
            stone->Whats->front()->Name = "Stone";  // nothing logged
        }
        Balance::crystalEgg(100);
        checker->SkipAction(*stone, *incident);
        EXPECT_EQ(Balance::crystalEgg(), 100 - p.price) << p.amount << " " << p.cost;
    }
    // A sapphire skip the wallet cannot pay: the prompt, the windows close, nothing changes.
    auto dear = gets("Stone", 10);
    dear->CurrencySkip = Currency::SAPPHIRE;
    dear->Cost = 1000;
    dear->Switch = SkipSwitch::constant;
    checker->SkipAction(*dear, *incident);
    EXPECT_EQ(shop->_currentCurr, Currency::SAPPHIRE);
    EXPECT_FALSE(dear->Check);
    EXPECT_FALSE(window->gameObject()->activeSelf());

    // Overall progress: one passed action, then two at 50 % and 0 %; an amount of 0 is done.
    auto half = gets("Wood", 5);
    auto none = gets("Stone", 5);
    // Each condition averages its actions and the quest averages its conditions: (1 + (2.5 / 5 +
    // 0) / 2) / 2 = 0.625. A plain average over the three actions would give 0.5.
    incident->Completes = {condition({passing()}), condition({half, none})};
    EXPECT_FLOAT_EQ(checker->ComputeCompletionPercentage(*incident), 0.625f);
    auto nothing = gets("Stone", 0);
    EXPECT_EQ(checker->PercentEntities(*nothing, *incident), 1);
    auto zeroTime = action<Time>(0);
    EXPECT_EQ(checker->PercentEntities(*zeroTime, *incident), 1);
    // A quest without completion conditions reports 0, unlike an action with amount 0, which
    // reports 1.
    incident->Completes.clear();
    EXPECT_EQ(checker->ComputeCompletionPercentage(*incident), 0);
}

TEST_F(ConditionEvaluationTest, ATimeActionMeasuresItsOwnTimerOrThePlaySinceTheGameStart) {
    auto wait = action<Time>(60);
    // Gives the action a timer of its own, so it counts from here and not from the game start.
    checker->SetConditionActionTimer(*wait);
    countSeconds(60);
    EXPECT_FALSE(checker->CheckIncendentAction(slotLog(), *wait, *incident)) << "60 is not past 60";
    countSeconds(1);
    EXPECT_TRUE(checker->CheckIncendentAction(slotLog(), *wait, *incident));
    // The third argument receives the measured seconds. The share is not capped at 1: 61 of 60
    // seconds gives a little over 1.
    float sum = 0;
    EXPECT_FLOAT_EQ(checker->PercentEntities(*wait, *incident, sum), 61.0f / 60);
    EXPECT_EQ(sum, 61);

    auto sinceStart = action<Time>(30);  // a start condition's: no timer of its own
    EXPECT_TRUE(checker->CheckIncendentAction(slotLog(), *sinceStart, *incident));
    // Without its own timer the action reads the game-start timer; once that is removed there is
    // nothing to measure. The earlier pass is not kept either, unlike that of a logged action.
    timers->RemoveTimer(timers->Timers->GamestartTimers[0]);
    EXPECT_FALSE(checker->CheckIncendentAction(slotLog(), *sinceStart, *incident));
}

TEST_F(ConditionEvaluationTest, AStartKeepsOneWeightedAlternativeLastAndRollsAmounts) {
    auto a = gets("A", 1);
    auto b = gets("B", 1);
    auto c = gets("C", 1);
    c->Weight = 1;
    auto d = gets("D", 1);
    d->Weight = 3;
    int ds = 0;
    // Weights 1 and 3 should pick d in about 300 of 400 seeds. The bounds of 260 and 340 leave
    // room for chance but rule out an even split near 200.
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        eng::Random::setSeed(seed);
        // The helper needs its qualified name, because the variable being declared already hides
        // it in its own initializer.
        Condition condition = test::QuestEngineTest::condition({c, a, d, b});
        // The unweighted actions keep their order and the chosen weighted one goes to the end,
        // although c was listed first.
        IncendentChecker::SetActionByWeight(condition);
        ASSERT_EQ(condition.Actions.size(), 3u);
        EXPECT_EQ(condition.Actions[0], a);
        EXPECT_EQ(condition.Actions[1], b);
        EXPECT_TRUE(condition.Actions[2] == c || condition.Actions[2] == d);
        ds += condition.Actions[2] == d ? 1 : 0;
    }
    EXPECT_GT(ds, 260);
    EXPECT_LT(ds, 340);

    auto rolled = gets("A", 4);
    rolled->MaxAmount = 10;
    for (int i = 0; i < 50; ++i) {
        // The roll goes into CurrentAmount, both ends included. Amount stays the lower bound, so
        // every further roll has the same range.
        IncendentChecker::SetRandomAmount(*rolled);
        EXPECT_GE(rolled->CurrentAmount, 4);
        EXPECT_LE(rolled->CurrentAmount, 10);
    }
    EXPECT_EQ(rolled->Amount, 4);
}

TEST_F(ConditionEvaluationTest, RowTextsNameTheEntitiesAndUnfinishedActionsSortFirst) {
    auto get = action<Get>(1);
    get->Whats.emplace() = {std::make_shared<ActionEntityWhatItem>("Wood"),
                            std::make_shared<ActionEntityWhatDino>("Raptor")};
    get->Froms.emplace() = {std::make_shared<ActionEntityWhereFromDino>("Raptor")};
    auto quests = action<Destruction>(1);
    quests->Whats.emplace() = {std::make_shared<ActionEntityWhatIncendent>("#QuestName")};
    std::string whats, froms, withs;
    // Items and dinos build their text keys differently: the item "Wood" reads
    // "#GameIconWoodInfo", the dino "Raptor" reads "#Raptor". Several names are joined with a
    // comma.
    IncendentChecker::CheckSinglePlacer(*get, whats, froms, withs);
    EXPECT_EQ(whats, Localization::GetText("#GameIconWoodInfo") + ", " + Localization::GetText("#Raptor"));
    EXPECT_EQ(froms, Localization::GetText("#Raptor"));
    EXPECT_EQ(withs, "");
    whats.clear();
    IncendentChecker::CheckSinglePlacer(*quests, whats, froms, withs);
    EXPECT_EQ(whats, Localization::GetText("#QuestName"));

    // Both pointers are converted to the base type by hand, since a braced list in a range loop
    // needs elements of one type.
    for (std::shared_ptr<Action> silent :
         {std::shared_ptr<Action>(action<Time>(1)), std::shared_ptr<Action>(action<ButtonAction>(1))}) {
        std::string w, f, t;
        IncendentChecker::CheckSinglePlacer(*silent, w, f, t);
        EXPECT_EQ(w + f + t, "") << silent->kind();
    }

    std::vector<std::shared_ptr<Action>> rows{passing(), failing(), passing(), failing()};
    // The sorter puts unfinished before finished and calls two of a kind equal, so a stable sort
    // keeps the given order within each group.
    std::stable_sort(rows.begin(), rows.end(), ActionSorter{});
    EXPECT_FALSE(rows[0]->Check);
    EXPECT_FALSE(rows[1]->Check);
    EXPECT_TRUE(rows[3]->Check);
    EXPECT_EQ(ActionSorter{}.Compare(*failing(), *failing()), 0);
    EXPECT_EQ(ActionSorter{}.Compare(*passing(), *failing()), 1);
    EXPECT_EQ(ActionSorter{}.Compare(*failing(), *passing()), -1);
}

}  // namespace
