#include "game/world/SpawnBuildingController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildScript.h"
#include "game/world/PullObjects.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(SpawnBuildingController, eng::Component)

using Veldrin::Building::BuildBlock;

namespace {
// Closer than this is the same point (the bed piece is recognised by where it stands).
constexpr float kSamePoint = 0.00001f;
}  // namespace

void SpawnBuildingController::reflect(eng::Reflector& r) {
    r.field("parent", &SpawnBuildingController::parent);
}

SpawnBuildingController* SpawnBuildingController::instance() {
    if (SceneIsland::instance) {
        if (SpawnBuildingController* own = SceneIsland::instance->spawnBuildingController.get()) {
            return own;
        }
    }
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

void SpawnBuildingController::BuildingDespawn(int id) {
    auto found = std::find_if(buildings.begin(), buildings.end(), [id](const eng::Ref<BuildBlock>& piece) {
        return piece && piece->uniqueId == id;
    });
    if (found == buildings.end()) {
        return;
    }
    BuildBlock* piece = found->get();
    buildings.erase(found);
    MyPlayer& player = MyPlayer::instance();
    if (player.bedRegisterPosition != eng::Vector3() &&
        eng::Vector3::distance(piece->transform()->position(), player.bedRegisterPosition) < kSamePoint) {
        player.DeleteBedPosition();
    }
    PullObjects::Return(piece->gameObject(), false);
}

void SpawnBuildingController::Awake() {
    if (!listening_) {
        Events::instance().AddListener(this, &SpawnBuildingController::OnBuildingSpawn);
        Events::instance().AddListener(this, &SpawnBuildingController::OnBuildingDespawn);
        listening_ = true;
    }
    if (SceneIsland::instance && !SceneIsland::instance->spawnBuildingController) {
        SceneIsland::instance->spawnBuildingController = eng::Ref<SpawnBuildingController>(this);
    }
}

void SpawnBuildingController::Start() {
    StartCoroutine(CheckDespawnRoutine());
}

void SpawnBuildingController::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &SpawnBuildingController::OnBuildingSpawn);
        Events::instance().RemoveListener(this, &SpawnBuildingController::OnBuildingDespawn);
        listening_ = false;
    }
}

void SpawnBuildingController::OnBuildingSpawn(EventBuildingSpawn& e) {
    if (!e.building) {
        return;
    }
    BuildScript* factory = BuildScript::instance();
    if (!factory) {
        eng::Log::warning("SpawnBuildingController: no build mode to make building " +
                          std::to_string(e.building->buildingUniqueId) + " with; not placed");
        return;
    }
    eng::GameObject* under = parent ? parent.get() : gameObject();
    if (BuildBlock* piece = factory->BuildingSpawn(*e.building, under->transform())) {
        buildings.emplace_back(piece);
    }
}

void SpawnBuildingController::OnBuildingDespawn(EventBuildingDespawn& e) {
    BuildingDespawn(e.id);
}

// The first check runs at once; WaitForSeconds counts game time, so a time scale of 0 holds it.
eng::Routine SpawnBuildingController::CheckDespawnRoutine() {
    for (;;) {
        MyPlayer& player = MyPlayer::instance();
        player.buildings.CheckDespawn(player.statistic ? player.statistic->time : 0);
        co_await eng::WaitForSeconds{WAIT_TIME};
    }
}
