#pragma once

#include <string>

#include "engine/core/Device.h"

// Two-letter codes of the device's language.
class LanguageHelper {
public:
    // The code of the device's system language.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // "EN" for a language without a code of its own.
    static std::string Get2LetterISOCode(eng::SystemLanguage language);
};
