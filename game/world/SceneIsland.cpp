/*
 * Brings a region to life when its root component wakes. Awake runs Init, which publishes the
 * static instance, looks up the scene definition by region name, loads the player template and
 * calls SpawnPlayer. A failed lookup or load is logged and the remaining steps still run, so
 * CurrentScene, playerTemplate and the player can each be missing afterwards. The destructor
 * withdraws the published pointer.
 */
#include "game/world/SceneIsland.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/animals/TameManager.h"
#include "game/core/AverageFPS.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneLoading.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCameraController.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/FindStaticObjects.h"
#include "game/world/SpawnBuildingController.h"
#include "game/world/SpawnResourceController.h"

ENGINE_REGISTER_COMPONENT(SceneIsland, eng::Component)

namespace {
// The comma expression registers the hook during static initialization and yields true only to
// give the constant a value. The hook clears the static pointer, which would otherwise outlive an
// engine reset.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneIsland::instance = nullptr; }), true);
}  // namespace

void SceneIsland::reflect(eng::Reflector& r) {
    r.field("Region", &SceneIsland::Region)
        .field("PlayerParent", &SceneIsland::PlayerParent)
        .field("saveManager", &SceneIsland::saveManager)
        .field("cameraController", &SceneIsland::cameraController)
        .field("averageFPS", &SceneIsland::averageFPS)
        .field("groundPlane", &SceneIsland::groundPlane)
        .field("SpawnPoint", &SceneIsland::SpawnPoint)
        .field("CameraScreenShot", &SceneIsland::CameraScreenShot)
        .field("GateSpawnPoints", &SceneIsland::GateSpawnPoints)
        .field("spawnResourceController", &SceneIsland::spawnResourceController)
        .field("spawnAnimalController", &SceneIsland::spawnAnimalController)
        .field("tameManager", &SceneIsland::tameManager)
        .field("StaticObjects", &SceneIsland::StaticObjects)
        .field("spawnBuildingController", &SceneIsland::spawnBuildingController)
        .field("consoleObj", &SceneIsland::consoleObj)
        .field("fpsObj", &SceneIsland::fpsObj);
}

void SceneIsland::Awake() {
    Init();
}

void SceneIsland::Init() {
    // Published before anything else, so code reached from SpawnPlayer already finds the root.
    instance = this;
    if (Region.empty()) {
        eng::Log::error("Missing region name");
    }
    std::shared_ptr<SceneCollection> scenes = ParseObjects::instance().scene();
    CurrentScene = scenes ? scenes->GetScene(Region) : nullptr;
    // An empty region name has already been reported above, so only a named region without an
    // entry is logged here.
    if (!CurrentScene && !Region.empty()) {
        eng::Log::error("SceneIsland: region \"" + Region + "\" has no entry in data/scenes");
    }
    // For example "prefab/Player/PersonCharacter-Low" when isLow is set, and the bare path
    // otherwise.
    const std::string path = std::string(kPlayerTemplate) + (QualityManager::isLow ? "-Low" : "");
    playerTemplate = eng::Resources::Load<eng::Template>(path);
    SpawnPlayer();
    SceneLoader::LoadedInMenu = false;
}

// Returns null without a log when the player did not come through a gate or the region lists no
// gate points. A gate arrival with no matching point is logged, and the caller then falls back to
// the bed or the spawn point. The first point with the wanted name wins, and empty references in
// the list are skipped.
eng::GameObject* SceneIsland::ArrivalGatePoint() const {
    const SceneLoading* loading = SceneLoading::instance();
    if (!loading || loading->SpawnMode != SceneLoading::spawnMode::GATE || GateSpawnPoints.empty()) {
        return nullptr;
    }
    std::shared_ptr<Veldrin::Save::SaveTemp> temp = ParseObjects::instance().Temp();
    const std::string from = temp && temp->playerRegion ? *temp->playerRegion : std::string();
    // A player coming from a region called "Forest" is looked for at "Spawn_Point_Forest". The
    // names must match exactly, so renaming a region means renaming the points in its neighbours
    // too.
    const std::string wanted = kGateSpawnPrefix + from;
    for (const eng::Ref<eng::GameObject>& point : GateSpawnPoints) {
        if (point && point->name() == wanted) {
            return point.get();
        }
    }
    eng::Log::warning("SceneIsland: region \"" + Region + "\" has no gate point \"" + wanted +
                      "\"; the player starts at the bed or the spawn point");
    return nullptr;
}

void SceneIsland::SpawnPlayer() {
    if (!playerTemplate) {
        eng::Log::error("SceneIsland: the player template did not load; region \"" + Region +
                        "\" has no player");
        return;
    }
    eng::GameObject* made = eng::Instantiate(*playerTemplate);
    if (!made) {
        eng::Log::error("SceneIsland: the player template could not be placed; region \"" + Region +
                        "\" has no player");
        return;
    }
    if (UserControlPerson* control = made->GetComponent<UserControlPerson>()) {
        // The controller is handed this root before the character is placed, so its Init must not
        // rely on the final position.
        control->Init(this);
    } else {
        eng::Log::error("SceneIsland: the player template has no UserControlPerson");
        // With no controller to take the root, the bare object is at least recorded here.
        player = eng::Ref<eng::GameObject>(made);
    }

    eng::Transform* body = made->transform();
    const MyPlayer& me = MyPlayer::instance();
    // The order is the priority: an arrival gate beats the bed, and the bed beats the spawn point.
    // If none applies, the character stays where Instantiate put it and is still hung under the
    // region below.
    if (const eng::GameObject* gate = ArrivalGatePoint()) {
        body->setPosition(gate->transform()->position());
        body->setRotation(gate->transform()->rotation());
    } else if (me.bedPosition != eng::Vector3() && me.bedRegion == Region) {
        body->setPosition(me.bedPosition);
        body->setRotation(eng::Quaternion::identity());
    } else if (const eng::GameObject* spawn = SpawnPoint.get()) {
        body->setPosition(spawn->transform()->position());
        body->setRotation(spawn->transform()->rotation());
    } else {
        eng::Log::error("SceneIsland: region \"" + Region + "\" has no SpawnPoint");
    }

    // Hung under the region so that it leaves with it, whichever scene was active while it was made.
    if (eng::GameObject* parent = PlayerParent.get()) {
        body->SetParent(parent->transform(), true);
    } else {
        eng::Log::warning("SceneIsland: region \"" + Region + "\" has no PlayerParent");
        body->SetParent(transform(), true);
    }
}

SceneIsland::~SceneIsland() {
    // If another root has published itself in the meantime, its pointer must survive the
    // destruction of this one.
    if (instance == this) {
        instance = nullptr;
    }
}
