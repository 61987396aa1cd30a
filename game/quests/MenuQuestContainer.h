#pragma once

#include "engine/core/Ref.h"
#include "game/quests/QuestPresenter.h"

namespace Veldrin::Incendent {

class AddTimePanel;
class PanelQuest;
class RepeatPanel;

// The HUD's quest corner: the quest window's button, the summary indicator of the most urgent quest,
// and the strip of the running quests that folds out and in.
class MenuQuestContainer : public QuestPresenter {
    ENGINE_COMPONENT(MenuQuestContainer)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<::Veldrin::Incendent::PanelQuest> PanelQuest;
    eng::Ref<::Veldrin::Incendent::RepeatPanel> RepeatPanel;
    eng::Ref<::Veldrin::Incendent::AddTimePanel> AddTimePanel;

    void Init(::Veldrin::Incendent::IncendentChecker* engine, ::Veldrin::Incendent::PanelQuest* window,
              Veldrin::Timer::TimerChecker* timers);
    void UpdateQuestScroll() override;
    void OpenScroller();
    void CloseScroller();
    // Opens the quest window and hides its detail panel directly.
    void PanelQuestShow();
};

}  // namespace Veldrin::Incendent
