#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/quests/QuestPresenter.h"

namespace Veldrin::Incendent {

class MenuQuestContainer;
class QuestInfoPanel;

// The full-screen quest window: the list of the slot's quests beside the detail panel of the selected
// one. It pauses the game while open and closes with a shrink.
class PanelQuest : public QuestPresenter {
    ENGINE_COMPONENT(PanelQuest)
public:
    static void reflect(eng::Reflector& r);

    // The HUD quest container whose list follows this window's.
    eng::Ref<MenuQuestContainer> QuestContainer;
    eng::Ref<QuestInfoPanel> InfoPanel;

    void Init(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers,
              MenuQuestContainer* container, QuestInfoPanel* infoPanel);
    void Show();
    void Hide();
    void ButtonToggle(int i);
    void PrevButton();
    void NextButton();
    // No quest selected: every cell loses its mark, QuestIndex -1.
    void DeselectQuest();
    void ClaimReward(const std::shared_ptr<Incendent>& quest);
    void UpdateQuestScroll() override;
    // Selects a quest by itself rather than by a place in the list, which a refresh may have changed.
    void SelectQuest(const std::shared_ptr<Incendent>& quest);
};

}  // namespace Veldrin::Incendent
