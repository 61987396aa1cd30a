/*
 * Registers, during static initialisation, an engine reset hook that clears QualityManager::isLow.
 */
#include "game/core/QualityManager.h"

#include "engine/core/Engine.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { QualityManager::isLow = false; }), true);
}  // namespace
