#include "game/persistence/SaveManager.h"

ENGINE_REGISTER_COMPONENT(SaveManager, eng::Component)

// Placeholder bodies; filled in by the scene-flow work.
void SaveManager::reflect(eng::Reflector&) {}
void SaveManager::SaveGame(std::function<void()>) {}
void SaveManager::SaveData(std::function<void()>) {}
void SaveManager::SaveSceneData() {}
void SaveManager::LoadGame(bool) {}
void SaveManager::NewGame(int, Difficult) {}
void SaveManager::SetPlayerOnPosition(SpawnTypes) {}
void SaveManager::BtnResurrectClick() {}
void SaveManager::BtnMoveToBedClick() {}
