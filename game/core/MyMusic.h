#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

// One music track: the audio source of its object, registered by the object's name so that the one
// global music volume reaches every track. Music is not paused with the game.
class MyMusic : public eng::Component {
    ENGINE_COMPONENT(MyMusic)
public:
    static void reflect(eng::Reflector& r);

    // This track's share of the global volume, 0 to 1.
    float localVolume = 1;

    // The stored track while it exists, else the first one in the loaded scenes; null (and one log
    // line) when there is none.
    static MyMusic* instance();

    // The global music volume, 0 to 1. Setting it reaches every registered track at once:
    // its source's volume becomes volume × its localVolume.
    static float volume();
    static void volume(float value);

    void play();
    void stop();
    std::shared_ptr<eng::AudioClip> clip();
    void clip(std::shared_ptr<eng::AudioClip> value);
    // The source of this object, looked up once it is first needed; null when the object has none.
    eng::AudioSource* audio();

    // Stops the registered track of that object name; one log line when there is none.
    static void stop(std::string_view name);
    static void stopAll();
    // Pauses every playing registered track and remembers it; resumeAll plays the remembered ones
    // again and forgets them, clearResumeList only forgets them.
    static void pauseAll();
    static void resumeAll();
    static void clearResumeList();
    // The registered track of that object name, or null.
    static MyMusic* registered(std::string_view name);

    // Forgets the stored instance, the registry (until the next track is created), the paused list
    // and this track's cached source, so that tracks of an unloaded scene are not reached again.
    void Purification();

    void Awake() override;

private:
    eng::Ref<eng::AudioSource> audio_;
};
