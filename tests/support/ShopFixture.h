#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/PanelShopSlotTemplate.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"

namespace test {

// A card of the content's own template in the shop's card tab.
inline Veldrin::Interface::Game::Shop::PanelShopSlotTemplate* shopCard(
    Veldrin::Interface::Game::Shop::PanelShop& shop) {
    eng::GameObject* made = eng::Instantiate("prefabs/ui/ShopCard", shop.shopGold->gameObject()->transform());
    EXPECT_NE(made, nullptr);
    auto* slot = made ? made->GetComponent<Veldrin::Interface::Game::Shop::PanelShopSlotTemplate>() : nullptr;
    if (slot) {
        slot->panelShop = shop.shopGold.get();
    }
    return slot;
}

// A running sale that multiplies the packs of one category by `coefficient`.
inline void bonusSale(ShopCategory category, float coefficient) {
    auto params = std::make_shared<CategoryBonusSaleParams>();
    params->SaleCategory = category;
    params->SaleQuantityCoef = coefficient;
    auto sale = std::make_shared<CategoryBonusSale>();
    sale->CategoriesSale.push_back(params);
    SalesChecker::Instance().CurrentSale = std::make_shared<CurrentUserSale>();
    SalesChecker::Instance().CurrentSale->ActiveSale = sale;
}

}  // namespace test
