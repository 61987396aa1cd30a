#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/quests/QuestPresenter.h"

namespace eng {
class Button;
class DiContainer;
class Image;
class RectTransform;
class Transform;
}  // namespace eng

namespace Veldrin::Incendent {

class AddTimePanel;
class MainScreenQuestScroll;
class PanelQuest;
class RepeatPanel;

// The HUD's quest corner: the quest window's button, the summary indicator of the most urgent quest,
// and the strip of the running quests that folds out and in.
class MenuQuestContainer : public QuestPresenter {
    ENGINE_COMPONENT(MenuQuestContainer)
public:
    static void reflect(eng::Reflector& r);

    // The strip's height folded out and folded in, in the container's units.
    static constexpr float kOpenHeight = 260;
    static constexpr float kClosedHeight = 50;

    eng::Ref<eng::Button> OpenScrollButton;
    eng::Ref<eng::Button> CloseScrollButton;
    eng::Ref<eng::Button> OpenMenuButton;
    eng::Ref<::Veldrin::Incendent::RepeatPanel> RepeatPanel;
    eng::Ref<::Veldrin::Incendent::AddTimePanel> AddTimePanel;
    eng::Ref<::Veldrin::Incendent::PanelQuest> PanelQuest;
    eng::Ref<eng::Image> Indicator;
    // The most urgent state of the presented quests.
    eng::ReactiveProperty<QuestIndicatorState> IndicatorState{QuestIndicatorState::Null};
    eng::Ref<MainScreenQuestScroll> MainScroll;
    eng::Ref<eng::Transform> OpenScrollTransform;
    eng::Ref<eng::Transform> OpenMenuTransform;
    eng::Ref<eng::Transform> AppleQuestBoxTransform;

    using QuestPresenter::Init;
    void Init(::Veldrin::Incendent::IncendentChecker* engine, ::Veldrin::Incendent::PanelQuest* window,
              Veldrin::Timer::TimerChecker* timers);
    // Also takes the popups the installer binds, where the content set none.
    void inject(eng::DiContainer& container);
    void UpdateQuestScroll() override;
    void OpenScroller();
    void CloseScroller();
    // Opens the quest window and hides its detail panel directly.
    void PanelQuestShow();
    // The quest window's button: the engine checks its quests, then the window opens.
    void OpenMenu();
    QuestIndicatorState CheckIndicatorState(const std::vector<std::shared_ptr<Incendent>>& quests);
    static bool CheckIndicatorByState(const std::vector<QuestIndicatorState>& states,
                                      QuestIndicatorState state);
    // The first of Time, Alert, Question, Complete, Repeat that the states hold; else None.
    static QuestIndicatorState SummaryOf(const std::vector<QuestIndicatorState>& states);
    // The indicator's picture for a state; null for None and Null.
    static const char* IndicatorSprite(QuestIndicatorState state);
    void CompleteJolting();
    void StartMenuShakeAnimation();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void showIndicator(QuestIndicatorState state);
    void setHeight(float height);
    void click();

    eng::Ref<eng::RectTransform> _rect;
    eng::CompositeDisposable _disposables;
};

}  // namespace Veldrin::Incendent
