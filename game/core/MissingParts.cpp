/*
 * Gathers the names of all unset parts before logging, so a component with several gaps gives one
 * warning, and the result tells the caller whether to go on.
 */
#include "game/core/MissingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool warnMissingParts(const eng::Component& component, const char* type,
                      std::initializer_list<RequiredPart> parts, const std::string& effect) {
    std::string missing;
    for (const auto& [name, set] : parts) {
        if (!set) {
            // Unset parts "a" and "b" give "a, b".
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (missing.empty()) {
        return true;
    }
    eng::Log::warning(std::string(type) + " \"" + component.gameObject()->path() +
                      "\": its content sets no " + missing + "; " + effect);
    return false;
}
