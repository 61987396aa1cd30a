#include "game/quests/QuestInfoPanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/quests/Incendent.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestInfoPanel, eng::Component, "QuestInfoPanel")

namespace Veldrin::Incendent {

void QuestInfoPanel::reflect(eng::Reflector& r) {
    r.method("Hide", &QuestInfoPanel::Hide);
}

// To be built with the detail panel.
void QuestInfoPanel::Init(IncendentChecker*, PanelQuest*, Veldrin::Timer::TimerChecker*) {}

void QuestInfoPanel::Show(std::shared_ptr<Incendent> quest) {
    CurrentIncendent = std::move(quest);
    gameObject()->SetActive(true);
}

void QuestInfoPanel::Hide() {
    gameObject()->SetActive(false);
}

void QuestInfoPanel::UpdateInfo() {}
void QuestInfoPanel::UpdatePercentage() {}
void QuestInfoPanel::UpdateConditionScroll() {}
void QuestInfoPanel::SkipAction(Action&) {}

}  // namespace Veldrin::Incendent
