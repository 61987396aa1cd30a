#include "game/economy/SalesChecker.h"

#include "engine/core/Engine.h"

namespace {
SalesChecker& slot() {
    static SalesChecker checker;
    return checker;
}
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { slot() = SalesChecker(); }), true);
}  // namespace

SalesChecker& SalesChecker::Instance() {
    return slot();
}
