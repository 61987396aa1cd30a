#include "game/economy/PanelShopSlotTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopSlotTemplate, eng::Component,
                                "PanelShopSlotTemplate")

namespace Veldrin::Interface::Game::Shop {

void PanelShopSlotTemplate::reflect(eng::Reflector&) {}

void PanelShopSlotTemplate::Start() {}

void PanelShopSlotTemplate::OnDestroy() {}

void PanelShopSlotTemplate::SetTemplate(std::shared_ptr<ShopTemplate>) {}

void PanelShopSlotTemplate::CheckActive() {}

void PanelShopSlotTemplate::ClickItem() {}

void PanelShopSlotTemplate::SwitchWithAnimation(std::shared_ptr<ShopTemplate>, eng::RectTransform*,
                                                ScrollDirection) {}

void PanelShopSlotTemplate::HideAnimation(ScrollDirection) {}

void PanelShopSlotTemplate::Hide() {}

void PanelShopSlotTemplate::FadeSlot(float, float, eng::Ease) {}

void PanelShopSlotTemplate::SetBtn(bool, bool) {}

void PanelShopSlotTemplate::SetTimerActive(bool) {}

void PanelShopSlotTemplate::SetView(const ShopTemplate&) {}

void PanelShopSlotTemplate::CreateModel(const std::shared_ptr<ShopTemplate>&) {}

std::optional<float> PanelShopSlotTemplate::CheckBonus(ShopCategory) const {
    return {};
}

bool PanelShopSlotTemplate::HasItem() const {
    return false;
}

bool PanelShopSlotTemplate::HasDino() const {
    return false;
}

void PanelShopSlotTemplate::UpdateTimer(const PurchaseTemplate&) {}

std::string PanelShopSlotTemplate::TimerFormat(plat::TimeSpan) {
    return {};
}

void PanelShopSlotTemplate::StartPosition() {}

}  // namespace Veldrin::Interface::Game::Shop
