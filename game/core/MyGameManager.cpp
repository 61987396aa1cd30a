#include "game/core/MyGameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

std::string MyGameManager::language() {
    return eng::Engine::instance().prefs().getString(kLanguageKey, "");
}

void MyGameManager::language(const std::string& value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setString(kLanguageKey, value);
    prefs.save();
}

float MyGameManager::soundVolume() {
    return eng::Engine::instance().prefs().getFloat("soundVolume", 1.0f);
}

void MyGameManager::soundVolume(float value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setFloat("soundVolumeLast", soundVolume());
    prefs.setFloat("soundVolume", value);
    prefs.save();
}

namespace {

bool readInverted(const char* key) {
    return eng::Engine::instance().prefs().getInt(key, 0) == 0;
}

void storeInverted(const char* key, bool value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setInt(key, value ? 0 : 1);
    prefs.save();
}

}  // namespace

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
    const float value = eng::Engine::instance().prefs().getFloat("musicVolume", 1.0f);
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

void MyGameManager::musicVolume(float value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setFloat("musicVolume", std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f);
    prefs.save();
}
