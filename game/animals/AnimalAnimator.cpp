/*
 * Keeps an animal's current state as an enum and feeds an Animator from it. The state setters
 * mostly just store animState, which reaches the model's "State" integer when UpdateAnimator is
 * called. Walk speed and idle variant instead move through blend, which subscribes to the frame
 * updates and writes the parameter itself. Death starts its own crossfade, and calls that find no
 * Animator leave the model alone.
 */
#include "game/animals/AnimalAnimator.h"

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/Observables.h"
#include "engine/math/Mathf.h"
#include "game/animals/CreatureRandom.h"

ENGINE_REGISTER_COMPONENT(AnimalAnimator, eng::Component)

namespace {
constexpr float kDieFade = 0.2f;
constexpr float kWalkAngleDamp = 0.1f;
// Targets of the "WalkSpeed" parameter; 0 is used for standing still.
constexpr float kWalking = 1;
constexpr float kRunning = 2;
}  // namespace

void AnimalAnimator::reflect(eng::Reflector&) {}

void AnimalAnimator::Awake() {
    _randomMoveHash = eng::Animator::StringToHash("RandomMove");
    _walkSpeedHash = eng::Animator::StringToHash("WalkSpeed");
    _stateHash = eng::Animator::StringToHash("State");
}

// An Animator on this object wins over one on its children. The search runs again if the reference
// has become null.
eng::Animator* AnimalAnimator::animator() {
    // Looked up once found; a model without one asks again, so an animator added later is picked up.
    if (!animIsInit || !_animator) {
        eng::Animator* found = GetComponent<eng::Animator>();
        if (!found && gameObject()) {
            found = gameObject()->GetComponentInChildren<eng::Animator>(true);
        }
        _animator = found;
        animIsInit = found != nullptr;
    }
    return _animator.get();
}

void AnimalAnimator::UpdateAnimator() {
    eng::Animator* a = animator();
    if (!a) {
        return;
    }
    // Compared first, so an unchanged state causes no write.
    const int wanted = static_cast<int>(animState);
    if (a->GetInteger(_stateHash) != wanted) {
        a->SetInteger(_stateHash, wanted);
    }
}

// Each value is computed from the start value and the frame count, not from the parameter's
// present value, so rounding does not build up. From 0 to 2 the step is 0.25: the third update
// writes 0.75 and the eighth writes 2.
eng::Disposable AnimalAnimator::blend(int parameter, float target) {
    eng::Animator* a = animator();
    const float from = a ? a->GetFloat(parameter) : 0;
    auto written = std::make_shared<int>(0);
    auto self = std::make_shared<eng::Disposable>();
    eng::Ref<AnimalAnimator> me(this);
    *self = eng::Observables::EveryUpdate().Subscribe([me, parameter, from, target, written, self](auto) {
        // Counted even when there is no Animator to write to, so the subscription still ends after
        // kBlendFrames updates.
        const int k = ++*written;
        if (AnimalAnimator* driver = me.get()) {
            if (eng::Animator* an = driver->animator()) {
                an->SetFloat(parameter, from + (target - from) / kBlendFrames * static_cast<float>(k));
            }
        }
        if (k >= kBlendFrames) {
            // Drop the handle's hold on itself with the subscription.
            eng::Disposable done = std::move(*self);
            done.Dispose();
        }
    });
    return self->AddTo(this);
}

void AnimalAnimator::walkBlend(float target) {
    _walkStartValue = animator() ? animator()->GetFloat(_walkSpeedHash) : 0;
    blend(_walkSpeedHash, target);
}

void AnimalAnimator::SetWalk() {
    animState = AnimState::WALK;
    SetWalking();
}

// Leaves animState alone. inDanger is read here once, so a later change of the flag alters the
// pace only after another call.
void AnimalAnimator::SetWalking() {
    walkBlend(inDanger ? kRunning : kWalking);
}

void AnimalAnimator::SetIdle() {
    SetIdle(creatureRandom().nextInt(0, 3));
}

void AnimalAnimator::SetIdle(int variant) {
    animState = AnimState::IDLE;
    walkBlend(0);
    _randomMoveStartValue = animator() ? animator()->GetFloat(_randomMoveHash) : 0;
    _disposable.Add(blend(_randomMoveHash, static_cast<float>(variant)));
}

void AnimalAnimator::SetAttack() {
    animState = AnimState::ATTACK;
    if (eng::Animator* a = animator()) {
        a->SetFloat("AttackType", static_cast<float>(creatureRandom().nextInt(0, 2)));
    }
}

// Drops the idle variant blends gathered by SetIdle, then fades to the "Die" state directly,
// without waiting for UpdateAnimator.
void AnimalAnimator::SetDie() {
    _disposable.Clear();
    animState = AnimState::DIE;
    if (eng::Animator* a = animator()) {
        a->CrossFadeInFixedTime("Die", kDieFade);
    }
}

void AnimalAnimator::SetSleep() {
    animState = AnimState::SLEEP;
}
void AnimalAnimator::SetEat() {
    animState = AnimState::EAT;
}
void AnimalAnimator::SetFindTarget() {
    animState = AnimState::FIND_TARGET;
}

void AnimalAnimator::SetFly(bool flag) {
    if (eng::Animator* a = animator()) {
        a->SetBool("Fly", flag);
    }
}

void AnimalAnimator::AnimPlaySpeed(float speed) {
    if (eng::Animator* a = animator()) {
        a->speed = speed;
    }
}

// Takes the first entry that has a clip. The length is the clip's own, not scaled by the speed
// given to AnimPlaySpeed.
float AnimalAnimator::GetClipLenght() {
    eng::Animator* a = animator();
    if (!a) {
        return 0;
    }
    for (const eng::AnimatorClipInfo& info : a->GetNextAnimatorClipInfo(0)) {
        if (info.clip) {
            return info.clip->length;
        }
    }
    return 0;
}

// Wraps the angle to the short way round, then smooths it twice: here and by the Animator's
// damping. With walkAngle at 0 and a frame of 0.02 s, 270 becomes -90, and a factor of 0.04 moves
// walkAngle to -3.6.
void AnimalAnimator::SetWalkAngle(float angle) {
    const float wrapped = eng::Mathf::deltaAngle(0, angle);
    walkAngle = eng::Mathf::lerp(walkAngle, wrapped, 2 * eng::Time::deltaTime());
    if (eng::Animator* a = animator()) {
        a->SetFloat("WalkAngle", walkAngle, kWalkAngleDamp, eng::Time::deltaTime());
    }
}
