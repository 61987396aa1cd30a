#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/economy/ShopItemType.h"

namespace Veldrin::Interface::Game::Shop {

// The shop page of the in-game menu. Its pages arrive with the shop; until then the page asked for is
// only remembered.
class PanelShop : public eng::Component {
    ENGINE_COMPONENT(PanelShop)
public:
    static void reflect(eng::Reflector& r);

    // The shop in the loaded scenes; null when none.
    static PanelShop* instance();

    ShopItemType selectType = ShopItemType::GOLD;

    void SetSelectType(ShopItemType type);

    // The pages asked for, in order.
    std::vector<ShopItemType> selected;
};

}  // namespace Veldrin::Interface::Game::Shop
