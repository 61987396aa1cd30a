#pragma once

#include <string>

// The device-wide settings kept in the preference store; every write is flushed at once.
class MyGameManager {
public:
    static constexpr const char* kLanguageKey = "language";

    // The chosen language's name or system code; empty means the system language is used.
    static std::string language();
    static void language(const std::string& value);
};
