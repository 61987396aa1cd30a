/*
 * Sells one more bag cell for gold. Show opens the dialog and has UpdatePanel fill in the price
 * and lock the buy button when the gold falls short; BtnBuy makes the purchase through MyPlayer,
 * while AddCoin leaves for the gold page of the shop and closes the dialog. No price is kept here:
 * it is read from the player's bag on each refresh, so UpdatePanel has to run again after a
 * purchase.
 */
#include "game/player/PanelInventortBuyCell.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInventory.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventortBuyCell, eng::Component,
                                "PanelInventortBuyCell")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventortBuyCell::reflect(eng::Reflector& r) {
    r.field("btnAddCoin", &PanelInventortBuyCell::btnAddCoin)
        .field("buyBtn", &PanelInventortBuyCell::buyBtn)
        .field("textCost", &PanelInventortBuyCell::textCost)
        .field("panelInventory", &PanelInventortBuyCell::panelInventory)
        .method("Show", &PanelInventortBuyCell::Show)
        .method("BtnBuy", &PanelInventortBuyCell::BtnBuy)
        .method("AddCoin", &PanelInventortBuyCell::AddCoin)
        .method("Hide", &PanelInventortBuyCell::Hide);
}

void PanelInventortBuyCell::Show() {
    if (btnAddCoin) {
        btnAddCoin->SetActive(true);
    }
    gameObject()->SetActive(true);
    UpdatePanel();
}

void PanelInventortBuyCell::UpdatePanel() {
    const int cost = MyPlayer::instance().bag.cost();
    if (buyBtn) {
        // Gold equal to the price is enough: 50 gold against a cost of 50 leaves the button
        // enabled, 49 disables it.
        buyBtn->setInteractable(Balance::golds() >= static_cast<float>(cost));
    }
    if (textCost) {
        textCost->setText(std::to_string(cost));
    }
}

void PanelInventortBuyCell::BtnBuy() {
    // A refused purchase changes nothing here, and the dialog stays open.
    if (!MyPlayer::instance().BuyBag()) {
        return;
    }
    if (panelInventory) {
        // -1 keeps the current page while the places are counted again, so the new cell is
        // included.
        panelInventory->ShowPage(-1);
    }
    UpdatePanel();
}

void PanelInventortBuyCell::AddCoin() {
    if (SceneOption::instance && SceneOption::instance->panelOption) {
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
    }
    // The shop is looked up after the options window was told to open its tab. Without a current
    // shop the gold type is not selected, yet the page view is still reported.
    if (Shop::PanelShop* shop = Shop::PanelShop::Current()) {
        shop->SetSelectType(ShopItemType::GOLD);
    }
    MyAnalytics::ShopPageView(ShopItemType::GOLD, "NEED_MONEY", "GOLD");
    Hide();
}

void PanelInventortBuyCell::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Inventory
