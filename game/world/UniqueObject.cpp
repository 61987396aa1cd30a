/*
 * Switches a placed world object between shown and hidden, and tests whether a collider tagged as
 * a house stands over or under its spot. Hide records the waiting state itself, while SpawnObject
 * and Show leave thisState alone, so the return to ACTIVE has to be set elsewhere. SpawnObject
 * also looks up the resource behaviour that holders of the base read.
 */
#include "game/world/UniqueObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/MyDebug.h"
#include "game/world/ResourceObject.h"

ENGINE_REGISTER_COMPONENT(UniqueObject, eng::Component)

void UniqueObject::reflect(eng::Reflector& r) {
    r.field("thisState", &UniqueObject::thisState)
        .field("typeId", &UniqueObject::typeId)
        .field("uniqueId", &UniqueObject::uniqueId);
}

void UniqueObject::SpawnObject() {
    gameObject()->SetActive(true);
    ResourceObject = eng::Ref<::ResourceObject>(gameObject()->GetComponent<::ResourceObject>());
}

void UniqueObject::Hide() {
    thisState = ResourceState::RESPAWN;
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

void UniqueObject::Show() {
    StopAllCoroutines();
    gameObject()->SetActive(true);
    SetCollider(true);
}

void UniqueObject::SetCollider(bool value) {
    // The object's own colliders are among those of its children.
    for (eng::Collider* collider : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        collider->setEnabled(value);
    }
}

bool UniqueObject::CheckOnBuilding() const {
    // The cast starts 1000 units up and has no length limit, so a roof above and a floor below
    // both count: for an object at height 40 the sphere starts at 1040.
    const eng::Vector3 origin = transform()->position() + eng::Vector3::up() * 1000.0f;
    for (const eng::RaycastHit& hit : eng::Physics::SphereCastAll(origin, 10.0f, eng::Vector3::down(),
                                                                  eng::Physics::kInfinity, eng::kAllLayers)) {
        const eng::GameObject* object = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!object) {
            MyDebug::Log("CheckOnBuilding: a hit without a collider object");
            continue;
        }
        if (object->CompareTag("House")) {
            return true;
        }
    }
    return false;
}
