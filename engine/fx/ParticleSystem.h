#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace eng {

// A particle emitter: while playing it emits `rateOverTime` particles a second (game time) from a
// box around its object, each flying at its start velocity until its lifetime runs out; stopped, it
// emits no more and the live particles die out. Particles live in world space, so a moving emitter
// leaves its drops behind. A system that does not loop emits for `duration` seconds after it starts
// and then stops by itself, as a puff or a burst of sparks does. The window draws each as a streak of
// its colour along its flight.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    static void reflect(Reflector& r);
    ~ParticleSystem() override;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float remaining = 0;  // seconds left
    };

    // Particles a second while playing.
    float rateOverTime = 10;
    // Plays when its object becomes active.
    bool playOnAwake = true;
    // Emits for as long as it plays; otherwise for `duration` seconds of each play.
    bool loop = true;
    float duration = 5;
    // Seconds each particle lives.
    float startLifetime = 1;
    // Velocity at birth in the object's frame (turned with it).
    Vector3 startVelocity{0, 1, 0};
    // Width of a particle, and how long its streak is per unit of speed (0: a square of that width).
    float startSize = 0.1f;
    float lengthScale = 0;
    Color startColor = Color::white();
    // The box around the object's position in which particles are born (its full extents, turned
    // with the object).
    Vector3 shapeSize{0, 0, 0};
    // Particles beyond this many are not born.
    int maxParticles = 5000;

    void Play();
    // Emits no more; the live particles go on until they die.
    void Stop();
    // Drops every live particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Not playing and no particle left alive.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour a particle is drawn in: the start colour, fading to clear as its life runs out.
    Color colorOf(const Particle& particle) const;

    // One step of `seconds`: the live particles age and move, the dead go, new ones are born.
    void simulate(float seconds);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    float owed_ = 0;     // fraction of a particle carried to the next step
    float emitted_ = 0;  // seconds emitted since the play began
    std::vector<Particle> particles_;
    Random random_{0x5eed};
};

}  // namespace eng
