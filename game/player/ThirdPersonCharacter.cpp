/*
 * Drives the avatar on land and in water and feeds its animators. Move is the centre: it probes
 * for water and ground, then either hands over to Swim, which moves the transform by hand, or
 * turns the stick into turn and forward amounts for HandleMovement and UpdateAnimator. On the
 * ground OnAnimatorMove makes body velocity out of the animation's own motion, while Update does
 * the turning. Buttons and animation events set animator flags or state that a later Move picks
 * up. The water flags, isGrounded and toNextWaterCheck link these steps, so their order matters.
 */
#include "game/player/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Tweens.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/animals/PetController.h"
#include "game/core/AverageFPS.h"
#include "game/core/MyDebug.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyUtils.h"
#include "game/core/PanelController.h"
#include "game/core/SceneController.h"
#include "game/core/SceneSingleton.h"
#include "game/player/CameraClipLayer.h"
#include "game/player/EquipmentController.h"
#include "game/player/EquipmentManager.h"
#include "game/player/JoystickController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/PlayerMoveSound.h"
#include "game/player/PlayerSound.h"
#include "game/player/ShootControllerCharacter.h"
#include "game/player/ThirdPersonCameraController.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter, eng::Component)

namespace {
// Distances of the water casts above the avatar's feet: the head, and the second look before the
// avatar counts as out of the water.
constexpr float kHeadHeight = 1.2f;
// Matches the swimming depth below: with the water line at 10 a surface swimmer's feet hang at
// 8.9, so this look starts at 10.0, right at the surface, and the head look at 10.1, just above
// it.
constexpr float kUnderSurfaceHeight = 1.1f;
// How deep the feet hang while swimming at the surface.
constexpr float kSurfaceDepth = 1.1f;
// How far above the avatar's feet the look for the seabed starts: a foot already in the sand still finds it.
constexpr float kSeabedProbeHeight = 0.5f;
// Pause of the water check after leaving the water or starting a dive.
constexpr float kWaterCheckPause = 0.5f;
constexpr float kSwimTiltDegrees = 40;

// A released stick gives a zero vector, which has no direction and must stay zero.
eng::Vector3 normalisedOrZero(eng::Vector3 v) {
    return v.sqrMagnitude() > 0 ? v.normalized() : eng::Vector3::zero();
}

// Euler angles in (-180, 180].
float signedAngle(float degrees) {
    // 350 becomes -10, so that a tilt to either side of level can be clamped around zero.
    return degrees > 180 ? degrees - 360 : degrees;
}

// Matches part of the name and minds upper and lower case. An empty stack or one without item info
// matches nothing.
bool nameHas(const ItemStack& stack, std::string_view part) {
    return stack && stack->itemInfo && stack->itemInfo->itemName.find(part) != std::string::npos;
}
}  // namespace

ThirdPersonCharacter* ThirdPersonCharacter::instance() {
    if (ThirdPersonCharacter* found = SceneSingleton<ThirdPersonCharacter>::find()) {
        return found;
    }
    // While riding the region's motor is switched off, which the search skips.
    const SceneIsland* island = SceneIsland::instance;
    return island ? island->thirdPersonCharacter.get() : nullptr;
}

ThirdPersonCharacter::ThirdPersonCharacter()
    : TakeHideActionHash(eng::Animator::StringToHash("TakeHideAction")),
      TakeOrHideHash(eng::Animator::StringToHash("TakeOrHide")),
      TakeSlotHash(eng::Animator::StringToHash("TakeSlot")) {}

// The strings are the names by which data, buttons and animation events find these members.
// SetInAttackAnimFalse is also started by name through Invoke in this class, so a rename has to
// reach those places too.
void ThirdPersonCharacter::reflect(eng::Reflector& r) {
    r.field("m_AnimatorFirst", &ThirdPersonCharacter::m_AnimatorFirst)
        .field("m_AnimatorThird", &ThirdPersonCharacter::m_AnimatorThird)
        .field("CameraPaviotFirst", &ThirdPersonCharacter::CameraPaviotFirst)
        .field("CameraPaviotThird", &ThirdPersonCharacter::CameraPaviotThird)
        .field("CapsuleCollider", &ThirdPersonCharacter::CapsuleCollider)
        .field("BoxCollider", &ThirdPersonCharacter::BoxCollider)
        .field("SwimCollider", &ThirdPersonCharacter::SwimCollider)
        .field("Bubbles", &ThirdPersonCharacter::Bubbles)
        .field("WaterSplash", &ThirdPersonCharacter::WaterSplash)
        .field("WaterTrail", &ThirdPersonCharacter::WaterTrail)
        .field("EquipmentController", &ThirdPersonCharacter::EquipmentController)
        .field("equipmentManager", &ThirdPersonCharacter::equipmentManager)
        .field("shootControllerCharacter", &ThirdPersonCharacter::shootControllerCharacter)
        .field("inWater", &ThirdPersonCharacter::inWater)
        .field("onWater", &ThirdPersonCharacter::onWater)
        .field("isGrounded", &ThirdPersonCharacter::isGrounded)
        .field("isDiveRoll", &ThirdPersonCharacter::isDiveRoll)
        .field("isMovig", &ThirdPersonCharacter::isMovig)
        .field("isStrafing", &ThirdPersonCharacter::isStrafing)
        .field("isAttack", &ThirdPersonCharacter::isAttack)
        .field("inButtle", &ThirdPersonCharacter::inButtle)
        .field("isSwitchingWeapon", &ThirdPersonCharacter::isSwitchingWeapon)
        .field("_waterLine", &ThirdPersonCharacter::_waterLine)
        .field("_setTakeSlot", &ThirdPersonCharacter::_setTakeSlot)
        .field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset)
        .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .field("AirGravityMult", &ThirdPersonCharacter::AirGravityMult)
        .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .field("m_GroundCheckRadius", &ThirdPersonCharacter::m_GroundCheckRadius)
        .field("m_WalkGroundCheckDistance", &ThirdPersonCharacter::m_WalkGroundCheckDistance)
        .field("m_AirGroundCheckDistance", &ThirdPersonCharacter::m_AirGroundCheckDistance)
        .field("m_groundCheckDistance", &ThirdPersonCharacter::m_groundCheckDistance)
        .field("m_waterCheckDistance", &ThirdPersonCharacter::m_waterCheckDistance);
    // Buttons and animation events reach these by name.
    r.method("Jump", &ThirdPersonCharacter::Jump)
        .method("DiveRoll", &ThirdPersonCharacter::DiveRoll)
        .method("AttackButtonClick", &ThirdPersonCharacter::AttackButtonClick)
        .method("AttackDistanceButtonClick", &ThirdPersonCharacter::AttackDistanceButtonClick)
        .method("SetInAttackAnimFalse", &ThirdPersonCharacter::SetInAttackAnimFalse)
        .method("SetAttackAnimFalse", &ThirdPersonCharacter::SetAttackAnimFalse)
        .method("SetAttackDistanceFalse", &ThirdPersonCharacter::SetAttackDistanceFalse)
        .method("ActionButtonClick", &ThirdPersonCharacter::ActionButtonClick)
        .method("ActionButtonClickFalse", &ThirdPersonCharacter::ActionButtonClickFalse)
        .method("SetDeathAnim", &ThirdPersonCharacter::SetDeathAnim)
        .method("SwitchAnimTake", &ThirdPersonCharacter::SwitchAnimTake)
        .method("HideToEnd", &ThirdPersonCharacter::HideToEnd)
        .method("MoveEnd", &ThirdPersonCharacter::MoveEnd);
}

// Chosen anew at each call, so a flag lands on whichever animator isStrafing selects at that
// moment.
eng::Animator* ThirdPersonCharacter::m_Animator() const {
    return isStrafing ? m_AnimatorFirst.get() : m_AnimatorThird.get();
}

void ThirdPersonCharacter::Start() {
    if (eng::Camera* camera = eng::Camera::main()) {
        m_Cam = eng::Ref<eng::Transform>(camera->transform());
    }
    m_CapsuleCollider =
        eng::Ref<eng::CapsuleCollider>(gameObject()->GetComponentInChildren<eng::CapsuleCollider>(true));
    m_Rigidbody = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
    _waterlayer = eng::LayerMask::GetMask({"Water"});
    collectOwnColliders();
}

// The list is a snapshot taken in Start. A collider added to the avatar later is missing from it
// until this runs again, and the ground and seabed casts would then hit it.
void ThirdPersonCharacter::collectOwnColliders() {
    ownColliderRefs_.clear();
    for (eng::Collider* c : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        ownColliderRefs_.emplace_back(c);
    }
}

// Looked up on demand and kept; while the HUD or its panel is absent the result is null and the
// next call tries again.
JoystickController* ThirdPersonCharacter::joystickController() {
    if (!_joystickController) {
        if (const SceneController* hud = SceneController::instance) {
            if (const PanelController* panel = hud->panelController.get()) {
                _joystickController = eng::Ref<JoystickController>(panel->GetComponent<JoystickController>());
            }
        }
    }
    return _joystickController.get();
}

// ---------------------------------------------------------------------------------------------------
// Land

void ThirdPersonCharacter::Move(float x, float y, bool isRun) {
    if (!m_Cam) {
        if (eng::Camera* camera = eng::Camera::main()) {
            m_Cam = eng::Ref<eng::Transform>(camera->transform());
        }
    }
    // The water check goes first because it may change _waterLine, which the camera test below
    // reads, and the flags that choose between swimming and walking.
    CheckWaterStatus();
    CheckGroundStatus();
    // The effect depends on the camera, not on the avatar. The margin switches it on slightly
    // early: with the line at 10 a camera at 10.05 already counts as under water.
    if (m_Cam && m_Cam->position().y < _waterLine + 0.1f) {
        AddUnderwaterEffect();
    } else {
        RemoveUnderwaterEffect();
    }
    if (inWater || onWater) {
        if (JoystickController* controls = joystickController()) {
            controls->SetBuildOff();
        }
        MyPlayer::instance().UnEquipTorch();
        Swim();
        return;
    }

    // Swim leaves the multiplier at 0 and the body's gravity off, so each land frame puts both
    // back.
    m_GravityMultiplier = AirGravityMult;
    // Below zero means the pause is over, the same limit that CheckWaterStatus uses to resume its
    // casts.
    if (toNextWaterCheck < 0) {
        RemoveAllWaterEffect();
    } else {
        // Just out of the water: the ground check may not see the shore yet.
        isGrounded = true;
        if (_weaponDisabled) {
            showHandItems();
        }
    }
    if (eng::Rigidbody* body = m_Rigidbody.get()) {
        body->useGravity = true;
        body->isKinematic = false;
    }

    eng::Vector3 move;
    // A strafing avatar is steered along its own axes, otherwise the camera's axes count. Without
    // a camera the avatar's axes serve as the fallback.
    if (isStrafing || !m_Cam) {
        move = transform()->forward() * y + transform()->right() * x;
    } else {
        move = m_Cam->forward() * y + m_Cam->right() * x;
    }
    // Any deflection of the stick is a whole step; the run toggle decides its length.
    move = normalisedOrZero(transform()->InverseTransformDirection(move));
    move = normalisedOrZero(eng::Vector3::projectOnPlane(move, _groundNormal));
    // A run step has length 1 and a walk step 0.5. While inButtle is set the avatar walks even
    // with the run toggle on.
    if (!isRun || inButtle) {
        move *= 0.5f;
    }
    // Outside strafing this is an angle in radians from the avatar's forward: a step due right
    // gives about 1.57 at walk or run length, a step straight ahead gives 0. When strafing it is
    // simply the sideways part of the step.
    m_TurnAmount = isStrafing ? move.x : std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;

    // HandleMovement has to see the jump request before it is cleared, and it runs before
    // UpdateAnimator so that OnGround already shows the take-off in the same frame.
    HandleMovement(jumping);
    UpdateAnimator(move.magnitude());
    jumping = false;
    // UpdateAnimator has just shifted isMovig into isMovigPrev, so they differ only in a frame
    // where the avatar starts or stops. The speed it had until then is dropped.
    if (isMovig != isMovigPrev && m_Rigidbody) {
        m_Rigidbody->setVelocity(eng::Vector3::zero());
    }
}

// References whose collider no longer exists are left out, so the casts get no null entries.
std::vector<const eng::Collider*> ThirdPersonCharacter::ownColliders() const {
    std::vector<const eng::Collider*> own;
    for (const eng::Ref<eng::Collider>& c : ownColliderRefs_) {
        if (c) {
            own.push_back(c.get());
        }
    }
    return own;
}

void ThirdPersonCharacter::CheckGroundStatus() {
    // The sweep starts inside the avatar, one unit above its feet, so without this list it could
    // report the avatar's own colliders as ground.
    const std::vector<const eng::Collider*> ignore = ownColliders();
    const eng::Vector3 from = transform()->position() + eng::Vector3::up();
    const std::optional<eng::RaycastHit> hit =
        eng::Physics::SphereCast(from, m_GroundCheckRadius, eng::Vector3::down(), m_groundCheckDistance,
                                 eng::kAllLayers, eng::QueryTriggerInteraction::Ignore, ignore);
    isGroundedPrev = isGrounded;
    eng::Animator* animator = m_Animator();
    if (hit) {
        const eng::Collider* ground = hit->collider;
        if (ground && ground->CompareTag("Map")) {
            // A rider is carried by the pet: only a player who came down without it calls it back.
            if (PetController* pet = PetController::instance();
                pet && !pet->IsGround && !MyPlayer::instance().pet.isRiding) {
                pet->Warp();
            }
        }
        isGrounded = true;
        _groundNormal = hit->normal;
        // Root motion is on only with ground below. In the air it is off, so that the velocity
        // given by a jump carries the avatar.
        if (animator) {
            animator->applyRootMotion = true;
        }
        // The cast length chosen here serves the next check: one length while walking, another
        // after a miss or a jump.
        m_groundCheckDistance = m_WalkGroundCheckDistance;
        // Not touched in the air, so it keeps the last place where ground was found.
        lastGrounded_ = transform()->position();
    } else {
        isGrounded = false;
        _groundNormal = eng::Vector3::up();
        if (animator) {
            animator->applyRootMotion = false;
        }
        m_groundCheckDistance = m_AirGroundCheckDistance;
    }
    if (!isGroundedPrev && isGrounded) {
        PlayerMoveSound::PlayIsGrounded(true);
    }
}

void ThirdPersonCharacter::HandleMovement(bool jump) {
    eng::Rigidbody* body = m_Rigidbody.get();
    // The jump sets the velocity outright instead of adding to it. With a jump power of 6, a run
    // straight ahead (forward 1, turn 0) leaves the ground at 6 upwards and 3 forwards.
    if (isGrounded && jump) {
        isGrounded = false;
        if (eng::Animator* animator = m_Animator()) {
            animator->applyRootMotion = false;
        }
        if (body) {
            const eng::Transform* t = transform();
            body->setVelocity(
                (t->forward() * (m_ForwardAmount * 0.5f) + t->up() + t->right() * (m_TurnAmount * 0.5f)) *
                m_JumpPower);
        }
        m_groundCheckDistance = m_AirGroundCheckDistance;
        // The take-off sound needs ground in the previous frame as well, so a jump in the very
        // frame of landing makes none.
        if (isGroundedPrev) {
            PlayerMoveSound::PlayIsGrounded(false);
        }
        if (body) {
            body->useGravity = true;
        }
    } else if (isGrounded) {
        // Up to a speed of 1 no extra pull is added, so an avatar that stands or creeps has the
        // engine's gravity alone.
        if (body && body->velocity().magnitude() > 1) {
            body->useGravity = true;
            RigidbodyAddGravity();
        }
    } else {
        RigidbodyAddGravity();
        m_groundCheckDistance = m_AirGroundCheckDistance;
    }
}

void ThirdPersonCharacter::RigidbodyAddGravity() {
    if (eng::Rigidbody* body = m_Rigidbody.get()) {
        const eng::Vector3 g = eng::Physics::gravity();
        // The engine already applies g once, so only the difference is added. With g at -9.81 and
        // a multiplier of 2 this adds another -9.81, for -19.62 in all; a multiplier of 1 adds
        // nothing.
        body->AddForce(g * m_GravityMultiplier - g, eng::ForceMode::Acceleration);
    }
}

// Besides feeding the animator this settles isMovig for the frame from moveMagnitude. Move passes
// the length of the step; Swim passes 0, so a swimmer counts as not walking afterwards.
void ThirdPersonCharacter::UpdateAnimator(float moveMagnitude) {
    eng::Animator* animator = m_Animator();
    if (!animator) {
        return;
    }
    const float dt = eng::Time::deltaTime();
    animator->SetFloat("Forward", m_ForwardAmount, 0.1f, dt);
    animator->SetBool("IsRun", m_ForwardAmount > 0);
    animator->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
    animator->SetBool("OnGround", isGrounded);
    animator->SetBool("DiveRoll", isDiveRoll);
    animator->SetBool("OnWater", onWater);
    animator->SetBool("InWater", inWater);
    if (isGrounded) {
        // Keeps only the phase within the current run cycle: a state time of 3.4 with an offset of
        // 0.2 gives 0.6. The half of the cycle it falls in decides the sign, and so which leg
        // leads a jump.
        const float leg = eng::Mathf::repeat(
            animator->GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1);
        animator->SetFloat("JumpLeg", (leg < k_Half ? 1.0f : -1.0f) * m_ForwardAmount);
    } else if (m_Rigidbody) {
        animator->SetFloat("Jump", m_Rigidbody->velocity().y, 0.125f, dt);
    }
    isMovigPrev = isMovig;
    isMovig = moveMagnitude > 0;
    PlayerMoveSound::SetIsMove(isMovig);
    // During an attack the relay's speed correction rules.
    if (!isAttack) {
        animator->speed = isMovig ? m_AnimSpeedMultiplier : 1;
    }
}

void ThirdPersonCharacter::OnAnimatorMove() {
    eng::Rigidbody* body = m_Rigidbody.get();
    eng::Animator* animator = m_Animator();
    const float dt = eng::Time::deltaTime();
    // In the air the body's own velocity must stand, and a frame without elapsed time would divide
    // by zero below.
    if (!body || !animator || !isGrounded || !(dt > 0)) {
        return;
    }
    // Turns the clip's displacement into a speed: 0.05 units in 0.02 seconds with a multiplier of
    // 1 gives 2.5 units per second. The vertical speed is kept from the body, so gravity goes on
    // working.
    const eng::Vector3 v = animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    body->ResetInertiaTensor();
    body->setVelocity({v.x, body->velocity().y, v.z});
}

void ThirdPersonCharacter::Update() {
    ApplyExtraTurnRotation();
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    // The faster the avatar goes forward, the closer the turning speed comes to m_MovingTurnSpeed.
    // With a stationary speed of 180, a stick held due right (1.57) turns a resting avatar by
    // about 5.7 degrees in a frame of 0.02 seconds.
    const float turnSpeed = eng::Mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    if (!isStrafing) {
        transform()->Rotate({0, m_TurnAmount * turnSpeed * eng::Time::deltaTime(), 0});
    } else if (m_Cam) {
        // Only the camera's yaw is taken over, so looking up or down does not tip the avatar.
        const eng::Quaternion heading = eng::Quaternion::euler(0, m_Cam->eulerAngles().y, 0);
        if (m_Rigidbody) {
            m_Rigidbody->MoveRotation(heading);
        } else {
            transform()->setRotation(heading);
        }
    }
}

// Called by the camera rig late in the frame for a standing avatar in first person. Pitch and roll
// stay as they are.
void ThirdPersonCharacter::ApplyFirstRotation(float rot) {
    const eng::Vector3 e = transform()->eulerAngles();
    transform()->setEulerAngles({e.x, rot, e.z});
}

// ---------------------------------------------------------------------------------------------------
// Buttons and animation flags

bool ThirdPersonCharacter::canAct() const {
    // Also holds for a swimmer, since Swim ends its frame with isGrounded set.
    return !isAttack && !inButtle && !isSwitchingWeapon && isGrounded;
}

// Only records the request. Move hands it to HandleMovement on its land path and clears it there,
// so a press between two frames is not lost.
void ThirdPersonCharacter::Jump() {
    if (canAct()) {
        jumping = true;
    }
}

void ThirdPersonCharacter::DiveRoll() {
    if (canAct()) {
        isDiveRoll = true;
    }
}

bool ThirdPersonCharacter::reachable() const {
    return isGrounded || inWater || onWater;
}

// In water the swim may have cleared the hands, so the weapon is put back without its clip before
// the attack starts. _weaponDisabled stays set for one more second: hideHandItems does nothing
// while it is set, so a stroke cannot take the weapon away again during the blow. A further click
// restarts that second.
void ThirdPersonCharacter::AttackButtonClick() {
    if (!reachable()) {
        return;
    }
    if (inWater || onWater) {
        if (EquipmentController) {
            EquipmentController->ReEquipWeaponsNoAnimation();
        }
        if (weaponTimer_) {
            StopCoroutine(weaponTimer_);
        }
        weaponTimer_ = StartCoroutine(clearWeaponDisabledLater());
    }
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("Attack", true);
    }
}

// Once the flag is down, the next stroke is free to clear the hands again.
eng::Routine ThirdPersonCharacter::clearWeaponDisabledLater() {
    co_await eng::WaitForSeconds{1};
    _weaponDisabled = false;
}

void ThirdPersonCharacter::AttackDistanceButtonClick() {
    if (!reachable()) {
        return;
    }
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("AttackDistance", true);
    }
}

void ThirdPersonCharacter::ActionButtonClick(bool isHand) {
    if (!reachable()) {
        return;
    }
    // The two flags are alternatives when set, but ActionButtonClickFalse clears both, so the
    // caller need not remember which one was used.
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool(isHand ? "HandAction" : "Action", true);
    }
}

void ThirdPersonCharacter::ActionButtonClickFalse() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("Action", false);
        animator->SetBool("HandAction", false);
    }
}

void ThirdPersonCharacter::SetInAttackAnim(bool value, float delay) {
    inButtle = value;
    if (value) {
        // Drops the earlier countdown so that only the latest delay counts: calls at 0 and 1
        // second with a delay of 2 end the state at 3 seconds, not at 2.
        CancelInvoke("SetInAttackAnimFalse");
        Invoke("SetInAttackAnimFalse", delay);
    }
}

void ThirdPersonCharacter::SetInAttackAnimFalse() {
    inButtle = false;
}

void ThirdPersonCharacter::SetAttackAnimFalse() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("Attack", false);
    }
}

void ThirdPersonCharacter::SetAttackDistanceFalse() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("AttackDistance", false);
    }
}

void ThirdPersonCharacter::SetCraft(bool value) {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("Craft", value);
    }
}

void ThirdPersonCharacter::SetDeathAnim(float value) {
    // Death and the load that lifts it cut a take or hide clip short: its end never comes.
    if (equipmentManager) {
        equipmentManager->finishSwitchNow();
    }
    // Zero means alive and any other value dead; the value itself goes to the animator.
    isDeath = value != 0;
    if (eng::Animator* animator = m_Animator()) {
        animator->SetFloat("Death", value);
    }
    inWater = false;
    onWater = false;
    if (PanelUnderwater* view = PanelUnderwater::instance()) {
        view->Hide();
    }
}

void ThirdPersonCharacter::SetBowAttack(bool isShoot) {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("IsShoot", isShoot);
    }
}

void ThirdPersonCharacter::SetStateSpeed(float value) {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetFloat("stateSpeed", value);
    }
}

// Mounting settles a running weapon switch first, as death does; dismounting leaves the equipment
// alone.
void ThirdPersonCharacter::SetRiding(bool value) {
    if (value && equipmentManager) {
        equipmentManager->finishSwitchNow();
    }
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool("IsRiding", value);
    }
}

// Also switches this component off while the body is kinematic, which is why instance() has a
// second way to find it. The direct lookup of the body serves calls made before Start has filled
// m_Rigidbody.
void ThirdPersonCharacter::SetKinematic(bool value) {
    setEnabled(!value);
    if (eng::Rigidbody* body = m_Rigidbody ? m_Rigidbody.get() : GetComponent<eng::Rigidbody>()) {
        body->isKinematic = value;
    }
}

// Chooses more than the animator: isStrafing also changes how Move reads the stick and how the
// avatar turns.
void ThirdPersonCharacter::SetAnimator(bool value) {
    isStrafing = value;
}

ItemStack ThirdPersonCharacter::GetItemTemplate() const {
    return MyPlayer::instance().items.GetItemInMainArm();
}

// An item in the right arm decides alone: if its name is not recognised the result is 0, and the
// two-handed slot is not looked at.
int ThirdPersonCharacter::weaponCode() {
    const PlayerItemsColection& items = MyPlayer::instance().items;
    if (const ItemStack right = items.GetItemInSlot(EquipedSlot::RightArm)) {
        // The match minds case, so "Pickaxe" with its small a does not count as "Axe" and reaches
        // the next test.
        if (nameHas(right, "Axe")) {
            return 2;
        }
        if (nameHas(right, "Pickaxe")) {
            return 3;
        }
        return nameHas(right, "Sword") || nameHas(right, "Club") ? 4 : 0;
    }
    const ItemStack both = items.GetItemInSlot(EquipedSlot::BothArm);
    if (nameHas(both, "Lance")) {
        return 5;
    }
    return nameHas(both, "Bow") ? 1 : 0;
}

// 0 stands for empty hands, 1 for a right-hand or two-handed item, 2 for the left hand alone and
// 1.5 for both together.
float ThirdPersonCharacter::movementCode() {
    const PlayerItemsColection& items = MyPlayer::instance().items;
    const bool main =
        items.GetItemInSlotEqiped(EquipedSlot::RightArm) || items.GetItemInSlotEqiped(EquipedSlot::BothArm);
    const bool off = items.GetItemInSlotEqiped(EquipedSlot::LeftArm);
    if (main && off) {
        return 1.5f;
    }
    return main ? 1.0f : (off ? 2.0f : 0.0f);
}

void ThirdPersonCharacter::SwitchWeaponType() {
    if (eng::Animator* animator = m_Animator()) {
        const int code = weaponCode();
        animator->SetFloat("FloatWeaponType", static_cast<float>(code));
        animator->SetInteger("WeaponType", code);
    }
}

void ThirdPersonCharacter::SwitchMovementType() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetFloat("MovementType", movementCode());
    }
}

// 1 is the right arm, 2 the left, 3 a lance and 4 a bow. Anything else, including an empty stack,
// gives 0, the value HideToEnd also uses for no slot.
float ThirdPersonCharacter::GetTakeSlot(const ItemStack& stack) {
    if (!stack || !stack->itemInfo) {
        return 0;
    }
    switch (stack->itemInfo->slot) {
        case EquipedSlot::RightArm:
            return 1;
        case EquipedSlot::LeftArm:
            return 2;
        case EquipedSlot::BothArm:
            if (nameHas(stack, "Lance")) {
                return 3;
            }
            return nameHas(stack, "Bow") ? 4 : 0;
        default:
            return 0;
    }
}

// The slot is only remembered here; SwitchAnimTake hands it to the animator later. That way a hide
// clip still running keeps its own slot value until then.
void ThirdPersonCharacter::SetToTake(const ItemStack& stack) {
    _setTakeSlot = GetTakeSlot(stack);
    SwitchWeaponType();
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool(TakeOrHideHash, true);
        animator->SetBool(TakeHideActionHash, true);
    }
}

// Unlike a take, a hide writes its slot at once, and it leaves _setTakeSlot alone so that a take
// waiting behind it is not lost.
void ThirdPersonCharacter::Hide(const ItemStack& stack) {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetBool(TakeOrHideHash, false);
        animator->SetFloat(TakeSlotHash, GetTakeSlot(stack));
        animator->SetBool(TakeHideActionHash, true);
    }
}

// Takes the item without a clip, so the two steps of the switch are called directly: first the
// take itself, then the end of the switch.
void ThirdPersonCharacter::QuickTake(const ItemStack& stack) {
    _setTakeSlot = GetTakeSlot(stack);
    SwitchWeaponType();
    if (equipmentManager) {
        equipmentManager->TakeWeaponEvent();
        equipmentManager->SwitchWeaponEnd();
    }
}

void ThirdPersonCharacter::QuickHide(const ItemStack&) {
    if (equipmentManager) {
        equipmentManager->HideWeaponEvent();
        equipmentManager->SwitchWeaponEnd();
    }
}

void ThirdPersonCharacter::SwitchAnimTake() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetFloat(TakeSlotHash, _setTakeSlot);
    }
}

// The weapon type is read again from the items after the hide, so the animator follows what is in
// the slots now.
void ThirdPersonCharacter::HideToEnd() {
    if (eng::Animator* animator = m_Animator()) {
        animator->SetFloat(TakeSlotHash, 0);
    }
    SwitchWeaponType();
}

// ---------------------------------------------------------------------------------------------------
// Water

void ThirdPersonCharacter::setSwimColliders(bool swimming) {
    // The land capsule and the two swim colliders are swapped together, so the avatar does not
    // carry both shapes at once.
    if (CapsuleCollider) {
        CapsuleCollider->gameObject()->SetActive(!swimming);
    }
    if (BoxCollider) {
        BoxCollider->gameObject()->SetActive(swimming);
    }
    if (SwimCollider) {
        SwimCollider->SetActive(swimming);
    }
}

// Adds a whole maximum rather than the missing part, so the present level need not be known.
void ThirdPersonCharacter::refillOxygen() {
    MyPlayer& player = MyPlayer::instance();
    player.AddOxygen(player.stats.GetStatValue(StatEnum::MAX_OXYGEN));
}

void ThirdPersonCharacter::CheckWaterStatus() {
    const float dt = eng::Time::deltaTime();
    // During the pause the water flags stay as they are. The frame that takes the value below zero
    // still returns here, so the casts resume one frame later.
    if (toNextWaterCheck >= 0) {
        toNextWaterCheck -= dt;
        return;
    }
    const eng::Vector3 at = transform()->position();
    const eng::Vector3 up = eng::Vector3::up();
    const auto q = eng::QueryTriggerInteraction::Collide;
    // Tells diving from swimming at the surface: a water surface above head height means that the
    // head is under.
    const bool head =
        eng::Physics::Raycast(at + up * kHeadHeight, up, m_waterCheckDistance, _waterlayer, q).has_value();
    // The water is seen from below: a sweep that starts inside the surface reports it at distance 0,
    // which would put an avatar standing on the shore into the water.
    std::optional<eng::RaycastHit> water =
        eng::Physics::SphereCast(at - up * 0.1f, 1, up, m_waterCheckDistance, _waterlayer, q);
    // With a flat surface, feet 0.5 deep put the sphere's centre 0.6 below it, within the radius
    // of 1, so the hit is dropped and the avatar wades. At a depth of 1.1 the centre is 1.2 below,
    // the sphere travels 0.2 and the avatar swims.
    if (water && water->distance <= 0) {
        water.reset();
    }

    if (water) {
        if (const eng::Transform* surface = water->transform()) {
            _waterLine = surface->position().y;
        }
        if (head) {
            MyDebug::Log("in water");
            setSwimColliders(true);
            if (PanelInteraction* panel = PanelInteraction::instance()) {
                panel->UnderWaterSwimming();
            }
            if (PanelUnderwater* view = PanelUnderwater::instance()) {
                view->Show();
            }
            inWater = true;
            onWater = false;
            return;
        }
        // Still set from an earlier check, so the glide, the sound and the oxygen come once per
        // surfacing and not in each frame at the surface.
        if (inWater) {
            // Coming up: glide to the swimming depth.
            const float target = _waterLine - kSurfaceDepth;
            eng::Transform* t = transform();
            // The tween belongs to the transform, which lets a new dive cancel it. It rewrites
            // only the height and reads the position afresh, so swimming sideways goes on during
            // the glide.
            eng::Tweens::To<float>(
                t, [t] { return t->position().y; },
                [t](const float& y) {
                    eng::Vector3 p = t->position();
                    p.y = y;
                    t->setPosition(p);
                },
                target, 1);
            if (PanelInteraction* panel = PanelInteraction::instance()) {
                panel->OnWaterSwimming();
            }
            if (PanelUnderwater* view = PanelUnderwater::instance()) {
                view->Hide();
            }
            refillOxygen();
            PlayerSound::SwimDown();
        }
        setSwimColliders(true);
        inWater = false;
        onWater = true;
        return;
    }

    // The sweep alone does not end a swim. The state also stays while the head look still sees
    // water, or the lower look below does.
    if (!(inWater || onWater) || head) {
        return;
    }
    if (eng::Physics::Raycast(at + up * kUnderSurfaceHeight, up, m_waterCheckDistance, _waterlayer, q)) {
        return;
    }
    // The pause makes Move treat the avatar as grounded for half a second and keeps the casts from
    // throwing it straight back into the water at the shore.
    toNextWaterCheck = kWaterCheckPause;
    endWaterState();
}

void ThirdPersonCharacter::endWaterState() {
    inWater = false;
    onWater = false;
    // No camera can be below this value, so the next test in Move takes the underwater effect off.
    // It holds until a cast finds a surface again.
    _waterLine = std::numeric_limits<float>::lowest();
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->OnGroundEnter();
    }
    setSwimColliders(false);
    setRate(WaterTrail.get(), 0);
    if (WaterSplash) {
        WaterSplash->gameObject()->SetActive(false);
    }
}

// Ends the swim at once without waiting for a cast to miss. It sets no pause of its own, unlike
// the exit in CheckWaterStatus.
void ThirdPersonCharacter::LeaveWater() {
    endWaterState();
    if (Bubbles) {
        setParticles(Bubbles.get(), false);
    }
    if (PanelUnderwater* view = PanelUnderwater::instance()) {
        view->Hide();
    }
    RemoveUnderwaterEffect();
    // On land the breath is full anyway; a swimmer put ashore gets it back at once.
    refillOxygen();
}

// Swim asks for this in each frame of a stroke; the flag lets the weapons be cleared only the
// first time.
void ThirdPersonCharacter::hideHandItems() {
    if (!_weaponDisabled) {
        if (EquipmentController) {
            EquipmentController->ClearWeapons();
        }
        _weaponDisabled = true;
    }
}

// The counterpart of hideHandItems, which likewise acts only on a change. Without an
// EquipmentController the player object puts the weapons back.
void ThirdPersonCharacter::showHandItems() {
    if (_weaponDisabled) {
        if (EquipmentController) {
            EquipmentController->ReEquipWeapons();
        } else {
            MyPlayer::instance().ReEquipWeapons();
        }
        _weaponDisabled = false;
    }
}

void ThirdPersonCharacter::setParticles(eng::ParticleSystem* system, bool on) {
    if (system) {
        system->gameObject()->SetActive(on);
    }
}

// Changes only the emission and leaves the object active, unlike setParticles.
void ThirdPersonCharacter::setRate(eng::ParticleSystem* system, float rate) {
    if (system) {
        system->rateOverTime = rate;
    }
}

void ThirdPersonCharacter::Swim() {
    const float dt = eng::Time::deltaTime();
    eng::Rigidbody* body = m_Rigidbody.get();
    // Swimming sets the position by hand, so gravity goes off here and leftover velocity is
    // cleared below; otherwise physics would move the avatar as well.
    if (body) {
        body->useGravity = false;
    }
    m_TurnAmount = 0;
    m_GravityMultiplier = 0;
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->OnWaterEnter();
    }

    eng::Vector3 move;
    if (eng::Camera* camera = eng::Camera::main()) {
        const eng::Transform* c = camera->transform();
        move = c->forward() * eng::CrossPlatformInputManager::GetAxis("Vertical") +
               c->right() * eng::CrossPlatformInputManager::GetAxis("Horizontal");
    }
    // Judged before the up and down axis is added, so only the stick counts: a deflection of 0.3
    // gives 0.09 and is too little, 0.4 gives 0.16 and is enough.
    isMovig = move.sqrMagnitude() > 0.1f;
    const float a = eng::CrossPlatformInputManager::GetAxis("SwimmingVirtualAxis");
    move += eng::Vector3::up() * a;
    // Downward input tips the avatar to a positive angle, at most 40 degrees. In a frame of 0.02
    // seconds a tenth of the gap is closed: from 0 towards 40 it goes to 4, then to 7.6.
    swimAngle = eng::Mathf::lerp(swimAngle, a * -kSwimTiltDegrees, 5 * dt);
    if (body) {
        body->setVelocity(eng::Vector3::zero());
    }

    const bool highQuality = MyGameManager::qualityLevel() >= 2;
    if (!onWater) {
        if (highQuality) {
            setParticles(Bubbles.get(), true);
        }
        setParticles(WaterSplash.get(), false);
        setRate(WaterTrail.get(), 0);
        // A stroke needs free hands, and resting brings the items back. While inButtle is set the
        // hands are not cleared, so a fight under water keeps its weapon.
        if (move.magnitude() > 0.1f) {
            if (!inButtle) {
                hideHandItems();
            }
        } else {
            showHandItems();
        }
    } else if (a >= 0) {
        // At the surface the camera's tilt must not lift or sink the swimmer, so the step is made
        // flat and the tilt goal is reset.
        move.y = 0;
        swimAngle = 0;
        if (highQuality) {
            setParticles(Bubbles.get(), false);
        }
        if (move.magnitude() > 0.1f) {
            setParticles(WaterSplash.get(), true);
            setParticles(WaterTrail.get(), true);
            setRate(WaterTrail.get(), 15);
            if (!inButtle) {
                hideHandItems();
            }
        } else {
            setParticles(WaterSplash.get(), false);
            setRate(WaterTrail.get(), 5);
            showHandItems();
        }
        eng::Vector3 p = transform()->position();
        // Only raises a swimmer who hangs too deep: with the line at 10, feet at 8.7 go up to 8.9.
        // Feet that are higher are left alone, so the avatar can climb out at a shore.
        if (p.y + kSurfaceDepth < _waterLine) {
            p.y = _waterLine - kSurfaceDepth;
            transform()->setPosition(p);
        }
    } else {
        // Diving: a short push down on top of whatever else moves the avatar, and the checks rest.
        toNextWaterCheck = kWaterCheckPause;
        eng::Transform* t = transform();
        // A glide to the surface may still be running on this transform, and it writes absolute
        // heights that would undo the push down.
        eng::Tweens::Kill(t);
        // Remembers how much of the push has been applied, so each step adds only the difference:
        // values of -0.1 and then -0.3 move the avatar by -0.1 and by -0.2. It is shared because
        // the tween outlives this call.
        auto pushed = std::make_shared<float>(0.0f);
        eng::Tweens::To<float>(
            t, [] { return 0.0f; },
            [t, pushed](const float& v) {
                eng::Vector3 p = t->position();
                p.y += v - *pushed;
                *pushed = v;
                t->setPosition(p);
            },
            -0.3f, 0.5f);
        if (PanelInteraction* panel = PanelInteraction::instance()) {
            panel->UnderWaterSwimming();
        }
        refillOxygen();
        PlayerSound::SwimDown();
        // Set by hand because the casts now rest. With the line at 10 the push takes the feet from
        // 8.9 to 8.6 and the head look from 10.1 to 9.8, so the next check finds water above the
        // head and keeps the dive.
        inWater = true;
        onWater = false;
        return;
    }

    transform()->setPosition(swimTo(move / 10));
    UpdateSwimmingRotation(move);
    m_ForwardAmount = move.magnitude();
    // Overrules the ground check for the rest of the frame. The animator gets its grounded values,
    // and the next ground check sees no landing and plays no sound for it.
    isGrounded = true;
    // The turn above has already used isMovig; passing 0 now switches it off, and with it the
    // walking sound.
    UpdateAnimator(0);
    const bool stroking = m_ForwardAmount > 0.1f;
    PlayerMoveSound::SetInWaterSwim(!onWater && stroking);
    PlayerMoveSound::SetOnWaterSwim(onWater && stroking);
}

eng::Vector3 ThirdPersonCharacter::swimTo(eng::Vector3 step) const {
    eng::Vector3 to = transform()->position() + step;
    // Level and rising steps need no floor and skip the cast.
    if (step.y >= 0) {
        return to;
    }
    // The swim moves the avatar by hand, past its colliders: a dive stops on the seabed instead of
    // sinking through it and out of the world.
    const std::vector<const eng::Collider*> ignore = ownColliders();
    // The ray reaches exactly as deep as the step would take the feet. With feet at 5.0 and a step
    // of -0.1 it runs from 5.5 down to 4.9; a floor at 4.95 then becomes the new height.
    const eng::Vector3 from = transform()->position() + eng::Vector3::up() * kSeabedProbeHeight;
    const std::optional<eng::RaycastHit> floor =
        eng::Physics::Raycast(from, eng::Vector3::down(), kSeabedProbeHeight - step.y, eng::kAllLayers,
                              eng::QueryTriggerInteraction::Ignore, ignore);
    if (floor && to.y < floor->point.y) {
        to.y = floor->point.y;
    }
    return to;
}

void ThirdPersonCharacter::UpdateSwimmingRotation(eng::Vector3 move) {
    const float dt = std::min(eng::Time::deltaTime(), 1.0f);
    const eng::Vector3 e = transform()->eulerAngles();
    const float p = signedAngle(e.x);
    float h = signedAngle(e.y);
    const float r = signedAngle(e.z);
    const UserControlPerson* controls = UserControlPerson::instance();
    // In first person the body takes over the view's yaw at once, from the rig if there is one and
    // otherwise from the camera. In third person it turns gradually towards its course.
    if (controls && controls->isFirst) {
        const SceneIsland* island = SceneIsland::instance;
        const ThirdPersonCameraController* rig = island ? island->cameraController.get() : nullptr;
        if (rig) {
            h = rig->transform()->eulerAngles().y;
        } else if (m_Cam) {
            h = m_Cam->eulerAngles().y;
        }
    } else if (isMovig) {
        // With the course 90 degrees off and a frame of 0.02 seconds the body turns by 5.4
        // degrees, so the turn slows down as it nears the course.
        h += 3 *
             MSystem::Utility::MyUtils::AngleAroundAxis(transform()->forward(), move, eng::Vector3::up()) *
             dt;
    }
    // The tilt goal is also the limit on both sides. At a goal of 0, as at the surface, the range
    // closes and the body is level at once.
    const float limit = std::abs(swimAngle);
    const float pitch = std::clamp(p + eng::Time::deltaTime() * 50 * swimAngle, -limit, limit);
    transform()->setEulerAngles({pitch, h, r});
}

// Repeated in land frames once the pause is over, so it only sets states that may be set again
// without harm. Panels and oxygen are left to LeaveWater and the water check.
void ThirdPersonCharacter::RemoveAllWaterEffect() {
    if (!Bubbles) {
        return;
    }
    setParticles(Bubbles.get(), false);
    setParticles(WaterSplash.get(), false);
    setParticles(WaterTrail.get(), false);
    setSwimColliders(false);
    inWater = false;
    onWater = false;
}

void ThirdPersonCharacter::AddUnderwaterEffect() {
    // Move asks in each frame with the camera under water. Without this test the second call would
    // store the underwater fog as the default, and the old fog would be lost.
    if (isFog) {
        return;
    }
    if (PanelUnderwater* view = PanelUnderwater::instance()) {
        view->SetUnderwaterEffect(true);
    }
    if (MyGameManager::qualityLevel() >= 2) {
        eng::RenderSettings& render = eng::RenderSettings::current();
        _defaultFog = render.fog;
        _defaultFogColor = render.fogColor;
        _defaultFogDensity = render.fogDensity;
        _defaultFogStartDistance = render.fogStartDistance;
        _defaultFogMode = render.fogMode;
        // Kept apart from isFog because the quality level can change under water: the way back
        // restores fog only if it was saved here, whatever the level is by then.
        fogSaved_ = true;
        render.fog = true;
        render.fogColor = eng::Color(0, 0.4f, 0.5f, 0.2f);
        render.fogDensity = 0.005f;
        render.fogStartDistance = 0;
    }
    isFog = true;
    if (const SceneIsland* island = SceneIsland::instance) {
        if (const AverageFPS* view = island->averageFPS.get()) {
            if (CameraClipLayer* clip = view->cameraClipLayer.get()) {
                clip->UnderwaterClipLayer();
            }
        }
    }
}

void ThirdPersonCharacter::RemoveUnderwaterEffect() {
    if (!isFog) {
        return;
    }
    // Cleared first, so that the next time under water saves the fog settings afresh.
    isFog = false;
    if (const SceneIsland* island = SceneIsland::instance) {
        if (const AverageFPS* view = island->averageFPS.get()) {
            if (CameraClipLayer* clip = view->cameraClipLayer.get()) {
                clip->DefaultClipLayer();
            }
        }
    }
    if (fogSaved_) {
        // Fog the player had switched off goes off again; nothing else would switch it back.
        eng::RenderSettings& render = eng::RenderSettings::current();
        render.fog = _defaultFog && MyGameManager::fog();
        render.fogColor = _defaultFogColor;
        render.fogDensity = _defaultFogDensity;
        render.fogStartDistance = _defaultFogStartDistance;
        render.fogMode = _defaultFogMode;
        fogSaved_ = false;
    }
    if (SceneController::instance) {
        if (PanelUnderwater* view = PanelUnderwater::instance()) {
            view->SetUnderwaterEffect(false);
        }
    }
}

// A single look outside the regular check: it builds its own layer mask, so it does not depend on
// Start, and it ignores the pause. It sets inWater but leaves onWater, the colliders and the
// panels alone, and refills the oxygen when no water is found above.
bool ThirdPersonCharacter::CheckUnderwater() {
    const eng::Vector3 from = transform()->position() + eng::Vector3::up() * kUnderSurfaceHeight;
    const bool above =
        eng::Physics::Raycast(from, eng::Vector3::up(), m_waterCheckDistance,
                              eng::LayerMask::GetMask({"Water"}), eng::QueryTriggerInteraction::Collide)
            .has_value();
    if (!above) {
        refillOxygen();
    }
    inWater = above;
    return above;
}
