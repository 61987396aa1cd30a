#pragma once

#include <string>

// The device-wide settings kept in the preference store; every write is flushed at once.
class MyGameManager {
public:
    static constexpr const char* kLanguageKey = "language";

    // The chosen language's name or system code; empty means the system language is used.
    static std::string language();
    static void language(const std::string& value);

    // The sound-effects volume, 0 to 1; 1 while nothing is stored. A write keeps the previous value
    // under "soundVolumeLast".
    static float soundVolume();
    static void soundVolume(float value);

    // True until the first-launch milestone was reported on this install; stored inverted as an
    // integer, so an absent entry reads true.
    static bool firstLaunchBegin();
    static void firstLaunchBegin(bool value);
    static bool firstLaunchComplete();
    static void firstLaunchComplete(bool value);

    // The music volume, 0 to 1 (1 when never set); a stored value out of range reads clamped.
    static float musicVolume();
    static void musicVolume(float value);
};
