#include "game/economy/PanelShopItemSelect.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemSelect, eng::Component,
                                "PanelShopItemSelect")

namespace Veldrin::Interface::Game::Shop {

void PanelShopItemSelect::reflect(eng::Reflector&) {}

void PanelShopItemSelect::OnDestroy() {}

void PanelShopItemSelect::Set(Entries) {}

void PanelShopItemSelect::Set(const std::shared_ptr<ShopTemplate>&) {}

void PanelShopItemSelect::btnNextClick() {}

void PanelShopItemSelect::btnPrevClick() {}

void PanelShopItemSelect::Buy() {}

void PanelShopItemSelect::ShowInfo() {}

void PanelShopItemSelect::SetItem(const std::shared_ptr<ShopTemplate>&) {}

void PanelShopItemSelect::UpdateBtn() {}

void PanelShopItemSelect::CheckActive() {}

void PanelShopItemSelect::UpdateTimer(const PurchaseTemplate&) {}

std::string PanelShopItemSelect::TimerFormat(plat::TimeSpan) {
    return {};
}

void PanelShopItemSelect::FadeSlot(float, float, eng::Ease) {}

void PanelShopItemSelect::ClearIcon() {}

}  // namespace Veldrin::Interface::Game::Shop
