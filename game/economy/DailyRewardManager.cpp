/*
 * Decides when a login reward day is due, shows it and queues its payment. Progress lives in four
 * preferences: the next due time, the next day, and the pending day with its showing number. Show
 * drops a pending day already collected, shows again one that is not, or makes a due day pending
 * and moves the streak on. display then fills the window and currentReward, which TakeReward needs
 * before it can pay. The collect is recorded in the save under the showing number, and the pending
 * preference is cleared after that commit.
 */
#include "game/economy/DailyRewardManager.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/TestCollection.h"
#include "game/core/WorldEvents.h"
#include "game/economy/DailyRewardCollection.h"
#include "game/economy/PanelDailyRewardSlot.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveDailyReward.h"
#include "game/persistence/SaveGeneration.h"
#include "game/quests/ActionEntityWhereFromDailyReward.h"

ENGINE_REGISTER_COMPONENT(DailyRewardManager, eng::Component)

namespace {

eng::Prefs& prefs() {
    return eng::Engine::instance().prefs();
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

}  // namespace

void DailyRewardManager::reflect(eng::Reflector& r) {
    r.field("isTest", &DailyRewardManager::isTest)
        .field("Window", &DailyRewardManager::Window)
        .field("Content", &DailyRewardManager::Content)
        .field("NotConnection", &DailyRewardManager::NotConnection)
        .field("CollectButton", &DailyRewardManager::CollectButton)
        .field("slots", &DailyRewardManager::slots)
        .method("Init", &DailyRewardManager::Init)
        .method("Show", &DailyRewardManager::Show)
        .method("Hide", &DailyRewardManager::Hide)
        .method("TakeReward", &DailyRewardManager::TakeReward)
        .method("ShowNotConnection", &DailyRewardManager::ShowNotConnection);
}

// A key never written reads as 0, which Show takes as already due, so the first check goes on to
// schedule day 1.
std::int64_t DailyRewardManager::rewardTime() {
    return prefs().getInt64(kNextPushTime, 0);
}

// Saves at once. Show sets the keys directly instead, so that its related values go out in one
// save.
void DailyRewardManager::rewardTime(std::int64_t value) {
    prefs().setInt64(kNextPushTime, value);
    prefs().save();
}

int DailyRewardManager::rewardDay() {
    return prefs().getInt(kRewardTime, 0);
}

void DailyRewardManager::rewardDay(int value) {
    prefs().setInt(kRewardTime, value);
    prefs().save();
}

void DailyRewardManager::Init() {
    const std::shared_ptr<TestCollection> test = ParseObjects::instance().isTest();
    const bool quick = test && test->DAILY_REWARD;
    FIRST_REWARD = quick ? FIRST_REWARD_TEST : FIRST_REWARD_BUILD;
    NEXT_REWARD = quick ? NEXT_REWARD_TEST : NEXT_REWARD_BUILD;
    // The flag keeps a second Init from adding the listener twice.
    if (!listening_) {
        Events::instance().AddListener(this, &DailyRewardManager::OnUILoaded);
        listening_ = true;
    }
    if (isTest) {
        InvokeRepeating("Show", 1, 1);
    }
}

void DailyRewardManager::OnDestroy() {
    if (listening_) {
        // The listener was added with this object's address, so it has to go before the object
        // does.
        Events::instance().RemoveListener(this, &DailyRewardManager::OnUILoaded);
        listening_ = false;
    }
}

void DailyRewardManager::OnUILoaded(EventUILoaded&) {
    Show();
}

void DailyRewardManager::ShowNotConnection() {
    if (BuildSettings::Market() == TargetMarket::IOS) {
        return;
    }
    setActive(Content, false);
    setActive(NotConnection, true);
    setWindow(true);
}

void DailyRewardManager::settlePending() {
    const int pending = prefs().getInt(kPendingDay, 0);
    if (pending == 0) {
        return;
    }
    // The save can be ahead of the preference when the game stops between the two writes of a
    // collect. With showing 4 pending, a saved 4 clears the day and a saved 3 leaves it waiting.
    if (Veldrin::Save::SaveDailyReward::LoadCollected() >= prefs().getInt(kPendingNumber, 0)) {
        prefs().setInt(kPendingDay, 0);
        prefs().save();
    }
}

void DailyRewardManager::Show() {
    // A day that fell due and waits for its collect needs no clock to be shown again.
    settlePending();
    if (const int pending = prefs().getInt(kPendingDay, 0); pending != 0) {
        display(pending);
        return;
    }
    MyNetworkTime& clock = MyNetworkTime::Instance();
    if (!clock.isNetworkTime) {
        // The menu loads before the time server answers: ask again until it has.
        if (clock.answerPending() && !IsInvoking("Show")) {
            // One retry is scheduled at a time, however often Show is called meanwhile.
            Invoke("Show", 1);
        }
        if (!windowActive()) {
            Hide();
        }
        return;
    }
    const std::int64_t now = clock.GetTimeUTCSecond();
    if (now < rewardTime()) {
        if (!windowActive()) {
            Hide();
        }
        return;
    }
    int day = rewardDay();
    // With NEXT_REWARD at 86400 and a due time of 1000000, a check at 1086399 still gives the
    // stored day and one at 1086400 gives day 1. Day 0 is exempt, since it means that no day was
    // scheduled yet and has to reach the branch below.
    if (day != 0 && now >= rewardTime() + NEXT_REWARD) {
        day = 1;  // a day or more late: the streak starts again
    }
    if (day == 0) {
        prefs().setInt64(kNextPushTime, now + FIRST_REWARD);
        prefs().setInt(kRewardTime, 1);
        prefs().save();
        Hide();
        return;
    }
    const std::shared_ptr<DailyRewardCollection> table = ParseObjects::instance().dailyReward();
    if (!table || table->Templates.empty()) {
        // The document's fault was logged when it was read; the streak waits for a table.
        Hide();
        return;
    }
    if (day < 1 || day > static_cast<int>(table->Templates.size())) {
        eng::Log::warning("daily reward: day " + std::to_string(day) + " is not in data/daily_rewards (" +
                          std::to_string(table->Templates.size()) + " days); day 1 instead");
        // The streak follows the fallback: with a table of 5 days, a stored day 6 shows day 1 and
        // stores day 2 as the next.
        day = 1;
    }
    // One write: the shown day waits for its collect, and the streak moves on.
    prefs().setInt(kPendingDay, day);
    // The number grows with each new day shown and does not restart with the streak, so it tells
    // two showings of the same day apart.
    prefs().setInt(kPendingNumber, prefs().getInt(kPendingNumber, 0) + 1);
    prefs().setInt64(kNextPushTime, now + NEXT_REWARD);
    prefs().setInt(kRewardTime, day <= 6 ? day + 1 : 1);
    prefs().save();
    display(day);
}

void DailyRewardManager::display(int day) {
    const std::shared_ptr<DailyRewardCollection> table = ParseObjects::instance().dailyReward();
    if (!table || day < 1 || day > static_cast<int>(table->Templates.size())) {
        eng::Log::warning("daily reward: day " + std::to_string(day) +
                          " waits for its collect, but data/daily_rewards has no such day; day 1 instead");
        if (!table || table->Templates.empty()) {
            Hide();
            return;
        }
        day = 1;
        // Stored, so that TakeReward, which reads the preference, marks and reports the same day
        // that is shown and paid.
        prefs().setInt(kPendingDay, day);
        prefs().save();
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            continue;
        }
        const bool has = i < table->Templates.size();
        slots[i]->gameObject()->SetActive(has);
        if (has) {
            slots[i]->Set(static_cast<int>(i), day, table->Templates[i]);
        }
    }
    // Kept as a copy, so that the collect does not depend on the table still being loaded.
    currentReward = table->Templates[static_cast<std::size_t>(day - 1)];
    if (CollectButton) {
        CollectButton->setInteractable(true);
    }
    setActive(NotConnection, false);
    setActive(Content, true);
    setWindow(true);
}

void DailyRewardManager::TakeReward() {
    const int day = prefs().getInt(kPendingDay, 0);
    // A day can be pending from an earlier run while currentReward is still empty; it is filled
    // when display runs.
    if (day == 0 || !currentReward) {
        return;
    }
    if (CollectButton) {
        // Disabled before the reward is queued, so that a second press does not queue it again;
        // display enables it.
        CollectButton->setInteractable(false);
    }
    if (day - 1 < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(day - 1)]) {
        slots[static_cast<std::size_t>(day - 1)]->SetCheckmark();
    }
    const int shown = prefs().getInt(kPendingNumber, 0);
    bool committed = false;
    {
        // The queued reward and the record of its collect commit together.
        Veldrin::SaveGeneration generation;
        // The callback sets committed when the generation closes, which is why the block ends
        // before the flag is tested.
        Veldrin::SaveGeneration::onClose([&committed](bool ok) { committed = ok; });
        RewardPanel::Show({}, {ShopTemplateActionsMoney(currentReward->currency, currentReward->amount)}, {},
                          currentReward->currency,
                          Veldrin::Incendent::ActionEntityWhereFromDailyReward("Day" + std::to_string(day)));
        Veldrin::Save::SaveDailyReward::SaveCollected(shown);
    }
    if (committed) {
        prefs().setInt(kPendingDay, 0);
        prefs().save();
        currentReward.reset();
    } else {
        eng::Log::error("daily reward: the collect of day " + std::to_string(day) +
                        " was not saved; the day waits to be collected again");
    }
    Hide();
}

void DailyRewardManager::Hide() {
    // The table is let go at each close, so Show and display fetch it through ParseObjects and
    // hold it just for the call.
    ParseObjects::instance().ClearDailyReward();
    setWindow(false);
    eng::Resources::UnloadUnusedAssets();
}

bool DailyRewardManager::windowActive() const {
    return Window && Window->activeSelf();
}

void DailyRewardManager::setWindow(bool on) {
    setActive(Window, on);
}
