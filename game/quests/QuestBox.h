#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/quests/QuestIndicatorState.h"
#include "game/quests/QuestMainScroll.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class IncendentChecker;
class PanelQuest;
class TimerAlarm;

// One cell of the quest list: the quest's icon and name, its progress or its claim button, its reward
// icons and its indicator or countdown. A touch selects the quest, or opens the popup that sells its
// repeat or its extra time.
class QuestBox : public eng::Component {
    ENGINE_COMPONENT(QuestBox)
public:
    static constexpr int kRewardSlots = 8;

    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> QuestImage;
    eng::Ref<eng::Image> QuestImageBack;
    int Index = -1;
    eng::Ref<eng::Image> Indicator;
    eng::Ref<eng::Image> ProgressBar;
    eng::Ref<eng::Text> QuestNameText;
    eng::Ref<eng::Image> QuestPlank;
    eng::Ref<eng::Text> TimerText;
    eng::Ref<eng::GameObject> ProgressContainer;
    eng::Ref<eng::Button> ClaimButton;
    eng::Ref<eng::Text> ProgressPercent;
    eng::Ref<TimerAlarm> Alarm;
    std::shared_ptr<::Veldrin::Incendent::Incendent> Incendent;
    std::vector<eng::Ref<eng::Image>> RewardImages;
    eng::ReactiveProperty<std::string> ImagePath;
    eng::ReactiveProperty<QuestIndicatorState> IndicatorState{QuestIndicatorState::Null};
    QuestMainScroll* Scroll = nullptr;
    eng::ReactiveProperty<bool> Selected{false};
    eng::ReactiveProperty<std::string> Name;
    eng::ReactiveProperty<float> Progress{0.0f};
    std::array<eng::ReactiveProperty<std::string>, kRewardSlots> RewardImagePaths;
    std::shared_ptr<eng::Sprite> SelectedSprite;
    std::shared_ptr<eng::Sprite> NotSelectedSprite;
    std::shared_ptr<eng::Sprite> SelectedBack;
    std::shared_ptr<eng::Sprite> NotSelectedBack;

    // Shows the model's quest: every part of the cell follows.
    void Bind(const QuestMainScroll::QuestModel& model, QuestMainScroll* scroll);
    // The cell's touch: selects its quest, or opens the popup its state calls for.
    void Selection();
    void ProcessIndicators(QuestIndicatorState state);
    // Whether the countdown ticks now.
    bool counting() const { return !_ticker.IsDisposed(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void showImage(const std::string& path);
    void showName(const std::string& name);
    void showProgress(float progress);
    void showSelected(bool selected);
    void showReward(int slot, const std::string& path);
    void tick();
    void stopTicker();
    ::Veldrin::Incendent::IncendentChecker* engine() const;
    Veldrin::Timer::TimerChecker* timers() const;
    PanelQuest* window() const;

    eng::CompositeDisposable _disposables;
    eng::Disposable _indicatorSubscription;
    eng::Disposable _ticker;
    eng::Disposable _enableCheck;
};

}  // namespace Veldrin::Incendent
