/*
 * Simulates the particles on the CPU and keeps the system registered with RenderSystem while it is
 * enabled. Update passes the frame's time to simulate, which ages and moves the live particles,
 * drops the dead and then has Emit add the new ones. Births come last, so a new particle starts
 * with its full lifetime and at its birth position.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(ParticleSystem, Component)

void ParticleSystem::reflect(Reflector& r) {
    r.field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startVelocity", &ParticleSystem::startVelocity)
        .field("startSize", &ParticleSystem::startSize)
        .field("lengthScale", &ParticleSystem::lengthScale)
        .field("startColor", &ParticleSystem::startColor)
        .field("shapeSize", &ParticleSystem::shapeSize)
        .field("maxParticles", &ParticleSystem::maxParticles);
    r.method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

ParticleSystem::~ParticleSystem() {
    RenderSystem::instance().remove(*this);
}

// Restarts the duration count even when already playing; the live particles stay.
void ParticleSystem::Play() {
    playing_ = true;
    emitted_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    owed_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    const Vector3 velocity = rotation * startVelocity;
    // Taken once, before the loop makes particleCount grow: with maxParticles 5000 and 4990 alive,
    // a request for 25 yields 10. The max covers a limit lowered below the live count.
    const int room = std::max(0, maxParticles - particleCount());
    for (int i = 0; i < std::min(count, room); ++i) {
        const Vector3 offset{shapeSize.x * (random_.nextValue() - 0.5f),
                             shapeSize.y * (random_.nextValue() - 0.5f),
                             shapeSize.z * (random_.nextValue() - 0.5f)};
        particles_.push_back({origin + rotation * offset, velocity, startLifetime});
    }
}

void ParticleSystem::simulate(float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    for (Particle& p : particles_) {
        p.remaining -= seconds;
        p.position = p.position + p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remaining <= 0; });
    if (!playing_) {
        owed_ = 0;
        return;
    }
    float emitting = seconds;
    if (!loop) {
        // Only the part of the step that falls within the play's duration emits.
        emitting = std::clamp(duration - emitted_, 0.0f, seconds);
        emitted_ += seconds;
        // With duration 5, emitted_ 4.9 and a step of 0.25, emitting is 0.1. Playing ends here,
        // yet that last 0.1 s still emits below.
        if (emitted_ >= duration) {
            playing_ = false;
        }
    }
    // This comes after the duration count, so a play with no rate still ends on time. An infinite
    // or NaN rate would otherwise stick in owed_.
    if (!(rateOverTime > 0) || !std::isfinite(rateOverTime)) {
        owed_ = 0;
        return;
    }
    // At 10 a second a step of 0.25 owes 2.5: two are born and 0.5 carries over, so the next such
    // step gives three.
    owed_ += rateOverTime * emitting;
    const float whole = std::floor(owed_);
    owed_ -= whole;
    // The cap comes before the cast because a float too large for int has no defined conversion.
    // Births cut off here are dropped, not owed.
    Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
    RenderSystem::instance().add(*this);
}

void ParticleSystem::Update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
    owed_ = 0;
    RenderSystem::instance().remove(*this);
}

Color ParticleSystem::colorOf(const Particle& particle) const {
    // Divides by the current startLifetime, so changing it alters the fade of live particles, and
    // the clamp covers one lowered below their remaining time. With a lifetime of 2 and 0.5 left,
    // alpha is scaled by 0.25.
    const float life = startLifetime > 0 ? std::clamp(particle.remaining / startLifetime, 0.0f, 1.0f) : 0.0f;
    Color color = startColor;
    color.a *= life;
    return color;
}

}  // namespace eng
