#include "engine/fx/ParticleSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(ParticleSystem, Component)

void ParticleSystem::reflect(Reflector& r) {
    r.field("rateOverTime", &ParticleSystem::rateOverTime).field("playOnAwake", &ParticleSystem::playOnAwake);
    r.method("Play", &ParticleSystem::Play).method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        playing_ = true;
    }
}

void ParticleSystem::OnDisable() {
    playing_ = false;
}

}  // namespace eng
