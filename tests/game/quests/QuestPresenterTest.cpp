// Which quests the quest window and the HUD corner show, in which order, with which state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/QuestMainScroll.h"
#include "game/quests/QuestPresenter.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;
using QuestPtr = std::shared_ptr<Incendent>;

// Tests put records straight into the started and completed lists, or set their flags by hand, and
// then ask the window for its view of them. CheckPresentedQuests gathers and orders the records
// into PresentedQuest, the list models and the selection build on that list, and the indicator is
// worked out for each record on its own.
class QuestPresenterTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, since the window is connected here to the checker and timers
        // that the base fixture supplies.
        test::QuestEngineTest::SetUp();
        window->Init(checker, timers, hud, info);
    }

    // A time limit of `limit` seconds on its own running timer; extra time for sale when `cost` is set.
    QuestPtr timed(const std::string& name, float limit, std::optional<float> cost = std::nullopt) {
        QuestPtr q = quest(name);
        IncendentTimerProperties& t = q->Properties->Timer.emplace();
        t.Timer = limit;
        t.Cost = cost;
        // The limit has to point at a timer known to the checker. With an unknown id the quest
        // would count as having no limit, as the lost timer case below shows.
        t.TimerGuid = timers->AddTimer();
        return q;
    }
    // Unset runs mean repeats without end, while 0 means they are used up. An unset cost means no
    // further run is for sale.
    static QuestPtr repeating(const std::string& name, std::optional<int> runs, std::optional<float> cost) {
        QuestPtr q = quest(name);
        IncendentRepeatProperties& r = q->Properties->Repeats.emplace();
        r.Repeats = runs;
        r.Cost = cost;
        return q;
    }
    // Rebuilds the window's list and returns the names in its order. Repeated names are kept, so a
    // quest listed twice would show up twice.
    std::vector<std::string> presented() {
        window->CheckPresentedQuests();
        std::vector<std::string> names;
        for (const QuestPtr& q : window->PresentedQuest) {
            names.push_back(q->Name);
        }
        return names;
    }
};

TEST_F(QuestPresenterTest, ListsStartedCardsAndCompletedQuestsThatWaitOrRunAgainEachOnce) {
    QuestPtr noCard = quest("NoCard");
    // A record without a card has nothing to show, so it is left out even though it is running.
    noCard->Quest.reset();
    QuestPtr running = quest("Running");
    QuestPtr both = quest("Both");  // the same record started again while it stays completed
    QuestPtr unclaimed = quest("Unclaimed");
    // Claimed, no run left and none for sale: nothing remains to do with it, so it is not expected
    // in the list.
    QuestPtr spent = repeating("Spent", 0, std::nullopt);
    spent->Quest->Claimed = true;
    QuestPtr endless = repeating("Endless", std::nullopt, std::nullopt);
    endless->Quest->Claimed = true;
    QuestPtr twoMore = repeating("TwoMore", 2, std::nullopt);
    twoMore->Quest->Claimed = true;
    QuestPtr forSale = repeating("ForSale", 0, 20.0f);  // runs used up, a repeat to buy
    forSale->Quest->Claimed = true;
    QuestPtr bare = std::make_shared<Incendent>();  // claimed card, no properties: no repeat rule
    bare->Name = "Bare";
    // Built without the quest() helper so that Properties stays empty. The repeat rule must cope
    // with that and treat the quest as finished.
    bare->Quest.emplace().Claimed = true;
    for (const QuestPtr& q : {noCard, running, both}) {
        started().Add(q);
    }
    for (const QuestPtr& q : {both, unclaimed, spent, endless, twoMore, forSale, bare}) {
        completed().Add(q);
    }
    std::vector<std::string> names = presented();
    // Only membership matters here, so the names are sorted; the window's own order has its own
    // test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Both", "Endless", "ForSale", "Running", "TwoMore", "Unclaimed"}));

    // Outside a slot the list stays as it was.
    SaveController::SetCurrentSlot(-1);
    // A rebuild would now find five quests, since only Running was listed through the started list
    // alone. A size of 6 therefore shows that the list was not touched.
    started().Clear();
    window->CheckPresentedQuests();
    EXPECT_EQ(window->PresentedQuest.size(), 6u);
}

TEST_F(QuestPresenterTest, TheOrderTakesTheFirstRuleThatSeparatesTwoQuests) {
    // Completion figures: a quarter and three quarters of four logged woods.
    auto gathering = [this](const std::string& name, float needed) {
        QuestPtr q = quest(name);
        q->Completes = {condition({gets("Wood", needed)})};
        return q;
    };
    // One logged wood gives the completion figures: 1 / 1.25 = 0.8 for Most and 1 / 4 = 0.25 for
    // Least.
    logged<AtomicGet>("Wood", 1);

    QuestPtr doneB = quest("DoneB");
    QuestPtr doneA = quest("DoneA");
    QuestPtr doneByName = quest("DoneByName");  // its completed entry is another record of the name
    // The limit of 9000 s is far longer than that of Soon, so this quest can stand ahead of it
    // only through the rule about extra time for sale, not through its time left.
    QuestPtr sellsTimeLong = timed("SellsTime", 9000, 5.0f);
    QuestPtr paidRepeat = repeating("PaidRepeat", std::nullopt, 3.0f);
    QuestPtr soon = timed("Soon", 50);
    QuestPtr late = timed("Late", 500);
    QuestPtr most = gathering("Most", 1.25f);  // 1 of 1.25: 80 %
    QuestPtr least = gathering("Least", 4);    // 1 of 4: 25 %
    QuestPtr fresh = quest("Fresh");

    completed().Add(doneB);
    completed().Add(doneA);
    completed().Add(quest("DoneByName"));
    // Fresh goes in first although it belongs last, so the order of insertion cannot produce the
    // expected list.
    for (const QuestPtr& q : {fresh, least, most, late, soon, paidRepeat, sellsTimeLong, doneByName}) {
        started().Add(q);
    }
    // DoneByName appears twice because its started and completed entries are different records.
    // Both rank with the completed quests, as completion is looked up by name.
    EXPECT_EQ(presented(),
              (std::vector<std::string>{"DoneA", "DoneB", "DoneByName", "DoneByName", "SellsTime",
                                        "PaidRepeat", "Soon", "Late", "Most", "Least", "Fresh"}));

    // The sorter is also called directly, to pin down its sign: -1 puts x first, 1 puts y first,
    // and 0 means no rule separates them.
    const QuestSorter sorter(checker, timers);
    struct Case {
        QuestPtr x, y;
        int expected;
    };
    // Null sorts behind a real quest and equals another null. Several pairs are given both ways
    // round, since a sort needs the two answers to be opposite. The last pair holds two records of
    // one name with nothing else between them, hence 0.
    const Case cases[] = {
        {nullptr, nullptr, 0},  {nullptr, fresh, 1},
        {fresh, nullptr, -1},   {doneA, doneB, -1},
        {doneB, doneA, 1},      {doneB, sellsTimeLong, -1},
        {soon, late, -1},       {late, soon, 1},
        {late, most, -1},       {most, least, -1},
        {least, most, 1},       {sellsTimeLong, paidRepeat, -1},
        {paidRepeat, soon, -1}, {fresh, quest("Fresh"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.x ? c.x->Name : "null") + " vs " + (c.y ? c.y->Name : "null"));
        EXPECT_EQ(sorter.Compare(c.x, c.y), c.expected);
    }
    // Equal time left falls back to the name.
    QuestPtr soonToo = timed("Also", 50);
    // Both have 50 s left, and Also comes before Soon in the alphabet.
    EXPECT_EQ(sorter.Compare(soonToo, soon), -1);
}

TEST_F(QuestPresenterTest, ATimeLeftThatIsNotANumberSortsAsZero) {
    // NaN compares false with every number. Used directly in the ordering it would look equal to
    // all limits at once, which breaks the consistent order a sort relies on; 40 mixed entries
    // give such a break room to show.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // Every third quest has a limit that is not a number: it sorts as no time left, by name.
        const bool broken = i % 3 == 0;
        // Starting at 100 keeps the numbers at three digits, so the text order of the names is
        // also their numeric order.
        const std::string name = (broken ? "A" : "B") + std::to_string(100 + i);
        started().Add(timed(name, broken ? nan : 10.0f + static_cast<float>(i)));
    }
    const std::vector<std::string> names = presented();
    ASSERT_EQ(names.size(), 40u);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const bool a = names[i][0] == 'A';
        const bool b = names[i + 1][0] == 'A';
        // False only for a B directly followed by an A, so checking each neighbouring pair proves
        // that the A names form one block at the front.
        EXPECT_TRUE(a || !b) << "a limit of NaN stands before every real one: " << names[i] << " "
                             << names[i + 1];
        if (a && b) {
            // The broken limits all count as zero time left, so the name decides between them and
            // has to rise strictly.
            EXPECT_LT(names[i], names[i + 1]);
        }
    }
}

TEST_F(QuestPresenterTest, TheIndicatorRuleAndTheCardsItMarksSeen) {
    // The check also writes: it can set Looked on the card. So each row states the flag expected
    // afterwards beside the indicator itself.
    struct Case {
        const char* what;
        QuestPtr quest;
        bool inCompleted;
        QuestIndicatorState expected;
        bool seenAfter;
    };
    // The pointer is passed by value but the record is shared, so the flag is set on the caller's
    // quest.
    auto seen = [](QuestPtr q) {
        q->Quest->Looked = true;
        return q;
    };
    auto claimed = [](QuestPtr q) {
        q->Quest->Claimed = true;
        return q;
    };
    QuestPtr noCard = quest("NoCard");
    noCard->Quest.reset();
    QuestPtr expiredForSale = timed("ExpiredForSale", 10, 4.0f);
    QuestPtr expiredNoSale = timed("ExpiredNoSale", 10);
    QuestPtr upUnseen = timed("UpUnseen", 10, 1.0f);
    QuestPtr lostTimer = timed("LostTimer", 10);
    // A fresh id matches no timer, which stands for a timer that was lost. The quest is then
    // judged as if it had no limit.
    lostTimer->Properties->Timer->TimerGuid = plat::Guid::newGuid();  // not among the timers
    // Runs before the table is built. The limits of 10 s made above are over after 11 s, while the
    // 100 s timers created inside the table have not lost any time.
    countSeconds(11);
    // Rows that meet several rules fix their priority: running time wins over completion, and an
    // unseen card whose time is up gives Alert before the Question for extra time. Time, Complete
    // and Repeat mark an unseen card as seen; Alert leaves it unseen.
    const Case cases[] = {
        {"no card", noCard, false, QuestIndicatorState::None, false},
        {"running time", timed("Running", 100), false, QuestIndicatorState::Time, true},
        {"running time beats complete", timed("RunningDone", 100), true, QuestIndicatorState::Time, true},
        {"unseen", quest("Unseen"), false, QuestIndicatorState::Alert, false},
        {"seen, running", seen(quest("Seen")), false, QuestIndicatorState::None, true},
        {"time up, extra time for sale", seen(expiredForSale), false, QuestIndicatorState::Question, true},
        {"time up, unseen", upUnseen, false, QuestIndicatorState::Alert, false},
        {"time up, nothing for sale", seen(expiredNoSale), false, QuestIndicatorState::None, true},
        {"a lost timer is no timer", lostTimer, false, QuestIndicatorState::Alert, false},
        {"completed, unclaimed", quest("Done"), true, QuestIndicatorState::Complete, true},
        {"claimed, paid repeat", claimed(repeating("Again", 1, 2.0f)), true, QuestIndicatorState::Repeat,
         true},
        {"claimed, seen, no paid repeat", seen(claimed(quest("Over"))), true, QuestIndicatorState::None,
         true},
        {"claimed, unseen", claimed(quest("Unseen2")), true, QuestIndicatorState::Alert, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Completion goes by name across the lists, so entries of the row before are cleared and
        // each row stands alone.
        started().Clear();
        completed().Clear();
        if (c.inCompleted) {
            // Another record of the same name: completion goes by name.
            QuestPtr entry = quest(c.quest->Name);
            completed().Add(entry);
        }
        EXPECT_EQ(QuestPresenter::CheckIndicator(*c.quest, timers), c.expected);
        // Without a card there is no Looked flag to read.
        if (c.quest->Quest) {
            EXPECT_EQ(c.quest->Quest->Looked, c.seenAfter);
        }
    }
    // Without a timer checker a time limit counts as none.
    EXPECT_EQ(QuestPresenter::CheckIndicator(*timed("NoChecker", 100), nullptr), QuestIndicatorState::Alert);
}

TEST_F(QuestPresenterTest, TheListModelsCarrySevenRewardNamesItemsThenMoneyThenPets) {
    eng::GameObject* listObject = child(window->gameObject(), "List");
    auto* list = listObject->AddComponent<QuestMainScroll>();
    window->MainScroll = list;

    QuestPtr rich = quest("Rich");
    // Two aftermaths are used so that the rewards have to be grouped by kind across both. Together
    // they hold five items, two kinds of money and two pets, nine names for seven places, so both
    // pets drop out. Pets are added first here to show that the order of filling does not matter.
    std::vector<Aftermath>& rewards = rich->Aftermaths.emplace();
    Aftermath& first = rewards.emplace_back();
    first.Pet.emplace_back().name = "Dodo";
    first.Money.emplace_back().name = "GOLD";
    first.Items.emplace_back("Wood", 2);
    first.Items.emplace_back("Stone", 1);
    Aftermath& second = rewards.emplace_back();
    second.Pet.emplace_back().name = "Raptor";
    second.Money.emplace_back().name = "SAPPHIRE";
    second.Items.emplace_back("Fiber", 3);
    second.Items.emplace_back("Flint", 3);
    second.Items.emplace_back("Bone", 3);
    QuestPtr poor = quest("Poor");
    // Only two rewards, so the remaining five places are expected as empty strings.
    poor->Aftermaths.emplace().emplace_back().Items.emplace_back("Wood", 1);
    poor->Aftermaths->front().Money.emplace_back().name = "GOLD";
    // The icon is set on the card, and the model is expected to carry it as ImagePath.
    poor->Quest->Properties.emplace().Icon = "Wood";
    started().Add(rich);
    started().Add(poor);

    window->UpdateQuestScroll();
    EXPECT_TRUE(list->data.empty()) << "the list is rebound a moment later";
    frames(3);
    // Stops the test on a wrong size, because the lines below read entries 0 and 1.
    ASSERT_EQ(list->data.size(), 2u);
    // The models are picked by name, as the order of the two quests is not the point here.
    const QuestMainScroll::QuestModel& r = list->data[0].Name == "Rich" ? list->data[0] : list->data[1];
    const QuestMainScroll::QuestModel& p = list->data[0].Name == "Poor" ? list->data[0] : list->data[1];
    EXPECT_EQ(r.RewardImages,
              (std::vector<std::string>{"Wood", "Stone", "Fiber", "Flint", "Bone", "GOLD", "SAPPHIRE"}));
    EXPECT_EQ(p.RewardImages, (std::vector<std::string>{"Wood", "GOLD", "", "", "", "", ""}));
    EXPECT_EQ(p.ImagePath, "Wood");
    EXPECT_EQ(p.Caption, "Poor");
    // The model carries the same record, not one that merely looks alike.
    EXPECT_EQ(p.Incendent, poor);
    EXPECT_EQ(p.IndicatorState, QuestIndicatorState::Alert);
    EXPECT_EQ(list->data[0].Index, 0);
    EXPECT_EQ(list->data[1].Index, 1);
}

TEST_F(QuestPresenterTest, WithOneQuestBothPreviousAndNextAreOffOnceItIsSelected) {
    window->BtnNext = child(window->gameObject(), "Next")->AddComponent<eng::Button>();
    window->BtnPrev = child(window->gameObject(), "Prev")->AddComponent<eng::Button>();
    QuestPtr only = quest("Only");
    started().Add(only);
    // The list is rebuilt before the selection, so that the quest has a position for QuestIndex to
    // take.
    window->CheckPresentedQuests();
    window->SelectQuest(only);
    // Index 0 is both the first and the last position in a list of one, so neither button has
    // anywhere to go.
    EXPECT_EQ(window->QuestIndex.value(), 0);
    EXPECT_FALSE(window->BtnNext->interactable());
    EXPECT_FALSE(window->BtnPrev->interactable());
    // Past either end nothing moves.
    window->NextButton();
    EXPECT_EQ(window->QuestIndex.value(), 0);
    window->PrevButton();
    EXPECT_EQ(window->QuestIndex.value(), 0);
}

}  // namespace
