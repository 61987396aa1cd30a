/*
 * Plays sound effects through the audio source on the same object and keeps a program-wide list of
 * them. Awake enters a sound in that list and OnDestroy takes it out; the static calls walk the
 * list to set volume, stop or pause. Both play and playRandom only choose an index: playArray sets
 * the clip and starts the source. What is heard is the global volume times the sound's own share.
 * pauseAll fills a second list, which resumeAll or clearResumeList empties.
 */
#include "game/core/MySound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/core/MyGameManager.h"

ENGINE_REGISTER_COMPONENT(MySound, eng::Component)

namespace {

// The state shared by all sounds. A reference here can outlive its sound, so the loops test each
// entry before using it.
struct SoundLists {
    std::vector<eng::Ref<MySound>> sounds;
    std::vector<eng::Ref<MySound>> soundsResume;
    float volume = 1;
};

// Built on first use, so code that runs during static initialisation can already call it, whatever
// the order of the source files.
SoundLists& lists() {
    static SoundLists state;
    return state;
}

// The comma expression registers the hook and yields true, which gives the constant a value to
// start from. The hook replaces the whole state: both lists become empty and the volume returns to
// 1.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { lists() = SoundLists{}; }), true);

bool contains(const std::vector<eng::Ref<MySound>>& list, const MySound* sound) {
    return std::any_of(list.begin(), list.end(),
                       [sound](const eng::Ref<MySound>& s) { return s.get() == sound; });
}

// A stored volume that is no number or lies outside 0 to 1 is taken at its nearest sound value.
float saneVolume(float value) {
    // NaN needs its own test, because clamp's comparisons are all false for it and would let it
    // through. So 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 1.
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void MySound::reflect(eng::Reflector& r) {
    // stop also has a static form that takes a name, so the cast picks the one without arguments.
    r.field("isGuiSound", &MySound::isGuiSound)
        .field("is2DSound", &MySound::is2DSound)
        .field("renameAsClipName", &MySound::renameAsClipName)
        .field("localVolume", &MySound::localVolume)
        .field("multipleSounds", &MySound::multipleSounds)
        .method("play", static_cast<void (MySound::*)(float)>(&MySound::play))
        .method("playRandom", &MySound::playRandom)
        .method("stop", static_cast<void (MySound::*)()>(&MySound::stop))
        .method("pause", &MySound::pause);
}

// Looks the source up on first need and keeps it. While none is found, each call looks again, so a
// source added later is picked up, but the warning is written once. The cached members are mutable
// so that const getters can use this.
eng::AudioSource* MySound::audio() const {
    if (!_audio) {
        _audio = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
        if (!_audio && !warnedNoSource_) {
            warnedNoSource_ = true;
            eng::Log::warning("MySound on " + gameObject()->path() +
                              " has no AudioSource on its object: it stays silent");
        }
    }
    return _audio.get();
}

void MySound::applyVolume() const {
    if (eng::AudioSource* source = audio()) {
        // With a global volume of 0.5 and a local share of 0.4 the source gets 0.2.
        source->setVolume(lists().volume * localVolume);
    }
}

void MySound::Awake() {
    volume(MyGameManager::soundVolume());
    // This sound joins the list only below, so the global setter above has not reached it yet.
    applyVolume();
    // Registered before the source is looked for, so a sound without one is listed too; the test
    // keeps a sound from being entered twice.
    if (!contains(lists().sounds, this)) {
        lists().sounds.emplace_back(this);
    }
    eng::AudioSource* source = audio();
    if (!source) {
        return;
    }
    if (is2DSound) {
        source->setSpatialBlend(0);
    }
    // With clips a and b, an own clip c makes the list a, b, c and play takes c. If the own clip
    // is a, the list stays as it is and play takes b.
    if (const auto& own = source->clip()) {
        if (std::find(multipleSounds.begin(), multipleSounds.end(), own) == multipleSounds.end()) {
            multipleSounds.push_back(own);
        }
        if (renameAsClipName) {
            gameObject()->setName(own->name());
        }
    }
}

void MySound::OnDestroy() {
    // Also sweeps out entries whose sound is already gone. The resume list is left alone, since
    // resumeAll skips dead entries itself.
    std::erase_if(lists().sounds, [this](const eng::Ref<MySound>& s) { return s.get() == this || !s; });
}

void MySound::play(float delay) {
    if (gameObject()->activeSelf()) {
        // An empty list gives index -1 here, which playArray turns away before any clip is read.
        playArray(static_cast<int>(multipleSounds.size()) - 1, delay);
    }
}

void MySound::playRandom(float delay) {
    if (gameObject()->activeSelf() && !multipleSounds.empty()) {
        playArray(eng::Random::range(0, static_cast<int>(multipleSounds.size())), delay);
    }
}

void MySound::playArray(int index, float delay) {
    eng::AudioSource* source = audio();
    if (!source || multipleSounds.empty()) {
        return;
    }
    // Set again at every start, so a localVolume changed since the last play takes effect now.
    applyVolume();
    const int last = static_cast<int>(multipleSounds.size()) - 1;
    // With three clips, index -1 or 5 becomes 2.
    if (index < 0 || index > last) {
        index = last;
    }
    const std::shared_ptr<eng::AudioClip>& chosen = multipleSounds[static_cast<std::size_t>(index)];
    source->setClip(chosen);
    // The delay is tested first, so a delayed interface sound goes through PlayDelayed and not as
    // a one-shot. A zero or negative delay starts at once.
    if (delay > 0) {
        source->PlayDelayed(delay);
    } else if (isGuiSound) {
        source->PlayOneShot(chosen);
    } else {
        source->Play();
    }
}

void MySound::stop() {
    if (eng::AudioSource* source = audio()) {
        source->Stop();
    }
}

void MySound::pause() {
    if (eng::AudioSource* source = audio()) {
        source->Pause();
    }
}

bool MySound::isPlaying() const {
    const eng::AudioSource* source = audio();
    return source && source->isPlaying();
}

float MySound::pitch() const {
    const eng::AudioSource* source = audio();
    return source ? source->pitch() : 1.0f;
}

void MySound::pitch(float value) {
    if (eng::AudioSource* source = audio()) {
        source->setPitch(value);
    }
}

bool MySound::loop() const {
    const eng::AudioSource* source = audio();
    return source && source->loop();
}

void MySound::loop(bool value) {
    if (eng::AudioSource* source = audio()) {
        source->setLoop(value);
    }
}

std::shared_ptr<eng::AudioClip> MySound::clip() const {
    const eng::AudioSource* source = audio();
    return source ? source->clip() : nullptr;
}

void MySound::clip(std::shared_ptr<eng::AudioClip> value) {
    // The source gets the pointer before the list moves it away; the other order would hand over
    // null. The list changes even when there is no source.
    if (eng::AudioSource* source = audio()) {
        source->setClip(value);
    }
    if (multipleSounds.empty()) {
        multipleSounds.push_back(std::move(value));
    } else {
        multipleSounds.back() = std::move(value);
    }
}

float MySound::volume() {
    return lists().volume;
}

void MySound::volume(float value) {
    lists().volume = saneVolume(value);
    for (const eng::Ref<MySound>& sound : lists().sounds) {
        if (sound) {
            sound->applyVolume();
        }
    }
}

void MySound::stop(const std::string& name) {
    for (const eng::Ref<MySound>& sound : lists().sounds) {
        if (sound && sound->gameObject()->name() == name) {
            sound->stop();
            return;
        }
    }
}

void MySound::stopAll() {
    for (const eng::Ref<MySound>& sound : lists().sounds) {
        if (sound) {
            sound->stop();
        }
    }
}

void MySound::pauseAll(const std::vector<MySound*>& ignore) {
    for (const eng::Ref<MySound>& sound : lists().sounds) {
        // Only a sound playing at this moment is remembered, so resumeAll does not start one that
        // was already silent.
        if (!sound || sound->isGuiSound || !sound->isPlaying() ||
            std::find(ignore.begin(), ignore.end(), sound.get()) != ignore.end()) {
            continue;
        }
        sound->pause();
        lists().soundsResume.push_back(sound);
    }
}

void MySound::resumeAll() {
    // Taken first: a sound that plays may not add to the list it is read from.
    std::vector<eng::Ref<MySound>> remembered = std::move(lists().soundsResume);
    // A moved-from vector has no guaranteed content; this makes it surely empty before any sound
    // plays.
    lists().soundsResume.clear();
    for (const eng::Ref<MySound>& sound : remembered) {
        if (sound) {
            sound->applyVolume();
            // Goes through play, so the last clip is used, and a sound whose object is inactive is
            // forgotten without being heard.
            sound->play(0);
        }
    }
}

void MySound::clearResumeList() {
    lists().soundsResume.clear();
}

const std::vector<eng::Ref<MySound>>& MySound::sounds() {
    return lists().sounds;
}

const std::vector<eng::Ref<MySound>>& MySound::soundsResume() {
    return lists().soundsResume;
}

void playSoundSlot(const eng::Ref<MySound>& slot, std::string_view what, ClipChoice choice) {
    if (!slot) {
        eng::Log::info(std::string(what) + ": no sound set, nothing played");
    } else if (choice == ClipChoice::Random) {
        slot->playRandom(0);
    } else {
        slot->play(0);
    }
}

void reportMissingSounds(std::string_view what) {
    eng::Log::info(std::string(what) + ": not in the loaded scenes, nothing played");
}
