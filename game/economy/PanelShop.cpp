#include "game/economy/PanelShop.h"

#include "engine/core/Engine.h"

namespace Veldrin::Interface::Game::Shop {

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { PanelShop::Instance() = PanelShop{}; }), true);
}  // namespace

PanelShop& PanelShop::Instance() {
    static PanelShop shop;
    return shop;
}

}  // namespace Veldrin::Interface::Game::Shop
