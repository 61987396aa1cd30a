#include "game/animals/AnimalFlying.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/animals/NPCFlyAnimalController.h"

ENGINE_REGISTER_COMPONENT(AnimalFlying, eng::Component)

void AnimalFlying::reflect(eng::Reflector& r) {
    r.field("RotationSpeed", &AnimalFlying::RotationSpeed).method("FlyingEnd", &AnimalFlying::FlyingEnd);
}

void AnimalFlying::Awake() {}
void AnimalFlying::OnEnable() {}
void AnimalFlying::OnDisable() {}
void AnimalFlying::Update() {}
void AnimalFlying::GetPath() {}
void AnimalFlying::StopFly() {}
void AnimalFlying::FinalyStop() {}
void AnimalFlying::Abort() {}
