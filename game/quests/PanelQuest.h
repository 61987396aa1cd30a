#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "engine/fx/Tween.h"
#include "game/quests/QuestPresenter.h"

namespace eng {
class Button;
class DiContainer;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace eng

namespace Veldrin::Incendent {

class AddTimePanel;
class MenuQuestContainer;
class QuestInfoPanel;
class QuestMainScroll;
class RepeatPanel;

// The full-screen quest window: the list of the slot's quests beside the detail panel of the selected
// one. It pauses the game while open and closes with a shrink.
class PanelQuest : public QuestPresenter {
    ENGINE_COMPONENT(PanelQuest)
public:
    static void reflect(eng::Reflector& r);

    // Seconds of the grow on show and of the shrink on hide, real time.
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kHideSeconds = 0.35f;
    // Real-time delays: the list's rebind after a refresh, the cell's mark after a selection.
    static constexpr float kRebindDelay = 0.02f;
    static constexpr float kMarkDelay = 0.05f;
    // Frames a pressed tab other than the first stays drawn before the first comes back.
    static constexpr int kTabReturnFrames = 3;

    // The dimming backdrop shown while the window is open.
    eng::Ref<eng::GameObject> Background;
    eng::Ref<QuestMainScroll> MainScroll;
    // The window's root element, grown on show and shrunk on hide.
    eng::Ref<eng::RectTransform> MainWindowTransform;
    eng::Ref<QuestInfoPanel> InfoPanel;
    // The HUD quest container whose list follows this window's.
    eng::Ref<MenuQuestContainer> QuestContainer;
    eng::Ref<::Veldrin::Incendent::RepeatPanel> RepeatPanel;
    eng::Ref<::Veldrin::Incendent::AddTimePanel> AddTimePanel;
    eng::Ref<eng::Button> BtnNext;
    eng::Ref<eng::Button> BtnPrev;
    std::shared_ptr<eng::Sprite> ButtonToggleInActiveSprite;
    std::shared_ptr<eng::Sprite> ButtonToggleActiveSprite;
    std::vector<std::shared_ptr<eng::Sprite>> ButtonIconInActiveSprites;
    std::vector<std::shared_ptr<eng::Sprite>> ButtonIconActiveSprites;
    // Each tab's background and icon, one per tab.
    std::vector<eng::Ref<eng::Image>> ButtonFolderToggles;
    std::vector<eng::Ref<eng::Image>> ButtonFolderIcons;
    // The active tab is drawn over the list, the others under it.
    eng::Ref<eng::Transform> AboveScroller;
    eng::Ref<eng::Transform> BelowScroller;
    eng::ReactiveProperty<int> ToggleIndex{-1};

    using QuestPresenter::Init;
    void Init(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers,
              MenuQuestContainer* container, QuestInfoPanel* infoPanel);
    void inject(eng::DiContainer& container);

    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // Whether the window is open (from Show until its shrink has ended).
    bool isOpen() const { return open_; }
    void ButtonToggle(int i);
    void PrevButton();
    void NextButton();
    // No quest selected: every cell loses its mark, QuestIndex -1.
    void DeselectQuest();
    void ClaimReward(const std::shared_ptr<Incendent>& quest);
    void UpdateQuestScroll() override;
    // Selects a quest by itself rather than by a place in the list, which a refresh may have changed.
    void SelectQuest(const std::shared_ptr<Incendent>& quest);
    // The quest the detail panel shows as the selection, or null: the list's frame goes to its cell,
    // wherever a drag or a new order has put it.
    std::shared_ptr<Incendent> selectedQuest() const;
    bool isSelected(const std::shared_ptr<Incendent>& quest) const;
    // Brings the shown cells' progress and claim up to the quests' (once a second while open).
    void UpdateProgress();

private:
    void onQuestIndex(int index);
    void moveSelection(int step);
    void onToggleIndex(int index);
    void onHidden();
    void subscribeToSlot();
    int positionOf(const std::shared_ptr<Incendent>& quest) const;
    // After a new order: QuestIndex follows the selected quest to its new place, without showing it
    // again or moving the list.
    void followSelection();

    bool open_ = false;
    bool initialised_ = false;
    // The quest the detail panel was last given: a tap on another quest at the same place shows it.
    std::shared_ptr<Incendent> shownQuest_;
    eng::Tween scaleTween_;
    // Set while QuestIndex only follows the selected quest to its new place.
    bool following_ = false;
    // One progress ticker while the window is open.
    eng::Disposable progressTicker_;
    eng::Disposable rebind_;
    eng::Disposable mark_;
    eng::Disposable tabReturn_;
    eng::CompositeDisposable subscriptions_;
};

}  // namespace Veldrin::Incendent
