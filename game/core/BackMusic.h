#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/core/BackMusicType.h"
#include "game/core/MyMusic.h"

// A set of background tracks for one music type: switched on, it fades in one of its tracks at
// random over 1 s; switched off, it fades that track out over 1 s and stops it.
class BackMusic {
public:
    static constexpr float kFadeSeconds = 1;

    BackMusicType musicType = BackMusicType::DEFAULT;
    // Hours of the day in which the set may start, when the region has a sky.
    float start = 0;
    float end = 24;
    std::vector<eng::Ref<MyMusic>> clips;

    // Play when `type` is this set's type, else Stop.
    void SetType(BackMusicType type);
    // Nothing while the set is on, outside its hours, or without tracks.
    void Play();
    // Nothing while the set is off.
    void Stop();

    // On from Play until Stop; a track that simply ends leaves it on.
    bool isPlaying() const { return isPlaying_; }
    // Index of the playing track in clips.
    int selectTrack() const { return selectTrack_; }

private:
    bool isPlaying_ = false;
    int selectTrack_ = 0;
};

// Scene data: <item value="musicType=BATTLE start=0 end=24"><item ref="Tracks/Battle1"/></item>.
template <>
struct eng::FieldTraits<BackMusic> {
    static constexpr const char* typeName = "background music set";
    static bool parse(const FieldInput& in, BackMusic& out, const RefResolver& resolver, std::string& error);
    static std::string format(const BackMusic& value);
};
