#include "game/core/SceneLoading.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(SceneLoading, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneLoading::reflect(eng::Reflector&) {}
SceneLoading* SceneLoading::instance() {
    return SceneSingleton<SceneLoading>::find();
}
void SceneLoading::LoadScene(const std::string&, spawnMode) {}
void SceneLoading::LoadAdditiveScene() {}
