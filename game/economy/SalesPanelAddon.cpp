#include "game/economy/SalesPanelAddon.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::SalesPanelAddon, eng::Component,
                                "SalesPanelAddon")

namespace Veldrin::Interface::Game::Shop {

void SalesPanelAddon::reflect(eng::Reflector&) {}

}  // namespace Veldrin::Interface::Game::Shop
