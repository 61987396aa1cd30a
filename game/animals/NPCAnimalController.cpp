/*
 * Decides at each physics step what a wild creature does. FixedUpdate() runs actionTime down,
 * takes a target from the finder, drops it unless IsLiveTarget() passes, and then either wanders
 * through RandomAction() or bites, chases or flees. Events come in from the side: a hit sets
 * inBattle, the player's death clears the danger flags, and a teleport clears the target.
 * SpawnPoint is the centre handed to both wandering and fleeing moves.
 */
#include "game/animals/NPCAnimalController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/CreatureRandom.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Events.h"
#include "game/core/MyUtils.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/StatEnum.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(NPCAnimalController, AnimalController)

namespace {

// A path with no more than this left counts as walked.
constexpr float kArrived = 0.1f;
// A fleeing creature picks its next point when its run has no more than this left.
constexpr float kFleeLeft = 1;
// While already in battle, one hit in this many is voiced.
constexpr int kHurtVoiceEvery = 5;

// INDIFFERENT counts as a chaser only while inBattle holds, which a hit starts and FixedUpdate()
// ends once no live target is left.
bool chasesWhenInDanger(NPCAIEnum kind, bool inBattle) {
    return kind == NPCAIEnum::AGGRESSIVE || kind == NPCAIEnum::GUARD ||
           (kind == NPCAIEnum::INDIFFERENT && inBattle);
}

bool neverBites(NPCAIEnum kind) {
    return kind == NPCAIEnum::SHY || kind == NPCAIEnum::RUNAWAY;
}

}  // namespace

void NPCAnimalController::reflect(eng::Reflector&) {}

// The base call comes first because UpdateSpawnPoint() needs the species' spawn_radius. The battle
// flags are cleared so that a new species does not inherit the old one's fight.
void NPCAnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) {
    AnimalController::SetTemplate(std::move(s));
    inBattle = false;
    lastInDanger = false;
    if (!animalObject) {
        animalObject = GetComponent<AnimalObject>();
    }
    if (animalObject && template_) {
        MyPlayer::instance().animals.GetAnimal(animalObject->uniqueId, animalObject->typeId);
    }
    UpdateSpawnPoint();
}

// Takes home anew from where the creature stands at each call. If no mesh point lies within
// spawn_radius, a home set earlier is kept, and spawnPointSet_ tells that case from a first
// placement.
void NPCAnimalController::UpdateSpawnPoint() {
    const NPCTemplate* s = species();
    if (!s) {
        return;
    }
    const eng::Vector3 here = transform()->position();
    if (const auto hit = eng::NavMesh::SamplePosition(here, static_cast<float>(s->properties.spawn_radius),
                                                      eng::NavMesh::AllAreas)) {
        SpawnPoint = hit->position;
        spawnPointSet_ = true;
    } else if (!spawnPointSet_) {
        // Off the mesh from the start: home is where it was placed, not the world's origin.
        SpawnPoint = here;
        spawnPointSet_ = true;
    }
}

// Listeners are added here and removed in OnDisable(), so a creature switched off by distance
// hears no hits, deaths or teleports. Its battle flags therefore start afresh when it comes back.
void NPCAnimalController::OnEnable() {
    AnimalController::OnEnable();
    inBattle = false;
    lastInDanger = false;
    animalObject = GetComponent<AnimalObject>();
    UpdateSpawnPoint();
    Events& events = Events::instance();
    events.AddListener(this, &NPCAnimalController::OnPlayerDie);
    events.AddListener(this, &NPCAnimalController::OnHit);
    events.AddListener(this, &NPCAnimalController::OnPlayerTeleport);
}

void NPCAnimalController::OnDisable() {
    AnimalController::OnDisable();
    Events& events = Events::instance();
    events.RemoveListener(this, &NPCAnimalController::OnPlayerDie);
    events.RemoveListener(this, &NPCAnimalController::OnHit);
    events.RemoveListener(this, &NPCAnimalController::OnPlayerTeleport);
}

// Null and inactive targets fail before the tags are looked at. A target with neither tag passes
// on being active alone.
bool NPCAnimalController::IsLiveTarget(const eng::Transform* target) {
    if (!target || !target->gameObject()->activeInHierarchy()) {
        return false;
    }
    if (target->CompareTag("Player")) {
        return MyPlayer::instance().stats.GetStatValue(StatEnum::HP) > 0;
    }
    if (target->CompareTag("PlayerPet")) {
        return MyPlayer::instance().pet.IsInit();
    }
    return true;
}

// The target's tag is not tested, and a target without a character above it falls back to the
// single player character. Ask only when the target is the player, as FixedUpdate() does.
bool NPCAnimalController::TargetInWater() const {
    if (!TargetObject) {
        return false;
    }
    const ThirdPersonCharacter* character =
        TargetObject->gameObject()->GetComponentInParent<ThirdPersonCharacter>();
    if (!character) {
        character = ThirdPersonCharacter::instance();
    }
    return character && (character->inWater || character->onWater);
}

void NPCAnimalController::FixedUpdate() {
    if (isDie) {
        return;
    }
    if (!template_) {
        // species() has to leave template_ filled when it succeeds, since template_ is
        // dereferenced just below.
        if (!species()) {
            return;
        }
        SetTemplate(template_);
    }
    const NPCTemplate& s = *template_;
    eng::NavMeshAgent* agent = navAget();
    // A species that can go underwater thinks even without an enabled agent, so agent may be null
    // from here on and each use tests it.
    if ((!agent || !agent->enabled()) && !s.tame.canUnderwater) {
        return;
    }
    ApplyPathAfterBlend();
    actionTime -= eng::Time::fixedDeltaTime();

    const NPCAIEnum kind = s.ai.type;
    // An unprovoked INDIFFERENT creature does not ask the finder, and TargetObject keeps whatever
    // it held. Only inDanger tells whether the target may be used further down.
    if (kind == NPCAIEnum::INDIFFERENT && !inBattle) {
        inDanger = false;
    } else {
        AnimalsAutoTarget* finder = componentManager ? componentManager->autoTarget.get() : nullptr;
        eng::Transform* target = finder ? finder->GetTaret() : TargetObject.get();
        // A dead player or a recalled pet becomes null here, so inDanger being true guarantees a
        // non-null TargetObject for the rest of the step.
        SetTarget(IsLiveTarget(target) ? target : nullptr);
        inDanger = TargetObject != nullptr;
    }
    if (AnimalAnimator* anim = animator()) {
        anim->inDanger = inDanger;
    }

    if (!inDanger) {
        // Losing the target ends the battle, so an INDIFFERENT creature needs a new hit before it
        // reacts again.
        inBattle = false;
        RandomAction();
    } else {
        // On the ground the reach is measured as the path is: across the ground. Measured through the
        // air, a player standing a little above the mesh was too near for a path and too far for a
        // bite, and the creature stood beside it for ever.
        dist = s.tame.canUnderwater ? (TargetObject->position() - transform()->position()).sqrMagnitude()
                                    : MSystem::Utility::MyUtils::getDistanceXZ(TargetObject->position(),
                                                                               transform()->position());
        const bool player = TargetObject->CompareTag("Player");
        // The bite is tested before any movement, against a squared reach: a stopping distance of
        // 3 compares as 9. SHY and RUNAWAY fall through and flee even from a target within reach.
        if (dist <= stoppingDistanceSqr() && !neverBites(kind)) {
            AttackTarget();
        } else if (state == AnimalState::WALKING && agent && !agent->hasPath()) {
            SetIdle();
        } else if (chasesWhenInDanger(kind, inBattle)) {
            // The water rules apply to a player target only; anything else is chased directly. A
            // swimmer or underwater creature pursues a player who is in the water and retreats
            // from one on land, and a land creature does the reverse. can_bottom lifts the
            // restriction altogether.
            if (!player || s.tame.canBottom) {
                WalkToTarget(1);
            } else if (s.tame.canUnderwater) {
                TargetInWater() ? WalkToTargetInWater() : WalkFromTarget(SpawnPoint, uniqueIdOrZero());
            } else if (s.tame.canSwim) {
                TargetInWater() ? WalkToTarget(1) : WalkFromTarget(SpawnPoint, uniqueIdOrZero());
            } else {
                TargetInWater() ? WalkFromTarget(SpawnPoint, uniqueIdOrZero()) : WalkToTarget(1);
            }
        } else {
            // Only SHY and RUNAWAY get here, because an INDIFFERENT creature in danger is in
            // battle and so counts as a chaser.
            WalkFromTarget(SpawnPoint, uniqueIdOrZero());
        }
    }
    // Written last, so that WalkFromTarget() still sees the previous step's value when it is
    // called above.
    lastInDanger = inDanger;
}

int NPCAnimalController::uniqueIdOrZero() const {
    return animalObject ? animalObject->uniqueId : 0;
}

// Runs to a random point chosen from the home point and id; the target's position plays no part in
// the choice. On the first step of danger the run begins at once, whatever actionTime says. On
// later steps a run in progress is left alone, since a new point at each step would keep the
// creature turning.
void NPCAnimalController::WalkFromTarget(eng::Vector3 spawnPoint, int uniqueId) {
    eng::NavMeshAgent* agent = navAget();
    if (lastInDanger) {
        const bool running =
            actionTime > 0 || state == AnimalState::WALK ||
            (state == AnimalState::WALKING && agent && agent->remainingDistance() > kFleeLeft);
        if (running) {
            return;
        }
    }
    if (!CanMoveAt(SPEED_RUN)) {
        return;
    }
    if (NPCSound* snd = sound()) {
        snd->SetRun(true);
    }
    if (agent) {
        agent->speed = SPEED_RUN;
    }
    MoveToRandomPoint(spawnPoint, uniqueId);
}

// Does nothing until the present action is over: a walk has to arrive and actionTime has to run
// out.
void NPCAnimalController::RandomAction() {
    if (state == AnimalState::WALK) {
        return;
    }
    if (state == AnimalState::WALKING) {
        eng::NavMeshAgent* agent = navAget();
        // With a stopDist of 0.5, 0.7 left gives 0.2 and the walk goes on, while 0.55 left gives
        // 0.05 and counts as arrived.
        if (agent && agent->remainingDistance() - stopDist > kArrived) {
            return;
        }
    }
    if (actionTime > 0) {
        return;
    }
    const NPCTemplate* s = species();
    // A guard that cannot fly stays idle between alarms. One that can fly goes on to the random
    // choice.
    if (s && s->ai.type == NPCAIEnum::GUARD && !s->tame.can_fly) {
        SetIdle();
        return;
    }
    SelectRandomAction();
}

// The speed is checked with CanMoveAt() before the sound or agent is touched, so a refused walk
// changes neither.
void NPCAnimalController::WalkAround() {
    const float speed = species() ? species()->stats.walk_speed : 0;
    if (!CanMoveAt(speed)) {
        return;
    }
    if (NPCSound* snd = sound()) {
        snd->SetRun(false);
    }
    if (eng::NavMeshAgent* agent = navAget()) {
        agent->speed = speed;
    }
    MoveToRandomPoint(SpawnPoint, uniqueIdOrZero());
}

void NPCAnimalController::SelectRandomAction() {
    // The upper bound is excluded, so the draw is 1 or 2: half the time it rests, half the time it
    // walks.
    if (creatureRandom().nextInt(1, 3) == 1) {
        SetIdle();
        return;
    }
    const NPCTemplate* s = species();
    if (AnimalAnimator* anim = animator(); anim && s) {
        // A coefficient left at 0 in the catalogue plays the clip at its own pace.
        const float coef = s->stats.walk_speed_anim_coef > 0 ? s->stats.walk_speed_anim_coef : 1;
        // The clip's pace is speed over coefficient: a walk_speed of 3 with a coefficient of 2
        // plays at 1.5.
        anim->AnimPlaySpeed(s->stats.walk_speed / coef);
    }
    WalkAround();
}

bool NPCAnimalController::SetAttack() {
    return AnimalController::SetAttack();
}

void NPCAnimalController::OnAttack() {
    AnimalController::OnAttack();
    // The bite lands at its frame without a new test of reach, so a target that died or went away
    // since the bite began must not take it.
    if (isDie || !IsLiveTarget(TargetObject.get()) || !species()) {
        return;
    }
    const float attack = static_cast<float>(species()->stats.attack);
    // The tag decides who takes the damage; a live target with neither tag takes none here.
    if (TargetObject->CompareTag("Player")) {
        MyPlayer::instance().PlayerAttacked(animalObject.get(), attack);
    } else if (TargetObject->CompareTag("PlayerPet")) {
        MyPlayer::instance().pet.Attacked(animalObject.get(), attack);
    }
}

void NPCAnimalController::SetDie() {
    AnimalController::SetDie();
}

// A dead creature within range is left as it is, on or off. The call has to come from outside,
// because a creature switched off gets no physics step in which to wake itself.
void NPCAnimalController::SetActiveByDistance(eng::Vector3 playerPosition, float maxDistance) {
    eng::GameObject* self = gameObject();
    if (eng::Vector3::distance(playerPosition, transform()->position()) > maxDistance) {
        self->SetActive(false);
    } else if (!isDie) {
        self->SetActive(true);
    }
}

void NPCAnimalController::OnHit(EventAttackUniqueObject& e) {
    if (isDie || !e.u_obj || !animalObject || e.u_obj->uniqueId != animalObject->uniqueId) {
        return;
    }
    // The first hit of a battle is voiced without a draw, so this test must come before inBattle
    // is set.
    if (!inBattle || creatureRandom().nextInt(0, kHurtVoiceEvery) == 0) {
        if (NPCSound* snd = sound()) {
            snd->GetDamage();
        }
    }
    inBattle = true;
    switch (state) {
        case AnimalState::IDLE:
        case AnimalState::EAT:
        case AnimalState::SLEEP:
        case AnimalState::WALK:
        case AnimalState::WALKING:
            SetIdle();
            // Cleared after SetIdle(), so that no waiting time delays the reaction: the next
            // physics step may choose an action straight away. States outside this list, such as
            // an attack, are not interrupted.
            actionTime = 0;
            break;
        default:
            break;
    }
}

// With lastInDanger cleared as well, the next danger counts as new and a flight from it starts
// without waiting.
void NPCAnimalController::OnPlayerDie(EventPlayerDie&) {
    lastInDanger = false;
    inDanger = false;
    inBattle = false;
}

// The finder may still hold the player where it stood before the jump.
void NPCAnimalController::OnPlayerTeleport(EventPlayerTeleport&) {
    SetTarget(nullptr);
}
