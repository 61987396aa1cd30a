#pragma once

#include <memory>

#include "engine/core/Component.h"

class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {

// The shop window's sale decorations: category marks and an entry's sale ribbons. They come with the
// sales, which fill these in place; until then no sale runs and there is nothing to show.
class SalesPanelAddon : public eng::Component {
    ENGINE_COMPONENT(SalesPanelAddon)
public:
    static void reflect(eng::Reflector& r);

    void Init() {}
    void UpdateShopItemSale(const std::shared_ptr<ShopTemplate>&) {}
};

}  // namespace Veldrin::Interface::Game::Shop
