// The ridden pet: movement from the player's input on land, in the air, on and under water.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/animals/PetController.h"
#include "game/core/Localization.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"

namespace {

constexpr const char* kFlyingAxis = "FlyingVirtualAxis";
// Probe A starts this far above the water-line marker: the marker is deep once it hits.
constexpr float kDeepProbeLift = 2;
// A dive: this far down, over this time, with the probes paused as long.
constexpr float kDiveDepth = 3;
constexpr float kDiveSeconds = 0.5f;
// Back up at the surface: the glide to the swimming height.
constexpr float kSurfaceSeconds = 1;
// The marker comes to rest this far under the surface: a ray started half a unit or less from the
// sea's wide, thin trigger (0.1 deep) misses it, and the pet would count as ashore the step after it
// came up; at 0.6 the marker sat at that edge and missed it by a rounding.
constexpr float kSurfaceGap = 0.7f;
constexpr float kSwimAngleMax = 40;
constexpr float kSwimAngleSpeed = 5;
constexpr float kSwimPitchSpeed = 50;
constexpr float kRollMax = 30;
constexpr float kTurnRate = 10;
constexpr float kSwimTurnRate = 3;
constexpr float kGravity = 10;
// How far below a flyer mounted on the ground its feet are looked for.
constexpr float kSettleReach = 1;
// Stick deflections up to this squared length are no input.
constexpr float kDeadZoneSqr = 0.1f;

// The body's height when it swims at the surface: its water-line marker just under the water line.
float swimmingHeight(const eng::Transform& body, const eng::Transform& marker, float waterLine) {
    return waterLine - marker.localPosition().y * body.lossyScale().y - kSurfaceGap;
}

float wrap180(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) {
        degrees -= 360;
    } else if (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}

// Degrees about the vertical axis from `from` to `to`; positive turns right. 0 for a vertical `to`.
float signedYaw(eng::Vector3 from, eng::Vector3 to) {
    if (to.x * to.x + to.z * to.z < 1e-8f) {
        return 0;
    }
    return wrap180((std::atan2(to.x, to.z) - std::atan2(from.x, from.z)) * 180.0f / 3.14159265f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

eng::Vector3 normalisedOrZero(eng::Vector3 v) {
    const float m = v.magnitude();
    return m > 1e-6f ? v / m : eng::Vector3::zero();
}

PanelInteractionRide* rideHud() {
    return SceneController::instance ? SceneController::instance->panelInteractionRide.get() : nullptr;
}

void hud(void (PanelInteractionRide::*refresh)()) {
    if (PanelInteractionRide* panel = rideHud()) {
        (panel->*refresh)();
    }
}

int waterMask() {
    static const int mask = eng::LayerMask::GetMask({"Water"});
    return mask;
}

void creaturesCollide(bool on) {
    static const int npc = eng::LayerMask::NameToLayer("NPC");
    if (npc >= 0) {
        eng::Physics::IgnoreLayerCollision(npc, npc, !on);
    }
}

// The player's view, else the pet's own axes: the stick steers relative to what the player sees.
eng::Transform* viewOf(eng::Transform* fallback) {
    eng::Camera* camera = eng::Camera::main();
    return camera ? camera->transform() : fallback;
}

}  // namespace

void PetController::UpdateRiding() {
    const bool riding = MyPlayer::instance().pet.isRiding;
    if (!cc) {
        cc = GetComponent<eng::CharacterController>();
    }
    if (eng::CharacterController* body = cc.get()) {
        body->setEnabled(riding);
        const NPCTemplate* s = species();
        if (riding && s && s->tame.can_fly) {
            // The body's ground flag is stale from the last ride, or unset, and the agent may have held
            // it a little above the ground: a flyer standing there would count as in the air, where it
            // gets no gravity, and never touch down. Settled onto ground within reach, it is grounded;
            // with no ground in reach it is mounted in the air (a continue in flight) and stays there.
            const eng::Vector3 before = transform()->position();
            body->Move(eng::Vector3::down() * kSettleReach);
            if (!body->isGrounded()) {
                transform()->setPosition(before);
            }
        }
    }
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->setEnabled(!riding);
    }
    if (const NPCTemplate* s = species(); s && s->tame.canSwim) {
        onWater = true;
    }
    if (!riding) {
        prevIsMovig = false;
        // A mount keeps no motion of the ride: the next ride starts at rest, level and on the ground.
        isMovig = false;
        isFly = false;
        flyAngle = 0;
        swimAngle = 0;
        if (eng::Rigidbody* body = rb.get()) {
            body->setVelocity(eng::Vector3::zero());
        }
    }
}

void PetController::ResetRotationX() {
    transform()->setEulerAngles({0, transform()->eulerAngles().y, 0});
}

void PetController::CheckWaterStatus() {
    const AnimalComponentManager* parts = componentManager.get();
    const eng::Transform* marker = parts ? parts->SwimWaterLine.get() : nullptr;
    if (!marker) {
        return;
    }
    if (toNextWaterCheck >= 0) {
        // Just dived: the probes would still see the surface the pet has left.
        toNextWaterCheck -= eng::Time::deltaTime();
        return;
    }
    const NPCTemplate* s = species();
    const bool bottom = s && s->tame.canBottom;
    const eng::Vector3 at = marker->position();
    const auto q = eng::QueryTriggerInteraction::Collide;
    const std::optional<eng::RaycastHit> shallow =
        eng::Physics::Raycast(at, eng::Vector3::up(), m_waterCheckDistance, waterMask(), q);

    if (shallow) {
        const bool deep = eng::Physics::Raycast(at + eng::Vector3::up() * kDeepProbeLift, eng::Vector3::up(),
                                                m_waterCheckDistance, waterMask(), q)
                              .has_value();
        if (const eng::Transform* surface = shallow->transform()) {
            waterLine = surface->position().y;
        }
        if (deep) {
            if (!bottom) {
                hud(&PanelInteractionRide::UnderWaterSwimming);
            }
            inWater = true;
            onWater = false;
            return;
        }
        if (inWater && !bottom) {
            eng::Transform* self = transform();
            const float target = swimmingHeight(*transform(), *marker, waterLine);
            eng::Tweens::To<float>(
                self, [self] { return self->position().y; },
                [self](const float& y) {
                    eng::Vector3 p = self->position();
                    p.y = y;
                    self->setPosition(p);
                },
                target, kSurfaceSeconds);
            hud(&PanelInteractionRide::OnWaterSwimming);
        }
        inWater = false;
        onWater = true;
        return;
    }

    if (!onWater) {
        return;
    }
    // Set down on the water rather than come up to it (called beside a swimming player, it stands on
    // the surface's navigation with its marker in the air): the sea lies just under the marker, and
    // the swimmer drops to its swimming height instead of taking the sea for land. Over shallows whose
    // floor is above that height it is ashore, as before.
    if (s && s->tame.canSwim && !bottom) {
        const float reach = marker->localPosition().y * transform()->lossyScale().y + kSurfaceGap;
        if (const auto below = eng::Physics::Raycast(at, eng::Vector3::down(), reach, waterMask(), q)) {
            const float line = below->transform() ? below->transform()->position().y : below->point.y;
            eng::Vector3 p = transform()->position();
            const float swimming = swimmingHeight(*transform(), *marker, line);
            static const int ground = eng::LayerMask::GetMask({"Terrain"});
            const auto floor = eng::Physics::Raycast(p, eng::Vector3::down(), p.y - swimming, ground,
                                                     eng::QueryTriggerInteraction::Ignore);
            if (!floor) {
                waterLine = line;
                p.y = swimming;
                transform()->setPosition(p);
                hud(&PanelInteractionRide::OnWaterSwimming);
                return;
            }
        }
    }
    if (s && s->tame.canSwim) {
        dismiss("#DinoCannotWalk");
        return;
    }
    inWater = false;
    onWater = false;
    waterLine = std::numeric_limits<float>::lowest();
    if (ThirdPersonCharacter* motor = ThirdPersonCharacter::instance()) {
        motor->inWater = false;
        motor->onWater = false;
    }
    hud(&PanelInteractionRide::OnGroundEnter);
}

void PetController::dismiss(const char* why) {
    WorldEvents::SystemMsg(Localization::GetText(why));
    dismissed_ = true;
    MyPlayer::instance().pet.NowPetRemove();
}

void PetController::RiddenStep() {
    if (isBusy) {
        isMovig = false;
        prevIsMovig = false;
        return;
    }
    dismissed_ = false;
    CheckWaterStatus();
    if (dismissed_) {
        return;
    }
    ThirdPersonCharacter* motor = ThirdPersonCharacter::instance();
    if (const eng::Camera* camera = eng::Camera::main(); camera && motor) {
        if (waterLine > camera->transform()->position().y) {
            motor->AddUnderwaterEffect();
        } else {
            motor->RemoveUnderwaterEffect();
        }
    }

    const NPCTemplate* s = species();
    const bool bottom = s && s->tame.canBottom;
    AnimalsAutoTarget* finder = componentManager ? componentManager->autoTarget.get() : nullptr;
    if ((!inWater && !onWater) || bottom) {
        creaturesCollide(true);
        if (finder) {
            static const int npc = eng::LayerMask::NameToLayer("NPC");
            finder->gameObject()->setLayer(std::max(npc, 0));
        }
        MoveOnLandOrAir();
        if (bottom && (inWater || onWater)) {
            MyPlayer::instance().UnEquipTorch();
        }
    } else {
        MoveSwimming();
        if (dismissed_) {
            return;
        }
        if (finder) {
            finder->gameObject()->setLayer(0);
        }
        creaturesCollide(false);
        MyPlayer::instance().UnEquipTorch();
    }

    if (PanelUnderwater* view = PanelUnderwater::instance()) {
        if (motor && motor->CheckUnderwater()) {
            view->Show();
        } else {
            view->Hide();
        }
    }

    AnimalAnimator* anim = animator();
    NPCSound* snd = sound();
    const bool danger = !(inWater || onWater);
    if (anim) {
        if (isMovig != prevIsMovig) {
            if (isMovig) {
                anim->inDanger = danger;
                anim->SetWalk();
                if (snd) {
                    snd->SetRun(true);
                }
            } else if (anim->animState != AnimalAnimator::AnimState::IDLE) {
                anim->SetIdle();
            }
        } else if (isMovig) {
            anim->inDanger = danger;
            if (anim->inDanger != anim->prevInDanger) {
                anim->SetWalk();
                if (snd) {
                    snd->SetRun(true);
                }
            }
        }
        anim->prevInDanger = anim->inDanger;
    }
    prevIsMovig = isMovig;
    if (snd) {
        snd->SetMove(isMovig);
    }
    if (anim) {
        anim->UpdateAnimator();
    }
}

float PetController::riddenSpeed() {
    const NPCTemplate* s = species();
    if (!s) {
        return 0;
    }
    const float ground = s->stats.run_speed * SPEED_RIDE_MUL;
    // A flyer without a speed of its own would hang in the air for ever: it flies as fast as it runs.
    if (isFly) {
        return s->stats.fly_speed > 0 ? s->stats.fly_speed : ground;
    }
    return ground;
}

void PetController::moveBody(eng::Vector3 direction) {
    const NPCTemplate* s = species();
    const bool bottom = s && s->tame.canBottom;
    const float speed = riddenSpeed();
    direction = normalisedOrZero(direction);
    if (!((isFly || inWater || onWater) && !bottom)) {
        direction += eng::Vector3::down() * kGravity;
    }
    if (eng::CharacterController* body = cc.get(); body && body->enabled()) {
        body->Move(direction * speed * eng::Time::deltaTime());
    }
}

void PetController::MoveOnLandOrAir() {
    const float dt = eng::Time::deltaTime();
    eng::Transform* self = transform();
    const eng::Transform* view = viewOf(self);
    eng::Vector3 forward = view->forward();
    // On the ground the view's tilt would only shorten the stride.
    forward.y = 0;
    forward = normalisedOrZero(forward);
    eng::Vector3 direction = forward * eng::CrossPlatformInputManager::GetAxis("Vertical") +
                             view->right() * eng::CrossPlatformInputManager::GetAxis("Horizontal");
    isMovig = direction.sqrMagnitude() > kDeadZoneSqr;
    if (!isMovig) {
        direction = eng::Vector3::zero();
    }

    const NPCTemplate* s = species();
    if (s && s->tame.can_fly) {
        const float axis = eng::CrossPlatformInputManager::GetAxis(kFlyingAxis);
        direction += eng::Vector3::up() * axis;
        isFly = !(cc && cc->isGrounded());
        if (AnimalAnimator* anim = animator()) {
            anim->SetFly(isFly);
        }
        if (axis > 0 && !isFly) {
            isFly = true;  // take-off
        }
        flyAngle = lerp(flyAngle, -axis * FLY_ANGLE_MAX, dt * FLY_ANGLE_SPEED);
    }
    if (NPCSound* snd = sound()) {
        snd->SetFly(isFly);
    }
    moveBody(direction);

    // Heading, bank and pitch.
    const eng::Vector3 e = self->eulerAngles();
    float pitch = wrap180(e.x);
    float heading = wrap180(e.y);
    float roll = wrap180(e.z);
    float turn = 0;
    const UserControlPerson* rider = UserControlPerson::instance();
    if (rider && rider->isFirst) {
        heading = viewOf(self)->eulerAngles().y;
    } else if (isMovig) {
        turn = signedYaw(self->forward(), direction) * std::min(dt * kTurnRate, 1.0f);
        heading += turn;
    }
    if (isFly && isMovig && std::abs(turn) >= 0.05f) {
        roll -= turn;
    } else {
        roll = lerp(roll, 0, dt * FLY_ANGLE_SPEED);
    }
    if (isFly) {
        pitch += dt * FLY_ANGLE_SPEED * flyAngle;
    }
    const float limit = std::abs(flyAngle);
    pitch = std::clamp(pitch, -limit, limit);
    roll = std::clamp(roll, -kRollMax, kRollMax);
    self->setEulerAngles({pitch, heading, roll});
}

void PetController::MoveSwimming() {
    const float dt = eng::Time::deltaTime();
    eng::Transform* self = transform();
    if (!rb) {
        rb = GetComponent<eng::Rigidbody>();
    }
    if (eng::Rigidbody* body = rb.get()) {
        body->useGravity = false;
    }
    hud(&PanelInteractionRide::OnWaterEnter);

    const eng::Transform* view = viewOf(self);
    const float axis = eng::CrossPlatformInputManager::GetAxis(kFlyingAxis);
    eng::Vector3 direction = view->forward() * eng::CrossPlatformInputManager::GetAxis("Vertical") +
                             view->right() * eng::CrossPlatformInputManager::GetAxis("Horizontal");
    isMovig = direction.sqrMagnitude() > kDeadZoneSqr;
    direction += eng::Vector3::up() * axis;
    swimAngle = lerp(swimAngle, axis * -kSwimAngleMax, dt * kSwimAngleSpeed);
    if (eng::Rigidbody* body = rb.get()) {
        body->setVelocity(eng::Vector3::zero());
    }

    const NPCTemplate* s = species();
    if (onWater) {
        if (!(s && s->tame.canSwim)) {
            dismiss("#DinoCannotSwim");
            return;
        }
        if (axis >= 0) {
            direction.y = 0;
            swimAngle = 0;
        } else {
            toNextWaterCheck = kDiveSeconds;
            eng::Tweens::Kill(*self);
            eng::Tweens::Move(*self, self->position() + eng::Vector3::down() * kDiveDepth, kDiveSeconds);
            hud(&PanelInteractionRide::UnderWaterSwimming);
            inWater = true;
            onWater = false;
        }
    } else if (!(s && s->tame.canUnderwater)) {
        // Checked on the step after a dive: the dive itself is allowed to start.
        dismiss("#DinoCannotSwimUnderwater");
        return;
    }

    const eng::Vector3 e = self->eulerAngles();
    float pitch = wrap180(e.x);
    float heading = wrap180(e.y);
    const float roll = wrap180(e.z);
    const UserControlPerson* rider = UserControlPerson::instance();
    if (rider && rider->isFirst) {
        heading = viewOf(self)->eulerAngles().y;
    } else if (isMovig) {
        heading += signedYaw(self->forward(), direction) * std::min(kSwimTurnRate * dt, 1.0f);
    }
    const float limit = std::abs(swimAngle);
    pitch = std::clamp(pitch + dt * kSwimPitchSpeed * swimAngle, -limit, limit);
    self->setEulerAngles({pitch, heading, roll});

    moveBody(direction);
}
