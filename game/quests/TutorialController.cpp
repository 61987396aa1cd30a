#include "game/quests/TutorialController.h"

#include "engine/core/Engine.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAnalytics.h"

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

void TutorialController::StartTutorial() {
    // Its step leaves None only here, and the controller lives as long as the game's interface.
    if (IsActive || TutorialStep != TutorialSteps::None) {
        return;
    }
    MyPlayer::instance().AddStartItemsTutorial();
    MyAnalytics::Tutorial(1);
    IsActive = true;
    SetStep(TutorialSteps::Gift);
}
