/*
 * Plays one random track of a set, fading it in on Play and out on Stop, and converts the set from
 * and to scene text. SetType drives both: given the wanted music type, a matching set starts and
 * another one stops. The playing flag makes repeated calls harmless, and the stored index tells
 * Stop which track to fade.
 */
#include "game/core/BackMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Random.h"
#include "engine/render/SkyDome.h"
#include "game/core/MusicController.h"
#include "game/core/RecordText.h"

namespace {

// A fade still running on the track (the other set's fade-out) must not stop it after it restarts.
eng::AudioSource* freshSource(MyMusic& track) {
    eng::AudioSource* source = track.audio();
    if (source) {
        eng::Tweens::Kill(source);
    }
    return source;
}

}  // namespace

void BackMusic::SetType(BackMusicType type) {
    if (type == musicType) {
        Play();
    } else {
        Stop();
    }
}

void BackMusic::Play() {
    if (isPlaying_ || clips.empty()) {
        return;
    }
    // Without a sky the hours are not checked. A set refused here stays off, so a later Play can
    // try again; one already on is not stopped when its hours end.
    if (eng::SkyDome* sky = eng::SkyDome::main(); sky && !MusicController::inTime(sky->hour, start, end)) {
        return;
    }
    isPlaying_ = true;
    selectTrack_ = eng::Random::range(0, static_cast<int>(clips.size()));
    MyMusic* track = clips[static_cast<std::size_t>(selectTrack_)].get();
    if (!track) {
        return;
    }
    track->play();
    if (eng::AudioSource* source = freshSource(*track)) {
        // The target is the music volume scaled by the track's own: 0.8 and 0.5 give 0.4.
        eng::Fade(*source, MyMusic::volume() * track->localVolume, kFadeSeconds);
    }
}

void BackMusic::Stop() {
    if (!isPlaying_) {
        return;
    }
    isPlaying_ = false;
    // The clip list is public and may have shrunk since Play chose the index.
    if (static_cast<std::size_t>(selectTrack_) >= clips.size()) {
        return;
    }
    eng::Ref<MyMusic> track = clips[static_cast<std::size_t>(selectTrack_)];
    if (!track) {
        return;
    }
    if (eng::AudioSource* source = freshSource(*track)) {
        // The callback holds a Ref and checks it again, because the track may be gone by the time
        // the fade ends.
        eng::Fade(*source, 0, kFadeSeconds).OnComplete([track] {
            if (MyMusic* music = track.get()) {
                music->stop();
            }
        });
    }
}

bool eng::FieldTraits<BackMusic>::parse(const FieldInput& in, BackMusic& out, const RefResolver& resolver,
                                        std::string& error) {
    // Filled apart from the output, so a failed parse leaves the caller's set unchanged.
    BackMusic value;
    if (!FieldTraits<std::vector<Ref<MyMusic>>>::parse(in, value.clips, resolver, error) ||
        !RecordText::read(in, "background music set",
                          {RecordText::member("musicType", in, resolver, value.musicType),
                           RecordText::member("start", in, resolver, value.start),
                           RecordText::member("end", in, resolver, value.end)},
                          error)) {
        return false;
    }
    out = std::move(value);
    return true;
}

// Tracks are not part of this text; parse reads them as a list of references.
std::string eng::FieldTraits<BackMusic>::format(const BackMusic& value) {
    return RecordText::write("musicType", value.musicType) + " " + RecordText::write("start", value.start) +
           " " + RecordText::write("end", value.end);
}
