#include "game/world/SpawnBuildingController.h"

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/world/BuildBlock.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(SpawnBuildingController, eng::Component)

using Veldrin::Building::BuildBlock;

void SpawnBuildingController::reflect(eng::Reflector& r) {
    r.field("parent", &SpawnBuildingController::parent);
}

SpawnBuildingController* SpawnBuildingController::instance() {
    return SceneSingleton<SpawnBuildingController>::find();
}

BuildBlock* SpawnBuildingController::GetBuildBlock(int) const {
    return nullptr;
}

std::vector<BuildBlock*> SpawnBuildingController::GetBuildBlock(eng::Vector3, float) const {
    return {};
}

bool SpawnBuildingController::CheckPosition(int, eng::Vector3) const {
    return false;
}

void SpawnBuildingController::BuildingDespawn(int) {}

void SpawnBuildingController::Awake() {}
void SpawnBuildingController::Start() {}
void SpawnBuildingController::OnDestroy() {}
void SpawnBuildingController::OnBuildingSpawn(EventBuildingSpawn&) {}
void SpawnBuildingController::OnBuildingDespawn(EventBuildingDespawn&) {}
