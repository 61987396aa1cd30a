#include "game/economy/PanelShopItem.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItem, eng::Component,
                                "PanelShopItem")

namespace Veldrin::Interface::Game::Shop {

void PanelShopItem::reflect(eng::Reflector&) {}

void PanelShopItem::OnEnable() {}

void PanelShopItem::OnDisable() {}

void PanelShopItem::Show() {}

void PanelShopItem::Hide() {}

void PanelShopItem::SetSelectType(int) {}

void PanelShopItem::SetSelectType(ShopCategory) {}

void PanelShopItem::SetChild() {}

void PanelShopItem::SelectItem(const std::shared_ptr<ShopTemplate>&) {}

void PanelShopItem::AddCoin() {}

void PanelShopItem::PanelInventoryIsFullShow() {}

void PanelShopItem::PanelInventoryIsFullHide() {}

void PanelShopItem::Buy(const std::shared_ptr<ShopTemplate>&, const std::string&) {}

bool PanelShopItem::CheckAddItem(const ShopTemplate&, int) const {
    return false;
}

}  // namespace Veldrin::Interface::Game::Shop
