#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Tween.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace eng {
class NavMeshAgent;
class Transform;
}  // namespace eng

class AnimalAnimator;
class AnimalComponentManager;
class NPCSound;
class NPCTemplate;

// The base brain of every creature model, wild or tamed: the navigation-agent state machine (paths to a
// point, to a random point of the home area, to a target; a straight swim at a target under water),
// idling, turning to face and biting with a cool-down from the attack clip, dying, and the animation
// events. It has no step of its own: the wild and pet brains call it from their physics steps.
class AnimalController : public eng::Component {
    ENGINE_COMPONENT(AnimalController)
public:
    enum class AnimalState {
        IDLE = 0,
        EAT = 1,
        SLEEP = 2,
        WALK = 3,
        WALKING = 4,
        FIND_TARGET = 5,
        ATTACK_TARGET = 6,
        DIE = 7
    };

    static void reflect(eng::Reflector& r);

    // Turning and the under-water leg re-plan at most this often.
    static constexpr float kChaseReplan = 0.5f;
    static constexpr float kUnderwaterReplan = 1.0f;
    // Random destinations tried before the fallbacks.
    static constexpr int kRandomTries = 20;
    // The turn towards a target, in degrees a second, and the half-angle within which it bites.
    static constexpr float kTurnSpeed = 60;
    static constexpr float kBiteAngle = 30;
    // A dead swimmer sinks this far, after this delay, over this time.
    static constexpr float kSinkDepth = 50;
    static constexpr float kSinkDelay = 2;
    static constexpr float kSinkSeconds = 5;

    eng::Ref<AnimalComponentManager> componentManager;
    eng::Ref<eng::Transform> TargetObject;
    bool IsGround = true;
    AnimalState state = AnimalState::IDLE;
    float actionTime = 1;
    float dist = 0;
    float stopDist = 0;
    eng::NavMeshPath path;
    float ATTACK_SPEED = 0;
    float SPEED_RUN = 0;
    float STOPPING_DISTANCE = 0;
    float TARGET_RADIUS = 0;
    bool isDie = false;
    // Navigation samples taken by the last GetRandomDestination (its tries and fallbacks).
    int lastSampleCount = 0;

    // The species; set by SetTemplate, else resolved from the model's AnimalObject on first read.
    std::shared_ptr<NPCTemplate> template_;
    const NPCTemplate* species();
    eng::NavMeshAgent* navAget();
    AnimalAnimator* animator();
    eng::Transform* thisTrans() const { return thisTrans_.get(); }

    virtual void SetTemplate(std::shared_ptr<NPCTemplate> species);
    void OnEnable() override;
    void OnDisable() override;
    virtual void WalkToTarget(float speedMultiplier);
    virtual void WalkToTargetInWater();
    virtual void WalkFromTarget(eng::Vector3 spawnPoint, int uniqueId);
    virtual bool SetAttack();
    virtual void OnAttackStart();
    virtual void OnAttack();
    virtual void SetDie();

    void SetTarget(eng::Transform* target);
    void UpdateTargetRadius();
    float stoppingDistanceSqr() const;

    void SetIdle();
    void SetEat();
    void SetSleep();
    void SetFindTarget();
    void MoveToPoint(eng::Vector3 point);
    void MoveToRandomPoint(eng::Vector3 spawnPoint, int uniqueId);
    // Null when no point of the home area (nor the fallbacks) can be reached.
    std::unique_ptr<eng::NavMeshPath> GetRandomDestination(eng::Vector3 spawnPoint);
    std::unique_ptr<eng::NavMeshPath> GetDestination(eng::Vector3 point);
    void SetDestination(std::unique_ptr<eng::NavMeshPath> newPath);
    void SetPath();
    void ResetPath();
    void AttackTarget();
    bool CheckCanAttack();
    // Seconds until the next bite may start, from the attack clip (at least one second).
    float GetAttackDelay();

    // Animation events.
    void FadeEnd();
    void PlayWingSND();
    // The brains call it every step: a walk clip without a FadeEnd event still starts the path once
    // the walk blend has had its frames.
    void ApplyPathAfterBlend();

    // The area mask the species walks in (Water, OnWater, Dno or all).
    int areaMask();
    bool isSwimmer();

protected:
    NPCSound* sound() const;
    // Stops the turn, the under-water leg and its per-frame turning.
    void StopMotionTweens();
    // False, and the creature idles, when it would walk at no speed.
    bool CanMoveAt(float speed);
    // A pose held for a whole number of seconds from min to max, without a path.
    void StandStill(AnimalState still, int minSeconds, int maxSeconds, void (AnimalAnimator::*pose)());

    eng::Ref<eng::NavMeshAgent> navAget_;
    eng::Ref<AnimalAnimator> animator_;
    eng::Ref<eng::Transform> thisTrans_;
    eng::CompositeDisposable _disposable;
    eng::Tween turnTween_;
    std::int64_t walkStartFrame_ = 0;
};

template <>
struct eng::EnumNames<AnimalController::AnimalState> {
    static constexpr std::pair<std::string_view, AnimalController::AnimalState> entries[] = {
        {"IDLE", AnimalController::AnimalState::IDLE},
        {"EAT", AnimalController::AnimalState::EAT},
        {"SLEEP", AnimalController::AnimalState::SLEEP},
        {"WALK", AnimalController::AnimalState::WALK},
        {"WALKING", AnimalController::AnimalState::WALKING},
        {"FIND_TARGET", AnimalController::AnimalState::FIND_TARGET},
        {"ATTACK_TARGET", AnimalController::AnimalState::ATTACK_TARGET},
        {"DIE", AnimalController::AnimalState::DIE}};
};
