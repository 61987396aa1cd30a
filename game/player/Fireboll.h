#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

// A fireball: flies forward every frame while active and sweeps a wide ball ahead; what it meets takes
// its power (creatures only are hurt), its explosion plays there and the fireball hides. It lives ten
// seconds of each flight.
class Fireboll : public eng::Component {
    ENGINE_COMPONENT(Fireboll)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kLifetime = 10;

    float power = 0;
    float speed = 10;
    // Seconds left.
    float timer = kLifetime;
    // Kept apart from the fireball, so that hiding it does not cut the explosion short.
    eng::Ref<eng::ParticleSystem> Explosion;

    void Disable();

    void OnEnable() override;
    void Update() override;
};
