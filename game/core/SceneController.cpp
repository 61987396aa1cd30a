#include "game/core/SceneController.h"

ENGINE_REGISTER_COMPONENT(SceneController, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneController::reflect(eng::Reflector&) {}
void SceneController::EnableDinoButtons(bool) {}
