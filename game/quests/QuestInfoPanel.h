#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Tween.h"

namespace eng {
class Button;
class DiContainer;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace Veldrin::Quest {
class ChestGlow;
}

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class Action;
class Incendent;
class IncendentChecker;
class PanelQuest;
class QuestConditionsScroll;
class TimerAlarm;

// The quest window's detail panel: the selected quest's picture, texts, rewards, progress or countdown,
// the claim, and the list of its actions with their paid skips.
class QuestInfoPanel : public eng::Component {
    ENGINE_COMPONENT(QuestInfoPanel)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* WHAT_PLACER = "&what&";
    static constexpr const char* FROM_PLACER = "&from&";
    static constexpr const char* WITH_PLACER = "&wherewith&";
    static constexpr int kRewardSlots = 6;

    eng::Ref<QuestConditionsScroll> ConditonScroll;
    // The quest shown; null while none is.
    std::shared_ptr<Incendent> CurrentIncendent;
    eng::Ref<eng::Image> QuestImage;
    eng::Ref<eng::Text> QuestCaptionText;
    eng::Ref<eng::Text> QuestDescriptionText;
    eng::Ref<eng::Image> ProgressBar;
    std::vector<eng::Ref<eng::Image>> RewardImages;
    // Indexed as RewardImages.
    std::vector<eng::Ref<eng::Text>> RewardCountText;
    eng::Ref<TimerAlarm> Alarm;
    eng::Ref<eng::GameObject> ProgressContainer;
    eng::Ref<eng::Button> ClaimButton;
    eng::Ref<eng::Text> ProgressPercent;
    eng::Ref<eng::Text> TimerText;
    eng::Ref<eng::GameObject> TimerBack;
    eng::Ref<eng::GameObject> ActiveClaimText;
    eng::Ref<eng::GameObject> InActiveClaimText;
    eng::Ref<::Veldrin::Incendent::IncendentChecker> IncendentChecker;
    eng::Ref<PanelQuest> _panelQuest;
    eng::Ref<Veldrin::Timer::TimerChecker> _timerChecker;
    // What the entrance moves.
    eng::Ref<eng::RectTransform> RewardContainer;
    eng::Ref<eng::RectTransform> GrayBack;
    eng::Ref<eng::RectTransform> RewardCaptionImage;
    eng::Ref<eng::RectTransform> CaptionContainer;
    eng::Ref<Veldrin::Quest::ChestGlow> Glow;
    // The ease of the slide-in, by name.
    std::string InCurve = "OutCubic";
    // Released on every hide: the one-second progress ticker.
    eng::CompositeDisposable _disposables;

    void Init(::Veldrin::Incendent::IncendentChecker* engine, PanelQuest* window,
              Veldrin::Timer::TimerChecker* timers);
    void inject(eng::DiContainer& container);
    void Show(std::shared_ptr<Incendent> quest);
    void Hide();
    void UpdateInfo();
    void UpdatePercentage();
    void UpdateConditionScroll();
    // Pays to skip one action of the shown quest, then rebuilds the action list.
    void SkipAction(Action& action);
    // The claim button's click.
    void ClaimClick();
    // The description key's text with the entity names of the first completion condition filled in.
    std::string CheckPlacers(const std::string& key) const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void playEntrance();
    void showRewards();
    // The quest is in the slot's completed list and its reward not yet taken.
    bool claimable() const;
    bool started() const;

    eng::Disposable _ticker;
    eng::Sequence _entrance;
};

}  // namespace Veldrin::Incendent
