#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TrailRenderer;
}
class EventOnAttack;

// A weapon's swing trail: lit from the start of an attack clip to its hit frame, dark otherwise.
class WeaponEffect : public eng::Component {
    ENGINE_COMPONENT(WeaponEffect)
public:
    // The object's trail; none when it has none, and then nothing happens.
    eng::Ref<eng::TrailRenderer> Effect;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAttack(EventOnAttack& e);
    bool subscribed_ = false;
};
