#include "game/quests/AddTimePanel.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::AddTimePanel, eng::Component, "AddTimePanel")

namespace Veldrin::Incendent {

void AddTimePanel::reflect(eng::Reflector& r) {
    r.field("RepeatCostText", &AddTimePanel::RepeatCostText)
        .field("CurrencyImage", &AddTimePanel::CurrencyImage)
        .field("CurrencySprites", &AddTimePanel::CurrencySprites)
        .method("AddTime", &AddTimePanel::AddTime)
        .method("Fail", &AddTimePanel::Fail)
        .method("Hide", &AddTimePanel::Hide);
}

void AddTimePanel::Init(IncendentChecker* engine) {
    _incendentChecker = engine;
}

// To be built with the quest popups.
void AddTimePanel::Show(std::shared_ptr<Incendent> quest) {
    _incendent = std::move(quest);
}
void AddTimePanel::AddTime() {}
void AddTimePanel::Fail() {}
void AddTimePanel::Hide() {}
void AddTimePanel::OnDestroy() {}

}  // namespace Veldrin::Incendent
