#include "game/quests/RepeatPanel.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::RepeatPanel, eng::Component, "RepeatPanel")

namespace Veldrin::Incendent {

void RepeatPanel::reflect(eng::Reflector& r) {
    r.field("RepeatCostText", &RepeatPanel::RepeatCostText)
        .field("CurrencyImage", &RepeatPanel::CurrencyImage)
        .field("CurrencySprites", &RepeatPanel::CurrencySprites)
        .method("RepeatQuest", &RepeatPanel::RepeatQuest)
        .method("Hide", &RepeatPanel::Hide);
}

void RepeatPanel::Init(IncendentChecker* engine) {
    _incendentChecker = engine;
}

// To be built with the quest popups.
void RepeatPanel::Show(std::shared_ptr<Incendent> quest) {
    _incendent = std::move(quest);
}
void RepeatPanel::RepeatQuest() {}
void RepeatPanel::Hide() {}
void RepeatPanel::OnDestroy() {}

}  // namespace Veldrin::Incendent
