#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/core/MyMusic.h"

// A time-of-day window in which a track plays now and then: once started, it may start again when
// it has played out and `daley` seconds of silence have passed (game time).
class MusicEnterval {
public:
    eng::Ref<MyMusic> clip;
    // Hours of the day, 0 to 24.
    float start = 0;
    float end = 24;
    float daley = 0;

    // Plays the track unless its time to start again has not come.
    void Play();
    // Game time before which Play does nothing.
    float nextStartTime() const { return nextStartTime_; }

private:
    float nextStartTime_ = 0;
};

// Scene data: <item ref="Tracks/Day" value="start=6 end=18 daley=30"/>.
template <>
struct eng::FieldTraits<MusicEnterval> {
    static constexpr const char* typeName = "music interval";
    static bool parse(const FieldInput& in, MusicEnterval& out, const RefResolver& resolver,
                      std::string& error);
    static std::string format(const MusicEnterval& value);
};
