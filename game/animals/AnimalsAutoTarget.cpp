/*
 * Keeps a list of tagged objects that the trigger callbacks report, and answers which of them is
 * nearest. Entering adds an entry; leaving, an explicit removal, a query that finds it gone or
 * dead, or a player teleport that puts it too far away drops it. The teleport listener is added in
 * Start and taken off in OnDestroy, so the two must stay paired.
 */
#include "game/animals/AnimalsAutoTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/animals/AnimalController.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(AnimalsAutoTarget, eng::Component)

void AnimalsAutoTarget::reflect(eng::Reflector& r) {
    r.field("Targets", &AnimalsAutoTarget::Targets);
}

namespace {
constexpr const char* kUntagged = "Untagged";

// A candidate that can no longer be hunted: gone, switched off, a dead creature.
bool gone(const eng::Ref<eng::GameObject>& entry) {
    eng::GameObject* o = entry.get();
    if (!o || !o->activeInHierarchy()) {
        return true;
    }
    // An object without a brain counts as present. The player's death is tested apart in
    // deadPlayer, because what this function reports is erased from the list and would need a new
    // trigger entry to return.
    const AnimalController* brain = o->GetComponent<AnimalController>();
    return brain && brain->isDie;
}

// The player lying dead stays in the sphere but is nobody's prey until it stands up again.
bool deadPlayer(const eng::GameObject& o) {
    return o.CompareTag("Player") && MyPlayer::instance().stats.GetStatValue(StatEnum::HP) <= 0;
}
}  // namespace

void AnimalsAutoTarget::Start() {
    thisTransform = transform();
    Events::instance().AddListener(this, &AnimalsAutoTarget::OnTeleport);
}

void AnimalsAutoTarget::OnDestroy() {
    Events::instance().RemoveListener(this, &AnimalsAutoTarget::OnTeleport);
}

void AnimalsAutoTarget::OnTriggerEnter(eng::Collider* other) {
    if (!other || other->CompareTag(kUntagged)) {
        return;
    }
    eng::GameObject* o = other->gameObject();
    if (std::find(Targets.begin(), Targets.end(), other->tag()) == Targets.end()) {
        return;
    }
    // An object with several colliders can enter once for each, so the list is searched first to
    // hold it a single time.
    if (std::find(Resources.begin(), Resources.end(), o) == Resources.end()) {
        Resources.emplace_back(o);
    }
}

void AnimalsAutoTarget::OnTriggerExit(eng::Collider* other) {
    if (!other || other->CompareTag(kUntagged)) {
        return;
    }
    Remove(other->gameObject());
}

void AnimalsAutoTarget::SetRadius(float r) {
    if (auto* sphere = GetComponent<eng::SphereCollider>()) {
        sphere->radius = r;
    }
}

eng::Vector3 AnimalsAutoTarget::origin() const {
    // Until Start has run the cached reference is empty, and the component's own transform stands
    // in.
    const eng::Transform* t = thisTransform ? thisTransform.get() : transform();
    return t->position();
}

eng::Transform* AnimalsAutoTarget::GetTaret() {
    if (Resources.empty()) {
        return nullptr;
    }
    // Has to come before the loop, which dereferences each entry without testing it.
    std::erase_if(Resources, gone);
    const eng::Vector3 from = origin();
    eng::Transform* nearest = nullptr;
    float best = 0;
    for (const eng::Ref<eng::GameObject>& entry : Resources) {
        if (deadPlayer(*entry)) {
            continue;
        }
        // Squared distances sort like real ones and need no root. With 25, 9 and 9 the first is
        // taken, the second replaces it, and the third is not smaller, so the earlier of two
        // equals wins.
        const float d = (entry->transform()->position() - from).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = entry->transform();
            best = d;
        }
    }
    return nearest;
}

void AnimalsAutoTarget::Remove(eng::GameObject* object) {
    if (!object) {
        return;
    }
    std::erase_if(Resources, [object](const eng::Ref<eng::GameObject>& e) { return e.get() == object; });
}

void AnimalsAutoTarget::OnTeleport(EventPlayerTeleport&) {
    const eng::Vector3 from = origin();
    std::erase_if(Resources, [from](const eng::Ref<eng::GameObject>& e) {
        // An emptied reference is tested first, since its transform could not be read. The squared
        // limit of 4000 is about 63 units: a candidate 60 away (3600) stays, one 70 away (4900)
        // goes.
        return !e || (e->transform()->position() - from).sqrMagnitude() > kTeleportCutSqr;
    });
}
