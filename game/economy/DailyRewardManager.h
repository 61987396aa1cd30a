#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/DailyRewardTemplate.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class EventUILoaded;
class PanelDailyRewardSlot;

// The seven-day login reward and its window. A day falls due on network time: the first an hour after
// the first check that finds network time, each later one a day after the one before was shown; a
// player back a day or more after a day fell due starts again at day 1, and day 7 is followed by day 1.
// The shown day waits (a pending-day preference) until its collect button queues its reward for the
// reward panel, so a closed window or a kill loses nothing: the pending day shows again, with or without
// network time. The check runs when the menu's or the island's UI has loaded, and again each second
// while the time server has not answered.
class DailyRewardManager : public eng::Component {
    ENGINE_COMPONENT(DailyRewardManager)
public:
    static void reflect(eng::Reflector& r);

    static constexpr int FIRST_REWARD_TEST = 5;
    static constexpr int NEXT_REWARD_TEST = 5;
    static constexpr int FIRST_REWARD_BUILD = 3600;
    static constexpr int NEXT_REWARD_BUILD = 86400;

    // Preference keys. The next due time is network seconds since 1900-01-01.
    static constexpr const char* kNextPushTime = "NextPushTime";
    static constexpr const char* kRewardTime = "RewardTime";
    // The day shown and not yet collected (0: none), and the running number of that showing, which the
    // save records keep at its collect.
    static constexpr const char* kPendingDay = "RewardPendingDay";
    static constexpr const char* kPendingNumber = "RewardPendingNumber";

    // Check for a due day every second (set in the scene).
    bool isTest = false;
    // The window: the reward content or the no-connection notice, over a dark backdrop.
    eng::Ref<eng::GameObject> Window;
    eng::Ref<eng::GameObject> Content;
    eng::Ref<eng::GameObject> NotConnection;
    eng::Ref<eng::Button> CollectButton;
    std::vector<eng::Ref<PanelDailyRewardSlot>> slots;

    int FIRST_REWARD = FIRST_REWARD_BUILD;
    int NEXT_REWARD = NEXT_REWARD_BUILD;
    std::optional<DailyRewardTemplate> currentReward;

    static std::int64_t rewardTime();
    static void rewardTime(std::int64_t value);
    static int rewardDay();
    static void rewardDay(int value);

    // Sets the delays and starts listening for the UI's load.
    void Init();
    // Checks for a due day and shows it; shows a day that waits for its collect again.
    void Show();
    // Closes the window; a shown day stays pending.
    void Hide();
    // The collect button: queues the shown day's reward in one save generation with the record of it.
    void TakeReward();
    // The window with the notice that the reward needs network time (not on iOS). Nothing opens it at
    // a load: offline, it would stand over the menu at every start.
    void ShowNotConnection();

    void OnDestroy() override;

private:
    void OnUILoaded(EventUILoaded& e);
    void display(int day);
    bool windowActive() const;
    void setWindow(bool on);
    // A pending day whose collect committed before a kill is not pending any more.
    static void settlePending();

    bool listening_ = false;
};
