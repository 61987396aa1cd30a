#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
class Template;
}  // namespace eng

class AverageFPS;
class FindStaticObjects;
class PlayerAutoTarget;
class SaveManager;
class SceneTemplate;
class SpawnAnimalController;
class TameManager;
class SpawnBuildingController;
class SpawnResourceController;
class ThirdPersonCameraController;
class ThirdPersonCharacter;
class WeatherUpdateer;

// The root of a loaded region scene: names the region, fetches its scene definition, creates and
// places the player character, and publishes the region's shared components.
class SceneIsland : public eng::Component {
    ENGINE_COMPONENT(SceneIsland)
public:
    static void reflect(eng::Reflector& r);

    // Set while a region scene is loaded; null otherwise.
    static inline SceneIsland* instance = nullptr;

    // Where the player character's template lives; the pixel world adds "-Low".
    static constexpr const char* kPlayerTemplate = "prefab/Player/PersonCharacter";
    // Gate arrival points are named this and the region the player comes from.
    static constexpr const char* kGateSpawnPrefix = "Spawn_Point_";

    // The region's scene name without the world-type suffix.
    std::string Region;
    // The region's scene definition; null when the scene document has no entry for it.
    std::shared_ptr<SceneTemplate> CurrentScene;
    // The player character's template, loaded when the root is created.
    std::shared_ptr<eng::Template> playerTemplate;

    // Under this the player character is hung after placement.
    eng::Ref<eng::GameObject> PlayerParent;
    // The player character and its motor, filled when the character is created.
    eng::Ref<eng::GameObject> player;
    eng::Ref<ThirdPersonCharacter> thirdPersonCharacter;
    eng::Ref<SaveManager> saveManager;
    // The camera rig that follows the player.
    eng::Ref<ThirdPersonCameraController> cameraController;
    eng::Ref<AverageFPS> averageFPS;
    // Its height minus 100 is the player's fall limit.
    eng::Ref<eng::GameObject> groundPlane;
    // Where the player starts in this region (new game, no bed, no gate point).
    eng::Ref<eng::GameObject> SpawnPoint;
    // Draws only for screenshots (SaveManager::TakeScreanShot); its object stays inactive otherwise.
    eng::Ref<eng::Camera> CameraScreenShot;
    // The player's sensing volume, published by the player's controller.
    eng::Ref<PlayerAutoTarget> playerAutoTarget;
    // Arrival points, each named "Spawn_Point_" and the region the player comes from.
    std::vector<eng::Ref<eng::GameObject>> GateSpawnPoints;
    // The region's resource spawner and its large scenery culled by distance.
    eng::Ref<SpawnResourceController> spawnResourceController;
    eng::Ref<FindStaticObjects> StaticObjects;
    // The region's creature spawner; set by the spawner itself when content names none.
    eng::Ref<SpawnAnimalController> spawnAnimalController;
    eng::Ref<TameManager> tameManager;
    // The developer panel's way to force a weather; set by the bridge itself when the region has one.
    eng::Ref<WeatherUpdateer> weatherUpdater;
    // The keeper of the region's built pieces.
    eng::Ref<SpawnBuildingController> spawnBuildingController;
    // The developer panel's overlays: the log console and the frame counter, inactive until it turns
    // them on.
    eng::Ref<eng::GameObject> consoleObj;
    eng::Ref<eng::GameObject> fpsObj;

    // The current region, or empty while no region scene is loaded.
    static std::string CurrentRegion() { return instance ? instance->Region : std::string(); }

    void Awake() override;
    ~SceneIsland() override;

    // Publishes the root, fetches the region's definition and the player template, and places the player.
    void Init();
    // Creates the player from its template and places it (gate point, bed or spawn point).
    void SpawnPlayer();

private:
    // The gate point named after the region the player left, when the player came through a gate.
    eng::GameObject* ArrivalGatePoint() const;
};
