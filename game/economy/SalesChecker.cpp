#include "game/economy/SalesChecker.h"

#include "engine/core/Engine.h"
#include "game/economy/Sale.h"
#include "game/economy/ShopTemplate.h"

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

SalesChecker::CostAmount SalesChecker::GetCurrentCostAmount(const ShopTemplate& entry) {
    return {false, static_cast<int>(entry.cost), 0};
}
