#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderSettings.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace eng

class EquipmentController;
class EquipmentManager;
class JoystickController;
class ShootControllerCharacter;

// The avatar's motor: turns the stick into movement on land with the speed of the animation (root
// motion), keeps the ground check, the jump and the dive roll, swims at the surface and under water,
// drives the avatar's animator and holds the flags the rest of the player code reads. The controls
// call Move once a physics step.
class ThirdPersonCharacter : public eng::Component {
    ENGINE_COMPONENT(ThirdPersonCharacter)
public:
    static void reflect(eng::Reflector& r);

    // The motor in the loaded scenes; null when none.
    static ThirdPersonCharacter* instance();

    ThirdPersonCharacter();

    // Controllers of the first- and third-person models.
    eng::Ref<eng::Animator> m_AnimatorFirst;
    eng::Ref<eng::Animator> m_AnimatorThird;
    // Camera pivots of the first- and third-person views.
    eng::Ref<eng::Transform> CameraPaviotFirst;
    eng::Ref<eng::Transform> CameraPaviotThird;
    // The land collider's object and the two swimming colliders' objects.
    eng::Ref<eng::Transform> CapsuleCollider;
    eng::Ref<eng::Transform> BoxCollider;
    eng::Ref<eng::GameObject> SwimCollider;
    eng::Ref<eng::ParticleSystem> Bubbles;
    eng::Ref<eng::ParticleSystem> WaterSplash;
    eng::Ref<eng::ParticleSystem> WaterTrail;
    eng::Ref<::EquipmentController> EquipmentController;
    eng::Ref<EquipmentManager> equipmentManager;
    eng::Ref<ShootControllerCharacter> shootControllerCharacter;

    // Submerged: the head is under the water surface.
    bool inWater = false;
    // Swimming at the surface.
    bool onWater = false;
    bool isGrounded = false;
    bool isDiveRoll = false;
    bool isMovig = false;
    // The first-person animation controller is in use.
    bool isStrafing = false;
    bool isAttack = false;
    // A jump asked for the next step.
    bool jumping = false;
    // In battle: walks only, no jumps.
    bool inButtle = false;
    bool isSwitchingWeapon = false;
    // The death pose is on.
    bool isDeath = false;

    // Height of the water surface; the lowest float while no water is known.
    float _waterLine = std::numeric_limits<float>::lowest();

    eng::Animator* m_Animator() const;

    // One physics step: the stick axes and the run toggle.
    void Move(float x, float y, bool isRun);
    // Takes the animation's displacement as the body's horizontal velocity.
    void OnAnimatorMove() override;
    void ApplyExtraTurnRotation();
    void UpdateAnimator(float moveMagnitude);
    void Jump();
    void DiveRoll();
    void AttackButtonClick();
    void AttackDistanceButtonClick();
    // Battle flag, cleared `delay` seconds after the last call that set it.
    void SetInAttackAnim(bool value, float delay);
    void SetInAttackAnimFalse();
    void SetAttackAnimFalse();
    void SetAttackDistanceFalse();
    void ActionButtonClick(bool isHand);
    void ActionButtonClickFalse();
    void SetCraft(bool value);
    void SetDeathAnim(float value);
    void SetBowAttack(bool isShoot);
    void SetStateSpeed(float value);
    void SetRiding(bool value);
    // Riding: the motor off and the body kinematic, or back.
    void SetKinematic(bool value);
    void SetAnimator(bool value);
    // The equipped RightArm stack, else the BothArm one.
    ItemStack GetItemTemplate() const;
    void SwitchWeaponType();
    void SwitchMovementType();

    // Weapon take and hide. The take slot is the animator's "TakeSlot": 0 none, 1 right hand, 2 left
    // hand, 3 a two-handed lance, 4 a bow.
    static float GetTakeSlot(const ItemStack& stack);
    // Start the take or hide clip; the clip's events do the rest.
    void SetToTake(const ItemStack& stack);
    void Hide(const ItemStack& stack);
    // The same steps at once, without a clip.
    void QuickTake(const ItemStack& stack);
    void QuickHide(const ItemStack& stack);
    // Take clip event: the clip of the take's slot plays on.
    void SwitchAnimTake();
    // End of a hide: no slot, and the weapon code of what is held now.
    void HideToEnd();
    // The take slot of the take in progress.
    float _setTakeSlot = 0;
    // Sets the avatar's heading in degrees, keeping its pitch and roll.
    void ApplyFirstRotation(float rot);
    void MoveEnd() {}

    // Water.
    void CheckWaterStatus();
    void Swim();
    void UpdateSwimmingRotation(eng::Vector3 move);
    // Where a swimming step of `step` takes the avatar: never below the seabed it sinks onto.
    eng::Vector3 swimTo(eng::Vector3 step) const;
    // The avatar's own colliders, which its casts look past.
    std::vector<const eng::Collider*> ownColliders() const;
    void RemoveAllWaterEffect();
    // Put somewhere else (teleport, bed, new game, load): out of the water at once, with the
    // underwater view hidden and a full breath.
    void LeaveWater();
    void AddUnderwaterEffect();
    void RemoveUnderwaterEffect();
    // Water above the head; sets inWater to it and refills the oxygen when there is none.
    bool CheckUnderwater();

    // Where the ground check last found ground on land; none before the first.
    std::optional<eng::Vector3> lastGroundedPosition() const { return lastGrounded_; }

    // The weapon and hand codes the animator takes for the equipped stacks.
    static int weaponCode();
    static float movementCode();

    void Start() override;
    void Update() override;

private:
    void CheckGroundStatus();
    void HandleMovement(bool jump);
    void RigidbodyAddGravity();
    void setSwimColliders(bool swimming);
    void hideHandItems();
    void showHandItems();
    bool canAct() const;
    bool reachable() const;
    void refillOxygen();
    // What walking out and being put out of the water share: the ground controls, colliders and effects.
    void endWaterState();
    static void setParticles(eng::ParticleSystem* system, bool on);
    static void setRate(eng::ParticleSystem* system, float rate);
    void collectOwnColliders();
    eng::Routine clearWeaponDisabledLater();
    JoystickController* joystickController();

    eng::Ref<eng::Transform> m_Cam;
    eng::Ref<eng::CapsuleCollider> m_CapsuleCollider;
    eng::Ref<eng::Rigidbody> m_Rigidbody;
    eng::Ref<JoystickController> _joystickController;
    // The avatar's own colliders, which every ground cast starts inside.
    std::vector<eng::Ref<eng::Collider>> ownColliderRefs_;

    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float AirGravityMult = 5;
    float m_GravityMultiplier = 1;
    float m_JumpPower = 12;
    float m_GroundCheckRadius = 1;
    float m_WalkGroundCheckDistance = 1;
    float m_AirGroundCheckDistance = 1;
    float m_groundCheckDistance = 1;
    static constexpr float k_Half = 0.5f;

    eng::Vector3 _groundNormal = eng::Vector3::up();
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    bool isGroundedPrev = false;
    bool isMovigPrev = false;
    std::optional<eng::Vector3> lastGrounded_;

    int TakeHideActionHash = 0;
    int TakeOrHideHash = 0;
    int TakeSlotHash = 0;

    bool isFog = false;
    bool fogSaved_ = false;
    bool _defaultFog = false;
    eng::Color _defaultFogColor;
    float _defaultFogDensity = 0;
    float _defaultFogStartDistance = 0;
    eng::FogMode _defaultFogMode = eng::FogMode::Linear;
    float swimAngle = 0;
    bool _weaponDisabled = false;
    float m_waterCheckDistance = 100;
    float toNextWaterCheck = 0;
    int _waterlayer = 0;
    eng::RoutineHandle weaponTimer_;

    friend class ThirdPersonCharacterProbe;
};
