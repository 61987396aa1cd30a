#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

// One sound effect: the audio source of its object with the clips it can play. Every live sound is
// registered, so that the player's effects volume reaches all of them and a pause of the game can
// pause the ones that are not interface sounds and start them again later. Main thread only.
class MySound : public eng::Component {
    ENGINE_COMPONENT(MySound)
public:
    static void reflect(eng::Reflector& r);

    // An interface sound plays as an overlapping one-shot and is never paused with the game.
    bool isGuiSound = false;
    // Made non-positional when created.
    bool is2DSound = true;
    // The object takes its source clip's name when created.
    bool renameAsClipName = false;
    // This sound's share of the global volume, 0 to 1.
    float localVolume = 1;
    // The clips it can play; the source's own clip is appended when created, so it is normally last.
    std::vector<std::shared_ptr<eng::AudioClip>> multipleSounds;

    // The last clip, when the object itself is active (its parents are not asked).
    void play(float delay = 0);
    // A clip drawn at random, when the object is active and has clips.
    void playRandom(float delay = 0);
    // Clip `index`; an index outside the list plays the last clip, an empty list nothing.
    void playArray(int index, float delay = 0);
    void stop();
    void pause();
    bool isPlaying() const;

    float pitch() const;
    void pitch(float value);
    bool loop() const;
    void loop(bool value);
    std::shared_ptr<eng::AudioClip> clip() const;
    // Sets the source's clip and puts it in the last place of the list.
    void clip(std::shared_ptr<eng::AudioClip> value);
    // The source on this object; null (and one warning) when the object has none.
    eng::AudioSource* audio() const;

    // The global effects volume, 0 to 1; setting it reaches every registered sound at once.
    static float volume();
    static void volume(float value);
    // Stops the first registered sound whose object has that name.
    static void stop(const std::string& name);
    static void stopAll();
    // Pauses every playing sound that is not an interface sound nor in `ignore`, and remembers it.
    static void pauseAll(const std::vector<MySound*>& ignore = {});
    // Plays the remembered sounds that still exist again at the current volume, then forgets them.
    static void resumeAll();
    static void clearResumeList();

    // The live sounds in registration order, and the ones pauseAll remembered.
    static const std::vector<eng::Ref<MySound>>& sounds();
    static const std::vector<eng::Ref<MySound>>& soundsResume();

    void Awake() override;
    void OnDestroy() override;

private:
    void applyVolume() const;

    mutable eng::Ref<eng::AudioSource> _audio;
    mutable bool warnedNoSource_ = false;
};

// How a group of sounds (the menus', the clicks') plays one of its slots.
enum class ClipChoice { Last, Random };
// Plays the slot's sound, or says in one log line that `what` has no sound to play.
void playSoundSlot(const eng::Ref<MySound>& slot, std::string_view what,
                   ClipChoice choice = ClipChoice::Last);
// One log line: `what` was asked of a group of sounds that is not in the loaded scenes.
void reportMissingSounds(std::string_view what);
