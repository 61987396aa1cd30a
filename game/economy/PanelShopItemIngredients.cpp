#include "game/economy/PanelShopItemIngredients.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemIngredientTemplate,
                                eng::Component, "PanelShopItemIngredientTemplate")
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemIngredients, eng::Component,
                                "PanelShopItemIngredients")

namespace Veldrin::Interface::Game::Shop {

void PanelShopItemIngredientTemplate::reflect(eng::Reflector&) {}

void PanelShopItemIngredientTemplate::SetIngredient(const ShopTemplateActionsItems&) {}

void PanelShopItemIngredientTemplate::Hide() {}

void PanelShopItemIngredients::reflect(eng::Reflector&) {}

void PanelShopItemIngredients::SetTemplate(std::shared_ptr<ShopTemplate>) {}

void PanelShopItemIngredients::SetChild() {}

PanelShopItemIngredientTemplate* PanelShopItemIngredients::GetChild(int) {
    return nullptr;
}

void PanelShopItemIngredients::Hide() {}

}  // namespace Veldrin::Interface::Game::Shop
