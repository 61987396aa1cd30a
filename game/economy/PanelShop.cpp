#include "game/economy/PanelShop.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShop, eng::Component, "PanelShop")

namespace Veldrin::Interface::Game::Shop {

void PanelShop::reflect(eng::Reflector& r) {
    r.field("selectType", &PanelShop::selectType);
}

PanelShop* PanelShop::instance() {
    return SceneSingleton<PanelShop>::find();
}

void PanelShop::SetSelectType(ShopItemType type) {
    selectType = type;
    selected.push_back(type);
}

}  // namespace Veldrin::Interface::Game::Shop
