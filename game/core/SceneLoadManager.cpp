#include "game/core/SceneLoadManager.h"

ENGINE_REGISTER_COMPONENT(SceneLoadManager, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SceneLoadManager::reflect(eng::Reflector&) {}
void SceneLoadManager::LoadSceneList(const std::string&) {}
void SceneLoadManager::AfterLoadGame() {}
