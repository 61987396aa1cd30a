#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/ShopItemType.h"
#include "game/economy/SpectialOfferType.h"

class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {

// The shop window of the in-game menu, as far as the HUD asks it. The window, its tabs and their free
// entries come with the economy; until then it answers with what it was given and keeps what it was
// asked to do.
class PanelShop {
public:
    static PanelShop& Instance();

    // The page shown, and the type the gold page's scroller shows.
    ShopItemType selectType = ShopItemType::ITEM;
    ShopItemType goldPageItemType = ShopItemType::GOLD;

    // The answers of the two checks.
    bool shopIndicator = false;
    SpectialOfferType specialOffer = SpectialOfferType::None;
    // What was asked.
    int indicatorUpdates = 0;
    std::vector<SpectialOfferType> openedOffers;

    bool CheckShopIndicator() const { return shopIndicator; }
    SpectialOfferType CheckSpecialOffer() const { return specialOffer; }
    void UpdateIndicators() { ++indicatorUpdates; }
    void OpenSpecialOffer(SpectialOfferType type) { openedOffers.push_back(type); }
    // Shows that page of the shop.
    void SetSelectType(ShopItemType type) { selectType = type; }

    // An item-tab entry: room for its lines, then its price in its own currency (gold or sapphires),
    // then its items, from the source "Buy". Nothing is taken when either check fails; other
    // currencies buy nothing yet.
    static void BuyItem(const std::shared_ptr<ShopTemplate>& entry, const std::string& place);
    // The menu's Shop tab, reported as a page view for lack of money.
    static void AddGold();
};

}  // namespace Veldrin::Interface::Game::Shop
