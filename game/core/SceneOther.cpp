#include "game/core/SceneOther.h"

ENGINE_REGISTER_COMPONENT(SceneOther, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneOther::reflect(eng::Reflector&) {}
