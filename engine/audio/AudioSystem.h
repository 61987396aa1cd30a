#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;
class AudioListener;
class AudioSource;

// One playing sound of a source: its place in the clip, kept on the engine's clock so that states
// are exact on the virtual clock of tests, and the OpenAL source that voices it while it sounds.
struct AudioVoice {
    enum class State { Stopped, Waiting, Playing, Paused };
    std::shared_ptr<const AudioClip> clip;
    State state = State::Stopped;
    State resumeTo = State::Playing;  // when Paused: Waiting or Playing
    float position = 0;               // seconds into the clip
    float delay = 0;                  // seconds left while Waiting
    float volumeScale = 1;
    bool fresh = false;   // started this frame: the frame's time passed before it began
    unsigned handle = 0;  // the OpenAL source; 0 while silent
};

// What a voice sounds like this frame.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;  // 0: plain stereo, 1: at `position` in the world
    Vector3 position;
};

// The OpenAL device and context of one engine, opened when its first sound appears. The engine's
// frame hook owns it, so it closes with the engine; sources and listeners hold it weakly.
// A device that cannot be opened is logged once and every sound goes on silently.
class AudioSystem {
public:
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of the running engine; null when no engine runs.
    static std::shared_ptr<AudioSystem> current();

    bool hasDevice() const { return context_ != nullptr; }
    const AudioOutput& output() const { return output_; }

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);

    // Voices: start at the voice's position, or pause, resume, stop (which frees its OpenAL source).
    void start(AudioVoice& voice, const VoiceParams& params);
    void pause(AudioVoice& voice);
    void resume(AudioVoice& voice);
    void stop(AudioVoice& voice);
    void seek(const AudioVoice& voice);
    void apply(const AudioVoice& voice, const VoiceParams& params);
    // What OpenAL was told: the voice's gain times the listener's; 0 for a silent voice.
    float outputGain(const AudioVoice& voice);
    // Whether OpenAL is sounding the voice now.
    bool sounding(const AudioVoice& voice);
    // OpenAL sources held by voices now, across every source.
    std::size_t openVoices() const { return openVoices_; }

private:
    explicit AudioSystem(AudioOutput output);
    void frame(float dt);
    void updateListener();
    bool bind();
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void dropUnusedBuffers();

    struct ClipBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    AudioOutput output_;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::map<const AudioClip*, ClipBuffer> buffers_;
    Vector3 listenerPosition_;
    std::size_t warnedListeners_ = 1;
    std::uint64_t frames_ = 0;
    std::size_t openVoices_ = 0;
    bool warnedVoices_ = false;
};

}  // namespace eng
