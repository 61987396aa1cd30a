#pragma once

#include <string>

// The device-wide settings kept in the preference store; every write is flushed at once. An entry
// stored with another type than its setting's (an older build, a hand-edited file) is reported once
// per read and the default is used, so the game keeps running.
class MyGameManager {
public:
    static constexpr const char* kLanguageKey = "language";

    static constexpr int DefaultCameraSesitivity = 50;
    static constexpr int MinCameraSesitivity = 10;
    static constexpr int MaxCameraSesitivity = 200;
    static constexpr int DefaultCameraDistance = 400;
    static constexpr int MinCameraDistance = 100;
    static constexpr int MaxCameraDistance = 300;
    static constexpr int MaxCameraSKY = 20000;
    static constexpr float soundVolumeDefult = 1.0f;
    static constexpr float musicVolumeDefult = 1.0f;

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

    // The music volume, 0 to 1 (1 when never set); a stored value out of range reads clamped. A write
    // keeps the previous value under "musicVolumeLast".
    static float musicVolume();
    static void musicVolume(float value);

    // Graphics quality: 0 energy saving, 1 normal, 2 shadows. The first read on a device picks it from
    // the screen size and stores it, so a later change of screen does not move it.
    static int qualityLevel();
    static void qualityLevel(int value);
    // The level a screen of that size starts at.
    static int defaultQualityLevel(int width, int height);

    // The touch-look sensitivity, 10 to 200 from the slider; 50 when never set.
    static int cameraSesitivity();
    static void cameraSesitivity(int value);

    // The view distance, always within 100 to 300: the default 400 and stored values outside are
    // clamped. Read once, then served from memory.
    static int cameraDistance();
    static void cameraDistance(int value);

    // On unless the player turned it off; stored inverted. Read once, then served from memory.
    static bool autoTarget();
    static void autoTarget(bool value);
    static bool fog();
    static void fog(bool value);

    // The stars the player gave; -1 when never rated.
    static int rateUs();
    static void rateUs(int value);
};
