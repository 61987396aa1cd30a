/*
 * Plays one main clip and overlapping one-shots, each as a voice with its own state, position and
 * delay. The source keeps time itself: advanceAudio moves the voices on by the frame time, starts
 * delayed ones and ends finished ones, while the audio system is told to start, stop, seek or
 * adjust the matching output. Playback therefore keeps its timing even with no system to attach
 * to. The system is held weakly, and a voice's handle must be given up through silence before the
 * voice is reset or dropped.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(AudioSource, Component)

namespace {
using State = AudioVoice::State;

// Frame times summed in floats miss round sums by a few ulps; a delay or clip that is due within
// this is treated as due, so that 15 frames of 1/30 s do end a delay of 0.5 s.
constexpr float kClockSlack = 1e-5f;

bool running(const AudioVoice& v) {
    return v.state == State::Playing || v.state == State::Waiting;
}
}  // namespace

void AudioSource::reflect(Reflector& r) {
    r.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("mute", &AudioSource::mute_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .method("Play", &AudioSource::Play)
        .method("PlayDelayed", &AudioSource::PlayDelayed)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("Stop", &AudioSource::Stop);
}

// The voices are silenced first, while their handles are still known, and then the source leaves
// the system.
AudioSource::~AudioSource() {
    if (auto system = system_.lock()) {
        silence(main_);
        for (AudioVoice& v : oneShots_) {
            silence(v);
        }
        system->remove(*this);
    }
}

// Joins the current system if the source has no live one. If there is none, the next call tries
// again.
std::shared_ptr<AudioSystem> AudioSource::attach() {
    auto system = system_.lock();
    if (!system) {
        system = AudioSystem::current();
        if (system) {
            system->add(*this);
        }
        system_ = system;
    }
    return system;
}

// Forgets the handles without stopping them through the system. States and positions stay, so the
// voices are still timed.
void AudioSource::detachAudio() {
    main_.handle = 0;
    for (AudioVoice& v : oneShots_) {
        v.handle = 0;
    }
    system_.reset();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    // Must come before the reset, which would lose the handle that the system needs to stop the
    // sound.
    silence(main_);
    main_ = AudioVoice{};
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyParams();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
    applyParams();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    applyParams();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyParams();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    applyParams();
}

void AudioSource::setTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) {
        return;
    }
    // Ties the position to the present clip; Play resumes from a stored position only if the clips
    // match.
    if (main_.state == State::Stopped || main_.clip != clip_) {
        main_.clip = clip_;
    }
    // The upper bound is the largest float below the length, so a seek to the end still lands
    // inside the clip.
    main_.position = std::clamp(seconds, 0.0f, std::nextafter(clip_->length(), 0.0f));
    if (auto system = system_.lock()) {
        system->seek(main_);
    }
}

bool AudioSource::isPlaying() const {
    return running(main_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [](const AudioVoice& v) { return running(v); });
}

bool AudioSource::canPlay(const char* verb, const std::shared_ptr<AudioClip>& clip) const {
    if (!isActiveAndEnabled()) {
        Log::warning(std::string("audio: ") + verb +
                     " on a disabled audio source: " + detail::objectPath(gameObject()));
        return false;
    }
    if (!clip) {
        Log::debug(std::string("audio: ") + verb + " without a clip: " + detail::objectPath(gameObject()));
        return false;
    }
    return true;
}

// Clamps again what the setters clamp, because reflect exposes the members directly and a value
// may arrive without passing a setter. One-shots do not loop, whatever the source's loop setting.
VoiceParams AudioSource::paramsFor(const AudioVoice& voice, bool isMain) const {
    VoiceParams p;
    p.gain = mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f) * std::max(voice.volumeScale, 0.0f);
    p.pitch = std::clamp(pitch_, 0.0f, 3.0f);
    p.loop = isMain && loop_;
    p.spatialBlend = std::clamp(spatialBlend_, 0.0f, 1.0f);
    if (p.spatialBlend > 0 && gameObject() != nullptr) {
        p.position = transform()->position();
    }
    return p;
}

// The voice counts as playing even when attach finds no system. `fresh` makes the next
// advanceVoice skip one frame's time.
void AudioSource::startVoice(AudioVoice& voice, bool isMain) {
    ++starts_;
    voice.state = State::Playing;
    voice.fresh = true;
    if (auto system = attach()) {
        system->start(voice, paramsFor(voice, isMain));
    }
}

void AudioSource::silence(AudioVoice& voice) {
    if (auto system = system_.lock()) {
        system->stop(voice);
    }
    voice.handle = 0;
}

void AudioSource::applyParams() {
    auto system = system_.lock();
    if (!system) {
        return;
    }
    system->apply(main_, paramsFor(main_, true));
    for (const AudioVoice& v : oneShots_) {
        system->apply(v, paramsFor(v, false));
    }
}

void AudioSource::Play() {
    if (!canPlay("Play", clip_)) {
        return;
    }
    // UnPause resumes the paused one-shots as well, not just the main voice.
    if (main_.state == State::Paused) {
        UnPause();
        return;
    }
    // A stopped source starts where setTime put it; a playing one starts over.
    const float from = main_.state == State::Stopped && main_.clip == clip_ ? main_.position : 0.0f;
    silence(main_);
    main_ = AudioVoice{};
    main_.clip = clip_;
    main_.position = from;
    startVoice(main_, true);
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN, like zero and negative delays, plays at once.
    if (!(seconds > 0)) {
        Play();
        return;
    }
    if (!canPlay("PlayDelayed", clip_)) {
        return;
    }
    silence(main_);
    main_ = AudioVoice{};
    main_.clip = clip_;
    // Nothing is started in the system yet; advanceVoice does that when the delay runs out.
    main_.state = State::Waiting;
    main_.delay = seconds;
    main_.fresh = true;
    attach();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::warning("audio: PlayOneShot without a clip: " + detail::objectPath(gameObject()));
        return;
    }
    if (!canPlay("PlayOneShot", clip)) {
        return;
    }
    AudioVoice& voice = oneShots_.emplace_back();
    voice.clip = std::move(clip);
    // A negative scale becomes 0, and an infinite or NaN one becomes 1.
    voice.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    startVoice(voice, false);
}

void AudioSource::Pause() {
    auto system = system_.lock();
    auto pause = [&](AudioVoice& v) {
        if (running(v)) {
            // Remembers whether the voice was playing or still waiting, so that UnPause carries on
            // with the rest of a delay.
            v.resumeTo = v.state;
            v.state = State::Paused;
            if (system) {
                system->pause(v);
            }
        }
    };
    pause(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), pause);
}

void AudioSource::UnPause() {
    auto system = system_.lock();
    auto resume = [&](AudioVoice& v) {
        if (v.state == State::Paused) {
            v.state = v.resumeTo;
            // A voice that goes back to waiting has no sound in the system to resume.
            if (system && v.state == State::Playing) {
                system->resume(v);
            }
        }
    };
    resume(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), resume);
}

// Also resets a position set by setTime, so the next Play starts at 0. Paused and waiting voices
// end too.
void AudioSource::Stop() {
    silence(main_);
    main_.state = State::Stopped;
    main_.position = 0;
    main_.delay = 0;
    for (AudioVoice& v : oneShots_) {
        silence(v);
    }
    oneShots_.clear();
}

float AudioSource::outputGain() const {
    auto system = system_.lock();
    return system && main_.state == State::Playing ? system->outputGain(main_) : 0.0f;
}

int AudioSource::soundingVoices() const {
    auto system = system_.lock();
    if (!system) {
        return 0;
    }
    int count = system->sounding(main_) ? 1 : 0;
    for (const AudioVoice& v : oneShots_) {
        count += system->sounding(v) ? 1 : 0;
    }
    return count;
}

void AudioSource::OnEnable() {
    attach();
    // Tested here, so the clip starts again whenever the source is enabled, not just the first
    // time.
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (auto system = system_.lock()) {
        system->remove(*this);
    }
    // With the link cleared, the destructor finds no system and does not remove the source a
    // second time.
    system_.reset();
}

// Moves one voice on by a frame and returns false once it has ended. Paused voices return true,
// unchanged.
bool AudioSource::advanceVoice(AudioVoice& voice, float dt, bool isMain) {
    if (voice.fresh) {
        voice.fresh = false;  // the frame's time had passed before it was asked to play
        return true;
    }
    if (voice.state == State::Waiting) {
        voice.delay -= dt;
        if (voice.delay > kClockSlack) {
            return true;
        }
        // The part of the frame left after the delay has already been played. With 0.01 s to wait,
        // a frame of 0.03 s and pitch 2, the delay falls to -0.02 and the position starts at 0.04.
        voice.position = -voice.delay * std::clamp(pitch_, 0.0f, 3.0f);
        voice.delay = 0;
        startVoice(voice, isMain);
        // startVoice set the mark, but this frame is already accounted for; keeping it would lose
        // the next frame's time.
        voice.fresh = false;
    } else if (voice.state == State::Playing) {
        // Pitch scales progress through the clip, not the delay above. At pitch 0 the position
        // stands still and the voice does not end.
        voice.position += dt * std::clamp(pitch_, 0.0f, 3.0f);
    } else {
        return voice.state != State::Stopped;
    }
    const float length = voice.clip ? voice.clip->length() : 0.0f;
    if (voice.position < length - kClockSlack) {
        return true;
    }
    if (isMain && loop_ && length > 0) {
        // Keeps the overshoot so that loops do not drift: 4.5 s into a 2 s clip becomes 0.5 s.
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    silence(voice);
    voice.state = State::Stopped;
    voice.position = 0;
    return false;
}

void AudioSource::advanceAudio(float dt) {
    // The result is ignored because the main voice stays as a member after it ends; ended
    // one-shots are erased below.
    advanceVoice(main_, dt, true);
    std::erase_if(oneShots_, [&](AudioVoice& v) { return !advanceVoice(v, dt, false); });
    // Sent on each advance, so the sound follows a moving object and picks up members changed
    // without a setter.
    applyParams();
}

}  // namespace eng
