/*
 * Gives each engine one OpenAL device and context and voices audio sources through them.
 * AudioSystem::current finds or makes the running engine's system and hangs it on the Render
 * phase; from then on frame places the listener, advances each registered source and now and then
 * frees buffers of dead clips. Sources hand their AudioVoice records to start, pause, resume,
 * stop, seek and apply, which act on the OpenAL source in the voice's handle. A handle of 0 means
 * silence, and without a context the voice calls reach no OpenAL source, so the callers' own
 * timekeeping does not depend on a device.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// OpenAL is right-handed and looks down -Z; our world is left-handed and looks down +Z.
void toAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// OpenAL Soft chooses its back end and reads its configuration once per process, at the first
// device; so the first output chosen is the output of the whole run.
std::optional<AudioOutput>& processOutput() {
    static std::optional<AudioOutput> output;
    return output;
}

// The wave writer takes its file from a configuration file; `$` and `#` mean something there.
bool writeWaveConfig(const std::filesystem::path& waveFile, std::filesystem::path& config,
                     std::string& error) {
    // Made absolute, so the name does not depend on how a relative path is resolved later.
    std::string path = std::filesystem::absolute(waveFile).string();
    if (path.find_first_of("#\n\r") != std::string::npos) {
        error = "the wave file's name cannot hold '#' or a line break";
        return false;
    }
    std::string escaped;
    for (char c : path) {
        escaped += c;
        // Doubling keeps the dollar sign literal: `a$b.wav` is written as `a$$b.wav`.
        if (c == '$') {
            escaped += '$';
        }
    }
    // Set before the write, so the constructor also removes a file that a failed write left
    // behind. The process id keeps processes running at the same time from sharing one file.
    config =
        std::filesystem::temp_directory_path() / ("island-openal-" + std::to_string(::getpid()) + ".conf");
    std::ofstream out(config, std::ios::trunc);
    out << "[wave]\nfile = " << escaped << "\n";
    if (!out) {
        error = "cannot write " + config.string();
        return false;
    }
    return true;
}

// Points OpenAL Soft at the output before its first device opens; the environment is the only
// way in, and it is read then and never again.
bool prepareBackend(const AudioOutput& output, std::filesystem::path& config, std::string& error) {
    // A later system gets true even when it asks for another output: it still plays, but to the
    // first one.
    if (processOutput()) {
        if (!(*processOutput() == output)) {
            Log::warning("audio: " + output.describe() + " was asked for after " +
                         processOutput()->describe() +
                         " was opened; OpenAL keeps its first output for the whole run");
        }
        return true;
    }
    processOutput() = output;
    switch (output.kind) {
        case AudioOutputKind::Device:
            return true;
        case AudioOutputKind::Null:
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            return true;
        case AudioOutputKind::WaveFile:
            if (!writeWaveConfig(output.waveFile, config, error)) {
                return false;
            }
            ::setenv("ALSOFT_CONF", config.c_str(), 1);
            ::setenv("ALSOFT_DRIVERS", "wave", 1);
            return true;
    }
    return false;
}

// The reference is weak because the engine's hook is the owner; a strong one here would keep the
// device open after the engine is gone.
struct HookedSystem {
    const Engine* engine;
    std::weak_ptr<AudioSystem> system;
};
std::vector<HookedSystem>& slots() {
    static std::vector<HookedSystem> list;
    return list;
}

// One flag for the process, so a second engine that also finds no device does not repeat the
// warning.
bool& warnedNoDevice() {
    static bool warned = false;
    return warned;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// The environment must be prepared before alcOpenDevice. device_ and context_ end up both set or
// both null, which is why the other methods test context_ alone.
AudioSystem::AudioSystem(AudioOutput output) : output_(std::move(output)) {
    std::filesystem::path config;
    std::string error;
    if (prepareBackend(output_, config, error)) {
        device_ = alcOpenDevice(nullptr);
        if (device_ != nullptr) {
            context_ = alcCreateContext(asDevice(device_), nullptr);
            if (context_ == nullptr) {
                alcCloseDevice(asDevice(device_));
                device_ = nullptr;
            }
        }
        if (device_ == nullptr) {
            error = "OpenAL could not open it";
        }
    }
    // OpenAL has read the configuration by now, or the attempt has failed; either way the
    // temporary file has served its purpose. An empty path means none was named.
    if (!config.empty()) {
        std::error_code ec;
        std::filesystem::remove(config, ec);
    }
    if (context_ == nullptr) {
        if (!warnedNoDevice()) {
            warnedNoDevice() = true;
            Log::warning("audio: no sound from " + output_.describe() + ": " + error +
                         "; the game goes on silently");
        }
        return;
    }
    alcMakeContextCurrent(asContext(context_));
    // Sounds fall off with distance as a component engine's default logarithmic roll-off does, and
    // stop falling off beyond 500 m.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : sources_) {
        source->detachAudio();
    }
    if (context_ == nullptr) {
        return;
    }
    // Deleting buffers needs this system's context to be current. The context is then released
    // before it is destroyed, and the device closes last, since OpenAL does not close a device
    // that still has a context.
    bind();
    for (auto& [clip, entry] : buffers_) {
        alDeleteBuffers(1, &entry.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
}

std::shared_ptr<AudioSystem> AudioSystem::current() {
    if (!Engine::exists()) {
        return nullptr;
    }
    Engine& engine = Engine::instance();
    auto& list = slots();
    // Dead entries go first: a new engine may sit at the address of an old one and would otherwise
    // match its expired system.
    std::erase_if(list, [](const HookedSystem& s) { return s.system.expired(); });
    for (const HookedSystem& s : list) {
        if (s.engine == &engine) {
            return s.system.lock();
        }
    }
    std::shared_ptr<AudioSystem> system(new AudioSystem(AudioOutput::chosen()));
    // The hook holds the only strong reference: the system lives and dies with the engine.
    engine.addPhaseHook(FramePhase::Render, [system] { system->frame(Time::unscaledDeltaTime()); });
    list.push_back({&engine, system});
    return system;
}

// The current context is shared by the whole process, and another engine's system may have set its
// own. So each group of OpenAL calls starts here, and false doubles as the test for a missing
// device.
bool AudioSystem::bind() {
    if (context_ == nullptr) {
        return false;
    }
    if (alcGetCurrentContext() != asContext(context_)) {
        alcMakeContextCurrent(asContext(context_));
    }
    return true;
}

// The list holds plain pointers, so a source must be removed before it dies. The search keeps a
// source added twice from being advanced twice a frame.
void AudioSystem::add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
        listeners_.push_back(&listener);
    }
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void AudioSystem::frame(float dt) {
    ++frames_;
    // The listener moves first, so parameters that sources apply in this frame are blended against
    // its new position.
    updateListener();
    // A source stopping or starting touches only its own voices, never this list.
    for (AudioSource* source : sources_) {
        source->advanceAudio(dt);
    }
    // Runs on frames 120, 240 and so on, about every two seconds at 60 frames a second.
    if (frames_ % 120 == 0) {
        dropUnusedBuffers();
    }
}

void AudioSystem::updateListener() {
    AudioListener* heard = nullptr;
    std::size_t active = 0;
    for (AudioListener* listener : listeners_) {
        if (listener->isActiveAndEnabled()) {
            // The first active listener in order of registration wins; the rest are just counted.
            heard = heard ? heard : listener;
            ++active;
        }
    }
    // Warns when the count rises, not each frame. With two active it warns once and remembers 2; a
    // third warns again. Falling back to one resets the mark to 1, so a later second listener is
    // reported anew. The mark is at least 1, so heard is set here.
    if (active > warnedListeners_) {
        Log::warning("audio: " + std::to_string(active) + " audio listeners are active; only the one on " +
                     detail::objectPath(heard->gameObject()) + " is heard");
    }
    warnedListeners_ = std::max<std::size_t>(active, 1);
    // Kept even without a device. With no active listener the ear is at the origin, facing
    // forward.
    listenerPosition_ = heard ? heard->transform()->position() : Vector3();
    if (!bind()) {
        return;
    }
    ALfloat position[3];
    toAl(listenerPosition_, position);
    // OpenAL takes six floats here: the forward vector, then the up vector.
    ALfloat orientation[6];
    toAl(heard ? heard->transform()->forward() : Vector3::forward(), orientation);
    toAl(heard ? heard->transform()->up() : Vector3::up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, AudioListener::volume());
}

// Uploads a clip's samples once and shares the buffer among its voices. The key is a bare address,
// so the weak pointer beside it must still lead to the same clip before the buffer is reused.
unsigned AudioSystem::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) {
            return it->second.buffer;
        }
        alDeleteBuffers(1, &it->second.buffer);  // a clip freed since, at the same address
        buffers_.erase(it);
    }
    ALuint buffer = 0;
    // Clears any older error, so the check below speaks for these calls alone.
    alGetError();
    alGenBuffers(1, &buffer);
    const auto& data = clip->data();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::warning("audio: OpenAL refused the samples of " +
                     (clip->path().empty() ? "a clip" : clip->path()));
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
        // Buffer 0 leaves the voice without samples, hence silent. Nothing is cached, so the next
        // start tries the upload again.
        return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void AudioSystem::dropUnusedBuffers() {
    if (!bind()) {
        return;
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // An entry expires once no shared pointer to its clip is left; a voice that still holds
        // the clip keeps the buffer alive.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Also restarts a voice that already has a handle, reusing its OpenAL source. The caller sets clip
// and position beforehand.
void AudioSystem::start(AudioVoice& voice, const VoiceParams& params) {
    if (!bind() || !voice.clip) {
        return;
    }
    if (voice.handle == 0) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR || source == 0) {
            if (!warnedVoices_) {
                warnedVoices_ = true;
                Log::warning("audio: OpenAL has no free voice; further sounds play silently");
            }
            // The handle stays 0, so later calls on this voice do nothing until another start
            // finds a free source.
            return;
        }
        voice.handle = source;
        ++openVoices_;
    }
    const ALuint source = voice.handle;
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(voice.clip)));
    // With OpenAL's default reference distance and roll-off of 1, gain is 1 / distance: 0.1 at 10
    // m, and 0.002 from 500 m on.
    alSourcef(source, AL_MAX_DISTANCE, 500.0f);
    // Applied before playing, so that the sound does not begin at OpenAL's default gain and pitch.
    // The offset follows the buffer because it is a place within it.
    apply(voice, params);
    alSourcef(source, AL_SEC_OFFSET, voice.position);
    alSourcePlay(source);
}

void AudioSystem::pause(AudioVoice& voice) {
    if (voice.handle != 0 && bind()) {
        alSourcePause(voice.handle);
    }
}

void AudioSystem::resume(AudioVoice& voice) {
    if (voice.handle != 0 && bind()) {
        // On a paused source, playing continues from where it stopped.
        alSourcePlay(voice.handle);
    }
}

// Frees the OpenAL source but leaves the voice's state, clip and position to the caller. Clearing
// the handle makes a second stop harmless.
void AudioSystem::stop(AudioVoice& voice) {
    if (voice.handle != 0 && bind()) {
        ALuint source = voice.handle;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        --openVoices_;
    }
    voice.handle = 0;
}

void AudioSystem::seek(const AudioVoice& voice) {
    if (voice.handle != 0 && bind()) {
        alSourcef(voice.handle, AL_SEC_OFFSET, voice.position);
    }
}

void AudioSystem::apply(const AudioVoice& voice, const VoiceParams& params) {
    if (voice.handle == 0 || !bind()) {
        return;
    }
    const ALuint source = voice.handle;
    // OpenAL rejects a negative gain, so it is raised to 0. Pitch is held within 0 to 3: 5 plays
    // as 3.
    alSourcef(source, AL_GAIN, std::max(params.gain, 0.0f));
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, 0.0f, 3.0f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    const float blend = clamp01(params.spatialBlend);
    ALfloat position[3] = {0, 0, 0};
    if (blend > 0) {
        // OpenAL knows no blend between plain and positional sound: a half-3-D source is heard from
        // half-way between the listener and itself.
        toAl(Vector3::lerp(listenerPosition_, params.position, blend), position);
    }
    // At blend 0 the position is relative to the listener and zero: the sound sits at the ear and
    // does not fade with distance.
    alSourcei(source, AL_SOURCE_RELATIVE, blend > 0 ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, position);
}

// Reads both gains back from OpenAL: 0.5 on the voice and 0.8 on the listener give 0.4. Fading by
// distance is not included.
float AudioSystem::outputGain(const AudioVoice& voice) {
    if (voice.handle == 0 || !bind()) {
        return 0;
    }
    ALfloat gain = 0;
    ALfloat listener = 0;
    alGetSourcef(voice.handle, AL_GAIN, &gain);
    alGetListenerf(AL_GAIN, &listener);
    return gain * listener;
}

bool AudioSystem::sounding(const AudioVoice& voice) {
    if (voice.handle == 0 || !bind()) {
        return false;
    }
    // Asks OpenAL rather than voice.state, so a sound that has run out on the device gives false
    // whatever the engine's clock says.
    ALint state = 0;
    alGetSourcei(voice.handle, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace eng
