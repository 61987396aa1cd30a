#include "game/quests/PanelQuest.h"

#include "engine/core/GameObject.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/QuestInfoPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::PanelQuest, Veldrin::Incendent::QuestPresenter,
                                "PanelQuest")

namespace Veldrin::Incendent {

void PanelQuest::reflect(eng::Reflector& r) {
    r.field("QuestContainer", &PanelQuest::QuestContainer)
        .field("InfoPanel", &PanelQuest::InfoPanel)
        .method("Show", &PanelQuest::Show)
        .method("Hide", &PanelQuest::Hide)
        .method("ButtonToggle", &PanelQuest::ButtonToggle)
        .method("PrevButton", &PanelQuest::PrevButton)
        .method("NextButton", &PanelQuest::NextButton)
        .method("DeselectQuest", &PanelQuest::DeselectQuest)
        .method("UpdateQuestScroll", &PanelQuest::UpdateQuestScroll);
}

void PanelQuest::Init(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers,
                      MenuQuestContainer* container, QuestInfoPanel* infoPanel) {
    QuestPresenter::Init(engine, timers);
    QuestContainer = container;
    InfoPanel = infoPanel;
}

// To be built with the quest window.
void PanelQuest::Show() {}

void PanelQuest::Hide() {
    gameObject()->SetActive(false);
}

void PanelQuest::ButtonToggle(int) {}
void PanelQuest::PrevButton() {}
void PanelQuest::NextButton() {}
void PanelQuest::DeselectQuest() {}
void PanelQuest::ClaimReward(const std::shared_ptr<Incendent>&) {}
void PanelQuest::UpdateQuestScroll() {}
void PanelQuest::SelectQuest(const std::shared_ptr<Incendent>&) {}

}  // namespace Veldrin::Incendent
