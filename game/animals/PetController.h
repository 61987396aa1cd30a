#pragma once

#include <limits>

#include "engine/core/Ref.h"
#include "game/animals/AnimalController.h"

namespace eng {
class CharacterController;
class GameObject;
class Rigidbody;
}  // namespace eng

class EventAnimalDespawn;
class EventAttackUniqueObject;
class EventPlayerAttacked;
class UniqueObject;

// The player's pet: the creature brain that follows the player, fights or flees by the pet's command,
// warps back or gives up when the player is far, and bites; while ridden it moves from the player's
// input instead, on land, in the air, on and under water and along the sea bottom.
class PetController : public AnimalController {
    ENGINE_COMPONENT(PetController)
public:
    static void reflect(eng::Reflector& r);

    // The live pet of the loaded scenes; null when none.
    static PetController* instance();

    // Squared horizontal distance (20 units) beyond which the pet leaves the player's side.
    static constexpr float MAX_DIST = 400;
    static constexpr float SPEED_RIDE_MUL = 2;
    static constexpr float WALK_TARGET_MUL = 1;
    static constexpr float m_waterCheckDistance = 100;

    float FLY_ANGLE_MAX = 40;
    float FLY_ANGLE_SPEED = 3;

    eng::Ref<eng::GameObject> player;
    bool isBusy = false;
    bool inBattle = false;
    eng::Ref<UniqueObject> uniqueObject;
    bool isMovig = false;
    bool prevIsMovig = false;
    bool isFly = false;
    bool inWater = false;
    bool onWater = false;
    float flyAngle = 0;
    float swimAngle = 0;
    eng::Ref<eng::CharacterController> cc;
    eng::Ref<eng::Rigidbody> rb;
    float waterLine = std::numeric_limits<float>::lowest();
    float toNextWaterCheck = 0;

    void SetTemplate(std::shared_ptr<NPCTemplate> species) override;
    void OnEnable() override;
    void OnDisable() override;
    bool SetAttack() override;
    void OnAttackStart() override;
    void OnAttack() override;
    void FixedUpdate() override;

    // Puts the pet beside the player (behind, to the left), on the mesh when it can.
    void Warp();

    // Riding (PetControllerRiding.cpp).
    // The body is on exactly while ridden, the agent exactly while not.
    void UpdateRiding();
    // Pitch and roll back to 0, heading kept.
    void ResetRotationX();
    // The two water rays from the model's water-line marker.
    void CheckWaterStatus();
    // Animation event of the flight clips.
    void FlyingEnd() {}

private:
    // Riding (PetControllerRiding.cpp).
    void RiddenStep();
    void MoveOnLandOrAir();
    void MoveSwimming();
    // The ridden speed: fly_speed in the air (the run speed when the species has none), else run × 2.
    float riddenSpeed();
    // Moves the body along the normalised direction at the ridden speed, with gravity where it falls.
    void moveBody(eng::Vector3 direction);
    // Toasts why, and dismisses the pet; the rest of the ridden step is skipped.
    void dismiss(const char* why);
    bool dismissed_ = false;

    // The brain (PetController.cpp).
    void FollowPlayer();
    void Aggressive();
    void OnAttackUniqueObject(EventAttackUniqueObject& e);
    void OnPlayerAttacked(EventPlayerAttacked& e);
    void OnAnimalDespawn(EventAnimalDespawn& e);
};
