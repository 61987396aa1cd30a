#include "game/animals/AnimalController.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/NPCTemplate.h"

ENGINE_REGISTER_COMPONENT(AnimalController, eng::Component)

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

const NPCTemplate* AnimalController::species() { return template_.get(); }
eng::NavMeshAgent* AnimalController::navAget() { return navAget_.get(); }
AnimalAnimator* AnimalController::animator() { return animator_.get(); }
void AnimalController::SetTemplate(std::shared_ptr<NPCTemplate> s) { template_ = std::move(s); }
void AnimalController::OnEnable() {}
void AnimalController::OnDisable() {}
void AnimalController::WalkToTarget(float) {}
void AnimalController::WalkToTargetInWater() {}
void AnimalController::WalkFromTarget(eng::Vector3, int) {}
bool AnimalController::SetAttack() { return false; }
void AnimalController::OnAttackStart() {}
void AnimalController::OnAttack() {}
void AnimalController::SetDie() { isDie = true; state = AnimalState::DIE; }
void AnimalController::SetTarget(eng::Transform* target) { TargetObject = target; }
void AnimalController::UpdateTargetRadius() {}
float AnimalController::stoppingDistanceSqr() const { return STOPPING_DISTANCE * STOPPING_DISTANCE + TARGET_RADIUS * TARGET_RADIUS; }
void AnimalController::SetIdle() { state = AnimalState::IDLE; }
void AnimalController::SetEat() {}
void AnimalController::SetSleep() {}
void AnimalController::SetFindTarget() {}
void AnimalController::MoveToPoint(eng::Vector3) {}
void AnimalController::MoveToRandomPoint(eng::Vector3, int) {}
std::unique_ptr<eng::NavMeshPath> AnimalController::GetRandomDestination(eng::Vector3) { return nullptr; }
std::unique_ptr<eng::NavMeshPath> AnimalController::GetDestination(eng::Vector3) { return nullptr; }
void AnimalController::SetDestination(std::unique_ptr<eng::NavMeshPath>) {}
void AnimalController::SetPath() {}
void AnimalController::ResetPath() {}
void AnimalController::AttackTarget() {}
bool AnimalController::CheckCanAttack() { return false; }
float AnimalController::GetAttackDelay() { return 1; }
void AnimalController::FadeEnd() {}
void AnimalController::PlayWingSND() {}
int AnimalController::areaMask() { return eng::NavMesh::AllAreas; }
bool AnimalController::isSwimmer() { return false; }
