/*
 * Carries out what a creature's brain asks for: idling, walking, swimming, biting and dying, with
 * state, actionTime and path as the shared data. A walk request looks for a path, stores it and
 * enters WALK; FadeEnd, called by the clip or by ApplyPathAfterBlend, then enters WALKING and
 * gives the path to the agent. A request that finds no path ends in SetIdle. Under water the agent
 * is switched off and tweens move the transform. A bite runs from AttackTarget through SetAttack
 * to OnAttackStart, which sets the cool-down, and OnAttack, which restores the idle pose.
 */
#include "game/animals/AnimalController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/CreatureRandom.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/DefaultCollection.h"
#include "game/core/MyUtils.h"
#include "game/core/ParseObjects.h"

ENGINE_REGISTER_COMPONENT(AnimalController, eng::Component)

namespace {

// Turn rate given to the agent for following a path, three times the kTurnSpeed used for facing a
// target.
constexpr float kAgentTurnSpeed = 180;

// The species of a model's world identity: the one it resolved, else the catalogue's by type id.
std::shared_ptr<NPCTemplate> speciesOf(const AnimalObject& animal) {
    if (animal.template_) {
        return animal.template_;
    }
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    // Null when there is no catalogue, so callers have to cope with a creature that has no
    // species.
    return npcs ? npcs->GetTemplateById(animal.typeId) : nullptr;
}

// Degrees about the vertical axis from `from` to `to`, in -180..180; positive turns right.
float signedYaw(eng::Vector3 from, eng::Vector3 to) {
    const float a = std::atan2(from.x, from.z);
    const float b = std::atan2(to.x, to.z);
    float d = (b - a) * 180.0f / 3.14159265f;
    while (d > 180) {
        d -= 360;
    }
    while (d < -180) {
        d += 360;
    }
    return d;
}

// Skips empty entries and clips of no length; 0 tells the caller that nothing usable was found.
float firstClipLength(const std::vector<eng::AnimatorClipInfo>& clips) {
    for (const eng::AnimatorClipInfo& info : clips) {
        if (info.clip && info.clip->length > 0) {
            return info.clip->length;
        }
    }
    return 0;
}

}  // namespace

// The strings are the names under which the engine finds these members, so renaming a method in
// C++ must leave its string matching the animation events that call it.
void AnimalController::reflect(eng::Reflector& r) {
    r.field("componentManager", &AnimalController::componentManager)
        .field("IsGround", &AnimalController::IsGround)
        .field("state", &AnimalController::state)
        .field("actionTime", &AnimalController::actionTime)
        .method("FadeEnd", &AnimalController::FadeEnd)
        .method("OnAttackStart", &AnimalController::OnAttackStart)
        .method("OnAttack", &AnimalController::OnAttack)
        .method("PlayWingSND", &AnimalController::PlayWingSND);
}

// Only a species that was found is kept. While the result is null each call tries again, so a
// model whose AnimalObject is filled in late still gets its species.
const NPCTemplate* AnimalController::species() {
    if (!template_) {
        if (const AnimalObject* animal = GetComponent<AnimalObject>()) {
            template_ = speciesOf(*animal);
        }
    }
    return template_.get();
}

eng::NavMeshAgent* AnimalController::navAget() {
    if (!navAget_) {
        navAget_ = GetComponent<eng::NavMeshAgent>();
    }
    return navAget_.get();
}

AnimalAnimator* AnimalController::animator() {
    if (!animator_) {
        animator_ = gameObject()->GetComponentInChildren<AnimalAnimator>(true);
    }
    return animator_.get();
}

// Null without a manager or a sound set; each caller here checks for that and carries on silently.
NPCSound* AnimalController::sound() const {
    return componentManager ? componentManager->snd.get() : nullptr;
}

// The order of the tests decides for a species with several flags: under water wins over the
// seabed, and the seabed over the surface. Each mask is one bit shifted by the area's index, so
// index 3 gives 8.
int AnimalController::areaMask() {
    const NPCTemplate* s = species();
    if (!s) {
        return eng::NavMesh::AllAreas;
    }
    // Every path query asks for it: the area names are looked up once.
    static const int water = 1 << eng::NavMesh::GetAreaFromName("Water");
    static const int bottom = 1 << eng::NavMesh::GetAreaFromName("Dno");
    static const int surface = 1 << eng::NavMesh::GetAreaFromName("OnWater");
    if (s->tame.canUnderwater) {
        return water;
    }
    if (s->tame.canBottom) {
        return bottom;
    }
    if (s->tame.canSwim) {
        return surface;
    }
    // A land animal would otherwise wander out over the sea surface or down onto the seabed.
    return eng::NavMesh::AllAreas & ~(water | bottom | surface);
}

// Seabed walkers do not count as swimmers: they idle and die like land animals, with the agent
// left on.
bool AnimalController::isSwimmer() {
    const NPCTemplate* s = species();
    return s && (s->tame.canSwim || s->tame.canUnderwater);
}

// A null species clears the stored one but leaves the speed, distance and radius as they were; the
// next call of species() then resolves it from the model again.
void AnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) {
    template_ = std::move(s);
    if (!template_) {
        return;
    }
    STOPPING_DISTANCE = std::max(0.0f, template_->properties.stopping_distance);
    if (componentManager && componentManager->autoTarget) {
        componentManager->autoTarget->SetRadius(static_cast<float>(template_->properties.danger_distance));
    }
    SPEED_RUN = template_->stats.run_speed;
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->angularSpeed = kAgentTurnSpeed;
    }
}

// Clears the death flag, so a model that is switched on again can react to OnAttack as a living
// one.
void AnimalController::OnEnable() {
    isDie = false;
    thisTrans_ = transform();
}

// A disabled brain must not keep turning its model under water.
void AnimalController::OnDisable() {
    _disposable.Clear();
}

void AnimalController::SetTarget(eng::Transform* target) {
    TargetObject = target;
    UpdateTargetRadius();
}

// Falls back to 0 for no target, for a target that is not an animal and for an animal of unknown
// species, so the radius of an earlier target never lingers.
void AnimalController::UpdateTargetRadius() {
    TARGET_RADIUS = 0;
    if (!TargetObject) {
        return;
    }
    if (const AnimalObject* animal = TargetObject->gameObject()->GetComponent<AnimalObject>()) {
        if (const std::shared_ptr<NPCTemplate> s = speciesOf(*animal)) {
            TARGET_RADIUS = std::max(0.0f, s->properties.stopping_distance);
        }
    }
}

// Adds the two squares instead of squaring the sum: distances of 3 and 4 give 25, a reach of 5 and
// not 7.
float AnimalController::stoppingDistanceSqr() const {
    return STOPPING_DISTANCE * STOPPING_DISTANCE + TARGET_RADIUS * TARGET_RADIUS;
}

// Both halves are needed: clearing the subscriptions ends the per-frame turning, and killing the
// tweens ends the movement itself.
void AnimalController::StopMotionTweens() {
    _disposable.Clear();
    eng::Tweens::Kill(*transform());
}

// The common fallback when a walk cannot start or go on. A swimmer waits only 0.1 seconds before
// it may decide again, other creatures 3, 4 or 5 whole seconds, as the upper bound of nextInt is
// exclusive.
void AnimalController::SetIdle() {
    if (NPCSound* snd = sound()) {
        snd->Stand();
        snd->SetMove(false);
    }
    state = AnimalState::IDLE;
    if (isSwimmer()) {
        StopMotionTweens();
        actionTime = 0.1f;
        if (eng::NavMeshAgent* agent = navAget()) {
            // The under-water leg switched the agent off. It has to be on again before ResetPath
            // below, which skips a disabled agent.
            agent->setEnabled(true);
        }
    } else {
        actionTime = static_cast<float>(creatureRandom().nextInt(3, 6));
    }
    ResetPath();
    path.ClearCorners();
    if (AnimalAnimator* anim = animator()) {
        anim->SetIdle();
        anim->UpdateAnimator();
        anim->AnimPlaySpeed(1);
    }
}

void AnimalController::StandStill(AnimalState still, int minSeconds, int maxSeconds,
                                  void (AnimalAnimator::*pose)()) {
    state = still;
    // The added 1 makes maxSeconds itself possible, because nextInt leaves out its upper bound: 5
    // and 9 become nextInt(5, 10), which yields 5 to 9.
    actionTime = static_cast<float>(creatureRandom().nextInt(minSeconds, maxSeconds + 1));
    ResetPath();
    path.ClearCorners();
    if (AnimalAnimator* anim = animator()) {
        (anim->*pose)();
        anim->UpdateAnimator();
    }
}

void AnimalController::SetEat() {
    StandStill(AnimalState::EAT, 5, 9, &AnimalAnimator::SetEat);
}

void AnimalController::SetSleep() {
    StandStill(AnimalState::SLEEP, 5, 9, &AnimalAnimator::SetSleep);
}

void AnimalController::SetFindTarget() {
    StandStill(AnimalState::FIND_TARGET, 3, 4, &AnimalAnimator::SetFindTarget);
    if (NPCSound* snd = sound()) {
        snd->FindTarget();
    }
}

// Does nothing while actionTime is above 0, so a brain may call it every step and the costly path
// search still runs only once per kChaseReplan.
void AnimalController::WalkToTarget(float speedMultiplier) {
    if (actionTime > 0 || !IsGround || !TargetObject) {
        return;
    }
    // Set before the checks below, so that a failed attempt waits too. If the attempt ends in
    // SetIdle, the idle pause replaces this value.
    actionTime = kChaseReplan;
    eng::NavMeshAgent* agent = navAget();
    if (!agent) {
        SetIdle();
        return;
    }
    agent->setEnabled(true);
    if (!CanMoveAt(SPEED_RUN * speedMultiplier)) {
        return;
    }
    if (NPCSound* snd = sound()) {
        snd->SetRun(true);
    }
    agent->speed = SPEED_RUN * speedMultiplier;
    MoveToPoint(TargetObject->position());
}

// Swims in a straight line without the navigation mesh. Each leg aims at where the target was when
// the leg began, and a moving target is followed by starting a new leg every kUnderwaterReplan
// seconds.
void AnimalController::WalkToTargetInWater() {
    if (!TargetObject) {
        return;
    }
    eng::Transform* self = transform();
    const eng::Vector3 to = TargetObject->position();
    const float d = eng::Vector3::distance(self->position(), to);
    // Tested before the timer, so that arrival is noticed between two re-plans and the creature
    // does not swim on into its target.
    if (d < STOPPING_DISTANCE) {
        StopMotionTweens();
        SetIdle();
        return;
    }
    if (actionTime > 0) {
        return;
    }
    // A species that cannot run would take for ever to get there.
    if (SPEED_RUN <= 0) {
        SetIdle();
        return;
    }
    // Ends the previous leg first; otherwise two movements and two turning subscriptions would
    // work on the same transform.
    StopMotionTweens();
    actionTime = kUnderwaterReplan;
    if (eng::NavMeshAgent* agent = navAget()) {
        // The tween writes the position directly, and an active agent would compete with it for
        // the transform.
        agent->setEnabled(false);
    }
    if (NPCSound* snd = sound()) {
        snd->SetRun(true);
    }
    // Distance over speed gives a constant pace: 12 units at a speed of 4 take 3 seconds, of which
    // about one passes before the next leg replaces this one.
    eng::Tweens::Move(*self, to, d / SPEED_RUN).SetEase(eng::Ease::Linear);
    // Fixed for the whole leg. The subscription below turns a share of the remaining angle each
    // frame, about 2 percent at a frame time of 0.02 seconds, so the body eases into the heading.
    const eng::Quaternion look = eng::Quaternion::lookRotation(to - self->position());
    eng::Ref<eng::Transform> body(self);
    eng::Observables::EveryUpdate()
        .Subscribe([body, look](const std::int64_t&) {
            if (body) {
                body->setRotation(eng::Quaternion::slerp(body->rotation(), look, eng::Time::deltaTime()));
            }
        })
        .AddTo(_disposable)
        .AddTo(this);
}

// Picks a random point around spawnPoint; the direction of the target plays no part in the choice.
void AnimalController::WalkFromTarget(eng::Vector3 spawnPoint, int uniqueId) {
    if (!CanMoveAt(SPEED_RUN)) {
        return;
    }
    if (NPCSound* snd = sound()) {
        snd->SetRun(true);
    }
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->speed = SPEED_RUN;
    }
    MoveToRandomPoint(spawnPoint, uniqueId);
}

bool AnimalController::CanMoveAt(float speed) {
    // A path walked at no speed is never finished, and the creature would wait on it for ever.
    if (speed > 0) {
        return true;
    }
    SetIdle();
    return false;
}

// Stops short of the point by the target's own radius, so TARGET_RADIUS has to be current:
// SetTarget refreshes it, a plain assignment to TargetObject does not.
void AnimalController::MoveToPoint(eng::Vector3 point) {
    stopDist = TARGET_RADIUS;
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->stoppingDistance = TARGET_RADIUS;
    }
    SetDestination(GetDestination(point));
}

void AnimalController::MoveToRandomPoint(eng::Vector3 spawnPoint, int) {
    stopDist = 0;
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->stoppingDistance = 0;
    }
    SetDestination(GetRandomDestination(spawnPoint));
}

// Returns null for a missing species or agent, a point already in reach, no mesh near the point,
// or a failed path search. SetDestination turns that null into idling.
std::unique_ptr<eng::NavMeshPath> AnimalController::GetDestination(eng::Vector3 point) {
    const NPCTemplate* s = species();
    eng::NavMeshAgent* agent = navAget();
    // Off the mesh no path can start: asking would only cost samples.
    if (!s || !agent || !agent->isOnNavMesh()) {
        return nullptr;
    }
    if (MSystem::Utility::MyUtils::getDistanceXZ(point, transform()->position()) < stoppingDistanceSqr()) {
        return nullptr;
    }
    // Counted only once a sample is really taken; calls that return earlier leave the number
    // unchanged.
    ++lastSampleCount;
    const std::optional<eng::NavMeshHit> hit =
        eng::NavMesh::SamplePosition(point, static_cast<float>(s->properties.spawn_radius), areaMask());
    if (!hit) {
        return nullptr;
    }
    auto found = std::make_unique<eng::NavMeshPath>();
    if (!agent->CalculatePath(hit->position, *found) || !agent->isOnNavMesh()) {
        return nullptr;
    }
    return found;
}

// Tries random points first, then the target if the creature is already close to its spawn point,
// and last the spawn point itself. At worst that is 20 + 1 + 1 = 22 samples.
std::unique_ptr<eng::NavMeshPath> AnimalController::GetRandomDestination(eng::Vector3 spawnPoint) {
    lastSampleCount = 0;
    const NPCTemplate* s = species();
    eng::NavMeshAgent* agent = navAget();
    if (!s || !agent || !agent->isOnNavMesh()) {
        return nullptr;
    }
    const float radius = static_cast<float>(s->properties.spawn_radius);
    for (int i = 0; i < kRandomTries; ++i) {
        // The offset also has a height, which may lie above or below the ground; GetDestination
        // samples the mesh for a nearby point that can be walked on.
        if (auto found = GetDestination(spawnPoint + creatureRandom().nextInsideUnitSphere() * radius)) {
            return found;
        }
    }
    if (TargetObject && MSystem::Utility::MyUtils::getDistanceXZ(spawnPoint, transform()->position()) <
                            stoppingDistanceSqr()) {
        if (auto found = GetDestination(TargetObject->position())) {
            return found;
        }
    }
    return GetDestination(spawnPoint);
}

// Takes ownership of the path. A creature already WALKING changes over at once; any other enters
// WALK and stands until the blend is over, because moving earlier would make it slide in its old
// pose.
void AnimalController::SetDestination(std::unique_ptr<eng::NavMeshPath> newPath) {
    eng::NavMeshAgent* agent = navAget();
    if (!newPath || !agent || !agent->isOnNavMesh()) {
        SetIdle();
        return;
    }
    path = std::move(*newPath);
    if (state == AnimalState::WALKING) {
        SetPath();
        if (AnimalAnimator* anim = animator()) {
            anim->SetWalking();
        }
        return;
    }
    // A new path while the walk is still blending in keeps the blend's start.
    if (state != AnimalState::WALK) {
        walkStartFrame_ = eng::Time::frameCount();
    }
    state = AnimalState::WALK;
    if (AnimalAnimator* anim = animator()) {
        anim->SetWalk();
    }
}

void AnimalController::SetPath() {
    eng::NavMeshAgent* agent = navAget();
    // The agent may have left the mesh since the path was found, so this is checked again; a
    // refusal ends in SetIdle rather than in a walk that goes nowhere.
    if (agent && agent->isOnNavMesh() && agent->SetPath(path)) {
        if (NPCSound* snd = sound()) {
            snd->SetMove(true);
        }
        agent->setIsStopped(false);
        return;
    }
    SetIdle();
}

void AnimalController::ResetPath() {
    eng::NavMeshAgent* agent = navAget();
    // The checks matter because callers also come here with an agent that is switched off or off
    // the mesh.
    if (agent && agent->enabled() && agent->isOnNavMesh()) {
        agent->ResetPath();
    }
}

// Only the first call during WALK counts. The clip event and the frame count may both arrive, and
// the second finds WALKING and returns; an event that comes after a bite or death is ignored as
// well.
void AnimalController::FadeEnd() {
    if (state != AnimalState::WALK) {
        return;
    }
    // Set before SetPath, which may fall back to IDLE; the other order would overwrite that with
    // WALKING.
    state = AnimalState::WALKING;
    SetPath();
}

void AnimalController::ApplyPathAfterBlend() {
    if (state == AnimalState::WALK &&
        eng::Time::frameCount() - walkStartFrame_ >= AnimalAnimator::kBlendFrames) {
        FadeEnd();
    }
}

// Meant to be called repeatedly: it turns until the target is within kBiteAngle to either side,
// then bites once actionTime has dropped below 0. At exactly 0 it still waits.
void AnimalController::AttackTarget() {
    if (!TargetObject) {
        return;
    }
    eng::Transform* self = transform();
    const eng::Vector3 to = TargetObject->position() - self->position();
    const float a = signedYaw(self->forward(), to);
    if (std::abs(a) < kBiteAngle) {
        if (actionTime < 0) {
            SetAttack();
        }
        return;
    }
    // In reach it has nowhere to walk: a path left running would carry it away and turn it along the
    // path against the turn towards the target.
    ResetPath();
    eng::Tweens::Pause(*self);
    // One turn at a time: the last one, paused above, would otherwise pile up step after step.
    turnTween_.Kill();
    // Uses the creature's own height, so it turns on the spot without tilting towards a higher or
    // lower target.
    const eng::Vector3 lookAt{TargetObject->position().x, self->position().y, TargetObject->position().z};
    // The duration follows from the angle: 90 degrees at 60 degrees a second take 1.5 seconds.
    turnTween_ = eng::Tweens::LookAt(*self, lookAt, std::abs(a) / kTurnSpeed).SetEase(eng::Ease::Linear);
}

// When something blocks the way it returns false and leaves state and path untouched. The
// cool-down is not set here but in OnAttackStart.
bool AnimalController::SetAttack() {
    if (!CheckCanAttack()) {
        return false;
    }
    state = AnimalState::ATTACK_TARGET;
    ResetPath();
    path.ClearCorners();
    if (AnimalAnimator* anim = animator()) {
        anim->SetAttack();
        anim->UpdateAnimator();
    }
    return true;
}

// Under-water species skip the ray test. For the others a ray runs between two points raised by
// half the stopping distance, which keeps it off the ground on level terrain.
bool AnimalController::CheckCanAttack() {
    if (!TargetObject) {
        return false;
    }
    const NPCTemplate* s = species();
    if (s && s->tame.canUnderwater) {
        return true;
    }
    eng::Transform* self = transform();
    const float lift = STOPPING_DISTANCE / 2;
    const eng::Vector3 from = self->position() + self->up() * lift;
    const eng::Vector3 to = TargetObject->position() + TargetObject->up() * lift;
    const float length = eng::Vector3::distance(from, to);
    // Both points coincide, so there is no direction to cast in and nothing can stand between
    // them.
    if (length <= 0) {
        return true;
    }
    // The ray starts inside the creature's own body, which must not hide the target from it.
    std::vector<const eng::Collider*> own;
    for (eng::Collider* c : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        own.push_back(c);
    }
    const std::string& targetTag = TargetObject->gameObject()->tag();
    for (const eng::RaycastHit& hit :
         eng::Physics::RaycastAll(from, to - from, length, eng::kDefaultRaycastLayers,
                                  eng::QueryTriggerInteraction::Ignore, own)) {
        eng::GameObject* o = hit.collider->gameObject();
        // Players, water, parts of the target and anything with the target's tag do not block, so
        // one animal of a group can be bitten past another. The first other collider ends the
        // search.
        if (o->CompareTag("Player") || o->CompareTag(targetTag) || o->CompareTag("Water") ||
            o->transform()->IsChildOf(TargetObject.get())) {
            continue;
        }
        return false;
    }
    return true;
}

// ATTACK_SPEED receives the clip length in seconds, not a rate. The sum is rounded up to whole
// seconds: a clip of 1.3 and an extra 500 milliseconds make 1.8, so the delay is 2; without clip
// and extra it is 1.
float AnimalController::GetAttackDelay() {
    float clip = 0;
    eng::Animator* anim = animator() ? animator()->animator() : nullptr;
    if (!anim) {
        anim = gameObject()->GetComponentInChildren<eng::Animator>(true);
    }
    if (anim) {
        // While the animator is still blending into the bite, the attack clip is the next one; the
        // current clip is only right when no transition is running.
        clip = firstClipLength(anim->GetNextAnimatorClipInfo(0));
        if (clip <= 0) {
            clip = firstClipLength(anim->GetCurrentAnimatorClipInfo(0));
        }
    }
    ATTACK_SPEED = clip;
    const std::shared_ptr<DefaultCollection> defaults = ParseObjects::instance().defaultValue();
    const float extra = defaults ? defaults->NPC_ATTACK_DELAY / 1000.0f : 0.0f;
    // A zero delay would let the creature bite every step.
    return std::max(1.0f, std::ceil(ATTACK_SPEED + extra));
}

void AnimalController::OnAttackStart() {
    actionTime = GetAttackDelay();
    if (NPCSound* snd = sound()) {
        snd->Attack();
        snd->SetMove(false);
    }
}

void AnimalController::OnAttack() {
    // A bite event can still arrive after death, and the idle pose would then replace the death
    // pose.
    if (isDie) {
        return;
    }
    if (AnimalAnimator* anim = animator()) {
        anim->SetIdle(1);
        // Pushed now: an animator left in the bite would never enter it again for the next one.
        anim->UpdateAnimator();
    }
}

// Stops every source of movement before the pose is set: subscriptions, tweens, the turn and the
// path. ResetPath has to come before the agent is switched off, since it skips a disabled one.
void AnimalController::SetDie() {
    if (NPCSound* snd = sound()) {
        snd->Death();
        snd->SetMove(false);
    }
    state = AnimalState::DIE;
    isDie = true;
    _disposable.Clear();
    eng::Tweens::Pause(*transform());
    turnTween_.Kill();
    ResetPath();
    path.ClearCorners();
    if (AnimalAnimator* anim = animator()) {
        anim->SetDie();
        anim->UpdateAnimator();
    }
    if (isSwimmer()) {
        if (eng::NavMeshAgent* agent = navAget()) {
            // An active agent would hold the body on the mesh and work against the sinking.
            agent->setEnabled(false);
        }
        eng::Transform* self = transform();
        // Started after the pause above, so it is not caught by it. The body waits 2 seconds and
        // then sinks 50 units in 5 seconds, 10 units a second.
        eng::Tweens::Move(*self, self->position() + eng::Vector3::down() * kSinkDepth, kSinkSeconds)
            .SetDelay(kSinkDelay)
            .SetEase(eng::Ease::Linear);
    }
}

void AnimalController::PlayWingSND() {
    if (NPCSound* snd = sound()) {
        snd->Wings();
    }
}
