#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}  // namespace eng

class EventBuildingDespawn;
class EventBuildingSpawn;

namespace Veldrin::Building {
class BuildBlock;
}  // namespace Veldrin::Building

// The island's keeper of built pieces: turns the building book's spawn and removal events into piece
// objects and back, answers the pieces' lookups of each other and runs the book's timed removals.
class SpawnBuildingController : public eng::Component {
    ENGINE_COMPONENT(SpawnBuildingController)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float WAIT_TIME = 5;

    // Where built pieces are placed.
    eng::Ref<eng::GameObject> parent;
    // The built pieces in the world, in spawn order; never ghosts.
    std::vector<eng::Ref<Veldrin::Building::BuildBlock>> buildings;

    // The controller of the island scene (SceneIsland's), or the first one loaded; null when none.
    static SpawnBuildingController* instance();

    Veldrin::Building::BuildBlock* GetBuildBlock(int id) const;
    std::vector<Veldrin::Building::BuildBlock*> GetBuildBlock(eng::Vector3 point, float radius) const;
    // A piece of kind `kind` (any kind for -1) stands closer than 1 unit to the point.
    bool CheckPosition(int kind, eng::Vector3 point) const;
    void BuildingDespawn(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnBuildingSpawn(EventBuildingSpawn& e);
    void OnBuildingDespawn(EventBuildingDespawn& e);
    eng::Routine CheckDespawnRoutine();

    bool listening_ = false;
};
