#include "game/animals/AnimalsAutoTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(AnimalsAutoTarget, eng::Component)

void AnimalsAutoTarget::reflect(eng::Reflector& r) {
    r.field("Targets", &AnimalsAutoTarget::Targets);
}

void AnimalsAutoTarget::Start() {}
void AnimalsAutoTarget::OnDestroy() {}
void AnimalsAutoTarget::OnTriggerEnter(eng::Collider*) {}
void AnimalsAutoTarget::OnTriggerExit(eng::Collider*) {}
void AnimalsAutoTarget::SetRadius(float) {}
eng::Transform* AnimalsAutoTarget::GetTaret() { return nullptr; }
void AnimalsAutoTarget::Remove(eng::GameObject*) {}
void AnimalsAutoTarget::OnTeleport(EventPlayerTeleport&) {}
