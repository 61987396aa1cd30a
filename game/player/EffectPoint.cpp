/*
 * Answers resource-attack events by playing a pooled effect at this object's position. Awake
 * subscribes unless the type is Nothing, and OnDestroy undoes that. The effect's enum name is also
 * its pool name, so HitSpark asks the pool for "HitSpark".
 */
#include "game/player/EffectPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "game/core/Events.h"
#include "game/world/PullObjects.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(EffectPoint, eng::Component)

void EffectPoint::reflect(eng::Reflector& r) {
    r.field("effectType", &EffectPoint::effectType);
}

void EffectPoint::Awake() {
    if (effectType != EffectType::Nothing) {
        Events::instance().AddListener(this, &EffectPoint::OnAttackResource);
        subscribed_ = true;
    }
}

void EffectPoint::OnDestroy() {
    // Tests what Awake did rather than effectType, which is a writable field and may have changed
    // since.
    if (subscribed_) {
        Events::instance().RemoveListener(this, &EffectPoint::OnAttackResource);
    }
}

void EffectPoint::OnAttackResource(EventAttackResource&) {
    // A model parked in the pool strikes nothing.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // The effect retires itself to the pool once its particles are gone.
    eng::GameObject* effect = PullObjects::Get(eng::enumName(effectType));
    if (!effect) {
        return;
    }
    // Placed before it is activated, so it does not appear for a moment where it was last used.
    effect->transform()->setPosition(transform()->position());
    effect->SetActive(true);
    // An effect without a particle system is still shown; there is just nothing to play.
    if (eng::ParticleSystem* particles = effect->GetComponent<eng::ParticleSystem>()) {
        particles->Play();
    }
}
