/*
 * Maps the game's settings to entries of the engine's preference store through typed helpers that
 * detect a wrong type, warn and fall back. Setters write and save in the same call, and a volume
 * write first copies the old value to a second entry. Camera distance, auto target and fog also
 * pass through a process-wide cache, which a reset hook empties. The quality level has no fixed
 * default: its getter derives one from the screen and stores it.
 */
#include "game/core/MyGameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

eng::Prefs& prefs() {
    return eng::Engine::instance().prefs();
}

// The settings served from memory after their first read.
struct Cached {
    std::optional<int> cameraDistance;
    std::optional<bool> autoTarget;
    std::optional<bool> fog;
};

Cached& cached() {
    static Cached c;
    return c;
}

// The comma expression registers the hook during static initialization; once the slots are
// emptied, the next reads go back to the store.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { cached() = Cached{}; }), true);

void wrongType(const char* key, const char* expected) {
    eng::Log::warning(std::string("Preferences: \"") + key + "\" is not " + expected +
                      " in the preference file; the default is used");
}

// A getter falls back to its default both for an absent key and for one of another type; two
// different defaults tell the cases apart.
bool holdsOtherThanInt(const char* key) {
    // A stored 7 reads as 7 both times, so the result is false; a text reads as 0 and then 1, so
    // it is true.
    return prefs().hasKey(key) && prefs().getInt(key, 0) != prefs().getInt(key, 1);
}

int readInt(const char* key, int def) {
    if (holdsOtherThanInt(key)) {
        wrongType(key, "a whole number");
        return def;
    }
    return prefs().getInt(key, def);
}

float readFloat(const char* key, float def) {
    eng::Prefs& p = prefs();
    if (!p.hasKey(key)) {
        return def;
    }
    // Equal answers under two different defaults mean that a float is stored; otherwise the entry
    // is tried as a whole number next.
    if (p.getFloat(key, 0.0f) == p.getFloat(key, 1.0f)) {
        return p.getFloat(key, def);
    }
    // An older build kept whole-number volumes; they still mean the same.
    if (!holdsOtherThanInt(key)) {
        return static_cast<float>(p.getInt(key, 0));
    }
    wrongType(key, "a number");
    return def;
}

void writeInt(const char* key, int value) {
    prefs().setInt(key, value);
    prefs().save();
}

bool readInverted(const char* key) {
    // An absent entry or one of the wrong type gives 0 and so reads true; a stored 1 reads false.
    return readInt(key, 0) == 0;
}

void storeInverted(const char* key, bool value) {
    writeInt(key, value ? 0 : 1);
}

float clampVolume(float value, float def) {
    // 1.5 becomes 1, but NaN and the infinities give `def`, because std::clamp would let NaN
    // through.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : def;
}

int clampDistance(int value) {
    return std::clamp(value, MyGameManager::MinCameraDistance, MyGameManager::MaxCameraDistance);
}

}  // namespace

std::string MyGameManager::language() {
    eng::Prefs& p = prefs();
    if (p.hasKey(kLanguageKey) && p.getString(kLanguageKey, "") != p.getString(kLanguageKey, "?")) {
        wrongType(kLanguageKey, "a text");
        return "";
    }
    return p.getString(kLanguageKey, "");
}

void MyGameManager::language(const std::string& value) {
    prefs().setString(kLanguageKey, value);
    prefs().save();
}

float MyGameManager::soundVolume() {
    return readFloat("soundVolume", soundVolumeDefult);
}

void MyGameManager::soundVolume(float value) {
    eng::Prefs& p = prefs();
    // Has to come before the new value is set, or both entries would hold the new one.
    p.setFloat("soundVolumeLast", soundVolume());
    p.setFloat("soundVolume", value);
    p.save();
}

bool MyGameManager::firstLaunchBegin() {
    return readInverted("firstLaunchBegin");
}

void MyGameManager::firstLaunchBegin(bool value) {
    storeInverted("firstLaunchBegin", value);
}

bool MyGameManager::firstLaunchComplete() {
    return readInverted("firstLaunchComplete");
}

void MyGameManager::firstLaunchComplete(bool value) {
    storeInverted("firstLaunchComplete", value);
}

float MyGameManager::musicVolume() {
    return clampVolume(readFloat("musicVolume", musicVolumeDefult), musicVolumeDefult);
}

void MyGameManager::musicVolume(float value) {
    eng::Prefs& p = prefs();
    p.setFloat("musicVolumeLast", musicVolume());
    p.setFloat("musicVolume", clampVolume(value, musicVolumeDefult));
    p.save();
}

// Examples: 1024x600 gives 0, 1280x720 gives 1, 1280x800 and 1600x900 give 2, and 1920x1080 gives
// 1 again.
int MyGameManager::defaultQualityLevel(int width, int height) {
    if (width < 1280 && height < 720) {
        return 0;
    }
    if (width <= 1333) {
        return height >= 750 && height <= 1079 ? 2 : 1;
    }
    return height <= 1079 && width < 1920 ? 2 : 1;
}

int MyGameManager::qualityLevel() {
    // Does not use readInt, because an absent or wrongly typed entry must lead to the screen-based
    // level below, not to a fixed default.
    if (prefs().hasKey("qualityLevel") && !holdsOtherThanInt("qualityLevel")) {
        return prefs().getInt("qualityLevel", 1);
    }
    if (prefs().hasKey("qualityLevel")) {
        wrongType("qualityLevel", "a whole number");
    }
    const eng::Device& device = eng::Engine::instance().device();
    const int level = defaultQualityLevel(device.screenWidth(), device.screenHeight());
    writeInt("qualityLevel", level);
    return level;
}

void MyGameManager::qualityLevel(int value) {
    writeInt("qualityLevel", value);
}

int MyGameManager::cameraSesitivity() {
    return readInt("cameraSesitivity", DefaultCameraSesitivity);
}

void MyGameManager::cameraSesitivity(int value) {
    writeInt("cameraSesitivity", value);
}

int MyGameManager::cameraDistance() {
    if (!cached().cameraDistance) {
        // The default lies above the slider's range; held as it is it would draw farther than any
        // setting the player can choose.
        cached().cameraDistance = clampDistance(readInt("cameraDistance", DefaultCameraDistance));
    }
    return *cached().cameraDistance;
}

void MyGameManager::cameraDistance(int value) {
    // Clamped before both writes, so memory and store agree: 500 is kept as 300 in each.
    cached().cameraDistance = clampDistance(value);
    writeInt("cameraDistance", *cached().cameraDistance);
}

namespace {

bool readCachedFlag(std::optional<bool>& slot, const char* key) {
    // An empty slot means not read yet, which differs from a cached false; testing the value
    // instead would reread every false flag.
    if (!slot) {
        slot = readInverted(key);
    }
    return *slot;
}

void storeCachedFlag(std::optional<bool>& slot, const char* key, bool value) {
    slot = value;
    storeInverted(key, value);
}

}  // namespace

bool MyGameManager::autoTarget() {
    return readCachedFlag(cached().autoTarget, "autoTarget");
}

void MyGameManager::autoTarget(bool value) {
    storeCachedFlag(cached().autoTarget, "autoTarget", value);
}

bool MyGameManager::fog() {
    return readCachedFlag(cached().fog, "fog");
}

void MyGameManager::fog(bool value) {
    storeCachedFlag(cached().fog, "fog", value);
}

int MyGameManager::rateUs() {
    return readInt("rateUs", -1);
}

void MyGameManager::rateUs(int value) {
    writeInt("rateUs", value);
}
