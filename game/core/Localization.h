#pragma once

#include <string>

// Localised texts by key.
class Localization {
public:
    // The text for `key` in the current language; a key without a text yields the key itself.
    static std::string GetText(const std::string& key);
};
