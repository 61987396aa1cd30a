#include "game/quests/PanelQuest.h"

#include "engine/core/GameObject.h"
#include "game/quests/MenuQuestContainer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::PanelQuest, eng::Component, "PanelQuest")

namespace Veldrin::Incendent {

void PanelQuest::reflect(eng::Reflector& r) {
    r.field("QuestContainer", &PanelQuest::QuestContainer)
        .method("Hide", &PanelQuest::Hide)
        .method("UpdateQuestScroll", &PanelQuest::UpdateQuestScroll);
}

void PanelQuest::Hide() {
    gameObject()->SetActive(false);
}

void PanelQuest::UpdateQuestScroll() {}

}  // namespace Veldrin::Incendent
