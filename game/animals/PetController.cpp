#include "game/animals/PetController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/core/Events.h"
#include "game/core/MusicController.h"
#include "game/core/MyUtils.h"
#include "game/core/SceneController.h"
#include "game/core/SceneSingleton.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(PetController, AnimalController)

namespace {

// A run to a random point is walked to its end (this much left) before the next one is picked.
constexpr float kRunLeft = 1;

// A diver strikes from further off: its quarry moves in three dimensions around it.
float biteReachSqr(PetController& pet) {
    const NPCTemplate* s = pet.species();
    return s && s->tame.canUnderwater ? 2 * pet.stoppingDistanceSqr() : pet.stoppingDistanceSqr();
}

// On the ground the reach is measured as the path is, across the ground: through the air a quarry a
// little up a slope was too near for a path and too far for a bite, and the pet stood beside it.
float distanceToTarget(PetController& pet) {
    const NPCTemplate* s = pet.species();
    const eng::Vector3 to = pet.TargetObject->position();
    const eng::Vector3 from = pet.transform()->position();
    if (s && s->tame.canUnderwater) {
        return (to - from).sqrMagnitude();
    }
    return MSystem::Utility::MyUtils::getDistanceXZ(to, from);
}

bool playerInWater(const eng::GameObject& player) {
    const ThirdPersonCharacter* motor = player.GetComponent<ThirdPersonCharacter>();
    if (!motor) {
        motor = ThirdPersonCharacter::instance();
    }
    return motor && (motor->inWater || motor->onWater);
}

// Far from the player the pet warps back to its side, or is dismissed where it cannot follow: a swimmer
// onto land, a walker into the water (a bottom walker follows along the sea floor). True when it acted.
bool keepNearPlayer(PetController& pet, const NPCTemplate& s) {
    const eng::GameObject& player = *pet.player;
    if (MSystem::Utility::MyUtils::getDistanceXZ(pet.transform()->position(),
                                                 player.transform()->position()) < PetController::MAX_DIST) {
        return false;
    }
    const bool inWater = playerInWater(player);
    const bool warp = s.tame.canSwim || s.tame.canUnderwater ? inWater : !inWater || s.tame.canBottom;
    if (warp) {
        pet.Warp();
    } else {
        MyPlayer::instance().pet.NowPetRemove();
    }
    return true;
}

// One random point around the player at a time, walked to its end: a new one every step would only
// jitter in place.
void runAround(PetController& pet) {
    if (pet.state == AnimalController::AnimalState::WALK) {
        return;
    }
    eng::NavMeshAgent* agent = pet.navAget();
    if (pet.state == AnimalController::AnimalState::WALKING && agent && agent->hasPath() &&
        agent->remainingDistance() > kRunLeft) {
        return;
    }
    pet.WalkFromTarget(pet.player->transform()->position(), 0);
}

}  // namespace

void PetController::reflect(eng::Reflector& r) {
    r.field("isBusy", &PetController::isBusy)
        .field("inBattle", &PetController::inBattle)
        .method("FlyingEnd", &PetController::FlyingEnd)
        .method("Warp", &PetController::Warp);
}

PetController* PetController::instance() {
    return SceneSingleton<PetController>::find();
}

void PetController::SetTemplate(std::shared_ptr<NPCTemplate> s) {
    AnimalController::SetTemplate(std::move(s));
    if (!template_) {
        return;
    }
    const NPCTemplateTame& tame = template_->tame;
    if (componentManager) {
        // The pet senses its quarry twice as far as a wild one senses danger.
        if (componentManager->autoTarget) {
            componentManager->autoTarget->SetRadius(
                2.0f * static_cast<float>(template_->properties.danger_distance));
        }
        if (tame.canSwim || tame.canUnderwater || tame.canBottom) {
            componentManager->DecreaseCharacterControllerRadius(4);
        }
    }
    waterLine = std::numeric_limits<float>::lowest();
}

void PetController::OnEnable() {
    AnimalController::OnEnable();
    Events& events = Events::instance();
    events.AddListener(this, &PetController::OnAttackUniqueObject);
    events.AddListener(this, &PetController::OnPlayerAttacked);
    events.AddListener(this, &PetController::OnAnimalDespawn);
    cc = GetComponent<eng::CharacterController>();
    rb = GetComponent<eng::Rigidbody>();
    CheckWaterStatus();
    player = SceneIsland::instance ? SceneIsland::instance->player.get() : nullptr;
}

void PetController::OnDisable() {
    AnimalController::OnDisable();
    Events& events = Events::instance();
    events.RemoveListener(this, &PetController::OnAttackUniqueObject);
    events.RemoveListener(this, &PetController::OnPlayerAttacked);
    events.RemoveListener(this, &PetController::OnAnimalDespawn);
}

bool PetController::SetAttack() {
    return AnimalController::SetAttack();
}

void PetController::OnAttackStart() {
    AnimalController::OnAttackStart();
    if (!MyPlayer::instance().pet.isRiding) {
        return;
    }
    if (SceneController* hud = SceneController::instance; hud && hud->panelInteractionRide) {
        hud->panelInteractionRide->ActionAttackStart(actionTime);
    }
}

void PetController::OnAttack() {
    AnimalController::OnAttack();
    const NPCTemplate* s = species();
    if (isDie || !s || !TargetObject || !CheckCanAttack()) {
        return;
    }
    dist = distanceToTarget(*this);
    // The bite lands within the reach it started from, or a diver would bite the water for ever.
    if (dist > biteReachSqr(*this)) {
        return;
    }
    if (MusicController* music = MusicController::instance()) {
        music->SetMusicTypeBATTLE();
    }
    // A bite clip of unknown length counts as one second, as its cool-down does.
    const float clip = ATTACK_SPEED > 0 ? ATTACK_SPEED : 1.0f;
    MyPlayer::instance().Attack(TargetObject.get(), clip * static_cast<float>(s->stats.attack), "", s->name);
}

void PetController::FixedUpdate() {
    if (state == AnimalState::DIE) {
        return;
    }
    if (!template_ && species()) {
        SetTemplate(template_);
    }
    if (actionTime < 0) {
        isBusy = false;
    } else {
        actionTime -= eng::Time::fixedDeltaTime();
    }
    if (MyPlayer::instance().pet.isRiding) {
        RiddenStep();
        return;
    }
    // Without a player to follow there is nobody to ride it either: it stands.
    if (!player || !species()) {
        if (state != AnimalState::IDLE) {
            SetIdle();
        }
        return;
    }
    ApplyPathAfterBlend();
    if (keepNearPlayer(*this, *template_)) {
        return;
    }
    if (AnimalAnimator* anim = animator()) {
        anim->inDanger = true;
    }
    const NPCTemplate& s = *template_;
    if (!s.tame.can_attack) {
        if (inBattle) {
            runAround(*this);
        } else {
            FollowPlayer();
        }
        return;
    }
    switch (MyPlayer::instance().pet.type) {
        case PlayerPetType::AGGRESSIVE:
            Aggressive();
            break;
        case PlayerPetType::INDIFFERENT:
            FollowPlayer();
            break;
        case PlayerPetType::GUARD:
            if (inBattle) {
                Aggressive();
            } else {
                FollowPlayer();
            }
            break;
    }
}

void PetController::Warp() {
    IsGround = true;
    inBattle = false;
    if (!player) {
        return;
    }
    const eng::Transform* body = player->transform();
    const eng::Vector3 behind = (body->right() + body->forward()).normalized();
    const eng::Vector3 to = body->position() - behind * STOPPING_DISTANCE;
    eng::NavMeshAgent* agent = navAget();
    // Off the mesh the agent cannot follow, so the body is put there itself.
    transform()->setPosition(to);
    if (agent && agent->enabled()) {
        agent->Warp(to);
    }
    const NPCTemplate* s = species();
    if (!s) {
        return;
    }
    if (const auto hit = eng::NavMesh::SamplePosition(to, static_cast<float>(s->properties.spawn_radius),
                                                      eng::NavMesh::AllAreas)) {
        transform()->setPosition(hit->position);
        if (agent && agent->enabled()) {
            agent->Warp(hit->position);
        }
    }
}

void PetController::FollowPlayer() {
    SetTarget(player->transform());
    WalkToTarget(WALK_TARGET_MUL);
}

void PetController::Aggressive() {
    if (componentManager && componentManager->autoTarget) {
        SetTarget(componentManager->autoTarget->GetTaret());
    }
    if (!TargetObject) {
        FollowPlayer();
        return;
    }
    dist = distanceToTarget(*this);
    if (dist <= biteReachSqr(*this)) {
        AttackTarget();
        return;
    }
    eng::NavMeshAgent* agent = navAget();
    if (state == AnimalState::WALKING && agent && !agent->hasPath()) {
        SetIdle();
        return;
    }
    WalkToTarget(WALK_TARGET_MUL);
}

void PetController::OnAttackUniqueObject(EventAttackUniqueObject& e) {
    inBattle = true;
    uniqueObject = e.u_obj;
}

void PetController::OnPlayerAttacked(EventPlayerAttacked& e) {
    inBattle = true;
    uniqueObject = e.u_obj;
}

void PetController::OnAnimalDespawn(EventAnimalDespawn& e) {
    if (uniqueObject && uniqueObject->uniqueId == e.objectUniqueId) {
        inBattle = false;
        uniqueObject = nullptr;
    }
}
