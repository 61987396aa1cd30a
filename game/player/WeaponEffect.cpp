/*
 * Switches the trail on its own object by attack events: Awake finds it and subscribes, and each
 * event's flag then enables or disables it.
 */
#include "game/player/WeaponEffect.h"

#include "engine/render/TrailRenderer.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(WeaponEffect, eng::Component)

void WeaponEffect::Awake() {
    Effect = eng::Ref<eng::TrailRenderer>(GetComponent<eng::TrailRenderer>());
    Events::instance().AddListener(this, &WeaponEffect::OnAttack);
    subscribed_ = true;
}

void WeaponEffect::OnDestroy() {
    // An object destroyed before Awake ran has no listener to remove.
    if (subscribed_) {
        Events::instance().RemoveListener(this, &WeaponEffect::OnAttack);
    }
}

void WeaponEffect::OnAttack(EventOnAttack& e) {
    if (eng::TrailRenderer* trail = Effect.get()) {
        trail->setEnabled(e.OnAttack);
    }
}
