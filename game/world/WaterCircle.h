#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

// Rings on the water under the player: the emitter keeps to the sea's surface below the player and
// plays while the player is low enough to be swimming.
class WaterCircle : public eng::Component {
    ENGINE_COMPONENT(WaterCircle)
public:
    static void reflect(eng::Reflector& r);

    // The sea's surface, and the height of the player's feet above which there are no rings.
    static constexpr float kWaterLevel = 35;
    static constexpr float kRingsBelow = 39;

    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> water;  // not used
    eng::Ref<eng::Transform> tr;
    eng::Ref<eng::ParticleSystem> ps;
    eng::Vector3 pos;

    void Start() override;
    void FixedUpdate() override;
};
