#include "game/core/MyGameManager.h"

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
