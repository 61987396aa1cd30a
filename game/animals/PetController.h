#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

// Where a pet's rider sits and how the camera follows while riding.
struct PetComponentManager {
    eng::Ref<eng::Transform> ridePositions;
    eng::Vector3 CameraOffset{0, 2, -5};
};

// A pet in the world. Its walking, swimming and flying arrive with the pets; until then it keeps what
// the avatar's riding and ground check ask of it, and counts the calls.
class PetController : public eng::Component {
    ENGINE_COMPONENT(PetController)
public:
    static void reflect(eng::Reflector& r);

    // The live pet of the loaded scenes; null when none.
    static PetController* instance();

    PetComponentManager componentManager;
    // On the ground (not flying or swimming).
    bool IsGround = true;

    // Brings the pet next to the player.
    void Warp() { ++warps; }
    void UpdateRiding() { ++ridingUpdates; }
    void ResetRotationX() { ++rotationResets; }

    int warps = 0;
    int ridingUpdates = 0;
    int rotationResets = 0;
};
