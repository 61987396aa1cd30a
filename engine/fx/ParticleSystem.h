#pragma once

#include "engine/core/Component.h"

namespace eng {

// A particle emitter as the game drives it: playing or stopped, and how many particles a second it
// emits. It draws nothing yet; what the game switches is kept so that tests and scripts can read it.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    static void reflect(Reflector& r);

    // Particles a second while playing.
    float rateOverTime = 10;
    // Plays when its object becomes active.
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
};

}  // namespace eng
