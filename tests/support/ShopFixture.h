#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/CurrentUserSale.h"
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

// Makes `sale` the running sale of the world type played, started a second ago and running for a day,
// on the network clock (set to 2026-12-18 10:00 when it has no time yet).
inline void runningSale(std::shared_ptr<Veldrin::Interface::Game::Sales::Sale> sale) {
    if (!MyNetworkTime::Instance().isNetworkTime) {
        MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 10, 0, 0, 0, plat::DateTimeKind::Utc));
    }
    sale->StartTime = MyNetworkTime::Instance().GetTimeUTC().addSeconds(-1);
    sale->Duration = 86400;
    auto state = std::make_shared<Veldrin::Interface::Game::Sales::CurrentUserSale>();
    state->ActiveSale = std::move(sale);
    ParseObjects::instance().CurrentUserSale(state);
}

// No sale, and none drawn for a year: tests of the catalogue's own prices.
inline void noSale() {
    auto state = std::make_shared<Veldrin::Interface::Game::Sales::CurrentUserSale>();
    state->CurrentDownTimeStart = MyNetworkTime::Instance().GetTimeUTC();
    state->CurrentDownTime = 365.0f * 86400.0f;
    ParseObjects::instance().CurrentUserSale(state);
}

// A running sale that multiplies the packs of one category by `coefficient`.
inline void bonusSale(ShopCategory category, float coefficient) {
    using namespace Veldrin::Interface::Game::Sales;
    CategoryBonusSaleParams params;
    params.SaleCategory = category;
    params.SaleQuantityCoef = coefficient;
    auto sale = std::make_shared<CategoryBonusSale>();
    sale->CategoriesSale.push_back(params);
    runningSale(sale);
}

}  // namespace test
