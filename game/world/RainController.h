#pragma once

#include "engine/core/Component.h"

// The rain emitter that follows the player. Particles, sound and the roof check arrive with the
// weather; the values the saves keep are here.
class RainController : public eng::Component {
    ENGINE_COMPONENT(RainController)
public:
    float Intensity = 0;  // the range the intensity fades within
    float intensity = 0;
    float FogRange = 0;

    static void reflect(eng::Reflector& r);
};
