#include "game/core/Localization.h"

// No text table is loaded yet, so every key falls back to itself.
std::string Localization::GetText(const std::string& key) {
    return key;
}
