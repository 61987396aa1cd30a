/*
 * Keeps a process-wide registry of music tracks by object name, together with the global volume
 * and the list of paused tracks. A track enters the registry in Awake, which also loads the stored
 * music volume and pushes it to the audio sources. The static calls then walk the registry, while
 * play, stop and clip act on one track's own source and do nothing without one. References to
 * destroyed tracks read null and are skipped, so tracks need no step to unregister.
 */
#include "game/core/MyMusic.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/MyGameManager.h"

ENGINE_REGISTER_COMPONENT(MyMusic, eng::Component)

namespace {

struct MusicState {
    eng::Ref<MyMusic> instance;
    // Absent after Purification until the next track is created.
    std::optional<std::unordered_map<std::string, eng::Ref<MyMusic>>> musics;
    // The tracks that pauseAll stopped, in the order resumeAll will start them.
    std::vector<eng::Ref<MyMusic>> musicsResume;
    float volume = 1;
};

MusicState& state() {
    static MusicState s;
    return s;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { state() = MusicState{}; }), true);

// The live registered tracks; a destroyed one reads null and is passed over.
template <class F>
void forEachTrack(F&& f) {
    if (!state().musics) {
        return;
    }
    for (auto& [name, track] : *state().musics) {
        if (MyMusic* music = track.get()) {
            f(*music);
        }
    }
}

void applyVolume(MyMusic& music) {
    if (eng::AudioSource* source = music.audio()) {
        // With a global volume of 0.5 and a localVolume of 0.4 the source gets 0.2. The product is
        // computed here alone, so a changed localVolume is heard after the next call of this
        // function.
        source->setVolume(state().volume * music.localVolume);
    }
}

}  // namespace

void MyMusic::reflect(eng::Reflector& r) {
    r.field("localVolume", &MyMusic::localVolume)
        .method("play", &MyMusic::play)
        .method("stop", static_cast<void (MyMusic::*)()>(&MyMusic::stop))
        .method("Purification", &MyMusic::Purification);
}

MyMusic* MyMusic::instance() {
    MusicState& s = state();
    // Also true when the stored track has been destroyed, so a scene change leads to a new search.
    if (!s.instance) {
        s.instance = eng::Ref<MyMusic>(eng::FindObjectOfType<MyMusic>(false));
    }
    if (!s.instance) {
        eng::Log::info("MyMusic: no music track in the loaded scenes; nothing to do");
    }
    return s.instance.get();
}

float MyMusic::volume() {
    return state().volume;
}

void MyMusic::volume(float value) {
    // Checked before the clamp, which would pass NaN on to every source.
    if (!std::isfinite(value)) {
        eng::Log::warning("MyMusic: music volume " + std::to_string(value) + " is not a number; kept " +
                          std::to_string(state().volume));
        return;
    }
    state().volume = std::clamp(value, 0.0f, 1.0f);
    forEachTrack(applyVolume);
}

void MyMusic::play() {
    if (eng::AudioSource* source = audio()) {
        source->Play();
    }
}

void MyMusic::stop() {
    if (eng::AudioSource* source = audio()) {
        source->Stop();
    }
}

std::shared_ptr<eng::AudioClip> MyMusic::clip() {
    eng::AudioSource* source = audio();
    return source ? source->clip() : nullptr;
}

void MyMusic::clip(std::shared_ptr<eng::AudioClip> value) {
    if (eng::AudioSource* source = audio()) {
        source->setClip(std::move(value));
    }
}

eng::AudioSource* MyMusic::audio() {
    // A source that was not found leaves the reference null, so the lookup is repeated on the next
    // call and finds one added later.
    if (!audio_ && gameObject()) {
        audio_ = eng::Ref<eng::AudioSource>(gameObject()->GetComponent<eng::AudioSource>());
    }
    return audio_.get();
}

MyMusic* MyMusic::registered(std::string_view name) {
    if (!state().musics) {
        return nullptr;
    }
    auto it = state().musics->find(std::string(name));
    return it == state().musics->end() ? nullptr : it->second.get();
}

void MyMusic::stop(std::string_view name) {
    if (MyMusic* music = registered(name)) {
        music->stop();
        return;
    }
    eng::Log::info("MyMusic: no music track named \"" + std::string(name) + "\" to stop");
}

void MyMusic::stopAll() {
    forEachTrack([](MyMusic& music) { music.stop(); });
}

void MyMusic::pauseAll() {
    forEachTrack([](MyMusic& music) {
        eng::AudioSource* source = music.audio();
        // Tracks that are silent at this moment are not remembered, so resumeAll does not start
        // music that was not playing.
        if (source && source->isPlaying()) {
            source->Pause();
            state().musicsResume.emplace_back(&music);
        }
    });
}

void MyMusic::resumeAll() {
    // Taken out of the shared state before playing, so the loop runs over a list of its own and a
    // second resumeAll finds nothing to start.
    std::vector<eng::Ref<MyMusic>> paused = std::move(state().musicsResume);
    state().musicsResume.clear();
    for (const eng::Ref<MyMusic>& track : paused) {
        if (MyMusic* music = track.get()) {
            music->play();
        }
    }
}

void MyMusic::clearResumeList() {
    state().musicsResume.clear();
}

void MyMusic::Purification() {
    MusicState& s = state();
    s.instance.reset();
    s.musics.reset();
    s.musicsResume.clear();
    // Clears the cached source of this track alone; the global volume is kept too.
    audio_.reset();
}

void MyMusic::Awake() {
    eng::AudioSource* source = audio();
    if (source) {
        source->setSpatialBlend(0);
    } else {
        eng::Log::warning("MyMusic: \"" + gameObject()->path() +
                          "\" has no audio source; the track stays silent");
    }
    MusicState& s = state();
    if (!s.musics) {
        s.musics.emplace();
    }
    // Reaches the tracks already registered. This one is not in the map yet, which is why its
    // volume is applied separately on the next line.
    volume(MyGameManager::musicVolume());
    applyVolume(*this);
    // The first track of a name keeps it; a destroyed one gives it up.
    eng::Ref<MyMusic>& slot = (*s.musics)[gameObject()->name()];
    // Indexing the map has created a null reference for a new name. While the first holder lives,
    // a second track of that name stays out of the registry, and the calls that walk it do not
    // reach it.
    if (!slot) {
        slot = eng::Ref<MyMusic>(this);
    }
}
