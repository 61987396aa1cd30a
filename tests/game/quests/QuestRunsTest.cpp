#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/core/Balance.h"
#include "game/player/MyPlayer.h"
#include "game/quests/AtomicDeath.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/Get.h"
#include "game/quests/Time.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

class QuestRunsTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
        Balance::golds(0);
    }

    // A quest run twice, each run gathering one "Wood", paying 50 gold.
    static std::shared_ptr<Incendent> gathering(std::optional<int> runs) {
        auto made = quest("Gather");
        made->Completes.push_back(condition({gets("Wood", 1)}));
        made->Properties->Repeats.emplace().Repeats = runs;
        made->Aftermaths.emplace().emplace_back().Money.emplace_back("GOLD", Currency::GOLD, 50);
        return made;
    }
    // A quest that never completes by itself: it waits for 1000 "Wood".
    static std::shared_ptr<Incendent> waiting(const std::string& name) {
        auto made = quest(name);
        made->Completes.push_back(condition({gets("Wood", 1000)}));
        return made;
    }
    static int indexIn(const IncendentSlotList& list, const std::string& name) {
        for (int i = 0; i < list.count(); ++i) {
            if (list[i]->Name == name) {
                return i;
            }
        }
        return -1;
    }
    // The quest as the only definition, its first run started and completed by one gathering.
    void completesTheFirstRun(std::shared_ptr<Incendent> incident) {
        list("First").Incindents = {std::move(incident)};
        publish();
        logged<AtomicGet>("Wood", 1, 1);
        checker->CheckIncendents();
        ASSERT_TRUE(holds(completed(), "Gather"));
    }
    // The next run, started by the start pass later on (the records of the last run do not count for
    // it): not completed while it runs, then completed unclaimed and paid once.
    void playsTheNextRunOnce() {
        const int before = Balance::golds();
        MyNetworkTime::useForTests(kNow.addMinutes(5));
        checker->CheckStarts();
        ASSERT_TRUE(holds(started(), "Gather"));
        EXPECT_FALSE(holds(completed(), "Gather")) << "a running quest is not also a completed one";

        logged<AtomicGet>("Wood", 1, 6 * 60);
        checker->CheckCompletes();
        const int at = indexIn(completed(), "Gather");
        ASSERT_GE(at, 0);
        EXPECT_FALSE(completed()[at]->Quest->Claimed) << "the new run waits for its claim";
        claim(completed()[at]);
        EXPECT_EQ(Balance::golds(), before + 50);
        EXPECT_EQ(*completed()[at]->Properties->Repeats->Repeats, 0);
        claim(completed()[at]);
        EXPECT_EQ(Balance::golds(), before + 50);
    }
};

// A run passed its gathering in the last run; the next one counts only what is logged after its start.
TEST_F(QuestRunsTest, AClaimsRestartCountsOnlyWhatIsLoggedAfterIt) {
    ASSERT_NO_FATAL_FAILURE(completesTheFirstRun(gathering(2)));
    MyNetworkTime::useForTests(kNow.addMinutes(5));
    claim(def("Gather"));
    ASSERT_TRUE(holds(started(), "Gather"));
    checker->CheckCompletes();
    EXPECT_TRUE(holds(started(), "Gather")) << "the last run's wood and pass do not count";
    logged<AtomicGet>("Wood", 1, 6 * 60);
    checker->CheckCompletes();
    EXPECT_TRUE(holds(completed(), "Gather"));
}

// A claim while the clock has no network time leaves the restart to the start pass. That restart
// takes the claimed run out of the completed list, as the claim's own restart does: otherwise the
// running quest would show there as claimable again, or the new run's completion would be kept
// behind the old claimed record and never paid.
TEST_F(QuestRunsTest, ARunRestartedByTheStartPassLeavesTheCompletedListAndIsPaidOnceWhenDone) {
    ASSERT_NO_FATAL_FAILURE(completesTheFirstRun(gathering(2)));
    MyNetworkTime::Instance().isNetworkTime = false;
    claim(def("Gather"));
    MyNetworkTime::Instance().isNetworkTime = true;
    ASSERT_EQ(Balance::golds(), 50);
    ASSERT_FALSE(holds(started(), "Gather")) << "no clock: no restart at the claim";
    playsTheNextRunOnce();
}

TEST_F(QuestRunsTest, ARunRestartedAfterAClaimedRunRestoredFromTheStateFileIsPaidOnceWhenDone) {
    list("First").Incindents = {gathering(2)};
    publish();
    auto done = gathering(1);  // a separate record, as the state file gives it back
    done->Quest->Claimed = true;
    completed().Add(done);
    playsTheNextRunOnce();
}

// No run left, repeats for sale: the claim leaves the count at 0, so one paid repeat is one more run.
TEST_F(QuestRunsTest, AClaimWithNoRunLeftKeepsTheCountAtZeroSoABoughtRepeatRunsOnce) {
    auto last = gathering(0);
    IncendentRepeatProperties& rules = *last->Properties->Repeats;
    rules.Cost = 10;
    rules.Ratio = 1;
    rules.Currency = Currency::GOLD;
    ASSERT_NO_FATAL_FAILURE(completesTheFirstRun(last));
    claim(def("Gather"));
    ASSERT_EQ(Balance::golds(), 50);
    EXPECT_EQ(*def("Gather")->Properties->Repeats->Repeats, 0);

    checker->AddRepeat(def("Gather"));
    EXPECT_EQ(Balance::golds(), 40);
    EXPECT_TRUE(holds(started(), "Gather")) << "the bought run starts";
}

// A state holding one quest both completed and unclaimed and running (as separate records): the
// run's completion keeps the waiting record, so the quest cannot be claimed twice.
TEST_F(QuestRunsTest, ACompletionOfAQuestAlreadyWaitingForItsClaimIsNotASecondClaim) {
    list("First").Incindents = {gathering(std::nullopt)};
    publish();
    completed().Add(gathering(std::nullopt));
    started().Add(gathering(std::nullopt));
    logged<AtomicGet>("Wood", 1, 1);
    checker->CheckCompletes();
    ASSERT_TRUE(started().count() == 0);
    ASSERT_EQ(completed().count(), 1);
    claim(completed()[0]);
    EXPECT_EQ(Balance::golds(), 50);
}

// A repeat bought for a claimed run restored from the state file gives the next run what was
// bought, not the document's count.
TEST_F(QuestRunsTest, ABoughtRepeatOfARestoredRunCarriesTheBoughtCountNotTheDocuments) {
    auto often = gathering(5);
    often->Properties->Repeats->Cost = 10;
    often->Properties->Repeats->Currency = Currency::GOLD;
    list("First").Incindents = {often};
    publish();
    auto done = gathering(0);  // restored: no run left
    done->Properties->Repeats->Cost = 10;
    done->Properties->Repeats->Currency = Currency::GOLD;
    done->Quest->Claimed = true;
    completed().Add(done);
    Balance::golds(10);  // exactly the price

    checker->AddRepeat(done);
    EXPECT_EQ(Balance::golds(), 0);
    ASSERT_TRUE(holds(started(), "Gather"));
    EXPECT_EQ(*def("Gather")->Properties->Repeats->Repeats, 1);
}

// What the player paid to skip is not undone by the next pass, which would still find the timer short.
TEST_F(QuestRunsTest, APaidSkipOfATimeActionCompletesTheQuest) {
    auto wait = action<Time>(60);
    wait->CurrencySkip = Currency::GOLD;
    wait->Cost = 5;
    wait->Switch = SkipSwitch::constant;
    auto camp = quest("Camp");
    camp->Completes.push_back(condition({wait}));
    list("First").Incindents = {camp};
    publish();
    checker->StartIncendent(def("Camp"));
    Action& waiting = *def("Camp")->Completes[0].Actions[0];
    checker->CheckCompletes();
    ASSERT_TRUE(holds(started(), "Camp"));
    Balance::golds(5);
    checker->SkipAction(waiting, *def("Camp"));
    EXPECT_EQ(Balance::golds(), 0);
    checker->CheckCompletes();
    EXPECT_TRUE(holds(completed(), "Camp"));
}

// A survival counts the deaths since its quest started, not the ones of earlier runs.
TEST_F(QuestRunsTest, ADeathBeforeTheStartDoesNotFailASurvivalAndOneAfterItDoes) {
    auto survive = action<Time>(1000);
    survive->Accumulate = true;
    auto alive = quest("Alive");
    alive->Completes.push_back(condition({survive}));
    list("First").Incindents = {alive};
    publish();
    auto death = [&](int seconds) {
        auto record = std::make_shared<AtomicDeath>();
        record->Time = kNow.addSeconds(seconds);
        slotLog().push_back(record);
    };
    death(-1);
    checker->StartIncendent(def("Alive"));
    checker->CheckCompletes();
    EXPECT_TRUE(holds(started(), "Alive"));
    death(1);
    checker->CheckCompletes();
    EXPECT_TRUE(holds(failed(), "Alive"));
}

// A limit of 0 is no limit; bought extra time counts on a timer that is there, not on one found
// lost and made again.
TEST_F(QuestRunsTest, ALimitOfZeroNeverExpiresAndBoughtTimeRunsOnALiveTimer) {
    auto open = waiting("Open");
    open->Properties->Timer.emplace().Timer = 0;
    auto hunt = waiting("Hunt");
    IncendentTimerProperties& limit = hunt->Properties->Timer.emplace();
    limit.Timer = 10;
    limit.Cost = 5;
    limit.Count = 60;
    limit.Currency = Currency::GOLD;
    list("First").Incindents = {open, hunt};
    publish();
    checker->StartIncendent(def("Open"));
    checker->StartIncendent(def("Hunt"));
    countSeconds(11);
    Balance::golds(5);
    checker->AddTime(def("Hunt"));
    EXPECT_NE(timers->GetTimer(def("Hunt")->Properties->Timer->TimerGuid), nullptr);
    for (int second = 0; second < 3; ++second) {
        countSeconds(1);
        checker->CheckTimer();
    }
    EXPECT_TRUE(holds(started(), "Open"));
    EXPECT_TRUE(holds(started(), "Hunt"));
    EXPECT_FALSE(log.contains("lost its timer"));
}

// Two quests started in one pass, one counting axes and one swords, each count their own.
TEST_F(QuestRunsTest, ActionsApartOnlyByTheSubtypeTheyCountCountApart) {
    auto incident = quest("Q");
    incident->Properties->StartTime = kNow;
    auto counting = [](WeaponType type) {
        auto get = action<Get>(5);
        get->Accumulate = true;
        auto item = std::make_shared<ActionEntityWhatItem>();
        item->Subtype = type;
        get->Whats.emplace().push_back(item);
        return get;
    };
    auto axes = counting(WeaponType::Axe);
    auto swords = counting(WeaponType::Sword);
    auto logItem = [&](WeaponType type, int seconds) {
        auto record = std::make_shared<AtomicGet>();
        auto item = std::make_shared<ActionEntityWhatItem>("Tool");
        item->Subtype = type;
        item->Amount = 1;
        record->What = item;
        record->Time = kNow.addSeconds(seconds);
        slotLog().push_back(record);
    };
    logItem(WeaponType::Axe, 1);
    float sum = 0;
    checker->PercentGenericEntities(*axes, *incident, sum);
    EXPECT_EQ(sum, 1);
    logItem(WeaponType::Sword, 2);
    logItem(WeaponType::Sword, 3);
    checker->PercentGenericEntities(*swords, *incident, sum);
    EXPECT_EQ(sum, 2);
    checker->PercentGenericEntities(*axes, *incident, sum);
    EXPECT_EQ(sum, 1);
}

}  // namespace
