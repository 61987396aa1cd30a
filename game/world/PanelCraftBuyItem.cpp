/*
 * Offers one shop entry for purchase. ClickItem looks the entry up, fills in icon, count and
 * price, shows either the buy button or the hint that more gold is needed, and opens the pop-up.
 * BuyItem and AddGold hand over to the shop panel that menuShop finds and then close the pop-up.
 * The entry is kept in shopTemplate between these steps, so ClickItem has to find one before
 * BuyItem has something to buy.
 */
#include "game/world/PanelCraftBuyItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PanelShop.h"
#include "game/economy/ShopCollection.h"
#include "game/world/PanelCraft.h"
#include "platform/text/Numbers.h"

using Veldrin::Interface::Game::Shop::PanelShop;

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftBuyItem, eng::Component,
                                "PanelCraftBuyItem")

namespace Veldrin::Interface::Game::Craft {

namespace {

// The shop of the menu this popup is part of; the loaded menu's otherwise.
PanelShop* menuShop(const eng::GameObject& popup) {
    if (const PanelOption* menu = popup.GetComponentInParent<PanelOption>()) {
        // The tab's enum value is the index into panelGroup. The size check keeps a shorter list
        // from being read past its end; an empty slot or one without a PanelShop falls through to
        // Current().
        const auto shop = static_cast<std::size_t>(OptionTabs::Shop);
        if (shop < menu->panelGroup.size() && menu->panelGroup[shop]) {
            if (PanelShop* found = menu->panelGroup[shop]->GetComponent<PanelShop>()) {
                return found;
            }
        }
    }
    return PanelShop::Current();
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// A whole price without a point, as the shop writes its prices.
std::string priceText(float cost) {
    // A cost of 250.0 gives "250", while 2.5 goes to formatFloat. The bound keeps the cast to an
    // integer in range: infinity equals its own trunc and is turned away only here.
    if (std::trunc(cost) == cost && std::fabs(cost) < 1e9f) {
        return std::to_string(static_cast<long long>(cost));
    }
    return plat::formatFloat(cost);
}

}  // namespace

void PanelCraftBuyItem::reflect(eng::Reflector& r) {
    r.field("itemIcon", &PanelCraftBuyItem::itemIcon)
        .field("itemCount", &PanelCraftBuyItem::itemCount)
        .field("itemCost", &PanelCraftBuyItem::itemCost)
        .field("btnBuyItem", &PanelCraftBuyItem::btnBuyItem)
        .field("btnAddGold", &PanelCraftBuyItem::btnAddGold)
        .field("textMoreGold", &PanelCraftBuyItem::textMoreGold)
        .method("BuyItem", &PanelCraftBuyItem::BuyItem)
        .method("AddGold", &PanelCraftBuyItem::AddGold)
        .method("Show", &PanelCraftBuyItem::Show)
        .method("Hide", &PanelCraftBuyItem::Hide);
}

void PanelCraftBuyItem::ClickItem(const std::string& itemName, int count) {
    std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    std::shared_ptr<ShopTemplate> entry = shop ? shop->GetTemplateWithItemCount(itemName, count) : nullptr;
    if (!entry) {
        return;
    }
    // Kept so that BuyItem buys the very entry whose price is on display, without a second lookup.
    shopTemplate = entry;
    if (itemIcon) {
        std::shared_ptr<eng::Sprite> icon = entry->GetIcon();
        itemIcon->setSprite(icon ? icon : eng::Sprite::missing("icon/" + itemName));
    }
    if (itemCount) {
        // The count shown is that of the entry found, not the argument.
        itemCount->setText("x " + std::to_string(entry->GetCount()));
    }
    if (itemCost) {
        itemCost->setText(priceText(entry->cost));
    }
    // In the entry's own currency: a sapphire price is not paid in gold.
    const bool affordable = entry->cost <= Balance::Get(entry->currency);
    // One flag drives all three objects, so the buy button and the gold hint swap places. A
    // balance equal to the price is enough.
    setActive(btnBuyItem, affordable);
    setActive(btnAddGold, !affordable);
    setActive(textMoreGold, !affordable);
    Show();
}

// Without a stored entry or a shop nothing is bought, yet the window is still updated and the
// pop-up still closes. The update follows the purchase call so that it can take the new item into
// account.
void PanelCraftBuyItem::BuyItem() {
    if (shopTemplate) {
        if (PanelShop* shop = menuShop(*gameObject())) {
            shop->BuyItem(shopTemplate, "Craft");
        }
    }
    if (PanelCraft* window = gameObject()->GetComponentInParent<PanelCraft>()) {
        window->UpdatePage();
    }
    Hide();
}

void PanelCraftBuyItem::AddGold() {
    if (PanelShop* shop = menuShop(*gameObject())) {
        shop->AddGold();
    }
    Hide();
}

void PanelCraftBuyItem::Show() {
    gameObject()->SetActive(true);
}

void PanelCraftBuyItem::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Craft
