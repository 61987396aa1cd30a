/*
 * Registers the listener with the current audio system while it is enabled, and keeps one clamped
 * volume shared by the whole program. The system is held weakly, so leaving is skipped once it is
 * gone.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(AudioListener, Component)

namespace {
float& globalVolume() {
    static float volume = 1;
    return volume;
}

// Puts the volume back to 1 when the engine's reset hooks run.
[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] { globalVolume() = 1; }), true);
}  // namespace

AudioListener::~AudioListener() {
    if (auto system = system_.lock()) {
        system->remove(*this);
    }
}

float AudioListener::volume() {
    return globalVolume();
}

void AudioListener::setVolume(float volume) {
    globalVolume() = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() {
    auto system = AudioSystem::current();
    if (system) {
        system->add(*this);
    }
    system_ = system;
}

void AudioListener::OnDisable() {
    if (auto system = system_.lock()) {
        system->remove(*this);
    }
}

}  // namespace eng
