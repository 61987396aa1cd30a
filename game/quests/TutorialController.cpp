#include "game/quests/TutorialController.h"

#include "engine/core/Engine.h"

ENGINE_REGISTER_COMPONENT(TutorialController, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { TutorialController::instance = nullptr; }), true);
}  // namespace

void TutorialController::reflect(eng::Reflector& r) {
    r.field("IsActive", &TutorialController::IsActive);
}

void TutorialController::Awake() {
    instance = this;
}

TutorialController::~TutorialController() {
    if (instance == this) {
        instance = nullptr;
    }
}

bool TutorialController::IsAt(TutorialSteps step) {
    return instance && instance->TutorialStep == step;
}

bool TutorialController::IsActiveAt(TutorialSteps step) {
    return instance && instance->IsActive && instance->TutorialStep == step;
}
