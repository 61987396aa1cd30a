/*
 * Keeps the list of interactable objects inside the player's trigger volume and picks one of them
 * on request. The trigger callbacks add and remove entries, while GetResource also drops the ones
 * that were destroyed or deactivated without an exit. The pet takes a separate path: it switches
 * the HUD's pet buttons.
 */
#include "game/player/PlayerAutoTarget.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/core/SceneController.h"
#include "game/persistence/SavePoint.h"
#include "game/world/CraftPlace.h"
#include "game/world/PlayerChest.h"

ENGINE_REGISTER_COMPONENT(PlayerAutoTarget, eng::Component)

void PlayerAutoTarget::Awake() {
    thisTransform = eng::Ref<eng::Transform>(transform());
}

bool PlayerAutoTarget::listed(const eng::Transform* t) const {
    return std::any_of(Resources.begin(), Resources.end(),
                       [&](const eng::Ref<eng::Transform>& r) { return r.get() == t; });
}

bool PlayerAutoTarget::interactable(const eng::Transform& t) {
    const eng::GameObject& o = *t.gameObject();
    if (o.CompareTag("Resources") || o.CompareTag("Animals") || o.CompareTag("DropboxController")) {
        return true;
    }
    // The House tag alone is not enough: a building counts only if its object also carries a save
    // point, a chest or a craft place.
    return o.CompareTag("House") &&
           (o.GetComponent<SavePoint>() || o.GetComponent<PlayerChest>() || o.GetComponent<CraftPlace>());
}

void PlayerAutoTarget::OnTriggerEnter(eng::Collider* other) {
    if (!other || other->CompareTag("Untagged")) {
        return;
    }
    eng::Transform* t = other->transform();
    // The listed test keeps an object with several colliders on one transform from being entered
    // more than once.
    if (!listed(t) && interactable(*t)) {
        Resources.emplace_back(t);
    } else if (other->CompareTag("PlayerPet") && SceneController::instance) {
        SceneController::instance->EnableDinoButtons(true);
    }
}

void PlayerAutoTarget::OnTriggerExit(eng::Collider* other) {
    if (!other || other->CompareTag("Untagged")) {
        return;
    }
    RemoveResource(other->transform());
    if (other->CompareTag("PlayerPet") && SceneController::instance) {
        SceneController::instance->EnableDinoButtons(false);
    }
}

void PlayerAutoTarget::RemoveResource(eng::Transform* t) {
    if (!t) {
        return;
    }
    std::erase_if(Resources, [&](const eng::Ref<eng::Transform>& r) { return r.get() == t; });
}

eng::Transform* PlayerAutoTarget::GetResource() {
    const eng::Transform* self = thisTransform ? thisTransform.get() : transform();
    const eng::Vector3 origin = self->position();
    const eng::Vector3 forward = self->forward();
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    // The index advances only past entries that stay, since an erase moves the next one into place
    // i. The erased entry always lies after best, so best remains a valid index.
    for (std::size_t i = 0; i < Resources.size();) {
        eng::Transform* t = Resources[i].get();
        if (!t || !t->gameObject()->activeInHierarchy()) {
            Resources.erase(Resources.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const eng::Vector3 to = t->position() - origin;
        const float distance = to.sqrMagnitude();
        // Squared distances are enough for comparing. A candidate 3 m away at 80 degrees is passed
        // over for one 5 m away at 20 degrees, although 9 is less than 25.
        if (distance < bestDistance && eng::Vector3::angle(forward, to) <= kMaxAngle) {
            best = i;
            bestDistance = distance;
        }
        ++i;
    }
    // If no candidate lies within the angle, best is still 0 and the earliest entry is returned.
    return Resources.empty() ? nullptr : Resources[best].get();
}
