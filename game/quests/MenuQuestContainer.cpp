#include "game/quests/MenuQuestContainer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MenuQuestContainer, eng::Component, "MenuQuestContainer")

namespace Veldrin::Incendent {

void MenuQuestContainer::reflect(eng::Reflector& r) {
    r.method("UpdateQuestScroll", &MenuQuestContainer::UpdateQuestScroll);
}

void MenuQuestContainer::UpdateQuestScroll() {}

}  // namespace Veldrin::Incendent
