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

BuildBlock* SpawnBuildingController::GetBuildBlock(int id) const {
    for (const auto& ref : buildings) {
        if (BuildBlock* piece = ref.get(); piece && piece->uniqueId == id) {
            return piece;
        }
    }
    return nullptr;
}

std::vector<BuildBlock*> SpawnBuildingController::GetBuildBlock(eng::Vector3 point, float radius) const {
    std::vector<BuildBlock*> near;
    for (const auto& ref : buildings) {
        if (BuildBlock* piece = ref.get();
            piece && (piece->GetPosition() - point).sqrMagnitude() <= radius * radius) {
            near.push_back(piece);
        }
    }
    return near;
}

bool SpawnBuildingController::CheckPosition(int kind, eng::Vector3 point) const {
    for (const auto& ref : buildings) {
        const BuildBlock* piece = ref.get();
        if (piece && (kind == -1 || piece->buildType == kind) &&
            (piece->GetRealPosition() - point).sqrMagnitude() < 1) {
            return true;
        }
    }
    return false;
}

void SpawnBuildingController::BuildingDespawn(int) {}

void SpawnBuildingController::Awake() {}
void SpawnBuildingController::Start() {}
void SpawnBuildingController::OnDestroy() {}
void SpawnBuildingController::OnBuildingSpawn(EventBuildingSpawn&) {}
void SpawnBuildingController::OnBuildingDespawn(EventBuildingDespawn&) {}
