/*
 * Drives the quest engine through whole runs: starting, completing, failing, claiming, and buying
 * skips, time or repeats. A test builds quests, puts them into a list and publishes it; then it
 * calls a pass or a single operation and looks up where the quest now is, among the started,
 * completed or failed ones. A started quest is the published definition record itself, so its
 * counts, prices and flags change in place. Tests of a continued game add a second record of the
 * same name, as loading would. Wallet, log, timers, clock and commit counter are shared by all
 * steps of a test.
 */
#include "game/quests/IncendentChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/core/Balance.h"
#include "game/economy/PendingRewards.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatButton.h"
#include "game/quests/AtomicButton.h"
#include "game/quests/AtomicDeath.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/Get.h"
#include "game/quests/Time.h"
#include "game/world/SceneIsland.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

class IncendentCheckerTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
    }

    // A quest that never completes by itself: it waits for 1000 "Wood".
    static std::shared_ptr<Incendent> waiting(const std::string& name) {
        auto made = quest(name);
        made->Completes.push_back(condition({gets("Wood", 1000)}));
        return made;
    }
    // The number is the count of runs left, and it falls as runs are used. An empty optional sets
    // no count, and such a quest starts again after each run. The returned reference holds until
    // Repeats is set anew.
    static IncendentRepeatProperties& repeats(Incendent& incident, std::optional<int> runs) {
        IncendentRepeatProperties& rules = incident.Properties->Repeats.emplace();
        rules.Repeats = runs;
        return rules;
    }
    static IncendentTimerProperties& limit(Incendent& incident, float seconds) {
        IncendentTimerProperties& timer = incident.Properties->Timer.emplace();
        timer.Timer = seconds;
        return timer;
    }
    // Replaces the whole reward list, so a second call on the same quest would drop the first
    // reward and leave its reference dangling.
    static Aftermath& reward(Incendent& incident) { return incident.Aftermaths.emplace().emplace_back(); }
    // Writes the log record of a button press, which is enough to satisfy a start condition of one
    // ButtonAction.
    void press(const std::string& button) {
        auto record = std::make_shared<AtomicButton>();
        record->What = std::make_shared<ActionEntityWhatButton>(button);
        record->Time = kNow;
        slotLog().push_back(record);
    }

    test::QuestEvents events;
};

// ---------------------------------------------------------------------------------------------------
// The passes

TEST_F(IncendentCheckerTest, AQuestWithoutConditionsStartsAndCompletesInOnePassAndRunsOnce) {
    // Free has neither start nor completion conditions, so one pass carries it from start to
    // completion. Wait starts in the same pass and stays.
    list("First").Incindents = {quest("Free"), waiting("Wait")};
    publish();
    checker->PeriodicCheck();
    EXPECT_TRUE(holds(completed(), "Free"));
    EXPECT_FALSE(holds(started(), "Free"));
    ASSERT_EQ(started().count(), 1);
    EXPECT_EQ(started()[0], def("Wait"));  // the definition record itself
    EXPECT_EQ(events.completes, 1);
    EXPECT_EQ(commits, 1) << "one commit for the whole pass";

    checker->PeriodicCheck();
    EXPECT_EQ(started().count(), 1) << "a started quest is not started twice";
    EXPECT_EQ(completed().count(), 1) << "a completed quest without repeats runs once";
}

TEST_F(IncendentCheckerTest, NothingStartsWithoutTheGameStartTimerNetworkTimeOrASlot) {
    list("First").Incindents = {quest("Free")};
    publish();
    const plat::Guid gameStart = timers->Timers->GamestartTimers[0];
    // Each case takes away one thing that a start needs, and the loop puts all of them back before
    // the next case.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no game-start timer", [&] { timers->RemoveTimer(gameStart); }},
        {"no network time", [] { MyNetworkTime::Instance().isNetworkTime = false; }},
        {"no slot", [] { SaveController::SetCurrentSlot(-1); }},
    };
    for (const auto& [what, setUp] : cases) {
        setUp();
        checker->PeriodicCheck();
        SaveController::SetCurrentSlot(0);
        EXPECT_EQ(started().count() + completed().count(), 0) << what;
        MyNetworkTime::Instance().isNetworkTime = true;
        timers->AddGameStartTimer();
    }
    // The same quest goes through once everything is back, so the zeros above came from the
    // missing precondition and not from the way the quest was built.
    checker->PeriodicCheck();
    EXPECT_TRUE(holds(completed(), "Free"));
}

TEST_F(IncendentCheckerTest, ExpiriesRunWithoutTheGameStartTimer) {
    auto timed = waiting("Timed");
    limit(*timed, 10);
    repeats(*timed, 2);
    list("First").Incindents = {timed};
    publish();
    // Started directly, since the passes below run without the game-start timer and so cannot
    // start it.
    checker->StartIncendent(def("Timed"));
    timers->RemoveTimer(timers->Timers->GamestartTimers[0]);
    countSeconds(10);
    checker->PeriodicCheck();
    EXPECT_TRUE(holds(started(), "Timed")) << "10 s counted is not past a limit of 10";
    countSeconds(1);
    // Counts only the commits of the expiring pass.
    commits = 0;
    checker->PeriodicCheck();
    EXPECT_TRUE(holds(failed(), "Timed"));
    // One run is left, yet the quest is not restarted: starts need the game-start timer, expiries
    // do not.
    EXPECT_FALSE(holds(started(), "Timed"));
    EXPECT_EQ(*def("Timed")->Properties->Repeats->Repeats, 1);
    // A failed run raises the same event as a completed one.
    EXPECT_EQ(events.completes, 1);
    EXPECT_EQ(commits, 1);
}

TEST_F(IncendentCheckerTest, TheEngineRunsOnceASecondOfRealTimeAfterItsObjectIsActivated) {
    list("First").Incindents = {quest("Free")};
    publish();
    // From here on the engine runs by its own schedule; the test calls no pass itself.
    checker->gameObject()->SetActive(true);
    eng::Time::setTimeScale(0);  // a menu stops the game's clock, not the engine
    step(0.9f);
    EXPECT_EQ(completed().count(), 0);
    // 0.9 s and 0.2 s together pass the one-second mark, and the first step alone does not.
    step(0.2f);
    EXPECT_TRUE(holds(completed(), "Free"));
}

TEST_F(IncendentCheckerTest, AWeightedListStartsOneAlternativeByWeightAndNothingElseWhileItRuns) {
    auto light = waiting("Light");
    light->Weight = 1;
    auto heavy = waiting("Heavy");
    heavy->Weight = 3;
    auto later = waiting("Later");  // needs a button press to start
    later->Starts.push_back(condition({action<ButtonAction>(1)}));
    // Plain and Later have no weight, Light and Heavy compete as alternatives. A weighted quest
    // that runs blocks the whole list, the unweighted quests included.
    list("Hunt").Incindents = {waiting("Plain"), light, heavy, later};
    publish();

    checker->CheckStarts();
    ASSERT_EQ(started().count(), 2);
    EXPECT_EQ(started()[0]->Name, "Plain");
    const std::string first = started()[1]->Name;
    EXPECT_TRUE(first == "Light" || first == "Heavy");

    // Later's own start condition now holds, so only the running alternative can keep it back. The
    // record stays in the log and lets Later start in every round of the loop below.
    press("Start");
    checker->CheckStarts();
    EXPECT_FALSE(holds(started(), "Later")) << "the running alternative holds its list";

    int heavies = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        eng::Random::setSeed(seed);
        // Emptying the started quests frees the list, so each seed rolls the alternatives afresh.
        // With weights 1 and 3 Heavy should win about 300 of 400 times.
        started().Clear();
        checker->CheckStarts();
        ASSERT_EQ(started().count(), 3) << "Plain, Later and one alternative";
        heavies += holds(started(), "Heavy") ? 1 : 0;
        // The two answers must differ, which means that exactly one of the alternatives runs.
        EXPECT_NE(holds(started(), "Heavy"), holds(started(), "Light"));
    }
    EXPECT_GT(heavies, 260);
    EXPECT_LT(heavies, 340);
}

// ---------------------------------------------------------------------------------------------------
// Failures during the completion pass

TEST_F(IncendentCheckerTest, AQuestFailedByItsOwnTimeActionIsSkippedAndThePassGoesOn) {
    auto doomed = quest("Doomed");
    // An accumulating time action must be survived: a death logged during the run fails the quest
    // instead of only restarting the count.
    auto survive = action<Time>(1000);
    survive->Accumulate = true;
    doomed->Completes.push_back(condition({survive}));
    auto next = waiting("Next");  // starts on a button press, through the failure's start pass
    next->Starts.push_back(condition({action<ButtonAction>(1)}));
    // Fine completes and Doomed fails in the same pass, so the list of started quests shrinks and
    // grows while the pass goes through it.
    list("First").Incindents = {quest("Fine"), doomed, next};
    publish();
    checker->StartIncendent(def("Fine"));
    checker->StartIncendent(def("Doomed"));
    auto death = std::make_shared<AtomicDeath>();
    // Dated after kNow, so that the death falls within the run and not before it.
    death->Time = kNow.addSeconds(1);
    slotLog().push_back(death);
    press("Start");

    checker->CheckCompletes();
    EXPECT_TRUE(holds(failed(), "Doomed"));
    EXPECT_TRUE(holds(completed(), "Fine"));
    // Doomed's failure triggers a start pass, and Next may take the very place Doomed had. A pass
    // that went on working with the old position would hit Next.
    ASSERT_EQ(started().count(), 1);
    EXPECT_EQ(started()[0]->Name, "Next") << "the quest started in its place is not overwritten";
}

TEST_F(IncendentCheckerTest, AZonedTimeActionLeavesItsTimerAloneWithoutAPlayer) {
    auto stay = action<Time>(60);
    stay->Coords = RectCoords{0, 0, 10, 10};
    auto camp = quest("Camp");
    camp->Completes.push_back(condition({stay}));
    list("First").Incindents = {camp};
    publish();
    checker->StartIncendent(def("Camp"));
    // The cast is valid because the quest's only completion action is the Time built above; the
    // test needs its timer's id.
    auto* time = static_cast<Time*>(def("Camp")->Completes[0].Actions[0].get());
    countSeconds(5);
    checker->CheckCompletes();
    EXPECT_EQ(timers->ProceedTimer(time->TimerGuid), 5) << "no region root: nothing to measure against";

    eng::GameObject* root = eng::GameObject::Create("Island");
    root->SetActive(false);  // its fields are ours; it does not wake
    SceneIsland* island = root->AddComponent<SceneIsland>();
    eng::GameObject* player = eng::GameObject::Create("Player");
    island->player = eng::Ref<eng::GameObject>(player);
    // Set by hand, as the inactive object never wakes to register itself.
    SceneIsland::instance = island;
    player->transform()->setPosition({5, 0, 5});
    checker->CheckCompletes();
    EXPECT_EQ(timers->ProceedTimer(time->TimerGuid), 5) << "inside the zone";
    // An x of 50 lies outside the zone that ends at 10. Leaving the zone restarts the count, so
    // the 5 seconds gathered so far are lost.
    player->transform()->setPosition({50, 0, 5});
    checker->CheckCompletes();
    EXPECT_EQ(timers->ProceedTimer(time->TimerGuid), 0) << "outside the zone: counts again";
    // The pointer is static and would outlive this test's objects, so the next test would measure
    // against a dead island.
    SceneIsland::instance = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Claims

TEST_F(IncendentCheckerTest, AClaimPaysOnceInOneCommitAndARepeatableQuestRunsAgainUnclaimed) {
    auto twice = quest("Twice");
    repeats(*twice, 2);
    Aftermath& paid = reward(*twice);
    paid.Money.emplace_back("GOLD", Currency::GOLD, 50);
    paid.Items.emplace_back("Stone_Axe", 1);
    list("First").Incindents = {twice};
    publish();
    Balance::golds(0);
    checker->PeriodicCheck();
    std::shared_ptr<Incendent> record = def("Twice");
    ASSERT_TRUE(holds(completed(), "Twice"));
    // Set only to prove further down that a restart clears it.
    record->Quest->Looked = true;

    checker->CheckStarts();
    EXPECT_FALSE(holds(started(), "Twice")) << "its reward waits to be claimed";

    commits = 0;
    // Claiming does not pay at once: it queues the reward under the quest's name, and the balance
    // changes only when the head of the queue is claimed.
    checker->ClaimReward(record);
    EXPECT_EQ(events.claims, 1);
    EXPECT_EQ(commits, 1) << "the queued reward and the claimed flag in one commit";
    PendingRewards& queue = PendingRewards::instance();
    ASSERT_EQ(queue.Rewards.size(), 1u);
    ASSERT_TRUE(queue.Rewards[0].from);
    EXPECT_EQ(std::string(queue.Rewards[0].from->kind()), "incendent");
    EXPECT_EQ(queue.Rewards[0].from->Name, "Twice");
    // The player's claim of the reward panel pays it.
    ASSERT_TRUE(queue.ClaimHead());
    EXPECT_EQ(Balance::golds(), 50);
    EXPECT_EQ(MyPlayer::instance().items.GetItemCountByTemplateId("Stone_Axe"), 1);
    // Restarted at once, as a new run: unclaimed and unseen.
    EXPECT_EQ(*record->Properties->Repeats->Repeats, 1);
    EXPECT_TRUE(holds(started(), "Twice"));
    EXPECT_FALSE(holds(completed(), "Twice"));
    EXPECT_FALSE(record->Quest->Claimed);
    EXPECT_FALSE(record->Quest->Looked);

    checker->PeriodicCheck();
    ASSERT_TRUE(holds(completed(), "Twice"));
    // The fixture's helper also takes the queued reward, as the balance shows: 50 from the first
    // run and 50 from the second.
    claim(record);
    EXPECT_EQ(Balance::golds(), 100);
    EXPECT_EQ(*record->Properties->Repeats->Repeats, 0);
    EXPECT_TRUE(holds(completed(), "Twice")) << "no runs left: it stays completed";
    EXPECT_TRUE(record->Quest->Claimed);

    claim(record);
    EXPECT_EQ(Balance::golds(), 100) << "a claimed quest pays nothing more";
    EXPECT_TRUE(log.contains("was claimed already"));
    // Claimed and without runs left, the quest must also stay out of the next start pass.
    checker->CheckStarts();
    EXPECT_FALSE(holds(started(), "Twice"));
}

TEST_F(IncendentCheckerTest, AClaimDoesNotStartAQuestThatIsRunningAlready) {
    auto again = waiting("Again");
    repeats(*again, std::nullopt);
    list("First").Incindents = {again};
    publish();
    auto done = waiting("Again");  // an earlier run, as the state file restores it
    repeats(*done, std::nullopt);
    // Two records named "Again" now exist: this completed one and the definition, which is about
    // to run.
    completed().Add(done);
    checker->StartIncendent(def("Again"));
    // Having no set number of runs, the quest would normally restart on its claim. The running
    // record of the same name prevents a second entry, while the old run is still marked as
    // claimed.
    claim(done);
    EXPECT_EQ(started().count(), 1);
    EXPECT_TRUE(done->Quest->Claimed);
}

// After a continue the completed run is the state file's record, while the quest window claims with the
// definition: the claim finds the run by name and pays it once.
TEST_F(IncendentCheckerTest, AClaimWithTheDefinitionPaysTheRestoredRunOnce) {
    auto done = quest("Done");
    reward(*done).Money.emplace_back("GOLD", Currency::GOLD, 40);
    list("First").Incindents = {done};
    publish();
    // A separate object with its own reward and flags; only the name links it to the definition.
    auto restored = quest("Done");
    reward(*restored).Money.emplace_back("GOLD", Currency::GOLD, 40);
    completed().Add(restored);
    Balance::golds(0);

    claim(def("Done"));
    EXPECT_EQ(Balance::golds(), 40);
    EXPECT_TRUE(restored->Quest->Claimed);
    // The first claim marked the restored run. Had it marked only the record passed in, the stored
    // run would still look unclaimed.
    claim(def("Done"));
    EXPECT_EQ(Balance::golds(), 40) << "a claimed run pays nothing more";
    EXPECT_EQ(events.claims, 1);
}

// ---------------------------------------------------------------------------------------------------
// Runs left

TEST_F(IncendentCheckerTest, RunsLeftAreReadFromTheSlotsStoredRunAndAFailureStopsAtZero) {
    auto racing = quest("Race");
    racing->Completes.push_back(condition({gets("Wood", 1000)}));
    repeats(*racing, 5);
    list("First").Incindents = {racing};
    publish();

    // Shares the name of the definition, which says 5 runs; the engine has to find this record
    // among the failed ones and believe its 0.
    auto usedUp = quest("Race");  // restored from the state file: no runs left
    repeats(*usedUp, 0);
    failed().Add(usedUp);
    checker->CheckStarts();
    EXPECT_FALSE(holds(started(), "Race")) << "the definition's 5 is not the slot's count";
    *usedUp->Properties->Repeats->Repeats = -1;  // an older file's count below 0
    checker->CheckStarts();
    EXPECT_FALSE(holds(started(), "Race"));

    *usedUp->Properties->Repeats->Repeats = 1;
    checker->CheckStarts();
    ASSERT_TRUE(holds(started(), "Race"));
    // The definition said 5 until now; the start has overwritten it with the 1 from the stored
    // run.
    EXPECT_EQ(*def("Race")->Properties->Repeats->Repeats, 1) << "the run carries the stored count";

    checker->FailIncendent(*def("Race"));
    EXPECT_EQ(*def("Race")->Properties->Repeats->Repeats, 0);
    EXPECT_FALSE(holds(started(), "Race"));
    // A failure with no run left does not go below 0, which would count as a run.
    checker->StartIncendent(def("Race"));
    checker->FailIncendent(*def("Race"));
    EXPECT_EQ(*def("Race")->Properties->Repeats->Repeats, 0);
    EXPECT_FALSE(holds(started(), "Race"));
    // The restored run and the definition's two failures. The failed list is a history, so one
    // quest can appear in it more than once.
    EXPECT_EQ(failed().count(), 3) << "every failure is kept";
}

// ---------------------------------------------------------------------------------------------------
// Purchases

TEST_F(IncendentCheckerTest, ExtraTimeSetsANewLimitFromNowAndKeepsTheStartTime) {
    auto hunt = waiting("Hunt");
    // Cost is the price of the next extension, Ratio multiplies it after each purchase, and Count
    // is the length of the new limit in seconds.
    IncendentTimerProperties& timer = limit(*hunt, 10);
    timer.Cost = 10;
    timer.Ratio = 2;
    timer.Count = 120;
    timer.Currency = Currency::GOLD;
    list("First").Incindents = {hunt};
    publish();
    std::shared_ptr<Incendent> record = def("Hunt");
    checker->StartIncendent(record);
    const plat::DateTime startedAt = record->Properties->StartTime;
    countSeconds(11);
    // 11 seconds are past the limit of 10. An ordinary limit would fail the quest here; one with a
    // price keeps it running so that the player can buy time.
    checker->CheckTimer();
    ASSERT_TRUE(holds(started(), "Hunt")) << "time up, but extra time is for sale";

    Balance::golds(25);
    // Moves the clock, so that a start time wrongly reset to the present would differ from the one
    // saved above.
    MyNetworkTime::useForTests(kNow.addMinutes(5));
    commits = 0;
    checker->AddTime(record);
    EXPECT_EQ(Balance::golds(), 15);
    // The bought time replaces the limit instead of adding to it: 120, not 130. The price goes
    // from 10 to 20.
    EXPECT_EQ(record->Properties->Timer->Timer, 120);
    EXPECT_EQ(*record->Properties->Timer->Cost, 20);
    EXPECT_EQ(record->Properties->StartTime, startedAt) << "what was logged since the start still counts";
    // The full 120 seconds are left although 11 had been counted, so the purchase also restarts
    // the timer.
    EXPECT_EQ(timers->LeftTime(record->Properties->Timer->TimerGuid, 120), 120);
    EXPECT_EQ(commits, 1);

    // 15 gold cannot pay 20: the shop prompt opens and the quest windows close.
    checker->AddTime(record);
    EXPECT_EQ(Balance::golds(), 15);
    EXPECT_EQ(*record->Properties->Timer->Cost, 20);
    EXPECT_EQ(shop->_currentCurr, Currency::GOLD);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(info->gameObject()->activeSelf());

    *record->Properties->Timer->Cost = -30;  // a price below 0 charges nothing rather than paying
    checker->AddTime(record);
    EXPECT_EQ(Balance::golds(), 15);
}

TEST_F(IncendentCheckerTest, ALostQuestTimerIsNotUpAndCountsAgain) {
    auto hunt = waiting("Hunt");
    limit(*hunt, 10);
    list("First").Incindents = {hunt};
    publish();
    std::shared_ptr<Incendent> record = def("Hunt");
    checker->StartIncendent(record);
    const plat::Guid lost = record->Properties->Timer->TimerGuid;
    // The quest keeps an id for which no timer exists any more.
    timers->RemoveTimer(lost);
    // An unknown timer must not be read as time that has run out. The pass gives the quest a new
    // timer, and the full limit counts again.
    checker->CheckTimer();
    EXPECT_TRUE(holds(started(), "Hunt"));
    EXPECT_NE(record->Properties->Timer->TimerGuid, lost);
    EXPECT_NE(timers->GetTimer(record->Properties->Timer->TimerGuid), nullptr);
}

TEST_F(IncendentCheckerTest, APaidRepeatMakesAClaimedQuestAvailableWhileRepeatsAreForSale) {
    auto more = quest("More");
    // Repeats is the number of free runs left, here none; Count is how many more can be bought.
    IncendentRepeatProperties& rules = repeats(*more, 0);
    rules.Cost = 10;
    rules.Ratio = 2;
    rules.Count = 1;
    more->Completes.push_back(condition({gets("Wood", 1000)}));
    list("First").Incindents = {more};
    publish();
    std::shared_ptr<Incendent> record = def("More");
    // Puts the quest by hand into the state after its last claim: completed, claimed and without
    // runs.
    record->Quest->Claimed = true;
    completed().Add(record);
    Balance::golds(30);

    // Pays 10 of 30 gold, turns the one purchasable repeat into a run, doubles the price, and
    // takes the quest out of the completed ones so that it can start.
    checker->AddRepeat(record);
    EXPECT_EQ(Balance::golds(), 20);
    EXPECT_EQ(*record->Properties->Repeats->Repeats, 1);
    EXPECT_EQ(*record->Properties->Repeats->Cost, 20);
    EXPECT_EQ(*record->Properties->Repeats->Count, 0);
    EXPECT_FALSE(holds(completed(), "More"));
    EXPECT_TRUE(holds(started(), "More")) << "its start conditions hold";

    // The 20 gold left would cover the new price of 20, so it is the count of 0 that refuses the
    // purchase.
    checker->AddRepeat(record);
    EXPECT_EQ(Balance::golds(), 20) << "no paid repeat left";

    *record->Properties->Repeats->Count = 1;
    *record->Properties->Repeats->Cost = -10;  // a price below 0 charges nothing rather than paying
    checker->AddRepeat(record);
    EXPECT_EQ(Balance::golds(), 20);
    // The repeat is used up even when its price charges nothing.
    EXPECT_EQ(*record->Properties->Repeats->Count, 0);
}

// ---------------------------------------------------------------------------------------------------
// Focus and texts

TEST_F(IncendentCheckerTest, LosingTheWindowsFocusOrPausingCommitsTheState) {
    // Gaining focus and resuming commit nothing; only the two calls that take the player away from
    // the game do.
    checker->OnApplicationFocus(true);
    checker->OnApplicationPause(false);
    EXPECT_EQ(commits, 0);
    checker->OnApplicationFocus(false);
    EXPECT_EQ(commits, 1);
    checker->OnApplicationPause(true);
    EXPECT_EQ(commits, 2);
}

TEST_F(IncendentCheckerTest, TheRemainingTimeReadsMinutesHoursOrDays) {
    auto hunt = waiting("Hunt");
    limit(*hunt, 0);
    list("First").Incindents = {hunt};
    publish();
    std::shared_ptr<Incendent> record = def("Hunt");
    // The quest is never started here, so it gets its timer by hand. Nothing has been counted on
    // it, so the time left equals the limit set in each case.
    record->Properties->Timer->TimerGuid = timers->AddTimer();
    // Below an hour the text is minutes and seconds, from 3600 hours and minutes, and for the
    // cases of a day or more days and hours: 90000 s is 1 day and 1 hour, "001:01". Days are
    // padded to three digits but not cut, so 1000 days keep all four.
    const std::pair<float, const char*> cases[] = {{0.5f, "00:00"},
                                                   {3599, "59:59"},
                                                   {3600, "01:00"},
                                                   {90000, "001:01"},
                                                   {2 * 86400 + 5 * 3600, "002:05"},
                                                   {1000 * 86400, "1000:00"},
                                                   {-5, "00:00"}};
    for (const auto& [seconds, text] : cases) {
        record->Properties->Timer->Timer = seconds;
        float left = 0;
        EXPECT_EQ(checker->ParseTimer(*record, left), text) << seconds;
        // The output parameter gives the seconds as they are, so -5 stays negative although the
        // text stops at "00:00".
        EXPECT_EQ(left, seconds);
    }
    record->Properties->Timer.reset();
    EXPECT_EQ(checker->ParseTimer(*record), "");
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------
// Faults of earlier builds

// After a continue the started hunt is the state file's record, not the definition: it holds its list
// all the same.
TEST_F(IncendentCheckerTest, AWeightedQuestRestoredFromTheStateFileHoldsItsList) {
    auto light = waiting("Light");
    light->Weight = 1;
    auto heavy = waiting("Heavy");
    heavy->Weight = 1;
    list("Hunt").Incindents = {light, heavy, waiting("Plain")};
    publish();
    // The definition of Heavy is not among the started quests, so comparing records instead of
    // names would take the list for free.
    auto restored = waiting("Heavy");
    restored->Weight = 1;
    started().Add(restored);

    checker->CheckStarts();
    EXPECT_EQ(started().count(), 1) << "neither the other hunt nor the plain quest starts";
}

// The claim's restart leaves the record running unclaimed: only a completed, unclaimed run pays.
TEST_F(IncendentCheckerTest, OnlyACompletedUnclaimedRunPaysSoARestartedRunCannotBeClaimedAgain) {
    auto twice = waiting("Twice");
    // Without completion conditions the quest completes in the next completion pass.
    twice->Completes.clear();
    repeats(*twice, 3);
    reward(*twice).Money.emplace_back("GOLD", Currency::GOLD, 50);
    auto running = waiting("Running");
    reward(*running).Money.emplace_back("GOLD", Currency::GOLD, 70);
    list("First").Incindents = {twice, running};
    publish();
    Balance::golds(0);
    checker->CheckStarts();
    checker->CheckCompletes();
    std::shared_ptr<Incendent> record = def("Twice");
    ASSERT_TRUE(holds(completed(), "Twice"));

    claim(record);
    ASSERT_EQ(Balance::golds(), 50);
    ASSERT_TRUE(holds(started(), "Twice")) << "restarted";
    // No completion pass has run since the restart, so the record is unclaimed but also not
    // completed, and both are needed for a payment.
    claim(record);
    EXPECT_EQ(Balance::golds(), 50) << "the run that restarted has not completed";
    // A payment would show at once as 120, since this quest carries a reward of 70.
    claim(def("Running"));
    EXPECT_EQ(Balance::golds(), 50) << "a quest still running pays nothing";
    EXPECT_EQ(events.claims, 1);
    EXPECT_TRUE(log.contains("not completed"));
}

// Every price the engine takes is a spend the quests can count, named after the quest it paid for.
TEST_F(IncendentCheckerTest, SkipsExtraTimeAndRepeatsLogWhatTheyCost) {
    auto hunt = waiting("Hunt");
    IncendentTimerProperties& timer = limit(*hunt, 10);
    timer.Cost = 5;
    timer.Ratio = 1;
    timer.Count = 60;
    timer.Currency = Currency::GOLD;
    // Count is left unset, and the repeat below is still sold.
    IncendentRepeatProperties& rules = repeats(*hunt, 0);
    rules.Cost = 7;
    rules.Ratio = 1;
    rules.Currency = Currency::GOLD;
    // The action that waits for 1000 Wood; with the constant switch its skip costs 11, however
    // much is still needed.
    std::shared_ptr<Action> skipped = hunt->Completes[0].Actions[0];
    skipped->CurrencySkip = Currency::GOLD;
    skipped->Switch = SkipSwitch::constant;
    skipped->Cost = 11;
    list("First").Incindents = {hunt};
    publish();
    Balance::golds(100);
    std::shared_ptr<Incendent> record = def("Hunt");
    checker->StartIncendent(record);
    // Leaves only the three purchases in the log, so the loop can demand that every record is a
    // spend.
    slotLog().clear();

    checker->SkipAction(*record->Completes[0].Actions[0], *record);
    checker->AddTime(record);
    checker->AddRepeat(record);
    EXPECT_EQ(Balance::golds(), 100 - 11 - 5 - 7);
    std::vector<float> spent;
    for (const auto& logged : slotLog()) {
        ASSERT_EQ(std::string(logged->kind()), "atomic_spend");
        ASSERT_NE(logged->from(), nullptr);
        EXPECT_STREQ(logged->from()->kind(), "incendent");
        EXPECT_EQ(logged->from()->Name, "Hunt");
        spent.push_back(logged->what()->Amount);
    }
    // The order of the amounts is the order of the calls above: skip, extra time, repeat.
    EXPECT_EQ(spent, (std::vector<float>{11, 5, 7}));
}

// A run's timers stop with it: a quest that ends gives its limit and its time actions' timers back,
// and only the game-start timer and those of running quests count on.
TEST_F(IncendentCheckerTest, TheTimersOfARunAreRemovedWhenTheRunEnds) {
    auto timed = quest("Timed");
    limit(*timed, 100);
    // Only the time action takes a timer, the Wood action takes none. With its limit each of the
    // two quests therefore holds two.
    timed->Completes.push_back(condition({action<Time>(1000), gets("Wood", 1000)}));
    repeats(*timed, std::nullopt);
    auto quick = quest("Quick");
    limit(*quick, 100);
    quick->Completes.push_back(condition({action<Time>(5)}));
    list("First").Incindents = {timed, quick};
    publish();
    // Counts the timers of slot 0, the one that the fixture plays in.
    const auto slotTimers = [&] { return (*timers->Timers->Timers)[0].size(); };
    ASSERT_EQ(slotTimers(), 1u) << "the game-start timer";

    checker->CheckStarts();
    // The game-start timer and two for each of the two quests.
    EXPECT_EQ(slotTimers(), 5u);
    checker->FailIncendent(*def("Timed"));
    ASSERT_TRUE(holds(started(), "Timed")) << "it runs again at once";
    EXPECT_EQ(slotTimers(), 5u) << "the failed run's two timers are gone, the new run has its own";
    // Past Quick's 5 seconds but far below both limits of 100 and Timed's 1000, so only Quick
    // completes.
    countSeconds(6);
    checker->CheckCompletes();
    ASSERT_TRUE(holds(completed(), "Quick"));
    EXPECT_EQ(slotTimers(), 3u) << "the completed run's two timers are gone";
}

// Every way a run ends or starts over gives its timers back, and no run keeps another's.
TEST_F(IncendentCheckerTest, EachWayOutOfARunTakesItsTimersWithIt) {
    // One way of ending or restarting a run, and the number of timers the quest should hold
    // afterwards: 0 when it is over, 2 when a new run has begun.
    struct Case {
        const char* what;
        std::function<void(IncendentChecker&, const std::string&)> end;
        std::size_t timersLeft;  // of this quest
    };
    const Case cases[] = {
        {"failed by its place in the list",
         [](IncendentChecker& c, const std::string& name) {
             // Looks up the position just before failing, since it shifts whenever a quest leaves
             // the started ones. Names are unique here, so only one quest fails.
             for (int i = 0; i < started().count(); ++i) {
                 if (started()[i]->Name == name) {
                     c.FailIncendent(i);
                 }
             }
         },
         0},
        {"failed by its record", [](IncendentChecker& c, const std::string& name) { c.FailIncendent(*def(name)); },
         0},
        {"started over while it runs",
         [](IncendentChecker& c, const std::string& name) { c.StartIncendent(def(name)); }, 2},
    };
    std::vector<std::shared_ptr<Incendent>> quests;
    for (const Case& c : cases) {
        // The case's text doubles as the quest's name, which lets the case find its own quest.
        // Without repeats a failed quest does not start again.
        auto timed = quest(c.what);
        limit(*timed, 100);
        timed->Completes.push_back(condition({action<Time>(1000), gets("Wood", 1000)}));
        quests.push_back(timed);
    }
    list("First").Incindents = quests;
    publish();
    const auto slotTimers = [&] { return (*timers->Timers->Timers)[0].size(); };
    checker->CheckStarts();
    // The game-start timer and two for each quest: 1 + 2 x 3 = 7.
    std::size_t expected = 1 + 2 * std::size(cases);
    ASSERT_EQ(slotTimers(), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.end(*checker, c.what);
        // The cases share one slot, so the count carries over from case to case: 7, then 5, then
        // 3, and still 3 after the restart, which swaps two timers for two new ones.
        expected = expected - 2 + c.timersLeft;
        EXPECT_EQ(slotTimers(), expected);
    }
}

}  // namespace
