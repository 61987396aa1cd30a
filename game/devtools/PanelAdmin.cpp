#include "game/devtools/PanelAdmin.h"

#include "engine/core/Engine.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { PanelAdmin::InfinityStat = false; }), true);
}  // namespace
