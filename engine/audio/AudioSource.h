#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace eng {

// Plays clips on its object. Play restarts, or resumes a paused source; PlayDelayed starts after a
// delay; PlayOneShot overlaps whatever else plays. Sound runs on real time, so the time scale does
// not slow it, and states advance once a frame: isPlaying and time follow the engine's clock. A
// disabled or destroyed source falls silent.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    static void reflect(Reflector& r);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source and rewinds it.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0: heard the same wherever it is; 1: heard from its object's position.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);

    // Seconds into the clip.
    float time() const { return main_.position; }
    void setTime(float seconds);
    // True while the clip or a one-shot plays, and while a delayed start waits; false when paused.
    bool isPlaying() const;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    // What OpenAL was last told for the clip, global volume included; 0 while it is silent. And how
    // many of its voices OpenAL is sounding now. Both for tests that check what reached the device.
    float outputGain() const;
    int soundingVoices() const;
    // How many clips it has started since it was made: plays, one-shots, and delayed plays once they
    // begin (a resume after a pause is not a start). For checks that a sound came at all, however short.
    int startCount() const { return starts_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The audio system's frame: advances delays and positions, ends what has played out.
    void advanceAudio(float dt);
    // The audio system closed: every voice is silent from now on.
    void detachAudio();

private:
    std::shared_ptr<AudioSystem> attach();
    bool canPlay(const char* verb, const std::shared_ptr<AudioClip>& clip) const;
    VoiceParams paramsFor(const AudioVoice& voice, bool isMain) const;
    void startVoice(AudioVoice& voice, bool isMain);
    void silence(AudioVoice& voice);
    // Advances one voice; false once it has played out.
    bool advanceVoice(AudioVoice& voice, float dt, bool isMain);
    void applyParams();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    float spatialBlend_ = 0;

    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
    int starts_ = 0;
    std::weak_ptr<AudioSystem> system_;
};

}  // namespace eng
