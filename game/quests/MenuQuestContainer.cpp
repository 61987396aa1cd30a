#include "game/quests/MenuQuestContainer.h"

#include "game/quests/AddTimePanel.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/RepeatPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MenuQuestContainer, Veldrin::Incendent::QuestPresenter,
                                "MenuQuestContainer")

namespace Veldrin::Incendent {

void MenuQuestContainer::reflect(eng::Reflector& r) {
    r.field("PanelQuest", &MenuQuestContainer::PanelQuest)
        .field("RepeatPanel", &MenuQuestContainer::RepeatPanel)
        .field("AddTimePanel", &MenuQuestContainer::AddTimePanel)
        .method("UpdateQuestScroll", &MenuQuestContainer::UpdateQuestScroll)
        .method("OpenScroller", &MenuQuestContainer::OpenScroller)
        .method("CloseScroller", &MenuQuestContainer::CloseScroller)
        .method("PanelQuestShow", &MenuQuestContainer::PanelQuestShow);
}

void MenuQuestContainer::Init(::Veldrin::Incendent::IncendentChecker* engine,
                              ::Veldrin::Incendent::PanelQuest* window,
                              Veldrin::Timer::TimerChecker* timers) {
    QuestPresenter::Init(engine, timers);
    PanelQuest = window;
}

// To be built with the HUD's quest corner.
void MenuQuestContainer::UpdateQuestScroll() {}
void MenuQuestContainer::OpenScroller() {}
void MenuQuestContainer::CloseScroller() {}
void MenuQuestContainer::PanelQuestShow() {}

}  // namespace Veldrin::Incendent
