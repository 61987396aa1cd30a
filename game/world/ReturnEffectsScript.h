#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

// A self-retiring effect: once its particle system has stopped and its last particle is gone, its
// object deactivates itself, which hands a pooled effect back to the pool.
class ReturnEffectsScript : public eng::Component {
    ENGINE_COMPONENT(ReturnEffectsScript)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::ParticleSystem> P;

    void Awake() override;
    void Update() override;
};
