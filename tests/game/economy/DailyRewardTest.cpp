// The seven-day login reward on the shipped "UI_Other": the due table on network time, the collect
// through the pending-reward queue, the pending day that survives a hide, a restart and a kill at every
// fsync of its collect, and the table's faults.

#include "game/economy/DailyRewardManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/economy/DailyRewardCollection.h"
#include "game/economy/PanelDailyRewardSlot.h"
#include "game/economy/PendingRewards.h"
#include "game/persistence/SaveDailyReward.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/KillMidSave.h"

namespace {

// Seconds in a day, 24 * 3600, the unit of the stored due times.
constexpr std::int64_t kDay = 86400;
// A fixed moment, so that no result depends on the machine's clock.
const plat::DateTime kNoon(2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc);

class DailyRewardTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        open();
    }

    // Kept apart from SetUp because a test that restarts the engine has to load the scene again.
    // The assertions here end only this helper, not the test that calls it.
    void open() {
        ASSERT_TRUE(loadScene("UI_Other"));
        frames(1);
        ASSERT_NE(SceneOther::instance, nullptr);
        ASSERT_TRUE(SceneOther::instance->dailyRewardManager) << "the shared panels hold the login reward";
    }

    // Looked up on each call, since a restart builds a new manager. Don't keep the reference
    // across restartEngine().
    static DailyRewardManager& manager() { return *SceneOther::instance->dailyRewardManager; }
    eng::Prefs& prefs() { return engine().prefs(); }

    // Network time `offset` seconds after noon, with no time passed since.
    std::int64_t at(std::int64_t offset) {
        // The returned seconds are the base for due times: at(0) - 5 is 11:59:55, five seconds
        // overdue, and at(60) moves the clock to 12:01.
        MyNetworkTime::useForTests(kNoon.addSeconds(static_cast<double>(offset)));
        return MyNetworkTime::Instance().GetTimeUTCSecond();
    }
    // Writes the stored streak directly, the day to be shown next and when it falls due. The
    // pending day is a separate preference and stays as it was.
    void streak(int day, std::int64_t due) {
        prefs().setInt(DailyRewardManager::kRewardTime, day);
        prefs().setInt64(DailyRewardManager::kNextPushTime, due);
    }
    bool windowShown() { return manager().Window->activeSelf(); }
    // The day the window marks as today's, 0 when none; and the ticks before it.
    int markedDay() {
        // Slot i stands for day i + 1, so a mark on index 2 returns 3. Zero is free to mean that
        // no day is marked.
        int marked = 0;
        for (std::size_t i = 0; i < manager().slots.size(); ++i) {
            const PanelDailyRewardSlot& slot = *manager().slots[i];
            if (slot.CurrentDay->activeSelf()) {
                EXPECT_EQ(marked, 0) << "one day is today's";
                marked = static_cast<int>(i) + 1;
            }
        }
        for (std::size_t i = 0; i < manager().slots.size(); ++i) {
            // With day 3 marked, indices 0 and 1 must be ticked and the rest not. The cast to int
            // matters when nothing is marked: the bound is then -1 and no slot qualifies, whereas
            // an unsigned comparison would turn it into a huge number.
            EXPECT_EQ(manager().slots[i]->Checkmark->activeSelf(), static_cast<int>(i) < marked - 1) << i;
        }
        return marked;
    }
    int pendingDay() { return prefs().getInt(DailyRewardManager::kPendingDay, 0); }
    static int queued() {
        // Dropping the queue held in memory makes instance() build it afresh, so the count
        // reflects what was stored. References into the old queue must not be used after this
        // call.
        PendingRewards::forget();
        return static_cast<int>(PendingRewards::instance().Rewards.size());
    }
};

TEST_F(DailyRewardTest, TheLoginTableOnNetworkTime) {
    const struct {
        const char* what;
        int day;
        std::int64_t dueFromNow;  // the stored due time, from now
        int shown;                // 0: no window
        int nextDay;
        std::int64_t nextDueFromNow;
    } cases[] = {
        {"the first check sets day 1 an hour ahead", 0, -5 * kDay, 0, 1, 3600},
        {"10 s early changes nothing", 3, 10, 0, 3, 10},
        {"due this very second shows the day", 3, 0, 3, 4, kDay},
        {"100 s late shows the day", 3, -100, 3, 4, kDay},
        {"a day late starts again", 3, -kDay, 1, 2, kDay},
        {"day 6 is followed by day 7", 6, -5, 6, 7, kDay},
        {"day 7 is followed by day 1", 7, -5, 7, 1, kDay},
        {"a stored day past 7 reads as day 1", 9, -5, 1, 2, kDay},
        {"a stored day below 1 reads as day 1", -2, -5, 1, 2, kDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A waiting day is shown whatever the due time, so one left by the previous row would
        // decide this row's result.
        prefs().deleteKey(DailyRewardManager::kPendingDay);
        manager().Hide();
        const std::int64_t now = at(0);
        // Day 0 stands for a streak never started and is stored with due time 0, so the first
        // row's own offset is not used.
        streak(c.day, c.day == 0 ? 0 : now + c.dueFromNow);
        log.clear();
        manager().Show();
        EXPECT_EQ(windowShown(), c.shown != 0);
        // Showing a day also stores it as pending; with no window, the preference stays 0.
        EXPECT_EQ(pendingDay(), c.shown);
        if (c.shown != 0) {
            EXPECT_EQ(markedDay(), c.shown);
            EXPECT_TRUE(manager().CollectButton->interactable());
        }
        // The streak moves on when the day is shown, not when it is collected: showing day 3
        // already stores 4.
        EXPECT_EQ(DailyRewardManager::rewardDay(), c.nextDay);
        // The next due time counts from now, not from the old one. Shown 100 s late, day 3 still
        // puts day 4 at now + 86400.
        EXPECT_EQ(DailyRewardManager::rewardTime(), now + c.nextDueFromNow);
        // Only a stored day outside 0 to 7 is reported. Day 0 is the ordinary first check and must
        // stay silent.
        EXPECT_EQ(log.contains("day " + std::to_string(c.day) + " is not in data/daily_rewards"),
                  c.day < 0 || c.day > 7);
    }
}

TEST_F(DailyRewardTest, TheSlotsReadTheirDayAndAmount) {
    streak(3, at(0) - 5);
    manager().Show();
    // Indexed by slot, so the first entry is day 1's amount and the last, 15, is day 7's.
    const std::vector<int> amounts = {100, 150, 200, 5, 300, 400, 15};
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const PanelDailyRewardSlot& slot = *manager().slots[i];
        EXPECT_EQ(slot.textDayNumber->text(), Localization::GetText("#Day") + " " + std::to_string(i + 1));
        EXPECT_EQ(slot.textCount->text(), std::to_string(amounts[i]));
        EXPECT_TRUE(slot.itemIcon->sprite) << i;
    }
}

TEST_F(DailyRewardTest, TheCollectQueuesTheRewardWithTheRecordOfIt) {
    streak(7, at(0) - 5);
    manager().Show();
    ASSERT_EQ(pendingDay(), 7);
    manager().TakeReward();
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(pendingDay(), 0);
    EXPECT_TRUE(manager().slots[6]->Checkmark->activeSelf()) << "day 7 ticks the last slot";
    // Stops the test on an empty queue, since Head() is dereferenced next. The reference taken
    // there is valid only until queued() is called again.
    ASSERT_EQ(queued(), 1);
    const PendingReward& reward = *PendingRewards::instance().Head();
    ASSERT_EQ(reward.moneys.size(), 1u);
    EXPECT_EQ(reward.moneys[0]->currency, Currency::SAPPHIRE);
    EXPECT_EQ(reward.moneys[0]->amount, 15);
    EXPECT_STREQ(reward.from->kind(), "daily_reward");
    // The number saved with the reward equals the pending number. That match is how a later check
    // can tell a paid day from an unpaid one.
    EXPECT_EQ(Veldrin::Save::SaveDailyReward::LoadCollected(),
              prefs().getInt(DailyRewardManager::kPendingNumber, 0));
    // A second press of the locked button, or a check later that day, pays nothing more.
    manager().TakeReward();
    at(60);
    manager().Show();
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(queued(), 1);
}

TEST_F(DailyRewardTest, AShownDayWaitsThroughAHideAndARestart) {
    streak(2, at(0) - 5);
    manager().Show();
    // The window's close button.
    eng::Button* close = manager().Window->transform()->Find("Panel/BtnClose")->GetComponent<eng::Button>();
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    EXPECT_FALSE(windowShown());
    // Ten minutes on, the next due time is still almost a day away, so only the pending day can
    // open the window.
    at(600);  // not due again: the day waits all the same
    manager().Show();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(markedDay(), 2);

    // Written out before the restart, because the new engine knows only what the preferences have
    // stored.
    ASSERT_TRUE(prefs().save());
    restartEngine();
    open();
    at(700);
    log.clear();
    frames(1);
    // Nothing here calls Show(): the event alone has to lead the manager to the waiting day.
    WorldEvents::UIIsLoaded();
    EXPECT_TRUE(windowShown()) << "the UI's load shows the waiting day";
    EXPECT_EQ(markedDay(), 2);
    // Day 2 was shown three times, yet the stored day went from 2 to 3 and no further, as a
    // waiting day does not advance the streak.
    EXPECT_EQ(DailyRewardManager::rewardDay(), 3) << "the streak moved on once";
    EXPECT_EQ(queued(), 0);
}

// A collect whose save fails pays nothing and leaves the day to be collected again, once.
TEST_F(DailyRewardTest, ACollectThatDidNotCommitWaitsToBeCollectedAgain) {
    streak(5, at(0) - 5);
    manager().Show();
    // Allows no commits at all, so the collect runs but its save cannot take effect.
    Veldrin::SaveGeneration::stopCommitsAfterForTests(0);
    log.clear();
    manager().TakeReward();
    // Lifts the limit before the retry below. It is static state and would otherwise outlast this
    // test as well.
    Veldrin::SaveGeneration::stopCommitsAfterForTests(std::nullopt);
    EXPECT_TRUE(log.contains("the collect of day 5 was not saved"));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(pendingDay(), 5);
    at(60);
    manager().Show();
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(markedDay(), 5);
    manager().TakeReward();
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(pendingDay(), 0);
}

// A kill after the collect's generation committed and before the preference was cleared.
TEST_F(DailyRewardTest, ACollectThatCommittedIsNotShownAgain) {
    streak(2, at(0) - 5);
    manager().Show();
    {
        // Builds the half-finished state by hand: the reward and the collected number go into one
        // generation, which ends at the closing brace, while the pending day stays set.
        Veldrin::SaveGeneration generation;
        PendingReward reward;
        // The amount day 2 pays in the shipped table.
        reward.moneys.push_back(std::make_shared<ShopTemplateActionsMoney>(Currency::GOLD, 150));
        PendingRewards::instance().Push(std::move(reward));
        Veldrin::Save::SaveDailyReward::SaveCollected(prefs().getInt(DailyRewardManager::kPendingNumber, 0));
    }
    ASSERT_TRUE(prefs().save());
    restartEngine();
    open();
    at(60);
    manager().Show();
    EXPECT_FALSE(windowShown());
    // Show() found the pending number already collected, so it cleared the day without a window
    // and without a second reward.
    EXPECT_EQ(pendingDay(), 0);
    EXPECT_EQ(queued(), 1);
}

TEST_F(DailyRewardTest, AKillAtEveryFsyncOfACollectPaysOnce) {
    bool finished = false;
    // Each pass lets the collect get one fsync further before the kill. The loop ends with the
    // first collect that runs to its end; 100 is only a bound against looping for ever.
    for (int syncPoint = 1; !finished && syncPoint < 100; ++syncPoint) {
        SCOPED_TRACE("kill after fsync " + std::to_string(syncPoint));
        streak(4, at(0) - 5);
        // Every pass starts from the same state, day 4 due and nothing pending, whatever the pass
        // before left behind.
        prefs().deleteKey(DailyRewardManager::kPendingDay);
        manager().Show();
        ASSERT_TRUE(prefs().save());
        // Rewards from earlier passes stay in the queue, so each pass is judged by the difference
        // and not by the total.
        const int before = queued();
        finished = !test::killAfterSync(
            syncPoint, {}, [] {}, [this] { manager().TakeReward(); });
        restartEngine();
        // Clears the generation state that the interrupted save left in the process, so the reload
        // starts as a new process would.
        Veldrin::SaveGeneration::reset();
        open();
        at(60);
        manager().Show();
        const int paid = queued() - before;
        ASSERT_GE(paid, 0);
        ASSERT_LE(paid, 1);
        // The two must agree at every kill point: a window after payment would pay twice, and no
        // window without payment would lose the day.
        EXPECT_EQ(windowShown(), paid == 0) << "unpaid, the day shows again; paid, it does not";
        if (windowShown()) {
            EXPECT_EQ(markedDay(), 4);
            manager().TakeReward();
            // An unpaid day must still be collectable, and the collect then brings the pass to
            // exactly one reward.
            EXPECT_EQ(queued(), before + 1);
        }
        if (finished) {
            EXPECT_EQ(paid, 1);
        }
        // An EXPECT that fails does not end the loop, so stop here and keep the trace of the first
        // bad kill point.
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(finished);
}

TEST_F(DailyRewardTest, WithoutNetworkTimeNothingFallsDueButAWaitingDayShows) {
    streak(3, at(0) - 5);
    manager().Show();
    manager().Hide();
    // This value stands for having no network time. The day shown before it is already pending and
    // needs no clock, neither to appear nor to be collected.
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    WorldEvents::UIIsLoaded();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(markedDay(), 3);
    manager().TakeReward();
    EXPECT_EQ(queued(), 1);

    // A due time of 0 lies far in the past for any real clock, so only the lack of network time
    // keeps day 5 from showing, and the streak must stay untouched.
    streak(5, 0);
    WorldEvents::UIIsLoaded();
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(DailyRewardManager::rewardDay(), 5);
    EXPECT_EQ(DailyRewardManager::rewardTime(), 0);
    manager().ShowNotConnection();
    EXPECT_TRUE(manager().NotConnection->activeSelf());
    EXPECT_FALSE(manager().Content->activeSelf());
}

TEST_F(DailyRewardTest, ADayThatFellDueWhileClosedShowsOnceTheTimeServerAnswers) {
    streak(2, at(0) - 5);
    // Read before the wait begins and handed back as the answer later, so the day is still five
    // seconds overdue when the time arrives.
    const plat::DateTime now = MyNetworkTime::Instance().GetTimeUTC();
    MyNetworkTime::awaitForTests();
    WorldEvents::UIIsLoaded();
    EXPECT_FALSE(windowShown());
    // Long enough for the repeated Show() to come round; with no answer it must leave the window
    // shut and keep asking.
    step(1.2f);
    frames(1);
    EXPECT_FALSE(windowShown()) << "no answer yet";
    MyNetworkTime::answerForTests(now);
    step(1.2f);
    frames(1);
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(markedDay(), 2);
    EXPECT_FALSE(manager().IsInvoking("Show")) << "the answer ends the asking";
}

// Needs no fixture, as the reader works on plain text and hands its faults back in a vector.
TEST(DailyRewardCollectionTest, FaultsAreReportedAndTheDaysKeepTheirNumbers) {
    const struct {
        const char* text;
        std::vector<int> amounts;
        std::vector<const char*> faults;  // every line the reader reports
    } cases[] = {
        {"<daily_rewards><daily_reward amount=\"1\"/><daily_reward amount=\"2\"/><daily_reward "
         "currency=\"SAPPHIRE\" "
         "amount=\"3\"/></daily_rewards>",
         {1, 2, 3},
         {"3 days of login reward, not 7; the days it lacks fall back to day 1"}},
        {"<daily_rewards><daily_reward amount=\"-5\"/><daily_reward amount=\"x\"/><daily_reward "
         "amount=\"2\"/>"
         "<daily_reward/><daily_reward/><daily_reward/><daily_reward/></daily_rewards>",
         {0, 0, 2, 0, 0, 0, 0},
         {"day 1 pays -5; it pays nothing", "(day 2 pays nothing)"}},
        {"<daily_rewards><daily_reward amount=\"1\"/><daily_reward "
         "amount=\"0\"/><daily_reward/><daily_reward/>"
         "<daily_reward/><daily_reward/><daily_reward/></daily_rewards>",
         {1, 0, 0, 0, 0, 0, 0},
         {}},  // seven days, one paying 0: nothing to report
        {"<daily_reward/>", {}, {"daily_rewards"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        const auto table = DailyRewardCollection::LoadFromText(c.text, "data/daily_rewards", errors);
        std::string all;
        for (const std::string& e : errors) {
            all += e + "\n";
            // Each report has to name the source passed in, so that a fault can be traced to its
            // table.
            EXPECT_NE(e.find("data/daily_rewards"), std::string::npos) << e;
        }
        // The exact count catches a report that no row expects; the loop below checks only that
        // the expected ones are present.
        EXPECT_EQ(errors.size(), c.faults.size()) << all;
        for (const char* fault : c.faults) {
            EXPECT_NE(all.find(fault), std::string::npos) << all;
        }
        // An empty list marks the row whose root element is wrong: there is no table then, and the
        // loop must move on before dereferencing it.
        if (c.amounts.empty()) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        std::vector<int> amounts;
        for (const DailyRewardTemplate& day : table->Templates) {
            amounts.push_back(day.amount);
        }
        // A faulty day keeps its place with amount 0. In the second row -5 and x become 0, 0, and
        // the 2 stays on day 3 instead of sliding to day 1.
        EXPECT_EQ(amounts, c.amounts);
    }
}

}  // namespace
