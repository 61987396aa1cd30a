#include "game/core/SceneOption.h"

ENGINE_REGISTER_COMPONENT(SceneOption, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneOption::reflect(eng::Reflector&) {}
