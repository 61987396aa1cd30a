/*
 * Decides where sound goes: a valid, non-empty environment variable wins over the program's own
 * choice. That choice is one static value, which setDefault replaces and chosen falls back to.
 */
#include "engine/audio/AudioOutput.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr const char* kEnvironmentName = "ISLAND_AUDIO";

AudioOutput& programDefault() {
    static AudioOutput output;
    return output;
}

// A reset returns to the null output, dropping what setDefault stored.
[[maybe_unused]] const bool resetRegistered =
    (Engine::addResetHook([] { programDefault() = AudioOutput::null(); }), true);
}  // namespace

std::optional<AudioOutput> AudioOutput::parse(std::string_view text, std::string& error) {
    if (text == "device") {
        return device();
    }
    if (text == "null") {
        return null();
    }
    constexpr std::string_view wavePrefix = "wave:";
    // The size test refuses a bare "wave:", which names no file; "wave:out.wav" gives the path
    // "out.wav".
    if (text.starts_with(wavePrefix) && text.size() > wavePrefix.size()) {
        return wave(std::filesystem::path(std::string(text.substr(wavePrefix.size()))));
    }
    error = "\"" + std::string(text) + "\" is not an audio output (device, null or wave:FILE)";
    return std::nullopt;
}

void AudioOutput::setDefault(AudioOutput output) {
    programDefault() = std::move(output);
}

AudioOutput AudioOutput::chosen() {
    const char* env = std::getenv(kEnvironmentName);
    // A variable set to nothing counts as not set and logs no warning.
    if (env == nullptr || *env == '\0') {
        return programDefault();
    }
    std::string error;
    if (auto output = parse(env, error)) {
        return *output;
    }
    // A bad value costs a warning, not the sound: the program's choice is used.
    Log::warning(std::string(kEnvironmentName) + ": " + error + "; using " + programDefault().describe());
    return programDefault();
}

std::string AudioOutput::describe() const {
    switch (kind) {
        case AudioOutputKind::Device:
            return "the sound device";
        case AudioOutputKind::Null:
            return "the null output";
        case AudioOutputKind::WaveFile:
            return "the wave file " + waveFile.string();
    }
    return "an unknown output";
}

}  // namespace eng
