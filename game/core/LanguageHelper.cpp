/*
 * Turns the device's language into a two-letter code by searching the codes table, with "EN" when
 * it has no entry.
 */
#include "game/core/LanguageHelper.h"

#include "engine/core/Engine.h"

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() {
    return Get2LetterISOCode(eng::Engine::instance().device().systemLanguage());
}

std::string LanguageHelper::Get2LetterISOCode(eng::SystemLanguage language) {
    for (const auto& [known, code] : codes) {
        if (known == language) {
            return std::string(code);
        }
    }
    return "EN";
}
