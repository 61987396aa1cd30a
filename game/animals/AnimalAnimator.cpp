#include "game/animals/AnimalAnimator.h"

#include "engine/anim/Animator.h"

ENGINE_REGISTER_COMPONENT(AnimalAnimator, eng::Component)

void AnimalAnimator::reflect(eng::Reflector&) {}

void AnimalAnimator::Awake() {}
eng::Animator* AnimalAnimator::animator() { return _animator.get(); }
void AnimalAnimator::UpdateAnimator() {}
void AnimalAnimator::SetWalk() { animState = AnimState::WALK; }
void AnimalAnimator::SetWalking() {}
void AnimalAnimator::SetIdle() { animState = AnimState::IDLE; }
void AnimalAnimator::SetIdle(int) { animState = AnimState::IDLE; }
void AnimalAnimator::SetAttack() { animState = AnimState::ATTACK; }
void AnimalAnimator::SetDie() { animState = AnimState::DIE; }
void AnimalAnimator::SetSleep() { animState = AnimState::SLEEP; }
void AnimalAnimator::SetEat() { animState = AnimState::EAT; }
void AnimalAnimator::SetFindTarget() { animState = AnimState::FIND_TARGET; }
void AnimalAnimator::SetFly(bool) {}
void AnimalAnimator::AnimPlaySpeed(float) {}
float AnimalAnimator::GetClipLenght() { return 0; }
void AnimalAnimator::SetWalkAngle(float) {}
