#include "game/core/SceneLoader.h"

ENGINE_REGISTER_COMPONENT(SceneLoader, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneLoader::reflect(eng::Reflector&) {}
void SceneLoader::Start() {}
