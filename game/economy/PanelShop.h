#pragma once

#include <memory>
#include <string>

#include "game/economy/ShopItemType.h"
#include "game/economy/SpectialOfferType.h"

class ShopTemplate;

// What other windows ask of the shop window. The window itself (its tabs, cards and reward reveal)
// arrives with the shop; until then an item-tab purchase pays and grants at once, and the rest opens
// the menu's Shop tab or only notes the call in the log.
class PanelShop {
public:
    PanelShop() = delete;

    // The tab shown and the item type of the gold page, as the page view reports read them.
    static ShopItemType selectType();
    static std::string goldPageItemType();

    // An item-tab entry: room for its lines, then its price in its own currency (gold or sapphires),
    // then its items, from the source "Buy". Nothing is taken when either check fails; other
    // currencies buy nothing yet.
    static void BuyItem(const std::shared_ptr<ShopTemplate>& entry, const std::string& place);
    // The menu's Shop tab, reported as a page view for lack of money.
    static void AddGold();
    static void OpenSpecialOffer(SpectialOfferType type);
};
