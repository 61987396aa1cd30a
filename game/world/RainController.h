#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AverageFPS;
class MySound;
namespace eng {
class ParticleSystem;
}

// The rain emitter that follows the player: its intensity fades toward the weather's, the particles
// of its first child emit that many a second, the rain sound plays with it, and a roof over the
// player (or being under water) stops the particles at once while the sound goes on.
class RainController : public eng::Component {
    ENGINE_COMPONENT(RainController)
public:
    static void reflect(eng::Reflector& r);

    // The intensity at full rain volume.
    static constexpr float IntensityMax = 2000;
    // Below this much rain nothing falls and nothing is heard.
    static constexpr float kAudible = 10;
    // The roof ray starts this high over the player's feet, just above the head, so that a low roof
    // counts too.
    static constexpr float kAboveHead = 2;

    // Target intensity, set by the weather, and the current one.
    float Intensity = 0;
    float intensity = 0;
    // Target fog factor, set by the weather.
    float FogRange = 1;
    eng::Ref<AverageFPS> AFPS;
    eng::Ref<MySound> sndRain;
    bool roof = false;
    bool rain = false;
    // The roof ray reaches twice this high over the player's feet.
    float ChechRoofDist = 15.5f;

    // Whether something stands over the player's head (or the player is under water).
    bool CheckRoof() const;

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Routine checkRoofLoop();
    eng::ParticleSystem* particles() const;
    eng::RoutineHandle roofCheck_;
};
